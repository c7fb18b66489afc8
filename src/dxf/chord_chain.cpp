#include "dxf/chord_chain.h"

#include <cmath>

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
  return static_cast<long long>(std::nearbyint(q));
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

// From the point at `startAngle` (radians) through `n` points at firstDeg,
// firstDeg + stepDeg, ... (degrees) to the point at `endAngle` (radians).
void AppendChain(const TAcadPoint& centre, double radius, double startAngle, double firstDeg,
                 double stepDeg, long long n, double endAngle, std::vector<TAcadPoint>& out) {
  out.reserve(out.size() + static_cast<std::size_t>(n) + 2);
  out.push_back(PolarPoint(centre, startAngle, radius));
  double a = firstDeg;
  for (long long k = 0; k < n; ++k) {
    out.push_back(PolarPoint(centre, ToRadians(a), radius));
    a += stepDeg;
  }
  out.push_back(PolarPoint(centre, endAngle, radius));
}

}  // namespace

void AppendCircleChain(const TAcadPoint& centre, double radius, double stepDeg,
                       std::vector<TAcadPoint>& out) {
  AppendChain(centre, radius, 0, stepDeg, stepDeg, StepsOf(stepDeg).fullTurn, 0, out);
}

void AppendArcChain(const TAcadPoint& centre, double radius, double stDeg, double edDeg,
                    double stepDeg, std::vector<TAcadPoint>& out) {
  const Steps steps = StepsOf(stepDeg);
  const double s0 = ToRadians(stDeg);
  double e0 = ToRadians(edDeg);
  if (s0 > e0) e0 = e0 + kFullTurn;
  const double sweep = e0 - s0;
  long long n = steps.step > 0 ? ChordCount(static_cast<long double>(sweep) / steps.step) : 0;
  // More than one full turn between the angles (only in files that write
  // angles outside 0..360) is drawn as one full turn, then the end chord.
  if (n > steps.fullTurn) n = steps.fullTurn;
  AppendChain(centre, radius, s0, stDeg + stepDeg, stepDeg, n, ToRadians(edDeg), out);
}

}  // namespace kavex
