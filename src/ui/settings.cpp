// Start and end of the main window: the settings file, the views kept
// between runs, the scale of the camera placement diagrams and the swing
// range of the two pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "common/number_text.h"
#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "ui/file_messages.h"
#include "ui/form_numbers.h"
#include "ui/ini_file.h"
#include "ui/main_form.h"
#include "ui/value_ranges.h"
#include "ui/views_file.h"

namespace kavex {
namespace {

// The scale of the diagrams when none (or none in range) is given.
constexpr double kDefaultScale = 200;

// A views file of this size or more shows its read's progress over the
// preview; a smaller one is read before a repaint would show anything.
constexpr std::uintmax_t kProgressFileSize = 1u << 20;

// Half of the room the screen leaves beside the window, cut toward zero.
int CentredEdge(int screen, int window) {
  const std::int64_t room = std::int64_t{screen} - window;
  return static_cast<int>(std::clamp<std::int64_t>(room / 2, INT32_MIN, INT32_MAX));
}

int ReadInt(const IniFile& ini, const char* section, const char* key, int fallback) {
  const auto text = ini.Read(section, key);
  if (!text) return fallback;
  return TextToInt(*text).value_or(fallback);
}

// A real as stored, within [min, max] (ui/value_ranges.h): written with
// the decimal separator of the day; a file from a '.' locale still reads in
// a ',' one. Nothing for any other text, or a number out of range.
std::optional<double> ReadReal(const IniFile& ini, const char* section, const char* key,
                               char decimalSeparator, double min, double max) {
  const auto text = ini.Read(section, key);
  if (!text) return std::nullopt;
  return SettingsReal(*text, decimalSeparator, min, max);
}

double ReadScale(const IniFile& ini, char decimalSeparator) {
  return ReadReal(ini, "Image23", "Scale", decimalSeparator, kScaleMin, kScaleMax)
      .value_or(kDefaultScale);
}

// A stored pan or swing, when it is in range, into the up-down as well
// when it is a whole number the up-down reaches.
void RestoreUpDown(MainControls& c, UpDownId updown, double degrees, int min, int max) {
  if (degrees == std::trunc(degrees) && degrees >= min && degrees <= max) {
    c.SetUpDownPosition(updown, static_cast<int>(degrees));
  }
}

}  // namespace

void TForm3::FormCreate() noexcept {
  Guarded("起動", [&] {
    MainControls& c = Controls();
    {
      const IniFile ini = IniFile::Load(Env.SettingsPath);

      // The window where it was left, centred when that lies beyond the
      // right or bottom edge of the screen (or when nothing is stored).
      const PixelSize screen = c.ScreenSize();
      const PixelSize window = c.WindowSize();
      const int centreX = CentredEdge(screen.width, window.width);
      const int centreY = CentredEdge(screen.height, window.height);
      int left = ReadInt(ini, "Form", "Left", centreX);
      int top = ReadInt(ini, "Form", "Top", centreY);
      if (std::int64_t{screen.width} - window.width < left) left = centreX;
      if (std::int64_t{screen.height} - window.height < top) top = centreY;
      // Nor is it opened where no monitor shows it: left on a monitor that
      // is gone, or kept while minimised (-32000) by an earlier version.
      if (!c.OnAnyMonitor(PixelPoint{left, top}, window)) {
        left = centreX;
        top = centreY;
      }
      c.SetWindowPosition(PixelPoint{left, top});

      const double scale = ReadScale(ini, c.DecimalSeparator());
      diagrams_.Scale2 = scale;
      diagrams_.Scale3 = scale;
      const std::string scaleText = FormatWhole(scale);
      const bool scaleTextChanged = c.EditText(EditId::Edit1) != scaleText;
      c.SetEditText(EditId::Edit1, scaleText);
      if (scaleTextChanged) Edit1Change();

      hideLines_ = ReadInt(ini, "CheckBox", "HideLines", 0) != 0;
      solidOn_ = ReadInt(ini, "CheckBox", "Solid", 0) != 0;
      weights_ = ReadInt(ini, "CheckBox", std::string(kLineWeightsCheckKey).c_str(), 0) != 0;
      viewpointsNote_ = ReadViewpoints();
      lineWeights_ = ReadLineWeights(ini, c.DecimalSeparator());
      // The views' "表示" as they were left, so that the picture comes back
      // the same; shown when nothing is stored.
      for (const Men men : kAllMen) {
        const ViewInfo& view = InfoOf(men);
        c.SetChecked(view.showBox, ReadInt(ini, "CheckBox", view.showKey, 1) != 0);
      }
      // The click handler runs once whether or not the check changed: it
      // only reads the controls, so a second run would change nothing.
      c.SetChecked(CheckId::CheckBox4, ReadInt(ini, "CheckBox", "Toei", 0) != 0);
      CheckBox4Click();

      // The camera, the pan and the swing of the last run, each within
      // its range (ui/value_ranges.h); the default stands for one that is
      // not. A coordinate that is no integer is the start camera's; a
      // camera that no drag could have placed (x or y not below 0, or
      // beyond the range) is not taken.
      const LineModel start;
      constexpr auto kLimit = static_cast<std::int32_t>(kPlaceLimit);
      Model.CameraX = ReadInt(ini, "Camera", "X", start.CameraX);
      Model.CameraY = ReadInt(ini, "Camera", "Y", start.CameraY);
      // With 立体 on, any side.
      const auto placeable = [&](std::int32_t v) {
        return v >= -kLimit && v <= (solidOn_ ? kLimit : kCameraXYMax);
      };
      if (!placeable(Model.CameraX) || !placeable(Model.CameraY)) {
        Model.CameraX = start.CameraX;
        Model.CameraY = start.CameraY;
      }
      Model.CameraZ = ReadInt(ini, "Camera", "Z", start.CameraZ);
      if (Model.CameraZ < -kLimit || Model.CameraZ > kLimit) Model.CameraZ = start.CameraZ;
      const bool projection = c.Checked(CheckId::CheckBox4);
      constexpr double kAnyReal = std::numeric_limits<double>::max();
      if (const auto pan = ReadReal(ini, "Camera", "Pan", c.DecimalSeparator(), -kAnyReal,
                                    kAnyReal)) {
        SetPan(*pan);
        RestoreUpDown(c, UpDownId::UpDown1, panInUse_, 0, 90);
      }
      const int swingLimit = SwingLimit(projection);
      if (const auto swing = ReadReal(ini, "Camera", "Swing", c.DecimalSeparator(), -swingLimit,
                                      swingLimit)) {
        SetSwing(*swing);
        RestoreUpDown(c, UpDownId::UpDown2, *swing, -swingLimit, swingLimit);
      }
    }

    // The preview, empty until the views of the last run are read
    // (ReadLastViews): then their picture, or what to do first.
    DrawProjections();

    const Canvas& top = ImageCanvas(ImageId::Image2);
    const Canvas& side = ImageCanvas(ImageId::Image3);
    diagrams_.Base2X = TruncPixel(0.75 * top.Width());
    diagrams_.Base2Y = TruncPixel(0.25 * top.Height());
    diagrams_.Base3X = TruncPixel(0.75 * side.Width());
    diagrams_.Base3Y = TruncPixel(0.75 * side.Height());
    PlaceMarkers();
    diagrams_.Placed = true;
    DrawDiagrams();
    settingsRead_ = true;
  });
}

void TForm3::ReadLastViews() noexcept {
  Guarded("前回の三面図の読み込み", [&] {
    // The views of the last run, as they were; none when there is no
    // views file or it cannot be read.
    ScopedWaitCursor wait(Controls());
    std::error_code sizeError;
    const std::uintmax_t size =
        Env.ViewsPath.empty() ? 0 : std::filesystem::file_size(Env.ViewsPath, sizeError);
    const bool large = !sizeError && size >= kProgressFileSize;
    DxfReadProgress progress;
    if (large) {
      const std::string note = "前回の三面図を読み込み中 ";
      ShowPreviewNote(note + "0%");
      progress = [this, note, shown = 0](int percent) mutable {
        const int step = percent / 10 * 10;
        if (step <= shown) return;
        shown = step;
        ShowPreviewNote(note + std::to_string(step) + "%");
      };
    }
    SavedViews saved;
    const ViewsFileStatus views = ReadViewsFile(Env.ViewsPath, saved, std::move(progress));
    lastViewsRead_ = true;
    // Their picture takes a moment too: said until it is drawn.
    if (large) ShowPreviewNote("前回の三面図を表示中…");
    Model.Views = std::move(saved);
    note_.clear();
    RedrawViews();
    // What kept the views from being read is said over their (empty)
    // picture. A damaged file goes aside, so that nothing is written over
    // it.
    if (views == ViewsFileStatus::Unreadable) {
      SetDamagedViewsFileAside();
    } else if (views == ViewsFileStatus::Newer) {
      newerViewsTold_ = true;
      Tell("前回の三面図は、新しい版の KAVEX が保存したものです。読み込まず、上書きもしません。\n" +
           PathToUtf8(Env.ViewsPath));
    } else if (views == ViewsFileStatus::Locked) {
      Tell("前回の三面図のファイルを開けません (ほかのプログラムが使用中か、ファイルでないものがあります)。三面図は空の状態で始めます。\n" +
           PathToUtf8(Env.ViewsPath) +
           "\n三面図を取り込むと、このファイルを新しい三面図で置き換えます。");
    }
  });
  // A viewpoints file read only in part, or not at all, is said once the
  // window shows.
  Guarded("視点のファイルの読み込み", [&] {
    if (viewpointsNote_.empty()) return;
    Tell(std::exchange(viewpointsNote_, std::string()));
  });
}

void TForm3::FormDestroy() noexcept {
  // A capture that waits for the user in the CAD application ends there as
  // Esc would end it: the CAD application is not left at its selection.
  CancelCapture();
  // The views are written whatever became of the settings.
  Guarded("設定の保存", [&] { KeepSettings(true); });
  Guarded("三面図の保存", [&] { KeepViews(true); });
}

void TForm3::TellFailedWrite(bool& told, bool closing, const std::string& text) {
  if (told && !closing) return;
  told = true;
  Tell(text);
}

void TForm3::KeepSettings(bool closing) {
  if (!settingsRead_ || Env.SettingsPath.empty()) return;
  MainControls& c = Controls();
  IniFile ini = IniFile::Load(Env.SettingsPath);
  const PixelPoint position = c.WindowPosition();
  ini.Write("Form", "Left", std::to_string(position.x));
  ini.Write("Form", "Top", std::to_string(position.y));
  ini.Write("Image23", "Scale", FormatShortest(diagrams_.Scale2, c.DecimalSeparator()));
  ini.Write("CheckBox", "Toei", c.Checked(CheckId::CheckBox4) ? "1" : "0");
  ini.Write("CheckBox", "HideLines", hideLines_ ? "1" : "0");
  ini.Write("CheckBox", "Solid", solidOn_ ? "1" : "0");
  ini.Write("CheckBox", kLineWeightsCheckKey, weights_ ? "1" : "0");
  for (const Men men : kAllMen) {
    const ViewInfo& view = InfoOf(men);
    ini.Write("CheckBox", view.showKey, c.Checked(view.showBox) ? "1" : "0");
  }
  ini.Write("Camera", "X", std::to_string(Model.CameraX));
  ini.Write("Camera", "Y", std::to_string(Model.CameraY));
  ini.Write("Camera", "Z", std::to_string(Model.CameraZ));
  // As the picture reads them: text that is no number as 0.
  const auto angle = [&](double degrees) {
    return FormatShortest(degrees == 0 ? 0.0 : degrees, c.DecimalSeparator());
  };
  ini.Write("Camera", "Pan", angle(PanDegrees()));
  ini.Write("Camera", "Swing", angle(SwingDegrees()));
  // Written back, so that the user finds the weights in the file to change.
  WriteLineWeights(ini, lineWeights_, c.DecimalSeparator());
  const std::error_code error = ReplaceFileBytes(Env.SettingsPath, ini.Text());
  if (!error) {
    settingsFailureTold_ = false;
    return;
  }
  TellFailedWrite(settingsFailureTold_, closing,
                  SaveFailureText("設定", Env.SettingsPath, error,
                                  closing ? "ウィンドウの位置とカメラの設定は、次の起動に引き継がれません。"
                                          : "次に設定を変えたときに、もう一度保存します。"));
}

bool TForm3::SetDamagedViewsFileAside() {
  const std::filesystem::path aside = AsidePath(Env.ViewsPath, Now());
  std::error_code error;
  std::filesystem::rename(Env.ViewsPath, aside, error);
  if (error) {
    Tell("前回の三面図のファイルが壊れていて読めません。\n" + PathToUtf8(Env.ViewsPath) +
         "\nこのファイルを別の名前で残せないため、三面図を保存できません。\n" +
         FileErrorReason(error));
    return false;
  }
  Tell("前回の三面図のファイルが壊れていて読めません。三面図は空の状態で始めます。\n" +
       PathToUtf8(Env.ViewsPath) + "\nこのファイルは次の名前で残しました:\n" +
       PathToUtf8(aside));
  return true;
}

void TForm3::KeepViews(bool closing) {
  // Nothing is written over the views of the last run before they are
  // read.
  if (Env.ViewsPath.empty() || !lastViewsRead_) return;
  // Decided now, from what stands there now: a lock gone since the start
  // no longer keeps the views from being written.
  switch (ViewsFileOnDisk(Env.ViewsPath)) {
    case ViewsFileStatus::Newer:
      if (!newerViewsTold_) {
        newerViewsTold_ = true;
        Tell("三面図のファイルは、新しい版の KAVEX が保存したものです。上書きしないため、この三面図は保存されません。\n" +
             PathToUtf8(Env.ViewsPath));
      }
      return;
    case ViewsFileStatus::Unreadable:
      if (!SetDamagedViewsFileAside()) return;
      break;
    default: break;
  }
  const std::error_code error = SaveViewsFile(Env.ViewsPath, Model.Views);
  if (!error) {
    viewsFailureTold_ = false;
    return;
  }
  TellFailedWrite(viewsFailureTold_, closing,
                  SaveFailureText("三面図", Env.ViewsPath, error,
                                  closing ? "この回に取り込んだ三面図は、次の起動に引き継がれません。"
                                          : "次に三面図を変えたときに、もう一度保存します。"));
}

void TForm3::PlaceMarkers() {
  PlaceTopMarker();
  PlaceSideMarker();
}

void TForm3::PlaceTopMarker() {
  CameraDiagrams& d = diagrams_;
  const double s2 = d.Scale2 > 0 ? d.Scale2 : kDefaultScale;
  d.Marker2X = TruncPixel(d.Base2X + static_cast<double>(TruncPixel(Model.CameraX / s2)));
  d.Marker2Y = TruncPixel(d.Base2Y - static_cast<double>(TruncPixel(Model.CameraY / s2)));
}

void TForm3::PlaceSideMarker() {
  CameraDiagrams& d = diagrams_;
  const double s3 = d.Scale3 > 0 ? d.Scale3 : kDefaultScale;
  d.Marker3Y = TruncPixel(d.Base3Y - static_cast<double>(TruncPixel(Model.CameraZ / s3)));
}

// The scale is a whole number of drawing units per pixel, read as typed
// and within its range (ui/value_ranges.h); while the text is anything else
// (a number half typed, say) the scale stays as it was. The camera stays
// where it is: its markers move to where it stands at the new scale, so
// that the next drag starts from the camera and not from the old marker
// pixels.
void TForm3::Edit1Change() noexcept {
  Guarded("尺度の変更", [&] {
    MainControls& c = Controls();
    const auto value = CheckScale(c.EditText(EditId::Edit1), c.DecimalSeparator());
    if (!value) return;
    const double scale = *value.value;
    const bool changed = scale != diagrams_.Scale2 || scale != diagrams_.Scale3;
    diagrams_.Scale2 = scale;
    diagrams_.Scale3 = scale;
    if (!diagrams_.Placed) return;
    PlaceMarkers();
    if (changed) DrawDiagrams();
  });
}

// A typed scale, pan or swing applies. One in its range is written back in
// plain digits (the pan modulo 360), so that the up-down bound to the edit
// steps from the same value the preview uses. One out of range, or text
// that is no number, is refused: the edit takes back the value in use and
// the user is told the range.
void TForm3::EditCommitted(EditId edit, bool mayTell) noexcept {
  Guarded("入力した値の反映", [&] {
    MainControls& c = Controls();
    const std::string text = c.EditText(edit);
    const char separator = c.DecimalSeparator();
    const bool projection = c.Checked(CheckId::CheckBox4);
    std::string refusal = edit == EditId::Edit1   ? CheckScale(text, separator).refusal
                          : edit == EditId::Edit4 ? CheckPan(text, separator).refusal
                                                  : CheckSwing(text, separator, projection).refusal;
    if (!refusal.empty() && !mayTell) return;
    if (edit == EditId::Edit1) {
      const auto scale = CheckScale(text, separator);
      // A stored scale with decimals shows rounded; leaving its text as it
      // is keeps it.
      if (scale && text != FormatWhole(diagrams_.Scale2)) Edit1Change();
      const std::string shown = FormatWhole(diagrams_.Scale2);
      if (text != shown) c.SetEditText(EditId::Edit1, shown);
    } else if (edit == EditId::Edit4) {
      SetPan(CheckPan(text, separator).value.value_or(panInUse_));
    } else {
      SetSwing(CheckSwing(text, separator, projection).value.value_or(swingInUse_));
    }
    RedrawViews();
    KeepSettings();
    // Told once the edit shows the value in use again: the message takes
    // the focus, and the edit that loses it commits that value, not the
    // refused text a second time.
    if (!refusal.empty()) Tell(refusal);
  });
}

// The projection may look up and down to 90 degrees and starts at -15; the
// perspective keeps to 30 degrees and keeps the swing when within that.
void TForm3::CheckBox4Click() noexcept {
  Guarded("投影図の切り替え", [&] {
    MainControls& c = Controls();
    if (c.Checked(CheckId::CheckBox4)) {
      c.SetUpDownRange(UpDownId::UpDown2, -kProjectionSwingLimit, kProjectionSwingLimit);
      c.SetUpDownPosition(UpDownId::UpDown2, -15);
      SetSwing(-15);
    } else {
      c.SetUpDownRange(UpDownId::UpDown2, -kPerspectiveSwingLimit, kPerspectiveSwingLimit);
      // The swing as the projection took it: its text when that is a
      // number the projection takes, else the value in use.
      const auto shown = CheckSwing(c.EditText(EditId::Edit5), c.DecimalSeparator(), true);
      const double swing = shown.value.value_or(swingInUse_);
      if (std::fabs(swing) > kPerspectiveSwingLimit) {
        c.SetUpDownPosition(UpDownId::UpDown2, 0);
        SetSwing(0);
      } else {
        swingInUse_ = swing;
      }
    }
    RedrawViews();
    KeepSettings();
  });
}

}  // namespace kavex
