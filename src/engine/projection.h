// The parallel projection and the perspective of the three views.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/line_model.h"
#include "geometry/angles.h"

namespace kavex {

// Rotation about the z axis, counter-clockwise seen from +z (radians).
cadpt RotateXY(const cadpt& p, double a);
// Rotation about the x axis (radians).
cadpt RotateYZ(const cadpt& p, double a);

// (right, picture height, depth) of the vector p for pan and swing in
// radians; the world origin is the centre of the projection.
cadpt ProjectionPoint(const cadpt& p, double pan, double swing);

// (right / depth, height / depth, 0) of p - camera: the image on a plane at
// unit distance in front of the camera. A point at zero depth has no image:
// it gets NaN for x and y, so that the preview and the insert can leave its
// segment out while every set keeps its full length and order. A point
// behind the camera is divided by its negative depth (mirrored through the
// centre): whole segments are clipped by PerspectiveSegment instead.
cadpt PerspectivePoint(const cadpt& p, const cadpt& camera, double pan, double swing);

// The camera of the model as a point.
inline cadpt CameraPoint(const LineModel& model) {
  return cadpt{static_cast<double>(model.CameraX), static_cast<double>(model.CameraY),
               static_cast<double>(model.CameraZ)};
}

// The perspective draws only what lies at least a near distance in front of
// the camera; a segment that crosses that plane is cut there. The distance
// is a twentieth of how far the scene reaches from the camera (SceneReach),
// not a fixed number of drawing units, because:
// - drawings come in millimetres or metres and the camera may stand ten or
//   a million units away; no fixed distance suits them all;
// - depths carry rounding of about 1e-16 of that reach (a point in the
//   camera's own plane came out 1e-13 in front of it at pan 45); a twentieth
//   of it is far above that, so rounding never decides what is in front;
// - no image then lies further than sqrt(3) / (1 / 20), about 35, from the
//   picture's centre (88 degrees off the view direction), so the preview's
//   fit and the insert's scale stay finite however close to the camera a
//   line runs;
// - a camera may still come within 5 % of the reach to a line (40 cm to a
//   wall of a house some 8 m across) before that line is cut. A larger
//   fraction would cut walls of cameras that stand close outside; a much
//   smaller one lets lines past the camera fill the fit.
inline constexpr double kNearPlaneFraction = 0.05;

// How far the scene reaches from the camera: the largest difference in x, y
// or z between the camera and an endpoint of the three input sets (all
// views, shown or not); 0 for an empty scene.
double SceneReach(const LineModel& model);

// The depth of the near plane for the model's scene and camera:
// kNearPlaneFraction of SceneReach, and always above 0.
double NearPlaneDepth(const LineModel& model);

// The perspective of segment s for pan and swing in degrees (turned as
// RebuildOutputs turns them), clipped to the part at a depth of at least
// `nearDepth` (> 0) in front of the camera: an end behind that plane is
// moved along the segment onto it. A segment with no part there has no image
// (NaN for x and y of both ends, as a point at zero depth has), so that it
// keeps its place and its view in the set. The ends of a segment wholly in
// front are divided by their depths as PerspectivePoint divides them.
Tacline PerspectiveSegment(const Tacline& s, const cadpt& camera, double panDegrees,
                           double swingDegrees, double nearDepth);

// Rebuilds ProjectionLines and PerspectiveLines in full from the three input
// sets and the camera, for pan and swing in degrees. This is the computation
// that runs before every redraw of the preview. Each perspective entry is
// PerspectiveSegment of its input at NearPlaneDepth: a segment wholly behind
// the near plane keeps its place and its view but has no image.
void RebuildOutputs(LineModel& model, double panDegrees, double swingDegrees);

// The same, with pan and swing read from the texts of their edits in the
// user's number format, full-width forms and digit grouping as
// TypedTextToFloat reads them; a text that is not a number gives 0.
void RebuildOutputs(LineModel& model, std::string_view panText, std::string_view swingText,
                    char decimalSeparator);

// True when both ends of a segment have finite coordinates: a perspective
// segment that is not is left out of the preview and the insert.
inline bool IsFiniteLine(const Tacline& l) {
  return std::isfinite(l.stpt.x) && std::isfinite(l.stpt.y) && std::isfinite(l.stpt.z) &&
         std::isfinite(l.edpt.x) && std::isfinite(l.edpt.y) && std::isfinite(l.edpt.z);
}

// The smallest box holding both ends of every segment IsFiniteLine accepts;
// nothing when no segment is finite.
struct LineBounds {
  cadpt lo;
  cadpt hi;
};
std::optional<LineBounds> FiniteBounds(const LineSet& lines);

}  // namespace kavex
