#!/usr/bin/python3
"""The mass of three views against an independent reckoning of their visual
hull with shapely.

Reads the file mass_test writes: per solid its three silhouettes (plan in
(x, y), right elevation in (x, z), left elevation in (y, z)), the volume the
program found, and random points with the program's verdict (1 inside the
mesh, 0 outside). For each solid:

  - the hull's volume, slab by slab: at height z the hull's cut is the plan
    within the union of the rectangles X(z) x Y(z), where X(z) and Y(z) are
    where the line at height z runs inside the right and the left elevation.
    Between the heights where a corner of an elevation lies or where an
    elevation's edge passes a corner of the plan, the cut's area is a
    quadratic in z: three Gauss-Legendre points per slab give it exactly;
  - each point against the three silhouettes (inside all three: inside the
    hull), left out when a projection of it lies within 1e-6 of the solid's
    size of a silhouette's outline.

Prints one line per solid; exit status 0 when every volume agrees within
0.1 % and every point's verdict agrees, else 1.

    /usr/bin/python3 tests/engine/check_mass.py FILE
"""

import math
import sys

from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union

GL3 = [(-math.sqrt(3 / 5), 5 / 9), (0.0, 8 / 9), (math.sqrt(3 / 5), 5 / 9)]


def read(path):
    solids = []
    for line in open(path):
        tag, *rest = line.split()
        if tag == "solid":
            solids.append({"name": " ".join(rest), "points": []})
        elif tag in ("plan", "right", "left"):
            v = [float(t) for t in rest]
            solids[-1][tag] = Polygon(list(zip(v[0::2], v[1::2])))
        elif tag == "volume":
            solids[-1]["volume"] = float(rest[0])
        elif tag == "point":
            x, y, z, inside = rest
            solids[-1]["points"].append((float(x), float(y), float(z), inside == "1"))
    return solids


def runs(poly, z):
    """Where the line at height z runs inside the polygon: (lo, hi) pairs."""
    x0, _, x1, _ = poly.bounds
    cut = poly.intersection(LineString([(x0 - 1, z), (x1 + 1, z)]))
    parts = getattr(cut, "geoms", [cut])
    out = []
    for g in parts:
        if g.is_empty or g.length == 0:
            continue
        xs = [c[0] for c in g.coords]
        out.append((min(xs), max(xs)))
    return out


def cut_area(plan, right, left, z):
    rects = [box(a, c, b, d) for a, b in runs(right, z) for c, d in runs(left, z)]
    if not rects:
        return 0.0
    return plan.intersection(unary_union(rects)).area


def hull_volume(plan, right, left):
    heights = set()
    plan_x = [c[0] for c in plan.exterior.coords]
    plan_y = [c[1] for c in plan.exterior.coords]
    for poly, across in ((right, plan_x), (left, plan_y)):
        pts = list(poly.exterior.coords)
        for (a, za), (b, zb) in zip(pts, pts[1:]):
            heights.update((za, zb))
            if a != b:
                for c in across:
                    if min(a, b) < c < max(a, b):
                        heights.add(za + (c - a) / (b - a) * (zb - za))
    hs = sorted(heights)
    total = 0.0
    for z0, z1 in zip(hs, hs[1:]):
        half = (z1 - z0) / 2
        for t, w in GL3:
            total += w * half * cut_area(plan, right, left, z0 + half * (t + 1))
    return total


def main():
    solids = read(sys.argv[1])
    bad = 0
    for s in solids:
        plan, right, left = s["plan"], s["right"], s["left"]
        size = max(max(p.bounds[2] - p.bounds[0], p.bounds[3] - p.bounds[1]) for p in (plan, right, left))
        near = size * 1e-6
        volume = hull_volume(plan, right, left)
        diff = (s["volume"] - volume) / volume
        wrong = checked = 0
        for x, y, z, inside in s["points"]:
            projections = ((plan, x, y), (right, x, z), (left, y, z))
            if any(p.exterior.distance(Point(a, b)) < near for p, a, b in projections):
                continue
            checked += 1
            if inside != all(p.contains(Point(a, b)) for p, a, b in projections):
                wrong += 1
        ok = abs(diff) <= 1e-3 and wrong == 0
        bad += not ok
        print(f"{'agree' if ok else 'DISAGREE'}: {s['name']}: hull {volume:.6e}, mass {s['volume']:.6e} "
              f"({diff * 100:+.5f} %), {checked} points, {wrong} wrong")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
