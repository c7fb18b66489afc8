// 3-D faces in a DXF file: a solid as 3DFACE entities in model space, for
// a CAD application to show in 3-D.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "dxf/dxf_writer.h"

namespace kavex {

// A 3DFACE: a triangle (three corners) or a flat quadrilateral (four), its
// corners in order round it.
struct DxfFace {
  std::array<Vec3, 4> corners{};
  int count = 3;
};

// Appends one 3DFACE on `layer` in colour `color` (256: the layer's):
// corners in groups 10..13, 20..23, 30..33, a triangle's fourth corner its
// third, as DXF has it; coordinates as FormatDxfRealExact writes them.
void AppendDxf3dFace(std::string& bytes, const DxfFace& face, std::string_view layer, int color);

// A whole R12 DXF file of the faces: the header, the linetype table, a
// layer table with `layer` in colour `layerColor`, and the faces on that
// layer in its colour.
std::string DxfFacesFile(std::span<const DxfFace> faces, std::string_view layer, int layerColor);

}  // namespace kavex
