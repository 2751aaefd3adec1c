#pragma once

#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TPDFDocument;
class TPDFPage;

// Reads the character count and text of every page of a document on the engine queue, a slice
// of pages at a time, so that the GUI thread and other engine work (page tiles, clicks) are
// served in between. No text page or page object is kept for it: pages that have their own are
// read from them, the others from handles made for the reading and dropped after each page.
class TPDFDocumentTextReader : public std::enable_shared_from_this<TPDFDocumentTextReader> {
public:
    struct PageText {
        uint64_t index = 0;
        uint64_t count = 0;
        QString text;
    };
    using Completion = std::function<void(std::vector<PageText> pages)>;

    // Returns at once. Once every page is read, `completion` runs on the GUI thread with the
    // pages that have characters, in page order; not when cancelled or `context` is gone.
    static std::shared_ptr<TPDFDocumentTextReader> start(const std::shared_ptr<TPDFDocument>& document,
                                                         QObject* context, Completion completion);
    // The rest of the pages are not read and the completion does not run; any thread.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled.load(); }
    // Every page has been read (the completion may still be on its way to the GUI thread).
    bool hasReadAllPages() const { return m_readAll.load(); }

    // One page, from `loaded` when that is the page object at the index. Engine queue, or any
    // thread through a synchronous engine task.
    static PageText readPage(TPDFDocument& document, uint64_t index, const std::shared_ptr<TPDFPage>& loaded);

    // How long one slice reads pages before it gives the engine queue back.
    static constexpr int kSliceMilliseconds = 8;

private:
    TPDFDocumentTextReader() = default;
    void runSlice();

    std::weak_ptr<TPDFDocument> m_document;
    // The page objects there were when the reading started, by index (null where none).
    std::vector<std::shared_ptr<TPDFPage>> m_loaded;
    uint64_t m_next = 0;
    std::vector<PageText> m_pages;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_readAll{false};
    QPointer<QObject> m_context;
    Completion m_completion;
};
