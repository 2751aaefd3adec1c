#!/usr/bin/python3
"""Checks a PDF/X-4 copy for what the print converter promises.

Usage: check_pdfx.py FILE
Prints one line per problem and exits 1 when there is any.
"""
import sys

import pikepdf


def rect(box):
    return [float(v) for v in box]


def inside(inner, outer):
    return (inner[0] >= outer[0] - 1e-3 and inner[1] >= outer[1] - 1e-3 and
            inner[2] <= outer[2] + 1e-3 and inner[3] <= outer[3] + 1e-3)


def main():
    problems = []
    pdf = pikepdf.open(sys.argv[1])
    root = pdf.Root
    intents = root.get("/OutputIntents", [])
    if len(intents) != 1 or intents[0].get("/S") != "/GTS_PDFX":
        problems.append("no single /GTS_PDFX output intent")
    else:
        profile = intents[0].get("/DestOutputProfile")
        if not isinstance(profile, pikepdf.Stream) or profile.get("/N") != 4:
            problems.append("output profile is not an N 4 stream")
        elif profile.read_bytes()[36:40] != b"acsp":
            problems.append("output profile is no ICC profile")
    info = pdf.trailer.get("/Info")
    if info is None or str(info.get("/GTS_PDFXVersion", "")) != "PDF/X-4":
        problems.append("Info without GTS_PDFXVersion PDF/X-4")
    if info is None or info.get("/Trapped") != "/False":
        problems.append("Info without Trapped False")
    if "/ID" not in pdf.trailer:
        problems.append("no trailer /ID")
    for key in ("/AcroForm", "/OpenAction", "/AA", "/Outlines"):
        if key in root:
            problems.append("catalog " + key)
    if "/Names" in root and "/JavaScript" in root.Names:
        problems.append("document JavaScript")
    meta = root.get("/Metadata")
    if not isinstance(meta, pikepdf.Stream) or "/Filter" in meta:
        problems.append("metadata missing or filtered")
    elif b"<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>" not in meta.read_bytes():
        problems.append("XMP without pdfxid:GTS_PDFXVersion")
    if "/OCProperties" in root and root.OCProperties.D.get("/BaseState") != "/ON":
        problems.append("layers not all on")
    for number, page in enumerate(pdf.pages, 1):
        obj = page.obj
        for key in ("/AA", "/Group"):
            if key in obj:
                problems.append("page %d %s" % (number, key))
        printed = rect(obj.get("/BleedBox", obj.get("/TrimBox", obj.get("/MediaBox", [0, 0, 0, 0]))))
        for annot in obj.get("/Annots", []):
            kind = str(annot.get("/Subtype", ""))
            flags = int(annot.get("/F", 0))
            r = rect(annot.get("/Rect", [0, 0, 0, 0]))
            outside = (min(r[0], r[2]) >= printed[2] or max(r[0], r[2]) <= printed[0] or
                       min(r[1], r[3]) >= printed[3] or max(r[1], r[3]) <= printed[1])
            hidden = flags & 2 and not flags & 4
            if kind == "/Widget" or not (kind in ("/Link", "/PrinterMark", "/TrapNet", "/Popup") or hidden or outside):
                problems.append("page %d annotation %s where it prints" % (number, kind))
        if "/MediaBox" not in obj or "/TrimBox" not in obj:
            problems.append("page %d without its own MediaBox and TrimBox" % number)
        elif not inside(rect(obj.TrimBox), rect(obj.MediaBox)):
            problems.append("page %d TrimBox outside MediaBox" % number)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
