/*
 * Streams a web file to disk as its bytes arrive, with one self-deleting task per download. The
 * reply's signals drive the task: data goes to a temporary file, and the end of the reply decides
 * between renaming it into place and dropping it. Early failures, errors and success all meet in
 * one finishing step that runs the completion once. Failures found before a request is sent are
 * queued, so the caller has its pointer back before the completion runs.
 */
#include "account/ZQDownloadManager.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

ZQDownloadManager& ZQDownloadManager::shared()
{
    static ZQDownloadManager* manager = new ZQDownloadManager;
    return *manager;
}

QPointer<ZQDownloadTask> ZQDownloadManager::download(const QUrl& source, const QString& destinationPath,
                                                     ZQDownloadTask::ProgressHandler progress,
                                                     ZQDownloadTask::CompletionHandler completion)
{
    // The application object owns the task, so one still running at exit is destroyed with it and
    // its completion does not run.
    auto* task = new ZQDownloadTask(QCoreApplication::instance(), destinationPath, std::move(progress),
                                    std::move(completion));
    task->start(source);
    return task;
}

ZQDownloadTask::ZQDownloadTask(QObject* parent, QString destination, ProgressHandler progress,
                               CompletionHandler completion)
    : QObject(parent), m_destination(std::move(destination)), m_progress(std::move(progress)),
      m_completion(std::move(completion))
{
}

void ZQDownloadTask::start(const QUrl& source)
{
    const QString scheme = source.scheme().toLower();
    if (!source.isValid() || source.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        // Reported in a later pass, as every outcome is.
        orlo::MainQueue::async([self = QPointer<ZQDownloadTask>(this)] {
            if (self)
                self->finish(std::nullopt, ZQRequestError{QNetworkReply::ProtocolUnknownError, 0, {},
                                                          QStringLiteral("not a web address")});
        });
        return;
    }
    // Without a target the bytes are read and dropped.
    if (!m_destination.isEmpty()) {
        m_file = new QSaveFile(m_destination, this);
        if (!m_file->open(QIODevice::WriteOnly)) {
            const QString message = m_file->errorString();
            orlo::MainQueue::async([self = QPointer<ZQDownloadTask>(this), message] {
                if (self)
                    self->finish(std::nullopt, ZQRequestError{QNetworkReply::UnknownContentError, 0, {}, message});
            });
            return;
        }
    }
    QNetworkRequest request(source);
    request.setTransferTimeout(ZQRequestServer::transferTimeout());
    m_reply = ZQRequestServer::requestServer().manager().get(request);
    // An error page's bytes may land in the temporary file too; the status is judged once the
    // reply ends.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        const QByteArray data = m_reply->readAll();
        if (m_file && m_file->write(data) != data.size()) {
            const QString message = m_file->errorString();
            // finish() clears m_reply and disconnects it, so the pointer is kept here, and the
            // abort's own `finished` signal no longer reaches this task.
            QNetworkReply* reply = m_reply;
            finish(std::nullopt, ZQRequestError{QNetworkReply::UnknownContentError, 0, {}, message});
            reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // 50 of 200 bytes gives 0.25; a total of -1 or 0 gives -1.
        if (m_progress && !m_done)
            m_progress(total > 0 ? double(received) / double(total) : -1.0);
    });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (m_done)
            return;
        // 0 when no HTTP answer came, as with a failed connection.
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() != QNetworkReply::NoError) {
            finish(std::nullopt, ZQRequestError{m_reply->error(), status, {}, m_reply->errorString()});
            return;
        }
        // An answer that is not the file (a redirect left unfollowed, for one) is not saved.
        if (status < 200 || status > 299) {
            finish(std::nullopt, ZQRequestError{QNetworkReply::UnknownServerError, status, {},
                                                QStringLiteral("unexpected status %1").arg(status)});
            return;
        }
        if (m_file) {
            const QByteArray rest = m_reply->readAll();
            // commit() does the rename and can fail itself, so success is reported only after it.
            if (m_file->write(rest) != rest.size() || !m_file->commit()) {
                finish(std::nullopt, ZQRequestError{QNetworkReply::UnknownContentError, status, {}, m_file->errorString()});
                return;
            }
            finish(m_destination, std::nullopt);
            return;
        }
        finish(std::nullopt, std::nullopt);
    });
}

// Without a reply, as after a rejected address, this does nothing and the queued error still
// comes.
void ZQDownloadTask::cancel()
{
    if (m_reply && !m_done)
        m_reply->abort();  // ends in `finished` with the cancel's error
}

void ZQDownloadTask::finish(const std::optional<QString>& file, const std::optional<ZQRequestError>& error)
{
    if (m_done)
        return;
    // Set before the completion runs, so a cancel() from inside it has no effect.
    m_done = true;
    if (m_file && !file)
        m_file->cancelWriting();  // the temporary file goes; a file at the target stays
    if (m_reply) {
        // finish() can run inside one of the reply's signals, so the reply is deleted later, not
        // here.
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_completion)
        m_completion(file, error);
    deleteLater();
}
