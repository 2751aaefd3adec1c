/*
 * Turns batch conversion requests into conversion operations and queues them on the manager, in
 * one of two ways. A single request comes with its own progress and completion functions; a list
 * reports to a listener, through a relay set as the manager's delegate that leads each operation
 * back to its request. Both ways remember the operation weakly, so that a cancel can reach what is
 * still alive without prolonging its life. The relay has to know an operation before the manager
 * receives it, because a report about an unknown operation is dropped.
 */
#include "batch/ZQBatchPDFConvertQueue.h"

#include "conversion/ZQConversionLibrary.h"
#include "conversion/ZQPDFConvert.h"
#include "conversion/ZQPDFConvertManager.h"
#include "conversionkit/TPDFConversion.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <mutex>

namespace {

// Gives every operation class a factory of one and the same signature, so that their addresses fit
// the table in makeOperation.
template <class Operation>
std::shared_ptr<ZQPDFConvert> made()
{
    return Operation::create();
}

}  // namespace

// Hands the manager's reports of a list of operations to the listener of that list.
class ZQBatchPDFConvertQueue::Relay : public ZQPDFConvertManagerDelegate {
public:
    struct Entry {
        ZQBatchConversionRequest request;
        ZQBatchConversionListener* listener = nullptr;
        QPointer<QObject> guard;  // set when the listener is a QObject: its end ends the reports
        // Tells a listener that never was a QObject from one that has been destroyed: the guard is
        // null in both cases, but only the second may silence the reports.
        bool guarded = false;
        // Set by position in the list: of three requests only the one at index 2 carries it, and
        // the end of that one reports the whole list as finished.
        bool last = false;
    };

    void enter(const ZQPDFConvert* operation, Entry entry)
    {
        const std::lock_guard lock(m_lock);
        m_entries[operation] = std::move(entry);
    }

    void convertManagerDidConvertItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>& item) override
    {
        if (const auto entry = find(item.get()))
            entry->listener->conversionItemDidFinish(entry->request, item->outputFilePath, item->skippedPages);
    }
    void convertManagerDidFailItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>& item,
                                   const ZQConvertError&) override
    {
        if (const auto entry = find(item.get()))
            entry->listener->conversionItemDidFail(entry->request);
    }
    void convertManagerDidEndItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>& item) override
    {
        // The entry is copied out before it is erased, since the calls below still need its
        // request and listener. They run without the lock, so a listener may queue another list
        // from inside them; the mutex is not recursive and would otherwise block in enter().
        const auto entry = find(item.get());
        {
            // Erased even when the listener is gone, so that no request stays behind under the
            // address of an operation that may be freed.
            const std::lock_guard lock(m_lock);
            m_entries.erase(item.get());
        }
        if (!entry)
            return;
        entry->listener->conversionsProgress();
        if (entry->last)
            entry->listener->conversionsDidFinish();
    }
    void convertManagerProgressOfItem(ZQPDFConvertManager&, int64_t, const std::shared_ptr<ZQPDFConvert>& item,
                                      int64_t page) override
    {
        if (const auto entry = find(item.get()))
            entry->listener->conversionItemProgress(entry->request, page);
    }

private:
    // Returns a copy, so that callers can use the entry after the lock is released. The result is
    // empty for a listener that has been destroyed and for operations queued through add(), which
    // never enter the map.
    std::optional<Entry> find(const ZQPDFConvert* operation)
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_entries.find(operation);
        if (found == m_entries.end() || (found->second.guarded && !found->second.guard))
            return std::nullopt;
        return found->second;
    }

    // Guards the map, which the GUI thread fills while the converting thread looks up entries for
    // its progress reports.
    std::mutex m_lock;
    // The address serves only as identity and is never dereferenced through the key.
    std::map<const ZQPDFConvert*, Entry> m_entries;
};

ZQBatchPDFConvertQueue::ZQBatchPDFConvertQueue(ZQPDFConvertManager& manager)
    : m_manager(manager), m_relay(std::make_shared<Relay>())
{
}

ZQBatchPDFConvertQueue::~ZQBatchPDFConvertQueue() = default;

std::shared_ptr<ZQPDFConvert> ZQBatchPDFConvertQueue::makeOperation(const ZQBatchConversionRequest& request)
{
    static const std::map<QString, std::shared_ptr<ZQPDFConvert> (*)()> classes{
        {QStringLiteral("ZQPDFConvertWord"), &made<ZQPDFConvertWord>},
        {QStringLiteral("ZQPDFConvertExcel"), &made<ZQPDFConvertExcel>},
        {QStringLiteral("ZQPDFConvertCSV"), &made<ZQPDFConvertCSV>},
        {QStringLiteral("ZQPDFConvertPPT"), &made<ZQPDFConvertPPT>},
        {QStringLiteral("ZQPDFConvertRTF"), &made<ZQPDFConvertRTF>},
        {QStringLiteral("ZQPDFConvertHTML"), &made<ZQPDFConvertHTML>},
        {QStringLiteral("ZQPDFConvertText"), &made<ZQPDFConvertText>},
        {QStringLiteral("ZQPDFConvertImage"), &made<ZQPDFConvertImage>},
        {QStringLiteral("ZQPDFConvertJson"), &made<ZQPDFConvertJson>},
        {QStringLiteral("ZQPDFConvertMarkdown"), &made<ZQPDFConvertMarkdown>},
        {QStringLiteral("ZQPDFConvertSearchablePDF"), &made<ZQPDFConvertSearchablePDF>},
    };
    const auto found = classes.find(request.operationClass);
    const std::shared_ptr<ZQPDFConvert> operation =
        found == classes.end() ? std::shared_ptr<ZQPDFConvert>(ZQPDFConvertPlain::create()) : found->second();
    operation->filePath = request.filePath;
    operation->password = request.password;
    operation->outputFileName = request.outputFileName;
    operation->outputFolderPath = request.outputFolderPath;
    operation->pages = request.pages;
    operation->isAllowOCR = request.isAllowOCR;
    operation->isAuto = request.isAuto;
    operation->ocrLanguages = request.ocrLanguages;
    // An optional field is copied only when the request sets it; otherwise the operation keeps the
    // value it was created with.
    if (request.ocrOption)
        operation->ocrOption = *request.ocrOption;
    if (request.convertType)
        operation->convertType = *request.convertType;
    if (request.isAllInOneSheet)
        operation->isAllInOneSheet = *request.isAllInOneSheet;
    if (request.isExtractTable)
        operation->isExtractTable = *request.isExtractTable;
    if (request.extractTableIndex)
        operation->extractTableIndex = *request.extractTableIndex;
    operation->refObj = request.refObj;
    // Options that belong to one class are applied by the real type of the operation, so layout
    // options in a request for CSV are ignored rather than refused.
    if (auto* word = dynamic_cast<ZQPDFConvertWord*>(operation.get()); word && request.layoutOptions)
        word->layoutOptions = *request.layoutOptions;
    if (auto* csv = dynamic_cast<ZQPDFConvertCSV*>(operation.get()); csv && request.excelWorksheetOption)
        csv->excelWorksheetOption = *request.excelWorksheetOption;
    if (auto* html = dynamic_cast<ZQPDFConvertHTML*>(operation.get()); html && request.paneOptions)
        html->paneOptions = *request.paneOptions;
    if (auto* image = dynamic_cast<ZQPDFConvertImage*>(operation.get())) {
        if (request.imageType)
            image->imageType = *request.imageType;
        if (request.imageDpi)
            image->imageDpi = *request.imageDpi;
    }
    return operation;
}

void ZQBatchPDFConvertQueue::track(const std::shared_ptr<ZQPDFConvert>& operation)
{
    // Pruning at each new operation keeps the list from growing with every run. With three
    // remembered, one of them freed and one finished, a single one stays and the new one makes
    // two.
    m_operations.removeIf([](const std::weak_ptr<ZQPDFConvert>& queued) {
        const auto living = queued.lock();
        return !living || living->isFinished();
    });
    m_operations << operation;
}

void ZQBatchPDFConvertQueue::add(const ZQBatchConversionRequest& request, Progress progress, Completion completion)
{
    const std::shared_ptr<ZQPDFConvert> operation = makeOperation(request);
    track(operation);
    // Held weakly, so the callback does not keep the operation alive. If it is gone by then, the
    // completion still runs, with an empty path and no skipped pages.
    const std::weak_ptr<ZQPDFConvert> weak = operation;
    m_manager.add(
        operation, std::move(progress),
        [completion, weak](bool success, const std::optional<ZQConvertError>& error) {
            const auto done = weak.lock();
            completion(success, error ? std::optional<int>(int(error->code)) : std::nullopt,
                       done ? done->outputFilePath : QString(), done ? done->skippedPages : QList<int64_t>());
        });
}

void ZQBatchPDFConvertQueue::addConverts(const QList<ZQBatchConversionRequest>& requests,
                                         ZQBatchConversionListener* listener)
{
    // An empty list reports neither a start nor a finish, so a caller must not wait for one.
    if (requests.isEmpty() || !listener)
        return;
    // The listener type need not be a QObject, hence the cast at run time. A listener that is not
    // one must outlive its operations, because nothing here notices its end.
    auto* object = dynamic_cast<QObject*>(listener);
    QList<std::shared_ptr<ZQPDFConvert>> operations;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const std::shared_ptr<ZQPDFConvert> operation = makeOperation(requests[i]);
        track(operation);
        m_relay->enter(operation.get(), {requests[i], listener, object, object != nullptr, i == requests.size() - 1});
        operations << operation;
    }
    // Set again for each list, so the reports reach the relay even if the delegate was changed in
    // between.
    m_manager.delegate = m_relay;
    // Announced before the operations are handed over, so that the start precedes every report
    // about an item.
    listener->conversionsDidStart();
    m_manager.addOperations(operations);
}

void ZQBatchPDFConvertQueue::cancel()
{
    // Locking keeps each operation alive during its cancel call and passes over those already
    // freed. The relay's entries are left alone here; they go when the manager reports the end of
    // their item.
    for (const std::weak_ptr<ZQPDFConvert>& queued : std::as_const(m_operations))
        if (const auto operation = queued.lock())
            operation->cancel();
    m_operations.clear();
    TPDFConversion::cancel();
}

void ZQBatchPDFConvertQueue::holdLibrary() { holdConversionLibrary(); }

void ZQBatchPDFConvertQueue::releaseLibrary() { unholdConversionLibrary(); }
