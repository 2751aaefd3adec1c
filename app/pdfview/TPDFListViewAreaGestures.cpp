// Gestures with a rectangle instead of annotations: the area selection of the content, text
// recognition and crop tools, drawn, moved and resized by its handles; the zoom rectangle and
// the zoom-out click of the zoom tool.
#include "pdfview/TPDFListView.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "pdfview/TPDFListViewGeometry.h"

#include <QMouseEvent>

namespace rules = TPDFAnnotationGestureRules;

namespace {

// The area selection: a new rectangle from the press, or the present one moved (inside it) or
// resized (on a handle). A click that does not move clears it.
class AreaSelectGesture : public TPDFListViewGesture {
public:
    AreaSelectGesture(TPDFListView& view, const std::shared_ptr<TPDFPage>& page, const QPointF& press)
        : TPDFListViewGesture(view), m_page(page), m_start(press)
    {
        const auto document = view.document();
        m_index = document ? document->indexForPage(page) : TPDFListView::kNotFound;
        m_margin = 4 / view.scaleFactor();
        m_unit = unitWidthOnPage(view, page);
        QRectF rect = view.selectionRect();
        if (view.selectionPageIndex() != m_index) {
            if (const auto other = view.document() ? view.document()->pageAtIndex(view.selectionPageIndex()) : nullptr)
                view.setNeedsDisplayAnnotationViewForPage(other);
        }
        m_hadSelection = !rect.isEmpty();
        const QRectF pageBounds = page->boundsForBox(view.displayBox());
        if (rect.isEmpty()) {
            rect = QRectF(press, QSizeF(0, 0));
        } else {
            m_handle = resizeHandleMaskAtPoint(press, m_margin, rect);
            if ((m_handle == 16 && rect == pageBounds) || (m_handle == 0 && !rect.contains(press))) {
                rect = QRectF(press, QSizeF(0, 0));
                m_handle = 6;
                view.update();
            }
        }
        m_original = rect;
        view.setAreaSelection(rect, m_index);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        const auto [under, at] = m_view.pageAndPointForViewPoint(point, true);
        if (!under || rules::insideDragThreshold(m_start, under == m_page ? at : m_view.convertPointToPage(point, m_page),
                                                 m_unit))
            return;
        const QPointF offset = m_view.convertPointToPage(point, m_page) - m_start;
        const QRectF rect = rules::areaSelectionDragged(m_original, offset, m_handle, modifiers & Qt::ShiftModifier,
                                                        m_page->boundsForBox(m_view.displayBox()));
        m_view.setAreaSelection(rect, m_index);
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        changed();
    }

    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        if (auto owner = m_view.pdfListViewDelegate())
            owner->PDFListViewDidSelectionEnd(&m_view);
        const QRectF rect = m_view.selectionRect();
        const auto releasePage = m_view.pageForPoint(point, false);
        const QPointF at = releasePage ? m_view.convertPointToPage(point, releasePage) : QPointF();
        if (releasePage == m_page && at == m_start && !rect.contains(at) && !rect.isNull()) {
            m_view.setAreaSelection(QRectF(), m_index);
            m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        }
        if (m_view.selectionRect().isEmpty()) {
            m_view.setAreaSelection(QRectF(), TPDFListView::kNotFound);
            changed();
            m_view.setNeedsDisplayAnnotationViewForVisiblePages();
        } else if (m_handle != 0) {
            m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        }
    }

private:
    void changed()
    {
        m_view.areaSelectionChanged();
    }

    std::shared_ptr<TPDFPage> m_page;
    QPointF m_start;
    uint64_t m_index = TPDFListView::kNotFound;
    double m_margin = 4, m_unit = 1;
    int64_t m_handle = 6;
    QRectF m_original;
    bool m_hadSelection = false;
};

// One zoom step, then the release point in view.
void zoomStepAt(TPDFListView& view, const QPointF& point, bool in)
{
    const double scale = view.scaleFactor();
    view.setScaleFactor(in ? rules::zoomInScale(scale) : rules::zoomOutScale(scale));
    const auto [page, at] = view.pageAndPointForViewPoint(point, true);
    if (page)
        view.goToRect(QRectF(at, QSizeF(2, 2)), page, true);
}

// The zoom tool: a dragged rectangle fills the view; a click zooms in a step. With Option at
// the press the release zooms out a step, whatever was dragged.
class ZoomRectGesture : public TPDFListViewGesture {
public:
    ZoomRectGesture(TPDFListView& view, QMouseEvent* event, bool out) : TPDFListViewGesture(view), m_out(out)
    {
        std::tie(m_page, m_start) = view.pageAndPointForViewPoint(event->position(), true);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_page)
            return;
        m_rect = m_view.doResizeLinkWithEvent(point, modifiers, m_start, QRectF(m_start, QSizeF(0, 0)), m_page, m_handle);
        m_dragged = true;
        m_view.setFeedbackShape(TPDFListView::FeedbackShape{m_page, m_rect, QColor(Qt::transparent), QColor(Qt::black)});
    }

    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        m_view.setFeedbackShape(std::nullopt);
        if (m_out || !m_dragged || m_rect.isEmpty() || !m_page)
            zoomStepAt(m_view, point, !m_out);
        else
            m_view.zoomToRect(m_rect, m_page);
    }

    void abandon() override { m_view.setFeedbackShape(std::nullopt); }

private:
    bool m_out;
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_start;
    int64_t m_handle = 6;
    QRectF m_rect;
    bool m_dragged = false;
};

}  // namespace

void TPDFListView::areaSelectionChanged()
{
    postToMain(kSelectionChangedNotification);
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewChangedSelectionOrMagnification(this);
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeAreaSelectGesture(QMouseEvent* event)
{
    const auto page = pageForPoint(event->position(), false);
    if (!page)
        return nullptr;
    return std::make_unique<AreaSelectGesture>(*this, page, convertPointToPage(event->position(), page));
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeZoomRectGesture(QMouseEvent* event, bool out)
{
    return std::make_unique<ZoomRectGesture>(*this, event, out);
}
