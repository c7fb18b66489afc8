// The projection of a large scene, beside a plain copy of the same input
// arrays into the two output arrays (the memory-traffic floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "bench_support.h"
#include "engine/projection.h"

namespace {

using kavex::bench::RandomScene;

// Redraws of the outputs of `m`, whose outputs are already at their size.
void RunRebuilds(benchmark::State& state, kavex::LineModel& m) {
  kavex::RebuildOutputs(m, 45.0, -10.0);
  for (auto _ : state) {
    kavex::RebuildOutputs(m, 45.0, -10.0);
    benchmark::DoNotOptimize(m.PerspectiveLines.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_segment"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Projection(benchmark::State& state) {
  kavex::LineModel m = RandomScene(static_cast<std::size_t>(state.range(0)));
  RunRebuilds(state, m);
}

// The same scene with the camera in its middle: about half of it lies
// behind the camera and many segments cross its plane, so every redraw
// takes the second pass that clips at the near plane.
void BM_ProjectionCameraInside(benchmark::State& state) {
  kavex::LineModel m = RandomScene(static_cast<std::size_t>(state.range(0)));
  m.CameraX = m.CameraY = m.CameraZ = 0;
  RunRebuilds(state, m);
}

void BM_PlainCopy(benchmark::State& state) {
  kavex::LineModel m = RandomScene(static_cast<std::size_t>(state.range(0)));
  kavex::RebuildOutputs(m, 45.0, -10.0);
  for (auto _ : state) {
    auto* proj = m.ProjectionLines.data();
    auto* pers = m.PerspectiveLines.data();
    for (const kavex::LineSet* set : {&m.RightLines(), &m.LeftLines(), &m.PlanLines()}) {
      std::copy(set->begin(), set->end(), proj);
      std::copy(set->begin(), set->end(), pers);
      proj += set->size();
      pers += set->size();
    }
    benchmark::DoNotOptimize(m.PerspectiveLines.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_segment"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Projection)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionCameraInside)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
