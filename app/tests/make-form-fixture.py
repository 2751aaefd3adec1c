#!/usr/bin/env python3
# Writes the qpdf JSON of a one-page form: a text field with a value and no appearance (with
# /MK border and background colours), a check box, a combo box and an empty text field.
import base64, json, sys
def stream(data, d=None):
    return {"stream": {"dict": d or {}, "data": base64.b64encode(data.encode()).decode()}}
objs = {
 "obj:1 0 R": {"value": {"/Type": "/Catalog", "/Pages": "2 0 R", "/AcroForm": {
     "/Fields": ["4 0 R", "5 0 R", "8 0 R", "9 0 R"], "/DA": "u:/Helv 0 Tf 0 g",
     "/DR": {"/Font": {"/Helv": "10 0 R"}}}}},
 "obj:2 0 R": {"value": {"/Type": "/Pages", "/Count": 1, "/Kids": ["3 0 R"]}},
 "obj:3 0 R": {"value": {"/Type": "/Page", "/Parent": "2 0 R", "/MediaBox": [0, 0, 612, 792],
     "/Annots": ["4 0 R", "5 0 R", "8 0 R", "9 0 R"], "/Contents": "11 0 R",
     "/Resources": {"/Font": {"/Helv": "10 0 R"}}}},
 "obj:4 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Tx", "/T": "u:city",
     "/V": "u:Paris", "/Rect": [72, 640, 372, 680], "/DA": "u:/Helv 20 Tf 0 0 0.6 rg", "/Q": 0,
     "/MK": {"/BC": [0.8, 0, 0], "/BG": [1, 1, 0.8]}, "/BS": {"/W": 2, "/S": "/S"}, "/F": 4, "/P": "3 0 R"}},
 "obj:5 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Btn", "/T": "u:agree",
     "/V": "/Off", "/AS": "/Off", "/Rect": [72, 560, 96, 584], "/F": 4, "/P": "3 0 R",
     "/MK": {"/BC": [0, 0, 0]}, "/AP": {"/N": {"/Yes": "6 0 R", "/Off": "7 0 R"}}}},
 "obj:6 0 R": stream("0 0 0 RG 1 w 0.5 0.5 23 23 re S 0 g 4 4 16 16 re f\n",
     {"/Type": "/XObject", "/Subtype": "/Form", "/BBox": [0, 0, 24, 24]}),
 "obj:7 0 R": stream("0 0 0 RG 1 w 0.5 0.5 23 23 re S\n",
     {"/Type": "/XObject", "/Subtype": "/Form", "/BBox": [0, 0, 24, 24]}),
 "obj:8 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Ch", "/Ff": 131072,
     "/T": "u:size", "/Opt": ["u:Small", "u:Medium", "u:Large"], "/V": "u:Small",
     "/Rect": [72, 480, 272, 510], "/DA": "u:/Helv 14 Tf 0 g", "/F": 4, "/P": "3 0 R",
     "/MK": {"/BC": [0, 0, 0], "/BG": [0.9, 0.9, 0.9]}}},
 "obj:9 0 R": {"value": {"/Type": "/Annot", "/Subtype": "/Widget", "/FT": "/Tx", "/T": "u:name",
     "/Rect": [72, 400, 472, 440], "/DA": "u:/Helv 18 Tf 0 g", "/F": 4, "/P": "3 0 R",
     "/MK": {"/BC": [0, 0, 0]}}},
 "obj:10 0 R": {"value": {"/Type": "/Font", "/Subtype": "/Type1", "/BaseFont": "/Helvetica",
     "/Encoding": "/WinAnsiEncoding"}},
 "obj:11 0 R": stream("BT /Helv 16 Tf 72 720 Td (A form) Tj ET\n"),
 "trailer": {"value": {"/Root": "1 0 R", "/Size": 12}},
}
json.dump({"qpdf": [{"jsonversion": 2, "pdfversion": "1.7", "pushedinheritedpageresources": False,
                     "calledgetallpages": False, "maxobjectid": 11}, objs]}, sys.stdout)
