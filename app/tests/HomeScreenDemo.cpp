#include "DemoPalette.h"
#include "home/ZQNHomeQuickToolManager.h"
#include "home/ZQNHomeViewController.h"
#include "home/ZQNQuickToolWindowController.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

// The home tab's whole screen in a window of the given size, written to a PNG file:
//   home_screen_demo light|dark expanded|collapsed|chooser WIDTHxHEIGHT OUTPUT.png [PDF...]
// The PDF files become the recent documents. Run it with a settings file and a data folder of its
// own (XDG_CONFIG_HOME, XDG_DATA_HOME).
int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s light|dark expanded|collapsed|chooser WIDTHxHEIGHT OUTPUT.png [PDF...]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    applyDemoLook(QString::fromLatin1(argv[1]) == QLatin1String("dark"));
    const QString mode = QString::fromLatin1(argv[2]);
    const QStringList size = QString::fromLatin1(argv[3]).split(QLatin1Char('x'));
    orlo::SettingsStore::standard().setValue(ZQNHomeViewController::kFirstInstallKey, QStringLiteral("show"));
    ZQNHomeQuickToolManager::shared().setCollapseTools(mode == QLatin1String("collapsed"));
    orlo::DocumentController& documents = orlo::DocumentController::shared();
    documents.clearRecentDocuments();
    for (int i = argc - 1; i >= 5; --i)
        documents.noteNewRecentDocumentURL(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());

    QWidget window;
    window.setAutoFillBackground(true);
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    auto* home = new ZQNHomeViewController(&window);
    home->resize(window.size());
    window.show();
    if (mode == QLatin1String("chooser"))
        home->showQuickToolChooser();
    const QString output = QString::fromLocal8Bit(argv[4]);
    QTimer::singleShot(1500, &app, [&window, output, mode] {
        QWidget* shot = &window;
        if (mode == QLatin1String("chooser"))
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("ZQNQuickToolWindowController") && top->isVisible())
                    shot = top;
        QApplication::exit(shot->grab().save(output) ? 0 : 1);
    });
    return app.exec();
}
