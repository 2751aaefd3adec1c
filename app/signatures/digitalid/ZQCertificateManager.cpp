/*
 * Keeps two lists of certificates current: it asks a server for a list's newest entry, compares
 * that with the entry recorded on disk, and downloads, unpacks, records and registers the list
 * when they differ. Server answers are kept in one pair of models and recorded entries in another;
 * needs() compares the pairs, so it reports nothing for a list until its answer has come. After a
 * download the cache is written, read back and only then applied to the kit. Callbacks hold a
 * QPointer, because the manager may be gone when a reply arrives.
 */
#include "signatures/digitalid/ZQCertificateManager.h"

#include "account/ZQDownloadManager.h"
#include "preferences/SettingsManager.h"
#include "shell/PropertyList.h"
#include "shell/ZQServerConfig.h"
#include "signature/TPDFSignatureCertificate.h"
#include "tools/ZQZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

namespace {

// Saved times are written and read in one fixed form, whatever the user's locale.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kUpdateAgeSeconds = 2592000;  // thirty days
// The count is compared with > and rises only after the next try has started. With a server that
// never answers well, requests go out at counts 0, 0, 1, 2, 3 and 4, six in all, and the check at
// count 5 gives up.
constexpr int kRetryLimit = 4;

// Only real strings pass: a version sent as the number 3 becomes empty text, not "3".
QString text(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

// Index into m_attempts; everything but EUTL shares slot 0, so callers pass only the two real
// lists.
int slot(ZQCertificateType type)
{
    return type == ZQCertificateType::EUTL ? 1 : 0;
}

// The reply's JSON object: the body of a success, or the body that came with a failure.
std::optional<QJsonObject> replyObject(const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error)
{
    if (response && response->isObject())
        return response->toObject();
    // A failed request may still carry a JSON body, which is read like a normal reply so that its
    // "code" and "result" can be judged the same way.
    if (error) {
        const QJsonDocument body = QJsonDocument::fromJson(error->body);
        if (body.isObject())
            return body.object();
    }
    return std::nullopt;
}

ZQRequestError createError()
{
    return ZQRequestError{QNetworkReply::ProtocolUnknownError, 0, {}, QStringLiteral("create error")};
}

}  // namespace

std::optional<ZQCertificateType> certificateTypeFromRawValue(int raw)
{
    // The bounds are the lowest and highest enumerators, -1 and 1; a new kind of list must widen
    // them, or its raw value is turned away here.
    if (raw < -1 || raw > 1)
        return std::nullopt;
    return ZQCertificateType(raw);
}

QString certificateTypeText(ZQCertificateType type)
{
    switch (type) {
    case ZQCertificateType::OATL: return QStringLiteral("OATL");
    case ZQCertificateType::EUTL: return QStringLiteral("EUTL");
    case ZQCertificateType::none: break;
    }
    return {};
}

QString certificateKitFolderName(ZQCertificateType type)
{
    return certificateTypeText(type).toLower();
}

ZQCertificateModel ZQCertificateModel::fromDictionary(const QVariantMap& dictionary, ZQCertificateType type)
{
    ZQCertificateModel model;
    model.id = text(dictionary.value(QStringLiteral("id")));
    model.fileName = text(dictionary.value(QStringLiteral("fileName")));
    model.filePath = text(dictionary.value(QStringLiteral("filePath")));
    // The kind comes from the caller, who knows it from the cache key or the reply; a "type" value
    // in the dictionary is not read.
    model.type = type;
    model.uploadDate = text(dictionary.value(QStringLiteral("uploadDate")));
    const QVariant active = dictionary.value(QStringLiteral("isActive"));
    // The type is checked first because toBool() would also turn a number or a text such as "yes"
    // into true.
    model.isActive = active.typeId() == QMetaType::Bool && active.toBool();
    model.version = text(dictionary.value(QStringLiteral("version")));
    model.dateString = text(dictionary.value(QStringLiteral("dateString")));
    return model;
}

ZQCertificateModel ZQCertificateModel::fromJson(const QJsonObject& result, ZQCertificateType type)
{
    ZQCertificateModel model = fromDictionary(result.toVariantMap(), type);
    // An entry from the server has not been saved here.
    model.dateString.clear();
    return model;
}

// The keys must match those fromDictionary() reads, or a field is lost between saving and the next
// load.
QVariantMap ZQCertificateModel::dictionary() const
{
    QVariantMap entry;
    entry.insert(QStringLiteral("id"), id);
    entry.insert(QStringLiteral("fileName"), fileName);
    entry.insert(QStringLiteral("filePath"), filePath);
    entry.insert(QStringLiteral("type"), qlonglong(int(type)));
    entry.insert(QStringLiteral("uploadDate"), uploadDate);
    entry.insert(QStringLiteral("isActive"), isActive);
    entry.insert(QStringLiteral("version"), version);
    entry.insert(QStringLiteral("dateString"), dateString);
    return entry;
}

ZQCertificateManager& ZQCertificateManager::standard()
{
    // Made on the heap and never deleted, so no destructor of a QObject runs during static
    // destruction, after the application object has gone.
    static ZQCertificateManager* shared = new ZQCertificateManager;
    return *shared;
}

ZQCertificateManager::ZQCertificateManager(QObject* parent) : QObject(parent)
{
    // Single shot with a short wait: each scheduleDownload() within the 150 ms starts the wait
    // again, so a burst of calls leads to one check.
    m_schedule.setSingleShot(true);
    m_schedule.setInterval(150);
    connect(&m_schedule, &QTimer::timeout, this, &ZQCertificateManager::checkAndAutoDownload);
    QDir().mkpath(certificateFolderPath());
    // The cache is read before the server is asked, since an answer can come inside the call and
    // autoUpdateIfDue() needs the installed entries to compare with.
    reloadCertificates();
    requestLatestCertificates(true);
}

QString ZQCertificateManager::certificateFolderPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Certificate"));
}

QString ZQCertificateManager::cacheFilePath()
{
    return QDir(certificateFolderPath()).filePath(kCacheFileName);
}

std::optional<ZQCertificateModel>& ZQCertificateManager::installed(ZQCertificateType type)
{
    return type == ZQCertificateType::EUTL ? eutlCertificateModel : oatlCertificateModel;
}

std::optional<ZQCertificateModel>& ZQCertificateManager::server(ZQCertificateType type)
{
    return type == ZQCertificateType::EUTL ? serverEUTLModel : serverOATLModel;
}

void ZQCertificateManager::scheduleDownload()
{
    retryCount = 0;
    m_schedule.start();
}

// Works one step per call: it asks for the first list whose server entry is unknown and returns,
// and the answer queues the next call. EUTL is asked for first, and OATL only once EUTL is known.
// When both are known the downloads start. The retry count is shared by both lists, so successful
// requests use it up too.
void ZQCertificateManager::checkAndAutoDownload()
{
    for (const ZQCertificateType type : {ZQCertificateType::EUTL, ZQCertificateType::OATL}) {
        if (server(type) || retryCount > kRetryLimit)
            continue;
        QPointer<ZQCertificateManager> self(this);
        requestLatestCertificate(type, [self](bool, const std::optional<QJsonObject>&) {
            // The next try waits for the next turn: a request that cannot be sent (no console
            // address) answers inside the call, and trying again from there never got to count.
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (!self)
                        return;
                    // The check runs before the count goes up, so the new request is judged by the
                    // old count.
                    self->checkAndAutoDownload();
                    ++self->retryCount;
                },
                Qt::QueuedConnection);
        });
        return;
    }
    if (retryCount > kRetryLimit) {
        qInfo().noquote() << "Certificate Download Retry MaxCount";
        return;
    }
    retryCount = 0;
    downloadNextIfNeeded();
}

void ZQCertificateManager::reloadCertificates()
{
    loadLocalCertificates();
    for (const ZQCertificateType type : {ZQCertificateType::EUTL, ZQCertificateType::OATL})
        if (!installed(type))
            requestLatestCertificate(type, nullptr);
}

void ZQCertificateManager::loadLocalCertificates()
{
    QFile file(cacheFilePath());
    if (!file.exists()) {
        oatlCertificateModel.reset();
        eutlCertificateModel.reset();
        return;
    }
    const std::optional<QVariant> root = file.open(QIODevice::ReadOnly) ? readPropertyList(file.readAll()) : std::nullopt;
    // A cache that exists but cannot be read leaves the models in memory as they were, unlike a
    // missing file, which clears both.
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        qWarning().noquote() << "Failed to parse plist: " << cacheFilePath();
        return;
    }
    const QVariantMap map = root->toMap();
    for (const ZQCertificateType type : {ZQCertificateType::OATL, ZQCertificateType::EUTL}) {
        // Each list is stored under its own name, "OATL" or "EUTL"; a missing or malformed entry
        // clears that list alone.
        const QVariant entry = map.value(certificateTypeText(type));
        if (entry.typeId() == QMetaType::QVariantMap)
            installed(type) = ZQCertificateModel::fromDictionary(entry.toMap(), type);
        else
            installed(type).reset();
    }
}

void ZQCertificateManager::requestLatestCertificates(bool autoUpdate)
{
    for (const ZQCertificateType type : {ZQCertificateType::OATL, ZQCertificateType::EUTL}) {
        QPointer<ZQCertificateManager> self(this);
        // Success is not looked at: autoUpdateIfDue() goes through both lists after either answer,
        // and needs() is false for one whose server entry is still unknown.
        requestLatestCertificate(type, [self, autoUpdate](bool, const std::optional<QJsonObject>&) {
            if (self && autoUpdate)
                self->autoUpdateIfDue();
        });
    }
}

void ZQCertificateManager::requestLatestCertificate(ZQCertificateType type, RequestCompletion completion)
{
    QVariantMap params;
    if (type != ZQCertificateType::none)
        params.insert(QStringLiteral("type"), certificateTypeText(type));
    // Without a server address the completion is called inside this call, before it returns, so
    // callers must be ready for an immediate answer.
    const std::optional<QString> base = ZQServerConfig::consoleBaseURL();
    if (!base) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    // The completion is called even when the manager has gone by the time of the reply; only the
    // storing of the result depends on it.
    QPointer<ZQCertificateManager> self(this);
    ZQRequestServer::requestServer().requestWithUrlString(
        *base + kRequestPath, ZQRequestServerMethodType::get, params,
        [](QNetworkRequest& request) { request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json")); },
        [self, completion](const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error) {
            const std::optional<QJsonObject> reply = replyObject(response, error);
            const QJsonValue code = reply ? reply->value(QStringLiteral("code")) : QJsonValue();
            const QJsonValue result = reply ? reply->value(QStringLiteral("result")) : QJsonValue();
            // Success needs the number 200 in the reply's own "code" field and an object as
            // "result"; the text "200" does not count. The result object is passed on even when
            // the code is another.
            const bool success = code.isDouble() && code.toDouble() == 200 && result.isObject();
            std::optional<QJsonObject> resultObject;
            if (result.isObject())
                resultObject = result.toObject();
            if (success && self) {
                // The kind stored is the one the reply names.
                const QString kind = text(resultObject->value(QStringLiteral("type")));
                // A reply that names neither kind stores nothing, yet the completion still hears
                // success, so success alone does not prove that a server model changed.
                if (kind == QLatin1String("OATL"))
                    self->serverOATLModel = ZQCertificateModel::fromJson(*resultObject, ZQCertificateType::OATL);
                else if (kind == QLatin1String("EUTL"))
                    self->serverEUTLModel = ZQCertificateModel::fromJson(*resultObject, ZQCertificateType::EUTL);
            }
            if (completion)
                completion(success, resultObject);
        });
}

bool ZQCertificateManager::needs(ZQCertificateType type) const
{
    const std::optional<ZQCertificateModel>& latest = type == ZQCertificateType::EUTL ? serverEUTLModel : serverOATLModel;
    const std::optional<ZQCertificateModel>& have = type == ZQCertificateType::EUTL ? eutlCertificateModel : oatlCertificateModel;
    // Versions are compared for difference, not order: server "2" against installed "3" also asks
    // for a download. A list not installed is needed whatever its version, while an empty server
    // version never replaces an installed list.
    return latest && (!have || (!latest->version.isEmpty() && latest->version != have->version));
}

ZQCertificateManager::Needs ZQCertificateManager::needsUpdate() const
{
    return {needs(ZQCertificateType::OATL), needs(ZQCertificateType::EUTL)};
}

void ZQCertificateManager::autoUpdateIfDue()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const ZQCertificateType type : {ZQCertificateType::EUTL, ZQCertificateType::OATL}) {
        const std::optional<ZQCertificateModel>& have = installed(type);
        if (!have)
            continue;
        // A date that cannot be read counts as now, so such a list is not due and stays until it
        // is updated in another way.
        QDateTime saved = QDateTime::fromString(have->dateString, kDateFormat);
        if (!saved.isValid())
            saved = now;
        // Age alone is not enough: a list saved 31 days ago is fetched only if the server's
        // version differs, and one saved 29 days ago is left alone even then.
        if (now > saved.addSecs(kUpdateAgeSeconds) && needs(type))
            download(server(type), nullptr, nullptr);
    }
}

void ZQCertificateManager::downloadWithFollowUp(ZQCertificateType type)
{
    // Counted before the download starts, because a refused address answers inside the call and
    // comes straight back to downloadNextIfNeeded(); the count is what ends that loop.
    ++m_attempts[slot(type)];
    QPointer<ZQCertificateManager> self(this);
    download(server(type), nullptr, [self](const std::optional<QString>&, const std::optional<ZQRequestError>&) {
        if (self)
            self->downloadNextIfNeeded();
    });
}

void ZQCertificateManager::downloadNextIfNeeded()
{
    // One download at a time, each starting the next when it ends. If EUTL keeps failing, it is
    // tried three times and then OATL gets its turn; a list that was installed is no longer needed
    // and is passed over. The counts are not reset while the manager lives.
    for (const ZQCertificateType type : {ZQCertificateType::EUTL, ZQCertificateType::OATL})
        if (needs(type) && m_attempts[slot(type)] < kDownloadAttempts) {
            downloadWithFollowUp(type);
            return;
        }
}

void ZQCertificateManager::download(const std::optional<ZQCertificateModel>& model, Progress progress,
                                    DownloadCompletion completion)
{
    const QUrl address = model ? QUrl(model->filePath, QUrl::StrictMode) : QUrl();
    // The archive is stored under its own name in the certificate folder, never elsewhere; a list
    // of trusted certificates comes only over https (or from the loopback address in tests).
    const QString name = model ? QFileInfo(model->fileName).fileName() : QString();
    // The name must be a bare file name: "eu.zip" passes, while "../eu.zip" is refused because its
    // last part differs from the whole. Any refusal, a missing model included, is reported through
    // the completion before this returns.
    if (!model || !address.isValid() || address.host().isEmpty() || !ZQServerConfig::isAcceptedAddress(model->filePath) ||
        name.isEmpty() || name != model->fileName || name == QLatin1String("..") || name == QLatin1String(".")) {
        if (completion)
            completion(std::nullopt, createError());
        return;
    }
    const QString target = QDir(certificateFolderPath()).filePath(name);
    // An archive can still lie here under the same name, for instance one that did not unpack; it
    // goes to the trash, not straight to deletion.
    if (QFileInfo::exists(target))
        QFile::moveToTrash(target);
    QPointer<ZQCertificateManager> self(this);
    // A copy, because the caller's model may be a server member that a later reply overwrites;
    // what is recorded must be the entry whose archive was fetched.
    const ZQCertificateModel entry = *model;
    m_task = ZQDownloadManager::shared().download(
        address, target,
        [progress](double fraction) {
            qInfo().noquote() << "Download progress: " << fraction;
            if (progress)
                progress(fraction);
        },
        [self, entry, target, completion](const std::optional<QString>& file, const std::optional<ZQRequestError>& error) {
            // With the manager gone nothing is installed, but the caller still hears how the
            // transfer ended.
            if (self)
                self->finishDownload(entry, target, file, error, completion);
            else if (completion)
                completion(file, error);
        });
}

void ZQCertificateManager::finishDownload(ZQCertificateModel model, const QString& target, const std::optional<QString>& file,
                                          const std::optional<ZQRequestError>& error, const DownloadCompletion& completion)
{
    std::optional<ZQRequestError> failure = error;
    if (!failure) {
        const QFileInfo archive(target);
        // Only the lower-case suffix "zip" is unpacked. Any other file stays as downloaded, and
        // the entry is recorded with the server's address as its path.
        if (archive.suffix() == QLatin1String("zip")) {
            // Only the last suffix is dropped, so "eu.v2.zip" unpacks into the folder "eu.v2"
            // beside it.
            const QString folder = archive.absolutePath() + QLatin1Char('/') + archive.completeBaseName();
            QString why;
            if (ZQZipArchive::unzipFileAtPath(target, folder, &why)) {
                const QStringList listing =
                    QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
                // The first entry found becomes the list's folder: an archive holding the one
                // folder "certs" is recorded as "eu.v2/certs". The order is unsorted, so an
                // archive should hold a single top entry. An empty one leaves the address as the
                // path.
                if (!listing.isEmpty())
                    model.filePath = QDir(folder).filePath(listing.first());
                QFile::moveToTrash(target);
            } else {
                // A list that does not unpack is not installed: the one recorded stays, and the
                // update says why it failed.
                qWarning().noquote() << "The trust list could not be unpacked:" << why;
                failure = ZQRequestError{QNetworkReply::UnknownContentError, 0, {},
                                         QStringLiteral("The downloaded list could not be unpacked.")};
            }
        }
    }
    // The order matters: applyTrustedFolders() works from the models in memory, and these are
    // refreshed from the cache just written. If the write failed, they go back to what the disk
    // still holds.
    if (!failure) {
        saveCertificateModel(model);
        loadLocalCertificates();
        applyTrustedFolders();
    }
    // When unpacking failed, the file and the failure are both passed, so callers must judge by
    // the error and not by the file.
    if (completion)
        completion(file, failure);
}

void ZQCertificateManager::saveCertificateModel(const ZQCertificateModel& model)
{
    qInfo().noquote() << "Saving certificate model to plist at path: " + cacheFilePath();
    if (model.type == ZQCertificateType::none)
        return;
    // Starts from what the cache already holds, so that saving one list keeps the other's entry; a
    // missing or unreadable cache starts from an empty map.
    QVariantMap root;
    QFile existing(cacheFilePath());
    if (existing.open(QIODevice::ReadOnly)) {
        const std::optional<QVariant> read = readPropertyList(existing.readAll());
        if (read && read->typeId() == QMetaType::QVariantMap)
            root = read->toMap();
    }
    ZQCertificateModel saved = model;
    // The time is stamped on the copy at each save, and autoUpdateIfDue() later measures the
    // list's age from it.
    saved.dateString = QDateTime::currentDateTime().toString(kDateFormat);
    root.insert(certificateTypeText(model.type), saved.dictionary());
    // QSaveFile puts the new content in place only on commit(), so a failed write leaves the
    // earlier cache intact.
    QSaveFile file(cacheFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(writePropertyList(root)) < 0 || !file.commit())
        qWarning().noquote() << "Failed to save certificate plist: " + file.errorString();
}

void ZQCertificateManager::applyTrustedFolders()
{
    const SettingsManager& settings = SettingsManager::sharedInstance();
    for (const ZQCertificateType type : {ZQCertificateType::EUTL, ZQCertificateType::OATL}) {
        const std::optional<ZQCertificateModel>& have = installed(type);
        // A path that is still a server address does not exist on disk, so a list that was never
        // unpacked is skipped here.
        if (!have || !QFileInfo::exists(have->filePath))
            continue;
        const QString folder = certificateKitFolderName(type);
        // The kit keeps what it has under a name: the list's folder as it now stands replaces it,
        // so an updated list drops the certificates it no longer holds.
        TPDFSignatureCertificate::removeSignCertTrustedFolder(have->filePath, folder);
        // The removal above happens whatever the setting is, so calling this after the user turns
        // a list off is enough to withdraw it.
        if (type == ZQCertificateType::EUTL ? settings.loadEUTLCertificates : settings.loadOATLCertificates)
            TPDFSignatureCertificate::setSignCertTrustedFolder(have->filePath, folder);
    }
}

void ZQCertificateManager::cancelDownload()
{
    // The pointer is null before the first download and again once the task object is destroyed;
    // cancelling then does nothing.
    if (m_task)
        m_task->cancel();
}
