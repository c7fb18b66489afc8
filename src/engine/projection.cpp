#include "engine/projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/number_text.h"

namespace kavex {
namespace {

// Sines and cosines of the two rotations, evaluated in extended precision
// and kept as doubles; computed once per redraw, not once per point.
struct ViewRotation {
  double cosZ, sinZ;  // about z by -(pan - 90 degrees)
  double cosX, sinX;  // about x by -swing

  // From the two rotation angles in radians.
  ViewRotation(long double z, long double x) {
    cosZ = static_cast<double>(std::cos(z));
    sinZ = static_cast<double>(std::sin(z));
    cosX = static_cast<double>(std::cos(x));
    sinX = static_cast<double>(std::sin(x));
  }

  // RotateYZ(RotateXY(v, z), x) with the sines and cosines above.
  cadpt Apply(double vx, double vy, double vz) const {
    const double rx = vx * cosZ - vy * sinZ;
    const double ry = vx * sinZ + vy * cosZ;
    return cadpt{rx, ry * cosX - vz * sinX, ry * sinX + vz * cosX};
  }

  cadpt Projection(const cadpt& p) const {
    const cadpt q = Apply(p.x, p.y, p.z);
    return cadpt{q.x, q.z, q.y};
  }

  cadpt Perspective(const cadpt& p, const cadpt& camera) const {
    const cadpt q = Apply(p.x - camera.x, p.y - camera.y, p.z - camera.z);
    if (q.y == 0) {
      constexpr double nan = std::numeric_limits<double>::quiet_NaN();
      return cadpt{nan, nan, 0};
    }
    return cadpt{q.x / q.y, q.z / q.y, 0};
  }
};

}  // namespace

cadpt RotateXY(const cadpt& p, double a) {
  const double c = static_cast<double>(std::cos(static_cast<long double>(a)));
  const double s = static_cast<double>(std::sin(static_cast<long double>(a)));
  return cadpt{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

cadpt RotateYZ(const cadpt& p, double a) {
  const double c = static_cast<double>(std::cos(static_cast<long double>(a)));
  const double s = static_cast<double>(std::sin(static_cast<long double>(a)));
  return cadpt{p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

namespace {

constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;

ViewRotation FromRadians(double pan, double swing) {
  return ViewRotation(-(static_cast<long double>(pan) - kHalfPi), -static_cast<long double>(swing));
}

}  // namespace

cadpt ProjectionPoint(const cadpt& p, double pan, double swing) {
  return FromRadians(pan, swing).Projection(p);
}

cadpt PerspectivePoint(const cadpt& p, const cadpt& camera, double pan, double swing) {
  return FromRadians(pan, swing).Perspective(p, camera);
}

void RebuildOutputs(LineModel& model, double panDegrees, double swingDegrees) {
  // The turn about z is taken in degrees first, so that pan 90 (or 0, 180)
  // turns by an exact multiple of 90 degrees with no residue of pi.
  const double zTurn = static_cast<double>((static_cast<long double>(panDegrees) - 90) * kDegToRad);
  const double xTurn = static_cast<double>(static_cast<long double>(swingDegrees) * kDegToRad);
  const ViewRotation rot(-static_cast<long double>(zTurn), -static_cast<long double>(xTurn));
  const cadpt camera{static_cast<double>(model.CameraX), static_cast<double>(model.CameraY),
                     static_cast<double>(model.CameraZ)};

  const std::size_t n = model.InputCount();
  model.ProjectionLines.resize(n);
  model.PerspectiveLines.resize(n);
  Tacline* proj = model.ProjectionLines.data();
  Tacline* pers = model.PerspectiveLines.data();

  std::size_t k = 0;
  for (const LineSet* set : {&model.RightLines, &model.LeftLines, &model.PlanLines}) {
    for (const Tacline& s : *set) {
      proj[k] = Tacline{rot.Projection(s.stpt), rot.Projection(s.edpt), s.men};
      pers[k] = Tacline{rot.Perspective(s.stpt, camera), rot.Perspective(s.edpt, camera), s.men};
      ++k;
    }
  }
}

void RebuildOutputs(LineModel& model, std::string_view panText, std::string_view swingText,
                    char decimalSeparator) {
  RebuildOutputs(model, TextToFloatDef(panText, decimalSeparator, 0),
                 TextToFloatDef(swingText, decimalSeparator, 0));
}

std::optional<LineBounds> FiniteBounds(const LineSet& lines) {
  std::optional<LineBounds> box;
  for (const Tacline& l : lines) {
    if (!IsFiniteLine(l)) continue;
    if (!box) box = LineBounds{l.stpt, l.stpt};
    cadpt& lo = box->lo;
    cadpt& hi = box->hi;
    for (const cadpt& p : {l.stpt, l.edpt}) {
      lo = cadpt{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = cadpt{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  return box;
}

}  // namespace kavex
