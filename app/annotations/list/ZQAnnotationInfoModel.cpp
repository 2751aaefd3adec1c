/*
 * Rebuilds a list row's reply rows and adds up its height from the text or editor, preview, state
 * band, replies and reply field. Replies and review state come from the shared replyIndex when one
 * is set, otherwise from a lookup on the annotation itself. reloadReplyAnnotationModels has to run
 * before an expanded row is measured, because calculateItemHeight sums the reply heights stored
 * there.
 */
#include "annotations/list/ZQAnnotationInfoModel.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationReplyIndex.h"
#include "annotations/list/ZQAnnotationReplyModel.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"

namespace {

constexpr double kEmptyRow = 44;
constexpr double kEditingChrome = 48;
constexpr double kShownChrome = 52;
// The preview picture of drawn kinds, and the review-state band.
constexpr double kPreview = 56 + 4;
constexpr double kStateBand = 24 + 4;
constexpr double kReplyGap = 8;
constexpr double kBottom = 4;
// The row's text leaves room for the type icon and the margins.
constexpr double kTextInset = 74;

// Null gives false, as a dynamic_cast of a null pointer is null; calculateItemHeight relies on
// this for a row without an annotation.
bool hasPreview(const TPDFAnnotation* a)
{
    return dynamic_cast<const TPDFStampAnnotation*>(a) || dynamic_cast<const TPDFSignatureAnnotation*>(a) ||
           dynamic_cast<const TPDFInkAnnotation*>(a) || dynamic_cast<const TPDFLineAnnotation*>(a) ||
           dynamic_cast<const TPDFCircleAnnotation*>(a) || dynamic_cast<const TPDFSquareAnnotation*>(a) ||
           dynamic_cast<const TPDFPolygonAnnotation*>(a) || dynamic_cast<const TPDFPolylineAnnotation*>(a);
}

}  // namespace

// The measured text and its height are not taken over, so the new row measures its own text at its
// first layout.
void ZQAnnotationInfoModel::keepViewStateOf(const ZQAnnotationInfoModel& earlier)
{
    isExpand = earlier.isExpand;
    isAddReplyEditing = earlier.isAddReplyEditing;
    isContentEditing = earlier.isContentEditing;
    editingContentHeight = earlier.editingContentHeight;
    isSelected = earlier.isSelected;
    addReplyViewHeight = earlier.addReplyViewHeight;
    addReplyContentHeight = earlier.addReplyContentHeight;
    viewWidth = earlier.viewWidth;
    listSelectedCount = earlier.listSelectedCount;
}

void ZQAnnotationInfoModel::reloadReplyAnnotationModels()
{
    replyAnnotationModels.clear();
    if (!annotation)
        return;
    const auto replies = replyIndex ? replyIndex->plainReplies(*annotation)
                                    : TPDFAnnotationListLookups::plainReplies(annotation.get()).value_or(
                                          TPDFAnnotationListLookups::Replies{});
    for (const auto& reply : replies) {
        auto model = std::make_shared<ZQAnnotationReplyModel>();
        model->annotation = reply;
        // Stored now, since calculateItemHeight only adds up itemHeight and never measures a
        // reply.
        model->updateItemHeight();
        replyAnnotationModels.push_back(std::move(model));
    }
}

// A review reply that carries kNoReviewState counts the same as having no such reply.
bool ZQAnnotationInfoModel::hasReviewState() const
{
    if (!annotation)
        return false;
    if (replyIndex)
        return replyIndex->reviewState(*annotation) != TPDFAnnotationListLookups::kNoReviewState;
    const auto reply = TPDFAnnotationListLookups::reviewStateReply(annotation.get());
    return reply && reply->getAnnotState() != TPDFAnnotationListLookups::kNoReviewState;
}

double ZQAnnotationInfoModel::calculateItemHeight()
{
    return calculateItemHeight(annotation ? TPDFAnnotationListLookups::listDisplayString(*annotation) : QString());
}

double ZQAnnotationInfoModel::calculateItemHeight(const QString& text)
{
    double h = kEmptyRow;
    if (annotation) {
        // The initial width of -1 makes the first call measure even when the text is empty.
        if (text != m_measuredText || viewWidth != m_measuredWidth) {
            contentStringHeight =
                text.isEmpty() ? 0 : ZQAnnotationReplyModel::measuredTextHeight(text, viewWidth - kTextInset);
            m_measuredText = text;
            m_measuredWidth = viewWidth;
        }
        // A shown text 40 high gives 40 + 52 = 92; collapsed, with no preview, band or reply
        // field, the row ends at 96 with kBottom.
        h = isContentEditing ? editingContentHeight + kEditingChrome : contentStringHeight + kShownChrome;
    }
    if (!isContentEditing) {
        if (hasPreview(annotation.get()))
            h += kPreview;
        // With several rows selected, selection alone no longer adds the band; a review state
        // still does.
        if ((isSelected && listSelectedCount <= 1) || hasReviewState())
            h += kStateBand;
    }
    if (isExpand) {
        // Gaps go only between replies: three of height 30 add 30 + 38 + 38 = 106.
        for (size_t i = 0; i < replyAnnotationModels.size(); ++i)
            h += replyAnnotationModels[i]->itemHeight + (i > 0 ? kReplyGap : 0);
    }
    if (listSelectedCount <= 1)
        h += addReplyViewHeight;
    return h + kBottom;
}
