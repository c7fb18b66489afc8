// What the window shows, asks and keeps of each of the three views, in one
// record per view indexed by Men: a new property of a view is one more
// field here. The lines and the base point of a view are the engine's
// (View in engine/line_model.h); what the user reads about it is here.
#pragma once

#include <array>
#include <string_view>

#include "engine/line_model.h"
#include "ui/main_controls.h"

namespace kavex {

struct ViewInfo {
  // The view in messages and in the note over the preview.
  const char* name;
  // Its capture button (Button1, Button3, Button5) and that button's
  // caption, which the note names as the way to abandon the capture.
  ButtonId captureButton;
  const char* captureCaption;
  // Its "消" button, which empties its lines.
  ButtonId clearButton;
  // Its "表示" check box, and that box's key in the [CheckBox] section of
  // the settings file.
  CheckId showBox;
  const char* showKey;
  // Asked at the start of a capture when the view holds lines already:
  // Yes keeps them in front of the new ones.
  const char* appendQuestion;
  // Asked once the base point is picked: the distance of the view's plane
  // from the world origin (caption, question).
  const char* distanceCaption;
  const char* distanceLabel;
  // Its layer in the views file and that layer's colour number.
  std::string_view layer;
  int layerColor;
};

inline constexpr std::array<ViewInfo, 3> kViewInfo{{
    {.name = "右立面",
     .captureButton = ButtonId::Button1,
     .captureCaption = "右立面",
     .clearButton = ButtonId::SpeedButton1,
     .showBox = CheckId::CheckBox1,
     .showKey = "ShowRight",
     .appendQuestion = "右立面を追加しますか？",
     .distanceCaption = "原点からの距離",
     .distanceLabel = "Y 軸方向の距離(カメラ方向はマイナス)を入力:",
     .layer = "RIGHT_ELEVATION",
     .layerColor = 1},  // red
    {.name = "左立面",
     .captureButton = ButtonId::Button3,
     .captureCaption = "左立面",
     .clearButton = ButtonId::SpeedButton2,
     .showBox = CheckId::CheckBox2,
     .showKey = "ShowLeft",
     .appendQuestion = "左立面を追加しますか？",
     .distanceCaption = "原点からの距離",
     .distanceLabel = "X 軸方向の距離(カメラ方向はマイナス)を入力:",
     .layer = "LEFT_ELEVATION",
     .layerColor = 3},  // green
    {.name = "平面",
     .captureButton = ButtonId::Button5,
     .captureCaption = "平面／３Ｄ",
     .clearButton = ButtonId::SpeedButton3,
     .showBox = CheckId::CheckBox3,
     .showKey = "ShowPlan",
     .appendQuestion = "平面を追加しますか？",
     .distanceCaption = "平面の高さ",
     .distanceLabel = "平面の高さを入力:",
     .layer = "PLAN",
     .layerColor = 5},  // blue
}};

// The record of view `men`.
constexpr const ViewInfo& InfoOf(Men men) { return kViewInfo[Index(men)]; }

// Which views are shown ("表示" checked), by Men.
using ShownViews = std::array<bool, 3>;
inline ShownViews ShownOf(const MainControls& controls) {
  ShownViews shown{};
  for (const Men men : kAllMen) shown[Index(men)] = controls.Checked(InfoOf(men).showBox);
  return shown;
}

}  // namespace kavex
