#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

class QAbstractButton;
class QLabel;
class QPainter;
class QWidget;

// Fitting the rows and columns of sheets whose texts change with the language, and the round
// handles of a selection. GUI thread.
namespace ZQSheetLayout {

// One common width for a row of buttons (the widest fitted title + 12, at least 82 and at most
// 100; a wider button keeps its own), lined up touching from the first button's left edge, or
// leftwards from its right edge.
void fitButtonRow(const QList<QAbstractButton*>& buttons, bool rightAlign);
// Right-aligns the labels, fitted to their texts, on one edge and moves the controls by how far
// that edge moved (narrowing them by it when asked); answers that distance.
double alignLabelColumn(const QList<QLabel*>& labels, const QList<QWidget*>& controls, bool resizeControls);
double alignLabel(QLabel* label, QWidget* control, bool resizeControls);
void offsetView(QWidget* view, double dx, double dWidth);
void offsetViews(const QList<QWidget*>& views, double dx, double dWidth);
void widenWindow(QWidget* window, double dWidth);
// A text-field bezel: the control colour with the style's frame.
void drawFieldBezel(QPainter& painter, const QRectF& rect, const QWidget* view);
// The round handles at the corners and edge middles: min-x/mid-y, mid-x/max-y, mid-x/min-y,
// max-x/mid-y, then the corners min-x/max-y, min-x/min-y, max-x/max-y, max-x/min-y.
QList<QPointF> handleDotPoints(const QRectF& rect);
void drawHandleDots(QPainter* painter, bool active, const QRectF& rect, double radius);

}  // namespace ZQSheetLayout
