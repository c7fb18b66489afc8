// The controls of the main window in one table: each control's documented
// name, control id, kind, caption, designed place and the events of the
// window logic (TForm3) it fires. MainWindow makes the controls from it in
// its order (which is the tab order and, bottom last, the stacking order),
// lays them out from it at any scale and hands each message to the handler
// it names. A new control is one more row here.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string_view>
#include <variant>

#include "ui/main_form.h"
#include "ui/value_ranges.h"
#include "ui/view_info.h"

namespace kavex {

enum class ControlKind {
  Image,       // a picture of the logic (kImageClass)
  Label,       // static text, as wide as its caption
  Edit,        // right-aligned, its caption the starting text
  UpDown,      // arrows bound to an edit
  CheckBox,
  Button,      // push button, a tab stop
  FlatButton,  // flat push button that takes no focus ("消")
  GroupBox,    // a frame, below every other control
};

// The name the logic knows a control by, where it has one.
using LogicName = std::variant<std::monostate, ImageId, EditId, UpDownId, CheckId, ButtonId>;

// A rectangle of the design at 96 DPI (100 %).
struct DesignRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The corner of GroupBox1, from which the view settings' row is placed.
inline constexpr DesignRect kRowGroup{3, 3, 329, 38};

struct ControlEntry {
  const char* name;  // the documented name: "Edit4", "Button1"
  int id;            // its control id
  ControlKind kind;
  LogicName logic = {};
  // UTF-8: the caption, or the starting text of an edit.
  std::string_view caption = {};
  // Where it stands at 96 DPI, in the main window's client area. Controls
  // of the view settings' row (row > 0) stand in GroupBox1 instead, from
  // left to right in the order of `row`: each at its designed x, or
  // further right by `gap` where the one before needs the room (a caption
  // wider in the font of the day, an edit widened for `widest`). A label's
  // size is its caption's; an up-down with x 0 stands right against its
  // edit. GroupBox1 (holdsRow) widens to hold the row.
  DesignRect place = {};
  int row = 0;
  int gap = 0;
  std::string_view widest = {};  // an edit's widest number
  bool holdsRow = false;     // GroupBox1
  DWORD extraStyle = 0;

  // What a control starts with: an up-down's range, position and edit; a
  // check box checked.
  int min = 0, max = 0, position = 0;
  EditId buddy = EditId::Edit1;
  bool checked = false;

  // Events of the logic: a click (BN_CLICKED of a button or check box, an
  // up-down's arrow, a left click on an image); an edit's text changed;
  // the mouse on an image (pixels of the picture) and a double click.
  using Event = void (TForm3::*)() noexcept;
  using MouseEvent = void (TForm3::*)(int, int) noexcept;
  Event click = nullptr;
  Event change = nullptr;
  MouseEvent down = nullptr;
  MouseEvent move = nullptr;
  MouseEvent up = nullptr;
  Event doubleClick = nullptr;
};

// clang-format off
inline constexpr std::array<ControlEntry, 24> kMainControls{{
    // The preview and the two camera diagrams.
    {.name = "Image1", .id = 1601, .kind = ControlKind::Image, .logic = ImageId::Image1,
     .place = {8, 47, kPreviewSize.width, kPreviewSize.height}},
    {.name = "Image2", .id = 1602, .kind = ControlKind::Image, .logic = ImageId::Image2,
     .place = {338, 8, kCameraViewSize.width, kCameraViewSize.height},
     .click = &TForm3::Image2Click, .down = &TForm3::Image2MouseDown,
     .move = &TForm3::Image2MouseMove, .up = &TForm3::Image2MouseUp,
     .doubleClick = &TForm3::Image2DblClick},
    {.name = "Image3", .id = 1603, .kind = ControlKind::Image, .logic = ImageId::Image3,
     .place = {338, 214, kCameraViewSize.width, kCameraViewSize.height},
     .click = &TForm3::Image3Click, .down = &TForm3::Image3MouseDown,
     .move = &TForm3::Image3MouseMove, .up = &TForm3::Image3MouseUp,
     .doubleClick = &TForm3::Image3DblClick},

    // GroupBox1: the view settings in one row.
    {.name = "LabelPan", .id = 1801, .kind = ControlKind::Label, .caption = "パン",
     .place = {5, 10}, .row = 1},
    {.name = "LabelSwing", .id = 1802, .kind = ControlKind::Label, .caption = "スイング",
     .place = {94, 10}, .row = 4, .gap = 3},
    {.name = "LabelScale", .id = 1803, .kind = ControlKind::Label, .caption = "尺度",
     .place = {190, 10}, .row = 7, .gap = 3},
    // In tab order: Edit4, Edit5, UpDown1, UpDown2, Edit1, CheckBox4.
    {.name = "Edit4", .id = 1404, .kind = ControlKind::Edit, .logic = EditId::Edit4,
     .caption = "45", .place = {27, 7, 25, 21}, .row = 2, .gap = 1, .widest = "359"},
    {.name = "Edit5", .id = 1405, .kind = ControlKind::Edit, .logic = EditId::Edit5,
     .caption = "0", .place = {134, 7, 25, 21}, .row = 5, .gap = 1, .widest = "-90"},
    {.name = "UpDown1", .id = 1501, .kind = ControlKind::UpDown, .logic = UpDownId::UpDown1,
     .place = {0, 7, 37, 21}, .row = 3, .extraStyle = UDS_HORZ,
     .min = 0, .max = 90, .position = 45, .buddy = EditId::Edit4,
     .click = &TForm3::UpDown1Click},
    {.name = "UpDown2", .id = 1502, .kind = ControlKind::UpDown, .logic = UpDownId::UpDown2,
     .place = {0, 7, 21, 21}, .row = 6,
     .min = -90, .max = 90, .position = 0, .buddy = EditId::Edit5,
     .click = &TForm3::UpDown2Click},
    {.name = "Edit1", .id = 1401, .kind = ControlKind::Edit, .logic = EditId::Edit1,
     .caption = "200", .place = {218, 7, 33, 21}, .row = 8, .gap = 1, .widest = "999999",
     .change = &TForm3::Edit1Change},
    {.name = "CheckBox4", .id = 1304, .kind = ControlKind::CheckBox, .logic = CheckId::CheckBox4,
     .caption = "投影図", .place = {269, 9, 52, 17}, .row = 9, .gap = 4,
     .click = &TForm3::CheckBox4Click},

    // GroupBox2: capture and insert. Tab order: Button3, Button1, Button5,
    // Button2, CheckBox2, CheckBox1, CheckBox3; the flat "消" buttons take
    // no focus.
    {.name = "Button3", .id = 1103, .kind = ControlKind::Button,
     .logic = InfoOf(MenLeft).captureButton, .caption = InfoOf(MenLeft).captureCaption,
     .place = {6, 361, 70, 25}, .click = &TForm3::Button3Click},
    {.name = "Button1", .id = 1101, .kind = ControlKind::Button,
     .logic = InfoOf(MenRight).captureButton, .caption = InfoOf(MenRight).captureCaption,
     .place = {156, 361, 70, 25}, .click = &TForm3::Button1Click},
    {.name = "Button5", .id = 1105, .kind = ControlKind::Button,
     .logic = InfoOf(MenPlan).captureButton, .caption = InfoOf(MenPlan).captureCaption,
     .place = {81, 361, 70, 25}, .click = &TForm3::Button5Click},
    {.name = "Button2", .id = 1102, .kind = ControlKind::Button, .logic = ButtonId::Button2,
     .caption = "CAD へ挿入", .place = {240, 361, 82, 49}, .click = &TForm3::Button2Click},
    {.name = "CheckBox2", .id = 1302, .kind = ControlKind::CheckBox,
     .logic = InfoOf(MenLeft).showBox, .caption = "表示", .place = {6, 393, 44, 17},
     .checked = true, .click = &TForm3::CheckBox2Click},
    {.name = "CheckBox1", .id = 1301, .kind = ControlKind::CheckBox,
     .logic = InfoOf(MenRight).showBox, .caption = "表示", .place = {156, 392, 44, 17},
     .checked = true, .click = &TForm3::CheckBox1Click},
    {.name = "CheckBox3", .id = 1303, .kind = ControlKind::CheckBox,
     .logic = InfoOf(MenPlan).showBox, .caption = "表示", .place = {82, 392, 44, 17},
     .checked = true, .click = &TForm3::CheckBox3Click},
    {.name = "SpeedButton2", .id = 1202, .kind = ControlKind::FlatButton,
     .logic = InfoOf(MenLeft).clearButton, .caption = "消", .place = {51, 388, 25, 21},
     .click = &TForm3::SpeedButton2Click},
    {.name = "SpeedButton3", .id = 1203, .kind = ControlKind::FlatButton,
     .logic = InfoOf(MenPlan).clearButton, .caption = "消", .place = {126, 388, 25, 21},
     .click = &TForm3::SpeedButton3Click},
    {.name = "SpeedButton1", .id = 1201, .kind = ControlKind::FlatButton,
     .logic = InfoOf(MenRight).clearButton, .caption = "消", .place = {201, 388, 25, 22},
     .click = &TForm3::SpeedButton1Click},

    // The frames, below the controls.
    {.name = "GroupBox1", .id = 1701, .kind = ControlKind::GroupBox, .place = kRowGroup,
     .holdsRow = true},
    {.name = "GroupBox2", .id = 1702, .kind = ControlKind::GroupBox, .place = {3, 358, 329, 55}},
}};
// clang-format on

// The edits' widest texts are the widest whole values they take
// (ui/value_ranges.h): the pan below 360, the projection's swing of -90, the
// largest scale. A longer text (a pan with decimals) shows its start.
static_assert(kScaleMax == 999'999 && kProjectionSwingLimit == 90);

}  // namespace kavex
