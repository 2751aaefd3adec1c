/*
 * Wraps a serial queue with two counts under one mutex: m_waiting falls as each task starts,
 * m_operationCount only when a barrier finds nothing waiting.
 */
#include "conversion/ZQCountedSerialQueue.h"

#include "platform/DispatchQueue.h"

ZQCountedSerialQueue::ZQCountedSerialQueue(const QString& label) : m_queue(std::make_unique<orlo::DispatchQueue>(label)) {}

ZQCountedSerialQueue::~ZQCountedSerialQueue()
{
    m_queue.reset();
}

void ZQCountedSerialQueue::enqueue(std::function<void()> task)
{
    {
        const std::lock_guard guard(m_lock);
        ++m_waiting;
        ++m_operationCount;
    }
    m_queue->async([this, task = std::move(task)] {
        {
            const std::lock_guard guard(m_lock);
            --m_waiting;
        }
        task();
    });
}

void ZQCountedSerialQueue::addBarrier(std::function<void()> idle)
{
    m_queue->async([this, idle = std::move(idle)] {
        const std::lock_guard guard(m_lock);
        // If a second task is queued before the first one's barrier runs, that barrier leaves the
        // count at 2 and a later one clears it.
        if (m_waiting != 0)
            return;
        m_operationCount = 0;
        // The lock is held here, so idle must not call enqueue or operationCount.
        if (idle)
            idle();
    });
}

int64_t ZQCountedSerialQueue::operationCount() const
{
    const std::lock_guard guard(m_lock);
    return m_operationCount;
}

void ZQCountedSerialQueue::drain()
{
    m_queue->drain();
}
