#!/usr/bin/python3
"""The program's polygon Booleans against shapely's.

Reads the file polygon_boolean_test writes: per case the two regions (rings
`a` and `b`, counter-clockwise rings filled, clockwise ones holes), the
operation, and the pieces of the program's result (`outer` rings, each
followed by its `hole` rings). shapely computes the same operation; per
case:

  - every piece of the program is a polygon with holes whose rings do not
    cross (shapely's repair of it, buffer(0), changes its area by less than
    a grid unit times its perimeter: a corner the program rounded may stand
    across a nearby edge by a fraction of a unit, and holes may touch their
    outer ring at corners), outer rings counter-clockwise and holes
    clockwise;
  - the areas agree, and the area where the two results differ is below
    one grid unit times the perimeter (the program rounds the corners it
    makes to the grid);
  - 200 random points of the case's box farther than 2 units from both
    results' outlines lie inside both or outside both.

Prints the cases that disagree and a summary; exit status 0 when all agree.

    /usr/bin/python3 tests/geometry/check_booleans.py FILE
"""

import random
import sys

from shapely.geometry import MultiPolygon, Point, Polygon
from shapely.ops import unary_union
from shapely.validation import explain_validity


def ring(values):
    v = [int(t) for t in values]
    return list(zip(v[0::2], v[1::2]))


def signed_area(pts):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1])) / 2


def region(rings):
    """Counter-clockwise rings filled, clockwise ones cut out of them."""
    filled = [Polygon(r) for r in rings if signed_area(r) > 0]
    holes = [Polygon(r) for r in rings if signed_area(r) < 0]
    shape = unary_union(filled) if filled else Polygon()
    if holes:
        shape = shape.difference(unary_union(holes))
    return shape


def polygonal(g):
    """The polygons of a shapely result (which may hold lines and points
    where the regions touch)."""
    if g.is_empty:
        return MultiPolygon()
    if isinstance(g, Polygon):
        return MultiPolygon([g])
    if isinstance(g, MultiPolygon):
        return g
    if not hasattr(g, "geoms"):
        return MultiPolygon()  # a line or a point
    return MultiPolygon([p for part in g.geoms for p in polygonal(part).geoms])


def outline_distance(g, p):
    return g.boundary.distance(p) if not g.is_empty else float("inf")


def read(path):
    cases = []
    for line in open(path):
        tag, *rest = line.split()
        if tag == "case":
            cases.append({"name": " ".join(rest), "a": [], "b": [], "pieces": []})
        elif tag in ("a", "b"):
            cases[-1][tag].append(ring(rest))
        elif tag == "outer":
            cases[-1]["pieces"].append([ring(rest), []])
        elif tag == "hole":
            cases[-1]["pieces"][-1][1].append(ring(rest))
    return cases


def main():
    rng = random.Random(5)
    bad = 0
    for c in read(sys.argv[1]):
        a, b = region(c["a"]), region(c["b"])
        op = c["name"].split()[1]
        want = polygonal({"union": a.union, "intersection": a.intersection,
                          "difference": a.difference, "xor": a.symmetric_difference}[op](b))
        problems = []
        polys = []
        for outer, holes in c["pieces"]:
            if signed_area(outer) <= 0 or any(signed_area(h) >= 0 for h in holes):
                problems.append("a ring runs the wrong way")
            p = Polygon(outer, holes)
            if not p.is_valid:
                fixed = p.buffer(0)
                if abs(fixed.area - p.area) > p.length:
                    problems.append("rings that cross: " + explain_validity(p))
                p = fixed
            polys.append(p)
        got = polygonal(unary_union([p for p in polys if not p.is_empty]))
        perimeter = max(want.length, got.length, 1.0)
        if abs(got.area - want.area) > perimeter:
            problems.append(f"area {got.area} against {want.area}")
        apart = got.symmetric_difference(want).area
        if apart > perimeter:
            problems.append(f"results {apart} apart")
        x0, y0, x1, y1 = unary_union([a, b]).bounds if not (a.is_empty and b.is_empty) else (0, 0, 1, 1)
        wrong = 0
        for _ in range(200):
            p = Point(rng.uniform(x0, x1), rng.uniform(y0, y1))
            if outline_distance(want, p) < 2 or outline_distance(got, p) < 2:
                continue
            wrong += want.contains(p) != got.contains(p)
        if wrong:
            problems.append(f"{wrong} points on different sides")
        if problems:
            bad += 1
            print(f"DISAGREE: case {c['name']}: " + "; ".join(problems))
    print(f"{len(read(sys.argv[1]))} cases, {bad} disagree")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
