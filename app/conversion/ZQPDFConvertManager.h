#pragma once

#include "conversion/ZQCountedSerialQueue.h"
#include "conversion/ZQPDFConvert.h"

#include <QList>

#include <cstdint>
#include <memory>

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
    ZQPDFConvertManager(const ZQPDFConvertManager&) = delete;
    ZQPDFConvertManager& operator=(const ZQPDFConvertManager&) = delete;

    static ZQPDFConvertManager& shared();

    void add(const std::shared_ptr<ZQPDFConvert>& operation, ZQPDFConvert::Progress progress,
             ZQPDFConvert::Callback completion);
    void addOperations(const QList<std::shared_ptr<ZQPDFConvert>>& operations);

    int64_t operationCount() const { return m_queue.operationCount(); }
    std::weak_ptr<ZQPDFConvertManagerDelegate> delegate;

    // Blocks until everything queued so far has run (tests and shut-down).
    void drain() { m_queue.drain(); }

private:
    void enqueue(const std::shared_ptr<ZQPDFConvert>& operation);
    void addBarrier();

    ZQCountedSerialQueue m_queue;
};
