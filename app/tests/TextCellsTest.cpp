// The text cells' geometry as numbers, and the text-field button's list of choices.

#include "widgets/ZQDesignSelect.h"
#include "widgets/ZQHoverViews.h"
#include "widgets/ZQTextCells.h"

#include "ControlsTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace controls_test;

TEST(ZQTextFieldCellTest, TextIsInsetAndCentredWhenThereIsRoom)
{
    EXPECT_EQ(ZQTextFieldCell::drawingRectForBounds(QRectF(0, 0, 100, 20), 14), QRectF(3, 3, 100, 14));
    EXPECT_EQ(ZQTextFieldCell::drawingRectForBounds(QRectF(0, 0, 100, 10), 14), QRectF(3, 0, 100, 10));
}

TEST(ZQTextWithIconCellTest, AreasAndHits)
{
    using Hit = ZQTextWithIconCell::Hit;
    const QRectF frame(0, 0, 200, 20);
    EXPECT_EQ(ZQTextWithIconCell::textArea(frame), QRectF(23, 0, 177, 20));
    EXPECT_EQ(ZQTextWithIconCell::iconColumn(frame), QRectF(2, 0, 19, 20));
    EXPECT_EQ(ZQTextWithIconCell::iconSquare(frame, true), QRectF(2, 0, 19, 19));
    EXPECT_EQ(ZQTextWithIconCell::iconSquare(frame, false), QRectF(2, 1, 19, 19));
    EXPECT_EQ(ZQTextWithIconCell::hitTest({10, 5}, frame), Hit::contentArea);
    EXPECT_EQ(ZQTextWithIconCell::hitTest({22, 5}, frame), Hit::none);
    EXPECT_EQ(ZQTextWithIconCell::hitTest({30, 5}, frame), Hit::textArea);
    EXPECT_EQ(ZQTextWithIconCell::cellSizeForBounds({50, 20}, {200, 20}), QSizeF(73, 20));
    EXPECT_EQ(ZQTextWithIconCell::cellSizeForBounds({190, 20}, {200, 20}), QSizeF(200, 20));
}

TEST(ZQTextWithIconCellTest, DictionaryGivesItsStringAndKeepsTheTextOtherwise)
{
    ZQTextWithIconCell cell;
    cell.setObjectValue(QVariantMap{{"string", "Chapter 1"}});
    EXPECT_EQ(cell.stringValue(), "Chapter 1");
    cell.setObjectValue(QVariantMap{{"image", "x"}});
    EXPECT_EQ(cell.stringValue(), "Chapter 1");
}

TEST(ZQTextfieldButtonTest, ListOfChoicesReportsThePickOnce)
{
    ZQTextfieldButton control;
    control.resize(160, 28);
    control.show();
    control.data = {"Portrait", "Landscape"};
    QStringList picked;
    control.mouseDownAction = [&picked](QPushButton*, const QString& text) { picked << text; };
    control.button()->click();
    ASSERT_TRUE(control.popover());
    auto* list = control.popover()->findChild<ZQHomePopViewController*>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 2);
    EXPECT_EQ(list->customBoxWidthLayoutConstraint(), 160);
    EXPECT_EQ(list->customBox()->width(), 160) << "the host widens the box after showing it";
    sendMouse(list->rows()[1], QEvent::MouseButtonPress);
    EXPECT_EQ(picked, QStringList({"Landscape"}));
    EXPECT_FALSE(control.popover() && control.popover()->isVisible());
}

TEST(ZQTextfieldButtonTest, WithoutChoicesTheClickIsReportedAndDisabledDims)
{
    ZQTextfieldButton control;
    int clicks = 0;
    control.mouseDownAction = [&clicks](QPushButton*, const QString& text) {
        EXPECT_TRUE(text.isEmpty());
        ++clicks;
    };
    control.button()->click();
    EXPECT_EQ(clicks, 1);
    control.setIsEnabled(false);
    EXPECT_DOUBLE_EQ(ZQViewAlpha(control.titleLabel()), 0.5);
    control.button()->click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
