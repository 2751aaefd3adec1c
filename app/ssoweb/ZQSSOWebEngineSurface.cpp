// The single sign-on window's web part over Qt WebEngine, built as the module "OrloSSOWeb" that
// the app loads the first time the window opens (members/login/ZQSSOWebSurface.h).
#include "members/login/ZQSSOWebSurface.h"

#include <QDebug>
#include <QDir>
#include <QLayout>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Allows every navigation; an address carrying the identity provider's answer is noted, never
// its value.
class ZQSSOPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (QUrlQuery(url).hasQueryItem(QStringLiteral("SAMLResponse")))
            qInfo().noquote() << "OrloPDF: single sign-on: the identity provider's SAMLResponse came";
        return true;
    }
};

class ZQSSOWebEngineSurface final : public ZQSSOWebSurface {
public:
    ~ZQSSOWebEngineSurface() override
    {
        // The pages go before their profile.
        delete m_view.data();
        delete m_profile;
    }

    QWidget* load(QWidget* parent, const QUrl& url, Finished finished) override
    {
        deleteView();
        resetProfileIfUnused();
        auto* view = new QWebEngineView(parent);
        view->setPage(new ZQSSOPage(webProfile(), view));
        if (parent && parent->layout())
            parent->layout()->addWidget(view);
        m_view = view;
        QObject::connect(view, &QWebEngineView::loadFinished, view, [view, finished = std::move(finished)](bool ok) {
            if (finished)
                finished(ok, view->url());
        });
        view->load(url);
        return view;
    }

    QWidget* view() const override { return m_view; }

    void deleteView() override { delete m_view.data(); }

    void pageText(std::function<void(const QString&)> result) override
    {
        if (!m_view) {
            result(QString());
            return;
        }
        m_view->page()->toPlainText([result = std::move(result)](const QString& text) { result(text); });
    }

    void clearWebsiteData() override
    {
        QWebEngineProfile* shown = webProfile();
        shown->cookieStore()->deleteAllCookies();
        shown->clearHttpCache();
        m_storageStale = true;
        resetProfileIfUnused();
    }

    QObject* profile() override { return webProfile(); }

private:
    QWebEngineProfile* webProfile()
    {
        if (!m_profile)
            m_profile = new QWebEngineProfile(QStringLiteral("sso"));
        return m_profile;
    }

    void resetProfileIfUnused()
    {
        if (!m_storageStale || m_view || !m_profile)
            return;
        // Qt's profile has no call that clears local storage and IndexedDB: the profile goes, and
        // its folder with it.
        const QString storage = m_profile->persistentStoragePath();
        delete m_profile;
        m_profile = nullptr;
        if (!storage.isEmpty())
            QDir(storage).removeRecursively();
        m_storageStale = false;
    }

    QPointer<QWebEngineView> m_view;
    QWebEngineProfile* m_profile = nullptr;
    bool m_storageStale = false;
};

}  // namespace

extern "C" Q_DECL_EXPORT ZQSSOWebSurface* orloCreateSSOWebSurface()
{
    return new ZQSSOWebEngineSurface;
}
