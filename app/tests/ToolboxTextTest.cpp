// Page ranges and page lists, typed-text checks, time stamps, formatters, text enumerations,
// link addresses and the small string and font operations of the toolbox.
#include "platform/SettingsStore.h"
#include "tools/ZQPageRangeTools.h"
#include "tools/ZQTextEnumerations.h"
#include "tools/ZQTools.h"
#include "shell/ZQOCLanguage.h"
#include "tools/extensions/ZQFontExtensions.h"
#include "tools/extensions/ZQStringExtensions.h"
#include "tools/extensions/ZQTextFormatters.h"

#include "platform/NotificationCenter.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Passing the braces on as an initializer_list picks QList's list constructor, so pages({7}) is
// one element with the value 7 and not seven elements.
QList<int64_t> pages(std::initializer_list<int64_t> list)
{
    return QList<int64_t>(list);
}

}  // namespace

// The parser answers with one-based page numbers in the order typed, and one bad part empties the
// whole answer. An empty list is also what the empty text gives, so a caller can't tell the two
// apart by the result.
TEST(PageRangeTextTest, AcceptsWholeTextsAndRefusesThemWhole)
{
    // The page count is an inclusive upper bound: "10" of 10 pages is accepted, "12" is not, and
    // with 0 pages even "1" is refused.
    struct Case {
        const char* text;
        int64_t pageCount;
        QList<int64_t> expected;
    };
    // "1,3-5,10" expands to 1, 3, 4, 5, 10, and "5,1-3" keeps its order as 5, 1, 2, 3. A range has
    // to rise, so "3-3" fails as "5-3" does, and a page named twice fails too: "1-3,2" meets 2
    // again. The twenty-digit numbers are larger than an int64_t can hold and have to be refused
    // rather than wrapped round.
    const std::vector<Case> cases = {
        {"1,3-5,10", 10, pages({1, 3, 4, 5, 10})},
        {"5,1-3", 10, pages({5, 1, 2, 3})},
        {"1-4", 10, pages({1, 2, 3, 4})},
        {"007", 10, pages({7})},
        {"10", 10, pages({10})},
        {"", 10, {}},
        {"0", 10, {}},
        {"0-3", 10, {}},
        {"12", 10, {}},
        {"5-3", 10, {}},
        {"3-3", 10, {}},
        {"1, 2", 10, {}},
        {"+1", 10, {}},
        {"-3", 10, {}},
        {"3-", 10, {}},
        {"1-2-3", 10, {}},
        {"1--3", 10, {}},
        {"1,2,", 10, {}},
        {"1,,2", 10, {}},
        {",1", 10, {}},
        {"1,1", 10, {}},
        {"1-3,2", 10, {}},
        {"2,1-3", 10, {}},
        {"1", 0, {}},
        {"1-2", 0, {}},
        {"12345678901234567890", 10, {}},
        {"1-12345678901234567890", 10, {}},
        {"\xef\xbc\x91", 10, {}},  // a full-width digit
        {"a", 10, {}},
    };
    // The full-width digit is three UTF-8 bytes; read as Latin-1 it would become three unrelated
    // characters and the row would no longer test a digit.
    for (const Case& c : cases)
        EXPECT_EQ(ZQPageRangeTools::pageIndexes(QString::fromUtf8(c.text), c.pageCount), c.expected)
            << c.text << " of " << c.pageCount;
}

TEST(PageRangeTextTest, PageListsAreCompactAndParseBackToTheSamePages)
{
    // The indexes are zero-based and may come in any order, while the expected text counts pages
    // from one.
    struct Case {
        QList<int64_t> indexes;
        const char* expected;
    };
    // The indexes 4, 0, 1, 3 sort to 0, 1, 3, 4, which are the pages 1, 2, 4, 5 and so the text
    // "1-2,4-5". A run of two is already written with a dash; a page without neighbours stands
    // alone.
    const std::vector<Case> cases = {
        {{}, ""},
        {pages({0}), "1"},
        {pages({4}), "5"},
        {pages({0, 1}), "1-2"},
        {pages({0, 2}), "1,3"},
        {pages({0, 1, 2, 5}), "1-3,6"},
        {pages({4, 0, 1, 3}), "1-2,4-5"},
        {pages({0, 1, 3, 4, 5, 9}), "1-2,4-6,10"},
        {pages({0, 1, 2, 4, 6, 7}), "1-3,5,7-8"},
        {pages({2, 0, 1}), "1-3"},
        {pages({0, 2, 3, 4, 9}), "1,3-5,10"},
        {pages({9, 0}), "1,10"},
    };
    for (const Case& c : cases) {
        const QString text = ZQNTools::pageRangeString(c.indexes);
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
        // The same text has to come from the other two entry points, so a change to one of the
        // three has to be carried to the rest.
        EXPECT_EQ(ZQTools::parseIndexsWithIndexs(c.indexes), text);
        EXPECT_EQ(ZQNTools::parseIndexsWithIndexs(c.indexes), text);
        if (c.indexes.isEmpty())
            continue;
        // Every text written reads back to the same pages, one-based and ascending.
        QList<int64_t> sorted = c.indexes;
        // Writing sorts the pages, so the caller's order is lost: the indexes 9, 0 become "1,10"
        // and read back as 1, 10.
        std::sort(sorted.begin(), sorted.end());
        QList<int64_t> expected;
        for (int64_t index : sorted)
            expected << index + 1;
        // Ten pages are just enough for the table, whose largest index, 9, is page 10.
        EXPECT_EQ(ZQPageRangeTools::pageIndexes(text, 10), expected) << c.expected;
    }
}

TEST(PageRangeTextTest, IndexSetsAndIndexPaths)
{
    EXPECT_EQ(ZQNTools::parseIndexSetWithIndexSet({0, 1}), "1-2");
    EXPECT_EQ(ZQTools::parseIndexSetWithIndexSet({0, 1}), "1-2");
    // The first number of each path decides the page: 3 and 1 become pages 4 and 2, written in
    // ascending order as "2,4". The 7 in the second place has no effect on the text.
    EXPECT_EQ(ZQNTools::parseIndexPathsSetWithIndexSets({ZQIndexPath{3, 7}, ZQIndexPath{1, 0}}), "2,4");
    // Each index goes into the first number of a path with 0 as the second, so turning the paths
    // back into indexes below gives the same set.
    const std::set<ZQIndexPath> paths = ZQNTools::indexPaths({2, 5});
    EXPECT_EQ(paths, (std::set<ZQIndexPath>{ZQIndexPath{2, 0}, ZQIndexPath{5, 0}}));
    EXPECT_EQ(ZQNTools::indexSet(paths), (std::set<int64_t>{2, 5}));
}

TEST(ToolboxTextTest, PageRangeNamesAndHint)
{
    // The position in this array is the raw value passed in, so a new or moved value has to be
    // matched here and in the loop's bound of 7.
    const char* names[] = {"All Pages", "Odd Pages Only", "Even Pages Only", "Customize", "Current Page",
                           "Horizontal Pages", "Vertical Pages"};
    for (int64_t value = 0; value < 7; ++value)
        EXPECT_EQ(ZQTools::pageRangeTypeStringWithPageRange(value), QString::fromLatin1(names[value]));
    EXPECT_EQ(ZQTools::pageRangePlaceholderString(), "e.g. 1,3-5,10");
}

TEST(ToolboxTextTest, EmailAddressesAndVerificationCodes)
{
    // A missing text and an empty one are separate inputs, and both checks have to refuse both of
    // them.
    struct Case {
        std::optional<QString> text;
        bool email;
        bool code;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, false},
        {QString(), false, false},
        {QStringLiteral("someone@example"), false, false},
        {QStringLiteral("first.last+tag@mail.example.co.uk"), true, false},
        {QStringLiteral("a@b.c"), false, false},
        {QStringLiteral("a b@example.com"), false, false},
        {QStringLiteral("123456"), false, true},
        {QStringLiteral("12345"), false, false},
        {QStringLiteral("1234567"), false, false},
        {QStringLiteral("12345a"), false, false},
        {QStringLiteral("123456\n"), false, false},
        {QString::fromUtf8("\u0661\u0662\u0663\u0664\u0665\u0666"), false, false},
        {QString::fromUtf8("\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZQTools::isValidEmail(c.text), c.email) << c.text.value_or("(none)").toStdString();
        EXPECT_EQ(ZQTools::isValidVerificationCode(c.text), c.code) << c.text.value_or("(none)").toStdString();
    }
}

TEST(ToolboxTextTest, TimeStampsFollowTheDistanceFromNow)
{
    // The present moment is passed in, so the expected texts don't depend on the clock of the
    // machine that runs the test.
    const QDateTime now(QDate(2026, 6, 15), QTime(18, 30));
    struct Case {
        QDateTime date;
        const char* expected;
    };
    // The same day gives the time alone, another day of the same year adds month and day, and
    // another year adds the year. The last two rows share the day number 15 with the present, and
    // the last one shares the month as well, so comparing only the day, or only month and day,
    // would give the wrong form.
    const std::vector<Case> cases = {
        {QDateTime(QDate(2026, 6, 15), QTime(9, 5)), "09:05"},
        {QDateTime(QDate(2026, 6, 14), QTime(9, 5)), "06-14, 09:05"},
        {QDateTime(QDate(2026, 5, 15), QTime(9, 5)), "05-15, 09:05"},
        {QDateTime(QDate(2025, 6, 15), QTime(9, 5)), "2025-06-15, 09:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQTools::timeStringWithTimeDate(c.date, now), QString::fromLatin1(c.expected));
    // With a format given there is no comparison with the present; the date is written just as the
    // format says.
    EXPECT_EQ(ZQTools::timeStringWithTimeDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4)), QStringLiteral("yyyy/MM/dd")),
              "2026/01/02");
}

TEST(FormatterTest, TextFieldFormatterLimitsCharactersLengthAndValue)
{
    TextFieldFormatter formatter;
    // INT32_MAX stands for no limit in the length and value columns. The original and proposed
    // texts are the field's content before and after one edit.
    struct Case {
        std::optional<QString> allowed;
        int32_t maximumLength;
        int32_t maxValue;
        const char* original;
        const char* proposed;
        bool valid;
        const char* error;
    };
    const char* letters = "Only letters and numbers can be entered";
    const char* length = "Exceeds the character limit";
    const char* value = "Exceeds the maximum value";
    // Both limits are inclusive: three characters pass a length of 3, and 100 passes a maximum of
    // 100. Shortening "150" to "15" is accepted although the old text was over the maximum, since
    // the new text is what counts. 199999999999999 doesn't fit in 32 bits, so it has to be
    // compared without being cut down first.
    const std::vector<Case> cases = {
        {std::nullopt, INT32_MAX, INT32_MAX, "1", "12", true, ""},
        {std::nullopt, INT32_MAX, INT32_MAX, "1", "1a", false, letters},
        {QStringLiteral("."), INT32_MAX, INT32_MAX, "1", "1.5", true, ""},
        {std::nullopt, 3, INT32_MAX, "12", "123", true, ""},
        {std::nullopt, 3, INT32_MAX, "123", "1234", false, length},
        {std::nullopt, INT32_MAX, 100, "10", "100", true, ""},
        {std::nullopt, INT32_MAX, 100, "10", "101", false, value},
        {std::nullopt, INT32_MAX, 100, "1019", "101", false, value},  // a deletion passes the typing step
        {std::nullopt, INT32_MAX, 100, "150", "15", true, ""},
        {std::nullopt, INT32_MAX, 100, "1", "199999999999999", false, value},
    };
    for (const Case& c : cases) {
        // One formatter serves every row, so all three limits are set each time; otherwise a row
        // would inherit those of the row before.
        formatter.allowedCharacterSet = c.allowed;
        formatter.maximumLength = c.maximumLength;
        formatter.maxValue = c.maxValue;
        const QString original = QString::fromLatin1(c.original);
        const QString proposed = QString::fromLatin1(c.proposed);
        // Typing at the end: the edit starts where the old text ended.
        const qsizetype common = std::min(original.size(), proposed.size());
        // The text starts empty for each row, so an accepted edit also proves that no message was
        // written.
        QString error;
        // The call gets the new text with its end, then the old text with the place where both
        // lengths still overlap: 1 for "1" to "12", and 3 for the deletion from "1019" to "101".
        EXPECT_EQ(formatter.isPartialStringValid(proposed, proposed.size(), original, common, &error), c.valid)
            << c.original << " -> " << c.proposed;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.proposed;
    }
    // A paste that makes a 2001-character text out of a 2000-character limit.
    formatter.allowedCharacterSet = std::nullopt;
    // The last row left a maximum of 100 behind; lifting it leaves the length as the one limit
    // that can refuse the paste.
    formatter.maxValue = INT32_MAX;
    formatter.maximumLength = 2000;
    QString error;
    // The paste adds 1001 zeros after the first 1000. Zeros keep the number at 0, so the refusal
    // can't come from its value.
    EXPECT_FALSE(formatter.isPartialStringValid(QString(2001, QLatin1Char('0')), 2001, QString(1000, QLatin1Char('0')), 1000, &error));
    EXPECT_EQ(error, length);
}

TEST(FormatterTest, TextFieldFormatterStopsTypingInAField)
{
    QLineEdit field;
    TextFieldFormatter formatter;
    formatter.maxValue = 100;
    QString refusal;
    // Each refusal overwrites the one before, so after several keys the variable holds the last
    // message.
    QObject::connect(&formatter, &TextFieldFormatter::refused, [&](const QString& error) { refusal = error; });
    field.setValidator(&formatter);
    // The keys arrive one by one. "1" and "10" pass, "x" is refused as a letter, and the final "1"
    // would make 101, over the maximum of 100. The field therefore stays at "10" and the last
    // message is the one about the value.
    QTest::keyClicks(&field, QStringLiteral("10x1"));
    EXPECT_EQ(field.text(), "10");
    EXPECT_EQ(refusal, "Exceeds the maximum value");
}

TEST(FormatterTest, BaseTextFormatterChecksTheWholeText)
{
    struct Case {
        const char* special;
        int64_t min;
        int64_t max;
        const char* text;
        bool valid;
    };
    // Digits with a decimal point pass when no special characters are set, but with "%" set "5.0"
    // fails: the special characters take the place of the point instead of joining it. The limits
    // 1 and 100 are inclusive, and an empty text passes even with a minimum of 1, so a field can
    // be cleared while typing.
    const std::vector<Case> cases = {
        {"", INT64_MIN, INT64_MAX, "12.5", true},
        {"", INT64_MIN, INT64_MAX, "12a", false},
        {"", INT64_MIN, INT64_MAX, "", true},
        {"%", INT64_MIN, INT64_MAX, "50%", true},
        {"%", INT64_MIN, INT64_MAX, "5.0", false},
        {"", 1, 100, "0", false},
        {"", 1, 100, "101", false},
        {"", 1, 100, "", true},
        {"", 1, 100, "100", true},
        // Characters that mean something inside a character class are taken literally.
        {"]", INT64_MIN, INT64_MAX, "5]", true},
        {"\\", INT64_MIN, INT64_MAX, "5\\", true},
        {"^", INT64_MIN, INT64_MAX, "5x", false},
        {"-", INT64_MIN, INT64_MAX, "5-", true},
    };
    for (const Case& c : cases) {
        ZQBaseTextFormatter formatter;
        formatter.model.specialChart = QString::fromLatin1(c.special);
        formatter.model.minValue = c.min;
        formatter.model.maxValue = c.max;
        EXPECT_EQ(formatter.isPartialStringValid(QString::fromLatin1(c.text)), c.valid) << c.special << " " << c.text;
    }
    // Switching off the number rule lets letters through with the model's other values left at
    // their defaults.
    ZQBaseTextFormatter anything;
    anything.model.onlyNumber = false;
    EXPECT_TRUE(anything.isPartialStringValid(QStringLiteral("abc")));
}

TEST(FormatterTest, DictionaryFormatterShowsOneKey)
{
    // The key given here picks the one entry that is shown and written; the "image" entry is
    // ignored, and a value that is no map gives no text at all.
    const SKDictionaryFormatter formatter(QStringLiteral("string"));
    EXPECT_EQ(formatter.stringForObjectValue(QVariantMap{{"string", "shown"}, {"image", "x"}}), "shown");
    EXPECT_EQ(formatter.stringForObjectValue(QStringLiteral("not a dictionary")), std::nullopt);
    EXPECT_EQ(formatter.objectValueForString(QStringLiteral("abc")), (QVariantMap{{"string", "abc"}}));
}

TEST(FormatterTest, TextViewPlaceholderIsOneLabelThatClicksGoThrough)
{
    QTextEdit view;
    view.resize(300, 200);
    view.show();
    QLabel* label = ZQTextViewPlaceholder::placeholderLabel(&view);
    // Asking again has to return the existing label; a second one would lie on top of the first.
    EXPECT_EQ(ZQTextViewPlaceholder::placeholderLabel(&view), label);
    ZQTextViewPlaceholder::setZq_placeholderString(&view, QStringLiteral("Tell us more"));
    EXPECT_EQ(ZQTextViewPlaceholder::zq_placeholderString(&view), "Tell us more");
    // A click on the placeholder must reach the text view beneath it, or the user couldn't place
    // the cursor there.
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The label starts where the text does, inside the frame and the document margin. With a frame
    // of 1 and a margin of 4 the inset is 5, and the label is at 7, 5 with a width of 300 - 10 =
    // 290.
    const int inset = view.frameWidth() + int(view.document()->documentMargin());
    EXPECT_EQ(label->geometry(), QRect(inset + 2, inset, 300 - 2 * inset, 40));
    // The view is already shown, so the resize event is delivered within this call and the label's
    // width can be checked without running the event loop.
    view.resize(400, 200);
    EXPECT_EQ(label->width(), 400 - 2 * inset);
}

TEST(TextEnumerationTest, TextsMakeOnlyTheirOwnCases)
{
    // The two page range enumerations spell their texts differently, and a text of one must not be
    // taken for a case of the other: "All Page" belongs to merging, "All Pages" to printing.
    EXPECT_EQ(kMergeFilePageRange.fromText(QStringLiteral("All Page")), ZQMergeFilePageRange::all);
    EXPECT_EQ(kMergeFilePageRange.fromText(QStringLiteral("All Pages")), std::nullopt);
    EXPECT_EQ(ZQPrintPageRange::kPageRangeType.fromText(QStringLiteral("All Pages")),
              ZQPrintPageRange::PageRangeType::allPage);
    EXPECT_EQ(kMergeFilePageRange.fromText(QStringLiteral("Odd pages Only")), ZQMergeFilePageRange::oddPages);
    EXPECT_EQ(ZQPrintPageRange::kPageRangeType.fromText(QStringLiteral("Odd pages Only")), std::nullopt);
    // The empty text is the merge list's typed range and nothing else.
    EXPECT_EQ(kMergeFilePageRange.fromText(QString()), ZQMergeFilePageRange::custom);
    EXPECT_EQ(ZQPrintPageRange::kPageRangeType.fromText(QString()), std::nullopt);
    EXPECT_EQ(kBookmarkType.fromText(QString()), std::nullopt);
    EXPECT_EQ(kPreferenceGroup.fromText(QString()), std::nullopt);
    // The lookup goes by the exact text, so "infomation" is the spelling that counts and
    // "information" finds nothing.
    EXPECT_EQ(kPreferenceGroup.fromText(QStringLiteral("infomation")), ZQPreferenceGroup::infomation);
    EXPECT_EQ(kPreferenceGroup.fromText(QStringLiteral("information")), std::nullopt);
    EXPECT_EQ(kBatchProcessingTableFileState.text(ZQBatchProcessingTableFileState::loading70), "progress-circle-mini");
    EXPECT_EQ(kEditPDFTextFontType.text(ZQEditPDFTextFontType::b2SmallText), "B2 Small Text");
    // Upper and lower case matter as well: the same word with a capital is no match.
    EXPECT_EQ(kBookmarkType.fromText(QStringLiteral("separator")), ZQBookmarkType::separator);
    EXPECT_EQ(kBookmarkType.fromText(QStringLiteral("Separator")), std::nullopt);
}

TEST(TextEnumerationTest, PaperNamesFollowTheLanguageOnceTheToolExists)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // The store is shared by the whole process, so the test sets the language it starts from. Here
    // 1 selects English and 2, further down, Simplified Chinese.
    settings.setValue(ZQOCLanguage::kLanguageKey, 1);
    // The tool is created before the language changes, so that it exists when the notification is
    // posted.
    ZQNPageSizeTool::defaultManager();
    const QStringList english = ZQNPageSizeTool::paperSize();
    // The checks below read the first and last names and index up to 13, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(english.size(), 14);
    EXPECT_EQ(english.first(), "A3");
    EXPECT_EQ(english.last(), "US Letter");
    settings.setValue(ZQOCLanguage::kLanguageKey, 2);
    // The setting is written before the post, so whoever reacts to the notification reads the new
    // language.
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    const QStringList chinese = ZQNPageSizeTool::paperSize();
    // The names keep the order of the keys, so the same position means the same paper in both
    // languages; A4 is second, right after A3.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(chinese[i], ZQOCLanguage::lookup(QStringLiteral("zh-Hans"), QString::fromLatin1(ZQNPageSizeTool::paperNameKeys()[size_t(i)])));
    EXPECT_EQ(ZQNPageSizeTool::a4Name(), chinese[1]);
    // Going back to English proves that the names can change more than once, and leaves the shared
    // setting as the test first set it.
    settings.setValue(ZQOCLanguage::kLanguageKey, 1);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    EXPECT_EQ(ZQNPageSizeTool::paperSize(), english);
}

TEST(LinkAddressTest, TypedTextBecomesAnAddressOrNone)
{
    struct Case {
        const char* typed;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"example.com", QStringLiteral("https://example.com")},
        {"  example.com/a\nb  ", QStringLiteral("https://example.com/ab")},
        // A host without a dot stays as typed: an intranet name resolves as it is.
        {"intranet", QStringLiteral("https://intranet")},
        {"http://intranet/page", QStringLiteral("http://intranet/page")},
        {"mailto:someone@example.com", QStringLiteral("mailto:someone@example.com")},
        {"example.com/a b", QStringLiteral("https://example.com/a%20b")},
        {"example.com/100%25", QStringLiteral("https://example.com/100%2525")},
        {"example.com/#top", QStringLiteral("https://example.com/%23top")},
        {"://nothing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQNTools::normalizedLinkURLString(QString::fromLatin1(c.typed)), c.expected) << c.typed;
}

TEST(StringExtensionsTest, TypeNamesEscapesAndTimestampNames)
{
    EXPECT_EQ(ZQStringExtensions::typeName(QStringLiteral("Square")), "Rectangle");
    EXPECT_EQ(ZQStringExtensions::typeName(QStringLiteral("FreeText")), "Text");
    // Only the exact spelling is translated: "Strikeout" becomes "Strikethrough", while
    // "StrikeOut" has no entry and comes back unchanged.
    EXPECT_EQ(ZQStringExtensions::typeName(QStringLiteral("StrikeOut")), "StrikeOut");
    EXPECT_EQ(ZQStringExtensions::typeName(QStringLiteral("Strikeout")), "Strikethrough");

    // The backslash belongs to the set because it introduces the escapes; one in the text has to
    // be doubled or it would read as the start of another escape.
    const QSet<QChar> literal = {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('\\')};
    EXPECT_EQ(ZQStringExtensions::backslashEscaped(QStringLiteral("a(b)c"), literal), "a\\(b\\)c");
    EXPECT_EQ(ZQStringExtensions::backslashEscaped(QStringLiteral("a\\b"), literal), "a\\\\b");
    EXPECT_EQ(ZQStringExtensions::backslashEscaped(QStringLiteral("plain"), literal), "plain");

    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    QSet<QString> names;
    // The moment is the same for all twenty names, so any difference comes from the number after
    // the 14-digit stamp. That number runs from 1 to 1000, which makes 15 to 18 characters, and
    // twenty draws practically never all agree.
    for (int i = 0; i < 20; ++i) {
        const QString name = ZQStringExtensions::makeTimestampFileName(when);
        EXPECT_TRUE(name.startsWith("20260304050607")) << name.toStdString();
        EXPECT_GE(name.size(), 15);
        EXPECT_LE(name.size(), 18);
        // toInt gives 0 for a tail that is empty or no number, which the lower bound of 1 then
        // catches.
        const int tail = name.mid(14).toInt();
        EXPECT_GE(tail, 1);
        EXPECT_LE(tail, 1000);
        names.insert(name);
    }
    EXPECT_GT(names.size(), 1);
}

TEST(FontExtensionsTest, FacesOfTheStandardFamilies)
{
    struct Case {
        const char* family;
        QStringList faces;
    };
    const QStringList oblique = {"Regular", "Bold", "Bold Oblique", "Oblique"};
    // The lists are compared in order. Times calls its upright face "Roman" where the other two
    // say "Regular", and the family name is case-sensitive: "helvetica" has no faces here.
    const std::vector<Case> cases = {{"Times", {"Roman", "Bold", "Bold Italic", "Italic"}},
                                     {"Courier", oblique},
                                     {"Helvetica", oblique},
                                     {"helvetica", {}},
                                     {"Inter", {}}};
    for (const Case& c : cases) {
        QFont font;
        font.setFamily(QString::fromLatin1(c.family));
        EXPECT_EQ(ZQFontExtensions::zq_styles(font), c.faces) << c.family;
    }
    QFont bold(QStringLiteral("Helvetica"), 12);
    bold.setStyleName(QStringLiteral("Bold"));
    EXPECT_EQ(ZQFontExtensions::style(bold), "Bold");
    // Two fonts built separately from the same values must give the same height, so the result
    // depends on the font's description and not on the object.
    const QFont a(QStringLiteral("Helvetica"), 12), b(QStringLiteral("Helvetica"), 12);
    EXPECT_GT(ZQFontExtensions::defaultViewLineHeight(a), 0);
    EXPECT_EQ(ZQFontExtensions::defaultViewLineHeight(a), ZQFontExtensions::defaultViewLineHeight(b));
    EXPECT_EQ(ZQFontExtensions::zq_supportFonts().size(), 3);
}
