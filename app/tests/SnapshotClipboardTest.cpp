// A snapshot copied to the X clipboard, read back by another program as a PNG picture.
#include "document/TPDFDocument.h"
#include "pdfview/ZQSnapshotPDFView.h"
#include "pdfview/ZQSnapshotWindowController.h"
#include "support/FixtureFolder.h"
#include "tests/support/EventLoopWait.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The setup reports its end through the delegate, so the test serves events until this count
// leaves zero.
struct Finished : ZQSnapshotWindowControllerDelegate {
    int finished = 0;
    void snapshotControllerDidFinishSetup(ZQSnapshotWindowController*) override { ++finished; }
};

TEST(SnapshotClipboard, CopyGivesOtherProgramsAPng)
{
    const orlo::test::FixtureFolder folder;
    // Objects are numbered by their place in the list, which is what references such as "4 0 R"
    // rely on. The content fills x 20 to 220 and y 220 to 370 in red, so the snapshot's region, x
    // 0 to 200 and y 200 to 350, has its centre (100, 275) inside the red.
    folder.writeFile("page.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R >>",
        "<< /Length 28 >>\nstream\n1 0 0 rg 20 220 200 150 re f\nendstream",
    }));
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(folder.file("page.pdf").string()));
    ASSERT_TRUE(document);
    ZQSnapshotWindowController controller;
    Finished recorder;
    controller.delegate = &recorder;
    controller.setPdfDocument(document, QVariantMap{{"page", 0}, {"rect", "{{0, 200}, {200, 150}}"}, {"scaleFactor", 1.0}, {"hasWindow", true}});
    ASSERT_TRUE(orlotest::serveUntil([&] { return recorder.finished > 0; }));
    orlotest::serveFor(300);
    const QImage shown = controller.pdfView()->snapshotImage();
    ASSERT_FALSE(shown.isNull());
    controller.pdfView()->menuItemClick_Copy();

    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                          QStringLiteral("image/png"), QStringLiteral("-o")});
    // Under X11 the program that owns the clipboard hands out its contents on request. xclip asks
    // this very process, so events must be served while it runs; a blocking wait would leave both
    // sides waiting.
    ASSERT_TRUE(orlotest::serveUntil([&] { return xclip.state() == QProcess::NotRunning; }, 10000));
    const QImage pasted = QImage::fromData(xclip.readAllStandardOutput(), "PNG");
    ASSERT_FALSE(pasted.isNull()) << xclip.readAllStandardError().toStdString();
    EXPECT_EQ(pasted.size(), shown.size());
    // Both pictures are brought to one format first, so only the colour at the centre is compared.
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32).pixel(pasted.width() / 2, pasted.height() / 2),
              shown.convertToFormat(QImage::Format_RGB32).pixel(shown.width() / 2, shown.height() / 2));
    controller.window()->close();
}

}  // namespace
