#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQReadingPosition.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "shell/AutoSaveManager.h"
#include "widgets/AutoSavePopController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/SKProgressController.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Runs `work` on the main thread: at once when already there.
void onMain(std::function<void()> work)
{
    if (orlo::MainQueue::isMainThread())
        work();
    else
        orlo::MainQueue::async(std::move(work));
}


// Written into a temporary file of the autosave folder, made for the user alone, and renamed
// into place once complete: the copy never shows half-written, and a crash leaves only a stray
// file that the next start deletes.
bool writeAutoSaveCopy(TPDFDocument& document, const QString& path, bool subset)
{
    return ZQTools::writeFileReplacingByRename(
        path, 0600, [&](const QString& temporary) { return document.writeCopyToURL(temporary, subset); });
}

bool autoSaveFileSetting()
{
    const QVariant value = orlo::SettingsStore::standard().value(QStringLiteral("settingsAutoSaveFileKey"));
    const QString text = value.toString().trimmed().toLower();
    return value.typeId() == QMetaType::Bool ? value.toBool() : text == QLatin1String("true") || text == QLatin1String("1");
}
}  // namespace

// --- edited state ---

void ZQMainViewController::recordIsPDFDocumentEdited()
{
    markPDFDocumentEdited(true);
}

void ZQMainViewController::clearIsPDFDocumentEdited()
{
    markPDFDocumentEdited(false);
}

void ZQMainViewController::markPDFDocumentEdited(bool edited)
{
    const std::lock_guard controllerLock(m_editLock);
    m_model.isPDFDocumentEdited = edited;
    if (const std::shared_ptr<ZQMainDocument> document = myDocument()) {
        const std::lock_guard documentLock(document->editLock());
        document->updateChangeCount(edited ? orlo::Document::ChangeDone : orlo::Document::ChangeCleared);
    }
}

bool ZQMainViewController::needSaveDocument() const
{
    const std::lock_guard controllerLock(m_editLock);
    if (m_model.isPDFDocumentEdited)
        return true;
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    if (!document)
        return false;
    const std::lock_guard documentLock(document->editLock());
    return document->isDocumentEdited();
}

void ZQMainViewController::saveDocumentWithOverlookDocumentIfEdited(bool overlook)
{
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    if (!document || document->isHome())
        return;
    // The edited marks are cleared by the write itself, and only when it succeeds: clearing the
    // change count first would leave a tab whose write failed looking saved.
    if (overlook || m_model.isPDFDocumentEdited || document->isDocumentEdited())
        document->saveDocument();
}

bool ZQMainViewController::SaveTempPDFDocumentToURLPathWithTempPath(const QString& path)
{
    return m_document && m_document->writeToFile(path);
}

// --- the saving sheet ---

void ZQMainViewController::savePdfAlertView()
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    if (manager.isSaving)
        return;
    // Tested and set in one step: two saves at once show one sheet.
    if (manager.isSaveNoti.exchange(true))
        return;
    const TPDFListView* view = listView();
    const double pages = view && view->document() ? double(view->document()->pageCount()) : 0.0;
    const std::weak_ptr<bool> alive = m_alive;
    // Shown from the event loop, and only while the save still runs: a write done in the same
    // pass would show and withdraw the sheet at once, before a window manager has mapped it,
    // and the manager then gives the focus to the withdrawn sheet, leaving the window without
    // the keyboard.
    QMetaObject::invokeMethod(
        qApp,
        [this, alive, pages] {
            if (alive.lock() && AutoSaveManager::manager().isSaveNoti)
                beginProgressSheetWithMessage(appLocalizedString(QStringLiteral("Saving PDF")) + QStringLiteral("..."), pages);
        },
        Qt::QueuedConnection);
}

void ZQMainViewController::savePdfFinishAlertView()
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    if (!manager.isSaveNoti.exchange(false))
        return;
    const std::weak_ptr<bool> alive = m_alive;
    onMain([this, alive] {
        if (alive.lock())
            dismissProgressSheet();
    });
}

SKProgressController* ZQMainViewController::progressSheet() const
{
    return m_progressSheet;
}

AutoSavePopController* ZQMainViewController::blockSaveWindow() const
{
    return m_blockSaveWindow;
}

bool ZQMainViewController::isSavingIndicatorShown() const
{
    return m_progressSheet && m_progressSheet->isWindowLoaded() && m_progressSheet->window()->isVisible();
}

void ZQMainViewController::beginProgressSheetWithMessage(const QString& message, double maxValue)
{
    if (!m_progressSheet) {
        m_progressSheet = new SKProgressController(m_deferred.get());
        m_progressSheet->showClose = false;
    }
    m_progressSheet->_message = message;
    m_progressSheet->_indeterminate = maxValue <= 0;
    m_progressSheet->_maxValue = maxValue > 0 ? maxValue : 100.0;
    QWidget* sheet = m_progressSheet->window();
    m_progressSheet->progressField->setText(message);
    m_progressSheet->setDoubleValue(0);
    QWidget* host = m_view ? m_view->window() : nullptr;
    if (host && host != m_view.data() && host->isVisible())
        m_progressSheet->own_beginSheetModalFor(host, {});
    else
        sheet->show();
}

void ZQMainViewController::dismissProgressSheet()
{
    if (m_progressSheet)
        m_progressSheet->dismiss();
}

void ZQMainViewController::applicationWillTerminateNotification()
{
    if (TPDFListView* view = listView())
        ZQReadingPosition::saveView(*view, documentFilePath());
}

// --- autosave ---

void ZQMainViewController::addAutoSaveEvent()
{
    m_autoSaveTimer.reset();
    if (m_document && autoSaveFileSetting()) {
        m_autoSaveTimer = std::make_unique<QTimer>();
        // A timer counts at most some 24 days in milliseconds.
        const double milliseconds = AutoSaveManager::timeInterval() * 60 * 1000;
        m_autoSaveTimer->setInterval(int(std::min<double>(milliseconds, std::numeric_limits<int>::max())));
        const std::weak_ptr<bool> alive = m_alive;
        QObject::connect(m_autoSaveTimer.get(), &QTimer::timeout, m_deferred.get(), [this, alive] {
            if (alive.lock())
                autoSaveTimerAction();
        });
        m_autoSaveTimer->start();
    }
    checkAutoSaveInfo();
}

void ZQMainViewController::autoSaveTimerAction()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> shown = view ? view->document() : nullptr;
    if (!m_document || !shown || !shown->documentURL())
        return;
    AutoSaveManager& manager = AutoSaveManager::manager();
    if (!manager.autoSaveDidEndAction || m_document->isLocked() || !autoSaveFileSetting())
        return;
    // The tab's own document: once saved under another name, its file is no longer the one
    // the pages were read from.
    std::shared_ptr<orlo::Document> platform = myDocument();
    if (!platform) {
        const QString path = *m_document->documentURL();
        for (const std::shared_ptr<orlo::Document>& open : orlo::DocumentController::shared().documents())
            if (open->fileURL() == path) {
                platform = open;
                break;
            }
    }
    // A document made here (from the clipboard, a scan, images) is unsaved as a whole until the
    // user saves it somewhere: it has its copy from the first tick.
    const auto own = std::dynamic_pointer_cast<ZQMainDocument>(platform);
    if (!platform || (!platform->isDocumentEdited() && !(own && own->isNewCreated())))
        return;
    manager.isSaving = true;
    const QString copy = manager.autoSaveWithPath(autoSaveKey());
    // A copy of the document as it is now, encryption and all; the document's own file and
    // edited state stay as they are.
    if (!m_document->isLocked() && !copy.isEmpty())
        writeAutoSaveCopy(*m_document, copy, SettingsManager::sharedInstance().embedFonts);
    QTimer::singleShot(kSavingResetMs, m_deferred.get(), [] { AutoSaveManager::manager().isSaving = false; });
}

void ZQMainViewController::checkAutoSaveInfo()
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    if (manager.autoSavePaths().isEmpty() || manager.autoSaveAlertShow)
        return;
    QWidget* host = m_view ? m_view->window() : nullptr;
    if (!host || host == m_view.data() || !host->isVisible()) {
        // Without a window to show the sheet on, the first tab shown offers the copies; until
        // then nothing holds autosave back.
        if (m_view && !m_recoveryOnShow) {
            struct ShowWatcher : QObject {
                std::function<void()> shown;
                bool eventFilter(QObject*, QEvent* event) override
                {
                    if (event->type() == QEvent::Show)
                        QTimer::singleShot(0, this, shown);
                    return false;
                }
            };
            auto* watcher = new ShowWatcher;
            watcher->shown = [this] { checkAutoSaveInfo(); };
            m_view->installEventFilter(watcher);
            m_recoveryOnShow.reset(watcher);
        }
        return;
    }
    m_recoveryOnShow.reset();
    m_blockSaveWindow = AutoSavePopController::offerCopies(host, m_deferred.get());
}

void ZQMainViewController::removeAutoSaveInfo()
{
    m_autoSaveTimer.reset();
    AutoSaveManager& manager = AutoSaveManager::manager();
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> shown = view ? view->document() : m_document;
    if (manager.autoSaveDidEndAction && autoSaveFileSetting() && m_document && shown && shown->documentURL())
        manager.removeAutoSavePath(autoSaveKey());
}

QString ZQMainViewController::autoSaveKey() const
{
    // The file the tab's document was last saved as: the pages read from one file keep its
    // path after a Save As, but a recovered copy belongs to the file the user chose.
    if (const std::shared_ptr<ZQMainDocument> owner = myDocument(); owner && !owner->fileURL().isEmpty())
        return QFileInfo(owner->fileURL()).absoluteFilePath();
    const TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> shown = view && view->document() ? view->document() : m_document;
    return shown ? shown->documentURL().value_or(QString()) : QString();
}
