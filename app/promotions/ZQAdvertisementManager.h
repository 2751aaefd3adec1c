#pragma once

#include "promotions/ZQAdvertisementConfig.h"
#include "promotions/ZQAdvertisementInfo.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The promotion content of the promotion server: fetched once per run (a fetch after an answered
// one is answered from memory), decoded, filtered to the entries that may show now, and the first
// accepted record kept in `info` for the screens. Main thread; the request runs on the network
// worker and its reply comes back to the main thread.
class ZQAdvertisementManager {
public:
    using ResponseCompletion = std::function<void(const std::shared_ptr<ZQAdvertisementInfo>& record,
                                                  const std::optional<QJsonValue>& reply,
                                                  const std::optional<QString>& error)>;
    using Completion = std::function<void(const std::shared_ptr<ZQAdvertisementInfo>& record,
                                          const std::optional<QString>& error)>;

    static inline constexpr int kTimeoutMilliseconds = 20000;
    // A reply larger than this is refused unread.
    static inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

    static ZQAdvertisementManager& manager();
    ZQAdvertisementManager() = default;

    ZQAdvertisementConfig configuration;
    std::shared_ptr<ZQAdvertisementInfo> info = std::make_shared<ZQAdvertisementInfo>();
    // The last reply's dictionary as the server sent it.
    QVariantMap infoDict;
    bool didFetchDataFinish = false;

    void initConfigWithAppName(ZQAdvertisementAppNameType name, ZQAdvertisementSubscribeType subscribe,
                               ZQAdvertisementPlatformType platform);
    QString applicationIdentifier() const { return appNameString(configuration.appName); }

    void fetchDataWithResponseObjectWithCompletion(ResponseCompletion completion);
    void fetchDataWithCompletion(Completion completion);
    // The request's address; none when the server setting is refused.
    std::optional<QString> requestAddress() const;
    // The reply handling, on the main thread: a transport or format failure carries an error.
    void handleReply(const std::optional<QJsonValue>& reply, const std::optional<QString>& error,
                     const ResponseCompletion& completion);

    void parseDataWithData(const QVariantList& list, bool isNeedLocalComparison,
                           const std::function<void(const QList<std::shared_ptr<ZQAdvertisementInfo>>&)>& completion);
    bool allowLoadDataWithData(const QVariantMap& element) const;
    bool allowLoadContentDataWithData(const ZQAdvertisementInfo&) const { return true; }
    ZQAdvertisementInfo& allowLoadItemData(ZQAdvertisementInfo& record) const;
    QList<std::shared_ptr<ZQAdvertisementItemInfo>> canShowWithData(
        const QList<std::shared_ptr<ZQAdvertisementItemInfo>>& entries) const;

    // The version text the request sends.
    static QString requestVersion(const QVariantMap& bundleInfo);
    static QString getLocalVersion();
    static bool compareVersionWithNowVersion(const QString& nowVersion, const QString& newVersion);
};

// The server's last accepted list, as it came, in the per-user temporary folder.
class ZQAdvertisementCache {
public:
    static ZQAdvertisementCache& shared();
    QString kFilePath;

    bool saveList(const QVariantList& list) const;
    QVariantList loadList() const;
};

// Picks a promotion text for the in-app language and a picture for the appearance.
class ZQAdvertisementModelTransition {
public:
    static QString transitionLanguageWithLangeuage(const std::optional<Language>& language);
    static QString transitionImagePathWithImage(const std::optional<ZQAdvertisementItemInfo::Image>& image,
                                                bool highlight);
    static QString getLanguageType();
};

class ZQAdvertisementTimeStampConversion {
public:
    static QString currentDateString();
    static QString currentTimeStamp();
};
