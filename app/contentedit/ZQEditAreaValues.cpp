/*
 * Works out, for a selection of areas, whether a value is shared or mixed. Width, height,
 * rotation, opacity and colour are compared area by area with the first one, while the other text
 * attributes are fetched from the page view as one list whose entries are compared. Both routes
 * stop at the first difference.
 */
#include "contentedit/ZQEditAreaValues.h"

#include "editing/model/TPDFEditArea.h"
#include "pdfview/TPDFListView.h"
#include "tools/ZQColorText.h"

#include <cmath>
#include <functional>

namespace {

// Some area other than the first differs from it.
bool anyDiffersFromFirst(const TPDFEditAreaList& areas,
                         const std::function<bool(const std::shared_ptr<TPDFEditArea>& first,
                                                  const std::shared_ptr<TPDFEditArea>& other)>& differs)
{
    // Must come before front(), which needs a non-empty list.
    if (areas.size() < 2)
        return false;
    const auto& first = areas.front();
    for (const auto& area : areas)
        if (area != first && differs(first, area))
            return true;
    return false;
}

template <class List>
bool entriesDiffer(const List& values)
{
    if (values.size() < 2)
        return false;
    // Only == is used, so an entry type needs no other operator. Sizes {12, 12, 14} give true at
    // the third entry, {12} gives false above.
    for (const auto& value : values)
        if (!(value == values.front()))
            return true;
    return false;
}

// A view that returns no list at all counts as no difference.
template <class List>
bool entriesDiffer(const std::optional<List>& values)
{
    return values && entriesDiffer(*values);
}

// Callers put this before &&, so the code after it can use the view without a null test.
bool usable(const TPDFEditAreaList& areas, TPDFListView* view) { return view && areas.size() >= 2; }

std::optional<QString> colorText(TPDFListView& view, const std::shared_ptr<TPDFEditArea>& area)
{
    // The view takes a list, so the area is wrapped in one of its own and the first colour
    // returned stands for the whole area.
    const auto colors = view.fontColors({area});
    if (!colors)
        return std::nullopt;
    return ZQColorText::toHexString(colors->front(), true);
}

}  // namespace

bool editAreasDifferInWidth(const TPDFEditAreaList& areas)
{
    // The comparison is exact, with no tolerance: widths 100 and 100.001 count as mixed.
    return anyDiffersFromFirst(areas, [](const auto& a, const auto& b) { return a->bounds().width() != b->bounds().width(); });
}

bool editAreasDifferInHeight(const TPDFEditAreaList& areas)
{
    return anyDiffersFromFirst(areas, [](const auto& a, const auto& b) { return a->bounds().height() != b->bounds().height(); });
}

bool imageAreasDifferInRotation(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && anyDiffersFromFirst(areas, [&](const auto& a, const auto& b) {
               // The tolerance absorbs rounding: 45 and 45.005 count as equal, 45 and 45.02 do
               // not.
               return std::abs(pdfView->getRotateWithEditImageArea(a) - pdfView->getRotateWithEditImageArea(b)) > 0.01;
           });
}

bool editAreasDifferInOpacity(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && anyDiffersFromFirst(areas, [&](const auto& a, const auto& b) {
               return std::abs(pdfView->opacityOfEditArea(a) - pdfView->opacityOfEditArea(b)) > 0.01;
           });
}

bool textAreasDifferInFontFamily(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && entriesDiffer(pdfView->fontFamilyNames(areas));
}

bool textAreasDifferInFontStyle(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && entriesDiffer(pdfView->fontStyleNames(areas));
}

bool textAreasDifferInFontSize(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && entriesDiffer(pdfView->fontSizes(areas));
}

bool textAreasDifferInBold(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && entriesDiffer(pdfView->boldStates(areas));
}

bool textAreasDifferInItalic(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && entriesDiffer(pdfView->italicStates(areas));
}

bool textAreasDifferInAlignment(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    return usable(areas, pdfView) && entriesDiffer(pdfView->alignments(areas));
}

bool textAreasDifferInFontColor(const TPDFEditAreaList& areas, TPDFListView* pdfView)
{
    if (!usable(areas, pdfView))
        return false;
    const auto reference = colorText(*pdfView, areas.front());
    // With no colour on the first area there is nothing to compare against, so the answer is false
    // even if later areas have colours.
    if (!reference)
        return false;
    return anyDiffersFromFirst(areas, [&](const auto&, const auto& other) {
        const auto color = colorText(*pdfView, other);
        return color && *color != *reference;
    });
}
