// The organiser's three insert sheets on a document, each shown in turn, to take screenshots of;
// not shipped.
//   insert_windows_demo FILE.pdf [blank|file|home]
#include "DemoPalette.h"
#include "pages/ZQNPDFInsertBlankWindowController.h"
#include "pages/ZQNPDFInsertPDFWindowController.h"
#include "pages/ZQPDFInsertWindowController.h"

#include "document/TPDFDocument.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>

// Gives exit code 2 when no file is named and 1 when the document has no pages, both before a
// sheet is built. Otherwise it returns the event loop's own code.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyDemoLook(false);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    auto document = TPDFDocument::createWithURL(path);
    if (document->pageCount() == 0)
        return 1;
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("blank");
    // Declared outside the branches through the base type, so the chosen controller is still owned
    // here while app.exec() runs; the window below is a plain pointer taken from it.
    std::unique_ptr<ZQNBaseWindowController> sheet;
    if (which == QLatin1String("file")) {
        auto insert = std::make_unique<ZQNPDFInsertPDFWindowController>();
        insert->orgDocument = document;
        insert->insertFilePath = path;
        insert->selectionIndexPaths = {1};
        sheet = std::move(insert);
    } else if (which == QLatin1String("home")) {
        // Unlike the other two sheets, this one is given the path and not the document opened
        // above.
        auto home = std::make_unique<ZQPDFInsertWindowController>(path);
        sheet = std::move(home);
    } else {
        // Reached for "blank", for no second argument and for an unknown word alike.
        auto blank = std::make_unique<ZQNPDFInsertBlankWindowController>();
        blank->orgDocument = document;
        blank->selectionIndexPaths = {1};
        sheet = std::move(blank);
    }
    QWidget* window = sheet->window();
    window->show();
    return app.exec();
}
