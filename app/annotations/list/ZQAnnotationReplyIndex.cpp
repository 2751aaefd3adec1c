/*
 * Answers questions about annotations' replies from one cached entry per annotation. The first
 * question about an annotation makes entry() read its reply kinds and plain replies; the states
 * are then answered from the kinds alone, and replies() fetches the full list of objects only when
 * a state reply or every reply is wanted. Entries are not refreshed, so later changes to the
 * replies need a new index.
 */
#include "annotations/list/ZQAnnotationReplyIndex.h"

using namespace TPDFAnnotationListLookups;

// The reference holds only until an entry for another annotation is inserted, since QHash may move
// its entries when it grows. An annotation without replies gets an entry too, so it is not read
// again.
ZQAnnotationReplyIndex::Entry& ZQAnnotationReplyIndex::entry(const TPDFAnnotation& annotation)
{
    auto it = m_entries.find(&annotation);
    if (it == m_entries.end()) {
        // The list shows every row's plain replies: they come with the kinds, in one walk.
        auto read = annotation.repliesOfKind(kPlainReply).value_or(TPDFAnnotation::RepliesOfKind{});
        it = m_entries.insert(&annotation, Entry{std::move(read.kinds), std::nullopt, std::move(read.replies)});
    }
    return *it;
}

const ZQAnnotationReplyIndex::Replies& ZQAnnotationReplyIndex::replies(const TPDFAnnotation& annotation)
{
    Entry& e = entry(annotation);
    if (!e.replies) {
        // Without kinds there are no replies, and the second read is skipped.
        e.replies = e.kinds.empty() ? Replies{} : annotation.replyAnnotations().value_or(Replies{});
        // The plain replies keep the objects already handed out, in the same order.
        size_t plain = 0;
        // With plain replies A and B cached, a fresh list of A', state S, B' becomes A, S, B, so
        // callers that compare or keep pointers see one object per plain reply. A plain reply
        // beyond the cached ones keeps its fresh object.
        for (auto& reply : *e.replies)
            if (reply && reply->replyAnnotationType() == kPlainReply && plain < e.plainReplies.size())
                reply = e.plainReplies[plain++];
    }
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
    // The first entry of the kind decides when there are several.
    for (const auto& k : entry(annotation).kinds)
        if (k.type == kind)
            return k.state;
    return none;
}

std::shared_ptr<TPDFAnnotation> ZQAnnotationReplyIndex::markedStateReply(const TPDFAnnotation& annotation)
{
    // The kinds are checked first, so an annotation without such a reply never has its full list
    // fetched.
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
    Entry& e = entry(annotation);
    // Once every reply's object is made, the plain ones are those objects, as other lookups got them.
    return e.replies ? repliesOfKind(*e.replies, kPlainReply) : e.plainReplies;
}

int64_t ZQAnnotationReplyIndex::markedState(const TPDFAnnotation& annotation)
{
    return stateOfKind(annotation, kMarkedStateReply, kUnmarkedState);
}

int64_t ZQAnnotationReplyIndex::reviewState(const TPDFAnnotation& annotation)
{
    return stateOfKind(annotation, kReviewStateReply, kNoReviewState);
}
