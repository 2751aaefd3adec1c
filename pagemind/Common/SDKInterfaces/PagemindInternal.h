#pragma once

// The base of every processor a handle stands for: a family name, the shared image store, and a
// registry of named preprocessing steps. Processors are destroyed through their family interface.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/PagemindDataManager.h"
#include "Common/SDKInterfaces/PagemindModel.h"
#include "Common/SDKInterfaces/pagemind_processors.h"

namespace Pagemind::Common::SDKInterfaces {

class PagemindInternal {
public:
    PagemindInternal() { steps.max_load_factor(1.0f); }

    virtual void setDataManager(const std::shared_ptr<DataManager>& manager) { data_manager = manager; }
    virtual std::string getName() { return name; }
    // True when the processor takes the model (and owns it); false leaves it to the caller.
    virtual bool setModel(PagemindModel* model);
    virtual void setName(std::string given) { name = std::move(given); }
    virtual void build();

    template <typename Step, typename... Arguments>
    void Register(const std::string& step_name, Arguments&&... arguments)
    {
        auto step = std::make_unique<Step>(std::forward<Arguments>(arguments)...);
        steps[step_name] = std::move(step);
    }
    const BaseProcessor* step(const std::string& step_name) const
    {
        const auto found = steps.find(step_name);
        return found == steps.end() ? nullptr : found->second.get();
    }
    size_t stepCount() const { return steps.size(); }

protected:
    // Not virtual on purpose: a processor goes through its family interface.
    ~PagemindInternal() = default;

    std::shared_ptr<DataManager> data_manager;
    std::string name;
    std::unordered_map<std::string, std::unique_ptr<BaseProcessor>> steps;
};

// The steps every reading processor registers with fixed arguments.
void RegisterReadStep(PagemindInternal& processor, const std::string& step_name);
void RegisterNormalizeStep(PagemindInternal& processor, const std::string& step_name);

namespace OCR {
class OCRInterface : public PagemindInternal {
public:
    virtual ~OCRInterface() = default;
};
}  // namespace OCR
namespace Detection {
// Finds regions in the image of a handle; appends one rectangle, label text and score per
// region to the (empty) lists and sets status to 0, or to -1 when there is no image.
class DetectionInterface : public PagemindInternal {
public:
    virtual ~DetectionInterface() = default;
    virtual void detect(int64_t image, std::string key, std::vector<pm_rect>& rects, std::vector<std::string>& labels,
                        std::vector<float>& scores, int32_t* status) = 0;
};
}  // namespace Detection
namespace TableRec {
class TableRecInterface : public PagemindInternal {
public:
    virtual ~TableRecInterface() = default;
};
}  // namespace TableRec
namespace ImageProcess {
// Corrections of a photographed page held under an image handle.
class ImageProcessInterface : public PagemindInternal {
public:
    virtual ~ImageProcessInterface() = default;
    virtual int32_t magic_color(int64_t image, cv::Mat* output) = 0;
    virtual int32_t dewarp(int64_t image, pm_dewarp* record) = 0;
    virtual int32_t background_generate(int64_t image, cv::Mat* output) = 0;
};
class DocumentScanInterface : public PagemindInternal {
public:
    virtual ~DocumentScanInterface() = default;
};
}  // namespace ImageProcess

namespace Pipeline {
// Owns processor handles in stages; destroying it releases them, the last stage first.
class PipelineImpl final : public PagemindInternal {
public:
    ~PipelineImpl();
    std::vector<void*> stages;
};
}  // namespace Pipeline

}  // namespace Pagemind::Common::SDKInterfaces
