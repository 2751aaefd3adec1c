/*
 * Turns raw numbers into the promotion enumerations, names an application to the server and
 * records which application is asking. The raw conversions share one range check, while the base
 * address and the dark test are passed on to the app-wide configuration and appearance classes.
 */
#include "promotions/ZQAdvertisementConfig.h"

#include "shell/ZQServerConfig.h"
#include "tools/ZQAppearance.h"

#include <QStringList>
#include <QUrl>

namespace {
// Accepts 0 to last, both included: with last 3, raw 3 converts and raw 4 gives none. This suits
// enumerations numbered from 0 without gaps, and a caller's last must grow with its enumeration.
template <typename E>
std::optional<E> make(int raw, int last)
{
    if (raw < 0 || raw > last)
        return std::nullopt;
    return E(raw);
}
}  // namespace

std::optional<ZQAdvertisementAppNameType> makeAppNameType(int raw)
{
    return make<ZQAdvertisementAppNameType>(raw, 20);
}
std::optional<ZQAdvertisementPlatformType> makePlatformType(int raw)
{
    return make<ZQAdvertisementPlatformType>(raw, 3);
}
std::optional<ZQAdvertisementSubscribeType> makeSubscribeType(int raw)
{
    return make<ZQAdvertisementSubscribeType>(raw, 3);
}
std::optional<ZQAdvertisementLanguageType> makeLanguageType(int raw)
{
    return make<ZQAdvertisementLanguageType>(raw, 3);
}
std::optional<ZQAdvertisementActionType> makeActionType(int raw)
{
    return make<ZQAdvertisementActionType>(raw, 2);
}

QString appNameString(ZQAdvertisementAppNameType type)
{
    // Indexed by the enumeration's number, so the order must match the declaration: PaxiloMacPro
    // is 16 and picks the seventeenth name. An index outside the list gives an empty string.
    static const QStringList names{
        "Sundrik",           "SundrikPro",           "SundrikDMG",
        "CalvenorScreen",    "CalvenorScreenPro",    "CalvenorScreenDMG",
        "CalvenorEditorMac", "CalvenorEditorMacPro", "CalvenorEditorMacDMG",
        "CalvenorConverterMac", "CalvenorConverterMacPro", "CalvenorConverterMacDMG",
        "CalvenorPlayerMac", "CalvenorPlayerMacPro", "CalvenorPlayerMacDMG",
        "PaxiloMac",         "PaxiloMacPro",         "PaxiloMacDMG",
        "PaxiloIOS",         "PaxiloIOSPro",         "OrloPDFEditor",
    };
    return names.value(int(type));
}

void ZQAdvertisementConfig::initParametersWithAppName(ZQAdvertisementAppNameType name,
                                                      ZQAdvertisementSubscribeType subscribe,
                                                      ZQAdvertisementPlatformType platformType)
{
    appName = name;
    subscribeType = subscribe;
    platform = platformType;
}

QString ZQAdvertisementConfig::activityBaseURL()
{
    const std::optional<QString> base = ZQServerConfig::baseURLWithPort(ZQServerConfig::kPromotionBaseKey, 3018);
    return base.value_or(QString());
}

bool ZQAdvertisementConfig::isDarkModel()
{
    return ZQAppearance::isDarkMode();
}
