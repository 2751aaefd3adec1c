/*
 * Builds a PDF window's toolbar and keeps it in step with the viewer's modes: left tools, a strip
 * of mode tabs, a right-hand row and a second bar below. viewManager holds the modes, and
 * toolbarManager holds the property records that the widgets draw from. A click changes
 * viewManager, is passed to the delegate by identifier, and ends in reloadToolbarStates, which
 * writes the modes back into the records and redraws. The constructor makes the widgets without
 * managers; both managers have to be set before setUpToolbar, which makes the tabs and fills the
 * rows. Widths are measured first, and applyGeometry then places the parts from them.
 */
#include "toolbar/ZQPDFToolbarController.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentDivider.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQToolbarImages.h"
#include "toolbar/ZQToolbarItem.h"
#include "toolbar/ZQToolbarZoom.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {
using MenuItem = std::shared_ptr<ComponentMenuitemProperty>;

// The text is translated once, as the item is made, whereas modeItem keeps its English text as a
// key for later lookups.
MenuItem customiseItem(const char* text, const char* identifier)
{
    return std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, true, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(QString::fromUtf8(text)), QString::fromLatin1(identifier), QVariant());
}

MenuItem modeItem(const char* text, const char* identifier)
{
    auto item = std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        QString::fromUtf8(text), QString::fromLatin1(identifier), QVariant());
    // This is the lookup key nameItemsOutsideTheTabs translates from, so text can be overwritten
    // at each language change without losing the original.
    item->englishTitle = QString::fromUtf8(text);
    return item;
}

// Each call makes a new record, so the divider of the left tools and those of the right row share
// no state.
std::shared_ptr<ComponentDividerProperty> newDivider()
{
    return std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1.0);
}

// The tooltips of the right-side buttons: the key's text, then the shortcut as typed here.
struct RightTooltip {
    // Compared with the identifier in a button's record; an entry whose button is not in the row
    // has no effect.
    const char* identifier;
    const char* key;
    // Display text, appended without translation; it binds no key. It is empty for a button that
    // shows no shortcut.
    const char* shortcut;
};
// reloadRightToolsView looks each button up here and joins text and shortcut as they stand. Where
// the lookup returns the key unchanged, save shows "Save(Ctrl+S)" and batch shows "Batch Tools". A
// new right-side button needs a row here to get a tooltip that way; the share dropdown gets its
// own in that method.
const RightTooltip kRightTooltips[] = {
    {"ZQPDFToolbar_rightView_Identifier", "Properties Panel", "(F4)"},
    {"ZQPDFToolbar_undo_Identifier", "Undo", "(Ctrl+Z)"},
    {"ZQPDFToolbar_redo_Identifier", "Redo", "(Shift+Ctrl+Z)"},
    {"ZQPDFToolbar_save_Identifier", "Save", "(Ctrl+S)"},
    {"ZQPDFToolbar_batch_Identifier", "Batch Tools", ""},
    {"ZQPDFToolbar_tts_Identifier", "TTS", ""},
    {"ZQPDFToolbar_ppt_Identifier", "Play from Current", "(Ctrl+Return)"},
    {"ZQPDFToolbar_print_Identifier", "Print", "(Ctrl+P)"},
    {"ZQPDFToolbar_fileInfo_Identifier", "File Information", "(Ctrl+D)"},
};
}  // namespace

// Makes the widget tree and the menu items, which need no manager. The tabs, the button records
// and the contents of the right row follow in setUpToolbar.
ZQPDFToolbarController::ZQPDFToolbarController()
    : undoRedo_Menuitem_Property(customiseItem("Undo / Redo", "undoRedo_Menuitem_PropertyKey")),
      save_Menuitem_Property(customiseItem("Save", "save_Menuitem_PropertyKey")),
      fileInfo_Menuitem_Property(customiseItem("File Information", "fileInfo_Menuitem_PropertyKey")),
      batch_Menuitem_Property(customiseItem("Batch", "batch_Menuitem_PropertyKey")),
      tts_Menuitem_Property(customiseItem("TTS", "tts_Menuitem_PropertyKey")),
      ppt_Menuitem_Property(customiseItem("Presentation", "ppt_Menuitem_PropertyKey")),
      print_Menuitem_Property(customiseItem("Print", "print_Menuitem_PropertyKey")),
      share_Menuitem_Property(customiseItem("Share", "share_Menuitem_PropertyKey")),
      markup_Menuitem_Property(modeItem("Annotate", "ZQPDFToolbar_Markup_Identifier")),
      edit_Menuitem_Property(modeItem("Edit", "ZQPDFToolbar_Edit_Identifier")),
      page_Menuitem_Property(modeItem("Page", "ZQPDFToolbar_PageEdit_Identifier")),
      form_Menuitem_Property(modeItem("Form", "ZQPDFToolbar_Form_Identifier")),
      fill_Menuitem_Property(modeItem("Fill", "ZQPDFToolbar_Fill_Identifier")),
      convert_Menuitem_Property(modeItem("Convert", "ZQPDFToolbar_Convert_Identifier")),
      protect_Menuitem_Property(modeItem("Protect", "ZQPDFToolbar_Protect_Identifier")),
      tools_Menuitem_Property(modeItem("Tools", "ZQPDFToolbar_Tools_Identifier")),
      scan_Menuitem_Property(modeItem("Scanned document", "ZQPDFToolbar_Scan_Identifier")),
      m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("ZQPDFToolbarView"));
    contendBox = new QFrame(m_view);
    contendBox->setAutoFillBackground(true);
    mainToolbarContendView = new QWidget(contendBox);
    leftToolsView = new QWidget(mainToolbarContendView);
    leftViewButton = new ComponentButton(leftToolsView);
    pageButton = new ComponentButton(leftToolsView);
    toolsView = new ComponentDropdownTool(leftToolsView);
    dividerView = new ComponentDivider(leftToolsView);
    selectZoom = new ComponentSelectZoom(leftToolsView);
    tabsContendView = new QWidget(mainToolbarContendView);
    tabsScrollView = new QScrollArea(tabsContendView);
    tabsScrollView->setFrameShape(QFrame::NoFrame);
    // Hidden, but the horizontal bar still holds the scroll position, which
    // scrollSelectedTabToVisible reads and sets.
    tabsScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabsScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps the size that setUpToolbarItems and reloadTabsLayout give it. A resizable
    // widget would be fitted to the viewport, and there would be nothing to scroll.
    tabsScrollView->setWidgetResizable(false);
    tabsMoreContainer = new QWidget(mainToolbarContendView);
    tabsMoreButton = new ComponentButton(tabsMoreContainer);
    tabsMoreContainer->hide();
    rightToolsView = new QWidget(mainToolbarContendView);
    secondContendView = new QWidget(contendBox);
    // Has no parent until setUpToolbar passes it to tabsScrollView, which owns it from then on.
    scrollDocumentView = new QWidget;
    // The order inside the callback matters: layoutTabsView sets the width of tabsContendView, and
    // scrollSelectedTabToVisible compares the tabs with that width.
    m_view->installEventFilter(new ZQToolbarLayoutWatcher(this, [this] {
        layoutTabsView();
        scrollSelectedTabToVisible();
    }));
    // Both calls reach into the widgets made above, so they have to stay after them. They also run
    // before a toolbarManager or any tabs exist, which is why they test for both.
    updateUIThemeColor();
    updateUILanguage();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

ZQPDFToolbarController::~ZQPDFToolbarController()
{
    if (customRightGroupView) {
        customRightGroupView->removeGroupView();
        delete customRightGroupView.data();
    }
    // The bars' views belong to their controllers, which die with this one.
    if (secondToolBar.view())
        secondToolBar.view()->setParent(nullptr);
    if (redactToolbar.view())
        redactToolbar.view()->setParent(nullptr);
    // A view that was placed in another widget is left to that parent, since Qt deletes children
    // with their parent; deleting it here is for a view that nobody took.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

// Gives null when no delegate is set and also when the object does not implement the interface, so
// callers have to test the result.
ZQPDFToolbarControllerDelegate* ZQPDFToolbarController::toolbarDelegate() const
{
    return dynamic_cast<ZQPDFToolbarControllerDelegate*>(delegate.data());
}

// Without a delegate the answer is yes, so a missing delegate blocks nothing. buttonClicked asks
// this before it toggles page edit mode.
bool ZQPDFToolbarController::itemClickedEnable(const QString& identifier)
{
    ZQPDFToolbarControllerDelegate* target = toolbarDelegate();
    return !target || target->zqPDFToolbarControllerDidToolbarItemClickedEnable(this, identifier);
}

// Passes on the identifier rather than the widget; without a delegate the report simply ends here.
void ZQPDFToolbarController::clicked(const QString& identifier)
{
    if (ZQPDFToolbarControllerDelegate* target = toolbarDelegate())
        target->zqPDFToolbarControllerDidToolbarItemClicked(this, identifier);
}

void ZQPDFToolbarController::record(const QString& value) const
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Tbr"), QStringLiteral("Tbr"), value, 2);
}

// True in page edit mode and while cropping or correcting a scanned image. The display button, the
// view tool and the zoom select are disabled meanwhile. viewManager is used without a test, so
// callers check managers() first.
bool ZQPDFToolbarController::isLocked() const
{
    const ZQPDFSubToolMode tool = viewManager->subToolMode();
    return viewManager->isPageEditMode() || tool == ZQPDFSubToolMode::editCrop
        || tool == ZQPDFSubToolMode::scanImageCorrection;
}

// --- set-up -----------------------------------------------------------------------------------

void ZQPDFToolbarController::setUpToolbar()
{
    // Until this point there are no tabs, which is why the layout and language methods test
    // tabsView before they use it.
    tabsView = new ComponentTabs;
    // A provisional size; setUpToolbarItems replaces it with the sum of the tab widths.
    tabsView->setGeometry(0, 0, 446, 40);
    tabsScrollView->setWidget(scrollDocumentView);
    // Records are attached first, because the later refresh redraws from them. The right row is
    // built before the final applyGeometry, which needs its measured width, and the focus policies
    // come last because they reach only widgets that already exist.
    setUpToolbarItems();
    rebuildRightToolsView();
    setUpSecondToolbar();
    reloadToolbarStates();
    applyGeometry();
    keepKeysOnThePage();
}

// Walks the whole tree under m_view as it is at the time of the call. Widgets made later keep
// their own policy, so rebuildRightToolsView calls this again for its new buttons.
void ZQPDFToolbarController::keepKeysOnThePage()
{
    // Keys belong to the page: the toolbar's controls take focus only when clicked, and only the
    // zoom field keeps it, so a window that opens does not hand its keys to the toolbar.
    for (QWidget* widget : m_view->findChildren<QWidget*>()) {
        // ClickFocus lets a click into the field start typing but keeps the Tab key from landing
        // there.
        if (qobject_cast<QLineEdit*>(widget))
            widget->setFocusPolicy(Qt::ClickFocus);
        else if (widget->focusPolicy() != Qt::NoFocus)
            widget->setFocusPolicy(Qt::NoFocus);
    }
}

void ZQPDFToolbarController::setUpToolbarItems()
{
    if (!toolbarManager)
        return;
    // Widget and manager work on the same record: the reload methods change a field in
    // toolbarManager's record and then call reloadData, and buttonClicked recognises a button by
    // comparing record pointers. Passing a copy here would break both.
    leftViewButton->setProperties(toolbarManager->viewProperty);
    pageButton->setProperties(toolbarManager->pageProperty);
    leftViewButton->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    pageButton->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    dividerView->setProperties(newDivider());
    toolsView->setProperties(toolbarManager->toolsProperty);
    toolsView->delegate = this;
    selectZoom->setProperties(toolbarManager->selectZoomProperty);
    selectZoom->delegate = this;
    layoutRow();

    if (tabsView) {
        // The tabs are named and sized before they are made, so that they are made once, at
        // the size they keep.
        const QList<std::shared_ptr<ComponentTabsProperty>> tabs = {
            toolbarManager->markupMode_Property, toolbarManager->editMode_Property,
            toolbarManager->pageMode_Property,   toolbarManager->formMode_Property,
            toolbarManager->fillMode_Property,   toolbarManager->convertMode_Property,
            toolbarManager->protectMode_Property, toolbarManager->toolsMode_Property};
        // Adds up the widths that are known once each tab is named and configured; three tabs of
        // 60, 50 and 55 would give a strip of 165. The scan tab is not among them, since
        // showScanTab adds it on demand.
        qreal width = 0;
        for (const auto& tab : tabs) {
            nameTab(*tab);
            ComponentLibrary::shared()->configTabsComponent(*tab);
            width += tab->propertyInfo->viewWidth;
        }
        scrollDocumentView->setGeometry(0, 0, int(width), 32);
        // The tabs live inside the scrolled widget, so moving the scroll position moves them
        // together.
        tabsView->setParent(scrollDocumentView);
        tabsView->setGeometry(scrollDocumentView->rect());
        tabsView->updateItemProperty(tabs);
        tabsView->delegate = this;
        tabsView->show();
    }

    auto more = std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xs, ComponentState::normal, false, true, false, false,
        std::nullopt, ZQToolbarImages::named(QStringLiteral("toolbar_more")), true, QString());
    // Falls back to a second image when the first is not found, so the button is not left without
    // an icon.
    if (!more->icon)
        more->icon = ZQToolbarImages::named(QStringLiteral("form_more"));
    tabsMoreButton->setProperties(more);
    tabsMoreButton->setTarget(this, [this](ComponentButton* sender) { tabsMoreButtonClicked(sender); });

    customRightItems = {undoRedo_Menuitem_Property, save_Menuitem_Property, fileInfo_Menuitem_Property,
                        batch_Menuitem_Property, tts_Menuitem_Property, ppt_Menuitem_Property,
                        print_Menuitem_Property, share_Menuitem_Property};
    // The same eight modes in the same order as the tabs above, for use when the strip is too
    // narrow. showScanTab adds and removes the ninth, so the two lists stay matched.
    moreTabsItems = {markup_Menuitem_Property, edit_Menuitem_Property, page_Menuitem_Property,
                     form_Menuitem_Property, fill_Menuitem_Property, convert_Menuitem_Property,
                     protect_Menuitem_Property, tools_Menuitem_Property};
    // Comes after moreTabsItems is filled, because it translates the items of that list.
    nameItemsOutsideTheTabs();
    reloadTabsLayout();
}

// Each part starts 6 after the previous one ends: 0 to 28, 34 to 62, 68 to 108, the divider at 114
// to 115, and the zoom select from 121 to 240. When a part changes size, the ones after it move
// too, and the total has to stay equal to kLeftToolsWidth, from which the strip's position is
// worked out.
void ZQPDFToolbarController::layoutRow()
{
    // The left tools: display, page, view tool, divider, zoom select, in 240 points.
    const int y = int((kMainRowHeight - kItemSize) / 2);
    leftToolsView->setGeometry(12, 0, int(kLeftToolsWidth), int(kMainRowHeight));
    leftViewButton->setGeometry(0, y, 28, 28);
    pageButton->setGeometry(34, y, 28, 28);
    toolsView->setGeometry(68, y, 40, 28);
    // A height of 16 with 6 above and 6 below centres the line in the 28 of its neighbours.
    dividerView->setGeometry(114, y + 6, 1, 16);
    selectZoom->setGeometry(121, y, 119, 28);
}

// Puts the second bar's view into its container and gives it the same managers, so both bars read
// the same modes and records. The size set here is temporary; applyGeometry sets it again whenever
// the toolbar is laid out.
void ZQPDFToolbarController::setUpSecondToolbar()
{
    QWidget* bar = secondToolBar.view();
    bar->setParent(secondContendView);
    bar->setGeometry(secondContendView->rect());
    secondToolBar.delegate = this;
    secondToolBar.viewManager = viewManager;
    secondToolBar.toolbarManager = toolbarManager;
    bar->show();
}

// Makes the right row anew from the manager's chosen items. Call it when that choice changes; for
// new texts or states reloadRightToolsView is enough and keeps the widgets.
void ZQPDFToolbarController::rebuildRightToolsView()
{
    // Deletes the old widgets at once, so a pointer obtained from itemView does not survive this
    // call. If a manager is missing, the row stays empty.
    qDeleteAll(rightToolsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    if (!managers())
        return;
    const ZQPDFToolbarManager& m = *toolbarManager;
    const ZQToolbarItems editGroup = {m.undoProperty, m.redoProperty, m.saveProperty};
    const ZQToolbarItems documentGroup = {m.fileInfo_Property, m.batchProperty, m.ttsProperty,
                                          m.pptProperty, m.printProperty, m.shareProperty};
    const ZQToolbarItems& chosen = m.validRightPropertys();
    // Found out before the row is built, because whether a divider goes in depends on both groups
    // and not just on the items seen so far.
    bool hasEdit = false;
    bool hasDocument = false;
    for (const ZQToolbarItem& item : chosen) {
        hasEdit = hasEdit || editGroup.contains(item);
        hasDocument = hasDocument || documentGroup.contains(item);
    }
    ZQToolbarItems display;
    bool dividerPlaced = false;
    for (const ZQToolbarItem& item : chosen) {
        // One divider goes before the first document item, provided there are edit items. Undo,
        // save, fileInfo, print becomes undo, save, divider, fileInfo, print; with fileInfo and
        // print alone there is no divider in front.
        if (hasEdit && !dividerPlaced && documentGroup.contains(item)) {
            display.append(newDivider());
            dividerPlaced = true;
        }
        display.append(item);
    }
    // Sets the document items apart from the panel button that follows. The test of the last entry
    // avoids two dividers in a row, and its size check comes first because last() must not be
    // called on an empty list.
    if (hasDocument && !(display.size() && std::dynamic_pointer_cast<ComponentDividerProperty>(display.last())))
        display.append(newDivider());
    // The properties panel button is not part of the choice: it is added every time, at the right
    // end.
    display.append(m.rightViewProperty);

    const qreal h = rightToolsView->height() > 0 ? rightToolsView->height() : kItemSize;
    qreal x = kRightToolsStart;
    // x is the left edge of the next widget. The record's type decides which widget is made, and a
    // record of another type is skipped without taking up room.
    for (const ZQToolbarItem& item : display) {
        if (const auto record = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            auto* button = new ComponentButton(rightToolsView);
            button->setProperties(record);
            // An icon button is square; one with text takes the width stored in its record.
            const qreal width = record->onlyIcon ? kItemSize : record->propertyInfo->viewWidth;
            button->setGeometry(QRectF(x, 0, width, kItemSize).toRect());
            button->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
            button->show();
            x += width + kItemSpacing;
        } else if (const auto divider = std::dynamic_pointer_cast<ComponentDividerProperty>(item)) {
            auto* view = new ComponentDivider(rightToolsView);
            // Half the divider's 16 is taken off the middle of the row, so a row 28 high puts it
            // at y = 6.
            view->setGeometry(QRectF(x, h * 0.5 - 8, 1, 16).toRect());
            view->setProperties(divider);
            view->show();
            x += 1 + kItemSpacing;
        } else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item)) {
            auto* view = new ComponentDropdownTool(rightToolsView);
            view->setProperties(tool);
            view->setGeometry(QRectF(x, 0, kItemSize, kItemSize).toRect());
            view->reloadData();
            view->delegate = this;
            view->show();
            x += view->width() + kItemSpacing;
        }
    }
    // Takes off the spacing added after the last widget. With a start of 0, a spacing of 6 and two
    // buttons of 28, x ends at 68 and the row is 62 wide. Both layoutTabsView and applyGeometry
    // depend on this value, so it has to be set before applyGeometry runs below.
    rightViewWidthConst = x - kItemSpacing;
    reloadRightToolsView();
    applyGeometry();
    keepKeysOnThePage();
}

// Keeps the tab strip and the overflow list in agreement. Both changes are guarded, so repeating a
// call with the same value neither adds a second entry nor removes another one.
void ZQPDFToolbarController::showScanTab(bool show)
{
    // Works on a copy of the list; the strip changes when updateItemProperty receives it.
    QList<std::shared_ptr<ComponentTabsProperty>> tabs = tabsView ? tabsView->propertyArr
                                                                  : QList<std::shared_ptr<ComponentTabsProperty>>();
    const auto scanIdentifier = QStringLiteral("ZQPDFToolbar_Scan_Identifier");
    const auto found = std::find_if(tabs.begin(), tabs.end(), [&](const auto& tab) { return tab->identifier == scanIdentifier; });
    if (show) {
        if (toolbarManager && found == tabs.end()) {
            const auto& scan = toolbarManager->scanMode_Property;
            // This tab is not in the list that setUpToolbarItems names, so it gets its translated
            // title as it is added.
            scan->title = appLocalizedString(scan->englishTitle.value_or(QString()));
            tabs.append(scan);
        }
        if (!moreTabsItems.contains(scan_Menuitem_Property))
            moreTabsItems.append(scan_Menuitem_Property);
    } else {
        if (found != tabs.end())
            tabs.erase(found);
        moreTabsItems.removeOne(scan_Menuitem_Property);
    }
    if (tabsView)
        tabsView->updateItemProperty(tabs);
    // The strip is now wider or narrower, which can decide whether the overflow button is needed.
    reloadTabsLayout();
}

// Finds the widget in the right row that stands for an identifier. Null means that the item is not
// in the row at present, so callers have to expect it.
QWidget* ZQPDFToolbarController::itemView(const QString& identifier) const
{
    for (QWidget* child : rightToolsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<ComponentButton*>(child)) {
            if (button->properties()->identifier == identifier)
                return button;
        } else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child)) {
            const auto record = tool->properties();
            if (record->identifier == identifier)
                return tool;
            // An identifier may also belong to an entry of a dropdown's menu; the answer is then
            // the dropdown, as the entry has no widget in the row.
            if (record->menuItemArr)
                for (const auto& entry : *record->menuItemArr)
                    if (entry->identifier == identifier)
                        return tool;
        }
    }
    return nullptr;
}

// --- layout -----------------------------------------------------------------------------------

void ZQPDFToolbarController::layoutTabsView()
{
    if (!tabsView)
        return;
    const qreal w = m_view->width();
    const qreal t = tabsView->viewWidth;
    const qreal r = rightViewWidthConst;
    // Half of the room left beside the tabs, shifted by 20, which centres the strip. Suppose left
    // tools and their spacing take 260, the tabs 446 and the right row 300: a width of 1200 leaves
    // 158, so x = 99 and the tabs fit. At 1000 the remainder is -42, so x = -1 and the strip
    // counts as too narrow.
    const qreal x = (w - kLeftToolsWidth - kLeftToolsSpacing - t - 24 - r - 12) * 0.5 + 20;
    if (x > 10) {
        tabsLeftConst = x;
        tabsMoreContainer->hide();
    } else {
        const qreal y = w - t - 12 - (kLeftToolsWidth + kLeftToolsSpacing) - r - 12 - 10;
        if (y < 10) {
            // The tabs no longer fit, so the overflow button appears and the strip ends earlier by
            // kMoreButtonOffset to make room for it.
            tabsMoreContainer->show();
            tabsRightConst = kMoreButtonOffset;
        } else {
            tabsMoreContainer->hide();
            tabsRightConst = y;
        }
    }
    // Up to here only offsets were chosen; applyGeometry turns them into positions.
    applyGeometry();
}

// Places everything from the view's size, rightViewWidthConst and the two tab offsets. It computes
// none of these itself, so whoever changes one calls it afterwards.
void ZQPDFToolbarController::applyGeometry()
{
    const int w = m_view->width();
    const int h = m_view->height();
    contendBox->setGeometry(0, 0, w, h);
    mainToolbarContendView->setGeometry(0, 0, w, int(kMainRowHeight));
    // Takes the height below the main row; the lower bound of 0 covers a view that is shorter than
    // that row.
    secondContendView->setGeometry(0, int(kMainRowHeight), w, std::max(0, h - int(kMainRowHeight)));
    // A bar is resized only while it sits in this container. The container's own geometry is set
    // first, because its rect is read here.
    if (QWidget* bar = secondToolBar.view(); bar && bar->parent() == secondContendView)
        bar->setGeometry(secondContendView->rect());
    if (QWidget* bar = redactToolbar.view(); bar && bar->parent() == contendBox)
        bar->setGeometry(contendBox->rect());
    const qreal rightLeft = w - 12 - rightViewWidthConst;
    rightToolsView->setGeometry(QRectF(rightLeft, (kMainRowHeight - kItemSize) / 2, rightViewWidthConst, kItemSize).toRect());
    // The strip starts after the left tools and ends its trailing offset before the right tools.
    const qreal stripLeft = 12 + kLeftToolsWidth - 20 + tabsLeftConst;
    // With a width of 1200, a right row of 300, left tools of 240, tabsLeftConst 99 and
    // tabsRightConst 10, the right row starts at 888 and the strip runs from 331 to 876, so it is
    // 545 wide. The lower bound on the width keeps a narrow window from giving a negative one.
    const qreal stripRight = rightLeft - 12 - tabsRightConst + 10;
    tabsContendView->setGeometry(QRectF(stripLeft, 4, std::max<qreal>(0, stripRight - stripLeft), 32).toRect());
    tabsScrollView->setGeometry(tabsContendView->rect());
    tabsMoreContainer->setGeometry(QRectF(stripRight + 4, (kMainRowHeight - kItemSize) / 2, kItemSize, kItemSize).toRect());
    tabsMoreButton->setGeometry(0, 0, int(kItemSize), int(kItemSize));
}

// To be called after the set of tabs or their titles changed: it fits the scrolled widget to the
// new total width before the strip is placed and scrolled.
void ZQPDFToolbarController::reloadTabsLayout()
{
    if (!tabsView)
        return;
    scrollDocumentView->setGeometry(0, 0, int(tabsView->viewWidth), 32);
    tabsView->setGeometry(scrollDocumentView->rect());
    // Set here because a language change passes through this method too, which renews the
    // translated part; the shortcuts stay as written.
    selectZoom->setTooltips(appLocalizedString(QStringLiteral("Zoom Out")) + QStringLiteral(" (Ctrl+-)"),
                            appLocalizedString(QStringLiteral("Zoom In")) + QStringLiteral(" (Ctrl++)"));
    layoutTabsView();
    scrollSelectedTabToVisible();
}

// Brings the current mode's tab back into view when it is scrolled off to the left. It does
// nothing without a mode, or when the mode's tab is not in the strip, as with a scan tab that is
// not shown.
void ZQPDFToolbarController::scrollSelectedTabToVisible()
{
    if (!managers() || !tabsView)
        return;
    // Tabs that fit need no scrolling: a strip of 446 fits from a width of 467 upwards.
    if (tabsView->viewWidth <= tabsContendView->width() - 21)
        return;
    if (viewManager->toolMode() == ZQPDFToolsMode::none)
        return;
    const auto& m = *toolbarManager;
    const QList<std::pair<ZQPDFToolsMode, std::shared_ptr<ComponentTabsProperty>>> order = {
        {ZQPDFToolsMode::markup, m.markupMode_Property}, {ZQPDFToolsMode::edit, m.editMode_Property},
        {ZQPDFToolsMode::pageEdit, m.pageMode_Property}, {ZQPDFToolsMode::form, m.formMode_Property},
        {ZQPDFToolsMode::fill, m.fillMode_Property}, {ZQPDFToolsMode::convert, m.convertMode_Property},
        {ZQPDFToolsMode::protect, m.protectMode_Property}, {ZQPDFToolsMode::tools, m.toolsMode_Property},
        {ZQPDFToolsMode::scan, m.scanMode_Property}};
    std::shared_ptr<ComponentTabsProperty> current;
    for (const auto& [mode, tab] : order)
        if (mode == viewManager->toolMode())
            current = tab;
    // Becomes the left edge of the current tab, as the sum of the widths before it. With widths
    // 60, 50 and 55, the third tab starts at 110: a bar at 150 goes back to 110, while a bar at 80
    // stays where it is.
    qreal offset = 0;
    bool found = false;
    for (const auto& tab : tabsView->propertyArr) {
        if (tab == current) {
            found = true;
            break;
        }
        offset += tab->propertyInfo->viewWidth;
    }
    if (!found)
        return;
    QScrollBar* bar = tabsScrollView->horizontalScrollBar();
    if (bar->value() > offset)
        bar->setValue(int(offset));
}

// --- appearance and language ------------------------------------------------------------------

void ZQPDFToolbarController::updateUIThemeColor()
{
    // One colour for all the containers, so their edges do not show. It is applied through each
    // widget's palette, which needs auto-fill on to be painted.
    const QColor fill = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"));
    for (QWidget* widget : {static_cast<QWidget*>(contendBox), leftToolsView, rightToolsView, tabsContendView, tabsMoreContainer}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, fill);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    // The viewport and the scrolled widget stay unpainted, so the fill of tabsContendView shows
    // through behind the tabs.
    tabsScrollView->viewport()->setAutoFillBackground(false);
    scrollDocumentView->setAutoFillBackground(false);
    secondToolBar.updateUIThemeColor();
    // The markup images are renewed with the theme as well. The constructor gets here before a
    // manager is set, hence the test.
    if (toolbarManager)
        toolbarManager->reloadMarkupPropertyImages();
}

void ZQPDFToolbarController::nameTab(ComponentTabsProperty& tab)
{
    tab.title = appLocalizedString(tab.englishTitle.value_or(QString()));
}

void ZQPDFToolbarController::updateUILanguage()
{
    // Titles change the tab widths, so the strip is given its items again and laid out anew. When
    // the constructor calls this there are no tabs yet, and only the texts below are set.
    if (tabsView && tabsView->propertyArr.size() >= 2) {
        for (const auto& tab : tabsView->propertyArr)
            nameTab(*tab);
        tabsView->updateItemProperty(tabsView->propertyArr);
        reloadTabsLayout();
    }
    nameItemsOutsideTheTabs();
}

void ZQPDFToolbarController::nameItemsOutsideTheTabs()
{
    for (const auto& item : moreTabsItems)
        item->text = appLocalizedString(item->englishTitle);
    // Named separately because the scan item is in moreTabsItems only after showScanTab has added
    // it; otherwise it would appear there with an old text.
    scan_Menuitem_Property->text = appLocalizedString(scan_Menuitem_Property->englishTitle);
    pageButton->setToolTip(appLocalizedString(
        QStringLiteral("PDF page editor: insert, delete, extract, rotate, reposition, and replace pages in a PDF")));
    leftViewButton->setToolTip(appLocalizedString(QStringLiteral("Page Display")));
    reloadRightToolsView();
    secondToolBar.reloadItemViews();
}

// Updates texts, tooltips and the panel button on the widgets already in the row. Each text is
// looked up from englishTitle and not from the current text, so switching languages repeatedly
// works.
void ZQPDFToolbarController::reloadRightToolsView()
{
    for (QWidget* child : rightToolsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* tool = qobject_cast<ComponentDropdownTool*>(child)) {
            const auto record = tool->properties();
            record->text = appLocalizedString(record->englishTitle.value_or(QString()));
            if (record->menuItemArr)
                for (const auto& entry : *record->menuItemArr)
                    entry->text = appLocalizedString(entry->englishTitle);
            if (record->identifier == QLatin1String("ZQPDFToolbar_share_Identifier"))
                tool->setToolTip(appLocalizedString(QStringLiteral("Share")));
        } else if (auto* button = qobject_cast<ComponentButton*>(child)) {
            const auto record = button->properties();
            record->buttonText = appLocalizedString(record->englishTitle.value_or(QString()));
            for (const RightTooltip& tip : kRightTooltips)
                if (record->identifier == QLatin1String(tip.identifier))
                    button->setToolTip(appLocalizedString(QString::fromLatin1(tip.key)) + QString::fromLatin1(tip.shortcut));
            // The panel's state is read here because no other step of reloadToolbarStates covers
            // this button. Without a viewManager it counts as closed.
            if (record->identifier == QLatin1String("ZQPDFToolbar_rightView_Identifier")) {
                record->state = viewManager && viewManager->showRightSide() ? ComponentState::pressed : ComponentState::normal;
                button->reloadData();
            }
        }
    }
}

// --- state refresh ----------------------------------------------------------------------------

void ZQPDFToolbarController::reloadToolbarStates()
{
    // Each step reads the managers afresh, so this can be called after any change of mode.
    // reloadSecondToolbar comes before reloadHideNotesItemState, which lays out the second bar
    // with the items it has just been given.
    reloadViewItemState();
    reloadPageItemState();
    reloadToolsItemState();
    reloadZoomSelect();
    reloadModeTabsState();
    reloadRightToolsView();
    reloadSecondToolbar();
    reloadHideNotesItemState();
    reloadCustomizeMenuStates();
    reloadSecondToolbarView();
}

void ZQPDFToolbarController::reloadViewItemState()
{
    if (!managers())
        return;
    const auto& record = toolbarManager->viewProperty;
    record->state = viewManager->showDisplayView() ? ComponentState::pressed : ComponentState::normal;
    record->isDisabled = isLocked();
    leftViewButton->reloadData();
}

// Unlike its neighbours this button is not disabled by isLocked(): page edit mode itself locks the
// toolbar, and a click on this button is what ends that mode.
void ZQPDFToolbarController::reloadPageItemState()
{
    if (!managers())
        return;
    toolbarManager->pageProperty->state = viewManager->isPageEditMode() ? ComponentState::pressed : ComponentState::normal;
    pageButton->reloadData();
}

void ZQPDFToolbarController::reloadToolsItemState()
{
    if (managers()) {
        const ZQPDFToolbarManager& m = *toolbarManager;
        toolbarManager->reloadToolsPropertyImage();
        const MenuItems tools = {m.tools_selectProperty, m.tools_scrollProperty, m.tools_contentProperty,
                                 m.tools_magnifyProperty, m.tools_areaProperty};
        for (const auto& entry : tools)
            entry->itemSelected = false;
        // The enum's number serves as index into the list above, so the list has to keep the
        // enum's order: 1 marks the scroll entry. A value outside the list leaves no entry marked,
        // since the loop has cleared them all.
        const auto type = int64_t(viewManager->viewToolsType());
        if (type >= 0 && type < tools.size())
            tools[type]->itemSelected = true;
        m.toolsProperty->isDisabled = isLocked();
    }
    toolsView->reloadData();
}

void ZQPDFToolbarController::reloadZoomSelect()
{
    if (!managers())
        return;
    const auto& record = toolbarManager->selectZoomProperty;
    record->isDisabled = isLocked();
    // Without a view the last text stays, as there is no scale to read.
    if (pdfView)
        record->text = ZQToolbarZoom::scaleText(pdfView->scaleFactor());
    selectZoom->reloadData();
}

// Presses the tab of the current mode and releases the rest; with mode none all are released. The
// scan record is kept up to date even while its tab is hidden, so it has the right state when it
// is added.
void ZQPDFToolbarController::reloadModeTabsState()
{
    if (!managers())
        return;
    const ZQPDFToolbarManager& m = *toolbarManager;
    const QList<std::pair<ZQPDFToolsMode, std::shared_ptr<ComponentTabsProperty>>> tabs = {
        {ZQPDFToolsMode::markup, m.markupMode_Property}, {ZQPDFToolsMode::edit, m.editMode_Property},
        {ZQPDFToolsMode::pageEdit, m.pageMode_Property}, {ZQPDFToolsMode::form, m.formMode_Property},
        {ZQPDFToolsMode::fill, m.fillMode_Property}, {ZQPDFToolsMode::convert, m.convertMode_Property},
        {ZQPDFToolsMode::protect, m.protectMode_Property}, {ZQPDFToolsMode::tools, m.toolsMode_Property},
        {ZQPDFToolsMode::scan, m.scanMode_Property}};
    for (const auto& [mode, tab] : tabs)
        tab->state = viewManager->toolMode() == mode ? ComponentState::pressed : ComponentState::normal;
    if (tabsView)
        tabsView->refreshItems();
}

void ZQPDFToolbarController::reloadSecondToolbar()
{
    if (!managers())
        return;
    // Page edit mode has its own items and is tested first, whatever the tool mode says. It is
    // also the case that puts the reduce and increase buttons on the right of the bar.
    if (viewManager->isPageEditMode()) {
        secondToolBar.updatePropertys(toolbarManager->secondaryItemProperties(ZQPDFToolsMode::none, true));
        secondToolBar.updateRightPropertys({toolbarManager->page_Reduce_Property, toolbarManager->page_Increase_Property});
        return;
    }
    const ZQToolbarItems list = toolbarManager->secondaryItemProperties(viewManager->toolMode(), false);
    const ZQToolbarItems& current = secondToolBar.propertys();
    // The bar is refilled unless it already holds both the first and the last item of the new
    // list, which spares rebuilding it at every refresh. A list that differs only in the middle
    // therefore counts as unchanged. isEmpty() has to be tested first, because first() and last()
    // need an element; an empty list clears the bar.
    if (list.isEmpty() || !current.contains(list.first()) || !current.contains(list.last()))
        secondToolBar.updatePropertys(list);
    if (!secondToolBar.rightPropertys().isEmpty())
        secondToolBar.updateRightPropertys({});
}

// Without a view, notes count as shown and the button is not pressed. The second bar is refreshed
// even without a manager.
void ZQPDFToolbarController::reloadHideNotesItemState()
{
    if (toolbarManager)
        toolbarManager->eyeProperty->state = pdfView && pdfView->hideNotes() ? ComponentState::pressed : ComponentState::normal;
    secondToolBar.relayoutItemViews();
    secondToolBar.refreshRightItems();
}

// Releases the buttons, dropdowns and selects of one mode; other kinds, such as dividers, are
// passed over. It changes records only, so a redraw has to follow. The mode is a parameter because
// buttonClicked needs the items of the mode it is about to leave.
void ZQPDFToolbarController::resetSecondToolbarItems(ZQPDFToolsMode mode)
{
    if (!managers())
        return;
    for (const ZQToolbarItem& item : toolbarManager->secondaryItemProperties(mode, false)) {
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
            button->state = ComponentState::normal;
        else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item))
            tool->state = ComponentState::normal;
        else if (const auto select = std::dynamic_pointer_cast<ComponentSelectProperties>(item))
            select->state = ComponentState::normal;
    }
}

// Redraws these two from their records without touching the rest of the row. It sets no state, so
// the records have to be changed beforehand.
void ZQPDFToolbarController::reloadUndoRedoItems()
{
    for (auto* button : rightToolsView->findChildren<ComponentButton*>(Qt::FindDirectChildrenOnly)) {
        const QString& identifier = button->properties()->identifier;
        if (identifier == QLatin1String("ZQPDFToolbar_undo_Identifier") || identifier == QLatin1String("ZQPDFToolbar_redo_Identifier"))
            button->reloadData();
    }
}

void ZQPDFToolbarController::reloadFormAlignmentItemsState()
{
    if (!managers() || viewManager->toolMode() != ZQPDFToolsMode::form)
        return;
    // Aligning needs two fields, and spacing them out evenly needs a third between the outer ones.
    // With two selected, the six alignment entries are enabled and both distribute entries are
    // not; without a view the count is 0 and all eight are disabled. The entries are not redrawn
    // here.
    const size_t n = pdfView ? pdfView->activeAnnotations().size() : 0;
    const ZQPDFToolbarManager& m = *toolbarManager;
    for (const auto& entry : {m.form_alignment_left_Property, m.form_alignment_Hori_Property, m.form_alignment_Right_Property,
                              m.form_alignment_Top_Property, m.form_alignment_Vert_Property, m.form_alignment_Bottom_Property})
        entry->isDisabled = n < 2;
    for (const auto& entry : {m.form_alignment_Distribute_Vert_Property, m.form_alignment_Distribute_Hori_Property})
        entry->isDisabled = n < 3;
}

// --- commands ---------------------------------------------------------------------------------

void ZQPDFToolbarController::selectItem(const QString& identifier)
{
    if (!managers())
        return;
    ZQPDFToolbarManager& m = *toolbarManager;
    // Reads page edit mode but does not switch it, so the caller sets it first; a click in
    // buttonClicked toggles it instead. The tool mode then follows, and the sub-tool is cleared.
    if (identifier == QLatin1String("ZQPDFToolbar_PageEdit_Identifier")) {
        const bool on = viewManager->isPageEditMode();
        m.pageProperty->state = on ? ComponentState::pressed : ComponentState::normal;
        pageButton->reloadData();
        viewManager->setToolMode(on ? ZQPDFToolsMode::pageEdit : ZQPDFToolsMode::none);
        viewManager->setSubToolMode(ZQPDFSubToolMode::none);
        if (tabsView)
            tabsView->refreshItems();
        clicked(m.pageProperty->identifier);
        reloadToolbarStates();
        return;
    }
    const QList<std::pair<const char*, std::shared_ptr<ComponentTabsProperty>>> tabs = {
        {"ZQPDFToolbar_Markup_Identifier", m.markupMode_Property},
        {"ZQPDFToolbar_Edit_Identifier", m.editMode_Property},
        {"ZQPDFToolbar_Scan_Identifier", m.scanMode_Property}};
    // Goes through the same handler as a click on the tab, so both ways have the same effects.
    for (const auto& [name, tab] : tabs) {
        if (identifier == QLatin1String(name)) {
            componentTabsDidSelected(tabsView, tab);
            return;
        }
    }
    const QList<std::pair<ZQPDFSubToolMode, std::shared_ptr<ComponentButtonProperty>>> edits = {
        {ZQPDFSubToolMode::editText, m.edit_text_Property},
        {ZQPDFSubToolMode::editImage, m.edit_image_Property},
        {ZQPDFSubToolMode::editLink, m.edit_link_Property}};
    for (const auto& [tool, record] : edits) {
        if (identifier != record->identifier)
            continue;
        viewManager->setToolMode(ZQPDFToolsMode::edit);
        viewManager->setSubToolMode(tool);
        // The three edit tools exclude each other: choosing the image tool presses its record and
        // releases text and link. After that the call continues as if the item had been clicked in
        // the second bar.
        for (const auto& [other, otherRecord] : edits)
            otherRecord->state = other == tool ? ComponentState::pressed : ComponentState::normal;
        reloadHideNotesItemState();
        zqPDFSecToolbarControllerDidItemClicked(&secondToolBar, record);
        return;
    }
    static const QStringList viaSecondary = {
        QStringLiteral("ZQPDFToolbar_edit_crop_Identifier"), QStringLiteral("ZQPDFToolbar_tools_OCR_Identifier"),
        QStringLiteral("ZQPDFToolbar_scan_imageCorrection_Identifier"), QStringLiteral("ZQPDFToolbar_scan_extractText_Identifier"),
        QStringLiteral("ZQPDFToolbar_tools_ExtractText_Identifier")};
    if (!viaSecondary.contains(identifier))
        return;
    // Held as a copy, so the loop stays valid even if the click leads to the bar being given other
    // items. An identifier the bar does not show at the moment has no effect.
    const ZQToolbarItems shown = secondToolBar.propertys();
    for (const ZQToolbarItem& item : shown)
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item); button && button->identifier == identifier)
            secondToolBar.itemClicked(button);
}

void ZQPDFToolbarController::buttonClicked(ComponentButton* sender)
{
    if (!managers() || !sender)
        return;
    ZQPDFToolbarManager& m = *toolbarManager;
    // Holds its own reference to the record, so the code after the delegate call does not depend
    // on sender.
    const auto record = sender->properties();
    // During redaction the display, page and panel buttons do nothing, not even report the click;
    // the other buttons still work.
    const bool redacting = viewManager->subToolMode() == ZQPDFSubToolMode::protectRedact;
    if (record == m.viewProperty) {
        if (redacting)
            return;
        viewManager->setShowDisplayView(!viewManager->showDisplayView());
        record->state = viewManager->showDisplayView() ? ComponentState::pressed : ComponentState::normal;
        sender->reloadData();
    } else if (record == m.pageProperty) {
        if (redacting)
            return;
        // A refusal from the delegate also ends page edit mode if it was on, and the click is not
        // reported.
        if (!itemClickedEnable(record->identifier)) {
            viewManager->setIsPageEditMode(false);
            record->state = ComponentState::normal;
            sender->reloadData();
            reloadToolbarStates();
            return;
        }
        viewManager->setIsPageEditMode(!viewManager->isPageEditMode());
        record->state = viewManager->isPageEditMode() ? ComponentState::pressed : ComponentState::normal;
        sender->reloadData();
        // Page edit mode and the tool modes exclude each other here, in both directions of the
        // toggle. The old mode's items are released before the mode is cleared, since the mode is
        // needed to find them.
        if (viewManager->toolMode() != ZQPDFToolsMode::none) {
            resetSecondToolbarItems(viewManager->toolMode());
            viewManager->setToolMode(ZQPDFToolsMode::none);
        }
    } else if (record == m.rightViewProperty) {
        if (redacting)
            return;
        viewManager->setShowRightSide(!viewManager->showRightSide());
    }
    // The delegate is told after viewManager has changed, so it sees the new state. The refresh
    // comes after it and thus also shows whatever the delegate changed.
    clicked(record->identifier);
    reloadToolbarStates();
    // Matches by record, so a button without an entry here, such as page or the properties panel,
    // is not tracked. The local variable hides the method of the same name, hence the explicit
    // this in the call.
    const QList<std::pair<std::shared_ptr<ComponentButtonProperty>, const char*>> events = {
        {m.viewProperty, "Tbr_View"}, {m.undoProperty, "Tbr_Undo"}, {m.redoProperty, "Tbr_Redo"},
        {m.saveProperty, "Tbr_Save"}, {m.batchProperty, "Tbr_Batch"}, {m.ttsProperty, "Tbr_TTS"},
        {m.pptProperty, "Tbr_Slideshow"}, {m.fileInfo_Property, "Tbr_FileInfo"}, {m.printProperty, "Tbr_Print"}};
    for (const auto& [item, value] : events)
        if (item == record)
            this->record(QString::fromLatin1(value));
}
