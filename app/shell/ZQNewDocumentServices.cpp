#include "shell/ZQNewDocumentServices.h"

#include "platform/MainQueue.h"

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

void ZQScreenShotHandler::captureFullScreen(int countdown, Completion completion)
{
    QTimer::singleShot(std::max(0, countdown) * 1000, qApp, [completion] {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        if (shot.isNull())
            completion(std::nullopt);
        else
            completion(shot.toImage());
    });
}
