// Reading a large DXF file, side by side in one run, all in MiB/s of file:
//   GetlineSplit    the file read line by line with std::getline, the
//                   plainest way to split it;
//   PlainLineSplit  the whole file read at once and split with memchr;
//   BlockLineSplit  the same through a small reused buffer (the floor);
//   ReadDxf         KAVEX's reader into a DxfModel;
//   Dime, Dxflib    other DXF libraries, when CMake found them;
// then the conversions to lines on the read model, the capture's drawing of
// the view alone and after the read, and the peak memory of each reader (and
// of the read with its view drawn) measured in a fresh child process.
//
// At start-up the file is generated into the build folder (the same bytes
// every run): dxf_read_bench.dxf, 50 MiB unless --dxf_size=N[K|M] is given.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_to_lines.h"
#include "engine/line_model.h"
#include "dxf/entity_model.h"
#include "bench_support.h"
#include "dxf_generator.h"
#include "dxf_libraries.h"
#include "ui/view_placement.h"

namespace {

std::filesystem::path gDxfPath;
kavex::DxfGeneratorCounts gCounts;
std::filesystem::path gSelf;  // this executable, for the peak-memory children

struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

FileBytes ReadWholeFile(const std::filesystem::path& path) {
  FileBytes bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size > 0) {
    bytes.data = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    bytes.size = std::fread(bytes.data.get(), 1, static_cast<std::size_t>(size), f);
  }
  std::fclose(f);
  return bytes;
}

std::size_t CountLines(const FileBytes& bytes) {
  const char* p = bytes.data.get();
  const char* end = p + bytes.size;
  std::size_t lines = 0;
  while (p < end) {
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    ++lines;
    if (!nl) break;
    p = static_cast<const char*>(nl) + 1;
  }
  return lines;
}

void SetFileBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(gCounts.bytes));
}

// --- The floor: read the file and find its lines ---------------------------

// Line by line through a std::ifstream into one reused std::string.
void BM_GetlineSplit(benchmark::State& state) {
  std::size_t lines = 0;
  std::string line;
  for (auto _ : state) {
    lines = 0;
    std::ifstream in(gDxfPath, std::ios::binary);
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  if (lines != gCounts.textLines) state.SkipWithError("wrong line count");
  SetFileBytes(state);
}
BENCHMARK(BM_GetlineSplit)->Unit(benchmark::kMillisecond);

// The whole file into memory, then every line found with memchr. A fresh
// buffer each time, as a reader that loads the file would.
void BM_PlainLineSplit(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    FileBytes bytes = ReadWholeFile(gDxfPath);
    lines = CountLines(bytes);
    benchmark::DoNotOptimize(lines);
  }
  if (lines != gCounts.textLines) state.SkipWithError("wrong line count");
  SetFileBytes(state);
}
BENCHMARK(BM_PlainLineSplit)->Unit(benchmark::kMillisecond);

// The same through one 1 MiB buffer that is refilled, the unfinished line
// moved to its front: no page of the file's size to fault in, and the bytes
// still in cache when their lines are searched.
void BM_BlockLineSplit(benchmark::State& state) {
  std::vector<char> buffer(std::size_t{1} << 20);
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    std::FILE* f = std::fopen(gDxfPath.c_str(), "rb");
    if (!f) break;
    std::size_t kept = 0;
    for (;;) {
      if (kept == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than the buffer
      const std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, f);
      if (got == 0) break;
      const char* p = buffer.data();
      const char* const end = p + kept + got;
      while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        ++lines;
        p = static_cast<const char*>(nl) + 1;
      }
      kept = static_cast<std::size_t>(end - p);
      std::memmove(buffer.data(), p, kept);
    }
    if (kept != 0) ++lines;
    std::fclose(f);
    benchmark::DoNotOptimize(lines);
  }
  if (lines != gCounts.textLines) state.SkipWithError("wrong line count");
  SetFileBytes(state);
}
BENCHMARK(BM_BlockLineSplit)->Unit(benchmark::kMillisecond);

// --- KAVEX's reader ---------------------------------------------------------

// The file declares ANSI_932; say so rather than depend on the machine's.
kavex::DxfReadOptions ReadOptions() {
  kavex::DxfReadOptions options;
  options.codePage = 932;
  return options;
}

// Empty when the model holds what the generator wrote, else what differs.
std::string CheckModel(const kavex::DxfModel& m) {
  struct Row {
    const char* what;
    std::size_t got, want;
  };
  const Row rows[] = {
      {"LINE", m.EntLines.size(), gCounts.lines},
      {"LWPOLYLINE", m.EntPolylines.size(), gCounts.polylines},
      {"vertex", m.EntPolyVertices.size(), gCounts.polylineVertices},
      {"CIRCLE", m.EntCircles.size(), gCounts.circles},
      {"ARC", m.EntArcs.size(), gCounts.arcs},
      {"TEXT", m.EntTexts.size(), gCounts.texts},
      {"INSERT", m.EntInserts.size(), gCounts.inserts},
      {"block", m.BlockHeaders.size(), gCounts.blocks},
      {"block LINE", m.BlockLines.size(), gCounts.blockLines},
      {"block CIRCLE", m.BlockCircles.size(), gCounts.blockCircles},
      {"block ARC", m.BlockArcs.size(), gCounts.blockArcs},
      {"layer", m.LayerTable.size(), gCounts.layers},
      {"view", m.ViewTable.size(), gCounts.views},
  };
  for (const Row& r : rows) {
    if (r.got != r.want) {
      return std::string("ReadDxf: ") + std::to_string(r.got) + " " + r.what + " rows, " +
             std::to_string(r.want) + " in the file";
    }
  }
  return {};
}

// Reads the file into `model`; empty when it read completely and holds what
// the generator wrote, else what went wrong.
std::string ReadChecked(kavex::DxfModel& model) {
  std::string errText;
  const std::string version = kavex::ReadDxf(model, gDxfPath, errText, ReadOptions());
  if (!errText.empty()) return "ReadDxf: " + errText;
  if (version != "AC1015") return "ReadDxf: version " + version;
  return CheckModel(model);
}

void BM_ReadDxf(benchmark::State& state) {
  // One model for all runs, as in the program: each read empties it first.
  kavex::DxfModel model;
  std::string error;
  for (auto _ : state) {
    error = ReadChecked(model);
    benchmark::DoNotOptimize(model.EntLines.data());
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  SetFileBytes(state);
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

// --- Other libraries --------------------------------------------------------

#if defined(KAVEX_HAVE_DIME) || defined(KAVEX_HAVE_DXFLIB)
// One library's read of the whole file; `name` names it in the errors.
void BM_Library(benchmark::State& state, kavex::LibraryReadResult (*read)(const char*),
                const char* name) {
  kavex::LibraryReadResult r;
  for (auto _ : state) {
    r = read(gDxfPath.c_str());
    benchmark::DoNotOptimize(r);
  }
  std::string error;
  if (!r.ok) error = std::string(name) + " could not read the file";
  else if (r.entities != gCounts.entities()) error = std::string(name) + ": wrong entity count";
  if (!error.empty()) state.SkipWithError(error.c_str());
  SetFileBytes(state);
}
#endif
#ifdef KAVEX_HAVE_DIME
BENCHMARK_CAPTURE(BM_Library, dime, kavex::ReadWithDime, "dime")->Unit(benchmark::kMillisecond);
#endif
#ifdef KAVEX_HAVE_DXFLIB
BENCHMARK_CAPTURE(BM_Library, dxflib, kavex::ReadWithDxflib, "dxflib")
    ->Unit(benchmark::kMillisecond);
#endif

// --- Conversions to lines ---------------------------------------------------

// The conversions the capture runs on a read drawing, each on the model as
// read (items: the source objects; chords: the LINE rows made, per second).
// Between runs the rows they appended are dropped, outside the timing.
template <class Convert>
void RunConversion(benchmark::State& state, std::size_t sources, Convert convert) {
  kavex::DxfModel model;
  const std::string error = ReadChecked(model);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::size_t lines = model.EntLines.size();
  const std::size_t arcs = model.EntArcs.size();
  std::size_t made = 0;
  for (auto _ : state) {
    convert(model);
    state.PauseTiming();
    made += model.EntLines.size() - lines + model.EntArcs.size() - arcs;
    model.EntLines.resize(lines);
    model.EntLines.shrink_to_fit();
    model.EntArcs.resize(arcs);
    model.EntArcs.shrink_to_fit();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sources));
  state.counters["rows_made"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
  state.counters["rows_per_run"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void BM_ExplodeLwPolylines(benchmark::State& state) {
  RunConversion(state, gCounts.polylines, [](kavex::DxfModel& m) { kavex::ExplodeLwPolylines(m); });
}
BENCHMARK(BM_ExplodeLwPolylines)->Unit(benchmark::kMillisecond);

void BM_CirclesToLines(benchmark::State& state) {
  RunConversion(state, gCounts.circles, [](kavex::DxfModel& m) { kavex::CirclesToLines(m, true, 10); });
}
BENCHMARK(BM_CirclesToLines)->Unit(benchmark::kMillisecond);

void BM_ArcsToLines(benchmark::State& state) {
  RunConversion(state, gCounts.arcs, [](kavex::DxfModel& m) { kavex::ArcsToLines(m, true, 10); });
}
BENCHMARK(BM_ArcsToLines)->Unit(benchmark::kMillisecond);

// The whole capture step: read, then everything the capture draws placed
// as segments of a view (the LINE rows, polylines, circles, arcs, ellipses,
// splines, block references), in MiB/s of file.
void BM_ReadDxfAndConvert(benchmark::State& state) {
  kavex::DxfModel model;
  std::string error;
  std::size_t segments = 0;
  for (auto _ : state) {
    error = ReadChecked(model);
    kavex::LineSet drawn;
    kavex::DrawView(model, kavex::MenRight, drawn);
    segments = drawn.size();
    benchmark::DoNotOptimize(drawn.data());
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.counters["lines_out"] = static_cast<double>(segments);
  SetFileBytes(state);
}
// Warmed up, as captures after the first find the model's lists grown: the
// first read and drawing of a process, with every list and page new, takes
// about twice as long.
BENCHMARK(BM_ReadDxfAndConvert)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

// The conversion alone on the read model: what DrawView adds to the read.
void BM_DrawView(benchmark::State& state) {
  kavex::DxfModel model;
  const std::string error = ReadChecked(model);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::size_t segments = 0;
  for (auto _ : state) {
    kavex::LineSet drawn;
    kavex::DrawView(model, kavex::MenRight, drawn);
    segments = drawn.size();
    benchmark::DoNotOptimize(drawn.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * segments));
  state.counters["lines_out"] = static_cast<double>(segments);
}
BENCHMARK(BM_DrawView)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

// --- Peak memory ------------------------------------------------------------

// Child side: reads the file with one reader and prints the peak resident
// size before and after the read, in KiB.
using kavex::bench::MaxRssKiB;


int PeakMemoryChild(std::string_view reader, const char* path) {
  const long before = MaxRssKiB();
  bool ok = false;
  if (reader == "lines") {
    FileBytes bytes = ReadWholeFile(path);
    ok = CountLines(bytes) > 0;
  } else if (reader == "kavex") {
    kavex::DxfModel model;
    std::string errText;
    kavex::ReadDxf(model, path, errText, ReadOptions());
    ok = errText.empty() && !model.EntLines.empty();
  } else if (reader == "capture") {
    kavex::DxfModel model;
    std::string errText;
    kavex::ReadDxf(model, path, errText, ReadOptions());
    kavex::LineSet drawn;
    kavex::DrawView(model, kavex::MenRight, drawn);
    ok = errText.empty() && !drawn.empty();
#ifdef KAVEX_HAVE_DIME
  } else if (reader == "dime") {
    ok = kavex::ReadWithDime(path).ok;
#endif
#ifdef KAVEX_HAVE_DXFLIB
  } else if (reader == "dxflib") {
    ok = kavex::ReadWithDxflib(path).ok;
#endif
  }
  // The result is printed before the reader's data is released, but all of
  // the above have returned: the peak is what counts.
  std::printf("%ld %ld\n", before, MaxRssKiB());
  return ok ? 0 : 1;
}


// Parent side: one iteration, a fresh process; counters in MiB and as a
// multiple of the file size.
void BM_PeakMemory(benchmark::State& state, const char* reader) {
  long before = 0, after = 0;
  bool ok = false;
  for (auto _ : state) {
    using kavex::bench::ShellQuote;
    ok = kavex::bench::ChildPeakMemory(ShellQuote(gSelf.string()) + " --peak-memory-child " +
                                           reader + " " + ShellQuote(gDxfPath.string()),
                                       before, after);
  }
  if (!ok) {
    state.SkipWithError("the child process failed");
    return;
  }
  const double file = static_cast<double>(gCounts.bytes);
  state.counters["peak_MiB"] = static_cast<double>(after) / 1024.0;
  state.counters["growth_MiB"] = static_cast<double>(after - before) / 1024.0;
  state.counters["growth_per_file_byte"] = static_cast<double>(after - before) * 1024.0 / file;
}
BENCHMARK_CAPTURE(BM_PeakMemory, lines, "lines")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, ReadDxf, "kavex")->Iterations(1)->Unit(benchmark::kMillisecond);
// The read and the view drawn, as a capture holds them both.
BENCHMARK_CAPTURE(BM_PeakMemory, ReadDxfAndConvert, "capture")->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef KAVEX_HAVE_DIME
BENCHMARK_CAPTURE(BM_PeakMemory, dime, "dime")->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
#ifdef KAVEX_HAVE_DXFLIB
BENCHMARK_CAPTURE(BM_PeakMemory, dxflib, "dxflib")->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--peak-memory-child") {
    return PeakMemoryChild(argv[2], argv[3]);
  }

  kavex::DxfGeneratorOptions options;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--dxf_size=")) {
      if (!kavex::ParseByteSize(arg.substr(11), options.targetBytes)) {
        std::fprintf(stderr, "bad --dxf_size: %s\n", argv[i]);
        return 2;
      }
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  std::error_code ec;
  gSelf = std::filesystem::read_symlink("/proc/self/exe", ec);
  gDxfPath = std::filesystem::path(KAVEX_BENCH_DATA_DIR) / "dxf_read_bench.dxf";
  if (!kavex::WriteGeneratedDxf(gDxfPath, options, &gCounts)) {
    std::fprintf(stderr, "cannot write %s\n", gDxfPath.c_str());
    return 1;
  }
  benchmark::AddCustomContext("dxf_file", gDxfPath.string());
  benchmark::AddCustomContext(
      "dxf_content",
      std::to_string(gCounts.bytes) + " bytes, " + std::to_string(gCounts.entities()) + " entities (" +
          std::to_string(gCounts.lines) + " LINE, " + std::to_string(gCounts.polylines) +
          " LWPOLYLINE, " + std::to_string(gCounts.circles) + " CIRCLE, " +
          std::to_string(gCounts.arcs) + " ARC, " + std::to_string(gCounts.texts) + " TEXT, " +
          std::to_string(gCounts.inserts) + " INSERT)");

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
