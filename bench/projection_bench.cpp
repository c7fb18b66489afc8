// The projection of a large scene, beside a plain copy of the same input
// arrays into the two output arrays (the memory-traffic floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/projection.h"

namespace {

kavex::LineModel MakeScene(std::size_t segments) {
  kavex::LineModel m;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-12000, 12000);
  auto fill = [&](kavex::LineSet& set, std::size_t n, kavex::Men men) {
    set.resize(n);
    for (auto& s : set) {
      s.stpt = {coord(rng), coord(rng), coord(rng)};
      s.edpt = {coord(rng), coord(rng), coord(rng)};
      s.men = men;
    }
  };
  fill(m.RightLines, segments * 2 / 5, kavex::MenRight);
  fill(m.LeftLines, segments * 2 / 5, kavex::MenLeft);
  fill(m.PlanLines, segments - 2 * (segments * 2 / 5), kavex::MenPlan);
  return m;
}

void BM_Projection(benchmark::State& state) {
  kavex::LineModel m = MakeScene(static_cast<std::size_t>(state.range(0)));
  kavex::RebuildOutputs(m, 45.0, -10.0);  // outputs already at their size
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

void BM_PlainCopy(benchmark::State& state) {
  kavex::LineModel m = MakeScene(static_cast<std::size_t>(state.range(0)));
  kavex::RebuildOutputs(m, 45.0, -10.0);
  for (auto _ : state) {
    auto* proj = m.ProjectionLines.data();
    auto* pers = m.PerspectiveLines.data();
    for (const kavex::LineSet* set : {&m.RightLines, &m.LeftLines, &m.PlanLines}) {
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
