#include "engine/hidden_surfaces.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/projection.h"
#include "geometry/vec.h"

namespace kavex {
namespace {

std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
}

// Calls f(a, b) for every side of every ring of face f.
template <class F>
void ForEachSide(const MassFace& face, F&& f) {
  const auto ring = [&](const std::vector<std::uint32_t>& r) {
    for (std::size_t k = 0; k < r.size(); ++k) f(r[k], r[(k + 1) % r.size()]);
  };
  ring(face.outer);
  for (const auto& h : face.holes) ring(h);
}

bool OnePlane(const MassFace& a, const MassFace& b, double tolerance) {
  return Dot(ToVec(a.normal), ToVec(b.normal)) > 1 - 1e-12 &&
         std::fabs(a.offset - b.offset) <= tolerance;
}

}  // namespace

LineSet MassEdges(const Mass& mass, std::int32_t men) {
  // The faces of each side, and the sides in the order first met.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> facesOf;
  std::vector<std::uint64_t> order;
  for (std::size_t f = 0; f < mass.faces.size(); ++f) {
    ForEachSide(mass.faces[f], [&](std::uint32_t a, std::uint32_t b) {
      if (a == b) return;
      auto [it, added] = facesOf.try_emplace(EdgeKey(a, b));
      if (added) order.push_back(it->first);
      it->second.push_back(static_cast<std::uint32_t>(f));
    });
  }
  std::vector<std::uint64_t> drawn;
  for (const std::uint64_t key : order) {
    const std::vector<std::uint32_t>& faces = facesOf[key];
    bool flat = true;
    for (const std::uint32_t f : faces)
      flat = flat && OnePlane(mass.faces[faces.front()], mass.faces[f], mass.tolerance);
    if (!flat) drawn.push_back(key);
  }

  // The drawn sides at each corner; a corner of two sides in one line
  // joins them.
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> at;
  for (std::size_t e = 0; e < drawn.size(); ++e) {
    at[static_cast<std::uint32_t>(drawn[e] >> 32)].push_back(e);
    at[static_cast<std::uint32_t>(drawn[e] & 0xffffffffu)].push_back(e);
  }
  const auto other = [&](std::size_t e, std::uint32_t v) {
    const auto a = static_cast<std::uint32_t>(drawn[e] >> 32);
    return a == v ? static_cast<std::uint32_t>(drawn[e] & 0xffffffffu) : a;
  };
  const auto direction = [&](std::uint32_t from, std::uint32_t to) {
    const Vec3 d = ToVec(mass.vertices[to]) - ToVec(mass.vertices[from]);
    const double l = Length(d);
    return l > 0 ? d / l : d;
  };
  // The side that goes on straight through corner v after side e, if any.
  const auto straightOn = [&](std::size_t e, std::uint32_t v) -> std::size_t {
    const std::vector<std::size_t>& sides = at[v];
    if (sides.size() != 2) return static_cast<std::size_t>(-1);
    const std::size_t next = sides[0] == e ? sides[1] : sides[0];
    const Vec3 u = direction(other(e, v), v);
    const Vec3 w = direction(v, other(next, v));
    if (Dot(u, w) > 0 && Length(Cross(u, w)) * mass.size <= mass.tolerance) return next;
    return static_cast<std::size_t>(-1);
  };
  std::vector<char> used(drawn.size(), 0);
  LineSet out;
  for (std::size_t e = 0; e < drawn.size(); ++e) {
    if (used[e]) continue;
    used[e] = 1;
    auto a = static_cast<std::uint32_t>(drawn[e] >> 32);
    auto b = static_cast<std::uint32_t>(drawn[e] & 0xffffffffu);
    // On from b, then back from a.
    for (std::uint32_t* end : {&b, &a}) {
      std::size_t cur = e;
      for (;;) {
        const std::size_t next = straightOn(cur, *end);
        if (next == static_cast<std::size_t>(-1) || used[next]) break;
        used[next] = 1;
        *end = other(next, *end);
        cur = next;
      }
    }
    out.push_back(Tacline{mass.vertices[a], mass.vertices[b], men});
  }
  return out;
}

LineSet OffTheEdges(const LineSet& lines, const LineSet& edges, double tolerance) {
  if (edges.empty() || !(tolerance > 0)) return lines;
  // The edges in a grid of cubes: each edge in the cubes of points along
  // it, half a cube apart, and in their neighbours; a line finds the edges
  // near it in the cubes of its own points, as far apart.
  Vec3 lo = ToVec(edges.front().stpt), hi = lo;
  for (const Tacline& e : edges) {
    for (const Vec3 p : {ToVec(e.stpt), ToVec(e.edpt)}) {
      lo = Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  const double cube = std::max(extent / 16, tolerance * 4);
  const auto key = [&](std::int64_t i, std::int64_t j, std::int64_t k) {
    return static_cast<std::uint64_t>(i & 0x1fffff) << 42 |
           static_cast<std::uint64_t>(j & 0x1fffff) << 21 | static_cast<std::uint64_t>(k & 0x1fffff);
  };
  const auto cell = [&](const Vec3& p, int axis) {
    const double d = axis == 0 ? p.x - lo.x : axis == 1 ? p.y - lo.y : p.z - lo.z;
    return static_cast<std::int64_t>(std::floor(std::clamp(d / cube, -1e6, 1e6)));
  };
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cubes;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const Vec3 a = ToVec(edges[e].stpt), b = ToVec(edges[e].edpt);
    const auto steps = static_cast<std::size_t>(std::ceil(Length(b - a) / (cube / 2))) + 1;
    std::uint64_t last = ~std::uint64_t{0};
    for (std::size_t s = 0; s <= steps; ++s) {
      const Vec3 p = a + (b - a) * (static_cast<double>(s) / static_cast<double>(steps));
      const std::int64_t ci = cell(p, 0), cj = cell(p, 1), ck = cell(p, 2);
      const std::uint64_t centre = key(ci, cj, ck);
      if (centre == last) continue;
      last = centre;
      for (std::int64_t i = ci - 1; i <= ci + 1; ++i)
        for (std::int64_t j = cj - 1; j <= cj + 1; ++j)
          for (std::int64_t k = ck - 1; k <= ck + 1; ++k) {
            std::vector<std::uint32_t>& in = cubes[key(i, j, k)];
            if (in.empty() || in.back() != e) in.push_back(static_cast<std::uint32_t>(e));
          }
    }
  }
  LineSet out;
  out.reserve(lines.size());
  std::vector<std::uint32_t> near;
  std::vector<std::pair<double, double>> covered;
  for (const Tacline& l : lines) {
    const Vec3 a = ToVec(l.stpt), b = ToVec(l.edpt);
    near.clear();
    const double length = Length(b - a);
    const std::size_t steps =
        std::isfinite(length) ? static_cast<std::size_t>(std::min(length / (cube / 2), 1e6)) + 1 : 0;
    std::uint64_t last = ~std::uint64_t{0};
    for (std::size_t s = 0; s <= steps && steps > 0; ++s) {
      const Vec3 p = a + (b - a) * (static_cast<double>(s) / static_cast<double>(steps));
      const std::uint64_t k = key(cell(p, 0), cell(p, 1), cell(p, 2));
      if (k == last) continue;
      last = k;
      const auto it = cubes.find(k);
      if (it != cubes.end()) near.insert(near.end(), it->second.begin(), it->second.end());
    }
    if (near.empty()) {
      out.push_back(l);
      continue;
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    covered.clear();
    for (const std::uint32_t e : near) {
      const Vec3 p = ToVec(edges[e].stpt), q = ToVec(edges[e].edpt);
      const double el = Length(q - p);
      if (!(el > 0) || !(length > 0)) continue;
      const Vec3 u = (q - p) / el;
      const auto off = [&](const Vec3& x) { return Length(Cross(x - p, u)); };
      if (off(a) > tolerance || off(b) > tolerance) continue;
      // The edge's span in the line's own parameter.
      const double ta = Dot(a - p, u), tb = Dot(b - p, u);
      if (ta == tb) continue;
      double s0 = (0 - ta) / (tb - ta), s1 = (el - ta) / (tb - ta);
      if (s0 > s1) std::swap(s0, s1);
      s0 = std::max(s0, 0.0), s1 = std::min(s1, 1.0);
      if ((s1 - s0) * length > tolerance) covered.emplace_back(s0, s1);
    }
    if (covered.empty()) {
      out.push_back(l);
      continue;
    }
    std::sort(covered.begin(), covered.end());
    double from = 0;
    const auto piece = [&](double t0, double t1) {
      if ((t1 - t0) * length <= tolerance) return;
      out.push_back(Tacline{t0 == 0 ? l.stpt : ToCadpt(a + (b - a) * t0),
                            t1 == 1 ? l.edpt : ToCadpt(a + (b - a) * t1), l.men});
    };
    for (const auto& [c0, c1] : covered) {
      if (c0 > from) piece(from, c0);
      from = std::max(from, c1);
    }
    if (from < 1) piece(from, 1);
  }
  return out;
}

std::vector<Wall> MassWalls(const Mass& mass, bool frontOnly) {
  std::vector<Wall> walls;
  walls.reserve(mass.faces.size());
  const auto ring = [&](const std::vector<std::uint32_t>& r) {
    std::vector<Vec3> c;
    c.reserve(r.size());
    for (const std::uint32_t i : r) c.push_back(ToVec(mass.vertices[i]));
    return c;
  };
  for (const MassFace& f : mass.faces) {
    Wall& w = walls.emplace_back();
    w.corners = ring(f.outer);
    for (const auto& h : f.holes) w.holes.push_back(ring(h));
    w.normal = ToVec(f.normal);
    w.offset = f.offset;
    w.tolerance = mass.tolerance;
    w.men = MenPlan;
    w.solidFace = true;
    w.frontOnly = frontOnly;
  }
  return walls;
}

bool InsideMass(const Mass& mass, const cadpt& p) {
  // A ray from p in a direction no drawing favours crosses the faces an odd
  // number of times from inside.
  const Vec3 o = ToVec(p);
  const Vec3 dir = Vec3{0.5773, 0.6123, 0.5402} / Length(Vec3{0.5773, 0.6123, 0.5402});
  bool inside = false;
  for (const MassFace& f : mass.faces) {
    const Vec3 n = ToVec(f.normal);
    const double off = Dot(n, o) - f.offset;
    // In the face's plane: on the face is on the mass, not inside it;
    // beside the face the ray leaves the plane at once and crosses nothing.
    const bool inPlane = std::fabs(off) <= mass.tolerance;
    const double den = Dot(n, dir);
    if (den == 0 && !inPlane) continue;
    const double t = inPlane ? 0 : -off / den;
    if (!(t > 0) && !inPlane) continue;
    const Vec3 x = o + t * dir;
    // The crossing point in the face's plane, the axis of the normal's
    // largest part dropped.
    const int drop = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z) ? 0
                     : std::fabs(n.y) >= std::fabs(n.z)                                   ? 1
                                                                                          : 2;
    const auto flat = [drop](const cadpt& c) {
      return drop == 0 ? Vec2{c.y, c.z} : drop == 1 ? Vec2{c.x, c.z} : Vec2{c.x, c.y};
    };
    const Vec2 q = flat(ToCadpt(x));
    bool in = false;
    ForEachSide(f, [&](std::uint32_t ia, std::uint32_t ib) {
      const Vec2 a = flat(mass.vertices[ia]), b = flat(mass.vertices[ib]);
      if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
        in = !in;
    });
    if (inPlane) {
      if (in) return false;
      continue;
    }
    if (in) inside = !inside;
  }
  return inside;
}

void SolidViews(const LineSet& edges, const LineSet& details, const std::array<bool, 3>& shown,
                ThreeViews& out) {
  for (View& v : out) v.Lines.clear();
  for (const Tacline& l : details) {
    if (l.men >= 0 && l.men <= 2 && shown[static_cast<std::size_t>(l.men)])
      out[static_cast<std::size_t>(l.men)].Lines.push_back(l);
  }
  if (!(shown[0] || shown[1] || shown[2])) return;
  LineSet& plan = out[Index(MenPlan)].Lines;
  for (Tacline l : edges) {
    l.men = MenPlan;
    plan.push_back(l);
  }
}

bool SolidPicture::Make(const LineModel& model, bool projection, double panDegrees,
                        double swingDegrees, const std::array<bool, 3>& shown) {
  const MassCache::Built& built = cache_.Get(model.Views);
  if (!built.result.Ok()) {
    scene_ = LineModel{};
    visible_.clear();
    generation_ = 0;
    return false;
  }
  if (generation_ != built.generation || shown_ != shown) {
    SolidViews(built.edges, built.drawnDetails, shown, scene_.Views);
    generation_ = built.generation;
    shown_ = shown;
  }
  scene_.CameraX = model.CameraX;
  scene_.CameraY = model.CameraY;
  scene_.CameraZ = model.CameraZ;
  RebuildOutputs(scene_, panDegrees, swingDegrees);
  // From inside the mass (a camera within a room of it) every face may
  // stand between the camera and a line.
  const bool inside = !projection && InsideMass(built.result.mass, CameraPoint(model));
  const std::vector<Wall>* walls = &built.walls;
  if (inside) {
    walls_ = built.walls;
    for (Wall& w : walls_) w.frontOnly = false;
    walls = &walls_;
  }
  RemoveHiddenLines(scene_, *walls, projection, panDegrees, swingDegrees, {true, true, true},
                    visible_);
  return true;
}

}  // namespace kavex
