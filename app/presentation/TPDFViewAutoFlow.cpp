/*
 * Moves a view along by itself with a repeating QTimer kept as a named child of the view, so the
 * view carries the on/off state and the timer goes when the view does. Starting replaces an
 * earlier timer; each timeout runs updateAutoFlow, which turns a page or animates the vertical
 * scroll bar, depending on the display mode. The step distance is read from the settings at every
 * step, the timer's interval when auto flow starts.
 */
#include "presentation/TPDFViewAutoFlow.h"

#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/TPDFScrollView.h"
#include "view/TPDFView.h"
#include "widgets/CustomAlertView.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

const QString kTimerName = QStringLiteral("autoFlowTimer");

// Falls back when the setting is missing, not a number, infinite or negative. A stored 0 is kept
// for the jump space but gives 5.0 for the interval, as allowZero differs between the two callers.
double positiveSetting(const QString& key, double fallback, bool allowZero)
{
    const orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const QVariant value = store.value(key);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || !ok || !std::isfinite(number) || number < 0 || (!allowZero && number == 0))
        return fallback;
    return number;
}

QTimer* timerOf(const TPDFView& view)
{
    return view.findChild<QTimer*>(kTimerName, Qt::FindDirectChildrenOnly);
}

}  // namespace

double autoScrollTimeInterval()
{
    // A zero interval would spin the main loop: such a setting reads as the default.
    return positiveSetting(kAutoScrollTimeIntervalKey, kDefaultAutoScrollTimeInterval, false);
}

double autoScrollJumpSpace()
{
    return positiveSetting(kAutoScrollJumpSpaceKey, kDefaultAutoScrollJumpSpace, true);
}

void stopAutoFlow(TPDFView& view)
{
    if (QTimer* timer = timerOf(view)) {
        timer->stop();
        // Deleted at once, so that a restart, which adds a timer of the same name straight away,
        // leaves only one for timerOf to find.
        delete timer;
    }
}

bool isAutoFlowOn(const TPDFView& view)
{
    const QTimer* timer = timerOf(view);
    return timer && timer->isActive();
}

void zq_startAutoFlow(TPDFView& view, bool announce)
{
    stopAutoFlow(view);
    auto* timer = new QTimer(&view);
    timer->setObjectName(kTimerName);
    timer->setInterval(int(std::lround(autoScrollTimeInterval() * 1000)));
    QObject::connect(timer, &QTimer::timeout, &view, [&view] { updateAutoFlow(view); });
    timer->start();
    if (announce)
        CustomAlertView::showToast(QStringLiteral("AutoScroll On"), &view);
}

void updateAutoFlow(TPDFView& view)
{
    const double jump = autoScrollJumpSpace();
    const int64_t mode = view.displayViewMode();
    if (mode == 0 || mode == 2) {
        // Checked before turning, so the last page stays up for a full interval before auto flow
        // ends.
        if (!view.canGoToNextPage()) {
            stopAutoFlow(view);
            return;
        }
        if (auto* listView = qobject_cast<TPDFListView*>(&view))
            presentationGoToNextPage(*listView);
        else
            view.goToNextPage();
        return;
    }
    TPDFScrollView* scrollView = view.documentView();
    if (!scrollView)
        return;
    QScrollBar* bar = scrollView->verticalScrollBar();
    // A step that comes while the last one still scrolls starts from where that one ends.
    int from = bar->value();
    // Steps overlap only when the interval is shorter than the 250 ms scroll. If the bar is at 110
    // on its way to 120 and the jump is 20, the new target is 140, not 130, so no distance is
    // lost.
    if (auto* last = bar->findChild<QPropertyAnimation*>(QStringLiteral("autoFlowScroll"))) {
        from = last->endValue().toInt();
        last->stop();
    }
    const double origin = from + jump;
    auto* scroll = new QPropertyAnimation(bar, "value", bar);
    scroll->setObjectName(QStringLiteral("autoFlowScroll"));
    scroll->setDuration(kAutoFlowScrollMs);
    scroll->setEndValue(int(std::lround(origin)));
    // The animation deletes itself once stopped, so a later step finds none by this name and
    // starts from the bar's own value.
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
    if (origin <= 0)
        stopAutoFlow(view);
}
