/*
 * Runs the home tab: a left column with the open box, the file type switch and the cards, and a
 * right side where the recent files and the signing requests take turns. The child views report
 * back through delegate calls and handles; a quick tool's raw number leads, mostly by way of a
 * file panel, to the window that does the work. Work that finishes later, such as timers, panels
 * and password prompts, checks m_alive or a QPointer first, as the tab may be gone. A static list
 * of live tabs lets a change of quick tools reach every one.
 */
#include "home/ZQNHomeViewController.h"
#include "esign/SignTaskListController.h"

#include "promotions/ZQAdsInfoManager.h"
#include "promotions/ZQAdvertisementManager.h"

#include "compare/ZQCompareWindowController.h"
#include "document/TPDFDocument.h"
#include "home/ZQHomeBrowserActions.h"
#include "home/ZQHomeFileTypeView.h"
#include "home/ZQHomeRecommondView.h"
#include "home/ZQNHomeQuickToolManager.h"
#include "home/ZQHomeTheme.h"
#include "inputs/ComponentDividerProperty.h"
#include "navigation/ComponentDivider.h"
#include "pages/ZQExtractWindowController.h"
#include "pages/ZQMergeWindowController.h"
#include "pages/ZQPDFInsertWindowController.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "print/ZQPrintWindowController.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQLaunchIdle.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "userfeedback/ZQGuideInfo.h"
#include "widgets/ZQPanelSheets.h"
#include "widgets/ZQPasswordInputWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Held in a function-local static, so setFileRevealer() can replace the action at run time through
// the returned reference; until then it calls ZQTools::viewFileAt().
std::function<void(const QString&)>& fileRevealer()
{
    static std::function<void(const QString&)> revealer = [](const QString& path) { ZQTools::viewFileAt(path); };
    return revealer;
}

// The constructor adds to this list and the destructor removes from it, so its pointers stay valid
// as long as both keep doing so; controllers() hands out a copy.
QList<ZQNHomeViewController*>& liveControllers()
{
    static QList<ZQNHomeViewController*> list;
    return list;
}

const QStringList kImageTypes{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                              "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi"};
const QStringList kPdfTypes{"pdf", "PDF"};

// One row of the dispatcher: the usage event and how the tool's files are asked for.
struct ToolRow {
    HomeQuickToolType type;
    const char* event;
};

// Rows are found by type and not by position, so their order is free. A tool without a row, as
// digitalSignature and sign, is turned away by quickToolAction() before it is tracked or run.
const ToolRow kToolRows[] = {
    {HomeQuickToolType::batch, "Home_Batch"},       {HomeQuickToolType::merge, "Home_Merge"},
    {HomeQuickToolType::imageToPDF, "Home_ImagetoPDF"}, {HomeQuickToolType::ocr, "Home_OCR"},
    {HomeQuickToolType::convert, "Home_Convert"},   {HomeQuickToolType::pdfToWord, "Home_PDFtoWord"},
    {HomeQuickToolType::pdfToExcel, "Home_PDFtoExcel"}, {HomeQuickToolType::compress, "Home_Compress"},
    {HomeQuickToolType::pdfToPPT, "Home_PDFtoPPT"}, {HomeQuickToolType::security, "Home_Security"},
    {HomeQuickToolType::compare, "Home_Compare"},   {HomeQuickToolType::watermark, "Home_Watermark"},
    {HomeQuickToolType::insertPage, "Home_Insert"}, {HomeQuickToolType::extract, "Home_Extract"},
    {HomeQuickToolType::print, "Home_Print"},
};

}  // namespace

void ZQNHomeViewController::setFileRevealer(std::function<void(const QString&)> revealer)
{
    fileRevealer() = std::move(revealer);
}

QList<ZQNHomeViewController*> ZQNHomeViewController::controllers()
{
    return liveControllers();
}

ZQNHomeViewController::ZQNHomeViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQNHomeViewController"));
    liveControllers().append(this);
    leftContendBox = new QWidget(this);
    leftContendBox->setObjectName(QStringLiteral("homeLeftContendBox"));
    homeOpenView = new ZQHomeOpenView(leftContendBox);
    homeOpenView->delegate = this;
    homeFileTypeView = new ZQHomeFileTypeView(leftContendBox);
    homeFileTypeView->showRecentFiles = showRecentFiles;
    homeFileTypeView->reloadData();
    // Shown, unlike the switch of the layout it follows: it is the only way to the signing requests.
    homeRecommondView = new ZQHomeRecommondView(leftContendBox);
    leftDivider = new ComponentDivider(this);
    leftDivider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));
    rightContendBox = new QWidget(this);
    rightContendBox->setObjectName(QStringLiteral("homeRightContendBox"));
    rightInfoView = new ZQHomeRightView(rightContendBox);
    rightInfoView->delegate = this;
    signTaskListVC = new SignTaskListController(this);
    // The signing view shares the right box and its rectangle with rightInfoView; it starts
    // hidden, and showRecentFilesList() swaps the two.
    signTaskListVC->view()->setParent(rightContendBox);
    signTaskListVC->view()->hide();
    // Index 0 of the switch is the recent files; any other index brings up the signing requests.
    homeFileTypeView->editHandle = [this](int index) { showRecentFilesList(index == 0); };
    homeRecommondView->dividerView->hide();
    // The drop area lies over everything and only paints; this view takes the drags for it.
    homeDragView = new ZQHomeDragView(this);
    homeDragView->delegate = this;
    homeDragView->setAttribute(Qt::WA_TransparentForMouseEvents);
    homeDragView->setAcceptDrops(false);
    setAcceptDrops(true);
    auto& center = orlo::NotificationCenter::defaultCenter();
    auto accountChanged = [this](const orlo::Notification&) {
        homeRecommondView->reloadData();
        rightInfoView->reloadData();
    };
    for (const char* name : {"MemberCenterLoginSuccess", "ZQSignInSuccessNotification", "ZQSignUpSuccessNotification",
                             "ZQMemberInfoChangeNotification", "MemberInfoChangeNotification"})
        m_observers.push_back(center.addObserver(QString::fromLatin1(name), nullptr, [this, accountChanged](const orlo::Notification& n) {
            // Account news may come from the network's thread; the views change on the GUI thread.
            QPointer<ZQNHomeViewController> alive = this;
            QMetaObject::invokeMethod(qApp, [alive, accountChanged, n] {
                if (alive)
                    accountChanged(n);
            });
        }));
    m_observers.push_back(center.addObserver(QStringLiteral("ZQAdvertisementDidLoadedNotification"), nullptr,
                                             [this](const orlo::Notification&) {
                                                 QPointer<ZQNHomeViewController> alive = this;
                                                 QMetaObject::invokeMethod(qApp, [alive] {
                                                     if (alive)
                                                         alive->advertisementDidLoaded();
                                                 });
                                             }));
    // No one-time guide is up while the home tab is set up.
    ZQGuideManager::shared().showGuide = false;
    updateUIThemeColor();
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    // The promotion content is asked for without waiting; the cards and the carousel follow it.
    QPointer<ZQNHomeViewController> fetching = this;
    ZQAdvertisementManager::manager().fetchDataWithResponseObjectWithCompletion(
        [fetching](const std::shared_ptr<ZQAdvertisementInfo>&, const std::optional<QJsonValue>& reply,
                   const std::optional<QString>&) { handlePromotionData(fetching, reply); });
}

// Takes the tab as a guarded pointer and can work without it: a reply still updates the shared
// advertisements and notifies the other tabs when this tab is gone.
void ZQNHomeViewController::handlePromotionData(const QPointer<ZQNHomeViewController>& home,
                                                const std::optional<QJsonValue>& reply)
{
    // A reply brings the house advertisements and reloads every home tab's carousel; without one
    // nothing is announced.
    if (reply) {
        // The new dictionary goes in before the notification, so that it is in place when the
        // observers run.
        ZQAdsInfoManager::shared().updateWithPromotionDictionary(ZQAdvertisementManager::manager().infoDict);
        orlo::NotificationCenter::defaultCenter().post(QStringLiteral("ZQAdvertisementDidLoadedNotification"));
    }
    QMetaObject::invokeMethod(qApp, [home] {
        if (home)
            home->homeRecommondView->reloadData();
    });
}

ZQNHomeViewController::~ZQNHomeViewController()
{
    *m_alive = false;
    // The flag above is cleared first, so delayed steps that hold a weak reference to it do
    // nothing from here on.
    m_observers.clear();
    liveControllers().removeAll(this);
    // The merge window is created without a parent, so nothing in the Qt object tree deletes it; a
    // null pointer here is harmless to delete.
    delete mergeWindowController.data();
}

void ZQNHomeViewController::updateUIThemeColor()
{
    setHomeFill(leftContendBox, "colorBg/layout-middle");
    setHomeFill(rightContendBox, "colorBg/layout-low");
}

void ZQNHomeViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    constexpr int kLeftWidth = 264;
    // The left column takes a third of the width up to 264: at 900 it is 264 and the right box
    // starts at 265 with 635, at 600 it is 200 and the right box gets 399.
    const int left = std::min(kLeftWidth, width() / 3);
    leftContendBox->setGeometry(0, 0, left, height());
    homeOpenView->setGeometry(24, 32, left - 48, 92);
    homeFileTypeView->setGeometry(24, 140, left - 48, 36);
    // 216 is the top offset of 192 plus 24 left free at the bottom; a height below that gives an
    // empty view instead of a negative one.
    homeRecommondView->setGeometry(24, 192, left - 48, std::max(0, height() - 216));
    leftDivider->setGeometry(left, 0, 1, height());
    rightContendBox->setGeometry(left + 1, 0, std::max(0, width() - left - 1), height());
    rightInfoView->setGeometry(rightContendBox->rect());
    signTaskListVC->view()->setGeometry(rightContendBox->rect());
    homeDragView->setGeometry(rect());
    homeDragView->raise();
    rightInfoView->relayoutSections();
}

void ZQNHomeViewController::showRecentFilesList(bool recentFiles)
{
    showRecentFiles = recentFiles;
    homeFileTypeView->showRecentFiles = recentFiles;
    homeFileTypeView->reloadData();
    rightInfoView->setVisible(recentFiles);
    signTaskListVC->view()->setVisible(!recentFiles);
    // The task list reloads each time it comes up, and not when the user goes back to the recent
    // files.
    if (!recentFiles)
        signTaskListVC->reloadTaskList();
}

void ZQNHomeViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    homeRecommondView->reloadData();
    // The browser that shows the welcome page starts once a document opened with the app is up.
    ZQLaunchIdle::run(this, [this] { showInstallWelcomePageIfNeeded(); });
}

void ZQNHomeViewController::showInstallWelcomePageIfNeeded()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    if (store.contains(kFirstInstallKey))
        return;
    // The marker is stored and synchronised before the page is opened, so the page is not tried a
    // second time even if no browser came up.
    store.setValue(kFirstInstallKey, QStringLiteral("show"));
    store.synchronize();
    // Not asked for: without a browser it is left out rather than answered by an alert.
    ZQTools::openURLWithUrlString(ZQTools::WebBaseUrlStringWithLocalized(true) + QStringLiteral("/thank-you-for-installation"), false);
}

void ZQNHomeViewController::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+T opens no tab from the home tab.
    if (event->key() == Qt::Key_T && (event->modifiers() & Qt::ControlModifier) && ZQHomeBrowserActions::mainWindowActions()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZQNHomeViewController::invalidateGuideTimer()
{
    if (rightInfoView && rightInfoView->homeOrloGuide)
        rightInfoView->homeOrloGuide->timerInvalidate();
}

void ZQNHomeViewController::advertisementDidLoaded()
{
    if (rightInfoView->homeOrloGuide)
        rightInfoView->homeOrloGuide->reloadData();
    homeRecommondView->reloadData();
}

// A local URL is passed on as a plain path and any other as its full text; when there are no
// current browser actions, nothing is opened.
void ZQNHomeViewController::openFile(const QUrl& url)
{
    if (ZQHomeBrowserActions* actions = ZQHomeBrowserActions::current())
        actions->openFileWithFilePath(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

void ZQNHomeViewController::homeRightViewDidChooseFileToOpen(ZQHomeRightView*, const QString& path)
{
    openFile(QUrl::fromLocalFile(path));
}

// The key is the English message itself, as appLocalizedString() looks texts up by it. The alert
// is shown with no parent window, and its answer is ignored because OK is the single button.
void ZQNHomeViewController::alert(const QString& key)
{
    orlo::AlertRequest request;
    request.style = orlo::AlertRequest::Style::Critical;
    request.message = appLocalizedString(key);
    request.buttons = {appLocalizedString(QStringLiteral("OK"))};
    orlo::DocumentController::shared().prompts().runAlert(nullptr, request, [](int) {});
}

void ZQNHomeViewController::homeDragViewNotSupport(ZQHomeDragView*, bool notSupported)
{
    if (notSupported)
        alert(QStringLiteral("This file format is not supported. Please enter a PDF, picture, or Office file."));
}

void ZQNHomeViewController::dragEnterEvent(QDragEnterEvent* event)
{
    // The overlay takes no drags itself, so this widget asks it whether the data fits; an ignored
    // enter event means Qt delivers no drop here for that drag.
    if (homeDragView->acceptsDrag(event->mimeData())) {
        homeDragView->setHighlighted(true);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ZQNHomeViewController::dragLeaveEvent(QDragLeaveEvent*)
{
    homeDragView->setHighlighted(false);
}

void ZQNHomeViewController::dropEvent(QDropEvent* event)
{
    homeDragView->deliverDrop(event->mimeData());
    event->acceptProposedAction();
}

// --- the quick tools ---

void ZQNHomeViewController::afterPanel(int milliseconds, std::function<void()> step)
{
    // The panel's sheet has closed before the next window comes up.
    const std::weak_ptr<bool> alive = m_alive;
    // The timer's context is qApp, which outlives this view, so the flag decides whether the step
    // still runs; that is why steps may capture this directly.
    QTimer::singleShot(milliseconds, qApp, [alive, step = std::move(step)] {
        if (!alive.expired() && *alive.lock())
            step();
    });
}

// Maps the raw number to a type, a usage event and a Flow, which says what the file panel offers
// and what happens to the chosen files. batch and merge need no files and return from the switch;
// the other tools with a row go on to the panel.
void ZQNHomeViewController::quickToolAction(int raw)
{
    const std::optional<HomeQuickToolType> type = homeQuickToolTypeFromRaw(raw);
    const ToolRow* row = nullptr;
    for (const ToolRow& each : kToolRows)
        if (type && each.type == *type)
            row = &each;
    if (!row)
        return;
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Home"), QStringLiteral("Tools"),
                                                     QString::fromLatin1(row->event), 2);
    // types, multiple, message and prompt shape the panel; delay is the wait in milliseconds
    // between its answer and the call of next.
    struct Flow {
        QStringList types;
        bool multiple = false;
        QString message;
        QString prompt;
        int delay = 0;
        std::function<void(const QStringList&)> next;
    };
    // Builds the step for the tools that end in a batch window: batch(1, 2) gives a function that
    // calls openBatchWindow(1, 2, files). The numbers are captured by value because that function
    // can run after this method has returned.
    auto batch = [this](int batchType, int subType) {
        return [this, batchType, subType](const QStringList& files) { openBatchWindow(batchType, subType, files); };
    };
    // Two copies of the shared list: OCR also takes pdf and image conversion also takes webp, and
    // neither gets the other's addition.
    QStringList imageAndPdf = kImageTypes;
    imageAndPdf.append(QStringLiteral("pdf"));
    QStringList images = kImageTypes;
    images.append(QStringLiteral("webp"));
    Flow flow;
    switch (*type) {
    case HomeQuickToolType::batch:
        openBatchWindow(1, 0, {});
        return;
    case HomeQuickToolType::merge:
        showMergeWindow();
        return;
    case HomeQuickToolType::imageToPDF:
        flow = {images, true,
                appLocalizedString(ZQPanelSheets::kSelectImagesMessage),
                QString(), 0, [](const QStringList& files) {
                    if (ZQHomeBrowserActions* actions = ZQHomeBrowserActions::current())
                        actions->showBatchWindow(10, 0, files);
                }};
        break;
    case HomeQuickToolType::ocr:
        flow = {imageAndPdf, false, QString(), QString(), 0, batch(2, 0)};
        break;
    // Convert and PDF To Word share one flow; the Excel and PPT tools differ from it just in the
    // second number, 1 and 2 in place of 0.
    case HomeQuickToolType::convert:
    case HomeQuickToolType::pdfToWord:
        flow = {kPdfTypes, false, QString(), QString(), 300, batch(1, 0)};
        break;
    case HomeQuickToolType::pdfToExcel:
        flow = {kPdfTypes, false, QString(), QString(), 300, batch(1, 1)};
        break;
    case HomeQuickToolType::compress:
        flow = {kPdfTypes, false, QString(), QString(), 300, batch(3, 0)};
        break;
    case HomeQuickToolType::pdfToPPT:
        flow = {kPdfTypes, false, QString(), QString(), 300, batch(1, 2)};
        break;
    case HomeQuickToolType::security:
        flow = {kPdfTypes, true,
                appLocalizedString(ZQPanelSheets::kSelectFilesMessage),
                QString(), 300, batch(4, 0)};
        break;
    // No delay is set, because compareFile() does its own waiting before it opens the window.
    case HomeQuickToolType::compare:
        flow = {{QStringLiteral("pdf")}, false, QString(), QString(), 0, [this](const QStringList& files) { compareFile(files.first()); }};
        break;
    case HomeQuickToolType::watermark:
        flow = {kPdfTypes, false, QString(), QString(), 300, batch(5, 0)};
        break;
    case HomeQuickToolType::insertPage:
        flow = {{QStringLiteral("pdf")}, false, QString(), appLocalizedString(QStringLiteral("Insert")), 0,
                [this](const QStringList& files) { insertIntoFile(files.first()); }};
        break;
    case HomeQuickToolType::extract:
        flow = {{QStringLiteral("pdf")}, false, QString(), appLocalizedString(QStringLiteral("Extract")), 250,
                [this](const QStringList& files) { extractFromFile(files.first()); }};
        break;
    case HomeQuickToolType::print:
        flow = {kPdfTypes, false, QString(), QString(), 300, [this](const QStringList& files) { printFile(files.first()); }};
        break;
    case HomeQuickToolType::digitalSignature:
    case HomeQuickToolType::sign:
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // The lambda copies flow, as the local one may be gone by the time the panel answers. No
    // answer or an empty list stops here, which also keeps files->first() valid.
    runHomeOpenPanel(window(), {flow.types, flow.multiple, flow.message, flow.prompt},
                     [this, alive, flow](std::optional<QStringList> files) {
                         if (!files || files->isEmpty() || alive.expired() || !*alive.lock())
                             return;
                         // A single-file tool gets a list of exactly one path even if the panel
                         // returned more, so the steps can take first() freely.
                         const QStringList chosen = flow.multiple ? *files : QStringList{files->first()};
                         if (flow.delay == 0)
                             flow.next(chosen);
                         else
                             afterPanel(flow.delay, [next = flow.next, chosen] { next(chosen); });
                     });
}

void ZQNHomeViewController::openBatchWindow(int type, int subType, const QStringList& files)
{
    if (ZQHomeBrowserActions* actions = ZQHomeBrowserActions::current())
        actions->showBatchWindow(type, subType, files);
}

void ZQNHomeViewController::showMergeWindow()
{
    if (!mergeWindowController)
        mergeWindowController = new ZQMergeWindowController;
    mergeWindowController->type = ZQMergeWindowController::ZQMergeViewType::merge;
    QWidget* merge = mergeWindowController->window();
    merge->show();
    merge->raise();
    merge->activateWindow();
}

void ZQNHomeViewController::showQuickToolChooser()
{
    // The chooser is built at first use and reused later. The completion is empty because its
    // result arrives through quickToolWindowDidApply().
    if (!m_chooser) {
        m_chooser = new ZQNQuickToolWindowController(this);
        m_chooser->delegate = this;
    }
    QPointer<ZQNQuickToolWindowController> chooser = m_chooser;
    m_chooser->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
}

void ZQNHomeViewController::quickToolWindowDidApply(ZQNQuickToolWindowController*)
{
    // The tabs share one set of quick tools, so all of them reload and not just the one whose
    // chooser was applied.
    for (ZQNHomeViewController* controller : liveControllers())
        controller->rightInfoView->reloadQuickTools();
}

void ZQNHomeViewController::insertIntoFile(const QString& path)
{
    auto* insert = new ZQPDFInsertWindowController(path, this);
    insertWindowController = insert;
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<ZQPDFInsertWindowController> sheet = insert;
    insert->callback = [this, alive, sheet](int, const std::shared_ptr<TPDFDocument>& document,
                                            const std::optional<QString>&, const ZQPDFInsertWindowController::Pages&,
                                            int64_t) {
        // Saving comes before the sheet is closed; a null document means there is nothing to save
        // and raises no alert.
        if (document && !alive.expired() && *alive.lock())
            saveAfterInsert(document);
        if (sheet) {
            sheet->endOwnSheet();
            // Deleted later rather than at once, because the callback running here is stored in
            // the sheet itself.
            sheet->deleteLater();
        }
    };
    insert->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
}

bool ZQNHomeViewController::saveAfterInsert(const std::shared_ptr<TPDFDocument>& document)
{
    // The document keeps the passwords, level and permissions it was opened with: a finished copy
    // beside the file is renamed over it, so a failed write leaves the user's file as it was.
    const bool saved = document && document->documentURL() && ZQPasswordInputWindow::saveDocument(*document);
    // saved is false for a null document, one without a path, or a failed write, tested in that
    // order; all three raise the same alert.
    if (!saved) {
        alert(QStringLiteral("Failed to insert page(s)!"));
        return false;
    }
    fileRevealer()(document->documentURL().value_or(QString()));
    return true;
}

void ZQNHomeViewController::extractFromFile(const QString& path)
{
    if (!extrackWindowController)
        extrackWindowController = new ZQExtractWindowController(this);
    extrackWindowController->fileURL = path;
    QPointer<ZQNHomeViewController> self = this;
    // When the sheet ends, the controller is released and the member cleared, so the next
    // extraction builds a new one; deleteLater() lets it finish the completion call it is making.
    extrackWindowController->own_beginSheetModalFor(window(), [self](const std::optional<QString>&) {
        if (self && self->extrackWindowController) {
            self->extrackWindowController->deleteLater();
            self->extrackWindowController = nullptr;
        }
    });
}

// Prints at once when the document opens unlocked; otherwise it reads the file again and, failing
// that way in, asks for the password. A file that cannot be opened ends it without an alert.
void ZQNHomeViewController::printFile(const QString& path)
{
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    if (!document)
        return;
    QPointer<ZQNHomeViewController> self = this;
    auto print = [self](const std::shared_ptr<TPDFDocument>& doc) {
        if (self)
            self->currentController = ZQPrintWindowController::printDocument(doc, self->window());
    };
    if (!document->isLocked()) {
        print(document);
        return;
    }
    // A file that a second reading opens without its password prints as it is.
    const std::shared_ptr<TPDFDocument> again =
        QFileInfo::exists(path) ? TPDFDocument::createWithURL(path) : nullptr;
    if (!again)
        return;
    // The unlocking is tried just when the second reading is unencrypted or reports status 2; if
    // it fails, the prompt follows.
    if ((!again->isEncrypted() || again->permissionsStatus() == 2) && document->unlockWithPassword(QString())) {
        print(document);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // The lambda shares ownership of the document, so the object that the password unlocks is the
    // one that prints; a password that fails to unlock it prints nothing.
    ZQPasswordInputWindow::prompt(window(), 2, path, [alive, document, print](bool confirmed, const QString& password) {
        if (confirmed && !alive.expired() && *alive.lock() && document->unlockWithPassword(password))
            print(document);
    });
}

void ZQNHomeViewController::compareFile(const QString& path)
{
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    // Zero pages counts as damage just for a file that is not locked; a locked one is let through
    // to the checks below.
    if (!document || (document->pageCount() == 0 && !document->isLocked())) {
        alert(QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired."));
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // afterPanel() runs the step 250 ms later and tests m_alive again, as the tab may close during
    // the wait.
    auto open = [this, alive, path](const QString& password) {
        afterPanel(250, [this, path, password] {
            currentController = ZQCompareWindowController::openWindow(window(), path, password, ZQCompareFilesType::content);
        });
    };
    if (!document->isLocked() || document->permissionsStatus() == 1 || document->permissionsStatus() == 2) {
        open(QString());
        return;
    }
    // Unlike in printFile(), the password is not tried here but handed to the comparison window.
    ZQPasswordInputWindow::prompt(window(), 1, path, [alive, open](bool confirmed, const QString& password) {
        if (confirmed && !alive.expired() && *alive.lock())
            open(password);
    });
}
