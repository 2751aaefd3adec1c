#pragma once

#include "account/providers/ZQOAuthLoopbackFlow.h"
#include "members/membercentre/ZQSignUpViewModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Microsoft accounts through the browser (authorisation code with PKCE, account chooser every
// time). The token handed on is the access token. The account signed in last is remembered in
// the keyring with its refresh token, so a later token can be had without the browser.
class ZQMicrosoftSign : public QObject {
    Q_OBJECT
public:
    struct Result {
        QVariantMap result;  // always empty
        QString message;     // the access token on success
        int code = 500;      // 200 on success
        std::optional<QString> error;
    };
    // An account signed in before; the name is for showing only.
    struct Account {
        QString username;
    };
    using CompletionBlock = std::function<void(bool success, const std::optional<Result>& result)>;
    using AccountCompletion = std::function<void(const std::optional<QString>& error, const std::optional<Account>& account)>;

    static ZQMicrosoftSign& shared();
    ZQMicrosoftSign();
    ~ZQMicrosoftSign() override;

    // Builds the sign-in from the settings again (after they changed).
    void createApplicationContext();
    // The account remembered from the last sign-in, answered later on the GUI thread; nothing
    // without a context.
    void getCurrentAccount(AccountCompletion completion);
    // With an account a token without the browser (the browser when the provider asks for a new
    // sign-in); without one the interactive sign-in, which needs a presenting window.
    void acquireToken(const std::optional<Account>& account = std::nullopt);
    void acquireTokenInteractively();
    // Forgets the remembered account (its refresh token leaves the keyring).
    void removeAccount();
    // Forgets the account and ends its session in the browser; needs a context, an account and
    // a presenting window.
    void signOut();
    void cancel();

    static inline const QString kKeychainService = QStringLiteral("OrloPDF Microsoft Account");
    static inline const QString kKeychainAccount = QStringLiteral("MicrosoftAccount");

    QString kAuthority;
    QStringList kScopes;
    QString accessToken;
    std::unique_ptr<ZQOAuthLoopbackFlow> applicationContext;
    QPointer<QWidget> webViewParamaters;
    std::optional<Account> currentAccount;
    ZQSignUpViewModel* viewModel = nullptr;
    CompletionBlock completionBlock;

private:
    void answer(bool success, const QString& token, const std::optional<QString>& error);
    void remember(const ZQOAuthLoopbackFlow::Outcome& outcome, const QString& username);
};

// Google accounts the same way; the client identifier (and secret) are the deployer's settings.
class ZQGoogleSign : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(bool success, const std::optional<QString>& tokenOrError)>;

    static ZQGoogleSign& shared();
    ZQGoogleSign();

    // No client identifier set: no Google sign-in (the form hides its button).
    static bool isConfigured();
    void signIn(QWidget* presentingWindow, Completion completion);
    void cancel();

    std::optional<QString> tokenString;
    ZQSignUpViewModel* viewModel = nullptr;

private:
    std::unique_ptr<ZQOAuthLoopbackFlow> m_flow;
};

// Apple IDs through the browser. Apple's web sign-in posts its answer to an https address
// registered with Apple, which a loopback listener cannot be: a relay there ("ZQAppleSignInRelay")
// sends the browser on to the app's listener. Without a relay and a Services ID there is no Apple
// sign-in and the form hides its button.
class ZQAppleSign : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(bool success, const std::optional<QString>& token)>;

    static ZQAppleSign& shared();
    static bool isAvailable();
    // The identity token on success; (false, "") on failure. An answer without a token ends
    // the attempt without a call.
    void signIn(Completion completion);
    void cancel();

    Completion complentionBlock;
    std::optional<QString> tokenString;

private:
    std::unique_ptr<ZQOAuthLoopbackFlow> m_flow;
};
