#pragma once

#include "annotations/TPDFCaptionedAnnotation.h"

#include <QList>
#include <QPointF>

// A closed polygon, and an area measurement. Drawn only from its appearance stream.
class TPDFPolygonAnnotation : public TPDFCaptionedAnnotation {
public:
    // Made with the kit's shape settings (fill opacity 1 without a fill), caption font and a solid
    // border effect.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // The vertices in page space as the file keeps them; none without a /Vertices entry.
    const std::optional<QList<QPointF>>& savePoints() const { return m_savePoints; }
    // Writes /Vertices only: the caller that reshapes the polygon also sets its bounds.
    void setSavePoints(const std::optional<QList<QPointF>>& points);
    // The colour's alpha becomes the fill transparency /ca; interiorOpacity keeps its value.
    void setInteriorColor(const std::optional<QColor>& color) { writeFill(color, true); }
    // None for a copy: the border effect is not copied.
    const std::optional<TPDFBorderEffect>& borderEffect() const { return m_borderEffect; }
    // An intensity of 3 or more is written as 0, any type but 1 as no effect.
    void setBorderEffect(const std::optional<TPDFBorderEffect>& effect);
    bool polygonEncloseHandler() const { return m_polygonEncloseHandler; }
    void setPolygonEncloseHandler(bool value) { m_polygonEncloseHandler = value; }

    std::shared_ptr<TPDFAreaMeasureInfo> measureInfo() const
    {
        return std::static_pointer_cast<TPDFAreaMeasureInfo>(m_measureInfo);
    }
    // As a line's, for a polygon with vertices; caption types above 3 reach the engine as 0.
    void setMeasureInfo(const std::shared_ptr<TPDFAreaMeasureInfo>& record);

    // Only the appearance stream, when it is drawn from it.
    void drawWithBox(int64_t box, QPainter* context) override;

protected:
    std::unique_ptr<VTQPDFRuler> makeRuler() const override;
    std::shared_ptr<TPDFMeasureInfo> makeMeasureInfo() const override { return std::make_shared<TPDFAreaMeasureInfo>(); }
    int engineCaptionType(const TPDFMeasureInfo& record) const override
    {
        return record.captionType >= 0 && record.captionType < 4 ? int(record.captionType) : 0;
    }

private:
    std::optional<QList<QPointF>> m_savePoints;
    std::optional<TPDFBorderEffect> m_borderEffect;
    bool m_polygonEncloseHandler = false;
};

// Reads and writes /Vertices for polygons and polylines.
namespace TPDFVertices {
std::optional<QList<QPointF>> read(VTQPDFAnnotation* annotation);
bool write(VTQPDFAnnotation* annotation, const QList<QPointF>& points);
}  // namespace TPDFVertices
