// The background load of the pages' annotation lists.

#include "document/TPDFDocument.h"

#include "annotations/TPDFAnnotation.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <utility>
#include <vector>

namespace {

// Pages made in one engine task: the queue is let go after this long, so that drawing and the
// window's own engine calls are served in between.
constexpr qint64 kSliceMilliseconds = 4;
// Pages a slice is offered; it makes as many of them as its time allows.
constexpr size_t kSliceOffer = 64;

void onMain(std::function<void()> task)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

}  // namespace

void TPDFDocument::loadPageAnnotationsInBackground()
{
    if (m_loadingPageAnnotations || !m_document)
        return;
    m_loadingPageAnnotations = true;
    loadPageAnnotationSlice(0, m_pageListVersion);
}

void TPDFDocument::loadPageAnnotationSlice(uint64_t from, uint64_t version)
{
    auto finish = [this] {
        m_loadingPageAnnotations = false;
        orlo::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(TPDFDocumentDidLoadPageAnnotationsNotification), this);
    };
    if (version != m_pageListVersion) {
        finish();
        return;
    }
    std::vector<uint64_t> offered;
    uint64_t index = from;
    for (; index < m_pageCount && offered.size() < kSliceOffer; ++index)
        // A page let go held links only, which the lists do not show.
        if (!m_pages.count(index) && !wasPageLetGo(index))
            offered.push_back(index);
    if (offered.empty()) {
        finish();
        return;
    }
    std::weak_ptr<TPDFDocument> weak = weak_from_this();
    CTaskQueueManager::sharedManager()->submitAsyncTask([weak, offered = std::move(offered), version] {
        auto self = weak.lock();
        if (!self)
            return;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::pair<uint64_t, std::shared_ptr<TPDFPage>>> made;
        {
            const TPDFPage::SilentAnnotationLoad silent;
            for (const uint64_t page : offered) {
                made.emplace_back(page, TPDFPage::create(self, page));
                if (clock.elapsed() >= kSliceMilliseconds)
                    break;
            }
        }
        const uint64_t next = made.back().first + 1;
        // The document is let go on the main thread, never here.
        onMain([self = std::move(self), made = std::move(made), next, version]() mutable {
            if (version == self->m_pageListVersion)
                for (auto& [page, object] : made)
                    self->installPageMadeInBackground(page, std::move(object));
            // Pages not installed go with the slice, on this thread.
            made.clear();
            self->loadPageAnnotationSlice(next, version);
        });
    });
}

std::shared_ptr<TPDFPage> TPDFDocument::installPageMadeInBackground(uint64_t index, std::shared_ptr<TPDFPage> page)
{
    auto& slot = m_pages[index].page;
    if (slot || !page)
        return slot;
    slot = std::move(page);
    notePageMade(index);
    std::shared_ptr<TPDFPage> installed = slot;
    // What a load on the main thread tells, told here.
    if (const auto& list = installed->annotations())
        for (const auto& annotation : *list)
            orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFPageDidLoadAnnotationNotification),
                                                           annotation.get());
    letGoOfPagesOverLimit();
    return installed;
}

void TPDFDocument::pageInBackground(uint64_t index, std::function<void(std::shared_ptr<TPDFPage> page)> completion)
{
    if (!completion)
        return;
    if (const std::shared_ptr<TPDFPage> made = loadedPageAtIndex(index); made || !m_document || index >= m_pageCount) {
        onMain([completion, made] { completion(made); });
        return;
    }
    std::weak_ptr<TPDFDocument> weak = weak_from_this();
    const uint64_t version = m_pageListVersion;
    CTaskQueueManager::sharedManager()->submitAsyncTask([weak, index, version, completion] {
        auto self = weak.lock();
        if (!self)
            return;
        std::shared_ptr<TPDFPage> made;
        {
            const TPDFPage::SilentAnnotationLoad silent;
            made = TPDFPage::create(self, index);
        }
        // The document and a page not installed are let go on the main thread, never here.
        onMain([self = std::move(self), made = std::move(made), index, version, completion]() mutable {
            // Pages added, removed or moved since: the index names another page now, asked anew.
            if (version != self->m_pageListVersion) {
                made.reset();
                completion(index < self->m_pageCount ? self->pageAtIndex(index) : nullptr);
                return;
            }
            completion(self->installPageMadeInBackground(index, std::move(made)));
        });
    });
}
