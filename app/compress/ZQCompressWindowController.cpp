/*
 * Makes trial copies of one document in the background and delivers one of them on request.
 * Choosing a level in the view leads to prepareTrialCopy, which starts a run and records it in
 * m_trials; trialFinished takes the result and refreshes the estimate shown. compress asks for a
 * destination, then hands over a finished copy at once or waits behind a progress sheet until
 * trialFinished delivers it. m_isCompressStart and m_waitingLevel tie the two sides together: a
 * run that ends is delivered only while the user waits for its level.
 */
#include "compress/ZQCompressWindowController.h"

#include "compress/ZQCompressView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQSmallUtilities.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

ZQCompressWindowController::ZQCompressWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), m_trialFolder(ZQSmallUtilities::uniqueFolderURL())
{
}

ZQCompressWindowController::~ZQCompressWindowController()
{
    // Comes before the folder is removed, so the runs are told to stop first. It only sets flags
    // and does not wait for a run to end.
    cancelTrialRuns();
    // A run still writing finds its folder gone and writes nothing.
    if (!m_trialFolder.isEmpty())
        QDir(m_trialFolder).removeRecursively();
    // The whole folder around the temporary copy goes, not just the file, so such a copy needs a
    // folder to itself.
    if (documentIsTemporary && documentURL)
        QDir(QFileInfo(*documentURL).path()).removeRecursively();
}

QWidget* ZQCompressWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Dialog);
    window->setObjectName(QStringLiteral("ZQCompressWindowController"));
    m_compressView = new ZQCompressView;
    window->setContentView(m_compressView);
    window->resize(440, 340);
    return window;
}

void ZQCompressWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    QPointer<ZQCompressWindowController> self = this;
    m_compressView->cancelAction = [self](ZQCompressView*) {
        if (self && self->itemClick)
            self->itemClick();
    };
    // The model passed in is not used: the trial copy was already made with its settings, so the
    // level is enough to find what to deliver.
    m_compressView->compressAction = [self](ZQCompressView* view, const ZQCompressSettingModel&) {
        if (self)
            self->compress(view->selectedLevel());
    };
    m_compressView->compressSelectAction = [self](ZQCompressView* view, const ZQCompressSettingModel& model,
                                                  bool firstChoice) {
        if (self)
            self->prepareTrialCopy(view->selectedLevel(), model, firstChoice);
    };
    // Comes after the callbacks are set, so that a level reported while the view takes the
    // document would reach them.
    m_compressView->setDocumentURL(documentURL);
}

void ZQCompressWindowController::updateUILanguage()
{
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Compress")));
}

std::optional<QString> ZQCompressWindowController::trialPath(ZQCompressModelsType level) const
{
    // A path only says that a run was started. It may still be going or have failed, so callers
    // ask isTrialFinished before they use the file.
    const auto found = m_trials.constFind(level);
    return found == m_trials.constEnd() ? std::nullopt : std::optional<QString>(found->path);
}

bool ZQCompressWindowController::isTrialFinished(ZQCompressModelsType level) const
{
    // The kit renames a finished copy into place: a file at the path is a complete one.
    const auto found = m_trials.constFind(level);
    // A failed run is marked as not running too; the missing file is what tells it from a finished
    // one.
    return found != m_trials.constEnd() && !found->running && QFileInfo(found->path).isFile();
}

void ZQCompressWindowController::cancelTrialRuns()
{
    // Replaced runs are no longer in the map, but prepareTrialCopy set their flags when it
    // replaced them.
    for (const Trial& trial : std::as_const(m_trials))
        if (trial.cancel)
            trial.cancel->store(true);
}

void ZQCompressWindowController::prepareTrialCopy(ZQCompressModelsType level, const ZQCompressSettingModel& model,
                                                  bool replace)
{
    if (!documentURL || m_trialFolder.isEmpty())
        return;
    const auto found = m_trials.constFind(level);
    // A failed run is neither running nor has a file, so it skips this block and choosing the
    // level again starts a new try.
    if (found != m_trials.constEnd() && (found->running || QFileInfo(found->path).isFile())) {
        if (!replace) {
            refreshEstimate(level);
            return;
        }
        // The earlier run stops; its copy, when done, goes (a running one's goes with the folder).
        if (found->cancel)
            found->cancel->store(true);
        if (!found->running)
            QDir(QFileInfo(found->path).path()).removeRecursively();
    }
    // Each run writes a path of its own, so two runs of one level never meet; the latest counts.
    const QString runFolder =
        QDir(m_trialFolder).filePath(QStringLiteral("%1-%2").arg(int(level)).arg(++m_runSerial));
    // The serial counts over all levels: if the fifth run of this window is for a level numbered
    // 2, its folder is "2-5".
    if (!QDir().mkpath(runFolder))
        return;
    Trial trial;
    trial.path = QDir(runFolder).filePath(QFileInfo(*documentURL).fileName());
    trial.cancel = ZQCompressManager::makeCancelFlag();
    trial.running = true;
    // Recorded before the run starts, so its callbacks find the entry. The refresh that follows
    // takes the old size off the view, as the new run has no copy yet.
    m_trials.insert(level, trial);
    refreshEstimate(level);
    QPointer<ZQCompressWindowController> self = this;
    ZQCompressManager::startCompress(
        this, *documentURL, password, trial.path, model, trial.cancel,
        [self](float current, float total) {
            // Progress matters only while the user waits behind the sheet. With 3 of 12 done the
            // bar gets 0.25; a total of 0 is skipped, as it cannot be divided by.
            if (self && self->m_isCompressStart && self->m_progressWindow && total > 0) {
                self->m_progressWindow->properties()->progress = current / total;
                self->m_progressWindow->reloadData();
            }
        },
        [self, level, path = trial.path](bool) {
            // The success value is not used: isTrialFinished judges by the file. The path tells
            // trialFinished which run of the level has ended.
            if (self)
                self->trialFinished(level, path);
        });
}

void ZQCompressWindowController::trialFinished(ZQCompressModelsType level, const QString& path)
{
    auto found = m_trials.find(level);
    if (found == m_trials.end() || found->path != path)
        return;  // an earlier run of the level: the later one is kept
    // Must be cleared before the refresh, because isTrialFinished is false for a running entry and
    // no size would be shown.
    found->running = false;
    refreshEstimate(level);
    if (m_isCompressStart && m_waitingLevel == level) {
        if (isTrialFinished(level)) {
            finishCompression(path, m_waitingDestination);
        } else {
            // The sheet goes first, which also clears the waiting state, so the user can choose
            // again after the message.
            closeProgress();
            fail(QStringLiteral("The document could not be compressed."));
        }
    }
}

void ZQCompressWindowController::refreshEstimate(ZQCompressModelsType level)
{
    if (!m_compressView)
        return;
    m_compressView->setEstimatedSize(level, isTrialFinished(level)
                                                ? std::optional<int64_t>(QFileInfo(m_trials.value(level).path).size())
                                                : std::nullopt);
}

void ZQCompressWindowController::compress(ZQCompressModelsType level)
{
    if (!documentURL)
        return;
    // A copy that is already done is checked before the user is asked for a place. One still
    // running is checked later, in finishCompression.
    const std::optional<QString> finished = isTrialFinished(level) ? trialPath(level) : std::nullopt;
    if (finished && !savesSomething(*finished)) {
        tellNoGain();
        return;
    }
    m_isCompressStart = true;
    const QFileInfo source(*documentURL);
    // Proposes a name beside the document: "Report.v2.pdf" gives "Report.v2_Compressed.pdf", as
    // only the last suffix is dropped.
    const QString proposed = source.dir().filePath(source.completeBaseName() + QStringLiteral("_Compressed.pdf"));
    const std::optional<QString> destination =
        chooseDestination ? chooseDestination(window(), proposed) : [&]() -> std::optional<QString> {
            const QString chosen = QFileDialog::getSaveFileName(window(), appLocalizedString(QStringLiteral("Save")),
                                                                proposed, QStringLiteral("PDF (*.pdf)"));
            return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
        }();
    if (!destination) {
        m_isCompressStart = false;
        return;
    }
    const std::optional<QString> trial = trialPath(level);
    // Asked again after the dialog, since the run may have ended while it was open. trialFinished
    // delivered nothing then, because m_waitingLevel is set only further down.
    if (trial && isTrialFinished(level)) {
        finishCompression(*trial, *destination);
        return;
    }
    if (!trial || !m_trials.value(level).running) {
        // The level's run failed earlier: nothing to deliver.
        m_isCompressStart = false;
        fail(QStringLiteral("The document could not be compressed."));
        return;
    }
    m_waitingLevel = level;
    m_waitingDestination = *destination;
    m_progressWindow = ComponentProgressWindowController::windowController();
    m_progressWindow->configProperty();
    m_progressWindow->properties()->cancelString = appLocalizedString(QStringLiteral("Cancel"));
    m_progressWindow->reloadData();
    m_progressWindow->setTarget(this, [this](ComponentProgressWindowController*) { closeProgress(); });
    m_progressWindow->beginSheet(window());
}

void ZQCompressWindowController::closeProgress()
{
    m_isCompressStart = false;
    m_waitingLevel.reset();
    if (m_progressWindow) {
        m_progressWindow->endSheet();
        // Deleted later rather than at once, because the sheet's own cancel callback calls this
        // method and the sheet is still in use at that moment.
        m_progressWindow.release()->deleteLater();
    }
}

void ZQCompressWindowController::finishCompression(const QString& trial, const QString& destination)
{
    // Must be tested before closeProgress, which clears the flag.
    if (!m_isCompressStart)
        return;
    closeProgress();
    if (!savesSomething(trial)) {
        tellNoGain();
        return;
    }
    // Exactly the trial copy, put in place by renaming a finished copy over the destination.
    QFile source(trial);
    QSaveFile target(destination);
    bool copied = source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly);
    // Copies in blocks of 1 MiB, so a copy of 2.5 MiB takes three writes. An empty block before
    // the end means a failed read and stops the loop.
    while (copied && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        copied = !block.isEmpty() && target.write(block) == block.size();
    }
    // Commit is reached only when every block was copied. Until then a file already at the
    // destination keeps its content.
    copied = copied && source.error() == QFileDevice::NoError && target.commit();
    if (!copied) {
        target.cancelWriting();
        fail(QStringLiteral("The compressed file could not be saved there. Choose another place."));
        return;
    }
    ZQTools::viewFileAt(destination);
    // Stays last: the opener may let go of this controller here, so no member is used afterwards.
    if (itemClick)
        itemClick();
}

bool ZQCompressWindowController::savesSomething(const QString& trial) const
{
    // Equal sizes count as no gain. A missing file has size 0 and would pass, so callers make sure
    // that the copy is finished first.
    return documentURL && QFileInfo(trial).size() < QFileInfo(*documentURL).size();
}

void ZQCompressWindowController::tellNoGain()
{
    // A copy no smaller than the document would only be a second copy of it: none is written.
    const QString text = appLocalizedString(
        QStringLiteral("Compressing this document would not make it smaller. Nothing was written; the document stays "
                       "as it is."));
    if (showNotice) {
        showNotice(text);
        return;
    }
    ZQAlertTool::runModel(ZQAlertTool::Informational, text, QString(), {appLocalizedString(QStringLiteral("OK"))},
                          [](int) {});
}

void ZQCompressWindowController::fail(const QString& message)
{
    // Callers pass the untranslated text; it is translated here once for both the handler and the
    // alert.
    const QString text = appLocalizedString(message);
    if (showError) {
        showError(text);
        return;
    }
    ZQAlertTool::runModel(ZQAlertTool::Critical, text, QString(), {appLocalizedString(QStringLiteral("OK"))},
                          [](int) {});
}
