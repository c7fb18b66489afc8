// Other DXF readers, compared with ReadDxf in dxf_read_bench. Each is
// compiled only when CMake finds the library (Debian: libdime-dev,
// libdxflib-dev); their headers stay in their own source files.
#pragma once

#include <cstddef>

namespace kavex {

struct LibraryReadResult {
  bool ok = false;
  std::size_t entities = 0;  // objects of the ENTITIES section
};

#ifdef KAVEX_HAVE_DIME
// dimeInput + dimeModel::read, the whole file into dime's model.
LibraryReadResult ReadWithDime(const char* path);
#endif

#ifdef KAVEX_HAVE_DXFLIB
// DL_Dxf::in with a creation adapter that counts the objects.
LibraryReadResult ReadWithDxflib(const char* path);
#endif

}  // namespace kavex
