// Crop mode (its preview with the selection, the panel and the guide) or the page resize sheet,
// to take screenshots of; not shipped. Usage: crop_demo FILE.pdf [resize]; crop mode previews
// the first page, as a one-page file shows it.
#include "DemoPalette.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropController.h"
#include "pages/ZQCropGuideView.h"
#include "pages/ZQCropPropertyController.h"
#include "pdfview/ZQCropTools.h"
#include "pages/ZQPageResizeWindowController.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>

namespace {

// Puts the guide on the preview page's top-right corner once the selection is on.
struct GuidePlacer : ZQCropControllerDelegate {
    ZQCropGuideView* guide = nullptr;
    ZQCropPropertyController* panel = nullptr;
    void zqCropControllerDidChangedSelectionOrMagnification(ZQCropController* controller) override
    {
        panel->reloadData();
        controller->updatePageCornerPoint();
        guide->targetRect = QRectF(controller->pageCornerPoint, QSizeF(1, 1));
        guide->updateUI();
        guide->raise();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyDemoLook(false);
    if (argc < 2)
        return 2;
    const auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    QWidget window;
    window.resize(1000, 760);

    if (argc > 2 && QByteArray(argv[2]) == "resize") {
        window.show();
        auto* sheet = new ZQPageResizeWindowController(&window);
        sheet->orgDocument = document;
        sheet->selectionIndexPaths = ZQNTools::indexPaths({1});
        sheet->own_beginSheetModalFor(&window, {});
        return app.exec();
    }

    auto* controller = new ZQCropController(&window);
    controller->setGeometry(0, 0, window.width() - 300, window.height());
    auto* panel = new ZQCropPropertyController(&window);
    panel->setGeometry(window.width() - 290, 20, 280, 520);
    panel->delegate = controller;
    auto* guide = new ZQCropGuideView(&window);
    guide->resize(window.size());
    guide->clickHandle = [](ZQCropGuideView* view, ZQGuideActionType) { view->hide(); };
    GuidePlacer placer;
    placer.guide = guide;
    placer.panel = panel;
    controller->delegate = &placer;

    // The preview document: a copy of the first page whose crop box is its media box.
    controller->pdfDocument = document;
    if (const auto page = document->pageAtIndex(0)) {
        controller->selectionRect = ZQCropTools::getPageForegroundBox(*page);
        panel->pdfView = controller->previewView();
        panel->pageCropBounds = page->boundsForBox(kTPDFDisplayBoxCropBox);
    }
    window.show();
    controller->reloadData();
    return app.exec();
}
