// Shows the floating annotation toolbar over a selected rectangle, a text box and a link (its
// web and e-mail views), and the area toolbar over an area for cropping and for recognition,
// and writes a picture of each to the folder given (default: the current one); not shipped.
#include "AnnotationTestSupport.h"

#include "pdfview/TPDFListView.h"
#include "popbar/ZQAnnotationPopCallbacks.h"
#include "popbar/ZQNAnnotationPopToolbarWindow.h"
#include "popbar/ZQNPopAnnotationViewController.h"
#include "pdfview/ZQNOperationPopToolbarWindow.h"
#include "pdfview/ZQNPopOperationViewController.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {
// Runs the event loop for at least the given number of milliseconds, so that posted layouts, shows
// and paints are done before a picture is taken. It goes by the clock because processEvents
// returns as soon as the queue is empty.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
}  // namespace

int main(int argc, char** argv)
{
    // The settings go to a temporary folder, so that a run does not touch the user's own. The
    // variable is set before QApplication is made, and the folder lives until main returns.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    QApplication app(argc, argv);
    // The folder must exist already, since saving a picture does not create one.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The launch loads the theme; without it every themed colour is clear.
    ComponentLibrary::shared()->parserExcel(QString());
    QWidget window;
    window.resize(900, 700);
    TPDFListView view(&window);
    view.setGeometry(0, 0, 900, 700);
    const auto document = annotest::documentWithPage();
    view.setDocument(document);
    window.show();
    settle(300);
    auto callbacks = std::make_shared<ZQAnnotationPopCallbacks>(&view, ZQAnnotationPopHost{});
    view.setPdfListViewDelegate(callbacks);

    auto square = annotest::make<TPDFSquareAnnotation>(document, {200, 450, 160, 100});
    square->setColor(QColor(Qt::red));
    square->setBorderWidth(3);
    auto box = annotest::make<TPDFFreeTextAnnotation>(document, {150, 250, 200, 60});
    box->setContents(QStringLiteral("A text box"));
    auto link = annotest::make<TPDFLinkAnnotation>(document, {300, 600, 120, 24});
    link->setURL(QStringLiteral("https://example.org"));
    // The first part of each pair goes into the file name, so the square gives popbar-shape.png.
    const std::pair<const char*, std::shared_ptr<TPDFAnnotation>> shots[] = {
        {"shape", square}, {"text", box}, {"link", link}};
    for (const auto& [name, annotation] : shots) {
        // Links are picked in the link tool.
        const bool isLink = annotation == link;
        view.setToolMode(isLink ? 8 : 4);
        view.setAnnotationType(isLink ? 2 : 0);
        view.updateActiveAnnotations({annotation});
        settle(300);
        window.grab().save(out + "/popbar-" + name + ".png");
    }
    // Without a target the link has no web address to show, so the picture taken after the switch
    // has the e-mail view with an empty input.
    link->setURL(std::nullopt);
    view.updateActiveAnnotations({link});
    ZQNPopAnnotationViewController::shared()->emailLinkButtonClicked();
    settle(300);
    window.grab().save(out + "/popbar-link-email.png");
    // The selection is cleared and the annotation toolbar released first, so that it does not
    // appear in the pictures of the area toolbar.
    view.updateActiveAnnotations({});
    ZQNAnnotationPopToolbarWindow::releaseShared();

    using Type = ZQNPopOperationViewController::OperationType;
    for (const auto& [mode, type, name] : {std::tuple{3, Type::crop, "crop"}, std::tuple{12, Type::ocr, "ocr"}}) {
        // The tool comes before the area, because leaving a tool takes its area away.
        view.setToolMode(mode);
        view.setAreaSelection({120, 420, 260, 140}, 0);
        // There is no tab here, so the demo does the tab's part by hand: it attaches the toolbar,
        // gives the controller its view and type, updates the controls and then places the toolbar
        // over the area.
        ZQNOperationPopToolbarWindow::shared()->attachTo(&window);
        ZQNPopOperationViewController* area = ZQNPopOperationViewController::shared();
        area->listView = &view;
        area->popType = type;
        area->updateOperationView();
        ZQNOperationPopToolbarWindow::updateFrame(&view, view.currentSelectionPage());
        settle(300);
        window.grab().save(out + "/popbar-area-" + name + ".png");
    }
    // The shared toolbar and controller go while the window, the view and the application still
    // exist; the controller holds a pointer to the view, which is a local of this function.
    ZQNOperationPopToolbarWindow::releaseShared();
    ZQNPopOperationViewController::releaseShared();
    return 0;
}
