#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
#include <QNetworkReply>

// The update check the user asks for: reads the update feed (an appcast: RSS items with their
// version and download page), takes the newest item and compares it with the running version.
// Nothing is downloaded or run: a newer version is offered as its download page. One check at a
// time, limited in time. Main thread.
class ZQUpdateChecker : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString title;
        QString version;
        QString shortVersion;
        QUrl downloadPage;
    };
    enum class Outcome { UpdateAvailable, UpToDate, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        Item item;
        QString error;
        // The feed's server was not reached: no name lookup, no connection, no answer in time.
        bool unreachable = false;
    };

    static inline const QString kFeedHostKey = QStringLiteral("ZQUpdateFeedHost");
    static inline const QString kFeedFileKey = QStringLiteral("orlopdf_editorcast.xml");
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kMaxFeedSize = 1 << 20;

    explicit ZQUpdateChecker(QObject* parent = nullptr);

    // The feed's address: the update host's download folder and the feed file's name, with
    // "_arm64" before ".xml" on 64-bit ARM.
    static QString updateFeedURLString(bool arm64);
    static bool isArm64();
    // The newest item of an appcast with a version and an http(s) download page.
    static std::optional<Item> newestItem(const QByteArray& feed);

    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    bool isChecking() const { return m_reply != nullptr; }
    // False when a check is already running; else `done` hears the outcome once.
    bool checkForUpdates(const QUrl& feed, const QString& currentVersion, std::function<void(const Result&)> done);

private:
    void finished();

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QString m_currentVersion;
    std::function<void(const Result&)> m_done;
    int m_timeout = kTimeoutMs;
};
