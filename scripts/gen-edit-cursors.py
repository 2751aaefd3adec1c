#!/usr/bin/env python3
"""Draws the cursors of content editing into kit/resources as 16 x 16 PNG files.

    scripts/gen-edit-cursors.py [OUTDIR]

Eight double arrows show the direction a resize handle pulls (white with a black outline, so
that they read on any page); the hot spot of every cursor is its centre (8, 8). The add-text
cursor is a text I-beam with a plus and is drawn in black: the kit fills its shape with the
configured colour. The add-image cursor is a small picture with a plus.
Run it again after changing a glyph; the PNG files are committed.
"""
import importlib.util
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

_spec = importlib.util.spec_from_file_location("tab_images", os.path.join(ROOT, "scripts", "gen-tab-images.py"))
shapes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(shapes)

SIZE = 16
BLACK = (0, 0, 0)
WHITE = (1, 1, 1)
PREFIX = "TPDFListViewImageNameCursors"

# Name and direction of the arrow, in degrees on screen (0 is left-right, y down).
ARROWS = [
    ("LeftMin", 135), ("RightMax", 135), ("LeftMax", 45), ("RightMin", 45),
    ("LeftMid", 0), ("RightMid", 0), ("TopMid", 90), ("BottomMid", 90),
]


def turned(points, angle):
    t = math.radians(angle)
    c, s = math.cos(t), math.sin(t)
    return [(8 + x * c - y * s, 8 + x * s + y * c) for x, y in points]


def double_arrow(angle):
    outline = [(-6, 0), (-2.5, -3.5), (-2.5, -1.2), (2.5, -1.2), (2.5, -3.5), (6, 0), (2.5, 3.5), (2.5, 1.2), (-2.5, 1.2), (-2.5, 3.5)]
    return shapes.polygon(turned(outline, angle))


def dilated(shape, r):
    """The shape grown by about r in every direction: its outline band."""
    steps = [(r * math.cos(math.radians(a)), r * math.sin(math.radians(a))) for a in range(0, 360, 30)]
    return lambda x, y: min([shape(x, y)] + [shape(x + dx, y + dy) for dx, dy in steps])


def plus(cx, cy, arm, width):
    return shapes.union(shapes.segment(cx - arm, cy, cx + arm, cy, width), shapes.segment(cx, cy - arm, cx, cy + arm, width))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "kit", "resources")
    os.makedirs(out, exist_ok=True)
    for name, angle in ARROWS:
        arrow = double_arrow(angle)
        pixels = shapes.render([(dilated(arrow, 1.1), BLACK, 1), (arrow, WHITE, 1)], SIZE, SIZE)
        shapes.write_png(os.path.join(out, PREFIX + name + ".png"), SIZE, SIZE, pixels)
    beam = shapes.union(shapes.segment(5, 2, 5, 14, 1.5), shapes.segment(2.5, 2, 7.5, 2, 1.5),
                        shapes.segment(2.5, 14, 7.5, 14, 1.5), plus(12, 8, 3, 1.5))
    shapes.write_png(os.path.join(out, PREFIX + "AddText.png"), SIZE, SIZE, shapes.render([(beam, BLACK, 1)], SIZE, SIZE))
    frame = shapes.polygon([(1, 3), (11, 3), (11, 12), (1, 12)])
    inside = shapes.polygon([(2.5, 4.5), (9.5, 4.5), (9.5, 10.5), (2.5, 10.5)])
    hill = shapes.polygon([(2.5, 10.5), (5, 7), (7, 9), (8, 8), (9.5, 10.5)])
    cross = plus(12.5, 12.5, 3, 1.5)
    shapes.write_png(os.path.join(out, PREFIX + "AddImage.png"), SIZE, SIZE, shapes.render(
        [(frame, BLACK, 1), (inside, WHITE, 1), (hill, BLACK, 1), (cross, BLACK, 1)], SIZE, SIZE))


if __name__ == "__main__":
    main()
