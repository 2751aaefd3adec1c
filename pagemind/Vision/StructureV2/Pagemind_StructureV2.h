#pragma once

#include "Vision/PPYoloE/Pagemind_PPYoloE.h"
#include "Vision/Structure/Pagemind_Structure.h"

namespace Pagemind::Vision::StructureV2 {

// Takes the PP-YOLOE marker model as its model, and a PP-YOLOE network, when the package
// holds one, for the detector that runs it.
class Pagemind_StructureV2 : public Detection::LayoutProcessor<PPYolo::PPYoloE> {
public:
    ~Pagemind_StructureV2() override = default;
    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    bool runNetwork(const cv::Mat& image, Common::DetectionResult& result) override;
    bool hasNetwork() const { return detector.backend == 2; }
    // A new processor as made: no name, image store, steps, model or network.
    std::shared_ptr<Pagemind_StructureV2> Clone() const { return std::make_shared<Pagemind_StructureV2>(); }

private:
    PPYolo::Pagemind_PPYoloE detector;
};

}  // namespace Pagemind::Vision::StructureV2
