#pragma once

// The model classes the package's entries name. Those without a session of their own are
// markers that processors accept for a network they do not run.

#include <string>

#include "Common/SDKInterfaces/PagemindModel.h"
#include "Vision/Classification/ClasProcessors.h"

namespace Pagemind::Vision {

using Common::SDKInterfaces::PagemindModel;

// A class that reports `Name` and builds the base's session.
template <const char* Name>
class SessionModel : public PagemindModel {
public:
    std::string ModelName() const override { return Name; }
};

// A class that reports `Name` and loads nothing.
template <const char* Name>
class MarkerModel : public PagemindModel {
public:
    std::string ModelName() const override { return Name; }
    void setResource(const std::string&, const std::string&, std::vector<std::string>, const ModelFormat&,
                     const RuntimeOption&, int32_t) override
    {
    }
};

namespace Names {
inline constexpr char ocr_det[] = "ocr_det";
inline constexpr char ocr_cls[] = "ocr_cls";
inline constexpr char ocr_rec[] = "ocr_rec";
inline constexpr char ocr_cls_ort[] = "ocr_cls_ort";
inline constexpr char ocr_det_ort[] = "ocr_det_ort";
inline constexpr char ocr_rec_ort[] = "ocr_rec_ort";
inline constexpr char layout[] = "layout";
inline constexpr char layout_ort[] = "layout_ort";
inline constexpr char magic_color[] = "magic_color";
inline constexpr char magic_color_ort[] = "magic_color_ort";
inline constexpr char background_generate_ort[] = "background_generate_ort";
inline constexpr char pulc_ort[] = "pulc_ort";
inline constexpr char ppyoloe[] = "ppyoloe";
inline constexpr char ppyoloe_ort[] = "ppyoloe_ort";
inline constexpr char rt_dert_r18_ort[] = "rt_dert_r18_ort";
inline constexpr char dewarp_contour[] = "dewarp_contour";
inline constexpr char dewarp_corner[] = "dewarp_corner";
inline constexpr char dewarp_contour_ort[] = "dewarp_contour_ort";
inline constexpr char dewarp_corner_ort[] = "dewarp_corner_ort";
}  // namespace Names

namespace OCR {
// The detector keeps its key in a field of its own.
class DetModel : public MarkerModel<Names::ocr_det> {
public:
    void ModelKey(const std::string& key) override { det_key = key; }
    std::string ModelKey() override { return det_key; }

private:
    std::string det_key;
};
using ClsModel = MarkerModel<Names::ocr_cls>;
using RecModel = MarkerModel<Names::ocr_rec>;
using ClsOrtModel = SessionModel<Names::ocr_cls_ort>;
using DetOrtModel = SessionModel<Names::ocr_det_ort>;
// Its own session building takes the base's steps with the base's settings, on one thread a
// run: the OCR processor reads a page's lines side by side, and a pool under each of those runs
// would only spend the machine on waking and waiting.
class RecOrtModel : public SessionModel<Names::ocr_rec_ort> {
public:
    void setResource(const std::string& model, const std::string&, std::vector<std::string> labels,
                     const ModelFormat&, const RuntimeOption&, int32_t) override
    {
        session_options.SetIntraOpNumThreads(1);
        buildSession(model, std::move(labels));
    }
};
}  // namespace OCR

namespace Structure {
using YoloV8Layout = MarkerModel<Names::layout>;
}
namespace StructureV2 {
using DocLayoutYOLO = MarkerModel<Names::layout>;
}
namespace ImageEnhance {
using MagicColor = MarkerModel<Names::magic_color>;
using MagicColorOrtModel = SessionModel<Names::magic_color_ort>;
using BackgroundGenerateOrtModel = SessionModel<Names::background_generate_ort>;
}  // namespace ImageEnhance
namespace Pico {
using PicoDet = MarkerModel<Names::layout>;
using PicoDetOrtModel = SessionModel<Names::layout_ort>;
}  // namespace Pico
namespace Classification {
// The classification network carries its own input preparation and score reading.
class PulcOrtModel : public SessionModel<Names::pulc_ort> {
public:
    Pagemind::Classification::ClasPreprocessor preprocessor;
    Pagemind::Classification::ClasPostprocessor postprocessor{1};
};
}  // namespace Classification
namespace PPYolo {
using PPYoloE = MarkerModel<Names::ppyoloe>;
using PPYoloEOrtModel = SessionModel<Names::ppyoloe_ort>;
}  // namespace PPYolo
namespace RtDert {
using RtDertR18OrtModel = SessionModel<Names::rt_dert_r18_ort>;
}
namespace ImageProcess {
using ContourPos = MarkerModel<Names::dewarp_contour>;
using CornerPos = MarkerModel<Names::dewarp_corner>;
using ContourPosOrtModel = SessionModel<Names::dewarp_contour_ort>;
using CornerPosOrtModel = SessionModel<Names::dewarp_corner_ort>;
}  // namespace ImageProcess

}  // namespace Pagemind::Vision
