#include "ComponentDropdown.h"

#include "controls/ComponentButton.h"
#include "menus/ComponentMenuItem.h"
#include "navigation/ComponentDivider.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr qreal kDividerWidth = 1;

const char* const kChevronData =
    "M0.410765 0.910826C0.736202 0.585389 1.26384 0.585389 1.58928 0.910826L6.00002 5.32157L10.4108 "
    "0.910826C10.7362 0.585389 11.2638 0.585389 11.5893 0.910826C11.9147 1.23626 11.9147 1.7639 11.5893 "
    "2.08934L6.58928 7.08934C6.26384 7.41477 5.7362 7.41477 5.41076 7.08934L0.410765 2.08934C0.0853278 1.7639 "
    "0.0853278 1.23626 0.410765 0.910826Z";
const char* const kTriangleData =
    "M13.9958 8.85493C14.4336 8.30951 14.0453 7.5 13.3459 7.5H6.65436C5.95498 7.5 5.5667 8.30953 6.00447 "
    "8.85495L9.35036 13.0236C9.68396 13.4392 10.3166 13.4392 10.6502 13.0236L13.9958 8.85493Z";

std::shared_ptr<ComponentButtonProperty> halfRecord(bool onlyIcon)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                     ComponentState::normal, false, onlyIcon, false, false,
                                                     std::nullopt, std::nullopt, true, QString());
}

// Parsed once: the arrow's outlines never change.
const QPainterPath& chevronPath()
{
    static const QPainterPath path = [] {
        QPainterPath p = ComponentDropdown::pathFromSvgData(QString::fromLatin1(kChevronData));
        p.setFillRule(Qt::OddEvenFill);
        return p;
    }();
    return path;
}

const QPainterPath& trianglePath()
{
    static const QPainterPath path = ComponentDropdown::pathFromSvgData(QString::fromLatin1(kTriangleData));
    return path;
}
}  // namespace

std::optional<DropdownType> dropdownTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 1)
        return std::nullopt;
    return DropdownType(raw);
}

ComponentDropdownProperty::ComponentDropdownProperty(DropdownType type, ComponentSize size, ComponentState state,
                                                     bool split, bool disabled, QString text)
    : type(type), size(size), split(split), isDisabled(disabled), state(state), text(std::move(text)),
      propertyInfo(std::make_shared<DropDownPropertyInfo>())
{
}

void ComponentLibrary::configDropdownComponent(ComponentDropdownProperty& properties) const
{
    DropDownPropertyInfo& info = *properties.propertyInfo;
    if (const std::optional<qreal> height = numberFromKey(getCompButtonHeightKeyWithType(int(properties.size))))
        info.viewHeight = *height;
    const QColor divider = getComponentColorFromKey(properties.type == DropdownType::gray
                                                        ? QStringLiteral("colorBorder/divider")
                                                        : QStringLiteral("colorBorder/dividerWhite"));
    info.divederColor_nor = info.divederColor_hov = info.divederColor_active = info.divederColor_dis = divider;
}

QPainterPath ComponentDropdown::pathFromSvgData(const QString& data)
{
    // Numbers and command letters, in order.
    QList<QString> tokens;
    QString number;
    const auto flush = [&] {
        if (!number.isEmpty())
            tokens << number;
        number.clear();
    };
    for (const QChar c : data) {
        if (c.isLetter() && c != u'e' && c != u'E') {
            flush();
            tokens << QString(c);
        } else if (c == u',' || c.isSpace()) {
            flush();
        } else if (c == u'-' && !number.isEmpty() && !number.endsWith(u'e') && !number.endsWith(u'E')) {
            flush();
            number += c;
        } else {
            number += c;
        }
    }
    flush();

    QPainterPath path;
    QChar command;
    qsizetype i = 0;
    const auto next = [&]() { return i < tokens.size() ? tokens.at(i++).toDouble() : 0.0; };
    const auto hasNumber = [&] { return i < tokens.size() && !tokens.at(i).at(0).isLetter(); };
    while (i < tokens.size()) {
        if (tokens.at(i).at(0).isLetter())
            command = tokens.at(i++).at(0);
        const QPointF current = path.currentPosition();
        switch (command.unicode()) {
        case 'M': {
            const qreal x = next(), y = next();
            path.moveTo(x, y);
            command = u'L';  // further pairs are lines
            break;
        }
        case 'L': {
            const qreal x = next(), y = next();
            path.lineTo(x, y);
            break;
        }
        case 'H': path.lineTo(next(), current.y()); break;
        case 'V': path.lineTo(current.x(), next()); break;
        case 'C': {
            const qreal x1 = next(), y1 = next(), x2 = next(), y2 = next(), x = next(), y = next();
            path.cubicTo(x1, y1, x2, y2, x, y);
            break;
        }
        case 'Z': path.closeSubpath(); break;
        default:
            // A command the arrows do not use: skip its numbers.
            while (hasNumber())
                ++i;
            break;
        }
        if (command == u'Z' && hasNumber())
            command = u'L';
    }
    return path;
}

QImage ComponentDropdown::arrowImage(const QColor& color, ComponentSize size)
{
    const bool chevron = size == ComponentSize::m;
    const QSize canvas = chevron ? QSize(12, 8) : QSize(20, 20);
    constexpr qreal scale = 2;
    QImage image(canvas * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(QPointF(0, 0), canvas));
    // The colour carries its alpha; no extra fill opacity on top of it.
    painter.fillPath(chevron ? chevronPath() : trianglePath(), color);
    painter.end();
    return image;
}

QImage ComponentDropdown::arrowIcon(const QColor& color, ComponentSize size, qreal side)
{
    const QImage arrow = arrowImage(color, size);
    const QSizeF natural = arrow.deviceIndependentSize();
    const qreal square = std::max({side, natural.width(), natural.height()});
    const qreal scale = arrow.devicePixelRatio();
    QImage icon(QSize(qCeil(square * scale), qCeil(square * scale)), QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    icon.setDevicePixelRatio(scale);
    QPainter painter(&icon);
    painter.drawImage(QPointF((square - natural.width()) / 2, (square - natural.height()) / 2), arrow);
    painter.end();
    return icon;
}

ComponentDropdown::ComponentDropdown(QWidget* parent)
    : ComponentBaseXibView(parent), properties_leftButtons(halfRecord(false)),
      properties_rightButtons(halfRecord(true)),
      m_properties(std::make_shared<ComponentDropdownProperty>(DropdownType::primary, ComponentSize::m,
                                                               ComponentState::normal, false, false, QString())),
      m_dividerProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1))
{
    contendBox = new MenuItemBox(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    splitLeftButton = new ComponentButton(contentView);
    splitCenterDivider = new ComponentDivider(contentView);
    splitRightButton = new ComponentButton(contentView);
    splitLeftButton->setTarget(this, [this](ComponentButton* button) { leftButotnAction(button); });
    splitRightButton->setTarget(this, [this](ComponentButton* button) { rightButotnAction(button); });
}

ComponentDropdownDelegate* ComponentDropdown::dropdownDelegate() const
{
    return dynamic_cast<ComponentDropdownDelegate*>(componentDelegate.data());
}

void ComponentDropdown::setProperties(std::shared_ptr<ComponentDropdownProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configDropdownComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentDropdown::setupUI()
{
    const ComponentDropdownProperty& p = *m_properties;
    splitCenterDivider->setVisible(true);
    splitRightButton->setVisible(true);

    ComponentButtonProperty& left = *properties_leftButtons;
    left.type = p.type == DropdownType::gray ? componentButtonType::gray : componentButtonType::primary;
    left.size = p.size;
    left.state = p.state;
    left.onlyIcon = left.showLeftIcon = left.showRightIcon = false;
    left.buttonText = p.text;
    left.isDisabled = p.isDisabled;
    splitLeftButton->setProperties(properties_leftButtons);
    // After the resolution, which gives every corner the theme's radius: the inner ones are square.
    left.propertyInfo->cornerRadius_topRight = left.propertyInfo->cornerRadius_bottomRight = 0;

    ComponentButtonProperty& right = *properties_rightButtons;
    right.size = p.size;
    right.state = p.state;
    right.onlyIcon = true;
    right.showLeftIcon = right.showRightIcon = false;
    right.isDisabled = p.isDisabled;
    splitRightButton->setProperties(properties_rightButtons);
    right.propertyInfo->cornerRadius_topLeft = right.propertyInfo->cornerRadius_bottomLeft = 0;

    splitCenterDivider->setProperties(m_dividerProperties);

    const qreal leftWidth = left.propertyInfo->viewWidth;
    const qreal rightWidth = right.propertyInfo->viewWidth;
    p.propertyInfo->viewWidth = leftWidth + rightWidth + kDividerWidth;
    rightBtnRightConst = rightWidth;
    layoutParts();
}

void ComponentDropdown::refreshUI()
{
    const ComponentDropdownProperty& p = *m_properties;
    ButtonPropertyInfo& leftInfo = *properties_leftButtons->propertyInfo;
    ButtonPropertyInfo& rightInfo = *properties_rightButtons->propertyInfo;
    const qreal side = rightInfo.imageWidth;
    const QImage normal = arrowIcon(leftInfo.textColor, p.size, side);
    const QImage hover = arrowIcon(leftInfo.textColor_hov, p.size, side);
    const QImage pressed = arrowIcon(leftInfo.textColor_Active, p.size, side);
    const QImage disabled = arrowIcon(leftInfo.textColor_dis, p.size, side);
    rightInfo.leftIcon_nor = leftInfo.leftIcon_nor = leftInfo.rightIcon_nor = normal;
    rightInfo.leftIcon_hov = leftInfo.leftIcon_hov = leftInfo.rightIcon_hov = hover;
    rightInfo.leftIcon_press = leftInfo.leftIcon_press = leftInfo.rightIcon_press = pressed;
    rightInfo.leftIcon_dis = leftInfo.leftIcon_dis = leftInfo.rightIcon_dis = disabled;

    const DropDownPropertyInfo& info = *p.propertyInfo;
    std::optional<QColor> divider = info.divederColor_nor;
    if (p.state == ComponentState::hover)
        divider = info.divederColor_hov;
    else if (p.state == ComponentState::pressed)
        divider = info.divederColor_active;
    if (p.isDisabled)
        divider = info.divederColor_dis;
    if (divider) {
        m_dividerProperties->propertyInfo->borderColor_nor = *divider;
        splitCenterDivider->reloadUI();
    }
    contendBox->fillColor = splitLeftButton->currentLook().fill;
    contendBox->cornerRadius = leftInfo.cornerRadius;
    contendBox->update();
    splitLeftButton->refreshUI();
}

void ComponentDropdown::reloadData()
{
    QPointer<ComponentDropdown> self(this);
    orlo::MainQueue::async([self] {
        if (self) {
            self->setupUI();
            self->refreshUI();
        }
    });
}

void ComponentDropdown::uiThemeChanged()
{
    // The halves resolve their own styles on the same notice, in no fixed order: the set-up
    // runs once more after them, so that the inner corners stay square.
    setProperties(m_properties);
    reloadData();
}

void ComponentDropdown::leftButotnAction(ComponentButton*)
{
    if (ComponentDropdownDelegate* d = dropdownDelegate())
        d->componentDropdownDidClickedWithDropdown(this);
}

void ComponentDropdown::rightButotnAction(ComponentButton*)
{
    if (ComponentDropdownDelegate* d = dropdownDelegate())
        d->componentDropdownDidShowMenuItemWithDropdown(this);
}

void ComponentDropdown::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!m_properties->isDisabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentDropdown::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentDropdown::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentDropdown::layoutParts()
{
    const int right = qCeil(rightBtnRightConst);
    const int leftWidth = qMax(0, width() - right - int(kDividerWidth));
    contendBox->setGeometry(rect());
    splitLeftButton->setGeometry(0, 0, leftWidth, height());
    splitCenterDivider->setGeometry(leftWidth, 0, int(kDividerWidth), height());
    splitRightButton->setGeometry(leftWidth + int(kDividerWidth), 0, right, height());
}
