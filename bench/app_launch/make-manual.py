#!/usr/bin/python3
"""Writes a PDF shaped like a real manual, for the launch benchmark.

  make-manual.py text PAGES OUT.pdf     pages of running text set in an embedded TrueType font
  make-manual.py vector PAGES OUT.pdf   pages of thousands of path operators each

The pages hang in a balanced page tree of eight kids a node, as TeX and other typesetters write
them. The file is written plainly; the benchmark rewrites it with qpdf's object and
cross-reference streams.
"""
import subprocess
import sys

from fontTools.ttLib import TTFont

WORDS = ("the reader opens a large manual and expects every page at once while the window "
         "keeps answering input section figure table reference index chapter appendix").split()


def font_path():
    return subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Serif"], check=True,
                          capture_output=True, text=True).stdout


def text_page(number):
    lines = [f"BT /F1 10 Tf 12 TL 72 740 Td (Chapter {number // 40 + 1}, page {number + 1}) Tj"]
    for line in range(52):
        start = (number * 7 + line * 3) % len(WORDS)
        words = [WORDS[(start + i) % len(WORDS)] for i in range(11)]
        lines.append(f"T* ({' '.join(words)}) Tj")
    lines.append("ET")
    return "\n".join(lines).encode()


def vector_page(number):
    parts = ["0.2 w"]
    for shape in range(600):
        x = 40 + (shape * 37 + number * 11) % 520
        y = 40 + (shape * 53 + number * 7) % 700
        parts.append(f"{x} {y} m {x + 9} {y + 3} l {x + 12} {y + 14} {x + 3} {y + 16} {x + 1} {y + 8} c h S")
    return "\n".join(parts).encode()


class Writer:
    def __init__(self):
        self.objects = []

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, number, body):
        self.objects[number - 1] = body

    def add(self, body):
        number = self.reserve()
        self.set(number, body)
        return number

    def stream(self, data, extra=b""):
        return self.add(b"<< /Length %d%s >>\nstream\n" % (len(data), extra) + data + b"\nendstream")

    def write(self, path, root):
        out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for number, body in enumerate(self.objects, 1):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1)
        for offset in offsets:
            out += b"%010d 00000 n \n" % offset
        out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
            len(self.objects) + 1, root, xref)
        with open(path, "wb") as f:
            f.write(out)


def balanced_tree(writer, pages, parent, fanout=8):
    """Hangs the page objects (numbers) under `parent`, fanout kids a node; answers the kids."""
    if len(pages) <= fanout:
        return pages
    size = -(-len(pages) // fanout)
    kids = []
    for start in range(0, len(pages), size):
        chunk = pages[start:start + size]
        node = writer.reserve()
        below = balanced_tree(writer, chunk, node, fanout)
        writer.set(node, b"<< /Type /Pages /Parent %d 0 R /Kids [%s] /Count %d >>" % (
            parent, b" ".join(b"%d 0 R" % k for k in below), len(chunk)))
        kids.append(node)
    return kids


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    writer = Writer()
    resources = b"<< >>"
    if kind == "text":
        ttf = font_path()
        font = TTFont(ttf)
        scale = 1000 / font["head"].unitsPerEm
        cmap = font.getBestCmap()
        widths = b" ".join(b"%d" % round(font["hmtx"][cmap.get(c, ".notdef")][0] * scale) for c in range(32, 127))
        with open(ttf, "rb") as f:
            data = f.read()
        file = writer.stream(data, b" /Length1 %d" % len(data))
        descriptor = writer.add(b"<< /Type /FontDescriptor /FontName /DejaVuSerif /Flags 34"
                                b" /FontBBox [-770 -347 2105 1109] /ItalicAngle 0 /Ascent 928 /Descent -236"
                                b" /CapHeight 729 /StemV 80 /FontFile2 %d 0 R >>" % file)
        f1 = writer.add(b"<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSerif /FirstChar 32 /LastChar 126"
                        b" /Widths [%s] /Encoding /WinAnsiEncoding /FontDescriptor %d 0 R >>" % (widths, descriptor))
        resources = b"<< /Font << /F1 %d 0 R >> >>" % f1
    root = writer.reserve()
    tree = writer.reserve()
    pages = []
    for number in range(count):
        content = writer.stream(text_page(number) if kind == "text" else vector_page(number))
        page = writer.reserve()
        pages.append(page)
        writer.set(page, b"<< /Type /Page /MediaBox [0 0 612 792] /Contents %d 0 R /Resources %s >>" % (
            content, resources))
    kids = balanced_tree(writer, pages, tree)
    # Each page's parent is the node whose Kids name it.
    for number, body in enumerate(writer.objects, 1):
        if body and body.startswith(b"<< /Type /Pages"):
            listed = body.split(b"/Kids [")[1].split(b"]")[0].split(b" 0 R")
            for kid in (int(k) for k in listed if k.strip()):
                kid_body = writer.objects[kid - 1]
                if kid_body.startswith(b"<< /Type /Page ") and b"/Parent" not in kid_body:
                    writer.objects[kid - 1] = kid_body.replace(b"<< /Type /Page ", b"<< /Type /Page /Parent %d 0 R " % number, 1)
    writer.set(tree, b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % k for k in kids), count))
    for kid in kids:
        kid_body = writer.objects[kid - 1]
        if kid_body.startswith(b"<< /Type /Page ") and b"/Parent" not in kid_body:
            writer.objects[kid - 1] = kid_body.replace(b"<< /Type /Page ", b"<< /Type /Page /Parent %d 0 R " % tree, 1)
    writer.set(root, b"<< /Type /Catalog /Pages %d 0 R >>" % tree)
    writer.write(path, root)


if __name__ == "__main__":
    main()
