// The spell checker over the installed US English dictionary.
#include "platform/SpellChecker.h"

#include <gtest/gtest.h>

using orlo::SpellChecker;

TEST(SpellCheckerTest, FindsTheFirstMisspellingFromTheStart)
{
    // Offsets count from zero: "recieve" covers 3 to 9 and "teh" 42 to 44. Start 4 falls inside
    // "recieve" and must still give 42, so the rest of a word begun before the start is not
    // reported. The same row shows that "42" at 11 and "3rd" at 26 are passed over.
    SpellChecker& checker = SpellChecker::shared();
    ASSERT_FALSE(checker.defaultLanguage().isEmpty()) << "no dictionary installed";
    const int64_t tag = checker.uniqueSpellDocumentTag();
    const QString text = QStringLiteral("We recieve 42 parcels and 3rd-party mail; teh end.");
    struct Case {
        int64_t start;
        bool wrap;
        int64_t location, length;
    } cases[] = {
        {0, false, 3, 7},                         // "recieve"
        {4, false, 42, 3},                         // past its start: "teh"
        {48, false, SpellChecker::kNotFound, 0},  // nothing after "teh"
        {48, true, 3, 7},                         // wrapped to the start
    };
    for (const auto& c : cases) {
        const auto found = checker.checkSpellingOfString(text, c.start, {}, c.wrap, tag);
        EXPECT_EQ(found.location, c.location) << c.start << " wrap " << c.wrap;
        // The location is compared for a miss too, as kNotFound, but the length only has a meaning
        // for a hit.
        if (found.found()) {
            EXPECT_EQ(found.length, c.length);
        }
    }
    EXPECT_FALSE(checker.checkSpellingOfString(text, 999, {}, true, tag).found()) << "a start past the end";
    EXPECT_FALSE(checker.checkSpellingOfString(text, 0, QStringLiteral("xx_NOPE"), false, tag).found());
}

TEST(SpellCheckerTest, IgnoredWordsBelongToTheirTag)
{
    SpellChecker& checker = SpellChecker::shared();
    const int64_t mine = checker.uniqueSpellDocumentTag(), other = checker.uniqueSpellDocumentTag();
    EXPECT_NE(mine, other);
    EXPECT_NE(mine, 0);
    const QString text = QStringLiteral("A zorblax here.");
    // The checker is shared, so an ignored word has to be kept per tag: the same text passes under
    // one tag and is still faulted under the other.
    checker.ignoreWord(QStringLiteral("zorblax"), mine);
    EXPECT_FALSE(checker.checkSpellingOfString(text, 0, {}, false, mine).found());
    EXPECT_TRUE(checker.checkSpellingOfString(text, 0, {}, false, other).found());
    EXPECT_TRUE(checker.guessesForWord(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
}
