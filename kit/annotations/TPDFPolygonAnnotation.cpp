/*
 * Keeps a polygon's vertices, fill and border effect in step with the engine annotation and
 * supplies the area ruler for measuring. The setters for vertices and border effect write to the
 * engine first and update the cached member only on success. TPDFVertices does the conversion
 * between kit and engine points, on the engine queue.
 */
#include "annotations/TPDFPolygonAnnotation.h"

#include "annotations/TPDFShapeSettings.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/measures/VTQPDFAreaMeasure.h"

std::optional<QList<QPointF>> TPDFVertices::read(VTQPDFAnnotation* annotation)
{
    if (!annotation)
        return std::nullopt;
    std::vector<_VTQ_POINT> vertices;
    int found = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { found = annotation->GetVertices(vertices); });
    // Tells a missing entry from an empty one: found with no vertices gives an empty list, not
    // none.
    if (!found)
        return std::nullopt;
    QList<QPointF> points;
    for (const _VTQ_POINT& p : vertices)
        points.push_back(QPointF(p.x, p.y));
    return points;
}

bool TPDFVertices::write(VTQPDFAnnotation* annotation, const QList<QPointF>& points)
{
    if (!annotation)
        return false;
    std::vector<_VTQ_POINT> vertices;
    // Coordinates are narrowed to float here, while setSavePoints caches the doubles it was given.
    for (const QPointF& p : points)
        vertices.push_back(_VTQ_POINT{float(p.x()), float(p.y())});
    int ok = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { ok = annotation->SetVertices(vertices); });
    return ok != 0;
}

bool TPDFPolygonAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    // State from an earlier binding is dropped before the settings are applied, since those fill
    // some of the same members again.
    m_savePoints.reset();
    m_measureInfo.reset();
    m_interiorOpacity = 1;
    m_interiorColor.reset();
    m_polygonEncloseHandler = false;
    // Without the kit's fill, an opaque fill for whoever gives it a colour later.
    if (!takeShapeSettings(*this))
        setInteriorOpacity(1.0);
    takeDefaultCaptionFont();
    setOpacity(TPDFKitConfig::sharedInstance().typeWriteOpacity);
    setBorderEffect(TPDFBorderEffect{});
    return true;
}

void TPDFPolygonAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFCaptionedAnnotation::initWithAnnotation(annotation);
    m_interiorOpacity = 1;
    m_interiorColor.reset();
    m_savePoints.reset();
    m_borderEffect.reset();
    m_polygonEncloseHandler = false;
    if (!annotation)
        return;
    readInteriorFill(m_interiorOpacity, m_interiorColor);
    m_savePoints = TPDFVertices::read(annotation);
    // Assigned directly rather than through setBorderEffect, so that opening an annotation does
    // not write to it.
    m_borderEffect = readBorderEffect().value_or(TPDFBorderEffect{});
}

void TPDFPolygonAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    m_borderEffect.reset();
    m_polygonEncloseHandler = false;
    const auto* polygon = dynamic_cast<const TPDFPolygonAnnotation*>(&source);
    if (!polygon)
        return;
    // The colour goes first because it writes its own alpha as the fill transparency; the opacity
    // set after it has the last word.
    setInteriorColor(polygon->m_interiorColor);
    setInteriorOpacity(polygon->m_interiorOpacity);
    setSavePoints(polygon->m_savePoints);
    copyCaption(*polygon);
}

void TPDFPolygonAnnotation::setSavePoints(const std::optional<QList<QPointF>>& points)
{
    // None, an unbound annotation or a refused write leaves both the cached points and the
    // appearance as they were.
    if (!points || !TPDFVertices::write(m_annotation, *points))
        return;
    m_savePoints = points;
    updateAppearanceStream();
}

void TPDFPolygonAnnotation::setBorderEffect(const std::optional<TPDFBorderEffect>& effect)
{
    // None does not clear the effect; passing a default TPDFBorderEffect resets it.
    if (!effect || !writeBorderEffect(*effect))
        return;
    m_borderEffect = effect;
}

std::unique_ptr<VTQPDFRuler> TPDFPolygonAnnotation::makeRuler() const
{
    // Each call makes a new ruler on the current annotation, owned by the caller.
    return std::make_unique<VTQPDFAreaMeasure>(m_annotation);
}

void TPDFPolygonAnnotation::setMeasureInfo(const std::shared_ptr<TPDFAreaMeasureInfo>& record)
{
    // Asks the engine rather than m_savePoints, so the test holds for what the annotation really
    // contains; without vertices the record is dropped silently.
    const auto vertices = TPDFVertices::read(m_annotation);
    if (!vertices || vertices->isEmpty())
        return;
    applyMeasureInfo(record);
}

void TPDFPolygonAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    // With the flag off nothing is painted; the cached vertices are not used as a substitute
    // outline.
    if (m_isDrawAppearanceStream)
        TPDFAnnotation::drawWithBox(box, context);
}
