#include "document/ZQMainDocument.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "conversion/ZQConversionLibrary.h"
#include "shell/SKAlias.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQReadingPosition.h"
#include "home/ZQNHomeViewController.h"
#include "esign/SignTaskListController.h"
#include "esign/create/ZQSignInfoController.h"
#include "esign/prepare/ZQSignPrepareViewController.h"
#include "shell/ZQPDFChangeNotification.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFOpenDocumentSetups.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "platform/pdf/PDFDocument.h"
#include "presentation/SKPresentationOptionsSheetController.h"
#include "shell/SKFileUpdateChecker.h"
#include "shell/SKKeychain.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "tabs/HBTabStripModel.h"
#include "tabs/HBUtil.h"
#include "tools/ZQFileUtilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <future>
#include <utility>
#include <vector>


namespace {
const char* const kObservedNotifications[] = {
    "TPDFListViewAnnotationsAttributeHasChangeNotification",
    "TPDFListViewDidAddAnnotationNotification",
    "TPDFViewPageChangedNotification",
};

// The window controller the document works with: the main window's when it is a browser
// window, else the first browser window (visible ones only when `visibleOnly`).
std::shared_ptr<HBBrowserWindowControllerProtocol> browserWindowController(bool visibleOnly)
{
    ZQBrowserWindowList& list = ZQBrowserWindowList::shared();
    if (std::shared_ptr<HBBrowserWindowControllerProtocol> main = list.mainWindowController())
        return main;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : list.windowControllers())
        if (!visibleOnly || ZQBrowserWindowList::isVisible(*controller))
            return controller;
    return nullptr;
}

void bringForwardSoon(const std::shared_ptr<HBBrowser>& browser)
{
    QWidget* window = browser ? browser->window() : nullptr;
    if (!window || !(window->isVisible() || window->isMinimized()))
        return;
    QPointer<QWidget> guard(window);
    QTimer::singleShot(100, [guard] {
        if (guard)
            ZQWidgetDocumentPrompts::raiseWindow(guard);
    });
}

// The open documents that may hold a slide show's speaker notes; the sheet leaves out its own
// and those of another page count.
std::vector<SKPresentationOptionsSheetController::NotesCandidate> notesCandidates()
{
    std::vector<SKPresentationOptionsSheetController::NotesCandidate> list;
    for (const std::shared_ptr<orlo::Document>& document : orlo::DocumentController::shared().documents()) {
        auto main = std::dynamic_pointer_cast<ZQMainDocument>(document);
        const std::shared_ptr<ZQMainViewController> controller = main ? main->mainViewControllerObject() : nullptr;
        if (!controller || !controller->document())
            continue;
        list.push_back({document->displayName(), controller->document()->pageCount(), document});
    }
    return list;
}
}  // namespace

ZQMainDocument::ZQMainDocument(const std::shared_ptr<HBTabContents>& base) : HBTabContents(base)
{
    // Only documents of this kind have setups and speaker notes, so both lists stay empty until
    // the first one exists.
    TPDFOpenDocumentSetups::setSource(&ZQMainDocument::orderedDocumentSetups);
    SKPresentationOptionsSheetController::setDefaultCandidatesProvider(notesCandidates);
}

ZQMainDocument::~ZQMainDocument()
{
    if (m_homeView && !m_homeView->parent())
        delete m_homeView;
    if (m_eSignView && !m_eSignView->parent())
        delete m_eSignView;
    delete m_loadingView;
}

std::shared_ptr<ZQMainDocument> ZQMainDocument::create()
{
    std::shared_ptr<ZQMainDocument> document(new ZQMainDocument(nullptr));
    // A file document is no home tab, whatever a contents without base would be.
    document->setIsHome(false);
    document->setViewType(1);
    document->init();
    return document;
}

std::shared_ptr<ZQMainDocument> ZQMainDocument::createWithBaseTabContents(const std::shared_ptr<HBTabContents>& base)
{
    std::shared_ptr<ZQMainDocument> document(new ZQMainDocument(base));
    if (document->isHome()) {
        // The home tab's view is its home screen controller, which lives as long as the document.
        // Its tools convert: the conversion library starts up in the background.
        initializeConversionLibraryOnce();
        document->m_homeViewController = new ZQNHomeViewController;
        document->m_homeView = document->m_homeViewController;
        document->setView(document->m_homeView);
        // "Invite to Sign" opens a request of its own in a new tab of the home tab's window.
        const std::weak_ptr<ZQMainDocument> home = document;
        document->m_homeViewController->signTaskListVC->inviteToSignHandle = [home] {
            const std::shared_ptr<ZQMainDocument> tab = home.lock();
            if (const std::shared_ptr<HBBrowser> b = tab ? tab->browser() : nullptr)
                addESignTabContents(*b, tab);
        };
        // A downloaded signed document opens with its signatures beside it.
        document->m_homeViewController->signTaskListVC->openDownloadedHandle = [](const QString& path) {
            orlo::DocumentController::shared().openDocumentWithContentsOfURL(
                path, true, [](std::shared_ptr<orlo::Document> opened, bool, std::optional<orlo::DocumentError>) {
                    const auto shown = std::dynamic_pointer_cast<ZQMainDocument>(opened);
                    if (auto* tab = shown ? dynamic_cast<ZQMainViewController*>(shown->mainViewController()) : nullptr)
                        tab->showSignTaskSignatures();
                });
        };
    }
    document->refreshTitle();
    return document;
}

ZQNHomeViewController* ZQMainDocument::homeViewController() const
{
    return m_homeView ? m_homeViewController : nullptr;
}

void ZQMainDocument::init()
{
    // The tokens live in this object, so no callback outlives it.
    for (const char* name : kObservedNotifications)
        m_observers.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(name), nullptr,
            [this](const orlo::Notification& notification) { pdfChangedNotification(notification); }));
}

HBDocumentViewController* ZQMainDocument::mainViewController() const
{
    return m_mainViewController.get();
}

std::shared_ptr<TPDFDocument> ZQMainDocument::pdf() const
{
    return m_mainViewController ? m_mainViewController->document() : nullptr;
}

void ZQMainDocument::addWindowController(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller)
{
    if (!controller)
        return;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& held : m_windowControllers)
        if (held == controller)
            return;
    m_windowControllers.push_back(controller);
}

const void* ZQMainDocument::windowForSheet() const
{
    if (const std::shared_ptr<HBBrowser> b = browser())
        if (QWidget* window = b->window())
            return window;
    return nullptr;
}

std::shared_ptr<HBBrowserWindowControllerProtocol> ZQMainDocument::windowControllerToShowIn()
{
    std::shared_ptr<HBBrowserWindowControllerProtocol> controller = browserWindowController(true);
    if (!controller || !controller->browser()) {
        controller = ZQBrowserWindowList::shared().makeNewWindow();
        if (controller && controller->browser()) {
            controller->browser()->addHomeTabContents();
            controller->showWindow();
        }
    }
    return controller && controller->browser() ? controller : nullptr;
}

void ZQMainDocument::showLoadingTab()
{
    if (fileURL().isEmpty() || browser())
        return;
    const std::shared_ptr<HBBrowserWindowControllerProtocol> controller = windowControllerToShowIn();
    if (!controller)
        return;
    m_loadingView = new QWidget;
    m_loadingView->setObjectName(QStringLiteral("ZQDocumentLoadingView"));
    setView(m_loadingView);
    setIcon(HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("ZQTabsImageNamePDFIcon")));
    refreshTitle();
    setIsLoading(true);
    placeInBrowser(controller);
}

void ZQMainDocument::removeLoadingTab()
{
    if (!m_loadingView)
        return;
    if (const std::shared_ptr<HBBrowser> b = browser())
        if (const int32_t index = b->indexOfTabContents(this); index >= 0) {
            // A launch's window shows its document before its home tab: a file that fails to
            // read leaves the window with its home tab, not closed for want of one.
            if (b->tabCount() == 1)
                b->addHomeTabContentsWithDrag();
            b->tabStripModel()->closeTabContentsAtIndex(b->indexOfTabContents(this), 0);
        }
    setIsLoading(false);
    delete m_loadingView;
}

void ZQMainDocument::readInBackground(
    const QString& path, std::function<void(std::shared_ptr<TPDFDocument>, std::optional<orlo::DocumentError>)> done)
{
    // The file is parsed on a worker thread (the kit's engine calls queue on its engine queue),
    // so the window answers while a large file opens; the outcome comes back on the main queue,
    // where the document is let go of if nobody takes it.
    // The page the tab will show first: where the file was last read, else its first page.
    const std::optional<ZQReadingPosition> position = ZQReadingPosition::load(path);
    const int64_t firstShown = position && position->pageIndex > 0 ? position->pageIndex : 0;
    orlo::GlobalQueue::async([path, firstShown, done = std::move(done)]() mutable {
        // The platform copy the view draws from is made here too, from the same file, beside
        // the kit's own parse: made on first use, it would parse a large file on the GUI thread
        // after the first page, and made after the kit's, the first page would wait for both.
        // Meanwhile it loads the fonts of the page shown first, most of that page's first
        // drawing. The sizes of a long document's pages are read from that copy beside the first
        // layout, which takes the size of the page shown first.
        std::future<std::shared_ptr<orlo::PDFDocument>> platform = std::async(std::launch::async, [path, firstShown] {
            std::shared_ptr<orlo::PDFDocument> copy = orlo::PDFDocument::open(path);
            if (const std::shared_ptr<orlo::PDFPage> page = copy ? copy->pageAtIndex(firstShown) : nullptr)
                page->loadFonts();
            return copy;
        });
        std::optional<orlo::DocumentError> error;
        std::shared_ptr<TPDFDocument> document = openFile(path, &error);
        std::shared_ptr<orlo::PDFDocument> copy = platform.get();
        if (document) {
            document->setPdfDocument(copy);
            document->preparePageBoundsSizes(uint64_t(firstShown));
        }
        copy.reset();
        orlo::MainQueue::async([document = std::move(document), error, done = std::move(done)] { done(document, error); });
    });
}

// The launch file's read: begun before the first window is made, claimed by the document that
// opens the same file.
struct ZQMainDocument::BackgroundRead {
    QString path;
    // The file as it was when the read began: a file changed since is read again.
    qint64 size = -1;
    QDateTime modified;
    bool finished = false;
    std::shared_ptr<TPDFDocument> document;
    std::optional<orlo::DocumentError> error;
    std::function<void(std::shared_ptr<TPDFDocument>, std::optional<orlo::DocumentError>)> claimed;
};

std::shared_ptr<ZQMainDocument::BackgroundRead>& ZQMainDocument::launchRead()
{
    static std::shared_ptr<BackgroundRead> read;
    return read;
}

namespace {

QString samePathKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Unclaimed by then, the read was not wanted (the file was already open, or a restore chose
// other tabs).
constexpr int kLaunchReadKeptMs = 30000;

}  // namespace

void ZQMainDocument::beginReadingLaunchFile(const QString& path)
{
    auto read = std::make_shared<BackgroundRead>();
    read->path = samePathKey(path);
    const QFileInfo file(path);
    read->size = file.size();
    read->modified = file.lastModified();
    launchRead() = read;
    readInBackground(QFileInfo(path).absoluteFilePath(), [read](std::shared_ptr<TPDFDocument> document, std::optional<orlo::DocumentError> error) {
        read->finished = true;
        if (read->claimed) {
            read->claimed(std::move(document), error);
            read->claimed = nullptr;
            return;
        }
        // Given up meanwhile (its file changed, the app quits): the document goes now, here.
        if (launchRead() != read)
            return;
        read->document = std::move(document);
        read->error = error;
    });
    // Unclaimed, it is given up after a while, and at the latest when the app quits, so that no
    // document is left for the program's exit.
    const std::weak_ptr<BackgroundRead> kept = read;
    const auto giveUp = [kept] {
        if (const std::shared_ptr<BackgroundRead> held = kept.lock(); held && launchRead() == held)
            launchRead().reset();
    };
    QTimer::singleShot(kLaunchReadKeptMs, qApp, giveUp);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, giveUp, Qt::SingleShotConnection);
}

void ZQMainDocument::readFromURLInBackground(std::function<void(std::optional<orlo::DocumentError>)> completion)
{
    const QString path = fileURL();
    std::weak_ptr<ZQMainDocument> weak = self();
    // Only the caller holds the document: it must never be dropped off the GUI thread, nor
    // with a queued task.
    auto done = [weak, completion = std::move(completion)](std::shared_ptr<TPDFDocument> document,
                                                            std::optional<orlo::DocumentError> error) {
        const std::shared_ptr<ZQMainDocument> self = weak.lock();
        if (!self)
            return;
        self->m_openedPDF = std::move(document);
        if (!error)
            self->orlo::Document::updateChangeCount(ChangeCleared);
        completion(error);
    };
    std::shared_ptr<BackgroundRead> read = launchRead();
    if (read && !path.isEmpty() && read->path == samePathKey(path)) {
        launchRead().reset();
        const QFileInfo file(path);
        if (read->size != file.size() || read->modified != file.lastModified()) {
            // Changed since the read began: read as it is now.
            readInBackground(path, std::move(done));
            return;
        }
        if (!read->finished) {
            read->claimed = std::move(done);
            return;
        }
        // Still answered in a later pass, as a read begun now would be.
        orlo::MainQueue::async([read, done = std::move(done)]() mutable { done(std::move(read->document), read->error); });
        return;
    }
    readInBackground(path, std::move(done));
}

std::shared_ptr<TPDFDocument> ZQMainDocument::openFile(const QString& path, std::optional<orlo::DocumentError>* error)
{
    std::optional<OpenFailure> failure = failureBeforeOpening(path);
    std::shared_ptr<TPDFDocument> opened;
    if (!failure) {
        std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
        const std::optional<Error>& loadError = document->error();
        if (!loadError || loadError->code == TPDFDocumentErrorPassword)
            opened = std::move(document);
        else
            failure = failureForLoadError(path, loadError->code);
    }
    if (failure && error)
        *error = openError(path, *failure);
    return opened;
}

void ZQMainDocument::makeWindowControllers()
{
    const QString path = fileURL();
    // The document that readFromURL opened; a document that was not read opens its file now.
    std::shared_ptr<TPDFDocument> document = std::exchange(m_openedPDF, nullptr);
    if (!path.isEmpty() && !document) {
        orlo::DocumentError error;
        if (!readFromURL(path, fileType(), &error)) {
            removeLoadingTab();
            orlo::AlertRequest alert;
            alert.style = orlo::AlertRequest::Style::Critical;
            alert.message = error.message;
            alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
            prompts().runAlert(this, alert, [](int) {});
            return;
        }
        document = std::exchange(m_openedPDF, nullptr);
    }
    if (!document) {
        // A file the kit cannot read gets no tab.
        removeLoadingTab();
        return;
    }

    // A document whose loading tab is up fills that tab; else it takes a tab now.
    const std::shared_ptr<HBBrowser> placed = m_loadingView ? browser() : nullptr;
    const std::shared_ptr<HBBrowserWindowControllerProtocol> controller =
        placed ? placed->windowController() : windowControllerToShowIn();

    m_mainViewController = std::make_shared<ZQMainViewController>();
    m_mainViewController->setMyDocument(self());
    m_mdFlags = MDFlags{};
    tryToUnlockDocument(document);
    m_mainViewController->setDocument(document);
    // Without an icon of its own the tab would show the strip's default, the new-tab plus, and
    // read as a button.
    setIcon(HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("ZQTabsImageNamePDFIcon")));

    setView(m_mainViewController->view());
    refreshTitle();
    startWatchingFile();
    if (placed) {
        if (controller) {
            addWindowController(controller);
            m_mainViewController->setBrowserWindowController(controller);
        }
        setIsLoading(false);
        // No longer in its loading look from here on; the placeholder goes once it is replaced.
        const std::unique_ptr<QWidget> loading(m_loadingView.data());
        m_loadingView = nullptr;
        // Put in its own place again, so the tab strip shows the new view and everything that
        // follows a tab's contents (the page view, the launch report) hears of it.
        if (const int32_t index = placed->indexOfTabContents(this); index >= 0) {
            placed->replaceTabContentsAtIndex(index, self());
            placed->updateTabStateAtIndex(index);
        }
    } else if (controller) {
        placeInBrowser(controller);
    }
}

void ZQMainDocument::placeInBrowser(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller)
{
    const std::shared_ptr<HBBrowser> b = controller->browser();
    const std::shared_ptr<HBTabContents> active = b->activeTabContents();
    const int32_t index = b->activeTabIndex();
    addWindowController(controller);
    if (m_mainViewController)
        m_mainViewController->setBrowserWindowController(controller);
    if (active && active->isHome() && index != 0) {
        // The active tab is a new-tab page: this document takes its place.
        b->replaceTabContentsAtIndex(index, self());
        b->updateTabStateAtIndex(index);
    } else {
        b->addTabContents(self(), -1, true);
    }
    // The window controller tells a tab of its browser too; the document needs it at once.
    setBrowser(b);
}

void ZQMainDocument::showWindows()
{
    setDataFromTmpData();
}

void ZQMainDocument::setDataFromTmpData()
{
    // The keyring was asked, if the file needed it, when the tab got its document.
    if (const std::shared_ptr<HBBrowser> b = browser()) {
        b->selectTabContentsAtIndex(b->indexOfTabContents(this), true);
        bringForwardSoon(b);
    }
}

std::shared_ptr<ZQMainDocument> ZQMainDocument::addESignTabContents(HBBrowser& browser,
                                                                   const std::shared_ptr<HBTabContents>& base)
{
    const std::shared_ptr<ZQMainDocument> document = createWithBaseTabContents(base);
    document->setIsHome(false);
    browser.addTabContents(document, true);
    document->changeToESignView();
    return document;
}

void ZQMainDocument::changeToESignView()
{
    if (!m_eSignView) {
        auto* host = new ZQSignInfoController;
        // The host hands the step its request and has it load the first document on each entry.
        host->prepareViewFactory = [](const std::shared_ptr<ZQSignTask>&) { return new ZQSignPrepareViewController; };
        // The document owns the host; the host reaches its tab only while the document lives.
        const std::weak_ptr<ZQMainDocument> self =
            std::static_pointer_cast<ZQMainDocument>(orlo::Document::shared_from_this());
        host->closeTabHandle = [self] {
            const std::shared_ptr<ZQMainDocument> tab = self.lock();
            const std::shared_ptr<HBBrowser> b = tab ? tab->browser() : nullptr;
            if (b && b->indexOfTabContents(tab.get()) >= 0)
                b->closeTab(b->indexOfTabContents(tab.get()));
        };
        host->taskListReloadHandle = [self] {
            const std::shared_ptr<ZQMainDocument> tab = self.lock();
            if (const std::shared_ptr<HBBrowser> b = tab ? tab->browser() : nullptr)
                for (const std::shared_ptr<HBTabContents>& other : b->allTabContents())
                    if (auto* document = dynamic_cast<ZQMainDocument*>(other.get()); document && document->homeViewController())
                        document->homeViewController()->signTaskListVC->reloadTaskList();
        };
        m_eSignView = host;
    }
    setView(m_eSignView);
    setViewType(2);
    refreshTitle();
}

std::optional<QString> ZQMainDocument::documentTitle() const
{
    if (viewType() == 2)
        return appLocalizedString(QStringLiteral("eSign"));
    if (isHome())
        return isNewTab() ? appLocalizedString(QStringLiteral("New Tab")) : QString();
    if (fileURL().isEmpty())
        return std::nullopt;
    // An edited document shows it in its tab, as editors here do.
    const QString name = QFileInfo(fileURL()).fileName();
    return isDocumentEdited() ? QStringLiteral("*") + name : name;
}

void ZQMainDocument::refreshTitle()
{
    setTitle(documentTitle().value_or(QString()));
}

// --- keyring ---

QString ZQMainDocument::keychainAccount(const TPDFDocument& pdf)
{
    const std::optional<QString> url = pdf.documentURL();
    if (!url || url->isEmpty())
        return {};
    return pathDigest(*url);
}

void ZQMainDocument::tryToUnlockDocument(const std::shared_ptr<TPDFDocument>& document)
{
    // Only a file that the empty password does not open waits on the keyring: a keyring that
    // does not answer would hold every other file back from its first page for nothing.
    if (!document || !document->isLocked())
        return;
    QString password;
    if (!findStoredPassword(*document, &password))
        return;
    // A stored password that no longer opens the file leaves it locked, so the user is asked.
    if (document->isLocked() && !document->unlockWithPassword(password))
        return;
    m_isUnlockFromKeychain = true;
    if (m_mainViewController)
        m_mainViewController->model().password = password;
    m_documentPassword = password;
}

bool ZQMainDocument::findStoredPassword(const TPDFDocument& document, QString* password)
{
    if (m_keychainAsked)
        return false;
    const QString account = keychainAccount(document);
    if (account.isEmpty())
        return false;
    m_keychainAsked = true;
    return SKKeychain::getPassword(password, nullptr, kKeychainService, account) == SKKeychain::Found;
}

bool ZQMainDocument::notePasswordStoredAlready(const TPDFDocument& document)
{
    if (m_isUnlockFromKeychain)
        return true;
    // A file opened without a password (its owner password lifts restrictions) asks the
    // keyring first here, once the user has unlocked it.
    if (!findStoredPassword(document, nullptr))
        return false;
    m_isUnlockFromKeychain = true;
    return true;
}

void ZQMainDocument::savePasswordToKeychain(const QString& password, const std::shared_ptr<TPDFDocument>& document)
{
    if (!document || document->isLocked() || password.isEmpty())
        return;
    const QString account = keychainAccount(*document);
    if (account.isEmpty())
        return;
    const std::optional<QString> comment =
        fileURL().isEmpty() ? std::nullopt : std::optional<QString>(fileURL());
    SKKeychain::setPassword(password, nullptr, kKeychainService, account,
                            QStringLiteral("OrloPDF: ") + displayName(), comment);
}

// --- edited state ---

void ZQMainDocument::updateChangeCount(int changeType)
{
    // Every tab that shows a document counts its own edits, active or not, so an edited
    // document in a background tab is never closed without the question. Tabs without a
    // document (home, e-signature) have nothing to be edited.
    if (!m_mainViewController) {
        orlo::Document::updateChangeCount(ChangeCleared);
        return;
    }
    const bool wasEdited = isDocumentEdited();
    orlo::Document::updateChangeCount(changeType);
    if (wasEdited == isDocumentEdited())
        return;
    // A tab may be marked from another thread; its title is the window's, on the main thread.
    if (orlo::MainQueue::isMainThread()) {
        refreshTitle();
    } else {
        const std::weak_ptr<ZQMainDocument> weak = self();
        orlo::MainQueue::async([weak] {
            if (const std::shared_ptr<ZQMainDocument> document = weak.lock())
                document->refreshTitle();
        });
    }
}

void ZQMainDocument::pdfChangedNotification(const orlo::Notification& notification)
{
    if (isHome())
        return;
    std::shared_ptr<TPDFDocument> found;
    bool countedByUndo = false;
    const QVariant object = notification.userInfo.value(QStringLiteral("object"));
    if (object.canConvert<std::shared_ptr<TPDFAnnotation>>()) {
        if (const auto annotation = object.value<std::shared_ptr<TPDFAnnotation>>()) {
            if (const std::shared_ptr<TPDFPage> page = annotation->page())
                found = page->document();
            // A value the page view watches for undo changes in an undo step, or in an undo or
            // a redo, and the undo manager counts those: counted here as well, an undo would
            // leave the tab edited.
            const QString key = notification.userInfo.value(QStringLiteral("keyPath")).toString();
            countedByUndo = notification.name == QLatin1String(kObservedNotifications[0]) && !key.isEmpty() &&
                            TPDFAnnotationExtension::extensionFor(*annotation).keysForValuesToObserveForUndo(*annotation).contains(key);
        }
    } else if (object.canConvert<std::shared_ptr<TPDFDocument>>()) {
        found = object.value<std::shared_ptr<TPDFDocument>>();
    }
    if (!m_mainViewController)
        return;
    // Only a change that names this tab's document is its edit. A tab still being set up holds
    // no document yet (its keyring look-up runs the event loop first), and a notification that
    // names none, such as another view's page change, must not count for it.
    if (found && found == m_mainViewController->document() && !countedByUndo)
        updateChangeCount(ChangeDone);
    m_mainViewController->updateUndoRedoState();
}

void ZQMainDocument::commitPendingEdits()
{
    if (TPDFListView* view = m_mainViewController ? m_mainViewController->listView() : nullptr)
        view->commitEditing();
    undoManager().closeEventGroupNow();
}

bool ZQMainDocument::readFromURL(const QString& path, const QString&, orlo::DocumentError* error)
{
    // The file is opened here once, by the kit; nothing else on the open road parses it again,
    // and its bytes are not read into memory beside the open document.
    std::optional<orlo::DocumentError> failed;
    m_openedPDF = openFile(path, &failed);
    if (failed) {
        if (error)
            *error = *failed;
        return false;
    }
    orlo::Document::updateChangeCount(ChangeCleared);
    return true;
}

std::optional<ZQMainDocument::OpenFailure> ZQMainDocument::failureBeforeOpening(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return OpenFailure::Missing;
    if (info.isDir())
        return OpenFailure::Folder;
    if (!info.isReadable())
        return OpenFailure::Unreadable;
    return std::nullopt;
}

ZQMainDocument::OpenFailure ZQMainDocument::failureForLoadError(const QString& path, int64_t code)
{
    if (code == TPDFDocumentErrorFile)
        return failureBeforeOpening(path).value_or(OpenFailure::Unreadable);
    if (code == TPDFDocumentErrorSecurity)
        return OpenFailure::UnsupportedSecurity;
    // A PDF starts with its header within the first kilobyte; what does not is no PDF at all
    // (an empty file too), whatever its name says.
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(1024) : QByteArray();
    return head.contains("%PDF-") ? OpenFailure::Damaged : OpenFailure::NotPDF;
}

QString ZQMainDocument::messageForOpenFailure(const QString& path, OpenFailure failure)
{
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    QString text;
    switch (failure) {
    case OpenFailure::Missing:
        text = QStringLiteral("The file “%1” could not be opened because it does not exist.");
        break;
    case OpenFailure::Folder:
        text = QStringLiteral("“%1” could not be opened because it is a folder, not a PDF file.");
        break;
    case OpenFailure::Unreadable:
        text = QStringLiteral("The file “%1” could not be opened because you don’t have permission to read it.");
        break;
    case OpenFailure::NotPDF:
        text = QStringLiteral("The file “%1” could not be opened because it is not a PDF file.");
        break;
    case OpenFailure::Damaged:
        text = QStringLiteral("The file “%1” could not be opened. It is damaged and could not be repaired.");
        break;
    case OpenFailure::UnsupportedSecurity:
        text = QStringLiteral("The file “%1” could not be opened because it uses a security handler that is not supported.");
        break;
    }
    return appLocalizedString(text).arg(name);
}

orlo::DocumentError ZQMainDocument::openError(const QString& path, OpenFailure failure)
{
    return {kOpenErrorDomain, static_cast<int64_t>(failure), messageForOpenFailure(path, failure)};
}

bool ZQMainDocument::readFromData(const QByteArray& data, const QString&, orlo::DocumentError*)
{
    m_pdfData = data;
    return true;
}

// --- closing and descriptions ---

void ZQMainDocument::close()
{
    if (SKFileUpdateChecker* checker = fileUpdateChecker())
        checker->terminate();
    if (m_mainViewController)
        m_mainViewController->hideMeasureFloatingWindows();
    const std::shared_ptr<HBBrowser> b = browser();
    if (isActive() && b) {
        const int32_t index = b->indexOfTabContents(this);
        const int32_t count = b->tabCount();
        const int32_t neighbour = index + 1 == count ? count - 2 : index + 1;
        const std::shared_ptr<ZQMainDocument> next =
            std::dynamic_pointer_cast<ZQMainDocument>(b->tabContentsAtIndex(neighbour));
        if (next && next.get() != this && b->windowController())
            next->addWindowController(b->windowController());
    }
    m_windowControllers.clear();
    orlo::Document::close();
}

QVariantMap ZQMainDocument::currentDocumentSetup() const
{
    const QString path = fileURL();
    if (path.isEmpty())
        return {};
    QVariantMap setup = m_mainViewController ? m_mainViewController->currentSetup() : QVariantMap();
    setup.insert(QStringLiteral("fileName"), path);
    // The record that finds the file again after it was renamed.
    if (const std::shared_ptr<SKAlias> alias = SKAlias::aliasWithURL(path))
        setup.insert(QStringLiteral("_BDAlias"), alias->data());
    return setup;
}

QList<std::shared_ptr<orlo::Document>> ZQMainDocument::orderedDocuments()
{
    const QList<std::shared_ptr<orlo::Document>> opened = orlo::DocumentController::shared().documents();
    QList<const HBBrowser*> windows;
    const auto placeOf = [&windows](const std::shared_ptr<orlo::Document>& document) {
        const auto* main = dynamic_cast<const ZQMainDocument*>(document.get());
        const std::shared_ptr<HBBrowser> shown = main ? main->browser() : nullptr;
        const int tab = shown ? shown->indexOfTabContents(main) : -1;
        if (tab < 0)
            return std::pair<qsizetype, int>(INT_MAX, 0);
        if (!windows.contains(shown.get()))
            windows.append(shown.get());
        return std::pair<qsizetype, int>(windows.indexOf(shown.get()), tab);
    };
    std::vector<std::pair<std::pair<qsizetype, int>, std::shared_ptr<orlo::Document>>> placed;
    for (const auto& document : opened)
        placed.emplace_back(placeOf(document), document);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<std::shared_ptr<orlo::Document>> ordered;
    for (const auto& entry : placed)
        ordered.append(entry.second);
    return ordered;
}

QVariantList ZQMainDocument::orderedDocumentSetups()
{
    QVariantList setups;
    for (const auto& document : orderedDocuments())
        if (const auto* main = dynamic_cast<const ZQMainDocument*>(document.get()))
            setups << QVariant(main->currentDocumentSetup());
    return setups;
}

int64_t ZQMainDocument::systemInteractionMode() const
{
    return m_mainViewController ? m_mainViewController->interactionMode() : 0;
}

bool ZQMainDocument::needSaveWatermark() const
{
    return m_mainViewController && m_mainViewController->saveWatermarkFlag();
}

void ZQMainDocument::saveForWatermark()
{
    if (!needSaveWatermark())
        orlo::Document::saveDocument();
}

void ZQMainDocument::uploadToCloud(const std::function<void(bool, QString)>& completion)
{
    if (m_cloudUploadHanddler)
        m_cloudUploadHanddler([completion](bool success, QString message) {
            if (completion)
                completion(success, message);
        });
}
