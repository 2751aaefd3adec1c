#!/usr/bin/python3
"""Writes the CID-keyed OpenType font the CFF subset benchmark reads: 20,000 glyphs mapped from
U+4E00 on, three Font DICTs with 300 local subrs each, 1,000 global subrs, FDSelect format 3.

Usage: /usr/bin/python3 make_cid_bench_font.py OUT.otf   (needs fontTools: python3-fonttools)
"""
import sys

from fontTools.cffLib import FDArrayIndex, FDSelect, FontDict, PrivateDict, SubrsIndex
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.psCharStrings import T2CharString

GLYPHS = 20000
LOCAL = 300
GLOBAL = 1000
BIAS = 107


def stroke(i):
    x, y = 20 + i % 40, 10 + i % 60
    return [x, y, "rmoveto", 300 + i % 200, "hlineto", 400 + i % 300, "vlineto", -(300 + i % 200), "hlineto"]


def main(out):
    order = [".notdef"] + ["cid%05d" % i for i in range(1, GLYPHS)]
    programs = {".notdef": [500] + stroke(0) + ["endchar"]}
    for i in range(1, GLYPHS):
        programs[order[i]] = [1000, 0, 50, 600, 50, "hstemhm", 100, 40, "vstemhm", "hintmask", bytes([0xE0]),
                              (i % LOCAL) - BIAS, "callsubr", (i % GLOBAL) - BIAS, "callgsubr"] + stroke(i) + ["endchar"]
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x4E00 + i - 1: order[i] for i in range(1, GLYPHS)})
    fb.setupCFF("BenchCID", {"FullName": "BenchCID"}, {n: T2CharString(program=p) for n, p in programs.items()}, {})
    fb.setupHorizontalMetrics({n: (1000, 20) for n in order})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    fb.setupNameTable({"familyName": "BenchCID", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    cff = fb.font["CFF "].cff
    top = cff.topDictIndex[0]
    for g in range(GLOBAL):
        cff.GlobalSubrs.append(T2CharString(program=[g % 50, 0, "rmoveto", 10 + g % 90, "hlineto", "return"]))
    fds = FDArrayIndex()
    for f in range(3):
        fd = FontDict()
        fd.Private = PrivateDict()
        fd.Private.Subrs = SubrsIndex()
        for s in range(LOCAL):
            fd.Private.Subrs.append(T2CharString(program=[5 + f, s % 70, "rlineto", "return"], private=fd.Private))
        fds.append(fd)
    top.FDArray = fds
    top.ROS = ("Adobe", "Identity", 0)
    top.CIDCount = GLYPHS
    select = FDSelect()
    select.format = 3
    select.gidArray = [(g // 1000) % 3 for g in range(GLYPHS)]
    top.FDSelect = select
    top.rawDict.pop("Private", None)
    if hasattr(top, "Private"):
        del top.Private
    for i, n in enumerate(order):
        top.CharStrings[n].private = fds[select.gidArray[i]].Private
    fb.font.save(out)


if __name__ == "__main__":
    main(sys.argv[1])
