/*
 * Holds a page index, point and zoom, and converts between them and an engine destination in both
 * directions. Built from an engine destination, it reads the values once in a single engine task;
 * built from plain values, it makes the engine object when destination() first needs it. The
 * document is held weakly, so page() and the making of an engine destination fail with null once
 * it is gone.
 */
#include "navigation/TPDFDestination.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFDestination.h"

#include <limits>

namespace {
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }
}  // namespace

TPDFDestination::TPDFDestination(const std::shared_ptr<TPDFDocument>& document, const VTQPDFDestination& destination)
    : m_document(document)
{
    onEngine([&] {
        m_destination = std::make_unique<VTQPDFDestination>(destination);
        VTQPDFDocument* engine = document ? document->document() : nullptr;
        m_pageIndex = engine ? destination.GetPageIndex(engine) : -1;
        const _VTQ_POINT point = destination.GetPoint();
        m_point = QPointF(point.x, point.y);
        m_zoom = destination.GetZoom();
    });
}

TPDFDestination::TPDFDestination(const std::shared_ptr<TPDFDocument>& document, int64_t pageIndex)
    : m_document(document), m_pageIndex(pageIndex)
{
}

TPDFDestination::TPDFDestination(const std::shared_ptr<TPDFDocument>& document, int64_t pageIndex,
                                 const QPointF& point, double zoom)
    : m_document(document), m_pageIndex(pageIndex), m_point(point), m_zoom(zoom)
{
}

// A page counts as found only if its index is below the page count; otherwise, or without a
// document, the index is -1. Zoom keeps its default of 0.
TPDFDestination::TPDFDestination(const std::shared_ptr<TPDFPage>& page, const QPointF& point) : m_point(point)
{
    auto document = page ? page->document() : nullptr;
    m_document = document;
    if (document) {
        const uint64_t index = document->indexForPage(page);
        m_pageIndex = index < document->pageCount() ? static_cast<int64_t>(index) : -1;
    }
}

TPDFDestination::~TPDFDestination()
{
    if (m_destination)
        onEngine([this] { m_destination.reset(); });
}

std::shared_ptr<TPDFPage> TPDFDestination::page() const
{
    auto document = m_document.lock();
    // A negative index must stop here, since the unsigned cast below would turn -1 into a huge
    // page number.
    if (!document || m_pageIndex < 0)
        return nullptr;
    return document->pageAtIndex(static_cast<uint64_t>(m_pageIndex));
}

VTQPDFDestination* TPDFDestination::destination()
{
    // Once made, the engine destination is returned as it is. This object owns it, so the pointer
    // must not outlive the object.
    if (m_destination)
        return m_destination.get();
    auto document = m_document.lock();
    if (!document || !document->document())
        return nullptr;
    // The index goes to the engine as a 32-bit value; one out of that range names no page.
    if (m_pageIndex < std::numeric_limits<int>::min() || m_pageIndex > std::numeric_limits<int>::max())
        return nullptr;
    onEngine([&] {
        VTQPDFDestination made(document->document(), static_cast<int>(m_pageIndex),
                               _VTQ_POINT{static_cast<float>(m_point.x()), static_cast<float>(m_point.y())},
                               static_cast<float>(m_zoom));
        // Only a valid destination is kept; after a failure the member stays null and the next
        // call tries again. Negative indexes pass the range test above, so this check decides on
        // them.
        if (made.IsValid())
            m_destination = std::make_unique<VTQPDFDestination>(made);
    });
    return m_destination.get();
}
