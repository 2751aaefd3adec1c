#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QWidget;

// The two components the conversion and OCR need: the layout package and the OCR package.
enum class ZQResourceDownloadType : int64_t { none = 0, layout = 1, ocr = 2 };
std::optional<ZQResourceDownloadType> zqResourceDownloadType(int64_t raw);

enum class ZQResourceDownloadState { none, unzipFailed, moveFailed, success, retry, cancel };

// One entry of a resource list. `sha256` is the package's digest in hexadecimal; an entry
// without one is never installed.
struct ZQResource {
    QString maxVersion;
    QString minVersion;
    QString resourceURL;
    QString bundleIdentifier;
    QString sha256;
    bool operator==(const ZQResource&) const = default;
};

struct ZQResourceError {
    QString domain;
    int64_t code = 0;
    QString description;
};

// Reads a resource list: "resource" entries with their "maxVersion", "minVersion",
// "resourceURL", "bundleIdentifier" and "sha256"; anything else is ignored, and on a parse error
// the entries completed before it remain.
QList<ZQResource> zqParseResourceList(const QByteArray& xml);
// The integer components of a dotted version ("2.0beta" gives 2, "1..3" gives 1, 3); none when
// no component is left.
std::optional<QList<int64_t>> zqVersionComponents(const QString& text);
// Negative, zero or positive as a is lower than, equal to or higher than b; a prefix is lower.
int zqCompareVersions(const QList<int64_t>& a, const QList<int64_t>& b);
// The first entry for this application's identifier whose bounds hold the version, else the first
// such generic entry (empty identifier); entries for other applications are never used.
std::optional<ZQResource> zqMatchingResource(const QString& appVersion, const QString& appIdentifier,
                                             const QList<ZQResource>& resources);
// A package address the app may fetch: https, or http to 127.0.0.1 only.
bool zqIsAllowedPackageAddress(const QString& address);

// Finds, fetches and installs the components; records each install in the settings. GUI thread;
// the network work never blocks it.
class ZQResourceDownloadManager : public QObject {
public:
    using ListCompletion = std::function<void(const QByteArray& text, const std::optional<ZQResourceError>& error)>;
    using Progress = std::function<void(double fraction, double totalBytes)>;
    // `transferError` names what kept the list or the package from coming (no network, a server
    // that cannot be found or reached, no answer in time); NoError when both came or none was asked.
    using Completion =
        std::function<void(bool success, ZQResourceDownloadState state, QNetworkReply::NetworkError transferError)>;
    using Types = QList<ZQResourceDownloadType>;
    using CheckCompletion = std::function<void(bool missing, const std::optional<ZQResourceError>& error)>;
    using TypesCompletion = std::function<void(const Types& types, const std::optional<ZQResourceError>& error)>;
    using UpdateCompletion = std::function<void(bool upToDate, const std::optional<ZQResourceError>& error)>;

    ZQResourceDownloadManager();
    ~ZQResourceDownloadManager() override;
    static ZQResourceDownloadManager& shared();

    // The setting that holds the file server's base address; empty (the default) fetches nothing.
    static inline const QString serverAddressKey = QStringLiteral("ZQResourceServerAddress");
    static QString resourceListURL(ZQResourceDownloadType type);
    static QString resourceFolderPath();
    static QString bundlePath(ZQResourceDownloadType type);
    static QString layoutBundlePath() { return bundlePath(ZQResourceDownloadType::layout); }
    static QString pagemindBundlePath() { return bundlePath(ZQResourceDownloadType::ocr); }
    // The model file inside a bundle folder.
    static QString modelPath(const QString& bundle);

    // Install records: under "downloadedLayoutResources" or "downloadedResources", bundle path → address.
    static std::optional<QString> downloadRecord(ZQResourceDownloadType type, const QString& path);
    static void saveDownloadRecord(ZQResourceDownloadType type, const QString& url, const QString& path);
    static void clearDownloadRecord(ZQResourceDownloadType type);

    // Fetches a list (5 s time-out); a 404 is the one status that is an error.
    void fetchResourceList(ZQResourceDownloadType type, ListCompletion completion);
    // The entry to download for this app, or none when nothing has to be; sets the update flag.
    std::optional<ZQResource> resolveResource(ZQResourceDownloadType type, const QByteArray& xml);
    std::optional<bool> needsUpdate(ZQResourceDownloadType type) const;

    // Whether one component needs a download. The answer comes at once when the disk tells (an
    // installed, current component, or no folder); otherwise, on the GUI thread, after the
    // network probe and, with a network, the list. An installed component's model is handed over.
    // A first-start install still running is waited for.
    static void checkResource(ZQResourceDownloadType type, ZQResourceDownloadManager& manager, CheckCompletion completion);
    // The components among `types` that need a download, in the order their answers came, and
    // the last list error; always on the GUI thread.
    static void checkResources(const Types& types, TypesCompletion completion);
    // The components among `types` that are installed and current; always on the GUI thread.
    static void checkInstalledResources(const Types& types, TypesCompletion completion);
    // Asks the list whether the installed component is current (true) or another package is
    // offered (false). The installed bundle stays until its successor is in place.
    void checkForUpdate(ZQResourceDownloadType type, UpdateCompletion completion);

    // 0.3 s later, asks on the window whether to download those of `types` still missing; on
    // "Download" opens the download sheet. `completion` runs once the sheet has installed all.
    static void downloadAfterDelay(const Types& types, QWidget* window, std::function<void()> completion = {});
    static void downloadAfterDelayWithProgress(ZQResourceDownloadType type, QWidget* window,
                                               std::function<void()> completion = {});
    static void checkResourceWithPrompt(ZQResourceDownloadType type, QWidget* window, std::function<void()> completion);
    static void showDownloadAlert(const Types& types, const Types& installed, QWidget* window,
                                  std::function<void()> completion);
    // The alert's text for the missing components.
    static QString downloadAlertMessage(const Types& missing);
    // The download sheet on the window (a window of its own when there is none).
    static void showDownloadSheet(const Types& types, QWidget* window, std::function<void()> completion);

    // Fetches the list, then the package it names, then installs it.
    void download(ZQResourceDownloadType type, Progress progress, Completion completion);
    void cancelAllDownloads();

    // Installs a downloaded package file for the type: refused unless its digest is the entry's;
    // unpacked into a fresh staging folder, checked for the bundle and its model, then moved into
    // place over the old bundle, which stays until the new one is there. The file work runs on a
    // worker; the record, written only when all is done, and `done` follow on the GUI thread.
    void installPackage(ZQResourceDownloadType type, const ZQResource& resource, const QString& packagePath,
                        std::function<void(ZQResourceDownloadState)> done);
    // Hands the bundle's model to the conversion library; false when the bundle has none.
    static bool loadPagemindModel(const QString& bundle);
    // First start: installs the model package shipped beside the app as the OCR bundle, with
    // its record, unless one is installed. The copy runs on a worker; the record is written on
    // the GUI thread, which then gets `done` (false when nothing could be installed). GUI thread.
    static void installShippedModelPackage(const QString& packagePath = QString(),
                                           std::function<void(bool installed)> done = {});
    static bool isInstallingShippedModelPackage();
    // Runs the task on the GUI thread once a first-start install has ended; at once when none runs.
    static void whenShippedModelPackageInstalled(std::function<void()> task);

    static QString applicationVersion();
    static QString applicationIdentifier();

private:
    QNetworkAccessManager* network();
    void setNeedsUpdate(ZQResourceDownloadType type, bool value);
    // The common core of the checks: `fromDisk(installed)` when the disk answers, else the update
    // check's answer.
    void examine(ZQResourceDownloadType type, std::function<void(bool installed)> fromDisk, UpdateCompletion fromNetwork);
    static void gather(const Types& types,
                       std::function<void(ZQResourceDownloadType, std::function<void(bool take, const std::optional<ZQResourceError>&)>)> one,
                       TypesCompletion completion);

    QNetworkAccessManager* m_network = nullptr;
    std::optional<bool> m_layoutNeedsUpdate;
    std::optional<bool> m_ocrNeedsUpdate;
    QList<QNetworkReply*> m_downloads;
    // Raised by cancelAllDownloads: a list reply of an earlier generation starts nothing.
    int m_generation = 0;
};
