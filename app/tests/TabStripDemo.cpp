// A browser window with a home tab and three document tabs, for screenshots: built with the
// tests, never shipped.
//
//   tab_strip_demo [--dark] [--select N] [--hover N] [--loading N] [--width W] --out FILE.png

#include "browser/HBBrowserWindow.h"
#include "browser/HBBrowserWindowController.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "tabstrip/HBTabStripController.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/HBTabView.h"
#include "tabs/HBUtil.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The inherited constructors let main build this controller from the browser alone, so it behaves
// like its base class except for the toolbar answer.
class DemoWindowController : public HBBrowserWindowController {
public:
    using HBBrowserWindowController::HBBrowserWindowController;
    // The application's windows have no toolbar under the strip.
    bool hasToolbar() const override { return false; }
};

// Stands in for a document's page view.
class PageView : public QWidget {
public:
    PageView(const QString& title, bool dark) : m_title(title), m_dark(dark) {}

protected:
    // Paints from back to front: background, page, title, then grey bars for text. The order
    // matters because later fills cover earlier ones.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_dark ? QColor(30, 34, 42) : QColor(242, 243, 245));
        // A view 960 wide gives min(880, 420) = 420 and a left edge of (960 - 420) / 2 = 270.
        // Below 500 the page shrinks with the view and keeps 40 free on either side.
        const int pageWidth = std::min(width() - 80, 420);
        const QRect page((width() - pageWidth) / 2, 30, pageWidth, height() - 30);
        p.fillRect(page.translated(0, 2), QColor(0, 0, 0, 30));
        p.fillRect(page, Qt::white);
        p.setPen(QColor(40, 40, 40));
        QFont font = p.font();
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.drawText(page.adjusted(36, 36, -36, 0), Qt::AlignTop | Qt::AlignLeft, m_title);
        // Bars 3, 7 and 11 are half as wide as the page, like the short last line of a paragraph.
        // On a page 420 wide the others are 420 - 72 = 348, which leaves 36 at both edges.
        for (int line = 0; line < 14; ++line) {
            const int w = line % 4 == 3 ? page.width() / 2 : page.width() - 72;
            p.fillRect(QRect(page.x() + 36, page.y() + 84 + line * 22, w, 8), QColor(214, 216, 220));
        }
    }

private:
    QString m_title;
    bool m_dark;
};

QWidget* homeView(bool dark)
{
    auto* view = new QWidget;
    // A plain child widget does not fill its own background, so without this the Window colour set
    // below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, dark ? QColor(64, 70, 83) : QColor(255, 255, 255));
    palette.setColor(QPalette::WindowText, dark ? QColor(200, 201, 204) : QColor(14, 17, 20));
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    auto* label = new QLabel(QStringLiteral("Recent files"), view);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    layout->addWidget(label, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->setContentsMargins(32, 28, 32, 28);
    return view;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("OrloPDF"));
    QCommandLineParser parser;
    parser.addOptions({{"dark", "Dark appearance."},
                       {"select", "Model index of the selected tab.", "index", "1"},
                       {"hover", "Model index of the tab under the mouse.", "index", "-1"},
                       {"loading", "Model index of a tab that is loading.", "index", "-1"},
                       {"width", "Window width.", "points", "960"},
                       {"out", "Where to write the PNG.", "file"}});
    // An unknown option ends the program here with an error message, before any window is created.
    parser.process(app);
    const bool dark = parser.isSet("dark");
    // Set before the browser and its window exist, so that both are built under the chosen
    // appearance.
    ComponentAppearance::setApplicationAppearance(dark);

    const std::shared_ptr<HBBrowser> browser = HBBrowser::browser();
    browser->setWindowController(std::make_shared<DemoWindowController>(browser));
    auto* controller = dynamic_cast<HBBrowserWindowController*>(browser->windowController().get());
    controller->window()->resize(parser.value("width").toInt(), 540);

    // The home tab comes first, which puts the documents at model indices 1 to 3 and makes the
    // default selection the first document. Its view goes to whichever tab is active, so this must
    // run before the documents are added.
    browser->addHomeTabContents();
    browser->activeTabContents()->setView(homeView(dark));
    const QImage pdfIcon = HBUtil::imageInAppOrHBFrameworkNamed(QStringLiteral("ZQTabsImageNamePDFIcon"));
    std::vector<std::shared_ptr<HBTabContents>> documents;
    for (const QString& title : {QStringLiteral("Annual Report 2025.pdf"), QStringLiteral("Service Agreement.pdf"),
                                 QStringLiteral("Invoice 0042.pdf")}) {
        auto contents = HBTabContents::create(browser->tabContentsAtIndex(0));
        contents->setTitle(title);
        contents->setIcon(pdfIcon);
        // Dropping four characters removes ".pdf", so the page drawn for "Invoice 0042.pdf" is
        // headed "Invoice 0042".
        contents->setView(new PageView(QString(title).chopped(4), dark));
        browser->addTabContents(contents);
        documents.push_back(contents);
    }
    browser->selectTabAtIndex(parser.value("select").toInt());
    const int loading = parser.value("loading").toInt();
    // The default of -1 and the home tab at 0 are both skipped. Text that is no number parses as 0
    // and so marks nothing either.
    if (loading > 0 && loading < browser->tabCount())
        browser->tabContentsAtIndex(loading)->setIsLoading(true);

    controller->showWindow();
    const QString out = parser.value("out");
    const int hover = parser.value("hover").toInt();
    // The wait lets the event loop show and lay out the window before tab geometry is read.
    // Capturing by reference works because main's variables live until app.exec() returns.
    QTimer::singleShot(400, [&] {
        HBTabStripController* strip = controller->tabStripController();
        if (hover >= 0 && hover < browser->tabCount()) {
            // The option counts tabs in the model, while the strip has its own view indices, so
            // the index is converted first.
            HBTabView* view = strip->viewAtIndex(strip->indexFromModelIndex(hover));
            const QPoint centre = view->geometry().center();
            // The centre is in the strip view's coordinates and the cursor needs global ones. The
            // strip is also told directly, so the hover does not depend on the platform reporting
            // the cursor's move.
            QCursor::setPos(strip->tabStripView()->mapToGlobal(centre));
            strip->mouseEntered(centre);
        }
        // A second wait gives the hover time to appear before the window is grabbed.
        QTimer::singleShot(300, [&] {
            if (!out.isEmpty())
                controller->window()->grab().save(out);
            browser->closeWindow();
            QApplication::quit();
        });
    });
    return app.exec();
}
