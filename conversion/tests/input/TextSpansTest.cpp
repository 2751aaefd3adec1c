/*
 * Reads the text spans of generated pages and checks their words, places and styles, partly
 * against poppler and mutool. The fixture writes a PDF, spansOf() loads it into the static
 * PDFManager and collects the spans, and spanWords() or textOf() turns them into words that can be
 * compared. Since the manager keeps the current document and page, a new call of spansOf()
 * replaces what the last one loaded. Other tests cover which text counts as visible when something
 * is painted over it, and how scale, slant, stroke and rotation show up in the spans.
 */
#include "InputFixtures.h"
#include "page/PageFixtures.h"
#include "support/BulletFont.h"
#include "support/NumberText.h"
#include "support/PopplerWords.h"

#include "conversion/input/pdf_manager.h"

#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

using nimbra::base::PDFManager;
using nimbra::base::font::PDFFontManager;
using nimbra::base::Rect;
using nimbra::base::TextSpan;

namespace orlo::test {
namespace {

struct Word {
    std::string text;
    Rect box;
};

// The words of the spans, split at spaces, each with the union of its characters' boxes.
std::vector<Word> spanWords(const std::vector<TextSpan>& spans)
{
    std::vector<Word> out;
    for (const TextSpan& span : spans) {
        Word word;
        // Stores the word gathered so far and starts a new one. Empty words are skipped, so two
        // spaces in a row or a space at the end of a span add nothing.
        auto flush = [&] {
            if (!word.text.empty())
                out.push_back(word);
            word = Word();
        };
        for (const auto& c : span.chars) {
            if (c.unicode == ' ') {
                flush();
                continue;
            }
            // The first character sets the box. A union with the empty default box would stretch
            // the word to the corner of the page. Empty text is a sound sign of the first
            // character, since each character adds at least one byte.
            if (word.text.empty())
                word.box = c.box;
            word.box = {std::min(word.box.x0, c.box.x0), std::min(word.box.y0, c.box.y0),
                        std::max(word.box.x1, c.box.x1), std::max(word.box.y1, c.box.y1)};
            // A character outside ASCII becomes a single question mark, so a ligature left as one
            // character makes its word differ from poppler's.
            if (c.unicode < 0x80)
                word.text.push_back((char)c.unicode);
            else
                word.text += "?";
        }
        // A word ends with its span: one that is split over two spans comes out as two words.
        flush();
    }
    return out;
}

// pdftotext's words of page 1.
std::vector<Word> popplerWords(const std::filesystem::path& pdf)
{
    std::vector<Word> out;
    // The full name is needed: a plain popplerWords would find this function itself, which sits in
    // the inner namespace and hides the one outside.
    for (const PopplerWord& w : orlo::test::popplerWords(pdf))
        out.push_back({w.text, {w.xMin, w.yMin, w.xMax, w.yMax}});
    return out;
}

class TextSpansTest : public InputTest {
protected:
    // Loads the document first, then drops the page still held from an earlier call, then loads
    // the wanted page, because get_text_spans_chars() is not told which page to read.
    std::vector<TextSpan> spansOf(const std::filesystem::path& pdf, int page = 0)
    {
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        PDFManager::close_page(PDFManager::get_page());
        EXPECT_NE(PDFManager::load_page(page), nullptr);
        std::vector<TextSpan> spans;
        PDFManager::get_text_spans_chars(spans, {});
        // Tests below count the spans and use them by index, so those without characters must not
        // take up a place.
        std::erase_if(spans, [](const TextSpan& s) { return s.chars.empty(); });
        return spans;
    }
    std::string textOf(const std::vector<TextSpan>& spans)
    {
        // Joins the words of all spans with single spaces. A page without visible text gives an
        // empty string, which the tests on covers rely on.
        std::string out;
        for (const auto& w : spanWords(spans))
            out += (out.empty() ? "" : " ") + w.text;
        return out;
    }
    // A page of `content` with Helvetica as /F1 and a fill alpha of 0.99 as /GS1.
    std::filesystem::path rawPage(const std::string& name, const std::string& content,
                                  const std::string& extra = "")
    {
        // The objects are counted from 1: 4 is the content, 5 the font, 6 the form with the word
        // Inform, 7 the plain picture and 8 the picture that uses 7 as its soft mask. The last
        // three can be drawn only if `extra` names them as resources. /GS0 sets the fill alpha to
        // 0.
        return makeRawPdf(folder, name,
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> "
                           "/ExtGState << /GS1 << /ca 0.99 >> /GS0 << /ca 0 >> >> " + extra + " >> /Contents 4 0 R >>",
                           streamObject("", content),
                           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                           streamObject("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Matrix [1 0 0 1 0 0]"
                                        " /Resources << /Font << /F1 5 0 R >> >>",
                                        "BT /F1 12 Tf 100 500 Td (Inform) Tj ET"),
                           // A grey picture, and the same with a soft mask.
                           streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                                        "/BitsPerComponent 8", std::string(4, '\x80')),
                           streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                                        "/BitsPerComponent 8 /SMask 7 0 R", std::string(4, '\x80'))});
    }
};

// A TeX page in two columns with ligatures and hyphenated line ends: every word poppler finds
// is among the spans' words, at its place within a point.
TEST_F(TextSpansTest, ATeXPageInTwoColumnsMatchesPoppler)
{
    // Long words in narrow columns force hyphens at line ends, and 40 repeats give enough text to
    // run into the second column.
    std::string body;
    for (int i = 0; i < 40; ++i)
        body += "The office staff efficiently finalised difficult workflows, characterising "
                "internationalisation and standardisation. ";
    folder.writeFile("columns.tex", "\\documentclass[twocolumn]{article}"
                                    "\\begin{document}" + body + "\\end{document}\n");
    ToolResult tex = runTool({"pdflatex", "-interaction=nonstopmode", "-output-directory", folder.path().string(),
                              folder.file("columns.tex").string()});
    ASSERT_EQ(tex.exitCode, 0) << tex.output;
    auto pdf = folder.file("columns.pdf");
    std::vector<Word> ours = spanWords(spansOf(pdf)), theirs = popplerWords(pdf);
    // The loop below checks poppler's words alone, so an empty or short list would pass without
    // proving much.
    ASSERT_GT(theirs.size(), 100u);
    int hyphenated = 0, ligatures = 0;
    for (const Word& w : theirs) {
        hyphenated += w.text.back() == '-';
        // These three words are all written with ffi, which TeX sets as one ligature glyph.
        ligatures += w.text == "office" || w.text == "efficiently" || w.text == "difficult";
        // Character boxes are the glyphs' own, poppler's run to the advance: a closing stop or
        // comma ends up to half a point short of poppler's word.
        float right = std::string(".,;:").find(w.text.back()) != std::string::npos ? 1.5f : 1.0f;
        // The same word occurs many times on the page, so the text must match together with the
        // place. Sideways the edges may differ by about a point; in height our box has to lie
        // inside poppler's, widened by a point.
        auto match = std::find_if(ours.begin(), ours.end(), [&](const Word& o) {
            return o.text == w.text && std::fabs(o.box.x0 - w.box.x0) <= 1 && std::fabs(o.box.x1 - w.box.x1) <= right &&
                   o.box.y0 >= w.box.y0 - 1 && o.box.y1 <= w.box.y1 + 1;
        });
        EXPECT_NE(match, ours.end()) << w.text << " at " << w.box.x0 << "," << w.box.y0;
    }
    // Counted on poppler's words, to prove that the page really contained the two hard cases and
    // the loop above met them.
    EXPECT_GT(hyphenated, 0);
    EXPECT_GT(ligatures, 0);
    // Both columns are read.
    EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [](const Word& w) { return w.box.x0 > 306; }));
}

// Vertical text (Identity-V over the fontTools face), a Type 3 font, and text in a form with its
// own /Matrix: the form's matrix is in the characters' boxes once, not twice.
TEST_F(TextSpansTest, VerticalType3AndFormText)
{
    std::string ttf = folder.readFile(makeBulletFont(folder, "bullets.ttf").filename().string());
    // Maps the code 0006 to 0041, the letter A. The content shows that code three times, which is
    // why the vertical span is looked up as AAA.
    const std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /V def\n"
                             "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                             "1 beginbfchar <0006> <0041> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    // References go by place in this list, counted from 1: 5 to 7 are Helvetica, the Type 3 font
    // and its one glyph, 8 is the character map, 9 the form, and 10 to 13 the vertical font from
    // its top dictionary down to the font file.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R /F3 6 0 R /V1 10 0 R >> "
        "/XObject << /X1 9 0 R >> >> /Contents 4 0 R >>",
        streamObject("", "BT /V1 20 Tf 300 700 Td <000600060006> Tj ET BT /F3 12 Tf 72 400 Td (aaa) Tj ET /X1 Do"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /a 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
        "/Widths [600] >>",
        streamObject("", "600 0 0 0 500 700 d1 0 0 500 700 re f"),
        streamObject("", cmap),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 100] /Matrix [2 0 0 2 100 100] "
                     "/Resources << /Font << /F1 5 0 R >> >>",
                     "BT /F1 10 Tf 10 10 Td (Formed) Tj ET"),
        "<< /Type /Font /Subtype /Type0 /BaseFont /Bullets-Bold /Encoding /Identity-V /DescendantFonts [11 0 R] "
        "/ToUnicode 8 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Bullets-Bold /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 12 0 R /CIDToGIDMap /Identity /DW 1000 >>",
        "<< /Type /FontDescriptor /FontName /Bullets-Bold /Flags 4 /FontBBox [0 -200 600 800] /ItalicAngle 0 "
        "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 13 0 R >>",
        streamObject("/Length1 " + std::to_string(ttf.size()), ttf)};
    auto pdf = makeRawPdf(folder, "mixed.pdf", objects);
    std::vector<TextSpan> spans = spansOf(pdf);
    // Compares the text of a whole span, so a span that holds a further word is not found. The
    // pointer leads into `spans`, which must not change while it is in use.
    auto find = [&](const std::string& text) {
        for (const TextSpan& s : spans)
            if (textOf({s}) == text)
                return &s;
        return static_cast<const TextSpan*>(nullptr);
    };
    const TextSpan* vertical = find("AAA");
    ASSERT_NE(vertical, nullptr) << textOf(spans);
    std::vector<nimbra::base::Char> letters;
    // Picks out the letters by value, so a space inside the span does not upset the count or the
    // order.
    for (const auto& c : vertical->chars)
        if (c.unicode == 'A')
            letters.push_back(c);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_LT(letters[0].box.y0, letters[1].box.y0);  // downward
    EXPECT_GT(vertical->rect.y1 - vertical->rect.y0, vertical->rect.x1 - vertical->rect.x0);

    const TextSpan* type3 = find("aaa");
    ASSERT_NE(type3, nullptr) << textOf(spans);
    // The glyph is drawn in units of a thousandth, so the font matrix and the 12 of Tf together
    // give a size of 12.
    EXPECT_FLOAT_EQ(type3->style.font_size, 12);

    // "Formed" at 10 pt through the form's doubling: 20 pt at (120, 120) of the page.
    const TextSpan* formed = find("Formed");
    ASSERT_NE(formed, nullptr) << textOf(spans);
    // The matrix doubles and then moves by 100, so 10 becomes 2 * 10 + 100 = 120 and the size 20.
    // Applied twice it would give 2 * 120 + 100 = 340 and a size of 40.
    EXPECT_FLOAT_EQ(formed->style.font_size, 20);
    EXPECT_NEAR(formed->rect.x0, 120, 2);
    // No letter of the word reaches below the baseline, so the bottom of the box is the baseline,
    // 120 up from the foot of the page.
    EXPECT_NEAR(formed->rect.y1, 792 - 120, 2);
}

// What a reader never sees is not text: invisible and clipped-away text, and text painted over
// by a later opaque object. What shows stays, also where it only touches a cover.
TEST_F(TextSpansTest, CoveredAndInvisibleTextIsLeftOut)
{
    // The covers below span 90 to 290 across and 480 to 520 upwards, around this word. The second
    // word, at a height of 300, is outside them and shows that the rest of the page is still read.
    const std::string text = "BT /F1 12 Tf 100 500 Td (Under) Tj ET\n";
    const std::string keep = "BT /F1 12 Tf 100 300 Td (Kept) Tj ET\n";
    // For frames the size of the hole counts. In the first, the hole is 160 * 45 = 7200 of 14400,
    // half the outer rectangle, and the frame is a cover; in the ring it is 236 * 56 = 13216,
    // about 92%, and it is not. An alpha of 0.99 or a clip, even one as large as the page, also
    // stops an object from being a cover.
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
    } cases[] = {
        {"opaque white rectangle", text + "1 g 90 480 200 40 re f\n" + keep, "Kept"},
        {"rectangle at alpha 0.99", text + "/GS1 gs 1 g 90 480 200 40 re f\n" + keep, "Under Kept"},
        {"stroked rectangle", text + "1 G 90 480 200 40 re S\n" + keep, "Under Kept"},
        {"clipped rectangle", text + "q 0 0 612 792 re W n 1 g 90 480 200 40 re f Q\n" + keep, "Under Kept"},
        {"text after the rectangle", "1 g 90 480 200 40 re f\n" + text + keep, "Under Kept"},
        {"render mode 3", "q BT 3 Tr /F1 12 Tf 100 500 Td (Under) Tj ET Q\n" + keep, "Kept"},
        {"render mode 7", "q BT 7 Tr /F1 12 Tf 100 500 Td (Under) Tj ET Q\n" + keep, "Kept"},
        {"fill alpha 0", "q /GS0 gs BT /F1 12 Tf 100 500 Td (Under) Tj ET Q\n" + keep, "Kept"},
        {"clipped away", "q 300 100 10 10 re W n " + text + "Q\n" + keep, "Kept"},
        {"form under a rectangle", "/X1 Do 1 g 90 480 200 40 re f\n" + keep, "Kept"},
        {"text inside a form over a rectangle", "1 g 90 480 200 40 re f /X1 Do\n" + keep, "Inform Kept"},
        {"opaque picture", text + "q 200 0 0 40 90 480 cm /Im1 Do Q\n" + keep, "Kept"},
        {"picture with a soft mask", text + "q 200 0 0 40 90 480 cm /Im2 Do Q\n" + keep, "Under Kept"},
        {"picture at alpha 0.99", text + "q /GS1 gs 200 0 0 40 90 480 cm /Im1 Do Q\n" + keep, "Under Kept"},
        {"frame with an inner half", text + "1 g 80 470 240 60 re 90 478 160 45 re f*\n" + keep, "Kept"},
        {"ring frame", text + "1 g 80 470 240 60 re 82 472 236 56 re f*\n" + keep, "Under Kept"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case its own file and makes the form and both pictures available, whether the
        // case draws them or not.
        auto pdf = rawPage("cover" + std::to_string(n++) + ".pdf", c.content,
                           "/XObject << /X1 6 0 R /Im1 7 0 R /Im2 8 0 R >>");
        EXPECT_EQ(textOf(spansOf(pdf)), c.expected);
    }
}

// A cover whose edge lies on the text's box does not hide it; one a little larger does.
TEST_F(TextSpansTest, TextTouchingACoverIsKept)
{
    const std::string text = "BT /F1 12 Tf 100 500 Td (Under) Tj ET\n";
    ASSERT_EQ(PDFManager::load_document(rawPage("plain.pdf", text).string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    // Copies the bounds by value, because the object belongs to the page that is closed next.
    fz_rect b = PDFManager::get_page()->GetObjects().at(0)->bounds;
    PDFManager::close_page(PDFManager::get_page());
    // Builds a white rectangle that is `grow` larger than the text on each of its four sides. Nine
    // significant digits bring a float back exactly, so with 0 the edges of the cover fall on
    // those of the text and not a rounding step beside them.
    auto cover = [&](float grow) {
        char rect[128];
        orlo::test::cSnprintf(rect, sizeof rect, "1 g %.9g %.9g %.9g %.9g re f\n", b.x0 - grow, b.y0 - grow,
                      b.x1 - b.x0 + 2 * grow, b.y1 - b.y0 + 2 * grow);
        return text + rect;
    };
    EXPECT_EQ(textOf(spansOf(rawPage("touching.pdf", cover(0)))), "Under");
    // One point more on each side is enough to hide the word, so no text is left.
    EXPECT_EQ(textOf(spansOf(rawPage("margin.pdf", cover(1)))), "");
}

// The covered test is quadratic in the page's objects: a page of 10,000 keeps all its text.
TEST_F(TextSpansTest, APageOfTenThousandObjectsKeepsItsText)
{
    // One text object and 9999 rectangles make the 10,000. Each rectangle has the place and size
    // that hides this word in the test on covers, so the word survives because of the number of
    // objects, not because of where they lie.
    std::string content = "BT /F1 12 Tf 100 500 Td (Under) Tj ET\n1 g\n";
    for (int i = 0; i < 9999; ++i)
        content += "90 480 200 40 re f\n";
    EXPECT_EQ(textOf(spansOf(rawPage("busy.pdf", content))), "Under");
}

TEST_F(TextSpansTest, ScaleSizeAndSlantOfSpans)
{
    // The scale set by Tz and the mode set by Tr last beyond ET, so q and Q keep them from
    // reaching the other lines.
    auto pdf = rawPage("styles.pdf", "q BT /F1 12 Tf 80 Tz 72 700 Td (Narrow) Tj ET Q\n"
                                     "BT /F1 10.5 Tf 72 600 Td (Odd) Tj ET\n"
                                     "BT /F1 12 Tf 1 0 0.2 1 72 500 Tm (Slanted) Tj ET\n"
                                     "q BT 2 Tr /F1 12 Tf 72 400 Td (Stroked) Tj ET Q\n");
    std::vector<TextSpan> spans = spansOf(pdf);
    // The checks below rely on one span for each line, in the order of the content.
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].style.char_scale, 80);
    EXPECT_FLOAT_EQ(spans[1].style.font_size, 10.5f);
    // No Tz is set for this line: the scale of 95 goes with the uneven size of 10.5, which is
    // itself kept.
    EXPECT_EQ(spans[1].style.char_scale, 95);
    // Helvetica is an upright face, so the slant can come only from the 0.2 in the text matrix.
    EXPECT_TRUE(spans[2].style.italic);
    EXPECT_FALSE(spans[0].style.italic);
    // Mode 2 fills and strokes the letters, which thickens them, and that counts as bold though
    // the font is not.
    EXPECT_TRUE(spans[3].style.bold);
}

TEST_F(TextSpansTest, ARotatedPageGivesUprightSpansInDisplaySpace)
{
    // The text matrix turns the word a quarter to the left and /Rotate turns the page a quarter to
    // the right, so it reads upright on display. Its start at (500, 100) lands 100 from the left
    // and 500 from the top.
    auto pdf = makeRawPdf(folder, "turned.pdf",
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 90 /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
                           streamObject("", "BT /F1 12 Tf 0 1 -1 0 500 100 Tm (Across) Tj ET"),
                           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    std::vector<TextSpan> spans = spansOf(pdf);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_FLOAT_EQ(spans[0].angle, 0);
    std::vector<Word> ours = spanWords(spans), theirs = popplerWords(pdf);
    ASSERT_EQ(ours.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(ours[0].text, "Across");
    EXPECT_NEAR(ours[0].box.x0, theirs[0].box.x0, 1);
    EXPECT_NEAR(ours[0].box.x1, theirs[0].box.x1, 1);
}

TEST_F(TextSpansTest, WordsMatchPopplerAndStylesMatchMutool)
{
    auto pdf = folder.makePdfFromPages("words.pdf", {"%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n"
                                                     "%%Font F2 Times-Bold\n"
                                                     "BT /F1 12 Tf 72 700 Td (Hello World) Tj ET\n"
                                                     "BT /F2 20 Tf 72 600 Td (Second line) Tj ET\n"});
    std::vector<TextSpan> spans = spansOf(pdf);
    std::vector<Word> ours = spanWords(spans), theirs = popplerWords(pdf);
    // Must stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(theirs[i].text);
        EXPECT_EQ(ours[i].text, theirs[i].text);
        EXPECT_NEAR(ours[i].box.x0, theirs[i].box.x0, 1);
        EXPECT_NEAR(ours[i].box.x1, theirs[i].box.x1, 1);
        // Character boxes are the glyphs' own (as a PDF text page gives them); poppler's reach
        // from the font's ascent to its descent, so ours lie inside theirs.
        EXPECT_NEAR(ours[i].box.y0, theirs[i].box.y0, 1);
        EXPECT_GE(ours[i].box.y1, theirs[i].box.y0);
        EXPECT_LE(ours[i].box.y1, theirs[i].box.y1 + 1);
    }
    // Four words but two spans: a space does not split a span, while the change of font and line
    // does.
    ASSERT_EQ(spans.size(), 2u);
    // mutool's fonts in reading order: <font name="..." size="...">, each name turned into the
    // font key as ours are (system name of a standard font, letters only, lower case).
    ToolResult stext = runTool({"mutool", "draw", "-q", "-F", "stext", "-o", "-", pdf.string(), "1"});
    ASSERT_EQ(stext.exitCode, 0) << stext.output;
    std::vector<std::pair<std::string, float>> fonts;
    // Searches on from at + 1, so each font tag is found once, in the order mutool writes them.
    for (size_t at = stext.output.find("<font name=\""); at != std::string::npos;
         at = stext.output.find("<font name=\"", at + 1)) {
        // The search text is 12 characters long, so the name starts right behind its opening
        // quote.
        size_t start = at + 12, end = stext.output.find('"', start);
        std::string name = PDFFontManager::normalized_font_name(
            PDFFontManager::get_base14_font_name(stext.output.substr(start, end - start)));
        size_t size = stext.output.find("size=\"", end);
        // Skips the 6 characters of size=" to reach the number.
        fonts.emplace_back(name, (float)orlo::test::readDecimal(stext.output.c_str() + size + 6)
);
    }
    // Needs mutool to write one font tag for each span, as the loop pairs them by index.
    ASSERT_EQ(fonts.size(), spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].style.source_font_name, fonts[i].first);
        EXPECT_FLOAT_EQ(spans[i].style.font_size, fonts[i].second);
    }
    // The written names are those of the faces the page font manager matched.
    EXPECT_EQ(spans[0].style.source_font_name, "arial");
    EXPECT_EQ(spans[0].style.font_name, "Arial");
    EXPECT_EQ(spans[0].style.alt_font_name, "Arial");
    EXPECT_FLOAT_EQ(spans[0].style.font_size, 12);
    EXPECT_FALSE(spans[0].style.bold);
    // The source name keeps the weight as part of the key, while the written name drops it and the
    // bold flag carries it instead.
    EXPECT_EQ(spans[1].style.source_font_name, "timesnewromanbold");
    EXPECT_EQ(spans[1].style.font_name, "Times New Roman");
    EXPECT_FLOAT_EQ(spans[1].style.font_size, 20);
    EXPECT_TRUE(spans[1].style.bold);
    EXPECT_EQ(spans[0].style.char_scale, 100);
    EXPECT_FLOAT_EQ(spans[0].angle, 0);
}

}  // namespace
}  // namespace orlo::test
