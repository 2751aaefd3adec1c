#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace orlo {
class DispatchQueue;
}

// A serial queue that counts the operations handed to it since it last ran dry: every addition
// raises the count, and a barrier queued after a batch sets it back to 0 once nothing queued
// before it is still waiting. The conversion library's idle release reads the counts of the
// queues built on this.
class ZQCountedSerialQueue {
public:
    explicit ZQCountedSerialQueue(const QString& label);
    // Runs what is queued, then stops.
    ~ZQCountedSerialQueue();
    ZQCountedSerialQueue(const ZQCountedSerialQueue&) = delete;
    ZQCountedSerialQueue& operator=(const ZQCountedSerialQueue&) = delete;

    // Queues one operation and counts it.
    void enqueue(std::function<void()> task);
    // Queues the step that sets the count back to 0 when nothing before it waits any more;
    // `idle` runs in that step, under the lock, when it does.
    void addBarrier(std::function<void()> idle = {});
    int64_t operationCount() const;
    // Blocks until everything queued so far has run (tests and shut-down).
    void drain();

private:
    mutable std::mutex m_lock;
    int64_t m_operationCount = 0;
    int64_t m_waiting = 0;  // queued and not yet started
    // Last, so that it goes first and runs its remaining steps while the counts are still there.
    std::unique_ptr<orlo::DispatchQueue> m_queue;
};
