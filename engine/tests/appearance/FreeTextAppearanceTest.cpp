/*
 * Runs FreeText annotations, and signature widgets in one test, through the engine's text
 * appearance calls and checks what they write. Most tests go the same way: build annotations from
 * raw dictionary text, update them by index, compare parts of the content stream or dictionaries,
 * then save the file and let poppler report the words and their places. The string checks pin the
 * exact operators, while the poppler checks show that another reader finds the same text inside
 * the box. The last tests look at which fonts end up in the saved file.
 */
#include "AppearanceFixture.h"
#include "FontFixtures.h"
#include "TextAppearanceSupport.h"

#include "core/appearance/VTQPDFAPFreeText.h"
#include "core/document/VTQEngineContext.h"
#include "support/NumberText.h"

#include <mupdf/pdf.h>

#include <cmath>
#include <iterator>
#include <sstream>

using namespace orlo::test;

namespace {

// The entries are inserted unescaped, so parentheses and backslashes in them must already be valid
// PDF syntax.
std::string freeText(const std::string& rect, const std::string& entries)
{
    return "<< /Type /Annot /Subtype /FreeText /Rect [" + rect + "] " + entries + " >>";
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A box drawn at a quarter turn reads its words at the turned place: check the text lies in the
// annotation's rectangle on the page.
const char* kDa = "/DA (/Helvetica 12 Tf 0 0 1 rg)";

}  // namespace

TEST(FreeTextAppearance, PlainBoxHasBackgroundTextAndBorder)
{
    AppearanceFixture f({
        freeText("50 150 250 250", std::string(kDa) + " /Contents (Hello plain world) /C [1 1 0] /BC [1 0 0] /BS << /W 2 >>"),
        freeText("50 20 250 120", std::string(kDa) + " /Contents () /C [1 1 0] /BC [1 0 0]"),
        freeText("20 20 120 40", std::string(kDa) + " /Contents (Typed) /C [1 1 0] /IT /FreeTextTypeWriter"),
    });
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.engine(i).UpdateFreetextAP(0, nullptr, nullptr), 1) << i;
    const std::string full = f.content(0);
    // The text colour comes from the default appearance, set inside the q that opens the marked
    // content. The background takes /C and the border takes /BC.
    EXPECT_TRUE(contains(full, "/Tx BMC\nq\n0 0 1 rg\nBT\n")) << full;
    EXPECT_TRUE(contains(full, "1 1 0 rg")) << full;
    EXPECT_TRUE(contains(full, "1 0 0 RG")) << full;
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{0, 0, 200, 100}));
    // Empty text: the background, two spaces, the border.
    const std::string empty = f.content(1);
    EXPECT_FALSE(contains(empty, "BT")) << empty;
    EXPECT_TRUE(contains(empty, "Q\n  q\n")) << empty;
    // A type-writer box has only its text.
    const std::string typed = f.content(2);
    // Calling rfind with position 0 tests only the start of the string. Here the marked text must
    // come first, with no background painted ahead of it even though /C is given.
    EXPECT_EQ(typed.rfind("/Tx BMC\n", 0), 0u) << typed;
    EXPECT_FALSE(contains(typed, " re\n")) << typed;

    const auto file = f.save("plain.pdf");
    const auto words = popplerWords(f.folder, file);
    // The typewriter box is on the same page, so its word is dropped before the first box is
    // compared. The box with empty contents adds no words.
    std::vector<FoundWord> first;
    for (const FoundWord& w : words)
        if (w.text != "Typed")
            first.push_back(w);
    EXPECT_EQ(joinedWords(first), "Hello plain world");
    EXPECT_TRUE(allInside(first, {50, 150, 250, 250}));
    const PpmImage image = f.render(file, 72);
    // The sampled area is 180 by 80 points, or 14400 pixels at 72 dpi. The limit of 5000 leaves
    // room for the glyphs and their blurred edges.
    EXPECT_GT(countColor(image, 0xFFFF00, {60, 160, 240, 240}), 5000);  // the yellow background
    // The strip is 4 pixels wide and holds the left border, 2 wide and 100 high, so about 200 red
    // pixels are possible and 100 allow for smoothing.
    EXPECT_GT(countColor(image, 0xFF0000, {49, 150, 53, 250}), 100);     // the red border
}

TEST(FreeTextAppearance, QuarterTurnsExchangeTheBox)
{
    AppearanceFixture f({freeText("0 0 200 100", std::string(kDa) + " /Contents (Turned)")});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateFreetextAP(1, nullptr, nullptr), 1);
    // With an odd number of quarter turns the form is laid out with width and height exchanged.
    // The matrix then sends the corner (100, 200) to (-200, 100), which covers 200 by 100 again,
    // the size of the rectangle.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{0, 0, 100, 200}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "Matrix"), (std::vector<float>{0, 1, -1, 0, 0, 0}));
    // The border path is 100 by 200.
    EXPECT_TRUE(contains(f.content(0), "0 0 100 200 re")) << f.content(0);
}

TEST(FreeTextAppearance, FontFileIsEmbeddedOnce)
{
    AppearanceFixture f({freeText("50 50 250 150", std::string(kDa) + " /Contents (Embedded text)")});
    ASSERT_TRUE(f.doc);
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test depends on an installed font file, so without it the test is skipped and not
    // counted as a failure.
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "no DejaVu Sans";
    pdf_document* doc = f.doc->GetDocument();
    pdf_obj* first = AddFreeTextFont(doc, font, "FXF1");
    pdf_obj* second = AddFreeTextFont(doc, font, "FXF1");
    ASSERT_TRUE(first);
    // Equal object numbers mean that the second call found the font already in the document and
    // did not embed the file again.
    EXPECT_EQ(pdf_to_num(vtq::ctx(), first), pdf_to_num(vtq::ctx(), second));
    // Each call hands back a reference that the caller must drop, even when both refer to the same
    // object.
    pdf_drop_obj(vtq::ctx(), first);
    pdf_drop_obj(vtq::ctx(), second);
    EXPECT_FALSE(AddFreeTextFont(doc, "/no/such/font.ttf", "FXF2"));
    // The update uses the same path and resource name as the direct calls above, so it meets a
    // document that already holds this font.
    ASSERT_EQ(f.engine(0).UpdateFreetextAP(0, font, "FXF1"), 1);
    const auto file = f.save("embedded.pdf");
    EXPECT_EQ(joinedWords(popplerWords(f.folder, file)), "Embedded text");
}

TEST(FreeTextAppearance, ShapedBannerOutline)
{
    // The outline is inset by half the border, here 1, and its right side is notched at mid
    // height, y = 25. The notch is 15 deep in a box 100 wide (99 - 84) and 50 deep in one 400 wide
    // (399 - 349), so it does not simply scale with the width. The closing operator follows the
    // colours: B with fill and stroke, S with stroke alone, and none when neither /C nor /IC is
    // given.
    const struct {
        const char* rect;
        const char* entries;
        const char* outline;
    } cases[] = {
        {"0 0 100 50", "/C [1 0 0] /IC [0 1 0] /BS << /W 2 >>", "1 1 m 1 49 l 99 49 l 84 25 l 99 1 l  h B\n"},
        {"0 0 400 50", "/C [1 0 0] /BS << /W 2 >>", "1 1 m 1 49 l 399 49 l 349 25 l 399 1 l  h S\n"},
        {"0 0 100 50", "/BS << /W 2 >>", "1 1 m 1 49 l 99 49 l 84 25 l 99 1 l  h Q"},
    };
    for (const auto& c : cases) {
        // The contents are kept to two letters so that the text fits and the rectangle keeps its
        // size; a longer text would widen the shape and change the outline.
        AppearanceFixture f({freeText(c.rect, std::string(c.entries) + " /CA 0.5 /Contents (ab)")});
        ASSERT_TRUE(f.doc);
        ASSERT_EQ(f.engine(0).UpdateFreetextAPWithShape(0, nullptr, nullptr), 1);
        EXPECT_TRUE(contains(f.content(0), c.outline)) << f.content(0);
        EXPECT_NEAR(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/CA"), 0.5, 1e-6);
        // Only the stroke opacity is expected in this state. NaN here stands for a /ca entry that
        // is not there.
        EXPECT_TRUE(std::isnan(AppearanceFixture::number(f.appearance(0), "Resources/ExtGState/FXE1/ca")));
        EXPECT_EQ(AppearanceFixture::number(f.annot(0), "VTQKEY_FREETEXT_STYLE"), 1);
    }
}

TEST(FreeTextAppearance, ShapedBannerWidensForItsText)
{
    // The box is 100 wide and the sentence at 12 points needs far more, so the update has to move
    // the right edge, which starts at 120.
    AppearanceFixture f({freeText("20 100 120 150", std::string(kDa) + " /C [1 0 0] /IC [1 1 0.5] /BS << /W 2 >> "
                                                                        "/Contents (A banner much wider than its box)")});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateFreetextAPWithShape(0, nullptr, nullptr), 1);
    // The rectangle is read back after the update because the annotation itself is changed, not
    // only its appearance. The words are later checked against this new rectangle.
    const std::vector<float> rect = AppearanceFixture::numbers(f.annot(0), "Rect");
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_GT(rect[2], 200);
    // The text follows the shape at once.
    EXPECT_TRUE(contains(f.content(0), "Q/Tx BMC\n")) << f.content(0);
    const auto file = f.save("banner.pdf");
    const auto words = popplerWords(f.folder, file);
    EXPECT_EQ(joinedWords(words), "A banner much wider than its box");
    EXPECT_TRUE(allInside(words, {rect[0], rect[1], rect[2], rect[3]}));
}

TEST(FreeTextAppearance, RichTextChoosesTheStyle)
{
    // Two spans with different sizes, colours and families show which style wins: the first span
    // sets the style for the whole text.
    const std::string rc =
        "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\"><p><span "
        "style=\"font-size:18pt;color:#0000ff;font-family:Times-Roman\">Blue </span><span "
        "style=\"font-size:10pt;color:#ff0000\">tail</span></p></body>";
    AppearanceFixture f({
        freeText("50 150 250 250", std::string("/DA (/Courier 9 Tf 0 g) /Contents (ignored) /RC (") + rc + ")"),
        // Another producer writes /RC as UTF-16BE; its style names no family: Helvetica.
        freeText("50 20 250 120", "/DA (/Courier 9 Tf 0 g) /Contents (x) /RC <FEFF003C0062006F00640079003E003C0070003E"
                                  "00480065006C006C006F0020007400680065007200650021003C002F0070003E003C002F0062006F"
                                  "00640079003E>"),
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateFreetextAPWithRichText(0), 1);
    ASSERT_EQ(f.engine(1).UpdateFreetextAPWithRichText(0), 1);
    const std::string first = f.content(0);
    // Blue from the first span replaces the gray of /DA, and 18 replaces its size of 9. The second
    // span's 10 points must not appear, although its text is still drawn.
    EXPECT_TRUE(contains(first, "0 0 1 rg\n/FXE1 gs\n")) << first;
    EXPECT_TRUE(contains(first, " 18 Tf")) << first;
    EXPECT_FALSE(contains(first, " 10 Tf")) << first;
    pdf_obj* fonts = pdf_dict_getp(vtq::ctx(), f.appearance(0), "Resources/Font");
    // A single font resource confirms that neither the Courier of /DA nor a font for the second
    // span was added.
    ASSERT_EQ(pdf_dict_len(vtq::ctx(), fonts), 1);
    EXPECT_STREQ(pdf_to_name(vtq::ctx(), pdf_dict_get(vtq::ctx(), pdf_dict_get_val(vtq::ctx(), fonts, 0),
                                                     PDF_NAME(BaseFont))), "Times-Roman");
    // Gray default appearance, no /C: the text in "0 g", no border.
    EXPECT_TRUE(contains(f.content(1), "q\n0 g\n/FXE1 gs\n")) << f.content(1);
    EXPECT_FALSE(contains(f.content(1), " RG ")) << f.content(1);
    // The FXE1 state is written at full opacity too.
    EXPECT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/FXE1/ca"), 1);

    const auto file = f.save("rich.pdf");
    const auto words = popplerWords(f.folder, file);
    // The first box starts at y = 150 and the second ends at 120, so a split at 140 sorts the
    // words by box.
    std::vector<FoundWord> top, bottom;
    for (const FoundWord& w : words)
        (w.box.y0 > 140 ? top : bottom).push_back(w);
    // The reader condenses white space at the ends of each span.
    EXPECT_EQ(joinedWords(top), "Bluetail");
    EXPECT_TRUE(allInside(top, {50, 150, 250, 250}));
    EXPECT_EQ(joinedWords(bottom), "Hello there!");
    EXPECT_TRUE(allInside(bottom, {50, 20, 250, 120}));
}

TEST(FreeTextAppearance, RichTextBoxClipsTextAndStrokesTheBorder)
{
    AppearanceFixture f({
        freeText("0 0 100 50", "/DA (/Helvetica 10 Tf 0 0 1 rg) /BS << /W 2 >> /Contents (boxed)"),
        freeText("0 100 100 150", "/DA (/Helvetica 10 Tf 0 0 1 rg) /BS << /W 0.001 >> /C [1 0 0] /Contents (thin)"),
        freeText("0 200 100 250", "/DA (/Helvetica 10 Tf 0 0 1 rg) /IT /FreeTextTypeWriter /C [1 0 0] /Contents (typed)"),
    });
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.engine(i).UpdateFreetextAPWithRichText(0), 1);
    // The clip lies one full border width inside the box on every side: 100 - 2 * 2 = 96 and 50 -
    // 2 * 2 = 46.
    EXPECT_TRUE(contains(f.content(0), "2 2 96 46 re W n\n")) << f.content(0);
    // The border path lies half its width inside the edge, giving 98 by 48, so the 2 wide stroke
    // stays within the box. Without /C its colour is the text colour of /DA.
    EXPECT_TRUE(contains(f.content(0), "q\n0 0 1 RG 2 w\n/FXE1 gs\n1 0 0 1 0 0 cm\n1 1 98 48 re\nS\nQ\n")) << f.content(0);
    // A width of 0.001 counts as no border, so no stroke colour is written even though /C is
    // present.
    EXPECT_FALSE(contains(f.content(1), " RG ")) << f.content(1);
    const std::string typed = f.content(2);
    EXPECT_EQ(typed.rfind("/Tx BMC\n", 0), 0u) << typed;
    // The stream ends with the marked content, so nothing is stroked after the text of a
    // typewriter box, whatever its /C.
    EXPECT_EQ(typed.substr(typed.size() - 6), "Q\nEMC\n") << typed;
}

TEST(FreeTextAppearance, CalloutsDrawEveryEnding)
{
    const char* endings[] = {"None", "Square", "Circle", "Diamond", "OpenArrow", "ClosedArrow", "Butt",
                             "ROpenArrow", "RClosedArrow", "Slash"};
    std::vector<std::string> annots;
    for (int i = 0; i < 10; ++i) {
        // Boxes are 20 high and start 28 apart, which leaves a gap of 8 so that an ending does not
        // run into its neighbour.
        const float y = 10 + 28 * i;
        char entries[400];
        // The /RD entry sets the text box 100 in from the left of the rectangle. The line runs
        // through that free part at mid height, from x = 20 by the knee at 60 to the text box at
        // 100.
        std::snprintf(entries, sizeof entries,
                      "/IT /FreeTextCallout /DA (/Helvetica 8 Tf 1 0 0 rg) /C [1 1 0.8] /BS << /W 1 >> "
                      "/RD [100 0 0 0] /CL [20 %g 60 %g 100 %g] /LE /%s /Contents (%s)",
                      y + 10, y + 10, y + 10, endings[i], endings[i]);
        char rect[64];
        orlo::test::cSnprintf(rect, sizeof rect, "0 %g 220 %g", y, y + 20);
        annots.push_back(freeText(rect, entries));
    }
    AppearanceFixture f(annots);
    ASSERT_TRUE(f.doc);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(f.engine(i).UpdateFreetextAPWithRichText(0), 1) << endings[i];
    // The closed arrow's line starts 3.09808 units back from the first point, towards the knee.
    EXPECT_TRUE(contains(f.content(5), "\n23.0981 10 m\n60 10 l\n100 10 l\nS\nQ\n")) << f.content(5);
    const auto file = f.save("callouts.pdf");
    const PpmImage image = f.render(file, 72);
    for (int i = 0; i < 10; ++i) {
        // The probe at x = 40 is halfway between the first point and the knee, clear of the ending
        // and of the text box.
        const float y = 10 + 28 * i + 10;
        EXPECT_TRUE(darkNear(image, 40, int(y))) << endings[i] << ": the callout line";
    }
    const auto words = popplerWords(f.folder, file);
    // Each ending's name is also the box's text and is a single word, so ten words mean that no
    // box lost its text.
    EXPECT_EQ(words.size(), 10u);
}

TEST(FreeTextAppearance, CalloutRectangleGrowsOnce)
{
    AppearanceFixture f({
        freeText("100 100 200 150",
                 "/IT /FreeTextCallout /DA (/Helvetica 8 Tf 0 0 0 rg) /CL [20 20 60 60 100 125] /LE /Circle "
                 "/Contents (grow)"),
        freeText("100 100 200 150", "/IT /FreeTextCallout /DA (/Helvetica 8 Tf 0 0 0 rg) /CL [20 20 60 60 100 125] "
                                    "/Contents (no ending)"),
    });
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateFreetextAPWithRichText(0), 1);
    const std::vector<float> once = AppearanceFixture::numbers(f.annot(0), "Rect");
    ASSERT_EQ(once.size(), 4u);
    // The line starts at (20, 20) and the circle is drawn around that point, so the rectangle must
    // reach beyond 20 on both axes.
    EXPECT_LT(once[0], 20);
    EXPECT_LT(once[1], 20);
    const std::vector<float> rd = AppearanceFixture::numbers(f.annot(0), "RD");
    ASSERT_EQ(rd.size(), 4u);
    // The rectangle and /RD change together: the lower left corner plus the inset still gives the
    // text box's own corner, 100.
    EXPECT_NEAR(once[0] + rd[0], 100, 1e-3);
    EXPECT_NEAR(once[1] + rd[1], 100, 1e-3);
    // A second update must find the text box through /RD. If it took the enlarged rectangle as the
    // text box, the annotation would grow with each update.
    ASSERT_EQ(f.engine(0).UpdateFreetextAPWithRichText(0), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(0), "Rect"), once);
    // Without an ending the rectangle stays, the line is still drawn.
    ASSERT_EQ(f.engine(1).UpdateFreetextAPWithRichText(0), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.annot(1), "Rect"), (std::vector<float>{100, 100, 200, 150}));
    EXPECT_TRUE(contains(f.content(1), " l\nS\nQ\n")) << f.content(1);
    f.save("grown.pdf");
}

TEST(FreeTextAppearance, RichTextRotationsKeepTheTextInTheBox)
{
    std::vector<std::string> annots;
    // The boxes are 60 wide and 180 high, so text laid out without exchanging width and height at
    // the odd turns would leave its box. They stand 70 apart, which leaves 10 between neighbours.
    for (int r = 0; r < 4; ++r) {
        const int x = 10 + 70 * r;
        annots.push_back(freeText(std::to_string(x) + " 60 " + std::to_string(x + 60) + " 240",
                                  "/DA (/Helvetica 10 Tf 0 0 0 rg) /Rotate " + std::to_string(90 * r) +
                                      " /Contents (Turn " + std::to_string(r) + ")"));
    }
    AppearanceFixture f(annots);
    ASSERT_TRUE(f.doc);
    // The turn is passed as a count of quarter turns, matching the degrees in /Rotate: 3 goes with
    // 270.
    for (int r = 0; r < 4; ++r)
        ASSERT_EQ(f.engine(r).UpdateFreetextAPWithRichText(r), 1);
    const auto file = f.save("turns.pdf");
    const auto words = popplerWords(f.folder, file);
    for (int r = 0; r < 4; ++r) {
        const float x = 10 + 70 * r;
        std::vector<FoundWord> mine;
        // Words are assigned to a box by their horizontal place with a tolerance of 2, small
        // enough not to reach the next box 10 away. A word drawn outside its column is missed here
        // and shows up as a wrong count.
        for (const FoundWord& w : words)
            if (w.box.x0 >= x - 2 && w.box.x1 <= x + 62)
                mine.push_back(w);
        EXPECT_EQ(mine.size(), 2u) << "rotation " << r << ": " << joinedWords(words);
        EXPECT_TRUE(allInside(mine, {x, 60, x + 60, 240})) << "rotation " << r;
    }
}

TEST(TextAppearance, OneCentredLine)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [50 50 250 100] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [50 150 250 200] >>",
    });
    ASSERT_TRUE(f.doc);
    // After the text and font come the size, the three colour parts and the number of quarter
    // turns. The size is passed as 0 here, and the text must still come out readable and inside
    // the box.
    ASSERT_EQ(f.engine(0).UpdateTextAP("Jane Signer", "Helvetica", 0, 0, 0, 1, 0), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{0, 0, 200, 50}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "Matrix"), (std::vector<float>{1, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(contains(f.content(0), "q\n0 0 1 rg\nBT\n")) << f.content(0);
    // One quarter turn on the same 200 by 50 box gives a form of 50 by 200, with the matrix that
    // turns it back.
    ASSERT_EQ(f.engine(1).UpdateTextAP("Turned", "Helvetica", 12, 0, 0, 0, 1), 1);
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "BBox"), (std::vector<float>{0, 0, 50, 200}));
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(1), "Matrix"), (std::vector<float>{0, 1, -1, 0, 0, 0}));
    const auto file = f.save("signed-text.pdf");
    std::vector<FoundWord> words;
    // The first box ends at y = 100 and the turned one starts at 150, so this limit keeps only the
    // words of the first.
    for (const FoundWord& w : popplerWords(f.folder, file))
        if (w.box.y1 < 120)
            words.push_back(w);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text + " " + words[1].text, "Jane Signer");
    // Centred across the box.
    EXPECT_NEAR((words[0].box.x0 + words[1].box.x1) / 2, 150, 3);
    EXPECT_TRUE(allInside({words[0], words[1]}, {50, 50, 250, 100}));
}

TEST(FreeTextAppearance, NoDefaultAppearanceStillShowsTheText)
{
    // Without /DA there is no font, size or colour to read, so the update has to supply its own
    // and still select a font.
    AppearanceFixture f({freeText("50 50 250 150", "/Contents (No style at all)")});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateFreetextAP(0, nullptr, nullptr), 1);
    EXPECT_TRUE(contains(f.content(0), " Tf\n")) << f.content(0);
    const auto file = f.save("no-da.pdf");
    EXPECT_EQ(joinedWords(popplerWords(f.folder, file)), "No style at all");
}

TEST(FreeTextAppearance, FormFontNamesAreWrittenAsTheStandardFontTheyStandFor)
{
    // The short names forms give the standard fonts: text that fits WinAnsi is written in the
    // standard font itself, not embedded, so every reader draws it with Helvetica's metrics.
    const struct {
        const char* da;
        const char* baseFont;
    } cases[] = {
        {"/Helv 12 Tf 0 g", "Helvetica"},
        {"/HeBo 12 Tf 0 g", "Helvetica-Bold"},
        {"/HeOb 12 Tf 0 g", "Helvetica-Oblique"},
        {"/TiRo 12 Tf 0 g", "Times-Roman"},
        {"/TiBI 12 Tf 0 g", "Times-BoldItalic"},
        {"/Cour 12 Tf 0 g", "Courier"},
        {"/CoBo 12 Tf 0 g", "Courier-Bold"},
        {"/Helvetica 12 Tf 0 g", "Helvetica"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.da);
        // The doubled backslash puts the PDF octal escape \351 into the string, the single byte
        // for é. Poppler reports the same letter as two UTF-8 bytes.
        AppearanceFixture f({freeText("50 50 250 150", std::string("/DA (") + c.da + ") /Contents (Caf\\351 au lait)")});
        ASSERT_TRUE(f.doc);
        ASSERT_EQ(f.engine(0).UpdateFreetextAP(0, nullptr, nullptr), 1);
        fz_context* ctx = vtq::ctx();
        pdf_obj* fonts = pdf_dict_getp(ctx, f.appearance(0), "Resources/Font");
        ASSERT_EQ(pdf_dict_len(ctx, fonts), 1);
        pdf_obj* font = pdf_dict_get_val(ctx, fonts, 0);
        EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(BaseFont))), c.baseFont);
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type1)));
        // A font without a descriptor has nowhere to attach a font program, so this shows that
        // nothing was embedded.
        EXPECT_FALSE(pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor)));
        const auto file = f.save("standard.pdf");
        EXPECT_EQ(joinedWords(popplerWords(f.folder, file)), "Caf\xC3\xA9 au lait");
        // poppler lists the one font by the standard name, not embedded.
        const ToolResult listed = runTool({"pdffonts", file.string()});
        const std::vector<std::string> lines = linesOf(listed.output);
        // The tool prints two heading lines and then one line per font, so three lines mean
        // exactly one font.
        ASSERT_EQ(lines.size(), 3u) << listed.output;
        std::istringstream row(lines[2]);
        std::vector<std::string> columns{std::istream_iterator<std::string>(row), std::istream_iterator<std::string>()};
        ASSERT_GE(columns.size(), 5u) << lines[2];
        EXPECT_EQ(columns.front(), c.baseFont);
        // Columns are counted from the end because the type, "Type 1", itself contains a space.
        // The last five are emb, sub, uni and the two parts of the object ID.
        EXPECT_EQ(columns[columns.size() - 5], "no") << lines[2];  // emb
        // The size limit catches a font program that was stored in the file even if no listed font
        // uses it.
        EXPECT_LT(std::filesystem::file_size(file), 4000u);
    }
}

TEST(FreeTextAppearance, CharactersBeyondTheStandardEncodingTakeTheFaceOfTheSameMetricsAndStyle)
{
    // Helvetica's WinAnsi has no Greek: Ω is drawn in Liberation Sans of the same style, cut to
    // what the box shows; the rest stays in the standard font.
    const struct {
        const char* da;
        const char* face;
    } cases[] = {
        {"/Helv 12 Tf 0 g", "LiberationSans"},
        {"/HeBo 12 Tf 0 g", "LiberationSans-Bold"},
        {"/TiRo 12 Tf 0 g", "LiberationSerif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.da);
        // The hex string is UTF-16BE with a byte order mark: Ω, a space and "ohm". Only the first
        // character lies outside WinAnsi.
        AppearanceFixture f({freeText("50 50 250 150", std::string("/DA (") + c.da + ") /Contents <FEFF03A90020006F0068006D>")});
        ASSERT_TRUE(f.doc);
        ASSERT_EQ(f.engine(0).UpdateFreetextAP(0, nullptr, nullptr), 1);
        const auto file = f.save("greek.pdf");
        EXPECT_EQ(joinedWords(popplerWords(f.folder, file)), "\xCE\xA9 ohm");
        const ToolResult listed = runTool({"pdffonts", file.string()});
        EXPECT_NE(listed.output.find(c.face), std::string::npos) << listed.output;
        // The embedded face holds a few glyphs, not the whole program.
        EXPECT_LT(std::filesystem::file_size(file), 12000u) << listed.output;
        fz_context* ctx = vtq::ctx();
        // The saved file is opened again so that the check covers the objects as written, not
        // those still in memory.
        pdf_document* doc = pdf_open_document(ctx, file.c_str());
        int programs = 0;
        // Object 0 heads the list of free entries and is never a real object, so the walk starts
        // at 1.
        for (int num = 1; num < pdf_xref_len(ctx, doc); ++num) {
            pdf_obj* obj = pdf_load_object(ctx, doc, num);
            // The /FontFile2 key holds a TrueType program. The result is borrowed from obj, so it
            // must be used before obj is dropped at the end of the loop body.
            if (pdf_obj* program = pdf_dict_get(ctx, obj, PDF_NAME(FontFile2))) {
                ++programs;
                fz_buffer* bytes = pdf_load_stream(ctx, program);
                f.folder.writeFile("face.ttf", std::string(reinterpret_cast<char*>(bytes->data), bytes->len));
                fz_drop_buffer(ctx, bytes);
                // An independent checker parses the cut font, since a reader may still draw a face
                // whose tables are damaged.
                const ToolResult sanitized =
                    runTool({"ots-sanitize", f.folder.file("face.ttf").string(), f.folder.file("clean.ttf").string()});
                EXPECT_EQ(sanitized.exitCode, 0) << sanitized.output;
            }
            pdf_drop_obj(ctx, obj);
        }
        pdf_drop_document(ctx, doc);
        // One program per file means that the Greek letter brought in a single face and that the
        // standard font stayed outside the file.
        EXPECT_EQ(programs, 1);
    }
}

TEST(FreeTextAppearance, FaceOfTheSameMetricsFoundInACollectionIsThatFaceAlone)
{
    // The installed stand-in for Helvetica is the second face of a collection: the box shows
    // that face, and the file holds it alone, cut to what the box shows.
    fontfixture::InstalledStockCollection installed;
    AppearanceFixture f({freeText("50 50 250 150", "/DA (/Helv 12 Tf 0 g) /Contents <FEFF03A90020006F0068006D>")});
    ASSERT_TRUE(f.doc);
    ASSERT_EQ(f.engine(0).UpdateFreetextAP(0, nullptr, nullptr), 1);
    const auto file = f.save("greek.pdf");
    EXPECT_EQ(joinedWords(popplerWords(f.folder, file)), "\xCE\xA9 ohm");
    const ToolResult listed = runTool({"pdffonts", file.string()});
    // The plus sign ends the tag that marks a cut font, and the space after the name rules out
    // other styles such as LiberationSans-Bold.
    EXPECT_NE(listed.output.find("+LiberationSans "), std::string::npos) << listed.output;
    fontfixture::expectOneProportionalFaceCut(file, 20);
}
