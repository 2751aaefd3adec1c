#pragma once

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <QWidget>

// The rectangle of a new text or image block while it is drawn: a child over the whole page
// editing view that lets the mouse through and fills the rectangle with the configured colour.
class TPDFEditAddBlockOverlay : public QWidget {
    Q_OBJECT
public:
    // An invalid colour fills with translucent cornflower blue.
    TPDFEditAddBlockOverlay(QWidget* parent, const QColor& fill);

    QColor fillColor() const { return m_fill; }
    // Page space, and the transform from page space into the parent's widget space.
    QRectF blockRect() const { return m_rect; }
    void setBlockRect(const QRectF& rect, const QTransform& toWidget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QRectF m_rect;
    QTransform m_toWidget;
};
