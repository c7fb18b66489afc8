// 視点: the viewpoints kept by name, saved, chosen, renamed and deleted
// from the preview's menu, and kept in their file between runs.
#include <cmath>
#include <string>
#include <utility>

#include "common/utf8_path.h"
#include "ui/main_form.h"
#include "ui/picture_messages.h"
#include "ui/value_ranges.h"

namespace kavex {
namespace {

constexpr const char* kCaption = "視点";

}  // namespace

std::string TForm3::ReadViewpoints() {
  if (Env.ViewpointsPath.empty()) return {};
  const ViewpointsFileRead read = ReadViewpointsFile(Env.ViewpointsPath, viewpoints_);
  leaveViewpointsFile_ = !MayWriteViewpointsFile(read.status);
  return ViewpointsFileNote(PathToUtf8(Env.ViewpointsPath.filename()), read);
}

bool TForm3::KeepViewpoints(Viewpoints list) {
  if (!Env.ViewpointsPath.empty()) {
    if (leaveViewpointsFile_) {
      Tell("視点のファイル \"" + PathToUtf8(Env.ViewpointsPath) +
           "\" は読めなかったため、書き換えません。視点は保存されていません。");
      return false;
    }
    if (!SaveViewpointsFile(Env.ViewpointsPath, list)) {
      Tell("視点のファイル \"" + PathToUtf8(Env.ViewpointsPath) +
           "\" に書き込めません。視点は元のままです。");
      return false;
    }
  }
  viewpoints_ = std::move(list);
  return true;
}

Viewpoint TForm3::CurrentViewpoint() {
  Viewpoint v;
  v.cameraX = Model.CameraX;
  v.cameraY = Model.CameraY;
  v.cameraZ = Model.CameraZ;
  v.pan = PanDegrees();
  v.swing = SwingDegrees();
  v.projection = Controls().Checked(CheckId::CheckBox4);
  v.hideLines = hideLines_;
  v.mass = solidOn_;
  v.weights = weights_;
  return v;
}

void TForm3::SaveViewpointClick() noexcept {
  Guarded("今の視点の保存", [&] {
    if (Env.Ask == nullptr) return;
    Viewpoint v = CurrentViewpoint();
    std::string typed;
    for (;;) {
      const auto answer = Env.Ask->AskInput(kCaption, "この視点の名前を入力:", typed);
      if (!answer) return;
      typed = *answer;
      Viewpoints list = viewpoints_;
      v.name = typed;
      ViewpointEdit edit = ViewpointEdit::Done;
      // A name kept already: that viewpoint replaced, when the user says
      // so, even with the list full.
      if (const auto i = list.Find(typed)) {
        if (!Env.Ask->AskYesNo("視点「" + list[*i].name + "」はすでにあります。今の視点で置き換えますか？",
                               kCaption))
          continue;
        edit = list.Update(*i, v);
      } else {
        edit = list.Add(v);
      }
      if (edit != ViewpointEdit::Done) {
        Tell(ViewpointEditReason(edit));
        if (edit == ViewpointEdit::Full) return;
        continue;
      }
      KeepViewpoints(std::move(list));
      return;
    }
  });
}

void TForm3::ChooseViewpoint(std::size_t i) noexcept {
  Guarded("視点の切り替え", [&] {
    if (i >= viewpoints_.Size()) {
      Tell(ViewpointEditReason(ViewpointEdit::NoSuchViewpoint));
      return;
    }
    const Viewpoint v = viewpoints_[i];
    MainControls& c = Controls();
    // The projection first: its click sets the swing's range.
    if (c.Checked(CheckId::CheckBox4) != v.projection) {
      c.SetChecked(CheckId::CheckBox4, v.projection);
      CheckBox4Click();
    }
    ApplyCamera(v, Model);
    const double pan = ReducedPan(v.pan);
    const int limit = SwingLimit(v.projection);
    const double swing = std::fabs(v.swing) <= limit ? v.swing : 0.0;
    SetPan(pan);
    SetSwing(swing);
    if (pan == std::trunc(pan)) c.SetUpDownPosition(UpDownId::UpDown1, static_cast<int>(pan));
    if (swing == std::trunc(swing)) c.SetUpDownPosition(UpDownId::UpDown2, static_cast<int>(swing));
    hideLines_ = v.hideLines;
    if (solidOn_ != v.mass) solidTold_.clear();
    solidOn_ = v.mass;
    weights_ = v.weights;
    PlaceMarkers();
    RedrawViews();
    KeepSettings();
    const ShownViews shown = Shown();
    const ViewpointFit fit = CheckViewpoint(v, Model, shown, walls_.Walls(Model, shown));
    if (fit != ViewpointFit::Fits) Tell(ViewpointFitReason(v.name, fit));
  });
}

void TForm3::RenameViewpointClick(std::size_t i) noexcept {
  Guarded("視点の名前の変更", [&] {
    if (Env.Ask == nullptr) return;
    if (i >= viewpoints_.Size()) {
      Tell(ViewpointEditReason(ViewpointEdit::NoSuchViewpoint));
      return;
    }
    std::string typed = viewpoints_[i].name;
    for (;;) {
      const auto answer = Env.Ask->AskInput(kCaption, "視点の新しい名前を入力:", typed);
      if (!answer) return;
      typed = *answer;
      Viewpoints list = viewpoints_;
      const ViewpointEdit edit = list.Rename(i, typed);
      if (edit != ViewpointEdit::Done) {
        Tell(ViewpointEditReason(edit));
        continue;
      }
      KeepViewpoints(std::move(list));
      return;
    }
  });
}

void TForm3::DeleteViewpointClick(std::size_t i) noexcept {
  Guarded("視点の削除", [&] {
    if (Env.Ask == nullptr) return;
    if (i >= viewpoints_.Size()) {
      Tell(ViewpointEditReason(ViewpointEdit::NoSuchViewpoint));
      return;
    }
    if (!Env.Ask->AskYesNo("視点「" + viewpoints_[i].name + "」を削除しますか？", kCaption)) return;
    Viewpoints list = viewpoints_;
    list.Remove(i);
    KeepViewpoints(std::move(list));
  });
}

}  // namespace kavex
