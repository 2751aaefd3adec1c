/*
 * Checks the text page against two references. The first test groups its characters into words
 * with boxes in the coordinates of the page as shown, and compares them with the words poppler
 * reports for the same file. The second compares the characters-only reading with the full
 * reading, character by character. Both run over the files of wordCases, so a case added there is
 * tested both ways and needs tolerances that suit poppler.
 */
#include "support/PopplerWords.h"
#include "TextFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace orlo::test;

namespace {

// The plain and rotated cases name this font by its path, so the machine running the tests needs
// the file there.
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text page is made from the page and the page from the document. Members are destroyed in
// reverse order, so this order of declaration lets the document go last.
struct Loaded {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    std::unique_ptr<VTQPDFTextPage> text;
};

// The objects sit behind unique_ptr, so the pointers they were built with stay valid when the
// struct is returned. A failed load is only recorded here, since a fatal assertion cannot be used
// in a function that returns a value.
Loaded load(const std::filesystem::path& path)
{
    Loaded l;
    l.doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(l.doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    l.page = std::make_unique<VTQPDFPage>(l.doc.get(), 0);
    // This constructor of the text page gets a parsed page; the TextOnly one further down is given
    // a page on which the test has not called ParseContent.
    l.page->ParseContent();
    l.text = std::make_unique<VTQPDFTextPage>(l.page.get());
    return l;
}

[[maybe_unused]] std::u16string text(const VTQPDFTextPage& t, _VTQ_RANGE r)
{
    if (r.location < 0)
        return u"";
    std::vector<unsigned short> buffer((size_t)r.length + 1);
    t.GetText(r, buffer.data());
    return std::u16string(buffer.begin(), buffer.begin() + r.length);
}

// Encodes 16-bit units one by one. U+05E9 takes the two-byte branch: 0xC0 | 0x17 is 0xD7 and 0x80
// | 0x29 is 0xA9.
std::string utf8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Common form for both readers' words: the text is UTF-8 on both sides, so words can be matched by
// plain string comparison.
struct Word {
    std::string text;
    fz_rect box;  // the page as shown: points, origin top left, y down
};

// Words as a reader sees them: split at blanks and at generated characters.
std::vector<Word> ourWords(const Loaded& l)
{
    // Mapping onto a rectangle of the page's own size brings in the page's rotation and box offset
    // while a point stays a point.
    fz_matrix toShown = l.page->GetDisplayMatrix({0, 0}, l.page->GetSize(), 0);
    std::vector<Word> words;
    std::u16string current;
    fz_rect box = fz_empty_rect;
    // Closes the current word. With nothing collected it adds no word, so several blanks in a row
    // do not produce empty ones.
    auto flush = [&] {
        if (!current.empty())
            words.push_back({utf8(current), box});
        current.clear();
        box = fz_empty_rect;
    };
    for (int i = 0; i < l.text->GetCountChars(); ++i) {
        const VTQTextPageChar* ch = l.text->GetCharInfo(i);
        if (ch->type == VTQTextPageChar::Generated || ch->unicode == ' ' || ch->unicode == '\r' || ch->unicode == '\n') {
            flush();
            continue;
        }
        current.push_back((char16_t)ch->unicode);
        // Along the line a word runs from origin to advance, as the other reader measures it;
        // the glyph box gives the extent across the line.
        float w = ch->glyph ? ch->glyph->width : 0;
        // A horizontal advance follows the matrix's x axis (a, b). A vertical one runs against the
        // y axis (c, d), because the writing goes down. A character without a glyph has no
        // advance.
        bool vertical = ch->textObject && ch->textObject->vertical();
        fz_point end = vertical ? fz_make_point(ch->origin.x - ch->matrix.c * w, ch->origin.y - ch->matrix.d * w)
                                : fz_make_point(ch->origin.x + ch->matrix.a * w, ch->origin.y + ch->matrix.b * w);
        fz_rect r = ch->charBox;
        r = fz_include_point_in_rect(r, ch->origin);
        r = fz_include_point_in_rect(r, end);
        // Replaces the extent along the line by origin to advance. The choice goes by the
        // direction in page space, not as shown: on a page with /Rotate 90 the text matrix still
        // has b = 0, so x is set here and toShown turns the box afterwards.
        if (vertical)
            r.y0 = std::min(end.y, ch->origin.y), r.y1 = std::max(end.y, ch->origin.y);
        else if (std::fabs(ch->matrix.b) < 1e-3f)
            r.x0 = std::min(end.x, ch->origin.x), r.x1 = std::max(end.x, ch->origin.x);
        else
            r.y0 = std::min(end.y, ch->origin.y), r.y1 = std::max(end.y, ch->origin.y);
        box = fz_union_rect(box, fz_transform_rect(r, toShown));
    }
    // The last word has no blank after it to close it.
    flush();
    return words;
}

// `pdftotext -bbox` of page 1.
std::vector<Word> popplerWords(const std::filesystem::path& pdf)
{
    std::vector<Word> words;
    // The qualified name reaches the support function; unqualified, the call would find this
    // function itself.
    for (const PopplerWord& w : orlo::test::popplerWords(pdf))
        words.push_back({w.text, fz_make_rect(w.xMin, w.yMin, w.xMax, w.yMax)});
    return words;
}

std::string reversedUtf8(const std::string& s)
{
    // Reverse by code point: the fixtures hold two-byte sequences at most.
    std::vector<std::string> cps;
    // The lead byte gives the length of the sequence. For D7 A9 D7 9C the lead D7 lies below E0,
    // so the pieces are two bytes each and the result is D7 9C D7 A9; reversing bytes would tear
    // the pairs apart.
    for (size_t i = 0; i < s.size();) {
        size_t n = (unsigned char)s[i] < 0x80 ? 1 : (unsigned char)s[i] < 0xE0 ? 2 : 3;
        cps.push_back(s.substr(i, n));
        i += n;
    }
    std::string out;
    for (auto it = cps.rbegin(); it != cps.rend(); ++it)
        out += *it;
    return out;
}

// One fixture file and how closely the two readers must agree on it. The file is made in the
// folder the test passes in, so it is there only as long as that folder.
struct WordCase {
    const char* name;
    std::function<std::filesystem::path(const FixtureFolder&)> make;
    float along;   // tolerance on the extent along the line, points
    float across;  // tolerance on the centre across the line, points
    bool alongY = false;  // the line runs down the page as shown
    bool rightToLeft = false;
};

std::vector<WordCase> wordCases()
{
    // Code 4 is the blank. In the cid case 1 2 3 4 5 reads as ABC and D, and ABC is (600 + 700 +
    // 500) / 1000 * 20 = 36 points wide.
    const std::vector<std::pair<int, int>> latin = {{1, 'A'}, {2, 'B'}, {3, 'C'}, {4, ' '}, {5, 'D'}};
    return {
        {"plain", [](const FixtureFolder& f) {
             // The -300 in the array opens a gap of 0.3 * 16 = 4.8 points between the two strings,
             // and both readers must make the same words of it.
             return makeContentPdf(f, "plain.pdf", std::string("%%MediaBox 0 0 300 300\n%%Font F1 ") + kSans,
                                   "BT /F1 16 Tf 30 250 Td (Hello world, again) Tj 0 -30 Td [(Kerned) -300 (text)] TJ ET"
                                   " BT /F1 10 Tf 200 100 Td (apart) Tj ET");
         }, 2.5f, 4},
        {"rotated 90", [](const FixtureFolder& f) {
             return makeContentPdf(f, "r90.pdf", std::string("%%MediaBox 0 0 300 200\n%%Rotate 90\n%%Font F1 ") + kSans,
                                   "BT /F1 20 Tf 30 100 Td (Turned page) Tj ET");
         }, 2.5f, 5, true},
        {"rotated 270, offset boxes", [](const FixtureFolder& f) {
             // The media box starts at (100, 200), so text at x = 130 stands 30 points from its
             // left edge. A reader that ignored the offset would miss by far more than the
             // tolerances.
             return makeContentPdf(f, "r270.pdf",
                                   std::string("%%MediaBox 100 200 400 500\n%%Rotate 270\n%%Font F1 ") + kSans,
                                   "BT /F1 14 Tf 130 450 Td (Offset origin) Tj 0 -100 Td (lower words) Tj ET");
         }, 2.5f, 4, true},
        {"type 3", [](const FixtureFolder& f) { return makeType3Pdf(f, "t3.pdf", "BT /T3 20 Tf 40 150 Td (abba ab) Tj ET"); },
         1.0f, 8},
        {"cid", [latin](const FixtureFolder& f) {
             return makeCidPdf(f, "cid.pdf", "Identity-H",
                               "BT /F1 20 Tf 50 200 Td <00010002000300040005> Tj 0 -40 Td <0003000400050001> Tj ET", latin);
         }, 1.0f, 6},
        // Vertical writing: the other reader puts each word one em above the glyphs as painted
        // (it takes the origin for the glyph's bottom) and half an em to the right of the writing
        // line, so the tolerances are those offsets: the order, the text and the column still count.
        {"vertical", [latin](const FixtureFolder& f) {
             // At 20 points one em is 20 and half an em 10, which with one point to spare gives 21
             // and 11.
             return makeCidPdf(f, "vert.pdf", "Identity-V", "BT /F1 20 Tf 150 250 Td <0001000200030004000500010002> Tj ET", latin);
         }, 21, 11, true},
        {"right to left", [](const FixtureFolder& f) {
             // The codes stand in painting order from left to right. 4 3 2 1 paints 5DD 5D5 5DC
             // 5E9, and the logical word is 5E9 5DC 5D5 5DD.
             return makeCidPdf(f, "rtl.pdf", "Identity-H", "BT /F1 20 Tf 50 200 Td <00040003000200010005000700060005> Tj ET",
                               {{1, 0x5E9}, {2, 0x5DC}, {3, 0x5D5}, {4, 0x5DD}, {5, ' '}, {6, 0x5D1}, {7, 0x5D0}});
         }, 1.0f, 6, false, true},
    };
}

TEST(TextPage, WordsAndBoxesAgreeWithPoppler)
{
    for (const WordCase& c : wordCases()) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto pdf = c.make(folder);
        Loaded l = load(pdf);
        std::vector<Word> ours = ourWords(l);
        std::vector<Word> theirs = popplerWords(pdf);
        // Without this, two empty lists would be equal in size and the case would pass with
        // nothing compared.
        ASSERT_FALSE(theirs.empty());
        ASSERT_EQ(ours.size(), theirs.size());
        for (const Word& t : theirs) {
            // The other reader keeps right-to-left words in painting order; ours are logical.
            std::string expected = c.rightToLeft ? reversedUtf8(t.text) : t.text;
            // Matching is by text, so the words within a case must differ from one another; the
            // order in the list is not compared.
            auto it = std::find_if(ours.begin(), ours.end(), [&](const Word& w) { return w.text == expected; });
            ASSERT_NE(it, ours.end()) << "missing word " << expected;
            bool alongX = !c.alongY;
            float ax0 = alongX ? it->box.x0 : it->box.y0, ax1 = alongX ? it->box.x1 : it->box.y1;
            float tx0 = alongX ? t.box.x0 : t.box.y0, tx1 = alongX ? t.box.x1 : t.box.y1;
            // Across the line only the centres are compared, so the two readers may give a word
            // different heights.
            float ac = alongX ? (it->box.y0 + it->box.y1) / 2 : (it->box.x0 + it->box.x1) / 2;
            float tc = alongX ? (t.box.y0 + t.box.y1) / 2 : (t.box.x0 + t.box.x1) / 2;
            EXPECT_NEAR(ax0, tx0, c.along) << expected;
            EXPECT_NEAR(ax1, tx1, c.along) << expected;
            EXPECT_NEAR(ac, tc, c.across) << expected;
        }
    }
}

// Text inside a form, beside paths, a clip, an inline image and text set as a clip: what the
// characters-only reading leaves out must not change the text.
std::filesystem::path makeMixedPdf(const FixtureFolder& folder)
{
    // The form's text lands at x = 10 + 5 + 40 = 55 and y = 40 + 5 + 150 = 195, through its own
    // /Matrix and the cm before Do.
    const std::string form = "BT /F1 12 Tf 10 40 Td (Inside the form) Tj ET 0 0 50 50 re S";
    // The inline image is 2 by 2 at 8 bits of gray, so its data is exactly the four bytes abcd.
    // Mode 7 paints no glyphs and adds them to the clip, yet the text must be read.
    const std::string page = "q 10 10 100 100 re W n 0 0 1 rg 20 20 60 60 re f Q "
                             "BT /F1 14 Tf 30 250 Td (Before the form) Tj ET "
                             "q 1 0 0 1 40 150 cm /X1 Do Q "
                             "q 20 0 0 20 200 200 cm BI /W 2 /H 2 /BPC 8 /CS /G ID abcd EI Q "
                             "BT 7 Tr /F1 18 Tf 30 60 Td (Clip text) Tj ET "
                             "BT /F1 14 Tf 30 30 Td [(After) -2000 (wide gap)] TJ ET";
    return makeRawPdf(folder, "mixed.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R"
                       " /Resources << /Font << /F1 5 0 R >> /XObject << /X1 6 0 R >> >> >>",
                       streamObject("", page), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                       streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 60] /Matrix [1 0 0 1 5 5]"
                                    " /Resources << /Font << /F1 5 0 R >> >>",
                                    form)});
}

TEST(TextPage, ReadingCharactersOnlyGivesTheTextOfTheFullReading)
{
    std::vector<WordCase> cases = wordCases();
    // This test does not look at the tolerances, hence the zeros.
    cases.push_back({"form, paths, clip and inline image", makeMixedPdf, 0, 0});
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        Loaded l = load(c.make(folder));
        // A second page object over the same document, so the characters-only reading does not
        // start from the objects already parsed for the full one.
        VTQPDFPage fresh(l.doc.get(), 0);
        VTQPDFTextPage characters(&fresh, VTQPDFTextPage::TextOnly {});
        ASSERT_GT(l.text->GetCountChars(), 0);
        // The loop below indexes both readings with one counter, so unequal counts have to end the
        // test here.
        ASSERT_EQ(characters.GetCountChars(), l.text->GetCountChars());
        EXPECT_EQ(utf8(characters.Text()), utf8(l.text->Text()));
        for (int i = 0; i < l.text->GetCountChars(); ++i) {
            const VTQTextPageChar* full = l.text->GetCharInfo(i);
            const VTQTextPageChar* only = characters.GetCharInfo(i);
            EXPECT_EQ(only->type, full->type) << i;
            EXPECT_EQ(only->unicode, full->unicode) << i;
            EXPECT_FLOAT_EQ(only->origin.x, full->origin.x) << i;
            EXPECT_FLOAT_EQ(only->origin.y, full->origin.y) << i;
        }
    }
    // The form's text is read with the page's.
    FixtureFolder folder;
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(makeMixedPdf(folder).c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    const std::string text = utf8(VTQPDFTextPage(&page, VTQPDFTextPage::TextOnly {}).Text());
    // The loop above shows only that the two readings agree; these words show that the text is
    // really there.
    for (const char* words : {"Before the form", "Inside the form", "Clip text", "wide gap"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
}

}  // namespace
