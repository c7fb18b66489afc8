// "立体": the building's mass in the preview and the insert, and
// "立体を CAD へ挿入": the mass itself into the CAD drawing.
#include <string>
#include <vector>

#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "dxf/dxf_faces.h"
#include "engine/mass.h"
#include "ui/cad_messages.h"
#include "ui/data_folders.h"
#include "ui/insert_picture.h"
#include "ui/main_form.h"
#include "ui/value_ranges.h"

namespace kavex {

std::string NoMassReason(const MassResult& r) {
  const std::string view = InfoOf(r.view).name;
  switch (r.failure) {
    case MassFailure::kViewMissing:
      return view + "に線がないため、立体を作れません。";
    case MassFailure::kNoOutline:
      return view + "の線が閉じた外形を作らないため、立体を作れません。";
    case MassFailure::kNoOverlap:
      return "三面図の外形に共通する部分がないため、立体を作れません。";
    case MassFailure::kOpen:
      return "立体の面が閉じないため、立体を作れません。";
    case MassFailure::kNone:
      break;
  }
  return {};
}

void TForm3::SolidClick() noexcept {
  Guarded("立体の切り替え", [&] {
    solidOn_ = !solidOn_;
    // Turned on again, a cause is told again.
    solidTold_.clear();
    // The camera diagrams allow every side with it and only the lower
    // left without it: a camera placed elsewhere goes back there.
    if (!solidOn_ && (Model.CameraX > kCameraXYMax || Model.CameraY > kCameraXYMax)) {
      const LineModel start;
      Model.CameraX = start.CameraX;
      Model.CameraY = start.CameraY;
      PlaceMarkers();
      SetPan(45);
      if (diagrams_.Placed) DrawDiagrams();
    }
    DrawProjections();
    KeepSettings();
  });
}

bool TForm3::MakeSolid(double pan, double swing, bool largeDrag) {
  solidCurrent_ = false;
  solidFailure_.clear();
  if (!solidOn_ || Model.InputCount() == 0 || largeDrag) return false;
  const bool projection = Controls().Checked(CheckId::CheckBox4);
  if (solid_.Make(Model, projection, pan, swing, Shown())) {
    solidCurrent_ = true;
    solidTold_.clear();
    return true;
  }
  solidFailure_ = NoMassReason(solid_.Built(Model.Views).result);
  // Once for each cause; not while a capture waits for the CAD
  // application (the preview's foot says it meanwhile).
  if (solidFailure_ != solidTold_ && !capture_.Running()) {
    solidTold_ = solidFailure_;
    Tell(solidFailure_ + "\n図は立体なしで表示します。");
  }
  return false;
}

void TForm3::InsertMassClick() noexcept {
  Guarded("立体の CAD への挿入", [&] {
    MainControls& c = Controls();
    std::filesystem::path file;
    {
      ScopedWaitCursor wait(c);
      const MassResult& result = solid_.Built(Model.Views).result;
      if (!result.Ok()) {
        Tell(NoMassReason(result) + "\n立体は CAD に挿入されていません。");
        return;
      }
      std::vector<DxfFace> faces;
      for (const MassPatch& p : MassPatches(result.mass)) {
        DxfFace& f = faces.emplace_back();
        f.count = p.count;
        for (int k = 0; k < p.count; ++k)
          f.corners[static_cast<std::size_t>(k)] = ToVec(p.corners[static_cast<std::size_t>(k)]);
      }
      const LocalTime now = Env.Time ? Env.Time->Now() : LocalTime{};
      file = NewInsertFilePath(ExeNameIn(Env.WorkFolder, Env.ExePath), now);
      if (!WriteFileBytes(file, DxfFacesFile(faces, "MASS", 8))) {
        Tell("ファイル \"" + PathToUtf8(file) + "\" を作成できません。");
        return;
      }
    }
    if (Env.Cad == nullptr) return;
    capture_.End();
    CadWork cad(*Env.Cad);
    if (cad.Begin()) cad.SendAcadCommand(InsertCommand(file, 1.0));
    if (cad.Failed()) {
      const bool hung = cad.Failure() == CadStatus::NotAnswering;
      if (hung) c.KeepOnTop(true);
      Tell(CadFailureReason(cad.Failure(), false) +
           "\n立体は CAD に挿入されていません。次のファイルに保存しました:\n" + PathToUtf8(file));
      if (hung) c.KeepOnTop(false);
    }
  });
}

}  // namespace kavex
