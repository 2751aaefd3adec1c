#pragma once

// The page view's annotating gestures and the small annotation tests they share with the press
// dispatch and hovering; private to the page view.

#include "pdfview/TPDFListView.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <Qt>

#include <cstdint>
#include <memory>

class QMouseEvent;
class TPDFAnnotation;
class TPDFAnnotationExtension;
class TPDFPage;

namespace TPDFListViewGestures {

using AnnotationList = TPDFListView::AnnotationList;
using Ext = TPDFAnnotationExtension;

template <class Kind>
bool is(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return dynamic_cast<const Kind*>(annotation.get()) != nullptr;
}

bool listHas(const AnnotationList& list, const std::shared_ptr<TPDFAnnotation>& annotation);
double borderOffset();
QRectF pageBox(const TPDFListView& view, const std::shared_ptr<TPDFPage>& page);
uint64_t flagsOf(Qt::KeyboardModifiers modifiers);
bool shiftHeld(Qt::KeyboardModifiers modifiers);
bool isForm(const std::shared_ptr<TPDFAnnotation>& a);
bool isSelfSign(const std::shared_ptr<TPDFAnnotation>& a);
bool turnsAsStamp(const std::shared_ptr<TPDFAnnotation>& a);
QList<QPointF> savePointsOf(const std::shared_ptr<TPDFAnnotation>& a);
void setSavePointsOf(const std::shared_ptr<TPDFAnnotation>& a, const QList<QPointF>& points);
bool hasSavePoints(const std::shared_ptr<TPDFAnnotation>& a);
QRectF pointsRect(const QList<QPointF>& points);
bool boxHolds(const QRectF& box, const QRectF& rect);
std::shared_ptr<TPDFAnnotation> topmostAnnotationAt(TPDFPage& page, const QPointF& point, bool formMode);
std::shared_ptr<TPDFAnnotation> shownFieldAt(TPDFPage& page, const QPointF& point);
void startMeasure(const std::shared_ptr<TPDFAnnotation>& a, int64_t type);
void tellMeasureChanged(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& a);
void measureReshaped(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& a);

// Adding the tool's annotation by click or drag.
std::unique_ptr<TPDFListViewGesture> makeAddGesture(TPDFListView& view, QMouseEvent* event);
// Placing a form field by click or drag.
std::unique_ptr<TPDFListViewGesture> makeFormGesture(TPDFListView& view, QMouseEvent* event);
// Moving, resizing or turning one annotation.
std::unique_ptr<TPDFListViewGesture> makeDragGesture(TPDFListView& view, QMouseEvent* event,
                                                     std::shared_ptr<TPDFAnnotation> annotation, int clickCount);
// Moving several active annotations by their outline.
std::unique_ptr<TPDFListViewGesture> makeGroupGesture(TPDFListView& view, QMouseEvent* event);
std::unique_ptr<TPDFListViewGesture> makeRubberBandGesture(TPDFListView& view, QMouseEvent* event);
// The hand tool.
std::unique_ptr<TPDFListViewGesture> makePanGesture(TPDFListView& view, QMouseEvent* event);
// Dragging the selected text out; a click without a drag goes to the kit.
std::unique_ptr<TPDFListViewGesture> makeTextDragGesture(TPDFListView& view, QMouseEvent* event);

}  // namespace TPDFListViewGestures
