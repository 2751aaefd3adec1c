#pragma once

#include <QString>

#include <optional>

// The maker's applications and editions; each value names one application to the promotion server.
enum class ZQAdvertisementAppNameType : int {
    Sundrik = 0,
    SundrikPro,
    SundrikDMG,
    CalvenorScreen,
    CalvenorScreenPro,
    CalvenorScreenDMG,
    CalvenorEditorMac,
    CalvenorEditorMacPro,
    CalvenorEditorMacDMG,
    CalvenorConverterMac,
    CalvenorConverterMacPro,
    CalvenorConverterMacDMG,
    CalvenorPlayerMac,
    CalvenorPlayerMacPro,
    CalvenorPlayerMacDMG,
    PaxiloMac,
    PaxiloMacPro,
    PaxiloMacDMG,
    PaxiloIOS,
    PaxiloIOSPro,
    OrloPDFEditor,
};
enum class ZQAdvertisementPlatformType : int { unknown = 0, mac = 1, ios = 2, gnuLinux = 3 };
enum class ZQAdvertisementSubscribeType : int { free = 0, subscribe = 1, lifetime = 2, trial = 3 };
enum class ZQAdvertisementLanguageType : int { system = 0, english = 1, simplifiedChinese = 2, traditionalChinese = 3 };
enum class ZQAdvertisementActionType : int { none = 0, open = 1, close = 2 };

// The value of a raw number; none outside each enumeration's range.
std::optional<ZQAdvertisementAppNameType> makeAppNameType(int raw);
std::optional<ZQAdvertisementPlatformType> makePlatformType(int raw);
std::optional<ZQAdvertisementSubscribeType> makeSubscribeType(int raw);
std::optional<ZQAdvertisementLanguageType> makeLanguageType(int raw);
std::optional<ZQAdvertisementActionType> makeActionType(int raw);
// The identifier the promotion server knows the application by.
QString appNameString(ZQAdvertisementAppNameType type);

// Which application asks the promotion server, and the app-wide test for the dark appearance.
class ZQAdvertisementConfig {
public:
    bool isDebug = false;
    ZQAdvertisementAppNameType appName = ZQAdvertisementAppNameType::PaxiloMacPro;
    ZQAdvertisementPlatformType platform = ZQAdvertisementPlatformType::gnuLinux;
    ZQAdvertisementSubscribeType subscribeType = ZQAdvertisementSubscribeType::free;
    ZQAdvertisementLanguageType language = ZQAdvertisementLanguageType::system;

    void initParametersWithAppName(ZQAdvertisementAppNameType name, ZQAdvertisementSubscribeType subscribe,
                                   ZQAdvertisementPlatformType platformType);

    // "https://" and the promotion server's host, port 3018; empty when the setting is refused.
    static QString activityBaseURL();
    // The app's own appearance state (ZQAppearance), asked afresh on every call.
    static bool isDarkModel();
    template <typename T>
    static T adapterDarkWithLight(T light, T dark)
    {
        return isDarkModel() ? dark : light;
    }
};
