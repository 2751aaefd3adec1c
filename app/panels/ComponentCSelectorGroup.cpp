/*
 * Shows a row of icon items in a rounded frame and reports a click on one of them to a delegate.
 * The group rebuilds its items from its records after an update or a theme change, side by side
 * and with the outer corners rounded. Mouse events change the state in an item's record; refreshUI
 * picks the icon from that state and paintEvent the colours. A release runs the action the group
 * installed, which passes the item to the delegate.
 */
#include "panels/ComponentCSelectorGroup.h"

#include "base/ImageTinting.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

namespace {

qreal radiusToken()
{
    const auto value = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/xs"));
    // A missing token, or one that is not a double, gives plain corners.
    return value && value->isDouble() ? value->toDouble() : 0;
}

// The outline through the four corners of the rectangle, each rounded with its own radius
// (y down here: the top corners lie at the minimum y). A corner of radius 0 is a plain corner:
// Qt draws nothing for an arc in an empty rectangle.
QPainterPath roundedOutline(const QRectF& r, qreal tl, qreal tr, qreal bl, qreal br)
{
    QPainterPath path;
    // arcTo first draws a line to the start of the arc, so each call adds the straight side as
    // well as the corner. The box is that of the whole ellipse: a radius of 4 needs 8 by 8.
    const auto corner = [&path](const QPointF& point, const QRectF& arc, qreal start, qreal radius) {
        if (radius > 0)
            path.arcTo(arc, start, 90);
        else
            path.lineTo(point);
    };
    // Runs right along the bottom, up, left along the top and down again. Qt counts arc angles
    // anticlockwise from three o'clock, so the corners start at 270, 0, 90 and 180.
    path.moveTo(r.left() + bl, r.bottom());
    corner(r.bottomRight(), QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 270, br);
    corner(r.topRight(), QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 0, tr);
    corner(r.topLeft(), QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 90, tl);
    corner(r.bottomLeft(), QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 180, bl);
    path.closeSubpath();
    return path;
}

qreal iconWidthFor(ComponentSize size)
{
    return size == ComponentSize::s ? 16 : 20;
}

}  // namespace

ComponentCSelectorItem::ComponentCSelectorItem(QWidget* parent) : ComponentBaseXibView(parent)
{
    iconImage = new QLabel(contentView);
    iconImage->setAlignment(Qt::AlignCenter);
    // Mouse events have to pass through the icon to the item that handles them.
    iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ComponentCSelectorItem::setProperties(std::shared_ptr<ComponentCSelectorProperty> properties)
{
    m_properties = std::move(properties);
    if (m_properties)
        ComponentLibrary::shared()->configCSelectorComponent(*m_properties);
    // setupUI goes first because it sets the icon width that refreshUI scales the image to.
    setupUI();
    refreshUI();
}

void ComponentCSelectorItem::setupUI()
{
    if (m_properties)
        iconImgWidthConst = iconWidthFor(m_properties->size);
    const int side = int(iconImgWidthConst);
    iconImage->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void ComponentCSelectorItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    setupUI();
}

void ComponentCSelectorItem::refreshUI()
{
    if (!m_properties)
        return;
    const ComponentCSelectorProperty& p = *m_properties;
    // Hover uses its own icon when there is one; pressed shows the normal icon, and a disabled
    // item shows the normal icon tinted.
    std::optional<QImage> icon = p.state == ComponentState::hover && p.icon_hov_Image ? p.icon_hov_Image : p.iconImage;
    if (!p.isEnabled)
        icon = p.iconImage ? filled(*p.iconImage, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/4")))
                           : std::nullopt;
    QPixmap pixmap;
    if (icon && !icon->isNull()) {
        // Drawn at the screen's scale, shown at the icon width in points.
        const qreal scale = iconImage->devicePixelRatioF();
        const int side = int(iconImgWidthConst * scale);
        pixmap = QPixmap::fromImage(icon->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(scale);
    }
    iconImage->setPixmap(pixmap);
    update();
}

void ComponentCSelectorItem::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    if (!m_properties || !m_properties->propertyInfo)
        return;
    const ComponentCSelectorProperty& p = *m_properties;
    const ComponentPropertyInfo& info = *p.propertyInfo;
    QColor fill = info.color_nor, border = info.borderColor_nor;
    qreal width = 0;
    if (p.isEnabled && p.state == ComponentState::hover) {
        fill = info.color_hov, border = info.borderColor_hov, width = info.borderWidth;
    } else if (p.isEnabled && p.state == ComponentState::pressed) {
        fill = info.color_active, border = info.borderColor_active, width = info.borderWidth;
    }
    const bool hover = p.isEnabled && p.state == ComponentState::hover;
    // Hover takes the full rectangle and the configured line width; the other states step in by 1
    // and add 1 to the line. With a borderWidth of 1, pressed strokes 2, while normal and
    // disabled, where width stays 0, stroke 1.
    const QRectF r = hover ? QRectF(rect()) : QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal line = hover ? width : 1 + width;
    const QPainterPath path = roundedOutline(r, info.cornerRadius_topLeft, info.cornerRadius_topRight,
                                             info.cornerRadius_bottomLeft, info.cornerRadius_bottomRight);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A QPen of width 0 still draws a one-pixel line, so a zero width has to skip the stroke.
    if (line > 0)
        painter.strokePath(path, QPen(border, line));
    painter.fillPath(path, fill);
}

void ComponentCSelectorItem::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCSelectorItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // Pressed is sticky: entering and leaving do not touch it and mouseUp does not reset it, so
    // the item keeps that look until its record's state is changed elsewhere.
    if (m_properties && m_properties->isEnabled && m_properties->state != ComponentState::pressed) {
        m_properties->state = ComponentState::hover;
        refreshUI();
    }
}

void ComponentCSelectorItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties && m_properties->isEnabled && m_properties->state != ComponentState::pressed) {
        m_properties->state = ComponentState::normal;
        refreshUI();
    }
}

void ComponentCSelectorItem::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (m_properties && m_properties->isEnabled) {
        m_properties->state = ComponentState::pressed;
        refreshUI();
    }
}

void ComponentCSelectorItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // The action comes last because the delegate may rebuild the group's items, which retires this
    // one.
    if (m_properties && m_properties->isEnabled && m_target && m_action)
        m_action(this);
}

ComponentCSelectorGroup::ComponentCSelectorGroup(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendView = new QWidget(contentView);
    resize(96, 28);
}

void ComponentCSelectorGroup::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendView->setGeometry(rect());
}

QList<ComponentCSelectorItem*> ComponentCSelectorGroup::items() const
{
    return contendView->findChildren<ComponentCSelectorItem*>(QString(), Qt::FindDirectChildrenOnly);
}

void ComponentCSelectorGroup::updateItemProperty(const Records& records)
{
    csPropertyArr = records;
    update();
    refreshData();
}

void ComponentCSelectorGroup::reloadData()
{
    if (csPropertyArr.empty())
        return;
    for (ComponentCSelectorItem* item : items())
        item->reloadData();
}

void ComponentCSelectorGroup::refreshData()
{
    // This also keeps the division by n below away from zero.
    if (csPropertyArr.empty())
        return;
    // An item may be rebuilt from inside its own click report: it goes once the event is done.
    for (ComponentCSelectorItem* item : items()) {
        item->hide();
        // Dropping the parent takes the old item out of items() at once, while deleteLater keeps
        // the object alive for the handler still running in it.
        item->setParent(nullptr);
        item->deleteLater();
    }
    const qreal r = radiusToken();
    const int n = int(csPropertyArr.size());
    // Kept fractional and rounded per item, so rounding does not add up: three items across 100
    // start at 0, 33 and 67.
    const qreal w = qreal(width()) / n;
    const int h = height() - 1;
    for (int i = 0; i < n; ++i) {
        const auto& record = csPropertyArr[size_t(i)];
        auto* item = new ComponentCSelectorItem(contendView);
        item->setRecord(record);
        if (record) {
            ComponentLibrary::shared()->configCSelectorComponent(*record);
            // The radii are written after the library has configured the record and before the
            // item loads it. Of three records the first gets r on its left corners, the last on
            // its right, and the middle one keeps the configured corners.
            if (i == 0)
                record->propertyInfo->cornerRadius_topLeft = record->propertyInfo->cornerRadius_bottomLeft = r;
            if (i == n - 1 && n >= 2)
                record->propertyInfo->cornerRadius_topRight = record->propertyInfo->cornerRadius_bottomRight = r;
        }
        item->setGeometry(QRectF(i * w, 0, w, h).toRect());
        item->reloadData();
        item->setTarget(this, [this](ComponentCSelectorItem* sender) { cSelectorItemClicked(sender); });
        item->show();
    }
}

void ComponentCSelectorGroup::cSelectorItemClicked(ComponentCSelectorItem* item)
{
    // A delegate that is null or does not implement the interface is passed over silently.
    if (auto* target = dynamic_cast<ComponentCSelectorGroupDelegate*>(delegate.data()))
        target->componentCSelectorGroupDidChoose(this, item);
}

void ComponentCSelectorGroup::uiThemeChanged()
{
    ComponentBaseXibView::uiThemeChanged();
    update();
    // Rebuilding configures the records from the library again; a repaint alone would reuse what
    // they already hold.
    refreshData();
}

void ComponentCSelectorGroup::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor fill = library->getComponentColorFromKey(QStringLiteral("comp-field/colorFill-nor"));
    const QColor border = library->getComponentColorFromKey(QStringLiteral("comp-field/colorBorder-nor"));
    const qreal r = radiusToken();
    const QPainterPath path = roundedOutline(QRectF(rect()).adjusted(1, 1, -1, -1), r, r, r, r);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is 2 wide on a path set 1 inside, so it reaches the widget's edge; an opaque fill
    // then covers its inner half and leaves 1 showing.
    painter.strokePath(path, QPen(border, 2));
    painter.fillPath(path, fill);
}
