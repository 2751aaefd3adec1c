/*
 * Backs a list row with two boxes, one for the hover and selection colour and one behind it over
 * the full row, and turns their mouse reports into the owner's callbacks. The boxes are made at
 * the first show or paint, and updateBoxColor then picks the colour from the model's flags. Left
 * clicks on the highlight box also go to the parent widget through eventFilter.
 */
#include "sidebar/ZQBookMarkTableRowView.h"

#include "theme/ComponentLibrary.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

ZQBookMarkTableRowView::ZQBookMarkTableRowView(QWidget* parent) : QWidget(parent) {}

QColor ZQBookMarkTableRowView::selectedColor()
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-dark"));
}

QColor ZQBookMarkTableRowView::hoverColor()
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorFill/hov-opacity"));
}

void ZQBookMarkTableRowView::setupBoxes()
{
    if (box)
        return;
    box = new ZQBox(this);
    box->installEventFilter(this);
    box->moveCallback = [this](bool entered, ZQBox* from) {
        // The owner hears of the hover first, so a hover flag it sets in the model already counts
        // for the colour picked next.
        if (hoverCallback)
            hoverCallback(entered, from);
        updateBoxColor();
    };
    // The box reports the press and the release alike.
    box->downCallback = [this](bool, ZQBox*, QMouseEvent* event) {
        if (mouseDownAction)
            mouseDownAction(this, event);
    };
    box->rightDownCallback = [this](bool, ZQBox*, QMouseEvent* event) { rightPress(event); };

    contentBox = new ZQBox(this);
    contentBox->cornerRadius = 8;
    contentBox->canHover = false;
    contentBox->canClick = false;
    contentBox->rightDownCallback = [this](bool, ZQBox*, QMouseEvent* event) {
        if (rightMouseDownAction)
            rightPress(event);
    };
    // Each call puts its box at the very bottom, so the content box ends up under the highlight
    // box and both lie under the row's other children.
    box->lower();
    contentBox->lower();
    layoutBoxes();
    box->show();
    contentBox->show();
    updateBoxColor();
}

void ZQBookMarkTableRowView::rightPress(QMouseEvent* event)
{
    if (rightMouseDownAction)
        rightMouseDownAction(this, event);
    if (menuClickedAction)
        menuClickedAction(window()->mapFromGlobal(event->globalPosition().toPoint()));
}

void ZQBookMarkTableRowView::updateBoxColor()
{
    if (!model || !box)
        return;
    // The first flag that holds decides: a row both selected and hovered gets the selection
    // colour, and one being edited gets none.
    if (model->isEdit)
        box->setFillColor(Qt::transparent);
    else if (model->select)
        box->setFillColor(selectedColor());
    else if (model->hover)
        box->setFillColor(hoverColor());
    else
        box->setFillColor(Qt::transparent);
}

void ZQBookMarkTableRowView::layoutBoxes()
{
    if (box)
        box->setGeometry(rect().adjusted(kBoxInset, 0, -kBoxInset, 0));
    if (contentBox)
        contentBox->setGeometry(rect());
}

void ZQBookMarkTableRowView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setupBoxes();
}

void ZQBookMarkTableRowView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    setupBoxes();
    // Flags changed in the model without a call here show at the next repaint.
    updateBoxColor();
}

void ZQBookMarkTableRowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBoxes();
}

// Left presses, releases and double clicks on the highlight box reach the list under the row
// before the box reports them.
bool ZQBookMarkTableRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box || !parentWidget())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        QWidget* list = parentWidget();
        // The list gets the point in its own coordinates: a press at (5, 6) in a box that lies at
        // (10, 80) in the list arrives as (15, 86).
        QMouseEvent forwarded(mouse->type(), box->mapTo(list, mouse->position().toPoint()),
                              mouse->scenePosition(), mouse->globalPosition(), mouse->button(), mouse->buttons(),
                              mouse->modifiers());
        QCoreApplication::sendEvent(list, &forwarded);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// What the boxes pass on has been dealt with: it goes no further.
void ZQBookMarkTableRowView::mousePressEvent(QMouseEvent* event) { event->accept(); }
// Left ignored, a release would travel on to the parent, which already had it from the filter.
void ZQBookMarkTableRowView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ZQBookMarkTableRowView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void ZQBookMarkTableRowView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
