/*
 * Sorts the command line into files and links of the app's own scheme, and reads a sign-in link of
 * that scheme. ZQLaunchArguments::parse only collects the links; handleSignInRedirect takes one,
 * has ZQSignInRedirect::parse split it into provider, token and state, and passes these to the
 * login window. That window's answer is the one returned.
 */
#include "launch/ZQLaunchArguments.h"

#include "members/login/ZQNewLoginWindowController.h"

#include <QDebug>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>

// Every argument is examined, so a list that still begins with the program's own path yields that
// path as a file.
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
            // toLocalFile also undoes percent encoding: a URL path of /tmp/a%20b.pdf becomes
            // "/tmp/a b.pdf".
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
    // The values are query items, decoded: a token holding "token=" or "&platform=" stays whole.
    const QUrlQuery query{QUrl(urlString)};
    static const QMap<QString, int> providers{
        {QStringLiteral("google"), 1}, {QStringLiteral("apple"), 2}, {QStringLiteral("microsoft"), 3}};
    // The name is matched exactly: "Google" with a capital is refused, as is a link without a
    // platform.
    const auto provider = providers.constFind(query.queryItemValue(QStringLiteral("platform"), QUrl::FullyDecoded));
    if (provider == providers.constEnd())
        return std::nullopt;
    ZQSignInRedirect redirect;
    redirect.provider = *provider;
    // A missing token or state gives an empty string here, not a refusal.
    redirect.token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    redirect.state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    return redirect;
}

bool handleSignInRedirect(const QString& url)
{
    // Logged without the link: its query carries the token.
    const std::optional<ZQSignInRedirect> redirect = ZQSignInRedirect::parse(url);
    if (!redirect) {
        qInfo().noquote() << "OrloPDF: sign-in link refused: not a link of the web sign-in";
        return false;
    }
    return ZQNewLoginWindowController::shared().acceptThirdPartyRedirect(redirect->provider, redirect->token, redirect->state);
}
