// Curves as chords: ellipses, NURBS curves (SPLINE control points, knots
// and weights) and smooth curves through fit points, each turned into a
// list of points to join with straight lines.
//
// The program draws circles and arcs as chords of 10 degrees of turn; these
// curves are drawn no coarser. Ellipses step their parameter by at most
// 10 degrees. The splines are cut so that between consecutive chords the
// direction turns by at most 10 degrees (the tangent at every cut lies within
// 5 degrees of both chords that meet there, the relation a 10-degree chord has
// to its circle), except where the curve itself has a corner or a piece
// reached the halving limit.
//
// All functions append to `out` and never clear it; all arithmetic is long
// double. A call appends at most kMaxCurvePoints points (the one exception is
// said where it applies).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/plane_geometry.h"

namespace kavex {

// The most a spline is allowed to turn along one chord, radians (10 degrees).
inline constexpr long double kCurveChordTurn = 10 * kDegToRadL;

// The most points one call appends.
inline constexpr std::size_t kMaxCurvePoints = std::size_t{1} << 16;

// The highest NURBS degree drawn. CAD programs write 1 to about 10; a point
// costs degree² steps, so a file with a degree in the thousands would
// otherwise stall the drawing.
inline constexpr int kMaxNurbsDegree = 32;

// Points along the ellipse centre + cos(t)·major + sin(t)·minor, where
// minor = ratio · (unit(normal) × major) (so the parameter runs
// counter-clockwise seen from the normal's tip), for t from t0 to t1
// (radians; when t1 <= t0, t1 + 2π is used, so 0..2π and t0 == t1 are a full
// ellipse). ceil(sweep / 10°) equal parameter steps (at least 1), each cut
// into equal pieces where the ellipse turns faster than its parameter runs,
// so that the direction turns by at most 10° along any piece (near the ends
// of the major axis of a flat ellipse: a ratio of 0.5 needs two pieces per
// step there, 0.1 ten); a circle keeps its plain 10° steps. At most
// kMaxCurvePoints points; the first and last are exactly the points at t0
// and t1. Appends to `out` (does not clear it). A zero or non-finite normal
// counts as (0, 0, 1); a non-finite input or a zero major axis appends
// nothing.
//
// With major along +X and normal (0, 0, -1), minor points along -Y: the
// ellipse is the one of normal (0, 0, 1) mirrored in Y about the centre.
void AppendEllipsePoints(const TAcadPoint& centre, const TAcadPoint& major,
                         const TAcadPoint& normal, double ratio, double t0, double t1,
                         std::vector<TAcadPoint>& out);

// Points along a NURBS curve of `degree` with `knots` (control.size() +
// degree + 1 of them), `control` points and `weights` (one per control
// point; empty or the wrong count: all 1), over the knot domain
// [knots[degree], knots[control.size()]].
//
// Each non-empty knot span starts as 4 equal parameter pieces; a piece is cut
// in half while its chord is more than 5 degrees off the curve's tangent at
// its ends or middle, or off the two half chords (a circular arc passes at
// 10 degrees), to at most 12 halvings. A curve of so many spans that this
// could pass kMaxCurvePoints gets fewer halvings, and past 13107 spans fewer
// starting pieces. Where the tangent vanishes (coinciding control points)
// only the other tests apply. Consecutive chords in exactly the same
// direction are joined, so a straight stretch gives one chord. A degree-1
// curve gives exactly its control points.
//
// First and last points are the curve's ends. A knot of multiplicity
// degree + 1 inside the domain, where the curve breaks, is bridged by a
// straight chord. A curve of more than kMaxCurvePoints - 1 non-empty spans
// (or a degree-1 curve of more control points) gives one chord per span,
// past the limit.
//
// False (nothing appended) when the data make no curve: degree < 1 or above
// kMaxNurbsDegree, fewer than degree + 1 control points, a knot count that
// does not fit, knots that decrease, an empty domain, non-finite values,
// non-positive weights (when they are used).
bool AppendNurbsPoints(int degree, std::span<const double> knots,
                       std::span<const TAcadPoint> control, std::span<const double> weights,
                       std::vector<TAcadPoint>& out);

// A NURBS curve flagged closed (SPLINE flag 1 or 2), which writers store in
// three ways: clamped knots with the last control point on the first (the
// curve as given closes), the control polygon already wrapped with periodic
// knots (closes too), or the n control points NOT repeated with n + degree + 1
// knots, whose domain leaves the closing stretch out. The rule:
//  - when the curve as given ends within 1e-6 of the control points'
//    extent of its start, it is drawn as given;
//  - otherwise the periodic curve is drawn: the control points followed by
//    their first `degree` again (weights alike), over knots whose spacing
//    repeats every n intervals, one period being the spacing from
//    knots[degree] to knots[n + degree] (the n spans of the closed curve).
//    When that stretch holds an interval of zero length after knots[n]
//    (clamped ends), the knots carry no spacing for the closing stretch and
//    uniform knots are used instead.
// Either way the last point appended is the first one exactly. Same data
// checks, limits and chords as AppendNurbsPoints.
bool AppendClosedNurbsPoints(int degree, std::span<const double> knots,
                             std::span<const TAcadPoint> control, std::span<const double> weights,
                             std::vector<TAcadPoint>& out);

// Uniform knots for `count` control points of `degree`: count + degree + 1
// values, empty when degree < 1 or count < degree + 1.
//  - open (clamped): degree + 1 zeros, 1, 2, ..., then degree + 1 times
//    count - degree; the curve starts on the first control point and ends on
//    the last.
//  - closed: 0, 1, ..., count + degree, and `count` is the length of the
//    WRAPPED list the caller passes to AppendNurbsPoints, i.e. the distinct
//    control points followed by their first `degree` again (what
//    WrapClosedControl returns). The curve over [degree, count] then closes
//    on itself, as smooth at the join as elsewhere:
//      auto wrapped = WrapClosedControl(points, degree);
//      AppendNurbsPoints(degree, UniformKnots(degree, wrapped.size(), true),
//                        wrapped, {}, out);
std::vector<double> UniformKnots(int degree, std::size_t count, bool closed);

// `control` followed by its first `degree` points again (taken round the list
// again when it has fewer), the control polygon of a closed uniform
// B-spline. Empty when `control` is; a copy when degree < 1.
std::vector<TAcadPoint> WrapClosedControl(std::span<const TAcadPoint> control, int degree);

// Points along a smooth curve through every fit point, in order: a cubic
// spline with chord-length parameters (C2 at inner points). A non-zero end
// tangent fixes the direction at that end, its length taken as 1 per unit of
// chord length (speed 1 along the chord-length parameter: the total chord
// length per unit of the parameter normalised to 0..1); a zero end tangent
// leaves that end natural (no curvature). `closed` makes a closed periodic
// curve through the points back to the first (the tangents are then not
// used; a last fit point equal to the first is dropped, the curve closes
// anyway). Chords as fine as AppendNurbsPoints (10° turn, the same limits,
// one span per pair of consecutive fit points); every fit point is a point
// of the output exactly, unless it lies inside a straight run of chords that
// are joined. Two fit points give the straight segment (closed: there and
// back). False for fewer than 2 usable points or non-finite values (tangents
// included). Consecutive duplicate fit points are dropped first.
bool AppendFitPointSplinePoints(std::span<const TAcadPoint> fit, const TAcadPoint& startTangent,
                                const TAcadPoint& endTangent, bool closed,
                                std::vector<TAcadPoint>& out);

}  // namespace kavex
