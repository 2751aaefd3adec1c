/*
 * Checks how PDF annotation values, destinations, document details, appearance trees and rich text
 * are turned into XFDF markup and back. Small objects are parsed from PDF text or built in memory,
 * passed to one conversion function, and the resulting XML or PDF object is compared with a
 * written expectation. Much of the work is table driven, with the failing row streamed into the
 * message. The round-trip tests write a stream from one document as XML and rebuild it in a second
 * one, so nothing can be shared by accident. MuPDF objects are counted by reference, so helpers
 * release them, and a document has to be declared before the objects that belong to it.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFCommon.h"

#include "PageFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace orlo::test;

namespace {

fz_context* C() { return vtq::ctx(); }

// A document made in memory, for objects parsed from PDF text.
struct Scratch {
    // Declare a Scratch ahead of the Obj values made from it: locals are destroyed in reverse
    // order, so the objects are dropped while their document still exists.
    pdf_document* doc = pdf_create_document(vtq::ctx());
    ~Scratch() { pdf_drop_document(vtq::ctx(), doc); }

    // Parses one PDF object from the text and hands the caller a reference to drop, which is why
    // results go into an Obj. The document is passed along so that a reference such as "5 0 R" in
    // the text can be tied to it.
    pdf_obj* parse(const char* text)
    {
        // The memory stream reads the caller's characters in place without copying them, so the
        // text must stay alive until the stream is dropped below.
        fz_stream* stream = fz_open_memory(C(), reinterpret_cast<const unsigned char*>(text), std::strlen(text));
        pdf_lexbuf lexbuf;
        pdf_lexbuf_init(C(), &lexbuf, PDF_LEXBUF_SMALL);
        pdf_obj* obj = pdf_parse_stm_obj(C(), doc, stream, &lexbuf);
        pdf_lexbuf_fin(C(), &lexbuf);
        fz_drop_stream(C(), stream);
        return obj;
    }
};

// Owns one reference and drops it at scope end. A null pointer is fine, since pdf_drop_obj ignores
// it; callers use that to declare a parent that is filled later. Copying an Obj would drop the
// same reference twice, so it is passed by reference.
struct Obj {
    pdf_obj* o;
    ~Obj() { pdf_drop_obj(vtq::ctx(), o); }
};

// An appearance tree's stream as a reader gets it back: its DATA, which must be filtered, decoded
// from base64 into `bytes`, and the "N" stream the tree makes in `parent`, a dictionary of
// another document.
pdf_obj* readBackStream(const tinyxml2::XMLElement* holder, pdf_document* other, Obj& parent, std::string& bytes)
{
    // The lookups are chained without null checks, so the caller must have made sure that the
    // holder has a STREAM with a DATA child. The checks here are EXPECT because gtest's ASSERT
    // forms cannot be used in a function that returns a value; callers assert on the result
    // instead.
    const tinyxml2::XMLElement* data = holder->FirstChildElement("STREAM")->FirstChildElement("DATA");
    EXPECT_STREQ(data->Attribute("MODE"), "FILTERED");
    EXPECT_STREQ(data->Attribute("ENCODING"), "BASE64");
    EXPECT_TRUE(base64Decode(data->GetText(), std::strlen(data->GetText()), bytes));
    // The parent gets the new reference, while the returned stream is borrowed from it. The parent
    // must therefore outlive the result, and the other document must outlive the parent.
    parent.o = pdf_new_dict(vtq::ctx(), other, 1);
    appearence_xml_to_pdfobject(holder->FirstChild(), other, parent.o);
    pdf_obj* back = pdf_dict_get(vtq::ctx(), parent.o, PDF_NAME(N));
    EXPECT_TRUE(pdf_is_stream(vtq::ctx(), back));
    return back;
}

// The attributes one row writes for a value, "name=value" joined by spaces in element order.
std::string attributesOf(VTQXFDFAttributeRow row, const char* value)
{
    Scratch s;
    Obj v {s.parse(value)};
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* e = xml.NewElement("x");
    xml.InsertEndChild(e);
    // The element stays empty when the row writes nothing for the value, so the result is then an
    // empty string. That is how the table below expresses "no attribute".
    pdftoxfdf_add_attributes(e, row, v.o);
    std::string out;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
        out += (out.empty() ? "" : " ") + std::string(a->Name()) + "=" + a->Value();
    return out;
}

// A row is a PDF key followed by the attribute names it can fill, closed by a null pointer that
// marks the end. Two names, as in the line row, let one array fill two attributes; the last row
// has no name, so it has nowhere to write its value.
const char* const kColorRow[] = {"C", "color", nullptr};
const char* const kFlagsRow[] = {"F", "flags", nullptr};
const char* const kLineRow[] = {"L", "start", "end", nullptr};
const char* const kQRow[] = {"Q", "justification", nullptr};
const char* const kWidthRow[] = {"W", "width", nullptr};
const char* const kListRow[] = {"QuadPoints", "coords", nullptr};
const char* const kSymbolRow[] = {"Sy", "symbol", nullptr};
const char* const kEncodingRow[] = {"E", "encoding", nullptr};
const char* const kReplyRow[] = {"RT", "replyType", nullptr};
const char* const kStyleRow[] = {"S", "style", nullptr};
const char* const kCheckRow[] = {"CheckSum", "checksum", nullptr};
const char* const kTitleRow[] = {"T", "title", nullptr};
const char* const kOpenRow[] = {"Open", "open", nullptr};
const char* const kNoNameRow[] = {"OriginalName", nullptr};

}  // namespace

TEST(XFDFEncoding, AttributeFormsByRowAndValue)
{
    struct Case {
        VTQXFDFAttributeRow row;
        const char* value;
        const char* expected;
    } cases[] = {
        {kColorRow, "[1 0 0.5]", "color=#FF007F"},
        {kColorRow, "[2 -1 0.999]", "color=#FF00FE"},
        {kColorRow, "[0.5]", ""},
        {kColorRow, "[0 0 0 1]", ""},
        {kFlagsRow, "4", "flags=print"},
        {kFlagsRow, "6", "flags=hidden,print"},
        {kFlagsRow, "512", ""},
        {kFlagsRow, "516", "flags=print"},
        {kLineRow, "[10 20 30.5 40]", "start=10,20 end=30.5,40"},
        {kLineRow, "[1 2 3]", "start=1 end=2"},
        {kQRow, "1", "justification=centered"},
        {kQRow, "2", "justification=right"},
        {kQRow, "3", ""},
        {kQRow, "/Foo", "justification=left"},
        {kWidthRow, "1", "width=1.000000"},
        {kWidthRow, "0.25", "width=0.250000"},
        {kListRow, "[1 2.5 /N (ab) true false]", "coords=1,2.5,N,ab,yes,no"},
        {kListRow, "[]", ""},
        {kSymbolRow, "/None", "symbol=none"},
        {kSymbolRow, "/P", "symbol=paragraph"},
        {kSymbolRow, "/Q", ""},
        {kEncodingRow, "/muLaw", "encoding=mulaw"},
        {kEncodingRow, "/Other", ""},
        {kReplyRow, "/R", "replyType=reply"},
        {kReplyRow, "/Group", "replyType=group"},
        {kStyleRow, "/C", "style=cloudy"},
        {kStyleRow, "/D", "style=D"},
        {kCheckRow, "<00ff10>", "checksum=00FF10"},
        {kTitleRow, "<FEFF00E9004B>", "title=\xC3\xA9K"},
        {kOpenRow, "true", "open=yes"},
        {kOpenRow, "false", "open=no"},
        {kNoNameRow, "(x)", ""},
        {kTitleRow, "<< /A 1 >>", ""},
    };
    // The value is parsed afresh for each row in its own document, so no case can affect another.
    for (const Case& c : cases)
        EXPECT_EQ(attributesOf(c.row, c.value), c.expected) << c.row[0] << " " << c.value;
}

TEST(XFDFEncoding, ValueReaders)
{
    float rgb[3];
    // This is an ASSERT because the array is uninitialised until a colour has been read. Digits of
    // either case are accepted, and 7F comes back as 127/255. The refused forms are too few
    // digits, a missing "#" and letters outside the hex range.
    ASSERT_TRUE(xfdfReadColor("#ff7F00", rgb));
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 127.0f / 255);
    EXPECT_FLOAT_EQ(rgb[2], 0.0f);
    EXPECT_FALSE(xfdfReadColor("#FF00", rgb));
    EXPECT_FALSE(xfdfReadColor("FF0000", rgb));
    EXPECT_FALSE(xfdfReadColor("#GG0000", rgb));

    // Names map to bits that are added together: hidden is 2 and print is 4, giving 6. An unknown
    // name is skipped without spoiling its neighbours, so the next line yields 4 + 256.
    EXPECT_EQ(xfdfReadFlags("hidden,print"), 6);
    EXPECT_EQ(xfdfReadFlags("print,unknown,togglenoview"), 4 | 256);
    EXPECT_EQ(xfdfReadFlags(""), 0);

    EXPECT_EQ(xfdfReadHex("00FFa1", 6), std::string("\x00\xFF\xA1", 3));
    // An odd digit at the end is treated as if a zero followed it, so "ABC" becomes the bytes AB
    // and C0. The expected strings carry explicit lengths because a zero byte would otherwise cut
    // them short.
    EXPECT_EQ(xfdfReadHex("ABC", 3), std::string("\xAB\xC0", 2));

    struct {
        const char* page;
        int expected;
    } pages[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"12", 12}, {"3x", 3}, {"-1", -1},
                 {"+2", -1}, {" 2", -1}, {"2147483647", 2147483647}, {"2147483648", -1}, {"99999999999999999999", -1}};
    for (const auto& c : pages) {
        tinyxml2::XMLDocument xml;
        tinyxml2::XMLElement* e = xml.NewElement("text");
        if (c.page)
            e->SetAttribute("page", c.page);
        EXPECT_EQ(xfdfRecordPage(e), c.expected) << (c.page ? c.page : "(none)");
    }
}

TEST(XFDFEncoding, LineEndingNames)
{
    struct {
        const char* name;
        // Matching is case sensitive. An unknown name and a null pointer both fall back to 0, the
        // same value as "None", so a caller cannot tell them apart.
        int type;
    } cases[] = {{"OpenArrow", 1}, {"ClosedArrow", 2}, {"Square", 3}, {"Circle", 4}, {"Diamond", 5}, {"Butt", 6},
                 {"ROpenArrow", 7}, {"RClosedArrow", 8}, {"Slash", 9}, {"None", 0}, {"openarrow", 0}, {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetTailType(c.name), c.type) << (c.name ? c.name : "(null)");
}

TEST(XFDFEncoding, DestinationsByFitType)
{
    Scratch s;
    Obj page {pdf_add_page(C(), s.doc, fz_make_rect(0, 0, 200, 200), 0, nullptr, nullptr)};
    // pdf_add_page only creates the page object. It has to be put into the page tree as well, here
    // at the end with -1, before a destination that refers to it can resolve to page index 0.
    pdf_insert_page(C(), s.doc, -1, page.o);
    struct {
        std::string dest;
        const char* expected;  // element name and attributes; empty when nothing is written
    } cases[] = {
        {"[PAGE /XYZ 10 20 null]", "XYZ Page=0 Left=10.000000 Top=20.000000 Zoom=0.000000"},
        {"[PAGE /XYZ null null 2]", "XYZ Page=0 Zoom=2.000000"},
        {"[PAGE /FitH null]", "FitH Page=0"},
        {"[PAGE /Fit]", "Fit Page=0"},
        {"[PAGE /FitBH 5]", "FitBH Page=0 Top=5.000000"},
        {"[PAGE /FitV 7]", "FitV Page=0 Left=7.000000"},
        {"[PAGE /FitR 1 2 3 4]", "FitR Page=0 Left=1.000000 Bottom=2.000000 Right=3.000000 Top=4.000000"},
        {"[PAGE /FitR 1 2]", "FitR Page=0 Left=1.000000 Bottom=2.000000 Right=0.000000 Top=0.000000"},
        {"[<< /Type /Page >> /Fit]", "Fit Page=-1"},
        {"[PAGE /Wrong]", ""},
        {"[PAGE 3]", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.dest;
        std::string ref = std::to_string(pdf_to_num(C(), page.o)) + " 0 R";
        // PAGE stands for the real reference, whose object number is known only at run time. The
        // search is case sensitive, so the row with an inline "/Type /Page" dictionary is left
        // untouched.
        if (size_t at = text.find("PAGE"); at != std::string::npos)
            text.replace(at, 4, ref);
        Obj dest {s.parse(text.c_str())};
        tinyxml2::XMLDocument xml;
        tinyxml2::XMLElement* parent = xml.NewElement("dest");
        xml.InsertEndChild(parent);
        pdftoxfdf_dest(s.doc, xml, parent, dest.o);
        std::string out;
        // Attributes are joined in the order they were written, so these cases fix the order as
        // well as the values; FitR, for example, must give Left, Bottom, Right, Top.
        if (const tinyxml2::XMLElement* e = parent->FirstChildElement()) {
            out = e->Name();
            for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
                out += " " + std::string(a->Name()) + "=" + a->Value();
        }
        EXPECT_EQ(out, c.expected) << c.dest;
    }
}

TEST(XFDFEncoding, DocumentInformation)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "ids.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"});
    pdf_document* saved = pdf_open_document(C(), path.c_str());
    // Any ID is removed first so that the check without one does not depend on how the fixture
    // file was built. The array is put in afterwards, which makes the order of the two halves
    // matter.
    pdf_dict_del(C(), pdf_trailer(C(), saved), PDF_NAME(ID));
    {
        // A trailer without an ID gives "ids" without attributes.
        tinyxml2::XMLDocument xml;
        tinyxml2::XMLElement* root = xfdfStart(xml);
        pdftoxfdf_doc_info(saved, xml, root, L"");
        const tinyxml2::XMLElement* ids = root->FirstChildElement("ids");
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(ids->FirstAttribute(), nullptr);
    }
    // The first string holds a zero byte; all of its bytes are written.
    pdf_obj* id = pdf_new_array(C(), saved, 2);
    pdf_array_push_drop(C(), id, pdf_new_string(C(), "\x01\x00\xAB", 3));
    pdf_array_push_drop(C(), id, pdf_new_string(C(), "\xFF", 1));
    // The _drop forms take over the caller's reference, so neither the strings nor the array are
    // dropped here; the trailer now holds the array.
    pdf_dict_put_drop(C(), pdf_trailer(C(), saved), PDF_NAME(ID), id);

    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* root = xfdfStart(xml);
    pdftoxfdf_doc_info(saved, xml, root, L"Caf\u00e9.pdf");
    const tinyxml2::XMLElement* f = root->FirstChildElement("f");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->Attribute("href"), "Caf\xC3\xA9.pdf");
    const tinyxml2::XMLElement* ids = root->FirstChildElement("ids");
    ASSERT_NE(ids, nullptr);
    EXPECT_STREQ(ids->Attribute("original"), "0100AB");
    EXPECT_STREQ(ids->Attribute("modified"), "FF");
    pdf_drop_document(C(), saved);

    // A document made in memory has "f" but no "ids".
    Scratch s;
    tinyxml2::XMLDocument fresh;
    tinyxml2::XMLElement* freshRoot = xfdfStart(fresh);
    pdftoxfdf_doc_info(s.doc, fresh, freshRoot, L"");
    EXPECT_NE(freshRoot->FirstChildElement("f"), nullptr);
    EXPECT_EQ(freshRoot->FirstChildElement("ids"), nullptr);
    std::string text = xfdfPrint(fresh);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">"), std::string::npos);
}

TEST(XFDFEncoding, AppearanceTreeRoundTrip)
{
    Scratch s;
    VTQXFDFContext context(s.doc);
    // A flate stream with a dictionary, an array, a name, a string, numbers and a boolean.
    const std::string content = "0 0 m 10 10 l S\n";
    fz_buffer* raw = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(content.data()),
                                                    content.size());
    // Passing no dictionary makes MuPDF create one, and the returned reference belongs to this
    // test, which drops it on its last line.
    pdf_obj* stream = pdf_add_stream(C(), s.doc, raw, nullptr, 0);
    fz_drop_buffer(C(), raw);
    // Compress it with flate by writing a compressed buffer.
    {
        fz_buffer* plain = fz_new_buffer_from_copied_data(C(), reinterpret_cast<const unsigned char*>(content.data()),
                                                          content.size());
        size_t len = 0;
        unsigned char* packed = fz_new_deflated_data_from_buffer(C(), &len, plain, FZ_DEFLATE_DEFAULT);
        // The new buffer takes ownership of the packed memory, so there is no separate free;
        // dropping the buffer releases it.
        fz_buffer* packedBuffer = fz_new_buffer_from_data(C(), packed, len);
        // The final 1 says the bytes are already compressed, so they are stored as they are. The
        // Filter entry then has to be set by hand, or a reader would take the packed bytes for the
        // content itself.
        pdf_update_stream(C(), s.doc, stream, packedBuffer, 1);
        pdf_dict_put(C(), stream, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        fz_drop_buffer(C(), packedBuffer);
        fz_drop_buffer(C(), plain);
    }
    pdf_dict_put_rect(C(), stream, PDF_NAME(BBox), fz_make_rect(0, 0, 10, 10));
    pdf_dict_put_bool(C(), stream, PDF_NAME(Open), 1);
    pdf_dict_puts_drop(C(), stream, "Label", pdf_new_text_string(C(), "\xC3\xA9t\xC3\xA9"));
    pdf_dict_put_name(C(), stream, PDF_NAME(Subtype), "Form");

    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* holder = xml.NewElement("appearance");
    xml.InsertEndChild(holder);
    Obj key {pdf_new_name(C(), "N")};
    appearence_object(context, xml, holder, key.o, stream);

    const tinyxml2::XMLElement* e = holder->FirstChildElement("STREAM");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Attribute("KEY"), "N");
    EXPECT_STREQ(e->Attribute("DEFINE"), "");
    // The data leaves packed with Flate, the filter named beside it and the bytes in base64.
    std::string filter;
    // Dictionary entries of the stream are sibling elements told apart by their KEY attribute, so
    // the filter is found by scanning them.
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        if (c->Attribute("KEY") && std::string(c->Attribute("KEY")) == "Filter")
            filter = c->Attribute("VAL");
    EXPECT_EQ(filter, "FlateDecode");
    ASSERT_NE(e->FirstChildElement("DATA"), nullptr);

    // Read back into a dictionary: the stream keeps the packed bytes and decodes to the same ones.
    Scratch other;
    Obj parent {nullptr};
    std::string packed;
    pdf_obj* back = readBackStream(holder, other.doc, parent, packed);
    ASSERT_TRUE(pdf_is_stream(C(), back));
    // Both checks are needed: the DATA must differ from the plain text, which shows it is still
    // packed, and the Filter entry must have survived so that pdf_load_stream below can unpack it.
    EXPECT_NE(packed, content);
    EXPECT_TRUE(pdf_name_eq(C(), pdf_dict_get(C(), back, PDF_NAME(Filter)), PDF_NAME(FlateDecode)));
    fz_buffer* bytes = pdf_load_stream(C(), back);
    unsigned char* b = nullptr;
    // The pointer leads into the buffer's own memory, so the string is built before the buffer is
    // dropped.
    size_t n = fz_buffer_storage(C(), bytes, &b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), n), content);
    fz_drop_buffer(C(), bytes);
    // Length must count the packed bytes, not the 16 characters of the decoded content.
    EXPECT_EQ(pdf_to_int(C(), pdf_dict_get(C(), back, PDF_NAME(Length))), static_cast<int>(packed.size()));
    EXPECT_TRUE(pdf_to_bool(C(), pdf_dict_get(C(), back, PDF_NAME(Open))));
    EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), back, PDF_NAME(Subtype))), "Form");
    // pdf_to_text_string converts to UTF-8, so this compares the text and not the encoding it
    // happens to be stored in.
    EXPECT_STREQ(pdf_to_text_string(C(), pdf_dict_gets(C(), back, "Label")), "\xC3\xA9t\xC3\xA9");
    pdf_obj* bbox = pdf_dict_get(C(), back, PDF_NAME(BBox));
    ASSERT_EQ(pdf_array_len(C(), bbox), 4);
    EXPECT_FLOAT_EQ(pdf_to_real(C(), pdf_array_get(C(), bbox, 2)), 10.0f);
    pdf_drop_obj(C(), stream);
}

TEST(XFDFEncoding, AppearanceTreeReaderForms)
{
    struct Case {
        const char* xml;
        const char* key;
        // A FIXED without VAL adds no entry, and a BOOL whose VAL is "yes" reads as false. The
        // unknown BOGUS element is skipped together with its child, so 9 does not slip into the
        // array and the result is [1/B].
        const char* expected;  // the object read under `key`, as PDF text; null: nothing there
    } cases[] = {
        {"<INT KEY=\"A\" VAL=\"3\"/>", "A", "3"},
        {"<FIXED KEY=\"A\" VAL=\"1.5\"/>", "A", "1.5"},
        {"<FIXED KEY=\"A\"/>", "A", nullptr},
        {"<BOOL KEY=\"A\" VAL=\"yes\"/>", "A", "false"},
        {"<NAME KEY=\"A\" VAL=\"Helv\"/>", "A", "/Helv"},
        {"<ARRAY KEY=\"A\"><INT VAL=\"1\"/><NAME VAL=\"B\"/><BOGUS VAL=\"x\"><INT VAL=\"9\"/></BOGUS></ARRAY>", "A",
         "[1/B]"},
        {"<DICT KEY=\"A\"><INT KEY=\"X\" VAL=\"2\"/></DICT>", "A", "<</X 2>>"},
    };
    for (const Case& c : cases) {
        Scratch s;
        tinyxml2::XMLDocument xml;
        ASSERT_EQ(xml.Parse(c.xml), tinyxml2::XML_SUCCESS) << c.xml;
        Obj parent {pdf_new_dict(C(), s.doc, 1)};
        appearence_xml_to_pdfobject(xml.FirstChild(), s.doc, parent.o);
        pdf_obj* got = pdf_dict_gets(C(), parent.o, c.key);
        if (!c.expected) {
            EXPECT_EQ(got, nullptr) << c.xml;
            continue;
        }
        ASSERT_NE(got, nullptr) << c.xml;
        size_t length = 0;
        // With no buffer given, MuPDF allocates the text and the caller frees it. The 1 asks for
        // tight output, which is why the expected strings have no optional spaces, as in "<</X
        // 2>>".
        char* text = pdf_sprint_obj(C(), nullptr, 0, &length, got, 1, 0);
        EXPECT_STREQ(text, c.expected) << c.xml;
        fz_free(C(), text);
    }
}

TEST(XFDFEncoding, StreamDataForms)
{
    struct Case {
        const char* data;
        // Whitespace before hex digits is skipped. In "41424" the lone last digit is completed
        // with a zero to 40, the code of "@". An unknown encoding still produces a stream, but an
        // empty one.
        std::string expected;
    } cases[] = {
        {"<DATA MODE=\"RAW\" ENCODING=\"HEX\">\n414243</DATA>", "ABC"},
        {"<DATA ENCODING=\"HEX\">41424</DATA>", std::string("AB@", 3)},
        {"<DATA ENCODING=\"ASCII\">q Q</DATA>", "q Q"},
        {"<DATA ENCODING=\"BASE85\">zz</DATA>", ""},
    };
    for (const Case& c : cases) {
        Scratch s;
        std::string text = std::string("<STREAM KEY=\"N\" DEFINE=\"\"><NAME KEY=\"Type\" VAL=\"XObject\"/>") + c.data +
                           "</STREAM>";
        tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(xml.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
        Obj parent {pdf_new_dict(C(), s.doc, 1)};
        appearence_xml_to_pdfobject(xml.FirstChild(), s.doc, parent.o);
        pdf_obj* stream = pdf_dict_get(C(), parent.o, PDF_NAME(N));
        ASSERT_TRUE(pdf_is_stream(C(), stream)) << c.data;
        // The NAME child placed ahead of DATA must land in the stream's dictionary, whatever
        // becomes of the data.
        EXPECT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), stream, PDF_NAME(Type))), "XObject");
        fz_buffer* bytes = pdf_load_stream(C(), stream);
        unsigned char* b = nullptr;
        size_t n = fz_buffer_storage(C(), bytes, &b);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(b), n), c.expected) << c.data;
        fz_drop_buffer(C(), bytes);
    }
}

TEST(XFDFEncoding, HostileAppearanceTrees)
{
    // A form whose resources name the form itself: written once, the loop cut.
    Scratch s;
    VTQXFDFContext context(s.doc);
    // The form has to be an indirect object, because a dictionary can lead back to itself only
    // through a reference. The put calls without _drop keep references of their own, so the three
    // Obj values still release theirs.
    Obj form {pdf_add_new_dict(C(), s.doc, 2)};
    Obj resources {pdf_new_dict(C(), s.doc, 1)};
    Obj xobjects {pdf_new_dict(C(), s.doc, 1)};
    pdf_dict_puts(C(), xobjects.o, "Self", form.o);
    pdf_dict_put(C(), resources.o, PDF_NAME(XObject), xobjects.o);
    pdf_dict_put(C(), form.o, PDF_NAME(Resources), resources.o);
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* holder = xml.NewElement("appearance");
    xml.InsertEndChild(holder);
    appearence_object(context, xml, holder, nullptr, form.o);
    std::string text = xfdfPrint(xml);
    // The XObject dictionary is written, but its Self entry leads back to the form already being
    // written and is left out altogether, key included.
    EXPECT_EQ(text.find("Self"), std::string::npos) << text;
    EXPECT_NE(text.find("XObject"), std::string::npos) << text;

    // A chain deeper than the tree may go stops at the limit, and the text still parses.
    Obj chain {pdf_new_dict(C(), s.doc, 1)};
    pdf_obj* at = chain.o;
    for (int i = 0; i < 500; ++i) {
        pdf_obj* next = pdf_new_dict(C(), s.doc, 1);
        // The outer dictionary takes over the reference to the inner one, so "next" stays valid
        // for the following turn and dropping the head releases the whole chain.
        pdf_dict_puts_drop(C(), at, "K", next);
        at = next;
    }
    tinyxml2::XMLDocument deep;
    tinyxml2::XMLElement* root = xfdfStart(deep);
    appearence_object(context, deep, root, nullptr, chain.o);
    std::string printed = xfdfPrint(deep);
    // Reading the output back shows that the writer's depth limit, with the root element added,
    // stays within what the XML parser accepts.
    tinyxml2::XMLDocument reread(true, tinyxml2::PRESERVE_WHITESPACE);
    EXPECT_EQ(reread.Parse(printed.c_str(), printed.size()), tinyxml2::XML_SUCCESS);

    // Nesting deeper than the parser takes is refused before any object is made.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<ARRAY>";
    tinyxml2::XMLDocument hostile(true, tinyxml2::PRESERVE_WHITESPACE);
    EXPECT_NE(hostile.Parse(nested.c_str(), nested.size()), tinyxml2::XML_SUCCESS);
}

TEST(XFDFEncoding, RichTextValues)
{
    struct Case {
        const char* xml;
        bool record;
        const char* text;
        const char* family;
        // These are the defaults as well as the expectations: no family, size 0 and black when the
        // style does not give a value.
        float size, red, green, blue;
    } cases[] = {
        {"<v><body><p><span style=\"font-size:12;color:#FF0000\">Hi</span></p></body></v>", true, "Hi", nullptr, 12, 1,
         0, 0},
        {"<v><body><p><span style=\"font-size: 12; color: #FF0000\">Hi</span></p></body></v>", true, "Hi", nullptr, 12,
         0, 0, 0},
        {"<v><body><p><span style=\"font-family:Helvetica;color:#00ff0\">x</span></p></body></v>", true, "x",
         "Helvetica", 0, 0, 0, 0},
        {"<v><body><p>plain</p><p><span>second</span></p></body></v>", true, "plain", nullptr, 0, 0, 0, 0},
        {"<v><wrap><body><p><span>inner</span></p></body></wrap></v>", true, "inner", nullptr, 0, 0, 0, 0},
        {"<v><wrap><other/></wrap></v>", false, nullptr, nullptr, 0, 0, 0, 0},
        {"<v>&lt;body&gt;&lt;p&gt;&lt;span style=\"font-size:9\"&gt;esc&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;</v>", true,
         "esc", nullptr, 9, 0, 0, 0},
        {"<v><body/></v>", true, nullptr, nullptr, 0, 0, 0, 0},
        {"<v/>", false, nullptr, nullptr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_EQ(xml.Parse(c.xml), tinyxml2::XML_SUCCESS) << c.xml;
        // The caller owns the returned record, and the unique_ptr deletes it even when an
        // assertion leaves the test early.
        std::unique_ptr<RichTextRecord> r(xfdftopdf_parse_richtext(xml.FirstChildElement()));
        ASSERT_EQ(r != nullptr, c.record) << c.xml;
        if (!r)
            continue;
        // EXPECT_STREQ accepts null on either side and treats two nulls as equal, so a null
        // expectation demands a null field and not an empty string.
        EXPECT_STREQ(r->text, c.text) << c.xml;
        EXPECT_STREQ(r->fontFamily, c.family) << c.xml;
        EXPECT_FLOAT_EQ(r->fontSize, c.size) << c.xml;
        EXPECT_FLOAT_EQ(r->red, c.red) << c.xml;
        EXPECT_FLOAT_EQ(r->green, c.green) << c.xml;
        EXPECT_FLOAT_EQ(r->blue, c.blue) << c.xml;
    }
}

TEST(XFDFEncoding, JpegStreamsKeepTheirOwnBytes)
{
    FixtureFolder folder;
    const std::string jpeg = (folder.path() / "red.jpg").string();
    // This needs ImageMagick's convert command on the machine; without it the test stops here with
    // a failure.
    ASSERT_EQ(std::system(("convert -size 3x2 xc:red " + jpeg).c_str()), 0);
    Scratch s;
    VTQXFDFContext context(s.doc);
    fz_image* image = fz_new_image_from_file(C(), jpeg.c_str());
    Obj stream {pdf_add_image(C(), s.doc, image)};
    fz_drop_image(C(), image);
    // Makes sure that MuPDF stored the JPEG under its own filter; had it been encoded anew, the
    // byte comparisons below would prove nothing about JPEG data.
    ASSERT_STREQ(pdf_to_name(C(), pdf_dict_get(C(), stream.o, PDF_NAME(Filter))), "DCTDecode");
    // Taken before the export, these bytes are the yardstick for both the decoded DATA and the
    // stream that is read back.
    const std::string raw = xfdfStreamBytes(stream.o, true);

    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* holder = xml.NewElement("appearance");
    xml.InsertEndChild(holder);
    Obj key {pdf_new_name(C(), "N")};
    appearence_object(context, xml, holder, key.o, stream.o);
    ASSERT_NE(holder->FirstChildElement("STREAM")->FirstChildElement("DATA"), nullptr);

    // The data is the JPEG's own bytes, and read back the stream is the same JPEG.
    Scratch other;
    Obj parent {nullptr};
    std::string bytes;
    pdf_obj* back = readBackStream(holder, other.doc, parent, bytes);
    ASSERT_TRUE(pdf_is_stream(C(), back));
    // Equality here means that no second compression was laid over the JPEG on the way out, unlike
    // the vector stream in the round-trip test, which travels as Flate.
    EXPECT_EQ(bytes, raw);
    EXPECT_TRUE(pdf_name_eq(C(), pdf_dict_get(C(), back, PDF_NAME(Filter)), PDF_NAME(DCTDecode)));
    EXPECT_EQ(xfdfStreamBytes(back, true), raw);
}
