#include "dxf/dxf_faces.h"

#include <charconv>

namespace kavex {

void AppendDxf3dFace(std::string& bytes, const DxfFace& face, std::string_view layer, int color) {
  bytes += "  0\r\n3DFACE\r\n  8\r\n";
  bytes += layer;
  bytes += "\r\n 62\r\n";
  char buf[16 + 12 * (5 + kDxfRealChars + 2)];
  char* o = std::to_chars(buf, buf + 16, color).ptr;
  *o++ = '\r';
  *o++ = '\n';
  static constexpr const char* kCodes[4][3] = {{" 10\r\n", " 20\r\n", " 30\r\n"},
                                               {" 11\r\n", " 21\r\n", " 31\r\n"},
                                               {" 12\r\n", " 22\r\n", " 32\r\n"},
                                               {" 13\r\n", " 23\r\n", " 33\r\n"}};
  for (int k = 0; k < 4; ++k) {
    const Vec3& p = face.corners[static_cast<std::size_t>(k < face.count ? k : face.count - 1)];
    const double values[3] = {p.x, p.y, p.z};
    for (int c = 0; c < 3; ++c) {
      for (const char* code = kCodes[k][c]; *code; ++code) *o++ = *code;
      o = FormatDxfRealExact(o, values[c]);
      *o++ = '\r';
      *o++ = '\n';
    }
  }
  bytes.append(buf, o);
}

std::string DxfFacesFile(std::span<const DxfFace> faces, std::string_view layer, int layerColor) {
  std::string bytes;
  AppendDxfHeader(bytes);
  AppendDxfLtypeTable(bytes);
  AppendDxfLayerTable(bytes, {DxfLayer{layer, layerColor}});
  AppendDxfEntitiesStart(bytes);
  for (const DxfFace& f : faces) AppendDxf3dFace(bytes, f, layer, 256);
  AppendDxfEnd(bytes);
  return bytes;
}

}  // namespace kavex
