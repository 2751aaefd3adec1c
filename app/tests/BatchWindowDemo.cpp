// The batch window on its own, for screenshots (scripts/batch-window-screenshots.sh):
//
//   batch_window_demo [--dark] --screen convert|images|empty|remove --out FILE.png
//
// The files it lists are made in a temporary folder.

#include "DemoPalette.h"
#include "batch/ZQBatchWindowController.h"

#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A one-page PDF whose cross-reference table the reader rebuilds.
void writePdf(const QString& path, int pages)
{
    QByteArray body = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [";
    for (int i = 0; i < pages; ++i)
        body += QByteArray::number(3 + i) + " 0 R ";
    body += "] /Count " + QByteArray::number(pages) + " >> endobj\n";
    for (int i = 0; i < pages; ++i)
        body += QByteArray::number(3 + i) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n";
    body += "trailer << /Root 1 0 R >>\n%%EOF\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(body);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"screen", "Which screen.", "name"},
                       {"out", "Where to write the PNG.", "file"}});
    parser.process(app);
    applyDemoLook(parser.isSet("dark"));

    QTemporaryDir folder;
    const QString screen = parser.value("screen");
    ZQBatchWindowController& window = ZQBatchWindowController::manager();
    QList<QUrl> files;
    if (screen == QLatin1String("images")) {
        for (const char* name : {"Receipt March.png", "Whiteboard.jpg"}) {
            QImage picture(1200, 900, QImage::Format_RGB32);
            picture.fill(QColor(90, 140, 200));
            picture.save(folder.filePath(QString::fromLatin1(name)));
            files << QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name)));
        }
        window.open(ZQBatchCollectionViewType::imageToPDF, 0, files);
    } else if (screen != QLatin1String("empty")) {
        for (const auto& [name, pages] : {std::pair{"Invoice 2026-041.pdf", 2}, {"Quarterly report.pdf", 12}, {"Contract draft.pdf", 1}}) {
            writePdf(folder.filePath(QString::fromLatin1(name)), pages);
            files << QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name)));
        }
        window.open(screen == QLatin1String("remove") ? ZQBatchCollectionViewType::batchRemove
                                                      : ZQBatchCollectionViewType::convertPDF,
                    screen == QLatin1String("remove") ? QVariant(12) : QVariant(0), files);
    } else {
        window.open(ZQBatchCollectionViewType::convertPDF, 0, {});
    }
    const QString out = parser.value("out");
    QTimer::singleShot(1500, [&] {
        // Three rows in three states of a run.
        if (window.batchData && window.batchData->size() == 3 && screen == QLatin1String("convert")) {
            (*window.batchData)[0]->state = ZQBatchProcessingTableFileState::success;
            (*window.batchData)[1]->state = ZQBatchProcessingTableFileState::loading;
            (*window.batchData)[1]->progressValue = 0.4f;
            (*window.batchData)[1]->pageRange = ZQPageRange::custom;
            (*window.batchData)[1]->pageRangeString = QStringLiteral("1-3,8");
            (*window.batchData)[2]->state = ZQBatchProcessingTableFileState::error;
            (*window.batchData)[2]->pageRange = ZQPageRange::evenPages;
            (*window.batchData)[2]->pageRangeError = true;
            window.batchPrecessingView()->update();
            window.batchPrecessingView()->tableView()->viewport()->update();
        }
        QTimer::singleShot(300, [&] {
            window.window()->grab().save(out);
            app.quit();
        });
    });
    return app.exec();
}
