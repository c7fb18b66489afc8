// Writes the benchmark DXF file to a path, so that other programs can read
// the same bytes:  make_dxf OUTPUT [SIZE] [--ascii]
// SIZE is in bytes, or with a suffix K or M (KiB, MiB); 50M by default.
// --ascii writes ASCII layer, block and text names instead of CP932 ones.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dxf_generator.h"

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
    } else if (!sizeSeen && kavex::ParseByteSize(arg, options.targetBytes)) {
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
