// libFuzzer target: any bytes as a DXF file in memory, read into a fresh
// model, then the conversions the capture runs on it. Besides the
// sanitizers' checks, it stops on a broken promise of the reader: a
// progress position outside 0..Max or not back at 0, an empty layer table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_to_lines.h"
#include "dxf/entity_model.h"

namespace {

class CheckedProgress : public kavex::DxfProgress {
 public:
  void SetMax(int max) override { max_ = max; }
  void SetPosition(int position) override {
    if (position < 0 || position > max_) std::abort();
    position_ = position;
  }
  int position() const { return position_; }

 private:
  int max_ = 0;
  int position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kavex::DxfModel model;
  CheckedProgress progress;
  kavex::DxfReadOptions options;
  options.progress = &progress;
  options.codePage = 932;
  const kavex::DxfReadResult result = kavex::ReadDxfBuffer(model, bytes, options);
  if (result.status != kavex::DxfReadStatus::Aborted &&
      (model.LayerTable.empty() || progress.position() != 0)) {
    std::abort();
  }

  kavex::ConvertCaptureToLines(model);
  return 0;
}
