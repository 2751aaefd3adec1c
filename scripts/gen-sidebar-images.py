#!/usr/bin/env python3
"""Draws the left sidebar's icons (pane strip and page-turner menu) as PNG files, each at 1x
(20 x 20) and 2x (40 x 40), with the toolbar images' shapes and renderer.

    scripts/gen-sidebar-images.py [OUTDIR]     write the images (default: the app's resources)
"""
import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("toolbar_images", os.path.join(ROOT, "scripts", "gen-toolbar-images.py"))
tb = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tb)
OUT = os.path.join(ROOT, "app", "resources", "sidebar", "images")


def icons():
    L = tb.layers
    d = {}
    d["Sidebar_search"] = L(tb.magnifier(9, 9, 5.5))
    d["Sidebar_thumbnails"] = L([tb.rect(4, 2.5, 12, 6.5, 1.2), tb.rect(4, 11, 12, 6.5, 1.2)])
    d["Sidebar_outline"] = L([tb.disc(4.5, 5, 1.1), tb.line(7.5, 5, 16, 5), tb.disc(7, 10, 1.1),
                              tb.line(10, 10, 16, 10), tb.disc(7, 15, 1.1), tb.line(10, 15, 16, 15)])
    d["Sidebar_bookmark"] = L([tb.polyline([(5.5, 3), (14.5, 3), (14.5, 17), (10, 13.2), (5.5, 17)], tb.W, closed=True)])
    d["Sidebar_annotation"] = L([tb.polyline([(3.5, 4), (16.5, 4), (16.5, 13.5), (9, 13.5), (5.5, 16.5), (5.5, 13.5),
                                              (3.5, 13.5)], tb.W, closed=True),
                                 tb.line(6.5, 7.5, 13.5, 7.5), tb.line(6.5, 10.5, 11, 10.5)])
    d["Sidebar_signature"] = L([tb.wave(3.5, 16.5, 10, 2.2, 1.5), tb.line(3.5, 16, 16.5, 16, 1.2)])
    d["first_vertical"] = L([tb.line(5, 4, 15, 4), tb.polyline([(5.5, 13.5), (10, 8.5), (14.5, 13.5)])])
    d["last_vertical"] = L([tb.line(5, 16, 15, 16), tb.polyline([(5.5, 6.5), (10, 11.5), (14.5, 6.5)])])
    d["arrow_left"] = L([tb.line(4.5, 10, 15.5, 10), tb.polyline([(9, 5.5), (4.5, 10), (9, 14.5)])])
    d["arrow_right"] = L([tb.line(4.5, 10, 15.5, 10), tb.polyline([(11, 5.5), (15.5, 10), (11, 14.5)])])
    return d


def write_images(drawn, argv, default_out, prefix):
    """Writes each drawn icon at 1x and 2x into the folder named in argv, else into default_out,
    whose resource list (prefix.qrc beside it) is then written too."""
    outdir = argv[0] if argv else default_out
    os.makedirs(outdir, exist_ok=True)
    for name, layer_list in sorted(drawn.items()):
        for scale, suffix in ((1, ""), (2, "@2x")):
            size, pixels = tb.render(layer_list, scale)
            tb.write_png(os.path.join(outdir, name + suffix + ".png"), size, size, pixels)
    if outdir == default_out:
        tb.write_qrc(outdir, drawn.keys(), prefix)
    print("%d images" % len(drawn))


def main(argv):
    write_images(icons(), argv, OUT, "sidebar")


if __name__ == "__main__":
    main(sys.argv[1:])
