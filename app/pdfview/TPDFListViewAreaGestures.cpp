// Gestures with a rectangle instead of annotations: the area selection of the content, text
// recognition and crop tools, drawn, moved and resized by its handles; the zoom rectangle and
// the zoom-out click of the zoom tool.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "view/TPDFScrollView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace rules = TPDFAnnotationGestureRules;

namespace {

// The area selection: a new rectangle from the press, or the present one moved (inside it) or
// resized (on a handle). A click that does not move clears it.
class AreaSelectGesture : public TPDFListViewGesture {
public:
    // The press itself already changes the view. It picks one of three starts (a new rectangle, a
    // move of the present one, or a resize) and stores the result with setAreaSelection(), so
    // release() has something to judge even when no move follows.
    AreaSelectGesture(TPDFListView& view, const std::shared_ptr<TPDFPage>& page, const QPointF& press)
        : TPDFListViewGesture(view), m_page(page), m_start(press)
    {
        const auto document = view.document();
        m_index = document ? document->indexForPage(page) : TPDFListView::kNotFound;
        // Four view points expressed in page units, so a handle is equally easy to hit at every
        // zoom: at scale 2 the reach is 2 page units, at scale 0.5 it is 8.
        m_margin = 4 / view.scaleFactor();
        m_unit = unitWidthOnPage(view, page);
        QRectF rect = view.selectionRect();
        // The selection is about to pass to the pressed page. The page that showed it until now is
        // asked to repaint, or its old rectangle would stay on screen.
        if (view.selectionPageIndex() != m_index) {
            if (const auto other = view.document() ? view.document()->pageAtIndex(view.selectionPageIndex()) : nullptr)
                view.setNeedsDisplayAnnotationViewForPage(other);
        }
        m_hadSelection = !rect.isEmpty();
        const QRectF pageBounds = page->boundsForBox(view.displayBox());
        if (rect.isEmpty()) {
            // A new rectangle starts with no size at the press. m_handle keeps its initial 6, so
            // the drag pulls a corner away from that point.
            rect = QRectF(press, QSizeF(0, 0));
        } else {
            m_handle = resizeHandleMaskAtPoint(press, m_margin, rect);
            // Handle 0 with the press inside the rectangle keeps the rectangle and moves it.
            // Handle 0 outside it starts afresh, and so does mask 16 when the selection is exactly
            // the page's box.
            if ((m_handle == 16 && rect == pageBounds) || (m_handle == 0 && !rect.contains(press))) {
                rect = QRectF(press, QSizeF(0, 0));
                m_handle = 6;
                view.update();
            }
        }
        // This stays fixed for the whole gesture. Each move works from it and the full offset
        // since the press, so rounding or clamping in one move does not carry into the next.
        m_original = rect;
        view.setAreaSelection(rect, m_index);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        const auto [under, at] = m_view.pageAndPointForViewPoint(point, true);
        // Moves that the rule counts as inside the threshold leave the selection as it is, so a
        // slightly shaky click stays a click. Over another page the point is first expressed in
        // the starting page's coordinates, to be comparable with m_start.
        if (!under || rules::insideDragThreshold(m_start, under == m_page ? at : m_view.convertPointToPage(point, m_page),
                                                 m_unit))
            return;
        // The offset is taken in the starting page's coordinates wherever the pointer is, because
        // both m_original and the page box used as the limit belong to that page.
        const QPointF offset = m_view.convertPointToPage(point, m_page) - m_start;
        const QRectF rect = rules::areaSelectionDragged(m_original, offset, m_handle, modifiers & Qt::ShiftModifier,
                                                        m_page->boundsForBox(m_view.displayBox()));
        m_view.setAreaSelection(rect, m_index);
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        changed();
    }

    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        // The owner hears of the end first, while the selection still stands as the last move left
        // it. Any clearing below happens after this call.
        if (auto owner = m_view.pdfListViewDelegate())
            owner->PDFListViewDidSelectionEnd(&m_view);
        const QRectF rect = m_view.selectionRect();
        const auto releasePage = m_view.pageForPoint(point, false);
        const QPointF at = releasePage ? m_view.convertPointToPage(point, releasePage) : QPointF();
        // This compares the release with the press exactly, with no threshold. A new rectangle
        // that never grew is null and passes this test by; the isEmpty() test below catches it.
        if (releasePage == m_page && at == m_start && !rect.contains(at) && !rect.isNull()) {
            m_view.setAreaSelection(QRectF(), m_index);
            m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        }
        // A rectangle without width or without height counts as empty too, so a perfectly
        // horizontal drag leaves no selection. The clearing just above also arrives here, which is
        // how it gets reported to observers and how the page index goes back to kNotFound.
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
    // In the coordinates of m_page, not of the view.
    QPointF m_start;
    uint64_t m_index = TPDFListView::kNotFound;
    double m_margin = 4, m_unit = 1;
    // A sum of side bits, as areaForHandleMask() reads them: 6 is the MaxX side with the MinY
    // side, the corner a new rectangle is pulled by. With 0 the whole rectangle moves.
    int64_t m_handle = 6;
    QRectF m_original;
    bool m_hadSelection = false;
};

// One zoom step, then the release point in view.
void zoomStepAt(TPDFListView& view, const QPointF& point, bool in)
{
    const double scale = view.scaleFactor();
    view.setScaleFactor(in ? rules::zoomInScale(scale) : rules::zoomOutScale(scale));
    // The lookup follows the scale change, so it gives the page point that lies under the view
    // point at the new scale. With no page at hand the zoom still happens and only the scrolling
    // is left out.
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
        // The nearest page is taken, so a press in the gap beside a page can still start a
        // rectangle. m_page may stay null; move() then does nothing and release() falls back to a
        // zoom step.
        std::tie(m_page, m_start) = view.pageAndPointForViewPoint(event->position(), true);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_page)
            return;
        // Built anew from a zero-sized rectangle at the press on each move, in the coordinates of
        // the page where the press was made.
        m_rect = m_view.doResizeLinkWithEvent(point, modifiers, m_start, QRectF(m_start, QSizeF(0, 0)), m_page, m_handle);
        m_dragged = true;
        m_view.setFeedbackShape(TPDFListView::FeedbackShape{m_page, m_rect, QColor(Qt::transparent), QColor(Qt::black)});
    }

    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        m_view.setFeedbackShape(std::nullopt);
        // Four cases end in a single step: Option at the press, no move at all, a rectangle with
        // no area, or no page. Only the first of them zooms out.
        if (m_out || !m_dragged || m_rect.isEmpty() || !m_page)
            zoomStepAt(m_view, point, !m_out);
        else
            m_view.zoomToRect(m_rect, m_page);
    }

    // No release will follow, so the rectangle on screen has to be taken down here.
    void abandon() override { m_view.setFeedbackShape(std::nullopt); }

private:
    bool m_out;
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_start;
    int64_t m_handle = 6;
    QRectF m_rect;
    bool m_dragged = false;
};

// The outline of a snapshot being dragged: a black rectangle one point wide over the view.
class SnapshotFeedback : public QWidget {
public:
    explicit SnapshotFeedback(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("TPDFListViewSnapshotFeedback"));
        // The widget covers the whole view and stays up for 300 ms after the gesture ends. Without
        // this attribute a press in that time would land on it instead of on the view.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
    }
    // The outline is given in view points. They serve as widget points unchanged because the
    // widget takes the parent's full rectangle when it is made.
    void setOutline(const QRectF& outline)
    {
        m_outline = outline;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(m_outline);
    }

private:
    QRectF m_outline;
};

// Picks the region of a snapshot: a drag gives a rectangle (centred on the press with Shift), a
// click the area selection or a band across the page. The owner is asked to show it.
class SnapshotGesture : public TPDFListViewGesture {
public:
    SnapshotGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view), m_press(event->position())
    {
        // The start is kept in document coordinates, so it stays on the same content if the view
        // scrolls during the drag. m_press keeps the view point for the case of a plain click.
        m_start = toDocument(m_press);
        m_feedback = new SnapshotFeedback(&view);
        m_feedback->show();
    }
    // A second call after release() or abandon() finds m_feedback null and does nothing.
    ~SnapshotGesture() override { removeFeedback(); }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        m_dragged = true;
        m_point = point;
        m_modifiers = modifiers;
        m_rect = draggedRect();
        // Half a point inwards on each side keeps the one-point pen within the region: a region at
        // (10, 10) of 100 × 50 is drawn at (10.5, 10.5) with 99 × 49.
        if (m_feedback)
            m_feedback->setOutline(m_rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // Pressing or letting go of Shift replays the last move, so the rectangle changes shape
    // without the mouse moving. Before the first move there is no point to replay.
    void modifiersChanged(Qt::KeyboardModifiers modifiers) override
    {
        if (m_dragged)
            move(m_point, modifiers);
    }
    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        removeFeedback();
        // This comes before the early return below, so the mode ends even when there is nothing to
        // show.
        m_view.setIsTakeSnapeSelectConetent(false);
        QRectF rect;
        std::shared_ptr<TPDFPage> page;
        bool autoFits = true;
        if (m_dragged) {
            // The region is that of the last move; the release point is not read. A drag over two
            // pages belongs to the page nearest its centre.
            rect = rules::widenedSnapshotRect(m_rect, 1.0, documentInView());
            page = m_view.pageForPoint(rect.center(), true);
        } else {
            page = m_view.pageForPoint(m_press, true);
            // clickRect() takes page and autoFits by reference and may change both: a link can
            // lead to another page, and a band turns autoFits off.
            rect = clickRect(page, autoFits);
        }
        const auto document = m_view.document();
        if (!page || !document || rect.isEmpty())
            return;
        // The region has been in view points up to here. It is converted with the page finally
        // chosen, which after a click on a link is the destination's page.
        if (auto owner = m_view.pdfListViewDelegate())
            owner->PDFListViewShowSnapshotAtPageNumber(&m_view, int64_t(document->indexForPage(page)),
                                                       m_view.convertRectToPage(rect, page), m_view.scaleFactor(), autoFits);
    }
    void abandon() override { removeFeedback(); }

private:
    QPointF viewportOffset() const
    {
        TPDFScrollView* scroll = m_view.documentView();
        return scroll ? QPointF(scroll->viewport()->mapTo(&m_view, QPoint(0, 0))) : QPointF();
    }
    QPointF toDocument(const QPointF& point) const
    {
        TPDFScrollView* scroll = m_view.documentView();
        return scroll ? scroll->viewportToDocument(point - viewportOffset()) : point;
    }
    QRectF toView(const QRectF& documentRect) const
    {
        TPDFScrollView* scroll = m_view.documentView();
        return scroll ? scroll->documentToViewport(documentRect).translated(viewportOffset()) : documentRect;
    }
    QRectF documentInView() const
    {
        TPDFScrollView* scroll = m_view.documentView();
        return scroll ? toView(scroll->documentView()->frame()) : QRectF(m_view.rect());
    }
    QRectF draggedRect() const
    {
        const QPointF now = toDocument(m_point);
        QRectF r;
        if (m_modifiers & Qt::ShiftModifier) {
            // With Shift the press is the centre and the pointer sets half the size: a start at
            // (100, 100) and a pointer at (130, 80) give dx 30 and dy 20, so a rectangle at (70,
            // 80) of 60 × 40.
            const double dx = std::abs(now.x() - m_start.x()), dy = std::abs(now.y() - m_start.y());
            r = QRectF(m_start.x() - dx, m_start.y() - dy, 2 * dx, 2 * dy);
        } else {
            // A drag to the left or upwards would give negative sizes; normalizing swaps the
            // edges.
            r = QRectF(m_start, now).normalized();
        }
        TPDFScrollView* scroll = m_view.documentView();
        // The cut is made in document coordinates, before the conversion to the view. A rectangle
        // drawn with Shift near the edge may therefore no longer be centred on the press.
        if (scroll)
            r = r.intersected(scroll->documentView()->frame());
        return rules::integralRect(toView(r));
    }
    // A click: the area selection cut to its page's crop box, else a band 200 high across the
    // page at the press (or at a link's destination).
    QRectF clickRect(std::shared_ptr<TPDFPage>& page, bool& autoFits) const
    {
        const int64_t mode = m_view.toolMode();
        if ((mode == 3 || mode == 13) && !m_view.selectionRect().isEmpty()) {
            if (const auto selected = m_view.currentSelectionPage()) {
                page = selected;
                autoFits = true;
                const QRectF cut = m_view.selectionRect().intersected(selected->boundsForBox(kTPDFDisplayBoxCropBox));
                return m_view.convertRectFromPage(cut, selected);
            }
        }
        autoFits = false;
        if (!page)
            return {};
        // The middle of the band in view points, where y grows downwards. A press at y 400 gives a
        // band from 300 to 500.
        double reference = m_press.y();
        if (page->annotations()) {
            const QPointF onPage = m_view.convertPointToPage(m_press, page);
            for (const auto& a : *page->annotations()) {
                auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(a);
                // The first link under the press decides. If it has no destination page, the loop
                // still ends and the band stays at the press.
                if (!link || !link->bounds().contains(onPage))
                    continue;
                const auto destination = link->destination();
                if (destination && destination->page()) {
                    page = destination->page();
                    // Adding 100 makes the band begin at the destination instead of being centred
                    // on it: a destination at y 250 gives reference 350 and a band from 250 to
                    // 450. The loop must end after this, since page no longer names the page whose
                    // annotations are being walked.
                    reference = m_view.convertPointFromPage(destination->point(), page).y() + 100;
                }
                break;
            }
        }
        const QRectF crop = m_view.convertRectFromPage(page->boundsForBox(kTPDFDisplayBoxCropBox), page);
        return QRectF(crop.x(), reference - 100, crop.width(), 200);
    }
    void removeFeedback()
    {
        if (!m_feedback)
            return;
        // The outline lingers for 300 ms. The member is cleared at once so that a repeated call
        // does nothing, and the widget is also the timer's context, so no callback runs if it is
        // destroyed with the view in the meantime.
        QPointer<SnapshotFeedback> feedback = m_feedback;
        m_feedback = nullptr;
        QTimer::singleShot(300, feedback, [feedback] {
            if (feedback)
                feedback->deleteLater();
        });
    }

    QPointF m_press, m_start, m_point;
    Qt::KeyboardModifiers m_modifiers;
    QRectF m_rect;
    bool m_dragged = false;
    QPointer<SnapshotFeedback> m_feedback;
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
    // Only a press on a page itself starts an area selection; elsewhere the result is null and
    // there is no gesture. AreaSelectGesture relies on this, because it uses its page without a
    // check.
    const auto page = pageForPoint(event->position(), false);
    if (!page)
        return nullptr;
    return std::make_unique<AreaSelectGesture>(*this, page, convertPointToPage(event->position(), page));
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeZoomRectGesture(QMouseEvent* event, bool out)
{
    return std::make_unique<ZoomRectGesture>(*this, event, out);
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeSnapshotGesture(QMouseEvent* event)
{
    return std::make_unique<SnapshotGesture>(*this, event);
}
