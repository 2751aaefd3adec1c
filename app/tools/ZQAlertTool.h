#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A modal alert from any thread, answered with the pressed button's code: 1000 for the first
// title, 1001 for the second and so on. The alert always runs on the GUI thread, through the
// document layer's prompts.
class ZQAlertTool {
public:
    enum Style : int { Warning = 0, Informational = 1, Critical = 2 };
    static inline constexpr int kFirstButton = 1000;
    static inline constexpr int kAbort = -1001;

    // Blocking: on the GUI thread it runs the alert's own loop there; off it, the calling thread
    // waits for the answer. Never call it from a thread the GUI thread itself waits for: that
    // thread would wait for a GUI thread that waits for it. The completion form has no such limit.
    static int runModel(int style, const QString& message, const QString& informative, const QStringList& buttons);
    // On the GUI thread the completion has run before this returns; from another thread this
    // returns at once and the completion runs later on the GUI thread.
    static void runModel(int style, const QString& message, const QString& informative, const QStringList& buttons,
                         std::function<void(int)> completion);
};

// Runs an action once a burst of requests has been quiet for the delay: only the last action of
// calls closer together than the delay runs, the delay after the last call. GUI thread.
class DebounceManager {
public:
    DebounceManager();
    ~DebounceManager();
    void debounce(double delaySeconds, std::function<void()> action);

private:
    struct Pending;
    std::shared_ptr<Pending> m_pending;
};

// The page-range kinds of the page-range controls, printing, OCR and the page tools.
enum class ZQPageRange : int64_t {
    allPages = 0,
    oddPages = 1,
    evenPages = 2,
    custom = 3,
    currentPage = 4,
    horizontalPages = 5,
    verticalPages = 6,
};
std::optional<ZQPageRange> zqPageRangeFromRawValue(int64_t value);
QString zqPageRangeDisplayText(ZQPageRange range);

enum class ZQPDFZoomType : int64_t { autoFit = 0, fitPage = 1, actualSize = 2, zoomIn = 3, zoomOut = 4 };
std::optional<ZQPDFZoomType> zqPDFZoomTypeFromRawValue(int64_t value);
