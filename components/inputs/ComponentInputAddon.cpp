/*
 * Draws the small box attached to one end of a single-line input and works out its colours,
 * paddings and wanted size from the theme. A shared record says what to show. The theme step fills
 * that record's propertyInfo and must come first, because styling, layout and painting all read
 * its results. Then the fitting child widgets are shown, styled and placed. Mouse handlers write
 * the hover state back into the same record, from which painting picks its colours. The computed
 * viewWidth and viewHeight are only stored in the record; the view does not resize itself to them.
 */
#include "ComponentInputAddon.h"

#include "InputParts.h"
#include "base/ComponentOutline.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>

namespace {
constexpr int kIconSide = 16;

// Draws the drop-down arrow: a small chevron in the label's colour.
QPixmap dropDownArrow()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(134, 144, 156), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(16, 20), QPointF(23, 13)}));
    painter.end();
    // Set after drawing, so the polyline's coordinates are raw pixels. At ratio 2 the 32-pixel
    // image shows as 16 units, which matches kIconSide.
    image.setDevicePixelRatio(2.0);
    return QPixmap::fromImage(image);
}
}  // namespace

// Creates a propertyInfo of its own, so configInputAddonComponent can dereference it without a
// check. Its values stay at their defaults until that method runs on the record.
ComponentInputAddonProperty::ComponentInputAddonProperty(ComponentSize size, ComponentState state, bool isDisabled,
                                                         bool addOnBefore, bool onlyRead, InputAddonType addonType,
                                                         std::optional<QImage> iconImage,
                                                         std::optional<QImage> iconImage_dis,
                                                         std::optional<QString> text)
    : size(size), state(state), isDisabled(isDisabled), addOnBefore(addOnBefore), onlyRead(onlyRead),
      addonType(addonType), iconImage(std::move(iconImage)), iconImage_dis(std::move(iconImage_dis)),
      text(std::move(text)), propertyInfo(std::make_shared<InputAddonPropertyInfo>())
{
}

std::shared_ptr<ComponentInputAddonProperty> ComponentInputAddonProperty::makeDefault()
{
    return std::make_shared<ComponentInputAddonProperty>(ComponentSize::m, ComponentState::normal, false, true, true,
                                                         InputAddonType::label, std::nullopt, std::nullopt,
                                                         std::nullopt);
}

// Resolves the theme into the record's propertyInfo. A key that yields no value leaves the earlier
// value in place, so running this again after a theme change overwrites only what the theme
// supplies.
void ComponentLibrary::configInputAddonComponent(ComponentInputAddonProperty& properties) const
{
    InputAddonPropertyInfo& info = *properties.propertyInfo;
    info.borderWidth = 1;
    resolveFieldColors(info, false, false);
    if (const std::optional<qreal> r = numberFromKey("radius/xs")) {
        info.cornerRadius = *r;
        // Only the two corners on the outer side are rounded: with a radius of 4, a box before the
        // input gets 4 on the left and 0 on the right, so it meets the input with a straight edge.
        const qreal left = properties.addOnBefore ? *r : 0;
        const qreal right = properties.addOnBefore ? 0 : *r;
        info.cornerRadius_topLeft = info.cornerRadius_bottomLeft = left;
        info.cornerRadius_topRight = info.cornerRadius_bottomRight = right;
    }
    info.textColor = getComponentColorFromKey("comp-field/colorText-filled-nor");
    info.textColor_dis = getComponentColorFromKey("comp-field/colorText-filled-dis");
    if (const std::optional<QFont> font = getValidFontFromKey("mac/body-m-regular"))
        info.textFont = *font;

    // A drop-down uses one padding for every size. For the other types, a size other than m or s
    // leaves the key empty, and the paddings keep their values.
    QString paddingKey;
    const InputAddonType type = properties.addonType;
    if (type == InputAddonType::dropdown)
        paddingKey = "spacing/s-1";
    else if (properties.size == ComponentSize::m)
        paddingKey = type == InputAddonType::label ? "spacing/s-1" : "spacing/s-2";
    else if (properties.size == ComponentSize::s)
        paddingKey = type == InputAddonType::label ? "spacing/xs-2" : "spacing/s-1";
    if (const std::optional<qreal> padding = paddingKey.isEmpty() ? std::nullopt : numberFromKey(paddingKey))
        info.layout_paddingLeft = info.layout_paddingRight = *padding;
    if (const std::optional<qreal> gap = numberFromKey("comp-field/gap"))
        info.layout_gap = *gap;
    info.iconSize = QSizeF(kIconSide, kIconSide);
    QString heightKey;
    if (properties.size == ComponentSize::s)
        heightKey = "comp-field/sizeS";
    else if (properties.size == ComponentSize::m)
        heightKey = "comp-field/sizeM";
    if (const std::optional<qreal> height = heightKey.isEmpty() ? std::nullopt : numberFromKey(heightKey))
        info.viewHeight = *height;

    // Measured last, because the width depends on the font, paddings and gap set above. With text
    // 40 wide, padding 8, gap 4 and icon 16, a label needs 48, a text box 56 and a drop-down 40 +
    // 16 + 4 + 8 + 8 = 76. A label counts one padding only, as refreshUI insets it on a single
    // side.
    const qreal w = sizeOfString(properties.text.value_or(QString()), info.textFont, 200, 0, 0).width();
    const qreal icon = info.iconSize.width();
    switch (type) {
    case InputAddonType::label: info.viewWidth = w + info.layout_paddingLeft; break;
    case InputAddonType::text: info.viewWidth = w + info.layout_paddingLeft + info.layout_paddingRight; break;
    case InputAddonType::icon: info.viewWidth = icon + info.layout_paddingLeft + info.layout_paddingRight; break;
    case InputAddonType::dropdown:
        info.viewWidth = w + icon + info.layout_gap + info.layout_paddingLeft + info.layout_paddingRight;
        break;
    }
}

// Starts with the default record, so m_properties is not null from here on; both setters ignore
// null to keep it that way, and the other methods rely on it.
ComponentInputAddon::ComponentInputAddon(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(ComponentInputAddonProperty::makeDefault())
{
    contendBox = new QWidget(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new ComponentTextLabel(contentView);
    dropDownImage = new QLabel(contentView);
    dropDownImage->setPixmap(dropDownArrow());
    iconImage = new QLabel(contentView);
    for (QLabel* image : {dropDownImage, iconImage}) {
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setAlignment(Qt::AlignCenter);
    }
}

// Keeps the caller's record itself, not a copy, and writes the resolved theme values into it. Null
// changes nothing.
void ComponentInputAddon::setProperties(std::shared_ptr<ComponentInputAddonProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configInputAddonComponent(*m_properties);
    repaint();
    setupUI();
    refreshUI();
}

void ComponentInputAddon::storeProperties(std::shared_ptr<ComponentInputAddonProperty> properties)
{
    if (properties)
        m_properties = std::move(properties);
}

// Applies the record as it stands, without resolving the theme again. After a change that affects
// colours, paddings or width, configInputAddonComponent must run first, as uiThemeChanged does.
void ComponentInputAddon::reloadData()
{
    repaint();
    setupUI();
    refreshUI();
}

void ComponentInputAddon::uiThemeChanged()
{
    ComponentLibrary::shared()->configInputAddonComponent(*m_properties);
    reloadData();
}

void ComponentInputAddon::setupUI()
{
    const ComponentInputAddonProperty& p = *m_properties;
    // All three are hidden first, so a change of addonType leaves no child of the previous type on
    // show.
    titleLabel->setVisible(false);
    dropDownImage->setVisible(false);
    iconImage->setVisible(false);
    switch (p.addonType) {
    case InputAddonType::label:
    case InputAddonType::text: titleLabel->setVisible(true); break;
    case InputAddonType::icon: iconImage->setVisible(true); break;
    case InputAddonType::dropdown:
        dropDownImage->setVisible(true);
        titleLabel->setVisible(true);
        break;
    }
    titleLabel->setStringValue(p.text.value_or(QString()));
}

void ComponentInputAddon::refreshUI()
{
    const ComponentInputAddonProperty& p = *m_properties;
    const InputAddonPropertyInfo& info = *p.propertyInfo;
    Qt::Alignment alignment = p.addOnBefore ? Qt::AlignLeft : Qt::AlignRight;
    if (p.addonType == InputAddonType::label || p.addonType == InputAddonType::text)
        alignment = Qt::AlignHCenter;
    titleLabel->setAlignment(alignment | Qt::AlignVCenter);
    titleLabel->setTextColor(p.isDisabled ? info.textColor_dis : info.textColor);
    titleLabel->setLabelFont(info.textFont);
    // A disabled box without a disabled icon shows no icon; it does not fall back to the normal
    // one.
    const std::optional<QImage>& icon = p.isDisabled ? p.iconImage_dis : p.iconImage;
    iconImage->setPixmap(icon ? QPixmap::fromImage(*icon) : QPixmap());
    const qreal iconWidth = info.iconSize.width();
    switch (p.addonType) {
    // A label draws no box, so it sits flush with its outer edge and keeps its padding only on the
    // side facing the input.
    case InputAddonType::label:
        labelLeftConst = p.addOnBefore ? 0 : info.layout_paddingLeft;
        labelRightConst = p.addOnBefore ? info.layout_paddingRight : 0;
        break;
    case InputAddonType::text:
        labelLeftConst = info.layout_paddingLeft;
        labelRightConst = info.layout_paddingRight;
        break;
    case InputAddonType::icon: break;
    case InputAddonType::dropdown:
        labelLeftConst = info.layout_paddingLeft;
        // Keeps the text clear of the arrow: padding 8, gap 4 and icon 16 reserve 28 on the right.
        labelRightConst = info.layout_paddingRight + info.layout_gap + iconWidth;
        break;
    }
    layoutParts();
    update();
}

void ComponentInputAddon::layoutParts()
{
    const InputAddonPropertyInfo& info = *m_properties->propertyInfo;
    const int w = width(), h = height();
    contendBox->setGeometry(rect());
    // The label's text sits inside its own inset of 2 on each side.
    const int labelX = int(labelLeftConst) - int(ComponentTextLabel::kInset);
    // Widened by both insets so that the text itself gets the reserved space. In a 76-wide
    // drop-down with insets 8 and 28, the label starts at 6 and is 76 - 8 - 28 + 4 = 44 wide,
    // leaving 40 for the text. The lower bound of 0 covers a view narrower than its insets.
    titleLabel->setGeometry(labelX, 0, qMax(0, w - int(labelLeftConst) - int(labelRightConst) + 2 * int(ComponentTextLabel::kInset)), h);
    iconImage->setGeometry((w - kIconSide) / 2, (h - kIconSide) / 2, kIconSide, kIconSide);
    dropDownImage->setGeometry(w - int(info.layout_paddingRight) - kIconSide, (h - kIconSide) / 2, kIconSide, kIconSide);
}

void ComponentInputAddon::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

// The target is held weakly and serves as a lifetime guard: once it is destroyed, mouseUp no
// longer runs the action. The action receives this view, not the target, and a null target turns
// clicks off.
void ComponentInputAddon::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

// The state goes into the shared record, so the owner sees it too. A box disabled while hovered
// keeps its hover state, but currentLook lets the disabled colours win.
void ComponentInputAddon::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::hover;
    repaint();
    refreshUI();
}

void ComponentInputAddon::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    repaint();
    refreshUI();
}

void ComponentInputAddon::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->isDisabled || m_properties->onlyRead || !m_target || !m_action)
        return;
    m_action(this);
}

// Later checks override earlier ones: disabled beats onlyRead, and onlyRead beats the mouse state.
std::optional<ComponentInputAddon::Look> ComponentInputAddon::currentLook() const
{
    const ComponentInputAddonProperty& p = *m_properties;
    const InputAddonPropertyInfo& info = *p.propertyInfo;
    if (p.addonType == InputAddonType::label)
        return std::nullopt;
    Look look{ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor()};
    switch (p.state) {
    case ComponentState::normal: look = {info.color_nor, info.borderColor_nor}; break;
    case ComponentState::hover: look = {info.color_hov, info.borderColor_hov}; break;
    case ComponentState::pressed: look = {info.color_active, info.borderColor_active}; break;
    }
    if (p.onlyRead)
        look = {info.color_nor, info.borderColor_nor};
    if (p.isDisabled)
        look = {info.color_dis, info.borderColor_dis};
    return look;
}

bool ComponentInputAddon::standsLeftOfInput() const
{
    // Right-to-left layouts mirror the side: a box before the input then stands on its right.
    return (layoutDirection() == Qt::LeftToRight) == m_properties->addOnBefore;
}

QPainterPath ComponentInputAddon::outline() const
{
    const InputAddonPropertyInfo& info = *m_properties->propertyInfo;
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    auto limit = [&](qreal radius) { return qBound<qreal>(0, radius, qMin(r.width(), r.height()) / 2); };
    QPainterPath path;
    if (standsLeftOfInput()) {
        // From the bottom-right corner, round the left side, to the top-right corner.
        const qreal R = limit(qMax(info.cornerRadius_topLeft, info.cornerRadius_topRight));
        path.moveTo(r.right(), r.bottom());
        path.lineTo(r.left() + R, r.bottom());
        // Qt measures angles anticlockwise from three o'clock, so going from 270 by -90 runs from
        // the bottom of the circle to its left. The path is never closed, which leaves the side
        // facing the input without a border.
        if (R > 0)
            path.arcTo(QRectF(r.left(), r.bottom() - 2 * R, 2 * R, 2 * R), 270, -90);
        path.lineTo(r.left(), r.top() + R);
        if (R > 0)
            path.arcTo(QRectF(r.left(), r.top(), 2 * R, 2 * R), 180, -90);
        path.lineTo(r.right(), r.top());
    } else {
        // From the bottom-left corner, round the right side, ending on the left edge.
        path.moveTo(r.left(), r.bottom());
        appendRightAndTopEdges(path, r, info.cornerRadius_topLeft, info.cornerRadius_topRight,
                               info.cornerRadius_bottomRight);
    }
    return path;
}

void ComponentInputAddon::paintEvent(QPaintEvent*)
{
    const std::optional<Look> look = currentLook();
    if (!look)
        return;
    QPainter painter(this);
    strokeThenFill(painter, outline(), look->border, m_properties->propertyInfo->borderWidth + 1, look->fill);
}
