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
// segment out while every set keeps its full length and order.
cadpt PerspectivePoint(const cadpt& p, const cadpt& camera, double pan, double swing);

// Rebuilds ProjectionLines and PerspectiveLines in full from the three input
// sets and the camera, for pan and swing in degrees. This is the computation
// that runs before every redraw of the preview.
void RebuildOutputs(LineModel& model, double panDegrees, double swingDegrees);

// The same, with pan and swing read from the texts of their edits in the
// user's number format; a text that is not a number gives 0.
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
