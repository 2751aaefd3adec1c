/*
 * Stores tool defaults under their settings keys, draws one annotation per tool number in a shown
 * page view, and checks that each new annotation carries the stored values. The settings are
 * written before the first annotation is made, because that is where a new annotation takes its
 * look from. They live in the process-wide store, so the keys are cleared before the run and again
 * after it.
 */
#include "AnnotationTestSupport.h"
#include "PageViewTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <gtest/gtest.h>

// Drawing with a tool in the page view gives an annotation that looks as the tool was last set.

TEST(ToolCreationTest, EachToolTakesItsStoredDefaults)
{
    // The two measure keys are added by name, so they are cleared whether or not the defaults
    // table lists them; removing a key twice does no harm.
    const QStringList keys = annotest::defaultKeys() << "CMeasurePolygonalBorderColorKey" << "CMeasureLineRulerBaseKey";
    annotest::clearKeys(keys);
    struct Stored {
        const char* key;
        QVariant value;
    };
    // Colours are stored as red, green, blue, alpha: "#00FF00FF" must come back as opaque green,
    // while Qt's own alpha-first reading would give a transparent magenta.
    for (const Stored& s : {Stored{"SKLineNoteColor", "#00FF00FF"}, Stored{"CArrowNoteColor", "#0000FFFF"},
                            Stored{"CArrowNoteEndStyle", 2}, Stored{"SKSquareNoteColor", "#FF00FFFF"},
                            Stored{"SKCircleNoteInteriorColor", "#00FFFFFF"}, Stored{"SKAnchoredNoteIconType", 3},
                            Stored{"CMeasureLineBorderColorKey", "#123456FF"}, Stored{"CMeasureLineRulerBaseKey", 2.0},
                            Stored{"CMeasurePolygonalBorderColorKey", "#654321FF"}, Stored{"CLinkNoteColorKey", "#FF0000FF"}})
        annotest::store().setValue(s.key, s.value);

    pageviewtest::ShownView shown;
    TPDFListView& view = shown.view;
    const auto page = shown.page(0);
    const auto make = [&](int64_t type) { return view.addAnnotationWithType(type, nullptr, page, {40, 40, 80, 60}); };

    auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(make(4));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color(), QColor(0, 255, 0));
    // Tools 4 and 5 make the same class; the end style 2 stored for the arrow must not reach the
    // plain line.
    EXPECT_EQ(line->endLineStyle(), 0);
    auto arrow = std::dynamic_pointer_cast<TPDFLineAnnotation>(make(5));
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->color(), QColor(0, 0, 255));
    EXPECT_EQ(arrow->endLineStyle(), 2);
    auto distance = std::dynamic_pointer_cast<TPDFLineAnnotation>(make(18));
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance->color(), QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(distance->measureInfo()) << "its scale once it is on the page";
    EXPECT_EQ(distance->measureInfo()->rulerBase, 2);
    auto square = std::dynamic_pointer_cast<TPDFSquareAnnotation>(make(6));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->color(), QColor(255, 0, 255));
    auto circle = std::dynamic_pointer_cast<TPDFCircleAnnotation>(make(7));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->interiorColor(), QColor(0, 255, 255));
    auto note = std::dynamic_pointer_cast<TPDFTextAnnotation>(make(1));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->iconType(), 3);
    auto polygon = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(make(19));
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->color(), QColor(0x65, 0x43, 0x21));
    auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(make(2));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->color(), QColor(255, 0, 0));
    ASSERT_TRUE(link->destination());
    EXPECT_EQ(link->destination()->point(), QPointF(0, 400)) << "the top left of the page it was drawn on";
    annotest::clearKeys(keys);
}
