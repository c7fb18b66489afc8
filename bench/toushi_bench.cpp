// The redraw of the main window on a software raster: Toushi (both
// projections rebuilt, the preview cleared and drawn) and one accepted mouse
// move in the top view while dragging (both camera diagrams redrawn, then
// Toushi). Scenes of 100,000 segments: long random segments across a
// 24,000-unit cube (the worst case for the raster), and short edges as a
// detailed drawing has them.
#include <benchmark/benchmark.h>

#include <random>

#include "ui/main_form.h"
#include "ui/memory_controls.h"
#include "ui/raster_canvas.h"

namespace {

using kavex::cadpt;

enum Scene { kLong = 0, kShort = 1 };

void Fill(kavex::LineModel& m, std::size_t segments, Scene scene) {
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
  fill(m.RightLines, segments * 2 / 5, kavex::MenRight);
  fill(m.LeftLines, segments * 2 / 5, kavex::MenLeft);
  fill(m.PlanLines, segments - 2 * (segments * 2 / 5), kavex::MenPlan);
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

  Window(std::size_t segments, Scene scene, bool projection) {
    form.FormCreate();
    controls.Check(kavex::CheckId::CheckBox4) = projection;
    controls.Edit(kavex::EditId::Edit5) = "-10";
    Fill(form.Model, segments, scene);
    form.Toushi();  // output sets at their size
  }
};

void SetCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Args: segments, scene, projection (1) or perspective (0).
void BM_Toushi(benchmark::State& state) {
  Window w(static_cast<std::size_t>(state.range(0)), static_cast<Scene>(state.range(1)),
           state.range(2) != 0);
  for (auto _ : state) {
    w.form.Toushi();
    benchmark::DoNotOptimize(w.image1.Pixel(162, 153));
  }
  SetCounters(state);
}

void BM_DragMove(benchmark::State& state) {
  Window w(static_cast<std::size_t>(state.range(0)), static_cast<Scene>(state.range(1)),
           state.range(2) != 0);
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

BENCHMARK(BM_Toushi)
    ->ArgNames({"segments", "short", "projection"})
    ->Args({100'000, kLong, 0})
    ->Args({100'000, kLong, 1})
    ->Args({100'000, kShort, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove)
    ->ArgNames({"segments", "short", "projection"})
    ->Args({100'000, kLong, 0})
    ->Args({100'000, kShort, 0})
    ->Unit(benchmark::kMillisecond);
