#include "AnnotationTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "theme/Appearance.h"

#include <gtest/gtest.h>

using annotest::PageImage;
using Ext = TPDFAnnotationExtension;

namespace {

const QColor kFrame(48, 145, 255);
const QColor kHandle(0, 51, 204);

PageImage draw(const TPDFAnnotation& field, TPDFSelectionContext selection, bool hover, bool plainView = false)
{
    selection.unitWidth = 1;
    return annotest::painted(200, 120, 1, [&](QPainter& painter) {
        const Ext& ext = Ext::extensionFor(field);
        if (plainView)
            ext.drawSelectionHighlightForTPDFView(field, selection, &painter, hover);
        else
            ext.drawSelectionHighlightForView(field, selection, &painter, hover);
    });
}

// Whether the row of page height y holds a dashed line: lit and blank columns of the frame's
// colour both, looking one pixel above and below.
bool dashedAlong(const PageImage& image, double y)
{
    int lit = 0, blank = 0;
    const int row = int(image.image.height() - y);
    for (int x = 30; x < 60; ++x) {
        bool on = false;
        for (int r = row - 1; r <= row + 1; ++r) {
            const QColor c = image.image.pixelColor(x, r);
            on = on || (std::abs(c.red() - kFrame.red()) < 20 && std::abs(c.blue() - kFrame.blue()) < 20);
        }
        (on ? lit : blank) += 1;
    }
    return lit > 0 && blank > 0;
}

TPDFSelectionContext active(int64_t count, bool rubberBand = false)
{
    TPDFSelectionContext selection;
    selection.activeCount = count;
    selection.rubberBandNonEmpty = rubberBand;
    return selection;
}

class FormFieldFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComponentAppearance::setApplicationAppearance(false);
        document = annotest::documentWithPage();
        // Bounds 20, 20, 100 × 50: the frame R runs from 15, 15 to 125, 75.
        text = annotest::make<TPDFTextWidgetAnnotation>(document, {20, 20, 100, 50});
        button = std::make_shared<TPDFButtonWidgetAnnotation>();
        ASSERT_TRUE(button->initWithDocument(document, 2));
        button->setBounds({20, 20, 100, 50});
        button->setBounds({20, 20, 100, 50});
        document->pageAtIndex(0)->addAnnotation(button);
    }
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFTextWidgetAnnotation> text;
    std::shared_ptr<TPDFButtonWidgetAnnotation> button;
};

}  // namespace

TEST_F(FormFieldFrames, OneSelectedFieldHasAGappedOutlineAndEightHandles)
{
    for (const auto* field : {static_cast<TPDFAnnotation*>(text.get()), static_cast<TPDFAnnotation*>(button.get())}) {
        const PageImage outline = draw(*field, active(0), false);
        EXPECT_TRUE(outline.near({40, 15}, kFrame));
        EXPECT_TRUE(outline.near({125, 30}, kFrame));
        EXPECT_TRUE(outline.blank({70, 15})) << "the gap at the edge's middle";
        EXPECT_FALSE(dashedAlong(outline, 15)) << "solid";
        const PageImage image = draw(*field, active(1), false);
        // Radius 4: the corner handle covers 3 pixels beside the corner, not 6.
        for (const QPointF& at : {QPointF(15, 15), QPointF(70, 75), QPointF(125, 45), QPointF(15, 45), QPointF(18, 18)})
            EXPECT_EQ(image.at(at), kHandle) << at.x() << "," << at.y();
        EXPECT_TRUE(image.blank({21, 21}));
    }
}

TEST_F(FormFieldFrames, HoverAndMultiSelectionDrawTheDashedFrame)
{
    // A field's dashed frame is R grown by the border offset; a button's is R itself.
    struct Case {
        const char* what;
        TPDFSelectionContext selection;
        bool hover;
        bool handles;
    };
    const Case cases[] = {
        {"hovered", active(1), true, false},
        {"two selected", active(2), false, false},
        {"hovered while a rubber band holds some", active(2, true), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageImage field = draw(*text, c.selection, c.hover);
        EXPECT_TRUE(dashedAlong(field, 10));
        EXPECT_FALSE(dashedAlong(field, 15));
        EXPECT_NE(field.at({15, 15}), kHandle);
        const PageImage box = draw(*button, c.selection, c.hover);
        EXPECT_TRUE(dashedAlong(box, 15));
        EXPECT_FALSE(dashedAlong(box, 10));
        EXPECT_EQ(box.at({15, 15}) == kHandle, c.handles);
    }
    // Buttons keep their handles in a multi-selection while a rubber band holds annotations;
    // other fields do not.
    EXPECT_EQ(draw(*button, active(2, true), false).at({15, 15}), kHandle);
    EXPECT_NE(draw(*text, active(2, true), false).at({15, 15}), kHandle);
}

TEST_F(FormFieldFrames, PlainViewFrameHasNoGapsAndOneHandle)
{
    const PageImage image = draw(*text, active(0), false, true);
    EXPECT_TRUE(image.near({70, 15}, kFrame)) << "no gap";
    EXPECT_EQ(image.at({125, 15}), kHandle) << "the corner of largest x and smallest y";
    EXPECT_NE(image.at({15, 15}), kHandle);
    EXPECT_NE(image.at({125, 75}), kHandle);
    const PageImage hover = draw(*text, active(0), true, true);
    EXPECT_TRUE(dashedAlong(hover, 10));
    EXPECT_NE(hover.at({125, 15}), kHandle);
}

TEST_F(FormFieldFrames, EmptyBoundsDrawNothing)
{
    auto loose = std::make_shared<TPDFTextWidgetAnnotation>();
    ASSERT_TRUE(loose->bounds().isEmpty());
    EXPECT_TRUE(draw(*loose, active(1), false).blank({0, 0}));
}
