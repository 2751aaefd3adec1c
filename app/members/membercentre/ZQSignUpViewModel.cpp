/*
 * Holds the state behind the sign-in and password-reset forms and turns their actions into
 * member-service requests. Actions check the network and, where needed, the typed input, put error
 * messages into the model, and report through a completion whose empty value means they stopped
 * before a result. Successful sign-ins, by e-mail or provider, meet in storeSignIn, which stores
 * the tokens, and then in completeLogin, which loads the member's data and sets the shared login
 * flag. Password reset takes three steps, address, code and new password, over the same e-mail and
 * code. Sign-in and reset replies hold the model through a QPointer and do nothing once it is
 * gone.
 */
#include "members/membercentre/ZQSignUpViewModel.h"

#include "account/ZQMemberCenterErrorCodeType.h"
#include "account/ZQMemberCenterManager.h"
#include "account/ZQRequestServer.h"
#include "members/ZQUserInfoVCModel.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQTools.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QPointer>
#include <QTimer>

namespace {

// The limits are inclusive: an address of 100 characters passes the length test, one of 101 is
// refused.
constexpr int kMaxEmailLength = 100;
constexpr int kMaxPasswordLength = 30;
constexpr int kCodeLength = 6;
// The reply code on which signIn moves to code mode and requests a code by itself.
constexpr int kNotRegisteredCode = 317;

QList<ZQMemberCenterResult> listOf(const ZQMemberCenterResult& result)
{
    return {result};
}

// A completion may be left out, so it is tested before use. The flag has three states: true and
// false are a result, nullopt says the action was stopped before one, for example by the network
// check or by refused input.
void call(const ZQSignUpViewModel::Completion& completion, std::optional<bool> success,
          const QList<ZQMemberCenterResult>& results = {})
{
    if (completion)
        completion(success, results);
}

void showReplyAlert(const ZQMemberCenterResult& result, std::function<void(int)> then = nullptr)
{
    ZQMemberCenterErrorCode::showErrorAlert(ZQMemberCenterErrorCode::fromRawValue(result.code), result.msg,
                                            std::move(then));
}

}  // namespace

ZQSignUpViewModel::ZQSignUpViewModel(QObject* parent) : QObject(parent), m_sendContent(text("Send")) {}

ZQSignUpViewModel::~ZQSignUpViewModel() = default;

// The new model belongs to the parent; with a null parent the caller has to delete it.
ZQSignUpViewModel* ZQSignUpViewModel::carrying(const QString& email, QObject* parent)
{
    auto* model = new ZQSignUpViewModel(parent);
    model->setEmail(email);
    return model;
}

QString ZQSignUpViewModel::text(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key), QStringLiteral("MemberCenterLocalizable"), QString());
}

bool ZQSignUpViewModel::isValidEmail() const
{
    return ZQTools::isValidEmail(m_email);
}

bool ZQSignUpViewModel::isValidVerificationCode() const
{
    return ZQTools::isValidVerificationCode(m_verificationCode);
}

// The timer pointer itself is the flag, so cancelCountdown has to null it and not just delete the
// timer.
bool ZQSignUpViewModel::isCountingDown() const
{
    return m_timer != nullptr;
}

// True means the network is unreachable and the caller must stop. The callers pass their "no
// result" completion as afterAlert, so it is handed to the alert and not called here.
bool ZQSignUpViewModel::guardNetwork(std::function<void()> afterAlert)
{
    if (!zqNetworkUnreachable())
        return false;
    zqShowNetworkAlert(std::move(afterAlert));
    return true;
}

void ZQSignUpViewModel::signUpStateChangeWithState(ZQSignUpState state)
{
    // Choosing the current mode again keeps the error messages on show; only a real change clears
    // them.
    if (state == m_signUpState)
        return;
    setEmailErrorMessage(QString());
    setPasswordErrorMessage(QString());
    setSignUpState(state);
}

// An address that is malformed or already carries an error ends the call without running the
// completion. On a failed reply the completion runs first and the alert follows.
void ZQSignUpViewModel::sendVerificationCode(int type, int seconds, Completion completion)
{
    if (emailError() || !isValidEmail())
        return;
    if (!guardNetwork([completion] { call(completion, std::nullopt); })) {
        ZQMemberCenterManager::getVerifyCode(type, m_email, [completion](bool success, const ZQMemberCenterResult& result) {
            call(completion, success, listOf(result));
            if (!success)
                showReplyAlert(result);
        });
    }
    startCountdown(seconds);
}

void ZQSignUpViewModel::startCountdown(int seconds)
{
    // A second start replaces the running timer, so two timers never count down the same number.
    cancelCountdown();
    sendBoxSelect = true;
    remainingSeconds = seconds;
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(m_tickInterval);
    // The number drops before it is shown: with 60 seconds the first tick shows 59 and the 60th
    // shows 0. The 61st tick finds 0, removes the timer and offers "Resend".
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (remainingSeconds <= 0) {
            cancelCountdown();
            setSendContent(text("Resend"));
            sendBoxSelect = false;
            return;
        }
        --remainingSeconds;
        setSendContent(QString::number(remainingSeconds));
    });
    m_timer->start();
}

// Harmless when no timer runs. It leaves the button text and sendBoxSelect alone, so callers that
// end the wait set those themselves.
void ZQSignUpViewModel::cancelCountdown()
{
    delete m_timer;
    m_timer = nullptr;
}

void ZQSignUpViewModel::signIn(Completion completion)
{
    if (guardNetwork([completion] { call(completion, std::nullopt); }))
        return;
    // The chain stops at the first problem, so one message is set per attempt and the password or
    // code is looked at only once the address is good.
    if (m_email.isEmpty())
        setEmailErrorMessage(text("Please enter email address"));
    else if (m_email.size() > kMaxEmailLength || !isValidEmail())
        setEmailErrorMessage(text("Email format error. Please enter the correct email."));
    else if (m_signUpState == ZQSignUpState::passwordSignIn) {
        if (m_password.isEmpty())
            setPasswordErrorMessage(text("Please enter password"));
        else if (m_password.size() > kMaxPasswordLength)
            setPasswordErrorMessage(text("Password cannot exceed 30 characters."));
    } else if (m_verificationCode.isEmpty())
        setPasswordErrorMessage(text("Please enter code"));
    else if (m_verificationCode.size() > kCodeLength || !isValidVerificationCode())
        setPasswordErrorMessage(text("Verification code error."));
    // This reads the stored messages and not the outcome of the chain above, so an error still
    // standing from before also stops the request.
    if (emailError() || passwordError()) {
        call(completion, std::nullopt);
        return;
    }

    QPointer<ZQSignUpViewModel> self(this);
    const auto reply = [self, completion](bool success, const ZQMemberCenterResult& result) {
        if (!self)
            return;
        if (success) {
            self->storeSignIn(result, true, completion);
            return;
        }
        call(completion, false);
        // The follow-up of an unknown e-mail needs the model until the alert closed.
        ZQSignUpViewModel* held = self;
        // The QPointer turns null if the model is destroyed while the alert is open, and the
        // follow-up is then skipped. For code 317 the model switches to code mode and requests a
        // code with type 0 and a 60 second countdown.
        showReplyAlert(result, [held = QPointer<ZQSignUpViewModel>(held), code = result.code](int) {
            if (code != kNotRegisteredCode || !held)
                return;
            held->setSignUpState(ZQSignUpState::codeSignIn);
            held->sendVerificationCode(0, 60);
        });
    };
    // The fourth argument tells a password from a code. Only the code sign-in passes the optional
    // password for a new account.
    if (m_signUpState == ZQSignUpState::passwordSignIn)
        ZQMemberCenterManager::memberLogin(m_email, m_password, std::nullopt, true, reply);
    else
        ZQMemberCenterManager::memberLogin(m_email, m_verificationCode, m_verifyPassword, false, reply);
}

// Shared end of the e-mail and provider sign-ins. The tokens are in place before completeLogin
// asks for the member's data, and the completion is passed on to report that second request, not
// the sign-in reply.
void ZQSignUpViewModel::storeSignIn(const ZQMemberCenterResult& reply, bool announce, Completion completion)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(MemberSystemAccountKey, m_email);
    settings.synchronize();

    // Fields absent from the reply become empty strings, so values of an earlier sign-in are
    // overwritten and not kept.
    const ZQMemberLoginResult login = reply.login_Result.value_or(ZQMemberLoginResult());
    ZQMemberInfo& info = ZQMemberInfo::shared();
    const QString refresh = login.refreshToken.value_or(QString());
    const QString access = login.accessToken.value_or(QString());
    // With "stay signed in" off, the tokens go through the session-only setter and are held for
    // this run.
    if (m_stayState) {
        info.setRefresh_token(refresh);
        info.setAccess_token(access);
    } else {
        info.setSessionOnlyTokens(access, refresh);
    }
    info.token_type = login.tokenType.value_or(QString());

    completeLogin(announce, std::move(completion));
    cancelCountdown();
    sendBoxSelect = false;
    setSendContent(text("Resend"));
    // Drops the picture held so far, so that one loaded for an earlier member does not stay with
    // this sign-in.
    info.avatarImage.reset();
}

void ZQSignUpViewModel::completeLogin(bool announce, Completion completion)
{
    if (guardNetwork([completion] { call(completion, std::nullopt); }))
        return;
    // The completion runs before isLogin changes, so it must not rely on that flag. The
    // notification comes last, and its observers already see the new value.
    ZQMemberCenterManager::getUserInfo(
        [announce, completion](bool success, const QString&, const std::optional<ZQMemberCenterResult>&) {
            call(completion, success);
            ZQMemberInfo::shared().isLogin = success;
            if (success && announce)
                orlo::NotificationCenter::defaultCenter().post(MemberCenterLoginSuccessNotification);
        });
}

void ZQSignUpViewModel::thirdLogin(thirdLoginType type, const QString& token, Completion completion)
{
    if (guardNetwork([completion] { call(completion, std::nullopt); }))
        return;
    QPointer<ZQSignUpViewModel> self(this);
    ZQMemberCenterManager::thirdLogin(type, token, [self, completion](bool success, const ZQMemberCenterResult& result) {
        if (self)
            self->handleLoginReply(success, result, true, completion);
    });
}

// Differs from thirdLogin in passing announce as false: the member is signed in, but the
// login-success notification is not posted.
void ZQSignUpViewModel::createNewAccountLogin(thirdLoginType type, const QString& token, Completion completion)
{
    if (guardNetwork([completion] { call(completion, std::nullopt); }))
        return;
    QPointer<ZQSignUpViewModel> self(this);
    ZQMemberCenterManager::createNewAccountLogin(type, token,
                                                 [self, completion](bool success, const ZQMemberCenterResult& result) {
                                                     if (self)
                                                         self->handleLoginReply(success, result, false, completion);
                                                 });
}

// A refusal hands the service's reply to the completion and shows no alert here, so the caller can
// act on its code. signIn, in contrast, shows the alert itself.
void ZQSignUpViewModel::handleLoginReply(std::optional<bool> success, const std::optional<ZQMemberCenterResult>& reply,
                                         bool announce, Completion completion)
{
    if (!success || !reply) {
        call(completion, std::nullopt);
        return;
    }
    if (*success)
        storeSignIn(*reply, announce, std::move(completion));
    else
        call(completion, false, listOf(*reply));
}

// Acts only when the option is off. Switching it on writes nothing here; storeSignIn reads the
// option at the next sign-in.
void ZQSignUpViewModel::stayStateAction()
{
    if (m_stayState)
        return;
    // Whatever is stored goes; the tokens of this run stay in memory only.
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.setSessionOnlyTokens(info.access_token(), info.refresh_token());
}

// First reset step: asks the service about the address and passes its message on. A refused
// address gives an empty result, not false.
void ZQSignUpViewModel::forgotPasswordNextAction(StepCompletion completion)
{
    const auto none = [completion] {
        if (completion)
            completion(std::nullopt, QString());
    };
    if (guardNetwork(none))
        return;
    if (m_email.isEmpty() || m_email.size() > kMaxEmailLength || !isValidEmail()) {
        setEmailErrorMessage(text("Please enter the correct email format"));
        none();
        return;
    }
    if (emailError()) {
        none();
        return;
    }
    QPointer<ZQSignUpViewModel> self(this);
    ZQMemberCenterManager::validEmail(m_email, [self, completion](bool success, const ZQMemberCenterResult& result) {
        if (self && completion)
            completion(success, result.msg.value_or(QString()));
    });
}

// Second reset step. A badly formed code and one the service refuses end alike, with the same
// field message and false, while an unreachable network gives an empty result.
void ZQSignUpViewModel::enterVerificationCodeNextAction(StepCompletion completion)
{
    if (guardNetwork([completion] {
            if (completion)
                completion(std::nullopt, QString());
        }))
        return;
    if (m_verificationCode.isEmpty() || m_verificationCode.size() > kCodeLength || !isValidVerificationCode()) {
        setPasswordErrorMessage(text("Verification code error."));
        if (completion)
            completion(false, QString());
        return;
    }
    const QString url = ZQServerConfig::memberBaseURL().value_or(QString()) +
                        QStringLiteral("/member-system-sso/auth/isEmailCodeValid");
    const QVariantMap params{{QStringLiteral("type"), QStringLiteral("member_reset_password")},
                             {QStringLiteral("account"), m_email},
                             {QStringLiteral("code"), m_verificationCode},
                             {QStringLiteral("appId"), QStringLiteral("1")}};
    QPointer<ZQSignUpViewModel> self(this);
    ZQRequestServer::requestServer().requestWithUrlString(
        url, ZQRequestServerMethodType::get, params,
        [self, completion](const ZQMemberCenterManager::Response& response, const ZQMemberCenterManager::Failure& error) {
            ZQMemberCenterManager::readResultReply(response, error, [self, completion](bool success, const ZQMemberCenterResult&) {
                if (!self)
                    return;
                if (!success)
                    self->setPasswordErrorMessage(text("Verification code error."));
                if (completion)
                    completion(success, QString());
            });
        });
}

// Last reset step. It sends the e-mail and code kept from the earlier steps, so the same model,
// with both unchanged, has to serve all three.
void ZQSignUpViewModel::resetPassword(StepCompletion completion)
{
    if (guardNetwork([completion] {
            if (completion)
                completion(std::nullopt, QString());
        }))
        return;
    // An empty password or one above 30 characters only sets the field message; no request is sent
    // and the completion is not run.
    if (m_password.isEmpty() || m_password.size() > kMaxPasswordLength) {
        setPasswordErrorMessage(text("Password error."));
        return;
    }
    QPointer<ZQSignUpViewModel> self(this);
    ZQMemberCenterManager::memberResetPassword(m_email, m_verificationCode, m_password,
                                               [self, completion](bool success, const ZQMemberCenterResult& result) {
                                                   if (self && completion)
                                                       completion(success, result.msg.value_or(QString()));
                                               });
}
