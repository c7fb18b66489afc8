#include "ui/main_form.h"

#include <utility>

#include "common/number_text.h"

namespace kavex {

TForm3::TForm3(MainFormEnv env) : Env(std::move(env)) {}

double TForm3::PanDegrees() {
  return TypedTextToFloatDef(Controls().EditText(EditId::Edit4), Controls().DecimalSeparator(), 0);
}

double TForm3::SwingDegrees() {
  return TypedTextToFloatDef(Controls().EditText(EditId::Edit5), Controls().DecimalSeparator(), 0);
}

void TForm3::CheckBox1Click() noexcept { Toushi(); }
void TForm3::CheckBox2Click() noexcept { Toushi(); }
void TForm3::CheckBox3Click() noexcept { Toushi(); }

void TForm3::RedrawViews() {
  if (DiagramsPlaced) ImageBase23Disp();
  Toushi();
}

void TForm3::ClearView(LineSet& lines) {
  lines.clear();
  RedrawViews();
}

void TForm3::SpeedButton1Click() noexcept {
  Guarded([&] { ClearView(Model.RightLines()); });
}

void TForm3::SpeedButton2Click() noexcept {
  Guarded([&] { ClearView(Model.LeftLines()); });
}

void TForm3::SpeedButton3Click() noexcept {
  Guarded([&] { ClearView(Model.PlanLines()); });
}

}  // namespace kavex
