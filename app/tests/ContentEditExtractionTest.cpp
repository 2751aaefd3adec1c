// Replacing and extracting pictures of content-editing image areas through scripted panels.
#include "ContentEditTestSupport.h"

#include "pdfview/ZQImageExtraction.h"

#include <QDir>
#include <QFile>

using namespace contentedittest;

namespace {

// Scripted answers wait in prompts->filePanels, and a test queues one before it calls the command
// that asks for a panel. The outcome is then read in three places: the requests recorded in
// prompts->fileRequests, the paths collected in revealed, and the files on disk, which are
// identified by their content or by external PDF tools. Selection comes first, because the
// commands work on the selected picture areas and pass over text. The naming rule for new folders
// is tested last, without a page view.
class ContentEditExtractionTest : public ContentEditFixture {
protected:
    // Joins standard output and standard error, so a tool's complaint also shows up in the text of
    // a failed check. A program that cannot be started yields no output, which makes the
    // contains() checks fail.
    QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        return QString::fromLatin1(process.readAllStandardOutput() + process.readAllStandardError());
    }
};

TEST_F(ContentEditExtractionTest, SeveralPicturesGoIntoANewNumberedFolder)
{
    open("report.pdf", 3);
    // The page index counts from zero and the file names from one, so index 2 gives "page3".
    view.setCurrentPageIndex(2);
    const QString destination = qs(folder.file("out"));
    // With report_extract and report_extract1 both taken, the next free name is report_extract2.
    QDir().mkpath(destination + "/report_extract");
    QDir().mkpath(destination + "/report_extract1");
    // The paragraph between the pictures uses up no number: the three files are still numbered 1,
    // 2, 3.
    select({picture(0), picture(1), paragraph(), picture(2)});
    prompts->filePanels.push_back(destination);
    view.extractSelectedImages("png");
    const QString made = destination + "/report_extract2";
    const QStringList expected{made + "/report_page3_1.png", made + "/report_page3_2.png", made + "/report_page3_3.png"};
    EXPECT_EQ(revealed, expected);
    // Three pictures lead to a single panel, and it asks for a folder instead of a file name.
    ASSERT_EQ(prompts->fileRequests.size(), 1);
    EXPECT_TRUE(prompts->fileRequests.front().chooseDirectories);
    for (const QString& file : expected)
        EXPECT_EQ(identifiedFormat(file), "PNG") << file.toStdString();
    // Each at the picture's own resolution, not one pixel per point.
    EXPECT_EQ(QImage(expected.back()).size(), QSize(80, 40));
}

TEST_F(ContentEditExtractionTest, OnePictureIsEncodedAsItsExtensionSays)
{
    for (const char* type : {"jpg", "png"}) {
        SCOPED_TRACE(type);
        const QString target = qs(folder.file(std::string("single.") + type));
        select({picture(0)});
        prompts->filePanels.push_back(target);
        // Emptied in each round, so the path from the jpg round cannot mix with the one from the
        // png round.
        revealed.clear();
        view.extractSelectedImages(type);
        // The panel's suggested name is built from the type alone. The file itself goes where the
        // panel's answer points.
        EXPECT_EQ(prompts->fileRequests.back().nameFieldValue, QStringLiteral("Untitled.") + type);
        EXPECT_EQ(revealed, QStringList{target});
        EXPECT_EQ(identifiedFormat(target), type == std::string("jpg") ? "JPEG" : "PNG");
    }
}

TEST_F(ContentEditExtractionTest, SavingOverAFileReplacesItOnlyWhenTheWriteSucceeds)
{
    const QString target = qs(folder.file("old.png"));
    {
        // The inner block destroys the QFile, which flushes and closes it before the command
        // writes to the same path.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's old file");
    }
    select({picture(0)});
    prompts->filePanels.push_back(target);
    view.extractSelectedImages("png");
    EXPECT_EQ(identifiedFormat(target), "PNG");

    // An extension no writer knows: the old file stays and the user is told.
    const QString unknown = qs(folder.file("old.xyz"));
    {
        QFile old(unknown);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    prompts->filePanels.push_back(unknown);
    // Only the increase is checked below, so alerts from earlier steps do not matter.
    const qsizetype alertsBefore = prompts->alerts.size();
    revealed.clear();
    view.extractSelectedImages("xyz");
    QFile kept(unknown);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(prompts->alerts.size(), alertsBefore + 1);
    // Looks for leftovers of the failed write: names that go on after ".xyz", and dot files, which
    // need QDir::Hidden to be listed. The kept old.xyz matches neither pattern.
    EXPECT_TRUE(QDir(qs(folder.file(""))).entryList({"*.xyz.*", ".*xyz*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ContentEditExtractionTest, PDFFormKeepsThePicturesPixels)
{
    const QString target = qs(folder.file("picture.pdf"));
    select({picture(0)});
    prompts->filePanels.push_back(target);
    view.extractSelectedImages("pdf");
    ASSERT_EQ(revealed, QStringList{target});
    EXPECT_EQ(prompts->fileRequests.back().allowedExtensions, QStringList{"pdf"});
    EXPECT_TRUE(run("qpdf", {"--check", target}).contains("No syntax or stream encoding errors"));
    // The row looked for reads page 1, image 0, 80 by 40 pixels. The picture covers 100 by 50
    // points, so a picture redrawn at one pixel per point would not match.
    const QString images = run("pdfimages", {"-list", target});
    EXPECT_TRUE(images.contains(QRegularExpression(R"(\s1\s+0\s+image\s+80\s+40\s)"))) << images.toStdString();
    // The page is the picture's size in points.
    EXPECT_TRUE(run("pdfinfo", {target}).contains("100 x 50 pts")) << run("pdfinfo", {target}).toStdString();
}

TEST_F(ContentEditExtractionTest, CancelNothingSelectedAndOtherTypes)
{
    // Nothing selected: no panel.
    select({paragraph()});
    view.extractSelectedImages("png");
    EXPECT_TRUE(prompts->fileRequests.isEmpty());
    // Cancelled: nothing written or shown.
    select({picture(0), picture(1)});
    // No answer was queued for this panel, which is how a test plays Cancel.
    view.extractSelectedImages("png");
    EXPECT_EQ(prompts->fileRequests.size(), 1);
    EXPECT_TRUE(revealed.isEmpty());
    // "PDF" in capitals is an image extension, not the PDF form.
    select({picture(0)});
    prompts->filePanels.push_back(qs(folder.file("capital.PDF")));
    view.extractSelectedImages("PDF");
    // The PDF form limits the panel to "pdf", so an empty list shows that the other route was
    // taken.
    EXPECT_TRUE(prompts->fileRequests.back().allowedExtensions.isEmpty());
}

TEST_F(ContentEditExtractionTest, ReplacingGivesEverySelectedPictureTheChosenFile)
{
    QImage green(30, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString file = qs(folder.file("green.png"));
    ASSERT_TRUE(green.save(file));
    QWidget main;
    main.show();
    QApplication::setActiveWindow(&main);
    select({picture(0), picture(1)});
    prompts->filePanels.push_back(file);
    view.replaceSelectedImages();
    drain();
    EXPECT_EQ(prompts->fileRequests.back().allowedExtensions, (QStringList{"png", "jpg"}));
    // The pictures are found again by a point inside each one, not by the index they were selected
    // with. (100, 175) is the centre of the first, whose frame is 50, 150, 100 by 50.
    for (const QPointF at : {QPointF(100, 175), QPointF(230, 165)}) {
        const auto replaced = pictureAt(at);
        ASSERT_TRUE(replaced);
        const QImage shown = *replaced->thumbnailImage();
        EXPECT_GT(shown.pixelColor(shown.width() / 2, shown.height() / 2).green(), 200) << at.x();
    }
    ASSERT_TRUE(pictureAt(QPointF(320, 260)));
    const QImage untouched = *pictureAt(QPointF(320, 260))->thumbnailImage();
    // The third picture was not selected. Pure green has no red in it, so a strong red near the
    // left edge proves that its content stayed.
    EXPECT_GT(untouched.pixelColor(2, untouched.height() / 2).red(), 200);
}

TEST(ImageExtractionTest, ExtractFolderNames)
{
    orlo::test::FixtureFolder folder;
    const QString root = qs(folder.file(""));
    EXPECT_EQ(ZQImageExtraction::uniqueExtractFolder(root, "a"), QDir(root).filePath("a_extract"));
    QDir().mkpath(root + "/a_extract");
    QDir().mkpath(root + "/a_extract1");
    QFile(root + "/a_extract2").open(QIODevice::WriteOnly);  // a file takes the name too
    EXPECT_EQ(ZQImageExtraction::uniqueExtractFolder(root, "a"), QDir(root).filePath("a_extract3"));
    // An empty document name gets no substitute: the suffix alone becomes the folder name.
    EXPECT_EQ(ZQImageExtraction::uniqueExtractFolder(root, ""), QDir(root).filePath("_extract"));
}

}  // namespace
