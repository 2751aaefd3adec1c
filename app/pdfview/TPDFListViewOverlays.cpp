// What the page view paints over a page's annotations: the area selection, the frame of a
// multiple selection, each selected or hovered annotation's own selection, and a rubber band.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListViewDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Made once for the life of the process.
const QColor& dimmingColor()
{
    static const QColor color = QColor::fromRgbF(0, 0, 0, 0.25f);
    return color;
}
const QColor& otherPageDimmingColor()
{
    static const QColor color = QColor::fromRgbF(0, 0, 0, 0.3f);
    return color;
}
const QColor& selectionFrameColor()
{
    static const QColor color(48, 145, 255);
    return color;
}

QPen strokePen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

TPDFSelectionContext TPDFListView::selectionContextForPage(const std::shared_ptr<TPDFPage>& page, QPainter*)
{
    TPDFSelectionContext selection;
    selection.unitWidth = unitWidthOnPage(*this, page);
    if (selection.unitWidth <= 0)
        selection.unitWidth = 1;
    QPointer<TPDFListView> self(this);
    std::weak_ptr<TPDFPage> weakPage = page;
    selection.integralRect = [self, weakPage](const QRectF& rect) {
        const auto page = weakPage.lock();
        return self && page ? integralRect(*self, rect, page) : rect;
    };
    selection.activeCount = int64_t(activeAnnotations().size());
    selection.rubberBandNonEmpty = !m_selectAnnotations.empty();
    const QRectF visible = convertRectToPage(QRectF(rect()), page);
    if (!visible.isEmpty())
        selection.clipBox = visible;
    return selection;
}

void TPDFListView::drawPage(const std::shared_ptr<TPDFPage>& page, QPainter* context)
{
    TPDFView::drawPage(page, context);
    if (!page || !context)
        return;
    drawSelectionForPage(page, context);
    const TPDFSelectionContext selection = selectionContextForPage(page, context);
    const double w = selection.unitWidth;
    const QColor border = TPDFListViewConfig::defaultManager().annotationBorderColor;

    const AnnotationList active = activeAnnotations();
    AnnotationList onPage, framed;
    for (const auto& annotation : active) {
        if (annotation->page() != page)
            continue;
        onPage.push_back(annotation);
        if (!dynamic_cast<TPDFMarkupAnnotation*>(annotation.get()) && !dynamic_cast<TPDFTextAnnotation*>(annotation.get()))
            framed.push_back(annotation);
    }
    if (framed.size() >= 2) {
        const QRectF bounds = selectionMultipleBoundsWithAnnotations(framed);
        context->save();
        context->setPen(strokePen(border, w));
        context->setBrush(Qt::NoBrush);
        context->drawRect(bounds);
        context->restore();
        context->save();
        drawResizeHandles(context, bounds, 4 * w);
        context->restore();
    }
    if (m_multiplAnnotationObject && !m_multiplAnnotationObject->drawRect.isEmpty() &&
        m_multiplAnnotationObject->page == page) {
        context->save();
        context->setPen(strokePen(border, w));
        context->setBrush(Qt::NoBrush);
        context->drawRect(m_multiplAnnotationObject->drawRect);
        context->restore();
    }
    for (const auto& annotation : onPage)
        TPDFAnnotationExtension::extensionFor(*annotation).drawSelectionHighlightForView(*annotation, selection, context, false);
    for (const auto& annotation : m_selectAnnotations)
        if (annotation && annotation->page() == page)
            TPDFAnnotationExtension::extensionFor(*annotation).drawSelectionHighlightForView(*annotation, selection, context,
                                                                                             false);
    if (const auto hover = hoverAnnotation(); hover && hover->page() == page) {
        const bool isActive = std::find(active.begin(), active.end(), hover) != active.end();
        if (!isActive)
            TPDFAnnotationExtension::extensionFor(*hover).drawSelectionHighlightForView(*hover, selection, context, true);
    }

    std::lock_guard lock(m_lock);
    if (!m_multiplSelectBounds.isNull() && m_multiplSelectPage.lock() == page) {
        const QRectF band = m_multiplSelectBounds;
        context->save();
        QPen pen(border, 1);
        pen.setCapStyle(Qt::RoundCap);
        pen.setDashPattern({5, 5});
        pen.setDashOffset(0);
        context->setPen(pen);
        context->setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(band.x(), band.y());
        path.lineTo(band.x() + band.width(), band.y());
        path.lineTo(band.x() + band.width(), band.y() + band.height());
        path.lineTo(band.x(), band.y() + band.height());
        path.closeSubpath();
        context->drawPath(path);
        context->restore();
    }
}

void TPDFListView::drawSelectionForPage(const std::shared_ptr<TPDFPage>& page, QPainter* context)
{
    const AreaSelection area = areaSelection();
    if (area.pageIndex == kNotFound)
        return;
    const auto document = this->document();
    const uint64_t index = document ? document->indexForPage(page) : kNotFound;
    const bool isSelectionPage = index == area.pageIndex;
    if (!isSelectionPage && m_toolMode == 12)
        return;
    if (m_toolMode != 6)
        for (const auto& annotation : activeAnnotations())
            if (TPDFAnnotationExtension::extensionFor(*annotation).isForm(*annotation) ||
                dynamic_cast<TPDFWidgetAnnotation*>(annotation.get()))
                return;
    const QRectF bounds = page->boundsForBox(displayBox());
    const double w = unitWidthOnPage(*this, page) > 0 ? unitWidthOnPage(*this, page) : 1;
    context->save();
    QPainterPath dimming;
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(bounds);
    dimming.addRect(area.rect);
    context->fillPath(dimming, dimmingColor());
    if (!isSelectionPage)
        context->fillRect(area.rect, otherPageDimmingColor());
    drawResizeHandles(context, area.rect, 4 * w);
    context->setPen(strokePen(selectionFrameColor(), 1));
    context->setBrush(Qt::NoBrush);
    context->drawRect(area.rect);
    context->restore();
}
