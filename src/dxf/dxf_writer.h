// Writes the picture as a minimal R12 DXF file of LINE entities.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "geometry/plane_geometry.h"

namespace kavex {

// The text of a DXF file being built (JoinLineList and SaveLineList of
// common/line_list.h turn it into bytes and a file).
using DxfLineList = LineList;

// Clears the list, then appends the HEADER section and opens TABLES.
void WriteDxfHeader(DxfLineList& list);
// Appends the LTYPE table with its one linetype, CONTINUOUS.
void WriteDxfLtypeTable(DxfLineList& list);
// Closes TABLES and opens ENTITIES.
void WriteDxfEntitiesStart(DxfLineList& list);
// Appends one LINE entity from p to q.
void WriteDxfLine(DxfLineList& list, const TAcadPoint& p, const TAcadPoint& q,
                  std::string_view layer, std::string_view linetype, int color);
// Closes ENTITIES and ends the file.
void WriteDxfEnd(DxfLineList& list);

// A real in general format: rounded to 15 significant digits, no trailing
// zeros, plain for exponents -3..15 of the 0.d1d2... form, else d.dddE±x.
// Negative zero is written as 0.
std::string FormatDxfReal(long double value);

}  // namespace kavex
