#pragma once

#include <QString>
#include <QStringList>

// What the command line hands the app: files to open (paths, or file URLs as desktop launchers
// give them) and URLs of the app's own scheme.
struct ZQLaunchArguments {
    static inline const QString kURLScheme = QStringLiteral("dav.orlopdf");

    QStringList files;
    QStringList schemeURLs;

    static ZQLaunchArguments parse(const QStringList& arguments);
};

// The sign-in redirect of the app's URL scheme. A token is taken only with a state the app
// issued itself; until sign-in exists no state is ever issued, so every redirect is refused.
// False when the URL was refused; the token is never logged.
bool handleSignInRedirect(const QString& url);
