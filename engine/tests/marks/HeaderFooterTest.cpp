/*
 * Follows headers, footers and Bates numbers from a text with tokens to the finished page. The
 * maker classes turn tokens into numbers for one page index; the mark objects hold six texts,
 * header left, centre, right and then footer left, centre, right, and write them into the pages of
 * their range. Results are checked through the stored settings, the text poppler extracts, or the
 * box of dark pixels in a rendered page. To clear marks, an object must first have loaded them
 * from the document.
 */
#include "MarkFixture.h"

#include "core/document/VTQEngineContext.h"
#include "core/marks/VTQPDFBates.h"
#include "core/marks/VTQPDFHeaderFooter.h"
#include "core/marks/VTQPDFDocumentMarks.h"
#include "core/marks/VTQPDFWatermark.h"

#include <mupdf/pdf.h>


using namespace orlo::test;

namespace {

// 300 by 400 points, which renderPage turns into 300 by 400 pixels, so distances in points and
// pixels agree.
const std::string kPage = "%%MediaBox 0 0 300 400\n";

std::vector<std::string> pages(int count, const std::string& page = kPage)
{
    return std::vector<std::string>(size_t(count), page);
}

size_t markCount(MarkFixture& f, int page, const char* kind) { return vtq::marks::FindMarks(f.page(page), kind).size(); }

}  // namespace

TEST(HeaderFooterTokens, NumberedAndSingleTokenRules)
{
    MarkFixture f({kPage});
    VTQPDFHeaderFooter owner(f.doc.get());
    // 0 selects the numbered rule: the number in the token, plus the page index, plus the page
    // offset.
    owner.singleTokenFormat = 0;
    VTQPDFHeaderFooterMaker maker(f.doc->GetDocument(), &owner);
    // Page offset 0, ten pages, the third page (index 2; 7 when numbered from the end).
    const struct {
        // With index 2, <<5>> gives 5 + 2 = 7, and a second number is the least count of digits:
        // <<1,3>> gives 003. A token that does not parse or has no end stays as typed. Of three
        // brackets in a row the inner two make the token. A huge width is cut to a bounded row of
        // digits.
        const char* text;
        int index;
        const char* expected;
    } numbered[] = {
        {"Page <<1>> of 10", 2, "Page 3 of 10"},
        {"<<1,3>>", 2, "003"},
        {"<<5>>", 2, "7"},
        {"<<12,>>", 2, "14"},
        {"<<1,0>>", 2, "3"},
        {"<<a>>", 2, "<<a>>"},
        {"<<1>>", 7, "8"},
        {"<<<1>>>", 2, "<3>"},
        {"<<1,2", 2, "<<1,2"},
        {"<<1,2000000000>>", 2, "0000000000000000000000000000000000000000000000000000000000000003"},
        {"<<99999999999999999999999>>", 0, "9999999999999"},  // held short of overflow
        {"", 2, ""},
    };
    for (const auto& c : numbered)
        EXPECT_EQ(maker.FormatString(c.text, c.index), c.expected) << c.text;
    owner.pageOffset = 2;
    EXPECT_EQ(maker.FormatString("<<1,3>> / <<1>>", 0), "003 / 3");

    // 1 selects the rule for texts with a single token, where the token stands for index plus
    // offset: index 2 shows as 2, not 3. A text with two tokens is left alone.
    owner.singleTokenFormat = 1;
    owner.pageOffset = 0;
    EXPECT_EQ(maker.FormatString("Page <<1>>", 2), "Page 2");
    EXPECT_EQ(maker.FormatString("<<1,3>> <<2>>", 2), "<<1,3>> <<2>>");
    EXPECT_EQ(maker.FormatString(nullptr, 2), "");

    // Long hostile texts are scanned without recursion.
    std::string hostile;
    for (int i = 0; i < 40000; ++i)
        hostile += "<<1,";
    EXPECT_EQ(VTQPDFHeaderFooterMaker::ReplaceNumberedTokens(hostile.c_str(), 0, 0), hostile);
    EXPECT_EQ(maker.FormatString2(std::string(100000, '<').c_str(), 0), std::string(100000, '<'));
}

TEST(BatesTokens, PrefixNumberAndSuffix)
{
    MarkFixture f({kPage});
    VTQPDFBates owner(f.doc.get());
    VTQPDFBatesMaker maker(f.doc->GetDocument(), &owner);
    // The fields between the # signs are digits, first number, prefix and suffix; the last two may
    // be missing or empty. The value is the first number plus the index, so <<#3#100>> gives 100
    // and then 102. The width is only a minimum: 99 with two digits goes on to 101. A fifth field,
    // or a width that is no number, leaves the token as typed.
    const struct {
        const char* text;
        const char* first;
        const char* third;
    } cases[] = {
        {"<<#6#1#ABC#XYZ>>", "ABC000001XYZ", "ABC000003XYZ"},
        {"<<#6#1>>", "000001", "000003"},
        {"<<#3#100>>", "100", "102"},
        {"<<#4#7##-end>>", "0007-end", "0009-end"},
        {"Case <<#2#1#K>> of the set", "Case K01 of the set", "Case K03 of the set"},
        {"<<#2#99>>", "99", "101"},
        {"<<#0#5>>", "5", "7"},
        {"<<#2#1x>>", "01", "03"},
        {"<<#6#1#A>> and <<#1#5>>", "A000001 and 5", "A000003 and 7"},
        {"<<#6#1#A#B#C>>", "<<#6#1#A#B#C>>", "<<#6#1#A#B#C>>"},
        {"<<#a#1>>", "<<#a#1>>", "<<#a#1>>"},
        {"<<#6#1", "<<#6#1", "<<#6#1"},
        {"<<#2000000000#1>>", "0000000000000000000000000000000000000000000000000000000000000001",
         "0000000000000000000000000000000000000000000000000000000000000003"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maker.FormatString(c.text, 0), c.first) << c.text;
        EXPECT_EQ(maker.FormatString(c.text, 2), c.third) << c.text;
    }
    // Without Bates tokens: the numbered rule, never the page offset.
    owner.useBatesTokens = 0;
    // The offset is set to show that it has no effect: 1 + index 2 gives 0003, where adding it
    // would give 0008.
    owner.pageOffset = 5;
    EXPECT_EQ(maker.FormatString("<<1,4>>", 2), "0003");
    EXPECT_EQ(maker.FormatString("<<#6#1>>", 2), "<<#6#1>>");

    owner.useBatesTokens = 1;
    std::string hostile;
    for (int i = 0; i < 30000; ++i)
        hostile += "<<#1#1#";
    EXPECT_EQ(maker.FormatString(hostile.c_str(), 0), hostile);
}

TEST(HeaderFooter, SettingsAsStoredAndReadBack)
{
    MarkFixture f(pages(3));
    {
        // The inner block ends h before reopen destroys the document it was given.
        VTQPDFHeaderFooter h(f.doc.get());
        h.texts[4].SetText("Page <<1>> & more");
        h.texts[4].SetFontSize(9.7f);
        h.texts[4].SetTextRGBColor(0.5f, 0, 1);
        // The order is left, bottom, right, top, as the Margin element below shows.
        h.SetMargin(10, 20.5f, 30, 40);
        h.pageOffset = 3;
        h.SetPages("0-2");
        ASSERT_TRUE(h.Create());
    }
    EXPECT_EQ(f.settingsText(1, "Header"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<HeaderFooterSettings version=\"1.0\">\n"
              "    <Font size=\"9\" name=\"Helvetica\" />\n"
              "    <PageRange>0-2</PageRange>\n"
              "    <Color r=\"0.5\" g=\"0\" b=\"1\" />\n"
              "    <Margin left=\"10\" bottom=\"20.5\" right=\"30\" top=\"40\" />\n"
              "    <Page offset=\"3\">\n"
              "        <PageIndex format=\"1\" />\n"
              "        <PageTotalNum format=\"n\" />\n"
              "    </Page>\n"
              "    <Header>\n"
              "        <left />\n"
              "        <center />\n"
              "        <right />\n"
              "    </Header>\n"
              "    <Footer>\n"
              "        <left />\n"
              "        <center>Page &lt;&lt;1&gt;&gt; &amp; more</center>\n"
              "        <right />\n"
              "    </Footer>\n"
              "</HeaderFooterSettings>\n");
    f.reopen("settings.pdf");
    // The last page shows index 2 + offset 3 = 5, because a new object uses the single-token rule.
    EXPECT_NE(popplerText(f.folder.file("settings.pdf")).find("Page 5 & more"), std::string::npos);

    VTQPDFHeaderFooter h(f.doc.get());
    ASSERT_TRUE(h.Load());
    EXPECT_EQ(h.loaded, 1);
    EXPECT_STREQ(h.GetPages(), "0-2");
    EXPECT_STREQ(h.texts[4].Text(), "Page <<1>> & more");
    // A place that was never set reads back as null, not as an empty text.
    EXPECT_EQ(h.texts[0].Text(), nullptr);
    EXPECT_FLOAT_EQ(h.marginBottom, 20.5f);
    EXPECT_FLOAT_EQ(h.marginTop, 40);
    EXPECT_EQ(h.pageOffset, 3);
    // Refused XML must leave the values loaded earlier as they were; the last check reads one of
    // them again.
    EXPECT_FALSE(h.LoadAttr(std::string(100000, '<').c_str()));
    EXPECT_FALSE(h.LoadAttr("no xml"));
    EXPECT_STREQ(h.texts[4].Text(), "Page <<1>> & more");
}

TEST(HeaderFooter, SixPositionsWithMarginsOnRotatedPages)
{
    // Where each position's text shows, in thirds of the rendered page: column, row.
    const int rotations[] = {0, 90, 180, 270, -90};
    // Every combination gets its own document, so the rendered page holds one mark and nothing
    // else dark. The angle -90 has to give the same places as 270.
    for (int rotate : rotations) {
        for (int position = 0; position < 6; ++position) {
            MarkFixture f({kPage + "%%Rotate " + std::to_string(rotate) + "\n"});
            VTQPDFHeaderFooter h(f.doc.get());
            h.texts[position].SetText("MMM");
            h.texts[position].SetFontSize(20);
            h.SetMargin(12, 12, 12, 12);
            h.SetPages("0");
            ASSERT_TRUE(h.Create());
            const PpmImage image = renderPage(f.folder, f.save("positions.pdf"), 0);
            const PixelBox box = darkBox(image);
            ASSERT_FALSE(box.empty()) << rotate << " " << position;
            // Position 4 gives column 1 and row 4 / 3 * 2 = 2. The row is 0 or 2, since marks sit
            // in the top or bottom third.
            const int column = position % 3, row = position / 3 * 2;
            // The middle of the box in thirds: 130 to 170 in a width of 300 gives 150 * 3 / 300 =
            // 1. The size comes from the image because a quarter turn swaps width and height.
            EXPECT_EQ((box.x0 + box.x1) / 2 * 3 / image.width, column) << rotate << " " << position;
            EXPECT_EQ((box.y0 + box.y1) / 2 * 3 / image.height, row) << rotate << " " << position;
            EXPECT_GT(box.width(), box.height()) << rotate << " " << position;  // upright for the reader
            if (column == 0) {
                // The margin is 12 pixels; 4 more or less are allowed for the blank space beside
                // the glyphs.
                EXPECT_NEAR(box.x0, 12, 4) << rotate << " " << position;
            }
            if (column == 2) {
                EXPECT_NEAR(image.width - 1 - box.x1, 12, 4) << rotate << " " << position;
            }
            if (row == 0) {
                // Vertically only the least distance is checked, not how far inside the margin the
                // glyphs stand.
                EXPECT_GE(box.y0, 12) << rotate << " " << position;
            }
            if (row == 2) {
                EXPECT_GE(image.height - 1 - box.y1, 12) << rotate << " " << position;
            }
        }
    }
}

TEST(HeaderFooter, RotatedPageWithATransformLeftByItsContent)
{
    // Page 0 ends with a cm outside q and Q, which still acts on whatever is drawn after it; page
    // 1 lacks it. If the mark did not undo the shift of 80 and 60 points, the two boxes would
    // differ by far more than a pixel.
    MarkFixture f({kPage + "%%Rotate 90\n1 0 0 1 80 60 cm\n", kPage + "%%Rotate 90\n"});
    VTQPDFHeaderFooter h(f.doc.get());
    h.texts[0].SetText("MMM");
    h.SetPages("0-1");
    ASSERT_TRUE(h.Create());
    const auto file = f.save("cm.pdf");
    const PixelBox left = darkBox(renderPage(f.folder, file, 0));
    const PixelBox plain = darkBox(renderPage(f.folder, file, 1));
    ASSERT_FALSE(plain.empty());
    EXPECT_NEAR(left.x0, plain.x0, 1);
    EXPECT_NEAR(left.y0, plain.y0, 1);
}

TEST(HeaderFooter, RangeRectanglesAndClearing)
{
    MarkFixture f(pages(5));
    VTQPDFHeaderFooter h(f.doc.get());
    // An empty text counts as a set position, so GetTextRect reports a rectangle for it.
    h.texts[0].SetText("");
    h.texts[5].SetText("<<1>>");
    h.SetPages("0,2");
    EXPECT_FALSE(h.Clear(true));  // nothing loaded yet
    ASSERT_TRUE(h.Create());
    const size_t expected[] = {1, 0, 1, 0, 0};  // the empty place gets no form
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(markCount(f, i, "Header"), expected[i]) << i;

    std::vector<_VTQ_RECT> rects;
    ASSERT_TRUE(h.GetTextRect(1, rects));  // outside the range: zeros, one per set position
    ASSERT_EQ(rects.size(), 2u);
    for (const auto& r : rects)
        EXPECT_TRUE(r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0);
    rects.clear();
    ASSERT_TRUE(h.GetTextRect(2, rects));
    ASSERT_EQ(rects.size(), 2u);
    // Rectangles come in page units with y upwards: the footer's right place ends near x 300 and
    // lies below y 40. Entry 0 belongs to the empty header text.
    EXPECT_GT(rects[1].right, 250);  // footer right
    EXPECT_LT(rects[1].bottom, 40);
    EXPECT_LE(rects[1].right, 300);

    EXPECT_FALSE(h.Clear(true));  // Create does not load
    VTQPDFHeaderFooter reader(f.doc.get());
    ASSERT_TRUE(reader.Load());
    EXPECT_TRUE(reader.Clear(true));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(markCount(f, i, "Header"), 0u) << i;
    // The pages are blank but for the marks, and page index 2 showed the digit 2, so its absence
    // tells that the text is gone.
    EXPECT_EQ(popplerText(f.save("cleared.pdf")).find("2"), std::string::npos);

    // A mark named "Footer" by another writer is found and cleared too.
    VTQPDFHeaderFooter other(f.doc.get());
    other.texts[1].SetText("ELSEWHERE");
    other.SetPages("3");
    other.Create();
    fz_context* ctx = vtq::ctx();
    for (const auto& m : vtq::marks::FindMarks(f.page(3), "Header"))
        pdf_dict_puts_drop(ctx, pdf_dict_getp(ctx, m.piece, "PieceInfo/ADBE_CompoundType"), "Private",
                           pdf_new_name(ctx, "Footer"));
    VTQPDFHeaderFooter footer(f.doc.get());
    ASSERT_TRUE(footer.Load());
    EXPECT_TRUE(footer.Clear(true));
    EXPECT_EQ(popplerText(f.save("footer.pdf")).find("ELSEWHERE"), std::string::npos);
}

TEST(Bates, NumbersReverseUpdateAndClear)
{
    MarkFixture f(pages(4));
    VTQPDFBates b(f.doc.get());
    b.texts[5].SetText("<<#4#1#DOC-#>>");
    b.SetPages("0-3");
    ASSERT_TRUE(b.CreateBates());
    const auto numbered = f.save("bates.pdf");
    // pdftotext counts pages from 1. Reading one page at a time ties each number to its page.
    for (int i = 0; i < 4; ++i) {
        const ToolResult r = runTool({"pdftotext", "-f", std::to_string(i + 1), "-l", std::to_string(i + 1),
                                      numbered.string(), "-"});
        EXPECT_NE(r.output.find("DOC-000" + std::to_string(i + 1)), std::string::npos) << r.output;
    }

    // Numbered from the end; then the range shrinks to the first half and Update keeps the rest.
    VTQPDFBates loaded(f.doc.get());
    ASSERT_TRUE(loaded.Load());
    loaded.texts[5].SetText("<<#4#1#REV-#>>");
    // Reversed numbers count from the end of the document, not of the range: page 0 of 4 gets 4
    // and page 1 gets 3, although only these two are in the range.
    loaded.reverseNumbering[5] = 1;
    loaded.SetPages("0-1");
    ASSERT_TRUE(loaded.Update());
    const auto updated = f.save("updated.pdf");
    const char* wanted[] = {"REV-0004", "REV-0003", "DOC-0003", "DOC-0004"};
    for (int i = 0; i < 4; ++i) {
        const ToolResult r = runTool({"pdftotext", "-f", std::to_string(i + 1), "-l", std::to_string(i + 1),
                                      updated.string(), "-"});
        EXPECT_NE(r.output.find(wanted[i]), std::string::npos) << i << ": " << r.output;
    }
    EXPECT_TRUE(loaded.Clear(true));
    // The text -000 occurs in both the REV and the DOC numbers, so one search covers the updated
    // and the kept pages.
    EXPECT_EQ(popplerText(f.save("cleared.pdf")).find("-000"), std::string::npos);
}

TEST(DocumentMarks, EachKindLoadsAndClearsOnlyItsOwn)
{
    MarkFixture f(pages(2));
    VTQPDFHeaderFooter header(f.doc.get());
    header.texts[1].SetText("HEADERTEXT");
    header.SetPages("0-1");
    header.Create();
    VTQPDFBates bates(f.doc.get());
    bates.texts[4].SetText("<<#3#1#BATES>>");
    bates.SetPages("0-1");
    bates.CreateBates();
    VTQPDFWatermark watermark(f.doc.get(), vtq_watermark_type_text);
    watermark.SetText("WATERMARK");
    watermark.SetPages("0-1");
    watermark.Create();
    f.reopen("all.pdf");

    VTQPDFBates readBates(f.doc.get());
    ASSERT_TRUE(readBates.Load());
    EXPECT_STREQ(readBates.texts[4].Text(), "<<#3#1#BATES>>");
    // The header uses place 1; null here shows that its text was not taken for a Bates text.
    EXPECT_EQ(readBates.texts[1].Text(), nullptr);
    EXPECT_TRUE(readBates.Clear(true));
    std::string text = popplerText(f.save("no-bates.pdf"));
    EXPECT_EQ(text.find("BATES"), std::string::npos);
    EXPECT_NE(text.find("HEADERTEXT"), std::string::npos);
    EXPECT_NE(text.find("WATERMARK"), std::string::npos);
    EXPECT_FALSE(VTQPDFBates(f.doc.get()).Load());

    VTQPDFHeaderFooter readHeader(f.doc.get());
    ASSERT_TRUE(readHeader.Load());
    EXPECT_STREQ(readHeader.texts[1].Text(), "HEADERTEXT");
    EXPECT_TRUE(readHeader.Clear(true));
    text = popplerText(f.save("no-header.pdf"));
    EXPECT_EQ(text.find("HEADERTEXT"), std::string::npos);
    EXPECT_NE(text.find("WATERMARK"), std::string::npos);
    // One watermark on two pages counts once.
    EXPECT_EQ(VTQPDFWatermark::GetWatermarkCount(f.doc.get()), 1);
}
