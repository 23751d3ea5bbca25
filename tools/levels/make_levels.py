#!/usr/bin/env python3
"""Writes the ten level templates assets/templates/levels/level01.json .. level10.json.

Run from the repository root: python3 tools/levels/make_levels.py [--out DIR] [--play] [level numbers...]
Every written file is then handed to the level tool (docs/level-tool.md): `hole-level align-trains`
lines the trains' markers up with their tracks, `hole-level check` loads it as the game does, and
with --play `hole-level play --hold-from 0,10,20,30,40,50` proves it (the pilot wins; a held screen
loses, and so does a pilot that plays well and holds from 0 %, 10 %, ... 50 % of the path on) and
prints the table of the levels: dangers, path length, the pilot's time and its forgiveness (the
share of the pilot's plans that stay clear where a danger is in play, docs/levels.md).
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelkit import ENEMY_SPEED, Level, columns, snake  # noqa: E402
from dangers import chevrons, crossing, loop_follower, orbit, s_of, slow_block, train  # noqa: E402
import more_levels  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates", "levels")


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
          9: level09, 10: level10, **more_levels.LEVELS}


# The shares of the path (percent) from which a well-played run holds to the end and must still lose.
HOLD_FROM = "0,10,20,30,40,50"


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
        run_tool("play", "--hold-from", HOLD_FROM, *written)


if __name__ == "__main__":
    main(sys.argv[1:])
