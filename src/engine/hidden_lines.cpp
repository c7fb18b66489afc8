#include "engine/hidden_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "engine/projection.h"
#include "engine/view_rotation.h"

namespace kavex {
namespace {

using P2 = PlanePoint;

double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
P2 Sub(P2 a, P2 b) { return P2{a.x - b.x, a.y - b.y}; }
double Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
bool Finite(P2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Which side of the line a-b the point p lies on.
double Orient(P2 a, P2 b, P2 p) { return Cross(Sub(b, a), Sub(p, a)); }

// ---------------------------------------------------------------------------
// A uniform grid of cells over a box, and the cells a segment passes.

struct Box {
  double x0 = std::numeric_limits<double>::infinity();
  double y0 = std::numeric_limits<double>::infinity();
  double x1 = -std::numeric_limits<double>::infinity();
  double y1 = -std::numeric_limits<double>::infinity();
  void Add(P2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
};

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

  int Cells() const { return nx * ny; }
  int Column(double x) const {
    return static_cast<int>(std::clamp(std::floor((x - x0) / cw), -1.0, static_cast<double>(nx)));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp(std::floor((y - y0) / ch), -1.0, static_cast<double>(ny)));
  }
  // The cell holding p; -1 outside the grid.
  int Cell(P2 p) const {
    const int c = Column(p.x);
    const int r = Row(p.y);
    if (c < 0 || c >= nx || r < 0 || r >= ny) return -1;
    return r * nx + c;
  }
  P2 Centre(int cell) const {
    return P2{x0 + (cell % nx + 0.5) * cw, y0 + (cell / nx + 0.5) * ch};
  }

  // Calls f(cell) for each cell the segment a-b passes (widened by the
  // margin), row by row.
  template <class F>
  void ForCells(P2 a, P2 b, F&& f) const {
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
      for (int c = c0; c <= c1; ++c) f(r * nx + c);
    }
  }
};

// Items listed per cell, in compressed rows: Add every item twice, once in
// the counting pass and once in the filling pass (Fill runs both).
struct CellLists {
  // The lists for `cells` cells from `addAll(lists)`, which Adds every item
  // to its cells and is called once per pass.
  template <typename AddAll>
  void Fill(int cells, AddAll&& addAll) {
    Reset(cells);
    addAll(*this);
    StartFilling();
    addAll(*this);
    Done();
  }

  std::vector<int> start;  // cells + 1
  std::vector<int> items;
  bool filling = false;

  void Reset(int cells) {
    start.assign(static_cast<std::size_t>(cells) + 1, 0);
    items.clear();
    filling = false;
  }
  void Add(int cell, int item) {
    if (!filling) {
      ++start[static_cast<std::size_t>(cell) + 1];
    } else {
      items[static_cast<std::size_t>(start[static_cast<std::size_t>(cell)]++)] = item;
    }
  }
  // Between the passes.
  void StartFilling() {
    std::partial_sum(start.begin(), start.end(), start.begin());
    items.resize(static_cast<std::size_t>(start.back()));
    filling = true;
  }
  // After the filling pass start[c] points at the end of cell c: shift back.
  void Done() {
    for (std::size_t c = start.size() - 1; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
  }
  std::span<const int> In(int cell) const {
    return std::span<const int>(items).subspan(
        static_cast<std::size_t>(start[static_cast<std::size_t>(cell)]),
        static_cast<std::size_t>(start[static_cast<std::size_t>(cell) + 1] -
                                 start[static_cast<std::size_t>(cell)]));
  }
};

// ---------------------------------------------------------------------------
// The drawing of a view as a planar graph.

// Points closer than the tolerance become one vertex: the first point of
// each becomes its position.
class Snapper {
 public:
  Snapper(double tol, P2 origin) : tol_(tol), origin_(origin) {}

  int Vertex(P2 p) {
    const std::int64_t cx = Index(p.x - origin_.x);
    const std::int64_t cy = Index(p.y - origin_.y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = head_.find(Key(cx + dx, cy + dy));
        for (int v = it == head_.end() ? -1 : it->second; v >= 0; v = next_[static_cast<std::size_t>(v)]) {
          const P2 d = Sub(points[static_cast<std::size_t>(v)], p);
          if (Dot(d, d) <= tol_ * tol_) return v;
        }
      }
    }
    const int v = static_cast<int>(points.size());
    points.push_back(p);
    auto [it, added] = head_.try_emplace(Key(cx, cy), -1);
    next_.push_back(it->second);
    it->second = v;
    return v;
  }

  std::vector<P2> points;

 private:
  std::int64_t Index(double d) const {
    return static_cast<std::int64_t>(std::clamp(std::floor(d / tol_), -1e9, 1e9));
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x + (std::int64_t{1} << 31)) << 32) ^
           static_cast<std::uint64_t>(y + (std::int64_t{1} << 31));
  }

  double tol_;
  P2 origin_;
  std::unordered_map<std::uint64_t, int> head_;
  std::vector<int> next_;
};

struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Find(int v) {
    while (parent[static_cast<std::size_t>(v)] != v) {
      auto& p = parent[static_cast<std::size_t>(v)];
      p = parent[static_cast<std::size_t>(p)];
      v = p;
    }
    return v;
  }
  void Join(int a, int b) { parent[static_cast<std::size_t>(Find(a))] = Find(b); }
};

// Where a segment is to be split: at parameter t, the point p.
struct Split {
  int segment;
  double t;
  P2 p;
};

// The splits two segments give each other: an end of one lying on the
// other (within the tolerance), or a crossing of both.
void Meet(std::span<const PlaneSegment> s, int i, int j, double tol, std::vector<Split>& out) {
  const auto endOn = [&](int on, P2 p) {
    const P2 a = s[static_cast<std::size_t>(on)].a, b = s[static_cast<std::size_t>(on)].b;
    const P2 r = Sub(b, a);
    const double t = Dot(Sub(p, a), r) / Dot(r, r);
    if (!(t > 0 && t < 1)) return;
    const P2 q{a.x + t * r.x, a.y + t * r.y};
    const P2 d = Sub(p, q);
    if (Dot(d, d) <= tol * tol) out.push_back(Split{on, t, p});
  };
  const PlaneSegment& u = s[static_cast<std::size_t>(i)];
  const PlaneSegment& v = s[static_cast<std::size_t>(j)];
  endOn(i, v.a);
  endOn(i, v.b);
  endOn(j, u.a);
  endOn(j, u.b);
  const P2 r = Sub(u.b, u.a);
  const P2 q = Sub(v.b, v.a);
  const double den = Cross(r, q);
  if (den == 0) return;
  const P2 w = Sub(v.a, u.a);
  const double t = Cross(w, q) / den;
  const double k = Cross(w, r) / den;
  if (t > 0 && t < 1 && k > 0 && k < 1) {
    const P2 p{u.a.x + t * r.x, u.a.y + t * r.y};
    out.push_back(Split{i, t, p});
    out.push_back(Split{j, k, p});
  }
}

// Whether p lies inside the closed polygon (even-odd).
bool Inside(std::span<const P2> poly, P2 p) {
  bool in = false;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) {
    const P2 a = poly[k], b = poly[(k + 1) % n];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
  }
  return in;
}

double SignedArea(std::span<const P2> poly) {
  double a = 0;
  for (std::size_t k = 0, n = poly.size(); k < n; ++k) a += Cross(poly[k], poly[(k + 1) % n]);
  return a / 2;
}

}  // namespace

Outlines OuterOutlines(std::span<const PlaneSegment> segments, double joinFraction) {
  Outlines result;
  result.componentOf.assign(segments.size(), -1);

  Box box;
  for (const PlaneSegment& s : segments) {
    if (Finite(s.a) && Finite(s.b)) {
      box.Add(s.a);
      box.Add(s.b);
    }
  }
  if (box.Empty()) return result;
  const double extent = std::max(box.x1 - box.x0, box.y1 - box.y0);
  const double tol = extent * joinFraction;
  result.tolerance = tol;
  if (!(tol > 0) || !std::isfinite(tol)) return result;

  // The segments that take part: finite, longer than the tolerance.
  std::vector<PlaneSegment> segs;
  std::vector<std::size_t> source;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const PlaneSegment& s = segments[k];
    const P2 d = Sub(s.b, s.a);
    if (Finite(s.a) && Finite(s.b) && Dot(d, d) > tol * tol) {
      segs.push_back(s);
      source.push_back(k);
    }
  }

  // Every pair of segments that may meet shares a cell of a grid of about
  // one cell per segment.
  Grid grid = Grid::Over(box, static_cast<double>(segs.size()), 4096);
  grid.margin = tol * 2;
  CellLists cells;
  cells.Fill(grid.Cells(), [&](CellLists& lists) {
    for (std::size_t k = 0; k < segs.size(); ++k)
      grid.ForCells(segs[k].a, segs[k].b, [&](int c) { lists.Add(c, static_cast<int>(k)); });
  });
  std::size_t tests = 0;
  for (int c = 0; c < grid.Cells(); ++c) {
    const std::size_t n = cells.In(c).size();
    tests += n * (n - (n > 0 ? 1 : 0)) / 2;
  }
  if (tests > kMaxMeetTests) return result;

  std::vector<Split> splits;
  const std::span<const PlaneSegment> all(segs);
  for (int c = 0; c < grid.Cells(); ++c) {
    const auto in = cells.In(c);
    for (std::size_t x = 0; x < in.size(); ++x) {
      for (std::size_t y = x + 1; y < in.size(); ++y) Meet(all, in[x], in[y], tol, splits);
    }
  }
  std::sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.t < b.t;
  });

  // The edges: each segment from vertex to vertex along its splits.
  Snapper snap(tol, P2{box.x0, box.y0});
  std::vector<std::uint64_t> edgeKeys;
  std::vector<int> firstVertex(segs.size());
  std::size_t next = 0;
  for (std::size_t k = 0; k < segs.size(); ++k) {
    int from = snap.Vertex(segs[k].a);
    firstVertex[k] = from;
    const auto add = [&](int to) {
      if (to == from) return;
      const auto lo = static_cast<std::uint64_t>(std::min(from, to));
      const auto hi = static_cast<std::uint64_t>(std::max(from, to));
      edgeKeys.push_back(lo << 32 | hi);
      from = to;
    };
    for (; next < splits.size() && splits[next].segment == static_cast<int>(k); ++next)
      add(snap.Vertex(splits[next].p));
    add(snap.Vertex(segs[k].b));
  }
  std::sort(edgeKeys.begin(), edgeKeys.end());
  edgeKeys.erase(std::unique(edgeKeys.begin(), edgeKeys.end()), edgeKeys.end());

  const std::vector<P2>& pos = snap.points;
  const std::size_t nv = pos.size();
  const std::size_t ne = edgeKeys.size();
  const auto endA = [&](std::size_t e) { return static_cast<int>(edgeKeys[e] >> 32); };
  const auto endB = [&](std::size_t e) { return static_cast<int>(edgeKeys[e] & 0xffffffffu); };

  // Components, by the segments' vertices and the edges.
  UnionFind uf(nv);
  for (std::size_t e = 0; e < ne; ++e) uf.Join(endA(e), endB(e));

  // Lines hanging off the drawing (a vertex with one edge, again and again)
  // bound nothing: pruned.
  std::vector<int> degree(nv, 0);
  for (std::size_t e = 0; e < ne; ++e) {
    ++degree[static_cast<std::size_t>(endA(e))];
    ++degree[static_cast<std::size_t>(endB(e))];
  }
  std::vector<int> adjStart(nv + 1, 0);
  for (std::size_t v = 0; v < nv; ++v) adjStart[v + 1] = adjStart[v] + degree[v];
  std::vector<int> adj(static_cast<std::size_t>(adjStart[nv]));
  {
    std::vector<int> fill(adjStart.begin(), adjStart.end() - 1);
    for (std::size_t e = 0; e < ne; ++e) {
      adj[static_cast<std::size_t>(fill[static_cast<std::size_t>(endA(e))]++)] = static_cast<int>(e);
      adj[static_cast<std::size_t>(fill[static_cast<std::size_t>(endB(e))]++)] = static_cast<int>(e);
    }
  }
  std::vector<char> alive(ne, 1);
  std::vector<int> leaves;
  for (std::size_t v = 0; v < nv; ++v) {
    if (degree[v] == 1) leaves.push_back(static_cast<int>(v));
  }
  while (!leaves.empty()) {
    const int v = leaves.back();
    leaves.pop_back();
    if (degree[static_cast<std::size_t>(v)] != 1) continue;
    for (int k = adjStart[static_cast<std::size_t>(v)]; k < adjStart[static_cast<std::size_t>(v) + 1]; ++k) {
      const auto e = static_cast<std::size_t>(adj[static_cast<std::size_t>(k)]);
      if (!alive[e]) continue;
      alive[e] = 0;
      const int other = endA(e) == v ? endB(e) : endA(e);
      degree[static_cast<std::size_t>(v)] = 0;
      if (--degree[static_cast<std::size_t>(other)] == 1) leaves.push_back(other);
      break;
    }
  }

  // Half-edges 2e (A to B) and 2e + 1 (B to A) of the live edges, sorted
  // by angle around their start.
  std::vector<int> outStart(nv + 1, 0);
  for (std::size_t v = 0; v < nv; ++v) outStart[v + 1] = outStart[v] + degree[v];
  std::vector<int> out(static_cast<std::size_t>(outStart[nv]));
  std::vector<double> angle(2 * ne, 0);
  std::vector<int> slot(2 * ne, -1);  // a half-edge's place around its start
  const auto from = [&](std::size_t h) { return h % 2 == 0 ? endA(h / 2) : endB(h / 2); };
  const auto to = [&](std::size_t h) { return h % 2 == 0 ? endB(h / 2) : endA(h / 2); };
  {
    std::vector<int> fill(outStart.begin(), outStart.end() - 1);
    for (std::size_t h = 0; h < 2 * ne; ++h) {
      if (!alive[h / 2]) continue;
      const P2 d = Sub(pos[static_cast<std::size_t>(to(h))], pos[static_cast<std::size_t>(from(h))]);
      angle[h] = std::atan2(d.y, d.x);
      out[static_cast<std::size_t>(fill[static_cast<std::size_t>(from(h))]++)] = static_cast<int>(h);
    }
  }
  for (std::size_t v = 0; v < nv; ++v) {
    const auto b = out.begin() + outStart[v], e = out.begin() + outStart[v + 1];
    std::sort(b, e, [&](int x, int y) {
      return angle[static_cast<std::size_t>(x)] < angle[static_cast<std::size_t>(y)];
    });
    for (int k = outStart[v]; k < outStart[v + 1]; ++k) slot[static_cast<std::size_t>(out[static_cast<std::size_t>(k)])] = k - outStart[v];
  }
  // The face to the left of a half-edge continues along the half-edge that
  // comes next clockwise after its twin around its end: bounded faces run
  // counter-clockwise, the outside of each connected piece clockwise.
  const auto nextHalf = [&](std::size_t h) {
    const std::size_t twin = h ^ 1;
    const auto v = static_cast<std::size_t>(to(h));
    const int deg = outStart[v + 1] - outStart[v];
    const int k = (slot[twin] - 1 + deg) % deg;
    return static_cast<std::size_t>(out[static_cast<std::size_t>(outStart[v] + k)]);
  };

  // Each piece's outer boundary is its face walk of least (most negative)
  // area.
  std::vector<char> walked(2 * ne, 0);
  std::unordered_map<int, std::pair<double, std::size_t>> outer;  // root: area, start
  for (std::size_t h = 0; h < 2 * ne; ++h) {
    if (!alive[h / 2] || walked[h]) continue;
    double area = 0;
    std::size_t g = h;
    do {
      walked[g] = 1;
      area += Cross(pos[static_cast<std::size_t>(from(g))], pos[static_cast<std::size_t>(to(g))]);
      g = nextHalf(g);
    } while (g != h);
    const int root = uf.Find(from(h));
    const auto it = outer.find(root);
    if (it == outer.end() || area < it->second.first) outer[root] = {area, h};
  }

  struct Found {
    std::vector<P2> corners;
    double area;
    Box box;
    int root;
  };
  std::vector<Found> found;
  for (const auto& [root, best] : outer) {
    // Twice the area, measured from the origin: a face whose area is below
    // the tolerance squared encloses nothing.
    if (!(best.first < -2 * tol * tol)) continue;
    Found f;
    f.root = root;
    std::size_t g = best.second;
    do {
      f.corners.push_back(pos[static_cast<std::size_t>(from(g))]);
      f.box.Add(f.corners.back());
      g = nextHalf(g);
    } while (g != best.second);
    f.area = -SignedArea(f.corners);
    found.push_back(std::move(f));
  }
  // An outline inside a larger one adds nothing to it.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.area != b.area ? a.area > b.area : a.root < b.root;
  });
  std::unordered_map<int, std::int32_t> componentId;
  std::vector<Box> keptBoxes;
  for (const Found& f : found) {
    bool covered = false;
    for (std::size_t k = 0; k < keptBoxes.size() && !covered; ++k) {
      const Box& b = keptBoxes[k];
      covered = b.x0 <= f.box.x0 && b.y0 <= f.box.y0 && b.x1 >= f.box.x1 && b.y1 >= f.box.y1 &&
                Inside(result.outlines[k].corners, f.corners.front());
    }
    const auto id = static_cast<std::int32_t>(componentId.size());
    componentId[f.root] = id;
    if (!covered) {
      result.outlines.push_back(Outline{f.corners, id});
      keptBoxes.push_back(f.box);
    }
  }
  for (std::size_t k = 0; k < segs.size(); ++k) {
    const int root = uf.Find(firstVertex[k]);
    auto it = componentId.find(root);
    if (it == componentId.end()) {
      it = componentId.emplace(root, static_cast<std::int32_t>(componentId.size())).first;
    }
    result.componentOf[source[k]] = it->second;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Walls.

namespace {

// The view's segments in its own plane: (x, y) in the plane, w across it.
void InPlane(const cadpt& p, Men men, double& x, double& y, double& w) {
  switch (men) {
    case MenRight: x = p.x, y = p.z, w = p.y; return;
    case MenLeft: x = p.y, y = p.z, w = p.x; return;
    default: x = p.x, y = p.y, w = p.z; return;
  }
}

cadpt FromPlane(double x, double y, double w, Men men) {
  switch (men) {
    case MenRight: return cadpt{x, w, y};
    case MenLeft: return cadpt{w, x, y};
    default: return cadpt{x, y, w};
  }
}

}  // namespace

std::vector<Wall> ViewWalls(const LineSet& view, Men men) {
  std::vector<PlaneSegment> segs(view.size());
  std::vector<double> wa(view.size()), wb(view.size());
  for (std::size_t k = 0; k < view.size(); ++k) {
    InPlane(view[k].stpt, men, segs[k].a.x, segs[k].a.y, wa[k]);
    InPlane(view[k].edpt, men, segs[k].b.x, segs[k].b.y, wb[k]);
  }
  const Outlines outlines = OuterOutlines(segs);
  // Each piece's range across the plane.
  std::vector<double> lo, hi;
  for (std::size_t k = 0; k < view.size(); ++k) {
    const std::int32_t c = outlines.componentOf[k];
    if (c < 0) continue;
    if (static_cast<std::size_t>(c) >= lo.size()) {
      lo.resize(static_cast<std::size_t>(c) + 1, std::numeric_limits<double>::infinity());
      hi.resize(static_cast<std::size_t>(c) + 1, -std::numeric_limits<double>::infinity());
    }
    lo[static_cast<std::size_t>(c)] = std::min({lo[static_cast<std::size_t>(c)], wa[k], wb[k]});
    hi[static_cast<std::size_t>(c)] = std::max({hi[static_cast<std::size_t>(c)], wa[k], wb[k]});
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
    w.normal = FromPlane(0, 0, 1, men);
    for (const P2& p : o.corners) w.corners.push_back(FromPlane(p.x, p.y, w.offset, men));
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
  for (const Men men : kAllMen) {
    if (!shown[Index(men)]) continue;
    const LineSet& set = model.InputSet(men);
    Entry& e = views_[Index(men)];
    const std::uint64_t key = HashSet(set);
    if (!e.filled || e.key != key || e.size != set.size()) {
      e.walls = ViewWalls(set, men);
      e.key = key;
      e.size = set.size();
      e.filled = true;
    }
    shown_.insert(shown_.end(), e.walls.begin(), e.walls.end());
  }
  return shown_;
}

// ---------------------------------------------------------------------------
// Hidden-line removal.

namespace {

// A wall in the picture: its outline there, and its plane in view
// coordinates (n . q = c) with the side of it that lies behind.
struct PictureWall {
  std::vector<P2> outline;
  cadpt n;
  double c = 0;
  double far = 1;        // g = far * (n . q - c) > depthTol: behind the wall
  double tolerance = 0;  // a segment with both ends this near lies on it
};

double DotV(const cadpt& a, const cadpt& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// An edge of a wall's outline in the picture.
struct PictureEdge {
  P2 a;
  P2 b;
  int wall;
};

// What one segment knows of one wall it may lie behind.
struct WallAtSegment {
  double ga = 0;  // g at the segment's ends
  double gb = 0;
  bool active = false;
};

}  // namespace

void RemoveHiddenLines(const LineModel& model, std::span<const Wall> walls, bool projection,
                       double panDegrees, double swingDegrees,
                       const std::array<bool, 3>& shown, LineSet& visible) {
  visible.clear();
  const LineSet& pictureSet = projection ? model.ProjectionLines : model.PerspectiveLines;
  const ViewRotation rot = FromDegrees(panDegrees, swingDegrees);
  const cadpt camera = CameraPoint(model);
  const double reach = SceneReach(model);
  const double nearDepth = NearPlaneDepth(model);
  // A point of a segment that does not lie on a wall is behind it when it
  // is further than this beyond the wall's plane: rounding of the turn into
  // view coordinates (some 1e-16 of the reach) never decides.
  const double depthTol = reach * 1e-9;
  const auto view = [&](const cadpt& p) {
    return projection ? rot.Apply(p.x, p.y, p.z)
                      : rot.Apply(p.x - camera.x, p.y - camera.y, p.z - camera.z);
  };
  const auto isShown = [&](std::int32_t men) {
    return men >= 0 && men <= 2 && shown[static_cast<std::size_t>(men)];
  };

  // The walls in the picture.
  std::vector<PictureWall> pw;
  Box wallBox;
  for (const Wall& w : walls) {
    PictureWall p;
    p.n = rot.Apply(w.normal.x, w.normal.y, w.normal.z);
    p.c = w.offset - (projection ? 0.0 : DotV(w.normal, camera));
    p.tolerance = std::max(w.tolerance, depthTol);
    if (projection) {
      p.far = p.n.y > 0 ? 1 : -1;
    } else {
      // The camera at the origin of view coordinates: n . 0 - c = -c.
      if (std::fabs(p.c) <= p.tolerance) continue;  // the camera in its plane
      p.far = p.c > 0 ? 1 : -1;
    }
    std::vector<cadpt> q;
    for (const cadpt& corner : w.corners) q.push_back(view(corner));
    if (!projection) {
      // Only the part in front of the near plane has an image.
      std::vector<cadpt> cut;
      for (std::size_t k = 0; k < q.size(); ++k) {
        const cadpt& a = q[k];
        const cadpt& b = q[(k + 1) % q.size()];
        const bool aIn = a.y >= nearDepth, bIn = b.y >= nearDepth;
        if (aIn) cut.push_back(a);
        if (aIn != bIn) {
          const double t = (nearDepth - a.y) / (b.y - a.y);
          cut.push_back(cadpt{a.x + t * (b.x - a.x), nearDepth, a.z + t * (b.z - a.z)});
        }
      }
      q.swap(cut);
    }
    if (q.size() < 3) continue;
    Box b;
    for (const cadpt& v : q) {
      const P2 pt = projection ? P2{v.x, v.z} : P2{v.x / v.y, v.z / v.y};
      p.outline.push_back(pt);
      b.Add(pt);
    }
    if (b.Empty() || !std::isfinite(b.x1 - b.x0) || !std::isfinite(b.y1 - b.y0)) continue;
    const double extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
    // Seen edge-on, a wall covers nothing.
    if (!(std::fabs(SignedArea(p.outline)) > extent * extent * 1e-12)) continue;
    wallBox.Add(P2{b.x0, b.y0});
    wallBox.Add(P2{b.x1, b.y1});
    pw.push_back(std::move(p));
  }

  // Segments no wall can reach are copied as they are.
  const auto copyAll = [&] {
    for (const Tacline& l : pictureSet) {
      if (isShown(l.men) && IsFiniteLine(l)) visible.push_back(l);
    }
  };
  if (pw.empty()) {
    copyAll();
    return;
  }

  // A grid over the walls' picture where it meets the lines' picture: per
  // cell the edges of outlines that pass it, and the walls that hold its
  // centre.
  const double pictureTol = 1e-7 * std::max(wallBox.x1 - wallBox.x0, wallBox.y1 - wallBox.y0);
  if (const auto lines = FiniteBounds(pictureSet)) {
    wallBox.x0 = std::max(wallBox.x0, lines->lo.x);
    wallBox.y0 = std::max(wallBox.y0, lines->lo.y);
    wallBox.x1 = std::min(wallBox.x1, lines->hi.x);
    wallBox.y1 = std::min(wallBox.y1, lines->hi.y);
  }
  if (wallBox.Empty()) {
    copyAll();
    return;
  }
  std::vector<PictureEdge> edges;
  for (std::size_t w = 0; w < pw.size(); ++w) {
    const auto& o = pw[w].outline;
    for (std::size_t k = 0; k < o.size(); ++k)
      edges.push_back(PictureEdge{o[k], o[(k + 1) % o.size()], static_cast<int>(w)});
  }
  const double segmentCount = static_cast<double>(pictureSet.size());
  const Grid grid =
      Grid::Over(wallBox, std::clamp(std::max(segmentCount, 4.0 * edges.size()), 64.0, 65536.0), 512);
  CellLists edgeCells;
  edgeCells.Fill(grid.Cells(), [&](CellLists& lists) {
    for (std::size_t e = 0; e < edges.size(); ++e)
      grid.ForCells(edges[e].a, edges[e].b, [&](int c) { lists.Add(c, static_cast<int>(e)); });
  });

  // The centres inside each wall, row by row along the rows' centre lines.
  CellLists centreCells;
  {
    std::vector<std::vector<std::pair<int, double>>> perWall(pw.size());  // row, x
    for (std::size_t w = 0; w < pw.size(); ++w) {
      const auto& o = pw[w].outline;
      for (std::size_t k = 0; k < o.size(); ++k) {
        const P2 a = o[k], b = o[(k + 1) % o.size()];
        const int r0 = std::max(grid.Row(std::min(a.y, b.y)), 0);
        const int r1 = std::min(grid.Row(std::max(a.y, b.y)), grid.ny - 1);
        for (int r = r0; r <= r1; ++r) {
          const double yc = grid.y0 + (r + 0.5) * grid.ch;
          if ((a.y > yc) != (b.y > yc))
            perWall[w].emplace_back(r, a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
        }
      }
      std::sort(perWall[w].begin(), perWall[w].end());
    }
    centreCells.Fill(grid.Cells(), [&](CellLists& lists) {
      for (std::size_t w = 0; w < pw.size(); ++w) {
        const auto& x = perWall[w];
        // A closed outline crosses each row's line an even number of times
        // (half-open at its corners): inside from each crossing to the next.
        for (std::size_t k = 0; k + 1 < x.size(); k += 2) {
          const int r = x[k].first;
          // Cells whose centre lies in [x0, x1).
          const int c0 = std::max(
              static_cast<int>(std::ceil((x[k].second - grid.x0) / grid.cw - 0.5)), 0);
          const int c1 = std::min(
              static_cast<int>(std::ceil((x[k + 1].second - grid.x0) / grid.cw - 0.5)) - 1,
              grid.nx - 1);
          for (int c = c0; c <= c1; ++c) lists.Add(r * grid.nx + c, static_cast<int>(w));
        }
      }
    });
  }

  // Whether picture point m in cell `cell` lies inside wall w: the state of
  // the cell's centre, changed by each edge of w between the centre and m.
  const auto inside = [&](int cell, int w, P2 m) {
    bool in = false;
    for (const int k : centreCells.In(cell)) {
      if (k == w) in = true;
    }
    const P2 centre = grid.Centre(cell);
    for (const int e : edgeCells.In(cell)) {
      const PictureEdge& pe = edges[static_cast<std::size_t>(e)];
      if (pe.wall != w) continue;
      if ((Orient(pe.a, pe.b, centre) > 0) != (Orient(pe.a, pe.b, m) > 0) &&
          (Orient(centre, m, pe.a) > 0) != (Orient(centre, m, pe.b) > 0))
        in = !in;
    }
    return in;
  };

  std::vector<int> stamp(pw.size(), -1);
  std::vector<WallAtSegment> at(pw.size());
  std::vector<int> seen;
  std::vector<int> visited;
  std::vector<double> cuts;
  std::vector<char> hiddenRun;

  std::size_t index = 0;
  for (const View& input : model.Views) {
    for (const Tacline& s : input.Lines) {
      const std::size_t k = index++;
      if (k >= pictureSet.size()) break;
      const Tacline& l = pictureSet[k];
      if (!isShown(l.men) || !IsFiniteLine(l)) continue;
      const P2 p0{l.stpt.x, l.stpt.y}, p1{l.edpt.x, l.edpt.y};
      if (std::max(p0.x, p1.x) < grid.x0 || std::min(p0.x, p1.x) > grid.x0 + grid.nx * grid.cw ||
          std::max(p0.y, p1.y) < grid.y0 || std::min(p0.y, p1.y) > grid.y0 + grid.ny * grid.ch) {
        visible.push_back(l);
        continue;
      }
      // The walls met on the way.
      visited.clear();
      seen.clear();
      const int mark = static_cast<int>(k);
      grid.ForCells(p0, p1, [&](int c) {
        visited.push_back(c);
        const auto note = [&](int w) {
          if (stamp[static_cast<std::size_t>(w)] != mark) {
            stamp[static_cast<std::size_t>(w)] = mark;
            seen.push_back(w);
          }
        };
        for (const int e : edgeCells.In(c)) note(edges[static_cast<std::size_t>(e)].wall);
        for (const int w : centreCells.In(c)) note(w);
      });
      if (seen.empty()) {
        visible.push_back(l);
        continue;
      }
      // The segment's ends in view coordinates, clipped as its image was.
      cadpt a = view(s.stpt), b = view(s.edpt);
      if (!projection) {
        const bool aFront = a.y >= nearDepth, bFront = b.y >= nearDepth;
        if (!aFront) a = ViewRotation::Cut(b, a, nearDepth);
        if (!bFront) b = ViewRotation::Cut(a, b, nearDepth);
      }
      // From the picture's parameter t along the segment to the parameter
      // of the same point along it in depth.
      const auto depthParameter = [&](double t) {
        if (projection) return t;
        const double d = (1 - t) * b.y + t * a.y;
        return d > 0 ? t * a.y / d : t;
      };
      const auto pictureParameter = [&](double tau) {
        if (projection) return tau;
        const double d = (1 - tau) * a.y + tau * b.y;
        return d > 0 ? tau * b.y / d : tau;
      };
      cuts.clear();
      bool anyActive = false;
      for (const int w : seen) {
        const PictureWall& p = pw[static_cast<std::size_t>(w)];
        WallAtSegment& ws = at[static_cast<std::size_t>(w)];
        ws.ga = p.far * (DotV(p.n, a) - p.c);
        ws.gb = p.far * (DotV(p.n, b) - p.c);
        const bool onWall = std::fabs(ws.ga) <= p.tolerance && std::fabs(ws.gb) <= p.tolerance;
        ws.active = !onWall && (ws.ga > depthTol || ws.gb > depthTol);
        if (!ws.active) continue;
        anyActive = true;
        if ((ws.ga > depthTol) != (ws.gb > depthTol)) {
          const double tau = (depthTol - ws.ga) / (ws.gb - ws.ga);
          cuts.push_back(pictureParameter(tau));
        }
      }
      if (!anyActive) {
        visible.push_back(l);
        continue;
      }
      // Where the segment meets the outlines of those walls.
      const P2 d = Sub(p1, p0);
      for (const int c : visited) {
        for (const int e : edgeCells.In(c)) {
          const PictureEdge& pe = edges[static_cast<std::size_t>(e)];
          if (!at[static_cast<std::size_t>(pe.wall)].active) continue;
          const P2 q = Sub(pe.b, pe.a);
          const double den = Cross(d, q);
          if (den == 0) continue;
          const P2 w0 = Sub(pe.a, p0);
          const double t = Cross(w0, q) / den;
          const double u = Cross(w0, d) / den;
          if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
        }
      }
      cuts.push_back(0);
      cuts.push_back(1);
      std::sort(cuts.begin(), cuts.end());
      cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
      cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [](double t) { return !(t >= 0 && t <= 1); }),
                 cuts.end());

      // Each piece between cuts is hidden or not as a whole: its middle
      // tells. A piece too short to see takes the state of the one before.
      const double length = std::hypot(d.x, d.y);
      hiddenRun.assign(cuts.size() - 1, 0);
      for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
        if ((cuts[j + 1] - cuts[j]) * length <= pictureTol) {
          hiddenRun[j] = j > 0 ? hiddenRun[j - 1] : 0;
          continue;
        }
        const double tm = (cuts[j] + cuts[j + 1]) / 2;
        const P2 m{p0.x + tm * d.x, p0.y + tm * d.y};
        const int cell = grid.Cell(m);
        if (cell < 0) continue;
        const double tau = depthParameter(tm);
        for (const int w : seen) {
          const WallAtSegment& ws = at[static_cast<std::size_t>(w)];
          if (!ws.active) continue;
          if (!(ws.ga + tau * (ws.gb - ws.ga) > depthTol)) continue;
          if (inside(cell, w, m)) {
            hiddenRun[j] = 1;
            break;
          }
        }
      }
      // The visible runs, whole when nothing was cut away.
      bool any = false;
      for (const char h : hiddenRun) any = any || h;
      if (!any) {
        visible.push_back(l);
        continue;
      }
      const auto at3 = [&](double t) {
        return cadpt{l.stpt.x + t * (l.edpt.x - l.stpt.x), l.stpt.y + t * (l.edpt.y - l.stpt.y),
                     l.stpt.z + t * (l.edpt.z - l.stpt.z)};
      };
      for (std::size_t j = 0; j < hiddenRun.size();) {
        if (hiddenRun[j]) {
          ++j;
          continue;
        }
        std::size_t e = j;
        while (e < hiddenRun.size() && !hiddenRun[e]) ++e;
        const double t0 = cuts[j], t1 = cuts[e];
        if ((t1 - t0) * length > pictureTol) {
          visible.push_back(Tacline{t0 == 0 ? l.stpt : at3(t0), t1 == 1 ? l.edpt : at3(t1), l.men});
        }
        j = e;
      }
    }
  }
}

}  // namespace kavex
