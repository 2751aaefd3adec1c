/*
 * Turns the advertisement part of a promotion reply into a list of shared entries, each keeping
 * its dictionary unchanged. The list sits in one process-wide instance and is replaced whole or
 * not at all.
 */
#include "promotions/ZQAdsInfoManager.h"

ZQAdsInfoManager& ZQAdsInfoManager::shared()
{
    static ZQAdsInfoManager manager;
    return manager;
}

bool ZQAdsInfoManager::updateWithPromotionDictionary(const QVariantMap& promotion)
{
    const QVariant ads = promotion.value(QStringLiteral("adsInfo"));
    if (ads.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant content = ads.toMap().value(QStringLiteral("content"));
    if (content.typeId() != QMetaType::QVariantList)
        return false;
    // Filled aside and moved in at the end, so one bad entry leaves the old list untouched. An
    // empty "content" list is valid and empties it.
    QList<std::shared_ptr<ZQAdsInfo>> list;
    for (const QVariant& entry : content.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return false;
        auto info = std::make_shared<ZQAdsInfo>();
        info->infoDict = entry.toMap();
        list.append(std::move(info));
    }
    adsInfoArrM = std::move(list);
    return true;
}
