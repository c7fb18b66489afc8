#include "ui/picture_export.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/file_bytes.h"
#include "common/utf16.h"
#include "engine/projection.h"
#include "ui/line_raster.h"
#include "ui/png_file.h"

namespace kavex {
namespace {

// The classes in the order they are drawn: the thin ones first, so that
// the thick ones lie on top where they meet.
constexpr std::array<LineClass, kLineClassCount> kDrawOrder{
    LineClass::Detail, LineClass::Crease, LineClass::Outline, LineClass::Ground};

// The title's em as a part of the page's height (6 mm on A4), and the gap
// between the picture and the title, in ems.
constexpr double kTitleEm = 1.0 / 35;
constexpr double kTitleGap = 0.6;

// Millimetres to PDF points.
constexpr double kPointsPerMm = 72 / 25.4;

// A number of millimetres as SVG and PDF take it: fixed, three decimals
// (a micrometre), without trailing zeros; "-0" as "0".
void AppendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string_view s(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
  if (s.find('.') != std::string_view::npos) {
    while (s.back() == '0') s.remove_suffix(1);
    if (s.back() == '.') s.remove_suffix(1);
  }
  if (s == "-0" || s.empty()) s = "0";
  out.append(s);
}

std::string Number(double v) {
  std::string s;
  AppendNumber(s, v);
  return s;
}

std::string HexColor(Rgb c) {
  static const char* const kHex = "0123456789abcdef";
  std::string s = "#";
  for (const std::uint8_t v : {c.r, c.g, c.b}) {
    s += kHex[v >> 4];
    s += kHex[v & 15];
  }
  return s;
}

std::string XmlEscaped(std::string_view text) {
  std::string s;
  for (const char c : text) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default:
        // Control characters have no place in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') s += c;
        break;
    }
  }
  return s;
}

// Writes `bytes` into a new file beside `path`, which then takes its place.
bool WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp = path;
  temp += ".new";
  const bool written = WriteFileBytes(temp, bytes);
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<LineClass> ClassAt(const ExportPicture& picture, std::size_t k) {
  if (picture.classes.size() != picture.lines.size()) return std::nullopt;
  return picture.classes[k];
}

// A polyline writer: a line that starts where the last one ended goes on
// from there.
struct Strokes {
  std::string& out;
  const char* move;
  const char* line;
  bool pdf;
  double pageHeight;
  Vec2 last{std::numeric_limits<double>::quiet_NaN(), 0};

  void Point(Vec2 p) {
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, pdf ? pageHeight - p.y : p.y);
  }
  void Add(Vec2 a, Vec2 b) {
    if (!(a == last)) {
      if (!pdf) out += move;
      Point(a);
      if (pdf) out += move;
    }
    if (!pdf) out += line;
    Point(b);
    out += pdf ? line : "\n";
    last = b;
  }
};

// The title's path as PDF or SVG path operators (y up for PDF). PDF has
// cubic curves only: a quadratic one goes as the same curve in cubic form.
void AppendPath(std::string& out, const Path& path, bool pdf, double pageHeight) {
  std::size_t at = 0;
  Vec2 pen{};
  const auto op = [&](char svg, std::initializer_list<Vec2> points, const char* pdfOp) {
    if (!pdf) out += svg;
    bool first = true;
    for (const Vec2 p : points) {
      if (!first) out += ' ';
      first = false;
      AppendNumber(out, p.x);
      out += ' ';
      AppendNumber(out, pdf ? pageHeight - p.y : p.y);
    }
    if (pdf) out += pdfOp;
  };
  for (const PathVerb v : path.verbs) {
    const Vec2* p = path.points.data() + at;
    at += PointsOf(v);
    switch (v) {
      case PathVerb::Move: op('M', {p[0]}, " m\n"); pen = p[0]; break;
      case PathVerb::Line: op('L', {p[0]}, " l\n"); pen = p[0]; break;
      case PathVerb::Quad:
        if (pdf)
          op('C', {pen + (2.0 / 3) * (p[0] - pen), p[1] + (2.0 / 3) * (p[0] - p[1]), p[1]}, " c\n");
        else
          op('Q', {p[0], p[1]}, "");
        pen = p[1];
        break;
      case PathVerb::Cubic: op('C', {p[0], p[1], p[2]}, " c\n"); pen = p[2]; break;
      case PathVerb::Close: out += pdf ? "h\n" : "Z"; break;
    }
  }
}

}  // namespace

std::vector<StrokeGroup> PageStrokes(const ExportPicture& picture, const ExportStyle& style,
                                     const PageLayout& layout) {
  const bool classed = picture.classes.size() == picture.lines.size() && !picture.lines.empty();
  std::vector<StrokeGroup> groups;
  if (classed) {
    for (const LineClass c : kDrawOrder) groups.push_back(StrokeGroup{c, LineWidth(style, c), {}});
  } else {
    groups.push_back(StrokeGroup{std::nullopt, LineWidth(style, std::nullopt), {}});
  }
  const auto group = [&](std::size_t k) -> StrokeGroup& {
    if (!classed) return groups[0];
    for (StrokeGroup& g : groups)
      if (g.cls == picture.classes[k]) return g;
    return groups.back();
  };
  for (std::size_t k = 0; k < picture.lines.size(); ++k) {
    const Tacline& l = picture.lines[k];
    if (!IsFiniteLine(l)) continue;
    group(k).segments.push_back({layout.ToPage(Vec2{l.stpt.x, l.stpt.y}), layout.ToPage(Vec2{l.edpt.x, l.edpt.y})});
  }
  std::erase_if(groups, [](const StrokeGroup& g) { return g.segments.empty(); });
  return groups;
}

PageSize LandscapePage(Paper paper) {
  return paper == Paper::A3 ? PageSize{420, 297} : PageSize{297, 210};
}

double PageMargin(Paper paper) { return paper == Paper::A3 ? 20 : 15; }

ExportStyle ExportStyle::OnBlack(bool projection) {
  ExportStyle s;
  s.background = colors::Black;
  s.ink = projection ? colors::Gray : colors::Aqua;
  return s;
}

double LineWidth(const ExportStyle& style, std::optional<LineClass> c) {
  return style.weights && c ? style.lineWeights.Of(*c) : kPlainLineWeight;
}

std::optional<PageLayout> LayOutPage(const ExportPicture& picture, const ExportStyle& style,
                                     const GlyphSource* font, ExportStatus* why) {
  const auto fail = [&](ExportStatus s) -> std::optional<PageLayout> {
    if (why) *why = s;
    return std::nullopt;
  };
  PageLayout layout;
  layout.page = LandscapePage(style.paper);
  const double margin = PageMargin(style.paper);
  const PageSize& page = layout.page;

  // The lines' box and the widest of them.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  double widest = 0;
  for (std::size_t k = 0; k < picture.lines.size(); ++k) {
    const Tacline& l = picture.lines[k];
    if (!IsFiniteLine(l)) continue;
    for (const cadpt& p : {l.stpt, l.edpt}) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    widest = std::max(widest, LineWidth(style, ClassAt(picture, k)));
  }
  const double w = x1 - x0, h = y1 - y0;
  if (!(x0 <= x1) || !std::isfinite(w) || !std::isfinite(h) || !(std::max(w, h) > 0))
    return fail(ExportStatus::NoLines);

  // The title at the foot of the page, at most as wide as the margins
  // leave.
  double bottom = page.height - margin;
  if (!style.title.empty()) {
    if (font == nullptr) return fail(ExportStatus::NoFont);
    double em = page.height * kTitleEm;
    TextLine text = LayOutText(*font, style.title, em);
    const double room = page.width - 2 * margin;
    if (text.width > room && text.width > 0) {
      em *= room / text.width;
      text = LayOutText(*font, style.title, em);
    }
    const double baseline = page.height - margin - text.descent;
    layout.title.Append(text.outline, [&](Vec2 p) { return Vec2{margin + p.x, baseline - p.y}; });
    layout.titleMissing = text.missing;
    bottom = baseline - text.ascent - kTitleGap * em;
  }

  const double areaW = page.width - 2 * margin - widest;
  const double areaH = bottom - margin - widest;
  double scale = INFINITY;
  if (w > 0) scale = std::min(scale, areaW / w);
  if (h > 0) scale = std::min(scale, areaH / h);
  if (!(scale > 0) || !std::isfinite(scale)) return fail(ExportStatus::NoLines);
  layout.scale = scale;
  layout.from = Vec2{x0 + w / 2, y0 + h / 2};
  layout.to = Vec2{page.width / 2, (margin + bottom) / 2};
  if (why) *why = ExportStatus::Written;
  return layout;
}

std::string SvgBytes(const ExportPicture& picture, const ExportStyle& style,
                     const PageLayout& layout) {
  const PageSize& page = layout.page;
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Number(page.width) +
         "mm\" height=\"" + Number(page.height) + "mm\" viewBox=\"0 0 " + Number(page.width) + " " +
         Number(page.height) + "\">\n";
  if (!style.title.empty()) out += "<title>" + XmlEscaped(style.title) + "</title>\n";
  out += "<rect width=\"" + Number(page.width) + "\" height=\"" + Number(page.height) +
         "\" fill=\"" + HexColor(style.background) + "\"/>\n";
  const std::string ink = HexColor(style.ink);
  for (const StrokeGroup& g : PageStrokes(picture, style, layout)) {
    std::string d;
    Strokes strokes{d, "M", "L", false, page.height};
    for (const auto& [a, b] : g.segments) strokes.Add(a, b);
    // Each class is a group of its own under its layer's name, which
    // drawing programs take for a layer.
    out += "<g id=\"";
    out += g.cls ? kLineClassLayers[Index(*g.cls)] : std::string_view("KAVEX_LINES");
    out += "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"" + Number(g.width) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n<path d=\"";
    out += d;
    out += "\"/>\n</g>\n";
  }
  if (!layout.title.Empty()) {
    out += "<path id=\"KAVEX_TITLE\" fill=\"" + ink + "\" d=\"";
    AppendPath(out, layout.title, false, page.height);
    out += "\"/>\n";
  }
  out += "</svg>\n";
  return out;
}

std::optional<std::string> PdfBytes(const ExportPicture& picture, const ExportStyle& style,
                                    const PageLayout& layout) {
  const PageSize& page = layout.page;
  const auto rgb = [](Rgb c, const char* op) {
    return Number(c.r / 255.0) + " " + Number(c.g / 255.0) + " " + Number(c.b / 255.0) + " " + op + "\n";
  };
  // The content in millimetres, y up: one matrix turns it into points.
  std::string content = Number(kPointsPerMm) + " 0 0 " + Number(kPointsPerMm) + " 0 0 cm\n";
  if (!(style.background == colors::White)) {
    content += rgb(style.background, "rg");
    content += "0 0 " + Number(page.width) + " " + Number(page.height) + " re f\n";
  }
  content += "1 J 1 j\n";
  content += rgb(style.ink, "RG");
  for (const StrokeGroup& g : PageStrokes(picture, style, layout)) {
    content += Number(g.width) + " w\n";
    Strokes strokes{content, " m ", " l\n", true, page.height};
    for (const auto& [a, b] : g.segments) strokes.Add(a, b);
    content += "S\n";
  }
  if (!layout.title.Empty()) {
    content += rgb(style.ink, "rg");
    AppendPath(content, layout.title, true, page.height);
    content += "f\n";
  }
  const std::optional<std::string> packed = ZlibCompress(content);
  if (!packed) return std::nullopt;

  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  const auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width * kPointsPerMm) + " " +
         Number(page.height * kPointsPerMm) + "] /Resources << >> /Contents 4 0 R >>");
  object("<< /Length " + std::to_string(packed->size()) + " /Filter /FlateDecode >>\nstream\n" +
         *packed + "\nendstream");
  std::string info = "<< /Producer (KAVEX) /Creator (KAVEX)";
  if (!style.title.empty()) {
    // The title as UTF-16BE with its byte-order mark, in hexadecimal.
    static const char* const kHex = "0123456789ABCDEF";
    info += " /Title <FEFF";
    for (const char16_t u : Utf8ToUtf16(style.title)) {
      for (const int shift : {12, 8, 4, 0}) info += kHex[(u >> shift) & 15];
    }
    info += ">";
  }
  object(info + " >>");
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t o : offsets) {
    std::string n = std::to_string(o);
    pdf += std::string(10 - std::min<std::size_t>(10, n.size()), '0') + n + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

int PageHeightPixels(const PageLayout& layout, int width) {
  return static_cast<int>(std::lround(width * layout.page.height / layout.page.width));
}

PagePixels DrawPage(const ExportPicture& picture, const ExportStyle& style,
                    const PageLayout& layout, int width, bool rgb) {
  PagePixels out;
  out.width = width;
  out.height = PageHeightPixels(layout, width);
  CoverageMask mask(out.width, out.height);
  const double k = width / layout.page.width;  // pixels per millimetre
  for (const StrokeGroup& g : PageStrokes(picture, style, layout)) {
    for (const auto& [a, b] : g.segments) mask.Line(a * k, b * k, g.width * k);
  }
  if (!layout.title.Empty()) {
    Path px;
    px.Append(layout.title, [&](Vec2 p) { return p * k; });
    mask.Fill(FlattenPath(px, 0.05));
  }
  const auto grey = [](Rgb c) { return c.r == c.g && c.g == c.b; };
  if (!rgb && grey(style.background) && grey(style.ink)) {
    out.channels = 1;
    out.pixels = mask.GreyBytes(style.background.r, style.ink.r);
  } else {
    out.pixels = mask.RgbBytes(style.background, style.ink);
  }
  return out;
}

ExportStatus SaveSvg(const std::filesystem::path& path, const ExportPicture& picture,
                     const ExportStyle& style, const GlyphSource* font) {
  ExportStatus why = ExportStatus::Written;
  const auto layout = LayOutPage(picture, style, font, &why);
  if (!layout) return why;
  return WriteWhole(path, SvgBytes(picture, style, *layout)) ? ExportStatus::Written
                                                              : ExportStatus::WriteFailed;
}

ExportStatus SavePdf(const std::filesystem::path& path, const ExportPicture& picture,
                     const ExportStyle& style, const GlyphSource* font) {
  ExportStatus why = ExportStatus::Written;
  const auto layout = LayOutPage(picture, style, font, &why);
  if (!layout) return why;
  const std::optional<std::string> bytes = PdfBytes(picture, style, *layout);
  return bytes && WriteWhole(path, *bytes) ? ExportStatus::Written : ExportStatus::WriteFailed;
}

ExportStatus SavePng(const std::filesystem::path& path, const ExportPicture& picture,
                     const ExportStyle& style, const GlyphSource* font, int width) {
  if (width < 16 || width > kMaxExportWidth) return ExportStatus::TooLarge;
  ExportStatus why = ExportStatus::Written;
  const auto layout = LayOutPage(picture, style, font, &why);
  if (!layout) return why;
  const PagePixels page = DrawPage(picture, style, *layout, width);
  std::filesystem::path temp = path;
  temp += ".new";
  std::error_code ec;
  if (!WritePngFile(temp, page.width, page.height, page.pixels.data(), page.channels)) {
    std::filesystem::remove(temp, ec);
    return ExportStatus::WriteFailed;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return ExportStatus::WriteFailed;
  }
  return ExportStatus::Written;
}

}  // namespace kavex
