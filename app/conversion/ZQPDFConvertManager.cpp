#include "conversion/ZQPDFConvertManager.h"

#include "conversion/ZQConversionLibrary.h"
#include "platform/DispatchQueue.h"

#include <QDebug>

ZQPDFConvertManager::ZQPDFConvertManager()
    : m_queue(std::make_unique<orlo::DispatchQueue>(QStringLiteral("org.orlopdf.convert")))
{
}

ZQPDFConvertManager::~ZQPDFConvertManager()
{
    *m_alive = false;
    m_queue.reset();
}

ZQPDFConvertManager& ZQPDFConvertManager::shared()
{
    static ZQPDFConvertManager manager;
    return manager;
}

std::mutex& ZQPDFConvertManager::countLock()
{
    static std::mutex lock;
    return lock;
}

void ZQPDFConvertManager::enqueue(const std::shared_ptr<ZQPDFConvert>& operation)
{
    {
        const std::lock_guard guard(countLock());
        ++m_waiting;
        ++m_operationCount;
    }
    m_queue->async([this, operation] {
        waitForConversionLibrary();
        {
            const std::lock_guard guard(countLock());
            --m_waiting;
        }
        operation->start();
    });
}

void ZQPDFConvertManager::addBarrier()
{
    const std::weak_ptr<bool> alive = m_alive;
    m_queue->async([this, alive] {
        const std::shared_ptr<bool> living = alive.lock();
        if (!living || !*living)
            return;
        const std::lock_guard guard(countLock());
        if (m_waiting == 0) {
            qDebug() << "All convert operations are finished.";
            m_operationCount = 0;
        }
    });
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
    const int64_t last = operations.size() - 1;
    for (int64_t i = 0; i <= last; ++i) {
        const std::shared_ptr<ZQPDFConvert>& operation = operations[i];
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

void ZQPDFConvertManager::drain()
{
    m_queue->drain();
}
