#!/usr/bin/python3
"""Checks that what a capture draws is the drawing, against an independent
reading of the same files by the DXF library ezdxf.

For every text DXF file of the given folders, `kavex-cli dump FILE --lines`
gives the straight segments KAVEX draws. ezdxf reads the same file on its
own: the entities of the ENTITIES section (model space and the active paper
space layout), block references expanded through every level as ezdxf
explodes them, keeping the kinds KAVEX draws (LINE, LWPOLYLINE, 2-D and 3-D
POLYLINE, the M and N lines of a polygon mesh, CIRCLE, ARC, ELLIPSE, SPLINE), each
flattened by ezdxf into points on the curve (Arc/Circle.flattening,
Ellipse.flattening, the B-spline's evaluator) so finely that its chords
stand off the curve by at most FLATTEN_REL (1e-4) of the curve's own size
(radius, major axis, extent of the control points). Then, per file:

  1. every KAVEX segment lies on the drawing: both ends within the
     flattening distance (+ eps) of ezdxf's geometry, and its midpoint
     within BOUND * its length + the flattening distance + eps;
  2. every curve of the drawing is drawn: every point of ezdxf's flattening
     lies within BOUND * length + the flattening distance + eps of some
     KAVEX segment.

BOUND is how far a chord of at most 10 degrees of turn can stand off its
curve, relative to its length: tan(2.5 deg) / 2 (0.0218) for circles, arcs,
bulges and ellipses, whose curvature is (nearly) even along a chord; for a
spline tan(5 deg) / 2 (0.0437), as its 10 degrees of turn may gather at one
place and the curve then runs along the tangents at the chord's ends. eps is
EPS_REL (1e-9) of the drawing's size (the larger of its extent and its
largest coordinate). Nearest segments are found through uniform grids.

Where ezdxf reads or draws a file otherwise than CAD programs do, the check
goes with the CAD programs, each place saying why: a spline-fit polyline is
its fitted vertices, not its frame (ezdxf draws both); a file that names no
version but holds LWPOLYLINEs with their subclass is read as AC1015 (ezdxf
takes it for R12 and loses their closed flag); splines are halved until
their tips are kept (ezdxf's flattening cuts off the tip of a curve that
doubles back along a straight line); blocks are placed by multiplied
matrices (ezdxf would not scale a nested MINSERT's spacing).

    /usr/bin/python3 tools/check_flattening.py [--kavex-cli PATH] [-v] [FOLDER...]

Folders default to ../shared/dxf-samples and ../shared/dxf-samples/third-party
beside the repository; --kavex-cli defaults to build/native's. One line per
file (agree; DISAGREE with the worst points; READ ERROR with kavex-cli's
message; known broken: a read error of an invalid file of KNOWN_BROKEN;
known fault: a disagreement within what KNOWN_FAULTS allows; skipped: binary
DXF or a file ezdxf cannot load), then the counts. Exit status 0 when no file
disagrees, every read error is a known broken file and every known fault is
still seen; else 1; 77 when it cannot run here (no sample folder, no ezdxf),
which CTest counts as skipped.

A check only: KAVEX neither needs nor uses ezdxf (Debian: apt-get install
python3-ezdxf python3-numpy, for /usr/bin/python3)."""

import argparse
import contextlib
import io
import json
import logging
import math
import os
import subprocess
import sys
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_FOLDERS = [os.path.join(ROOT, "..", "shared", "dxf-samples"),
                   os.path.join(ROOT, "..", "shared", "dxf-samples", "third-party")]

try:
    import numpy as np
    import ezdxf
    from ezdxf import recover
    from ezdxf.entities import Ellipse
    from ezdxf.math import BSpline, Vec3
    from ezdxf.math.transformtools import NonUniformScalingError
except ImportError as missing:
    print("check_flattening.py: skipped: %s cannot import %s; on Debian: "
          "apt-get install python3-ezdxf python3-numpy" % (sys.executable, missing.name))
    sys.exit(SKIP)

# How far ezdxf's chords may stand off their curve, relative to the curve's size.
FLATTEN_REL = 1e-4
# How far a chord of at most 10 degrees of turn stands off its curve at
# most, relative to its length: an arc of even curvature, and any curve.
BOUND_ARC = math.tan(math.radians(2.5)) / 2 * (1 + 1e-9)
BOUND_ANY = math.tan(math.radians(5)) / 2 * (1 + 1e-9)
# Rounding allowance, relative to the drawing's size.
EPS_REL = 1e-9
WORST_SHOWN = 3

# Files whose read error is right: they are no valid DXF. A file that CAD
# programs read does not belong here; its read error is a fault.
KNOWN_BROKEN = {
    "dime-testFile_Bug03.dxf":
        'a coordinate written "nan" (group 11 of the first LINE): no DXF real',
    "openscad-nothing-decimal-comma-separated.dxf":
        'every real written with a decimal comma ("0,1", "-6,63671875"); the file '
        "says it is there to test that nothing is drawn",
    "ezdxf-recover01.dxf":
        "damaged on purpose (ezdxf's recovery test): no HEADER, header variables "
        "and ENDSEC inside the ENTITIES section, the ENTITIES section repeated, "
        'no EOF, and integer values with a trailing blank (" 7 ")',
}

# Files whose disagreement is a fault of KAVEX already reported, with how
# far it may go: at most `off` KAVEX segments off the drawing, by at most
# `distance`, and no drawing point left undrawn. More than that, or a new
# kind of difference, is a disagreement again; and once such a file
# agrees, its entry must go.
KNOWN_FAULTS = {
}

DRAWN = {"LINE", "LWPOLYLINE", "POLYLINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE"}
MAX_NESTING = 64
V_FRAME = 16        # vertex flag: a spline frame's control point, not on the curve
P_SPLINE_FIT = 4    # polyline flag: spline-fit vertices added


# ---------------------------------------------------------------------------
# The drawing as ezdxf sees it: polylines of points on the curves.

class Curves:
    """Flattened curves: each a list of points, the distance its chords
    stand off the curve, the bound for a KAVEX chord of it, and the entity
    it came from."""

    def __init__(self):
        self.polylines = []  # (points, distance, bound, source index)
        self.sources = []    # "TYPE #handle in BLOCK > BLOCK"
        self.notes = []      # what ezdxf could not do

    def add(self, points, distance, source, bound=BOUND_ARC):
        if points:
            self.polylines.append((points, distance, bound, source))


def describe(entity, chain):
    handle = entity.dxf.get("handle")
    text = entity.dxftype() + (" #" + handle if handle else "")
    return text + (" in " + " > ".join(chain) if chain else "")


def bbox_size(points):
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    return math.dist(lo, hi)


def flatten_line_or_arc(entity, curves, source):
    kind = entity.dxftype()
    if kind == "LINE":
        curves.add([Vec3(entity.dxf.start), Vec3(entity.dxf.end)], 0.0, source)
    elif kind in ("ARC", "CIRCLE"):
        radius = abs(entity.dxf.radius)
        if radius > 0:
            distance = FLATTEN_REL * radius
            curves.add(list(entity.flattening(distance)), distance, source)
        else:
            curves.add([entity.ocs().to_wcs(Vec3(entity.dxf.center))], 0.0, source)
    elif kind == "ELLIPSE":  # an arc of a non-uniformly scaled block
        flatten_ellipse(entity, curves, source)


def flatten_ellipse(entity, curves, source):
    size = Vec3(entity.dxf.major_axis).magnitude
    distance = FLATTEN_REL * size
    if size > 0:
        curves.add(list(entity.flattening(distance, segments=16)), distance, source)
    else:
        curves.add([Vec3(entity.dxf.center)], 0.0, source)


def segment_distance(p, a, b):
    ab, ap = b - a, p - a
    den = ab.dot(ab)
    t = min(max(ap.dot(ab) / den, 0.0), 1.0) if den > 0 else 0.0
    return (ap - ab * t).magnitude


def flatten_bspline(spline, curves, source):
    """ezdxf's B-spline, evaluated by ezdxf and flattened as ezdxf's
    BSpline.flattening does (8 pieces per knot span, each halved while the
    curve at its middle parameter stands off the chord by more than the
    flattening distance), with two more reasons to halve a piece: its
    middle point off the chord itself, not only off its line, and its
    tangents at the ends more than 5 degrees apart. A curve that doubles
    back along a straight line would otherwise look flat and lose its tip."""
    points = [Vec3(p) for p in spline.control_points]
    size = bbox_size(points) if points else 0.0
    distance = FLATTEN_REL * size
    if size == 0:
        if points:
            curves.add([points[0]], 0.0, source)
        return
    evaluate = spline.evaluator.derivative
    knots = spline.knots()
    low, high = knots[spline.order - 1], knots[spline.count]
    cuts = sorted(set(k for k in knots if low <= k <= high))
    cos5 = math.cos(math.radians(5))

    def bent(d0, d1):
        m0, m1 = d0.magnitude, d1.magnitude
        return m0 > 0 and m1 > 0 and d0.dot(d1) < cos5 * m0 * m1

    def halve(s, ds, e, de, t0, t1, depth):
        tm = (t0 + t1) / 2
        m, dm = evaluate(tm, 1)
        if depth < 24 and (segment_distance(m, s, e) > distance or
                           (bent(ds, de) and s.distance(e) > distance)):
            halve(s, ds, m, dm, t0, tm, depth + 1)
            halve(m, dm, e, de, tm, t1, depth + 1)
        else:
            out.append(e)

    start, d_start = evaluate(low, 1)
    out = [start]
    for k0, k1 in zip(cuts, cuts[1:]):
        for i in range(8):
            t0, t1 = k0 + (k1 - k0) * i / 8, k0 + (k1 - k0) * (i + 1) / 8
            end, d_end = evaluate(t1, 1)
            halve(out[-1], d_start, end, d_end, t0, t1, 0)
            d_start = d_end
    curves.add(out, distance, source, BOUND_ANY)


def polyline_point(entity, vertex):
    point = Vec3(vertex.dxf.location)
    if entity.is_3d_polyline:
        return point
    return entity.ocs().to_wcs(Vec3(point.x, point.y, Vec3(entity.dxf.elevation).z))


def flatten_polyline(entity, curves, source):
    if entity.is_poly_face_mesh:
        return  # a polyface mesh is not drawn
    if entity.is_polygon_mesh:
        # The lines along M: for each n, the vertices (0, n) ... (M-1, n),
        # back to (0, n) where the mesh is closed in M; then those along N,
        # for each m, back to (m, 0) where it is closed in N.
        mesh = entity.get_mesh_vertex_cache()
        for n in range(entity.dxf.n_count):
            line = [Vec3(mesh[m, n]) for m in range(entity.dxf.m_count)]
            if entity.is_m_closed and line:
                line.append(line[0])
            curves.add(line, 0.0, source)
        for m in range(entity.dxf.m_count):
            line = [Vec3(mesh[m, n]) for n in range(entity.dxf.n_count)]
            if entity.is_n_closed and line:
                line.append(line[0])
            curves.add(line, 0.0, source)
        return
    if entity.dxf.flags & P_SPLINE_FIT:
        # ezdxf draws every vertex of a spline-fit polyline, the frame's
        # control points too; CAD programs draw the fitted curve: the
        # vertices that are no frame points. A frame without fitted vertices
        # is drawn as the uniform B-spline of its frame (quadratic for curve
        # type 5, else cubic).
        frame = [v for v in entity.vertices if v.dxf.flags & V_FRAME]
        fitted = [v for v in entity.vertices if not v.dxf.flags & V_FRAME]
        if frame and not fitted:
            flatten_frame_spline(entity, frame, curves, source)
            return
        if frame:
            entity = entity.copy()
            entity.vertices[:] = fitted
    if len(entity.vertices) == 1:
        curves.add([polyline_point(entity, entity.vertices[0])], 0.0, source)
        return
    for part in entity.virtual_entities():
        flatten_line_or_arc(part, curves, source)


def flatten_frame_spline(entity, frame, curves, source):
    order = 3 if entity.dxf.get("smooth_type", 6) == 5 else 4
    points = [polyline_point(entity, v) for v in frame]
    if len(points) < order:
        curves.add(points, 0.0, source)
    elif entity.is_closed:
        # Periodic: the frame run round once more by order - 1 points,
        # over a uniform knot vector with no end knots repeated.
        wrapped = points + points[:order - 1]
        flatten_bspline(BSpline(wrapped, order=order, knots=range(len(wrapped) + order)),
                        curves, source)
    else:
        # Through the frame's ends: its end knots repeated order times.
        flatten_bspline(BSpline(points, order=order), curves, source)


def flatten_lwpolyline(entity, curves, source):
    if len(entity) == 1:
        x, y = entity[0][:2]
        curves.add([entity.ocs().to_wcs(Vec3(x, y, entity.dxf.elevation))], 0.0, source)
        return
    for part in entity.virtual_entities():
        flatten_line_or_arc(part, curves, source)


def flatten_entity(entity, curves, source):
    kind = entity.dxftype()
    if kind in ("LINE", "ARC", "CIRCLE"):
        flatten_line_or_arc(entity, curves, source)
    elif kind == "ELLIPSE":
        flatten_ellipse(entity, curves, source)
    elif kind == "SPLINE":
        flatten_bspline(entity.construction_tool(), curves, source)
    elif kind == "LWPOLYLINE":
        flatten_lwpolyline(entity, curves, source)
    elif kind == "POLYLINE":
        flatten_polyline(entity, curves, source)


def placed(entity, m):
    """`entity` moved by the matrix m as ezdxf's explosion of a block
    reference moves it: its own transform(); under non-uniform scaling an
    arc or circle becomes an ellipse and a polyline its lines and arcs."""
    try:
        yield entity.copy().transform(m)
    except NonUniformScalingError:
        if entity.dxftype() in ("ARC", "CIRCLE"):
            if abs(entity.dxf.radius) > 0:
                yield Ellipse.from_arc(entity).transform(m)
        elif entity.dxftype() in ("LWPOLYLINE", "POLYLINE"):
            for part in entity.virtual_entities():
                yield from placed(part, m)
        else:
            raise


def expand(entities, curves, m=None, chain=()):
    """Flattens the drawn kinds among `entities`, block references expanded
    through every level the way ezdxf explodes them (Insert.matrix44(),
    Insert.multi_insert() for a MINSERT's grid, each entity moved by its own
    transform()), with the matrices of nested references multiplied instead
    of nested INSERT entities transformed: ezdxf would not scale a nested
    MINSERT's spacing. Where ezdxf cannot move or flatten an entity (a block
    scaled by 0; a full ellipse whose end parameter lies a hair beyond 2 pi
    turns into a sliver when moved), it is flattened where it is and its
    points are moved by the matrix."""
    for entity in entities:
        kind = entity.dxftype()
        if kind == "INSERT":
            name = entity.dxf.name
            if len(chain) >= MAX_NESTING or name in chain:
                curves.notes.append("block %s nested in itself, not expanded" % name)
                continue
            block = entity.block()
            if block is None:
                curves.notes.append("no block %s" % name)
                continue
            grid = entity.multi_insert() if entity.mcount > 1 else [entity]
            for single in grid:
                inner = single.matrix44() if m is None else single.matrix44() @ m
                expand(list(block), curves, inner, chain + (name,))
        elif kind in DRAWN:
            curves.sources.append(describe(entity, chain))
            source = len(curves.sources) - 1
            if m is not None:
                try:
                    moved = Curves()
                    for part in placed(entity, m):
                        flatten_entity(part, moved, source)
                    curves.polylines += moved.polylines
                    continue
                except Exception:
                    pass
            try:
                here = Curves()
                flatten_entity(entity, here, source)
                if m is not None:
                    curves.notes.append("%s: moved as points" % curves.sources[-1])
                    linear = np.array(list(m.rows()))[:3, :3]
                    stretch = float(np.linalg.svd(linear, compute_uv=False)[0])
                    here.polylines = [(list(m.transform_vertices(points)), d * stretch, bound, src)
                                      for points, d, bound, src in here.polylines]
                curves.polylines += here.polylines
            except Exception as error:  # an entity ezdxf cannot draw
                curves.notes.append("%s: ezdxf cannot draw it: %s: %s"
                                    % (curves.sources[-1], type(error).__name__, error))


def load(path):
    """The document as ezdxf reads it and how ("read", "recover", ...)."""
    try:
        doc, how = ezdxf.readfile(path), "read"
    except Exception:
        doc, _ = recover.readfile(path)
        how = "recover"
    if doc.dxfversion == "AC1009":
        # ezdxf reads a file that names no version as R12, and in R12 it
        # drops the groups of an LWPOLYLINE's AcDbPolyline subclass (70 with
        # the closed flag, 43): such a file gets a HEADER naming AC1015.
        with open(path, "rb") as f:
            data = f.read()
        if b"$ACADVER" not in data and b"AcDbPolyline" in data:
            text = data.decode("cp1252", "replace")
            head = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
            try:
                doc, how = ezdxf.read(io.StringIO(head + text)), how + " as AC1015"
            except Exception:
                pass
    return doc, how


def ezdxf_curves(path):
    """The drawing's curves as ezdxf reads them and how it was loaded, or
    None and why it cannot be loaded."""
    quiet = io.StringIO()
    with contextlib.redirect_stdout(quiet), contextlib.redirect_stderr(quiet):
        try:
            doc, how = load(path)
        except Exception as error:
            return None, "%s: %s" % (type(error).__name__, error)
        curves = Curves()
        entities = list(doc.modelspace())
        try:
            entities += list(doc.layouts.active_layout())
        except Exception:
            pass
        expand(entities, curves)
    return curves, how


# ---------------------------------------------------------------------------
# Geometry in arrays.

def curve_arrays(curves):
    """ezdxf's segments (a, b, flattening distance, bound, source) and the
    points that must be drawn (points, flattening distance, bound, source)."""
    seg = [[], [], [], [], []]
    pts = [[], [], [], []]
    for points, distance, bound, source in curves.polylines:
        xyz = [(p[0], p[1], p[2]) for p in points]
        if len(xyz) == 1:
            xyz = xyz * 2
        n = len(xyz) - 1
        for column, values in zip(seg, (xyz[:-1], xyz[1:], [distance] * n, [bound] * n, [source] * n)):
            column.extend(values)
        # A curve shrunk to one point (a circle of radius 0, a polyline of
        # one vertex, a block scaled by 0) may be drawn as that point or
        # not at all.
        if any(p != xyz[0] for p in xyz):
            for column, values in zip(pts, (xyz, [distance] * (n + 1), [bound] * (n + 1),
                                            [source] * (n + 1))):
                column.extend(values)
    f = lambda v, shape: np.array(v, dtype=float).reshape(shape)
    return (f(seg[0], (-1, 3)), f(seg[1], (-1, 3)), f(seg[2], (-1,)), f(seg[3], (-1,)),
            np.array(seg[4], dtype=np.int64),
            f(pts[0], (-1, 3)), f(pts[1], (-1,)), f(pts[2], (-1,)), np.array(pts[3], dtype=np.int64))


def point_segment_distance(p, a, b):
    ab = b - a
    ap = p - a
    den = np.einsum("ij,ij->i", ab, ab)
    t = np.einsum("ij,ij->i", ap, ab) / np.where(den > 0, den, 1.0)
    t = np.clip(np.where(den > 0, t, 0.0), 0.0, 1.0)
    d = ap - t[:, None] * ab
    return np.sqrt(np.einsum("ij,ij->i", d, d))


def expand_ranges(lo, hi):
    """For integer ranges [lo, hi] per row: (row index, value) for every
    value of every range."""
    count = hi - lo + 1
    rows = np.repeat(np.arange(len(lo)), count)
    first = np.repeat(np.cumsum(count) - count, count)
    return rows, lo[rows] + (np.arange(len(rows)) - first)


class SegmentGrid:
    """Uniform grids of square cells over two axes, one per size class:
    a segment goes to the grid whose cells are about as large as the
    segment with its allowance r around it, listed in every cell its
    capsule of radius r reaches. A point looks in its cells of every grid
    and so finds every segment it may be close enough to."""

    MAX_PAIRS = 4_000_000  # point-segment pairs measured at once

    def __init__(self, a, b, r, axes, origin, side, base):
        self.a, self.b, self.r = a, b, r
        self.axes, self.origin = axes, origin
        a2, b2 = a[:, axes], b[:, axes]
        length = np.sqrt(((b2 - a2) ** 2).sum(axis=1))
        size = np.maximum(length, 2 * r)
        level = np.maximum(np.ceil(np.log2(np.maximum(size, base) / base)), 0).astype(np.int64)
        self.levels = []
        for lv in np.unique(level):
            cell = base * 2.0 ** lv
            n = int(side / cell) + 1
            seg = np.flatnonzero(level == lv)
            # Points along each segment at most cell / 2 apart, each
            # standing for the square of half width r + cell / 4 around it.
            pieces = np.maximum(np.ceil(length[seg] / (cell / 2)), 1).astype(np.int64)
            owner, k = expand_ranges(np.zeros(len(seg), dtype=np.int64), pieces)
            t = (k / pieces[owner])[:, None]
            ids = seg[owner]
            p = a2[ids] + t * (b2[ids] - a2[ids])
            half = (r[ids] + cell / 4)[:, None]
            lo = self._cell(p - half, cell, n)
            hi = self._cell(p + half, cell, n)
            rows, ix = expand_ranges(lo[:, 0], hi[:, 0])
            rows2, iy = expand_ranges(lo[rows, 1], hi[rows, 1])
            keys = ix[rows2] * n + iy
            segs = ids[rows[rows2]]
            order = np.lexsort((segs, keys))
            keys, segs = keys[order], segs[order]
            keep = np.ones(len(keys), dtype=bool)
            keep[1:] = (keys[1:] != keys[:-1]) | (segs[1:] != segs[:-1])
            keys, segs = keys[keep], segs[keep]
            cell_keys, first = np.unique(keys, return_index=True)
            self.levels.append((cell, n, segs, cell_keys, first, np.append(first[1:], len(keys))))

    def _cell(self, p, cell, n):
        return np.clip(np.floor((p - self.origin) / cell), 0, n - 1).astype(np.int64)

    def _candidates(self, p2, qr, level):
        """(point index, segment) pairs of one grid for points p2 with
        search radius qr."""
        cell, n, segs, cell_keys, first, end = level
        lo = self._cell(p2 - qr[:, None], cell, n)
        hi = self._cell(p2 + qr[:, None], cell, n)
        rows, ix = expand_ranges(lo[:, 0], hi[:, 0])
        rows2, iy = expand_ranges(lo[rows, 1], hi[rows, 1])
        query = rows[rows2]
        keys = ix[rows2] * n + iy
        pos = np.minimum(np.searchsorted(cell_keys, keys), len(cell_keys) - 1)
        found = cell_keys[pos] == keys
        query, pos = query[found], pos[found]
        pair, offset = expand_ranges(np.zeros(len(pos), dtype=np.int64), end[pos] - first[pos] - 1)
        return query[pair], segs[first[pos][pair] + offset]

    def _cells_per_point(self, qr):
        count = np.zeros(len(qr))
        for cell, *_ in self.levels:
            count += (2 * qr / cell + 2) ** 2
        return count

    def best(self, p, qr):
        """For each point: the smallest (distance - allowance) over the
        segments found within qr + allowance of it (inf where none), and
        which segment gives it (-1 where none)."""
        best = np.full(len(p), np.inf)
        which = np.full(len(p), -1, dtype=np.int64)
        # Chunks small enough in cells looked at; pairs are bounded below.
        weight = np.cumsum(self._cells_per_point(qr) + 1)
        bounds = np.searchsorted(weight, np.arange(0, weight[-1] if len(weight) else 0, self.MAX_PAIRS / 4))
        bounds = np.unique(np.r_[bounds, len(p)])
        start = 0
        for end in bounds:
            if end <= start:
                continue
            self._best(p, qr, start, end, best, which)
            start = end
        return best, which

    def _best(self, p, qr, start, end, best, which):
        p2 = p[start:end][:, self.axes]
        for level in self.levels:
            qi, si = self._candidates(p2, qr[start:end], level)
            for lo in range(0, len(qi), self.MAX_PAIRS):
                q, s = qi[lo:lo + self.MAX_PAIRS] + start, si[lo:lo + self.MAX_PAIRS]
                excess = point_segment_distance(p[q], self.a[s], self.b[s]) - self.r[s]
                # Pairs come grouped by point, in point order.
                first = np.flatnonzero(np.r_[True, q[1:] != q[:-1]])
                low = np.minimum.reduceat(excess, first)
                # The segment that gives each point's lowest: the first such.
                hit = np.flatnonzero(excess == np.repeat(low, np.diff(np.r_[first, len(q)])))
                owner = np.searchsorted(first, hit, side="right") - 1
                _, at = np.unique(owner, return_index=True)
                pick = np.zeros(len(first), dtype=np.int64)
                pick[owner[at]] = hit[at]
                points = q[first]
                better = low < best[points]
                best[points[better]] = low[better]
                which[points[better]] = s[pick[better]]

    def within(self, p, qr, small):
        """best() for points whose search radius qr may be wide: first
        with at most `small`, which settles most, then the rest with qr."""
        best, _ = self.best(p, np.minimum(qr, small))
        wide = np.flatnonzero((best > qr) & (qr > small))
        if len(wide):
            best[wide], _ = self.best(p[wide], qr[wide])
        return best

    def nearest(self, p, limit=300):
        """The segment nearest each point by (distance - allowance): looked
        for in widening squares while that stays cheap, then among all
        segments for at most `limit` of the points still open (spread over
        them); the others stay inf."""
        best = np.full(len(p), np.inf)
        which = np.full(len(p), -1, dtype=np.int64)
        todo = np.arange(len(p))
        radius = self.levels[0][0]
        while len(todo) and self._cells_per_point(np.array([radius]))[0] <= 400:
            b, w = self.best(p[todo], np.full(len(todo), radius))
            dist = np.where(w >= 0, b + self.r[np.maximum(w, 0)], np.inf)
            done = dist <= radius
            best[todo[done]], which[todo[done]] = b[done], w[done]
            todo = todo[~done]
            radius *= 2
        if len(todo) > limit:
            todo = todo[np.linspace(0, len(todo) - 1, limit).astype(np.int64)]
        for i in todo:
            excess = point_segment_distance(np.broadcast_to(p[i], self.a.shape), self.a, self.b) - self.r
            which[i] = int(np.argmin(excess))
            best[i] = excess[which[i]]
        return best, which




# ---------------------------------------------------------------------------
# One file.

def kavex_segments(kavex_cli, path):
    run = subprocess.run([kavex_cli, "dump", path, "--lines"], capture_output=True)
    lines = []
    text = run.stdout.decode("utf-8", "replace")
    if text.strip():
        try:
            lines = json.loads(text).get("EntLines", [])
        except ValueError:
            pass
    return run.returncode, run.stderr.decode("utf-8", "replace").strip(), lines


def is_binary_dxf(path):
    with open(path, "rb") as f:
        return f.read(22).startswith(b"AutoCAD Binary DXF")


def fmt(p):
    return "(%s)" % ", ".join("%.9g" % c for c in p)


class Frame:
    """What both checks share for one file: its size, rounding allowance
    and grid layout."""

    def __init__(self, arrays):
        everything = np.concatenate([a for a in arrays if len(a)] or [np.zeros((1, 3))])
        lo, hi = everything.min(axis=0), everything.max(axis=0)
        scale = max(float(np.linalg.norm(hi - lo)), float(np.abs(everything).max()), 1e-300)
        self.eps = EPS_REL * scale
        self.axes = list(np.argsort(hi - lo)[1:][::-1])  # the two widest axes
        self.origin = lo[self.axes]
        self.side = max(float((hi - lo)[self.axes].max()), self.eps)

    def grid(self, a, b, r, base):
        return SegmentGrid(a, b, r, self.axes, self.origin, self.side, max(base, self.side / 2 ** 30))


def compare(lines, curves):
    """Runs both checks; returns (report lines, empty when they agree;
    number of KAVEX segments; number of drawing points)."""
    ka = np.array([l["st"] for l in lines], dtype=float).reshape(-1, 3)
    kb = np.array([l["ed"] for l in lines], dtype=float).reshape(-1, 3)
    ea, eb, ed, ebound, es, pv, pd, pbound, ps = curve_arrays(curves)
    frame = Frame([ka, kb, ea, eb])
    eps = frame.eps
    kl = np.linalg.norm(kb - ka, axis=1)
    lengths = np.concatenate([kl, np.linalg.norm(eb - ea, axis=1)])
    base = float(np.median(lengths)) if len(lengths) else frame.side
    problems = []
    found = {"off": 0, "undrawn": 0, "distance": 0.0}

    # 1. KAVEX's segments lie on the drawing: ends within eps, midpoints
    # within the bound of the curve they are chords of.
    n = len(ka)
    if n and not len(ea):
        problems.append("  1. %d KAVEX segments, but the drawing has no curve" % n)
    elif n:
        grid = frame.grid(ea, eb, ed, base)
        pts = np.concatenate([ka, kb, (ka + kb) / 2])
        tol = np.concatenate([np.full(2 * n, eps), BOUND_ARC * kl + eps])
        bad = np.flatnonzero(grid.within(pts, tol, eps) > tol)
        spline = ebound == BOUND_ANY
        mids = bad[bad >= 2 * n]
        if len(mids) and spline.any():
            loose = BOUND_ANY * kl[mids - 2 * n] + eps
            near = frame.grid(ea[spline], eb[spline], ed[spline], base).within(pts[mids], loose, eps)
            bad = np.setdiff1d(bad, mids[near <= loose])
        if len(bad):
            excess, which = grid.nearest(pts[bad])
            seg = bad % n
            ends = int((bad < 2 * n).sum())
            found["off"] = len(np.unique(seg))
            dist = excess + ed[np.maximum(which, 0)]
            found["distance"] = float(np.max(np.where(which >= 0, dist, np.inf)))
            problems.append("  1. %d of %d KAVEX segments off the drawing (%d ends, %d midpoints):"
                            % (len(np.unique(seg)), n, ends, len(bad) - ends))
            shown = np.argsort(-np.where(np.isfinite(excess), excess - tol[bad], -np.inf))
            for i in shown[:WORST_SHOWN]:
                j, s, w = bad[i], seg[i], which[i]
                if w < 0:
                    continue
                allowed = tol[j] + ed[w]
                block = lines[s].get("bname")
                problems.append("     %s %s of segment %s-%s (layer %s%s): %.3g from the drawing, "
                                "allowed %.3g; nearest %s"
                                % ("end" if j < 2 * n else "midpoint", fmt(pts[j]), fmt(ka[s]),
                                   fmt(kb[s]), lines[s].get("layer"),
                                   ", block " + block if block else "", excess[i] + ed[w],
                                   allowed, curves.sources[es[w]]))

    # 2. The drawing's curves are drawn: each of ezdxf's points within the
    # bound of a KAVEX chord of its curve.
    if len(pv) and not n:
        problems.append("  2. the drawing has %d curves (%s, ...), KAVEX draws nothing"
                        % (len(np.unique(ps)), curves.sources[ps[0]]))
    elif len(pv):
        worst, missing, count = [], 0, {}
        for bound in (BOUND_ARC, BOUND_ANY):
            sel = np.flatnonzero(pbound == bound)
            if not len(sel):
                continue
            grid = frame.grid(ka, kb, bound * kl, base)
            tol = pd[sel] + eps
            bad = np.flatnonzero(grid.within(pv[sel], tol, eps) > tol)
            if not len(bad):
                continue
            missing += len(bad)
            for src in ps[sel[bad]]:
                count[src] = count.get(src, 0) + 1
            excess, which = grid.nearest(pv[sel[bad]])
            for i in range(len(bad)):
                w = which[i]
                if w >= 0:
                    r = bound * kl[w]
                    worst.append((excess[i] - tol[bad[i]], sel[bad[i]], excess[i] + r, tol[bad[i]] + r))
        found["undrawn"] = missing
        if missing:
            problems.append("  2. %d of %d drawing points not drawn, on %d of %d curves:"
                            % (missing, len(pv), len(count), len(np.unique(ps))))
            shown = set()
            for _, j, dist, allowed in sorted(worst, key=lambda w: -w[0]):
                if len(shown) == WORST_SHOWN:
                    break
                if ps[j] not in shown:
                    shown.add(ps[j])
                    problems.append("     %s (%d points): point %s %.3g from KAVEX's nearest segment, "
                                    "allowed %.3g" % (curves.sources[ps[j]], count[ps[j]], fmt(pv[j]),
                                                     dist, allowed))
    return problems, found, n, len(pv)


def check_file(kavex_cli, path, verbose):
    """Returns (status, report lines): status one of agree, DISAGREE,
    READ ERROR, known broken, known fault, FIXED (a known fault seen no
    more), skipped."""
    name = os.path.basename(path)
    if is_binary_dxf(path):
        return "skipped", ["skipped      %s: binary DXF" % name]
    status, stderr, lines = kavex_segments(kavex_cli, path)
    if status != 0:
        if name in KNOWN_BROKEN:
            return "known broken", ["known broken %s: %s" % (name, KNOWN_BROKEN[name])]
        return "READ ERROR", ["READ ERROR   %s: kavex-cli exit status %d: %s" % (name, status, stderr)]
    curves, how = ezdxf_curves(path)
    if curves is None:
        return "skipped", ["skipped      %s: ezdxf cannot load it (%s)" % (name, how)]
    problems, found, segments, points = compare(lines, curves)
    status = "DISAGREE" if problems else "agree"
    fault = KNOWN_FAULTS.get(name)
    if fault and not problems:
        status, problems = "FIXED", ["  listed in KNOWN_FAULTS, but agrees now: take it out"]
    elif fault and (found["undrawn"] == 0 and found["off"] <= fault[1]["off"]
                    and found["distance"] <= fault[1]["distance"]):
        status, problems = "known fault", ["  " + fault[0]]
    head = "%-12s %s (%d KAVEX segments, %d drawing points%s)" % (
        status, name, segments, points, "" if how == "read" else "; ezdxf: " + how)
    notes = sorted(set(curves.notes))
    notes = ["     ezdxf: " + n for n in notes[:8]] if verbose or status == "DISAGREE" else []
    return status, [head] + problems + notes


def dxf_files(folder):
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if entry.lower().endswith(".dxf") and os.path.isfile(path):
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folders", nargs="*", help="folders of DXF files (default: the shared samples)")
    parser.add_argument("--kavex-cli", default=os.path.join(ROOT, "build", "native", "src", "cli", "kavex-cli"))
    parser.add_argument("-v", "--verbose", action="store_true", help="also say what ezdxf could not do")
    args = parser.parse_args()
    logging.getLogger("ezdxf").setLevel(logging.CRITICAL)

    folders = args.folders
    if not folders:
        folders = [f for f in DEFAULT_FOLDERS if os.path.isdir(f)]
        if not folders:
            print("check_flattening.py: skipped: no sample folder %s"
                  % os.path.normpath(DEFAULT_FOLDERS[0]))
            return SKIP
    for folder in folders:
        if not os.path.isdir(folder):
            print("check_flattening.py: no folder %s" % folder)
            return 2
    if not os.access(args.kavex_cli, os.X_OK):
        print("check_flattening.py: no kavex-cli at %s (build it, or give --kavex-cli)" % args.kavex_cli)
        return 2

    started = time.monotonic()
    tally = {}
    for folder in folders:
        for path in dxf_files(folder):
            status, report = check_file(args.kavex_cli, path, args.verbose)
            tally[status] = tally.get(status, 0) + 1
            print("\n".join(report), flush=True)
    print("%d files: %d agree, %d disagree, %d read errors, %d known broken, %d known faults, "
          "%d skipped (%.0f s)"
          % (sum(tally.values()), tally.get("agree", 0), tally.get("DISAGREE", 0),
             tally.get("READ ERROR", 0), tally.get("known broken", 0), tally.get("known fault", 0),
             tally.get("skipped", 0), time.monotonic() - started))
    failed = tally.get("DISAGREE", 0) + tally.get("READ ERROR", 0) + tally.get("FIXED", 0)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
