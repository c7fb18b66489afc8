#include "engine/line_classes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/projection.h"
#include "engine/view_rotation.h"
#include "geometry/vec.h"

namespace kavex {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

Vec2 XY(const cadpt& p) { return Vec2{p.x, p.y}; }

struct Box2 {
  Vec2 lo{kInf, kInf};
  Vec2 hi{-kInf, -kInf};
  void Add(Vec2 p) {
    lo = Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  bool Empty() const { return !(lo.x <= hi.x && lo.y <= hi.y); }
  bool Holds(Vec2 p, double margin) const {
    return p.x >= lo.x - margin && p.x <= hi.x + margin && p.y >= lo.y - margin &&
           p.y <= hi.y + margin;
  }
  double Extent() const { return std::max(hi.x - lo.x, hi.y - lo.y); }
};

// ---------------------------------------------------------------------------
// The faces in the picture.

// An edge of a face's image, with what its edge in the world is.
struct PictureEdge {
  Vec2 a;
  Vec2 b;
  int face = 0;
  bool ground = false;
  bool crease = false;
};

struct PictureFace {
  std::size_t firstEdge = 0;
  std::size_t edgeCount = 0;
  Box2 box;
  double tol = 0;  // in the picture
};

struct PictureFaces {
  std::vector<PictureFace> faces;
  std::vector<PictureEdge> edges;
  Box2 box;
  double maxTol = 0;
};

// Newell's normal of a polygon: along the right-hand turn of its corners.
Vec3 NewellNormal(const std::vector<Vec3>& c) {
  Vec3 n{};
  for (std::size_t k = 0; k < c.size(); ++k) {
    const Vec3 a = c[k];
    const Vec3 b = c[(k + 1) % c.size()];
    n += Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return Normalized(n);
}

// Corners closer than a tolerance become one vertex (the first point of
// each keeps its place): the ends of neighbouring faces' edges.
class VertexSnap {
 public:
  explicit VertexSnap(double tol) : tol_(tol > 0 ? tol : 1e-300) {}

  int Vertex(Vec3 p) {
    const auto cell = [&](double v) {
      return static_cast<std::int64_t>(std::clamp(std::floor(v / tol_), -1e15, 1e15));
    };
    const std::int64_t cx = cell(p.x), cy = cell(p.y), cz = cell(p.z);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
          if (it == cells_.end()) continue;
          for (const int v : it->second) {
            const Vec3 d = points_[static_cast<std::size_t>(v)] - p;
            if (Dot(d, d) <= tol_ * tol_) return v;
          }
        }
    const int v = static_cast<int>(points_.size());
    points_.push_back(p);
    cells_[Key(cx, cy, cz)].push_back(v);
    return v;
  }

 private:
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }

  double tol_;
  std::vector<Vec3> points_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Per face and corner k: whether the edge from corner k to corner k + 1 is
// a crease, an edge of the mass between two faces turned toward the camera
// that do not lie in one plane.
std::vector<std::vector<char>> Creases(const Building& building, const ViewRotation& rot,
                                       const PictureCamera& cam, double floorTol) {
  std::vector<std::vector<char>> crease(building.faces.size());
  for (std::size_t f = 0; f < building.faces.size(); ++f)
    crease[f].assign(building.faces[f].corners.size(), 0);
  if (!building.closedMass) return crease;

  double tol = floorTol;
  for (const BuildingFace& face : building.faces) tol = std::max(tol, face.tolerance);
  VertexSnap snap(tol);
  std::vector<Vec3> normal(building.faces.size());
  std::vector<char> front(building.faces.size(), 0);
  struct EdgeOf {
    std::uint64_t key;
    int face;
    int corner;
  };
  std::vector<EdgeOf> edges;
  for (std::size_t f = 0; f < building.faces.size(); ++f) {
    const auto& c = building.faces[f].corners;
    if (c.size() < 3 || !std::all_of(c.begin(), c.end(), [](const Vec3& p) { return IsFinite(p); }))
      continue;
    normal[f] = NewellNormal(c);
    const Vec3 n = rot.Apply(normal[f]);
    if (cam.projection) {
      front[f] = n.y < 0;  // the picture looks along +depth
    } else {
      const Vec3 toCamera = cam.camera - c[0];
      front[f] = Dot(normal[f], toCamera) > 0;
    }
    std::vector<int> ids;
    for (const Vec3& p : c) ids.push_back(snap.Vertex(p));
    for (std::size_t k = 0; k < c.size(); ++k) {
      const auto a = static_cast<std::uint64_t>(ids[k]);
      const auto b = static_cast<std::uint64_t>(ids[(k + 1) % c.size()]);
      if (a == b) continue;
      edges.push_back(EdgeOf{std::min(a, b) << 32 | std::max(a, b), static_cast<int>(f),
                             static_cast<int>(k)});
    }
  }
  std::sort(edges.begin(), edges.end(),
            [](const EdgeOf& x, const EdgeOf& y) { return x.key < y.key; });
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i;
    while (j < edges.size() && edges[j].key == edges[i].key) ++j;
    for (std::size_t x = i; x < j; ++x) {
      for (std::size_t y = x + 1; y < j; ++y) {
        const auto fx = static_cast<std::size_t>(edges[x].face);
        const auto fy = static_cast<std::size_t>(edges[y].face);
        if (!front[fx] || !front[fy]) continue;
        if (!(Length(Cross(normal[fx], normal[fy])) > 1e-6)) continue;  // one plane
        crease[fx][static_cast<std::size_t>(edges[x].corner)] = 1;
        crease[fy][static_cast<std::size_t>(edges[y].corner)] = 1;
      }
    }
    i = j;
  }
  return crease;
}

PictureFaces FacesInPicture(const Building& building, const PictureCamera& cam) {
  PictureFaces out;
  const ViewRotation rot = FromDegrees(cam.panDegrees, cam.swingDegrees);

  // The building's lowest level, and a floor for tolerances of zero.
  double lowest = kInf;
  double reach = 0;
  for (const BuildingFace& f : building.faces) {
    for (const Vec3& p : f.corners) {
      if (!IsFinite(p)) continue;
      lowest = std::min(lowest, p.z);
      reach = std::max({reach, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
  }
  const double floorTol = reach * 1e-12;
  const std::vector<std::vector<char>> crease = Creases(building, rot, cam, floorTol);

  struct Corner {
    Vec3 view;    // view coordinates
    Vec3 world;
    int source;  // the face's edge the edge from here runs along; -1 on the near plane
  };
  std::vector<Corner> in, clipped;
  for (std::size_t f = 0; f < building.faces.size(); ++f) {
    const BuildingFace& face = building.faces[f];
    const double tolW = std::max(face.tolerance, floorTol);
    in.clear();
    bool finite = true;
    for (std::size_t k = 0; k < face.corners.size(); ++k) {
      const Vec3& p = face.corners[k];
      const Vec3 v = rot.Apply(cam.projection ? p : p - cam.camera);
      in.push_back(Corner{v, p, static_cast<int>(k)});
      finite = finite && IsFinite(in.back().view);
    }
    if (!finite || in.size() < 3) continue;
    if (!cam.projection) {
      // Only the part in front of the near plane has an image.
      clipped.clear();
      for (std::size_t k = 0; k < in.size(); ++k) {
        const Corner& a = in[k];
        const Corner& b = in[(k + 1) % in.size()];
        const bool aIn = a.view.y >= cam.nearDepth, bIn = b.view.y >= cam.nearDepth;
        if (aIn) clipped.push_back(a);
        if (aIn != bIn) {
          const double t = (cam.nearDepth - a.view.y) / (b.view.y - a.view.y);
          clipped.push_back(Corner{a.view + t * (b.view - a.view), a.world + t * (b.world - a.world),
                                   aIn ? -1 : a.source});
        }
      }
      in.swap(clipped);
      if (in.size() < 3) continue;
    }
    PictureFace pf;
    std::vector<Vec2> pts;
    double tolP = 0;
    for (const Corner& c : in) {
      Vec2 p;
      if (cam.projection) {
        p = Vec2{c.view.x, c.view.z};
        tolP = tolW;
      } else {
        p = Vec2{c.view.x / c.view.y, c.view.z / c.view.y};
        // A point moved by tolW moves its image by at most this much.
        tolP = std::max(tolP, tolW * (1 + std::fabs(p.x) + std::fabs(p.y)) / c.view.y);
      }
      pts.push_back(p);
      pf.box.Add(p);
    }
    if (pf.box.Empty() || !std::isfinite(pf.box.Extent())) continue;
    double area = 0;
    for (std::size_t k = 0; k < pts.size(); ++k) area += Cross(pts[k], pts[(k + 1) % pts.size()]);
    const double extent = pf.box.Extent();
    // Seen edge-on, a face covers nothing.
    if (!(std::fabs(area) / 2 > extent * extent * 1e-12)) continue;
    pf.tol = tolP;
    pf.firstEdge = out.edges.size();
    pf.edgeCount = pts.size();
    const int index = static_cast<int>(out.faces.size());
    for (std::size_t k = 0; k < pts.size(); ++k) {
      const Corner& a = in[k];
      const Corner& b = in[(k + 1) % in.size()];
      PictureEdge e{pts[k], pts[(k + 1) % pts.size()], index, false, false};
      e.ground = std::fabs(a.world.z - b.world.z) <= tolW &&
                 std::max(a.world.z, b.world.z) <= lowest + tolW;
      e.crease = a.source >= 0 && crease[f][static_cast<std::size_t>(a.source)];
      out.edges.push_back(e);
    }
    out.box.Add(pf.box.lo);
    out.box.Add(pf.box.hi);
    out.faces.push_back(pf);
  }
  // Rounding of the picture's own numbers is never taken for a distance.
  const double floorP = out.box.Empty() ? 0 : out.box.Extent() * 1e-12;
  for (PictureFace& pf : out.faces) {
    pf.tol = std::max(pf.tol, floorP);
    out.maxTol = std::max(out.maxTol, pf.tol);
  }
  return out;
}

// ---------------------------------------------------------------------------
// A grid of cells over the faces' picture, each listing the edges that pass
// it, to find the edges near a line.

class EdgeGrid {
 public:
  EdgeGrid(const PictureFaces& pf) {
    box_ = pf.box;
    margin_ = pf.maxTol * 2;
    box_.lo -= Vec2{margin_, margin_};
    box_.hi += Vec2{margin_, margin_};
    const double w = box_.hi.x - box_.lo.x, h = box_.hi.y - box_.lo.y;
    const double cells = std::clamp(2.0 * static_cast<double>(pf.edges.size()), 16.0, 262144.0);
    const double side = std::max(std::sqrt(std::max(w * h, 1e-300) / cells), std::max(w, h) / 1024);
    nx_ = std::clamp(static_cast<int>(std::ceil(w / side)), 1, 1024);
    ny_ = std::clamp(static_cast<int>(std::ceil(h / side)), 1, 1024);
    cw_ = std::max(w / nx_, 1e-300);
    ch_ = std::max(h / ny_, 1e-300);
    start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t e = 0; e < pf.edges.size(); ++e) {
        ForCells(pf.edges[e].a, pf.edges[e].b, [&](int c) {
          if (pass == 0)
            ++start_[static_cast<std::size_t>(c) + 1];
          else
            items_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(c)]++)] = static_cast<int>(e);
        });
      }
      if (pass == 0) {
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        items_.resize(static_cast<std::size_t>(start_.back()));
        fill_.assign(start_.begin(), start_.end() - 1);
      }
    }
  }

  const Box2& Bounds() const { return box_; }

  // Calls f(cell) for each cell within the margin of the segment a-b.
  template <class F>
  void ForCells(Vec2 a, Vec2 b, F&& f) const {
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const int r0 = std::max(Row(minY - margin_), 0);
    const int r1 = std::min(Row(maxY + margin_), ny_ - 1);
    const double dy = b.y - a.y;
    for (int r = r0; r <= r1; ++r) {
      double lo = minX, hi = maxX;
      if (std::fabs(dy) > 0) {
        const double ya = std::clamp(box_.lo.y + r * ch_ - margin_, minY, maxY);
        const double yb = std::clamp(box_.lo.y + (r + 1) * ch_ + margin_, minY, maxY);
        const double xa = a.x + (ya - a.y) / dy * (b.x - a.x);
        const double xb = a.x + (yb - a.y) / dy * (b.x - a.x);
        lo = std::clamp(std::min(xa, xb), minX, maxX);
        hi = std::clamp(std::max(xa, xb), minX, maxX);
      }
      const int c0 = std::max(Column(lo - margin_), 0);
      const int c1 = std::min(Column(hi + margin_), nx_ - 1);
      for (int c = c0; c <= c1; ++c) f(r * nx_ + c);
    }
  }

  std::span<const int> In(int cell) const {
    const auto c = static_cast<std::size_t>(cell);
    return std::span<const int>(items_).subspan(static_cast<std::size_t>(start_[c]),
                                                static_cast<std::size_t>(start_[c + 1] - start_[c]));
  }

 private:
  int Column(double x) const {
    return static_cast<int>(std::clamp(std::floor((x - box_.lo.x) / cw_), -1.0, static_cast<double>(nx_)));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp(std::floor((y - box_.lo.y) / ch_), -1.0, static_cast<double>(ny_)));
  }

  Box2 box_;
  double margin_ = 0;
  int nx_ = 1, ny_ = 1;
  double cw_ = 1, ch_ = 1;
  std::vector<int> start_, fill_, items_;
};

// What the faces say of a point m on a line of direction `dir` (unit) and
// left normal `nrm`: whether any face covers it just left of the line and
// just right of it, and what the edges running along the line through m
// are.
struct Sides {
  bool left = false;
  bool right = false;
  bool ground = false;
  bool crease = false;
};

class SideFinder {
 public:
  SideFinder(const PictureFaces& pf, const EdgeGrid& grid)
      : pf_(pf), grid_(grid), stamp_(pf.edges.size(), -1), faceMark_(pf.faces.size(), -1),
        near_(pf.faces.size(), 0), along_(pf.faces.size(), 0) {
    const Box2& b = grid.Bounds();
    reach_ = 2 * Length(b.hi - b.lo);
  }

  // Each face by itself, even-odd, along a ray from m across the line to
  // the side where the grid ends sooner (beyond it nothing is covered):
  // its crossings tell whether the face covers that side of m. An edge
  // along the line through m does not cross the ray, it lies between the
  // two sides: each such edge of a face makes that face's other side the
  // opposite of this one. Only the edges in the grid's cells along the ray
  // can cross it, and the edges along the line lie in m's cell.
  Sides At(Vec2 m, Vec2 dir, Vec2 nrm) {
    const Box2& box = grid_.Bounds();
    const auto exit = [&](Vec2 n) {
      double t = reach_;
      if (n.x > 0) t = std::min(t, (box.hi.x - m.x) / n.x);
      if (n.x < 0) t = std::min(t, (box.lo.x - m.x) / n.x);
      if (n.y > 0) t = std::min(t, (box.hi.y - m.y) / n.y);
      if (n.y < 0) t = std::min(t, (box.lo.y - m.y) / n.y);
      return std::max(t, 0.0);
    };
    const double toLeft = exit(nrm), toRight = exit(-nrm);
    const double side = toLeft <= toRight ? 1 : -1;
    Sides s;
    ++mark_;
    touched_.clear();
    const auto touch = [&](std::size_t f) {
      if (faceMark_[f] == mark_) return;
      faceMark_[f] = mark_;
      touched_.push_back(f);
    };
    grid_.ForCells(m, m + (side * (std::min(toLeft, toRight) + 2 * pf_.maxTol)) * nrm, [&](int c) {
      for (const int k : grid_.In(c)) {
        if (stamp_[static_cast<std::size_t>(k)] == mark_) continue;
        stamp_[static_cast<std::size_t>(k)] = mark_;
        const PictureEdge& e = pf_.edges[static_cast<std::size_t>(k)];
        const auto f = static_cast<std::size_t>(e.face);
        const PictureFace& face = pf_.faces[f];
        if (!face.box.Holds(m, face.tol)) continue;
        const Vec2 a = e.a - m, b = e.b - m;
        const double ua = Dot(a, dir), ub = Dot(b, dir);
        const double va = side * Dot(a, nrm), vb = side * Dot(b, nrm);
        if ((ua > 0) == (ub > 0)) continue;
        if (std::fabs(va) <= face.tol && std::fabs(vb) <= face.tol) {
          s.ground = s.ground || e.ground;
          s.crease = s.crease || e.crease;
          touch(f);
          along_[f] ^= 1;
          continue;
        }
        if (va + (0 - ua) / (ub - ua) * (vb - va) > 0) {
          touch(f);
          near_[f] ^= 1;
        }
      }
    });
    for (const std::size_t f : touched_) {
      const bool here = near_[f], there = near_[f] != along_[f];
      (side > 0 ? s.left : s.right) |= here;
      (side > 0 ? s.right : s.left) |= there;
      near_[f] = along_[f] = 0;
    }
    return s;
  }

 private:
  const PictureFaces& pf_;
  const EdgeGrid& grid_;
  std::vector<int> stamp_;     // per edge: looked at for this point
  std::vector<int> faceMark_;  // per face: crossed for this point
  int mark_ = 0;
  std::vector<char> near_;   // per face: crossings of the ray, odd
  std::vector<char> along_;  // per face: edges along the line through m, odd
  std::vector<std::size_t> touched_;
  double reach_ = 0;
};

LineClass ClassOf(const Sides& s) {
  if (s.left != s.right) return s.ground ? LineClass::Ground : LineClass::Outline;
  return s.crease ? LineClass::Crease : LineClass::Detail;
}

}  // namespace

Building BuildingOfWalls(std::span<const Wall> walls) {
  Building b;
  for (const Wall& w : walls) b.faces.push_back(BuildingFace{w.corners, w.tolerance});
  return b;
}

PictureCamera CameraOfPicture(const LineModel& model, bool projection, double panDegrees,
                              double swingDegrees) {
  PictureCamera c;
  c.projection = projection;
  c.panDegrees = panDegrees;
  c.swingDegrees = swingDegrees;
  c.camera = ToVec(CameraPoint(model));
  c.nearDepth = NearPlaneDepth(model);
  return c;
}

void ClassifyLines(std::span<const Tacline> picture, const std::array<bool, 3>& shown,
                   const Building& building, const PictureCamera& camera, ClassedLines& out) {
  out.lines.clear();
  out.classes.clear();
  const auto keep = [&](const Tacline& l) {
    return l.men >= 0 && l.men <= 2 && shown[static_cast<std::size_t>(l.men)] && IsFiniteLine(l);
  };
  const PictureFaces pf = FacesInPicture(building, camera);
  const auto detail = [&](const Tacline& l) {
    out.lines.push_back(l);
    out.classes.push_back(LineClass::Detail);
  };
  if (pf.faces.empty()) {
    for (const Tacline& l : picture)
      if (keep(l)) detail(l);
    return;
  }
  const EdgeGrid grid(pf);
  const Box2& bounds = grid.Bounds();
  SideFinder sides(pf, grid);

  std::vector<int> stamp(pf.edges.size(), -1);
  std::vector<int> near;
  std::vector<double> cuts;
  std::vector<LineClass> pieces;
  std::vector<char> told;
  int mark = 0;
  for (const Tacline& l : picture) {
    if (!keep(l)) continue;
    const Vec2 p0 = XY(l.stpt), p1 = XY(l.edpt);
    const Vec2 d = p1 - p0;
    const double length = Length(d);
    if (!(length > 0) || !std::isfinite(length) || std::max(p0.x, p1.x) < bounds.lo.x ||
        std::min(p0.x, p1.x) > bounds.hi.x || std::max(p0.y, p1.y) < bounds.lo.y ||
        std::min(p0.y, p1.y) > bounds.hi.y) {
      detail(l);
      continue;
    }
    // The edges near the line.
    ++mark;
    near.clear();
    grid.ForCells(p0, p1, [&](int c) {
      for (const int e : grid.In(c)) {
        if (stamp[static_cast<std::size_t>(e)] == mark) continue;
        stamp[static_cast<std::size_t>(e)] = mark;
        near.push_back(e);
      }
    });
    const Vec2 dir = d / length;
    const Vec2 nrm{-dir.y, dir.x};
    // Only a line that some edge runs along can be anything but detail.
    cuts.assign({0.0, 1.0});
    double alongTol = 0;
    for (const int k : near) {
      const PictureEdge& e = pf.edges[static_cast<std::size_t>(k)];
      const double tol = pf.faces[static_cast<std::size_t>(e.face)].tol;
      const double va = Dot(e.a - p0, nrm), vb = Dot(e.b - p0, nrm);
      if (!(std::fabs(va) <= tol && std::fabs(vb) <= tol)) continue;
      const double ta = Dot(e.a - p0, dir) / length, tb = Dot(e.b - p0, dir) / length;
      if ((std::min(1.0, std::max(ta, tb)) - std::max(0.0, std::min(ta, tb))) * length <= tol)
        continue;
      alongTol = std::max(alongTol, tol);
      for (const double t : {ta, tb})
        if (t > 0 && t < 1) cuts.push_back(t);
    }
    if (cuts.size() == 2 && alongTol == 0) {
      detail(l);
      continue;
    }
    // Cut where the other edges cross the line or touch it.
    for (const int k : near) {
      const PictureEdge& e = pf.edges[static_cast<std::size_t>(k)];
      const double tol = pf.faces[static_cast<std::size_t>(e.face)].tol;
      const Vec2 q = e.b - e.a;
      const Vec2 w0 = e.a - p0;
      const double den = Cross(d, q);
      if (den != 0) {
        const double t = Cross(w0, q) / den;
        const double u = Cross(w0, d) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
      }
      for (const Vec2 p : {e.a, e.b}) {
        const double t = Dot(p - p0, dir) / length;
        if (t > 0 && t < 1 && std::fabs(Dot(p - p0, nrm)) <= tol) cuts.push_back(t);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Each piece is of one class: its middle tells. A piece too short to
    // tell takes the class of the one before it (of the next, at the start).
    pieces.assign(cuts.size() - 1, LineClass::Detail);
    told.assign(pieces.size(), 0);
    for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
      if ((cuts[j + 1] - cuts[j]) * length <= alongTol) continue;
      const double tm = (cuts[j] + cuts[j + 1]) / 2;
      pieces[j] = ClassOf(sides.At(p0 + tm * d, dir, nrm));
      told[j] = 1;
    }
    for (std::size_t j = 0; j < pieces.size(); ++j)
      if (!told[j] && j > 0 && told[j - 1]) pieces[j] = pieces[j - 1], told[j] = 1;
    for (std::size_t j = pieces.size(); j-- > 0;)
      if (!told[j] && j + 1 < pieces.size()) pieces[j] = pieces[j + 1];

    const auto at = [&](double t) {
      return cadpt{l.stpt.x + t * (l.edpt.x - l.stpt.x), l.stpt.y + t * (l.edpt.y - l.stpt.y),
                   l.stpt.z + t * (l.edpt.z - l.stpt.z)};
    };
    for (std::size_t j = 0; j < pieces.size();) {
      std::size_t e = j;
      while (e < pieces.size() && pieces[e] == pieces[j]) ++e;
      const double t0 = cuts[j], t1 = cuts[e];
      out.lines.push_back(Tacline{t0 == 0 ? l.stpt : at(t0), t1 == 1 ? l.edpt : at(t1), l.men});
      out.classes.push_back(pieces[j]);
      j = e;
    }
  }
}

}  // namespace kavex
