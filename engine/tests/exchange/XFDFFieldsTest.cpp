/*
 * Exercises the exchange of form values and widget records between PDF documents and XFDF text, in
 * both directions. Most tests open a small fixture PDF, run an export or import function, and then
 * look at the parsed XML or at raw PDF objects fetched by number. Exported text arrives as a
 * buffer that the test releases with delete[] once it is parsed. The helpers flatten element trees
 * and PDF objects into short strings, so that one comparison covers a whole structure. Saved
 * results also go through outside tools, which catch damage that the engine's own reader might
 * accept.
 */
#include "ExchangeFixtures.h"
#include "RenderTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFExchange.h"
#include "core/exchange/VTQXFDFFields.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using namespace orlo::test;

namespace {

fz_context* C() { return vtq::ctx(); }

// Returns a new reference, which the caller must drop.
pdf_obj* object(VTQPDFDocument& doc, int number) { return pdf_load_object(C(), doc.GetDocument(), number); }

// The path may go through nested dictionaries, as in "V/Type". The value found is borrowed from
// the object, so it is turned into text before the object is dropped.
std::string entry(VTQPDFDocument& doc, int number, const char* path)
{
    pdf_obj* obj = object(doc, number);
    std::string out = printed(pdf_dict_getp(C(), obj, path));
    pdf_drop_obj(C(), obj);
    return out;
}

// One "field" element as "name=value[kid,kid]".
std::string fieldText(const tinyxml2::XMLElement* e)
{
    // A missing name gives an empty string, while a value element without text still adds the
    // equals sign, as in "sig=".
    std::string out = e->Attribute("name") ? e->Attribute("name") : "";
    if (const tinyxml2::XMLElement* v = e->FirstChildElement("value"))
        out += "=" + std::string(v->GetText() ? v->GetText() : "");
    std::string kids;
    // Kids are counted rather than testing the joined text, because a kid with neither name nor
    // value adds nothing to it. Two such kids give "[,]" and a single one gives "[]".
    int count = 0;
    for (const tinyxml2::XMLElement* k = e->FirstChildElement("field"); k; k = k->NextSiblingElement("field"))
        kids += (count++ ? "," : "") + fieldText(k);
    return count ? out + "[" + kids + "]" : out;
}

// Elements belong to the XML document, so the caller must hold the returned pointer for as long as
// it uses them. A parse error is only recorded as a test failure and the document is returned
// anyway. Whitespace is preserved so that field values compare exactly.
std::unique_ptr<tinyxml2::XMLDocument> parsed(const char* text)
{
    auto xml = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    EXPECT_EQ(xml->Parse(text), tinyxml2::XML_SUCCESS);
    return xml;
}

}  // namespace

TEST(XFDFFields, FieldTreeExport)
{
    FixtureFolder folder;
    auto doc = open(formPdf(folder, "form.pdf"));
    // Starts at a value no text can have, so an export that leaves the length unset fails the
    // check below.
    int length = -1;
    char* text = VTQExportWidgetsToXFDF(doc.get(), &length, L"form.pdf");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, int(std::strlen(text)));
    auto xml = parsed(text);
    const auto xfdf = folder.file("fields.xfdf");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before xmllint reads it.
    std::ofstream(xfdf) << text;
    EXPECT_EQ(runTool({"xmllint", "--noout", xfdf.string()}).exitCode, 0);
    // The XML parser works on its own copy of the text, so the tree stays usable after this.
    delete[] text;

    std::vector<std::string> fields;
    for (const tinyxml2::XMLElement* e = xml->FirstChildElement()->FirstChildElement("fields")->FirstChildElement(); e;
         e = e->NextSiblingElement())
        fields.push_back(fieldText(e));
    // The radio group's state 1 is its second export value; its widgets have no names.
    EXPECT_EQ(fields, (std::vector<std::string>{"name=Alice", "choice=Blue[,]", "agree=Off", "pick", "a[b=x]", "sig="}));
    // The name given to the export call comes back as the href of the f element.
    EXPECT_STREQ(xml->FirstChildElement()->FirstChildElement("f")->Attribute("href"), "form.pdf");

    // No form: nothing to export.
    auto blank = open(annotPdf(folder, "blank.pdf", {}, ""));
    // The null result leaves no buffer to release.
    EXPECT_EQ(VTQExportWidgetsToXFDF(blank.get(), &length, L""), nullptr);
}

// A nested name is joined to its parents with dots, so b inside a becomes "a.b", and a itself,
// having no value, gets no entry. The first c is stored with an empty value and the later c does
// not replace it. A field with only rich text is left out of the map.
TEST(XFDFFields, FullNamesFromTheTree)
{
    auto xml = parsed("<fields><field name=\"a\"><field name=\"b\"><value>x</value></field></field>"
                      "<field name=\"c\"/><field name=\"c\"><value>later</value></field>"
                      "<field name=\"r\"><value-richtext>rich</value-richtext></field></fields>");
    FieldValueMap values;
    for (const tinyxml2::XMLElement* e = xml->FirstChildElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        GetFullName(e, "", values);
    EXPECT_EQ(values, (FieldValueMap{{L"a.b", L"x"}, {L"c", L""}}));
}

// One import fills each kind of field, then the objects are read by their number in the fixture
// file to see which keys were written.
TEST(XFDFFields, ValuesImportByKind)
{
    FixtureFolder folder;
    auto doc = open(formPdf(folder, "form.pdf"));
    std::string text =
        "<xfdf><fields><field name=\"name\"><value>Bob</value></field>"
        "<field name=\"choice\"><value>Red</value></field>"
        "<field name=\"agree\"><value>Yes</value></field>"
        "<field name=\"pick\"><value>B</value></field>"
        "<field name=\"a\"><field name=\"b\"><value>y</value></field></field></fields></xfdf>";
    ASSERT_TRUE(VTQImportWidgetsToXFDF(doc.get(), text.data(), int(text.size())));
    EXPECT_EQ(entry(*doc, 5, "V"), "(Bob)");
    // Red is the group's first export value, so it is stored as state 0. The widget with that
    // state is switched on and its sibling is set to Off.
    EXPECT_EQ(entry(*doc, 6, "V"), "/0");
    EXPECT_EQ(entry(*doc, 7, "AS"), "/0");
    EXPECT_EQ(entry(*doc, 8, "AS"), "/Off");
    // For this check box too the value becomes a state name, /0 rather than /Yes, and V and AS
    // must agree for the box to show what it holds.
    EXPECT_EQ(entry(*doc, 9, "V"), "/0");
    EXPECT_EQ(entry(*doc, 9, "AS"), "/0");
    // A list choice is written to three keys: the value, the default value and the index. B is the
    // second option, hence index 1.
    EXPECT_EQ(entry(*doc, 10, "V"), "(B)");
    EXPECT_EQ(entry(*doc, 10, "DV"), "(B)");
    EXPECT_EQ(entry(*doc, 10, "I"), "[1]");
    // A nested field is found by its full name; a field the file does not name keeps its value.
    EXPECT_EQ(entry(*doc, 12, "V"), "(y)");
    EXPECT_EQ(entry(*doc, 13, "V/Type"), "/Sig");

    // Without a fields element the import reports false. The last argument is the byte length of
    // the literal and must change along with it.
    EXPECT_FALSE(VTQImportWidgetsToXFDF(doc.get(), "<xfdf><annots/></xfdf>", 22));
    const auto saved = folder.file("filled.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));
}

// Calls setValue directly on dictionaries parsed from text, so each rule is tested without a whole
// form around it.
TEST(XFDFFields, SetValueRules)
{
    pdf_document* doc = pdf_create_document(C());
    struct Case {
        const char* kind;
        const char* dict;
        std::wstring value;
        const char* key;
        const char* expected;
    } cases[] = {
        {"checkbox", "<< >>", L"", "AS", "/Off"},
        {"checkbox", "<< >>", L"On", "V", "/On"},
        {"checkbox", "<< /Opt [(Yes) (No)] >>", L"No", "AS", "/1"},
        {"checkbox", "<< /Opt [(Yes)] >>", L"Maybe", "V", "/Off"},
        {"radiobutton", "<< /V /0 /Opt [(A)] >>", L"Z", "V", "/0"},
        {"radiobutton", "<< >>", L"On", "AS", "/On"},
        {"listbox", "<< >>", L"free", "V", "(free)"},
        {"listbox", "<< /Opt [(A) [(B) (Bee)]] /I [0] >>", L"none", "I", "[0]"},
        {"combobox", "<< /Opt [(A) (A)] >>", L"A", "I", "[1]"},
        {"textfield", "<< >>", L"\u00e9t\u00e9", "V", "<E974E9>"},
        {"textfield", "<< /Opt [(x)] >>", L"y", "V", "(none)"},
        {"pushbutton", "<< >>", L"p", "V", "(p)"},
    };
    for (const Case& c : cases) {
        // The stream reads the literal in place without copying it, which works because the
        // literal outlives the stream.
        fz_stream* stream = fz_open_memory(C(), reinterpret_cast<const unsigned char*>(c.dict), std::strlen(c.dict));
        pdf_lexbuf lexbuf;
        pdf_lexbuf_init(C(), &lexbuf, PDF_LEXBUF_SMALL);
        pdf_obj* dict = pdf_parse_stm_obj(C(), doc, stream, &lexbuf);
        // The lexer buffer may have grown on the heap while parsing, so each init needs this
        // matching call.
        pdf_lexbuf_fin(C(), &lexbuf);
        fz_drop_stream(C(), stream);
        setValue(c.kind, c.value, dict);
        // The kind and dictionary are added to the message because all cases share this one line.
        EXPECT_EQ(printed(pdf_dict_gets(C(), dict, c.key)), c.expected) << c.kind << " " << c.dict;
        pdf_drop_obj(C(), dict);
    }
    pdf_drop_document(C(), doc);
}

// Widget records carry appearance and flags as well as values. They are exported from the form,
// read into an empty page as fields, and finally the signature alone is read in as a plain
// annotation.
TEST(XFDFFields, WidgetRecordsBothWays)
{
    FixtureFolder folder;
    auto doc = open(formPdf(folder, "form.pdf"));
    int length = 0;
    char* text = VTQExportCustomWidgetsToXFDF(doc.get(), &length);
    ASSERT_NE(text, nullptr);
    auto xml = parsed(text);
    delete[] text;
    const tinyxml2::XMLElement* widgets = xml->FirstChildElement()->FirstChildElement("widgets");
    // Keyed by element name and field name. Widgets that share both would overwrite one another
    // here, so the radio buttons are counted by a separate walk.
    std::map<std::string, const tinyxml2::XMLElement*> byField;
    for (const tinyxml2::XMLElement* e = widgets->FirstChildElement(); e; e = e->NextSiblingElement())
        byField[std::string(e->Name()) + ":" + (e->Attribute("fieldname") ? e->Attribute("fieldname") : "")] = e;
    // Looking up an absent key inserts a null pointer, so the assertion below is what detects a
    // missing record.
    const tinyxml2::XMLElement* field = byField["textfield:name"];
    ASSERT_NE(field, nullptr);
    // Flags are written as a decimal number with six places; the import has to turn this back into
    // the integer 4096.
    EXPECT_STREQ(field->Attribute("fieldflags"), "4096.000000");
    EXPECT_STREQ(field->Attribute("justification"), "centered");
    EXPECT_STREQ(field->Attribute("border-color"), "#FF0000");
    EXPECT_STREQ(field->Attribute("background-color"), "#0000FF");
    EXPECT_STREQ(field->FirstChildElement("value")->GetText(), "Alice");
    const tinyxml2::XMLElement* box = byField["checkbox:agree"];
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->Attribute("style"), "2");
    EXPECT_STREQ(box->FirstChildElement("value")->GetText(), "Off");
    EXPECT_NE(box->FirstChildElement("appearance"), nullptr);
    int radios = 0;
    for (const tinyxml2::XMLElement* e = widgets->FirstChildElement("radiobutton"); e;
         e = e->NextSiblingElement("radiobutton"))
        ++radios;
    EXPECT_EQ(radios, 2);
    EXPECT_NE(byField["listbox:pick"], nullptr);
    const tinyxml2::XMLElement* sig = byField["signature:sig"];
    ASSERT_NE(sig, nullptr);
    EXPECT_STREQ(sig->Attribute("signed"), "true");
    ASSERT_NE(sig->FirstChildElement("image"), nullptr);

    // Read into a blank page: text field, check box and signature; lists and radios are skipped.
    tinyxml2::XMLPrinter printer;
    xml->Print(&printer);
    std::string all = printer.CStr();
    auto blank = open(annotPdf(folder, "blank.pdf", {}, ""));
    // The two null arguments are the font path and font name, which a later test supplies.
    ASSERT_TRUE(VTQImportCustomWidgetsToXFDF(blank.get(), all.data(), int(all.size()), nullptr, nullptr));
    pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), blank->GetDocument(), 0), PDF_NAME(Annots));
    ASSERT_EQ(pdf_array_len(C(), annots), 4);  // name, agree, b, sig
    std::map<std::string, pdf_obj*> made;
    for (int i = 0; i < pdf_array_len(C(), annots); ++i) {
        // The array keeps ownership of its items, so these pointers hold only while the blank
        // document stays open.
        pdf_obj* a = pdf_array_get(C(), annots, i);
        made[vtq::nav::textOf(pdf_dict_get(C(), a, PDF_NAME(T)))] = a;
    }
    EXPECT_EQ(printed(pdf_dict_get(C(), made["name"], PDF_NAME(Ff))), "4096");
    EXPECT_EQ(printed(pdf_dict_get(C(), made["name"], PDF_NAME(V))), "(Alice)");
    // Q 1 is the PDF form of the "centered" justification in the record.
    EXPECT_EQ(printed(pdf_dict_get(C(), made["name"], PDF_NAME(Q))), "1");
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), made["name"], "AP/N")));
    EXPECT_EQ(printed(pdf_dict_get(C(), made["agree"], PDF_NAME(AS))), "/Off");
    // A check box has one appearance per state, so N is a dictionary here, where the text field
    // has a single stream.
    EXPECT_TRUE(pdf_is_dict(C(), pdf_dict_getp(C(), made["agree"], "AP/N")));
    EXPECT_EQ(printed(pdf_dict_getp(C(), made["sig"], "V/Type")), "/Sig");
    // The value dictionary is rebuilt with a Contents string of a single space.
    EXPECT_EQ(printed(pdf_dict_getp(C(), made["sig"], "V/Contents")), "( )");
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), made["sig"], "AP/N")));
    const auto saved = folder.file("widgets.pdf");
    ASSERT_TRUE(blank->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));

    // Sign to annotation: the signature becomes an image stamp, no field.
    auto stamped = open(annotPdf(folder, "blank2.pdf", {}, ""));
    std::string sigOnly = "<xfdf><widgets>";
    tinyxml2::XMLPrinter one;
    // Prints just this element and its children. It still belongs to the exported tree, so that
    // tree must be alive here.
    sig->Accept(&one);
    sigOnly += one.CStr();
    // The combo box record must add nothing to the page, which is why one annotation is expected
    // below.
    sigOnly += "<combobox page=\"0\"/></widgets></xfdf>";
    ASSERT_TRUE(VTQImportCustomWidgets_SignToAnnotaitonToXFDF(stamped.get(), sigOnly.data(), int(sigOnly.size()),
                                                               nullptr, nullptr));
    pdf_obj* list = pdf_dict_get(C(), pdf_lookup_page_obj(C(), stamped->GetDocument(), 0), PDF_NAME(Annots));
    ASSERT_EQ(pdf_array_len(C(), list), 1);
    pdf_obj* stamp = pdf_array_get(C(), list, 0);
    EXPECT_EQ(printed(pdf_dict_get(C(), stamp, PDF_NAME(Subtype))), "/Stamp");
    EXPECT_EQ(printed(pdf_dict_getp(C(), stamp, "VTQKEY_VTQSTAMP/VTQKEY_STAMPTYPE")), "/VTQVAL_STAMPTYPE_IMAGE");
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), stamp, "AP/N")));
    EXPECT_EQ(pdf_dict_get(C(), stamp, PDF_NAME(FT)), nullptr);
    // The stamp shows the signature's red face where the signature was.
    const auto out = folder.file("stamped.pdf");
    ASSERT_TRUE(stamped->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    // At 72 dots per inch one point is one pixel, so page coordinates can be used directly as
    // pixel positions.
    auto drawn = runTool({"mutool", "draw", "-q", "-r", "72", "-o", folder.file("s.ppm").string(), out.string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    PpmImage page = readPpm(folder.file("s.ppm"));
    // Image rows count from the top and PDF heights from the bottom, hence 300 - 35. The mask
    // drops the low four bits of each channel, so a slightly different red still passes. The
    // second point lies outside the stamp and must be pure white.
    EXPECT_EQ(page.at(225, 300 - 35) & 0xF0F0F0, 0xF00000u);
    EXPECT_EQ(page.at(100, 150), 0xFFFFFFu);
}

TEST(XFDFFields, WidgetRecordNamesAndDates)
{
    FixtureFolder folder;
    auto doc = open(formPdf(folder, "form.pdf"));
    // Only records of the fields listed here are exported, so exactly one element is expected.
    std::vector<const char*> names = {"name"};
    int length = 0;
    char* text = VTQExportCustomWidgetsToXFDF(doc.get(), &length, &names);
    auto xml = parsed(text);
    delete[] text;
    const tinyxml2::XMLElement* widgets = xml->FirstChildElement()->FirstChildElement("widgets");
    ASSERT_NE(widgets->FirstChildElement(), nullptr);
    EXPECT_EQ(widgets->FirstChildElement()->NextSiblingElement(), nullptr);
    // A list that matches nothing still gives a document with an empty widgets element, not a null
    // result.
    std::vector<const char*> none = {"nothing"};
    text = VTQExportCustomWidgetsToXFDF(doc.get(), &length, &none);
    // Replacing the document destroys the previous tree, so the widgets pointer above must not be
    // used from here on.
    xml = parsed(text);
    delete[] text;
    EXPECT_EQ(xml->FirstChildElement()->FirstChildElement("widgets")->FirstChildElement(), nullptr);

    // A date field is single-line and marked; its appearance uses the font given.
    auto blank = open(annotPdf(folder, "blank.pdf", {}, ""));
    std::string record = "<xfdf><widgets><textfield page=\"0\" rect=\"10,10,150,30\" fieldname=\"when\" "
                         "fieldflags=\"4096.000000\" textfield-spe=\"textfield-date\"><value>2026-12-19</value>"
                         "</textfield></widgets></xfdf>";
    ASSERT_TRUE(VTQImportCustomWidgetsToXFDF(blank.get(), record.data(), int(record.size()),
                                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans"));
    pdf_obj* made = pdf_array_get(C(), pdf_dict_get(C(), pdf_lookup_page_obj(C(), blank->GetDocument(), 0),
                                                    PDF_NAME(Annots)), 0);
    EXPECT_EQ(printed(pdf_dict_gets(C(), made, "VTQKEY_TEXTFIELD_SPE")), "/VTQVAL_TEXTFIELD_DATE");
    // The record asks for flag 4096, which means multi-line, and the import must clear it for a
    // date. Masking leaves the other flags free to vary.
    EXPECT_EQ(pdf_to_int(C(), pdf_dict_get(C(), made, PDF_NAME(Ff))) & 4096, 0);
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), made, "AP/N")));
}

// Objects are numbered by their place in the list, so the top field is object 4 and its kid is
// object 5. The kid lists both its parent and itself as kids, which would send a plain recursive
// walk round forever.
TEST(XFDFFields, KidsThatLoopBack)
{
    FixtureFolder folder;
    auto doc = open(makeRawPdf(folder, "loop.pdf",
                               {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
                                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
                                "<< /T (top) /Kids [5 0 R] >>", "<< /T (kid) /Kids [4 0 R 5 0 R] /Parent 4 0 R >>"}));
    int length = 0;
    char* text = VTQExportWidgetsToXFDF(doc.get(), &length, L"");
    ASSERT_NE(text, nullptr);
    auto xml = parsed(text);
    delete[] text;
    // Each field appears once and the looping references leave no trace; an empty element for each
    // would have shown as "top[kid[,]]".
    EXPECT_EQ(fieldText(xml->FirstChildElement()->FirstChildElement("fields")->FirstChildElement()), "top[kid]");
}
