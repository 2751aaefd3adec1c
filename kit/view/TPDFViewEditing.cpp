// The view's content-editing mode: entering and leaving it, the selection of areas, and the
// calls that reach the editing cell of the page concerned.
#include "view/TPDFView.h"

#include "document/TPDFDocument.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditHistory.h"
#include "queues/CTaskQueueManager.h"

#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditUndo.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>

#include <algorithm>

namespace {

// The document's page objects made so far: a page never made has no editor and no edits.
std::vector<std::shared_ptr<TPDFPage>> editablePages(const std::shared_ptr<TPDFDocument>& document)
{
    // A null document gives an empty list, so callers loop without a check. The list is the
    // caller's own and shares ownership of the pages, so they stay alive while a loop ends or
    // discards their editing.
    return document ? document->madePages() : std::vector<std::shared_ptr<TPDFPage>>{};
}

bool containsEditArea(const TPDFEditAreaList& list, const std::shared_ptr<TPDFEditArea>& area)
{
    // Areas are compared through sameEditArea and not by pointer, as in removeWithEditAreas, so
    // both agree on what counts as the same selected area.
    return std::any_of(list.begin(), list.end(), [&](const auto& other) { return sameEditArea(other, area); });
}

}  // namespace

double CPointToRectEditDistance(const QPointF& point, const QRectF& rect)
{
    // A rectangle of negative width or height is turned the right way round first: (10, 10, -4,
    // -4) is measured as (6, 6, 4, 4).
    return CPointToRectDistance(point, rect.normalized());
}

// --- finding the cell ---

TPDFEditPageView* TPDFView::makeEditPageView()
{
    return new TPDFEditPageCell(QStringLiteral("edit"), m_scrollView ? static_cast<QWidget*>(m_scrollView->documentView()) : this);
}

TPDFEditPageView* TPDFView::editPageViewShowingPage(const std::shared_ptr<TPDFPage>& page)
{
    // Either one missing means no cell, which lets callers pass on a page they have not checked.
    if (!m_scrollView || !page)
        return nullptr;
    // Only visible cells are searched, and the cast skips those that are not editing cells. Look
    // the cell up again for each call rather than keep the pointer, since scrolling changes which
    // cells are visible.
    for (TPDFScrollViewCell* cell : m_scrollView->visibleCells())
        if (auto* view = qobject_cast<TPDFEditPageView*>(cell); view && view->page() == page)
            return view;
    return nullptr;
}

TPDFEditPageView* TPDFView::currentEditPageViewWithEditingArea(const std::shared_ptr<TPDFEditArea>& area)
{
    // An area whose page is null also ends in nullptr, through the page check in
    // editPageViewShowingPage.
    return area ? editPageViewShowingPage(area->page()) : nullptr;
}

std::shared_ptr<TPDFPage> TPDFView::pageInEditingFocus() const
{
    // The first selected area decides, even when the current page is another one. The current page
    // counts only when nothing is selected.
    if (const auto first = editingArea())
        return first->page();
    return currentPage();
}

TPDFEditPageTextView* TPDFView::firstAreaTextView()
{
    // Null when nothing is selected. Use focusedPageTextView instead for actions that must also
    // work without a selection, such as paste.
    TPDFEditPageView* cell = currentEditPageViewWithEditingArea(editingArea());
    return cell ? cell->pageTextView() : nullptr;
}

TPDFEditPageTextView* TPDFView::focusedPageTextView()
{
    TPDFEditPageView* cell = editPageViewShowingPage(pageInEditingFocus());
    return cell ? cell->pageTextView() : nullptr;
}

namespace {

TPDFEditPageTextView* textViewOf(TPDFEditPageView* cell) { return cell ? cell->pageTextView() : nullptr; }

// Sends an action to the text view when there is one.
void send(TPDFEditPageTextView* text, void (TPDFEditPageTextView::*action)())
{
    // With no text view the action is dropped without a beep, so the menu actions below do nothing
    // when the page in focus is off screen.
    if (text)
        (text->*action)();
}

void sendAt(TPDFEditPageTextView* text, void (TPDFEditPageTextView::*action)(const std::optional<QPointF>&),
            const std::optional<QPointF>& point)
{
    if (text)
        (text->*action)(point);
}

}  // namespace

// --- the mode ---

void TPDFView::beginEditingLoadType(int64_t type)
{
    // A second call is ignored even if it asks for another type; changeEditingLoadType switches
    // the type within the mode.
    if (m_isEditing)
        return;
    // The flag and the type are set before reloadData, so whatever runs during the reload already
    // sees the new mode.
    m_isEditing = true;
    m_editingLoadType = type;
    m_editCopyAreas.clear();
    // The pages' states before the mode are taken when their editors open.
    for (const auto& page : editablePages(m_document))
        page->forgetStateBeforeEditing();
    if (m_scrollView)
        m_scrollView->reloadData();
}

void TPDFView::changeEditingLoadType(int64_t type)
{
    // The selection is emptied before the comparison, so it is lost, and the delegate told, even
    // when the type stays the same. The copied areas go only on a real change.
    updateEditingAreas({});
    if (type == m_editingLoadType)
        return;
    m_editingLoadType = type;
    m_editCopyAreas.clear();
}

void TPDFView::commitContentEditing()
{
    if (!m_isEditing)
        return;
    for (const auto& page : editablePages(m_document))
        page->commitEditing();
}

void TPDFView::forgetEditAreasOfPage(const std::shared_ptr<TPDFPage>& page)
{
    // Wrappers of the page's areas and copy records must not outlive its engine editor.
    const auto ofPage = [&](const std::shared_ptr<TPDFEditArea>& area) {
        // An entry that is null or no longer has a page counts as belonging to this page, so each
        // call also sweeps out such leftovers.
        const auto owner = area ? area->page() : nullptr;
        return !owner || owner == page;
    };
    // The size before the erase shows whether anything was removed; the delegate hears of the
    // selection only then.
    const size_t before = m_editingAreas.size();
    m_editingAreas.erase(std::remove_if(m_editingAreas.begin(), m_editingAreas.end(), ofPage), m_editingAreas.end());
    if (m_editingAreas.size() != before)
        if (auto delegate = m_delegate.lock())
            delegate->PDFViewEditingAreaDidChanged(this);
    m_editCopyAreas.erase(std::remove_if(m_editCopyAreas.begin(), m_editCopyAreas.end(), ofPage), m_editCopyAreas.end());
    if (m_mouseHoverEditArea && ofPage(m_mouseHoverEditArea))
        m_mouseHoverEditArea.reset();
}

void TPDFView::discardEditing()
{
    for (const auto& page : editablePages(m_document)) {
        // The wrappers go first, while the page's editor is still there, because discardEditing
        // comes next and they must not outlive the editor.
        forgetEditAreasOfPage(page);
        page->discardEditing();
    }
    setNeedsDisplayForVisiblePages();
}

void TPDFView::discardEditingForPage(const std::shared_ptr<TPDFPage>& page)
{
    if (!page)
        return;
    forgetEditAreasOfPage(page);
    page->discardEditing();
    setNeedsDisplayForPage(page);
}

void TPDFView::endEditing()
{
    // Clearing the whole selection first keeps the delegate quiet: forgetEditAreasOfPage then
    // compares a size of 0 with 0 and reports no change.
    m_editingAreas.clear();
    for (const auto& page : editablePages(m_document)) {
        forgetEditAreasOfPage(page);
        page->endEditing();
        page->reloadAnnotations();
    }
}

TPDFPageStates TPDFView::endOfEditing()
{
    // Read while the editors are still open, since endEditing closes them before the value is used
    // at the end.
    const bool edited = isEdited();
    if (!m_isEditing)
        return {};
    m_isEditing = false;
    // The pages are split in two. Of three pages, one untouched, one edited and one edited but
    // fully undone, the first is skipped, the second goes into the returned list and the third is
    // restored here.
    TPDFPageStates before, undone;
    for (const auto& page : editablePages(m_document)) {
        // The state is taken from each page before the edit test, so that of an unedited page is
        // simply dropped with this pointer.
        std::shared_ptr<TPDFPageState> state = page->takeStateBeforeEditing();
        if (!state || !page->isEdited())
            continue;
        // Stays false when the page has no editor or no history, so such an edited page is
        // returned to the caller and not restored.
        bool tookAllBack = false;
        // The task writes to a local that is read right after, so it has to have finished when
        // submitSyncTask returns. It must not be made asynchronous.
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            const VTQPDFEditPage* edit = page->editPage();
            tookAllBack = edit && edit->GetUndo() && edit->GetUndo()->IsAllUndone();
        });
        (tookAllBack ? undone : before).emplace_back(page, std::move(state));
    }
    // Has to come after the loop, which still reads the editors' histories, and before the
    // restore, which replaces what those editors wrote.
    endEditing();
    // A page whose editor took every edit back is put back as it was read, its content and
    // resources the very objects they were: the editor wrote them anew at every step.
    TPDFDocument::restorePageStates(undone);
    // The layout is redone here only when no page was edited; otherwise that is left to whoever
    // receives the states.
    if (!edited)
        layoutDocumentView();
    return before;
}

bool TPDFView::isEdited() const
{
    const auto pages = editablePages(m_document);
    // Does not look at the mode itself, only at the pages made so far; with no document it is
    // false.
    return std::any_of(pages.begin(), pages.end(), [](const auto& page) { return page->isEdited(); });
}

void TPDFView::clearVisiblePages()
{
    qInfo() << "clearVisiblePages";
    if (!m_scrollView)
        return;
    for (TPDFScrollViewCell* cell : m_scrollView->visibleCells())
        if (auto* page = qobject_cast<TPDFPageView*>(cell))
            page->clearUp();
}

// --- the selection ---

std::shared_ptr<TPDFEditArea> TPDFView::editingArea() const
{
    // The front of the list is the area that stands for the whole selection in the state calls and
    // in pageInEditingFocus, so the order of the list matters.
    return m_editingAreas.empty() ? nullptr : m_editingAreas.front();
}

void TPDFView::updateEditingAreas(const TPDFEditAreaList& areas)
{
    // Order is ignored: {A, B} after {B, A} counts as unchanged, and the running edit is then not
    // ended.
    const bool unchanged = areas.size() == m_editingAreas.size() &&
                           std::all_of(areas.begin(), areas.end(),
                                       [&](const auto& area) { return containsEditArea(m_editingAreas, area); });
    // Runs while m_editingAreas still holds the old selection. With an empty new one, the current
    // page's view is the one told.
    if (!unchanged)
        endEditIsRemoveBlockWithEditArea(areas.empty() ? nullptr : areas.front());
    // Stored even when unchanged, as the order, and with it the first area, may differ. The
    // delegate is likewise told on every call.
    m_editingAreas = areas;
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewEditingAreaDidChanged(this);
    if (!m_scrollView)
        return;
    // Each visible editing cell is redrawn, because the old and the new selection may lie on
    // different pages.
    for (TPDFScrollViewCell* cell : m_scrollView->visibleCells())
        if (auto* edit = qobject_cast<TPDFEditPageView*>(cell))
            edit->setNeedsDisplayTextLayer();
}

void TPDFView::updateEditingArea(const std::shared_ptr<TPDFEditArea>& area)
{
    updateEditingAreas(area ? TPDFEditAreaList{area} : TPDFEditAreaList{});
}

void TPDFView::removeWithEditAreas(const TPDFEditAreaList& areas)
{
    if (areas.empty()) {
        QApplication::beep();
        return;
    }
    // Works on a copy, so the selection changes once at the end and the delegate is told once for
    // the whole removal. With A, B and C selected, removing A and B while B's page is off screen
    // leaves B and C selected.
    TPDFEditAreaList remaining = m_editingAreas;
    for (const auto& area : areas) {
        TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
        if (!text)
            continue;
        text->removeWithEditArea(area);
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                       [&](const auto& selected) { return sameEditArea(selected, area); }),
                        remaining.end());
    }
    updateEditingAreas(remaining);
}

void TPDFView::removeWithEditArea(const std::shared_ptr<TPDFEditArea>& area)
{
    // A null area is ignored in silence, unlike an empty list, which beeps.
    if (area)
        removeWithEditAreas({area});
}

void TPDFView::endEditIsRemoveBlockWithEditArea(const std::shared_ptr<TPDFEditArea>& area)
{
    // Without an area the current page is used, which is how clearing the selection still reaches
    // a text view.
    const auto page = area ? area->page() : currentPage();
    if (TPDFEditPageTextView* text = textViewOf(editPageViewShowingPage(page)))
        text->endEditIsRemoveBlock();
}

// --- areas by call ---

void TPDFView::moveEditArea(const std::shared_ptr<TPDFEditArea>& area, const QPointF& offset)
{
    if (!area) {
        QApplication::beep();
        return;
    }
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    if (!text)
        return;
    const auto page = area->page();
    const double dx = offset.x(), dy = offset.y();
    QPointF turned = offset;
    // The offset is turned with the page's rotation. An offset of (10, 0) is passed on as (0, 10)
    // at 90, as (-10, 0) at 180 and as (0, -10) at 270; any other value leaves it unchanged.
    switch (page ? page->rotation() : 0) {
    case 90:
        turned = QPointF(-dy, dx);
        break;
    case 180:
        turned = QPointF(-dx, -dy);
        break;
    case 270:
        turned = QPointF(dy, -dx);
        break;
    default:
        break;
    }
    text->moveEditArea(area, turned);
    text->setNeedsDisplayPage();
}

void TPDFView::setBoundsEditArea(const std::shared_ptr<TPDFEditArea>& area, const QRectF& bounds)
{
    if (!area) {
        QApplication::beep();
        return;
    }
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->setBoundsEditArea(area, bounds);
}

double TPDFView::opacityForEditArea(const std::shared_ptr<TPDFEditArea>& area)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    // The -1 means there is no area or its page is not visible, so test for a negative result
    // before using it as an opacity.
    return text ? text->opacityForEditArea(area) : -1;
}

double TPDFView::opacityByRangeForEditArea(const std::shared_ptr<TPDFEditArea>& area)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text ? text->opacityByRangeForEditArea(area) : -1;
}

void TPDFView::setOpacityEditArea(const std::shared_ptr<TPDFEditArea>& area, double opacity)
{
    if (!area) {
        QApplication::beep();
        return;
    }
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->setOpacityEditArea(area, opacity);
}

void TPDFView::moveToplevelWitheEditingArea(const std::shared_ptr<TPDFEditArea>& area)
{
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->moveToplevelWitheEditingArea(area);
}

// --- state of the first selected area ---

bool TPDFView::isEditable()
{
    // False also means that nothing is selected or that the selected area's page is not visible,
    // not only that the text view said no.
    TPDFEditPageTextView* text = firstAreaTextView();
    return text && text->isEditable();
}

bool TPDFView::isSelecteditAreaNotEdit()
{
    TPDFEditPageTextView* text = firstAreaTextView();
    return text && text->isSelecteditAreaNotEdit();
}

int64_t TPDFView::editStatus()
{
    const auto first = editingArea();
    if (!first)
        return 0;
    // Tested before the text view is looked up, so a selected image area gives 2 even when its
    // page is off screen, where any other area gives 0.
    if (first->IsImageArea())
        return 2;
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(first));
    if (!text)
        return 0;
    // Of the remaining areas, one that is selected but not being edited gives 1, or 3 if a range
    // of characters is selected; one being edited gives 2, the same as an image.
    if (text->isSelecteditAreaNotEdit())
        return text->isSelectEditCharRange() ? 3 : 1;
    return 2;
}

bool TPDFView::isSelecteditAreaWithPoint(const QPointF& point)
{
    const auto first = editingArea();
    if (!first || !first->IsTextArea())
        return false;
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(first));
    return text && text->isSelecteditAreaWithPoint(point);
}

bool TPDFView::isSelectEditCharRange()
{
    TPDFEditPageTextView* text = firstAreaTextView();
    return text && text->isSelectEditCharRange();
}

QString TPDFView::editingSelectionString()
{
    TPDFEditPageTextView* text = firstAreaTextView();
    return text ? text->editingSelectionString() : QString();
}

// Goes to the page in focus and not to the first area, so it also works with nothing selected.
void TPDFView::clearEditingSelectCharItem() { send(focusedPageTextView(), &TPDFEditPageTextView::clearSelectCharItem); }

void TPDFView::clearEditingSelectCharRange() { send(focusedPageTextView(), &TPDFEditPageTextView::clearSelectCharRange); }

// --- history ---

std::shared_ptr<TPDFPage> TPDFView::pageToStep(bool back)
{
    if (!m_isEditing)
        return nullptr;
    struct Candidate {
        std::shared_ptr<TPDFPage> page;
        uint64_t at;
    };
    std::vector<Candidate> candidates;
    // The highest fresh count over all pages with an editor, including those with nothing to redo,
    // since a new action on one page cancels older redos on the others.
    uint64_t fresh = 0;
    const auto pages = editablePages(m_document);
    // The engine's histories are read inside one synchronous task, so the candidates and fresh are
    // complete before the choice below.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (const auto& page : pages) {
            VTQPDFEditPage* edit = page->editPage();
            if (!edit)
                continue;
            const TPDFEditHistory::Times times = TPDFEditHistory::times(edit);
            fresh = std::max(fresh, times.fresh);
            if (back ? edit->CanUndo() : edit->CanRedo())
                candidates.push_back({page, back ? times.undo : times.redo});
        }
    });
    // Steps of a history older than its count are the page's own, for the page in focus only;
    // an undone action with a new one after it, on any page, is redone no more.
    const auto focus = pageInEditingFocus();
    std::shared_ptr<TPDFPage> best;
    uint64_t bestAt = 0;
    for (const Candidate& candidate : candidates) {
        // For redo with fresh at 7, a page at 5 is skipped and one at 9 is kept. A page at 0
        // passes only if it is in focus; for undo the fresh count plays no part.
        if (candidate.at == 0 ? candidate.page != focus : !back && candidate.at < fresh)
            continue;
        // The highest count wins: with pages at 5 and 8, the one at 8 is stepped. A count of 0
        // never displaces another candidate and is displaced by any higher one, so it is the last
        // resort. On a tie the earlier page stays.
        if (!best || candidate.at > bestAt) {
            best = candidate.page;
            bestAt = candidate.at;
        }
    }
    return best;
}

void TPDFView::stepEditHistory(bool back)
{
    const auto page = pageToStep(back);
    if (!page) {
        TPDFEditBeep::beep();
        return;
    }
    // The user sees what is taken back: a page less than half on screen is brought into view.
    if (m_document) {
        const auto index = int64_t(m_document->indexForPage(page));
        bool shown = false;
        if (m_scrollView && editPageViewShowingPage(page)) {
            const QRectF frame = m_scrollView->rectForCellAtIndex(index);
            const QRectF visible = m_scrollView->documentVisibleRect();
            // Half of the smaller height is enough, so a page taller than the window can pass too.
            // In a window 600 high, a page of 3000 needs 300 showing and one of 200 needs 100.
            shown = frame.intersected(visible).height() * 2 >= std::min(frame.height(), visible.height());
        }
        // Scrolling must come before the step, as the text view can be found only for a visible
        // page.
        if (!shown)
            goToPageIndex(index, false);
    }
    // The cell is looked up again, because the scroll may just have brought it on screen.
    send(textViewOf(editPageViewShowingPage(page)), back ? &TPDFEditPageTextView::undo : &TPDFEditPageTextView::redo);
}

// Uses the same choice as editTextUndo, so the two agree on whether there is a step. Each call in
// the mode scans the made pages in a synchronous task, so it is not a cheap getter.
bool TPDFView::canEditTextUndo() { return pageToStep(true) != nullptr; }

bool TPDFView::canEditTextRedo() { return pageToStep(false) != nullptr; }

void TPDFView::editTextUndo() { stepEditHistory(true); }

void TPDFView::editTextRedo() { stepEditHistory(false); }

bool TPDFView::isEditingAtSavedState()
{
    if (!m_isEditing)
        return false;
    const auto pages = editablePages(m_document);
    // Pages without an editor or a history do not count against the result, so the mode with no
    // editor open yet gives true; outside the mode the answer is false.
    bool clean = true;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (const auto& page : pages)
            if (const VTQPDFEditPage* edit = page->editPage(); edit && edit->GetUndo() && !edit->GetUndo()->IsClean())
                clean = false;
    });
    return clean;
}

void TPDFView::editingSaved()
{
    if (!m_isEditing)
        return;
    const auto pages = editablePages(m_document);
    // Marks the present point of each open history, which isEditingAtSavedState then compares
    // with. Call it once the save has succeeded, or unsaved steps will pass for saved ones.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (const auto& page : pages)
            if (VTQPDFEditPage* edit = page->editPage(); edit && edit->GetUndo())
                edit->GetUndo()->SetClean();
    });
}

// --- clipboard and select all ---

void TPDFView::cutEditAreaAction() { send(focusedPageTextView(), &TPDFEditPageTextView::cutEditTextItemAction); }

void TPDFView::copyEditAreaAction() { send(focusedPageTextView(), &TPDFEditPageTextView::copy); }

void TPDFView::deleteEditAreaAction() { send(focusedPageTextView(), &TPDFEditPageTextView::deleteEditTextItemAction); }

void TPDFView::pasteEditAreaAction()
{
    // No point is given, so the text view decides the place. This goes to pasteNoMatchStyle, while
    // pasteEditAreaActionWith goes to paste.
    sendAt(focusedPageTextView(), &TPDFEditPageTextView::pasteNoMatchStyle, std::nullopt);
}

void TPDFView::pasteEditAreaMatchStyleAction()
{
    sendAt(focusedPageTextView(), &TPDFEditPageTextView::pasteMatchStyle, std::nullopt);
}

void TPDFView::pasteEditAreaActionWith(const std::optional<QPointF>& point)
{
    sendAt(focusedPageTextView(), &TPDFEditPageTextView::paste, point);
}

void TPDFView::pasteEditAreaMatchStyleActionWith(const std::optional<QPointF>& point)
{
    sendAt(focusedPageTextView(), &TPDFEditPageTextView::pasteMatchStyle, point);
}

void TPDFView::selectAllAreaAction() { send(focusedPageTextView(), &TPDFEditPageTextView::selectAll); }

void TPDFView::selectAllActionWithEditArea(const std::shared_ptr<TPDFEditArea>& area)
{
    // Falls back from the given area to the first selected one, then to the current page. In that
    // last case the text view receives a null target.
    const auto target = area ? area : editingArea();
    const auto page = target ? target->page() : currentPage();
    if (TPDFEditPageTextView* text = textViewOf(editPageViewShowingPage(page)))
        text->selectAllWithEditingArea(target);
}

bool TPDFView::isSupportPast()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Clipboard text counts only when the lowest bit of the load type is set: type 3 passes, type
    // 2 does not. Areas copied in the mode count below whatever the type.
    if (clipboard && !clipboard->text().isEmpty() && (m_editingLoadType & 1))
        return true;
    return !m_editCopyAreas.empty();
}

QList<QAction*> TPDFView::menuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    TPDFEditPageTextView* text = textViewOf(editPageViewShowingPage(page));
    // An empty list means the page is not visible or the text view offers nothing at this point.
    return text ? text->menuItemsEditingAtPoint(point) : QList<QAction*>{};
}

// --- the older border colours ---

QColor TPDFView::editingBorderColor() const
{
    // A configuration wins outright, whatever colour it holds. Without one the older property is
    // used, and if that is unset the result is an invalid QColor.
    if (m_editingConfig)
        return m_editingConfig->editingBorderColor();
    return m_editingAreaBorderColor.value_or(QColor());
}

std::optional<QColor> TPDFView::editingSelectionBorderColor() const
{
    // Unlike the border colour above, a configuration with no selection colour falls through to
    // the older property, which may itself be empty.
    if (m_editingConfig && m_editingConfig->editingSelectionBorderColor())
        return m_editingConfig->editingSelectionBorderColor();
    return m_editingAreaSelectionBorderColor;
}
