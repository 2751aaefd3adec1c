#!/usr/bin/python3
"""Reading real manuals and a TeX-shaped book, seen from outside as a user sees them.

  bench/app_reading/reading-bench.py [ORLOPDF-BINARY] [RUNS]

Reads, as its cases, real manuals of several shapes from Debian's documentation packages
(`ORLO_BENCH_DOCS=1 scripts/install-deps.sh` installs them; the benchmark says which are missing
and goes on without them): R's 2,415-page reference manual (pdfTeX with hyperref), the 1,321-page
TikZ manual (vector pages), LilyPond's 221-page learning manual (written by Ghostscript) and the
LuaTeX manual; and a generated 2,400-page book (bench/app_launch/make-manual.py book: Type 1
running text, TrueType headings and listings, a figure on every ninth page, an outline of 1,100
entries, links, object streams). On a virtual X server it polls the screen every 30 ms from the
moment each program is started and prints, for each case:
  - start to first page visible and settled, for OrloPDF, the mupdf viewer and qpdfview (the
    viewers when installed), and the wall time of `mutool draw` of page 1 at the same size;
  - PSS (smaps_rollup) at first page and after the paging below;
  - 200 Page Down presses at 30 a second: the frames the page area showed and its longest freeze;
    then 400 more, and PSS again: the caches of pages off screen must not grow with the pages read;
and then PSS with ten files open (OrloPDF and qpdfview in ten tabs, the mupdf viewer as ten
processes): ten different real manuals, and ten copies of the book; and opening a second file
into the running OrloPDF: the longest time its window took to repaint an area uncovered by a
small window of ours (the GUI thread's longest stall).
A page's area is the largest rectangle of the settled screen outlined by straight edges that holds
ink and no smaller such rectangle of a fifth of its size (the page, not the view round it nor a
thumbnail beside it); "visible" is the first frame showing half its final ink (what stands off its
commonest colour) in place, "settled" the first frame from which it no longer changes.

ORLO_BENCH_PARTS names the parts to run, of reading (first page and paging), first (the first
page alone, for quick rounds while working on the start), tabs and stall (the open into the
running window); reading, tabs and stall run when it is unset. ORLO_BENCH_CASES names the cases
read, of refman, pgfmanual, lilypond, luatex and book; all when unset.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN = (1280, 1000)
POLL = 0.030
PAGES = 2400
PRESSES = 200
# Pressed after the first PRESSES, for the memory once three times as many pages were read: what
# the caches of pages off screen keep must not grow with the pages visited.
MORE_PRESSES = 400
R_MANUALS = "/usr/share/R/doc/manual"
TEXDOC = "/usr/share/doc/texlive-doc"
LILYPOND = "/usr/share/doc/lilypond/html/Documentation"
# The real manuals read: case name, file, the package it comes in.
MANUALS = [
    ("refman", f"{R_MANUALS}/fullrefman.pdf", "r-doc-pdf"),
    ("pgfmanual", f"{TEXDOC}/generic/pgf/pgfmanual.pdf", "texlive-pictures-doc"),
    ("lilypond", f"{LILYPOND}/learning.pdf", "lilypond-doc-pdf"),
    ("luatex", f"{TEXDOC}/luatex/base/luatex.pdf", "texlive-base"),
]
# Ten different files for the tabs: eight R manuals, the LuaTeX manual and LilyPond's internals.
DIFFERENT = ([f"{R_MANUALS}/{name}.pdf" for name in ("refman", "R-FAQ", "R-admin", "R-data", "R-exts", "R-intro",
                                                     "R-ints", "R-lang")]
             + [f"{TEXDOC}/luatex/base/luatex.pdf", f"{LILYPOND}/internals.pdf"])

if not os.environ.get("DISPLAY") and not os.environ.get("ORLO_BENCH_INNER"):
    os.environ["ORLO_BENCH_INNER"] = "1"
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % SCREEN, sys.executable] + sys.argv)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XSetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


X = ctypes.CDLL(ctypes.util.find_library("X11"))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.POINTER(XImage)
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XDestroyImage = None  # a macro; the image is freed through its data and XFree
X.XFree.argtypes = [ctypes.c_void_p]
X.XCreateWindow.restype = ctypes.c_ulong
X.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                            ctypes.c_ulong, ctypes.POINTER(XSetWindowAttributes)]
for name in ("XMapRaised", "XUnmapWindow"):
    getattr(X, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]
ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2


class Screen:
    """One X connection (Xlib wants one a thread) that reads the screen's pixels."""

    def __init__(self):
        # A loaded virtual server now and then refuses a connection for a moment.
        for _ in range(100):
            self.display = X.XOpenDisplay(None)
            if self.display:
                break
            time.sleep(0.05)
        else:
            sys.exit("reading-bench: no X display")
        self.root = X.XDefaultRootWindow(self.display)

    def grab(self, x=0, y=0, w=SCREEN[0], h=SCREEN[1]):
        image = X.XGetImage(self.display, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
        im = image.contents
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        pixels = np.frombuffer(data, np.uint8).reshape(im.height, im.bytes_per_line // 4, 4)[:, :w, :3].copy()
        libc.free(ctypes.c_void_p(im.data))
        X.XFree(image)
        return pixels

    def close(self):
        X.XCloseDisplay(self.display)


libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]


class Poller(threading.Thread):
    """Keeps every change of the screen, at half size, with the time it was seen. Each pixel kept is
    the darkest of the four it stands for, so a rule one pixel wide (a page's frame, a scroll bar's
    border) stays on the frames."""

    def __init__(self, t0):
        super().__init__(daemon=True)
        self.t0, self.frames, self.stop = t0, [], threading.Event()

    def run(self):
        try:
            self.poll()
        except BaseException as error:  # a poller that stopped says why, in the main thread
            self.error = error

    error = None

    def poll(self):
        screen = Screen()
        tick = time.monotonic()
        while not self.stop.is_set():
            full = screen.grab()
            frame = full.reshape(SCREEN[1] // 2, 2, SCREEN[0] // 2, 2, 3).min(axis=(1, 3))
            now = time.monotonic() - self.t0
            if not self.frames or not np.array_equal(frame, self.frames[-1][1]):
                self.frames.append((now, frame))
            tick += POLL
            time.sleep(max(0.0, tick - time.monotonic()))
        screen.close()

    def last_change(self):
        return self.frames[-1][0] if self.frames else 0.0


def runs(mask):
    """The runs of True along the last axis of `mask`: (line, first, end) arrays."""
    padded = np.zeros(mask.shape[:-1] + (mask.shape[-1] + 2,), np.int8)
    padded[..., 1:-1] = mask
    line, at = np.nonzero(np.diff(padded, axis=-1))
    return line[::2], at[::2], at[1::2]


def closed(mask, axis, gap=12):
    """`mask` with gaps of up to `gap` pixels along `axis` between two Trues filled: an outline
    crossed by a picture's pixels of the colour beside it, or by ink as dark as the screen round the
    window, still runs on."""
    lines = np.moveaxis(mask, axis, -1)
    shape = lines.shape
    flat = lines.reshape(-1, shape[-1])
    line, first, end = runs(~flat)
    fill = (end - first <= gap) & (first > 0) & (end < shape[-1])
    delta = np.zeros((flat.shape[0], shape[-1] + 1), np.int32)
    np.add.at(delta, (line[fill], first[fill]), 1)
    np.add.at(delta, (line[fill], end[fill]), -1)
    filled = flat | (np.cumsum(delta, axis=1)[:, :-1] > 0)
    return np.moveaxis(filled.reshape(shape), -1, axis)


def page_area(frame):
    """The page: the largest rectangle with ink in it, outlined by straight edges (a change of colour
    along all four sides), that holds no other one of a fifth of its size. A page view, a window or a
    pane round the page is such an outline too, but it holds the page; thumbnails are smaller. Found
    by its outline rather than by its paper, as a cover or a picture page has no white to find."""
    f = frame.astype(np.int16)
    changes = np.abs(np.diff(f, axis=1)).max(axis=2) > 6  # [y, x]: between columns x and x + 1
    # Changes in a row up to a column: a row holds none between two columns when both counts match.
    count = np.cumsum(changes, axis=1)
    across = closed(changes, 0)
    down = closed(np.abs(np.diff(f, axis=0)).max(axis=2) > 6, 1)    # [y, x]: between rows y and y + 1
    shortest = frame.shape[0] // 12
    x, y0, y1 = runs(across.T)
    keep = y1 - y0 >= shortest
    sides = sorted(zip(x[keep] + 1, y0[keep], y1[keep]))

    def edge(y, left, right):
        """Whether a row boundary near y changes colour across most of left..right."""
        rows = down[max(0, y - 1):y + 2, left:right]
        return rows.size and rows.mean(axis=1).max() >= 0.8

    found = []
    for i, (left, top, bottom) in enumerate(sides):
        for right, top2, bottom2 in sides[i + 1:]:
            # The sides of a page cut by its view's edge or a scroll bar may run on past it, and
            # those of the pages above and below it on from it, over the gap of background between.
            t, b = max(top, top2), min(bottom, bottom2)
            if right - left < shortest or b - t < shortest:
                continue
            # A row of the background's colour, all across and beside the left side, is a gap.
            gap = (count[t:b, right - 2] == count[t:b, left - 1]) & ~changes[t:b, left - 1]
            for _, start, end in zip(*runs(~gap[np.newaxis])):
                first, last = t + start, t + end
                if last - first >= shortest and edge(first - 1, left, right) and edge(last - 1, left, right):
                    found.append((int(left), int(first), int(right), int(last)))

    def area(r):
        return (r[2] - r[0]) * (r[3] - r[1])

    def holds(outer, inner):
        """Whether `inner` lies in `outer` with room round it on two sides at least: a page in its
        view, not a rule across the page that closes a rectangle with the page's own sides."""
        inside = [inner[0] >= outer[0] - 2, inner[1] >= outer[1] - 2, inner[2] <= outer[2] + 2, inner[3] <= outer[3] + 2]
        apart = [inner[0] > outer[0] + 2, inner[1] > outer[1] + 2, inner[2] < outer[2] - 2, inner[3] < outer[3] - 2]
        return all(inside) and sum(apart) >= 2 and 5 * area(inner) >= area(outer)

    inked = {}

    def has_ink(r):
        if r not in inked:
            inked[r] = ink(frame, r) > 0
        return inked[r]

    found.sort(key=area, reverse=True)
    return next((r for r in found if has_ink(r) and not any(holds(r, o) and has_ink(o) for o in found)),
                (0, 0, 0, 0))


def inks(region):
    """Which pixels of the region stand far from its commonest colour, the paper its ink is set on."""
    packed = region.astype(np.int32) @ np.array([65536, 256, 1], np.int32)
    values, counts = np.unique(packed, return_counts=True)
    common = values[np.argmax(counts)]
    paper = np.array([common >> 16, (common >> 8) & 255, common & 255], np.int16)
    return np.abs(region.astype(np.int16) - paper).max(axis=2) > 24


def ink(frame, area):
    """The ink pixels of the area: an empty page view or a black screen has none."""
    left, top, right, bottom = area
    region = frame[top:bottom, left:right]
    return int(np.count_nonzero(inks(region))) if region.size else 0


def inked(frame, final, area):
    """How many of the final frame's ink pixels in the area the frame shows already."""
    left, top, right, bottom = area
    want, have = final[top:bottom, left:right], frame[top:bottom, left:right]
    return int(np.count_nonzero(inks(want) & (np.abs(have.astype(np.int16) - want).max(axis=2) <= 24)))


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                total += next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except (OSError, StopIteration):
            pass
    return total


class Program:
    """A reader started as a user starts it, with a home of its own for each run."""

    def __init__(self, name, argv, env=None, config=None):
        self.name, self.argv, self.env, self.config = name, argv, env or {}, config or {}

    def start(self, files, home, fresh=True):
        """A fresh home for each run; a second start in the same home hands its files over."""
        if fresh:
            shutil.rmtree(home, ignore_errors=True)
            for sub in ("config", "data", "cache", "runtime"):
                os.makedirs(os.path.join(home, sub), mode=0o700)
            for name, text in self.config.items():
                path = os.path.join(home, "config", name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as out:
                    out.write(text)
        env = dict(os.environ, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
                   XDG_CACHE_HOME=f"{home}/cache", XDG_RUNTIME_DIR=f"{home}/runtime",
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={home}/no-bus", HOME=home, **self.env)
        return subprocess.Popen(self.argv + files, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)


def stop(processes):
    for p in processes:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()


def settle(poller, quiet=2.0, limit=30.0, page=True):
    """Waits until the screen has not changed for `quiet` seconds (with a page on it, unless told
    otherwise: a reader that starts slowly leaves the screen black for a while)."""
    while time.monotonic() - poller.t0 < limit:
        time.sleep(0.1)
        if poller.frames and time.monotonic() - poller.t0 - poller.last_change() >= quiet:
            last = poller.frames[-1][1]
            if not page or ink(last, page_area(last)) > 0:
                return True
    return False


def first_page(program, files, home, processes=1):
    """Starts the program; answers (visible s, settled s, PSS KiB, area, procs) once the screen rests."""
    t0 = time.monotonic()
    poller = Poller(t0)
    poller.start()
    if processes == 1:
        procs = [program.start(files, home)]
    else:
        procs = [program.start([f], f"{home}/{i}") for i, f in enumerate(files)]
    settle(poller)
    pss = pss_kib([p.pid for p in procs])
    poller.stop.set()
    poller.join()
    if not poller.frames:
        sys.exit(f"reading-bench: the screen could not be read while {program.name} started: {poller.error!r}")
    final = poller.frames[-1][1]
    area = page_area(final)
    left, top, right, bottom = area
    want = ink(final, area)
    visible = settled = None
    for i, (t, frame) in enumerate(poller.frames):
        if visible is None and want and inked(frame, final, area) * 2 >= want:
            visible = t
        region = frame[top:bottom, left:right]
        if all(np.array_equal(region, f[top:bottom, left:right]) for _, f in poller.frames[i:]):
            settled = t
            break
    return visible, settled, pss, area, procs


def focus(area):
    left, top, right, bottom = area
    # Frames are kept at half size; without a window manager a click gives the window the keyboard.
    subprocess.run(["xdotool", "mousemove", str(left + right), str(2 * top + 80), "click", "1"], check=False)
    time.sleep(0.5)


def paging(area, presses=PRESSES):
    """Page Down presses: frames the page area showed, longest freeze (s), till it settled."""
    left, top, right, bottom = area
    t0 = time.monotonic()
    poller = Poller(t0)
    poller.start()
    time.sleep(0.2)
    start = time.monotonic() - t0
    subprocess.run(["xdotool", "key", "--delay", "33", "--repeat", str(presses), "Next"], check=False)
    end = time.monotonic() - t0
    settle(poller, quiet=1.0, limit=end + 20, page=False)
    poller.stop.set()
    poller.join()
    changes, previous = [], None
    for t, frame in poller.frames:
        region = frame[top:bottom, left:right]
        if previous is not None and not np.array_equal(region, previous) and t >= start:
            changes.append(t)
        previous = region
    moments = [start] + changes
    freezes = [b - a for a, b in zip(moments, moments[1:])]
    if moments[-1] < end:
        freezes.append(end - moments[-1])
    return len(changes), max(freezes) if freezes else end - start


class Probe:
    """A small window of ours over the app's: each time it is taken away, the app must repaint what
    it covered, which only its GUI thread does; the time that takes is how long the thread was busy."""

    MAGENTA = 0xFF00FF

    def __init__(self, x, y):
        self.screen = Screen()
        attributes = XSetWindowAttributes()
        attributes.override_redirect = 1
        attributes.background_pixel = self.MAGENTA
        CW_BACK_PIXEL, CW_OVERRIDE_REDIRECT = 1 << 1, 1 << 9
        self.window = X.XCreateWindow(self.screen.display, self.screen.root, x, y, 6, 6, 0, 0, 1, None,
                                      CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
        self.x, self.y = x, y

    def covered(self):
        return tuple(self.screen.grab(self.x + 2, self.y + 2, 1, 1)[0, 0]) == (255, 0, 255)

    def once(self, limit=5.0):
        """Answers the seconds the uncovered area stayed unpainted."""
        X.XMapRaised(self.screen.display, self.window)
        X.XSync(self.screen.display, 0)
        shown = time.monotonic()
        while not self.covered():
            if time.monotonic() - shown > limit:
                sys.exit("reading-bench: the probe window never showed")
            time.sleep(0.001)
        X.XUnmapWindow(self.screen.display, self.window)
        X.XSync(self.screen.display, 0)
        gone = time.monotonic()
        while self.covered() and time.monotonic() - gone < limit:
            time.sleep(0.001)
        return time.monotonic() - gone

    def close(self):
        self.screen.close()


def open_stall(program, first, second, home):
    """Opens `second` into the running app (showing `first`): the longest repaint wait meanwhile."""
    _, _, _, area, procs = first_page(program, [first], home)
    left, top, right, bottom = area
    probe = Probe(2 * left - 40 if left > 40 else 2 * right + 20, 2 * (top + bottom) // 2)
    idle = max(probe.once() for _ in range(20))
    opener = program.start([second], home, fresh=False)
    # The second start hands the file to the first and ends; the first opens it meanwhile.
    waits, t0 = [], time.monotonic()
    while time.monotonic() - t0 < 4.0:
        waits.append(probe.once())
        time.sleep(0.004)
    try:
        opener.wait(timeout=10)
    except subprocess.TimeoutExpired:
        stop([opener])
        sys.exit("reading-bench: the second start did not hand its file to the running app")
    probe.close()
    stop(procs)
    return max(waits), idle


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ms(value):
    return "—" if value is None else f"{value * 1000:.0f}"


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def package_of(path):
    return next(package for folder, package in ((R_MANUALS, "r-doc-pdf"), (LILYPOND, "lilypond-doc-pdf"),
                                                (TEXDOC, "texlive-base")) if path.startswith(folder))


def real_manuals():
    """The real manuals present, and a clear word on those missing."""
    present = [(name, path) for name, path, _ in MANUALS if os.path.isfile(path)]
    missing = sorted({package for _, path, package in MANUALS if not os.path.isfile(path)}
                     | {package_of(path) for path in DIFFERENT if not os.path.isfile(path)})
    if missing:
        print(f"reading-bench: real manuals MISSING (packages {', '.join(missing)}); install them with"
              f" `ORLO_BENCH_DOCS=1 scripts/install-deps.sh`. Reading what is present.", flush=True)
    tabs = DIFFERENT if all(os.path.isfile(path) for path in DIFFERENT) else None
    return present, tabs


def main():
    app = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../../build/bin/OrloPDF"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    parts = set(os.environ.get("ORLO_BENCH_PARTS", "reading,tabs,stall").split(","))
    if not parts & {"reading", "first", "tabs", "stall"}:
        sys.exit("reading-bench: ORLO_BENCH_PARTS names reading, first, tabs, stall or some of them")
    if "first" in parts:
        parts.add("reading")
    manuals, different = real_manuals()
    chosen = os.environ.get("ORLO_BENCH_CASES")
    work = tempfile.mkdtemp(prefix="reading-bench-")
    try:
        plain = f"{work}/plain.pdf"
        book = f"{work}/book.pdf"
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "../app_launch/make-manual.py"), "book", str(PAGES),
                        plain], check=True)
        subprocess.run(["qpdf", "--object-streams=generate", "--compress-streams=y", plain, book], check=True)
        os.unlink(plain)
        copies = []
        for i in range(10):
            copies.append(f"{work}/book-{i + 1}.pdf")
            shutil.copy(book, copies[-1])
        other = f"{work}/other.pdf"
        shutil.copy(book, other)
        cases = [(name, path) for name, path in manuals + [("book", book)]
                 if not chosen or name in chosen.split(",")]
        tab_sets = ([("ten different manuals", different)] if different else []) + [("ten copies of the book", copies)]

        fonts = os.path.realpath(os.path.join(HERE, "../../tests/support/fonts.conf"))
        # Every one-time guide recorded as seen, as for a user who has gone through them: none
        # lies over the pages the benchmark reads. The welcome page of a first start opens in no
        # browser.
        guides = ["OpenFileNormal", "ConvertGuide", "CustomColor", "AiTipIconInfo", "EditPDFPopWindow", "CropPopWindow",
                  "SidebarSearch", "Protect_DigitalSign", "Tools_Compare", "Pdfview_Popup"]
        settings = "[General]\n" + "".join(f"kZQGuideInfo{g}Key=Show\n" for g in guides)
        programs = [Program("OrloPDF", [app], {"FONTCONFIG_FILE": fonts, "BROWSER": "true"},
                            {"OrloPDF/OrloPDF.conf": settings})]
        if shutil.which("mupdf-x11") or shutil.which("mupdf"):
            programs.append(Program("mupdf", [shutil.which("mupdf-x11") or shutil.which("mupdf")]))
        if shutil.which("qpdfview"):
            programs.append(Program("qpdfview", ["qpdfview"]))
        print(f"reading-bench: {os.cpu_count()} CPUs, load {load()}; cases {', '.join(n for n, _ in cases)};"
              f" {runs} runs, screen {SCREEN[0]}x{SCREEN[1]}, polled every {POLL * 1000:.0f} ms", flush=True)

        figures = ("visible", "settled", "pss", "paged", "frames", "freeze", "paged more", "draw")
        results = {(c, p.name): {figure: [] for figure in figures} for c, _ in cases for p in programs}
        tabs = {(t, p.name): [] for t, _ in tab_sets for p in programs}
        for run in range(runs):
            for case, path in cases if "reading" in parts else ():
                for program in programs:
                    r = results[case, program.name]
                    visible, settled, pss, area, procs = first_page(program, [path], f"{work}/home")
                    if "first" in parts:
                        frames, freeze, paged, paged_more = 0, 0.0, pss, pss
                    else:
                        focus(area)
                        frames, freeze = paging(area)
                        paged = pss_kib([p.pid for p in procs])
                        paging(area, MORE_PRESSES)
                        paged_more = pss_kib([p.pid for p in procs])
                    stop(procs)
                    r["area"] = area
                    for figure, value in zip(figures, (visible, settled, pss, paged, frames, freeze,
                                                               paged_more)):
                        r[figure].append(value)
                    print(f"run {run + 1} {case} {program.name}: first page visible {ms(visible)} ms, settled"
                          f" {ms(settled)} ms, PSS {pss // 1024} MiB, {paged // 1024} MiB after paging;"
                          f" {PRESSES} PgDn: {frames} frames, longest freeze {ms(freeze)} ms;"
                          f" {paged_more // 1024} MiB after {PRESSES + MORE_PRESSES} PgDn; load {load()}",
                          flush=True)
                width = (results[case, "OrloPDF"]["area"][2] - results[case, "OrloPDF"]["area"][0]) * 2
                t = time.monotonic()
                subprocess.run(["mutool", "draw", "-q", "-w", str(width), "-o", f"{work}/page1.png", path, "1"],
                               check=True, stderr=subprocess.DEVNULL)
                results[case, "OrloPDF"]["draw"].append(time.monotonic() - t)
                print(f"run {run + 1} {case} mutool draw page 1 at {width} px wide: {ms(time.monotonic() - t)} ms",
                      flush=True)
            for label, files in tab_sets if "tabs" in parts else ():
                for program in programs:
                    processes = 10 if program.name == "mupdf" else 1
                    _, _, pss, _, procs = first_page(program, files, f"{work}/home", processes)
                    stop(procs)
                    tabs[label, program.name].append(pss)
                    print(f"run {run + 1} {program.name}, {label}: PSS {pss // 1024} MiB; load {load()}", flush=True)

        stalls = []
        first, second = (DIFFERENT[0], f"{TEXDOC}/generic/pgf/pgfmanual.pdf") if different and any(
            n == "pgfmanual" for n, _ in manuals) else (book, other)
        for run in range(runs if "stall" in parts else 0):
            stall, idle = open_stall(programs[0], first, second, f"{work}/home")
            stalls.append(stall)
            print(f"run {run + 1} OrloPDF open of {os.path.basename(second)} into the running window: longest GUI"
                  f" stall {ms(stall)} ms (idle repaint {ms(idle)} ms); load {load()}", flush=True)

        print(f"medians of {runs} runs (load now {load()}):")
        for case, _ in cases if "reading" in parts else ():
            print(f"  {case}: mutool draw page 1 {ms(median(results[case, 'OrloPDF']['draw']))} ms")
            for program in programs:
                r = results[case, program.name]
                print(f"    {program.name}: first page visible {ms(median(r['visible']))} ms, settled"
                      f" {ms(median(r['settled']))} ms; PSS at first page {median(r['pss']) // 1024:.0f} MiB, after"
                      f" {PRESSES} PgDn {median(r['paged']) // 1024:.0f} MiB, after {PRESSES + MORE_PRESSES} PgDn"
                      f" {median(r['paged more']) // 1024:.0f} MiB; {PRESSES} PgDn:"
                      f" {median(r['frames']):.0f} frames, longest freeze {ms(median(r['freeze']))} ms")
            mupdf = results.get((case, "mupdf"))
            if mupdf and median(mupdf["settled"]) and median(results[case, "OrloPDF"]["settled"]):
                print(f"    OrloPDF / mupdf, first page settled:"
                      f" {median(results[case, 'OrloPDF']['settled']) / median(mupdf['settled']):.2f}")
        for label, _ in tab_sets if "tabs" in parts else ():
            print(f"  {label}: " + ", ".join(f"{p.name} {median(tabs[label, p.name]) // 1024:.0f} MiB"
                                             for p in programs))
        if "stall" in parts:
            print(f"  OrloPDF open into the running window: longest GUI stall {ms(median(stalls))} ms")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
