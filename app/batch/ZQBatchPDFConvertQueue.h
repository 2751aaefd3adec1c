#pragma once

// The batch runs' conversion layer: each request becomes the conversion operation of its class
// and is queued on ZQPDFConvertManager, whose reports go back to the run. GUI thread, except
// the progress reports, which come from the converting thread.

#include "batch/ZQBatchConversion.h"

#include <QList>

#include <memory>

class ZQPDFConvert;
class ZQPDFConvertManager;

class ZQBatchPDFConvertQueue : public ZQBatchConversionQueue {
public:
    explicit ZQBatchPDFConvertQueue(ZQPDFConvertManager& manager);
    ~ZQBatchPDFConvertQueue() override;

    // The operation a request names, filled from it; the plain operation for an unknown class.
    static std::shared_ptr<ZQPDFConvert> makeOperation(const ZQBatchConversionRequest& request);

    void add(const ZQBatchConversionRequest& request, Progress progress, Completion completion) override;
    void addConverts(const QList<ZQBatchConversionRequest>& requests, ZQBatchConversionListener* listener) override;
    void cancel() override;
    void holdLibrary() override;
    void releaseLibrary() override;

private:
    class Relay;
    void track(const std::shared_ptr<ZQPDFConvert>& operation);

    ZQPDFConvertManager& m_manager;
    std::shared_ptr<Relay> m_relay;
    // What was queued and may still run, for the cancel.
    QList<std::weak_ptr<ZQPDFConvert>> m_operations;
};
