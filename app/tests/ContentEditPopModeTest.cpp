// The floating edit toolbar's kind for a selection of content-editing areas.
#include "contentedit/ZQNEditContentPopMode.h"

#include "editing/model/TPDFEditArea.h"

#include <gtest/gtest.h>

namespace {

// Turns one letter of a case string into a fresh area, so a selection can be written as text:
// "ici" makes a picture, a cropped picture and a picture. A letter outside t, i, c and p becomes a
// plain base-class area.
std::shared_ptr<TPDFEditArea> areaOf(char kind)
{
    switch (kind) {
    case 't':
        return std::make_shared<TPDFEditTextArea>();
    case 'i':
        return std::make_shared<TPDFEditImageArea>();
    case 'c': {
        // Cropping is a flag on the image area, not a class of its own, so the kind cannot be told
        // from the type alone.
        auto cropped = std::make_shared<TPDFEditImageArea>();
        cropped->setIsCropMode(true);
        return cropped;
    }
    case 'p':
        return std::make_shared<TPDFEditPathArea>();
    default:
        return std::make_shared<TPDFEditArea>();
    }
}

// One cropped picture among plain ones ("ici") gives mixed, while "ccc" stays imageCrop. Two paths
// also give mixed, since paths have no kind for several.
TEST(ContentEditPopModeTest, SelectionGivesItsToolbarKind)
{
    // t text, i picture, c picture being cropped, p path, u area of no known kind.
    const std::vector<std::pair<const char*, EditContentPopType>> cases{
        {"", EditContentPopType::none},
        {"t", EditContentPopType::text},
        {"i", EditContentPopType::image},
        {"c", EditContentPopType::imageCrop},
        {"p", EditContentPopType::path},
        {"u", EditContentPopType::none},
        {"tt", EditContentPopType::multiText},
        {"iii", EditContentPopType::multiImage},
        {"ccc", EditContentPopType::imageCrop},
        {"ici", EditContentPopType::mixed},
        {"pp", EditContentPopType::mixed},
        {"ti", EditContentPopType::mixed},
        {"tti", EditContentPopType::mixed},
        {"uu", EditContentPopType::none},
    };
    for (const auto& [kinds, expected] : cases) {
        SCOPED_TRACE(kinds);
        TPDFEditAreaList areas;
        for (const char* k = kinds; *k; ++k)
            areas.push_back(areaOf(*k));
        const ZQNEditContentPopMode mode(areas);
        EXPECT_EQ(mode.popType, expected);
        EXPECT_EQ(mode.editAreas.size(), areas.size());
        EXPECT_EQ(mode.editArea, areas.empty() ? nullptr : areas.front());
    }
}

// popType is fixed at construction, while resolvePopType() looks at the shared area again and so
// sees the crop flag set afterwards.
TEST(ContentEditPopModeTest, KindIsTakenWhenTheRecordIsMade)
{
    auto picture = std::make_shared<TPDFEditImageArea>();
    const ZQNEditContentPopMode mode({picture});
    picture->setIsCropMode(true);
    EXPECT_EQ(mode.popType, EditContentPopType::image);
    EXPECT_EQ(mode.resolvePopType(), EditContentPopType::imageCrop);
}

// 7 is a valid stored number that means none; 8 and -1 give an empty optional, which is a
// different result from none.
TEST(ContentEditPopModeTest, StoredNumbersOutsideTheKindsGiveNone)
{
    EXPECT_EQ(editContentPopTypeFromRaw(5), EditContentPopType::imageCrop);
    EXPECT_EQ(editContentPopTypeFromRaw(7), EditContentPopType::none);
    EXPECT_FALSE(editContentPopTypeFromRaw(8).has_value());
    EXPECT_FALSE(editContentPopTypeFromRaw(-1).has_value());
}

}  // namespace
