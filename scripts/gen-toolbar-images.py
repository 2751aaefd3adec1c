#!/usr/bin/env python3
"""Draws the toolbar's line icons as PNG files, each at 1x (20 x 20) and 2x (40 x 40).

    scripts/gen-toolbar-images.py [OUTDIR]           write the images (default: the app's resources)
    scripts/gen-toolbar-images.py --sheet FILE.png   also write a contact sheet of every image,
                                                     on a light and on a dark ground

Shapes are distance functions in a 20 x 20 box, sampled 4 x 4 times a pixel. The layers the
markup buttons tint ("..._base" / "..._Cover" colour layers) are drawn opaque white; their
outline layers come in a light-appearance and a dark-appearance ("_Dark") colour.
"""
import importlib.util
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The PNG writer and colour reader of the tab images.
_spec = importlib.util.spec_from_file_location("tab_images", os.path.join(ROOT, "scripts", "gen-tab-images.py"))
_tab_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_tab_images)
write_png = _tab_images.write_png
hex_rgb = _tab_images.hex_rgb
OUT = os.path.join(ROOT, "app", "resources", "toolbar", "images")
BOX = 20
SAMPLES = 4

INK = "#475467"        # outlines that read on both grounds
INK_DARK = "#E4E7EC"   # outline layers of the dark appearance
INK_LIGHT = "#344054"  # outline layers of the light appearance
DISABLED = "#B4BCC8"
ACCENT = "#1570EF"
GREEN = "#12B76A"
RED = "#F04438"
LAYER = "#FFFFFF"      # colour layers, tinted by the app
W = 1.5                # line width at 1x


# --- shapes: (distance function, bounding box) ---

class Shape:
    def __init__(self, fn, box):
        self.fn = fn
        self.box = box  # x0, y0, x1, y1 in icon units, already grown by the stroke


def seg_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def polyline(points, width=W, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    half = width / 2

    def fn(x, y):
        return min(seg_dist(x, y, *pts[i], *pts[i + 1]) for i in range(len(pts) - 1)) - half

    return Shape(fn, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))


def line(x1, y1, x2, y2, width=W):
    return polyline([(x1, y1), (x2, y2)], width)


def inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def polygon(points):
    pts = list(points)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def fn(x, y):
        edge = min(seg_dist(x, y, *pts[i], *pts[(i + 1) % len(pts)]) for i in range(len(pts)))
        return -edge if inside_polygon(x, y, pts) else edge

    return Shape(fn, (min(xs), min(ys), max(xs), max(ys)))


def rounded_box(cx, cy, hw, hh, r):
    def fn(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return fn


def rect(x, y, w, h, radius=1.5, width=W):
    """A stroked rectangle."""
    box = rounded_box(x + w / 2, y + h / 2, w / 2, h / 2, radius)
    half = width / 2
    return Shape(lambda px, py: abs(box(px, py)) - half, (x - half, y - half, x + w + half, y + h + half))


def frect(x, y, w, h, radius=0.5):
    """A filled rectangle."""
    box = rounded_box(x + w / 2, y + h / 2, w / 2, h / 2, radius)
    return Shape(box, (x, y, x + w, y + h))


def ring(cx, cy, r, width=W):
    half = width / 2
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half,
                 (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


def disc(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, width=W):
    half = width / 2

    def fn(x, y):
        # Distance to an ellipse, approximated by the scaled circle's gradient.
        nx, ny = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(nx, ny)
        g = math.hypot(nx / rx, ny / ry) or 1e-6
        return abs((k - 1) * k / g) - half

    return Shape(fn, (cx - rx - half, cy - ry - half, cx + rx + half, cy + ry + half))


def arc(cx, cy, r, start, sweep, width=W):
    """Degrees clockwise from the top."""
    steps = max(6, int(abs(sweep) / 10))
    pts = []
    for i in range(steps + 1):
        a = math.radians(start + sweep * i / steps)
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return polyline(pts, width)


def arrow_head(x, y, angle, size=3.0, width=W):
    """An open chevron whose tip is at (x, y), pointing along the angle (degrees clockwise from the top)."""
    a = math.radians(angle)
    pts = []
    for side in (-1, 1):
        b = a + math.pi + side * math.radians(40)
        pts.append((x + size * math.sin(b), y - size * math.cos(b)))
    return polyline([pts[0], (x, y), pts[1]], width)


def wave(x0, x1, y, amp=1.2, periods=2.0, width=W):
    pts = []
    steps = 24
    for i in range(steps + 1):
        t = i / steps
        pts.append((x0 + (x1 - x0) * t, y + amp * math.sin(t * periods * 2 * math.pi)))
    return polyline(pts, width)


def dashed(x, y, w, h, width=1.2, dash=2.0):
    parts = []
    for (ax, ay, bx, by) in ((x, y, x + w, y), (x + w, y, x + w, y + h), (x + w, y + h, x, y + h), (x, y + h, x, y)):
        length = math.hypot(bx - ax, by - ay)
        n = max(1, int(length / (dash * 2)))
        for i in range(n):
            t0 = (i * 2 * dash + dash / 2) / length
            t1 = min(1, t0 + dash / length)
            parts.append(line(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, width))
    return parts


# --- small glyphs drawn with strokes (in a box of the given height at x, y) ---

GLYPHS = {
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "W": [[(0, 0), (0.25, 1), (0.5, 0.35), (0.75, 1), (1, 0)]],
    "X": [[(0, 0), (1, 1)], [(1, 0), (0, 1)]],
    "P": [[(0.1, 1), (0.1, 0), (0.7, 0), (0.95, 0.25), (0.7, 0.5), (0.1, 0.5)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]],
    "R": [[(0.1, 1), (0.1, 0), (0.7, 0), (0.95, 0.25), (0.7, 0.5), (0.1, 0.5)], [(0.5, 0.5), (0.95, 1)]],
    "M": [[(0, 1), (0, 0), (0.5, 0.6), (1, 0), (1, 1)]],
    "I": [[(0.5, 0), (0.5, 1)], [(0.2, 0), (0.8, 0)], [(0.2, 1), (0.8, 1)]],
    "#": [[(0.3, 0), (0.2, 1)], [(0.8, 0), (0.7, 1)], [(0, 0.33), (1, 0.33)], [(0, 0.67), (1, 0.67)]],
    "{": [[(0.7, 0), (0.45, 0.1), (0.45, 0.4), (0.2, 0.5), (0.45, 0.6), (0.45, 0.9), (0.7, 1)]],
    "}": [[(0.3, 0), (0.55, 0.1), (0.55, 0.4), (0.8, 0.5), (0.55, 0.6), (0.55, 0.9), (0.3, 1)]],
    "<": [[(0.9, 0), (0.1, 0.5), (0.9, 1)]],
    ">": [[(0.1, 0), (0.9, 0.5), (0.1, 1)]],
    "/": [[(0.8, 0), (0.2, 1)]],
    "i": [[(0.5, 0.4), (0.5, 1)]],
}


def glyph(ch, x, y, w, h, width=W):
    shapes = [polyline([(x + px * w, y + py * h) for px, py in stroke], width) for stroke in GLYPHS[ch]]
    if ch == "i":
        shapes.append(disc(x + 0.5 * w, y + 0.05 * h, width * 0.6))
    return shapes


# --- recurring parts ---

def page(x=4, y=2, w=12, h=16):
    """A page with a folded corner."""
    fold = 3.5
    return [polyline([(x + w - fold, y), (x, y), (x, y + h), (x + w, y + h), (x + w, y + fold), (x + w - fold, y)]),
            polyline([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], 1.2)]


def magnifier(cx=8.5, cy=8.5, r=5):
    return [ring(cx, cy, r), line(cx + r * 0.72, cy + r * 0.72, 17.5, 17.5, 1.8)]


def check(x0, y0, x1, y1, width=W):
    return polyline([(x0, (y0 + y1) / 2 + 0.5), (x0 + (x1 - x0) * 0.38, y1), (x1, y0)], width)


def mountain(x, y, w, h):
    return [polyline([(x, y + h), (x + w * 0.35, y + h * 0.4), (x + w * 0.6, y + h * 0.75), (x + w * 0.75, y + h * 0.55), (x + w, y + h)], 1.2),
            disc(x + w * 0.75, y + h * 0.15, 1.1)]


def speaker():
    return [polyline([(3, 8), (6, 8), (10, 4.5), (10, 15.5), (6, 12), (3, 12)], W, closed=True),
            arc(11, 10, 3, 45, 90), arc(11, 10, 6, 45, 90)]


def padlock(open_=False):
    shapes = [rect(4, 9, 12, 9, 1.5)]
    if open_:
        shapes.append(polyline([(7, 9), (7, 5.5)]))
        shapes.append(arc(10, 5.5, 3, -90, 180))
        shapes.append(polyline([(13, 5.5), (13, 6.5)]))
    else:
        shapes.append(polyline([(7, 9), (7, 5.5)]))
        shapes.append(arc(10, 5.5, 3, -90, 180))
        shapes.append(polyline([(13, 5.5), (13, 9)]))
    shapes.append(line(10, 12.5, 10, 14.5, 1.6))
    return shapes


def rotate_arrow(clockwise):
    if clockwise:
        return [arc(10, 11, 6, -120, 210), arrow_head(10 + 6 * math.sin(math.radians(90)), 11, 180, 2.6)]
    return [arc(10, 11, 6, -90, 210), arrow_head(10 - 6, 11, 180, 2.6)]


def layers(shapes, colour=INK):
    return [(s, colour) for s in shapes]


# --- the images ---

def icons():
    d = {}

    # main toolbar
    d["toolbar_View"] = layers(page(3, 3, 14, 14)[:1] + [line(6.5, 7, 13.5, 7), line(6.5, 10, 13.5, 10), line(6.5, 13, 11, 13)])
    d["toolbar_Page"] = layers([rect(3, 3, 6, 6, 1), rect(11, 3, 6, 6, 1), rect(3, 11, 6, 6, 1), rect(11, 11, 6, 6, 1)])
    d["toolbar_arrowDown_fill"] = layers([polygon([(6, 8), (14, 8), (10, 12.5)])])
    d["toolbar_zoom_dropdown"] = layers([polyline([(6.5, 8.5), (10, 12), (13.5, 8.5)])])
    cursor = [(6, 3), (6, 16), (9.2, 12.8), (11.5, 17.5), (13.4, 16.6), (11.2, 12), (15.5, 12)]
    d["toolbar_Tools_select"] = layers([polyline(cursor, 1.4, closed=True)])
    d["toolbar_Tools_scroll"] = layers([line(10, 3, 10, 17), line(3, 10, 17, 10), arrow_head(10, 3, 0, 2.5),
                                        arrow_head(10, 17, 180, 2.5), arrow_head(3, 10, 270, 2.5), arrow_head(17, 10, 90, 2.5)])
    d["toolbar_Tools_content"] = layers(dashed(2.5, 2.5, 11, 11) + [polyline([(10, 9), (10, 18), (12.2, 15.8), (13.8, 18.8), (15.2, 18.1), (13.7, 15), (16.6, 15)], 1.3, closed=True)])
    d["toolbar_Tools_magnify"] = layers(magnifier())
    d["toolbar_Tools_zoom"] = layers(magnifier() + [line(6, 8.5, 11, 8.5), line(8.5, 6, 8.5, 11)])
    for name, colour in (("toolbar_minus", INK), ("toolbar_minus_dis", DISABLED)):
        d[name] = layers([line(5, 10, 15, 10)], colour)
    for name, colour in (("toolbar_plus", INK), ("toolbar_plus_dis", DISABLED)):
        d[name] = layers([line(5, 10, 15, 10), line(10, 5, 10, 15)], colour)
    d["toolbar_undo"] = layers([polyline([(4, 8), (12, 8)]), arc(12, 12, 4, 0, 180), line(12, 16, 8, 16),
                                arrow_head(4, 8, 270, 3)])
    d["toolbar_redo"] = layers([polyline([(16, 8), (8, 8)]), arc(8, 12, 4, 0, -180), line(8, 16, 12, 16),
                                arrow_head(16, 8, 90, 3)])
    d["toolbar_save"] = layers([polyline([(3, 3), (14, 3), (17, 6), (17, 17), (3, 17)], W, closed=True),
                                rect(6.5, 3, 7, 4, 0.5, 1.2), rect(6, 11, 8, 6, 0.5, 1.2)])
    d["toolbar_batch"] = layers([rect(6, 3, 11, 9, 1.2), polyline([(3.5, 6.5), (3.5, 14.5), (13.5, 14.5)]),
                                 polyline([(1.5, 9), (1.5, 17), (11, 17)], 1.2)])
    d["toolbar_TTS"] = layers(speaker())
    d["toolbar_ppt"] = layers([rect(2.5, 3, 15, 10.5, 1.2), line(10, 13.5, 10, 16.5), line(6.5, 17, 13.5, 17),
                               polygon([(8.5, 5.8), (8.5, 10.7), (12.6, 8.25)])])
    d["toolbar_print"] = layers([polyline([(6, 7), (6, 3), (14, 3), (14, 7)]), rect(3, 7, 14, 7, 1.5),
                                 rect(6, 11, 8, 6.5, 0.5, 1.3), disc(14.2, 9.5, 0.8)])
    d["toolbar_fileInfo"] = layers([ring(10, 10, 7.5)] + glyph("i", 9, 5.5, 2, 8.5, 1.6))
    d["toolbar_share"] = layers([polyline([(7, 8), (4, 8), (4, 17.5), (16, 17.5), (16, 8), (13, 8)]), line(10, 2.5, 10, 12),
                                 arrow_head(10, 2.5, 0, 3)])
    d["toolbar_rightView"] = layers([rect(2.5, 3.5, 15, 13, 1.5), line(12, 3.5, 12, 16.5), line(13.8, 7, 15.8, 7, 1.2),
                                     line(13.8, 9.5, 15.8, 9.5, 1.2)])
    d["toolbar_measure"] = layers([polyline([(2, 13), (13, 2), (18, 7), (7, 18)], W, closed=True),
                                   line(5, 10, 7, 12, 1.2), line(7.5, 7.5, 10.5, 10.5, 1.2), line(10, 5, 12, 7, 1.2)])

    # the settings button of the right-side panel's header
    teeth = [line(10 + 5.2 * math.cos(math.radians(a)), 10 + 5.2 * math.sin(math.radians(a)),
                  10 + 7.6 * math.cos(math.radians(a)), 10 + 7.6 * math.sin(math.radians(a)), 2.2)
             for a in range(0, 360, 45)]
    d["stampDynamic_Setting"] = layers([ring(10, 10, 4.6), ring(10, 10, 1.8, 1.3)] + teeth)
    # the measurement kinds of the measure panel: grey while not chosen, the accent when chosen
    kinds = {
        "measure_line": [line(3, 10, 17, 10), line(3, 6.5, 3, 13.5, 1.3), line(17, 6.5, 17, 13.5, 1.3)],
        "measure_multiLine": [polyline([(3, 15), (8, 6), (12, 13), (17, 4)])],
        "measure_polygon": [polyline([(10, 3), (17, 8.5), (14.5, 17), (5.5, 17), (3, 8.5)], W, closed=True)],
        "measure_rectangle": [rect(3, 5, 14, 10, 0.5)],
    }
    for name, shapes in kinds.items():
        d[name] = layers(shapes, ACCENT)
        d[name + "_gray"] = layers(shapes, INK)

    # annotate
    d["markup_text"] = layers([rect(2.5, 2.5, 15, 15, 2)] + glyph("T", 6, 6, 8, 8))
    d["markup_erase"] = layers([polyline([(8, 17), (3.2, 12.2), (11.5, 3.9), (17.3, 9.7), (10, 17)], W, closed=True),
                                line(6.7, 8.7, 12.5, 14.5), line(8, 17, 17.5, 17)])
    d["markup_rectangle"] = layers([rect(3, 4.5, 14, 11, 1)])
    d["markup_oval"] = layers([ellipse(10, 10, 7.5, 5.8)])
    d["markup_arrow"] = layers([line(4, 16, 16, 4), polyline([(9, 4), (16, 4), (16, 11)])])
    d["markup_line"] = layers([line(4, 16, 16, 4)])
    d["markup_stamp"] = layers([ring(10, 5.5, 2.8), polyline([(8.3, 7.8), (8.3, 10.5), (3, 10.5), (3, 14.5), (17, 14.5), (17, 10.5), (11.7, 10.5), (11.7, 7.8)]),
                                line(3.5, 17.5, 16.5, 17.5)])
    d["markup_sign"] = layers([polyline([(2.5, 13), (5, 7), (7, 12), (9, 8), (10.5, 12.5), (12.5, 10), (14, 12)], 1.4),
                               line(2.5, 16.5, 17.5, 16.5), line(14.5, 4.5, 17, 7, 1.4)])
    eye = [arc(10, 16, 9, -55, 110), arc(10, 4, 9, 125, 110), ring(10, 10, 2.6)]
    d["markup_show"] = layers(eye)
    d["markup_hide"] = layers(eye + [line(3.5, 16.5, 16.5, 3.5)])
    loop = [arc(10, 10, 6, 30, 270), arrow_head(10 + 6 * math.sin(math.radians(300)), 10 - 6 * math.cos(math.radians(300)), 30, 2.8),
            line(10, 10, 10, 7, 1.4), line(10, 10, 12.2, 11.6, 1.4)]
    d["annotation_continue_nor"] = layers(loop)
    d["annotation_continue_dis"] = layers(loop, DISABLED)
    d["annotation_continue_sel"] = layers(loop, ACCENT)

    # the markup buttons' layers: colour layers white, outline layers per appearance
    letter = glyph("A", 5, 2.5, 10, 9.5)
    d["markup_highlight_base"] = layers([frect(2.5, 9, 15, 8.5, 1)], LAYER)
    for suffix, ink in (("", INK_LIGHT), ("_Dark", INK_DARK)):
        d["markup_highlight_Cover" + suffix] = layers(letter, ink)
        d["markup_underline_base" + suffix] = layers(letter, ink)
        d["markup_wavyline_base" + suffix] = layers(letter, ink)
        d["markup_strikethrough_base" + suffix] = layers(glyph("A", 5, 3, 10, 14), ink)
        d["markup_note_Cover" + suffix] = layers([polyline([(3, 3), (17, 3), (17, 13.5), (10, 13.5), (6.5, 17), (6.5, 13.5), (3, 13.5)], W, closed=True),
                                                  line(6, 6.8, 14, 6.8, 1.2), line(6, 9.8, 12, 9.8, 1.2)], ink)
        d["markup_pen_base" + suffix] = layers([polyline([(5, 13), (13.5, 4.5), (16, 7), (7.5, 15.5), (4.5, 16)], W, closed=True),
                                                line(11.8, 6.2, 14.3, 8.7, 1.2)], ink)
    d["markup_underline_Cover"] = layers([frect(3, 15, 14, 2.2, 0.6)], LAYER)
    d["markup_wavyline_Cover"] = layers([wave(3, 17, 15.8, 1.2, 2, 1.8)], LAYER)
    d["markup_strikethrough_Cover"] = layers([frect(2.5, 10.4, 15, 2.2, 0.6)], LAYER)
    d["markup_note_base"] = layers([polygon([(3, 3), (17, 3), (17, 13.5), (10, 13.5), (6.5, 17), (6.5, 13.5), (3, 13.5)])], LAYER)
    d["markup_pen_Cover"] = layers([wave(2.5, 17.5, 18, 0.9, 1.5, 1.8)], LAYER)

    # edit
    d["edit_text"] = layers(glyph("T", 3, 3.5, 10, 12) + [line(15.5, 5, 15.5, 17, 1.3), line(14, 5, 17, 5, 1.2), line(14, 17, 17, 17, 1.2)])
    d["edit_image"] = layers([rect(2.5, 3.5, 15, 13, 1.5)] + mountain(4.5, 6, 11, 8.5))
    d["edit_link"] = layers([polyline([(9, 6.5), (11.5, 4), (13.5, 3.5), (15.5, 4.5), (16.5, 6.5), (16, 8.5), (13.5, 11)]),
                             polyline([(11, 13.5), (8.5, 16), (6.5, 16.5), (4.5, 15.5), (3.5, 13.5), (4, 11.5), (6.5, 9)]),
                             line(8, 12, 12, 8)])
    d["edit_crop"] = layers([polyline([(5.5, 2), (5.5, 14.5), (18, 14.5)]), polyline([(2, 5.5), (14.5, 5.5), (14.5, 18)])])
    d["edit_watermark"] = layers(page() + [polyline([(10, 7), (7.3, 11.5), (7.5, 13), (8.5, 14.2), (10, 14.6), (11.5, 14.2), (12.5, 13), (12.7, 11.5)], 1.3, closed=True)])
    d["edit_background"] = layers(page() + [line(4.5, 11, 11, 4.5, 1.1), line(4.5, 15, 15.5, 4, 1.1), line(7, 17.5, 15.5, 9, 1.1), line(11, 17.5, 15.5, 13, 1.1)])
    d["edit_headerfooter"] = layers(page() + [frect(6, 4.5, 6.5, 1.8), frect(6, 13.8, 8, 1.8), line(6.5, 9.8, 13.5, 9.8, 1)])
    d["edit_bates"] = layers(page() + glyph("#", 6.5, 8, 7, 7.5, 1.2))

    # form
    d["form_text"] = layers([rect(2, 5, 16, 10, 1.5)] + glyph("I", 5, 7.3, 3, 5.4, 1.2))
    d["form_checkbox"] = layers([rect(3, 3, 14, 14, 2), check(6, 7, 14, 13)])
    d["form_radio"] = layers([ring(10, 10, 7), disc(10, 10, 3)])
    d["form_listbox"] = layers([rect(2.5, 3, 15, 14, 1.5), line(5.5, 7, 14.5, 7, 1.2), line(5.5, 10, 14.5, 10, 1.2), line(5.5, 13, 11, 13, 1.2)])
    d["form_dropdown"] = layers([rect(2, 5, 16, 10, 1.5), polyline([(11.5, 9), (13.5, 11), (15.5, 9)], 1.3), line(4.5, 10, 9, 10, 1.2)])
    d["form_OK"] = layers([rect(2, 5, 16, 10, 3.5), line(6.5, 10, 13.5, 10)])
    d["protect_digitalSign"] = layers([polyline([(2.5, 12), (4.5, 7), (6.5, 11), (8.3, 8)], 1.3), line(2.5, 15, 11, 15),
                                       ring(14.5, 8.5, 3), polyline([(12.8, 11), (12.3, 17.5), (14.5, 16), (16.7, 17.5), (16.2, 11)], 1.2)])
    d["form_alignment"] = layers([line(3, 3, 3, 17), frect(5.5, 5, 11, 3.5), frect(5.5, 11.5, 7, 3.5)])
    d["form_more"] = layers([disc(4.5, 10, 1.5), disc(10, 10, 1.5), disc(15.5, 10, 1.5)])
    d["alignLeft"] = layers([line(3, 2.5, 3, 17.5), frect(5.5, 5, 11, 3.5), frect(5.5, 11.5, 7, 3.5)])
    d["alignXCenter"] = layers([line(10, 2.5, 10, 17.5), frect(4.5, 5, 11, 3.5), frect(6.5, 11.5, 7, 3.5)])
    d["alignRight"] = layers([line(17, 2.5, 17, 17.5), frect(3.5, 5, 11, 3.5), frect(7.5, 11.5, 7, 3.5)])
    d["alignTop"] = layers([line(2.5, 3, 17.5, 3), frect(5, 5.5, 3.5, 11), frect(11.5, 5.5, 3.5, 7)])
    d["alignYCenter"] = layers([line(2.5, 10, 17.5, 10), frect(5, 4.5, 3.5, 11), frect(11.5, 6.5, 3.5, 7)])
    d["alignBottom"] = layers([line(2.5, 17, 17.5, 17), frect(5, 3.5, 3.5, 11), frect(11.5, 7.5, 3.5, 7)])
    d["alignHorizonal"] = layers([line(2.5, 3, 2.5, 17), line(17.5, 3, 17.5, 17), frect(5, 6, 3.5, 8), frect(11.5, 6, 3.5, 8)])
    d["alignAverageVertical"] = layers([line(3, 2.5, 17, 2.5), line(3, 17.5, 17, 17.5), frect(6, 5, 8, 3.5), frect(6, 11.5, 8, 3.5)])
    d["tick_Green"] = layers([check(4, 5.5, 16, 14.5, 1.8)], GREEN)
    d["ZQNImageNameMenuSelect"] = layers([check(4, 5.5, 16, 14.5, 1.8)], ACCENT)

    # fill and sign
    d["fill_tick"] = layers([check(4, 5.5, 16, 14.5, 1.8)])
    d["fill_fork"] = layers([line(5, 5, 15, 15, 1.8), line(15, 5, 5, 15, 1.8)])
    d["fill_rectangle"] = layers([rect(3.5, 5, 13, 10, 0.5)])
    d["fill_line"] = layers([line(3, 10, 17, 10, 1.8)])
    d["fill_dot"] = layers([disc(10, 10, 3.5)])
    d["fill_date"] = layers([rect(3, 4, 14, 13.5, 1.5), line(3, 8, 17, 8), line(7, 2.5, 7, 5.5), line(13, 2.5, 13, 5.5),
                             disc(7, 11.5, 0.9), disc(10, 11.5, 0.9), disc(13, 11.5, 0.9), disc(7, 14.5, 0.9), disc(10, 14.5, 0.9)])

    # convert
    def doc_with(shapes):
        return layers(page() + shapes)
    d["convert_word"] = doc_with(glyph("W", 6.3, 9, 7.4, 6, 1.2))
    d["convert_excel"] = doc_with(glyph("X", 7, 9, 6, 6, 1.3))
    d["convert_ppt"] = doc_with(glyph("P", 7.5, 8.5, 5.5, 7, 1.3))
    d["convert_image"] = doc_with(mountain(6, 8.5, 8, 6.5))
    d["convert_imageToPdf"] = layers([rect(2, 3, 9, 8, 1, 1.3)] + mountain(3, 5, 7, 5) + page(10, 9, 7.5, 9.5)[:1] + [arrow_head(8.5, 15.5, 90, 2.2, 1.3), line(4, 15.5, 8.5, 15.5, 1.3)])
    d["convert_rtf"] = doc_with(glyph("R", 7.5, 8.5, 5.5, 7, 1.3))
    d["convert_csv"] = doc_with([line(6.5, 9, 13.5, 9, 1.1), line(6.5, 12, 13.5, 12, 1.1), line(6.5, 15, 13.5, 15, 1.1), line(10, 8, 10, 16, 1.1)])
    d["convert_html"] = layers(glyph("<", 2, 5, 4.5, 10) + glyph("/", 8, 4, 4, 12) + glyph(">", 13.5, 5, 4.5, 10))
    d["convert_text"] = doc_with([line(6.5, 8.5, 13.5, 8.5, 1.2), line(6.5, 11.5, 13.5, 11.5, 1.2), line(6.5, 14.5, 11, 14.5, 1.2)])
    d["convert_Json"] = layers(glyph("{", 1.5, 3, 7, 14) + glyph("}", 11.5, 3, 7, 14) + [disc(10, 10, 1)])
    d["convert_Markdown"] = layers([rect(1.5, 4.5, 17, 11, 1.5)] + glyph("M", 4, 7.5, 5.5, 5, 1.3) + [line(14, 7.5, 14, 12.5, 1.3), arrow_head(14, 12.8, 180, 2.2, 1.3)])

    # protect
    d["protect_redact"] = layers([rect(2.5, 3, 15, 14, 1.5), frect(5, 6, 10, 2.6), frect(5, 11.4, 6.5, 2.6)])
    d["protect_security"] = layers(padlock())
    d["protect_security_remove"] = layers(padlock(open_=True))
    d["protect_digitalSign_validate"] = layers([polyline([(10, 2.5), (16.5, 5), (16.5, 10), (14.5, 14.5), (10, 17.5), (5.5, 14.5), (3.5, 10), (3.5, 5)], W, closed=True),
                                                check(6.8, 7.5, 13.2, 12.5)])

    # tools
    d["tools_ExtractText"] = layers(dashed(2.5, 2.5, 15, 15) + glyph("T", 6.5, 6.5, 7, 7))
    corners = [polyline([(2.5, 6.5), (2.5, 2.5), (6.5, 2.5)]), polyline([(13.5, 2.5), (17.5, 2.5), (17.5, 6.5)]),
               polyline([(17.5, 13.5), (17.5, 17.5), (13.5, 17.5)]), polyline([(6.5, 17.5), (2.5, 17.5), (2.5, 13.5)])]
    d["tools_OCR"] = layers(corners + glyph("T", 6.5, 6.5, 7, 7))
    d["tools_merge"] = layers([polyline([(3, 3.5), (3, 7), (10, 11), (10, 17)]), polyline([(17, 3.5), (17, 7), (10, 11)]),
                               arrow_head(10, 17.2, 180, 2.8)])
    d["tools_compress"] = layers([line(10, 2, 10, 8), arrow_head(10, 8, 180, 2.6), line(10, 18, 10, 12), arrow_head(10, 12, 0, 2.6),
                                  line(3, 10, 17, 10, 1.2)])
    d["tools_compare"] = layers([rect(2, 3, 7, 14, 1), rect(11, 3, 7, 14, 1), line(4, 7, 7, 7, 1.1), line(13, 7, 16, 7, 1.1),
                                 line(4, 10, 7, 10, 1.1), line(13, 10, 15, 10, 1.1)])
    d["tools_extractImg"] = layers([rect(2, 2.5, 12, 11, 1.2)] + mountain(3.5, 5, 9, 7) + [line(11, 16, 17.5, 16), arrow_head(17.5, 16, 90, 2.5)])
    d["tools_TTS"] = layers(speaker())
    # feedback on a tool: a speech bubble holding an exclamation mark
    d["tools_report"] = layers([polyline([(4.5, 3), (15.5, 3), (17.5, 5), (17.5, 11.5), (15.5, 13.5), (9.5, 13.5), (5.5, 17),
                                          (5.5, 13.5), (4.5, 13.5), (2.5, 11.5), (2.5, 5)], W, closed=True),
                                line(10, 5.8, 10, 8.8), disc(10, 11, 0.9)])
    d["tools_batch"] = layers([rect(6, 3, 11, 9, 1.2), polyline([(3.5, 6.5), (3.5, 14.5), (13.5, 14.5)]),
                               polyline([(1.5, 9), (1.5, 17), (11, 17)], 1.2)])

    def star(cx, cy, r, inner):
        pts = []
        for i in range(8):
            a = math.radians(i * 45)
            rr = r if i % 2 == 0 else inner
            pts.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
        return polygon(pts)
    d["tools_AITools"] = layers([star(9, 11, 7, 2.2), star(15.5, 4.5, 3, 1)])

    # scan
    d["scan_imageCorrection"] = layers(corners + [polyline([(6.5, 7), (13.5, 5.5), (13, 13.5), (6, 13)], 1.3, closed=True)])
    d["scan_enhancement"] = layers([line(3, 17, 12, 8, 1.8), star(14.5, 5.5, 3.5, 1.1), star(6, 5, 2, 0.7)])

    # page editing
    d["pageEdit_insert"] = layers(page() + [line(10, 8.5, 10, 15.5), line(6.5, 12, 13.5, 12)])
    d["pageEdit_extract"] = layers(page(2.5, 2, 11, 16) + [line(9, 12, 18, 12), arrow_head(18, 12, 90, 2.6)])
    d["pageEdit_replace"] = layers([arc(10, 10, 6.5, -60, 150), arrow_head(10 + 6.5 * math.sin(math.radians(90)), 10, 180, 2.6),
                                    arc(10, 10, 6.5, 120, 150), arrow_head(10 - 6.5, 10, 0, 2.6)])
    d["pageEdit_split"] = layers([polyline([(4, 8), (4, 2.5), (16, 2.5), (16, 8)]), polyline([(4, 12), (4, 17.5), (16, 17.5), (16, 12)])]
                                 + [line(1.5 + 3 * i, 10, 3 + 3 * i, 10, 1.2) for i in range(6)])
    d["pageEdit_reverse"] = layers([line(7, 3, 7, 17), arrow_head(7, 3, 0, 2.8), line(13, 17, 13, 3), arrow_head(13, 17, 180, 2.8)])
    d["pageEdit_reSize"] = layers([rect(2.5, 2.5, 15, 15, 1.5), line(7, 13, 13, 7, 1.3), polyline([(9.5, 7), (13, 7), (13, 10.5)], 1.3),
                                   polyline([(7, 9.5), (7, 13), (10.5, 13)], 1.3)])
    d["pageEdit_rotateRight"] = layers([arc(10, 11, 6, -100, 280), arrow_head(10 + 6 * math.sin(math.radians(180)), 11 - 6 * math.cos(math.radians(180)), 270, 2.6)])
    d["pageEdit_rotateLeft"] = layers([arc(10, 11, 6, 100, -280), arrow_head(10 + 6 * math.sin(math.radians(-180)), 11 - 6 * math.cos(math.radians(-180)), 90, 2.6)])
    d["pageEdit_delete"] = layers([line(3, 5, 17, 5), polyline([(7.5, 5), (7.5, 2.8), (12.5, 2.8), (12.5, 5)], 1.3),
                                   polyline([(4.8, 5), (5.8, 17.5), (14.2, 17.5), (15.2, 5)]), line(8.5, 8.5, 8.5, 14.5, 1.2), line(11.5, 8.5, 11.5, 14.5, 1.2)])
    # The pencil of a template card's edit button.
    d["watermark_edit"] = layers([polyline([(3.5, 16.5), (4.2, 12.8), (12.8, 4.2), (15.8, 7.2), (7.2, 15.8), (3.5, 16.5)]),
                                  line(11.2, 5.8, 14.2, 8.8, 1.2)])
    d["pageEdit_zoomout"] = layers(magnifier() + [line(6, 8.5, 11, 8.5)])
    d["pageEdit_zoomin"] = layers(magnifier() + [line(6, 8.5, 11, 8.5), line(8.5, 6, 8.5, 11)])
    return d


# --- rendering ---

def render(layer_list, scale):
    size = BOX * scale
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for shape, colour in layer_list:
        rgb = hex_rgb(colour)
        x0, y0, x1, y1 = shape.box
        px0 = max(0, int(math.floor((x0 - 0.5) * scale)))
        py0 = max(0, int(math.floor((y0 - 0.5) * scale)))
        px1 = min(size, int(math.ceil((x1 + 0.5) * scale)))
        py1 = min(size, int(math.ceil((y1 + 0.5) * scale)))
        for py in range(py0, py1):
            for px in range(px0, px1):
                cover = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape.fn((px + (sx + 0.5) / SAMPLES) / scale, (py + (sy + 0.5) / SAMPLES) / scale) <= 0:
                            cover += 1
                if not cover:
                    continue
                sa = cover / (SAMPLES * SAMPLES)
                p = pixels[py * size + px]
                out_a = sa + p[3] * (1 - sa)
                for c in range(3):
                    p[c] = (rgb[c] * sa + p[c] * p[3] * (1 - sa)) / out_a
                p[3] = out_a
    return size, pixels


def write_qrc(outdir, names, prefix="toolbar"):
    qrc = os.path.join(os.path.dirname(outdir), prefix + ".qrc")
    folder = os.path.basename(outdir)
    with open(qrc, "w") as out:
        out.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/%s\">\n" % prefix)
        for name in sorted(names):
            out.write("    <file>%s/%s.png</file>\n    <file>%s/%s@2x.png</file>\n" % (folder, name, folder, name))
        out.write("  </qresource>\n</RCC>\n")


def contact_sheet(path, drawn):
    """Every 2x image, in name order, on a light ground above and on a dark ground below."""
    names = sorted(drawn)
    cell = 48
    columns = 16
    rows = (len(names) + columns - 1) // columns
    width = columns * cell
    height = rows * cell * 2
    grounds = (hex_rgb("#FFFFFF"), hex_rgb("#1D2939"))
    out = []
    for half, ground in enumerate(grounds):
        for _ in range(rows * cell * width):
            out.append([ground[0], ground[1], ground[2], 1.0])
    for index, name in enumerate(names):
        size, pixels = drawn[name]
        col, row = index % columns, index // columns
        for half in range(2):
            ox = col * cell + (cell - size) // 2
            oy = half * rows * cell + row * cell + (cell - size) // 2
            for y in range(size):
                for x in range(size):
                    r, g, b, a = pixels[y * size + x]
                    if a <= 0:
                        continue
                    p = out[(oy + y) * width + ox + x]
                    for c, v in enumerate((r, g, b)):
                        p[c] = v * a + p[c] * (1 - a)
    write_png(path, width, height, [tuple(p) for p in out])


def main(argv):
    outdir = OUT
    sheet = None
    args = list(argv)
    if "--sheet" in args:
        at = args.index("--sheet")
        sheet = args[at + 1]
        del args[at:at + 2]
    if args:
        outdir = args[0]
    os.makedirs(outdir, exist_ok=True)
    drawn = {}
    for name, layer_list in sorted(icons().items()):
        for scale, suffix in ((1, ""), (2, "@2x")):
            size, pixels = render(layer_list, scale)
            write_png(os.path.join(outdir, name + suffix + ".png"), size, size, pixels)
            if scale == 2:
                # The sheet shows the colour layers in a sample tint, as the toolbar would.
                if any(colour == LAYER for _, colour in layer_list):
                    size, pixels = render([(shape, "#F79009") for shape, _ in layer_list], scale)
                drawn[name] = (size, pixels)
    if outdir == OUT:
        write_qrc(outdir, drawn.keys())
    if sheet:
        contact_sheet(sheet, drawn)
    print("%d images" % len(drawn))


if __name__ == "__main__":
    main(sys.argv[1:])
