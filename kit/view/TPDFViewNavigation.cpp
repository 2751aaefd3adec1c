// TPDFView: moving to pages, rectangles, selections and destinations; performing actions;
// the current and the highlighted selections and the box that marks one selection.

#include "view/TPDFView.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "platform/FreedHeap.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFDocumentTextReader.h"
#include "text/TPDFSelection.h"
#include "view/TPDFViewHighlightedSelectionView.h"

#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QGraphicsOpacityEffect>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMarkAnimationMs = 300;

// Links with these schemes skip the question in openURL. Another scheme, such as file, has to be
// allowed by the delegate or the user first.
bool opensWithoutAsking(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}  // namespace

// --- page cells ---

std::vector<TPDFPageView*> TPDFView::visiblePageViews()
{
    // Cells that are not a TPDFPageView fail the cast and are left out, so the list can be empty
    // although cells are visible.
    std::vector<TPDFPageView*> views;
    if (m_scrollView)
        for (TPDFScrollViewCell* cell : m_scrollView->visibleCells())
            if (auto* page = qobject_cast<TPDFPageView*>(cell))
                views.push_back(page);
    return views;
}

// When no visible cell shows the page, the first visible cell is returned instead, so the view's
// page may differ from the one asked for. A caller that needs an exact match has to compare page()
// itself. Null comes back without a scroll view, without visible cells, or when that first cell is
// of another type.
TPDFPageView* TPDFView::pageViewForPage(const std::shared_ptr<TPDFPage>& page)
{
    if (!m_scrollView)
        return nullptr;
    const std::vector<TPDFScrollViewCell*> cells = m_scrollView->visibleCells();
    for (TPDFScrollViewCell* cell : cells)
        if (auto* view = qobject_cast<TPDFPageView*>(cell); view && view->page() == page)
            return view;
    return cells.empty() ? nullptr : qobject_cast<TPDFPageView*>(cells.front());
}

// Works like pageViewForPage for edit cells, with the same fallback to the first visible cell.
TPDFEditPageView* TPDFView::pageEditViewForPage(const std::shared_ptr<TPDFPage>& page)
{
    if (!m_scrollView)
        return nullptr;
    const std::vector<TPDFScrollViewCell*> cells = m_scrollView->visibleCells();
    for (TPDFScrollViewCell* cell : cells)
        if (auto* view = qobject_cast<TPDFEditPageView*>(cell); view && view->page() == page)
            return view;
    return cells.empty() ? nullptr : qobject_cast<TPDFEditPageView*>(cells.front());
}

// --- selections ---

void TPDFView::setTextSelectionMode(bool value)
{
    // Setting the present value again must not reach the code below, which would drop the current
    // selection when the mode is already off.
    if (value == m_textSelectionMode)
        return;
    m_textSelectionMode = value;
    if (!value)
        setCurrentSelection(nullptr);
}

void TPDFView::setCurrentSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    // A selection made meanwhile wins over a Select All still reading.
    cancelSelectAll();
    // Compares pointers, not contents: another object covering the same text still counts as a
    // change and sends the notification.
    if (selection == m_currentSelection)
        return;
    // Counted before the exchange, so that the second count below shows whether letting go of the
    // former selection released page texts.
    const int64_t heldTexts = TPDFSelection::heldPageTextCount();
    // The former selection is held here so that the weak reference to it can still be locked for
    // the clipboard test. Were it released at once, lock() could give null and the offer would
    // stay up.
    std::shared_ptr<TPDFSelection> former = std::exchange(m_currentSelection, selection);
    // With the selection gone, other programs no longer get it as the PRIMARY selection (as the
    // desktop's text views do); the offer would otherwise keep it alive.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared only if this view's former selection is what was offered and the
    // application still owns the offer; otherwise another program's PRIMARY selection would be
    // lost.
    if (!selection && former && m_primarySelection.lock() == former && clipboard->supportsSelection() &&
        clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    // This reference has to go before the texts are counted again, or the former selection would
    // still hold its own.
    former.reset();
    // The page texts of a whole document's selection go back to the system, not only to the heap.
    if (TPDFSelection::heldPageTextCount() < heldTexts)
        orlo::handBackFreedHeap();
    // Selections lie over the page tiles: a repaint shows the change, the tiles stay.
    for (TPDFPageView* view : visiblePageViews())
        view->update();
    postAsync(TPDFViewSelectionChangedNotification);
}

void TPDFView::setHighlightedSelections(const std::vector<std::shared_ptr<TPDFSelection>>& selections)
{
    // The vectors compare element by element by pointer, so the same selections in another order
    // count as a change.
    if (selections == m_highlightedSelections)
        return;
    m_highlightedSelections = selections;
    if (m_scrollView)
        for (TPDFScrollViewCell* cell : m_scrollView->visibleCells()) {
            // Both kinds of cell can be visible here, and each has its own way to ask for a
            // repaint.
            if (auto* page = qobject_cast<TPDFPageView*>(cell))
                page->update();
            else if (auto* edit = qobject_cast<TPDFEditPageView*>(cell))
                edit->setNeedsDisplayPageLayer();
        }
}

// --- destinations and rectangles ---

std::shared_ptr<TPDFDestination> TPDFView::currentDestination()
{
    TPDFScrollView* scroll = m_scrollView;
    auto* cell = scroll ? qobject_cast<TPDFPageView*>(scroll->visiblePDFScrollViewCell()) : nullptr;
    if (!cell || !cell->page() || !m_document)
        return nullptr;
    // The cell's place is taken in this view's coordinates so that it can be cut against rect().
    // For a cell whose top lies at y = -300 in a view 600 high, the visible part starts at y = 0,
    // and mapping that corner back gives y = 300 inside the cell.
    const QRectF frame(cell->mapTo(this, QPointF(0, 0)), QSizeF(cell->size()));
    const QRectF visible = frame.intersected(QRectF(rect()));
    // The top left of the page's visible part: where a reader returning to this place looks.
    const QPointF corner = visible.isEmpty() ? frame.topLeft() : visible.topLeft();
    const QPointF inCell = cell->mapFrom(this, corner);
    const QPointF onPage = cell->convertPointToPage(inCell);
    return std::make_shared<TPDFDestination>(m_document, int64_t(m_document->indexForPage(cell->page())), onPage,
                                             scaleFactor());
}

void TPDFView::goToDestination(const std::shared_ptr<TPDFDestination>& destination)
{
    if (!destination)
        return;
    const auto document = destination->document();
    // The cast to unsigned also rejects negative indexes: -1 becomes the largest uint64_t value
    // and fails the comparison.
    if (!document || uint64_t(destination->pageIndex()) >= document->pageCount())
        return;
    goToRect(QRectF(destination->point(), QSizeF(10, 10)), document->pageAtIndex(uint64_t(destination->pageIndex())),
             true);
}

namespace {

// The rectangle's place in document points, with the page's cell made visible first when the
// pages are not laid out in one continuous run.
std::optional<QRectF> targetInDocument(TPDFView& view, const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    TPDFScrollView* scroll = view.pdfScrollView();
    const auto document = view.document();
    if (!page || !scroll || !document)
        return std::nullopt;
    const uint64_t index = document->indexForPage(page);
    // An index outside the document means the page has no cell there; the callers then get no
    // target and leave the scroll position alone.
    if (index >= document->pageCount())
        return std::nullopt;
    const QRectF cell = scroll->rectForCellAtIndex(int64_t(index));
    const QRectF target = view.pageRectInCell(page, rect, cell);
    if (!scroll->isContinuous())
        scroll->scrollIndexToVisible(int64_t(index), false);
    return target;
}

}  // namespace

// Scrolls so that the target's top left corner, not its middle, lands in the centre of the visible
// area. With a target at (500, 2000) and 800 by 600 visible, the new origin is (100, 1700). A
// target at x = 200 would give -200, which is raised to 0.
void TPDFView::goToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, bool)
{
    const auto target = targetInDocument(*this, rect, page);
    if (!target)
        return;
    // Read after targetInDocument, which may itself have scrolled; only the size is used.
    const QRectF visible = m_scrollView->documentVisibleRect();
    m_scrollView->scrollPoint(QPointF(std::max(0.0, target->x() - visible.width() / 2),
                                      std::max(0.0, target->y() - visible.height() / 2)));
}

// Unlike goToRect, this puts the target's top left corner at the scroll origin instead of centring
// it.
void TPDFView::scrollToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, bool)
{
    if (const auto target = targetInDocument(*this, rect, page))
        m_scrollView->scrollPoint(target->topLeft());
}

void TPDFView::goToSelection(const std::shared_ptr<TPDFSelection>& selection, bool animated)
{
    if (selection && selection->page())
        goToRect(selection->bounds(), selection->page(), animated);
}

// --- actions and addresses ---

bool TPDFView::openURL(const QUrl& url)
{
    // An address without a scheme, such as a relative path, is refused here before anyone is
    // asked.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (!opensWithoutAsking(url)) {
        // Stays empty when there is no delegate to answer, which is what brings up the question
        // below.
        std::optional<bool> allowed;
        if (auto delegate = m_delegate.lock())
            allowed = delegate->PDFViewShouldOpenURL(this, url);
        if (!allowed) {
            // Cancel is the default button, so pressing Enter at once does not open the link. The
            // call blocks until the user has answered.
            const auto answer = QMessageBox::question(
                this, tr("Open Link"),
                tr("This link opens \"%1\" outside OrloPDF. Open it?").arg(url.toDisplayString()),
                QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Cancel);
            allowed = answer == QMessageBox::Open;
        }
        if (!*allowed)
            return false;
    }
    // An opener that has been set takes the place of the desktop's handler, and its result is
    // passed on to the caller.
    return m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
}

// The action's class is found by trying the casts in turn, and the first match handles it. Go-to
// and page actions move this view, addresses go to openURL or the mail program, and printing and
// resetting are left to the delegate, so without one they do nothing.
void TPDFView::performAction(const std::shared_ptr<TPDFAction>& action)
{
    if (!action)
        return;
    auto delegate = m_delegate.lock();
    if (auto goTo = std::dynamic_pointer_cast<TPDFGoToAction>(action)) {
        goToDestination(goTo->destination());
    } else if (auto link = std::dynamic_pointer_cast<TPDFURLAction>(action)) {
        const QString address = link->url().value_or(QString());
        if (address.isEmpty())
            return;
        if (address.startsWith(QLatin1String("mailto:"))) {
            // A new message to the one recipient after the scheme, which may be empty.
            QUrl mail;
            mail.setScheme(QStringLiteral("mailto"));
            // Skips the seven characters of "mailto:" and keeps what follows as the path.
            mail.setPath(address.mid(7));
            if (m_urlOpener)
                m_urlOpener(mail);
            else
                QDesktopServices::openUrl(mail);
            return;
        }
        // In strict mode a malformed address gives an invalid QUrl, which openURL then refuses,
        // rather than one repaired by guesswork.
        openURL(QUrl(address, QUrl::StrictMode));
    } else if (auto named = std::dynamic_pointer_cast<TPDFNamedAction>(action)) {
        const int64_t count = m_document ? int64_t(m_document->pageCount()) : 0;
        switch (named->name()) {
        case TPDFNamedActionNextPage:
            // Page indexes start at 0. With 5 pages and index 4, 4 + 1 < 5 fails and the view
            // stays on the last page; without a document the count is 0 and nothing moves.
            if (m_currentPageIndex + 1 < count)
                goToPageIndex(m_currentPageIndex + 1, true);
            break;
        case TPDFNamedActionPreviousPage:
            if (m_currentPageIndex >= 1)
                goToPageIndex(m_currentPageIndex - 1, true);
            break;
        case TPDFNamedActionFirstPage: goToPageIndex(0, true); break;
        case TPDFNamedActionLastPage: goToPageIndex(count - 1, true); break;
        case TPDFNamedActionPrint:
            if (delegate)
                delegate->PDFViewPerformPrint(this);
            break;
        default: break;
        }
    } else if (std::dynamic_pointer_cast<TPDFResetFormAction>(action)) {
        if (delegate)
            delegate->PDFViewPerformReset(this);
    }
}

// --- the highlight box ---

TPDFViewHighlightedSelectionView* TPDFView::highlightedSelectionView() const { return m_highlightedSelectionView; }

// Creates the box as a child of the host, so it moves with the cell and is deleted with it. The
// start and end rectangles are in the host's coordinates. The box and the host's page are
// remembered for dropReusedHighlightBox. Callers delete an earlier box first, since this method
// only replaces the reference to it.
void TPDFView::markSelection(const std::shared_ptr<TPDFSelection>& selection, QWidget* host, const QRectF& start,
                             const QRectF& end, const QColor& fill, const QColor& border, bool animated)
{
    auto* box = new TPDFViewHighlightedSelectionView(host);
    box->setColors(fill, border);
    box->setHighlightedSelection(selection);
    m_highlightedSelectionView = box;
    auto* cell = qobject_cast<TPDFPageView*>(host);
    // For a host that is not a TPDFPageView no page is remembered; dropReusedHighlightBox makes
    // the same cast and leaves such a box alone.
    m_highlightHostPage = cell ? cell->page() : nullptr;
    if (animated) {
        box->setGeometry(start.toAlignedRect());
        auto* fade = new QGraphicsOpacityEffect(box);
        // Fully transparent before show() is called, so the box does not flash at full strength
        // before the fade begins.
        fade->setOpacity(0);
        box->setGraphicsEffect(fade);
        // Both animations are children of the box, so deleting it halfway through also ends them.
        // They run side by side for the same time, shrinking the box onto the selection while it
        // fades in.
        auto* shrink = new QPropertyAnimation(box, "geometry", box);
        shrink->setDuration(kMarkAnimationMs);
        shrink->setStartValue(start.toAlignedRect());
        shrink->setEndValue(end.toAlignedRect());
        auto* show = new QPropertyAnimation(fade, "opacity", box);
        show->setDuration(kMarkAnimationMs);
        show->setStartValue(0.0);
        show->setEndValue(1.0);
        // Once faded in, the box paints without the effect's extra pass.
        QObject::connect(show, &QPropertyAnimation::finished, box, [box] { box->setGraphicsEffect(nullptr); });
        shrink->start(QAbstractAnimation::DeleteWhenStopped);
        show->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        box->setGeometry(end.toAlignedRect());
    }
    box->show();
    // Puts the box above the host's other child widgets, which could otherwise cover it.
    box->raise();
}

// A cell reused for another page takes the box away with its old page.
void TPDFView::dropReusedHighlightBox()
{
    if (!m_highlightedSelectionView)
        return;
    auto* cell = qobject_cast<TPDFPageView*>(m_highlightedSelectionView->parentWidget());
    // The page is compared with the one stored in markSelection. If that page no longer exists,
    // lock() gives null, which differs from the page now in the cell, and the box goes as well.
    if (cell && cell->page() != m_highlightHostPage.lock())
        delete m_highlightedSelectionView.data();
}

namespace {

// Moves each edge outwards by the given amount: a 100 by 20 rectangle at (50, 50) grown by 2
// becomes 104 by 24 at (48, 48).
QRectF grown(const QRectF& rect, double by) { return rect.adjusted(-by, -by, by, by); }

}  // namespace

void TPDFView::setHighlightedSelection(const std::shared_ptr<TPDFSelection>& selection, bool animated)
{
    // The earlier box goes before the new selection is looked at, so passing null, or a selection
    // without a page, simply clears the mark.
    if (m_highlightedSelectionView)
        delete m_highlightedSelectionView.data();
    const auto page = selection ? selection->page() : nullptr;
    if (!page)
        return;
    const QColor fill = QColor::fromRgbF(1, 1, 0, 0.3);
    const QColor border = QColor::fromRgbF(1, 0.85f, 0.23f, 1);
    const QRectF bounds = selection->bounds();
    // While editing, the pages are sought among the edit cells, and the return keeps the code
    // below from looking for a page cell when no edit cell is found.
    if (m_isEditing) {
        if (TPDFEditPageView* host = pageEditViewForPage(page))
            markSelection(selection, host, host->convertRectFromPage(grown(bounds, 8)),
                          host->convertRectFromPage(grown(bounds, 2)), fill, border, animated);
        return;
    }
    // The margins are in page units and are added before the conversion, so on screen they follow
    // the zoom. An animated box starts 8 units outside the selection and closes to 2; without
    // animation it goes straight to 2.
    if (TPDFPageView* host = pageViewForPage(page))
        markSelection(selection, host, host->convertRectFromPage(grown(bounds, 8)),
                      host->convertRectFromPage(grown(bounds, 2)), fill, border, animated);
}

// Does the same as setHighlightedSelection with colours chosen by the caller, but looks for page
// cells only, whether or not the view is editing. A missing fill becomes translucent yellow and a
// missing border red.
void TPDFView::setHighlightSelection(const std::shared_ptr<TPDFSelection>& selection,
                                     const std::optional<QColor>& borderColor, const std::optional<QColor>& fillColor,
                                     bool animated)
{
    if (m_highlightedSelectionView)
        delete m_highlightedSelectionView.data();
    // A missing page must not reach pageViewForPage, whose fallback could return a cell for it.
    const auto page = selection ? selection->page() : nullptr;
    TPDFPageView* host = page ? pageViewForPage(page) : nullptr;
    if (!host)
        return;
    const QRectF bounds = selection->bounds();
    markSelection(selection, host, host->convertRectFromPage(grown(bounds, 8)),
                  host->convertRectFromPage(grown(bounds, 2)), fillColor.value_or(QColor::fromRgbF(1, 1, 0, 0.3)),
                  borderColor.value_or(QColor(Qt::red)), animated);
}

// --- image selections ---

std::shared_ptr<TPDFSelection> TPDFView::creatImageCurrentSelectionForPoint(const QPointF& point)
{
    // The cells' frames are compared in document coordinates, so the point is converted first; the
    // original view point is kept for convertPointToPage below.
    const QPointF inDocument = toDocument(point);
    std::shared_ptr<TPDFPage> page;
    // The loop does not stop at a match, so if frames overlap the last matching cell decides. A
    // point between pages matches none and ends in null.
    for (TPDFPageView* view : visiblePageViews())
        if (view->frame().contains(inDocument) && view->page())
            page = view->page();
    if (!page || !page->page())
        return nullptr;
    const QPointF onPage = convertPointToPage(point, page);
    bool found = false;
    QRectF bounds;
    int64_t index = 0;
    page->withPageObjects([&](VTQPDFPage& engine) {
        const VTQPageObjectList& objects = engine.GetObjects();
        for (size_t i = 0; i < objects.size(); ++i) {
            const VTQPageObject* object = objects[i].get();
            // Only images with known bounds can be hit; text and other objects are passed over,
            // even when they lie above an image.
            if (!object || !object->hasBounds() || object->type() != VTQPageObjectImage)
                continue;
            const QRectF box(object->bounds.x0, object->bounds.y0, double(object->bounds.x1) - object->bounds.x0,
                             double(object->bounds.y1) - object->bounds.y0);
            // The hit test allows 5 page units around the image, but the unenlarged box is stored.
            // For an image from x = 100 to 200, a point at x = 96 still hits, and the selection's
            // bounds stay 100 to 200.
            if (grown(box, 5).contains(onPage)) {
                // The search goes on after a hit, so the last match in the list wins. PDF paints
                // later objects over earlier ones, so where images overlap this favours the upper
                // one.
                found = true;
                bounds = box;
                // The index counts all of the page's objects, not just its images: an image at
                // position 7 gives 7 even if it is the first image. It fits the list only while
                // the order of the objects stays the same.
                index = int64_t(i);
            }
        }
    });
    if (!found)
        return nullptr;
    auto selection = std::make_shared<TPDFSelection>();
    selection->setPage(page);
    selection->setBounds(bounds);
    selection->setSelectionAtPageIndex(index);
    selection->setSelectionType(1);
    return selection;
}
