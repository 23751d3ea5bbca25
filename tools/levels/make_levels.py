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
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelkit import Level, columns, rounded, run_tool, snake  # noqa: E402
from dangers import chevrons, fitted_crossing, loop_follower, orbit, pacer, s_of, train  # noqa: E402
import more_levels  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates", "levels")


def spiral_out(turns, r0, r1, zscale, per=8):
    """Corner points of a spiral from the middle outwards, `per` corners a turn, stretched along z to
    the portrait frame."""
    n = int(turns * per)
    pts = []
    for k in range(n + 1):
        a = -math.pi / 2 + 2 * math.pi * k / per
        r = r0 + (r1 - r0) * k / n
        pts.append((round(r * math.cos(a), 3), round(r * math.sin(a) * zscale, 3)))
    return pts


def guard(lv, s0=3.5, before_end=3.0, side=1, hide=True, until=None):
    """The guard that leads the way: a danger block running along the path ahead of the hole from
    the first touch, a little faster than the hole's slow speed and slower than its boost, until it
    steps off the path before the finish (or at the share `until` of the path). Keep behind it;
    rush and you catch it."""
    L = lv.path.length()
    end = L - before_end if until is None else L * until
    pacer(lv, s0, end - s0, side=side, name="Guard", hide=hide)


def star(points, step, rx, rz, edges):
    """Corner points of a star polygon drawn in one line: `points` tips round an ellipse, each edge
    `step` tips on (with step 3 of 7 every edge crosses others), `edges` edges of it."""
    pts = []
    for i in range(edges + 1):
        a = math.pi / 2 + 2 * math.pi * step * i / points
        pts.append((round(rx * math.cos(a), 3), round(rz * math.sin(a), 3)))
    return pts


EIGHT = [(-4.8, -7.3), (4.8, -7.3), (4.8, -3.2), (-4.8, 3.2), (-4.8, 7.3), (4.8, 7.3), (4.8, 3.2), (-4.8, -3.2),
         (-4.8, -5.3), (2.8, -5.3)]
PRETZEL = [(-5.2, -7.3), (3.0, -7.3), (5.2, -5.2), (5.2, -1.5), (-5.2, 3.0), (-5.2, 6.2), (-3.0, 7.4), (3.0, 7.4),
           (5.2, 6.2), (5.2, 3.0), (-5.2, -1.5), (-5.2, -4.6), (2.5, -4.6), (2.5, -2.6)]
BOWTIE = [(-5.2, -7.3), (5.2, -7.3), (-5.2, 0.0), (5.2, 7.3), (-5.2, 7.3), (5.2, 0.0), (-5.2, -5.0), (-1.2, -5.0)]
ZIGZAG = [((-4.8 if i % 2 == 0 else 4.8), round(-7.3 + 14.6 * i / 8, 3)) for i in range(9)]
SPIRAL_IN = [(-5.3, -7.3), (5.3, -7.3), (5.3, 7.3), (-5.3, 7.3), (-5.3, -4.5), (2.7, -4.5), (2.7, 4.5), (-2.5, 4.5),
             (-2.5, -1.5), (0.3, -1.5), (0.3, 1.8)]
TOUR = [(-5.4, -7.4), (5.4, -7.4), (5.4, 7.4), (-5.4, 7.4), (-5.4, -4.6), (3.4, -4.6), (3.4, -1.6), (-3.2, -1.6),
        (-3.2, 1.4), (3.4, 1.4), (3.4, 4.4), (-1.4, 4.4)]


def level01(g=5.0, until=0.7):
    """A gentle S-curve of rows of blocks; a guard leads the way for a while: holding catches it up."""
    lv = Level("Level 01 S-Curve", snake([-6.6, -2.2, 2.2, 6.6], -4.9, 4.9))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    lv.row(0.6, L - 1.2)
    return lv


def level02(g=4.0, until=None, ph=0.0, hide=False, span=2.2):
    """A figure of eight that crosses its own track, with arcs of blocks; one enemy block crosses
    near the end: let go for it."""
    lv = Level("Level 02 Eight", rounded(EIGHT, 1.6))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    fitted_crossing(lv, s_of(lv, 0.0, 7.3), span, hide=hide, name="Sweeper", extra_phase=ph)
    chevrons(lv, 1.0, L - 1.5, spread=70.0)
    return lv


def level03(g=5.5, until=None, ph=0.0, ph2=0.5):
    """A pretzel of two loops; two enemy blocks cross it in turn."""
    lv = Level("Level 03 Pretzel", rounded(PRETZEL, 1.4))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    fitted_crossing(lv, s_of(lv, 0.0, -7.3), 1.9, name="Crosser", extra_phase=ph)
    fitted_crossing(lv, s_of(lv, 0.0, 7.4), 1.9, hide=True, name="Second Crosser", extra_phase=ph2)
    lv.row(0.6, L - 1.2)
    return lv


def level04(g=4.5, until=None, o1=270.0, o2=240.0):
    """A seven-pointed star drawn in one line, crossing its own track at every edge; orbiters turn
    in its middle and by a tip: pass on the beat."""
    lv = Level("Level 04 Star", rounded(star(7, 3, 5.5, 7.4, 6), 1.6))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    orbit(lv, (0.0, 0.0), 1.5, shift=o1)
    orbit(lv, (3.6, 4.6), 1.1, hide=True, shift=o2)
    lv.row(0.6, L - 1.2)
    return lv


def level05(g=3.0, until=None, f1=3.0, f2=3.0):
    """A bow tie whose legs cross in the middle; followers on dotted loops cut it."""
    lv = Level("Level 05 Bow Tie", rounded(BOWTIE, 1.5))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    loop_follower(lv, [(-1.0, -1.6), (1.2, -1.6), (1.2, 1.6), (-1.0, 1.6)], 2.0, name="Looper", shift=f1)
    loop_follower(lv, [(1.2, 4.6), (3.4, 4.6), (3.4, 6.2), (1.2, 6.2)], 2.2, name="Second Looper", shift=f2)
    lv.row(0.6, L - 1.2)
    return lv


def level06(g=4.5, until=0.9, t=0.2):
    """A zigzag across the frame; the first train runs straight up through its legs."""
    lv = Level("Level 06 Zigzag", rounded(ZIGZAG, 1.2))
    lv.avoidable = True  # the train's first release that a hole never held gets past best
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    train(lv, [(0.8, -8.0), (0.8, 8.0)], 2.6, 6.0, 2, min_first=1.5 + t)
    lv.pickup(s_of(lv, -3.0, -6.0))
    lv.row(0.6, L - 1.2)
    return lv


def level07(g=3.0, until=None):
    """A square spiral inwards; a key (the harmless green mover) holds two wardens: eat it while
    they are clear of the path and they stop."""
    lv = Level("Level 07 Spiral", rounded(SPIRAL_IN, 1.4))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    key = fitted_crossing(lv, s_of(lv, 0.0, -7.3), 1.4, harmless=True, name="Key")
    first = fitted_crossing(lv, s_of(lv, 2.7, 0.0), 1.1, name="Warden", depends=[key])
    fitted_crossing(lv, s_of(lv, 0.0, 4.5), 1.1, name="Second Warden", depends=[first])
    lv.row(0.6, L - 1.2)
    return lv


def level08(g=3.0, until=None, t=0.5, o1=180.0, o2=0.0):
    """Rows joined by half turns; a looped train circles through two of them while orbiters turn
    beside the bends."""
    rows = [-7.0 + 2.8 * i for i in range(6)]
    lv = Level("Level 08 Loop Line", snake(rows, -4.6, 4.6))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    train(lv, [(-2.4, rows[1] - 1.4), (2.4, rows[1] - 1.4), (2.4, rows[2] - 1.4), (-2.4, rows[2] - 1.4)], 2.0, 100000, 2,
          looped=True, name="Loop Train", trains=1, min_first=0.1 + t)
    orbit(lv, (3.0, rows[3] + 1.4), 1.2, shift=o1)
    orbit(lv, (-3.0, rows[4] + 1.4), 1.2, hide=True, shift=o2)
    lv.pickup(s_of(lv, -3.0, rows[2]))
    lv.row(0.6, L - 1.2)
    return lv


def level09(g=3.0, until=None, t1=2.0, t2=2.0, f1=1.0):
    """The grand tour round the frame, then a snake inside it: two train tracks and a follower."""
    lv = Level("Level 09 Grand Tour", rounded(TOUR, 1.4))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    train(lv, [(6.3, -6.2), (-6.3, -6.2)], 2.6, 6.0, 2, name="Lower Train", min_first=1.5 + t1)
    train(lv, [(-6.3, 6.2), (6.3, 6.2)], 2.8, 5.5, 2, name="Upper Train", min_first=1.5 + t2)
    loop_follower(lv, [(-0.6, -0.6), (1.6, -0.6), (1.6, 0.4), (-0.6, 0.4)], 1.8, name="Follower", shift=f1)
    lv.row(0.6, L - 1.2)
    return lv


def level10(g=3.0, until=None, ph=0.0, o1=0.0, f1=0.0, t=0.0):
    """The finale: columns up and down the whole frame, with an enemy block, an orbiter, a follower
    and a train."""
    lv = Level("Level 10 Finale", columns([-5.0, -2.5, 0.0, 2.5, 5.0], -6.8, 6.8))
    lv.frame()
    L = lv.path.length()
    lv.win()
    guard(lv, g, until=until)
    fitted_crossing(lv, s_of(lv, -2.5, 3.0), 1.1, name="Crosser", extra_phase=ph)
    orbit(lv, (1.25, -3.0), 0.9, shift=o1)
    loop_follower(lv, [(2.0, 2.0), (3.0, 2.0), (3.0, 5.0), (2.0, 5.0)], 2.0, name="Looper", shift=f1)
    train(lv, [(-6.3, -7.6), (6.3, -7.6)], 3.0, 5.0, 2, name="Train", min_first=1.5 + t)
    lv.row(0.6, L - 1.2)
    return lv


LEVELS = {1: level01, 2: level02, 3: level03, 4: level04, 5: level05, 6: level06, 7: level07, 8: level08,
          9: level09, 10: level10, **more_levels.LEVELS}


# The shares of the path (percent) from which a well-played run holds to the end and must still lose.
HOLD_FROM = "0,10,20,30,40,50"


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
