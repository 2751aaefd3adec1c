// Undo, redo and delete in the page editing view. The history is the engine page's; one Undo
// takes back the engine steps of the last action on the page and selects anew what they touched.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditHistory.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <algorithm>

using namespace TPDFEditGeometry;

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

}  // namespace

std::shared_ptr<TPDFEditArea> wrapEngineArea(const std::shared_ptr<TPDFPage>& page, VTQPDFEditArea* engineArea)
{
    if (!engineArea)
        return nullptr;
    TPDFEditAreaKinds kinds;
    QRectF bounds;
    onEngine([&] {
        kinds.image = engineArea->IsImageArea();
        kinds.path = engineArea->IsPathArea();
        kinds.text = engineArea->IsTextArea();
        bounds = kinds.image ? fromEngine(engineArea->AsImageArea()->GetClipRect()) : fromEngine(engineArea->GetFrame());
    });
    std::shared_ptr<TPDFEditArea> area;
    if (kinds.image)
        area = std::make_shared<TPDFEditImageArea>();
    else if (kinds.path)
        area = std::make_shared<TPDFEditPathArea>();
    else if (kinds.text)
        area = std::make_shared<TPDFEditTextArea>();
    else
        area = std::make_shared<TPDFEditArea>();
    area->setEditArea(engineArea);
    area->setBounds(bounds);
    area->setPage(page);
    return area;
}

void TPDFEditPageTextWidget::undo() { step(true); }

void TPDFEditPageTextWidget::redo() { step(false); }

void TPDFEditPageTextWidget::step(bool back)
{
    const auto shown = page();
    VTQPDFEditPage* edit = nullptr;
    bool can = false;
    if (shown)
        onEngine([&] {
            edit = shown->editPage();
            can = edit && (back ? edit->CanUndo() : edit->CanRedo());
        });
    // Nothing to take back (or forward) changes nothing: the selection and the document stay.
    if (!can) {
        TPDFEditBeep::beep();
        return;
    }
    int steps = 0;
    onEngine([&] { steps = back ? TPDFEditHistory::takeUndoSteps(edit) : TPDFEditHistory::takeRedoSteps(edit); });
    TPDFView* view = pdfView();
    // The areas the steps touched, each once: a run of typing is many steps on one area.
    std::vector<VTQPDFEditArea*> touched;
    bool steppedAny = false;
    for (int i = 0; i < steps; ++i) {
        VTQPDFEditArea* X = nullptr;
        bool stepped = false;
        onEngine([&] {
            if (!(back ? edit->CanUndo() : edit->CanRedo()))
                return;
            TPDFEditHistory::setReplaying(edit, true);
            X = (back ? edit->Undo() : edit->Redo()).area;
            TPDFEditHistory::setReplaying(edit, false);
            stepped = true;
        });
        if (!stepped)
            break;
        clearSelectCharRange();
        if (X) {
            if (std::find(touched.begin(), touched.end(), X) == touched.end())
                touched.push_back(X);
            if (isEditable()) {
                std::optional<VTQPDFEditCharItem> end;
                onEngine([&] {
                    if (X->IsTextArea())
                        end = X->AsTextArea()->GetEndCharPlace();
                });
                if (end)
                    setSelectCharItem(*end);
            }
            setNeedsDisplayPage();
        } else {
            endEditing();
            if (view)
                view->updateEditingAreas({});
            setNeedsDisplayPage();
        }
        steppedAny = true;
    }
    // The delegate hears of the action once, however many steps it took.
    if (steppedAny)
        changeDocuemnt();
    // Wrapped once all steps are taken, with the frames they left: an area a later step took off
    // the page is not selected, and none keeps the frame an earlier step gave it.
    TPDFEditAreaList selected;
    for (VTQPDFEditArea* area : touched) {
        bool onPage = false;
        onEngine([&] { onPage = edit->GetAreaIndex(area) >= 0; });
        if (onPage)
            selected.push_back(wrapEngineArea(shown, area));
    }
    if (!selected.empty() && view) {
        view->updateEditingAreas(selected);
        updateGeometry();
        update();
    }
}

void TPDFEditPageTextWidget::deleteSelection()
{
    TPDFView* view = pdfView();
    const auto A = firstEditingArea();
    VTQPDFEditArea* G = A ? A->editArea() : nullptr;
    if (!view || !G)
        return;
    const TPDFEditAreaKinds kinds = editAreaKinds(G);
    if (view->editingAreas().size() == 1 && kinds.text && m_selectCharRange) {
        const QRectF L = A->bounds();
        const VTQPDFEditCharRange R = *m_selectCharRange;
        VTQPDFEditCharItem item;
        QRectF F;
        onEngine([&] {
            item = G->AsTextArea()->DeleteChars(R, true);
            F = fromEngine(G->GetFrame());
        });
        changeDocuemnt();
        setSelectCharItem(item);
        clearSelectCharRange();
        setNeedsDisplayPageRect(transformWithLastBounds(L, F, A));
        return;
    }
    // Every removal empties the selection: the areas are taken from a copy.
    const TPDFEditAreaList areas = view->editingAreas();
    for (const auto& area : areas)
        removeWithEditArea(area);
    view->updateEditingAreas({});
    setNeedsDisplayPage();
}
