#pragma once

#include "conversion/ZQPDFConvert.h"

#include <QList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orlo {
class DispatchQueue;
}

class ZQPDFConvertManager;

// Follows the operations handed over together to ZQPDFConvertManager::addOperations.
class ZQPDFConvertManagerDelegate {
public:
    virtual ~ZQPDFConvertManagerDelegate() = default;
    // On the caller's thread, before anything is queued.
    virtual void convertManagerDidStart(ZQPDFConvertManager&) {}
    // The rest on the GUI thread, progress on the converting thread.
    virtual void convertManagerDidFinish(ZQPDFConvertManager&) {}
    virtual void convertManagerDidEndItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>&) {}
    virtual void convertManagerDidConvertItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>&) {}
    virtual void convertManagerDidFailItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>&,
                                           const ZQConvertError&)
    {
    }
    virtual void convertManagerProgressOfItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>&,
                                              int64_t)
    {
    }
};

// Runs conversions one after another on a serial queue of its own and counts the operations
// handed to it since the queue last ran dry. Before its first operation starts, the queue
// waits for the conversion library's initialisation (ZQConversionLibrary.h).
class ZQPDFConvertManager {
public:
    ZQPDFConvertManager();
    ~ZQPDFConvertManager();
    ZQPDFConvertManager(const ZQPDFConvertManager&) = delete;
    ZQPDFConvertManager& operator=(const ZQPDFConvertManager&) = delete;

    static ZQPDFConvertManager& shared();

    void add(const std::shared_ptr<ZQPDFConvert>& operation, ZQPDFConvert::Progress progress,
             ZQPDFConvert::Callback completion);
    void addOperations(const QList<std::shared_ptr<ZQPDFConvert>>& operations);

    // Read without the lock.
    int64_t operationCount() const { return m_operationCount.load(); }
    std::weak_ptr<ZQPDFConvertManagerDelegate> delegate;

    // Blocks until everything queued so far has run (tests and shut-down).
    void drain();

private:
    void enqueue(const std::shared_ptr<ZQPDFConvert>& operation);
    void addBarrier();
    static std::mutex& countLock();

    std::atomic<int64_t> m_operationCount{0};
    int64_t m_waiting = 0;  // operations queued and not yet started, under countLock()
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<orlo::DispatchQueue> m_queue;
};
