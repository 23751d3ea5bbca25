"""Dangers placed against a hole held all the way, and block patterns laid along a level's path.

Shared by the level scripts (make_levels.py and more_levels.py): each function adds its pieces to a
`levelkit.Level` and notes how close the danger comes to a held hole. A danger aimed at a held hole
is placed at once and timed when the level is resolved: its start, phase or first train is the
candidate whose track, as `hole-level track` prints it from the game, comes nearest the held hole's.
"""

import math

from levelkit import ENEMY_SPEED, HALF_H, HALF_W, closest, closest_approach, r3

# Candidates tried for a danger's timing: starts along a crossing's line, points round a follower's
# loop (units apart), orbiters' phases (degrees apart) and first trains (seconds apart).
CROSSING_STARTS = 81
LOOP_SPACING = 0.1
PHASE_SPACING = 3
FIRST_TRAIN_SPACING = 0.04
# How much farther from the held hole than the nearest candidate a candidate may pass and still be
# taken, when it keeps farther from a hole that is never held.
MEET_SLACK = 0.05


# How far from the hole's start a danger keeps at the first touch: the hole waits there until the
# player touches the screen, however late, and a danger waiting within its reach would be taken.
START_CLEAR = 0.875 + 0.45 + 0.2


def _first_positions(track):
    """Where a candidate is at the first touch: its position, or each car's that is out."""
    if track and isinstance(track[0], list):
        return [car[0] for car in track if car and car[0] is not None]
    return [track[0]] if track and track[0] is not None else []


def pick(level, held, tracks, gap=closest_approach):
    """The candidate that meets the held hole: the nearest, or with the level's `avoidable` set, of
    those within MEET_SLACK of the nearest the one that keeps farthest from a hole that is never
    held, so that letting go gets past it. Candidates within START_CLEAR of the hole at the first
    touch are left out. (gap, index)."""
    gaps = [gap(held, t) for t in tracks]
    allowed = [i for i, t in enumerate(tracks)
               if all(math.dist(held[0], p) >= START_CLEAR for p in _first_positions(t))] or list(range(len(tracks)))
    nearest = min(gaps[i] for i in allowed)
    if not getattr(level, "avoidable", False):
        return nearest, next(i for i in allowed if gaps[i] == nearest)
    free = level.free_track
    best = max((i for i in allowed if gaps[i] <= nearest + MEET_SLACK), key=lambda i: gap(free, tracks[i]))
    return gaps[best], best


# --- dangers placed against a hole held all the way ----------------------------------------------
def unit(level, s, angle_deg):
    (x, z), (dx, dz) = level.path.at(s)
    a = math.radians(angle_deg)
    return (x, z), (dx * math.cos(a) - dz * math.sin(a), dx * math.sin(a) + dz * math.cos(a))


def clear_reach(hide, radius):
    """How far from the path a danger's centre must stay to be passed: the hole's catch volume it
    falls into (the wide one for HideItem) plus its own radius and the pilot's margin."""
    return (0.875 if hide else 0.35) + radius + 0.2


def ends_clear(level, p, need):
    """An end of a danger's line: inside the frame and clear of the path."""
    if abs(p[0]) > HALF_W - 0.35 or abs(p[1]) > HALF_H - 0.35:
        return False
    return level.path.distance_to(p) >= need


def crossing(level, s, half_span, angle_deg=90.0, hide=False, name="Enemy", depends=None, speed=None,
             harmless=False, extra_phase=0.0):
    """A moving block (MovingItem) going back and forth across the hole's path at arc length s.

    Moving blocks run at the tuning panel's obstacle speed from the first touch (a `MovingTrigger`
    only restarts items that have stopped, so it cannot hold one back). The start is chosen so that
    the block meets a hole held all the way (`extra_phase` seconds later). Returns the mover's
    component id.
    """
    speed = speed or ENEMY_SPEED
    (x, z), (ux, uz) = unit(level, s, angle_deg)
    h = half_span
    p0 = (x - ux * h, z - uz * h)
    p1 = (x + ux * h, z + uz * h)
    need = clear_reach(hide, 0.225)
    if not (ends_clear(level, p0, need) and ends_clear(level, p1, need)):
        raise SystemExit("%s: %s does not clear the path at its ends" % (level.name, name))
    cid = level.mover([p0, p1], speed, hide=hide, name=name, depends=depends, start=p0, harmless=harmless,
                      dots=not harmless)
    obj = level.last_object
    starts = []
    candidates = []
    for i in range(CROSSING_STARTS):
        u0 = -h + 2 * h * i / (CROSSING_STARTS - 1)
        starts.append((x + ux * u0, z + uz * u0))
        c = level.candidate(obj)
        c["position"] = r3([starts[-1][0], obj["position"][1], starts[-1][1]])
        candidates.append(c)

    def choose(held, tracks):
        shift = int(round(extra_phase / level.step))
        target = held[shift:] if shift >= 0 else [held[0]] * (-shift) + held
        gap, best = pick(level, target, tracks)
        obj["position"] = r3([starts[best][0], obj["position"][1], starts[best][1]])
        level.note("%s at s=%.1f meets the held hole within %.2f" % (name, s, gap))
    level.timed(candidates, choose)
    return cid


def fitted_crossing(level, s, half_span, **kw):
    """`crossing` at the arc length nearest s (within 6 units, either way) and the angle nearest a
    right one where its line's ends clear the path and stay in the frame; shorter lines only when no
    place fits."""
    for h in (half_span, half_span * 0.85, half_span * 0.7):
        for ds in [0.0] + [sign * 0.5 * k for k in range(1, 13) for sign in (1, -1)]:
            for angle in (90.0, 70.0, 110.0, 55.0, 125.0):
                try:
                    return crossing(level, s + ds, h, angle_deg=angle, **kw)
                except SystemExit:
                    continue
    raise SystemExit("%s: no place near s=%.1f fits %s" % (level.name, s, kw.get("name", "a crossing")))


def loop_follower(level, corners, speed, hide=False, name="Follower", forward=True, shift=0.0):
    """A follower on a looped dotted path through `corners`, started where it meets a held hole
    (`shift` units further round its loop)."""
    legs = corners + [corners[0]]
    per = sum(math.dist(a, b) for a, b in zip(legs, legs[1:]))
    loops = []
    off = 0.0
    while off < per:
        loops.append(loop_from(corners, off))
        off += LOOP_SPACING
    level.follower(loops[0], speed, looped=True, hide=hide, name=name)
    obj = level.last_object
    candidates = []
    for pts in loops:
        level.follower(pts, speed, looped=True, hide=hide, name=name, keep=False)
        candidates.append(level.candidate(level.children.pop()))

    def choose(held, tracks):
        gap, best = pick(level, held, tracks)
        level.note("%s meets the held hole within %.2f" % (name, gap))
        pts = loops[best]
        if shift:
            pts = loop_from(pts, shift % per)
        level.follower(pts, speed, looped=True, hide=hide, name=name, keep=False)
        obj.clear()
        obj.update(level.children.pop())
    level.timed(candidates, choose)


def loop_from(corners, offset):
    """The loop's corners re-started at `offset` along its perimeter."""
    legs = corners + [corners[0]]
    s = 0.0
    for i, (a, b) in enumerate(zip(legs, legs[1:])):
        d = math.dist(a, b)
        if s + d > offset:
            f = (offset - s) / d
            p = (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
            rest = corners[i + 1:] + corners[:i + 1]
            out = [p] + [q for q in rest if math.dist(q, p) > 0.05]
            return out
        s += d
    return list(corners)


def orbit(level, pivot, radius, hide=False, shift=0.0):
    """An orbiter (the panel's speed in degrees per step) whose phase meets a held hole (`shift`
    degrees on)."""
    level.orbiter(pivot, radius, ENEMY_SPEED, phase_deg=shift, hide=hide)
    obj = level.last_object
    phases = list(range(0, 360, PHASE_SPACING))
    candidates = []
    for phase in phases:
        c = level.candidate(obj)
        a = math.radians(phase)
        c["position"] = r3([pivot[0] + radius * math.cos(a), obj["position"][1], pivot[1] + radius * math.sin(a)])
        candidates.append(c)

    def choose(held, tracks):
        gap, best = pick(level, held, tracks)
        level.note("Orbiter at %s meets the held hole within %.2f" % (pivot, gap))
        a = math.radians(phases[best] + shift)
        obj["position"] = r3([pivot[0] + radius * math.cos(a), obj["position"][1], pivot[1] + radius * math.sin(a)])
    level.timed(candidates, choose)


def train(level, points, speed, interval, cars, looped=False, name="Train", trains=None, min_first=1.5):
    """A train spawner whose first release is timed so that a held hole meets a car."""
    level.train(points, speed, interval, cars, looped=looped, name=name, first_delay=min_first)
    obj = level.last_object
    spawner = next(c for c in obj["components"] if c["type"] == "EnemyTrain")
    firsts = []
    first = min_first
    while first < min(interval, 30.0):
        firsts.append(first)
        first += FIRST_TRAIN_SPACING
    candidates = []
    for first in firsts:
        c = level.candidate(obj)
        next(k for k in c["components"] if k["type"] == "EnemyTrain")["_trainMaxTimer"] = round(interval - first, 4)
        candidates.append(c)

    def choose(held, tracks):
        gap, best = pick(level, held, tracks, closest)
        level.note("%s meets the held hole within %.2f (first train after %.2f s)" % (name, gap, firsts[best]))
        spawner["_trainMaxTimer"] = round(interval - firsts[best], 4)
    level.timed(candidates, choose)


def s_of(level, x, z):
    return level.path.nearest_s((x, z))[0]


def chevrons(level, s0, s1, step=1.5, count=5, radius=0.9, spread=55.0):
    """Arcs of blocks bowed along the path every `step` units."""
    s = s0
    while s <= s1:
        (x, z), (dx, dz) = level.path.at(s)
        base = math.degrees(math.atan2(dz, dx))
        cx, cz = x - dx * radius, z - dz * radius
        level.arc(cx, cz, radius, base - spread, base + spread, count)
        s += step


def pacer(level, s0, length, spur=1.6, side=1, hide=False, name="Pacer", step=0.35, gone=True):
    """A danger block (MovingItem) that runs along the hole's path from arc length s0 for `length`,
    in the hole's direction, from the first touch, then steps aside along a short spur where it is
    gone (with `gone`; else it comes back the same way). The hole's slow speed is below the panel's
    obstacle speed, so a hole that keeps behind it is safe; one that rushes catches it up on the
    path's middle and takes it."""
    n = max(2, int(length / step))
    pts = [level.path.at(s0 + length * i / n)[0] for i in range(n + 1)]
    (x, z), (dx, dz) = level.path.at(s0 + length)
    nx, nz = -dz * side, dx * side
    need = clear_reach(hide, 0.225)
    k = max(2, int(spur / 0.8))
    spur_pts = [(x + nx * spur * i / k, z + nz * spur * i / k) for i in range(1, k + 1)]
    if not gone and not ends_clear(level, spur_pts[-1], need):
        raise SystemExit("%s: %s's spur end %s does not clear the path" % (level.name, name, spur_pts[-1]))
    track = pts + spur_pts
    level.note("%s from s=%.1f to %.1f" % (name, s0, s0 + length))
    return level.mover(track, ENEMY_SPEED, hide=hide, name=name, gone_at_end=gone)
