// The selection behind the floating annotation toolbar: its kind, the values it shows and the
// colour and width edits with the defaults they store.
#include "AnnotationTestSupport.h"

#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "popbar/ZQNAnnotationPopMode.h"
#include "preferences/UserDefaults.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"

#include <gtest/gtest.h>

using annotest::make;

namespace {

// Builds selections from strings with one letter per annotation, so that a case such as "lw" reads
// as a link followed by a text field. The annotations of one test belong to the same one-page
// document.
class PopbarModeTest : public ::testing::Test {
public:
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage();

    // The type is 0 for a highlight and 3 for a squiggly line. The four points are given as the
    // upper pair and then the lower pair, left before right, in page coordinates where y runs
    // upward.
    std::shared_ptr<TPDFAnnotation> markup(int64_t type)
    {
        auto m = std::make_shared<TPDFMarkupAnnotation>();
        m->initWithDocument(document, type);
        m->setQuadrilateralPoints({{10, 20}, {50, 20}, {10, 10}, {50, 10}});
        return m;
    }
    // The control type tells the buttons apart: 0 is a push button, 1 a radio button and 2 a check
    // box.
    std::shared_ptr<TPDFAnnotation> button(int64_t controlType)
    {
        auto b = std::make_shared<TPDFButtonWidgetAnnotation>();
        b->initWithDocument(document, controlType);
        b->setBounds({100, 100, 20, 20});
        return b;
    }
    // h highlight, q squiggly, t text box, f fill-and-sign text, i ink, e ellipse, r rectangle,
    // p polygon, x tick mark, d dot mark, l link, w text field, o radio button, c check box,
    // b push button, s signature field, n note.
    std::shared_ptr<TPDFAnnotation> of(char kind)
    {
        const QRectF box(100, 100, 80, 40);
        switch (kind) {
        case 'h': return markup(0);
        case 'q': return markup(3);
        case 't': return make<TPDFFreeTextAnnotation>(document, box, false);
        case 'f': return CSelfSignAnnotationFreeText::initPDFListViewNoteWithDocument(document, 200, QString(), box);
        case 'i': return make<TPDFInkAnnotation>(document, box, false);
        case 'e': return make<TPDFCircleAnnotation>(document, box, false);
        case 'r': return make<TPDFSquareAnnotation>(document, box, false);
        case 'p': return make<TPDFPolygonAnnotation>(document, box, false);
        // The fill-and-sign marks come from their own factory and not from make; the number picks
        // the mark, 202 for the tick and 205 for the dot.
        case 'x': return CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 202);
        case 'd': return CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 205);
        case 'l': return make<TPDFLinkAnnotation>(document, box, false);
        case 'w': return make<TPDFTextWidgetAnnotation>(document, box, false);
        case 'o': return button(1);
        case 'c': return button(2);
        case 'b': return button(0);
        case 's': return make<TPDFSignatureWidgetAnnotation>(document, box, false);
        case 'n': return make<TPDFTextAnnotation>(document, box, false);
        // An unknown letter puts a null entry into the selection and raises no failure here, so a
        // new kind needs its own case above.
        default: return nullptr;
        }
    }
    // Keeps the order of the letters, which matters because the first annotation stands for the
    // selection in some values. An empty string gives an empty selection.
    ZQNAnnotationPopMode::List list(const char* kinds)
    {
        ZQNAnnotationPopMode::List annotations;
        for (const char* k = kinds; *k; ++k)
            annotations.push_back(of(*k));
        return annotations;
    }
    // The hook is static and outlives the test, so it is emptied here; otherwise an answer set by
    // one test would change the kind of signature fields in the next.
    void TearDown() override { ZQNAnnotationPopMode::isSignSignatureAdd() = nullptr; }
};

TEST_F(PopbarModeTest, SelectionGivesItsToolbarKind)
{
    // Different kinds share a toolbar within a family: markups with markups, a text box with
    // fill-and-sign text, ink and marks with shapes. Links and form fields have their own toolbar
    // when alone and the align toolbar from two upwards, also when mixed. A mix across families
    // such as "hi" or "th" gives none.
    const std::vector<std::pair<const char*, ListViewPopType>> cases{
        {"", ListViewPopType::none},
        {"h", ListViewPopType::markup},
        {"hq", ListViewPopType::markup},
        {"hi", ListViewPopType::none},
        {"t", ListViewPopType::freeText},
        {"f", ListViewPopType::freeText},
        {"tf", ListViewPopType::freeText},
        {"ie", ListViewPopType::shape},
        {"rp", ListViewPopType::shape},
        {"d", ListViewPopType::shape},
        {"xr", ListViewPopType::shape},
        {"l", ListViewPopType::link},
        {"ll", ListViewPopType::multiAlign},
        {"lw", ListViewPopType::multiAlign},
        {"wlo", ListViewPopType::multiAlign},
        {"w", ListViewPopType::formField},
        {"c", ListViewPopType::formField},
        {"b", ListViewPopType::formField},
        {"s", ListViewPopType::formField},
        {"o", ListViewPopType::radioButton},
        {"n", ListViewPopType::none},
        {"th", ListViewPopType::none},
    };
    for (const auto& [kinds, expected] : cases) {
        SCOPED_TRACE(kinds);
        const ZQNAnnotationPopMode mode(list(kinds));
        EXPECT_EQ(mode.popType(), expected);
        EXPECT_EQ(mode.annotations().size(), strlen(kinds));
        // With an empty selection the first annotation is null, so callers have to check for it.
        EXPECT_EQ(mode.annotation(), mode.annotations().empty() ? nullptr : mode.annotations().front());
    }
    // A signature field made for signing with a digital ID gets no toolbar.
    ZQNAnnotationPopMode::isSignSignatureAdd() = [](const TPDFAnnotation&) { return true; };
    EXPECT_EQ(ZQNAnnotationPopMode(list("s")).popType(), ListViewPopType::none);
    // The hook says yes to whatever it is asked about, yet a text field keeps its toolbar: the
    // answer counts for signature fields and not for other fields.
    EXPECT_EQ(ZQNAnnotationPopMode(list("w")).popType(), ListViewPopType::formField);
}

// The conversions return an optional. The value none is a valid member with its own number, so 7
// gives a filled optional holding none, while 8 and -1 give an empty one. The link type has email
// as its highest value here, so its limit is 3.
TEST_F(PopbarModeTest, RawValuesOutOfRangeGiveNothing)
{
    EXPECT_EQ(listViewPopTypeFromRaw(7), ListViewPopType::none);
    EXPECT_FALSE(listViewPopTypeFromRaw(8));
    EXPECT_FALSE(listViewPopTypeFromRaw(-1));
    EXPECT_EQ(linkDetailTypeFromRaw(3), linkDetailType::email);
    EXPECT_FALSE(linkDetailTypeFromRaw(4));
    EXPECT_EQ(detailPopTypeFromRaw(6), DetailPopType::none);
    EXPECT_FALSE(detailPopTypeFromRaw(7));
    EXPECT_EQ(objectAlignTypeFromRaw(8), ObjectAlignType::none);
    EXPECT_FALSE(objectAlignTypeFromRaw(9));
}

TEST_F(PopbarModeTest, EmptySelectionShowsNeutralValues)
{
    const ZQNAnnotationPopMode mode({});
    // An empty selection gives a clear colour, not an empty optional; the empty optional is what a
    // selection of mixed colours gives.
    EXPECT_EQ(mode.annotationColor(), QColor(Qt::transparent));
    // 4 is the value for no common alignment; text boxes that differ give it too.
    EXPECT_EQ(mode.textAlignment(), 4);
    EXPECT_FALSE(mode.fieldName());
    EXPECT_FALSE(mode.buttonStateString());
    EXPECT_FALSE(mode.fontColor());
    EXPECT_FALSE(mode.font());
}

TEST_F(PopbarModeTest, ColourIsSharedOrMixedAndStoredPerKind)
{
    // One edit: the selection, the colour to set, where no value means taking the colour away, and
    // the settings key that should follow it.
    struct Case {
        const char* kinds;
        std::optional<QColor> color;
        const char* key;  // null: none is stored
    };
    // The key goes by the kind of annotation, so highlight and squiggly store separately although
    // both are markups. The second highlight case removes the colour, and the polygon changes
    // without storing a default.
    const std::vector<Case> cases{
        {"ee", QColor(Qt::red), "SKCircleNoteColor"},
        {"h", QColor(Qt::blue), "SKHighlightNoteColor"},
        {"h", std::nullopt, "SKHighlightNoteColor"},
        {"q", QColor(Qt::green), "SKSquigglyNoteColor"},
        {"i", QColor(Qt::red), "SKInkNoteColor"},
        {"x", QColor(Qt::red), "SKAnnotationSelfSignTureColorKey"},
        {"p", QColor(Qt::red), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + (c.color ? " colour" : " none"));
        // A yellow default is stored first, so that the case without a colour proves something:
        // the edit has to remove the stored value, and with no value there to begin with the check
        // would pass even if nothing happened.
        if (c.key)
            setUserDefaultsColor(QColor(Qt::yellow), c.key);
        ZQNAnnotationPopMode mode(list(c.kinds));
        mode.setAnnotationColor(c.color);
        for (const auto& a : mode.annotations()) {
            // Fill-and-sign marks keep their colour as a line colour, so it is read from there;
            // the other annotations answer through color().
            const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a.get());
            const std::optional<QColor> shown = mark ? mark->lineColor() : a->color();
            EXPECT_EQ(shown.has_value(), c.color.has_value());
            if (c.color && shown) {
                // rgb() leaves the opacity out, so the comparison covers red, green and blue
                // alone.
                EXPECT_EQ(shown->rgb(), c.color->rgb());
            }
        }
        if (c.key) {
            EXPECT_EQ(userDefaultsColor(c.key).has_value(), c.color.has_value());
        }
        if (c.color) {
            EXPECT_EQ(mode.annotationColor()->rgb(), c.color->rgb());
        }
    }

    // Two ellipses of different colours show none.
    auto mixed = list("ee");
    mixed[0]->setColor(QColor(Qt::red));
    mixed[1]->setColor(QColor(Qt::blue));
    EXPECT_FALSE(ZQNAnnotationPopMode(mixed).annotationColor());
    // A circle mark keeps no colour default.
    EXPECT_FALSE(ZQNAnnotationPopMode::colorKey(kCAnnotationTypeSelfSignCircle));
}

TEST_F(PopbarModeTest, WidthStepsStayWithinOneAndEighteen)
{
    // One step of the width: the kind, the width before, the direction, the width after and the
    // settings key that should receive it.
    struct Case {
        char kind;
        double width;
        bool increase;
        double expected;
        const char* key;  // null: no default is stored
    };
    // A step is 1 and the result is held between 1 and 18: 1.5 - 1 = 0.5 is raised to 1, and 17.5
    // + 1 = 18.5 is lowered to 18. A width already below the range is lifted by a decrease, so 0.5
    // becomes 1.
    const std::vector<Case> cases{
        {'r', 1.5, false, 1, "SKSquareNoteLineWidth"},
        {'r', 1, false, 1, "SKSquareNoteLineWidth"},
        {'r', 0.5, false, 1, "SKSquareNoteLineWidth"},
        {'e', 17.5, true, 18, "SKCircleNoteLineWidth"},
        {'e', 18, true, 18, "SKCircleNoteLineWidth"},
        {'i', 3, true, 4, "SKInkNoteLineWidth"},
        {'x', 2, true, 3, "SKAnnotationSelfSignTureLineWidthKey"},
        {'p', 2, true, 3, nullptr},
        {'d', 4, false, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + std::to_string(c.width));
        auto annotations = list(std::string(1, c.kind).c_str());
        auto& a = *annotations.front();
        // Marks take their width through a setter of their own, as with their colour, so the
        // starting width has to be set on the matching side.
        if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(&a))
            mark->setLineAnnotationWidth(c.width);
        else
            a.setBorderWidth(c.width);
        // The stored width is removed first, so that the value read below must come from this
        // step.
        if (c.key)
            annotest::store().remove(c.key);
        ZQNAnnotationPopMode mode(annotations);
        // The result is true even at a limit, where 1 stays 1 and 18 stays 18, so it does not tell
        // whether the width changed.
        EXPECT_TRUE(c.increase ? mode.increaseLineWidth() : mode.decreaseLineWidth());
        EXPECT_DOUBLE_EQ(ZQNAnnotationPopMode::lineWidthOf(a), c.expected);
        if (c.key)
            EXPECT_DOUBLE_EQ(annotest::store().value(c.key).toDouble(), c.expected);
        else
            EXPECT_FALSE(ZQNAnnotationPopMode::lineWidthKey(ZQNAnnotationPopMode::annotationKind(a)));
    }
}

TEST_F(PopbarModeTest, TextBoxValuesAreMixedWhenTheBoxesDiffer)
{
    auto boxes = list("tt");
    auto* first = static_cast<TPDFFreeTextAnnotation*>(boxes[0].get());
    auto* second = static_cast<TPDFFreeTextAnnotation*>(boxes[1].get());
    first->setCFont(TPDFFont(QStringLiteral("Helvetica"), QStringLiteral("Bold")));
    second->setCFont(TPDFFont(QStringLiteral("Helvetica"), QStringLiteral("Bold")));
    first->setAlignment(2);
    second->setAlignment(2);
    // Just the first box is given a text colour, and the selection shows it: the second box, which
    // was given none, does not blank the value.
    first->setFontColor(QColor(Qt::red));
    EXPECT_EQ(ZQNAnnotationPopMode(boxes).font()->styleName(), QStringLiteral("Bold"));
    EXPECT_EQ(ZQNAnnotationPopMode(boxes).textAlignment(), 2);
    EXPECT_EQ(ZQNAnnotationPopMode(boxes).fontColor()->rgb(), QColor(Qt::red).rgb());

    // The family changes while the style stays Bold; that is enough for the boxes to have no
    // common font.
    second->setCFont(TPDFFont(QStringLiteral("Courier"), QStringLiteral("Bold")));
    second->setAlignment(1);
    EXPECT_FALSE(ZQNAnnotationPopMode(boxes).font());
    EXPECT_EQ(ZQNAnnotationPopMode(boxes).textAlignment(), 4);
    // Not a text box first: no text colour.
    EXPECT_FALSE(ZQNAnnotationPopMode(list("h")).fontColor());
}

TEST_F(PopbarModeTest, SingleFieldsShowTheirNameAndChoice)
{
    auto field = list("w");
    static_cast<TPDFWidgetAnnotation&>(*field.front()).setFieldName(QStringLiteral("Name"));
    EXPECT_EQ(ZQNAnnotationPopMode(field).fieldName(), QStringLiteral("Name"));
    // The name is shown for a single field of this kind, but the choice is not: a text field has
    // none.
    EXPECT_FALSE(ZQNAnnotationPopMode(field).buttonStateString());

    auto radio = list("o");
    auto& button = static_cast<TPDFButtonWidgetAnnotation&>(*radio.front());
    // The choice is a string kept by the button itself, and the mode passes it on for a single
    // radio button.
    button.setButtonWidgetStateString(QStringLiteral("Yes"));
    EXPECT_EQ(ZQNAnnotationPopMode(radio).buttonStateString(), QStringLiteral("Yes"));
    // Two fields: neither.
    auto two = list("ww");
    EXPECT_FALSE(ZQNAnnotationPopMode(two).fieldName());
}

}  // namespace
