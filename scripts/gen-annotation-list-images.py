#!/usr/bin/env python3
"""Draws the annotation list's icons (filter types, mark and review states, and the row icons
of kinds the markup toolbar has no layers for) as PNG files, each at 1x (20 x 20) and 2x
(40 x 40), with the toolbar images' shapes and renderer. Outlines use the ink that reads on
light and dark grounds alike; the layered row icons come from the toolbar's own layers.

    scripts/gen-annotation-list-images.py [OUTDIR]     write the images (default: the app's resources)
"""
import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("sidebar_images", os.path.join(ROOT, "scripts", "gen-sidebar-images.py"))
sidebar = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sidebar)
tb = sidebar.tb
OUT = os.path.join(ROOT, "app", "resources", "annotationlist", "images")


def icons():
    L = tb.layers
    d = {}
    note = [tb.polyline([(3, 3), (17, 3), (17, 13.5), (10, 13.5), (6.5, 17), (6.5, 13.5), (3, 13.5)], tb.W, closed=True),
            tb.line(6, 6.8, 14, 6.8, 1.2), tb.line(6, 9.8, 12, 9.8, 1.2)]
    text = [tb.rect(2.5, 2.5, 15, 15, 2)] + tb.glyph("T", 6, 6, 8, 8)
    stamp = [tb.ring(10, 5.5, 2.8), tb.polyline([(8.3, 7.8), (8.3, 10.5), (3, 10.5), (3, 14.5), (17, 14.5), (17, 10.5),
                                                 (11.7, 10.5), (11.7, 7.8)]), tb.line(3.5, 17.5, 16.5, 17.5)]
    ruler = [tb.polyline([(2.5, 13), (13, 2.5), (17.5, 7), (7, 17.5)], tb.W, closed=True),
             tb.line(6, 9.5, 8, 11.5, 1.2), tb.line(8.8, 6.7, 10.3, 8.2, 1.2), tb.line(11.6, 3.9, 13.6, 5.9, 1.2)]
    letter = tb.glyph("A", 5, 2.5, 10, 9.5)
    # filter types
    d["ZQNImageNameFilterFreeText"] = L(text)
    d["ZQNImageNameFilterNote"] = L(note)
    d["ZQNImageNameFilterCircle"] = L([tb.ellipse(10, 10, 7, 7)])
    d["ZQNImageNameFilterSquare"] = L([tb.rect(3, 3, 14, 14, 1)])
    d["ZQNImageNameFilterHight"] = L([tb.frect(2.5, 9, 15, 8.5, 1)], tb.ACCENT) + L(letter)
    d["ZQNImageNameFilterUnderline"] = L(letter + [tb.frect(3, 15, 14, 2.2, 0.6)])
    d["ZQNImageNameFilterStrikeout"] = L(tb.glyph("A", 5, 3, 10, 14) + [tb.frect(2.5, 10.4, 15, 2.2, 0.6)])
    d["ZQNImageNameFilterSquiggly"] = L(letter + [tb.wave(3, 17, 15.8, 1.2, 2, 1.8)])
    d["ZQNImageNameFilterLine"] = L([tb.line(4, 16, 16, 4)])
    d["ZQNImageNameFilterArrow"] = L([tb.line(4, 16, 16, 4), tb.polyline([(9, 4), (16, 4), (16, 11)])])
    d["ZQNImageNameFilterInk"] = L([tb.polyline([(5, 13), (13.5, 4.5), (16, 7), (7.5, 15.5), (4.5, 16)], tb.W, closed=True),
                                    tb.line(11.8, 6.2, 14.3, 8.7, 1.2)])
    d["ZQNImageNameFilterStamp"] = L(stamp)
    d["ZQNImageNameFilterMeasure"] = L(ruler)
    # mark and review states
    d["ZQNImageNameBotaNoteMarkSelected"] = L([tb.rect(3, 3, 14, 14, 2)], tb.ACCENT) + L([tb.check(6, 10, 14, 6.5)], tb.ACCENT)
    d["ZQNImageNameBotaNoteMarkup"] = L([tb.rect(3, 3, 14, 14, 2)])
    d["ZQNImageNameBotaNoteStateAccepted"] = L([tb.ring(10, 10, 7), tb.check(6.5, 10.5, 13.5, 7)], tb.GREEN)
    d["ZQNImageNameBotaNoteStateRejected"] = L([tb.ring(10, 10, 7), tb.line(7, 7, 13, 13), tb.line(13, 7, 7, 13)], tb.RED)
    d["ZQNImageNameBotaNoteStateCancelled"] = L([tb.ring(10, 10, 7), tb.line(5.2, 14.8, 14.8, 5.2)])
    d["ZQNImageNameBotaNoteStateCompleted"] = L([tb.disc(10, 10, 7.5)], tb.GREEN) + L([tb.check(6.5, 10.5, 13.5, 7)], tb.LAYER)
    d["ZQNImageNameBotaNoteStateNone"] = L([tb.ring(10, 10, 7), tb.line(6.5, 10, 13.5, 10)])
    # row icons of the list
    d["ZQImageNameUXIconSidebarAnnotationText"] = L(text)
    d["ZQImageNameUXIconSidebarAnnotationStamp"] = L(stamp)
    d["ZQImageNameAnnotationLink"] = L([tb.polyline([(9, 6.5), (11.5, 4), (13.5, 3.5), (15.5, 4.5), (16.5, 6.5), (16, 8.5), (13.5, 11)]),
                                        tb.polyline([(11, 13.5), (8.5, 16), (6.5, 16.5), (4.5, 15.5), (3.5, 13.5), (4, 11.5), (6.5, 9)]),
                                        tb.line(8, 12, 12, 8)])
    d["ZQImageNameAnnotationImage"] = L([tb.rect(2.5, 3.5, 15, 13, 1.5)] + tb.mountain(4.5, 6, 11, 8.5))
    d["ZQImageNameUXIconSubtoolbarRedactPoint"] = L([tb.rect(2.5, 4, 15, 12, 1.5), tb.frect(5, 8.5, 10, 3, 0.5)])
    d["ZQImageNameUXIconSubtoolbarMytoolsTable"] = L([tb.rect(2.5, 3.5, 15, 13, 1.5), tb.line(2.5, 8, 17.5, 8, 1.2),
                                                      tb.line(2.5, 12.3, 17.5, 12.3, 1.2), tb.line(10, 3.5, 10, 16.5, 1.2)])
    d["ZQImageNameListMeasureSquare"] = L([tb.rect(3, 3, 14, 14, 1)] + ruler[1:])
    d["ZQImageNameEraserIcon"] = L([tb.polyline([(8, 17), (3.2, 12.2), (11.5, 3.9), (17.3, 9.7), (10, 17)], tb.W, closed=True),
                                    tb.line(6.7, 8.7, 12.5, 14.5), tb.line(8, 17, 17.5, 17)])
    return d


def main(argv):
    sidebar.write_images(icons(), argv, OUT, "annotationlist")


if __name__ == "__main__":
    main(sys.argv[1:])
