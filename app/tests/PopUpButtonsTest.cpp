// Pop-up buttons, combo boxes and the button pop-up menu: border styling by type, the cell's
// centring and the arrow patch as numbers, the menu button's looks and the menu built from a
// data source.

#include "widgets/ZQPopUpButtons.h"

#include "ControlsTestSupport.h"

#include <QFrame>

#include <gtest/gtest.h>

namespace {

using namespace controls_test;

// The border comes from setType and not from construction, so the order of calls matters here: the
// default type is already upDownArrow, yet no border exists until a bordered type is set
// explicitly. Going back to unbordered does not take the border off again.
TEST(ZQPopUpButtonTest, BorderComesWithTheFirstBorderedType)
{
    ZQPopUpButton button;
    EXPECT_EQ(button.type(), ZQPopUpButtonType::upDownArrow);
    EXPECT_FALSE(button.hasBorder()) << "made without applying the styling";
    button.setType(ZQPopUpButtonType::unbordered);
    EXPECT_FALSE(button.hasBorder());
    button.setType(ZQPopUpButtonType::downArrow);
    EXPECT_TRUE(button.hasBorder());
    EXPECT_TRUE(button.styleSheet().contains("#ffebecf0")) << "the catalogue lacks the name: its fallback";
    button.setType(ZQPopUpButtonType::unbordered);
    EXPECT_TRUE(button.hasBorder()) << "unbordered leaves the earlier border";
}

TEST(ZQPopUpButtonTest, ArrowByTypeAndPlace)
{
    EXPECT_EQ(ZQPopUpButton::arrowImageName(ZQPopUpButtonType::downArrow), "ZQImageNameUXIconBtnArrowDown");
    // These three types share one image, unbordered included, so downArrow is the single exception
    // among the types tested here.
    for (auto type : {ZQPopUpButtonType::imageAndTitle, ZQPopUpButtonType::upDownArrow, ZQPopUpButtonType::unbordered})
        EXPECT_EQ(ZQPopUpButton::arrowImageName(type), "ZQImageNameUXIconBtnArrowUpdown");
    // In bounds of 120 by 24 the 16 pixel arrow is centred vertically, (24 - 16) / 2 = 4, and ends
    // at 103 + 16 = 119, one pixel short of the right edge.
    EXPECT_EQ(ZQPopUpButton::arrowRect(QRectF(0, 0, 120, 24)), QRectF(103, 4, 16, 16));
}

TEST(ZQPopUpButtonTest, ImageAndTitleWithoutImageShowsBackgroundOnly)
{
    ZQPopUpButton button;
    button.addItems({"One", "Two"});
    button.resize(120, 24);
    button.setType(ZQPopUpButtonType::imageAndTitle);
    QImage picture(button.size(), QImage::Format_ARGB32);
    // Black to start with, so a pixel that nothing paints counts as dark, just as the strokes of a
    // title would.
    picture.fill(Qt::black);
    button.render(&picture);
    int dark = 0;
    // The scan stops at x 100 because the arrow starts at x 103 in a button 120 wide and would be
    // counted as dark.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 24; ++y)
            dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_EQ(dark, 0) << "white background, no title";
}

TEST(ZQPopUpButtonCellTest, FrameIsCentredForTheFont)
{
    struct Case {
        qreal height, ascender, descender, inset;
    };
    // The insets fit height / 2 - (ascender + descender) with the fraction dropped: 12 - 9.3 = 2.7
    // gives 2, and 15 - 10 gives 5. In the last case 5 - 10 gives -5, so a font too tall for the
    // cell makes the frame stick out by 5 above and below instead of being clamped.
    const Case cases[] = {{24, 12.4, -3.1, 2}, {30, 10, 0, 5}, {10, 12, -2, -5}};
    for (const Case& c : cases) {
        const QRectF frame = ZQPopUpButtonCell::centredFrame(QRectF(0, 0, 80, c.height), c.ascender, c.descender);
        EXPECT_DOUBLE_EQ(frame.top(), c.inset);
        EXPECT_DOUBLE_EQ(frame.bottom(), c.height - c.inset);
        EXPECT_DOUBLE_EQ(frame.width(), 80);
    }
}

TEST(ZQComboBoxTest, ArrowPatchLiesInsideTheGivenRectangle)
{
    // The patch takes the full height and ends at 77 + 16 = 93, 7 short of the right edge. The
    // arrow inside it is a 16 pixel square, centred by (30 - 16) / 2 = 7.
    EXPECT_EQ(ZQComboBox::patchRect(QRectF(0, 0, 100, 30)), QRectF(77, 0, 16, 30));
    EXPECT_EQ(ZQComboBox::patchArrowRect(QRectF(0, 0, 100, 30)), QRectF(77, 7, 16, 16));
    // An empty rectangle is not refused: the same offset from the right edge, now at 0, puts the
    // patch at negative x.
    const QRectF none = ZQComboBox::patchRect(QRectF());
    EXPECT_EQ(none.height(), 0);
    EXPECT_LT(none.right(), 0) << "the zero rectangle puts the arrow left of the bounds";
}

TEST(ZQPopMenuButtonTest, LooksFollowHoverWhileEnabledAndState)
{
    ZQPopMenuButton button("Open");
    button.resize(100, 24);
    sendEnter(&button);
    EXPECT_TRUE(button.isHighlightedLook());
    sendLeave(&button);
    EXPECT_FALSE(button.isHighlightedLook());
    button.setEnabled(false);
    sendEnter(&button);
    EXPECT_FALSE(button.isHighlightedLook()) << "disabled: hover keeps the look";
    // The state changes the look even though the button is still disabled; being disabled blocks
    // just the hover.
    button.setState(true);
    EXPECT_TRUE(button.isHighlightedLook());
    EXPECT_TRUE(button.styleSheet().contains("#ffffffff"));
    button.setState(false);
    EXPECT_FALSE(button.isHighlightedLook());
    // A plain button with the same font, flatness and style sheet measures the text alone, so the
    // difference in width is the 45 that the menu button adds. The style sheet is copied after the
    // state went back to false, so both measure the same look.
    QPushButton plain("Open");
    plain.setFont(button.font());
    plain.setFlat(true);
    plain.setStyleSheet(button.styleSheet());
    EXPECT_EQ(button.sizeHint().width(), plain.sizeHint().width() + 45);
}

// Plays both the data source and the delegate of the menu. By default it offers three lines, of
// which index 1 is a separator and index 2 is highlighted, and it records the picked indexes in
// order.
struct Lines : ZQCustomButtonPopMenuViewControllerDataSources, ZQCustomButtonPopMenuViewControllerDelegate {
    int count = 3;
    int separator = 1;
    int highlighted = 2;
    std::vector<int> picked;
    int numberOfLine() override { return count; }
    QString stringForLineAt(int index) override { return QStringLiteral("Line %1").arg(index); }
    bool itemEnableAt(int index) override { return index != 0 || count < 4; }
    bool needInsertSeperateLineAt(int index) override { return index == separator; }
    bool needHightLightLineAt(int index) override { return index == highlighted; }
    void customViewButtonPopDidSelectIndex(int index) override { picked.push_back(index); }
};

TEST(ZQCustomButtonPopMenuTest, LinesComeFromTheDataSource)
{
    auto lines = std::make_shared<Lines>();
    ZQCustomButtonPopMenuViewController menu;
    menu.dataSources = lines;
    menu.delegate = lines;
    // The buttons are built here from the data source, so the source has to be set before this
    // call.
    menu.viewDidLoad();
    const auto buttons = menu.findChildren<ZQPopMenuButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(menu.findChildren<QFrame*>("separator").size(), 1);
    EXPECT_EQ(buttons[0]->text(), "Line 0");
    EXPECT_EQ(buttons[1]->text(), "Line 2");
    EXPECT_FALSE(buttons[0]->state());
    EXPECT_TRUE(buttons[1]->state());
    EXPECT_EQ(buttons[1]->height(), 24);
    buttons[1]->click();
    // The delegate gets the line's index in the data source, 2, and not the button's position, 1.
    EXPECT_EQ(lines->picked, std::vector<int>{2});
}

TEST(ZQCustomButtonPopMenuTest, NoLinesOrNoSourceGiveAnEmptyView)
{
    auto lines = std::make_shared<Lines>();
    lines->count = 0;
    ZQCustomButtonPopMenuViewController empty;
    empty.dataSources = lines;
    empty.viewDidLoad();
    EXPECT_TRUE(empty.findChildren<ZQPopMenuButton*>().isEmpty());
    ZQCustomButtonPopMenuViewController unsourced;
    unsourced.viewDidLoad();
    EXPECT_TRUE(unsourced.findChildren<ZQPopMenuButton*>().isEmpty());
}

}  // namespace
