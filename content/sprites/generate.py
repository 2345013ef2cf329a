#!/usr/bin/env python3
"""Writes the UI's sprites as PNG files into this folder.

Each sprite is drawn from shapes with soft (anti-aliased) edges, white or
light grey where the UI tints it, so running this again gives the same
bytes. Run: python3 generate.py

  button   a rounded panel with a light rim and a soft shade towards the
           bottom, drawn sliced (its corners keep their size)
  arrow    the HUD's edge marker, pointing up, outlined
  target   a HUD marker: a ring around a dot, outlined
  car      a HUD marker: a car seen from the side on a round badge
  padlock  a shut padlock, for locked things
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixels):
    """pixels: rows of (r, g, b, a) floats in 0..1, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def cover(d):
    """Coverage of a pixel whose centre lies d pixels inside a shape's edge."""
    return max(0.0, min(1.0, d + 0.5))


def over(dst, color, alpha):
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0, 0, 0, 0)
    mix = lambda s, d: (s * alpha + d * a * (1 - alpha)) / out_a
    return (mix(color[0], r), mix(color[1], g), mix(color[2], b), out_a)


def render(size, layers):
    """layers: (inside(x, y) -> signed distance, colour(x, y) -> rgb) from the bottom up."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            c = (0, 0, 0, 0)
            for inside, color in layers:
                a = cover(inside(px, py))
                if a > 0:
                    c = over(c, color(px, py), a)
            row.append(c)
        rows.append(row)
    return rows


def rounded_box(cx, cy, hw, hh, radius):
    def inside(x, y):
        qx = abs(x - cx) - (hw - radius)
        qy = abs(y - cy) - (hh - radius)
        outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
        return radius - outside
    return inside


def circle(cx, cy, r):
    return lambda x, y: r - math.hypot(x - cx, y - cy)


def ring(cx, cy, r, width):
    return lambda x, y: width / 2 - abs(math.hypot(x - cx, y - cy) - r)


def polygon(points):
    """A convex polygon, points clockwise on screen (y down)."""
    def inside(x, y):
        d = float("inf")
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            # Distance to the edge's line, positive on the inner side.
            d = min(d, ((x - ax) * ey - (y - ay) * ex) / length * -1)
        return d
    return inside


def grow(shape, amount):
    return lambda x, y: shape(x, y) + amount


def minus(a, b):
    return lambda x, y: min(a(x, y), -b(x, y))


def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def solid(rgb):
    return lambda x, y: rgb


DARK = (0.08, 0.09, 0.12)
WHITE = (1.0, 1.0, 1.0)


def button():
    size = 64
    body = rounded_box(32, 32, 31, 31, 14)
    rim = minus(body, rounded_box(32, 32, 28.5, 28.5, 11.5))
    shade = lambda x, y: tuple(v * (1.0 - 0.2 * (y / size)) for v in WHITE)
    return size, render(size, [(body, shade), (rim, solid((1, 1, 1)))])


def arrow():
    size = 64
    # Concave: the two halves of the chevron, each convex.
    left, right = polygon([(32, 6), (32, 42), (8, 52)]), polygon([(32, 6), (56, 52), (32, 42)])
    shape = union(left, right)
    return size, render(size, [(grow(shape, 3), solid(DARK)), (shape, solid(WHITE))])


def target():
    size = 64
    marks = union(ring(32, 32, 22, 7), circle(32, 32, 6))
    return size, render(size, [(grow(marks, 3), solid(DARK)), (marks, solid(WHITE))])


def car():
    size = 64
    badge = circle(32, 32, 30)
    body = rounded_box(32, 36, 21, 7, 4)
    cabin = polygon([(22, 29), (27, 19), (39, 19), (45, 29)])
    window = polygon([(26, 28), (29, 22), (37, 22), (41, 28)])
    wheels = union(circle(20, 44, 5.5), circle(44, 44, 5.5))
    hubs = union(circle(20, 44, 2), circle(44, 44, 2))
    shape = union(body, cabin)
    return size, render(size, [(badge, solid(DARK)), (grow(badge, -2.5), solid((0.2, 0.24, 0.32))),
                               (shape, solid(WHITE)), (window, solid((0.45, 0.6, 0.8))),
                               (grow(wheels, 1.5), solid((0.2, 0.24, 0.32))), (wheels, solid(DARK)),
                               (hubs, solid((0.75, 0.75, 0.78)))])


def padlock():
    size = 128
    legs = union(rounded_box(40, 62, 5.5, 14, 2), rounded_box(88, 62, 5.5, 14, 2))
    arc = minus(ring(64, 50, 24, 11), lambda x, y: y - 50)  # the ring's upper half
    shackle = union(arc, legs)
    body = rounded_box(64, 86, 40, 32, 9)
    keyhole = union(circle(64, 80, 8), polygon([(60, 82), (68, 82), (71, 102), (57, 102)]))
    lock = union(shackle, body)
    return size, render(size, [(grow(lock, 3), solid(DARK)), (shackle, solid((0.82, 0.84, 0.88))),
                               (minus(body, keyhole), lambda x, y: tuple(v * (1.0 - 0.15 * (y - 54) / 64) for v in WHITE))])


if __name__ == "__main__":
    for name, make in [("button", button), ("arrow", arrow), ("target", target), ("car", car), ("padlock", padlock)]:
        size, pixels = make()
        write_png(name, size, size, pixels)
