/*
 * Paints the strip's background and forwards what happens to the strip as a whole. The colour is
 * read from ZQTabAppearance once at construction and again on each appearance notification, while
 * URL drags go straight to the drop handler. Moves and resizes both end in frameChanged, so a
 * listener needs only one signal to follow the strip's geometry.
 */
#include "tabstrip/HBTabStripView.h"

#include "tabstrip/URLDropTargetHandler.h"
#include "tabstrip/NewTabButton.h"
#include "tabstrip/ZQTabAppearance.h"
#include "theme/ComponentLibrary.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

HBTabStripView::HBTabStripView(QWidget* parent) : BackgroundGradientView(parent)
{
    setObjectName(QStringLiteral("HBTabStripView"));
    resize(width(), kDefaultHeight);
    setMouseTracking(true);
    m_dropHandler = std::make_unique<URLDropTargetHandler>(this, [this] { return urlDropController(); });
    m_addTabButton = new NewTabButton(this);
    m_addTabButton->setObjectName(QStringLiteral("addTabButton"));
    // The callback captures this, so the registration must not outlive the view; its token is held
    // as a member.
    m_appearanceToken = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { updateViewColor(); });
    // The notification covers only later changes, so the first colour is fetched here.
    updateViewColor();
}

// Defined here because the unique_ptr needs the complete URLDropTargetHandler type to delete it.
HBTabStripView::~HBTabStripView() = default;

void HBTabStripView::setAllowGradient(bool allow)
{
    m_allowGradient = allow;
    update();
}

void HBTabStripView::updateViewColor()
{
    m_background = ZQTabAppearance::tabsViewBackgroundColor();
    update();
}

void HBTabStripView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The flat fill covers the whole strip first, so the corners cut off by the rounded clip below
    // still get a colour.
    painter.fillRect(rect(), m_background);
    if (m_allowGradient) {
        painter.save();
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), 4, 4);
        painter.setClipPath(rounded);
        // Intersecting keeps the rounded clip; replacing it would square the corners again.
        painter.setClipRect(event->rect(), Qt::IntersectClip);
        drawBackground(painter);
        painter.restore();
    }
}

void HBTabStripView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click on empty strip space zooms the window. The desktop
    // offers no double-click preference to miniaturise on, so the window is only zoomed.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) {
        BackgroundGradientView::mouseDoubleClickEvent(event);
        return;
    }
    QWidget* top = window();
    // A strip without a parent is its own window and is not zoomed.
    if (top && top != this) {
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
    }
    event->accept();
}

void HBTabStripView::resizeEvent(QResizeEvent* event)
{
    BackgroundGradientView::resizeEvent(event);
    emit frameChanged();
}

void HBTabStripView::moveEvent(QMoveEvent* event)
{
    BackgroundGradientView::moveEvent(event);
    emit frameChanged();
}

void HBTabStripView::dragEnterEvent(QDragEnterEvent* event)
{
    m_dropHandler->draggingEntered(*event);
}

void HBTabStripView::dragMoveEvent(QDragMoveEvent* event)
{
    m_dropHandler->draggingUpdated(*event);
}

void HBTabStripView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropHandler->draggingExited();
}

void HBTabStripView::dropEvent(QDropEvent* event)
{
    m_dropHandler->performDragOperation(*event);
}
