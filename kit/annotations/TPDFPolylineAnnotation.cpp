/*
 * Keeps an open line's vertices both in the annotation's file entry and in m_savePoints, and
 * supports a perimeter measurement over them. Reading takes the vertices from the engine's
 * annotation; setSavePoints writes there first, then updates the held copy and rebuilds the
 * appearance. Measuring is left to the base's applyMeasureInfo, with the ruler made here.
 */
#include "annotations/TPDFPolylineAnnotation.h"

#include "annotations/TPDFPolygonAnnotation.h"
#include "config/TPDFKitConfig.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/measures/VTQPDFPerimeterMeasure.h"

bool TPDFPolylineAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    m_savePoints.reset();
    m_measureInfo.reset();
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    if (config.drawBorderColor) {
        setColor(config.shapeAnnotationColor());
        setOpacity(config.shapeOpcity);
    }
    setBorderWidth(config.shapeThickness);
    setSavePoints(QList<QPointF>{});
    takeDefaultCaptionFont();
    setOpacity(config.typeWriteOpacity);
    return true;
}

void TPDFPolylineAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFCaptionedAnnotation::initWithAnnotation(annotation);
    m_savePoints = TPDFVertices::read(annotation);
}

void TPDFPolylineAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    const auto* polyline = dynamic_cast<const TPDFPolylineAnnotation*>(&source);
    if (!polyline)
        return;
    setSavePoints(polyline->m_savePoints);
    copyCaption(*polyline);
}

void TPDFPolylineAnnotation::setSavePoints(const std::optional<QList<QPointF>>& points)
{
    // No list at all is ignored, while an empty list is written. The held copy changes after the
    // points are written, so a refused write leaves both it and the appearance as they were.
    if (!points || !TPDFVertices::write(m_annotation, *points))
        return;
    m_savePoints = points;
    updateAppearanceStream();
}

std::unique_ptr<VTQPDFRuler> TPDFPolylineAnnotation::makeRuler() const
{
    return std::make_unique<VTQPDFPerimeterMeasure>(m_annotation);
}

void TPDFPolylineAnnotation::setMeasureInfo(const std::shared_ptr<TPDFPerimeterMeasureInfo>& record)
{
    // The file's vertices decide, not m_savePoints: a record is ignored while there is nothing to
    // measure.
    const auto vertices = TPDFVertices::read(m_annotation);
    if (!vertices || vertices->isEmpty())
        return;
    applyMeasureInfo(record);
}

void TPDFPolylineAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    if (m_isDrawAppearanceStream)
        TPDFAnnotation::drawWithBox(box, context);
}
