// "CAD へ挿入": the picture the preview shows goes into the CAD drawing as
// a block, through a time-stamped DXF file beside the executable.
#include "common/utf8_path.h"
#include "ui/insert_picture.h"
#include "ui/main_form.h"

namespace kavex {

void TForm3::Button2Click() noexcept {
  Guarded([&] {
    MainControls& c = Controls();
    const std::array<bool, 3> shown{c.Checked(CheckId::CheckBox1), c.Checked(CheckId::CheckBox2),
                                    c.Checked(CheckId::CheckBox3)};
    const auto picture = MakeInsertPicture(Model, c.Checked(CheckId::CheckBox4), shown);
    if (!picture) return;

    const LocalTime now = Env.Time ? Env.Time->Now() : LocalTime{};
    const std::filesystem::path file = InsertFilePath(Env.ExePath, now);
    if (!SaveLineList(picture->text, file)) {
      if (Env.Ask) Env.Ask->ShowError("ファイル \"" + PathToUtf8(file) + "\" を作成できません。");
      return;
    }
    if (Env.Cad == nullptr) return;
    Env.Cad->ActivateAcad();
    Env.Cad->SendAcadCommand(InsertCommand(file, picture->scale, c.DecimalSeparator()));
  });
}

}  // namespace kavex
