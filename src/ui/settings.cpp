// Start and end of the main window: the settings file, the views kept
// between runs, the scale of the camera placement diagrams and the swing
// range of the two pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/number_text.h"
#include "ui/form_numbers.h"
#include "ui/ini_file.h"
#include "ui/main_form.h"
#include "ui/views_file.h"

namespace kavex {
namespace {

// The scale of the diagrams when none (or no positive one) is given.
constexpr double kDefaultScale = 200;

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

// A real as stored: written with the decimal separator of the day; a
// file from a '.' locale still reads in a ',' one.
std::optional<double> ReadReal(const IniFile& ini, const char* section, const char* key,
                               char decimalSeparator) {
  const auto text = ini.Read(section, key);
  if (!text) return std::nullopt;
  auto value = TextToFloat(*text, decimalSeparator);
  if (!value) value = TextToFloat(*text, '.');
  return value;
}

double ReadScale(const IniFile& ini, char decimalSeparator) {
  const auto scale = ReadReal(ini, "Image23", "Scale", decimalSeparator);
  return scale && *scale > 0 ? *scale : kDefaultScale;
}

// A stored pan or swing into its edit, and into its up-down when it is a
// whole number the up-down reaches.
void RestoreAngle(MainControls& c, const IniFile& ini, const char* key, EditId edit,
                  UpDownId updown, int min, int max) {
  const auto degrees = ReadReal(ini, "Camera", key, c.DecimalSeparator());
  if (!degrees) return;
  c.SetEditText(edit, FormatShortest(*degrees == 0 ? 0.0 : *degrees, c.DecimalSeparator()));
  if (*degrees == std::trunc(*degrees) && *degrees >= min && *degrees <= max) {
    c.SetUpDownPosition(updown, static_cast<int>(*degrees));
  }
}

}  // namespace

void TForm3::FormCreate() noexcept {
  Guarded([&] {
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

      // The camera, the pan and the swing of the last run. A camera that
      // no drag could have placed (x or y not below 0) is not taken.
      const LineModel start;
      Model.CameraX = ReadInt(ini, "Camera", "X", start.CameraX);
      Model.CameraY = ReadInt(ini, "Camera", "Y", start.CameraY);
      Model.CameraZ = ReadInt(ini, "Camera", "Z", start.CameraZ);
      if (Model.CameraX >= 0 || Model.CameraY >= 0) {
        Model.CameraX = start.CameraX;
        Model.CameraY = start.CameraY;
      }
      const bool projection = c.Checked(CheckId::CheckBox4);
      RestoreAngle(c, ini, "Pan", EditId::Edit4, UpDownId::UpDown1, 0, 90);
      RestoreAngle(c, ini, "Swing", EditId::Edit5, UpDownId::UpDown2, projection ? -90 : -30,
                   projection ? 90 : 30);
    }

    // The views of the last run, as they were; none when there is no
    // views file or it cannot be read, and nothing said. A file of a later
    // version, or one that could not be opened, is kept as it is.
    SavedViews saved;
    const ViewsFileStatus views = ReadViewsFile(Env.ViewsPath, saved);
    leaveViewsFile_ = views == ViewsFileStatus::Newer || views == ViewsFileStatus::Locked;
    Model.Views = std::move(saved);
    // The picture of those views (the preview only cleared when there are
    // none).
    Toushi();

    const Canvas& top = ImageCanvas(ImageId::Image2);
    const Canvas& side = ImageCanvas(ImageId::Image3);
    diagrams_.Base2X = TruncPixel(0.75 * top.Width());
    diagrams_.Base2Y = TruncPixel(0.25 * top.Height());
    diagrams_.Base3X = TruncPixel(0.75 * side.Width());
    diagrams_.Base3Y = TruncPixel(0.75 * side.Height());
    PlaceMarkers();
    diagrams_.Placed = true;
    ImageBase23Disp();
  });
}

void TForm3::FormDestroy() noexcept {
  Guarded([&] {
    MainControls& c = Controls();
    IniFile ini = IniFile::Load(Env.SettingsPath);
    const PixelPoint position = c.WindowPosition();
    ini.Write("Form", "Left", std::to_string(position.x));
    ini.Write("Form", "Top", std::to_string(position.y));
    ini.Write("Image23", "Scale", FormatShortest(diagrams_.Scale2, c.DecimalSeparator()));
    ini.Write("CheckBox", "Toei", c.Checked(CheckId::CheckBox4) ? "1" : "0");
    ini.Write("CheckBox", "HideLines", hideLines_ ? "1" : "0");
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
    ini.Save(Env.SettingsPath);
  });
  // Written whatever became of the settings; a file that cannot be written
  // leaves the one before as it was, and nothing is said while the program
  // closes.
  Guarded([&] {
    if (Env.ViewsPath.empty() || leaveViewsFile_) return;
    SaveViewsFile(Env.ViewsPath, Model.Views);
  });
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

// The scale is a whole number of drawing units per pixel, read as typed;
// text that is not a positive integer gives 200. The camera stays where it
// is: its markers move to where it stands at the new scale, so that the
// next drag starts from the camera and not from the old marker pixels.
void TForm3::Edit1Change() noexcept {
  Guarded([&] {
    MainControls& c = Controls();
    const std::string typed = c.EditText(EditId::Edit1);
    const auto value = TextToInt(NormalizeTypedNumber(typed, c.DecimalSeparator()));
    const double scale = value && *value > 0 ? *value : kDefaultScale;
    const bool changed = scale != diagrams_.Scale2 || scale != diagrams_.Scale3;
    diagrams_.Scale2 = scale;
    diagrams_.Scale3 = scale;
    if (!diagrams_.Placed) return;
    PlaceMarkers();
    if (changed) ImageBase23Disp();
  });
}

// A typed scale, pan or swing applies. A pan or swing that reads as a
// number is written back in plain digits, so that the up-down bound to
// the edit steps from the same value the preview uses; a scale that does
// not read as a positive integer is replaced by the scale in use.
void TForm3::EditCommitted(EditId edit) noexcept {
  Guarded([&] {
    MainControls& c = Controls();
    const std::string text = c.EditText(edit);
    if (edit == EditId::Edit1) {
      // A stored scale with decimals shows rounded; leaving its text as it
      // is keeps it.
      if (text != FormatWhole(diagrams_.Scale2)) Edit1Change();
      const std::string shown = FormatWhole(diagrams_.Scale2);
      if (text != shown) c.SetEditText(EditId::Edit1, shown);
    } else if (const auto value = TypedTextToFloat(text, c.DecimalSeparator())) {
      const std::string plain = FormatShortest(*value == 0 ? 0.0 : *value, c.DecimalSeparator());
      if (text != plain) c.SetEditText(edit, plain);
    }
    RedrawViews();
  });
}

// The projection may look up and down to 90 degrees and starts at -15; the
// perspective keeps to 30 degrees and keeps the swing when within that.
void TForm3::CheckBox4Click() noexcept {
  Guarded([&] {
    MainControls& c = Controls();
    if (c.Checked(CheckId::CheckBox4)) {
      c.SetUpDownRange(UpDownId::UpDown2, -90, 90);
      c.SetUpDownPosition(UpDownId::UpDown2, -15);
      c.SetEditText(EditId::Edit5, "-15");
    } else {
      c.SetUpDownRange(UpDownId::UpDown2, -30, 30);
      const int position = c.UpDownPosition(UpDownId::UpDown2);
      if (position > 30 || position < -30) {
        c.SetUpDownPosition(UpDownId::UpDown2, 0);
        c.SetEditText(EditId::Edit5, "0");
      }
    }
    RedrawViews();
  });
}

}  // namespace kavex
