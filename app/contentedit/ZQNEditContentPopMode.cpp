/*
 * Sorts a selection of editing areas into the one toolbar kind that suits it. The constructor
 * stores the areas and resolves the kind once; resolvePopType classifies the areas one by one
 * through popTypeOf and then merges the answers.
 */
#include "contentedit/ZQNEditContentPopMode.h"

#include "editing/model/TPDFEditArea.h"

std::optional<EditContentPopType> editContentPopTypeFromRaw(int64_t raw)
{
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return EditContentPopType(raw);
}

// editArea is declared before editAreas and so is initialised first; swapping the two declarations
// would read the front of a list already moved away.
ZQNEditContentPopMode::ZQNEditContentPopMode(TPDFEditAreaList areas)
    : editArea(areas.empty() ? nullptr : areas.front()), editAreas(std::move(areas))
{
    popType = resolvePopType();
}

EditContentPopType ZQNEditContentPopMode::popTypeOf(const std::shared_ptr<TPDFEditArea>& area)
{
    if (!area)
        return EditContentPopType::none;
    if (area->IsTextArea())
        return EditContentPopType::text;
    if (area->IsImageArea()) {
        const auto* picture = dynamic_cast<const TPDFEditImageArea*>(area.get());
        return picture && picture->isCropMode() ? EditContentPopType::imageCrop : EditContentPopType::image;
    }
    if (area->IsPathArea())
        return EditContentPopType::path;
    return EditContentPopType::none;
}

EditContentPopType ZQNEditContentPopMode::resolvePopType() const
{
    if (editAreas.empty())
        return EditContentPopType::none;
    const EditContentPopType first = popTypeOf(editAreas.front());
    if (editAreas.size() == 1)
        return first;
    for (size_t i = 1; i < editAreas.size(); ++i)
        if (popTypeOf(editAreas[i]) != first)
            return EditContentPopType::mixed;
    // Here the areas all agree: two cropped pictures stay imageCrop through the default branch,
    // while a cropped and an uncropped one already ended as mixed above.
    switch (first) {
    case EditContentPopType::text:
        return EditContentPopType::multiText;
    case EditContentPopType::image:
        return EditContentPopType::multiImage;
    case EditContentPopType::path:
        return EditContentPopType::mixed;
    default:
        return first;
    }
}
