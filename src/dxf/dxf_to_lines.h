// Turns the curved and compound entities of a read drawing into straight
// segments appended to EntLines, the only kind the rest of the program uses.
//
// Two paths lead from entities to lines. On plain drawings they agree (the
// capture tests hold them to each other), but for what only the capture
// draws as CAD programs draw it: the lines of a polygon mesh along N, an
// arc whose angles are equal or more than a turn apart, and no chord of no
// length at the end of a circle or an arc of a whole number of steps.
//  - ExplodeLwPolylines, CirclesToLines and ArcsToLines below turn rows of
//    the model into rows of other kinds in place, each as its own rule
//    says. The program does not use them; they stand as the reference the
//    capture is checked against, with their tests and a benchmark.
//  - DrawCaptureSegments (capture_lines.h) draws everything a capture
//    draws, block references and curves included, in world coordinates:
//    this is what the program and kavex-cli take. ConvertCaptureToLines
//    below hands its segments back as LINE rows.
// Both find a bulge's arc with ArcOfBulge (plane_geometry.h): the
// conversion with AngleOf's axis snap, the capture without it.
#pragma once

#include "dxf/capture_lines.h"
#include "dxf/entity_model.h"

namespace kavex {

// Each polyline of EntPolylines becomes LINE rows (straight segments, and
// the lines of a 3-D mesh along M) and ARC rows (bulged segments, appended
// to EntArcs, to be turned into chords by ArcsToLines; their end angles
// snapped to the axes as AngleOf snaps them). Polyface meshes give nothing.
// Does nothing when there are no polylines.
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
