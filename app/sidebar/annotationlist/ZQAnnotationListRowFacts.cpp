/*
 * Copies what an annotation list row shows out of an annotation and its replies into plain values.
 * ZQAnnotationListRowFacts::read gathers them inside one queue task and takes each reply through
 * ZQAnnotationListReplyFacts::read. Afterwards coversReplies tells whether the copy has an entry
 * for each reply now listed, and reply finds that entry.
 */
#include "sidebar/annotationlist/ZQAnnotationListRowFacts.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "queues/CTaskQueueManager.h"

#include <algorithm>

namespace L = TPDFAnnotationListLookups;

ZQAnnotationListReplyFacts ZQAnnotationListReplyFacts::read(const TPDFAnnotation& reply)
{
    return {reply.userName(), L::listedDate(reply), reply.contents()};
}

// Searches by address; the pointer is compared, not followed. The result points into `replies`, so
// it is invalid once that vector changes or the facts are gone. Null means there is no entry.
const ZQAnnotationListReplyFacts* ZQAnnotationListRowFacts::reply(const TPDFAnnotation* annotation) const
{
    for (const auto& [key, facts] : replies)
        if (key == annotation)
            return &facts;
    return nullptr;
}

bool ZQAnnotationListRowFacts::coversReplies(const ZQAnnotationInfoModel& model) const
{
    // Models without an annotation are passed over, and an empty list counts as covered. Only
    // presence is checked: a reply edited since the read still counts.
    return std::all_of(model.replyAnnotationModels.begin(), model.replyAnnotationModels.end(),
                       [this](const auto& replyModel) { return !replyModel->annotation || reply(replyModel->annotation.get()); });
}

ZQAnnotationListRowFacts ZQAnnotationListRowFacts::read(const TPDFAnnotation& annotation,
                                                        const std::vector<std::shared_ptr<TPDFAnnotation>>& replies)
{
    ZQAnnotationListRowFacts facts;
    // Every read is an engine call: inside one task they run at once, instead of each waiting
    // its turn behind whatever the queue holds.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        facts.modified = L::listedDate(annotation);
        facts.author = annotation.userName();
        facts.typeName = L::listTypeName(&annotation);
        facts.text = L::listDisplayString(annotation);
        facts.color = annotation.color();
        if (const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation))
            facts.markupType = markup->markupType();
        // The states as the first state reply of each kind holds them, read without making
        // the reply objects.
        bool marked = false, review = false;
        // Without any kinds the defaults 1 and 6 stay. Review 2, marked 0, review 3 in this order
        // give reviewState 2 and markedState 0, since the flags shut out later ones.
        for (const auto& kind : annotation.replyKinds().value_or(std::vector<TPDFAnnotation::ReplyKind>{})) {
            if (kind.type == L::kMarkedStateReply && !marked) {
                facts.markedState = kind.state;
                marked = true;
            } else if (kind.type == L::kReviewStateReply && !review) {
                facts.reviewState = kind.state;
                review = true;
            }
        }
        facts.replies.reserve(replies.size());
        for (const auto& reply : replies)
            if (reply)
                facts.replies.push_back(
                    {reply.get(), ZQAnnotationListReplyFacts::read(*reply)});
    });
    return facts;
}
