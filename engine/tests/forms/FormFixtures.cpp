/*
 * Builds the PDF forms that the widget tests run on, and reads saved files back through outside
 * tools. One form is assembled from hand-written objects, the other by a script that mutool runs;
 * EveryFieldForm opens the hand-written one and loads its nine widgets. The two readers at the end
 * return what MuPDF and qpdf find in a file, so that a test can compare the engine's work with
 * theirs. Trouble with mutool is added to the running test as a failure, and control still returns
 * to the caller.
 */
#include "FormFixtures.h"

#include "core/forms/VTQFieldObjects.h"

#include <fstream>
#include <sstream>

namespace orlo::test {

namespace {

// Both states point at shared streams: object 15 paints a 10 by 10 square in the middle of its 20
// by 20 box, object 16 paints nothing. The name of the on state is what tells the radio members
// apart.
std::string states(const std::string& on)
{
    return "/AP << /N << /" + on + " 15 0 R /Off 16 0 R >> >>";
}

}  // namespace

std::filesystem::path everyFieldPdf(const FixtureFolder& folder, const std::string& name)
{
    const std::string w = "/Type /Annot /Subtype /Widget /P 3 0 R ";
    // Object numbers follow position, starting at 5, so an entry inserted in the middle would
    // shift the later ones and break the references inside the strings, the list passed to
    // annotPdf and kRadioGroupObject. The group's flags, 49152, are 32768 (radio) plus 16384 (no
    // toggling to off).
    const std::vector<std::string> objects = {
        // 5 text
        "<< " + w + "/FT /Tx /T (name) /V (Ann) /MaxLen 10 /DA (0 0 1 rg /Helv 12 Tf) /Rect [20 250 160 270] >>",
        // 6 check box
        "<< " + w + "/FT /Btn /T (agree) /V /Off /AS /Off " + states("Yes") + " /Rect [20 220 40 240] >>",
        // 7 radio group
        "<< /FT /Btn /Ff 49152 /T (color) /V /Red /Kids [8 0 R 9 0 R 10 0 R] /DA (0 g /Helv 0 Tf) >>",
        "<< " + w + "/Parent 7 0 R /AS /Red " + states("Red") + " /Rect [20 190 40 210] >>",
        "<< " + w + "/Parent 7 0 R /AS /Off " + states("Green") + " /Rect [50 190 70 210] >>",
        "<< " + w + "/Parent 7 0 R /AS /Off " + states("Blue") + " /Rect [80 190 100 210] >>",
        // 11 combo box
        "<< " + w + "/FT /Ch /Ff 131072 /T (size) /Opt [[(S) (Small)] [(M) (Medium)] [(L) (Large)]] /V (M) "
                    "/Rect [20 160 160 180] >>",
        // 12 list box
        "<< " + w + "/FT /Ch /T (fruits) /Opt [(Apple) (Banana) (Cherry)] /V (Banana) /I [1] "
                    "/Rect [20 100 160 150] >>",
        // 13 push button
        "<< " + w + "/FT /Btn /Ff 65536 /T (go) /MK << /CA (Go) >> /Rect [180 250 240 270] >>",
        // 14 signature
        "<< " + w + "/FT /Sig /T (sig1) /Rect [180 180 280 230] >>",
        // 15, 16 check states
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 5 5 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", ""),
        // 17 form, 18 its font
        "<< /Fields [5 0 R 6 0 R 7 0 R 11 0 R 12 0 R 13 0 R 14 0 R] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv 18 0 R >> >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    // The page lists widgets while /Fields lists fields: 7 is absent here, and 8, 9 and 10 are
    // absent there because they hang from 7 by /Kids. Red is therefore annotation index 2.
    return annotPdf(folder, name, objects, "5 0 R 6 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R",
                    "/AcroForm 17 0 R");
}

std::filesystem::path mupdfFilledForm(const FixtureFolder& folder, const std::string& name)
{
    const auto script = folder.file("make-form.js");
    std::ofstream(script) << R"(var doc = new PDFDocument(scriptArgs[0]);
var page = doc.findPage(0);
var annots = doc.newArray();
var fields = doc.newArray();
function str(s) { return doc.newString(s); }
function widget(entries, rect) {
  var d = doc.newDictionary();
  d.put('Type', doc.newName('Annot')); d.put('Subtype', doc.newName('Widget'));
  d.put('Rect', rect); d.put('P', page); d.put('F', 4);
  for (var k in entries) d.put(k, entries[k]);
  var ref = doc.addObject(d);
  annots.push(ref);
  return ref;
}
fields.push(widget({FT: doc.newName('Tx'), T: str('name'), DA: str('0 0 1 rg /Helv 12 Tf'), MaxLen: 20}, [20, 250, 160, 270]));
fields.push(widget({FT: doc.newName('Btn'), T: str('agree'), DA: str('0 g /ZaDb 0 Tf')}, [20, 220, 40, 240]));
var group = doc.addObject(doc.newDictionary());
group.put('FT', doc.newName('Btn')); group.put('Ff', 49152); group.put('T', str('color'));
group.put('DA', str('0 g /ZaDb 0 Tf'));
var kids = doc.newArray();
['Red', 'Green', 'Blue'].forEach(function (on, i) {
  var kid = widget({Parent: group, AS: doc.newName('Off')}, [20 + 30 * i, 190, 40 + 30 * i, 210]);
  var n = doc.newDictionary();
  n.put(on, doc.addStream('', {}));
  n.put('Off', doc.addStream('', {}));
  kid.put('AP', doc.newDictionary()); kid.get('AP').put('N', n);
  kids.push(kid);
});
group.put('Kids', kids);
fields.push(group);
var sizes = doc.newArray();
[['S', 'Small'], ['M', 'Medium'], ['L', 'Large']].forEach(function (p) {
  var pair = doc.newArray(); pair.push(str(p[0])); pair.push(str(p[1])); sizes.push(pair);
});
fields.push(widget({FT: doc.newName('Ch'), Ff: 131072, T: str('size'), Opt: sizes, DA: str('0 g /Helv 10 Tf')}, [20, 160, 160, 180]));
var fruits = doc.newArray();
['Apple', 'Banana', 'Cherry'].forEach(function (s) { fruits.push(str(s)); });
fields.push(widget({FT: doc.newName('Ch'), T: str('fruits'), Opt: fruits, DA: str('0 g /Helv 10 Tf')}, [20, 100, 160, 150]));
var caption = doc.newDictionary(); caption.put('CA', str('Go'));
fields.push(widget({FT: doc.newName('Btn'), Ff: 65536, T: str('go'), MK: caption, DA: str('0 g /Helv 10 Tf')}, [180, 250, 240, 270]));
fields.push(widget({FT: doc.newName('Sig'), T: str('sig1')}, [180, 180, 280, 230]));
page.put('Annots', annots);
var fonts = doc.newDictionary();
fonts.put('Helv', doc.addObject({Type: 'Font', Subtype: 'Type1', BaseFont: 'Helvetica', Encoding: 'WinAnsiEncoding'}));
fonts.put('ZaDb', doc.addObject({Type: 'Font', Subtype: 'Type1', BaseFont: 'ZapfDingbats'}));
var form = doc.newDictionary();
form.put('Fields', fields); form.put('DA', str('0 g /Helv 0 Tf'));
form.put('DR', doc.newDictionary()); form.get('DR').put('Font', fonts);
doc.getTrailer().get('Root').put('AcroForm', doc.addObject(form));
var widgets = doc.loadPage(0).getWidgets();
widgets[0].setTextValue('Zo\u00eb \u4e2d');
widgets[1].toggle();
widgets[3].toggle();
widgets[5].setChoiceValue('M');
widgets[6].setChoiceValue('Cherry');
widgets.forEach(function (w) { w.update(); });
doc.save(scriptArgs[1], 'compress');
)";
    const auto out = folder.file(name);
    const ToolResult made = runTool({"mutool", "run", script.string(), blankPage(folder, "blank-" + name).string(), out.string()});
    // Success is judged by the output file being there. The failure does not stop the test, so the
    // path comes back even when no file was made.
    if (!std::filesystem::exists(out))
        ADD_FAILURE() << "mutool made no form: " << made.output;
    return out;
}

// Members are built in declaration order: the folder must exist before the PDF is written into it,
// and the page must be open before the widgets load from it. Destruction runs the other way,
// widgets first.
EveryFieldForm::EveryFieldForm(const std::string& name) : open(openPage(everyFieldPdf(folder, name)))
{
    for (int i = 0; i < 9; ++i)
        widgets.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
}

pdf_obj* EveryFieldForm::form() { return vtq::fields::acroForm(open.doc->GetDocument(), false); }

std::vector<int> EveryFieldForm::fieldNumbers()
{
    // Read from the document on each call, so later additions show up. The untouched form gives 5,
    // 6, 7, 11, 12, 13, 14.
    std::vector<int> numbers;
    pdf_obj* fields = vtq::fields::entry(form(), "Fields");
    for (int i = 0; i < vtq::fields::arrayLength(fields); ++i)
        numbers.push_back(vtq::fields::objectNumber(vtq::fields::arrayItem(fields, i)));
    return numbers;
}

std::filesystem::path EveryFieldForm::save(const std::string& name)
{
    saveAndJson(*open.doc, folder, name);
    return folder.file(name);
}

// The script pairs widget i with /Annots entry i, so the first page must hold widgets and no other
// annotations, or names would slip against types. A radio member without /T takes its name from
// /Parent, within 32 steps so that a looped chain ends. A ticked box reads as
// checkbox|agree|Yes|on.
std::vector<std::string> mutoolWidgets(const std::filesystem::path& file)
{
    const std::filesystem::path script = file.parent_path() / "widgets.js";
    {
        // The inner scope closes the stream, so the whole script is on disk before mutool starts.
        std::ofstream out(script);
        out << "var doc = new PDFDocument(scriptArgs[0]);\n"
               "function has(x) { return x !== undefined && x !== null && !x.isNull(); }\n"
               "function fieldName(o) {\n"
               "  for (var d = 0; d < 32 && has(o); ++d) {\n"
               "    var t = o.get('T');\n"
               "    if (has(t)) return t.asString();\n"
               "    o = o.get('Parent');\n"
               "  }\n"
               "  return '';\n"
               "}\n"
               "var widgets = doc.loadPage(0).getWidgets();\n"
               "var annots = doc.findPage(0).get('Annots');\n"
               "for (var i = 0; i < widgets.length; ++i) {\n"
               "  var w = widgets[i];\n"
               "  var o = annots.get(i);\n"
               "  var as = o.get('AS');\n"
               "  var value = '';\n"
               "  try { value = w.getValue(); } catch (e) {}\n"
               "  var on = has(as) && as.toString() != '/Off';\n"
               "  print(w.getFieldType() + '|' + fieldName(o) + '|' + value + '|' + (on ? 'on' : 'off'));\n"
               "}\n";
    }
    const ToolResult result = runTool({"mutool", "run", script.string(), file.string()});
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    // Lines without a bar, such as tool messages, are dropped.
    for (std::string line; std::getline(in, line);)
        if (line.find('|') != std::string::npos)
            lines.push_back(line);
    // An empty list is still returned, so callers should assert the size before they index it.
    if (lines.empty())
        ADD_FAILURE() << "mutool read no widgets: " << result.output;
    return lines;
}

std::string qpdfAcroForm(const std::filesystem::path& file)
{
    return runTool({"qpdf", "--json", "--json-key=acroform", file.string()}).output;
}

}  // namespace orlo::test
