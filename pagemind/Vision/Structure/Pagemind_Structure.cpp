/*
 * Holds the layout model of a processor and turns a stored page image into region rectangles,
 * labels and scores, leaving the network run itself to the virtual runNetwork.
 */
#include "Vision/Structure/Pagemind_Structure.h"

#include <iostream>

#include "Client/include/pagemind_sdk.h"
#include "Common/SDKInterfaces/PMLogger.h"
#include "Vision/Detection/DetectionResult.h"

namespace Pagemind::Vision::Detection {

template <typename Model>
bool LayoutProcessor<Model>::setModel(Common::SDKInterfaces::PagemindModel* given)
{
    // Null leaves the present model in place.
    if (!given) {
        PMLogger(false, "[WARNING]") << "Pagemind/Vision/Structure/Pagemind_Structure" << "(" << __LINE__ << ")::"
                                     << "setModel" << "\t" << "models is null" << std::endl;
        return false;
    }
    // Taken in any case: a model of another class is released here, and the processor is left
    // without one.
    auto* typed = dynamic_cast<Model*>(given);
    if (!typed)
        delete given;
    model.reset(typed);
    // True even when the cast failed; hasModel tells whether a model is held.
    return true;
}

template <typename Model>
void LayoutProcessor<Model>::detect(int64_t image, std::string, std::vector<pm_rect>& rects,
                                    std::vector<std::string>& labels, std::vector<float>& scores, int32_t* status)
{
    cv::Mat three = FetchThreeChannels(data_manager, image, "detect");
    if (three.empty()) {
        *status = -1;
        return;
    }
    Common::DetectionResult result;
    // The base runNetwork answers false, so a processor that does not override it ends here even
    // with a model set.
    if (!runNetwork(three, result)) {
        *status = PM_NO_MODEL;
        return;
    }
    AppendDetections(result, rects, labels, scores);
    *status = 0;
}

// The member definitions are in this source file, so other files can link only the instantiations
// named here.
template class LayoutProcessor<Structure::YoloV8Layout>;
template class LayoutProcessor<PPYolo::PPYoloE>;

}  // namespace Pagemind::Vision::Detection
