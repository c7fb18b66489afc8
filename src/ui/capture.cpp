// Capture of a view from the CAD application: the user selects the view's
// objects there, the CAD application exports them and the user picks the
// view's base point; the lines are read back, placed in the world and
// shown. A small state machine on Timer1, polling the CAD command line for
// the idle prompt between the steps; nothing here waits for the user.
#include <array>
#include <cstdio>

#include "cadlink/acad_var.h"
#include "common/utf8_path.h"
#include "dxf/dxf_to_lines.h"
#include "engine/number_text.h"
#include "ui/main_form.h"
#include "ui/view_placement.h"

namespace kavex {
namespace {

constexpr const char* kIdlePrompt = "コマンド: ";
constexpr cadpt kLastPointSentinel{123, 456, 789};

// What differs between the three views.
struct ViewCapture {
  int firstStep;
  const char* appendQuestion;
  const char* distanceCaption;
  const char* distanceLabel;
};

constexpr std::array<ViewCapture, 3> kViews{{
    {101, "右立面を追加しますか？", "原点からの距離", "Y 軸方向の距離(カメラ方向はマイナス)を入力:"},
    {201, "左立面を追加しますか？", "原点からの距離", "X 軸方向の距離(カメラ方向はマイナス)を入力:"},
    {301, "平面を追加しますか？", "平面の高さ", "平面の高さを入力:"},
}};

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

void TForm3::StartCapture(std::int32_t men) {
  const ViewCapture& view = kViews[static_cast<std::size_t>(men)];
  int& keep = Keep(men);
  keep = static_cast<int>(Model.InputSet(men).size());
  if (keep > 0 && !(Env.Ask && Env.Ask->AskYesNo(view.appendQuestion, "追加処理"))) keep = 0;

  if (Env.Cad == nullptr || !Env.Cad->ActivateAcad()) return;
  Env.Cad->SendAcadCommand("\x03\x03LASTPOINT 123,456,789 ");
  Env.Cad->SendAcadCommand("SELECT ");
  CaptureStep = view.firstStep;
  Controls().SetTimerEnabled(true);
}

void TForm3::Timer1Timer() noexcept {
  Guarded([&] {
    if (Env.Cad == nullptr || Env.Time == nullptr) return;
    const int step = CaptureStep;
    const std::int32_t men = step / 100 - 1;
    if (men < MenRight || men > MenPlan || (step % 100 != 1 && step % 100 != 2)) return;
    if (ReadAcadCommandLine(*Env.Cad, *Env.Time) != kIdlePrompt) return;
    if (step % 100 == 1) {
      CaptureSelectionDone(men);
    } else {
      CaptureBasePointDone(men);
    }
  });
}

int& TForm3::Keep(std::int32_t men) {
  return men == MenRight ? RightKeep : men == MenLeft ? LeftKeep : PlanKeep;
}

cadpt& TForm3::Origin(std::int32_t men) {
  return men == MenRight ? RightOrigin : men == MenLeft ? LeftOrigin : PlanOrigin;
}

cadpt TForm3::ReadLastPoint() {
  TAcadPoint p;
  ParseAcadPoint(GetAcadVar(*Env.Cad, *Env.Time, "LastPoint"), p, Controls().DecimalSeparator());
  return ToCadpt(p);
}

// The selection has ended: export it and ask for the base point, unless
// the user picked nothing.
void TForm3::CaptureSelectionDone(std::int32_t men) {
  Controls().SetTimerEnabled(false);
  const cadpt last = ReadLastPoint();
  if (last.x == kLastPointSentinel.x && last.y == kLastPointSentinel.y &&
      last.z == kLastPointSentinel.z) {
    return;
  }
  ExportPath = Env.ExePath;
  ExportPath.replace_extension(".dxf");
  std::error_code ignored;
  std::filesystem::remove(ExportPath, ignored);

  Env.Cad->SendAcadCommand("FILEDIA 0 ");
  Env.Cad->SendAcadCommand("DXFOUT " + PathToUtf8(ExportPath) + "\rO P \rV 2000 16\r");
  Env.Cad->SendAcadCommand("FILEDIA 1 ");
  Env.Cad->SendAcadCommand("ID ");
  CaptureStep = kViews[static_cast<std::size_t>(men)].firstStep + 1;
  Controls().SetTimerEnabled(true);
}

// The base point is picked: read the export, ask for the distance, place
// the lines and show them.
void TForm3::CaptureBasePointDone(std::int32_t men) {
  Controls().SetTimerEnabled(false);
  CaptureStep = 0;
  cadpt& origin = Origin(men);
  origin = ReadLastPoint();

  DxfReadOptions options;
  options.messageBox = Env.ReaderMessages;
  const DxfReadResult read = ReadDxfFile(Dxf, ExportPath, options);
  if (read.status == DxfReadStatus::Aborted) return;
  ConvertCaptureToLines(Dxf);
  if (Dxf.EntLines.empty()) return;

  Controls().BringToFront();
  const ViewCapture& view = kViews[static_cast<std::size_t>(men)];
  double d = 0;
  if (Env.Ask) {
    if (const auto answer = Env.Ask->AskInput(view.distanceCaption, view.distanceLabel, "0")) {
      d = TextToFloatDef(*answer, Controls().DecimalSeparator(), 0);
    }
  }

  PlaceView(Model.InputSet(men), static_cast<std::size_t>(Keep(men)), Dxf.EntLines, men, origin,
            d);
  // The export is consumed: nothing of it is kept until the next one.
  Dxf.Clear();
  Toushi();
}

}  // namespace kavex
