#!/usr/bin/python3
"""Writes a PDF shaped like a real manual, for the launch benchmarks.

  make-manual.py text PAGES OUT.pdf     pages of running text
  make-manual.py vector PAGES OUT.pdf   pages of thousands of path operators each, under a heading
  make-manual.py book PAGES OUT.pdf     a TeX book: running text in a Type 1 face, headings and
                                        listings in a TrueType one, a figure on every ninth page

Both kinds carry what a typeset manual carries: chapters of forty pages, each with its own subset
TrueType font (the running text) and Type 1 font under a subset's name (the headings); an outline of a chapter
entry and its sections (1,000 entries or more whatever the length); link annotations on every
page to other pages (20,000 or more in all), as a table of contents and cross references give;
page labels (roman front matter, then arabic); and a balanced page tree of eight kids a node, as
TeX writes it. The file is written plainly; the benchmarks rewrite it with qpdf's object and
cross-reference streams.
"""
import io
import logging
import math
import subprocess
import sys
import zlib

from fontTools import subset, t1Lib
from fontTools.ttLib import TTFont

WORDS = ("the reader opens a large manual and expects every page at once while the window "
         "keeps answering input section figure table reference index chapter appendix").split()

CHAPTER_PAGES = 40
FRONT_MATTER = 12
OUTLINE_ENTRIES = 1100
LINKS = 20500


def font_path(family):
    return subprocess.run(["fc-match", "-f", "%{file}", family], check=True,
                          capture_output=True, text=True).stdout


def subset_tag(chapter):
    """Six capitals naming a subset, different for every chapter."""
    letters = ""
    for _ in range(6):
        letters += chr(ord("A") + chapter % 26)
        chapter = chapter // 26 + 7
    return letters


def pdf_string(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def heading(number):
    return f"Chapter {number // CHAPTER_PAGES + 1}, page {number + 1}"


def text_page(number):
    lines = [f"BT /H1 14 Tf 72 750 Td {pdf_string(heading(number))} Tj ET",
             "BT /F1 10 Tf 12 TL 72 726 Td"]
    for line in range(52):
        start = (number * 7 + line * 3) % len(WORDS)
        words = [WORDS[(start + i) % len(WORDS)] for i in range(11)]
        lines.append(f"({' '.join(words)}) Tj T*")
    lines.append("ET")
    return "\n".join(lines).encode()


FIGURE_EVERY = 9


def book_page(number):
    """Body text in the chapter's Type 1 face, a listing in its TrueType face, and on some pages
    a figure (the chapter's image) in the middle of the text, as TeX places a float."""
    figure = number % FIGURE_EVERY == FIGURE_EVERY // 2
    lines = [f"BT /H1 14 Tf 72 750 Td {pdf_string(heading(number))} Tj ET",
             "BT /F1 10 Tf 12 TL 72 726 Td"]
    body = 26 if figure else 46
    for line in range(body):
        start = (number * 7 + line * 3) % len(WORDS)
        words = [WORDS[(start + i) % len(WORDS)] for i in range(12)]
        lines.append(f"({' '.join(words)}) Tj T*")
    lines.append("ET")
    if figure:
        lines.append("q 360 0 0 200 126 190 cm /Im1 Do Q")
        lines.append(f"BT /F1 9 Tf 126 176 Td (Figure {number // FIGURE_EVERY + 1}: a picture of the reader) Tj ET")
    lines.append("BT /H1 9 Tf 11 TL 90 150 Td")
    for line in range(8):
        lines.append(f"(    call open_page\({number}, {line}\); // listing line {line + 1}) Tj T*")
    lines.append("ET")
    return "\n".join(lines).encode()


def figure_image(writer, chapter, width=360, height=200):
    """A photograph-like RGB picture, different for every chapter, Flate-compressed."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(((x * 255 // width + chapter * 37) % 256, (y * 255 // height) % 256,
                           ((x ^ y) + chapter * 11) % 256))
    data = zlib.compress(bytes(rows), 6)
    return writer.stream(data, b" /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB"
                         b" /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3"
                         b" /Columns %d >>" % (width, height, width))


def vector_page(number):
    parts = [f"BT /H1 14 Tf 72 750 Td {pdf_string(heading(number))} Tj ET", "0.2 w"]
    for shape in range(600):
        x = 40 + (shape * 37 + number * 11) % 520
        y = 40 + (shape * 53 + number * 7) % 680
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



class ChapterFonts:
    """Makes each chapter's subset fonts: DejaVu Serif as TrueType, Nimbus Roman as Type 1."""

    def __init__(self, writer):
        self.writer = writer
        self.ttf = font_path("DejaVu Serif")
        self.t1 = font_path("Nimbus Roman:style=Regular:fontformat=Type 1")  # a PFB file
        self.text = "".join(chr(c) for c in range(32, 127))

    def truetype(self, chapter):
        options = subset.Options()
        options.notdef_outline = True
        options.name_IDs = ["*"]
        font = TTFont(self.ttf)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=self.text)
        subsetter.subset(font)
        scale = 1000 / font["head"].unitsPerEm
        cmap = font.getBestCmap()
        widths = b" ".join(b"%d" % round(font["hmtx"][cmap.get(c, ".notdef")][0] * scale) for c in range(32, 127))
        out = io.BytesIO()
        font.save(out)
        data = out.getvalue()
        name = b"%s+DejaVuSerif" % subset_tag(chapter).encode()
        file = self.writer.stream(data, b" /Length1 %d" % len(data))
        descriptor = self.writer.add(
            b"<< /Type /FontDescriptor /FontName /%s /Flags 34 /FontBBox [-770 -347 2105 1109] /ItalicAngle 0"
            b" /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 %d 0 R >>" % (name, file))
        return self.writer.add(
            b"<< /Type /Font /Subtype /TrueType /BaseFont /%s /FirstChar 32 /LastChar 126 /Widths [%s]"
            b" /Encoding /WinAnsiEncoding /FontDescriptor %d 0 R >>" % (name, widths, descriptor))

    def type1(self, chapter):
        # The whole font under a subset's name: fontTools cannot write a Type 1 subset that FreeType
        # reads back, and a whole font costs a reader at least what a subset does.
        segments = pfb_segments(self.t1)
        first_binary = next(i for i, (kind, _) in enumerate(segments) if kind == 2)
        after = next((i for i in range(first_binary, len(segments)) if segments[i][0] != 2), len(segments))
        clear, binary, trailer = (b"".join(data for _, data in part) for part in (
            segments[:first_binary], segments[first_binary:after], segments[after:]))
        font = t1Lib.T1Font(self.t1)
        glyph_set = font.getGlyphSet()
        encoding = font.font["Encoding"]
        widths = []
        for c in range(32, 127):
            glyph = encoding[c]
            if glyph in glyph_set:
                glyph_set[glyph].draw(_NoPen())
                widths.append(b"%d" % round(glyph_set[glyph].width))
            else:
                widths.append(b"0")
        name = b"%s+NimbusRoman-Regular" % subset_tag(chapter + 1000).encode()
        file = self.writer.stream(clear + binary + trailer, b" /Length1 %d /Length2 %d /Length3 %d" % (
            len(clear), len(binary), len(trailer)))
        descriptor = self.writer.add(
            b"<< /Type /FontDescriptor /FontName /%s /Flags 34 /FontBBox [-168 -281 1031 924] /ItalicAngle 0"
            b" /Ascent 683 /Descent -217 /CapHeight 662 /StemV 85 /FontFile %d 0 R >>" % (name, file))
        return self.writer.add(
            b"<< /Type /Font /Subtype /Type1 /BaseFont /%s /FirstChar 32 /LastChar 126 /Widths [%s]"
            b" /FontDescriptor %d 0 R >>" % (name, b" ".join(widths), descriptor))


def pfb_segments(path):
    """The (kind, bytes) segments of a PFB file: 1 text, 2 binary (the encrypted part)."""
    with open(path, "rb") as f:
        data = f.read()
    segments, at = [], 0
    while at + 2 <= len(data) and data[at] == 0x80 and data[at + 1] != 3:
        kind, size = data[at + 1], int.from_bytes(data[at + 2:at + 6], "little")
        segments.append((kind, data[at + 6:at + 6 + size]))
        at += 6 + size
    return segments


class _NoPen:
    """Draws nothing: a glyph is drawn once so that its width is read."""

    def moveTo(self, p): pass
    def lineTo(self, p): pass
    def curveTo(self, *p): pass
    def qCurveTo(self, *p): pass
    def closePath(self): pass
    def endPath(self): pass



def outline(writer, root_outline, pages):
    """A chapter entry for every chapter and section entries below it, 1,000 or more in all."""
    count = len(pages)
    chapters = list(range(0, count, CHAPTER_PAGES))
    per_chapter = max(1, math.ceil((OUTLINE_ENTRIES - len(chapters)) / len(chapters)))
    entries = []
    for c, first in enumerate(chapters):
        last = min(count, first + CHAPTER_PAGES)
        node = writer.reserve()
        sections = []
        for s in range(per_chapter):
            page = first + (s * (last - first)) // per_chapter
            sections.append((writer.reserve(), f"{c + 1}.{s + 1} Section on page {page + 1}", page))
        entries.append((node, f"Chapter {c + 1}", first, sections))
    for i, (node, title, page, sections) in enumerate(entries):
        links = b" /Parent %d 0 R" % root_outline
        if i:
            links += b" /Prev %d 0 R" % entries[i - 1][0]
        if i + 1 < len(entries):
            links += b" /Next %d 0 R" % entries[i + 1][0]
        links += b" /First %d 0 R /Last %d 0 R /Count -%d" % (sections[0][0], sections[-1][0], len(sections))
        writer.set(node, b"<< /Title %s /Dest [%d 0 R /XYZ 0 792 0]%s >>" % (
            pdf_string(title).encode(), pages[page], links))
        for j, (section, name, target) in enumerate(sections):
            around = b" /Parent %d 0 R" % node
            if j:
                around += b" /Prev %d 0 R" % sections[j - 1][0]
            if j + 1 < len(sections):
                around += b" /Next %d 0 R" % sections[j + 1][0]
            writer.set(section, b"<< /Title %s /Dest [%d 0 R /XYZ 72 720 0]%s >>" % (
                pdf_string(name).encode(), pages[target], around))
    total = len(entries) + sum(len(e[3]) for e in entries)
    writer.set(root_outline, b"<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>" % (
        entries[0][0], entries[-1][0], len(entries)))
    return total


def links(writer, number, count, pages):
    """The page's link annotations: lines of a contents list or cross references to other pages."""
    per_page = math.ceil(LINKS / count)
    annots = []
    for k in range(per_page):
        target = (number * 131 + k * 977 + 17) % count
        y = 714 - k * (640 // per_page)
        annots.append(writer.add(
            b"<< /Type /Annot /Subtype /Link /Rect [72 %d 300 %d] /Border [0 0 0]"
            b" /A << /S /GoTo /D [%d 0 R /XYZ 0 792 0] >> >>" % (y - 10, y, pages[target])))
    return annots


def main():
    # The subsetter names every table it drops; a manual has dozens of fonts.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    writer = Writer()
    root = writer.reserve()
    tree = writer.reserve()
    root_outline = writer.reserve()
    pages = [writer.reserve() for _ in range(count)]
    fonts = ChapterFonts(writer)
    resources = None
    for number in range(count):
        if number % CHAPTER_PAGES == 0:
            chapter = number // CHAPTER_PAGES
            if kind == "book":
                entries = b"/F1 %d 0 R /H1 %d 0 R" % (fonts.type1(chapter), fonts.truetype(chapter))
                resources = writer.add(b"<< /Font << %s >> /XObject << /Im1 %d 0 R >> >>" % (
                    entries, figure_image(writer, chapter)))
            else:
                entries = b"/H1 %d 0 R" % fonts.type1(chapter)
                if kind == "text":
                    entries += b" /F1 %d 0 R" % fonts.truetype(chapter)
                resources = writer.add(b"<< /Font << %s >> >>" % entries)
        page_content = {"text": text_page, "vector": vector_page, "book": book_page}[kind]
        content = writer.stream(page_content(number))
        annots = links(writer, number, count, pages)
        writer.set(pages[number], b"<< /Type /Page /MediaBox [0 0 612 792] /Contents %d 0 R /Resources %d 0 R"
                   b" /Annots [%s] >>" % (content, resources, b" ".join(b"%d 0 R" % a for a in annots)))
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
    outline(writer, root_outline, pages)
    labels = b"<< /Nums [0 << /S /r >> %d << /S /D >>] >>" % FRONT_MATTER if count > FRONT_MATTER else b"<< /Nums [0 << /S /D >>] >>"
    writer.set(root, b"<< /Type /Catalog /Pages %d 0 R /Outlines %d 0 R /PageMode /UseOutlines /PageLabels %s >>" % (
        tree, root_outline, labels))
    writer.write(path, root)


if __name__ == "__main__":
    main()
