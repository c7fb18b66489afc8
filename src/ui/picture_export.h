// The picture as files to show it with: a PNG image, an SVG drawing and a
// PDF page, the same page each way. The picture is fitted to a landscape
// A4 or A3 page inside its margins, each line at the weight of its class
// (or all at one plain weight), in one ink on white or, as the preview,
// on black; an optional title line under it, in any script the font has,
// drawn as the font's outlines so that no reader needs the font.
//
// SVG and PDF are vectors in millimetres on the page; the PNG is the same
// page drawn at a chosen width in pixels with antialiased lines. Each
// file is written whole into a new file beside the target first, which
// then takes its place: a write cut short leaves what was there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/line_classes.h"
#include "engine/line_model.h"
#include "geometry/vec.h"
#include "ui/canvas.h"
#include "ui/glyph_outlines.h"
#include "ui/line_weights.h"

namespace kavex {

// What is drawn: picture lines (x right, y up; ProjectionLines,
// PerspectiveLines or the lines of a ClassedLines) and their classes, one
// per line, or none: every line at the plain weight. Lines without finite
// ends are left out.
struct ExportPicture {
  std::span<const Tacline> lines;
  std::span<const LineClass> classes;
};

enum class Paper { A4, A3 };

// Millimetres.
struct PageSize {
  double width = 0;
  double height = 0;
};

// The paper lying on its long side, and the margin kept free on it.
PageSize LandscapePage(Paper paper);
double PageMargin(Paper paper);

// Lines without classes, or with weights off, are drawn this wide (mm).
inline constexpr double kPlainLineWeight = 0.25;

struct ExportStyle {
  Paper paper = Paper::A4;
  Rgb background = colors::White;
  Rgb ink = colors::Black;
  bool weights = true;  // each class at its weight, else all plain
  LineWeights lineWeights;
  std::string title;  // UTF-8, one line; none when empty

  // On black in the preview's colour for the projection or the
  // perspective.
  static ExportStyle OnBlack(bool projection);
};

// Where everything lands on the page.
struct PageLayout {
  PageSize page;
  double scale = 1;   // millimetres per picture unit
  Vec2 from;          // the picture point at the middle of the drawing area
  Vec2 to;            // that middle on the page (mm, y down)
  Path title;         // on the page (mm, y down); empty without a title
  std::size_t titleMissing = 0;  // characters of the title the font has no glyph for

  // A picture point on the page.
  Vec2 ToPage(Vec2 p) const { return Vec2{to.x + (p.x - from.x) * scale, to.y - (p.y - from.y) * scale}; }
};

enum class ExportStatus {
  Written,
  NoLines,      // no line with finite ends, or all of them one point
  NoFont,       // a title, and no font to draw it with
  TooLarge,     // a PNG wider than kMaxExportWidth or narrower than 16 pixels
  WriteFailed,  // the file could not be written; what was there is left
};

// The widest PNG (pixels); its height follows the page.
inline constexpr int kMaxExportWidth = 12000;

// The width of a line of class `c` in the style (mm).
double LineWidth(const ExportStyle& style, std::optional<LineClass> c);

// The page: the lines' bounding box centred in the area inside the
// margins and above the title, as large as fits with the widest line's
// half width to spare. `font` draws the title; it may be null without one.
// Nothing when there is no line to fit (NoLines) or a title but no font
// (NoFont).
std::optional<PageLayout> LayOutPage(const ExportPicture& picture, const ExportStyle& style,
                                     const GlyphSource* font, ExportStatus* why = nullptr);

// The lines on the page as they are drawn, thin ones first so that thick
// ones lie on top: a group per width (per class present, or one for a
// picture without classes), each segment from and to a point on the page
// (mm, y down). What the files below draw, and what any other drawing of
// the page (a metafile) should draw.
struct StrokeGroup {
  std::optional<LineClass> cls;
  double width = 0;  // mm
  std::vector<std::pair<Vec2, Vec2>> segments;
};
std::vector<StrokeGroup> PageStrokes(const ExportPicture& picture, const ExportStyle& style,
                                     const PageLayout& layout);

// The files' bytes for a page laid out by LayOutPage.
std::string SvgBytes(const ExportPicture& picture, const ExportStyle& style,
                     const PageLayout& layout);
// Nothing when the content could not be compressed (memory).
std::optional<std::string> PdfBytes(const ExportPicture& picture, const ExportStyle& style,
                                    const PageLayout& layout);

// The page drawn `width` pixels wide (the height in proportion to the
// page, rounded): its pixels rows top to bottom, each one byte of grey
// when the ink and the background are both grey (black on white), else
// three (R, G, B); or three always with `rgb`.
struct PagePixels {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<std::uint8_t> pixels;
};
PagePixels DrawPage(const ExportPicture& picture, const ExportStyle& style,
                    const PageLayout& layout, int width, bool rgb = false);
// The pixel height of a page drawn `width` pixels wide.
int PageHeightPixels(const PageLayout& layout, int width);

// Lays out the page and writes it as an SVG, a PDF or a PNG file.
ExportStatus SaveSvg(const std::filesystem::path& path, const ExportPicture& picture,
                     const ExportStyle& style, const GlyphSource* font);
ExportStatus SavePdf(const std::filesystem::path& path, const ExportPicture& picture,
                     const ExportStyle& style, const GlyphSource* font);
ExportStatus SavePng(const std::filesystem::path& path, const ExportPicture& picture,
                     const ExportStyle& style, const GlyphSource* font, int width);

}  // namespace kavex
