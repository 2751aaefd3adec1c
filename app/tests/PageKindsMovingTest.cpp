// The kinds the stamp, signature, fill-and-sign, table and form tools place answer the select
// tool as the app's own: each says it moves and resizes, and is hit and moved by a drag as one
// undo step.

#include "PageViewTestSupport.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"

#include <gtest/gtest.h>

#include <functional>

using pageviewtest::drain;
using pageviewtest::PagePointer;
using pageviewtest::ShownView;

namespace {

QImage picture(int w, int h)
{
    // A QImage made from a size starts with undefined pixels, so the fill is what gives it
    // content; darkGreen is also opaque.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return image;
}

struct PlacedKind {
    const char* name;
    // Puts the annotation on the shown page and returns that same object, because the test later
    // reads its bounds and compares it with the active annotation. A null return stops the test.
    std::function<std::shared_ptr<TPDFAnnotation>(ShownView&)> place;
    int64_t toolMode = 0;     // fields are moved in form mode; a press outside it fills them
    bool movedByDrag = true;  // a table is moved by its own grip (its drag has tests of its own)
};

std::vector<PlacedKind> placedKinds()
{
    return {
        {"image stamp",
         [](ShownView& shown) {
             shown.view.addAnnotationWithImage(picture(200, 100), shown.page(), {200, 300});
             // The call above hands nothing back here, so the stamp is picked up as the active
             // annotation; this holds only while adding an image also activates it.
             return shown.view.activeAnnotation();
         }},
        {"hand signature",
         [](ShownView& shown) {
             auto signature = std::make_shared<TPDFSignatureAnnotation>();
             signature->initWithDocument(shown.document);
             signature->setImage(picture(100, 50));
             // Centred on (200, 300): 150 + 100/2 and 275 + 50/2. The tick, table and field
             // rectangles share that centre.
             signature->setBounds({150, 275, 100, 50});
             shown.view.addAnnotation(signature, shown.page());
             return std::shared_ptr<TPDFAnnotation>(signature);
         }},
        {"fill-and-sign tick",
         [](ShownView& shown) {
             auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(shown.document, 202);
             mark->setBounds({170, 280, 60, 40});
             mark->updateAppearanceStream();
             shown.view.addAnnotation(mark, shown.page());
             return std::shared_ptr<TPDFAnnotation>(mark);
         }},
        {"table",
         [](ShownView& shown) {
             return std::shared_ptr<TPDFAnnotation>(shown.view.addTableAnnotation({100, 250, 200, 100}, shown.page()));
         },
         0, false},
        {"text field",
         [](ShownView& shown) {
             auto field = TextWidgetTools::initWithZQNoteBounds({150, 290, 100, 20}, shown.document);
             shown.view.addAnnotation(field, shown.page());
             return std::shared_ptr<TPDFAnnotation>(field);
         },
         6},
    };
}

}  // namespace

TEST(PageKindsMovingTest, PlacedKindsMoveWithTheSelectTool)
{
    for (const PlacedKind& kind : placedKinds()) {
        SCOPED_TRACE(kind.name);
        // A fresh document and view for each kind, so no selection, tool or undo step carries
        // over.
        ShownView shown(annotest::documentWithPage(612, 792));
        TPDFListView& view = shown.view;
        const auto annotation = kind.place(shown);
        ASSERT_TRUE(annotation);
        drain();
        const auto& extension = TPDFAnnotationExtension::extensionFor(*annotation);
        EXPECT_TRUE(extension.isMovable(*annotation));
        EXPECT_TRUE(extension.isResizable(*annotation));

        // The table has only its two answers checked, and nothing below runs for it.
        if (!kind.movedByDrag)
            continue;
        view.setToolMode(kind.toolMode);
        view.setAnnotationType(0);
        view.updateActiveAnnotations({});
        // Cleared after placing and deselecting, so that the undo below can only meet what the
        // drag recorded.
        view.undoManager().removeAllActions();
        const QRectF before = annotation->bounds();
        PagePointer pointer{view, shown.page()};
        // One point off centre on both axes. The drag's length is unaffected: for the text field
        // (201, 301) goes to (241, 271), and its centre from (200, 300) to (240, 270).
        const QPointF grab = before.center() + QPointF(1, 1);
        pointer.drag(grab, grab + QPointF(40, -30));
        drain();
        // The tolerance of 2 is far below the 40 and 30 points dragged, so an annotation that
        // stayed put fails.
        EXPECT_NEAR(annotation->bounds().center().x(), before.center().x() + 40, 2);
        EXPECT_NEAR(annotation->bounds().center().y(), before.center().y() - 30, 2);
        EXPECT_EQ(view.activeAnnotation(), annotation);
        ASSERT_TRUE(view.undoManager().undo());
        // Were the drag recorded as several steps, a single undo would leave the centre short of
        // its start.
        EXPECT_NEAR(annotation->bounds().center().x(), before.center().x(), 0.5) << "one undo puts it back";
    }
}
