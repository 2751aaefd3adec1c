/*
 * Resolves, lays out and paints one chip from its record, and reports presses of its close button.
 * A record handed over passes through three steps in a fixed order: the theme fills the record's
 * style, the title and insets are set and placed, then the look for the current state is painted.
 * A reload runs only the last two steps, so it works with the style resolved before. Hovering and
 * closing write the state into the shared record and repaint, which lets the owner see the change
 * there too.
 */
#include "ComponentSelectionItem.h"

#include "inputs/InputParts.h"
#include "menus/ComponentMenuItem.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kTitleWrapWidth = 500;
constexpr int kTitleLeft = 8;

// Size s does not count as small here: it gets its own font but keeps the wide insets and the 16
// point button of the larger sizes.
bool isSmall(ComponentSize size) { return size == ComponentSize::xs || size == ComponentSize::xxs; }
}  // namespace

// The style object is created with the record and is filled in later. The theme step and the
// painting both dereference it unchecked, so it must not be set to null.
ComponentSelectionItemProperty::ComponentSelectionItemProperty(ComponentSize size, ComponentState state,
                                                               bool isDisabled, bool closeable, QString text,
                                                               QString identifier)
    : size(size), state(state), isDisabled(isDisabled), closeable(closeable), text(std::move(text)),
      identifier(std::move(identifier)), propertyInfo(std::make_shared<SelectPropertyInfo>())
{
}

void ComponentLibrary::configSelectionItemComponent(ComponentSelectionItemProperty& properties) const
{
    SelectPropertyInfo& info = *properties.propertyInfo;
    info.color_nor = info.color_hov = info.color_active = info.color_dis =
        getComponentColorFromKey("colorFill/3-default");
    info.borderColor_nor = info.borderColor_hov = info.borderColor_active = info.borderColor_dis =
        getComponentColorFromKey("colorBorder/3-default");
    // When the theme lacks this key, the text colours already in the style stay as they were.
    if (const std::optional<QColor> text = colorFromKey("comp-field/colorText-filled-nor"))
        info.textColor = info.textColor_hov = info.textColor_Active = info.textColor_dis = *text;
    const char* fontKey = "mac/body-m-regular";
    if (properties.size == ComponentSize::s)
        fontKey = "mac/body-s-regular";
    else if (isSmall(properties.size))
        fontKey = "mac/body-xs-regular";
    // The font has to be settled before the width below, which is measured with it.
    if (const std::optional<QFont> font = getValidFontFromKey(fontKey))
        info.textFont = *font;
    info.borderWidth = 1;
    info.cornerRadius = numberFromKey("radius/xs").value_or(4);
    // A title measuring 40 gives 40 + 4 + 16 = 60, or 80 with a close button. At size m the layout
    // takes 8 on the left and 8 on the right (28 when closeable), so the title gets 44 in both
    // cases, 4 more than it measured.
    info.viewWidth = sizeOfString(properties.text, info.textFont, kTitleWrapWidth, 0, 0).width() + 4 + 16 +
                     (properties.closeable ? 20 : 0);
    switch (properties.size) {
    case ComponentSize::m: info.viewHeight = 28; break;
    case ComponentSize::xs: info.viewHeight = 20; break;
    case ComponentSize::xxs: info.viewHeight = 16; break;
    default: info.viewHeight = 24; break;
    }
}

ComponentSelectionItem::ComponentSelectionItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentSelectionItemProperty>(ComponentSize::m, ComponentState::normal, false,
                                                                    false, QString(), QString()))
{
    contendBox = new MenuItemBox(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new ComponentTextLabel(contendBox);
    // Beside the box, which lets the pointer through to the chip: the button takes its clicks.
    closeButton = new InputImageButton(contentView);
    closeButton->image = ComponentLibrary::shared()->image("component_close");
    closeButton->setVisible(false);
    connect(closeButton, &QAbstractButton::clicked, this, [this] { closeAction(); });
}

// A null record is ignored and the old one stays. The style must be resolved before the other two
// steps read it. When the chip is visible, the widget holding the focus in its window loses it,
// and this also happens on a theme change, which comes through here.
void ComponentSelectionItem::setProperties(std::shared_ptr<ComponentSelectionItemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
    setupUI();
    refreshUI();
    if (QWidget* focused = window() ? window()->focusWidget() : nullptr; focused && isVisible())
        focused->clearFocus();
}

void ComponentSelectionItem::configProperty(bool)
{
    ComponentLibrary::shared()->configSelectionItemComponent(*m_properties);
}

// Shows changes made in place to the record, such as text or state. The style is not resolved
// again, so viewWidth still belongs to the earlier text until the record is set again.
void ComponentSelectionItem::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentSelectionItem::setupUI()
{
    const bool small = isSmall(m_properties->size);
    closeButton->setVisible(m_properties->closeable);
    if (m_properties->closeable)
        labelRightConst = small ? 20 : 28;
    else
        labelRightConst = small ? 4 : 8;
    btnWidthConst = small ? 12 : 16;
    titleLabel->setStringValue(m_properties->text);
    layoutParts();
}

void ComponentSelectionItem::refreshUI()
{
    const SelectPropertyInfo& info = *m_properties->propertyInfo;
    contendBox->cornerRadius = info.cornerRadius;
    contendBox->borderWidth = info.borderWidth;
    QColor fill = info.color_nor, border = info.borderColor_nor, text = info.textColor;
    // Disabled wins over any state in the record. Hover and pressed change the fill and border but
    // leave the text colour alone.
    if (m_properties->isDisabled) {
        fill = info.color_dis;
        border = info.borderColor_dis;
        text = info.textColor_dis;
    } else if (m_properties->state == ComponentState::hover) {
        fill = info.color_hov;
        border = info.borderColor_hov;
    } else if (m_properties->state == ComponentState::pressed) {
        fill = info.color_active;
        border = info.borderColor_active;
    }
    contendBox->fillColor = fill;
    contendBox->borderColor = border;
    titleLabel->setTextColor(text);
    titleLabel->setLabelFont(info.textFont);
    contendBox->update();
}

void ComponentSelectionItem::uiThemeChanged() { setProperties(m_properties); }

// A null target or an empty action changes nothing, so an earlier pair stays in force.
void ComponentSelectionItem::setTarget(QObject* target, Action action)
{
    if (!target || !action)
        return;
    m_target = target;
    m_action = std::move(action);
}

void ComponentSelectionItem::closeAction()
{
    if (m_properties->isDisabled)
        return;
    // The look is reset before the target is told, because the owner may remove the chip in
    // answer; nothing here touches the chip after the action.
    m_properties->state = ComponentState::normal;
    refreshUI();
    if (m_target && m_action)
        m_action(this);
}

void ComponentSelectionItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentSelectionItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentSelectionItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentSelectionItem::layoutParts()
{
    contendBox->setGeometry(rect());
    titleLabel->setGeometry(kTitleLeft, 0, qMax(0, width() - kTitleLeft - int(labelRightConst)), height());
    // The button sits in the room the title leaves on the right, centred in it.
    const int button = int(btnWidthConst);
    // Half of what the button leaves free: (28 - 16) / 2 = 6 for the larger sizes and (20 - 12) /
    // 2 = 4 for the small ones. In a chip 100 by 28 the button lands at x = 100 - 6 - 16 = 78 and
    // y = 6.
    const int right = int((labelRightConst - btnWidthConst) / 2);
    closeButton->setGeometry(width() - right - button, (height() - button) / 2, button, button);
}
