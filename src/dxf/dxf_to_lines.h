// Turns the curved and compound entities of a read drawing into straight
// segments appended to EntLines, the only kind the rest of the program uses.
#pragma once

#include "dxf/capture_lines.h"
#include "dxf/entity_model.h"

namespace kavex {

// Each polyline of EntPolylines becomes LINE rows (straight segments, and
// the lines of a 3-D mesh along M) and ARC rows (bulged segments, appended
// to EntArcs, to be turned into chords by ArcsToLines). Polyface meshes give
// nothing. Does nothing when there are no polylines.
void ExplodeLwPolylines(DxfModel& model);

// Every circle (all = true), or only those whose extrusion direction is not
// +Z, becomes a closed chain of chords, one per `stepDeg` degrees plus a
// closing chord. Converted circles are marked with code67 = -1.
void CirclesToLines(DxfModel& model, bool all, double stepDeg);

// The same for arcs: a chain of chords from the start point to the end
// point, counter-clockwise.
void ArcsToLines(DxfModel& model, bool all, double stepDeg);

// Everything of a read view as straight segments, the way a capture
// draws it (capture_lines.h), appended to EntLines: each segment a LINE
// row with the look of the object it was made of. The source objects stay
// as they are. A drawing beyond kMaxCaptureSegments gets a part (see the
// report).
CaptureDrawReport ConvertCaptureToLines(DxfModel& model);

// True when the points differ by less than `tol` in every coordinate.
bool SamePoint(const TAcadPoint& a, const TAcadPoint& b, double tol);

}  // namespace kavex
