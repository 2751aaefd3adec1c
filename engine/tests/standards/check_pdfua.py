#!/usr/bin/python3
"""Checks a PDF/UA-1 copy for what the accessibility converter promises.

Usage: check_pdfua.py FILE
Prints one line per problem and exits 1 when there is any.
"""
import re
import sys

import pikepdf


def main():
    problems = []
    pdf = pikepdf.open(sys.argv[1])
    root = pdf.Root
    if "/MarkInfo" not in root or root.MarkInfo.get("/Marked") is not True:
        problems.append("MarkInfo without Marked true")
    prefs = root.get("/ViewerPreferences")
    if prefs is None or prefs.get("/DisplayDocTitle") is not True:
        problems.append("DisplayDocTitle not set")
    meta = root.get("/Metadata")
    if not isinstance(meta, pikepdf.Stream) or b"<pdfuaid:part>1</pdfuaid:part>" not in meta.read_bytes():
        problems.append("XMP without pdfuaid:part 1")
    if "/ID" not in pdf.trailer:
        problems.append("no trailer /ID")
    tree = root.get("/StructTreeRoot")
    if tree is None:
        problems.append("no StructTreeRoot")
        print("\n".join(problems))
        return 1
    nums = tree.ParentTree.Nums
    keys = {int(nums[i]): nums[i + 1] for i in range(0, len(nums), 2)}
    for number, page in enumerate(pdf.pages):
        obj = page.obj
        mcids = set()
        for op in pikepdf.parse_content_stream(page):
            if op.operator == pikepdf.Operator("BDC") and isinstance(op.operands[1], pikepdf.Dictionary) \
                    and "/MCID" in op.operands[1]:
                mcids.add(int(op.operands[1].MCID))
        if mcids:
            if "/StructParents" not in obj or int(obj.StructParents) not in keys:
                problems.append("page %d: marked content without a parent tree entry" % (number + 1))
            else:
                parents = keys[int(obj.StructParents)]
                for mcid in sorted(mcids):
                    if mcid >= len(parents) or not isinstance(parents[mcid], pikepdf.Dictionary):
                        problems.append("page %d: MCID %d unreachable" % (number + 1, mcid))
        for annot in obj.get("/Annots", []):
            if "/StructParent" not in annot or int(annot.StructParent) not in keys:
                problems.append("page %d: annotation without a parent tree entry" % (number + 1))
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
