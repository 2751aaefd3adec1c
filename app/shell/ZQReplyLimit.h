#pragma once

// A cap on the body of one HTTP reply, read as it arrives: the reply's own buffer stays a chunk
// long, the body collected here never passes the cap, and a reply that passes it (or announces a
// longer body) is aborted at once and marked, so that its handler reports a clear error instead
// of the abort's "cancelled".

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>

class QNetworkReply;

namespace ZQReplyLimit {

// Collects the reply's body under the cap. Call before the event loop runs again after the
// request was made.
void attach(QNetworkReply* reply, qint64 maxBytes);
// The body read so far and what is still buffered; empty for a reply that passed its cap.
QByteArray body(QNetworkReply* reply);
bool exceeded(const QNetworkReply* reply);
// "The server's reply was larger than 4 MB and was refused." (the size as people read it).
QString exceededMessage(qint64 maxBytes);
QString exceededMessage(const QNetworkReply* reply);

}  // namespace ZQReplyLimit

// A manager whose every reply carries the cap: for requests made by code that is not ours (Qt's
// OAuth flow), which hands back the reply only when it has finished.
class ZQBoundedNetworkAccessManager : public QNetworkAccessManager {
public:
    ZQBoundedNetworkAccessManager(qint64 maxBytes, QObject* parent = nullptr)
        : QNetworkAccessManager(parent), m_maxBytes(maxBytes)
    {
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData = nullptr) override;

private:
    qint64 m_maxBytes;
};
