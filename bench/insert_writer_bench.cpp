// The insert file of a large picture: 2 million perspective lines (random
// segments across a 24,000-unit cube, fixed seed, the default camera) made
// into the DXF file the insert hands to the CAD application, and written to
// a file in the build folder. Speeds are in file bytes per second, building
// the text and saving it together.
//
//   BM_InsertFile          MakeInsertPicture + SaveInsertPicture, as the
//                          program writes it
//   BM_InsertFileLineList  the same bytes through the list writers
//                          (WriteDxfLine, one string per pair) and
//                          SaveLineList, for comparison
//   BM_PeakMemory/<path>   the peak resident size of one write in a fresh
//                          child process (getrusage ru_maxrss): the model
//                          alone (model_MiB), and the growth during the write
//
// --lines=N changes the number of lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "common/line_list.h"
#include "dxf/dxf_writer.h"
#include "engine/projection.h"
#include "ui/insert_picture.h"

namespace {

std::size_t gLines = 2'000'000;
std::filesystem::path gSelf;
std::filesystem::path gOut;

const std::array<bool, 3> kAllShown{true, true, true};

kavex::LineModel MakeModel(std::size_t segments) {
  kavex::LineModel m = kavex::bench::RandomScene(segments);
  kavex::RebuildOutputs(m, 45, -10);
  return m;
}

const kavex::LineModel& Model() {
  static const kavex::LineModel model = MakeModel(gLines);
  return model;
}

// The file as the program writes it.
bool WriteFast(const kavex::LineModel& m) {
  const auto pic = kavex::MakeInsertPicture(m, false, kAllShown);
  return pic && kavex::SaveInsertPicture(*pic, gOut);
}

// The same file through the list writers: what MakeInsertPicture built
// before, one string per pair.
bool WriteLineList(const kavex::LineModel& m) {
  const auto [lo, hi] = kavex::FiniteBounds(m.PerspectiveLines).value_or(kavex::LineBounds{});
  const double cx = lo.x + (hi.x - lo.x) / 2;
  const double cy = lo.y + (hi.y - lo.y) / 2;
  kavex::DxfLineList list;
  kavex::WriteDxfHeader(list);
  kavex::WriteDxfLtypeTable(list);
  kavex::WriteDxfEntitiesStart(list);
  for (const kavex::Tacline& l : m.PerspectiveLines) {
    if (!kavex::IsFiniteLine(l)) continue;
    kavex::WriteDxfLine(list, kavex::TAcadPoint{l.stpt.x - cx, l.stpt.y - cy, l.stpt.z},
                        kavex::TAcadPoint{l.edpt.x - cx, l.edpt.y - cy, l.edpt.z}, "0", "BYLAYER",
                        256);
  }
  kavex::WriteDxfEnd(list);
  return kavex::SaveLineList(list, gOut);
}

void Run(benchmark::State& state, bool (*write)(const kavex::LineModel&)) {
  const kavex::LineModel& m = Model();
  for (auto _ : state) {
    if (!write(m)) {
      state.SkipWithError("the file was not written");
      return;
    }
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(gOut, ec);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * m.PerspectiveLines.size()));
  state.counters["file_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

void BM_InsertFile(benchmark::State& state) { Run(state, WriteFast); }
BENCHMARK(BM_InsertFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_InsertFileLineList(benchmark::State& state) { Run(state, WriteLineList); }
BENCHMARK(BM_InsertFileLineList)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// --- Peak memory ------------------------------------------------------------

using kavex::bench::MaxRssKiB;

// Child side: builds the model, writes the file once by one path, and
// prints the peak resident size before and after the write, in KiB.
int PeakMemoryChild(std::string_view path) {
  const kavex::LineModel& m = Model();
  const long before = MaxRssKiB();
  const bool ok = path == "LineList" ? WriteLineList(m) : WriteFast(m);
  std::printf("%ld %ld\n", before, MaxRssKiB());
  return ok ? 0 : 1;
}

void BM_PeakMemory(benchmark::State& state, const char* path) {
  long before = 0, after = 0;
  bool ok = false;
  for (auto _ : state) {
    ok = kavex::bench::ChildPeakMemory(kavex::bench::ShellQuote(gSelf.string()) + " --lines=" +
                                           std::to_string(gLines) + " --peak-memory-child " + path,
                                       before, after);
  }
  if (!ok) {
    state.SkipWithError("the child process failed");
    return;
  }
  state.counters["model_MiB"] = static_cast<double>(before) / 1024.0;
  state.counters["peak_MiB"] = static_cast<double>(after) / 1024.0;
  state.counters["growth_MiB"] = static_cast<double>(after - before) / 1024.0;
}
BENCHMARK_CAPTURE(BM_PeakMemory, InsertFile, "InsertFile")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, LineList, "LineList")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  const char* child = nullptr;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--lines=")) {
      gLines = std::stoul(std::string(arg.substr(8)));
    } else if (arg == "--peak-memory-child" && i + 1 < argc) {
      child = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  gOut = std::filesystem::path(KAVEX_BENCH_DATA_DIR) / "insert_writer_bench.dxf";
  if (child != nullptr) return PeakMemoryChild(child);

  std::error_code ec;
  gSelf = std::filesystem::read_symlink("/proc/self/exe", ec);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::AddCustomContext("insert_file", gOut.string());
  benchmark::AddCustomContext("lines", std::to_string(gLines));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(gOut, ec);
  return 0;
}
