// The New From Web Page sheet and the scanner window on their own, for screenshots
// (scripts/making-pdfs-screenshots.sh):
//
//   making_pdfs_demo [--dark] --screen web|webfile|scanner --out FILE.png
//
// The scanner window lists SANE's "test" backend, enabled in a configuration of its own.

#include "DemoPalette.h"
#include "conversion/ZQDeviceBrowserWindowController.h"
#include "convert/ZQURLCreatePDFWindowController.h"
#include "inputs/ComponentInput.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

int main(int argc, char** argv)
{
    // SANE reads its configuration once, on first use, from this folder only.
    QTemporaryDir sane;
    QFile dll(sane.filePath(QStringLiteral("dll.conf")));
    if (dll.open(QIODevice::WriteOnly))
        dll.write("test\n");
    dll.close();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(sane.path()));

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "Which screen.", "name"},
                       {"out", "Where to write the PNG.", "file"}});
    parser.process(app);
    applyDemoLook(parser.isSet("dark"));
    const QString screen = parser.value("screen");
    const QString out = parser.value("out");

    QWidget parent;
    parent.setWindowTitle(QStringLiteral("OrloPDF"));
    parent.resize(900, 600);
    ZQURLCreatePDFWindowController sheet;
    QWidget* shown = nullptr;
    if (screen == QLatin1String("scanner")) {
        ZQDeviceBrowserWindowController::openForScanner([](const QString&) {});
        shown = ZQDeviceBrowserWindowController::shared().window();
    } else {
        parent.show();
        sheet.beginSheet(&parent, [](const std::optional<QString>&) {});
        if (screen == QLatin1String("webfile")) {
            sheet.typeRadioChanged(sheet.fileRadio);
            sheet.choosedFilePath = QStringLiteral("/home/user/Documents/Annual report.html");
            sheet.fileInputView->properties()->text = *sheet.choosedFilePath;
            sheet.fileInputView->reloadData();
            sheet.updateViewState();
        } else {
            sheet.inputView->properties()->text = QStringLiteral("https://www.example.com/annual-report");
            sheet.inputView->reloadData();
            sheet.componentInputDidChanged(sheet.inputView);
        }
        shown = sheet.window();
    }
    // The scanner window waits for its devices and their options; a sheet only for its layout.
    int waited = 0;
    std::function<void()> take = [&] {
        const bool ready = screen != QLatin1String("scanner")
                           || (!ZQDeviceBrowserWindowController::shared().isWorking()
                               && ZQDeviceBrowserWindowController::shared().modeBox->count() > 0);
        if (!ready && (waited += 200) < 20000) {
            QTimer::singleShot(200, take);
            return;
        }
        shown->grab().save(out);
        app.quit();
    };
    QTimer::singleShot(800, take);
    return app.exec();
}
