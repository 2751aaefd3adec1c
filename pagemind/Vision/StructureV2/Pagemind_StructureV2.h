#pragma once

#include "Vision/Structure/Pagemind_Structure.h"

namespace Pagemind::Vision::StructureV2 {

class Pagemind_StructureV2 : public Detection::LayoutProcessor<PPYolo::PPYoloE> {
public:
    ~Pagemind_StructureV2() override = default;
    // A new processor as made: no name, image store, steps or model.
    std::shared_ptr<Pagemind_StructureV2> Clone() const { return std::make_shared<Pagemind_StructureV2>(); }
};

}  // namespace Pagemind::Vision::StructureV2
