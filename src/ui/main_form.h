// The main window's logic: the line sets and the camera, the preview and
// the two camera placement diagrams, the settings file, and one method per
// event of the window, under the event's name. The window itself (controls,
// messages) stays on the other side of MainControls.
//
// Names of the window (the controls' by their place in the window; the
// Windows program's table of them is win32/main_window_controls.h):
//   TForm3           the main window's logic (this class)
//   Image1           the preview; Image2 the camera seen from above, Image3
//                    from the side (the camera placement diagrams)
//   Edit1            the diagrams' scale (尺度); Edit4 the pan (パン) with
//                    UpDown1; Edit5 the swing (スイング) with UpDown2
//   CheckBox1..3     "表示" of the right elevation, left elevation, plan
//   CheckBox4        "投影図": the parallel projection (Toei) instead of the
//                    perspective
//   Button1, 3, 5    capture of the right elevation, left elevation, plan
//                    (ui/capture.h); Button2 "CAD へ挿入"
//   SpeedButton1..3  "消" of the right elevation, left elevation, plan
//   Timer1           the capture's 500 ms tick
//   Toushi           the redraw of both projections and the preview
//   ImageBase23Disp  the redraw of both camera diagrams
// What belongs to one view (its name, buttons, 表示 box, settings key,
// questions, layer) is its ViewInfo (ui/view_info.h).
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cadlink/cad_link.h"
#include "cadlink/clock.h"
#include "engine/hidden_lines.h"
#include "engine/hidden_surfaces.h"
#include "engine/line_classes.h"
#include "engine/line_model.h"
#include "ui/capture.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "ui/glyph_outlines.h"
#include "ui/line_weights.h"
#include "ui/picture_export.h"
#include "ui/main_controls.h"
#include "ui/view_info.h"
#include "ui/viewpoints.h"

namespace kavex {

// Why the views make no mass, in Japanese (立体).
std::string NoMassReason(const MassResult& result);

// "画像として保存…": the file's kind and what the page shows.
enum class PictureFormat { Png, Svg, Pdf };
struct PictureSaveOptions {
  PictureFormat format = PictureFormat::Png;
  Paper paper = Paper::A4;
  int pngWidth = 3508;  // pixels (ui/value_ranges.h)
  std::string title;    // UTF-8; none when empty
  bool black = false;   // on black as the preview, else black on white
};

// The picture the preview shows, ready to be drawn on a page: the lines of
// the shown views (with their hidden lines removed, as the preview shows
// them) and, with 線の太さ, a class for each.
struct PagePicture {
  LineSet lines;
  std::vector<LineClass> classes;  // empty without 線の太さ
  ExportStyle style;
  ExportPicture Picture() const { return ExportPicture{lines, classes}; }
};

// What the window logic is given by the program that hosts it.
struct MainFormEnv {
  MainControls* Controls = nullptr;   // required
  std::filesystem::path SettingsPath;  // the executable's name with ".ini"; none when empty

  // For the capture and the insert; without them those buttons do nothing.
  CadLink* Cad = nullptr;
  Clock* Time = nullptr;
  Dialogs* Ask = nullptr;
  // The executable: the export file and the insert files take its name.
  std::filesystem::path ExePath;
  // The views kept between runs (ui/views_file.h); none when empty.
  std::filesystem::path ViewsPath;
  // The folder of the export file and the insert files, the executable's
  // when empty; the folder of the log (ui/data_folders.h).
  std::filesystem::path WorkFolder;
  std::filesystem::path LogFolder;
  // The viewpoints kept by name (ui/viewpoints.h) beside the views; none
  // when empty.
  std::filesystem::path ViewpointsPath;
};

// The camera placement diagrams as they stand: drawing units per pixel
// (Scale2 of the top view, Scale3 of the side view, always equal), the
// pixel of the world origin in each diagram (Base…), the camera marker (its
// column in the side view is Marker2X) and the drags in progress.
struct CameraDiagrams {
  double Scale2 = 200;
  double Scale3 = 200;
  int Base2X = 0;
  int Base2Y = 0;
  int Base3X = 0;
  int Base3Y = 0;
  int Marker2X = 0;
  int Marker2Y = 0;
  int Marker3Y = 0;
  bool Drag2Flag = false;
  bool Drag3Flag = false;
  // Where the camera stood when a mouse button last went down in a camera
  // diagram, and the pan then: a double click puts the camera back there
  // before it asks, so that its first click, and the pointer moved during
  // it, move nothing.
  struct CameraAtPress {
    std::int32_t x = 0, y = 0, z = 0;
    int marker2X = 0, marker2Y = 0, marker3Y = 0;
    std::string pan;
  };
  std::optional<CameraAtPress> CameraBeforePress;
  // FormCreate has placed the reference points and markers: from then on
  // every change of what the diagrams show redraws them.
  bool Placed = false;

  bool Dragging() const { return Drag2Flag || Drag3Flag; }
};

// The dialogs of the window, counted while one is open: nothing that
// would open another (the capture's tick) runs under one.
class CountedDialogs : public Dialogs {
 public:
  explicit CountedDialogs(Dialogs* inner) : inner_(inner) {}
  bool Open() const { return open_ > 0; }
  bool AskYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> AskInput(std::string_view caption, std::string_view label,
                                      std::string_view preset) override;
  void ShowError(std::string_view text) override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

 private:
  // Counts one dialog open for its lifetime.
  struct Opened {
    explicit Opened(int& open) : open_(open) { ++open_; }
    ~Opened() { --open_; }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    int& open_;
  };
  Dialogs* inner_;
  int open_ = 0;
};

// The window logic, one method per event under the event's name. Its
// parts, each in a file of its own: settings.cpp (start and end, the
// edits, 投影図), camera_views.cpp (the camera diagrams), preview.cpp (the
// preview, 隠線を消す, the drawing routines), main_form.cpp (the capture's
// events, handed to ViewCapture of ui/capture.h; the views' 表示 and 消),
// insert.cpp (CAD へ挿入), solid.cpp (立体 and its insert).
class TForm3 : private CaptureHost {
 public:
  explicit TForm3(MainFormEnv env);
  ~TForm3() override;

  // The three captured views, both projections, the camera: the document
  // of the window, for the whole run.
  LineModel Model;

  // --- Events of the window. None of them lets an exception out. ---
  // Reads the settings and starts the diagrams; the preview stays empty
  // until ReadLastViews.
  void FormCreate() noexcept;
  // The views kept from the last run, read once the window is on the
  // screen: a large file shows its progress over the preview, under the
  // wait cursor. Then their picture, or without views what to do first.
  void ReadLastViews() noexcept;
  // Cancels a running capture in the CAD application, then writes the
  // settings and the views file (also when Windows ends the session).
  void FormDestroy() noexcept;

  void Edit1Change() noexcept;     // the scale text changed
  // Enter in the edit, or the edit lost the keyboard focus: the typed scale,
  // pan or swing applies, and the diagrams and the preview are redrawn; a
  // text out of range (ui/value_ranges.h) is refused with a message and
  // the edit shows the value in use again. With `mayTell` false (the focus
  // went to another program, where a message would stand unseen behind
  // it) a refused text stays as typed, to be refused when the user comes
  // back and leaves the edit again.
  void EditCommitted(EditId edit, bool mayTell = true) noexcept;
  void CheckBox1Click() noexcept;  // "表示" of the right elevation
  void CheckBox2Click() noexcept;  // "表示" of the left elevation
  void CheckBox3Click() noexcept;  // "表示" of the plan
  void CheckBox4Click() noexcept;  // "投影図"
  void SpeedButton1Click() noexcept;  // "消": empties RightLines
  void SpeedButton2Click() noexcept;  // "消": empties LeftLines
  void SpeedButton3Click() noexcept;  // "消": empties PlanLines

  // Top view: any mouse button starts and ends a drag; (X, Y) are pixels
  // of Image2.
  void Image2MouseDown(int X, int Y) noexcept;
  void Image2MouseMove(int X, int Y) noexcept;
  void Image2MouseUp(int X, int Y) noexcept;
  void Image2Click() noexcept;
  // A double click: asks for the camera's x and y, which must both be
  // below 0 as a drag places them; the pan turns toward the origin.
  void Image2DblClick() noexcept;
  // Side view, pixels of Image3.
  void Image3MouseDown(int X, int Y) noexcept;
  void Image3MouseMove(int X, int Y) noexcept;
  void Image3MouseUp(int X, int Y) noexcept;
  void Image3Click() noexcept;
  // A double click: asks for the camera's height.
  void Image3DblClick() noexcept;
  // An arrow of the pan (UpDown1) or swing (UpDown2) was clicked; the edit
  // already holds the new value.
  void UpDown1Click() noexcept;
  void UpDown2Click() noexcept;

  // Capture of the right elevation, the left elevation, the plan; the
  // 500 ms tick that drives a running capture.
  void Button1Click() noexcept;
  void Button3Click() noexcept;
  void Button5Click() noexcept;
  void Timer1Timer() noexcept;
  // Esc in the main window, or the button of the running capture pressed
  // again: the capture is abandoned and the CAD application's command
  // cancelled.
  void CancelCapture() noexcept;
  bool CaptureRunning() const { return capture_.Running(); }
  // The CAD application keeps the program waiting (busy with a large
  // export, say): with `busy` the preview says so and how to stop the wait
  // (Esc, or the running capture's button); without, it says again what
  // it said before.
  void CadBusy(bool busy) noexcept;
  // The button of the running capture, which stops it; nothing while no
  // capture runs.
  std::optional<ButtonId> CaptureButton() const;
  const ViewCapture& Capture() const { return capture_; }
  // "CAD へ挿入": the shown picture into the CAD drawing as a block.
  void Button2Click() noexcept;

  // "隠線を消す" of the preview's menu: the shown views stand as opaque walls
  // and the preview and the insert leave out what lies behind them. Kept in
  // the settings file.
  void HideLinesClick() noexcept;  // the menu item chosen: toggles it
  bool HideLinesChecked() const { return hideLines_; }
  // The picture without its hidden lines, from the last redraw that removed
  // them; nothing while HideLines is off, or while a drag of a large scene
  // shows all lines (the removal follows when the mouse button is up).
  const LineSet* VisibleLines() const {
    if (solidCurrent_) return &solid_.Visible();
    return visibleCurrent_ ? &visible_ : nullptr;
  }

  // "立体" of the preview's menu: the picture is the building's mass (the
  // three views' visual hull, engine/mass.h), its edges and the views'
  // lines carried onto its faces, with what its faces hide left out; the
  // camera may then stand on any side of the building and above it. When
  // the views make no mass the user is told why, once for each cause, and
  // the picture stays as without it. Kept in the settings file.
  void SolidClick() noexcept;  // the menu item chosen: toggles it
  bool SolidChecked() const { return solidOn_; }
  // Why the last redraw with 立体 on made no mass, in Japanese; empty when
  // it made one or 立体 is off.
  const std::string& SolidFailure() const { return solidFailure_; }
  // "立体を CAD へ挿入": the mass as 3DFACEs into the CAD drawing as a block
  // (world coordinates, scale 1), through the insert's file and command.
  void InsertMassClick() noexcept;
  // The model whose output sets the preview and the insert show: the
  // solid picture's scene while it stands, else the views themselves; and
  // which of its views count as shown.
  const LineModel& PictureModel() const { return solidCurrent_ ? solid_.Scene() : Model; }
  ShownViews PictureShown() {
    return solidCurrent_ ? ShownViews{true, true, true} : Shown();
  }

  // "線の太さ" of the preview's menu: each line of the picture gets its
  // class (ground line, outline, crease, detail; engine/line_classes.h),
  // the preview draws each class at its weight at the screen's scale and
  // the insert puts each class on its own layer. Kept in the settings
  // file, with the weights.
  void LineWeightsClick() noexcept;  // the menu item chosen: toggles it
  bool LineWeightsChecked() const { return weights_; }
  const LineWeights& Weights() const { return lineWeights_; }
  // The picture the preview shows with a class for each line, from the
  // last redraw; nothing while 線の太さ is off, or while a drag of a large
  // scene shows the lines plain (the classes follow when the mouse button
  // is up).
  const ClassedLines* PictureClasses() const { return classedCurrent_ ? &classed_ : nullptr; }
  // The lines the preview shows now, after a drag's pause: the picture
  // without its hidden lines and with its classes as the menu asks.
  void CompletePicture() { DragEnded(); }

  // --- Pictures for a presentation (picture_events.cpp) ---
  // The picture of the preview on a page as `options` ask.
  PagePicture PictureForPage(const PictureSaveOptions& options);
  // "画像として保存…": the picture written at `path` as options.format;
  // `font` draws the title (it may be null without one). A failure is
  // said, and what was at `path` is left; characters of the title the font
  // lacks are said too. True when written.
  bool SavePicture(const std::filesystem::path& path, const PictureSaveOptions& options,
                   const GlyphSource* font) noexcept;

  // --- 視点: the camera, pan, swing, projection and options by name ---
  // (ui/viewpoints.h; the bodies in viewpoint_events.cpp). Each change is
  // written to the viewpoints file at once; one that cannot be is said and
  // the list stays as it was.
  const Viewpoints& KeptViewpoints() const { return viewpoints_; }
  // "今の視点を保存…": asks a name and keeps the present viewpoint under
  // it; a name that is kept already asks whether to replace that one.
  void SaveViewpointClick() noexcept;
  // The viewpoint `i` chosen: the camera, pan, swing, projection and
  // options become its own; one that does not fit the views of today (no
  // view, the camera inside the building, nothing in front) is taken all
  // the same and says so.
  void ChooseViewpoint(std::size_t i) noexcept;
  // "名前の変更…" asks the new name; "削除" asks first.
  void RenameViewpointClick(std::size_t i) noexcept;
  void DeleteViewpointClick(std::size_t i) noexcept;
  // The present camera, pan, swing, projection and options, unnamed.
  Viewpoint CurrentViewpoint();

  // --- Redraws ---
  // Rebuilds both projections from the views, the camera, pan and swing,
  // and redraws the preview.
  void Toushi() noexcept;
  // Redraws both camera placement diagrams.
  void ImageBase23Disp() noexcept;
  // The same two inside an event, which reports what fails in them.
  void DrawProjections();
  void DrawDiagrams();
  // Redraws the preview from the output sets as they are, with the note
  // over it when there is one.
  void DrawPreview();
  // Shows `note` over the preview on the screen at once (empty: the
  // preview alone).
  void ShowPreviewNote(std::string note);

  // --- Drawing routines ---
  // Fits `lines` into Image1 and draws the segments of the shown views:
  // those of `lines`, or of `drawn` when given (the same picture with its
  // hidden lines removed, fitted as the whole one is).
  // With `classes` (the lines of `drawn` or `lines` with a class each),
  // each class is drawn at its weight, the thin ones first.
  void ImageDisp(const LineSet& lines, Rgb co, const LineSet* drawn = nullptr,
                 const std::vector<LineClass>* classes = nullptr);
  // `lines` at the diagram scale: plan (x, y) into Image2, front (x, z)
  // into Image3.
  void ImageDisp2(const LineSet& lines, Rgb co);
  void ImageDisp3(const LineSet& lines, Rgb co);
  void ImageClear(ImageId img);
  void ImageCross(ImageId img, int X, int Y, Rgb co);
  void ImageCircle(ImageId img, int X, int Y, int R, int W, int H, double D, Rgb co);
  void ImageArrow(ImageId img, int X, int Y, int R, double D, Rgb co);
  void ImageText(ImageId img, int X, int Y, std::string_view s, Rgb co);

  // What the user is to do or wait for, shown over the preview while a
  // capture or a long piece of work runs; empty otherwise.
  const std::string& PreviewNote() const { return note_; }
  const CameraDiagrams& Diagrams() const { return diagrams_; }

 protected:
  MainControls& Controls() { return *Env.Controls; }
  Canvas& ImageCanvas(ImageId img) { return Env.Controls->ImageCanvas(img); }

  // Pan and swing in degrees from the texts of Edit4 and Edit5, read as
  // typed (full-width forms, digits grouped in threes) and checked
  // (ui/value_ranges.h): the pan modulo 360; text that is not a number, or
  // a swing beyond its range, gives the value last taken.
  double PanDegrees();
  double SwingDegrees();
  // A pan or swing taken: into its edit, and kept as the value last taken.
  void SetPan(double degrees);
  void SetSwing(double degrees);

  // The markers where the camera stands at the current scale: both, the
  // top view's, the side view's.
  void PlaceMarkers();
  void PlaceTopMarker();
  void PlaceSideMarker();
  // Keeps the camera as it stands in CameraBeforePress.
  void KeepCameraAtPress();
  // The camera as it was when the last mouse button went down in a camera
  // diagram, and both diagrams and the preview again when it had moved.
  void CameraBackToPress();
  // One coordinate of the camera asked with the input form, `current`
  // preset; nothing when cancelled. An answer out of its range (no number,
  // or beyond ui/value_ranges.h's) is refused with a message that gives the
  // range, and the question is asked again with that answer preset.
  std::optional<std::int32_t> AskCameraCoordinate(const char* caption, const char* label,
                                                  std::int32_t current, char axis);
  // Both diagrams (once placed) and the preview again.
  void RedrawViews();
  // "消" of view `men`: empties its lines and redraws.
  void ClearView(Men men);
  // Draws `lines` into a diagram: pixel row from y (top view) or z (side).
  void DrawDiagram(ImageId img, const LineSet& lines, Rgb co, bool sideView);
  // The segments of all three views into a diagram, as the redraws do.
  void DrawViews(ImageId img);
  // One camera placement diagram in full: cleared, its crosses, its
  // labels over them, the segments and the camera turned by the pan or the
  // swing.
  void DrawTopView(std::int32_t x, std::int32_t y);
  void DrawSideView(std::int32_t z);
  // Drawing units of a diagram pixel: x and y of the top view, z of the
  // side view, at the current scale.
  std::int32_t WorldX(int X) const;
  std::int32_t WorldY(int Y) const;
  std::int32_t WorldZ(int Y) const;

  // Which views are shown: their "表示" boxes, by Men.
  ShownViews Shown() { return ShownOf(Controls()); }
  // A message box for the user, when the program has dialogs.
  void Tell(const std::string& text);

  // Runs the body of the event `what` (as the user names what failed:
  // "カメラの移動"). An exception ends the event: the camera, pan and swing
  // go back to where they stood before it, the user is told what failed
  // and a line goes to the log (EventFailed). The views change only whole,
  // so they stay as they were. An event run inside another one's body
  // (a redraw, or a timer under a dialog) reports through the outer one.
  template <class Body>
  void Guarded(const char* what, Body&& body) noexcept {
    if (Env.Controls == nullptr) return;
    const bool outer = guardDepth_ == 0;
    if (outer) BeginEvent(what);
    ++guardDepth_;
    try {
      body();
    } catch (const std::exception& e) {
      NoteFailure(what, &e);
    } catch (...) {
      NoteFailure(what, nullptr);
    }
    --guardDepth_;
    if (outer && failure_) EventFailed();
  }

  // The settings file (window place, scale, checks, camera, pan, swing)
  // written now; a failure is told once (until a write succeeds again),
  // or always with `closing`.
  void KeepSettings(bool closing = false);
  // The views file written now, unless it must not be: before the last
  // views were read, or while a file of a later version stands there. A
  // damaged one is kept aside first. Failures are told as KeepSettings's.
  void KeepViews(bool closing = false);
  // The file of the log: the executable's name with ".log" in LogFolder;
  // none without a log folder.
  std::filesystem::path LogPath() const;
  // The local time, from the clock when there is one.
  LocalTime Now() const;
  // A modal question or message of the program is open.
  bool ModalOpen() const { return modal_.Open(); }

  MainFormEnv Env;

 private:
  // CaptureHost: what the capture asks of the window.
  void ShowNote(std::string note) override { ShowPreviewNote(std::move(note)); }
  bool NoteShown() const override { return !note_.empty(); }
  void SetTimerEnabled(bool enabled) override { Controls().SetTimerEnabled(enabled); }
  void BringToFront() override { Controls().BringToFront(); }
  void KeepOnTop(bool on) override { Controls().KeepOnTop(on); }
  void SetWaitCursor(bool on) override { Controls().SetWaitCursor(on); }
  char DecimalSeparator() const override { return Env.Controls->DecimalSeparator(); }
  void ViewCaptured(Men) override {
    RedrawViews();
    KeepViews();
  }

  // The camera as the user placed it, kept at the start of an event and
  // put back when the event fails.
  struct CameraState {
    std::int32_t x = 0, y = 0, z = 0;
    int marker2X = 0, marker2Y = 0, marker3Y = 0;
    double pan = 0, swing = 0;
    std::string panText, swingText;
  };
  // What failed in the event running: the outer event and the first
  // exception's text.
  struct EventFailure {
    std::string what;    // the event that failed first, perhaps an inner one
    std::string detail;  // what the exception said, for the log
    bool outOfMemory = false;
  };
  void BeginEvent(const char* what) noexcept;
  void NoteFailure(const char* what, const std::exception* e) noexcept;
  // The event that failed is over: the camera back, the picture again,
  // the log's line and the message.
  void EventFailed() noexcept;
  // A line at the end of the log; false when it could not be written.
  bool WriteLog(const std::string& line) noexcept;
  // The damaged views file kept aside under AsidePath's name; the user is
  // told either way. Whether it was moved.
  bool SetDamagedViewsFileAside();
  // Tells `text` once: `told` keeps that it was, until a write succeeds.
  void TellFailedWrite(bool& told, bool closing, const std::string& text);

  // A drag of the camera ended: the hidden lines a drag left in are
  // removed now.
  void DragEnded();
  // The line of the preview when it shows no line: what to do first when
  // there are no views, why nothing shows when there are; empty when the
  // preview shows lines.
  std::string EmptyPictureLine();
  // A line of text on a dark band across the preview from `top`, a line
  // of the band per line of `text`; the band's bottom.
  int DrawPreviewBand(std::string_view text, int top);
  // The line over a camera diagram whose camera marker lies outside it.
  void TellCameraOutside(ImageId img, bool sideView);

  CameraDiagrams diagrams_;
  // Env.Ask counted; the capture and every question of the window go
  // through it.
  CountedDialogs modal_;
  ViewCapture capture_;
  std::string note_;
  // The pan and swing last taken: the edits' text is read while it is a
  // number in range, and these stand in for it while it is not.
  double panInUse_ = 45;
  double swingInUse_ = 0;
  // How many lines the last redraw of the preview drew.
  std::size_t previewDrawn_ = 0;
  // ReadLastViews has run: before, the preview says nothing of there being
  // no views, and the views file is not written over.
  bool lastViewsRead_ = false;
  bool hideLines_ = false;
  // The note the preview showed before it said that the CAD application
  // is waited for, and whether it says so now.
  std::string noteBeforeBusy_;
  bool busyShown_ = false;
  // FormCreate has read the settings: from then on they may be written.
  bool settingsRead_ = false;
  // A failed write of the settings or the views file has been told.
  bool settingsFailureTold_ = false;
  bool viewsFailureTold_ = false;
  // The views file is of a later version: said once.
  bool newerViewsTold_ = false;
  // How deep the events run in each other, and the failure of the outer
  // one (with the camera as it stood when it began).
  int guardDepth_ = 0;
  const char* event_ = "";
  std::optional<EventFailure> failure_;
  std::optional<CameraState> cameraBefore_;
  WallCache walls_;
  LineSet visible_;
  bool visibleCurrent_ = false;
  // 立体: on, its picture made by the last redraw, and the cause last told.
  // MakeSolid is the redraw's part of it: false when no solid picture
  // stands (the mass failed, or a drag of a large scene).
  bool MakeSolid(double pan, double swing, bool dragging);
  bool solidOn_ = false;
  bool solidCurrent_ = false;
  SolidPicture solid_;
  std::string solidFailure_;
  std::string solidTold_;
  bool weights_ = false;
  LineWeights lineWeights_;
  ClassedLines classed_;
  bool classedCurrent_ = false;
  Viewpoints viewpoints_;
  std::string viewpointsNote_;  // told once the window is on the screen
  // The viewpoints file found at start must not be written over (of a
  // later version, or unreadable).
  bool leaveViewpointsFile_ = false;
  // Reads the viewpoints file (FormCreate); what the user should know of
  // it, empty when all is well.
  std::string ReadViewpoints();
  // Writes `list` to the viewpoints file and takes it as the list kept;
  // false, with a message, when it could not be written.
  bool KeepViewpoints(Viewpoints list);
};

}  // namespace kavex
