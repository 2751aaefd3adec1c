#pragma once

#include "members/ZQSignInViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QWidget;
class ZQSSOWebSurface;

// The organisation's single sign-on in a web window: the identity provider's pages, then the
// console service's last page, a JSON reply with the member's access token. The window reads
// that page only on the console's own origin, signs the member in and closes by itself. Its web
// data lives in a profile of its own ("sso"), so forgetting it touches no other web view.
class ZQSSOLoginWindowController : public QObject, public ZQSSOLoginWindowing {
    Q_OBJECT
public:
    static ZQSSOLoginWindowController& shared();
    explicit ZQSSOLoginWindowController(QObject* parent = nullptr);
    ~ZQSSOLoginWindowController() override;

    // One web view per opening: the one before is deleted.
    void loadSSOPage(const QString& urlString, QWidget* parentWindow) override;
    // Deletes the profile's cookies and HTTP cache at once; its local storage and databases go
    // with the profile's folder when no page uses it (at the next opening at the latest).
    void clearWebsiteData() override;

    QWidget* window();
    // The web view shown (a QWebEngineView) and the web part behind it, made on first use; none
    // when the web module cannot be loaded.
    QWidget* webView() const;
    ZQSSOWebSurface* surface();
    // Whether the page's address is the console service's own: its scheme, host and port, over
    // https (http only to the loopback).
    static bool isConsolePage(const QUrl& url);
    // The page text of the console's last page.
    void handleSSOReply(const QString& text);

    // The delay between a stored token and the window's closing.
    static constexpr int kCloseDelayMs = 1000;

private:
    void pageFinished(bool ok, const QUrl& address);
    void endLoading();
    void beginLoading();

    QPointer<QWidget> m_window;
    std::unique_ptr<ZQSSOWebSurface> m_surface;
};
