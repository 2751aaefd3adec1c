#pragma once

#include "annotations/TPDFCaptionedAnnotation.h"

// A line or an arrow, and a distance measurement.
class TPDFLineAnnotation : public TPDFCaptionedAnnotation {
public:
    // Made with the kit's shape settings and caption font; no line points yet.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;
    void setBounds(const QRectF& bounds) override;

    // The line's ends in page space, as the engine keeps them (single precision); (0, 0) for a
    // line without end points.
    QPointF startPoint() const { return m_startPoint; }
    QPointF endPoint() const { return m_endPoint; }
    // Writes both points and a rectangle round them, widened by half the border width along an
    // axis on which they coincide. A new line takes the point as both ends.
    void setStartPoint(const QPointF& point);
    void setEndPoint(const QPointF& point);
    // Endings numbered as the engine's line types (0 None ... 9 Slash); -1 when unreadable.
    int64_t startLineStyle() const { return m_startLineStyle; }
    int64_t endLineStyle() const { return m_endLineStyle; }
    void setStartLineStyle(int64_t style);
    void setEndLineStyle(int64_t style);
    // The fill of closed endings; the colour's alpha is not written.
    void setInteriorColor(const std::optional<QColor>& color) { writeFill(color, false); }

    std::shared_ptr<TPDFDistanceMeasureInfo> measureInfo() const
    {
        return std::static_pointer_cast<TPDFDistanceMeasureInfo>(m_measureInfo);
    }
    // Gives the scale, format and leader lines to the engine; kept, with the engine's text in its
    // formatValue, once the measurement is written. Off a page nothing happens.
    void setMeasureInfo(const std::shared_ptr<TPDFDistanceMeasureInfo>& record);

    // The endings, then the line between the points they leave, dashed as the border is.
    void drawWithBox(int64_t box, QPainter* context) override;
    // Draws one ending at `point`, pointing away from `cpoint`, and answers where the line stops.
    QPointF drawLineEndingWithStyle(int64_t style, const QPointF& point, const QPointF& cpoint,
                                    QPainter* context) const;
    // The points of each ending in path order (the circle's centre only), and where the line
    // stops (the open arrow's base, which the drawing does not use).
    QPointF openArrowPoints(QList<QPointF>& points, const QPointF& point, const QPointF& cpoint) const;
    QPointF closedArrowPoints(QList<QPointF>& points, const QPointF& point, const QPointF& cpoint) const;
    QPointF squarePoints(QList<QPointF>& points, const QPointF& point, const QPointF& cpoint) const;
    QPointF circlePoints(QList<QPointF>& points, const QPointF& point, const QPointF& cpoint) const;
    QPointF diamondPoints(QList<QPointF>& points, const QPointF& point, const QPointF& cpoint) const;

protected:
    std::unique_ptr<VTQPDFRuler> makeRuler() const override;
    std::shared_ptr<TPDFMeasureInfo> makeMeasureInfo() const override
    {
        return std::make_shared<TPDFDistanceMeasureInfo>();
    }
    int engineCaptionType(const TPDFMeasureInfo&) const override { return 2; }

private:
    void setLinePoint(const QPointF& point, bool start);
    void setLineStyles(int64_t start, int64_t end);

    QPointF m_startPoint;
    QPointF m_endPoint;
    int64_t m_startLineStyle = -1;
    int64_t m_endLineStyle = -1;
};
