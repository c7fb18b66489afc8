#include "dxf/dxf_to_lines.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "geometry/plane_geometry.h"
#include "dxf/capture_lines.h"
#include "dxf/chord_chain.h"
#include "dxf/dxf_lists.h"

namespace kavex {
namespace {

// A double, and a tolerance of its own: not the direction snap of
// plane_geometry.h, though the number is the same.
constexpr double kExtrusionTol = 0.00001;

// Lists grow geometrically, so that a conversion stays linear in the rows
// it makes; each public conversion cuts them to size when it ends.
template <class T>
T& Append(std::vector<T>& list) {
  return AppendRecord(list, DxfListSizer{});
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

// The chords joining consecutive points of `chain`, each with the
// attributes of `e`.
template <class Entity>
void AppendChords(DxfModel& model, const Entity& e, const std::vector<TAcadPoint>& chain) {
  for (std::size_t k = 1; k < chain.size(); ++k) {
    TAcadLineBlk& line = Append(model.EntLines);
    line.st = chain[k - 1];
    line.ed = chain[k];
    line.code210 = e.code210;
    line.layer = e.layer;
    line.ltype = e.ltype;
    line.color = e.color;
  }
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
  const BulgeArc bulge = ArcOfBulge(from.code10, to.code10, from.code42, AxisSnap::ToAxes);
  TArcBlk& arc = Append(model.EntArcs);
  arc.bname = pl.bname;
  arc.layer = pl.layer;
  arc.ltype = pl.ltype;
  arc.color = pl.color;
  arc.code67 = pl.code67;
  arc.center = bulge.centre;
  arc.hankei = static_cast<double>(bulge.radius);
  arc.st = static_cast<double>(bulge.start * kRadToDegL);
  arc.ed = static_cast<double>(bulge.end * kRadToDegL);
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
  std::vector<TAcadPoint> chain;
  for (TCircleBlk& c : model.EntCircles) {
    if (Skipped(all, c.code210)) continue;
    c.code67 = -1;
    chain.clear();
    AppendCircleChain(c.center, c.hankei, stepDeg, chain);
    AppendChords(model, c, chain);
  }
}

void ArcsToLinesInPlace(DxfModel& model, bool all, double stepDeg) {
  std::vector<TAcadPoint> chain;
  for (TArcBlk& arc : model.EntArcs) {
    if (Skipped(all, arc.code210)) continue;
    arc.code67 = -1;
    chain.clear();
    AppendArcChain(arc.center, arc.hankei, arc.st, arc.ed, stepDeg, chain);
    AppendChords(model, arc, chain);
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

namespace {

// Appends what a capture draws to EntLines, one LINE row per segment.
class LineRows final : public SegmentSink {
 public:
  explicit LineRows(std::vector<TAcadLineBlk>& lines) : lines_(lines) {}
  void Take(const SegmentSource& source, std::span<const Segment> segments) override {
    for (const Segment& s : segments) FillLineRow(Append(lines_), source, s);
  }

 private:
  std::vector<TAcadLineBlk>& lines_;
};

}  // namespace

CaptureDrawReport ConvertCaptureToLines(DxfModel& model) {
  LineRows rows(model.EntLines);
  const CaptureDrawReport report = DrawCaptureSegments(model, rows);
  TrimList(model.EntLines);
  return report;
}

}  // namespace kavex
