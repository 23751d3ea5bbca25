"""Building blocks of the level templates in assets/templates/levels/level01..10.json.

Every level is written by make_levels.py from the pieces here: the frame (ground and walls), the
hole's path, rows and arcs of blocks along it, danger movers with their dotted tracks, triggers,
keys, orbiters, path followers, trains, pick-ups and the win object. All positions are world
positions in level units (a level template's root stands at the origin).

Where a danger must meet a hole held all the way, its timing is picked from the game's own tracks:
the level is written once more with every candidate (each start, phase or first train that might
do) beside it, harmless, and `hole-level track` prints where the held hole and every candidate are
at each physics step, as the game moves them (`Level.resolve`). Nothing here models how anything
moves; whether a level holds is decided by playing it (`hole-level play`).
"""

import copy
import json
import math
import os
import shutil
import subprocess
import tempfile

# The level frame: 2 x 6.666667 by 2 x 8.33333 units of ground.
HALF_W = 6.666667
HALF_H = 8.33333
# Blocks keep clear of a lane this wide either side of the hole's path, so the path's arrows (0.58
# across, lying on the ground) show between them: half an arrow plus half a block.
LANE = 0.46
# The base under the frame's front edge: as deep as anything swallowed can fall in view, so neither
# the hole's inside nor a falling block ever shows below the floor.
BASE_DEPTH = 60.0


def _panel_values():
    """The tuning panel's fields as the game scene sets them, by title ("Hole speed": "2.2"). The
    panel writes them into the hole when the level starts (and its obstacle speed into every moving
    block and orbiter, degrees per physics step for those), so the scene is where they live."""
    scene = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes", "game.json")
    doc = json.load(open(scene))
    fields, texts = {}, {}

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "DebugField":
                fields[o.get("name", "")] = c
            if "text" in c and "id" in c:
                texts[c["id"]] = c["text"]
        for ch in o.get("children", []):
            walk(ch)
    for o in doc["objects"]:
        walk(o)
    return {name[len("Field "):]: texts.get(f.get("ValueText")) for name, f in fields.items()}


def _panel_value(title):
    value = _panel_values().get(title)
    if value is None:
        raise SystemExit("assets/scenes/game.json: the tuning panel has no field '%s'" % title)
    return float(value)


# The speed written into the moving blocks and orbiters (they keep it: DontUpdateSpeed), as the
# game scene's tuning panel would give it to them.
ENEMY_SPEED = _panel_value("Obstacle speed")


def r3(v):
    return [round(float(c), 4) for c in v]


class Path:
    """The hole's path: a start and points, each straight or a quadratic curve (helper)."""

    def __init__(self, x, z):
        self.start = (x, z)
        self.points = []  # (end, helper or None)

    def line(self, x, z):
        self.points.append(((x, z), None))
        return self

    def curve(self, hx, hz, x, z):
        self.points.append(((x, z), (hx, hz)))
        return self

    def last(self):
        return self.points[-1][0] if self.points else self.start

    def turn(self, x, z, corner):
        """A quarter turn from the last point to (x, z) around the corner point."""
        return self.curve(corner[0], corner[1], x, z)

    # --- sampling -----------------------------------------------------------------------------
    def polyline(self, per_curve=100):
        pts = [self.start]
        prev = self.start
        for end, helper in self.points:
            if helper is None:
                n = max(1, int(math.dist(prev, end) / 0.05))
                for i in range(1, n + 1):
                    f = i / n
                    pts.append((prev[0] + (end[0] - prev[0]) * f, prev[1] + (end[1] - prev[1]) * f))
            else:
                for i in range(1, per_curve + 1):
                    t = i / per_curve
                    a = (1 - t) ** 2
                    b = 2 * (1 - t) * t
                    c = t * t
                    pts.append((a * prev[0] + b * helper[0] + c * end[0], a * prev[1] + b * helper[1] + c * end[1]))
            prev = end
        return pts

    def samples(self):
        """(point, arc length) pairs along the path."""
        key = len(self.points)
        if getattr(self, "_samples_key", None) != key:
            self._samples_key = key
            self._samples = self._sample()
        return self._samples

    def _sample(self):
        pts = self.polyline()
        out = [(pts[0], 0.0)]
        s = 0.0
        for a, b in zip(pts, pts[1:]):
            s += math.dist(a, b)
            out.append((b, s))
        return out

    def length(self):
        return self.samples()[-1][1]

    def at(self, s):
        """Point and unit direction at arc length s."""
        smp = self.samples()
        s = max(0.0, min(s, smp[-1][1]))
        for (a, sa), (b, sb) in zip(smp, smp[1:]):
            if sb >= s and sb > sa:
                f = (s - sa) / (sb - sa)
                d = ((b[0] - a[0]) / (sb - sa), (b[1] - a[1]) / (sb - sa))
                return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f), d
        a, b = smp[-2][0], smp[-1][0]
        n = math.dist(a, b) or 1.0
        return smp[-1][0], ((b[0] - a[0]) / n, (b[1] - a[1]) / n)

    def nearest_s(self, p):
        best, bs = 1e9, 0.0
        for q, s in self.samples():
            d = math.dist(p, q)
            if d < best:
                best, bs = d, s
        return bs, best

    def distance_to(self, p):
        return self.nearest_s(p)[1]


class Level:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.next_id = 10
        self.children = []
        self.dots_blockers = []  # places blocks must keep away from: (x, z, radius)
        self.notes = []
        self.has_trains = False
        self.timings = []  # dangers whose timing waits for the game's tracks (resolve)

    def timed(self, candidates, choose):
        """A danger whose timing is picked from the game's tracks: `candidates` are object documents
        (harmless variants of the danger, each with another start, phase or first train), and
        `choose(held, tracks)` gets the held hole's track and each candidate's track, in order, and
        sets the danger's own object. A train's track is the list of its cars' tracks. The track of
        the hole let go all the way is `free_track` then."""
        self.timings.append((candidates, choose))

    def resolve(self):
        """Runs `hole-level track` once on the level with every waiting candidate beside it and
        hands each danger its tracks: positions (x, z) per physics step from the first touch, None
        where a car is not out on its track."""
        if not self.timings:
            return
        timings, self.timings = self.timings, []
        doc = self.document()
        names = []
        trains = self.has_trains
        for t, (candidates, _) in enumerate(timings):
            for k, candidate in enumerate(candidates):
                names.append("Candidate %d.%d" % (t, k))
                candidate = dict(candidate, name=names[-1])
                trains = trains or any(c.get("type") == "EnemyTrain" for c in candidate["components"])
                doc["objects"][0]["children"].append(candidate)
        with tempfile.TemporaryDirectory(prefix="levelkit-") as folder:
            file = os.path.join(folder, "candidates.json")
            with open(file, "w") as f:
                json.dump(doc, f)
            if trains:
                run_tool("align-trains", file, quiet=True)
            out = run_tool("track", file, "--hole", "both", "--object", ",".join(names), capture=True)
        lines = out.splitlines()
        header = json.loads(lines[0])
        held, free = [], []
        tracks = {n: [] for n in names}
        for line in lines[1:]:
            step = json.loads(line)
            held.append(tuple(step["held"]))
            free.append(tuple(step["free"]))
            for n, p in step["objects"].items():
                tracks[n].append(p)
        # The held hole has won once it stands at the end: what comes there later does not meet it.
        held = held[:header["ends"]["held"] + 1]
        self.step = header["dt"]
        self.free_track = free
        k = 0
        for candidates, choose in timings:
            picked = []
            for _ in candidates:
                track = tracks[names[k]]
                k += 1
                if header["objects"][names[k - 1]] == "train":
                    cars = len(track[0]) if track else 0
                    picked.append([[None if s[c] is None else tuple(s[c]) for s in track] for c in range(cars)])
                else:
                    picked.append([None if p is None else tuple(p) for p in track])
            choose(held, picked)

    def note(self, text):
        self.notes.append(text)

    def new_id(self):
        self.next_id += 1
        return self.next_id

    # --- frame ----------------------------------------------------------------------------------
    def frame(self):
        self.children.append({
            "name": "Ground", "layer": 10, "position": [0, -0.5, 0], "scale": [13.333334, 1, 16.66666],
            "components": [
                {"type": "MeshRenderer", "mesh": "Cube", "material": "materials/level_ground.json",
                 "isGround": True},
                {"type": "BoxCollider", "size": [1, 1, 1]}]})
        for pos, scale in (([0, 0.2, HALF_H + 0.15], [HALF_W * 2 + 0.6, 0.4, 0.3]),
                           ([0, 0.2, -HALF_H - 0.15], [HALF_W * 2 + 0.6, 0.4, 0.3]),
                           ([HALF_W + 0.15, 0.2, 0], [0.3, 0.4, HALF_H * 2]),
                           ([-HALF_W - 0.15, 0.2, 0], [0.3, 0.4, HALF_H * 2])):
            self.children.append({
                "name": "Wall", "layer": 10, "position": r3(pos), "scale": r3(scale),
                "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/walls.json"},
                               {"type": "BoxCollider"}]})
        # Drawn only: the camera looks over the front edge, so this face hides what is under the floor.
        self.children.append({
            "name": "Base", "position": r3([0, -BASE_DEPTH / 2, -HALF_H - 0.15]),
            "scale": r3([HALF_W * 2 + 0.6, BASE_DEPTH, 0.3]),
            "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/walls.json"}]})

    # --- blocks ---------------------------------------------------------------------------------
    def keep_clear(self, x, z, radius):
        self.dots_blockers.append((x, z, radius))

    def blocked(self, x, z):
        return any(math.hypot(x - bx, z - bz) < br for bx, bz, br in self.dots_blockers)

    def block(self, x, z, size=0.34, material="materials/blocks.json", name="Block"):
        if self.blocked(x, z) or self.path.distance_to((x, z)) < LANE:
            return
        if abs(x) > HALF_W - 0.3 or abs(z) > HALF_H - 0.3:
            return
        self.children.append({
            "name": name, "tag": "Holable", "position": r3([x, size / 2, z]), "scale": r3([size] * 3),
            "components": [
                {"type": "MeshRenderer", "mesh": "Cube", "material": material},
                {"type": "Rigidbody", "mass": 0.3},
                {"type": "BoxCollider"},
                {"type": "CollectableV2", "Type": 0}]})

    def row(self, s0, s1, spacing=0.62, across=3, lateral=0.56, size=0.34, material="materials/blocks.json"):
        """Rows of `across` blocks side by side along the path from s0 to s1."""
        s = s0
        while s <= s1 + 1e-6:
            (x, z), (dx, dz) = self.path.at(s)
            nx, nz = -dz, dx
            for k in range(across):
                off = (k - (across - 1) / 2) * lateral
                if 0 < abs(off) < LANE:
                    off = math.copysign(LANE + 0.01, off)  # beside the lane, not in it
                self.block(x + nx * off, z + nz * off, size, material)
            s += spacing

    def arc(self, cx, cz, radius, a0, a1, count, size=0.34, material="materials/blocks.json"):
        """An arc of blocks around (cx, cz), angles in degrees from +x towards +z."""
        for i in range(count):
            a = math.radians(a0 + (a1 - a0) * i / max(1, count - 1))
            self.block(cx + radius * math.cos(a), cz + radius * math.sin(a), size, material)

    # --- the hole's path ------------------------------------------------------------------------
    def player_path_object(self):
        positions = []
        for end, helper in self.path.points:
            p = {"EndPoint": r3([end[0], 0, end[1]])}
            if helper is not None:
                p["IsBezier"] = True
                p["BezierHelper"] = r3([helper[0], 0, helper[1]])
            positions.append(p)
        return {"id": 3, "name": "PlayerPath", "position": r3([self.path.start[0], 0, self.path.start[1]]),
                "components": [{"type": "MovePathEditor", "id": 2, "Positions": positions}]}

    def win(self):
        (x, z), _ = self.path.at(self.path.length())
        # The win object is taken by any pass of the hole's wide catch volume: a path that comes
        # back near its own end would win there early.
        L = self.path.length()
        near = min(math.dist((x, z), q) for q, s in self.path.samples() if s < L - 3.0)
        if near < 1.6:
            raise SystemExit("%s: the path passes %.2f from its own end, where the win object is" % (self.name, near))
        self.children.append({
            "name": "Finish", "tag": "Holable", "position": r3([x, 0.35, z]), "scale": [0.7, 0.7, 0.7],
            "components": [
                {"type": "MeshRenderer", "mesh": "Cube", "material": "materials/win.json"},
                {"type": "Rigidbody", "mass": 0.5},
                {"type": "BoxCollider"},
                {"type": "CollectableV2", "Type": 0},
                {"type": "WinObject"}]})
        self.keep_clear(x, z, 0.9)

    # --- dangers --------------------------------------------------------------------------------
    def track(self, points, looped=False, name="Track"):
        """Dots on the ground along a mover's points (a path that nothing follows)."""
        positions = [{"EndPoint": r3([p[0], 0.02, p[1]])} for p in points[1:]]
        self.children.append({
            "name": name, "position": r3([points[0][0], 0.02, points[0][1]]),
            "components": [{"type": "MovePathEditor", "IsLooped": looped, "Positions": positions},
                           {"type": "DrawMovePath"}]})

    def mover(self, points, speed, hide=False, radius=0.45, name="Enemy", dots=True, harmless=False,
              depends=None, size=None, mesh="Sphere", material=None, start=None, gone_at_end=False,
              index=None):
        """A MovingItem going back and forth along `points` (x, z); a danger unless harmless. With
        `gone_at_end` it runs its points once and is gone at the last one (DeathOnComlitePath)."""
        oid = self.new_id()
        cid = self.new_id()
        height = radius / 2 if size is None else size / 2
        scale = [radius] * 3 if size is None else [size] * 3
        world = [r3([p[0], height, p[1]]) for p in points]
        start = world[0] if start is None else r3([start[0], height, start[1]])
        comps = [
            {"type": "MeshRenderer", "mesh": mesh,
             "material": material or ("materials/key.json" if harmless else "materials/enemy.json")},
            {"type": "Rigidbody", "mass": 1 if not harmless else 0.5, "isKinematic": True, "useGravity": False},
            {"type": "SphereCollider", "radius": 0.5} if mesh == "Sphere" else {"type": "BoxCollider"},
        ]
        if not harmless:
            comps.append({"type": "DangerItem", "HideItem": hide})
        mi = {"type": "MovingItem", "id": cid, "Speed": speed, "DontUpdateSpeed": True, "MovePath": world}
        if depends:
            mi["dependsOn"] = depends
        if gone_at_end:
            mi["DeathOnComlitePath"] = True
        if index is not None:
            mi["CurrentMoveIndex"] = index  # the point it heads for first (forward)
        comps.append(mi)
        self.last_object = {"id": oid, "name": name, "tag": "Holable", "position": start, "scale": r3(scale),
                            "components": comps}
        self.children.append(self.last_object)
        if dots:
            self.track(points, name=name + " Track")
        for a, b in zip(points, points[1:]):
            for i in range(0, 11):
                f = i / 10
                self.keep_clear(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, 0.55)
        return cid

    def trigger(self, s, items, size=1.0):
        """A MovingTrigger at arc length s: it restarts the listed items that have stopped (the
        first touch starts every moving item; a key taken stops its dependants), nothing more."""
        (x, z), _ = self.path.at(s)
        self.children.append({
            "name": "Trigger", "position": r3([x, 0.5, z]),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [size, 1, size]},
                           {"type": "MovingTrigger", "items": items}]})
        self.keep_clear(x, z, size * 0.5 + 0.6)

    def orbiter(self, pivot, radius, speed, phase_deg=0.0, hide=False, size=0.5, ring=True):
        """A MovingRound circling pivot (x, z); phase from +x towards +z."""
        a = math.radians(phase_deg)
        x = pivot[0] + radius * math.cos(a)
        z = pivot[1] + radius * math.sin(a)
        y = size / 2
        self.last_object = {
            "name": "Orbiter", "tag": "Holable", "position": r3([x, y, z]), "scale": [size] * 3,
            "components": [
                {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/enemy.json"},
                {"type": "Rigidbody", "mass": 20, "useGravity": False, "constraints": 112},
                {"type": "SphereCollider", "radius": 0.5},
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.7},
                {"type": "DangerItem", "HideItem": hide},
                {"type": "MovingRound", "Pivvot": r3([pivot[0], y, pivot[1]]), "Speed": speed,
                 "DontUpdateSpeed": True}]}
        self.children.append(self.last_object)
        # the pivot post and the orbit as dots
        self.children.append({
            "name": "Pivot", "position": r3([pivot[0], 0.15, pivot[1]]), "scale": [0.22, 0.3, 0.22],
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "materials/walls.json"}]})
        if ring:
            n = max(6, int(2 * math.pi * radius / 0.85))
            pts = [(pivot[0] + radius * math.cos(2 * math.pi * i / n), pivot[1] + radius * math.sin(2 * math.pi * i / n))
                   for i in range(n)]
            self.track(pts, looped=True, name="Orbit")
        self.keep_clear(pivot[0], pivot[1], radius + 0.6)

    def follower(self, points, speed, looped=True, forward=True, hide=False, curves=None, name="Follower",
                 mesh="Sphere", size=0.45, keep=True):
        """A MoveByPath danger on its own dotted path; points (x, z), curves: index -> helper. With
        `keep`, blocks keep clear of its path."""
        curves = curves or {}
        y = size / 2
        positions = []
        for i, p in enumerate(points[1:], start=1):
            e = {"EndPoint": r3([p[0], y, p[1]])}
            if i in curves:
                e["IsBezier"] = True
                e["BezierHelper"] = r3([curves[i][0], y, curves[i][1]])
            positions.append(e)
        self.last_object = {
            "name": name, "tag": "Holable", "position": r3([points[0][0], y, points[0][1]]),
            "scale": [size] * 3,
            "components": [
                {"type": "MovePathEditor", "IsLooped": looped, "Positions": positions},
                {"type": "DrawMovePath"},
                {"type": "MeshRenderer", "mesh": mesh, "material": "materials/enemy.json"},
                {"type": "Rigidbody", "mass": 1, "isKinematic": True, "useGravity": False},
                {"type": "SphereCollider", "radius": 0.5} if mesh == "Sphere" else {"type": "BoxCollider"},
                {"type": "DangerItem", "HideItem": hide},
                {"type": "MoveByPath", "Side": forward, "Speed": speed}]}
        self.children.append(self.last_object)
        if not keep:
            return
        pts = list(points) + ([points[0]] if looped else [])
        for a, b in zip(pts, pts[1:]):
            for i in range(11):
                f = i / 10
                self.keep_clear(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, 0.6)

    def train(self, points, speed, interval, cars, looped=False, name="Train", first_delay=None):
        """An EnemyTrain whose track starts at points[0] (x, z) and runs through the others."""
        sid = self.new_id()
        car = self.new_id()
        frm = self.new_id()
        to = self.new_id()
        y = 0.225
        start = points[0]
        positions = [{"EndPoint": r3([p[0], y, p[1]])} for p in points[1:]]
        # From, To and the car are lined up with the track by `hole-level align-trains` (the
        # spawner's own TrainStartFix) once the file is written.
        self.has_trains = True
        comp = {"type": "EnemyTrain", "Speed": speed, "TrainTrashHold": interval, "TrainSize": cars,
                "SphereObject": car, "From": frm, "To": to, "IsPlaying": True, "AutoStart": True,
                "DontUpdateValues": True}
        if first_delay is not None:
            # the first train leaves `first_delay` seconds after the level is built
            comp["AutoStart"] = False
            comp["_trainMaxTimer"] = round(interval - first_delay, 4)
        self.last_object = {
            "id": sid, "name": name, "position": r3([start[0], y, start[1]]),
            "components": [
                {"type": "MovePathEditor", "IsLooped": looped, "Positions": positions},
                {"type": "DrawMovePath"},
                comp,
                {"type": "TrainStartFix"}],
            "children": [
                {"id": car, "name": "Car", "active": False, "scale": [0.45, 0.45, 0.45], "tag": "Holable",
                 "components": [
                     {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/enemy.json"},
                     {"type": "Rigidbody", "mass": 1, "isKinematic": True, "useGravity": False},
                     {"type": "SphereCollider", "radius": 0.45},
                     {"type": "MeshCollider", "convex": True, "mesh": "sphere"},
                     {"type": "DangerItem", "HideItem": False},
                     {"type": "MoveByPath", "Side": True}]},
                {"id": frm, "name": "From"},
                {"id": to, "name": "To"}]}
        self.children.append(self.last_object)
        pts = list(points) + ([points[0]] if looped else [])
        for a, b in zip(pts, pts[1:]):
            n = max(2, int(math.dist(a, b) / 0.4))
            for i in range(n + 1):
                f = i / n
                self.keep_clear(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, 0.6)

    def candidate(self, obj):
        """A harmless copy of a danger's object for `timed`: no danger, no ids of its own (a train's
        car and markers get fresh ones), no keys it depends on, and an orbiter kinematic with no
        knock-loose trigger, so that candidates lying on one another do not push each other."""
        c = copy.deepcopy(obj)
        fresh = {}

        def strip(o):
            if "id" in o:
                # numbered apart from the level's own ids, which stay as they are without candidates
                self.candidate_ids = getattr(self, "candidate_ids", 1000000) + 1
                fresh[o["id"]] = self.candidate_ids
                o["id"] = fresh[o["id"]]
            comps = []
            for comp in o.get("components", []):
                if comp.get("type") == "DangerItem":
                    continue
                if comp.get("type") == "SphereCollider" and comp.get("isTrigger"):
                    continue
                comp = dict(comp)
                comp.pop("id", None)
                comp.pop("dependsOn", None)
                if comp.get("type") == "Rigidbody":
                    comp["isKinematic"] = True
                comps.append(comp)
            o["components"] = comps
            for ch in o.get("children", []):
                strip(ch)
        strip(c)
        for comp in c["components"]:
            if comp.get("type") == "EnemyTrain":
                for field in ("SphereObject", "From", "To"):
                    comp[field] = fresh.get(comp[field], comp[field])
        return c

    # --- pick-ups -------------------------------------------------------------------------------
    def pickup(self, s, invincible=True):
        (x, z), _ = self.path.at(s)
        size = 0.5 if invincible else 0.35
        self.children.append({
            "name": "Invincibility" if invincible else "Pick-up", "position": r3([x, 0.3, z]),
            "scale": [size] * 3,
            "components": [
                {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/pickup.json"},
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                {"type": "Rolling", "RotationSpeed": 120, "Direction": [0, 1, 0]},
                {"type": "Collectable", "itemType": 1 if invincible else 0}]})
        self.keep_clear(x, z, 0.7)

    def spawner(self, interval, number, big=0.25):
        self.children.append({
            "name": "Pick-up Spawner",
            "components": [{"type": "Spawner", "CollectableTemplate": "templates/pickups/pickup.json",
                            "CollectableBigTemplate": "templates/pickups/invincible.json",
                            "Interval": interval, "CollectableNumber": number, "BigProbability": big,
                            "EnemyProbability": 0}]})
        for k in range(1, number + 1):
            self.keep_clear(0, k * interval, 0.7)

    # --- output ---------------------------------------------------------------------------------
    def document(self):
        children = self.children[:5] + [self.player_path_object()] + self.children[5:]
        return {"objects": [{"id": 1, "name": self.name,
                             "components": [{"type": "MovePath", "PlayerPath": 2, "DrawLevelFrame": True,
                                             "GizmosFrameColor": [1, 1, 1, 1]}],
                             "children": children}]}

    def write(self, file):
        self.resolve()
        with open(file, "w") as f:
            json.dump(self.document(), f, indent=1)
            f.write("\n")


def snake(rows, x_left, x_right, start_left=True, lead_in=None, tail=None):
    """A path of horizontal rows joined by half turns; rows are z values, bottom to top."""
    r = [(rows[i + 1] - rows[i]) / 2 for i in range(len(rows) - 1)]
    x0 = x_left if start_left else x_right
    p = Path(*(lead_in or (x0, rows[0])))
    if lead_in:
        p.line(x0, rows[0])
    going_right = start_left
    for i, z in enumerate(rows):
        end = x_right if going_right else x_left
        p.line(end, z)
        if i + 1 < len(rows):
            rr = r[i]
            side = 1 if going_right else -1
            mid = (end + side * rr, z + rr)
            p.turn(mid[0], mid[1], (end + side * rr, z))
            p.turn(end, rows[i + 1], (end + side * rr, rows[i + 1]))
        going_right = not going_right
    if tail:
        p.line(*tail)
    return p


def closest_approach(a, b):
    """The smallest distance between two tracks taken step by step (None: not there then)."""
    n = min(len(a), len(b))
    return min((math.dist(a[i], b[i]) for i in range(n) if b[i] is not None), default=1e9)


def mapped(path, f):
    """The same path with every point passed through f((x, z)) -> (x, z)."""
    out = Path(*f(path.start))
    for end, helper in path.points:
        out.points.append((f(end), None if helper is None else f(helper)))
    return out


def rounded(points, radius):
    """A path through the corner points (x, z), each inner corner rounded by a quadratic curve that
    starts `radius` before the corner (less on a short leg): zigzags, spirals, loops that cross their
    own track."""
    p = Path(*points[0])
    for i in range(1, len(points) - 1):
        a, c, b = points[i - 1], points[i], points[i + 1]
        la, lb = math.dist(a, c), math.dist(c, b)
        r = min(radius, la * 0.45, lb * 0.45)
        ea = (c[0] + (a[0] - c[0]) * r / la, c[1] + (a[1] - c[1]) * r / la)
        eb = (c[0] + (b[0] - c[0]) * r / lb, c[1] + (b[1] - c[1]) * r / lb)
        p.line(*ea)
        p.curve(c[0], c[1], *eb)
    p.line(*points[-1])
    return p


def columns(cols, z_bottom, z_top, start_bottom=True):
    """A path of vertical columns (x values, left to right) joined by half turns."""
    rows = snake(cols, z_bottom, z_top, start_left=start_bottom)
    return mapped(rows, lambda p: (p[1], p[0]))


def closest(a, tracks):
    """Closest approach of the hole track a to any of the danger tracks (None entries skipped)."""
    return min((closest_approach(a, tr) for tr in tracks), default=1e9)


def level_tool():
    """The hole-level executable: $HOLE_LEVEL, else the release build, else the sanitizer build."""
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    candidates = [os.environ.get("HOLE_LEVEL"), os.path.join(root, "build", "release", "hole-level"),
                  os.path.join(root, "build", "asan", "hole-level"), shutil.which("hole-level")]
    for c in candidates:
        if c and os.path.isfile(c) and os.access(c, os.X_OK):
            return c
    raise SystemExit("hole-level is not built: run `make play` (or cmake --build build/release) first")


def run_tool(*args, capture=False, quiet=False):
    """Runs hole-level; its output as text with `capture`."""
    result = subprocess.run([level_tool()] + list(args), text=True,
                            stdout=subprocess.PIPE if capture or quiet else None,
                            stderr=subprocess.PIPE if capture or quiet else None)
    if result.returncode != 0:
        if result.stderr:
            print(result.stderr, end="")
        raise SystemExit("hole-level %s failed (exit %d)" % (args[0], result.returncode))
    return result.stdout
