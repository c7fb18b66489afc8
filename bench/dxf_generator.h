// A deterministic generator of a large AutoCAD 2000 (AC1015) text DXF file,
// the input of the DXF read benchmarks: a header, the usual tables (with a
// dozen layers, several of them named in Japanese), block definitions, an
// ENTITIES section of lines, light-weight polylines with bulges, circles,
// arcs, texts and block references, and a minimal OBJECTS section.
//
// The text follows what the CAD application's DXFOUT writes: CR LF line
// ends, group codes right-aligned in three columns, integer values
// right-aligned, handles and subclass markers on every object, coordinates
// with 16 decimals. The same options give the same bytes on every run and
// every machine: the pseudo-random numbers come from a fixed integer
// generator and the geometry uses no library math.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kavex {

struct DxfGeneratorOptions {
  // Size of the file in bytes. The file ends within about one object of
  // it, never beyond it; the fixed sections alone take about 10 KiB.
  std::size_t targetBytes = 50u * 1024u * 1024u;
  std::uint64_t seed = 0x4B41564558ull;  // fixed: the same file every run
  // Japanese layer, block and text names in CP932 bytes (the file declares
  // $DWGCODEPAGE ANSI_932); false writes ASCII names only.
  bool japaneseNames = true;
};

// What the generator wrote: the expected content of a read model.
struct DxfGeneratorCounts {
  std::size_t bytes = 0;
  std::size_t textLines = 0;  // lines of the file (twice the pairs)
  std::size_t layers = 0;     // records of the LAYER table
  std::size_t views = 0;      // records of the VIEW table
  std::size_t blocks = 0;     // block definitions, *Model_Space and *Paper_Space included
  // Objects of the block definitions.
  std::size_t blockLines = 0;
  std::size_t blockCircles = 0;
  std::size_t blockArcs = 0;
  // Objects of the ENTITIES section.
  std::size_t lines = 0;
  std::size_t polylines = 0;        // LWPOLYLINE
  std::size_t polylineVertices = 0;
  std::size_t closedPolylines = 0;
  std::size_t bulges = 0;           // vertices with a non-zero group 42
  std::size_t circles = 0;
  std::size_t arcs = 0;
  std::size_t texts = 0;
  std::size_t inserts = 0;

  std::size_t entities() const {
    return lines + polylines + circles + arcs + texts + inserts;
  }
};

// The whole file as bytes.
std::string GenerateDxf(const DxfGeneratorOptions& options,
                        DxfGeneratorCounts* counts = nullptr);

// Writes the generated file to `path`, replacing it. False when it could
// not be written completely.
bool WriteGeneratedDxf(const std::filesystem::path& path,
                       const DxfGeneratorOptions& options,
                       DxfGeneratorCounts* counts = nullptr);

// A size in bytes as given on a command line: digits, optionally followed
// by K or M (KiB, MiB). False for anything else.
bool ParseByteSize(std::string_view text, std::size_t& size);

}  // namespace kavex
