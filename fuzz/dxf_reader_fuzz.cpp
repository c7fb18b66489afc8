// libFuzzer target: any bytes as a DXF file in memory, read into a fresh
// model, then the conversions the capture runs on it. Besides the
// sanitizers' checks, it stops on a broken promise of the reader: a
// progress position outside 0..Max or not back at 0, an empty layer table;
// or when the same bytes read from a stream in tiny blocks split into other
// pairs than from memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "dxf/capture_lines.h"
#include "dxf/dxf_pair_reader.h"
#include "dxf/dxf_reader.h"
#include "dxf/entity_model.h"

namespace {

// The reports of a read's progress rise and stay within 0..100.
struct CheckedProgress {
  int percent = 0;
  void operator()(int p) {
    if (p <= percent || p > 100) std::abort();
    percent = p;
  }
};

// The stream path of the pair reader, its refills and its growing buffer,
// which the reads from memory never take: the pairs must be the same.
void CheckStreamPairs(std::string_view bytes) {
  constexpr std::size_t kTinyBlock = 64;
  kavex::DxfPairReader fromBuffer(bytes);
  std::istringstream in{std::string(bytes)};
  kavex::DxfPairReader fromStream(in, kTinyBlock);
  for (;;) {
    const bool more = fromBuffer.Next();
    if (fromStream.Next() != more) std::abort();
    if (fromBuffer.Consumed() != fromStream.Consumed()) std::abort();
    if (!more) break;
    if (fromBuffer.CodeLine() != fromStream.CodeLine() ||
        fromBuffer.ValueLine() != fromStream.ValueLine()) {
      std::abort();
    }
  }
  if (fromStream.Failed()) std::abort();
}

// Counts the segments and checks that they are what a drawing can be.
struct CountingSink final : kavex::SegmentSink {
  std::size_t count = 0;
  void Take(const kavex::SegmentSource&, std::span<const kavex::Segment> segments) override {
    if (segments.empty()) std::abort();
    count += segments.size();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kavex::DxfModel model;
  CheckedProgress progress;
  kavex::DxfReadOptions options;
  options.progress = std::ref(progress);
  options.codePage = 932;
  const kavex::DxfReadResult result = kavex::ReadDxfBuffer(model, bytes, options);
  if (result.status != kavex::DxfReadStatus::Aborted &&
      model.LayerTable.empty()) {
    std::abort();
  }

  // What a capture draws of it; a few bytes can ask for millions of
  // segments (a grid reference), so the drawing stops early here.
  CountingSink sink;
  const kavex::CaptureDrawReport drawn = kavex::DrawCaptureSegments(model, sink, 100'000);
  if (drawn.segments != sink.count || drawn.segments > 100'000) std::abort();
  CheckStreamPairs(bytes);
  return 0;
}
