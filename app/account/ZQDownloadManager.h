#pragma once

#include "account/ZQRequestServer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkReply;
class QSaveFile;

// One download: its own handlers and its own cancel. The file is written beside the target and
// renamed into place only when it is complete, so a failed or cancelled download leaves a file
// that was there as it was. The handlers run on the GUI thread; the task deletes itself after
// its completion has run.
class ZQDownloadTask : public QObject {
    Q_OBJECT
public:
    // The fraction received; -1 while the server has not told the length.
    using ProgressHandler = std::function<void(double fraction)>;
    // The written file, or the error. Without a target neither comes.
    using CompletionHandler =
        std::function<void(const std::optional<QString>& file, const std::optional<ZQRequestError>& error)>;

    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

private:
    friend class ZQDownloadManager;
    ZQDownloadTask(QObject* parent, QString destination, ProgressHandler progress, CompletionHandler completion);
    void start(const QUrl& source);
    void finish(const std::optional<QString>& file, const std::optional<ZQRequestError>& error);

    QString m_destination;
    ProgressHandler m_progress;
    CompletionHandler m_completion;
    QNetworkReply* m_reply = nullptr;
    QSaveFile* m_file = nullptr;
    bool m_done = false;
};

// Downloads files over http or https into chosen files; any number at once, each its own task.
class ZQDownloadManager {
public:
    static ZQDownloadManager& shared();
    // On the GUI thread. The task lives until its completion has run.
    QPointer<ZQDownloadTask> download(const QUrl& source, const QString& destinationPath,
                                      ZQDownloadTask::ProgressHandler progress,
                                      ZQDownloadTask::CompletionHandler completion);

private:
    ZQDownloadManager() = default;
};
