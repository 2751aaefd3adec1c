/*
 * Pins down the conventions shared by the entries that many kinds of annotation have: rectangle,
 * colours, opacity, names, dates and text. Values are set through the annotation object and read
 * back through a getter, from the raw dictionary or from qpdf's JSON of the saved file. Text gets
 * the most attention, as it comes in as UTF-8 or UTF-16 and is stored in one of two PDF encodings.
 * The conventions for null arguments, buffers that are too small and missing entries differ
 * between methods, and callers depend on the differences.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <cstring>

using namespace orlo::test;

namespace {

// A UTF16LE getter's text after the size query.
std::string readUtf16(int (VTQPDFAnnotation::*get)(unsigned short*, int) const, const VTQPDFAnnotation& annot)
{
    const int bytes = (annot.*get)(nullptr, 0);
    // Filled with FFFF and one unit longer than needed, so a missing terminator can't pass
    // unnoticed: the filler would end up in the text.
    std::vector<unsigned short> buffer(static_cast<size_t>(bytes) / 2 + 1, 0xFFFF);
    EXPECT_EQ((annot.*get)(buffer.data(), bytes), bytes);
    return fromUtf16(buffer);
}

}  // namespace

// Stored values are given back as they are, even when unusual, and a failing getter treats its
// outputs differently depending on the entry.
TEST(DictEngineCommon, StoredEntriesReadBackAsTheConventionsSay)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "common.pdf",
                                  {"<< /Type /Annot /Subtype /Square /Rect [100 200 50 10] /C [0.5] /IC [0 0 0 1] /CA 0.25 /Name (Comment) >>",
                                   "<< /Type /Annot /Subtype /Text /Rect [1 2 3] /C [1 0 0] >>"},
                                  "5 0 R 6 0 R"));
    std::unique_ptr<VTQPDFAnnotation> square(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> text(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    ASSERT_TRUE(square && text);

    _VTQ_RECT r;
    // The four numbers are taken in file order as left, bottom, right and top. Right (50) stays
    // smaller than left (100), so code using the rectangle has to allow for negative widths.
    ASSERT_EQ(square->GetRect(&r), 1);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 200);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.top, 10) << "never normalised";
    EXPECT_EQ(text->GetRect(&r), 1) << "three numbers read as zeros, and succeed";
    EXPECT_EQ(r.left + r.bottom + r.right + r.top, 0);
    EXPECT_EQ(square->GetRect(nullptr), 0);

    // Preset to 9 to show that a failed colour read sets its outputs to zero. The opacity getter
    // further down leaves them alone instead.
    float c[3] = {9, 9, 9};
    EXPECT_EQ(square->GetRGBColor(&c[0], &c[1], &c[2]), 0) << "grey is not a triplet";
    EXPECT_EQ(c[0] + c[1] + c[2], 0);
    EXPECT_EQ(square->GetFilledRGBColor(&c[0], &c[1], &c[2]), 0) << "nor is CMYK";
    EXPECT_EQ(text->GetRGBColor(&c[0], &c[1], &c[2]), 1);
    EXPECT_EQ(c[0], 1);
    // All three outputs are needed: one null pointer makes the read fail, although the colour is a
    // proper triplet.
    EXPECT_EQ(text->GetRGBColor(&c[0], nullptr, &c[2]), 0);

    float opacity = 7;
    EXPECT_EQ(text->GetTransparency(&opacity), 0);
    EXPECT_EQ(opacity, 7) << "the caller's preset stays";
    EXPECT_EQ(square->GetTransparency(&opacity), 1);
    EXPECT_FLOAT_EQ(opacity, 0.25f);
    EXPECT_STREQ(square->GetIconName(), "Comment") << "a string reads as the name";

    // Neither 1.5 nor -1 is a valid colour component in PDF, yet both are stored and come back.
    // Keeping to the range 0 to 1 is left to the caller.
    ASSERT_EQ(square->SetRGBColor(1.5f, -1, 0), 1);
    ASSERT_EQ(square->GetRGBColor(&c[0], &c[1], &c[2]), 1);
    EXPECT_FLOAT_EQ(c[0], 1.5f) << "unclamped";
    EXPECT_FLOAT_EQ(c[1], -1);
    // The text is the same as before but the type is not: the file had a string, and setting
    // writes a name. The JSON check at the end of the test sees the difference.
    ASSERT_EQ(square->SetIconName("Comment"), 1);
    EXPECT_STREQ(square->GetIconName(), "Comment");
    // Title, name and creation date refuse null, while the contents take it as empty text just
    // below.
    EXPECT_EQ(square->SetTitle(nullptr), 0);
    EXPECT_EQ(square->SetName(nullptr), 0);
    EXPECT_EQ(square->SetCreationDate(nullptr), 0);
    EXPECT_EQ(square->SetContents(static_cast<const char*>(nullptr)), 1) << "null is the empty text";
    EXPECT_STREQ(square->GetContents(), "");
    ASSERT_EQ(square->SetCreationDate("D:20260101120000+01'00'"), 1);
    EXPECT_STREQ(square->GetCreationDate(), "D:20260101120000+01'00'");
    ASSERT_EQ(square->SetFilledTransparency(0.5f), 1);
    ASSERT_EQ(square->ClearFilledTransparency(), 1);
    // A cleared opacity reads as absent, so the getter fails instead of answering a default.
    EXPECT_EQ(square->GetFilledTransparency(&opacity), 0);
    ASSERT_EQ(square->ClearRGBColor(), 1);
    ASSERT_EQ(square->ClearRGBColor(), 1) << "also when absent";

    const std::string json = saveAndJson(*open.doc, folder, "out.pdf");
    // qpdf shows a PDF name with a leading slash; a string would appear as "u:Comment".
    EXPECT_NE(json.find("\"/Name\": \"/Comment\""), std::string::npos) << json;
}

// The getters answer the size in bytes with the terminator included, whatever the buffer; the
// length passed in counts 16-bit units.
TEST(DictEngineCommon, Utf16BuffersReportTheirSizeAndCopyOnlyWhole)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "u.pdf", {"<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>"}, "5 0 R"));
    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetContentsUTF16LE(nullptr, 0), 2) << "absent text: the terminator alone";
    unsigned short one = 0xFFFF;
    // Room for one unit is enough for the terminator, so empty text is written and not only
    // measured.
    EXPECT_EQ(a->GetContentsUTF16LE(&one, 1), 2);
    EXPECT_EQ(one, 0);

    ASSERT_EQ(a->SetContents("Hello"), 1);
    std::vector<unsigned short> buffer(8, 0xFFFF);
    // "Hello" needs 5 + 1 units, or 12 bytes. Five units would hold the letters but not the
    // terminator, so nothing is copied, and the answer of 12 tells the caller what to allocate.
    // Six units fit.
    EXPECT_EQ(a->GetContentsUTF16LE(buffer.data(), 5), 12);
    EXPECT_EQ(buffer[0], 0xFFFF) << "too small: nothing written";
    EXPECT_EQ(a->GetContentsUTF16LE(buffer.data(), 6), 12);
    EXPECT_EQ(fromUtf16(buffer), "Hello");

    auto face = utf16("\xF0\x9F\x98\x80");
    ASSERT_EQ(a->SetTitleUTF16LE(face.data(), static_cast<int>(face.size())), 1);
    // The emoji lies beyond U+FFFF and takes two units: (2 + 1) * 2 = 6 bytes.
    EXPECT_EQ(a->GetTitleUTF16LE(nullptr, 0), 6) << "a surrogate pair and the terminator";
    // A null pointer with length 0 clears the text and succeeds, as null does in the UTF-8 setter.
    EXPECT_EQ(a->SetContentsUTF16LE(nullptr, 0), 1);
    EXPECT_STREQ(a->GetContents(), "");
}

// Looks at the stored bytes, because a getter that undoes a wrong encoding would hide it.
TEST(DictEngineCommon, TextStringsArePdfDocEncodingWhenTheyFitElseUtf16WithMark)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation a(open.doc.get(), VTQ_ANNOTATION_TEXT);
    ASSERT_EQ(a.SetContents("\xC3\xA9"), 1);
    // U+00E9 has the single byte E9 in PDFDocEncoding; the UTF-8 bytes C3 A9 must not reach the
    // file.
    EXPECT_EQ(stringEntry(a.GetDict(), "Contents"), "\xE9");
    ASSERT_EQ(a.SetContents("\xE4\xB8\xAD"), 1);
    const std::string raw = stringEntry(a.GetDict(), "Contents");
    // U+4E2D has no PDFDocEncoding byte, so the text becomes big-endian UTF-16 behind the mark FE
    // FF.
    EXPECT_EQ(raw, std::string("\xFE\xFF\x4E\x2D", 4));
    EXPECT_EQ(std::string(a.GetContents(), 2), "\xFE\xFF") << "raw getters return the stored bytes";
    // The author given as UTF-8 is a text string too, not UTF-8 bytes that readers take for
    // PDFDocEncoding.
    ASSERT_EQ(a.SetTitleUTF8("\xC3\xA9\xE4\xB8\xAD"), 1);
    // One character outside PDFDocEncoding turns the whole string into UTF-16, so the E9 that
    // would fit alone becomes 00 E9. The explicit length of 6 keeps that zero byte in the expected
    // value.
    EXPECT_EQ(stringEntry(a.GetDict(), "T"), std::string("\xFE\xFF\x00\xE9\x4E\x2D", 6));
    ASSERT_EQ(a.SetTitleUTF8("\xC3\xA9"), 1);
    // The encoding is chosen anew at each call: the entry goes back to one byte after having held
    // UTF-16.
    EXPECT_EQ(stringEntry(a.GetDict(), "T"), "\xE9");
    EXPECT_EQ(a.SetTitleUTF8(nullptr), 0);
}

// Sends each sample text through each pair of setter and getter, mostly writing in one form and
// reading in the other, so that a mistake made the same way on both sides can't cancel out.
TEST(DictEngineCommon, EveryTextSetterAndGetterKeepsNonAsciiText)
{
    FixtureFolder folder;
    auto open = openPage(blankPage(folder, "blank.pdf"));
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text);
        // Each text has its own annotation on the page, and all of them are still there when the
        // file is saved and searched below.
        VTQPDFAnnotation a(open.doc.get(), VTQ_ANNOTATION_FREETEXT);
        ASSERT_EQ(a.AddToPage(open.page.get()), 1);
        auto units = utf16(text);
        const int n = static_cast<int>(units.size());

        ASSERT_EQ(a.SetContents(text.c_str()), 1);
        EXPECT_EQ(readUtf16(&VTQPDFAnnotation::GetContentsUTF16LE, a), text);
        ASSERT_EQ(a.SetContentsUTF16LE(units.data(), n), 1);
        EXPECT_EQ(a.GetContentsUTF8(), text);
        ASSERT_EQ(a.SetTitle(text.c_str()), 1);
        EXPECT_EQ(readUtf16(&VTQPDFAnnotation::GetTitleUTF16LE, a), text);
        ASSERT_EQ(a.SetTitleUTF8(text.c_str()), 1);
        EXPECT_STREQ(a.GetTitleUTF8(), text.c_str());
        ASSERT_EQ(a.SetTitleUTF16LE(units.data(), n), 1);
        EXPECT_STREQ(a.GetTitleUTF8(), text.c_str());
        ASSERT_EQ(a.SetOverLayText(text.c_str()), 1);
        EXPECT_EQ(a.GetOverLayText(), text);
        ASSERT_EQ(a.SetAnnotDictName("Note", text), 1);
        EXPECT_EQ(a.GetAnnotDictName(std::string("Note")), text);
        ASSERT_EQ(a.SetAnnotDictArray("Notes", {text, "x"}), 1);
        EXPECT_EQ(a.GetAnnotDictArray("Notes"), (std::vector<std::string>{text, "x"}));
        // The alternate description is reached through the dictionary engine, as the annotation
        // object does not forward it.
        auto engine = engineOf(a);
        ASSERT_EQ(engine->SetAlternateDescriptions(units.data(), n), 1);
        const int bytes = engine->GetAlternateDescriptions(nullptr, 0);
        std::vector<unsigned short> tu(static_cast<size_t>(bytes) / 2);
        // The size comes back in bytes but the buffer length goes in as units, hence the division
        // by two.
        ASSERT_EQ(engine->GetAlternateDescriptions(tu.data(), bytes / 2), bytes);
        EXPECT_EQ(fromUtf16(tu), text);
        ASSERT_EQ(a.SetExtensionInfo(text.c_str()), 1);
        EXPECT_STREQ(a.GetExtensionInfo(), text.c_str());
        VTQRichText rich;
        // The smallest rich text, one paragraph with a single span. Only its characters are
        // compared afterwards, not the font or size.
        rich.paragraphs.push_back({{VTQSpan{12, "Helvetica", text}}, ""});
        ASSERT_EQ(a.SetFreetextRichText(rich), 1);
        VTQRichText back;
        ASSERT_EQ(a.GetFreetextRichText(&back), 1);
        EXPECT_EQ(back.GetContent(), text);
    }
    const std::string json = saveAndJson(*open.doc, folder, "texts.pdf");
    for (const std::string& text : kTexts) {
        EXPECT_NE(json.find("\"/T\": \"u:" + text + "\""), std::string::npos) << text;
        // In qpdf's JSON "b:" marks a string it can't read as text. /RC and /DS are not compared
        // with an expected value, so this is their only check in the file.
        for (const char* key : {"T", "Contents", "OverlayText", "TU", "Note", "RC", "DS"})
            EXPECT_EQ(json.find(std::string("\"/") + key + "\": \"b:"), std::string::npos) << key;
        EXPECT_NE(json.find("\"/Contents\": \"u:" + text + "\""), std::string::npos) << text;
        EXPECT_NE(json.find("\"/OverlayText\": \"u:" + text + "\""), std::string::npos) << text;
        EXPECT_NE(json.find("\"/TU\": \"u:" + text + "\""), std::string::npos) << text;
    }
}

// Reads an annotation written by MuPDF's own code, so the getters can't rely on the way the
// setters here store things.
TEST(DictEngineCommon, AnnotationsOfAnotherProducerReadThroughEveryGetter)
{
    FixtureFolder folder;
    folder.writeFile("make.js",
                     "var doc = new PDFDocument();\n"
                     "doc.insertPage(-1, doc.addPage([0,0,300,300], 0, null, ''));\n"
                     "var p = doc.loadPage(0);\n"
                     "var a = p.createAnnotation('Text');\n"
                     "a.setRect([10,10,30,30]);\n"
                     "a.setContents('Caf\\u00e9 \\u4e2d\\u6587 \\ud83d\\ude00');\n"
                     "a.setAuthor('J\\u00f6rg \\u674e');\n"
                     "a.setColor([0,0,1]);\n"
                     "a.setOpacity(0.5);\n"
                     "a.update();\n"
                     "doc.save(scriptArgs[0]);\n");
    const auto made = folder.file("mutool.pdf");
    ToolResult r = runTool({"mutool", "run", folder.file("make.js").string(), made.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto open = openPage(made);
    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetType(), VTQ_ANNOTATION_TEXT);
    EXPECT_STREQ(a->GetSubtype(), "Text");
    // Accented, Chinese and emoji characters in one string force UTF-16 in the file, including a
    // surrogate pair that must become a single four-byte UTF-8 sequence.
    EXPECT_EQ(a->GetContentsUTF8(), "Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
    EXPECT_STREQ(a->GetTitleUTF8(), "J\xC3\xB6rg \xE6\x9D\x8E");
    float c[3];
    ASSERT_EQ(a->GetRGBColor(&c[0], &c[1], &c[2]), 1);
    EXPECT_EQ(c[2], 1);
    float opacity = 1;
    ASSERT_EQ(a->GetTransparency(&opacity), 1);
    EXPECT_FLOAT_EQ(opacity, 0.5f);
}

// The widget kind follows from the field type and flags alone, and an engine with nothing behind
// it must answer each call without failing hard.
TEST(DictEngineCommon, WidgetKindsAndAnEngineWithoutDictionary)
{
    struct Case {
        const char* field;
        int flags;
        vtq_widget_type expected;
    } cases[] = {
        {"Btn", 0x8000 | 0x10000, VTQ_WIDGET_RADIOBUTTON}, {"Btn", 0x10000, VTQ_WIDGET_PUSHBUTTON},
        {"Btn", 0, VTQ_WIDGET_CHECKBOX}, {"Tx", 0, VTQ_WIDGET_TEXTFIELD}, {"Ch", 0x20000, VTQ_WIDGET_COMBOBOX},
        {"Ch", 0, VTQ_WIDGET_LISTBOX}, {"Sig", 0, VTQ_WIDGET_SIGNATURE}, {"tx", 0, VTQ_WIDGET_UNKNOWN},
        {nullptr, 0, VTQ_WIDGET_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTQPDFDictEngineFX::WidgetType(c.field, c.flags), c.expected) << (c.field ? c.field : "null");

    // With neither document nor dictionary, setters answer 0 and getters null, zero or empty.
    VTQPDFDictEngineFX none(nullptr, nullptr);
    float v = 3;
    _VTQ_RECT r{1, 2, 3, 4};
    EXPECT_EQ(none.GetContents(), nullptr);
    EXPECT_EQ(none.SetContents("x"), 0);
    EXPECT_EQ(none.GetRect(&r), 0);
    // The rectangle keeps its preset here, unlike the one with three numbers, which is read as
    // zeros.
    EXPECT_EQ(r.left, 1) << "outputs untouched";
    EXPECT_EQ(none.SetRGBColor(1, 1, 1), 0);
    EXPECT_EQ(none.GetTransparency(&v), 0);
    EXPECT_EQ(none.GetwigetType(), VTQ_WIDGET_UNKNOWN);
    EXPECT_TRUE(none.GetQuadPoints().empty());
    EXPECT_EQ(none.GetOverLayText(), "");
    // -1 stands for no answer, because 0 is a real alignment in PDF, namely left.
    EXPECT_EQ(none.GetFreetextAlignment(), -1);
    EXPECT_FALSE(none.SetState(VTQ_STATE_ACCEPTED));
}
