#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "dxf_libraries.h"

namespace kavex {
namespace {

// Counts the objects of the ENTITIES section (those outside any block).
class CountingAdapter : public DL_CreationAdapter {
 public:
  std::size_t entities = 0;

  void addBlock(const DL_BlockData&) override { inBlock_ = true; }
  void endBlock() override { inBlock_ = false; }
  void addLine(const DL_LineData&) override { Count(); }
  void addArc(const DL_ArcData&) override { Count(); }
  void addCircle(const DL_CircleData&) override { Count(); }
  void addPolyline(const DL_PolylineData&) override { Count(); }
  void addText(const DL_TextData&) override { Count(); }
  void addInsert(const DL_InsertData&) override { Count(); }

 private:
  void Count() {
    if (!inBlock_) ++entities;
  }
  bool inBlock_ = false;
};

}  // namespace

LibraryReadResult ReadWithDxflib(const char* path) {
  LibraryReadResult result;
  CountingAdapter adapter;
  DL_Dxf dxf;
  result.ok = dxf.in(path, &adapter);
  result.entities = adapter.entities;
  return result;
}

}  // namespace kavex
