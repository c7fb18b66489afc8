#include "geometry/transform.h"

#include <cmath>

#include "geometry/angles.h"

namespace kavex {
namespace {

// The arbitrary-axis rule's bound: a normal this close to the world Z axis
// takes its X axis from the world Y axis.
constexpr long double kArbitraryAxisBound = 1.0L / 64.0L;

}  // namespace

TAcadPoint Apply(const Affine3& a, const TAcadPoint& p) {
  if (a.identity) return p;
  return {a.m[0][0] * p.x + a.m[0][1] * p.y + a.m[0][2] * p.z + a.t[0],
          a.m[1][0] * p.x + a.m[1][1] * p.y + a.m[1][2] * p.z + a.t[1],
          a.m[2][0] * p.x + a.m[2][1] * p.y + a.m[2][2] * p.z + a.t[2]};
}

Affine3 Compose(const Affine3& outer, const Affine3& inner) {
  if (outer.identity) return inner;
  if (inner.identity) return outer;
  Affine3 r;
  r.identity = false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = outer.m[i][0] * inner.m[0][j] + outer.m[i][1] * inner.m[1][j] +
                  outer.m[i][2] * inner.m[2][j];
    }
    r.t[i] = outer.m[i][0] * inner.t[0] + outer.m[i][1] * inner.t[1] +
             outer.m[i][2] * inner.t[2] + outer.t[i];
  }
  return r;
}

bool IsPlainExtrusion(const TAcadPoint& normal) {
  if (normal.x == 0 && normal.y == 0 && normal.z == 1) return true;
  return !IsFinite(ToVec(normal)) || Length(ToVec(normal)) == 0;
}

Affine3 ObjectToWorld(const TAcadPoint& normal) {
  Affine3 r;
  if (IsPlainExtrusion(normal)) return r;
  // None of these vectors is zero (a usable normal, and axes across it).
  const Vec3L n = Normalized(ToVec(normal));
  const Vec3L ax = std::fabs(n.x) < kArbitraryAxisBound && std::fabs(n.y) < kArbitraryAxisBound
                       ? Normalized(Cross(Vec3L{0, 1, 0}, n))
                       : Normalized(Cross(Vec3L{0, 0, 1}, n));
  const Vec3L ay = Normalized(Cross(n, ax));
  // The columns are the object's axes in world coordinates.
  const Vec3L* axes[3] = {&ax, &ay, &n};
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] = axes[j]->x;
    r.m[1][j] = axes[j]->y;
    r.m[2][j] = axes[j]->z;
  }
  r.identity = false;
  return r;
}

Affine3 BlockPlacement(const TAcadPoint& blockBase, const TAcadPoint& insertion,
                       const TAcadPoint& scale, double rotationDeg, double offsetX,
                       double offsetY, const TAcadPoint& normal) {
  const long double a = static_cast<long double>(rotationDeg) * kDegToRadL;
  const long double c = rotationDeg == 0 ? 1 : std::cos(a);
  const long double s = rotationDeg == 0 ? 0 : std::sin(a);
  // In the reference's own system: p -> R (S (p - base) + offset) + insertion.
  Affine3 own;
  own.identity = false;
  own.m[0][0] = c * scale.x;
  own.m[0][1] = -s * scale.y;
  own.m[0][2] = 0;
  own.m[1][0] = s * scale.x;
  own.m[1][1] = c * scale.y;
  own.m[1][2] = 0;
  own.m[2][0] = 0;
  own.m[2][1] = 0;
  own.m[2][2] = scale.z;
  const long double ox = offsetX, oy = offsetY;
  own.t[0] = insertion.x + c * ox - s * oy - (own.m[0][0] * blockBase.x + own.m[0][1] * blockBase.y);
  own.t[1] = insertion.y + s * ox + c * oy - (own.m[1][0] * blockBase.x + own.m[1][1] * blockBase.y);
  own.t[2] = insertion.z - own.m[2][2] * blockBase.z;
  return Compose(ObjectToWorld(normal), own);
}

}  // namespace kavex

namespace kavex {

std::optional<Affine3> UserToWorld(const TAcadPoint& origin, const TAcadPoint& xdir,
                                   const TAcadPoint& ydir) {
  const Vec3L o = ToVec(origin), xd = ToVec(xdir), yd = ToVec(ydir);
  if (!IsFinite(o) || !IsFinite(xd) || !IsFinite(yd)) return std::nullopt;
  Affine3 r;
  if (o == Vec3L{} && xd == Vec3L{1, 0, 0} && yd == Vec3L{0, 1, 0}) return r;
  const long double xl = Length(xd);
  const long double yl = Length(yd);
  if (!(xl > 0) || !(yl > 0) || !std::isfinite(xl) || !std::isfinite(yl)) return std::nullopt;
  const Vec3L ax = xd / xl;
  // Directions rounded to four decimals are at right angles within about
  // 1e-4; anything as far off as this is no pair of axes.
  const Vec3L across = yd / yl - ax * Dot(yd / yl, ax);
  if (!(Length(across) > 0.01L)) return std::nullopt;
  const Vec3L ay = Normalized(across);
  const Vec3L az = Cross(ax, ay);
  const Vec3L* axes[3] = {&ax, &ay, &az};
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] = axes[j]->x;
    r.m[1][j] = axes[j]->y;
    r.m[2][j] = axes[j]->z;
  }
  r.t[0] = o.x;
  r.t[1] = o.y;
  r.t[2] = o.z;
  r.identity = false;
  return r;
}

}  // namespace kavex
