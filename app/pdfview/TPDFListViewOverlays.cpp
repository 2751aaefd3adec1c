// What the page view paints over a page's annotations: the area selection, the frame of a
// multiple selection, each selected or hovered annotation's own selection, and a rubber band.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "navigation/TPDFDestination.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QFontMetricsF>

#include <functional>
#include <QtMath>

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

// The width is in the painter's own units, so callers who want a line tied to the page's unit
// width pass that in. A width of 0 would give Qt's cosmetic one-pixel pen instead. The miter join
// keeps the corners of the frames square.
QPen strokePen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

// Collects what the annotation extensions need to draw a highlight on this page, so that they need
// not ask the view. The painter argument is not used.
TPDFSelectionContext TPDFListView::selectionContextForPage(const std::shared_ptr<TPDFPage>& page, QPainter*)
{
    TPDFSelectionContext selection;
    selection.unitWidth = unitWidthOnPage(*this, page);
    // drawPage multiplies pen widths and handle sizes from this value, so it must stay above zero.
    if (selection.unitWidth <= 0)
        selection.unitWidth = 1;
    // The callback is stored in the returned context, so it holds the view and the page weakly: it
    // neither keeps the page alive nor touches a destroyed view. If either is gone, the rectangle
    // comes back unchanged.
    QPointer<TPDFListView> self(this);
    std::weak_ptr<TPDFPage> weakPage = page;
    selection.integralRect = [self, weakPage](const QRectF& rect) {
        const auto page = weakPage.lock();
        return self && page ? integralRect(*self, rect, page) : rect;
    };
    selection.activeCount = int64_t(activeAnnotations().size());
    // This follows the annotations gathered in m_selectAnnotations, not the band's rectangle, so a
    // band that has caught nothing yet leaves it false.
    selection.rubberBandNonEmpty = !m_selectAnnotations.empty();
    selection.annotationType = annotationType();
    // The part of the page behind the view's own rectangle, in page coordinates. When it is empty,
    // clipBox keeps its default.
    const QRectF visible = convertRectToPage(QRectF(rect()), page);
    if (!visible.isEmpty())
        selection.clipBox = visible;
    return selection;
}

// Paints in layers, each over the ones before: the base page, the area selection, the frames, the
// highlights, the hover, the feedback shape and last the dashed band. Moving a block changes what
// covers what. The base call comes before the null check, so it also receives null arguments.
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
        // Markup and text annotations stay out of the common frame but remain in onPage, so they
        // still get their own highlight below. With one markup and one widget selected, framed
        // holds 1 entry and no common frame is drawn.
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
        // The handles get their own save and restore, so that whatever pen or brush
        // drawResizeHandles sets does not reach the later layers.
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
    // The last argument is false for selected annotations and true only for the hovered one
    // further down.
    for (const auto& annotation : onPage)
        TPDFAnnotationExtension::extensionFor(*annotation).drawSelectionHighlightForView(*annotation, selection, context, false);
    for (const auto& annotation : m_selectAnnotations)
        if (annotation && annotation->page() == page)
            TPDFAnnotationExtension::extensionFor(*annotation).drawSelectionHighlightForView(*annotation, selection, context,
                                                                                             false);
    // An active annotation has already had its highlight drawn above, so hovering over it must not
    // paint a second one on top.
    if (const auto hover = hoverAnnotation(); hover && hover->page() == page) {
        const bool isActive = std::find(active.begin(), active.end(), hover) != active.end();
        if (!isActive)
            TPDFAnnotationExtension::extensionFor(*hover).drawSelectionHighlightForView(*hover, selection, context, true);
    }

    // An expired page locks to null, which cannot equal the non-null page checked at the start, so
    // a shape left over from a released page is skipped. Without a stroke colour the shape is
    // filled only.
    if (m_feedbackShape && m_feedbackShape->page.lock() == page && !m_feedbackShape->rect.isEmpty()) {
        context->save();
        QPen pen = m_feedbackShape->stroke ? QPen(*m_feedbackShape->stroke, w) : QPen(Qt::NoPen);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        context->setPen(pen);
        context->setBrush(m_feedbackShape->fill);
        context->drawRect(m_feedbackShape->rect);
        context->restore();
    }

    // Held from here to the end of the method, while the band's rectangle and page are read and
    // drawn. It is taken this late so that none of the extension calls above run under the lock.
    std::lock_guard lock(m_lock);
    // isNull is true only when width and height are both 0, so a band dragged exactly sideways,
    // say 80 × 0, still shows as a line. isEmpty would hide it.
    if (!m_multiplSelectBounds.isNull() && m_multiplSelectPage.lock() == page) {
        const QRectF band = m_multiplSelectBounds;
        context->save();
        QPen pen(border, 1);
        pen.setCapStyle(Qt::RoundCap);
        // Qt counts dashes in pen widths: at width 1 that is 5 on and 5 off. The round caps add
        // half a width at each end, so about 6 units are painted and 4 left open.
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

// Runs for each page drawn, not just the one that holds the area: the others show the same
// rectangle at the same page coordinates, shaded, unless the tool mode is 12.
void TPDFListView::drawSelectionForPage(const std::shared_ptr<TPDFPage>& page, QPainter* context)
{
    const AreaSelection area = areaSelection();
    if (area.pageIndex == kNotFound)
        return;
    const auto document = this->document();
    // Without a document the index is kNotFound. The area's index was just checked not to be that,
    // so the page then counts as another page.
    const uint64_t index = document ? document->indexForPage(page) : kNotFound;
    const bool isSelectionPage = index == area.pageIndex;
    if (!isSelectionPage && m_toolMode == 12)
        return;
    // Outside mode 6, one active form or widget annotation hides the area selection altogether.
    // The active list is not filtered by page, so this holds for a widget on a different page too.
    if (m_toolMode != 6)
        for (const auto& annotation : activeAnnotations())
            if (TPDFAnnotationExtension::extensionFor(*annotation).isForm(*annotation) ||
                dynamic_cast<TPDFWidgetAnnotation*>(annotation.get()))
                return;
    const QRectF bounds = page->boundsForBox(displayBox());
    const double w = unitWidthOnPage(*this, page) > 0 ? unitWidthOnPage(*this, page) : 1;
    context->save();
    // With the odd-even rule a point inside both rectangles is crossed twice and stays unfilled,
    // so the dimming covers the page and leaves the area clear. A part of the area reaching beyond
    // the page box lies in one rectangle only and is dimmed.
    QPainterPath dimming;
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(bounds);
    dimming.addRect(area.rect);
    context->fillPath(dimming, dimmingColor());
    // The hole left by the path is filled here at 0.3, a little darker than the 0.25 around it, so
    // the area reads as a shaded block on the other pages.
    if (!isSelectionPage)
        context->fillRect(area.rect, otherPageDimmingColor());
    drawResizeHandles(context, area.rect, 4 * w);
    context->setPen(strokePen(selectionFrameColor(), 1));
    context->setBrush(Qt::NoBrush);
    context->drawRect(area.rect);
    context->restore();
}

namespace {

// Turns the context so that text reads along an annotation turned by `rotation` degrees, and
// gives the frame to lay it out in, in the turned space.
QRectF turnForLabel(QPainter* context, const QRectF& f, int64_t rotation)
{
    // The transform stays on the painter, so the caller must save before and restore after. For
    // 90, a frame at (10, 20) of 30 × 50 maps local (x, y) to (40 - y, 20 + x), so the returned 50
    // × 30 rectangle at the origin covers exactly the same area. The default case leaves the
    // painter alone and keeps the frame's own origin, so callers must use the returned x and y.
    switch (rotation) {
    case 90:
        context->translate(f.x(), f.y());
        context->rotate(90);
        context->translate(0, -f.width());
        return {0, 0, f.height(), f.width()};
    case 180:
        context->translate(f.x(), f.y());
        context->rotate(180);
        context->translate(-f.width(), -f.height());
        return {0, 0, f.width(), f.height()};
    case 270:
        context->translate(f.x(), f.y());
        context->rotate(-90);
        context->translate(-f.height(), 0);
        return {0, 0, f.height(), f.width()};
    default:
        return f;
    }
}

QFont labelFont()
{
    // A pixel size does not depend on the device's resolution, so metrics made without a painter
    // agree with text drawn in page units.
    QFont font;
    font.setPixelSize(12);
    return font;
}

// Draws the text in the rectangle of a page-space (y up) context, upright.
void drawUpright(QPainter* context, const QRectF& box, const std::function<void(QPainter*, const QRectF&)>& draw)
{
    context->save();
    // The origin moves to the box's upper left corner and y is flipped to run down, as Qt's text
    // drawing expects. For a box at (10, 20) of 40 × 14, local (0, 0) lands on (10, 34) and local
    // (40, 14) on (50, 20).
    context->translate(box.x(), box.y() + box.height());
    context->scale(1, -1);
    draw(context, QRectF(0, 0, box.width(), box.height()));
    context->restore();
}

}  // namespace

void TPDFListView::drawTopAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, QPainter* context)
{
    TPDFView::drawTopAnnotation(annotation, context);
    if (!annotation || !context)
        return;
    // Each flag asks for a different tool mode, so at most one kind of label is drawn.
    const bool formLabels = m_toolMode == 6 && m_showFormFieldName;
    const bool linkLabels = m_toolMode == 8 && m_annotationType == 2;
    if (!formLabels && !linkLabels)
        return;
    // The delegate can refuse the label of a single annotation. With no delegate the label is
    // drawn.
    if (auto owner = pdfListViewDelegate(); owner && !owner->PDFListViewNeedDrawAnnotation(this, annotation))
        return;
    const int64_t rotation = TPDFAnnotation::reducedDegrees(annotation->annotationRotation());
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);

    if (formLabels) {
        const auto* widget = dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get());
        if (!widget)
            return;
        QString label = widget->fieldName();
        // Puts the widget's place in the page's tab order before its name, counted from 1: the
        // third widget, named Total, gives "3 Total", or just "3" without a name. It is 0 when the
        // widget has no page or is not in the order.
        if (m_showHopnumber) {
            int64_t number = 0;
            if (const auto page = annotation->page()) {
                const auto order = page->widgetsInTabOrder();
                const auto it = std::find_if(order.begin(), order.end(), [&](const auto& w) { return w.get() == widget; });
                number = it == order.end() ? 0 : int64_t(it - order.begin()) + 1;
            }
            label = label.isEmpty() ? QString::number(number) : QStringLiteral("%1 %2").arg(number).arg(label);
        }
        if (label.isEmpty())
            return;
        const AnnotationList active = activeAnnotations();
        const bool isActive = std::find(active.begin(), active.end(), annotation) != active.end();
        const QColor base = isActive ? QColor(82, 102, 204) : QColor(Qt::black);
        const TPDFKitConfig& kit = TPDFKitConfig::sharedInstance();
        // The required-flag colour, when switched on, replaces both the active and the plain
        // colour, so active fields then look like the rest.
        const QColor background = kit.isShowFormRequiredFlagColor() ? kit.formRequiredFlagColor() : base;
        // Cuts from the last # on: "Group#2" becomes "Group" and "a#b#2" becomes "a#b". A label
        // such as "#1" ends up empty, which is why emptiness is tested again after fitting.
        if (const qsizetype hash = label.lastIndexOf(QLatin1Char('#')); hash >= 0)
            label = label.left(hash);
        const QRectF bounds = annotation->bounds();
        label = getMaxStringWithBounds(label, bounds.width(), font);
        if (label.isEmpty())
            return;
        const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
        context->save();
        const QRectF frame = turnForLabel(context, bounds, rotation);
        // Centres the text box in the turned frame: a 40 × 14 label in a 100 × 20 frame at the
        // origin starts at (30, 3). Only this box gets the background, not the whole field.
        const QRectF box(frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2,
                         size.width(), size.height());
        drawUpright(context, box, [&](QPainter* p, const QRectF& r) {
            p->fillRect(r, background);
            p->setFont(font);
            p->setPen(Qt::white);
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label);
        });
        context->restore();
        return;
    }

    const auto* link = dynamic_cast<const TPDFLinkAnnotation*>(annotation.get());
    if (!link)
        return;
    const QRectF bounds = annotation->bounds();
    // Painted before the painter is turned, because bounds is still in plain page coordinates
    // here.
    context->fillRect(bounds, QColor::fromRgbF(0, 0.2f, 0.8f, 0.2f));
    // A destination with a page wins over a URL, and "None" stays when there is neither. The page
    // index counts from 0, so index 4 is shown as 5.
    QString text = appLocalizedString(QStringLiteral("None"));
    const auto destination = link->destination();
    if (destination && destination->page())
        text = QStringLiteral("%1 %2").arg(appLocalizedString(QStringLiteral("to Page"))).arg(destination->pageIndex() + 1);
    else if (const auto url = link->URL(); url && !url->isEmpty())
        text = *url;
    context->save();
    QRectF frame = turnForLabel(context, bounds, rotation);
    // Narrows the frame to a strip 17 high at mid-height: a 37 high frame at y 0 puts it at y 10.
    // In a frame lower than 17 the strip sticks out equally above and below.
    frame = QRectF(frame.x(), frame.y() + (frame.height() - 17) / 2, frame.width(), 17);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, frame.width());
    drawUpright(context, frame, [&](QPainter* p, const QRectF& r) {
        p->setFont(font);
        // A faint dark edge keeps the white text readable on any page.
        p->setPen(QColor::fromRgbF(0, 0, 0, 0.9f));
        // y runs down inside drawUpright, so the dark copy falls half a unit right and below. It
        // must come first, since the white text is painted over it.
        p->drawText(r.translated(0.5, 0.5), Qt::AlignCenter, shown);
        p->setPen(Qt::white);
        p->drawText(r, Qt::AlignCenter, shown);
    });
    context->restore();
}
