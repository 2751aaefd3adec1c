/*
 * Puts a header-footer or a Bates numbering into a document, tells whether one is there, and takes
 * it off again. Each call fetches the kind's kit object from the document anew, so nothing is kept
 * here between calls. In write, `bates` must match the model's real type, because the casts are
 * unchecked.
 */
#include "pages/ZQPageTextMarks.h"

#include "marks/TPDFBates.h"
#include "marks/TPDFDocumentMarks.h"
#include "pages/ZQBatesManager.h"
#include "tools/marks/ZQHeaderFooterManager.h"

namespace ZQPageTextMarks {

bool write(const std::shared_ptr<TPDFDocument>& document, bool bates, const ZQPageTextsModel& model,
           int64_t pageCount, const QString& pages, int64_t firstPage)
{
    if (!document || pages.isEmpty())
        return false;
    std::shared_ptr<TPDFHeaderFooter> kit;
    if (bates) {
        auto numbering = TPDFDocumentMarks::bates(document);
        if (numbering)
            ZQBatesManager::configBates(*numbering, static_cast<const ZQBatesModel&>(model), pageCount);
        kit = numbering;
    } else {
        kit = TPDFDocumentMarks::headerFooter(document);
        if (kit)
            ZQHeaderFooterManager::configHeaderFooter(*kit, static_cast<const ZQHeaderFooterModel&>(model), pageCount);
    }
    if (!kit || !kit->headerFooter())
        return false;
    // The offset cancels the index of the first page: with firstPage 4 it is -4, so index 4 counts
    // as 0 and takes the start number. Offset and pages are set before update().
    kit->setPageOffset(-firstPage);
    kit->setPageString(pages);
    kit->update();
    return true;
}

namespace {

std::shared_ptr<TPDFHeaderFooter> marksOf(const std::shared_ptr<TPDFDocument>& document, bool bates)
{
    if (!document)
        return nullptr;
    return bates ? std::shared_ptr<TPDFHeaderFooter>(TPDFDocumentMarks::bates(document))
                 : TPDFDocumentMarks::headerFooter(document);
}

}  // namespace

bool has(const std::shared_ptr<TPDFDocument>& document, bool bates)
{
    const std::shared_ptr<TPDFHeaderFooter> kit = marksOf(document, bates);
    return kit && kit->hasHeaderFooter();
}

bool clear(const std::shared_ptr<TPDFDocument>& document, bool bates)
{
    const std::shared_ptr<TPDFHeaderFooter> kit = marksOf(document, bates);
    return kit && kit->clear();
}

}  // namespace ZQPageTextMarks
