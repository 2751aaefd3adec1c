// The batch window on its own, for screenshots (scripts/batch-window-screenshots.sh); images to
// PDF shows its recognition block open, a hovered row and a warning tip:
//
//   batch_window_demo [--dark] --screen convert|images|empty|remove --out FILE.png
//
// The files it lists are made in a temporary folder.

#include "DemoPalette.h"
#include "batch/ZQBatchImageToPDFView.h"
#include "batch/ZQBatchWindowController.h"
#include "controls/ComponentSwitch.h"
#include "convert/settings/ZQOCRSettingItemController.h"
#include "ocr/panels/ZQOCRComponents.h"

#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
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
        for (const auto& [name, size] : {std::pair{"Receipt March.png", QSize(600, 900)}, {"Whiteboard.jpg", QSize(1200, 700)},
                                         {"Scan 3.png", QSize(800, 800)}}) {
            // A picture with a band and a frame, so that its small copy in the row shows its shape.
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor(235, 238, 242));
            QPainter painter(&picture);
            painter.fillRect(QRect(0, 0, size.width(), size.height() / 4), QColor(90, 140, 200));
            painter.setPen(QPen(QColor(40, 60, 90), 12));
            painter.drawRect(picture.rect().adjusted(6, 6, -6, -6));
            painter.end();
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
        // Images to PDF: recognition on with a chosen language, the pointer over the first row
        // (its delete button), and the last row's warning with its tip.
        if (screen == QLatin1String("images") && window.batchData && window.batchData->size() == 3) {
            if (auto* panel = dynamic_cast<ZQBatchImageToPDFView*>(window.settingView()->currentView())) {
                ZQOCRSettingItemController* ocr = panel->ocrItemController();
                ocr->ocrSwitch()->properties()->open = true;
                ocr->ocrSwitchClick();
                ocr->autoSwitch()->properties()->open = false;
                ocr->autoSwitch()->reloadData();
                ocr->autoSwitchAction();
                if (!ocr->languageSelect()->menuitemPropertys.isEmpty())
                    ocr->componentSelectDidSelectWithView(ocr->languageSelect(), ocr->languageSelect()->menuitemPropertys.first());
                ZQOCRComponents::setTicked(ocr->extractTextCheckBox(), true);
                ocr->extractTextAction();
            }
            (*window.batchData)[1]->state = ZQBatchProcessingTableFileState::success;
            window.batchPrecessingView()->setHoverRow(0);
            const ZQBatchRow last = (*window.batchData)[2];
            last->state = ZQBatchProcessingTableFileState::warning;
            last->errorString = QStringLiteral("File Not Exist");
            window.batchPrecessingView()->refreshUIWithModel(last);
            window.batchPrecessingView()->tableView()->viewport()->update();
        }
        QTimer::singleShot(300, [&] {
            // The whole screen for images to PDF, so that the tip's own window is in it.
            if (screen == QLatin1String("images"))
                window.window()->screen()->grabWindow(0).save(out);
            else
                window.window()->grab().save(out);
            app.quit();
        });
    });
    return app.exec();
}
