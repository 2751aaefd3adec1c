// Text typed key by key, as the editor's keys send it (one insertion a character), lands where
// the same text put in at once does: the gaps that stand for spaces in a face without a space
// glyph (TeX's subsets) keep the words apart, and a line that fills up wraps within the block.
#include "EditPageFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlo::test;

namespace {

const std::filesystem::path kIntro = "/usr/share/R/doc/manual/R-intro.pdf";

// Types `text` after the word on the page, at once or a key at a time, and saves the document.
std::vector<PlacedWord> typeAfter(const FixtureFolder& folder, int pageIndex, const std::string& word,
                                  const std::string& text, bool keys)
{
    auto page = openForEditing(kIntro, pageIndex);
    EXPECT_NE(page, nullptr);
    if (!page)
        return {};
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = page->findWord(word, r);
    EXPECT_NE(area, nullptr) << word;
    if (!area)
        return {};
    VTQPDFEditCharPlace at = r.end_pos;
    if (keys)
        for (char c : text)
            at = area->InsertText(at, std::string(1, c).c_str(), 1, true).place;
    else
        area->InsertText(at, text.c_str(), 1, true);
    const auto saved = folder.file(keys ? "keys.pdf" : "whole.pdf");
    EXPECT_TRUE(page->save(saved));
    return wordBoxes(folder, saved);
}

}  // namespace

TEST(EditGrowingParagraphTest, KeysTypedInATeXFaceLandWhereTheSameTextPutInAtOnceDoes)
{
    if (!std::filesystem::exists(kIntro))
        GTEST_SKIP() << kIntro << " is not installed";
    struct Case {
        const char* name;
        const char* word;
        const char* text;
    };
    const Case cases[] = {
        {"the paragraph's last line fills up and wraps", "simple.",
         " And more text follows here to fill the line completely beyond"},
        {"a line inside the paragraph fills up", "keyboard.", " by hand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const std::vector<PlacedWord> whole = typeAfter(folder, 38, c.word, c.text, false);
        const std::vector<PlacedWord> keys = typeAfter(folder, 38, c.word, c.text, true);
        ASSERT_EQ(keys.size(), whole.size()) << layoutText(folder.file("keys.pdf"));
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].text, whole[i].text);
            EXPECT_NEAR(keys[i].xMin, whole[i].xMin, 0.1) << keys[i].text;
            EXPECT_NEAR(keys[i].yMin, whole[i].yMin, 0.1) << keys[i].text;
        }
    }
}
