// The properties each annotation kind adds to the common ones (fill colour, note icon, a text
// box's font, size, colour and alignment, a captioned shape's font, a fill-and-sign mark's line)
// go back by one "Edit Note" undo through the keyed setter, and come again by redo.

#include "AnnotationTestSupport.h"
#include "PageViewTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "fonts/TPDFFont.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <QFont>

#include <gtest/gtest.h>

#include <functional>

using pageviewtest::drain;
using pageviewtest::ShownView;

namespace {

struct KindChange {
    const char* name;
    std::function<std::shared_ptr<TPDFAnnotation>(const std::shared_ptr<TPDFDocument>&)> make;
    const char* key;
    std::function<void(TPDFAnnotation&)> change;
};

template <class Kind>
std::shared_ptr<TPDFAnnotation> kind(const std::shared_ptr<TPDFDocument>& document)
{
    return annotest::make<Kind>(document, {60, 60, 120, 80}, false);
}

std::shared_ptr<TPDFAnnotation> tick(const std::shared_ptr<TPDFDocument>& document)
{
    auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 202);
    if (mark)
        mark->setBounds({60, 60, 40, 40});
    return mark;
}

template <class Kind>
std::function<void(TPDFAnnotation&)> with(std::function<void(Kind&)> change)
{
    return [change](TPDFAnnotation& a) { change(dynamic_cast<Kind&>(a)); };
}

std::vector<KindChange> kindChanges()
{
    return {
        {"square fill", kind<TPDFSquareAnnotation>, "interiorColor",
         with<TPDFSquareAnnotation>([](auto& a) { a.setInteriorColor(QColor(0, 128, 0)); })},
        {"circle fill", kind<TPDFCircleAnnotation>, "interiorColor",
         with<TPDFCircleAnnotation>([](auto& a) { a.setInteriorColor(QColor(200, 0, 200)); })},
        {"line fill", kind<TPDFLineAnnotation>, "interiorColor",
         with<TPDFLineAnnotation>([](auto& a) { a.setInteriorColor(QColor(10, 20, 200)); })},
        {"polygon fill", kind<TPDFPolygonAnnotation>, "interiorColor",
         with<TPDFPolygonAnnotation>([](auto& a) { a.setInteriorColor(QColor(250, 100, 0)); })},
        {"note icon", kind<TPDFTextAnnotation>, "iconType",
         with<TPDFTextAnnotation>([](auto& a) { a.setIconType(a.iconType() == 3 ? 4 : 3); })},
        {"text box font colour", kind<TPDFFreeTextAnnotation>, "fontColor",
         with<TPDFFreeTextAnnotation>([](auto& a) { a.setFontColor(QColor(255, 0, 0)); })},
        {"text box font size", kind<TPDFFreeTextAnnotation>, "fontSize",
         with<TPDFFreeTextAnnotation>([](auto& a) { a.setFontSize(a.fontSize() + 7); })},
        {"text box font", kind<TPDFFreeTextAnnotation>, "font",
         with<TPDFFreeTextAnnotation>([](auto& a) { a.setFont(QFont(QStringLiteral("Courier"), 15)); })},
        {"text box alignment", kind<TPDFFreeTextAnnotation>, "alignment",
         with<TPDFFreeTextAnnotation>([](auto& a) { a.setAlignment(a.alignment() == 2 ? 1 : 2); })},
        {"polygon caption colour", kind<TPDFPolygonAnnotation>, "fontColor",
         with<TPDFPolygonAnnotation>([](auto& a) { a.setFontColor(QColor(0, 0, 255)); })},
        {"polygon caption font", kind<TPDFPolygonAnnotation>, "cFont",
         with<TPDFPolygonAnnotation>([](auto& a) { a.setCFont(TPDFFont(QStringLiteral("Courier"), QString())); })},
        {"fill-and-sign line colour", tick, "lineColor",
         with<CSelfSignAnnotation>([](auto& a) { a.setLineColor(QColor(0, 160, 0)); })},
        {"fill-and-sign line opacity", tick, "lineOpacity",
         with<CSelfSignAnnotation>([](auto& a) { a.setLineOpacity(0.4); })},
        {"fill-and-sign line width", tick, "lineAnnotationWidth",
         with<CSelfSignAnnotation>([](auto& a) { a.setLineAnnotationWidth(a.lineAnnotationWidth() + 3); })},
    };
}

}  // namespace

TEST(PageViewKindPropertiesTest, EachKindsOwnPropertyUndoesThroughItsKey)
{
    orlo::test::FixtureFolder folder;
    for (const KindChange& row : kindChanges()) {
        SCOPED_TRACE(row.name);
        ShownView shown;
        TPDFListView& view = shown.view;
        auto annotation = row.make(shown.document);
        ASSERT_TRUE(annotation);
        view.addAnnotation(annotation, shown.page());
        drain();
        ASSERT_TRUE(view.isObserving(*annotation));
        orlo::UndoManager& undo = view.undoManager();
        undo.removeAllActions();

        const QVariant before = annotation->value(row.key);
        row.change(*annotation);
        const QVariant after = annotation->value(row.key);
        ASSERT_NE(after, before) << "the change took";
        drain();
        EXPECT_EQ(undo.undoActionName(), "Edit Note");

        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(annotation->value(row.key), before);
        EXPECT_TRUE(annotation->page()) << "an undo of a style change keeps the annotation";
        drain();
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(annotation->value(row.key), after);
        drain();

        // What the file keeps after the round trip is a sound file.
        const auto saved = folder.path() / (std::string(row.key) + ".pdf");
        ASSERT_TRUE(shown.document->writeToFile(QString::fromStdString(saved.string())));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    }
}
