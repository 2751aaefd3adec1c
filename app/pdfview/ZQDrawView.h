#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <vector>

class ZQDrawView;

class ZQDrawViewDelegate {
public:
    virtual ~ZQDrawViewDelegate() = default;
    virtual void drawViewDidUpdateUndoStatus(ZQDrawView*, bool canUndo) { (void)canUndo; }
    virtual void drawViewDidDrawEnd(ZQDrawView*, const QPointF& point) { (void)point; }
};

// A transparent canvas for free-hand strokes over another view, with undo by snapshots. The
// pen radius is in the drawing library's brush units: ten to a point.
class ZQDrawView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBrushUnitsPerPoint = 10.0;
    explicit ZQDrawView(QWidget* parent = nullptr);

    // With automatic marks every stroke records its own undo snapshot.
    void setAutoMark(bool on) { m_autoMark = on; }
    bool autoMark() const { return m_autoMark; }
    // The canvas as it is becomes the only undo state.
    void resetUndoManager();
    void clear();
    bool canUndo() const { return !m_history.empty(); }
    void undo();
    void setRenderColor(const QColor& color) { m_color = color; }
    QColor renderColor() const { return m_color; }
    void setRadius(float radius) { m_radius = radius; }
    float radius() const { return m_radius; }
    // An object that is also a ZQDrawViewDelegate; held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }
    // What has been drawn, in view pixels.
    QImage canvas() const { return m_canvas; }

    // A stroke through the points (view coordinates), as the mouse draws one.
    void drawStroke(const std::vector<QPointF>& points);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void beginStroke(const QPointF& point);
    void extendStroke(const QPointF& point);
    void endStroke(const QPointF& point);
    void tellUndoStatus();
    ZQDrawViewDelegate* drawDelegate() const { return dynamic_cast<ZQDrawViewDelegate*>(m_delegate.data()); }

    QImage m_canvas;
    std::vector<QImage> m_history;
    bool m_autoMark = false;
    bool m_drawing = false;
    QPointF m_last;
    QColor m_color = Qt::black;
    float m_radius = 50.0f;
    QPointer<QObject> m_delegate;
};
