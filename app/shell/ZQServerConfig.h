#pragma once

#include <QString>

#include <optional>

// The addresses of the maker's services, kept as settings with registered defaults. Each base is
// a scheme and a host without a trailing slash. Only https bases are used, except plain http to
// the loopback address (127.0.0.1 or ::1), which the tests serve; any other base is refused with
// a warning in the log, and a request to it fails without being sent.
class ZQServerConfig {
public:
    static inline const QString kMemberBaseKey = QStringLiteral("ZQMemberServiceBaseURL");
    static inline const QString kConsoleBaseKey = QStringLiteral("ZQConsoleServiceBaseURL");
    static inline const QString kWebBaseKey = QStringLiteral("ZQWebSiteBaseURL");
    static inline const QString kSigningBaseKey = QStringLiteral("ZQSigningRequestBaseURL");
    static inline const QString kDownloadBaseKey = QStringLiteral("ZQDownloadServerBaseURL");
    // The configuration and promotion servers, reached on port 3018 unless the base names a port.
    static inline const QString kConfigBaseKey = QStringLiteral("ZQConfigServiceBaseURL");
    static inline const QString kPromotionBaseKey = QStringLiteral("ZQPromotionServiceBaseURL");
    // The host whose reachability tells whether the account actions can go on.
    static inline const QString kProbeHostKey = QStringLiteral("ZQNetworkProbeHost");

    static void registerDefaults();

    static std::optional<QString> memberBaseURL() { return baseURL(kMemberBaseKey); }
    static std::optional<QString> consoleBaseURL() { return baseURL(kConsoleBaseKey); }
    static std::optional<QString> webBaseURL() { return baseURL(kWebBaseKey); }
    static std::optional<QString> signingBaseURL() { return baseURL(kSigningBaseKey); }
    static std::optional<QString> downloadBaseURL() { return baseURL(kDownloadBaseKey); }
    static std::optional<QString> configBaseURL() { return baseURL(kConfigBaseKey); }
    static std::optional<QString> promotionBaseURL() { return baseURL(kPromotionBaseKey); }
    static QString probeHost();
    // The base of that setting with the port: its own when it names one, else the given one.
    static std::optional<QString> baseURLWithPort(const QString& key, int defaultPort);

    // The base stored under the key (its default when none is stored), or none when it is not an
    // address this app sends to.
    static std::optional<QString> baseURL(const QString& key);
    // Whether a base or full address may be used: https with a host, or http to the loopback.
    static bool isAcceptedAddress(const QString& address);
};
