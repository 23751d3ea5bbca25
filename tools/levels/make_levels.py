#!/usr/bin/env python3
"""Writes the ten level templates assets/templates/levels/level01.json .. level10.json.

Run from the repository root: python3 tools/levels/make_levels.py [--out DIR] [--play] [level numbers...]
Every written file is then handed to the level tool (docs/level-tool.md): `hole-level align-trains`
lines the trains' markers up with their tracks, `hole-level check` loads it as the game does, and
with --play `hole-level play` proves it (the pilot wins, a held screen loses).
"""

import argparse
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelkit import (ENEMY_SPEED, HALF_H, HALF_W, STEP, Level, Path, closest, closest_approach, columns, mover_track,  # noqa: E402
                      orbit_track, polyline_track, snake, train_tracks, trigger_step)

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates", "levels")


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


def crossing(level, s, half_span, angle_deg=90.0, hide=False, name="Enemy", trigger_s=None, depends=None,
             speed=None, harmless=False, extra_phase=0.0):
    """A moving block (MovingItem) going back and forth across the hole's path at arc length s.

    Moving blocks run at the tuning panel's obstacle speed. The start is chosen so that the block
    meets a hole held all the way (`extra_phase` seconds later). With `trigger_s` it waits for the
    hole to enter a trigger at that arc length. Returns the mover's component id.
    """
    speed = speed or ENEMY_SPEED
    (x, z), (ux, uz) = unit(level, s, angle_deg)
    h = half_span
    p0 = (x - ux * h, z - uz * h)
    p1 = (x + ux * h, z + uz * h)
    track = level.hold_track()
    wait = 1
    if trigger_s is not None:
        wait = trigger_step(track, level.path.at(trigger_s)[0])
    shift = int(round(extra_phase / STEP))
    target = track[shift:] if shift >= 0 else [track[0]] * (-shift) + track
    best = None
    need = clear_reach(hide, 0.225)
    if not (ends_clear(level, p0, need) and ends_clear(level, p1, need)):
        raise SystemExit("%s: %s does not clear the path at its ends" % (level.name, name))
    for i in range(401):
        u0 = -h + 2 * h * i / 400
        start = (x + ux * u0, z + uz * u0)
        gap = closest_approach(target, mover_track([p0, p1], speed, start, len(track), wait, trigger_s is not None))
        if best is None or gap < best[0]:
            best = (gap, start)
    level.note("%s at s=%.1f meets the held hole within %.2f" % (name, s, best[0]))
    cid = level.mover([p0, p1], speed, hide=hide, name=name, depends=depends, start=best[1], harmless=harmless,
                      dots=not harmless)
    if trigger_s is not None:
        level.trigger(trigger_s, [cid])
    return cid


def slow_block(level, s, speed, spans, angle_deg=90.0, hide=False, name="Slow Block"):
    """A danger block on a follower (its own speed) pacing across the path at arc length s; the
    span (from the range `spans`) and the crossing point on it are chosen to meet a held hole."""
    (x, z), (ux, uz) = unit(level, s, angle_deg)
    track = level.hold_track()
    best = None
    need = clear_reach(hide, 0.3)
    for span, c in ((spans[0] + 0.05 * i, 0.5 + 0.04 * j) for i in range(int((spans[1] - spans[0]) / 0.05) + 1)
                    for j in range(200)):
        if c > span - 0.5:
            continue
        a = (x - ux * c, z - uz * c)
        b = (a[0] + ux * span, a[1] + uz * span)
        if not (ends_clear(level, a, need) and ends_clear(level, b, need)):
            continue
        gap = closest_approach(track, polyline_track([a, b], speed, len(track)))
        if best is None or gap < best[0]:
            best = (gap, a, b)
    if best is None:
        raise SystemExit("%s: %s has no start that keeps both ends clear of the path" % (level.name, name))
    level.note("%s at s=%.1f meets the held hole within %.2f" % (name, s, best[0]))
    level.follower([best[1], best[2]], speed, looped=False, hide=hide, name=name, mesh="Cube", size=0.42)


def loop_follower(level, corners, speed, hide=False, name="Follower", forward=True):
    """A follower on a looped dotted path through `corners`, started where it meets a held hole."""
    track = level.hold_track()
    legs = corners + [corners[0]]
    per = sum(math.dist(a, b) for a, b in zip(legs, legs[1:]))
    best = None
    off = 0.0
    while off < per:
        pts = loop_from(corners, off)
        gap = closest_approach(track, polyline_track(pts, speed, len(track), looped=True))
        if best is None or gap < best[0]:
            best = (gap, pts)
        off += 0.05
    level.note("%s meets the held hole within %.2f" % (name, best[0]))
    level.follower(best[1], speed, looped=True, hide=hide, name=name)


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


def orbit(level, pivot, radius, hide=False):
    """An orbiter (the panel's speed in degrees per step) whose phase meets a held hole."""
    track = level.hold_track()
    best = None
    for i in range(360):
        gap = closest_approach(track, orbit_track(pivot, radius, i, ENEMY_SPEED, len(track)))
        if best is None or gap < best[0]:
            best = (gap, i)
    level.note("Orbiter at %s meets the held hole within %.2f" % (pivot, best[0]))
    level.orbiter(pivot, radius, ENEMY_SPEED, phase_deg=best[1], hide=hide)


def train(level, points, speed, interval, cars, looped=False, name="Train", trains=None, min_first=1.5):
    """A train spawner whose first release is timed so that a held hole meets a car."""
    track = level.hold_track()
    best = None
    period = int(round(interval / STEP))
    for first in range(int(min_first / STEP), min(period, 1500), 2):
        gap = closest(track, train_tracks(points, speed, interval, cars, len(track), first, looped, trains))
        if best is None or gap < best[0]:
            best = (gap, first)
    level.note("%s meets the held hole within %.2f (first train after %.2f s)" % (name, best[0], best[1] * STEP))
    level.train(points, speed, interval, cars, looped=looped, name=name, first_delay=best[1] * STEP)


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


def level01():
    """Warm-up: a snake of seven rows; one slow guard paces in front of the finish."""
    rows = [-6.6 + 2.2 * i for i in range(7)]
    lv = Level("Level 01 Snake", snake(rows, -4.4, 4.4))
    lv.frame()
    L = lv.path.length()
    lv.win()
    slow_block(lv, L - 3.0, 1.0, (2.0, 3.2), name="Guard")
    lv.row(0.6, L - 1.2)
    return lv


def level02():
    """Winding columns with arcs of blocks; one slow danger block crosses near the end."""
    lv = Level("Level 02 Winding", columns([-4.8, -2.4, 0.0, 2.4, 4.8], -5.8, 5.8))
    lv.frame()
    L = lv.path.length()
    lv.win()
    slow_block(lv, L - 4.0, 1.3, (2.5, 4.0), name="Sweeper")
    chevrons(lv, 1.0, L - 1.5, spread=70.0)  # wide enough that only the tip falls in the lane
    return lv


def level03():
    """Two moving blocks cross in turn; the second waits for the hole at a trigger."""
    rows = [-6.4 + 3.2 * i for i in range(5)]
    lv = Level("Level 03 Crossings", snake(rows, -4.2, 4.2))
    lv.frame()
    L = lv.path.length()
    lv.win()
    crossing(lv, s_of(lv, 0.5, rows[1]), 1.8, name="Crosser")
    s2 = s_of(lv, -1.0, rows[3])
    crossing(lv, s2, 1.8, name="Ambusher", hide=True, trigger_s=s2 - 3.5)
    slow_block(lv, L - 3.0, 1.2, (2.0, 3.0), name="Gatekeeper")
    lv.row(0.6, L - 1.2)
    return lv


def level04():
    """Orbiters circle beside two bends: pass on the beat."""
    rows = [-6.0 + 3.0 * i for i in range(5)]
    lv = Level("Level 04 Orbits", snake(rows, -3.6, 3.6))
    lv.frame()
    L = lv.path.length()
    lv.win()
    orbit(lv, (2.2, rows[1] + 1.5), 1.3)
    orbit(lv, (-2.2, rows[2] + 1.5), 1.3, hide=True)
    slow_block(lv, L - 3.0, 1.2, (2.0, 3.0), name="Gatekeeper")
    lv.row(0.6, L - 1.2)
    return lv


def level05():
    """Path followers on dotted loops that cut the path twice."""
    rows = [-6.25 + 2.5 * i for i in range(6)]
    lv = Level("Level 05 Loops", snake(rows, -4.2, 4.2))
    lv.frame()
    L = lv.path.length()
    lv.win()
    loop_follower(lv, [(-1.0, rows[1] - 1.0), (1.0, rows[1] - 1.0), (1.0, rows[1] + 1.0), (-1.0, rows[1] + 1.0)],
                  2.0, name="Looper")
    # a narrow tall loop: with HideItem it reaches 1.2 from its dots, so long legs beside the rows
    # would shut them for half its round; narrow, it is a danger where it cuts rows 3 and 4
    loop_follower(lv, [(1.5, rows[3] - 0.9), (2.7, rows[3] - 0.9), (2.7, rows[4] + 0.9), (1.5, rows[4] + 0.9)],
                  2.4, hide=True, name="Tall Looper")
    lv.row(0.6, L - 1.2)
    return lv


def level06():
    """The first train, on a straight track across the middle; an invincibility pick-up helps."""
    cols = [-4.8, -2.4, 0.0, 2.4, 4.8]
    lv = Level("Level 06 Train", columns(cols, -5.8, 5.8))
    lv.frame()
    L = lv.path.length()
    lv.win()
    train(lv, [(-6.3, 0.6), (6.3, 0.6)], 2.6, 6.0, 2)
    # a car a held hole runs over is not always deep enough to be taken before the hole has gone
    # on: a slow block before the finish, where the hole stops, makes holding all the way lose
    slow_block(lv, L - 3.0, 1.2, (2.0, 3.0), name="Gatekeeper")
    lv.pickup(s_of(lv, 2.4, -3.5))
    lv.row(0.6, L - 1.2, across=2)
    return lv


def level07():
    """Keys: a harmless green mover holds a chain of two moving blocks; eat it and they stop."""
    rows = [-6.4 + 3.2 * i for i in range(5)]
    lv = Level("Level 07 Keys", snake(rows, -4.2, 4.2))
    lv.frame()
    L = lv.path.length()
    lv.win()
    h = 1.8
    s1 = s_of(lv, 1.0, rows[2])
    first = crossing(lv, s1, h, name="Guard", hide=True)
    guard = lv.children[-2]  # the mover (its track follows it)
    u_guard = guard["position"][2] - rows[2]
    second = crossing(lv, s_of(lv, -1.5, rows[3]), h, name="Second Guard", depends=[first])
    # the second guard keeps the first one's phase, so both are at their ends together
    lv.children[-2]["position"][2] = round(rows[3] + u_guard, 4)
    # the key runs a quarter period apart from the guards: at the path when they are at their ends
    u_key = u_guard + h if u_guard <= 0 else u_guard - h
    key_x = -2.5
    key = lv.mover([(key_x, rows[1] - h), (key_x, rows[1] + h)], ENEMY_SPEED, harmless=True, name="Key",
                   size=0.4, mesh="Cube", start=(key_x, rows[1] + u_key))
    guard_mover = [c for c in guard["components"] if c["type"] == "MovingItem"][0]
    guard_mover["dependsOn"] = [key]
    lv.track([(key_x, rows[1] - h), (key_x, rows[1] + h)], name="Key Track")
    slow_block(lv, L - 3.0, 1.2, (2.0, 3.0), name="Gatekeeper")
    lv.row(0.6, L - 1.2)
    return lv


def level08():
    """A looped train circles in the middle while orbiters turn beside the bends."""
    rows = [-6.4 + 3.2 * i for i in range(5)]
    lv = Level("Level 08 Loop Line", snake(rows, -4.2, 4.2))
    lv.frame()
    L = lv.path.length()
    lv.win()
    train(lv, [(-2.4, -4.8), (2.4, -4.8), (2.4, -1.6), (-2.4, -1.6)], 2.0, 100000, 2, looped=True,
          name="Loop Train", trains=1, min_first=0.1)
    orbit(lv, (2.6, rows[2] + 1.6), 1.4)
    orbit(lv, (-2.6, rows[3] + 1.6), 1.4, hide=True)
    # the orbiters and the train drag a held hole's near misses down too slowly to take them; a
    # slow block just before the finish, where the hole stops, is taken, so holding loses
    slow_block(lv, L - 2.5, 1.2, (2.0, 3.0), name="Gatekeeper")
    lv.pickup(s_of(lv, -3.0, rows[2]))
    lv.row(0.6, L - 1.2)
    return lv


def level09():
    """Two train tracks and a follower: choose the gap. Pick-ups down the middle."""
    cols = [-4.8, -2.4, 0.0, 2.4, 4.8]
    lv = Level("Level 09 Junction", columns(cols, -5.8, 5.8))
    lv.frame()
    L = lv.path.length()
    lv.win()
    lv.spawner(1.5, 3)
    train(lv, [(-6.3, -2.6), (6.3, -2.6)], 2.6, 6.0, 2, name="Lower Train")
    train(lv, [(6.3, 2.3), (-6.3, 2.3)], 2.8, 5.5, 2, name="Upper Train")
    loop_follower(lv, [(1.2, 3.6), (3.6, 3.6), (3.6, 5.0), (1.2, 5.0)], 1.8, name="Follower")
    lv.row(0.6, L - 1.2, across=2)
    return lv


def level10():
    """The finale: moving blocks, a trigger, an orbiter, a follower and a train, tighter."""
    rows = [-6.4 + 3.2 * i for i in range(5)]
    lv = Level("Level 10 Finale", snake(rows, -4.2, 4.2))
    lv.frame()
    L = lv.path.length()
    lv.win()
    crossing(lv, s_of(lv, 1.5, rows[1]), 1.8, name="Crosser")
    train(lv, [(-1.0, 1.5), (-1.0, -8.0)], 3.0, 4.0, 2, name="Train", min_first=3.0)
    loop_follower(lv, [(0.8, 1.6), (2.6, 1.6), (2.6, 4.8), (0.8, 4.8)], 2.2, hide=True, name="Looper")
    orbit(lv, (-2.6, rows[3] + 1.6), 1.4)
    s5 = s_of(lv, -1.0, rows[4])
    crossing(lv, s5, 1.4, name="Ambusher", trigger_s=s5 - 4.0)
    lv.pickup(s_of(lv, -3.5, rows[1]))
    lv.row(0.6, L - 1.2)
    return lv


LEVELS = {1: level01, 2: level02, 3: level03, 4: level04, 5: level05, 6: level06, 7: level07, 8: level08,
          9: level09, 10: level10}


def level_tool():
    """The hole-level executable: $HOLE_LEVEL, else the release build, else the sanitizer build."""
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    candidates = [os.environ.get("HOLE_LEVEL"), os.path.join(root, "build", "release", "hole-level"),
                  os.path.join(root, "build", "asan", "hole-level"), shutil.which("hole-level")]
    for c in candidates:
        if c and os.path.isfile(c) and os.access(c, os.X_OK):
            return c
    raise SystemExit("hole-level is not built: run `make play` (or cmake --build build/release) first")


def run_tool(*args):
    result = subprocess.run([level_tool()] + list(args))
    if result.returncode != 0:
        raise SystemExit("hole-level %s failed (exit %d)" % (args[0], result.returncode))


def main(argv):
    parser = argparse.ArgumentParser(description="Write the level templates and check them with hole-level")
    parser.add_argument("levels", nargs="*", type=int, help="level numbers (default: all)")
    parser.add_argument("--out", default=OUT, help="folder to write into (default: assets/templates/levels)")
    parser.add_argument("--play", action="store_true", help="also play them with hole-level play")
    args = parser.parse_args(argv)
    written = []
    for n in args.levels or sorted(LEVELS):
        lv = LEVELS[n]()
        file = os.path.join(args.out, "level%02d.json" % n)
        lv.write(file)
        if lv.has_trains:
            run_tool("align-trains", file)
        written.append(file)
        print("%s: path %.1f units, %d objects" % (os.path.relpath(file), lv.path.length(), len(lv.children)))
        for line in lv.notes:
            print("  " + line)
    run_tool("check", *written)
    if args.play:
        run_tool("play", *written)


if __name__ == "__main__":
    main(sys.argv[1:])
