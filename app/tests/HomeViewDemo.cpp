#include "DemoPalette.h"
#include "home/HistoryFilesManager.h"
#include "home/ZQFileThumbManager.h"
#include "home/ZQHomeRightView.h"
#include "platform/DocumentController.h"
#include "shell/HistoryFolderManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

// The home tab's recent entries in a window, written to a PNG file:
//   home_view_demo thumbs|list|folders light|dark OUTPUT.png PDF...
// The PDF files become the recent documents (the first the newest) and their folders the recent
// folders. Run it with a settings file and a data folder of its own (XDG_CONFIG_HOME,
// XDG_DATA_HOME).
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s thumbs|list|folders light|dark OUTPUT.png PDF...\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString kind = QString::fromLatin1(argv[1]);
    applyDemoLook(QString::fromLatin1(argv[2]) == QLatin1String("dark"));

    orlo::DocumentController& documents = orlo::DocumentController::shared();
    documents.clearRecentDocuments();
    HistoryFolderManager::manager().removeAllFolders();
    for (int i = argc - 1; i >= 4; --i) {
        const QString path = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        documents.noteNewRecentDocumentURL(path);
        HistoryFolderManager::manager().addFolder(QFileInfo(path).absolutePath());
        ZQFileThumbManager::manager().saveThumbnail(path);
    }
    // A folder deeper down, so that a long path shows cut.
    if (argc > 4)
        HistoryFolderManager::manager().addFolder(
            QFileInfo(QString::fromLocal8Bit(argv[4])).absolutePath() +
            QStringLiteral("/a folder with a rather long name/and another one inside it/reports"));
    ZQFileThumbManager::manager().queue().drain();

    HistoryFilesManager& files = HistoryFilesManager::manager();
    files.showMode = kind == QLatin1String("list") ? HistoryFileShowMode::List : HistoryFileShowMode::Thumbnail;
    files.homeSourceType = kind == QLatin1String("folders") ? HistorySourceType::folder : HistorySourceType::file;

    QWidget window;
    window.setAutoFillBackground(true);
    window.resize(1000, 760);
    auto* view = new ZQHomeRightView(&window);
    view->resize(window.size());
    window.show();
    view->reloadData();
    if (kind == QLatin1String("list") && !view->items().isEmpty())
        view->selectOnly(1);
    const QString output = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(1500, &app, [&window, output] { QApplication::exit(window.grab().save(output) ? 0 : 1); });
    return app.exec();
}
