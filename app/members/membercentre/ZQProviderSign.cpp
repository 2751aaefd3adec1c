/*
 * Gets a sign-in token from Microsoft, Google or Apple through the browser and hands it to a
 * callback, with one long-lived object per provider. Each attempt runs in a ZQOAuthLoopbackFlow,
 * whose Outcome is turned into the callback's arguments; an attempt that cannot start is answered
 * by the method that tried it. The Microsoft object also keeps a refresh token in the keyring:
 * getCurrentAccount reads the record, and acquireToken tries a silent refresh before it turns to
 * the browser. Its completionBlock and webViewParamaters have to be set before acquireToken is
 * called.
 */
#include "members/membercentre/ZQProviderSign.h"

#include "shell/SKKeychain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
// The sign-in's progress, for whoever turns on the debugging lines.
void logLine(const char* text) { qDebug("%s", text); }
}  // namespace

// Built on the first call and never deleted, so a reference to it stays good until the process
// ends.
ZQMicrosoftSign& ZQMicrosoftSign::shared()
{
    static auto* sign = new ZQMicrosoftSign;
    return *sign;
}

ZQMicrosoftSign::ZQMicrosoftSign()
    : kAuthority(ZQOAuthProviderSettings::microsoftAuthority()), viewModel(new ZQSignUpViewModel(this))
{
    createApplicationContext();
}

ZQMicrosoftSign::~ZQMicrosoftSign() = default;

// Leaves applicationContext null when the settings are not usable; the methods that need a context
// test the pointer and do nothing without it.
void ZQMicrosoftSign::createApplicationContext()
{
    applicationContext.reset();
    kAuthority = ZQOAuthProviderSettings::microsoftAuthority();
    ZQOAuthProviderSettings settings = ZQOAuthProviderSettings::microsoft();
    // Split before the extra scopes are added below: with a scope of "a b", kScopes holds a and b,
    // while the flow asks for "a b openid profile offline_access".
    kScopes = settings.scope.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!settings.isUsable()) {
        logLine("Unable to create authority URL");
        return;
    }
    // The account's name and a refresh token come with these.
    for (const char* extra : {"openid", "profile", "offline_access"})
        if (!kScopes.contains(QLatin1String(extra)))
            settings.scope += QLatin1Char(' ') + QLatin1String(extra);
    applicationContext = std::make_unique<ZQOAuthLoopbackFlow>(settings);
}

void ZQMicrosoftSign::getCurrentAccount(AccountCompletion completion)
{
    if (!applicationContext)
        return;
    QString stored;
    const int status = SKKeychain::getPassword(&stored, nullptr, kKeychainService, kKeychainAccount);
    // Empty or malformed text parses to an empty object, so a damaged record has no refresh token
    // and ends in the signed-out branch.
    const QJsonObject record = QJsonDocument::fromJson(stored.toUtf8()).object();
    std::optional<QString> error;
    // A failed look-up says nothing about the account, so currentAccount and accessToken stay as
    // they were; the caller gets the error and no account.
    if (status == SKKeychain::Failed) {
        error = QStringLiteral("the keyring refused the look-up");
        logLine("Couldn't query current account with error: the keyring refused the look-up");
    } else if (status != SKKeychain::Found || record.value(QStringLiteral("refresh_token")).toString().isEmpty()) {
        logLine("Account signed out. Updating UX");
        accessToken.clear();
        currentAccount.reset();
    } else {
        currentAccount = Account{record.value(QStringLiteral("username")).toString()};
        qDebug("Found a signed in account %s. Updating data for that account...", qPrintable(currentAccount->username));
        std::fflush(stdout);
    }
    const std::optional<Account> account = error ? std::nullopt : currentAccount;
    // The result is copied into a queued call, so the completion runs after this method has
    // returned and does not see later changes to currentAccount.
    QTimer::singleShot(0, this, [completion = std::move(completion), error, account] {
        if (completion)
            completion(error, account);
    });
}

void ZQMicrosoftSign::answer(bool success, const QString& token, const std::optional<QString>& error)
{
    if (completionBlock)
        completionBlock(success, Result{{}, token, success ? 200 : 500, error});
}

// Keeps the token and the name in memory, and writes the keyring record that getCurrentAccount and
// acquireToken read back. An outcome without a refresh token leaves the stored record as it is.
void ZQMicrosoftSign::remember(const ZQOAuthLoopbackFlow::Outcome& outcome, const QString& username)
{
    accessToken = outcome.accessToken;
    currentAccount = Account{username};
    if (outcome.refreshToken.isEmpty())
        return;
    const QJsonObject record{{QStringLiteral("username"), username}, {QStringLiteral("refresh_token"), outcome.refreshToken}};
    SKKeychain::replacePassword(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)), kKeychainService,
                                kKeychainAccount);
}

// Three ways on: no account or no stored refresh token leads to the browser, a stored one to a
// silent refresh. The refresh then ends in a token, in the browser when interaction is required,
// or in an error passed to answer().
void ZQMicrosoftSign::acquireToken(const std::optional<Account>& account)
{
    if (!applicationContext)
        return;
    if (!account) {
        acquireTokenInteractively();
        return;
    }
    QString stored;
    SKKeychain::getPassword(&stored, nullptr, kKeychainService, kKeychainAccount);
    const QString refreshToken = QJsonDocument::fromJson(stored.toUtf8()).object().value(QStringLiteral("refresh_token")).toString();
    const QString username = account->username;
    const auto silent = [this, username](const ZQOAuthLoopbackFlow::Outcome& outcome) {
        if (outcome.success) {
            remember(outcome, username);
            logLine("Refreshed the Microsoft access token");
            answer(true, outcome.accessToken, std::nullopt);
        } else if (outcome.interactionRequired) {
            // Queued, so that the browser sign-in starts after the refresh callback has returned
            // and not from inside the flow that is still reporting.
            QTimer::singleShot(0, this, &ZQMicrosoftSign::acquireTokenInteractively);
        } else {
            qDebug("Could not acquire token silently: %s", qPrintable(outcome.error));
            std::fflush(stdout);
            answer(false, QString(), outcome.error);
        }
    };
    if (refreshToken.isEmpty()) {
        // Nothing to refresh with: the account has to sign in again.
        QTimer::singleShot(0, this, &ZQMicrosoftSign::acquireTokenInteractively);
        return;
    }
    if (!applicationContext->refresh(refreshToken, silent))
        answer(false, QString(), QStringLiteral("busy"));
}

void ZQMicrosoftSign::acquireTokenInteractively()
{
    // webViewParamaters is a guarded pointer and turns null when its window is deleted; then
    // nothing starts and completionBlock is not called.
    if (!applicationContext || !webViewParamaters)
        return;
    const bool started = applicationContext->start([this](const ZQOAuthLoopbackFlow::Outcome& outcome) {
        if (outcome.success) {
            remember(outcome, outcome.accountName);
            logLine("Acquired a Microsoft access token");
            answer(true, outcome.accessToken, std::nullopt);
            return;
        }
        qDebug("Could not acquire token: %s", qPrintable(outcome.error));
        std::fflush(stdout);
        answer(false, QString(), outcome.error);
    });
    if (!started)
        answer(false, QString(), QStringLiteral("no_listener"));
}

// Run before getCurrentAccount, this makes the look-up find no record once the deletion has
// worked, and acquireToken then goes to the browser.
void ZQMicrosoftSign::removeAccount()
{
    SKKeychain::deletePassword(kKeychainService, kKeychainAccount);
    currentAccount.reset();
}

void ZQMicrosoftSign::signOut()
{
    if (!applicationContext || !currentAccount || !webViewParamaters)
        return;
    // The keyring goes first: if it keeps the record, the method stops with the browser session,
    // accessToken and currentAccount untouched, so memory and keyring still agree.
    if (!SKKeychain::deletePassword(kKeychainService, kKeychainAccount)) {
        logLine("Couldn't sign out account with error: the keyring kept the account");
        return;
    }
    ZQOAuthLoopbackFlow::openInBrowser(ZQOAuthProviderSettings::microsoftLogoutUrl());
    logLine("Sign out completed successfully");
    accessToken.clear();
    currentAccount.reset();
}

void ZQMicrosoftSign::cancel()
{
    if (applicationContext)
        applicationContext->cancel();
}

ZQGoogleSign& ZQGoogleSign::shared()
{
    static auto* sign = new ZQGoogleSign;
    return *sign;
}

ZQGoogleSign::ZQGoogleSign() : viewModel(new ZQSignUpViewModel(this)) {}

bool ZQGoogleSign::isConfigured()
{
    return ZQOAuthProviderSettings::google().isUsable();
}

void ZQGoogleSign::signIn(QWidget*, Completion completion)
{
    // A fresh sign-in every time: the chooser is asked for, nothing of the last one is kept.
    m_flow = std::make_unique<ZQOAuthLoopbackFlow>(ZQOAuthProviderSettings::google());
    if (!m_flow->settings().isUsable()) {
        tokenString.reset();
        if (completion)
            completion(false, tr("Google sign-in is not set up."));
        return;
    }
    // The completion is captured by copy because it is needed again below when start() returns
    // false; moving it in would leave that test with an empty function.
    const bool started = m_flow->start([this, completion](const ZQOAuthLoopbackFlow::Outcome& outcome) {
        if (outcome.success)
            tokenString = outcome.accessToken;
        else
            tokenString.reset();
        if (!completion)
            return;
        if (outcome.success)
            completion(true, outcome.accessToken);
        // A closed or refused browser page ends quietly; anything else is worth saying.
        else if (outcome.error == QLatin1String("cancelled") || outcome.error == QLatin1String("access_denied"))
            completion(false, std::nullopt);
        else
            completion(false, tr("The Google sign-in did not finish (%1).").arg(outcome.error));
    });
    if (!started && completion)
        completion(false, tr("The Google sign-in could not start."));
}

void ZQGoogleSign::cancel()
{
    if (m_flow)
        m_flow->cancel();
}

ZQAppleSign& ZQAppleSign::shared()
{
    static auto* sign = new ZQAppleSign;
    return *sign;
}

bool ZQAppleSign::isAvailable()
{
    return ZQOAuthProviderSettings::isAppleUsable();
}

void ZQAppleSign::signIn(Completion completion)
{
    // Kept in a member because both the failure path and the flow's callback call it; a new
    // sign-in replaces the block of the one before.
    complentionBlock = std::move(completion);
    const auto failed = [this] {
        tokenString.reset();
        if (complentionBlock)
            complentionBlock(false, QString());
    };
    if (!isAvailable()) {
        failed();
        return;
    }
    m_flow = std::make_unique<ZQOAuthLoopbackFlow>(ZQOAuthProviderSettings::apple());
    const bool started = m_flow->startThroughRelay(QUrl(ZQOAuthProviderSettings::appleRelay()),
                                                   [this, failed](const ZQOAuthLoopbackFlow::Outcome& outcome) {
        if (outcome.success) {
            // The identity token is handed on here, where the Google sign-in passes its access
            // token.
            tokenString = outcome.idToken;
            if (complentionBlock)
                complentionBlock(true, outcome.idToken);
        } else if (outcome.error != QLatin1String("no_token")) {
            failed();
        }
    });
    if (!started)
        failed();
}

void ZQAppleSign::cancel()
{
    if (m_flow)
        m_flow->cancel();
}
