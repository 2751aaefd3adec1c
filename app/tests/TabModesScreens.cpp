// Crop mode, redaction mode (with marks), image correction and the cover over the component check
// in a real document tab, each written as a picture to
// take screenshots of; not a test and not shipped. Run by scripts/tab-modes-screenshots.sh:
//   TAB_MODES_OUT=DIR tab_modes_screens
#include "SavingTestSupport.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "components/theme/ComponentLibrary.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

using namespace savingtest;

namespace {

// A page of text and a coloured block.
std::string markedPage()
{
    const std::string text = "BT /F1 24 Tf 72 700 Td (Account SECRET-4411) Tj 0 -40 Td (Holder PUBLIC NAME) Tj "
                             "/F1 12 Tf 0 -40 Td (The rest of the page stays as it is.) Tj ET 0.2 0.4 0.8 rg 72 300 200 150 re f";
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R "
        ">>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
    });
}

}  // namespace

class TabModesScreens : public SavingTest {};

TEST_F(TabModesScreens, Write)
{
    const QString out = qEnvironmentVariable("TAB_MODES_OUT", QStringLiteral("."));
    // The theme's tokens, as the application loads them at its start.
    ComponentLibrary::shared()->parserExcel(QString());
    struct Shot {
        const char* name;
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode sub;
    };
    int n = 0;
    for (const Shot& shot : {Shot{"crop-mode", ZQPDFToolsMode::edit, ZQPDFSubToolMode::editCrop},
                             Shot{"redaction-mode", ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact},
                             Shot{"image-correction-mode", ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanImageCorrection}}) {
        const std::string file = "shot-" + std::to_string(n++) + ".pdf";
        fixtures.writeFile(file, markedPage());
        const auto tab = openShown(path(file));
        ASSERT_TRUE(tab);
        host.resize(1280, 800);
        tab->view()->resize(1280, 800);
        tab->PDFViewDocumentDidLoaded();
        waitUntil([&] { return tab->botaViewController() != nullptr; });
        tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::thumbnail));
        waitFor(300);
        // The document-AI component counts as installed.
        tab->documentAIComponentCheck = [](std::function<void(bool, bool)> answer) { answer(false, false); };
        tab->viewManager()->setToolMode(shot.mode);
        tab->viewManager()->setSubToolMode(shot.sub);
        tab->toolbarViewModeChanged();
        if (shot.sub == ZQPDFSubToolMode::protectRedact) {
            // Two marks as the redaction tool makes them: over a word and over part of the block.
            for (const QRectF& area : {QRectF(165, 690, 170, 35), QRectF(100, 320, 140, 110)}) {
                const auto mark = TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(tab->document());
                mark->setBounds(area);
                tab->document()->pageAtIndex(0)->addAnnotation(mark);
            }
            tab->listView()->setNeedsDisplayAnnotationViewForVisiblePages();
            tab->listView()->setNeedsDisplayForVisiblePages();
        }
        waitFor(1500);
        EXPECT_TRUE(tab->view()->window()->grab().save(out + "/" + shot.name + ".png"));
        controller().removeDocument(controller().documents().front().get());
    }
    // The cover over the tab while image enhancement asks whether the component is installed.
    fixtures.writeFile("cover.pdf", markedPage());
    const auto tab = openShown(path("cover.pdf"));
    ASSERT_TRUE(tab);
    host.resize(1280, 800);
    tab->view()->resize(1280, 800);
    tab->PDFViewDocumentDidLoaded();
    waitFor(500);
    std::function<void(bool, bool)> pending;
    tab->documentAIComponentCheck = [&](std::function<void(bool, bool)> answer) { pending = answer; };
    tab->startImageEnhancement();
    waitFor(800);
    EXPECT_TRUE(tab->view()->window()->grab().save(out + "/component-check-cover.png"));
    if (pending)
        pending(false, true);
    controller().removeDocument(controller().documents().front().get());
}
