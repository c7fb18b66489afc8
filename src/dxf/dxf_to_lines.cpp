#include "dxf/dxf_to_lines.h"

#include <algorithm>
#include <cmath>

namespace kavex {
namespace {

constexpr std::size_t kGrowth = 1000;
constexpr double kExtrusionTol = 0.00001;
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDegToRadL = kPi / 180;
constexpr long double kRadToDegL = 180 / kPi;
constexpr double kFullTurn = 6.283185307179586;
// No chain is ever longer than this, whatever angles or step a file brings.
constexpr long double kMaxChords = 1'000'000;

// Arrays grow by at least kGrowth rows, and by half their size once they
// are large, so that a conversion stays linear in the rows it makes; they
// are cut to size when the conversion ends.
template <class T>
T& Append(std::vector<T>& list) {
  if (list.size() + 1 > list.capacity()) {
    list.reserve(list.size() + 1 + std::max(kGrowth, list.size() / 2));
  }
  return list.emplace_back();
}

template <class T>
void StartFilling(std::vector<T>& list) {
  list.reserve(list.size() + kGrowth);
}

template <class T>
void FinishFilling(std::vector<T>& list) {
  list.shrink_to_fit();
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
void ExplodeMesh(DxfModel& model, const TLwpBlk& pl, const std::vector<TLwpEle>& v) {
  const long long m = pl.code71;
  const long long n = pl.code72;
  const long long count = static_cast<long long>(v.size());
  for (long long k = 0; k < n && k < count; ++k) {
    TAcadPoint current = v[static_cast<std::size_t>(k)].code10;
    for (long long r = 1; r < m; ++r) {
      const long long i = r * n + k;
      if (i >= count) continue;
      AppendPolylineLine(model, pl, current, v[static_cast<std::size_t>(i)].code10);
      current = v[static_cast<std::size_t>(i)].code10;
    }
    if (pl.code70 & 1) AppendPolylineLine(model, pl, current, v[static_cast<std::size_t>(k)].code10);
  }
}

}  // namespace

bool SamePoint(const TAcadPoint& a, const TAcadPoint& b, double tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

void ExplodeLwPolylines(DxfModel& model) {
  if (model.EntPolylines.empty()) return;
  StartFilling(model.EntLines);
  StartFilling(model.EntArcs);

  std::vector<TLwpEle> buffer;
  buffer.reserve(kGrowth);
  const std::vector<TLwpEle>& vertices = model.EntPolyVertices;
  std::size_t searchStart = 0;

  for (const TLwpBlk& pl : model.EntPolylines) {
    // The vertices of a polyline lie together, in polyline order: one
    // forward pass from where the previous run ended collects them all.
    buffer.clear();
    std::size_t i = searchStart;
    for (; i < vertices.size(); ++i) {
      if (vertices[i].ihand == pl.ihand) {
        Append(buffer) = vertices[i];
      } else if (!buffer.empty()) {
        break;
      }
    }
    if (i < vertices.size()) searchStart = i;

    if ((pl.code70 & (16 | 64)) == 0) {
      if ((pl.code70 & 1) && !buffer.empty()) {
        const TLwpEle first = buffer.front();
        Append(buffer) = first;
      }
      for (std::size_t k = 0; k + 1 < buffer.size(); ++k) {
        if (buffer[k].code42 == 0) {
          AppendPolylineLine(model, pl, buffer[k].code10, buffer[k + 1].code10);
        } else {
          AppendPolylineArc(model, pl, buffer[k], buffer[k + 1]);
        }
      }
    } else if (pl.code70 & 16) {
      ExplodeMesh(model, pl, buffer);
    }
    // A polyface mesh (64 without 16) gives nothing.
  }

  FinishFilling(model.EntLines);
  FinishFilling(model.EntArcs);
}

void CirclesToLines(DxfModel& model, bool all, double stepDeg) {
  StartFilling(model.EntLines);
  const double s = ToRadians(stepDeg);
  const long long n = s > 0 ? ChordCount(2 * kPi / s) : 0;
  for (TCircleBlk& c : model.EntCircles) {
    if (Skipped(all, c.code210)) continue;
    c.code67 = -1;
    AppendChordChain(model, c, 0, stepDeg, stepDeg, n, 0);
  }
  FinishFilling(model.EntLines);
}

void ArcsToLines(DxfModel& model, bool all, double stepDeg) {
  StartFilling(model.EntLines);
  const double s = ToRadians(stepDeg);
  // More than one full turn between the angles (only in files that write
  // angles outside 0..360) is drawn as one full turn, then the end chord.
  const long long fullTurn = s > 0 ? ChordCount(2 * kPi / s) : 0;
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
  FinishFilling(model.EntLines);
}

void ConvertCaptureToLines(DxfModel& model) {
  if (!model.EntPolylines.empty()) ExplodeLwPolylines(model);
  if (!model.EntCircles.empty()) CirclesToLines(model, true, 10);
  if (!model.EntArcs.empty()) ArcsToLines(model, true, 10);
}

}  // namespace kavex
