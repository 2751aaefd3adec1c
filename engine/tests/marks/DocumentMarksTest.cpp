/*
 * Checks the helpers shared by the page marks: PDF date text, the matrices that undo a page's
 * leftover transform or follow its rotation, the search for mark forms in page resources, and the
 * settings XML kept in streams. Date and content parsing run on plain tables of cases; the other
 * tests build a small document through MarkFixture and edit its objects with MuPDF in the context
 * from vtq::ctx(). Objects created for those edits are handed over by a put_drop or push_drop
 * call, or dropped by the test.
 */
#include "MarkFixture.h"

#include "core/document/VTQEngineContext.h"
#include "core/marks/VTQPDFDocumentMarks.h"

#include <mupdf/pdf.h>
#include <tinyxml.h>

#include <cmath>

using namespace orlo::test;
using namespace vtq::marks;

namespace {

::testing::AssertionResult sameMatrix(const fz_matrix& a, const fz_matrix& b)
{
    // Copied to arrays so one loop can compare all six; each may differ by up to 0.001, which
    // absorbs float rounding.
    const float x[6] = {a.a, a.b, a.c, a.d, a.e, a.f};
    const float y[6] = {b.a, b.b, b.c, b.d, b.e, b.f};
    for (int i = 0; i < 6; ++i)
        if (std::fabs(x[i] - y[i]) > 1e-3f)
            return ::testing::AssertionFailure() << "[" << a.a << " " << a.b << " " << a.c << " " << a.d << " " << a.e
                                                 << " " << a.f << "] vs [" << b.a << " " << b.b << " " << b.c << " "
                                                 << b.d << " " << b.e << " " << b.f << "]";
    return ::testing::AssertionSuccess();
}

fz_point apply(const fz_matrix& m, float x, float y) { return fz_transform_point(fz_make_point(x, y), m); }

}  // namespace

TEST(MarkDates, WrittenAndReadAtFixedPlaces)
{
    Date d;
    // Every part but the year has one digit here, so the expected text shows each padded to two:
    // month 3 becomes 03, second 9 becomes 09.
    d.year = 2024, d.month = 3, d.day = 5, d.hour = 7, d.minute = 8, d.second = 9, d.tz = '+', d.tzHour = 8;
    EXPECT_EQ(DateToByteString(d), "D:20240305070809+08'00'");
    d.month = 12, d.day = 31, d.hour = 23, d.tz = 'Z', d.tzHour = 0;
    EXPECT_EQ(DateToByteString(d), "D:20241231230809Z00'00'");

    // Each row gives a text and the fields expected from it. Parts missing or out of range keep
    // their defaults, January 1st at 00:00:00 Z. Without a usable year (1700, a wrong prefix, a
    // text too short) the whole result is the default date in 2022. A zone hour of 13 falls back
    // to 0 but keeps its sign, while the unknown sign X becomes Z and loses its hour too.
    const struct {
        const wchar_t* text;
        int year, month, day, hour, minute, second;
        char tz;
        int tzHour;
    } cases[] = {
        {L"D:2023", 2023, 1, 1, 0, 0, 0, 'Z', 0},
        {L"D:20231301", 2023, 1, 1, 0, 0, 0, 'Z', 0},  // month 13 is out of range, the day is still read
        {L"D:20230615120000-05'00'", 2023, 6, 15, 12, 0, 0, '-', 5},
        {L"D:20230615120000+13'00'", 2023, 6, 15, 12, 0, 0, '+', 0},
        {L"D:20230615120000X05'00'", 2023, 6, 15, 12, 0, 0, 'Z', 0},
        {L"D:1700", 2022, 1, 1, 0, 0, 0, 'Z', 0},
        {L"X:20230615", 2022, 1, 1, 0, 0, 0, 'Z', 0},
        {L"D:20", 2022, 1, 1, 0, 0, 0, 'Z', 0},
        {L"", 2022, 1, 1, 0, 0, 0, 'Z', 0},
        {L"D:2023\u00e9\u00e9\u00e9\u00e9", 2023, 1, 1, 0, 0, 0, 'Z', 0},
    };
    for (const auto& c : cases) {
        const Date got = GetDate(c.text);
        EXPECT_EQ(got.year, c.year) << c.text;
        EXPECT_EQ(got.month, c.month) << c.text;
        EXPECT_EQ(got.day, c.day) << c.text;
        EXPECT_EQ(got.hour, c.hour) << c.text;
        EXPECT_EQ(got.minute, c.minute) << c.text;
        EXPECT_EQ(got.second, c.second) << c.text;
        EXPECT_EQ(got.tz, c.tz) << c.text;
        EXPECT_EQ(got.tzHour, c.tzHour) << c.text;
    }
}

TEST(MarkPieceMatrices, InverseOfWhatTheContentLeaves)
{
    // fz_concat applies its left matrix first. The content maps x to (x + 10) * 2, since the later
    // cm acts first on a point, so the inverse halves and then subtracts 10: 33 gives 6.5, and
    // (6.5 + 10) * 2 is 33 again.
    const fz_matrix twice = fz_concat(fz_scale(0.5f, 0.5f), fz_translate(-10, 0));
    // Only a cm met at depth 0 counts. Where two Q follow each other the depth runs 1, 0, -1, so
    // the 5 5 shift is skipped; the next q brings it back to 0, where 7 7 counts. Numbers inside a
    // string are no operands, /cm is a name, and cmq is one unknown word.
    const struct {
        const char* content;
        fz_matrix expected;
    } cases[] = {
        {"1 0 0 1 50 50 cm", fz_translate(-50, -50)},
        {"q 1 0 0 1 50 50 cm Q", fz_identity},
        {"2 0 0 2 0 0 cm 1 0 0 1 10 0 cm", twice},
        {"q Q Q 1 0 0 1 5 5 cm q 1 0 0 1 7 7 cm", fz_translate(-7, -7)},  // the depth may fall below 0
        {"0 0 0 0 5 5 cm", fz_identity},                         // singular: the identity
        {"1 2 3 cm", fz_identity},
        {"9 9 9 1 0 0 1 7 0 cm", fz_translate(-7, 0)},  // the six most recent numbers
        {"(1 0 0 1 5 5 cm) Tj /cm cm", fz_identity},
        {"1 0 0 1 5 5 cmq", fz_identity},
        {"", fz_identity},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameMatrix(parseInverseTransform(c.content), c.expected)) << c.content;

    // A point drawn after two top-level cm lands where it would without them.
    const fz_matrix ctm = fz_concat(fz_translate(10, 0), fz_scale(2, 2));
    const fz_point p = apply(fz_concat(parseInverseTransform("2 0 0 2 0 0 cm 1 0 0 1 10 0 cm"), ctm), 33, 44);
    EXPECT_NEAR(p.x, 33, 1e-3);
    EXPECT_NEAR(p.y, 44, 1e-3);

    // Hostile lengths: a number past 256 characters counts as 0.
    const std::string longNumber = "1 0 0 1 " + std::string(300, '7') + " 0 cm";
    EXPECT_TRUE(sameMatrix(parseInverseTransform(longNumber), fz_identity));
    // The 200000 letters form one word, which is not the operator q; the depth stays 0 and the cm
    // after it counts.
    EXPECT_TRUE(sameMatrix(parseInverseTransform(std::string(200000, 'q') + " 1 0 0 1 5 5 cm"), fz_translate(-5, -5)));
}

TEST(MarkPieceMatrices, PageContentStreamsAreReadAsOneText)
{
    // The second page's first two streams join into one keyword "cmq", which is ignored.
    MarkFixture f({"%%MediaBox 0 0 300 300\n1 0 0 1 50 50 cm\n", "%%MediaBox 0 0 300 300\n"});
    fz_context* ctx = vtq::ctx();
    EXPECT_TRUE(sameMatrix(GetPreContentsInverseTransform(f.page(0)), fz_translate(-50, -50)));
    pdf_document* doc = f.doc->GetDocument();
    pdf_obj* page = f.page(1);
    pdf_obj* array = pdf_new_array(ctx, doc, 3);
    // The first text has no newline at its end, so its cm runs into the q of the second. With that
    // q gone, the 0 9 shift and the scaling both stand at depth 0.
    for (const char* text : {"1 0 0 1 5 5 cm", "q 1 0 0 1 0 9 cm\n", "2 0 0 2 0 0 cm\n"}) {
        fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)text, strlen(text));
        pdf_obj* stream = pdf_add_stream(ctx, doc, buf, nullptr, 0);
        pdf_array_push_drop(ctx, array, stream);
        fz_drop_buffer(ctx, buf);
    }
    pdf_array_push_int(ctx, array, 12);  // not a stream: skipped
    pdf_dict_put_drop(ctx, page, PDF_NAME(Contents), array);
    // No q was opened, so the later cm operators stand.
    EXPECT_TRUE(sameMatrix(GetPreContentsInverseTransform(page),
                           fz_concat(fz_translate(0, -9), fz_scale(0.5f, 0.5f))));
    EXPECT_TRUE(sameMatrix(GetPreContentsInverseTransform(nullptr), fz_identity));
}

TEST(MarkPieceMatrices, RotatedPagesCarryAnchorsToWhatTheReaderSees)
{
    MarkFixture f({"%%MediaBox 0 0 200 100\n", "%%MediaBox 0 0 200 100\n%%Rotate 90\n",
                   "%%MediaBox 0 0 200 100\n%%Rotate 180\n", "%%MediaBox 0 0 200 100\n%%Rotate 270\n"});
    fz_context* ctx = vtq::ctx();
    // Only negative angles are changed: -90 and -450 both come to 270, and -360 comes to 360, not
    // 0. The 450 stays as it is.
    const struct {
        int rotate, normalised;
    } rotations[] = {{0, 0}, {90, 90}, {-90, 270}, {-360, 360}, {-450, 270}, {450, 450}};
    for (const auto& r : rotations) {
        pdf_dict_put_int(ctx, f.page(0), PDF_NAME(Rotate), r.rotate);
        EXPECT_EQ(PageRotation(f.page(0)), r.normalised) << r.rotate;
    }
    // The loop leaves 450 on page 0, which serves below as the page without rotation.
    pdf_dict_del(ctx, f.page(0), PDF_NAME(Rotate));

    const fz_rect bounds = fz_make_rect(0, 0, 200, 100);
    // An upper-left mark: its anchor (0, 100) goes to the corner the reader sees at the upper left.
    const struct {
        // Corners are in unrotated page coordinates, y up. When the 200 by 100 page is turned 90
        // degrees clockwise, its lower left corner (0, 0) moves to the reader's upper left; at 180
        // it is (200, 0), at 270 (200, 100).
        int page;
        fz_point corner;
    } upperLeft[] = {{0, {0, 100}}, {1, {0, 0}}, {2, {200, 0}}, {3, {200, 100}}};
    for (const auto& c : upperLeft) {
        const fz_matrix m = GetPageRotationMatrix(f.page(c.page), 0, 0, bounds, false, RotationVariant::Watermark);
        const fz_point p = apply(m, 0, 100);
        EXPECT_NEAR(p.x, c.corner.x, 1e-3) << c.page;
        EXPECT_NEAR(p.y, c.corner.y, 1e-3) << c.page;
    }
    // Centred and tiled marks turn about the page centre; an unknown pair is left alone.
    const fz_point centre = apply(GetPageRotationMatrix(f.page(1), 0, 0, bounds, true, RotationVariant::Watermark), 100, 50);
    // The centre (100, 50) is the one point that a turn about the centre leaves in place.
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 50, 1e-3);
    EXPECT_TRUE(sameMatrix(GetPageRotationMatrix(f.page(1), 7, 7, bounds, false, RotationVariant::Watermark), fz_identity));
    // The background's variant stretches a page-filling piece onto the turned page.
    const fz_matrix fill = GetPageRotationMatrix(f.page(1), 1, 1, bounds, false, RotationVariant::Background);
    // A quarter turn about the centre alone would cover x 50 to 150 and y -50 to 150. The expected
    // box is the full 200 by 100 page, so the scaling is tested too.
    const fz_rect turned = fz_transform_rect(bounds, fill);
    EXPECT_NEAR(turned.x0, 0, 1e-2);
    EXPECT_NEAR(turned.y0, 0, 1e-2);
    EXPECT_NEAR(turned.x1, 200, 1e-2);
    EXPECT_NEAR(turned.y1, 100, 1e-2);
}

TEST(DocumentMarkPages, FoundByKindWordAsNameOrString)
{
    MarkFixture f({"%%MediaBox 0 0 300 300\n"});
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = f.doc->GetDocument();
    pdf_obj* xobjects = pdf_dict_put_dict(ctx, pdf_dict_put_dict(ctx, f.page(0), PDF_NAME(Resources), 1),
                                          PDF_NAME(XObject), 4);
    pdf_obj* settings = NewSettingsStream(doc, "<?xml version=\"1.0\"?><WatermarkSettings/>");
    // The dictionaries take over word and form, while settings is only shared and stays the test's
    // to drop at the end.
    auto piece = [&](const char* name, pdf_obj* word, bool withSettings) {
        fz_buffer* buf = fz_new_buffer(ctx, 1);
        pdf_obj* form = pdf_add_stream(ctx, doc, buf, nullptr, 0);
        fz_drop_buffer(ctx, buf);
        pdf_obj* data = pdf_dict_puts_dict(ctx, pdf_dict_puts_dict(ctx, form, "PieceInfo", 1), "ADBE_CompoundType", 2);
        pdf_dict_puts_drop(ctx, data, "Private", word);
        if (withSettings)
            pdf_dict_puts(ctx, data, "DocSettings", settings);
        pdf_dict_puts_drop(ctx, xobjects, name, form);
    };
    // B goes in before A, yet the results are expected in order of name.
    piece("B", pdf_new_string(ctx, "Watermark", 9), true);
    piece("A", pdf_new_name(ctx, "Watermark"), false);
    piece("C", pdf_new_name(ctx, "Background"), true);
    // An entry that is no form must be passed over.
    pdf_dict_puts_drop(ctx, xobjects, "D", pdf_new_int(ctx, 4));
    const auto marks = FindMarks(f.page(0), "Watermark");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].name, "A");
    EXPECT_EQ(marks[0].key, 0u);
    EXPECT_EQ(marks[1].name, "B");
    // The key holds the object number of the settings in its upper 32 bits: object 12 gives 12 *
    // 4294967296 = 51539607552. A mark without settings has key 0, as A shows.
    EXPECT_EQ(marks[1].key, uint64_t(pdf_to_num(ctx, settings)) << 32);
    EXPECT_EQ(FindMarks(f.page(0), "Background").size(), 1u);
    EXPECT_TRUE(FindMarks(f.page(0), "Header").empty());
    pdf_drop_obj(ctx, settings);
}

TEST(MarkSettings, WrittenWithDeclarationAndIndentAndHostileTextRefused)
{
    TiXmlDocument xml;
    BeginSettingsDocument(xml);
    auto* root = new TiXmlElement("WatermarkSettings");
    root->SetAttribute("version", "8.0");
    xml.LinkEndChild(root);
    auto* scale = new TiXmlElement("Scale");
    scale->SetAttribute("value", "1.5");
    root->LinkEndChild(scale);
    root->LinkEndChild(new TiXmlText("a < b"));
    EXPECT_EQ(PrintSettingsDocument(xml), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                          "<WatermarkSettings version=\"8.0\">\n"
                                          "    <Scale value=\"1.5\" />\n"
                                          "    a &lt; b\n"
                                          "</WatermarkSettings>\n");

    MarkFixture f({"%%MediaBox 0 0 300 300\n"});
    pdf_document* doc = f.doc->GetDocument();
    fz_context* ctx = vtq::ctx();
    std::string deep;
    // TinyXML parses children by recursion, so this text would cost it one level of calls for each
    // of the 100000 open elements.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const struct {
        std::string text;
        bool readable;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<WatermarkSettings version=\"8.0\"><Scale value=\"2\"/></WatermarkSettings>", true},
        {std::string(100000, '<'), false},
        {deep, false},
        {"<Root><a></b></Root>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The text passes through a real PDF stream, so loading is tested along with parsing. Each
        // case gets a new TiXmlDocument, free of the last one's nodes and error state.
        pdf_obj* stream = NewSettingsStream(doc, c.text);
        TiXmlDocument read;
        EXPECT_EQ(ReadSettingsDocument(stream, read), c.readable) << c.text.substr(0, 40);
        pdf_drop_obj(ctx, stream);
    }
    TiXmlDocument none;
    EXPECT_FALSE(ReadSettingsDocument(nullptr, none));
}
