// Where the segments of a captured view land in the world.
#pragma once

#include <cstddef>
#include <vector>

#include "dxf/capture_lines.h"
#include "dxf/entity_model.h"
#include "engine/line_model.h"

namespace kavex {

// A point read from the CAD application as a point of the line model.
inline cadpt ToCadpt(const TAcadPoint& p) {
  return cadpt{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

// Stores `lines` (a view's segments in drawing coordinates) into `set`
// behind its first `keep` entries, tagged `men`, and places them: minus the
// base point `origin`, then with (u, v, w) the drawing point,
//   right elevation (men 0): (u, d - w, v), on the vertical plane y = d;
//   left elevation (men 1):  (d - w, -u, v), on the vertical plane x = d;
//   plan (men 2):            (u, v, w + d), on the horizontal plane z = d;
// exactly so: the coordinates are only moved and subtracted, never turned
// (a quarter turn by cosines would leave a residue of 1e-16 of the other
// coordinates, enough to give a flat view a height).
// A `keep` beyond the set's length keeps the whole set.
void PlaceView(LineSet& set, std::size_t keep, const std::vector<TAcadLineBlk>& lines,
               Men men, const cadpt& origin, double d);

// Everything a capture draws of the read view `dxf`, in drawing
// coordinates, tagged `men`, appended to `drawn`: its LINE rows, then the
// segments of DrawCaptureSegments. A segment with an end that is not a
// finite number as a double (a coordinate beyond the double range, such as
// 1e400 or a block scaled past it) is left out and counted in
// report.nonFinite. When the view makes more than kMaxCaptureSegments
// (report.tooMany), `drawn` is left empty.
CaptureDrawReport DrawView(const DxfModel& dxf, Men men, LineSet& drawn);

// Segments of DrawView placed as PlaceView places them (in `drawn`), then
// moved into `set` behind its first `keep` entries.
void PlaceDrawnView(LineSet& set, std::size_t keep, LineSet&& drawn, const cadpt& origin,
                    double d);

}  // namespace kavex
