#include "shell/ZQNewDocumentServices.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "shell/ZQScreenShotMaskWindowController.h"
#include "shell/ZQScreenShotPortal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <deque>

#include <signal.h>
#include <unistd.h>

namespace {
template <class T>
std::shared_ptr<T>& installed()
{
    static std::shared_ptr<T> service;
    return service;
}
}  // namespace

ZQConvertPDFManager& ZQConvertPDFManager::shared()
{
    static ZQConvertPDFManager own;
    return installed<ZQConvertPDFManager>() ? *installed<ZQConvertPDFManager>() : own;
}

void ZQConvertPDFManager::setShared(std::shared_ptr<ZQConvertPDFManager> manager)
{
    installed<ZQConvertPDFManager>() = std::move(manager);
}

namespace {

int& officeTimeLimit()
{
    static int milliseconds = 120000;
    return milliseconds;
}

// LibreOffice runs one at a time: two at once fight over the fonts and the CPU, and a large file
// then takes both past their time limit.
struct OfficeRuns {
    std::deque<std::function<void(std::function<void()>)>> waiting;
    bool running = false;

    void add(std::function<void(std::function<void()>)> run)
    {
        waiting.push_back(std::move(run));
        next();
    }
    void next()
    {
        if (running || waiting.empty())
            return;
        running = true;
        auto run = std::move(waiting.front());
        waiting.pop_front();
        run([this] {
            running = false;
            orlo::MainQueue::async([this] { next(); });
        });
    }
};

OfficeRuns& officeRuns()
{
    static OfficeRuns runs;
    return runs;
}

QVariantMap failure(const QString& reason)
{
    return QVariantMap{{QStringLiteral("reason"), reason}};
}

// The PDF LibreOffice wrote into the work folder: named after the source, or the only one there.
QString madePDF(const QString& folder, const QString& source)
{
    const QString named = folder + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QStringLiteral(".pdf");
    if (QFileInfo(named).isFile())
        return named;
    const QStringList found = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

// Copies the finished file next to the target and renames it over the target, so that the target
// is either the old file or the whole new one.
bool moveOver(const QString& made, const QString& target)
{
    QFile in(made);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    return out.commit();
}

}  // namespace

QString ZQConvertPDFManager::officeProgram()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    return office.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("libreoffice")) : office;
}

const QStringList& ZQConvertPDFManager::officeExtensions()
{
    static const QStringList list{"doc", "docx", "xls", "xlsx", "ppt", "pptx", "odt", "ods", "odp",
                                  "ott", "ots", "otp", "fodt", "fods", "fodp", "dotx", "xltx", "potx"};
    return list;
}

QStringList ZQConvertPDFManager::supportedOfficeExtensions()
{
    // Pages, Keynote and Numbers files need LibreOffice's separate Apple import, which the
    // headless packages installed with the app do not bring, so they are not offered.
    if (officeProgram().isEmpty())
        return {};
    return officeExtensions();
}

int ZQConvertPDFManager::officeTimeLimitMs()
{
    return officeTimeLimit();
}

void ZQConvertPDFManager::setOfficeTimeLimitMs(int milliseconds)
{
    officeTimeLimit() = milliseconds;
}

void ZQConvertPDFManager::convertFileToPDF(const QString& path, const QString& savePath, Completion completion)
{
    const QString source = QFileInfo(path).absoluteFilePath();
    officeRuns().add([source, path, savePath, completion](std::function<void()> done) {
        auto report = [done, completion, savePath, path](bool ok, const std::optional<QVariantMap>& error) {
            done();
            completion(ok, error, savePath, path);
        };
        const QString office = officeProgram();
        auto folder = std::make_shared<QTemporaryDir>();
        if (office.isEmpty() || !folder->isValid()) {
            orlo::MainQueue::async([report, office] {
                report(false, failure(office.isEmpty() ? QStringLiteral("no office suite") : QStringLiteral("no work folder")));
            });
            return;
        }
        const QString work = folder->path() + QStringLiteral("/out");
        QDir().mkpath(work);
        auto* process = new QProcess;
        // A profile of its own, so a running LibreOffice of the user neither takes the request nor
        // is disturbed by it.
        const QString profile = QUrl::fromLocalFile(folder->path() + QStringLiteral("/profile")).toString();
        process->setProgram(office);
        process->setArguments({QStringLiteral("--headless"), QStringLiteral("--norestore"),
                               QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
                               QStringLiteral("pdf"), QStringLiteral("--outdir"), work, source});
        // A group of its own, so that the time limit stops the launcher and the office process alike.
        process->setChildProcessModifier([] { ::setsid(); });
        auto* limit = new QTimer(process);
        limit->setSingleShot(true);
        auto timedOut = std::make_shared<bool>(false);
        QObject::connect(limit, &QTimer::timeout, process, [process, timedOut] {
            *timedOut = true;
            if (process->processId() > 0)
                ::kill(-static_cast<pid_t>(process->processId()), SIGKILL);
        });
        QObject::connect(process, &QProcess::finished, process,
                         [process, folder, work, savePath, report, timedOut](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if (*timedOut) {
                report(false, failure(QStringLiteral("time limit")));
                return;
            }
            const QString made = madePDF(work, process->arguments().constLast());
            if (status != QProcess::NormalExit || code != 0 || made.isEmpty() || QFileInfo(made).size() == 0) {
                report(false, QVariantMap{{QStringLiteral("exitCode"), code}});
                return;
            }
            if (!moveOver(made, savePath)) {
                report(false, failure(QStringLiteral("not written")));
                return;
            }
            report(true, std::nullopt);
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            report(false, failure(QStringLiteral("failed to start")));
        });
        process->start();
        limit->start(officeTimeLimit());
    });
}

ZQScreenShotHandler& ZQScreenShotHandler::shared()
{
    static ZQScreenShotHandler own;
    return installed<ZQScreenShotHandler>() ? *installed<ZQScreenShotHandler>() : own;
}

void ZQScreenShotHandler::setShared(std::shared_ptr<ZQScreenShotHandler> handler)
{
    installed<ZQScreenShotHandler>() = std::move(handler);
}

ZQScreenShotHandler::ZQScreenShotHandler() = default;
ZQScreenShotHandler::~ZQScreenShotHandler() = default;

void ZQScreenShotHandler::cancelRunningCountdown()
{
    // The capture windows must go while the application still exists, not with this handler
    // among the program's statics.
    static bool releasing = false;
    if (!releasing && qApp && this == &shared()) {
        releasing = true;
        qAddPostRoutine([] { shared().m_controller.reset(); });
    }
    if (m_isCapturing)
        orlo::NotificationCenter::defaultCenter().post(kZQCancelCurrentCapturingActionNotification);
}

void ZQScreenShotHandler::captureSelectedArea(Completion completion)
{
    startSelection(false, [completion](const std::optional<QImage>& image) {
        if (image && completion)
            completion(image);
    });
}

void ZQScreenShotHandler::captureWindow(Completion completion)
{
    startSelection(true, [completion](const std::optional<QImage>& image) {
        if (completion)
            completion(image.value_or(QImage()));
    });
}

void ZQScreenShotHandler::startSelection(bool windowCapture, Completion callBack)
{
    if (ZQScreenShotPortal::isNeeded()) {
        ZQScreenShotPortal::capture(std::move(callBack));
        return;
    }
    cancelRunningCountdown();
    m_controller.reset();
    // The mask lies over a picture of the screen: the menu that asked for the capture closes,
    // and the windows under it are drawn again, before the picture is taken.
    const int selection = ++m_selection;
    QTimer::singleShot(kSettleMs, qApp, [this, selection, windowCapture, callBack = std::move(callBack)] {
        if (selection != m_selection)
            return;
        m_controller = std::make_unique<ZQScreenShotMaskWindowController>(callBack);
        m_controller->startCapture(windowCapture);
    });
}

void ZQScreenShotHandler::captureFullScreen(int countdown, Completion completion)
{
    // Under Wayland the portal's own dialog chooses what is taken, and when.
    if (ZQScreenShotPortal::isNeeded()) {
        ZQScreenShotPortal::capture([completion](const std::optional<QImage>& image) {
            if (image && completion)
                completion(image);
        });
        return;
    }
    cancelRunningCountdown();
    m_isCapturing = true;
    ++m_selection;
    m_controller.reset();
    m_controller = std::make_unique<ZQScreenShotMaskWindowController>(std::max(0, countdown), [this, completion](const std::optional<QImage>& image) {
        m_isCapturing = false;
        if (image && completion)
            completion(image);
    });
}
