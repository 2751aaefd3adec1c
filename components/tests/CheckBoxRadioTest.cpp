/*
 * Checks check boxes and radios on two levels: the library functions that write sizes, colours and
 * fonts into a property record, and the views that show a record and react to the pointer. Records
 * come from mark, with single fields changed afterwards where a case needs it. Expected widths are
 * measured with the library's own text function, so they hold for whatever font the machine
 * provides. The tests share the small theme that the fixture loads first.
 */
#include "ComponentTestSupport.h"

#include "controls/ComponentCheckBox.h"
#include "controls/ComponentRadio.h"

using namespace theme;

namespace {

// Only the light lists are filled, and only one font is defined. The check of the XL size relies
// on there being no font token for it, so adding one here could change that result.
QJsonObject fieldTheme()
{
    return app({
        lightDark("3. Components",
                  {value("comp-field/sizeM", 32), value("comp-field/sizeS", 28), value("comp-field/sizeXL", 48),
                   value("comp-field/radius", 4), color("comp-field/colorFill-nor", rgba(255, 255, 255, 1)),
                   color("comp-field/colorBorder-error", rgba(245, 63, 63, 1))},
                  {}),
        lightDark("1. Global Colors",
                  {color("colorText/1", rgba(29, 33, 41, 1)), color("colorText/4", rgba(201, 205, 212, 1))}, {}),
        single("Typography", {value("mac/body-s-regular", font(12, "Inter", "Regular"), "typography")}),
    });
}

std::shared_ptr<ComponentCheckBoxProperty> mark(std::optional<QString> text = std::nullopt, bool help = false,
                                                componentCheckboxType type = componentCheckboxType::unselected,
                                                ComponentSize size = ComponentSize::m)
{
    return std::make_shared<ComponentCheckBoxProperty>(size, ComponentState::normal, false, help, text, type);
}

// A mark of a kind in a state, disabled or not, and the picture it shows then.
struct Look {
    componentCheckboxType type;
    ComponentState state;
    bool disabled;
    const char* image;
};

// Applies state and disabled flag to a fresh record, so cases run on one view do not influence
// each other through a shared record.
std::shared_ptr<ComponentCheckBoxProperty> markWithLook(const Look& look)
{
    auto p = mark(std::nullopt, false, look.type);
    p->state = look.state;
    p->isDisabled = look.disabled;
    return p;
}

// Needs a loaded theme, as the font is looked up by its token. The default width of 1000 leaves
// short titles on one line.
qreal measured(const QString& text, qreal width = 1000)
{
    return ComponentLibrary::sizeOfString(text, ComponentLibrary::shared()->getFontFromKey("mac/body-s-regular"),
                                          width, 0, 0).width();
}

class Marks : public ::testing::Test {
protected:
    void SetUp() override { files.load(fieldTheme()); }
    ThemeFixture files;
};

TEST_F(Marks, CheckBoxStyleAndWidths)
{
    // The parts add up: 32 for the mark, 24 more for the help icon, and for a title its text width
    // plus 4. With both, that is 32 + 24 + text + 4.
    struct Case {
        std::optional<QString> text;
        bool help;
        qreal width;
    } cases[] = {
        {std::nullopt, false, 32},
        {std::nullopt, true, 56},
        {QString("Remember"), false, 32 + measured("Remember") + 4},
        {QString("Remember"), true, 56 + measured("Remember") + 4},
    };
    for (const Case& c : cases) {
        auto p = mark(c.text, c.help);
        // Writes its results into the propertyInfo of the record it is given; no view is involved.
        ComponentLibrary::shared()->configCheckBoxComponent(*p);
        EXPECT_DOUBLE_EQ(p->propertyInfo->viewWidth, c.width);
        EXPECT_EQ(p->propertyInfo->viewHeight, 32);
    }
    auto p = mark(QString("x"));
    ComponentLibrary::shared()->configCheckBoxComponent(*p);
    const CheckBoxPropertyInfo& info = *p->propertyInfo;
    EXPECT_EQ(info.textColor, QColor(29, 33, 41));
    EXPECT_EQ(info.textColor_dis, QColor(201, 205, 212));
    EXPECT_EQ(info.borderColor_error, QColor(245, 63, 63));
    EXPECT_EQ(info.borderWidth, 1);
    EXPECT_EQ(info.cornerRadius, 4);
    EXPECT_EQ(info.textFont.family(), "Inter");

    // Sizes XL and L have no font token: the first configuration keeps the initial font.
    auto large = mark(QString("x"), false, componentCheckboxType::unselected, ComponentSize::xl);
    ComponentLibrary::shared()->configCheckBoxComponent(*large);
    // The theme does supply the XL height of 48, so height and font come out independently: one
    // from the token, one left at its initial value.
    EXPECT_EQ(large->propertyInfo->textFont, ComponentPropertyInfo::systemFont(14));
    EXPECT_EQ(large->propertyInfo->viewHeight, 48);
}

TEST_F(Marks, MaxWidthWrapsTheTitleAndTheHeightFollows)
{
    const QString text = "A title long enough to wrap over three lines here";
    auto p = mark(text);
    // The limit must be set before the configuration, which reads it when it measures the title.
    p->propertyInfo->maxWidth = 100;
    ComponentLibrary::shared()->configCheckBoxComponent(*p);
    const QSizeF wrapped = ComponentLibrary::sizeOfString(text, p->propertyInfo->textFont, 100, 0, 0);
    // With a width limit the extra 4 beside the title is not added: the width is 32 plus the
    // wrapped text, and the height is that of the text instead of the 32 from the size token.
    EXPECT_DOUBLE_EQ(p->propertyInfo->viewWidth, 32 + wrapped.width());
    EXPECT_DOUBLE_EQ(p->propertyInfo->viewHeight, wrapped.height());
    // Makes sure that the title really wrapped; on a single line the checks above would show
    // little.
    EXPECT_GT(wrapped.height(), 40);

    auto shortTitle = mark(QString("Yes"));
    shortTitle->propertyInfo->maxWidth = 100;
    ComponentLibrary::shared()->configCheckBoxComponent(*shortTitle);
    // A title that fits on one line gives 24, not its own text height and not the 32 used without
    // a limit.
    EXPECT_EQ(shortTitle->propertyInfo->viewHeight, 24);
}

TEST_F(Marks, RadioWidths)
{
    // A radio starts at 28 instead of 32 and puts 8 beside its title instead of 4. The help icon
    // adds the same 24: 28 + 24 = 52.
    struct Case {
        std::optional<QString> text;
        bool help;
        qreal width;
    } cases[] = {
        {std::nullopt, false, 28},
        {std::nullopt, true, 52},
        {QString("Portrait"), false, 28 + measured("Portrait") + 8},
    };
    for (const Case& c : cases) {
        auto p = mark(c.text, c.help);
        p->propertyInfo->maxWidth = 10;  // not used by a radio
        ComponentLibrary::shared()->configRadioComponent(*p);
        EXPECT_DOUBLE_EQ(p->propertyInfo->viewWidth, c.width);
        EXPECT_EQ(p->propertyInfo->viewHeight, 32);
    }
}

TEST_F(Marks, TheWidthConstraintTakesWidthsAbove35Only)
{
    struct Case {
        bool radio;
        std::optional<QString> text;
        bool help;
        std::optional<qreal> cap;
        qreal constraint;
    } cases[] = {
        {false, std::nullopt, false, std::nullopt, 100},  // 32 is not above 35
        {false, std::nullopt, true, std::nullopt, 56},
        {false, QString("A rather long title for a box"), false, 80.0, 80},
        {true, std::nullopt, false, std::nullopt, 100},
        {true, std::nullopt, true, std::nullopt, 52},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ComponentMarkView> view;
        if (c.radio) {
            view = std::make_unique<ComponentRadio>();
        } else {
            auto box = std::make_unique<ComponentCheckBox>();
            // The cap exists only on the check box, so it is set before the pointer is moved to
            // the common base type, and before setProperties, which works out the constraint.
            box->maxWidthValue = c.cap;
            view = std::move(box);
        }
        // The 100 acts as a marker: if it is still there afterwards, the view did not touch the
        // constraint. A bare mark of 32 or 28 leaves it, while 56 and 52 replace it.
        view->widthConstraint = 100;
        view->setProperties(mark(c.text, c.help));
        EXPECT_EQ(*view->widthConstraint, c.constraint);
        if (c.cap) {
            // The cap limits the constraint only. The record still holds the full width, which is
            // above 80 for the long title.
            EXPECT_GT(view->properties()->propertyInfo->viewWidth, *c.cap);
        }
    }
}

TEST_F(Marks, CheckBoxImagesByMarkStateAndDisabledFlag)
{
    // The disabled flag wins over the state: a selected mark under the pointer shows
    // checkbox_sel_dis. Pressed has no picture of its own, so an enabled mark falls back to
    // checkbox_default_nor even when it is selected.
    const Look cases[] = {
        {componentCheckboxType::unselected, ComponentState::normal, false, "checkbox_default_nor"},
        {componentCheckboxType::unselected, ComponentState::hover, false, "checkbox_default_hov"},
        {componentCheckboxType::indeterminate, ComponentState::hover, false, "checkbox_Indet_hov"},
        {componentCheckboxType::selected, ComponentState::normal, false, "checkbox_sel_nor"},
        {componentCheckboxType::selected, ComponentState::hover, true, "checkbox_sel_dis"},
        {componentCheckboxType::selected, ComponentState::pressed, false, "checkbox_default_nor"},
        {componentCheckboxType::indeterminate, ComponentState::pressed, true, "checkbox_Indet_dis"},
    };
    ComponentCheckBox box;
    for (const Look& c : cases) {
        box.setProperties(markWithLook(c));
        EXPECT_EQ(box.imageName(), c.image);
        // A correct name is not enough; the picture behind it must also load.
        EXPECT_FALSE(box.checkboxImage->pixmap().isNull()) << c.image;
    }
    // This switch is shared by the whole library and selects pictures with the _orlo suffix. The
    // next ThemeFixture resets it, so it does not leak into later tests.
    ComponentLibrary::shared()->isOrloPDFApp = true;
    auto p = mark();
    p->state = ComponentState::hover;
    box.setProperties(p);
    EXPECT_EQ(box.imageName(), "checkbox_default_hov_orlo");
}

TEST_F(Marks, RadioImagesShowNoMixedLook)
{
    // An indeterminate radio shows radio_default_nor whatever else is set, here even while hovered
    // and disabled. A pressed one falls back to the same picture, also when selected.
    const Look cases[] = {
        {componentCheckboxType::unselected, ComponentState::hover, false, "radio_default_hov"},
        {componentCheckboxType::unselected, ComponentState::normal, true, "radio_default_dis"},
        {componentCheckboxType::indeterminate, ComponentState::hover, true, "radio_default_nor"},
        {componentCheckboxType::selected, ComponentState::hover, false, "radio_sel_hov"},
        {componentCheckboxType::selected, ComponentState::pressed, false, "radio_default_nor"},
    };
    ComponentRadio radio;
    for (const Look& c : cases) {
        radio.setProperties(markWithLook(c));
        EXPECT_EQ(radio.imageName(), c.image);
    }
}

// Holds one view in a shown window and counts its reports. The window must be declared before the
// view, because it is the parent in the view's initialiser and deletes the view at the end.
template <typename View>
struct Shown {
    QWidget window;
    View* view = new View(&window);
    QObject target;
    int actions = 0;

    explicit Shown(std::shared_ptr<ComponentCheckBoxProperty> p)
    {
        view->resize(160, 32);
        view->setProperties(std::move(p));
        // The callback captures this, so it is valid only as long as this object lives and stays
        // in place.
        view->setTarget(&target, [this](View* sender) {
            EXPECT_EQ(sender, view);
            ++actions;
        });
        window.show();
    }
};

TEST_F(Marks, CheckBoxClicksToggleAndReport)
{
    // Starts from the mixed mark to cover the full path: the first click selects it, the second
    // clears it. Clicking never brings the mixed mark back.
    Shown<ComponentCheckBox> s(mark(QString("Mixed"), false, componentCheckboxType::indeterminate));
    hover(s.view);
    EXPECT_EQ(s.view->properties()->state, ComponentState::hover);
    EXPECT_EQ(s.view->imageName(), "checkbox_Indet_hov");
    click(s.view);
    EXPECT_EQ(s.view->properties()->checkboxType, componentCheckboxType::selected);
    // The click also ends the hover look, although no leave event was sent.
    EXPECT_EQ(s.view->properties()->state, ComponentState::normal);
    click(s.view);
    EXPECT_EQ(s.view->properties()->checkboxType, componentCheckboxType::unselected);
    EXPECT_EQ(s.actions, 2);
    unhover(s.view);
    EXPECT_EQ(s.view->properties()->state, ComponentState::normal);
}

TEST_F(Marks, ADisabledCheckBoxIgnoresHoverAndClicks)
{
    auto p = mark(QString("Off"), false, componentCheckboxType::selected);
    p->isDisabled = true;
    // The test keeps p, and the view works on the same record, so the checks below can read p
    // directly.
    Shown<ComponentCheckBox> s(p);
    hover(s.view);
    click(s.view);
    EXPECT_EQ(p->state, ComponentState::normal);
    EXPECT_EQ(p->checkboxType, componentCheckboxType::selected);
    EXPECT_EQ(s.actions, 0);
    EXPECT_EQ(s.view->imageName(), "checkbox_sel_dis");
    EXPECT_EQ(s.view->titleLabel->textColor(), p->propertyInfo->textColor_dis);
}

TEST_F(Marks, AClickOnTheVisibleHelpIconIsTheIconsOwn)
{
    Shown<ComponentCheckBox> s(mark(QString("Help"), true));
    // The centre of the icon in its parent's coordinates. The click is sent to the view at that
    // point, so the view itself has to decide whether the icon takes it.
    const QPoint onIcon = s.view->helpTooltips->geometry().center();
    click(s.view, onIcon);
    EXPECT_EQ(s.view->properties()->checkboxType, componentCheckboxType::unselected);
    EXPECT_EQ(s.actions, 0);
    // The same point toggles once the icon is hidden.
    s.view->properties()->showhelp = false;
    // Without the reload the icon would not be hidden, as the flag was only changed in the record.
    s.view->reloadData();
    click(s.view, onIcon);
    EXPECT_EQ(s.view->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_EQ(s.actions, 1);
}

TEST_F(Marks, TheTooltipMovesToTheHelpIconWhenItIsShown)
{
    ComponentCheckBox box;
    box.setToolTip(QString("Whole box"));
    EXPECT_EQ(box.toolTip(), QString("Whole box"));
    box.setProperties(mark(QString("Help"), true));
    // Showing the icon does not move a tooltip that is already set; the next setToolTip call does,
    // and it clears the one on the box.
    EXPECT_EQ(box.toolTip(), QString("Whole box"));
    box.setToolTip(QString("Only the icon"));
    EXPECT_FALSE(box.toolTip());
    EXPECT_EQ(box.helpTooltips->toolTip(), QString("Only the icon"));
}

TEST_F(Marks, ATitleOnlyWhenThereIsText)
{
    ComponentCheckBox box;
    box.setProperties(mark(QString("Shown")));
    // The box is never shown, so isVisibleTo asks whether the label would be visible if the box
    // were.
    EXPECT_TRUE(box.titleLabel->isVisibleTo(&box));
    // The space to the right of the label is 4 here and 20 in the second case, where the help icon
    // is shown.
    EXPECT_EQ(box.labelRightConst, 4);
    box.setProperties(mark(std::nullopt, true));
    EXPECT_FALSE(box.titleLabel->isVisibleTo(&box));
    EXPECT_TRUE(box.helpTooltips->isVisibleTo(&box));
    EXPECT_EQ(box.labelRightConst, 20);
    EXPECT_EQ(box.titleLabel->lineBreakMode(), LineBreakMode::byTruncatingTail);
    // The field is only stored on assignment; the label takes it over at the reload.
    box.labelLineBreakMode = LineBreakMode::byWordWrapping;
    box.reloadData();
    EXPECT_EQ(box.titleLabel->lineBreakMode(), LineBreakMode::byWordWrapping);
}

// A radio does not know its group. It selects itself and reports, and the owner's callback has to
// clear the others and reload them.
TEST_F(Marks, RadioClicksAlwaysSelectAndTheOwnerKeepsTheGroup)
{
    QWidget window;
    QObject owner;
    QList<ComponentRadio*> group;
    int actions = 0;
    for (int i = 0; i < 2; ++i) {
        auto* radio = new ComponentRadio(&window);
        radio->setGeometry(0, i * 40, 120, 32);
        radio->setProperties(mark(QString("Option %1").arg(i), false,
                                  i == 0 ? componentCheckboxType::selected : componentCheckboxType::unselected));
        // The group is captured by reference, so the callback sees both radios at click time
        // although the list is still being filled here.
        radio->setTarget(&owner, [&](ComponentRadio* sender) {
            ++actions;
            for (ComponentRadio* other : group) {
                other->properties()->checkboxType =
                    other == sender ? componentCheckboxType::selected : componentCheckboxType::unselected;
                other->reloadData();
            }
        });
        group << radio;
    }
    window.show();
    click(group[0]);
    EXPECT_EQ(group[0]->properties()->checkboxType, componentCheckboxType::selected);
    // A click on the radio that is already selected is reported as well.
    EXPECT_EQ(actions, 1);
    click(group[1]);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(group[1]->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_EQ(group[0]->properties()->checkboxType, componentCheckboxType::unselected);
    EXPECT_EQ(group[0]->imageName(), "radio_default_nor");

    // Without the owner's help the first radio would stay selected.
    group[0]->setTarget(&owner, [&](ComponentRadio*) { ++actions; });
    group[1]->setTarget(&owner, [&](ComponentRadio*) { ++actions; });
    click(group[0]);
    EXPECT_EQ(group[1]->properties()->checkboxType, componentCheckboxType::selected);
}

}  // namespace
