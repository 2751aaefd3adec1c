#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;

// The part of the selection rectangle under the pointer.
enum class ZQScreenShotRectEditViewPositionType {
    none = 0,
    top = 1,
    left = 2,
    bottom = 3,
    right = 4,
    topLeft = 5,
    bottomLeft = 6,
    topRight = 7,
    bottomRight = 8,
};

// The mask over the first screen during an area or window capture. It lies over a picture of the
// screen taken when the capture starts and takes the mouse and keyboard itself. Its points and
// rectangles have their origin at the bottom left of the screen, y growing upward.
class ZQScreenShotMaskView : public QWidget {
    Q_OBJECT
public:
    using ImageCallBack = std::function<void(const std::optional<QImage>&)>;
    using PositionType = ZQScreenShotRectEditViewPositionType;

    explicit ZQScreenShotMaskView(QWidget* parent = nullptr);

    // The picture of the screen, in device pixels, the capture is cut from.
    void setScreenImage(const QImage& image);

    void startCapture(bool windowCapture);
    void endCapture();
    void confirmCapture();
    void layoutMasks(const QRectF& rect);
    void updateSizeLabel(const QRectF& rect, const QPointF& anchor);

    // The rules of the selection, on their own for the tests.
    static PositionType positionType(const QRectF& rect, const QPointF& point);
    static QRectF resizeRect(const QRectF& rect, PositionType handle, const QPointF& point);
    static QRectF moveRect(const QRectF& rect, const QPointF& point, const QPointF& gap, const QSizeF& screen);
    // Top, left, bottom and right dimming rectangles around `rect` in a view of frame `view`.
    static std::array<QRectF, 4> dimmingFrames(const QRectF& view, const QRectF& rect);
    static QString sizeText(const QRectF& rect);

    QRectF borderFrame;
    bool holeDragMode = false;
    ImageCallBack callBack;
    std::function<void(const QRectF&)> frameCallBack;
    std::function<void(const QPointF&)> detachCallBack;

    bool isWindowCapture() const { return m_windowCapture; }
    bool isEditingRect() const { return m_editingRect; }
    bool isCapturing() const { return m_capturing; }
    PositionType currentPositionType() const { return m_positionType; }
    // The shade over the window under the pointer, window mode only.
    QRectF windowMaskFrame() const { return m_windowMaskFrame; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    // The screen's height in the view's points.
    double screenHeight() const { return height(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF pointerAt(const QPointF& widgetPoint) const;
    QRectF toWidget(const QRectF& rect) const;
    // `rect` in the view's points, turned into device pixels of the screen picture.
    QImage cut(const QRectF& rect) const;
    void afterChange();
    void hoverWindow(const QPointF& globalPoint);
    void captureHoveredWindow(const QPointF& globalPoint);
    void setCursorFor(PositionType type);

    QImage m_screenImage;
    bool m_windowCapture = false;
    bool m_capturing = false;
    bool m_editingRect = false;
    bool m_needBorder = true;
    bool m_dragging = false;
    PositionType m_positionType = PositionType::none;
    QPointF m_dragStartPoint;
    QPointF m_dragLastPoint;
    float m_pullXGap = 0;
    float m_pullYGap = 0;
    std::array<QRectF, 4> m_dimming;
    QRectF m_windowMaskFrame;
    QLabel* m_sizeLabel = nullptr;
};

// The cursor of window captures: a small camera.
QCursor zqCameraCursor();
