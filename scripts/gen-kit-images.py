#!/usr/bin/env python3
"""Draws the images the kit's annotations draw themselves, as PNG files.

    scripts/gen-kit-images.py [OUTDIR]

popup_note is the pop-up note icon: a yellow note with a folded corner and three lines of text,
32 x 36 pixels; its aspect sets the height of an annotation's pop-up rectangle.
"""
import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The drawing helpers of the tab images: one set of shape functions for every generated image.
_spec = importlib.util.spec_from_file_location("tab_images", os.path.join(ROOT, "scripts", "gen-tab-images.py"))
shapes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(shapes)

WIDTH, HEIGHT = 32, 36


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "kit", "resources")
    os.makedirs(out, exist_ok=True)
    note = shapes.polygon([(2, 2), (22, 2), (30, 10), (30, 34), (2, 34)])
    fold = shapes.polygon([(22, 2), (30, 10), (22, 10)])
    lines = shapes.union(shapes.segment(7, 16, 25, 16, 2), shapes.segment(7, 22, 25, 22, 2),
                         shapes.segment(7, 28, 19, 28, 2))
    shapes.write_png(os.path.join(out, "popup_note.png"), WIDTH, HEIGHT, shapes.render([
        (note, shapes.hex_rgb("#F5C400"), 1), (fold, shapes.hex_rgb("#FFE680"), 1),
        (lines, shapes.hex_rgb("#6B5500"), 1)], WIDTH, HEIGHT))


if __name__ == "__main__":
    main()
