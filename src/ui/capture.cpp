// Capture of a view from the CAD application: the user selects the view's
// objects there, the CAD application exports them and the user picks the
// view's base point; the lines are read back, placed in the world and
// shown. A small state machine on Timer1, polling the CAD command line for
// the idle prompt between the steps; nothing here waits for the user.
//
// A capture talks only to the CAD application it started with (CadWork).
// Any command that does not arrive, a CAD application that stops answering,
// is closed or is replaced by another, ends the capture at once with a
// message; nothing more is sent and the line sets stay as they were.
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "cadlink/acad_var.h"
#include "cadlink/window_rules.h"
#include "common/utf8_path.h"
#include "common/number_text.h"
#include "ui/cad_messages.h"
#include "ui/data_folders.h"
#include "ui/main_form.h"
#include "ui/read_messages.h"
#include "ui/view_placement.h"

namespace kavex {
namespace {

// LASTPOINT is set to this point before the selection: still there after
// it, nothing was picked. Whole numbers, so that its text reads the same
// with any decimal separator.
constexpr cadpt kLastPointSentinel{123, 456, 789};
constexpr const char* kCancelTwice = "\x03\x03";

// The command that sets LASTPOINT to the sentinel: "LASTPOINT 123,456,789 ".
std::string SetLastPointCommand() {
  char text[96];
  std::snprintf(text, sizeof text, "LASTPOINT %.0f,%.0f,%.0f ", kLastPointSentinel.x,
                kLastPointSentinel.y, kLastPointSentinel.z);
  return text;
}

// Exports above this size show their progress over the preview; smaller
// ones are read before a repaint would show anything.
constexpr std::uintmax_t kProgressFileSize = 1u << 20;

// What differs between the three views.
struct ViewCapture {
  const char* name;
  const char* button;  // the caption of its capture button
  const char* appendQuestion;
  const char* distanceCaption;
  const char* distanceLabel;
};

constexpr std::array<ViewCapture, 3> kViews{{
    {"右立面", "右立面", "右立面を追加しますか？", "原点からの距離",
     "Y 軸方向の距離(カメラ方向はマイナス)を入力:"},
    {"左立面", "左立面", "左立面を追加しますか？", "原点からの距離",
     "X 軸方向の距離(カメラ方向はマイナス)を入力:"},
    {"平面", "平面／３Ｄ", "平面を追加しますか？", "平面の高さ", "平面の高さを入力:"},
}};

const ViewCapture& ViewTexts(Men men) { return kViews[Index(men)]; }

// The note over the preview while the CAD application waits for the user.
std::string WaitingNote(Men men, const char* what) {
  const ViewCapture& v = ViewTexts(men);
  return std::string(v.name) + ": " + what + "\n中止: Esc キー または [" + v.button + "] ボタン";
}

// The read's progress as a percentage in the preview's note, shown in
// steps of 10 %.
class NoteProgress {
 public:
  NoteProgress(TForm3& form, std::string prefix) : form_(form), prefix_(std::move(prefix)) {}
  void operator()(int percent) {
    const int shown = percent / 10 * 10;
    if (shown <= shown_) return;
    shown_ = shown;
    form_.ShowNote(prefix_ + std::to_string(shown) + "%");
  }

 private:
  TForm3& form_;
  std::string prefix_;
  int shown_ = 0;
};

}  // namespace

void TForm3::Button1Click() noexcept {
  Guarded([&] { StartCapture(MenRight); });
}
void TForm3::Button3Click() noexcept {
  Guarded([&] { StartCapture(MenLeft); });
}
void TForm3::Button5Click() noexcept {
  Guarded([&] { StartCapture(MenPlan); });
}

void TForm3::CancelCapture() noexcept {
  Guarded([&] {
    if (!CaptureRunning()) return;
    // Ends the selection or the point pick in the CAD application; whether
    // it arrives changes nothing here.
    CaptureCad->SendAcadCommand(kCancelTwice);
    EndCapture();
  });
}

void TForm3::StartCapture(Men men) {
  const ViewCapture& view = ViewTexts(men);
  // The button of the running capture, pressed again, abandons it.
  if (CaptureRunning() && StageView(CaptureStep) == men) return CancelCapture();
  // Any other running capture is dropped; the new one's first command
  // cancels what the CAD application was doing for it.
  EndCapture();

  int& keep = Keep(men);
  keep = static_cast<int>(Model.InputSet(men).size());
  if (keep > 0 && !(Env.Ask && Env.Ask->AskYesNo(view.appendQuestion, "追加処理"))) keep = 0;

  if (Env.Cad == nullptr) return;
  CaptureCad.emplace(*Env.Cad);
  if (!CaptureCad->Begin()) {
    const CadStatus failure = CaptureCad->Failure();
    CaptureCad.reset();
    Tell(CadFailureReason(failure, false) + "\n" + view.name + "の取り込みを開始できません。");
    return;
  }
  CaptureCad->SendAcadCommand(kCancelTwice + SetLastPointCommand());
  CaptureCad->SendAcadCommand("SELECT ");
  if (CaptureCad->Failed()) return FailCapture(men);
  CaptureStep = StageOf(men, CapturePhase::Select);
  Controls().SetTimerEnabled(true);
  ShowNote(WaitingNote(men, "CAD で図形を選択してください"));
}

void TForm3::Timer1Timer() noexcept {
  Guarded([&] {
    if (!CaptureRunning() || Env.Time == nullptr) return;
    const std::optional<Men> men = StageView(CaptureStep);
    if (!men) return;
    const std::string prompt = ReadAcadCommandLine(*CaptureCad, *Env.Time);
    if (CaptureCad->Failed()) return FailCapture(*men);
    if (!IsIdlePrompt(prompt)) return;
    if (StagePhase(CaptureStep) == CapturePhase::Select) {
      CaptureSelectionDone(*men);
    } else {
      CaptureBasePointDone(*men);
    }
  });
}

int& TForm3::Keep(Men men) {
  return men == MenRight ? RightKeep : men == MenLeft ? LeftKeep : PlanKeep;
}

cadpt TForm3::ReadLastPoint(CadLink& cad) {
  TAcadPoint p;
  ParseAcadPoint(GetAcadVar(cad, *Env.Time, "LastPoint"), p, Controls().DecimalSeparator());
  return ToCadpt(p);
}

void TForm3::EndCapture() {
  Controls().SetTimerEnabled(false);
  const bool noted = !PreviewNote.empty();
  if (CaptureRunning()) CaptureStep = CaptureStage::Idle;
  CaptureCad.reset();
  if (noted) ShowNote({});
}

void TForm3::FailCapture(Men men) {
  const CadStatus failure = CaptureCad ? CaptureCad->Failure() : CadStatus::NoCad;
  EndCapture();
  // The user is at the CAD application: the message comes up in front of
  // it. Not in front of a hung one, whose input the move would wait for.
  if (failure != CadStatus::NotAnswering) Controls().BringToFront();
  Tell(CadFailureReason(failure, true) + "\n" + ViewTexts(men).name + "の取り込みを中止しました。");
}

void TForm3::ShowNote(std::string note) {
  PreviewNote = std::move(note);
  DrawPreview();
  Controls().ShowDrawnImages();
}

void TForm3::Tell(const std::string& text) {
  if (Env.Ask) Env.Ask->ShowError(text);
}

// The selection has ended: export it and ask for the base point, unless
// the user picked nothing.
void TForm3::CaptureSelectionDone(Men men) {
  Controls().SetTimerEnabled(false);
  const cadpt last = ReadLastPoint(*CaptureCad);
  if (CaptureCad->Failed()) return FailCapture(men);
  if (last.x == kLastPointSentinel.x && last.y == kLastPointSentinel.y &&
      last.z == kLastPointSentinel.z) {
    // Nothing picked (the selection was cancelled): the capture is over,
    // its step kept.
    const CaptureStage stage = CaptureStep;
    EndCapture();
    CaptureStep = stage;
    return;
  }
  ExportPath = ExeNameIn(Env.WorkFolder, Env.ExePath);
  ExportPath.replace_extension(".dxf");
  std::error_code ignored;
  std::filesystem::remove(ExportPath, ignored);

  CaptureCad->SendAcadCommand("FILEDIA 0 ");
  CaptureCad->SendAcadCommand("DXFOUT " + PathToUtf8(ExportPath) + "\rO P \rV 2000 16\r");
  CaptureCad->SendAcadCommand("FILEDIA 1 ");
  CaptureCad->SendAcadCommand("ID ");
  if (CaptureCad->Failed()) return FailCapture(men);
  CaptureStep = StageOf(men, CapturePhase::BasePoint);
  Controls().SetTimerEnabled(true);
  ShowNote(WaitingNote(men, "CAD で基点を指示してください"));
}

// The base point is picked: read the export, ask for the distance, place
// the lines and show them.
void TForm3::CaptureBasePointDone(Men men) {
  Controls().SetTimerEnabled(false);
  const cadpt origin = ReadLastPoint(*CaptureCad);
  if (CaptureCad->Failed()) return FailCapture(men);
  // The CAD application's part is done.
  EndCapture();
  Model.ViewOf(men).Origin = origin;

  const ViewCapture& view = ViewTexts(men);
  LineSet drawn;
  CaptureDrawReport report;
  {
    ScopedWaitCursor wait(Controls());
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(ExportPath, sizeError);
    DxfReadOptions options;
    if (!sizeError && size >= kProgressFileSize) {
      options.progress = NoteProgress(*this, std::string(view.name) + ": 読み込み中 ");
      ShowNote(std::string(view.name) + ": 読み込み中 0%");
    }
    const DxfReadResult read = ReadDxfFile(Dxf, ExportPath, options);
    if (const std::string unread = UnreadExportReason(read.status); !unread.empty()) {
      Dxf.Clear();
      ShowNote({});
      Tell(unread + "\n" + PathToUtf8(ExportPath) + "\n" + view.name +
           "の取り込みを中止しました。");
      return;
    }
    // A pair that does not read: the user is shown where, and the capture
    // goes on with what was read before it.
    if (read.status == DxfReadStatus::ReadError && Env.Ask) {
      Controls().BringToFront();
      Env.Ask->ShowMessage(ReadErrorText(read.error), kReadErrorCaption);
    }
    if (!PreviewNote.empty()) ShowNote(std::string(view.name) + ": 線分に変換中…");
    report = DrawView(Dxf, men, drawn);
    if (!PreviewNote.empty()) ShowNote({});
  }
  // The export is consumed: nothing of it is kept until the next one.
  Dxf.Clear();
  if (report.tooMany) {
    Tell(TooManySegmentsReason() + "\n" + view.name + "の取り込みを中止しました。");
    return;
  }
  if (drawn.empty()) {
    Tell(std::string("選択した図形に、取り込める線 (線分・ポリライン・円・円弧・楕円・スプライン・"
                     "ブロック) がありません。\n") +
         view.name + "の取り込みを中止しました。");
    return;
  }

  Controls().BringToFront();
  // What could not be drawn is said before the picture is made without it.
  if (const std::string undrawn = UndrawnText(report); !undrawn.empty() && Env.Ask) {
    Env.Ask->ShowMessage(std::string(view.name) + ": " + undrawn, kReadErrorCaption);
  }
  double d = 0;
  if (Env.Ask) {
    if (const auto answer = Env.Ask->AskInput(view.distanceCaption, view.distanceLabel, "0")) {
      d = TypedTextToFloatDef(*answer, Controls().DecimalSeparator(), 0);
    }
  }

  PlaceDrawnView(Model.InputSet(men), static_cast<std::size_t>(Keep(men)), std::move(drawn),
                 origin, d);
  RedrawViews();
}

}  // namespace kavex
