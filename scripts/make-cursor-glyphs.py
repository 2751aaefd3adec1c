#!/usr/bin/python3
"""Draws the page view's cursor glyphs into app/resources/cursors at twice their point size.

Run it again after changing a glyph; the PNG files and cursors.qrc are committed."""

import math
import os

from PIL import Image, ImageDraw

SCALE = 2
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "resources", "cursors")
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def canvas(w, h):
    image = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def pts(points):
    return [(x * SCALE, y * SCALE) for x, y in points]


def double_arrow(angle):
    """A 16 by 16 double arrow through the centre, turned by `angle` degrees (0 is left-right)."""
    image, draw = canvas(16, 16)
    outline = [(-7, 0), (-3, -4), (-3, -1.5), (3, -1.5), (3, -4), (7, 0), (3, 4), (3, 1.5), (-3, 1.5), (-3, 4)]
    t = math.radians(angle)

    def turned(shape, grow):
        out = []
        for x, y in shape:
            x, y = x * grow, y * grow
            out.append((8 + x * math.cos(t) - y * math.sin(t), 8 + x * math.sin(t) + y * math.cos(t)))
        return out

    draw.polygon(pts(turned(outline, 1.2)), fill=WHITE)
    draw.polygon(pts(turned(outline, 1.0)), fill=BLACK)
    return image


def move_cross():
    image, draw = canvas(16, 16)
    for angle in (0, 90):
        t = math.radians(angle)
        shape = [(-7, 0), (-4, -3), (-4, -1), (4, -1), (4, -3), (7, 0), (4, 3), (4, 1), (-4, 1), (-4, 3)]
        white = [(8 + 1.15 * (x * math.cos(t) - y * math.sin(t)), 8 + 1.15 * (x * math.sin(t) + y * math.cos(t))) for x, y in shape]
        draw.polygon(pts(white), fill=WHITE)
    for angle in (0, 90):
        t = math.radians(angle)
        shape = [(-7, 0), (-4, -3), (-4, -1), (4, -1), (4, -3), (7, 0), (4, 3), (4, 1), (-4, 1), (-4, 3)]
        black = [(8 + x * math.cos(t) - y * math.sin(t), 8 + x * math.sin(t) + y * math.cos(t)) for x, y in shape]
        draw.polygon(pts(black), fill=BLACK)
    return image


def magnifier(plus):
    image, draw = canvas(16, 16)
    draw.ellipse(pts([(0.5, 0.5), (11.5, 11.5)]), fill=WHITE)
    draw.line(pts([(10, 10), (15, 15)]), fill=WHITE, width=5 * SCALE)
    draw.ellipse(pts([(2, 2), (10, 10)]), outline=BLACK, width=int(1.5 * SCALE))
    draw.line(pts([(10, 10), (14.5, 14.5)]), fill=BLACK, width=int(2.5 * SCALE))
    draw.line(pts([(4, 6), (8, 6)]), fill=BLACK, width=SCALE)
    if plus:
        draw.line(pts([(6, 4), (6, 8)]), fill=BLACK, width=SCALE)
    return image


def glyph(w, h, paint):
    image, draw = canvas(w, h)
    paint(draw, w, h)
    return image


def letter_t(draw, w, h):
    draw.line(pts([(1, 1.5), (w - 1, 1.5)]), fill=BLACK, width=2 * SCALE)
    draw.line(pts([(w / 2, 1), (w / 2, h - 1)]), fill=BLACK, width=2 * SCALE)


def note(draw, w, h):
    draw.rectangle(pts([(1, 1), (w - 1, h - 3)]), outline=BLACK, width=SCALE)
    draw.polygon(pts([(3, h - 3), (3, h), (6, h - 3)]), fill=BLACK)
    for y in (4, 6.5):
        draw.line(pts([(3, y), (w - 3, y)]), fill=BLACK, width=SCALE)


def link(draw, w, h):
    draw.rounded_rectangle(pts([(0.5, 3), (7, 9)]), radius=3 * SCALE, outline=BLACK, width=int(1.5 * SCALE))
    draw.rounded_rectangle(pts([(5, 3), (11.5, 9)]), radius=3 * SCALE, outline=BLACK, width=int(1.5 * SCALE))


def marker(draw, w, h):
    draw.polygon(pts([(2, h - 1), (4, h - 4), (w - 3, 1), (w - 1, 3), (5, h - 2)]), fill=BLACK)


def letter_u(draw, w, h):
    draw.line(pts([(2.5, 0.5), (2.5, h - 4)]), fill=BLACK, width=int(1.5 * SCALE))
    draw.line(pts([(w - 2.5, 0.5), (w - 2.5, h - 4)]), fill=BLACK, width=int(1.5 * SCALE))
    draw.arc(pts([(2.5, h - 7), (w - 2.5, h - 2.5)]), 0, 180, fill=BLACK, width=int(1.5 * SCALE))


def letter_s(draw, w, h):
    draw.arc(pts([(2.5, 0.5), (w - 2.5, h / 2)]), 160, 360, fill=BLACK, width=int(1.5 * SCALE))
    draw.arc(pts([(2.5, h / 2 - 0.5), (w - 2.5, h - 0.5)]), -20, 200, fill=BLACK, width=int(1.5 * SCALE))


def pencil(draw, w, h):
    draw.polygon(pts([(1, h - 1), (2, h - 4), (w - 3, 1), (w - 1, 3), (4, h - 2)]), outline=BLACK, width=SCALE)


def radio(draw, w, h):
    draw.ellipse(pts([(1, 1), (w - 1, h - 1)]), outline=BLACK, width=SCALE)
    draw.ellipse(pts([(4, 4), (w - 4, h - 4)]), fill=BLACK)


def checkbox(draw, w, h):
    draw.rectangle(pts([(1, 1), (w - 1, h - 1)]), outline=BLACK, width=SCALE)
    draw.line(pts([(3, 6), (5, 8.5), (9, 3.5)]), fill=BLACK, width=int(1.5 * SCALE))


def textfield(draw, w, h):
    draw.rectangle(pts([(0.5, 2), (w - 0.5, h - 2)]), outline=BLACK, width=SCALE)
    draw.line(pts([(3, 4), (3, h - 4)]), fill=BLACK, width=SCALE)


def listbox(draw, w, h):
    draw.rectangle(pts([(0.5, 0.5), (w - 0.5, h - 0.5)]), outline=BLACK, width=SCALE)
    for y in (3.5, 6, 8.5):
        draw.line(pts([(2.5, y), (w - 2.5, y)]), fill=BLACK, width=SCALE)


def pulldown(draw, w, h):
    draw.rectangle(pts([(0.5, 2), (w - 0.5, h - 2)]), outline=BLACK, width=SCALE)
    draw.polygon(pts([(w - 5, 5), (w - 2, 5), (w - 3.5, 7)]), fill=BLACK)


def button(draw, w, h):
    draw.rounded_rectangle(pts([(0.5, 2.5), (w - 0.5, h - 2.5)]), radius=2 * SCALE, outline=BLACK, width=SCALE)
    draw.line(pts([(3.5, h / 2), (w - 3.5, h / 2)]), fill=BLACK, width=SCALE)


def sign(draw, w, h):
    draw.line(pts([(0.5, h - 1), (w - 0.5, h - 1)]), fill=BLACK, width=SCALE)
    draw.line(pts([(1, 7), (3, 3), (5, 7), (7, 3), (9, 7), (11, 4)]), fill=BLACK, width=SCALE)


def point(draw, w, h):
    draw.ellipse(pts([(3, 3), (w - 3, h - 3)]), fill=BLACK)


def roundedrec(draw, w, h):
    draw.rounded_rectangle(pts([(0.5, 2), (w - 0.5, h - 2)]), radius=4 * SCALE, outline=BLACK, width=SCALE)


def formline(draw, w, h):
    draw.line(pts([(0.5, h / 2), (w - 0.5, h / 2)]), fill=BLACK, width=int(1.5 * SCALE))


def tick(draw, w, h):
    draw.line(pts([(1, 6), (4.5, 9.5), (11, 2)]), fill=BLACK, width=2 * SCALE)


def fork(draw, w, h):
    draw.line(pts([(2, 2), (w - 2, h - 2)]), fill=BLACK, width=2 * SCALE)
    draw.line(pts([(w - 2, 2), (2, h - 2)]), fill=BLACK, width=2 * SCALE)


def date(draw, w, h):
    draw.rectangle(pts([(0.5, 1.5), (w - 0.5, h - 0.5)]), outline=BLACK, width=SCALE)
    draw.line(pts([(0.5, 4), (w - 0.5, 4)]), fill=BLACK, width=SCALE)
    for x in (3, 9):
        draw.line(pts([(x, 0), (x, 2.5)]), fill=BLACK, width=SCALE)


def destination(draw, w, h):
    draw.ellipse(pts([(1, 1), (w - 1, h - 1)]), fill=WHITE, outline=BLACK, width=SCALE)
    draw.line(pts([(w / 2, 0), (w / 2, h)]), fill=BLACK, width=SCALE)
    draw.line(pts([(0, h / 2), (w, h / 2)]), fill=BLACK, width=SCALE)


IMAGES = {
    # The image is drawn y down: -45 runs from bottom-left to top-right.
    "TPDFListViewImageNameCursorsLeftMin": lambda: double_arrow(-45),
    "TPDFListViewImageNameCursorsRightMax": lambda: double_arrow(-45),
    "TPDFListViewImageNameCursorsRightMin": lambda: double_arrow(45),
    "TPDFListViewImageNameCursorsLeftMax": lambda: double_arrow(45),
    "TPDFListViewImageNameCursorsBottomMid": lambda: double_arrow(90),
    "TPDFListViewImageNameCursorsTopMid": lambda: double_arrow(90),
    "TPDFListViewImageNameCursorsLeftMid": lambda: double_arrow(0),
    "TPDFListViewImageNameCursorsRightMid": lambda: double_arrow(0),
    "TPDFListViewImageNameCursorsDragMove": move_cross,
    "TPDFListViewImageNameCursorsZoomIn": lambda: magnifier(True),
    "TPDFListViewImageNameCursorsZoomOut": lambda: magnifier(False),
    "TPDFListViewImageNameCursorsLinkDestination": lambda: glyph(16, 16, destination),
    "TPDFListViewImageNameCursorsText": lambda: glyph(10, 12, letter_t),
    "ZQImageNameCursorsNote": lambda: glyph(12, 12, note),
    "TPDFListViewImageNameCursorsLink": lambda: glyph(12, 12, link),
    "TPDFListViewImageNameCursorsHighlight": lambda: glyph(12, 12, marker),
    "TPDFListViewImageNameCursorsUnderline": lambda: glyph(12, 12, letter_u),
    "TPDFListViewImageNameCursorsStrikeout": lambda: glyph(12, 12, letter_s),
    "TPDFListViewImageNameCursorsFreehand": lambda: glyph(12, 12, pencil),
    "ZQImageNameCursorsRadiobutton": lambda: glyph(12, 12, radio),
    "ZQImageNameCursorsCheckbox": lambda: glyph(12, 12, checkbox),
    "ZQImageNameCursorsTextfield": lambda: glyph(14, 12, textfield),
    "ZQImageNameCursorsListbox": lambda: glyph(12, 12, listbox),
    "ZQImageNameCursorsPulldownmenu": lambda: glyph(14, 12, pulldown),
    "ZQImageNameCursorsButton": lambda: glyph(14, 12, button),
    "ZQImageNameCursorsSign": lambda: glyph(12, 12, sign),
    "ZQImageNameCursorsPoint": lambda: glyph(12, 12, point),
    "ZQImageNameCursorsRoundedrec": lambda: glyph(14, 12, roundedrec),
    "ZQImageNameCursorsFormLine": lambda: glyph(12, 12, formline),
    "ZQImageNameCursorsTick": lambda: glyph(12, 12, tick),
    "ZQImageNameCursorsFork": lambda: glyph(12, 12, fork),
    "ZQImageNameCursorsDate": lambda: glyph(12, 12, date),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in sorted(IMAGES.items()):
        make().save(os.path.join(OUT, name + "@2x.png"), optimize=True)
    with open(os.path.join(OUT, "cursors.qrc"), "w") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/cursors">\n')
        for name in sorted(IMAGES):
            qrc.write("    <file>%s@2x.png</file>\n" % name)
        qrc.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
