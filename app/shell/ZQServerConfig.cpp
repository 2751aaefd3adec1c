/*
 * Resolves service addresses from the settings and lets through only those that may be used. Each
 * lookup goes through stored(), which falls back to the built-in table; baseURL() then strips
 * trailing slashes and checks the result with isAcceptedAddress(). Callers get no value for an
 * empty or refused base, so they must handle that case before building a request.
 */
#include "shell/ZQServerConfig.h"

#include "platform/SettingsStore.h"

#include <QHostAddress>
#include <QUrl>
#include <QVariantMap>
#include <QtDebug>

namespace {
const QVariantMap& defaults()
{
    // Built at first use and shared by registerDefaults() and stored(), so both work from the same
    // values.
    static const QVariantMap values{
        {ZQServerConfig::kMemberBaseKey, QStringLiteral("https://member.orlopdf.org")},
        {ZQServerConfig::kConsoleBaseKey, QStringLiteral("https://console.orlopdf.org")},
        {ZQServerConfig::kWebBaseKey, QStringLiteral("https://www.orlopdf.org")},
        {ZQServerConfig::kSigningBaseKey, QStringLiteral("https://sign.orlopdf.org")},
        {ZQServerConfig::kDownloadBaseKey, QStringLiteral("https://download.orlopdf.org")},
        {ZQServerConfig::kConfigBaseKey, QStringLiteral("https://config.orlopdf.org")},
        {ZQServerConfig::kPromotionBaseKey, QStringLiteral("https://promotion.orlopdf.org")},
        {ZQServerConfig::kProbeHostKey, QStringLiteral("www.orlopdf.org")},
    };
    return values;
}

// The stored value, else the registered default, else the built-in one (also before launch has
// registered the defaults).
QString stored(const QString& key)
{
    const QVariant value = orlo::SettingsStore::standard().value(key);
    // An empty stored string is still a valid value, so it does not fall back to the default;
    // baseURL() then answers none.
    return (value.isValid() ? value.toString() : defaults().value(key).toString()).trimmed();
}
}  // namespace

void ZQServerConfig::registerDefaults()
{
    orlo::SettingsStore::standard().registerDefaults(defaults());
}

QString ZQServerConfig::probeHost()
{
    return stored(kProbeHostKey);
}

bool ZQServerConfig::isAcceptedAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // User info is refused even over https, so a base cannot carry a name or password.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Only a numeric address parses here, so the name localhost over plain http is refused.
    const QHostAddress host(url.host());
    return host == QHostAddress(QHostAddress::LocalHost) || host == QHostAddress(QHostAddress::LocalHostIPv6);
}

std::optional<QString> ZQServerConfig::baseURL(const QString& key)
{
    QString base = stored(key);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // An empty base is a setting left blank and gives no warning, unlike a refused one.
    if (base.isEmpty())
        return std::nullopt;
    if (!isAcceptedAddress(base)) {
        qWarning().noquote() << QStringLiteral("ZQServerConfig: the address under %1 is refused: only https, or http "
                                               "to 127.0.0.1 or ::1, is used")
                                    .arg(key);
        return std::nullopt;
    }
    return base;
}

std::optional<QString> ZQServerConfig::baseURLWithPort(const QString& key, int defaultPort)
{
    const std::optional<QString> base = baseURL(key);
    if (!base)
        return std::nullopt;
    // QUrl gives -1 when no port is written out, even for https. With 3018 as the default, a base
    // without a port gets ":3018" appended, while one that names 8080 comes back unchanged.
    if (QUrl(*base).port() != -1)
        return base;
    return *base + QLatin1Char(':') + QString::number(defaultPort);
}
