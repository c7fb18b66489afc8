#include "ui/glyph_outlines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "common/file_bytes.h"
#include "common/utf8_text.h"

// The font reader: one header of Debian's libstb-dev, compiled here only,
// its functions kept to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace kavex {

void Path::MoveTo(Vec2 p) {
  verbs.push_back(PathVerb::Move);
  points.push_back(p);
}
void Path::LineTo(Vec2 p) {
  verbs.push_back(PathVerb::Line);
  points.push_back(p);
}
void Path::QuadTo(Vec2 c, Vec2 p) {
  verbs.push_back(PathVerb::Quad);
  points.push_back(c);
  points.push_back(p);
}
void Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
  verbs.push_back(PathVerb::Cubic);
  points.push_back(c1);
  points.push_back(c2);
  points.push_back(p);
}
void Path::Close() { verbs.push_back(PathVerb::Close); }

std::size_t PointsOf(PathVerb v) {
  switch (v) {
    case PathVerb::Move:
    case PathVerb::Line: return 1;
    case PathVerb::Quad: return 2;
    case PathVerb::Cubic: return 3;
    case PathVerb::Close: return 0;
  }
  return 0;
}

std::vector<std::vector<Vec2>> FlattenPath(const Path& path, double tolerance) {
  std::vector<std::vector<Vec2>> contours;
  const double tol = tolerance > 0 ? tolerance : 1e-3;
  const auto steps = [&](double bend, double factor) {
    const double n = std::ceil(std::sqrt(bend * factor / tol));
    return std::clamp(std::isfinite(n) ? static_cast<int>(n) : 1, 1, 100);
  };
  std::size_t at = 0;
  Vec2 pen{};
  for (const PathVerb v : path.verbs) {
    const Vec2* p = path.points.data() + at;
    at += PointsOf(v);
    switch (v) {
      case PathVerb::Move:
        contours.push_back({p[0]});
        pen = p[0];
        break;
      case PathVerb::Line:
        if (contours.empty()) contours.push_back({pen});
        contours.back().push_back(p[0]);
        pen = p[0];
        break;
      case PathVerb::Quad: {
        if (contours.empty()) contours.push_back({pen});
        // A chord over 1/n of the parameter strays at most |p0 - 2c + p1| / (4 n^2).
        const int n = steps(Length(pen - 2.0 * p[0] + p[1]), 0.25);
        for (int k = 1; k <= n; ++k) {
          const double t = static_cast<double>(k) / n, s = 1 - t;
          contours.back().push_back(s * s * pen + 2 * s * t * p[0] + t * t * p[1]);
        }
        pen = p[1];
        break;
      }
      case PathVerb::Cubic: {
        if (contours.empty()) contours.push_back({pen});
        const double bend = std::max(Length(pen - 2.0 * p[0] + p[1]), Length(p[0] - 2.0 * p[1] + p[2]));
        const int n = steps(bend, 0.75);
        for (int k = 1; k <= n; ++k) {
          const double t = static_cast<double>(k) / n, s = 1 - t;
          contours.back().push_back(s * s * s * pen + 3 * s * s * t * p[0] + 3 * s * t * t * p[1] +
                                    t * t * t * p[2]);
        }
        pen = p[2];
        break;
      }
      case PathVerb::Close:
        if (!contours.empty()) pen = contours.back().front();
        break;
    }
  }
  return contours;
}

namespace {

class TrueTypeFont : public GlyphSource {
 public:
  static std::unique_ptr<TrueTypeFont> Open(std::string bytes, int index) {
    auto font = std::unique_ptr<TrueTypeFont>(new TrueTypeFont);
    if (bytes.size() < 12) return nullptr;
    font->bytes_ = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(font->bytes_.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, index);
    if (offset < 0 || static_cast<std::size_t>(offset) >= font->bytes_.size()) return nullptr;
    if (!stbtt_InitFont(&font->info_, data, offset)) return nullptr;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info_, &ascent, &descent, &gap);
    font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->info_, 1.0f);
    if (!(font->scale_ > 0)) return nullptr;
    font->ascent_ = ascent * font->scale_;
    font->descent_ = -descent * font->scale_;
    return font;
  }

  std::optional<Glyph> GlyphOf(char32_t c) const override {
    const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(c));
    if (glyph == 0) return std::nullopt;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
    g.advance = advance * scale_;
    stbtt_vertex* v = nullptr;
    const int n = stbtt_GetGlyphShape(&info_, glyph, &v);
    bool open = false;
    for (int k = 0; k < n; ++k) {
      const Vec2 p{v[k].x * scale_, v[k].y * scale_};
      switch (v[k].type) {
        case STBTT_vmove:
          if (open) g.outline.Close();
          g.outline.MoveTo(p);
          open = true;
          break;
        case STBTT_vline: g.outline.LineTo(p); break;
        case STBTT_vcurve: g.outline.QuadTo(Vec2{v[k].cx * scale_, v[k].cy * scale_}, p); break;
        case STBTT_vcubic:
          g.outline.CubicTo(Vec2{v[k].cx * scale_, v[k].cy * scale_},
                            Vec2{v[k].cx1 * scale_, v[k].cy1 * scale_}, p);
          break;
        default: break;
      }
    }
    if (open) g.outline.Close();
    stbtt_FreeShape(&info_, v);
    return g;
  }

  double Ascent() const override { return ascent_; }
  double Descent() const override { return descent_; }

 private:
  TrueTypeFont() = default;

  std::string bytes_;  // the font file, which info_ points into
  stbtt_fontinfo info_{};
  double scale_ = 0;
  double ascent_ = 0;
  double descent_ = 0;
};

}  // namespace

std::unique_ptr<GlyphSource> OpenFontFile(const std::filesystem::path& path, int index) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return nullptr;
  return TrueTypeFont::Open(std::move(*bytes), index);
}

std::unique_ptr<GlyphSource> OpenFontBytes(std::string bytes, int index) {
  return TrueTypeFont::Open(std::move(bytes), index);
}

std::vector<std::filesystem::path> JapaneseFontCandidates(const std::filesystem::path& windowsFonts) {
  std::vector<std::filesystem::path> paths = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
      "/usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
  };
  if (!windowsFonts.empty()) {
    for (const char* name : {"meiryo.ttc", "YuGothM.ttc", "YuGothR.ttc", "msgothic.ttc"})
      paths.push_back(windowsFonts / name);
  }
  return paths;
}

std::unique_ptr<GlyphSource> FindJapaneseFont(std::span<const std::filesystem::path> candidates) {
  for (const std::filesystem::path& p : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    auto font = OpenFontFile(p);
    if (font && font->GlyphOf(U'あ') && font->GlyphOf(U'図')) return font;
  }
  return nullptr;
}

TextLine LayOutText(const GlyphSource& font, std::string_view utf8, double em) {
  TextLine line;
  line.ascent = font.Ascent() * em;
  line.descent = font.Descent() * em;
  double pen = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, i);
    if (const std::optional<Glyph> g = font.GlyphOf(c)) {
      line.outline.Append(g->outline, [&](Vec2 p) { return Vec2{pen + p.x * em, p.y * em}; });
      pen += g->advance * em;
    } else {
      ++line.missing;
      pen += 0.5 * em;
    }
  }
  line.width = pen;
  return line;
}

}  // namespace kavex
