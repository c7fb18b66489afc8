#include "engine/hidden_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "engine/projection.h"
#include "engine/view_rotation.h"

namespace kavex {
namespace {

// No index: the end of a list, a point outside the grid, a mark not set.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// ---------------------------------------------------------------------------
// A uniform grid of cells over a box, and the cells a segment passes.

struct Box {
  double x0 = std::numeric_limits<double>::infinity();
  double y0 = std::numeric_limits<double>::infinity();
  double x1 = -std::numeric_limits<double>::infinity();
  double y1 = -std::numeric_limits<double>::infinity();
  void Add(Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
  // The larger side.
  double Extent() const { return std::max(x1 - x0, y1 - y0); }
};

// Cells are numbered row by row from 0; rows and columns are ints, -1 and
// nx (or ny) standing for "before" and "after" the grid.
struct Grid {
  int nx = 1;
  int ny = 1;
  double x0 = 0;
  double y0 = 0;
  double cw = 1;  // cell width and height
  double ch = 1;
  double margin = 0;  // a segment is taken to pass the cells this near it

  // About `cells` cells of near square shape over `box`, whose sides need
  // not be above zero.
  static Grid Over(const Box& box, double cells, int maxSide) {
    Grid g;
    const double w = box.x1 - box.x0;
    const double h = box.y1 - box.y0;
    double extent = std::max(w, h);
    if (!(extent > 0)) extent = 1;  // a box that is a point: any cell will do
    const double side = std::max(std::sqrt(std::max(w * h, extent * extent / 4096) /
                                           std::max(cells, 1.0)),
                                 extent / maxSide);
    g.nx = std::clamp(static_cast<int>(std::ceil(w / side)), 1, maxSide);
    g.ny = std::clamp(static_cast<int>(std::ceil(h / side)), 1, maxSide);
    // The grid is a little larger than the box and shifted by an odd part
    // of a cell, so that cell borders and centres do not fall on the round
    // numbers drawings are made of.
    g.cw = std::max(w, extent * 1e-9) * 1.001 / g.nx;
    g.ch = std::max(h, extent * 1e-9) * 1.001 / g.ny;
    g.x0 = box.x0 - g.cw * 0.000377 - std::max(w, extent * 1e-9) * 0.0003;
    g.y0 = box.y0 - g.ch * 0.000411 - std::max(h, extent * 1e-9) * 0.0003;
    g.margin = std::min(g.cw, g.ch) * 1e-6;
    return g;
  }

  std::size_t Cells() const { return static_cast<std::size_t>(nx * ny); }
  std::size_t CellAt(int row, int column) const {
    return static_cast<std::size_t>(row * nx + column);
  }
  int Column(double x) const {
    return static_cast<int>(std::clamp(std::floor((x - x0) / cw), -1.0, static_cast<double>(nx)));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp(std::floor((y - y0) / ch), -1.0, static_cast<double>(ny)));
  }
  // The cell holding p; kNone outside the grid.
  std::size_t Cell(Vec2 p) const {
    const int c = Column(p.x);
    const int r = Row(p.y);
    if (c < 0 || c >= nx || r < 0 || r >= ny) return kNone;
    return CellAt(r, c);
  }
  Vec2 Centre(std::size_t cell) const {
    const auto columns = static_cast<std::size_t>(nx);
    return Vec2{x0 + (cell % columns + 0.5) * cw, y0 + (cell / columns + 0.5) * ch};
  }
  // Whether the bounding box of a-b reaches the grid.
  bool Meets(Vec2 a, Vec2 b) const {
    return !(std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x0 + nx * cw ||
             std::max(a.y, b.y) < y0 || std::min(a.y, b.y) > y0 + ny * ch);
  }

  // Calls f(cell) for each cell the segment a-b passes (widened by the
  // margin), row by row.
  template <class F>
  void ForCells(Vec2 a, Vec2 b, F&& f) const {
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const int r0 = std::max(Row(minY - margin), 0);
    const int r1 = std::min(Row(maxY + margin), ny - 1);
    const double dy = b.y - a.y;
    const bool flat = !(std::fabs(dy) > 0);
    for (int r = r0; r <= r1; ++r) {
      double lo = minX, hi = maxX;
      if (!flat) {
        // Where the segment is within the row's band.
        const double ya = std::clamp(y0 + r * ch - margin, minY, maxY);
        const double yb = std::clamp(y0 + (r + 1) * ch + margin, minY, maxY);
        const double xa = a.x + (ya - a.y) / dy * (b.x - a.x);
        const double xb = a.x + (yb - a.y) / dy * (b.x - a.x);
        lo = std::clamp(std::min(xa, xb), minX, maxX);
        hi = std::clamp(std::max(xa, xb), minX, maxX);
      }
      const int c0 = std::max(Column(lo - margin), 0);
      const int c1 = std::min(Column(hi + margin), nx - 1);
      for (int c = c0; c <= c1; ++c) f(CellAt(r, c));
    }
  }
};

// Items listed per cell, in compressed rows: Add every item twice, once in
// the counting pass and once in the filling pass (Fill runs both). Items
// and counts are kept in 32 bits, half the memory of the cells' lists.
struct CellLists {
  using Item = std::uint32_t;

  // The lists for `cells` cells from `addAll(lists)`, which Adds every item
  // to its cells and is called once per pass.
  template <typename AddAll>
  void Fill(std::size_t cells, AddAll&& addAll) {
    Reset(cells);
    addAll(*this);
    StartFilling();
    addAll(*this);
    Done();
  }

  std::vector<Item> start;  // cells + 1
  std::vector<Item> items;
  bool filling = false;

  void Reset(std::size_t cells) {
    start.assign(cells + 1, 0);
    items.clear();
    filling = false;
  }
  void Add(std::size_t cell, std::size_t item) {
    if (!filling) {
      ++start[cell + 1];
    } else {
      items[start[cell]++] = static_cast<Item>(item);
    }
  }
  // Between the passes.
  void StartFilling() {
    std::partial_sum(start.begin(), start.end(), start.begin());
    items.resize(start.back());
    filling = true;
  }
  // After the filling pass start[c] points at the end of cell c: shift back.
  void Done() {
    for (std::size_t c = start.size() - 1; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
  }
  std::span<const Item> In(std::size_t cell) const {
    return std::span<const Item>(items).subspan(start[cell], start[cell + 1] - start[cell]);
  }
};

// ---------------------------------------------------------------------------
// The drawing of a view as a planar graph.

// Points closer than the tolerance become one vertex: the first point of
// each becomes its position.
class Snapper {
 public:
  Snapper(double tol, Vec2 origin) : tol_(tol), origin_(origin) {}

  std::size_t Vertex(Vec2 p) {
    const std::int64_t cx = Bucket(p.x - origin_.x);
    const std::int64_t cy = Bucket(p.y - origin_.y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = head_.find(Key(cx + dx, cy + dy));
        for (std::size_t v = it == head_.end() ? kNone : it->second; v != kNone; v = next_[v]) {
          const Vec2 d = points[v] - p;
          if (Dot(d, d) <= tol_ * tol_) return v;
        }
      }
    }
    const std::size_t v = points.size();
    points.push_back(p);
    auto [it, added] = head_.try_emplace(Key(cx, cy), kNone);
    next_.push_back(it->second);
    it->second = v;
    return v;
  }

  std::vector<Vec2> points;

 private:
  std::int64_t Bucket(double d) const {
    return static_cast<std::int64_t>(std::clamp(std::floor(d / tol_), -1e9, 1e9));
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x + (std::int64_t{1} << 31)) << 32) ^
           static_cast<std::uint64_t>(y + (std::int64_t{1} << 31));
  }

  double tol_;
  Vec2 origin_;
  std::unordered_map<std::uint64_t, std::size_t> head_;
  std::vector<std::size_t> next_;
};

struct UnionFind {
  std::vector<std::size_t> parent;
  explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  std::size_t Find(std::size_t v) {
    while (parent[v] != v) {
      auto& p = parent[v];
      p = parent[p];
      v = p;
    }
    return v;
  }
  void Join(std::size_t a, std::size_t b) { parent[Find(a)] = Find(b); }
};

// Where a segment is to be split: at parameter t, the point p.
struct Split {
  std::size_t segment;
  double t;
  Vec2 p;
};

// The splits two segments give each other: an end of one lying on the
// other (within the tolerance), or a crossing of both.
void Meet(std::span<const PlaneSegment> s, std::size_t i, std::size_t j, double tol,
          std::vector<Split>& out) {
  const auto endOn = [&](std::size_t on, Vec2 p) {
    const Vec2 a = s[on].a, b = s[on].b;
    const Vec2 r = b - a;
    const double t = Dot(p - a, r) / Dot(r, r);
    if (!(t > 0 && t < 1)) return;
    const Vec2 q = a + t * r;
    const Vec2 d = p - q;
    if (Dot(d, d) <= tol * tol) out.push_back(Split{on, t, p});
  };
  const PlaneSegment& u = s[i];
  const PlaneSegment& v = s[j];
  endOn(i, v.a);
  endOn(i, v.b);
  endOn(j, u.a);
  endOn(j, u.b);
  const Vec2 r = u.b - u.a;
  const Vec2 q = v.b - v.a;
  const double den = Cross(r, q);
  if (den == 0) return;
  const Vec2 w = v.a - u.a;
  const double t = Cross(w, q) / den;
  const double k = Cross(w, r) / den;
  if (t > 0 && t < 1 && k > 0 && k < 1) {
    const Vec2 p = u.a + t * r;
    out.push_back(Split{i, t, p});
    out.push_back(Split{j, k, p});
  }
}

// Whether p lies inside the closed polygon (even-odd).
bool Inside(std::span<const Vec2> poly, Vec2 p) {
  bool in = false;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) {
    const Vec2 a = poly[k], b = poly[(k + 1) % n];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
  }
  return in;
}

double SignedArea(std::span<const Vec2> poly) {
  double a = 0;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) a += Cross(poly[k], poly[(k + 1) % n]);
  return a / 2;
}

// ---------------------------------------------------------------------------
// The steps of OuterOutlines.

// The segments that take part: finite, longer than the tolerance; `source`
// is the place of each in the input.
struct TakingPart {
  std::vector<PlaneSegment> segments;
  std::vector<std::size_t> source;
};

TakingPart SegmentsTakingPart(std::span<const PlaneSegment> segments, double tol) {
  TakingPart part;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const PlaneSegment& s = segments[k];
    const Vec2 d = s.b - s.a;
    if (IsFinite(s.a) && IsFinite(s.b) && Dot(d, d) > tol * tol) {
      part.segments.push_back(s);
      part.source.push_back(k);
    }
  }
  return part;
}

// Where the segments meet, in order along each segment: every pair of
// segments that may meet shares a cell of a grid of about one cell per
// segment, listed in `cells`. Nothing when there are more than
// kMaxMeetTests pairs to test.
std::optional<std::vector<Split>> MeetingPoints(std::span<const PlaneSegment> segs, const Box& box,
                                                double tol, CellLists& cells) {
  Grid grid = Grid::Over(box, static_cast<double>(segs.size()), 4096);
  grid.margin = tol * 2;
  cells.Fill(grid.Cells(), [&](CellLists& lists) {
    for (std::size_t k = 0; k < segs.size(); ++k)
      grid.ForCells(segs[k].a, segs[k].b, [&](std::size_t c) { lists.Add(c, k); });
  });
  std::size_t tests = 0;
  for (std::size_t c = 0; c < grid.Cells(); ++c) {
    const std::size_t n = cells.In(c).size();
    tests += n * (n - (n > 0 ? 1 : 0)) / 2;
  }
  if (tests > kMaxMeetTests) return std::nullopt;

  std::vector<Split> splits;
  for (std::size_t c = 0; c < grid.Cells(); ++c) {
    const auto in = cells.In(c);
    for (std::size_t x = 0; x < in.size(); ++x) {
      for (std::size_t y = x + 1; y < in.size(); ++y) Meet(segs, in[x], in[y], tol, splits);
    }
  }
  std::sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.t < b.t;
  });
  return splits;
}

// The drawing as a graph: its vertices (the segments' ends and meeting
// points, snapped together) and its edges, each segment from vertex to
// vertex along its splits, every edge once.
struct DrawingGraph {
  DrawingGraph(double tol, Vec2 origin) : snap(tol, origin) {}

  Snapper snap;                          // the vertices
  std::vector<std::uint64_t> edgeKeys;   // per edge, ascending: lower vertex << 32 | higher
  std::vector<std::size_t> firstVertex;  // per segment, the vertex of its first end

  const std::vector<Vec2>& Positions() const { return snap.points; }
  std::size_t Vertices() const { return snap.points.size(); }
  std::size_t Edges() const { return edgeKeys.size(); }
  std::size_t EndA(std::size_t e) const { return edgeKeys[e] >> 32; }
  std::size_t EndB(std::size_t e) const { return edgeKeys[e] & 0xffffffffu; }
};

// Fills graph g with the segments split at `splits`.
void AddSegments(std::span<const PlaneSegment> segs, std::span<const Split> splits,
                 DrawingGraph& g) {
  Snapper& snap = g.snap;
  g.firstVertex.resize(segs.size());
  std::size_t next = 0;
  for (std::size_t k = 0; k < segs.size(); ++k) {
    std::size_t from = snap.Vertex(segs[k].a);
    g.firstVertex[k] = from;
    const auto add = [&](std::size_t to) {
      if (to == from) return;
      const std::uint64_t lo = std::min(from, to);
      const std::uint64_t hi = std::max(from, to);
      g.edgeKeys.push_back(lo << 32 | hi);
      from = to;
    };
    for (; next < splits.size() && splits[next].segment == k; ++next) add(snap.Vertex(splits[next].p));
    add(snap.Vertex(segs[k].b));
  }
  std::sort(g.edgeKeys.begin(), g.edgeKeys.end());
  g.edgeKeys.erase(std::unique(g.edgeKeys.begin(), g.edgeKeys.end()), g.edgeKeys.end());
}

// The connected pieces of the graph.
UnionFind PiecesOf(const DrawingGraph& g) {
  UnionFind pieces(g.Vertices());
  for (std::size_t e = 0; e < g.Edges(); ++e) pieces.Join(g.EndA(e), g.EndB(e));
  return pieces;
}

// The edges left when the lines hanging off the drawing (a vertex with one
// edge, again and again), which bound nothing, are pruned: per edge whether
// it lives, per vertex how many live edges it has.
struct LiveEdges {
  std::vector<char> alive;
  std::vector<std::size_t> degree;
  CellLists edgesAt;  // per vertex, all its edges
};

LiveEdges PruneHangingLines(const DrawingGraph& g) {
  LiveEdges live{std::vector<char>(g.Edges(), 1), std::vector<std::size_t>(g.Vertices(), 0), {}};
  std::vector<std::size_t>& degree = live.degree;
  CellLists& edgesAt = live.edgesAt;
  edgesAt.Fill(g.Vertices(), [&](CellLists& lists) {
    for (std::size_t e = 0; e < g.Edges(); ++e) {
      lists.Add(g.EndA(e), e);
      lists.Add(g.EndB(e), e);
    }
  });
  for (std::size_t v = 0; v < g.Vertices(); ++v) degree[v] = edgesAt.In(v).size();
  std::vector<std::size_t> leaves;
  for (std::size_t v = 0; v < g.Vertices(); ++v) {
    if (degree[v] == 1) leaves.push_back(v);
  }
  while (!leaves.empty()) {
    const std::size_t v = leaves.back();
    leaves.pop_back();
    if (degree[v] != 1) continue;
    for (const std::size_t e : edgesAt.In(v)) {
      if (!live.alive[e]) continue;
      live.alive[e] = 0;
      const std::size_t other = g.EndA(e) == v ? g.EndB(e) : g.EndA(e);
      degree[v] = 0;
      if (--degree[other] == 1) leaves.push_back(other);
      break;
    }
  }
  return live;
}

// The live edges as half-edges, 2e from A to B and 2e + 1 from B to A,
// sorted by angle around their start, and the walks of the faces they bound.
class HalfEdges {
 public:
  HalfEdges(const DrawingGraph& g, const LiveEdges& live);

  std::size_t Count() const { return 2 * g_.Edges(); }
  bool Alive(std::size_t h) const { return live_.alive[h / 2] != 0; }
  std::size_t From(std::size_t h) const { return h % 2 == 0 ? g_.EndA(h / 2) : g_.EndB(h / 2); }
  std::size_t To(std::size_t h) const { return h % 2 == 0 ? g_.EndB(h / 2) : g_.EndA(h / 2); }

  // The face to the left of a half-edge continues along the half-edge that
  // comes next clockwise after its twin around its end: bounded faces run
  // counter-clockwise, the outside of each connected piece clockwise.
  std::size_t Next(std::size_t h) const {
    const std::size_t v = To(h);
    const std::size_t twin = slot_[h ^ 1];
    const std::size_t k = twin > 0 ? twin - 1 : start_[v + 1] - start_[v] - 1;
    return out_[start_[v] + k];
  }

 private:
  const DrawingGraph& g_;
  const LiveEdges& live_;
  std::vector<std::size_t> start_;  // per vertex, where its half-edges begin in out_
  std::vector<std::size_t> out_;    // live half-edges by start, each start's by angle
  std::vector<std::size_t> slot_;   // a half-edge's place around its start
  std::vector<double> angle_;       // a half-edge's direction
};

HalfEdges::HalfEdges(const DrawingGraph& g, const LiveEdges& live)
    : g_(g),
      live_(live),
      start_(g.Vertices() + 1, 0),
      slot_(2 * g.Edges(), kNone),
      angle_(2 * g.Edges(), 0) {
  const std::size_t nv = g.Vertices();
  for (std::size_t v = 0; v < nv; ++v) start_[v + 1] = start_[v] + live.degree[v];
  out_.resize(start_[nv]);
  std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
  for (std::size_t h = 0; h < Count(); ++h) {
    if (!Alive(h)) continue;
    const Vec2 d = g.Positions()[To(h)] - g.Positions()[From(h)];
    angle_[h] = std::atan2(d.y, d.x);
    out_[fill[From(h)]++] = h;
  }
  for (std::size_t v = 0; v < nv; ++v) {
    std::sort(out_.begin() + start_[v], out_.begin() + start_[v + 1],
              [&](std::size_t x, std::size_t y) { return angle_[x] < angle_[y]; });
    for (std::size_t k = start_[v]; k < start_[v + 1]; ++k) slot_[out_[k]] = k - start_[v];
  }
}

// A face walk: twice its area, measured from the origin, and a half-edge of
// it.
struct Walk {
  double area = 0;
  std::size_t start = 0;
};

// Each connected piece's outer boundary, its face walk of least (most
// negative) area, by the piece's root.
std::unordered_map<std::size_t, Walk> OuterWalks(const HalfEdges& half,
                                                 const std::vector<Vec2>& pos, UnionFind& pieces) {
  std::vector<char> walked(half.Count(), 0);
  std::unordered_map<std::size_t, Walk> outer;
  for (std::size_t h = 0; h < half.Count(); ++h) {
    if (!half.Alive(h) || walked[h]) continue;
    double area = 0;
    std::size_t g = h;
    do {
      walked[g] = 1;
      area += Cross(pos[half.From(g)], pos[half.To(g)]);
      g = half.Next(g);
    } while (g != h);
    const std::size_t root = pieces.Find(half.From(h));
    const auto it = outer.find(root);
    if (it == outer.end() || area < it->second.area) outer[root] = Walk{area, h};
  }
  return outer;
}

// An outer boundary that encloses something, as a polygon.
struct Found {
  std::vector<Vec2> corners;
  double area;
  Box box;
  std::size_t root;
};

// The outer walks that enclose anything, the largest first.
std::vector<Found> EnclosingOutlines(const std::unordered_map<std::size_t, Walk>& outer,
                                     const HalfEdges& half, const std::vector<Vec2>& pos,
                                     double tol) {
  std::vector<Found> found;
  for (const auto& [root, walk] : outer) {
    // A face whose area is below the tolerance squared encloses nothing.
    if (!(walk.area < -2 * tol * tol)) continue;
    Found f;
    f.root = root;
    std::size_t g = walk.start;
    do {
      f.corners.push_back(pos[half.From(g)]);
      f.box.Add(f.corners.back());
      g = half.Next(g);
    } while (g != walk.start);
    f.area = -SignedArea(f.corners);
    found.push_back(std::move(f));
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.area != b.area ? a.area > b.area : a.root < b.root;
  });
  return found;
}

// The outlines of `found` (the largest first) into `result`, but those a
// larger one covers: an outline inside a larger one adds nothing to it.
// Numbers the pieces in that order.
void KeepUncovered(const std::vector<Found>& found, Outlines& result,
                   std::unordered_map<std::size_t, std::int32_t>& pieceId) {
  std::vector<Box> keptBoxes;
  for (const Found& f : found) {
    bool covered = false;
    for (std::size_t k = 0; k < keptBoxes.size() && !covered; ++k) {
      const Box& b = keptBoxes[k];
      covered = b.x0 <= f.box.x0 && b.y0 <= f.box.y0 && b.x1 >= f.box.x1 && b.y1 >= f.box.y1 &&
                Inside(result.outlines[k].corners, f.corners.front());
    }
    const auto id = static_cast<std::int32_t>(pieceId.size());
    pieceId[f.root] = id;
    if (!covered) {
      result.outlines.push_back(Outline{f.corners, id});
      keptBoxes.push_back(f.box);
    }
  }
}

}  // namespace

Outlines OuterOutlines(std::span<const PlaneSegment> segments, double joinFraction) {
  Outlines result;
  result.componentOf.assign(segments.size(), -1);

  Box box;
  for (const PlaneSegment& s : segments) {
    if (IsFinite(s.a) && IsFinite(s.b)) {
      box.Add(s.a);
      box.Add(s.b);
    }
  }
  if (box.Empty()) return result;
  const double tol = box.Extent() * joinFraction;
  result.tolerance = tol;
  if (!(tol > 0) || !std::isfinite(tol)) return result;

  // The steps' large lists all stay until the end: the allocator would hand
  // memory given back between the steps to the system and take it again.
  const TakingPart part = SegmentsTakingPart(segments, tol);
  CellLists cells;
  const std::optional<std::vector<Split>> splits = MeetingPoints(part.segments, box, tol, cells);
  if (!splits) return result;
  DrawingGraph graph(tol, Vec2{box.x0, box.y0});
  AddSegments(part.segments, *splits, graph);
  UnionFind pieces = PiecesOf(graph);
  const LiveEdges live = PruneHangingLines(graph);
  const HalfEdges half(graph, live);
  const std::vector<Found> found =
      EnclosingOutlines(OuterWalks(half, graph.Positions(), pieces), half, graph.Positions(), tol);

  std::unordered_map<std::size_t, std::int32_t> pieceId;
  KeepUncovered(found, result, pieceId);
  // The other pieces are numbered on, in the order of their first segments.
  for (std::size_t k = 0; k < part.segments.size(); ++k) {
    const std::size_t root = pieces.Find(graph.firstVertex[k]);
    auto it = pieceId.find(root);
    if (it == pieceId.end()) {
      it = pieceId.emplace(root, static_cast<std::int32_t>(pieceId.size())).first;
    }
    result.componentOf[part.source[k]] = it->second;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Walls.

namespace {

// A world point of view `men` in the view's own plane: (x, y) in the plane
// as `q`, and `w` across it.
void InPlane(const cadpt& p, Men men, Vec2& q, double& w) {
  switch (men) {
    case MenRight: q = Vec2{p.x, p.z}, w = p.y; return;
    case MenLeft: q = Vec2{p.y, p.z}, w = p.x; return;
    default: q = Vec2{p.x, p.y}, w = p.z; return;
  }
}

Vec3 FromPlane(Vec2 q, double w, Men men) {
  switch (men) {
    case MenRight: return Vec3{q.x, w, q.y};
    case MenLeft: return Vec3{w, q.x, q.y};
    default: return Vec3{q.x, q.y, w};
  }
}

}  // namespace

std::vector<Wall> ViewWalls(const LineSet& view, Men men) {
  std::vector<PlaneSegment> segs(view.size());
  std::vector<double> wa(view.size()), wb(view.size());
  for (std::size_t k = 0; k < view.size(); ++k) {
    InPlane(view[k].stpt, men, segs[k].a, wa[k]);
    InPlane(view[k].edpt, men, segs[k].b, wb[k]);
  }
  const Outlines outlines = OuterOutlines(segs);
  // Each piece's range across the plane.
  std::vector<double> lo, hi;
  for (std::size_t k = 0; k < view.size(); ++k) {
    if (outlines.componentOf[k] < 0) continue;
    const auto c = static_cast<std::size_t>(outlines.componentOf[k]);
    if (c >= lo.size()) {
      lo.resize(c + 1, std::numeric_limits<double>::infinity());
      hi.resize(c + 1, -std::numeric_limits<double>::infinity());
    }
    lo[c] = std::min({lo[c], wa[k], wb[k]});
    hi[c] = std::max({hi[c], wa[k], wb[k]});
  }
  std::vector<Wall> walls;
  for (const Outline& o : outlines.outlines) {
    const auto c = static_cast<std::size_t>(o.component);
    if (c >= lo.size() || !(hi[c] - lo[c] <= outlines.tolerance)) continue;
    Wall w;
    w.men = men;
    w.offset = lo[c] / 2 + hi[c] / 2;
    if (lo[c] == hi[c]) w.offset = lo[c];
    w.tolerance = outlines.tolerance;
    w.normal = FromPlane(Vec2{0, 0}, 1, men);
    for (const Vec2& p : o.corners) w.corners.push_back(FromPlane(p, w.offset, men));
    walls.push_back(std::move(w));
  }
  return walls;
}

namespace {

std::uint64_t HashSet(const LineSet& set) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ set.size();
  const auto mix = [&](double d) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    h = (h ^ bits) * 0x100000001b3ull;
    h ^= h >> 29;
  };
  for (const Tacline& l : set) {
    mix(l.stpt.x), mix(l.stpt.y), mix(l.stpt.z);
    mix(l.edpt.x), mix(l.edpt.y), mix(l.edpt.z);
    mix(static_cast<double>(l.men));
  }
  return h;
}

}  // namespace

const std::vector<Wall>& WallCache::Walls(const LineModel& model, const std::array<bool, 3>& shown) {
  shown_.clear();
  ForEachView(model, [&](Men men, const View& view) {
    if (!shown[Index(men)]) return;
    Entry& e = views_[Index(men)];
    const std::uint64_t key = HashSet(view.Lines);
    if (!e.filled || e.key != key || e.size != view.Lines.size()) {
      e.walls = ViewWalls(view.Lines, men);
      e.key = key;
      e.size = view.Lines.size();
      e.filled = true;
    }
    shown_.insert(shown_.end(), e.walls.begin(), e.walls.end());
  });
  return shown_;
}

// ---------------------------------------------------------------------------
// Hidden-line removal.

namespace {

// How the picture sees the world: the turn into view coordinates (x right,
// y depth, z up; the camera at the origin for the perspective), where the
// perspective's near plane lies, and how far beyond a wall's plane a point
// lies behind it: rounding of the turn into view coordinates (some 1e-16 of
// the scene's reach) never decides.
struct PictureView {
  PictureView(const LineModel& model, bool projection, double panDegrees, double swingDegrees)
      : projection(projection),
        rot(FromDegrees(panDegrees, swingDegrees)),
        camera(ToVec(CameraPoint(model))),
        nearDepth(NearPlaneDepth(model)),
        depthTol(SceneReach(model) * 1e-9) {}

  Vec3 View(Vec3 p) const { return projection ? rot.Apply(p) : rot.Apply(p - camera); }
  // A point of view coordinates in the picture.
  Vec2 Picture(Vec3 v) const { return projection ? Vec2{v.x, v.z} : Vec2{v.x / v.y, v.z / v.y}; }

  bool projection;
  ViewRotation rot;
  Vec3 camera;
  double nearDepth;
  double depthTol;
};

// A wall in the picture: its outline there and the outline's box, and its
// plane in view coordinates (n . q = c) with the side of it that lies
// behind.
struct PictureWall {
  std::vector<std::vector<Vec2>> rings;  // the outline, then the holes
  Box box;
  Vec3 n;
  double c = 0;
  double far = 1;        // g = far * (n . q - c) > depthTol: behind the wall
  double tolerance = 0;  // a segment with both ends this near lies on it
  bool solidFace = false;
};

// The part of a polygon of view coordinates in front of the near plane.
std::vector<Vec3> InFrontOf(const std::vector<Vec3>& q, double nearDepth) {
  std::vector<Vec3> cut;
  for (std::size_t k = 0; k < q.size(); ++k) {
    const Vec3& a = q[k];
    const Vec3& b = q[(k + 1) % q.size()];
    const bool aIn = a.y >= nearDepth, bIn = b.y >= nearDepth;
    if (aIn) cut.push_back(a);
    if (aIn != bIn) {
      const double t = (nearDepth - a.y) / (b.y - a.y);
      cut.push_back(Vec3{a.x + t * (b.x - a.x), nearDepth, a.z + t * (b.z - a.z)});
    }
  }
  return cut;
}

// Wall w in the picture; nothing when it covers nothing there: its plane
// holds the camera, no part of it lies in front of the near plane, or it is
// seen edge-on.
std::optional<PictureWall> InPicture(const Wall& w, const PictureView& view) {
  PictureWall p;
  p.n = view.rot.Apply(w.normal);
  p.c = w.offset - (view.projection ? 0.0 : Dot(w.normal, view.camera));
  p.tolerance = std::max(w.tolerance, view.depthTol);
  p.solidFace = w.solidFace;
  if (view.projection) {
    p.far = p.n.y > 0 ? 1 : -1;
  } else {
    // The camera at the origin of view coordinates: n . 0 - c = -c.
    if (std::fabs(p.c) <= p.tolerance) return std::nullopt;  // the camera in its plane
    p.far = p.c > 0 ? 1 : -1;
  }
  // Behind the outward side lies the camera's: the face is seen from
  // behind.
  if (w.frontOnly && p.far > 0) return std::nullopt;
  const auto addRing = [&](const std::vector<Vec3>& corners) {
    std::vector<Vec3> q;
    for (const Vec3& corner : corners) q.push_back(view.View(corner));
    // Only the part in front of the near plane has an image.
    if (!view.projection) q = InFrontOf(q, view.nearDepth);
    if (q.size() < 3) return false;
    std::vector<Vec2>& ring = p.rings.emplace_back();
    for (const Vec3& v : q) {
      ring.push_back(view.Picture(v));
      p.box.Add(ring.back());
    }
    return true;
  };
  if (!addRing(w.corners)) return std::nullopt;
  for (const auto& hole : w.holes) addRing(hole);
  const Box& b = p.box;
  if (b.Empty() || !std::isfinite(b.x1 - b.x0) || !std::isfinite(b.y1 - b.y0)) return std::nullopt;
  // Seen edge-on, a wall covers nothing.
  const double extent = b.Extent();
  if (!(std::fabs(SignedArea(p.rings.front())) > extent * extent * 1e-12)) return std::nullopt;
  return p;
}

// An edge of a wall's outline in the picture.
struct PictureEdge {
  Vec2 a;
  Vec2 b;
  std::size_t wall;
};

// The walls in the picture, and a grid over them where they meet the lines'
// picture: per cell the edges of outlines that pass it, and the walls that
// hold its centre.
struct WallPicture {
  // Nothing when no wall covers anything of the lines' picture.
  static std::optional<WallPicture> Make(std::span<const Wall> walls, const PictureView& view,
                                         const LineSet& pictureSet);

  // Whether picture point m in cell `cell` lies inside wall w: the state of
  // the cell's centre, changed by each edge of w between the centre and m.
  bool Inside(std::size_t cell, std::size_t w, Vec2 m) const;
  // Whether picture point m in cell `cell` lies on an edge of wall w's
  // outline or holes, within pictureTol.
  bool OnOutline(std::size_t cell, std::size_t w, Vec2 m) const;

  std::vector<PictureWall> walls;
  std::vector<PictureEdge> edges;
  Grid grid;
  CellLists edgeCells;
  CellLists centreCells;
  // A piece or a gap shorter than this is not made: 1e-7 of the walls'
  // extent in the picture.
  double pictureTol = 0;

 private:
  void FillEdgeCells(const Box& box, std::size_t segmentCount);
  // The centres inside each wall, row by row along the rows' centre lines.
  void FillCentreCells();
  // Where the rings cross the centre lines of the grid's rows: (row, x),
  // in order.
  std::vector<std::pair<int, double>> RowCrossings(
      const std::vector<std::vector<Vec2>>& rings) const;
};

std::optional<WallPicture> WallPicture::Make(std::span<const Wall> walls, const PictureView& view,
                                             const LineSet& pictureSet) {
  WallPicture p;
  Box box;
  for (const Wall& w : walls) {
    std::optional<PictureWall> pw = InPicture(w, view);
    if (!pw) continue;
    box.Add(Vec2{pw->box.x0, pw->box.y0});
    box.Add(Vec2{pw->box.x1, pw->box.y1});
    p.walls.push_back(std::move(*pw));
  }
  if (p.walls.empty()) return std::nullopt;
  p.pictureTol = 1e-7 * box.Extent();
  if (const auto lines = FiniteBounds(pictureSet)) {
    box.x0 = std::max(box.x0, lines->lo.x);
    box.y0 = std::max(box.y0, lines->lo.y);
    box.x1 = std::min(box.x1, lines->hi.x);
    box.y1 = std::min(box.y1, lines->hi.y);
  }
  if (box.Empty()) return std::nullopt;
  p.FillEdgeCells(box, pictureSet.size());
  p.FillCentreCells();
  return p;
}

void WallPicture::FillEdgeCells(const Box& box, std::size_t segmentCount) {
  for (std::size_t w = 0; w < walls.size(); ++w) {
    for (const auto& o : walls[w].rings) {
      for (std::size_t k = 0; k < o.size(); ++k)
        edges.push_back(PictureEdge{o[k], o[(k + 1) % o.size()], w});
    }
  }
  const double segments = static_cast<double>(segmentCount);
  grid = Grid::Over(box, std::clamp(std::max(segments, 4.0 * edges.size()), 64.0, 65536.0), 512);
  edgeCells.Fill(grid.Cells(), [&](CellLists& lists) {
    for (std::size_t e = 0; e < edges.size(); ++e)
      grid.ForCells(edges[e].a, edges[e].b, [&](std::size_t c) { lists.Add(c, e); });
  });
}

std::vector<std::pair<int, double>> WallPicture::RowCrossings(
    const std::vector<std::vector<Vec2>>& rings) const {
  std::vector<std::pair<int, double>> crossings;
  for (const auto& o : rings) {
    for (std::size_t k = 0; k < o.size(); ++k) {
      const Vec2 a = o[k], b = o[(k + 1) % o.size()];
      const int r0 = std::max(grid.Row(std::min(a.y, b.y)), 0);
      const int r1 = std::min(grid.Row(std::max(a.y, b.y)), grid.ny - 1);
      for (int r = r0; r <= r1; ++r) {
        const double yc = grid.y0 + (r + 0.5) * grid.ch;
        if ((a.y > yc) != (b.y > yc))
          crossings.emplace_back(r, a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
      }
    }
  }
  std::sort(crossings.begin(), crossings.end());
  return crossings;
}

void WallPicture::FillCentreCells() {
  std::vector<std::vector<std::pair<int, double>>> crossings(walls.size());
  for (std::size_t w = 0; w < walls.size(); ++w) crossings[w] = RowCrossings(walls[w].rings);
  centreCells.Fill(grid.Cells(), [&](CellLists& lists) {
    for (std::size_t w = 0; w < walls.size(); ++w) {
      const auto& x = crossings[w];
      // Closed rings cross each row's line an even number of times
      // (half-open at their corners): inside from each crossing to the next.
      for (std::size_t k = 0; k + 1 < x.size(); k += 2) {
        const int r = x[k].first;
        // Cells whose centre lies in [x0, x1).
        const int c0 =
            std::max(static_cast<int>(std::ceil((x[k].second - grid.x0) / grid.cw - 0.5)), 0);
        const int c1 = std::min(
            static_cast<int>(std::ceil((x[k + 1].second - grid.x0) / grid.cw - 0.5)) - 1,
            grid.nx - 1);
        for (int c = c0; c <= c1; ++c) lists.Add(grid.CellAt(r, c), w);
      }
    }
  });
}

bool WallPicture::Inside(std::size_t cell, std::size_t w, Vec2 m) const {
  bool in = false;
  for (const std::size_t k : centreCells.In(cell)) {
    if (k == w) in = true;
  }
  const Vec2 centre = grid.Centre(cell);
  for (const std::size_t e : edgeCells.In(cell)) {
    const PictureEdge& pe = edges[e];
    if (pe.wall != w) continue;
    if ((Orient(pe.a, pe.b, centre) > 0) != (Orient(pe.a, pe.b, m) > 0) &&
        (Orient(centre, m, pe.a) > 0) != (Orient(centre, m, pe.b) > 0))
      in = !in;
  }
  return in;
}

bool WallPicture::OnOutline(std::size_t cell, std::size_t w, Vec2 m) const {
  for (const std::size_t e : edgeCells.In(cell)) {
    const PictureEdge& pe = edges[e];
    if (pe.wall != w) continue;
    const Vec2 d = pe.b - pe.a;
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(m - pe.a, d) / l2, 0.0, 1.0) : 0.0;
    const Vec2 off = m - (pe.a + t * d);
    if (Dot(off, off) <= pictureTol * pictureTol) return true;
  }
  return false;
}

// A segment's ends in view coordinates, clipped as its image was, and the
// change between the parameter along its picture and along it in depth.
struct SegmentInView {
  Vec3 a;
  Vec3 b;
  bool projection;

  // From the picture's parameter t along the segment to the parameter of
  // the same point along it in depth.
  double DepthParameter(double t) const {
    if (projection) return t;
    const double d = (1 - t) * b.y + t * a.y;
    return d > 0 ? t * a.y / d : t;
  }
  double PictureParameter(double tau) const {
    if (projection) return tau;
    const double d = (1 - tau) * a.y + tau * b.y;
    return d > 0 ? tau * b.y / d : tau;
  }
};

// What one segment knows of one wall it may lie behind.
struct WallAtSegment {
  double ga = 0;  // g at the segment's ends
  double gb = 0;
  bool active = false;
};

// Cuts the segments of the picture where walls in front of them begin and
// end, one segment at a time; the lists one segment needs are kept for the
// next.
class SegmentCutter {
 public:
  SegmentCutter(const PictureView& view, const WallPicture& picture)
      : view_(view), picture_(picture), stamp_(picture.walls.size(), kNone),
        at_(picture.walls.size()) {}

  // Appends to `visible` the pieces of picture segment l, the image of input
  // segment s and entry `index` of the output set, that no wall hides.
  void Cut(const Tacline& s, const Tacline& l, std::size_t index, LineSet& visible);

 private:
  // The walls met on the way: those with an edge or the centre of a cell
  // that picture segment p0-p1 passes, into seen_; the cells into visited_.
  // False when there are none.
  bool NoteWallsMet(Vec2 p0, Vec2 p1, std::size_t index);
  SegmentInView InView(const Tacline& s) const;
  // Which walls met the segment lies behind somewhere (active), and cuts
  // where it passes through their planes. False when it lies behind none.
  bool CutAtWallPlanes(const SegmentInView& seg);
  // Cuts where the segment, from p0 along d, meets the outlines of the
  // active walls; then the cuts in order, 0 and 1 among them.
  void CutAtOutlines(Vec2 p0, Vec2 d);
  // Each piece between cuts is hidden or not as a whole: its middle tells.
  // A piece too short to see takes the state of the one before. False when
  // no piece is hidden.
  bool MarkHiddenPieces(const SegmentInView& seg, Vec2 p0, Vec2 d, double length);
  // Whether picture point m of cell `cell`, at parameter tau along the
  // segment in depth, lies behind an active wall.
  bool HiddenAt(std::size_t cell, Vec2 m, double tau) const;
  // The visible runs of pieces.
  void AppendVisibleRuns(const Tacline& l, double length, LineSet& visible) const;

  const PictureView& view_;
  const WallPicture& picture_;
  std::vector<std::size_t> stamp_;  // per wall, the last segment that noted it
  std::vector<WallAtSegment> at_;   // per wall
  std::vector<std::size_t> seen_;
  std::vector<std::size_t> visited_;
  std::vector<double> cuts_;
  std::vector<char> hiddenRun_;  // per piece between cuts
};

void SegmentCutter::Cut(const Tacline& s, const Tacline& l, std::size_t index, LineSet& visible) {
  const Vec2 p0{l.stpt.x, l.stpt.y}, p1{l.edpt.x, l.edpt.y};
  if (!picture_.grid.Meets(p0, p1) || !NoteWallsMet(p0, p1, index)) {
    visible.push_back(l);
    return;
  }
  const SegmentInView seg = InView(s);
  if (!CutAtWallPlanes(seg)) {
    visible.push_back(l);
    return;
  }
  const Vec2 d = p1 - p0;
  CutAtOutlines(p0, d);
  const double length = std::hypot(d.x, d.y);
  if (!MarkHiddenPieces(seg, p0, d, length)) {
    visible.push_back(l);  // whole when nothing was cut away
    return;
  }
  AppendVisibleRuns(l, length, visible);
}

bool SegmentCutter::NoteWallsMet(Vec2 p0, Vec2 p1, std::size_t index) {
  visited_.clear();
  seen_.clear();
  const auto note = [&](std::size_t w) {
    if (stamp_[w] != index) {
      stamp_[w] = index;
      seen_.push_back(w);
    }
  };
  picture_.grid.ForCells(p0, p1, [&](std::size_t c) {
    visited_.push_back(c);
    for (const std::size_t e : picture_.edgeCells.In(c)) note(picture_.edges[e].wall);
    for (const std::size_t w : picture_.centreCells.In(c)) note(w);
  });
  return !seen_.empty();
}

SegmentInView SegmentCutter::InView(const Tacline& s) const {
  SegmentInView seg{view_.View(ToVec(s.stpt)), view_.View(ToVec(s.edpt)), view_.projection};
  if (!view_.projection) {
    const bool aFront = seg.a.y >= view_.nearDepth, bFront = seg.b.y >= view_.nearDepth;
    if (!aFront) seg.a = ViewRotation::Cut(seg.b, seg.a, view_.nearDepth);
    if (!bFront) seg.b = ViewRotation::Cut(seg.a, seg.b, view_.nearDepth);
  }
  return seg;
}

bool SegmentCutter::CutAtWallPlanes(const SegmentInView& seg) {
  const double depthTol = view_.depthTol;
  cuts_.clear();
  bool anyActive = false;
  for (const std::size_t w : seen_) {
    const PictureWall& p = picture_.walls[w];
    WallAtSegment& ws = at_[w];
    ws.ga = p.far * (Dot(p.n, seg.a) - p.c);
    ws.gb = p.far * (Dot(p.n, seg.b) - p.c);
    const bool onWall = std::fabs(ws.ga) <= p.tolerance && std::fabs(ws.gb) <= p.tolerance;
    ws.active = !onWall && (ws.ga > depthTol || ws.gb > depthTol);
    if (!ws.active) continue;
    anyActive = true;
    if ((ws.ga > depthTol) != (ws.gb > depthTol)) {
      const double tau = (depthTol - ws.ga) / (ws.gb - ws.ga);
      cuts_.push_back(seg.PictureParameter(tau));
    }
  }
  return anyActive;
}

void SegmentCutter::CutAtOutlines(Vec2 p0, Vec2 d) {
  for (const std::size_t c : visited_) {
    for (const std::size_t e : picture_.edgeCells.In(c)) {
      const PictureEdge& pe = picture_.edges[e];
      if (!at_[pe.wall].active) continue;
      const Vec2 q = pe.b - pe.a;
      const double den = Cross(d, q);
      if (den == 0) continue;
      const Vec2 w0 = pe.a - p0;
      const double t = Cross(w0, q) / den;
      const double u = Cross(w0, d) / den;
      if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts_.push_back(t);
    }
  }
  cuts_.push_back(0);
  cuts_.push_back(1);
  std::sort(cuts_.begin(), cuts_.end());
  cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
  cuts_.erase(std::remove_if(cuts_.begin(), cuts_.end(), [](double t) { return !(t >= 0 && t <= 1); }),
              cuts_.end());
}

bool SegmentCutter::MarkHiddenPieces(const SegmentInView& seg, Vec2 p0, Vec2 d, double length) {
  hiddenRun_.assign(cuts_.size() - 1, 0);
  for (std::size_t j = 0; j + 1 < cuts_.size(); ++j) {
    if ((cuts_[j + 1] - cuts_[j]) * length <= picture_.pictureTol) {
      hiddenRun_[j] = j > 0 ? hiddenRun_[j - 1] : 0;
      continue;
    }
    const double tm = (cuts_[j] + cuts_[j + 1]) / 2;
    const Vec2 m = p0 + tm * d;
    const std::size_t cell = picture_.grid.Cell(m);
    if (cell == kNone) continue;
    if (HiddenAt(cell, m, seg.DepthParameter(tm))) hiddenRun_[j] = 1;
  }
  return std::find(hiddenRun_.begin(), hiddenRun_.end(), 1) != hiddenRun_.end();
}

bool SegmentCutter::HiddenAt(std::size_t cell, Vec2 m, double tau) const {
  for (const std::size_t w : seen_) {
    const WallAtSegment& ws = at_[w];
    if (!ws.active) continue;
    if (!(ws.ga + tau * (ws.gb - ws.ga) > view_.depthTol)) continue;
    if (picture_.Inside(cell, w, m)) return true;
    if (picture_.walls[w].solidFace && picture_.OnOutline(cell, w, m)) return true;
  }
  return false;
}

void SegmentCutter::AppendVisibleRuns(const Tacline& l, double length, LineSet& visible) const {
  const auto at = [&](double t) {
    return ToCadpt(ToVec(l.stpt) + t * (ToVec(l.edpt) - ToVec(l.stpt)));
  };
  for (std::size_t j = 0; j < hiddenRun_.size();) {
    if (hiddenRun_[j]) {
      ++j;
      continue;
    }
    std::size_t e = j;
    while (e < hiddenRun_.size() && !hiddenRun_[e]) ++e;
    const double t0 = cuts_[j], t1 = cuts_[e];
    if ((t1 - t0) * length > picture_.pictureTol) {
      visible.push_back(Tacline{t0 == 0 ? l.stpt : at(t0), t1 == 1 ? l.edpt : at(t1), l.men});
    }
    j = e;
  }
}

}  // namespace

void RemoveHiddenLines(const LineModel& model, std::span<const Wall> walls, bool projection,
                       double panDegrees, double swingDegrees,
                       const std::array<bool, 3>& shown, LineSet& visible) {
  visible.clear();
  const LineSet& pictureSet = projection ? model.ProjectionLines : model.PerspectiveLines;
  const auto isShown = [&](std::int32_t men) {
    return men >= 0 && men <= 2 && shown[static_cast<std::size_t>(men)];
  };
  const PictureView view(model, projection, panDegrees, swingDegrees);
  const std::optional<WallPicture> picture = WallPicture::Make(walls, view, pictureSet);
  if (!picture) {
    // Segments no wall can reach are copied as they are.
    for (const Tacline& l : pictureSet) {
      if (isShown(l.men) && IsFiniteLine(l)) visible.push_back(l);
    }
    return;
  }
  SegmentCutter cutter(view, *picture);
  std::size_t index = 0;
  ForEachInputLine(model, [&](const Tacline& s) {
    const std::size_t k = index++;
    if (k >= pictureSet.size()) return;
    const Tacline& l = pictureSet[k];
    if (isShown(l.men) && IsFiniteLine(l)) cutter.Cut(s, l, k, visible);
  });
}

}  // namespace kavex
