#pragma once

#include <QList>
#include <QVariantMap>

#include <memory>

// One house advertisement of the promotion content, as the server gave it.
class ZQAdsInfo {
public:
    QVariantMap infoDict;
};

// The house advertisements of the last promotion reply, in the reply's order.
class ZQAdsInfoManager {
public:
    static ZQAdsInfoManager& shared();

    QList<std::shared_ptr<ZQAdsInfo>> adsInfoArrM;

    // Takes the "content" list of a promotion dictionary's "adsInfo" entry in place of the
    // list held; a dictionary without it, or with anything but a list of dictionaries there,
    // leaves the list as it was. True when the list was replaced.
    bool updateWithPromotionDictionary(const QVariantMap& promotion);
};
