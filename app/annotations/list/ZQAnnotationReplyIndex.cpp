#include "annotations/list/ZQAnnotationReplyIndex.h"

#include "annotations/TPDFAnnotation.h"

using namespace TPDFAnnotationListLookups;

ZQAnnotationReplyIndex::Entry& ZQAnnotationReplyIndex::entry(const TPDFAnnotation& annotation)
{
    auto it = m_entries.find(&annotation);
    if (it == m_entries.end())
        it = m_entries.insert(&annotation, Entry{annotation.replyAnnotations().value_or(Replies{}), {}, {}});
    return *it;
}

const ZQAnnotationReplyIndex::Replies& ZQAnnotationReplyIndex::replies(const TPDFAnnotation& annotation)
{
    return entry(annotation).replies;
}

std::shared_ptr<TPDFAnnotation> ZQAnnotationReplyIndex::markedStateReply(const TPDFAnnotation& annotation)
{
    return firstReplyOfKind(replies(annotation), kMarkedStateReply);
}

std::shared_ptr<TPDFAnnotation> ZQAnnotationReplyIndex::reviewStateReply(const TPDFAnnotation& annotation)
{
    return firstReplyOfKind(replies(annotation), kReviewStateReply);
}

ZQAnnotationReplyIndex::Replies ZQAnnotationReplyIndex::plainReplies(const TPDFAnnotation& annotation)
{
    return repliesOfKind(replies(annotation), kPlainReply);
}

int64_t ZQAnnotationReplyIndex::markedState(const TPDFAnnotation& annotation)
{
    Entry& e = entry(annotation);
    if (!e.markedState) {
        const auto reply = firstReplyOfKind(e.replies, kMarkedStateReply);
        e.markedState = reply ? reply->getAnnotState() : kUnmarkedState;
    }
    return *e.markedState;
}

int64_t ZQAnnotationReplyIndex::reviewState(const TPDFAnnotation& annotation)
{
    Entry& e = entry(annotation);
    if (!e.reviewState) {
        const auto reply = firstReplyOfKind(e.replies, kReviewStateReply);
        e.reviewState = reply ? reply->getAnnotState() : kNoReviewState;
    }
    return *e.reviewState;
}
