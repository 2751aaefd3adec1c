/*
 * Counts the steps of a repeating timer up to ten, then hands over to a single-shot timer of its
 * own, telling the handler of each step and of the end.
 */
#include "pdfview/ZQSyncDot.h"

#include <QTimer>

ZQSyncDot::ZQSyncDot(const QPointF& at, const std::shared_ptr<TPDFPage>& on, std::function<void(bool)> told)
    : point(at), page(on), handler(std::move(told))
{
}

ZQSyncDot::~ZQSyncDot()
{
    if (timer)
        timer->stop();
}

void ZQSyncDot::animate(QTimer* fired)
{
    ++phase;
    // The tenth step still reports false below.
    if (phase >= 10) {
        if (fired)
            fired->stop();
        auto* ending = new QTimer(this);
        ending->setSingleShot(true);
        ending->setInterval(5000);
        connect(ending, &QTimer::timeout, this, [this, ending] { finish(ending); });
        ending->start();
        timer = ending;
    }
    if (handler)
        handler(false);
}

void ZQSyncDot::finish(QTimer* fired)
{
    if (fired)
        fired->stop();
    if (handler)
        handler(true);
}
