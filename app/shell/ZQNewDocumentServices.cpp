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
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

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

void ZQConvertPDFManager::convertFileToPDF(const QString& path, const QString& savePath, Completion completion)
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    auto folder = std::make_shared<QTemporaryDir>();
    if (office.isEmpty() || !folder->isValid()) {
        orlo::MainQueue::async([completion, savePath, path] {
            completion(false, QVariantMap{{QStringLiteral("reason"), QStringLiteral("no office suite")}}, savePath, path);
        });
        return;
    }
    auto* process = new QProcess;
    // A profile of its own, so a running office suite of the user is neither used nor disturbed.
    const QString profile = QUrl::fromLocalFile(folder->path() + QStringLiteral("/profile")).toString();
    process->setProgram(office);
    process->setArguments({QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                           folder->path(), path});
    QObject::connect(process, &QProcess::finished, process, [process, folder, completion, savePath, path](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        const QString made = folder->path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf");
        const bool ok = status == QProcess::NormalExit && code == 0 && QFileInfo(made).size() > 0;
        if (ok) {
            QFile::remove(savePath);
            if (QFile::rename(made, savePath) || QFile::copy(made, savePath)) {
                completion(true, std::nullopt, savePath, path);
                return;
            }
        }
        completion(false, QVariantMap{{QStringLiteral("exitCode"), code}}, savePath, path);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, completion, savePath, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        completion(false, QVariantMap{{QStringLiteral("reason"), QStringLiteral("failed to start")}}, savePath, path);
    });
    process->start();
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
