// Images to PDF: the output names, the three ways of making PDFs, the start with locked rows,
// the runs with text recognition and the conversion reports that mark their rows, the panel's
// choices (its OCR block and the component check) and a run from the window.

#include "batch/ZQBatchImageToPDFView.h"
#include "batch/ZQBatchPDFConvertQueue.h"
#include "batch/ZQBatchWindowController.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentRadio.h"
#include "controls/ComponentSwitch.h"
#include "conversion/ZQPDFConvertManager.h"
#include "conversionkit/LibraryManager.h"
#include "convert/settings/ZQOCRSettingItemController.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQOCRComponents.h"
#include "platform/DocumentController.h"
#include "tools/ZQTools.h"

#include "BatchTestSupport.h"
#include "OCRTestSupport.h"
#include "support/FileBytes.h"
#include "support/FixtureFolder.h"
#include "support/ImagePageFixtures.h"
#include "support/QuietPrompts.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace imagetopdf {

using State = ZQBatchProcessingTableFileState;
using batchtest::FakeConversions;

// Counts the row progress messages the manager sends.
class ProgressCounter : public ZQImageToPDFManagerDelegate {
public:
    int itemProgress = 0;
    void imageToPDFManagerItemProgress(ZQImageToPDFManager*, int, const ZQBatchRow&, float) override { ++itemProgress; }
};

// Replies to the file panel and to alerts within the call, so a run is not held up by a dialogue,
// and keeps count of both.
class FolderPrompts : public orlo::test::QuietPrompts {
public:
    // Left unset, the panel replies with nothing, as when a person cancels it.
    std::optional<QString> folder;
    int panels = 0;
    QStringList messages;
    int answer = 0;  // the first button
    void runOpenPanel(const orlo::FilePanelRequest&, std::function<void(std::optional<QStringList>)> reply) override
    {
        ++panels;
        reply(folder ? std::optional<QStringList>(QStringList{*folder}) : std::nullopt);
    }
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> reply) override
    {
        messages << alert.message;
        reply(answer);
    }
};

// The fixture gives each test a folder of its own with an empty "out" inside, a manager, and
// prompts that answer by themselves. Sources lie beside "out", so outputs() lists what a run wrote
// and nothing else.
class BatchImageToPDFTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<FolderPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        out = QString::fromStdString(folder.path().string()) + QStringLiteral("/out");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        // The URL opener and the prompts are process-wide. Both are reset, since they may refer to
        // objects that end with this test.
        ZQTools::setURLOpener(nullptr);
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
    ZQBatchRow image(const QString& name, int width, int height) const
    {
        const QString path = QString::fromStdString(folder.path().string()) + QLatin1Char('/') + name;
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // 72 dots an inch: a point a pixel.
        picture.setDotsPerMeterX(2835);
        picture.setDotsPerMeterY(2835);
        EXPECT_TRUE(picture.save(path));
        auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
        row->setupWithFileURL(QUrl::fromLocalFile(path));
        // The decoded picture is put on the row in addition to the path. A test that needs the
        // file alone as the source builds its row by hand.
        row->image = picture;
        return row;
    }
    static int pages(const QString& path)
    {
        const auto document = TPDFDocument::createWithURL(path);
        // -1 stands for a file that does not open, so a broken result cannot be mistaken for a
        // document with no pages.
        return document && !document->error() ? int(document->pageCount()) : -1;
    }
    // Sorted by name, so expected lists are written alphabetically and not in the order of
    // writing.
    QStringList outputs() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
    static QStringList classesOf(const QList<ZQBatchConversionRequest>& requests)
    {
        QStringList classes;
        // Keeps the order of the queue, which the tests compare along with the classes.
        for (const ZQBatchConversionRequest& request : requests)
            classes << request.operationClass;
        return classes;
    }
    // Lets the posted progress reports arrive.
    static void deliver() { QTest::qWait(5); }

    FixtureFolder folder;
    std::shared_ptr<FolderPrompts> prompts;
    QString out;
    ZQImageToPDFManager manager;
};

}  // namespace imagetopdf

using namespace imagetopdf;

TEST_F(BatchImageToPDFTest, OutputNamesAreTheSourcesMadeUnique)
{
    EXPECT_EQ(manager.fetchFilePathWithFilePath(QStringLiteral("/x/photo.png"), out), out + "/photo.pdf");
    // Opening for writing creates an empty file, and the temporary QFile closes it at once. Its
    // existence alone makes the name taken.
    QFile(out + "/photo.pdf").open(QIODevice::WriteOnly);
    EXPECT_EQ(manager.fetchFilePathWithFilePath(QStringLiteral("/x/photo.png"), out), out + "/photo(1).pdf");
    QFile(out + "/photo(1).pdf").open(QIODevice::WriteOnly);
    // Uniqueness is judged by the output name. photo.jpg also leads to photo.pdf, which is taken,
    // as is photo(1).pdf, so it gets the number 2.
    EXPECT_EQ(manager.fetchFilePathWithFilePath(QStringLiteral("/x/photo.jpg"), out), out + "/photo(2).pdf");
    // Without a source path there is no name to derive, and a fixed one is used.
    EXPECT_EQ(manager.fetchFilePathWithFilePath(QString(), out), out + "/Untitled.pdf");
    QDir().mkpath(out + "/dir");
    // A directory also occupies its name. With no extension, the number goes at the very end.
    EXPECT_EQ(ZQImageToPDFManager::getUniqueFilePathWithFilePath(out + "/dir"), out + "/dir(1)");
    EXPECT_EQ(ZQImageToPDFManager::supportedImageTypes().size(), 18);
}

TEST_F(BatchImageToPDFTest, EachModeWritesItsFiles)
{
    const QList<ZQBatchRow> rows{image("a.png", 300, 200), image("b.jpg", 100, 400)};
    ZQBatchImageToPDFModel options;

    SCOPED_TRACE("one PDF per image");
    manager.filesData = rows;
    // Without recognition the run is finished when the call returns, so the files and states can
    // be read directly.
    manager.imageToPDFFileWithOutputFolderPath(out, options, rows);
    EXPECT_EQ(outputs(), (QStringList{"a.pdf", "b.pdf"}));
    EXPECT_EQ(pages(out + "/a.pdf"), 1);
    const auto first = TPDFDocument::createWithURL(out + "/a.pdf");
    ASSERT_TRUE(first && first->pageCount() == 1);
    // 2835 dots a metre are 72.009 an inch and not exactly 72, so the size is rounded to whole
    // points before it is compared.
    EXPECT_EQ(first->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size().toSize(), QSize(300, 200));
    EXPECT_EQ(rows[0]->state, State::success);
    EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);

    SCOPED_TRACE("merged");
    // The options are carried on from step to step. a.pdf exists from the first step, so the
    // merged file has to become a(1).pdf.
    options.isMergeAll = true;
    manager.imageToPDFFileWithOutputFolderPath(out, options, rows);
    EXPECT_EQ(pages(out + "/a(1).pdf"), 2) << "named after the first image";

    SCOPED_TRACE("appended to a copy");
    const QString chosen = QString::fromStdString(folder.makePdf("report.pdf", 3).string());
    // Read before the run, to show afterwards that the pages went into a copy.
    const QByteArray before = [&] { QFile f(chosen); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Append mode needs the pair switched together: isNewPDF off and isAppendToExistingFile on.
    options.isNewPDF = false;
    options.isAppendToExistingFile = true;
    options.selectFilePath = chosen;
    manager.imageToPDFFileWithOutputFolderPath(out, options, rows);
    // The chosen file's 3 pages plus one page for each of the 2 images. The copy keeps the chosen
    // file's name, in the output folder.
    EXPECT_EQ(pages(out + "/report.pdf"), 5);
    QFile original(chosen);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before) << "the chosen file is not changed";

    SCOPED_TRACE("appending without a file");
    // Append mode stays on with no file chosen. The manager has to report this and reach an end
    // state, because a window waiting for the run would otherwise stay busy.
    options.selectFilePath.clear();
    manager.imageToPDFFileWithOutputFolderPath(out, options, rows);
    EXPECT_EQ(prompts->messages, QStringList{"Select a file"});
    EXPECT_EQ(manager.state, ZQBatchManagerSate::error) << "the run ends instead of hanging";

    SCOPED_TRACE("a damaged file to append to");
    // Placed beside the output folder, so it does not appear among the outputs.
    const QString damaged = out + "/../broken.pdf";
    QFile broken(damaged);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4 nothing");
    broken.close();
    options.selectFilePath = damaged;
    manager.imageToPDFFileWithOutputFolderPath(out, options, rows);
    EXPECT_EQ(manager.state, ZQBatchManagerSate::error);
    // The rows succeeded in the earlier steps. A run that fails before it begins on them must not
    // turn them into errors.
    EXPECT_EQ(rows[1]->state, State::success) << "rows already done keep their mark";
}

// The pages of a merged document measure each image at its resolution; the JPEG keeps its
// bytes and the PNG its pixels and transparency.
TEST_F(BatchImageToPDFTest, PagesFollowEachImagesResolutionAndKeepItsData)
{
    const QString base = QString::fromStdString(folder.path().string());
    // 1275 by 1650 pixels at 300 dpi are 4.25 by 5.5 inches, and at 72 points an inch 306 by 396
    // points. The PNG's 300 by 150 pixels at 150 dpi are 2 by 1 inches, or 144 by 72 points.
    const QByteArray jpeg = orlo::test::encodedPicture(orlo::test::detailedPicture({1275, 1650}, false), "JPEG", 300);
    const QByteArray png = orlo::test::encodedPicture(orlo::test::detailedPicture({300, 150}, true), "PNG", 150);
    orlo::test::writeFileBytes(base + "/scan.jpg", jpeg);
    orlo::test::writeFileBytes(base + "/overlay.png", png);
    QList<ZQBatchRow> rows;
    for (const char* name : {"scan.jpg", "overlay.png"}) {
        // row->image is left unset, unlike in image(), so the pages have to come from the files
        // themselves.
        auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
        row->setupWithFileURL(QUrl::fromLocalFile(base + "/" + name));
        rows << row;
    }
    ZQBatchImageToPDFModel options;
    options.isMergeAll = true;
    manager.filesData = rows;
    manager.imageToPDFFileWithOutputFolderPath(out, options, rows);
    const QString pdf = out + "/scan.pdf";
    ASSERT_EQ(pages(pdf), 2);
    EXPECT_TRUE(orlo::test::qpdfCheck(pdf.toStdString()));
    const auto document = TPDFDocument::createWithURL(pdf);
    EXPECT_EQ(document->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(306, 396));
    EXPECT_EQ(document->pageAtIndex(1)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(144, 72));
    std::vector<std::string> kinds;
    for (const auto& image : orlo::test::pdfImages(pdf))
        kinds.push_back(image.type + "/" + image.encoding + "/" + image.xppi);
    // Two pictures give three entries, because a PDF stores the transparency of the PNG as a
    // separate soft mask. A JPEG that had been decoded and packed again would not be listed with
    // the jpeg encoding.
    EXPECT_EQ(kinds, (std::vector<std::string>{"image/jpeg/300", "image/image/150", "smask/image/150"}));
    // Finding the whole file inside the PDF rules out even a new compression at the same quality.
    EXPECT_TRUE(orlo::test::fileBytes(pdf).contains(jpeg)) << "the JPEG is stored byte for byte";
}

TEST_F(BatchImageToPDFTest, LockedRowsAreSkippedAfterAskingAndOnlyLockedRowsStartNothing)
{
    auto options = std::make_shared<ZQBatchImageToPDFModel>();
    ZQBatchRow locked = image("a.png", 10, 10);
    // The mark is set by hand; the file itself is an ordinary picture.
    locked->isLock = true;
    prompts->folder = out;
    manager.startTaskWithModel(options, {locked});
    // The answer is to skip locked rows. None remain after that, so the run must stop before it
    // asks for an output folder.
    ASSERT_TRUE(batchtest::answerPasswordQuestion(true)) << "asked whether to skip";
    EXPECT_EQ(prompts->panels, 0) << "nothing left to run";

    ZQBatchRow open = image("b.png", 10, 10);
    // Taken after the first attempt, so the comparison at the end covers the second run alone.
    const State untouched = locked->state;
    manager.startTaskWithModel(options, {locked, open});
    ASSERT_TRUE(batchtest::answerPasswordQuestion(true));
    // This way of starting returns before the run is over, so the end is awaited through the
    // state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.state == ZQBatchManagerSate::complete; }, 5000));
    EXPECT_EQ(outputs(), QStringList{"b.pdf"});
    EXPECT_EQ(locked->state, untouched);
}

TEST_F(BatchImageToPDFTest, ThePanelsModesAndApply)
{
    ZQBatchImageToPDFView panel;
    // The component check replies at once that nothing is absent, so Apply goes straight on to the
    // export.
    panel.checkResources = [](const ZQBatchSettingItemView::Types&, ZQResourceDownloadManager::TypesCompletion done) {
        done({}, std::nullopt);
    };
    std::shared_ptr<ZQBatchSettingItemViewModel> exported;
    panel.batchExport = [&](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) { exported = data; };
    EXPECT_TRUE(panel.applyButton()->properties()->isDisabled) << "no images listed";
    panel.setFilesData({image("a.png", 10, 10)});
    EXPECT_FALSE(panel.applyButton()->properties()->isDisabled);
    EXPECT_FALSE(panel.mergeAllButton()->properties()->isDisabled);
    EXPECT_TRUE(panel.selectFileInputAddonButton()->properties()->isDisabled);

    // Append mode reverses what can be used: merging is closed, as all images go into the chosen
    // file anyway, and the button that picks this file opens.
    panel.appendToFileButtonAction();
    EXPECT_FALSE(panel.model->isNewPDF);
    EXPECT_TRUE(panel.model->isAppendToExistingFile);
    EXPECT_TRUE(panel.mergeAllButton()->properties()->isDisabled);
    EXPECT_FALSE(panel.selectFileInputAddonButton()->properties()->isDisabled);
    panel.saveButtonClicked();
    // The apply runs a moment after the click; on a busy machine later than that moment.
    (void)QTest::qWaitFor([&] { return !prompts->messages.isEmpty(); }, ZQBatchImageToPDFView::kApplyDelayMs + 5000);
    EXPECT_EQ(prompts->messages, QStringList{"Select a file"});
    // A refused Apply must stop at the message and hand nothing over.
    EXPECT_FALSE(exported);

    const QString broken = out + "/broken.pdf";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a pdf");
    file.close();
    // The file is tried when it is chosen, not at Apply. The second message appears and the field
    // stays empty, so a broken path does not reach the options.
    panel.chooseAppendFile(broken);
    EXPECT_EQ(prompts->messages.size(), 2);
    EXPECT_TRUE(panel.selectFileInputButton()->text().isEmpty());
    const QString good = QString::fromStdString(folder.makePdf("good.pdf", 1).string());
    panel.chooseAppendFile(good);
    // A good file is accepted a little later than the call, hence the wait for the field to fill.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.selectFileInputButton()->text().isEmpty(); }, 2000));
    EXPECT_EQ(panel.selectFileInputButton()->text(), good);

    // Two clicks in a row, as from a double click; the options that arrive must be the panel's own
    // object.
    panel.saveButtonClicked();
    panel.saveButtonClicked();
    (void)QTest::qWaitFor([&] { return exported != nullptr; }, ZQBatchImageToPDFView::kApplyDelayMs + 5000);
    ASSERT_EQ(exported, panel.model);
    EXPECT_EQ(panel.model->selectFilePath, good);

    panel.setIsDisable(true);
    EXPECT_TRUE(panel.applyButton()->properties()->isDisabled);
    EXPECT_TRUE(panel.newPDFDocumentButton()->properties()->isDisabled);
    panel.setIsDisable(false);
    // Returning to new documents opens merging again, which append mode had closed.
    panel.newPDFDocumentButtonAction();
    panel.mergeAllButtonAction();
    EXPECT_TRUE(panel.model->isMergeAll);
}

TEST_F(BatchImageToPDFTest, ARunFromTheWindowMarksTheRowsAndFreesTheControls)
{
    ZQBatchWindowController window;
    const ZQBatchRow a = image("a.png", 20, 20), b = image("b.png", 20, 30);
    // The window receives only the paths and makes its own rows from them. The states are
    // therefore read from window.batchData further down and not from a and b.
    window.open(ZQBatchCollectionViewType::imageToPDF, {}, {QUrl::fromLocalFile(a->filePath), QUrl::fromLocalFile(b->filePath)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.batchData && window.batchData->size() == 2; }, 10000));
    // The settings view shows the panel of the tool the window was opened with; the cast fails if
    // it is another one.
    auto* panel = dynamic_cast<ZQBatchImageToPDFView*>(window.settingView()->currentView());
    ASSERT_TRUE(panel);
    panel->checkResources = [](const ZQBatchSettingItemView::Types&, ZQResourceDownloadManager::TypesCompletion done) {
        done({}, std::nullopt);
    };
    prompts->folder = out;
    panel->mergeAllButtonAction();
    panel->saveButtonClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.imageToPDFManager().state == ZQBatchManagerSate::complete; }, 5000));
    // Merging is on, so there is one file, named after the first image, with a page for each of
    // the two.
    EXPECT_EQ(outputs(), QStringList{"a.pdf"});
    EXPECT_EQ(pages(out + "/a.pdf"), 2);
    for (const ZQBatchRow& row : *window.batchData)
        EXPECT_EQ(row->state, State::success);
    // A run locks the window's controls; they have to be free again once it has completed.
    EXPECT_FALSE(window.isDisable());
}

TEST_F(BatchImageToPDFTest, TheClipboardAndTheScannerAddImages)
{
    ZQBatchProcessingView view;
    view.setInputType(ZQBatchCollectionViewType::imageToPDF);
    QStringList keys;
    for (const auto& [key, enabled] : view.addMenuEntries())
        keys << key;
    EXPECT_EQ(keys, (QStringList{"Add Files", "Add Folder", "Import From Clipboard", "Import From Scanner"}));

    // Varied enough that its PNG is well over 256 bytes.
    QImage picture(64, 48, QImage::Format_RGB32);
    // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so red and green stay within 255
    // without wrapping; the product for blue is cut to a byte.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const QString copiedPng = QString::fromStdString(folder.path().string()) + "/copied.png";
    ASSERT_TRUE(picture.save(copiedPng));
    const QString copiedJpeg = QString::fromStdString(folder.path().string()) + "/copied.jpg";
    ASSERT_TRUE(picture.save(copiedJpeg));
    struct Case {
        const char* name;
        // A function and not a ready object, because the clipboard takes ownership of the data it
        // is given and each case needs fresh data.
        std::function<QMimeData*()> content;
        bool added;
    };
    // A picture and a copied PNG file are accepted. A copied JPEG file is not, although the same
    // picture would pass as image data, and neither are PNG data of 8 bytes or plain text.
    const Case cases[] = {
        {"a picture", [&] { auto* m = new QMimeData; m->setImageData(picture); return m; }, true},
        {"a copied PNG file", [&] { auto* m = new QMimeData; m->setUrls({QUrl::fromLocalFile(copiedPng)}); return m; }, true},
        {"a copied JPEG file", [&] { auto* m = new QMimeData; m->setUrls({QUrl::fromLocalFile(copiedJpeg)}); return m; }, false},
        {"a PNG of a few bytes", [] { auto* m = new QMimeData; m->setData("image/png", QByteArray("\x89PNG\r\n\x1a\n", 8)); return m; }, false},
        {"text", [] { auto* m = new QMimeData; m->setText("words"); return m; }, false},
    };
    QStringList saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setMimeData(c.content());
        const auto path = ZQBatchProcessingView::saveImageFromClipboardToTempDirectory();
        // Asserted because the path is used below; a refused case has no path and ends here.
        ASSERT_EQ(path.has_value(), c.added);
        if (!path)
            continue;
        EXPECT_TRUE(QFileInfo(*path).fileName().startsWith("clipboard_image_"));
        EXPECT_FALSE(saved.contains(*path)) << "a new name each time";
        // The folder that holds the saved picture must give no read permission to the group or to
        // others, since clipboard content may be private.
        EXPECT_EQ(QFileInfo(QFileInfo(*path).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
        saved << *path;
    }
    // These files lie outside the fixture's folder, so the test removes them itself.
    for (const QString& path : saved)
        QFile::remove(path);

    QString scanned = QString::fromStdString(folder.path().string()) + "/scan.png";
    ASSERT_TRUE(picture.save(scanned));
    auto before = ZQBatchProcessingView::scannerOpener();
    // The replacement passes the path on within the call, as if a scan had just been finished.
    ZQBatchProcessingView::scannerOpener() = [&](std::function<void(const QString&)> imported) { imported(scanned); };
    view.importFromScanner();
    // scannerOpener() returns a reference to state that all views share, so the former opener is
    // put back before anything can fail.
    ZQBatchProcessingView::scannerOpener() = before;
    // An imported scan goes through the same background check as other files, so the row appears
    // only after a moment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.presenter.isChecking() && view.presenter.modelData.size() == 1; }, 5000));
}

TEST_F(BatchImageToPDFTest, RecognisingRunsQueueTheirDocumentsForConversion)
{
    // photo.png and photo.jpg share a base name on purpose: their temporary documents must not
    // overwrite each other.
    const QList<ZQBatchRow> rows{image("photo.png", 30, 20), image("photo.jpg", 10, 40), image("scan.png", 20, 20)};
    const QString report = QString::fromStdString(folder.makePdf("report.pdf", 2).string());
    const QString secret = QString::fromStdString(
        folder.encrypt(folder.makePdf("plain.pdf", 2), "secret.pdf", "open", "owner", 256).string());
    const QString S = "ZQPDFConvertSearchablePDF", T = "ZQPDFConvertText";
    // One run per case. The lists have one entry for each expected conversion, except pages, which
    // holds the same page numbers for all of them.
    struct Case {
        const char* name;
        bool isNewPDF;
        bool isMergeAll;
        bool isExtractText;
        QString appendTo;
        QStringList classes;
        QList<int> rowOf;       // the row each conversion belongs to
        QStringList names;      // the output names without extension
        QList<int64_t> pages;   // of every conversion
        QString password;
    };
    // With text extraction every document is queued twice, searchable PDF first and text second.
    // Merged or appended runs make a single document, which belongs to row 0. Appending puts the 3
    // images after the 2 pages already there, hence pages 1 to 5.
    const QList<Case> cases{
        {"one searchable PDF per image", true, false, false, {}, {S, S, S}, {0, 1, 2}, {"photo", "photo", "scan"}, {1}, {}},
        {"and its text", true, false, true, {}, {S, T, S, T, S, T}, {0, 0, 1, 1, 2, 2},
         {"photo", "photo", "photo", "photo", "scan", "scan"}, {1}, {}},
        {"all in one", true, true, false, {}, {S}, {0}, {"photo"}, {1, 2, 3}, {}},
        {"all in one and its text", true, true, true, {}, {S, T}, {0, 0}, {"photo", "photo"}, {1, 2, 3}, {}},
        {"after the pages of a PDF", false, false, false, report, {S}, {0}, {"report"}, {1, 2, 3, 4, 5}, {}},
        {"after the pages of a protected PDF", false, false, true, secret, {S, T}, {0, 0}, {"secret", "secret"},
         {1, 2, 3, 4, 5}, "open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto conversions = std::make_shared<FakeConversions>();
        // A new manager and a new queue for each case, so nothing queued or held earlier is
        // counted again.
        ZQImageToPDFManager run;
        run.setConversionQueue(conversions);
        ZQBatchImageToPDFModel options;
        options.isOCR = true;
        options.isNewPDF = c.isNewPDF;
        options.isAppendToExistingFile = !c.isNewPDF;
        options.isMergeAll = c.isMergeAll;
        options.isExtractText = c.isExtractText;
        options.selectFilePath = c.appendTo;
        options.selectFilePassword = c.password;
        // A code that matches no language. The run must fall back to the automatic family and not
        // pass on an empty list.
        options.languageCodes = {QStringLiteral("xx-unknown")};
        run.filesData = rows;
        run.imageToPDFFileWithOutputFolderPath(out, options, rows);

        // Asserted because the loop below uses the same index for the requests and for the
        // expected lists.
        ASSERT_EQ(classesOf(conversions->listed), c.classes);
        EXPECT_EQ(conversions->listener, &run);
        EXPECT_EQ(conversions->held, 1) << "the recognition model stays loaded for the run";
        EXPECT_TRUE(outputs().isEmpty()) << "only the conversions write into the folder";
        QStringList inputs;
        for (qsizetype i = 0; i < conversions->listed.size(); ++i) {
            const ZQBatchConversionRequest& request = conversions->listed[i];
            // The request holds its row weakly, so it has to be locked before it can be compared.
            EXPECT_EQ(request.refObj.lock(), rows[c.rowOf[i]]);
            // Both photos ask for the plain name "photo". The request carries the name of the
            // source, with no number added to tell them apart.
            EXPECT_EQ(request.outputFileName, c.names[i]);
            EXPECT_EQ(request.pages, c.pages);
            // The password travels with the request, because the temporary document made from a
            // protected PDF may still need it to open.
            EXPECT_EQ(request.password, c.password);
            EXPECT_EQ(request.outputFolderPath, out);
            EXPECT_TRUE(request.isAllowOCR);
            EXPECT_EQ(request.ocrLanguages, QList<int64_t>{ZQOCRLanguages::kAutomaticFamily}) << "no code maps";
            const auto document = TPDFDocument::createWithURL(request.filePath);
            ASSERT_TRUE(document);
            if (document->isLocked())
                document->unlockWithPassword(c.password);
            EXPECT_EQ(int64_t(document->pageCount()), int64_t(c.pages.size()));
            // The searchable PDF and the text of one document read the same temporary file, so
            // paths are collected without repeats.
            if (!inputs.contains(request.filePath))
                inputs << request.filePath;
        }
        // photo.png and photo.jpg never share a temporary file.
        EXPECT_EQ(inputs.size(), c.isExtractText ? c.classes.size() / 2 : c.classes.size());
        // The test plays the queue's part and reports the end. Until then the temporary files have
        // to stay, since the conversions read them.
        run.conversionsDidFinish();
        for (const QString& input : inputs)
            EXPECT_FALSE(QFileInfo::exists(input)) << "the temporary PDFs go at the end";
        // The hold taken at the start must be given back exactly once, or the model would stay
        // loaded after the run.
        EXPECT_EQ(conversions->held, 0);
    }
}

TEST_F(BatchImageToPDFTest, RecognisingRunsThatCannotStartFail)
{
    const ZQBatchRow good = image("good.png", 10, 10);
    auto unreadable = std::make_shared<ZQBatchProcessingTableViewModel>();
    // The path leads to a file that was not made, so there is no picture to turn into a page.
    unreadable->filePath = out + "/../missing.png";
    const QString damaged = out + "/../damaged.pdf";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.7 broken");
    file.close();
    struct Case {
        const char* name;
        bool queue;
        bool isNewPDF;
        QString appendTo;
        QList<ZQBatchRow> rows;
        int queued;
        ZQBatchManagerSate end;
    };
    const QList<Case> cases{
        {"an unreadable image fails alone", true, true, {}, {unreadable, good}, 1, ZQBatchManagerSate::processing},
        {"only unreadable images", true, true, {}, {unreadable}, 0, ZQBatchManagerSate::error},
        {"a damaged PDF to append to", true, false, damaged, {good}, 0, ZQBatchManagerSate::error},
        {"no conversion layer", false, true, {}, {good}, 0, ZQBatchManagerSate::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rows serve several cases, so marks from the case before are cleared first.
        for (const ZQBatchRow& row : c.rows)
            row->state = State::clock;
        auto conversions = std::make_shared<FakeConversions>();
        ZQImageToPDFManager run;
        if (c.queue)
            run.setConversionQueue(conversions);
        ZQBatchImageToPDFModel options;
        options.isOCR = true;
        options.isNewPDF = c.isNewPDF;
        options.selectFilePath = c.appendTo;
        run.filesData = c.rows;
        run.imageToPDFFileWithOutputFolderPath(out, options, c.rows);
        EXPECT_EQ(conversions->listed.size(), c.queued);
        EXPECT_EQ(run.state, c.end);
        // The unreadable image is marked as failed whether or not the rest of the run goes on.
        if (c.rows.contains(unreadable)) {
            EXPECT_EQ(unreadable->state, State::error);
        }
        if (c.end == ZQBatchManagerSate::error) {
            for (const ZQBatchRow& row : c.rows)
                EXPECT_EQ(row->state, State::error);
        }
        if (c.queue) {
            // A run that fails at the start may not keep the model held, as there would be no end
            // of conversions to release it.
            EXPECT_EQ(conversions->held, c.end == ZQBatchManagerSate::error ? 0 : 1);
        }
    }
}

TEST_F(BatchImageToPDFTest, EachConversionReportMarksTheRowItBelongsTo)
{
    QList<QUrl> revealed;
    // Catches the request to show the result, so that no file manager opens during the test.
    ZQTools::setURLOpener([&](const QUrl& url) { revealed << url; });
    auto conversions = std::make_shared<FakeConversions>();
    manager.setConversionQueue(conversions);
    ProgressCounter counter;
    manager.delegate = &counter;
    ZQBatchRow locked = image("locked.png", 10, 10);
    locked->isLock = true;
    const ZQBatchRow a = image("a.png", 10, 10), b = image("b.png", 10, 10), c = image("c.png", 10, 10);
    auto options = std::make_shared<ZQBatchImageToPDFModel>();
    options->isOCR = true;
    options->isAuto = true;
    options->isExtractText = true;
    prompts->folder = out;
    // The locked row comes first: the conversions are made from the other three only.
    manager.startTaskNoLockWithModel(options, {locked, a, b, c});
    // The start returns early; a listener on the queue is the sign that the conversions have been
    // handed over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversions->listener != nullptr; }, 5000));
    const QList<ZQBatchConversionRequest> list = conversions->listed;
    // Three unlocked rows with two conversions each. Row k has its searchable PDF at 2k and its
    // text at 2k + 1: a has 0 and 1, b has 2 and 3, c has 4 and 5. Counting the locked row would
    // shift all of them by one row.
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[5].refObj.lock(), c) << "conversion 5 is the text of the third image";
    EXPECT_TRUE(list[0].isAuto);
    manager.conversionsDidStart();
    EXPECT_EQ(manager.state, ZQBatchManagerSate::begin);

    SCOPED_TRACE("a row waits for both of its conversions");
    // The only page of b's searchable PDF is done. That is half of the work for the row, so it
    // must not look nearly finished yet.
    manager.conversionItemProgress(list[2], 1);
    deliver();
    EXPECT_EQ(b->state, State::loading) << "the searchable PDF's progress is not shown while the text is to come";
    manager.conversionItemDidFinish(list[2], out + "/b.pdf");
    EXPECT_EQ(b->state, State::loading);
    manager.conversionItemProgress(list[3], 1);
    deliver();
    EXPECT_EQ(b->state, State::loading70);
    QFile(out + "/b.pdf").open(QIODevice::WriteOnly);
    manager.conversionItemDidFinish(list[3], out + "/b.txt");
    EXPECT_EQ(b->state, State::success);

    SCOPED_TRACE("a failed conversion keeps its row failed");
    // The failure comes first and the success of the text second. A later success must not cover
    // the earlier failure.
    manager.conversionItemDidFail(list[0]);
    manager.conversionItemDidFinish(list[1], out + "/a.txt");
    EXPECT_EQ(a->state, State::error);

    SCOPED_TRACE("progress of rows at their ends");
    // The delegate's count shows whether progress is sent on; comparing states alone would not
    // reveal a message for a finished row.
    const int before = counter.itemProgress;
    manager.itemProgress(b, 0.5f);
    EXPECT_EQ(b->state, State::success);
    EXPECT_EQ(counter.itemProgress, before) << "a finished row sends nothing";
    // The limit itself still counts as loading: 0.7 leaves the row there and 0.71 moves it to
    // loading70.
    manager.itemProgress(c, 0.7f);
    EXPECT_EQ(c->state, State::loading);
    manager.itemProgress(c, 0.71f);
    EXPECT_EQ(c->state, State::loading70);

    manager.conversionsProgress();
    // c has received progress but no finish report, and the end of the run completes it. a has
    // failed and keeps its error, and the locked row was not part of the run, so it stays at
    // clock.
    manager.conversionsDidFinish();
    EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);
    EXPECT_EQ(a->state, State::error) << "the run's end keeps the failed row";
    EXPECT_EQ(c->state, State::success);
    EXPECT_EQ(locked->state, State::clock);
    EXPECT_EQ(conversions->held, 0);
    // One reveal for the whole run, not one for each row. The file itself and its folder are both
    // accepted, and canonical paths make the comparison independent of links in the path.
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(QFileInfo(revealed.first().toLocalFile()).canonicalFilePath() == QFileInfo(out + "/b.pdf").canonicalFilePath() ||
                QFileInfo(revealed.first().toLocalFile()).canonicalFilePath() == QFileInfo(out).canonicalFilePath())
        << "the first result that exists";
    for (const ZQBatchConversionRequest& request : list)
        EXPECT_FALSE(QFileInfo::exists(request.filePath));
    // The flag belongs to the run that has just ended; left on, a later run without text could
    // wait for a second conversion.
    EXPECT_FALSE(manager.isExtractText);
}

TEST_F(BatchImageToPDFTest, OneMergedDocumentMarksAllItsRows)
{
    const QList<ZQBatchRow> rows{image("a.png", 10, 10), image("b.png", 10, 10), image("c.png", 10, 10)};
    ZQBatchImageToPDFModel options;
    options.isOCR = true;
    options.isMergeAll = true;
    options.isExtractText = true;
    struct Case {
        const char* name;
        bool searchableFails;
        bool cancel;
        State end;
    };
    // All three rows depend on the same two conversions, so they must always end alike. Cancelling
    // ends the run for the manager, but reports of conversions already queued are still taken and
    // still mark the rows.
    const Case cases[] = {
        {"both conversions done", false, false, State::success},
        {"the searchable PDF failed, the text not", true, false, State::error},
        {"cancelled: the queued conversions go on", false, true, State::success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ZQBatchRow& row : rows)
            row->state = State::clock;
        auto conversions = std::make_shared<FakeConversions>();
        ZQImageToPDFManager run;
        run.setConversionQueue(conversions);
        run.filesData = rows;
        run.imageToPDFFileWithOutputFolderPath(out, options, rows);
        ASSERT_EQ(conversions->listed.size(), 2);
        // Copied by value, so the requests can be passed back as reports without relying on the
        // queue's list.
        const ZQBatchConversionRequest searchable = conversions->listed[0], text = conversions->listed[1];
        if (c.cancel) {
            run.cancelTask();
            // Cancelling sets the end state and releases the model at once, without waiting for
            // the two conversions.
            EXPECT_EQ(run.state, ZQBatchManagerSate::error);
            EXPECT_EQ(conversions->held, 0);
        }
        run.conversionItemProgress(searchable, 3);
        deliver();
        EXPECT_NE(rows[2]->state, State::loading70) << "only the last conversion shows progress";
        c.searchableFails ? run.conversionItemDidFail(searchable) : run.conversionItemDidFinish(searchable, QString());
        // After a failure the rows already have their final mark, so the steps in between are
        // checked only when the searchable PDF succeeded.
        if (!c.searchableFails) {
            EXPECT_NE(rows[1]->state, State::success) << "the text is still to come";
            run.conversionItemProgress(text, 3);  // all three pages
            deliver();
            // After cancelling, only the final marks are checked and not the progress on the way.
            if (!c.cancel) {
                EXPECT_EQ(rows[1]->state, State::loading70);
            }
        }
        // The text is the last report in every case. It completes the rows, unless the searchable
        // PDF failed before it.
        run.conversionItemDidFinish(text, QString());
        for (const ZQBatchRow& row : rows)
            EXPECT_EQ(row->state, c.end);
    }
}

TEST_F(BatchImageToPDFTest, TheOCRBlockDecidesApplyAndWhichComponentsAreChecked)
{
    ZQBatchImageToPDFView panel;
    panel.setFilesData({image("a.png", 10, 10)});
    ZQOCRSettingItemController* ocr = panel.ocrItemController();
    ASSERT_TRUE(ocr);
    EXPECT_EQ(panel.ocrView()->height(), ZQBatchImageToPDFView::kOCRClosedHeight);
    auto applyEnabled = [&] { return !panel.applyButton()->properties()->isDisabled; };

    // The switch is set first and its action called after, because the action takes its new state
    // from the control.
    ocr->ocrSwitch()->properties()->open = true;
    ocr->ocrSwitchClick();
    EXPECT_TRUE(panel.model->isOCR);
    EXPECT_EQ(panel.ocrView()->height(), ZQBatchImageToPDFView::kOCROpenHeight);
    EXPECT_TRUE(applyEnabled()) << "automatic language";
    // Recognition without detection needs a language, so Apply closes until the first entry of the
    // list is picked.
    ocr->autoSwitch()->properties()->open = false;
    ocr->autoSwitchAction();
    EXPECT_FALSE(applyEnabled()) << "no language chosen";
    ASSERT_FALSE(ocr->languageSelect()->menuitemPropertys.isEmpty());
    const auto language = ocr->languageSelect()->menuitemPropertys.first();
    ocr->componentSelectDidSelectWithView(ocr->languageSelect(), language);
    EXPECT_TRUE(applyEnabled());
    // The tick works like the switches: it is set on the control first and then read by the
    // action.
    ZQOCRComponents::setTicked(ocr->extractTextCheckBox(), true);
    ocr->extractTextAction();
    EXPECT_TRUE(panel.model->isExtractText);

    struct Case {
        const char* name;
        bool ocrOn;
        std::optional<ZQResourceDownloadType> missing;  // the first check's answer
        bool networkError;
        ZQBatchSettingItemView::Types checked;
        int downloads;
        int exports;
    };
    using R = ZQResourceDownloadType;
    // The types of all checks are joined into one flat list. When the OCR component is absent, the
    // panel checks twice, before and after the download, which gives the same pair two times and
    // still a single export. Without recognition, layout alone is asked for.
    const Case cases[] = {
        {"installed", true, std::nullopt, false, {R::layout, R::ocr}, 0, 1},
        {"the OCR component missing: downloaded, then Apply again", true, R::ocr, false, {R::layout, R::ocr, R::layout, R::ocr}, 1, 1},
        {"no network", true, std::nullopt, true, {R::layout, R::ocr}, 0, 0},
        {"without recognition", false, std::nullopt, false, {R::layout}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is touched only when the case needs another state, so the language picked
        // above stays in force for the first three cases.
        if (ocr->model()->allowOCR != c.ocrOn) {
            ocr->ocrSwitch()->properties()->open = c.ocrOn;
            ocr->ocrSwitchClick();
        }
        ZQBatchSettingItemView::Types checked;
        int downloads = 0, exports = 0;
        QStringList warnings;
        panel.checkResources = [&](const ZQBatchSettingItemView::Types& types, ZQResourceDownloadManager::TypesCompletion done) {
            // Only the first check reports the component as absent. The check repeated after the
            // download finds it, which is what lets the export go ahead.
            const bool first = checked.isEmpty();
            checked << types;
            if (c.networkError)
                done({}, ZQResourceError{});
            else
                done(first && c.missing ? ZQBatchSettingItemView::Types{*c.missing} : ZQBatchSettingItemView::Types{}, std::nullopt);
        };
        panel.downloadResources = [&](const ZQBatchSettingItemView::Types&, QWidget*, std::function<void()> done) {
            ++downloads;
            // The download is over at once, which sends the panel back to the start of Apply.
            done();
        };
        panel.showWarning = [&](const QString& message) { warnings << message; };
        panel.batchExport = [&](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) {
            ++exports;
            EXPECT_EQ(data, panel.model);
        };
        panel.saveButtonClicked();
        // Apply may run twice, once before and once after the download, and each run has its own
        // delay. The wait covers both and a margin, and is long enough for an unwanted extra
        // export to show up.
        QTest::qWait(2 * ZQBatchImageToPDFView::kApplyDelayMs + 100);
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(downloads, c.downloads);
        EXPECT_EQ(exports, c.exports);
        // A failed check gives one warning and no export; a component that is merely absent gives
        // none, as the download is offered instead.
        EXPECT_EQ(warnings.size(), c.networkError ? 1 : 0);
        EXPECT_EQ(panel.model->isOCR, c.ocrOn);
        if (c.ocrOn) {
            // Detection was switched off above, so the options must name the picked language and
            // not ask for automatic choice.
            EXPECT_FALSE(panel.model->isAuto);
            EXPECT_EQ(panel.model->languageCodes, QStringList{language->identifier});
        }
    }

    // The busy state has to reach into the OCR block as well, and leaving it must open the switch
    // again.
    panel.setIsDisable(true);
    EXPECT_TRUE(ocr->ocrSwitch()->properties()->isDisabled);
    EXPECT_FALSE(applyEnabled());
    panel.setIsDisable(false);
    EXPECT_FALSE(ocr->ocrSwitch()->properties()->isDisabled);
}

// Through the conversion queue and the document-AI library: a picture of words becomes a
// searchable PDF and a text file; pictures after a chosen PDF's pages, one searchable copy of it.
TEST_F(BatchImageToPDFTest, RecognisedTextReachesTheSearchableFiles)
{
    // The model is loaded for the whole process and is released at the end of the test.
    LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {3});
    // Here the manager works with a real queue, so the files are truly converted and not just
    // requested.
    manager.setConversionQueue(std::make_shared<ZQBatchPDFConvertQueue>(ZQPDFConvertManager::shared()));
    const QString picture = QString::fromStdString(folder.path().string()) + "/morning.png";
    ASSERT_TRUE(orlo::test::wordsPicture({"Morning paper"}, 150).save(picture));
    auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
    row->setupWithFileURL(QUrl::fromLocalFile(picture));
    const QString report = QString::fromStdString(folder.makePdf("report.pdf", 2).string());
    prompts->folder = out;
    auto textOf = [](const QString& path) {
        // The "-" makes pdftotext write to its standard output, so the text comes back without a
        // file that would appear among the outputs.
        return QString::fromStdString(orlo::test::runTool({"pdftotext", path.toStdString(), "-"}).output);
    };
    struct Case {
        const char* name;
        bool isNewPDF;
        QStringList written;
        int pages;
    };
    // The second list still contains the files of the first case, because the output folder is not
    // emptied. Its 3 pages are the report's 2 and the one image.
    const Case cases[] = {
        {"one searchable PDF and its text", true, {"morning.pdf", "morning.txt"}, 1},
        {"after the pages of a PDF", false, {"morning.pdf", "morning.txt", "report.pdf"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = std::make_shared<ZQBatchImageToPDFModel>();
        options->isOCR = true;
        options->languageCodes = {QStringLiteral("en")};
        // Text is asked for in the first case only, so the second one adds a PDF and no further
        // text file.
        options->isExtractText = c.isNewPDF;
        options->isNewPDF = c.isNewPDF;
        options->isAppendToExistingFile = !c.isNewPDF;
        options->selectFilePath = report;
        // The row and the manager are used for both cases. With complete left over from the first,
        // the wait below would return before the second run had begun.
        row->state = State::clock;
        manager.state = ZQBatchManagerSate::unknow;
        manager.startTaskWithModel(options, {row});
        // An error also ends the wait, so a failed run is reported at once and not after two
        // minutes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager.state == ZQBatchManagerSate::complete ||
                                                 manager.state == ZQBatchManagerSate::error; }, 120000));
        // Lets the conversion manager finish what it still has in hand before the files are looked
        // at.
        ZQPDFConvertManager::shared().drain();
        EXPECT_EQ(manager.state, ZQBatchManagerSate::complete);
        EXPECT_EQ(row->state, State::success);
        EXPECT_EQ(outputs(), c.written);
        // A new document is named after the picture, an appended one after the PDF that was
        // chosen.
        const QString searchable = out + "/" + (c.isNewPDF ? "morning.pdf" : "report.pdf");
        EXPECT_EQ(pages(searchable), c.pages);
        EXPECT_TRUE(textOf(searchable).contains("Morning", Qt::CaseInsensitive)) << textOf(searchable).toStdString();
    }
    // Written in the first case and left untouched by the second, so it is read once after both.
    QFile text(out + "/morning.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("Morning", Qt::CaseInsensitive));
    LibraryManager::releasePagemindModel();
}
