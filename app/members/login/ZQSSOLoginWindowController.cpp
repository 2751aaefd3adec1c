/*
 * Drives the sign-on window from the first page to a signed-in member. loadSSOPage() starts a load
 * in the web surface, and pageFinished() gets the address after the loads: foreign pages are left
 * alone, while a page on the console's origin is read as text and passed to handleSSOReply(). That
 * stores the token, asks for the member information and closes the window after a fixed delay.
 * Window and surface are made on first use and kept for later openings; the web view inside is
 * deleted at the end.
 */
#include "members/login/ZQSSOLoginWindowController.h"

#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberInfo.h"
#include "account/ZQRequestResultModel.h"
#include "account/ZQRequestServer.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "members/login/ZQSSOWebSurface.h"
#include "platform/NotificationCenter.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQAppearance.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQWebEngineModule.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQViewExtensions.h"

#include <QApplication>
#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

ZQSSOLoginWindowController& ZQSSOLoginWindowController::shared()
{
    // Lives until the app quits: its window is never taken down with the application object.
    static auto* controller = new ZQSSOLoginWindowController;
    return *controller;
}

ZQSSOLoginWindowController::ZQSSOLoginWindowController(QObject* parent) : QObject(parent) {}

ZQSSOLoginWindowController::~ZQSSOLoginWindowController()
{
    // The pages go before their profile.
    m_surface.reset();
    // The guarded pointer is null when the window is already gone, and deleting null does nothing.
    delete m_window.data();
}

ZQSSOWebSurface* ZQSSOLoginWindowController::surface()
{
    // A failed creation leaves the pointer empty, so the next call tries again. Callers have to
    // test the result for null.
    if (!m_surface)
        m_surface.reset(ZQSSOWebSurface::create());
    return m_surface.get();
}

QWidget* ZQSSOLoginWindowController::webView() const
{
    return m_surface ? m_surface->view() : nullptr;
}

QWidget* ZQSSOLoginWindowController::window()
{
    // Closing merely hides this window, since it is not set to delete itself on closing; the next
    // opening finds the same one. The layout without margins is there for the web view, which the
    // surface adds to it.
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        m_window->setObjectName(QStringLiteral("ZQSSOLoginWindow"));
        m_window->setWindowTitle(ZQTools::getAppName());
        m_window->resize(900, 680);
        m_window->setMinimumSize(480, 400);
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return m_window;
}

void ZQSSOLoginWindowController::clearWebsiteData()
{
    if (ZQSSOWebSurface* web = surface())
        web->clearWebsiteData();
    qInfo().noquote() << "OrloPDF: single sign-on: web data cleared";
}

void ZQSSOLoginWindowController::loadSSOPage(const QString& urlString, QWidget* parentWindow)
{
    QWidget* shown = window();
    if (parentWindow && parentWindow != shown) {
        // Above the window of the page that opened it.
        const QRect over = parentWindow->frameGeometry();
        // Centres the window over the other: at the first size of 900 by 680, its top left corner
        // goes 450 left of and 340 above that window's centre.
        shown->move(over.center() - QPoint(shown->width() / 2, shown->height() / 2));
    }
    ZQSSOWebSurface* web = surface();
    if (!web) {
        // Without the web module (a broken installation, or an engine that may not start here)
        // the page cannot be shown: say so, and why when it is known, where the user asked for it.
        const QString why = ZQWebEngineModule::whyTheEngineCannotRun();
        if (parentWindow)
            CustomAlertView::showToast(why.isEmpty() ? QStringLiteral("The sign-on page cannot be shown.") : why, parentWindow);
        return;
    }
    // The surface keeps this callback for as long as the view reports loads, so it holds a guarded
    // pointer instead of a bare one.
    QPointer<ZQSSOLoginWindowController> weak = this;
    web->load(shown, QUrl(urlString), [weak](bool ok, const QUrl& address) {
        if (weak)
            weak->pageFinished(ok, address);
    });
    shown->show();
    shown->raise();
    shown->activateWindow();
    beginLoading();
}

void ZQSSOLoginWindowController::beginLoading()
{
    if (m_window)
        ZQViewExtensions::beginLoadingWithBackgroundColor(m_window, ZQAppearance::isDarkMode() ? Qt::black : Qt::white);
}

void ZQSSOLoginWindowController::endLoading()
{
    if (m_window)
        ZQViewExtensions::endLoading(m_window);
}

// Decides whether a page's text may be taken as a sign-in reply, so it compares the whole origin
// and not just the host. Without a configured console address, or for an address without a host,
// the answer is no.
bool ZQSSOLoginWindowController::isConsolePage(const QUrl& url)
{
    const std::optional<QString> base = ZQServerConfig::consoleBaseURL();
    if (!base || url.host().isEmpty())
        return false;
    const QUrl console(*base);
    const bool secure = url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && isLoopback(url.host()));
    // A missing port counts as the scheme's default, so an address without a port equals the same
    // one with :443 under https, but not one with :8443.
    return secure && url.scheme() == console.scheme() && url.host().compare(console.host(), Qt::CaseInsensitive) == 0
           && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
                  == console.port(console.scheme() == QLatin1String("https") ? 443 : 80);
}

void ZQSSOLoginWindowController::pageFinished(bool, const QUrl& address)
{
    // The success flag of the load is not looked at; the address alone decides what happens next.
    // An empty address changes nothing.
    if (address.isEmpty())
        return;
    // The identity provider's pages are left to the user.
    if (!isConsolePage(address)) {
        endLoading();
        return;
    }
    beginLoading();
    QPointer<ZQSSOLoginWindowController> weak = this;
    // The text arrives later, when this controller may already be gone.
    m_surface->pageText([weak](const QString& text) {
        if (weak)
            weak->handleSSOReply(text);
    });
}

void ZQSSOLoginWindowController::handleSSOReply(const QString& text)
{
    // Text that is not a JSON object gives an empty object here and runs through the same checks
    // as a refused reply.
    const QJsonObject reply = QJsonDocument::fromJson(text.toUtf8()).object();
    const ZQRequestResultModel model = ZQRequestResultModel::fromDictionary(reply);
    if (model.code != 200) {
        qInfo().noquote() << "OrloPDF: single sign-on failed with code" << model.code;
        endLoading();
        // Drops the cookies of the failed attempt, so that the next opening does not continue the
        // provider session that led to it.
        clearWebsiteData();
        return;
    }
    const QJsonValue token = model.data && model.data->isObject() ? model.data->toObject().value(QLatin1String("accessToken")) : QJsonValue();
    if (!token.isString() || token.toString().isEmpty()) {
        qInfo().noquote() << "OrloPDF: single sign-on: the reply carries no access token";
        endLoading();
        return;
    }
    // The token is stored before the member information is requested, and that request's callback
    // then works on the same shared member object.
    ZQMemberInfo::shared().setAccessToken(token.toString());
    // Captures nothing of this controller, so it can run after the window has closed. The email is
    // stored before the notification goes out, so that observers already find it.
    ZQMemberInfo::GetMemberInfoWithCallback([](bool, const std::optional<ZQRequestResultModel>&) {
        const QString path = QStringLiteral("/drovik/vppMember/recordDevice?")
                             + ZQRequestServer::queryString({{QStringLiteral("deviceUniqueSn"), platformUUIDString()},
                                                             {QStringLiteral("platform"), QStringLiteral("DMG")}});
        ZQRequestServer::OrloMember_POSTWithUrl(path, {}, [](bool success, const auto&, const auto&) {
            qInfo().noquote() << "OrloPDF: single sign-on: device recorded:" << (success ? "true" : "false");
        });
        ZQMemberInfo& member = ZQMemberInfo::shared();
        member.setSsoUserEmail(member.model ? member.model->email.value_or(QString()) : QString());
        orlo::NotificationCenter::defaultCenter().post(ZQSignInSuccessNotification);
        if (member.isLogin)
            ZQNewLoginWindowController::shared().closeWindow();
    });
    // The window goes a second later, whether the member information has come or not.
    QPointer<ZQSSOLoginWindowController> weak = this;
    // With this object as context, the timer is dropped if the controller is destroyed first.
    QTimer::singleShot(kCloseDelayMs, this, [weak] {
        if (!weak)
            return;
        weak->endLoading();
        if (weak->m_window)
            weak->m_window->close();
        // Just the view goes; the surface itself is kept for the next opening.
        if (weak->m_surface)
            weak->m_surface->deleteView();
    });
}
