/*
 * Runs the icon strip beside the PDF view: pane icons stacked from the top, a page turner below
 * them, and a right-click menu that chooses which turner buttons show. A click on an icon writes
 * the new pane type into the view manager, and the strip then re-reads the manager to decide which
 * icon looks pressed, so the icons hold no state of their own. Page changes in the turner are
 * passed to the delegate, while the history buttons act on the page view directly. The four show
 * flags link the settings store, the turner and the menu ticks, and a change to one has to reach
 * all three.
 */
#include "sidebar/ZQPDFSideBarController.h"
#include "widgets/ZQMenuRowsHeight.h"

#include "widgets/ZQSidebarImages.h"

#include "document/TPDFDocument.h"
#include "inputs/ComponentDividerProperty.h"
#include "navigation/ComponentDivider.h"
#include "pdfview/TPDFViewHistory.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "view/TPDFView.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

namespace {

// With the gap of 4 added in placeParts, each visible icon takes 48 pixels of height.
constexpr int kItemSide = 44;
// Height kept for the turner at the bottom of the strip; it gets less when the icons reach into
// that space.
constexpr int kPageTurnerHeight = 270;

// The keys are given in Qt's portable spelling and shown the way the platform writes them. This
// only builds tooltip text and binds no key, so a changed shortcut has to be changed here as well.
QString shortcutText(const char* keys)
{
    return QStringLiteral("(") + QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

// The English text doubles as the lookup key for the translation, so rewording it here also
// changes which translation is found.
std::shared_ptr<ComponentMenuitemProperty> menuRow(const char* icon, const char* text)
{
    return std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, false, false, false, ComponentState::normal, ZQSidebarImages::named(QString::fromLatin1(icon)),
        std::nullopt, std::nullopt, appLocalizedString(QString::fromLatin1(text)), QString(), QVariant());
}

std::shared_ptr<ComponentSideBarItemProperty> itemProperty(const char* icon)
{
    return std::make_shared<ComponentSideBarItemProperty>(ComponentState::normal,
                                                          ZQSidebarImages::named(QString::fromLatin1(icon)));
}

}  // namespace

// The order matters. The properties come first because setupItems hands them to the icons, the
// widgets must exist before the colour and tooltip calls touch them, and setupItems must run
// before reloadItemsState, which writes through each icon's properties. Nothing here assigns a
// page view or a manager, so the turner starts as page 1 of 1 and no icon is pressed.
ZQPDFSideBarController::ZQPDFSideBarController(QWidget* parent)
    : QWidget(parent)
{
    searchProperty = itemProperty("Sidebar_search");
    thumbnailProperty = itemProperty("Sidebar_thumbnails");
    outlineProperty = itemProperty("Sidebar_outline");
    bookmarkProperty = itemProperty("Sidebar_bookmark");
    annotationProperty = itemProperty("Sidebar_annotation");
    signatureProperty = itemProperty("Sidebar_signature");
    aiToolProperty = itemProperty("tools_AITools");
    firstPageProperty = menuRow("first_vertical", "First Page");
    lastPageProperty = menuRow("last_vertical", "Last Page");
    previouseProperty = menuRow("arrow_left", "Backward");
    nextProperty = menuRow("arrow_right", "Forward");

    contendBox = new QWidget(this);
    contendBox->setAutoFillBackground(true);
    rightDivider = new ComponentDivider(this);
    // The list holds the addresses of the member pointers, so the loop fills the members
    // themselves and not copies.
    for (ComponentSideBarItem** item : {&searchItem, &thumbnailItem, &outlineItem, &bookmarkItem, &annotationItem,
                                        &signatureItem, &aiToolItem})
        *item = new ComponentSideBarItem(this);
    pageTurnerView = new ComponentSidebarPageTurner(this);
    setMinimumWidth(kStripWidth);

    // What loading the view does.
    updateUIThemeColor();
    updateUILanguage();
    setupItems();
    setupPageTurner();
    reloadItemsState();
    reloadPageTurner();
}

// The menu is created without a parent, so Qt's parent-child cleanup does not reach it and it has
// to be taken down and deleted here.
ZQPDFSideBarController::~ZQPDFSideBarController()
{
    if (groupView)
        groupView->removeGroupView();
    delete groupView;
}

// The one table that ties an icon to its pane type and its tracking name. Its order is also the
// order from top to bottom, since placeParts walks it. A null name, as for the AI tools, means a
// click on that icon sends no event.
std::array<ZQPDFSideBarController::Pane, 7> ZQPDFSideBarController::panes() const
{
    return {{{searchItem, ZQPDFSidebarType::search, "LeftSbr_Search"},
             {thumbnailItem, ZQPDFSidebarType::thumbnail, "LeftSbr_Thumbnail"},
             {outlineItem, ZQPDFSidebarType::outline, "LeftSbr_Outline"},
             {bookmarkItem, ZQPDFSidebarType::bookmark, "LeftSbr_Bookmark"},
             {annotationItem, ZQPDFSidebarType::annotation, "LeftSbr_Annotation"},
             {signatureItem, ZQPDFSidebarType::signature, "LeftSbr_Signature"},
             {aiToolItem, ZQPDFSidebarType::aiTools, nullptr}}};
}

// Gives null both when no delegate is set and when the delegate does not implement the strip's
// interface, so callers test the result before using it.
ZQPDFSideBarControllerDelegate* ZQPDFSideBarController::stripDelegate() const
{
    return dynamic_cast<ZQPDFSideBarControllerDelegate*>(delegate.data());
}

void ZQPDFSideBarController::trackEvent(const QString& action) const
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Left_sb"), QStringLiteral("Left_sb"), action, 2);
}

// The colour goes to the background child, not to the strip itself. Setting the strip's own
// palette would raise another PaletteChange there, and changeEvent would call this method again.
void ZQPDFSideBarController::updateUIThemeColor()
{
    QPalette palette = contendBox->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(
                                           QStringLiteral("colorBg/layout-middle")));
    contendBox->setPalette(palette);
}

// Sets tooltips only. The menu rows need no refresh here because showPageTurnerMenu looks up their
// texts each time it opens.
void ZQPDFSideBarController::updateUILanguage()
{
    const std::pair<ComponentSideBarItem*, QString> tips[] = {
        {searchItem, appLocalizedString("Search") + shortcutText("Ctrl+Alt+F")},
        {thumbnailItem, appLocalizedString("Thumbnail") + shortcutText("Ctrl+Alt+1")},
        {outlineItem, appLocalizedString("Outline") + shortcutText("Ctrl+Alt+2")},
        {bookmarkItem, appLocalizedString("Bookmark") + shortcutText("Ctrl+Alt+3")},
        {annotationItem, appLocalizedString("Annotation") + shortcutText("Ctrl+Alt+4")},
        {signatureItem, appLocalizedString("View Signature")},
        {aiToolItem, appLocalizedString("AI Tools")},
    };
    for (const auto& [item, tip] : tips)
        item->setToolTip(tip);
    // The first four entries move by page; previousKey and nextKey belong to the two buttons that
    // walk the view's history.
    pageTurnerView->setTooltipDict({
        {QStringLiteral("previousPageKey"), appLocalizedString("Go To Previous Page") + shortcutText("Left")},
        {QStringLiteral("nextPageKey"), appLocalizedString("Go To Next Page") + shortcutText("Right")},
        {QStringLiteral("firstPageKey"), appLocalizedString("Go To First page") + shortcutText("Ctrl+Up")},
        {QStringLiteral("lastPageKey"), appLocalizedString("Go To Last page") + shortcutText("Ctrl+Down")},
        {QStringLiteral("previousKey"), appLocalizedString("Previous Step") + shortcutText("Ctrl+[")},
        {QStringLiteral("nextKey"), appLocalizedString("Next") + shortcutText("Ctrl+]")},
    });
}

void ZQPDFSideBarController::setupItems()
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    const std::pair<bool*, const QString*> flags[] = {{&firstPage_show, &kFirstPageShowKey},
                                                      {&lastPage_show, &kLastPageShowKey},
                                                      {&previous_show, &kPreviousShowKey},
                                                      {&next_show, &kNextShowKey}};
    for (const auto& [flag, key] : flags) {
        *flag = settings.boolForKey(*key);
        // The value just read is written straight back, so all four keys hold an explicit value in
        // the store once the strip has been built.
        settings.setValue(*key, *flag);
        settings.synchronize();
    }
    rightDivider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));

    const std::pair<ComponentSideBarItem*, std::shared_ptr<ComponentSideBarItemProperty>> items[] = {
        {searchItem, searchProperty},         {thumbnailItem, thumbnailProperty}, {outlineItem, outlineProperty},
        {bookmarkItem, bookmarkProperty},     {annotationItem, annotationProperty},
        {signatureItem, signatureProperty},   {aiToolItem, aiToolProperty}};
    for (const auto& [item, property] : items)
        item->setProperties(property);
    // All icons share one handler, which tells them apart by the sender's pointer.
    for (const Pane& pane : panes())
        pane.item->setTarget(this, [this](ComponentSideBarItem* sender) { sidebarItemClicked(sender); });
}

// Hides or shows the icon and closes or opens the gap in the column. The manager is left alone, so
// hiding the icon of the open pane does not close that pane.
void ZQPDFSideBarController::setPaneAvailable(ZQPDFSidebarType type, bool available)
{
    for (const Pane& pane : panes()) {
        if (pane.type == type)
            pane.item->setHidden(!available);
    }
    placeParts();
}

// Replaces the turner's whole property object, with the current page back at 1. When a page view
// is attached, reloadPageTurner has to follow to bring back the real page and the state of the
// history buttons. Without a document the total is 1.
void ZQPDFSideBarController::setupPageTurner()
{
    const qint64 total = pdfView && pdfView->document() ? qint64(pdfView->document()->pageCount()) : 1;
    pageTurnerView->setProperties(std::make_shared<ComponentSidebarPageTurnerProperty>(
        1, total, firstPage_show, lastPage_show, previous_show, next_show));
    pageTurnerView->delegate = this;
    placeParts();
}

// Clears every icon before pressing the matching one, so at most one looks pressed. With no
// manager, or with the type none, which no entry of the table carries, all stay normal. The redraw
// comes last, when the states are final.
void ZQPDFSideBarController::reloadItemsState()
{
    for (const Pane& pane : panes())
        pane.item->properties()->state = ComponentState::normal;
    if (pdfViewManager) {
        for (const Pane& pane : panes()) {
            if (pane.type == pdfViewManager->pdfSideBarType())
                pane.item->properties()->state = ComponentState::pressed;
        }
    }
    for (const Pane& pane : panes())
        pane.item->reloadData();
}

void ZQPDFSideBarController::reloadPageTurner()
{
    // A negative index means there is no current page; the turner then keeps what it last showed.
    if (!pdfView || pdfView->currentPageIndex() < 0)
        return;
    const auto properties = pageTurnerView->properties();
    // The view counts pages from 0 and the turner from 1, so index 0 shows as page 1.
    properties->currentIndex = pdfView->currentPageIndex() + 1;
    properties->totalCount = pdfView->document() ? qint64(pdfView->document()->pageCount()) : 0;
    // In the view's history "forward" steps back to the last position and "back" returns.
    if (pageTurnerView->previousProperty)
        pageTurnerView->previousProperty->isDisabled = !zq_canGoForward(*pdfView);
    if (pageTurnerView->nextProperty)
        pageTurnerView->nextProperty->isDisabled = !zq_canGoBack(*pdfView);
    pageTurnerView->reloadData();
}

// The manager is changed first, then the icons and turner are refreshed, and the delegate is told
// last, so it finds the new pane type already in place. Without a manager nothing is switched or
// stored, but the refresh and the notice still happen.
void ZQPDFSideBarController::sidebarItemClicked(ComponentSideBarItem* sender)
{
    for (const Pane& pane : panes()) {
        if (pane.item != sender)
            continue;
        if (pane.action)
            trackEvent(QString::fromLatin1(pane.action));
        if (pdfViewManager) {
            // A second click on the open pane's icon closes it.
            pdfViewManager->setPdfSideBarType(pdfViewManager->pdfSideBarType() == pane.type ? ZQPDFSidebarType::none
                                                                                             : pane.type);
            // Stores what the manager holds after the change, so closing a pane saves none and not
            // the pane just closed.
            orlo::SettingsStore::standard().setValue(ZQPDFViewManager::kSidebarTypeKey,
                                                     qint64(pdfViewManager->pdfSideBarType()));
        }
        break;
    }
    reloadItemsState();
    reloadPageTurner();
    if (auto* target = stripDelegate())
        target->zqPDFSideBarControllerDidSidebarTypeUpdated(this);
}

// The strip does not move the document itself; it hands the delegate a zero-based index, so page 5
// in the turner is reported as 4.
void ZQPDFSideBarController::componentSidebarPageTurnerDidValueChangedWithPageTurner(ComponentSidebarPageTurner* turner)
{
    if (auto* target = stripDelegate(); target && turner && turner->properties())
        target->zqPDFSideBarControllerDidGotoPage(this, turner->properties()->currentIndex - 1);
}

// Only records the click; the page change itself is reported through the value-changed callback.
// The button is recognised by the address of its property object. The history buttons are absent
// from the table because their own handlers send their events.
void ZQPDFSideBarController::componentSidebarPageTurnerDidPageChangedWithButtonClickedWithPageTurner(
    ComponentSidebarPageTurner* turner, ComponentButtonProperty* button)
{
    if (!turner || !button)
        return;
    const std::pair<ComponentButtonProperty*, const char*> buttons[] = {
        {turner->previousPageProperty.get(), "LeftSbr_PageUp"},
        {turner->nextPageProperty.get(), "LeftSbr_PageDown"},
        {turner->firstPageProperty.get(), "LeftSbr_FirstPage"},
        {turner->lastPageProperty.get(), "LeftSbr_LastPage"}};
    for (const auto& [property, action] : buttons) {
        if (property == button) {
            trackEvent(QString::fromLatin1(action));
            return;
        }
    }
}

void ZQPDFSideBarController::componentSidebarPageTurnerDidPreviousButtonClickedWithPageTurner(ComponentSidebarPageTurner*)
{
    trackEvent(QStringLiteral("LeftSbr_Forward"));
    // The previous button steps forward in the view's history, matching the zq_canGoForward test
    // that enables it in reloadPageTurner. The two have to change together, or the button would be
    // enabled for the wrong direction.
    if (pdfView)
        zq_goForward(*pdfView);
    reloadItemsState();
    reloadPageTurner();
}

// The way back after the previous button. Both history buttons are re-evaluated afterwards, since
// a step one way can change what is possible the other way.
void ZQPDFSideBarController::componentSidebarPageTurnerDidNextButtonClickedWithPageTurner(ComponentSidebarPageTurner*)
{
    trackEvent(QStringLiteral("LeftSbr_Back"));
    if (pdfView)
        zq_goBack(*pdfView);
    reloadItemsState();
    reloadPageTurner();
}

// Hands out the same shared row objects every time; componentGroupDidSelect depends on that to
// recognise the chosen row by pointer.
MenuItems ZQPDFSideBarController::menuRows() const
{
    return {firstPageProperty, lastPageProperty, previouseProperty, nextProperty};
}

qreal ZQPDFSideBarController::menuHeight(const MenuItems& rows) { return ZQMenuRowsHeight(rows); }

// Takes a point in the strip's own coordinates and returns whether the menu was opened. It refuses
// without a manager, while an edit type is active, in two particular tool modes, and when the menu
// is already showing.
bool ZQPDFSideBarController::showPageTurnerMenu(QPoint stripPoint)
{
    if (!pdfViewManager || pdfViewManager->editType() != ZQPDFEditModeType::none ||
        pdfViewManager->subToolMode() == ZQPDFSubToolMode(19) || pdfViewManager->toolMode() == ZQPDFToolsMode(2))
        return false;
    if (groupView && groupView->isShown())
        return false;
    const std::pair<std::shared_ptr<ComponentMenuitemProperty>, std::pair<bool, const char*>> rows[] = {
        {firstPageProperty, {firstPage_show, "First Page"}},
        {lastPageProperty, {lastPage_show, "Last Page"}},
        {previouseProperty, {previous_show, "Backward"}},
        {nextProperty, {next_show, "Forward"}}};
    // Texts, ticks and states are renewed at every opening, so the rows follow the current
    // language and flags and carry no highlight over from the last use.
    for (const auto& [row, shown] : rows) {
        row->text = appLocalizedString(QString::fromLatin1(shown.second));
        row->righticon = shown.first ? ZQSidebarImages::named(QStringLiteral("tick_Green")) : std::nullopt;
        row->state = ComponentState::normal;
        row->itemSelected = false;
    }
    const qreal height = menuHeight(menuRows());
    // Created on first use and then reused; the destructor frees it.
    if (!groupView)
        groupView = new ComponentGroup;
    // The menu is meant to outlast a click, so several buttons can be switched in a row;
    // componentGroupDidSelect updates the ticks while it is open.
    groupView->clickedAutoHide = false;
    groupView->setGeometry(0, 0, 160, int(height));
    groupView->reloadData(true);
    groupView->groupDelegate = this;
    const QPointF point(mapTo(window(), QPoint(0, 0)).x() + stripPoint.x(), stripPoint.y());
    groupView->showWithPoint(point, nullptr, std::nullopt);
    groupView->updateGroupInfo(menuRows(), true);
    return true;
}

// Flips the flag of the chosen row. If First Page was shown, its flag goes from true to false, the
// false is stored, the tick disappears, and the turner is rebuilt without that button. A null item
// changes no flag but still clears the highlights and refreshes menu and turner.
void ZQPDFSideBarController::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item) {
        const std::pair<std::shared_ptr<ComponentMenuitemProperty>, std::pair<bool*, const QString*>> rows[] = {
            {firstPageProperty, {&firstPage_show, &kFirstPageShowKey}},
            {lastPageProperty, {&lastPage_show, &kLastPageShowKey}},
            {previouseProperty, {&previous_show, &kPreviousShowKey}},
            {nextProperty, {&next_show, &kNextShowKey}}};
        for (const auto& [row, flag] : rows) {
            if (row != item)
                continue;
            *flag.first = !*flag.first;
            orlo::SettingsStore::standard().setValue(*flag.second, *flag.first);
            orlo::SettingsStore::standard().synchronize();
            row->righticon = *flag.first ? ZQSidebarImages::named(QStringLiteral("tick_Green")) : std::nullopt;
        }
    }
    for (const auto& row : menuRows())
        row->itemSelected = false;
    if (groupView)
        groupView->reloadData(true);
    // The rebuild puts the turner back on page 1, so the reload has to come second to restore the
    // page being read.
    setupPageTurner();
    reloadPageTurner();
}

void ZQPDFSideBarController::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A click on the strip's empty space gives the keyboard back to the document.
    if (event->button() == Qt::LeftButton && pdfView)
        pdfView->setFocus(Qt::MouseFocusReason);
}

void ZQPDFSideBarController::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        showPageTurnerMenu(event->position().toPoint());
}

void ZQPDFSideBarController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void ZQPDFSideBarController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateUIThemeColor();
}

// Lays the strip out by hand, as it has no Qt layout; it has to run again whenever the size, an
// icon's visibility or the turner's buttons change.
void ZQPDFSideBarController::placeParts()
{
    contendBox->setGeometry(rect());
    rightDivider->setGeometry(width() - 1, 0, 1, height());
    int y = 8;
    // The last pixel column belongs to the divider, so icons are centred in the width that
    // remains: a strip 57 wide gives x = 6.
    const int x = (width() - 1 - kItemSide) / 2;
    for (const Pane& pane : panes()) {
        if (pane.item->isHidden())
            continue;
        pane.item->setGeometry(x, y, kItemSide, kItemSide);
        y += kItemSide + 4;
    }
    // Keeps the turner at the bottom unless the icons need the room. Seven visible icons end at y
    // = 344, so a strip 800 high puts the turner at 530 with its full 270, while one 500 high
    // starts it at 352 and leaves it 148.
    const int turnerTop = qMax(y + 8, height() - kPageTurnerHeight);
    pageTurnerView->setGeometry(0, turnerTop, width() - 1, height() - turnerTop);
}
