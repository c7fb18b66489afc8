// The lines a capture makes of a read view: every object of the ENTITIES
// section that draws lines, turned into straight segments in drawing
// (world) coordinates, block references drawn with their blocks.
//
// Besides the LINE rows (already segments in world coordinates), what is
// drawn, in this order:
//   - polylines: straight segments, and the lines of 3-D polygon meshes,
//     along M, then along N;
//   - circles, then arcs, as chords of 10 degrees; an arc runs
//     counter-clockwise through (end - start) mod 360 degrees, in (0, 360],
//     as CAD programs draw it whatever angles the file writes;
//   - the bulged segments of the polylines, as chords of 10 degrees;
//   - ellipses and elliptical arcs, splines;
//   - block references, each with the objects of its block in the order
//     above, its nested references last.
// Circles, arcs, 2-D polylines (at their elevation) and block references
// lie in the plane their extrusion direction gives (the arbitrary-axis
// rule); where that is (0, 0, 1) their points are used exactly as read.
// A spline-fit 2-D polyline is drawn through its fitted vertices, not its
// frame. Texts, attributes, points, faces and polyface meshes draw nothing.
// No chain of chords of a circle, an arc or a bulge ends in a chord of no
// length (see kStubChord in the source).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "dxf/entity_model.h"

namespace kavex {

// A straight segment in world coordinates.
struct Segment {
  TAcadPoint st;
  TAcadPoint ed;
};

// The object a run of segments was made of.
struct SegmentSource {
  std::string_view bname;  // the block whose definition holds it; empty in ENTITIES
  std::string_view layer;
  std::string_view ltype;
  SmallInt color = 0;
  SmallInt code67 = 0;
  TAcadPoint code210;  // its extrusion direction, as read
};

// The LINE row of `segment`, with the look of the object it was made of.
void FillLineRow(TAcadLineBlk& line, const SegmentSource& source, const Segment& segment);

// Receives the segments as they are made, a run per object (a long run may
// come in pieces). The segments are valid during the call only.
class SegmentSink {
 public:
  // Called once before the first segment: about how many will come (a
  // close guess, never far below the truth for plain objects), so that
  // room for them can be made at once.
  virtual void Expect(std::size_t segments) { static_cast<void>(segments); }
  virtual void Take(const SegmentSource& source, std::span<const Segment> segments) = 0;
  // The segments joining consecutive points of `chain` (at least two), as
  // a chord chain comes: by default handed to Take in pieces.
  virtual void TakeChain(const SegmentSource& source, std::span<const TAcadPoint> chain);

 protected:
  ~SegmentSink() = default;
};

// The most segments one capture makes: with the two projections made of
// them, a view this large takes about 1 GB. A drawing beyond it (a grid
// reference of a million copies, blocks nested a thousand times each) is
// not drawn in part: the capture stops and says so. The 50 MB drawing of
// the benchmarks makes 2 million.
inline constexpr std::size_t kMaxCaptureSegments = 5'000'000;

// What was drawn, and what a drawing held that could not be.
struct CaptureDrawReport {
  std::size_t segments = 0;        // handed to the sink
  std::size_t missingBlocks = 0;   // references to a block the file does not define
  std::size_t circularBlocks = 0;  // references to a block that (through others) holds them,
                                   // or nested deeper than kMaxBlockDepth
  std::size_t undrawnCurves = 0;   // ellipses and splines whose data make no curve
  std::size_t nonFinite = 0;       // segments with an end that is no finite number as a
                                   // double; counted and left out by a view's capture
                                   // (DrawView), not by DrawCaptureSegments
  bool tooMany = false;            // stopped at the most segments; the sink has a part
};

inline constexpr int kMaxBlockDepth = 64;

// Hands `sink` the segments of everything in `model` but its LINE rows,
// stopping before the segment that would pass `maxSegments`.
CaptureDrawReport DrawCaptureSegments(const DxfModel& model, SegmentSink& sink,
                                      std::size_t maxSegments = kMaxCaptureSegments);

}  // namespace kavex
