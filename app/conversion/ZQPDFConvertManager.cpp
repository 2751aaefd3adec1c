/*
 * Runs conversions one after another and reports on them, singly through the caller's own
 * functions or as a batch through `delegate`. Both ways pass through `enqueue`, which waits for
 * the conversion library before it starts the operation, and close with a barrier on the queue. A
 * batch gives its operations callbacks that carry the item's index, so that the listener can tell
 * the items apart.
 */
#include "conversion/ZQPDFConvertManager.h"

#include "conversion/ZQConversionLibrary.h"

#include <QDebug>

ZQPDFConvertManager::ZQPDFConvertManager() : m_queue(QStringLiteral("org.orlopdf.convert")) {}

ZQPDFConvertManager& ZQPDFConvertManager::shared()
{
    static ZQPDFConvertManager manager;
    return manager;
}

void ZQPDFConvertManager::enqueue(const std::shared_ptr<ZQPDFConvert>& operation)
{
    // The queued task shares ownership, so an operation lives until it has run even when its
    // caller lets go of it.
    m_queue.enqueue([operation] {
        waitForConversionLibrary();
        operation->start();
    });
}

void ZQPDFConvertManager::addBarrier()
{
    m_queue.addBarrier([] { qDebug() << "All convert operations are finished."; });
}

void ZQPDFConvertManager::add(const std::shared_ptr<ZQPDFConvert>& operation, ZQPDFConvert::Progress progress,
                              ZQPDFConvert::Callback completion)
{
    operation->progress = std::move(progress);
    operation->callback = std::move(completion);
    enqueue(operation);
    addBarrier();
}

void ZQPDFConvertManager::addOperations(const QList<std::shared_ptr<ZQPDFConvert>>& operations)
{
    if (const auto listener = delegate.lock())
        listener->convertManagerDidStart(*this);
    // Index of the item whose callback also announces the end of the batch: 2 for three
    // operations. An empty list gives -1, and the loop does not run.
    const int64_t last = operations.size() - 1;
    for (int64_t i = 0; i <= last; ++i) {
        const std::shared_ptr<ZQPDFConvert>& operation = operations[i];
        // The functions below are stored in the operation itself; a strong pointer in them would
        // make a cycle that keeps it from being freed.
        const std::weak_ptr<ZQPDFConvert> weak = operation;
        operation->progress = [this, i, weak](int64_t page) {
            const auto listener = delegate.lock();
            const auto item = weak.lock();
            if (listener && item)
                listener->convertManagerProgressOfItem(*this, i, item, page);
        };
        operation->callback = [this, i, last, weak](bool success, const std::optional<ZQConvertError>& error) {
            const auto item = weak.lock();
            if (!item)
                return;
            if (const auto listener = delegate.lock()) {
                if (success || !error)
                    listener->convertManagerDidConvertItem(*this, i, item);
                else
                    listener->convertManagerDidFailItem(*this, i, item, *error);
            }
            if (const auto listener = delegate.lock())
                listener->convertManagerDidEndItem(*this, i, item);
            if (i == last)
                if (const auto listener = delegate.lock())
                    listener->convertManagerDidFinish(*this);
        };
        enqueue(operation);
    }
    addBarrier();
}
