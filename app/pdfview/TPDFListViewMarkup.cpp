// Text markup, redaction and links in the page view: a drag over text becomes a markup, a link
// or a redaction mark when the button goes up; a rectangle dragged in the redaction or link tool
// becomes a mark or a link over that area; a press picks a link's destination.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "text/TPDFSelection.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Compares the pointers, so an equal annotation held as another object does not count.
bool contains(const TPDFListView::AnnotationList& list, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return std::find(list.begin(), list.end(), annotation) != list.end();
}

// Four points a rectangle: top left, top right, bottom left, bottom right, y up.
void appendQuad(std::vector<QPointF>& points, const QRectF& r)
{
    // With y up, the rectangle's bottom(), its larger y, is the upper edge on the page. A
    // rectangle at (10, 20) of size 30 by 5 gives (10, 25), (40, 25), (10, 20), (40, 20).
    points.push_back({r.left(), r.bottom()});
    points.push_back({r.right(), r.bottom()});
    points.push_back({r.left(), r.top()});
    points.push_back({r.right(), r.top()});
}

// A selection that names no single page falls back to the first of its pages, and gives null when
// it has none.
std::shared_ptr<TPDFPage> pageOf(const TPDFSelection& selection)
{
    if (auto page = selection.page())
        return page;
    const auto pages = selection.pages();
    return pages.empty() ? nullptr : pages.front();
}

// White-out: a red outline over white fill and white text.
void makeWhite(TPDFRedactAnnotation& mark)
{
    mark.setBorderColor(QColor(Qt::red));
    mark.setInteriorColor(QColor(Qt::white));
    mark.setFontColor(QColor(Qt::white));
}

// The area redaction: a rectangle dragged out from the press on its page becomes one mark, at
// least 8 points a side; a click, which never leaves the drag threshold, marks nothing (Apply
// turned such a mark into a black square). While an annotation is active the drag shows nothing
// and the release only deselects.
class RedactAreaGesture : public TPDFListViewGesture {
public:
    RedactAreaGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view)
    {
        // Stays without a page if the view finds none for the press; move() and release() then
        // create nothing.
        std::tie(m_page, m_start) = view.pageAndPointForViewPoint(event->position(), true);
        if (m_page)
            m_unit = unitWidthOnPage(view, m_page);
        const bool white = view.isRedactWhite();
        // These colours are for the preview during the drag; the mark gets its own in release().
        m_fill = white ? QColor(Qt::white) : TPDFRedactAnnotationExtension::defaultFillColor();
        m_stroke = white ? QColor(Qt::white) : QColor(Qt::black);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_page || !m_view.activeAnnotations().empty())
            return;
        // The threshold is tested until it has been passed once. After that the rectangle follows
        // the pointer even back to the start.
        if (!m_moved && TPDFAnnotationGestureRules::insideDragThreshold(m_start, m_view.convertPointToPage(point, m_page), m_unit))
            return;
        m_moved = true;
        // The drag starts from an empty rectangle at the press. The handle is passed by reference
        // and kept in the gesture, so a change made to it holds for the next move.
        m_rect = m_view.doResizeLinkWithEvent(point, modifiers, m_start, QRectF(m_start, QSizeF(0, 0)), m_page, m_handle);
        m_view.setFeedbackShape(TPDFListView::FeedbackShape{m_page, m_rect, m_fill, m_stroke});
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        // Cleared before any return, so the preview disappears whatever the release leads to.
        m_view.setFeedbackShape(std::nullopt);
        if (!m_page)
            return;
        if (!m_view.activeAnnotations().empty()) {
            m_view.updateActiveAnnotations({});
        } else if (!m_moved) {
        } else if (auto mark = TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(m_view.document())) {
            // Width and height are raised separately with left() and top() kept, so a small mark
            // grows to the right and, with y up, upwards: 3 by 20 becomes 8 by 20.
            QRectF r = m_rect;
            r.setWidth(std::max(r.width(), 8.0));
            r.setHeight(std::max(r.height(), 8.0));
            std::vector<QPointF> quad;
            appendQuad(quad, r);
            mark->setQuadrilateralPoints(quad);
            TPDFAnnotationExtension::setLineWidth(*mark, 1);
            if (m_view.isRedactWhite()) {
                makeWhite(*mark);
                TPDFRedactAnnotationExtension::setIsWhiteType(*mark, QStringLiteral("1"));
            }
            m_view.addAnnotation(mark, m_page);
            // The mark is made active only if adding it has not already done so, which avoids a
            // second change of the active list.
            if (!contains(m_view.activeAnnotations(), mark))
                m_view.updateActiveAnnotations({mark});
        }
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
    }

    // Drops the preview and creates nothing, since the mark is made in release() alone.
    void abandon() override { m_view.setFeedbackShape(std::nullopt); }

private:
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_start;
    double m_unit = 1;
    bool m_moved = false;  // past the drag threshold once
    int64_t m_handle = 6;
    QRectF m_rect;
    QColor m_fill, m_stroke;
};

// The link tool off text: a dragged rectangle more than 10 points a side becomes a link, a
// click on a page places one of the default size hanging from the press. A click beside every
// page (the grey around them) makes none: the user clicks there to leave the link.
class LinkDrawGesture : public TPDFListViewGesture {
public:
    // Two lookups of the same press: without the last argument's leniency it tells whether the
    // press hit a page, with it the gesture gets a page to measure on even from beside one.
    LinkDrawGesture(TPDFListView& view, QMouseEvent* event)
        : TPDFListViewGesture(view), m_pressedOnPage(view.pageForPoint(event->position(), false) != nullptr)
    {
        std::tie(m_page, m_start) = view.pageAndPointForViewPoint(event->position(), true);
        if (m_page)
            m_unit = unitWidthOnPage(view, m_page);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_page)
            return;
        const QPointF at = m_view.convertPointToPage(point, m_page);
        // Unlike the redaction drag, this test runs on each move. A pointer that comes back near
        // the press leaves the last rectangle standing, and m_moved stays true, so the release
        // still counts as a drag.
        if (TPDFAnnotationGestureRules::insideDragThreshold(m_start, at, m_unit))
            return;
        m_rect = m_view.doResizeLinkWithEvent(point, modifiers, m_start, QRectF(m_start, QSizeF(0, 0)), m_page, m_handle);
        m_moved = true;
        m_view.setFeedbackShape(TPDFListView::FeedbackShape{m_page, m_rect, QColor(100, 149, 237, 102), std::nullopt});
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        m_view.setFeedbackShape(std::nullopt);
        if (!m_page)
            return;
        std::shared_ptr<TPDFAnnotation> created;
        if (m_moved) {
            // Both sides must exceed 10: a rectangle of 10 by 50 makes no link, and the drag then
            // only deselects.
            if (m_rect.width() > 10 && m_rect.height() > 10)
                created = m_view.addAnnotationWithType(m_view.annotationType(), nullptr, m_page, m_rect);
            if (!created && !m_view.activeAnnotations().empty()) {
                m_view.updateActiveAnnotations({});
                m_view.setNeedsDisplayAnnotationViewForPage(m_page);
            }
        } else if (!m_pressedOnPage) {
            if (!m_view.activeAnnotations().empty()) {
                m_view.updateActiveAnnotations({});
                m_view.setNeedsDisplayAnnotationViewForPage(m_page);
            }
        } else {
            // The size is meant as seen on screen. On a page turned by 90 or 270 degrees the
            // page's x axis runs vertically, so the sides are swapped to keep the link 120 wide
            // and 40 high.
            const bool upright = m_page->rotation() % 180 == 0;
            const QSizeF size = upright ? QSizeF(120, 40) : QSizeF(40, 120);
            // With y up, subtracting the height puts the rectangle below the press: on an upright
            // page a click at (200, 500) covers y 460 to 500.
            created = m_view.addAnnotationWithType(m_view.annotationType(), nullptr, m_page,
                                                   QRectF(QPointF(m_start.x(), m_start.y() - size.height()), size));
        }
        if (created) {
            if (!contains(m_view.activeAnnotations(), created))
                m_view.updateActiveAnnotations({created});
            m_view.setNeedsDisplayAnnotation(created);
        }
    }

    void abandon() override { m_view.setFeedbackShape(std::nullopt); }

private:
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_start;
    double m_unit = 1;
    int64_t m_handle = 6;
    QRectF m_rect;
    bool m_moved = false;
    bool m_pressedOnPage;
};

// Picking the active link's destination: the pressed point of its page at the view's zoom,
// whatever rectangle was dragged meanwhile.
class LinkDestinationGesture : public TPDFListViewGesture {
public:
    LinkDestinationGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view)
    {
        std::tie(m_page, m_start) = view.pageAndPointForViewPoint(event->position(), true);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_page)
            return;
        // This rectangle is feedback alone; release() uses the pressed point and does not read it.
        m_rect = m_view.doResizeLinkWithEvent(point, modifiers, m_start, QRectF(m_start, QSizeF(0, 0)), m_page, m_handle);
        m_view.setFeedbackShape(TPDFListView::FeedbackShape{m_page, m_rect, QColor(23, 112, 244, 128), std::nullopt});
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        m_view.setFeedbackShape(std::nullopt);
        const auto document = m_view.document();
        // The link is looked up at the release, not at the press. If there is no page, document or
        // active link by then, no destination is set and the picking mode is left as it is.
        auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(m_view.activeAnnotation());
        if (!m_page || !document || !link)
            return;
        const int64_t index = int64_t(document->indexForPage(m_page));
        link->setDestination(std::make_shared<TPDFDestination>(document, index, m_start, m_view.scaleFactor()));
        // The picking mode ends before the view moves and the delegate is called, so both find it
        // already off.
        m_view.setIsSetLinkDestinationArea(false);
        // The user may have scrolled far away to pick the target, so the view goes back to the
        // link itself.
        if (const auto linkPage = link->page())
            m_view.goToRect(link->bounds(), linkPage, false);
        if (auto owner = m_view.pdfListViewDelegate())
            owner->PDFListViewLinkDestinationEnd(&m_view, link);
    }

    void abandon() override { m_view.setFeedbackShape(std::nullopt); }

private:
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_start;
    int64_t m_handle = 6;
    QRectF m_rect;
};

}  // namespace

namespace {

// Builds one mark for the whole selection with four points for each line, so text over several
// lines is redacted as a single annotation. Null comes back when there is no page, no mark could
// be made or no line was found.
std::shared_ptr<TPDFRedactAnnotation> redactSelection(TPDFListView& view, const std::shared_ptr<TPDFSelection>& selection,
                                                      bool white)
{
    const auto page = selection ? pageOf(*selection) : nullptr;
    if (!page)
        return nullptr;
    auto mark = TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(view.document());
    if (!mark)
        return nullptr;
    std::vector<QPointF> quads;
    for (const auto& line : selection->selectionsByLine()) {
        if (!line)
            continue;
        QRectF bounds = line->boundsForPage(page);
        // White-out reaches a little past the text, 2 points on each side and 3 above and below: a
        // line of 100 by 12 becomes 104 by 18.
        if (white)
            bounds.adjust(-2, -3, 2, 3);
        appendQuad(quads, bounds);
    }
    // Leaves before addAnnotation, so a mark without any area does not get onto the page.
    if (quads.empty())
        return nullptr;
    mark->setModificationDate(QDateTime::currentDateTime());
    mark->setQuadrilateralPoints(quads);
    TPDFAnnotationExtension::setLineWidth(*mark, 1);
    if (white)
        makeWhite(*mark);
    // Added last, when area, line width and colours are set, so whatever adding triggers sees the
    // finished mark.
    view.addAnnotation(mark, page);
    view.setNeedsDisplayAnnotation(mark);
    return mark;
}

}  // namespace

std::shared_ptr<TPDFRedactAnnotation> TPDFListView::addRedactPDFSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    return redactSelection(*this, selection, false);
}

// Gives the mark its white look but not the white type; doMarkUpWithSelection sets that afterwards
// on the mark returned here.
std::shared_ptr<TPDFRedactAnnotation>
TPDFListView::addWhiteRedactPDFSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    return redactSelection(*this, selection, true);
}

// Shared by the three drag gestures above. It turns the pointer into page coordinates and leaves
// the geometry to rectangleDragRule, which gets the page box, the Shift state and the caller's
// handle. Without a page the original rectangle comes back unchanged.
QRectF TPDFListView::doResizeLinkWithEvent(const QPointF& viewPoint, Qt::KeyboardModifiers modifiers, const QPointF& start,
                                           const QRectF& originalBounds, const std::shared_ptr<TPDFPage>& page,
                                           int64_t& resizeHandle)
{
    if (!page)
        return originalBounds;
    const QPointF pointer = convertPointToPage(viewPoint, page);
    return TPDFAnnotationGestureRules::rectangleDragRule(pointer, start, originalBounds, page->boundsForBox(displayBox()),
                                                         resizeHandle, modifiers & Qt::ShiftModifier);
}

void TPDFListView::setFeedbackShape(std::optional<FeedbackShape> shape)
{
    // The old page has to be read before the shape is replaced, or the preview drawn there would
    // not be repainted away. A page that no longer exists locks to null and is skipped.
    std::shared_ptr<TPDFPage> before = m_feedbackShape ? m_feedbackShape->page.lock() : nullptr;
    m_feedbackShape = std::move(shape);
    std::shared_ptr<TPDFPage> after = m_feedbackShape ? m_feedbackShape->page.lock() : nullptr;
    if (before)
        setNeedsDisplayAnnotationViewForPage(before);
    // When old and new shape lie on the same page, the first repaint covers both.
    if (after && after != before)
        setNeedsDisplayAnnotationViewForPage(after);
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeRedactAreaGesture(QMouseEvent* event)
{
    return std::make_unique<RedactAreaGesture>(*this, event);
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeLinkDrawGesture(QMouseEvent* event)
{
    return std::make_unique<LinkDrawGesture>(*this, event);
}

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeLinkDestinationGesture(QMouseEvent* event)
{
    return std::make_unique<LinkDestinationGesture>(*this, event);
}

// Runs when a text drag ends. The tool mode decides what the selection becomes: mode 9 a
// redaction, mode 8 with the link type a link, anything else a markup of the current type. The
// selection is cleared at the end whether or not an annotation came of it.
void TPDFListView::doMarkUpWithSelection()
{
    // A click leaves an empty selection behind: that is no selection.
    auto selection = currentSelection();
    if (selection && selection->string().value_or(QString()).isEmpty())
        selection.reset();
    const auto page = selection ? pageOf(*selection) : nullptr;
    std::shared_ptr<TPDFAnnotation> created;
    const bool linkFromText = m_toolMode == 8 && m_annotationType == kCAnnotationTypeLink;
    if (selection && page) {
        if (m_toolMode == 9) {
            if (m_isRedactWhite) {
                auto mark = addWhiteRedactPDFSelection(selection);
                // The type is recorded here because addWhiteRedactPDFSelection sets the colours
                // alone.
                if (mark)
                    TPDFRedactAnnotationExtension::setIsWhiteType(*mark, QStringLiteral("1"));
                created = mark;
            } else {
                created = addRedactPDFSelection(selection);
            }
        } else if (linkFromText) {
            // A link is given the selection's bounds on the page as its area, whereas the other
            // markups pass an empty rectangle along with the selection.
            created = addAnnotationWithType(kCAnnotationTypeLink, selection, page, selection->boundsForPage(page));
        } else {
            created = addAnnotationWithType(m_annotationType, selection, page, QRectF());
        }
    }
    // New redactions and links become active at once; other markup is not activated here.
    if (created && (m_toolMode == 9 || linkFromText)) {
        if (!contains(activeAnnotations(), created))
            updateActiveAnnotations({created});
        setNeedsDisplayAnnotation(created);
    }
    // With nothing created, a click beside an active redaction deselects it; other active
    // annotations are left alone.
    if (!created && std::dynamic_pointer_cast<TPDFRedactAnnotation>(activeAnnotation()))
        updateActiveAnnotations({});
    // The selection has served; the markup tool goes back unless it keeps adding.
    setCurrentSelection(nullptr);
    // Tool mode 4 is where the markup type is reset; in the other modes, redaction and link
    // included, the tool stays as it is.
    if (m_toolMode == 4)
        resetMarkupAnnotationType();
}
