/*
 * Lets the user choose an area or a window on a still picture of the screen and hands the cut
 * image to callBack. In area mode the first drag draws borderFrame, its release turns on editing,
 * and later drags resize or move the rectangle until confirmCapture cuts it or endCapture drops
 * it. In window mode a hover shades the window under the pointer and a left click cuts it. The
 * selection has y growing upward while Qt's events, painting and cut have it growing downward, so
 * pointerAt and toWidget convert between them. Painting reads stored dimming rectangles, so a
 * changed borderFrame needs layoutMasks and update.
 */
#include "shell/ZQScreenShotMaskView.h"

#include "platform/X11WindowList.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// The smallest selection, and the band either side of a border line that grabs it.
constexpr double kMinimumSide = 40;
// Equal to the literal inset of 4 in ZQScreenShotMaskViewController::pointerMoved: a point in the
// band resizes the selection, a point further inside moves it. Change both together, or the two
// zones overlap or leave a gap.
constexpr double kBand = 4;
constexpr double kHandleRadius = 4;
constexpr double kDimAlpha = 0.3;

QSizeF firstScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QSizeF(screen->geometry().size()) : QSizeF();
}
}  // namespace

QCursor zqCameraCursor()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(QRectF(2, 7, 20, 14), 3, 3);
    painter.drawRect(QRectF(8, 4, 8, 3));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(12, 14), 4, 4);
    // The painter has to let go of the pixmap before the cursor is made from it.
    painter.end();
    return QCursor(picture, 0, 0);
}

ZQScreenShotMaskView::ZQScreenShotMaskView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("screenShotMaskView"));
    // Moves must arrive with no button down: they pick the handle or the drag mode before a press,
    // and shade windows in window mode.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("screenShotSizeLabel"));
    QFont font = m_sizeLabel->font();
    font.setPixelSize(12);
    m_sizeLabel->setFont(font);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeLabel->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    // The label sits close to the pointer during a drag, and presses on it have to reach the mask.
    m_sizeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sizeLabel->hide();
}

void ZQScreenShotMaskView::setScreenImage(const QImage& image)
{
    m_screenImage = image;
    update();
}

QPointF ZQScreenShotMaskView::pointerAt(const QPointF& widgetPoint) const
{
    return {widgetPoint.x(), height() - widgetPoint.y()};
}

// Turns a rectangle from the bottom-left origin to Qt's top-left one. The same formula leads back,
// which hoverWindow relies on. In a view 1080 high, (100, 200, 300, 150) gets y = 1080 - 200 - 150
// = 730, and 730 gives 200 again.
QRectF ZQScreenShotMaskView::toWidget(const QRectF& rect) const
{
    return {rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

void ZQScreenShotMaskView::startCapture(bool windowCapture)
{
    m_windowCapture = windowCapture;
    m_capturing = true;
    m_windowMaskFrame = QRectF();
    // Window mode neither paints nor cuts borderFrame, so it is left as it is.
    if (!windowCapture) {
        borderFrame = QRectF();
        layoutMasks(borderFrame);
    }
    update();
    setFocus();
}

// Clears the selection and its modes and hides the top-level window around the view. It does not
// call callBack, so ending by Escape or Cancel reports no image.
void ZQScreenShotMaskView::endCapture()
{
    m_capturing = false;
    m_dragging = false;
    borderFrame = QRectF();
    layoutMasks(borderFrame);
    update();
    m_editingRect = false;
    holeDragMode = false;
    if (QWidget* shown = window(); shown && shown != this)
        shown->hide();
    m_sizeLabel->hide();
    // confirmCapture switches the handles off; the next selection needs them again.
    m_needBorder = true;
    unsetCursor();
}

void ZQScreenShotMaskView::confirmCapture()
{
    if (!QGuiApplication::primaryScreen())
        return;
    // Converted now and carried by value, so the timer cuts the rectangle that was confirmed even
    // if borderFrame changes meanwhile.
    const QRectF capture = toWidget(borderFrame);
    m_needBorder = false;
    update();
    // With the view as context the timer is dropped if the view is destroyed first. An empty cut
    // skips callBack but still ends the capture.
    QTimer::singleShot(10, this, [this, capture] {
        const QImage image = cut(capture);
        if (!image.isNull()) {
            // callBack finds the selection already cleared but the window still shown. endCapture
            // follows it, so a capture started on this view inside callBack would be ended at
            // once.
            borderFrame = QRectF();
            layoutMasks(borderFrame);
            update();
            if (callBack)
                callBack(image);
        }
        endCapture();
    });
}

// Takes a rectangle with a top-left origin, unlike borderFrame, and scales it by picture width
// over view width. For a 3840 pixel picture in a 1920 point view the ratio is 2, so (10, 20, 100,
// 50) cuts (20, 40, 200, 100). Fractions widen to whole pixels, and parts outside the picture are
// dropped.
QImage ZQScreenShotMaskView::cut(const QRectF& rect) const
{
    if (m_screenImage.isNull() || rect.isEmpty())
        return QImage();
    const double ratio = width() > 0 ? m_screenImage.width() / double(width()) : 1.0;
    const QRect pixels = QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
                             .toAlignedRect()
                             .intersected(m_screenImage.rect());
    if (pixels.isEmpty())
        return QImage();
    QImage image = m_screenImage.copy(pixels);
    // The result counts in plain pixels, whatever ratio the screen picture carried.
    image.setDevicePixelRatio(1);
    return image;
}

// Top and bottom strips span the full width, and left and right fill the height between them, so
// no spot is dimmed twice. In a 100 x 100 view, (20, 30, 40, 50) gives top (0, 80, 100, 20), left
// (0, 30, 20, 50), bottom (0, 0, 100, 30) and right (60, 30, 40, 50). An empty rectangle at the
// origin makes the top strip cover the whole view.
std::array<QRectF, 4> ZQScreenShotMaskView::dimmingFrames(const QRectF& view, const QRectF& r)
{
    // A rectangle reaching below the view loses the hidden part: y = -10 with height 50 leaves
    // side strips 40 high, starting at 0.
    const double visibleHeight = r.y() > 0 ? r.height() : r.height() + r.y();
    const double maxY = r.y() + r.height();
    const double maxX = r.x() + r.width();
    const double viewMaxY = view.y() + view.height();
    const double viewMaxX = view.x() + view.width();
    return {
        QRectF(0, std::min(viewMaxY, maxY), view.width(), maxY > viewMaxY ? 0 : viewMaxY - maxY),
        QRectF(0, std::max(r.y(), 0.0), std::max(r.x(), 0.0), visibleHeight),
        QRectF(0, 0, view.width(), std::max(r.y(), 0.0)),
        QRectF(std::min(viewMaxX, maxX), std::max(r.y(), 0.0), maxX > viewMaxX ? 0 : viewMaxX - maxX, visibleHeight),
    };
}

void ZQScreenShotMaskView::layoutMasks(const QRectF& rect)
{
    m_dimming = dimmingFrames(QRectF(0, 0, width(), height()), rect);
}

QString ZQScreenShotMaskView::sizeText(const QRectF& rect)
{
    // The cast cuts fractions off, so a width of 199.8 reads 199.
    return QString::number(int64_t(rect.width())) + QStringLiteral(" * ") + QString::number(int64_t(rect.height()));
}

// Hangs the label below the anchor, outside the selection: to the right if the anchor is on the
// right edge, to the left if it is on the left edge. An anchor on neither edge changes the text
// but leaves the label where it was.
void ZQScreenShotMaskView::updateSizeLabel(const QRectF& rect, const QPointF& anchor)
{
    m_sizeLabel->setText(sizeText(rect));
    m_sizeLabel->adjustSize();
    const QSizeF label = m_sizeLabel->size();
    std::optional<QPointF> origin;
    if (rect.x() + rect.width() == anchor.x())
        origin = QPointF(anchor.x(), anchor.y() - label.height());
    else if (rect.x() == anchor.x())
        origin = QPointF(anchor.x() - label.width(), anchor.y() - label.height());
    if (origin)
        m_sizeLabel->move(toWidget(QRectF(*origin, label)).topLeft().toPoint());
    if (!m_windowCapture)
        m_sizeLabel->show();
}

// Tests the two vertical borders first, where the height decides between a corner and the side,
// then the horizontal ones. For (100, 100, 200, 150), the point (102, 248) is within 4 of x = 100
// and of the upper edge 250, so it is topLeft. Points well inside or outside give none.
ZQScreenShotMaskView::PositionType ZQScreenShotMaskView::positionType(const QRectF& r, const QPointF& p)
{
    const double x = r.x(), y = r.y(), maxX = r.x() + r.width(), maxY = r.y() + r.height();
    const auto within = [](double value, double line) { return line - kBand <= value && value <= line + kBand; };
    const auto side = [&](PositionType upper, PositionType lower, PositionType middle) {
        if (within(p.y(), maxY))
            return upper;
        if (within(p.y(), y))
            return lower;
        if (y + kBand < p.y() && p.y() < maxY - kBand)
            return middle;
        return PositionType::none;
    };
    if (within(p.x(), x))
        return side(PositionType::topLeft, PositionType::bottomLeft, PositionType::left);
    if (within(p.x(), maxX))
        return side(PositionType::topRight, PositionType::bottomRight, PositionType::right);
    if (x + kBand < p.x() && p.x() < maxX - kBand) {
        if (y - kBand < p.y() && p.y() < y + kBand)
            return PositionType::bottom;
        if (maxY - kBand < p.y() && p.y() < maxY + kBand)
            return PositionType::top;
    }
    return PositionType::none;
}

// Moves the edges that belong to the handle and holds the opposite ones still; none returns the
// rectangle unchanged.
QRectF ZQScreenShotMaskView::resizeRect(const QRectF& r, PositionType handle, const QPointF& p)
{
    const double maxX = r.x() + r.width(), maxY = r.y() + r.height();
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const bool movesLeft = handle == PositionType::left || handle == PositionType::topLeft || handle == PositionType::bottomLeft;
    const bool movesRight = handle == PositionType::right || handle == PositionType::topRight || handle == PositionType::bottomRight;
    const bool movesTop = handle == PositionType::top || handle == PositionType::topLeft || handle == PositionType::topRight;
    const bool movesBottom = handle == PositionType::bottom || handle == PositionType::bottomLeft || handle == PositionType::bottomRight;
    if (movesLeft) {
        // Position and width are limited together so that the right edge stays put. With edges at
        // 100 and 300 and the pointer at 280, x becomes 260 and the width 40.
        x = std::min(p.x(), maxX - kMinimumSide);
        w = std::max(maxX - p.x(), kMinimumSide);
    }
    if (movesRight)
        w = std::max(p.x() - r.x(), kMinimumSide);
    if (movesTop)
        h = std::max(p.y() - r.y(), kMinimumSide);
    if (movesBottom) {
        y = std::min(p.y(), maxY - kMinimumSide);
        h = std::max(maxY - p.y(), kMinimumSide);
    }
    return {x, y, w, h};
}

// Keeps the grabbed spot under the pointer, with gap as its distance from the rectangle's origin,
// and stops at the screen edges. A width of 200 on a 1920 wide screen, pointer at 1900 and gap 50,
// gives 1850, which is pulled back to 1720.
QRectF ZQScreenShotMaskView::moveRect(const QRectF& r, const QPointF& p, const QPointF& gap, const QSizeF& screen)
{
    double x = std::max(0.0, p.x() - gap.x());
    double y = std::max(0.0, p.y() - gap.y());
    if (x + r.width() > screen.width())
        x = screen.width() - r.width();
    if (y + r.height() > screen.height())
        y = screen.height() - r.height();
    return {x, y, r.width(), r.height()};
}

// Follows each step of an editing drag. The bottom right corner as anchor keeps the size label to
// the right of the selection, and frameCallBack lets the panel and drag symbol follow.
void ZQScreenShotMaskView::afterChange()
{
    layoutMasks(borderFrame);
    update();
    updateSizeLabel(borderFrame, QPointF(borderFrame.x() + borderFrame.width(), borderFrame.y()));
    if (frameCallBack)
        frameCallBack(borderFrame);
}

void ZQScreenShotMaskView::setCursorFor(PositionType type)
{
    switch (type) {
    case PositionType::none:
        setCursor(Qt::ArrowCursor);
        break;
    case PositionType::top:
    case PositionType::bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case PositionType::left:
    case PositionType::right:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        setCursor(Qt::CrossCursor);
        break;
    }
}

void ZQScreenShotMaskView::mousePressEvent(QMouseEvent* event)
{
    if (!m_capturing || event->button() != Qt::LeftButton)
        return;
    if (m_windowCapture) {
        captureHoveredWindow(event->globalPosition());
        return;
    }
    const QPointF p = pointerAt(event->position());
    m_dragging = true;
    // holeDragMode and m_positionType come from the last hover move and stay fixed during the
    // drag, so a fast pointer does not switch handles halfway.
    if (m_editingRect && holeDragMode) {
        m_pullXGap = float(p.x() - borderFrame.x());
        m_pullYGap = float(p.y() - borderFrame.y());
    } else if (!m_editingRect) {
        m_dragStartPoint = p;
    }
}

void ZQScreenShotMaskView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_capturing)
        return;
    if (m_windowCapture) {
        hoverWindow(event->globalPosition());
        return;
    }
    const QPointF p = pointerAt(event->position());
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging) {
        // detachCallBack may change holeDragMode, which the next press reads.
        if (detachCallBack)
            detachCallBack(p);
        if (m_editingRect) {
            m_positionType = positionType(borderFrame, p);
            setCursorFor(m_positionType);
        }
        return;
    }
    if (m_editingRect) {
        borderFrame = holeDragMode ? moveRect(borderFrame, p, QPointF(m_pullXGap, m_pullYGap), firstScreenSize())
                                   : resizeRect(borderFrame, m_positionType, p);
        afterChange();
        return;
    }
    m_dragLastPoint = p;
    borderFrame = QRectF(std::min(m_dragStartPoint.x(), p.x()), std::min(m_dragStartPoint.y(), p.y()),
                         std::abs(m_dragStartPoint.x() - p.x()), std::abs(m_dragStartPoint.y() - p.y()));
    updateSizeLabel(borderFrame, p);
    layoutMasks(borderFrame);
    update();
    setCursor(Qt::CrossCursor);
}

// Ends the first drag and opens editing. Later drags need no more here, since afterChange has
// reported their steps.
void ZQScreenShotMaskView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_capturing || m_windowCapture || event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    if (m_editingRect)
        return;
    const QPointF p = pointerAt(event->position());
    m_dragLastPoint = p;
    // A plain click or tiny drag still gives a usable selection: from (100, 100) to (90, 95) it
    // becomes (90, 95, 40, 40).
    borderFrame = QRectF(std::min(m_dragStartPoint.x(), p.x()), std::min(m_dragStartPoint.y(), p.y()),
                         std::max(std::abs(m_dragStartPoint.x() - p.x()), kMinimumSide),
                         std::max(std::abs(m_dragStartPoint.y() - p.y()), kMinimumSide));
    layoutMasks(borderFrame);
    update();
    m_editingRect = true;
    if (frameCallBack)
        frameCallBack(borderFrame);
}

void ZQScreenShotMaskView::keyPressEvent(QKeyEvent* event)
{
    if (m_capturing && event->key() == Qt::Key_Escape) {
        endCapture();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {
// The X window of `widget`'s top-level window, to leave out of the window list.
quint32 ownWindow(const QWidget* widget)
{
    const QWidget* top = widget->window();
    // Before the native window exists there is no id to exclude, and 0 stands in.
    return top && top->windowHandle() ? quint32(top->windowHandle()->winId()) : 0;
}
}  // namespace

// Global points are multiplied by the ratio for the X11 lookup and its frame is divided by it: at
// ratio 2, a frame of (200, 100, 1600, 1200) becomes (100, 50, 800, 600). With no window found,
// the whole view is shaded.
void ZQScreenShotMaskView::hoverWindow(const QPointF& globalPoint)
{
    const double ratio = devicePixelRatioF();
    // The mask covers the screen itself, so its own window is left out of the search.
    const auto window = orlo::x11TopLevelWindowAt((globalPoint * ratio).toPoint(), {ownWindow(this)});
    QRectF frame(0, 0, width(), height());
    if (window) {
        const QRectF points(window->frame.x() / ratio, window->frame.y() / ratio, window->frame.width() / ratio,
                            window->frame.height() / ratio);
        frame = toWidget(points.translated(-mapToGlobal(QPointF(0, 0))));
    }
    m_windowMaskFrame = frame;
    update();
    setCursor(zqCameraCursor());
}

// Looks the window up again at the click instead of using the hovered frame. The image comes from
// the stored picture, so whatever overlapped the window there is in it.
void ZQScreenShotMaskView::captureHoveredWindow(const QPointF& globalPoint)
{
    const double ratio = devicePixelRatioF();
    const auto window = orlo::x11TopLevelWindowAt((globalPoint * ratio).toPoint(), {ownWindow(this)});
    QImage image;
    if (window) {
        const QRectF points(window->frame.x() / ratio, window->frame.y() / ratio, window->frame.width() / ratio,
                            window->frame.height() / ratio);
        image = cut(points.translated(-mapToGlobal(QPointF(0, 0))));
    }
    // Called even when nothing was cut: the optional then holds a null QImage, so receivers must
    // test isNull as well.
    if (callBack)
        callBack(image);
    endCapture();
}

void ZQScreenShotMaskView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_screenImage.isNull())
        painter.drawImage(rect(), m_screenImage);
    QColor dim(0, 0, 0);
    dim.setAlphaF(kDimAlpha);
    if (m_windowCapture) {
        if (!m_windowMaskFrame.isEmpty())
            painter.fillRect(toWidget(m_windowMaskFrame), dim);
        return;
    }
    // Once a drag has begun, the strips take over, even while the rectangle is still empty.
    if (borderFrame.isEmpty() && !m_dragging) {
        painter.fillRect(rect(), dim);
        return;
    }
    for (const QRectF& frame : m_dimming)
        painter.fillRect(toWidget(frame), dim);
    if (!m_needBorder || !m_editingRect)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    const QRectF r = borderFrame;
    const double midX = r.x() + r.width() / 2, midY = r.y() + r.height() / 2;
    const double maxX = r.x() + r.width(), maxY = r.y() + r.height();
    // The eight handles sit on the corners and edge midpoints, and their y is flipped by hand
    // because these are points, not rectangles.
    for (const QPointF& centre : {QPointF(r.x(), r.y()), QPointF(midX, r.y()), QPointF(maxX, r.y()), QPointF(maxX, midY),
                                  QPointF(maxX, maxY), QPointF(midX, maxY), QPointF(r.x(), maxY), QPointF(r.x(), midY)})
        painter.drawEllipse(QPointF(centre.x(), height() - centre.y()), kHandleRadius, kHandleRadius);
}
