#include "dxf/dxf_to_lines.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "geometry/plane_geometry.h"
#include "dxf/dxf_lists.h"

namespace kavex {
namespace {

// A double, and a tolerance of its own: not the direction snap of
// plane_geometry.h, though the number is the same.
constexpr double kExtrusionTol = 0.00001;
constexpr double kFullTurn = static_cast<double>(kTwoPiL);
// No chain is ever longer than this, whatever angles or step a file brings.
constexpr long double kMaxChords = 1'000'000;

// Lists grow geometrically, so that a conversion stays linear in the rows
// it makes; each public conversion cuts them to size when it ends.
template <class T>
T& Append(std::vector<T>& list) {
  return AppendRecord(list, DxfListSizer{});
}

double ToRadians(double degrees) { return static_cast<double>(degrees * kDegToRadL); }

// Round(q - 0.5) with halves to even, as a chord count; 0 when the count is
// not a number or negative, at most kMaxChords.
long long ChordCount(long double q) {
  q -= 0.5L;
  if (!(q > 0)) return 0;
  if (q > kMaxChords) q = kMaxChords;
  return static_cast<long long>(std::nearbyint(q));
}

const TAcadPoint kPlusZ{0, 0, 1};

bool Skipped(bool all, const TAcadPoint& extrusion) {
  return !all && SamePoint(extrusion, kPlusZ, kExtrusionTol);
}

// A new segment with the attributes every converted entity passes on.
template <class Entity>
TAcadLineBlk& AppendChord(DxfModel& model, const Entity& e, const TAcadPoint& start) {
  TAcadLineBlk& line = Append(model.EntLines);
  line.st = start;
  line.code210 = e.code210;
  line.layer = e.layer;
  line.ltype = e.ltype;
  line.color = e.color;
  return line;
}

// A chain of chords on the circle of `e`: from the point at `startAngle`
// (radians) through `n` points at firstDeg, firstDeg + stepDeg, ...
// (degrees) to the point at `endAngle` (radians).
template <class Entity>
void AppendChordChain(DxfModel& model, const Entity& e, double startAngle, double firstDeg,
                      double stepDeg, long long n, double endAngle) {
  std::size_t current = model.EntLines.size();
  AppendChord(model, e, PolarPoint(e.center, startAngle, e.hankei));
  double a = firstDeg;
  for (long long k = 0; k < n; ++k) {
    const TAcadPoint p = PolarPoint(e.center, ToRadians(a), e.hankei);
    model.EntLines[current].ed = p;
    current = model.EntLines.size();
    AppendChord(model, e, p);
    a += stepDeg;
  }
  model.EntLines[current].ed = PolarPoint(e.center, endAngle, e.hankei);
}

void AppendPolylineLine(DxfModel& model, const TLwpBlk& pl, const TAcadPoint& st,
                        const TAcadPoint& ed) {
  TAcadLineBlk& line = Append(model.EntLines);
  line.bname = pl.bname;
  line.layer = pl.layer;
  line.ltype = pl.ltype;
  line.color = pl.color;
  line.code67 = pl.code67;
  line.st = st;
  line.ed = ed;
  line.code210 = pl.code210;
}

void AppendPolylineArc(DxfModel& model, const TLwpBlk& pl, const TLwpEle& from,
                       const TLwpEle& to) {
  TAcadPoint centre;
  double radius = 0, start = 0, end = 0;
  BulgeToArc(from.code10, to.code10, from.code42, centre, radius, start, end);
  TArcBlk& arc = Append(model.EntArcs);
  arc.bname = pl.bname;
  arc.layer = pl.layer;
  arc.ltype = pl.ltype;
  arc.color = pl.color;
  arc.code67 = pl.code67;
  arc.center = centre;
  arc.hankei = radius;
  arc.st = static_cast<double>(start * kRadToDegL);
  arc.ed = static_cast<double>(end * kRadToDegL);
  arc.code210 = pl.code210;
}

// Lines of a 3-D polygon mesh along the M direction only; vertex (m, n) is
// at index m * N + n.
void ExplodeMesh(DxfModel& model, const TLwpBlk& pl, std::span<const TLwpEle> v) {
  const long long m = pl.code71;
  const long long n = pl.code72;
  const long long count = static_cast<long long>(v.size());
  for (long long k = 0; k < n && k < count; ++k) {
    TAcadPoint current = v[static_cast<std::size_t>(k)].code10;
    for (long long r = 1; r < m; ++r) {
      const long long i = r * n + k;
      if (i >= count) break;  // later rows lie further on
      AppendPolylineLine(model, pl, current, v[static_cast<std::size_t>(i)].code10);
      current = v[static_cast<std::size_t>(i)].code10;
    }
    if (pl.code70 & 1) AppendPolylineLine(model, pl, current, v[static_cast<std::size_t>(k)].code10);
  }
}

void AppendPolylineSegments(DxfModel& model, const TLwpBlk& pl, std::span<const TLwpEle> v) {
  if (v.empty()) return;
  // A closed polyline has one more segment, from the last vertex back to
  // the first; with one vertex that is a segment of no length.
  const std::size_t segments = (pl.code70 & 1) ? v.size() : v.size() - 1;
  for (std::size_t k = 0; k < segments; ++k) {
    const TLwpEle& to = k + 1 < v.size() ? v[k + 1] : v.front();
    if (v[k].code42 == 0) {
      AppendPolylineLine(model, pl, v[k].code10, to.code10);
    } else {
      AppendPolylineArc(model, pl, v[k], to);
    }
  }
}

void ExplodePolylinesInPlace(DxfModel& model) {
  const std::vector<TLwpEle>& vertices = model.EntPolyVertices;
  // Vertices that belong to no polyline, above every ihand, are passed over.
  Integer lastIhand = 0;
  for (const TLwpBlk& pl : model.EntPolylines) lastIhand = std::max(lastIhand, pl.ihand);

  // The vertices of a polyline lie together, and the runs come in polyline
  // order, so ihand never decreases along the list: one forward pass hands
  // each polyline its run, and a polyline without vertices takes nothing.
  std::size_t next = 0;
  for (const TLwpBlk& pl : model.EntPolylines) {
    while (next < vertices.size() &&
           (vertices[next].ihand < pl.ihand || vertices[next].ihand > lastIhand)) {
      ++next;
    }
    const std::size_t first = next;
    while (next < vertices.size() && vertices[next].ihand == pl.ihand) ++next;
    const std::span<const TLwpEle> run(vertices.data() + first, next - first);

    if ((pl.code70 & (16 | 64)) == 0) {
      AppendPolylineSegments(model, pl, run);
    } else if (pl.code70 & 16) {
      ExplodeMesh(model, pl, run);
    }
    // A polyface mesh (64 without 16) gives nothing.
  }
}

void CirclesToLinesInPlace(DxfModel& model, bool all, double stepDeg) {
  const double s = ToRadians(stepDeg);
  const long long n = s > 0 ? ChordCount(kTwoPiL / s) : 0;
  for (TCircleBlk& c : model.EntCircles) {
    if (Skipped(all, c.code210)) continue;
    c.code67 = -1;
    AppendChordChain(model, c, 0, stepDeg, stepDeg, n, 0);
  }
}

void ArcsToLinesInPlace(DxfModel& model, bool all, double stepDeg) {
  const double s = ToRadians(stepDeg);
  // More than one full turn between the angles (only in files that write
  // angles outside 0..360) is drawn as one full turn, then the end chord.
  const long long fullTurn = s > 0 ? ChordCount(kTwoPiL / s) : 0;
  for (TArcBlk& arc : model.EntArcs) {
    if (Skipped(all, arc.code210)) continue;
    arc.code67 = -1;
    const double s0 = ToRadians(arc.st);
    double e0 = ToRadians(arc.ed);
    if (s0 > e0) e0 = e0 + kFullTurn;
    const double sweep = e0 - s0;
    long long n = s > 0 ? ChordCount(static_cast<long double>(sweep) / s) : 0;
    if (n > fullTurn) n = fullTurn;
    AppendChordChain(model, arc, s0, arc.st + stepDeg, stepDeg, n, ToRadians(arc.ed));
  }
}

}  // namespace

bool SamePoint(const TAcadPoint& a, const TAcadPoint& b, double tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

void ExplodeLwPolylines(DxfModel& model) {
  if (model.EntPolylines.empty()) return;
  ExplodePolylinesInPlace(model);
  TrimList(model.EntLines);
  TrimList(model.EntArcs);
}

void CirclesToLines(DxfModel& model, bool all, double stepDeg) {
  CirclesToLinesInPlace(model, all, stepDeg);
  TrimList(model.EntLines);
}

void ArcsToLines(DxfModel& model, bool all, double stepDeg) {
  ArcsToLinesInPlace(model, all, stepDeg);
  TrimList(model.EntLines);
}

void ConvertCaptureToLines(DxfModel& model) {
  if (!model.EntPolylines.empty()) ExplodePolylinesInPlace(model);
  if (!model.EntCircles.empty()) CirclesToLinesInPlace(model, true, 10);
  if (!model.EntArcs.empty()) ArcsToLinesInPlace(model, true, 10);
  TrimList(model.EntLines);
  TrimList(model.EntArcs);
}

}  // namespace kavex
