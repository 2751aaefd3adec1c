// The hover-reporting buttons, the link button, the image-and-title button and the centred
// button cell: callbacks under synthetic events, looks by state and the cell's geometry.

#include "widgets/ZQButtons.h"

#include "ControlsTestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace controls_test;

// Runs one button through a synthetic enter and leave and returns what its callback reported. Each
// report ends in a space, so a repeated or missing one shows in the string: entering twice would
// give "in in out ". A type fits the template if it has resize() and a mouseMoveCallback taking a
// bool.
template <class Button>
std::string hoverCalls()
{
    Button button;
    button.resize(60, 24);
    std::string calls;
    button.mouseMoveCallback = [&calls](bool inside) { calls += inside ? "in " : "out "; };
    sendEnter(&button);
    sendLeave(&button);
    return calls;
}

TEST(HoverButtonsTest, ReportEnteringAndLeavingOnce)
{
    EXPECT_EQ(hoverCalls<ZQButton>(), "in out ");
    EXPECT_EQ(hoverCalls<ZQCustomButton>(), "in out ");
}

TEST(HoverButtonsTest, CoverButtonReportsEnterMoveExit)
{
    ZQCoverButton button;
    button.resize(60, 24);
    std::string calls;
    // The enum's integer is appended, so "0112" means enter is 0, the two moves are 1 each and
    // exit is 2. Renumbering ZQCoverAction breaks the expectation below.
    button.coverAction = [&calls](ZQCoverButton*, ZQCoverAction action) { calls += std::to_string(int(action)); };
    sendEnter(&button);
    sendMouse(&button, QEvent::MouseMove);
    sendMouse(&button, QEvent::MouseMove);
    sendLeave(&button);
    EXPECT_EQ(calls, "0112");
}

// The pressed veil, by pixels: square without a corner radius, rounded with one.
TEST(HoverButtonsTest, PressedButtonIsVeiledInsideItsCorners)
{
    for (const std::optional<qreal> radius : {std::optional<qreal>(), std::optional<qreal>(10.0)}) {
        SCOPED_TRACE(radius ? "rounded" : "square");
        ZQCustomButton button;
        button.setFlat(true);
        // A plain white background without a border keeps the style's own frame out of the corner
        // pixel that is compared below.
        button.setStyleSheet("QPushButton { background: white; border: none; }");
        button.resize(60, 30);
        button.cornerRadius = radius;
        QImage up(button.size(), QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so both images start white. Whatever the button
        // leaves unpainted then compares equal.
        up.fill(Qt::white);
        button.render(&up);
        button.setDown(true);
        QImage down(button.size(), QImage::Format_ARGB32);
        down.fill(Qt::white);
        button.render(&down);
        EXPECT_LT(qGray(down.pixel(30, 15)), qGray(up.pixel(30, 15))) << "the middle darkens";
        // With radius 10 the corner arc is centred on (10, 10). Pixel (0, 0) lies about 14 away,
        // outside the arc, and must keep its shade. Without a radius !radius is true and the
        // corner must darken.
        EXPECT_EQ(qGray(down.pixel(0, 0)) < qGray(up.pixel(0, 0)), !radius) << "the corner only when square";
    }
}

TEST(HyperLinkButtonTest, TitleIsUnderlined)
{
    HyperLinkButton button;
    EXPECT_EQ(button.title(), "");
    button.setTitle("Learn more");
    EXPECT_EQ(button.title(), "Learn more");
    EXPECT_TRUE(button.font().underline());
}

TEST(ZQImageTitleButtonTest, IconFollowsStateAndDisabledLookDims)
{
    ZQImageTitleButton button;
    button.resize(80, 60);
    button.setSelectImageName("selected");
    button.setImageName("normal");  // overwrites the selected name too
    EXPECT_EQ(button.selectImageName(), "normal");
    button.setSelectImageName("selected");
    EXPECT_EQ(button.shownImageName(), "normal");
    button.setState(true);
    EXPECT_EQ(button.shownImageName(), "selected");
    EXPECT_TRUE(button.contentButton()->isChecked());

    int clicks = 0;
    button.action = [&clicks](ZQImageTitleButton*, QAbstractButton*) { ++clicks; };
    // The click must reach action once and change neither state() nor the check mark. An owner
    // that wants a toggle has to call setState itself.
    button.contentButton()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.state()) << "a click leaves the state to the owner";
    EXPECT_TRUE(button.contentButton()->isChecked());

    button.setIsEnabled(false);
    // The casts give the list one element type, as the three accessors return different widget
    // classes.
    for (QWidget* view : {static_cast<QWidget*>(button.iconImage()), static_cast<QWidget*>(button.titleLabel()),
                          static_cast<QWidget*>(button.contentButton())}) {
        EXPECT_FALSE(view->isEnabled());
        EXPECT_DOUBLE_EQ(ZQViewAlpha(view), 0.5);
    }
    button.setIsEnabled(true);
    EXPECT_DOUBLE_EQ(ZQViewAlpha(button.titleLabel()), 1.0);
    button.setTitle("Convert");
    EXPECT_TRUE(button.titleLabel()->text().contains("Convert"));
}

TEST(ZQButtomCellTest, ImageAndTitleAreCentredAsOneGroup)
{
    struct Case {
        const char* name;
        QSizeF image, title;
        qreal imageX, titleX;
    };
    // Both rows fit a group 8 wider than image and title together, centred in the 100 wide cell.
    // With the image, (100 - (16 + 40 + 8)) / 2 = 18, and the title starts at 18 + 16 + 4 = 38.
    // Without it, (100 - 48) / 2 = 26 and the title starts at 30.
    const Case cases[] = {
        {"image and title", {16, 16}, {40, 14}, 18, 38},
        {"title only", {0, 0}, {40, 14}, 26, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF image = ZQButtomCell::imageRect(c.image, c.title, {100, 30}, 30);
        const QRectF title = ZQButtomCell::titleRect(c.image, c.title, {100, 30});
        EXPECT_DOUBLE_EQ(image.x(), c.imageX);
        EXPECT_DOUBLE_EQ(title.x(), c.titleX);
        // Each title is 14 high in a cell of 30, hence (30 - 14) / 2 = 8.
        EXPECT_DOUBLE_EQ(title.y(), 8);
        EXPECT_DOUBLE_EQ(image.y(), (30 - c.image.height()) / 2);
    }
}

}  // namespace
