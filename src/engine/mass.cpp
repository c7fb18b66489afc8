#include "engine/mass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/hidden_lines.h"
#include "geometry/polygon_boolean.h"
#include "geometry/triangulation.h"
#include "geometry/vec.h"

namespace kavex {
namespace {

// The world axes of each view's drawing and the axis it is seen along.
constexpr std::array<std::array<int, 2>, 3> kViewAxes{kViewFrames[0].axes, kViewFrames[1].axes,
                                                      kViewFrames[2].axes};
constexpr std::array<int, 3> kDepthAxis{kViewFrames[0].depth, kViewFrames[1].depth,
                                        kViewFrames[2].depth};

// The axis two views share: the one neither is seen along.
int SharedAxis(int v, int u) {
  return 3 - kDepthAxis[static_cast<std::size_t>(v)] - kDepthAxis[static_cast<std::size_t>(u)];
}

double Get(const cadpt& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
void Set(Vec3& p, int axis, double v) { (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v; }
double Get(const Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Steps of the silhouettes' grid in one step of the faces' grid. The
// silhouettes lie on a grid of about 2^-28 of the model's size, the faces'
// corners on one 4096 times finer (about 2^-40 of the size): what the
// polygon Booleans round stays a hundred thousand times below the weld
// distance.
constexpr double kFaceSteps = 4096;

// The silhouettes' grid: `unit` per step from `origin` on each axis. The
// unit is a power of two, so that the round numbers of drawings land on
// grid points exactly and the same number in two views lands on the same
// point.
struct InputGrid {
  double unit = 1;
  std::array<double, 3> origin{};

  std::int64_t To(double v, int axis) const {
    return std::llround((v - origin[static_cast<std::size_t>(axis)]) / unit);
  }
  double From(double steps, int axis) const {
    return origin[static_cast<std::size_t>(axis)] + steps * unit;
  }
};

// A view's silhouette in its drawing's two axes, in grid steps: outer
// rings counter-clockwise, holes clockwise, so that the inside lies left
// of every edge.
using Silhouette = GridRegion;

// Clips a ring to lo <= p[axis] <= hi (Sutherland-Hodgman). Inside the
// band every point keeps its winding number, so a region of several rings
// under the non-zero rule is clipped ring by ring.
void ClipBand(std::vector<Vec2>& ring, int axis, double lo, double hi) {
  std::vector<Vec2> out;
  const auto c = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
  for (int pass = 0; pass < 2; ++pass) {
    out.clear();
    const double bound = pass == 0 ? lo : hi;
    const auto in = [&](Vec2 p) { return pass == 0 ? c(p) >= bound : c(p) <= bound; };
    for (std::size_t k = 0, n = ring.size(); k < n; ++k) {
      const Vec2 a = ring[k], b = ring[(k + 1) % n];
      const bool ia = in(a), ib = in(b);
      if (ia) out.push_back(a);
      if (ia != ib) {
        const double t = (bound - c(a)) / (c(b) - c(a));
        Vec2 p = a + (b - a) * t;
        (axis == 0 ? p.x : p.y) = bound;
        out.push_back(p);
      }
    }
    ring.swap(out);
    if (ring.size() < 3) {
      ring.clear();
      return;
    }
  }
}

// The edges of a silhouette by the range they span on one of its
// drawing's two axes (`at`), for the few that meet a band or a line.
class EdgeIndex {
 public:
  struct Edge {
    std::int64_t lo, hi;  // the range on the axis
    std::int64_t ca, cb;  // the ends' coordinates on the axis
    std::int64_t wa, wb;  // and on the other
    std::uint32_t ring;   // the ring it belongs to
    std::uint32_t place;  // its place in the ring
  };

  EdgeIndex() = default;
  EdgeIndex(const Silhouette& s, int at) {
    for (std::size_t r = 0; r < s.size(); ++r) {
      const GridRing& ring = s[r];
      for (std::size_t k = 0, n = ring.size(); k < n; ++k) {
        const GridPoint a = ring[k], b = ring[(k + 1) % n];
        const std::int64_t ca = at == 0 ? a.x : a.y, cb = at == 0 ? b.x : b.y;
        const std::int64_t wa = at == 0 ? a.y : a.x, wb = at == 0 ? b.y : b.x;
        edges_.push_back(Edge{std::min(ca, cb), std::max(ca, cb), ca, cb, wa, wb,
                              static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(k)});
      }
    }
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.lo < b.lo; });
    for (std::size_t k = 0; k < edges_.size(); k += kBlock) {
      std::int64_t hi = std::numeric_limits<std::int64_t>::min();
      for (std::size_t j = k; j < std::min(k + kBlock, edges_.size()); ++j)
        hi = std::max(hi, edges_[j].hi);
      blockHi_.push_back(hi);
    }
  }

  // Calls f(edge) for each edge whose range meets [from, to].
  template <class F>
  void ForEach(std::int64_t from, std::int64_t to, F&& f) const {
    const auto end = static_cast<std::size_t>(
        std::upper_bound(edges_.begin(), edges_.end(), to,
                         [](std::int64_t v, const Edge& e) { return v < e.lo; }) -
        edges_.begin());
    for (std::size_t b = 0; b * kBlock < end; ++b) {
      if (blockHi_[b] < from) continue;
      for (std::size_t j = b * kBlock; j < std::min((b + 1) * kBlock, end); ++j) {
        if (edges_[j].hi >= from) f(edges_[j]);
      }
    }
  }

 private:
  static constexpr std::size_t kBlock = 32;
  std::vector<Edge> edges_;
  std::vector<std::int64_t> blockHi_;
};

// Where the line "coordinate `at` of the drawing = value" (the axis of
// `index`), moved an infinitely small step toward `side` (+1 or -1), runs
// inside the silhouette: intervals of the drawing's other coordinate, in
// grid steps, none without length.
std::vector<std::pair<double, double>> Slice(const EdgeIndex& index, std::int64_t value, int side) {
  struct Crossing {
    double w;
    int turn;
  };
  std::vector<Crossing> xs;
  index.ForEach(value, value, [&](const EdgeIndex::Edge& e) {
    if (side > 0 ? !(e.lo <= value && value < e.hi) : !(e.lo < value && value <= e.hi)) return;
    const double t = static_cast<double>(value - e.ca) / static_cast<double>(e.cb - e.ca);
    xs.push_back(Crossing{static_cast<double>(e.wa) + t * static_cast<double>(e.wb - e.wa),
                          e.cb > e.ca ? 1 : -1});
  });
  std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.w < b.w; });
  std::vector<std::pair<double, double>> out;
  int winding = 0;
  for (std::size_t k = 0; k < xs.size();) {
    const double w = xs[k].w;
    for (; k < xs.size() && xs[k].w == w; ++k) winding += xs[k].turn;
    if (winding != 0 && k < xs.size()) {
      if (!out.empty() && out.back().second == w) {
        out.back().second = xs[k].w;
      } else {
        out.emplace_back(w, xs[k].w);
      }
    }
  }
  return out;
}

// The plane of a face and its outward side. Faces of one key are one face.
struct PlaneKey {
  int kind = 0;        // 0..2: the plane is square to this axis; 3 + view: upright on a view's line
  std::int64_t a = 0;  // the plane's coordinate; the line's direction
  std::int64_t b = 0;  // the outward side (+1, -1); the line's direction
  std::int64_t c = 0;  // the line's place
  friend auto operator<=>(const PlaneKey&, const PlaneKey&) = default;
};

// A plane the faces lie in, with the frame its faces are worked out in:
// c1 runs along `first`, c2 along `second` (face steps), and
// first x second points outward unless `reversed`.
struct Plane {
  // Square to an axis: c1 and c2 are the coordinates on axis1 < axis2.
  int normalAxis = -1;
  std::int64_t coordinate = 0;
  int axis1 = 0, axis2 = 0;
  // Upright on a line of view `view`: c1 runs along the line from its
  // point nearest the origin (`foot`, face steps in the view's axes) in
  // direction `dir`; c2 is the coordinate on the depth axis.
  int view = 0;
  Vec2 dir;
  Vec2 foot;

  Vec3 normal;
  double offset = 0;
  bool reversed = false;
  GridRegion parts;
};

std::int64_t Gcd(std::int64_t a, std::int64_t b) {
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  while (b != 0) {
    const std::int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

GridRing RoundRing(const std::vector<Vec2>& ring, bool swap) {
  GridRing out;
  out.reserve(ring.size());
  for (const Vec2& p : ring) {
    const auto x = std::llround(p.x), y = std::llround(p.y);
    out.push_back(swap ? GridPoint{y, x} : GridPoint{x, y});
  }
  return out;
}

// The faces of the mass before they are welded: per face its rings (the
// outer one first) as world points, counter-clockwise seen from outside.
struct LooseFace {
  std::vector<std::vector<Vec3>> rings;
  Vec3 normal;
  double offset = 0;
};

class FaceMaker {
 public:
  FaceMaker(const std::array<Silhouette, 3>& s, const InputGrid& grid, double tolerance)
      : grid_(grid), tolerance_(tolerance / grid.unit * kFaceSteps) {
    for (std::size_t v = 0; v < 3; ++v) {
      for (int at = 0; at < 2; ++at) index_[v][static_cast<std::size_t>(at)] = EdgeIndex(s[v], at);
    }
  }

  // The face that view v's silhouette edge p -> q (the inside on its
  // left) makes.
  void Edge(int v, GridPoint p, GridPoint q) {
    const std::int64_t d0 = q.x - p.x, d1 = q.y - p.y;
    if (d0 == 0 && d1 == 0) return;
    const auto& ax = kViewAxes[static_cast<std::size_t>(v)];
    const int depth = kDepthAxis[static_cast<std::size_t>(v)];
    const std::array<std::int64_t, 2> pv{p.x, p.y}, qv{q.x, q.y};
    // The other two views and where the axis each shares with v lies
    // among v's two.
    std::array<int, 2> others{};
    for (int u = 0, n = 0; u < 3; ++u) {
      if (u != v) others[static_cast<std::size_t>(n++)] = u;
    }

    if (d0 == 0 || d1 == 0) {
      // Square to an axis of v's drawing: `fixed` is the position of that
      // axis, `run` the one the edge runs along.
      const int fixed = d0 == 0 ? 0 : 1, run = 1 - fixed;
      const int normalAxis = ax[static_cast<std::size_t>(fixed)];
      const int runAxis = ax[static_cast<std::size_t>(run)];
      // Outward normal (d1, -d0) in v's drawing.
      const int out = fixed == 0 ? (d1 > 0 ? 1 : -1) : (d0 < 0 ? 1 : -1);
      const std::int64_t at = pv[static_cast<std::size_t>(fixed)];
      Plane& plane = PlaneOf(PlaneKey{normalAxis, at, out, 0}, [&](Plane& pl) {
        pl.normalAxis = normalAxis;
        pl.coordinate = at;
        pl.axis1 = std::min(runAxis, depth);
        pl.axis2 = std::max(runAxis, depth);
        Set(pl.normal, normalAxis, out);
        pl.offset = out * grid_.From(static_cast<double>(at), normalAxis);
        // axis1 x axis2 is +normalAxis for (x, y) and (y, z), -y for (x, z).
        const int frameSign = (pl.axis1 == 0 && pl.axis2 == 2) ? -1 : 1;
        pl.reversed = frameSign * out < 0;
      });
      const bool swap = depth < runAxis;  // (s, w) -> (c1, c2)
      const double sLo = static_cast<double>(std::min(pv[static_cast<std::size_t>(run)],
                                                      qv[static_cast<std::size_t>(run)])) *
                         kFaceSteps;
      const double sHi = static_cast<double>(std::max(pv[static_cast<std::size_t>(run)],
                                                      qv[static_cast<std::size_t>(run)])) *
                         kFaceSteps;
      int sliced = -1, banded = -1;
      for (const int u : others) (SharedAxis(v, u) == normalAxis ? sliced : banded) = u;
      // The sliced view, cut along the plane from the side the solid lies
      // on (inward: -out).
      const auto& sAx = kViewAxes[static_cast<std::size_t>(sliced)];
      const int at2 = sAx[0] == normalAxis ? 0 : 1;
      const auto spans =
          Slice(index_[static_cast<std::size_t>(sliced)][static_cast<std::size_t>(at2)], at, -out);
      if (spans.empty()) return;
      GridRegion strips;
      for (const auto& [w0, w1] : spans) {
        const std::vector<Vec2> r{{sLo, w0 * kFaceSteps},
                                  {sHi, w0 * kFaceSteps},
                                  {sHi, w1 * kFaceSteps},
                                  {sLo, w1 * kFaceSteps}};
        strips.push_back(RoundRing(r, swap));
      }
      const GridRegion band =
          Pullback(banded, runAxis, sLo, sHi, swap,
                   std::min(pv[static_cast<std::size_t>(run)], qv[static_cast<std::size_t>(run)]),
                   std::max(pv[static_cast<std::size_t>(run)], qv[static_cast<std::size_t>(run)]),
                   [](double value) { return value * kFaceSteps; });
      if (band.empty()) return;
      Add(plane, Boolean(BooleanOp::kIntersection, band, strips));
      return;
    }

    // Upright on a line across both axes of v's drawing.
    const std::int64_t g = Gcd(d0, d1);
    const std::int64_t r0 = d0 / g, r1 = d1 / g;
    const std::int64_t place = r0 * p.y - r1 * p.x;  // (-r1, r0) . p
    Plane& plane = PlaneOf(PlaneKey{3 + v, r0, r1, place}, [&](Plane& pl) {
      pl.view = v;
      const double len = std::hypot(static_cast<double>(r0), static_cast<double>(r1));
      pl.dir = Vec2{static_cast<double>(r0) / len, static_cast<double>(r1) / len};
      // The point of the line nearest the origin: n * place / |n|^2.
      const double k = static_cast<double>(place) / (len * len) * kFaceSteps;
      pl.foot = Vec2{-static_cast<double>(r1) * k, static_cast<double>(r0) * k};
      const Vec2 out{pl.dir.y, -pl.dir.x};
      Set(pl.normal, ax[0], out.x);
      Set(pl.normal, ax[1], out.y);
      const Vec2 footSteps = pl.foot / kFaceSteps;
      pl.offset = out.x * grid_.From(footSteps.x, ax[0]) + out.y * grid_.From(footSteps.y, ax[1]);
      // dir x depth axis against the outward normal.
      Vec3 first, second;
      Set(first, ax[0], pl.dir.x);
      Set(first, ax[1], pl.dir.y);
      Set(second, depth, 1);
      pl.reversed = Dot(Cross(first, second), pl.normal) < 0;
    });
    const auto along = [&](std::array<std::int64_t, 2> pt) {
      return (static_cast<double>(pt[0]) * plane.dir.x + static_cast<double>(pt[1]) * plane.dir.y) *
             kFaceSteps;
    };
    const double sLo = along(pv), sHi = along(qv);
    GridRegion pulled[2];
    for (int k = 0; k < 2; ++k) {
      const int u = others[static_cast<std::size_t>(k)];
      const int shared = SharedAxis(v, u);
      const int at = ax[0] == shared ? 0 : 1;
      const double f = at == 0 ? plane.foot.x : plane.foot.y;
      const double dirAt = at == 0 ? plane.dir.x : plane.dir.y;
      // The band on the shared axis, in grid steps, a step wider each way.
      const double a0 = (sLo * dirAt + f) / kFaceSteps, a1 = (sHi * dirAt + f) / kFaceSteps;
      pulled[k] = Pullback(u, shared, sLo, sHi, false,
                           static_cast<std::int64_t>(std::floor(std::min(a0, a1))) - 1,
                           static_cast<std::int64_t>(std::ceil(std::max(a0, a1))) + 1,
                           [=](double value) { return (value * kFaceSteps - f) / dirAt; });
      if (pulled[k].empty()) return;
    }
    Add(plane, Boolean(BooleanOp::kIntersection, pulled[0], pulled[1]));
  }

  // The united faces of each plane, cleaned and placed in the world.
  std::vector<LooseFace> Faces() const {
    std::vector<LooseFace> faces;
    // Corners within half the weld distance of a neighbour or of the line
    // through their neighbours go (the rounding of the Booleans leaves such
    // slivers where two pullbacks share an edge); a ring left with fewer
    // than three is nothing. What is narrow but real stays, to be welded.
    const auto keep = [&](const GridRing& ring) {
      GridRing r = CleanRing(ring, tolerance_ / 2);
      if (r.size() < 3) r.clear();
      return r;
    };
    for (const auto& [key, plane] : planes_) {
      for (const GridPolygon& poly : Polygons(plane.parts)) {
        const GridRing outer = keep(poly.outer);
        if (outer.empty()) continue;
        LooseFace& f = faces.emplace_back();
        f.normal = plane.normal;
        f.offset = plane.offset;
        f.rings.push_back(World(plane, outer));
        for (const GridRing& hole : poly.holes) {
          const GridRing h = keep(hole);
          if (!h.empty()) f.rings.push_back(World(plane, h));
        }
      }
    }
    return faces;
  }

 private:
  template <class Init>
  Plane& PlaneOf(const PlaneKey& key, Init&& init) {
    auto [it, added] = planes_.try_emplace(key);
    if (added) init(it->second);
    return it->second;
  }

  void Add(Plane& plane, GridRegion&& region) {
    for (GridRing& r : region) plane.parts.push_back(std::move(r));
  }

  // View u's silhouette drawn onto a face's plane, where it lies over the
  // face's strip sLo <= s <= sHi: the coordinate on the axis u shares with
  // the face's view turned into s by `toS`, the other (on the face's depth
  // axis) into w, both in face steps; (s, w) swapped into (c1, c2) when
  // `swap`. Each ring clipped to the strip is what its edges over the strip
  // (those whose shared coordinates meet [aLo, aHi], in grid steps) keep of
  // themselves, in the ring's order: the edges between two of them lie
  // beyond one side of the strip, and clipping joins their ends along that
  // side (Sutherland-Hodgman), as consecutive corners of a ring are joined.
  template <class ToS>
  GridRegion Pullback(int u, int shared, double sLo, double sHi, bool swap, std::int64_t aLo,
                      std::int64_t aHi, ToS toS) const {
    const auto& uAx = kViewAxes[static_cast<std::size_t>(u)];
    const EdgeIndex& index = index_[static_cast<std::size_t>(u)][uAx[0] == shared ? 0u : 1u];
    hits_.clear();
    index.ForEach(aLo, aHi, [&](const EdgeIndex::Edge& e) { hits_.push_back(&e); });
    std::sort(hits_.begin(), hits_.end(), [](const EdgeIndex::Edge* a, const EdgeIndex::Edge* b) {
      return a->ring != b->ring ? a->ring < b->ring : a->place < b->place;
    });
    GridRegion out;
    std::vector<Vec2> ring;
    const auto flush = [&] {
      if (ring.size() >= 2 && ring.front() == ring.back()) ring.pop_back();
      if (ring.size() >= 3) out.push_back(RoundRing(ring, swap));
      ring.clear();
    };
    const auto add = [&](Vec2 p) {
      if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    };
    for (std::size_t k = 0; k < hits_.size(); ++k) {
      const EdgeIndex::Edge& e = *hits_[k];
      if (k > 0 && hits_[k - 1]->ring != e.ring) flush();
      const double sa = toS(static_cast<double>(e.ca)), sb = toS(static_cast<double>(e.cb));
      const double wa = static_cast<double>(e.wa) * kFaceSteps,
                   wb = static_cast<double>(e.wb) * kFaceSteps;
      if (!(sa != sb)) {
        // Square to the strip: kept whole when it lies in it.
        if (sa >= sLo && sa <= sHi) {
          add(Vec2{sa, wa});
          add(Vec2{sb, wb});
        }
        continue;
      }
      const double ds = sb - sa;
      const double t0 = std::max((ds > 0 ? sLo - sa : sHi - sa) / ds, 0.0);
      const double t1 = std::min((ds > 0 ? sHi - sa : sLo - sa) / ds, 1.0);
      if (!(t0 <= t1)) continue;
      const auto at = [&](double t, double bound) {
        return t == 0 ? Vec2{sa, wa} : t == 1 ? Vec2{sb, wb} : Vec2{bound, wa + t * (wb - wa)};
      };
      add(at(t0, ds > 0 ? sLo : sHi));
      add(at(t1, ds > 0 ? sHi : sLo));
    }
    flush();
    return out;
  }

  // A ring of a plane's frame (face steps) as world points, counter-
  // clockwise seen from outside.
  std::vector<Vec3> World(const Plane& plane, const GridRing& ring) const {
    std::vector<Vec3> out;
    out.reserve(ring.size());
    for (const GridPoint& p : ring) {
      const double c1 = static_cast<double>(p.x) / kFaceSteps,
                   c2 = static_cast<double>(p.y) / kFaceSteps;
      Vec3 w;
      if (plane.normalAxis >= 0) {
        Set(w, plane.normalAxis,
            grid_.From(static_cast<double>(plane.coordinate), plane.normalAxis));
        Set(w, plane.axis1, grid_.From(c1, plane.axis1));
        Set(w, plane.axis2, grid_.From(c2, plane.axis2));
      } else {
        const auto& ax = kViewAxes[static_cast<std::size_t>(plane.view)];
        const Vec2 q = plane.foot / kFaceSteps + plane.dir * c1;
        Set(w, ax[0], grid_.From(q.x, ax[0]));
        Set(w, ax[1], grid_.From(q.y, ax[1]));
        const int depth = kDepthAxis[static_cast<std::size_t>(plane.view)];
        Set(w, depth, grid_.From(c2, depth));
      }
      out.push_back(w);
    }
    if (plane.reversed) std::reverse(out.begin(), out.end());
    return out;
  }

  std::array<std::array<EdgeIndex, 2>, 3> index_;  // per view, per axis of its drawing
  mutable std::vector<const EdgeIndex::Edge*> hits_;
  InputGrid grid_;
  double tolerance_;  // the weld distance in face steps
  std::map<PlaneKey, Plane> planes_;
};

// ---------------------------------------------------------------------------
// Welding the faces into one mesh.

class Welder {
 public:
  Welder(double tolerance, Vec3 origin) : tol_(tolerance), origin_(origin) {}

  std::uint32_t Vertex(const Vec3& p) {
    const std::array<std::int64_t, 3> c = Cell(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto it = cells_.find(Key(c[0] + dx, c[1] + dy, c[2] + dz));
          if (it == cells_.end()) continue;
          for (const std::uint32_t v : it->second) {
            const Vec3 d = points[v] - p;
            if (Dot(d, d) <= tol_ * tol_) return v;
          }
        }
      }
    }
    const auto v = static_cast<std::uint32_t>(points.size());
    points.push_back(p);
    cells_[Key(c[0], c[1], c[2])].push_back(v);
    return v;
  }

  std::vector<Vec3> points;

 private:
  std::array<std::int64_t, 3> Cell(const Vec3& p) const {
    const auto f = [&](double v, double o) {
      return static_cast<std::int64_t>(std::clamp(std::floor((v - o) / tol_), -1e15, 1e15));
    };
    return {f(p.x, origin_.x), f(p.y, origin_.y), f(p.z, origin_.z)};
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }

  double tol_;
  Vec3 origin_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

// A ring of welded corners without repeats and spikes: a corner equal to
// the next goes, and so does a corner whose neighbours are one.
void Tidy(std::vector<std::uint32_t>& ring) {
  bool changed = true;
  while (changed && ring.size() >= 3) {
    changed = false;
    for (std::size_t k = 0; k < ring.size() && ring.size() >= 3; ++k) {
      const std::size_t n = ring.size();
      const std::uint32_t a = ring[(k + n - 1) % n], b = ring[k], c = ring[(k + 1) % n];
      if (a == b) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        changed = true;
        break;
      }
      if (a == c) {
        // a b a: the spike goes, and one of the two a.
        const std::size_t kn = (k + 1) % n;
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(std::max(k, kn)));
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(std::min(k, kn)));
        changed = true;
        break;
      }
    }
  }
  if (ring.size() < 3) ring.clear();
}

// The corners of the mesh in a grid of cubes, each corner listed in every
// cube that comes within `tol` of it, and the cubes a segment passes
// (Amanatides and Woo's walk): the corners within `tol` of a segment are
// among those listed in the cubes it passes.
class CornerGrid {
 public:
  CornerGrid(const std::vector<Vec3>& pts, double tol, double size) : cell_(size / 64) {
    if (!(cell_ > tol * 4)) cell_ = tol * 4;
    if (!pts.empty()) origin_ = pts.front();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto lo = Cell(pts[i] - Vec3{tol, tol, tol}), hi = Cell(pts[i] + Vec3{tol, tol, tol});
      for (std::int64_t x = lo[0]; x <= hi[0]; ++x) {
        for (std::int64_t y = lo[1]; y <= hi[1]; ++y) {
          for (std::int64_t z = lo[2]; z <= hi[2]; ++z)
            cells_[Key({x, y, z})].push_back(static_cast<std::uint32_t>(i));
        }
      }
    }
  }

  // Calls f(list) for the corners of each cube the segment a-b passes.
  template <class F>
  void Walk(const Vec3& a, const Vec3& b, F&& f) const {
    std::array<std::int64_t, 3> c = Cell(a);
    const std::array<std::int64_t, 3> end = Cell(b);
    const Vec3 d = b - a;
    std::array<double, 3> tMax{}, tDelta{};
    std::array<std::int64_t, 3> step{};
    std::int64_t steps = 1;
    for (int k = 0; k < 3; ++k) {
      const auto ku = static_cast<std::size_t>(k);
      const double dk = Get(d, k);
      step[ku] = dk > 0 ? 1 : dk < 0 ? -1 : 0;
      const double boundary =
          Get(origin_, k) + static_cast<double>(c[ku] + (dk > 0 ? 1 : 0)) * cell_;
      tMax[ku] = dk != 0 ? (boundary - Get(a, k)) / dk : std::numeric_limits<double>::infinity();
      tDelta[ku] = dk != 0 ? cell_ / std::fabs(dk) : std::numeric_limits<double>::infinity();
      steps += std::llabs(end[ku] - c[ku]);
    }
    for (std::int64_t n = 0; n <= steps; ++n) {
      if (const auto it = cells_.find(Key(c)); it != cells_.end()) f(it->second);
      if (c == end) break;
      std::size_t k = tMax[0] < tMax[1] ? 0 : 1;
      if (tMax[2] < tMax[k]) k = 2;
      if (!(tMax[k] <= 1)) break;
      c[k] += step[k];
      tMax[k] += tDelta[k];
    }
  }

 private:
  std::array<std::int64_t, 3> Cell(const Vec3& p) const {
    const auto f = [&](double v, double o) {
      return static_cast<std::int64_t>(std::clamp(std::floor((v - o) / cell_), -1e15, 1e15));
    };
    return {f(p.x, origin_.x), f(p.y, origin_.y), f(p.z, origin_.z)};
  }
  static std::uint64_t Key(const std::array<std::int64_t, 3>& c) {
    std::uint64_t h = static_cast<std::uint64_t>(c[0]) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(c[1]) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(c[2]) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }

  double cell_;
  Vec3 origin_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

// Splits every edge of the rings where a corner of the mesh lies on it
// (within the tolerance): each corner where two faces meet is a corner of
// both.
void SplitEdges(const std::vector<Vec3>& pts, double tol, double size,
                std::vector<std::vector<std::uint32_t>*>& rings) {
  const CornerGrid grid(pts, tol, size);
  std::vector<std::uint32_t> seen(pts.size(), 0);
  std::uint32_t mark = 0;
  std::vector<std::pair<double, std::uint32_t>> on;
  std::vector<std::uint32_t> out;
  for (auto* ring : rings) {
    out.clear();
    const std::size_t n = ring->size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t ia = (*ring)[k], ib = (*ring)[(k + 1) % n];
      out.push_back(ia);
      const Vec3 a = pts[ia], b = pts[ib];
      const Vec3 d = b - a;
      const double len2 = Dot(d, d);
      if (!(len2 > 0)) continue;
      on.clear();
      ++mark;
      grid.Walk(a, b, [&](const std::vector<std::uint32_t>& list) {
        for (const std::uint32_t iv : list) {
          if (iv == ia || iv == ib || seen[iv] == mark) continue;
          seen[iv] = mark;
          const Vec3 p = pts[iv];
          const double t = Dot(p - a, d) / len2;
          if (!(t > 0 && t < 1)) continue;
          const Vec3 off = p - (a + d * t);
          if (Dot(off, off) > tol * tol) continue;
          on.emplace_back(t, iv);
        }
      });
      std::sort(on.begin(), on.end());
      for (const auto& [t, iv] : on) {
        if (out.back() != iv) out.push_back(iv);
      }
    }
    ring->swap(out);
  }
}

// The mass's faces welded into one mesh.
Mass Weld(const std::vector<LooseFace>& loose, double size, Vec3 origin) {
  Mass m;
  m.size = size;
  m.tolerance = size * kMassWeldFraction;
  Welder welder(m.tolerance, origin);
  for (const LooseFace& f : loose) {
    MassFace face;
    face.normal = cadpt{f.normal.x, f.normal.y, f.normal.z};
    face.offset = f.offset;
    for (std::size_t r = 0; r < f.rings.size(); ++r) {
      std::vector<std::uint32_t> ring;
      for (const Vec3& p : f.rings[r]) ring.push_back(welder.Vertex(p));
      Tidy(ring);
      if (ring.empty()) {
        if (r == 0) break;
        continue;
      }
      if (r == 0) {
        face.outer = std::move(ring);
      } else {
        face.holes.push_back(std::move(ring));
      }
    }
    if (!face.outer.empty()) m.faces.push_back(std::move(face));
  }
  std::vector<std::vector<std::uint32_t>*> rings;
  for (MassFace& f : m.faces) {
    rings.push_back(&f.outer);
    for (auto& h : f.holes) rings.push_back(&h);
  }
  SplitEdges(welder.points, m.tolerance, size, rings);
  // A face narrower than the weld distance has folded into spikes along
  // its neighbours' edges: they go, and so does a face left empty.
  for (auto* ring : rings) Tidy(*ring);
  for (MassFace& f : m.faces) {
    f.holes.erase(
        std::remove_if(f.holes.begin(), f.holes.end(), [](const auto& h) { return h.empty(); }),
        f.holes.end());
  }
  m.faces.erase(std::remove_if(m.faces.begin(), m.faces.end(),
                               [](const MassFace& f) { return f.outer.empty(); }),
                m.faces.end());
  m.vertices.reserve(welder.points.size());
  for (const Vec3& p : welder.points) m.vertices.push_back(cadpt{p.x, p.y, p.z});
  return m;
}

}  // namespace

Outlines MassOutlines(const LineSet& lines, Men men) {
  const auto& ax = kViewAxes[Index(men)];
  std::vector<PlaneSegment> segs;
  segs.reserve(lines.size());
  for (const Tacline& l : lines) {
    segs.push_back(PlaneSegment{{Get(l.stpt, ax[0]), Get(l.stpt, ax[1])},
                                {Get(l.edpt, ax[0]), Get(l.edpt, ax[1])}});
  }
  return OuterOutlines(segs, kMassJoinFraction);
}

MassResult BuildMass(const ThreeViews& views) {
  std::array<Outlines, 3> outlines;
  for (const Men men : kAllMen) {
    // A view without lines makes the mass fail before any work.
    if (views[Index(men)].Lines.empty()) break;
    outlines[Index(men)] = MassOutlines(views[Index(men)].Lines, men);
  }
  return BuildMass(outlines);
}

MassResult BuildMass(const std::array<Outlines, 3>& outlines) {
  MassResult result;
  const auto fail = [&](MassFailure why, int v) {
    result.failure = why;
    result.view = static_cast<Men>(v);
    return result;
  };
  for (const Men men : kAllMen) {
    if (outlines[Index(men)].componentOf.empty()) return fail(MassFailure::kViewMissing, men);
  }

  // The box of each view's outlines in its drawing's two axes.
  std::array<std::array<double, 4>, 3> box{};  // x0, y0, x1, y1
  for (const Men men : kAllMen) {
    const std::size_t v = Index(men);
    if (outlines[v].outlines.empty()) return fail(MassFailure::kNoOutline, men);
    box[v] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Outline& o : outlines[v].outlines) {
      for (const Vec2& p : o.corners) {
        box[v][0] = std::min(box[v][0], p.x);
        box[v][1] = std::min(box[v][1], p.y);
        box[v][2] = std::max(box[v][2], p.x);
        box[v][3] = std::max(box[v][3], p.y);
      }
    }
  }

  // The box the mass lies in: on each axis, where the two views that show
  // it overlap.
  std::array<double, 3> lo{}, hi{};
  lo.fill(-std::numeric_limits<double>::infinity());
  hi.fill(std::numeric_limits<double>::infinity());
  for (std::size_t v = 0; v < 3; ++v) {
    for (int k = 0; k < 2; ++k) {
      const auto a = static_cast<std::size_t>(kViewAxes[v][static_cast<std::size_t>(k)]);
      lo[a] = std::max(lo[a], box[v][static_cast<std::size_t>(k)]);
      hi[a] = std::min(hi[a], box[v][static_cast<std::size_t>(k) + 2]);
    }
  }
  double size = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    if (!(lo[a] < hi[a]) || !std::isfinite(hi[a] - lo[a]))
      return fail(MassFailure::kNoOverlap, MenRight);
    size = std::max(size, hi[a] - lo[a]);
  }
  InputGrid grid;
  int exponent = 0;
  std::frexp(size * 0x1p-28, &exponent);
  grid.unit = std::ldexp(1.0, exponent);
  for (std::size_t a = 0; a < 3; ++a) {
    grid.origin[a] = std::round((lo[a] / 2 + hi[a] / 2) / grid.unit) * grid.unit;
  }

  // The silhouettes on the grid, each cut to the box (what lies beyond it
  // is no part of the mass).
  std::array<Silhouette, 3> sil;
  for (std::size_t v = 0; v < 3; ++v) {
    const auto& ax = kViewAxes[v];
    GridRegion rings;
    std::vector<Vec2> ring;
    for (const Outline& o : outlines[v].outlines) {
      ring.clear();
      // The outline runs clockwise: reversed, its inside is on the left.
      for (auto it = o.corners.rbegin(); it != o.corners.rend(); ++it)
        ring.push_back(Vec2{it->x, it->y});
      ClipBand(ring, 0, lo[static_cast<std::size_t>(ax[0])], hi[static_cast<std::size_t>(ax[0])]);
      ClipBand(ring, 1, lo[static_cast<std::size_t>(ax[1])], hi[static_cast<std::size_t>(ax[1])]);
      if (ring.empty()) continue;
      GridRing g;
      for (const Vec2& p : ring) g.push_back(GridPoint{grid.To(p.x, ax[0]), grid.To(p.y, ax[1])});
      rings.push_back(std::move(g));
    }
    sil[v] = Simplify(rings);
    if (sil[v].empty()) return fail(MassFailure::kNoOverlap, static_cast<int>(v));
  }

  // Every silhouette edge drawn out into a face.
  FaceMaker maker(sil, grid, size * kMassWeldFraction);
  for (int v = 0; v < 3; ++v) {
    for (const GridRing& ring : sil[static_cast<std::size_t>(v)]) {
      for (std::size_t k = 0, n = ring.size(); k < n; ++k)
        maker.Edge(v, ring[k], ring[(k + 1) % n]);
    }
  }
  const std::vector<LooseFace> loose = maker.Faces();
  if (loose.empty()) return fail(MassFailure::kNoOverlap, MenRight);
  result.mass = Weld(loose, size, Vec3{grid.origin[0], grid.origin[1], grid.origin[2]});
  if (result.mass.faces.empty() || !(MassVolume(result.mass) > 0)) {
    result.mass = Mass{};
    return fail(MassFailure::kNoOverlap, MenRight);
  }
  if (!IsClosed(result.mass)) result.failure = MassFailure::kOpen;
  return result;
}

double MassVolume(const Mass& mass) {
  if (mass.vertices.empty()) return 0;
  const cadpt& o = mass.vertices.front();
  const auto rel = [&](std::uint32_t i) {
    const cadpt& p = mass.vertices[i];
    return Vec3{p.x - o.x, p.y - o.y, p.z - o.z};
  };
  double six = 0;
  const auto ring = [&](const std::vector<std::uint32_t>& r) {
    if (r.size() < 3) return;
    const Vec3 p0 = rel(r[0]);
    for (std::size_t k = 1; k + 1 < r.size(); ++k) six += Dot(p0, Cross(rel(r[k]), rel(r[k + 1])));
  };
  for (const MassFace& f : mass.faces) {
    ring(f.outer);
    for (const auto& h : f.holes) ring(h);
  }
  return six / 6;
}

bool IsClosed(const Mass& mass) {
  std::unordered_map<std::uint64_t, int> runs;
  const auto ring = [&](const std::vector<std::uint32_t>& r) {
    for (std::size_t k = 0, n = r.size(); k < n; ++k) {
      const std::uint64_t a = r[k], b = r[(k + 1) % n];
      if (a != b) ++runs[a << 32 | b];
    }
  };
  for (const MassFace& f : mass.faces) {
    ring(f.outer);
    for (const auto& h : f.holes) ring(h);
  }
  for (const auto& [edge, count] : runs) {
    const std::uint64_t back = edge >> 32 | (edge & 0xffffffffu) << 32;
    const auto it = runs.find(back);
    if (it == runs.end() || it->second != count) return false;
  }
  return true;
}

std::vector<MassOccluder> MassOccluders(const Mass& mass) {
  std::vector<MassOccluder> out;
  out.reserve(mass.faces.size());
  const auto corners = [&](const std::vector<std::uint32_t>& r) {
    std::vector<cadpt> c;
    c.reserve(r.size());
    for (const std::uint32_t i : r) c.push_back(mass.vertices[i]);
    return c;
  };
  for (const MassFace& f : mass.faces) {
    MassOccluder& o = out.emplace_back();
    o.rings.push_back(corners(f.outer));
    for (const auto& h : f.holes) o.rings.push_back(corners(h));
    o.normal = f.normal;
    o.offset = f.offset;
    o.tolerance = mass.tolerance;
  }
  return out;
}

std::vector<MassPatch> MassPatches(const Mass& mass) {
  std::vector<MassPatch> out;
  std::vector<Vec2> flat(mass.vertices.size());
  for (const MassFace& f : mass.faces) {
    const Vec3 n{f.normal.x, f.normal.y, f.normal.z};
    if (f.holes.empty() && f.outer.size() == 4) {
      // Whole when any three of its corners hold the fourth in their plane
      // (within half of 1e-6 of the size) and it turns the same way at each.
      std::array<Vec3, 4> q;
      for (std::size_t k = 0; k < 4; ++k) {
        const cadpt& c = mass.vertices[f.outer[k]];
        q[k] = Vec3{c.x, c.y, c.z};
      }
      bool whole = true;
      for (std::size_t k = 0; k < 4 && whole; ++k) {
        const Vec3 a = q[k], b = q[(k + 1) % 4], c = q[(k + 2) % 4], d = q[(k + 3) % 4];
        const Vec3 turn = Cross(b - a, c - b);
        const double len = Length(turn);
        whole =
            Dot(turn, n) > 0 && len > 0 && std::fabs(Dot(turn, d - a)) / len <= mass.size * 0.5e-6;
      }
      if (whole) {
        out.push_back(MassPatch{{mass.vertices[f.outer[0]], mass.vertices[f.outer[1]],
                                 mass.vertices[f.outer[2]], mass.vertices[f.outer[3]]},
                                4});
        continue;
      }
    }
    // A frame in the face's plane with u x v along the outward normal:
    // counter-clockwise from outside is counter-clockwise in (u, v).
    const Vec3 helper = std::fabs(n.x) < 0.6 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 u = Normalized(Cross(helper, n));
    const Vec3 v = Cross(n, u);
    const auto put = [&](const std::vector<std::uint32_t>& r) {
      for (const std::uint32_t i : r) {
        const cadpt& p = mass.vertices[i];
        flat[i] = Vec2{Dot(Vec3{p.x, p.y, p.z}, u), Dot(Vec3{p.x, p.y, p.z}, v)};
      }
    };
    put(f.outer);
    for (const auto& h : f.holes) put(h);
    for (const Triangle& t : Triangulate(flat, f.outer, f.holes, mass.tolerance)) {
      out.push_back(
          MassPatch{{mass.vertices[t[0]], mass.vertices[t[1]], mass.vertices[t[2]], cadpt{}}, 3});
    }
  }
  return out;
}

}  // namespace kavex
