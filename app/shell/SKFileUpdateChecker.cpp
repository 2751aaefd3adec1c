/*
 * Turns signs of a changed file into at most one reload or question at a time. reset() picks a
 * source, the watcher or the timer; their reports pass through noteFileUpdated() to fileUpdated(),
 * which waits for other sheets, tests that the file is complete and then reloads or shows the
 * alert. Both ways end in fileUpdateAlertDidEnd(). m_isUpdatingFile marks such a run from start to
 * end, and reports that come meanwhile just set m_fileWasUpdated. The document is held by a plain
 * pointer, so terminate() must come before it is destroyed.
 */
#include "shell/SKFileUpdateChecker.h"

#include "platform/SettingsStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <sys/vfs.h>

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("SKFileUpdateChecker", text);
}

QByteArray tailOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file shorter than the tail is read whole; one that cannot be opened gave empty bytes
    // above, which count as incomplete.
    const qint64 size = file.size();
    if (size > SKFileUpdateChecker::kTailLength)
        file.seek(size - SKFileUpdateChecker::kTailLength);
    return file.readAll();
}

// A window-modal dialog of the window: the sheet on it.
QWidget* shownSheet(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && child->windowModality() == Qt::WindowModal)
            return child;
    }
    return nullptr;
}

// Network and user-space file systems: their kernel file events miss other machines' writes.
bool isRemoteFileSystemType(long type)
{
    // Where long has 32 bits, a type such as 0xFF534D42 arrives negative; the cast makes it equal
    // to its label.
    switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x73757245:  // CODA
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x564C:      // NCP
        return true;
    default:
        return false;
    }
}

// Forwards the end of a sheet to a callback, once.
class SheetEndWatcher : public QObject {
public:
    // The watcher is a child of the owner and goes with it, so the callback cannot run on a
    // destroyed checker.
    SheetEndWatcher(QWidget* sheet, QObject* owner, std::function<void()> ended)
        : QObject(owner), m_ended(std::move(ended))
    {
        sheet->installEventFilter(this);
        // Covers a sheet that is deleted without a hide event reaching the filter.
        connect(sheet, &QObject::destroyed, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            finish();
        }
        return false;
    }

private:
    void finish()
    {
        if (!m_ended)
            return;
        // Emptied before the call, so a hide followed by the destruction of the sheet runs the
        // callback once. Deletion is deferred because this runs inside the object's own filter or
        // slot.
        auto ended = std::exchange(m_ended, {});
        deleteLater();
        ended();
    }
    std::function<void()> m_ended;
};

}  // namespace

SKFileUpdateChecker::SKFileUpdateChecker(Document* document, QObject* parent)
    : QObject(parent), m_document(document), m_timer(new QTimer(this))
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // Read only here: later changes of this setting do not reach an existing checker, while the
    // answers Auto and No change the member. The automatic check setting, by contrast, is followed
    // through settingsChanged().
    m_autoReload = settings.boolForKey(kAutoReloadFileUpdateKey);
    m_autoCheckSetting = settings.boolForKey(kAutoCheckFileUpdateKey);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // startTimer() begins with the short first delay; from the first tick on the timer keeps
        // the regular interval.
        m_timer->setInterval(kPollInterval);
        if (m_pollMode == Poll::Modification)
            checkForFileModification();
        else if (m_pollMode == Poll::Replacement)
            checkForFileReplacement();
    });
    // Written on any thread; acted on here.
    m_settingsToken = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(orlo::NSUserDefaultsDidChangeNotification), &settings,
        [this](const orlo::Notification&) {
            QMetaObject::invokeMethod(this, [this] { settingsChanged(); }, Qt::QueuedConnection);
        });
}

SKFileUpdateChecker::~SKFileUpdateChecker()
{
    stop();
}

void SKFileUpdateChecker::settingsChanged()
{
    const bool autoCheck = orlo::SettingsStore::standard().boolForKey(kAutoCheckFileUpdateKey);
    // The notification tells of a change to any setting, so the watch is restarted only if this
    // one differs.
    if (autoCheck == m_autoCheckSetting)
        return;
    m_autoCheckSetting = autoCheck;
    reset();
}

void SKFileUpdateChecker::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    reset();
}

QString SKFileUpdateChecker::resolvedPath() const
{
    if (!m_document || m_document->fileURL().isEmpty())
        return {};
    // Symbolic links are resolved, and the result is empty when nothing exists at the path; the
    // callers take that as the sign of a removed file.
    return QFileInfo(m_document->fileURL()).canonicalFilePath();
}

bool SKFileUpdateChecker::checkingWanted() const
{
    return m_document && m_enabled && m_autoCheckSetting;
}

bool SKFileUpdateChecker::isOnLocalFileSystem(const QString& path)
{
    struct statfs info {};
    // A file system that cannot be queried counts as not local and is polled.
    if (statfs(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !isRemoteFileSystemType(info.f_type);
}

void SKFileUpdateChecker::reset()
{
    // Stopping comes before the tests, so a reset while disabled, paused or without a file ends
    // the old watch and starts none.
    stop();
    if (m_paused)
        return;
    const QString path = resolvedPath();
    if (path.isEmpty() || !checkingWanted())
        return;
    if (!m_forcePolling && isOnLocalFileSystem(path)) {
        auto* watcher = new QFileSystemWatcher(this);
        if (!watcher->addPath(path)) {
            delete watcher;
            return;
        }
        m_watcher = watcher;
        connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { watcherReported(); });
        return;
    }
    if (m_pollMode == Poll::None)
        startTimer(Poll::Modification);
}

void SKFileUpdateChecker::stop()
{
    if (m_watcher) {
        // Reports already queued on it are dropped with it.
        m_watcher->disconnect(this);
        // Deferred because stop() can run inside the watcher's own signal, by way of
        // watcherReported() and noteFileRemoved().
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    m_timer->stop();
    m_pollMode = Poll::None;
    // A noted move thus lasts only until the next stop or reset.
    m_fileWasMoved = false;
}

void SKFileUpdateChecker::terminate()
{
    stop();
    m_document = nullptr;
}

void SKFileUpdateChecker::didUpdateFromURL(const QString& path)
{
    m_fileChangedOnDisk = false;
    const QFileInfo info(QFileInfo(path).canonicalFilePath());
    // The date of the version just read becomes the baseline of the poll, so the next tick does
    // not report it again.
    m_lastModifiedDate = info.exists() ? std::optional<QDateTime>(info.lastModified()) : std::nullopt;
    if (m_paused) {
        m_paused = false;
        reset();
    }
}

void SKFileUpdateChecker::pauseForOwnWrite()
{
    // The flag outlasts the stop: a reset() from setEnabled() or a changed setting during the
    // write returns early.
    m_paused = true;
    stop();
}

void SKFileUpdateChecker::resumeAfterOwnWrite()
{
    if (!m_paused)
        return;
    // Cleared before reset(), which would otherwise return at once. The new date keeps a partial
    // write of our own from being reported by the poll; m_fileChangedOnDisk stays as it was, since
    // nothing was read.
    m_paused = false;
    if (const QString path = resolvedPath(); !path.isEmpty())
        m_lastModifiedDate = QFileInfo(path).lastModified();
    reset();
}

void SKFileUpdateChecker::startTimer(Poll mode)
{
    m_pollMode = mode;
    m_timer->start(kFirstPoll);
}

void SKFileUpdateChecker::watcherReported()
{
    const QString path = resolvedPath();
    if (path.isEmpty()) {
        // Gone from its path: removed, or moved away, which for a path is the same.
        noteFileRemoved();
        return;
    }
    // A file replaced under the same name is a new file: watch that one from now on.
    if (m_watcher && !m_watcher->files().contains(path))
        m_watcher->addPath(path);
    noteFileUpdated();
}

void SKFileUpdateChecker::checkForFileModification()
{
    const QString path = resolvedPath();
    if (path.isEmpty()) {
        noteFileRemoved();
        return;
    }
    const QDateTime date = QFileInfo(path).lastModified();
    // Without a baseline the first poll only records the date and reports nothing.
    if (!m_lastModifiedDate) {
        m_lastModifiedDate = date;
    } else if (*m_lastModifiedDate < date) {
        // Stored before the report, so one write is reported once even if the file then turns out
        // to be incomplete.
        m_lastModifiedDate = date;
        noteFileUpdated();
    }
}

void SKFileUpdateChecker::checkForFileReplacement()
{
    // Still gone: the timer keeps running and looks again at the next tick.
    if (resolvedPath().isEmpty())
        return;
    // Goes back to the normal watch on the new file before reporting it. The stop inside also
    // clears a noted move, which would make noteFileUpdated() drop the report.
    reset();
    noteFileUpdated();
}

void SKFileUpdateChecker::noteFileUpdated()
{
    // After a move, whatever changes at the old path is no longer this document's file.
    if (m_fileWasMoved)
        return;
    if (m_isUpdatingFile) {
        // Several reports during one run fold into this one flag.
        m_fileWasUpdated = true;
        return;
    }
    fileUpdated();
}

void SKFileUpdateChecker::noteFileMoved()
{
    m_fileWasMoved = true;
    m_fileChangedOnDisk = true;
}

void SKFileUpdateChecker::noteFileRemoved()
{
    // Ends the watcher and the modification poll first; from here the timer only waits for a file
    // to appear at the path again.
    stop();
    m_fileChangedOnDisk = true;
    startTimer(Poll::Replacement);
}

bool SKFileUpdateChecker::isCompleteFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("pdfd"))
        return QFileInfo::exists(path.endsWith(QLatin1String("pdf"), Qt::CaseInsensitive) ? path
                                                                                           : path + QStringLiteral(".pdf"));
    const QByteArray tail = tailOf(path);
    // A DVI file is padded at its end with at least four bytes of value 223 (0xDF).
    if (extension == QLatin1String("dvi") || extension == QLatin1String("xdv"))
        return tail.endsWith(QByteArray(4, char(0xDF)));
    // Searched in the whole tail, not just at its end, since a line break or other bytes may
    // follow the marker. Files with other extensions are judged by it as well.
    return tail.contains("%%EOF");
}

void SKFileUpdateChecker::fileUpdated()
{
    const QString path = resolvedPath();
    if (m_isUpdatingFile)
        qWarning("*** already busy updating file %s", qPrintable(path));
    // Tested on each run, because the setting, the document or the file may have gone while a
    // sheet was being waited for.
    if (!checkingWanted() || path.isEmpty()) {
        m_isUpdatingFile = false;
        m_fileWasUpdated = false;
        return;
    }
    m_fileChangedOnDisk = true;
    // Set before the wait below, so reports that arrive while another sheet is up do not start a
    // second run.
    m_isUpdatingFile = true;
    m_fileWasUpdated = false;

    QWidget* window = m_document->windowForSheet();
    if (QWidget* sheet = shownSheet(window); sheet && sheet != m_alert) {
        m_blockingSheet = sheet;
        new SheetEndWatcher(sheet, this, [this] {
            m_blockingSheet = nullptr;
            // The zero timer lets the closing sheet finish its own event handling before a new one
            // may open on the window.
            QTimer::singleShot(0, this, [this] { fileUpdated(); });
        });
        return;
    }
    // Ends the run without a question and counts on the writer's next change. If a PDF arrives in
    // two bursts, the first report finds no marker and stops here; the second finds it and goes
    // on.
    if (!isCompleteFile(path)) {
        m_isUpdatingFile = false;
        m_fileWasUpdated = false;
        return;
    }
    // Unsaved edits lead to the alert even with automatic reload on.
    if (!m_document->isDocumentEdited() && m_autoReload) {
        fileUpdateAlertDidEnd(Yes);
        return;
    }
    showAlert();
}

void SKFileUpdateChecker::showAlert()
{
    auto* alert = new QMessageBox(m_document->windowForSheet());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("SKFileUpdateAlert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(localized("File Updated"));
    alert->setInformativeText(
        (m_document->isDocumentEdited()
             ? localized("The PDF file “%1” has changed on disk. If you reload, your changes will be lost. "
                         "Do you want to reload this document now?")
             : localized("The PDF file “%1” has changed on disk. Do you want to reload this document now? "
                         "Choosing Auto will reload this file automatically for future changes."))
            .arg(QFileInfo(m_document->fileURL()).fileName()));
    auto add = [&](const char* title, QMessageBox::ButtonRole role, Answer answer) {
        QAbstractButton* button = alert->addButton(localized(title), role);
        // Each button carries its own answer, as open() below returns at once and no result is
        // waited for. Until a click arrives m_isUpdatingFile stays true.
        connect(button, &QAbstractButton::clicked, this, [this, answer] { fileUpdateAlertDidEnd(answer); });
    };
    add("Yes", QMessageBox::YesRole, Yes);
    add("No", QMessageBox::NoRole, No);
    // With automatic reload already on, the alert appears only for an edited document, and Auto
    // would add nothing.
    if (!m_autoReload)
        add("Auto", QMessageBox::AcceptRole, Auto);
    m_alert = alert;
    alert->open();
}

void SKFileUpdateChecker::fileUpdateAlertDidEnd(int returnCode)
{
    if (m_alert) {
        // Hidden before the reload, so that shownSheet() no longer finds it and an error box can
        // take its place. Deletion is deferred because a click on one of its buttons leads here.
        m_alert->hide();
        m_alert->deleteLater();
        m_alert = nullptr;
    }
    if (returnCode == No) {
        // Turns automatic reload off for this checker alone; the stored setting is not written.
        // m_fileChangedOnDisk stays true, as the document still differs from the file.
        m_autoReload = false;
        m_isUpdatingFile = false;
        m_fileWasUpdated = false;
        return;
    }
    if (returnCode == Auto)
        m_autoReload = true;
    // terminate() may have come while the alert was waiting for its answer.
    if (!m_document)
        return;
    const QString path = m_document->fileURL();
    QString error;
    if (m_document->revertToContentsOfURL(path, m_document->fileType(), &error)) {
        // Clears m_fileChangedOnDisk and takes the new date as the baseline.
        didUpdateFromURL(path);
        m_isUpdatingFile = false;
        m_fileWasUpdated = false;
        return;
    }
    // An empty message is a reload the user called off.
    if (!error.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Critical, QString(), localized("The document could not be reloaded."),
                                    QMessageBox::Ok, m_document->windowForSheet());
        box->setInformativeText(error);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    }
    // A change that came during the failed reload earns another try. It is queued, so the two
    // flags below are cleared before that run begins.
    if (m_fileWasUpdated)
        QTimer::singleShot(0, this, [this] { fileUpdated(); });
    m_isUpdatingFile = false;
    m_fileWasUpdated = false;
}
