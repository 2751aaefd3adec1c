#pragma once

#include "annotations/list/TPDFAnnotationListLookups.h"

#include "annotations/TPDFAnnotation.h"

#include <QHash>

#include <cstdint>
#include <memory>

class TPDFAnnotation;

// The replies of the annotations of one list rebuild, read once each: the kit makes new reply
// objects on every call and walks the page for them, while the list asks for the marked state,
// the review state and the plain replies of every row, several times. The kinds, states and the
// plain replies' objects are read in one walk; the state replies' objects only when asked for.
class ZQAnnotationReplyIndex {
public:
    using Replies = TPDFAnnotationListLookups::Replies;

    // Every reply of the annotation, in the kit's order.
    const Replies& replies(const TPDFAnnotation& annotation);
    std::shared_ptr<TPDFAnnotation> markedStateReply(const TPDFAnnotation& annotation);
    std::shared_ptr<TPDFAnnotation> reviewStateReply(const TPDFAnnotation& annotation);
    Replies plainReplies(const TPDFAnnotation& annotation);
    // The states with their defaults: 1 (unmarked) and 6 (no review) without a state reply.
    int64_t markedState(const TPDFAnnotation& annotation);
    int64_t reviewState(const TPDFAnnotation& annotation);

private:
    struct Entry {
        // The kinds and states are read first; the reply objects only when asked for.
        std::vector<TPDFAnnotation::ReplyKind> kinds;
        std::optional<Replies> replies;
        // The plain replies' objects, read with the kinds.
        Replies plainReplies;
    };
    Entry& entry(const TPDFAnnotation& annotation);
    bool hasReplyOfKind(const TPDFAnnotation& annotation, int64_t kind);
    int64_t stateOfKind(const TPDFAnnotation& annotation, int64_t kind, int64_t none);

    // Keyed by the annotation object, which the rebuild's lists keep alive.
    QHash<const TPDFAnnotation*, Entry> m_entries;
};
