/*
 * Runs a document window: it opens files dropped on it or handed to it, passes the home tools on
 * to the front home tab, remembers the frame and merges other windows in. File opening runs
 * through openFilesWithFilePaths, which picks the route by kind. The shared window list ties the
 * windows together: makeWindow and createForBrowser register a controller, the destructor removes
 * it, and closing and merging read the list to find the other visible windows. The frame is stored
 * by recordFrame, which a timer calls after moves and resizes and close calls directly.
 */
#include "browser/ZQBrowserWindowController.h"
#include "shell/ZQUniquePath.h"

#include "browser/ZQBrowser.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "home/ZQNHomeViewController.h"
#include "pdfview/TPDFOpenDocumentSetups.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"
#include "tabs/HBTabStripModel.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDataManager.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "tools/ZQNConvertTool.h"
#include "tools/ZQTools.h"
#include "tools/images/ZQDrawnImages.h"
#include "userfeedback/ZQRateWindowController.h"
#include "browser/ZQMainMenu.h"

#include "widgets/ZQWindowFrames.h"
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <cmath>

ZQBrowserWindowController::ZQBrowserWindowController(const std::shared_ptr<HBBrowser>& browser)
    : HBBrowserWindowController(browser)
{
    // The drawn images the window's panes look up by name are made anew for every window.
    ZQDrawnImages::makeTextAlignImages();
    ZQDrawnImages::makeAdornImages();
    // Files dropped anywhere on the window open as they would from the command line.
    if (QWidget* w = HBBrowserWindowController::window()) {
        // eventFilter depends on both calls: Qt sends no drag events to a widget that does not
        // accept drops, and the installed filter is what brings them, and the moves and resizes,
        // to this controller.
        w->setAcceptDrops(true);
        w->installEventFilter(this);
        ZQMainMenu::install(*w, true);
        updateViewColor();
    }
    // Each move or resize starts the 300 ms anew, so a drag with moves at 0, 100 and 200 ms stores
    // the frame once, at about 500 ms, instead of at every step.
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setInterval(300);
    connect(&m_frameTimer, &QTimer::timeout, this, &ZQBrowserWindowController::recordFrame);
    installFullScreenHandling();
    // The strips keep a plain pointer back to this controller, which is why the destructor has to
    // clear it.
    for (ZQToolbarRightView* strip : {rightStripView(), homeRightStripView()})
        strip->delete_ = this;
    // The home tab's search field tells the window its text.
    connect(homeRightStripView()->homeRightSearchField, &QLineEdit::textChanged, this,
            &ZQBrowserWindowController::homeSearchTextChanged);
}

namespace {

// The recent entries of the home tab in front, if a home tab is in front.
ZQHomeRightView* frontHomeEntries(const std::shared_ptr<HBTabContents>& contents)
{
    const auto document = std::dynamic_pointer_cast<ZQMainDocument>(contents);
    ZQNHomeViewController* home = document ? document->homeViewController() : nullptr;
    return home ? home->rightInfoView : nullptr;
}

}  // namespace

void ZQBrowserWindowController::homeRefreshButtonAction(QWidget*)
{
    // The layout is redone whatever tab is in front; the entries are read again only when that is
    // a home tab.
    layoutSubviews();
    if (ZQHomeRightView* entries = frontHomeEntries(activeTabContents()))
        entries->reloadData();
}

void ZQBrowserWindowController::homeUploadButtonAction(QWidget*)
{
    if (ZQHomeRightView* entries = frontHomeEntries(activeTabContents()))
        entries->emptyViewAddFileClicked();
}

void ZQBrowserWindowController::homeMenuSortAction(QWidget* sender)
{
    auto* menu = qobject_cast<QComboBox*>(sender);
    // A sender that is no combo box is ignored, as is a click with no home tab in front. A choice
    // other than byName turns sorting by name off.
    if (ZQHomeRightView* entries = frontHomeEntries(activeTabContents()); entries && menu)
        entries->setSortedByName(menu->currentIndex() == ZQToolbarRightView::byName);
}

void ZQBrowserWindowController::homeMenuFilterAction(QWidget* sender)
{
    auto* menu = qobject_cast<QComboBox*>(sender);
    // The index is handed on as it is, so both pop-ups must list the same types in the same order.
    if (ZQHomeRightView* entries = frontHomeEntries(activeTabContents()); entries && menu)
        entries->fileSearchView->typeSelectBtn->setCurrentIndex(menu->currentIndex());
}

void ZQBrowserWindowController::homeSearchTextChanged(const QString& text)
{
    if (ZQHomeRightView* entries = frontHomeEntries(activeTabContents()))
        entries->fileSearchView->searchField->setText(text);
}

bool ZQBrowserWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == HBBrowserWindowController::window()) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            m_frameTimer.start();
        // Qt derives the enter and move events from QDropEvent, which makes the cast valid.
        // Returning true ends the event here, so the base class does not see an accepted drag.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            // URLs that are not local files are passed over; if none is left, the empty list opens
            // nothing.
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    paths.append(url.toLocalFile());
            openFilesWithFilePaths(paths);
            drop->acceptProposedAction();
            return true;
        }
    }
    return HBBrowserWindowController::eventFilter(watched, event);
}

void ZQBrowserWindowController::openFileWithFilePath(const QString& path)
{
    openFilesWithFilePaths({path});
}

void ZQBrowserWindowController::openFilesWithFilePaths(const QStringList& paths)
{
    // Images and Office files become PDF files first; every other kind is read as a PDF, so that
    // one that is none says so.
    QStringList documents;
    for (const QString& path : paths) {
        const QString extension = QFileInfo(path).suffix();
        if (ZQNConvertTool::isImageType(extension))
            openImageFileWithUrl(path);
        else if (ZQNConvertTool::isOfficeType(extension))
            openOfficeFileWithUrl(path);
        else
            documents.append(path);
    }
    // With one image and two PDFs, the image has already gone to its own route in the loop and the
    // PDFs go together in one call, which allows a single alert for them. A lone PDF takes the
    // single-file route instead, which also tries to unlock a copy that is already open.
    if (documents.size() == 1) {
        openHistoryFilePathWithUrl(documents.first());
    } else if (ZQDocumentController* controller = ZQDocumentController::shared(); controller && !documents.isEmpty()) {
        controller->openDocumentsChecked(documents, window());
    }
}

void ZQBrowserWindowController::openHistoryFilePathWithUrl(const QString& path)
{
    ZQDocumentController* documents = ZQDocumentController::shared();
    if (!documents)
        return;
    // The lookup and the opening use the same absolute path, so that a relative one still finds
    // the document open under its full path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // An open file is unlocked from the keyring with its own document when it can be, and its
    // tab comes forward; nothing is opened for that.
    if (const auto open = std::dynamic_pointer_cast<ZQMainDocument>(documents->documentForURL(absolute)))
        if (const std::shared_ptr<ZQMainViewController> main = open->mainViewControllerObject())
            open->tryToUnlockDocument(main->document());
    documents->openDocumentChecked(absolute, true, true, nullptr, window());
}

QString ZQBrowserWindowController::fetchUniquePath(const QString& path)
{
    return zqUniquePath(path, {QString(), QString(), true, QStringLiteral("pdf")});
}

QString ZQBrowserWindowController::fetchDifferentFilePathWithFilePath(const QString& path)
{
    return zqUniquePath(path);
}

QString ZQBrowserWindowController::createBaseFoldPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                           + ZQDataManager::appIdentifier();
    // mkdir makes one level only, so the data folder above must already exist. The path is
    // returned whether or not the folder could be made.
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    return folder;
}

QString ZQBrowserWindowController::tagString()
{
    // bounded(10000) gives 0 to 9999, padded with zeros to four digits: 42 becomes "0042", and the
    // whole tag is 16 characters long. Two tags made in the same second differ only by these
    // digits, so a clash is unlikely but possible.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"))
           + QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
}

ZQBrowserWindowController::~ZQBrowserWindowController()
{
    // The window and its strip views may outlive this controller for a moment.
    for (ZQToolbarRightView* strip : {rightStripView(), homeRightStripView()})
        strip->delete_ = nullptr;
    // Removal goes by plain pointer, since no shared pointer to this object can be had any more
    // once its destructor runs.
    ZQBrowserWindowList::shared().remove(this);
}

std::shared_ptr<ZQBrowserWindowController> ZQBrowserWindowController::makeWindow()
{
    const std::shared_ptr<ZQBrowser> browser = ZQBrowser::create();
    auto controller = std::make_shared<ZQBrowserWindowController>(browser);
    // The controller needs its browser when it is constructed, so the browser is made first and
    // learns of the controller afterwards.
    browser->setWindowController(controller);
    ZQBrowserWindowList::shared().add(controller);
    return controller;
}

// Registers the new controller but does not set it on the browser; that is left to the caller, as
// ZQBrowser::createNewBrowser does with the controller it receives.
std::shared_ptr<HBBrowserWindowController> ZQBrowserWindowController::createForBrowser(
    const std::shared_ptr<HBBrowser>& browser) const
{
    auto controller = std::make_shared<ZQBrowserWindowController>(browser);
    ZQBrowserWindowList::shared().add(controller);
    return controller;
}

namespace {
// One handler serves all windows. As a static inside the function, it is constructed at the first
// call, so it can be set before any window exists.
std::function<void()>& willCloseLastWindowHandler()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void ZQBrowserWindowController::setWillCloseLastWindowHandler(std::function<void()> handler)
{
    willCloseLastWindowHandler() = std::move(handler);
}

bool ZQBrowserWindowController::windowShouldClose()
{
    bool othersVisible = false;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (controller.get() != this && ZQBrowserWindowList::isVisible(*controller))
            othersVisible = true;
    // A rating request due now asks the user while the app goes on: closing the last window
    // ends the app, so the request then waits for a later close.
    if (othersVisible)
        ZQRateWindowController::showIfRequestDue();
    // The handler runs before the base class decides, so a close that is then refused has already
    // called it. It must therefore cope with being called more than once.
    if (!othersVisible && willCloseLastWindowHandler())
        willCloseLastWindowHandler()();
    return HBBrowserWindowController::windowShouldClose();
}

void ZQBrowserWindowController::recordFrame()
{
    // close() calls this directly as well; stopping the timer keeps a pending timeout from storing
    // the frame a second time.
    m_frameTimer.stop();
    const QWidget* w = window();
    // A full-screen, maximised or minimised window has no frame of its own to come back to.
    if (!w || !w->isVisible() || (w->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    // geometry() leaves out the title bar and borders, so the stored frame is that of the content
    // area. All windows share one key, and the last one moved, resized or closed wins.
    const QRectF frame = w->geometry();
    if (isUsableFrame(frame))
        ZQDataManager::shared().udSetValue(stringFromRect(frame), kLastCloseFrameKey, true);
}

void ZQBrowserWindowController::close()
{
    // This has to come before the base class closes the window, because recordFrame ignores a
    // window that is no longer visible.
    recordFrame();
    // A home tab in front stops its carousel's paging.
    if (browser())
        if (const auto document = std::dynamic_pointer_cast<ZQMainDocument>(browser()->activeTabContents()))
            if (ZQNHomeViewController* home = document->homeViewController())
                home->invalidateGuideTimer();
    ZQBrowserWindowList& list = ZQBrowserWindowList::shared();
    // The list must not go on naming a closing window as the main one; windowDidBecomeMain ignores
    // closing windows, so that it is not put back.
    if (list.mainWindowController().get() == this)
        list.setMain(nullptr);
    HBBrowserWindowController::close();
    // The check follows the base class's close, and a single other visible window is enough to
    // return without posting the notification.
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& other : list.windowControllers())
        if (other.get() != this && ZQBrowserWindowList::isVisible(*other))
            return;
    orlo::NotificationCenter::defaultCenter().post(kLastBrowserWindowClosedNotification, this);
}

void ZQBrowserWindowController::windowDidBecomeMain()
{
    if (isClosing())
        return;
    HBBrowserWindowController::windowDidBecomeMain();
    // setMain takes the shared pointer, which is found here by comparing addresses. A controller
    // that is not in the list therefore does not become the main one.
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers())
        if (controller.get() == this)
            ZQBrowserWindowList::shared().setMain(controller);
}

QString ZQBrowserWindowController::stringFromRect(const QRectF& rect) { return ZQWindowFrames::stringFromRect(rect); }

std::optional<QRectF> ZQBrowserWindowController::rectFromString(const QString& text)
{
    return ZQWindowFrames::rectFromString(text);
}

bool ZQBrowserWindowController::isUsableFrame(const QRectF& rect) { return ZQWindowFrames::isUsableFrame(rect); }

std::optional<QRectF> ZQBrowserWindowController::lastCloseFrame(const QString& stored, const std::optional<QRectF>& visible)
{
    return ZQWindowFrames::lastCloseFrame(stored, visible);
}

QList<HBBrowserWindowController*> ZQBrowserWindowController::otherBrowserWindows() const
{
    QList<HBBrowserWindowController*> others;
    for (const auto& controller : ZQBrowserWindowList::shared().windowControllers()) {
        auto* other = dynamic_cast<ZQBrowserWindowController*>(controller.get());
        // Hidden windows and controllers of other classes are left out, and so is a window with a
        // single tab, even if that tab is a document.
        if (other && other != this && ZQBrowserWindowList::isVisible(*other) && other->numberOfTabs() >= 2)
            others << other;
    }
    return others;
}

void ZQBrowserWindowController::mergeAllWindow()
{
    bool homeClosed = false;
    // The loop runs over a list made beforehand, so closing a window inside it does not disturb
    // the iteration.
    for (HBBrowserWindowController* other : otherBrowserWindows()) {
        appendBrowserWindowController(other, nullptr);
        const std::shared_ptr<HBBrowser>& browser = other->browser();
        const std::shared_ptr<HBTabContents> active = browser ? browser->activeTabContents() : nullptr;
        if (browser && browser->tabCount() <= 1 && (!active || active->isHome())) {
            // Only a window that still had its home tab counts here: one left with no tab at all
            // is closed too, but does not call for a home tab in the merged window.
            homeClosed = homeClosed || active;
            other->close();
        }
    }
    // A window made by Move Tab to New Window has no home tab: gathering into it closes the
    // windows whose home tabs stayed behind, and the merged window takes one in their place.
    const std::shared_ptr<HBBrowser>& merged = browser();
    if (homeClosed && merged) {
        bool hasHome = false;
        for (int i = 0; i < merged->tabCount() && !hasHome; ++i)
            if (const std::shared_ptr<HBTabContents> contents = merged->tabContentsAtIndex(i))
                hasHome = contents->isHome();
        // A home tab is added only when the merged window has none, so repeated merges do not pile
        // them up.
        if (!hasHome)
            merged->addHomeTabContentsWithDrag();
    }
    // The previous session of the next start lists the tabs in their merged order.
    TPDFOpenDocumentSetups::record();
}
