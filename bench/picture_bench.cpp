// The pictures for a presentation: the line classes of a picture of
// 100,000 segments, and that picture written as SVG, PDF and PNG.
//
// Two buildings of flat views: "windows", a front and a side elevation
// 24,000 wide and 12,000 high, each a grid of windows, and a floor plan of
// rooms, as toushi_bench builds it; and "round", a round tower whose
// elevations' outlines are arcs of many short chords (as a capture makes
// of curves), the worst case for the outline: thousands of picture lines
// run along the walls' edges.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>

#include "engine/hidden_lines.h"
#include "engine/line_classes.h"
#include "engine/projection.h"
#include "ui/glyph_outlines.h"
#include "ui/picture_export.h"

namespace {

using kavex::cadpt;
using kavex::LineModel;
using kavex::LineSet;
using kavex::Men;
using kavex::Tacline;

void Rect(LineSet& set, Men men, auto at, double u0, double v0, double u1, double v1) {
  const cadpt a = at(u0, v0), b = at(u1, v0), c = at(u1, v1), d = at(u0, v1);
  for (const auto& [p, q] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}}) set.push_back(Tacline{p, q, men});
}

// A grid of windows (a frame with a cross) on an elevation until it holds n
// segments.
void Windows(LineSet& set, Men men, std::size_t n, auto at, double width, double height) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n) / 6)));
  const double cu = width / side, cv = height / side;
  for (int i = 0; i < side && set.size() + 6 <= n; ++i) {
    for (int j = 0; j < side && set.size() + 6 <= n; ++j) {
      const double u0 = i * cu + cu * 0.2, u1 = i * cu + cu * 0.8;
      const double v0 = j * cv + cv * 0.2, v1 = j * cv + cv * 0.8;
      Rect(set, men, at, u0, v0, u1, v1);
      set.push_back(Tacline{at((u0 + u1) / 2, v0), at((u0 + u1) / 2, v1), men});
      set.push_back(Tacline{at(u0, (v0 + v1) / 2), at(u1, (v0 + v1) / 2), men});
    }
  }
}

LineModel Building(std::size_t segments, bool round) {
  LineModel m;
  const std::size_t each = segments * 2 / 5;
  const auto front = [](double u, double v) { return cadpt{u, 0, v}; };
  const auto gable = [](double u, double v) { return cadpt{0, u, v}; };
  for (const auto& [set, men, at] : {std::tuple{&m.RightLines(), kavex::MenRight, +front},
                                     std::tuple{&m.LeftLines(), kavex::MenLeft, +gable}}) {
    if (round) {
      // The foot, the sides, and a dome of `each / 4` chords on top.
      const std::size_t chords = each / 4;
      set->push_back(Tacline{at(0, 0), at(24000, 0), men});
      set->push_back(Tacline{at(24000, 0), at(24000, 12000), men});
      set->push_back(Tacline{at(0, 12000), at(0, 0), men});
      for (std::size_t k = 0; k < chords; ++k) {
        const double a0 = std::numbers::pi * k / chords, a1 = std::numbers::pi * (k + 1) / chords;
        set->push_back(Tacline{at(12000 + 12000 * std::cos(a0), 12000 + 6000 * std::sin(a0)),
                               at(12000 + 12000 * std::cos(a1), 12000 + 6000 * std::sin(a1)), men});
      }
    } else {
      Rect(*set, men, at, 0, 0, 24000, 12000);
    }
    Windows(*set, men, each, at, 24000, 12000);
  }
  const std::size_t rest = segments - m.RightLines().size() - m.LeftLines().size();
  const auto floor = [](double u, double v) { return cadpt{u, v, 0}; };
  Rect(m.PlanLines(), kavex::MenPlan, floor, 0, 0, 24000, 24000);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rest) / 4)));
  const double c = 24000.0 / side;
  for (int i = 0; i < side && m.PlanLines().size() + 4 <= rest; ++i)
    for (int j = 0; j < side && m.PlanLines().size() + 4 <= rest; ++j)
      Rect(m.PlanLines(), kavex::MenPlan, floor, i * c + c * 0.1, j * c + c * 0.1, i * c + c * 0.9,
           j * c + c * 0.9);
  m.CameraX = -30000;
  m.CameraY = -30000;
  m.CameraZ = 1600;
  return m;
}

struct Scene {
  LineModel model;
  std::vector<kavex::Wall> walls;
  kavex::Building building;
  kavex::PictureCamera camera;
  kavex::ClassedLines classed;

  Scene(bool round, bool projection) : model(Building(100'000, round)) {
    const double swing = projection ? -15 : 0;
    kavex::RebuildOutputs(model, 45, swing);
    for (const Men men : kavex::kAllMen)
      for (kavex::Wall& w : kavex::ViewWalls(model.InputSet(men), men)) walls.push_back(std::move(w));
    building = kavex::BuildingOfWalls(walls);
    camera = kavex::CameraOfPicture(model, projection, 45, swing);
    kavex::ClassifyLines(Picture(), {true, true, true}, building, camera, classed);
  }
  const LineSet& Picture() const {
    return camera.projection ? model.ProjectionLines : model.PerspectiveLines;
  }
};

const Scene& TheScene(bool round, bool projection) {
  static const Scene scenes[2][2] = {{Scene(false, false), Scene(false, true)},
                                     {Scene(true, false), Scene(true, true)}};
  return scenes[round][projection];
}

void BM_ClassifyLines(benchmark::State& state) {
  const Scene& s = TheScene(state.range(0) != 0, state.range(1) != 0);
  kavex::ClassedLines out;
  for (auto _ : state) {
    kavex::ClassifyLines(s.Picture(), {true, true, true}, s.building, s.camera, out);
    benchmark::DoNotOptimize(out.lines.data());
  }
  std::size_t counts[kavex::kLineClassCount] = {};
  for (const kavex::LineClass c : out.classes) ++counts[kavex::Index(c)];
  state.counters["lines"] = static_cast<double>(s.Picture().size());
  state.counters["ground"] = static_cast<double>(counts[0]);
  state.counters["outline"] = static_cast<double>(counts[1]);
  state.counters["detail"] = static_cast<double>(counts[3]);
}
BENCHMARK(BM_ClassifyLines)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"round", "projection"})
    ->Unit(benchmark::kMillisecond);

enum Format { kSvg = 0, kPdf = 1, kPng = 2 };

void BM_Save(benchmark::State& state) {
  const Scene& s = TheScene(false, false);
  const auto format = static_cast<Format>(state.range(0));
  const kavex::ExportPicture picture{s.classed.lines, s.classed.classes};
  kavex::ExportStyle style;
  const auto candidates = kavex::JapaneseFontCandidates();
  const auto font = kavex::FindJapaneseFont(candidates);
  if (font) style.title = "南東から見た外観";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      (std::string("kavex_picture_bench") + (format == kSvg ? ".svg" : format == kPdf ? ".pdf" : ".png"));
  for (auto _ : state) {
    const kavex::ExportStatus status =
        format == kSvg   ? kavex::SaveSvg(path, picture, style, font.get())
        : format == kPdf ? kavex::SavePdf(path, picture, style, font.get())
                         : kavex::SavePng(path, picture, style, font.get(), static_cast<int>(state.range(1)));
    if (status != kavex::ExportStatus::Written) state.SkipWithError("not written");
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_Save)
    ->Args({kSvg, 0})
    ->Args({kPdf, 0})
    ->Args({kPng, 2970})
    ->Args({kPng, 7016})
    ->ArgNames({"format", "width"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_DrawPage(benchmark::State& state) {
  const Scene& s = TheScene(false, false);
  const kavex::ExportPicture picture{s.classed.lines, s.classed.classes};
  const kavex::ExportStyle style;
  const auto layout = kavex::LayOutPage(picture, style, nullptr);
  for (auto _ : state) {
    const kavex::PagePixels page = kavex::DrawPage(picture, style, *layout, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(page.pixels.data());
  }
}
BENCHMARK(BM_DrawPage)->Arg(2970)->Arg(7016)->ArgName("width")->Unit(benchmark::kMillisecond);

}  // namespace
