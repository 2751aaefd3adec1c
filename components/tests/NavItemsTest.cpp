/*
 * Tests the navigation widgets: the bar item, the side bar item, the placeholder with picture and
 * texts, and the floating toolbar's record. The pattern is the same for the widgets: build a
 * record, hand it over with setProperties, send mouse events, then read the state the widget wrote
 * into the record and the colours, images and positions of its children. The record is shared both
 * ways, so a test may also change it directly and then call refreshUI or reloadData to have it
 * shown. Clicks arrive through a target callback that adds to a counter in the fixture.
 */
#include "ComponentTestSupport.h"

#include "base/ComponentTextLabel.h"
#include "base/ImageTinting.h"
#include "inputs/InputParts.h"
#include "navigation/ComponentEmpty.h"
#include "navigation/ComponentFloatingToolbar.h"
#include "navigation/ComponentNavBarItem.h"
#include "navigation/ComponentSideBarItem.h"
#include "navigation/NavigationParts.h"

#include <QMouseEvent>

using namespace theme;

namespace {

QJsonObject navTheme()
{
    QJsonArray colours;
    // Red rises by 20 with each key, from 30 for the hover fill and 50 for the pressed fill up to
    // 170, so a widget that picks the wrong key yields a different colour.
    int n = 10;
    for (const char* key : {"colorFill/hov-opacity", "colorFill/pres-opacity", "colorPrimary/bg-active",
                            "colorText/1", "colorPrimary/text", "colorPrimary/textLight",
                            "colorPicture/empty-textDefault", "colorPicture/empty-textSecondary"})
        colours.append(color(key, rgba(n += 20, 100, 100, 1)));
    // Light and dark get the same list, so the results do not depend on the appearance in force.
    return app({
        lightDark("1. Global Colors", colours, colours),
        single("2. Global Size", {value("radius/xs", 4)}),
    });
}

QColor keyColor(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); }

QImage icon(QColor colour = Qt::black)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A missing image gives 0, which is fully transparent and so never equals an opaque expected
// colour; the check fails without dereferencing an empty value.
QRgb centrePixel(const std::optional<QImage>& image) { return image ? image->pixel(10, 10) : 0; }

// The callback target has to be a QObject, and the counter is kept on it.
struct Clicks : QObject {
    int count = 0;
};

class NavItems : public ::testing::Test {
protected:
    void SetUp() override { files.load(navTheme()); }
    ThemeFixture files;
    QWidget window;
    Clicks target;
};

TEST_F(NavItems, NavBarTitlePlaceAndText)
{
    // An icon moves the title 28 pixels to the right, from 8 to 36. A missing text leaves an empty
    // label in the usual place.
    struct Case {
        bool withIcon;
        std::optional<QString> text;
        qreal left;
        QString shown;
    } cases[] = {{false, QString("Home"), 8, "Home"}, {true, QString("Home"), 36, "Home"}, {false, std::nullopt, 8, ""}};
    for (const Case& c : cases) {
        ComponentNavBarItem item(&window);
        item.resize(160, 32);
        item.setProperties(std::make_shared<ComponentNavbarItemProperty>(
            ComponentState::normal, c.text, c.withIcon ? std::optional<QImage>(icon()) : std::nullopt, std::nullopt,
            std::nullopt, true, false));
        EXPECT_EQ(item.labelLeftConst, c.left);
        EXPECT_EQ(item.titleLabel->x(), int(c.left));
        EXPECT_EQ(item.iconImage->isVisibleTo(&window), c.withIcon);
        EXPECT_EQ(item.titleLabel->stringValue(), c.shown);
    }
}

TEST_F(NavItems, NavBarMouseStates)
{
    // A click leaves the item pressed. On leaving, it stays pressed if keepState is set and
    // otherwise returns to normal. Without a target the press is not taken up, so the item remains
    // in hover and then resets. A disabled item ignores the pointer altogether.
    struct Case {
        const char* label;
        bool keepState, disabled, withTarget;
        ComponentState afterEnter, afterPress, afterLeave;
        int sent;
    } cases[] = {
        {"kept", true, false, true, ComponentState::hover, ComponentState::pressed, ComponentState::pressed, 1},
        {"released", false, false, true, ComponentState::hover, ComponentState::pressed, ComponentState::normal, 1},
        {"no target", true, false, false, ComponentState::hover, ComponentState::hover, ComponentState::normal, 0},
        {"disabled", true, true, true, ComponentState::normal, ComponentState::normal, ComponentState::normal, 0},
    };
    window.show();
    for (const Case& c : cases) {
        ComponentNavBarItem item(&window);
        item.resize(160, 32);
        auto record = std::make_shared<ComponentNavbarItemProperty>(ComponentState::normal, QString("Tools"), icon(),
                                                                    std::nullopt, std::nullopt, c.keepState, c.disabled);
        item.setProperties(record);
        // The window is already visible, and Qt does not show a child added after that until it is
        // told to.
        item.show();
        target.count = 0;
        if (c.withTarget)
            item.setTarget(&target, [this](ComponentNavBarItem*) { ++target.count; });
        hover(&item);
        EXPECT_EQ(record->state, c.afterEnter) << c.label;
        click(&item);
        EXPECT_EQ(record->state, c.afterPress) << c.label;
        unhover(&item);
        EXPECT_EQ(record->state, c.afterLeave) << c.label;
        EXPECT_EQ(target.count, c.sent) << c.label;
    }
}

TEST_F(NavItems, NavBarLookByState)
{
    auto record = std::make_shared<ComponentNavbarItemProperty>(ComponentState::normal, QString("Tools"), icon(),
                                                                std::nullopt, std::nullopt, true, false);
    ComponentNavBarItem item(&window);
    item.resize(160, 32);
    item.setProperties(record);
    const NavbarItemPropertyInfo& info = *record->propertyInfo;
    EXPECT_EQ(info.borderWidth, 0);
    EXPECT_EQ(info.cornerRadius, 4);
    EXPECT_EQ(info.color_nor.alpha(), 0);
    struct Case {
        ComponentState state;
        const char *fill, *text, *tint;
    } cases[] = {
        {ComponentState::hover, "colorFill/hov-opacity", "colorPrimary/text", "colorPrimary/text"},
        {ComponentState::pressed, "colorPrimary/bg-active", "colorPrimary/textLight", "colorPrimary/textLight"},
    };
    for (const Case& c : cases) {
        // Writing to the record does not repaint anything, so refreshUI has to follow.
        record->state = c.state;
        item.refreshUI();
        EXPECT_EQ(rgbaText(item.contendBox->fillColor), rgbaText(keyColor(c.fill)));
        EXPECT_EQ(rgbaText(item.titleLabel->textColor()), rgbaText(keyColor(c.text)));
        // The expected image is made by tinting the same icon with the same colour, so this
        // compares the choice of colour and not the tinting itself.
        EXPECT_EQ(centrePixel(item.iconImage->image()), centrePixel(filled(icon(), keyColor(c.tint))));
    }
    record->icon_hov_Image = icon(Qt::green);
    record->state = ComponentState::hover;
    item.refreshUI();
    // A hover picture supplied by the owner is shown as it is: pure green, not the tint that hover
    // gave the ordinary icon above.
    EXPECT_EQ(centrePixel(item.iconImage->image()), QColor(Qt::green).rgb());
}

TEST_F(NavItems, SidebarItemStates)
{
    ComponentSideBarItem item(&window);
    auto record = std::make_shared<ComponentSideBarItemProperty>(ComponentState::normal, icon());
    item.setProperties(record);
    const SidebarItemPropertyInfo& info = *record->propertyInfo;
    EXPECT_EQ(info.viewWidth, 44);
    EXPECT_EQ(info.viewHeight, 44);
    EXPECT_EQ(info.cornerRadius, 0);
    EXPECT_EQ(info.borderWidth, 0);
    item.resize(44, 44);
    // A null sender would add 100, so a total of 1 proves both a single call and a valid sender.
    item.setTarget(&target, [this](ComponentSideBarItem* sender) { target.count += sender ? 1 : 100; });
    window.show();
    hover(&item);
    EXPECT_EQ(rgbaText(item.contendBox->fillColor), rgbaText(keyColor("colorFill/hov-opacity")));
    unhover(&item);
    EXPECT_EQ(item.contendBox->fillColor.alpha(), 0);
    press(&item);
    // The callback belongs to the release; pressing alone must not send it.
    EXPECT_EQ(target.count, 0);
    release(&item);
    EXPECT_EQ(target.count, 1);
    // After the click the state is normal even though no leave event has been sent, unlike the bar
    // item, which stays pressed.
    EXPECT_EQ(record->state, ComponentState::normal);
    // Pressed is the owner's and outlives the pointer.
    record->state = ComponentState::pressed;
    item.reloadData();
    hover(&item);
    unhover(&item);
    EXPECT_EQ(record->state, ComponentState::pressed);
    // Neither entering nor leaving may replace the pressed fill with the hover fill or clear it.
    EXPECT_EQ(rgbaText(item.contendBox->fillColor), rgbaText(keyColor("colorFill/pres-opacity")));
    EXPECT_EQ(item.contendBox->borderColor.alpha(), 0);
}

TEST_F(NavItems, EmptyImageNames)
{
    // Only the add kind puts the state into the picture name; the plain empty kind gives the same
    // name under hover. The hover name is joined with a hyphen where the others use an underscore,
    // and the names must match the pictures exactly. The kind called other has no name.
    struct Case {
        componentEmptyType type;
        ComponentState state;
        bool orlo;
        std::optional<QString> name;
    } cases[] = {
        {componentEmptyType::empty, ComponentState::hover, false, QString("Type_empty")},
        {componentEmptyType::noInternet, ComponentState::normal, true, QString("Type_noInternet_orlo")},
        {componentEmptyType::add, ComponentState::normal, false, QString("Type_add_normal")},
        {componentEmptyType::add, ComponentState::hover, true, QString("Type_add-hover_orlo")},
        {componentEmptyType::add, ComponentState::pressed, false, QString("Type_add_pressed")},
        {componentEmptyType::other, ComponentState::normal, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponentEmpty::imageName(c.type, c.state, c.orlo), c.name);
    // Every named picture ships, in both sets.
    for (int kind = 0; kind < 19; ++kind)
        for (bool orlo : {false, true})
            for (ComponentState state : {ComponentState::normal, ComponentState::hover, ComponentState::pressed}) {
                // The dereference relies on each kind from 0 to 18 having a name. With 2 sets and
                // 3 states that makes 114 lookups, in which kinds without pictures per state
                // repeat the same name.
                const QString name = *ComponentEmpty::imageName(componentEmptyType(kind), state, orlo);
                EXPECT_TRUE(ComponentLibrary::shared()->image(name).has_value()) << name.toStdString();
            }
}

TEST_F(NavItems, EmptyTextsAndSpacing)
{
    // The space runs from the top of the title to the top of the subtitle: 36 with a title and 8
    // without one. A missing subtitle changes nothing in it.
    struct Case {
        QString text, subText;
        bool title, sub;
        qreal space;
    } cases[] = {{"No bookmarks", "Add one", true, true, 36}, {"", "Add one", false, true, 8}, {"No bookmarks", "", true, false, 36}};
    for (const Case& c : cases) {
        ComponentEmpty view(&window);
        view.resize(240, 240);
        auto record = std::make_shared<ComponentEmptyProperty>(componentEmptyType::noBookmark, ComponentState::normal,
                                                               std::nullopt, std::nullopt, std::nullopt, c.text,
                                                               c.subText, 80);
        view.setProperties(record);
        EXPECT_EQ(view.titleLabel->isVisibleTo(&window), c.title);
        EXPECT_EQ(view.subTitleLabel->isVisibleTo(&window), c.sub);
        EXPECT_EQ(view.subTitleTopConst, c.space);
        EXPECT_EQ(view.imageWidthConst, 80);
        // The constant alone would not prove the layout, so the real positions of the two labels
        // are compared as well, even where one of them is hidden.
        EXPECT_EQ(view.subTitleLabel->y() - view.titleLabel->y(), int(c.space));
        EXPECT_EQ(rgbaText(view.titleLabel->textColor()), rgbaText(keyColor("colorPicture/empty-textDefault")));
    }
}

// Sends a move with no button held. sendEvent delivers it before returning, so the record can be
// checked on the next line.
void moveTo(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

TEST_F(NavItems, EmptyAddKindTracksItsPicture)
{
    ComponentEmpty view(&window);
    view.resize(240, 240);
    auto record = std::make_shared<ComponentEmptyProperty>(componentEmptyType::add, ComponentState::normal,
                                                           std::nullopt, std::nullopt, std::nullopt, "Add", "", 108);
    view.setProperties(record);
    view.setTarget(&target, [this](ComponentEmpty*) { ++target.count; });
    window.show();
    // Both points lie inside the view, but only the first is on the picture, so moving to the
    // second must count as leaving although the pointer is still over the widget.
    const QPoint inside = view.iconImage->geometry().center(), outside(2, 2);
    moveTo(&view, inside);
    EXPECT_EQ(record->state, ComponentState::hover);
    moveTo(&view, outside);
    EXPECT_EQ(record->state, ComponentState::normal);
    press(&view, inside);
    EXPECT_EQ(record->state, ComponentState::pressed);
    release(&view, inside);
    // Releasing on the picture returns to hover and not to normal, because the pointer is still
    // there.
    EXPECT_EQ(record->state, ComponentState::hover);
    EXPECT_EQ(target.count, 1);
    // A press that starts on the picture but ends off it is abandoned: the state resets and the
    // counter stays at 1.
    press(&view, inside);
    release(&view, outside);
    EXPECT_EQ(record->state, ComponentState::normal);
    EXPECT_EQ(target.count, 1);

    // The owner's pictures win, by state.
    record->image = icon(Qt::red);
    record->image_press = icon(Qt::blue);
    press(&view, inside);
    EXPECT_EQ(centrePixel(view.iconImage->image()), QColor(Qt::blue).rgb());
    release(&view, inside);
    // After the release the state is hover, and with only image and image_press set, the general
    // picture is the one shown.
    EXPECT_EQ(centrePixel(view.iconImage->image()), QColor(Qt::red).rgb());
    EXPECT_EQ(target.count, 2);
}

TEST_F(NavItems, EmptyOtherKindsOnlyResetOnLeave)
{
    ComponentEmpty view(&window);
    view.resize(240, 240);
    auto record = std::make_shared<ComponentEmptyProperty>(componentEmptyType::noBookmark, ComponentState::pressed,
                                                           std::nullopt, std::nullopt, std::nullopt, "", "", 108);
    view.setProperties(record);
    window.show();
    // For kinds other than add, a press on the picture must leave the state as it was. The record
    // starts out as pressed, so the reset on leaving can be told apart from doing nothing.
    press(&view, view.iconImage->geometry().center());
    EXPECT_EQ(record->state, ComponentState::pressed);
    unhover(&view);
    EXPECT_EQ(record->state, ComponentState::normal);
    // Kind 19 keeps the picture shown before.
    const qint64 shown = view.iconImage->image()->cacheKey();
    record->emptyType = componentEmptyType::other;
    view.refreshUI();
    EXPECT_EQ(view.iconImage->image()->cacheKey(), shown);
}

}  // namespace

namespace {

TEST(FloatingToolbarRecord, ConfigurationChangesNothing)
{
    ThemeFixture files;
    files.loadShipped();
    // The record starts in hover because a reset to normal during configuration would then be
    // noticed.
    ComponentFloatingToolbarProperty record(ComponentState::hover, std::nullopt);
    ComponentLibrary::shared()->configFloatingToolbarComponent(record);
    // Configuring this record must leave its style as built, so each field is compared with a
    // record that was never configured.
    const ComponentPropertyInfo fresh;
    const FloatingToolbarPropertyInfo& info = *record.propertyInfo;
    EXPECT_EQ(record.state, ComponentState::hover);
    EXPECT_EQ(info.viewHeight, fresh.viewHeight);
    EXPECT_EQ(info.borderWidth, fresh.borderWidth);
    EXPECT_EQ(info.cornerRadius, fresh.cornerRadius);
    EXPECT_EQ(rgbaText(info.color_nor), rgbaText(fresh.color_nor));
    EXPECT_EQ(rgbaText(info.textColor), rgbaText(fresh.textColor));
    EXPECT_EQ(info.textFont, fresh.textFont);
}

}  // namespace
