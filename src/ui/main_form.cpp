// The window logic's own events: the capture buttons and the timer, handed
// to the capture (ui/capture.h), and each view's "表示" and "消".
#include "ui/main_form.h"

#include <utility>

#include "common/number_text.h"
#include "ui/data_folders.h"
#include "ui/form_numbers.h"
#include "ui/value_ranges.h"

namespace kavex {
namespace {

// The partners of the capture: the export file lies in the work folder
// (beside the executable when that can be written) and takes the
// executable's name.
CaptureLinks LinksOf(const MainFormEnv& env) {
  std::filesystem::path exportPath = ExeNameIn(env.WorkFolder, env.ExePath);
  exportPath.replace_extension(".dxf");
  return CaptureLinks{env.Cad, env.Time, env.Ask, std::move(exportPath)};
}

}  // namespace

TForm3::TForm3(MainFormEnv env) : Env(std::move(env)), capture_(Model, *this, LinksOf(Env)) {}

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
  Guarded([&] { capture_.Start(MenRight); });
}
void TForm3::Button3Click() noexcept {
  Guarded([&] { capture_.Start(MenLeft); });
}
void TForm3::Button5Click() noexcept {
  Guarded([&] { capture_.Start(MenPlan); });
}
void TForm3::Timer1Timer() noexcept {
  Guarded([&] { capture_.Tick(); });
}
void TForm3::CancelCapture() noexcept {
  Guarded([&] { capture_.Cancel(); });
}

// --- Each view's "表示" and "消" ---

void TForm3::CheckBox1Click() noexcept { Toushi(); }
void TForm3::CheckBox2Click() noexcept { Toushi(); }
void TForm3::CheckBox3Click() noexcept { Toushi(); }

void TForm3::RedrawViews() {
  if (diagrams_.Placed) ImageBase23Disp();
  Toushi();
}

void TForm3::ClearView(Men men) {
  Model.InputSet(men).clear();
  RedrawViews();
}

void TForm3::SpeedButton1Click() noexcept {
  Guarded([&] { ClearView(MenRight); });
}

void TForm3::SpeedButton2Click() noexcept {
  Guarded([&] { ClearView(MenLeft); });
}

void TForm3::SpeedButton3Click() noexcept {
  Guarded([&] { ClearView(MenPlan); });
}

}  // namespace kavex
