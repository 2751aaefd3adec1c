// A window to take screenshots of the content-editing panels (scripts/contentedit-screenshots.sh):
// a page in content editing beside the text or image panel, light or dark, with areas selected
// or none. Not shipped.
#include "ContentEditTestSupport.h"

#include "components/theme/Appearance.h"
#include "contentedit/ZQEditImageController.h"
#include "contentedit/ZQEditPDFTextPropertyViewController.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QThread>

// Builds the window, puts a fixture document into content editing, optionally selects areas, and
// saves a grab of the result as an image. The order matters: the appearance and the theme's tokens
// are set before any widget is made, and the view has its document and selection before the panel
// is attached and reloaded. The exit code is 2 for missing arguments, 1 when the image cannot be
// saved and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        fprintf(stderr, "usage: %s text|image light|dark selected|empty OUT.png\n", argv[0]);
        return 2;
    }
    const QString kind = argv[1], look = argv[2], selection = argv[3], out = argv[4];
    ComponentAppearance::setApplicationAppearance(look == "dark");
    // The theme's tokens, as the app loads them at launch.
    ComponentLibrary::shared()->isDarkMode = look == "dark";
    ComponentLibrary::shared()->parserExcel(QString());
    orlo::test::FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(contentedittest::qs(contentedittest::contentFixture(folder, "demo.pdf")));
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, look == "dark" ? QColor(40, 40, 44) : QColor(246, 246, 248));
    window.setPalette(palette);
    auto* layout = new QHBoxLayout(&window);
    auto* view = new TPDFListView(&window);
    view->setMinimumSize(520, 560);
    layout->addWidget(view, 1);
    // The cast gives both branches a common type, since the conditional operator cannot join
    // pointers to two sibling classes by itself.
    ZQContentEditPanel* panel = kind == "text" ? static_cast<ZQContentEditPanel*>(new ZQEditPDFTextPropertyViewController(&window))
                                               : new ZQEditImageController(&window);
    panel->setFixedWidth(300);
    layout->addWidget(panel);
    window.resize(860, 600);
    window.show();
    view->setDocument(document);
    contentedittest::drain();
    view->setScaleFactor(1.2);
    view->beginEditingLoadType(7);
    view->setupEditingConfig();
    contentedittest::drain();
    if (selection == "selected") {
        TPDFEditAreaList areas;
        // Keeps only the areas of the panel's kind. A text area is wrapped with its frame, a
        // picture with its clip rectangle.
        for (const TPDFEditAreaRecord& record : editAreaRecords(document->pageAtIndex(0)))
            if (kind == "text" ? record.text : record.image)
                areas.push_back(wrapEditAreaRecord(document->pageAtIndex(0), record, record.text ? record.frame : record.clip));
        // The image panel shows a size and the crop button for a single picture only, so the
        // selection is cut down to one.
        if (kind == "image")
            areas.resize(1);
        view->updateEditingAreas(areas);
    }
    // Attached after the selection is made, so the reload fills the fields from the selected
    // areas.
    panel->pdfView = view;
    panel->reloadData();
    // Thirty rounds with a pause of 20 ms give at least 600 ms, during which delayed updates and
    // repaints can finish before the grab.
    for (int i = 0; i < 30; ++i) {
        contentedittest::drain();
        QThread::msleep(20);
    }
    return window.grab().save(out) ? 0 : 1;
}
