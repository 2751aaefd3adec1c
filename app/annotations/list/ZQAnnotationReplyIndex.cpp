#include "annotations/list/ZQAnnotationReplyIndex.h"

using namespace TPDFAnnotationListLookups;

ZQAnnotationReplyIndex::Entry& ZQAnnotationReplyIndex::entry(const TPDFAnnotation& annotation)
{
    auto it = m_entries.find(&annotation);
    if (it == m_entries.end())
        it = m_entries.insert(&annotation, Entry{annotation.replyKinds().value_or(std::vector<TPDFAnnotation::ReplyKind>{}),
                                                 std::nullopt});
    return *it;
}

const ZQAnnotationReplyIndex::Replies& ZQAnnotationReplyIndex::replies(const TPDFAnnotation& annotation)
{
    Entry& e = entry(annotation);
    if (!e.replies)
        e.replies = e.kinds.empty() ? Replies{} : annotation.replyAnnotations().value_or(Replies{});
    return *e.replies;
}

bool ZQAnnotationReplyIndex::hasReplyOfKind(const TPDFAnnotation& annotation, int64_t kind)
{
    for (const auto& k : entry(annotation).kinds)
        if (k.type == kind)
            return true;
    return false;
}

int64_t ZQAnnotationReplyIndex::stateOfKind(const TPDFAnnotation& annotation, int64_t kind, int64_t none)
{
    for (const auto& k : entry(annotation).kinds)
        if (k.type == kind)
            return k.state;
    return none;
}

std::shared_ptr<TPDFAnnotation> ZQAnnotationReplyIndex::markedStateReply(const TPDFAnnotation& annotation)
{
    return hasReplyOfKind(annotation, kMarkedStateReply) ? firstReplyOfKind(replies(annotation), kMarkedStateReply)
                                                         : nullptr;
}

std::shared_ptr<TPDFAnnotation> ZQAnnotationReplyIndex::reviewStateReply(const TPDFAnnotation& annotation)
{
    return hasReplyOfKind(annotation, kReviewStateReply) ? firstReplyOfKind(replies(annotation), kReviewStateReply)
                                                         : nullptr;
}

ZQAnnotationReplyIndex::Replies ZQAnnotationReplyIndex::plainReplies(const TPDFAnnotation& annotation)
{
    return hasReplyOfKind(annotation, kPlainReply) ? repliesOfKind(replies(annotation), kPlainReply) : Replies{};
}

int64_t ZQAnnotationReplyIndex::markedState(const TPDFAnnotation& annotation)
{
    return stateOfKind(annotation, kMarkedStateReply, kUnmarkedState);
}

int64_t ZQAnnotationReplyIndex::reviewState(const TPDFAnnotation& annotation)
{
    return stateOfKind(annotation, kReviewStateReply, kNoReviewState);
}
