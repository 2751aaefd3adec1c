#!/usr/bin/env python3
"""Draws the images the kit's annotations draw themselves, as PNG files.

    scripts/gen-kit-images.py [OUTDIR]

popup_note is the pop-up note icon: a yellow note with a folded corner and three lines of text,
32 x 36 pixels; its aspect sets the height of an annotation's pop-up rectangle.

note_KIND_bg and note_KIND are the two images of each note icon, 20 x 20 pixels: the background
is the icon's shape in white (the note tints it with its colour), the frame its outline and
symbol in dark grey, drawn over it. recoding_on and recoding_play are the sound icons, 32 x 32:
a microphone, and a speaker with its waves while the sound plays. formsign_tag is the tag an empty
signature field shows in its top-left corner, 48 x 24: an orange tag pointing right with a white
signing line.
"""
import importlib.util
import math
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
    note_icons(out)
    sound_icons(out)
    sign_tag(out)


NOTE = 20
WHITE = (1, 1, 1)


def outline(shape, width):
    """The band of `width` along the edge of a shape given as a distance-like function."""
    return lambda x, y: abs(shape(x, y)) - width / 2


def box(x0, y0, x1, y1, r):
    """A rounded rectangle as a signed distance (negative inside)."""
    def d(x, y):
        qx = max(x0 + r - x, x - (x1 - r), 0)
        qy = max(y0 + r - y, y - (y1 - r), 0)
        inside = min(max(x0 + r - x, x - (x1 - r), y0 + r - y, y - (y1 - r)), 0)
        return math.hypot(qx, qy) - r + inside
    return d


def tri(points):
    """A convex polygon as a signed distance (negative inside), points counter-clockwise on screen."""
    def d(x, y):
        best = -1e9
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            ex, ey = xb - xa, yb - ya
            length = math.hypot(ex, ey)
            best = max(best, ((x - xa) * ey - (y - ya) * ex) / length)
        return best
    return d


def circle_sd(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def union_sd(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def note_icons(out):
    ink = shapes.hex_rgb("#3C3C3C")
    bubble = union_sd(box(2, 2, 18, 14, 2.5), tri([(5, 13), (9, 13), (5, 18)]))
    sheet = union_sd(tri([(3, 2), (13, 2), (17, 6), (17, 18), (3, 18)]))
    key = union_sd(circle_sd(7, 7, 4.5), tri([(9, 9.5), (11, 7.5), (18, 14.5), (16, 16.5)]))
    disc = circle_sd(10, 10, 8)
    caret = tri([(10, 2.5), (18, 17.5), (2, 17.5)])
    np_shape = union_sd(tri([(10, 1.5), (16, 10), (4, 10)]), box(3, 11, 17, 18.5, 1))
    icons = {
        "comment": (bubble, [outline(bubble, 1.2), shapes.segment(5.5, 6, 14.5, 6, 1.2),
                             shapes.segment(5.5, 9.5, 12, 9.5, 1.2)]),
        "key": (key, [outline(key, 1.2), shapes.circle(6, 6, 1.4)]),
        "note": (sheet, [outline(sheet, 1.2), shapes.segment(6, 8, 14, 8, 1.1), shapes.segment(6, 11, 14, 11, 1.1),
                         shapes.segment(6, 14, 12, 14, 1.1), shapes.segment(13, 2, 13, 6, 1.1),
                         shapes.segment(13, 6, 17, 6, 1.1)]),
        "help": (disc, [outline(disc, 1.2), shapes.arc(10, 8, 3, 1.6, 270, 250),
                        shapes.segment(10, 11, 10, 12.5, 1.6), shapes.circle(10, 15, 1.1)]),
        "newparagraph": (np_shape, [outline(np_shape, 1.2), shapes.segment(6, 14.75, 14, 14.75, 1.2)]),
        "paragraph": (disc, [outline(disc, 1.2), shapes.circle(8.5, 8, 2.6), shapes.segment(10.5, 5.5, 10.5, 15, 1.3),
                             shapes.segment(12.8, 5.5, 12.8, 15, 1.3), shapes.segment(8.5, 5.5, 13.5, 5.5, 1.3)]),
        "insert": (caret, [outline(caret, 1.2)]),
    }
    for name, (body, strokes) in icons.items():
        shapes.write_png(os.path.join(out, "note_%s_bg.png" % name), NOTE, NOTE,
                         shapes.render([(body, WHITE, 1)], NOTE, NOTE))
        shapes.write_png(os.path.join(out, "note_%s.png" % name), NOTE, NOTE,
                         shapes.render([(s, ink, 1) for s in strokes], NOTE, NOTE))


def sound_icons(out):
    size = 32
    ink, red, blue = shapes.hex_rgb("#3C3C3C"), shapes.hex_rgb("#E5484D"), shapes.hex_rgb("#2F6FF5")
    plate = box(1, 1, 31, 31, 6)
    mic = box(12, 5, 20, 19, 4)
    shapes.write_png(os.path.join(out, "recoding_on.png"), size, size, shapes.render([
        (plate, (1, 1, 1), 1), (outline(plate, 1.5), ink, 1), (mic, red, 1),
        (shapes.arc(16, 14, 7, 1.6, 90, 180), ink, 1), (shapes.segment(16, 21, 16, 26, 1.6), ink, 1),
        (shapes.segment(11.5, 26, 20.5, 26, 1.6), ink, 1)], size, size))
    speaker = union_sd(box(6, 12, 11.5, 20, 0.5), tri([(11, 12), (17, 6), (17, 26), (11, 20)]))
    shapes.write_png(os.path.join(out, "recoding_play.png"), size, size, shapes.render([
        (plate, (1, 1, 1), 1), (outline(plate, 1.5), ink, 1), (speaker, blue, 1),
        (shapes.arc(17, 16, 5, 1.6, 30, 120), blue, 1), (shapes.arc(17, 16, 9, 1.6, 30, 120), blue, 1)], size, size))



def sign_tag(out):
    w, h = 48, 24
    tag = shapes.polygon([(1, 1), (37, 1), (47, 12), (37, 23), (1, 23)])
    line = shapes.union(shapes.segment(7, 15, 31, 15, 2), shapes.segment(8, 7, 13, 12, 2), shapes.segment(13, 7, 8, 12, 2))
    shapes.write_png(os.path.join(out, "formsign_tag.png"), w, h, shapes.render([
        (tag, shapes.hex_rgb("#E8731A"), 1), (line, WHITE, 1)], w, h))


if __name__ == "__main__":
    main()
