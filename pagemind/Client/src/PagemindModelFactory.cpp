/*
 * Fills the factory's table that leads from a model class name, as a package entry spells it, to a
 * function that builds that class. registerModels is run once on a fresh factory, and the model
 * proxy then looks names up and calls what it finds.
 */
#include "Client/src/PagemindModelFactory.h"

#include <iostream>

#include "Client/src/ModelClasses.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind {

// Defined in this source file, so only the instantiations the table below asks for exist; a new
// class needs a row there. The caller owns the returned object. A standard exception from the
// constructor is logged and becomes null, which the proxy reports as -22.
template <typename Base>
template <typename Model>
Base* PagemindModelFactory<Base>::createFunc()
{
    try {
        return new Model();
    } catch (const std::exception& error) {
        PMLogger(false, "[WARNING]") << "Pagemind/Client/src/PagemindModelFactory" << "(" << __LINE__ << ")::"
                                     << "createFunc" << "\t" << error.what() << std::endl;
        return nullptr;
    }
}

void registerModels(std::shared_ptr<ModelFactory> factory)
{
    using namespace Vision;
    // The name on the left is only the lookup key, and several may share a class: ocr_rec and
    // ocr_rec_h32 both build RecModel. It can also differ from what ModelName reports, as picoDet
    // builds a model that reports "layout".
    const std::vector<std::pair<const char*, ModelFactory::Creator>> table = {
        {"ocr_det", &ModelFactory::createFunc<OCR::DetModel>},
        {"ocr_cls", &ModelFactory::createFunc<OCR::ClsModel>},
        {"ocr_rec", &ModelFactory::createFunc<OCR::RecModel>},
        {"ocr_cls_ort", &ModelFactory::createFunc<OCR::ClsOrtModel>},
        {"ocr_det_ort", &ModelFactory::createFunc<OCR::DetOrtModel>},
        {"ocr_rec_ort", &ModelFactory::createFunc<OCR::RecOrtModel>},
        {"ocr_rec_h32", &ModelFactory::createFunc<OCR::RecModel>},
        {"yolov8", &ModelFactory::createFunc<Structure::YoloV8Layout>},
        {"doclayoutyolo", &ModelFactory::createFunc<StructureV2::DocLayoutYOLO>},
        {"magic_color", &ModelFactory::createFunc<ImageEnhance::MagicColor>},
        {"magic_color_ort", &ModelFactory::createFunc<ImageEnhance::MagicColorOrtModel>},
        {"background_generate_ort", &ModelFactory::createFunc<ImageEnhance::BackgroundGenerateOrtModel>},
        {"picoDet", &ModelFactory::createFunc<Pico::PicoDet>},
        {"picoDet_ort", &ModelFactory::createFunc<Pico::PicoDetOrtModel>},
        {"pulc_ort", &ModelFactory::createFunc<Vision::Classification::PulcOrtModel>},
        {"ppyoloe", &ModelFactory::createFunc<PPYolo::PPYoloE>},
        {"ppyoloe_ort", &ModelFactory::createFunc<PPYolo::PPYoloEOrtModel>},
        {"rt_dert_r18_ort", &ModelFactory::createFunc<RtDert::RtDertR18OrtModel>},
        {"dewarp_contour", &ModelFactory::createFunc<ImageProcess::ContourPos>},
        {"dewarp_corner", &ModelFactory::createFunc<ImageProcess::CornerPos>},
        {"dewarp_contour_ort", &ModelFactory::createFunc<ImageProcess::ContourPosOrtModel>},
        {"dewarp_corner_ort", &ModelFactory::createFunc<ImageProcess::CornerPosOrtModel>},
    };
    // Assignment through the index replaces an existing entry, so registering twice leaves the
    // same table.
    for (const auto& [name, creator] : table)
        factory->creators[name] = creator;
}

}  // namespace Pagemind
