"""The drivable mission levels, built from their designs in scripts/levels/<mode>/levelNN.json.

A design is what a designer reads and changes (scripts/levels/README.md tells every key): the
route's corner points with their heights, the road width, the time limit, the autopilot's
cruising speed, the water, the obstacles and the mode's features (canyon walls, cliff drops).
From it this module builds the level: the centre line through the corners, the ground around it
(one list of height samples for the drawn terrain and its collider), the road lying on that
ground, the goal, the water, the obstacles, the guard rails where the ground falls away beside
the road, the walls at the world's edge and, on the roadside levels, the checkpoints, the stone
and the crowd. Only the standard library; make-mission-scenes calls it.
"""
import json
import math
import random
from pathlib import Path

import road_bed
from scene_kit import box_collider, comp, mesh, num, obj, vec

DESIGNS = Path(__file__).resolve().parent / "levels"

# Levels that carry a checkpoint route, a falling stone and a crowd, in every mode.
ROADSIDE_LEVELS = {1, 4, 7}
CHECKPOINTS_PER_ROUTE = 3

GRID = 5  # metres between terrain samples
MARGIN = 70  # metres of ground around the route's box, the rim included
RIM = 30  # the last metres of ground before the edge rise into a wall of hills
WALL_HEIGHT = 120  # the invisible wall on the rim; nothing drives or falls past it
ROAD_LIFT = 0.1  # the drawn road lies just over the ground it is carried by
NEAR = 60  # past this the road no longer shapes the ground
BUCKET = 20  # metres a side of the squares the road's segments are filed under
SHOULDER = 4  # metres of level ground either side of the road before the land takes over
RAIL_DROP = 2.5  # ground this far below the road beside it gets a guard rail
STONE_MOUND = 14  # metres from the road's edge to the top of the stone's mound
ROCK_SINK = 0.15  # the share of an obstacle rock's height below the ground, so it sits rather than balances
LOG_DIAMETER = 0.6  # a fallen trunk across the road, lying well over half sunk into it
# Metres of it over the ground the wheels run on (the drawn road lies ROAD_LIFT over that): a bump the
# shop's lowest body (a third of a metre up at rest) clears with a quarter of that to spare for its
# springs to give, never a step that stops a vehicle or holds it by its belly.
LOG_PROUD = 0.25
FINISH_PROUD = 0.01  # metres the finish line's white strip lies over the road (scene files keep centimetres)
# A pool lies in a basin: its surface WATER_BELOW the road, the ground dipping to POOL_DEPTH under the
# surface in its middle and rising to meet it SHORE metres outside its trigger (the 5 m samples round
# the shore off, so the water seen covers the water touched), then on to a bank BANK over the surface.
WATER_BELOW = 0.25
POOL_DEPTH = 1.1
SHORE = 1.5
BANK = 0.35
POOL_CORNER = 3.0  # metres of rounding at the basin's corners
POOL_LEAST = 8.0  # metres across a pool keeps when the road's bed takes its road side
WATER_CELL = 1.0  # metres between the corners of a pool's drawn surface, which carry its depth
WATER_MARGIN = 6.0  # metres of drawn surface past the trigger on every side, hidden where the bank rises


def level_count(mode_dir):
    """How many levels a mode has: its design files level01.json, level02.json, ... without a gap."""
    names = sorted(p.name for p in (DESIGNS / mode_dir).glob("level*.json"))
    expected = [f"level{n + 1:02d}.json" for n in range(len(names))]
    if names != expected:
        raise SystemExit(f"{DESIGNS / mode_dir}: the designs must be {expected[0]} onwards without a gap, "
                         f"found {names}")
    return len(names)


def design(mode_dir, level):
    """The design of level `level` (0-based) of a mode."""
    path = DESIGNS / mode_dir / f"level{level + 1:02d}.json"
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data["_path"] = path
    for key in ("time_limit", "cruise_kmh", "road_width", "route"):
        if key not in data:
            raise SystemExit(f"{path}: no \"{key}\"")
    if len(data["route"]) < 3:
        raise SystemExit(f"{path}: a route needs at least three points")
    return data


def check_bends(data, pts):
    """A bend tighter than the road is wide folds the road over itself: refuse the design."""
    least = data["road_width"] / 2 + 3
    for a, b, c in zip(pts, pts[1:], pts[2:]):
        turn = abs((math.atan2(c[0] - b[0], c[2] - b[2]) - math.atan2(b[0] - a[0], b[2] - a[2]) + math.pi)
                   % (2 * math.pi) - math.pi)
        if turn > 1e-6 and math.hypot(c[0] - b[0], c[2] - b[2]) / turn < least:
            raise SystemExit(f"{data['_path']}: the bend at x {b[0]}, z {b[2]} is tighter than {least} m; "
                             "spread its points")


def smoothstep(t):
    """0 below 0, 1 above 1, an S-curve between."""
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def heading(a, b):
    """Degrees of yaw from a towards b (+Z is 0, +X is 90)."""
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def side(a, b):
    """The unit vector to the right of the way from a to b, on the ground."""
    dx, dz = b[0] - a[0], b[2] - a[2]
    n = math.hypot(dx, dz) or 1
    return (dz / n, -dx / n)


def centre_line(corners, step):
    """Points every `step` metres or so along a smooth curve through the corners [x, z, y]; each
    corner is a point of the line."""
    p = [(c[0], c[2], c[1]) for c in corners]
    ends = [tuple(2 * p[0][k] - p[1][k] for k in range(3))] + p + [tuple(2 * p[-1][k] - p[-2][k] for k in range(3))]
    out = []
    for i in range(1, len(ends) - 2):
        p0, p1, p2, p3 = ends[i - 1], ends[i], ends[i + 1], ends[i + 2]
        n = max(1, math.ceil(math.hypot(p2[0] - p1[0], p2[2] - p1[2]) / step))
        for k in range(n):
            t = k / n
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t
                                    + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in range(3)))
    out.append(p[-1])
    return [(round(x, 2), round(y, 2), round(z, 2)) for x, y, z in out]


class Track:
    """One level's route and the ground around it, from its design."""

    def __init__(self, data, style, stone=False):
        self.data = data
        self.stone = stone
        self.style = style
        self.width = data["road_width"]
        self.pts = centre_line(data["route"], data.get("step", 8))
        check_bends(data, self.pts)
        self.line = self._road_line()
        self.cum = [0.0]
        for a, b in zip(self.pts, self.pts[1:]):
            self.cum.append(self.cum[-1] + math.dist(a, b))
        self.flat = self.width / 2 + SHOULDER
        self._seg = [(a, b, b[0] - a[0], b[2] - a[2]) for a, b in zip(self.line, self.line[1:])]
        self._idw = self.line[::3]
        self._ranges = {}
        self._index()
        rng = random.Random(data.get("seed", 1))
        self._waves = [(rng.uniform(0.015, 0.03), rng.uniform(0.015, 0.03), rng.uniform(0, 2 * math.pi), 1.0),
                       (rng.uniform(0.04, 0.07), rng.uniform(0.04, 0.07), rng.uniform(0, 2 * math.pi), 0.5),
                       (rng.uniform(0.1, 0.14), rng.uniform(0.1, 0.14), rng.uniform(0, 2 * math.pi), 0.2)]
        self._dune = (rng.uniform(0, math.pi), rng.uniform(0, 2 * math.pi))
        xs, zs = [p[0] for p in self.line], [p[2] for p in self.line]
        self.zmin, self.zmax = min(zs), max(zs)
        self.x0 = math.floor((min(xs) - MARGIN) / GRID) * GRID
        self.x1 = math.ceil((max(xs) + MARGIN) / GRID) * GRID
        self.z0 = math.floor((min(zs) - MARGIN) / GRID) * GRID
        self.z1 = math.ceil((max(zs) + MARGIN) / GRID) * GRID
        self.pads = []
        self.pools = []
        self.mounds = []
        self._plan_pads()
        self._grid()

    def _road_line(self):
        """The route with road beyond both ends, so the spawn and the goal do not sit on an edge."""
        a, b = self.pts[0], self.pts[1]
        n = math.hypot(b[0] - a[0], b[2] - a[2]) or 1
        lead = (a[0] - (b[0] - a[0]) / n * 12, a[1], a[2] - (b[2] - a[2]) / n * 12)
        end, before = self.pts[-1], self.pts[-2]
        tail = (end[0] + (end[0] - before[0]) * 2, end[1], end[2] + (end[2] - before[2]) * 2)
        return [lead] + self.pts + [tail]

    # -- along the route

    def at(self, fraction):
        """The point at that fraction of the route's length, the way there and the index of its segment."""
        d = fraction * self.cum[-1]
        i = max(0, min(len(self.pts) - 2, next((k for k in range(len(self.cum) - 1) if self.cum[k + 1] >= d), 0)))
        a, b = self.pts[i], self.pts[i + 1]
        t = (d - self.cum[i]) / ((self.cum[i + 1] - self.cum[i]) or 1)
        return tuple(a[k] + (b[k] - a[k]) * t for k in range(3)), (a, b), i

    def beside(self, fraction, offset):
        """The ground point `offset` metres to the right (negative: left) of the route there."""
        p, (a, b), _ = self.at(fraction)
        rx, rz = side(a, b)
        x, z = p[0] + rx * offset, p[2] + rz * offset
        return (x, self.height(x, z), z)

    def fraction_range(self, span):
        """The route's segment indices (of `line`) between two fractions."""
        key = tuple(span)
        if key not in self._ranges:
            self._ranges[key] = self._fraction_range(span)
        return self._ranges[key]

    def _fraction_range(self, span):
        """The uncached answer of fraction_range."""
        lo = self.at(span[0])[2] + 1
        hi = self.at(span[1])[2] + 1
        return lo, hi

    # -- the ground

    def _index(self):
        """For each BUCKET-metre square of the ground, the segments within NEAR metres of it."""
        self._buckets = {}
        for i, (a, b, dx, dz) in enumerate(self._seg):
            lo_x = math.floor((min(a[0], b[0]) - NEAR) / BUCKET)
            hi_x = math.floor((max(a[0], b[0]) + NEAR) / BUCKET)
            lo_z = math.floor((min(a[2], b[2]) - NEAR) / BUCKET)
            hi_z = math.floor((max(a[2], b[2]) + NEAR) / BUCKET)
            for bx in range(lo_x, hi_x + 1):
                for bz in range(lo_z, hi_z + 1):
                    self._buckets.setdefault((bx, bz), []).append(i)

    def _nearest(self, x, z):
        """Distance to the road's centre line (infinite past NEAR metres), the road's height
        there, the segment and the side (1 right, -1 left)."""
        best = (float("inf"), 0.0, -1, 0.0)
        for i in self._buckets.get((math.floor(x / BUCKET), math.floor(z / BUCKET)), ()):
            a, b, dx, dz = self._seg[i]
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[2]) * dz) / ((dx * dx + dz * dz) or 1)))
            px, pz = a[0] + t * dx, a[2] + t * dz
            d = math.hypot(x - px, z - pz)
            if d < best[0]:
                cross = dx * (z - a[2]) - dz * (x - a[0])  # positive on the left
                best = (d, a[1] + t * (b[1] - a[1]), i, -1.0 if cross > 0 else 1.0)
        return best

    def _land(self, x, z):
        """The mode's own ground beyond the road, metres over the road's nearby height."""
        s = self.style
        hill = sum(a * (0.5 + 0.5 * math.sin(fx * x + ph) * math.cos(fz * z + 0.7 * ph))
                   for fx, fz, ph, a in self._waves)
        y = s["hills"] * self.data.get("hills", 1.0) * (0.1 + 0.9 * hill / 1.7)
        if s.get("dunes"):
            ang, ph = self._dune
            u = x * math.cos(ang) + z * math.sin(ang)
            ridge = abs(math.sin(u / 22 + ph + 0.6 * math.sin(z / 40)))
            y += s["dunes"] * ridge ** 1.5
        return y

    def _plan_pads(self):
        """Basins under the water and mounds for the stone, so they sit on even ground."""
        for w in self.data.get("water", []):
            self.pools.append(self.pool(w))
            x, z, _, _, _, _ = self.pools[-1]
            self.pads.append((x, z, max(self.pools[-1][4]) + 2, self.pools[-1][5]))
        if self.stone:
            s = self.stone_side()
            x, y, z = self._beside_raw(0.5, s * (self.width / 2 + STONE_MOUND))
            self.mounds.append((x, z, 3, y + 6))

    def pool(self, w):
        """A pool of the design: its centre x and z, its axes across and along (unit vectors on the
        ground), its half size across and along, and the height of its surface."""
        # The road's bed takes every ground cell the road crosses, and a cell reaches up to its
        # diagonal past the road's edge: water nearer than that would lie over lifted ground, a
        # trigger the player cannot see. Such a pool gives up its road side (and its shore), its far
        # side stays, and keeps at least POOL_LEAST across.
        near, far = w["offset"] - w["size"][0] / 2, w["offset"] + w["size"][0] / 2
        near = max(near, self.width / 2 + road_bed.MARGIN + GRID * math.sqrt(2) + SHORE)
        far = max(far, near + POOL_LEAST)
        x, y, z = self._beside_raw(w["at"], self.side_of(w) * (near + far) / 2)
        _, (a, b), _ = self.at(w["at"])
        across = side(a, b)
        along = (-across[1], across[0])
        return (x, z, across, along, ((far - near) / 2, w["size"][1] / 2), y - WATER_BELOW)

    @staticmethod
    def shore_distance(pool, x, z):
        """Metres from x, z to the pool's shoreline, a rounded rectangle SHORE outside its trigger;
        negative inside."""
        px, pz, across, along, (hx, hz), _ = pool
        u = (x - px) * across[0] + (z - pz) * across[1]
        v = (x - px) * along[0] + (z - pz) * along[1]
        r = POOL_CORNER
        qx, qz = abs(u) - (hx + SHORE - r), abs(v) - (hz + SHORE - r)
        return math.hypot(max(qx, 0.0), max(qz, 0.0)) + min(max(qx, qz), 0.0) - r

    @staticmethod
    def _basin(pool, x, z, h):
        """Where the basin of `pool` wants the ground at x, z (where it stands at h now), and how
        strongly (0 to 1). Past the shore the ground stands at least at the bank's height as far as
        the drawn surface reaches and a little beyond, so no lower land lets the water spill."""
        surface = pool[5]
        d = Track.shore_distance(pool, x, z)
        if d < 0:
            return surface - POOL_DEPTH * smoothstep(-d / 4), 1.0
        # A low bank a sample wide, so the ground between a sample in the water and one beyond it
        # crosses the surface near the shoreline, even under a steep hillside; then the land comes back.
        bank = surface + BANK * smoothstep(d / 3)
        want = bank + max(h - bank, 0.0) * smoothstep((d - GRID) / 8)
        return want, 1 - smoothstep((d - (WATER_MARGIN - SHORE + 3)) / 8)

    def stone_side(self):
        """1 when the stone's mound stands right of the road halfway along, -1 when left."""
        return self.side_of({"at": 0.5, "side": self.data.get("stone_side", "high")})

    def side_of(self, thing):
        """1 for right, -1 for left; "high" is the side where the ground stands higher."""
        s = thing["side"]
        if s == "high":
            if "_high" not in thing:
                right = self.height(*self._beside_raw(thing["at"], 22)[::2])
                left = self.height(*self._beside_raw(thing["at"], -22)[::2])
                thing["_high"] = 1 if right >= left else -1
            return thing["_high"]
        return {"right": 1, "left": -1}.get(s, s)

    def _beside_raw(self, fraction, offset):
        """The point `offset` metres right of the route there, at the road's height."""
        p, (a, b), _ = self.at(fraction)
        rx, rz = side(a, b)
        return (p[0] + rx * offset, p[1], p[2] + rz * offset)

    def height(self, x, z):
        """The ground's height there, in metres, as the samples are made."""
        d, yr, seg, sign = self._nearest(x, z)
        num_w = den_w = 0.0
        for px, py, pz in self._idw:
            q = (x - px) * (x - px) + (z - pz) * (z - pz) + 100.0
            w = 1.0 / (q * q)
            num_w += w * py
            den_w += w
        far = num_w / den_w + self._land(x, z)
        rise = self.style["rise"]
        # Walls and drops give way to the land again towards NEAR metres out.
        fade = smoothstep((d - NEAR + 20) / 20)
        for span in self.data.get("canyons", []):
            lo, hi = self.fraction_range(span["span"])
            if lo <= seg <= hi:
                far += (max(far, yr + span["height"]) - far) * (1 - fade)
                # Over two samples: a wall rising within one reads on the 5 m grid as a row of teeth.
                rise = 10
        for cliff in self.data.get("cliffs", []):
            lo, hi = self.fraction_range(cliff["span"])
            if lo <= seg <= hi and sign == {"right": 1, "left": -1}[cliff["side"]]:
                far += (min(far, yr - cliff["drop"]) - far) * (1 - fade)
                rise = 6
        # Ground below the start and past the goal: a valley below, the mountain above.
        valley = self.style.get("valley", 0)
        if valley:
            if z < self.zmin:
                far -= valley * (self.zmin - z)
            elif z > self.zmax:
                far += valley * (z - self.zmax)
        # A steep rise starts a sample and a half out from the road's edge, so no slope between two
        # samples reaches over the road.
        start = self.flat if rise >= 12 else max(self.flat, self.width / 2 + GRID * 1.5)
        h = far if seg < 0 else yr + (far - yr) * smoothstep((d - start) / rise)
        # Hollows and mounds stop short of every road, this level's other bends included.
        clear = smoothstep((d - self.width / 2 - 1) / 3)
        for pool in self.pools:
            want, weight = self._basin(pool, x, z, h)
            h += (want - h) * weight * clear
        for px, pz, radius, py in self.mounds:
            h = max(h, h + (py - h) * (1 - smoothstep((math.hypot(x - px, z - pz) - radius) / 8)) * clear)
        edge = min(x - self.x0, self.x1 - x, z - self.z0, self.z1 - z)
        h += self.style["rim"] * smoothstep((RIM - edge) / RIM)
        return h

    def _grid(self):
        """The samples, row by row from the south-west corner, as fractions of the height range."""
        self.columns = (self.x1 - self.x0) // GRID + 1
        self.rows = (self.z1 - self.z0) // GRID + 1
        raw = [self.height(self.x0 + c * GRID, self.z0 + r * GRID)
               for r in range(self.rows) for c in range(self.columns)]
        road_bed.conform(raw, (self.x0, self.z0, GRID, self.columns, self.rows), [(self.line, self.width)],
                         ROAD_LIFT, keep=lambda x, z: any(self.shore_distance(p, x, z) < 0 for p in self.pools))
        self.base = math.floor(min(raw) - 0.5)
        self.top = math.ceil(max(raw) - self.base + 0.5)
        self.samples = [round((h - self.base) / self.top, 5) for h in raw]

    def sampled_height(self, x, z):
        """The ground as the samples have it there, blended from the four around the point."""
        c = min(max((x - self.x0) / GRID, 0.0), self.columns - 1.001)
        r = min(max((z - self.z0) / GRID, 0.0), self.rows - 1.001)
        c0, r0 = int(c), int(r)
        fc, fr = c - c0, r - r0

        def at(rr, cc):
            return self.samples[rr * self.columns + cc] * self.top + self.base
        top = (1 - fc) * at(r0, c0) + fc * at(r0, c0 + 1)
        bottom = (1 - fc) * at(r0 + 1, c0) + fc * at(r0 + 1, c0 + 1)
        return (1 - fr) * top + fr * bottom

    def centre(self):
        """Where the terrain object stands: the ground's centre at its lowest height."""
        return ((self.x0 + self.x1) / 2, self.base, (self.z0 + self.z1) / 2)

    def size(self):
        """The terrain's extent: width, height range, depth."""
        return [self.x1 - self.x0, self.top, self.z1 - self.z0]

    def bounds(self):
        """West, south, east and north edges of the ground."""
        return self.x0, self.z0, self.x1, self.z1


def mesh_assets(prefix, level, track):
    """The terrain and road mesh assets of a level."""
    return {
        f"{prefix}Terrain{level}": {"primitive": "terrain", "size": track.size(), "heightfield_columns": track.columns,
                                    "heights": track.samples,
                                    # The ground pictures repeat every 8 m, as square on the ground as the terrain.
                                    "uv_scale": [num(track.size()[0] / 8), num(track.size()[2] / 8)]},
        f"{prefix}Road{level}": {"primitive": "road", "width": track.width,
                                 "waypoints": [vec((p[0], p[1] + ROAD_LIFT, p[2])) for p in track.line]},
    }


def water_meshes(prefix, level, track):
    """Each pool's drawn surface: a grid whose height at each corner is the depth of the water over
    the ground there (0 on the bank), the form the water shader reads."""
    meshes = {}
    for n, w in enumerate(track.data.get("water", [])):
        px, pz, across, along, (hx, hz), surface = track.pools[n]
        ex, ez = 2 * hx + 2 * WATER_MARGIN, 2 * hz + 2 * WATER_MARGIN
        columns, rows = round(ex / WATER_CELL) + 1, round(ez / WATER_CELL) + 1
        depths = []
        for r in range(rows):
            v = -ez / 2 + ez * r / (rows - 1)
            for c in range(columns):
                u = -ex / 2 + ex * c / (columns - 1)
                x, z = px + across[0] * u + along[0] * v, pz + across[1] * u + along[1] * v
                # None past the shoreline, where a road running downhill past the pool may lie
                # below its surface: the water fades out at the shore and never laps over the road.
                inside = Track.shore_distance(track.pools[n], x, z) < 0
                depths.append(max(0.0, surface - track.sampled_height(x, z)) if inside else 0.0)
        deepest = max(0.1, math.ceil(max(depths) * 10) / 10)
        meshes[f"{prefix}Water{level}_{n}"] = {"primitive": "terrain", "size": [num(ex), deepest, num(ez)],
                                               "heightfield_columns": columns,
                                               "heights": [round(d / deepest, 4) for d in depths]}
    return meshes


def spawn_point(level, track):
    """On the road's start, facing along it."""
    a, b = track.pts[0], track.pts[1]
    return obj(f"Spawn{level}", pos=(a[0], a[1] + 1.2, a[2]), rot=(0, num(heading(a, b)), 0))


def _on_road(track, fraction, lift):
    """Position and rotation on the road at that fraction of the route, facing along it."""
    p, (a, b), _ = track.at(fraction)
    return dict(pos=(p[0], p[1] + lift, p[2]), rot=(0, heading(a, b), 0))


def _pitch(a, b):
    """Degrees to tilt something lying from a to b so that it climbs with them."""
    return -math.degrees(math.atan2(b[1] - a[1], math.hypot(b[0] - a[0], b[2] - a[2])))


def _slab(name, a, b, lateral, height, thickness, material, lift, reach=(0.0, 0.0)):
    """A box along the road from a to b, `lateral` metres to its right: a guard rail. `reach`
    lengthens it past a and past b by that many metres more than its usual overlap."""
    rx, rz = side(a, b)
    dh = math.hypot(b[0] - a[0], b[2] - a[2])
    pitch = _pitch(a, b)
    shift = (reach[1] - reach[0]) / 2 / (dh or 1)
    mid = [(a[k] + b[k]) / 2 + (b[k] - a[k]) * shift for k in range(3)]
    return obj(name, pos=(mid[0] + rx * lateral, mid[1] + lift, mid[2] + rz * lateral), rot=(pitch, heading(a, b), 0),
               scale=(thickness, height, math.hypot(dh, b[1] - a[1]) + 0.3 + reach[0] + reach[1]),
               components=[mesh("Box", material), box_collider()])


def _turn(a, b, c):
    """Degrees the way turns at b, from a towards c: positive to the right."""
    return (heading(b, c) - heading(a, b) + 180) % 360 - 180


def _outer_reach(turn, side_sign, out):
    """How far a rail `out` metres (its outer face) from the centre line must run on past a bend
    of `turn` degrees to meet the next one: on the bend's outside the two would leave a wedge open;
    on its inside they already cross."""
    if side_sign * turn >= 0:
        return 0.0
    return out * math.tan(math.radians(abs(turn)) / 2)


def goal_dressing(width, road_width, pitches=(0.0, 0.0)):
    """What a goal looks like, `width` wide, over a road `road_width` wide, its trigger's centre 1.5
    above the ground: the goal's own two children (what reaching it shows, and the light beam that
    reads from far away and goes out then), and an arch with chequered banners and a chequered line
    on the road, which stands beside the goal at the same place. The line lies on the drawn road
    from edge to edge, its two rows of squares tilted by `pitches` (degrees, as the road climbs to
    the goal and on past it: the road bends there). Only the look: the trigger stays the goal's."""
    ground = -1.5
    half = width / 2 + 0.6
    squares = 12
    rng = random.Random(int(width * 10))

    def drawn(mesh_name, material, shadow=True):
        fields = {} if shadow else {"cast_shadows": False}
        return comp("MeshRenderer", mesh=mesh_name, material=material, **fields)

    def banner(y):
        # A white strip two squares high with the black squares laid on it, a little proud.
        side = 2 * half / squares
        cells = [obj("Strip", pos=(0, y, 0), scale=(2 * half, 2 * side, 0.3),
                     components=[drawn("Box", "White", shadow=False)])]
        for r in range(2):
            for c in range(r % 2, squares, 2):
                cells.append(obj(f"Square{r}_{c}", pos=(-half + side * (c + 0.5), y + side * (r - 0.5), 0),
                                 scale=(side, side, 0.34), components=[drawn("Box", "Black", shadow=False)]))
        return cells

    def line_row(r, half):
        # One row of the line on the road, hinged where the road bends at the goal: a white strip a
        # square deep, its top FINISH_PROUD over the road, and the black squares twice that, close
        # enough to read as paint and far enough not to flicker.
        side = 2 * half / squares
        thick = 0.04
        along = side * (r - 0.5)
        y = FINISH_PROUD - thick / 2
        cells = [obj("Strip", pos=(0, y, along), scale=(2 * half, thick, side),
                     components=[drawn("Box", "White", shadow=False)])]
        for c in range(r % 2, squares, 2):
            cells.append(obj(f"Square{c}", pos=(-half + side * (c + 0.5), y + FINISH_PROUD, along),
                             scale=(side, thick, side), components=[drawn("Box", "Black", shadow=False)]))
        return obj(f"Row{r}", rot=(pitches[r], 0, 0), children=cells)

    confetti = [obj(f"Piece{k}", pos=(rng.uniform(-half, half), ground + rng.uniform(2, 9), rng.uniform(-3, 3)),
                    rot=(rng.uniform(0, 90), rng.uniform(0, 90), rng.uniform(0, 90)), scale=(0.35, 0.05, 0.25),
                    components=[drawn("Box", ("Red", "Yellow", "Blue", "Green", "White")[k % 5], shadow=False)])
                for k in range(40)]
    goal_children = [
        obj("Celebration", active=False, children=confetti),
        obj("GoalMarker", pos=(0, ground + 40, 0), scale=(5, 40, 5),
            components=[drawn("Cylinder", "GoalBeacon", shadow=False)]),
    ]
    posts = [obj(f"Post{s}", pos=(x * half, ground + 3.2, 0), scale=(0.5, 6.4, 0.5),
                 components=[drawn("Box", "GoalPost")]) for s, x in (("Left", -1), ("Right", 1))]
    flags = [obj(f"Flag{s}", pos=(x * half, ground + 6.9, 0), scale=(0.35, 1.0, 0.35),
                 components=[drawn("Cylinder", "GoalPost")],
                 children=[obj("Pennant", pos=(x * 1.6, 0.25, 0), scale=(4.0, 0.45, 0.2),
                               components=[drawn("Box", "GoalBanner")])])
             for s, x in (("Left", -1), ("Right", 1))]
    arch = [*posts, *flags,
            obj("Beam", pos=(0, ground + 6.1, 0), scale=(2 * half + 0.5, 0.4, 0.6), components=[drawn("Box", "GoalPost")]),
            obj("Banner", children=banner(ground + 5.2)),
            obj("FinishLine", pos=(0, ground + ROAD_LIFT, 0), children=[line_row(r, road_width / 2) for r in range(2)])]
    return goal_children, arch


def level_root(level, track, prefix, looks):
    """Level `level`: ground, road, goal, water, obstacles, rails, rim walls and roadside triggers."""
    data = track.data
    root = f"Levels/Level{level}"
    pts = track.pts
    width = track.width
    children = [
        # The picture and the wheels share the samples: the mesh asset and the collider carry the same list.
        obj("Terrain", pos=track.centre(),
            components=[mesh(f"{prefix}Terrain{level}", looks["ground"]),
                        comp("Collider", shape="heightfield", size=track.size(), heights=track.samples,
                             heightfield_columns=track.columns)]),
        obj("RoadSurface", components=[mesh(f"{prefix}Road{level}", looks["road"])]),
    ]

    end = pts[-1]
    goal_yaw = heading(pts[-2], end)
    goal_look, arch = goal_dressing(width + 2, width, (_pitch(pts[-2], end), _pitch(end, track.line[-1])))
    children.append(obj("Goal", tag="Complete", pos=(end[0], end[1] + 1.5, end[2]), rot=(0, goal_yaw, 0),
                        components=[box_collider((width + 2, 4, 4), trigger=True)], children=goal_look))
    children.append(obj("GoalArch", pos=(end[0], end[1] + 1.5, end[2]), rot=(0, goal_yaw, 0), children=arch))

    for n, w in enumerate(data.get("water", [])):
        # The trigger fills the pool's top half metre, half a metre below the road; the surface
        # drawn beside it lies on the trigger's top and spreads to the shore, the wheels wade in it.
        x, z, _, _, (hx, hz), surface = track.pools[n]
        _, (a, b), _ = track.at(w["at"])
        suffix = "" if n == 0 else str(n)
        children.append(obj(f"Water{suffix}", tag="Water", pos=(x, surface + WATER_BELOW - 0.5, z),
                            rot=(0, heading(a, b), 0),
                            scale=(2 * hx, 0.5, 2 * hz),
                            components=[box_collider(trigger=True)]))
        extent = [2 * hx + 2 * WATER_MARGIN, 2 * hz + 2 * WATER_MARGIN]
        children.append(obj(f"WaterSurface{suffix}", pos=(x, surface, z), rot=(0, heading(a, b), 0),
                            components=[comp("MeshRenderer", mesh=f"{prefix}Water{level}_{n}", material=looks["water"],
                                             cast_shadows=False, receive_shadows=False),
                                        comp("WaterBody", size=extent, spray=looks["water_spray"])]))

    # The obstacles' models fill the unit box, so each one's scale is its size and its unit box
    # collider is exactly what it shows.
    for n, r in enumerate(data.get("rocks", [])):
        p, (a, b), _ = track.at(r["at"])
        rx, rz = side(a, b)
        off = track.side_of(r) * (width / 2 + 1.2)
        size = r.get("size", [2.5, 2, 2.5])
        x, z = p[0] + rx * off, p[2] + rz * off
        children.append(obj(f"Rock{n}", pos=(x, p[1] + size[1] * (0.5 - ROCK_SINK), z), rot=(0, r.get("yaw", 0), 0),
                            scale=size, components=[mesh(f"Scenery{looks['rock']}", "Scenery"), box_collider()]))
    for n, at in enumerate(data.get("logs", [])):
        p, (a, b), _ = track.at(at)
        # Its top LOG_PROUD over the lowest ground under it, so it is no prouder anywhere along it;
        # tilted with the road, so its top lies parallel to the climb.
        rx, rz = side(a, b)
        ground = min(track.sampled_height(p[0] + rx * k * (width - 1) / 8, p[2] + rz * k * (width - 1) / 8)
                     for k in range(-4, 5))
        children.append(obj("Log" if n == 0 else f"Log{n}",
                            pos=(p[0], ground + LOG_PROUD - LOG_DIAMETER / 2, p[2]),
                            rot=(0, heading(a, b) + 90, _pitch(a, b)), scale=(LOG_DIAMETER, LOG_DIAMETER, width - 1),
                            components=[mesh(f"Scenery{looks['log']}", "Scenery"), box_collider()]))

    # Guard rails wherever the ground falls away beside the road.
    rails = []
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        x, z = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
        rx, rz = side(a, b)
        turns = (_turn(pts[i - 1], a, b) if i > 0 else 0.0, _turn(a, b, pts[i + 2]) if i + 2 < len(pts) else 0.0)
        for s in (-1, 1):
            out = track.height(x + rx * s * (track.flat + 5), z + rz * s * (track.flat + 5))
            if out < (a[1] + b[1]) / 2 - RAIL_DROP:
                lateral = width / 2 + 0.8
                reach = tuple(_outer_reach(t, s, lateral + 0.125) for t in turns)
                children.append(_slab(f"Rail{len(rails)}", a, b, s * lateral, 0.9, 0.25, looks["rail"], 0.45, reach))
                rails.append((a, b, s))

    # The world's edge: walls no vehicle passes on the rim of hills.
    x0, z0, x1, z1 = track.bounds()
    cy = track.base + WALL_HEIGHT / 2 - 10
    inset = RIM / 2
    for name, pos, size in [("EdgeWest", (x0 + inset, cy, (z0 + z1) / 2), (2, WALL_HEIGHT, z1 - z0)),
                            ("EdgeEast", (x1 - inset, cy, (z0 + z1) / 2), (2, WALL_HEIGHT, z1 - z0)),
                            ("EdgeSouth", ((x0 + x1) / 2, cy, z0 + inset), (x1 - x0, WALL_HEIGHT, 2)),
                            ("EdgeNorth", ((x0 + x1) / 2, cy, z1 - inset), (x1 - x0, WALL_HEIGHT, 2))]:
        children.append(obj(name, pos=pos, components=[box_collider(size)]))

    if level in ROADSIDE_LEVELS:
        children += roadside_triggers(level, track, root)
    children += scenery(level, track, prefix)
    children += roadside(level, track, prefix, rails, LEVEL_OBJECTS - 1 - sum(map(count_objects, children)))
    return obj(f"Level{level}", active=False, children=children,
               components=[comp("VehicleRoute", points=[vec(p) for p in pts], cruise_kmh=data["cruise_kmh"],
                                road_width=width)])


def count_objects(o):
    """The object and everything below it."""
    return 1 + sum(count_objects(c) for c in o.get("children", []))


def roadside_triggers(level, track, root):
    """The checkpoint route, the falling stone on its mound above the road and the crowd."""
    width = track.width
    route = f"{root}/CheckpointRoute"
    checkpoints = [
        obj(f"Checkpoint{i}", tag="Checkpoint", active=False,
            components=[mesh("Cylinder", "Yellow"), box_collider((width + 2, 4, 2), trigger=True),
                        comp("checkpoints", coinsound=f"{root}/CoinSound")],
            **_on_road(track, (i + 1) / (CHECKPOINTS_PER_ROUTE + 1), 1))
        for i in range(CHECKPOINTS_PER_ROUTE)
    ]
    # The stone rests on the ground on the high side of the road, a little behind its trigger, so
    # when it goes it rolls down across the road behind the vehicle.
    sx, _, sz = track.beside(0.5, track.stone_side() * (width / 2 + STONE_MOUND - 5.5))
    stone_y = track.sampled_height(sx, sz) + 1.55
    crowd_at, (ca, cb), _ = track.at(0.85)
    crowd_y = crowd_at[1]
    rx, rz = side(ca, cb)
    people = []
    for i in range(3):
        lateral, ahead = width / 2 + 3 + 1.5 * i, -1 + i
        fx, fz = side((0, 0, 0), (rx, 0, rz))  # the way along the road, from its right
        x = crowd_at[0] + rx * lateral - fx * ahead
        z = crowd_at[2] + rz * lateral - fz * ahead
        # Standing on the ground, less the crowd object's own 1 m lift, facing the road and turned
        # towards the vehicle coming up it.
        people.append(obj(f"Person{i}", active=False,
                          pos=(lateral, track.sampled_height(x, z) - crowd_y - 1, ahead), rot=(0, -120 + 15 * i, 0),
                          components=[mesh(f"SceneryPerson{i}", "Scenery")]))
    return [
        obj("CoinSound", components=[comp("AudioSource", clip="Coin", play_on_awake=False)]),
        obj("CheckpointRoute",
            components=[comp("CheckpointsScript",
                             allcheckpoints=[f"{route}/Checkpoint{i}" for i in range(CHECKPOINTS_PER_ROUTE)],
                             counter=0)],
            children=checkpoints),
        obj("StoneTrigger", components=[box_collider((width + 4, 4, 3), trigger=True),
                                        comp("dropstone", stone=f"{root}/Stone")],
            **_on_road(track, 0.55, 1)),
        obj("Stone", pos=(sx, stone_y, sz), scale=(3, 3, 3),
            components=[mesh("Sphere", "Default"), comp("Rigidbody", mass=800, is_kinematic=True),
                        box_collider(shape="sphere")]),
        obj("Crowd", components=[box_collider((24, 4, 6), trigger=True),
                                 comp("audiancecreater", people=[f"{root}/Crowd/Person{i}" for i in range(3)]),
                                 comp("audiancescript", p1=f"{root}/Crowd/Person0", p2=f"{root}/Crowd/Person1",
                                      p3=f"{root}/Crowd/Person2")],
            children=people, **_on_road(track, 0.85, 1)),
    ]


# What grows in each place: (model, weight, scale range, collider [width, height] (square) or
# [length, height, width] (a log lying along x) or None, clumped).
# The weights are shares of the ground's cells; clumped kinds grow where the mode's clump noise is
# high, so trees stand in groves with clearings between.
SCENERY = {
    "Jungle": [("JungleTree", 0.5, (0.8, 1.4), (0.7, 5), True), ("Fern", 0.42, (0.7, 1.5), None, False),
               ("FallenLog", 0.08, (0.8, 1.2), (4.8, 0.74, 0.76), False)],
    "Snow": [("SnowPine", 0.82, (0.7, 1.5), (0.6, 4), True), ("SnowBoulder", 0.18, (0.6, 1.8), (1.6, 1.2), False)],
    "Desert": [("Cactus", 0.3, (0.7, 1.3), (0.6, 3.5), False), ("DryBush", 0.5, (0.6, 1.4), None, False),
               ("DesertBoulder", 0.2, (0.6, 2.2), (1.6, 1.2), False)],
    "Mountain": [("MountainPine", 0.65, (0.7, 1.4), (0.6, 4), True),
                 ("MountainRock", 0.35, (0.6, 1.8), (1.8, 2.5), False)],
}
# Metres between the ground's cells (one candidate each) and the share of cells that grow at all,
# well away from the road.
SCENERY_CELL = {"Jungle": 7, "Snow": 7.5, "Desert": 9, "Mountain": 7}
SCENERY_FILL = 0.8
SCENERY_CLEAR = 7  # metres beyond the road's edge kept clear of everything
SCENERY_SOLID = 22  # within this of the road's edge scenery casts sun shadows


def keep_clear(track, ends):
    """Circles (x, z, radius) nothing grows in: the water and its banks, the stone's mound and its
    way down across the road, its trigger and the crowd, and `ends` metres round the spawn and
    the goal."""
    edge = track.width / 2
    keep_out = [(x, z, r + 4) for x, z, r, _ in track.pads] + [(x, z, r + 10) for x, z, r, _ in track.mounds]
    for p in (track.pts[0], track.pts[-1]):
        keep_out.append((p[0], p[2], ends))
    if track.stone:
        for k in range(6):
            x, _, z = track._beside_raw(0.5, track.stone_side() * (edge + STONE_MOUND * k / 5))
            keep_out.append((x, z, 8))
        for fraction in (0.55, 0.85):
            x, _, z = track._beside_raw(fraction, 0)
            keep_out.append((x, z, edge + 14))
    return keep_out


def scenery(level, track, prefix):
    """The trees, bushes and rocks of a level: seeded from its design, off the road and clear of
    its water, goal, spawn, stone and crowd, thinning out towards the road, each standing on the
    ground as the samples have it. Every tree, trunk and boulder can be hit, wherever it stands;
    those near the road cast shadows, and most of the rest draw as coarse stand-ins."""
    kinds = SCENERY.get(prefix)
    if not kinds:
        return []
    rng = random.Random(track.data.get("seed", 1) * 7919 + level)
    cell = SCENERY_CELL[prefix]
    edge = track.width / 2
    keep_out = keep_clear(track, 18)
    clump = (rng.uniform(0.02, 0.04), rng.uniform(0.02, 0.04), rng.uniform(0, 2 * math.pi))
    total = sum(k[1] for k in kinds)
    out = []
    x0, z0, x1, z1 = track.bounds()
    for gz in range(int((z1 - z0) // cell)):
        for gx in range(int((x1 - x0) // cell)):
            x = x0 + (gx + rng.uniform(0.1, 0.9)) * cell
            z = z0 + (gz + rng.uniform(0.1, 0.9)) * cell
            pick, fill, turn, grow = rng.uniform(0, total), rng.random(), rng.uniform(0, 360), rng.random()
            d = track._nearest(x, z)[0] - edge
            if d < SCENERY_CLEAR or any(math.hypot(x - kx, z - kz) < r for kx, kz, r in keep_out):
                continue
            # Sparse beside the road, full from 40 m out.
            if fill > SCENERY_FILL * (0.25 + 0.75 * smoothstep((d - SCENERY_CLEAR) / 33)):
                continue
            for name, weight, (lo, hi), trunk, clumped in kinds:
                pick -= weight
                if pick <= 0:
                    break
            if clumped:
                fx, fz, ph = clump
                if math.sin(fx * x + ph) * math.cos(fz * z - ph) + 0.35 * math.sin(0.11 * x + 0.07 * z) < -0.45:
                    continue
            y = track.sampled_height(x, z)
            slope = max(abs(track.sampled_height(x + 1.5, z) - y), abs(track.sampled_height(x, z + 1.5) - y)) / 1.5
            if slope > (1.4 if trunk and trunk[1] < 3 else 0.9):
                continue  # nothing roots on a cliff face
            s = lo + (hi - lo) * grow
            near = d < SCENERY_SOLID
            parts = [comp("MeshRenderer", mesh=f"Scenery{name}", material="Scenery",
                          **({} if near else {"cast_shadows": False}))]
            # Solid wherever it stands: the whole ground inside the rim is a vehicle's to reach, and
            # one that drives into a tree is set back on the road if it cannot back away.
            if trunk:
                w, h, d = trunk if len(trunk) == 3 else (trunk[0], trunk[1], trunk[0])
                parts.append(comp("Collider", shape="box", center=vec((0, h / 2, 0)), size=vec((w, h, d))))
            out.append(obj(f"{name}{len(out)}", pos=(x, y - 0.05 * s, z), rot=(0, round(turn), 0),
                           scale=(s, s, s), components=parts))
    return [obj("Scenery", children=out)] if out else []


# What stands close beside the road, in the places that have it: (model, weight, scale range,
# collider [width, height] or None, metres from the road's edge to its centre [from, to], so that
# not even a pine's lowest boughs or a spill of scree reach the road). Snow-capped boulders take over
# from bare ones as the road climbs; nothing with a collider stands nearer than SOLID_GAP.
ROADSIDE = {
    "Mountain": [("Scree", 0.3, (0.7, 1.3), None, (2.2, 5)),
                 ("MountainBoulder", 0.25, (0.5, 1.1), (1.7, 1.1), (2.5, 6)),
                 ("MountainRock", 0.1, (0.5, 0.9), (1.8, 2.5), (4, 8)),
                 ("MountainPine", 0.35, (0.6, 1.1), (0.6, 4), (5, 9))],
}
ROADSIDE_SNOW = ("MountainBoulder", "SnowBoulder")  # the bare boulder and the one that replaces it up high
ROADSIDE_STEP = 6  # metres along the road between the places each side may get something
SOLID_GAP = 2.5  # metres from the road's edge to the nearest thing a vehicle can hit
LEVEL_OBJECTS = 940  # a level's objects stay below this, roadside included, as the busiest modes' do
RAIL_POST_STEP = 4  # metres between guard-rail posts (behind their rail, which is what a vehicle meets)


def roadside(level, track, prefix, rails, room):
    """The rocks, scree, boulders and pines close beside the road and the posts behind its guard
    rails (`rails`: (a, b, side) for each rail), at most `room` objects: off the road by the
    kind's distance from every bend's edge, clear of the water, spawn, goal, stone and crowd, on
    ground that is neither a drop nor a cliff face, seeded from the design."""
    kinds = ROADSIDE.get(prefix)
    if not kinds:
        return []
    rng = random.Random(track.data.get("seed", 1) * 104729 + level)
    edge = track.width / 2
    keep_out = keep_clear(track, 12)
    for r in track.data.get("rocks", []):
        x, _, z = track._beside_raw(r["at"], track.side_of(r) * (edge + 1.2))
        keep_out.append((x, z, max(r.get("size", [2.5, 2, 2.5])) + 2))
    posts = []
    for a, b, s in rails:
        rx, rz = side(a, b)
        lateral = s * (edge + 0.8 + 0.25)
        steps = max(1, round(math.hypot(b[0] - a[0], b[2] - a[2]) / RAIL_POST_STEP))
        for t in (k / steps for k in range(steps)):
            x = a[0] + (b[0] - a[0]) * t + rx * lateral
            z = a[2] + (b[2] - a[2]) * t + rz * lateral
            posts.append(obj(f"RailPost{len(posts)}", pos=(x, track.sampled_height(x, z) - 0.05, z),
                             rot=(0, round(heading(a, b)), 0),
                             components=[comp("MeshRenderer", mesh="SceneryRailPost", material="Scenery",
                                              cast_shadows=False)]))
    total = sum(k[1] for k in kinds)
    found = []
    length = track.cum[-1]
    for step in range(1, int(length // ROADSIDE_STEP)):
        fraction = step * ROADSIDE_STEP / length
        for s in (-1, 1):
            pick, lateral, turn, grow = rng.uniform(0, total), rng.random(), rng.uniform(0, 360), rng.random()
            for name, weight, (lo, hi), solid, (near, far) in kinds:
                pick -= weight
                if pick <= 0:
                    break
            if name == ROADSIDE_SNOW[0] and rng.random() < fraction:
                name = ROADSIDE_SNOW[1]
            x, road_y, z = track._beside_raw(fraction, s * (edge + near + (far - near) * lateral))
            d = track._nearest(x, z)[0] - edge
            if d < (max(near, SOLID_GAP) if solid else near) or any(
                    math.hypot(x - kx, z - kz) < r for kx, kz, r in keep_out):
                continue
            y = track.sampled_height(x, z)
            slope = max(abs(track.sampled_height(x + 1.5, z) - y), abs(track.sampled_height(x, z + 1.5) - y)) / 1.5
            if y < road_y - 1.5 or slope > 0.9:
                continue  # over a drop, or on a face too steep to hold it
            scale = lo + (hi - lo) * grow
            parts = [comp("MeshRenderer", mesh=f"Scenery{name}", material="Scenery",
                          **({} if solid else {"cast_shadows": False}))]
            if solid:
                w, h = solid
                parts.append(comp("Collider", shape="box", center=vec((0, h / 2, 0)), size=vec((w, h, w))))
            found.append(obj(f"{name}{len(found)}", pos=(x, y - 0.05 * scale, z), rot=(0, round(turn), 0),
                             scale=(scale, scale, scale), components=parts))
    room -= len(posts) + 1
    if len(found) > room:
        keep = len(found) / max(room, 1)
        found = [found[int(k * keep)] for k in range(max(room, 0))]
    return [obj("Roadside", children=posts + found)] if posts or found else []
