// Writes the benchmark DXF file to a path, so that other programs can read
// the same bytes:  make_dxf OUTPUT [SIZE] [--ascii]
// SIZE is in bytes, or with a suffix K or M (KiB, MiB); 50M by default.
// --ascii writes ASCII layer, block and text names instead of CP932 ones.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dxf_generator.h"

namespace {

bool ParseSize(std::string_view text, std::size_t& size) {
  if (text.empty()) return false;
  std::size_t unit = 1;
  const char last = text.back();
  if (last == 'k' || last == 'K') unit = 1024;
  if (last == 'm' || last == 'M') unit = 1024 * 1024;
  if (unit != 1) text.remove_suffix(1);
  if (text.empty() || text.size() > 12) return false;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  size = value * unit;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kavex::DxfGeneratorOptions options;
  const char* output = nullptr;
  bool sizeSeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--ascii") {
      options.japaneseNames = false;
    } else if (!output) {
      output = argv[i];
    } else if (!sizeSeen && ParseSize(arg, options.targetBytes)) {
      sizeSeen = true;
    } else {
      output = nullptr;
      break;
    }
  }
  if (!output) {
    std::fprintf(stderr, "usage: make_dxf OUTPUT [SIZE[K|M]] [--ascii]\n");
    return 2;
  }
  kavex::DxfGeneratorCounts counts;
  if (!kavex::WriteGeneratedDxf(output, options, &counts)) {
    std::fprintf(stderr, "make_dxf: cannot write %s\n", output);
    return 1;
  }
  std::printf("%s: %zu bytes, %zu lines; %zu entities (%zu LINE, %zu LWPOLYLINE with %zu vertices, "
              "%zu CIRCLE, %zu ARC, %zu TEXT, %zu INSERT), %zu blocks, %zu layers\n",
              output, counts.bytes, counts.textLines, counts.entities(), counts.lines, counts.polylines,
              counts.polylineVertices, counts.circles, counts.arcs, counts.texts, counts.inserts,
              counts.blocks, counts.layers);
  return 0;
}
