#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line hands the app: files to open (paths, or file URLs as desktop launchers
// give them) and URLs of the app's own scheme.
struct ZQLaunchArguments {
    static inline const QString kURLScheme = QStringLiteral("dav.orlopdf");

    QStringList files;
    QStringList schemeURLs;

    static ZQLaunchArguments parse(const QStringList& arguments);
};

// What a sign-in redirect of the app's URL scheme carries: the outside identity provider
// (1 Google, 2 Apple, 3 Microsoft), its token and the state the sign-in was started with.
struct ZQSignInRedirect {
    int provider = 0;
    QString token;
    QString state;

    // None for another scheme, no provider or a provider not in the list.
    static std::optional<ZQSignInRedirect> parse(const QString& urlString);
};

// The sign-in redirect of the app's URL scheme, handed to the login window: a token is taken
// only with a state the app issued itself for a sign-in it started. False when the URL was
// refused; the link is never logged.
bool handleSignInRedirect(const QString& url);
