#!/usr/bin/python3
"""Checks a converted file for what the archival converters promise.

Usage: check_pdfa.py FILE LEVEL   (LEVEL one of 1a 1b 2a 2b 2u e1)
Prints one line per problem and exits 1 when there is any.
"""
import sys

import pikepdf


def main():
    path, level = sys.argv[1], sys.argv[2]
    problems = []
    pdf = pikepdf.open(path)
    root = pdf.Root
    part1 = level.startswith("1")
    if pdf.is_encrypted or "/Encrypt" in pdf.trailer:
        problems.append("encrypted")
    if "/AA" in root:
        problems.append("catalog /AA")
    if "/Names" in root:
        for key in ("/JavaScript", "/EmbeddedFiles"):
            if key in root.Names:
                problems.append("names " + key)
    if part1 and "/OCProperties" in root:
        problems.append("/OCProperties")
    intents = root.get("/OutputIntents", [])
    subtype = "/ISO_PDFE1" if level == "e1" else "/GTS_PDFA1"
    if len(intents) != 1 or intents[0].get("/S") != subtype:
        problems.append("no single %s output intent" % subtype)
    elif not isinstance(intents[0].get("/DestOutputProfile"), pikepdf.Stream) or \
            len(intents[0].DestOutputProfile.read_bytes()) < 128:
        problems.append("output intent without profile")
    meta = root.get("/Metadata")
    if not isinstance(meta, pikepdf.Stream) or "/Filter" in meta:
        problems.append("metadata missing or filtered")
    else:
        xmp = meta.read_bytes().decode("utf-8", "replace")
        if level == "e1":
            if "<pdfe:ISO_PDFEVersion>PDF/E-1</pdfe:ISO_PDFEVersion>" not in xmp or "pdfaid:part" in xmp:
                problems.append("pdfe identification missing")
        elif "<pdfaid:part>%s</pdfaid:part>" % level[0] not in xmp or \
                "<pdfaid:conformance>%s</pdfaid:conformance>" % level[1].upper() not in xmp:
            problems.append("pdfaid missing")
    if level in ("1a", "2a"):
        if not root.get("/MarkInfo", {}).get("/Marked", False):
            problems.append("not marked")
        if "/StructTreeRoot" not in root:
            problems.append("no structure tree")
    for obj in pdf.objects:
        if isinstance(obj, pikepdf.Stream) or isinstance(obj, pikepdf.Dictionary):
            check_object(obj, part1, problems)
    for number, page in enumerate(pdf.pages, 1):
        if "/AA" in page.obj:
            problems.append("page %d /AA" % number)
        if part1 and "/Group" in page.obj:
            problems.append("page %d /Group" % number)
        for annot in page.obj.get("/Annots", []):
            flags = int(annot.get("/F", 0))
            if not flags & 4 or flags & (1 | 2 | 32):
                problems.append("page %d annotation flags %d" % (number, flags))
            ap = annot.get("/AP")
            if ap is not None and set(ap.keys()) != {"/N"}:
                problems.append("page %d appearance keys %s" % (number, sorted(ap.keys())))
            if part1 and annot.get("/Subtype") == "/Widget":
                problems.append("page %d widget" % number)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def check_object(obj, part1, problems):
    filters = obj.get("/Filter")
    if filters is not None:
        names = list(filters) if isinstance(filters, pikepdf.Array) else [filters]
        if "/LZWDecode" in names:
            problems.append("LZW stream")
    subtype = obj.get("/S")
    if subtype == "/JavaScript" or subtype == "/Launch":
        problems.append("action " + str(subtype))
    if obj.get("/Type") == "/Filespec" and "/EF" in obj:
        problems.append("embedded file")
    if not part1:
        return
    smask = obj.get("/SMask")
    if smask is not None and smask != "/None":
        problems.append("soft mask")
    for key in ("/CA", "/ca"):
        if key in obj and float(obj[key]) < 1:
            problems.append(key + " below 1")
    blend = obj.get("/BM")
    if blend is not None and blend not in ("/Normal", "/Compatible"):
        problems.append("blend mode")
    group = obj.get("/Group")
    if group is not None and group.get("/S") == "/Transparency":
        problems.append("transparency group")


if __name__ == "__main__":
    sys.exit(main())
