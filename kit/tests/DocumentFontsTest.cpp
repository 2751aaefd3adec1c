// The document's font list against poppler's pdffonts on the same files.
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>

using orlo::test::FixtureFolder;
using kittest::qpath;

namespace {

struct Listed {
    std::string type;
    bool embedded = false;
};

// pdffonts' table by font name without the subset prefix; its type names in our spelling.
std::map<std::string, Listed> pdffontsOf(const std::filesystem::path& file)
{
    const orlo::test::ToolResult listed = orlo::test::runTool({"pdffonts", file.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    static const std::map<std::string, std::string> kTypes = {
        {"Type 1", "Type1"}, {"TrueType", "TrueType"}, {"Type 3", "Type3"},
        {"CID TrueType", "TrueType(CID)"}, {"CID Type 0", "Type1(CID)"}, {"CID Type 0C", "Type1(CID)"}};
    std::map<std::string, Listed> fonts;
    std::istringstream lines(listed.output);
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
        // pdffonts prints columns of fixed width: the name from 0 for 36 characters, the type from
        // 37 for 17 and the embedded flag from 72 for 3. A row therefore needs at least 75
        // characters, and rows 0 and 1 are the heading and its dashes.
        if (row < 2 || line.size() < 75)
            continue;
        std::string name = line.substr(0, 36);
        // For a cell of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0 and the name
        // becomes empty.
        name.erase(name.find_last_not_of(' ') + 1);
        if (const auto plus = name.find('+'); plus != std::string::npos)
            name = name.substr(plus + 1);
        std::string type = line.substr(37, 17);
        type.erase(type.find_last_not_of(' ') + 1);
        const auto known = kTypes.find(type);
        // A type missing from kTypes keeps the spelling of pdffonts, so it shows up as a mismatch
        // in the comparison. Rows with the same name after the prefix is cut fall together, the
        // last one winning.
        fonts[name] = Listed{known != kTypes.end() ? known->second : type, line.substr(72, 3) == "yes"};
    }
    return fonts;
}

std::filesystem::path fontsFixture(const FixtureFolder& folder)
{
    // Four uses of three fonts: DejaVuSans comes from a font file, Helvetica and Times-Roman are
    // just named, and Helvetica is on both pages, so a list made page by page without merging
    // would have four entries.
    return folder.makePdfFromPages(
        "fonts.pdf", {"%%Font F1 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n%%Font F2 Helvetica\n"
                      "BT /F1 12 Tf 72 700 Td (Hello) Tj ET\nBT /F2 12 Tf 72 600 Td (World) Tj ET\n",
                      "%%Font F3 Times-Roman\n%%Font F2 Helvetica\n"
                      "BT /F3 12 Tf 72 500 Td (Again) Tj ET\nBT /F2 12 Tf 72 400 Td (Twice) Tj ET\n"});
}

}  // namespace

TEST(DocumentFonts, ListEqualsPdffonts)
{
    FixtureFolder folder;
    const std::filesystem::path file = fontsFixture(folder);
    const auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_TRUE(document);
    const std::vector<TPDFFontSubsetInfo> fonts = document->getSubsetFontInfos();
    const std::map<std::string, Listed> expected = pdffontsOf(file);
    // The fixed 3 keeps the test from passing on two empty lists.
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(fonts.size(), expected.size());
    for (const TPDFFontSubsetInfo& font : fonts) {
        const auto listed = expected.find(font.fontName.toStdString());
        ASSERT_NE(listed, expected.end()) << font.fontName.toStdString();
        EXPECT_EQ(font.fontType.toStdString(), listed->second.type) << font.fontName.toStdString();
        EXPECT_EQ(font.isEmmbeded, listed->second.embedded) << font.fontName.toStdString();
        // Only a font that is not embedded is drawn with an installed one.
        EXPECT_EQ(font.fontTrueName.isEmpty(), font.isEmmbeded) << font.fontName.toStdString();
        EXPECT_EQ(font.fontEncoding, QStringLiteral("WinAnsiEncoding"));
    }
}

TEST(DocumentFonts, SubsetsMergeAndNamelessFontsAreLeftOut)
{
    FixtureFolder folder;
    // Two subsets of one font, a font without /BaseFont, and a font whose descendant is itself.
    const std::string font = "/Type/Font/Subtype/TrueType/Encoding/WinAnsiEncoding/FirstChar 32/LastChar 32/Widths[250]";
    // Objects are numbered by their place in this list, so fonts A to D are 4 to 7 and a new entry
    // in between would shift the references. Object 7 names itself as its descendant, which makes
    // a reader that follows descendants without a stop run forever.
    const std::string bytes = orlo::test::pdfFromObjects(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Resources<</Font<</A 4 0 R/B 5 0 R/C 6 0 R/D 7 0 R>>>>>>",
         "<<" + font + "/BaseFont/ABCDEF+Arial>>", "<<" + font + "/BaseFont/GHIJKL+Arial>>", "<<" + font + ">>",
         "<</Type/Font/Subtype/Type0/BaseFont/Loop/Encoding/Identity-H/DescendantFonts[7 0 R]>>"});
    folder.writeFile("subsets.pdf", bytes);
    const auto document = TPDFDocument::createWithURL(qpath(folder.file("subsets.pdf")));
    ASSERT_TRUE(document);
    const std::vector<TPDFFontSubsetInfo> fonts = document->getSubsetFontInfos();
    // The list may also hold Loop; the test leaves that open and fixes just that Arial comes first
    // and once.
    ASSERT_GE(fonts.size(), 1u);
    EXPECT_EQ(fonts.front().fontName, QStringLiteral("Arial"));
    // No /FontDescriptor, hence no font program in the file.
    EXPECT_FALSE(fonts.front().isEmmbeded);
    int arial = 0;
    for (const TPDFFontSubsetInfo& listed : fonts) {
        EXPECT_FALSE(listed.fontName.isEmpty());
        // The comparison adds 1 for true and 0 for false.
        arial += listed.fontName == QStringLiteral("Arial");
    }
    EXPECT_EQ(arial, 1);
}

TEST(DocumentFonts, BackgroundListComesOnTheMainThread)
{
    FixtureFolder folder;
    const auto document = TPDFDocument::createWithURL(qpath(fontsFixture(folder)));
    ASSERT_TRUE(document);
    std::optional<std::vector<TPDFFontSubsetInfo>> fonts;
    std::thread::id answeredOn;
    // The thread is stored before the list because the wait below ends as soon as fonts has a
    // value.
    document->getSubsetFontInfosInBackground([&](std::vector<TPDFFontSubsetInfo> read) {
        answeredOn = std::this_thread::get_id();
        fonts = std::move(read);
    });
    ASSERT_TRUE(kittest::spinUntil([&] { return fonts.has_value(); }));
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(fonts->size(), document->getSubsetFontInfos().size());
    // An empty document answers too, with nothing.
    const auto empty = TPDFDocument::create();
    // An optional tells an answer with an empty list from no answer yet.
    std::optional<std::vector<TPDFFontSubsetInfo>> none;
    if (empty) {
        empty->getSubsetFontInfosInBackground([&](std::vector<TPDFFontSubsetInfo> read) { none = std::move(read); });
        ASSERT_TRUE(kittest::spinUntil([&] { return none.has_value(); }));
        EXPECT_TRUE(none->empty());
    }
}
