#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class ZQLoopbackRedirectListener;

// One outside identity provider as the app reaches it: its authorisation and token addresses,
// the app's client identifier there, the scopes asked for and, for providers that give desktop
// clients one, the client secret (never logged).
struct ZQOAuthProviderSettings {
    QUrl authorizationUrl;
    QUrl tokenUrl;
    QString clientId;
    QString scope;
    QString clientSecret;

    // Both addresses https (plain http only to the loopback address) and a client identifier.
    bool isUsable() const;

    // The settings of each provider; the built-in values are their defaults.
    static inline const QString kMicrosoftAuthorityKey = QStringLiteral("ZQMicrosoftAuthority");
    static inline const QString kMicrosoftAuthorizationURLKey = QStringLiteral("ZQMicrosoftAuthorizationURL");
    static inline const QString kMicrosoftTokenURLKey = QStringLiteral("ZQMicrosoftTokenURL");
    static inline const QString kMicrosoftClientIDKey = QStringLiteral("ZQMicrosoftClientID");
    static inline const QString kMicrosoftScopesKey = QStringLiteral("ZQMicrosoftScopes");
    static inline const QString kGoogleAuthorizationURLKey = QStringLiteral("ZQGoogleAuthorizationURL");
    static inline const QString kGoogleTokenURLKey = QStringLiteral("ZQGoogleTokenURL");
    static inline const QString kGoogleClientIDKey = QStringLiteral("ZQGoogleClientID");
    static inline const QString kGoogleClientSecretKey = QStringLiteral("ZQGoogleClientSecret");
    static inline const QString kGoogleScopesKey = QStringLiteral("ZQGoogleScopes");
    // The address of a relay that can take Apple's web sign-in answer; empty: no Apple sign-in.
    static inline const QString kAppleRelayKey = QStringLiteral("ZQAppleSignInRelay");
    static inline const QString kAppleAuthorizationURLKey = QStringLiteral("ZQAppleAuthorizationURL");
    // The app's Services ID at Apple; empty: no Apple sign-in.
    static inline const QString kAppleClientIDKey = QStringLiteral("ZQAppleClientID");

    static QString microsoftAuthority();
    static inline const QString kMicrosoftLogoutURLKey = QStringLiteral("ZQMicrosoftLogoutURL");
    // The authorisation and token addresses follow the authority unless set on their own.
    static ZQOAuthProviderSettings microsoft();
    // Where the browser ends its Microsoft session; follows the authority unless set on its own.
    static QUrl microsoftLogoutUrl();
    static ZQOAuthProviderSettings google();
    static QString appleRelay();
    // Apple's sign-in page, the Services ID and the scopes; the answer goes to the relay.
    static ZQOAuthProviderSettings apple();
    // The relay and Apple's page accepted (https) and a Services ID set.
    static bool isAppleUsable();
};

// A sign-in through the user's browser: the authorisation-code grant with PKCE (S256) and a
// one-time listener on 127.0.0.1 that takes the provider's redirect. Every attempt has its own
// listener, state and verifier; a callback without this attempt's state is answered and dropped.
// The listener closes after the first accepted callback, on cancel and after the time-out.
class ZQOAuthLoopbackFlow : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool success = false;
        QString accessToken;   // on success
        QString error;         // the provider's error code, or what went wrong; never a secret
        QString refreshToken;  // when the provider gave one
        QString accountName;   // the signed-in account's name from the ID token, when there is one
        QString idToken;       // a sign-in through a relay: the provider's identity token
        // A refresh the provider refused because the user must sign in again.
        bool interactionRequired = false;
    };
    using Completion = std::function<void(const Outcome& outcome)>;

    explicit ZQOAuthLoopbackFlow(ZQOAuthProviderSettings settings, QObject* parent = nullptr);
    ~ZQOAuthLoopbackFlow() override;

    const ZQOAuthProviderSettings& settings() const { return m_settings; }

    // Opens the listener and the browser. An attempt still waiting ends first as cancelled.
    // False (and no call of the completion) when the listener could not be opened.
    bool start(Completion completion);
    // A sign-in whose answer comes through a relay: the provider posts its answer (an identity
    // token) to the relay's https address, and the relay sends the browser on to the listener.
    // The state begins with the listener's port and a full stop, so that the relay knows where;
    // the rest is this attempt's secret, checked like any other callback's. A callback of this
    // attempt without an identity token or error ends it with "no_token".
    bool startThroughRelay(const QUrl& relay, Completion completion);
    // A new access token for a refresh token, without the browser. False (and no call of the
    // completion) when another request is under way.
    bool refresh(const QString& refreshToken, Completion completion);
    // Ends the attempt under way: the completion gets "cancelled".
    void cancel();
    bool isWaiting() const;
    // The listener's port while it listens, else 0.
    quint16 listenerPort() const;

    static constexpr int kDefaultTimeoutMilliseconds = 5 * 60 * 1000;
    // The most a token endpoint's reply may hold (tokens of a few kilobytes); past it the attempt
    // ends with the error "token_reply_too_large".
    static constexpr qint64 kMaxTokenReplyBytes = 256 * 1024;
    // How long an attempt waits for the browser's callback, and a token request for its reply
    // (kDefaultTimeoutMilliseconds unless set; 0 or less sets the default again). Taken by the
    // attempts and requests started after it.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeout; }
    // Opens the authorisation page in the desktop's browser.
    static void openInBrowser(const QUrl& url);

    // PKCE (RFC 7636): a verifier of 32 random bytes, base64url; its S256 challenge.
    static QString makeRandomText();
    static QString challengeFor(const QString& verifier);

private:
    struct Attempt;
    static Outcome failure(const QString& error);
    // The listener of a new attempt (an attempt still waiting ends first), or none.
    ZQLoopbackRedirectListener* openListener(Completion completion);
    void finish(const Outcome& outcome);

    ZQOAuthProviderSettings m_settings;
    int m_timeout = kDefaultTimeoutMilliseconds;
    std::unique_ptr<Attempt> m_attempt;
};
