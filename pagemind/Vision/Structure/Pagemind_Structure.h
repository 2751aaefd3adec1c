#pragma once

// The layout processors behind the second and third versions of the layout interface. They
// hold their model (YOLOv8 layout, PP-YOLOE) but run no network: every valid image has no
// regions, until a package brings a network for them.

#include <memory>

#include "Client/src/ModelClasses.h"
#include "Common/SDKInterfaces/PagemindInternal.h"

namespace Pagemind::Vision::Detection {

template <typename Model>
class LayoutProcessor : public Common::SDKInterfaces::Detection::DetectionInterface {
public:
    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    void detect(int64_t image, std::string key, std::vector<pm_rect>& rects, std::vector<std::string>& labels,
                std::vector<float>& scores, int32_t* status) override;
    bool hasModel() const { return bool(model); }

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
