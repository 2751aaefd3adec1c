// Each kind selected in the page view with its own frame and handles: a line, a polygon, a note, a
// highlight of two lines and a text box, to take a screenshot of under a virtual X server. Not
// shipped.

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <QApplication>
#include <QTimer>

// Takes two optional arguments, the seconds to stay open and the number of the annotation to
// select: "5 2" shows the selected note for five seconds.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(300, 400), 0);
    const auto page = document->pageAtIndex(0);
    TPDFListView view;
    view.resize(700, 900);
    view.setDocument(document);
    // At this scale the 300 by 400 page takes up 600 by 800, which still fits into the 700 by 900
    // view.
    view.setScaleFactor(2);

    auto line = TPDFLineAnnotationExtension::initWithPDFListViewNoteWith(document, 5);
    line->setStartPoint({30, 340});
    line->setEndPoint({150, 380});
    view.addAnnotation(line, page);
    auto polygon = TPDFPolygonAnnotationExtension::initWithPDFListViewNoteWith(document, 19);
    polygon->setSavePoints(QList<QPointF>{{170, 300}, {280, 320}, {240, 380}});
    // The box around the three points: x from 170 to 280 and y from 300 to 380. It must be changed
    // together with them.
    polygon->setBounds({170, 300, 110, 80});
    view.addAnnotation(polygon, page);
    auto note = TPDFTextAnnotationExtension::initWithPDFListViewNoteWith(document);
    note->setBounds({40, 250, 20, 20});
    view.addAnnotation(note, page);
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    markup->initWithDocument(document, 0);
    // Four points for each marked line: the first runs from x 100 to 260 between y 248 and 262,
    // the second from 100 to 200 between 228 and 242.
    markup->setQuadrilateralPoints({{100, 262}, {260, 262}, {100, 248}, {260, 248}, {100, 242}, {200, 242}, {100, 228}, {200, 228}});
    view.addAnnotation(markup, page);
    auto box = TPDFFreeTextAnnotationExtension::initWithPDFListViewNoteWith(document);
    box->setBounds({40, 80, 200, 60});
    box->setContents(QStringLiteral("A text box"));
    view.addAnnotation(box, page);

    view.setToolMode(3);
    // A missing argument or one that isn't a number gives 0, the line.
    const int which = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    // The order fixes the numbers for the second argument, from 0 for the line to 4 for the text
    // box.
    const std::shared_ptr<TPDFAnnotation> all[] = {line, polygon, note, markup, box};
    // Numbers out of range go to the nearest end, so 9 selects the text box and -1 the line.
    view.updateActiveAnnotations({all[std::clamp(which, 0, 4)]});
    view.show();
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    // Without a positive number of seconds no timer is started, and the program runs until its
    // window is closed.
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
