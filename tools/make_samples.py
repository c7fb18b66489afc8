#!/usr/bin/env python3
"""Writes the bundled sample views of a small house to samples/: the right
elevation, the left elevation and the plan, each as a DXF file of the kind a
CAD application's DXFOUT writes for a selection (AC1015, CR LF, handles,
subclass markers, Shift-JIS layer and block names).

The house is drawn as an architect draws it: the windows and doors are
blocks (some nested, one mirrored by a negative x scale, the underfloor
vents as one MINSERT), the right half of the long side is the MIRROR image
of its left half (so its arc and its elliptical hood carry the extrusion
direction 0,0,-1 and object coordinates), there are elliptical arches and
an oval window, and the garden path in the plan is two splines, one given by
its control points and knots, one by its fit points only. Lines, polylines
with bulges, circles and arcs are there as before.

Each view is drawn somewhere in its drawing, away from the origin, as a user
would draw it; its base point is given in samples/views.tsv. Run it again
after changing the house; the output is deterministic.
tools/check_samples.py draws the result with an independent DXF library."""

import math
import os
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "samples")

UP = (0.0, 0.0, 1.0)
DOWN = (0.0, 0.0, -1.0)  # what MIRROR leaves on circles, arcs and ellipses


def num(v):
    if v == int(v) and abs(v) < 1e15:
        return "%d.0" % int(v)
    return repr(float(v))


def short(v):
    """A 16-bit integer as DXFOUT writes it: right-aligned in six places."""
    return "%6d" % v


class Dxf:
    def __init__(self):
        self.lines = []
        self.handle = 0x100
        self.owner = "1F"  # the block record the objects being written belong to

    def pair(self, code, value):
        self.lines.append("%3d" % code)
        self.lines.append(value if isinstance(value, str) else num(value))

    def point(self, code, p):
        self.pair(code, p[0]); self.pair(code + 10, p[1]); self.pair(code + 20, p[2] if len(p) > 2 else 0.0)

    def next_handle(self):
        self.handle += 1
        return "%X" % self.handle

    def entity(self, kind, layer, subclass):
        self.pair(0, kind)
        self.pair(5, self.next_handle())
        self.pair(330, self.owner)
        self.pair(100, "AcDbEntity")
        self.pair(8, layer)
        self.pair(100, subclass)

    def line(self, layer, a, b):
        self.entity("LINE", layer, "AcDbLine")
        self.point(10, a); self.point(11, b)

    def circle(self, layer, c, r):
        self.entity("CIRCLE", layer, "AcDbCircle")
        self.point(10, c); self.pair(40, r)

    def arc(self, layer, c, r, st, ed, extrusion=None):
        """An arc; with an extrusion, `c` and the angles are in the object
        coordinates that direction gives."""
        self.entity("ARC", layer, "AcDbCircle")
        self.point(10, c); self.pair(40, r)
        if extrusion:
            self.point(210, extrusion)
        self.pair(100, "AcDbArc")
        self.pair(50, st); self.pair(51, ed)

    def lwpolyline(self, layer, pts, closed=False, bulges=None):
        self.entity("LWPOLYLINE", layer, "AcDbPolyline")
        self.pair(90, "%d" % len(pts))
        self.pair(70, "1" if closed else "0")
        self.pair(43, 0.0)
        for i, p in enumerate(pts):
            self.pair(10, p[0]); self.pair(20, p[1])
            if bulges and bulges[i]:
                self.pair(42, bulges[i])

    def ellipse(self, layer, c, major, ratio, start=0.0, end=2 * math.pi, extrusion=UP):
        """An ellipse or elliptical arc: `major` is the end of the major axis
        relative to the centre, both in drawing coordinates; the parameters
        run from the major axis towards extrusion × major."""
        self.entity("ELLIPSE", layer, "AcDbEllipse")
        self.point(10, c); self.point(11, major); self.point(210, extrusion)
        self.pair(40, ratio); self.pair(41, start); self.pair(42, end)

    def spline(self, layer, degree, knots=(), control=(), fit=(), tangents=None):
        """A planar spline, by control points and knots (no weights) or by
        fit points only, with unit tangents at its ends."""
        self.entity("SPLINE", layer, "AcDbSpline")
        self.point(210, UP)
        self.pair(70, short(8))  # planar
        self.pair(71, short(degree))
        self.pair(72, short(len(knots))); self.pair(73, short(len(control))); self.pair(74, short(len(fit)))
        self.pair(42, "0.0000001"); self.pair(43, "0.0000001")
        if fit:
            self.pair(44, "0.0000000001")
        if tangents:
            self.point(12, tangents[0]); self.point(13, tangents[1])
        for k in knots:
            self.pair(40, k)
        for p in control:
            self.point(10, p)
        for p in fit:
            self.point(11, p)

    def insert(self, layer, name, at, scale=(1.0, 1.0, 1.0), rotation=0.0, extrusion=None,
               array=None, defaults=True):
        """A block reference; `array` = (columns, rows, column spacing, row
        spacing) makes it a MINSERT. With defaults=False the scales of 1 and
        the rotation 0 are left out, as DXFOUT does inside blocks."""
        self.entity("INSERT", layer, "AcDbMInsertBlock" if array else "AcDbBlockReference")
        self.pair(2, name)
        self.point(10, at)
        for code, v, unit in ((41, scale[0], 1), (42, scale[1], 1), (43, scale[2], 1), (50, rotation, 0)):
            if defaults or v != unit:
                self.pair(code, v)
        if array:
            columns, rows, dx, dy = array
            self.pair(70, short(columns)); self.pair(71, short(rows))
            self.pair(44, dx); self.pair(45, dy)
        if extrusion:
            self.point(210, extrusion)

    def text(self):
        return "\r\n".join(self.lines) + "\r\n"


# What MIRROR about the vertical line x = axis leaves of an arc or an
# ellipse: the normal turns to 0,0,-1, whose object x axis is the drawing's
# -x, so the mirrored centre is written with x negated; the angles and the
# ellipse's parameters stay as they were, since the flipped normal already
# reverses their sense.
def mirrored_arc(axis, c, r, st, ed):
    return dict(c=(-(2 * axis - c[0]), c[1]), r=r, st=st, ed=ed, extrusion=DOWN)


def mirrored_ellipse(axis, c, major, ratio, start, end):
    return dict(c=(2 * axis - c[0], c[1]), major=(-major[0], major[1]), ratio=ratio,
                start=start, end=end, extrusion=DOWN)


LAYERS = [("0", 7), ("外壁", 7), ("開口部", 4), ("屋根", 1), ("建具", 3), ("外構", 2)]

# A block definition: its name, its base point, and what draws its objects
# (in block coordinates) into a Dxf.
Block = namedtuple("Block", "name base body")


def drawing(blocks, body):
    d = Dxf()
    records = [("*Model_Space", "1F"), ("*Paper_Space", "1B")]
    records += [(b.name, d.next_handle()) for b in blocks]
    d.pair(0, "SECTION"); d.pair(2, "HEADER")
    d.pair(9, "$ACADVER"); d.pair(1, "AC1015")
    d.pair(9, "$ACADMAINTVER"); d.pair(70, "     20")
    d.pair(9, "$DWGCODEPAGE"); d.pair(3, "ANSI_932")
    d.pair(9, "$INSBASE"); d.pair(10, 0.0); d.pair(20, 0.0); d.pair(30, 0.0)
    d.pair(9, "$INSUNITS"); d.pair(70, "     4")
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "TABLES")
    d.pair(0, "TABLE"); d.pair(2, "LTYPE"); d.pair(5, "5"); d.pair(100, "AcDbSymbolTable"); d.pair(70, "     1")
    d.pair(0, "LTYPE"); d.pair(5, "14"); d.pair(100, "AcDbSymbolTableRecord"); d.pair(100, "AcDbLinetypeTableRecord")
    d.pair(2, "Continuous"); d.pair(70, "     0"); d.pair(3, "Solid line"); d.pair(72, "    65"); d.pair(73, "     0"); d.pair(40, 0.0)
    d.pair(0, "ENDTAB")
    d.pair(0, "TABLE"); d.pair(2, "LAYER"); d.pair(5, "2"); d.pair(100, "AcDbSymbolTable"); d.pair(70, short(len(LAYERS)))
    for i, (name, color) in enumerate(LAYERS):
        # Layer 0 has handle 10 as in every drawing; the others come after
        # the handles of the tables' fixed records (the line type is 14).
        d.pair(0, "LAYER"); d.pair(5, "%X" % (0x10 if i == 0 else 0x40 + i)); d.pair(100, "AcDbSymbolTableRecord"); d.pair(100, "AcDbLayerTableRecord")
        d.pair(2, name); d.pair(70, "     0"); d.pair(62, short(color)); d.pair(6, "Continuous")
    d.pair(0, "ENDTAB")
    d.pair(0, "TABLE"); d.pair(2, "BLOCK_RECORD"); d.pair(5, "1"); d.pair(100, "AcDbSymbolTable"); d.pair(70, short(len(records)))
    for name, handle in records:
        d.pair(0, "BLOCK_RECORD"); d.pair(5, handle); d.pair(100, "AcDbSymbolTableRecord"); d.pair(100, "AcDbBlockTableRecord")
        d.pair(2, name)
    d.pair(0, "ENDTAB")
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "BLOCKS")
    heads = [("20", "21"), ("1C", "1D")] + [None] * len(blocks)
    for (name, record), head, block in zip(records, heads, [None, None] + list(blocks)):
        begin, end = head or (d.next_handle(), None)
        base = block.base if block else (0.0, 0.0)
        d.pair(0, "BLOCK"); d.pair(5, begin); d.pair(330, record); d.pair(100, "AcDbEntity"); d.pair(8, "0"); d.pair(100, "AcDbBlockBegin")
        d.pair(2, name); d.pair(70, "     0"); d.point(10, base); d.pair(3, name); d.pair(1, "")
        if block:
            d.owner = record
            block.body(d)
            d.owner = "1F"
        d.pair(0, "ENDBLK"); d.pair(5, end or d.next_handle()); d.pair(330, record); d.pair(100, "AcDbEntity"); d.pair(8, "0"); d.pair(100, "AcDbBlockEnd")
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "ENTITIES")
    body(d)
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "OBJECTS")
    d.pair(0, "DICTIONARY"); d.pair(5, "C"); d.pair(100, "AcDbDictionary"); d.pair(281, "     1")
    d.pair(0, "ENDSEC")
    d.pair(0, "EOF")
    return d.text()


# The blocks of the elevations. Each is drawn about its own origin; the base
# point is where the architect picked it.

def door(d):
    """The front door, 900 × 2000, with a round fanlight above it and its
    knob on the right; base point at the middle of the threshold."""
    d.lwpolyline("建具", [(0, 0), (0, 2000), (900, 2000), (900, 0)])
    d.arc("建具", (450, 2000), 450, 0, 180)
    d.circle("建具", (750, 1000), 40)


def arch_window(d):
    """A window 1200 wide with a half-round top (a bulge of the closed
    polyline), a transom at the springing, a bar in the fanlight, and below
    the transom a casement sash (block CASEMENT). Base point at the lower
    left corner."""
    d.lwpolyline("開口部", [(0, 0), (1200, 0), (1200, 1000), (0, 1000)], closed=True,
                 bulges=[0, 0, 1.0, 0])
    d.line("建具", (0, 1000), (1200, 1000))
    d.line("建具", (600, 1000), (600, 1600))
    d.insert("建具", "CASEMENT", (600, 50), defaults=False)


def casement(d):
    """A side-hung sash 1100 × 900: its outline and the two lines whose
    meeting point shows the hinged side (the left). Base point at the middle
    of its bottom."""
    d.lwpolyline("建具", [(0, 0), (1100, 0), (1100, 900), (0, 900)], closed=True)
    d.line("建具", (1100, 0), (0, 450))
    d.line("建具", (1100, 900), (0, 450))


def vent(d):
    """An underfloor vent as a unit square with three grille bars: inserted
    scaled to its size."""
    d.lwpolyline("開口部", [(0, 0), (1, 0), (1, 1), (0, 1)], closed=True)
    for y in (0.25, 0.5, 0.75):
        d.line("建具", (0, y), (1, y))


def sash(d):
    """One sash of a sliding window, 1200 × 1400: its glass and the
    crescent lock at the meeting stile (on the right)."""
    d.lwpolyline("建具", [(60, 60), (1140, 60), (1140, 1340), (60, 1340)], closed=True)
    d.circle("建具", (1170, 700), 20)


def sliding_window(d):
    """A sliding window 2400 × 1400 of two sashes (block 障子), the right one
    the mirror image of the left, so that both locks sit at the meeting
    stiles. Base point at the middle of the sill."""
    d.lwpolyline("開口部", [(0, 0), (2400, 0), (2400, 1400), (0, 1400)], closed=True)
    d.line("建具", (1200, 0), (1200, 1400))
    d.insert("建具", "障子", (0, 0), defaults=False)
    d.insert("建具", "障子", (2400, 0), scale=(-1.0, 1.0, 1.0), defaults=False)


def door_swing(d):
    """A hinged door of 800 in plan: the leaf, open, and its swing. Base
    point at the hinge."""
    d.line("建具", (0, 0), (0, 800))
    d.arc("建具", (0, 0), 800, 0, 90)


def right_elevation(ox, oy):
    """The long side, 8000 wide: walls 3000 high, the roof seen from the
    eaves side up to the ridge at 4500, knee braces under the eaves, a door
    with a round fanlight and an elliptical arch, two arched windows with
    elliptical hoods, four underfloor vents and a round window. The right
    half is the mirror image of the left about the middle of the wall."""
    P = lambda x, y: (ox + x, oy + y)
    axis = ox + 4000
    blocks = [Block("DOOR", (450, 0), door),
              Block("ARCH-WINDOW", (0, 0), arch_window),  # before the block it holds
              Block("CASEMENT", (550, 0), casement),
              Block("VENT", (0, 0), vent)]

    def body(d):
        d.lwpolyline("外壁", [P(0, 0), P(8000, 0), P(8000, 3000), P(0, 3000)], closed=True)
        d.lwpolyline("屋根", [P(-400, 3000), P(8400, 3000), P(8400, 3300), P(7600, 4500), P(400, 4500), P(-400, 3300)], closed=True)
        d.line("屋根", P(400, 4500), P(7600, 4500))
        # The left half: a knee brace from the wall to the end of the eaves,
        # the window and its hood.
        brace = (P(-400, 2600), 400, 0, 90)
        d.arc("屋根", *brace)
        d.insert("開口部", "ARCH-WINDOW", P(800, 900))
        hood = (P(1400, 1900), (800, 0), 0.85, 0.0, math.pi)
        d.ellipse("外壁", *hood)
        # ... and their mirror images.
        d.arc("屋根", **mirrored_arc(axis, *brace))
        d.insert("開口部", "ARCH-WINDOW", (2 * axis - P(800, 900)[0], oy + 900), scale=(-1.0, 1.0, 1.0))
        d.ellipse("外壁", **mirrored_ellipse(axis, *hood))
        d.insert("建具", "DOOR", P(3950, 0))
        d.ellipse("外壁", P(3950, 2000), (650, 0), 0.8, 0.0, math.pi)
        d.insert("開口部", "VENT", P(500, 150), scale=(300.0, 150.0, 1.0), array=(4, 1, 2300.0, 0.0))
        d.circle("開口部", P(4000, 3750), 350)
    return drawing(blocks, body)


def left_elevation(ox, oy):
    """The gable end, 6000 wide, drawn from the right end (the base point)
    to the left: walls 3000 high, the gable up to 4500, a sliding window
    under a round arch, an oval window and a round attic vent."""
    P = lambda x, y: (ox + x, oy + y)
    blocks = [Block("障子", (0, 0), sash),
              Block("引違い窓", (1200, 0), sliding_window)]

    def body(d):
        d.lwpolyline("外壁", [P(-6000, 0), P(0, 0), P(0, 3000), P(-6000, 3000)], closed=True)
        d.lwpolyline("屋根", [P(-6400, 2700), P(-3000, 4500), P(400, 2700)])
        d.insert("開口部", "引違い窓", P(-3000, 900))
        d.circle("開口部", P(-3000, 3600), 300)
        d.arc("建具", P(-3000, 2300), 1200, 0, 180)
        d.ellipse("開口部", P(-900, 1700), (0, 500), 0.6)
    return drawing(blocks, body)


def bspline(control, knots, degree, t):
    """The point of a B-spline at parameter t (de Boor)."""
    k = max(i for i in range(degree, len(control)) if knots[i] <= t or i == degree)
    k = min(k, len(control) - 1)
    d = [list(control[j + k - degree]) for j in range(degree + 1)]
    for r in range(1, degree + 1):
        for j in range(degree, r - 1, -1):
            i = j + k - degree
            span = knots[i + degree + 1 - r] - knots[i]
            a = (t - knots[i]) / span if span else 0.0
            d[j] = [(1 - a) * d[j - 1][n] + a * d[j][n] for n in range(2)]
    return d[degree]


def path_edges(ox, oy):
    """The garden path, 900 wide, from the front door out to the street:
    its west edge as a clamped cubic spline by control points and knots, its
    east edge by fit points taken 900 to the left of the west edge, with the
    directions at its ends."""
    control = [(3500, 0), (3500, -1000), (3200, -2000), (2000, -2300), (700, -2600), (0, -3500)]
    knots = [0.0] * 4 + [1900.0, 3600.0] + [5600.0] * 4
    at = lambda t: bspline(control, knots, 3, t)

    def unit(a, b):
        n = math.hypot(b[0] - a[0], b[1] - a[1])
        return ((b[0] - a[0]) / n, (b[1] - a[1]) / n)

    def direction(t):
        # A clamped spline leaves its ends along its first and last legs.
        if t <= 0.0:
            return unit(control[0], control[1])
        if t >= knots[-1]:
            return unit(control[-2], control[-1])
        return unit(at(t - 1e-3), at(t + 1e-3))
    fit = []
    for i in range(6):
        t = knots[-1] * i / 5
        p, (dx, dy) = at(t), direction(t)
        fit.append((ox + round(p[0] - 900 * dy), oy + round(p[1] + 900 * dx)))
    west = dict(degree=3, knots=knots, control=[(ox + x, oy + y) for x, y in control])
    east = dict(degree=3, fit=fit, tangents=(direction(0.0), direction(knots[-1])))
    return west, east


def plan(ox, oy):
    """The floor plan, 8000 by 6000: outer walls, an inner wall with a door,
    the front door's swing, a back door, a round column, a bay with a bulge,
    and the garden path in front."""
    P = lambda x, y: (ox + x, oy + y)
    blocks = [Block("片開き戸", (0, 0), door_swing)]

    def body(d):
        d.lwpolyline("外壁", [P(0, 0), P(8000, 0), P(8000, 6000), P(0, 6000)], closed=True)
        d.line("外壁", P(5000, 0), P(5000, 6000))
        d.line("建具", P(3500, 0), P(3500, 900))
        d.arc("建具", P(3500, 0), 900, 0, 90)
        # The door in the inner wall, turned a quarter.
        d.insert("建具", "片開き戸", P(5000, 2200), rotation=90.0)
        # The back door, the block turned over (normal 0,0,-1: its insertion
        # point is in object coordinates, x negated) and a half turn: the
        # front door's swing seen in a mirror, hinge at x = 6200 on the
        # north wall, swinging in.
        d.insert("建具", "片開き戸", (-(ox + 6200), oy + 6000), rotation=180.0, extrusion=DOWN)
        d.circle("建具", P(2500, 3000), 150)
        d.lwpolyline("開口部", [P(8000, 2000), P(8000, 4000)], bulges=[-0.4142135623730950, 0])
        west, east = path_edges(ox, oy)
        d.spline("外構", **west)
        d.spline("外構", **east)
    return drawing(blocks, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    draw = {"right": right_elevation, "left": left_elevation, "plan": plan}
    # Each view drawn about the base point samples/views.tsv gives it.
    with open(os.path.join(OUT, "views.tsv"), encoding="utf-8") as table:
        for row in table:
            if not row.strip() or row.startswith("#"):
                continue
            view, name, base, _distance = row.rstrip("\r\n").split("\t")
            x, y = (float(v) for v in base.split(","))
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(draw[view](x, y).encode("cp932"))


if __name__ == "__main__":
    main()
