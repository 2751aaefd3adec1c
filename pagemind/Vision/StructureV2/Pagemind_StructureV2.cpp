/*
 * Routes a PP-YOLOE network to the detector that runs it, and any other model to the base class.
 */
#include "Vision/StructureV2/Pagemind_StructureV2.h"

namespace Pagemind::Vision::StructureV2 {

bool Pagemind_StructureV2::setModel(Common::SDKInterfaces::PagemindModel* given)
{
    if (given && given->ModelName() == Names::ppyoloe_ort)
        return detector.setModel(given);
    return LayoutProcessor::setModel(given);
}

bool Pagemind_StructureV2::runNetwork(const cv::Mat& image, Common::DetectionResult& result)
{
    // The backend is tested first, so Predict is not called before a network is bound.
    return hasNetwork() && detector.Predict(image, &result);
}

}  // namespace Pagemind::Vision::StructureV2
