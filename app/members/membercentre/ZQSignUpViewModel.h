#pragma once

#include "account/ZQMemberCenterResult.h"
#include "account/ZQMemberInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

// Posted once a member of the member centre is signed in and the profile has come; no object.
inline const QString MemberCenterLoginSuccessNotification = QStringLiteral("MemberCenterLoginSuccess");
// The plain setting with the e-mail of the last member-centre sign-in.
inline const QString MemberSystemAccountKey = QStringLiteral("MemberSystemAccount");

enum class ZQSignUpState : int { codeSignIn = 0, passwordSignIn = 1 };
enum class ZQLoginScreenType : int { signInPage = 0, resetEmailPage = 1, resetCodePage = 2, resetPasswordPage = 3 };

// The state behind the member-centre sign-in form and the three password-reset pages: what the
// member typed, the messages under the fields and the send box with its resend countdown. Each
// page owns one; pages hand theirs on. Every published property has its change signal, and
// `willChange` comes before any of them changes. All on the GUI thread.
class ZQSignUpViewModel : public QObject {
    Q_OBJECT
public:
    // done: true, refused: false, nothing sent or no result: none. The list holds the reply's
    // result where an operation says so.
    using Completion = std::function<void(std::optional<bool> success, const QList<ZQMemberCenterResult>& results)>;
    // The reset steps: the flag and the reply's message. None ends an action that sent nothing.
    using StepCompletion = std::function<void(std::optional<bool> success, const QString& message)>;

    explicit ZQSignUpViewModel(QObject* parent = nullptr);
    ~ZQSignUpViewModel() override;

    // A fresh model for the next page, with the e-mail (and the other fields given) copied.
    static ZQSignUpViewModel* carrying(const QString& email, QObject* parent = nullptr);

#define ZQ_SIGNUP_PROPERTY(Type, name, setter)                                                                \
public:                                                                                                       \
    Type name() const { return m_##name; }                                                                    \
    void setter(const Type& value)                                                                            \
    {                                                                                                         \
        if (m_##name == value)                                                                                \
            return;                                                                                           \
        emit willChange();                                                                                    \
        m_##name = value;                                                                                     \
        emit name##Changed(m_##name);                                                                         \
    }                                                                                                         \
                                                                                                              \
private:
    ZQ_SIGNUP_PROPERTY(bool, isVisible, setIsVisible)
    bool m_isVisible = false;
    ZQ_SIGNUP_PROPERTY(bool, verifyPWVisiable, setVerifyPWVisiable)
    bool m_verifyPWVisiable = false;
    ZQ_SIGNUP_PROPERTY(bool, stayState, setStayState)
    bool m_stayState = true;
    ZQ_SIGNUP_PROPERTY(bool, privacyState, setPrivacyState)
    bool m_privacyState = false;
    ZQ_SIGNUP_PROPERTY(bool, privacyPopShow, setPrivacyPopShow)
    bool m_privacyPopShow = false;
    ZQ_SIGNUP_PROPERTY(ZQSignUpState, signUpState, setSignUpState)
    ZQSignUpState m_signUpState = ZQSignUpState::codeSignIn;
    ZQ_SIGNUP_PROPERTY(QString, email, setEmail)
    QString m_email;
    ZQ_SIGNUP_PROPERTY(QString, verificationCode, setVerificationCode)
    QString m_verificationCode;
    ZQ_SIGNUP_PROPERTY(QString, password, setPassword)
    QString m_password;
    ZQ_SIGNUP_PROPERTY(QString, verifyPassword, setVerifyPassword)
    QString m_verifyPassword;
    ZQ_SIGNUP_PROPERTY(QString, emailErrorMessage, setEmailErrorMessage)
    QString m_emailErrorMessage;
    ZQ_SIGNUP_PROPERTY(QString, passwordErrorMessage, setPasswordErrorMessage)
    QString m_passwordErrorMessage;
    ZQ_SIGNUP_PROPERTY(QString, sendContent, setSendContent)
    QString m_sendContent;
    ZQ_SIGNUP_PROPERTY(ZQLoginScreenType, screenType, setScreenType)
    ZQLoginScreenType m_screenType = ZQLoginScreenType::signInPage;
#undef ZQ_SIGNUP_PROPERTY

public:
    int remainingSeconds = 60;
    bool sendBoxSelect = false;
    bool sendCode = false;

    bool emailError() const { return !m_emailErrorMessage.isEmpty(); }
    bool passwordError() const { return !m_passwordErrorMessage.isEmpty(); }
    bool isValidEmail() const;
    bool isValidVerificationCode() const;
    bool isCountingDown() const;

    void signUpStateChangeWithState(ZQSignUpState state);
    // Type 0 sign-in, 1 password reset. Refused locally (a message pending, no valid e-mail): nothing.
    void sendVerificationCode(int type, int seconds, Completion completion = nullptr);
    void signIn(Completion completion);
    void thirdLogin(thirdLoginType type, const QString& token, Completion completion);
    void createNewAccountLogin(thirdLoginType type, const QString& token, Completion completion);
    void handleLoginReply(std::optional<bool> success, const std::optional<ZQMemberCenterResult>& reply, bool announce,
                          Completion completion);
    void completeLogin(bool announce, Completion completion);
    // With the box unticked the stored tokens go; the next sign-in keeps its tokens in memory.
    void stayStateAction();
    void forgotPasswordNextAction(StepCompletion completion);
    void enterVerificationCodeNextAction(StepCompletion completion);
    void resetPassword(StepCompletion completion);

    // One countdown tick's length (a second unless set), for the countdowns started after it.
    void setTickInterval(int milliseconds) { m_tickInterval = milliseconds; }

    // The texts of the table "MemberCenterLocalizable".
    static QString text(const char* key);

signals:
    void willChange();
    void isVisibleChanged(bool value);
    void verifyPWVisiableChanged(bool value);
    void stayStateChanged(bool value);
    void privacyStateChanged(bool value);
    void privacyPopShowChanged(bool value);
    void signUpStateChanged(ZQSignUpState value);
    void emailChanged(const QString& value);
    void verificationCodeChanged(const QString& value);
    void passwordChanged(const QString& value);
    void verifyPasswordChanged(const QString& value);
    void emailErrorMessageChanged(const QString& value);
    void passwordErrorMessageChanged(const QString& value);
    void sendContentChanged(const QString& value);
    void screenTypeChanged(ZQLoginScreenType value);

private:
    void startCountdown(int seconds);
    void cancelCountdown();
    void storeSignIn(const ZQMemberCenterResult& reply, bool announce, Completion completion);
    // The network guard: true when the services cannot be reached; `afterAlert` then runs once
    // the alert closed.
    static bool guardNetwork(std::function<void()> afterAlert);

    QTimer* m_timer = nullptr;
    int m_tickInterval = 1000;
};
