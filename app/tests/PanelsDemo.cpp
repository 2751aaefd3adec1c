// Every right-side property panel in a window to take a screenshot of under a virtual X server:
// panels_demo [light|dark] [nothing|one]. With "one" each panel shows one annotation of its kind
// selected. Not shipped.

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "panels/ZQEraserController.h"
#include "panels/ZQHighlightController.h"
#include "panels/ZQLineController.h"
#include "panels/ZQNAlignmentController.h"
#include "panels/ZQNoteController.h"
#include "panels/ZQPenController.h"
#include "panels/ZQRectangleController.h"
#include "panels/ZQTextBoxController.h"
#include "pdfview/TPDFListView.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QFile>

#include "DemoPalette.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyleFactory>

namespace {

// Sets the bounds before the annotation joins the first page, so the page never holds it without a
// place. The document must already have a page 0. The same pointer comes back, which lets the
// caller go on setting colours or icons.
template <class Kind>
std::shared_ptr<Kind> placed(const std::shared_ptr<TPDFDocument>& document, std::shared_ptr<Kind> annotation,
                             const QRectF& bounds)
{
    annotation->setBounds(bounds);
    document->pageAtIndex(0)->addAnnotation(annotation);
    return annotation;
}

// For classes that are built empty and then bound to a document. Annotations that an extension's
// factory has already initialised go straight to placed() instead.
template <class Kind>
std::shared_ptr<Kind> made(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds)
{
    auto annotation = std::make_shared<Kind>();
    annotation->initWithDocument(document);
    return placed(document, annotation, bounds);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The comparison is exact, so a missing argument or any other word means the light theme. The
    // second argument works the same way and falls back to nothing selected.
    const bool dark = argc > 1 && QString(argv[1]) == "dark";
    const bool one = argc > 2 && QString(argv[2]) == "one";
    demoLoadTheme(dark);

    auto document = TPDFDocument::create();
    // A US Letter page in points. It has to exist before the first annotation is made, because
    // placed() adds to page 0.
    document->insertPage(QSizeF(612, 792), 0);
    // Owns the views for the whole run. Being declared before the window, it is destroyed after
    // it, so the panels go first and the views they point to go last. Growing the vector moves the
    // owning pointers but not the views, so pointers already handed out stay valid.
    std::vector<std::unique_ptr<TPDFListView>> views;
    // Gives each panel a view of its own on the shared document, since one common view would have
    // one selection for all panels. An annotation is selected only in "one" mode and only if the
    // panel has one to show.
    const auto viewWith = [&](const std::shared_ptr<TPDFAnnotation>& annotation) {
        views.push_back(std::make_unique<TPDFListView>());
        views.back()->setDocument(document);
        if (one && annotation)
            views.back()->updateActiveAnnotationsWithoutDelegate({annotation});
        return views.back().get();
    };

    auto ink = made<TPDFInkAnnotation>(document, {50, 50, 80, 40});
    ink->setColor(QColor(0, 175, 249));
    auto highlight = placed(document, TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, 0), {72, 700, 200, 14});
    auto box = made<TPDFFreeTextAnnotation>(document, {100, 500, 200, 60});
    auto line = placed(document, TPDFLineAnnotationExtension::initWithPDFListViewNoteWith(document, 5), {100, 300, 200, 60});
    auto square = made<TPDFSquareAnnotation>(document, {300, 300, 80, 60});
    square->setInteriorColor(QColor(0, 225, 146));
    auto note = made<TPDFTextAnnotation>(document, {400, 600, 24, 24});
    note->setIconType(3);

    QWidget window;
    window.setWindowTitle(QString("Panels (%1, %2)").arg(dark ? "dark" : "light", one ? "one selected" : "nothing selected"));
    auto* grid = new QGridLayout(&window);
    auto manager = std::make_shared<ZQPDFViewManager>();
    int cell = 0;
    // Puts a titled panel into the next grid cell. The view and a separate manager holding the
    // panel's tool are set before reloadData(), so that the reload finds both in place. With a
    // shared manager, each call would overwrite the tool of the panels before it.
    const auto add = [&](const char* title, ZQRightSidePanel* panel, const std::shared_ptr<TPDFAnnotation>& annotation,
                         ZQPDFSubToolMode tool) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(new QLabel(title));
        panel->setFixedWidth(264);
        panel->pdfView = viewWith(annotation);
        auto state = std::make_shared<ZQPDFViewManager>();
        state->setSubToolMode(tool);
        panel->viewManager = state;
        panel->reloadData();
        layout->addWidget(panel);
        layout->addStretch();
        // Four panels to a row: the fifth has cell 4 and starts row 1 at column 0, and the eighth
        // has cell 7 and lands in row 1, column 3.
        grid->addWidget(column, cell / 4, cell % 4, Qt::AlignTop);
        ++cell;
    };
    add("Pen", new ZQPenController, ink, ZQPDFSubToolMode::pen);
    // There is no annotation to select for the eraser, so its view stays without a selection even
    // in "one" mode.
    add("Eraser", new ZQEraserController, nullptr, ZQPDFSubToolMode::eraser);
    add("Markup", new ZQHighlightController, highlight, ZQPDFSubToolMode::highlight);
    add("Text box", new ZQTextBoxController, box, ZQPDFSubToolMode::text);
    add("Line and arrow", new ZQLineController, line, ZQPDFSubToolMode::arrow);
    add("Rectangle and ellipse", new ZQRectangleController, square, ZQPDFSubToolMode::rectangle);
    add("Note", new ZQNoteController, note, ZQPDFSubToolMode::note);
    auto* alignment = new ZQNAlignmentController;
    // This panel gets no annotation either; its "one" state is switched on through this flag and
    // not through the view's selection.
    alignment->setMultipleSelection(one);
    add("Alignment", alignment, nullptr, ZQPDFSubToolMode::none);
    window.move(0, 0);
    window.show();
    return app.exec();
}
