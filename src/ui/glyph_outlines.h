// Text as outlines: the glyphs of a font as filled paths, so that a title
// in Japanese is drawn the same into an SVG file, a PDF file and a PNG
// picture without any of their readers needing a Japanese font.
//
// The glyphs come through GlyphSource: natively from a TrueType or
// OpenType file (a .ttc collection too) read by stb_truetype; the Windows
// program may offer the system's own glyph outlines behind the same
// interface.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/vec.h"

namespace kavex {

// A path of closed contours, filled by the non-zero rule.
enum class PathVerb : unsigned char {
  Move,   // 1 point: starts a contour
  Line,   // 1 point
  Quad,   // 2 points: control, end
  Cubic,  // 3 points: control, control, end
  Close,  // 0 points: back to the contour's start
};

struct Path {
  std::vector<PathVerb> verbs;
  std::vector<Vec2> points;

  void MoveTo(Vec2 p);
  void LineTo(Vec2 p);
  void QuadTo(Vec2 c, Vec2 p);
  void CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
  void Close();
  bool Empty() const { return verbs.empty(); }
  // Appends `other` with every point mapped by f.
  template <class F>
  void Append(const Path& other, F&& f) {
    verbs.insert(verbs.end(), other.verbs.begin(), other.verbs.end());
    for (const Vec2 p : other.points) points.push_back(f(p));
  }
};

// The number of points a verb takes.
std::size_t PointsOf(PathVerb v);

// The path's contours as polygons: curves replaced by chords no further
// than `tolerance` from them (in the path's units).
std::vector<std::vector<Vec2>> FlattenPath(const Path& path, double tolerance);

// One glyph in em units: 1 is the font's em, y up from the baseline, x
// from the pen position.
struct Glyph {
  Path outline;
  double advance = 0;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The glyph of the character; nothing when the font has none for it.
  virtual std::optional<Glyph> GlyphOf(char32_t c) const = 0;
  // How far the font reaches above and below the baseline, in em (both
  // positive).
  virtual double Ascent() const = 0;
  virtual double Descent() const = 0;
};

// The font at `path` (TrueType or OpenType, `index` of a collection);
// nothing when the file cannot be read or is no font.
std::unique_ptr<GlyphSource> OpenFontFile(const std::filesystem::path& path, int index = 0);

// The same from the font's bytes (a font the system hands out whole).
std::unique_ptr<GlyphSource> OpenFontBytes(std::string bytes, int index = 0);

// Fonts with Japanese glyphs where Linux distributions and Windows keep
// them: the system's font folders first, then `windowsFonts` (the
// Windows fonts folder, when known).
std::vector<std::filesystem::path> JapaneseFontCandidates(
    const std::filesystem::path& windowsFonts = {});

// The first of `candidates` that opens and has a glyph for "あ" and "図";
// nothing when none does.
std::unique_ptr<GlyphSource> FindJapaneseFont(std::span<const std::filesystem::path> candidates);

// A line of text laid out in one font: the glyphs side by side from the
// origin on the baseline, y up, em = `em`.
struct TextLine {
  Path outline;
  double width = 0;
  double ascent = 0;
  double descent = 0;
  std::size_t missing = 0;  // characters the font has no glyph for: left as a gap
};
TextLine LayOutText(const GlyphSource& font, std::string_view utf8, double em);

}  // namespace kavex
