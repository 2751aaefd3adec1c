/*
 * Draws the corner outline over a page and lets the user drag its corners. A left press picks the
 * corner under the mouse and remembers it with its page. During the drag the base view's selection
 * rectangle measures the movement, and painting shows the corner shifted by it while the model
 * stays as it was; the release then stores the final position as the user's corner. With isAuto
 * set, corners are neither drawn nor picked.
 */
#include "ocr/correction/ZQImageCorrectionPDFView.h"

#include "annotations/drawing/TPDFListViewDrawing.h"

#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace geometry = ZQImageCorrectionGeometry;

namespace {

constexpr uint64_t kCornerCodes[4] = {ZQImageCorrectionPDFView::kCorner1, ZQImageCorrectionPDFView::kCorner2,
                                      ZQImageCorrectionPDFView::kCorner3, ZQImageCorrectionPDFView::kCorner4};

int cornerNumber(uint64_t code)
{
    for (int i = 0; i < 4; ++i)
        if (kCornerCodes[i] == code)
            return i + 1;
    return 0;
}

const QColor kOutlineColour(48, 145, 255);

}  // namespace

ZQImageCorrectionPDFView::ZQImageCorrectionPDFView(QWidget* parent) : TPDFListView(parent)
{
    // Without tracking, Qt sends move events only while a button is down, and the cursor would not
    // change when passing over a corner.
    setMouseTracking(true);
}

std::shared_ptr<ZQImageCorrectionModel> ZQImageCorrectionPDFView::model(const std::shared_ptr<TPDFPage>& page)
{
    const auto document = this->document();
    if (!document || document->pageCount() == 0 || !page || !models || models->empty())
        return nullptr;
    const uint64_t index = document->indexForPage(page);
    // The index is also the key into models, so one beyond the last page is refused before the
    // lookup.
    if (index >= document->pageCount())
        return nullptr;
    const auto found = models->find(index);
    return found == models->end() ? nullptr : found->second;
}

std::array<QPointF, 4> ZQImageCorrectionPDFView::displayCorners(const std::shared_ptr<TPDFPage>& page,
                                                                 const std::shared_ptr<ZQImageCorrectionModel>& model) const
{
    const QSizeF bounds = page->boundsForBox(displayBox()).size();
    const int64_t r = page->rotation() % 360;
    std::array<QPointF, 4> corners;
    for (int number = 1; number <= 4; ++number)
        corners[number - 1] = geometry::imageToView(model->corner(number), bounds, r);
    return corners;
}

uint64_t ZQImageCorrectionPDFView::hitCorner(const QPointF& viewPoint)
{
    const auto [page, point] = pageAndPointForViewPoint(viewPoint, true);
    const auto model = page ? this->model(page) : nullptr;
    if (!model)
        return 0;
    const double scale = scaleFactor();
    // The test runs in page units, so the tolerance shrinks as the view grows: at scale 2 it is
    // kHitTolerance / 2, the same distance on screen. A scale of 0 leaves it undivided. Where
    // several corners lie in the square, the lowest number wins.
    const double t = scale == 0 ? kHitTolerance : kHitTolerance / scale;
    const QRectF square(point.x() - t, point.y() - t, 2 * t, 2 * t);
    const auto corners = displayCorners(page, model);
    for (int i = 0; i < 4; ++i)
        if (square.contains(corners[i]))
            return kCornerCodes[i];
    return 0;
}

void ZQImageCorrectionPDFView::drawPage(const std::shared_ptr<TPDFPage>& page, QPainter* context)
{
    // The page's own overlays stay the kit's; the list view's selection rectangle is the drag's
    // measure here and is not drawn.
    TPDFView::drawPage(page, context);
    if (page && context)
        drawCorners(page, context);
}

void ZQImageCorrectionPDFView::drawCorners(const std::shared_ptr<TPDFPage>& page, QPainter* context)
{
    const auto model = isAuto ? nullptr : this->model(page);
    if (!model)
        return;
    const QRectF selection = selectionRect();
    std::array<QPointF, 4> corners = displayCorners(page, model);
    // The page is compared too, since the corner of the same number on another visible page must
    // stay put.
    if (const int dragged = cornerNumber(m_resize); dragged != 0 && page == m_dragPage)
        corners[dragged - 1] = geometry::dragged(corners[dragged - 1], selection);

    const QRectF bounds = page->boundsForBox(displayBox());
    const double unit = unitWidthOnPage(*this, page) > 0 ? unitWidthOnPage(*this, page) : 1;
    context->save();
    for (const int i : {0, 2, 1, 3})
        drawResizeHandle(context, corners[i], 4 * unit);
    QPainterPath path;
    // With the odd-even rule the quadrilateral lies inside two shapes and stays clear, while the
    // rest of the page is darkened. Its points run 3, 4, 2, 1, round the edge; in the order 1, 2,
    // 3, 4 the sides would cross.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(bounds);
    QPolygonF quadrilateral({corners[2], corners[3], corners[1], corners[0]});
    path.addPolygon(quadrilateral);
    context->fillPath(path, QColor(0, 0, 0, 64));
    // The outline shows the edges on dark scans: one screen point wide.
    QPen outline(kOutlineColour);
    outline.setWidthF(unit);
    context->setPen(outline);
    context->setBrush(Qt::NoBrush);
    // A polyline does not close itself, so the first point is repeated to draw the last side.
    quadrilateral << corners[2];
    context->drawPolyline(quadrilateral);
    context->restore();
}

void ZQImageCorrectionPDFView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TPDFListView::mousePressEvent(event);
        return;
    }
    // The old rectangle has to go before a corner is picked, or a repaint could shift the new
    // corner by the previous drag.
    setAreaSelection(QRectF(), selectionPageIndex());
    m_resize = isAuto ? 0 : hitCorner(event->position());
    m_dragPage = m_resize != 0 ? pageAndPointForViewPoint(event->position(), true).first : nullptr;
    TPDFListView::mousePressEvent(event);
}

void ZQImageCorrectionPDFView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        TPDFListView::mouseMoveEvent(event);
        return;
    }
    const uint64_t corner = isAuto ? 0 : hitCorner(event->position());
    if (corner != 0)
        setCursorForAreaOfInterest(corner);
    else
        setCursor(Qt::ArrowCursor);
}

void ZQImageCorrectionPDFView::mouseReleaseEvent(QMouseEvent* event)
{
    TPDFListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        endCornerDrag();
}

void ZQImageCorrectionPDFView::endCornerDrag()
{
    // The drag's state is copied and cleared ahead of the early return, so the drag ends even when
    // the page has no model.
    const std::shared_ptr<TPDFPage> page = m_dragPage;
    const int number = cornerNumber(m_resize);
    const QRectF selection = selectionRect();
    m_resize = 0;
    m_dragPage.reset();
    const auto model = page ? this->model(page) : nullptr;
    if (!model || number == 0)
        return;
    // The corner goes where it was drawn last: its page-space position moved by the drag,
    // turned back into image coordinates.
    std::optional<QPointF>& manual = model->manualCorner(number);
    // A first drag starts from the detected corner, a later one from where the user left it.
    if (!manual)
        manual = model->detectedCorner(number);
    const QSizeF bounds = page->boundsForBox(displayBox()).size();
    const int64_t r = page->rotation() % 360;
    const QPointF shown = geometry::imageToView(*manual, bounds, r);
    manual = geometry::viewToImage(geometry::dragged(shown, selection), bounds, r);
    // The corners in use are no longer the ones applied.
    model->isAppling = false;
    setNeedsDisplayAnnotationViewForPage(page);
}
