#include "geometry/curves.h"

#include <algorithm>
#include <cmath>

namespace kavex {
namespace {

// A piece is flat enough when its chord lies within half the allowed turn of
// the tangents and half chords: then both chords meeting at a cut lie within
// 5 degrees of the tangent there, so they turn by at most 10 degrees.
const long double kCosHalfTurn = std::cos(kCurveChordTurn / 2);
const long double kCosHalfTurnSquared = kCosHalfTurn * kCosHalfTurn;

// Every span starts as this many pieces, so that a span that turns and turns
// back (its chord along its end tangents) is still seen.
constexpr std::size_t kMinPiecesPerSpan = 4;
// Halvings of a piece; enough for any sensible curve, and a pathological one
// (a near-cusp, huge weights) stays bounded.
constexpr int kMaxHalvings = 12;
// Consecutive chords whose directions differ by less than this sine are
// joined into one.
constexpr long double kStraightSine = 1e-9L;
// Differences below this fraction of the coordinates' size are rounding.
constexpr long double kNoise = 1e-15L;
// A curve flagged closed whose ends are this close (relative to the control
// points' extent) is closed as given.
constexpr long double kCloses = 1e-6L;

bool Finite(const TAcadPoint& p) { return IsFinite(ToVec(p)); }

// The diagonal of the points' bounding box, and their largest coordinate.
struct Size {
  long double extent = 0;
  long double magnitude = 0;
};

Size SizeOf(std::span<const TAcadPoint> points) {
  if (points.empty()) return {};
  TAcadPoint lo = points[0];
  TAcadPoint hi = points[0];
  for (const TAcadPoint& p : points) {
    lo = TAcadPoint{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = TAcadPoint{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const long double m = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z),
                                  std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
  return Size{Length(ToVec(hi) - ToVec(lo)), m};
}

// Whether the angle between u and v is at most the half turn. A zero vector
// (a tangent where the curve stands still) says nothing and passes.
bool Along(Vec3L u, Vec3L v) {
  const long double uu = Dot(u, u);
  const long double vv = Dot(v, v);
  if (uu == 0 || vv == 0) return true;
  const long double d = Dot(u, v);
  return d > 0 && d * d >= kCosHalfTurnSquared * uu * vv;
}

// The checks AppendNurbsPoints promises, shared with the closed variant.
bool ValidNurbs(int degree, std::span<const double> knots, std::span<const TAcadPoint> control,
                std::span<const double> weights) {
  if (degree < 1 || degree > kMaxNurbsDegree) return false;
  const std::size_t p = static_cast<std::size_t>(degree);
  const std::size_t n = control.size();
  if (n < p + 1 || knots.size() != n + p + 1) return false;
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (!std::isfinite(knots[i])) return false;
    if (i > 0 && knots[i] < knots[i - 1]) return false;
  }
  if (!(knots[p] < knots[n])) return false;
  for (const TAcadPoint& c : control) {
    if (!Finite(c)) return false;
  }
  if (weights.size() == n) {
    for (const double w : weights) {
      if (!std::isfinite(w) || !(w > 0)) return false;
    }
  }
  return true;
}

// Evaluates a valid NURBS curve and cuts it into chords. Scratch buffers of
// the size of one span's data per curve; nothing allocated per point.
class NurbsChords {
 public:
  NurbsChords(int degree, std::span<const double> knots, std::span<const TAcadPoint> control,
              std::span<const double> weights, std::vector<TAcadPoint>& out)
      : p_(static_cast<std::size_t>(degree)),
        knots_(knots),
        control_(control),
        weights_(weights.size() == control.size() ? weights : std::span<const double>{}),
        out_(out),
        first_(out.size()),
        scratch_(p_ + 1),
        spanPoints_(p_ + 1),
        inverses_(p_ * (p_ + 1) / 2) {
    const Size size = SizeOf(control);
    long double maxWeight = 1;
    for (const double w : weights_) maxWeight = std::max(maxWeight, static_cast<long double>(w));
    pointNoise_ = kNoise * size.magnitude;
    tangentNoise_ = pointNoise_ * maxWeight;
  }

  // The point at t in the span [knots[k], knots[k + 1]) and the direction of
  // the tangent there (not its length), by de Boor's algorithm on homogeneous
  // points. At the span's ends the tangent is that of this span's piece.
  void Eval(std::size_t k, long double t, TAcadPoint& point, Vec3L& tangent) {
    if (k != span_) Prepare(k);
    Homogeneous* d = scratch_.data();
    std::copy(spanPoints_.begin(), spanPoints_.end(), d);
    const long double* inverse = inverses_.data();
    Homogeneous diff{};
    for (std::size_t r = 1; r <= p_; ++r) {
      // The derivative is degree / span length times the difference of the
      // last two points before the final step.
      if (r == p_)
        diff = Homogeneous{d[p_].x - d[p_ - 1].x, d[p_].y - d[p_ - 1].y, d[p_].z - d[p_ - 1].z,
                           d[p_].w - d[p_ - 1].w};
      for (std::size_t j = p_; j >= r; --j) {
        const std::size_t i = k - p_ + j;
        const long double lo = knots_[i];
        // Exactly 0 and 1 at the knots, so that the curve passes its
        // control points exactly where the knots say it does.
        const long double a =
            t == lo ? 0.0L : (t == knots_[i + p_ + 1 - r] ? 1.0L : (t - lo) * *inverse);
        ++inverse;
        const long double b = 1 - a;
        d[j] = Homogeneous{b * d[j - 1].x + a * d[j].x, b * d[j - 1].y + a * d[j].y,
                           b * d[j - 1].z + a * d[j].z, b * d[j - 1].w + a * d[j].w};
      }
    }
    const Homogeneous& h = d[p_];
    point = TAcadPoint{h.x / h.w, h.y / h.w, h.z / h.w};
    // (x w)' - w' x, which is w^2 x' up to a positive factor.
    tangent = Vec3L{diff.x - diff.w * point.x, diff.y - diff.w * point.y, diff.z - diff.w * point.z};
    if (Dot(tangent, tangent) <= tangentNoise_ * tangentNoise_) tangent = Vec3L{};
  }

  // Where the curve starts and ends (the ends of its domain).
  void Ends(TAcadPoint& start, TAcadPoint& end) {
    Vec3L tangent;
    std::size_t firstSpan = p_;
    while (!(knots_[firstSpan] < knots_[firstSpan + 1])) ++firstSpan;
    std::size_t lastSpan = control_.size() - 1;
    while (!(knots_[lastSpan] < knots_[lastSpan + 1])) --lastSpan;
    Eval(firstSpan, knots_[firstSpan], start, tangent);
    Eval(lastSpan, knots_[lastSpan + 1], end, tangent);
  }

  void Run() {
    const std::size_t n = control_.size();
    if (p_ == 1) {
      // A polygon: the chords are its sides, every control point kept.
      out_.insert(out_.end(), control_.begin(), control_.end());
      return;
    }
    std::size_t spans = 0;
    for (std::size_t k = p_; k < n; ++k) {
      if (knots_[k] < knots_[k + 1]) ++spans;
    }
    // Each span may add a bridging point at its start and `budget` pieces.
    const std::size_t perSpan = (kMaxCurvePoints - 1) / spans;
    const std::size_t budget = perSpan >= 2 ? perSpan - 1 : 1;
    const std::size_t pieces = std::min(kMinPiecesPerSpan, budget);
    maxHalvings_ = 0;
    while (maxHalvings_ < kMaxHalvings && (pieces << (maxHalvings_ + 1)) <= budget) ++maxHalvings_;

    for (std::size_t k = p_; k < n; ++k) {
      const long double a = knots_[k];
      const long double b = knots_[k + 1];
      if (!(a < b)) continue;
      TAcadPoint pa;
      Vec3L ta;
      Eval(k, a, pa, ta);
      // Where the previous span ended, but for rounding; unless the curve
      // breaks there (a knot of multiplicity degree + 1).
      if (out_.size() == first_) {
        out_.push_back(pa);
      } else {
        Emit(pa);
      }
      long double ta0 = a;
      for (std::size_t i = 1; i <= pieces; ++i) {
        const long double t = i == pieces ? b : a + (b - a) * static_cast<long double>(i) / pieces;
        TAcadPoint pb;
        Vec3L tb;
        Eval(k, t, pb, tb);
        Refine(k, ta0, pa, ta, t, pb, tb, 0);
        ta0 = t;
        pa = pb;
        ta = tb;
      }
    }
  }

 private:
  struct Homogeneous {
    long double x, y, z, w;
  };

  // The span's homogeneous control points and the reciprocals of the knot
  // intervals de Boor's steps divide by, in the order Eval uses them.
  void Prepare(std::size_t k) {
    span_ = k;
    for (std::size_t j = 0; j <= p_; ++j) {
      const std::size_t i = k - p_ + j;
      const long double w = weights_.empty() ? 1.0L : static_cast<long double>(weights_[i]);
      const TAcadPoint& c = control_[i];
      spanPoints_[j] = Homogeneous{c.x * w, c.y * w, c.z * w, w};
    }
    long double* inverse = inverses_.data();
    for (std::size_t r = 1; r <= p_; ++r) {
      for (std::size_t j = p_; j >= r; --j) {
        const std::size_t i = k - p_ + j;
        *inverse++ = 1 / (static_cast<long double>(knots_[i + p_ + 1 - r]) - knots_[i]);
      }
    }
  }

  bool Flat(const TAcadPoint& pa, Vec3L ta, const TAcadPoint& pm, Vec3L tm, const TAcadPoint& pb,
            Vec3L tb) const {
    const Vec3L chord = ToVec(pb) - ToVec(pa);
    const Vec3L toMiddle = ToVec(pm) - ToVec(pa);
    const long double noise = pointNoise_ * pointNoise_;
    // A piece that ends where it starts is a point, or a loop to cut.
    if (Dot(chord, chord) <= noise) return Dot(toMiddle, toMiddle) <= noise;
    return Along(chord, ta) && Along(chord, tb) && Along(chord, tm) && Along(chord, toMiddle) &&
           Along(chord, ToVec(pb) - ToVec(pm));
  }

  void Refine(std::size_t k, long double a, const TAcadPoint& pa, Vec3L ta, long double b,
              const TAcadPoint& pb, Vec3L tb, int depth) {
    if (depth < maxHalvings_) {
      const long double m = a + (b - a) / 2;
      TAcadPoint pm;
      Vec3L tm;
      Eval(k, m, pm, tm);
      if (!Flat(pa, ta, pm, tm, pb, tb)) {
        Refine(k, a, pa, ta, m, pm, tm, depth + 1);
        Refine(k, m, pm, tm, b, pb, tb, depth + 1);
        return;
      }
    }
    Emit(pb);
  }

  // Appends p, dropping what adds nothing: a point on the last one, or a
  // chord straight on from the last chord, which then just grows.
  void Emit(const TAcadPoint& p) {
    const std::size_t size = out_.size();
    const Vec3L step = ToVec(p) - ToVec(out_.back());
    const long double stepSquared = Dot(step, step);
    if (stepSquared <= pointNoise_ * pointNoise_) {
      // Keep the exact point (an end of the curve comes last), never moving
      // the curve's first point.
      if (size - first_ >= 2) out_.back() = p;
      return;
    }
    if (size - first_ >= 2) {
      const Vec3L last = ToVec(out_.back()) - ToVec(out_[size - 2]);
      if (Dot(last, step) > 0) {
        const Vec3L c = Cross(last, step);
        if (Dot(c, c) <= kStraightSine * kStraightSine * Dot(last, last) * stepSquared) {
          out_.back() = p;
          return;
        }
      }
    }
    out_.push_back(p);
  }

  std::size_t p_;
  std::span<const double> knots_;
  std::span<const TAcadPoint> control_;
  std::span<const double> weights_;
  std::vector<TAcadPoint>& out_;
  std::size_t first_;
  std::vector<Homogeneous> scratch_;
  std::vector<Homogeneous> spanPoints_;
  std::vector<long double> inverses_;
  std::size_t span_ = static_cast<std::size_t>(-1);
  long double pointNoise_ = 0;
  long double tangentNoise_ = 0;
  int maxHalvings_ = 0;
};

// Solves a tridiagonal system row i: sub[i] x[i-1] + diag[i] x[i] + sup[i]
// x[i+1] = rhs[i] for point-valued x (the Thomas algorithm; the systems here
// are diagonally dominant). diag and rhs are overwritten; the answer is left
// in rhs.
void SolveTridiagonal(std::span<const long double> sub, std::span<long double> diag,
                      std::span<const long double> sup, std::span<Vec3L> rhs) {
  const std::size_t n = diag.size();
  for (std::size_t i = 1; i < n; ++i) {
    const long double f = sub[i] / diag[i - 1];
    diag[i] -= f * sup[i - 1];
    rhs[i] = rhs[i] - rhs[i - 1] * f;
  }
  rhs[n - 1] = rhs[n - 1] * (1 / diag[n - 1]);
  for (std::size_t i = n - 1; i-- > 0;) rhs[i] = (rhs[i] - rhs[i + 1] * sup[i]) * (1 / diag[i]);
}

// The same for scalars.
void SolveTridiagonal(std::span<const long double> sub, std::span<long double> diag,
                      std::span<const long double> sup, std::span<long double> rhs) {
  const std::size_t n = diag.size();
  for (std::size_t i = 1; i < n; ++i) {
    const long double f = sub[i] / diag[i - 1];
    diag[i] -= f * sup[i - 1];
    rhs[i] -= f * rhs[i - 1];
  }
  rhs[n - 1] /= diag[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) rhs[i] = (rhs[i] - sup[i] * rhs[i + 1]) / diag[i];
}

}  // namespace

void AppendEllipsePoints(const TAcadPoint& centre, const TAcadPoint& major,
                         const TAcadPoint& normal, double ratio, double t0, double t1,
                         std::vector<TAcadPoint>& out) {
  if (!Finite(centre) || !Finite(major) || !std::isfinite(ratio) || !std::isfinite(t0) ||
      !std::isfinite(t1)) {
    return;
  }
  if (major.x == 0 && major.y == 0 && major.z == 0) return;
  Vec3L n{0, 0, 1};
  if (Finite(normal)) {
    const long double length = Length(ToVec(normal));
    if (length > 0 && std::isfinite(length)) n = ToVec(normal) * (1 / length);
  }
  const Vec3L minor = Cross(n, ToVec(major)) * static_cast<long double>(ratio);

  const long double start = t0;
  const long double end = t1;
  const long double sweep = end > start ? end - start : end + kTwoPiL - start;
  // 0..2π given as doubles is a hair under 36 steps of 10°: round such
  // hairs away rather than add a step.
  const long double steps = std::ceil(sweep / kCurveChordTurn - 1e-9L);
  const std::size_t count = steps < 1 ? 1
                                      : (steps >= static_cast<long double>(kMaxCurvePoints - 1)
                                             ? kMaxCurvePoints - 1
                                             : static_cast<std::size_t>(steps));
  const auto at = [&](long double t) {
    const long double c = std::cos(t);
    const long double s = std::sin(t);
    return ToAcadPoint(ToVec(centre) + c * ToVec(major) + s * minor);
  };
  // Along a flat ellipse the direction turns fastest at the ends of the
  // major axis: at the parameter t it turns at a·b / (a² sin² t + b² cos² t)
  // per unit of t. Each 10° step is cut into as many equal pieces as keep
  // the turn along each piece within 10° there.
  const long double a = Length(ToVec(major));
  const long double b = std::fabs(static_cast<long double>(ratio)) * a;
  const std::size_t budget = kMaxCurvePoints - 1 - count;  // pieces beyond the steps
  std::size_t spent = 0;
  const auto pieces = [&](long double ta, long double tb) -> std::size_t {
    if (b == 0 || a == b) return 1;
    // The extreme of sin² t over [ta, tb]: its least when a > b (the
    // turn is fastest where sin t is smallest), else its greatest.
    const long double sa = std::sin(ta), sb = std::sin(tb);
    long double s2 = a > b ? std::min(sa * sa, sb * sb) : std::max(sa * sa, sb * sb);
    const long double target = a > b ? 0 : kPiL / 2;  // sin² is 0 at kπ, 1 at π/2 + kπ
    if (std::floor((tb - target) / kPiL) > std::floor((ta - target) / kPiL)) s2 = a > b ? 0 : 1;
    const long double f = b * b + (a * a - b * b) * s2;
    const long double turn = (tb - ta) * a * b / f;
    long double n = std::ceil(turn / kCurveChordTurn - 1e-9L);
    if (!(n >= 1)) n = 1;
    if (n - 1 > static_cast<long double>(budget - spent)) n = static_cast<long double>(budget - spent) + 1;
    spent += static_cast<std::size_t>(n) - 1;
    return static_cast<std::size_t>(n);
  };
  out.push_back(at(start));
  for (std::size_t i = 0; i < count; ++i) {
    const long double ta = start + sweep * static_cast<long double>(i) / static_cast<long double>(count);
    const long double tb =
        start + sweep * static_cast<long double>(i + 1) / static_cast<long double>(count);
    const std::size_t n = pieces(ta, tb);
    for (std::size_t k = 1; k < n; ++k) {
      out.push_back(at(ta + (tb - ta) * static_cast<long double>(k) / static_cast<long double>(n)));
    }
    out.push_back(i + 1 < count ? at(tb) : at(end));
  }
}

bool AppendNurbsPoints(int degree, std::span<const double> knots,
                       std::span<const TAcadPoint> control, std::span<const double> weights,
                       std::vector<TAcadPoint>& out) {
  if (!ValidNurbs(degree, knots, control, weights)) return false;
  NurbsChords(degree, knots, control, weights, out).Run();
  return true;
}

bool AppendClosedNurbsPoints(int degree, std::span<const double> knots,
                             std::span<const TAcadPoint> control, std::span<const double> weights,
                             std::vector<TAcadPoint>& out) {
  if (!ValidNurbs(degree, knots, control, weights)) return false;
  const std::size_t first = out.size();
  {
    NurbsChords given(degree, knots, control, weights, out);
    TAcadPoint start;
    TAcadPoint end;
    given.Ends(start, end);
    const Vec3L gap = ToVec(end) - ToVec(start);
    const long double tolerance = kCloses * SizeOf(control).extent;
    if (Dot(gap, gap) <= tolerance * tolerance) {
      given.Run();
      out.back() = out[first];
      return true;
    }
  }

  // The periodic curve: n control points wrapped by `degree`, n spans.
  const std::size_t p = static_cast<std::size_t>(degree);
  const std::size_t n = control.size();
  const std::vector<TAcadPoint> wrapped = WrapClosedControl(control, degree);
  std::vector<double> wrappedWeights;
  if (weights.size() == n) {
    wrappedWeights.assign(weights.begin(), weights.end());
    for (std::size_t i = 0; i < p; ++i) wrappedWeights.push_back(weights[i % n]);
  }
  bool spaced = true;
  for (std::size_t i = n; i < n + p; ++i) {
    if (!(knots[i] < knots[i + 1])) spaced = false;
  }
  std::vector<double> periodic;
  if (spaced) {
    // One period is the spacing from knots[p] to knots[n + p]; the knots
    // before and after the domain repeat it.
    periodic.assign(knots.begin(), knots.end());
    periodic.resize(n + 2 * p + 1);
    for (std::size_t i = 1; i <= p; ++i) {
      periodic[n + p + i] = periodic[n + p + i - 1] + (knots[p + i] - knots[p + i - 1]);
      periodic[p - i] = periodic[p - i + 1] - (knots[n + p - i + 1] - knots[n + p - i]);
    }
  } else {
    periodic = UniformKnots(degree, wrapped.size(), true);
  }
  if (!ValidNurbs(degree, periodic, wrapped, wrappedWeights)) return false;
  NurbsChords(degree, periodic, wrapped, wrappedWeights, out).Run();
  out.back() = out[first];
  return true;
}

std::vector<double> UniformKnots(int degree, std::size_t count, bool closed) {
  if (degree < 1 || count < static_cast<std::size_t>(degree) + 1) return {};
  const std::size_t p = static_cast<std::size_t>(degree);
  std::vector<double> knots(count + p + 1);
  for (std::size_t i = 0; i < knots.size(); ++i) {
    knots[i] = closed ? static_cast<double>(i)
                      : static_cast<double>(std::min(i > p ? i - p : 0, count - p));
  }
  return knots;
}

std::vector<TAcadPoint> WrapClosedControl(std::span<const TAcadPoint> control, int degree) {
  std::vector<TAcadPoint> wrapped(control.begin(), control.end());
  if (control.empty() || degree < 1) return wrapped;
  for (std::size_t i = 0; i < static_cast<std::size_t>(degree); ++i) {
    wrapped.push_back(control[i % control.size()]);
  }
  return wrapped;
}

bool AppendFitPointSplinePoints(std::span<const TAcadPoint> fit, const TAcadPoint& startTangent,
                                const TAcadPoint& endTangent, bool closed,
                                std::vector<TAcadPoint>& out) {
  if (!Finite(startTangent) || !Finite(endTangent)) return false;
  std::vector<TAcadPoint> pts;
  pts.reserve(fit.size());
  for (const TAcadPoint& f : fit) {
    if (!Finite(f)) return false;
    if (pts.empty() || ToVec(pts.back()) != ToVec(f)) pts.push_back(f);
  }
  if (closed && pts.size() >= 2 && ToVec(pts.back()) == ToVec(pts.front())) pts.pop_back();
  const std::size_t n = pts.size();
  if (n < 2) return false;
  if (n == 2) {
    out.push_back(pts[0]);
    out.push_back(pts[1]);
    if (closed) out.push_back(pts[0]);
    return true;
  }

  // Chord lengths h[i] from point i to the next (round to the first when
  // closed) and the first derivatives D[i] at the points along the
  // chord-length parameter: for an inner point
  //   h[i] D[i-1] + 2 (h[i-1] + h[i]) D[i] + h[i-1] D[i+1]
  //     = 3 (h[i] s[i-1] + h[i-1] s[i]),   s[i] = (P[i+1] - P[i]) / h[i],
  // which makes the second derivative continuous.
  const std::size_t segments = closed ? n : n - 1;
  std::vector<long double> h(segments);
  std::vector<Vec3L> slope(segments);
  for (std::size_t i = 0; i < segments; ++i) {
    const Vec3L d = ToVec(pts[(i + 1) % n]) - ToVec(pts[i]);
    h[i] = Length(d);
    slope[i] = d * (1 / h[i]);
  }
  std::vector<long double> sub(n);
  std::vector<long double> diag(n);
  std::vector<long double> sup(n);
  std::vector<Vec3L> D(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!closed && (i == 0 || i == n - 1)) continue;
    const std::size_t before = (i + segments - 1) % segments;
    const std::size_t after = i % segments;
    sub[i] = h[after];
    diag[i] = 2 * (h[before] + h[after]);
    sup[i] = h[before];
    D[i] = (slope[before] * h[after] + slope[after] * h[before]) * 3.0L;
  }
  if (!closed) {
    // A given tangent: unit length along the chord-length parameter. None:
    // a natural end, 2 D[0] + D[1] = 3 s[0] (and alike at the other end).
    const Vec3L start = ToVec(startTangent);
    const Vec3L end = ToVec(endTangent);
    const auto unit = [](Vec3L t) { return t * (1 / Length(t)); };
    const bool hasStart = Dot(start, start) > 0;
    const bool hasEnd = Dot(end, end) > 0;
    diag[0] = hasStart ? 1 : 2;
    sup[0] = hasStart ? 0 : 1;
    D[0] = hasStart ? unit(start) : slope[0] * 3.0L;
    sub[n - 1] = hasEnd ? 0 : 1;
    diag[n - 1] = hasEnd ? 1 : 2;
    D[n - 1] = hasEnd ? unit(end) : slope[n - 2] * 3.0L;
    SolveTridiagonal(sub, diag, sup, D);
  } else {
    // Periodic: row 0 reaches back to D[n-1] and row n-1 on to D[0]. Solved
    // as the tridiagonal system with those corners folded onto the
    // diagonal, corrected by one more solve (Sherman-Morrison).
    const long double corner0 = sub[0];      // row 0, column n-1
    const long double cornerN = sup[n - 1];  // row n-1, column 0
    const long double gamma = -diag[0];
    std::vector<long double> diag2(diag);
    diag2[0] -= gamma;
    diag2[n - 1] -= cornerN * corner0 / gamma;
    std::vector<long double> diag3(diag2);
    std::vector<long double> z(n, 0);
    z[0] = gamma;
    z[n - 1] = cornerN;
    SolveTridiagonal(sub, diag2, sup, D);
    SolveTridiagonal(sub, diag3, sup, std::span<long double>(z));
    const long double denominator = 1 + z[0] + corner0 * z[n - 1] / gamma;
    const Vec3L factor = (D[0] + D[n - 1] * (corner0 / gamma)) * (1 / denominator);
    for (std::size_t i = 0; i < n; ++i) D[i] = D[i] - factor * z[i];
  }

  // Each segment as a cubic Bézier (a B-spline span with knots of
  // multiplicity 3 at the fit points, which it then passes exactly).
  std::vector<TAcadPoint> control;
  control.reserve(3 * segments + 1);
  std::vector<double> knots;
  knots.reserve(3 * segments + 5);
  knots.push_back(0);
  for (std::size_t i = 0; i < segments; ++i) {
    const TAcadPoint& from = pts[i];
    const TAcadPoint& to = pts[(i + 1) % n];
    control.push_back(from);
    control.push_back(ToAcadPoint(ToVec(from) + D[i] * (h[i] / 3)));
    control.push_back(ToAcadPoint(ToVec(to) - D[(i + 1) % n] * (h[i] / 3)));
    for (int r = 0; r < 3; ++r) knots.push_back(static_cast<double>(i));
  }
  control.push_back(closed ? pts[0] : pts[n - 1]);
  for (int r = 0; r < 4; ++r) knots.push_back(static_cast<double>(segments));
  for (const TAcadPoint& c : control) {
    if (!Finite(c)) return false;
  }
  NurbsChords(3, knots, control, {}, out).Run();
  return true;
}

}  // namespace kavex
