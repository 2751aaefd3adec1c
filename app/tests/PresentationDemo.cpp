// A slide show to look at: a document window enters the presentation; the provider lays the top
// bar over the page view with page dots below. Saves the screen shown, a frame in the middle of
// a page turn, the screen after it, the bar's pictures and the options sheet page by page (run
// under xvfb-run; not shipped).
//   presentation_demo OUTDIR [dark]

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "presentation/SKPresentationOptionsSheetController.h"
#include "pdfview/SKTransitionController.h"
#include "presentation/TCPageIndicator.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "presentation/ZQFullScreenWindow.h"
#include "cards/ComponentCColorGroup.h"
#include "view/ZQDrawView.h"
#include "presentation/ZQPresentationImages.h"
#include "presentation/ZQPresentationTopViewController.h"
#include "support/FixtureFolder.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAppearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <string>

namespace {

// Three pages, each a coloured panel with a large page number.
std::string slides()
{
    const char* colours[] = {"0.2 0.4 0.8", "0.85 0.3 0.2", "0.2 0.65 0.35"};
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
    for (int page = 0; page < 3; ++page)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 800 600] /Contents " +
                          std::to_string(6 + page) + " 0 R /Resources << /Font << /F1 9 0 R >> >> >>");
    for (int page = 0; page < 3; ++page) {
        const std::string content = std::string(colours[page]) + " rg 60 60 680 480 re f 1 g BT /F1 200 Tf 340 220 Td (" +
                                    std::to_string(page + 1) + ") Tj ET";
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return orlo::test::pdfFromObjects(objects);
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Provider : ZQInteractionProviderProtocol {
    TPDFListView* view = nullptr;
    ZQPresentationTopViewController* bar = nullptr;
    TCPageIndicator* dots = nullptr;
    QWidget* providerContentViewWithFullScreenWindow(QWidget* window, double) override
    {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar->view());
        view->setParent(window);
        layout->addWidget(view, 1);
        dots->setParent(window);
        dots->setFixedHeight(24);
        layout->addWidget(dots);
        return view;
    }
};

void save(const QString& path)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    orlo::SettingsStore::standard().setValue(ZQWindowPresentation::kDisableAnimationsKey, true);
    // The theme's tokens, as the app loads them at launch.
    ComponentLibrary::shared()->parserExcel(QString());
    if (argc > 2 && QByteArray(argv[2]) == "dark") {
        ComponentAppearance::setApplicationAppearance(true);
        orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    }
    {
        // Every picture of the bar, in this look's ink on its background, at twice the size.
        const QStringList names = ZQPresentationImages::names();
        QImage strip(names.size() * 48, 48, QImage::Format_ARGB32);
        strip.fill(ZQAppearance::isDarkMode() ? QColor(0x46, 0x46, 0x46) : QColor(Qt::white));
        QPainter painter(&strip);
        for (qsizetype i = 0; i < names.size(); ++i)
            painter.drawImage(QPointF(double(i) * 48 + 4, 4), ZQPresentationImages::image(names[i], ZQPresentationImages::ink()));
        painter.end();
        strip.save(out + "/presentation-pictures.png");
    }
    const std::string bytes = slides();
    auto document = TPDFDocument::createWithData(QByteArray(bytes.data(), qsizetype(bytes.size())));

    QWidget documentWindow;
    documentWindow.resize(900, 700);
    documentWindow.show();
    settle(100);

    Provider provider;
    provider.view = new TPDFListView;
    provider.view->setDocument(document);
    provider.view->setBackgroundColor(Qt::black);
    provider.view->setDisplayViewMode(0);
    provider.view->setAutoScales(true);
    ZQPresentationTopViewController bar;
    bar.setPdfView(provider.view);
    provider.bar = &bar;
    provider.dots = new TCPageIndicator;
    provider.dots->setNumberOfPages(document->pageCount());
    provider.dots->setSelectedColor(QColor(Qt::white));
    ZQWindowPresentation::enterPresentationWithProvider(&documentWindow, &provider);
    bar.selectPointerType();
    settle(800);
    // A colour picks the pen; a stroke shows on the canvas over the page.
    bar.componentCColorDidChooseColor(bar.colorGroup, QColor(Qt::yellow));
    enterPresentationDrawMode(*provider.view);
    changePresentationDrawModelColor(*provider.view, Qt::yellow);
    presentationDrawView(*provider.view)->drawStroke({{300, 300}, {420, 360}, {540, 300}});
    settle(200);
    save(out + "/presentation-shown.png");

    SKTransitionController& controller = transitionController(*provider.view);
    controller.setTransitionStyle(SKTransitionController::styleForName(QString("CIPageCurlWithShadowTransition")));
    controller.setDuration(1.0);
    controller.setShouldRestrict(false);
    bool saved = false;
    controller.setFrameObserver([&](const QImage&, double time) {
        if (!saved && time >= 0.45) {
            saved = true;
            save(out + "/presentation-turning.png");
        }
    });
    presentationGoToNextPage(*provider.view);
    provider.dots->setCurrentPage(uint64_t(provider.view->currentPageIndex()));
    settle(500);
    save(out + "/presentation-turned.png");

    // The options, page by page, with the second page's row chosen.
    SKPresentationOptionsSheetController sheet(provider.view, nullptr, nullptr, nullptr,
                                               [] { return std::vector<SKPresentationOptionsSheetController::NotesCandidate>{}; });
    sheet.show();
    sheet.separateCheckButton->click();
    sheet.tableView->selectionModel()->select(sheet.tableView->model()->index(1, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    settle(800);
    sheet.grab().save(out + "/presentation-options.png");
    return 0;
}
