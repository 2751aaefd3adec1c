#pragma once

#include "account/ZQRequestServer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class ZQDownloadTask;

// The two downloadable lists of trusted certificates: the app's own approved trust list and the
// EU trusted list. Raw values are stored in the cache file.
enum class ZQCertificateType : int { none = -1, OATL = 0, EUTL = 1 };

std::optional<ZQCertificateType> certificateTypeFromRawValue(int raw);
// "OATL" or "EUTL" (request value and cache key); empty for none.
QString certificateTypeText(ZQCertificateType type);
// The folder name the kit keeps a list's certificates under: "oatl" or "eutl".
QString certificateKitFolderName(ZQCertificateType type);

// One entry of a list, as the server reports it or as it was installed.
struct ZQCertificateModel {
    QString id;
    QString fileName;
    // From the server: the archive's address. Installed: the unpacked list's folder, or the
    // address when nothing was unpacked.
    QString filePath;
    ZQCertificateType type = ZQCertificateType::none;
    QString uploadDate;
    bool isActive = false;
    QString version;
    QString dateString;  // when it was saved here, "yyyy-MM-dd HH:mm:ss"; empty from the server

    // Text fields missing or not text are empty; a missing or non-Boolean "isActive" is false.
    static ZQCertificateModel fromDictionary(const QVariantMap& dictionary, ZQCertificateType type);
    static ZQCertificateModel fromJson(const QJsonObject& result, ZQCertificateType type);
    QVariantMap dictionary() const;
};

// Asks the console service for the newest entry of each list, downloads and unpacks a list's
// archive into the certificate folder, records what is installed in "certificate.plist" and
// hands each installed list to the kit's trust store while the user's setting for it is on.
// Everything runs on the GUI thread.
class ZQCertificateManager : public QObject {
    Q_OBJECT
public:
    using RequestCompletion = std::function<void(bool success, const std::optional<QJsonObject>& result)>;
    using Progress = std::function<void(double fraction)>;
    using DownloadCompletion =
        std::function<void(const std::optional<QString>& file, const std::optional<ZQRequestError>& error)>;

    static inline const QString kRequestPath = QStringLiteral("/drovik/certificate/getLatestCertificate");
    static inline const QString kCacheFileName = QStringLiteral("certificate.plist");
    // A list whose download keeps failing is tried this many times a run.
    static constexpr int kDownloadAttempts = 3;

    // The shared instance runs the automatic update; made on first use.
    static ZQCertificateManager& standard();
    // A new instance: reads the cache and asks the server for the newest entries.
    explicit ZQCertificateManager(QObject* parent = nullptr);

    static QString certificateFolderPath();
    static QString cacheFilePath();

    void scheduleDownload();
    void checkAndAutoDownload();
    void reloadCertificates();
    void loadLocalCertificates();
    void requestLatestCertificates(bool autoUpdate);
    void requestLatestCertificate(ZQCertificateType type, RequestCompletion completion);
    struct Needs {
        bool oatl = false;
        bool eutl = false;
    };
    Needs needsUpdate() const;
    void autoUpdateIfDue();
    void download(const std::optional<ZQCertificateModel>& model, Progress progress, DownloadCompletion completion);
    void downloadNextIfNeeded();
    void saveCertificateModel(const ZQCertificateModel& model);
    void applyTrustedFolders();
    // Stops the download under way; its completion hears a cancelled transfer.
    void cancelDownload();

    std::optional<ZQCertificateModel> oatlCertificateModel;
    std::optional<ZQCertificateModel> eutlCertificateModel;
    std::optional<ZQCertificateModel> serverOATLModel;
    std::optional<ZQCertificateModel> serverEUTLModel;
    int retryCount = 0;

private:
    std::optional<ZQCertificateModel>& installed(ZQCertificateType type);
    std::optional<ZQCertificateModel>& server(ZQCertificateType type);
    bool needs(ZQCertificateType type) const;
    void downloadWithFollowUp(ZQCertificateType type);
    void finishDownload(ZQCertificateModel model, const QString& target, const std::optional<QString>& file,
                        const std::optional<ZQRequestError>& error, const DownloadCompletion& completion);

    QTimer m_schedule;
    QPointer<ZQDownloadTask> m_task;
    int m_attempts[2] = {0, 0};
};
