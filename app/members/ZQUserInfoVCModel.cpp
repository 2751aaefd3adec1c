/*
 * Carries out the account actions of a member: refreshing the profile, showing the member prompts,
 * logging out and closing the account. The logout and closing requests follow one path: test the
 * network, test the token held by the shared ZQMemberInfo, POST to the member service with
 * everything in the URL, then hand the reply to a ZQMemberCenterManager reader. An offline machine
 * gets an alert instead of a request. Prompts share one window, whose type is switched for the
 * case at hand.
 */
#include "members/ZQUserInfoVCModel.h"

#include "account/NetworkChecker.h"
#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberCenterErrorCodeType.h"
#include "account/ZQMemberCenterManager.h"
#include "account/ZQMemberInfo.h"
#include "account/ZQRequestServer.h"
#include "members/ZQAccountWindows.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Only a definite "not reachable" counts. While the reachability is still unknown the optional is
// empty, which differs from false, so requests are let through.
bool zqNetworkUnreachable()
{
    return NetworkChecker::reachability() == std::optional<bool>(false);
}

// Returns at once, without waiting for the user. Work that must follow the alert belongs in
// `then`, which may be empty.
void zqShowNetworkAlert(std::function<void()> then)
{
    auto* alert = new QMessageBox(QMessageBox::Critical, QString(), appLocalizedString(QStringLiteral("Error Information")),
                                  QMessageBox::NoButton, QApplication::activeWindow());
    alert->addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert->setInformativeText(appLocalizedString(QStringLiteral("Please make sure your internet connection is available.")));
    alert->setObjectName(QStringLiteral("ZQNetworkAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // With no active window there is no parent to be modal to, so the alert blocks the whole
    // application instead.
    alert->setWindowModality(alert->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // Listening to finished rather than to the OK button means `then` also runs when the alert is
    // dismissed with Escape or its close box.
    QObject::connect(alert, &QMessageBox::finished, alert, [then](int) {
        if (then)
            then();
    });
    alert->open();
}

namespace {

// Gives an empty string when there is no base address. The question mark is added only for a
// non-empty query: "/a" with "x=1" ends in "/a?x=1", and without a query in "/a".
QString memberURL(const QString& path, const QString& query = QString())
{
    const std::optional<QString> base = ZQServerConfig::memberBaseURL();
    if (!base)
        return QString();
    return *base + path + (query.isEmpty() ? QString() : QLatin1Char('?') + query);
}

// A member-service POST without body parameters, with the member's token.
void postWithToken(const QString& url, ZQRequestServer::Completion completion)
{
    // The token is read here, as the request is built. The callers return early on an empty token,
    // so a new caller needs the same test.
    ZQRequestServer::requestServer().requestWithUrlString(url, ZQRequestServerMethodType::post, {},
                                                          ZQRequestServer::bearerSetUp(ZQMemberInfo::shared().access_token()),
                                                          std::move(completion));
}

// Whether a user-info reply carried a profile (the reader gives an empty one for a reply without).
bool carriesUserInfo(const std::optional<ZQMemberCenterResult>& result)
{
    // Either an id or an e-mail is enough to count as a profile.
    return result && result->userInfo && (!result->userInfo->id.isEmpty() || !result->userInfo->email.isEmpty());
}

// Runs once the revokeCancel request has already succeeded, so a failed refresh still leads to the
// success prompt.
void afterRevokeRefresh(bool success, const std::optional<ZQMemberCenterResult>& result)
{
    // The member state was updated by the client; a success without user info shows nothing.
    if (success && !carriesUserInfo(result))
        return;
    ZQUserInfoVCModel::showMemberPromptAfterPause(ZQMemberTipType::revokeCancelSuccess);
}

}  // namespace

// With `alert` false the network is not tested and the request goes straight out. With it true and
// no network, the block hears of the failure only after the alert is closed.
void ZQUserInfoVCModel::refreshUserInfoWithNetworkAlert(bool alert, RefreshBlock block)
{
    // The block's message argument is always an empty string; the text that getUserInfo supplies
    // is dropped below.
    const auto call = [block](bool success, const std::optional<ZQMemberCenterResult>& result) {
        if (block)
            block(success, QString(), result);
    };
    if (alert && zqNetworkUnreachable()) {
        zqShowNetworkAlert([call] { call(false, std::nullopt); });
        return;
    }
    ZQMemberCenterManager::getUserInfo(
        [call](bool success, const QString&, const std::optional<ZQMemberCenterResult>& result) {
            // A success that carries no user info is no refresh: the caller still hears of it.
            call(success && carriesUserInfo(result), result);
        });
}

// The names come out in the order of the table, not of the input, and a repeated platform gives
// one name. "ios, mac" with status 2 gives MacOSPlatformImage2, then iOSPlatformImage2; with
// status 1 both end in 3. Unknown words are skipped.
QStringList ZQUserInfoVCModel::platformImageNames(const QString& vipPlatforms, int subscribeStatus)
{
    QStringList pieces;
    // Pieces are compared whole and case-sensitively below, so a space after a comma has to go or
    // " mac" would not match.
    for (const QString& piece : vipPlatforms.split(QLatin1Char(',')))
        pieces << piece.trimmed();
    static const QList<std::pair<QString, QString>> images = {{QStringLiteral("mac"), QStringLiteral("MacOSPlatformImage")},
                                                              {QStringLiteral("windows"), QStringLiteral("WindowsPlatformImage")},
                                                              {QStringLiteral("ios"), QStringLiteral("iOSPlatformImage")},
                                                              {QStringLiteral("android"), QStringLiteral("AndroidPlatformImage")}};
    const QString set = (subscribeStatus == 2 || subscribeStatus == 3) ? QStringLiteral("2") : QStringLiteral("3");
    QStringList names;
    for (const auto& [word, image] : images)
        if (pieces.contains(word))
            names << image + set;
    return names;
}

void ZQUserInfoVCModel::showMemberPrompt(ZQMemberTipType type)
{
    ZQMemberPromptWC& prompt = ZQMemberPromptWC::shared();
    QWidget* window = prompt.window();
    // The window is shown first because only a visible window can become the active one.
    window->show();
    window->raise();
    window->activateWindow();
    prompt.setTipType(type);
}

void ZQUserInfoVCModel::showMemberPromptAfterPause(ZQMemberTipType type)
{
    // Nothing cancels a pending prompt: two calls in quick succession both fire, and the later
    // type stays in the shared window. Using qApp as context drops the call if the application
    // object is gone.
    QTimer::singleShot(kPromptDelayMs, qApp, [type] { showMemberPrompt(type); });
}

// Only closes the menu and asks; the logout request itself is sent by confirmExitAction.
void ZQUserInfoVCModel::signOutAction()
{
    orlo::NotificationCenter::defaultCenter().post(CloseMenuNotification);
    showMemberPromptAfterPause(ZQMemberTipType::signOut);
}

void ZQUserInfoVCModel::confirmExitAction()
{
    if (zqNetworkUnreachable()) {
        zqShowNetworkAlert(nullptr);
        return;
    }
    // Without a token the action ends silently, with no request and no message.
    if (ZQMemberInfo::shared().access_token().isEmpty())
        return;
    const QString query = ZQRequestServer::queryString(
        {{QStringLiteral("deviceSign"), platformUUIDString()}, {QStringLiteral("appId"), QStringLiteral("1")}});
    postWithToken(memberURL(QStringLiteral("/member-system-sso/user/logout"), query),
                  &ZQMemberCenterManager::readSignOutReply);
}

void ZQUserInfoVCModel::closeAccountAction()
{
    if (zqNetworkUnreachable()) {
        zqShowNetworkAlert(nullptr);
        return;
    }
    // The flag picks between two actions. Any value but "5", an empty one included, just opens the
    // closing prompt and needs no token; "5" goes on to send revokeCancel.
    if (ZQMemberInfo::shared().validFlag != QLatin1String("5")) {
        orlo::NotificationCenter::defaultCenter().post(CloseMenuNotification);
        showMemberPromptAfterPause(ZQMemberTipType::closeAccount);
        return;
    }
    if (ZQMemberInfo::shared().access_token().isEmpty())
        return;
    postWithToken(memberURL(QStringLiteral("/member-system-sso/user/revokeCancel")),
                  [](const ZQMemberCenterManager::Response& response, const ZQMemberCenterManager::Failure& error) {
                      ZQMemberCenterManager::readResultReply(response, error, [](bool success, const ZQMemberCenterResult& result) {
                          if (!success) {
                              ZQMemberCenterErrorCode::showErrorAlert(ZQMemberCenterErrorCode::fromRawValue(result.code),
                                                                      result.msg);
                              return;
                          }
                          // The network is tested again because it may have dropped while the
                          // request ran. The revoke has succeeded by now, so only the refresh is
                          // skipped and the prompt still follows the alert.
                          if (zqNetworkUnreachable()) {
                              zqShowNetworkAlert([] { showMemberPromptAfterPause(ZQMemberTipType::revokeCancelSuccess); });
                              return;
                          }
                          ZQMemberCenterManager::getUserInfo(
                              [](bool ok, const QString&, const std::optional<ZQMemberCenterResult>& info) {
                                  afterRevokeRefresh(ok, info);
                              });
                      });
                  });
}

void ZQUserInfoVCModel::expandPersonalCenter()
{
    orlo::NotificationCenter::defaultCenter().post(ExpandPersonalCenterNotification);
}

void ZQUserInfoVCModel::closeAccountWarningWC()
{
    ZQCloseAccountWC::shared().showWindow();
}

void ZQUserInfoVCModel::deleteAccountWC()
{
    ZQCloseVerificationWC::shared().showWindow();
}

// The completion is called on every early exit too: after the alert is closed when offline, and
// before this method returns when there is no token. Callers must be ready for that immediate
// call.
void ZQUserInfoVCModel::logOffForUser(const QString& code, LogOffCompletion completion)
{
    const auto call = [completion](bool success, const std::optional<ZQMemberCenterResult>& result) {
        if (completion)
            completion(success, result);
    };
    if (zqNetworkUnreachable()) {
        zqShowNetworkAlert([call] { call(false, std::nullopt); });
        return;
    }
    // Without a token nothing is sent, and the caller hears so at once (its waiting view goes).
    if (ZQMemberInfo::shared().access_token().isEmpty()) {
        call(false, std::nullopt);
        return;
    }
    const QString query =
        ZQRequestServer::queryString({{QStringLiteral("code"), code}, {QStringLiteral("appId"), QStringLiteral("1")}});
    postWithToken(memberURL(QStringLiteral("/member-system-sso/user/logOffForUser"), query),
                  [call](const ZQMemberCenterManager::Response& response, const ZQMemberCenterManager::Failure& error) {
                      ZQMemberCenterManager::readLogOffReply(response, error,
                                                             [call](bool success, const ZQMemberCenterResult& result) {
                                                                 // A result is passed on even when the reply reports
                                                                 // failure, so an empty optional tells the caller
                                                                 // that no request was sent.
                                                                 call(success, result);
                                                             });
                  });
}

void ZQMemberTools::refreshUserInfoWithNetworkAlert(bool alert, ZQUserInfoVCModel::RefreshBlock complete)
{
    ZQUserInfoVCModel::refreshUserInfoWithNetworkAlert(alert, std::move(complete));
}

// Takes the raw service code and converts it for the alert, so callers need not know the error
// enum.
void ZQMemberTools::showAlertWithCode(int code, const std::optional<QString>& message,
                                      std::function<void(int response)> callback)
{
    ZQMemberCenterErrorCode::showErrorAlert(ZQMemberCenterErrorCode::fromRawValue(code), message, std::move(callback));
}
