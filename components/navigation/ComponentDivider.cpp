/*
 * Draws a separator line from a shared record. Storing a record or changing the theme looks the
 * colour up again and repaints; painting then asks lineIn for the geometry and builds the pen from
 * the record.
 */
#include "ComponentDivider.h"

#include "theme/ComponentLibrary.h"

#include <QPainter>

void ComponentLibrary::configDividerComponent(ComponentDividerProperty& properties) const
{
    properties.propertyInfo->borderColor_nor = getComponentColorFromKey("colorBorder/divider");
}

ComponentDivider::ComponentDivider(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1.0))
{
    // Clicks and hover go to whatever lies beneath the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ComponentDivider::setProperties(std::shared_ptr<ComponentDividerProperty> properties)
{
    // Refusing null keeps m_properties always set, so the other methods use it unchecked.
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentDivider::configProperty(bool)
{
    ComponentLibrary::shared()->configDividerComponent(*m_properties);
    reloadUI();
}

void ComponentDivider::uiThemeChanged() { configProperty(false); }

void ComponentDivider::reloadUI() { repaint(); }

std::optional<QLineF> ComponentDivider::lineIn(const ComponentDividerProperty& properties, QSizeF size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    switch (properties.type) {
    case dividerType::vertical:
        // Centred across the width; a horizontal line in a 200 by 8 view runs from (0, 4) to (200,
        // 4).
        return QLineF(w / 2, 0, w / 2, h);
    case dividerType::horizontal:
        return QLineF(0, h / 2, w, h / 2);
    }
    return std::nullopt;
}

void ComponentDivider::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    const std::optional<QLineF> line = lineIn(*m_properties, size());
    // Qt draws a pen of width 0 as a one-pixel line, and the dash length below divides by this
    // width.
    if (!line || m_properties->lineWidth <= 0)
        return;
    QPainter painter(this);
    // Flat caps keep each dash at its exact length; square ones would eat into the gaps.
    QPen pen(m_properties->propertyInfo->borderColor_nor, m_properties->lineWidth, Qt::SolidLine, Qt::FlatCap);
    if (m_properties->dash) {
        // Qt measures dashes in line widths; the pattern is 3 points on, 3 off.
        const qreal unit = 3 / m_properties->lineWidth;
        pen.setDashPattern({unit, unit});
        pen.setDashOffset(0);
    }
    painter.setPen(pen);
    painter.drawLine(*line);
}
