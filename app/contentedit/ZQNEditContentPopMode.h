#pragma once

#include "view/TPDFView.h"

#include <cstdint>
#include <memory>
#include <optional>

class TPDFEditArea;

// The kind of floating edit toolbar a content-editing selection gets.
enum class EditContentPopType : int64_t {
    text = 0,        // exactly one text area
    image = 1,       // exactly one picture, not being cropped
    multiText = 2,   // two or more areas, all text
    multiImage = 3,  // two or more pictures, none being cropped
    mixed = 4,       // areas of different kinds, or two or more paths
    imageCrop = 5,   // pictures all being cropped
    path = 6,        // exactly one path
    none = 7,        // nothing selected, or areas of no known kind
};

// The kind for a stored number; none outside 0 ... 7.
std::optional<EditContentPopType> editContentPopTypeFromRaw(int64_t raw);

// A selection of editing areas and the toolbar kind it had when the record was made (the kind
// does not follow later changes of the areas).
class ZQNEditContentPopMode {
public:
    explicit ZQNEditContentPopMode(TPDFEditAreaList editAreas);

    std::shared_ptr<TPDFEditArea> editArea;  // the first area; null for none
    TPDFEditAreaList editAreas;              // in the order the view reports them
    EditContentPopType popType = EditContentPopType::none;

    static EditContentPopType popTypeOf(const std::shared_ptr<TPDFEditArea>& area);
    EditContentPopType resolvePopType() const;
};
