#include "text/TPDFDocumentTextReader.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "platform/MainQueue.h"

#include "core/document/VTQLibrary.h"
#include "core/page/VTQPDFTextPage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

std::shared_ptr<TPDFDocumentTextReader> TPDFDocumentTextReader::start(const std::shared_ptr<TPDFDocument>& document,
                                                                      QObject* context, Completion completion)
{
    std::shared_ptr<TPDFDocumentTextReader> reader(new TPDFDocumentTextReader);
    reader->m_document = document;
    reader->m_context = context;
    reader->m_completion = std::move(completion);
    const uint64_t count = document ? document->pageCount() : 0;
    reader->m_loaded.resize(count);
    for (uint64_t i = 0; i < count; ++i)
        reader->m_loaded[i] = document->loadedPageAtIndex(i);
    CTaskQueueManager::sharedManager()->submitAsyncTask([reader] { reader->runSlice(); });
    return reader;
}

TPDFDocumentTextReader::PageText TPDFDocumentTextReader::readPage(TPDFDocument& document, uint64_t index,
                                                                  const std::shared_ptr<TPDFPage>& loaded)
{
    PageText page;
    page.index = index;
    TPDFPage::readTextOfPage(document, index, loaded, [&](VTQPDFTextPage& text) {
        page.count = static_cast<uint64_t>(std::max(0, text.GetCountChars()));
        if (page.count)
            page.text = TPDFPage::stringOfTextPage(text, TPDFRange{0, page.count}).value_or(QString());
    }, true);
    return page;
}

void TPDFDocumentTextReader::runSlice()
{
    std::shared_ptr<TPDFDocument> document = m_document.lock();
    if (!document)
        return;
    if (m_cancelled) {
        orlo::MainQueue::async([document = std::move(document)] {});
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_loaded.size() && clock.elapsed() < kSliceMilliseconds && !m_cancelled) {
        PageText page = readPage(*document, m_next, m_loaded[m_next]);
        // The page objects held for the reading go as soon as they have been read.
        m_loaded[m_next].reset();
        if (page.count)
            m_pages.push_back(std::move(page));
        ++m_next;
    }
    const std::shared_ptr<TPDFDocumentTextReader> self = shared_from_this();
    if (m_next < m_loaded.size()) {
        // Behind the work queued meanwhile, so that no caller waits for more than one slice.
        CTaskQueueManager::sharedManager()->submitAsyncTask([self] { self->runSlice(); });
        // The worker keeps no reference: a document closed meanwhile is let go of on the main
        // thread.
        orlo::MainQueue::async([document = std::move(document)] {});
        return;
    }
    m_readAll = true;
    // Reading every page loaded every page's fonts; the text is all that is wanted of them.
    VTQLibrary::EmptyResourceStore();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [self, document = std::move(document)] {
        if (self->m_cancelled || !self->m_context || !self->m_completion)
            return;
        Completion completion = std::move(self->m_completion);
        completion(std::move(self->m_pages));
    }, Qt::QueuedConnection);
}
