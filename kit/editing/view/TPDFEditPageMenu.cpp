// The context menu of the page editing view and the validation of its edit actions. A secondary
// click first moves the selection to what lies under the pointer; the items offered depend on
// that selection, the caret and what could be pasted. Titles come from the application's string
// table, with the English title as key.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditPage.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

using namespace TPDFEditGeometry;

namespace {

// Offers and runs the edit commands of the page through action names that are attached to each
// QAction when it is made and compared again later. A context menu event has menuForEvent convert
// the click to page coordinates and collect the items, after the selection has moved to the click.
// Validation and performAction read the name back from the action, so both depend on the same set
// of names. Undo and redo are asked of the owning view when there is one and of the page's own
// history otherwise, and engine reads run as synchronous tasks on the shared queue.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Names are compared as whole strings, colon included. A new command needs an entry in
// respondsToAction and a branch in performAction as well, or it is neither recognised nor run.
const char* const kCopy = "copy:";
const char* const kCut = "cut:";
const char* const kPaste = "paste:";
const char* const kPasteMatchStyle = "pasteMatchStyle:";
const char* const kSelectAll = "selectAll:";
const char* const kDelete = "delete:";
const char* const kUndo = "undo:";
const char* const kRedo = "redo:";
// Validation treats these two apart from "cut:" and "delete:": "delete:" needs a page open for
// editing, while "deleteEditTextItemAction:" is accepted as it is. performAction runs the same
// call for both names of a pair.
const char* const kCutItem = "cutEditTextItemAction:";
const char* const kDeleteItem = "deleteEditTextItemAction:";

// The page point a paste item carries.
const char* const kPastePoint = "orloPastePoint";

QString title(const char* english) { return QCoreApplication::translate("Localizable", english); }

QAction* makeItem(QObject* owner, const char* english, const char* action)
{
    auto* item = new QAction(title(english), owner);
    orlo::MenuValidation::setItem(*item, QLatin1String(action));
    return item;
}

QAction* separator(QObject* owner)
{
    auto* item = new QAction(owner);
    item->setSeparator(true);
    return item;
}

}  // namespace

// P is in page coordinates. The selection is settled first and the items are chosen from the
// result, so the two halves cannot be swapped. The returned actions still belong to this widget;
// menuForEvent hands them on to the menu.
QList<QAction*> TPDFEditPageTextWidget::menuItemsEditingAtPoint(const QPointF& P)
{
    TPDFView* view = pdfView();
    if (!view)
        return {};
    // The menu acts on what was clicked: the selection moves there unless the click is on it.
    const TPDFEditAreaList& selection = view->editingAreas();
    // A single area is tested with its bounds grown by the editing offset, so a click just outside
    // its edge still keeps the selection and the caret.
    const double m = editAreaOffset();
    bool keep = false;
    if (selection.size() == 1)
        keep = selection.front() && contains(grown(selection.front()->bounds(), m), P);
    else if (selection.size() >= 2)
        keep = contains(editingAreaSelectionBounds(), P);
    if (!keep) {
        clearSelectCharItem();
        if (const auto under = geteditAreaWithPoint(P)) {
            view->updateEditingAreas({under});
        } else {
            view->updateEditingAreas({});
            clearSelectCharItem();
        }
    }

    QAction* copyItem = makeItem(this, "Copy", kCopy);
    QAction* pasteItem = makeItem(this, "Paste", kPaste);
    QAction* pasteMatchItem = makeItem(this, "Paste and Match Style", kPasteMatchStyle);
    QAction* deleteItem = makeItem(this, "Delete", kDeleteItem);
    QAction* cutItem = makeItem(this, "Cut", kCutItem);
    // The point travels twice: as a property for performAction, and by value in the lambdas below,
    // which run long after the reference P has gone.
    pasteItem->setProperty(kPastePoint, P);
    pasteMatchItem->setProperty(kPastePoint, P);
    connect(copyItem, &QAction::triggered, this, [this] { copy(); });
    connect(cutItem, &QAction::triggered, this, [this] { cutEditTextItemAction(); });
    connect(deleteItem, &QAction::triggered, this, [this] { deleteEditTextItemAction(); });
    connect(pasteItem, &QAction::triggered, this, [this, P] { paste(P); });
    connect(pasteMatchItem, &QAction::triggered, this, [this, P] { pasteMatchStyle(P); });
    const QString firstString = QGuiApplication::clipboard()->text();

    QList<QAction*> items;
    const auto areaCommands = [&] { items << cutItem << copyItem << deleteItem; };
    const TPDFEditAreaList& now = view->editingAreas();
    if (now.empty()) {
        // Clipboard text counts only with bit 1 of the load type, while copied areas allow Paste
        // regardless. With load type 2 and nothing but clipboard text, 2 & 1 is 0 and no item is
        // offered.
        if ((!firstString.isEmpty() && (view->editingLoadType() & 1)) || !view->editCopyAreas().empty())
            items << pasteItem;
        if (!view->editCopyAreas().empty())
            items << pasteMatchItem;
    } else if (now.size() == 1) {
        if (VTQPDFEditArea* engineArea = now.front() ? now.front()->editArea() : nullptr) {
            const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
            if (kinds.text) {
                if (!editingSelectionString().isEmpty() || isSelecteditAreaWithPoint(P))
                    areaCommands();
                if (m_selectCharItem)
                    items << pasteItem;
            } else if (kinds.image || kinds.path) {
                areaCommands();
                items << separator(this);
            }
        }
    } else {
        areaCommands();
        items << separator(this);
    }
    // What is not offered goes now; what is offered belongs to the menu that shows it.
    for (QAction* item : {copyItem, pasteItem, pasteMatchItem, deleteItem, cutItem})
        if (!items.contains(item))
            delete item;
    return items;
}

// The editing state is read before endEditIsRemoveBlock runs, so it describes the page as it was
// clicked. The menu comes back even when it is empty, and the caller has to deal with that.
QMenu* TPDFEditPageTextWidget::menuForEvent(const QPointF& widgetPoint)
{
    const auto shown = page();
    const bool editing = isEditingPage(shown);
    endEditIsRemoveBlock();
    auto* menu = new QMenu(this);
    TPDFView* view = pdfView();
    if (editing && view) {
        const QPointF P = pagePointForWidgetPoint(widgetPoint);
        for (QAction* item : view->menuItemsEditingAtPoint(P, shown)) {
            // Reparenting makes the actions die with the menu; otherwise the offered ones would
            // pile up on the widget with each click. Actions with another parent keep their owner.
            if (item->parent() == this)
                item->setParent(menu);
            menu->addAction(item);
        }
    }
    return menu;
}

void TPDFEditPageTextWidget::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QMenu* menu = menuForEvent(event->pos());
    // popup() returns at once, so the menu has to delete itself on closing. An empty menu is never
    // shown and never closes, hence the explicit delete.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

// --- validation ---

bool TPDFEditPageTextWidget::validateMenuItem(const orlo::MenuItemRef& item)
{
    const QString& action = item.action;
    for (const char* always : {kCopy, kCut, kPaste, kPasteMatchStyle, kSelectAll})
        if (action == QLatin1String(always))
            return true;
    const auto shown = page();
    if (action == QLatin1String(kDelete))
        return isEditingPage(shown);
    if (action == QLatin1String(kUndo) || action == QLatin1String(kRedo)) {
        const bool back = action == QLatin1String(kUndo);
        // In the view the session's history answers, whichever page was edited last.
        if (TPDFView* view = pdfView())
            return back ? view->canEditTextUndo() : view->canEditTextRedo();
        // Without a view the engine page answers for itself; with no page or no engine page the
        // command stays disabled.
        bool can = false;
        if (shown)
            onEngine([&] {
                if (VTQPDFEditPage* edit = shown->editPage())
                    can = back ? edit->CanUndo() : edit->CanRedo();
            });
        return can;
    }
    return action == QLatin1String(kCutItem) || action == QLatin1String(kDeleteItem);
}

// Tells whether the name is known, not whether the command is enabled; that is left to
// validateMenuItem.
bool TPDFEditPageTextWidget::respondsToAction(const orlo::MenuItemRef& item) const
{
    for (const char* known : {kCopy, kCut, kPaste, kPasteMatchStyle, kSelectAll, kDelete, kUndo, kRedo, kCutItem,
                              kDeleteItem})
        if (item.action == QLatin1String(known))
            return true;
    return false;
}

bool TPDFEditPageTextWidget::validateAction(QAction& action)
{
    return validateMenuItem(orlo::MenuValidation::itemOf(action));
}

void TPDFEditPageTextWidget::performAction(QAction& action)
{
    const QString name = orlo::MenuValidation::itemOf(action).action;
    const QVariant carried = action.property(kPastePoint);
    // An action without the property yields an invalid variant and so no point at all, which keeps
    // it distinct from a real point at (0, 0).
    const std::optional<QPointF> at = carried.isValid() ? std::optional<QPointF>(carried.toPointF()) : std::nullopt;
    if (name == QLatin1String(kCopy))
        copy();
    else if (name == QLatin1String(kCut) || name == QLatin1String(kCutItem))
        cut();
    else if (name == QLatin1String(kPaste))
        paste(at);
    else if (name == QLatin1String(kPasteMatchStyle))
        pasteMatchStyle(at);
    else if (name == QLatin1String(kSelectAll))
        selectAll();
    else if (name == QLatin1String(kDelete) || name == QLatin1String(kDeleteItem))
        deleteSelection();
    else if (name == QLatin1String(kUndo) || name == QLatin1String(kRedo))
        stepSession(name == QLatin1String(kUndo));
}

// Picks the history the same way validateMenuItem does, so what is enabled is also what gets
// stepped.
void TPDFEditPageTextWidget::stepSession(bool back)
{
    if (TPDFView* view = pdfView())
        back ? view->editTextUndo() : view->editTextRedo();
    else
        back ? undo() : redo();
}
