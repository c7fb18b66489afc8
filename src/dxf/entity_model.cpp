#include "dxf/entity_model.h"

#include "dxf/entity_fields.h"

namespace kavex {

TLayer NewLayer(std::string_view name) {
  TLayer layer;
  SetStartValues(layer);
  layer.Name = std::string(name);
  return layer;
}

void DxfModel::Clear() {
  // clear() destroys the records and keeps the room they took for the next
  // fill (the reader cuts what a fill leaves unused).
  ForEachList(*this, [](const char*, auto& list) { list.clear(); });
}

Integer DxfModel::LayerColor(std::string_view name) {
  for (const TLayer& layer : LayerTable) {
    if (layer.Name == name) return layer.color;
  }
  LayerTable.push_back(NewLayer(name));
  return 7;
}

}  // namespace kavex
