#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class QTcpServer;
class QTcpSocket;

// The one-time HTTP listener on 127.0.0.1 that takes the browser's redirect back from an
// identity provider. A redirect is a request line and a few headers; each connection is read as
// it arrives and never held past kMaxRequestBytes: a longer request gets a page that says it was
// refused, and the connection closes. A request that is not a well-formed GET is refused too.
// Only the query of an accepted request goes on, as callbackReceived.
class ZQLoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    // A redirect carries a code, a state and perhaps an identity token: a few kilobytes.
    static constexpr qint64 kMaxRequestBytes = 64 * 1024;
    // Browsers open a few connections ahead; more than this at once are closed unread.
    static constexpr int kMaxOpenConnections = 16;

    // Listens on the loopback address at a free port; isListening() says whether it could.
    explicit ZQLoopbackRedirectListener(QObject* parent = nullptr);
    ~ZQLoopbackRedirectListener() override;

    bool isListening() const;
    quint16 port() const;
    // The redirect address to give the provider.
    QString callback() const;
    // The page the browser shows after an accepted redirect.
    void setCallbackText(const QString& text) { m_callbackText = text; }
    // Stops listening and drops every open connection.
    void close();

signals:
    void callbackReceived(const QVariantMap& data);

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QString& text);

    QTcpServer* m_server;
    QString m_callbackText;
};
