// Erasing the page content under a rectangle, as applying a redaction does but leaving no mark.
#include "page/TPDFPage.h"

#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFPage.h"

bool TPDFPage::erasureRedactFromRect(const QRectF& rect)
{
    const QRectF area = rect.normalized();
    if (!m_page || area.isEmpty())
        return false;
    int erased = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        if (m_page)
            // Page space is y up: the rectangle's top edge in Qt's terms is its minimum y.
            erased = m_page->ErasureFromRect({float(area.left()), float(area.top()), float(area.right()),
                                              float(area.bottom())});
    });
    if (!erased)
        return false;
    reloadAfterRedaction();
    markDocumentChanged();
    return true;
}
