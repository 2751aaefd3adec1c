/*
 * Builds a row of tabs from caller-owned records and keeps their selection.
 * ComponentTabs::reloadData resolves each record's theme colours, lengths and font into its
 * propertyInfo, then makes one ComponentTabsItem per record and places it. The items draw from
 * that same propertyInfo, so resolving must come before setupUI, and setupUI before refreshUI,
 * which picks colours and icon by state. A press writes the state into the shared record and the
 * click that follows travels through the item's action to the bar, which resets the other records
 * and then tells the delegate. Because state lives in the records, rebuilding the row keeps the
 * selection.
 */
#include "ComponentTabs.h"

#include "ComponentDivider.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuItem.h"
#include "theme/ComponentLibrary.h"

#include "platform/MainQueue.h"

namespace {
constexpr qreal kTitleWrapWidth = 500;
constexpr qreal kIconSide = 16;
constexpr qreal kShortLineWidth = 32;
constexpr qreal kTabHeight = 32;

// Theme keys of one style. A null colour key resolves to the clear colour, while a null length key
// leaves the field of the property info as it was.
struct TabKeys {
    const char* text;
    const char* paddingTop;
    const char* paddingLeft;
    const char* paddingBottom;
    const char* paddingRight;
    const char* gap;
    const char* textHover;
    const char* textActive;
    const char* font;
};

// The switch has no default, so the empty result is reached only by a value outside the four
// enumerators; configTabsComponent then falls back to clear text colours and a fixed font key.
std::optional<TabKeys> keysOf(ComponentTabsType type)
{
    switch (type) {
    case ComponentTabsType::plain:
        return TabKeys{"colorText/2", nullptr, nullptr, nullptr, nullptr, nullptr, "colorText/1",
                       "colorPrimary/base", "mac/body-m-medium"};
    case ComponentTabsType::shortUnderline:
        return TabKeys{"colorText/2", "spacing/s-1", "spacing/s-2", "spacing/s-1", "spacing/s-2", "spacing/xs-2",
                       "colorPrimary/text", "colorPrimary/text", "mac/body-m-medium"};
    case ComponentTabsType::fullUnderline:
        return TabKeys{"colorText/2", "spacing/s-1", "spacing/s-3", "spacing/s-1", "spacing/s-3", "spacing/xs-2",
                       "colorText/1", "colorPrimary/text", "mac/body-s-medium"};
    case ComponentTabsType::divided:
        return TabKeys{"colorText/3", "spacing/s-1", nullptr, "spacing/s-1", nullptr, "spacing/xs-2", "colorText/2",
                       "colorText/1", "mac/body-l-bold"};
    }
    return std::nullopt;
}

// Runs the work on the main thread: at once there, queued from elsewhere.
void onMainThread(QObject* context, std::function<void()> work)
{
    // The queued call is bound to the context object, so Qt drops it if that object is destroyed
    // before the main thread gets to it.
    if (orlo::MainQueue::isMainThread())
        work();
    else
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
}  // namespace

std::optional<ComponentTabsType> componentTabsTypeFromRaw(int raw)
{
    // The bounds must follow the enumerators, which run from 0 to 3; a style added to the enum
    // needs the upper bound raised too.
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return ComponentTabsType(raw);
}

// The title is copied into both title and englishTitle, so the two start equal and can be changed
// separately afterwards.
ComponentTabsProperty::ComponentTabsProperty(ComponentTabsType tabsType, ComponentState state, bool showIcon,
                                             std::optional<QString> title, QString identifier)
    : tabsType(tabsType), state(state), showIcon(showIcon), title(title), identifier(std::move(identifier)),
      propertyInfo(std::make_shared<TabsPropertyInfo>()), englishTitle(title)
{
}

void ComponentLibrary::configTabsComponent(ComponentTabsProperty& properties) const
{
    // Written in place: everyone holding the record sees the new values, and the images set by the
    // caller are left alone. The propertyInfo must not be null.
    TabsPropertyInfo& info = *properties.propertyInfo;
    const std::optional<TabKeys> keys = keysOf(properties.tabsType);
    const auto colour = [this](const char* key) {
        return key ? getComponentColorFromKey(key) : ComponentPropertyInfo::clearColor();
    };
    // A key that is null or has no number in the theme keeps the field's present value instead of
    // setting it to zero.
    const auto length = [this](const char* key, qreal& field) {
        if (key)
            if (const std::optional<qreal> value = numberFromKey(key))
                field = *value;
    };
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.textColor = colour(keys ? keys->text : nullptr);
    length(keys ? keys->paddingTop : nullptr, info.layout_paddingTop);
    length(keys ? keys->paddingLeft : nullptr, info.layout_paddingLeft);
    length(keys ? keys->paddingBottom : nullptr, info.layout_paddingBottom);
    length(keys ? keys->paddingRight : nullptr, info.layout_paddingRight);
    length(keys ? keys->gap : nullptr, info.layout_gap);
    info.textColor_hov = colour(keys ? keys->textHover : nullptr);
    info.textColor_Active = colour(keys ? keys->textActive : nullptr);
    if (const std::optional<QFont> font = getValidFontFromKey(keys ? keys->font : "mac/body-m-medium"))
        info.textFont = *font;
    info.borderWidth = 0;
    info.lineColor = getComponentColorFromKey("colorPrimary/base");
    // Needs the font and paddings set above. With a title measuring 50, paddings of 8 and a gap of
    // 4, the width is 50 + 4 + 8 + 8 = 70, and an icon adds 16 + 4 for 90.
    qreal width = sizeOfString(properties.title.value_or(QString()), info.textFont, kTitleWrapWidth, 0, 0).width() +
                  4 + info.layout_paddingLeft + info.layout_paddingRight;
    if (properties.showIcon)
        width += kIconSide + info.layout_gap;
    info.viewWidth = width;
}

ComponentTabsItem::ComponentTabsItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentTabsProperty>(ComponentTabsType::plain, ComponentState::normal, false,
                                                           std::nullopt, QString()))
{
    contendBox = new MenuItemBox(contentView);
    // The drawn parts let the mouse through, leaving the button that covers the whole tab to take
    // presses and clicks.
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImage = new QLabel(contendBox);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->setVisible(false);
    titleLabel = new ComponentTextLabel(contendBox);
    lineBox = new MenuItemBox(contendBox);
    lineBox->setVisible(false);
    contendButton = new CButton(contentView);
    contendButton->setFocusPolicy(Qt::NoFocus);
    contendButton->mouseDownTarget = this;
    contendButton->mouseDownAction = [this](CButton* sender) { contendButtonMouseDownClicked(sender); };
    connect(contendButton, &QAbstractButton::clicked, this, [this] { contendButtonClick(contendButton); });
}

void ComponentTabsItem::setProperties(std::shared_ptr<ComponentTabsProperty> properties)
{
    // Ignoring null keeps the earlier record; together with the default one made in the
    // constructor, this means m_properties can be used elsewhere without a check.
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configTabsComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentTabsItem::setupUI()
{
    const ComponentTabsProperty& p = *m_properties;
    TabsPropertyInfo& info = *p.propertyInfo;
    contendBox->borderWidth = info.borderWidth;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->fillColor = info.color_nor;
    lineBox->setVisible(false);
    lineBox->borderWidth = 0;
    if (info.lineColor)
        lineBox->fillColor = *info.lineColor;
    // The font has to be set before fittingSize is asked, since the label's width depends on it;
    // layoutParts later uses that width for the title.
    titleLabel->setLabelFont(info.textFont);
    titleLabel->setStringValue(p.title.value_or(QString()));
    m_labelWidth = titleLabel->fittingSize().width();
    qreal width = m_labelWidth + info.layout_paddingLeft + info.layout_paddingRight;
    iconImage->setVisible(p.showIcon);
    if (p.showIcon)
        width += kIconSide + info.layout_gap;
    imagewidthConst = info.layout_gap;
    // Replaces the width that configTabsComponent estimated with one based on the label's own
    // measure, so the bar reads its value before handing the record to the item.
    info.viewWidth = width;
    info.viewHeight = 40;
    switch (p.tabsType) {
    case ComponentTabsType::fullUnderline:
        lineBoxLeftConst = lineBoxRightConst = 0;
        lineBoxHeightConst = 2;
        break;
    case ComponentTabsType::shortUnderline: {
        // Centres the short line using the item's width at this moment, so the geometry must be
        // set before setProperties. A tab 100 wide gives (100 - 32) * 0.5 = 34 on each side; one
        // narrower than 32 gives 0.
        const qreal inset = (this->width() - kShortLineWidth) * 0.5;
        lineBoxLeftConst = lineBoxRightConst = inset > 0 ? inset : 0;
        lineBoxHeightConst = 3;
        lineBox->cornerRadius = 1.5;
        break;
    }
    case ComponentTabsType::plain:
    case ComponentTabsType::divided:
        break;
    }
    layoutParts();
}

void ComponentTabsItem::refreshUI()
{
    const ComponentTabsProperty& p = *m_properties;
    const TabsPropertyInfo& info = *p.propertyInfo;
    lineBox->setVisible(false);
    if (info.lineColor)
        lineBox->fillColor = *info.lineColor;
    const bool underlined =
        p.tabsType == ComponentTabsType::shortUnderline || p.tabsType == ComponentTabsType::fullUnderline;
    if (underlined && p.state == ComponentState::pressed)
        lineBox->setVisible(true);
    std::optional<QImage> icon;
    switch (p.state) {
    case ComponentState::pressed:
        titleLabel->setTextColor(info.textColor_Active);
        icon = info.image_active;
        break;
    case ComponentState::hover:
        titleLabel->setTextColor(info.textColor_hov);
        icon = info.image_hov;
        break;
    case ComponentState::normal:
        titleLabel->setTextColor(info.textColor);
        icon = info.image_nor;
        break;
    }
    // A state without an image keeps the picture shown before.
    if (icon) {
        m_shownIcon = icon;
        iconImage->setPixmap(QPixmap::fromImage(*icon));
    }
    lineBox->update();
}

void ComponentTabsItem::reloadData()
{
    // Uses the values already resolved in the record; new theme values are fetched by
    // setProperties instead.
    onMainThread(this, [this] {
        setupUI();
        refreshUI();
    });
}

void ComponentTabsItem::setTarget(QObject* target, Action action)
{
    // An incomplete pair is ignored and the earlier target and action stay in force.
    if (!target || !action)
        return;
    m_target = target;
    m_action = std::move(action);
}

void ComponentTabsItem::contendButtonMouseDownClicked(CButton*)
{
    // The tab looks selected as soon as the mouse goes down.
    m_properties->state = ComponentState::pressed;
    refreshUI();
}

void ComponentTabsItem::contendButtonClick(CButton*)
{
    // The weak pointer turns null when the target is destroyed, which keeps the action from
    // running on a dead object it may have captured.
    if (m_target && m_action)
        m_action(this);
}

// Handing the item its own record again makes it resolve the colours, lengths and font afresh.
void ComponentTabsItem::uiThemeChanged() { setProperties(m_properties); }

void ComponentTabsItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Pressed marks the selection, so hovering must not overwrite it; mouseExited keeps to the
    // same rule.
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentTabsItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentTabsItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentTabsItem::layoutParts()
{
    const TabsPropertyInfo& info = *m_properties->propertyInfo;
    const int w = width(), h = height();
    contendBox->setGeometry(rect());
    contendButton->setGeometry(rect());
    // With a left padding of 8 and a gap of 4, the icon starts at 8 and the title at 8 + 16 + 4 =
    // 28; without an icon the title starts at 8.
    qreal x = info.layout_paddingLeft;
    if (m_properties->showIcon) {
        iconImage->setGeometry(QRectF(x, (h - kIconSide) / 2, kIconSide, kIconSide).toRect());
        x += kIconSide + imagewidthConst;
    }
    // The title gets its measured width or what is left of the tab, whichever is smaller, and
    // never a negative width.
    titleLabel->setGeometry(QRectF(x, 0, qMin(m_labelWidth, qMax<qreal>(0, w - x)), h).toRect());
    const qreal lineHeight = lineBoxHeightConst;
    lineBox->setGeometry(QRectF(lineBoxLeftConst, h - lineHeight, qMax<qreal>(0, w - lineBoxLeftConst - lineBoxRightConst),
                                lineHeight)
                             .toRect());
}

ComponentTabs::ComponentTabs(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendBox = new MenuItemBox(contentView);
    contendBox->borderWidth = 0;
    contendBox->fillColor = ComponentPropertyInfo::clearColor();
    lineBox = new MenuItemBox(contentView);
    lineBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    lineBox->setVisible(false);
    // The line was created later and would lie on top, so the box is raised to keep the tabs above
    // it.
    contendBox->raise();
}

QList<ComponentTabsItem*> ComponentTabs::items() const
{
    return contendBox->findChildren<ComponentTabsItem*>(Qt::FindDirectChildrenOnly);
}

void ComponentTabs::updateItemProperty(const QList<std::shared_ptr<ComponentTabsProperty>>& properties)
{
    propertyArr = properties;
    reloadData();
}

void ComponentTabs::refreshItems()
{
    // The list of items is fetched inside the work, so a queued refresh acts on the tabs that
    // exist when it runs.
    onMainThread(this, [this] {
        for (ComponentTabsItem* item : items()) {
            item->setupUI();
            item->refreshUI();
        }
    });
}

void ComponentTabs::reloadData()
{
    for (ComponentTabsItem* item : items())
        delete item;
    for (ComponentDivider* divider : contendBox->findChildren<ComponentDivider*>(Qt::FindDirectChildrenOnly))
        delete divider;
    // The first record is read next, so an empty list has to stop here, once the old tabs are
    // gone.
    if (propertyArr.isEmpty())
        return;
    ComponentLibrary* store = ComponentLibrary::shared();
    const ComponentTabsType type = propertyArr.first()->tabsType;
    lineBox->setVisible(false);
    if (type == ComponentTabsType::fullUnderline) {
        lineBox->borderColor = lineBox->fillColor = store->getComponentColorFromKey("colorBorder/divider");
        lineBox->setVisible(true);
    }
    qreal total = 0;
    for (const auto& record : propertyArr) {
        store->configTabsComponent(*record);
        total += record->propertyInfo->viewWidth;
    }
    viewWidth = total;
    const qsizetype count = propertyArr.size();
    // Spreads the spare width between divided tabs: a bar of 400 with three tabs totalling 300
    // gives 100 / 2 = 50. The count check avoids dividing by zero for a single tab.
    const qreal gap = type == ComponentTabsType::divided && count > 1 ? (width() - total) / qreal(count - 1) : 0;
    qreal x = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const std::shared_ptr<ComponentTabsProperty>& record = propertyArr.at(i);
        auto* item = new ComponentTabsItem(contendBox);
        // Resolved again because an item's setupUI overwrites viewWidth; a record listed twice
        // would otherwise size its second tab from that other measure.
        store->configTabsComponent(*record);
        // Full-underline tabs share the bar equally, so four tabs in a bar of 400 get 100 each;
        // the other styles use their natural width.
        const qreal w = type == ComponentTabsType::fullUnderline ? width() / qreal(count)
                                                                 : record->propertyInfo->viewWidth;
        item->setGeometry(QRectF(x, height() * 0.5 - kTabHeight / 2, w, kTabHeight).toRect());
        item->setProperties(record);
        item->setTagIndex(int(i));
        item->setTarget(this, [this](ComponentTabsItem* tab) { cSelectorItemClicked(tab); });
        item->show();
        x += w;
        if (type == ComponentTabsType::divided) {
            auto* divider = new ComponentDivider(contendBox);
            divider->setGeometry(QRectF(x + gap * 0.5, height() * 0.5 - 8, 1, 16).toRect());
            divider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));
            divider->show();
            x += gap;
        }
    }
    contendWidthConst = x;
    contendBox->setGeometry(0, 0, qCeil(x), height());
}

void ComponentTabs::cSelectorItemClicked(ComponentTabsItem* item)
{
    // The copied pointer keeps the record alive until the delegate returns. Tabs are compared by
    // record rather than by index, and the chosen one is skipped because its press already set the
    // state.
    const std::shared_ptr<ComponentTabsProperty> chosen = item->properties();
    for (ComponentTabsItem* other : items()) {
        if (other->properties() == chosen)
            continue;
        other->properties()->state = ComponentState::normal;
        other->reloadData();
    }
    // The cast gives null when the delegate is gone or does not implement the interface, and the
    // choice then goes unreported.
    if (auto* d = dynamic_cast<ComponentTabsDelegate*>(delegate.data()))
        d->componentTabsDidSelected(this, chosen);
}

void ComponentTabs::uiThemeChanged() { reloadData(); }

void ComponentTabs::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // Only the height follows the bar; the width is that of the row as reloadData laid it out.
    contendBox->resize(qMax(contendBox->width(), 0), height());
    lineBox->setGeometry(0, height() - 1, width(), 1);
}
