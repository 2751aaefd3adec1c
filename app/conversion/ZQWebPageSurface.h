#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

// The web part of the web-page-to-PDF conversion: one unshown web view of 1920 × 1080 pixels,
// so that pages are laid out for a 1920-pixel-wide window. It lives in the module "OrloWebPDF",
// loaded on first use: Qt WebEngine linked into the app would make an OpenGL context, and load the
// renderer's libraries, at every start. Tests install a double.
class ZQWebPageSurface {
public:
    // One navigation's end: whether the page loaded, and the engine's reason when it did not.
    using Loaded = std::function<void(bool ok, int code, const QString& reason)>;

    virtual ~ZQWebPageSurface() = default;
    // Starts loading `url`; `loaded` follows every later navigation of the view too.
    virtual void load(const QUrl& url, Loaded loaded) = 0;
    virtual void stop() = 0;
    // The script's value, handed over later; an invalid value when the script failed.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> result) = 0;
    // The page laid out for print on pages of that layout, as many as it takes; empty data when
    // printing failed.
    virtual void printToPdf(const QPageLayout& layout, std::function<void(const QByteArray&)> result) = 0;

    // The module's surface; none (with the reason in the log) when it cannot be loaded.
    static std::unique_ptr<ZQWebPageSurface> create();
};
