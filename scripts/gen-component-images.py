#!/usr/bin/env python3
"""Draws the check box, radio, help-icon, input, pop-up list, navigation and empty-state artwork of the component library as PNG files.

    scripts/gen-component-images.py [OUTDIR]

Each image is 16 x 16 (the stepper arrows 12 x 12) with a double-resolution copy (NAME@2x.png).
Shapes are drawn from distance functions with 4 x 4 samples a pixel, so edges are smooth at
either resolution.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def hex_rgba(text):
    text = text.lstrip("#")
    a = int(text[6:8], 16) / 255 if len(text) == 8 else 1.0
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, a)


# Distance functions in the 16-unit design space: negative inside.
def rounded_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(shape, width):
    return lambda x, y: abs(shape(x, y) + width / 2) - width / 2


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
    return math.hypot(wx - t * vx, wy - t * vy)


def polyline(points, width):
    def d(x, y):
        return min(segment_distance(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1)) - width / 2
    return d


def arc(cx, cy, r, start, end, width, steps=24):
    points = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
               cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
    return polyline(points, width), points[-1]


def render(layers, scale, side=16):
    size = side * scale
    pixels = bytearray()
    n = 4
    for py in range(size):
        pixels.append(0)
        for px in range(size):
            r = g = b = a = 0.0
            for shape, color in layers:
                cover = 0
                for sy in range(n):
                    for sx in range(n):
                        x = (px + (sx + 0.5) / n) / scale
                        y = (py + (sy + 0.5) / n) / scale
                        if shape(x, y) <= 0:
                            cover += 1
                if not cover:
                    continue
                ca = color[3] * cover / (n * n)
                # source over, in premultiplied terms
                r = color[0] * ca + r * (1 - ca)
                g = color[1] * ca + g * (1 - ca)
                b = color[2] * ca + b * (1 - ca)
                a = ca + a * (1 - ca)
            if a > 0:
                pixels += bytes((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
            else:
                pixels += b"\0\0\0\0"
    return size, bytes(pixels)


def write_png(path, size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def artwork():
    accents = {
        "": {"nor": "#2F6FF5", "hov": "#4D8BFF", "dis": "#A6C8FF"},
        "_orlo": {"nor": "#6C4CF5", "hov": "#8468FF", "dis": "#C3B6FB"},
    }
    white = hex_rgba("#FFFFFF")
    box = rounded_rect(1, 1, 15, 15, 3.5)
    box_border = ring(box, 1)
    disc = circle(8, 8, 7)
    disc_border = ring(disc, 1)
    check = polyline([(4.6, 8.1), (7.0, 10.5), (11.4, 5.7)], 1.7)
    dash = polyline([(5.0, 8.0), (11.0, 8.0)], 1.7)
    dot = circle(8, 8, 3)
    images = {}
    for suffix, accent in accents.items():
        empty = {
            "nor": ("#FFFFFF", "#C9CDD4"),
            "hov": ("#FFFFFF", accent["hov"]),
            "dis": ("#F2F3F5", "#E5E6EB"),
        }
        for state, (fill, border) in empty.items():
            images[f"checkbox_default_{state}{suffix}"] = [(box, hex_rgba(fill)), (box_border, hex_rgba(border))]
            images[f"radio_default_{state}{suffix}"] = [(disc, hex_rgba(fill)), (disc_border, hex_rgba(border))]
        for state in ("nor", "hov", "dis"):
            fill = hex_rgba(accent[state])
            images[f"checkbox_sel_{state}{suffix}"] = [(box, fill), (check, white)]
            images[f"checkbox_Indet_{state}{suffix}"] = [(box, fill), (dash, white)]
            images[f"radio_sel_{state}{suffix}"] = [(disc, fill), (dot, white)]
    hook, hook_end = arc(8, 6.4, 2.1, 180, 400, 1.3)
    stem = polyline([hook_end, (8, 8.2), (8, 9.2)], 1.3)
    point = circle(8, 11.5, 0.85)
    outline = ring(circle(8, 8, 6.8), 1.2)
    for state, color in (("nor", "#86909C"), ("hov", "#2F6FF5")):
        c = hex_rgba(color)
        images[f"DavTooltipsHelp_{state}"] = [(outline, c), (hook, c), (stem, c), (point, c)]
    images.update(input_artwork())
    images.update(menu_artwork())
    images.update(feedback_artwork())
    images.update(navigation_artwork())
    images.update(empty_artwork())
    images.update(select_artwork())
    return images


def navigation_artwork():
    """The tree arrows, the list row's sort handle, the pagination arrows and the page turner's icons."""
    grey = hex_rgba("#86909C")
    images = {"arrowDown": [(polyline([(4.2, 6.2), (8, 10), (11.8, 6.2)], 1.3), grey)],
              "list_sort": [(polyline([(4, y), (12, y)], 1.3), grey) for y in (5, 8, 11)]}
    left = polyline([(9.6, 4.2), (5.8, 8), (9.6, 11.8)], 1.4)
    right = polyline([(6.4, 4.2), (10.2, 8), (6.4, 11.8)], 1.4)
    db_left = [polyline([(8, 4.2), (4.2, 8), (8, 11.8)], 1.4), polyline([(12, 4.2), (8.2, 8), (12, 11.8)], 1.4)]
    db_right = [polyline([(4, 4.2), (7.8, 8), (4, 11.8)], 1.4), polyline([(8, 4.2), (11.8, 8), (8, 11.8)], 1.4)]
    more = [circle(x, 8, 1.1) for x in (4, 8, 12)]
    # Mid greys, so that the arrows read on light and dark backgrounds alike.
    for state, color in (("nor", "#86909C"), ("hov", "#2F6FF5"), ("dis", "#86909C59")):
        c = hex_rgba(color)
        images[f"arrow_left_{state}"] = [(left, c)]
        images[f"arrow_right_{state}"] = [(right, c)]
        images[f"dbArrow_left_{state}"] = [(shape, c) for shape in db_left]
        images[f"dbArrow_right_{state}"] = [(shape, c) for shape in db_right]
        images[f"typemore_{state}"] = [(shape, c) for shape in more]
    dark = hex_rgba("#86909C")
    up = polyline([(4.2, 10), (8, 6.2), (11.8, 10)], 1.4)
    down = polyline([(4.2, 6), (8, 9.8), (11.8, 6)], 1.4)
    images["Sidebar_previousPage"] = [(up, dark)]
    images["Sidebar_nextPage"] = [(down, dark)]
    images["Sidebar_FirstPage"] = [(polyline([(4.2, 11.4), (8, 7.6), (11.8, 11.4)], 1.4), dark),
                                   (polyline([(4, 4.4), (12, 4.4)], 1.4), dark)]
    images["Sidebar_LastPage"] = [(polyline([(4.2, 4.6), (8, 8.4), (11.8, 4.6)], 1.4), dark),
                                  (polyline([(4, 11.6), (12, 11.6)], 1.4), dark)]
    images["sider_Pervious"] = [(polyline([(7, 4.2), (3.2, 8), (7, 11.8)], 1.4), dark),
                                (polyline([(3.6, 8), (12.8, 8)], 1.4), dark)]
    images["sider_Next"] = [(polyline([(9, 4.2), (12.8, 8), (9, 11.8)], 1.4), dark),
                            (polyline([(3.2, 8), (12.4, 8)], 1.4), dark)]
    return images


def empty_artwork():
    """The empty-state pictures, 64 x 64: a pale page on a soft disc with the kind's own mark,
    in the library's blue and in the "_orlo" purple; the add kind also hovered and pressed."""
    images = {}
    disc = circle(32, 34, 26)
    page = rounded_rect(20, 12, 44, 46, 3)
    lines = [polyline([(25, y), (39, y)], 1.6) for y in (20, 26, 32)]
    badge = circle(44, 44, 9)

    def marks(kind):
        if kind == "noSearch":
            return [ring(circle(43, 43, 4.5), 1.6), polyline([(46.2, 46.2), (49.5, 49.5)], 1.8)]
        if kind == "noOutline":
            return [polyline([(39, 40), (49, 40)], 1.6), polyline([(42, 44), (49, 44)], 1.6),
                    polyline([(42, 48), (49, 48)], 1.6)]
        if kind == "noBookmark":
            return [polyline([(40, 38), (40, 50), (44, 46.5), (48, 50), (48, 38), (40, 38)], 1.6)]
        if kind == "noAnnotation":
            return [ring(rounded_rect(38, 38, 50, 47, 2), 1.5), polyline([(41, 47), (40, 51), (44, 47)], 1.5)]
        if kind in ("noSignature", "noSign"):
            return [polyline([(38, 47), (41, 41), (44, 46), (47, 40), (50, 45)], 1.6)]
        if kind == "noForm":
            return [ring(rounded_rect(38, 39, 50, 43, 1), 1.3), ring(rounded_rect(38, 45, 50, 49, 1), 1.3)]
        if kind == "noStamp":
            return [ring(circle(44, 41, 3), 1.5), polyline([(38, 48), (50, 48)], 2)]
        if kind in ("addImage", "noScannedFile"):
            return [ring(rounded_rect(37, 38, 51, 50, 2), 1.4), polyline([(38, 49), (42, 44), (45, 47), (50, 42)], 1.4)]
        if kind == "noLink":
            return [ring(rounded_rect(36, 41, 45, 47, 3), 1.5), ring(rounded_rect(43, 41, 52, 47, 3), 1.5)]
        if kind == "noWatermark":
            return [polyline([(44, 37), (39, 45), (44, 51), (49, 45), (44, 37)], 1.5)]
        if kind == "noBates":
            return [polyline([(40, 38), (39, 50)], 1.4), polyline([(46, 38), (45, 50)], 1.4),
                    polyline([(37, 42), (50, 42)], 1.4), polyline([(37, 46), (49, 46)], 1.4)]
        if kind == "noCompare":
            return [ring(rounded_rect(36, 38, 43, 50, 1.5), 1.3), ring(rounded_rect(45, 38, 52, 50, 1.5), 1.3)]
        if kind == "noFile":
            return [polyline([(40, 38), (46, 38), (49, 41), (49, 50), (40, 50), (40, 38)], 1.5)]
        if kind == "noScanner":
            return [ring(rounded_rect(36, 42, 52, 49, 2), 1.5), polyline([(38, 40), (50, 40)], 1.5)]
        if kind == "noInternet":
            return [arc(44, 48, 9, 215, 325, 1.5)[0], arc(44, 48, 5, 215, 325, 1.5)[0], circle(44, 48, 1.4),
                    polyline([(37, 39), (51, 51)], 1.5)]
        return [ring(rounded_rect(38, 40, 50, 48, 2), 1.5)]

    kinds = ["empty", "noSearch", "noOutline", "noBookmark", "noAnnotation", "noSignature", "noForm", "noStamp",
             "noSign", "addImage", "noLink", "noWatermark", "noBates", "noCompare", "noFile", "noScannedFile",
             "noScanner", "noInternet"]
    for suffix, accent, soft in (("", "#2F6FF5", "#E8F0FF"), ("_orlo", "#6C4CF5", "#EFEBFF")):
        a = hex_rgba(accent)
        for kind in kinds:
            layers = [(disc, hex_rgba(soft)), (page, hex_rgba("#FFFFFF")), (ring(page, 1.5), hex_rgba("#C9CDD4"))]
            layers += [(line, hex_rgba("#E5E6EB")) for line in lines]
            if kind != "empty":
                layers.append((badge, hex_rgba("#FFFFFF")))
            layers += [(mark, a) for mark in marks(kind)]
            images[f"Type_{kind}{suffix}"] = (64, layers)
        plus = [polyline([(32, 22), (32, 42)], 3), polyline([(22, 32), (42, 32)], 3)]
        for name, fill, border in (("Type_add_normal", "#F7F8FA", "#C9CDD4"), ("Type_add-hover", soft, accent),
                                   ("Type_add_pressed", soft, accent)):
            box = rounded_rect(8, 8, 56, 56, 6)
            mark = a if name != "Type_add_normal" else hex_rgba("#86909C")
            if name == "Type_add_pressed":
                box = rounded_rect(10, 10, 54, 54, 6)
            images[f"{name}{suffix}"] = (64, [(box, hex_rgba(fill)), (ring(box, 1.5), hex_rgba(border))]
                                         + [(line, mark) for line in plus])
    return images


def feedback_artwork():
    """The kind icons of messages, the close cross, and the marks of the progress views."""
    white = hex_rgba("#FFFFFF")
    disc = circle(8, 8, 7)
    check = polyline([(4.8, 8.2), (7.0, 10.4), (11.2, 5.9)], 1.6)
    cross = [polyline([(5.5, 5.5), (10.5, 10.5)], 1.6), polyline([(10.5, 5.5), (5.5, 10.5)], 1.6)]
    info, success, warning, error = (hex_rgba(c) for c in ("#2F6FF5", "#00B42A", "#FF7D00", "#F53F3F"))
    images = {
        "message_Info": [(disc, info), (circle(8, 4.9, 1.0), white), (polyline([(8, 7.2), (8, 11.6)], 1.7), white)],
        "message_success": [(disc, success), (check, white)],
        "message_warning": [(disc, warning), (polyline([(8, 4.2), (8, 8.8)], 1.7), white),
                            (circle(8, 11.3, 1.0), white)],
        "message_error": [(disc, error)] + [(line, white) for line in cross],
        "component_close": [(polyline([(4.5, 4.5), (11.5, 11.5)], 1.3), hex_rgba("#86909C")),
                            (polyline([(11.5, 4.5), (4.5, 11.5)], 1.3), hex_rgba("#86909C"))],
        "Progress_success": [(disc, success), (check, white)],
        "Progress_error": [(disc, error)] + [(line, white) for line in cross],
    }
    grey = hex_rgba("#86909C")
    images["Progress_waiting"] = [(ring(circle(8, 8, 7), 1.4), grey),
                                  (polyline([(8, 4.4), (8, 8.2), (10.8, 9.8)], 1.4), grey)]
    return images


def lens(cx, cy, half_width, half_height):
    """The eye's outline: where two equal circles above and below the centre overlap."""
    radius = (half_width * half_width / half_height + half_height) / 2
    offset = radius - half_height
    upper, lower = circle(cx, cy + offset, radius), circle(cx, cy - offset, radius)
    return lambda x, y: max(upper(x, y), lower(x, y))


def input_artwork():
    """The password field's eye icons, the stepper arrows and the clear button of the inputs."""
    images = {}
    grey = hex_rgba("#86909C")
    eye = ring(lens(8, 8, 6.6, 4.2), 1.3)
    pupil = circle(8, 8, 1.9)
    images["input_showPassword"] = [(eye, grey), (pupil, grey)]
    slash = polyline([(3.2, 12.8), (12.8, 3.2)], 1.3)
    images["input_HidePassword"] = [(eye, grey), (pupil, grey), (slash, grey)]
    images["input_clear"] = [(circle(8, 8, 6), hex_rgba("#C9CDD4")),
                             (polyline([(5.6, 5.6), (10.4, 10.4)], 1.2), hex_rgba("#FFFFFF")),
                             (polyline([(10.4, 5.6), (5.6, 10.4)], 1.2), hex_rgba("#FFFFFF"))]
    up = polyline([(3.4, 7.4), (6, 4.8), (8.6, 7.4)], 1.3)
    down = polyline([(3.4, 4.6), (6, 7.2), (8.6, 4.6)], 1.3)
    for state, color in (("nor", "#86909C"), ("hov", "#2F6FF5"), ("dis", "#86909C66")):
        images[f"stepperUp_{state}"] = (12, [(up, hex_rgba(color))])
        images[f"stepperDown_{state}"] = (12, [(down, hex_rgba(color))])
    return images


def menu_artwork():
    """The sub-list arrow and the search icon of the pop-up lists, and the empty list's picture."""
    grey = hex_rgba("#86909C")
    light = hex_rgba("#C9CDD4")
    pale = hex_rgba("#F2F3F5")
    images = {"arrowRight": [(polyline([(6.2, 4.2), (10, 8), (6.2, 11.8)], 1.3), grey)],
              "input_search": [(ring(circle(7.2, 7.2, 4.6), 1.3), grey),
                               (polyline([(10.6, 10.6), (13.2, 13.2)], 1.4), grey)]}
    tray = rounded_rect(10, 30, 54, 52, 4)
    images["group_noData"] = (64, [
        (rounded_rect(18, 12, 46, 40, 3), pale), (ring(rounded_rect(18, 12, 46, 40, 3), 1.5), light),
        (polyline([(24, 20), (40, 20)], 2), light), (polyline([(24, 27), (36, 27)], 2), light),
        (tray, pale), (ring(tray, 1.5), light),
        (polyline([(10, 38), (24, 38), (27, 43), (37, 43), (40, 38), (54, 38)], 1.5), light)])
    return images


def select_artwork():
    """The drop-down arrow of the selects and the toolbar tools, enabled and disabled."""
    chevron = [(4.5, 6.5), (8, 10), (11.5, 6.5)]
    return {"suffix": [(polyline(chevron, 1.4), hex_rgba("#86909C"))],
            "suffix_dis": [(polyline(chevron, 1.4), hex_rgba("#C9CDD4"))]}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "components/resources/images")
    os.makedirs(out_dir, exist_ok=True)
    images = artwork()
    for name, drawing in sorted(images.items()):
        side, layers = drawing if isinstance(drawing, tuple) else (16, drawing)
        for scale, tail in ((1, ""), (2, "@2x")):
            size, raw = render(layers, scale, side)
            write_png(os.path.join(out_dir, f"{name}{tail}.png"), size, raw)
    print(f"gen-component-images: {len(images)} images")


if __name__ == "__main__":
    main()
