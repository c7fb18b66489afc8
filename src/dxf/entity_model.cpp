#include "dxf/entity_model.h"

#include <utility>

namespace kavex {

namespace {
// Destroys the records; the room they took stays for the next fill (the
// reader cuts what a fill leaves unused).
template <class T>
void Release(std::vector<T>& list) {
  list.clear();
}
}  // namespace

void DxfModel::Clear() {
  Release(EntLines);
  Release(EntCircles);
  Release(EntArcs);
  Release(EntPolylines);
  Release(EntPolyVertices);
  Release(EntTexts);
  Release(EntInserts);
  Release(EntFaces);
  Release(EntEllipses);
  Release(EntPoints);
  Release(BlockHeaders);
  Release(BlockLines);
  Release(BlockCircles);
  Release(BlockArcs);
  Release(BlockPolylines);
  Release(BlockPolyVertices);
  Release(BlockTexts);
  Release(BlockEllipses);
  Release(LayerTable);
  Release(ViewTable);
}

Integer DxfModel::LayerColor(std::string_view name) {
  for (const TLayer& layer : LayerTable) {
    if (layer.Name == name) return layer.color;
  }
  TLayer layer;
  layer.Name = std::string(name);
  layer.color = 7;
  layer.code70 = 0;
  layer.ltype = "CONTINUOUS";
  layer.visible = true;
  LayerTable.push_back(std::move(layer));
  return 7;
}

}  // namespace kavex
