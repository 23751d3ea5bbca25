"""Hole paths of levels 11 and on: spirals, zigzags, figure-eights, loops, braids, roses and knots.

Every shape is built on levelkit's `Path` (straight legs and quadratic curves, as the game's path
editor stores them), in level units around the frame's centre. Two builders make paths from a list
of points: levelkit's `rounded` keeps the points' straight legs and rounds each corner, `smooth` here
runs a curve through the middle of every leg with the points as the curves' helpers (a path that
touches the legs and never the corners). The shape functions only make the points.
"""

import math

from levelkit import HALF_H, HALF_W, Path

def smooth(points):
    """A path from the first point to the last that runs through the middle of every leg between,
    curving at each inner point (a quadratic spline with the points as its control polygon)."""
    if len(points) < 3:
        raise ValueError("a smooth path needs at least three points")
    p = Path(*points[0])
    mids = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(points, points[1:])]
    p.line(*mids[0])
    for i in range(1, len(points) - 1):
        p.curve(points[i][0], points[i][1], *mids[i])
    p.line(*points[-1])
    return p


def sample(fn, t0, t1, spacing=1.0):
    """Points of the parametric curve fn(t) -> (x, z) from t0 to t1, about `spacing` apart along it."""
    fine = [fn(t0 + (t1 - t0) * i / 2000) for i in range(2001)]
    out = [fine[0]]
    run = 0.0
    for a, b in zip(fine, fine[1:]):
        run += math.dist(a, b)
        if run >= spacing:
            out.append(b)
            run = 0.0
    if math.dist(out[-1], fine[-1]) < spacing * 0.5:
        out[-1] = fine[-1]
    else:
        out.append(fine[-1])
    return out


def inside_frame(path, margin=0.6):
    """Whether every point of the path keeps `margin` from the level's walls."""
    return all(abs(x) <= HALF_W - margin and abs(z) <= HALF_H - margin for x, z in path.polyline(20))


# --- the shapes: points for levelkit's `rounded` or for `smooth` ------------------------------------------------
def rect_spiral(x_out, z_out, step, rings):
    """Corners of a square-cornered spiral going anticlockwise (seen from above, +z up) inward from the
    bottom-left corner of the outer ring (half sizes x_out, z_out), each ring `step` inside the last,
    at most `rings` rings and none narrower than the step."""
    pts = [(-x_out, -z_out)]
    x, z = x_out, z_out
    for k in range(rings):
        pts.append((x, -z))          # along the bottom to the right
        pts.append((x, z))           # up the right side
        pts.append((-x, z))          # along the top to the left
        pts.append((-x, -z + step))  # down the left side, a ring above the bottom
        x -= step
        z -= step
        if x <= 0.3 or z <= 0.3:
            break
    return pts


def zigzag(x_left, x_right, z_bottom, z_top, legs):
    """Points of diagonal legs from side to side, rising from z_bottom to z_top."""
    pts = []
    for i in range(legs + 1):
        x = x_left if i % 2 == 0 else x_right
        pts.append((x, z_bottom + (z_top - z_bottom) * i / legs))
    return pts


def figure_eight(cx, cz, half_w, half_h):
    """A lemniscate standing upright (loops above and below the centre, crossing at (cx, cz)):
    x = half_w sin(2t), z = half_h sin(t); one round is t from 0 to 2 pi."""
    return lambda t: (cx + half_w * math.sin(2 * t), cz + half_h * math.sin(t))


def lying_eight(cx, cz, half_w, half_h):
    """A figure-eight lying on its side (loops left and right of (cx, cz), crossing there):
    x = half_w sin(t), z = half_h sin(2t); one round is t from 0 to 2 pi."""
    return lambda t: (cx + half_w * math.sin(t), cz + half_h * math.sin(2 * t))


def loop_row(x0, x1, z, radius, loops):
    """A line from x0 to x1 along height z that throws `loops` loops above it as it goes (a prolate
    cycloid, t from 0 to 2 pi loops): each loop crosses the path's own track once."""
    a = (x1 - x0) / (2 * math.pi * loops)  # the rolling circle's radius: how far one loop carries on
    if radius <= abs(a):
        raise ValueError("a row of loops needs a loop radius above %.2f" % abs(a))

    def f(t):
        return (x0 + a * t - math.copysign(radius, a) * math.sin(t), z - radius * math.cos(t) + radius)
    return f


def braid(x_amp, z_bottom, z_top, waves):
    """Two strands up and down the frame: up on x = amp sin(...), back down on x = -amp sin(...), joined
    by a turn at the top; the strands cross each other every half wave."""
    def up(t):
        return (x_amp * math.sin(2 * math.pi * waves * t), z_bottom + (z_top - z_bottom) * t)

    def down(t):
        return (-x_amp * math.sin(2 * math.pi * waves * (1 - t)), z_top - (z_top - z_bottom) * t)
    return up, down


def rose(cx, cz, rx, rz, petals=4, phase=0.0):
    """A rose curve r = cos(k t) with `petals` petals (an even count: k = petals / 2), every petal
    through the centre, so the path crosses its own track there."""
    k = petals / 2

    def f(t):
        r = math.cos(k * (t + phase))
        return (cx + rx * r * math.cos(t + phase), cz + rz * r * math.sin(t + phase))
    return f


def trefoil(cx, cz, sx, sz):
    """The trefoil knot seen from above: x = sin t + 2 sin 2t, z = cos t - 2 cos 2t (three crossings)."""
    return lambda t: (cx + sx * (math.sin(t) + 2 * math.sin(2 * t)),
                      cz + sz * (math.cos(t) - 2 * math.cos(2 * t)))


def round_spiral(cx, cz, r_in, r_out, turns, squash=1.0, outward=True, phase=0.0):
    """An Archimedean spiral from r_in to r_out (or back) over `turns` rounds, z stretched by squash."""
    def f(t):
        u = t if outward else 1 - t
        r = r_in + (r_out - r_in) * u
        a = phase + 2 * math.pi * turns * t
        return (cx + r * math.cos(a), cz + squash * r * math.sin(a))
    return f
