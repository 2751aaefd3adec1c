/*
 * Builds a document tab on demand, prepares its page view and takes the tab down again. The first
 * call of view() makes the widget, runs setupData() and then builds the panes; initPDFView()
 * adopts a page view, which the other methods reach through listView(). The first load report
 * picks the side pane and page layout from the preferences, and the scale is likewise set once per
 * tab. The pane choice and read mode live in the view state m_viewManager, which the toolbar items
 * share. Delayed work is tied to m_deferred and checks m_alive, so it does not run on a tab that
 * is gone.
 */
#include "document/ZQMainViewController.h"

#include "conversion/ZQConversionLibrary.h"
#include "panels/TPDFListEditAnnotationViewController.h"
#include "preferences/SettingsManager.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "sidebar/ZQNBookmarkHanddler.h"
#include "sidebar/ZQPDFSideBarController.h"

#include "document/ZQMainDocument.h"
#include "home/ZQFileThumbManager.h"
#include "document/ZQNAlertTipViewController.h"
#include "conversion/ZQConversionLibrary.h"
#include "ocr/correction/ZQImageCorrectionController.h"
#include "feedback/ComponentProgressWindowController.h"
#include "tools/ZQAlertTool.h"
#include "document/TPDFDocument.h"
#include "feedback/ComponentMessage.h"
#include "document/ZQReadingPosition.h"
#include "navigation/TPDFOutline.h"
#include "pages/ZQNPageEditViewController.h"
#include "document/ZQPageEditTabAnswers.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFViewFitting.h"
#include "pdfview/ZQSnapshotWindowController.h"
#include "preferences/TPDFListViewConfig.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQLaunchIdle.h"
#include "theme/ComponentLibrary.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "preferences/ZQPDFViewManager.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {
orlo::SettingsStore& settings()
{
    return orlo::SettingsStore::standard();
}

// A stored flag that is not a Boolean counts as false. The settings file keeps Booleans as text.
bool storedFlag(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A number 1 becomes the text "1" and counts as true, as does " TRUE " after trimming and
    // lowering; "yes", "2" and a missing value count as false.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}
}  // namespace

// Checks the number before the cast, because a cast alone would accept values that have no
// enumerator. 3010 gives Main10 and 8012 gives Edit12, while 3011 and 7999 give none. The bounds
// have to move with the enum when items are added.
std::optional<ZQToolbarType> zqToolbarTypeFromRawValue(int value)
{
    if ((value >= 3000 && value <= 3010) || (value >= 8000 && value <= 8012))
        return ZQToolbarType(value);
    return std::nullopt;
}

// Members are initialised in the order the class declares them, not the order of this list.
// m_deferred must stay declared before m_ownerPasswordGate, which receives its pointer here; the
// reverse destruction order then also ends the gate first.
ZQMainViewController::ZQMainViewController()
    : m_viewManager(std::make_shared<ZQPDFViewManager>()), m_toolbarManager(std::make_shared<ZQPDFToolbarManager>()),
      m_deferred(std::make_unique<QObject>()),
      m_ownerPasswordGate(std::make_unique<ZQOwnerPasswordGate>(m_deferred.get()))
{
}

void ZQMainViewController::setupData()
{
    m_toolbarManager->setPdfViewManager(m_viewManager);
    // Every tab opens its left pane at the standard width.
    settings().setValue(kLeftSidePaneWidthKey, kSidePaneWidth);
    settings().synchronize();
    addDocumentObservers();
    // After the current work: the tab is in its window by then, where the recovery sheet shows.
    const std::weak_ptr<bool> alive = m_alive;
    // With m_deferred as its context the timer is dropped when the tab is destroyed. The
    // m_dataCleared test covers the other case, a tab whose data was cleared while the object
    // still exists.
    QTimer::singleShot(0, m_deferred.get(), [this, alive] {
        if (alive.lock() && !m_dataCleared)
            addAutoSaveEvent();
    });
    // The signatures are verified once the tab has settled.
    QTimer::singleShot(1000, m_deferred.get(), [this, alive] {
        if (alive.lock() && !m_dataCleared)
            verifyDigitalSignatures();
    });
    updateUndoRedoState();
}

bool ZQMainViewController::hasOpenPasswordWindow() const { return m_ownerPasswordGate->hasOpenPasswordWindow(); }

void ZQMainViewController::setOwnerPasswordPrompt(OwnerPasswordPrompt prompt)
{
    m_ownerPasswordGate->setPrompt(std::move(prompt));
}

int64_t ZQMainViewController::pdfSideBarType() const
{
    return int64_t(m_viewManager->pdfSideBarType());
}

// Runs while all members still exist, so the steps below can use them. What other objects may own
// is tested first: a widget with a parent is left to that parent, and the QPointer members read as
// null once their widget is gone.
ZQMainViewController::~ZQMainViewController()
{
    closeVisibleGuide();
    removeEventMonitor();
    removeKeyEventMonitor();
    if (m_imageCorrectionController)
        m_imageCorrectionController->removeFromTab();
    m_imageCorrectionController.reset();
    // Reads and clears the flag in one step, so the tab gives back its hold on the library at most
    // once, and not at all when it took none.
    if (std::exchange(m_holdsConversionLibrary, false))
        unholdConversionLibrary();
    // The organiser goes with its view, before the box its view covers.
    if (m_pageEditViewController && m_pageEditViewController->isViewLoaded())
        delete m_pageEditViewController->view();
    m_pageEditViewController.reset();
    // A faded-out message has left the page view; it is still the tab's.
    if (m_componentMessageView && !m_componentMessageView->parent())
        delete m_componentMessageView.data();
    if (m_view && !m_view->parent())
        delete m_view;
}

// Drops the pending write options and attributes only. The remove-security flag has its own
// clearing method and the watermark flag its own setter, so both keep their values here.
void ZQMainViewController::clearSecureOptions()
{
    m_secureOptions.reset();
    m_documentAttribute.reset();
}

QVariantMap ZQMainViewController::currentSetup() const
{
    QRect frame;
    if (m_view && m_view->window())
        frame = m_view->window()->geometry();
    QVariantMap setup;
    // A window at 100, 50 of size 1200 by 800 gives "{{100, 50}, {1200, 800}}". Without a window
    // the default rectangle gives zeros throughout.
    setup.insert(QStringLiteral("windowFrame"), QStringLiteral("{{%1, %2}, {%3, %4}}")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height()));
    const TPDFListView* pages = listView();
    const int64_t index = pages && pages->document() ? pages->currentPageIndex() : 0;
    // The index is stored unsigned, so a negative one is raised to 0 first; a plain cast would
    // turn -1 into a huge page number.
    setup.insert(QStringLiteral("pageIndex"), QVariant::fromValue<qulonglong>(qulonglong(std::max<int64_t>(index, 0))));
    return setup;
}

QWidget* ZQMainViewController::view()
{
    // m_view is assigned before anything is built, so code that asks for view() during the build
    // gets the same widget instead of starting a second build.
    if (!m_view) {
        m_view = new QWidget;
        // A document window may convert: the conversion library starts up in the background.
        // During a launch it waits for the first page, which its start would slow.
        ZQLaunchIdle::run(m_view, [] { initializeConversionLibraryOnce(); });
        setupData();
        buildPanes();
        // The home screen's picture of the file is drawn again from what is on disk now: another
        // program may have changed it since the picture was made.
        const QString path = documentFilePath();
        if (!path.isEmpty())
            ZQFileThumbManager::manager().saveThumbnail(path, ZQFileThumbManager::default_IconSize);
    }
    return m_view;
}

// Gives an empty string both without a document and for a document that has no URL; callers test
// for empty before they use the path.
QString ZQMainViewController::documentFilePath() const
{
    if (!m_document)
        return {};
    return m_document->documentURL().value_or(QString());
}

TPDFListView* ZQMainViewController::listView() const
{
    if (m_listView)
        return m_listView;
    // Used while no page view has been adopted, or after the adopted one was deleted. Only direct
    // children of the tab's widget are searched, so a page view nested inside a pane is not found
    // this way.
    return m_view ? m_view->findChild<TPDFListView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ZQMainViewController::initPDFView(TPDFListView& view)
{
    // Set first, because steps below such as updateUIThemeColor() find the page view through
    // listView().
    m_listView = &view;
    setupContentEditing(view);
    // The page view's answers first: the floating annotation toolbar then hears the view through them.
    installPageViewAnswers(view);
    setupAnnotationPop(view);
    setupKeyHandling(view);
    // Read mode spans tabs and launches.
    if (settings().value(kReadModeKey).toBool()) {
        // The flag has to be set before openPDFReadMode(), which leaves that to its caller.
        m_viewManager->setIsPDFReadMode(true);
        openPDFReadMode();
    }
    // The page view goes into the centre pane, or the split's first pane.
    reloadPDFSplitInfo();
    if (m_sideBarController)
        m_sideBarController->pdfView = &view;
    view.setAutoScales(true);
    view.setPageBreakMargins(TPDFEdgeInsets{10, 0, 10, 10});
    view.setHideNotes(false);
    view.setContinueAddAnnotation(m_viewManager->markup_isContinue());
    const QVariant names = settings().value(kShowFormFieldNameKey);
    // Field names are shown until a choice is stored. The validity test is needed because
    // storedFlag() would read a missing value as false.
    view.setShowFormFieldName(names.isValid() ? storedFlag(names) : true);
    view.setNoteEditorPresenter(&presentNoteEditor);
    updateUIThemeColor();
    // Registered once per tab, even if another page view is adopted later: the callback looks the
    // view up when it runs, so it colours the current one. The direct call above gives the colours
    // that apply now.
    if (!m_appearanceObserver)
        m_appearanceObserver = std::make_shared<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("APPAppearanceChangedNotificationName"), nullptr,
            [this](const orlo::Notification&) { updateUIThemeColor(); }));
}

void ZQMainViewController::updateUIThemeColor()
{
    const bool dark = ComponentLibrary::shared()->isDarkMode;
    // The border colour belongs to the shared configuration, so it is set even while this tab has
    // no page view to colour.
    TPDFListViewConfig::defaultManager().annotationBorderColor = TPDFListViewConfig::borderColorForAppearance(dark);
    if (TPDFListView* view = listView())
        view->setBackgroundColor(dark ? QColor(16, 24, 40) : QColor(226, 227, 229));
}

void ZQMainViewController::PDFViewDocumentDidLoaded()
{
    if (m_sideBarController)
        m_sideBarController->reloadPageTurner();
    // Not a toggle: has_value() tells whether an earlier report was stored. The first report finds
    // none and stores true; the second finds a value and stores false, and so does every later
    // one.
    m_model.isDocumentFirstLoadComplete = !m_model.isDocumentFirstLoadComplete.has_value();
    setupAlertTips();
    if (*m_model.isDocumentFirstLoadComplete) {
        applyFirstLoadPaneAndLayout();
        // The left pane, with the pane the first load chose.
        initLeftSideController();
        m_newMwcFlags = false;
    }
    observeUndoChanges();
}

void ZQMainViewController::applyFirstLoadPaneAndLayout()
{
    const auto choose = [this](int64_t type) { m_viewManager->setPdfSideBarType(ZQPDFSidebarType(type)); };
    switch (SettingsManager::sharedInstance().leftPanelType) {
    case 0: {
        // Maps the setting to pane types: 0 gives 2 (thumbnails), 1 gives 3 (outline), and so on
        // up to 3, which gives 5. A value outside 0 to 3 leaves the view state's pane as it is.
        static constexpr std::array<int64_t, 4> byDefaultOpen{2, 3, 4, 5};
        const int open = SettingsManager::sharedInstance().defaultOpen;
        if (open >= 0 && open < int(byDefaultOpen.size()))
            choose(byDefaultOpen[size_t(open)]);
        break;
    }
    case 1: {
        const QVariant stored = settings().value(kSidebarTypeKey);
        bool ok = false;
        const qlonglong type = stored.toLongLong(&ok);
        // A stored number outside 0 to 7, such as 9, opens no pane. A missing value or text that
        // is no number changes nothing, so the pane already in the view state stays.
        if (stored.isValid() && ok)
            choose(type >= 0 && type <= 7 ? type : 0);
        break;
    }
    case 2:
        choose(0);
        break;
    case 3: {
        const std::shared_ptr<TPDFOutline> root = m_document ? m_document->outlineRoot() : nullptr;
        // A document without an outline, or with an empty one, keeps the pane it has instead of
        // opening an empty list.
        if (root && root->numberOfChildren() > 0)
            choose(3);
        break;
    }
    default:
        break;
    }
    // A signing request's signed document opens on its signatures, whatever the setting.
    if (m_isSignTaskDocument)
        choose(int64_t(ZQPDFSidebarType::signature));
    if (TPDFListView* view = listView())
        applyPageLayout(*view, SettingsManager::sharedInstance().layoutType);
}

void ZQMainViewController::applyPageLayout(TPDFView& view, int64_t layoutType)
{
    if (layoutType >= 0 && layoutType <= 3) {
        view.setDisplayViewMode(layoutType);
    } else if (layoutType == 4 || layoutType == 5) {
        view.setDisplaysAsBook(true);
        view.setDisplayTwoUp(true);
        view.setDisplayDirection(layoutType == 4 ? 1 : 0);
    } else {
        // An unknown layout returns before the relayout below, so the view is not touched at all.
        return;
    }
    view.layoutDocumentView();
}

void ZQMainViewController::loadPDFViewDefaultScaleInfo()
{
    TPDFListView* view = listView();
    // The flag is set only after these checks, so a call that comes before the document is there
    // does not use up the tab's single run.
    if (m_didLoadSettings || !view || !view->document())
        return;
    m_didLoadSettings = true;
    if (!ZQReadingPosition::restore(*view, documentFilePath()))
        refreshPDFViewZoomInfo(*view, SettingsManager::sharedInstance().zoomType);
}

void ZQMainViewController::refreshPDFViewZoomInfo(int64_t zoomType)
{
    if (TPDFListView* view = listView())
        refreshPDFViewZoomInfo(*view, zoomType);
}

void ZQMainViewController::refreshPDFViewZoomInfo(TPDFView& view, int64_t zoomType)
{
    // Types 3 to 11 index this table after subtracting 3: type 5 takes entry 2, a scale of 0.5,
    // and type 11 takes the last entry, 8.0. A new scale needs the range test below widened with
    // it.
    static constexpr std::array<double, 9> scales{0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0, 8.0};
    if (zoomType == 0) {
        view.setAutoScales(true);
    } else if (zoomType == 1) {
        fitCurrentPageScale(view);
    } else if (zoomType == 2) {
        if (view.scaleFactor() == 1.0)
            return;
        view.setScaleFactor(1.0);
        view.setAutoScales(false);
    } else if (zoomType >= 3 && zoomType <= 11) {
        view.setScaleFactor(scales[size_t(zoomType - 3)]);
    }
}

void ZQMainViewController::fitCurrentPageScale(TPDFView& view) { TPDFViewFitting::fitCurrentPageScale(view); }

void ZQMainViewController::showOrHideNotes()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    view->setHideNotes(!view->hideNotes());
    // The markup tools cannot add what is not shown.
    const ZQPDFToolbarManager& m = *m_toolbarManager;
    // hideNotes() already returns the switched value here, so the tools go off when notes were
    // just hidden and on when they came back. The list holds pointers, so the flag is set on the
    // manager's own items.
    for (const auto& tool : {m.highlightProperty, m.UnderlineProperty, m.wavelineProperty, m.strikethroughProperty,
                             m.textProperty, m.noteProperty, m.penProperty, m.eraserProperty, m.rectangleProperty,
                             m.circleProperty, m.arrowProperty, m.lineProperty, m.measureProperty, m.stampProperty,
                             m.signProperty})
        tool->isDisabled = view->hideNotes();
    if (m_pdfToolbarController)
        m_pdfToolbarController->secondToolBar.relayoutItemViews();
}

void ZQMainViewController::setPageNumber(uint64_t number)
{
    TPDFListView* view = listView();
    const uint64_t count = view && view->document() ? view->document()->pageCount() : 0;
    // With 12 pages, 50 becomes 12 and leads to index 11. Without a view or document the count is
    // 0, which makes n 0; the test of n below therefore also protects the view pointer.
    const uint64_t n = std::min(number, count);
    // The view is not moved when it already shows the page, which would otherwise lose the
    // reader's place on it. A view without a current page is always sent there.
    if (n != 0 && (!view->currentPage() || uint64_t(view->currentPageIndex()) + 1 != n))
        view->goToPageIndex(int64_t(n - 1), false);
    m_pageNumber = n;
}

std::optional<QString> ZQMainViewController::chooseSaveFile(const SaveFileChooser& chooser, QWidget* over, const QString& title,
                                                            const QString& proposed, const QString& filter,
                                                            const QString& suffix)
{
    std::optional<QString> target;
    if (chooser) {
        target = chooser(over, proposed);
    } else {
        const QString chosen = QFileDialog::getSaveFileName(over, title, proposed, filter);
        if (!chosen.isEmpty())
            target = chosen;
    }
    // A chooser may answer with none or with an empty path; both count as cancelled, like an empty
    // answer from the dialog.
    if (!target || target->isEmpty())
        return std::nullopt;
    // Only the part after the last dot is compared, ignoring case: for "pdf", "Report.PDF" stays
    // as it is and "report.v2" becomes "report.v2.pdf".
    if (QFileInfo(*target).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        target = *target + QLatin1Char('.') + suffix;
    return target;
}
