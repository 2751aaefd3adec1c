/*
 * Checks how pictures, clipboard contents, office files, screenshots and blank pages become new
 * PDF documents. The fixture tests drive a browser window and then look at its tabs, the files in
 * the working folder and the alerts shown, while the plain tests call the convert tool directly.
 * Documents can open after the call that asked for them has returned, so a test waits for its tabs
 * before it reads them. Fakes for the office converter and the screen capture are installed as
 * shared objects before the window is used, and TearDown takes them out again. Command-line PDF
 * tools give a second opinion on the files written.
 */
#include "ocr/engine/ZQOCTool.h"
#include "MenuTestSupport.h"
#include "support/FileBytes.h"
#include "support/ImagePageFixtures.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "home/ZQHomeOpenView.h"
#include "tools/ZQNConvertTool.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>

using namespace doctest;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

// Files of the working folder whose name starts with `stem`.
QStringList madeFiles(const QString& stem)
{
    // The names come sorted, not in the order the files were made.
    return QDir(ZQBrowserWindowController::createBaseFoldPath()).entryList({stem + "*"}, QDir::Files, QDir::Name);
}

// Files left by an earlier test would take the plain names, and a new photo.pdf would come out as
// photo(1).pdf. The folder itself stays.
void clearWorkingFolder()
{
    QDir folder(ZQBrowserWindowController::createBaseFoldPath());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

// A 40 x 30 picture: opaque red on the left half, fully see-through on the right.
QImage halfTransparent()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    // 72 pixels an inch: a point a pixel.
    image.setDotsPerMeterX(2835);
    // 72 / 0.0254 is 2834.6, rounded up here, so the page may come out a trace under 40 x 30
    // points; the size checks allow 0.5.
    image.setDotsPerMeterY(2835);
    // A new QImage holds undefined pixels, so it is filled before anything is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 30, Qt::red);
    return image;
}

// The colour mutool draws at a point of the first page, at 72 dpi.
QColor drawnColour(const QString& pdf, int x, int y, const QString& folder)
{
    // Each call overwrites the same drawing. At 72 dpi one pixel is one point, with y counted from
    // the top of the picture.
    const QString out = folder + "/drawn.png";
    const auto run = runTool({"mutool", "draw", "-q", "-r", "72", "-o", out.toStdString(), pdf.toStdString(), "1"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return QImage(out).pixelColor(x, y);
}

// Stands in for the office converter: it copies a ready PDF to the output path, or fails without
// writing one. The completion runs inside the call, and `outputs` keeps the requested paths of
// failed conversions too.
class FakeConverter : public ZQConvertPDFManager {
public:
    QString source;  // the PDF each conversion copies
    bool fail = false;
    QStringList outputs;
    void convertFileToPDF(const QString& path, const QString& savePath, Completion completion) override
    {
        outputs.append(savePath);
        if (!fail) {
            // QFile::copy doesn't overwrite, so a file already at the path has to go first.
            QFile::remove(savePath);
            QFile::copy(source, savePath);
        }
        completion(!fail, fail ? std::optional<QVariantMap>(QVariantMap{{"reason", "test"}}) : std::nullopt, savePath, path);
    }
};

// Stands in for the screen: the three kinds of capture hand back `image` at once, and the
// full-screen one also notes the countdown it was asked for.
class FakeCapture : public ZQScreenShotHandler {
public:
    std::optional<QImage> image;
    QList<int> countdowns;
    void captureWindow(Completion completion) override { completion(image); }
    void captureSelectedArea(Completion completion) override { completion(image); }
    void captureFullScreen(int countdown, Completion completion) override
    {
        countdowns.append(countdown);
        completion(image);
    }
};

// Gives each test an empty working folder and the default way of opening documents, on top of the
// window the menu tests use.
class NewDocumentsTest : public MenuShellTest {
protected:
    void SetUp() override
    {
        MenuShellTest::SetUp();
        clearWorkingFolder();
        orlo::SettingsStore::standard().remove(ZQBrowserWindowController::kOpenDocumentInTabKey);
    }
    void TearDown() override
    {
        // The fakes are shared by the whole process, so one left here would serve the next test as
        // well.
        ZQConvertPDFManager::setShared(nullptr);
        ZQScreenShotHandler::setShared(nullptr);
        MenuShellTest::TearDown();
    }
    // The documents of the window's tabs, home tabs left out.
    QList<std::shared_ptr<ZQMainDocument>> tabs() const
    {
        QList<std::shared_ptr<ZQMainDocument>> list;
        // A home tab is a ZQMainDocument too, so the cast alone doesn't leave it out.
        for (const auto& contents : window->browser()->allTabContents())
            if (const auto document = std::dynamic_pointer_cast<ZQMainDocument>(contents); document && !document->isHome())
                list.append(document);
        return list;
    }
    // Waits for exactly this many documents; if more turn up and stay, it times out and gives
    // false.
    bool waitForTabs(int count) { return waitUntil([&] { return tabs().size() == count; }, 10000); }
    QString fixtureFolder() const { return QString::fromStdString(fixtures.path().string()); }
};

}  // namespace

TEST_F(NewDocumentsTest, AnImageOpensAsAOnePageDocumentThatKeepsItsTransparency)
{
    const QString png = path("photo.png");
    ASSERT_TRUE(halfTransparent().save(png));
    window->openFileWithFilePath(png);
    ASSERT_TRUE(waitForTabs(1));
    const auto document = tabs().first();
    // The untitled mark may be set after the tab has appeared, so it is waited for separately.
    EXPECT_TRUE(waitUntil([&] { return document->isNewCreated(); }, 5000));
    EXPECT_EQ(QFileInfo(document->fileURL()).fileName(), "photo.pdf");
    EXPECT_TRUE(madeFiles("photo.jpg").isEmpty());  // no lossy step on the way
    EXPECT_TRUE(qpdfCheck(document->fileURL().toStdString()));
    const std::shared_ptr<TPDFDocument> pdf = document->mainViewControllerObject()->document();
    ASSERT_EQ(pdf->pageCount(), 1u);
    const QRectF box = pdf->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox);
    EXPECT_NEAR(box.width(), 40, 0.5);
    EXPECT_NEAR(box.height(), 30, 0.5);
    // Opaque red stays red; the see-through half shows the white paper.
    const QColor left = drawnColour(document->fileURL(), 5, 15, fixtureFolder());
    // The halves meet at x = 20; sampling at 5 and 35 stays clear of blended pixels at the edge.
    const QColor right = drawnColour(document->fileURL(), 35, 15, fixtureFolder());
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60);
    EXPECT_GT(right.red(), 240);
    EXPECT_GT(right.green(), 240);
    EXPECT_GT(right.blue(), 240);

    // A second image of the same name gets a name of its own.
    window->openFileWithFilePath(png);
    // The first document is still open and its file still there, so the plain name is taken.
    ASSERT_TRUE(waitForTabs(2));
    EXPECT_EQ(QFileInfo(tabs().last()->fileURL()).fileName(), "photo(1).pdf");
}

// A picture made into a PDF, by file and by the clipboard: its page measures it at the
// resolution it names (72 dpi without one), a JPEG keeps its bytes, a PNG stays lossless with its
// transparency as a soft mask.
TEST_F(NewDocumentsTest, AnImagePageFollowsTheImagesResolutionAndKeepsItsData)
{
    using orlo::test::detailedPicture;
    using orlo::test::encodedPicture;
    struct Case {
        const char* name;
        QByteArray data;
        const char* mime;
        std::string pageSize;
        std::vector<std::string> images;  // "type/encoding" of each, as pdfimages lists them
    };
    const QImage scan = detailedPicture({1275, 1650}, false);
    const QImage overlay = detailedPicture({300, 150}, true);
    // By resolution, 1275 x 1650 pixels at 300 dpi make 306 x 396 points (1275 * 72 / 300 = 306),
    // and 300 x 150 at 150 dpi make 144 x 72. Without a resolution a pixel counts as a point, so
    // 200 x 100 stays 200 x 100.
    const std::vector<Case> cases = {
        {"300 dpi JPEG scan", encodedPicture(scan, "JPEG", 300), "image/jpeg", "306 x 396", {"image/jpeg"}},
        {"150 dpi PNG with alpha", encodedPicture(overlay, "PNG", 150), "image/png", "144 x 72", {"image/image", "smask/image"}},
        {"PNG naming no resolution", orlo::test::withoutResolution(encodedPicture(detailedPicture({200, 100}, false), "PNG", 300)),
         "image/png", "200 x 100", {"image/image"}},
        {"JPEG naming no resolution", orlo::test::withoutResolution(encodedPicture(detailedPicture({120, 90}, false), "JPEG", 300)),
         "image/jpeg", "120 x 90", {"image/jpeg"}},
    };
    // Counts the documents over both loops. It gives the number of tabs to expect, and it makes
    // the name of each picture file different.
    int made = 0;
    for (const Case& c : cases) {
        for (const bool clipboard : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clipboard ? " from the clipboard" : " from a file"));
            if (clipboard) {
                QMimeData data;
                // The encoded bytes are offered as they are, not as a decoded picture, so the
                // resolution and the JPEG data can be followed into the PDF.
                data.setData(c.mime, c.data);
                orlo::DocumentError error;
                ASSERT_TRUE(window->openDocumentWithImageFromPasteboard(&data, &error));
            } else {
                // Comparing with a std::string compares the text; two char pointers would compare
                // addresses.
                const QString file =
                    path("picture" + std::to_string(made) + (c.mime == std::string("image/png") ? ".png" : ".jpg"));
                orlo::test::writeFileBytes(file, c.data);
                window->openFileWithFilePath(file);
            }
            ASSERT_TRUE(waitForTabs(++made));
            const auto tab = tabs().last();
            ASSERT_TRUE(waitUntil([&] { return tab->isNewCreated(); }, 5000));
            const QString pdf = tab->fileURL();
            EXPECT_TRUE(qpdfCheck(pdf.toStdString()));
            EXPECT_EQ(orlo::test::pdfPageSize(pdf), c.pageSize);
            std::vector<std::string> kinds;
            for (const auto& image : orlo::test::pdfImages(pdf))
                kinds.push_back(image.type + "/" + image.encoding);
            EXPECT_EQ(kinds, c.images);
            const QByteArray written = orlo::test::fileBytes(pdf);
            if (c.mime == std::string("image/jpeg")) {
                // The file's bytes appear whole inside the PDF, so the picture was neither decoded
                // nor compressed again.
                EXPECT_TRUE(written.contains(c.data)) << "the JPEG is stored byte for byte";
            } else {
                // DCTDecode is the PDF filter for JPEG data; finding it would mean that a PNG had
                // gone through a lossy step.
                EXPECT_FALSE(written.contains("/DCTDecode"));
                const QImage extracted = orlo::test::pdfFirstImage(pdf, fixtureFolder());
                // The transparency lies in a separate soft mask, so the first image holds the
                // colours alone. Both sides are brought to RGB32, which leaves alpha out of the
                // comparison.
                const QImage source = QImage::fromData(c.data).convertToFormat(QImage::Format_RGB32);
                EXPECT_EQ(extracted.convertToFormat(QImage::Format_RGB32), source) << "every pixel as it was";
            }
        }
    }
}

TEST_F(NewDocumentsTest, TiffFilesAndTiffData)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The capital extension has to be recognised as well.
    const QString tiff = path("scan.TIFF");
    ASSERT_TRUE(image.save(tiff, "TIFF"));
    window->openFileWithFilePath(tiff);
    ASSERT_TRUE(waitForTabs(1));
    EXPECT_TRUE(qpdfCheck(tabs().first()->fileURL().toStdString()));

}

// Image data of any format Qt reads becomes one page at the resolution the data names.
TEST(ZQNConvertTool, ImageDataMakesOnePageAtItsResolution)
{
    struct Case {
        const char* format;
        QSize size;
        int dpi;
        QSizeF page;
    };
    // The page is pixels * 72 / dpi: 64 x 48 at 300 dpi gives 15.36 x 11.52 points, 300 x 200 at
    // 144 gives 150 x 100, and at 72 the size stays as it is.
    for (const Case& c : {Case{"TIFF", {64, 48}, 300, {15.36, 11.52}}, Case{"PNG", {300, 200}, 144, {150, 100}},
                          Case{"BMP", {90, 30}, 72, {90, 30}}}) {
        const QByteArray bytes = orlo::test::encodedPicture(orlo::test::detailedPicture(c.size, false), c.format, c.dpi);
        const std::optional<QByteArray> pdf = ZQNConvertTool::pdfDataFromImageData(bytes);
        ASSERT_TRUE(pdf) << c.format;
        const auto made = TPDFDocument::createWithData(*pdf);
        ASSERT_EQ(made->pageCount(), 1u) << c.format;
        const QSizeF page = made->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size();
        EXPECT_NEAR(page.width(), c.page.width(), 0.01) << c.format;
        EXPECT_NEAR(page.height(), c.page.height(), 0.01) << c.format;
    }
    // Bytes that are no picture and no bytes at all both give an empty result.
    EXPECT_FALSE(ZQNConvertTool::pdfDataFromImageData("no image here"));
    EXPECT_FALSE(ZQNConvertTool::pdfDataFromImageData(QByteArray()));
}

// The clipboard read alone: no file is written, PDF data wins over a picture beside it, text
// goes to the layout handed in, and only a clipboard with nothing usable gives the error.
TEST(ZQNConvertTool, TheClipboardGivesADocumentWithoutWritingAFile)
{
    // Each text gets a page of its own, so two pages tell this PDF from the one page a picture
    // would make.
    const QByteArray pdf = ZQOCTool::convertStringsToPDFWithString(
        {QTextDocumentFragment::fromPlainText("one"), QTextDocumentFragment::fromPlainText("two")});
    QList<QString> laidOut;
    // Notes what it is asked to lay out, so the test can see which text reached it.
    const ZQNConvertTool::TextLayout layout = [&](const QList<QTextDocumentFragment>& texts) {
        for (const auto& text : texts)
            laidOut << text.toPlainText();
        return ZQOCTool::convertStringsToPDFWithString(texts);
    };
    // An error filled in beforehand shows whether a call wrote to it: code 9 has to be there
    // afterwards.
    const orlo::DocumentError untouched{"earlier", 9, "kept"};
    {
        QMimeData data;
        data.setData("application/pdf", pdf);
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(halfTransparent().save(&buffer, "TIFF"));
        data.setData("image/tiff", tiff);
        orlo::DocumentError error = untouched;
        const auto document = ZQNConvertTool::pdfDocumentFromPasteboard(&data, &error, layout);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->pageCount(), 2u) << "the PDF, not the picture";
        EXPECT_EQ(error.code, 9);
        // A document without a URL was built in memory and not read back from a file.
        EXPECT_FALSE(document->documentURL());
    }
    {
        QMimeData data;
        data.setText("Only words");
        // The error pointer may be null.
        const auto document = ZQNConvertTool::pdfDocumentFromPasteboard(&data, nullptr, layout);
        ASSERT_TRUE(document);
        EXPECT_EQ(laidOut, QList<QString>{"Only words"});
        EXPECT_EQ(document->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size().toSize(), QSize(595, 842));
    }
    {
        // PDF data that is no PDF: nothing, and no error either.
        QMimeData data;
        data.setData("application/pdf", "not a pdf");
        orlo::DocumentError error = untouched;
        EXPECT_FALSE(ZQNConvertTool::pdfDocumentFromPasteboard(&data, &error, layout));
        EXPECT_EQ(error.code, 9);
    }
    // An empty clipboard and a picture type whose bytes can't be read end in the same error.
    for (const bool offered : {false, true}) {
        QMimeData data;
        if (offered)
            data.setData("image/tiff", "no picture");  // offered, but no picture in it
        orlo::DocumentError error;
        EXPECT_FALSE(ZQNConvertTool::pdfDocumentFromPasteboard(&data, &error, layout));
        EXPECT_EQ(error.domain, "SKDocumentErrorDomain");
        EXPECT_EQ(error.code, 3);
        EXPECT_EQ(error.message, "Unable to load data from clipboard");
    }
}

// The end of an office conversion: the path of a file that opens; else an alert, after which
// the completion gets nothing, a failed conversion's file removed and a damaged one kept.
TEST_F(NewDocumentsTest, AnOfficeConversionEndsWithItsFileOrAnAlert)
{
    const QString good = makePdf("good.pdf", 1);
    // One way a conversion can end, and what has to come of it.
    struct Case {
        const char* name;
        bool success;
        bool errorInfo;
        const char* file;  // what lies at the output path: "good", "damaged" or nothing
        bool opened;
        const char* alert;
        bool fileKept;
    };
    const char* const damaged = "An error occurred while opening this document. The file is damaged and could not be repaired.";
    // A conversion counts as made only if it reports success, gives no error information and
    // leaves a file that opens. A good file is removed when the conversion is reported as failed,
    // while a damaged file after a success stays where it is.
    const Case cases[] = {
        {"success", true, false, "good", true, nullptr, true},
        {"success without a file", true, false, nullptr, false, "Failed to Create PDF", false},
        {"success with a damaged file", true, false, "damaged", false, damaged, true},
        {"failure", false, false, "good", false, "Failed to Create PDF", false},
        {"error information", true, true, "good", false, "Failed to Create PDF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = path("converted.pdf");
        // The case before may have left its file; QFile::copy would then refuse, and the case
        // without a file would find one.
        QFile::remove(output);
        if (c.file && std::string(c.file) == "good")
            ASSERT_TRUE(QFile::copy(good, output));
        else if (c.file)
            fixtures.writeFile("converted.pdf", "%PDF-1.4\nbroken\n");
        prompts->alerts.clear();
        int calls = 0;
        std::optional<QString> given;
        ZQNConvertTool::finishOfficeConversion(c.success, c.errorInfo ? std::optional<QVariantMap>(QVariantMap{{"reason", "x"}}) : std::nullopt,
                                               output, [&](const std::optional<QString>& path) {
                                                   ++calls;
                                                   given = path;
                                                   // Checked inside the completion, because the alert
                                                   // has to have been shown by the time the caller
                                                   // hears of the end.
                                                   EXPECT_EQ(prompts->alerts.size(), c.alert ? 1 : 0) << "after the alert";
                                               });
        // The completion has run once by the time the call returns, so nothing is waited for.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(given, c.opened ? std::optional<QString>(output) : std::nullopt);
        ASSERT_EQ(prompts->alerts.size(), c.alert ? 1 : 0);
        if (c.alert) {
            EXPECT_EQ(prompts->alerts.first().message, c.alert);
            EXPECT_EQ(prompts->alerts.first().style, orlo::AlertRequest::Style::Critical);
            EXPECT_EQ(prompts->alerts.first().buttons, QStringList{"OK"});
        }
        // With no file put there, none may appear either.
        EXPECT_EQ(QFileInfo::exists(output), c.file && c.fileKept);
    }
}

TEST_F(NewDocumentsTest, TheClipboardGivesADocumentOrTheClipboardError)
{
    struct Case {
        const char* name;
        // Puts one kind of content on a fresh clipboard object for each case.
        std::function<void(QMimeData&)> fill;
        const char* text;  // what pdftotext finds, when anything
    };
    const std::vector<Case> cases = {
        {"image", [](QMimeData& data) { data.setImageData(halfTransparent()); }, nullptr},
        {"plain text", [](QMimeData& data) { data.setText("Clipboard words on a page"); }, "Clipboard words on a page"},
        {"styled text", [](QMimeData& data) { data.setHtml("<b>Bold</b> and plain"); }, "Bold and plain"},
        // PDF data comes before an image beside it.
        {"PDF", [](QMimeData& data) {
             data.setData("application/pdf", ZQOCTool::convertStringsToPDFWithString({QTextDocumentFragment::fromPlainText("PDF words")}));
             data.setImageData(halfTransparent());
         }, "PDF words"},
        {"PostScript", [](QMimeData& data) {
             data.setData("application/postscript", "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (PostScript words) show showpage\n");
         }, "PostScript words"},
    };
    int made = 0;
    for (const Case& c : cases) {
        QMimeData data;
        c.fill(data);
        orlo::DocumentError error;
        // The call returns the document and also opens it in a tab, so both are checked.
        const std::shared_ptr<TPDFDocument> document = window->openDocumentWithImageFromPasteboard(&data, &error);
        ASSERT_TRUE(document) << c.name;
        ++made;
        ASSERT_TRUE(waitForTabs(made)) << c.name << " " << prompts->alerts.size() << " alerts "
                                        << (prompts->alerts.isEmpty() ? std::string() : prompts->alerts.first().message.toStdString() + prompts->alerts.first().informativeText.toStdString())
                                        << prompts->errors.size() << " errors " << tabs().size();
        const QString file = tabs().last()->fileURL();
        const auto tab = tabs().last();
        EXPECT_TRUE(waitUntil([&] { return tab->isNewCreated(); }, 5000)) << c.name;
        // Clipboard contents bring no file name along, so the document gets a general one.
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Untitled")) << c.name;
        EXPECT_TRUE(qpdfCheck(file.toStdString())) << c.name;
        if (c.text) {
            // The dash sends the extracted text to standard output, where runTool picks it up.
            const auto text = runTool({"pdftotext", file.toStdString(), "-"});
            EXPECT_NE(text.output.find(c.text), std::string::npos) << c.name << ": " << text.output;
            // This `made` hides the counter of the same name until the end of the block; the
            // counter was already raised above.
            const auto made = TPDFDocument::createWithURL(file);
            if (std::string(c.name) != "PostScript") {  // Ghostscript's own paper size
                EXPECT_EQ(made->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size().toSize(), QSize(595, 842)) << c.name;
            }
        }
    }
    QMimeData empty;
    orlo::DocumentError error;
    EXPECT_FALSE(window->openDocumentWithImageFromPasteboard(&empty, &error));
    EXPECT_EQ(error.domain, "SKDocumentErrorDomain");
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.message, "Unable to load data from clipboard");
}

namespace {
// Answers the file save panel at once with `chosen`, where an empty value stands for cancelling.
struct SavePanelPrompts : ScriptedPrompts {
    std::optional<QString> chosen;
    int panels = 0;
    void runFileSavePanel(const orlo::FilePanelRequest&, std::function<void(std::optional<QString>)> answer) override
    {
        ++panels;
        answer(chosen);
    }
};
}  // namespace

TEST_F(NewDocumentsTest, ABlankPageIsWrittenWhereChosenOrItsFailureReported)
{
    auto panel = std::make_shared<SavePanelPrompts>();
    // The controller asks these prompts from here on, so alerts land in `panel` and not in the
    // fixture's `prompts`, until the last line puts those back.
    controller().setPrompts(panel);
    panel->chosen = path("blank.pdf");
    window->newBlankPage();
    ASSERT_TRUE(waitForTabs(1));
    EXPECT_TRUE(qpdfCheck(fixtures.file("blank.pdf")));
    // The user has already chosen a place for the page, so the document is not untitled as the
    // converted ones are.
    EXPECT_FALSE(tabs().first()->isNewCreated());
    const auto made = TPDFDocument::createWithURL(*panel->chosen);
    ASSERT_EQ(made->pageCount(), 1u);
    EXPECT_EQ(made->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(595, 842));

    // A place that cannot be written: said so, nothing opened.
    panel->chosen = path("missing-folder/blank.pdf");
    window->newBlankPage();
    // Lets a queued opening run, so that a tab opened by mistake would be counted below.
    QCoreApplication::processEvents();
    ASSERT_EQ(panel->alerts.size(), 1);
    EXPECT_EQ(panel->alerts.first().style, orlo::AlertRequest::Style::Critical);
    EXPECT_EQ(tabs().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(*panel->chosen));

    // Cancelled: nothing at all.
    panel->chosen.reset();
    window->newBlankPage();
    // Still the one alert from the failed write: cancelling adds none.
    EXPECT_EQ(panel->alerts.size(), 1);
    controller().setPrompts(prompts);
}

TEST_F(NewDocumentsTest, AnImageWhoseDocumentCannotBeWrittenIsReported)
{
    const QString png = path("photo.png");
    ASSERT_TRUE(halfTransparent().save(png));
    // A file where the working folder should be: nothing can be written into it, even by root.
    const QString folder = ZQBrowserWindowController::createBaseFoldPath();
    // The real folder is moved aside whole, and comes back before the checks.
    const QString aside = folder + ".aside";
    ASSERT_TRUE(QDir().rename(folder, aside));
    {
        // The inner block closes the file, which stays behind under the folder's name.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    window->openFileWithFilePath(png);
    // Kept in a variable instead of asserted, because a failed ASSERT would leave the test before
    // the folder is put back.
    const bool reported = waitUntil([&] { return !prompts->alerts.isEmpty(); }, 10000);
    QFile::remove(folder);
    QDir().rename(aside, folder);
    EXPECT_TRUE(reported);
    ASSERT_FALSE(prompts->alerts.isEmpty());
    EXPECT_EQ(prompts->alerts.first().style, orlo::AlertRequest::Style::Critical);
    EXPECT_EQ(prompts->alerts.first().message, "The new document could not be written.");
    // A tab could still be waiting to open, so pending events run before the tabs are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tabs().isEmpty());
}

TEST_F(NewDocumentsTest, EveryOfficeConversionHasAFileOfItsOwn)
{
    auto converter = std::make_shared<FakeConverter>();
    converter->source = makePdf("converted.pdf", 2);
    ZQConvertPDFManager::setShared(converter);
    // The names differ only in the case of the extension, so both files would lead to the same PDF
    // name. The capital one also has to be recognised as an office file.
    for (const char* name : {"report.DOCX", "report.docx"}) {
        fixtures.writeFile(name, "office bytes");
        window->openFileWithFilePath(path(name));
    }
    ASSERT_TRUE(waitForTabs(2));
    ASSERT_EQ(converter->outputs.size(), 2);
    EXPECT_NE(converter->outputs[0], converter->outputs[1]);
    EXPECT_NE(tabs()[0]->fileURL(), tabs()[1]->fileURL());

    converter->fail = true;
    fixtures.writeFile("broken.xlsx", "office bytes");
    window->openFileWithFilePath(path("broken.xlsx"));
    ASSERT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }, 5000));
    EXPECT_EQ(prompts->alerts.first().message, "Failed to Create PDF");
    EXPECT_EQ(prompts->alerts.first().buttons, QStringList{"OK"});
    // The path was handed to the converter, but a failed conversion may leave no file there.
    EXPECT_FALSE(QFileInfo::exists(converter->outputs.last()));
    EXPECT_EQ(tabs().size(), 2);
}

// A document made from an office file is untitled: File > Save asks where it goes and writes
// nothing into the app's own folder.
TEST_F(NewDocumentsTest, AnOfficeDocumentIsUntitledUntilTheUserSavesItWhereTheyChoose)
{
    auto converter = std::make_shared<FakeConverter>();
    converter->source = makePdf("converted.pdf", 2);
    ZQConvertPDFManager::setShared(converter);
    fixtures.writeFile("letter.docx", "office bytes");
    window->openFileWithFilePath(path("letter.docx"));
    ASSERT_TRUE(waitForTabs(1));
    const auto tab = tabs().first();
    ASSERT_TRUE(waitUntil([&] { return tab->isNewCreated(); }, 5000));
    const QString made = tab->fileURL();
    // Kept to show afterwards that a cancelled Save didn't touch the converted file.
    const QByteArray madeBytes = orlo::test::fileBytes(made);
    ASSERT_TRUE(made.startsWith(ZQBrowserWindowController::createBaseFoldPath()));

    int panelsShown = 0;
    prompts->onPanel = [&](const orlo::SavePanelRequest&) { ++panelsShown; };
    // The scripted answers for the save panel; an empty one cancels it.
    prompts->panels = {std::nullopt};
    // Save works on the selected tab, so the document is brought to the front first.
    window->browser()->selectTabContentsAtIndex(window->browser()->indexOfTabContents(tab.get()), true);
    ASSERT_TRUE(click("saveDocument:"));
    EXPECT_EQ(panelsShown, 1) << "Save asks where, even with nothing edited";
    EXPECT_EQ(orlo::test::fileBytes(made), madeBytes) << "a cancelled panel writes nothing";
    EXPECT_TRUE(tab->isNewCreated());

    const QString chosen = path("letter.pdf");
    prompts->panels = {orlo::SavePanelResult{chosen, ZQMainDocument::kPDFType}};
    ASSERT_TRUE(click("saveDocument:"));
    // The second panel shows that cancelling the first didn't settle where the document belongs.
    EXPECT_EQ(panelsShown, 2);
    // The document moves to the chosen path, possibly after the click has returned, and stops
    // being untitled with that.
    ASSERT_TRUE(waitUntil([&] { return tab->fileURL() == chosen; }, 5000));
    EXPECT_TRUE(qpdfCheck(chosen.toStdString()));
    EXPECT_FALSE(tab->isNewCreated());
    // The callback refers to `panelsShown`, which ends with this test.
    prompts->onPanel = nullptr;
}

TEST_F(NewDocumentsTest, ScreenshotsBecomeNewDocumentsInTheirWindow)
{
    auto capture = std::make_shared<FakeCapture>();
    QImage shot(120, 80, QImage::Format_RGB32);
    shot.fill(Qt::darkGreen);
    capture->image = shot;
    ZQScreenShotHandler::setShared(capture);
    window->screenShot_FullScreen();
    window->screenShot_FullScreenDelay();
    ASSERT_TRUE(waitForTabs(2));
    // Listed in the order of the calls: screenShot_FullScreen asks for a countdown of 3,
    // screenShot_FullScreenDelay for 0.
    EXPECT_EQ(capture->countdowns, (QList<int>{3, 0}));
    // Sorting puts the numbered name first, since an opening bracket comes before a dot.
    EXPECT_EQ(madeFiles("screenShot"), (QStringList{"screenShot(1).pdf", "screenShot.pdf"}));
    for (const auto& document : tabs()) {
        EXPECT_TRUE(waitUntil([&] { return document->isNewCreated(); }, 5000));
        EXPECT_TRUE(qpdfCheck(document->fileURL().toStdString()));
    }

    // A window capture of an empty picture makes nothing.
    capture->image = QImage();
    window->screenShot_Window();
    // Gives a document made by mistake the chance to appear before the files are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(madeFiles("screenShot").size(), 2);

    // With documents set to open apart and two tabs here, an area goes to a new window while the
    // counted-down screen stays in this one.
    orlo::SettingsStore::standard().setValue(ZQBrowserWindowController::kOpenDocumentInTabKey, 1);
    capture->image = shot;
    // The new window is recognised by the list growing by one, and it is then the last entry.
    const size_t windowsBefore = appWindows.size();
    window->screenShot_SelectArea();
    ASSERT_TRUE(waitUntil([&] { return appWindows.size() == windowsBefore + 1; }, 5000));
    const auto added = appWindows.back();
    // tabCount takes in every tab, home tabs too, unlike tabs().
    EXPECT_TRUE(waitUntil([&] { return added->browser()->tabCount() == 2; }, 5000));
    // The area's document didn't land in this window as well.
    EXPECT_EQ(tabs().size(), 2);
    orlo::SettingsStore::standard().remove(ZQBrowserWindowController::kOpenDocumentInTabKey);
}

TEST_F(NewDocumentsTest, OnlyTheHomeTabAlwaysOpensHere)
{
    orlo::SettingsStore::standard().setValue(ZQBrowserWindowController::kOpenDocumentInTabKey, 1);
    // Documents are set to open apart, yet the answer is still to open here, as this window has no
    // document of its own.
    EXPECT_TRUE(window->checkOpenNewDocumentWithPath(makePdf("here.pdf")));
    orlo::SettingsStore::standard().remove(ZQBrowserWindowController::kOpenDocumentInTabKey);
}

TEST_F(NewDocumentsTest, NewFromFileSendsEachChosenFileToItsConversion)
{
    // Remembers what the open panel was asked for and answers at once with `chosen`.
    struct PanelPrompts : ScriptedPrompts {
        QStringList chosen;
        orlo::FilePanelRequest request;
        void runOpenPanel(const orlo::FilePanelRequest& asked, std::function<void(std::optional<QStringList>)> answer) override
        {
            request = asked;
            answer(chosen);
        }
    };
    auto panel = std::make_shared<PanelPrompts>();
    auto converter = std::make_shared<FakeConverter>();
    converter->source = makePdf("converted.pdf", 1);
    ZQConvertPDFManager::setShared(converter);
    const QString png = path("picture.png");
    ASSERT_TRUE(halfTransparent().save(png));
    // The OpenDocument files LibreOffice converts go the way of a Word file, not read as PDF.
    const QStringList office{"letter.docx", "letter.odt", "sheet.ods", "slides.odp"};
    panel->chosen = {png};
    for (const QString& name : office) {
        fixtures.writeFile(name.toStdString(), "office bytes");
        panel->chosen << path(name.toStdString());
    }
    controller().setPrompts(panel);
    window->newFromFile();
    // One tab for the picture and four for the office files, five in all.
    EXPECT_TRUE(waitForTabs(int(1 + office.size())));
    controller().setPrompts(prompts);
    // The picture didn't go through the office converter: there is one output for each office file
    // and no more.
    EXPECT_EQ(converter->outputs.size(), office.size());
    EXPECT_TRUE(prompts->alerts.isEmpty());
    for (const char* extension : {"png", "docx", "xlsx", "odt", "ods", "odp"})
        EXPECT_TRUE(panel->request.allowedExtensions.contains(extension)) << extension;
    // The panel may offer only what can be converted, and heic is not on its list.
    EXPECT_FALSE(panel->request.allowedExtensions.contains("heic"));
    EXPECT_TRUE(panel->request.allowsMultipleSelection);
    EXPECT_EQ(panel->request.window, window->window());
}

// Home > Create PDF > From File opens the chooser of the window the home screen is in, also when
// choosing from the list has left no window main, and the chosen picture becomes a document.
TEST_F(NewDocumentsTest, HomeCreateFromFileOpensTheChooserAndMakesThePDF)
{
    // Keeps each request, so that a chooser opened twice would show.
    struct PanelPrompts : ScriptedPrompts {
        QStringList chosen;
        QList<orlo::FilePanelRequest> requests;
        void runOpenPanel(const orlo::FilePanelRequest& asked, std::function<void(std::optional<QStringList>)> answer) override
        {
            requests << asked;
            answer(chosen);
        }
    };
    auto panel = std::make_shared<PanelPrompts>();
    const QString png = path("picture.png");
    ASSERT_TRUE(halfTransparent().save(png));
    panel->chosen = {png};
    controller().setPrompts(panel);
    // The home screen is found inside this window, which the chooser has to be attached to later.
    auto* home = window->window()->findChild<ZQHomeOpenView*>();
    ASSERT_TRUE(home);
    home->createFileAction();
    // The list's own window took the activation from the browser window.
    window->windowDidResignMain();
    // Item 0 is the From File entry. It is chosen while the window is no longer main, so the
    // chooser's window can't be found by asking which one is.
    home->chooseCreateItem(0);
    EXPECT_TRUE(waitForTabs(1));
    controller().setPrompts(prompts);
    ASSERT_EQ(panel->requests.size(), 1);
    // The chooser belongs to the window holding the home screen, though that window had lost its
    // main state.
    EXPECT_EQ(panel->requests.first().window, window->window());
    EXPECT_TRUE(panel->requests.first().allowedExtensions.contains("png"));
}
