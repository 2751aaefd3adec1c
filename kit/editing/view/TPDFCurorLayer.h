#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QWidget>

class QPainter;

// The caret: one line from its upper to its lower end, 2 pixels wide, drawn by a child widget
// of its own so that blinking repaints nothing else. It never takes the mouse.
class TPDFCurorLayer : public QWidget {
    Q_OBJECT
public:
    explicit TPDFCurorLayer(QWidget* parent);
    QPointF highPoint() const { return m_highPoint; }
    void setHighPoint(const QPointF& point) { m_highPoint = point; }
    QPointF lowPoint() const { return m_lowPoint; }
    void setLowPoint(const QPointF& point) { m_lowPoint = point; }
    bool isCursorVisible() const { return m_isCursorVisible; }
    void setIsCursorVisible(bool visible) { m_isCursorVisible = visible; }
    QColor cursorColor() const { return m_cursorColor; }
    void setCursorColor(const QColor& color) { m_cursorColor = color; }
    // The rectangle the caret line covers, in the widget's own space.
    QRect caretRect() const;
    // Repaints where the caret is and where it was last drawn, nothing else: the widget is
    // transparent, so whatever it repaints is painted again beneath it too.
    void redraw();
    // Draws the caret line when it is visible.
    void drawInContext(QPainter* painter) const;
    // How many times the caret was painted (the blink's only cost).
    int paintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF m_highPoint;
    QPointF m_lowPoint;
    bool m_isCursorVisible = false;
    QColor m_cursorColor = Qt::black;
    int m_paintCount = 0;
    QRect m_drawnRect;
};
