/*
 * Tests the watermark template card through its visible parts and its callbacks. A test builds a
 * property record with templ(), hands it to the view, and then drives it with simulated pointer
 * events or by changing the record and reloading. The view keeps using the same shared record, so
 * a state change can be read back from it. Edit and delete clicks go to the delegate, while clicks
 * on the card itself go to the target's action.
 */
#include "CardTestSupport.h"

#include "cards/ComponentCardWatermark.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"

namespace {

class WatermarkCard : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    ThemeFixture files;
};

class TemplateListener : public QObject, public ComponentCardWatermarkDelegate {
public:
    QStringList calls;
    void componentSliderDidEdit(ComponentCardWatermark*) override { calls.append("edit"); }
    void componentSliderDidDelete(ComponentCardWatermark*) override { calls.append("delete"); }
};

QImage picture(QColor colour)
{
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The defaults describe the plainest card: a red picture, the title Draft, no edit or delete icon
// and no check box.
std::shared_ptr<ComponentCardWMProperty> templ(ComponentState state = ComponentState::normal, bool hideCheck = true,
                                               std::optional<QImage> edit = std::nullopt)
{
    return std::make_shared<ComponentCardWMProperty>(state, picture(Qt::red), std::nullopt, QString("Draft"), edit,
                                                     std::nullopt, hideCheck);
}

// The listener is declared before the view and so outlives it, as the view refers to it both as
// delegate and as target.
struct Card {
    Card()
    {
        view.resize(160, 140);
        // isVisible() is true only when the parents are shown too, so the checks on child widgets
        // need the card itself on screen.
        view.show();
        view.delegate = &listener;
        view.setTarget(&listener, [this](ComponentCardWatermark*) { ++clicks; });
    }
    TemplateListener listener;
    ComponentCardWatermark view;
    int clicks = 0;
};

TEST_F(WatermarkCard, LooksPerState)
{
    struct Case {
        ComponentState state;
        bool hideCheck;
        bool check, buttons;
        const char* label;
        int width;
    };
    // The two pressed rows differ only in hideCheck: the border, label colour and buttons follow
    // the state alone, and the check box needs the pressed state and hideCheck off.
    const QList<Case> cases{
        {ComponentState::normal, true, false, false, "colorText/2", 0},
        {ComponentState::hover, true, false, true, "colorText/2", 1},
        {ComponentState::pressed, true, false, true, "colorPrimary/text", 2},
        {ComponentState::pressed, false, true, true, "colorPrimary/text", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        Card card;
        card.view.setProperties(templ(c.state, c.hideCheck));
        EXPECT_EQ(card.view.checkBoxView->isVisible(), c.check);
        EXPECT_EQ(card.view.editButton->isVisible(), c.buttons);
        EXPECT_EQ(card.view.deleteButton->isVisible(), c.buttons);
        EXPECT_EQ(card.view.contendBox->borderWidth, c.width);
        EXPECT_EQ(card.view.infoLabel->palette().color(QPalette::WindowText), tokenColor(c.label));
        if (c.state == ComponentState::pressed) {
            // Holds for both pressed rows, so the box is marked as selected even while it is
            // hidden.
            EXPECT_EQ(card.view.checkBoxView->properties()->checkboxType, componentCheckboxType::selected);
        }
        EXPECT_EQ(card.view.infoLabel->text(), "Draft");
        EXPECT_FALSE(card.view.iconImage->isHidden());
        EXPECT_TRUE(card.view.bgImage->isHidden());
    }
}

TEST_F(WatermarkCard, ButtonsReachTheDelegateAndClicksTheTarget)
{
    Card card;
    card.view.setProperties(templ());
    // The buttons appear only in the hover and pressed states, so the pointer has to enter before
    // they can be clicked.
    hover(&card.view);
    click(card.view.editButton->contendButton);
    click(card.view.deleteButton->contendButton);
    EXPECT_EQ(card.listener.calls, (QStringList{"edit", "delete"}));
    // A click on a button must stay with the button and not count as a click on the card around
    // it.
    EXPECT_EQ(card.clicks, 0);
    // The buttons return to normal after a click.
    EXPECT_EQ(card.view.editButton->properties()->state, ComponentState::normal);
    click(&card.view, QPoint(80, 70));
    EXPECT_EQ(card.clicks, 1);
    // The click is only reported. The card stays in hover, and turning it to pressed is left to
    // the caller.
    EXPECT_EQ(card.view.properties()->state, ComponentState::hover);
}

TEST_F(WatermarkCard, PressedSurvivesLeaving)
{
    Card card;
    auto record = templ();
    card.view.setProperties(record);
    hover(&card.view);
    // Writing to the shared record changes nothing on screen until reloadData() is called.
    record->state = ComponentState::pressed;
    card.view.reloadData();
    unhover(&card.view);
    EXPECT_EQ(record->state, ComponentState::pressed);
    EXPECT_EQ(card.view.contendBox->borderWidth, 2);
    hover(&card.view);
    // Neither leaving nor entering may overwrite pressed; it ends when the caller sets another
    // state, after which hover and normal alternate again.
    EXPECT_EQ(record->state, ComponentState::pressed);
    record->state = ComponentState::normal;
    card.view.reloadData();
    hover(&card.view);
    unhover(&card.view);
    EXPECT_EQ(record->state, ComponentState::normal);
}

TEST_F(WatermarkCard, MissingEditIconKeepsTheOldIcon)
{
    Card card;
    const QImage pencil = picture(Qt::blue);
    card.view.setProperties(templ(ComponentState::normal, true, pencil));
    ASSERT_TRUE(card.view.editButton->properties()->icon);
    EXPECT_EQ(*card.view.editButton->properties()->icon, pencil);
    // This record has no edit icon, which means no change rather than removal, so the button keeps
    // the blue one from the record before.
    card.view.setProperties(templ());
    ASSERT_TRUE(card.view.editButton->properties()->icon);
    EXPECT_EQ(*card.view.editButton->properties()->icon, pencil);
    EXPECT_FALSE(card.view.deleteButton->properties()->icon);
}

TEST_F(WatermarkCard, ToolTipsAndMissingTokens)
{
    Card card;
    card.view.updatePlaceholder(QString("Edit"), std::nullopt);
    EXPECT_EQ(card.view.editButton->toolTip(), QString("Edit"));
    EXPECT_FALSE(card.view.deleteButton->toolTip());

    auto record = templ();
    card.view.setProperties(record);
    // Taken before the theme changes, to compare with the value after the reload.
    const QColor hover = record->propertyInfo->textColor_hov;
    // Loads the theme without these two tokens; the rest still resolve.
    files.load(cardTheme({"colorText/2", "mac/body-s-medium"}));
    card.view.uiThemeChanged();
    // The two colours react differently to the missing token: textColor turns clear, while
    // textColor_hov keeps the value it had.
    EXPECT_EQ(record->propertyInfo->textColor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(record->propertyInfo->textColor_hov, hover);
    EXPECT_EQ(card.view.imageBorderColor, tokenColor("colorBorder/divider"));
    // A record filled without the medium font keeps the label's font when active.
    auto fresh = templ();
    card.view.setProperties(fresh);
    EXPECT_FALSE(fresh->propertyInfo->textFont_active);
    const QFont before = card.view.infoLabel->font();
    fresh->state = ComponentState::pressed;
    card.view.reloadData();
    EXPECT_EQ(card.view.infoLabel->font(), before);
}

}  // namespace
