#!/usr/bin/env python3
"""Writes the custom stamp editor's templates into app/resources/stamptemplates: circles in four
line styles and four colours as one-page PDFs, arrows and rectangles in three colours as PNGs
with alpha, and the Qt resource file that lists them. Run it again after changing a shape."""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "app", "resources", "stamptemplates")

COLORS = {
    "green": (0.13, 0.62, 0.33),
    "red": (0.86, 0.15, 0.15),
    "blue": (0.12, 0.38, 0.85),
    "yellow": (0.93, 0.69, 0.05),
}
CIRCLE_ORDER = ["green", "red", "blue", "yellow"]
PNG_ORDER = ["blue", "green", "red"]


def num(value):
    """A plain decimal, never an exponent."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def circle_path(cx, cy, r):
    k = 0.5523 * r
    p = [f"{num(cx + r)} {num(cy)} m"]
    p.append(f"{num(cx + r)} {num(cy + k)} {num(cx + k)} {num(cy + r)} {num(cx)} {num(cy + r)} c")
    p.append(f"{num(cx - k)} {num(cy + r)} {num(cx - r)} {num(cy + k)} {num(cx - r)} {num(cy)} c")
    p.append(f"{num(cx - r)} {num(cy - k)} {num(cx - k)} {num(cy - r)} {num(cx)} {num(cy - r)} c")
    p.append(f"{num(cx + k)} {num(cy - r)} {num(cx + r)} {num(cy - k)} {num(cx + r)} {num(cy)} c")
    return "\n".join(p)


def circle_content(style, rgb):
    colour = " ".join(num(c) for c in rgb)
    ops = [f"{colour} RG"]
    if style == 1:  # one solid ring
        ops += ["6 w", circle_path(60, 60, 50), "S"]
    elif style == 2:  # dashed ring
        ops += ["5 w", "[10 6] 0 d", circle_path(60, 60, 50), "S"]
    elif style == 3:  # double ring
        ops += ["4 w", circle_path(60, 60, 52), "S", "2 w", circle_path(60, 60, 42), "S"]
    else:  # dotted ring
        ops += ["5 w", "1 J", "[0 9] 0 d", circle_path(60, 60, 50), "S"]
    return "\n".join(ops).encode("ascii")


def write_pdf(path, content, size=120):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {size} {size}] /Contents 4 0 R /Resources << >> >>".encode(),
        b"<< /Length " + str(len(content)).encode() + b" >>\nstream\n" + content + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{i} 0 obj\n".encode() + body + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for off in offsets:
        out += f"{off:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as f:
        f.write(out)


def write_png(path, width, height, inside, rgb):
    """inside(x, y) gives the coverage 0..1 of the shape at the pixel centre."""
    r, g, b = (int(round(c * 255)) for c in rgb)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            a = int(round(255 * max(0.0, min(1.0, inside(x + 0.5, y + 0.5)))))
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def supersampled(test):
    def coverage(x, y):
        hits = sum(test(x - 0.5 + (i + 0.5) / 3, y - 0.5 + (j + 0.5) / 3) for i in range(3) for j in range(3))
        return hits / 9
    return coverage


def arrow(right):
    # A shaft and a head on a 160 x 80 canvas, pointing right (or left, mirrored).
    def test(x, y):
        if not right:
            x = 160 - x
        if 8 <= x <= 110 and 30 <= y <= 50:
            return True
        if 100 <= x <= 152:
            half = (152 - x) * 36 / 52
            return abs(y - 40) <= half
        return False
    return supersampled(test)


def rect_frame(x, y):
    outer = 6 <= x <= 154 and 6 <= y <= 94
    inner = 14 <= x <= 146 and 14 <= y <= 86
    return outer and not inner


def main():
    os.makedirs(OUT, exist_ok=True)
    names = []
    for style in range(1, 5):
        for colour in CIRCLE_ORDER:
            name = f"Circle{style}({colour}).pdf"
            write_pdf(os.path.join(OUT, name), circle_content(style, COLORS[colour]))
            names.append(name)
    for shape in ("left_arrow", "rect", "right_arrow"):
        for colour in PNG_ORDER:
            name = f"{shape}({colour}).png"
            if shape == "rect":
                write_png(os.path.join(OUT, name), 160, 100, supersampled(rect_frame), COLORS[colour])
            else:
                write_png(os.path.join(OUT, name), 160, 80, arrow(shape == "right_arrow"), COLORS[colour])
            names.append(name)
    with open(os.path.join(OUT, "stamptemplates.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/stamptemplates">\n')
        for name in names:
            f.write(f"  <file>{name}</file>\n")
        f.write("</qresource>\n</RCC>\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
