/*
 * Connects the tab to application-wide notifications and carries out what they ask: keeping a
 * password after an unlock, laying out resized pages, renaming the file, showing it in its folder.
 * addDocumentObservers registers the handlers once; clearData drops them and sets m_dataCleared,
 * which bars registering again. A rename runs in stages, one starting the next: save if edited,
 * ask for a name, move the file and reopen it. Its callbacks test m_alive, because the tab can go
 * while a question is open. Delayed work hangs on m_deferred, as timers it owns or as their
 * context.
 */
#include "document/ZQMainViewController.h"
#include "tabs/HBTabNotifications.h"
#include "signatures/document/ZQNSignatureState.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "home/ZQFileThumbManager.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/AutoSaveManager.h"
#include "widgets/AutoSavePopController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tabs/HBTabCommands.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "widgets/SKProgressController.h"
#include "tools/ZQTools.h"
#include "document/ZQNAlertTipViewController.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {
// A missing or non-numeric setting reads as 0. documentDidUnlockNotification stores the password
// without asking at 1, does nothing at 2 and asks at any other value, so an unset preference means
// asking.
int keychainType()
{
    bool ok = false;
    const int type = orlo::SettingsStore::standard().value(QStringLiteral("settingsKeychainTypeKey")).toInt(&ok);
    return ok ? type : 0;
}

orlo::DocumentPrompts& prompts()
{
    return orlo::DocumentController::shared().prompts();
}
}  // namespace

void ZQMainViewController::addDocumentObservers()
{
    if (!m_documentObservers.empty() || m_dataCleared)
        return;
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, void (ZQMainViewController::*handler)(const orlo::Notification&)) {
        // No sender is given, so notifications meant for other tabs arrive here too; the handlers
        // for which that matters compare notification.object or call isTabOfThisFile. The lambda
        // holds a bare this, so the tokens must not outlive the tab.
        m_documentObservers.push_back(std::make_shared<orlo::ObserverToken>(
            center.addObserver(name, nullptr, [this, handler](const orlo::Notification& n) { (this->*handler)(n); })));
    };
    observe(QString::fromLatin1(TPDFDocumentDidUnlockNotification), &ZQMainViewController::documentDidUnlockNotification);
    observe(HBTabNotifications::HBTabSelectedNotification, &ZQMainViewController::fileInfoTabSelected);
    observe(TPDFListView::kPageResizeFinishedNotification, &ZQMainViewController::pdfViewPageResizedUpdateNoti);
    observe(kHighlightFormFiledUpdateNotiName, &ZQMainViewController::pdfViewHighlightFormFiledUpdateNoti);
    observe(ZQTabControllerRename, &ZQMainViewController::rename);
    observe(kSignatureTrustCerDidChangeNotification, &ZQMainViewController::signatureTrustDidChange);
    // showInFinder also exists without a parameter; qOverload picks the one that takes the
    // notification.
    observe(ZQTabControllerShowInFinder, qOverload<const orlo::Notification&>(&ZQMainViewController::showInFinder));
    m_documentObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
        kApplicationWillTerminateNotification, nullptr, [this](const orlo::Notification&) { applicationWillTerminateNotification(); })));
}

// --- document notifications ---

void ZQMainViewController::documentDidUnlockNotification(const orlo::Notification& notification)
{
    TPDFListView* view = listView();
    // The view's document comes first, the tab's own only while the view has none. An unlock of
    // any other document, such as one in another tab, is ignored.
    const std::shared_ptr<TPDFDocument> shown = view && view->document() ? view->document() : m_document;
    if (!shown || notification.object != shown.get())
        return;
    // Owner rights lift the permission banner, whichever question gave them.
    if (m_alertTipViewController && shown->permissionsStatus() == 2) {
        m_alertTipViewController->reloadSecureAlert();
        m_alertTipViewController->layoutAlerts();
    }
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    if (!document || !m_model.isSaveKeyChain)
        return;
    const int type = keychainType();
    if (type == 2 || document->notePasswordStoredAlready(*shown))
        return;
    // The question can stay open after the tab has closed. With weak pointers a late Yes then
    // stores nothing and keeps neither document alive.
    const std::weak_ptr<ZQMainDocument> weakDocument = document;
    const std::weak_ptr<TPDFDocument> weakShown = shown;
    const auto store = [weakDocument, weakShown] {
        const std::shared_ptr<ZQMainDocument> document = weakDocument.lock();
        const std::shared_ptr<TPDFDocument> pdf = weakShown.lock();
        // A document unlocked without a password, or with an empty one, leaves nothing to store.
        if (!document || !pdf || !pdf->password() || pdf->password()->isEmpty())
            return;
        document->savePasswordToKeychain(*pdf->password(), pdf);
    };
    if (type == 1) {
        store();
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    alert.message = appLocalizedString(QStringLiteral("Remember Password?"));
    alert.informativeText = appLocalizedString(QStringLiteral("Do you want to save this password in your keyring?"));
    alert.buttons = {appLocalizedString(QStringLiteral("Yes")), appLocalizedString(QStringLiteral("No"))};
    // Only a Yes stores the password: a question closed unanswered (the app quitting) is a No.
    alert.cancelButton = 1;
    prompts().runAlert(document.get(), alert, [store](int button) {
        if (button == 0)
            store();
    });
}

void ZQMainViewController::pdfViewPageResizedUpdateNoti(const orlo::Notification& notification)
{
    TPDFListView* view = listView();
    if (!view || notification.object != static_cast<const void*>(view))
        return;
    // The resize's undo step counts it (and its undo takes the count back), so it is not marked here.
    const std::weak_ptr<bool> alive = m_alive;
    // The delays add up, each timer starting when the one before it fires: layout at 150 ms, again
    // at 500 ms, and at 650 ms the page grid reloads and the left pane's reload is requested. That
    // request waits another 300 ms, so the pane follows at about 950 ms.
    QTimer::singleShot(150, m_deferred.get(), [this, alive] {
        if (!alive.lock())
            return;
        if (TPDFListView* view = listView())
            view->layoutDocumentView();
        QTimer::singleShot(350, m_deferred.get(), [this, alive] {
            if (!alive.lock())
                return;
            if (TPDFListView* view = listView())
                view->layoutDocumentView();
            QTimer::singleShot(150, m_deferred.get(), [this, alive] {
                if (!alive.lock())
                    return;
                reloadLeftPaneSoon();
                if (ZQNPageEditViewController* grid = pageEditViewController())
                    grid->reloadDataKeepingSelection();
            });
        });
    });
}

// Runs work once, after the calls under one name have paused for the interval. With 300 ms, calls
// at 0 and 200 ms lead to a single run at 500 ms. Interval and work are fixed by the first call
// for a name; later calls only restart that timer, so each name must stand for one job.
void ZQMainViewController::restartDeferred(const QString& name, int milliseconds, const std::function<void()>& work)
{
    auto* timer = m_deferred->findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(m_deferred.get());
        timer->setObjectName(name);
        timer->setSingleShot(true);
        timer->setInterval(milliseconds);
        QObject::connect(timer, &QTimer::timeout, timer, work);
    }
    timer->start();
}

void ZQMainViewController::cancelDeferred(const QString& name)
{
    // The timer is stopped but kept, with its interval and work, so a later restartDeferred under
    // the name starts it again.
    if (auto* timer = m_deferred->findChild<QTimer*>(name, Qt::FindDirectChildrenOnly))
        timer->stop();
}

void ZQMainViewController::reloadLeftPaneSoon()
{
    if (!m_botaViewController)
        return;
    // A burst of resizes reloads the pane once, 0.3 seconds after the last.
    restartDeferred(QStringLiteral("leftPaneReload"), 300, [this] {
        // Tested again because the pane may have gone during the wait.
        if (m_botaViewController)
            m_botaViewController->reloadIfData();
    });
}

void ZQMainViewController::pdfViewHighlightFormFiledUpdateNoti(const orlo::Notification&)
{
    if (m_alertTipViewController) {
        m_alertTipViewController->reloadFormAlert();
        m_alertTipViewController->layoutAlerts();
    }
    if (TPDFListView* view = listView())
        view->setNeedsDisplayForVisiblePages();
}

// --- tab commands ---

bool ZQMainViewController::isTabOfThisFile(const orlo::Notification& notification) const
{
    // The sender arrives as an untyped pointer, so whoever posts these commands must pass the
    // address of a QObject; a pointer to another base of the tab would be misread here. A null
    // sender passes through both casts as null.
    const auto* tab = dynamic_cast<const HBTabCommandSource*>(static_cast<const QObject*>(notification.object));
    const std::optional<QString> url = m_document ? m_document->documentURL() : std::nullopt;
    // A document without a path belongs to a command with no tab, or to a tab with an empty title.
    if (!url)
        return !tab || tab->title().isEmpty();
    if (!tab)
        return false;
    // The tab shows the file's name, with its extension and, while edited, a leading star.
    const QFileInfo file(*url);
    QString title = tab->title();
    if (title.startsWith(QLatin1Char('*')))
        title.remove(0, 1);
    // For a file plan.v2.pdf the titles "plan.v2.pdf", "*plan.v2.pdf" and "plan.v2" all match:
    // completeBaseName cuts only the last extension.
    return title == file.completeBaseName() || title == file.fileName();
}

void ZQMainViewController::rename(const orlo::Notification& notification)
{
    QWidget* host = m_view ? m_view->window() : nullptr;
    // A widget without a parent is its own window(), so the second test turns away a view that
    // sits in no surrounding window.
    if (!host || host == m_view.data() || !host->isVisible() || !isTabOfThisFile(notification))
        return;
    // Guarded, since the tab may be deleted while the questions are open; finishRename then leaves
    // the title alone and still renames the file.
    QPointer<QObject> tab = const_cast<QObject*>(static_cast<const QObject*>(notification.object));
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    if (!document || !m_document)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    if (!document->isDocumentEdited()) {
        runRenamePanel(tab);
        return;
    }
    orlo::MainQueue::async([this, alive, tab] {
        // Each stage looks the document up again instead of holding it, so closing the tab at any
        // point ends the rename.
        const std::shared_ptr<ZQMainDocument> document = alive.lock() ? myDocument() : nullptr;
        if (!document)
            return;
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = appLocalizedString(QStringLiteral("File Updated"));
        alert.buttons = {appLocalizedString(QStringLiteral("Save")), appLocalizedString(QStringLiteral("Cancel"))};
        prompts().runAlert(document.get(), alert, [this, alive, tab](int button) {
            const std::shared_ptr<ZQMainDocument> document = alive.lock() ? myDocument() : nullptr;
            if (button != 0 || !document)
                return;
            // The document's own save, which clears the edited marks only once the file is
            // written; the rename goes on only then.
            document->saveDocumentWithCompletion([this, alive, tab](std::optional<orlo::DocumentError> error) {
                if (!error && alive.lock())
                    runRenamePanel(tab);
            });
        });
    });
}

void ZQMainViewController::runRenamePanel(const QPointer<QObject>& tab)
{
    const std::optional<QString> url = m_document ? m_document->documentURL() : std::nullopt;
    if (!url)
        return;
    orlo::FilePanelRequest request;
    request.message = appLocalizedString(QStringLiteral("Rename"));
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.nameFieldValue = *url;
    QWidget* host = m_view ? m_view->window() : nullptr;
    request.window = host;
    const std::weak_ptr<bool> alive = m_alive;
    // Cancelling or an empty name ends the rename here. The folder chosen in the panel has no
    // effect, as finishRename takes only the file name.
    prompts().runFileSavePanel(request, [this, alive, tab](std::optional<QString> chosen) {
        if (chosen && !chosen->isEmpty() && alive.lock())
            finishRename(*chosen, tab);
    });
}

void ZQMainViewController::finishRename(const QString& chosen, const QPointer<QObject>& tab)
{
    const std::optional<QString> url = m_document ? m_document->documentURL() : std::nullopt;
    if (!url)
        return;
    const QString source = *url;
    const std::shared_ptr<TPDFDocument> fresh = TPDFDocument::createWithURL(source);
    // The source must open as a PDF before it is moved. A password error is let through, because
    // an encrypted file can be renamed and is unlocked again below.
    if (!fresh || (fresh->error() && fresh->error()->code != TPDFDocumentErrorPassword))
        return;
    // Only the chosen name is used: the file stays in its folder.
    const QString name = QFileInfo(chosen).fileName();
    // With source /docs/old.pdf and the choice /other/new.pdf the target is /docs/new.pdf.
    const QString target = QFileInfo(source).absolutePath() + QLatin1Char('/') + name;
    // The move itself comes last in the condition, so it is tried only for a non-empty, different
    // name that no file has yet; an existing file is not overwritten.
    if (name.isEmpty() || target == source || QFileInfo::exists(target) || !QFile::rename(source, target))
        return;
    // Inside this branch source means the tab and hides the path of the same name.
    if (auto* source = dynamic_cast<HBTabCommandSource*>(tab.data()))
        source->setTitle(name);
    const std::shared_ptr<TPDFDocument> renamed = TPDFDocument::createWithURL(target);
    if (!renamed)
        return;
    // Turned off before the unlock below: while it is false, documentDidUnlockNotification neither
    // stores the password nor asks about it.
    m_model.isSaveKeyChain = false;
    if (renamed->isLocked())
        renamed->unlockWithPassword(m_document->password().value_or(QString()));
    if (renamed->pageCount() == 0)
        return;
    // The document, its autosave entry and the tab follow the file to its new name.
    AutoSaveManager::manager().removeAutoSavePath(source);
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    if (document)
        document->setFileURL(target);
    setDocument(renamed);
    if (TPDFListView* view = listView())
        view->setDocument(renamed);
    // Refreshed last, when the file path and the shown document are both the new ones.
    if (document)
        document->refreshTitle();
}

void ZQMainViewController::showInFinder(const orlo::Notification& notification)
{
    if (isTabOfThisFile(notification))
        showInFinder();
}

void ZQMainViewController::showInFinder()
{
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    // A document not yet saved to a file, or whose file has been removed, is passed over silently.
    if (document && !document->fileURL().isEmpty() && QFileInfo::exists(document->fileURL()))
        ZQTools::viewFileAt(document->fileURL(), ZQTools::WhenNoProgram::Tell);
}

void ZQMainViewController::changeSelectedTab()
{
    // The find window floats over the tab it searches; it does not stay over another one.
    closeSearchReplaceWindow();
    closeVisibleGuide();
    if (m_pdfToolbarController)
        m_pdfToolbarController->secondToolBar.layoutItems();
}

// Takes the tab down once and for good. The flag is set before anything else, so a call that comes
// back here during the teardown returns at once.
void ZQMainViewController::clearData()
{
    if (m_dataCleared)
        return;
    m_dataCleared = true;
    // The home screen's picture shows the file as the tab leaves it.
    const TPDFListView* pages = listView();
    // The thumbnail comes first because it needs the document's path, and the document is let go
    // further down. A document without a path gets no picture.
    const std::shared_ptr<TPDFDocument> shown = pages && pages->document() ? pages->document() : m_document;
    if (const std::optional<QString> path = shown ? shown->documentURL() : std::nullopt; path && !path->isEmpty())
        ZQFileThumbManager::manager().saveThumbnail(*path, ZQFileThumbManager::default_IconSize);
    closeVisibleGuide();
    hideBetaInvitationPopWindow();
    m_betaObservers.clear();
    hideMeasureFloatingWindows();
    closeSearchReplaceWindow();
    // From here on document notifications no longer reach the tab, and addDocumentObservers
    // refuses to register again because the flag is set.
    m_documentObservers.clear();
    m_appearanceObserver.reset();
    m_scaleObserver.reset();
    m_scrollObservers.clear();
    m_recoveryOnShow.reset();
    removeAutoSaveInfo();
    setMyDocument(nullptr);
    dismissProgressSheet();
}
