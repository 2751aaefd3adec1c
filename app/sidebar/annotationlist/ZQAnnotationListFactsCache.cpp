/*
 * Keeps what the annotation rows display, keyed by annotation address, so a scrolling list can try
 * find() before going to the engine. readNow and readMissingNow fill gaps before they return,
 * while prefetch sends a batch to the task queue and gets it back on the GUI thread in received.
 * The two paths meet through m_generation: invalidate and clear count it up, and received drops
 * answers asked for at an older count than the change. Texts for layout sit in a table of their
 * own that, unlike the facts, has no size limit.
 */
#include "sidebar/annotationlist/ZQAnnotationListFactsCache.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"

#include "annotations/TPDFAnnotation.h"
#include "queues/CTaskQueueManager.h"

#include <QCoreApplication>
#include <QPointer>

namespace L = TPDFAnnotationListLookups;

ZQAnnotationListFactsCache::ZQAnnotationListFactsCache(QObject* parent)
    : QObject(parent)
{
}

std::optional<ZQAnnotationListRowFacts> ZQAnnotationListFactsCache::find(const ZQAnnotationInfoModel& model) const
{
    if (!model.annotation)
        return std::nullopt;
    // An address can be reused by a later annotation: the weak reference tells them apart.
    const Entry* entry = m_kept.object(model.annotation.get());
    if (!entry || entry->annotation.lock() != model.annotation || !entry->facts.coversReplies(model))
        return std::nullopt;
    return entry->facts;
}

ZQAnnotationListFactsCache::Request ZQAnnotationListFactsCache::requestFor(const ZQAnnotationInfoModel& model) const
{
    Request request{model.annotation, {}};
    request.replies.reserve(model.replyAnnotationModels.size());
    for (const auto& reply : model.replyAnnotationModels)
        if (reply && reply->annotation)
            request.replies.push_back(reply->annotation);
    return request;
}

// The task fills a local by reference, so this relies on submitSyncTask returning only after the
// task has run. Each request must carry an annotation, as it is dereferenced there.
ZQAnnotationListFactsCache::Answers ZQAnnotationListFactsCache::readAll(const std::vector<Request>& requests)
{
    Answers answers;
    answers.reserve(requests.size());
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (const Request& request : requests)
            answers.emplace_back(request.annotation, ZQAnnotationListRowFacts::read(*request.annotation, request.replies));
    });
    return answers;
}

void ZQAnnotationListFactsCache::keep(const std::weak_ptr<TPDFAnnotation>& annotation, ZQAnnotationListRowFacts facts)
{
    const auto shown = annotation.lock();
    if (!shown)
        return;
    // The text is copied before the facts are moved into the entry; the other way round it would
    // come from an emptied object. The cache owns the new Entry and deletes it when it is
    // replaced, removed or pushed out.
    m_texts.insert(shown.get(), Text{annotation, facts.text});
    m_kept.insert(shown.get(), new Entry{annotation, std::move(facts)});
}

// Fills the result by position, so it lines up with the rows. With five rows of which 1 and 3 are
// not kept, missing holds 1 and 3, and a single task writes texts[1] and texts[3]. Each row needs
// an annotation, since a missing text is read through it.
std::vector<QString> ZQAnnotationListFactsCache::shownTexts(const std::vector<const ZQAnnotationInfoModel*>& rows)
{
    std::vector<QString> texts(rows.size());
    std::vector<size_t> missing;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& annotation = rows[i]->annotation;
        const auto found = m_texts.constFind(annotation.get());
        if (found != m_texts.constEnd() && found->annotation.lock() == annotation)
            texts[i] = found->text;
        else
            missing.push_back(i);
    }
    if (missing.empty())
        return texts;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (size_t i : missing)
            texts[i] = L::listDisplayString(*rows[i]->annotation);
    });
    for (size_t i : missing)
        m_texts.insert(rows[i]->annotation.get(), Text{rows[i]->annotation, texts[i]});
    return texts;
}

ZQAnnotationListRowFacts ZQAnnotationListFactsCache::readNow(const ZQAnnotationInfoModel& model)
{
    if (!model.annotation)
        return {};
    // Whatever is on its way for the row was read before this.
    invalidate(model.annotation.get());
    const Request request = requestFor(model);
    ZQAnnotationListRowFacts facts = ZQAnnotationListRowFacts::read(*request.annotation, request.replies);
    keep(request.annotation, facts);
    return facts;
}

void ZQAnnotationListFactsCache::readMissingNow(const Models& models)
{
    std::vector<Request> requests;
    for (const auto& model : models)
        if (model && model->annotation && !find(*model)) {
            // Counts the generation up, so an answer still coming from an earlier prefetch cannot
            // replace the one read here.
            invalidate(model->annotation.get());
            requests.push_back(requestFor(*model));
        }
    if (requests.empty())
        return;
    for (auto& [annotation, facts] : readAll(requests))
        keep(annotation, std::move(facts));
}

void ZQAnnotationListFactsCache::prefetch(const Models& models)
{
    std::vector<Request> requests;
    for (const auto& model : models) {
        if (!model || !model->annotation || m_pending.contains(model->annotation.get()) || find(*model))
            continue;
        m_pending.insert(model->annotation.get());
        requests.push_back(requestFor(*model));
    }
    if (requests.empty())
        return;
    ++m_batchesOut;
    // Taken before the task is queued. If the count is 5 here, earlier changes carry 5 or less and
    // do not count against the answer; the next change gets 6, and 6 > 5 makes it stale.
    const uint64_t generation = m_generation;
    // The cache may be destroyed while the batch runs, so the pointer is tested on the GUI thread
    // and the call is posted to the application object instead.
    QPointer<ZQAnnotationListFactsCache> self(this);
    CTaskQueueManager::sharedManager()->submitAsyncTask([self, generation, requests = std::move(requests)]() mutable {
        Answers answers = readAll(requests);
        // The annotations go back with the answers: the last reference is let go on the GUI
        // thread, where the list holds them.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, answers = std::move(answers), requests = std::move(requests)]() mutable {
                if (self)
                    self->received(generation, std::move(answers));
            },
            Qt::QueuedConnection);
    });
}

void ZQAnnotationListFactsCache::received(uint64_t generation, Answers answers)
{
    --m_batchesOut;
    QSet<const TPDFAnnotation*> kept;
    const auto changedSince = [&](const TPDFAnnotation* key) { return m_changedAt.value(key, 0) > generation; };
    for (auto& [annotation, facts] : answers) {
        const auto shown = annotation.lock();
        if (!shown)
            continue;
        m_pending.remove(shown.get());
        // Read before a change of the row, or of one of its replies: not kept, asked again
        // when the row needs it.
        bool stale = m_clearedAt > generation || changedSince(shown.get());
        for (const auto& reply : facts.replies)
            stale = stale || changedSince(reply.first);
        if (stale)
            continue;
        kept.insert(shown.get());
        keep(annotation, std::move(facts));
    }
    // With no answer on its way, no change can make one stale.
    if (m_batchesOut == 0) {
        m_changedAt.clear();
        m_pending.clear();
    }
    // Called last, after the tables are updated, so the callback can already find the new facts.
    // Rows dropped as stale are left out of the set.
    if (arrived && !kept.isEmpty())
        arrived(kept);
}

void ZQAnnotationListFactsCache::invalidate(const TPDFAnnotation* annotation)
{
    if (!annotation)
        return;
    m_changedAt.insert(annotation, ++m_generation);
    m_kept.remove(annotation);
    m_texts.remove(annotation);
    const QList<const TPDFAnnotation*> keys = m_kept.keys();
    for (const TPDFAnnotation* key : keys)
        if (const Entry* entry = m_kept.object(key); entry && entry->facts.reply(annotation))
            m_kept.remove(key);
}

void ZQAnnotationListFactsCache::clear()
{
    // One stamp covers every row: a batch asked for at 7 is dropped whole once this sets 8.
    // m_batchesOut stays, as those batches still report to received.
    m_clearedAt = ++m_generation;
    m_kept.clear();
    m_texts.clear();
    m_pending.clear();
}
