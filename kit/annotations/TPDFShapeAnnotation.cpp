/*
 * Gives shape annotations a fill with its own opacity and a border effect, held as members beside
 * their file entries. A setter writes to the file first and goes no further if that fails; fill
 * changes then rebuild the appearance. The protected helpers join colour, opacity and width into a
 * fill colour and a pen for drawing.
 */
#include "annotations/TPDFShapeAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "annotations/TPDFShapeSettings.h"

#include <cmath>

void TPDFShapeAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    // readBorderEffect may find nothing, so an earlier effect is cleared first.
    m_borderEffect = {};
    readInteriorFill(m_interiorOpacity, m_interiorColor);
    if (auto effect = readBorderEffect())
        m_borderEffect = *effect;
}

bool TPDFShapeAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    // Defaults come before the kit settings, which leave the fill alone when fills are not drawn.
    m_interiorOpacity = 1;
    m_interiorColor.reset();
    takeShapeSettings(*this);
    setBorderEffect(TPDFBorderEffect{});
    return true;
}

void TPDFShapeAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    const auto* shape = dynamic_cast<const TPDFShapeAnnotation*>(&source);
    if (!shape)
        return;
    setInteriorColor(shape->m_interiorColor);
    setInteriorOpacity(shape->m_interiorOpacity);
    setBorderEffect(shape->m_borderEffect);
}

void TPDFShapeAnnotation::setBounds(const QRectF& bounds)
{
    // Both sizes come from bounds(), so the test compares what the base kept, not what was asked
    // for. Moving a 100 by 50 box keeps its appearance; widening it to 100.5 rebuilds it.
    const QRectF before = this->bounds();
    TPDFAnnotation::setBounds(bounds);
    const QRectF after = this->bounds();
    if (std::abs(after.width() - before.width()) >= 0.001 || std::abs(after.height() - before.height()) >= 0.001)
        updateAppearanceStream();
}

void TPDFShapeAnnotation::setInteriorOpacity(double opacity)
{
    if (!writeInteriorOpacity(opacity))
        return;
    m_interiorOpacity = opacity;
    updateAppearanceStream();
}

void TPDFShapeAnnotation::setInteriorColor(const std::optional<QColor>& color)
{
    if (!writeInteriorColor(color, false, m_interiorColor))
        return;
    updateAppearanceStream();
}

bool TPDFShapeAnnotation::removeInteriorColor()
{
    if (!writeInteriorColor(std::nullopt, false, m_interiorColor))
        return false;
    updateAppearanceStream();
    return true;
}

bool TPDFShapeAnnotation::setBorderEffect(const TPDFBorderEffect& effect)
{
    // The appearance is left as it is here, unlike after a fill change.
    if (!writeBorderEffect(effect))
        return false;
    m_borderEffect = effect;
    return true;
}

std::optional<QColor> TPDFShapeAnnotation::fillColor() const
{
    // The negated comparison makes a NaN opacity mean no fill too. An opacity of 0.5 gives alpha
    // 0.5, and 1.7 is cut to 1.
    if (!m_interiorColor || !(m_interiorOpacity > 0.01))
        return std::nullopt;
    QColor c = *m_interiorColor;
    c.setAlphaF(float(std::min(1.0, m_interiorOpacity)));
    return c;
}

QPen TPDFShapeAnnotation::outlinePen(QPainter* context) const
{
    QPen pen = TPDFAnnotationPainting::strokePen(m_color ? *paintColor() : context->pen().color(), m_borderWidth);
    if (const auto* dashes = borderDashes(); dashes && !isCloudy())
        TPDFAnnotationPainting::setDash(pen, *dashes);
    return pen;
}

QVariant TPDFShapeAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("interiorColor"))
        return m_interiorColor ? QVariant(*m_interiorColor) : QVariant();
    return TPDFAnnotation::value(key);
}

bool TPDFShapeAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key != QLatin1String("interiorColor"))
        return TPDFAnnotation::setValue(key, value);
    // An invalid value removes the fill. The result says that the key is known, not that the write
    // succeeded.
    setInteriorColor(value.isValid() ? std::optional<QColor>(value.value<QColor>()) : std::nullopt);
    return true;
}
