/*
 * Resolves the colours, font and size of a round tag and paints it. setProperties runs the whole
 * path: it stores the record, resolves it from the theme, repaints the pill and passes text and
 * colour to the label. The background is painted by the tag itself, with the label lying above it
 * as a child view.
 */
#include "ComponentTagRound.h"

#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>

ComponentTagRoundProperty::ComponentTagRoundProperty(bool secondary, QString text)
    : secondary(secondary), text(std::move(text)), propertyInfo(std::make_shared<TagRoundPropertyInfo>())
{
}

void ComponentLibrary::configTagRoundComponent(ComponentTagRoundProperty& properties) const
{
    TagRoundPropertyInfo& info = *properties.propertyInfo;
    // The normal pair of colours serves the primary look and the hover pair the secondary one;
    // both are resolved, so `secondary` alone decides at drawing time.
    info.color_nor = getComponentColorFromKey("colorFill/black40");
    info.color_hov = getComponentColorFromKey("colorFill/hov");
    info.textColor = getComponentColorFromKey("colorText/white1");
    info.textColor_hov = getComponentColorFromKey("colorText/2");
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    info.viewHeight = 20;
    // The extra 16 leaves 8 on either side of the centred text: a text 40 wide gives 56.
    info.viewWidth = sizeOfString(properties.text, info.textFont, 300, 0, 0).width() + 16;
}

ComponentTagRound::ComponentTagRound(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(std::make_shared<ComponentTagRoundProperty>(false, QString()))
{
    contendView = new QWidget(contentView);
    contendView->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new ComponentTextLabel(contentView);
    titleLabel->setAlignment(Qt::AlignCenter);
    // The label's own font, the body text of the theme when the view is made.
    titleLabel->setLabelFont(ComponentLibrary::shared()->getFontFromKey("mac/body-s-regular"));
}

void ComponentTagRound::setProperties(std::shared_ptr<ComponentTagRoundProperty> properties)
{
    // A null record is ignored and the old one stays, so m_properties is never null.
    if (!properties)
        return;
    m_properties = std::move(properties);
    // Must come before repaint(), which paints at once and reads the fill from the new record.
    ComponentLibrary::shared()->configTagRoundComponent(*m_properties);
    repaint();
    setupUI();
}

void ComponentTagRound::setupUI()
{
    const TagRoundPropertyInfo& info = *m_properties->propertyInfo;
    titleLabel->setStringValue(m_properties->text);
    titleLabel->setTextColor(m_properties->secondary ? info.textColor_hov : info.textColor);
}

void ComponentTagRound::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

// Looked up at each paint rather than stored, so it follows the current record.
QColor ComponentTagRound::fillColor() const
{
    const TagRoundPropertyInfo& info = *m_properties->propertyInfo;
    return m_properties->secondary ? info.color_hov : info.color_nor;
}

void ComponentTagRound::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the height gives fully round ends: radius 10 at a height of 20.
    const qreal radius = height() / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, fillColor());
}

void ComponentTagRound::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendView->setGeometry(contentView->rect());
    titleLabel->setGeometry(contentView->rect());
}
