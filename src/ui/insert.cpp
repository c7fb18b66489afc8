// "CAD へ挿入": the picture the preview shows goes into the CAD drawing as
// a block, through a time-stamped DXF file in the work folder.
#include "common/utf8_path.h"
#include "ui/cad_messages.h"
#include "ui/data_folders.h"
#include "ui/insert_picture.h"
#include "ui/main_form.h"

namespace kavex {
namespace {

// Why the shown picture holds no line: no view with lines is shown, or
// every shown line is behind the camera or of no length in the picture.
std::string NothingShownReason(const LineModel& model, const ShownViews& shown) {
  for (const Men men : kAllMen) {
    if (shown[Index(men)] && !model.InputSet(men).empty()) {
      return "表示している面の線が、図の中で見えません (カメラの後ろにあるか、点に重なっています)。\n"
             "カメラの位置とパンを確かめてください。";
    }
  }
  return "表示している面がありません (線のある面の「表示」がすべてオフです)。\n"
         "挿入する面の「表示」にチェックを入れてから、もう一度「CAD へ挿入」を押してください。";
}

}  // namespace

void TForm3::Button2Click() noexcept {
  Guarded("CAD への挿入", [&] {
    MainControls& c = Controls();
    std::filesystem::path file;
    std::optional<InsertPicture> picture;
    {
      ScopedWaitCursor wait(c);
      // The lines the preview shows: a drag just ended may have left the
      // hidden ones in.
      DragEnded();
      picture = MakeInsertPicture(PictureModel(), c.Checked(CheckId::CheckBox4), PictureShown(),
                                  VisibleLines(), PictureClasses());
      if (!picture) {
        Tell("挿入する図がありません。\n先に右立面・左立面・平面を取り込んでください。");
        return;
      }
      // A picture without a line would be an invisible block in the
      // drawing, and its definition junk: nothing is written or sent.
      if (picture->lineCount == 0) {
        Tell(NothingShownReason(Model, PictureShown()) + "\n図は CAD に挿入されていません。");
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
      file = NewInsertFilePath(ExeNameIn(Env.WorkFolder, Env.ExePath), now);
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
    if (cad.Begin()) cad.SendAcadCommand(InsertCommand(file, picture->scale));
    if (cad.Failed()) {
      // A hung CAD application keeps the foreground: the message stands
      // above it.
      const bool hung =
          cad.Failure() == CadStatus::NotAnswering || cad.Failure() == CadStatus::Stopped;
      if (hung) c.KeepOnTop(true);
      // The file holds the picture at 1/scale: inserted by hand at scale
      // 1 it would be tens of thousands of times too small.
      Tell(CadFailureReason(cad.Failure(), false) + "\n図は CAD に挿入されていません。次のファイルに保存しました:\n" +
           PathToUtf8(file) + "\nこのファイルを CAD に挿入するときは、尺度を " +
           FormatScale(picture->scale, '.') + " にしてください。");
      if (hung) c.KeepOnTop(false);
    }
  });
}

}  // namespace kavex
