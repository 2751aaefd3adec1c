// Page facts for page lists: read from the page dictionaries, no page object made.

#include "document/TPDFDocument.h"

#include "platform/MainQueue.h"
#include "queues/CTaskQueueManager.h"

#include "core/analysis/VTQPageAnalysis.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <limits>

namespace {

// Engine queue. The page handles are the engine's own, made for the read and dropped after it.
std::vector<TPDFDocument::PageFacts> readFacts(VTQPDFDocument* engine, uint64_t from, uint64_t count)
{
    std::vector<TPDFDocument::PageFacts> facts;
    if (!engine)
        return facts;
    const uint64_t total = uint64_t(std::max(0, engine->GetPageCount()));
    const uint64_t end = from < total ? std::min(total, from + std::min(count, total - from)) : from;
    facts.reserve(size_t(end - from));
    for (uint64_t index = from; index < end && index <= uint64_t(std::numeric_limits<int>::max()); ++index) {
        TPDFDocument::PageFacts read;
        const VTQPDFPage page(engine, int(index));
        if (page.IsValid()) {
            // As TPDFPage::boundsForBox: a box the page lacks is its bounds.
            _VTQ_RECT box = page.GetBoundsForBox(VTQPDFDisplayBoxCrop);
            if (box.right - box.left == 0 || box.top - box.bottom == 0)
                box = page.GetBounds();
            read.cropBoxSize = QSizeF(double(box.right) - box.left, double(box.top) - box.bottom);
            read.rotation = int64_t(std::max(0, page.GetRotation())) * 90;
            read.objectNumber = VTQGetPageObjNum(page);
        }
        facts.push_back(read);
    }
    return facts;
}

}  // namespace

std::vector<TPDFDocument::PageFacts> TPDFDocument::pageFacts(uint64_t from, uint64_t count) const
{
    std::vector<PageFacts> facts;
    if (!m_document || from >= m_pageCount)
        return facts;
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { facts = readFacts(m_document, from, std::min(count, m_pageCount - from)); });
    return facts;
}

void TPDFDocument::pageFactsInBackground(uint64_t from, uint64_t count,
                                         std::function<void(std::vector<PageFacts> facts)> completion)
{
    if (!completion)
        return;
    if (!m_document || from >= m_pageCount) {
        orlo::MainQueue::async([completion] { completion({}); });
        return;
    }
    std::shared_ptr<TPDFDocument> self = shared_from_this();
    count = std::min(count, m_pageCount - from);
    CTaskQueueManager::sharedManager()->submitAsyncTask([self, from, count, completion]() mutable {
        std::vector<PageFacts> facts = readFacts(self->m_document, from, count);
        // The document is let go on the main thread, where it was made.
        orlo::MainQueue::async(
            [self = std::move(self), facts = std::move(facts), completion]() mutable { completion(std::move(facts)); });
    });
}
