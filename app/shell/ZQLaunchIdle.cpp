#include "shell/ZQLaunchIdle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// Long enough for a large document's first page under load; short enough that a launch whose
// document never draws (a password asked, an open that failed) still gets its work done.
constexpr int kLongestHoldMs = 5000;

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool g_held = false;
std::vector<Waiting>& waiting()
{
    static std::vector<Waiting> queue;
    return queue;
}

}  // namespace

void ZQLaunchIdle::hold()
{
    if (g_held)
        return;
    g_held = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(kLongestHoldMs, app, [] { release(); });
}

void ZQLaunchIdle::release()
{
    if (!g_held)
        return;
    g_held = false;
    // Work run here may ask for more work: it runs at once, after what came before it.
    std::vector<Waiting> due = std::exchange(waiting(), {});
    for (Waiting& entry : due)
        if (entry.context)
            entry.work();
}

bool ZQLaunchIdle::isHeld()
{
    return g_held;
}

void ZQLaunchIdle::run(QObject* context, std::function<void()> work)
{
    if (!g_held) {
        work();
        return;
    }
    waiting().push_back(Waiting{context, std::move(work)});
}
