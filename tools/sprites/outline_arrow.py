#!/usr/bin/env python3
"""Draws the path arrow (assets/sprites/arrow.png) from its white shape (arrow_shape.png here) with a
dark body and a white rim, so that it reads on a white
floor, on a coloured one and over the hole. The game tints arrows white (which leaves these colours
as they are) and fades them by distance.

Run from the repository root: python3 tools/sprites/outline_arrow.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pngio  # noqa: E402

SHAPE = os.path.join(os.path.dirname(__file__), "arrow_shape.png")
FILE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "arrow.png")
BODY = (0x2E, 0x24, 0x50)  # the game's dark ink
BODY_ALPHA = 0.9
RIM = (0xFF, 0xFF, 0xFF)
WIDTH = 3.0  # rim width in pixels
RIM_ALPHA = 0.9


def main():
    w, h, px = pngio.read(SHAPE)
    shape = [[px[y][x][3] / 255.0 for x in range(w)] for y in range(h)]
    reach = int(math.ceil(WIDTH)) + 1
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            cover = shape[y][x] * BODY_ALPHA
            # the rim: the strongest shape pixel nearby, weakened with distance
            rim = 0.0
            for dy in range(-reach, reach + 1):
                for dx in range(-reach, reach + 1):
                    yy, xx = y + dy, x + dx
                    if 0 <= yy < h and 0 <= xx < w and shape[yy][xx] > 0.0:
                        d = math.hypot(dx, dy)
                        rim = max(rim, shape[yy][xx] * max(0.0, min(1.0, WIDTH + 0.5 - d)))
            rim *= RIM_ALPHA
            a = cover + rim * (1.0 - cover)
            if a <= 0.0:
                row.append((0, 0, 0, 0))
                continue
            # the body over the rim
            c = [round((BODY[i] * cover + RIM[i] * rim * (1.0 - cover)) / a) for i in range(3)]
            row.append((c[0], c[1], c[2], round(a * 255)))
        out.append(row)
    pngio.write(FILE, w, h, out)
    print("wrote %s (%dx%d)" % (os.path.relpath(FILE), w, h))


if __name__ == "__main__":
    main()
