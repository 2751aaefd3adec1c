/*
 * Gives processors their default behaviour: refusing a model, registering the batch step, and
 * releasing a pipeline's handles. The two free functions register the reading and normalising
 * steps under a name the caller chooses.
 */
#include "Common/SDKInterfaces/PagemindInternal.h"

#include <iostream>

#include "Client/include/pagemind_sdk.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind::Common::SDKInterfaces {

bool PagemindInternal::setModel(PagemindModel*)
{
    PMLogger(false, "[WARNING]") << "Pagemind/Common/SDKInterfaces/PagemindInternal" << "(" << __LINE__ << ")::"
                                 << "setModel" << "\t" << "sub class not implement this method!" << std::endl;
    return false;
}

void PagemindInternal::build()
{
    Register<ToBatch>("ToBatch");
}

void RegisterReadStep(PagemindInternal& processor, const std::string& step_name)
{
    processor.Register<ReadImage>(step_name, "RGB");
}

// The means and deviations are the ImageNet ones in red, green, blue order, so the image must
// already be RGB.
void RegisterNormalizeStep(PagemindInternal& processor, const std::string& step_name)
{
    processor.Register<NormalizeImage>(step_name, 1.0f / 255.0f, std::vector<float>{0.485f, 0.456f, 0.406f},
                                       std::vector<float>{0.229f, 0.224f, 0.225f});
}

Pipeline::PipelineImpl::~PipelineImpl()
{
    for (auto it = stages.rbegin(); it != stages.rend(); ++it)
        sdk_handle_release(&*it);
}

}  // namespace Pagemind::Common::SDKInterfaces
