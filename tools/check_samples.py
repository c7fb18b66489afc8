#!/usr/bin/env python3
"""Looks at the bundled sample views through an independent DXF library,
ezdxf, to check the geometry tools/make_samples.py writes: each file of
samples/views.tsv is loaded, its block references are expanded recursively
(MINSERT arrays, nesting, scales, rotations, base points, extrusions) and
every curve is flattened in drawing coordinates, with the object coordinates
of arcs, circles and polylines applied. Printed per file: the objects of the
drawing by kind, the objects after expansion by kind, and the bounding box.

    tools/check_samples.py [--list] [--png DIR] [SAMPLES_DIR]

--list   also prints each expanded object: its kind, layer, the block
         references it came through, and its first and last points
--png    writes DIR/<file>.png, the flattened segments of each view drawn
         with matplotlib (when installed), to look at

A tool for developers only: KAVEX neither needs nor uses ezdxf. On Debian:
apt-get install python3-ezdxf python3-matplotlib (for /usr/bin/python3)."""

import argparse
import os
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))

try:
    import ezdxf
    from ezdxf import disassemble
    from ezdxf.entities import Insert
except ImportError:
    sys.stderr.write(
        "check_samples.py: the Python module ezdxf is missing for %s.\n"
        "It is needed only by this developer check, not by KAVEX. Install it with\n"
        "  apt-get install python3-ezdxf        (Debian; then run /usr/bin/python3 %s)\n"
        "or\n"
        "  pip install ezdxf\n" % (sys.executable, os.path.relpath(__file__)))
    sys.exit(2)


def sample_files(samples):
    """The files of views.tsv, in its order, with their view names."""
    with open(os.path.join(samples, "views.tsv"), encoding="utf-8") as table:
        for row in table:
            if row.strip() and not row.startswith("#"):
                view, name = row.rstrip("\r\n").split("\t")[:2]
                yield view, name


def expand(entities, chain=()):
    """Yields (entity, chain of block names) for every object, block
    references expanded through all levels in drawing coordinates."""
    for e in entities:
        if isinstance(e, Insert):
            name = e.dxf.name
            if e.mcount > 1:
                yield from expand(e.multi_insert(), chain)
            else:
                yield from expand(e.virtual_entities(), chain + (name,))
        else:
            yield e, chain


def polylines(entity):
    """The flattened points of one expanded object, in drawing coordinates,
    as a list of polylines."""
    prim = disassemble.make_primitive(entity, max_flattening_distance=1.0)
    if prim.path is not None:
        subs = prim.path.sub_paths() if prim.path.has_sub_paths else [prim.path]
        return [list(p.flattening(1.0)) for p in subs]
    pts = list(prim.vertices())
    return [pts] if pts else []


def check(path, view, show_list):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    top = Counter(e.dxftype() for e in msp)
    expanded = Counter()
    segments = []
    lo = [float("inf")] * 2
    hi = [float("-inf")] * 2
    for e, chain in expand(msp):
        kind = e.dxftype()
        expanded[kind] += 1
        lines = polylines(e)
        for pts in lines:
            for p in pts:
                for i in range(2):
                    lo[i] = min(lo[i], p[i])
                    hi[i] = max(hi[i], p[i])
            segments.append((e.dxf.layer, [(p.x, p.y) for p in pts]))
        if show_list and lines:
            first, last = lines[0][0], lines[-1][-1]
            print("    %-10s %-6s %-28s (%.1f, %.1f) .. (%.1f, %.1f)" % (
                kind, e.dxf.layer, " > ".join(chain) or "-", first.x, first.y, last.x, last.y))
    blocks = [b.name for b in doc.blocks if not b.name.startswith("*")]
    print("%s (%s view)" % (os.path.basename(path), view))
    print("  blocks:   %s" % (", ".join(blocks) or "-"))
    print("  drawing:  %s" % ", ".join("%s %d" % kv for kv in sorted(top.items())))
    print("  expanded: %s" % ", ".join("%s %d" % kv for kv in sorted(expanded.items())))
    print("  bounding box: (%.1f, %.1f) .. (%.1f, %.1f), %.1f × %.1f" % (
        lo[0], lo[1], hi[0], hi[1], hi[0] - lo[0], hi[1] - lo[1]))
    return segments


def write_png(segments, title, out):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("  (matplotlib is missing: no picture)")
        return
    colors = {"外壁": "black", "屋根": "firebrick", "開口部": "tab:blue",
              "建具": "tab:green", "外構": "tab:orange"}
    fig, ax = plt.subplots(figsize=(10, 7), dpi=100)
    for layer, pts in segments:
        ax.plot([p[0] for p in pts], [p[1] for p in pts], lw=0.8, color=colors.get(layer, "gray"))
    ax.set_aspect("equal")
    ax.set_title(title)
    ax.grid(True, lw=0.3)
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)
    print("  picture: %s" % out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("samples", nargs="?", default=os.path.join(HERE, "..", "samples"))
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--png", metavar="DIR")
    args = parser.parse_args()
    if args.png:
        os.makedirs(args.png, exist_ok=True)
    for view, name in sample_files(args.samples):
        segments = check(os.path.join(args.samples, name), view, args.list)
        if args.png:
            write_png(segments, "%s (%s)" % (name, view),
                      os.path.join(args.png, os.path.splitext(name)[0] + ".png"))


if __name__ == "__main__":
    main()
