#include "dxf/capture_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf/chord_chain.h"
#include "geometry/angles.h"
#include "geometry/curves.h"
#include "geometry/transform.h"

namespace kavex {
namespace {

constexpr double kChordStepDeg = 10;

// Polyline flags (group 70 of the polyline) and vertex flags (group 70 of
// a VERTEX).
constexpr SmallInt kClosed = 1;  // a polygon mesh: closed in the M direction
constexpr SmallInt kSplineFit = 4;
constexpr SmallInt k3dPolyline = 8;
constexpr SmallInt kPolygonMesh = 16;
constexpr SmallInt kClosedN = 32;  // a polygon mesh closed in the N direction
constexpr SmallInt kPolyfaceMesh = 64;
constexpr SmallInt kFittedVertex = 8;   // made by spline fitting: on the curve
constexpr SmallInt kFrameVertex = 16;   // the spline frame's control point
constexpr SmallInt kQuadraticSurface = 5;  // group 75 of a spline-fit polyline

// Spline flags (group 70 of a SPLINE).
constexpr SmallInt kSplineClosed = 1;
constexpr SmallInt kSplinePeriodic = 2;

constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

// A chord chain's last chord shorter than this fraction of the radius is
// rounding: an arc of a whole number of steps puts its last step's point a
// hair from its end rather than past it (a circle its point at 360 degrees
// beside the one at 0).
constexpr long double kStubChord = 1e-9L;

// Leaves out the point before the end of `chain` when the chord from it to
// the end is such a stub: the chain then ends with the chord before,
// stretched to the end, and draws no chord of no length.
void DropStubChord(std::vector<TAcadPoint>& chain, long double radius) {
  const std::size_t n = chain.size();
  if (n < 3) return;
  if (Length(ToVec(chain[n - 1]) - ToVec(chain[n - 2])) <= kStubChord * std::fabs(radius)) {
    chain.erase(chain.end() - 2);
  }
}

struct Range {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t size() const { return last - first; }
};

// The objects of one block definition (or of ENTITIES) as ranges of the
// lists they are in.
struct Contents {
  Range lines, circles, arcs, polylines, ellipses, splines, inserts;
};

// One origin's lists: ENTITIES, or all block definitions together.
struct Lists {
  const std::vector<TAcadLineBlk>* lines = nullptr;
  const std::vector<TCircleBlk>* circles = nullptr;
  const std::vector<TArcBlk>* arcs = nullptr;
  const std::vector<TLwpBlk>* polylines = nullptr;
  const std::vector<TLwpEle>* vertices = nullptr;
  const std::vector<TEllipseBlk>* ellipses = nullptr;
  const std::vector<TSplineBlk>* splines = nullptr;
  const std::vector<TInsertBlk>* inserts = nullptr;
  std::vector<Range> runs;  // each polyline's vertices
};

// Each polyline's run of vertices. The vertices of a polyline lie
// together and the runs come in polyline order, so ihand never decreases
// along the list: one forward pass hands each polyline its run. Vertices
// that belong to no polyline, above every ihand, are passed over.
std::vector<Range> VertexRuns(const std::vector<TLwpBlk>& polylines,
                              const std::vector<TLwpEle>& vertices) {
  std::vector<Range> runs(polylines.size());
  Integer lastIhand = 0;
  for (const TLwpBlk& pl : polylines) lastIhand = std::max(lastIhand, pl.ihand);
  std::size_t next = 0;
  for (std::size_t i = 0; i < polylines.size(); ++i) {
    const Integer ihand = polylines[i].ihand;
    while (next < vertices.size() &&
           (vertices[next].ihand < ihand || vertices[next].ihand > lastIhand)) {
      ++next;
    }
    runs[i].first = next;
    while (next < vertices.size() && vertices[next].ihand == ihand) ++next;
    runs[i].last = next;
  }
  return runs;
}

// Where a polyline's own coordinates land: a 2-D polyline lies in the
// plane of its extrusion direction, a 3-D polyline's points are world
// points.
Affine3 PolylineToWorld(const TLwpBlk& pl, const Affine3& place) {
  return (pl.code70 & k3dPolyline) ? place : Compose(place, ObjectToWorld(pl.code210));
}

// A vertex in its polyline's own coordinates: a 2-D polyline lies at its
// elevation; a vertex's own z counts only where the polyline has none.
TAcadPoint VertexPoint(const TLwpBlk& pl, const TLwpEle& e) {
  TAcadPoint p = e.code10;
  if ((pl.code70 & k3dPolyline) == 0 && pl.Koudo != 0) p.z = pl.Koudo;
  return p;
}

template <class T>
Range Whole(const std::vector<T>& list) {
  return Range{0, list.size()};
}

// Block names compare as the CAD application compares them: ASCII letters
// without case.
std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

class Drawer {
 public:
  Drawer(const DxfModel& model, SegmentSink& sink, std::size_t maxSegments)
      : model_(model), sink_(sink), maxSegments_(maxSegments) {}

  CaptureDrawReport Run();

 private:
  struct Block {
    const TBlockBlk* header = nullptr;
    Contents contents;
    bool open = false;  // being drawn: a reference to it now would never end
  };

  void IndexBlocks();
  template <class T, class Member>
  void IndexList(const std::vector<T>& list, Member Contents::*range);

  void DrawContents(const Lists& lists, const Contents& c, const Affine3& place, int depth);
  // About how many segments DrawContents makes, without drawing.
  std::size_t Estimate(const Lists& lists, const Contents& c, int depth);
  void DrawPolylineStraights(const Lists& lists, std::size_t index, const Affine3& place);
  void DrawPolylineBulges(const Lists& lists, std::size_t index, const Affine3& place);
  void DrawMesh(const TLwpBlk& pl, std::span<const TLwpEle> all, const Affine3& place);
  void DrawSplineFitPolyline(const TLwpBlk& pl, std::span<const TLwpEle> frame,
                             const Affine3& toWorld);
  void DrawSpline(const TSplineBlk& s, const Affine3& place);
  void DrawInsert(const TInsertBlk& ins, const Affine3& place, int depth);

  // The vertices of polyline `index` that its outline goes through.
  std::span<const TLwpEle> Outline(const Lists& lists, std::size_t index);

  // The segments joining consecutive points of `chain_`, each placed by
  // `toWorld`.
  void EmitChain(const SegmentSource& source, const Affine3& toWorld);
  void Emit(const SegmentSource& source);
  bool Full() const { return report_.tooMany; }

  const DxfModel& model_;
  SegmentSink& sink_;
  std::size_t maxSegments_;
  CaptureDrawReport report_;
  Lists entities_;
  Lists blocks_;
  std::vector<Block> blockList_;
  std::vector<std::size_t> blockEstimate_;  // per block, kUnknown until counted
  std::unordered_map<std::string, std::size_t> blockByName_;
  std::vector<TAcadPoint> chain_;     // points of the object being drawn
  std::vector<Segment> segments_;     // its segments
  std::vector<TLwpEle> outline_;      // a fitted polyline's vertices
};

template <class Entity>
SegmentSource SourceOf(const Entity& e) {
  SegmentSource s;
  s.bname = e.bname;
  s.layer = e.layer;
  s.ltype = e.ltype;
  s.color = e.color;
  s.code210 = e.code210;
  return s;
}

CaptureDrawReport Drawer::Run() {
  const DxfModel& m = model_;
  entities_ = Lists{&m.EntLines, &m.EntCircles, &m.EntArcs,     &m.EntPolylines,
                    &m.EntPolyVertices, &m.EntEllipses, &m.EntSplines, &m.EntInserts,
                    VertexRuns(m.EntPolylines, m.EntPolyVertices)};
  if (!m.EntInserts.empty()) {
    blocks_ = Lists{&m.BlockLines, &m.BlockCircles, &m.BlockArcs,     &m.BlockPolylines,
                    &m.BlockPolyVertices, &m.BlockEllipses, &m.BlockSplines, &m.BlockInserts,
                    VertexRuns(m.BlockPolylines, m.BlockPolyVertices)};
    IndexBlocks();
  }
  Contents all;
  all.circles = Whole(m.EntCircles);
  all.arcs = Whole(m.EntArcs);
  all.polylines = Whole(m.EntPolylines);
  all.ellipses = Whole(m.EntEllipses);
  all.splines = Whole(m.EntSplines);
  all.inserts = Whole(m.EntInserts);
  sink_.Expect(std::min(Estimate(entities_, all, 0), maxSegments_));
  // The LINE rows of ENTITIES are segments already: the caller has them.
  DrawContents(entities_, all, Affine3{}, 0);
  return report_;
}

void Drawer::IndexBlocks() {
  for (const TBlockBlk& header : model_.BlockHeaders) {
    // The first definition of a name wins, as the first layer of a name does.
    if (blockByName_.try_emplace(NameKey(header.name), blockList_.size()).second) {
      blockList_.push_back(Block{&header, {}, false});
    }
  }
  blockEstimate_.assign(blockList_.size(), kUnknown);
  IndexList(model_.BlockLines, &Contents::lines);
  IndexList(model_.BlockCircles, &Contents::circles);
  IndexList(model_.BlockArcs, &Contents::arcs);
  IndexList(model_.BlockPolylines, &Contents::polylines);
  IndexList(model_.BlockEllipses, &Contents::ellipses);
  IndexList(model_.BlockSplines, &Contents::splines);
  IndexList(model_.BlockInserts, &Contents::inserts);
}

// A block definition's objects of one kind lie together in their list:
// each run of one block name is that block's range (its first run, should a
// name come twice).
template <class T, class Member>
void Drawer::IndexList(const std::vector<T>& list, Member Contents::*range) {
  std::size_t i = 0;
  while (i < list.size()) {
    std::size_t end = i + 1;
    while (end < list.size() && list[end].bname == list[i].bname) ++end;
    const auto found = blockByName_.find(NameKey(list[i].bname));
    if (found != blockByName_.end()) {
      Range& r = blockList_[found->second].contents.*range;
      if (r.size() == 0) r = Range{i, end};
    }
    i = end;
  }
}

void Drawer::Emit(const SegmentSource& source) {
  if (segments_.empty() || Full()) return;
  if (report_.segments + segments_.size() > maxSegments_) {
    report_.tooMany = true;
    return;
  }
  report_.segments += segments_.size();
  sink_.Take(source, segments_);
}

void Drawer::EmitChain(const SegmentSource& source, const Affine3& toWorld) {
  if (chain_.size() < 2 || Full()) return;
  const std::size_t count = chain_.size() - 1;
  if (report_.segments + count > maxSegments_) {
    report_.tooMany = true;
    return;
  }
  if (!toWorld.identity) {
    for (TAcadPoint& p : chain_) p = Apply(toWorld, p);
  }
  report_.segments += count;
  sink_.TakeChain(source, chain_);
}

void Drawer::DrawContents(const Lists& lists, const Contents& c, const Affine3& place, int depth) {
  const auto each = [&](Range r, auto&& draw) {
    for (std::size_t i = r.first; i < r.last && !Full(); ++i) draw(i);
  };
  each(c.lines, [&](std::size_t i) {
    const TAcadLineBlk& l = (*lists.lines)[i];
    segments_.assign(1, Segment{Apply(place, l.st), Apply(place, l.ed)});
    SegmentSource s = SourceOf(l);
    s.code67 = l.code67;
    Emit(s);
  });
  each(c.polylines, [&](std::size_t i) { DrawPolylineStraights(lists, i, place); });
  each(c.circles, [&](std::size_t i) {
    const TCircleBlk& e = (*lists.circles)[i];
    chain_.clear();
    AppendCircleChain(e.center, e.hankei, kChordStepDeg, chain_);
    DropStubChord(chain_, e.hankei);
    EmitChain(SourceOf(e), Compose(place, ObjectToWorld(e.code210)));
  });
  each(c.arcs, [&](std::size_t i) {
    const TArcBlk& e = (*lists.arcs)[i];
    chain_.clear();
    AppendArcChain(e.center, e.hankei, e.st, CadArcEnd(e.st, e.ed), kChordStepDeg, chain_,
                   ChainAngles::Rotated);
    DropStubChord(chain_, e.hankei);
    EmitChain(SourceOf(e), Compose(place, ObjectToWorld(e.code210)));
  });
  each(c.polylines, [&](std::size_t i) { DrawPolylineBulges(lists, i, place); });
  each(c.ellipses, [&](std::size_t i) {
    const TEllipseBlk& e = (*lists.ellipses)[i];
    chain_.clear();
    // An ellipse's centre and axis are world points; its extrusion
    // direction only says which way its parameter runs.
    AppendEllipsePoints(e.center, e.endpoint, e.code210, e.henpei, e.kaisi, e.owari, chain_);
    if (chain_.size() < 2) ++report_.undrawnCurves;
    EmitChain(SourceOf(e), place);
  });
  each(c.splines, [&](std::size_t i) { DrawSpline((*lists.splines)[i], place); });
  each(c.inserts, [&](std::size_t i) { DrawInsert((*lists.inserts)[i], place, depth); });
}

std::size_t Drawer::Estimate(const Lists& lists, const Contents& c, int depth) {
  std::size_t n = c.lines.size();
  for (std::size_t i = c.polylines.first; i < c.polylines.last; ++i) {
    const Range run = lists.runs[i];
    // A polygon mesh draws about two segments a vertex, along M and N.
    n += ((*lists.polylines)[i].code70 & kPolygonMesh) ? 2 * run.size() : run.size();
    for (std::size_t k = run.first; k < run.last; ++k) {
      // A bulge b spans 4 atan(b) radians of its circle.
      const double bulge = (*lists.vertices)[k].code42;
      if (bulge != 0 && std::isfinite(bulge)) {
        n += static_cast<std::size_t>(4 * std::fabs(std::atan(bulge)) / (kChordStepDeg * kDegToRad)) + 1;
      }
    }
  }
  n += c.circles.size() * (CircleChainPoints(kChordStepDeg) - 1);
  for (std::size_t i = c.arcs.first; i < c.arcs.last; ++i) {
    const TArcBlk& a = (*lists.arcs)[i];
    n += ArcChainPoints(a.st, CadArcEnd(a.st, a.ed), kChordStepDeg) - 1;
  }
  // Curves: a guess of 72 chords an ellipse, 8 a spline point.
  n += c.ellipses.size() * 72;
  for (std::size_t i = c.splines.first; i < c.splines.last; ++i) {
    const TSplineBlk& sp = (*lists.splines)[i];
    n += 8 * std::max(sp.control.size(), sp.fit.size());
  }
  for (std::size_t i = c.inserts.first; i < c.inserts.last && n < maxSegments_; ++i) {
    const TInsertBlk& ins = (*lists.inserts)[i];
    const auto found = blockByName_.find(NameKey(ins.name));
    if (found == blockByName_.end() || depth >= kMaxBlockDepth) continue;
    Block& block = blockList_[found->second];
    std::size_t& once = blockEstimate_[found->second];
    if (block.open) continue;
    if (once == kUnknown) {
      block.open = true;
      once = Estimate(blocks_, block.contents, depth + 1);
      block.open = false;
    }
    const std::size_t copies = static_cast<std::size_t>(std::max<int>(1, ins.code70)) *
                               static_cast<std::size_t>(std::max<int>(1, ins.code71));
    n += std::min(once, maxSegments_) * copies;
  }
  return n;
}

std::span<const TLwpEle> Drawer::Outline(const Lists& lists, std::size_t index) {
  const TLwpBlk& pl = (*lists.polylines)[index];
  const Range run = lists.runs[index];
  const std::span<const TLwpEle> all(lists.vertices->data() + run.first, run.size());
  if ((pl.code70 & kSplineFit) == 0) return all;
  // A spline-fit polyline holds the frame it was fitted to and the fitted
  // vertices; the curve is the latter.
  outline_.clear();
  for (const TLwpEle& v : all) {
    if ((v.code70 & kFrameVertex) == 0) outline_.push_back(v);
  }
  return outline_;
}

void Drawer::DrawPolylineStraights(const Lists& lists, std::size_t index, const Affine3& place) {
  const TLwpBlk& pl = (*lists.polylines)[index];
  const Range run = lists.runs[index];
  const std::span<const TLwpEle> all(lists.vertices->data() + run.first, run.size());
  SegmentSource source = SourceOf(pl);
  source.code67 = pl.code67;
  segments_.clear();

  if (pl.code70 & kPolygonMesh) {
    DrawMesh(pl, all, place);
    Emit(source);
    return;
  }
  if (pl.code70 & kPolyfaceMesh) return;  // a polyface mesh draws nothing

  const Affine3 toWorld = PolylineToWorld(pl, place);
  const std::span<const TLwpEle> v = Outline(lists, index);
  if ((pl.code70 & kSplineFit) && v.empty()) {
    DrawSplineFitPolyline(pl, all, toWorld);
    return;
  }
  if (v.empty()) return;
  const auto at = [&](const TLwpEle& e) { return Apply(toWorld, VertexPoint(pl, e)); };
  // A closed polyline has one more segment, from the last vertex back to
  // the first; with one vertex that is a segment of no length.
  const std::size_t count = (pl.code70 & kClosed) ? v.size() : v.size() - 1;
  for (std::size_t k = 0; k < count; ++k) {
    if (v[k].code42 != 0) continue;  // drawn with the arcs
    const TLwpEle& to = k + 1 < v.size() ? v[k + 1] : v.front();
    segments_.push_back(Segment{at(v[k]), at(to)});
  }
  Emit(source);
}

// A 3-D polygon mesh's wireframe into segments_: vertex (m, n) is at index
// m * N + n, in world coordinates. The lines along M (one for each n, closed
// with flag 1), then those along N (one for each m, closed with flag 32).
void Drawer::DrawMesh(const TLwpBlk& pl, std::span<const TLwpEle> all, const Affine3& place) {
  const long long m = pl.code71;
  const long long n = pl.code72;
  const long long count = static_cast<long long>(all.size());
  const auto at = [&](long long i) { return Apply(place, all[static_cast<std::size_t>(i)].code10); };
  // `points` vertices `stride` apart from vertex `first` (fewer where the
  // list ends), and back to the first when the line is closed.
  const auto line = [&](long long first, long long stride, long long points, bool closed) {
    TAcadPoint current = at(first);
    const TAcadPoint start = current;
    for (long long k = 1; k < points; ++k) {
      const long long i = first + k * stride;
      if (i >= count) break;  // later rows lie further on
      const TAcadPoint next = at(i);
      segments_.push_back(Segment{current, next});
      current = next;
    }
    if (closed) segments_.push_back(Segment{current, start});
  };
  for (long long k = 0; k < n && k < count; ++k) line(k, n, m, (pl.code70 & kClosed) != 0);
  for (long long r = 0; n > 0 && r < m && r * n < count; ++r) {
    line(r * n, 1, n, (pl.code70 & kClosedN) != 0);
  }
}

void Drawer::DrawPolylineBulges(const Lists& lists, std::size_t index, const Affine3& place) {
  const TLwpBlk& pl = (*lists.polylines)[index];
  if (pl.code70 & (kPolygonMesh | kPolyfaceMesh)) return;
  const std::span<const TLwpEle> v = Outline(lists, index);
  if (v.empty()) return;
  const Affine3 toWorld = PolylineToWorld(pl, place);
  const auto at = [&](const TLwpEle& e) { return VertexPoint(pl, e); };
  // The chords of a bulge carry the polyline's look, as an arc's do.
  SegmentSource source = SourceOf(pl);
  const std::size_t count = (pl.code70 & kClosed) ? v.size() : v.size() - 1;
  for (std::size_t k = 0; k < count && !Full(); ++k) {
    if (v[k].code42 == 0) continue;
    const TLwpEle& to = k + 1 < v.size() ? v[k + 1] : v.front();
    const TAcadPoint from = at(v[k]);
    const TAcadPoint until = at(to);
    // Exact angles: vertices a hair apart across an axis turn no arc.
    const BulgeArc arc = ArcOfBulge(from, until, v[k].code42, AxisSnap::Exact);
    chain_.clear();
    AppendArcChain(arc.centre, static_cast<double>(arc.radius),
                   static_cast<double>(arc.start * kRadToDegL),
                   static_cast<double>(arc.end * kRadToDegL), kChordStepDeg, chain_,
                   ChainAngles::Rotated);
    // The chain runs counter-clockwise: from the segment's start for a
    // positive bulge, from its end for a negative one. It starts and ends
    // on the vertices themselves, so that it meets the segments beside it.
    if (chain_.size() >= 2) {
      chain_.front() = v[k].code42 > 0 ? from : until;
      chain_.back() = v[k].code42 > 0 ? until : from;
    }
    DropStubChord(chain_, arc.radius);
    EmitChain(source, toWorld);
  }
}

// A spline-fit polyline written with its frame only: the B-spline of the
// frame, quadratic or cubic as group 75 says, closed with the polyline.
void Drawer::DrawSplineFitPolyline(const TLwpBlk& pl, std::span<const TLwpEle> frame,
                                   const Affine3& toWorld) {
  chain_.clear();
  std::vector<TAcadPoint> control;
  control.reserve(frame.size());
  for (const TLwpEle& e : frame) control.push_back(VertexPoint(pl, e));
  const int degree = pl.code75 == kQuadraticSurface ? 2 : 3;
  const bool closed = (pl.code70 & kClosed) != 0;
  bool drawn = false;
  if (closed) {
    const std::vector<TAcadPoint> wrapped = WrapClosedControl(control, degree);
    drawn = AppendNurbsPoints(degree, UniformKnots(degree, wrapped.size(), true), wrapped, {},
                              chain_);
  } else {
    drawn = AppendNurbsPoints(degree, UniformKnots(degree, control.size(), false), control, {},
                              chain_);
  }
  if (!drawn) {
    // Too few frame points for the curve: the frame itself.
    chain_ = control;
    if (closed && !control.empty()) chain_.push_back(control.front());
  }
  SegmentSource source = SourceOf(pl);
  source.code67 = pl.code67;
  EmitChain(source, toWorld);
}

void Drawer::DrawSpline(const TSplineBlk& s, const Affine3& place) {
  chain_.clear();
  bool drawn = false;
  if (!s.control.empty()) {
    // Flag 1 (closed) or 2 (periodic): however the writer stored it, drawn
    // closed.
    drawn = (s.code70 & (kSplineClosed | kSplinePeriodic))
                ? AppendClosedNurbsPoints(s.code71, s.knots, s.control, s.weights, chain_)
                : AppendNurbsPoints(s.code71, s.knots, s.control, s.weights, chain_);
  } else if (!s.fit.empty()) {
    drawn = AppendFitPointSplinePoints(s.fit, s.startTangent, s.endTangent,
                                       (s.code70 & kSplineClosed) != 0, chain_);
  }
  if (!drawn || chain_.size() < 2) {
    ++report_.undrawnCurves;
    return;
  }
  SegmentSource source = SourceOf(s);
  source.code67 = s.code67;
  EmitChain(source, place);
}

void Drawer::DrawInsert(const TInsertBlk& ins, const Affine3& place, int depth) {
  const auto found = blockByName_.find(NameKey(ins.name));
  if (found == blockByName_.end()) {
    ++report_.missingBlocks;
    return;
  }
  Block& block = blockList_[found->second];
  if (block.open || depth >= kMaxBlockDepth) {
    ++report_.circularBlocks;
    return;
  }
  // A grid reference (MINSERT); a plain one is a grid of one. A count of 0
  // is taken as 1, as the CAD application draws it.
  const int columns = std::max<int>(1, ins.code70);
  const int rows = std::max<int>(1, ins.code71);
  block.open = true;
  for (int r = 0; r < rows && !Full(); ++r) {
    for (int c = 0; c < columns && !Full(); ++c) {
      const std::size_t before = report_.segments;
      const Affine3 here =
          Compose(place, BlockPlacement(block.header->base, ins.base, ins.scale, ins.rotate,
                                        c * ins.code44, r * ins.code45, ins.code210));
      DrawContents(blocks_, block.contents, here, depth + 1);
      // A block that draws nothing draws nothing in any copy.
      if (report_.segments == before) {
        r = rows;
        break;
      }
    }
  }
  block.open = false;
}

}  // namespace

void FillLineRow(TAcadLineBlk& line, const SegmentSource& source, const Segment& segment) {
  line.bname = source.bname;
  line.layer = source.layer;
  line.ltype = source.ltype;
  line.color = source.color;
  line.code67 = source.code67;
  line.st = segment.st;
  line.ed = segment.ed;
  line.code210 = source.code210;
}

void SegmentSink::TakeChain(const SegmentSource& source, std::span<const TAcadPoint> chain) {
  constexpr std::size_t kPiece = 256;
  Segment piece[kPiece];
  std::size_t n = 0;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    piece[n++] = Segment{chain[k - 1], chain[k]};
    if (n == kPiece) {
      Take(source, std::span<const Segment>(piece, n));
      n = 0;
    }
  }
  if (n != 0) Take(source, std::span<const Segment>(piece, n));
}

CaptureDrawReport DrawCaptureSegments(const DxfModel& model, SegmentSink& sink,
                                      std::size_t maxSegments) {
  Drawer drawer(model, sink, maxSegments);
  return drawer.Run();
}

}  // namespace kavex
