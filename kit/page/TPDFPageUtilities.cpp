// Small page operations of the view and the application: the page's place, annotation stacking,
// the scanned-page test, the page's object number, the drawing transform and joining pages.
#include "page/TPDFPage.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/analysis/VTQPageAnalysis.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

}  // namespace

uint64_t TPDFPage::pageIndex() const
{
    auto document = m_document.lock();
    return document ? document->indexForPage(std::const_pointer_cast<TPDFPage>(shared_from_this())) : 0;
}

bool TPDFPage::moveHierarchyWithAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t index)
{
    if (!annotation || !annotation->annotation() || index < 0)
        return false;
    // The annotation's own page is the one changed, whichever page is asked.
    const auto page = annotation->page();
    if (!page || !page->m_page || !page->m_annotations || page->m_annotations->empty())
        return false;
    const int64_t last = int64_t(page->m_annotations->size()) - 1;
    return page->moveAnnotation(annotation, std::min(index, last));
}

void TPDFPage::transformContext(QPainter* context, TPDFDisplayBox box) const
{
    if (context)
        context->setTransform(transformForBox(box), true);
}

bool TPDFPage::isImagePage()
{
    if (!m_page)
        return false;
    int image = 0;
    onEngine([&] {
        if (!m_page)
            return;
        // The page keeps the answer. Objects built only to find it are given back, with the
        // fonts and pictures read for them: every tab asks it of the page it shows first, and a
        // page that is only read never needs them.
        const bool built = m_page->HasBuiltObjects();
        image = VTQIsImagePage(*m_page);
        if (!built && !m_editPage && !m_unkeptEditPage && !m_isEdited)
            m_page->ReleaseObjectsAndResources();
    });
    return image == 1;
}

int64_t TPDFPage::getPageObjNum() const
{
    if (!m_page)
        return -1;
    int number = -1;
    onEngine([&] { number = m_page ? VTQGetPageObjNum(*m_page) : -1; });
    return number;
}

bool TPDFPage::CombinePageWithPage(const std::shared_ptr<TPDFPage>& other)
{
    if (!m_page || !other || !other->m_page || other.get() == this)
        return false;
    int before = 0, after = 0, joined = 0;
    onEngine([&] {
        before = m_page->GetAnnotCount();
        joined = m_page->CombinePage(other->m_page);
        after = m_page->GetAnnotCount();
        if (joined) {
            // The text and the boxes of the page as it was are gone.
            dropTextPage();
            other->dropTextPage();
        }
    });
    if (!joined)
        return false;
    // The copies of the other page's annotations join the list after the page's own, which
    // keep their objects.
    std::vector<std::shared_ptr<TPDFAnnotation>> list = m_annotations.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    for (int i = before; i < after; ++i)
        if (auto annotation = annotationAtIndex(i))
            list.push_back(std::move(annotation));
    m_annotations = std::move(list);
    m_flagCropBounds = false;
    markDocumentChanged();
    if (other->m_page)
        other->markDocumentChanged();
    return true;
}
