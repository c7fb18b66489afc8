// The window logic's own events: the capture buttons and the timer, handed
// to the capture (ui/capture.h), and each view's "表示" and "消".
#include "ui/main_form.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <new>
#include <utility>

#include "common/number_text.h"
#include "common/utf8_path.h"
#include "ui/data_folders.h"
#include "ui/form_numbers.h"
#include "ui/value_ranges.h"

namespace kavex {
namespace {

// The partners of the capture: the export file lies in the work folder
// (beside the executable when that can be written) and takes the
// executable's name.
CaptureLinks LinksOf(const MainFormEnv& env, Dialogs& counted) {
  std::filesystem::path exportPath = ExeNameIn(env.WorkFolder, env.ExePath);
  exportPath.replace_extension(".dxf");
  return CaptureLinks{env.Cad, env.Time, env.Ask ? &counted : nullptr, std::move(exportPath)};
}

// Runs a step of the capture; an exception in it ends the capture (the
// CAD application's command cancelled) before the event reports it.
template <class Step>
void CaptureStep(ViewCapture& capture, Step&& step) {
  try {
    step();
  } catch (...) {
    try {
      capture.Cancel();
    } catch (...) {
      capture.End();
    }
    throw;
  }
}

}  // namespace

bool CountedDialogs::AskYesNo(std::string_view text, std::string_view caption) {
  const Opened open(open_);
  return inner_->AskYesNo(text, caption);
}

std::optional<std::string> CountedDialogs::AskInput(std::string_view caption,
                                                    std::string_view label,
                                                    std::string_view preset) {
  const Opened open(open_);
  return inner_->AskInput(caption, label, preset);
}

void CountedDialogs::ShowError(std::string_view text) {
  const Opened open(open_);
  inner_->ShowError(text);
}

void CountedDialogs::ShowMessage(std::string_view text, std::string_view caption) {
  const Opened open(open_);
  inner_->ShowMessage(text, caption);
}

TForm3::TForm3(MainFormEnv env)
    : Env(std::move(env)), modal_(Env.Ask), capture_(Model, *this, LinksOf(Env, modal_)) {
  if (Env.Ask != nullptr) Env.Ask = &modal_;
}

TForm3::~TForm3() = default;

double TForm3::PanDegrees() {
  const auto pan = CheckPan(Controls().EditText(EditId::Edit4), Controls().DecimalSeparator());
  return pan.value.value_or(panInUse_);
}

double TForm3::SwingDegrees() {
  MainControls& c = Controls();
  const auto swing =
      CheckSwing(c.EditText(EditId::Edit5), c.DecimalSeparator(), c.Checked(CheckId::CheckBox4));
  return swing.value.value_or(swingInUse_);
}

void TForm3::SetPan(double degrees) {
  panInUse_ = ReducedPan(degrees);
  Controls().SetEditText(EditId::Edit4, FormatShortest(panInUse_, Controls().DecimalSeparator()));
}

void TForm3::SetSwing(double degrees) {
  swingInUse_ = degrees == 0 ? 0.0 : degrees;
  Controls().SetEditText(EditId::Edit5, FormatShortest(swingInUse_, Controls().DecimalSeparator()));
}

void TForm3::Tell(const std::string& text) {
  if (Env.Ask) Env.Ask->ShowError(text);
}

// --- The capture ---

void TForm3::Button1Click() noexcept {
  Guarded("右立面の取り込み",
          [&] { CaptureStep(capture_, [&] { capture_.Start(MenRight); }); });
}
void TForm3::Button3Click() noexcept {
  Guarded("左立面の取り込み",
          [&] { CaptureStep(capture_, [&] { capture_.Start(MenLeft); }); });
}
void TForm3::Button5Click() noexcept {
  Guarded("平面の取り込み",
          [&] { CaptureStep(capture_, [&] { capture_.Start(MenPlan); }); });
}
// Not while a question or message of the program is open: the next step
// of the capture would ask its own under it. The tick after it closes
// moves on.
void TForm3::Timer1Timer() noexcept {
  if (modal_.Open()) return;
  Guarded("取り込み", [&] { CaptureStep(capture_, [&] { capture_.Tick(); }); });
}
void TForm3::CancelCapture() noexcept {
  Guarded("取り込みの中止", [&] { capture_.Cancel(); });
}

std::optional<ButtonId> TForm3::CaptureButton() const {
  const std::optional<Men> men = capture_.Running() ? StageView(capture_.Stage()) : std::nullopt;
  if (!men) return std::nullopt;
  return InfoOf(*men).captureButton;
}

void TForm3::CadBusy(bool busy) noexcept {
  Guarded("CAD の待機", [&] {
    if (!busy) {
      if (!busyShown_) return;
      busyShown_ = false;
      ShowPreviewNote(std::move(noteBeforeBusy_));
      return;
    }
    if (busyShown_) return;
    noteBeforeBusy_ = note_;
    busyShown_ = true;
    const std::optional<Men> men =
        capture_.Running() ? StageView(capture_.Stage()) : std::nullopt;
    std::string note = "CAD の処理が終わるのを待っています…\n中止: Esc キー";
    if (men) {
      note = std::string(InfoOf(*men).name) + ": " + note + " または [" +
             InfoOf(*men).captureCaption + "] ボタン";
    }
    ShowPreviewNote(std::move(note));
  });
}

// --- Each view's "表示" and "消" ---

void TForm3::CheckBox1Click() noexcept {
  Guarded("右立面の表示の切り替え", [&] {
    DrawProjections();
    KeepSettings();
  });
}
void TForm3::CheckBox2Click() noexcept {
  Guarded("左立面の表示の切り替え", [&] {
    DrawProjections();
    KeepSettings();
  });
}
void TForm3::CheckBox3Click() noexcept {
  Guarded("平面の表示の切り替え", [&] {
    DrawProjections();
    KeepSettings();
  });
}

void TForm3::RedrawViews() {
  if (diagrams_.Placed) DrawDiagrams();
  DrawProjections();
}

void TForm3::ClearView(Men men) {
  // The lines wait aside until the picture without them is drawn: should
  // that fail, they come back.
  LineSet cleared;
  cleared.swap(Model.InputSet(men));
  try {
    RedrawViews();
  } catch (...) {
    Model.InputSet(men).swap(cleared);
    throw;
  }
  KeepViews();
}

void TForm3::SpeedButton1Click() noexcept {
  Guarded("右立面の消去", [&] { ClearView(MenRight); });
}

void TForm3::SpeedButton2Click() noexcept {
  Guarded("左立面の消去", [&] { ClearView(MenLeft); });
}

void TForm3::SpeedButton3Click() noexcept {
  Guarded("平面の消去", [&] { ClearView(MenPlan); });
}

// --- An event that failed ---

void TForm3::BeginEvent(const char* what) noexcept {
  event_ = what;
  failure_.reset();
  cameraBefore_.reset();
  try {
    MainControls& c = Controls();
    cameraBefore_ = CameraState{Model.CameraX,       Model.CameraY,       Model.CameraZ,
                                diagrams_.Marker2X,  diagrams_.Marker2Y,  diagrams_.Marker3Y,
                                panInUse_,           swingInUse_,         c.EditText(EditId::Edit4),
                                c.EditText(EditId::Edit5)};
  } catch (...) {
    cameraBefore_.reset();
  }
}

void TForm3::NoteFailure(const char* what, const std::exception* e) noexcept {
  if (failure_) return;
  try {
    EventFailure f;
    f.what = what;
    f.outOfMemory = dynamic_cast<const std::bad_alloc*>(e) != nullptr;
    f.detail = e != nullptr ? e->what() : "unknown exception";
    failure_ = std::move(f);
  } catch (...) {
    failure_.emplace();
    failure_->outOfMemory = true;
  }
}

std::filesystem::path TForm3::LogPath() const {
  if (Env.LogFolder.empty()) return {};
  const std::filesystem::path exe = Env.ExePath.empty() ? "kavex.exe" : Env.ExePath.filename();
  return (Env.LogFolder / exe).replace_extension(".log");
}

LocalTime TForm3::Now() const {
  if (Env.Time != nullptr) return Env.Time->Now();
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return LocalTime{};
  return LocalTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                   local->tm_hour,        local->tm_min,     local->tm_sec};
}

bool TForm3::WriteLog(const std::string& line) noexcept {
  try {
    const std::filesystem::path log = LogPath();
    if (log.empty()) return false;
    const LocalTime t = Now();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << stamp << line << "\r\n";
    out.close();
    return static_cast<bool>(out);
  } catch (...) {
    return false;
  }
}

void TForm3::EventFailed() noexcept {
  const EventFailure failure = std::move(*failure_);
  failure_.reset();
  // Inner events that fail while the picture is put back are reported
  // with this one.
  ++guardDepth_;
  try {
    if (cameraBefore_) {
      const CameraState& was = *cameraBefore_;
      Model.CameraX = was.x;
      Model.CameraY = was.y;
      Model.CameraZ = was.z;
      diagrams_.Marker2X = was.marker2X;
      diagrams_.Marker2Y = was.marker2Y;
      diagrams_.Marker3Y = was.marker3Y;
      panInUse_ = was.pan;
      swingInUse_ = was.swing;
      Controls().SetEditText(EditId::Edit4, was.panText);
      Controls().SetEditText(EditId::Edit5, was.swingText);
    }
    diagrams_.Drag2Flag = false;
    diagrams_.Drag3Flag = false;
    RedrawViews();
  } catch (...) {
  }
  failure_.reset();
  try {
    const std::string event = event_;
    const bool logged = WriteLog(event + (failure.what == event ? "" : " / " + failure.what) +
                                 ": " + failure.detail);
    std::string text = event + "の途中でエラーが起きたため、中止しました。\n";
    text += failure.outOfMemory ? "メモリが足りません。ほかのプログラムを閉じてから、もう一度操作してください。\n"
                                : "(" + failure.detail + ")\nもう一度操作してください。\n";
    text += "三面図とカメラの位置は、この操作の前のままです。";
    if (logged) text += "\n記録: " + PathToUtf8(LogPath());
    Tell(text);
  } catch (...) {
  }
  --guardDepth_;
  failure_.reset();
}

}  // namespace kavex
