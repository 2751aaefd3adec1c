#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

// One running OrloPDF per user, display and platform plugin: a later start hands its files and
// the URLs of the app's own scheme to the running app over a local socket in the user's runtime
// folder, and ends once the running app has acknowledged them.
class ZQSingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the socket; the user, the display and the platform plugin are added to it.
    explicit ZQSingleInstance(const QString& key, QObject* parent = nullptr);
    ~ZQSingleInstance() override;

    // True when a running instance acknowledged that it took the paths (made absolute here) and
    // the scheme URLs; waits at most `timeoutMs` in all for that answer, false without it.
    bool forwardToRunningInstance(const QStringList& paths, int timeoutMs = 2000, const QStringList& schemeURLs = {});
    // Starts answering later starts; false when the socket cannot be made. `openFiles` hears the
    // files (none when only URLs came), `openSchemeURL` each URL of the app's scheme.
    bool listen(std::function<void(const QStringList&)> openFiles,
                std::function<void(const QString&)> openSchemeURL = {});

    QString serverName() const { return m_serverName; }

    // The message: absolute paths and URLs of the app's scheme, one a line, UTF-8; anything
    // else is dropped.
    struct Message {
        QStringList paths;
        QStringList schemeURLs;
    };
    static QByteArray encode(const QStringList& paths, const QStringList& schemeURLs = {});
    static Message decodeMessage(const QByteArray& message);
    static QStringList decode(const QByteArray& message) { return decodeMessage(message).paths; }
    // A URL of the app's scheme on one line, at most `kMaxURLLength` long.
    static bool isSchemeURL(const QString& text);
    static constexpr qint64 kMaxMessageSize = 1 << 20;
    static constexpr qsizetype kMaxURLLength = 8192;
    static constexpr char kAcknowledgement[] = "OK\n";

private:
    QString m_serverName;
    QLocalServer* m_server = nullptr;
    std::function<void(const QStringList&)> m_openFiles;
    std::function<void(const QString&)> m_openSchemeURL;
};
