#pragma once

// The layout processors behind the second and third versions of the layout interface. They
// hold their model (YOLOv8 layout, PP-YOLOE); without a network they can run, detect answers
// the no-network code for every valid image, never "no regions".

#include <memory>

#include "Client/src/ModelClasses.h"
#include "Common/SDKInterfaces/PagemindInternal.h"
#include "Vision/Detection/DetectionResult.h"

namespace Pagemind::Vision::Detection {

template <typename Model>
class LayoutProcessor : public Common::SDKInterfaces::Detection::DetectionInterface {
public:
    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    void detect(int64_t image, std::string key, std::vector<pm_rect>& rects, std::vector<std::string>& labels,
                std::vector<float>& scores, int32_t* status) override;
    bool hasModel() const { return bool(model); }
    // Regions of the three-channel image into `result`; false when no network can run.
    virtual bool runNetwork(const cv::Mat&, Common::DetectionResult&) { return false; }

protected:
    std::shared_ptr<Model> model;
};

}  // namespace Pagemind::Vision::Detection

namespace Pagemind::Vision::Structure {

class Pagemind_Structure : public Detection::LayoutProcessor<YoloV8Layout> {
public:
    ~Pagemind_Structure() override = default;
    std::shared_ptr<Pagemind_Structure> Clone() const { return nullptr; }
};

}  // namespace Pagemind::Vision::Structure
