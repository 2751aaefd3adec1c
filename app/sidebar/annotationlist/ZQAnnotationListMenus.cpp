// The annotation list's header buttons, its pop-up menus and their dispatcher, the order and
// expand or collapse all.
#include "sidebar/annotationlist/ZQAnnotationListController.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationListImages.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "annotations/list/ZQNoteOutlineFilterViewController.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "pdfview/TPDFListView.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "widgets/ZQShortcutText.h"

#include <QMenu>
#include <QWidgetAction>

namespace L = TPDFAnnotationListLookups;

namespace {
constexpr double kMenuWidth = 200;

// One review state as both state menus use it. `key` is the lookup text for the title and also the
// identifier in `reviewStateItems`; `identifier` is used in the context menu's Status submenu.
// `componentGroupDidSelect` matches each against its own field, so the two must not be swapped.
struct StateEntry {
    const char* key;
    const char* identifier;
    const char* icon;
    // The number compared with a reply's `getAnnotState()` and written when the entry is chosen.
    // It does not follow the menu order: None comes first with 6, Accepted second with 2.
    int64_t state;
};
// The review states in menu order.
constexpr StateEntry kStates[] = {
    {"None", "BOTAMenuIdentifier_Annotation_RepStateNone", "ZQNImageNameBotaNoteStateNone", 6},
    {"Accepted", "BOTAMenuIdentifier_Annotation_RepStateAccepted", "ZQNImageNameBotaNoteStateAccepted", 2},
    {"Rejected", "BOTAMenuIdentifier_Annotation_RepStateRejected", "ZQNImageNameBotaNoteStateRejected", 3},
    {"Cancelled", "BOTAMenuIdentifier_Annotation_RepStateCancelled", "ZQNImageNameBotaNoteStateCancelled", 4},
    {"Completed", "BOTAMenuIdentifier_Annotation_RepStateCompleted", "ZQNImageNameBotaNoteStateCompleted", 5},
};

// Builds a plain, enabled entry. Only the title is localized; the identifier stays as given, so
// the dispatcher's comparisons do not depend on the language. `represented` travels with the entry
// and comes back in `componentGroupDidSelect`; when left out it is an invalid QVariant, which the
// dispatcher takes as "no rows attached".
std::shared_ptr<ComponentMenuitemProperty> entry(const char* title, const char* identifier, QVariant represented = {},
                                                 std::optional<QString> key = std::nullopt)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, key,
                                                       appLocalizedString(QString::fromLatin1(title)),
                                                       QString::fromLatin1(identifier), represented);
}

std::optional<QImage> checkMark()
{
    return ZQAnnotationListImages::named(QStringLiteral("ZQNImageNameMenuSelect"));
}

// A null pointer gives false, since `dynamic_cast` of null yields null.
bool isNoteOrFreeText(const TPDFAnnotation* a)
{
    return dynamic_cast<const TPDFFreeTextAnnotation*>(a) || dynamic_cast<const TPDFTextAnnotation*>(a);
}
}  // namespace

// Starts from 8 and adds 36 for an entry and 8 for a divider. A lone Delete entry gives 44; the
// six entries of the more menu give 8 + 6 * 36 = 224. Submenu entries are not counted, as only the
// top level is walked, so a change of row heights has to be made here too.
double ZQAnnotationListController::menuHeight(const MenuItems& items)
{
    double height = 8;
    for (const auto& item : items)
        height += item->type == MenuItemType::divider ? 8 : 36;
    return height;
}

// Replaces the group held in `slot` with a new one and shows it at a point in window coordinates.
// The slot is more than an owner's note: `componentGroupDidSelect` finds out which menu was used
// by comparing the reporting group with the slots, so it is filled before the group is shown.
void ZQAnnotationListController::showGroup(QPointer<ComponentGroup>& slot, const MenuItems& items, double width,
                                           const QPointF& windowPoint)
{
    // `deleteLater` rather than `delete`, because a menu may be opened from within a call the old
    // group is still making. The QPointer is empty if that group has already been destroyed.
    if (slot)
        slot->deleteLater();
    auto* group = new ComponentGroup();
    slot = group;
    group->groupDelegate = this;
    group->setGeometry(310, 0, int(width), int(menuHeight(items)));
    group->updateGroupInfo(items, true);
    QWidget* window = view()->window();
    group->showWithPoint(QPointF(windowPoint.x(), windowPoint.y()), nullptr, ComponentGroupPositionType::below, window);
}

void ZQAnnotationListController::componentButtonAction(ComponentButton* sender)
{
    if (sender == searchButton) {
        annotManager.isSearchMode = true;
        updateSearchMode();
        reloadList();
    } else if (sender == sortButton) {
        showFilterMenu();
    } else if (sender == moreButton) {
        showMoreMenu();
    }
}

// Shows the filter sheet inside a QMenu through a QWidgetAction. `popup` returns at once, so the
// sheet's callbacks run long after this method and hold the controller and the menu through
// QPointers. Hiding the menu does not delete it; the next call does that.
void ZQAnnotationListController::showFilterMenu()
{
    if (noteFilterMenu)
        noteFilterMenu->deleteLater();
    auto* menu = new QMenu(view());
    noteFilterMenu = menu;
    auto* sheet = new ZQNoteOutlineFilterViewController(menu);
    sheet->listView = pdfView.data();
    sheet->reloadData(annotManager.documentAnnotations);
    QPointer<ZQAnnotationListController> self(this);
    QPointer<QMenu> weakMenu(menu);
    // Puts the sort button back to its normal look. It is reached from apply, from cancel and from
    // `aboutToHide`, so it may run twice for one closing, which does no harm as it sets the same
    // state again.
    auto resetSortButton = [self] {
        if (!self)
            return;
        if (auto properties = self->sortButton->properties())
            properties->state = ComponentState::normal;
        self->sortButton->reloadData();
    };
    sheet->applyFilterCallback = [self, weakMenu, resetSortButton](const QStringList&, const QList<QColor>&,
                                                                   const QStringList&, bool) {
        if (weakMenu)
            weakMenu->close();
        if (!self)
            return;
        self->updateFilterButtonImage();
        resetSortButton();
        // The manager rebuilds its models under the new filter first; `reloadList` then shows
        // them. In the other order the list would be filled from the models of the old filter.
        self->annotManager.reloadData();
        self->reloadList();
    };
    sheet->cancelCallback = [self, weakMenu, resetSortButton](bool flag) {
        // A false flag leaves the menu open and the button as it is.
        if (!flag || !self)
            return;
        self->updateFilterButtonImage();
        resetSortButton();
        if (weakMenu)
            weakMenu->close();
    };
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(sheet->view());
    menu->addAction(action);
    // Covers the ways of closing that go through neither callback, such as a click outside the
    // menu or Escape.
    connect(menu, &QMenu::aboutToHide, this, [resetSortButton] { resetSortButton(); });
    menu->popup(sortButton->mapToGlobal(QPoint(-130, 30)));
}

// The states as a flat menu for one row, with the tick on the entry whose number equals `current`;
// with 3 that is Rejected, and a number not in the table ticks none. The entries carry no index
// paths: the dispatcher takes the target from `editedListItem` instead.
MenuItems ZQAnnotationListController::reviewStateItems(int64_t current) const
{
    MenuItems items;
    for (const StateEntry& state : kStates) {
        auto item = std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal,
            ZQAnnotationListImages::named(QString::fromLatin1(state.icon)),
            state.state == current ? checkMark() : std::nullopt, std::nullopt,
            appLocalizedString(QString::fromLatin1(state.key)), QString::fromLatin1(state.key), QVariant());
        items.append(item);
    }
    return items;
}

// Builds the menu for the given rows: none gives no entries, two or more give Delete alone, and
// one gives the full menu. The index paths are copied into the entries, so a choice acts on the
// rows the menu was opened for even if the selection changes meanwhile.
MenuItems ZQAnnotationListController::contextMenuItems(const ZQIndexPathSet& indexPaths) const
{
    const QVariant represented = QVariant::fromValue(indexPaths);
    if (indexPaths.empty())
        return {};
    if (indexPaths.size() >= 2)
        return {entry("Delete", "BOTAMenuIdentifier_Annotation_DeleteMuteRep", represented, ZQShortcutText::nativeText(QStringLiteral("\u232B")))};
    // Exactly one path is left at this point, so `begin()` is valid. The model can still be
    // absent, which yields an empty menu.
    const auto model = infoModelAt(*indexPaths.begin());
    if (!model || !model->annotation)
        return {};
    const TPDFAnnotation* annotation = model->annotation.get();
    MenuItems items;
    if (!isNoteOrFreeText(annotation))
        items.append(entry("Edit", "BOTAMenuIdentifier_Annotation_EditNote", represented));
    items.append(entry("Reply", "BOTAMenuIdentifier_Annotation_AddRep", represented));
    const auto marked = L::markedStateReply(annotation);
    // The title names the state the choice leads to, not the present one. A missing mark reply
    // counts as unmarked, so such an annotation gets "Marked". Both titles share one identifier,
    // handled by `toggleMark`.
    items.append(entry(marked && marked->getAnnotState() != L::kUnmarkedState ? "Unmarked" : "Marked",
                       "BOTAMenuIdentifier_Annotation_AddMark", represented));
    // The parent entry gets no index paths; they go on its sub-entries. Choosing Status itself
    // therefore ends at the dispatcher's `canConvert` check without an effect.
    auto status = entry("Status", "BOTAMenuIdentifier_Annotation_RepState");
    const auto review = L::reviewStateReply(annotation);
    const int64_t state = review ? review->getAnnotState() : L::kNoReviewState;
    for (const StateEntry& s : kStates) {
        auto sub = entry(s.key, s.identifier, represented);
        if (s.state == state)
            sub->righticon = checkMark();
        status->subPropertys.append(sub);
    }
    items.append(status);
    items.append(ComponentMenuitemProperty::divider());
    items.append(entry(model->isExpand ? "Collapse" : "Expand", "PDFViewMenuIdentifier_Normal_ShowPopUI", represented));
    items.append(ComponentMenuitemProperty::divider());
    if (isNoteOrFreeText(annotation) || dynamic_cast<const TPDFMarkupAnnotation*>(annotation))
        items.append(entry("Copy Text", "PDFViewMenuIdentifier_Normal_Copy", represented, ZQShortcutText::nativeText(QStringLiteral("\u2318C"))));
    items.append(entry("Delete", "PDFViewMenuIdentifier_Normal_Delete", represented, ZQShortcutText::nativeText(QStringLiteral("\u232B"))));
    return items;
}

// `point` is relative to the visible part of the list, `global` to the screen. The first finds the
// row, the second places the menu. Nothing opens in page-edit mode or away from a row.
void ZQAnnotationListController::rightMouseUp(const QPoint& point, const QPoint& global)
{
    if (viewManager && viewManager->toolMode() == ZQPDFToolsMode::pageEdit)
        return;
    // Adds the scroll offset to get list coordinates: with the list scrolled down by 300, a click
    // at y 50 looks up y 350.
    const auto path = collectionView->indexPathForItemAtPoint(QPointF(point) + collectionView->visibleRect().topLeft());
    if (!path)
        return;
    ZQIndexPathSet paths{*path};
    // A click on a selected row acts on the whole selection. A click on another row acts on that
    // row alone and leaves the selection untouched; `isRightMouseUp` marks the row until
    // `componentGroupDidDismiss` clears it. The row view may be absent, hence the null test.
    if (collectionView->selectionIndexPaths().count(*path)) {
        paths = collectionView->selectionIndexPaths();
    } else if (ZQAnnotationListItem* item = collectionView->itemAtIndexPath(*path)) {
        item->isRightMouseUp = true;
        item->updateBackgroundColor();
    }
    const QPoint windowPoint = view()->window()->mapFromGlobal(global);
    showContextMenu(windowPoint, paths);
}

void ZQAnnotationListController::showContextMenu(const QPoint& windowPoint, const ZQIndexPathSet& indexPaths)
{
    const MenuItems items = contextMenuItems(indexPaths);
    if (items.isEmpty() && !indexPaths.empty())
        return;
    // The point handed over lies one menu height below the click: for a lone Delete entry, 44
    // high, a click at y 100 gives 144.
    showGroup(rightGroupView, items, kMenuWidth, QPointF(windowPoint.x(), windowPoint.y() + menuHeight(items)));
}

// Sums up the shown pages before building the entries. `empty` stays true when there are no pages
// or none of them has annotations, and it disables what needs annotations. The expanded test is
// the same as in `expandOrCollapseAll`; keep both alike, or the title would promise the opposite
// of what happens.
MenuItems ZQAnnotationListController::moreMenuItems() const
{
    bool empty = true;
    bool anyExpanded = false;
    for (const auto& page : shownPageModels()) {
        empty = empty && page->annotationModels.empty();
        anyExpanded = anyExpanded || page->isExpand;
    }
    auto expand = entry(anyExpanded ? "Collapse All" : "Expand All", "BOTAMenuIdentifier_Annotation_Expand");
    expand->isDisabled = empty;
    auto sort = entry("Sort", "BOTAMenuIdentifier_Annotation_Sort");
    // The position in this array is compared with the number of the current `ZQAnnotSortType`, so
    // the order here must follow the enum's values or the tick lands on the wrong entry.
    const std::pair<const char*, const char*> orders[] = {{"By Page", "BOTAMenuIdentifier_Annotation_SortPage"},
                                                          {"By Time - Ascending", "BOTAMenuIdentifier_Annotation_SortAscTime"},
                                                          {"By Time - Descending", "BOTAMenuIdentifier_Annotation_SortDesTime"}};
    for (int i = 0; i < 3; ++i) {
        auto sub = entry(orders[i].first, orders[i].second);
        sub->isDisabled = empty;
        if (int(annotManager.noteSortType) == i)
            sub->righticon = checkMark();
        sort->subPropertys.append(sub);
    }
    auto exportItem = entry("Export Annotations", "BOTAMenuIdentifier_Annotation_Export");
    exportItem->isDisabled = empty;
    auto removeAll = entry("Remove All Annotations", "BOTAMenuIdentifier_Annotation_RemoveAll");
    removeAll->isDisabled = empty;
    auto deleteReplies = entry("Delete All Reply", "BOTAMenuIdentifier_Annotation_DeleteRep");
    deleteReplies->isDisabled = empty;
    auto importItem = entry("Import Annotations", "BOTAMenuIdentifier_Annotation_Improt");
    // Importing needs a document but no annotations, so it stays available on an empty list.
    importItem->isDisabled = !document();
    return {expand, sort, importItem, exportItem, removeAll, deleteReplies};
}

void ZQAnnotationListController::showMoreMenu()
{
    const MenuItems items = moreMenuItems();
    const double height = menuHeight(items);
    QWidget* window = view()->window();
    // The button's geometry is relative to its parent, so mapping it from `headerView` holds as
    // long as the button sits directly in that view. The anchor is the middle of the button's
    // right edge; half the menu's height, 112 for six entries, is then added to y.
    const QPointF anchor = headerView->mapTo(window, QPointF(moreButton->geometry().right(), moreButton->geometry().center().y()));
    showGroup(moreGroupView, items, kMenuWidth, QPointF(anchor.x(), anchor.y() + height / 2));
}

// The type has to be stored before the manager reloads, and the manager has to reload before the
// list reads its models.
void ZQAnnotationListController::setSortType(ZQAnnotSortType type)
{
    annotManager.noteSortType = type;
    annotManager.reloadData();
    reloadList();
}

// One expanded page is enough to make this a collapse: with one of three pages open, the first
// call closes all three and the next opens them. Only the page flags decide, but the annotation
// flags are set along with them.
void ZQAnnotationListController::expandOrCollapseAll()
{
    bool anyExpanded = false;
    for (const auto& page : shownPageModels())
        anyExpanded = anyExpanded || page->isExpand;
    const bool expand = !anyExpanded;
    for (const auto& page : shownPageModels()) {
        page->isExpand = expand;
        for (const auto& model : page->annotationModels) {
            model->isExpand = expand;
            // Collapsing also ends reply and note editing in the models, so that no editor remains
            // marked as open in a collapsed row. Expanding leaves these flags alone.
            if (!expand) {
                for (const auto& reply : model->replyAnnotationModels)
                    reply->isReplyEditing = false;
                model->isContentEditing = false;
            }
        }
    }
    reloadList();
}

// Sorts a choice by the group that reports it: the state menu of a row, the context menu, then
// whatever remains by identifier alone. The `group &&` tests matter because an empty slot yields
// null, which would otherwise equal a null group.
void ZQAnnotationListController::componentGroupDidSelect(ComponentGroup* group,
                                                         std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (group && group == groupView.data()) {
        if (!editedListItem || !editedListItem->annotInfoModel || !editedListItem->annotInfoModel->annotation)
            return;
        if (item) {
            for (const StateEntry& state : kStates) {
                if (item->identifier != QLatin1String(state.key))
                    continue;
                // Gated like every other change the list makes.
                const auto model = editedListItem->annotInfoModel;
                const int64_t value = state.state;
                // `editedListItem` is cleared below, so the lambda keeps its own hold on what it
                // needs: the model by shared pointer, the row by QPointer. It thus works even if
                // it is run after this method has returned, or after the row is gone.
                QPointer<ZQAnnotationListItem> row = editedListItem;
                withPermission(false, [this, model, value, row] {
                    writeReviewState(model, value);
                    if (row)
                        row->reloadData();
                });
            }
        }
        // Also reached with a null item or an unmatched one: the row is refreshed and forgotten
        // either way.
        editedListItem->reloadData();
        editedListItem = nullptr;
        return;
    }
    if (!item)
        return;
    const QString& id = item->identifier;
    if (group && group == rightGroupView.data()) {
        // Without index paths there is no row to act on, as for the Status parent entry.
        if (!item->representedObject.canConvert<ZQIndexPathSet>())
            return;
        const auto paths = item->representedObject.value<ZQIndexPathSet>();
        if (id == QLatin1String("BOTAMenuIdentifier_Annotation_DeleteMuteRep") ||
            id == QLatin1String("PDFViewMenuIdentifier_Normal_Delete"))
            removeAnnotations(paths);
        else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_AddMark"))
            toggleMark(paths);
        else if (id == QLatin1String("PDFViewMenuIdentifier_Normal_ShowPopUI"))
            toggleExpand(paths);
        else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_AddRep"))
            addReply(paths);
        else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_EditNote"))
            editNote(paths);
        else if (id == QLatin1String("PDFViewMenuIdentifier_Normal_Copy"))
            copyText(paths);
        // Returns for unmatched identifiers too. The review states are matched only further down,
        // for a group other than `rightGroupView`.
        return;
    }
    // Entries of the more menu carry no index paths, so they skip this block and reach the
    // identifier chain below. Its Sort parent entry matches nothing there and has no effect.
    if (item->representedObject.canConvert<ZQIndexPathSet>()) {
        for (const StateEntry& state : kStates) {
            if (id == QLatin1String(state.identifier)) {
                setReviewState(item->representedObject.value<ZQIndexPathSet>(), state.state);
                return;
            }
        }
    }
    if (id == QLatin1String("BOTAMenuIdentifier_Annotation_Expand"))
        expandOrCollapseAll();
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_SortPage"))
        setSortType(ZQAnnotSortType::page);
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_SortAscTime"))
        setSortType(ZQAnnotSortType::timeAscending);
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_SortDesTime"))
        setSortType(ZQAnnotSortType::timeDescending);
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_Improt"))
        importNotes();
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_Export"))
        exportNotes();
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_RemoveAll"))
        removeAllAnnotations();
    else if (id == QLatin1String("BOTAMenuIdentifier_Annotation_DeleteRep"))
        removeAllReplyAnnotations();
}

// Runs for whichever group was dismissed and resets the visible rows. Only rows marked by a right
// click get their background redrawn, while the state frame is refreshed on each row, after
// `contentMarkGroupShow` has been switched off.
void ZQAnnotationListController::componentGroupDidDismiss(ComponentGroup*)
{
    for (ZQAnnotationListItem* item : collectionView->visibleItems()) {
        if (item->isRightMouseUp) {
            item->isRightMouseUp = false;
            item->updateBackgroundColor();
        }
        item->contentMarkGroupShow = false;
        item->updateContentMarkView(ComponentMouseState::exited);
    }
}
