#!/usr/bin/python3
"""The DXF files `kavex-cli model` writes, read by ezdxf.

For each file given with its expected volume (FILE=VOLUME): ezdxf loads it
and audits it; every entity of model space is a 3DFACE on the layer MASS;
each face has area (more than a quarter of the weld distance, 1e-7 of the
model's size, squared: a triangle, or a quadrilateral flat within 1e-6 of
the size whose corners turn the same way round); and the faces close:
once every edge is split where a corner of another face lies on it (within
1e-7 of the size), every edge is run as often one way as the other (the
corners in outward order make each shared edge run both ways). The volume
the faces enclose (the divergence theorem) must be the expected one within
1e-6: the faces are flat to the weld distance (1e-7 of the size), so their
triangles and the faces themselves enclose volumes that differ by about
that distance times the surface.

Prints one line per file; exit status 0 when all files pass.

    /usr/bin/python3 tests/cli/check_model.py FILE=VOLUME...
"""

import sys
from collections import Counter

import ezdxf


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def check(path, expected):
    problems = []
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        problems.append(f"{len(auditor.errors)} audit errors")
    faces = []
    for e in doc.modelspace():
        if e.dxftype() != "3DFACE" or e.dxf.layer != "MASS":
            problems.append(f"a {e.dxftype()} on {e.dxf.layer}")
            continue
        pts = [tuple(e.dxf.get(f"vtx{i}")) for i in range(4)]
        faces.append(pts[:3] if pts[3] == pts[2] else pts)
    corners = sorted({p for f in faces for p in f})
    lo = [min(p[i] for p in corners) for i in range(3)]
    hi = [max(p[i] for p in corners) for i in range(3)]
    size = max(h - l for h, l in zip(hi, lo))
    tol = size * 1e-7

    volume = 0.0
    for f in faces:
        n = cross(sub(f[1], f[0]), sub(f[2], f[0]))
        if dot(n, n) ** 0.5 / 2 <= tol * tol / 4:
            problems.append("a face without area")
        for k in range(1, len(f) - 1):
            volume += dot(f[0], cross(f[k], f[k + 1])) / 6
        if len(f) == 4:
            unit = [c / dot(n, n) ** 0.5 for c in n]
            if abs(dot(unit, sub(f[3], f[0]))) > size * 1e-6:
                problems.append("a quadrilateral not flat")
            for k in range(4):
                turn = cross(sub(f[(k + 1) % 4], f[k]), sub(f[(k + 2) % 4], f[(k + 1) % 4]))
                if dot(turn, n) <= 0:
                    problems.append("a quadrilateral not convex")

    # Corners welded within the tolerance, edges split at corners on them.
    def key(p):
        return tuple(round(c / tol) for c in p)
    index = {}
    for p in corners:
        index.setdefault(key(p), p)
    points = list(index.values())
    runs = Counter()
    for f in faces:
        for a, b in zip(f, f[1:] + f[:1]):
            a, b = index.get(key(a), a), index.get(key(b), b)
            d = sub(b, a)
            l2 = dot(d, d)
            on = []
            for p in points:
                if p in (a, b):
                    continue
                t = dot(sub(p, a), d) / l2
                if 0 < t < 1:
                    off = sub(p, (a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]))
                    if dot(off, off) <= tol * tol:
                        on.append((t, p))
            chain = [a] + [p for _, p in sorted(on)] + [b]
            for u, v in zip(chain, chain[1:]):
                runs[(u, v)] += 1
    open_edges = sum(1 for (u, v), n in runs.items() if runs[(v, u)] != n)
    if open_edges:
        problems.append(f"{open_edges} edges not closed")
    if abs(volume - expected) > abs(expected) * 1e-6:
        problems.append(f"volume {volume:.9g}, not {expected:.9g}")
    print(f"{'ok' if not problems else 'BAD'}: {path}: {len(faces)} faces, volume {volume:.9g}"
          + ("" if not problems else ": " + "; ".join(sorted(set(problems)))))
    return not problems


def main():
    ok = True
    for arg in sys.argv[1:]:
        path, volume = arg.rsplit("=", 1)
        ok = check(path, float(volume)) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
