/*
 * Finds page texts by markup and reads the missing ones on a pool thread. A miss in textUnder() is
 * queued, readQueued() hands one slice to a worker, and the worker posts its texts to the
 * application object's thread, where they are stored, the next slice starts and textsArrived runs.
 * Entries, queue and counters have no lock, so textUnder() must be called on that same thread.
 */
#include "annotations/list/ZQMarkupTextCache.h"

#include "annotations/list/TPDFAnnotationListLookups.h"

#include "annotations/TPDFMarkupAnnotation.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

// Markups read in one task: few enough that the engine queue is never held long.
constexpr size_t kSlice = 16;

}  // namespace

std::optional<QString> ZQMarkupTextCache::textUnder(const std::shared_ptr<TPDFMarkupAnnotation>& markup)
{
    if (!markup)
        return QString();
    const QList<QPointF> points = markup->quadrilateralPoints().value_or(QList<QPointF>());
    auto it = m_entries.find(markup.get());
    // A new markup can get the address of a freed one, so the weak pointer must still lead to this
    // very object. An entry whose read is pending also matches and returns no text, which keeps
    // the markup from being queued twice.
    if (it != m_entries.end() && it->markup.lock() == markup && it->points == points) {
        return it->text;
    }
    m_entries.insert(markup.get(), Entry{markup, points, std::nullopt});
    m_queue.push_back(markup);
    readQueued();
    return std::nullopt;
}

void ZQMarkupTextCache::readQueued()
{
    if (m_reading || m_queue.empty())
        return;
    // One slice is out at a time: 40 queued markups go as 16, 16 and 8.
    m_reading = true;
    const size_t take = std::min(kSlice, m_queue.size());
    std::vector<std::shared_ptr<TPDFMarkupAnnotation>> slice(m_queue.begin(), m_queue.begin() + take);
    m_queue.erase(m_queue.begin(), m_queue.begin() + take);
    ++m_inFlight;
    // The cache may be destroyed during a read; the results are then dropped. This needs a cache
    // owned by a shared_ptr, as otherwise the weak pointer is empty from the start. The slice
    // itself keeps its markups alive.
    std::weak_ptr<ZQMarkupTextCache> weak = weak_from_this();
    QThreadPool::globalInstance()->start([weak, slice = std::move(slice)] {
        std::vector<std::pair<std::shared_ptr<TPDFMarkupAnnotation>, QString>> read;
        for (const auto& markup : slice)
            read.emplace_back(markup, TPDFAnnotationListLookups::quadrilateralText(*markup));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, read = std::move(read)] {
                auto self = weak.lock();
                if (!self)
                    return;
                --self->m_inFlight;
                self->m_reading = false;
                for (const auto& [markup, text] : read) {
                    auto it = self->m_entries.find(markup.get());
                    if (it != self->m_entries.end() && it->markup.lock() == markup)
                        it->text = text;
                }
                self->readQueued();
                if (self->textsArrived)
                    self->textsArrived();
            },
            Qt::QueuedConnection);
    });
}

void ZQMarkupTextCache::waitForReads()
{
    // Results arrive as queued events, so waiting for the pool alone would never bring m_inFlight
    // down; events have to be processed in the same loop.
    while (m_inFlight > 0 || !m_queue.empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThreadPool::globalInstance()->waitForDone(5);
    }
}
