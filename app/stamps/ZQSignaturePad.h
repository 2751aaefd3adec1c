#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

class QEventPoint;
class QTouchEvent;

#include <array>
#include <optional>

// The five-point smoothing of the signature pads: every three points after the first four add
// one cubic curve, ending halfway between its second control point and the next point, so that
// consecutive curves meet with a continuous tangent.
class ZQStrokeSmoother {
public:
    struct Curve {
        QPointF from, c1, c2, to;
    };
    void start(QPointF p)
    {
        m_points[0] = p;
        m_count = 0;
    }
    // The point joins the buffer; at the fifth the curve is made (and the buffer shifted).
    std::optional<Curve> add(QPointF p, bool draw = true)
    {
        m_points[++m_count] = p;
        if (m_count < 4)
            return std::nullopt;
        std::optional<Curve> curve;
        if (draw) {
            m_points[3] = (m_points[2] + m_points[4]) * 0.5;
            curve = Curve{m_points[0], m_points[1], m_points[2], m_points[3]};
        }
        shift();
        return curve;
    }
    void shift()
    {
        m_points[0] = m_points[3];
        m_points[1] = m_points[4];
        m_count = 1;
    }
    int count() const { return m_count; }
    // The points of an ended stroke that made no curve yet.
    QList<QPointF> tail() const { return QList<QPointF>(m_points.begin(), m_points.begin() + m_count); }

private:
    std::array<QPointF, 5> m_points{};
    int m_count = 0;
};

// What the two drawing pads share: one path of every stroke, stroked with a round pen of
// 2 × strokeRadius in drawColor over an optional background picture, from the mouse or, in
// trackpad mode, from the touchpad. Where the platform delivers no absolute touchpad touches
// (X11 with libinput), trackpad mode hides the cursor, grabs the pointer and maps its relative
// motion onto the pad; a press draws.
class ZQSignaturePad : public QWidget {
    Q_OBJECT
public:
    explicit ZQSignaturePad(QWidget* parent = nullptr);
    ~ZQSignaturePad() override;

    const QColor& drawColor() const { return m_drawColor; }
    void setDrawColor(const QColor& color);
    double strokeRadius() const { return m_strokeRadius; }
    void setStrokeRadius(double radius);
    const std::optional<QImage>& drawImage() const { return m_drawImage; }
    void setDrawImage(const std::optional<QImage>& image) { m_drawImage = image; }
    const QPainterPath& bezierPath() const { return m_bezierPath; }

    bool isAcceptsTouch() const { return m_isAcceptsTouch; }
    void setIsAcceptsTouch(bool on);
    bool cursorIsHidden() const { return m_cursorIsHidden; }

    // Where the background picture is drawn inside a rectangle of that size: at its own size in
    // the centre when smaller both ways, else shrunk to fit keeping its proportions.
    QRectF imageFrameInRect(const QRectF& rect) const;

    // The strokes stroked with the pad's pen onto a transparent picture.
    static void strokeInto(QPainter& painter, const QPainterPath& path, const QColor& color, double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

    // A mouse stroke's points, as each pad takes them.
    virtual void strokeBegan(QPointF p) = 0;
    virtual void strokeMoved(QPointF p) = 0;
    virtual void strokeEnded();
    // Touchpad strokes; the began and ended reports are the pads' own.
    virtual void touchBegan(QPointF p);
    virtual void touchMoved(QPointF p);
    virtual void touchEnded();
    // Whether the key ends trackpad mode (then the pad leaves it and reports).
    virtual bool keyEndsTouchMode(const QKeyEvent& event) const = 0;
    virtual void touchModeFinishedByKey() = 0;

    void appendCurve(const ZQStrokeSmoother::Curve& curve);
    ZQStrokeSmoother m_smoother;
    QPainterPath m_bezierPath;

private:
    QPointF touchPosition(const QTouchEvent& event, const QEventPoint& point) const;
    void hideCursor();
    void restoreCursor();

    QColor m_drawColor = QColor(0, 0, 0);
    double m_strokeRadius = 0.3;
    std::optional<QImage> m_drawImage;
    bool m_isAcceptsTouch = false;
    bool m_cursorIsHidden = false;
    std::optional<int> m_activeTouch;
    // The pen of the relative trackpad mode, in pad coordinates, and whether it draws.
    QPointF m_relativePen;
    bool m_relativeDrawing = false;
    bool m_warping = false;
};
