#include "launch/ZQLaunchArguments.h"

#include <QDebug>
#include <QUrl>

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

bool handleSignInRedirect(const QString& url)
{
    const QUrl parsed(url);
    if (parsed.scheme() != ZQLaunchArguments::kURLScheme)
        return false;
    qInfo().noquote() << "OrloPDF: sign-in redirect refused: sign-in is not available";
    return false;
}
