/*
 * Runs the one login window: it puts the sign-in or sign-up page into a content box, fits the
 * window to that page and switches pages when one of them reports a link. While the app is active
 * the window floats above the others. A provider sign-in leaves through the browser with a freshly
 * issued state and comes back through acceptThirdPartyRedirect(), which takes the state back,
 * posts the login token to the console and waits for the reply. An access token in the reply is
 * stored, the member's data is fetched, and only then is success announced and the window closed.
 */
#include "members/login/ZQNewLoginWindowController.h"

#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberInfo.h"
#include "members/ZQSignInViewController.h"
#include "members/signup/ZQSignUpViewController.h"
#include "members/login/ZQSSOLoginWindowController.h"
#include "members/login/ZQSignInStates.h"
#include "platform/NotificationCenter.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQInterfaceExtensions.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQWindowExtensions.h"
#include "widgets/base/ZQBaseWindow.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString kThirdLoginPath = QStringLiteral("/drovik/thirdLogin/login");
const QString kThirdPartyPagePath = QStringLiteral("/app-third-party/login");
const QString kServerError =
    QStringLiteral("Server error due to unknown causes. Please try again or contact the administrator.");

// The web page's and the console's codes of a provider (1 Google, 2 Apple, 3 Microsoft).
QString webPlatformCode(int provider)
{
    // An unknown provider gives an empty code, which the callers test for: no page address is
    // built, no browser sign-in starts, and the request to the console goes without thirdPlatform.
    switch (provider) {
    case 1: return QStringLiteral("2");
    case 2: return QStringLiteral("3");
    case 3: return QStringLiteral("1");
    default: return QString();
    }
}

// The territory comes from the application's default locale; when it has no code, CN is sent so
// that the field is not empty.
QString countryCode()
{
    const QString code = QLocale::territoryToCode(QLocale().territory());
    return code.isEmpty() ? QStringLiteral("CN") : code;
}

}  // namespace

// ---- the window ----

ZQNewLoginWindowController& ZQNewLoginWindowController::shared()
{
    // Lives until the app quits: its window is never taken down with the application object.
    static auto* controller = new ZQNewLoginWindowController;
    return *controller;
}

// A single sign-on window that was set earlier is kept; this one only fills the gap.
ZQNewLoginWindowController::ZQNewLoginWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
    // The sign-in page runs single sign-on in the app's own web window.
    if (!ZQSSOLoginWindowing::shared())
        ZQSSOLoginWindowing::setShared(&ZQSSOLoginWindowController::shared());
}

ZQNewLoginWindowController::~ZQNewLoginWindowController()
{
    disconnect(m_stateConnection);
}

// Also makes m_contentBox, which showContentView() fills, so the window has to be loaded before a
// page can be placed.
QWidget* ZQNewLoginWindowController::loadWindow()
{
    // Only the close button: the pages set the size.
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                 | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("ZQNewLoginWindow"));
    window->setWindowTitle(ZQTools::getAppName());
    m_contentBox = new QWidget;
    m_contentBox->setObjectName(QStringLiteral("ZQLoginContentBox"));
    // Without this the box would not paint the palette colour that updateUIThemeColor() gives it.
    m_contentBox->setAutoFillBackground(true);
    window->setContentView(m_contentBox);
    return window;
}

void ZQNewLoginWindowController::updateUIThemeColor()
{
    // The theme colour can be asked for before the window is loaded, when there is no box to
    // colour yet.
    if (!m_contentBox)
        return;
    QPalette palette = m_contentBox->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-low")));
    m_contentBox->setPalette(palette);
}

// Makes the page on first use and keeps it, so its callbacks are set once. They hold the
// controller through a QPointer and do nothing once it is gone.
ZQSignInViewController* ZQNewLoginWindowController::signInController()
{
    if (!m_signIn) {
        m_signIn = new ZQSignInViewController(this);
        QPointer<ZQNewLoginWindowController> weak = this;
        m_signIn->linkBlock = [weak](const QVariantList& values) {
            if (!weak || values.isEmpty())
                return;
            // Only the page's own link text for creating an account is acted on; another link or
            // an empty one is ignored.
            const QString link = values.first().toString();
            if (!link.isEmpty() && link == weak->m_signIn->createAccountActionString)
                weak->handleLinkAction(int(ZQLoginLinkAction::showSignUp));
        };
        m_signIn->finishBlock = [weak] {
            if (weak)
                weak->closeWindow();
        };
        m_signIn->thirdLoginBlock = [weak](thirdLoginType provider) {
            if (weak)
                weak->startThirdPartyLogin(int(provider));
        };
    }
    return m_signIn;
}

ZQSignUpViewController* ZQNewLoginWindowController::signUpController()
{
    if (!m_signUp) {
        m_signUp = new ZQSignUpViewController(this);
        QPointer<ZQNewLoginWindowController> weak = this;
        m_signUp->linkBlock = [weak](const QVariantList& values) {
            if (!weak || values.isEmpty())
                return;
            // An action of 0 means that the link is not one of the known ones. With more than one
            // value the last is handed on as the argument, which the switch to sign-in takes as
            // the e-mail address.
            const int action = ZQSignUpViewController::linkAction(values.first().toString());
            if (action == 0)
                return;
            weak->handleLinkAction(action, values.size() > 1 ? std::optional(values.last().toString()) : std::nullopt);
        };
        m_signUp->finishBlock = [weak] {
            if (!weak)
                return;
            // Posted here because closeWindow() closes without this notification; the sign-in
            // page's finishBlock closes without posting it.
            orlo::NotificationCenter::defaultCenter().post(ZQNewLoginWindowControllerCloseNotiName);
            weak->closeWindow();
        };
        m_signUp->thirdLoginBlock = [weak](thirdLoginType provider) {
            if (weak)
                weak->startThirdPartyLogin(int(provider));
        };
    }
    return m_signUp;
}

// Takes a ZQNewLoginStyle as a number; with another value the window comes up with the page it
// already holds. The window is shown before anything else because setFloating() needs its native
// handle.
void ZQNewLoginWindowController::showWindow(int style)
{
    QWidget* shown = window();
    shown->show();
    shown->raise();
    shown->activateWindow();
    // Above the other windows while the app is active, among them while it is not.
    if (!m_stateConnection)
        m_stateConnection = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                    [this](Qt::ApplicationState state) { applicationStateChanged(state); });
    // Set at once, as the connection above only reports later changes of the application's state.
    setFloating(true);
    if (style == int(ZQNewLoginStyle::signInStyle)) {
        loginStyle = ZQNewLoginStyle::signInStyle;
        showSignInViewWithType(0);
        signInController()->emailTextF->beginEditing();
    } else if (style == int(ZQNewLoginStyle::signUpStyle)) {
        loginStyle = ZQNewLoginStyle::signUpStyle;
        showContentView(signUpController()->view(), false);
        m_signUp->resetUI();
        m_signUp->userNameTextF->beginEditing();
    }
    // Comes after the page has set the window's size, so the position is worked out for the final
    // size.
    ZQInterfaceExtensions::windowCenterDisplay(shown, true, false);
}

// The flag is up while close() delivers its event, so eventFilter() does not take it for a close
// by the user and windowShouldClose() is not run. The state connection therefore stays;
// applicationStateChanged() ignores it while the window is hidden, and the next showWindow() uses
// it again.
void ZQNewLoginWindowController::closeWindow()
{
    if (!isWindowLoaded())
        return;
    m_closingFromCode = true;
    window()->close();
    m_closingFromCode = false;
}

void ZQNewLoginWindowController::showSignUpView()
{
    showContentView(signUpController()->view(), false);
    m_signUp->resetUI();
}

// Type 1 is single sign-on, any other value the account form. The order matters: the type is set
// before updateTypeUI(), and the remembered address goes in after resetUI() so that the reset
// cannot remove it. The button is updated last, when the fields have their final text.
void ZQNewLoginWindowController::showSignInViewWithType(int type)
{
    ZQSignInViewController* page = signInController();
    showContentView(page->view(), false);
    page->type = type == 1 ? ZQMemberSignInType::sso : ZQMemberSignInType::account;
    page->updateTypeUI();
    page->resetUI();
    const QString remembered = ZQMemberInfo::shared().memberUserEmail();
    if (!remembered.isEmpty()) {
        page->emailTextF->properties()->text = remembered;
        page->emailTextF->reloadData();
    }
    page->updateSignInButtonState();
}

// The show methods create the page if needed, so m_signUp and m_signIn can be used right after
// them. A number outside the listed actions does nothing.
void ZQNewLoginWindowController::handleLinkAction(int action, const std::optional<QString>& argument)
{
    switch (ZQLoginLinkAction(action)) {
    case ZQLoginLinkAction::showSignUp:
        showSignUpView();
        m_signUp->userNameTextF->beginEditing();
        break;
    case ZQLoginLinkAction::showSignIn:
        showSignInViewWithType(0);
        // Put in after the page was prepared, so an address handed over by the link replaces the
        // remembered one.
        if (argument && !argument->isEmpty()) {
            m_signIn->emailTextF->properties()->text = *argument;
            m_signIn->emailTextF->reloadData();
            m_signIn->updateSignInButtonState();
        }
        m_signIn->emailTextF->beginEditing();
        break;
    case ZQLoginLinkAction::showSSOSignIn:
        showSignInViewWithType(1);
        m_signIn->emailTextF->beginEditing();
        break;
    case ZQLoginLinkAction::openPrivacyPolicy:
        ZQTools::openURLWithUrl(QUrl(ZQTools::WebBaseUrlStringWithLocalized(false) + QStringLiteral("/privacy-policy")));
        break;
    case ZQLoginLinkAction::openTermsOfService:
        ZQTools::openURLWithUrl(QUrl(ZQTools::WebBaseUrlStringWithLocalized(false) + QStringLiteral("/terms-of-service")));
        break;
    }
}

void ZQNewLoginWindowController::showContentView(QWidget* view, bool)
{
    QWidget* shown = window();
    // Read before the size limits below, which can already resize the window.
    const QRect old = shown->geometry();
    // A page that has no size of its own yet is measured by its size hint.
    const QSize size = view->size().isEmpty() ? view->sizeHint() : view->size();
    // The page before stays in the box, out of sight.
    for (QWidget* page : m_contentBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (page != view)
            page->hide();
    pinToEdges(m_contentBox, view);
    // Equal limits fix the window at the page's size, so the user cannot resize it.
    shown->setMinimumSize(size);
    shown->setMaximumSize(size);
    // Keeps the top edge and the horizontal middle: from 800 wide at x = 100 to 900 wide gives x =
    // 100 - 50 = 50.
    shown->setGeometry(old.x() - (size.width() - old.width()) / 2, old.y(), size.width(), size.height());
}

void ZQNewLoginWindowController::setFloating(bool floating)
{
    // Set on the shown window, which keeps its place and its focus; asked again only when it
    // changes (or the window was shown anew), so a window manager that ignores the hint is not
    // asked over and over.
    QWindow* handle = window()->windowHandle();
    // Without a native handle nothing is recorded, so a later call still sets the flag. Both the
    // handle's flag and m_floating must match before the call is skipped.
    if (!handle || (handle->flags().testFlag(Qt::WindowStaysOnTopHint) == floating && floating == m_floating))
        return;
    m_floating = floating;
    // Changed on the QWindow, because changing the flags of a QWidget hides its window.
    handle->setFlag(Qt::WindowStaysOnTopHint, floating);
}

void ZQNewLoginWindowController::applicationStateChanged(Qt::ApplicationState state)
{
    if (isWindowLoaded() && window()->isVisible())
        setFloating(state == Qt::ApplicationActive);
}

// Runs the clean-up for a close that did not come from closeWindow(), before the window itself
// handles the event; the event is then passed on as usual.
bool ZQNewLoginWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close && !m_closingFromCode)
        windowShouldClose();
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void ZQNewLoginWindowController::windowShouldClose()
{
    orlo::NotificationCenter::defaultCenter().post(ZQNewLoginWindowControllerCloseNotiName);
    if (showFromAppdelegate)
        showFromAppdelegate = false;
    disconnect(m_stateConnection);
    // Cleared so that the next showWindow() connects again.
    m_stateConnection = {};
    setFloating(false);
}

// ---- the web-site road ----

QUrl ZQNewLoginWindowController::thirdPartyPageURL(int provider, const QString& state)
{
    // For provider 1 the query becomes platform=2 with the given state. An empty address tells the
    // caller that there is no page to open, be it for an unknown provider or a base address
    // without a host.
    const QString code = webPlatformCode(provider);
    if (code.isEmpty())
        return QUrl();
    QUrl url(ZQTools::WebBaseUrlStringWithLocalized(false) + kThirdPartyPagePath, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), code);
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

// Despite its name, isGoogleLoging holds back presses of every provider: one that comes within
// kProviderPauseMs of an accepted press is dropped, so a double click does not open two browser
// pages.
void ZQNewLoginWindowController::startThirdPartyLogin(int provider)
{
    if (isGoogleLoging)
        return;
    isGoogleLoging = true;
    QTimer::singleShot(kProviderPauseMs, this, [this] { isGoogleLoging = false; });
    if (isWindowLoaded())
        if (QWidget* focus = window()->focusWidget())
            focus->clearFocus();
    if (isWindowLoaded() && !webPlatformCode(provider).isEmpty()) {
        // The state issued here goes out with the page address, and acceptThirdPartyRedirect()
        // asks for the same one back.
        const QUrl page = thirdPartyPageURL(provider, ZQSignInStates::shared().issue());
        if (!page.isEmpty()) {
            ZQTools::openURLWithUrl(page);
            // The sign-in goes on in the browser, where a missing connection shows; the app says where it went.
            showToast(QStringLiteral("Continue signing in in your web browser. It needs an internet connection."));
        }
        return;
    }
    // Reached without a loaded window or with an unknown provider: nothing was opened, so the next
    // press need not wait for the pause to end.
    isGoogleLoging = false;
    QTimer::singleShot(0, this, [this] {
        if (isWindowLoaded())
            ZQWindowExtensions::removeWaitingView(window());
    });
}

// The state is consumed before the token is looked at, so a link without a token uses it up as
// well. True means that the exchange with the console has begun, not that the user is signed in;
// the outcome comes later in readThirdPartyReply().
bool ZQNewLoginWindowController::acceptThirdPartyRedirect(int platform, const QString& token, const QString& state)
{
    // Only the link of a sign-in started here: a link made by a page or a program elsewhere
    // would sign the user into an account of its sender's choosing.
    if (!ZQSignInStates::shared().consume(state)) {
        qInfo().noquote() << "OrloPDF: sign-in link refused: its state was not issued here, is used or expired";
        return false;
    }
    if (token.isEmpty()) {
        qInfo().noquote() << "OrloPDF: sign-in link refused: it carries no token";
        return false;
    }
    finishThirdPartyLogin(platform, token);
    return true;
}

void ZQNewLoginWindowController::showWaitingView()
{
    QWidget* shown = window();
    // An earlier waiting view is removed first, so that repeated calls do not stack them.
    ZQWindowExtensions::removeWaitingView(shown);
    QWidget* content = ZQWindowExtensions::contentView(shown);
    auto* waiting = new WaitingView(content);
    waiting->setGeometry(content->rect());
    waiting->show();
    waiting->raise();
    waiting->startAnimation();
}

// The platform is the app's own provider number, as webPlatformCode() translates it here: 1 is
// sent as "2". Passing a code that is already translated would name another provider.
void ZQNewLoginWindowController::finishThirdPartyLogin(int platform, const QString& token)
{
    QTimer::singleShot(0, this, [this] { showWaitingView(); });
    QVariantMap params{{QStringLiteral("loginToken"), token},
                       {QStringLiteral("userSource"), ZQTools::getAPPUserSourceKey()},
                       {QStringLiteral("country"), countryCode()},
                       {QStringLiteral("isAppLogin"), QStringLiteral("1")},
                       {QStringLiteral("deviceUniqueSn"), platformUUIDString()},
                       {QStringLiteral("platform"), QStringLiteral("DMG")},
                       {QStringLiteral("source"), QStringLiteral("8")}};
    if (const QString code = webPlatformCode(platform); !code.isEmpty())
        // The console's codes are the web page's: 1 Google → "2", 2 Apple → "3", 3 Microsoft → "1".
        params.insert(QStringLiteral("thirdPlatform"), code);
    const std::optional<QString> base = ZQServerConfig::consoleBaseURL();
    if (!base) {
        // Queued behind the waiting view from above, so the view is up before the reply handler
        // removes it. Called directly, the handler would run first and the waiting view would
        // stay. Two empty values end in the general server error.
        QTimer::singleShot(0, this, [this] { readThirdPartyReply(std::nullopt, std::nullopt); });
        return;
    }
    QPointer<ZQNewLoginWindowController> weak = this;
    ZQRequestServer::requestServer().requestWithUrlString(
        *base + kThirdLoginPath, ZQRequestServerMethodType::post, params,
        [weak](const std::optional<QJsonValue>& response, const std::optional<ZQRequestError>& error) {
            if (weak)
                weak->readThirdPartyReply(response, error);
        });
}

// Ends the waiting view in every case and then either shows one message or goes on to the member's
// data. Success needs a result object with a non-empty accessToken string.
void ZQNewLoginWindowController::readThirdPartyReply(const std::optional<QJsonValue>& response,
                                                     const std::optional<ZQRequestError>& error)
{
    // A failed request's body is the reply when it has one; anything but an object reads as {}.
    QJsonObject reply;
    if (error && !error->body.isEmpty())
        reply = QJsonDocument::fromJson(error->body).object();
    else if (response && response->isObject())
        reply = response->toObject();
    const QJsonValue result = reply.value(QLatin1String("result"));
    if (isWindowLoaded())
        ZQWindowExtensions::removeWaitingView(window());
    // A result that is not an object converts to an empty one, so the lookup gives an undefined
    // value and the test below catches it.
    const QJsonValue token = result.toObject().value(QLatin1String("accessToken"));
    if (!result.isObject() || !token.isString() || token.toString().isEmpty()) {
        // A connection problem is named only when the request failed and brought no readable
        // reply; if the server did answer, or no cause is known, the general text is shown.
        const QString cause = error && reply.isEmpty() ? error->connectionProblem() : QString();
        showToast(cause.isEmpty() ? kServerError : cause);
        return;
    }
    ZQMemberInfo::shared().setAccessToken(token.toString());
    QPointer<ZQNewLoginWindowController> weak = this;
    // The window closes only when the member's data has arrived; otherwise it stays open.
    // closeWindow() posts no close notification, so listeners hear only of the success.
    ZQMemberInfo::GetMemberInfoWithCallback([weak](bool ok, const std::optional<ZQRequestResultModel>&) {
        if (!weak || !ok)
            return;
        orlo::NotificationCenter::defaultCenter().post(ZQSignInSuccessNotification);
        weak->closeWindow();
    });
}
