#!/usr/bin/env python3
"""Draws the images of the tab strip as PNG files.

    scripts/gen-tab-images.py [OUTDIR]

throbber and throbber_waiting are horizontal film strips of 16 x 16 frames; the others are
single 16 x 16 images. Shapes are distance functions sampled 4 x 4 times a pixel.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 16
SAMPLES = 4


def write_png(path, width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            r, g, b, a = pixels[y * width + x]
            raw += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def render(layers, width=SIZE, height=SIZE, x_offset=0):
    """layers: list of (distance function, colour, alpha) painted in order, source-over."""
    pixels = []
    for py in range(height):
        for px in range(width):
            r = g = b = a = 0.0
            for shape, colour, alpha in layers:
                cover = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = px - x_offset + (sx + 0.5) / SAMPLES
                        y = py + (sy + 0.5) / SAMPLES
                        if shape(x, y) <= 0:
                            cover += 1
                sa = alpha * cover / (SAMPLES * SAMPLES)
                if sa <= 0:
                    continue
                out_a = sa + a * (1 - sa)
                r = (colour[0] * sa + r * a * (1 - sa)) / out_a
                g = (colour[1] * sa + g * a * (1 - sa)) / out_a
                b = (colour[2] * sa + b * a * (1 - sa)) / out_a
                a = out_a
            pixels.append((r, g, b, a))
    return pixels


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def arc(cx, cy, r, width, start, sweep):
    """A ring limited to the angles start .. start + sweep (degrees, clockwise from the top)."""
    band = ring(cx, cy, r, width)

    def d(x, y):
        angle = (math.degrees(math.atan2(x - cx, cy - y)) - start) % 360
        return band(x, y) if angle <= sweep else 1
    return d


def segment(x0, y0, x1, y1, width):
    def d(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - width / 2
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def polygon(points):
    def d(x, y):
        inside = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                inside = not inside
        return -1 if inside else 1
    return d


def film_strip(path, frames, colour, track, clockwise):
    width = SIZE * frames
    pixels = [(0, 0, 0, 0)] * (width * SIZE)
    for f in range(frames):
        step = 360 / frames * (f if clockwise else -f)
        frame = render([(ring(8, 8, 5.5, 2), track, 1),
                        (arc(8, 8, 5.5, 2, step, 100), colour, 1)])
        for y in range(SIZE):
            for x in range(SIZE):
                pixels[y * width + f * SIZE + x] = frame[y * SIZE + x]
    write_png(path, width, SIZE, pixels)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "app", "resources", "tabs", "images")
    os.makedirs(out, exist_ok=True)
    blue, grey, track = hex_rgb("#2F6FF5"), hex_rgb("#86909C"), hex_rgb("#C9CDD4")
    film_strip(os.path.join(out, "throbber.png"), 12, blue, track, True)
    film_strip(os.path.join(out, "throbber_waiting.png"), 12, grey, track, False)

    # A crashed tab: a grey face that frowns.
    face = hex_rgb("#86909C")
    frown = lambda x, y: (abs(math.hypot(x - 8, y - 13.5) - 3.6) - 0.65) if y < 12.2 else 1
    write_png(os.path.join(out, "sadfavicon.png"), SIZE, SIZE, render([
        (circle(8, 8, 7.2), face, 1),
        (circle(5.6, 6.4, 1.1), (1, 1, 1), 1),
        (circle(10.4, 6.4, 1.1), (1, 1, 1), 1),
        (frown, (1, 1, 1), 1)]))

    plus = union(segment(8, 3.5, 8, 12.5, 1.6), segment(3.5, 8, 12.5, 8, 1.6))
    write_png(os.path.join(out, "ZQTabsImageNameAddTabsIcon.png"), SIZE, SIZE,
              render([(plus, hex_rgb("#6B7785"), 1)]))

    # The home tab: a house with a door.
    roof = polygon([(8, 1.8), (15, 8), (13.2, 8), (8, 3.6), (2.8, 8), (1, 8)])
    walls = polygon([(3.6, 7.2), (8, 3.4), (12.4, 7.2), (12.4, 14), (3.6, 14)])
    door = polygon([(6.6, 9.6), (9.4, 9.6), (9.4, 14), (6.6, 14)])
    write_png(os.path.join(out, "ZQTabsImageNameHomeIcon.png"), SIZE, SIZE, render([
        (roof, hex_rgb("#2F6FF5"), 1), (walls, hex_rgb("#2F6FF5"), 1), (door, (1, 1, 1), 1)]))

    # A cloud tab.
    cloud = union(circle(5.5, 9.5, 3.2), circle(9, 7.2, 4), circle(12, 10, 2.7),
                  polygon([(5.5, 9), (12, 9), (12, 12.7), (5.5, 12.7)]))
    write_png(os.path.join(out, "ZQTabsImageNameCloudIcon.png"), SIZE, SIZE,
              render([(cloud, hex_rgb("#2F6FF5"), 1)]))

    # A document tab's own icon when its contents gives none.
    sheet = polygon([(2.5, 1), (10, 1), (13.5, 4.5), (13.5, 15), (2.5, 15)])
    fold = polygon([(10, 1), (13.5, 4.5), (10, 4.5)])
    lines = union(segment(5, 8, 11, 8, 1.2), segment(5, 10.5, 11, 10.5, 1.2), segment(5, 13, 9, 13, 1.2))
    write_png(os.path.join(out, "ZQTabsImageNamePDFIcon.png"), SIZE, SIZE, render([
        (sheet, hex_rgb("#E5484D"), 1), (fold, hex_rgb("#F7B4B6"), 1), (lines, (1, 1, 1), 1)]))


if __name__ == "__main__":
    main()
