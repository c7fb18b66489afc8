// The main window: real Win32 controls made and laid out from the table of
// main_window_controls.h, each message passed to the handler of the window
// logic (TForm3) that the table names, and the controls offered to that
// logic through MainControls.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/main_form.h"
#include "win32/base_window.h"
#include "win32/gdi_canvas.h"
#include "win32/main_window_controls.h"
#include "win32/scoped_gdi.h"

namespace kavex {

class MainWindow : public BaseWindow<MainWindow>, public MainControls {
 public:
  // The window logic's other partners (CAD link, clock, dialogs, paths);
  // Controls is filled in by the window itself.
  explicit MainWindow(MainFormEnv env);
  ~MainWindow() override;

  // Creates the window and its controls, runs FormCreate and shows it;
  // the views of the last run are read once it is painted
  // (kReadLastViewsMessage).
  bool Create(HINSTANCE instance, int show);

  // MainControls
  std::string EditText(EditId edit) const override;
  void SetEditText(EditId edit, std::string_view text) override;
  void FocusEdit(EditId edit) override;
  bool Checked(CheckId box) const override;
  void SetChecked(CheckId box, bool checked) override;
  void SetUpDownRange(UpDownId updown, int min, int max) override;
  int UpDownPosition(UpDownId updown) const override;
  void SetUpDownPosition(UpDownId updown, int position) override;
  bool TimerEnabled() const override { return timerEnabled_; }
  void SetTimerEnabled(bool enabled) override;
  Canvas& ImageCanvas(ImageId image) override;
  void BringToFront() override;
  void KeepOnTop(bool on) override;
  void SetWaitCursor(bool on) override;
  void ShowDrawnImages() override;
  PixelSize ScreenSize() const override;
  PixelSize WindowSize() const override;
  PixelPoint WindowPosition() const override;
  void SetWindowPosition(PixelPoint position) override;
  bool OnAnyMonitor(PixelPoint position, PixelSize size) const override;
  char DecimalSeparator() const override;

  // The design of the window at 96 DPI (the window scales it to the
  // screen), also for tests of the layout; the window
  // classes of the main window and of its images, by which tests and tools
  // find them.
  static constexpr int kClientWidth = 540;
  static constexpr int kClientHeight = 417;
  static constexpr const wchar_t* kCaption = L"KAVEX for Acad2014-2017 Ver. 2016. 10.8";
  static constexpr const wchar_t* kWindowClass = L"KavexMainWindow";
  static constexpr const wchar_t* kImageClass = L"KavexImage";
  // The commands of the preview menu's items (WM_COMMAND to the main
  // window, as the menu sends them), numbered apart from the controls' ids:
  // "隠線を消す", and "バージョン情報" (the about box).
  static constexpr int kHideLinesCommand = 40001;
  static constexpr int kAboutCommand = 40002;
  // "立体" (the building's mass) and "立体を CAD へ挿入".
  static constexpr int kSolidCommand = 40008;
  static constexpr int kInsertMassCommand = 40009;
  // "線の太さ", "画像として保存…", "クリップボードにコピー", and of the
  // "視点" submenu "今の視点を保存…"; viewpoint i's "この視点にする",
  // "名前の変更…" and "削除…" are kViewpointCommands + 4 i + 0, 1, 2.
  static constexpr int kLineWeightsCommand = 40003;
  static constexpr int kSavePictureCommand = 40004;
  static constexpr int kCopyPictureCommand = 40005;
  static constexpr int kSaveViewpointCommand = 40006;
  static constexpr int kViewpointCommands = 41000;
  // The clipboard's bitmap: this many pixels wide (an A4 page at some 170
  // pixels to the inch), beside its metafile.
  static constexpr int kClipboardBitmapWidth = 2000;
  // Posted to the main window once it is on the screen: the views of the
  // last run are read then (TForm3::ReadLastViews), so that a large file
  // keeps no one waiting for a window.
  static constexpr UINT kReadLastViewsMessage = WM_APP + 1;
  // The preview's menu: "隠線を消す", "立体" and "線の太さ", each checked
  // when on, a separator, "立体を CAD へ挿入", "画像として保存…",
  // "クリップボードにコピー", the submenu "視点" ("今の視点を保存…", then a
  // submenu per viewpoint of `viewpoints`, by name), a separator,
  // "バージョン情報". The caller destroys it.
  static HMENU MakePreviewMenu(bool hideLines, bool solid = false, bool weights = false,
                               const std::vector<std::string>& viewpoints = {});

  // While the CAD application keeps the program waiting (the CAD link's
  // WhileWaiting): the wait cursor and the windows painted, no other
  // message handled; after kBusyNoteMs the preview says what is waited
  // for, and from then on Esc, or a press of the running capture's button,
  // stops the wait (false). Other keys and clicks meanwhile are dropped.
  // While the window closes, the wait stops after kBusyNoteMs.
  bool WhileCadWaits(DWORD waitedMs);
  // The wait is over (the CAD link's WaitOver): the preview as before.
  void CadWaitOver();
  static constexpr DWORD kBusyNoteMs = 3000;

 private:
  friend class BaseWindow<MainWindow>;

  // One image of the main window (Image1, Image2 or Image3): a child
  // window of kImageClass whose paint and mouse messages go to the main
  // window's handlers with the image's id.
  class ImageWindow : public BaseWindow<ImageWindow> {
   public:
    // The image `id` of `owner` at (x, y) in its designed size at the
    // present scale, with the control id `controlId`.
    bool Create(MainWindow& owner, ImageId id, int controlId, int x, int y);
    ImageId Id() const { return id_; }

   private:
    friend class BaseWindow<ImageWindow>;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    MainWindow* owner_ = nullptr;
    ImageId id_ = ImageId::Image1;
  };

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void OnCommand(int id, int code);
  std::optional<EditId> FocusedEdit() const;
  void OnScroll(int code, HWND from);
  void OnTimer(UINT_PTR id);
  LRESULT OnSetCursor(UINT msg, WPARAM wp, LPARAM lp);
  void OnEndSession(bool ending);
  void OnDestroy();

  void PaintImage(const ImageWindow& image);
  void OnImageButtonDown(const ImageWindow& image, UINT msg, int x, int y);
  void OnImageDoubleClick(const ImageWindow& image);
  void OnImageMouseMove(const ImageWindow& image, int x, int y);
  void OnImageButtonUp(const ImageWindow& image, UINT msg, int x, int y);
  // The preview's menu at a point of the screen.
  void ShowPreviewMenu(POINT screen);
  // "画像として保存…" and "クリップボードにコピー".
  void SavePicture();
  void CopyPicture();
  // The title's font, found at the first use.
  const GlyphSource* TitleFont();

  // Every control of kMainControls at its place for the present scale and
  // font: made at the first call, moved at the next ones.
  void LayOutControls();
  // Where each control of kMainControls stands now, by its row.
  struct Placed {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Placed> PlaceControls() const;
  // What a control starts with, once it is made.
  void SetUpControl(const ControlEntry& entry, HWND control, const Placed& at);
  // The edit scrolled to show the start of its text.
  static void ShowStart(HWND edit);
  void FitClientArea();
  void OnDpiChanged(int dpi, const RECT& proposed);
  HWND Control(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
               int id, DWORD exStyle = 0);
  void Redraw();
  // A length of the layout designed at 96 DPI, at the screen's DPI.
  int Px(int length) const;
  // A mouse position on a picture, from screen pixels back to the
  // picture's designed pixels, in which the logic draws.
  int Unscaled(int pixels) const;

  MainFormEnv env_;
  std::unique_ptr<TForm3> form_;
  ScopedFont font_;
  PerControl<EditId, HWND> edits_;
  PerControl<CheckId, HWND> checks_;
  PerControl<UpDownId, HWND> updowns_;
  PerControl<ImageId, ImageWindow> images_;
  PerControl<ImageId, std::unique_ptr<GdiCanvas>> canvases_;
  // Each canvas's DrawCount() when its image was last invalidated.
  PerControl<ImageId, unsigned long long> shownDraws_;
  // The DPI of the monitor the window stands on: the layout, the font and
  // the pictures follow it.
  int dpi_ = 96;
  bool timerEnabled_ = false;
  bool waitCursor_ = false;
  bool created_ = false;
  // Another program has the activation: an edit that loses the focus to it
  // keeps a text that is refused until the user comes back.
  bool appActive_ = true;
  // The preview says that the CAD application is waited for.
  bool cadBusyShown_ = false;
  // The window closes (or the session ends): a busy CAD application is
  // waited for a few seconds only.
  bool closing_ = false;
  // The image where the left mouse button went down, for the click.
  std::optional<ImageId> pressedImage_;
  // What the save dialog offered last, and where it saved.
  PictureSaveOptions pictureOptions_;
  std::filesystem::path pictureFolder_;
  std::unique_ptr<GlyphSource> titleFont_;
  bool titleFontSought_ = false;
};

}  // namespace kavex
