#!/usr/bin/env python3
"""Draws the level editor's palette pictures and orbit arrows into assets/sprites/editor/.

Plain Python (zlib + struct), so it runs anywhere: shapes are filled polygons and discs, sampled
4x4 per pixel for smooth edges. Run it again after changing a shape; the PNGs are committed.
"""
import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "editor")


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


class Canvas:
    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def _fill(self, covers, colour):
        for py in range(SIZE):
            for px in range(SIZE):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if covers(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits:
                    self._blend(px, py, colour, hits / (SAMPLES * SAMPLES))

    def _blend(self, px, py, colour, cover):
        r, g, b, a = self.pixels[py][px]
        sa = colour[3] / 255.0 * cover
        da = a / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        mix = lambda s, d: int(round((s * sa + d * da * (1 - sa)) / oa))
        self.pixels[py][px] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), int(round(oa * 255)))

    def polygon(self, points, colour):
        self._fill(lambda x, y: inside_polygon(x, y, points), colour)

    def disc(self, cx, cy, radius, colour):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def save(self, name):
        rows = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in self.pixels)
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def cube(c, cx, cy, s, top, left, right):
    """An isometric cube of edge `s` whose top face is centred at (cx, cy - s/2)."""
    h = s * 0.5
    w = s * 0.866
    top_face = [(cx, cy - s), (cx + w, cy - s + h), (cx, cy), (cx - w, cy - s + h)]
    left_face = [(cx - w, cy - s + h), (cx, cy), (cx, cy + s), (cx - w, cy + h)]
    right_face = [(cx, cy), (cx + w, cy - s + h), (cx + w, cy + h), (cx, cy + s)]
    c.polygon(top_face, top)
    c.polygon(left_face, left)
    c.polygon(right_face, right)


RED_TOP, RED_LEFT, RED_RIGHT = hex_colour("#FF7A70"), hex_colour("#E8453C"), hex_colour("#B02A22")
WHITE = hex_colour("#FFFFFF")
TRACK = hex_colour("#F3C6C2")


def static_cube():
    c = Canvas()
    cube(c, 64, 62, 40, RED_TOP, RED_LEFT, RED_RIGHT)
    c.save("static_cube.png")


def moving_cube():
    c = Canvas()
    cube(c, 64, 50, 30, RED_TOP, RED_LEFT, RED_RIGHT)
    # A double-headed arrow below: the cube goes back and forth.
    c.rect(34, 101, 94, 109, WHITE)
    c.polygon([(16, 105), (38, 91), (38, 119)], WHITE)
    c.polygon([(112, 105), (90, 91), (90, 119)], WHITE)
    c.save("moving_cube.png")


def train():
    c = Canvas()
    c.rect(8, 88, 120, 94, TRACK)
    for i in range(5):
        c.disc(16 + i * 24, 104, 3.5, TRACK)
    for i, x in enumerate((34, 64, 94)):
        c.disc(x, 70, 14, RED_LEFT)
        c.disc(x - 4, 65, 5, RED_TOP)
    c.polygon([(108, 70), (122, 62), (122, 78)], WHITE)
    c.save("train.png")


def arrow(name, angle):
    """A chevron pointing at `angle` degrees (0: up, 90: right), drawn about the centre."""
    c = Canvas()
    shape = [(64, 22), (104, 70), (84, 70), (64, 46), (44, 70), (24, 70)]
    shaft = [(56, 58), (72, 58), (72, 104), (56, 104)]
    a = math.radians(angle)
    turn = lambda p: (64 + (p[0] - 64) * math.cos(a) - (p[1] - 64) * math.sin(a),
                      64 + (p[0] - 64) * math.sin(a) + (p[1] - 64) * math.cos(a))
    c.polygon([turn(p) for p in shape], WHITE)
    c.polygon([turn(p) for p in shaft], WHITE)
    c.save(name)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    static_cube()
    moving_cube()
    train()
    arrow("orbit_up.png", 0)
    arrow("orbit_right.png", 90)
    arrow("orbit_down.png", 180)
    arrow("orbit_left.png", 270)
