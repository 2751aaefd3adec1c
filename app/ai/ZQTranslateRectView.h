#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

// A dimming overlay with rounded clear holes, laid over a window to spotlight the controls a
// guide explains. The owner sets the overlay's colour, replaces `holeRect` with the rectangles
// to spotlight (view coordinates) and calls `updateMask()`.
class ZQTranslateRectView : public QWidget {
public:
    // The dimming layer: its frame (empty until the first layout), its colour and the mask it is
    // seen through (the view's bounds and the holes, filled even-odd).
    struct OverlayLayer {
        QRectF frame;
        QColor backgroundColor = Qt::transparent;
        QPainterPath mask;
    };

    static inline constexpr qreal kHoleCornerRadius = 8.0;

    explicit ZQTranslateRectView(QWidget* parent = nullptr);
    explicit ZQTranslateRectView(const QRect& frame, QWidget* parent = nullptr);

    QList<QRectF> holeRect{QRectF()};
    // The colour the owner chose; the owner applies it to the overlay layer.
    QColor backgroundColor = Qt::transparent;
    OverlayLayer& overlayLayer() { return m_overlay; }
    const OverlayLayer& overlayLayer() const { return m_overlay; }

    // Rebuilds the mask from the bounds and the holes, and redraws.
    void updateMask();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OverlayLayer m_overlay;
};
