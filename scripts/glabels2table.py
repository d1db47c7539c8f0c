#!/usr/bin/env python3
"""Builds the table of standard label sheets (resources/StdEtiketten.csv) from the
label templates of Debian's glabels-data package (install it with apt for this step only;
it is not needed to build the program).

Only DIN A4 and DIN A5 sheets are taken. Every template is turned into the label positions
it describes; then a sheet format of ours is searched that yields exactly the same positions
(a plain grid, a grid with every second column or row offset for round, oval and CD labels,
or two label kinds for rectangles). Templates that fit none of these are left out and listed
on stderr. Sheets with the same geometry from several makers become one row that names all
of them.

Every converted sheet is checked before it is taken: each label position lies within CHECK_TOL
(0.05 mm) of the template's, no two labels overlap or coincide (templates that list one layout
twice count once), every label lies on the sheet, and two label kinds lie apart so that the
sheet can be split between them. A gap that is slightly negative (a template whose pitch is a
hair shorter than its labels) keeps the pitch exact: the labels lose that hair instead.

Usage: scripts/glabels2table.py [template folder] > resources/StdEtiketten.csv
       scripts/glabels2table.py --check TABLE [template folder]
           compares TABLE row by row with the conversion of the templates (exit status 1 and the
           differences on stderr when they differ, 0 when they agree)
"""
import glob
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

TEMPLATE_DIR = "/usr/share/libglabels-3.0/templates"
PAPERS = {"A4": (1, 2100.0, 2970.0), "A5": (2, 1480.0, 2100.0)}
TOL = 0.6          # tenths of a millimetre: positions closer than this are the same
EDGE_TOL = 0.01    # tenths of a millimetre: labels closer than this touch
CHECK_TOL = 0.5    # tenths of a millimetre: the largest distance of a converted position from its template's
UNITS = {"pt": 254.0 / 72.0, "in": 254.0, "mm": 10.0, "cm": 100.0, "pc": 254.0 / 6.0}

# Shape numbers of our sheet formats.
RECT, RECT2, ROUNDED, ROUNDED2, CIRCLE, OVAL, CD = 0, 1, 2, 3, 4, 5, 6

DEFAULT_INNER, DEFAULT_HOLE = 410.0, 600.0


def length(text):
    """A glabels length (points unless a unit follows) in tenths of a millimetre."""
    m = re.fullmatch(r"\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*([a-z]*)\s*", text or "0")
    if not m:
        raise ValueError("bad length %r" % text)
    unit = m.group(2) or "pt"
    return float(m.group(1)) * UNITS[unit]


def r2(v):
    """Lengths are kept to a ten-thousandth of a millimetre, so that rounding never adds up
    to a visible drift over many rows."""
    v = round(v, 3)
    return 0.0 if v == 0 else v


def unique_points(points):
    """The positions without repetitions (a template may list the same layout twice)."""
    out = []
    for p in points:
        if not any(abs(p[0] - q[0]) < TOL and abs(p[1] - q[1]) < TOL for q in out):
            out.append(p)
    return out


class Kind:
    """One label kind of our sheet format (the geometry record)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.left = self.top = 0.0
        self.cols = self.rows = 1
        self.colgap = self.rowgap = 0.0
        self.inner = DEFAULT_INNER
        self.hole = DEFAULT_HOLE
        self.stagger = 0
        self.sleft = self.stop = 0.0
        self.fewer = True

    def positions(self):
        """Label positions by the rules of the sheet format (rows outer, columns inner)."""
        px, py = self.w + self.colgap, self.h + self.rowgap
        out = []
        for r in range(1, self.rows + 1):
            for c in range(1, self.cols + 1):
                if self.stagger == 1:
                    if c % 2 == 1:
                        out.append((self.left + (c - 1) // 2 * px, self.top + (r - 1) * py))
                    elif not (self.fewer and r == self.rows):
                        out.append((self.sleft + (c - 2) // 2 * px, self.stop + (r - 1) * py))
                elif self.stagger == 2:
                    if r % 2 == 1:
                        out.append((self.left + (c - 1) * px, self.top + (r - 1) // 2 * py))
                    elif not (self.fewer and c == self.cols):
                        out.append((self.sleft + (c - 1) * px, self.stop + (r - 2) // 2 * py))
                else:
                    out.append((self.left + (c - 1) * px, self.top + (r - 1) * py))
        return out

    def fields(self):
        return [self.w, self.h, self.left, self.top, self.cols, self.colgap, self.rows, self.rowgap,
                self.inner, self.hole, self.stagger, self.sleft, self.stop, int(self.fewer)]


def same_set(a, b):
    if len(a) != len(b):
        return False
    rest = list(b)
    for p in a:
        for i, q in enumerate(rest):
            if abs(p[0] - q[0]) < TOL and abs(p[1] - q[1]) < TOL:
                del rest[i]
                break
        else:
            return False
    return True


def distinct(values):
    out = []
    for v in sorted(values):
        if not out or v - out[-1] >= TOL:
            out.append(v)
    return out


def uniform_pitch(values):
    """The common step of sorted distinct values, 0 for a single value, None when uneven."""
    if len(values) < 2:
        return 0.0
    steps = [b - a for a, b in zip(values, values[1:])]
    if max(steps) - min(steps) >= TOL:
        return None
    return sum(steps) / len(steps)


def plain_grid(points, w, h):
    xs = distinct(p[0] for p in points)
    ys = distinct(p[1] for p in points)
    px, py = uniform_pitch(xs), uniform_pitch(ys)
    if px is None or py is None or len(xs) * len(ys) != len(points):
        return None
    k = Kind(w, h)
    k.left, k.top, k.cols, k.rows = xs[0], ys[0], len(xs), len(ys)
    k.colgap = px - w if len(xs) > 1 else 0.0
    k.rowgap = py - h if len(ys) > 1 else 0.0
    return k


def staggered(points, w, h, mode):
    """Every second column (mode 1) or row (mode 2) offset."""
    # Lines run across the offset direction: columns for mode 1, rows for mode 2.
    a, b = (0, 1) if mode == 1 else (1, 0)
    lines = distinct(p[a] for p in points)
    if len(lines) < 2:
        return None
    groups = [[p for p in points if abs(p[a] - v) < TOL] for v in lines]
    base, offset = groups[0::2], groups[1::2]
    along_base = distinct(p[b] for g in base for p in g)
    along_off = distinct(p[b] for g in offset for p in g)
    n = len(along_base)
    if any(len(g) != n for g in base):
        return None
    if any(len(g) not in (n, n - 1) for g in offset) or len({len(g) for g in offset}) != 1:
        return None
    if len(offset[0]) != len(along_off):
        return None
    fewer = len(offset[0]) == n - 1
    line_pitch = uniform_pitch(lines[0::2])
    off_pitch = uniform_pitch(lines[1::2])
    step = uniform_pitch(along_base)
    step_off = uniform_pitch(along_off)
    if None in (line_pitch, off_pitch, step, step_off):
        return None
    if len(lines[0::2]) > 1 and len(lines[1::2]) > 1 and abs(line_pitch - off_pitch) >= TOL:
        return None
    if n > 1 and len(along_off) > 1 and abs(step - step_off) >= TOL:
        return None
    k = Kind(w, h)
    k.stagger, k.fewer = mode, fewer
    if mode == 1:
        k.cols, k.rows = len(lines), n
        k.left, k.top = lines[0], along_base[0]
        k.sleft, k.stop = lines[1], along_off[0]
        group_pitch = line_pitch if len(lines) > 2 else None
        k.colgap = group_pitch - w if group_pitch else 0.0
        k.rowgap = (step or (step_off if len(along_off) > 1 else h)) - h
    else:
        k.rows, k.cols = len(lines), n
        k.top, k.left = lines[0], along_base[0]
        k.stop, k.sleft = lines[1], along_off[0]
        group_pitch = line_pitch if len(lines) > 2 else None
        k.rowgap = group_pitch - h if group_pitch else 0.0
        k.colgap = (step or (step_off if len(along_off) > 1 else w)) - w
    if not fewer and mode == 1 and k.rows != len(along_off):
        return None
    if not same_set(k.positions(), points):
        return None
    return k


def layout_points(layout):
    nx, ny = int(layout.get("nx", "1")), int(layout.get("ny", "1"))
    x0, y0 = length(layout.get("x0")), length(layout.get("y0"))
    dx, dy = length(layout.get("dx", "0")), length(layout.get("dy", "0"))
    return [(x0 + i * dx, y0 + j * dy) for j in range(ny) for i in range(nx)]


def convert(template, paper_w, paper_h):
    """Our sheet format for one template: (shape, kind1, kind2 or None), or a reason string."""
    labels = [e for e in template if e.tag.startswith("Label-")]
    if not labels:
        return "no label"
    if len(labels) > 2:
        return "more than two label kinds"
    kinds = []
    for lab in labels:
        tag = lab.tag[len("Label-"):]
        if tag == "rectangle":
            w, h = length(lab.get("width")), length(lab.get("height"))
            shape = ROUNDED if length(lab.get("round", "0")) >= 5.0 else RECT
        elif tag == "round":
            w = h = 2 * length(lab.get("radius"))
            shape = CIRCLE
        elif tag == "ellipse":
            w, h = length(lab.get("width")), length(lab.get("height"))
            shape = OVAL
        elif tag == "cd":
            if lab.get("width") or lab.get("height"):
                return "clipped CD label"
            w = h = 2 * length(lab.get("radius"))
            shape = CD
        else:
            return "unknown label " + tag
        layouts = lab.findall("Layout")
        if not layouts:
            return "no layout"
        points = unique_points([p for lay in layouts for p in layout_points(lay)])
        kinds.append((shape, w, h, layouts, points, lab))

    if len(kinds) == 2:
        (s1, w1, h1, l1, p1, _), (s2, w2, h2, l2, p2, _) = kinds
        if s1 not in (RECT, ROUNDED) or s2 not in (RECT, ROUNDED) or s1 != s2:
            return "two label kinds that are not rectangles of one kind"
        k1, k2 = plain_grid(p1, w1, h1), plain_grid(p2, w2, h2)
        if not k1 or not k2:
            return "two label kinds without plain grids"
        result = (RECT2 if s1 == RECT else ROUNDED2, k1, k2)
        return check(result, paper_w, paper_h, p1 + p2)
    else:
        shape, w, h, layouts, points, lab = kinds[0]
        k = plain_grid(points, w, h)
        if k is None and shape in (CIRCLE, OVAL, CD):
            k = staggered(points, w, h, 1) or staggered(points, w, h, 2)
        if k is None and shape in (RECT, ROUNDED) and len(layouts) == 2:
            k1 = plain_grid(layout_points(layouts[0]), w, h)
            k2 = plain_grid(layout_points(layouts[1]), w, h)
            if k1 and k2:
                result = (RECT2 if shape == RECT else ROUNDED2, k1, k2)
                return check(result, paper_w, paper_h, points)
        if k is None:
            return "positions fit no grid"
        if shape == CD:
            k.inner = 2 * length(lab.get("hole"))
        result = (shape, k, None)
    return check(result, paper_w, paper_h, points)


def block(k):
    """The rectangle around all labels of a kind (x, y, right, bottom), stagger not counted."""
    return (k.left, k.top, k.left + k.cols * k.w + (k.cols - 1) * k.colgap,
            k.top + k.rows * k.h + (k.rows - 1) * k.rowgap)


def kinds_split(k1, k2):
    """Whether the sheet can be split between the two kinds: one block lies beside the other
    (right of it and not wholly below) or under it (and not wholly to the right)."""
    x1, y1, r1, b1 = block(k1)
    x2, y2, r2_, b2 = block(k2)
    return ((x2 >= r1 and y2 < b1) or (y2 >= b1 and x2 < r1)
            or (x1 >= r2_ and y1 < b2) or (y1 >= b2 and x1 < r2_))


def check(result, paper_w, paper_h, source):
    shape, k1, k2 = result
    for k in (k1, k2):
        if k is None:
            continue
        if k.colgap < -TOL or k.rowgap < -TOL:
            return "labels overlap"
        # A hair of overlap: the pitch stays, the labels shrink by it.
        if k.colgap < 0:
            k.w, k.colgap = k.w + k.colgap, 0.0
        if k.rowgap < 0:
            k.h, k.rowgap = k.h + k.rowgap, 0.0
        # Labels that run over the right or bottom edge of the sheet by a hair (lengths in points
        # that do not add up to the sheet exactly) lose that hair the same way.
        over_x = max(x + k.w for x, _ in k.positions()) - paper_w
        over_y = max(y + k.h for _, y in k.positions()) - paper_h
        if 0 < over_x <= 5:
            k.w, k.colgap = k.w - over_x, k.colgap + over_x
        if 0 < over_y <= 5:
            k.h, k.rowgap = k.h - over_y, k.rowgap + over_y
        if k.cols * k.rows > 500 or k.w < 30 or k.h < 30:
            return "implausible"
    for k in (k1, k2):
        if k is None:
            continue
        for attr in ("w", "h", "left", "top", "colgap", "rowgap", "inner", "hole", "sleft", "stop"):
            setattr(k, attr, r2(getattr(k, attr)))
    # The sheet as it will be stored, against the template.
    labels = [(x, y, k.w, k.h) for k in (k1, k2) if k for x, y in k.positions()]
    if len(labels) != len(source):
        return "%d labels instead of %d" % (len(labels), len(source))
    rest = list(source)
    for x, y, _, _ in labels:
        near = [i for i, q in enumerate(rest) if abs(x - q[0]) <= CHECK_TOL and abs(y - q[1]) <= CHECK_TOL]
        if not near:
            return "a label drifts more than %.2f mm from the template" % (CHECK_TOL / 10)
        del rest[near[0]]
    for x, y, w, h in labels:
        if x < -EDGE_TOL or y < -EDGE_TOL or x + w > paper_w + EDGE_TOL or y + h > paper_h + EDGE_TOL:
            return "label outside the sheet"
    round_labels = shape in (CIRCLE, CD)
    for i, (x, y, w, h) in enumerate(labels):
        for (u, v, s, t) in labels[i + 1:]:
            # Labels that touch share an edge, up to the rounding of the stored lengths; round
            # labels overlap only where their circles do.
            if round_labels:
                if math.hypot(x + w / 2 - u - s / 2, y + h / 2 - v - t / 2) < (w + s) / 2 - EDGE_TOL:
                    return "labels overlap"
            elif x < u + s - EDGE_TOL and u < x + w - EDGE_TOL and y < v + t - EDGE_TOL and v < y + h - EDGE_TOL:
                return "labels overlap"
    if k2 is not None and not kinds_split(k1, k2):
        return "two label kinds that do not lie apart"
    return result


def main():
    args = sys.argv[1:]
    check_table = None
    if args and args[0] == "--check":
        if len(args) < 2:
            print(__doc__, file=sys.stderr)
            return 2
        check_table, args = args[1], args[2:]
    folder = args[0] if args else TEMPLATE_DIR
    templates = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as err:
            print("skipped %s: %s" % (path, err), file=sys.stderr)
            continue
        for element in root.iter():
            # Some files put their elements into the glabels name space.
            element.tag = element.tag.split("}")[-1]
        for t in root.iter("Template"):
            templates[(t.get("brand"), t.get("part"))] = t

    rows = {}
    skipped = 0
    for (brand, part), t in sorted(templates.items()):
        name = "%s %s" % (brand, part)
        source = t
        while source.get("equiv"):
            source = templates.get((brand, source.get("equiv")))
            if source is None:
                break
        if source is None or source.get("size") not in PAPERS:
            continue
        paper, pw, ph = PAPERS[source.get("size")]
        try:
            result = convert(source, pw, ph)
        except (ValueError, TypeError) as err:
            result = str(err)
        if isinstance(result, str):
            print("skipped %s: %s" % (name, result), file=sys.stderr)
            skipped += 1
            continue
        shape, k1, k2 = result
        key = (paper, 0, shape, tuple(k1.fields()), tuple(k2.fields()) if k2 else None)
        rows.setdefault(key, []).append(name)

    def fmt(v):
        if isinstance(v, int):
            return "%d" % v
        text = ("%.3f" % v).rstrip("0")
        return text + "0" if text.endswith(".") else text

    lines = [
        "# Standard label sheets, made by scripts/glabels2table.py from the glabels-data templates.",
        "# Lengths in tenths of a millimetre. Papier: 1 DIN A4, 2 DIN A5. Form: 0 rectangle, 1 two rectangle",
        "# kinds, 2 rounded, 3 two rounded kinds, 4 round, 5 oval, 6 CD. The columns ending in 2 describe",
        "# the second label kind (forms 1 and 3 only; its other fields keep their defaults).",
        "Papier;Quer;Form;Breite;Hoehe;RandLinks;RandOben;Spalten;SpAbst;Reihen;ReiAbst;InnenKreis;"
        "GriffLoch;Versatz;VersRandL;VersRandO;VersWeniger;Breite2;Hoehe2;RandLinks2;RandOben2;"
        "Spalten2;SpAbst2;Reihen2;ReiAbst2;Quelle",
    ]
    for key in sorted(rows, key=lambda k: (k[0], k[2], k[3][0], k[3][1], k[3])):
        paper, quer, shape, f1, f2 = key
        cells = [str(paper), str(quer), str(shape)] + [fmt(v) for v in f1]
        if f2:
            cells += [fmt(v) for v in f2[:8]]
        else:
            cells += [""] * 8
        cells.append(", ".join(rows[key]))
        lines.append(";".join(cells))
    if check_table is not None:
        with open(check_table, encoding="utf-8") as f:
            stored = [line.rstrip("\n") for line in f]
        if stored == lines:
            print("%s agrees with the %d templates" % (check_table, sum(len(v) for v in rows.values())),
                  file=sys.stderr)
            return 0
        missing = sorted(set(lines) - set(stored))
        extra = sorted(set(stored) - set(lines))
        for line in missing:
            print("missing: " + line, file=sys.stderr)
        for line in extra:
            print("not from the templates: " + line, file=sys.stderr)
        if not missing and not extra:
            print("the rows are in another order", file=sys.stderr)
        return 1
    print("\n".join(lines))
    print("%d sheets from %d templates, %d skipped" % (len(rows), sum(len(v) for v in rows.values()), skipped),
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
