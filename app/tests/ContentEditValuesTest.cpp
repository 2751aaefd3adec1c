// Values read back from selected content-editing areas, and whether they differ.
#include "ContentEditTestSupport.h"

#include "contentedit/ZQEditAreaValues.h"

#include <cmath>

using namespace contentedittest;

namespace {

class ContentEditValuesTest : public ContentEditFixture {};

TEST_F(ContentEditValuesTest, TextValueListsFollowTheAreas)
{
    const TPDFEditAreaList texts{paragraph(0), paragraph(1)};
    EXPECT_EQ(*view.fontSizes(texts), (std::vector<double>{16, 12}));
    EXPECT_EQ(view.boldStates(texts), (std::vector<bool>{false, false}));
    EXPECT_EQ(view.underlineStates(texts), (std::vector<bool>{false, false}));
    EXPECT_EQ(view.fontFamilyNames(texts)->size(), 2);
    EXPECT_EQ(view.alignments(texts).size(), 2u);
    EXPECT_EQ(view.fontColors(texts)->size(), 2u);
    // Nothing to list: the optional lists are none, the others empty.
    EXPECT_FALSE(view.fontSizes({}));
    EXPECT_FALSE(view.fonts({}));
    EXPECT_TRUE(view.boldStates({}).empty());
}

TEST_F(ContentEditValuesTest, MixedTextIsDetected)
{
    const TPDFEditAreaList texts{paragraph(0), paragraph(1)};
    EXPECT_TRUE(textAreasDifferInFontSize(texts, &view));
    EXPECT_FALSE(textAreasDifferInFontFamily(texts, &view));
    EXPECT_FALSE(textAreasDifferInBold(texts, &view));
    EXPECT_FALSE(textAreasDifferInFontColor(texts, &view));

    select({paragraph(0)});
    view.setSelectionBold(true);
    view.setSelectionFontColor(QColor(200, 0, 0));
    EXPECT_TRUE(textAreasDifferInBold(texts, &view));
    EXPECT_TRUE(textAreasDifferInFontColor(texts, &view));

    // One area, or no view: never mixed.
    EXPECT_FALSE(textAreasDifferInFontSize({paragraph(0)}, &view));
    EXPECT_FALSE(textAreasDifferInFontSize(texts, nullptr));
    // The same area twice is one area; a second one decides.
    const auto first = paragraph(0);
    EXPECT_FALSE(editAreasDifferInWidth({first, first}));
    EXPECT_TRUE(editAreasDifferInWidth({first, first, picture()}));
}

TEST_F(ContentEditValuesTest, PictureValuesAndTolerances)
{
    const TPDFEditAreaList images{picture(0), picture(1)};
    EXPECT_TRUE(editAreasDifferInWidth(images));
    EXPECT_TRUE(editAreasDifferInHeight(images));
    // A kit angle of 0 shows as 0, never as a negative zero; 90 shows as -90.
    const auto zero = view.imageRotations({picture(0)});
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->front(), 0);
    EXPECT_FALSE(std::signbit(zero->front()));
    select({picture(0)});
    view.setSelectedImagesRotation(90);
    EXPECT_NEAR(view.imageRotations({picture(0)})->front(), -90, 0.01);
    EXPECT_TRUE(imageAreasDifferInRotation(images, &view));

    view.setOpacityEditArea(picture(0), 0.5);
    view.setOpacityEditArea(picture(1), 0.5);
    EXPECT_FALSE(editAreasDifferInOpacity(images, &view));
    view.setOpacityEditArea(picture(1), 0.8);
    EXPECT_TRUE(editAreasDifferInOpacity(images, &view));
    EXPECT_NEAR(view.opacities(images)->back(), 0.8, 0.01);
}

}  // namespace
