/*
 * Draws a small robot badge and turns clicks on it into calls to its owner. A label holding the
 * picture and a transparent button share one grid cell: the button takes the pointer, the label
 * shows the result. Entering or leaving the button goes through setImage, which redraws the badge.
 * A left click ends in clickHandle and the menu entry in rightClickHandle; while a handler is
 * empty, its action does nothing.
 */
#include "ai/AITipIconView.h"

#include "shell/AppLocalizedString.h"
#include "widgets/ZQButtons.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

namespace {

// The robot's face, drawn at the screen's scale: a gradient badge with two eyes, brighter under
// the pointer.
QPixmap robotPicture(bool hover, qreal scale)
{
    const int side = AITipIconView::kSide;
    QPixmap picture(QSize(side, side) * scale);
    // Set before the painter starts, so the drawing below works in logical units: at scale 2 the
    // pixmap is 56 by 56 pixels, yet the eyes still sit at x 10.08 and 17.92 of 28.
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, side, side);
    fill.setColorAt(0, hover ? QColor(120, 170, 255) : QColor(90, 140, 250));
    fill.setColorAt(1, hover ? QColor(190, 120, 255) : QColor(160, 90, 240));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2, 4, side - 4, side - 8), 7, 7);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(side * 0.36, side * 0.5), 2.6, 2.6);
    painter.drawEllipse(QPointF(side * 0.64, side * 0.5), 2.6, 2.6);
    painter.drawRect(QRectF(side / 2.0 - 1, 1, 2, 4));
    return picture;
}

}  // namespace

AITipIconView* AITipIconView::ocCreateFunction(QWidget* parent)
{
    return new AITipIconView(parent);
}

AITipIconView::AITipIconView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    auto* cell = new QGridLayout(this);
    cell->setContentsMargins(0, 0, 0, 0);
    hoverImage = new QLabel(this);
    hoverImage->setFixedSize(kSide, kSide);
    cell->addWidget(hoverImage, 0, 0);
    clickButton = new ZQButton(this);
    clickButton->setFlat(true);
    clickButton->setFixedSize(kSide, kSide);
    clickButton->setCursor(Qt::PointingHandCursor);
    clickButton->setFocusPolicy(Qt::NoFocus);
    clickButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    clickButton->setAccessibleName(QStringLiteral("AI"));
    // Created after the label and put in the same cell, the button lies on top of the picture.
    cell->addWidget(clickButton, 0, 0);
    setImage(QStringLiteral("pop-btn"));

    QPointer<AITipIconView> self(this);
    clickButton->mouseMoveCallback = [self](bool inside) {
        if (self)
            self->setImage(inside ? QStringLiteral("pop-btn_hover") : QStringLiteral("pop-btn"));
    };
    connect(clickButton, &QPushButton::clicked, this, &AITipIconView::clickAction);

    auto* hideMenu = new QMenu(clickButton);
    QAction* hide = hideMenu->addAction(appLocalizedString(QStringLiteral("Hide AI robot icon")));
    hide->setData(kHideItemTag);
    connect(hide, &QAction::triggered, this, &AITipIconView::menuItemClick);
    clickButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(clickButton, &QWidget::customContextMenuRequested, this,
            [hideMenu, this](const QPoint& at) { hideMenu->popup(clickButton->mapToGlobal(at)); });
}

// Finds the menu as a direct child of the button, so the menu must keep clickButton as its parent.
QMenu* AITipIconView::menu() const
{
    return clickButton->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

// The name loads nothing: its "_hover" ending picks the brighter drawing. The screen's scale is
// read anew on each call.
void AITipIconView::setImage(const QString& name)
{
    m_imageName = name;
    hoverImage->setPixmap(robotPicture(name.endsWith(QStringLiteral("_hover")), devicePixelRatioF()));
}

void AITipIconView::clickAction()
{
    // A copy runs, so the handler can reassign clickHandle without destroying the function being
    // executed.
    if (const Handle handle = clickHandle)
        handle(this);
}

void AITipIconView::menuItemClick()
{
    if (const Handle handle = rightClickHandle)
        handle(this);
}
