"""Drawing the outlines of the shape catalogue by code, and writing them as rows of ShapeRows.h.

A design script (design_<range>.py) draws each figure with a Pen in any coordinates it likes,
usually only one half or one quarter of it, completes it with mirror() or turn(), brings it
into the unit box with fit(), meets the catalogue's part counts with split_to() and emits it
with Row(...). Row checks what the catalogue demands of every outline before it is written:

- parts: lines ('L') and cubic Beziers ('C') only, each starting where the previous one ended
  and the last ending where the first began (a row may allow named gaps: joins);
- the numbers of lines and of Beziers;
- the sense: clockwise on screen (y down) unless the row says counter-clockwise;
- extents: the curves (not their control points) inside the unit box and reaching each edge
  within a tolerance, or the extents the row states;
- three decimals for every coordinate (after rounding, the checks run again).

Coordinates: x to the right, y downwards; angles in degrees, clockwise on screen from the
positive x axis (0 right, 90 down).
"""
import math
import sys

KAPPA = 0.552284  # handle length of a Bezier quarter circle of radius 1


# --- parts -------------------------------------------------------------------------------------

def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


class Part:
    """A line (kind 'L', points p0 p1) or a cubic Bezier (kind 'C', points p0 c1 c2 p1)."""

    def __init__(self, kind, pts):
        self.kind = kind
        self.pts = [tuple(p) for p in pts]

    @property
    def start(self):
        return self.pts[0]

    @property
    def end(self):
        return self.pts[-1]

    def map(self, f):
        return Part(self.kind, [f(p) for p in self.pts])

    def reversed(self):
        return Part(self.kind, list(reversed(self.pts)))

    def point(self, t):
        if self.kind == 'L':
            return lerp(self.pts[0], self.pts[1], t)
        p0, p1, p2, p3 = self.pts
        u = 1 - t
        return (u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1])

    def split(self, t=0.5):
        if self.kind == 'L':
            m = lerp(self.pts[0], self.pts[1], t)
            return Part('L', [self.pts[0], m]), Part('L', [m, self.pts[1]])
        p0, p1, p2, p3 = self.pts
        a, b, c = lerp(p0, p1, t), lerp(p1, p2, t), lerp(p2, p3, t)
        d, e = lerp(a, b, t), lerp(b, c, t)
        m = lerp(d, e, t)
        return Part('C', [p0, a, d, m]), Part('C', [m, e, c, p3])

    def flat(self, n=48):
        if self.kind == 'L':
            return [self.pts[0], self.pts[1]]
        return [self.point(i / n) for i in range(n + 1)]

    def length(self):
        f = self.flat(24)
        return sum(math.dist(f[i], f[i + 1]) for i in range(len(f) - 1))

    def extrema(self):
        """The points where the part reaches its extremes in x and y (ends included)."""
        if self.kind == 'L':
            return list(self.pts)
        pts = [self.pts[0], self.pts[3]]
        for axis in (0, 1):
            p0, p1, p2, p3 = (p[axis] for p in self.pts)
            a = -p0 + 3 * p1 - 3 * p2 + p3
            b = 2 * (p0 - 2 * p1 + p2)
            c = p1 - p0
            roots = []
            if abs(a) < 1e-12:
                if abs(b) > 1e-12:
                    roots.append(-c / b)
            else:
                disc = b * b - 4 * a * c
                if disc >= 0:
                    s = math.sqrt(disc)
                    roots += [(-b + s) / (2 * a), (-b - s) / (2 * a)]
            pts += [self.point(t) for t in roots if 0 < t < 1]
        return pts


def bounds(parts):
    xs, ys = [], []
    for p in parts:
        for q in p.extrema():
            xs.append(q[0])
            ys.append(q[1])
    return min(xs), min(ys), max(xs), max(ys)


# --- drawing -----------------------------------------------------------------------------------

class Pen:
    """Appends parts from the current point."""

    def __init__(self, x, y):
        self.at = (float(x), float(y))
        self.parts = []

    def L(self, x, y):
        self.parts.append(Part('L', [self.at, (x, y)]))
        self.at = (x, y)
        return self

    def C(self, c1x, c1y, c2x, c2y, x, y):
        self.parts.append(Part('C', [self.at, (c1x, c1y), (c2x, c2y), (x, y)]))
        self.at = (x, y)
        return self

    def T(self, d0, d1, x, y, k0=1 / 3, k1=1 / 3):
        """A Bezier to (x, y) leaving in direction d0 (degrees) and arriving in direction d1; the
        handles are k0 and k1 times the chord."""
        ch = math.dist(self.at, (x, y))
        a0, a1 = math.radians(d0), math.radians(d1)
        c1 = (self.at[0] + k0 * ch * math.cos(a0), self.at[1] + k0 * ch * math.sin(a0))
        c2 = (x - k1 * ch * math.cos(a1), y - k1 * ch * math.sin(a1))
        return self.C(c1[0], c1[1], c2[0], c2[1], x, y)

    def arc(self, cx, cy, rx, ry, a0, a1, pieces=None):
        """An elliptical arc about (cx, cy) from angle a0 to a1 (the current point should lie at
        a0), in pieces of at most 90 degrees unless a count is given."""
        sweep = a1 - a0
        n = pieces or max(1, math.ceil(abs(sweep) / 90 - 1e-9))
        step = sweep / n
        h = 4 / 3 * math.tan(math.radians(step) / 4)
        for i in range(n):
            t0 = math.radians(a0 + i * step)
            t1 = math.radians(a0 + (i + 1) * step)
            p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
            p3 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
            c1 = (p0[0] - h * rx * math.sin(t0), p0[1] + h * ry * math.cos(t0))
            c2 = (p3[0] + h * rx * math.sin(t1), p3[1] - h * ry * math.cos(t1))
            if i == 0:
                p0 = self.at
            self.C(c1[0], c1[1], c2[0], c2[1], p3[0], p3[1])
        return self

    def smooth(self, points, d0=None, d1=None):
        """Béziers through the points (Catmull-Rom), leaving in direction d0 and arriving in
        direction d1 (degrees) when given."""
        pts = [self.at] + [tuple(p) for p in points]
        tangents = []
        for i, p in enumerate(pts):
            if i == 0:
                t = (pts[1][0] - p[0], pts[1][1] - p[1])
                if d0 is not None:
                    m = math.dist(p, pts[1])
                    t = (m * math.cos(math.radians(d0)), m * math.sin(math.radians(d0)))
            elif i == len(pts) - 1:
                t = (p[0] - pts[i - 1][0], p[1] - pts[i - 1][1])
                if d1 is not None:
                    m = math.dist(p, pts[i - 1])
                    t = (m * math.cos(math.radians(d1)), m * math.sin(math.radians(d1)))
            else:
                t = ((pts[i + 1][0] - pts[i - 1][0]) / 2, (pts[i + 1][1] - pts[i - 1][1]) / 2)
            tangents.append(t)
        for i in range(len(pts) - 1):
            p0, p1 = pts[i], pts[i + 1]
            t0, t1 = tangents[i], tangents[i + 1]
            self.C(p0[0] + t0[0] / 3, p0[1] + t0[1] / 3, p1[0] - t1[0] / 3, p1[1] - t1[1] / 3, p1[0], p1[1])
        return self


# --- completing and arranging figures ------------------------------------------------------------

def arc_parts(cx, cy, rx, ry, a0, a1, pieces=None):
    """An elliptical arc about (cx, cy) from angle a0 to a1 as Beziers."""
    a = math.radians(a0)
    return Pen(cx + rx * math.cos(a), cy + ry * math.sin(a)).arc(cx, cy, rx, ry, a0, a1, pieces).parts


def mirror_x(parts, axis=0.5):
    return [p.map(lambda q: (2 * axis - q[0], q[1])) for p in parts]


def mirror_y(parts, axis=0.5):
    return [p.map(lambda q: (q[0], 2 * axis - q[1])) for p in parts]


def reverse(parts):
    return [p.reversed() for p in reversed(parts)]


def mirror(half, axis=0.5):
    """A figure symmetric about the vertical line x = axis, from the half that runs from a point
    on the axis down its right side (clockwise) to another point on the axis: the half, then its
    mirror image back up the left side."""
    return list(half) + reverse(mirror_x(half, axis))


def mirror_v(half, axis=0.5):
    """The same about the horizontal line y = axis, from the half that runs from a point on the
    axis over the top (clockwise, to the right) to another point on it."""
    return list(half) + reverse(mirror_y(half, axis))


def rotate_about(parts, angle, cx=0.5, cy=0.5):
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    return [p.map(lambda q: (cx + (q[0] - cx) * ca - (q[1] - cy) * sa, cy + (q[0] - cx) * sa + (q[1] - cy) * ca))
            for p in parts]


def turn(piece, n, cx=0.5, cy=0.5):
    """n copies of the piece turned about the centre by 360/n degrees each, joined in turn."""
    parts = []
    for i in range(n):
        parts += rotate_about(piece, 360 * i / n, cx, cy)
    return parts


def join_lines(parts, at=(0.5, 1)):
    """Makes the two lines that meet at the point (the halves of a side that a mirrored figure
    crosses its axis with) one line, and begins the figure with it."""
    n = len(parts)
    for k in range(n):
        a, b = parts[k], parts[(k + 1) % n]
        if a.kind == b.kind == 'L' and math.dist(a.end, at) < 1e-9:
            rest = [parts[(k + 2 + i) % n] for i in range(n - 2)]
            return [Part('L', [a.start, b.end])] + rest
    raise ValueError('no two lines meet there')


def start_at(parts, index):
    """The same outline beginning at another part."""
    return parts[index:] + parts[:index]


def transform(parts, f):
    return [p.map(f) for p in parts]


def fit(parts, box=(0, 0, 1, 1)):
    """Stretches the figure so that its curves fill the box (x0, y0, x1, y1) exactly."""
    x0, y0, x1, y1 = bounds(parts)
    bx0, by0, bx1, by1 = box
    sx = (bx1 - bx0) / (x1 - x0)
    sy = (by1 - by0) / (y1 - y0)
    return [p.map(lambda q: (bx0 + (q[0] - x0) * sx, by0 + (q[1] - y0) * sy)) for p in parts]


def split_to(parts, beziers, lines=None, only=None):
    """Splits the longest Beziers (among the indices in only, when given) in two until the figure
    has that many; lines likewise when asked. The figure does not change."""
    parts = list(parts)

    def grow(kind, count):
        while sum(p.kind == kind for p in parts) < count:
            candidates = [i for i, p in enumerate(parts) if p.kind == kind and (only is None or i in only)]
            if not candidates:
                raise ValueError('nothing to split')
            i = max(candidates, key=lambda i: parts[i].length())
            a, b = parts[i].split()
            parts[i:i + 1] = [a, b]
            if only is not None:
                only_shift = set()
                for k in only:
                    if k > i:
                        only_shift.add(k + 1)
                    else:
                        only_shift.add(k)
                only_shift.add(i + 1)
                only.clear()
                only.update(only_shift)
    grow('C', beziers)
    if lines is not None:
        grow('L', lines)
    return parts


def kinds(spec):
    """'2L 4C (L C C)x5' spelt out: 'LLCCCCLCCLCC...'."""
    out, rest = '', spec.strip()
    while rest:
        if rest[0] == '(':
            close = rest.index(')')
            group = kinds(rest[1:close])
            count = ''
            k = close + 2
            while k < len(rest) and rest[k].isdigit():
                count += rest[k]
                k += 1
            out += group * int(count)
            rest = rest[k:].strip()
            continue
        token, _, rest = rest.partition(' ')
        rest = rest.strip()
        out += token[-1] * (int(token[:-1]) if len(token) > 1 else 1)
    return out


def nudge(parts, point, to, radius=1e-9):
    """Moves the joint at point (where one part ends and the next begins) to another place,
    the control points beside it with it, so that the joint keeps its tangents."""
    dx, dy = to[0] - point[0], to[1] - point[1]
    out = []
    for p in parts:
        pts = list(p.pts)
        if math.dist(p.start, point) <= radius:
            pts[0] = to
            if p.kind == 'C':
                pts[1] = (pts[1][0] + dx, pts[1][1] + dy)
        if math.dist(p.end, point) <= radius:
            pts[-1] = to
            if p.kind == 'C':
                pts[2] = (pts[2][0] + dx, pts[2][1] + dy)
        out.append(Part(p.kind, pts))
    return out


def straight(p0, p1):
    """A Bezier that draws a straight line (for joins in a curved run)."""
    return Part('C', [p0, lerp(p0, p1, 1 / 3), lerp(p0, p1, 2 / 3), p1])


# --- checks --------------------------------------------------------------------------------------

def distance_to(parts, q):
    """The distance of the point from the drawn outline."""
    best = math.inf
    for p in parts:
        f = p.flat(64)
        for a, b in zip(f, f[1:]):
            dx, dy = b[0] - a[0], b[1] - a[1]
            n = dx * dx + dy * dy
            t = 0 if n == 0 else max(0.0, min(1.0, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / n))
            best = min(best, math.dist(q, (a[0] + t * dx, a[1] + t * dy)))
    return best


def signed_area(parts):
    pts = []
    for p in parts:
        pts += p.flat(32)[:-1]
    a = 0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        a += x0 * y1 - x1 * y0
    return a / 2  # positive: clockwise on screen


def r3(v):
    r = round(v + 0.0, 3)
    return 0.0 if r == 0 else r


class Row:
    """One shape: its number, parts and text data, checked against the catalogue's demands."""

    def __init__(self, number, parts, lines, beziers, rect=None, envelope=0, borders=None, ccw=False,
                 extents=None, joins=(), tolerance=0.002, first=None, kinds=None, landmarks=(), inside=False):
        self.number = number
        self.parts = [p.map(lambda q: (r3(q[0]), r3(q[1]))) for p in parts]
        self.lines, self.beziers = lines, beziers
        self.rect = rect
        self.envelope = envelope
        self.borders = borders or [[], [], [], []]
        self.ccw = ccw
        self.extents = extents or (0, 0, 1, 1)
        self.joins = set(joins)  # part indices i whose start may differ from the previous end
        self.tolerance = tolerance
        self.first = first  # the catalogue's first point
        self.kinds = kinds  # the catalogue's sequence of kinds, 'L' and 'C'
        self.landmarks = landmarks  # points (x, y[, tolerance]) the outline passes, within 0.002
        self.inside = inside  # every point, control points included, lies in the unit box
        self.check()

    def fail(self, what):
        raise SystemExit(f'shape {self.number}: {what}')

    def check(self):
        parts = self.parts
        nl = sum(p.kind == 'L' for p in parts)
        nc = sum(p.kind == 'C' for p in parts)
        if (nl, nc) != (self.lines, self.beziers):
            self.fail(f'{nl} lines and {nc} Beziers, not {self.lines} and {self.beziers}')
        if self.kinds is not None and ''.join(p.kind for p in parts) != self.kinds:
            self.fail(f"kinds {''.join(p.kind for p in parts)}, not {self.kinds}")
        if self.first is not None and math.dist(parts[0].start, self.first) > 1e-9:
            self.fail(f'first point {parts[0].start}, not {self.first}')
        for mark in self.landmarks:
            q, limit = mark[:2], (mark[2] if len(mark) > 2 else 0.002)
            d = distance_to(parts, q)
            if d > limit:
                self.fail(f'passes {d:.4f} from the landmark {q}')
        for i, p in enumerate(parts):
            prev = parts[i - 1]
            if i not in self.joins and prev.end != p.start:
                self.fail(f'part {i} starts at {p.start}, part {(i - 1) % len(parts)} ends at {prev.end}')
            if p.kind == 'L' and p.start == p.end:
                self.fail(f'part {i} has no length')
        area = signed_area(parts)
        if abs(area) < 0.005:
            self.fail(f'area {area}')
        if (area < 0) != self.ccw:
            self.fail('runs ' + ('counter-clockwise' if area < 0 else 'clockwise'))
        x0, y0, x1, y1 = bounds(parts)
        ex0, ey0, ex1, ey1 = self.extents
        tol = self.tolerance
        for got, want, name in ((x0, ex0, 'left'), (y0, ey0, 'top'), (x1, ex1, 'right'), (y1, ey1, 'bottom')):
            if abs(got - want) > tol:
                self.fail(f'{name} extent {got:.4f}, not {want}')
        if x0 < -0.0005 or y0 < -0.0005 or x1 > 1.0005 or y1 > 1.0005:
            self.fail('leaves the unit box')
        if self.inside:
            for i, p in enumerate(parts):
                if any(not (0 <= c <= 1) for q in p.pts for c in q):
                    self.fail(f'part {i} has a point outside the unit box: {p.pts}')
        for side, name in zip(self.borders, 'TRBL'):
            for k in side:
                if not 0 <= k < len(parts):
                    self.fail(f'border {name} names part {k}')
        self.check_border_runs()

    def check_border_runs(self):
        """Each border list joins into a run: top left to right, right downwards, bottom right to
        left, left upwards."""
        for b, (side, name) in enumerate(zip(self.borders, 'TRBL')):
            if not side:
                continue
            first = self.parts[side[0]].start
            last = self.parts[side[-1]].end
            axis, sign = [(0, 1), (1, 1), (0, -1), (1, -1)][b]
            if (last[axis] - first[axis]) * sign <= 0:
                self.fail(f'border {name} runs the wrong way ({first} to {last})')

    def cpp(self):
        lines = wrap_steps(f'    {{{self.number}, {{{cpp_num(self.parts[0].start[0])}, {cpp_num(self.parts[0].start[1])}}}, {{',
                           cpp_steps(self.parts, self.joins), '        ')
        lines[-1] += '},'
        borders = ', '.join('{' + ', '.join(str(k) for k in side) + '}' for side in self.borders)
        rect = 'Whole' if self.rect is None else 'Rect(' + ', '.join(cpp_num(v) for v in self.rect) + ')'
        lines.append(f'        {self.envelope}, {{{borders}}}, {rect}}},')
        return '\n'.join(lines)


def cpp_num(v):
    """A coordinate as the rows write it: three decimals at most, no trailing zeros."""
    s = f'{v:.3f}'.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def cpp_steps(parts, joins=()):
    """The steps of ShapeRows.h for the parts: L, C, and M before a part that starts away from
    the previous end (a join)."""
    steps = []
    for i, p in enumerate(parts):
        if i in joins and i > 0:
            # The part starts away from the previous end: the path joins them by a line.
            steps.append(f'M({cpp_num(p.start[0])}, {cpp_num(p.start[1])})')
        if p.kind == 'L':
            steps.append(f'L({cpp_num(p.end[0])}, {cpp_num(p.end[1])})')
        else:
            c1, c2, e = p.pts[1], p.pts[2], p.pts[3]
            steps.append(f'C({cpp_num(c1[0])}, {cpp_num(c1[1])}, {cpp_num(c2[0])}, {cpp_num(c2[1])}, '
                         f'{cpp_num(e[0])}, {cpp_num(e[1])})')
    return steps


def wrap_steps(head, steps, indent):
    """The head and the steps, comma-separated, in lines of at most 118 characters."""
    lines, line = [], head
    for k, st in enumerate(steps):
        piece = st + (', ' if k + 1 < len(steps) else '')
        if len(line) + len(piece) > 118:
            lines.append(line.rstrip())
            line = indent
        line += piece
    lines.append(line)
    return lines


def write_rows(rows, function, script, path):
    numbers = [r.number for r in rows]
    if len(set(numbers)) != len(numbers):
        raise SystemExit('a number twice')
    out = [f'// Generated by {script}: edit the script, not this file.',
           '// clang-format off',
           '#include "shapes/single/DesignedShapes.h"', '',
           'using namespace ShapeRows;', '',
           f'std::vector<TShapeRow> {function}()', '{', '    return {']
    for r in sorted(rows, key=lambda r: r.number):
        out.append(r.cpp())
    out += ['    };', '}', '']
    with open(path, 'w') as f:
        f.write('\n'.join(out))


def main(rows_function, function, script, path):
    rows, failed = [], []
    for make in rows_function():
        try:
            rows.append(make())
        except SystemExit as e:
            failed.append(str(e))
    for f in failed:
        print(f)
    if failed:
        raise SystemExit(f'{len(failed)} shapes failed')
    if '--write' in sys.argv:
        write_rows(rows, function, script, path)
        print(f'{len(rows)} rows written to {path}')
    else:
        print(f'{len(rows)} rows checked')


# --- sections ------------------------------------------------------------------------------------

def fill(parts, beziers, lines=None):
    """A section with its Beziers (and lines) split up to the counts it must have."""
    return split_to(parts, beziers, lines)


def cut_at_extreme(parts, which):
    """Splits the part that holds the figure's extreme point ('xmin', 'xmax', 'ymin', 'ymax') there
    and answers the parts with the index of the part that now starts at that point."""
    axis = 0 if which[0] == 'x' else 1
    sign = 1 if which.endswith('max') else -1
    best = None
    for i, p in enumerate(parts):
        n = 400 if p.kind == 'C' else 1
        for k in range(n + 1):
            t = k / n
            v = p.point(t)[axis] * sign
            if best is None or v > best[0] + 1e-12:
                best = (v, i, t)
    _, i, t = best
    # refine t by ternary search on a Bezier
    p = parts[i]
    if p.kind == 'C' and 0 < t < 1:
        lo, hi = max(0.0, t - 1 / 400), min(1.0, t + 1 / 400)
        for _ in range(60):
            m1, m2 = lo + (hi - lo) / 3, hi - (hi - lo) / 3
            if p.point(m1)[axis] * sign < p.point(m2)[axis] * sign:
                lo = m1
            else:
                hi = m2
        t = (lo + hi) / 2
    parts = list(parts)
    if t <= 1e-6:
        return parts, i
    if t >= 1 - 1e-6:
        return parts, (i + 1) % len(parts)
    a, b = p.split(t)
    parts[i:i + 1] = [a, b]
    return parts, i + 1


def sections(parts, *points):
    """Cuts a closed figure at the extremes named in order ('xmin', 'xmax', ...), each cut after
    the previous one in the outline's order, and answers the runs between them, the first run
    starting at the first cut."""
    starts = []
    for which in points:
        parts, k = cut_at_extreme(parts, which)
        starts.append(parts[k].start)
    index = [next(i for i, p in enumerate(parts) if p.start == q) for q in starts]
    first = index[0]
    parts = start_at(parts, first)
    n = len(parts)
    offsets = [(c - first) % n for c in index] + [n]
    return [parts[offsets[j]:offsets[j + 1]] for j in range(len(index))]


def borders_of(section_lengths, assign):
    """Border lists from consecutive sections: assign names each section's side ('T', 'R', 'B',
    'L' or None)."""
    lists = {s: [] for s in 'TRBL'}
    k = 0
    for length, side in zip(section_lengths, assign):
        if side:
            lists[side] += list(range(k, k + length))
        k += length
    return [lists['T'], lists['R'], lists['B'], lists['L']]


def bulge(p0, p1, amount, skew=0.0):
    """A Bezier from p0 to p1 whose controls stand off the chord by amount times its length:
    outwards (to the left of the way, on screen) when positive, inwards when negative. skew moves
    both controls along the chord (towards p1 when positive)."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    n = (dy, -dx)
    c1 = (p0[0] + dx * (1 / 3 + skew) + n[0] * amount * 1.33, p0[1] + dy * (1 / 3 + skew) + n[1] * amount * 1.33)
    c2 = (p0[0] + dx * (2 / 3 + skew) + n[0] * amount * 1.33, p0[1] + dy * (2 / 3 + skew) + n[1] * amount * 1.33)
    return Part('C', [p0, c1, c2, p1])


def polyline(points, closed=False):
    parts = [Part('L', [points[i], points[i + 1]]) for i in range(len(points) - 1)]
    if closed:
        parts.append(Part('L', [points[-1], points[0]]))
    return parts


def path(start, *steps):
    """Parts from a start point: (x, y) a line, ('b', x, y, amount[, skew]) a bulging Bezier,
    ('c', c1x, c1y, c2x, c2y, x, y) a Bezier, ('t', d0, d1, x, y[, k0, k1]) a Bezier by its
    directions, ('a', cx, cy, rx, ry, a0, a1[, pieces]) an elliptical arc, ('s', [points], d0,
    d1) a smooth run."""
    pen = Pen(*start)
    for s in steps:
        if not isinstance(s[0], str):
            pen.L(*s)
        elif s[0] == 'b':
            part = bulge(pen.at, (s[1], s[2]), s[3], s[4] if len(s) > 4 else 0.0)
            pen.parts.append(part)
            pen.at = part.end
        elif s[0] == 'c':
            pen.C(*s[1:])
        elif s[0] == 't':
            pen.T(*s[1:])
        elif s[0] == 'a':
            pen.arc(*s[1:])
        elif s[0] == 's':
            pen.smooth(s[1], *(s[2:]))
    return pen.parts


def circle_point(cx, cy, r, angle):
    a = math.radians(angle)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def circle_meet(c0, r0, c1, r1, outer_side):
    """The meeting point of two circles on the side of the line c0-c1 that the point outer_side
    lies on."""
    d = math.dist(c0, c1)
    a = (r0 * r0 - r1 * r1 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, r0 * r0 - a * a))
    ux, uy = (c1[0] - c0[0]) / d, (c1[1] - c0[1]) / d
    m = (c0[0] + a * ux, c0[1] + a * uy)
    p1 = (m[0] - h * uy, m[1] + h * ux)
    p2 = (m[0] + h * uy, m[1] - h * ux)
    return p1 if math.dist(p1, outer_side) < math.dist(p2, outer_side) else p2


def angle_of(c, p):
    return math.degrees(math.atan2(p[1] - c[1], p[0] - c[0]))


def cw_sweep(a0, a1):
    """The clockwise (on screen: growing angle) sweep from a0 to a1, in (0, 360]."""
    s = (a1 - a0) % 360
    return s if s > 1e-9 else 360
