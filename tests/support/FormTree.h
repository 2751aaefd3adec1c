#pragma once

#include "FixtureFolder.h"
#include "PdfFromObjects.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orlo::test {

// The form of a written file as MuPDF reads it, walking the field tree from the form's arrays
// (readers that go from the pages miss a widget that is on none): a line for /Fields and one for
// /CO, each field by its /T, each widget by "@" and the left edge of its /Rect, kids in brackets,
// /Opt in braces; then a line of the left edges of the first page's /Annots.
inline std::vector<std::string> formTree(const std::filesystem::path& file)
{
    const auto script = file.parent_path() / "form-tree.js";
    std::ofstream(script) << R"(var doc = new PDFDocument(scriptArgs[0]);
function has(x) { return x !== undefined && x !== null && !x.isNull(); }
function node(o, depth) {
  var t = o.get('T'), st = o.get('Subtype'), kids = o.get('Kids'), opt = o.get('Opt');
  var s = has(t) ? t.asString() : '';
  if (has(st) && st.toString() == '/Widget') s += '@' + o.get('Rect').get(0).asNumber();
  if (has(kids) && depth < 8) {
    var parts = [];
    for (var i = 0; i < kids.length; ++i) parts.push(node(kids.get(i), depth + 1));
    s += '[' + parts.join(',') + ']';
  }
  if (has(opt)) {
    var items = [];
    for (var i = 0; i < opt.length; ++i) items.push(opt.get(i).asString());
    s += '{' + items.join(',') + '}';
  }
  return s;
}
var form = doc.getTrailer().get('Root').get('AcroForm');
function list(key) {
  var a = form.get(key), parts = [];
  if (has(a)) for (var i = 0; i < a.length; ++i) parts.push(node(a.get(i), 0));
  return parts.join(' ');
}
var annots = doc.findPage(0).get('Annots'), left = [];
for (var i = 0; has(annots) && i < annots.length; ++i) left.push(annots.get(i).get('Rect').get(0).asNumber());
print('Fields: ' + list('Fields'));
print('CO: ' + list('CO'));
print('Annots: ' + left.join(','));
)";
    std::vector<std::string> lines;
    std::istringstream out(runTool({"mutool", "run", script.string(), file.string()}).output);
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    return lines;
}

// pdftk's fields of a file, "name value" each (a field without a value reads "Off"), sorted and
// joined by " | ".
inline std::string pdftkFields(const std::filesystem::path& file)
{
    std::vector<std::string> fields;
    std::istringstream dump(runTool({"pdftk", file.string(), "dump_data_fields_utf8"}).output);
    for (std::string line; std::getline(dump, line);) {
        if (line == "---")
            fields.emplace_back();
        else if (!fields.empty() && line.rfind("FieldName: ", 0) == 0)
            fields.back() = line.substr(11) + " Off";
        else if (!fields.empty() && line.rfind("FieldValue: ", 0) == 0 && fields.back().size() >= 3)
            fields.back() = fields.back().substr(0, fields.back().size() - 3) + line.substr(12);
    }
    std::sort(fields.begin(), fields.end());
    std::string joined;
    for (const std::string& field : fields)
        joined += (joined.empty() ? "" : " | ") + field;
    return joined;
}

// A form whose two fields are shown twice each: the text field Name (value Ann) once on each of
// two pages, its widgets at 300 and 400, and the check box Agree (on) twice on the first page, at
// 100 and 140. Its form tree is kTwoWidgetFieldsTree.
inline std::string twoWidgetFieldsPdf()
{
    const std::string face = "<< /Type /XObject /Subtype /Form /BBox [0 0 18 18] /Length 3 >>\nstream\n0 g\nendstream";
    const std::string text = "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect ";
    const std::string check = "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /AS /Yes"
                              " /AP << /N << /Yes 11 0 R /Off 11 0 R >> >> /Rect ";
    return pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 8 0 R] /DA (/Helv 12 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R 9 0 R 10 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [7 0 R] >>",
        "<< /FT /Tx /T (Name) /V (Ann) /Kids [6 0 R 7 0 R] >>",
        text + "[300 700 450 720] /P 3 0 R >>",
        text + "[400 700 550 720] /P 4 0 R >>",
        "<< /FT /Btn /T (Agree) /V /Yes /Kids [9 0 R 10 0 R] >>",
        check + "[100 650 118 668] /P 3 0 R >>",
        check + "[140 650 158 668] /P 3 0 R >>",
        face,
    });
}
inline const std::vector<std::string> kTwoWidgetFieldsTree = {"Fields: Name[@300,@400] Agree[@100,@140]", "CO: ",
                                                              "Annots: 300,100,140"};

}  // namespace orlo::test
