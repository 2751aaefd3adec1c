#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QObject;
class QWidget;

// The web part of the single sign-on window: one web view at a time over a profile of its own
// ("sso"), so that forgetting its data touches no other web view. It lives in the module
// "OrloSSOWeb", loaded the first time the window opens: Qt WebEngine linked into the app would
// make an OpenGL context, and load the renderer's libraries, at every start.
class ZQSSOWebSurface {
public:
    using Finished = std::function<void(bool ok, const QUrl& address)>;

    virtual ~ZQSSOWebSurface() = default;
    // A new view, added to the parent's layout, loading the address; the view before is deleted.
    // `finished` follows every load of the view with the address it shows.
    virtual QWidget* load(QWidget* parent, const QUrl& url, Finished finished) = 0;
    virtual QWidget* view() const = 0;
    virtual void deleteView() = 0;
    // The shown page as text, handed over later (empty without a view).
    virtual void pageText(std::function<void(const QString&)> result) = 0;
    // Deletes the cookies and the HTTP cache at once; local storage and databases go with the
    // profile's folder when no page uses it (at the next opening at the latest).
    virtual void clearWebsiteData() = 0;
    // The web profile (a QWebEngineProfile), for a look at its cookie store.
    virtual QObject* profile() = 0;

    // The module's surface; none (with the reason in the log) when it cannot be loaded.
    static ZQSSOWebSurface* create();
};
