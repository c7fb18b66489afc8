// Writes the picture as a minimal R12 DXF file of LINE entities.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "geometry/plane_geometry.h"
#include "geometry/vec.h"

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

// The same text for a double (as FormatDxfReal gives for it converted to
// long double, the same number), written at `out` (room for kDxfRealChars
// bytes) without allocating; returns the end of what was written. For large
// files: a double's digits are found more than ten times faster than a long
// double's.
inline constexpr std::size_t kDxfRealChars = 32;
char* FormatDxfReal(char* out, double value);

// The same files built straight into their bytes: each AppendDxfX appends
// to `bytes` exactly what JoinLineList gives for the list WriteDxfX builds,
// CR LF ends included, without a string per pair. Nothing is cleared
// first. A point of a LINE is (x, y, z) in doubles.
void AppendDxfHeader(std::string& bytes);
void AppendDxfLtypeTable(std::string& bytes);
void AppendDxfEntitiesStart(std::string& bytes);
void AppendDxfLine(std::string& bytes, const Vec3& p, const Vec3& q,
                   std::string_view layer, std::string_view linetype, int color);
void AppendDxfEnd(std::string& bytes);
// Whether FormatDxfReal writes a and b alike (the same 15 digits).
bool DxfRealsWrittenAlike(double a, double b);
// Whether AppendDxfLine writes p and q as the same point, every coordinate
// alike: a LINE of no length. Inline, as it is asked of every line of a
// large file: only numbers this close are written to be compared.
inline bool DxfPointsWrittenAlike(const Vec3& p, const Vec3& q) {
  const auto alike = [](double a, double b) {
    if (a == b) return true;
    // Apart by more than 1e-13 of their size, two numbers differ within
    // their first 15 digits.
    if (std::fabs(a - b) > 1e-13 * std::max(std::fabs(a), std::fabs(b))) return false;
    return DxfRealsWrittenAlike(a, b);
  };
  return alike(p.x, q.x) && alike(p.y, q.y) && alike(p.z, q.z);
}

// For files whose coordinates must read back as the very doubles written
// (a program's own data kept as DXF):

// A real with 17 significant digits, which reads back as the same double;
// trailing zeros dropped, an exponent (E) below 1E-4 and from 1E17 on.
// Negative zero is written as -0; NaN and infinities as FormatDxfReal
// writes them.
char* FormatDxfRealExact(char* out, double value);
// A comment (group 999): ignored by every reader, allowed anywhere, also
// before the first section. A line break in `text` ends it.
void AppendDxfComment(std::string& bytes, std::string_view text);
// One layer of a LAYER table: its name and colour number.
struct DxfLayer {
  std::string_view name;
  int color = 7;
};
// Appends the LAYER table (inside TABLES) with layer "0" and `layers`, all
// on, with the linetype CONTINUOUS.
void AppendDxfLayerTable(std::string& bytes, const std::vector<DxfLayer>& layers);
// A LINE as AppendDxfLine writes it, its coordinates by FormatDxfRealExact.
void AppendDxfLineExact(std::string& bytes, const Vec3& p, const Vec3& q,
                        std::string_view layer, std::string_view linetype, int color);

}  // namespace kavex
