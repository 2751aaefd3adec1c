#pragma once

// An update feed served from the loopback address, for the tests of the update check.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

namespace updatetest {

inline QByteArray feedWith(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>OrloPDF</title>" +
           items + "</channel></rss>";
}

// A one-page HTTP server on the loopback address: each connection gets the same answer, or
// none at all when `silent`.
class FeedServer : public QTcpServer {
public:
    explicit FeedServer(QByteArray answer, bool silent = false) : m_answer(std::move(answer)), m_silent(silent)
    {
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || m_silent)
                        return;
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/download/feed.xml").arg(serverPort())); }
    static QByteArray ok(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QByteArray m_answer;
    bool m_silent;
};

}  // namespace updatetest
