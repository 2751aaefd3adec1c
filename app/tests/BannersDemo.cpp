// A document with its banner stack and a toast, light and dark, drawn into one PNG per appearance
// to look at: banners_demo FILE.pdf OUT-PREFIX. Not shipped.

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "preferences/ZQPDFViewManager.h"
#include "widgets/CustomAlertView.h"
#include "document/ZQNAlertTipViewController.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

namespace {

// Runs the event loop for about ms milliseconds so that timers, layout and painting can proceed.
// The time is tested before each pass, so 0 runs no events.
void runEventsFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    for (const bool dark : {false, true}) {
        // The appearance is switched and announced before this pass builds its widgets, so they
        // start out in the right colours.
        ComponentAppearance::setApplicationAppearance(dark);
        ComponentLibrary::shared()->isDarkMode = dark;
        ComponentLibrary::shared()->parserExcel(QString());
        orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPAppearanceChangedNotificationName"));

        // A new window for each pass. The banners object is declared later and so is destroyed
        // first, while the area and list it points to still exist.
        QWidget window;
        window.resize(1000, 620);
        // The window's own ground, as the app's dark appearance paints it.
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, dark ? QColor(0x25, 0x26, 0x29) : QColor(Qt::white));
        window.setPalette(ground);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* area = new QWidget(&window);
        // The banner area starts closed. The height callback opens it, and the list, with stretch
        // 1, takes the rest.
        area->setFixedHeight(0);
        auto* pages = new TPDFListView(&window);
        column->addWidget(area);
        column->addWidget(pages, 1);
        window.show();
        pages->setDocument(TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1])));

        ZQNAlertTipViewController banners;
        banners.subView = area;
        banners.listView = pages;
        banners.viewManager = std::make_shared<ZQPDFViewManager>();
        // The fraction is cut off: 47.9 gives 47 pixels.
        banners.heightCallback = [area](double height) { area->setFixedHeight(int(height)); };
        banners.reloadAllAlerts();
        runEventsFor(400);
        CustomAlertView::showToast(QStringLiteral("The document was saved."), &window);
        runEventsFor(700);
        // Light comes first: prefix "shot" gives shot-light.png, then shot-dark.png.
        window.grab().toImage().save(prefix + (dark ? "-dark.png" : "-light.png"));
    }
    return 0;
}
