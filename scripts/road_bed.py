"""The bed a road lies on: the ground samples of every terrain cell the road crosses, set to the
road's own height there, so the drawn ground meets the road's edges at the road's lift all along
(no ground poking through the edge in a row of teeth, no edge hanging over a hollow) and the
wheels, which run on the ground, run at the road's height across its whole width.

A road is drawn flat across, straight from one point of its centre line to the next. A terrain
is a grid of samples, each cell two triangles; a cell the road crosses whose corners all lie on
the road's surface carries that surface, so the ground beside the road's edge continues the road
to the end of the cell and the land takes over from the next one. Only the standard library.
"""
import math

PROBE = 0.5  # metres between the points that find the cells under a road
MARGIN = 0.5  # metres beyond the road's edges whose cells count as under it
CLEAR = 0.04  # metres the ground stays under a road's surface at the least


def _segments(line):
    return [(a, b) for a, b in zip(line, line[1:]) if math.hypot(b[0] - a[0], b[2] - a[2]) > 1e-6]


def _surface(segments, x, z):
    """The height of the road's surface (flat across) at its point nearest to (x, z)."""
    best, height = float("inf"), 0.0
    for a, b in segments:
        dx, dz = b[0] - a[0], b[2] - a[2]
        t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[2]) * dz) / (dx * dx + dz * dz)))
        d = math.hypot(x - a[0] - t * dx, z - a[2] - t * dz)
        if d < best:
            best, height = d, a[1] + t * (b[1] - a[1])
    return height


def _drawn(heights, grid, x, z):
    """The ground as a terrain mesh draws it there: each cell cut from its south-west corner to
    its north-east one."""
    x0, z0, step, columns, _ = grid
    c, r = math.floor((x - x0) / step), math.floor((z - z0) / step)
    fc, fr = (x - x0) / step - c, (z - z0) / step - r
    a, b = heights[r * columns + c], heights[r * columns + c + 1]
    d, e = heights[(r + 1) * columns + c], heights[(r + 1) * columns + c + 1]
    if fr >= fc:
        return a + (e - d) * fc + (d - a) * fr
    return a + (b - a) * fc + (e - b) * fr


def conform(heights, grid, roads, lift, keep=None):
    """Sets `heights` (row by row from the grid's south-west corner, metres) under each road to its
    surface. `grid` is (x0, z0, step, columns, rows); `roads` is a list of (centre line [(x, y, z)],
    width), the line at the height of the ground the road is drawn `lift` metres over. A sample
    where `keep(x, z)` holds (in a pool's basin) stays as it is: ground lifted there would stand
    dry inside the water."""
    x0, z0, step, columns, rows = grid
    for line, width in roads:
        segments = _segments(line)
        half = width / 2 + MARGIN
        # Each probe's cell and the road's height there.
        probes = {}
        for a, b in segments:
            dx, dz = b[0] - a[0], b[2] - a[2]
            length = math.hypot(dx, dz)
            fx, fz = dx / length, dz / length
            # Past both ends by half a width, which covers the wedge a bend's mitre adds outside.
            along, across = math.ceil((length + width) / PROBE), math.ceil(2 * half / PROBE)
            for i in range(along + 1):
                s = -width / 2 + (length + width) * i / along
                y = a[1] + (b[1] - a[1]) * s / length
                for j in range(across + 1):
                    o = -half + 2 * half * j / across
                    x, z = a[0] + fx * s + fz * o, a[2] + fz * s - fx * o
                    c, r = math.floor((x - x0) / step), math.floor((z - z0) / step)
                    if 0 <= c < columns - 1 and 0 <= r < rows - 1:
                        # Only points on this stretch of road tell its height; the rest only
                        # find the cells it reaches into.
                        on = 0 <= s <= length and abs(o) <= width / 2
                        probes.setdefault((c, r), []).extend([(x, z, y)] if on else [])
        corners = {(c + i, r + k) for c, r in probes for i in (0, 1) for k in (0, 1)}
        for c, r in corners:
            if keep is None or not keep(x0 + c * step, z0 + r * step):
                heights[r * columns + c] = _surface(segments, x0 + c * step, z0 + r * step)
        # A cell's two flat triangles cannot follow the road's every change of grade: where one
        # would stand over the road, its corners go down by the most it does, and as every point
        # of a triangle is a blend of its corners, none of it is left over the road.
        lower = {}
        for (c, r), points in probes.items():
            for x, z, y in points:
                over = _drawn(heights, grid, x, z) - y - (lift - CLEAR)
                if over <= 0:
                    continue
                upper = (z - z0) / step - r >= (x - x0) / step - c
                for corner in ((c, r), (c + 1, r + 1), (c, r + 1) if upper else (c + 1, r)):
                    lower[corner] = max(lower.get(corner, 0.0), over)
        for (c, r), by in lower.items():
            heights[r * columns + c] -= by
