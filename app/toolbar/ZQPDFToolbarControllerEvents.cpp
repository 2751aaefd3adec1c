// The main toolbar's input: mode tabs, drop-downs, the zoom select, the more and customise
// menus, the secondary and redaction bars and the mouse.

#include "toolbar/ZQPDFToolbarController.h"

#include "annotations/TPDFRedactAnnotation.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFViewFitting.h"
#include "menus/ComponentMenuItem.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQToolbarImages.h"
#include "toolbar/ZQToolbarItem.h"
#include "toolbar/ZQToolbarZoom.h"

#include <QPointer>
#include <QTimer>

// Derives the ticks of the customise menu from the items currently on the right side of the
// toolbar, so the menu opens showing the real state and not the ticks of an earlier visit.
void ZQPDFToolbarController::reloadCustomizeMenuStates()
{
    // Cleared before the manager check, so that without managers nothing is ticked rather than
    // stale entries staying on.
    for (const auto& entry : {undoRedo_Menuitem_Property, save_Menuitem_Property, fileInfo_Menuitem_Property,
                              batch_Menuitem_Property, tts_Menuitem_Property, ppt_Menuitem_Property,
                              print_Menuitem_Property, share_Menuitem_Property})
        entry->itemSelected = false;
    if (!managers())
        return;
    const ZQPDFToolbarManager& m = *toolbarManager;
    // Undo and redo both lead to the one shared entry, so either of them being present ticks it. A
    // toolbar with undo, redo and print therefore gives two ticks, not three.
    const QList<std::pair<ZQToolbarItem, std::shared_ptr<ComponentMenuitemProperty>>> pairs = {
        {m.undoProperty, undoRedo_Menuitem_Property}, {m.redoProperty, undoRedo_Menuitem_Property},
        {m.saveProperty, save_Menuitem_Property}, {m.fileInfo_Property, fileInfo_Menuitem_Property},
        {m.batchProperty, batch_Menuitem_Property}, {m.ttsProperty, tts_Menuitem_Property},
        {m.pptProperty, ppt_Menuitem_Property}, {m.printProperty, print_Menuitem_Property},
        {m.shareProperty, share_Menuitem_Property}};
    for (const ZQToolbarItem& item : m.validRightPropertys())
        for (const auto& [record, entry] : pairs)
            if (record == item)
                entry->itemSelected = true;
}

// Swaps the whole toolbar for the redaction bar while the sub tool mode is protectRedact, and
// swaps it back otherwise. It reads only the current sub tool mode, so it can be called again at
// any time after that mode changes.
void ZQPDFToolbarController::reloadSecondToolbarView()
{
    QWidget* bar = redactToolbar.view();
    if (viewManager && viewManager->subToolMode() == ZQPDFSubToolMode::protectRedact) {
        // The bar is placed over the full box, not in the secondary row. Qt hides a widget when
        // its parent changes, hence the explicit show further down.
        bar->setParent(contendBox);
        bar->setGeometry(contendBox->rect());
        redactToolbar.delegate = this;
        redactToolbar.refreshButtons();
        bar->show();
        // Brought to the front because the bar shares the box with the other children and must not
        // end up beneath them.
        bar->raise();
        mainToolbarContendView->hide();
    } else {
        bar->hide();
        // Detached while unused, so the box neither owns nor lays out the bar. It is hidden first,
        // since a widget without a parent would otherwise count as a window of its own.
        bar->setParent(nullptr);
        mainToolbarContendView->show();
    }
}

// --- mode tabs --------------------------------------------------------------------------------

void ZQPDFToolbarController::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab)
{
    // Turns a tab click into a mode change: ask for permission, drop the view tool and page
    // editing, reset the old mode's items, switch the mode, then refresh and notify. The steps
    // build on each other, so keep their order.
    if (!managers() || !tab)
        return;
    // The tab view may already show the clicked tab as selected, so a refusal refreshes the
    // toolbar from the unchanged mode.
    if (!itemClickedEnable(tab->identifier)) {
        reloadToolbarStates();
        return;
    }
    ZQPDFToolbarManager& m = *toolbarManager;
    ZQPDFViewManager& state = *viewManager;
    // A mode works with the plain select tool, so magnify, scroll and the like end here. The
    // delegate is told only when the tool really changed.
    if (state.viewToolsType() != ZQPDFViewToolsType::select) {
        state.setViewToolsType(ZQPDFViewToolsType::select);
        if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
            target->zqPDFToolbarControllerDidViewToolsChanged(this);
    }
    // Clicking the page tab itself is left out, because its own branch below turns page editing
    // off.
    if (tab != m.pageMode_Property && state.isPageEditMode()) {
        if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
            target->zqPDFToolbarControllerDidExitPageEditMode(this);
        state.setIsPageEditMode(false);
    }
    // Must run while toolMode still names the mode being left; after the switch below that mode is
    // no longer known here.
    resetSecondToolbarItems(state.toolMode());
    // A click on the active tab switches its mode off. With markup on, a markup click gives none,
    // while a form click gives form. Either way the sub tool of the former mode ends.
    const auto toggle = [&](ZQPDFToolsMode mode) {
        if (state.toolMode() == mode) {
            state.setToolMode(ZQPDFToolsMode::none);
            // Switching off leaves no tab selected, so the tab's own state is reset and the tabs
            // redrawn by hand.
            tab->state = ComponentState::normal;
            if (tabsView)
                tabsView->refreshItems();
        } else {
            state.setToolMode(mode);
        }
        state.setSubToolMode(ZQPDFSubToolMode::none);
    };
    // Tabs that need nothing beyond the toggle and a usage record. A further tab of this kind
    // takes only another row; one with extra steps needs its own branch below.
    const QList<std::tuple<std::shared_ptr<ComponentTabsProperty>, ZQPDFToolsMode, const char*>> plain = {
        {m.editMode_Property, ZQPDFToolsMode::edit, "Tbr_Edit"},
        {m.fillMode_Property, ZQPDFToolsMode::fill, "Tbr_Fill"},
        {m.convertMode_Property, ZQPDFToolsMode::convert, "Tbr_Convert"},
        {m.protectMode_Property, ZQPDFToolsMode::protect, "Tbr_Protect"},
        {m.toolsMode_Property, ZQPDFToolsMode::tools, "Tbr_Tools"},
        {m.scanMode_Property, ZQPDFToolsMode::scan, "Tbr_OCR"}};
    if (tab == m.markupMode_Property) {
        toggle(ZQPDFToolsMode::markup);
        state.setMarkup_ContinueEnable(false);
        record(QStringLiteral("Tbr_Markup"));
    } else if (tab == m.pageMode_Property) {
        // Page editing is kept twice, as a flag and as a tool mode. The flag decides here and the
        // mode follows, so the two must be changed together; that is why the toggle above is not
        // used.
        state.setIsPageEditMode(!state.isPageEditMode());
        if (state.isPageEditMode()) {
            state.setToolMode(ZQPDFToolsMode::pageEdit);
        } else {
            state.setToolMode(ZQPDFToolsMode::none);
            tab->state = ComponentState::normal;
            if (tabsView)
                tabsView->refreshItems();
        }
        state.setSubToolMode(ZQPDFSubToolMode::none);
        record(QStringLiteral("Tbr_PageEdit"));
    } else if (tab == m.formMode_Property) {
        toggle(ZQPDFToolsMode::form);
        // Runs after the toggle, so the alignment items are judged by the new mode.
        reloadFormAlignmentItemsState();
        record(QStringLiteral("Tbr_Form"));
    } else {
        // The trailing underscore keeps the binding from hiding the record method, which is called
        // inside the loop.
        for (const auto& [record_, mode, value] : plain) {
            if (tab == record_) {
                toggle(mode);
                record(QString::fromLatin1(value));
            }
        }
    }
    scrollSelectedTabToVisible();
    reloadToolbarStates();
    secondToolBar.layoutItems();
    // Comes last so that the delegate sees settled modes and refreshed bars.
    if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
        target->zqPDFToolbarControllerDidToolModeChanged(this);
}

// --- more menu --------------------------------------------------------------------------------

void ZQPDFToolbarController::tabsMoreButtonClicked(ComponentButton* sender)
{
    // The parent is needed because the button's geometry is given in its parent's coordinates,
    // which are then mapped to the window.
    if (!sender || !sender->parentWidget())
        return;
    QWidget* window = sender->window();
    const QPointF point = sender->parentWidget()->mapTo(window, sender->geometry().topLeft());
    for (const auto& entry : moreTabsItems) {
        entry->state = ComponentState::normal;
        entry->itemSelected = false;
    }
    showMenuGroup(moreTabsItems, point);
    // Has to follow showMenuGroup, which creates the group if needed and sets this flag to false.
    // A mode choice closes the menu, unlike a tick in the customise menu.
    customRightGroupView->clickedAutoHide = true;
}

void ZQPDFToolbarController::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> entry)
{
    if (!managers() || !entry)
        return;
    // One group widget serves both menus, so the entry itself tells which was open. For a
    // customise entry the list of right-side items is rebuilt from all ticks, not just adjusted
    // for the one clicked.
    if (customRightItems.contains(entry)) {
        ZQPDFToolbarManager& m = *toolbarManager;
        ZQToolbarItems chosen;
        // One tick adds two items, so undo and redo come and go together.
        if (undoRedo_Menuitem_Property->itemSelected)
            chosen << m.undoProperty << m.redoProperty;
        const QList<std::pair<std::shared_ptr<ComponentMenuitemProperty>, ZQToolbarItem>> rest = {
            {save_Menuitem_Property, m.saveProperty}, {fileInfo_Menuitem_Property, m.fileInfo_Property},
            {batch_Menuitem_Property, m.batchProperty}, {tts_Menuitem_Property, m.ttsProperty},
            {ppt_Menuitem_Property, m.pptProperty}, {print_Menuitem_Property, m.printProperty},
            {share_Menuitem_Property, m.shareProperty}};
        for (const auto& [menuEntry, item] : rest)
            if (menuEntry->itemSelected)
                chosen << item;
        const ZQToolbarItems& total = m.totalRightPropertys();
        const auto position = [&](const ZQToolbarItem& item) {
            const qsizetype at = total.indexOf(item);
            // An item missing from the full list gets the largest position and sorts to the end
            // instead of to the front, where -1 would put it.
            return at < 0 ? std::numeric_limits<qsizetype>::max() : at;
        };
        // The toolbar keeps the order of the full list, whatever order the entries were collected
        // in. If that list runs print, undo, redo, save, then ticking undo/redo, save and print
        // yields exactly that sequence.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&](const ZQToolbarItem& a, const ZQToolbarItem& b) { return position(a) < position(b); });
        // The new list is set before it is saved and before the views are rebuilt, as both work
        // from the manager. The limits come last, because a changed tick may have filled or freed
        // a place.
        m.setValidRightPropertys(chosen);
        m.saveValidRightPropertys();
        rebuildRightToolsView();
        updateCustomizeMenuLimits();
        return;
    }
    const QList<std::pair<std::shared_ptr<ComponentMenuitemProperty>, ZQPDFToolsMode>> modes = {
        {markup_Menuitem_Property, ZQPDFToolsMode::markup}, {edit_Menuitem_Property, ZQPDFToolsMode::edit},
        {form_Menuitem_Property, ZQPDFToolsMode::form}, {fill_Menuitem_Property, ZQPDFToolsMode::fill},
        {convert_Menuitem_Property, ZQPDFToolsMode::convert}, {protect_Menuitem_Property, ZQPDFToolsMode::protect},
        {tools_Menuitem_Property, ZQPDFToolsMode::tools}, {scan_Menuitem_Property, ZQPDFToolsMode::scan}};
    // Entries that are neither customise items nor modes end here, before any state is changed.
    const bool isMode = entry == page_Menuitem_Property
        || std::any_of(modes.begin(), modes.end(), [&](const auto& pair) { return pair.first == entry; });
    if (!isMode)
        return;
    ZQPDFViewManager& state = *viewManager;
    state.setViewToolsType(ZQPDFViewToolsType::select);
    // Choosing another mode leaves page editing first, and the delegate hears of it while the flag
    // is still set.
    if (entry != page_Menuitem_Property && state.isPageEditMode()) {
        if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
            target->zqPDFToolbarControllerDidExitPageEditMode(this);
        state.setIsPageEditMode(false);
    }
    // The page entry works as a switch: choosing it during page editing ends that mode and leaves
    // none.
    if (entry == page_Menuitem_Property) {
        state.setIsPageEditMode(!state.isPageEditMode());
        if (state.isPageEditMode()) {
            state.setToolMode(ZQPDFToolsMode::pageEdit);
        } else {
            state.setToolMode(ZQPDFToolsMode::none);
            entry->state = ComponentState::normal;
            if (tabsView)
                tabsView->refreshItems();
        }
    } else {
        // The mode is set outright. Choosing the mode that is already on keeps it on, whereas a
        // click on its tab switches it off.
        for (const auto& [menuEntry, mode] : modes)
            if (menuEntry == entry)
                state.setToolMode(mode);
    }
    if (tabsView)
        tabsView->refreshItems();
    // Sent once the mode is in place; the menu path reports the entry's identifier where the tab
    // path reports a mode change.
    clicked(entry->identifier);
    reloadToolbarStates();
    secondToolBar.layoutItems();
}

void ZQPDFToolbarController::componentGroupDidDismiss(ComponentGroup*)
{
    // Takes the more button out of its pressed look. The customise menu closes through here too,
    // where the reset does no harm as it only restores the normal state.
    if (const auto record = tabsMoreButton->properties()) {
        record->state = ComponentState::normal;
        tabsMoreButton->reloadData();
    }
}

// --- customise menu ---------------------------------------------------------------------------

void ZQPDFToolbarController::rightMouseUp(QPointF windowPoint)
{
    // Decides whether a right-click opens the customise menu. The point comes in window
    // coordinates and is mapped to the main row, so that it can be compared with the row's edges
    // and the more button.
    QWidget* window = m_view->window();
    const QPointF local = mainToolbarContendView->mapFrom(window, windowPoint.toPoint());
    // isHidden is true only when the container itself was hidden, not when merely a parent is
    // invisible, so this branch means that the more button is not in use.
    if (!tabsMoreContainer->isVisible() && tabsMoreContainer->isHidden()) {
        // With no mode on, any point handed in opens the menu; in a mode, the point must not lie
        // left of or above the main row.
        if (viewManager && viewManager->toolMode() == ZQPDFToolsMode::none)
            showCustomizeMenu(windowPoint);
        else if (local.x() >= 0 && local.y() >= 0)
            showCustomizeMenu(windowPoint);
        return;
    }
    // The button's geometry is relative to the container, so it is mapped through the container
    // into the main row's coordinates.
    const QRectF moreFrame = QRectF(tabsMoreContainer->mapTo(mainToolbarContendView, tabsMoreButton->geometry().topLeft()),
                                    tabsMoreButton->size());
    // The more button has a menu of its own, so a right-click on it does not open this one.
    if (!moreFrame.contains(local))
        showCustomizeMenu(windowPoint);
}

void ZQPDFToolbarController::showCustomizeMenu(QPointF windowPoint)
{
    // A second right-click while a menu is open is ignored; otherwise the ticks would be reloaded
    // and the group moved under the user's hand.
    if (customRightGroupView && customRightGroupView->isVisible())
        return;
    reloadCustomizeMenuStates();
    const MenuItems items = {ComponentMenuitemProperty::header(appLocalizedString(QStringLiteral("Customize Tool Bar"))),
                             undoRedo_Menuitem_Property, save_Menuitem_Property, ComponentMenuitemProperty::divider(),
                             fileInfo_Menuitem_Property, batch_Menuitem_Property, tts_Menuitem_Property,
                             ppt_Menuitem_Property, print_Menuitem_Property, share_Menuitem_Property};
    showMenuGroup(items, windowPoint);
    // Keeps the menu open after a click, so several items can be ticked in one visit.
    customRightGroupView->clickedAutoHide = false;
    // Called after the group has its entries, because the limits are announced entry by entry to
    // whatever is showing them.
    updateCustomizeMenuLimits();
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("RightClick"), QStringLiteral("RClick_Tbr"),
                                                     QStringLiteral("RClick_Tbr_Click"), 2);
}

qreal ZQPDFToolbarController::menuHeight(const MenuItems& items)
{
    // Starts with 8 for the frame and adds 36 per entry or header and 8 per divider. The customise
    // menu has a header, eight entries and one divider: 8 + 9 * 36 + 8 = 340. Other types add
    // nothing.
    qreal height = 8;
    for (const auto& item : items) {
        switch (item->type) {
        case MenuItemType::item:
        case MenuItemType::header:
            height += 36;
            break;
        case MenuItemType::divider:
            height += 8;
            break;
        default:
            break;
        }
    }
    return height;
}

void ZQPDFToolbarController::showMenuGroup(const MenuItems& items, QPointF windowPoint)
{
    // The entries outlive the menu, so a hover or pressed state from the last time it was open is
    // cleared here.
    for (const auto& item : items)
        item->state = ComponentState::normal;
    const qreal height = menuHeight(items);
    // The group is created without a parent and held weakly, hence the check on each call; a group
    // that still exists is reused with new size and entries.
    if (!customRightGroupView)
        customRightGroupView = new ComponentGroup;
    // The default for both menus. A caller that wants the menu to close on a click sets the flag
    // after this method returns.
    customRightGroupView->clickedAutoHide = false;
    customRightGroupView->resize(160, int(height));
    customRightGroupView->reloadData(true);
    customRightGroupView->groupDelegate = this;
    customRightGroupView->showWithPoint(QPointF(windowPoint.x(), windowPoint.y() - height), nullptr,
                                        ComponentGroupPositionType(0), m_view->window());
    customRightGroupView->updateGroupInfo(items, true);
}

void ZQPDFToolbarController::updateCustomizeMenuLimits()
{
    const MenuItems entries = {undoRedo_Menuitem_Property, save_Menuitem_Property, fileInfo_Menuitem_Property,
                               batch_Menuitem_Property, tts_Menuitem_Property, ppt_Menuitem_Property,
                               print_Menuitem_Property, share_Menuitem_Property};
    // Counts ticked entries, not buttons, so the limit below has to allow for undo/redo being a
    // single entry.
    const auto k = std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return entry->itemSelected; });
    // Six buttons at most, undo/redo counting as two.
    const qsizetype full = undoRedo_Menuitem_Property->itemSelected ? 5 : 6;
    // Only unticked entries are blocked when the row is full, so the user can always untick
    // something to make room.
    for (const auto& entry : entries)
        entry->isDisabled = k == full && !entry->itemSelected;
    // Five single buttons leave one place free, enough for any other entry but not for the two of
    // undo/redo, which would make seven.
    if (!undoRedo_Menuitem_Property->itemSelected && k == 5)
        undoRedo_Menuitem_Property->isDisabled = true;
    // Posted for all entries, since one tick can change the disabled state of others as well.
    for (const auto& entry : entries)
        postMenuItemUpdated(entry->identifier);
}

// --- drop-downs -------------------------------------------------------------------------------

void ZQPDFToolbarController::componentDropdownToolDidClickedSelf(ComponentDropdownTool* tool)
{
    // Opening a drop-down changes no state; just the share and view-tool ones leave a usage
    // record.
    if (!toolbarManager || !tool)
        return;
    if (tool->properties() == toolbarManager->shareProperty)
        record(QStringLiteral("Tbr_Share"));
    else if (tool->properties() == toolbarManager->toolsProperty)
        record(QStringLiteral("Tbr_Select_Exposure"));
}

void ZQPDFToolbarController::componentDropdownToolDidClicked(ComponentDropdownTool*,
                                                             std::shared_ptr<ComponentMenuitemProperty> entry)
{
    if (!managers() || !entry)
        return;
    ZQPDFToolbarManager& m = *toolbarManager;
    // The view tools exclude one another, so all ticks are dropped before the chosen entry gets
    // its own.
    if (m.toolsProperty->menuItemArr)
        for (const auto& item : *m.toolsProperty->menuItemArr) {
            item->itemSelected = false;
            item->state = ComponentState::normal;
        }
    entry->itemSelected = true;
    const QStringList viewTools = m.itemProperties(QStringLiteral("ZQPDFToolbar_View_Identifier"));
    if (viewTools.contains(entry->identifier)) {
        const QList<std::tuple<std::shared_ptr<ComponentMenuitemProperty>, ZQPDFViewToolsType, const char*>> tools = {
            {m.tools_selectProperty, ZQPDFViewToolsType::select, "Tbr_Select"},
            {m.tools_scrollProperty, ZQPDFViewToolsType::scroll, "Tbr_Scroll"},
            {m.tools_contentProperty, ZQPDFViewToolsType::contentSelection, "Tbr_ContentSelection"},
            {m.tools_magnifyProperty, ZQPDFViewToolsType::magnify, "Tbr_Magnify"},
            {m.tools_areaProperty, ZQPDFViewToolsType::areaZoom, "Tbr_AreaZoom"}};
        // Matched by identifier, not by pointer, in line with the identifier test that led here.
        for (const auto& [item, type, value] : tools) {
            if (item->identifier == entry->identifier) {
                viewManager->setViewToolsType(type);
                record(QString::fromLatin1(value));
            }
        }
        // Any tool other than select cannot run beside a sub tool, so the sub tool ends. Picking
        // magnify during a sub tool resets the items of the current mode but leaves that mode
        // itself on.
        if (viewManager->viewToolsType() != ZQPDFViewToolsType::select) {
            if (viewManager->subToolMode() != ZQPDFSubToolMode::none) {
                resetSecondToolbarItems(viewManager->toolMode());
                viewManager->setSubToolMode(ZQPDFSubToolMode::none);
                secondToolBar.relayoutItemViews();
            }
            reloadModeTabsState();
        }
        reloadToolsItemState();
        if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
            target->zqPDFToolbarControllerDidViewToolsChanged(this);
        return;
    }
    // Only the three share entries are passed on as commands; an entry of any other kind ends here
    // with just its tick changed.
    if (entry == m.share_PDF_Property || entry == m.share_Flatted_Property || entry == m.share_Original_Property)
        clicked(entry->identifier);
}

// --- zoom -------------------------------------------------------------------------------------

void ZQPDFToolbarController::setScale(double scale)
{
    if (pdfView)
        pdfView->setScaleFactor(scale);
}

void ZQPDFToolbarController::notifyScale()
{
    // Without a page view or without a delegate on it there is nobody to tell, and the call does
    // nothing.
    if (!pdfView)
        return;
    if (const auto target = pdfView->delegate())
        target->PDFViewScaleDidChanged(pdfView);
}

void ZQPDFToolbarController::componentSelectZoomDidReduceWithView(ComponentSelectZoom* view)
{
    // The step starts from the number in the field, not from the page view's scale, so a value
    // typed but not yet applied counts as the base.
    setScale(ZQToolbarZoom::reducedScale(ZQToolbarZoom::fieldScale(view->properties()->text)));
    notifyScale();
    record(QStringLiteral("Tbr_Pagesize"));
}

void ZQPDFToolbarController::componentSelectZoomDidAddWithView(ComponentSelectZoom* view)
{
    setScale(ZQToolbarZoom::addedScale(ZQToolbarZoom::fieldScale(view->properties()->text)));
    notifyScale();
    record(QStringLiteral("Tbr_Pagesize"));
}

void ZQPDFToolbarController::componentSelectZoomDidSelectWithView(ComponentSelectZoom* view,
                                                                  std::shared_ptr<ComponentMenuitemProperty> entry)
{
    // The preset sets the scale directly on the page view, so setScale is not involved and only
    // the notification follows.
    if (pdfView && entry)
        ZQPDFToolbarConfig::applyZoomPreset(*pdfView, entry->identifier);
    notifyScale();
    // A preset is a single command and not a lasting choice, so the select does not keep it as its
    // current entry.
    view->selItemProperty.reset();
    record(QStringLiteral("Tbr_Pagesize"));
}

void ZQPDFToolbarController::componentSelectZoomDidEndEditingWithView(ComponentSelectZoom* view)
{
    // Compares the typed scale with the real one. Leaving the field untouched normally lands
    // within 0.001, so rounding in the displayed text does not rescale the page; 1.0 against
    // 1.0004 is ignored.
    const double d = ZQToolbarZoom::fieldScale(view->properties()->text);
    const double c = pdfView ? pdfView->scaleFactor() : 0.0;
    if (std::abs(d - c) <= 0.001)
        return;
    // Zero and anything else below 0.01 is refused as a scale, and the select is reloaded from the
    // current state instead.
    if (d < 0.01) {
        reloadZoomSelect();
    } else {
        setScale(d);
        notifyScale();
    }
    record(QStringLiteral("Tbr_Pagesize"));
}

// --- secondary toolbar ------------------------------------------------------------------------

bool ZQPDFToolbarController::zqPDFSecToolbarControllerDidItemClickedEnable(ZQPDFSecToolbarController*,
                                                                          const ZQToolbarItem& item)
{
    // Only these three kinds carry an identifier that can be asked about; an item of another kind
    // is let through.
    const bool known = std::dynamic_pointer_cast<ComponentButtonProperty>(item)
        || std::dynamic_pointer_cast<ComponentMenuitemProperty>(item)
        || std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item);
    if (!known)
        return true;
    return itemClickedEnable(toolbarItemIdentifier(item));
}

void ZQPDFToolbarController::zqPDFSecToolbarControllerDidItemClicked(ZQPDFSecToolbarController*, const ZQToolbarItem& item)
{
    // Using a secondary item ends a special view tool such as scroll or magnify, and the drop-down
    // is redrawn to show select again.
    if (viewManager && viewManager->viewToolsType() != ZQPDFViewToolsType::select) {
        viewManager->setViewToolsType(ZQPDFViewToolsType::select);
        toolsView->reloadData();
    }
    // Buttons and menu entries are plain commands: the toolbar is refreshed, then the identifier
    // goes out. Drop-downs are handled below, where most clicks just open the list.
    if (std::dynamic_pointer_cast<ComponentButtonProperty>(item) || std::dynamic_pointer_cast<ComponentMenuitemProperty>(item)) {
        reloadToolbarStates();
        clicked(toolbarItemIdentifier(item));
        return;
    }
    const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item);
    if (!tool)
        return;
    // The form's more menu sends no command here. Its show-names entry gets a tick that matches
    // the page view just before it is seen; without a page view there is none.
    if (tool->identifier == QLatin1String("ZQPDFToolbar_form_More_Identifier")) {
        if (toolbarManager) {
            auto& names = *toolbarManager->form_ShowName_Property;
            names.righticon = pdfView && pdfView->showFormFieldName()
                ? ZQToolbarImages::named(QStringLiteral("tick_Green"))
                : std::nullopt;
        }
        return;
    }
    static const QStringList editors = {
        QStringLiteral("ZQPDFToolbar_edit_Watermark_Identifier"), QStringLiteral("ZQPDFToolbar_edit_BG_Identifier"),
        QStringLiteral("ZQPDFToolbar_edit_HF_Identifier"), QStringLiteral("ZQPDFToolbar_edit_Bates_Identifier")};
    // These four drop-downs also act as commands of their own. A running sub tool is ended and its
    // selection redrawn before the command goes out; other drop-downs fall through with no further
    // effect.
    if (editors.contains(tool->identifier)) {
        if (viewManager && viewManager->subToolMode() != ZQPDFSubToolMode::none) {
            viewManager->setSubToolMode(ZQPDFSubToolMode::none);
            secondToolBar.refreshSelectedItem();
        }
        clicked(tool->identifier);
    }
}

void ZQPDFToolbarController::zqPDFSecToolbarControllerDidSelectTextDidBeginEditing(ZQPDFSecToolbarController*, QObject* object)
{
    if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
        target->zqPDFToolbarControllerDidSelectTextDidBeginEditing(this, object);
}

void ZQPDFToolbarController::zqPDFSecToolbarControllerDidSelectTextDidChange(ZQPDFSecToolbarController*, QObject* object)
{
    if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
        target->zqPDFToolbarControllerDidSelectTextDidChange(this, object);
}

void ZQPDFToolbarController::zqPDFSecToolbarControllerDidSelectTextDidEndEditing(ZQPDFSecToolbarController*, QObject* object)
{
    if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
        target->zqPDFToolbarControllerDidSelectTextDidEndEditing(this, object);
}

// --- redaction bar ----------------------------------------------------------------------------

void ZQPDFToolbarController::redactToolbarControllerDidButtonClickWithController(ZQRedactToolbarController*, int buttonIndex)
{
    switch (buttonIndex) {
    case ZQRedactToolbarController::properties:
        clicked(QStringLiteral("ZQPDFToolbar_protect_redact_Property_Identifier"));
        break;
    case ZQRedactToolbarController::apply:
        // The alert waits for the next turn of the event loop, so the button's click handler has
        // returned before a dialog opens. With this as context, the call is dropped if the
        // controller is destroyed first.
        QTimer::singleShot(0, this, [this] { showApplyRedactionAlert(); });
        break;
    case ZQRedactToolbarController::exit:
        // The question is asked only when marks would be left unapplied; with none in the
        // document, leaving is immediate.
        if (documentHasRedactions())
            QTimer::singleShot(0, this, [this] { showExitRedactionAlert(); });
        else
            exitRedaction();
        break;
    case ZQRedactToolbarController::mark:
        clicked(QStringLiteral("ZQPDFToolbar_protect_redact_Identifier"));
        break;
    case ZQRedactToolbarController::whiteOut:
        clicked(QStringLiteral("ZQPDFToolbar_protect_redactWhite_Identifier"));
        break;
    default:
        break;
    }
}

bool ZQPDFToolbarController::documentHasRedactions() const
{
    // Looks through the pages in order and stops at the first redaction annotation. Without one it
    // visits the whole document, so avoid calling it on every refresh. No page view or no document
    // counts as no redactions.
    const auto document = pdfView ? pdfView->document() : nullptr;
    if (!document)
        return false;
    for (uint64_t i = 0; i < document->pageCount(); ++i) {
        const auto page = document->pageAtIndex(i);
        // A page that cannot be had, or that has no annotation list, is skipped and does not end
        // the search.
        if (!page || !page->annotations())
            continue;
        for (const auto& annotation : *page->annotations())
            if (std::dynamic_pointer_cast<TPDFRedactAnnotation>(annotation))
                return true;
    }
    return false;
}

void ZQPDFToolbarController::exitRedaction()
{
    // The sub tool mode is cleared first, so that the item reset, the exit command and the refresh
    // all work with redaction already off. The tool mode is not touched.
    if (viewManager)
        viewManager->setSubToolMode(ZQPDFSubToolMode::none);
    resetSecondToolbarItems(ZQPDFToolsMode::protect);
    clicked(QStringLiteral("ZQPDFToolbar_protect_redact_Exit_Identifier"));
    reloadToolbarStates();
}

void ZQPDFToolbarController::showExitRedactionAlert()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The user has earlier chosen not to be asked, so redaction ends straight away.
    if (store.contains(kExitRedactAlertKey)) {
        exitRedaction();
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    alert.message = appLocalizedString(QStringLiteral(
        "There are unapplied redactions in this file. Any content associated with them will not be redacted until applied."));
    alert.buttons = {appLocalizedString(QStringLiteral("Exit")), appLocalizedString(QStringLiteral("Cancel"))};
    // An index into the buttons above: closing the alert counts as Cancel, and redaction stays on.
    alert.cancelButton = 1;
    alert.suppressionTitle = appLocalizedString(QStringLiteral("Do not show this message again"));
    // The key is written only for a ticked box, since its mere presence silences the alert. The
    // lambda captures nothing, so it does not depend on the controller still being alive.
    alert.suppressionAnswer = [](bool suppressed) {
        if (!suppressed)
            return;
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(kExitRedactAlertKey, QStringLiteral("YES"));
        settings.synchronize();
    };
    // The answer may arrive after the tab has closed; the weak pointer turns it into a no-op then.
    QPointer<ZQPDFToolbarController> self = this;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [self](int button) {
        if (self && button == 0)
            self->exitRedaction();
    });
}

void ZQPDFToolbarController::showApplyRedactionAlert()
{
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    alert.message = appLocalizedString(QStringLiteral("This action will permanently remove the redacted information from this document."));
    alert.informativeText = appLocalizedString(
        QStringLiteral("After you save this document, you will not be able to retrieve the redacted information."));
    alert.buttons = {appLocalizedString(QStringLiteral("Apply")), appLocalizedString(QStringLiteral("Save as new file")),
                     appLocalizedString(QStringLiteral("Cancel"))};
    // Closed unanswered, nothing is redacted.
    alert.cancelButton = 2;
    QPointer<ZQPDFToolbarController> self = this;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [self](int button) {
        if (!self)
            return;
        // Apply leaves redaction mode before the command goes out, in the same order as
        // exitRedaction but with the apply identifier.
        if (button == 0) {
            if (self->viewManager)
                self->viewManager->setSubToolMode(ZQPDFSubToolMode::none);
            self->resetSecondToolbarItems(ZQPDFToolsMode::protect);
            self->clicked(QStringLiteral("ZQPDFToolbar_protect_redact_Apply_Identifier"));
            self->reloadToolbarStates();
        } else if (button == 1) {
            // Saving as a new file does not change the sub tool mode here, so redaction stays on
            // in this document. Cancel, index 2, matches neither branch and does nothing.
            self->clicked(QStringLiteral("ZQPDFToolbar_protect_redact_ApplySaveAs_Identifier"));
            self->reloadToolbarStates();
        }
    });
}

void ZQPDFToolbarController::imageColorChangedNoti()
{
    // The images are renewed before the item views are laid out again, so that the views pick up
    // the new ones.
    if (toolbarManager)
        toolbarManager->reloadMarkupPropertyImages();
    secondToolBar.relayoutItemViews();
}
