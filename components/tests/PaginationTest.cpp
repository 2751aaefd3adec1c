/*
 * Drives the pagination bar and its page field with simulated clicks and keys, then checks the
 * records behind them and the page reports. The fixture shows the bar in an active window, because
 * page entry depends on keyboard focus. Tests of the bar begin with show(), which installs a fresh
 * record and empties the list of reports. A recorder set as the delegate notes the current page at
 * each report, so one list comparison covers both the number and the order of the changes. The
 * closing tests check text conversion, image names and a lone item without driving the bar.
 */
#include "ComponentTestSupport.h"

#include "navigation/ComponentPagination.h"
#include "inputs/InputParts.h"
#include "navigation/NavigationParts.h"

#include <QLineEdit>

using namespace theme;

namespace {

// The page is read from the record during the report, so the list also proves that the record was
// updated before the delegate was told.
struct PageRecorder : QObject, ComponentPaginationDelegate {
    QList<qint64> pages;
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override
    {
        pages << pagination->properties()->currentIndex;
    }
};

class Pagination : public ::testing::Test {
protected:
    // A failed assertion here skips the test body. Without an active window the fields would get
    // no focus events, and the entry tests would mean nothing.
    void SetUp() override
    {
        files.loadShipped();
        view->resize(173, 24);
        view->delegate = &recorder;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void show(bool doubles, qint64 current, qint64 total)
    {
        view->setProperties(std::make_shared<ComponentPaginationProperty>(doubles, current, total));
        // The keyboard elsewhere: a focused page field reports when it loses the focus.
        elsewhere->setFocus();
        // Clearing comes last, so reports caused by the new record or by the focus change are not
        // counted in the case.
        recorder.pages.clear();
    }

    // Types into the page field and ends the entry with Return.
    void type(const QString& keys)
    {
        // The entry is still open when this returns. A test that wants it applied sends its own
        // Return or clicks an arrow.
        view->inputView->inputField->setFocus();
        view->inputView->inputField->clear();
        QTest::keyClicks(view->inputView->inputField, keys);
    }

    ThemeFixture files;
    // Declared ahead of its two children, whose initialisers take its address. As their parent it
    // also deletes them.
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit(&window);
    ComponentPagination* view = new ComponentPagination(&window);
    PageRecorder recorder;
};

TEST_F(Pagination, ArrowsEnableByPage)
{
    // The left pair is disabled on page 1 alone, so page 0 keeps it enabled. The right pair is
    // disabled once current reaches or passes total: 5 of 9 is open, while 9 of 9, 12 of 9 and 0
    // of 0 are not.
    struct Case {
        qint64 current, total;
        bool leftDisabled, rightDisabled;
    } cases[] = {
        {1, 1, true, true}, {0, 5, false, false}, {3, 0, false, true},
        {0, 0, false, true}, {5, 9, false, false}, {9, 9, false, true}, {12, 9, false, true},
    };
    for (const Case& c : cases) {
        show(true, c.current, c.total);
        const std::string label = std::to_string(c.current) + " of " + std::to_string(c.total);
        EXPECT_EQ(view->arrowLeftProperty->isDisabled, c.leftDisabled) << label;
        EXPECT_EQ(view->doubleLeftProperty->isDisabled, c.leftDisabled) << label;
        EXPECT_EQ(view->arrowRightProperty->isDisabled, c.rightDisabled) << label;
        EXPECT_EQ(view->doubleRightProperty->isDisabled, c.rightDisabled) << label;
        EXPECT_EQ(view->inputProperty->text, QString::number(c.current)) << label;
        EXPECT_EQ(view->totalIndexField->stringValue(), QString::number(c.total)) << label;
    }
}

TEST_F(Pagination, ItemsMoveThePageAndReportEachChange)
{
    show(true, 3, 10);
    EXPECT_TRUE(view->doubleLeftItem->isVisibleTo(&window));
    // A leftover hover on the other arrow has to be reset to normal by the click on the left one.
    view->arrowRightProperty->state = ComponentState::hover;
    click(view->arrowLeftItem);
    EXPECT_EQ(view->properties()->currentIndex, 2);
    EXPECT_EQ(view->arrowRightProperty->state, ComponentState::normal);
    click(view->doubleRightItem);
    EXPECT_TRUE(view->arrowRightProperty->isDisabled);
    EXPECT_TRUE(view->doubleRightProperty->isDisabled);
    click(view->arrowRightItem);  // disabled: nothing
    click(view->doubleLeftItem);
    EXPECT_TRUE(view->arrowLeftProperty->isDisabled);
    click(view->arrowRightItem);
    // From 3 of 10: left gives 2, double right 10, the disabled arrow nothing, double left 1 and
    // right 2.
    EXPECT_EQ(recorder.pages, QList<qint64>({2, 10, 1, 2}));

    show(false, 0, 4);
    EXPECT_FALSE(view->doubleLeftItem->isVisibleTo(&window));
    // Moving left from page 0 lands on 1 rather than on -1.
    click(view->arrowLeftItem);
    EXPECT_EQ(view->properties()->currentIndex, 1);
}

TEST_F(Pagination, ThePageFieldTakesOnlyPagesThatExist)
{
    // Each key is judged against the total as it arrives. With 9 pages, "12" keeps its 1 and loses
    // the 2, because 12 is past the end; with 12 pages both digits stay. Zero is refused, and with
    // no pages even 1 is.
    struct Case {
        qint64 total;
        const char* keys;
        const char* shown;
    } cases[] = {{9, "12", "1"}, {9, "0", ""}, {9, "9", "9"}, {0, "1", ""}, {12, "12", "12"}};
    for (const Case& c : cases) {
        show(false, 1, c.total);
        type(c.keys);
        EXPECT_EQ(view->inputView->inputField->text(), QString(c.shown)) << c.keys << " of " << c.total;
    }
}

TEST_F(Pagination, AFinishedEntryMovesThePage)
{
    show(false, 2, 9);
    type("7");
    // Return applies the open entry, taking the page from 2 to 7 with a single report.
    QTest::keyClick(view->inputView->inputField, Qt::Key_Return);
    EXPECT_EQ(view->properties()->currentIndex, 7);
    EXPECT_EQ(recorder.pages, QList<qint64>({7}));
    EXPECT_TRUE(view->arrowLeftItem->isEnabled());
    // An emptied field shows the page again and reports nothing.
    type("");
    view->inputView->inputField->clear();
    QTest::keyClick(view->inputView->inputField, Qt::Key_Return);
    EXPECT_EQ(view->inputProperty->text, "7");
    EXPECT_EQ(recorder.pages, QList<qint64>({7}));
}

TEST_F(Pagination, AnUnconfirmedEntryIsAppliedBeforeTheArrowMoves)
{
    show(false, 8, 9);
    type("3");
    click(view->arrowRightItem);
    // The typed 3 is applied first and the arrow then adds one, hence reports of 3 and 4. Moving
    // from the old page 8 would have given 9.
    EXPECT_EQ(view->properties()->currentIndex, 4);
    EXPECT_EQ(recorder.pages, QList<qint64>({3, 4}));
}

TEST(PageEntry, ReadsSignedDecimals)
{
    // The whole text must be a number: a leading space or a trailing letter yields no page.
    // Leading zeros are still read as decimal, and one past INT64_MAX yields no page instead of
    // wrapping round.
    struct Case {
        const char* text;
        std::optional<qint64> page;
    } cases[] = {
        {"12", 12}, {"+3", 3}, {"-4", -4}, {"007", 7}, {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt}, {" 5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageFromEntry(c.text), c.page) << c.text;
}

TEST(PaginationItemImages, RightToLeftSwapsTheSingleArrowsOnly)
{
    struct Case {
        PaginationType type;
        const char *ltr, *rtl;
    } cases[] = {
        {PaginationType::arrowLeft, "arrow_left", "arrow_right"},
        {PaginationType::arrowRight, "arrow_right", "arrow_left"},
        {PaginationType::dbArrowLeft, "dbArrow_left", "dbArrow_left"},
        {PaginationType::dbArrowRight, "dbArrow_right", "dbArrow_right"},
        {PaginationType::more, "typemore", "typemore"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComponentPaginationItem::imageBase(c.type, Qt::LeftToRight), c.ltr);
        EXPECT_EQ(ComponentPaginationItem::imageBase(c.type, Qt::RightToLeft), c.rtl);
        // Checking the left-to-right names is enough, since the mirrored names come from the same
        // set.
        for (const char* state : {"_nor", "_hov", "_dis"})
            EXPECT_TRUE(ComponentLibrary::shared()->image(QString(c.ltr) + state).has_value()) << c.ltr << state;
    }
}

TEST_F(Pagination, ItemImagesByState)
{
    QImage mine(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A plain red picture lets a single pixel tell the caller's image from the library's artwork.
    mine.fill(Qt::red);
    auto record = std::make_shared<ComponentPaginationItemProperty>(PaginationType::more, ComponentState::normal, false,
                                                                    mine, std::nullopt, std::nullopt);
    ComponentPaginationItem item(&window);
    item.resize(24, 24);
    item.setProperties(record);
    EXPECT_EQ(record->propertyInfo->viewWidth, 24);
    hover(&item);
    EXPECT_EQ(record->state, ComponentState::hover);
    // Hover and disabled fall back to the caller's normal image.
    EXPECT_EQ(item.iconImage->image()->pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_EQ(rgbaText(item.contendBox->fillColor), rgbaText(record->propertyInfo->color_hov));
    // Once disabled, the item ignores the pointer leaving: the state stays hover, yet the fill
    // turns transparent, so the look follows the flag and not the state.
    record->isDisabled = true;
    item.reloadData();
    unhover(&item);
    EXPECT_EQ(record->state, ComponentState::hover);
    EXPECT_EQ(item.contendBox->fillColor.alpha(), 0);
}

}  // namespace
