/*
 * Fetches the promotion list, keeps the first accepted record, and picks texts and pictures for
 * the current language and appearance. A fetch builds the address from the configured app name and
 * hands the GET to the request server; status, content type and JSON are judged on its worker. The
 * result then moves to the main thread, where handleReply and parseDataWithData filter the
 * elements and their time-limited entries and fill info. The configuration must be set before the
 * first fetch, because the app name goes into the request and is matched against the answer.
 */
#include "promotions/ZQAdvertisementManager.h"

#include "platform/MainQueue.h"
#include "preferences/SettingsManager.h"
#include "promotions/ZQAdvertisementRequestServer.h"
#include "promotions/ZQPromotionText.h"
#include "shell/PropertyList.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQTools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QSaveFile>
#include <QUrlQuery>


namespace {

// Compared exactly with the reply's type, which the request server has already stripped of
// parameters and lowered, so entries must be lower case and carry no charset.
const QList<QByteArray>& acceptedContentTypes()
{
    static const QList<QByteArray> types{"application/json", "text/html", "text/json",
                                         "text/javascript", "text/plain", "image/gif"};
    return types;
}

// Milliseconds since the Unix epoch, the unit in which canShowWithData compares an entry's start
// and end.
qint64 nowMilliseconds()
{
    return qint64(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 * 1000.0);
}

// Replaces a slot's entries with those that may show now. An absent slot or one without content
// stays as it is; a slot whose entries all drop out keeps an empty list, so readers have to test
// for emptiness as well.
void filterSlot(const ZQAdvertisementManager& manager, std::optional<ZQAdvertisementItem>& slot)
{
    if (slot && slot->content)
        slot->content = manager.canShowWithData(*slot->content);
}

}  // namespace

ZQAdvertisementManager& ZQAdvertisementManager::manager()
{
    // Allocated once and not deleted, so a reply that arrives late during shutdown still finds its
    // this pointer valid.
    static ZQAdvertisementManager* shared = new ZQAdvertisementManager;
    return *shared;
}

void ZQAdvertisementManager::initConfigWithAppName(ZQAdvertisementAppNameType name,
                                                   ZQAdvertisementSubscribeType subscribe,
                                                   ZQAdvertisementPlatformType platform)
{
    configuration.initParametersWithAppName(name, subscribe, platform);
}

// Prefers the short version as it stands and falls back to the build number with its dots removed:
// a build of "1.2.3" alone gives "123". A value that is not a string counts as missing, and with
// neither present the result is empty.
QString ZQAdvertisementManager::requestVersion(const QVariantMap& bundleInfo)
{
    const QVariant shortVersion = bundleInfo.value(QStringLiteral("CFBundleShortVersionString"));
    if (shortVersion.typeId() == QMetaType::QString && !shortVersion.toString().isEmpty())
        return shortVersion.toString();
    const QVariant build = bundleInfo.value(QStringLiteral("CFBundleVersion"));
    return build.typeId() == QMetaType::QString ? build.toString().remove(QLatin1Char('.')) : QString();
}

QString ZQAdvertisementManager::getLocalVersion()
{
    return QCoreApplication::applicationVersion();
}

std::optional<QString> ZQAdvertisementManager::requestAddress() const
{
    const std::optional<QString> base = ZQServerConfig::baseURLWithPort(ZQServerConfig::kPromotionBaseKey, 3018);
    if (!base)
        return std::nullopt;
    QUrlQuery query;
    const QString version =
        requestVersion({{QStringLiteral("CFBundleShortVersionString"), QCoreApplication::applicationVersion()}});
    // Values are percent-encoded before they enter the query because QUrlQuery leaves a plain plus
    // sign alone, which many servers read as a space: "1.2+3" goes out as "1.2%2B3".
    query.addQueryItem(QStringLiteral("app_name"), QString::fromLatin1(QUrl::toPercentEncoding(applicationIdentifier())));
    query.addQueryItem(QStringLiteral("app_version"), QString::fromLatin1(QUrl::toPercentEncoding(version)));
    return *base + QStringLiteral("/api/advertise-new?") + query.toString(QUrl::FullyEncoded);
}

void ZQAdvertisementManager::fetchDataWithCompletion(Completion completion)
{
    fetchDataWithResponseObjectWithCompletion(
        [completion = std::move(completion)](const std::shared_ptr<ZQAdvertisementInfo>& record,
                                             const std::optional<QJsonValue>&, const std::optional<QString>& error) {
            if (completion)
                completion(record, error);
        });
}

// An answer from memory or a refused address runs the completion before this method returns, while
// a network answer arrives later on the main thread, so callers must cope with both. Calls made
// before the first answer is processed start a request of their own. The request's callback
// captures this, so the instance must outlive it.
void ZQAdvertisementManager::fetchDataWithResponseObjectWithCompletion(ResponseCompletion completion)
{
    // handleReply sets this once a list has been processed, not after a failure, so a failed fetch
    // can be repeated. The raw reply is not kept for this path, and info is still the empty record
    // it started with if no element was accepted.
    if (didFetchDataFinish) {
        if (completion)
            completion(info, std::nullopt, std::nullopt);
        return;
    }
    const std::optional<QString> address = requestAddress();
    if (!address) {
        handleReply(std::nullopt, QStringLiteral("The promotion server's address is refused."), completion);
        return;
    }
    ZQAdvertisementRequestServer::shared().get(
        QUrl(*address, QUrl::StrictMode), {}, kTimeoutMilliseconds, kMaxReplyBytes,
        [this, completion = std::move(completion)](const ZQPromotionHttpReply& reply) {
            std::optional<QJsonValue> object;
            std::optional<QString> error;
            // Tested first because a failed transport also has status 0, which the next test would
            // report as a server status. Redirects are not followed, so a 302 ends up as a status
            // error here.
            if (reply.transportFailed) {
                error = reply.errorDescription;
            } else if (reply.status < 200 || reply.status > 299) {
                error = QStringLiteral("The promotion server answered with status %1.").arg(reply.status);
            } else if (!acceptedContentTypes().contains(reply.contentType)) {
                error = QStringLiteral("The promotion server answered with an unexpected content type.");
            } else {
                QJsonParseError parse;
                const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parse);
                if (parse.error != QJsonParseError::NoError)
                    error = parse.errorString();
                else
                    object = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
            }
            // This callback runs on the network worker, while handleReply writes info, infoDict
            // and didFetchDataFinish without a lock, so it has to be queued to the main thread.
            orlo::MainQueue::async([this, object, error, completion] { handleReply(object, error, completion); });
        });
}

void ZQAdvertisementManager::handleReply(const std::optional<QJsonValue>& reply, const std::optional<QString>& error,
                                         const ResponseCompletion& completion)
{
    // A failure leaves info, infoDict and didFetchDataFinish untouched, so the next fetch asks the
    // server again.
    if (error || !reply) {
        if (completion)
            completion(nullptr, reply, error);
        return;
    }
    QVariantList list;
    if (reply->isObject()) {
        const QJsonObject object = reply->toObject();
        // Stored before the list is examined, so a reply without a list replaces the dictionary
        // too.
        infoDict = object.toVariantMap();
        // Without the key the caller gets neither a record nor an error, and didFetchDataFinish is
        // not set, so the next fetch asks again.
        if (!object.contains(QStringLiteral("list"))) {
            if (completion)
                completion(nullptr, reply, std::nullopt);
            return;
        }
        // A list that is no array of objects holds nothing to show.
        for (const QJsonValue& element : object.value(QStringLiteral("list")).toArray())
            if (element.isObject())
                list.append(element.toObject().toVariantMap());
    }
    // parseDataWithData calls this lambda before it returns, which is what makes capturing the
    // locals by reference valid.
    parseDataWithData(list, true, [&](const QList<std::shared_ptr<ZQAdvertisementInfo>>& records) {
        if (!records.isEmpty()) {
            // The server's order decides which record is kept; later accepted ones are dropped
            // here.
            info = records.first();
            if (completion)
                completion(info, reply, std::nullopt);
        }
        didFetchDataFinish = true;
    });
}

void ZQAdvertisementManager::parseDataWithData(
    const QVariantList& list, bool isNeedLocalComparison,
    const std::function<void(const QList<std::shared_ptr<ZQAdvertisementInfo>>&)>& completion)
{
    QList<std::shared_ptr<ZQAdvertisementInfo>> result;
    for (const QVariant& value : list) {
        const QVariantMap element = value.toMap();
        if (!isNeedLocalComparison || !allowLoadDataWithData(element))
            continue;
        // The record travels as text inside the element and is decoded in a second step; a detail
        // that is not a string is decoded as empty bytes.
        const QVariant detail = element.value(QStringLiteral("detail"));
        const QByteArray text = detail.typeId() == QMetaType::QString ? detail.toString().toUtf8() : QByteArray();
        std::optional<ZQAdvertisementInfo> record = ZQAdvertisementInfo::decode(text);
        if (!record || !allowLoadContentDataWithData(*record))
            continue;
        // allowLoadItemData filters the record in place and returns a reference to it, so the move
        // empties the loop's own variable, which must not be read afterwards.
        result.append(std::make_shared<ZQAdvertisementInfo>(std::move(allowLoadItemData(*record))));
    }
    // The list is saved as received, refused elements included, and only if at least one was
    // accepted, so an answer with nothing usable leaves the earlier file in place. A failed save
    // does not keep the records from the completion.
    if (!result.isEmpty())
        ZQAdvertisementCache::shared().saveList(list);
    if (completion)
        completion(result);
}

// Accepts an element whose status is the number 1 and whose app_name equals this app's identifier,
// case included. The type test matters because QVariant would also convert a text "1" or a true to
// 1.0; both are refused.
bool ZQAdvertisementManager::allowLoadDataWithData(const QVariantMap& element) const
{
    const QVariant status = element.value(QStringLiteral("status"));
    const int type = status.typeId();
    const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    const QVariant name = element.value(QStringLiteral("app_name"));
    return number && status.toDouble() == 1.0 && name.typeId() == QMetaType::QString &&
           name.toString() == applicationIdentifier();
}

ZQAdvertisementInfo& ZQAdvertisementManager::allowLoadItemData(ZQAdvertisementInfo& record) const
{
    if (record.recommondContent) {
        filterSlot(*this, record.recommondContent->recommondContentOther);
        filterSlot(*this, record.recommondContent->recommondContentPaxilo);
    }
    filterSlot(*this, record.loginViewContent);
    filterSlot(*this, record.userViewInfoContent);
    filterSlot(*this, record.betaGift2025);
    return record;
}

// The time window excludes both its ends: with start 1000 and end 2000 an entry shows from 1001 to
// 1999. A time that cannot be read as a decimal integer hides the entry. The result keeps the
// order and shares the entry objects with the input.
QList<std::shared_ptr<ZQAdvertisementItemInfo>> ZQAdvertisementManager::canShowWithData(
    const QList<std::shared_ptr<ZQAdvertisementItemInfo>>& entries) const
{
    QList<std::shared_ptr<ZQAdvertisementItemInfo>> shown;
    for (const std::shared_ptr<ZQAdvertisementItemInfo>& entry : entries) {
        if (!entry || !ZQPromotionText::isOn(entry->show))
            continue;
        // A missing start counts as 0 and has therefore long passed.
        const std::optional<qint64> start = ZQPromotionText::decimalInteger(entry->startTime.value_or(QStringLiteral("0")));
        if (!start || *start >= nowMilliseconds())
            continue;
        // A missing end also counts as 0, which is long over, so an entry without an end time is
        // not shown.
        const std::optional<qint64> end = ZQPromotionText::decimalInteger(entry->endTime.value_or(QStringLiteral("0")));
        if (!end || *end <= nowMilliseconds())
            continue;
        if (entry->subscriptionType == QStringLiteral("1"))
            continue;
        shown.append(entry);
    }
    return shown;
}

// True if newVersion is not older than nowVersion, judged on the pieces both have. Pieces are
// compared as numbers, not as text: "1.9" against "1.10" gives 9 < 10 and true, "2.0" against
// "1.9" gives 2 > 1 and false. If the common pieces are equal the answer is true, as for "1.2"
// against "1.2.5".
bool ZQAdvertisementManager::compareVersionWithNowVersion(const QString& nowVersion, const QString& newVersion)
{
    const QStringList now = nowVersion.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList next = newVersion.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const qsizetype count = std::min(now.size(), next.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A piece that is no number counts as 0.
        const qint64 current = ZQPromotionText::decimalInteger(now[i]).value_or(0);
        const qint64 candidate = ZQPromotionText::decimalInteger(next[i]).value_or(0);
        if (current < candidate)
            return true;
        if (current > candidate)
            return false;
    }
    return true;
}

ZQAdvertisementCache& ZQAdvertisementCache::shared()
{
    // Built in a lambda so that kFilePath is set before a caller sees the object; saving and
    // loading both rely on it.
    static ZQAdvertisementCache* cache = [] {
        auto* made = new ZQAdvertisementCache;
        made->kFilePath = QDir(ZQDataManager::tempFolderURL(false).toLocalFile())
                              .filePath(QStringLiteral("Advertisement/advertisement.plist"));
        return made;
    }();
    return *cache;
}

bool ZQAdvertisementCache::saveList(const QVariantList& list) const
{
    // The app's temporary folder is the user's own (mode 0700), unlike the system's shared one.
    ZQDataManager::tempFolderURL(true);
    // QSaveFile does not create folders, so the target's folder has to exist first.
    QDir().mkpath(QFileInfo(kFilePath).path());
    QSaveFile file(kFilePath);
    // The chain stops at the first failure. QSaveFile writes to a temporary file and replaces the
    // target in commit, so a failed write leaves the previous list intact.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(writePropertyList(list)) >= 0 && file.commit();
    return written;
}

// A missing file, an unreadable one and one whose top value is no list all give an empty list, so
// a caller cannot tell them from a saved empty list. Elements that are no maps are dropped.
QVariantList ZQAdvertisementCache::loadList() const
{
    QFile file(kFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QVariant> value = readPropertyList(file.readAll());
    if (!value || value->typeId() != QMetaType::QVariantList)
        return {};
    QVariantList list;
    for (const QVariant& element : value->toList())
        if (element.typeId() == QMetaType::QVariantMap)
            list.append(element);
    return list;
}

QString ZQAdvertisementModelTransition::getLanguageType()
{
    return ZQTools::getLanguageType();
}

// The in-app setting decides: 3 takes zh_TW, 2 takes zh_CN, 0 goes by the system language and
// other values take en. If the chosen text is missing the result is empty, even when another
// language has one.
QString ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(const std::optional<Language>& language)
{
    if (!language)
        return {};
    const std::optional<QString>* chosen = &language->en;
    switch (SettingsManager::sharedInstance().language) {
    case 3:
        chosen = &language->zh_TW;
        break;
    case 2:
        chosen = &language->zh_CN;
        break;
    // System identifiers are compared whole; one that is not listed, such as "fr-FR", keeps the en
    // text chosen above.
    case 0: {
        const QString system = getLanguageType();
        if (system == QLatin1String("zh-Hans-CN") || system == QLatin1String("zh-Hans"))
            chosen = &language->zh_CN;
        else if (system == QLatin1String("zh-Hans-TW") || system == QLatin1String("zh-Hant-CN") ||
                 system == QLatin1String("zh-Hant"))
            chosen = &language->zh_TW;
        break;
    }
    default:
        break;
    }
    return chosen->value_or(QString());
}

// The picture for the appearance and highlight state comes first, then the one for the language. A
// highlighted picture in dark mode tries hover_Dark and, if that is missing or empty, goes
// straight to the language picture without trying normal_Dark.
QString ZQAdvertisementModelTransition::transitionImagePathWithImage(
    const std::optional<ZQAdvertisementItemInfo::Image>& image, bool highlight)
{
    if (!image)
        return {};
    const bool dark = ZQAdvertisementConfig::isDarkModel();
    const std::optional<QString>& chosen = dark ? (highlight ? image->hover_Dark : image->normal_Dark)
                                                : (highlight ? image->hover_Light : image->normal_Light);
    if (chosen && !chosen->isEmpty())
        return *chosen;
    return transitionLanguageWithLangeuage(Language{image->en, image->zh_TW, image->zh_CN});
}

// Local time for display; the digits follow the default locale, so the text is not a fixed format
// to parse back.
QString ZQAdvertisementTimeStampConversion::currentDateString()
{
    return QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ZQAdvertisementTimeStampConversion::currentTimeStamp()
{
    return QString::number(nowMilliseconds());
}
