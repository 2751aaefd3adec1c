#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <functional>

// The blurred-path brush: the area a stroke encloses, its outline closed back to the start, is
// filled in a bitmap of 0.6 times the canvas size, which the drawing view shows over its canvas
// while the stroke runs; at the stroke's end it is softened with a box blur and handed to the
// completion.
class LeafDrawView {
public:
    using Completion = std::function<void(const QImage& image, const QSize& graphSize)>;

    explicit LeafDrawView(const QSize& canvasSize);

    QSize graphSize() const { return m_bitmap.size(); }
    void setRenderColor(const QColor& color) { m_color = color; }
    QColor renderColor() const { return m_color; }
    // At least 1.
    void setGaussianRadius(float radius);
    float gaussianRadius() const { return m_gaussianRadius; }
    void setComplention(Completion completion) { m_completion = std::move(completion); }

    // Points in canvas pixels.
    void drawWithBegin(const QPointF& point);
    void drawWithMove(const QPointF& point);
    void drawWithEnd(const QPointF& point);
    void drawWithCanceled(const QPointF& point);

    const QImage& image() const { return m_bitmap; }
    // True while a stroke's fill is to be shown.
    bool isShowing() const { return !m_isClear; }
    // A k x k box blur, k the blur number made odd, with the edge pixels extended.
    static QImage boxblurImage(const QImage& image, double blurNumber);

private:
    void repaintBitmap();
    QPointF toBitmap(const QPointF& canvasPoint) const { return canvasPoint * 0.6; }

    QImage m_bitmap;
    QPainterPath m_path;
    QPointF m_beginPoint;
    QPointF m_lastPoint;
    QPointF m_lastRenderPoint;
    bool m_isClear = true;
    QColor m_color = Qt::black;
    float m_gaussianRadius = 1;
    Completion m_completion;
};
