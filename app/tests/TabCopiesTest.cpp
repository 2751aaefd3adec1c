// The tab's copies of its document as shown: the flattened copy saved under a chosen name, the
// images written into a folder, and the three copies the share menu offers.
#include "SavingTestSupport.h"
#include "document/TPDFDocument.h"
#include "convert/ZQExtractImageWindowController.h"
#include "controls/ComponentRadio.h"
#include "document/ZQMainViewController.h"
#include "feedback/ComponentMessage.h"
#include "page/TPDFPage.h"
#include "tools/ZQTools.h"
#include "widgets/SKProgressController.h"
#include "support/DesktopOpener.h"
#include "support/FixtureFolder.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace savingtest;
using orlo::test::runTool;

namespace {

// One page with a word, a red square mark drawn by its own appearance, and two small images.
std::string markedPageWithImages()
{
    const std::string content = "BT /F1 24 Tf 72 700 Td (REPORT) Tj ET q 100 0 0 100 72 400 cm /Im1 Do Q "
                                "q 60 0 0 60 300 400 cm /Im2 Do Q";
    const std::string look = "1 0 0 RG 4 w 2 2 96 96 re S";
    const auto image = [&](const std::string& colour) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += colour;
        return "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 12 >>\n"
               "stream\n" + bytes + "\nendstream";
    };
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
        "/XObject << /Im1 7 0 R /Im2 8 0 R >> >> /Contents 5 0 R /Annots [6 0 R] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Annot /Subtype /Square /Rect [200 500 300 600] /C [1 0 0] /AP << /N 9 0 R >> >>",
        image(std::string("\xff\x00\x00", 3)),
        image(std::string("\x00\x00\xff", 3)),
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " + std::to_string(look.size()) + " >>\nstream\n"
            + look + "\nendstream",
    });
}

// The number of annotations in the /Annots arrays of the file's pages, as qpdf reads them.
int annotationCount(const QString& file)
{
    const auto result = runTool({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", file.toStdString()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    const QJsonObject objects = root.value("qpdf").toArray().at(1).toObject();
    const auto value = [&](const QString& ref) { return objects.value("obj:" + ref).toObject().value("value"); };
    int count = 0;
    for (const QJsonValue page : root.value("pages").toArray()) {
        QJsonValue annots = value(page.toObject().value("object").toString()).toObject().value("/Annots");
        if (annots.isString())
            annots = value(annots.toString());
        count += int(annots.toArray().size());
    }
    return count;
}

// The page as poppler draws it, at 36 dpi.
QImage rendered(const QString& file, const QString& folder)
{
    const QString stem = QDir(folder).filePath(QFileInfo(file).completeBaseName());
    runTool({"pdftoppm", "-r", "36", "-png", "-singlefile", file.toStdString(), stem.toStdString()});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))) / 3.0;
        }
    return sum / (a.width() * a.height());
}

}  // namespace

class TabCopiesTest : public SavingTest {
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        ZQTools::setURLOpener([this](const QUrl& url) { opened << url.toLocalFile(); });
    }
    void TearDown() override
    {
        ZQTools::setURLOpener({});
        SavingTest::TearDown();
    }
    std::shared_ptr<ZQMainViewController> openReport()
    {
        fixtures.writeFile("report.pdf", markedPageWithImages());
        return openShown(path("report.pdf"));
    }
    QStringList opened;
};

// The flattened copy draws the marks into the page and keeps none; the chosen file is replaced
// only by a finished copy, and one that cannot be written is reported with the old file intact.
TEST_F(TabCopiesTest, FlattenedCopyLooksLikeTheOriginalAndHasNoMarks)
{
    const auto tab = openReport();
    ASSERT_TRUE(tab);
    QTemporaryDir out;
    const QString existing = QDir(out.path()).filePath(QStringLiteral("old.pdf"));
    QFile(existing).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        QString target;
        bool written;
    };
    const Case cases[] = {
        {"new file", QDir(out.path()).filePath(QStringLiteral("report_flatten.pdf")), true},
        {"over an old file", existing, true},
        {"read-only folder", QDir(unwritableFolder()).filePath(QStringLiteral("x.pdf")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels->filePanels = {c.target};
        panels->fileRequests.clear();
        prompts->alerts.clear();
        opened.clear();
        tab->saveAsFlattenedPDFAction();
        ASSERT_EQ(panels->fileRequests.size(), 1);
        EXPECT_EQ(panels->fileRequests[0].nameFieldValue, "report_flatten.pdf");
        EXPECT_EQ(panels->fileRequests[0].directory, QFileInfo(path("report.pdf")).absolutePath());
        EXPECT_FALSE(panels->fileRequests[0].accessoryCheckBoxTitle.isEmpty());
        EXPECT_EQ(prompts->alerts.size(), c.written ? 0 : 1);
        EXPECT_EQ(QFileInfo::exists(c.target), c.written);
        if (!c.written)
            continue;
        EXPECT_EQ(runTool({"qpdf", "--check", c.target.toStdString()}).exitCode, 0);
        EXPECT_EQ(annotationCount(c.target), 0);
        // Revealed in the file manager (its folder opens where no file manager answers).
        EXPECT_EQ(opened, QStringList{out.path()});
        const QImage before = rendered(path("report.pdf"), out.path()), after = rendered(c.target, out.path());
        EXPECT_LT(meanDifference(before, after), 3.0);
        // The square's left edge (x 202, y 550 in page space) is drawn red in both.
        for (const QImage& page : {before, after}) {
            const QRgb edge = page.pixel(101, 121);
            EXPECT_TRUE(qRed(edge) > 180 && qGreen(edge) < 100) << qRed(edge) << "," << qGreen(edge) << "," << qBlue(edge);
        }
    }
    // The old file stands as it was; no temporary file is left beside it.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".old.pdf")).size(), 0);
    // The tab keeps its mark as an object.
    EXPECT_EQ(tab->document()->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}).size(), 1u);
}

// Where no program can show folders (xdg-open finds no method), the flattened copy is still
// written and nothing claims a failure: no box about the folder that could not be shown.
TEST_F(TabCopiesTest, AWrittenCopyIsNotFollowedByABoxAboutTheFolder)
{
    const auto tab = openReport();
    ASSERT_TRUE(tab);
    const orlotest::DesktopOpener opener(4);
    ZQTools::setURLOpener({});
    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("report_flatten.pdf"));
    panels->filePanels = {target};
    tab->saveAsFlattenedPDFAction();
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(waitUntil([&] { return opener.asked(); }, 5000))
        << "the folder is offered to the desktop";
    QTest::qWait(500);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && widget->objectName() == QLatin1String("ZQNoFileManagerAlert"));
    EXPECT_TRUE(prompts->alerts.isEmpty());
}

// The three share copies hold the document as shown, each in a private folder, and leave the
// document's own marks alone.
TEST_F(TabCopiesTest, ShareCopiesAreTheDocumentAsShown)
{
    const auto tab = openReport();
    ASSERT_TRUE(tab);
    edit(*tab);
    QStringList offered;
    tab->sharePicker = [&offered](const QString& file, QWidget*) { offered << file; };
    using Form = ZQMainViewController::ShareForm;
    struct Case {
        Form form;
        const char* name;
        int annotations;
    };
    const Case cases[] = {
        {Form::current, "report.pdf", 1},
        {Form::flattened, "report_flatten.pdf", 0},
        {Form::withoutAnnotations, "report.pdf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offered.clear();
        tab->shareDocument(c.form);
        ASSERT_EQ(offered.size(), 1);
        const QString file = offered[0];
        EXPECT_EQ(QFileInfo(file).fileName(), c.name);
        EXPECT_EQ(modeOf(QFileInfo(file).path()), 0700);
        EXPECT_EQ(annotationCount(file), c.annotations);
        EXPECT_EQ(rotationOf(file), 90);
        EXPECT_NE(file, path("report.pdf"));
        QDir(QFileInfo(file).path()).removeRecursively();
    }
    EXPECT_EQ(tab->document()->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}).size(), 1u);
    EXPECT_TRUE(prompts->alerts.isEmpty());
}

// A share copy that cannot be written is reported, whichever copy it is, and nothing is offered.
TEST_F(TabCopiesTest, AShareCopyNotWrittenIsReported)
{
    const auto tab = openReport();
    ASSERT_TRUE(tab);
    edit(*tab);
    QStringList offered;
    tab->sharePicker = [&offered](const QString& file, QWidget*) { offered << file; };
    using Form = ZQMainViewController::ShareForm;
    for (const Form form : {Form::current, Form::flattened, Form::withoutAnnotations}) {
        SCOPED_TRACE(int(form));
        prompts->alerts.clear();
        {
            const FileSizeLimit full(100);
            tab->shareDocument(form);
        }
        EXPECT_TRUE(offered.isEmpty());
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("The copy to share could not be written."));
    }
}

// Every image of the document goes into the folder named, one file each, counted against
// poppler's list, and the count shows as a toast; a folder that cannot be made is reported and
// the sheet stays for another choice; once written, the sheet goes.
TEST_F(TabCopiesTest, ExtractedImagesAreCountedAndAFolderNotMadeIsReported)
{
    const auto tab = openReport();
    ASSERT_TRUE(tab);
    tab->extractImages();
    ZQExtractImageWindowController* sheet = tab->extractImageWindowController();
    ASSERT_TRUE(sheet);
    QStringList revealed;
    sheet->revealFolder = [&revealed](const QString& folder) { revealed << folder; };
    sheet->customPageButton_Action(sheet->allPageButton);

    const QString blocked = QDir(unwritableFolder()).filePath(QStringLiteral("images"));
    panels->filePanels = {blocked};
    sheet->extractImageButton_Action();
    EXPECT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }, 2000));
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("The folder for the images could not be created."));
    EXPECT_TRUE(revealed.isEmpty());
    ASSERT_TRUE(tab->extractImageWindowController());

    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("report_Extract Images"));
    panels->filePanels = {target};
    sheet->extractImageButton_Action();
    ASSERT_TRUE(waitUntil([&] { return !revealed.isEmpty(); }, 2000));
    EXPECT_EQ(revealed, QStringList{target});
    const std::string listed = runTool({"pdfimages", "-list", path("report.pdf").toStdString()}).output;
    const int images = int(std::count(listed.begin(), listed.end(), '\n')) - 2;
    ASSERT_EQ(images, 2);
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), images);
    ASSERT_TRUE(tab->componentMessageView());
    EXPECT_EQ(tab->componentMessageView()->properties()->title.value_or(QString()), QStringLiteral("Images extracted: 2"));
    EXPECT_EQ(prompts->alerts.size(), 1);
    // The closed sheet goes, and its preview's document with it.
    EXPECT_TRUE(waitUntil([&] { return !tab->extractImageWindowController(); }, 2000));
}

// Every page's images at once: the folder proposed after the file, made when missing, every
// picture of the file on disk written into it under an indeterminate progress sheet, its place
// shown and the count told; a folder that cannot be made writes nothing and says so.
TEST_F(TabCopiesTest, AllImagesAtOnceGoIntoTheFolderNamed)
{
    const auto tab = openReport();
    ASSERT_TRUE(tab);
    QList<QUrl> revealed;
    ZQTools::setURLOpener([&revealed](const QUrl& url) { revealed.append(url); });
    const std::shared_ptr<void> restore(nullptr, [](void*) { ZQTools::setURLOpener({}); });

    panels->filePanels = {QDir(unwritableFolder()).filePath(QStringLiteral("images"))};
    prompts->alerts.clear();
    tab->extractImageActionWithNum(1);
    ASSERT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }, 2000));
    EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("No images were extracted from the chosen pages."));
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_FALSE(tab->extractImageWindowController());

    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("deeper/report_Extract Images"));
    panels->filePanels = {target};
    prompts->alerts.clear();
    tab->extractImageActionWithNum(1);
    ASSERT_TRUE(waitUntil([&] { return !revealed.isEmpty(); }, 2000));
    EXPECT_TRUE(prompts->alerts.isEmpty());
    ASSERT_TRUE(tab->progressSheet());
    EXPECT_TRUE(tab->progressSheet()->_indeterminate);
    EXPECT_EQ(tab->progressSheet()->_message, QStringLiteral("Extracting all pictures......"));
    EXPECT_FALSE(tab->isSavingIndicatorShown());
    const std::string listed = runTool({"pdfimages", "-list", path("report.pdf").toStdString()}).output;
    ASSERT_EQ(int(std::count(listed.begin(), listed.end(), '\n')) - 2, 2);
    const QStringList files = QDir(target).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(QStringLiteral("report_Page"))) << file.toStdString();
    EXPECT_EQ(tab->componentMessageView()->properties()->title.value_or(QString()), QStringLiteral("Images extracted: 2"));
}

// The file gone from disk, or a document that withholds changes, is answered by its alert and no
// sheet.
TEST_F(TabCopiesTest, ExtractionAsksForItsFileAndChangeRights)
{
    struct Case {
        const char* name;
        bool restricted;
        QString message;
    };
    const Case cases[] = {
        {"file gone", false, QStringLiteral("report.pdf File Not Exist")},
        {"changes withheld", true, QStringLiteral("This is a secured document. Editing is not permitted.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures.writeFile("report.pdf", markedPageWithImages());
        QString file = path("report.pdf");
        if (c.restricted)
            file = QString::fromStdString(fixtures.encrypt(file.toStdString(), "report-restricted.pdf", "", "owner", 256,
                                                           {"--modify=none"}).string());
        const auto tab = openShown(file);
        ASSERT_TRUE(tab);
        if (!c.restricted) {
            ASSERT_TRUE(QFile::remove(file));
        }
        prompts->alerts.clear();
        tab->extractImages();
        EXPECT_FALSE(tab->extractImageWindowController());
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_EQ(prompts->alerts[0].message, c.message);
    }
}
