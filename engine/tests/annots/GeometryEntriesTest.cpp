/*
 * Checks entries that describe the shape and extent of annotations, along with embedded files and
 * the tooltip text of form fields. Most fixtures are small PDFs written as dictionary text, whose
 * annotations are loaded by their position on the page. Some calls go to the annotation itself and
 * others to the object engineOf returns for it; both work on the same dictionary, so a value set
 * through one can be read through the other. Attachments are also checked with outside tools after
 * saving.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <cmath>
#include <ctime>

using namespace orlo::test;

TEST(GeometryEntries, StatesCaptionsAndPlainEntries)
{
    FixtureFolder folder;
    // The first line annotation already has a caption position and the second has none, which is
    // what the SetLineCap checks compare. The second also has an odd number of vertex values and a
    // /Key that is a number.
    auto open = openPage(annotPdf(folder, "g.pdf",
                                  {"<< /Type /Annot /Subtype /Line /Rect [0 0 9 9] /CP /Top >>",
                                   "<< /Type /Annot /Subtype /Line /Rect [0 0 9 9] /Vertices [10 20 30 40 50] /Key 5 >>"},
                                  "5 0 R 6 0 R"));
    std::unique_ptr<VTQPDFAnnotation> top(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> line(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    auto engine = engineOf(*line);

    // The state decides its model: 0 and 1 belong to Marked, 2 to 6 to Review. The values 7 and 9
    // are outside both groups, and the setter still reports success for them.
    struct State {
        int value;
        const char* state;
        const char* model;
    } states[] = {{0, "Marked", "Marked"}, {1, "Unmarked", "Marked"}, {2, "Accepted", "Review"}, {3, "Rejected", "Review"},
                  {4, "Cancelled", "Review"}, {5, "Completed", "Review"}, {6, "None", "Review"}, {7, "", ""}, {9, "", ""}};
    for (const State& s : states) {
        ASSERT_TRUE(line->SetState(static_cast<VTQAnnotationState>(s.value)));
        EXPECT_EQ(stringEntry(line->GetDict(), "State"), s.state);
        EXPECT_EQ(stringEntry(line->GetDict(), "StateModel"), s.model);
    }

    // Turning the caption on writes Inline where no position exists, but keeps a position that is
    // already there, as the Top of the other annotation shows.
    ASSERT_EQ(engine->SetLineCap(true), 1);
    EXPECT_STREQ(pdf_to_name(vtq::ctx(), pdf_dict_gets(vtq::ctx(), line->GetDict(), "CP")), "Inline");
    ASSERT_EQ(engineOf(*top)->SetLineCap(true), 1);
    EXPECT_STREQ(pdf_to_name(vtq::ctx(), pdf_dict_gets(vtq::ctx(), top->GetDict(), "CP")), "Top");
    ASSERT_EQ(engine->SetLeaderLength(10.5f), 1);
    // Set through the engine object and read from the annotation under another name, so the two
    // methods must agree on one entry.
    ASSERT_EQ(engine->SetMeasureType(6), 1);
    EXPECT_EQ(line->GetCaptionTypes(), 6);
    ASSERT_EQ(engine->SetIntent("LineDimension"), 1);

    // The five numbers give the pairs (10, 20) and (30, 40), and the 50 has no partner. With the
    // point already in the vector that makes three, the last one with y = 40.
    std::vector<_VTQ_POINT> points = {{1, 1}};
    ASSERT_EQ(line->GetVertices(points), 1);
    ASSERT_EQ(points.size(), 3u) << "appended after the point that was there; the odd number ignored";
    EXPECT_EQ(points[2].y, 40);
    std::vector<_VTQ_POINT> none;
    EXPECT_EQ(top->GetVertices(none), 0);

    float opacity = 3;
    // Without a stored value the getter reports 0, so a caller can tell "not set" from a real
    // opacity.
    EXPECT_EQ(line->GetPolygonTextTransparency(&opacity), 0);
    ASSERT_EQ(line->SetPolygonTextTransparency(0.3f), 1);
    ASSERT_EQ(line->GetPolygonTextTransparency(&opacity), 1);
    EXPECT_FLOAT_EQ(opacity, 0.3f);
    _VTQ_RECT rd;
    EXPECT_EQ(engine->GetRectDifference(rd), 0);
    ASSERT_EQ(engine->SetRectDifference({1, 2, 3, 4}), 1);
    ASSERT_EQ(engine->GetRectDifference(rd), 1);
    // The members of the rectangle run from left to top, so the fourth number in the braces comes
    // back as top.
    EXPECT_EQ(rd.top, 4);

    EXPECT_EQ(line->SetAnnotDictName("", "x"), 0);
    // /Key holds the number 5, and a value that is not an array gives an empty result.
    EXPECT_TRUE(line->GetAnnotDictArray("Key").empty());
    ASSERT_EQ(line->SetMarkupTranslation(1), 1);
    EXPECT_EQ(line->GetMarkupTranslation(), 1);
    line->SetPopupOpen(1);
    EXPECT_EQ(line->GetPopupOpen(), 1);
    saveAndJson(*open.doc, folder, "out.pdf");
}

TEST(GeometryEntries, UnturnedRectangleAndTurnedCorners)
{
    FixtureFolder folder;
    // A 100 x 50 box about (150, 125) turned by 90 degrees.
    auto open = openPage(annotPdf(folder, "r.pdf",
                                  {"<< /Type /Annot /Subtype /Square /Rect [125 75 175 175] /Rotate 90 "
                                   "/Vertices [125 175 175 175 175 75 125 75] >>",
                                   "<< /Type /Annot /Subtype /Square /Rect [0 0 20 10] >>",
                                   "<< /Type /Annot /Subtype /Square /Rect [0 0 20 10] /Rotate 30 /Vertices [1 1 2 2 3 3] >>",
                                   "<< /Type /Annot /Subtype /Square /Rect [0 0 20 10] /Rotate -90 >>"},
                                  "5 0 R 6 0 R 7 0 R 8 0 R"));
    // The four rectangles, in order: turned with four vertices, plain, turned with only three
    // vertices, and turned by a negative angle without vertices.
    std::vector<std::unique_ptr<VTQPDFAnnotation>> a;
    for (int i = 0; i < 4; ++i)
        a.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), i));
    auto engine = [&](int i) { return engineOf(*a[i]); };

    _VTQ_RECT r;
    // The stored /Rect is the 50 x 100 outline of the turned box. Turning the vertices back about
    // the centre (150, 125) gives 100 x 50 again, so x runs from 100 to 200 and y from 100 to 150.
    // The tolerance allows for rounding in the sine and cosine.
    ASSERT_EQ(engine(0)->GetNotRotationRect(r), 1);
    EXPECT_NEAR(r.left, 100, 1e-3);
    EXPECT_NEAR(r.right, 200, 1e-3);
    EXPECT_NEAR(r.bottom, 100, 1e-3);
    EXPECT_NEAR(r.top, 150, 1e-3);
    ASSERT_EQ(engine(1)->GetNotRotationRect(r), 1);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(engine(2)->GetNotRotationRect(r), 0) << "three vertices";
    EXPECT_EQ(r.right, 20) << "the plain rectangle stays";

    // The corners go round the box from the top left, so index 2 is the corner opposite to it, the
    // bottom right.
    std::vector<_VTQ_POINT> corners;
    ASSERT_EQ(engine(1)->GetRotateRectPoint(corners), 1);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0].x, 0);
    EXPECT_EQ(corners[0].y, 10) << "top left first";
    EXPECT_EQ(corners[2].x, 20);
    EXPECT_EQ(corners[2].y, 0);
    // Emptied so that corners[0] can come only from the next call.
    corners.clear();
    // The centre is (10, 5), so the top left corner (0, 10) lies at (-10, 5) from it. Turned 90
    // degrees clockwise that becomes (5, 10), which is the point (15, 15).
    ASSERT_EQ(engine(3)->GetRotateRectPoint(corners), 1);
    EXPECT_NEAR(corners[0].x, 15, 1e-3) << "-90 turns as 270, counter-clockwise";
    EXPECT_NEAR(corners[0].y, 15, 1e-3);
}

TEST(GeometryEntries, FreeTextTextBoxCoversItsText)
{
    FixtureFolder folder;
    // The /BBox has the same size as the annotation's /Rect, so form coordinates are moved by 100
    // and not scaled. The text starts at x = 2 and is far wider than the 20 units of the box.
    const std::string form = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 10] /Resources << /Font << /F1 << "
                                          "/Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                                          "BT /F1 12 Tf 2 2 Td (Hello there) Tj ET");
    const std::string empty = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 10]", "0 0 5 5 re f");
    // The forms are objects 8 and 9, after the three annotations, and are left out of the page's
    // list. Two of the annotations are squares, so the result rests on the appearance and not on
    // the subtype.
    auto open = openPage(annotPdf(folder, "ft.pdf",
                                  {"<< /Type /Annot /Subtype /Square /Rect [100 100 120 110] /AP << /N 8 0 R >> >>",
                                   "<< /Type /Annot /Subtype /Square /Rect [100 100 120 110] /AP << /N 9 0 R >> >>",
                                   "<< /Type /Annot /Subtype /FreeText /Rect [100 100 120 110] >>", form, empty},
                                  "5 0 R 6 0 R 7 0 R"));
    std::unique_ptr<VTQPDFAnnotation> text(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> shape(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    std::unique_ptr<VTQPDFAnnotation> bare(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 2));
    const _VTQ_RECT box = engineOf(*text)->GetFreetextTextRect();
    EXPECT_EQ(box.left, 100);
    // At 12 points the words are about 58 units wide and run from 102 to about 160. The left edge
    // remains 100 because the result also covers the rectangle itself.
    EXPECT_GT(box.right, 150) << "the text runs past the rectangle";
    const _VTQ_RECT plain = engineOf(*shape)->GetFreetextTextRect();
    EXPECT_EQ(plain.right, 120) << "no text: the rectangle itself";
    const _VTQ_RECT nothing = engineOf(*bare)->GetFreetextTextRect();
    EXPECT_EQ(nothing.right, 0) << "no appearance";
}

TEST(GeometryEntries, EmbeddedFilesCarryTheirTypeDigestAndRealZone)
{
    FixtureFolder folder;
    const std::string bytes = "attached \xC3\xA9 data\n";
    folder.writeFile("note.txt", bytes);
    folder.writeFile("empty.txt", "");
    auto open = openPage(blankPage(folder, "blank.pdf"));
    VTQPDFAnnotation a(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    ASSERT_EQ(a.AddToPage(open.page.get()), 1);
    ASSERT_EQ(a.SetRect({10, 10, 30, 30}), 1);
    ASSERT_EQ(a.SetEFile(folder.file("note.txt").string(), "n\xC3\xB6te.txt"), 1);
    VTQPDFAnnotation empty(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    ASSERT_EQ(empty.AddToPage(open.page.get()), 1);
    ASSERT_EQ(empty.SetEFile(folder.file("empty.txt").string(), "empty.txt"), 1);
    // A source that cannot be read makes the call fail, and no /FS entry may be left behind.
    VTQPDFAnnotation missing(open.doc.get(), VTQ_ANNOTATION_FILEATTACHMENT);
    EXPECT_EQ(missing.SetEFile(folder.file("missing").string(), "m"), 0);
    EXPECT_EQ(pdf_dict_get(vtq::ctx(), missing.GetDict(), PDF_NAME(FS)), nullptr);

    pdf_obj* fs = pdf_dict_get(vtq::ctx(), a.GetDict(), PDF_NAME(FS));
    EXPECT_TRUE(pdf_name_eq(vtq::ctx(), pdf_dict_get(vtq::ctx(), fs, PDF_NAME(Type)), PDF_NAME(Filespec)));
    // The file's size, date and checksum sit in the /Params of the embedded stream, reached from
    // the file specification through /EF and /F.
    pdf_obj* params = pdf_dict_getp(vtq::ctx(), fs, "EF/F/Params");
    const std::string date = stringEntry(params, "ModDate");
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC. An offset of 19800 gives 330 minutes and the text
    // +05'30'. The sign is printed on its own, which is why the hours and minutes use the absolute
    // value.
    const long minutes = local.tm_gmtoff / 60;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld'%02ld'", minutes < 0 ? '-' : '+', std::labs(minutes) / 60, std::labs(minutes) % 60);
    // The zone is the last seven characters: a sign, two digits, an apostrophe, two digits and an
    // apostrophe. The clock time before it is not compared, as it depends on when the file was
    // written.
    EXPECT_EQ(date.substr(date.size() - 7), zone) << date;
    unsigned char digest[16];
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    fz_md5_final(&md5, digest);
    // The checksum is 16 raw bytes, not hexadecimal text. The length is passed explicitly because
    // a digest can contain a zero byte.
    EXPECT_EQ(stringEntry(params, "CheckSum"), std::string(reinterpret_cast<char*>(digest), 16));
    EXPECT_EQ(pdf_dict_get_int(vtq::ctx(), pdf_dict_getp(vtq::ctx(), empty.GetDict(), "FS/EF/F/Params"), PDF_NAME(Size)), 0);

    const std::string json = saveAndJson(*open.doc, folder, "attached.pdf");
    EXPECT_NE(json.find("\"/UF\": \"u:n\xC3\xB6te.txt\""), std::string::npos);
    const auto out = folder.file("attached.pdf");
    // pdfdetach reads the saved file independently of the engine: first the listed name, then the
    // extracted bytes.
    ToolResult list = runTool({"pdfdetach", "-list", out.string()});
    EXPECT_NE(list.output.find("n\xC3\xB6te.txt"), std::string::npos) << list.output;
    ToolResult saved = runTool({"pdfdetach", "-save", "1", "-o", folder.file("detached").string(), out.string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_EQ(folder.readFile("detached"), bytes);
}

TEST(GeometryEntries, AlternateDescriptionFallsBackToTheParentField)
{
    FixtureFolder folder;
    // The parent field is object 6 and holds the tooltip. It is not on the page's list, so loading
    // index 1 gives object 7, a widget without a parent.
    auto open = openPage(annotPdf(folder, "tu.pdf",
                                  {"<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /Parent 6 0 R >>",
                                   "<< /FT /Tx /T (f) /TU (Parent tip) /Kids [5 0 R] >>",
                                   "<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /FT /Tx >>"},
                                  "5 0 R 7 0 R", "/AcroForm << /Fields [6 0 R 7 0 R] >>"));
    std::unique_ptr<VTQPDFAnnotation> kid(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> alone(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    std::vector<unsigned short> buffer(32);
    // The result is a length in bytes with the terminator counted: ten characters and one zero,
    // two bytes each, make 22. Without a description on the widget or above it the result is 0.
    ASSERT_EQ(engineOf(*kid)->GetAlternateDescriptions(buffer.data(), 32), 22);
    EXPECT_EQ(fromUtf16(buffer), "Parent tip");
    EXPECT_EQ(engineOf(*alone)->GetAlternateDescriptions(buffer.data(), 32), 0);
}
