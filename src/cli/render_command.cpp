#include "cli/render_command.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/message_text.h"
#include "cli/view_options.h"
#include "common/number_text.h"
#include "common/utf8_path.h"
#include "geometry/point_text.h"
#include "ui/glyph_outlines.h"
#include "ui/insert_picture.h"
#include "ui/main_form.h"
#include "ui/memory_controls.h"
#include "ui/picture_export.h"
#include "ui/raster_canvas.h"
#include "ui/view_placement.h"

namespace kavex {

namespace {

const char* const kRenderUsage =
    "usage: kavex-cli render [VIEWS] [OPTIONS] --out FILE.dxf\n"
    "\n"
    "Places the views as captures do, projects them as the main window does\n"
    "and writes the picture as the insert into the CAD drawing writes it.\n"
    "Prints the insert's scale as the insert sends it, \"scale 25000.0\" or\n"
    "\"scale 0.0123456\": six significant figures, at least one decimal.\n"
    "\n";

const char* const kRenderOptions =
    "\n"
    "Options:\n"
    "  --camera X,Y,Z        camera position (default -25000,-25000,1600)\n"
    "  --pan DEG             pan angle (default 45)\n"
    "  --swing DEG           swing angle (default 0)\n"
    "  --projection          the parallel projection instead of the perspective\n"
    "  --hide right|left|plan   leave a view out of the picture (repeatable)\n"
    "  --hide-lines          each shown view an opaque wall: the lines behind\n"
    "                        one are left out, as the preview's \"隠線を消す\"\n"
    "  --solid               the building's mass from the three views, as the\n"
    "                        preview's \"立体\": its edges and the views' lines\n"
    "                        carried onto its faces, what its faces hide left\n"
    "                        out; views that make no mass are told why and\n"
    "                        drawn as without it\n"
    "  --weights             each line gets its class, as the preview's \"線の太さ\":\n"
    "                        in the DXF file on the layers KAVEX_GROUND,\n"
    "                        KAVEX_OUTLINE, KAVEX_CREASE, KAVEX_DETAIL; in the\n"
    "                        SVG, PDF and page PNG at 0.7/0.5/0.25/0.13 mm\n"
    "  --out FILE.dxf        the DXF file to write (required)\n"
    "  --png FILE.png        also draw the preview as the window draws it\n"
    "  --png-size WxH        draw the preview larger (default 324x305)\n"
    "\n"
    "The picture on a landscape page, as \"画像として保存…\" saves it:\n"
    "  --svg FILE.svg        the page as an SVG drawing (vector, in mm)\n"
    "  --pdf FILE.pdf        the page as a PDF file (vector)\n"
    "  --png-width N         --png draws the page instead, N pixels wide\n"
    "                        (16 to 12000), its lines antialiased\n"
    "  --white               black lines on white paper (default: on black, in\n"
    "                        the preview's colour)\n"
    "  --paper a4|a3         the page (default a4)\n"
    "  --title TEXT          a title line under the picture, drawn as outlines\n"
    "  --font FILE           the font of the title (TrueType, OpenType or .ttc;\n"
    "                        default: the first Japanese font found)\n"
    "\n"
    "Exit status: 0 written, 1 a DXF read error, 2 bad input or a file that\n"
    "cannot be written. Nothing is written unless everything is.\n";

struct RenderArgs {
  std::vector<ViewFile> views;
  std::array<int, 3> camera{-25000, -25000, 1600};
  std::string pan = "45";
  std::string swing = "0";
  bool projection = false;
  std::array<bool, 3> shown{true, true, true};
  bool hideLines = false;
  bool solid = false;
  std::string out;
  std::string png;
  int pngWidth = kPreviewSize.width;
  int pngHeight = kPreviewSize.height;
  bool pngSize = false;  // --png-size given
  bool weights = false;
  std::string svg;
  std::string pdf;
  int pageWidth = 0;  // --png-width: the PNG is the page, this wide
  bool white = false;
  Paper paper = Paper::A4;
  std::optional<std::string> title;
  std::string font;

  bool Page() const { return !svg.empty() || !pdf.empty() || pageWidth > 0; }
};

// Why a page was not written.
std::string PageFailure(ExportStatus status) {
  switch (status) {
    case ExportStatus::NoLines: return "the picture has no line to draw";
    case ExportStatus::NoFont: return "no Japanese font found for the title (give one with --font)";
    case ExportStatus::TooLarge: return "the width is out of range";
    default: return "cannot write it";
  }
}

std::optional<double> Number(const std::string& s) { return TextToFloat(s, '.'); }

// Two or three numbers separated by commas.
std::optional<cadpt> Point(const std::string& s) {
  TAcadPoint p;
  if (!ParseAcadPoint(s, p, '.')) return std::nullopt;
  return ToCadpt(p);
}

// Parses the arguments; an empty result means success, else the message.
std::string Parse(const std::vector<std::string>& args, RenderArgs& r) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (std::string problem; TakeViewOption(args, i, r.views, problem)) {
      if (!problem.empty()) return problem;
    } else if (a == "--camera") {
      const auto v = value();
      const auto p = v ? Point(*v) : std::nullopt;
      if (!p || v->find(',') == v->rfind(',')) return "--camera needs X,Y,Z, not \"" + v.value_or("") + "\"";
      for (const double c : {p->x, p->y, p->z}) {
        if (c != std::trunc(c) || c < INT_MIN || c > INT_MAX) {
          return "--camera needs whole numbers of drawing units, not \"" + *v + "\"";
        }
      }
      r.camera = {static_cast<int>(p->x), static_cast<int>(p->y), static_cast<int>(p->z)};
    } else if (a == "--pan" || a == "--swing") {
      const auto v = value();
      if (!v || !Number(*v)) return a + " needs a number of degrees, not \"" + v.value_or("") + "\"";
      (a == "--pan" ? r.pan : r.swing) = *v;
    } else if (a == "--projection") {
      r.projection = true;
    } else if (a == "--hide") {
      const auto v = value();
      const auto hidden = v ? ViewName(*v) : std::nullopt;
      if (!hidden) return "--hide needs right, left or plan, not \"" + v.value_or("") + "\"";
      r.shown[static_cast<std::size_t>(*hidden)] = false;
    } else if (a == "--hide-lines") {
      r.hideLines = true;
    } else if (a == "--solid") {
      r.solid = true;
    } else if (a == "--weights") {
      r.weights = true;
    } else if (a == "--white") {
      r.white = true;
    } else if (a == "--out" || a == "--png" || a == "--svg" || a == "--pdf" || a == "--font") {
      const auto v = value();
      if (!v || v->empty()) return a + " needs a file name";
      (a == "--out"   ? r.out
       : a == "--png" ? r.png
       : a == "--svg" ? r.svg
       : a == "--pdf" ? r.pdf
                      : r.font) = *v;
    } else if (a == "--png-width") {
      const auto v = value();
      const std::string s = v.value_or("");
      int w = 0;
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), w);
      if (ec != std::errc() || end != s.data() + s.size() || w < 16 || w > kMaxExportWidth) {
        return "--png-width needs a width in pixels from 16 to " + std::to_string(kMaxExportWidth) +
               ", not \"" + s + "\"";
      }
      r.pageWidth = w;
    } else if (a == "--paper") {
      const auto v = value();
      if (v == "a4" || v == "A4") {
        r.paper = Paper::A4;
      } else if (v == "a3" || v == "A3") {
        r.paper = Paper::A3;
      } else {
        return "--paper needs a4 or a3, not \"" + v.value_or("") + "\"";
      }
    } else if (a == "--title") {
      const auto v = value();
      if (!v) return "--title needs a text";
      r.title = *v;
    } else if (a == "--png-size") {
      const auto v = value();
      int w = 0, h = 0;
      const std::string s = v.value_or("");
      const std::size_t x = s.find('x');
      const auto [p1, e1] = std::from_chars(s.data(), s.data() + (x == std::string::npos ? 0 : x), w);
      const auto [p2, e2] = x == std::string::npos
                                ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                                : std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
      if (e1 != std::errc() || e2 != std::errc() || p1 != s.data() + x || p2 != s.data() + s.size() ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        return "--png-size needs WIDTHxHEIGHT between 16 and 8192, not \"" + s + "\"";
      }
      r.pngWidth = w;
      r.pngHeight = h;
      r.pngSize = true;
    } else {
      return "unknown option " + a;
    }
  }
  if (r.out.empty()) return "--out FILE.dxf is required";
  if (r.views.empty()) return "no view given: --right, --left or --plan FILE";
  if (r.pageWidth > 0 && r.png.empty()) return "--png-width draws the page into --png FILE, which is missing";
  if (r.pageWidth > 0 && r.pngSize) return "--png-width and --png-size exclude each other: the page or the preview";
  if (!r.Page() && (r.white || r.title || !r.font.empty() || r.paper != Paper::A4)) {
    return "--white, --paper, --title and --font are for the page: --svg, --pdf or --png with --png-width";
  }
  for (const std::string* file : {&r.out, &r.png, &r.svg, &r.pdf}) {
    std::error_code ec;
    if (!file->empty() && std::filesystem::is_directory(PathFromUtf8(*file), ec)) {
      return *file + " is a folder, not a file to write";
    }
  }
  return {};
}


int Render(const std::vector<std::string>& args, std::string& out, std::string& err) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      out += std::string(kRenderUsage) + kViewOptionsHelp + kRenderOptions;
      return 0;
    }
  }
  RenderArgs r;
  if (const std::string problem = Parse(args, r); !problem.empty()) {
    err += "kavex-cli render: " + problem + "\n";
    return 2;
  }

  // The main window's logic on controls in memory.
  RasterCanvas image1(r.pngWidth, r.pngHeight);
  RasterCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RasterCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  MainFormEnv env;
  env.Controls = &controls;
  TForm3 form(env);
  form.FormCreate();

  if (const int status = PlaceViewFiles("render", r.views, form.Model.Views, err); status != 0)
    return status;

  form.Model.CameraX = r.camera[0];
  form.Model.CameraY = r.camera[1];
  form.Model.CameraZ = r.camera[2];
  for (const Men men : kAllMen) controls.Check(InfoOf(men).showBox) = r.shown[Index(men)];
  controls.Check(CheckId::CheckBox4) = r.projection;
  form.CheckBox4Click();
  controls.Edit(EditId::Edit4) = r.pan;
  controls.Edit(EditId::Edit5) = r.swing;
  // "立体", "隠線を消す" and "線の太さ" as the menu sets them; the picture
  // is made at least once.
  if (r.solid) form.SolidClick();
  const bool toggleHide = r.hideLines != form.HideLinesChecked();
  const bool toggleWeights = r.weights != form.LineWeightsChecked();
  if (toggleHide) form.HideLinesClick();
  if (toggleWeights) form.LineWeightsClick();
  if (!r.solid && !toggleHide && !toggleWeights) form.Toushi();
  if (!form.SolidFailure().empty())
    err += "kavex-cli render: " + form.SolidFailure() + "図は立体なしで描きます。\n";

  const auto picture = MakeInsertPicture(form.PictureModel(), r.projection, form.PictureShown(),
                                         form.VisibleLines(), form.PictureClasses());
  if (!picture) {
    err += "kavex-cli render: the views hold no lines; nothing written\n";
    return 2;
  }
  if (!IsInsertScale(picture->scale)) {
    err += "kavex-cli render: the insert's scale " + FormatScale(picture->scale, '.') +
           " is none the CAD application takes (the views' height range is next to nothing "
           "beside the picture's height); nothing written\n";
    return 2;
  }
  // The pictures first, so that a render that cannot write one leaves no
  // DXF file behind that looks like its result; and those written go again
  // when a later file cannot be written.
  std::vector<std::filesystem::path> written;
  const auto undo = [&] {
    std::error_code ec;
    for (const auto& file : written) std::filesystem::remove(file, ec);
  };
  std::unique_ptr<GlyphSource> font;
  if (r.Page() && r.title && !r.title->empty()) {
    if (!r.font.empty()) {
      font = OpenFontFile(PathFromUtf8(r.font));
      if (!font) {
        err += "kavex-cli render: " + r.font + " is no font that can be read; nothing written\n";
        return 2;
      }
    } else {
      font = FindJapaneseFont(JapaneseFontCandidates());
    }
  }
  if (r.Page()) {
    // The page as "画像として保存…" draws it.
    PictureSaveOptions options;
    options.paper = r.paper;
    options.title = r.title.value_or("");
    options.black = !r.white;
    const PagePicture pagePicture = form.PictureForPage(options);
    const ExportPicture page = pagePicture.Picture();
    const ExportStyle& style = pagePicture.style;
    const auto save = [&](const std::string& file, auto&& write) {
      if (file.empty()) return true;
      const ExportStatus status = write(PathFromUtf8(file));
      if (status == ExportStatus::Written) {
        written.push_back(PathFromUtf8(file));
        return true;
      }
      undo();
      err += "kavex-cli render: " + file + ": " + PageFailure(status) + "; nothing written\n";
      return false;
    };
    if (!save(r.svg, [&](const auto& p) { return SaveSvg(p, page, style, font.get()); }) ||
        !save(r.pdf, [&](const auto& p) { return SavePdf(p, page, style, font.get()); }) ||
        (r.pageWidth > 0 &&
         !save(r.png, [&](const auto& p) { return SavePng(p, page, style, font.get(), r.pageWidth); }))) {
      return 2;
    }
  }
  const std::filesystem::path png = PathFromUtf8(r.png);
  if (!r.png.empty() && r.pageWidth == 0) {
    if (!image1.WritePng(png)) {
      undo();
      err += "kavex-cli render: cannot write " + r.png + "; nothing written\n";
      return 2;
    }
    written.push_back(png);
  }
  if (!SaveInsertPicture(*picture, PathFromUtf8(r.out))) {
    undo();
    err += "kavex-cli render: cannot write " + r.out + "\n";
    return 2;
  }
  out += "scale " + FormatScale(picture->scale, '.') + "\n";
  return 0;
}

}  // namespace

int RunRender(const std::vector<std::string>& args, std::string& out, std::string& err) {
  const std::size_t start = err.size();
  const int status = Render(args, out, err);
  err.replace(start, std::string::npos, MessageText(std::string_view(err).substr(start)));
  return status;
}

}  // namespace kavex
