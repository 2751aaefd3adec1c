/*
 * Checks the date and text marks of CSelfSignAnnotationFreeText, from the string each date pattern
 * yields to a saved PDF drawn by pdftoppm. The fixture clears the settings keys around each test
 * and replaces the mark class's clock, so new marks start from known defaults and dates can be
 * compared with fixed strings. Tests build marks of subtype 207 for dates and 200 for text, then
 * change them singly, through the settings store or through the static bulk updates. The clock and
 * the store outlive a single mark, which is why teardown resets both.
 */
#include "AnnotationTestSupport.h"
#include "FillSignTestSupport.h"

#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "tools/ZQDateFormatter.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using Mark = CSelfSignAnnotationFreeText;

namespace {

// The bulk test picks keys by position, so the order in dateKeys() matters: 0 is the pattern
// index, 1 the time switch, 2 and 3 the font name and style, 4 the size, 5 the alignment, 6 and 7
// the text and fill colours, 8 the opacity.
const QStringList kKeys = fillsigntest::dateKeys();

// Day and month are different single digits, so swapped order and missing padding both show:
// 3/5/2026, 03/05/2026 and 05/03/2026 are three distinct strings.
const QDateTime kFifthOfMarch(QDate(2026, 3, 5), QTime(14, 7, 9));

class FillSignTextMark : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values left by an earlier, interrupted run would otherwise become the defaults of the
        // marks made here.
        annotest::clearKeys(kKeys);
        // The lambda reads the member at each call, so a test moves the mark's "today" simply by
        // assigning to now.
        Mark::setClock([this] { return now; });
    }
    void TearDown() override
    {
        // The installed clock captured this fixture, which is destroyed after the test; left in
        // place it would read a dead object.
        Mark::setClock(nullptr);
        annotest::clearKeys(kKeys);
    }

    // Makes a mark with the fixture's fixed box and puts it on the first page. A failed creation
    // is returned as null without touching the page, so callers assert on the result first.
    std::shared_ptr<Mark> make(int64_t subType, const QString& text = QString())
    {
        auto mark = Mark::initPDFListViewNoteWithDocument(document, subType, text, QRectF(50, 50, 120, 24));
        if (mark)
            document->pageAtIndex(0)->addAnnotation(mark);
        return mark;
    }

    QDateTime now = kFifthOfMarch;
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage();
};

}  // namespace

// Numeric patterns print the same in every locale; "Default" is the locale's medium date. The
// program runs again under LC_ALL=C and de_DE.UTF-8.
TEST_F(FillSignTextMark, DateStringsOfEveryPattern)
{
    // Expected strings by pattern index. Entry 0 is null because that pattern depends on the
    // locale; the loop therefore starts at 1 and index 0 is compared with ZQDateFormatter further
    // down.
    const char* dates[] = {
        nullptr,   "3/05",     "3/5/26",   "3/5/2026",   "03/05/26", "03/05/2026", "5/3/26",     "5/3/2026",
        "05/03/26", "05/03/2026", "03/26", "03/2026",    "3.5.26",   "3.5.2026",   "03.05.26",   "03.05.2026",
        "03.26",   "03.2026",  "5.3.26",   "5.3.2026",   "05.03.26", "05.03.2026", "26-03-05",   "2026-03-05",
    };
    ASSERT_EQ(Mark::dateFormatterArray().size(), 24);
    EXPECT_EQ(Mark::dateFormatterArray().front(), "Default");
    EXPECT_EQ(Mark::dateFormatterArray().back(), "yyyy-mm-dd");
    for (int i = 1; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Mark::fetchDateStringWithIndex(i, false), dates[i]);
        EXPECT_EQ(Mark::fetchDateStringWithIndex(i, true), QString(dates[i]) + " 14:07:09");
    }
    const QString medium = ZQDateFormatter::stringFromDate(kFifthOfMarch, ZQDateFormatter::Style::Medium,
                                                           ZQDateFormatter::Style::None);
    // The default pattern takes its time from the locale's short style, unlike the numeric
    // patterns, which append a 24-hour time with seconds.
    const QString withTime = ZQDateFormatter::stringFromDate(kFifthOfMarch, ZQDateFormatter::Style::Medium,
                                                             ZQDateFormatter::Style::Short);
    EXPECT_TRUE(medium.contains("2026"));
    EXPECT_TRUE(withTime.contains("14") || withTime.contains("2"));
    // Indexes just outside the list, -1 and 24, fall back to the default pattern instead of
    // failing.
    for (int64_t index : {int64_t(0), int64_t(-1), int64_t(24)}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Mark::fetchDateStringWithIndex(index, false), medium);
        EXPECT_EQ(Mark::fetchDateStringWithIndex(index, true), withTime);
    }
    EXPECT_EQ(Mark::fetchAllDateString(true).size(), 24);
    EXPECT_EQ(Mark::fetchAllDateString(false).at(3), "3/5/2026");
    // The exact default text is pinned for these two locales alone; under another one the
    // comparisons with the formatter above still apply.
    const QString locale = qEnvironmentVariable("LC_ALL");
    if (locale == "C")
        EXPECT_EQ(medium, "Mar 5, 2026");
    else if (locale.startsWith("de_DE")) {
        EXPECT_EQ(medium, "05.03.2026");
    }
}

TEST_F(FillSignTextMark, NewMarksTakeTheDefaults)
{
    // A date mark disregards the text passed in and shows the current date in the default pattern.
    auto date = make(207, "ignored");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->contents(), Mark::fetchDateStringWithIndex(0, false));
    EXPECT_EQ(date->fontColor(), QColor(0, 0, 0));
    ASSERT_TRUE(date->color());
    // SavedMarksShowInAnotherReader searches the drawn page for this same fill, 211, 242, 255, so
    // a new default colour must be changed in both tests.
    EXPECT_EQ(date->color()->red(), 211);
    EXPECT_EQ(date->color()->green(), 242);
    EXPECT_EQ(date->color()->blue(), 255);
    EXPECT_EQ(date->opacity(), 1);
    EXPECT_EQ(date->border().lineWidth, 0);
    EXPECT_EQ(date->bounds().size(), QSizeF(120, 24));

    auto text = make(200, "Jane");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->contents(), "Jane");
    EXPECT_EQ(text->subType(), 200);

    // Stored settings are read when a mark is created. Index 5 is the padded month-first pattern,
    // giving 03/05/2026, and the time switch adds 14:07:09. The six-digit colour is read as
    // opaque.
    annotest::store().setValue("CAnnotationSelfSignDate_TypeIndex_Key", 5);
    annotest::store().setValue("CAnnotationSelfSignDate_ShowTime_Key", true);
    annotest::store().setValue("CAnnotationSelfSignDate_FillColor_Key", "#FF0000");
    auto stored = make(207);
    EXPECT_EQ(stored->dateFormatIndex(), 5);
    EXPECT_TRUE(stored->includeTime());
    EXPECT_EQ(stored->contents(), "03/05/2026 14:07:09");
    EXPECT_EQ(stored->color(), QColor(255, 0, 0));
}

TEST_F(FillSignTextMark, PatternAndTimeRewriteTheDateOnlyWhenChanged)
{
    auto mark = make(207);
    ASSERT_TRUE(mark);
    // With the clock a day ahead, any rewrite becomes visible as 6 March, while an untouched mark
    // still says 5 March.
    now = kFifthOfMarch.addDays(1);
    const QString before = mark->contents();
    // The time is already off, so setting it again must not refresh the date.
    mark->setIncludeTime(false);
    EXPECT_EQ(mark->contents(), before);
    mark->setDateFormatIndex(3);
    EXPECT_EQ(mark->contents(), "3/6/2026");
    mark->setIncludeTime(true);
    EXPECT_EQ(mark->contents(), "3/6/2026 14:07:09");

    // A copy is made with today's date in the default pattern.
    annotest::store().setValue("CAnnotationSelfSignDate_TypeIndex_Key", 9);
    // The source has pattern 3 with the time on, but its copy follows the stored index 9, day
    // first, without the time: 06/03/2026. The box is carried over.
    auto copy = mark->copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->contents(), "06/03/2026");
    EXPECT_EQ(copy->bounds(), mark->bounds());
}

TEST_F(FillSignTextMark, BulkOperationsStoreTheirDefaultsAlsoWithNothingSelected)
{
    TPDFListView view;
    auto a = make(207), b = make(207);
    ASSERT_TRUE(a && b);
    // Each row pairs a bulk update with the settings key it must write and the value expected
    // there. Colours are stored as eight hex digits with the alpha last.
    const struct {
        const char* what;
        std::function<void(const Mark::List&)> apply;
        QString key;
        QVariant stored;
    } cases[] = {
        {"time", [&](const Mark::List& l) { Mark::updateIncludeTime(l, true, &view); }, kKeys[1], true},
        {"pattern", [&](const Mark::List& l) { Mark::updateDateFormatIndex(l, 22, &view); }, kKeys[0], 22},
        {"font", [&](const Mark::List& l) { Mark::updateFont(l, TPDFFont("Courier", "Bold"), &view); }, kKeys[2],
         "Courier"},
        {"size", [&](const Mark::List& l) { Mark::updateFontSize(l, &view, 18); }, kKeys[4], 18},
        {"alignment", [&](const Mark::List& l) { Mark::updateAlignment(l, 2, &view); }, kKeys[5], 2},
        {"text colour", [&](const Mark::List& l) { Mark::updateFontColor(l, QColor(0, 0, 255), &view); }, kKeys[6],
         "#0000FFFF"},
        {"fill colour", [&](const Mark::List& l) { Mark::updateFillColor(l, QColor(255, 255, 0), &view); },
         kKeys[7], "#FFFF00FF"},
        {"opacity", [&](const Mark::List& l) { Mark::updateOpacity(l, &view, 0.5); }, kKeys[8], 0.5},
    };
    // The empty selection goes first, so the marks are changed only in the second pass, and their
    // state is checked after the loop.
    for (const bool selected : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (selected ? " selected" : " nothing selected"));
            // Clearing before each row proves that the value was written by this call and not by
            // an earlier one.
            annotest::clearKeys(kKeys);
            c.apply(selected ? Mark::List{a, b} : Mark::List{});
            EXPECT_EQ(annotest::store().value(c.key).toString(), c.stored.toString());
        }
    }
    EXPECT_TRUE(a->includeTime());
    EXPECT_EQ(a->dateFormatIndex(), 22);
    // The time was switched on before the pattern changed to 22, so this also shows that a new
    // pattern keeps the time.
    EXPECT_EQ(a->contents(), "26-03-05 14:07:09");
    EXPECT_EQ(a->fontSize(), 18);
    EXPECT_EQ(a->alignment(), 2);
    EXPECT_EQ(a->opacity(), 0.5);
    EXPECT_EQ(a->fontColor(), QColor(0, 0, 255));
    // The font row stored a style, but the clearing before later rows removed it, so the checks
    // below start from an empty style.
    EXPECT_EQ(annotest::store().value(kKeys[3]).toString(), "");
    // A font without a style leaves the stored style alone; no view changes nothing.
    Mark::updateFont({a}, TPDFFont("Times", "Italic"), &view);
    Mark::updateFont({a}, TPDFFont("Courier", std::nullopt), &view);
    EXPECT_EQ(annotest::store().value(kKeys[3]).toString(), "Italic");
    Mark::updateOpacity({a}, nullptr, 0.1);
    EXPECT_EQ(a->opacity(), 0.5);

    EXPECT_FALSE(Mark::hasMixedDateFormats({a, b}));
    b->setDateFormatIndex(4);
    EXPECT_TRUE(Mark::hasMixedDateFormats({a, b}));
    EXPECT_FALSE(Mark::hasMixedIncludeTime({a, b}));
    EXPECT_FALSE(Mark::hasMixedDateFormats({b}));
}

// A date and a text mark on a page made by mutool, saved and drawn by another reader: each box
// shows its fill colour where it was placed, with its text on it.
TEST_F(FillSignTextMark, SavedMarksShowInAnotherReader)
{
    orlo::test::FixtureFolder folder;
    // A page of 300 points drawn at 72 dpi gives one pixel per point, so box coordinates serve as
    // pixel coordinates once y is flipped.
    const auto source = folder.makePdfFromPages("blank.pdf", {"%%MediaBox 0 0 300 300\n"});
    auto opened = TPDFDocument::createWithURL(QString::fromStdString(source.string()));
    ASSERT_TRUE(opened);
    const QRectF dateBox(20, 200, 150, 30), textBox(20, 100, 150, 30);
    auto date = Mark::initPDFListViewNoteWithDocument(opened, 207, QString(), dateBox);
    auto text = Mark::initPDFListViewNoteWithDocument(opened, 200, "Jane Roe", textBox);
    ASSERT_TRUE(date && text);
    opened->pageAtIndex(0)->addAnnotation(date);
    opened->pageAtIndex(0)->addAnnotation(text);
    const auto out = folder.file("text.pdf");
    ASSERT_TRUE(opened->writeToURL(QString::fromStdString(out.string())));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto run = orlo::test::runTool(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", out.string(), folder.file("page").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage page = QImage(QString::fromStdString(folder.file("page.png").string())).convertToFormat(QImage::Format_RGB32);
    for (const QRectF& box : {dateBox, textBox}) {
        SCOPED_TRACE(box.y());
        int fill = 0, dark = 0;
        // Page y grows upwards and image rows downwards, so the box's bottom() is its upper edge
        // on the picture. The date box spans y 200 to 230, giving rows 72 to 97 after the
        // two-pixel margin that skips smoothed edges.
        for (int y = 300 - int(box.bottom()) + 2; y < 300 - int(box.top()) - 2; ++y)
            for (int x = int(box.left()) + 2; x < int(box.right()) - 2; ++x) {
                const QColor c = page.pixelColor(x, y);
                // Each comparison adds 0 or 1 to its count; the tolerance allows for small
                // rounding differences in the drawn colour.
                fill += std::abs(c.red() - 211) < 8 && std::abs(c.green() - 242) < 8 && c.blue() > 245;
                dark += c.red() < 100 && c.green() < 100 && c.blue() < 100;
            }
        // The inset area is 146 by 26, or 3796 pixels, so the threshold leaves ample room for the
        // text covering part of the fill.
        EXPECT_GT(fill, 1000);
        EXPECT_GT(dark, 10);
        // Nothing of it outside its box.
        EXPECT_EQ(page.pixelColor(int(box.right()) + 5, 300 - int(box.center().y())), QColor(Qt::white));
    }
}
