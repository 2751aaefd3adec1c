#pragma once

#include "annotations/TPDFCaptionedAnnotation.h"

#include <QList>
#include <QPointF>

// An open polyline, and a perimeter measurement. Drawn only from its appearance stream.
class TPDFPolylineAnnotation : public TPDFCaptionedAnnotation {
public:
    // Made with the kit's shape colour, thickness and caption font, and an empty vertex list.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    const std::optional<QList<QPointF>>& savePoints() const { return m_savePoints; }
    void setSavePoints(const std::optional<QList<QPointF>>& points);

    std::shared_ptr<TPDFPerimeterMeasureInfo> measureInfo() const
    {
        return std::static_pointer_cast<TPDFPerimeterMeasureInfo>(m_measureInfo);
    }
    void setMeasureInfo(const std::shared_ptr<TPDFPerimeterMeasureInfo>& record);

    void drawWithBox(int64_t box, QPainter* context) override;

protected:
    std::unique_ptr<VTQPDFRuler> makeRuler() const override;
    std::shared_ptr<TPDFMeasureInfo> makeMeasureInfo() const override
    {
        return std::make_shared<TPDFPerimeterMeasureInfo>();
    }
    int engineCaptionType(const TPDFMeasureInfo&) const override { return 2; }

private:
    std::optional<QList<QPointF>> m_savePoints;
};
