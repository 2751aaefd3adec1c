// Text typed key by key, as the editor's keys send it (one insertion a character), lands where
// the same text put in at once does: the gaps that stand for spaces in a face without a space
// glyph (TeX's subsets) keep the words apart, and a line that fills up wraps within the block.
#include "EditPageFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlo::test;

namespace {

const std::filesystem::path kIntro = "/usr/share/R/doc/manual/R-intro.pdf";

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
        const std::vector<PlacedWord> once = typeAfterWord(folder, kIntro, 38, c.word, c.text, false);
        const std::vector<PlacedWord> keys = typeAfterWord(folder, kIntro, 38, c.word, c.text, true);
        SCOPED_TRACE(layoutText(folder.file("keys.pdf")));
        expectSamePlaces(keys, once);
    }
}
