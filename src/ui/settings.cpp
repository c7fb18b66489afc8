// Start and end of the main window: the settings file, the scale of the
// camera placement diagrams and the swing range of the two pictures.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/number_text.h"
#include "ui/form_numbers.h"
#include "ui/ini_file.h"
#include "ui/main_form.h"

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

// The scale as stored: written with the decimal separator of the day; a
// file from a '.' locale still reads in a ',' one.
double ReadScale(const IniFile& ini, char decimalSeparator) {
  const auto text = ini.Read("Image23", "Scale");
  if (!text) return kDefaultScale;
  auto scale = TextToFloat(*text, decimalSeparator);
  if (!scale) scale = TextToFloat(*text, '.');
  return scale && *scale > 0 ? *scale : kDefaultScale;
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
      Scale2 = scale;
      Scale3 = scale;
      const std::string scaleText = FormatWhole(scale);
      const bool scaleTextChanged = c.EditText(EditId::Edit1) != scaleText;
      c.SetEditText(EditId::Edit1, scaleText);
      if (scaleTextChanged) Edit1Change();

      HideLines = ReadInt(ini, "CheckBox", "HideLines", 0) != 0;
      // The click handler runs once whether or not the check changed: it
      // only reads the controls, so a second run would change nothing.
      c.SetChecked(CheckId::CheckBox4, ReadInt(ini, "CheckBox", "Toei", 0) != 0);
      CheckBox4Click();
    }

    const LineModel start;
    Model.CameraX = start.CameraX;
    Model.CameraY = start.CameraY;
    Model.CameraZ = start.CameraZ;
    ImageClear(ImageId::Image1);

    const Canvas& top = ImageCanvas(ImageId::Image2);
    const Canvas& side = ImageCanvas(ImageId::Image3);
    Base2X = TruncPixel(0.75 * top.Width());
    Base2Y = TruncPixel(0.25 * top.Height());
    Base3X = TruncPixel(0.75 * side.Width());
    Base3Y = TruncPixel(0.75 * side.Height());
    PlaceMarkers();
    DiagramsPlaced = true;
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
    ini.Write("Image23", "Scale", FormatShortest(Scale2, c.DecimalSeparator()));
    ini.Write("CheckBox", "Toei", c.Checked(CheckId::CheckBox4) ? "1" : "0");
    ini.Write("CheckBox", "HideLines", HideLines ? "1" : "0");
    ini.Save(Env.SettingsPath);
  });
}

void TForm3::PlaceMarkers() {
  const double s2 = Scale2 > 0 ? Scale2 : kDefaultScale;
  const double s3 = Scale3 > 0 ? Scale3 : kDefaultScale;
  Marker2X = TruncPixel(Base2X + static_cast<double>(TruncPixel(Model.CameraX / s2)));
  Marker2Y = TruncPixel(Base2Y - static_cast<double>(TruncPixel(Model.CameraY / s2)));
  Marker3Y = TruncPixel(Base3Y - static_cast<double>(TruncPixel(Model.CameraZ / s3)));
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
    const bool changed = scale != Scale2 || scale != Scale3;
    Scale2 = scale;
    Scale3 = scale;
    if (!DiagramsPlaced) return;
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
      if (text != FormatWhole(Scale2)) Edit1Change();
      const std::string shown = FormatWhole(Scale2);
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
