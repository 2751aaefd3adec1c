// The web-page-to-PDF conversion's web part over Qt WebEngine, built as the module "OrloWebPDF"
// that the app loads the first time a web page is made into a PDF (conversion/ZQWebPageSurface.h).
#include "conversion/ZQWebPageSurface.h"

#include <QPageLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

class ZQWebPagePDFEngine final : public ZQWebPageSurface {
public:
    ZQWebPagePDFEngine()
    {
        // Never shown: laid out and painted off screen at the size of a common desktop window.
        m_view = std::make_unique<QWebEngineView>();
        m_view->setAttribute(Qt::WA_DontShowOnScreen);
        m_view->resize(1920, 1080);
        m_view->show();
    }

    void load(const QUrl& url, Loaded loaded) override
    {
        QObject::connect(m_view->page(), &QWebEnginePage::loadingChanged, m_view.get(),
                         [loaded = std::move(loaded)](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                return;
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                loaded(true, 0, QString());
            else
                loaded(false, info.errorCode(), info.errorString());
        });
        m_view->load(url);
    }

    void stop() override { m_view->stop(); }

    void runJavaScript(const QString& script, std::function<void(const QVariant&)> result) override
    {
        m_view->page()->runJavaScript(script, [result = std::move(result)](const QVariant& value) { result(value); });
    }

    void printToPdf(const QPageLayout& layout, std::function<void(const QByteArray&)> result) override
    {
        m_view->page()->printToPdf([result = std::move(result)](const QByteArray& data) { result(data); }, layout);
    }

private:
    std::unique_ptr<QWebEngineView> m_view;
};

}  // namespace

extern "C" Q_DECL_EXPORT ZQWebPageSurface* orloCreateWebPageSurface()
{
    return new ZQWebPagePDFEngine;
}
