#!/usr/bin/env python3
"""Draws the pictures of the function guide window, the guide cards (the converter's
introduction, compare, digital signatures), the beta invitation and the what's-new window (its
page icons, the carousel's pictures, its close button and the Get Started button) as PNG files.

    scripts/gen-guide-images.py [OUTDIR]      (default: app/resources/guides/images)

Small icons come at 1x and 2x (NAME@2x.png); the illustrations at their size in points only.
Shapes are distance functions (negative inside), painted source-over with a one-pixel soft edge;
each shape is only evaluated inside its bounding box, so the large pictures draw in seconds.
Backgrounds are left clear where the window's own colour should show (light and dark).
"""
import importlib.util
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("tab_images", os.path.join(ROOT, "scripts", "gen-tab-images.py"))
_tab_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_tab_images)
write_png = _tab_images.write_png
OUT = os.path.join(ROOT, "app", "resources", "guides", "images")

PURPLE = "#7A5AF8"
BLUE = "#4982E6"
BLUE_LIGHT = "#D1E0FF"
GREEN = "#12B76A"
ORANGE = "#F79009"
RED = "#F04438"
INK = "#475467"
PAPER = "#FFFFFF"
LINE = "#D0D5DD"
WHITE = "#FFFFFF"


def rgba(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


# --- shapes: (distance function, bounding box x0, y0, x1, y1) in points ---

def rect(x0, y0, x1, y1, r=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d, (x0 - 1, y0 - 1, x1 + 1, y1 + 1)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1)


def ring(shape, width):
    d, box = shape
    return (lambda x, y: abs(d(x, y) + width / 2) - width / 2), box


def segment(ax, ay, bx, by, width):
    half = width / 2

    def d(x, y):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half
    return d, (min(ax, bx) - half - 1, min(ay, by) - half - 1, max(ax, bx) + half + 1, max(ay, by) + half + 1)


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return union(parts)


def union(shapes):
    fns = [s[0] for s in shapes]
    box = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
           max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda x, y: min(f(x, y) for f in fns)), box


def polygon(points):
    """A filled convex or concave polygon (even-odd), with its edge distance."""
    n = len(points)

    def d(x, y):
        inside = False
        best = float("inf")
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            dx, dy = bx - ax, by - ay
            length = dx * dx + dy * dy
            t = 0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return -best if inside else best
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return d, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1)


# --- painting ---

def render(width, height, layers, scale=1):
    """layers: (shape, rgba colour) painted in order. The result is straight (not premultiplied)."""
    w, h = width * scale, height * scale
    acc = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
    for (fn, box), colour in layers:
        x0 = max(0, int(box[0] * scale))
        y0 = max(0, int(box[1] * scale))
        x1 = min(w, int(math.ceil(box[2] * scale)) + 1)
        y1 = min(h, int(math.ceil(box[3] * scale)) + 1)
        cr, cg, cb, ca = colour
        for py in range(y0, y1):
            y = (py + 0.5) / scale
            row = py * w
            for px in range(x0, x1):
                d = fn((px + 0.5) / scale, y) * scale
                cover = 0.5 - d
                if cover <= 0:
                    continue
                alpha = ca * min(1.0, cover)
                p = acc[row + px]
                # source-over on premultiplied values
                p[0] = cr * alpha + p[0] * (1 - alpha)
                p[1] = cg * alpha + p[1] * (1 - alpha)
                p[2] = cb * alpha + p[2] * (1 - alpha)
                p[3] = alpha + p[3] * (1 - alpha)
    pixels = []
    for r, g, b, a in acc:
        pixels.append((r / a, g / a, b / a, a) if a > 0 else (0, 0, 0, 0))
    return w, h, pixels


def save(name, width, height, layers, retina=False):
    os.makedirs(OUT, exist_ok=True)
    for scale, suffix in ((1, ""), (2, "@2x")) if retina else ((1, ""),):
        w, h, pixels = render(width, height, layers, scale)
        write_png(os.path.join(OUT, name + suffix + ".png"), w, h, pixels)


def text_lines(x, y, width, count, colour, gap=14, height=6, last=0.6):
    """Grey bars that stand for lines of text."""
    layers = []
    for i in range(count):
        w = width * (last if i == count - 1 else 1.0)
        layers.append((rect(x, y + i * gap, x + w, y + i * gap + height, height / 2), colour))
    return layers


def page(x, y, w, h, fold=18):
    """A sheet of paper with a folded corner."""
    body = polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)])
    corner = polygon([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)])
    return [(body, rgba(PAPER)), (ring(body, 1.5), rgba(LINE)), (corner, rgba(LINE))]


def badge(x, y, w, h, colour, label_bars=1):
    layers = [(rect(x, y, x + w, y + h, 6), rgba(colour))]
    for i in range(label_bars):
        layers.append((rect(x + 10, y + h / 2 - 3 + i * 10, x + w - 10, y + h / 2 + 3 + i * 10, 3), rgba(WHITE)))
    return layers


# --- the pictures ---









def measure():
    """A floor plan with a dimension line and a ruler."""
    L = [(rect(20, 20, 452, 220, 12), rgba("#F2F4F7"))]
    plan = polyline([(80, 60), (300, 60), (300, 120), (380, 120), (380, 190), (80, 190), (80, 60)], 4)
    L.append((plan, rgba(INK)))
    L.append((polyline([(190, 60), (190, 130)], 3), rgba(INK)))
    L.append((polyline([(80, 42), (300, 42)], 2), rgba(BLUE)))
    for x in (80, 300):
        L.append((polyline([(x, 34), (x, 50)], 2), rgba(BLUE)))
    L.append((rect(160, 30, 220, 46, 4), rgba(BLUE)))
    L.append((rect(172, 36, 208, 40, 2), rgba(WHITE)))
    L.append((polyline([(398, 120), (398, 190)], 2), rgba(ORANGE)))
    # the area of a room, tinted
    L.append((rect(194, 64, 296, 186), rgba(BLUE, 0.12)))
    ruler = polygon([(40, 205), (62, 183), (152, 213), (130, 235)])
    L.append((ruler, rgba(ORANGE)))
    return L


def ai_guide():
    """A chat with the AI: a question, an answer, sparkles."""
    L = [(rect(20, 20, 452, 220, 12), rgba("#F4F3FF"))]
    L.append((rect(200, 44, 420, 84, 14), rgba(PURPLE)))
    L += text_lines(216, 58, 180, 1, rgba(WHITE), last=1.0)
    L.append((rect(52, 100, 340, 196, 14), rgba(WHITE)))
    L += text_lines(70, 118, 250, 4, rgba("#98A2B3"), gap=18)
    for cx, cy, r in ((400, 150, 22), (436, 116, 11), (372, 196, 9)):
        star = polygon([(cx, cy - r), (cx + r * 0.25, cy - r * 0.25), (cx + r, cy), (cx + r * 0.25, cy + r * 0.25),
                        (cx, cy + r), (cx - r * 0.25, cy + r * 0.25), (cx - r, cy), (cx - r * 0.25, cy - r * 0.25)])
        L.append((star, rgba(PURPLE)))
    return L


def convert_card():
    """PDF into Word, Excel and PowerPoint."""
    L = [(rect(0, 0, 312, 160, 10), rgba("#F2F4F7"))]
    L += page(40, 24, 84, 112, fold=12)
    L += badge(52, 40, 44, 22, RED)
    L += text_lines(52, 76, 60, 4, rgba("#D0D5DD"), gap=12)
    L.append((polyline([(140, 80), (172, 80)], 6), rgba(PURPLE)))
    L.append((polygon([(168, 66), (188, 80), (168, 94)]), rgba(PURPLE)))
    for i, colour in enumerate((BLUE, GREEN, ORANGE)):
        L += badge(204, 28 + i * 40, 72, 28, colour)
    return L


def compare_card():
    """Two versions of a page side by side, their difference marked."""
    L = [(rect(0, 0, 268, 120, 8), rgba("#F2F4F7"))]
    for x in (34, 144):
        L += page(x, 12, 90, 96, fold=12)
        L += text_lines(x + 12, 34, 62, 5, rgba("#D0D5DD"), gap=12)
    L.append((rect(154, 56, 226, 70, 3), rgba(ORANGE, 0.35)))
    L.append((rect(44, 56, 110, 70, 3), rgba(BLUE, 0.25)))
    return L


def signature_card():
    """A page signed, with the seal of a digital ID."""
    L = [(rect(0, 0, 268, 120, 8), rgba("#F2F4F7"))]
    L += page(70, 10, 110, 100, fold=12)
    L += text_lines(84, 28, 80, 3, rgba("#D0D5DD"), gap=12)
    L.append((polyline([(86, 82), (96, 72), (104, 86), (114, 70), (124, 84), (136, 76)], 2.2), rgba(BLUE)))
    L.append((polyline([(84, 92), (164, 92)], 1.2), rgba("#98A2B3")))
    shield = polygon([(196, 40), (222, 48), (220, 78), (196, 96), (172, 78), (170, 48)])
    L.append((shield, rgba(GREEN)))
    L.append((polyline([(184, 66), (193, 76), (209, 56)], 3.5), rgba(WHITE)))
    return L


def beta_header():
    """Soft colour blobs behind the invitation's gradient title and subtitle."""
    return [(circle(40, 30, 70), rgba("#FF6944", 0.10)), (circle(400, 20, 80), rgba("#3500FF", 0.08)),
            (circle(220, 150, 90), rgba("#CC2AEC", 0.07)), (circle(110, 120, 36), rgba("#00E6FF", 0.10)),
            (circle(360, 118, 28), rgba("#FF6F4C", 0.10))]


def beta_download():
    """A white arrow into a tray, for the gradient download button."""
    return [(polyline([(12, 3.5), (12, 14.5)], 2), rgba(WHITE)),
            (polyline([(7, 10), (12, 15), (17, 10)], 2), rgba(WHITE)),
            (polyline([(4.5, 15), (4.5, 20), (19.5, 20), (19.5, 15)], 2), rgba(WHITE))]


def beta_footer():
    """A pale band with a gift box on its left, under the footer's two-line signature."""
    return [(rect(0, 0, 440, 70, 10), rgba("#952AFF", 0.06)),
            (rect(18, 26, 50, 52, 3), rgba(PURPLE)), (rect(15, 19, 53, 28, 3), rgba("#9E77ED")),
            (rect(31.5, 19, 36.5, 52), rgba(WHITE, 0.85)),
            (ring(circle(29, 15, 5), 2), rgba("#9E77ED")), (ring(circle(39, 15, 5), 2), rgba("#9E77ED"))]


def chevron(right):
    s = 1 if right else -1
    cx = 12
    return [(circle(12, 12, 11), rgba("#000000", 0.35)),
            (polyline([(cx - 2 * s, 7), (cx + 3 * s, 12), (cx - 2 * s, 17)], 2), rgba(WHITE))]




# --- the what's-new window ---

def window_frame(x, y, w, h):
    """An app window: title bar, toolbar row, sidebar and a page."""
    L = [(rect(x, y, x + w, y + h, 14), rgba(WHITE)), (ring(rect(x, y, x + w, y + h, 14), 1.5), rgba(LINE)),
         (rect(x, y, x + w, y + 36, 14), rgba("#F2F4F7")), (rect(x, y + 22, x + w, y + 36), rgba("#F2F4F7"))]
    for i, colour in enumerate(("#F04438", "#F79009", "#12B76A")):
        L.append((circle(x + 20 + i * 16, y + 18, 5), rgba(colour)))
    return L


def new_ui():
    """The new interface: a window whose toolbar holds the user's own tools."""
    L = [(rect(0, 0, 600, 600), rgba("#F4F3FF"))]
    L += window_frame(60, 90, 480, 400)
    # the customisable toolbar: tool buttons, one being dragged in
    for i, colour in enumerate((PURPLE, BLUE, GREEN, ORANGE, RED)):
        L.append((rect(90 + i * 52, 140, 126 + i * 52, 176, 8), rgba(colour, 0.9)))
    L.append((rect(400, 110, 444, 154, 10), rgba(PURPLE)))
    L.append((ring(rect(394, 104, 450, 160, 12), 2), rgba(PURPLE, 0.5)))
    # the sidebar of thumbnails and the page
    L.append((rect(76, 204, 176, 474, 8), rgba("#F2F4F7")))
    for i in range(3):
        L.append((rect(96, 220 + i * 84, 156, 292 + i * 84, 4), rgba(WHITE)))
    L += page(206, 214, 300, 260, fold=24)
    L += text_lines(232, 254, 240, 8, rgba("#D0D5DD"), gap=24, height=8)
    return L


def ocr_picture():
    """A scanned page turned into editable text with its layout kept."""
    L = [(rect(0, 0, 600, 600), rgba("#EFF8FF"))]
    L += page(60, 130, 200, 280, fold=24)
    for i in range(7):
        L.append((rect(84, 172 + i * 30, 236 - (i % 3) * 14, 180 + i * 30, 2), rgba("#98A2B3", 0.7)))
    L.append((polyline([(280, 270), (316, 270)], 8), rgba(BLUE)))
    L.append((polygon([(310, 250), (336, 270), (310, 290)]), rgba(BLUE)))
    L += page(350, 130, 200, 280, fold=24)
    L += text_lines(374, 172, 150, 7, rgba(INK), gap=30, height=8)
    # the text cursor in the editable copy
    L.append((rect(470, 226, 474, 250), rgba(BLUE)))
    return L


def compress_picture():
    """A big file made small: image resolution and extra data set apart."""
    L = [(rect(0, 0, 600, 600), rgba("#ECFDF3"))]
    L += page(70, 110, 220, 300, fold=26)
    L.append((rect(96, 150, 264, 260, 6), rgba(GREEN, 0.35)))
    L += text_lines(96, 290, 160, 4, rgba("#D0D5DD"), gap=24, height=8)
    L.append((polyline([(310, 260), (346, 260)], 8), rgba(GREEN)))
    L.append((polygon([(340, 240), (366, 260), (340, 280)]), rgba(GREEN)))
    L += page(390, 180, 140, 190, fold=18)
    L.append((rect(408, 206, 512, 272, 4), rgba(GREEN, 0.35)))
    # the resolution slider under the pages
    L.append((rect(110, 460, 490, 468, 4), rgba(LINE)))
    L.append((rect(110, 460, 330, 468, 4), rgba(GREEN)))
    L.append((circle(330, 464, 14), rgba(WHITE)))
    L.append((ring(circle(330, 464, 14), 3), rgba(GREEN)))
    return L


def convert_picture():
    """A long PDF converted at speed into office documents."""
    L = [(rect(0, 0, 600, 600), rgba("#FFF6ED"))]
    for i in range(3):
        L += page(70 + i * 16, 150 + i * 16, 190, 250, fold=22)
    L += badge(124, 210, 80, 36, RED)
    for i, y in enumerate((250, 290, 330)):
        L.append((polyline([(300 + i * 10, y), (360 + i * 10, y)], 6), rgba(ORANGE, 0.5 + 0.2 * i)))
    for i, colour in enumerate((BLUE, GREEN, ORANGE)):
        L += badge(410, 170 + i * 90, 120, 60, colour, label_bars=2)
    return L


def icon_new_ui():
    return [(rect(3, 4, 21, 20, 3), rgba(PURPLE)), (rect(5, 9, 19, 18, 1.5), rgba(WHITE)),
            (rect(6.5, 10.5, 10, 16.5, 1), rgba(PURPLE, 0.5))]


def icon_upgrade():
    return [(circle(12, 12, 10), rgba(ORANGE)), (polyline([(12, 17), (12, 7)], 2.4), rgba(WHITE)),
            (polyline([(7.5, 11), (12, 6.5), (16.5, 11)], 2.4), rgba(WHITE))]


def close_cross():
    return [(polyline([(4, 4), (12, 12)], 1.6), rgba(INK)), (polyline([(12, 4), (4, 12)], 1.6), rgba(INK))]


def arrow_right():
    return [(polyline([(3, 8), (12.5, 8)], 1.8), rgba(WHITE)), (polyline([(9, 4.5), (12.5, 8), (9, 11.5)], 1.8), rgba(WHITE))]


def start_button(colour):
    return [(rect(0, 0, 200, 40, 8), rgba(colour))]



def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    save("whatNewItemNormal", 16, 16, [(circle(8, 8, 3.5), rgba(PURPLE))], retina=True)
    save("ZQImageNameGuidePreviousIcon", 24, 24, chevron(False), retina=True)
    save("ZQImageNameGuideNextIcon", 24, 24, chevron(True), retina=True)
    save("ZQImageNameWhatNewMeasure", 472, 240, measure())
    save("whatNew_AIGuide", 472, 240, ai_guide())
    save("ZQConvertGuideIcon", 312, 160, convert_card())
    save("guide_Compare", 268, 120, compare_card(), retina=True)
    save("guide_digitalSign", 268, 120, signature_card(), retina=True)
    save("ZQImageNameBetaFreeTrailHeaderIcon", 440, 150, beta_header())
    save("ZQImageNameBetaFreeTrailDownloadIcon", 24, 24, beta_download(), retina=True)
    save("ZQImageNameBetaFreeTrailFooterAIDiscount", 440, 70, beta_footer())
    save("WhatsNewIcon1", 24, 24, icon_new_ui(), retina=True)
    save("WhatsNewIcon2", 24, 24, icon_upgrade(), retina=True)
    save("right-wrapper", 600, 600, new_ui())
    save("right-wrapper 1", 600, 600, ocr_picture())
    save("right-wrapper 2", 600, 600, convert_picture())
    save("right-wrapper 3", 600, 600, compress_picture())
    save("whatnewClose", 16, 16, close_cross(), retina=True)
    save("WhatsNewArrowRight", 16, 16, arrow_right(), retina=True)
    for suffix, colour in (("", PURPLE), ("_hov", "#6938EF"), ("_press", "#5925DC")):
        save("WhatsNewButtonBackground" + suffix, 200, 40, start_button(colour), retina=True)
    names = sorted(os.listdir(OUT))
    qrc = os.path.join(os.path.dirname(OUT), "guides.qrc")
    with open(qrc, "w") as out:
        out.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/guides">\n')
        for name in names:
            out.write("    <file>images/%s</file>\n" % name)
        out.write("  </qresource>\n</RCC>\n")
    print("\n".join(names))


if __name__ == "__main__":
    main()
