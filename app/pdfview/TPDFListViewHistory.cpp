// Back and forward through the visited pages, the pages on show, and the page commands that ask
// first.

#include "pdfview/TPDFViewHistory.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "text/TPDFSelection.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "view/TPDFView.h"

#include <QObject>

#include <algorithm>
#include <mutex>

namespace {

// The history kept with its view and gone with it.
class HistoryHolder : public QObject {
public:
    // The view is the QObject parent, so deleting the view deletes this holder and its manager.
    // The object name is the key fbUndoManager looks up, so the two strings must stay the same.
    explicit HistoryHolder(QObject* view) : QObject(view) { setObjectName(QStringLiteral("fbUndoManager")); }
    orlo::UndoManager manager;
};

// One mutex shared by all views, built on first use because it is a function-local static.
std::mutex& historyLock()
{
    static std::mutex lock;
    return lock;
}

// Through the app's page view when it is one, so that the return is recorded again.
void goToRecordedPage(TPDFView& view, int64_t index)
{
    // TPDFListView::goToPageIndex records the page being left before it moves; the plain kit call
    // in the other branch goes through no such step here.
    if (auto* list = qobject_cast<TPDFListView*>(&view))
        list->goToPageIndex(index, true);
    else
        view.goToPageIndex(index, true);
}

}  // namespace

// Finds the view's history or creates it on first request. Lookup and creation share one lock, so
// two callers cannot each add a holder to the same view. Only direct children are searched, which
// keeps a nested view's history from being taken for this one.
orlo::UndoManager& fbUndoManager(TPDFView& view)
{
    std::lock_guard lock(historyLock());
    auto* holder = view.findChild<HistoryHolder*>(QStringLiteral("fbUndoManager"), Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new HistoryHolder(&view);
    return holder->manager;
}

// Registers a jump back to pageIndex, so callers pass the page being left, not the one being
// opened. The closure holds a bare pointer to the view, but the manager storing it belongs to a
// child of that same view.
void recordForwardBackWithPageIndex(TPDFView& view, int64_t pageIndex)
{
    TPDFView* target = &view;
    fbUndoManager(view).registerUndo(target, [target, pageIndex] { goToRecordedPage(*target, pageIndex); });
}

// Forward reads the undo side, where recordForwardBackWithPageIndex registers its entries, and
// back reads the redo side. Keep each test paired with its move when changing either.
bool zq_canGoForward(TPDFView& view)
{
    return fbUndoManager(view).canUndo();
}

void zq_goForward(TPDFView& view)
{
    if (zq_canGoForward(view))
        fbUndoManager(view).undo();
}

bool zq_canGoBack(TPDFView& view)
{
    return fbUndoManager(view).canRedo();
}

void zq_goBack(TPDFView& view)
{
    if (zq_canGoBack(view))
        fbUndoManager(view).redo();
}

bool isSinglePageMode(const TPDFView& view)
{
    return view.displayViewMode() < 2;
}

// Modes 2 and 3 pair pages, while anything below 2 counts as single. Within each pair the even
// mode shows only the current page or spread, and the odd one spans the whole document, as
// displayedPageIndexRange relies on.
bool isTwoPageMode(const TPDFView& view)
{
    const int64_t mode = view.displayViewMode();
    return mode == 2 || mode == 3;
}

// Returns a start index and a length, not a first and last page. A missing or empty document gives
// {0, 0}, so loops over the range do nothing.
std::pair<uint64_t, uint64_t> displayedPageIndexRange(TPDFView& view)
{
    const auto document = view.document();
    const uint64_t n = document ? document->pageCount() : 0;
    if (n == 0)
        return {0, 0};
    const int64_t mode = view.displayViewMode();
    if (mode != 0 && mode != 2)
        return {0, n};
    // A negative current index is raised to 0 before the cast, since -1 as unsigned would become a
    // huge page number.
    const uint64_t c = uint64_t(std::max<int64_t>(view.currentPageIndex(), 0));
    if (mode == 0)
        return {c, 1};
    // True when the current page opens its spread: odd indexes do so in book layout, even ones
    // otherwise. With 5 pages and no book layout, page 2 gives {2, 2}, but page 4 has no partner
    // and gives {4, 1}.
    if ((c % 2 == 1) == view.displaysAsBook())
        return {c, c + 1 < n ? 2 : 1};
    // Here the current page closes its spread, so the range starts one earlier: page 4 in book
    // layout gives {3, 2}. Index 0 gets here only in book layout, where it stands alone as the
    // cover.
    return c == 0 ? std::pair<uint64_t, uint64_t>{0, 1} : std::pair<uint64_t, uint64_t>{c - 1, 2};
}

std::vector<std::shared_ptr<TPDFPage>> displayedPages(TPDFView& view)
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    const auto document = view.document();
    if (!document)
        return pages;
    const auto [location, length] = displayedPageIndexRange(view);
    // Pages the document cannot supply are skipped, so the result can be shorter than the range.
    for (uint64_t i = location; i < location + length; ++i)
        if (auto page = document->pageAtIndex(i))
            pages.push_back(std::move(page));
    return pages;
}

void scrollAnnotationToVisible(TPDFView& view, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation || !annotation->page())
        return;
    if (auto* list = qobject_cast<TPDFListView*>(&view))
        list->goToRect(annotation->bounds(), annotation->page(), true);
    else
        view.goToRect(annotation->bounds(), annotation->page(), true);
}

// Setting 3 gives 2 and setting 2 gives 1 whatever the antialiasing. Setting 0 gives 2 with
// antialiasing on; everything else, 1 included, gives 0.
int64_t defaultInterpolationQuality(int64_t setting, bool antiAliases)
{
    if (setting == 3)
        return 2;
    if (setting == 2)
        return 1;
    if (setting == 0 && antiAliases)
        return 2;
    return 0;
}

// --- the page view's navigation ---

void TPDFListView::recordLeavingPageFor(int64_t targetIndex)
{
    // Must run before the move, because it reads the current page as the one being left. A jump
    // within the same page leaves no entry.
    if (document() && targetIndex != currentPageIndex())
        recordForwardBackWithPageIndex(*this, currentPageIndex());
}

void TPDFListView::goToPageIndex(int64_t index, bool animated)
{
    recordLeavingPageFor(index);
    TPDFView::goToPageIndex(index, animated);
}

void TPDFListView::goToSelection(const std::shared_ptr<TPDFSelection>& selection, bool animated)
{
    if (const auto document = this->document(); document && selection) {
        const auto pages = selection->pages();
        // The selection's first page stands for the target. With no pages nothing is recorded, yet
        // the kit still gets the call.
        if (!pages.empty())
            recordLeavingPageFor(int64_t(document->indexForPage(pages.front())));
    }
    TPDFView::goToSelection(selection, animated);
}

void TPDFListView::goToRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, bool animated)
{
    if (const auto document = this->document(); document && page)
        recordLeavingPageFor(int64_t(document->indexForPage(page)));
    TPDFView::goToRect(rect, page, animated);
}

void TPDFListView::goToTargetPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page, int64_t position)
{
    if (const auto document = this->document(); document && page)
        recordLeavingPageFor(int64_t(document->indexForPage(page)));
    TPDFView::goToTargetPoint(point, page, position);
}

void TPDFListView::goToPageAtIndex(int64_t index, const QPointF& point)
{
    const auto document = this->document();
    // The sign is tested before the unsigned comparison; an index out of range leaves the view
    // where it is.
    if (!document || index < 0 || uint64_t(index) >= document->pageCount())
        return;
    // The kit's own move, past the history.
    TPDFView::goToRect(QRectF(point, QSizeF(10, 10)), document->pageAtIndex(uint64_t(index)), true);
}

// Either output pointer may be null and is then skipped.
int64_t TPDFListView::currentPageIndexAndPoint(QPointF* point, bool* rotated)
{
    if (point) {
        // The top-left corner of what the view shows, on the current page.
        *point = convertPointToPage(QPointF(0, 0), currentPage());
    }
    if (rotated)
        *rotated = true;
    return currentPageIndex();
}

namespace {

// The user's answer to a question before a change of the whole document: the view's own
// presenter when one is set, else an alert with OK and Cancel.
bool confirmed(const TPDFListView::ConfirmPresenter& presenter, const QString& message)
{
    if (presenter)
        return presenter(message);
    // Only the first button, OK, counts as consent; any other result is a refusal.
    return ZQAlertTool::runModel(ZQAlertTool::Warning, message, QString(),
                                 {appLocalizedString(QStringLiteral("OK")), appLocalizedString(QStringLiteral("Cancel"))})
           == ZQAlertTool::kFirstButton;
}

}  // namespace

bool TPDFListView::hasFormFields() const
{
    const auto shown = document();
    // Asked as a menu is validated: the form's field list, not a walk of the pages.
    return shown && shown->hasFormFields();
}

void TPDFListView::resetFormAnnotation()
{
    // A file without a form has nothing to reset and nothing to ask about.
    if (!hasFormFields())
        return;
    if (!confirmed(m_confirmPresenter, appLocalizedString(QStringLiteral("Do you really want to reset the form?"))))
        return;
    // The reset runs first, so the redraw of the visible pages shows the fields' new values.
    performAction(std::make_shared<TPDFResetFormAction>());
    setNeedsDisplayAnnotationViewForVisiblePages();
}

void TPDFListView::removeAllAnnotation()
{
    const auto document = this->document();
    if (!document
        || !confirmed(m_confirmPresenter, appLocalizedString(QStringLiteral(
                                              "This will permanently remove all annotations. Are you sure to continue?"))))
        return;
    // Annotations are gathered over the whole document before any is removed, so no page's list is
    // being walked while removeAnnotation runs. The shared pointers keep each one alive until its
    // turn.
    AnnotationList doomed;
    for (uint64_t i = 0; i < document->pageCount(); ++i) {
        const auto page = document->pageAtIndex(i);
        if (!page || !page->annotations())
            continue;
        for (const auto& annotation : *page->annotations()) {
            const TPDFAnnotation* a = annotation.get();
            // Text, button and choice fields stay, as do ink annotations; null entries are passed
            // over.
            if (!a || dynamic_cast<const TPDFTextWidgetAnnotation*>(a) ||
                dynamic_cast<const TPDFButtonWidgetAnnotation*>(a) ||
                dynamic_cast<const TPDFChoiceWidgetAnnotation*>(a) || dynamic_cast<const TPDFInkAnnotation*>(a))
                continue;
            doomed.push_back(annotation);
        }
    }
    for (const auto& annotation : doomed)
        removeAnnotation(annotation);
}
