/*
 * Shows alerts from any thread and holds a few small helpers: a debouncer and conversions for page
 * ranges and zoom types. Both forms of runModel build a request and bring it to the GUI thread,
 * where the prompts object shows it and returns a button index, reported as kFirstButton plus that
 * index. The first form blocks until there is an answer; the second hands the answer to a
 * completion.
 */
#include "tools/ZQAlertTool.h"

#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QEventLoop>
#include <QPointer>
#include <QSemaphore>
#include <QTimer>

#include <array>

namespace {

orlo::AlertRequest requestFor(int style, const QString& message, const QString& informative, const QStringList& buttons)
{
    orlo::AlertRequest request;
    // A style that is neither critical nor informational becomes a warning.
    request.style = style == ZQAlertTool::Critical        ? orlo::AlertRequest::Style::Critical
                    : style == ZQAlertTool::Informational ? orlo::AlertRequest::Style::Informational
                                                          : orlo::AlertRequest::Style::Warning;
    request.message = message;
    request.informativeText = informative;
    request.buttons = buttons;
    return request;
}

// On the GUI thread: shows the alert; `answer` hears the response code once.
void showAlert(const orlo::AlertRequest& request, std::function<void(int)> answer)
{
    orlo::DocumentController::shared().prompts().runAlert(
        nullptr, request, [answer = std::move(answer)](int index) { answer(ZQAlertTool::kFirstButton + index); });
}

}  // namespace

int ZQAlertTool::runModel(int style, const QString& message, const QString& informative, const QStringList& buttons)
{
    const orlo::AlertRequest request = requestFor(style, message, informative, buttons);
    if (orlo::MainQueue::isMainThread()) {
        // Shared with the callback, which may still be called after this function has returned.
        auto response = std::make_shared<std::optional<int>>();
        QEventLoop loop;
        QPointer<QEventLoop> running = &loop;
        showAlert(request, [response, running](int code) {
            *response = code;
            if (running)
                running->quit();
        });
        // The alert may answer before the loop runs. Quitting a loop that has not started has no
        // effect, so entering it then would wait for an answer already given.
        if (!*response)
            loop.exec(QEventLoop::DialogExec);
        // kAbort remains when the loop was ended by something other than an answer.
        return response->value_or(kAbort);
    }
    auto response = std::make_shared<int>(kAbort);
    auto answered = std::make_shared<QSemaphore>();
    orlo::MainQueue::async([request, response, answered] {
        showAlert(request, [response, answered](int code) {
            *response = code;
            answered->release();
        });
    });
    // Blocks this thread until the GUI thread has an answer, so the GUI thread must not be waiting
    // for this one. The code is stored before the release, which makes it visible here.
    answered->acquire();
    return *response;
}

void ZQAlertTool::runModel(int style, const QString& message, const QString& informative, const QStringList& buttons,
                           std::function<void(int)> completion)
{
    const orlo::AlertRequest request = requestFor(style, message, informative, buttons);
    if (orlo::MainQueue::isMainThread()) {
        // On the GUI thread the completion runs before this call returns; from another thread it
        // runs later, on the GUI thread.
        completion(runModel(style, message, informative, buttons));
        return;
    }
    orlo::MainQueue::async([request, completion = std::move(completion)] { showAlert(request, completion); });
}

// The timer and the newest action; a QTimer belongs to the thread that creates it, which needs an
// event loop.
struct DebounceManager::Pending {
    QTimer timer;
    std::function<void()> action;
};

DebounceManager::DebounceManager() : m_pending(std::make_shared<Pending>())
{
    m_pending->timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the action waits its whole delay.
    m_pending->timer.setTimerType(Qt::PreciseTimer);
    // A plain pointer, because the timer inside Pending holds this lambda and a shared one would
    // keep Pending alive for ever.
    Pending* pending = m_pending.get();
    QObject::connect(&m_pending->timer, &QTimer::timeout, &m_pending->timer, [pending] {
        // A running action is never cut short; a new request made meanwhile waits its delay.
        std::function<void()> action = std::exchange(pending->action, nullptr);
        if (action)
            action();
    });
}

DebounceManager::~DebounceManager() = default;

// Replaces any waiting action and restarts the full delay, so of several quick calls only the last
// one acts. The half rounds to the nearest millisecond: 0.0019 s gives 2. A negative delay counts
// as zero.
void DebounceManager::debounce(double delaySeconds, std::function<void()> action)
{
    m_pending->action = std::move(action);
    m_pending->timer.start(int(std::max(0.0, delaySeconds) * 1000.0 + 0.5));
}

// The accepted values 0 to 6 are the indexes of the text table below, so the two must change
// together.
std::optional<ZQPageRange> zqPageRangeFromRawValue(int64_t value)
{
    if (value < 0 || value > 6)
        return std::nullopt;
    return ZQPageRange(value);
}

QString zqPageRangeDisplayText(ZQPageRange range)
{
    static const std::array<const char*, 7> texts = {"All Pages", "Odd Pages Only", "Even Pages Only", "Customize",
                                                     "Current Page", "Horizontal Pages", "Vertical Pages"};
    // Indexed by the raw value without a check, so the texts must stay in the order of the enum.
    // The English text is also what the localisation lookup receives.
    return appLocalizedString(QString::fromLatin1(texts[size_t(range)]));
}

// Accepts 0 to 4; a number outside gives no value instead of an enum without a meaning.
std::optional<ZQPDFZoomType> zqPDFZoomTypeFromRawValue(int64_t value)
{
    if (value < 0 || value > 4)
        return std::nullopt;
    return ZQPDFZoomType(value);
}
