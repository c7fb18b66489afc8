#include "engine/mass_details.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/hidden_surfaces.h"
#include "geometry/vec.h"

namespace kavex {
namespace {

double Get(const cadpt& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
void Set(cadpt& p, int axis, double v) { (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v; }

// A face the view sees, as the view sees it: its rings in the drawing's
// two axes, and how near the viewer each of its points is,
// near(q) = a + b q.x + c q.y (larger is nearer).
struct SeenFace {
  std::vector<std::vector<Vec2>> rings;
  Vec2 lo, hi;  // bounding box
  double a = 0, b = 0, c = 0;
  cadpt normal;
  double offset = 0;

  double Near(Vec2 q) const { return a + b * q.x + c * q.y; }
};

// Whether q lies in the face or within `tol` of its outline; the distance
// to the outline when it lies outside (0 inside).
double Outside(const SeenFace& f, Vec2 q) {
  bool in = false;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& ring : f.rings) {
    for (std::size_t k = 0, n = ring.size(); k < n; ++k) {
      const Vec2 a = ring[k], b = ring[(k + 1) % n];
      if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
        in = !in;
      const Vec2 d = b - a;
      const double l2 = Dot(d, d);
      const double t = l2 > 0 ? std::clamp(Dot(q - a, d) / l2, 0.0, 1.0) : 0.0;
      best = std::min(best, Length(q - (a + d * t)));
    }
  }
  return in ? 0 : best;
}

// A uniform grid over the faces' boxes: per cell the faces whose box
// (widened by the join distance) meets it.
struct FaceGrid {
  Vec2 lo;
  double cw = 1, ch = 1;
  int nx = 1, ny = 1;
  std::vector<std::vector<int>> cells;

  int Col(double x) const {
    return std::clamp(static_cast<int>(std::floor((x - lo.x) / cw)), 0, nx - 1);
  }
  int Row(double y) const {
    return std::clamp(static_cast<int>(std::floor((y - lo.y) / ch)), 0, ny - 1);
  }
};

class Carrier {
 public:
  Carrier(const Mass& mass, Men men, const LineSet& lines)
      : mass_(mass), frame_(kViewFrames[Index(men)]) {
    // The join distance of the view, as its outlines were closed with.
    Vec2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec2 hi = -lo;
    for (const Tacline& l : lines) {
      for (const cadpt* p : {&l.stpt, &l.edpt}) {
        const Vec2 q = Flat(*p);
        if (!IsFinite(q)) continue;
        lo = Vec2{std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = Vec2{std::max(hi.x, q.x), std::max(hi.y, q.y)};
      }
    }
    const double extent = std::max(hi.x - lo.x, hi.y - lo.y);
    join_ = std::isfinite(extent) ? extent * kMassJoinFraction : 0;
    onFace_ = mass.tolerance * 4;

    const int e = frame_.depth;
    for (const MassFace& f : mass.faces) {
      const double ne = Get(f.normal, e) * frame_.viewer;
      // Seen edge-on (or from behind): not a face the view meets first.
      if (!(ne > 1e-9)) continue;
      SeenFace s;
      s.normal = f.normal;
      s.offset = f.offset;
      // depth = (offset - n0 q.x - n1 q.y) / n_e; nearness = viewer * depth.
      const double n0 = Get(f.normal, frame_.axes[0]), n1 = Get(f.normal, frame_.axes[1]);
      const double ne0 = Get(f.normal, e);
      s.a = frame_.viewer * f.offset / ne0;
      s.b = -frame_.viewer * n0 / ne0;
      s.c = -frame_.viewer * n1 / ne0;
      s.lo = Vec2{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
      s.hi = -s.lo;
      const auto ring = [&](const std::vector<std::uint32_t>& r) {
        auto& out = s.rings.emplace_back();
        for (const std::uint32_t i : r) {
          const Vec2 q = Flat(mass.vertices[i]);
          out.push_back(q);
          s.lo = Vec2{std::min(s.lo.x, q.x), std::min(s.lo.y, q.y)};
          s.hi = Vec2{std::max(s.hi.x, q.x), std::max(s.hi.y, q.y)};
        }
      };
      ring(f.outer);
      for (const auto& h : f.holes) ring(h);
      faces_.push_back(std::move(s));
    }
    if (faces_.empty()) return;
    Vec2 flo = faces_.front().lo, fhi = faces_.front().hi;
    for (const SeenFace& s : faces_) {
      flo = Vec2{std::min(flo.x, s.lo.x), std::min(flo.y, s.lo.y)};
      fhi = Vec2{std::max(fhi.x, s.hi.x), std::max(fhi.y, s.hi.y)};
    }
    const double margin = join_ + onFace_;
    grid_.lo = flo - Vec2{margin, margin};
    const double w = fhi.x - flo.x + 2 * margin, h = fhi.y - flo.y + 2 * margin;
    const int side =
        std::clamp(static_cast<int>(std::sqrt(static_cast<double>(faces_.size())) * 4), 1, 64);
    grid_.nx = grid_.ny = side;
    grid_.cw = std::max(w, 1e-300) / side;
    grid_.ch = std::max(h, 1e-300) / side;
    grid_.cells.assign(static_cast<std::size_t>(side * side), {});
    for (std::size_t k = 0; k < faces_.size(); ++k) {
      const SeenFace& s = faces_[k];
      for (int r = grid_.Row(s.lo.y - margin); r <= grid_.Row(s.hi.y + margin); ++r) {
        for (int c = grid_.Col(s.lo.x - margin); c <= grid_.Col(s.hi.x + margin); ++c)
          grid_.cells[static_cast<std::size_t>(r * side + c)].push_back(static_cast<int>(k));
      }
    }
    stamp_.assign(faces_.size(), -1);
  }

  // Appends the pieces of segment l to `out`.
  void Carry(const Tacline& l, LineSet& out) {
    const Vec2 p0 = Flat(l.stpt), p1 = Flat(l.edpt);
    const double margin = join_ + onFace_;
    // The faces whose boxes the segment's box meets.
    cands_.clear();
    ++mark_;
    if (!faces_.empty() && IsFinite(p0) && IsFinite(p1)) {
      const Vec2 lo{std::min(p0.x, p1.x), std::min(p0.y, p1.y)};
      const Vec2 hi{std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
      for (int r = grid_.Row(lo.y - margin); r <= grid_.Row(hi.y + margin); ++r) {
        for (int c = grid_.Col(lo.x - margin); c <= grid_.Col(hi.x + margin); ++c) {
          for (const int k : grid_.cells[static_cast<std::size_t>(r * grid_.nx + c)]) {
            if (stamp_[static_cast<std::size_t>(k)] == mark_) continue;
            stamp_[static_cast<std::size_t>(k)] = mark_;
            const SeenFace& s = faces_[static_cast<std::size_t>(k)];
            if (s.lo.x - margin > hi.x || s.hi.x + margin < lo.x || s.lo.y - margin > hi.y ||
                s.hi.y + margin < lo.y)
              continue;
            cands_.push_back(k);
          }
        }
      }
    }
    if (cands_.empty()) {
      out.push_back(l);
      return;
    }

    // Where the segment crosses an outline, and where two faces are
    // equally near: between two such places one face (or none) comes first.
    const Vec2 d = p1 - p0;
    ts_.assign({0.0, 1.0});
    for (const int k : cands_) {
      for (const auto& ring : faces_[static_cast<std::size_t>(k)].rings) {
        for (std::size_t j = 0, n = ring.size(); j < n; ++j) {
          const Vec2 a = ring[j], q = ring[(j + 1) % n] - a;
          const double den = Cross(d, q);
          if (den == 0) continue;
          const Vec2 w = a - p0;
          const double t = Cross(w, q) / den, u = Cross(w, d) / den;
          if (t > 0 && t < 1 && u >= 0 && u <= 1) ts_.push_back(t);
        }
      }
    }
    for (std::size_t x = 0; x < cands_.size(); ++x) {
      for (std::size_t y = x + 1; y < cands_.size(); ++y) {
        const SeenFace& f = faces_[static_cast<std::size_t>(cands_[x])];
        const SeenFace& g = faces_[static_cast<std::size_t>(cands_[y])];
        const double at0 = f.Near(p0) - g.Near(p0);
        const double slope = (f.b - g.b) * d.x + (f.c - g.c) * d.y;
        if (slope != 0) {
          const double t = -at0 / slope;
          if (t > 0 && t < 1) ts_.push_back(t);
        }
      }
    }
    std::sort(ts_.begin(), ts_.end());
    ts_.erase(std::unique(ts_.begin(), ts_.end()), ts_.end());

    // The face each stretch lies on (-1: none), judged at its middle.
    const double length = Length(d);
    owner_.assign(ts_.size() - 1, -1);
    for (std::size_t j = 0; j + 1 < ts_.size(); ++j) {
      if ((ts_[j + 1] - ts_[j]) * length <= onFace_ && j > 0) {
        owner_[j] = owner_[j - 1];
        continue;
      }
      const Vec2 m = p0 + d * ((ts_[j] + ts_[j + 1]) / 2);
      int best = -1;
      double bestNear = -std::numeric_limits<double>::infinity(), bestOff = join_;
      for (const int k : cands_) {
        const SeenFace& f = faces_[static_cast<std::size_t>(k)];
        const double off = Outside(f, m);
        if (off <= onFace_) {
          // Over the face: the nearest of these comes first.
          if (bestOff > onFace_ || f.Near(m) > bestNear) {
            best = k;
            bestNear = f.Near(m);
            bestOff = off;
          }
        } else if (off <= bestOff && bestOff > onFace_) {
          // Beside it within the join distance: the closest outline.
          best = k;
          bestOff = off;
        }
      }
      owner_[j] = best;
    }

    // The pieces: runs of stretches on one face.
    for (std::size_t j = 0; j + 1 < ts_.size();) {
      std::size_t e = j + 1;
      while (e + 1 < ts_.size() && owner_[e] == owner_[j]) ++e;
      const double t0 = ts_[j], t1 = ts_[e];
      const int k = owner_[j];
      if (k < 0) {
        out.push_back(
            Tacline{t0 == 0 ? l.stpt : Along(l, t0), t1 == 1 ? l.edpt : Along(l, t1), l.men});
      } else {
        const SeenFace& f = faces_[static_cast<std::size_t>(k)];
        out.push_back(Tacline{Lift(f, p0 + d * t0), Lift(f, p0 + d * t1), l.men});
      }
      j = e;
    }
  }

 private:
  Vec2 Flat(const cadpt& p) const { return Vec2{Get(p, frame_.axes[0]), Get(p, frame_.axes[1])}; }

  static cadpt Along(const Tacline& l, double t) {
    return cadpt{l.stpt.x + t * (l.edpt.x - l.stpt.x), l.stpt.y + t * (l.edpt.y - l.stpt.y),
                 l.stpt.z + t * (l.edpt.z - l.stpt.z)};
  }

  // The point of face f's plane that the view sees at q.
  cadpt Lift(const SeenFace& f, Vec2 q) const {
    cadpt p;
    Set(p, frame_.axes[0], q.x);
    Set(p, frame_.axes[1], q.y);
    Set(p, frame_.depth, f.Near(q) * frame_.viewer);
    return p;
  }

  const Mass& mass_;
  ViewFrame frame_;
  double join_ = 0;
  double onFace_ = 0;
  std::vector<SeenFace> faces_;
  FaceGrid grid_;
  std::vector<int> stamp_;
  int mark_ = 0;
  std::vector<int> cands_;
  std::vector<double> ts_;
  std::vector<int> owner_;
};

std::uint64_t HashLines(const LineSet& set) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ set.size();
  const auto mix = [&](double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof d);
    h = (h ^ bits) * 0x100000001b3ull;
    h ^= h >> 29;
  };
  for (const Tacline& l : set) {
    mix(l.stpt.x), mix(l.stpt.y), mix(l.stpt.z);
    mix(l.edpt.x), mix(l.edpt.y), mix(l.edpt.z);
  }
  return h;
}

}  // namespace

LineSet CarryDetails(const Mass& mass, const ThreeViews& views) {
  LineSet out;
  std::size_t total = 0;
  for (const View& v : views) total += v.Lines.size();
  out.reserve(total + total / 8);
  for (const Men men : kAllMen) {
    const LineSet& lines = views[Index(men)].Lines;
    Carrier carrier(mass, men, lines);
    for (const Tacline& l : lines) carrier.Carry(l, out);
  }
  return out;
}

const MassCache::Built& MassCache::Get(const ThreeViews& views) {
  bool changed = !built_filled_;
  for (const Men men : kAllMen) {
    const LineSet& lines = views[Index(men)].Lines;
    ViewKey& k = keys_[Index(men)];
    const std::uint64_t hash = HashLines(lines);
    if (!k.filled || k.hash != hash || k.size != lines.size()) {
      outlines_[Index(men)] = lines.empty() ? Outlines{} : MassOutlines(lines, men);
      k = ViewKey{true, hash, lines.size()};
      changed = true;
    }
  }
  if (!changed) return built_;
  built_.result = BuildMass(outlines_);
  const bool ok = built_.result.Ok();
  built_.details = ok ? CarryDetails(built_.result.mass, views) : LineSet{};
  built_.edges = ok ? MassEdges(built_.result.mass, MenPlan) : LineSet{};
  built_.drawnDetails = ok ? OffTheEdges(built_.details, built_.edges,
                                         built_.result.mass.size * kMassJoinFraction)
                           : LineSet{};
  built_.walls = ok ? MassWalls(built_.result.mass, true) : std::vector<Wall>{};
  ++built_.generation;
  built_filled_ = true;
  return built_;
}

}  // namespace kavex
