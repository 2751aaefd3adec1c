/*
 * Checks the addon beside a text input, first alone and then as the pair built around an input by
 * the composite view. Each test hands a record to a view in a shown window, then looks at rendered
 * pixels, at the layout values on the view, or at what was written back into the record. Expected
 * colours are looked up in the loaded theme by key, so the fixture has to load the theme before a
 * view is built. Records are shared with the views, which is why some tests change one in place
 * and reload.
 */
#include "InputTestSupport.h"

#include "inputs/ComponentInputWithAddon.h"

using namespace theme;

namespace {

class Addon : public ::testing::Test {
protected:
    void SetUp() override { files.load(inputTheme()); }
    ThemeFixture files;
};

// An addon in a shown window, with its record and a click counter. The window owns the view and
// deletes it. The click action captures this object's address, so it must stay where it was built
// and not be copied.
struct ShownAddon {
    QWidget window;
    ComponentInputAddon* view = new ComponentInputAddon(&window);
    std::shared_ptr<ComponentInputAddonProperty> record;
    QObject target;
    int clicks = 0;

    ShownAddon(InputAddonType type, bool before, bool onlyRead = false, bool disabled = false,
               ComponentState state = ComponentState::normal)
        : record(std::make_shared<ComponentInputAddonProperty>(ComponentSize::m, state, disabled, before, onlyRead,
                                                               type, std::nullopt, std::nullopt, QString("http://")))
    {
        // The pixel checks rely on this size: 79 is the last column, 31 the last row, and 16 is
        // half the height.
        view->setGeometry(0, 0, 80, 32);
        view->setProperties(record);
        view->setTarget(&target, [this](ComponentInputAddon*) { ++clicks; });
        window.show();
    }
};

// Tells the look apart by three pixels. The last two rows set the precedence: a read-only addon
// that is hovered keeps the normal colours, and a disabled one shows the disabled colours even
// when it is read-only and pressed.
TEST_F(Addon, LooksByStateReadOnlyAndDisabled)
{
    struct Case {
        ComponentState state;
        bool onlyRead, disabled;
        const char* fill;
        const char* border;
    } cases[] = {
        {ComponentState::normal, false, false, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {ComponentState::hover, false, false, "comp-field/colorFill-hov", "comp-field/colorBorder-hov"},
        {ComponentState::pressed, false, false, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {ComponentState::hover, true, false, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {ComponentState::pressed, true, true, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
    };
    for (const Case& c : cases) {
        ShownAddon s(InputAddonType::text, true, c.onlyRead, c.disabled, c.state);
        const QImage image = rendered(s.view);
        // Column 6 lies inside the border and left of the text, which starts 12 in for this type,
        // so it shows the bare fill.
        EXPECT_EQ(image.pixelColor(6, 16), keyColor(c.fill)) << c.fill;
        EXPECT_EQ(image.pixelColor(0, 16), keyColor(c.border)) << c.border;
        EXPECT_EQ(image.pixelColor(40, 0), keyColor(c.border)) << c.border;
    }
    // The label type has no look at all: nothing is painted behind its text, so the edge pixel
    // stays transparent.
    ShownAddon label(InputAddonType::label, true);
    EXPECT_FALSE(label.view->currentLook());
    const QImage nothing = rendered(label.view);
    EXPECT_EQ(nothing.pixelColor(0, 16).alpha(), 0);
}

// The addon and the input are meant to read as one box. An addon before the input keeps its border
// and round corners on the left, one after it on the right, and the side where they meet has
// neither.
TEST_F(Addon, TheEdgeTowardTheInputHasNoBorderAndSquareCorners)
{
    struct Case {
        bool before;
        Qt::LayoutDirection direction;
        bool borderLeft, borderRight, roundTopLeft, roundTopRight, roundBottomRight;
    } cases[] = {
        {true, Qt::LeftToRight, true, false, true, false, false},
        {false, Qt::LeftToRight, false, true, false, true, true},
        // Before the input right to left: the right-of-input path with the left side's radii.
        {true, Qt::RightToLeft, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        ShownAddon s(InputAddonType::text, c.before);
        s.view->setLayoutDirection(c.direction);
        const QImage image = rendered(s.view);
        const QColor border = keyColor("comp-field/colorBorder-nor");
        const QColor fill = keyColor("comp-field/colorFill-nor");
        EXPECT_EQ(image.pixelColor(0, 16) == border, c.borderLeft) << c.before << int(c.direction);
        EXPECT_EQ(image.pixelColor(79, 16) == border, c.borderRight) << c.before << int(c.direction);
        // With no border on the right, the fill must run on up to the edge; a border merely moved
        // one pixel inward would show up here.
        if (!c.borderRight) {
            EXPECT_EQ(image.pixelColor(78, 16), fill);
        }
        // A transparent corner pixel means a rounded corner, since a square one is painted right
        // into the corner.
        EXPECT_EQ(image.pixelColor(0, 0).alpha() == 0, c.roundTopLeft) << c.before << int(c.direction);
        EXPECT_EQ(image.pixelColor(79, 0).alpha() == 0, c.roundTopRight) << c.before << int(c.direction);
        EXPECT_EQ(image.pixelColor(79, 31).alpha() == 0, c.roundBottomRight) << c.before << int(c.direction);
    }
}

// A label has no box, so its text starts flush at the outer side and keeps 8 only toward the
// input. A dropdown reserves 8 + 4 + 16 = 28 on the right, where its arrow is shown, against 8 on
// the left.
TEST_F(Addon, LabelInsetsAndAlignment)
{
    struct Case {
        InputAddonType type;
        bool before;
        qreal left, right;
        bool label, arrow, icon;
    } cases[] = {
        {InputAddonType::label, true, 0, 8, true, false, false},
        {InputAddonType::label, false, 8, 0, true, false, false},
        {InputAddonType::text, true, 12, 12, true, false, false},
        {InputAddonType::dropdown, true, 8, 8 + 4 + 16, true, true, false},
        {InputAddonType::icon, true, 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        ShownAddon s(c.type, c.before);
        EXPECT_EQ(s.view->labelLeftConst, c.left) << int(c.type);
        EXPECT_EQ(s.view->labelRightConst, c.right) << int(c.type);
        EXPECT_EQ(s.view->titleLabel->isVisibleTo(s.view), c.label);
        EXPECT_EQ(s.view->dropDownImage->isVisibleTo(s.view), c.arrow);
        EXPECT_EQ(s.view->iconImage->isVisibleTo(s.view), c.icon);
        // Holds for the icon type as well: its title is hidden but still receives the record's
        // text.
        EXPECT_EQ(s.view->titleLabel->stringValue(), "http://");
    }
    // Changing the text in place updates the label, not the width.
    ShownAddon s(InputAddonType::text, true);
    // The width was resolved when the record was set. A reload does not measure again, so the
    // longer text leaves it unchanged.
    const qreal width = s.record->propertyInfo->viewWidth;
    s.record->text = "https://";
    s.view->reloadData();
    EXPECT_EQ(s.view->titleLabel->stringValue(), "https://");
    EXPECT_EQ(s.record->propertyInfo->viewWidth, width);
}

// Clicks reach the target only when the addon is neither read-only nor disabled. Hovering follows
// a different rule: a read-only addon still records the hover state, although it is painted as
// normal, while a disabled one stays normal.
TEST_F(Addon, ClicksAndHover)
{
    ShownAddon clickable(InputAddonType::text, false);
    click(clickable.view);
    EXPECT_EQ(clickable.clicks, 1);
    EXPECT_EQ(clickable.record->state, ComponentState::normal);  // a click never presses
    hover(clickable.view);
    EXPECT_EQ(clickable.record->state, ComponentState::hover);
    unhover(clickable.view);
    EXPECT_EQ(clickable.record->state, ComponentState::normal);
    for (auto [onlyRead, disabled] : {std::pair{true, false}, std::pair{false, true}}) {
        ShownAddon s(InputAddonType::text, false, onlyRead, disabled);
        click(s.view);
        EXPECT_EQ(s.clicks, 0);
        hover(s.view);
        EXPECT_EQ(s.record->state, disabled ? ComponentState::normal : ComponentState::hover);
    }
    // Two plainly different colours, so that one pixel tells which of the two icons is shown.
    QImage icon(16, 16, QImage::Format_ARGB32), iconDis(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    iconDis.fill(Qt::gray);
    ShownAddon withIcon(InputAddonType::icon, true, false, true);
    withIcon.record->iconImage = icon;
    withIcon.record->iconImage_dis = iconDis;
    // The icons were put into the record after the view had already shown it, so they appear only
    // with this reload.
    withIcon.view->reloadData();
    EXPECT_EQ(withIcon.view->iconImage->pixmap().toImage().pixelColor(4, 4), QColor(Qt::gray));
    EXPECT_EQ(withIcon.view->titleLabel->textColor(), keyColor("comp-field/colorText-filled-dis"));
}

// The composite view in a shown window, set up like the single addon above. The window owns the
// view.
struct ShownWithAddon {
    QWidget window;
    ComponentInputWithAddon* view = new ComponentInputWithAddon(&window);
    std::shared_ptr<ComponentInputWithAddonProperty> record;

    ShownWithAddon(InputWithAddonType type, bool disabled = false, ComponentSize size = ComponentSize::m)
        : record(std::make_shared<ComponentInputWithAddonProperty>(size, disabled, type))
    {
        view->setGeometry(0, 0, 360, 32);
        view->setProperties(record);
        window.show();
    }
    // The resolved style of the inner input, where the corner radii set by the composite can be
    // read.
    const InputPropertyInfo& input() const { return *view->inputProperty->propertyInfo; }
};

// The type decides both addons and the input's corners. Beside plain labels the input keeps its
// radius of 4; beside boxed addons it is 0, so the edges join. The addon before the input is
// read-only for each type, while the one after it takes clicks only for button and dropdown.
TEST_F(Addon, InputWithAddonsByType)
{
    struct Case {
        InputWithAddonType type;
        InputAddonType before, after;
        const char* afterText;
        bool afterClickable;
        qreal inputRadius;
    } cases[] = {
        {InputWithAddonType::label, InputAddonType::label, InputAddonType::label, ".com", false, 4},
        {InputWithAddonType::button, InputAddonType::text, InputAddonType::text, "Submit", true, 0},
        {InputWithAddonType::dropdown, InputAddonType::text, InputAddonType::dropdown, ".com", true, 0},
    };
    for (const Case& c : cases) {
        ShownWithAddon s(c.type);
        const ComponentInputAddonProperty& before = *s.view->leftAddonProperty;
        const ComponentInputAddonProperty& after = *s.view->rightAddonProperty;
        EXPECT_EQ(before.addonType, c.before);
        EXPECT_TRUE(before.onlyRead);
        EXPECT_TRUE(before.addOnBefore);
        EXPECT_EQ(*before.text, "http://");
        EXPECT_EQ(after.addonType, c.after);
        EXPECT_EQ(*after.text, c.afterText);
        EXPECT_EQ(after.onlyRead, !c.afterClickable);
        EXPECT_FALSE(after.addOnBefore);
        EXPECT_EQ(s.view->leftAddonWidthConst, before.propertyInfo->viewWidth);
        EXPECT_EQ(s.view->rightAddonWidthConst, after.propertyInfo->viewWidth);
        // The resolved width is fractional but a widget's is whole, so it is rounded up: 52.3
        // becomes 53 and the text is not cut.
        EXPECT_EQ(s.view->leftAddon->width(), qCeil(before.propertyInfo->viewWidth));
        EXPECT_EQ(s.input().cornerRadius_topLeft, c.inputRadius);
        EXPECT_EQ(s.input().cornerRadius_bottomRight, c.inputRadius);
        EXPECT_EQ(s.record->propertyInfo->viewHeight, 32);
        EXPECT_TRUE(s.view->inputProperty->showClear);
        EXPECT_EQ(*s.view->inputProperty->placeholder, "Please enter...");
        click(s.view->rightAddon);  // reaches the composite, which changes nothing
        // A theme change resolves the input's style anew, and the squared corners must survive it
        // rather than fall back to the input's own radius.
        s.view->uiThemeChanged();
        EXPECT_EQ(s.input().cornerRadius_topLeft, c.inputRadius);
    }
}

// Disabling the composite disables both addons, the input and its clear button. A new size takes
// effect only when the record is set again, even though it is the same object: the height then
// goes from 32 to 28 and the size reaches the parts.
TEST_F(Addon, InputWithAddonsDisabledAndResized)
{
    ShownWithAddon s(InputWithAddonType::dropdown, true);
    EXPECT_TRUE(s.view->leftAddonProperty->isDisabled);
    EXPECT_TRUE(s.view->rightAddonProperty->isDisabled);
    EXPECT_TRUE(s.view->inputProperty->isDisabled);
    EXPECT_FALSE(s.view->inputView->clearButton->isEnabled());
    s.record->size = ComponentSize::s;
    EXPECT_EQ(s.record->propertyInfo->viewHeight, 32);  // in place: nothing yet
    s.view->setProperties(s.record);
    EXPECT_EQ(s.record->propertyInfo->viewHeight, 28);
    EXPECT_EQ(s.view->rightAddonProperty->size, ComponentSize::s);
    EXPECT_EQ(s.view->inputProperty->size, ComponentSize::s);
}

}  // namespace
