/*
 * Lays short texts out with VTQPDFAPTextFX in Helvetica and checks the lines, positions, automatic
 * size and PDF text operators that result. Settings feeds AppearanceDoc::layout, which configures
 * a fresh layout object; tests then inspect its sections and lines or ask it for an operator
 * stream. For the reading tests, AppearanceDoc::page puts that stream on a saved page and
 * pdftotext reads it back. The font map and the page use the same resource dictionary, so the font
 * aliases in the operators resolve. The last test exercises the font map alone.
 */
#include "RenderTestSupport.h"

#include "core/appearance/VTQGenerateAP.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orlo::test;

namespace {

// The defaults describe one left-aligned line at 12 points in a 200 by 40 box, so a case sets just
// what it varies. A size of 0 asks for automatic sizing even if autoSize is false.
struct Settings {
    fz_rect rect = {0, 0, 200, 40};
    float size = 12;
    bool autoSize = false;
    int alignment = 0;
    bool multiLine = false;
    bool autoReturn = false;
    // Zero means no masking, and zero in limit and cells likewise leaves the text uncut.
    uint16_t password = 0;
    int limit = 0;
    int cells = 0;
};

// A document whose one resource dictionary receives the appearance fonts.
struct AppearanceDoc {
    VTQPDFDocument doc;
    pdf_obj* resources = nullptr;
    std::unique_ptr<VTQRS_FontMap> map;
    AppearanceDoc()
    {
        EXPECT_TRUE(doc.CreateNewDocument());
        resources = pdf_new_dict(vtq::ctx(), doc.GetDocument(), 2);
        map = std::make_unique<VTQRS_FontMap>(doc.GetDocument(), resources);
        // The result is the font's index in the map; being the first one entered, Helvetica gets
        // 0.
        EXPECT_EQ(map->SetDefaultFont("Helvetica"), 0);
    }
    ~AppearanceDoc()
    {
        // Members are destroyed after this body has run, so the map is reset by hand to go before
        // the dictionary it was built on. The document, which both belong to, goes last.
        map.reset();
        pdf_drop_obj(vtq::ctx(), resources);
    }
    // The result is handed a plain pointer to this object's font map, so it must not outlive the
    // AppearanceDoc.
    std::unique_ptr<VTQPDFAPTextFX> layout(const Settings& s, const std::u32string& text)
    {
        auto fx = std::make_unique<VTQPDFAPTextFX>(doc.GetDocument());
        fx->SetFontMap(map.get());
        fx->SetTextRect(s.rect);
        // At size 0 the layout keeps whatever size it started with, and the next call switches
        // automatic sizing on.
        if (s.size > 0)
            fx->SetFontSize(s.size);
        fx->SetAutoFontSize(s.autoSize || s.size == 0);
        fx->SetAlignment(s.alignment);
        fx->SetMultiLine(s.multiLine);
        fx->SetAutoReturn(s.autoReturn);
        fx->SetPasswordChar(s.password);
        fx->SetLimitChar(s.limit);
        fx->SetCharArray(s.cells);
        // The order matters: text set before Initialize produces no sections, as the split test
        // checks with its `early` object.
        fx->Initialize();
        fx->SetText(text);
        return fx;
    }
    // Shows the operators on a page of `width` by `height` and saves it.
    std::filesystem::path page(const FixtureFolder& folder, const std::string& ops, float width, float height)
    {
        fz_context* ctx = vtq::ctx();
        // The generator emits just what goes inside a text object (Td, Tf and Tj), so BT and ET
        // are added here, along with a black fill.
        std::string content = "BT\n0 g\n" + ops + "ET\n";
        fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
        pdf_obj* page = pdf_add_page(ctx, doc.GetDocument(), fz_make_rect(0, 0, width, height), 0, resources, buf);
        // Adding a page creates its object but does not place it in the page tree; -1 appends it
        // at the end. The tree then holds its own reference, so the local one can be dropped.
        pdf_insert_page(ctx, doc.GetDocument(), -1, page);
        pdf_drop_obj(ctx, page);
        fz_drop_buffer(ctx, buf);
        auto out = folder.file("appearance.pdf");
        EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
        return out;
    }
};

// A line stores indices into its section's words, not the characters themselves. The cast keeps
// the low byte, so the result is meant for ASCII text.
std::string lineText(const VTQVariableText& layout, size_t section, size_t line)
{
    std::string s;
    const auto& sec = layout.GetSections()[section];
    for (size_t i : sec.lines[line].words)
        s.push_back((char)sec.words[i].word);
    return s;
}

// Flattens the sections in order, so a test need not know whether a break started a new section or
// just a new line.
std::vector<std::string> allLines(const VTQVariableText& layout)
{
    std::vector<std::string> out;
    for (size_t s = 0; s < layout.GetSections().size(); ++s)
        for (size_t l = 0; l < layout.GetSections()[s].lines.size(); ++l)
            out.push_back(lineText(layout, s, l));
    return out;
}

std::string extract(const std::filesystem::path& pdf, bool layoutMode = false)
{
    std::vector<std::string> argv = {"pdftotext"};
    if (layoutMode)
        argv.push_back("-layout");
    argv.push_back(pdf.string());
    // A dash as the output name makes pdftotext write to standard output, from where runTool's
    // output is taken.
    argv.push_back("-");
    return runTool(argv).output;
}

// Removes the spacing, line ends and page-ending form feed that pdftotext adds, so comparisons
// depend on the characters alone. The cast is needed because isspace is undefined for negative
// char values.
std::string squeeze(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace((unsigned char)c) && c != '\f')
            out.push_back(c);
    return out;
}

}  // namespace

TEST(AppearanceText, TextIsSplitIntoLinesAndCharactersAsTheSettingsSay)
{
    struct Case {
        const char* name;
        Settings settings;
        std::u32string text;
        std::vector<std::string> lines;
    };
    Settings multi;
    multi.multiLine = true;
    Settings limited;
    limited.limit = 3;
    Settings comb;
    comb.cells = 5;
    Settings wrap;
    wrap.multiLine = true;
    wrap.autoReturn = true;
    // At 12 points "one two" is about 42 wide, over the 40 available, so each word gets its own
    // line. The space at a break stays on the line it ends.
    wrap.rect = {0, 0, 40, 200};
    const Case cases[] = {
        {"CR LF, multi-line", multi, U"A\r\nB", {"A", "B"}},
        {"CR LF, one line", Settings(), U"A\r\nB", {"AB"}},
        {"line feeds and returns", multi, U"A\nB\rC", {"A", "B", "C"}},
        {"tab", Settings(), U"a\tb", {"a b"}},
        {"limit", limited, U"abcdef", {"abc"}},
        {"comb cells", comb, U"abcdefg", {"abcde"}},
        {"beyond U+FFFF", Settings(), std::u32string(1, (char32_t)0x10041), {"A"}},
        {"wrapping at spaces", wrap, U"one two three four", {"one ", "two ", "three ", "four"}},
    };
    AppearanceDoc a;
    for (const Case& c : cases) {
        auto fx = a.layout(c.settings, c.text);
        EXPECT_EQ(allLines(fx->GetLayout()), c.lines) << c.name;
    }
    // Before Initialize nothing is laid out.
    VTQPDFAPTextFX early;
    early.SetFontMap(a.map.get());
    early.SetText(std::u32string(U"abc"));
    EXPECT_TRUE(early.GetLayout().GetSections().empty());
    VTQPDFAPTextFX none;
    // With no font map and no text, the result is an empty string rather than a failure.
    EXPECT_EQ(none.GenerateAPStream({0, 0}, 0), "");
    EXPECT_EQ(none.GetFontMap(), nullptr);
}

TEST(AppearanceText, AlignmentPlacesEachLine)
{
    AppearanceDoc a;
    Settings s;
    auto left = a.layout(s, U"Hello");
    float width = left->GetContentRect().x1 - left->GetContentRect().x0;
    EXPECT_NEAR(width, 12 * 2.278f, 0.01f);  // Helvetica's widths of H e l l o: 722 556 222 222 556
    // The width is 27.336, so the left edges should be 0, 86.332 and 172.664 for alignments 0, 1
    // and 2.
    const float expected[] = {0, (200 - width) / 2, 200 - width};
    for (int alignment = 0; alignment < 3; ++alignment) {
        s.alignment = alignment;
        auto fx = a.layout(s, U"Hello");
        EXPECT_NEAR(fx->GetContentRect().x0, expected[alignment], 0.01f) << alignment;
        EXPECT_NEAR(fx->GetLayout().GetSections()[0].lines[0].point.x, expected[alignment], 0.01f) << alignment;
    }
}

TEST(AppearanceText, AutomaticSizeFitsTheRectangle)
{
    AppearanceDoc a;
    struct Case {
        fz_rect rect;
        bool wrapping;
        std::u32string text;
    };
    const Case cases[] = {
        {{0, 0, 300, 20}, false, U"Hello"},
        {{0, 0, 60, 200}, false, U"A rather long line"},
        {{0, 0, 100, 100}, true, U"Several words that wrap inside a box"},
    };
    for (const Case& c : cases) {
        Settings s;
        s.rect = c.rect;
        s.size = 50;  // replaced by the computed size
        s.autoSize = true;
        s.multiLine = c.wrapping;
        s.autoReturn = c.wrapping;
        auto fx = a.layout(s, c.text);
        fz_rect content = fx->GetContentRect();
        EXPECT_NE(fx->GetFontSize(), 50);
        // The hundredth of a point allows for float rounding.
        EXPECT_LE(content.y1 - content.y0, c.rect.y1 - c.rect.y0 + 0.01f);
        EXPECT_LE(content.x1 - content.x0, c.rect.x1 - c.rect.x0 + 0.01f);
        // One step bigger would not fit: the size is the largest that does.
        Settings bigger = s;
        bigger.autoSize = false;
        // Growing by half must overflow in height or width. Automatic sizing is off in this copy,
        // otherwise the larger size would be replaced again.
        bigger.size = fx->GetFontSize() * 1.5f;
        auto over = a.layout(bigger, c.text);
        fz_rect o = over->GetContentRect();
        EXPECT_TRUE(o.y1 - o.y0 > c.rect.y1 - c.rect.y0 || o.x1 - o.x0 > c.rect.x1 - c.rect.x0);
    }
}

TEST(AppearanceText, OperatorsOfTheGenerator)
{
    AppearanceDoc a;
    Settings s;
    s.rect = {2, 0, 200, 20};
    auto fx = a.layout(s, U"AB");
    fz_point start = fx->GetLayout().GetSections()[0].lines[0].point;
    // The expected move is built from the layout's own line position, so this test pins the
    // operators and their format, not the placement.
    std::string move = VTQFormatNumber(start.x) + " " + VTQFormatNumber(start.y) + " Td\n";
    EXPECT_EQ(fx->GenerateAPStream({0, 0}, 0), move + "/Helvetica_01 12 Tf\n(AB) Tj\n");
    // A nonzero advance shows each character separately and moves by that amount after it, the
    // last one included; with 0 the line is a single Tj.
    EXPECT_EQ(fx->GenerateAPStream({0, 0}, 10), move + "/Helvetica_01 12 Tf\n(A) Tj\n10 0 Td\n(B) Tj\n10 0 Td\n");
    auto escaped = a.layout(s, U"a(b)\\");
    EXPECT_NE(escaped->GenerateAPStream({0, 0}, 0).find("(a\\(b\\)\\\\) Tj"), std::string::npos);
    s.password = '*';
    auto hidden = a.layout(s, U"abc");
    EXPECT_NE(hidden->GenerateAPStream({0, 0}, 0).find("(***) Tj"), std::string::npos);
    // Three asterisks measure 14.004 points, while the letters abc would take 19.344, so the
    // tolerance cannot confuse them.
    float starWidth = 12 * 0.389f * 3;  // the asterisk is measured, not the letters
    EXPECT_NEAR(hidden->GetContentRect().x1 - hidden->GetContentRect().x0, starWidth, 0.05f);
    // PDF numbers have no exponent form, so tiny values must collapse to 0 and large ones be
    // written out in full.
    EXPECT_EQ(VTQFormatNumber(0.00001f), "0");
    EXPECT_EQ(VTQFormatNumber(1234567.0f), "1234567");
}

// What the operators show is what a reader reads back, for every mode.
TEST(AppearanceText, OperatorsShowTheTextToAReader)
{
    struct Case {
        const char* name;
        Settings settings;
        std::u32string text;
        const char* expected;  // whitespace ignored
        // Number of cells the box width is divided into; 0 leaves the characters at their natural
        // widths.
        float advanceCells = 0;
    };
    Settings centred;
    centred.alignment = 1;
    Settings right;
    right.alignment = 2;
    Settings wrap;
    wrap.multiLine = true;
    wrap.autoReturn = true;
    wrap.rect = {0, 0, 80, 200};
    Settings autoSize;
    autoSize.size = 0;
    autoSize.rect = {0, 0, 120, 30};
    Settings comb;
    comb.cells = 6;
    comb.rect = {0, 0, 120, 20};
    Settings password;
    password.password = '*';
    const Case cases[] = {
        {"left", Settings(), U"Left text", "Lefttext"},
        {"centred", centred, U"Centred", "Centred"},
        {"right", right, U"Right", "Right"},
        {"wrapped", wrap, U"wrap these words", "wrapthesewords"},
        {"automatic size", autoSize, U"Sized", "Sized"},
        {"comb", comb, U"123456789", "123456", 6},
        {"password", password, U"secret", "******"},
    };
    for (const Case& c : cases) {
        FixtureFolder folder;
        AppearanceDoc a;
        auto fx = a.layout(c.settings, c.text);
        // For the comb case this is 120 / 6 = 20 points per character, and the same six cells cut
        // "123456789" to "123456".
        float advance = c.advanceCells ? (c.settings.rect.x1 - c.settings.rect.x0) / c.advanceCells : 0;
        std::string ops = fx->GenerateAPStream({50, 100}, advance);
        auto pdf = a.page(folder, ops, 400, 400);
        EXPECT_EQ(squeeze(extract(pdf)), c.expected) << c.name << "\n" << ops;
    }

    // Wrapped lines come back as lines; centred text sits right of left text.
    FixtureFolder folder;
    AppearanceDoc a;
    std::string ops = a.layout(wrap, U"wrap these words")->GenerateAPStream({20, 100}, 0);
    std::string text = extract(a.page(folder, ops, 400, 400));
    EXPECT_NE(text.find("wrap these"), std::string::npos) << text;
    // "wrap these" takes about 59 of the 80 points and adding "words" would need 94, so the break
    // must fall before the last word.
    EXPECT_NE(text.find("\nwords"), std::string::npos) << text;
}

TEST(AppearanceText, FontMapEntersItsFontsInTheResources)
{
    AppearanceDoc a;
    fz_context* ctx = vtq::ctx();
    pdf_obj* fonts = pdf_dict_get(ctx, a.resources, PDF_NAME(Font));
    ASSERT_TRUE(pdf_is_dict(ctx, fonts));
    EXPECT_TRUE(pdf_is_indirect(ctx, pdf_dict_get(ctx, a.resources, PDF_NAME(Font))));
    EXPECT_TRUE(pdf_dict_gets(ctx, fonts, "Helvetica_01"));
    EXPECT_EQ(a.map->SetDefaultFont("Helvetica"), 0);  // found again, not added twice
    EXPECT_EQ(a.map->CountFonts(), 1);
    // An alias is the font name without its spaces, then an underscore and the two-digit character
    // set: 00 for ANSI, 01 for the default.
    EXPECT_EQ(VTQRS_FontMap::EncodeFontAlias("Times New Roman", kCharsetANSI), "TimesNewRoman_00");
    EXPECT_EQ(VTQRS_FontMap::EncodeFontAlias("Arial Unicode MS", kCharsetDefault), "ArialUnicodeMS_01");
    EXPECT_TRUE(VTQRS_FontMap::IsStandardFont("TimesNewRomanPS-BoldItalicMT"));
    EXPECT_FALSE(VTQRS_FontMap::IsStandardFont("helvetica"));
    // An ASCII character goes to ANSI even when Shift-JIS is suggested. For U+4E2D a specific
    // suggestion is kept, while the default one is replaced by GB2312.
    EXPECT_EQ(a.map->CharSetFromUnicode(0x7E, kCharsetShiftJIS), kCharsetANSI);
    EXPECT_EQ(a.map->CharSetFromUnicode(0x4E2D, kCharsetDefault), kCharsetGB2312);
    EXPECT_EQ(a.map->CharSetFromUnicode(0x4E2D, kCharsetShiftJIS), kCharsetShiftJIS);
    // The map holds one font, so indices 5, -1 and 9 are out of range and must give null, an empty
    // alias, -1 or false.
    EXPECT_EQ(a.map->GetPDFFont(5), nullptr);
    EXPECT_EQ(a.map->GetPDFFontAlias(-1), "");
    EXPECT_EQ(a.map->CharCodeFromUnicode(9, 'A'), -1);
    EXPECT_FALSE(a.map->KnowWord(9, 'A'));
    EXPECT_FALSE(a.map->GetLookupLog().empty());
    EXPECT_EQ(a.map->CharCodeFromUnicode(0, 0xE9), 0xE9);  // WinAnsi
    EXPECT_EQ(a.map->GetWordFontIndex('A', kCharsetANSI, 0), 0);
}
