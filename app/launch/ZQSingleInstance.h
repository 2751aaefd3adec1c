#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

// One running OrloPDF per user, display and platform plugin: a later start hands its files to
// the running app over a local socket in the user's runtime folder, and ends once the running
// app has acknowledged them.
class ZQSingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the socket; the user, the display and the platform plugin are added to it.
    explicit ZQSingleInstance(const QString& key, QObject* parent = nullptr);
    ~ZQSingleInstance() override;

    // True when a running instance acknowledged that it took the paths (made absolute here);
    // waits at most `timeoutMs` in all for that answer, false without it.
    bool forwardToRunningInstance(const QStringList& paths, int timeoutMs = 2000);
    // Starts answering later starts; false when the socket cannot be made.
    bool listen(std::function<void(const QStringList&)> openFiles);

    QString serverName() const { return m_serverName; }

    // The message's paths: absolute, one a line, UTF-8; anything else is dropped.
    static QByteArray encode(const QStringList& paths);
    static QStringList decode(const QByteArray& message);
    static constexpr qint64 kMaxMessageSize = 1 << 20;
    static constexpr char kAcknowledgement[] = "OK\n";

private:
    QString m_serverName;
    QLocalServer* m_server = nullptr;
    std::function<void(const QStringList&)> m_openFiles;
};
