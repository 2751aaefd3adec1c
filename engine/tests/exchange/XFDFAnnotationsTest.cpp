/*
 * Checks how annotations travel through XFDF text and files, by driving the exchange functions on
 * small PDFs built on the spot and looking at the resulting MuPDF dictionaries. The tests take one
 * of three paths: export a built document and inspect the parsed XML, import a hand-written record
 * and inspect the new annotation, or export and import in turn and compare both ends. The helpers
 * in the unnamed namespace serve these paths: rectangles and colours become comparable strings,
 * XML elements are looked up by kind and name, and one record is read into a blank page. Objects
 * taken from a document are borrowed, so the document must outlive them. The later tests call the
 * hexadecimal, Base64, coordinate and inherited-key functions directly.
 */
#include "ExchangeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFAnnotations.h"
#include "core/exchange/VTQXFDFExchange.h"
#include "core/navigation/VTQNavigationHelpers.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace orlo::test;

namespace {

// MuPDF objects have to be used with the context family they were made in, so the helpers and the
// tests reach for the engine's own context here instead of creating a second one.
fz_context* C() { return vtq::ctx(); }

// The rectangle comes out with its smaller coordinates first, so [10 10 0 0] and [0 0 10 10] both
// read "0 0 10 10". The %g format keeps six significant digits, which hides float noise that an
// exact comparison of the coordinates would trip over.
std::string rectOf(pdf_obj* dict)
{
    fz_rect r = pdf_to_rect(C(), pdf_dict_get(C(), dict, PDF_NAME(Rect)));
    char buffer[96];
    orlo::test::cSnprintf(buffer, sizeof buffer, "%g %g %g %g", r.x0, r.y0, r.x1, r.y1);
    return buffer;
}

// Each component is scaled to 0-255 and rounded to the nearest whole number, so 0.5 gives 127.5 +
// 0.5 = 128 and a colour that went through two-digit hexadecimal still compares equal. An absent
// key has array length 0 and gives an empty string, so two annotations without the colour also
// compare equal.
std::string colorOf(pdf_obj* dict, pdf_obj* key)
{
    pdf_obj* c = pdf_dict_get(C(), dict, key);
    std::string out;
    for (int i = 0; i < pdf_array_len(C(), c); ++i)
        out += (i ? " " : "") + std::to_string(int(pdf_to_real(C(), pdf_array_get(C(), c, i)) * 255 + 0.5f));
    return out;
}

// The caller owns the returned document and has to delete it; the tests put it straight into a
// unique_ptr. A parse error is recorded with EXPECT because ASSERT cannot be used in a function
// that returns a value, so the document comes back even then. White space is preserved so that
// text content can be compared exactly.
tinyxml2::XMLDocument* parsed(const std::string& text)
{
    auto* xml = new tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
    EXPECT_EQ(xml->Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS) << text;
    return xml;
}

// The record elements of an exported "annots" group, by element name then "name".
std::map<std::string, const tinyxml2::XMLElement*> records(const tinyxml2::XMLDocument& xml)
{
    // Keys look like "text:N1", and a record without a name is found under "link:" and the like.
    // Of two records with the same kind and name the later one replaces the earlier. The element
    // pointers belong to the XML document, so the map is of use only while that document lives.
    std::map<std::string, const tinyxml2::XMLElement*> out;
    // The root is taken whatever its name is. Without an "annots" group the map stays empty
    // instead of failing here.
    const tinyxml2::XMLElement* group = xml.FirstChildElement()->FirstChildElement("annots");
    for (const tinyxml2::XMLElement* e = group ? group->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        out[std::string(e->Name()) + ":" + (e->Attribute("name") ? e->Attribute("name") : "")] = e;
    return out;
}

// One record read into a fresh blank page: the new annotation's dictionary (null if none).
struct Imported {
    // Members are destroyed in reverse order, so the document is closed before the folder that
    // holds its file is destroyed. Keep the folder declared first.
    FixtureFolder folder;
    std::unique_ptr<VTQPDFDocument> doc;
    // Borrowed from the document's page, not owned: it must not be dropped, and it is valid only
    // while this struct is alive.
    pdf_obj* dict = nullptr;
};

// Wraps the record in a minimal file, imports it and hands back the first annotation of the first
// page. The import itself must succeed even for a record that creates nothing; callers tell that
// case by the null dictionary. The result also carries the document, so a caller has to hold on to
// it while looking at the dictionary.
std::unique_ptr<Imported> importOne(const std::string& record)
{
    auto out = std::make_unique<Imported>();
    out->doc = open(annotPdf(out->folder, "blank.pdf", {}, ""));
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xfdf><annots>" + record + "</annots></xfdf>";
    EXPECT_TRUE(VTQImportAnnotaitonsToXFDF(out->doc.get(), text.data(), int(text.size())));
    pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), out->doc->GetDocument(), 0), PDF_NAME(Annots));
    if (pdf_array_len(C(), annots) > 0)
        out->dict = pdf_array_get(C(), annots, 0);
    return out;
}

}  // namespace

TEST(XFDFAnnotations, EveryKindRoundTrips)
{
    FixtureFolder folder;
    auto source = open(annotPdf(folder, "kinds.pdf", kEveryKind, kEveryKindListed));
    // Starts at a value no export can give, so the comparison below shows that the length was
    // really written and counts the bytes of the text.
    int length = -1;
    std::string text = VTQExprotAnnotaitonsToXFDF(source.get(), &length, VTQ_EXCHANGE_ALL);
    ASSERT_EQ(length, int(text.size()));
    const auto xfdf = folder.file("kinds.xfdf");
    std::ofstream(xfdf) << text;
    // A second XML parser judges the text, so a mistake that the writer and tinyxml2 happen to
    // share would still show.
    EXPECT_EQ(runTool({"xmllint", "--noout", xfdf.string()}).exitCode, 0) << text;

    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(text));
    auto written = records(*xml);
    // Widgets and pop-ups have no records of their own.
    for (const char* skipped : {"widget:", "popup:"})
        EXPECT_EQ(written.count(skipped), 0u) << skipped;
    // These kinds are looked up by their full key, which proves both the element name chosen for
    // the subtype and that the annotation's name went out with it.
    for (const char* only : {"caret:CA1", "fileattachment:FA1", "redact:RD1"})
        EXPECT_EQ(written.count(only), 1u) << only;

    auto target = open(annotPdf(folder, "blank.pdf", {}, ""));
    ASSERT_TRUE(VTQImportAnnotaitonsToXFDF(target.get(), text.data(), int(text.size())));
    auto before = byName(*source);
    auto after = byName(*target);
    for (const char* absent : {"Widget"})
        EXPECT_EQ(after.count(absent), 0u) << absent;

    // One row for each annotation that has to arrive, found by its name. A false flag only skips a
    // check: it does not claim that the appearance is missing or that the rectangle has changed.
    // Rows that leave out the last value take its default, true.
    const struct {
        const char* name;
        const char* subtype;
        bool appearance;
        bool keepsRect = true;  // lines and polygons get the box of what their appearance draws
    } kinds[] = {
        {"N1", "Text", true},       {"R1", "Text", false},     {"H1", "Highlight", true}, {"U1", "Underline", true},
        {"S1", "StrikeOut", true},  {"Q1", "Squiggly", true},  {"L1", "Line", true, false},      {"SQ1", "Square", true},
        {"C1", "Circle", true},     {"PG1", "Polygon", true, false},  {"PL1", "PolyLine", true, false}, {"I1", "Ink", true},
        {"F1", "FreeText", true},   {"K1", "Link", false},     {"ST1", "Stamp", true},    {"SO1", "Sound", false},
        {"CA1", "Caret", false},    {"RD1", "Redact", false},  {"FA1", "FileAttachment", false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // This must stop the test, because the lookup with [] below would insert a null entry for
        // a missing name and the later checks would then run on nothing.
        ASSERT_EQ(after.count(k.name), 1u);
        pdf_obj* a = after[k.name];
        pdf_obj* b = before[k.name];
        EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), a, PDF_NAME(Subtype))), k.subtype);
        if (k.keepsRect) {
            EXPECT_EQ(rectOf(a), rectOf(b));
        }
        EXPECT_EQ(colorOf(a, PDF_NAME(C)), colorOf(b, PDF_NAME(C)));
        EXPECT_EQ(vtq::nav::textOf(pdf_dict_get(C(), a, PDF_NAME(Contents))),
                  vtq::nav::textOf(pdf_dict_get(C(), b, PDF_NAME(Contents))));
        if (k.appearance) {
            EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), a, "AP/N")));
        }
    }
    // The reply points at the new note, which has its pop-up.
    EXPECT_EQ(pdf_to_num(C(), pdf_dict_get(C(), after["R1"], PDF_NAME(IRT))), pdf_to_num(C(), after["N1"]));
    // The pop-up had no record of its own in the text, so it can only have been made from what the
    // note's record says, including that it is open.
    pdf_obj* popup = pdf_dict_get(C(), after["N1"], PDF_NAME(Popup));
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), popup, PDF_NAME(Subtype))), "Popup");
    EXPECT_TRUE(pdf_to_bool(C(), pdf_dict_get(C(), popup, PDF_NAME(Open))));
    EXPECT_EQ(colorOf(after["SQ1"], PDF_NAME(IC)), "0 255 0");
    // Two strokes have to stay two arrays; joined into one they would draw a line between the
    // gestures. The polygon's six numbers are three corners of x and y.
    EXPECT_EQ(pdf_array_len(C(), pdf_dict_get(C(), after["I1"], PDF_NAME(InkList))), 2);
    EXPECT_EQ(pdf_array_len(C(), pdf_dict_get(C(), after["PG1"], PDF_NAME(Vertices))), 6);
    EXPECT_STREQ(pdf_to_str_buf(C(), pdf_dict_getp(C(), after["K1"], "A/URI")), "https://example.org/");
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_getp(C(), after["ST1"], "VTQKEY_VTQSTAMP/VTQKEY_STAMPTYPE")),
                 "VTQVAL_STAMPTYPE_STANDARD");
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), after["ST1"], PDF_NAME(Name))), "Approved");
    pdf_obj* sound = pdf_dict_get(C(), after["SO1"], PDF_NAME(Sound));
    // The stream check stops the test first, because loading the data of an object that is not a
    // stream makes MuPDF raise an error. The same holds for the attached file below.
    ASSERT_TRUE(pdf_is_stream(C(), sound));
    EXPECT_EQ(pdf_to_int(C(), pdf_dict_get(C(), sound, PDF_NAME(B))), 8);
    pdf_obj* attached = pdf_dict_getp(C(), after["FA1"], "FS/EF/F");
    ASSERT_TRUE(pdf_is_stream(C(), attached));
    EXPECT_EQ(vtq::nav::textOf(pdf_dict_getp(C(), after["FA1"], "FS/F")), "a.txt");
    fz_buffer* file = pdf_load_stream(C(), attached);
    unsigned char* fileBytes = nullptr;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fileBytes), fz_buffer_storage(C(), file, &fileBytes)), "hello");
    fz_drop_buffer(C(), file);
    fz_buffer* data = pdf_load_stream(C(), sound);
    unsigned char* bytes = nullptr;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), fz_buffer_storage(C(), data, &bytes)),
              std::string("\x01\x02\x03\x04", 4));
    fz_drop_buffer(C(), data);

    // The imported objects are also written out and checked by qpdf, which catches damage that the
    // in-memory dictionaries would not show, such as a reference to an object that is not there.
    const auto saved = folder.file("imported.pdf");
    ASSERT_TRUE(target->SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));
}

TEST(XFDFAnnotations, WhatTheWriterLeavesOutAndNames)
{
    FixtureFolder folder;
    // The objects given here are numbered from 5 in the order listed, so the ten annotations are 5
    // to 14 and the last argument puts them on the page in that order. Adding or moving one means
    // renumbering that list and the indexes used below.
    auto doc = open(annotPdf(
        folder, "writer.pdf",
        {"<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /handwriteType 1 /InkList [[0 0 5 5]] >>",
         "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /handwriteType 2 /InkList [[0 0 5 5]] /NM (I2) >>",
         "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /vtqhandwriteType 1 >>",
         "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /VTQ_STAMP_SIGNATURE false >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /RC (<body><p>rich</p></body>) /Contents (plain) >>",
         "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /NM (SQ) /Rotate 90 /Vertices [0 0 10 0 10 10 0 10] >>",
         "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /NM (ST) /Rotate 0 >>",
         "<< /Type /Annot /Subtype /Circle /Rect [0 0 10 10] /NM (CI) /SRect [1 2 3 4.5] >>",
         "<< /Type /Annot /Subtype /Polygon /Rect [0 0 10 10] /NM (PG) /Vertices [1 2 3 4 5] /Rotate 90 >>",
         "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /NM (I3) /InkList [[] [1 2 3 4]] >>"},
        "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R"));
    // No scope is given, so this also shows that the default export takes these kinds, and that a
    // null length pointer is accepted.
    std::string text = VTQExprotAnnotaitonsToXFDF(doc.get(), nullptr);
    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(text));
    const tinyxml2::XMLElement* group = xml->FirstChildElement("xfdf")->FirstChildElement("annots");
    std::vector<const tinyxml2::XMLElement*> all;
    for (const tinyxml2::XMLElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement())
        all.push_back(e);
    // Handwriting (either key) and signature stamps are markups like any other.
    ASSERT_EQ(all.size(), 10u) << text;
    EXPECT_STREQ(all[0]->Name(), "ink");
    EXPECT_STREQ(all[0]->Attribute("handwriteType"), "1");
    EXPECT_STREQ(all[1]->Attribute("handwriteType"), "2");
    EXPECT_STREQ(all[2]->Attribute("vtqhandwriteType"), "1");
    EXPECT_STREQ(all[3]->Name(), "stamp");
    EXPECT_STREQ(all[3]->Attribute("VTQ_STAMP_SIGNATURE"), "yes");
    all.erase(all.begin(), all.begin() + 3);  // the records below are numbered from the signature

    // The free text had no "NM": the export gave it one, and the document stays as it was; only its
    // rich text leaves.
    const tinyxml2::XMLElement* free = all[1];
    EXPECT_STREQ(free->Name(), "freetext");
    std::string name = free->Attribute("name");
    // Only the form of the made-up name is checked, 32 digits or capital letters, since its value
    // cannot be known beforehand.
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << name;
    pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc->GetDocument(), 0), PDF_NAME(Annots));
    // Index 4 is the free text, the fifth annotation of the page. The list of XML elements lost
    // its first three entries above, which is why the same annotation is index 1 there; the page's
    // array was not shortened.
    EXPECT_EQ(pdf_dict_gets(C(), pdf_array_get(C(), annots, 4), "NM"), nullptr);
    EXPECT_NE(free->FirstChildElement("contents-richtext"), nullptr);
    EXPECT_EQ(free->FirstChildElement("contents"), nullptr);
    EXPECT_STREQ(free->FirstChildElement("contents-richtext")->GetText(), "<body><p>rich</p></body>");

    // The number formats differ and both are pinned: the square's turn is written as "90" and the
    // stamp's with six decimals. The stamp also shows that a turn of 0 is written out and not
    // treated as absent.
    EXPECT_STREQ(all[2]->Attribute("rotation"), "90");
    EXPECT_NE(all[2]->FirstChildElement("vertices"), nullptr);
    EXPECT_STREQ(all[3]->Attribute("rotation"), "0.000000");
    EXPECT_STREQ(all[4]->Attribute("VTQ_KEY_SRECT"), "1,2,3,4.5");
    // Five numbers give an empty corner list; a polygon's turn is not written.
    const tinyxml2::XMLElement* vertices = all[5]->FirstChildElement("vertices");
    // The element must be there even though its text is empty, so a corner list with an odd count
    // of numbers differs in the output from no list at all.
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->GetText(), nullptr);
    EXPECT_EQ(all[5]->Attribute("rotation"), nullptr);
    // An empty stroke is an empty gesture.
    const tinyxml2::XMLElement* gesture = all[6]->FirstChildElement("inklist")->FirstChildElement("gesture");
    EXPECT_EQ(gesture->GetText(), nullptr);
    EXPECT_STREQ(gesture->NextSiblingElement("gesture")->GetText(), "1.000000,2.000000;3.000000,4.000000");
}

TEST(XFDFAnnotations, BorderRecordsBothWays)
{
    FixtureFolder folder;
    auto doc = open(annotPdf(folder, "borders.pdf",
                             {"<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /NM (A) /BE << /I 2 /S /C >> "
                              "/BS << /S /D /W 2 /D [3 1] >> >>",
                              "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /NM (B) /BE << /I 0 >> "
                              "/BS << /S /D /W 2 /D [3 1] >> >>",
                              "<< /Type /Annot /Subtype /Line /Rect [0 0 10 10] /NM (C) /L [0 0 10 10] /Border [0 0 2] >>",
                              "<< /Type /Annot /Subtype /Line /Rect [0 0 10 10] /NM (D) /L [0 0 10 10] /Border [0 0] >>"},
                             "5 0 R 6 0 R 7 0 R 8 0 R"));
    // Four borders, each settling one choice. A has both a cloudy effect and dashes, and the
    // effect wins. B has an effect of intensity 0, which does not count, so its dashed style is
    // written. C takes its width from the third number of the old Border array, and D, whose array
    // has only two numbers, gets no width.
    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(VTQExprotAnnotaitonsToXFDF(doc.get(), nullptr)));
    auto r = records(*xml);
    EXPECT_STREQ(r["square:A"]->Attribute("style"), "cloudy");
    EXPECT_STREQ(r["square:A"]->Attribute("intensity"), "2.000000");
    EXPECT_STREQ(r["square:B"]->Attribute("style"), "D");
    EXPECT_STREQ(r["square:B"]->Attribute("dashes"), "3,1");
    EXPECT_STREQ(r["line:C"]->Attribute("width"), "2.000000");
    EXPECT_EQ(r["line:D"]->Attribute("width"), nullptr);

    // Read back: cloudy keeps its effect and reads as style 4; "D" is dashed with its dashes.
    tinyxml2::XMLPrinter a, b;
    // Printing a single element gives the record alone, without the root and group around it,
    // which is the form importOne expects. The import thus reads exactly what the export wrote.
    r["square:A"]->Accept(&a);
    r["square:B"]->Accept(&b);
    auto cloudy = importOne(a.CStr());
    ASSERT_NE(cloudy->dict, nullptr);
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_getp(C(), cloudy->dict, "BE/S")), "C");
    EXPECT_EQ(pdf_to_int(C(), pdf_dict_getp(C(), cloudy->dict, "BE/I")), 2);
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_getp(C(), cloudy->dict, "BS/S")), "U");
    auto dashed = importOne(b.CStr());
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_getp(C(), dashed->dict, "BS/S")), "D");
    EXPECT_EQ(pdf_array_len(C(), pdf_dict_getp(C(), dashed->dict, "BS/D")), 2);
    // A record that says nothing about its border still gets one: solid and 1 wide.
    auto plain = importOne("<square page=\"0\" rect=\"0,0,10,10\"/>");
    EXPECT_FLOAT_EQ(pdf_to_real(C(), pdf_dict_getp(C(), plain->dict, "BS/W")), 1.0f);
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_getp(C(), plain->dict, "BS/S")), "S");
}

// Small readings of single attributes, each in its own blank document. A short rectangle is filled
// up with 0 and empty list items are skipped, so "10,,20,30,40" still gives four numbers. In
// "print,bogus,hidden" the unknown word is ignored and the flags add up to 4 + 2 = 6. In the
// gesture "1,2;3" the point without a y is dropped, and the empty gesture leaves no stroke.
TEST(XFDFAnnotations, ReaderForms)
{
    struct Case {
        const char* record;
        const char* key;       // a path in the new dictionary
        const char* expected;  // as PDF text; null: absent; "" (with no record): nothing created
    } cases[] = {
        {"<text page=\"0\" rect=\"10,20,30\"/>", "Rect", "[10 20 30 0]"},
        {"<text page=\"0\" rect=\"10,,20,30,40\"/>", "Rect", "[10 20 30 40]"},
        {"<text page=\"0\" color=\"#ff0000\"/>", "C", "[1 0 0]"},
        {"<text page=\"0\" color=\"ff0000\"/>", "C", nullptr},
        {"<text page=\"0\" color=\"#ff00000\"/>", "C", nullptr},
        {"<text page=\"0\"/>", "CA", "1"},
        {"<text page=\"0\"/>", "ca", "1"},
        {"<text page=\"0\"/>", "Name", "/Note"},
        {"<text page=\"0\" flags=\"print,bogus,hidden\"/>", "F", "6"},
        {"<text page=\"0\" MeasurementTypes=\"2.000000\"/>", "MeasurementTypes", "2"},
        {"<line page=\"0\" head=\"Circle\" end=\"5\"/>", "LE", "[/Circle/None]"},
        {"<line page=\"0\" end=\"5\"/>", "L", "[0 0 5 0]"},
        {"<polyline page=\"0\" head=\"Circle\" tail=\"OpenArrow\" vertices=\"\"/>", "LE", "[/None/OpenArrow]"},
        {"<polygon page=\"0\" head=\"OpenArrow\"/>", "LE", nullptr},
        {"<freetext page=\"0\" intent=\"FreeTextCallout\"/>", "IT", "/FreeTextCallout"},
        {"<freetext page=\"0\"><contents>Hello</contents></freetext>", "DA", "(0 0 0 rg /Helvetica 14 Tf)"},
        {"<text page=\"0\"><popup open=\"no\"/></text>", "Popup/Open", "false"},
        {"<text page=\"0\"><popup/></text>", "Popup/Open", nullptr},
        {"<text page=\"0\"><extension/></text>", "VTQKEY_EXTENSION_INFO", nullptr},
        {"<text page=\"0\"><extension>x</extension></text>", "VTQKEY_EXTENSION_INFO", "(x)"},
        {"<ink page=\"0\"><inklist><gesture>1,2;3</gesture><gesture/></inklist></ink>", "InkList", "[[1 2]]"},
        {"<highlight page=\"0\" inreplyto=\"X\" coords=\"1,2,3,4,5,6,7,8,9\"/>", "IRT", nullptr},
        {"<caret page=\"0\" symbol=\"P\" fringe=\"1,2,3,4\"/>", "RD", "[1 2 3 4]"},
        {"<fileattachment page=\"0\" icon=\"Tag\"/>", "Name", "/Tag"},
        {"<redact page=\"0\" overlay-text=\"X\" overlay-text-repeat=\"yes\"/>", "Repeat", "true"},
        {"<text page=\"5\"/>", nullptr, ""},
        {"<text page=\"-1\"/>", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto imported = importOne(c.record);
        // A row without a key names a page that the document does not have, either past the end or
        // negative. The import reports success all the same, as importOne demands, but no
        // annotation may appear.
        if (!c.key) {
            EXPECT_EQ(imported->dict, nullptr);
            continue;
        }
        ASSERT_NE(imported->dict, nullptr);
        pdf_obj* value = pdf_dict_getp(C(), imported->dict, c.key);
        // Absent has to mean that the key is not there. A null or empty value written in its place
        // would fail here.
        if (!c.expected) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        size_t length = 0;
        // With no buffer given, MuPDF allocates the text itself, and it has to be freed with
        // fz_free. Comparing printed text lets one table cover names, numbers, strings and arrays,
        // and it tells 1 from (1) or /1.
        char* text = pdf_sprint_obj(C(), nullptr, 0, &length, value, 1, 0);
        EXPECT_STREQ(text, c.expected);
        fz_free(C(), text);
    }
}

TEST(XFDFAnnotations, LinksAndTheirActions)
{
    FixtureFolder folder;
    auto doc = open(annotPdf(folder, "links.pdf",
                             {"<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /NM (D) /Dest [3 0 R /Fit] "
                              "/A << /S /URI /URI (x) >> >>",
                              "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /NM (U0) /A << /S /URI /URI (a) /IsMap 0 >> >>",
                              "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /NM (U1) /A << /S /URI /URI (b) /IsMap 1 >> >>",
                              "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /NM (N) /A << /S /Named /N /NextPage >> >>"},
                             "5 0 R 6 0 R 7 0 R 8 0 R"));
    // Links are written only when everything is asked for; with the default scope the lookups
    // below would find no record.
    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(VTQExprotAnnotaitonsToXFDF(doc.get(), nullptr, VTQ_EXCHANGE_ALL)));
    auto r = records(*xml);
    // This link has a destination and an action at once. The destination is written and the action
    // is left out, so a reader never has to choose between the two.
    EXPECT_NE(r["link:D"]->FirstChildElement("Dest")->FirstChildElement("Fit"), nullptr);
    EXPECT_EQ(r["link:D"]->FirstChildElement("OnActivation"), nullptr);
    // Walks down to the element that stands for the action, whose own name tells the action's
    // type. The steps are not checked for null, so it may be used only for links that must have an
    // action.
    auto action = [&](const char* key) {
        return r[key]->FirstChildElement("OnActivation")->FirstChildElement("Action")->FirstChildElement();
    };
    // The source holds IsMap as the numbers 0 and 1, not as PDF booleans, and the writer still has
    // to turn them into the words "false" and "true".
    EXPECT_STREQ(action("link:U0")->Attribute("IsMap"), "false");
    EXPECT_STREQ(action("link:U1")->Attribute("IsMap"), "true");
    EXPECT_STREQ(action("link:N")->Name(), "Named");
    EXPECT_STREQ(action("link:N")->Attribute("Name"), "NextPage");

    // A fit type is the link's own destination; a "Named" element with only "Page" a go-to action.
    auto fit = importOne("<link page=\"0\" rect=\"0,0,10,10\"><Dest><XYZ Page=\"0\"/></Dest></link>");
    // The missing Left, Top and Zoom become null in the array, which in PDF means keep the present
    // value. Writing 0 instead would make the link jump to the corner of the page.
    EXPECT_EQ(pdf_dict_get(C(), fit->dict, PDF_NAME(A)), nullptr);
    EXPECT_EQ(printed(pdf_dict_get(C(), fit->dict, PDF_NAME(Dest))), "[3 0 R/XYZ null null null]");
    auto named = importOne("<link page=\"0\" rect=\"0,0,10,10\"><Dest><Named Page=\"0\"/></Dest></link>");
    pdf_obj* a = pdf_dict_get(C(), named->dict, PDF_NAME(A));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), a, PDF_NAME(S))), "GoTo");
}

TEST(XFDFAnnotations, RepliesAndNames)
{
    FixtureFolder folder;
    auto doc = open(annotPdf(folder, "blank.pdf", {}, ""));
    // The root is deliberately not called xfdf, since the import goes by the group inside it. Of
    // the five records, the one for page 9 has no page to go to and is passed over, which leaves
    // the four annotations counted below. An unknown parent does not cost the reply its place: it
    // is made, just without a link to a parent.
    std::string text =
        "<?xml version=\"1.0\"?><other><annots>"
        "<text page=\"0\" name=\"P\" rect=\"0,0,10,10\"/>"
        "<text page=\"0\" name=\"P\" rect=\"20,0,30,10\"/>"
        "<text page=\"0\" name=\"R\" inreplyto=\"P\" replyType=\"group\"/>"
        "<text page=\"0\" name=\"O\" inreplyto=\"missing\"/>"
        "<text page=\"9\" name=\"Z\"/>"
        "</annots></other>";
    ASSERT_TRUE(VTQImportAnnotaitonsToXFDF(doc.get(), text.data(), int(text.size())));
    pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc->GetDocument(), 0), PDF_NAME(Annots));
    ASSERT_EQ(pdf_array_len(C(), annots), 4);
    pdf_obj* second = pdf_array_get(C(), annots, 1);
    pdf_obj* reply = pdf_array_get(C(), annots, 2);
    pdf_obj* orphan = pdf_array_get(C(), annots, 3);
    // The later of two records named alike is the parent; a reply has no appearance.
    EXPECT_EQ(pdf_to_num(C(), pdf_dict_get(C(), reply, PDF_NAME(IRT))), pdf_to_num(C(), second));
    // The text has the word in small letters, while the PDF value is a name spelled with a
    // capital, so the reader has to translate it and not copy it.
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_gets(C(), reply, "RT")), "Group");
    EXPECT_EQ(pdf_dict_get(C(), reply, PDF_NAME(AP)), nullptr);
    EXPECT_EQ(pdf_dict_get(C(), orphan, PDF_NAME(IRT)), nullptr);

    // Text that does not parse, has no group, declares a document type (whose entities could
    // grow without end) or breaks off after good records changes nothing: the whole text is read
    // through before the first record is made.
    for (const std::string& bad : {
             // The same document takes these one after the other, so a single annotation left
             // behind by one of them shows in the count after the loop. The last text is complete
             // and good up to a second root element, which is enough to refuse it.
             std::string("<xfdf><annots>"), std::string("<xfdf><fields/></xfdf>"), std::string(),
             std::string("<?xml version=\"1.0\"?><!DOCTYPE xfdf [<!ENTITY a \"aaaa\">]>"
                         "<xfdf><annots><text page=\"0\" rect=\"40,40,50,50\"><contents>&a;</contents></text>"
                         "</annots></xfdf>"),
             std::string("<xfdf><annots><square page=\"0\" rect=\"60,60,70,70\"/><square page=\"0\" "),
             std::string("<xfdf><annots><square page=\"0\" rect=\"60,60,70,70\"/></annots></xfdf><more/>"),
         })
        EXPECT_FALSE(VTQImportAnnotaitonsToXFDF(doc.get(), bad.data(), int(bad.size()))) << bad;
    // The array was fetched before the failed imports and is still the page's own, so its length
    // tells whether one of them added something.
    EXPECT_EQ(pdf_array_len(C(), annots), 4);
}

TEST(XFDFAnnotations, EmptyDocumentAndFileForms)
{
    FixtureFolder folder;
    auto doc = open(annotPdf(folder, "blank.pdf", {}, ""));
    std::string text = VTQExprotAnnotaitonsToXFDF(doc.get(), nullptr);
    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(text));
    const tinyxml2::XMLElement* root = xml->FirstChildElement("xfdf");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FirstChildElement("annots"), nullptr);
    EXPECT_EQ(root->FirstChildElement("annots")->FirstChildElement(), nullptr);
    EXPECT_NE(root->FirstChildElement("f"), nullptr);
    EXPECT_NE(root->FirstChildElement("ids"), nullptr);

    const auto path = folder.file("out.xfdf");
    EXPECT_TRUE(VTQExprotAnnotaitons(doc.get(), path.c_str(), nullptr, VTQ_FDFFORMAT_XFDF));
    std::string back;
    // The file must hold byte for byte what the in-memory export returned, so both ways of
    // exporting give the same result for the same document.
    ASSERT_TRUE(VTQExchangeReadFile(path.c_str(), back));
    EXPECT_EQ(back, text);
    // A file without records is a valid one: importing it succeeds and simply adds nothing. A file
    // that does not exist is a failure, so the two cases can be told apart.
    EXPECT_TRUE(VTQImportAnnotaitons(doc.get(), path.c_str(), nullptr, VTQ_FDFFORMAT_XFDF));
    EXPECT_FALSE(VTQImportAnnotaitons(doc.get(), folder.file("none.xfdf").c_str(), nullptr, VTQ_FDFFORMAT_XFDF));
    // A write that cannot finish leaves what was there.
    EXPECT_FALSE(VTQExprotAnnotaitons(doc.get(), (folder.path() / "no-such-folder" / "x.xfdf").c_str(), nullptr,
                                      VTQ_FDFFORMAT_XFDF));
    // A missing document is refused before the path is touched: the file written above is read
    // again below and must still have its old content.
    EXPECT_FALSE(VTQExprotAnnotaitons(nullptr, path.c_str(), nullptr, VTQ_FDFFORMAT_XFDF));
    ASSERT_TRUE(VTQExchangeReadFile(path.c_str(), back));
    EXPECT_EQ(back, text);
}

TEST(XFDFAnnotations, AFileImportedTwiceAddsNothingTheSecondTime)
{
    FixtureFolder folder;
    // A named note, and a link without name or contents, as a document's own links are.
    const std::string text =
        "<?xml version=\"1.0\"?><xfdf><annots>"
        "<text page=\"0\" name=\"N\" rect=\"10,10,30,30\" icon=\"Key\"><contents>a note</contents></text>"
        "<square page=\"0\" name=\"S\" rect=\"10,10,30,30\"/>"
        "<square page=\"0\" name=\"T\" rect=\"10,10,30,30\"/>"
        "<link page=\"0\" rect=\"50,50,90,60\" width=\"0\"/>"
        "</annots></xfdf>";
    const auto xfdf = folder.file("notes.xfdf");
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // on disk before the import reads it.
    std::ofstream(xfdf) << text;
    for (int format : {VTQ_FDFFORMAT_XFDF, VTQ_FDFFORMAT_FDF}) {
        SCOPED_TRACE(format);
        auto doc = open(annotPdf(folder, "blank.pdf", {"<< /Type /Annot /Subtype /Link /Rect [50 50 90 60] /Border [0 0 0] >>"},
                                 "5 0 R"));
        // The records are first read into a separate document and then exported in the format
        // under test, so both formats are fed with the same annotations, the FDF one included.
        auto source = open(annotPdf(folder, "source.pdf", {}, ""));
        ASSERT_TRUE(VTQImportAnnotaitons(source.get(), xfdf.c_str(), nullptr, VTQ_FDFFORMAT_XFDF));
        const auto exchanged = folder.file(format == VTQ_FDFFORMAT_XFDF ? "all.xfdf" : "all.fdf");
        ASSERT_TRUE(VTQExprotAnnotaitons(source.get(), exchanged.c_str(), nullptr, format, VTQ_EXCHANGE_ALL));
        // The page starts with its own link. The first round adds the note and the two squares and
        // recognises the imported link as the one already there, giving 1 + 3 = 4; the second
        // round must leave it at 4. The squares share kind and rectangle, so without looking at
        // names one of them would be lost.
        pdf_obj* annots = pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc->GetDocument(), 0), PDF_NAME(Annots));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(VTQImportAnnotaitons(doc.get(), exchanged.c_str(), nullptr, format));
            // The document's own link stays alone; the two squares are told apart by their names.
            EXPECT_EQ(pdf_array_len(C(), annots), 4);
        }
        // Index 0 is the page's own link and index 1 the note, the first record imported. Its icon
        // shows that the note kept its properties through the exchange and the second round.
        EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), pdf_array_get(C(), annots, 1), PDF_NAME(Name))), "Key");
    }
}

TEST(XFDFAnnotations, AFilePastTheLimitIsRefusedUnread)
{
    FixtureFolder folder;
    auto doc = open(annotPdf(folder, "blank.pdf", {}, ""));
    // Sparse: past the limit without taking the space.
    const auto big = folder.file("big.xfdf");
    std::ofstream(big) << "<?xml version=\"1.0\"?><xfdf><annots>";
    // One byte more than the limit is the smallest size that has to be refused, so this catches a
    // limit compared the wrong way round.
    std::filesystem::resize_file(big, kVTQExchangeFileLimit + 1);
    std::string bytes;
    EXPECT_FALSE(VTQExchangeReadFile(big.c_str(), bytes));
    // The caller's string stays empty after the refusal, so no part of the file can be mistaken
    // for its content.
    EXPECT_TRUE(bytes.empty());
    for (int format : {VTQ_FDFFORMAT_XFDF, VTQ_FDFFORMAT_FDF})
        EXPECT_FALSE(VTQImportAnnotaitons(doc.get(), big.c_str(), nullptr, format));
    EXPECT_EQ(pdf_array_len(C(), pdf_dict_get(C(), pdf_lookup_page_obj(C(), doc->GetDocument(), 0), PDF_NAME(Annots))), 0);
}

// Covers three low-level readers. For hexadecimal text, a line break is skipped, a last digit
// without a partner becomes a byte of its own, as in F giving 0F, and a foreign character within a
// pair counts as 0, so "0G1" gives 00 and 01.
TEST(XFDFAnnotations, HexTextRectanglesAndInheritedKeys)
{
    struct {
        std::string text;
        std::string bytes;
    } hex[] = {{"\n0aF", std::string("\x0A\x0F", 2)}, {"0G1", std::string("\x00\x01", 2)},
               {"zz", ""},                            {"", ""},
               {"4142", "AB"}};
    for (const auto& c : hex) {
        // Room for the longest case, four digits that make two bytes, and the closing zero. The
        // function is given no size for the buffer, so the caller has to provide enough.
        char out[16];
        HexToString(out, c.text.data(), int(c.text.size()));
        // The length is given explicitly because the bytes can contain zeros; read as a C string,
        // 00 01 would look empty. The next check looks for the closing zero right after them.
        EXPECT_EQ(std::string(out, c.bytes.size()), c.bytes) << c.text;
        EXPECT_EQ(out[c.bytes.size()], 0) << c.text;
    }

    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* e = xml.NewElement("x");
    // An odd starting value shows that an element without coordinates leaves the count alone, so a
    // caller must look at the returned pointer and not at the count.
    int count = -7;
    EXPECT_EQ(xfdftopdf_parse_coords(e, &count), nullptr);
    EXPECT_EQ(count, -7);
    // The empty item is skipped, leaving 1, 2, 3, 4, 5. They pair up as (1, 2) and (3, 4), and the
    // 5 has no partner and is dropped, so the count is 2.
    e->SetAttribute("coords", "1,2,,3,4,5");
    _VTQ_POINT* points = xfdftopdf_parse_coords(e, &count);
    ASSERT_EQ(count, 2);
    EXPECT_FLOAT_EQ(points[1].x, 3);
    EXPECT_FLOAT_EQ(points[1].y, 4);
    // The points come from the C allocator and belong to the caller, so they are released with
    // free and not with delete.
    std::free(points);

    pdf_document* doc = pdf_create_document(C());
    // Builds a dictionary holding K and hangs the given number of descendants below it, each
    // pointing up through Parent. Every put hands its reference over to the new child, so the
    // returned lowest one keeps the whole chain alive, and dropping it frees the chain.
    auto chain = [&](int levels) {
        pdf_obj* top = pdf_new_dict(C(), doc, 2);
        pdf_dict_puts_drop(C(), top, "K", pdf_new_int(C(), 7));
        pdf_obj* child = top;
        for (int i = 0; i < levels; ++i) {
            pdf_obj* next = pdf_new_dict(C(), doc, 1);
            pdf_dict_put_drop(C(), next, PDF_NAME(Parent), child);
            child = next;
        }
        return child;
    };
    // The two chains sit on either side of the search depth: K is found 32 parents up but not 33.
    // Such a bound is what ends the search when parents form a circle.
    pdf_obj* near = chain(32);
    pdf_obj* far = chain(33);
    EXPECT_EQ(pdf_to_int(C(), GetAttrRecursive(near, "K", 0)), 7);
    EXPECT_EQ(GetAttrRecursive(far, "K", 0), nullptr);
    pdf_drop_obj(C(), near);
    pdf_drop_obj(C(), far);
    pdf_drop_document(C(), doc);
}

TEST(XFDFAnnotations, PictureStampsTravelWithTheirAppearance)
{
    FixtureFolder folder;
    // An image stamp whose appearance holds a 2 x 1 picture with a mask, and a placed hand
    // signature drawing the same picture.
    auto doc = open(annotPdf(
        folder, "images.pdf",
        {"<< /Type /Annot /Subtype /Stamp /Rect [100 100 200 150] /NM (T) "
         "/VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_IMAGE >> /AP << /N 7 0 R >> >>",
         "<< /Type /Annot /Subtype /Stamp /Rect [300 100 400 150] /NM (S) /F 128 "
         "/VTQ_STAMP_SIGNATURE /VTQ_STAMP_SIGNATURE /AP << /N 7 0 R >> >>",
         streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 50] /Resources << /XObject << /Im0 8 0 R >> >>",
                      "q 100 0 0 50 0 0 cm /Im0 Do Q"),
         streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                      "/SMask 9 0 R",
                      std::string("\xFF\x00\x00\x00\x00\xFF", 6)),
         streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                      std::string("\xFF\x00", 2))},
        "5 0 R 6 0 R"));
    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(VTQExprotAnnotaitonsToXFDF(doc.get(), nullptr)));
    auto r = records(*xml);
    ASSERT_EQ(r.count("stamp:T") + r.count("stamp:S"), 2u);
    EXPECT_STREQ(r["stamp:S"]->Attribute("VTQ_STAMP_SIGNATURE"), "yes");

    auto target = open(annotPdf(folder, "blank.pdf", {}, ""));
    // The text imported is printed again from the parsed XML, so the appearance data also has to
    // survive a pass through an ordinary XML reader and writer.
    const std::string text = xfdfPrint(*xml);
    ASSERT_TRUE(VTQImportAnnotaitonsToXFDF(target.get(), text.data(), int(text.size())));
    auto after = byName(*target);
    for (const char* name : {"T", "S"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(after.count(name), 1u);
        pdf_obj* image = pdf_dict_getp(C(), after[name], "AP/N/Resources/XObject/Im0");
        ASSERT_TRUE(pdf_is_stream(C(), image));
        EXPECT_EQ(pdf_to_int(C(), pdf_dict_get(C(), image, PDF_NAME(Width))), 2);
        // pdf_to_int would also accept a real number such as 2.0, so the type is checked as well:
        // the number must come back as an integer, as a picture's width has to be one.
        EXPECT_TRUE(pdf_is_int(C(), pdf_dict_get(C(), image, PDF_NAME(Width))));
        EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_get(C(), image, PDF_NAME(SMask))));
        fz_buffer* data = pdf_load_stream(C(), image);
        unsigned char* bytes = nullptr;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), fz_buffer_storage(C(), data, &bytes)),
                  std::string("\xFF\x00\x00\x00\x00\xFF", 6));
        fz_drop_buffer(C(), data);
    }
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_getp(C(), after["T"], "VTQKEY_VTQSTAMP/VTQKEY_STAMPTYPE")),
                 "VTQVAL_STAMPTYPE_IMAGE");
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_gets(C(), after["S"], "VTQ_STAMP_SIGNATURE")), "VTQ_STAMP_SIGNATURE");
    EXPECT_EQ(pdf_to_int(C(), pdf_dict_get(C(), after["S"], PDF_NAME(F))), 128);

    // A picture given as PNG bytes (the form other writers use) becomes the appearance.
    fz_pixmap* pixmap = fz_new_pixmap(C(), fz_device_rgb(C()), 3, 2, nullptr, 1);
    fz_clear_pixmap_with_value(C(), pixmap, 0x80);
    fz_buffer* png = fz_new_buffer_from_pixmap_as_png(C(), pixmap, fz_default_color_params);
    unsigned char* pngBytes = nullptr;
    const std::string hex = stringToHex(std::string(reinterpret_cast<char*>(pngBytes), fz_buffer_storage(C(), png, &pngBytes)));
    fz_drop_buffer(C(), png);
    fz_drop_pixmap(C(), pixmap);
    auto imported = importOne("<stamp page=\"0\" rect=\"0,0,30,20\"><image>" + hex + "</image></stamp>");
    ASSERT_NE(imported->dict, nullptr);
    EXPECT_TRUE(pdf_is_stream(C(), pdf_dict_getp(C(), imported->dict, "AP/N")));
}

TEST(XFDFAnnotations, HostileRecordsChangeNothingHarmful)
{
    // Huge Base64 that is no XML, Base64 with foreign characters, an appearance tree nested
    // past the limit, odd hexadecimal pictures: each record is read without a crash and gives
    // no appearance of what cannot be read.
    std::string huge(8 << 20, 'A');
    // With the outer AP element added below, this makes 91 dictionaries inside each other. They
    // are correctly closed, so the depth is the only thing wrong with them.
    std::string deep;
    for (int i = 0; i < 90; ++i)
        deep += "<DICT KEY=\"K\">";
    for (int i = 0; i < 90; ++i)
        deep += "</DICT>";
    const std::string records[] = {
        "<stamp page=\"0\" rect=\"0,0,10,10\"><appearance>" + huge + "</appearance></stamp>",
        "<stamp page=\"0\" rect=\"0,0,10,10\"><appearance>!!!!</appearance></stamp>",
        "<stamp page=\"0\" rect=\"0,0,10,10\"><appearance>" + base64Encode("<DICT KEY=\"AP\">" + deep + "</DICT>") +
            "</appearance></stamp>",
        "<stamp page=\"0\" rect=\"0,0,10,10\"><image>ABC</image></stamp>",
        "<sound page=\"0\" rect=\"0,0,10,10\"><data>F</data></sound>",
    };
    for (const std::string& record : records) {
        auto imported = importOne(record);
        // The stamp or sound itself is still made, since only its picture or data is unreadable. A
        // damaged appearance must not cost the user the annotation.
        ASSERT_NE(imported->dict, nullptr) << record.substr(0, 80);
        pdf_obj* normal = pdf_dict_getp(C(), imported->dict, "AP/N");
        EXPECT_FALSE(pdf_is_stream(C(), normal)) << record.substr(0, 80);
    }
}

// The decoder works on groups of four characters, which give three bytes. Padding shortens the
// last group: "TWE=" gives two bytes and "TQ==" one. A single character before the padding holds
// just six bits, less than a byte, so "TWFuT=" is an error, while an unfinished group with no
// padding is merely dropped.
TEST(XFDFAnnotations, Base64DecoderTolerance)
{
    struct Case {
        const char* name;
        // The case with a NUL inside is built with an explicit length, as a plain literal would
        // end at the NUL and the characters after it would never be tested.
        std::string text;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"three bytes", "TWFu", true, "Man"},
        {"two bytes and one pad", "TWE=", true, "Ma"},
        {"one byte and two pads", "TQ==", true, "M"},
        {"breaks and blanks inside a group", "TW\r\nF u", true, "Man"},
        {"stray bytes and NULs skipped", std::string("T\0W*F!u", 7), true, "Man"},
        {"everything after the first pad ignored", "TWE=TWFu", true, "Ma"},
        {"unfinished group without padding dropped", "TWFuTW", true, "Man"},
        {"a single character before the pad", "TWFuT=", false, ""},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content has to be gone in every case, also after a failure, where even the bytes
        // of the good first group must not be left in the output.
        std::string out = "junk";
        EXPECT_EQ(base64Decode(c.text.data(), c.text.size(), out), c.ok);
        EXPECT_EQ(out, c.bytes);
    }
    // One, two and three bytes each fill exactly one group of four characters, so the encoder pads
    // short input instead of leaving the group unfinished.
    for (const std::string& bytes : {std::string("abc"), std::string("ab"), std::string("a")})
        EXPECT_EQ(base64Encode(bytes).size(), 4u) << bytes;
}

TEST(XFDFAnnotations, TurnedSignaturePictureTakesTheFirstMaskedImage)
{
    // The appearance draws an unmasked 1 x 1 picture, then a masked 2 x 1 one, then another
    // unmasked one: the masked one is the signature's picture, its mask as alpha.
    FixtureFolder folder;
    // Objects are numbered from 5: the widget, an empty filler, the appearance as 7, the grey
    // picture as 8, the masked one as 9 and its mask as 10. The grey picture is drawn both before
    // and after the masked one, so choosing simply the first or the last picture would give the
    // wrong one.
    auto doc = open(annotPdf(
        folder, "rotated.pdf",
        {"<< /Type /Annot /Subtype /Widget /FT /Sig /T (sig) /P 3 0 R /Rect [100 100 200 150] /Rotate 90 "
         "/Vertices [100 100 200 100 200 150 100 150] /AP << /N 7 0 R >> >>",
         "<< >>",
         streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 50] "
                      "/Resources << /XObject << /Im0 8 0 R /Im1 9 0 R /Im2 8 0 R >> >>",
                      "q 10 0 0 10 0 0 cm /Im0 Do Q q 20 0 0 10 0 0 cm /Im1 Do Q q 10 0 0 10 0 0 cm /Im2 Do Q"),
         streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                      std::string("\x80", 1)),
         streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                      "/SMask 10 0 R",
                      std::string("\xFF\x00\x00\x00\x00\xFF", 6)),
         streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                      std::string("\xFF\x40", 2))},
        "5 0 R"));
    int length = 0;
    char* text = VTQExportCustomWidgetsToXFDF(doc.get(), &length);
    ASSERT_NE(text, nullptr);
    std::unique_ptr<tinyxml2::XMLDocument> xml(parsed(text));
    // The text was allocated with new[] and belongs to the caller. It can go at once, because the
    // parsed XML keeps its own copy.
    delete[] text;
    const tinyxml2::XMLElement* sig = xml->FirstChildElement()->FirstChildElement("widgets")->FirstChildElement("signature");
    ASSERT_NE(sig, nullptr);
    const tinyxml2::XMLElement* image = sig->FirstChildElement("image");
    ASSERT_NE(image, nullptr);
    const std::string hex = image->GetText() ? image->GetText() : "";
    std::string png;
    // Two digits make one byte, the first being the upper half: F and F give 15 * 16 + 15 = 255.
    // The bound i + 1 keeps the loop from reading past the end if the count of digits is odd.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        png += char(xfdfHexDigit(hex[i]) << 4 | xfdfHexDigit(hex[i + 1]));
    fz_buffer* buffer = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(png.data()), png.size());
    fz_image* picture = fz_new_image_from_buffer(C(), buffer);
    fz_pixmap* pixmap = fz_get_pixmap_from_image(C(), picture, nullptr, nullptr, nullptr, nullptr);
    // The size already tells the pictures apart, 2 wide against 1. Four components are red, green,
    // blue and alpha, so the mask was joined to the picture; without it there would be three.
    ASSERT_EQ(fz_pixmap_width(C(), pixmap), 2);
    ASSERT_EQ(fz_pixmap_components(C(), pixmap), 4);
    // Samples lie pixel after pixel, four bytes each, so alpha is byte 3 of the first pixel and
    // byte 4 + 3 = 7 of the second. MuPDF stores colours multiplied by alpha, so the red is
    // checked on the first pixel, where alpha is full and leaves it unchanged.
    const unsigned char* s = fz_pixmap_samples(C(), pixmap);
    EXPECT_EQ(s[0], 0xFF) << "red, as drawn";
    EXPECT_EQ(s[3], 0xFF) << "the mask's first value";
    EXPECT_EQ(s[4 + 3], 0x40) << "the mask's second value";
    fz_drop_pixmap(C(), pixmap);
    fz_drop_image(C(), picture);
    fz_drop_buffer(C(), buffer);
}
