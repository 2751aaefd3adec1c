/*
 * Resolves the eleven tag looks from the theme and draws the tag as a box with a centred label.
 * configTagComponent fills the record's propertyInfo by type; refreshUI then picks the values that
 * fit the current state, hands them to the box and the label, and writes the fitted width back.
 * Mouse handling applies to the selectable type alone: it moves the record's state between normal,
 * hover and pressed and refreshes after each change. Theme values must be resolved before
 * refreshUI can show them.
 */
#include "ComponentTag.h"

#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>

#include <limits>

// Accepts 0 to 10, the values the enum names; -1 or 11 gives nullopt, so a caller can tell a bad
// number from a real type.
std::optional<ComponentTagType> componentTagTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 10)
        return std::nullopt;
    return static_cast<ComponentTagType>(raw);
}

ComponentTagProperty::ComponentTagProperty(ComponentTagType tagType, ComponentSize size, ComponentState state,
                                           bool isSelected, QString text)
    : tagType(tagType), size(size), state(state), isSelected(isSelected), text(std::move(text)),
      propertyInfo(std::make_shared<TagPropertyInfo>())
{
}

void ComponentLibrary::configTagComponent(ComponentTagProperty& properties) const
{
    TagPropertyInfo& info = *properties.propertyInfo;
    const QColor clear = ComponentPropertyInfo::clearColor();
    // Cleared first because a record can be resolved again with another type: going from type 4 to
    // type 3 must drop the border of 1 that type 4 set.
    info.borderWidth = 0;
    info.borderColor_nor = clear;
    auto color = [&](const char* key) { return getComponentColorFromKey(QLatin1String(key)); };
    const int type = int(properties.tagType);
    switch (type) {
    case 0:
        info.color_nor = color("colorFill/black40");
        info.textColor = color("colorText/white1");
        break;
    case 1:
        info.color_nor = color("colorFill/hov");
        info.textColor = color("colorText/2");
        break;
    // The selectable type needs a set of colours per state; refreshUI chooses among them. The
    // other types fill just the normal ones.
    case 2:
        info.color_nor = clear;
        info.color_hov = color("colorFill/hov");
        info.color_active = color("colorPrimary/bg-opacity-light");
        info.color_Sel_Hov = color("colorPrimary/bg-opacity-dark");
        info.borderColor_nor = clear;
        info.borderColor_hov = clear;
        info.borderColor_active = color("colorPrimary/border1");
        info.textColor = color("colorText/2");
        info.textColor_hov = color("colorText/2");
        info.textColor_Active = color("colorPrimary/text");
        info.textColor_Sel_Hov = color("colorPrimary/textLight");
        break;
    case 3:
        info.color_nor = color("colorPrimary/base");
        info.textColor = color("colorText/white1");
        break;
    case 4:
        info.color_nor = color("colorPrimary/bg-opacity-light");
        info.textColor = color("colorPrimary/text");
        info.borderWidth = 1;
        info.borderColor_nor = color("colorPrimary/border1");
        break;
    case 5:
        info.color_nor = color("colorFill/dark");
        info.textColor = color("colorText/white1");
        break;
    case 6:
        info.color_nor = color("colorFill/4");
        info.textColor = color("colorText/2");
        info.borderWidth = 1;
        info.borderColor_nor = color("colorBorder/2");
        break;
    case 7:
        // A literal colour, so a theme change leaves it as it is. Type 8 uses the same green at a
        // tenth of the opacity.
        info.color_nor = QColor::fromRgbF(65 / 255.0f, 197 / 255.0f, 136 / 255.0f, 1.0f);
        info.textColor = color("colorText/white1");
        break;
    case 8:
        info.color_nor = QColor::fromRgbF(65 / 255.0f, 197 / 255.0f, 136 / 255.0f, 0.1f);
        info.textColor = color("colorSuccess/text");
        info.borderWidth = 1;
        info.borderColor_nor = color("colorSuccess/fillHov");
        break;
    case 9:
        info.color_nor = color("color/red5");
        info.textColor = color("colorText/white1");
        break;
    case 10:
        info.color_nor = QColor::fromRgbF(243 / 255.0f, 105 / 255.0f, 96 / 255.0f, 0.1f);
        // The light danger look reads in the error text colour on its pale red fill.
        info.textColor = color("colorError/text");
        info.borderWidth = 1;
        info.borderColor_nor = color("color/red5");
        break;
    default:
        break;
    }
    // If the theme has no valid font for the key, the field keeps the font it had.
    auto setFont = [&](QFont& field, const char* key) {
        if (auto font = getValidFontFromKey(QLatin1String(key)))
            field = *font;
    };
    if (type == 0 || type == 1) {
        setFont(info.textFont, "mac/body-s-regular");
    } else if (type == 2) {
        setFont(info.textFont, "mac/body-s-regular");
        setFont(info.textFont_Sel_Hov, "mac/body-s-medium");
    } else if (type >= 3 && type <= 10) {
        setFont(info.textFont, "mac/body-xs-medium");
    }
    if (auto radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    info.viewHeight = properties.size == ComponentSize::s ? 20 : 24;
    // Measured after the fonts are set, since the width depends on them. A text 30 wide gives 30 +
    // 4 + 8 = 42; refreshUI later replaces this with a width taken from the label.
    info.viewWidth = sizeOfString(properties.text, info.textFont, 500, 0, 0).width() + 4 + 8;
}

ComponentTagBox::ComponentTagBox(QWidget* parent)
    : QWidget(parent), fillColor(ComponentPropertyInfo::clearColor()), borderColor(ComponentPropertyInfo::clearColor())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ComponentTagBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is drawn inside the box, as a box view's border is.
    const qreal inset = borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The path runs along the middle of the border, so its radius shrinks by the inset: corner
    // radius 4 with border 1 gives 3.5, and the outer edge still curves at 4. The upper bound
    // turns a large radius into a pill.
    const qreal radius = qBound<qreal>(0, cornerRadius - inset, qMin(r.width(), r.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    painter.fillPath(path, fillColor);
    // The test is needed because a Qt pen of width 0 still draws a line one pixel wide.
    if (borderWidth > 0) {
        painter.setPen(QPen(borderColor, borderWidth));
        painter.drawPath(path);
    }
}

ComponentTag::ComponentTag(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentTagProperty>(ComponentTagType::capsuleDark, ComponentSize::s,
                                                          ComponentState::normal, false, QString()))
{
    contendBox = new ComponentTagBox(contentView);
    // As a child of the box, the label is skipped by mouse events too, so they reach the tag.
    titleLabel = new ComponentTextLabel(contendBox);
    titleLabel->setAlignment(Qt::AlignCenter);
}

void ComponentTag::setProperties(std::shared_ptr<ComponentTagProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentTag::configProperty(bool)
{
    ComponentLibrary::shared()->configTagComponent(*m_properties);
    // The text must be set before refreshUI, which measures the label.
    titleLabel->setStringValue(m_properties->text);
    refreshUI();
}

void ComponentTag::setupUI() { titleLabel->setStringValue(m_properties->text); }

// Shows a changed text or state with the theme values already resolved; a changed type or size
// needs configProperty.
void ComponentTag::reloadData()
{
    titleLabel->setStringValue(m_properties->text);
    refreshUI();
}

// Works on local copies, so a choice made for one state never overwrites the resolved values. Only
// viewWidth is written back to the record.
void ComponentTag::refreshUI()
{
    const ComponentTagProperty& p = *m_properties;
    TagPropertyInfo& info = *p.propertyInfo;
    QColor fill = info.color_nor, border = info.borderColor_nor, text = info.textColor;
    qreal radius = info.cornerRadius, borderWidth = info.borderWidth;
    QFont font = info.textFont;
    const int type = int(p.tagType);
    if (type == 0 || type == 1) {
        // Half the height makes round ends: a tag 20 high gets radius 10 in place of the theme's.
        radius = height() / 2.0;
    } else if (type == 2) {
        // Pressed means selected here and lasts after the button is released; the pointer flag
        // then picks between the two selected colour sets.
        if (p.state == ComponentState::pressed) {
            border = info.borderColor_active;
            font = info.textFont_Sel_Hov;
            borderWidth = 1;
            fill = m_isMouseEnter ? info.color_Sel_Hov : info.color_active;
            text = m_isMouseEnter ? info.textColor_Sel_Hov : info.textColor_Active;
        } else if (p.state == ComponentState::hover) {
            fill = info.color_hov;
            border = info.borderColor_hov;
            text = info.textColor_hov;
            borderWidth = 0;
        } else {
            fill = info.color_nor;
            border = info.borderColor_nor;
            text = info.textColor;
            borderWidth = 0;
        }
    }
    contendBox->fillColor = fill;
    contendBox->borderColor = border;
    contendBox->cornerRadius = radius;
    contendBox->borderWidth = borderWidth;
    contendBox->update();
    titleLabel->setLabelFont(font);
    titleLabel->setTextColor(text);
    const qreal w = titleLabel->fittingSize().width();
    // Comes after the font is set, because the selected font can change the width. A text 30 wide
    // gives 36 for types 3 to 10 and 44 for the others.
    info.viewWidth = (type >= 3 && type <= 10) ? w + 8 - 2 : w + 16 - 2;
}

void ComponentTag::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(contentView->rect());
    titleLabel->setGeometry(contendBox->rect());
}

void ComponentTag::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentTag::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!isSelectable())
        return;
    // A selected tag stays selected while the pointer passes over it; only the flag below changes
    // its colours.
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    m_isMouseEnter = true;
    refreshUI();
}

void ComponentTag::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!isSelectable())
        return;
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    m_isMouseEnter = false;
    refreshUI();
}

void ComponentTag::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (!isSelectable())
        return;
    // Deselecting goes to hover, not normal, since the pointer is still on the tag. One round is
    // normal, hover on entering, pressed on the first click, hover on the second, normal on
    // leaving.
    m_properties->state = m_properties->state == ComponentState::pressed ? ComponentState::hover : ComponentState::pressed;
    refreshUI();
}

void ComponentTag::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (!isSelectable())
        return;
    // The state was changed on the press, so the action finds the new one in properties().
    if (m_target && m_action)
        m_action(this);
}
