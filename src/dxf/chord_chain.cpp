#include "dxf/chord_chain.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/angles.h"

namespace kavex {
namespace {

constexpr double kFullTurn = static_cast<double>(kTwoPiL);
// No chain is ever longer than this, whatever angles or step a file brings.
constexpr long double kMaxChords = 1'000'000;

double ToRadians(double degrees) { return static_cast<double>(degrees * kDegToRadL); }

// Round(q - 0.5) with halves to even, as a chord count; 0 when the count is
// not a number or negative, at most kMaxChords.
long long ChordCount(long double q) {
  q -= 0.5L;
  if (!(q > 0)) return 0;
  if (q > kMaxChords) q = kMaxChords;
  // Halves to even, as nearbyint in the default rounding, without its call.
  long long n = static_cast<long long>(q);
  const long double fraction = q - static_cast<long double>(n);
  if (fraction > 0.5L || (fraction == 0.5L && (n & 1) != 0)) ++n;
  return n;
}

// The step in radians and the number of steps a full turn takes.
struct Steps {
  double step = 0;
  long long fullTurn = 0;
};

Steps StepsOf(double stepDeg) {
  Steps s;
  s.step = ToRadians(stepDeg);
  s.fullTurn = s.step > 0 ? ChordCount(kTwoPiL / s.step) : 0;
  return s;
}

// cos and sin of the angles chains come back to: every circle's are the
// same, and arcs of whole-degree angles share theirs. Each slot keeps the
// last angle that fell into it; the values are those PolarPoint computes,
// bit for bit.
class TrigCache {
 public:
  void Get(double angle, long double& c, long double& s) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    Slot& slot = slots_[(bits ^ (bits >> 29) ^ (bits >> 41)) % kSlots];
    if (!slot.used || slot.bits != bits) {
      // One reduction of the angle for both: the same values as cos and
      // sin apart.
      sincosl(static_cast<long double>(angle), &slot.s, &slot.c);
      slot.bits = bits;
      slot.used = true;
    }
    c = slot.c;
    s = slot.s;
  }

 private:
  static constexpr std::size_t kSlots = 1021;
  struct Slot {
    std::uint64_t bits = 0;
    bool used = false;
    long double c = 0;
    long double s = 0;
  };
  Slot slots_[kSlots];
};

TrigCache& Trig() {
  thread_local TrigCache cache;
  return cache;
}

// PolarPoint, with the cosine and sine from the cache.
TAcadPoint Polar(TrigCache& trig, const TAcadPoint& p, double angle, double dist) {
  if (angle == 0 || angle == kHalfPi || angle == kPi || angle == kThreeHalfPi) {
    return PolarPoint(p, angle, dist);
  }
  long double c = 0, s = 0;
  trig.Get(angle, c, s);
  const long double d = dist;
  return TAcadPoint{p.x + c * d, p.y + s * d, p.z};
}

// The unit vector at `angle`, exact for the four axis angles as PolarPoint.
void UnitAt(TrigCache& trig, double angle, long double& c, long double& s) {
  if (angle == 0) {
    c = 1, s = 0;
  } else if (angle == kHalfPi) {
    c = 0, s = 1;
  } else if (angle == kPi) {
    c = -1, s = 0;
  } else if (angle == kThreeHalfPi) {
    c = 0, s = -1;
  } else {
    trig.Get(angle, c, s);
  }
}

// The point at `angle` on the circle, for a chain of turned points: the
// cosine and sine in double precision, which the points' doubles cannot
// tell from extended ones, at a fraction of the cost; exact at the axis
// angles.
TAcadPoint RoundPoint(const TAcadPoint& centre, long double r, double angle, long double& c,
                      long double& s) {
  if (angle == 0 || angle == kHalfPi || angle == kPi || angle == kThreeHalfPi) {
    UnitAt(Trig(), angle, c, s);
  } else {
    c = std::cos(angle);
    s = std::sin(angle);
  }
  return TAcadPoint{centre.x + c * r, centre.y + s * r, centre.z};
}

// From the point at `startAngle` (radians) through `n` points at firstDeg,
// firstDeg + stepDeg, ... (degrees) to the point at `endAngle` (radians).
void AppendChain(const TAcadPoint& centre, double radius, double startAngle, double firstDeg,
                 double stepDeg, long long n, double endAngle, ChainAngles angles,
                 std::vector<TAcadPoint>& out) {
  out.reserve(out.size() + static_cast<std::size_t>(n) + 2);
  TrigCache& trig = Trig();
  if (angles == ChainAngles::Rotated) {
    // Each inner point the one before turned by the step: two products a
    // point instead of a cosine and a sine.
    const long double r = radius;
    long double c = 0, s = 0, stepC = 0, stepS = 0;
    out.push_back(RoundPoint(centre, r, startAngle, c, s));
    trig.Get(ToRadians(stepDeg), stepC, stepS);
    for (long long k = 0; k < n; ++k) {
      const long double next = c * stepC - s * stepS;
      s = s * stepC + c * stepS;
      c = next;
      out.push_back(TAcadPoint{centre.x + c * r, centre.y + s * r, centre.z});
    }
    out.push_back(RoundPoint(centre, r, endAngle, c, s));
    return;
  }
  out.push_back(Polar(trig, centre, startAngle, radius));
  double a = firstDeg;
  for (long long k = 0; k < n; ++k) {
    out.push_back(Polar(trig, centre, ToRadians(a), radius));
    a += stepDeg;
  }
  out.push_back(Polar(trig, centre, endAngle, radius));
}

}  // namespace

void AppendCircleChain(const TAcadPoint& centre, double radius, double stepDeg,
                       std::vector<TAcadPoint>& out) {
  AppendChain(centre, radius, 0, stepDeg, stepDeg, StepsOf(stepDeg).fullTurn, 0,
              ChainAngles::EachComputed, out);
}

namespace {

// The arc's start and end in radians and its number of inner points.
struct ArcSteps {
  double s0 = 0;
  long long inner = 0;
};

ArcSteps ArcStepsOf(double stDeg, double edDeg, double stepDeg) {
  const Steps steps = StepsOf(stepDeg);
  ArcSteps a;
  a.s0 = ToRadians(stDeg);
  double e0 = ToRadians(edDeg);
  if (a.s0 > e0) e0 = e0 + kFullTurn;
  const double sweep = e0 - a.s0;
  a.inner = steps.step > 0 ? ChordCount(static_cast<long double>(sweep) / steps.step) : 0;
  // More than one full turn between the angles (only in files that write
  // angles outside 0..360) is drawn as one full turn, then the end chord.
  if (a.inner > steps.fullTurn) a.inner = steps.fullTurn;
  return a;
}

}  // namespace

void AppendArcChain(const TAcadPoint& centre, double radius, double stDeg, double edDeg,
                    double stepDeg, std::vector<TAcadPoint>& out, ChainAngles angles) {
  const ArcSteps a = ArcStepsOf(stDeg, edDeg, stepDeg);
  AppendChain(centre, radius, a.s0, stDeg + stepDeg, stepDeg, a.inner, ToRadians(edDeg), angles,
              out);
}

double CadArcEnd(double stDeg, double edDeg) {
  // The sweep AppendArcChain draws, as ArcStepsOf finds it.
  const double s0 = ToRadians(stDeg);
  double e0 = ToRadians(edDeg);
  if (s0 > e0) e0 = e0 + kFullTurn;
  const double sweep = e0 - s0;
  if (sweep > 0 && sweep <= kFullTurn) return edDeg;
  double degrees = std::fmod(edDeg - stDeg, 360.0);
  if (!(degrees > 0)) degrees += 360;
  return stDeg + degrees;
}

std::size_t CircleChainPoints(double stepDeg) {
  return static_cast<std::size_t>(StepsOf(stepDeg).fullTurn) + 2;
}

std::size_t ArcChainPoints(double stDeg, double edDeg, double stepDeg) {
  return static_cast<std::size_t>(ArcStepsOf(stDeg, edDeg, stepDeg).inner) + 2;
}

}  // namespace kavex
