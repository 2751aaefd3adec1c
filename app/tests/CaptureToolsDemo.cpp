// The screenshot mask with a selection and its edit panel, or the read-aloud window reading a
// page, on screen and saved as a picture of the whole screen (scripts/capture-tools-screenshots.sh).
//   capture_tools_demo mask|tts OUT.png [PDF]
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQNewDocumentServices.h"
#include "shell/ZQScreenShotMaskView.h"
#include "shell/ZQScreenShotMaskViewController.h"
#include "shell/ZQScreenShotMaskWindowController.h"
#include "speech/ZQTTSWindowController.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Delivers one left-button event straight to the widget, past the window system. The point serves
// as local and global position alike, and these agree only for a widget whose top left is the
// screen's.
void send(QWidget* widget, QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons)
{
    // A move names no changed button in Qt; the button held during it travels in `buttons`.
    QMouseEvent event(type, QPointF(point), QPointF(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // The theme as the app loads it.
    ComponentLibrary* library = ComponentLibrary::shared();
    // These flags and the two paths are set before parserExcel runs. A path is replaced only if
    // its resource exists, otherwise the library keeps the one it had.
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    for (const auto& [field, name] : {std::pair{&library->appJsonURL, "app-variables"}, {&library->brandJsonURL, "brand-variables"}})
        if (const QString path = QStringLiteral(":/orlopdf/%1.json").arg(QLatin1String(name)); QFile::exists(path))
            *field = path;
    library->parserExcel(QString());
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QWidget backdrop;
    // Owned by main so that it outlives app.exec(), as the reader is handed only the bare pointer.
    std::unique_ptr<TPDFListView> view;
    backdrop.setGeometry(80, 60, 700, 500);
    backdrop.setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #3b7dd8, stop:1 #e8a33d);"));
    if (kind == QLatin1String("tts") && argc > 3) {
        view = std::make_unique<TPDFListView>();
        view->setGeometry(80, 60, 700, 600);
        view->setDocument(TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[3])));
        view->show();
    } else {
        backdrop.show();
    }
    QTimer::singleShot(400, [&] {
        if (kind == QLatin1String("mask")) {
            ZQScreenShotHandler::shared().captureSelectedArea([](const std::optional<QImage>&) {});
            // The mask is fetched only after the settle time and 100 ms more. This wait runs the
            // event loop, so the 1800 ms timer below could fire inside it: the settle time must
            // stay well under 1300 ms for the drag to be in the picture.
            QTest::qWait(ZQScreenShotHandler::kSettleMs + 100);
            QWidget* mask = ZQScreenShotHandler::shared().maskWindowController()->maskViewController()->screenShotMaskView();
            send(mask, QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton);
            send(mask, QEvent::MouseMove, QPoint(500, 320), Qt::LeftButton);
            send(mask, QEvent::MouseMove, QPoint(640, 420), Qt::LeftButton);
            // No button is held once the left one is up, so the release passes NoButton. The drag
            // spans 340 by 220, from (300, 200) to (640, 420).
            send(mask, QEvent::MouseButtonRelease, QPoint(640, 420), Qt::NoButton);
        } else {
            ZQTTSWindowController& reader = ZQTTSWindowController::shared();
            reader.pdfView = view.get();
            reader.showWindow();
            reader.window()->move(820, 120);
            reader.buttonItemClick_Play();
        }
    });
    QTimer::singleShot(1800, [&] {
        // Window 0 stands for the whole screen, so the picture includes the mask or the reader as
        // well as what lies behind. The timer counts from the same start as the 400 ms one, which
        // leaves about 1.4 seconds for the scene to build up.
        QGuiApplication::primaryScreen()->grabWindow(0).save(out);
        ZQTTSWindowController::shared().stopReading();
        app.quit();
    });
    return app.exec();
}
