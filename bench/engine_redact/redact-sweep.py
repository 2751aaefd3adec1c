#!/usr/bin/env python3
"""Redacts a word on the first pages of real files and judges each output with outside tools.

    redact-sweep.py SWEEP_PROGRAM WORK_FOLDER FILE.pdf [FILE.pdf ...]

For every file it picks, on the first page that has one, a word that the file's content spells
out literally and that no other page shows, redacts it with SWEEP_PROGRAM (engine_redact_sweep)
and checks: qpdf --check; the words pdftotext finds outside the marks are all still there; the
page drawn by mutool is unchanged outside the marks (but for faint anti-aliasing); and no object of the output, reachable or
not, still spells the word (qpdf --qdf --object-streams=disable, then a plain search).
Prints one line per file and the counts at the end.
"""
import collections
import html
import os
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
PAGES_TRIED = 3
DPI = 50
# A rewritten stream prints its numbers anew: edges shift by a fraction of a pixel and their
# anti-aliasing changes a little. What differs by more than this is drawn differently.
FAINT = 24


def run(*args, **kw):
    return subprocess.run(list(args), capture_output=True, **kw)


def words(pdf, page):
    out = run("pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-").stdout.decode("utf-8", "replace")
    return [(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in WORD.findall(out)]


def qdf(pdf, out):
    run("qpdf", "--qdf", "--object-streams=disable", pdf, out)
    with open(out, "rb") as f:
        return f.read()


def choose(pdf, folder):
    """(page, word) of a word spelt out in the content that only that page shows."""
    source = qdf(pdf, os.path.join(folder, "source.qdf"))
    everywhere = collections.Counter(run("pdftotext", pdf, "-").stdout.decode("utf-8", "replace").split())
    for page in range(1, PAGES_TRIED + 1):
        here = collections.Counter(w[4] for w in words(pdf, page))
        for text, n in here.items():
            if (len(text) >= 5 and text.isascii() and text.isalpha() and everywhere[text] == n and
                    source.count(b"(" + text.encode() + b")") > 0):
                return page, text
    return None, None


def render(pdf, page, out):
    run("mutool", "draw", "-q", "-r", str(DPI), "-c", "rgb", "-o", out, pdf, str(page))
    with open(out, "rb") as f:
        data = f.read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]


def meets(box, marks, margin=1.5):
    x0, y0, x1, y1 = box
    return any(x0 < m[2] + margin and m[0] - margin < x1 and y0 < m[3] + margin and m[1] - margin < y1 for m in marks)


def judge(program, folder, pdf):
    name = os.path.basename(pdf)
    page, word = choose(pdf, folder)
    if not word:
        return name, "no word"
    out = os.path.join(folder, "out.pdf")
    done = run(program, pdf, out, str(page - 1), word)
    if done.returncode != 0:
        return name, "driver failed (%d): %s" % (done.returncode, done.stderr.decode()[:200])
    marks, crop = [], None
    for line in done.stdout.decode().splitlines():
        kind, *v = line.split()
        v = list(map(float, v))
        if kind == "mark":
            marks.append(v)
        elif kind == "cropbox":
            crop = v
    # Page space (y up) to the top-down space of pdftotext and of the drawing.
    down = [(m[0] - crop[0], crop[3] - m[3], m[2] - crop[0], crop[3] - m[1]) for m in marks]
    problems = []
    check = run("qpdf", "--check", out)
    if check.returncode not in (0, 3) or b"No syntax or stream encoding errors" not in check.stdout:
        problems.append("qpdf --check")
    before = collections.Counter(w[4] for w in words(pdf, page) if not meets(w[:4], down))
    after = collections.Counter(w[4] for w in words(out, page))
    lost = before - after
    if lost:
        problems.append("lost %d words outside: %s" % (sum(lost.values()), " ".join(sorted(lost))[:120]))
    if word in after:
        problems.append("word still shown")
    # The word may also stand in the outline or the document's information, which are not the
    # page's text and which a redaction of the page leaves.
    elsewhere = sum(len(re.findall(r"\b%s\b" % re.escape(word), run(*command).stdout.decode("utf-8", "replace")))
                    for command in (("mutool", "show", pdf, "outline"), ("pdfinfo", pdf)))
    if qdf(out, os.path.join(folder, "out.qdf")).count(b"(" + word.encode() + b")") > elsewhere:
        problems.append("word still in the file")
    w0, h0, a = render(pdf, page, os.path.join(folder, "a.ppm"))
    w1, h1, b = render(out, page, os.path.join(folder, "b.ppm"))
    scale = DPI / 72.0
    pixels = [(m[0] * scale, m[1] * scale, m[2] * scale, m[3] * scale) for m in down]
    changed = 0
    if (w0, h0) != (w1, h1):
        changed = -1
    else:
        for y in range(h0):
            row = y * w0 * 3
            for x in range(w0):
                at = row + x * 3
                if (max(abs(a[at + k] - b[at + k]) for k in range(3)) > FAINT and
                        not meets((x, y, x + 1, y + 1), pixels, margin=2)):
                    changed += 1
    if changed:
        problems.append("%d pixels changed outside" % changed)
    return name, "page %d %r: %s" % (page, word, "; ".join(problems) if problems else "ok")


def main():
    program, folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(folder, exist_ok=True)
    tally = collections.Counter()
    for pdf in files:
        name, verdict = judge(program, folder, pdf)
        print("%-40s %s" % (name, verdict), flush=True)
        for kind in ("qpdf --check", "lost", "word still shown", "word still in the file", "pixels changed",
                     "driver failed", "no word"):
            if kind in verdict:
                tally[kind] += 1
        tally["ok" if verdict.endswith(": ok") else "files with a problem"] += 1
    print("files %d: " % len(files) + ", ".join("%s %d" % kv for kv in sorted(tally.items())))


if __name__ == "__main__":
    main()
