#include "engine/projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/number_text.h"
#include "engine/view_rotation.h"

namespace kavex {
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

cadpt ProjectionPoint(const cadpt& p, double pan, double swing) {
  return FromRadians(pan, swing).Projection(p);
}

cadpt PerspectivePoint(const cadpt& p, const cadpt& camera, double pan, double swing) {
  return FromRadians(pan, swing).Perspective(p, camera);
}

Tacline PerspectiveSegment(const Tacline& s, const cadpt& camera, double panDegrees,
                           double swingDegrees, double nearDepth) {
  return FromDegrees(panDegrees, swingDegrees).PerspectiveSegment(s, camera, nearDepth);
}

namespace {

// Widens `reach` to the largest finite |d| of an end's offsets from the
// camera (NaN must not win a max, and an infinite offset is no reach).
inline void Reach(double& reach, Vec3 offset) {
  for (const double d : {offset.x, offset.y, offset.z}) {
    const double a = std::fabs(d);
    if (a > reach && a <= std::numeric_limits<double>::max()) reach = a;
  }
}

double NearDepthOfReach(double reach) {
  const double depth = reach * kNearPlaneFraction;
  // A scene all at the camera has no reach: any positive depth puts the
  // whole of it behind the plane.
  return depth > 0 ? depth : std::numeric_limits<double>::min();
}

}  // namespace

double SceneReach(const LineModel& model) {
  const Vec3 camera = ToVec(CameraPoint(model));
  double reach = 0;
  ForEachInputLine(model, [&](const Tacline& s) {
    Reach(reach, ToVec(s.stpt) - camera);
    Reach(reach, ToVec(s.edpt) - camera);
  });
  return reach;
}

double NearPlaneDepth(const LineModel& model) { return NearDepthOfReach(SceneReach(model)); }

void RebuildOutputs(LineModel& model, double panDegrees, double swingDegrees) {
  const ViewRotation rot = FromDegrees(panDegrees, swingDegrees);
  const cadpt camera = CameraPoint(model);
  const Vec3 cameraVec = ToVec(camera);

  const std::size_t n = model.InputCount();
  model.ProjectionLines.resize(n);
  model.PerspectiveLines.resize(n);
  Tacline* proj = model.ProjectionLines.data();
  Tacline* pers = model.PerspectiveLines.data();

  // The near plane is known only once the whole scene has been seen. The
  // usual camera stands clear of the scene, where no end lies short of the
  // plane and clipping changes nothing; so one pass divides every end by its
  // depth, as PerspectiveSegment does for a segment wholly in front, and
  // notes the reach and the nearest depth. Only a camera close to or inside
  // the scene costs a second pass, which clips.
  double reach = 0;
  double nearest = std::numeric_limits<double>::infinity();
  std::size_t k = 0;
  ForEachInputLine(model, [&](const Tacline& s) {
      proj[k] = Tacline{rot.Projection(s.stpt), rot.Projection(s.edpt), s.men};
      const Vec3 fromCameraA = ToVec(s.stpt) - cameraVec;
      const Vec3 fromCameraB = ToVec(s.edpt) - cameraVec;
      Reach(reach, fromCameraA);
      Reach(reach, fromCameraB);
      const Vec3 a = rot.Apply(fromCameraA);
      const Vec3 b = rot.Apply(fromCameraB);
      // A NaN depth fails every comparison: it forces the second pass too.
      if (!(a.y >= nearest)) nearest = a.y;
      if (!(b.y >= nearest)) nearest = b.y;
      pers[k] = Tacline{ViewRotation::Image(a), ViewRotation::Image(b), s.men};
      ++k;
  });
  const double nearDepth = NearDepthOfReach(reach);
  if (nearest >= nearDepth) return;
  k = 0;
  ForEachInputLine(model,
                   [&](const Tacline& s) { pers[k++] = rot.PerspectiveSegment(s, camera, nearDepth); });
}

void RebuildOutputs(LineModel& model, std::string_view panText, std::string_view swingText,
                    char decimalSeparator) {
  RebuildOutputs(model, TypedTextToFloatDef(panText, decimalSeparator, 0),
                 TypedTextToFloatDef(swingText, decimalSeparator, 0));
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
