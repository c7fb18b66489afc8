#include "win32/main_window.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/utf16.h"
#include "ui/dpi_scale.h"
#include "common/utf8_path.h"
#include "ui/picture_messages.h"
#include "win32/picture_output.h"
#include "win32/platform.h"
#include "win32/program_info.h"
#include "win32/win_controls.h"
#include "win32/window_position.h"

namespace kavex {
namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 500;

// The window class and styles of each kind of control.
struct KindStyle {
  const wchar_t* cls;
  DWORD style;
  DWORD exStyle;
};
KindStyle StyleOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::Edit:
      return {L"EDIT", WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL | WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE};
    case ControlKind::UpDown:
      return {UPDOWN_CLASSW, WS_TABSTOP | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS, 0};
    case ControlKind::CheckBox: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::Button: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::FlatButton: return {L"BUTTON", BS_PUSHBUTTON | BS_FLAT, 0};
    case ControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
    case ControlKind::Image: break;
  }
  return {MainWindow::kImageClass, 0, 0};
}

// The row of kMainControls of a control id, or of an image; null for none.
const ControlEntry* EntryOf(int id) {
  for (const ControlEntry& c : kMainControls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}
const ControlEntry& EntryOf(ImageId image) {
  for (const ControlEntry& c : kMainControls) {
    if (const ImageId* i = std::get_if<ImageId>(&c.logic); i && *i == image) return c;
  }
  return kMainControls.front();
}

constexpr PerControl<ImageId, ImageId> kImages{{ImageId::Image1, ImageId::Image2, ImageId::Image3}};

}  // namespace

MainWindow::MainWindow(MainFormEnv env) : env_(std::move(env)) {
  env_.Controls = this;
  for (const ImageId id : kImages) {
    const PixelSize size = ImageSize(id);
    canvases_[id] = std::make_unique<GdiCanvas>(size.width, size.height);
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
  // Painted whole, pictures too, before the views of the last run are read.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  PostMessageW(Handle(), kReadLastViewsMessage, 0, 0);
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
  for (const ImageId id : kImages) {
    drawAgain = !canvases_[id]->SetDpi(dpi_) || drawAgain;
    shownDraws_[id] = ~0ULL;
  }
  // A picture of too many lines to keep is drawn again by the logic.
  if (drawAgain) {
    form_->Toushi();
    form_->ImageBase23Disp();
  }
  Redraw();
  InvalidateRect(Handle(), nullptr, TRUE);
}

// The view settings' row is placed from left to right (kMainControls's
// `row`), each control at its designed place or further right where the
// one before it needs the room: no caption runs under an edit and no edit
// hides a minus sign. The rest stand at their designed places, scaled.
std::vector<MainWindow::Placed> MainWindow::PlaceControls() const {
  std::vector<Placed> at(kMainControls.size());
  const int groupX = Px(kRowGroup.x), groupY = Px(kRowGroup.y);
  int right = groupX;  // where the row's last placed control ends
  auto textSize = [&](std::string_view text) {
    return TextSize(Handle(), font_.Get(), WideFromUtf8(text));
  };
  auto textWidth = [&](std::string_view text) { return static_cast<int>(textSize(text).cx); };
  // An edit wide enough for its widest number inside its borders, its
  // margins and the caret.
  const int editChrome = 2 * GetSystemMetrics(SM_CXEDGE) + Px(4);
  for (int row = 1;; ++row) {
    const auto entry = std::find_if(kMainControls.begin(), kMainControls.end(),
                                   [&](const ControlEntry& c) { return c.row == row; });
    if (entry == kMainControls.end()) break;
    const ControlEntry& c = *entry;
    Placed p{0, groupY + Px(c.place.y), Px(c.place.w), Px(c.place.h)};
    switch (c.kind) {
      case ControlKind::Label: {
        const SIZE size = textSize(c.caption);
        p.w = static_cast<int>(size.cx);
        p.h = static_cast<int>(size.cy);
        break;
      }
      case ControlKind::Edit:
        p.w = std::max(p.w, textWidth(c.widest) + editChrome);
        break;
      case ControlKind::CheckBox:
        p.w = std::max(p.w, textWidth(c.caption) + GetSystemMetrics(SM_CXMENUCHECK) + Px(8));
        break;
      default: break;
    }
    p.x = std::max(groupX + Px(c.place.x), right + Px(c.gap));
    right = p.x + p.w;
    at[static_cast<std::size_t>(entry - kMainControls.begin())] = p;
  }
  for (std::size_t i = 0; i < kMainControls.size(); ++i) {
    const ControlEntry& c = kMainControls[i];
    if (c.row > 0) continue;
    at[i] = Placed{Px(c.place.x), Px(c.place.y), Px(c.place.w), Px(c.place.h)};
    if (c.holdsRow) at[i].w = std::max(at[i].w, right + Px(3) - at[i].x);
  }
  return at;
}

void MainWindow::LayOutControls() {
  const std::vector<Placed> places = PlaceControls();
  for (std::size_t i = 0; i < kMainControls.size(); ++i) {
    const ControlEntry& c = kMainControls[i];
    const Placed& p = places[i];
    if (const ImageId* image = std::get_if<ImageId>(&c.logic)) {
      ImageWindow& window = images_[*image];
      if (window.Handle()) {
        SetWindowPos(window.Handle(), nullptr, p.x, p.y, p.w, p.h, SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        window.Create(*this, *image, c.id, p.x, p.y);
      }
      continue;
    }
    const KindStyle kind = StyleOf(c.kind);
    const HWND made = Control(kind.cls, WideFromUtf8(c.caption).c_str(), kind.style | c.extraStyle,
                              p.x, p.y, p.w, p.h, c.id, kind.exStyle);
    if (const EditId* edit = std::get_if<EditId>(&c.logic)) edits_[*edit] = made;
    if (const CheckId* box = std::get_if<CheckId>(&c.logic)) checks_[*box] = made;
    if (const UpDownId* updown = std::get_if<UpDownId>(&c.logic)) updowns_[*updown] = made;
    // Moved, not made: it keeps its state.
    if (!created_) SetUpControl(c, made, p);
  }
}

void MainWindow::SetUpControl(const ControlEntry& entry, HWND control, const Placed& at) {
  if (entry.kind == ControlKind::UpDown) {
    SendMessageW(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edits_[entry.buddy]), 0);
    SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(entry.min), entry.max);
    SendMessageW(control, UDM_SETPOS32, 0, entry.position);
    // Given its buddy, an up-down may take another width of its own; it
    // keeps the designed one, as it gets it again at another scale.
    SetWindowPos(control, nullptr, at.x, at.y, at.w, at.h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (entry.checked) SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
}

// What the logic drew lands on the screen at the next paint; an image
// nothing was drawn on since is left alone.
void MainWindow::Redraw() {
  for (const ImageId id : kImages) {
    const unsigned long long draws = canvases_[id]->DrawCount();
    if (!images_[id].Handle() || draws == shownDraws_[id]) continue;
    shownDraws_[id] = draws;
    InvalidateRect(images_[id].Handle(), nullptr, FALSE);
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
        ClientToScreen(images_[ImageId::Image1].Handle(), &at);
        ShowPreviewMenu(at);
        return 0;
      }
      return DefWindowProcW(Handle(), msg, wp, lp);
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case kReadLastViewsMessage:
      if (created_) {
        form_->ReadLastViews();
        Redraw();
      }
      return 0;
    case WM_ACTIVATEAPP:
      appActive_ = wp != 0;
      return DefWindowProcW(Handle(), msg, wp, lp);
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
  // The preview menu's items (a menu's command comes as code 0).
  if (id == kHideLinesCommand && code == 0) {
    form_->HideLinesClick();
    Redraw();
    return;
  }
  if (id == kSolidCommand && code == 0) {
    form_->SolidClick();
    Redraw();
    return;
  }
  if (id == kInsertMassCommand && code == 0) {
    form_->InsertMassClick();
    Redraw();
    return;
  }
  if (id == kAboutCommand && code == 0) {
    ShowAboutBox(Handle());
    return;
  }
  if (code == 0 && (id == kLineWeightsCommand || id == kSavePictureCommand ||
                    id == kCopyPictureCommand || id == kSaveViewpointCommand)) {
    if (id == kLineWeightsCommand) form_->LineWeightsClick();
    if (id == kSavePictureCommand) SavePicture();
    if (id == kCopyPictureCommand) CopyPicture();
    if (id == kSaveViewpointCommand) form_->SaveViewpointClick();
    Redraw();
    return;
  }
  if (code == 0 && id >= kViewpointCommands &&
      id < kViewpointCommands + 4 * static_cast<int>(kMaxViewpoints)) {
    const auto i = static_cast<std::size_t>((id - kViewpointCommands) / 4);
    switch ((id - kViewpointCommands) % 4) {
      case 0: form_->ChooseViewpoint(i); break;
      case 1: form_->RenameViewpointClick(i); break;
      case 2: form_->DeleteViewpointClick(i); break;
      default: break;
    }
    Redraw();
    return;
  }
  const ControlEntry* entry = EntryOf(id);
  if (entry == nullptr) return;
  if (const EditId* edit = std::get_if<EditId>(&entry->logic)) {
    if (code == EN_CHANGE && entry->change) ((*form_).*entry->change)();
    // Leaving the edit applies what was typed there, as Enter does; leaving
    // it for another program applies only what can be taken, and a refused
    // text waits for the user's return to be said.
    if (code == EN_KILLFOCUS) form_->EditCommitted(*edit, appActive_);
    Redraw();
    return;
  }
  if (code != BN_CLICKED || entry->click == nullptr) return;
  ((*form_).*entry->click)();
  Redraw();
}

// An up-down's arrow clicked: the edit bound to it holds the new value.
void MainWindow::OnScroll(int code, HWND from) {
  if (code != SB_THUMBPOSITION) return;
  for (const ControlEntry& c : kMainControls) {
    const UpDownId* updown = std::get_if<UpDownId>(&c.logic);
    if (updown && updowns_[*updown] == from && c.click) ((*form_).*c.click)();
  }
  Redraw();
}

bool MainWindow::WhileCadWaits(DWORD waitedMs) {
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // Closing: the cancel of a capture is sent if the CAD application takes
  // it soon; the program does not stay open for it.
  if (closing_) return waitedMs < kBusyNoteMs;
  if (created_ && waitedMs >= kBusyNoteMs && !cadBusyShown_) {
    cadBusyShown_ = true;
    form_->CadBusy(true);
    Redraw();
  }
  DispatchPendingPaints();
  if (!cadBusyShown_) return true;
  // The user's keys and clicks since the last try: only the way out counts.
  bool stop = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) stop = true;
  }
  HWND stopButton = nullptr;
  if (const std::optional<ButtonId> button = form_->CaptureButton()) {
    for (const ControlEntry& c : kMainControls) {
      const ButtonId* b = std::get_if<ButtonId>(&c.logic);
      if (b && *b == *button) stopButton = GetDlgItem(Handle(), c.id);
    }
  }
  while (PeekMessageW(&msg, nullptr, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    if (msg.message == WM_LBUTTONDOWN && stopButton != nullptr && msg.hwnd == stopButton) {
      stop = true;
    }
  }
  return !stop;
}

void MainWindow::CadWaitOver() {
  if (!cadBusyShown_) return;
  cadBusyShown_ = false;
  form_->CadBusy(false);
  Redraw();
}

void MainWindow::OnTimer(UINT_PTR id) {
  if (id != kTimer1) return;
  // Not under a dialog or message box of the program (they disable the
  // window): the capture's next step would open its own under it.
  if (!IsWindowEnabled(Handle())) return;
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
  closing_ = true;
  KillTimer(Handle(), kTimer1);
  form_->FormDestroy();
}

// The edit of the logic that holds the keyboard focus, if any.
std::optional<EditId> MainWindow::FocusedEdit() const {
  const HWND focus = GetFocus();
  for (const EditId edit : {EditId::Edit1, EditId::Edit4, EditId::Edit5}) {
    if (focus != nullptr && focus == edits_[edit]) return edit;
  }
  return std::nullopt;
}

void MainWindow::OnDestroy() {
  // The edits lose the focus as they go: nothing of theirs reaches the
  // logic after it has written the settings.
  created_ = false;
  closing_ = true;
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
  canvases_[image.Id()]->PaintTo(dc.Get(), 0, 0, client.right, client.bottom);
}

void MainWindow::OnImageButtonDown(const ImageWindow& image, UINT msg, int x, int y) {
  const ControlEntry& on = EntryOf(image.Id());
  // The image keeps the mouse while a button is down, so a drag past its
  // border is still seen (and ends there).
  SetCapture(image.Handle());
  if (msg == WM_LBUTTONDOWN) pressedImage_ = image.Id();
  if (on.down) ((*form_).*on.down)(x, y);
  Redraw();
}

// In place of the second press of a double click: no drag starts, and the
// release that follows is no click.
void MainWindow::OnImageDoubleClick(const ImageWindow& image) {
  const ControlEntry& on = EntryOf(image.Id());
  if (on.doubleClick) ((*form_).*on.doubleClick)();
  Redraw();
}

void MainWindow::OnImageMouseMove(const ImageWindow& image, int x, int y) {
  const ControlEntry& on = EntryOf(image.Id());
  // Without a drag the logic draws nothing, and Redraw invalidates nothing
  // either.
  if (on.move) ((*form_).*on.move)(x, y);
  Redraw();
}

void MainWindow::OnImageButtonUp(const ImageWindow& image, UINT msg, int x, int y) {
  const ControlEntry& on = EntryOf(image.Id());
  if (GetCapture() == image.Handle()) ReleaseCapture();
  // (x, y) is in the picture's own pixels, as the logic sees them.
  const PixelSize size = ImageSize(image.Id());
  const RECT picture{0, 0, size.width, size.height};
  const bool click =
      msg == WM_LBUTTONUP && pressedImage_ == image.Id() && PtInRect(&picture, POINT{x, y});
  if (msg == WM_LBUTTONUP) pressedImage_.reset();
  if (click && on.click) ((*form_).*on.click)();
  if (on.up) ((*form_).*on.up)(x, y);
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
HMENU MainWindow::MakePreviewMenu(bool hideLines, bool solid, bool weights,
                                  const std::vector<std::string>& viewpoints) {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  AppendMenuW(menu, MF_STRING | (hideLines ? MF_CHECKED : MF_UNCHECKED), kHideLinesCommand,
              L"隠線を消す");
  AppendMenuW(menu, MF_STRING | (solid ? MF_CHECKED : MF_UNCHECKED), kSolidCommand, L"立体");
  AppendMenuW(menu, MF_STRING | (weights ? MF_CHECKED : MF_UNCHECKED), kLineWeightsCommand,
              L"線の太さ");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kInsertMassCommand, L"立体を CAD へ挿入");
  AppendMenuW(menu, MF_STRING, kSavePictureCommand, L"画像として保存…");
  AppendMenuW(menu, MF_STRING, kCopyPictureCommand, L"クリップボードにコピー");
  if (const HMENU views = CreatePopupMenu()) {
    AppendMenuW(views, MF_STRING, kSaveViewpointCommand, L"今の視点を保存…");
    if (!viewpoints.empty()) AppendMenuW(views, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < viewpoints.size() && i < kMaxViewpoints; ++i) {
      const HMENU one = CreatePopupMenu();
      if (one == nullptr) break;
      const int first = kViewpointCommands + 4 * static_cast<int>(i);
      AppendMenuW(one, MF_STRING, first, L"この視点にする");
      AppendMenuW(one, MF_STRING, first + 1, L"名前の変更…");
      AppendMenuW(one, MF_STRING, first + 2, L"削除…");
      // "&" would underline the letter after it.
      std::wstring name = WideFromUtf8(viewpoints[i]);
      for (std::size_t at = 0; (at = name.find(L'&', at)) != std::wstring::npos; at += 2) name.insert(at, 1, L'&');
      AppendMenuW(views, MF_POPUP, reinterpret_cast<UINT_PTR>(one), name.c_str());
    }
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(views), L"視点");
  }
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kAboutCommand, L"バージョン情報");
  return menu;
}

const GlyphSource* MainWindow::TitleFont() {
  if (!titleFontSought_) {
    titleFontSought_ = true;
    titleFont_ = SystemJapaneseFont();
  }
  return titleFont_.get();
}

void MainWindow::SavePicture() {
  std::filesystem::path folder = pictureFolder_;
  if (folder.empty()) {
    PWSTR pictures = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures))) folder = pictures;
    CoTaskMemFree(pictures);
  }
  const auto choice = AskPictureFile(Handle(), folder, pictureOptions_, DecimalSeparator());
  if (!choice) return;
  pictureOptions_ = choice->options;
  pictureFolder_ = choice->path.parent_path();
  const GlyphSource* font = choice->options.title.empty() ? nullptr : TitleFont();
  form_->SavePicture(choice->path, choice->options, font);
}

void MainWindow::CopyPicture() {
  // On white, without a title: what a board or a document pastes.
  PictureSaveOptions options;
  options.paper = pictureOptions_.paper;
  const PagePicture page = form_->PictureForPage(options);
  ExportStatus why = ExportStatus::Written;
  const auto layout = LayOutPage(page.Picture(), page.style, nullptr, &why);
  if (!layout) {
    ShowMessageBox(Handle(), "クリップボードにコピーできません。\n" + ExportFailureReason(why),
                   "KAVEX", MB_OK | MB_ICONWARNING);
    return;
  }
  SetWaitCursor(true);
  const bool copied = CopyPageToClipboard(Handle(), page, *layout, kClipboardBitmapWidth);
  SetWaitCursor(false);
  if (!copied) {
    ShowMessageBox(Handle(),
                   "クリップボードにコピーできません。ほかのアプリケーションがクリップボードを"
                   "使っています。少し待ってからもう一度お試しください。",
                   "KAVEX", MB_OK | MB_ICONWARNING);
  }
}

void MainWindow::ShowPreviewMenu(POINT screen) {
  std::vector<std::string> names;
  for (const Viewpoint& v : form_->KeptViewpoints().List()) names.push_back(v.name);
  const HMENU menu = MakePreviewMenu(form_->HideLinesChecked(), form_->SolidChecked(),
                                     form_->LineWeightsChecked(), names);
  if (menu == nullptr) return;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                 Handle(), nullptr);
  DestroyMenu(menu);
}

// --- MainControls ---

std::string MainWindow::EditText(EditId edit) const {
  return Utf8FromWide(WindowText(edits_[edit]));
}

// An edit sends EN_CHANGE for every SetWindowText, even of the text it
// already holds; the logic expects Edit1Change only when the text really
// changes (a stored scale of 200.4 shown as "200" must stay 200.4).
void MainWindow::SetEditText(EditId edit, std::string_view text) {
  const HWND e = edits_[edit];
  const std::wstring wide = WideFromUtf8(text);
  if (WindowText(e) == wide) return;
  SetWindowTextW(e, wide.c_str());
  ShowStart(e);
}

// A text wider than the edit (a pan with many decimals) shows its start,
// where its sign and its whole degrees are, not its last digits.
void MainWindow::ShowStart(HWND edit) {
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void MainWindow::FocusEdit(EditId edit) {
  HWND e = edits_[edit];
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 0, 0);
}

bool MainWindow::Checked(CheckId box) const {
  return SendMessageW(checks_[box], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetChecked(CheckId box, bool checked) {
  SendMessageW(checks_[box], BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::SetUpDownRange(UpDownId updown, int min, int max) {
  SendMessageW(updowns_[updown], UDM_SETRANGE32,
               static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}

int MainWindow::UpDownPosition(UpDownId updown) const {
  return static_cast<int>(SendMessageW(updowns_[updown], UDM_GETPOS32, 0, 0));
}

void MainWindow::SetUpDownPosition(UpDownId updown, int position) {
  SendMessageW(updowns_[updown], UDM_SETPOS32, 0, position);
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
  return *canvases_[image];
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

// Above every window without the foreground: SetWindowPos and
// FlashWindowEx ask nothing of the program that has it, which may be hung.
// A message box owned by a topmost window is topmost too (Win32Dialogs
// asks for it as well).
void MainWindow::KeepOnTop(bool on) {
  if (IsIconic(Handle()) && on) ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  SetWindowPos(Handle(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  FLASHWINFO flash{sizeof flash, Handle(), on ? FLASHW_ALL | FLASHW_TIMERNOFG : FLASHW_STOP, 0,
                   0};
  if (on) FlashWindowEx(&flash);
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
