#pragma once

#include "platform/DocumentPrompts.h"

#include <QPageLayout>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class ZQWebPageSurface;

// Makes a web page, or a local HTML file, into a PDF on pages of the user's paper, the page laid
// out on them as for print, written into a folder the caller names. One conversion at a time: a
// new one drops the one before. Each conversion reports once, on the GUI thread, then its web
// view goes.
class ZQURLToPDF {
public:
    using Completion = std::function<void(const std::optional<QString>& file, const std::optional<orlo::DocumentError>& error)>;
    using SurfaceFactory = std::function<std::unique_ptr<ZQWebPageSurface>()>;

    static constexpr const char* kCreateErrorDomain = "create error";
    static constexpr const char* kNavigationErrorDomain = "navigation error";
    static constexpr const char* kWriteErrorDomain = "write error";
    // In the navigation domain: the web engine may not start here; the message says why.
    static constexpr int64_t kEngineRefusedCode = -2;
    // How long a page may take to load.
    static constexpr int kRequestTimeoutMs = 60000;

    ZQURLToPDF();
    ~ZQURLToPDF();
    static ZQURLToPDF& shareInstance();

    // report.html becomes "report.pdf" unless the page has a title.
    void convertHTMLFile(const QString& filePath, const QString& savePath, Completion completion);
    // The file is named after the page's title, else after the address's host.
    void convertWebPage(const QString& urlString, const QString& savePath, Completion completion);
    // Stops the running conversion without a report.
    void stopLoading();
    bool isConverting() const;

    // A page title as one file name in the folder: no folder separators or control characters,
    // no leading dot, at most 120 characters; `fallback` (and then "Web Page") when nothing stays.
    static QString safeFileName(const QString& title, const QString& fallback);
    // The paper of the user's locale (QLocale's default): US Letter where it is the usual paper
    // (the Americas that use it and the Philippines), else A4; portrait, with half-inch margins.
    static QPageLayout paperLayout();

    // Tests give web views of their own; none restores the module's.
    void setSurfaceFactory(SurfaceFactory factory);
    int requestTimeoutMs = kRequestTimeoutMs;

private:
    struct Run;
    void start(const QUrl& url, const QString& savePath, const QString& fallbackName, Completion completion);
    void measured(const std::shared_ptr<Run>& run);
    void finish(const std::shared_ptr<Run>& run, const std::optional<QString>& file,
                const std::optional<orlo::DocumentError>& error);

    SurfaceFactory m_factory;
    std::shared_ptr<Run> m_run;
};
