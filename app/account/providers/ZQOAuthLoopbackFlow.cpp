/*
 * Signs a user in through the desktop's browser, or trades a refresh token for a new access token.
 * One attempt at a time lives in m_attempt, and its owner object is the parent of the listener,
 * timer, flow and network manager, so deleting the owner takes them all down. start() and
 * startThroughRelay() open the listener first and then wait for a callback with their own state;
 * refresh() posts to the token address directly. Outcomes reach the caller through finish(), which
 * empties m_attempt before it calls the completion, so an attempt reports at most once.
 */
#include "account/providers/ZQOAuthLoopbackFlow.h"

#include "account/providers/ZQLoopbackRedirectListener.h"

#include "shell/ZQReplyLimit.h"
#include "shell/ZQServerConfig.h"

#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthOobReplyHandler>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

#include <array>

namespace {

// The test is for the key, not for its value: a key stored with an empty value gives the empty
// text, not the fallback.
QString setting(const QString& key, const QString& fallback)
{
    const orlo::SettingsStore& store = orlo::SettingsStore::standard();
    return store.contains(key) ? store.stringForKey(key) : fallback;
}

// The result holds only letters, digits, "-" and "_", so it needs no escaping in a URL. Without
// padding, 32 bytes become 43 characters.
QString base64url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The account's name in an ID token, for showing only: the token itself is checked by whoever
// it is handed to, never here.
QString accountNameIn(const QString& idToken)
{
    // A signed token has three parts: header, payload and signature. An empty text splits into one
    // part and so gives no name.
    const QStringList parts = idToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return QString();
    // A damaged payload raises no error: it parses to an empty object, and the loop below finds
    // nothing.
    const QByteArray payload = QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding);
    const QJsonObject claims = QJsonDocument::fromJson(payload).object();
    // The first claim that is a non-empty string wins: a token with only "email" and "name" gives
    // the email.
    for (const char* claim : {"preferred_username", "email", "name"})
        if (const QString value = claims.value(QLatin1String(claim)).toString(); !value.isEmpty())
            return value;
    return QString();
}

// A token endpoint's answer: the tokens, or the provider's error code.
ZQOAuthLoopbackFlow::Outcome readTokenReply(QNetworkReply* reply)
{
    ZQOAuthLoopbackFlow::Outcome outcome;
    // Checked before the body is parsed, so that an oversized reply ends with its own error and
    // not as a missing token.
    if (ZQReplyLimit::exceeded(reply)) {
        outcome.error = QStringLiteral("token_reply_too_large");
        return outcome;
    }
    // A body that is not a JSON object, such as an HTML error page, reads as an empty object; the
    // fallback error codes below then apply.
    const QJsonObject answer = QJsonDocument::fromJson(ZQReplyLimit::body(reply)).object();
    outcome.accessToken = answer.value(QStringLiteral("access_token")).toString();
    // Both conditions are needed: a reply can finish without a network error and still hold no
    // token, and a token in a failed reply does not count.
    if (reply->error() == QNetworkReply::NoError && !outcome.accessToken.isEmpty()) {
        outcome.success = true;
        outcome.refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
        outcome.accountName = accountNameIn(answer.value(QStringLiteral("id_token")).toString());
        return outcome;
    }
    // A failed outcome carries no access token, even if the reply held one.
    outcome.accessToken.clear();
    outcome.error = answer.value(QStringLiteral("error")).toString();
    // The provider's own code comes first. Without one, a reply that arrived normally gives
    // "no_token", and an HTTP 500 with an HTML page gives "token_request_failed".
    if (outcome.error.isEmpty())
        outcome.error = reply->error() == QNetworkReply::NoError ? QStringLiteral("no_token") : QStringLiteral("token_request_failed");
    // A refresh token that expired, was revoked or needs more consent: only the browser helps.
    outcome.interactionRequired = outcome.error == QLatin1String("invalid_grant") ||
                                  outcome.error == QLatin1String("interaction_required") ||
                                  outcome.error == QLatin1String("consent_required") ||
                                  outcome.error == QLatin1String("login_required");
    return outcome;
}

// Stands between Qt's flow and the listener: the flow sees only callbacks that carry the state
// of this attempt, and the token reply is read here, so that every failure ends the attempt.
class StateGate : public QOAuthOobReplyHandler {
public:
    // The gate is the connection's context object, so no callback reaches the lambda once the gate
    // is gone.
    StateGate(ZQLoopbackRedirectListener* listener, QString state, QObject* parent)
        : QOAuthOobReplyHandler(parent), m_listener(listener), m_state(std::move(state))
    {
        connect(listener, &ZQLoopbackRedirectListener::callbackReceived, this, [this](const QVariantMap& data) {
            // A callback that fails this test changes nothing: the listener stays open and the
            // real redirect can still arrive.
            if (m_used || data.value(QStringLiteral("state")).toString() != m_state)
                return;  // not a redirect of this attempt: a local program or page, or a replay
            // The gate shuts before the signal goes out, because the flow acts on the callback
            // inside the emit.
            m_used = true;
            m_listener->close();
            emit callbackReceived(data);
        });
    }
    // The flow sends this address as its redirect address, so the browser comes back to the
    // listener's port.
    QString callback() const override { return m_listener->callback(); }
    // The base class is not called, so its own parsing and its tokensReceived signal do not
    // happen. The outcome leaves through onToken alone, and code that waits for the flow's granted
    // signal would wait in vain.
    void networkReplyFinished(QNetworkReply* reply) override
    {
        if (onToken)
            onToken(readTokenReply(reply));
    }

    std::function<void(const ZQOAuthLoopbackFlow::Outcome& outcome)> onToken;

private:
    // Not owned: the listener and the gate are children of the same owner.
    ZQLoopbackRedirectListener* m_listener;
    QString m_state;
    bool m_used = false;
};

}  // namespace

// The secret and the scope are not looked at: a provider without a client secret is usable.
bool ZQOAuthProviderSettings::isUsable() const
{
    return !clientId.isEmpty() && ZQServerConfig::isAcceptedAddress(authorizationUrl.toString()) &&
           ZQServerConfig::isAcceptedAddress(tokenUrl.toString());
}

QString ZQOAuthProviderSettings::microsoftAuthority()
{
    return setting(kMicrosoftAuthorityKey, QStringLiteral("https://login.microsoftonline.com/common"));
}

ZQOAuthProviderSettings ZQOAuthProviderSettings::microsoft()
{
    // The paths below begin with a slash, so the authority must not end with one: an authority
    // ending in "/organizations" gives a token address ending in
    // "/organizations/oauth2/v2.0/token".
    const QString authority = microsoftAuthority();
    ZQOAuthProviderSettings settings;
    settings.authorizationUrl = QUrl(setting(kMicrosoftAuthorizationURLKey, authority + QStringLiteral("/oauth2/v2.0/authorize")));
    settings.tokenUrl = QUrl(setting(kMicrosoftTokenURLKey, authority + QStringLiteral("/oauth2/v2.0/token")));
    settings.clientId = setting(kMicrosoftClientIDKey, QStringLiteral("7e31d0f4-92ac-4b5e-8d17-c6f0a9b3e24d"));
    settings.scope = setting(kMicrosoftScopesKey, QStringLiteral("user.read"));
    return settings;
}

ZQOAuthProviderSettings ZQOAuthProviderSettings::google()
{
    ZQOAuthProviderSettings settings;
    settings.authorizationUrl = QUrl(setting(kGoogleAuthorizationURLKey, QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")));
    settings.tokenUrl = QUrl(setting(kGoogleTokenURLKey, QStringLiteral("https://oauth2.googleapis.com/token")));
    settings.clientId = setting(kGoogleClientIDKey, QString());
    settings.clientSecret = setting(kGoogleClientSecretKey, QString());
    settings.scope = setting(kGoogleScopesKey, QStringLiteral("openid email profile"));
    return settings;
}

QUrl ZQOAuthProviderSettings::microsoftLogoutUrl()
{
    return QUrl(setting(kMicrosoftLogoutURLKey, microsoftAuthority() + QStringLiteral("/oauth2/v2.0/logout")));
}

QString ZQOAuthProviderSettings::appleRelay()
{
    return setting(kAppleRelayKey, QString());
}

ZQOAuthProviderSettings ZQOAuthProviderSettings::apple()
{
    // No token address is set, because the identity token comes back through the relay and no code
    // is exchanged here.
    ZQOAuthProviderSettings settings;
    settings.authorizationUrl = QUrl(setting(kAppleAuthorizationURLKey, QStringLiteral("https://appleid.apple.com/auth/authorize")));
    settings.clientId = setting(kAppleClientIDKey, QString());
    settings.scope = QStringLiteral("name email");
    return settings;
}

// isUsable() does not fit Apple's settings, since it asks for a token address; the relay's address
// is checked in its place.
bool ZQOAuthProviderSettings::isAppleUsable()
{
    const ZQOAuthProviderSettings settings = apple();
    return !settings.clientId.isEmpty() && ZQServerConfig::isAcceptedAddress(settings.authorizationUrl.toString()) &&
           ZQServerConfig::isAcceptedAddress(appleRelay());
}

// Exists exactly while an attempt is under way. The QPointers turn null when their objects are
// destroyed, so they can be tested at the end; refresh() leaves the listener null.
struct ZQOAuthLoopbackFlow::Attempt {
    QPointer<QObject> owner;  // parent of the flow, the listener and the timer
    QPointer<ZQLoopbackRedirectListener> listener;
    Completion completion;
};

ZQOAuthLoopbackFlow::ZQOAuthLoopbackFlow(ZQOAuthProviderSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
}

// Ends an open attempt without calling its completion. The owner is deleted here, not left to the
// QObject destructor, because its objects' handlers use this object's members.
ZQOAuthLoopbackFlow::~ZQOAuthLoopbackFlow()
{
    if (m_attempt && m_attempt->owner) {
        if (m_attempt->listener)
            m_attempt->listener->close();
        delete m_attempt->owner.data();
    }
}

QString ZQOAuthLoopbackFlow::makeRandomText()
{
    std::array<quint32, 8> words{};
    // The system generator is needed because the text serves as state and as verifier, which must
    // not be guessable. Eight words of 4 bytes make 32 bytes.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return base64url(QByteArray(reinterpret_cast<const char*>(words.data()), int(sizeof(words))));
}

QString ZQOAuthLoopbackFlow::challengeFor(const QString& verifier)
{
    // The hash is taken over the verifier's 43 characters as sent, not over the 32 bytes behind
    // them; the provider repeats the same sum.
    return base64url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

void ZQOAuthLoopbackFlow::setTimeout(int milliseconds)
{
    m_timeout = milliseconds > 0 ? milliseconds : kDefaultTimeoutMilliseconds;
}

void ZQOAuthLoopbackFlow::openInBrowser(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

// True during refresh() as well, and already false when the completion runs.
bool ZQOAuthLoopbackFlow::isWaiting() const
{
    return m_attempt != nullptr;
}

// Also 0 during refresh() and while start() waits for the token, since the gate has closed the
// listener by then.
quint16 ZQOAuthLoopbackFlow::listenerPort() const
{
    return m_attempt && m_attempt->listener && m_attempt->listener->isListening() ? m_attempt->listener->port() : 0;
}

ZQLoopbackRedirectListener* ZQOAuthLoopbackFlow::openListener(Completion completion)
{
    // The earlier completion gets "cancelled" inside this call, even if the new listener then
    // fails to open.
    cancel();
    auto* owner = new QObject(this);
    auto* listener = new ZQLoopbackRedirectListener(owner);
    if (!listener->isListening()) {
        // m_attempt is not set yet, so the completion is dropped uncalled and the caller can
        // simply return false.
        delete owner;
        return nullptr;
    }
    listener->setCallbackText(tr("Sign-in finished. You can close this page and return to OrloPDF."));
    m_attempt = std::make_unique<Attempt>();
    m_attempt->owner = owner;
    m_attempt->listener = listener;
    m_attempt->completion = std::move(completion);
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, owner, [this] { finish(failure(QStringLiteral("timed_out"))); });
    // The timer runs on after the redirect, so in start() the token exchange must finish within
    // the same span.
    timer->start(m_timeout);
    return listener;
}

bool ZQOAuthLoopbackFlow::startThroughRelay(const QUrl& relay, Completion completion)
{
    ZQLoopbackRedirectListener* listener = openListener(std::move(completion));
    if (!listener)
        return false;
    // With port 51234 the state is "51234." and 43 random characters. Base64url has no full stop,
    // so the first one surely ends the port.
    const QString state = QString::number(listener->port()) + QLatin1Char('.') + makeRandomText();
    connect(listener, &ZQLoopbackRedirectListener::callbackReceived, listener->parent(), [this, state](const QVariantMap& data) {
        if (data.value(QStringLiteral("state")).toString() != state)
            return;  // not a redirect of this attempt
        Outcome outcome;
        outcome.idToken = data.value(QStringLiteral("id_token")).toString();
        // An identity token decides, even if the callback names an error too. The token is passed
        // on unverified.
        outcome.success = !outcome.idToken.isEmpty();
        if (!outcome.success)
            outcome.error = data.value(QStringLiteral("error")).toString().isEmpty() ? QStringLiteral("no_token")
                                                                                     : data.value(QStringLiteral("error")).toString();
        finish(outcome);
    });
    QUrl url = m_settings.authorizationUrl;
    // Starts from the address's own query, so parameters in a configured address are kept.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code id_token"));
    // The answer arrives as a POST, which the listener refuses; so the redirect address is the
    // relay's.
    query.addQueryItem(QStringLiteral("response_mode"), QStringLiteral("form_post"));
    query.addQueryItem(QStringLiteral("client_id"), m_settings.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), relay.toString());
    query.addQueryItem(QStringLiteral("scope"), m_settings.scope);
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    openInBrowser(url);
    return true;
}

bool ZQOAuthLoopbackFlow::start(Completion completion)
{
    ZQLoopbackRedirectListener* listener = openListener(std::move(completion));
    if (!listener)
        return false;
    QObject* owner = listener->parent();
    // Two separate draws: the state travels through the browser, while the verifier stays in the
    // app until the token request.
    const QString state = makeRandomText();
    const QString verifier = makeRandomText();
    auto* gate = new StateGate(listener, state, owner);
    auto* flow = new QOAuth2AuthorizationCodeFlow(owner);
    flow->setNetworkAccessManager(new ZQBoundedNetworkAccessManager(kMaxTokenReplyBytes, owner));
    flow->setAuthorizationUrl(m_settings.authorizationUrl);
    flow->setAccessTokenUrl(m_settings.tokenUrl);
    flow->setClientIdentifier(m_settings.clientId);
    if (!m_settings.clientSecret.isEmpty())
        flow->setClientIdentifierSharedKey(m_settings.clientSecret);
    flow->setScope(m_settings.scope);
    flow->setReplyHandler(gate);
    // Qt's flow compares the state as well, so it must get the same text as the gate.
    flow->setState(state);
    // The verifier is captured by value because the function runs after start() has returned. The
    // challenge goes out first and the verifier with the code, which ties the code to this
    // attempt.
    flow->setModifyParametersFunction([verifier](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), challengeFor(verifier));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            // The account chooser every time, never the account signed in last.
            parameters->insert(QStringLiteral("prompt"), QStringLiteral("select_account"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->insert(QStringLiteral("code_verifier"), verifier);
        }
    });

    gate->onToken = [this](const Outcome& outcome) { finish(outcome); };
    // A refusal in the browser arrives here. The provider's description and link are dropped, and
    // only the code is passed on.
    connect(flow, &QAbstractOAuth2::error, owner, [this](const QString& error, const QString&, const QUrl&) {
        finish(failure(error.isEmpty() ? QStringLiteral("access_denied") : error));
    });
    connect(flow, &QAbstractOAuth::authorizeWithBrowser, owner, &ZQOAuthLoopbackFlow::openInBrowser);
    // Comes last: it opens the browser through the signal connected above.
    flow->grant();
    return true;
}

bool ZQOAuthLoopbackFlow::refresh(const QString& refreshToken, Completion completion)
{
    // Unlike start(), a refresh does not push aside an attempt under way, so it cannot cut off a
    // sign-in the user is busy with.
    if (m_attempt)
        return false;
    auto* owner = new QObject(this);
    m_attempt = std::make_unique<Attempt>();
    m_attempt->owner = owner;
    m_attempt->completion = std::move(completion);

    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("client_id"), m_settings.clientId);
    form.addQueryItem(QStringLiteral("scope"), m_settings.scope);
    form.addQueryItem(QStringLiteral("refresh_token"), refreshToken);
    if (!m_settings.clientSecret.isEmpty())
        form.addQueryItem(QStringLiteral("client_secret"), m_settings.clientSecret);
    QNetworkRequest request(m_settings.tokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Takes the place of the timer. A stalled request is aborted and ends as
    // "token_request_failed", not "timed_out".
    request.setTransferTimeout(m_timeout);
    auto* manager = new ZQBoundedNetworkAccessManager(kMaxTokenReplyBytes, owner);
    QNetworkReply* reply = manager->post(request, form.query(QUrl::FullyEncoded).toUtf8());
    // The reply belongs to the manager and so goes with the owner; it needs no deletion of its
    // own.
    connect(reply, &QNetworkReply::finished, owner, [this, reply] { finish(readTokenReply(reply)); });
    return true;
}

void ZQOAuthLoopbackFlow::cancel()
{
    if (m_attempt)
        finish(failure(QStringLiteral("cancelled")));
}

ZQOAuthLoopbackFlow::Outcome ZQOAuthLoopbackFlow::failure(const QString& error)
{
    Outcome outcome;
    outcome.error = error;
    return outcome;
}

void ZQOAuthLoopbackFlow::finish(const Outcome& outcome)
{
    // Later reports of an ended attempt stop here, such as an error that follows a cancel.
    if (!m_attempt)
        return;
    // Taken out first, so that the completion finds no attempt under way and may start the next
    // one without this call clearing it.
    std::unique_ptr<Attempt> attempt = std::move(m_attempt);
    if (attempt->listener)
        attempt->listener->close();
    if (attempt->owner)
        attempt->owner->deleteLater();  // this may run inside one of its objects' signals
    if (attempt->completion)
        attempt->completion(outcome);
}
