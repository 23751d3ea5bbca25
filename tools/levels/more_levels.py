"""Levels 11 and on, written by make_levels.py with the first ten (same pieces, same checks).

Each level has a hole path of its own shape (shapes.py) and dangers spread along it, more of them and
closer together from one level to the next. The dangers that must catch a hole held through them are
moving blocks and orbiters that any catch volume takes (`HideItem`): they start at the first touch, so
they meet a held hole however late the player first touches the screen. Followers and trains, which
run from the moment the level appears, add rhythm to read.
"""

import functools
import math

from dangers import clear_reach, crossing, ends_clear, orbit, pacer, unit
from levelkit import HALF_H, HALF_W, Level, rounded
from shapes import braid, figure_eight, inside_frame, loop_row, lying_eight, rect_spiral, rose, round_spiral, sample, \
    smooth, trefoil, zigzag

# How far apart two dangers' lines (or an orbit and a line) keep, so that they never overlap.
DANGER_GAP = 1.1
# A moving block's radius, an orbiter's and its orbit's radius.
BLOCK_RADIUS = 0.225
ORBIT_RADIUS = 1.35
# Where a leader sets off along the path: a few seconds of eating before it comes into play.
LEADER_START = 3.5


class NoRoom(Exception):
    """No place near the asked part of the path fits the danger."""


def _segment_points(a, b, n=12):
    return [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n + 1)]


def _apart(lv, points):
    """Whether the points keep DANGER_GAP from every danger placed so far in the level."""
    placed = getattr(lv, "danger_points", [])
    return all(math.dist(p, q) >= DANGER_GAP for p in points for q in placed)


def _placed(lv, points):
    if not hasattr(lv, "danger_points"):
        lv.danger_points = []
    lv.danger_points.extend(points)


def guard(lv, frac, name, spans=(1.5, 1.8, 2.1, 2.4, 2.8, 3.2, 3.8), angles=(90, 70, 110, 55, 125),
          shifts=(0.0, 0.6, -0.6, 1.2, -1.2, 2.0, -2.0, 3.0, -3.0, 4.0, -4.0, 5.0, -5.0)):
    """A moving block that any catch volume takes, crossing the path near `frac` of its length and
    timed to meet a hole held all the way: the first span, angle and shift whose ends clear the whole
    path and whose line keeps clear of the dangers placed before. Short spans come first: a block
    that a held hole only grazes at boost speed can leave the catch volume again, and a short span
    brings it back over the path sooner."""
    L = lv.path.length()
    need = clear_reach(True, BLOCK_RADIUS)
    for ds in shifts:
        s = min(max(frac * L + ds, 3.0), L - 2.0)
        for angle in angles:
            for h in spans:
                (x, z), (ux, uz) = unit(lv, s, angle)
                p0, p1 = (x - ux * h, z - uz * h), (x + ux * h, z + uz * h)
                line = _segment_points(p0, p1)
                if ends_clear(lv, p0, need) and ends_clear(lv, p1, need) and _apart(lv, line):
                    crossing(lv, s, h, angle_deg=angle, hide=True, name=name)
                    _placed(lv, line)
                    return
    raise NoRoom("%s: no crossing for %s near %.0f %% of the path" % (lv.name, name, frac * 100))


def ring(lv, frac, into=0.75, radius=ORBIT_RADIUS, shifts=(0.0, 0.8, -0.8, 1.6, -1.6, 2.4, -2.4, 3.2, -3.2, 4.0, -4.0)):
    """An orbiter that any catch volume takes, on an orbit the path cuts near `frac` of its length:
    the pivot stands `radius - into` beside the path, the orbit inside the frame, clear of the other
    dangers and of every other part of the path by the post's own width."""
    L = lv.path.length()
    for ds in shifts:
        s = min(max(frac * L + ds, 3.0), L - 2.0)
        (x, z), (dx, dz) = lv.path.at(s)
        for side in (1, -1):
            d = radius - into
            pivot = (x - dz * d * side, z + dx * d * side)
            circle = [(pivot[0] + radius * math.cos(a * math.pi / 8), pivot[1] + radius * math.sin(a * math.pi / 8))
                      for a in range(16)]
            inside = all(abs(px) < HALF_W - 0.5 and abs(pz) < HALF_H - 0.5 for px, pz in circle)
            if inside and lv.path.distance_to(pivot) >= d - 0.05 and _apart(lv, circle + [pivot]):
                orbit(lv, (round(pivot[0], 3), round(pivot[1], 3)), radius, hide=True)
                _placed(lv, circle + [pivot])
                return
    raise NoRoom("%s: no orbit near %.0f %% of the path" % (lv.name, frac * 100))


def dangers(lv, plan):
    """Places the plan's dangers in order: ("guard", "ring" or "leader", share of the path; a leader
    runs ahead of the hole up to there). Where the guard or ring asked for has no room, the other
    kind goes there; where neither has, the level's notes say so."""
    for i, (kind, frac) in enumerate(plan):
        if kind == "leader":
            # runs ahead of the hole from the first touch up to `frac` of the path: keep behind it
            pacer(lv, LEADER_START, frac * lv.path.length() - LEADER_START, name="Leader", hide=True)
            continue
        place = {"guard": lambda: guard(lv, frac, "Guard %d" % (i + 1)), "ring": lambda: ring(lv, frac)}
        other = "ring" if kind == "guard" else "guard"
        try:
            place[kind]()
        except NoRoom:
            try:
                place[other]()
            except NoRoom:
                lv.note("no room for a danger near %.0f %% of the path: left out" % (frac * 100))


def build(name, path, plan, across=3, avoidable=False):
    """The level: frame, finish, the plan's dangers, then rows of blocks along the path. With
    `avoidable`, each danger's timing is the one, of those that meet a held hole, that keeps
    farthest from a hole that is never held (dangers.pick)."""
    if not inside_frame(path):
        raise SystemExit("%s: the path leaves the floor (it must keep 0.6 from the walls)" % name)
    lv = Level(name, path)
    lv.avoidable = avoidable
    lv.frame()
    lv.win()
    dangers(lv, plan)
    lv.row(0.6, lv.path.length() - 1.2, across=across)
    return lv


def spiral():
    """A square spiral inward from the bottom-left corner to the middle of the frame."""
    return rounded(rect_spiral(4.8, 6.6, 2.8, 3), 1.3)


def zigzag_back():
    """Six diagonal legs zigzag up the frame; the way back runs straight down the middle across them."""
    legs = zigzag(-4.9, 4.9, -6.2, 6.0, 6)
    return rounded(legs + [(0.0, 7.2), (0.0, -7.4)], 1.2)


def nested_eight():
    """A figure-eight round the frame, then a smaller one inside it: four passes over the middle."""
    outer = figure_eight(0.0, 0.0, 4.8, 6.8)
    inner = figure_eight(0.0, 0.0, 2.6, 4.2)
    pts = sample(outer, -math.pi / 2, 1.5 * math.pi - 0.15) + sample(inner, -math.pi / 2 + 0.3, 4.4)
    return smooth(pts)


def braided():
    """Two strands up and down the frame that cross each other three times: a braid."""
    up, down = braid(4.6, -7.0, 3.4, 1.25)

    def top(t):
        return (4.6 * math.cos(math.pi * t), 3.4 + 3.6 * math.sin(math.pi * t))
    pts = sample(up, 0.0, 1.0, 0.8) + sample(top, 0.02, 0.98, 0.8) + sample(down, 0.0, 0.93, 0.8)
    return smooth(pts)


def loops():
    """Three rows of loops, bottom to top: every loop crosses the path's own track."""
    pts = sample(loop_row(-4.2, 4.2, -7.2, 1.3, 3), 0.0, 6 * math.pi, 0.7) + [(5.6, -4.0)]
    pts += sample(loop_row(4.2, -4.2, -0.6, 1.3, 3), 0.0, 6 * math.pi, 0.7) + [(-5.6, 1.6)]
    pts += sample(loop_row(-4.2, 4.2, 3.0, 1.3, 3), 0.0, 6 * math.pi, 0.7) + [(5.3, 4.6), (5.4, 7.0)]
    return smooth(pts)


def rose_petals():
    """A four-petal rose: every petal runs out to an edge of the frame and back through the middle."""
    return smooth(sample(rose(0.0, 0.0, 5.4, 7.0, 4), 0.0, 2 * math.pi - 0.4, 0.8))


def lying_eights():
    """A figure-eight lying across the frame (loops left and right), then a smaller one inside it."""
    outer = lying_eight(0.0, 0.0, 5.2, 6.8)
    inner = lying_eight(0.0, 0.0, 2.8, 4.0)
    pts = sample(outer, math.pi / 2, 2.5 * math.pi - 0.15) + sample(inner, math.pi / 2 + 0.3, math.pi / 2 + 3.25)
    return smooth(pts)


def trefoil_knot():
    """The trefoil knot seen from above: three lobes and three crossings of its own track."""
    return smooth(sample(trefoil(0.0, 1.27, 1.95, 2.7), 0.3, 2 * math.pi + 0.05, 0.8))


def whirlpool():
    """A round spiral out from the middle, then a cut back across its rings to the bottom-left corner."""
    pts = sample(round_spiral(0.0, 0.0, 0.9, 5.3, 2.0, 1.3, phase=-0.5 * math.pi), 0.0, 1.0, 0.8)
    pts += [(-2.6, -1.5), (-5.6, -7.4)]
    return smooth(pts)


def finale():
    """The finale: a row of loops along the bottom, a figure-eight up the middle, a zigzag to the top."""
    pts = sample(loop_row(-4.4, 4.4, -7.3, 1.2, 3), 0.0, 6 * math.pi, 0.7)
    pts += sample(figure_eight(0.0, -0.6, 4.6, 3.6), -0.5 * math.pi + 0.4, 1.5 * math.pi - 0.5, 0.8)
    pts += zigzag(-4.8, 4.8, 3.6, 7.1, 2)[1:]
    return smooth(pts)


# The levels in play order, from the most forgiving: (title, path, dangers in path order as
# ("guard", "ring" or "leader", share of the path; a leader runs ahead of the hole up to there),
# and True where each danger takes the timing a hole that is never held gets past best (build)).
# The dangers were tuned by playing: the pilot wins from every first-touch delay, and a held screen
# loses, also when held from any tenth of the path up to the half after playing well.
ORDER = [
    ("Lying Eight", lying_eights,
     [("ring", 0.125), ("guard", 0.273), ("ring", 0.31), ("ring", 0.439), ("guard", 0.486), ("guard", 0.721)]),
    ("Loops", loops,
     [("guard", 0.185), ("guard", 0.353), ("ring", 0.42), ("guard", 0.566), ("guard", 0.63), ("ring", 0.736)], True),
    ("Braid", braided,
     [("guard", 0.189), ("guard", 0.262), ("guard", 0.41), ("ring", 0.504), ("guard", 0.6), ("ring", 0.804)], True),
    ("Figure Eight", nested_eight,
     [("guard", 0.181), ("guard", 0.276), ("ring", 0.404), ("guard", 0.448), ("ring", 0.547), ("ring", 0.642)], True),
    ("Spiral", spiral,
     [("leader", 0.94), ("guard", 0.2), ("guard", 0.32), ("ring", 0.44), ("guard", 0.56), ("guard", 0.57),
      ("guard", 0.6), ("guard", 0.64), ("guard", 0.76)]),
    ("Zigzag", zigzag_back,
     [("guard", 0.179), ("guard", 0.34), ("ring", 0.398), ("guard", 0.543), ("guard", 0.614), ("ring", 0.634)], True),
    ("Whirlpool", whirlpool,
     [("leader", 0.94), ("guard", 0.12), ("ring", 0.2), ("ring", 0.28), ("guard", 0.36), ("guard", 0.44),
      ("ring", 0.52), ("guard", 0.68)]),
    ("Rose", rose_petals,
     [("guard", 0.201), ("guard", 0.198), ("guard", 0.472), ("guard", 0.521), ("guard", 0.638), ("guard", 0.858)],
     True),
    ("Trefoil", trefoil_knot,
     [("guard", 0.126), ("guard", 0.226), ("ring", 0.243), ("guard", 0.339), ("ring", 0.394), ("ring", 0.457),
      ("ring", 0.577), ("ring", 0.648), ("guard", 0.652), ("ring", 0.76), ("guard", 0.816)]),
    ("Finale", finale,
     [("guard", 0.135), ("guard", 0.162), ("ring", 0.262), ("guard", 0.391), ("guard", 0.473),
      ("ring", 0.523), ("guard", 0.627), ("guard", 0.701), ("guard", 0.889)]),
]


def make(number, title, shape, plan, avoidable=False):
    return build("Level %d %s" % (number, title), shape(), plan, avoidable=avoidable)


LEVELS = {11 + i: functools.partial(make, 11 + i, entry[0], entry[1], entry[2], *entry[3:])
          for i, entry in enumerate(ORDER)}
