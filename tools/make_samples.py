#!/usr/bin/env python3
"""Writes the bundled sample views of a small house to samples/: the right
elevation, the left elevation and the plan, each as a DXF file of the kind a
CAD application's DXFOUT writes for a selection (AC1015, CR LF, handles,
subclass markers, LWPOLYLINE with bulges, CIRCLE, ARC, LINE).

Each view is drawn somewhere in its drawing, away from the origin, as a user
would draw it; its base point is given in samples/README.md. Run it again
after changing the house; the output is deterministic."""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "samples")


def num(v):
    if v == int(v) and abs(v) < 1e15:
        return "%d.0" % int(v)
    return repr(float(v))


class Dxf:
    def __init__(self):
        self.lines = []
        self.handle = 0x100

    def pair(self, code, value):
        self.lines.append("%3d" % code)
        self.lines.append(value if isinstance(value, str) else num(value))

    def next_handle(self):
        self.handle += 1
        return "%X" % self.handle

    def entity(self, kind, layer, subclass):
        self.pair(0, kind)
        self.pair(5, self.next_handle())
        self.pair(330, "1F")
        self.pair(100, "AcDbEntity")
        self.pair(8, layer)
        self.pair(100, subclass)

    def line(self, layer, a, b):
        self.entity("LINE", layer, "AcDbLine")
        for c, v in zip((10, 20, 30, 11, 21, 31), (a[0], a[1], 0, b[0], b[1], 0)):
            self.pair(c, v)

    def circle(self, layer, c, r):
        self.entity("CIRCLE", layer, "AcDbCircle")
        self.pair(10, c[0]); self.pair(20, c[1]); self.pair(30, 0.0); self.pair(40, r)

    def arc(self, layer, c, r, st, ed):
        self.entity("ARC", layer, "AcDbCircle")
        self.pair(10, c[0]); self.pair(20, c[1]); self.pair(30, 0.0); self.pair(40, r)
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

    def text(self):
        return "\r\n".join(self.lines) + "\r\n"


LAYERS = [("0", 7), ("外壁", 7), ("開口部", 4), ("屋根", 1), ("建具", 3)]


def drawing(body):
    d = Dxf()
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
    d.pair(0, "TABLE"); d.pair(2, "LAYER"); d.pair(5, "2"); d.pair(100, "AcDbSymbolTable"); d.pair(70, "     %d" % len(LAYERS))
    for i, (name, color) in enumerate(LAYERS):
        d.pair(0, "LAYER"); d.pair(5, "%X" % (0x10 + i)); d.pair(100, "AcDbSymbolTableRecord"); d.pair(100, "AcDbLayerTableRecord")
        d.pair(2, name); d.pair(70, "     0"); d.pair(62, "     %d" % color); d.pair(6, "Continuous")
    d.pair(0, "ENDTAB")
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "BLOCKS")
    for name, handle in (("*Model_Space", "1F"), ("*Paper_Space", "1B")):
        d.pair(0, "BLOCK"); d.pair(5, handle); d.pair(100, "AcDbEntity"); d.pair(8, "0"); d.pair(100, "AcDbBlockBegin")
        d.pair(2, name); d.pair(70, "     0"); d.pair(10, 0.0); d.pair(20, 0.0); d.pair(30, 0.0); d.pair(3, name); d.pair(1, "")
        d.pair(0, "ENDBLK"); d.pair(5, handle + "0"); d.pair(100, "AcDbEntity"); d.pair(8, "0"); d.pair(100, "AcDbBlockEnd")
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "ENTITIES")
    body(d)
    d.pair(0, "ENDSEC")
    d.pair(0, "SECTION"); d.pair(2, "OBJECTS")
    d.pair(0, "DICTIONARY"); d.pair(5, "C"); d.pair(100, "AcDbDictionary"); d.pair(281, "     1")
    d.pair(0, "ENDSEC")
    d.pair(0, "EOF")
    return d.text()


def arched_window(d, x, y, w, h):
    """A window with a half-round top: straight sides and sill, the arch as a
    bulge of the closed polyline, and a mullion."""
    top = y + h - w / 2
    d.lwpolyline("開口部", [(x, y), (x + w, y), (x + w, top), (x, top)], closed=True,
                 bulges=[0, 0, 1.0, 0])
    d.line("建具", (x + w / 2, y), (x + w / 2, top + w / 2))


def right_elevation(ox, oy):
    """The long side, 8000 wide: walls 3000 high, the roof seen from the
    eaves side up to the ridge at 4500, a door with a round fanlight, two
    arched windows and a round window."""
    def body(d):
        P = lambda x, y: (ox + x, oy + y)
        d.lwpolyline("外壁", [P(0, 0), P(8000, 0), P(8000, 3000), P(0, 3000)], closed=True)
        d.lwpolyline("屋根", [P(-400, 3000), P(8400, 3000), P(8400, 3300), P(7600, 4500), P(400, 4500), P(-400, 3300)], closed=True)
        d.line("屋根", P(400, 4500), P(7600, 4500))
        d.lwpolyline("建具", [P(3500, 0), P(3500, 2000), P(4400, 2000), P(4400, 0)], closed=False)
        d.arc("建具", P(3950, 2000), 450, 0, 180)
        d.circle("建具", P(4250, 1000), 40)
        px, py = P(800, 900)
        arched_window(d, px, py, 1200, 1600)
        px, py = P(6000, 900)
        arched_window(d, px, py, 1200, 1600)
        d.circle("開口部", P(4000, 3750), 350)
    return drawing(body)


def left_elevation(ox, oy):
    """The gable end, 6000 wide, drawn from the right end (the base point)
    to the left: walls 3000 high, the gable up to 4500, a square window and
    a round attic vent."""
    def body(d):
        P = lambda x, y: (ox + x, oy + y)
        d.lwpolyline("外壁", [P(-6000, 0), P(0, 0), P(0, 3000), P(-6000, 3000)], closed=True)
        d.lwpolyline("屋根", [P(-6400, 2700), P(-3000, 4500), P(400, 2700)])
        d.lwpolyline("開口部", [P(-4200, 900), P(-1800, 900), P(-1800, 2300), P(-4200, 2300)], closed=True)
        d.line("建具", P(-3000, 900), P(-3000, 2300))
        d.circle("開口部", P(-3000, 3600), 300)
        d.arc("建具", P(-3000, 2300), 1200, 0, 180)
    return drawing(body)


def plan(ox, oy):
    """The floor plan, 8000 by 6000: outer walls, an inner wall, the door's
    swing as an arc, a round column and a bay with a bulge."""
    def body(d):
        P = lambda x, y: (ox + x, oy + y)
        d.lwpolyline("外壁", [P(0, 0), P(8000, 0), P(8000, 6000), P(0, 6000)], closed=True)
        d.line("外壁", P(5000, 0), P(5000, 6000))
        d.line("建具", P(3500, 0), P(3500, 900))
        d.arc("建具", P(3500, 0), 900, 0, 90)
        d.circle("建具", P(2500, 3000), 150)
        d.lwpolyline("開口部", [P(8000, 2000), P(8000, 4000)], bulges=[-0.4142135623730950, 0])
    return drawing(body)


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
