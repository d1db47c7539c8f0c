"""Composite shapes for the design scripts: several outlines per shape, checked together and
written as composite rows (src/shapes/composite/CompositeShapes.h).

An Outline is one closed figure of lines and Beziers with what the catalogue states of it; a
Composite is the outlines in building order with the first outline's text rectangle. Both round
every coordinate to three decimals and check, before anything is written:

- each outline: the counts of lines and Beziers (and the sequence of kinds, when given), closed
  by its own parts, the first point, the sense (pieces clockwise on screen, holes
  counter-clockwise), the extents of its curves (when given; None: any), the points it passes (landmarks)
  and that it does not cross itself;
- the shape: the outlines together reach 0 and 1 on both axes and stay in the unit box, no two
  outlines cross, and the probe points are filled or empty under the alternate rule.
"""
import math
import sys

from shapedesign import Part, arc_parts, bounds, cpp_num, cpp_steps, mirror_x, r3, reverse, signed_area, wrap_steps


def _flat(parts, n=16):
    pts = []
    for p in parts:
        pts += p.flat(n)[:-1]
    return pts


def _segments(parts, n=16):
    """The flattened segments of the outline, each with its part index."""
    segs = []
    for i, p in enumerate(parts):
        f = p.flat(n)
        for a, b in zip(f, f[1:]):
            segs.append((a, b, i))
    return segs


def _cross(a, b, c, d):
    def side(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    d1, d2, d3, d4 = side(c, d, a), side(c, d, b), side(a, b, c), side(a, b, d)
    return ((d1 > 1e-12 and d2 < -1e-12) or (d1 < -1e-12 and d2 > 1e-12)) and \
        ((d3 > 1e-12 and d4 < -1e-12) or (d3 < -1e-12 and d4 > 1e-12))


def _box(a, b):
    return min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1])


def _crossings(sa, sb, same=False):
    """The first pair of crossing segments of two segment lists (of one outline when same: then
    neighbours, which share an end, do not count)."""
    grid = {}
    cell = 0.05
    for k, (a, b, i) in enumerate(sb):
        x0, y0, x1, y1 = _box(a, b)
        for gx in range(int(x0 // cell), int(x1 // cell) + 1):
            for gy in range(int(y0 // cell), int(y1 // cell) + 1):
                grid.setdefault((gx, gy), []).append(k)
    n = len(sb)
    for j, (a, b, i) in enumerate(sa):
        x0, y0, x1, y1 = _box(a, b)
        seen = set()
        for gx in range(int(x0 // cell), int(x1 // cell) + 1):
            for gy in range(int(y0 // cell), int(y1 // cell) + 1):
                for k in grid.get((gx, gy), ()):
                    if k in seen:
                        continue
                    seen.add(k)
                    if same and (abs(j - k) <= 1 or abs(j - k) == n - 1):
                        continue
                    c, d, _ = sb[k]
                    if _cross(a, b, c, d):
                        return a, c
    return None


def inside(point, parts):
    """Whether the outline encloses the point (ray to the right, flattened finely)."""
    x, y = point
    pts = _flat(parts, 48)
    c = False
    for i in range(len(pts)):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            c = not c
    return c


def distance_to_outline(parts, q):
    best = math.inf
    for a, b, _ in _segments(parts, 64):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = dx * dx + dy * dy
        t = 0 if n == 0 else max(0.0, min(1.0, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / n))
        best = min(best, math.dist(q, (a[0] + t * dx, a[1] + t * dy)))
    return best


def _rounded(parts):
    return [p.map(lambda q: (r3(q[0]), r3(q[1]))) for p in parts]


class Outline:
    """One outline of a composite shape: a piece (clockwise) or a hole (counter-clockwise)."""

    def __init__(self, name, parts, lines, beziers, hole=False, first=None, kinds=None, extents=None,
                 landmarks=(), tolerance=0.002, zero_lines=()):
        self.name = name
        self.parts = _rounded(parts)
        self.lines, self.beziers = lines, beziers
        self.hole = hole
        self.first = first
        self.kinds = kinds
        self.extents = extents
        self.landmarks = landmarks
        self.tolerance = tolerance
        self.zero_lines = set(zero_lines)  # parts that may have no length

    def check(self, fail):
        parts = self.parts
        nl = sum(p.kind == 'L' for p in parts)
        nc = sum(p.kind == 'C' for p in parts)
        if (nl, nc) != (self.lines, self.beziers):
            fail(f'{nl} lines and {nc} Beziers, not {self.lines} and {self.beziers}')
        if self.kinds is not None and ''.join(p.kind for p in parts) != self.kinds:
            fail(f"kinds {''.join(p.kind for p in parts)}, not {self.kinds}")
        if self.first is not None and math.dist(parts[0].start, self.first) > 1e-9:
            fail(f'first point {parts[0].start}, not {self.first}')
        if any(not (0 <= v <= 1) for p in parts for q in p.pts for v in q):
            fail('has a point outside the unit box')
        for i, p in enumerate(parts):
            if parts[i - 1].end != p.start:
                fail(f'part {i} starts at {p.start}, part {(i - 1) % len(parts)} ends at {parts[i - 1].end}')
            if p.kind == 'L' and p.start == p.end and i not in self.zero_lines:
                fail(f'part {i} has no length')
        area = signed_area(parts)
        if abs(area) < 1e-4:
            fail(f'area {area}')
        if (area < 0) != self.hole:
            fail('runs ' + ('counter-clockwise' if area < 0 else 'clockwise'))
        if self.extents is not None:
            got = bounds(parts)
            for g, w, side in zip(got, self.extents, ('left', 'top', 'right', 'bottom')):
                if w is not None and abs(g - w) > self.tolerance:
                    fail(f'{side} extent {g:.4f}, not {w}')
        for mark in self.landmarks:
            q, limit = mark[:2], (mark[2] if len(mark) > 2 else self.tolerance)
            d = distance_to_outline(parts, q)
            if d > limit:
                fail(f'passes {d:.4f} from {tuple(q)}')
        segs = _segments(parts)
        hit = _crossings(segs, segs, same=True)
        if hit:
            fail(f'crosses itself near {hit[0]}')

    def cpp(self, number):
        s = self.parts[0].start
        lines = wrap_steps(f'        {{{number}, {{{cpp_num(s[0])}, {cpp_num(s[1])}}}, {{', cpp_steps(self.parts),
                           '            ')
        lines[-1] += '}, 0, {}, Whole}'
        return '\n'.join(lines)


class Composite:
    """A composite shape: its outlines in building order, the first outline's text rectangle
    (x, y, w, h) or none, and probe points that the alternate rule fills or leaves empty."""

    def __init__(self, number, outlines, rect=None, filled=(), empty=(), tolerance=0.0015):
        self.number = number
        self.outlines = outlines
        self.rect = rect
        self.filled, self.empty = filled, empty
        self.tolerance = tolerance
        self.check()

    def fail(self, what):
        raise SystemExit(f'shape {self.number}: {what}')

    def check(self):
        for o in self.outlines:
            o.check(lambda what, o=o: self.fail(f'{o.name}: {what}'))
        allparts = [p for o in self.outlines for p in o.parts]
        x0, y0, x1, y1 = bounds(allparts)
        for got, want, side in ((x0, 0, 'left'), (y0, 0, 'top'), (x1, 1, 'right'), (y1, 1, 'bottom')):
            if abs(got - want) > self.tolerance:
                self.fail(f'reaches {got:.4f} on the {side}, not {want}')
        if x0 < -0.0005 or y0 < -0.0005 or x1 > 1.0005 or y1 > 1.0005:
            self.fail('leaves the unit box')
        segs = [_segments(o.parts) for o in self.outlines]
        for i in range(len(segs)):
            for k in range(i + 1, len(segs)):
                hit = _crossings(segs[i], segs[k])
                if hit:
                    self.fail(f'{self.outlines[i].name} crosses {self.outlines[k].name} near {hit[0]}')
        for q in self.filled:
            if not self.covers(q):
                self.fail(f'{q} is not filled')
        for q in self.empty:
            if self.covers(q):
                self.fail(f'{q} is filled')

    def covers(self, q):
        return sum(inside(q, o.parts) for o in self.outlines) % 2 == 1

    def cpp(self):
        body = ',\n'.join(o.cpp(self.number) for o in self.outlines)
        row = f'    {{{self.number}, {{\n{body}}}}}'
        if self.rect is None:
            return row + ','
        x, y, w, h = (f'{float(v)}f' for v in self.rect)
        return f'    WithTextRect({row.strip()}, {x}, {y}, {w}, {h}),'


def write_composites(rows, function, script, path):
    numbers = [r.number for r in rows]
    if len(set(numbers)) != len(numbers):
        raise SystemExit('a number twice')
    out = [f'// Generated by {script}: edit the script, not this file.',
           '// clang-format off',
           '#include "shapes/composite/CompositeRowSets.h"', '',
           'namespace CompositeRows {', '',
           'using namespace ShapeRows;', '',
           f'std::vector<TCompositeRow> {function}()', '{', '    return {']
    for r in sorted(rows, key=lambda r: r.number):
        out.append(r.cpp())
    out += ['    };', '}', '', '} // namespace CompositeRows', '']
    with open(path, 'w') as f:
        f.write('\n'.join(out))


def main(makers, function, script, path):
    only = [int(a) for a in sys.argv[1:] if a.isdigit()]
    rows, failed = [], []
    for make in makers:
        if only and int(make.__name__[5:]) not in only:
            continue
        try:
            rows.append(make())
        except SystemExit as e:
            failed.append(str(e))
    for f in failed:
        print(f)
    if failed:
        raise SystemExit(f'{len(failed)} shapes failed')
    if '--write' in sys.argv:
        if only:
            raise SystemExit('--write writes every shape: name none')
        write_composites(rows, function, script, path)
        print(f'{len(rows)} rows written to {path}')
    else:
        print(f'{len(rows)} rows checked')
    return rows


# --- drawing helpers of the composite scripts -------------------------------------------------------

def ellipse(cx, cy, rx, ry, start, pieces=8, ccw=False):
    """An ellipse from the angle start (degrees, clockwise on screen) all the way round in equal
    curves, clockwise or counter-clockwise."""
    sweep = -360 if ccw else 360
    return arc_parts(cx, cy, rx, ry, start, start + sweep, pieces)


def line(a, b):
    return Part('L', [a, b])


def moved(parts, dx, dy):
    return [p.map(lambda q: (q[0] + dx, q[1] + dy)) for p in parts]


def snap(parts, at, to):
    """Moves every end point within 1e-6 of at (and the control points beside it) to to."""
    dx, dy = to[0] - at[0], to[1] - at[1]
    out = []
    for p in parts:
        pts = list(p.pts)
        if math.dist(p.start, at) < 1e-6:
            pts[0] = to
            if p.kind == 'C':
                pts[1] = (pts[1][0] + dx, pts[1][1] + dy)
        if math.dist(p.end, at) < 1e-6:
            pts[-1] = to
            if p.kind == 'C':
                pts[2] = (pts[2][0] + dx, pts[2][1] + dy)
        out.append(Part(p.kind, pts))
    return out


def circle_ring(circles, max_angle=45, cuts=(), ends=None):
    """The outer outline of a closed ring of overlapping circles ((cx, cy), r), listed clockwise
    about their middle: each circle's arc, clockwise, from where it meets the previous circle to
    where it meets the next, in curves of at most max_angle degrees. cuts: (circle index, angle)
    where a curve must end (an extreme point that later work needs as a part end). With ends
    (a point on the first and one on the last circle) the ring is open: it runs from the first
    point to the last."""
    from shapedesign import angle_of, arc_parts, circle_meet
    n = len(circles)
    mx = sum(c[0][0] for c in circles) / n
    my = sum(c[0][1] for c in circles) / n
    meets = []
    for k in range(n):
        (c0, r0), (c1, r1) = circles[k], circles[(k + 1) % n]
        mid = ((c0[0] + c1[0]) / 2, (c0[1] + c1[1]) / 2)
        far = (mid[0] + 10 * (mid[0] - mx), mid[1] + 10 * (mid[1] - my))
        meets.append(circle_meet(c0, r0, c1, r1, far))
    if ends:
        meets[-1] = ends[1]
    parts = []
    for k in range(n):
        c, r = circles[k]
        a0 = angle_of(c, ends[0] if ends and k == 0 else meets[k - 1])
        a1 = angle_of(c, meets[k])
        sweep = (a1 - a0) % 360
        stops = sorted(((a - a0) % 360) for i, a in cuts if i == k and 0 < (a - a0) % 360 < sweep)
        edges = [0] + stops + [sweep]
        for e0, e1 in zip(edges, edges[1:]):
            pieces = max(1, math.ceil((e1 - e0) / max_angle - 1e-9))
            parts += arc_parts(c[0], c[1], r, r, a0 + e0, a0 + e1, pieces)
    # each arc ends where the next begins
    for k in range(len(parts) - (1 if ends else 0)):
        nxt = parts[(k + 1) % len(parts)]
        if math.dist(parts[k].end, nxt.start) > 1e-9:
            parts[(k + 1) % len(parts)] = snap([nxt], nxt.start, parts[k].end)[0]
    if ends:
        parts = snap(snap(parts, parts[0].start, ends[0]), parts[-1].end, ends[1])
    return parts


def begin_at(parts, point):
    """The closed outline beginning with the part that starts nearest the point, moved onto it."""
    k = min(range(len(parts)), key=lambda i: math.dist(parts[i].start, point))
    parts = parts[k:] + parts[:k]
    return snap(parts, parts[0].start, point)


def smooth(at, points, d0=None, d1=None):
    """Beziers from at through the points (Catmull-Rom), leaving in direction d0 and arriving in
    direction d1 (degrees) when given; at a point that is a local extreme in x or in y the run
    turns level (or upright) there, so that it does not overshoot it."""
    pts = [tuple(at)] + [tuple(p) for p in points]
    n = len(pts)
    tangents = []
    for i, p in enumerate(pts):
        if i == 0 or i == n - 1:
            q = pts[1] if i == 0 else pts[i - 1]
            m = math.dist(p, q)
            d = d0 if i == 0 else d1
            if d is None:
                t = (pts[1][0] - p[0], pts[1][1] - p[1]) if i == 0 else (p[0] - q[0], p[1] - q[1])
            else:
                t = (m * math.cos(math.radians(d)), m * math.sin(math.radians(d)))
        else:
            a, b = pts[i - 1], pts[i + 1]
            t = [(b[0] - a[0]) / 2, (b[1] - a[1]) / 2]
            for axis in (0, 1):
                if (p[axis] - a[axis]) * (p[axis] - b[axis]) > 0:
                    t[axis] = 0
            t = tuple(t)
        tangents.append(t)
    parts = []
    for i in range(n - 1):
        p0, p1 = pts[i], pts[i + 1]
        t0, t1 = tangents[i], tangents[i + 1]
        parts.append(Part('C', [p0, (p0[0] + t0[0] / 3, p0[1] + t0[1] / 3), (p1[0] - t1[0] / 3, p1[1] - t1[1] / 3), p1]))
    return parts


def draw(start, *steps):
    """path() of the design library, its smooth runs ('s', points, d0, d1) by smooth()."""
    from shapedesign import path
    parts, at = [], tuple(start)
    for s in steps:
        if isinstance(s[0], str) and s[0] == 's':
            new = smooth(at, s[1], *s[2:])
        else:
            new = path(at, s)
        parts += new
        at = new[-1].end
    return parts


def m(parts):
    """The mirror image about x = 0.5 that keeps the sense."""
    return reverse(mirror_x(parts))


def circle_through(a, b, c):
    """Centre and radius of the circle through three points."""
    (ax, ay), (bx, by), (cx, cy) = a, b, c
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return (ux, uy), ((ax - ux) ** 2 + (ay - uy) ** 2) ** 0.5


def arc_through(a, via, b, pieces):
    """The circular arc from a through via to b in that many curves."""
    (cx, cy), r = circle_through(a, via, b)
    a0 = math.degrees(math.atan2(a[1] - cy, a[0] - cx))
    av = math.degrees(math.atan2(via[1] - cy, via[0] - cx))
    a1 = math.degrees(math.atan2(b[1] - cy, b[0] - cx))
    # the sweep that passes via
    cw = (a1 - a0) % 360
    if (av - a0) % 360 < cw:
        sweep = cw
    else:
        sweep = cw - 360
    parts = arc_parts(cx, cy, r, r, a0, a0 + sweep, pieces)
    return snap(snap(parts, parts[0].start, a), parts[-1].end, b)


def arc_from_to(c, rx, ry, a, b, pieces, ccw=False):
    """The elliptical arc about c from the point a to the point b (both snapped), clockwise on
    screen or counter-clockwise, in that many curves."""
    a0 = math.degrees(math.atan2((a[1] - c[1]) / ry, (a[0] - c[0]) / rx))
    a1 = math.degrees(math.atan2((b[1] - c[1]) / ry, (b[0] - c[0]) / rx))
    sweep = (a1 - a0) % 360
    if ccw:
        sweep -= 360
    if abs(sweep) < 1e-9:
        sweep = -360 if ccw else 360
    parts = arc_parts(c[0], c[1], rx, ry, a0, a0 + sweep, pieces)
    return snap(snap(parts, parts[0].start, a), parts[-1].end, b)



def arc_stops(c, rx, ry, a, b, stops, pieces, ccw=False):
    """arc_from_to in sections: through the points at the angles in stops (degrees, on the way),
    each section in its count of curves, so that extreme points are part ends."""
    def at(angle):
        t = math.radians(angle)
        return (c[0] + rx * math.cos(t), c[1] + ry * math.sin(t))
    points = [a] + [at(s) for s in stops] + [b]
    parts = []
    for p, q, n in zip(points, points[1:], pieces):
        parts += arc_from_to(c, rx, ry, p, q, n, ccw)
    return parts
