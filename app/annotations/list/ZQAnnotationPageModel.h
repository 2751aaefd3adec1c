#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ZQAnnotationInfoModel;

// One page section of the annotation list: a run of rows of one page.
class ZQAnnotationPageModel {
public:
    bool isExpand = false;
    // The page's number, from 1.
    uint64_t pageIndex = 0;
    std::vector<std::shared_ptr<ZQAnnotationInfoModel>> annotationModels;

    // A new section with the same state and the same row objects.
    std::shared_ptr<ZQAnnotationPageModel> copyModel() const;
};
