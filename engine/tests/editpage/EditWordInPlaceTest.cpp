// Replacing one word of real-looking pages: a typewriter listing in a monospace subset font, an
// office listing with one text object per line and a justified paragraph set with Tw and TJ.
// Every other word stays where poppler read it, the word count changes only by the edit, and
// no font is added when the run's own font has the new glyphs.
#include "EditPageFixtures.h"
#include "core/page/VTQPDFTextPageFind.h"
#include "RenderTestSupport.h"

#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"
#include "support/PopplerWords.h"
#include "support/StextChars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

using namespace orlo::test;

namespace {

// A subset of an installed face holding only the glyphs of `text`, with its advances in
// thousandths for the codes 32 to 255 read as Latin-1 (0 where the subset lacks the character).
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// fontTools' subset of `face` to the characters of the file `chars`, saved to `out` and read
// back as `font`, with its units per em and character map.
const char* const kCutFont = R"(from fontTools import subset
from fontTools.ttLib import TTFont
options = subset.Options()
options.notdef_outline = True
options.name_IDs = ['*']
font = subset.load_font(face, options)
s = subset.Subsetter(options)
s.populate(text=open(chars, encoding='utf-8').read())
s.subset(font)
subset.save_font(font, out, options)
font = TTFont(out)
upm = font['head'].unitsPerEm
cmap = font.getBestCmap()
)";

struct InPlaceSubset {
    std::string program;
    std::vector<int> widths;
};

InPlaceSubset inPlaceSubset(const FixtureFolder& folder, const std::string& face, const std::string& text)
{
    const auto out = folder.file("subset.ttf");
    const auto widths = folder.file("widths.txt");
    folder.writeFile("subset-text.txt", text);
    const std::string script = std::string(R"(import sys
face, chars, out, widths = sys.argv[1:5]
)") + kCutFont + R"(hmtx = font['hmtx']
with open(widths, 'w') as f:
    f.write(' '.join(str(round(hmtx[cmap[c]][0] * 1000 / upm) if c in cmap else 0) for c in range(32, 256)))
)";
    ToolResult r = runTool({"/usr/bin/python3", "-c", script, face, folder.file("subset-text.txt").string(), out.string(),
                            widths.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    InPlaceSubset subset;
    subset.program = folder.readFile("subset.ttf");
    std::istringstream in(folder.readFile("widths.txt"));
    for (int w; in >> w;)
        subset.widths.push_back(w);
    EXPECT_EQ(subset.widths.size(), 224u);
    return subset;
}

std::string pdfEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A letter page whose only font, F1, is the subset embedded as a simple TrueType font.
std::filesystem::path subsetFontPage(const FixtureFolder& folder, const std::string& name, const std::string& fontName,
                                     const InPlaceSubset& subset, const std::string& content)
{
    std::string widths;
    for (int w : subset.widths)
        widths += std::to_string(w) + " ";
    return makeRawPdf(folder, name,
                      {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
                       "/Contents 4 0 R >>",
                       streamObject("", content),
                       "<< /Type /Font /Subtype /TrueType /BaseFont /" + fontName +
                           " /FirstChar 32 /LastChar 255 /Widths [" + widths +
                           "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
                       "<< /Type /FontDescriptor /FontName /" + fontName +
                           " /Flags 32 /FontBBox [-600 -300 1300 1000] /ItalicAngle 0 /Ascent 800 /Descent -200 "
                           "/CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
                       streamObject("/Length1 " + std::to_string(subset.program.size()), subset.program)});
}

// The listing set in a composite font over a subset of `face` holding the listing's glyphs and
// those of `extra`: Identity codes over an identity glyph map, widths and a Unicode map of every
// glyph, as office programs and browsers write text.
std::filesystem::path makeCompositeListing(const FixtureFolder& folder, const std::vector<std::string>& lines,
                                           const std::string& extra)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    folder.writeFile("composite-text.txt", all + extra);
    folder.writeFile("composite-lines.txt", all);
    const std::string script = std::string(R"(import sys
face, chars, lines, out, parts = sys.argv[1:6]
)") + kCutFont + R"(order = font.getGlyphOrder()
widths = ' '.join(str(round(font['hmtx'][g][0] * 1000 / upm)) for g in order)
unicode = ''.join('<%04X> <%04X>\n' % (font.getGlyphID(g), c) for c, g in sorted(cmap.items()))
shown = ''.join('<' + ''.join('%04X' % font.getGlyphID(cmap[ord(ch)]) for ch in line) + '> Tj T*\n'
                for line in open(lines, encoding='utf-8').read().split('\n')[:-1])
with open(parts, 'w') as f:
    f.write(widths + '\n' + str(len(cmap)) + '\n' + unicode + '=\n' + shown)
)";
    const auto program = folder.file("composite.ttf");
    const auto parts = folder.file("composite-parts.txt");
    ToolResult r = runTool({"/usr/bin/python3", "-c", script, kMono, folder.file("composite-text.txt").string(),
                            folder.file("composite-lines.txt").string(), program.string(), parts.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::istringstream in(folder.readFile("composite-parts.txt"));
    std::string widths, count, unicode, line;
    std::getline(in, widths);
    std::getline(in, count);
    while (std::getline(in, line) && line != "=")
        unicode += line + "\n";
    std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string toUnicode = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                  "/CMapName /Orlo-UCS def /CMapType 2 def\n"
                                  "1 begincodespacerange <0000> <FFFF> endcodespacerange\n" +
                                  count + " beginbfchar\n" + unicode +
                                  "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
    const std::string fontName = "POIUYT+DejaVuSansMono";
    const std::string data = folder.readFile("composite.ttf");
    return makeRawPdf(folder, "composite.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
                       "/Contents 4 0 R >>",
                       streamObject("", "BT /F1 10 Tf 72 700 Td 12 TL\n" + shown + "ET\n"),
                       "<< /Type /Font /Subtype /Type0 /BaseFont /" + fontName +
                           " /Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 9 0 R >>",
                       "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + fontName +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                           "/FontDescriptor 7 0 R /W [0 [" + widths + "]] /CIDToGIDMap /Identity >>",
                       "<< /Type /FontDescriptor /FontName /" + fontName +
                           " /Flags 4 /FontBBox [-600 -300 1300 1000] /ItalicAngle 0 /Ascent 800 /Descent -200 "
                           "/CapHeight 700 /StemV 80 /FontFile2 8 0 R >>",
                       streamObject("/Length1 " + std::to_string(data.size()), data),
                       streamObject("", toUnicode)});
}

std::filesystem::path makeCompositeListing(const FixtureFolder& folder, const std::string& extra);

const std::vector<std::string> kListing = {
    "int main(void)", "{", "    int count = 0;", "    for (int i = 0; i < 10; i++)", "        count += i;",
    "    return count;", "}",
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

const char* const kSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

// One text object, each line moved down from the one before, its spaces shown as glyphs.
std::filesystem::path makeTypewriterListing(const FixtureFolder& folder, const std::string& extra)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, joined(kListing) + extra);
    std::string content = "BT /F1 10 Tf 72 700 Td 12 TL\n";
    for (const std::string& line : kListing)
        content += "(" + pdfEscaped(line) + ") Tj T*\n";
    content += "ET\n";
    return subsetFontPage(folder, "typewriter.pdf", "QWERTY+DejaVuSansMono", subset, content);
}

std::filesystem::path makeTypewriterListing(const FixtureFolder& folder)
{
    return makeTypewriterListing(folder, "total");
}

std::filesystem::path makeCompositeListing(const FixtureFolder& folder, const std::string& extra)
{
    return makeCompositeListing(folder, kListing, extra);
}

// One text object per line at its own place, the indent as an x offset, as office programs write,
// each line setting `state` after its font.
std::filesystem::path makeOfficeListing(const FixtureFolder& folder, const std::string& state)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, joined(kListing) + "total");
    std::string content;
    for (size_t i = 0; i < kListing.size(); ++i) {
        const std::string& line = kListing[i];
        const size_t indent = line.find_first_not_of(' ');
        std::ostringstream s;
        s << "BT /F1 9.96 Tf " << state << " 1 0 0 1 " << 72 + 6.0 * (double)indent << ' ' << 700 - 11.6 * (double)i
          << " Tm (" << pdfEscaped(line.substr(indent)) << ") Tj ET\n";
        content += s.str();
    }
    return subsetFontPage(folder, "office.pdf", "ZXCVBN+DejaVuSansMono", subset, content);
}

std::filesystem::path makeOfficeListing(const FixtureFolder& folder)
{
    return makeOfficeListing(folder, "");
}

// The office listing letter-spaced with Tc.
std::filesystem::path makeSpacedOfficeListing(const FixtureFolder& folder)
{
    return makeOfficeListing(folder, "0.4 Tc");
}

// The office listing narrowed with a horizontal scale.
std::filesystem::path makeScaledOfficeListing(const FixtureFolder& folder)
{
    return makeOfficeListing(folder, "95 Tz");
}

const std::vector<std::string> kParagraph = {
    "The quick brown fox jumps over the lazy dog while",
    "seven wise owls watch from the old oak tree and",
    "the river runs slowly past the quiet stone mill",
    "at the end of the day.",
};

// A paragraph justified to 300 points: Tw on the first and third lines, TJ adjustments between
// the words of the second, the last line set ragged.
std::filesystem::path makeJustifiedParagraph(const FixtureFolder& folder, const std::string& extra)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, joined(kParagraph) + extra);
    auto width = [&](const std::string& text) {
        double w = 0;
        for (unsigned char c : text)
            w += subset.widths[c - 32];
        return w * 11 / 1000;
    };
    auto spaces = [](const std::string& text) { return (double)std::count(text.begin(), text.end(), ' '); };
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(4);
    s << "BT /F1 11 Tf 13.2 TL 72 700 Td\n";
    for (size_t i = 0; i < kParagraph.size(); ++i) {
        const std::string& line = kParagraph[i];
        const double extra = i + 1 < kParagraph.size() ? (300 - width(line)) / spaces(line) : 0;
        if (i == 1) {
            s << "0 Tw [(";
            for (char c : line)
                if (c == ' ')
                    s << " ) " << -extra * 1000 / 11 << " (";
                else
                    s << c;
            s << ")] TJ T*\n";
        } else {
            s << extra << " Tw (" << line << ") Tj T*\n";
        }
    }
    s << "ET\n";
    return subsetFontPage(folder, "justified.pdf", "ASDFGH+LiberationSerif", subset, s.str());
}

std::filesystem::path makeJustifiedParagraph(const FixtureFolder& folder)
{
    return makeJustifiedParagraph(folder, "swift");
}

// A title set letter-spaced with a TJ adjustment of a fraction of a thousandth between all
// its characters.
std::filesystem::path makeLetterSpacedTitle(const FixtureFolder& folder)
{
    const std::string title = "The Northern Lighthouse Keepers";
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, title + "Southern");
    std::string content = "BT /F1 24 Tf 72 700 Td [";
    for (char c : title)
        content += "(" + std::string(1, c) + ") -83.35 ";
    content += "] TJ ET\n";
    return subsetFontPage(folder, "title.pdf", "LKJHGF+LiberationSerif", subset, content);
}

int fontCount(const std::filesystem::path& pdf)
{
    ToolResult r = runTool({"pdffonts", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return (int)std::count(r.output.begin(), r.output.end(), '\n') - 2;
}

// The words of `before` that `after` does not hold at the same place (±0.05 pt), the first word
// containing `edited` read as holding `replacement` instead and allowed another width. The words
// after it on its line may instead have moved by the width it gained or lost (a replaced word
// draws the rest of its line along; a typed one, or a justified line's wide room, may not).
std::vector<std::string> misplacedWords(const std::vector<PopplerWord>& before, const std::vector<PopplerWord>& after,
                                        const std::string& edited = {}, const std::string& replacement = {})
{
    std::vector<std::string> misplaced;
    bool replaced = edited.empty();
    std::optional<PopplerWord> was;
    float grown = 0;
    std::vector<bool> used(after.size(), false);
    for (const PopplerWord& word : before) {
        std::string wanted = word.text;
        const bool isEdited = !replaced && word.text.find(edited) != std::string::npos;
        if (isEdited) {
            replaced = true;
            wanted.replace(wanted.find(edited), edited.size(), replacement);
        }
        const float dx = was && std::fabs(word.yMin - was->yMin) < 0.05 && word.xMin > was->xMax ? grown : 0;
        bool found = false;
        for (size_t i = 0; i < after.size() && !found; ++i) {
            const PopplerWord& now = after[i];
            const float shift = std::fabs(now.xMin - word.xMin) <= 0.05 ? 0 : dx;
            if (used[i] || now.text != wanted || std::fabs(now.xMin - word.xMin - shift) > 0.05 ||
                std::fabs(now.yMin - word.yMin) > 0.05 || std::fabs(now.yMax - word.yMax) > 0.05)
                continue;
            if (wanted == word.text && std::fabs(now.xMax - word.xMax - shift) > 0.05)
                continue;
            used[i] = found = true;
            if (isEdited && wanted != word.text) {
                was = word;
                grown = float(now.xMax - word.xMax);
            }
        }
        if (!found) {
            std::ostringstream s;
            s << "'" << wanted << "' at " << word.xMin << "," << word.yMin;
            misplaced.push_back(s.str());
        }
    }
    if (!replaced)
        misplaced.push_back("no word holds '" + edited + "'");
    return misplaced;
}

enum class Over { Replaced, Typed, Keyed };

// Puts the replacement over the range: replaced, typed over (deleted, then put in at once) or
// keyed over (deleted, then a key at a time).
void putOver(VTQPDFEditTextArea& area, const VTQPDFEditCharRange& range, const std::string& replacement, Over how)
{
    if (how == Over::Replaced) {
        area.ReplaceText(range, replacement.c_str(), 1, true);
        return;
    }
    VTQPDFEditCharPlace at = area.DeleteChars(range, true).place;
    if (how == Over::Typed)
        area.InsertText(at, replacement.c_str(), 1, true);
    else
        for (char c : replacement)
            at = area.InsertText(at, std::string(1, c).c_str(), 1, true).place;
}

struct WordEdit {
    const char* name;
    std::filesystem::path (*make)(const FixtureFolder&);
    std::string word;
    std::string replacement;
    // Typed over the selected word as the editor does: deleted, then one character at a time.
    bool typed = false;
};

// Opens the source, replaces the case's word and saves the page to `edited`, which must read with
// as many words and fonts as the source; the page stays open for undo. Null when the word is not
// there.
std::unique_ptr<EditedPage> replaceAndSave(const WordEdit& c, const std::filesystem::path& source,
                                           const std::filesystem::path& edited)
{
    auto page = openForEditing(source);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord(c.word, range);
    EXPECT_NE(area, nullptr) << c.word;
    if (!area)
        return nullptr;
    putOver(*area, range, c.replacement, c.typed ? Over::Keyed : Over::Replaced);
    EXPECT_TRUE(page->save(edited));
    EXPECT_TRUE(qpdfCheck(edited));
    EXPECT_EQ(popplerWords(edited).size(), popplerWords(source).size()) << layoutText(edited);
    EXPECT_EQ(fontCount(edited), fontCount(source));
    return page;
}

}  // namespace

TEST(EditWordInPlaceTest, ReplacingAWordLeavesEveryOtherWordWhereItWasAndUndoGivesThePageBack)
{
    const WordEdit cases[] = {
        {"typewriter listing", makeTypewriterListing, "count", "total"},
        {"office listing", makeOfficeListing, "count", "total"},
        {"justified paragraph, shorter word", makeJustifiedParagraph, "quick", "swift"},
        {"justified paragraph, word in TJ", makeJustifiedParagraph, "wise", "swift"},
        {"justified paragraph, much shorter word", makeJustifiedParagraph, "brown", "a"},
        {"letter-spaced title", makeLetterSpacedTitle, "Northern", "Southern"},
        {"typewriter listing, typed", makeTypewriterListing, "count", "total", true},
        {"office listing, typed", makeOfficeListing, "count", "total", true},
        {"justified paragraph, typed", makeJustifiedParagraph, "quick", "swift", true},
        {"justified paragraph, typed in TJ", makeJustifiedParagraph, "wise", "swift", true},
        // A typed word shorter than the one it replaces draws the rest of its line back, as a
        // replaced one does.
        {"typewriter listing, typed shorter word", makeTypewriterListing, "return", "total", true},
        {"office listing, typed shorter word", makeOfficeListing, "return", "total", true},
        {"letter-spaced listing", makeSpacedOfficeListing, "count", "total"},
        {"letter-spaced listing, typed", makeSpacedOfficeListing, "count", "total", true},
        {"letter-spaced listing, typed shorter word", makeSpacedOfficeListing, "return", "total", true},
        {"scaled listing", makeScaledOfficeListing, "count", "total"},
        {"scaled listing, typed", makeScaledOfficeListing, "count", "total", true},
        {"scaled listing, typed shorter word", makeScaledOfficeListing, "return", "total", true},
    };
    for (const WordEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const std::vector<PopplerWord> before = popplerWords(source);
        ASSERT_FALSE(before.empty());
        const auto edited = folder.file("edited.pdf");
        auto page = replaceAndSave(c, source, edited);
        ASSERT_NE(page, nullptr);
        const std::vector<PopplerWord> after = popplerWords(edited);
        EXPECT_EQ(misplacedWords(before, after, c.word, c.replacement), std::vector<std::string>()) << layoutText(edited);

        const auto undone = folder.file("undone.pdf");
        ASSERT_TRUE(page->saveUndone(undone));
        EXPECT_EQ(misplacedWords(before, popplerWords(undone)), std::vector<std::string>()) << layoutText(undone);
        const auto redone = folder.file("redone.pdf");
        ASSERT_TRUE(page->saveRedone(redone));
        EXPECT_EQ(misplacedWords(after, popplerWords(redone)), std::vector<std::string>()) << layoutText(redone);
        EXPECT_EQ(fontCount(redone), fontCount(source));
    }
}

// A contents line in Courier above a paragraph that fills the measure: its leaders, then a tab's
// wide gap, then the page number, at the measure's right edge with 11 leaders, short of it with
// fewer.
std::filesystem::path makeContentsLine(const FixtureFolder& folder, int dots = 11)
{
    std::string leaders;
    for (int i = 0; i < dots; ++i)
        leaders += ". ";
    const std::vector<std::string> lines = {
        "1.1 Foxes and owls " + leaders + "        7",
        "Aardvarks wander over the dry plain, looking for a",
        "meal of termites and ants while the light fades in",
        "the west.",
    };
    std::ostringstream s;
    for (size_t i = 0; i < lines.size(); ++i)
        s << "BT /F3 10 Tf 72 " << 700 - 12 * (int)i - (i > 0 ? 12 : 0) << " Td (" << lines[i] << ") Tj ET\n";
    return makeTextPdf(folder, "contents.pdf", s.str());
}

// A longer word in a contents line is taken by the tab's gap, whether or not the line would pass
// the measure: the leaders move along, the page number and every other line stay.
TEST(EditWordInPlaceTest, AContentsLineGrowsIntoTheGapBeforeItsPageNumber)
{
    struct Case {
        const char* name;
        int dots;
        bool typed;
    };
    const Case cases[] = {
        {"at the measure, replaced", 11, false},
        {"at the measure, typed", 11, true},
        {"short of the measure, replaced", 8, false},
        {"short of the measure, typed", 8, true},
    };
    for (const auto& [name, dots, typed] : cases) {
        SCOPED_TRACE(name);
        FixtureFolder folder;
        const auto source = makeContentsLine(folder, dots);
        auto page = openForEditing(source);
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = page->findWord("owls", range);
        ASSERT_NE(area, nullptr);
        putOver(*area, range, "ravens", typed ? Over::Typed : Over::Replaced);
        const auto edited = folder.file("edited.pdf");
        ASSERT_TRUE(page->save(edited));
        const std::vector<PopplerWord> before = popplerWords(source), after = popplerWords(edited);
        ASSERT_EQ(before.size(), after.size()) << layoutText(edited);
        std::vector<PopplerWord> expected;
        for (PopplerWord w : before) {
            if (w.text == "owls")
                w.text = "ravens", w.xMax += 12;
            else if (w.text == ".")
                w.xMin += 12, w.xMax += 12;
            expected.push_back(w);
        }
        EXPECT_EQ(misplacedWords(expected, after), std::vector<std::string>()) << layoutText(edited);
    }
}

TEST(EditWordInPlaceTest, AWordTooLongForItsPlaceMovesOnlyTheRestOfItsLine)
{
    const WordEdit cases[] = {
        {"typewriter listing", makeTypewriterListing, "count", "notation"},
        {"office listing", makeOfficeListing, "count", "notation"},
        {"typewriter listing, typed", makeTypewriterListing, "count", "notation", true},
    };
    for (const WordEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const std::vector<PopplerWord> before = popplerWords(source);
        const auto edited = folder.file("edited.pdf");
        auto page = replaceAndSave(c, source, edited);
        ASSERT_NE(page, nullptr);
        const std::vector<PopplerWord> after = popplerWords(edited);
        EXPECT_NE(layoutText(edited).find("int " + c.replacement + " = 0;"), std::string::npos) << layoutText(edited);
        // The lines above and below the edited one stay where they were.
        PopplerWord edited0;
        for (const PopplerWord& word : before)
            if (word.text == c.word) {
                edited0 = word;
                break;
            }
        std::vector<PopplerWord> otherLines;
        for (const PopplerWord& word : before)
            if (std::fabs(word.yMin - edited0.yMin) > 0.05)
                otherLines.push_back(word);
        std::vector<PopplerWord> otherLinesAfter;
        for (const PopplerWord& word : after)
            if (std::fabs(word.yMin - edited0.yMin) > 0.05)
                otherLinesAfter.push_back(word);
        EXPECT_EQ(misplacedWords(otherLines, otherLinesAfter), std::vector<std::string>()) << layoutText(edited);
    }
}

namespace {

// The pixels of two renderings of a page that differ by more than a few levels, inside a box
// of top-down points (the renderings are at 72 dpi).
int differingPixels(const PpmImage& a, const PpmImage& b, const PopplerWord& box)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = std::max(0, (int)box.yMin - 1); y < std::min(a.height, (int)box.yMax + 2); ++y)
        for (int x = std::max(0, (int)box.xMin - 1); x < std::min(a.width, (int)box.xMax + 2); ++x) {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs((int)((p >> shift) & 0xFF) - (int)((q >> shift) & 0xFF)) > 8) {
                    ++count;
                    break;
                }
        }
    return count;
}

PopplerWord wordBox(const std::vector<PopplerWord>& words, const std::string& text)
{
    for (const PopplerWord& word : words)
        if (word.text.find(text) != std::string::npos)
            return word;
    ADD_FAILURE() << "no word holds '" << text << "'";
    return {};
}

}  // namespace

// The run's subset lacks letters of the new word: its own font gains them from the installed
// face it was cut from, so the page keeps its one font and the word draws as it would had the
// subset held the letters from the start.
TEST(EditWordInPlaceTest, ASubsetThatLacksTheNewLettersGainsThemFromItsInstalledFace)
{
    struct Case {
        const char* name;
        std::filesystem::path (*make)(const FixtureFolder&, const std::string&);
        std::string word;
        std::string replacement;
        const char* program = "pages/1/Resources/Font/F1/FontDescriptor/FontFile2";
    };
    const Case cases[] = {
        {"typewriter listing", makeTypewriterListing, "count", "zebra"},
        {"typewriter listing, accented letter drawn from components", makeTypewriterListing, "count", "cafés"},
        {"listing in a composite font", makeCompositeListing, "count", "zebra",
         "pages/1/Resources/Font/F1/DescendantFonts/1/FontDescriptor/FontFile2"},
        {"justified paragraph", makeJustifiedParagraph, "quick", "QZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder lacking, holding;
        const auto source = c.make(lacking, "");
        const auto reference = c.make(holding, c.replacement);
        const std::vector<PopplerWord> before = popplerWords(source);
        const auto edited = lacking.file("edited.pdf");
        const auto referenceEdited = holding.file("edited.pdf");
        for (const auto& [from, to] : {std::pair{source, edited}, std::pair{reference, referenceEdited}}) {
            auto page = replaceAndSave({c.name, nullptr, c.word, c.replacement}, from, to);
            ASSERT_NE(page, nullptr);
        }
        const std::vector<PopplerWord> after = popplerWords(edited);
        EXPECT_EQ(misplacedWords(before, after, c.word, c.replacement), std::vector<std::string>()) << layoutText(edited);
        ToolResult fonts = runTool({"pdffonts", edited.string()});
        EXPECT_NE(fonts.output.find("+"), std::string::npos) << fonts.output;
        // The grown program is a font the sanitizer takes.
        const auto program = lacking.file("grown.ttf");
        ToolResult extracted = runTool({"mutool", "show", "-b", "-o", program.string(), edited.string(), c.program});
        ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
        ToolResult sanitized = runTool({"ots-sanitize", program.string(), lacking.file("sanitized.ttf").string()});
        EXPECT_EQ(sanitized.exitCode, 0) << sanitized.output;

        ToolResult drawn = runTool({"mutool", "draw", "-q", "-o", lacking.file("drawn.png").string(), edited.string()});
        EXPECT_EQ(drawn.exitCode, 0) << drawn.output;
        EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
        const PopplerWord box = wordBox(after, c.replacement);
        EXPECT_GT(differingPixels(popplerRender(lacking, source, 72), popplerRender(lacking, edited, 72), box), 10);
        EXPECT_EQ(differingPixels(popplerRender(holding, referenceEdited, 72), popplerRender(lacking, edited, 72), box), 0);
    }
}

namespace {

// The page's content as one text, its streams decoded and joined.
std::string pageContent(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    const auto flat = folder.file("flat.pdf");
    EXPECT_EQ(runTool({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), flat.string()}).exitCode, 0);
    ToolResult shown = runTool({"mutool", "show", "-b", flat.string(), "pages/1/Contents"});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    return shown.output;
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// The TJ adjustments between characters the edit did not touch, in the edited line and the rest
// of the paragraph, are written back as the page had them, not rounded to whole thousandths.
TEST(EditWordInPlaceTest, UntouchedAdjustmentsAreWrittenBackAsThePageHadThem)
{
    struct Case {
        WordEdit edit;
        std::string adjustment;
        size_t before;  // occurrences in the source
        size_t after;
    } cases[] = {
        // The paragraph's second line is set with nine adjustments between its words.
        {{"justified paragraph, other line", makeJustifiedParagraph, "quick", "swift"}, "-867.1919", 9, 9},
        // The adjustments before and after the new word are the edit's own: the one after it
        // keeps the next word in its place.
        {{"justified paragraph, word in TJ", makeJustifiedParagraph, "wise", "swift"}, "-867.1919", 9, 7},
        // One adjustment after each of the 31 letters and spaces: those before and inside the
        // new word are the edit's own (nine), those after it keep theirs as the rest of the
        // title is drawn back, and the one after the last letter moves nothing.
        {{"letter-spaced title", makeLetterSpacedTitle, "Northern", "Southern"}, "-83.35", 31, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.name);
        FixtureFolder folder;
        const auto source = c.edit.make(folder);
        EXPECT_EQ(occurrences(pageContent(folder, source), c.adjustment), c.before);
        const auto edited = folder.file("edited.pdf");
        auto page = replaceAndSave(c.edit, source, edited);
        ASSERT_NE(page, nullptr);
        const std::string content = pageContent(folder, edited);
        EXPECT_EQ(occurrences(content, c.adjustment), c.after) << content;
        EXPECT_EQ(misplacedWords(popplerWords(source), popplerWords(edited), c.edit.word, c.edit.replacement),
                  std::vector<std::string>());
    }
}

namespace {

// The listing with one text object per line under a moved origin, as office programs write it
// when a page starts with a cm: the first line sets the font, spacing and leading that the
// later lines only inherit.
std::filesystem::path makeInheritingListing(const FixtureFolder& folder)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, joined(kListing) + "total");
    std::string content = "q 1 0 0 1 8 -24 cm\n0.2 0 0.4 rg\n";
    for (size_t i = 0; i < kListing.size(); ++i) {
        const std::string& line = kListing[i];
        const size_t indent = line.find_first_not_of(' ');
        std::ostringstream s;
        s << "BT\n";
        if (i == 0)
            s << "/F1 9.96 Tf 0.25 Tc 11.6 TL\n";
        s << "1 0 0 1 " << 64 + 6.0 * (double)indent << ' ' << 724 - 11.6 * (double)i << " Tm\n("
          << pdfEscaped(line.substr(indent)) << ") Tj\nET\n";
        content += s.str();
    }
    content += "Q\n";
    return subsetFontPage(folder, "inheriting.pdf", "MNBVCX+DejaVuSansMono", subset, content);
}

// The BT ... ET objects of a content text, with the text before the first and after the last.
struct TextObjects {
    std::vector<std::string> objects;
    std::string before;
    std::string after;
};

TextObjects textObjects(const std::string& content)
{
    auto keyword = [&](const char* word, size_t from) {
        for (size_t at = content.find(word, from); at != std::string::npos; at = content.find(word, at + 1)) {
            const bool starts = at == 0 || std::isspace((unsigned char)content[at - 1]);
            const bool ends = at + 2 >= content.size() || std::isspace((unsigned char)content[at + 2]);
            if (starts && ends)
                return at;
        }
        return std::string::npos;
    };
    TextObjects found;
    size_t end = 0;
    for (size_t begin = keyword("BT", 0); begin != std::string::npos; begin = keyword("BT", end)) {
        if (found.objects.empty())
            found.before = content.substr(0, begin);
        const size_t close = keyword("ET", begin);
        if (close == std::string::npos)
            break;
        end = close + 2;
        found.objects.push_back(content.substr(begin, end - begin));
    }
    found.after = content.substr(end);
    return found;
}

// The source's text objects that `edited` does not hold as they stand, in order, and whether
// the text around them is kept.
std::vector<std::string> rewrittenObjects(const TextObjects& source, const TextObjects& edited)
{
    std::vector<std::string> missing;
    size_t from = 0;
    for (const std::string& object : source.objects) {
        auto it = std::find(edited.objects.begin() + (std::ptrdiff_t)from, edited.objects.end(), object);
        if (it == edited.objects.end()) {
            missing.push_back(object);
            continue;
        }
        from = size_t(it - edited.objects.begin()) + 1;
    }
    if (edited.before.compare(0, source.before.size(), source.before) != 0)
        missing.push_back("the text before the first text object");
    if (edited.after.size() < source.after.size() ||
        edited.after.compare(edited.after.size() - source.after.size(), std::string::npos, source.after) != 0)
        missing.push_back("the text after the last text object");
    return missing;
}

}  // namespace

// A word edit writes only the text object that holds the word again: every other BT ... ET,
// and the cm, colour, q and Q around them, keep the bytes the page had, and the lines after the
// edited one still draw in the font and spacing it set for them.
// A page whose streams divide an operator from its operands, a text object and q ... Q between
// them: editing a word in the last stream keeps every other word where it was.
std::filesystem::path makeDividedStreams(const FixtureFolder& folder)
{
    folder.writeFile("divided.pdf",
                     pdfWithContentStreams({"q 0 0 1 rg BT /F1 12 Tf 20 150 Td [(Split) -250 (operands)]",
                                            "TJ 0 -20 Td (Across)", "Tj ( streams) Tj ET Q BT /F1 12 Tf 20 110 Td",
                                            "(Whole) Tj ET",
                                            "BT /F1 12 Tf 20 40 Td (count) Tj ET BT /F1 12 Tf 20 20 Td (tail) Tj ET"}));
    return folder.file("divided.pdf");
}

TEST(EditWordInPlaceTest, APageWhoseStreamsDivideOperationsKeepsEveryOtherWord)
{
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "replaced");
        FixtureFolder folder;
        const WordEdit edit = {"divided streams", makeDividedStreams, "count", "total", typed};
        const auto source = edit.make(folder);
        const auto edited = folder.file("edited.pdf");
        ASSERT_NE(replaceAndSave(edit, source, edited), nullptr);
        EXPECT_EQ(misplacedWords(popplerWords(source), popplerWords(edited), edit.word, edit.replacement),
                  std::vector<std::string>())
            << layoutText(edited);
    }
}

TEST(EditWordInPlaceTest, TextObjectsTheEditDidNotTouchKeepTheirBytes)
{
    const WordEdit cases[] = {
        {"office listing", makeOfficeListing, "count", "total"},
        {"office listing, typed", makeOfficeListing, "count", "total", true},
        {"inherited state, word in the line that sets it", makeInheritingListing, "main", "tall"},
        {"inherited state, word in a line that inherits it", makeInheritingListing, "count", "total"},
        {"inherited state, shorter word", makeInheritingListing, "return", "total"},
        {"inherited state, typed", makeInheritingListing, "count", "total", true},
        {"inherited state, typed shorter word", makeInheritingListing, "return", "total", true},
        {"scaled listing, typed", makeScaledOfficeListing, "count", "total", true},
    };
    for (const WordEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const TextObjects read = textObjects(pageContent(folder, source));
        ASSERT_EQ(read.objects.size(), kListing.size());
        const std::vector<PopplerWord> before = popplerWords(source);
        const auto edited = folder.file("edited.pdf");
        auto page = replaceAndSave(c, source, edited);
        ASSERT_NE(page, nullptr);
        const std::vector<PopplerWord> after = popplerWords(edited);
        EXPECT_EQ(misplacedWords(before, after, c.word, c.replacement), std::vector<std::string>()) << layoutText(edited);
        const std::vector<std::string> rewritten = rewrittenObjects(read, textObjects(pageContent(folder, edited)));
        EXPECT_EQ(rewritten.size(), 1u) << pageContent(folder, edited);
        if (!rewritten.empty()) {
            EXPECT_NE(rewritten[0].find(c.word), std::string::npos) << rewritten[0];
        }

        // Undo gives back every object as read, and redo writes the same object again while the
        // others still stand as read.
        const auto undone = folder.file("undone.pdf");
        ASSERT_TRUE(page->saveUndone(undone));
        EXPECT_TRUE(qpdfCheck(undone));
        EXPECT_EQ(misplacedWords(before, popplerWords(undone)), std::vector<std::string>()) << layoutText(undone);
        EXPECT_EQ(rewrittenObjects(read, textObjects(pageContent(folder, undone))), std::vector<std::string>());
        const auto redone = folder.file("redone.pdf");
        ASSERT_TRUE(page->saveRedone(redone));
        EXPECT_EQ(misplacedWords(after, popplerWords(redone)), std::vector<std::string>()) << layoutText(redone);
        EXPECT_EQ(rewrittenObjects(read, textObjects(pageContent(folder, redone))), rewritten);
    }
}

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

// The places (from 0) of the lines of `source` that `edited` does not hold as they stand, in order.
std::vector<size_t> rewrittenLines(const std::string& source, const std::string& edited)
{
    const std::vector<std::string> from = lines(source);
    const std::vector<std::string> to = lines(edited);
    std::vector<size_t> missing;
    auto next = to.begin();
    for (size_t i = 0; i < from.size(); ++i) {
        auto it = std::find(next, to.end(), from[i]);
        if (it == to.end())
            missing.push_back(i);
        else
            next = it + 1;
    }
    return missing;
}

std::filesystem::path makeCompositeListingWithTotal(const FixtureFolder& folder)
{
    return makeCompositeListing(folder, "total");
}

// The typewriter listing with every word (and the spaces after it) shown on its own, one after
// the other along the line, each showing on a line of the content.
std::filesystem::path makePiecewiseListing(const FixtureFolder& folder)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, joined(kListing) + "total");
    std::string content = "BT /F1 10 Tf 72 700 Td 12 TL\n";
    for (const std::string& line : kListing) {
        for (size_t at = 0; at < line.size();) {
            const size_t word = line.find_first_not_of(' ', at);
            size_t end = std::min(line.find(' ', word), line.size());
            while (end < line.size() && line[end] == ' ')
                ++end;
            content += "(" + pdfEscaped(line.substr(at, end - at)) + ") Tj" + (end == line.size() ? " T*\n" : "\n");
            at = end;
        }
    }
    content += "ET\n";
    return subsetFontPage(folder, "piecewise.pdf", "PLMOKN+DejaVuSansMono", subset, content);
}

}  // namespace

// A word edit in a text object that holds a whole listing or paragraph, a line a showing with
// its positioning, writes only the line that holds the word again: every other line keeps the
// bytes the page had inside the same BT ... ET and draws where it did, the text state and
// leading the edited line leaves reach the lines after it.
TEST(EditWordInPlaceTest, LinesOfTheEditedTextObjectTheEditDidNotTouchKeepTheirBytes)
{
    struct Case {
        WordEdit edit;
        // Of the content, the first (0) opening the text object: the word's, and the showing
        // after it where a shorter word draws that back.
        std::vector<size_t> lines;
    } cases[] = {
        {{"typewriter listing", makeTypewriterListing, "count", "total"}, {3}},
        {{"typewriter listing, typed", makeTypewriterListing, "count", "total", true}, {3}},
        {{"typewriter listing, typed shorter word", makeTypewriterListing, "return", "total", true}, {6}},
        {{"typewriter listing, first line", makeTypewriterListing, "main", "tall"}, {1}},
        {{"listing in a composite font", makeCompositeListingWithTotal, "count", "total"}, {3}},
        // The showing after the word starts where the word's advance left the text matrix.
        {{"listing shown word by word", makePiecewiseListing, "count", "total"}, {5}},
        {{"listing shown word by word, typed shorter word", makePiecewiseListing, "return", "total", true}, {20, 21}},
        {{"justified paragraph", makeJustifiedParagraph, "quick", "swift"}, {1}},
        {{"justified paragraph, typed", makeJustifiedParagraph, "quick", "swift", true}, {1}},
        {{"justified paragraph, word in TJ", makeJustifiedParagraph, "wise", "swift"}, {2}},
        {{"justified paragraph, last line", makeJustifiedParagraph, "end", "top"}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.name);
        FixtureFolder folder;
        const auto source = c.edit.make(folder);
        const std::string read = pageContent(folder, source);
        ASSERT_EQ(textObjects(read).objects.size(), 1u);
        const std::vector<PopplerWord> before = popplerWords(source);
        const auto edited = folder.file("edited.pdf");
        auto page = replaceAndSave(c.edit, source, edited);
        ASSERT_NE(page, nullptr);
        const std::vector<PopplerWord> after = popplerWords(edited);
        EXPECT_EQ(misplacedWords(before, after, c.edit.word, c.edit.replacement), std::vector<std::string>())
            << layoutText(edited);
        const std::string content = pageContent(folder, edited);
        EXPECT_EQ(textObjects(content).objects.size(), 1u) << content;
        EXPECT_EQ(rewrittenLines(read, content), c.lines) << content;
        // Undo and redo write the edited line again (or as the page had it), never another one.
        for (const bool undo : {true, false}) {
            SCOPED_TRACE(undo ? "undone" : "redone");
            while (undo ? page->edit->CanUndo() : page->edit->CanRedo())
                undo ? page->edit->Undo() : page->edit->Redo();
            const auto saved = folder.file(undo ? "undone.pdf" : "redone.pdf");
            ASSERT_TRUE(page->save(saved));
            EXPECT_TRUE(qpdfCheck(saved));
            EXPECT_EQ(misplacedWords(undo ? before : after, popplerWords(saved)), std::vector<std::string>())
                << layoutText(saved);
            std::vector<size_t> others = rewrittenLines(read, pageContent(folder, saved));
            others.erase(std::remove_if(others.begin(), others.end(),
                                        [&](size_t line) { return std::count(c.lines.begin(), c.lines.end(), line) > 0; }),
                         others.end());
            EXPECT_EQ(others, std::vector<size_t>()) << pageContent(folder, saved);
        }
    }
}

// A subset whose glyphs are not those of the installed face of its name (here a serif cut
// named as the monospace face) is not grown from that face: its program stays as it was, and the
// new letters come from a separately added face.
TEST(EditWordInPlaceTest, ASubsetOfAnotherFaceOfTheSameNameIsNotGrownFromTheInstalledOne)
{
    FixtureFolder folder;
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, joined(kListing));
    std::string content = "BT /F1 10 Tf 72 700 Td 12 TL\n";
    for (const std::string& line : kListing)
        content += "(" + pdfEscaped(line) + ") Tj T*\n";
    content += "ET\n";
    const auto source = subsetFontPage(folder, "other-face.pdf", "QWERTY+DejaVuSansMono", subset, content);
    const char* const program = "pages/1/Resources/Font/F1/FontDescriptor/FontFile2";
    auto programOf = [&](const std::filesystem::path& pdf) {
        const auto out = folder.file("program.ttf");
        EXPECT_EQ(runTool({"mutool", "show", "-b", "-o", out.string(), pdf.string(), program}).exitCode, 0);
        return folder.readFile("program.ttf");
    };

    auto page = openForEditing(source);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("count", range);
    ASSERT_NE(area, nullptr);
    area->ReplaceText(range, "zebra", 1, true);
    const auto edited = folder.file("edited.pdf");
    ASSERT_TRUE(page->save(edited));
    EXPECT_TRUE(qpdfCheck(edited));
    EXPECT_NE(layoutText(edited).find("zebra"), std::string::npos) << layoutText(edited);
    EXPECT_EQ(fontCount(edited), fontCount(source) + 1);
    EXPECT_EQ(programOf(edited), programOf(source));
}

namespace {

// A typewriter listing whose face draws no space: the subset has no space glyph and every space
// of a line is a TJ offset of one advance, as TeX sets code.
std::filesystem::path makeSpacelessListing(const FixtureFolder& folder)
{
    std::string glyphs;
    for (char c : joined(kListing) + "total")
        if (c != ' ' && c != '\n')
            glyphs += c;
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, glyphs);
    const int advance = subset.widths['i' - 32];
    std::string content = "BT /F1 10 Tf 72 700 Td 12 TL\n";
    for (const std::string& line : kListing) {
        content += "[(";
        for (char c : line)
            content += c == ' ' ? ") " + std::to_string(-advance) + " (" : pdfEscaped(std::string(1, c));
        content += ")] TJ T*\n";
    }
    content += "ET\n";
    return subsetFontPage(folder, "spaceless.pdf", "TYPEWR+DejaVuSansMono", subset, content);
}

// The same listing with every word shown at its own place, as a text object of its own.
std::filesystem::path makeSpacelessWordsListing(const FixtureFolder& folder)
{
    std::string glyphs;
    for (char c : joined(kListing) + "total")
        if (c != ' ' && c != '\n')
            glyphs += c;
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, glyphs);
    const double advance = subset.widths['i' - 32] * 10 / 1000.0;
    std::ostringstream content;
    for (size_t l = 0; l < kListing.size(); ++l) {
        const std::string& line = kListing[l];
        for (size_t at = line.find_first_not_of(' '); at != std::string::npos; at = line.find_first_not_of(' ', at)) {
            const size_t end = std::min(line.find(' ', at), line.size());
            content << "BT /F1 10 Tf " << 72 + advance * (double)at << ' ' << 700 - 12 * (double)l << " Td ("
                    << pdfEscaped(line.substr(at, end - at)) << ") Tj ET\n";
            at = end;
        }
    }
    return subsetFontPage(folder, "spaceless-words.pdf", "TYPEWD+DejaVuSansMono", subset, content.str());
}

// A paragraph as TeX sets it: words apart by TJ offsets of a third of an em (the face drawing
// no space), the font at size 1 under a text matrix that scales it, as some programs write.
std::filesystem::path makeTeXParagraph(const FixtureFolder& folder, bool scaledMatrix,
                                       const std::string& face = "TEXSET+LiberationSerif")
{
    std::string glyphs;
    for (char c : joined(kParagraph) + "swift")
        if (c != ' ' && c != '\n')
            glyphs += c;
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, glyphs);
    std::string content = scaledMatrix ? "BT /F1 1 Tf 9.9626 0 0 9.9626 72 700 Tm 1.2 TL\n" : "BT /F1 9.9626 Tf 72 700 Td 11.955 TL\n";
    for (const std::string& line : kParagraph) {
        content += "[(";
        for (char c : line)
            content += c == ' ' ? ")-333(" : std::string(1, c);
        content += ")]TJ T*\n";
    }
    content += "ET\n";
    return subsetFontPage(folder, scaledMatrix ? "tex-scaled.pdf" : "tex.pdf", face, subset, content);
}

std::filesystem::path makeTeXParagraphAtSize(const FixtureFolder& folder) { return makeTeXParagraph(folder, false); }
std::filesystem::path makeTeXParagraphScaled(const FixtureFolder& folder) { return makeTeXParagraph(folder, true); }
// In a subset of a face not installed here, as TeX's own faces are: it can gain no glyph.
std::filesystem::path makeTeXParagraphOwnFace(const FixtureFolder& folder)
{
    return makeTeXParagraph(folder, false, "TEXSET+ManualSerif");
}

// Two lines as TeX sets its logo in running text: the logo's letters placed one by one, its A
// smaller and raised, its E lowered, the words around it apart by TJ offsets.
std::filesystem::path makeLogoLine(const FixtureFolder& folder)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, "In LATEX News we announced that some packages."
                                                               "They use its facilities when present.noted");
    const std::string content = "BT /F1 9.9626 Tf 1 0 0 1 72 700 Tm [(In)-333(L)]TJ\n"
                                "/F1 6.9738 Tf 1 0 0 1 86.5 702.2 Tm (A)Tj\n"
                                "/F1 9.9626 Tf 1 0 0 1 91.6 700 Tm (T)Tj 1 0 0 1 97.2 697.8 Tm (E)Tj\n"
                                "1 0 0 1 102.9 700 Tm [(X)-333(News)-333(we)-333(announced)-333(that)-333(some)-333"
                                "(packages.)]TJ\n"
                                "1 0 0 1 72 688 Tm [(They)-333(use)-333(its)-333(facilities)-333(when)-333(present.)]TJ\n"
                                "ET\n";
    return subsetFontPage(folder, "logo.pdf", "LOGOST+LiberationSerif", subset, content);
}

// A manual's title as TeX sets it, kerned inside its first word, its last word ending the block,
// and the version line below it.
std::filesystem::path makeKernedTitle(const FixtureFolder& folder)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, "Writing R Extensions Version 4.2.2 Patched");
    const std::string content = "BT /F1 20.6585 Tf 90 561.788 Td [(W)94(riting)-375(R)-375(Extensions)]TJ ET\n"
                                "BT /F1 10.9091 Tf 355.697 537.634 Td [(V)83(ersion)-333(4.2.2)-333(P)28(atched)]TJ ET\n";
    return subsetFontPage(folder, "title.pdf", "TITLES+LiberationSerif", subset, content);
}

// A Courier paragraph filling a measure of 290, its second line written in two pieces that
// part in mid-word, as Ghostscript ends its strings.
std::filesystem::path makeWordInTwoPieces(const FixtureFolder& folder)
{
    return makeContentPdf(folder, "pieces.pdf", "%%MediaBox 0 0 612 792\n%%Font F3 Courier",
                          "BT /F3 10 Tf 50 700 Td (Aardvarks wander over the wide dry plain) Tj ET\n"
                          "BT /F3 10 Tf 50 688 Td (and look for ter) Tj ET\n"
                          "BT /F3 10 Tf 146 688 Td (mites and ants while the) Tj ET\n"
                          "BT /F3 10 Tf 50 676 Td (evening light slowly fades away.) Tj ET\n");
}

// A line with a sign struck through as TeX sets one: the slash drawn first, the sign set back
// under it, then the rest of the line.
std::filesystem::path makeStruckSignLine(const FixtureFolder& folder)
{
    return makeContentPdf(folder, "struck.pdf", "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n%%Font F3 Courier",
                          "BT /F1 11 Tf 1 0 0 1 72 700 Tm (Add an entry for \\() Tj\n"
                          "/F3 11 Tf 1 0 0 1 158.2 700 Tm (/) Tj\n"
                          "/F1 11 Tf 1 0 0 1 157.4 700 Tm (=) Tj\n"
                          "1 0 0 1 164 700 Tm (\\). First noted by Rosemary Bailey.) Tj ET\n");
}

// A listing whose punctuation runs after the words are strings of their own, with a closing
// brace on the line after the edited one.
std::filesystem::path makePunctuationListing(const FixtureFolder& folder)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kMono, joined(kListing) + "total");
    const std::string content = "BT /F1 10 Tf 72 700 Td 12 TL\n"
                                "[(int main) (\\() (void) (\\))] TJ T*\n[({)] TJ T*\n"
                                "[(    if ) (\\() (count) (\\)) ( ) ({) ( ) (count) (;) ( ) (})] TJ T*\n"
                                "[(}) ( ) (\\)) (;)] TJ T*\n[(    return ) (count) (;)] TJ T*\n[(})] TJ T*\nET\n";
    return subsetFontPage(folder, "punctuation.pdf", "PUNCTU+DejaVuSansMono", subset, content);
}

// Two lines of serif text, the second with words in a second font, a Type 3 face whose code 32
// draws a visible space (its text U+2423), their spaces set as offsets, as TeX sets inline code.
std::filesystem::path makeVisibleSpaceNextLine(const FixtureFolder& folder)
{
    const std::string first = "Replace this word here and then";
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, first + "use line today that");
    std::string widths;
    for (int w : subset.widths)
        widths += std::to_string(w) + " ";
    // Type 3 glyphs: a box for each letter, an open bracket for the visible space.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    std::string procs, differences = "32 /visiblespace", toUnicode = "<20> <2423>\n";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R /F2 8 0 R >> >> "
        "/Contents 4 0 R >>",
        streamObject("", "BT /F1 11 Tf 72 700 Td (" + first + ") Tj 0 -13.2 Td (use ) Tj\n"
                         "/F2 11 Tf [(print) -500 (the) -500 (next)] TJ /F1 11 Tf ( line today) Tj ET\n"),
        "<< /Type /Font /Subtype /TrueType /BaseFont /SERIFS+LiberationSerif /FirstChar 32 /LastChar 255 /Widths [" +
            widths + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
        "<< /Type /FontDescriptor /FontName /SERIFS+LiberationSerif /Flags 32 /FontBBox [-600 -300 1300 1000] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
        streamObject("/Length1 " + std::to_string(subset.program.size()), subset.program),
    };
    const int firstProc = 11;
    procs += "/visiblespace " + std::to_string(firstProc) + " 0 R ";
    std::vector<std::string> procObjects = {streamObject("", "500 0 d0 50 0 m 50 100 l 450 100 l 450 0 l 400 0 l 400 50 l "
                                                             "100 50 l 100 0 l h f")};
    for (size_t i = 0; i < letters.size(); ++i) {
        const std::string name(1, letters[i]);
        differences += " " + std::to_string(97 + i) + " /" + name;
        procs += "/" + name + " " + std::to_string(firstProc + 1 + (int)i) + " 0 R ";
        procObjects.push_back(streamObject("", "500 0 d0 50 0 400 " + std::to_string(300 + 10 * (int)i) + " re f"));
        char line[32];
        std::snprintf(line, sizeof line, "<%02X> <%04X>\n", 97 + (int)i, 97 + (int)i);
        toUnicode += line;
    }
    std::string letterWidths;
    for (int c = 32; c <= 122; ++c)
        letterWidths += (c == 32 || c >= 97) ? "500 " : "0 ";
    objects.push_back("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 600] /FontMatrix [0.001 0 0 0.001 0 0] "
                      "/CharProcs 9 0 R /Encoding << /Type /Encoding /Differences [" + differences +
                      "] >> /FirstChar 32 /LastChar 122 /Widths [" + letterWidths + "] /ToUnicode 10 0 R "
                      "/Resources << >> >>");
    objects.push_back("<< " + procs + ">>");
    objects.push_back(streamObject("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                       "/CMapName /Orlo-T3 def /CMapType 2 def\n"
                                       "1 begincodespacerange <00> <FF> endcodespacerange\n" +
                                           std::to_string(letters.size() + 1) + " beginbfchar\n" + toUnicode +
                                           "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n"));
    objects.insert(objects.end(), procObjects.begin(), procObjects.end());
    return makeRawPdf(folder, "visible-space.pdf", objects);
}

// One character of the page as MuPDF's text extraction reads it: its text and its origin (top down).
struct ReadChar {
    std::string c;
    float x = 0, y = 0;
};

// The page's characters in reading order, lines from the top, each line from the left.
std::vector<std::vector<ReadChar>> readLines(const std::filesystem::path& pdf)
{
    std::vector<ReadChar> chars;
    for (const StextChar& ch : stextChars(pdf))
        if (ch.c != " ")
            chars.push_back({ch.c, ch.origin.x, ch.origin.y});
    std::sort(chars.begin(), chars.end(), [](const ReadChar& a, const ReadChar& b) {
        return std::fabs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
    });
    std::vector<std::vector<ReadChar>> found;
    for (const ReadChar& ch : chars) {
        if (found.empty() || std::fabs(found.back().front().y - ch.y) > 1)
            found.emplace_back();
        found.back().push_back(ch);
    }
    return found;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string layout(const std::filesystem::path& pdf) { return runTool({"pdftotext", "-layout", pdf.string(), "-"}).output; }

// The words of the layout text that differ between the source (its word replaced) and the edit,
// line by line: a line whose words stand otherwise counts each word that differs.
int wordsChangedBeside(const std::filesystem::path& source, const std::filesystem::path& edited, const std::string& word,
                       const std::string& replacement, std::string& report)
{
    std::vector<std::string> from = lines(layout(source)), to = lines(layout(edited));
    bool replaced = false;
    for (std::string& line : from) {
        const size_t at = line.find(word);
        if (!replaced && at != std::string::npos) {
            line.replace(at, word.size(), replacement);
            replaced = true;
        }
    }
    auto nonEmpty = [](std::vector<std::string>& ls) {
        ls.erase(std::remove_if(ls.begin(), ls.end(), [](const std::string& l) { return wordsOf(l).empty(); }), ls.end());
    };
    nonEmpty(from);
    nonEmpty(to);
    int changed = 0;
    for (size_t i = 0; i < std::max(from.size(), to.size()); ++i) {
        const std::vector<std::string> a = i < from.size() ? wordsOf(from[i]) : std::vector<std::string>();
        const std::vector<std::string> b = i < to.size() ? wordsOf(to[i]) : std::vector<std::string>();
        int here = 0;
        for (size_t k = 0; k < std::max(a.size(), b.size()); ++k)
            here += k >= a.size() || k >= b.size() || a[k] != b[k];
        if (here)
            report += "'" + (i < from.size() ? from[i] : "") + "' became '" + (i < to.size() ? to[i] : "") + "'\n";
        changed += here;
    }
    return changed;
}

struct GlyphShifts {
    float beforeWord = 0;  // the glyphs before the word on its line and every glyph of other lines
    float afterWord = 0;   // the glyphs after the word on its line
    bool sameText = true;  // the same glyphs but the word's, in the same order
};

// How far the characters the edit did not touch moved: the page's glyphs in reading order (lines
// from the top), those before the word paired with those before the new one, those after it
// with those after it.
GlyphShifts glyphShifts(const std::filesystem::path& source, const std::filesystem::path& edited, const std::string& word,
                        const std::string& replacement)
{
    GlyphShifts shifts;
    auto flat = [](const std::vector<std::vector<ReadChar>>& lines) {
        std::vector<ReadChar> all;
        for (const auto& line : lines)
            all.insert(all.end(), line.begin(), line.end());
        return all;
    };
    auto text = [](const std::vector<ReadChar>& chars) {
        std::string t;
        for (const ReadChar& ch : chars)
            t += ch.c;
        return t;
    };
    const std::vector<ReadChar> from = flat(readLines(source)), to = flat(readLines(edited));
    const std::string was = text(from), now = text(to);
    const size_t at = was.find(word);
    if (at == std::string::npos || was.substr(0, at) + replacement + was.substr(at + word.size()) != now) {
        shifts.sameText = false;
        return shifts;
    }
    auto shift = [](const ReadChar& a, const ReadChar& b) { return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)); };
    for (size_t i = 0; i < at; ++i)
        shifts.beforeWord = std::max(shifts.beforeWord, shift(from[i], to[i]));
    const float line = from[at].y;
    for (size_t i = at + word.size(), k = at + replacement.size(); i < from.size(); ++i, ++k) {
        float& worst = std::fabs(from[i].y - line) < 1 ? shifts.afterWord : shifts.beforeWord;
        worst = std::max(worst, shift(from[i], to[k]));
    }
    return shifts;
}

// The room between the end of the word's last glyph and the next glyph on its line, as mutool
// reads the page; negative when the word is not followed on its line.
float roomAfter(const std::filesystem::path& pdf, const std::string& word)
{
    std::vector<StextChar> chars;
    for (const StextChar& ch : stextChars(pdf))
        if (ch.c != " ")
            chars.push_back(ch);
    std::sort(chars.begin(), chars.end(), [](const StextChar& a, const StextChar& b) {
        return std::fabs(a.origin.y - b.origin.y) > 1 ? a.origin.y < b.origin.y : a.origin.x < b.origin.x;
    });
    std::string text;
    for (const StextChar& ch : chars)
        text += ch.c;
    const size_t at = text.find(word);
    if (at == std::string::npos || at + word.size() >= chars.size())
        return -1;
    const StextChar& end = chars[at + word.size() - 1];
    const StextChar& next = chars[at + word.size()];
    return std::fabs(next.origin.y - end.origin.y) > 1 ? -1 : next.origin.x - end.box.x1;
}

// The fonts the page's resources name.
std::string pageFonts(const std::filesystem::path& pdf)
{
    std::string names;
    for (const std::string& line : lines(runTool({"mutool", "show", pdf.string(), "pages/1/Resources/Font"}).output))
        if (line.find(" 0 R") != std::string::npos)
            names += line.substr(0, line.find(' ', line.find_first_not_of(' '))) + "\n";
    return names;
}

}  // namespace

// One word replaced on pages set as TeX and office programs set them: the text layer differs in
// that word alone, what comes before it on its line and every other line keep their places to a
// hundredth of a point, and the page gains no font.
TEST(EditWordInPlaceTest, AOneWordEditChangesThatWordAlone)
{
    const WordEdit cases[] = {
        {"typewriter face drawing no space", makeSpacelessListing, "count", "total"},
        {"typewriter face drawing no space, longer word", makeSpacelessListing, "count", "notation"},
        {"typewriter face drawing no space, words shown apart", makeSpacelessWordsListing, "count", "total"},
        {"punctuation runs after the word, a brace on the next line", makePunctuationListing, "count", "total"},
        {"punctuation runs after a longer word", makePunctuationListing, "count", "notation"},
        {"word in the middle of a justified line", makeJustifiedParagraph, "jumps", "swift"},
        {"next line in a face with a visible space", makeVisibleSpaceNextLine, "word", "that"},
        {"next line in a face with a visible space, longer word", makeVisibleSpaceNextLine, "word", "today"},
        {"word in the face with a visible space", makeVisibleSpaceNextLine, "print", "write"},
        {"longer word in the face with a visible space", makeVisibleSpaceNextLine, "print", "printed"},
        {"word at the left margin", makeJustifiedParagraph, "seven", "swift"},
        {"word in a line set as TeX sets it", makeTeXParagraphAtSize, "watch", "swift"},
        {"word in a line under a scaling text matrix", makeTeXParagraphScaled, "watch", "swift"},
        {"longer word under a scaling text matrix", makeTeXParagraphScaled, "owls", "swift"},
        {"longer word ending a kerned title", makeKernedTitle, "Extensions", "Extensionss"},
        {"word after a struck-through sign", makeStruckSignLine, "noted", "found"},
        {"word the page wrote in two pieces", makeWordInTwoPieces, "termites", "mites"},
        {"word the page wrote in two pieces, longer word", makeWordInTwoPieces, "termites", "termitess"},
    };
    for (const WordEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const auto edited = folder.file("edited.pdf");
        auto page = openForEditing(source);
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = page->findWord(c.word, range);
        ASSERT_NE(area, nullptr) << layoutText(source);
        area->ReplaceText(range, c.replacement.c_str(), 1, true);
        ASSERT_TRUE(page->save(edited));
        EXPECT_TRUE(qpdfCheck(edited));

        std::string report;
        const int changed = wordsChangedBeside(source, edited, c.word, c.replacement, report);
        EXPECT_EQ(changed, 0) << report << layout(edited) << pageContent(folder, edited);
        const GlyphShifts shifts = glyphShifts(source, edited, c.word, c.replacement);
        EXPECT_TRUE(shifts.sameText) << layout(edited);
        EXPECT_LE(shifts.beforeWord, 0.01f);
        EXPECT_EQ(pageFonts(edited), pageFonts(source));
        EXPECT_EQ(fontCount(edited), fontCount(source));
    }
}

// A replaced word of another width takes the rest of its line along by the width it gained or
// gave up, so the room before the next word or full stop stays as it was; a line holding TeX's
// raised and lowered logo letters is edited in place like any other, the logo where it stood.
TEST(EditWordInPlaceTest, TheRestOfTheLineFollowsTheReplacedWordByItsWidth)
{
    const WordEdit cases[] = {
        {"shorter word in a line set as TeX sets it", makeTeXParagraphAtSize, "slowly", "slow"},
        {"shorter word before its full stop", makeTeXParagraphAtSize, "day", "da"},
        {"shorter word in a justified line", makeJustifiedParagraph, "brown", "a"},
        {"shorter word after a logo", makeLogoLine, "announced", "noted"},
        {"longer word after a logo", makeLogoLine, "we", "they"},
    };
    for (const WordEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const auto edited = folder.file("edited.pdf");
        ASSERT_NE(replaceAndSave(c, source, edited), nullptr);
        const float room = roomAfter(source, c.word);
        ASSERT_GE(room, 0) << layout(source);
        EXPECT_NEAR(roomAfter(edited, c.replacement), room, 0.05) << layout(edited) << pageContent(folder, edited);
        const GlyphShifts shifts = glyphShifts(source, edited, c.word, c.replacement);
        EXPECT_TRUE(shifts.sameText) << layout(edited);
        EXPECT_LE(shifts.beforeWord, 0.01f) << pageContent(folder, edited);
    }
}

// A word that starts a line below the first of its paragraph, found as Find and Replace finds
// it, is replaced alone: the lines above it stay, and the new word stands where the old one did.
namespace {

// Finds the word as Find and Replace does (whole, case matched) and puts the replacement over
// its first occurrence. False when the word is not found.
bool putOverFoundWord(EditedPage& page, const std::string& word, const std::string& replacement, Over how)
{
    const std::u16string pattern(word.begin(), word.end());
    page.edit->FindStart(reinterpret_cast<const unsigned short*>(pattern.c_str()),
                         VTQPDFSearchMatchCase | VTQPDFSearchMatchWholeWord);
    const std::vector<VTQPDFFindSelection> found = page.edit->GetFindSelections();
    page.edit->FindClose();
    if (found.empty() || !found.front().area)
        return false;
    VTQPDFEditTextArea* area = found.front().area;
    putOver(*area, area->RefreshRange(found.front().range), replacement, how);
    return true;
}

}  // namespace

TEST(EditWordInPlaceTest, AFoundWordAtTheHeadOfALineIsReplacedAlone)
{
    const WordEdit cases[] = {
        {"justified paragraph", makeJustifiedParagraph, "seven", "swift"},
        {"justified paragraph, shorter word", makeJustifiedParagraph, "seven", "sly"},
        {"line set as TeX sets it", makeTeXParagraphAtSize, "seven", "swift"},
        {"line set as TeX sets it, shorter word", makeTeXParagraphAtSize, "seven", "sly"},
        {"justified paragraph, typed", makeJustifiedParagraph, "seven", "swift", true},
        {"line set as TeX sets it, typed shorter word", makeTeXParagraphAtSize, "seven", "sly", true},
    };
    for (const WordEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const auto edited = folder.file("edited.pdf");
        auto page = openForEditing(source);
        ASSERT_TRUE(putOverFoundWord(*page, c.word, c.replacement, c.typed ? Over::Typed : Over::Replaced));
        ASSERT_TRUE(page->save(edited));
        std::string report;
        EXPECT_EQ(wordsChangedBeside(source, edited, c.word, c.replacement, report), 0) << report << layout(edited);
        const GlyphShifts shifts = glyphShifts(source, edited, c.word, c.replacement);
        EXPECT_TRUE(shifts.sameText) << layout(edited);
        EXPECT_LE(shifts.beforeWord, 0.01f);
    }
}

namespace {

// Two paragraphs of a manual as TeX sets them, the last line of the first opening with a word
// that carries a raised footnote mark set smaller; the second paragraph indented.
const std::vector<std::string> kFootnoted = {
    "Large data objects will usually be read as values from external files rather than entered",
    "during an R session at the keyboard. R input facilities are simple and their requirements",
    "are fairly strict and even rather inflexible. There is a clear presumption by the designers of",
    "R that you will be able to modify your input files using other tools, such as file editors or",
    "Perl",
    "to fit in with the requirements of R. Generally this is very simple.",
    "If variables are to be held mainly in data frames, as we strongly suggest they should be,",
    "an entire data frame can be read directly with the read.table() function.",
};

std::filesystem::path makeFootnotedParagraphs(const FixtureFolder& folder)
{
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, joined(kFootnoted) + "1ialsng");
    auto shown = [](const std::string& line) {
        std::string out = "[(";
        for (char c : line)
            out += c == ' ' ? ")-333(" : pdfEscaped(std::string(1, c));
        return out + ")]TJ\n";
    };
    std::ostringstream content;
    content << "BT /F1 10.9091 Tf\n";
    double y = 700;
    for (size_t l = 0; l < 4; ++l, y -= 13.15)
        content << "1 0 0 1 72 " << y << " Tm " << shown(kFootnoted[l]);
    content << "1 0 0 1 72 " << y << " Tm " << shown(kFootnoted[4]) << "/F1 6.9738 Tf 1 0 0 1 91.4 " << y + 3.96
            << " Tm (1)Tj /F1 10.9091 Tf 1 0 0 1 99.5 " << y << " Tm " << shown(kFootnoted[5]);
    y -= 13.15;
    content << "1 0 0 1 86.9 " << y << " Tm " << shown(kFootnoted[6]);
    y -= 13.15;
    content << "1 0 0 1 72 " << y << " Tm " << shown(kFootnoted[7]) << "ET\n";
    return subsetFontPage(folder, "footnoted.pdf", "FOOTNT+LiberationSerif", subset, content.str());
}

// Two words of different lines drawn over one another: their boxes meet across and down.
std::string overprinted(const std::vector<PopplerWord>& words)
{
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const PopplerWord &a = words[i], &b = words[j];
            const float across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const float down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (across > 1 && down > 1)
                return a.text + " over " + b.text;
        }
    return {};
}

// The top of the first word of the text; none when there is none.
std::optional<float> topOf(const std::vector<PopplerWord>& words, const std::string& text)
{
    for (const PopplerWord& w : words)
        if (w.text == text)
            return w.yMin;
    return std::nullopt;
}

std::vector<std::string> texts(const std::vector<PopplerWord>& words)
{
    std::vector<std::string> out;
    for (const PopplerWord& w : words)
        out.push_back(w.text);
    return out;
}

}  // namespace

// A much longer word near the end of a line makes its paragraph wrap again onto one more line:
// no line is left over another, every word stays once and in order, and the paragraph below
// moves down by the line; so on a page of a real manual, whose line opens with a footnote mark.
// The word goes in as Find and Replace puts it, or as a paste over the selected word does.
TEST(EditWordInPlaceTest, AWordThatNeedsAnotherLineWrapsItsParagraphAndMovesWhatFollows)
{
    struct Case {
        const char* name;
        std::filesystem::path manual;  // empty: the fixture
        std::string word, replacement;
        bool pasted;
        float moves;  // how far the next paragraph goes down; below 0: by more than a third of a line
    };
    const std::string longer = "editorialisingeditorialisingeditorialising";
    const std::filesystem::path manual = "/usr/share/R/doc/manual/R-intro.pdf";
    const Case cases[] = {
        {"found and replaced", {}, "editors", longer, false, 13.15f},
        {"pasted over the selected word", {}, "editors", longer, true, 13.15f},
        {"shorter word, pasted", {}, "editors", "editor", true, 0},
        {"R manual, found and replaced", manual, "such", "suchlikeeditorialisingeditorial", false, -1},
        {"R manual, pasted", manual, "such", "suchlikeeditorialisingeditorial", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.manual.empty() && !std::filesystem::exists(c.manual))
            continue;
        FixtureFolder folder;
        const auto source = c.manual.empty() ? makeFootnotedParagraphs(folder) : c.manual;
        const int pageIndex = c.manual.empty() ? 0 : 38;
        const auto edited = folder.file("edited.pdf");
        auto page = openForEditing(source, pageIndex);
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = page->findWord(c.word, range);
        ASSERT_NE(area, nullptr);
        putOver(*area, range, c.replacement, c.pasted ? Over::Typed : Over::Replaced);
        ASSERT_TRUE(page->save(edited));
        EXPECT_TRUE(qpdfCheck(edited));
        const std::vector<PopplerWord> before = popplerWords(source, pageIndex + 1), after = popplerWords(edited, pageIndex + 1);
        EXPECT_EQ(overprinted(after), "") << layout(edited);
        std::vector<std::string> expected = texts(before);
        *std::find(expected.begin(), expected.end(), c.word) = c.replacement;
        const std::vector<std::string> read = texts(after);
        const auto differ = std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differ.first == read.end() && differ.second == expected.end())
            << (differ.first != read.end() ? *differ.first : "") << " for "
            << (differ.second != expected.end() ? *differ.second : "") << " at " << differ.first - read.begin();
        // At the size of the word it replaced.
        auto height = [](const std::vector<PopplerWord>& words, const std::string& text) {
            for (const PopplerWord& w : words)
                if (w.text == text)
                    return w.yMax - w.yMin;
            return 0.0f;
        };
        EXPECT_NEAR(height(after, c.replacement), height(before, c.word), 0.1f);
        const std::optional<float> below = topOf(before, "variables"), moved = topOf(after, "variables");
        ASSERT_TRUE(below && moved);
        if (c.moves < 0)
            EXPECT_GT(*moved - *below, 5.0f);
        else
            EXPECT_NEAR(*moved - *below, c.moves, 0.5f) << layout(edited);
    }
}

namespace {

// The page's characters as mutool reads them, each with the name of its font.
std::vector<std::pair<std::string, std::string>> charFonts(const std::filesystem::path& pdf)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::string font;
    for (const std::string& line : lines(runTool({"mutool", "draw", "-q", "-F", "stext", "-o", "-", pdf.string(), "1"}).output)) {
        if (const size_t at = line.find("<font name=\""); at != std::string::npos)
            font = line.substr(at + 12, line.find('"', at + 12) - at - 12);
        if (const size_t at = line.find(" c=\""); at != std::string::npos)
            out.emplace_back(line.substr(at + 4, line.find("\"/>", at + 4) - at - 4), font);
    }
    return out;
}

}  // namespace

// Text pasted into a paragraph set in a subset without a space glyph, as TeX's are: each
// character takes the paragraph's own face where it has the glyph, a space standing as a gap,
// and only a character the face lacks falls back, the text after it back in the own face.
TEST(EditWordInPlaceTest, PastedTextTakesTheParagraphsOwnFaceWhereItHasTheGlyph)
{
    struct Case {
        const char* name;
        std::filesystem::path (*make)(const FixtureFolder&);
        std::string pasted;
        int newFonts;
    };
    const Case cases[] = {
        {"words and spaces, the face drawing no space", makeTeXParagraphOwnFace, " swift owls", 0},
        {"a character the face lacks among them", makeTeXParagraphOwnFace, " \xE2\x9C\x93 swift owls", 1},
        {"a character the installed face lacks", makeTeXParagraphAtSize, " \xE2\x9C\x93 swift owls", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        const auto edited = folder.file("edited.pdf");
        auto page = openForEditing(source);
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = page->findWord("watch", range);
        ASSERT_NE(area, nullptr);
        area->InsertText(range.end_pos, c.pasted.c_str(), 1, true);
        ASSERT_TRUE(page->save(edited));
        EXPECT_TRUE(qpdfCheck(edited));
        EXPECT_EQ(fontCount(edited), fontCount(source) + c.newFonts) << pageFonts(edited);
        const auto chars = charFonts(edited);
        const auto watch = std::find_if(chars.begin(), chars.end(), [](const auto& ch) { return ch.first == "w"; });
        ASSERT_NE(watch, chars.end());
        std::string own, other;
        for (auto at = chars.begin(); at != chars.end(); ++at) {
            if (at->first == " ")
                continue;
            (at->second == watch->second ? own : other) += at->first;
        }
        EXPECT_NE(own.find("watchswiftowls"), std::string::npos) << own;
        EXPECT_EQ(other, c.newFonts ? "&#x2713;" : "") << layout(edited);
    }
}

// Keys typed one at a time into a paragraph whose face draws no space land where the same text
// put in at once does: the gap a typed space stands as moves the next key on by its width.
TEST(EditWordInPlaceTest, KeysTypedIntoAFaceWithoutASpaceKeepTheGapOfEachSpace)
{
    struct Case {
        const char* name;
        const char* word;
    };
    const Case cases[] = {
        {"inside a line", "watch"},
        {"at the paragraph's end", "day."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = makeTeXParagraphOwnFace(folder);
        const std::vector<PlacedWord> once = typeAfterWord(folder, source, 0, c.word, " a b", false);
        const std::vector<PlacedWord> keys = typeAfterWord(folder, source, 0, c.word, " a b", true);
        SCOPED_TRACE(layoutText(folder.file("keys.pdf")));
        expectSamePlaces(keys, once);
        PlacedWord a, b;
        ASSERT_TRUE(wordBox(keys, "a", a) && wordBox(keys, "b", b));
        EXPECT_GT(b.xMin - a.xMax, 1.0);
    }
}

namespace {

// The words of `b` that `a` does not hold at the same place (±0.05 pt), and those of `a` left over.
std::vector<std::string> wordsNotIn(const std::vector<PopplerWord>& a, const std::vector<PopplerWord>& b)
{
    std::vector<std::string> differ;
    std::vector<bool> used(a.size(), false);
    for (const PopplerWord& w : b) {
        bool found = false;
        for (size_t i = 0; i < a.size() && !found; ++i)
            if (!used[i] && a[i].text == w.text && std::fabs(a[i].xMin - w.xMin) <= 0.05 &&
                std::fabs(a[i].xMax - w.xMax) <= 0.05 && std::fabs(a[i].yMin - w.yMin) <= 0.05)
                used[i] = found = true;
        if (!found)
            differ.push_back(w.text);
    }
    for (size_t i = 0; i < a.size(); ++i)
        if (!used[i])
            differ.push_back("+" + a[i].text);
    return differ;
}

}  // namespace

// Typing over a found word, at once or key by key, gives the page replacing it gives, and so
// does undo: in manuals as TeX sets them, whose lines are justified and whose words are set
// apart by offsets, each a run of its own.
TEST(EditWordInPlaceTest, TypingOverAFoundWordGivesThePageReplacingItGives)
{
    const std::filesystem::path btxdoc = "/usr/share/doc/texlive-doc/bibtex/base/btxdoc.pdf";
    const std::filesystem::path encguide = "/usr/share/doc/texlive-doc/latex/base/encguide.pdf";
    const std::filesystem::path intro = "/usr/share/R/doc/manual/R-intro.pdf";
    const std::filesystem::path faq = "/usr/share/R/doc/manual/R-FAQ.pdf";
    const std::filesystem::path clsguide = "/usr/share/doc/texlive-doc/latex/base/clsguide.pdf";
    const struct {
        const char* name;
        std::filesystem::path manual;
        std::string word, replacement;
    } cases[] = {
        {"longer word in a justified line", btxdoc, "just", "justs"},
        {"longer word of a title", intro, "Environment", "Environmentn"},
        {"shorter word of a title", intro, "Graphics", "Graphic"},
        {"longer word among the authors", faq, "Core", "Corer"},
        {"word at the head of a line", encguide, "Frank", "Fran"},
        // Its deletion empties the run: the rest of the line must stay for the word typed next.
        {"shorter word shown on its own", clsguide, "Copyright", "Copyrigh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::filesystem::exists(c.manual))
            continue;
        FixtureFolder folder;
        // The words replacing gives, then those its undo gives.
        std::vector<PopplerWord> wanted, wantedUndone;
        for (const Over how : {Over::Replaced, Over::Typed, Over::Keyed}) {
            SCOPED_TRACE(how == Over::Replaced ? "replaced" : how == Over::Typed ? "typed" : "keyed");
            auto page = openForEditing(c.manual);
            ASSERT_TRUE(putOverFoundWord(*page, c.word, c.replacement, how));
            const auto edited = folder.file("edited.pdf");
            ASSERT_TRUE(page->save(edited));
            EXPECT_TRUE(qpdfCheck(edited));
            const auto undone = folder.file("undone.pdf");
            ASSERT_TRUE(page->saveUndone(undone));
            if (how == Over::Replaced) {
                wanted = popplerWords(edited);
                wantedUndone = popplerWords(undone);
                ASSERT_NE(wordsNotIn(wanted, popplerWords(c.manual)), std::vector<std::string>());
                continue;
            }
            EXPECT_EQ(wordsNotIn(popplerWords(edited), wanted), std::vector<std::string>()) << layoutText(edited);
            EXPECT_EQ(wordsNotIn(popplerWords(undone), wantedUndone), std::vector<std::string>()) << layoutText(undone);
        }
    }
}

namespace {

// A paragraph of Courier lines that fill a measure of 290, and below it a line of its own set a
// little tighter, so that it ends two points short of the measure.
std::filesystem::path makeTightLineBelowAColumn(const FixtureFolder& folder)
{
    std::ostringstream s;
    const char* wrapped[3] = {"Aardvarks wander over the wide dry plain", "and look for termites and ants while the",
                              "evening light slowly fades away."};
    for (int i = 0; i < 3; ++i)
        s << "BT /F3 10 Tf 50 " << 700 - 12 * i << " Td (" << wrapped[i] << ") Tj ET\n";
    s << "BT /F3 10 Tf -0.25 Tw 50 664 Td (A short line of words ends at its edges.) Tj ET\n";
    return makeTextPdf(folder, "tight.pdf", s.str());
}

}  // namespace

// A longer word in a justified line that its room cannot take: the word spaces after it narrow,
// each by as much, so that the line still ends at the measure; the words before it and every
// other line stay, and the words after it move on by less the farther along they stand.
TEST(EditWordInPlaceTest, ALongerWordInAJustifiedLineNarrowsTheSpacesAfterIt)
{
    struct Case {
        const char* name;
        std::filesystem::path (*make)(const FixtureFolder&);
        std::string word, replacement;
        Over how;
    };
    const Case cases[] = {
        {"line set with Tw, replaced", makeJustifiedParagraph, "quick", "quickest", Over::Replaced},
        {"line set with Tw, typed over", makeJustifiedParagraph, "quick", "quickest", Over::Typed},
        {"line set with Tw, keyed over", makeJustifiedParagraph, "quick", "quickest", Over::Keyed},
        {"line set with TJ, replaced", makeJustifiedParagraph, "wise", "wisest", Over::Replaced},
        {"wide room and a wide word space after the word", makeJustifiedParagraph, "quiet", "quietness", Over::Replaced},
        {"line of its own a little short of the column's edge", makeTightLineBelowAColumn, "short", "shorter",
         Over::Replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = c.make(folder);
        auto page = openForEditing(source);
        ASSERT_TRUE(putOverFoundWord(*page, c.word, c.replacement, c.how));
        const auto edited = folder.file("edited.pdf");
        ASSERT_TRUE(page->save(edited));
        const std::vector<PopplerWord> before = popplerWords(source), after = popplerWords(edited);
        ASSERT_EQ(after.size(), before.size()) << layoutText(edited);
        const auto at = std::find_if(before.begin(), before.end(), [&](const PopplerWord& w) { return w.text == c.word; });
        ASSERT_NE(at, before.end());
        const size_t edited0 = (size_t)(at - before.begin());
        float shift = 0, previous = std::numeric_limits<float>::infinity();
        size_t lineEnd = edited0;
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].text);
            const bool sameLine = std::fabs(before[i].yMin - at->yMin) < 0.05;
            EXPECT_NEAR(after[i].yMin, before[i].yMin, 0.05);
            if (i == edited0) {
                EXPECT_EQ(after[i].text, c.replacement);
                EXPECT_NEAR(after[i].xMin, before[i].xMin, 0.05);
                shift = after[i].xMax - before[i].xMax;
                continue;
            }
            EXPECT_EQ(after[i].text, before[i].text);
            if (!sameLine || i < edited0) {
                EXPECT_NEAR(after[i].xMin, before[i].xMin, 0.05);
                continue;
            }
            const float moved = after[i].xMin - before[i].xMin;
            EXPECT_GT(moved, -0.05f);
            EXPECT_LT(moved, std::min(shift, previous) + 0.05f);
            previous = moved;
            lineEnd = i;
        }
        ASSERT_GT(lineEnd, edited0);
        EXPECT_NEAR(after[lineEnd].xMax, before[lineEnd].xMax, 0.05) << layoutText(edited);
        EXPECT_GT(shift, 5.0f);

        const auto undone = folder.file("undone.pdf");
        ASSERT_TRUE(page->saveUndone(undone));
        EXPECT_EQ(misplacedWords(before, popplerWords(undone)), std::vector<std::string>()) << layoutText(undone);
    }
}

namespace {

// Two lines in a subset that holds the fi ligature but no plain f, as TeX's subsets of a
// footnote's face do: the ligature at code 12, named fi, its Unicode map giving its letters.
std::filesystem::path makeLigatureOnlySubset(const FixtureFolder& folder)
{
    const std::vector<std::string> lines = {"This file has version number two, dated today.",
                                            "Each line keeps its own place."};
    std::string glyphs = "\xEF\xAC\x81";  // U+FB01
    for (const std::string& line : lines)
        for (char c : line)
            if (c != 'f')
                glyphs += c;
    const InPlaceSubset subset = inPlaceSubset(folder, kSerif, glyphs);
    std::string widths;
    for (int code = 12; code < 32; ++code)
        widths += code == 12 ? "556 " : "0 ";  // the face is metric-compatible with Times, whose fi is 556 wide
    for (size_t c = 0; c < 127 - 32; ++c)
        widths += std::to_string(subset.widths[c]) + " ";
    std::string content = "BT /F1 11 Tf 13.2 TL 72 700 Td\n";
    for (const std::string& line : lines) {
        std::string shown = line;
        for (size_t at; (at = shown.find("fi")) != std::string::npos;)
            shown.replace(at, 2, "\\014");
        content += "(" + shown + ") Tj T*\n";
    }
    content += "ET\n";
    const std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "1 beginbfchar <0C> <00660069> endbfchar\n"
        "1 beginbfrange <20> <7E> <0020> endbfrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    return makeRawPdf(folder, "ligature.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
                       "/Contents 4 0 R >>",
                       streamObject("", content),
                       "<< /Type /Font /Subtype /TrueType /BaseFont /FOOTNT+ManualSerif /FirstChar 12 /LastChar 126 "
                       "/Widths [" + widths + "] /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding "
                       "/Differences [12 /fi] >> /FontDescriptor 6 0 R /ToUnicode 8 0 R >>",
                       "<< /Type /FontDescriptor /FontName /FOOTNT+ManualSerif /Flags 32 /FontBBox [-600 -300 1300 1000] "
                       "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
                       streamObject("/Length1 " + std::to_string(subset.program.size()), subset.program),
                       streamObject("", toUnicode)});
}

}  // namespace

// A letter the word's face lacks keeps the line in place: it goes in as the face's own ligature
// where it opens one (a face that holds fi but no plain f), else in a face that stands in for that
// letter alone, the rest of the line in its own; as found and replaced or typed over.
TEST(EditWordInPlaceTest, ALetterItsFaceLacksLeavesTheLineWhereItWas)
{
    const struct {
        const char* name;
        std::string word, replacement;
        Over how;
        int newFonts;
    } cases[] = {
        {"ligature, shorter word, replaced", "file", "fil", Over::Replaced, 0},
        {"ligature, shorter word, typed over", "file", "fil", Over::Typed, 0},
        {"ligature, longer word, replaced", "file", "files", Over::Replaced, 0},
        {"stand-in face, replaced", "has", "hax", Over::Replaced, 1},
        {"stand-in face, typed over", "has", "hax", Over::Typed, 1},
        {"stand-in face inside a longer word", "has", "hxas", Over::Replaced, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = makeLigatureOnlySubset(folder);
        auto page = openForEditing(source);
        ASSERT_TRUE(putOverFoundWord(*page, c.word, c.replacement, c.how));
        const auto edited = folder.file("edited.pdf");
        ASSERT_TRUE(page->save(edited));
        EXPECT_TRUE(qpdfCheck(edited));
        EXPECT_EQ(misplacedWords(popplerWords(source), popplerWords(edited), c.word, c.replacement),
                  std::vector<std::string>())
            << layout(edited);
        EXPECT_EQ(fontCount(edited), fontCount(source) + c.newFonts) << pageFonts(edited);

        const auto undone = folder.file("undone.pdf");
        ASSERT_TRUE(page->saveUndone(undone));
        EXPECT_EQ(misplacedWords(popplerWords(source), popplerWords(undone)), std::vector<std::string>())
            << layout(undone);
    }
}

namespace {

// Two lines in a Type 3 face whose matrix mirrors its glyphs, each line shown under a text
// matrix that mirrors them back upright, as old converters write their bitmap faces.
std::filesystem::path makeMirroredType3(const FixtureFolder& folder)
{
    std::string widths = "35";
    for (int c = 33; c < 97; ++c)
        widths += " 0";
    widths += " 35 35";
    return makeRawPdf(folder, "mirrored-type3.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                       "/Resources << /Font << /T3 5 0 R >> >> >>",
                       streamObject("", "BT /T3 0.12 Tf 1 0 0 -1 50 150 Tm (abba ab) Tj 1 0 0 -1 50 130 Tm (baab ba) Tj ET"),
                       "<< /Type /Font /Subtype /Type3 /FontBBox [0 -40 30 0] /FontMatrix [1 0 0 -1 0 0] "
                       "/CharProcs << /a 6 0 R /b 7 0 R /space 8 0 R >> /Encoding << /Type /Encoding "
                       "/Differences [32 /space 97 /a /b] >> /FirstChar 32 /LastChar 98 /Widths [" + widths + "] "
                       "/ToUnicode 9 0 R >>",
                       streamObject("", "35 0 0 -40 30 0 d1 0 -40 30 40 re f"),
                       streamObject("", "35 0 0 -30 30 0 d1 0 -30 30 30 re f"),
                       streamObject("", "35 0 d0"),
                       streamObject("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                        "/CMapName /Orlo-T3 def /CMapType 2 def\n"
                                        "1 begincodespacerange <00> <FF> endcodespacerange\n"
                                        "3 beginbfchar <20> <0020> <61> <0061> <62> <0062> endbfchar\n"
                                        "endcmap CMapName currentdict /CMap defineresource pop end end\n")});
}

}  // namespace

// New letters have no upright layout in such a face: its text is not offered for editing, and
// stays word for word where it is drawn.
TEST(EditWordInPlaceTest, TextInAFaceThatMirrorsItsGlyphsStaysAsItIsDrawn)
{
    for (Over how : {Over::Replaced, Over::Typed}) {
        SCOPED_TRACE(how == Over::Replaced ? "replaced" : "typed over");
        FixtureFolder folder;
        const auto source = makeMirroredType3(folder);
        ASSERT_EQ(popplerWords(source).size(), 4u);
        auto page = openForEditing(source);
        EXPECT_FALSE(putOverFoundWord(*page, "ab", "abb", how));
        const auto edited = folder.file("edited.pdf");
        ASSERT_TRUE(page->save(edited));
        EXPECT_TRUE(qpdfCheck(edited));
        EXPECT_EQ(misplacedWords(popplerWords(source), popplerWords(edited)), std::vector<std::string>())
            << layout(edited);
    }
}
