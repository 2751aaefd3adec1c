/*
 * Caps a reply's body by hanging a `Collector` on the reply as its child, so that it lives exactly
 * as long as the reply. The reply's signals drive it: the announced length is checked when the
 * headers come, and arriving bytes are moved into its own buffer while they fit. The free
 * functions hold no state; they find the collector again from the reply.
 */
#include "shell/ZQReplyLimit.h"

#include "shell/AppLocalizedString.h"

#include <QLocale>
#include <QNetworkReply>

namespace {

// What Qt's network thread may hold for the reply before the reply's thread has read it.
constexpr qint64 kChunkBytes = 64 * 1024;

class Collector : public QObject {
public:
    Collector(QNetworkReply* reply, qint64 maxBytes) : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
    {
        // `collectorOf` searches for this same text. The class has no Q_OBJECT, so its type alone
        // would not tell it from another child.
        setObjectName(QStringLiteral("ZQReplyLimit"));
        reply->setReadBufferSize(kChunkBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            bool known = false;
            const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            // A length equal to the cap passes. Without a length header `known` is false and the
            // count in `collect` decides alone.
            if (known && announced > m_maxBytes)
                overflow();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] { collect(); });
    }

    void collect()
    {
        if (m_exceeded || !m_reply->isOpen())
            return;
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        // Tested before reading, so the buffer never passes the cap: with a cap of 100000 and
        // 65536 held, 40000 more would make 105536 and abort the reply.
        if (m_body.size() + available > m_maxBytes) {
            overflow();
            return;
        }
        m_body += m_reply->read(available);
    }

    QByteArray take()
    {
        // Fetches bytes that came since the last readyRead. The body is kept, so a second call
        // returns it whole again.
        collect();
        return m_exceeded ? QByteArray() : m_body;
    }

    bool exceeded() const { return m_exceeded; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    void overflow()
    {
        if (m_exceeded)
            return;
        // Marked first: the abort finishes the reply before it returns.
        m_exceeded = true;
        m_body.clear();
        m_body.squeeze();
        m_reply->abort();
    }

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_exceeded = false;
};

Collector* collectorOf(const QNetworkReply* reply)
{
    return reply ? reply->findChild<Collector*>(QStringLiteral("ZQReplyLimit"), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

namespace ZQReplyLimit {

void attach(QNetworkReply* reply, qint64 maxBytes)
{
    // A second call changes nothing: the first cap stays.
    if (reply && !collectorOf(reply))
        new Collector(reply, maxBytes);
}

QByteArray body(QNetworkReply* reply)
{
    if (Collector* collector = collectorOf(reply))
        return collector->take();
    // Without a collector nothing limits the size, and reading empties the reply, so a second call
    // no longer returns these bytes.
    return reply && reply->isOpen() ? reply->readAll() : QByteArray();
}

bool exceeded(const QNetworkReply* reply)
{
    const Collector* collector = collectorOf(reply);
    return collector && collector->exceeded();
}

QString exceededMessage(qint64 maxBytes)
{
    return appLocalizedString(QStringLiteral("The server's reply was larger than %1 and was refused."))
        .arg(QLocale().formattedDataSize(maxBytes, 0, QLocale::DataSizeTraditionalFormat));
}

QString exceededMessage(const QNetworkReply* reply)
{
    const Collector* collector = collectorOf(reply);
    return exceededMessage(collector ? collector->maxBytes() : 0);
}

}  // namespace ZQReplyLimit

QNetworkReply* ZQBoundedNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                            QIODevice* outgoingData)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // Attached before the caller sees the reply, so no signal of it has been missed.
    ZQReplyLimit::attach(reply, m_maxBytes);
    return reply;
}
