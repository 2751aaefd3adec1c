#pragma once

// Regions of a page by a PP-YOLOE network, through the PicoDet pipeline.

#include "Vision/Pico/Pagemind_Pico.h"

namespace Pagemind::Vision::PPYolo {

class Pagemind_PPYoloE : public Detection::LetterboxDetector {
public:
    // No interface function makes one; its threshold is the seal detector's.
    Pagemind_PPYoloE(float threshold = 0.5f, int32_t backend = 1)
        : LetterboxDetector(Names::ppyoloe, Names::ppyoloe_ort, false)
    {
        this->threshold = threshold;
        this->backend = backend;
    }
    ~Pagemind_PPYoloE() override = default;
    using ObjectDetector::Predict;
};

}  // namespace Pagemind::Vision::PPYolo
