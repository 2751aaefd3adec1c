// Writes the sample document the app opens from the run script: pages of text, a picture and
// an outline. Run with: mutool run make-sample.js OUTPUT.pdf
var out = scriptArgs[0];
var doc = new PDFDocument();
var helv = doc.addSimpleFont(new Font("Helvetica"), "Latin");
var bold = doc.addSimpleFont(new Font("Helvetica-Bold"), "Latin");

function esc(s) {
    return s.replace(/\\/g, "\\\\").replace(/\(/g, "\\(").replace(/\)/g, "\\)");
}

var chapters = [
    ["Welcome to OrloPDF", "This sample document is made when OrloPDF is built."],
    ["Reading", "Scroll through the pages, zoom with Ctrl and the mouse wheel or Ctrl+Plus and Ctrl+Minus."],
    ["Tabs", "Every document opens in a tab of the browser window; open more from the command line."],
    ["A picture", "The page below holds an image drawn from a small colour gradient."],
    ["Outline", "The chapters of this file are listed in its outline."],
    ["The end", "Close the tab or the window when you are done."]
];
var filler = [
    "The quick brown fox jumps over the lazy dog near the river bank.",
    "Pack my box with five dozen liquor jugs before the evening train.",
    "How vexingly quick daft zebras jump when the music starts to play.",
    "Sphinx of black quartz, judge my vow and keep the record straight."
];

// A 64 x 64 gradient as an image object.
var hex = "";
for (var y = 0; y < 64; ++y)
    for (var x = 0; x < 64; ++x) {
        var r = (x * 4) & 255, g = (y * 4) & 255, b = ((x + y) * 2) & 255;
        hex += (r < 16 ? "0" : "") + r.toString(16) + (g < 16 ? "0" : "") + g.toString(16) + (b < 16 ? "0" : "") + b.toString(16);
    }
hex += ">";
var image = doc.addRawStream(hex, {
    Type: "XObject", Subtype: "Image", Width: 64, Height: 64, BitsPerComponent: 8,
    ColorSpace: "DeviceRGB", Filter: "ASCIIHexDecode"
});

var pages = [];
for (var i = 0; i < chapters.length; ++i) {
    var c = "BT /F2 24 Tf 72 720 Td (" + esc(chapters[i][0]) + ") Tj ET\n";
    c += "BT /F1 12 Tf 72 690 Td 16 TL (" + esc(chapters[i][1]) + ") Tj\n";
    var lines = i === 3 ? 12 : 30;
    for (var line = 0; line < lines; ++line)
        c += "T* (" + esc(filler[(line + i) % filler.length]) + ") Tj\n";
    c += "ET\n";
    if (i === 3)
        c += "q 288 0 0 288 162 60 cm /Im1 Do Q\n";
    c += "BT /F1 10 Tf 290 30 Td (Page " + (i + 1) + ") Tj ET\n";
    var resources = { Font: { F1: helv, F2: bold } };
    if (i === 3)
        resources.XObject = { Im1: image };
    var page = doc.addPage([0, 0, 612, 792], 0, resources, c);
    doc.insertPage(-1, page);
    pages.push(page);
}

// The outline: one item a chapter, each going to the top of its page.
var outlines = doc.addObject(doc.newDictionary());
outlines.Type = doc.newName("Outlines");
var items = [];
for (var i = 0; i < chapters.length; ++i) {
    var item = doc.addObject(doc.newDictionary());
    item.Title = doc.newString(chapters[i][0]);
    item.Parent = outlines;
    item.Dest = doc.newArray();
    item.Dest.push(doc.findPage(i));
    item.Dest.push(doc.newName("XYZ"));
    item.Dest.push(0);
    item.Dest.push(792);
    item.Dest.push(0);
    items.push(item);
}
for (var i = 0; i < items.length; ++i) {
    if (i > 0)
        items[i].Prev = items[i - 1];
    if (i + 1 < items.length)
        items[i].Next = items[i + 1];
}
outlines.First = items[0];
outlines.Last = items[items.length - 1];
outlines.Count = items.length;
var root = doc.getTrailer().Root;
root.Outlines = outlines;
root.PageMode = doc.newName("UseOutlines");
var info = doc.addObject(doc.newDictionary());
info.Title = doc.newString("OrloPDF sample document");
doc.getTrailer().Info = info;
doc.save(out, "garbage,compress");
