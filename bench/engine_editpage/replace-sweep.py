#!/usr/bin/env python3
"""Replaces one word at a time on the first pages of real files and judges where every other word went.

    replace-sweep.py [--all] [--typed] SWEEP_PROGRAM WORK_FOLDER FILE.pdf [FILE.pdf ...]

For every file it picks up to WORDS_PER_FILE words on the first page that has them (letters
only, shown once on that page, at different places on their lines, none glued to a neighbour),
replaces each in turn with a word of another length through SWEEP_PROGRAM
(engine_replace_sweep) and compares the words
pdftotext -bbox reads before and after: every word on another line must stay within TOLERANCE
points, every word before the replaced one on its line too, and the words after it on its line
may only shift by the width difference, or less where a justified line's room or its word
spaces take up a longer word (by no more the farther along the line a word stands); past a tab's
wide gap (a contents line's page number) they may stay too.
Prints one line per replace and
the counts at the end; a replace the page has no room for (its paragraph would grow past the
page's foot) is counted as refused, not as a word that moved. With --all it replaces every occurrence of a word shown more than once;
with --typed each replace goes as typing over the selected word does (deleted, then typed).
"""
import collections
import html
import os
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
PAGES_TRIED = 3
WORDS_PER_FILE = 4
TOLERANCE = 0.5
TAB = 1.5  # a gap this many word heights wide is a tab's


def run(*args):
    return subprocess.run(list(args), capture_output=True)


def words(pdf, page):
    out = run("pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-").stdout.decode("utf-8", "replace")
    # Glyphs without text (a music font's) come out as words of control characters that pdftotext
    # groups differently when a nearby number shifts by a hair: they are judged by the drawing.
    return [(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in WORD.findall(out)
            if any(ch.isprintable() and not ch.isspace() for ch in html.unescape(t))]


def other_length(word, k):
    """A word of another length made of the word's own letters, so that a subset font has them."""
    return word[:-1] if k % 2 == 0 else word + word[-2:-1]


def glued(w, here):
    """Whether a letter of another word touches this one on its line, with no room between them."""
    def touching(v):
        if v is w or not v[4] or min(w[3], v[3]) - max(w[1], v[1]) <= 0.3 * (w[3] - w[1]):
            return False
        if v[0] < w[0]:
            return w[0] - v[2] < 0.5 and v[4][-1].isalnum()
        return v[0] - w[2] < 0.5 and v[4][0].isalnum()
    return any(touching(v) for v in here)


def choose(pdf, repeated):
    """(page, [words]) on the first page that has candidates, spread over the page."""
    for page in range(1, PAGES_TRIED + 1):
        here = words(pdf, page)
        count = collections.Counter(w[4] for w in here)
        wanted = [w for w in here if len(w[4]) >= 4 and w[4].isascii() and w[4].isalpha() and
                  (count[w[4]] > 1 if repeated else count[w[4]] == 1)]
        if not wanted:
            continue
        picked, seen = [], set()
        step = max(1, len(wanted) // WORDS_PER_FILE)
        for i in range(0, len(wanted), step):
            # A piece of a word pdftotext cut at a raised or lowered letter (the TEX of BIBTEXing)
            # is no word of its own: the next candidate stands in for it.
            while i < len(wanted) and glued(wanted[i], here):
                i += 1
            if i < len(wanted) and wanted[i][4] not in seen:
                seen.add(wanted[i][4])
                picked.append(wanted[i][4])
        return page, picked[:WORDS_PER_FILE]
    return None, []


def same_line(a, b):
    if abs((a[1] + a[3]) / 2 - (b[1] + b[3]) / 2) < max(1.0, 0.3 * (a[3] - a[1])):
        return True
    # A raised or lowered mark (a footnote's star) is on the line whose height it mostly shares.
    small, big = sorted((a, b), key=lambda w: w[3] - w[1])
    overlap = min(small[3], big[3]) - max(small[1], big[1])
    return small[3] - small[1] < 0.85 * (big[3] - big[1]) and overlap > 0.5 * (small[3] - small[1])


def meets(box, marks, margin=1.0):
    x0, y0, x1, y1 = box[:4]
    return any(x0 < m[2] + margin and m[0] - margin < x1 and y0 < m[3] + margin and m[1] - margin < y1 for m in marks)


def nearest(w, pool, dx=0.0):
    best, far = None, None
    for i, v in enumerate(pool):
        if v[4] != w[4]:
            continue
        d = max(abs(v[0] - (w[0] + dx)), abs(v[1] - w[1]), abs(v[2] - (w[2] + dx)), abs(v[3] - w[3]))
        if far is None or d < far:
            best, far = i, d
    return best, far


def tab_after(r, before):
    """Where a tab's wide gap after the word on its line ends (a contents line's page number
    stands after its leaders): what stands there stays. Infinite without one."""
    after = sorted((w for w in before if w is not r and same_line(w, r) and w[0] >= r[2] - 0.1), key=lambda w: w[0])
    end = r[2]
    for w in after:
        if w[0] - end > TAB * (r[3] - r[1]):
            return w[0] - 0.1
        end = max(end, w[2])
    return float("inf")


def judge(program, folder, pdf, page, word, replacement, all_of_them, typed):
    out = os.path.join(folder, "out.pdf")
    args = [program, pdf, out, str(page - 1), word, replacement] + (["all"] if all_of_them else []) + \
        (["typed"] if typed else [])
    done = run(*args)
    if done.returncode == 3:
        return "refused: no room below the paragraph"
    if done.returncode != 0:
        return "driver failed (%d): %s" % (done.returncode, done.stderr.decode()[:160])
    marks, crop = [], None
    for line in done.stdout.decode().splitlines():
        kind, *v = line.split()
        v = list(map(float, v))
        if kind == "match":
            marks.append(v)
        elif kind == "mediabox":
            crop = v
    down = [(m[0] - crop[0], crop[3] - m[3], m[2] - crop[0], crop[3] - m[1]) for m in marks]
    before, after = words(pdf, page), words(out, page)
    # pdftotext's word may hold punctuation beside the replaced one ("News,").
    whole = re.compile(r"(?<![A-Za-z])%s(?![A-Za-z])" % re.escape(word))
    replaced = [w for w in before if whole.search(w[4]) and meets(w, down)]
    if not replaced:
        return "match box misses the word"
    # How far the replacement's end moved past its start tells what the words after it may shift
    # by. A replacement after another on its line starts where that one's shift took it.
    shifts = []
    for r in replaced:
        becomes = whole.sub(replacement, r[4])
        ahead = sum(s for q, s in shifts if s is not None and same_line(q, r) and q[2] - 0.1 <= r[0])
        low, high = min(0.0, ahead), max(0.0, ahead)
        grown = [v for v in after if v[4] == becomes and low - TOLERANCE * 4 < v[0] - r[0] < high + TOLERANCE * 4 and
                 same_line(v, r)]
        shifts.append((r, (grown[0][2] - r[2]) - (grown[0][0] - r[0]) if grown else None))
    if any(s is None for _, s in shifts):
        problems = ["replacement not at the word's place"]
    else:
        problems = []
    pool = list(after)
    for r, _ in shifts:
        becomes = whole.sub(replacement, r[4])
        j, _ = nearest((r[0], r[1], r[0], r[3], becomes), [(v[0], v[1], v[0], v[3], v[4]) for v in pool])
        if j is not None:
            pool.pop(j)
    moved, lost, worst = [], [], 0.0
    line_shift = {}
    tabs = {id(r): tab_after(r, before) for r, _ in shifts}
    for w in before:
        if any(w is r for r, _ in shifts):
            continue
        dx, behind, tabbed = 0.0, None, 0.0
        for r, s in shifts:
            if s is not None and same_line(w, r) and w[0] >= r[2] - 0.1:
                if w[0] < tabs[id(r)]:
                    dx += s
                    behind = r
                else:
                    tabbed += s
        j, far = nearest(w, pool, dx)
        if tabbed:
            # Past the tab a word stays, or moves with the rest of its line.
            k, also = nearest(w, pool, dx + tabbed)
            if k is not None and (far is None or also < far):
                j, far = k, also
        if behind is not None and j is not None and far > TOLERANCE:
            # A justified line's wide room may take up a longer word, or its word spaces narrow to
            # keep its end: the rest of the line then moves less, by between none and the width
            # difference, each word no farther than the one before it.
            k, near = nearest(w, pool, 0.0)
            by = pool[k][0] - w[0] if k is not None else None
            if (by is not None and near <= 20 and min(0, dx) - TOLERANCE <= by <= max(0, dx) + TOLERANCE and
                    abs(by) <= abs(line_shift.get(id(behind), by)) + TOLERANCE):
                line_shift[id(behind)] = by
                j, far = k, abs(pool[k][1] - w[1])
        if j is None or far > 20:
            lost.append(w[4])
        elif far > TOLERANCE:
            moved.append(w[4])
            worst = max(worst, far)
            pool.pop(j)
        else:
            pool.pop(j)
    if moved:
        problems.append("%d moved (up to %.1f pt): %s" % (len(moved), worst, " ".join(moved[:8])))
    if lost:
        problems.append("%d lost: %s" % (len(lost), " ".join(lost[:8])))
    check = run("qpdf", "--check", out)
    if check.returncode not in (0, 3) or b"No syntax or stream encoding errors" not in check.stdout:
        problems.append("qpdf --check")
    return "; ".join(problems) if problems else "ok"


def main():
    args = sys.argv[1:]
    all_of_them, typed = "--all" in args, "--typed" in args
    args = [a for a in args if a not in ("--all", "--typed")]
    program, folder, files = args[0], args[1], args[2:]
    os.makedirs(folder, exist_ok=True)
    tally = collections.Counter()
    for pdf in files:
        name = os.path.basename(pdf)
        page, chosen = choose(pdf, all_of_them)
        if not chosen:
            print("%-34s no word" % name, flush=True)
            continue
        for k, word in enumerate(chosen):
            replacement = other_length(word, k)
            verdict = judge(program, folder, pdf, page, word, replacement, all_of_them, typed)
            print("%-34s p%d %s -> %s: %s" % (name, page, word, replacement, verdict), flush=True)
            tally["replaces"] += 1
            if not verdict.startswith("refused"):
                tally["ok" if verdict == "ok" else "a word moved or vanished"] += 1
            for kind in ("moved", "lost", "not at the word's place", "driver failed", "qpdf", "refused"):
                if kind in verdict:
                    tally[kind] += 1
    print("replaces %d: " % tally.pop("replaces", 0) + ", ".join("%s %d" % kv for kv in sorted(tally.items())))


if __name__ == "__main__":
    main()
