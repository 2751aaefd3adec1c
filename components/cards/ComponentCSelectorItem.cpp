/*
 * Paints an icon segment on a background shape of its own and reports a mouse-up to a target.
 * refreshUI() picks and scales the icon and queues a repaint; paintEvent() then asks look() for
 * the colors, line width and rectangle of the state the record has at that moment. The record is
 * shared with the owner. setProperties() fills it from the theme and refreshes, while setRecord()
 * only stores it, so its caller does the fill and then calls reloadData().
 */
#include "ComponentCSelectorItem.h"

#include "base/ComponentOutline.h"
#include "base/ImageTinting.h"
#include "inputs/InputParts.h"
#include "platform/MainQueue.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>

ComponentCSelectorItem::ComponentCSelectorItem(QWidget* parent) : ComponentBaseXibView(parent)
{
    iconBox = new InputBox(contentView);
    iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImage = new QLabel(iconBox);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_properties = std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true,
                                                                std::nullopt, std::nullopt, std::nullopt, QString());
}

void ComponentCSelectorItem::setProperties(std::shared_ptr<ComponentCSelectorProperty> properties)
{
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configCSelectorComponent(*m_properties);
    applyIconWidth();
    refreshUI();
}

void ComponentCSelectorItem::applyIconWidth()
{
    iconImgWidthConst = m_properties->size == ComponentSize::s ? 16 : 20;
    placeParts();
}

void ComponentCSelectorItem::setupUI() { applyIconWidth(); }

void ComponentCSelectorItem::refreshUI()
{
    const ComponentCSelectorProperty& p = *m_properties;
    m_icon = p.state == ComponentState::hover && p.icon_hov_Image ? p.icon_hov_Image : p.iconImage;
    // A disabled record overrides the choice above: even while hovered it shows the normal image,
    // filled with colorText/4, or nothing if there is no such image.
    if (!p.isEnabled) {
        m_icon = p.iconImage
                     ? filled(*p.iconImage, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/4")))
                     : std::nullopt;
    }
    QPixmap pixmap;
    if (m_icon && !m_icon->isNull()) {
        // Drawn at the screen's scale, shown at the icon width in points.
        const qreal scale = iconImage->devicePixelRatioF();
        // At a pixel ratio of 2 an icon width of 20 gives a pixmap of 40 pixels, which the ratio
        // set below shows as 20 points again. Without that ratio it would appear twice as large.
        const int side = int(iconImgWidthConst * scale);
        pixmap = QPixmap::fromImage(m_icon->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(scale);
    }
    iconImage->setPixmap(pixmap);
    // The item paints its own shape; the box behind the icon stays invisible.
    iconBox->borderWidth = 0;
    iconBox->setLook(ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor());
    // The item may be deleted before the queued call runs, for instance when its group rebuilds
    // the row; the weak pointer then turns the call into nothing.
    QPointer<ComponentCSelectorItem> self(this);
    orlo::MainQueue::async([self] {
        if (self)
            self->update();
    });
}

ComponentCSelectorItem::Look ComponentCSelectorItem::look() const
{
    const ComponentCSelectorProperty& p = *m_properties;
    const CSelectorPropertyInfo& info = *p.propertyInfo;
    Look look;
    // Stays 0 in the normal state, so only hover and pressed add the record's border width.
    qreal width = 0;
    switch (p.state) {
    case ComponentState::normal:
        look.fill = info.color_nor;
        look.border = info.borderColor_nor;
        break;
    case ComponentState::hover:
        look.fill = info.color_hov;
        look.border = info.borderColor_hov;
        width = info.borderWidth;
        break;
    case ComponentState::pressed:
        look.fill = info.color_active;
        look.border = info.borderColor_active;
        width = info.borderWidth;
        break;
    }
    // Disabled wins over the state: a pressed record that is disabled is painted with the normal
    // colors and no added width.
    if (!p.isEnabled) {
        look.fill = info.color_nor;
        look.border = info.borderColor_nor;
        width = 0;
    }
    // Take an item of 32 by 27 and a borderWidth of 1. Enabled hover uses the full rectangle with
    // a line of 1. Pressed uses 30 by 25 at 1, 1 with a line of 2, and normal or disabled the same
    // rectangle with a line of 1.
    if (p.state == ComponentState::hover && p.isEnabled) {
        look.rect = QRectF(rect());
        look.lineWidth = width;
    } else {
        look.rect = QRectF(rect()).adjusted(1, 1, -1, -1);
        look.lineWidth = 1 + width;
    }
    return look;
}

void ComponentCSelectorItem::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    const Look shape = look();
    const CSelectorPropertyInfo& info = *m_properties->propertyInfo;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    strokeThenFill(painter,
                   roundedOutline(shape.rect, info.cornerRadius_topLeft, info.cornerRadius_topRight,
                                  info.cornerRadius_bottomLeft, info.cornerRadius_bottomRight),
                   shape.border, shape.lineWidth, shape.fill);
}

void ComponentCSelectorItem::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCSelectorItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // A pressed item stays pressed when the pointer comes and goes, and a disabled one keeps the
    // state its record holds.
    if (!m_properties->isEnabled || m_properties->state == ComponentState::pressed)
        return;
    m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCSelectorItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isEnabled || m_properties->state == ComponentState::pressed)
        return;
    m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCSelectorItem::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (!m_properties->isEnabled)
        return;
    // The state changes here, on the press; mouseUp() only reports, so the target already finds
    // the record pressed. Pressing a pressed item again does not toggle it.
    m_properties->state = ComponentState::pressed;
    refreshUI();
}

void ComponentCSelectorItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // The action runs last, so nothing in this method reads the item after its owner may have
    // replaced it.
    if (m_properties->isEnabled && m_target && m_action)
        m_action(this);
}

void ComponentCSelectorItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentCSelectorItem::placeParts()
{
    const QRect bounds = contentView->rect();
    iconBox->setGeometry(bounds);
    const int side = int(iconImgWidthConst);
    // The icon is a child of iconBox, so this position is relative to the box. In 32 by 27 an icon
    // of 20 lands at 6, 3, because the odd pixel of height is cut off by the integer division.
    iconImage->setGeometry((bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side);
}
