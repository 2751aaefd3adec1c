/*
 * Geometry helpers for sheets placed by hand, and drawing of field frames and selection handles.
 * The layout functions read the widgets' current geometry and size hints and write the new
 * geometry at once. They keep no state, so a second call starts from the result of the first. The
 * widgets in the lists must not be null; only the view given to drawFieldBezel() may be.
 */
#include "pdfview/ZQSheetLayout.h"

#include "annotations/drawing/TPDFListViewDrawing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <climits>

namespace ZQSheetLayout {

void fitButtonRow(const QList<QAbstractButton*>& buttons, bool rightAlign)
{
    if (buttons.isEmpty())
        return;
    const QRect first = buttons.first()->geometry();
    int x = rightAlign ? first.x() + first.width() : first.x();
    QList<int> fitted;
    int common = 0;
    for (QAbstractButton* button : buttons) {
        const int width = button->sizeHint().width() + 12;
        fitted << width;
        common = std::max(common, width);
    }
    // Fitted widths of 60 and 70 give two buttons of 82. Widths of 70, 90 and 130 give a common
    // 100, and the buttons become 100, 100 and 130 wide.
    common = std::clamp(common, 82, 100);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAbstractButton* button = buttons[i];
        const int width = std::max(fitted[i], common);
        const QRect frame = button->geometry();
        if (rightAlign) {
            // x is the right edge still free, so the first button of the list ends up rightmost
            // and the others follow to its left.
            x -= width;
            button->setGeometry(x, frame.y(), width, frame.height());
        } else {
            button->setGeometry(x, frame.y(), width, frame.height());
            x += width;
        }
    }
}

double alignLabelColumn(const QList<QLabel*>& labels, const QList<QWidget*>& controls, bool resizeControls)
{
    if (labels.isEmpty())
        return 0;
    // The old right edge has to be read before the labels are resized below. The last label's edge
    // stands for the whole column when the controls' shift is worked out.
    const QRect last = labels.last()->geometry();
    const int e0 = last.x() + last.width();
    int minLeft = INT_MAX, maxWidth = 0;
    for (QLabel* label : labels) {
        label->resize(label->sizeHint().width(), label->height());
        minLeft = std::min(minLeft, label->x());
        maxWidth = std::max(maxWidth, label->width());
    }
    // Two labels at x = 20, fitted to 50 and 80, give an edge of 100. The first moves to 50. If
    // the last one ended at 90 before, the controls move right by 10.
    const int edge = minLeft + maxWidth;
    for (QLabel* label : labels)
        label->move(edge - label->width(), label->y());
    const double dx = edge - e0;
    // Narrowing by the same distance keeps each control's right edge in place.
    offsetViews(controls, dx, resizeControls ? -dx : 0);
    return dx;
}

double alignLabel(QLabel* label, QWidget* control, bool resizeControls)
{
    return alignLabelColumn({label}, {control}, resizeControls);
}

void offsetView(QWidget* view, double dx, double dWidth)
{
    const QRect frame = view->geometry();
    // Fractions are cut towards zero, for the position and the width separately: 2.7 moves by 2,
    // and -2.7 by -2.
    view->setGeometry(frame.x() + int(dx), frame.y(), frame.width() + int(dWidth), frame.height());
}

void offsetViews(const QList<QWidget*>& views, double dx, double dWidth)
{
    for (QWidget* view : views)
        offsetView(view, dx, dWidth);
}

void widenWindow(QWidget* window, double dWidth)
{
    window->resize(window->width() + int(dWidth), window->height());
}

void drawFieldBezel(QPainter& painter, const QRectF& rect, const QWidget* view)
{
    // The fill goes first because the frame is drawn over it; PE_FrameLineEdit stands for the
    // frame alone.
    painter.fillRect(rect, QApplication::palette().color(QPalette::Button));
    QStyleOptionFrame option;
    option.rect = rect.toRect();
    option.lineWidth = 1;
    option.state = QStyle::State_Sunken | QStyle::State_Enabled;
    option.palette = view ? view->palette() : QApplication::palette();
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, view);
}

QList<QPointF> handleDotPoints(const QRectF& r)
{
    // For a QRectF, right() and bottom() are x + width and y + height, so the dots sit exactly on
    // the edges.
    const double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    const QPointF c = r.center();
    return {{minX, c.y()}, {c.x(), maxY}, {c.x(), minY}, {maxX, c.y()},
            {minX, maxY},  {minX, minY},  {maxX, maxY},  {maxX, minY}};
}

void drawHandleDots(QPainter* painter, bool active, const QRectF& rect, double radius)
{
    for (const QPointF& point : handleDotPoints(rect))
        drawHandleDot(painter, active, point, radius);
}

}  // namespace ZQSheetLayout
