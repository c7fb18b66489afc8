// "CAD へ挿入": the picture the preview shows goes into the CAD drawing as
// a block, through a time-stamped DXF file in the work folder.
#include "common/utf8_path.h"
#include "ui/cad_messages.h"
#include "ui/data_folders.h"
#include "ui/insert_picture.h"
#include "ui/main_form.h"

namespace kavex {

void TForm3::Button2Click() noexcept {
  Guarded([&] {
    MainControls& c = Controls();
    const ShownViews shown = Shown();
    std::filesystem::path file;
    std::optional<InsertPicture> picture;
    {
      ScopedWaitCursor wait(c);
      // The lines the preview shows: a drag just ended may have left the
      // hidden ones in.
      DragEnded();
      picture = MakeInsertPicture(Model, c.Checked(CheckId::CheckBox4), shown, VisibleLines(),
                                  PictureClasses());
      if (!picture) {
        Tell("挿入する図がありません。\n先に右立面・左立面・平面を取り込んでください。");
        return;
      }
      // A height range that is next to nothing beside the picture's height
      // gives a scale that comes out as zero: the CAD application would
      // refuse it and take the rest of the command as answers to the wrong
      // questions. Nothing is written then.
      if (!IsInsertScale(picture->scale)) {
        Tell("挿入の尺度 (" + FormatScale(picture->scale, c.DecimalSeparator()) +
             ") を CAD に渡せません。\n三面図の高さの範囲が、図の大きさに比べて小さすぎます。\n"
             "図は CAD に挿入されていません。");
        return;
      }
      const LocalTime now = Env.Time ? Env.Time->Now() : LocalTime{};
      file = InsertFilePath(ExeNameIn(Env.WorkFolder, Env.ExePath), now);
      // A large picture takes a moment to write: a note says so as well as
      // the wait cursor.
      const bool large = picture->lineCount > 6000;
      const std::string note = note_;
      if (large) ShowPreviewNote("挿入する図をファイルに書き込み中…");
      const bool saved = SaveInsertPicture(*picture, file);
      if (large) ShowPreviewNote(note);
      if (!saved) {
        Tell("ファイル \"" + PathToUtf8(file) + "\" を作成できません。");
        return;
      }
    }
    if (Env.Cad == nullptr) return;
    // The insert's first command cancels whatever the CAD application was
    // doing, a capture's selection or point pick too: that capture is over.
    capture_.End();
    CadWork cad(*Env.Cad);
    if (cad.Begin()) cad.SendAcadCommand(InsertCommand(file, picture->scale, c.DecimalSeparator()));
    if (cad.Failed()) {
      // A hung CAD application keeps the foreground: the message stands
      // above it.
      const bool hung = cad.Failure() == CadStatus::NotAnswering;
      if (hung) c.KeepOnTop(true);
      Tell(CadFailureReason(cad.Failure(), false) + "\n図は CAD に挿入されていません。次のファイルに保存しました:\n" +
           PathToUtf8(file));
      if (hung) c.KeepOnTop(false);
    }
  });
}

}  // namespace kavex
