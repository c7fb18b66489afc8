// The redraw of the main window on a software raster: Toushi (both
// projections rebuilt, the preview cleared and drawn) and one accepted mouse
// move in the top view while dragging (both camera diagrams redrawn, then
// Toushi). Scenes of 100,000 segments: long random segments across a
// 24,000-unit cube (the worst case for the raster), short edges as a
// detailed drawing has them, and a building whose three views are walls
// (for "隠線を消す"; the other two scenes make none: their views are not
// flat).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>

#include "engine/hidden_lines.h"

#include "ui/main_form.h"
#include "ui/memory_controls.h"
#include "ui/raster_canvas.h"

namespace {

using kavex::cadpt;

enum Scene { kLong = 0, kShort = 1, kBuilding = 2 };

// A building of flat views, as captures make them: the front elevation
// (y = 0) 24,000 wide and 12,000 high, the side elevation (x = 0) as large,
// each a grid of windows (a frame with a cross), and a floor plan at
// z = 6,000 of rooms, shifted 6,000 toward the camera so that its front
// part stands out through both elevations. Two fifths of the segments in
// each elevation, the rest in the plan.
void FillBuilding(kavex::LineModel& m, std::size_t segments) {
  const auto rect = [](kavex::LineSet& set, kavex::Men men, auto at, double u0, double v0,
                       double u1, double v1) {
    const cadpt a = at(u0, v0), b = at(u1, v0), c = at(u1, v1), d = at(u0, v1);
    for (const auto& [p, q] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}})
      set.push_back(kavex::Tacline{p, q, men});
  };
  const auto elevation = [&](kavex::LineSet& set, kavex::Men men, std::size_t n, auto at) {
    rect(set, men, at, 0, 0, 24000, 12000);
    // Windows of six segments on a grid of about n / 6 cells.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n) / 6)));
    const double cu = 24000.0 / side, cv = 12000.0 / side;
    for (int i = 0; i < side && set.size() + 6 <= n; ++i) {
      for (int j = 0; j < side && set.size() + 6 <= n; ++j) {
        const double u0 = i * cu + cu * 0.2, u1 = i * cu + cu * 0.8;
        const double v0 = j * cv + cv * 0.2, v1 = j * cv + cv * 0.8;
        rect(set, men, at, u0, v0, u1, v1);
        set.push_back(kavex::Tacline{at((u0 + u1) / 2, v0), at((u0 + u1) / 2, v1), men});
        set.push_back(kavex::Tacline{at(u0, (v0 + v1) / 2), at(u1, (v0 + v1) / 2), men});
      }
    }
  };
  const std::size_t each = segments * 2 / 5;
  elevation(m.RightLines(), kavex::MenRight, each, [](double u, double v) { return cadpt{u, 0, v}; });
  elevation(m.LeftLines(), kavex::MenLeft, each, [](double u, double v) { return cadpt{0, u, v}; });
  // The plan: its outline, then rooms of four segments.
  const std::size_t rest = segments - m.RightLines().size() - m.LeftLines().size();
  const auto floor = [](double u, double v) { return cadpt{u - 6000, v - 6000, 6000}; };
  rect(m.PlanLines(), kavex::MenPlan, floor, 0, 0, 24000, 24000);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rest) / 4)));
  const double c = 24000.0 / side;
  for (int i = 0; i < side && m.PlanLines().size() + 4 <= rest; ++i) {
    for (int j = 0; j < side && m.PlanLines().size() + 4 <= rest; ++j)
      rect(m.PlanLines(), kavex::MenPlan, floor, i * c + c * 0.1, j * c + c * 0.1, i * c + c * 0.9,
           j * c + c * 0.9);
  }
}

void Fill(kavex::LineModel& m, std::size_t segments, Scene scene) {
  if (scene == kBuilding) return FillBuilding(m, segments);
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-12000, 12000);
  std::uniform_real_distribution<double> step(-300, 300);
  auto fill = [&](kavex::LineSet& set, std::size_t n, kavex::Men men) {
    set.resize(n);
    for (auto& s : set) {
      s.stpt = {coord(rng), coord(rng), coord(rng)};
      s.edpt = scene == kLong ? cadpt{coord(rng), coord(rng), coord(rng)}
                              : cadpt{s.stpt.x + step(rng), s.stpt.y + step(rng),
                                      s.stpt.z + step(rng)};
      s.men = men;
    }
  };
  fill(m.RightLines(), segments * 2 / 5, kavex::MenRight);
  fill(m.LeftLines(), segments * 2 / 5, kavex::MenLeft);
  fill(m.PlanLines(), segments - 2 * (segments * 2 / 5), kavex::MenPlan);
}

struct Window {
  kavex::RasterCanvas image1{kavex::kPreviewSize.width, kavex::kPreviewSize.height};
  kavex::RasterCanvas image2{kavex::kCameraViewSize.width, kavex::kCameraViewSize.height};
  kavex::RasterCanvas image3{kavex::kCameraViewSize.width, kavex::kCameraViewSize.height};
  kavex::MemoryControls controls{image1, image2, image3};
  kavex::TForm3 form{Env()};

  kavex::MainFormEnv Env() {
    kavex::MainFormEnv env;
    env.Controls = &controls;  // no settings file: defaults
    return env;
  }

  Window(std::size_t segments, Scene scene, bool projection, bool hideLines = false) {
    form.FormCreate();
    controls.Check(kavex::CheckId::CheckBox4) = projection;
    controls.Edit(kavex::EditId::Edit5) = "-10";
    Fill(form.Model, segments, scene);
    // Output sets at their size, the walls worked out.
    if (hideLines != form.HideLinesChecked()) {
      form.HideLinesClick();
    } else {
      form.Toushi();
    }
  }
};

void SetCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Args: segments, scene, projection (1) or perspective (0), hidden lines
// removed (1) or not (0).
void BM_Toushi(benchmark::State& state) {
  Window w(static_cast<std::size_t>(state.range(0)), static_cast<Scene>(state.range(1)),
           state.range(2) != 0, state.range(3) != 0);
  if (state.range(3) != 0 && w.form.VisibleLines() == nullptr)
    state.SkipWithError("no hidden lines removed");
  for (auto _ : state) {
    w.form.Toushi();
    benchmark::DoNotOptimize(w.image1.Pixel(162, 153));
  }
  SetCounters(state);
}

void BM_DragMove(benchmark::State& state) {
  Window w(static_cast<std::size_t>(state.range(0)), static_cast<Scene>(state.range(1)),
           state.range(2) != 0, state.range(3) != 0);
  w.form.Image2MouseDown(100, 100);
  int i = 0;
  for (auto _ : state) {
    const int p = 100 + (i++ & 1);  // every move is accepted
    w.form.Image2MouseMove(p, p);
    benchmark::DoNotOptimize(w.image1.Pixel(162, 153));
  }
  if (w.form.Model.CameraX != -10000 && w.form.Model.CameraX != -9800)
    state.SkipWithError("the drag was not accepted");
  SetCounters(state);
}

}  // namespace

// The walls of the building's three views, worked out from the lines (once
// per change of the views, not per redraw).
void BM_BuildingWalls(benchmark::State& state) {
  kavex::LineModel m;
  FillBuilding(m, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t walls = 0;
    for (const kavex::Men men : {kavex::MenRight, kavex::MenLeft, kavex::MenPlan})
      walls += kavex::ViewWalls(m.InputSet(men), men).size();
    benchmark::DoNotOptimize(walls);
  }
  SetCounters(state);
}

// Scene 2 is the building; hide = 1 removes its hidden lines.
BENCHMARK(BM_Toushi)
    ->ArgNames({"segments", "scene", "projection", "hide"})
    ->Args({100'000, kLong, 0, 0})
    ->Args({100'000, kLong, 1, 0})
    ->Args({100'000, kShort, 0, 0})
    ->Args({100'000, kBuilding, 0, 0})
    ->Args({100'000, kBuilding, 0, 1})
    ->Args({100'000, kBuilding, 1, 0})
    ->Args({100'000, kBuilding, 1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove)
    ->ArgNames({"segments", "scene", "projection", "hide"})
    ->Args({100'000, kLong, 0, 0})
    ->Args({100'000, kShort, 0, 0})
    ->Args({100'000, kBuilding, 0, 0})
    ->Args({50'000, kBuilding, 0, 1})
    ->Args({100'000, kBuilding, 0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildingWalls)->Arg(100'000)->Unit(benchmark::kMillisecond);
