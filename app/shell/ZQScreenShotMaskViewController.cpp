/*
 * Joins the mask view, the size panel and the drag symbol into one widget through callbacks. A
 * finished or edited selection arrives in rectChanged, which shows and places the panel and the
 * symbol; sizes from the panel go back through sizeChanged, and its buttons confirm or end the
 * capture. Hover points reported by the mask decide whether the next drag moves the selection.
 * Positions use the mask's bottom-left origin until place turns them into widget coordinates.
 */
#include "shell/ZQScreenShotMaskViewController.h"

#include "shell/ZQScreenShotEditViewController.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>

namespace {
// dragSymbol draws with fixed coordinates made for a side of 40, so a new value needs a new
// drawing.
constexpr int kDragSymbolSide = 40;
constexpr double kPanelGap = 5;

// Four arrows from a centre: the rectangle can be moved from here.
QPixmap dragSymbol()
{
    QPixmap picture(kDragSymbolSide, kDragSymbolSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 36, 36));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(20, 8), QPointF(20, 32));
    painter.drawLine(QPointF(8, 20), QPointF(32, 20));
    painter.setBrush(Qt::white);
    for (const QPolygonF& head : {QPolygonF({QPointF(20, 6), QPointF(16, 11), QPointF(24, 11)}),
                                  QPolygonF({QPointF(20, 34), QPointF(16, 29), QPointF(24, 29)}),
                                  QPolygonF({QPointF(6, 20), QPointF(11, 16), QPointF(11, 24)}),
                                  QPolygonF({QPointF(34, 20), QPointF(29, 16), QPointF(29, 24)})})
        painter.drawPolygon(head);
    return picture;
}
}  // namespace

ZQScreenShotMaskViewController::ZQScreenShotMaskViewController(ZQScreenShotMaskView::ImageCallBack callBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("screenShotMaskViewController"));
    m_maskView = new ZQScreenShotMaskView(this);
    // Created after the mask view, so the panel and the symbol stack above it.
    m_editViewController = new ZQScreenShotEditViewController(this);
    m_editViewController->hide();
    m_holeDragImageView = new QLabel(this);
    m_holeDragImageView->setObjectName(QStringLiteral("screenShotDragSymbol"));
    m_holeDragImageView->setGeometry(0, 0, kDragSymbolSide, kDragSymbolSide);
    m_holeDragImageView->setPixmap(dragSymbol());
    // Presses on the symbol go through to the mask view, which does the moving itself.
    m_holeDragImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_holeDragImageView->hide();

    m_maskView->callBack = std::move(callBack);
    // The callbacks turn into no-ops once this controller is gone.
    const QPointer<ZQScreenShotMaskViewController> self(this);
    m_maskView->frameCallBack = [self](const QRectF& rect) {
        if (self)
            self->rectChanged(rect);
    };
    m_editViewController->buttonCallBack = [self](bool confirmed) {
        if (self)
            self->buttonClicked(confirmed);
    };
    m_editViewController->sizeCallBack = [self](double width, double height) {
        if (self)
            self->sizeChanged(width, height);
    };
    m_maskView->detachCallBack = [self](const QPointF& point) {
        if (self)
            self->pointerMoved(point);
    };
}

void ZQScreenShotMaskViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask fills this widget, so both have the same height and flip y alike.
    m_maskView->setGeometry(rect());
}

void ZQScreenShotMaskViewController::startCapture(bool windowCapture)
{
    m_holeDragImageView->hide();
    if (windowCapture)
        m_editViewController->hide();
    // Shown before the mask starts, which lays out its strips from its current size and asks for
    // the focus.
    if (QWidget* shown = window(); shown && shown != this)
        shown->show();
    m_maskView->sizeLabel()->setVisible(!windowCapture);
    m_maskView->startCapture(windowCapture);
}

// For a parent 1080 high and a widget 40 high, an origin of (180, 230) gives a top of 1080 - 230 -
// 40 = 810.
void ZQScreenShotMaskViewController::place(QWidget* widget, const QPointF& origin)
{
    widget->move(QPointF(origin.x(), height() - origin.y() - widget->height()).toPoint());
}

// Tries below the selection, then left of it, then inside its lower left corner, and last pulls
// the panel back from the right and upper screen edges. A 180 x 90 panel for a selection at (100,
// 300) goes to (100, 205). At (400, 50) there is no room below, so it goes to (215, 55); at (100,
// 50) the left is too narrow too, so it goes to (105, 55).
QPointF ZQScreenShotMaskViewController::panelOrigin(const QRectF& rect, const QSizeF& panel, const QRectF& screen)
{
    QPointF origin(rect.x(), rect.y() - panel.height() - kPanelGap);
    if (origin.y() < 0) {
        origin = QPointF(rect.x() - panel.width() - kPanelGap, rect.y() + kPanelGap);
        if (origin.x() < 0)
            origin = QPointF(rect.x() + kPanelGap, rect.y() + kPanelGap);
    }
    if (screen.x() + screen.width() < origin.x() + panel.width())
        origin.setX(screen.width() - panel.width());
    if (screen.y() + screen.height() < origin.y() + panel.height())
        origin.setY(screen.height() - panel.height());
    return origin;
}

void ZQScreenShotMaskViewController::rectChanged(const QRectF& rect)
{
    m_editViewController->show();
    m_editViewController->raise();
    m_holeDragImageView->show();
    // Raised after the panel, so the symbol stays on top where the two overlap.
    m_holeDragImageView->raise();
    m_editViewController->updateSize(rect);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRectF frame = screen ? QRectF(QPointF(0, 0), QSizeF(screen->geometry().size())) : QRectF(QPointF(0, 0), QSizeF(size()));
    // The panel is placed after show and updateSize, so that its size is settled when it is read.
    place(m_editViewController, panelOrigin(rect, QSizeF(m_editViewController->size()), frame));
    centreDragSymbol(rect);
}

void ZQScreenShotMaskViewController::centreDragSymbol(const QRectF& rect)
{
    place(m_holeDragImageView, QPointF(rect.x() + rect.width() / 2 - kDragSymbolSide / 2.0,
                                       rect.y() + rect.height() / 2 - kDragSymbolSide / 2.0));
}

void ZQScreenShotMaskViewController::buttonClicked(bool confirmed)
{
    m_holeDragImageView->hide();
    if (confirmed) {
        // confirmCapture finishes from a timer with the window still up, so the panel is taken
        // away here.
        m_editViewController->hide();
        m_maskView->confirmCapture();
    } else {
        m_maskView->endCapture();
    }
}

// Resizes from the panel with the lower left corner fixed: (100, 200, 300, 150) set to 320 wide
// moves the right edge from 400 to 420. This does not go through frameCallBack, so the panel stays
// in place while its steppers are used.
void ZQScreenShotMaskViewController::sizeChanged(double width, double height)
{
    QRectF rect = m_maskView->borderFrame;
    rect.setSize(QSizeF(width, height));
    m_maskView->borderFrame = rect;
    m_maskView->layoutMasks(rect);
    m_maskView->update();
    m_maskView->updateSizeLabel(rect, QPointF(rect.x() + rect.width(), rect.y()));
    centreDragSymbol(rect);
}

void ZQScreenShotMaskViewController::pointerMoved(const QPointF& point)
{
    const QRectF r = m_maskView->borderFrame;
    // Inset by the mask's grab band: a selection of (100, 100, 200, 150) can be moved from (104,
    // 104, 192, 142), and its rim is left for resizing.
    m_maskView->holeDragMode = QRectF(r.x() + 4, r.y() + 4, r.width() - 8, r.height() - 8).contains(point);
}
