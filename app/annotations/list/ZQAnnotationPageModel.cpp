/*
 * Copies the row vector but shares the rows: removing a row from the copy leaves this section's
 * list alone, while a change to a row shows in both.
 */
#include "annotations/list/ZQAnnotationPageModel.h"

std::shared_ptr<ZQAnnotationPageModel> ZQAnnotationPageModel::copyModel() const
{
    auto copy = std::make_shared<ZQAnnotationPageModel>();
    copy->isExpand = isExpand;
    copy->pageIndex = pageIndex;
    copy->annotationModels = annotationModels;
    return copy;
}
