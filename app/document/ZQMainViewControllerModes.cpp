// The tab's three modes: read mode strips it to its pages and gives the panes back afterwards;
// the slide show and full screen move the page view into the full-screen window and restore its
// display when they end.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "presentation/ZQFullScreenWindow.h"
#include "presentation/ZQPresentationTopViewController.h"
#include <QApplication>
#include <QSplitter>
#include "shell/ZQInteractionModeProtocol.h"
#include "shell/ZQWindowInteractionState.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "view/TPDFScrollView.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

// Synchronizes right after the write, so that a restart in the middle of a mode still finds the
// value.
void storeNow(const QString& key, const QVariant& value)
{
    store().setValue(key, value);
    store().synchronize();
}

}  // namespace

// --- read mode -------------------------------------------------------------------------------------

void ZQMainViewController::openPDFReadMode()
{
    // Each pane that is open is first noted in the settings under an "on exit" key and then
    // closed. exitPDFReadMode works from those keys rather than from members, so a pane that was
    // already closed leaves no note here and is not opened by it.
    hideBetaInvitationPopWindow();
    ZQPDFViewManager& state = *m_viewManager;
    if (state.showDisplayView()) {
        storeNow(kShowDisplayOnExitKey, true);
        state.setShowDisplayView(false);
        if (m_pdfToolbarController)
            m_pdfToolbarController->reloadViewItemState();
        updatePDFDisplaySettingView();
    }
    storeNow(kReadModeKey, true);
    if (m_infoSplitViewLeftConst != 0) {
        m_infoSplitViewLeftConst = 0;
        updatePDFDisplaySettingView();
    }
    if (state.pdfSideBarType() != ZQPDFSidebarType::none) {
        // Saved under its own key because kSidebarTypeKey is overwritten with 0 two lines down.
        // With type 3 open, the exit key holds 3 and kSidebarTypeKey holds 0 during read mode;
        // exitPDFReadMode puts 3 back into kSidebarTypeKey and removes the exit key.
        storeNow(kSideBarOnExitKey, qint64(state.pdfSideBarType()));
        state.setPdfSideBarType(ZQPDFSidebarType::none);
        storeNow(kSidebarTypeKey, 0);
        toggleCloseLeftSide();
    }
    if (state.showRightSide()) {
        // A string and not a bool: exitPDFReadMode tests the type of the stored value, not its
        // text, so another type written here would keep the right pane closed.
        storeNow(kRightSideOnExitKey, QStringLiteral("show"));
        state.setShowRightSide(false);
        refreshToolbarRightViewInfo();
    }
    TPDFListView* pages = listView();
    // Tool mode 4 is text selection, the mode selectTextTool ends by setting. The check avoids a
    // needless toolbar reset when the page view is already in it.
    if (pages && pages->toolMode() != 4)
        selectTextTool();
    if (m_sidebarBox)
        m_sidebarBox->hide();
    // The recorded height and the widget's fixed height are set to 0 together so that they agree.
    // The way back sets neither directly but goes through refreshToolbarViewHeightInfo.
    m_toolbarBoxHeight = 0;
    if (m_toolbarBox)
        m_toolbarBox->setFixedHeight(0);
    if (pages)
        pages->setFocus();
    showMessageIn(view(), appLocalizedString(QStringLiteral("Read Mode On")));
    setUpPDFPageNumberToolbar();
}

// Reads back what openPDFReadMode noted and clears each note once it is used, so that a later exit
// does not reopen a pane from an earlier round. The read-mode flag is dropped first, before the
// calls that reload the panes and bars.
void ZQMainViewController::exitPDFReadMode()
{
    ZQPDFViewManager& state = *m_viewManager;
    state.setIsPDFReadMode(false);
    if (m_sidebarBox)
        m_sidebarBox->show();
    // A missing key converts to false, so without a note the display view stays as it is.
    if (store().value(kShowDisplayOnExitKey).toBool()) {
        if (!state.showDisplayView()) {
            state.setShowDisplayView(true);
            if (m_pdfToolbarController)
                m_pdfToolbarController->reloadViewItemState();
        }
        storeNow(kShowDisplayOnExitKey, false);
    }
    storeNow(kReadModeKey, false);
    bool isNumber = false;
    const qint64 type = store().value(kSideBarOnExitKey).toLongLong(&isNumber);
    // toLongLong reports through isNumber whether the stored value converts at all; a note that is
    // absent or unreadable leaves the current sidebar type untouched.
    if (store().contains(kSideBarOnExitKey) && isNumber) {
        // The settings can hold a number outside the enum, so the range is checked before the
        // cast: 5 is restored as it is, while 9 or -1 becomes none.
        const auto restored = type >= 0 && type <= 7 ? ZQPDFSidebarType(type) : ZQPDFSidebarType::none;
        state.setPdfSideBarType(restored);
        store().setValue(kSidebarTypeKey, qint64(restored));
        store().remove(kSideBarOnExitKey);
        store().synchronize();
        // The sidebar controller is told after the state and the settings hold the restored type.
        if (m_sideBarController) {
            m_sideBarController->reloadItemsState();
            m_sideBarController->reloadPageTurner();
        }
    }
    // An absent key gives an invalid QVariant, whose type is not QString, so the pane is opened
    // just when openPDFReadMode left its note.
    if (store().value(kRightSideOnExitKey).typeId() == QMetaType::QString) {
        state.setShowRightSide(true);
        refreshToolbarRightViewInfo();
        store().remove(kRightSideOnExitKey);
    }
    updatePDFDisplaySettingView();
    refreshToolbarViewHeightInfo();
    reloadPDFPageNumberToolbar();
    // m_deferred is the timer's context object: if it is destroyed within the 100 ms, Qt drops the
    // call and the lambda does not run on a tab that is gone.
    QTimer::singleShot(100, m_deferred.get(), [this] { showReadModeOffMessage(); });
    showBetaInvitationPopWindow();
}

void ZQMainViewController::showReadModeOffMessage()
{
    showMessageIn(infoSplitCenterView(), appLocalizedString(QStringLiteral("Read Mode Off")));
}

// --- slide show and full screen --------------------------------------------------------------------

namespace {
// The top bar's reports, passed to the tab.
class ZQPresentationTopAnswers : public QObject,
                                 public ZQPresentationTopViewControllerDelegate,
                                 public ZQInteractionProviderProtocol {
public:
    // Holds the tab by reference, so it must not outlive it; the tab keeps it in
    // m_presentationTopAnswers. The sender and button arguments are dropped on the way, since the
    // tab's handlers work from its own page view.
    explicit ZQPresentationTopAnswers(ZQMainViewController& tab) : m_tab(tab) {}
    void presentationTopViewExit(ZQPresentationTopViewController*, QPushButton*) override { m_tab.presentationTopViewExit(); }
    void presentationTopViewUndo(ZQPresentationTopViewController*, QPushButton*) override { m_tab.presentationTopViewUndo(); }
    void presentationTopViewClear(ZQPresentationTopViewController*, QPushButton*) override { m_tab.presentationTopViewClear(); }
    void presentationTopViewType(ZQPresentationTopViewController*, QPushButton*, bool isSelection) override
    {
        m_tab.presentationTopViewType(isSelection);
    }
    void presentationTopViewDrawColor(ZQPresentationTopViewController*, QWidget*, const std::optional<QColor>& color) override
    {
        m_tab.presentationTopViewDrawColor(color);
    }
    QWidget* providerContentViewWithFullScreenWindow(QWidget* window, double inset) override
    {
        return m_tab.providerContentViewWithFullScreenWindow(window, inset);
    }

private:
    ZQMainViewController& m_tab;
};

// Keeps the page view (and the bar) sized to the full-screen window.
class ZQFullScreenFollower : public QObject {
public:
    // The window is the QObject parent, so the follower is deleted with the full-screen window and
    // its creator need not keep a pointer. It places both widgets once at construction and then
    // again on each resize.
    ZQFullScreenFollower(QWidget* window, QWidget* pages, QWidget* bar)
        : QObject(window), m_window(window), m_pages(pages), m_bar(bar)
    {
        window->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            follow();
        // False lets the window handle the resize itself as well.
        return false;
    }
    void follow()
    {
        // Without a bar, or once it has been deleted and the QPointer reads null, the pages start
        // at 0 and get the full height. With a bar of height h in a window 1080 high, they start
        // at h and are 1080 - h high.
        const int top = m_bar ? ZQMainViewController::kPresentationTopBarHeight : 0;
        if (m_bar)
            m_bar->setGeometry(0, 0, m_window->width(), top);
        // The pages go back to the tab while this object may still be alive, because the window is
        // deleted later. The parent check keeps a late resize from changing their geometry there.
        if (m_pages && m_pages->parentWidget() == m_window)
            m_pages->setGeometry(0, top, m_window->width(), m_window->height() - top);
    }

private:
    // A plain pointer is enough for the window, which as parent outlives the follower. The pages
    // and the bar can be deleted earlier, hence the QPointers below.
    QWidget* m_window;
    QPointer<QWidget> m_pages, m_bar;
};

// These keys are written by enterPresentationMode, while applyPDFSettings spells the scroller
// names out as literals. A renamed key has to be changed in both places, or the scroll bars stay
// off after the show.
const QString kHasHorizontalScroller = QStringLiteral("hasHorizontalScroller");
const QString kHasVerticalScroller = QStringLiteral("hasVerticalScroller");
const QString kAutoHidesScrollers = QStringLiteral("autoHidesScrollers");
}  // namespace

int64_t ZQMainViewController::interactionMode() const
{
    // The page view is asked first because it is the part that moves into the full-screen window;
    // the tab's own view stays behind and stands in just when there is no page view. With neither,
    // the answer is 0. The value 2 is the slide show.
    TPDFListView* pages = listView();
    const QWidget* shown = pages ? static_cast<const QWidget*>(pages) : m_view.data();
    return shown ? int64_t(ZQInteractionModeProtocol::viewInteractionMode(shown)) : 0;
}

ZQPresentationTopViewController* ZQMainViewController::presentationTopViewController() const
{
    return m_presentationTopViewController;
}

bool ZQMainViewController::canEnterPresentation() const
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> pdf = pages ? pages->document() : nullptr;
    return pdf && !pdf->isLocked() && ZQInteractionModeProtocol::viewCanEnterPresentation(pages);
}

bool ZQMainViewController::canEnterFullscreen() const
{
    // Refused while a switch is under way, so that a second one cannot start on top of it.
    if (m_isSwitchingFullScreen)
        return false;
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> pdf = pages ? pages->document() : nullptr;
    if (!pdf || pdf->isLocked())
        return false;
    // Windows are never grouped into tabs here.
    const int64_t mode = interactionMode();
    return mode == 0 || mode == 2;
}

void ZQMainViewController::togglePresentation()
{
    TPDFListView* pages = listView();
    // A running show is ended before the entry conditions are looked at, so the same command can
    // leave it even where canEnterPresentation would refuse.
    if (pages && ZQInteractionModeProtocol::viewCanExitPresentation(pages)) {
        exitFullScreen();
        return;
    }
    if (!canEnterPresentation())
        return;
    // Dropping the old tokens first keeps a repeated start from registering the handlers twice.
    // The new ones must be in place before enterPresentationWithProvider is called:
    // willEnterInteractionModeNotification saves the display settings, and a later registration
    // could miss it.
    m_presentationObservers.clear();
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    const std::pair<QString, void (ZQMainViewController::*)(const orlo::Notification&)> reports[] = {
        {ZQWindowPresentation::willEnterInteractionModeNotification, &ZQMainViewController::willEnterInteractionModeNotification},
        {ZQWindowPresentation::didEnterInteractionModeNotification, &ZQMainViewController::didEnterInteractionModeNotification},
        {ZQWindowPresentation::willShowFullScreenNotification, &ZQMainViewController::willShowFullScreenNotification},
        {ZQWindowPresentation::didShowFullScreenNotification, &ZQMainViewController::didShowFullScreenNotification},
    };
    // No sender is named here, so reports about other windows can arrive too; each of the four
    // handlers filters them with isOurWindow.
    for (const auto& [name, handler] : reports)
        m_presentationObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
            name, nullptr, [this, handler](const orlo::Notification& n) { (this->*handler)(n); })));
    if (!m_presentationTopAnswers)
        m_presentationTopAnswers = std::make_unique<ZQPresentationTopAnswers>(*this);
    // The downcast holds because both places that fill m_presentationTopAnswers put a
    // ZQPresentationTopAnswers into it.
    ZQWindowPresentation::enterPresentationWithProvider(
        pages->window(), static_cast<ZQPresentationTopAnswers*>(m_presentationTopAnswers.get()));
    // Selected editing areas or annotations are deselected so that their marks do not show on the
    // slides. In the annotation case the visible pages are also asked to redraw.
    if (pages->isEditing() && !pages->editingAreas().empty()) {
        pages->updateEditingAreas({});
    } else if (!pages->isEditing() && !pages->activeAnnotations().empty()) {
        pages->updateActiveAnnotations({});
        pages->setNeedsDisplayAnnotationViewForVisiblePages();
    }
    if (pages->toolMode() != 4)
        selectTextTool();
}

void ZQMainViewController::selectTextTool()
{
    TPDFListView* pages = listView();
    if (!pages)
        return;
    m_viewManager->setViewToolsType(ZQPDFViewToolsType::select);
    if (m_pdfToolbarController) {
        m_pdfToolbarController->reloadViewItemState();
        // The edit tab is clicked again, which leaves content editing; the page view is put into
        // text selection after it, so that the toolbar's own reset does not undo it.
        if (m_viewManager->toolMode() == ZQPDFToolsMode::edit)
            m_pdfToolbarController->selectItem(QStringLiteral("ZQPDFToolbar_Edit_Identifier"));
    }
    pages->setToolMode(4);
}

// Takes a snapshot that applyPDFSettings can read back under the same key names. Without a page
// view the map is empty, and applying an empty map changes no setting. The scroll bar entries are
// added later by enterPresentationMode.
QVariantMap ZQMainViewController::currentPDFSettings() const
{
    QVariantMap settings;
    if (TPDFListView* pages = listView()) {
        settings.insert(QStringLiteral("displaysPageBreaks"), pages->displaysPageBreaks());
        settings.insert(QStringLiteral("displaysAsBook"), pages->displaysAsBook());
        settings.insert(QStringLiteral("displayBox"), qint64(pages->displayBox()));
        settings.insert(QStringLiteral("scaleFactor"), pages->scaleFactor());
        settings.insert(QStringLiteral("autoScales"), pages->autoScales());
        settings.insert(QStringLiteral("displayMode"), qint64(pages->displayViewMode()));
    }
    return settings;
}

void ZQMainViewController::applyPDFSettings(const QVariantMap& settings)
{
    TPDFListView* pages = listView();
    if (!pages)
        return;
    // Yields a value just when the key is present and converts to a number; a bool counts, as 0 or
    // 1. Missing or unreadable entries are skipped, which leaves the page view's current setting
    // in force.
    const auto number = [&settings](const char* key) -> std::optional<QVariant> {
        const QVariant value = settings.value(QString::fromLatin1(key));
        bool ok = false;
        value.toDouble(&ok);
        return value.isValid() && ok ? std::optional<QVariant>(value) : std::nullopt;
    };
    if (const auto value = number("autoScales"))
        pages->setAutoScales(value->toBool());
    // Auto scaling has to be settled first, since a fixed factor is applied just when it is off.
    // Saved values of false and 1.5 turn off the show's auto scaling and then set 1.5; with true
    // and 1.5, the 1.5 is ignored and the view keeps fitting itself.
    if (!pages->autoScales())
        if (const auto value = number("scaleFactor"))
            pages->setScaleFactor(value->toDouble());
    if (const auto value = number("displayMode"))
        pages->setDisplayViewMode(value->toLongLong());
    if (const auto value = number("displaysAsBook"))
        pages->setDisplaysAsBook(value->toBool());
    if (const auto value = number("displaysPageBreaks"))
        pages->setDisplaysPageBreaks(value->toBool());
    if (const auto value = number("displayBox"))
        pages->setDisplayBox(TPDFDisplayBox(value->toLongLong()));
    // The scrollers the slide show switched off.
    if (TPDFScrollView* scroll = pages->documentView()) {
        if (const auto value = number("hasHorizontalScroller"))
            scroll->setHorizontalScrollBarPolicy(value->toBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (const auto value = number("hasVerticalScroller"))
            scroll->setVerticalScrollBarPolicy(value->toBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    pages->layoutDocumentView();
}

// Runs once the full-screen window is shown. The normal display was already saved by
// willEnterInteractionModeNotification, so saving it again here is not needed; the scroll bar
// state alone is added, and that has to happen before the bars are switched off below.
void ZQMainViewController::enterPresentationMode()
{
    TPDFListView* pages = listView();
    if (!pages)
        return;
    if (TPDFScrollView* scroll = pages->documentView()) {
        m_savedNormalSetup.insert(kHasHorizontalScroller, scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        m_savedNormalSetup.insert(kHasVerticalScroller, scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        m_savedNormalSetup.insert(kAutoHidesScrollers, true);
    } else {
        // Without a scroll view, old entries are removed so that applyPDFSettings does not act on
        // values from another time.
        m_savedNormalSetup.remove(kHasHorizontalScroller);
        m_savedNormalSetup.remove(kHasVerticalScroller);
        m_savedNormalSetup.remove(kAutoHidesScrollers);
    }
    pages->setBackgroundColor(Qt::transparent);
    pages->setDisplayViewMode(0);
    pages->setAutoScales(true);
    pages->setDisplayBox(TPDFDisplayBox(1));
    pages->setDisplaysPageBreaks(false);
    if (TPDFScrollView* scroll = pages->documentView()) {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    pages->setCurrentSelection(nullptr);
}

// Undoes the parts that belong to the slide show alone, the observers and the top bar. Moving the
// page view back and restoring its display is left to exitFullscreenMode, which calls this first.
void ZQMainViewController::exitPresentationMode()
{
    m_presentationObservers.clear();
    if (m_presentationTopViewController) {
        // The bar is taken out of the full-screen window, because Qt deletes child widgets with
        // their parent and that window is about to go.
        if (QWidget* bar = m_presentationTopViewController->view(); bar && bar->parentWidget())
            bar->setParent(nullptr);
        // Deleted later and not at once: the bar's exit button can lead here through
        // presentationTopViewExit and exitFullScreen, so the controller may still be on the call
        // stack. Clearing the pointer makes the next show build a new one.
        m_presentationTopViewController->deleteLater();
        m_presentationTopViewController = nullptr;
    }
}

void ZQMainViewController::exitFullScreen()
{
    TPDFListView* pages = listView();
    if (!pages)
        return;
    // Noted before leaving, because the move back to the tab and the restored display lay the
    // pages out anew; the view is sent to this page afterwards.
    const int64_t page = pages->currentPageIndex();
    if (ZQInteractionModeProtocol::viewCanExitPresentation(pages)) {
        // When the hook is set it takes over the leaving, and leaveFullScreenWindow is not called
        // from here.
        if (m_keyHooks.exitBrowserFullscreen)
            m_keyHooks.exitBrowserFullscreen();
        else
            leaveFullScreenWindow();
    }
    pages->goToPageIndex(page, false);
}

void ZQMainViewController::leaveFullScreenWindow()
{
    TPDFListView* pages = listView();
    // The cast gives null when the page view sits in an ordinary window, so a call outside full
    // screen does nothing.
    auto* full = pages ? qobject_cast<ZQFullScreenWindow*>(pages->window()) : nullptr;
    if (!full)
        return;
    QWidget* parent = ZQWindowInteractionState::interactionParent(full);
    // Must come before the window is deleted: it moves the page view out, which would otherwise be
    // destroyed as the window's child.
    exitFullscreenMode();
    if (parent) {
        ZQWindowInteractionState::setInteractionMode(parent, ZQInteractionMode::normal);
        parent->show();
        parent->activateWindow();
    }
    full->hide();
    full->deleteLater();
    if (pages)
        pages->setFocus();
}

void ZQMainViewController::exitFullscreenMode()
{
    TPDFListView* pages = listView();
    // Checked before the page view is moved, since interactionMode asks about the page view and
    // the answer may differ once it is back in the tab.
    if (interactionMode() == 2)
        exitPresentationMode();
    // The page view goes back where it was in the tab; the tab's layout is not rebuilt.
    if (pages && m_listViewHome && pages->parentWidget() != m_listViewHome) {
        // Reparenting alone does not put the view into the home's layout, so it is inserted at its
        // old position. A saved index of 1 puts it back second; -1, meaning it was in no layout
        // position, becomes 0.
        pages->setParent(m_listViewHome);
        if (auto* box = qobject_cast<QBoxLayout*>(m_listViewHome->layout()))
            box->insertWidget(std::max(0, m_listViewHomeIndex), pages);
        pages->show();
    }
    // The snapshot is cleared after use. When none was taken, the map is empty and this just lays
    // the pages out.
    applyPDFSettings(m_savedNormalSetup);
    m_savedNormalSetup.clear();
    if (pages) {
        pages->layoutDocumentView();
        pages->update();
    }
    updateUIThemeColor();
    reloadPDFSplitInfo();
}

QWidget* ZQMainViewController::providerContentViewWithFullScreenWindow(QWidget* window, double)
{
    // Moves the page view into the given window as a side effect; the return value is the tab's
    // own view on either path. The inset is not used.
    TPDFListView* pages = listView();
    if (!pages || !window)
        return view();
    const bool slideShow = interactionMode() == 2;
    // The home is noted while the page view still has it, because reparenting takes it out of its
    // layout and the index would be lost. A second call for the same window finds the parent
    // already changed and keeps the first note.
    if (pages->parentWidget() && pages->parentWidget() != window) {
        m_listViewHome = pages->parentWidget();
        m_listViewHomeIndex = m_listViewHome->layout() ? m_listViewHome->layout()->indexOf(pages) : -1;
    }
    if (slideShow) {
        if (!presentationDrawView(*pages))
            CreatePresentationDrawView(*pages);
        // The bar and its delegate are made on demand, so this also works when the window is
        // entered by another way than togglePresentation.
        if (!m_presentationTopViewController) {
            if (!m_presentationTopAnswers)
                m_presentationTopAnswers = std::make_unique<ZQPresentationTopAnswers>(*this);
            m_presentationTopViewController = new ZQPresentationTopViewController(m_deferred.get());
            m_presentationTopViewController->setDelegate(m_presentationTopAnswers.get());
        }
        m_presentationTopViewController->setPdfView(pages);
        QWidget* bar = m_presentationTopViewController->view();
        bar->setParent(window);
        bar->setFixedHeight(kPresentationTopBarHeight);
        bar->setGeometry(0, 0, window->width(), kPresentationTopBarHeight);
        bar->show();
        m_presentationTopViewController->selectPointerType();
    }
    pages->setParent(window);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    pages->show();
    // The view follows the window's size, leaving the bar its room.
    new ZQFullScreenFollower(window, pages, slideShow ? m_presentationTopViewController->view() : nullptr);
    // The page view was given to the window after the bar and so lies above it; raising puts the
    // bar back on top.
    if (slideShow)
        m_presentationTopViewController->view()->raise();
    return view();
}

// --- the interaction-mode reports ------------------------------------------------------------------

namespace {
// The report is about the tab's document window (or the window its page view is shown in).
bool isOurWindow(ZQMainViewController& tab, const orlo::Notification& n)
{
    // Both windows are compared because they differ during full screen: the tab's view stays in
    // the document window while the page view is in the full-screen one. The object is compared by
    // address alone, and a report without one is not ours.
    TPDFListView* pages = tab.listView();
    QWidget* view = tab.view();
    return n.object && ((view && n.object == static_cast<const void*>(view->window())) ||
                        (pages && n.object == static_cast<const void*>(pages->window())));
}
}  // namespace

void ZQMainViewController::willEnterInteractionModeNotification(const orlo::Notification& n)
{
    if (!isOurWindow(*this, n))
        return;
    const QVariant mode = n.userInfo.value(ZQWindowPresentation::interactionModeKey);
    // Saved just on the way from mode 0 into the slide show. A snapshot taken while the show is
    // already on would replace the normal display with the show's own.
    if (mode.isValid() && mode.toLongLong() == 2 && interactionMode() == 0)
        m_savedNormalSetup = currentPDFSettings();
}

void ZQMainViewController::didEnterInteractionModeNotification(const orlo::Notification& n)
{
    TPDFListView* pages = listView();
    if (!pages || !isOurWindow(*this, n) || interactionMode() != 2)
        return;
    pages->layoutDocumentView();
    pages->update();
    pages->setFocus();
}

void ZQMainViewController::willShowFullScreenNotification(const orlo::Notification& n)
{
    if (!isOurWindow(*this, n) || interactionMode() != 2)
        return;
    // Focus inside the tab's split view is given up before the show appears, so that keys do not
    // go on to a field left behind in the tab.
    if (QWidget* focus = QApplication::focusWidget(); focus && m_pdfSplitView && m_pdfSplitView->isAncestorOf(focus))
        focus->clearFocus();
}

void ZQMainViewController::didShowFullScreenNotification(const orlo::Notification& n)
{
    // Switches to the slide display at this point, after the normal settings have been saved by
    // the earlier report.
    if (isOurWindow(*this, n) && interactionMode() == 2)
        enterPresentationMode();
}

// --- the top bar's reports -------------------------------------------------------------------------

// The bar's exit button and Escape end the show itself, not only the bar.
void ZQMainViewController::presentationTopViewExit() { exitFullScreen(); }

void ZQMainViewController::presentationTopViewClear()
{
    if (TPDFListView* pages = listView())
        if (ZQDrawView* pen = presentationDrawView(*pages))
            pen->clear();
}

void ZQMainViewController::presentationTopViewUndo()
{
    if (TPDFListView* pages = listView())
        if (ZQDrawView* pen = presentationDrawView(*pages); pen && pen->canUndo())
            pen->undo();
}

void ZQMainViewController::presentationTopViewType(bool)
{
    // The flag is not looked at: whichever way the pointer choice is reported, a running drawing
    // mode ends.
    if (TPDFListView* pages = listView(); pages && isEnterPresentationDrawMode(*pages))
        exitPresentationDrawMode(*pages);
}

void ZQMainViewController::presentationTopViewDrawColor(const std::optional<QColor>& color)
{
    TPDFListView* pages = listView();
    if (!pages)
        return;
    // No colour means that drawing stops. A first colour enters drawing mode and then sets the
    // pen; a second one picked while drawing skips the entry and just changes the colour.
    if (!color) {
        exitPresentationDrawMode(*pages);
        return;
    }
    if (!isEnterPresentationDrawMode(*pages))
        enterPresentationDrawMode(*pages);
    changePresentationDrawModelColor(*pages, *color);
}
