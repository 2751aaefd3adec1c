#pragma once

#include <QColor>
#include <QFrame>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMouseEvent;

// What happened to the pointer over a hover-reporting view.
enum class ZQHoverAction : int { enter = 1, move = 2, exit = 3 };
std::optional<ZQHoverAction> ZQHoverActionFromRaw(int raw);

// The region a pointer-reacting view watches: the bounds it was made for and its option bits
// (entered and exited, moved, always active: 0x83). A fresh `serial` tells a replaced area apart.
struct ZQTrackingArea {
    static constexpr int kEnteredExitedMovedAlways = 0x83;
    QRect rect;
    int options = kEnteredExitedMovedAlways;
    int serial = 0;
    // A new area over the bounds, with a fresh serial.
    static ZQTrackingArea over(const QRect& bounds);
};

// A plain view that reports the pointer entering, moving over and leaving it.
class ZQHoverView : public QWidget {
    Q_OBJECT
public:
    explicit ZQHoverView(QWidget* parent = nullptr);

    std::function<void(ZQHoverView*, ZQHoverAction)> hoverAction;

    // Replaces the held area by one over the current bounds (run on every resize).
    void updateTrackingAreas();
    const std::optional<ZQTrackingArea>& area() const { return m_area; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<ZQTrackingArea> m_area;
};

// The hover-highlighted clickable box behind list and table rows: its fill follows hover and
// press, it reports hover, press, release, double-click and right press, and it can draw a
// dashed rounded outline.
class ZQBox : public QFrame {
    Q_OBJECT
public:
    explicit ZQBox(QWidget* parent = nullptr);

    std::function<void(bool entered, ZQBox*)> moveCallback;
    std::function<void(bool pressed, ZQBox*, QMouseEvent*)> downCallback;
    std::function<void(bool, ZQBox*)> doubleCallback;
    std::function<void(bool, ZQBox*, QMouseEvent*)> rightDownCallback;

    std::optional<QColor> hoverColor;
    std::optional<QColor> clickColor;
    std::optional<QColor> defaultColor;
    bool canHover = true;
    bool canClick = true;
    bool canRightClick = true;
    bool canAutoHidden = false;  // kept for owners; the box does not act on it
    bool isDottedLine = false;
    // Only the first three lengths are drawn; a shorter list is padded with 3.
    std::vector<qreal> lineDash{3, 3, 3};
    qreal dottedLineRadius = 8;
    qreal dottedLineWidth = 1;
    QColor dottedLineColor;
    bool canDoubleClick = false;
    // The fill's corner radius.
    qreal cornerRadius = 0;

    // The box's fill; transparent until a colour is set.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);

    // Keeps the held area when it is not empty and still covers the bounds.
    void updateTrackingAreas();
    const std::optional<ZQTrackingArea>& area() const { return m_area; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);

    QColor m_fillColor = Qt::transparent;
    std::optional<ZQTrackingArea> m_area;
};

// A view's alpha (the platform's alphaValue): an opacity effect over the view and its children.
void ZQSetViewAlpha(QWidget* view, qreal alpha);
qreal ZQViewAlpha(const QWidget* view);
