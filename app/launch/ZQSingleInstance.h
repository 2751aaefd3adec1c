#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

// One running OrloPDF per user and display: a later start hands its files to the running app
// over a local socket only the user can reach, and ends.
class ZQSingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the socket; the user and the display are added to it.
    explicit ZQSingleInstance(const QString& key, QObject* parent = nullptr);
    ~ZQSingleInstance() override;

    // True when a running instance took the paths (made absolute here); waits at most
    // `timeoutMs` for it.
    bool forwardToRunningInstance(const QStringList& paths, int timeoutMs = 2000);
    // Starts answering later starts; false when the socket cannot be made.
    bool listen(std::function<void(const QStringList&)> openFiles);

    QString serverName() const { return m_serverName; }

    // The message's paths: absolute, one a line, UTF-8; anything else is dropped.
    static QByteArray encode(const QStringList& paths);
    static QStringList decode(const QByteArray& message);
    static constexpr qint64 kMaxMessageSize = 1 << 20;

private:
    QString m_serverName;
    QLocalServer* m_server = nullptr;
    std::function<void(const QStringList&)> m_openFiles;
};
