#include "win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/utf16.h"
#include "ui/dpi_scale.h"
#include "win32/program_info.h"
#include "win32/win_controls.h"
#include "win32/window_position.h"

namespace kavex {
namespace {

enum ControlId : int {
  kButton1 = 1101,  // 右立面
  kButton2 = 1102,  // CAD へ挿入
  kButton3 = 1103,  // 左立面
  kButton5 = 1105,  // 平面／３Ｄ
  kSpeedButton1 = 1201,
  kSpeedButton2 = 1202,
  kSpeedButton3 = 1203,
  kCheckBox1 = 1301,
  kCheckBox2 = 1302,
  kCheckBox3 = 1303,
  kCheckBox4 = 1304,
  kEdit1 = 1401,
  kEdit4 = 1404,
  kEdit5 = 1405,
  kUpDown1 = 1501,
  kUpDown2 = 1502,
  kImage1 = 1601,
  kImage2 = 1602,
  kImage3 = 1603,
  kGroupBox1Frame = 1701,
  kGroupBox2Frame = 1702,
  kLabelPan = 1801,
  kLabelSwing = 1802,
  kLabelScale = 1803,
};

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 500;

// Group boxes place their controls relative to their own top-left corner.
constexpr POINT kGroupBox1{3, 3};
constexpr POINT kGroupBox2{3, 358};

// The window logic's mouse events of each image, by ImageId; Image1 has
// none.
struct ImageEvents {
  void (TForm3::*down)(int, int) noexcept;
  void (TForm3::*move)(int, int) noexcept;
  void (TForm3::*up)(int, int) noexcept;
  void (TForm3::*click)() noexcept;
};
constexpr ImageEvents kImageEvents[] = {
    {nullptr, nullptr, nullptr, nullptr},
    {&TForm3::Image2MouseDown, &TForm3::Image2MouseMove, &TForm3::Image2MouseUp,
     &TForm3::Image2Click},
    {&TForm3::Image3MouseDown, &TForm3::Image3MouseMove, &TForm3::Image3MouseUp,
     &TForm3::Image3Click},
};

}  // namespace

MainWindow::MainWindow(MainFormEnv env) : env_(std::move(env)) {
  env_.Controls = this;
  for (ImageId id : {ImageId::Image1, ImageId::Image2, ImageId::Image3}) {
    const PixelSize size = ImageSize(id);
    canvases_[static_cast<std::size_t>(id)] = std::make_unique<GdiCanvas>(size.width, size.height);
  }
  form_ = std::make_unique<TForm3>(env_);
}

MainWindow::~MainWindow() = default;

bool MainWindow::Create(HINSTANCE instance, int show) {
  RegisterWindowClass(instance, kWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // The camera diagrams take double clicks.
  ImageWindow::RegisterWindowClass(instance, kImageClass, nullptr, CS_DBLCLKS);

  // Fixed single border with system menu and minimise box; the client
  // area has the designed size, scaled to the screen.
  dpi_ = ScreenDpi();
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r{0, 0, Px(kClientWidth), Px(kClientHeight)};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  if (!MakeWindow(0, kWindowClass, kCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance)) {
    return false;
  }
  SetProgramIcon(Handle());
  // The monitor the window opened on may have another scale than the
  // screen as a whole.
  const int dpi = WindowDpi(Handle());
  if (dpi != dpi_) {
    dpi_ = dpi;
    FitClientArea();
  }
  for (auto& canvas : canvases_) canvas->SetDpi(dpi_);
  font_ = CreateTahomaFont(Px(kFormFontHeight));
  LayOutControls();
  created_ = true;
  form_->FormCreate();
  Redraw();
  ShowWindow(Handle(), show);
  UpdateWindow(Handle());
  return true;
}

int MainWindow::Px(int length) const { return ScaleToDpi(length, dpi_); }

int MainWindow::Unscaled(int pixels) const { return UnscaleFromDpi(pixels, dpi_); }

// The control `id` made at its place, or moved there in the present font
// when it exists (the screen's scale changed).
HWND MainWindow::Control(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y,
                         int w, int h, int id, DWORD exStyle) {
  if (HWND made = GetDlgItem(Handle(), id)) {
    SetWindowPos(made, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
    return made;
  }
  return CreateChild(Handle(), cls, text, style, x, y, w, h, id, font_.Get(), exStyle);
}

// The client area at the designed size for the present scale, the window's
// top-left corner kept.
void MainWindow::FitClientArea() {
  RECT window{}, client{};
  GetWindowRect(Handle(), &window);
  GetClientRect(Handle(), &client);
  const int width = (window.right - window.left) + Px(kClientWidth) - client.right;
  const int height = (window.bottom - window.top) + Px(kClientHeight) - client.bottom;
  SetWindowPos(Handle(), nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window went to a monitor of another scale: Windows proposes the
// window's new rectangle; the controls, the font and the pictures follow the
// new scale, and the pictures are drawn again at it.
void MainWindow::OnDpiChanged(int dpi, const RECT& proposed) {
  if (dpi <= 0) return;
  SetWindowPos(Handle(), nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
               proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (dpi == dpi_) return;
  dpi_ = dpi;
  FitClientArea();
  // The controls still hold the old font until they are given the new one.
  const ScopedFont old = std::move(font_);
  font_ = CreateTahomaFont(Px(kFormFontHeight));
  LayOutControls();
  bool drawAgain = false;
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    drawAgain = !canvases_[i]->SetDpi(dpi_) || drawAgain;
    shownDraws_[i] = ~0ULL;
  }
  // A picture of too many lines to keep is drawn again by the logic.
  if (drawAgain) {
    form_->Toushi();
    form_->ImageBase23Disp();
  }
  Redraw();
  InvalidateRect(Handle(), nullptr, TRUE);
}

// Every control at its place for the present scale and font: made at the
// first call, moved at the next ones.
void MainWindow::LayOutControls() {
  auto image = [&](ImageId id, int controlId, int x, int y) {
    ImageWindow& window = images_[static_cast<std::size_t>(id)];
    if (window.Handle()) {
      const PixelSize size = ImageSize(id);
      SetWindowPos(window.Handle(), nullptr, Px(x), Px(y), Px(size.width), Px(size.height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      window.Create(*this, id, controlId, Px(x), Px(y));
    }
  };
  image(ImageId::Image1, kImage1, 8, 47);
  image(ImageId::Image2, kImage2, 338, 8);
  image(ImageId::Image3, kImage3, 338, 214);

  // View settings, in one row from left to right. Each control stands at its
  // designed place, or further right where the one before it needs the room
  // (a caption wider in this font, an edit widened for its number): no
  // caption runs under an edit and no edit hides a minus sign.
  const int g1x = Px(kGroupBox1.x), g1y = Px(kGroupBox1.y);
  int right = g1x;  // where the row's last placed control ends
  auto next = [&](int designX, int gap, int width) {
    const int x = std::max(g1x + Px(designX), right + Px(gap));
    right = x + width;
    return x;
  };
  auto textWidth = [&](const wchar_t* text) { return TextWidth(Handle(), font_.Get(), text); };
  // An edit wide enough for its widest number inside its borders.
  const int editChrome = 2 * GetSystemMetrics(SM_CXEDGE) + Px(8);
  auto editWidth = [&](int designWidth, const wchar_t* widest) {
    return std::max(Px(designWidth), textWidth(widest) + editChrome);
  };
  const int panLabelX = next(5, 0, textWidth(L"パン"));
  const int panWidth = editWidth(25, L"90");
  const int panX = next(27, 1, panWidth);
  const int updown1X = next(0, 0, Px(37));  // right against its edit
  const int swingLabelX = next(94, 3, textWidth(L"スイング"));
  const int swingWidth = editWidth(25, L"-90");
  const int swingX = next(134, 1, swingWidth);
  const int updown2X = next(0, 0, Px(21));
  const int scaleLabelX = next(190, 3, textWidth(L"尺度"));
  const int scaleWidth = editWidth(33, L"999");
  const int scaleX = next(218, 1, scaleWidth);
  const int projectionWidth =
      std::max(Px(52), textWidth(L"投影図") + GetSystemMetrics(SM_CXMENUCHECK) + Px(8));
  const int projectionX = next(269, 4, projectionWidth);
  const int group1Width = std::max(Px(329), right + Px(3) - g1x);

  auto label = [&](const wchar_t* text, int x, int id) {
    const SIZE size = TextSize(Handle(), font_.Get(), text);
    Control(L"STATIC", text, SS_LEFT | SS_NOPREFIX, x, g1y + Px(10), size.cx, size.cy, id);
  };
  label(L"パン", panLabelX, kLabelPan);
  label(L"スイング", swingLabelX, kLabelSwing);
  label(L"尺度", scaleLabelX, kLabelScale);
  // Created in tab order: Edit4, Edit5, UpDown1, UpDown2, Edit1, CheckBox4.
  const DWORD edit = WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL | WS_CLIPSIBLINGS;
  const int editY = g1y + Px(7), editH = Px(21);
  edits_[1] = Control(L"EDIT", L"45", edit, panX, editY, panWidth, editH, kEdit4, WS_EX_CLIENTEDGE);
  edits_[2] =
      Control(L"EDIT", L"0", edit, swingX, editY, swingWidth, editH, kEdit5, WS_EX_CLIENTEDGE);
  const DWORD updown = WS_TABSTOP | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS;
  updowns_[0] =
      Control(UPDOWN_CLASSW, L"", updown | UDS_HORZ, updown1X, editY, Px(37), editH, kUpDown1);
  updowns_[1] = Control(UPDOWN_CLASSW, L"", updown, updown2X, editY, Px(21), editH, kUpDown2);
  edits_[0] =
      Control(L"EDIT", L"200", edit, scaleX, editY, scaleWidth, editH, kEdit1, WS_EX_CLIENTEDGE);
  checks_[3] = Control(L"BUTTON", L"投影図", WS_TABSTOP | BS_AUTOCHECKBOX, projectionX,
                       g1y + Px(9), projectionWidth, Px(17), kCheckBox4);
  if (created_) {
    // Moved, not made: the rest keeps its state.
    LayOutButtons(group1Width);
    return;
  }
  SendMessageW(updowns_[0], UDM_SETBUDDY, reinterpret_cast<WPARAM>(edits_[1]), 0);
  SendMessageW(updowns_[0], UDM_SETRANGE32, 0, 90);
  SendMessageW(updowns_[0], UDM_SETPOS32, 0, 45);
  SendMessageW(updowns_[1], UDM_SETBUDDY, reinterpret_cast<WPARAM>(edits_[2]), 0);
  SendMessageW(updowns_[1], UDM_SETRANGE32, static_cast<WPARAM>(-90), 90);
  SendMessageW(updowns_[1], UDM_SETPOS32, 0, 0);
  // Given its buddy, an up-down may take another width of its own; it keeps
  // the designed one, as it gets it again at another scale.
  SetWindowPos(updowns_[0], nullptr, updown1X, editY, Px(37), editH, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(updowns_[1], nullptr, updown2X, editY, Px(21), editH, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOutButtons(group1Width);
  for (HWND c : {checks_[0], checks_[1], checks_[2]}) SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0);
}

// The capture and insert buttons, the view check boxes and the frames of
// both group boxes, the first `group1Width` wide.
void MainWindow::LayOutButtons(int group1Width) {
  const int g1x = Px(kGroupBox1.x), g1y = Px(kGroupBox1.y);
  // Capture and insert. Tab order: Button3, Button1, Button5, Button2,
  // CheckBox2, CheckBox1, CheckBox3; the flat "消" buttons take no focus.
  const int g2x = kGroupBox2.x, g2y = kGroupBox2.y;
  // Designed places at 96 DPI, scaled.
  auto at = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                int id) { return Control(cls, text, style, Px(x), Px(y), Px(w), Px(h), id); };
  const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
  at(L"BUTTON", L"左立面", button, g2x + 3, g2y + 3, 70, 25, kButton3);
  at(L"BUTTON", L"右立面", button, g2x + 153, g2y + 3, 70, 25, kButton1);
  at(L"BUTTON", L"平面／３Ｄ", button, g2x + 78, g2y + 3, 70, 25, kButton5);
  at(L"BUTTON", L"CAD へ挿入", button, g2x + 237, g2y + 3, 82, 49, kButton2);
  const DWORD check = WS_TABSTOP | BS_AUTOCHECKBOX;
  checks_[1] = at(L"BUTTON", L"表示", check, g2x + 3, g2y + 35, 44, 17, kCheckBox2);
  checks_[0] = at(L"BUTTON", L"表示", check, g2x + 153, g2y + 34, 44, 17, kCheckBox1);
  checks_[2] = at(L"BUTTON", L"表示", check, g2x + 79, g2y + 34, 44, 17, kCheckBox3);
  const DWORD flat = BS_PUSHBUTTON | BS_FLAT;
  at(L"BUTTON", L"消", flat, g2x + 48, g2y + 30, 25, 21, kSpeedButton2);
  at(L"BUTTON", L"消", flat, g2x + 123, g2y + 30, 25, 21, kSpeedButton3);
  at(L"BUTTON", L"消", flat, g2x + 198, g2y + 30, 25, 22, kSpeedButton1);

  // The frames of the group boxes go below the controls.
  Control(L"BUTTON", L"", BS_GROUPBOX | WS_CLIPSIBLINGS, g1x, g1y, group1Width, Px(38),
          kGroupBox1Frame);
  at(L"BUTTON", L"", BS_GROUPBOX | WS_CLIPSIBLINGS, g2x, g2y, 329, 55, kGroupBox2Frame);
}

// What the logic drew lands on the screen at the next paint; an image
// nothing was drawn on since is left alone.
void MainWindow::Redraw() {
  for (std::size_t i = 0; i < images_.size(); ++i) {
    const unsigned long long draws = canvases_[i]->DrawCount();
    if (!images_[i].Handle() || draws == shownDraws_[i]) continue;
    shownDraws_[i] = draws;
    InvalidateRect(images_[i].Handle(), nullptr, FALSE);
  }
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(LOWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_TIMER:
      OnTimer(wp);
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor(msg, wp, lp);
    case WM_CONTEXTMENU:
      // The menu key or Shift+F10 (no mouse position): the window's one
      // menu, the preview's, opens at the preview's top-left corner.
      if (lp == -1 && created_) {
        POINT at{Px(8), Px(8)};
        ClientToScreen(images_[static_cast<std::size_t>(ImageId::Image1)].Handle(), &at);
        ShowPreviewMenu(at);
        return 0;
      }
      return DefWindowProcW(Handle(), msg, wp, lp);
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      OnEndSession(wp != 0);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcW(Handle(), msg, wp, lp);
  }
}

void MainWindow::OnCommand(int id, int code) {
  if (!created_) return;
  // Esc, as the message loop's dialog keys hand it on.
  if (id == IDCANCEL) {
    form_->CancelCapture();
    Redraw();
    return;
  }
  // Enter, as the message loop's dialog keys hand it on: a value typed into
  // an edit applies.
  if (id == IDOK) {
    if (const auto edit = FocusedEdit()) {
      form_->EditCommitted(*edit);
      Redraw();
    }
    return;
  }
  if (id == kEdit1 || id == kEdit4 || id == kEdit5) {
    if (id == kEdit1 && code == EN_CHANGE) form_->Edit1Change();
    // Leaving the edit applies what was typed there, as Enter does.
    if (code == EN_KILLFOCUS) {
      const EditId edit = id == kEdit1   ? EditId::Edit1
                          : id == kEdit4 ? EditId::Edit4
                                         : EditId::Edit5;
      form_->EditCommitted(edit);
    }
    Redraw();
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kButton1: form_->Button1Click(); break;
    case kButton2: form_->Button2Click(); break;
    case kButton3: form_->Button3Click(); break;
    case kButton5: form_->Button5Click(); break;
    case kSpeedButton1: form_->SpeedButton1Click(); break;
    case kSpeedButton2: form_->SpeedButton2Click(); break;
    case kSpeedButton3: form_->SpeedButton3Click(); break;
    case kCheckBox1: form_->CheckBox1Click(); break;
    case kCheckBox2: form_->CheckBox2Click(); break;
    case kCheckBox3: form_->CheckBox3Click(); break;
    case kCheckBox4: form_->CheckBox4Click(); break;
    case kHideLinesCommand: form_->HideLinesClick(); break;
    case kAboutCommand: ShowAboutBox(Handle()); return;
    default: return;
  }
  Redraw();
}

void MainWindow::OnScroll(int code, HWND from) {
  if (code != SB_THUMBPOSITION) return;
  if (from == updowns_[0]) {
    form_->UpDown1Click();
  } else if (from == updowns_[1]) {
    form_->UpDown2Click();
  }
  Redraw();
}

void MainWindow::OnTimer(UINT_PTR id) {
  if (id != kTimer1) return;
  form_->Timer1Timer();
  Redraw();
}

LRESULT MainWindow::OnSetCursor(UINT msg, WPARAM wp, LPARAM lp) {
  if (!waitCursor_) return DefWindowProcW(Handle(), msg, wp, lp);
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return TRUE;
}

// Windows ends the session with the program open: no WM_DESTROY may follow,
// so the settings are written now.
void MainWindow::OnEndSession(bool ending) {
  if (!ending) return;
  KillTimer(Handle(), kTimer1);
  form_->FormDestroy();
}

// The edit of the logic that holds the keyboard focus, if any.
std::optional<EditId> MainWindow::FocusedEdit() const {
  const HWND focus = GetFocus();
  for (EditId edit : {EditId::Edit1, EditId::Edit4, EditId::Edit5}) {
    if (focus != nullptr && focus == edits_[static_cast<std::size_t>(edit)]) return edit;
  }
  return std::nullopt;
}

void MainWindow::OnDestroy() {
  // The edits lose the focus as they go: nothing of theirs reaches the
  // logic after it has written the settings.
  created_ = false;
  KillTimer(Handle(), kTimer1);
  form_->FormDestroy();
  PostQuitMessage(0);
}

// --- The images ---

bool MainWindow::ImageWindow::Create(MainWindow& owner, ImageId id, int controlId, int x, int y) {
  owner_ = &owner;
  id_ = id;
  const PixelSize size = ImageSize(id);
  HWND parent = owner.Handle();
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  // Shown at the screen's scale; its bitmap keeps the designed size.
  return MakeWindow(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, x, y, owner.Px(size.width),
                    owner.Px(size.height),
                    parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                    instance) != nullptr;
}

LRESULT MainWindow::ImageWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      owner_->PaintImage(*this);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      owner_->OnImageButtonDown(*this, msg, owner_->Unscaled(GET_X_LPARAM(lp)),
                                owner_->Unscaled(GET_Y_LPARAM(lp)));
      return 0;
    case WM_LBUTTONDBLCLK:
      owner_->OnImageDoubleClick(*this);
      return 0;
    case WM_MOUSEMOVE:
      owner_->OnImageMouseMove(*this, owner_->Unscaled(GET_X_LPARAM(lp)),
                               owner_->Unscaled(GET_Y_LPARAM(lp)));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      owner_->OnImageButtonUp(*this, msg, owner_->Unscaled(GET_X_LPARAM(lp)),
                              owner_->Unscaled(GET_Y_LPARAM(lp)));
      return 0;
    default:
      return DefWindowProcW(Handle(), msg, wp, lp);
  }
}

void MainWindow::PaintImage(const ImageWindow& image) {
  const PaintDc dc(image.Handle());
  RECT client;
  GetClientRect(image.Handle(), &client);
  canvases_[static_cast<std::size_t>(image.Id())]->PaintTo(dc.Get(), 0, 0, client.right,
                                                            client.bottom);
}

void MainWindow::OnImageButtonDown(const ImageWindow& image, UINT msg, int x, int y) {
  const ImageEvents& on = kImageEvents[static_cast<int>(image.Id())];
  TForm3& form = *form_;
  // The image keeps the mouse while a button is down, so a drag past its
  // border is still seen (and ends there).
  SetCapture(image.Handle());
  if (msg == WM_LBUTTONDOWN) pressedImage_ = static_cast<int>(image.Id());
  if (on.down) (form.*on.down)(x, y);
  Redraw();
}

// In place of the second press of a double click: no drag starts, and the
// release that follows is no click.
void MainWindow::OnImageDoubleClick(const ImageWindow& image) {
  if (image.Id() == ImageId::Image2) form_->Image2DblClick();
  if (image.Id() == ImageId::Image3) form_->Image3DblClick();
  Redraw();
}

void MainWindow::OnImageMouseMove(const ImageWindow& image, int x, int y) {
  const ImageEvents& on = kImageEvents[static_cast<int>(image.Id())];
  TForm3& form = *form_;
  // Without a drag the logic draws nothing, and Redraw invalidates nothing
  // either.
  if (on.move) (form.*on.move)(x, y);
  Redraw();
}

void MainWindow::OnImageButtonUp(const ImageWindow& image, UINT msg, int x, int y) {
  const int index = static_cast<int>(image.Id());
  const ImageEvents& on = kImageEvents[index];
  TForm3& form = *form_;
  if (GetCapture() == image.Handle()) ReleaseCapture();
  // (x, y) is in the picture's own pixels, as the logic sees them.
  const PixelSize size = ImageSize(image.Id());
  const RECT picture{0, 0, size.width, size.height};
  const bool click =
      msg == WM_LBUTTONUP && pressedImage_ == index && PtInRect(&picture, POINT{x, y});
  if (msg == WM_LBUTTONUP) pressedImage_ = -1;
  if (click && on.click) (form.*on.click)();
  if (on.up) (form.*on.up)(x, y);
  Redraw();
  // A right click on the preview opens its menu where it was released.
  if (msg == WM_RBUTTONUP && image.Id() == ImageId::Image1) {
    POINT at{Px(x), Px(y)};
    ClientToScreen(image.Handle(), &at);
    ShowPreviewMenu(at);
  }
}

// The menu is owned by the main window: the item chosen comes back to it
// as WM_COMMAND, after the menu has closed.
HMENU MainWindow::MakePreviewMenu(bool hideLines) {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  AppendMenuW(menu, MF_STRING | (hideLines ? MF_CHECKED : MF_UNCHECKED), kHideLinesCommand,
              L"隠線を消す");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kAboutCommand, L"バージョン情報");
  return menu;
}

void MainWindow::ShowPreviewMenu(POINT screen) {
  const HMENU menu = MakePreviewMenu(form_->HideLines);
  if (menu == nullptr) return;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                 Handle(), nullptr);
  DestroyMenu(menu);
}

// --- MainControls ---

std::string MainWindow::EditText(EditId edit) const {
  return Utf8FromWide(WindowText(edits_[static_cast<std::size_t>(edit)]));
}

// An edit sends EN_CHANGE for every SetWindowText, even of the text it
// already holds; the logic expects Edit1Change only when the text really
// changes (a stored scale of 200.4 shown as "200" must stay 200.4).
void MainWindow::SetEditText(EditId edit, std::string_view text) {
  const HWND e = edits_[static_cast<std::size_t>(edit)];
  const std::wstring wide = WideFromUtf8(text);
  if (WindowText(e) == wide) return;
  SetWindowTextW(e, wide.c_str());
}

void MainWindow::FocusEdit(EditId edit) {
  HWND e = edits_[static_cast<std::size_t>(edit)];
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 0, 0);
}

bool MainWindow::Checked(CheckId box) const {
  return SendMessageW(checks_[static_cast<std::size_t>(box)], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetChecked(CheckId box, bool checked) {
  SendMessageW(checks_[static_cast<std::size_t>(box)], BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::SetUpDownRange(UpDownId updown, int min, int max) {
  SendMessageW(updowns_[static_cast<std::size_t>(updown)], UDM_SETRANGE32,
               static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}

int MainWindow::UpDownPosition(UpDownId updown) const {
  return static_cast<int>(SendMessageW(updowns_[static_cast<std::size_t>(updown)], UDM_GETPOS32, 0, 0));
}

void MainWindow::SetUpDownPosition(UpDownId updown, int position) {
  SendMessageW(updowns_[static_cast<std::size_t>(updown)], UDM_SETPOS32, 0, position);
}

void MainWindow::SetTimerEnabled(bool enabled) {
  if (enabled == timerEnabled_) return;
  timerEnabled_ = enabled;
  if (enabled) {
    SetTimer(Handle(), kTimer1, kTimer1Interval, nullptr);
  } else {
    KillTimer(Handle(), kTimer1);
  }
}

Canvas& MainWindow::ImageCanvas(ImageId image) {
  return *canvases_[static_cast<std::size_t>(image)];
}

void MainWindow::BringToFront() {
  // The CAD application holds the foreground; borrow its input queue and
  // lift the foreground lock so that the question comes up in front.
  HWND foreground = GetForegroundWindow();
  const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  const DWORD ownThread = GetCurrentThreadId();
  const bool attached = foregroundThread != 0 && foregroundThread != ownThread &&
                        AttachThreadInput(foregroundThread, ownThread, TRUE);
  DWORD lockTimeout = 0;
  SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockTimeout, 0);
  SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  SetForegroundWindow(Handle());
  SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                        reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(lockTimeout)), 0);
  if (attached) AttachThreadInput(foregroundThread, ownThread, FALSE);
}

void MainWindow::SetWaitCursor(bool on) {
  waitCursor_ = on;
  SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

void MainWindow::ShowDrawnImages() {
  Redraw();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

PixelSize MainWindow::ScreenSize() const {
  return PixelSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

PixelSize MainWindow::WindowSize() const {
  RECT r{};
  GetWindowRect(Handle(), &r);
  return PixelSize{r.right - r.left, r.bottom - r.top};
}

// Closed while minimised, the window would otherwise be kept at its
// parking place off every screen.
PixelPoint MainWindow::WindowPosition() const {
  RECT r{};
  GetWindowRect(Handle(), &r);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(Handle(), &placement)) return PixelPoint{r.left, r.top};
  // Without the monitor's rectangles (both left empty): no work area offset.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  const POINT p = KeptWindowPosition(r, placement, monitor);
  return PixelPoint{p.x, p.y};
}

void MainWindow::SetWindowPosition(PixelPoint position) {
  SetWindowPos(Handle(), nullptr, position.x, position.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MainWindow::OnAnyMonitor(PixelPoint position, PixelSize size) const {
  return kavex::OnAnyMonitor(position.x, position.y, size.width, size.height);
}

char MainWindow::DecimalSeparator() const {
  wchar_t buf[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 0 && buf[0] > 0 &&
      buf[0] < 0x80) {
    return static_cast<char>(buf[0]);
  }
  return '.';
}

}  // namespace kavex
