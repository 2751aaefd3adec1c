#include "launch/ZQLaunchArguments.h"

#include <QDebug>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>

ZQLaunchArguments ZQLaunchArguments::parse(const QStringList& arguments)
{
    ZQLaunchArguments parsed;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        if (argument.startsWith(kURLScheme + QLatin1Char(':'), Qt::CaseInsensitive)) {
            parsed.schemeURLs.append(argument);
            continue;
        }
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            if (url.isLocalFile())
                parsed.files.append(url.toLocalFile());
            continue;
        }
        // Any other URL is not a file of ours.
        if (const qsizetype colon = argument.indexOf(QLatin1String("://")); colon > 0 && !argument.startsWith('/'))
            continue;
        parsed.files.append(argument);
    }
    return parsed;
}

std::optional<ZQSignInRedirect> ZQSignInRedirect::parse(const QString& urlString)
{
    if (!urlString.startsWith(ZQLaunchArguments::kURLScheme + QLatin1Char(':')))
        return std::nullopt;
    const QStringList pieces = urlString.split(QStringLiteral("&platform="));
    if (pieces.size() < 2 || pieces.last().isEmpty())
        return std::nullopt;
    static const QMap<QString, int> providers{
        {QStringLiteral("google"), 1}, {QStringLiteral("apple"), 2}, {QStringLiteral("microsoft"), 3}};
    const auto provider = providers.constFind(pieces.last());
    if (provider == providers.constEnd())
        return std::nullopt;
    ZQSignInRedirect redirect;
    redirect.provider = *provider;
    redirect.token = pieces.first().split(QStringLiteral("token=")).last();
    redirect.state = QUrlQuery(QUrl(urlString)).queryItemValue(QStringLiteral("state"));
    return redirect;
}

bool handleSignInRedirect(const QString& url)
{
    const std::optional<ZQSignInRedirect> redirect = ZQSignInRedirect::parse(url);
    if (!redirect)
        return false;
    // No sign-in of this process issued a state yet, so none can match.
    qInfo().noquote() << "OrloPDF: sign-in redirect refused: sign-in is not available";
    return false;
}
