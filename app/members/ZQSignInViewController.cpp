/*
 * Runs the sign-in page in two modes, e-mail with password and single sign-on by e-mail alone.
 * loadView() builds the widgets, updateTypeUI() fits them to the mode, and layoutPage() places
 * them from a few top distances that the error methods widen to make room for messages. A click or
 * Enter leads to signInButtonClick(), which checks the input, locks the page and starts one of two
 * requests. A password login stores the token, loads the member and then reports success; single
 * sign-on fetches a record and opens its SAML address. Errors are kept as visible labels, from
 * which the fields' error state is derived.
 */
#include "members/ZQSignInViewController.h"

#include "members/login/ZQLoginLeftView.h"
#include "members/login/ZQLoginPageStyle.h"
#include "members/login/ZQOtherLoginView.h"
#include "widgets/base/ZQBaseWindow.h"

#include "account/ZQDeviceIdentity.h"
#include "account/ZQRequestServer.h"
#include "members/ZQUserInfoVCModel.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQAppFonts.h"
#include "widgets/ZQGradientViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

namespace {

using namespace ZQLoginPageStyle;

// Null until setShared() is called; fetchSSOInfo() has another way for that case. The object is
// not owned here.
ZQSSOLoginWindowing* g_ssoWindowing = nullptr;

QString tr_(const char* key)
{
    // Read as UTF-8 because some keys hold characters outside ASCII, such as the ellipsis in
    // "Logging in…".
    return appLocalizedString(QString::fromUtf8(key));
}

std::shared_ptr<ComponentButtonProperty> buttonProperty(componentButtonType type, ComponentSize size)
{
    return std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, false, false, false,
                                                     QString(), std::nullopt, false, QString());
}

void setButtonTitle(ComponentButton* button, const QString& title)
{
    // The button is drawn from its property object, so a change there is followed by reloadData().
    button->properties()->buttonText = title;
    button->reloadData();
}

const QString kNoNetwork = QStringLiteral("Please make sure your internet connection is available.");
const QString kInvalidEmail = QStringLiteral("Invalid Email address. Please try again.");
const QString kWrongPassword = QStringLiteral("The password is incorrect. Please check and reenter.");
const QString kNotRegistered =
    QStringLiteral("The current account is not registered. Please sign up using the verification code directly.");
const QString kServerError =
    QStringLiteral("Server error due to unknown causes. Please try again or contact the administrator.");
const QString kSSONotConfigured = QStringLiteral("The SSO account is not configured. Please contact the administrator.");

constexpr int kTitleTop = 60;
constexpr int kEmailTop = 110;
constexpr int kInputHeight = 32;
constexpr int kOtherLoginHeight = 68;
constexpr int kButtonHeight = 36;
constexpr int kInputErrorTip = 18;

}  // namespace

// --- the single sign-on record and window ---

ZQSSOInfoModel ZQSSOInfoModel::modelWith(const std::optional<QJsonObject>& dictionary)
{
    ZQSSOInfoModel model;
    if (!dictionary)
        return model;
    // A field that is missing or not a string stays unset, which differs from an empty string:
    // {"type": 3} leaves type without a value, so it can't match the SAML type later.
    const auto read = [&](const char* key, std::optional<QString>& into) {
        const QJsonValue value = dictionary->value(QLatin1String(key));
        if (value.isString())
            into = value.toString();
    };
    read("clientSecrets", model.clientSecrets);
    read("tenantId", model.tenantId);
    read("applicationId", model.applicationId);
    read("type", model.type);
    read("samlUrl", model.samlUrl);
    return model;
}

ZQSSOLoginWindowing* ZQSSOLoginWindowing::shared()
{
    return g_ssoWindowing;
}

void ZQSSOLoginWindowing::setShared(ZQSSOLoginWindowing* windowing)
{
    g_ssoWindowing = windowing;
}

// --- the page ---

ZQSignInViewController::ZQSignInViewController(QObject* parent) : ZQLoginBaseViewController(parent) {}

QWidget* ZQSignInViewController::loadView()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ZQSignInViewController"));
    page->resize(kPageWidth, kPageHeight);
    page->setMinimumSize(kPageWidth, kPageHeight);
    // The page has no Qt layout; eventFilter() watches its resizes and calls layoutPage().
    page->installEventFilter(this);

    leftBox = new QWidget(page);
    leftBox->setObjectName(QStringLiteral("leftBox"));
    titleLabel = new QLabel(page);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setFont(regular(20));
    titleIconLabel = new ZQNTagLabel(page);
    titleIconLabel->setFont(regular(14));
    titleIconLabel->hide();

    emailBox = new QWidget(page);
    emailTextF = new ComponentInput(emailBox);
    emailTextF->setObjectName(QStringLiteral("emailTextF"));
    emailTextF->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::xs, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt, std::nullopt,
        QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    // Through the delegate each edit comes back to componentInputDidChanged(), which keeps the
    // sign-in button's state and the error labels current.
    emailTextF->delegate = this;
    pwdBox = new QWidget(page);
    auto password = std::make_shared<ComponentPasswordProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                std::nullopt, QString(), QString(), false, QString(),
                                                                false, std::nullopt);
    pwdTextF = new ComponentPasswordView(pwdBox);
    pwdTextF->setObjectName(QStringLiteral("pwdTextF"));
    pwdTextF->setProperties(password);
    pwdTextF->delegate = this;

    // The loop goes over the addresses of the members so that it can create the labels as well as
    // set them up.
    for (QLabel** label : {&emailErrorLabel, &pwdErrorLabel, &ssoErrorLabel}) {
        *label = new QLabel(page);
        (*label)->setFont(regular(13));
        (*label)->setWordWrap(true);
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (*label)->hide();
    }
    emailErrorLabel->setObjectName(QStringLiteral("emailErrorLabel"));
    pwdErrorLabel->setObjectName(QStringLiteral("pwdErrorLabel"));
    ssoErrorLabel->setObjectName(QStringLiteral("ssoErrorLabel"));

    forgetPwdBtn = new ComponentButton(page);
    forgetPwdBtn->setObjectName(QStringLiteral("forgetPwdBtn"));
    forgetPwdBtn->setProperties(buttonProperty(componentButtonType::textPrimary, ComponentSize::xxs));
    forgetPwdBtn->setTarget(this, [this](ComponentButton*) { forgetPwdClick(); });
    signInBtn = new ComponentButton(page);
    signInBtn->setObjectName(QStringLiteral("signInBtn"));
    signInBtn->setProperties(buttonProperty(componentButtonType::primary, ComponentSize::m));
    // Both fields are empty at first; updateSignInButtonState() decides from then on.
    signInBtn->properties()->isDisabled = true;
    signInBtn->setTarget(this, [this](ComponentButton*) { signInButtonClick(); });
    switchBtn = new ComponentButton(page);
    switchBtn->setObjectName(QStringLiteral("switchBtn"));
    switchBtn->setProperties(buttonProperty(componentButtonType::secondary, ComponentSize::m));
    switchBtn->setTarget(this, [this](ComponentButton*) { switchButtonClick(); });

    otherLoginBox = new QWidget(page);
    otherLoginBox->setObjectName(QStringLiteral("otherLoginBox"));

    bottomTextView = makeLinkTextView(page, QStringLiteral("bottomTextView"));
    connect(bottomTextView, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { textViewClickedOnLink(link.toString()); });
    return page;
}

void ZQSignInViewController::viewDidLoad()
{
    ZQLoginBaseViewController::viewDidLoad();
    updateTypeUI();
    layoutPage();
}

bool ZQSignInViewController::eventFilter(QObject* watched, QEvent* event)
{
    // isViewLoaded() comes first because view() would load the page, and this filter is already
    // installed while loadView() is still running.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layoutPage();
    return ZQLoginBaseViewController::eventFilter(watched, event);
}

void ZQSignInViewController::layoutPage()
{
    QWidget* page = view();
    const int width = page->width();
    const int left = kLeftBoxWidth + 30;
    // The column lies between the left panel plus 30 and a right margin of 32, so it is the page
    // width less kLeftBoxWidth less 62. showEmailError() measures its text against the same width.
    const int column = width - left - 32;
    leftBox->setGeometry(0, 0, kLeftBoxWidth, page->height());
    titleLabel->setGeometry(left, kTitleTop, std::min(column, titleLabel->sizeHint().width() + 4), 28);
    if (!titleIconLabel->isHidden()) {
        // The tag takes its text width plus 8, but no more than is left before the right margin;
        // max() keeps a narrow page from giving a negative width.
        const int tagWidth = std::min(QFontMetrics(regular(14)).horizontalAdvance(titleIconLabel->stringValue()) + 8,
                                      std::max(0, width - 32 - titleLabel->geometry().right() - 8));
        // QRect::right() is the last pixel inside, so 1 is added before the gap of 8.
        titleIconLabel->setGeometry(titleLabel->geometry().right() + 1 + 8, kTitleTop + 2, tagWidth, 24);
    }
    // In its error state the input keeps a line for its own tip under the box; the page shows
    // its messages itself, so the box keeps its height and the line stays empty.
    const int tip = emailTextF->errorTipLabel->isVisibleTo(emailTextF) ? kInputErrorTip : 0;
    emailBox->setGeometry(left, kEmailTop, column, kInputHeight + tip);
    emailTextF->setGeometry(emailBox->rect());
    // Counted from the input's own 32, not from the box, which is 50 high with the tip line.
    // Everything below is placed from 110 + 32 = 142 and doesn't jump when the error state comes
    // on.
    const int emailBottom = kEmailTop + kInputHeight;
    emailErrorLabel->setGeometry(left, emailBottom + 2, column, int(passwordBoxTopConst) - 2);
    // With signInButtonTopConst at 48 the label starts at 150 and is 36 high, so it ends at 186, 4
    // above the button at 190.
    ssoErrorLabel->setGeometry(left, emailBottom + 8, column, std::max(0, int(signInButtonTopConst) - 8 - 4));
    // passwordBoxTopConst is the gap under the e-mail input; at its normal 16 the password box
    // starts at 158.
    const int pwdTop = emailBottom + int(passwordBoxTopConst);
    pwdBox->setGeometry(left, pwdTop, column, kInputHeight);
    pwdTextF->setGeometry(pwdBox->rect());
    pwdErrorLabel->setGeometry(left, pwdTop + kInputHeight + 2, column, 36);
    const int signInTop = emailBottom + int(signInButtonTopConst);
    const int forgetWidth = QFontMetrics(regular(12)).horizontalAdvance(forgetPwdBtn->properties()->buttonText.value_or(QString())) + 16;
    // Right-aligned to the column and ending 8 above the sign-in button; the width follows the
    // translated text.
    forgetPwdBtn->setGeometry(left + column - forgetWidth, signInTop - 8 - 24, forgetWidth, 24);
    signInBtn->setGeometry(left, signInTop, column, kButtonHeight);
    const int switchTop = signInTop + kButtonHeight + 12;
    switchBtn->setGeometry(left, switchTop, column, kButtonHeight);
    otherLoginBox->setGeometry(left, switchTop + kButtonHeight + 24, column, kOtherLoginHeight);
    // In account mode the distance of 100 clears the other logins, which take 24 + 68 = 92 below
    // the switch button. In SSO mode that box is hidden and 20 is enough.
    bottomTextView->setGeometry(left, switchTop + kButtonHeight + int(bottomTextViewTopConst), column, 28);
}

QString ZQSignInViewController::trimmedAddress(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

int ZQSignInViewController::messageHeight(const QString& message, int width) const
{
    // The font must be the one loadView() gives the error labels, or the reserved room won't fit
    // the text. The height of 100000 just means no limit.
    return QFontMetrics(regular(13)).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, message).height();
}

void ZQSignInViewController::updateTypeUI()
{
    view();  // the host may set the type before the page is shown
    const bool sso = type == ZQMemberSignInType::sso;
    pwdBox->setVisible(!sso);
    forgetPwdBtn->setVisible(!sso);
    otherLoginBox->setVisible(!sso);
    // The distances have to be set before the calls below, since layoutPage() reads them.
    signInButtonTopConst = sso ? signInBtnTopConstForSSO : signInBtnTopConstForAccount;
    bottomTextViewTopConst = sso ? 20 : 100;
    // Messages of the mode being left are taken away, and the fields' error marks go with them.
    // What was typed stays, so an address survives the switch.
    showSSOError(QString(), false, true);
    showPasswordError(QString(), false);
    if (sso) {
        titleIconLabel->setStringValue(QStringLiteral("  *  ") + tr_("with SSO") + QStringLiteral("  "));
        titleIconLabel->show();
    } else {
        titleIconLabel->hide();
        titleIconLabel->setStringValue(QString());
    }
    updateSwitchButtonTitle();
    updateSignInButtonState();
    layoutPage();
}

void ZQSignInViewController::resetUI()
{
    // The texts are emptied before updateSignInButtonState(), which therefore ends with the button
    // disabled. The mode is kept; it selects the button's distance below.
    emailTextF->properties()->text.clear();
    emailTextF->reloadData();
    pwdTextF->properties()->text.clear();
    pwdTextF->reloadData();
    clearFirstResponder();
    emailErrorLabel->hide();
    pwdErrorLabel->hide();
    ssoErrorLabel->hide();
    passwordBoxTopConst = 16;
    signInButtonTopConst = type == ZQMemberSignInType::sso ? signInBtnTopConstForSSO : signInBtnTopConstForAccount;
    updateSignInButtonState();
    layoutPage();
}

void ZQSignInViewController::updateSignInButtonState()
{
    const bool hasEmail = !emailTextF->properties()->text.isEmpty();
    const bool hasPassword = !pwdTextF->properties()->text.isEmpty();
    // SSO needs the address alone, an account login both fields. A running request disables the
    // button in either mode, which keeps a second one from being started.
    const bool enabled = !m_requestRunning && (type == ZQMemberSignInType::sso ? hasEmail : hasEmail && hasPassword);
    signInBtn->properties()->isDisabled = !enabled;
    signInBtn->reloadData();
}

void ZQSignInViewController::updateSwitchButtonTitle()
{
    setButtonTitle(switchBtn, type == ZQMemberSignInType::sso ? tr_("Login with OrloPDF Account") : tr_("SSO Login"));
}

void ZQSignInViewController::trackLogin(const QString& action)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Operation"), QStringLiteral("Login"), action, 2);
}

void ZQSignInViewController::clearFirstResponder()
{
    // Focus is taken away just when it lies inside this page; a field in another window keeps it.
    if (QWidget* focus = QApplication::focusWidget(); focus && view()->isAncestorOf(focus))
        focus->clearFocus();
}

void ZQSignInViewController::focusEmail()
{
    emailTextF->inputField->setFocus();
}

void ZQSignInViewController::signInButtonClick()
{
    trackLogin(QStringLiteral("Login_Click"));
    // Checked before anything is locked, so all the early returns here leave the page ready for
    // another try.
    if (zqNetworkUnreachable()) {
        showToast(kNoNetwork);
        return;
    }
    const QString typed = emailTextF->properties()->text;
    const QString password = pwdTextF->properties()->text;
    const bool sso = type == ZQMemberSignInType::sso;
    if (typed.isEmpty() || (!sso && password.isEmpty()))
        return;
    // Back to the normal look first, since the click may end in an error below.
    signInBtn->properties()->state = ComponentState::normal;
    signInBtn->reloadData();
    // The trimmed address is checked and sent; the password goes out exactly as typed, as blanks
    // may belong to it.
    const QString address = trimmedAddress(typed);
    if (!ZQTools::isValidEmail(address)) {
        // tr_() takes a C string, so the constant goes through UTF-8; the temporary bytes live
        // until the call has returned.
        showEmailError(tr_(kInvalidEmail.toUtf8().constData()), true);
        return;
    }
    clearFirstResponder();
    setRequestRunning(true);
    if (sso)
        fetchSSOInfo(address);
    else
        loginWithPassword(address, password);
}

void ZQSignInViewController::setRequestRunning(bool running)
{
    // The flag is set before updateSignInButtonState(), which reads it. Each call with true needs
    // one with false on every way out of the request, or the loading view and the disabled button
    // stay.
    m_requestRunning = running;
    if (running)
        ZQViewExtensions::beginLoading(view());
    else
        ZQViewExtensions::endLoading(view());
    setButtonTitle(signInBtn, running ? tr_("Logging in…") : tr_("Log in"));
    updateSignInButtonState();
}

void ZQSignInViewController::showRequestFailure(const std::optional<ZQRequestError>& error, const QString& fallback)
{
    // A connection problem names the real cause, so it wins over the general fallback text.
    const QString cause = error ? error->connectionProblem() : QString();
    showToast(cause.isEmpty() ? fallback : cause);
}

void ZQSignInViewController::loginWithPassword(const QString& email, const QString& password)
{
    const QVariantMap params{{QStringLiteral("email"), email},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("deviceUniqueSn"), platformUUIDString()},
                             {QStringLiteral("platform"), QStringLiteral("DMG")}};
    QPointer<ZQSignInViewController> page = this;
    ZQRequestServer::OrloPOSTWithUrl(
        QStringLiteral("/drovik/appMember/appLogin"), params,
        [page](bool success, const std::optional<ZQRequestResultModel>& model, const std::optional<ZQRequestError>& error) {
            // The page may be closed while the request runs; the QPointer is then null and the
            // answer is dropped.
            if (!page)
                return;
            if (!success) {
                page->setRequestRunning(false);
                // Without an answer from the server the code is -1, which matches none of the
                // cases and ends in the toast.
                const int code = model ? model->code : -1;
                // Codes about the password mark the password field, codes about the account mark
                // the e-mail field, and the rest become a toast.
                if (code == 100 || code == 119)
                    page->showPasswordError(tr_(kWrongPassword.toUtf8().constData()), true);
                else if (code == 107 || code == 118)
                    page->showEmailError(tr_(kNotRegistered.toUtf8().constData()), true);
                else
                    page->showRequestFailure(model ? std::nullopt : error, kServerError);
                return;
            }
            const QJsonValue result = model && model->resultData ? *model->resultData : QJsonValue();
            const QJsonValue token = result.toObject().value(QLatin1String("accessToken"));
            // toObject() on anything but an object gives an empty one, so a missing, non-string or
            // empty token all end here and nothing is stored.
            if (!result.isObject() || !token.isString() || token.toString().isEmpty()) {
                page->setRequestRunning(false);
                return;
            }
            // The token is stored before the member is asked for, because the next call is not
            // handed one.
            ZQMemberInfo::shared().setAccessToken(token.toString());
            // The login isn't complete until the member record has arrived, so the page stays
            // locked through this second request, and the page pointer is tested again.
            ZQMemberInfo::GetMemberInfoWithCallback([page](bool ok, const std::optional<ZQRequestResultModel>&) {
                if (!page)
                    return;
                page->setRequestRunning(false);
                if (!ok)
                    return;
                // Posted once the member record is loaded, so observers can read it; the host's
                // finishBlock runs after them.
                orlo::NotificationCenter::defaultCenter().post(ZQSignInSuccessNotification);
                if (page->finishBlock)
                    page->finishBlock();
            });
        });
}

void ZQSignInViewController::fetchSSOInfo(const QString& email)
{
    QPointer<ZQSignInViewController> page = this;
    // The address as it stands now is kept for the answer, as the field may be edited meanwhile.
    const QString typed = emailTextF->properties()->text;
    ZQRequestServer::OrloGETWithUrl(
        QStringLiteral("/drovik/vppMember/getSSOInfo"), {{QStringLiteral("email"), email}},
        [page, typed](bool success, const std::optional<ZQRequestResultModel>& model, const std::optional<ZQRequestError>& error) {
            if (!page)
                return;
            // Unlocked before the outcome is looked at, so none of the returns below can leave the
            // page locked.
            page->setRequestRunning(false);
            // Having no connection is told apart from having no SSO setup: the first gives a
            // toast, the second a message under the field.
            if (!model && error && !error->connectionProblem().isEmpty()) {
                page->showRequestFailure(error, kServerError);
                return;
            }
            const bool isRecord = success && model && model->resultData && model->resultData->isObject();
            const ZQSSOInfoModel record =
                ZQSSOInfoModel::modelWith(isRecord ? std::optional(model->resultData->toObject()) : std::nullopt);
            // An unset type counts as different from the SAML type, so it is refused like a wrong
            // one. Past this line samlUrl has a value and may be dereferenced.
            if (!isRecord || record.type != page->ssoTypeForSAML || !record.samlUrl || record.samlUrl->isEmpty()) {
                page->showSSOError(tr_(kSSONotConfigured.toUtf8().constData()), true, true);
                return;
            }
            ZQSSOLoginWindowing* windowing = ZQSSOLoginWindowing::shared();
            const QString saved = ZQMemberInfo::shared().ssoUserEmail();
            // Website data of a different earlier SSO user is cleared before loading, so that
            // user's web session isn't picked up. With no saved address, or the same one, it is
            // kept.
            if (windowing && !saved.isEmpty() && saved != typed)
                windowing->clearWebsiteData();
            if (windowing)
                windowing->loadSSOPage(*record.samlUrl, page->view()->window());
            else
                ZQTools::openURLWithUrlString(record.samlUrl);
        });
}

void ZQSignInViewController::showEmailError(const QString& message, bool show)
{
    emailErrorLabel->setText(show ? message : QString());
    emailErrorLabel->setVisible(show);
    if (show) {
        const int width = std::max(120, view()->width() - leftBox->geometry().right() - 1 - 30 - 32);
        const int h = message.isEmpty() ? 12 : messageHeight(message, width);
        // The gap grows with the message and stays within 16 to 48: a text 32 high gives 36, one
        // of 10 keeps 16, one of 60 stops at 48.
        passwordBoxTopConst = std::min(48, std::max(16, h + 4));
        // The button keeps its distance of 108 from the top of the password box, so a gap of 36
        // puts it at 144 and the normal 16 at 124. SSO has no password box and uses 48.
        signInButtonTopConst = type == ZQMemberSignInType::sso ? 48 : passwordBoxTopConst + 124 - 16;
        layoutPage();
        // The page is laid out first, so the box shakes at its final place.
        ZQViewFeedback::shake(emailBox);
        focusEmail();
    } else {
        passwordBoxTopConst = 16;
        signInButtonTopConst = type == ZQMemberSignInType::sso ? signInBtnTopConstForSSO : signInBtnTopConstForAccount;
        layoutPage();
    }
    // Comes last because it reads from the labels whether an error is showing.
    updateEmailErrorState();
}

void ZQSignInViewController::showSSOError(const QString& message, bool show, bool)
{
    ssoErrorLabel->setText(show ? message : QString());
    ssoErrorLabel->setVisible(show);
    if (show) {
        const int h = message.isEmpty() ? 0 : messageHeight(message, view()->width() - 80);
        // Room for 8 above the text and 20 below, but at least 48: a text 32 high gives 60, one of
        // 16 stays at 48.
        signInButtonTopConst = std::max(48, h + 8 + 20);
        layoutPage();
        ZQViewFeedback::shake(emailBox);
        focusEmail();
    } else {
        signInButtonTopConst = type == ZQMemberSignInType::sso ? signInBtnTopConstForSSO : signInBtnTopConstForAccount;
        layoutPage();
    }
    updateEmailErrorState();
}

void ZQSignInViewController::showPasswordError(const QString& message, bool show)
{
    // isHidden() reports the label's own flag. isVisible() would also be false while the page
    // itself isn't on screen, and the change test below would go wrong.
    const bool wasHidden = pwdErrorLabel->isHidden();
    pwdErrorLabel->setText(show ? message : QString());
    pwdErrorLabel->setVisible(show);
    if (show) {
        ZQViewFeedback::shake(pwdBox);
        pwdTextF->beginEditing();
    }
    // Equal values mean a real change: hidden and now shown, or shown and now hidden. Hiding a
    // hidden label gives true against false, so the field isn't refreshed.
    updatePasswordErrorState(wasHidden == show);
}

void ZQSignInViewController::updateEmailErrorState()
{
    const bool ssoShown = type == ZQMemberSignInType::sso && !ssoErrorLabel->isHidden();
    // An SSO message counts in SSO mode only; an e-mail message counts in both.
    emailTextF->properties()->isError = ssoShown || !emailErrorLabel->isHidden();
    emailTextF->reloadData();
    // The error state can bring up the input's tip line, which makes the box 18 higher, so the
    // page is laid out again.
    layoutPage();
    // The higher box reaches down over the place of the messages, which start 2 and 8 below the
    // input, so they are raised above it.
    emailErrorLabel->raise();
    ssoErrorLabel->raise();
}

void ZQSignInViewController::updatePasswordErrorState(bool changed)
{
    if (!changed)
        return;
    pwdTextF->properties()->isError = !pwdErrorLabel->isHidden();
    pwdTextF->refreshUI();
}

void ZQSignInViewController::switchButtonClick()
{
    switchBtn->properties()->state = ComponentState::normal;
    switchBtn->reloadData();
    // The type is changed first because updateTypeUI() takes everything from it. Only the way into
    // SSO is tracked.
    if (type == ZQMemberSignInType::account) {
        type = ZQMemberSignInType::sso;
        trackLogin(QStringLiteral("Login_SSO_Click"));
    } else {
        type = ZQMemberSignInType::account;
    }
    updateTypeUI();
    focusEmail();
}

void ZQSignInViewController::forgetPwdClick()
{
    forgetPwdBtn->properties()->state = ComponentState::normal;
    forgetPwdBtn->reloadData();
    ZQTools::openForgetPasswordWebsite();
    trackLogin(QStringLiteral("Login_ForgetPassword_Click"));
}

void ZQSignInViewController::thirdLogin(thirdLoginType provider, const QString& action)
{
    // The provider's login is left to the host; without a block the click is just tracked.
    if (thirdLoginBlock)
        thirdLoginBlock(provider);
    trackLogin(action);
}

void ZQSignInViewController::gooleLoginAction()
{
    thirdLogin(thirdLoginType::google, QStringLiteral("Login_LoginfromGoogle_Click"));
}

void ZQSignInViewController::appleLoginAction()
{
    thirdLogin(thirdLoginType::apple, QStringLiteral("Login_LoginfromApple_Click"));
}

void ZQSignInViewController::microLoginAction()
{
    thirdLogin(thirdLoginType::microsoft, QStringLiteral("Login_LoginfromMS_Click"));
}

bool ZQSignInViewController::textViewClickedOnLink(const QString& link)
{
    // The link has to equal the href that updateBottomText() writes; any other is refused and not
    // passed to the host.
    if (link != createAccountActionString)
        return false;
    if (linkBlock)
        linkBlock({link});
    return true;
}

void ZQSignInViewController::componentInputDidChanged(ComponentInput* input)
{
    if (input != emailTextF)
        return;
    QString text = emailTextF->properties()->text;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        emailTextF->properties()->text = text;
        emailTextF->reloadData();
    }
    updateSignInButtonState();
    // A message belongs to the text that was sent, so the first edit removes it. Testing for a
    // shown label spares a layout on every key.
    if (!ssoErrorLabel->isHidden())
        showSSOError(QString(), false, true);
    if (!emailErrorLabel->isHidden())
        showEmailError(QString(), false);
}

void ZQSignInViewController::componentInputDidEndEditing(ComponentInput* input)
{
    if (input != emailTextF)
        return;
    QPointer<ZQSignInViewController> page = this;
    // Queued rather than called directly, so the error mark is put on again after the input has
    // finished its own end of editing.
    orlo::MainQueue::async([page] {
        if (page)
            page->updateEmailErrorState();
    });
}

bool ZQSignInViewController::componentInputDoCommandBy(ComponentInput* input, ComponentTextField*, TextEditingCommand command)
{
    if (input != emailTextF)
        return false;
    if (command == TextEditingCommand::insertTab) {
        // SSO has no password field to go to, so Tab is reported as not handled.
        if (type != ZQMemberSignInType::account)
            return false;
        pwdTextF->beginEditing();
        return true;
    }
    if (command == TextEditingCommand::insertNewline) {
        // Enter in an empty field is reported as handled and does nothing.
        if (emailTextF->properties()->text.isEmpty())
            return true;
        // In SSO mode the address is all that's needed, so Enter signs in here. isDisabled is
        // tested as well, so Enter can't start a second request while one runs.
        if (type == ZQMemberSignInType::sso && !signInBtn->properties()->isDisabled) {
            signInButtonClick();
            return true;
        }
    }
    return false;
}

void ZQSignInViewController::componentPasswordViewDidChanged(ComponentPasswordView*)
{
    updateSignInButtonState();
    if (!pwdErrorLabel->isHidden())
        showPasswordError(QString(), false);
}

bool ZQSignInViewController::componentPasswordViewDoCommandBy(ComponentPasswordView*, QLineEdit*, TextEditingCommand command)
{
    // Tab is swallowed, which keeps the focus in the password field.
    if (command == TextEditingCommand::insertTab)
        return true;
    if (command == TextEditingCommand::insertNewline) {
        if (pwdTextF->properties()->text.isEmpty())
            return true;
        if (!signInBtn->properties()->isDisabled) {
            signInButtonClick();
            return true;
        }
    }
    return false;
}

void ZQSignInViewController::updateBottomText()
{
    const QString link = tr_("Create One");
    const QString whole = tr_("Don't have an account? %@");
    const QString linkColor = themeColor("comp-button/linkAccent-colorText-nor").name(QColor::HexArgb);
    const QString textColor = themeColor("colorText/3").name(QColor::HexArgb);
    // The arguments are filled in one arg() call, so a percent sign inside one of them isn't taken
    // for a placeholder.
    const QString anchor = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">%3</a>")
                               .arg(createAccountActionString, linkColor, link.toHtmlEscaped());
    // Escaping comes before the anchor is inserted; the other way round its tags would show as
    // text. "%@" holds no character that escaping changes, so it is still found.
    QString html = whole.toHtmlEscaped();
    html.replace(QStringLiteral("%@"), anchor);
    bottomTextView->setHtml(QStringLiteral("<div align=\"center\" style=\"color:%1; font-size:12px; line-height:20px;\">%2</div>")
                                .arg(textColor, html));
}

void ZQSignInViewController::setupUI()
{
    // The base goes first; its left view and other-login view are placed into this page's boxes
    // below.
    ZQLoginBaseViewController::setupUI();
    ZQLoginLeftView* left = leftView();
    pinToEdges(leftBox, left);
    pinToEdges(otherLoginBox, otherLoginView());
    left->backGroundIv->setPixmap(zqLoginImage(QStringLiteral("ZQImageNameLoginSignInLeftBg")));
    left->iconIv->setPixmap(zqLoginImage(QStringLiteral("ZQImageNameSignInLeftIcon")));
    left->despItemView->show();
    left->despItemView->setShowPoint(false);
    left->layoutParts();
}

void ZQSignInViewController::updateUILanguage()
{
    ZQLoginBaseViewController::updateUILanguage();
    ZQLoginLeftView* left = leftView();
    left->titleLabel->setText(tr_("Log in to Enjoy More Benefits"));
    left->despItemView->titleLabel->setText(makeAgreementText(
        tr_("Experience all %@ features and streamline your workflow with the centralized Admin Console."), tr_("OrloPDF")));
    left->layoutParts();
    titleLabel->setText(tr_("Log in"));
    // The tag has text in SSO mode only; updateTypeUI() empties it for the account mode.
    if (type == ZQMemberSignInType::sso)
        titleIconLabel->setStringValue(QStringLiteral("  *  ") + tr_("with SSO") + QStringLiteral("  "));
    setButtonTitle(forgetPwdBtn, tr_("Forget your password?"));
    updateSwitchButtonTitle();
    updateSignInButtonState();
    // The language may change during a request, so the title follows the running flag.
    setButtonTitle(signInBtn, m_requestRunning ? tr_("Logging in…") : tr_("Log in"));
    updateBottomText();
    emailTextF->properties()->placeholder = tr_("Business Email");
    emailTextF->reloadData();
    pwdTextF->properties()->placeholderString = tr_("Password");
    pwdTextF->reloadData();
    // New texts have new widths, and the title, the tag and the forgotten-password button are
    // sized by them.
    if (isViewLoaded())
        layoutPage();
}

void ZQSignInViewController::updateUIThemeColor()
{
    ZQLoginBaseViewController::updateUIThemeColor();
    const bool dark = ComponentLibrary::shared()->isDarkMode;
    fill(view(), dark ? QColor(0x1E, 0x1F, 0x21) : QColor(Qt::white));
    fill(leftBox, dark ? QColor(0x26, 0x2A, 0x30) : QColor(0xEE, 0xF3, 0xFC));
    setTextColor(titleLabel, themeColor("colorText/1"));
    for (QLabel* label : {emailErrorLabel, pwdErrorLabel, ssoErrorLabel})
        setTextColor(label, themeColor("comp-field/colorText-error"));
    titleIconLabel->kTextColor = themeColor("colorPrimary/base");
    titleIconLabel->label()->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(titleIconLabel->kTextColor->name(QColor::HexArgb)));
    const QColor tagFill = dark ? themeColor("colorPrimary/textLight") : themeColor("colorPrimary/bg-active");
    titleIconLabel->backgroundView()->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px;").arg(tagFill.name(QColor::HexArgb)));
    const QColor boxFill = dark ? QColor(0x39, 0x3C, 0x3E) : QColor(Qt::white);
    fill(emailBox, boxFill);
    fill(pwdBox, boxFill);
    updateSignInButtonState();
    updateSwitchButtonTitle();
    updateEmailErrorState();
    // The link text carries its colours inside its HTML, so it has to be built again for the new
    // theme.
    updateBottomText();
}
