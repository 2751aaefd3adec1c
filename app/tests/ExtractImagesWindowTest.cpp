// The extract-images sheet: its page choices, the folder it proposes and makes, the files the
// pictures land in (checked against pdfimages), the temporary copy it removes; and the picture
// panel's accessory.

#include "SavingTestSupport.h"

#include "convert/ZQExtractImageWindowController.h"
#include "shell/ZQDataManager.h"
#include "stamps/ZQPDFSignatureImageView.h"
#include "widgets/ZQImageAccessoryController.h"

#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "navigation/ComponentPagination.h"
#include "support/FixtureFolder.h"
#include "view/TPDFView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;

// Writes a one-colour binary PPM and returns its path; the stream closes on return, so the file is
// complete when the caller hands it on. The red byte depends on the width and keeps its low eight
// bits: width 4 gives 160, width 7 gives 280 and so 24.
std::string extractFixturePicture(const FixtureFolder& folder, const std::string& name, int w, int h)
{
    std::ofstream out(folder.file(name), std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int i = 0; i < w * h; ++i)
        out.put(char(40 * w)).put(char(h)).put(char(200));
    return folder.file(name).string();
}

// Five pages with one picture each (page n: n + 3 pixels wide), the second with two.
QString extractFixturePages(const FixtureFolder& folder)
{
    std::vector<std::string> pages;
    for (int page = 1; page <= 5; ++page) {
        const std::string picture = extractFixturePicture(folder, "p" + std::to_string(page) + ".ppm", page + 3, 4);
        std::string content = "%%MediaBox 0 0 200 200\n%%Image A " + picture + "\nq 80 0 0 40 10 10 cm /A Do Q\n";
        // The second picture is 3 by 9 pixels and drawn 30 by 90, clear of the first, so this page
        // must yield two files where the others yield one.
        if (page == 2)
            content = "%%MediaBox 0 0 200 200\n%%Image A " + picture + "\n%%Image B " + extractFixturePicture(folder, "extra.ppm", 3, 9)
                      + "\nq 80 0 0 40 10 10 cm /A Do Q\nq 30 0 0 90 100 100 cm /B Do Q\n";
        pages.push_back(content);
    }
    return QString::fromStdString(folder.makePdfFromPages("Report.pdf", pages).string());
}

// Takes a one-based page. The listing has two heading lines and then a line per picture, so page 2
// prints four lines and gives 2. If the tool prints nothing the result is -2, not 0.
int imagesOnPage(const QString& file, int page)
{
    const std::string p = std::to_string(page);
    const std::string out = runTool({"pdfimages", "-list", "-f", p, "-l", p, file.toStdString()}).output;
    return int(std::count(out.begin(), out.end(), '\n')) - 2;
}

// Sorted by name so that the result can be compared with a sorted list of expected names.
QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// The panels of the shell tests; an open panel's accessory button answers `tickAccessory`.
class ExtractPrompts : public savingtest::PanelPrompts {
public:
    bool tickAccessory = false;
    // The accessory is answered before the panel itself, so the tick is already known when the
    // chosen path or the cancellation arrives. Requests without an accessory leave the callback
    // empty, and calling an empty std::function would throw.
    void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
    {
        if (request.accessoryAnswer)
            request.accessoryAnswer(tickAccessory);
        PanelPrompts::runOpenPanel(request, std::move(answer));
    }
};

// Gives each test a fresh five-page file and installs recording prompts in the shared document
// controller, which TearDown clears again so that they don't leak into other tests. A test may
// point `file` elsewhere, but must do so before calling sheet(), which copies the path.
class ExtractImagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<ExtractPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        file = extractFixturePages(folder);
    }
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    // A sheet on the file, loaded and opened on `current` as the document window opens it.
    std::unique_ptr<ZQExtractImageWindowController> sheet(int64_t current = 0)
    {
        // The path and the zero-based page are set before window(), which loads the sheet from
        // them; the page choice is made last, on the loaded buttons. The reveal callback captures
        // the fixture and records the folder in place of opening it.
        auto made = std::make_unique<ZQExtractImageWindowController>();
        made->docPath = file;
        made->currentPage = current;
        made->revealFolder = [this](const QString& path) { revealed << path; };
        made->window();
        made->customPageButton_Action(made->currentPageButton);
        return made;
    }

    FixtureFolder folder;
    QString file;
    std::shared_ptr<ExtractPrompts> prompts;
    QStringList revealed;
};

TEST_F(ExtractImagesWindowTest, OpensOnTheCurrentPageWithTheRangeFieldOff)
{
    const auto shown = sheet(2);
    // Choice 4 is the current page and 3, further down, the custom range. The sheet was given
    // zero-based page 2, which the pagination shows as 3.
    EXPECT_EQ(shown->selectPagesIndex, 4);
    EXPECT_TRUE(shown->customInput->properties()->isDisabled);
    EXPECT_EQ(shown->currentPageButton->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_EQ(shown->paginationView->properties()->currentIndex, 3);
    EXPECT_EQ(shown->paginationView->properties()->totalCount, 5);
    EXPECT_EQ(shown->customInput->properties()->regexString, QStringLiteral("0123456789,-"));
    EXPECT_EQ(shown->titleLabel->text(), QStringLiteral("Extract Images"));
    // The pagination moves the preview.
    shown->paginationView->properties()->currentIndex = 5;
    // The test makes the pagination's callback itself after setting the number; one-based 5 must
    // land on document index 4.
    shown->componentPaginationDidValueChangedWithPagination(shown->paginationView);
    EXPECT_EQ(shown->preViewPDFView->document()->indexForPage(shown->preViewPDFView->currentPage()), 4u);
    shown->customPageButton_Action(shown->customPageButton);
    EXPECT_EQ(shown->selectPagesIndex, 3);
    EXPECT_FALSE(shown->customInput->properties()->isDisabled);
}

TEST_F(ExtractImagesWindowTest, ChosenPagesAndTheirPictureFiles)
{
    struct Case {
        const char* choice;
        const char* range;
        std::set<uint64_t> pages;
    };
    // Ranges are typed one-based and come back as zero-based indexes: "1,3-4" gives 0, 2 and 3.
    // "5,2" shows that descending order is accepted, and "current" gives 3 because the sheet is
    // opened on index 3.
    const Case cases[] = {
        {"all", "", {0, 1, 2, 3, 4}},
        {"odd", "", {0, 2, 4}},
        {"even", "", {1, 3}},
        {"current", "", {3}},
        {"custom", "1,3-4", {0, 2, 3}},
        {"custom", "5,2", {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.range);
        const auto shown = sheet(3);
        const std::string choice = c.choice;
        ComponentRadio* radio = choice == "all"    ? shown->allPageButton
                                : choice == "odd"  ? shown->oddPageButton
                                : choice == "even" ? shown->evenPageButton
                                : choice == "current" ? shown->currentPageButton
                                                      : shown->customPageButton;
        shown->customPageButton_Action(radio);
        shown->customInput->properties()->text = QString::fromLatin1(c.range);
        EXPECT_EQ(shown->selectedPageIndexes(), c.pages);

        // Each case gets its own folder name, such as "out-custom5,2". A name already in use would
        // send the pictures to a numbered neighbour and break the comparison with `target`.
        const QString target = QString::fromStdString(folder.file(std::string("out-") + c.choice + c.range).string());
        // The answer has to be queued before the extraction asks for it.
        prompts->filePanels.push_back(target);
        revealed.clear();
        shown->extractImageButton_Action();
        // Lets work posted to the event loop run before the results are checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(revealed, QStringList{target});
        QStringList expected;
        int listed = 0;
        // File names count pages and pictures from one, so index 1 with its two pictures expects
        // Report_Page2_1.png and Report_Page2_2.png.
        for (const uint64_t page : c.pages) {
            const int count = imagesOnPage(file, int(page) + 1);
            listed += count;
            for (int image = 1; image <= count; ++image)
                expected << QStringLiteral("Report_Page%1_%2.png").arg(page + 1).arg(image);
        }
        expected.sort();
        EXPECT_EQ(folderFiles(target), expected);
        // Guards the comparison above: if pdfimages printed nothing, no names would be expected
        // and an empty folder would match, but `listed` would be negative and fail here.
        EXPECT_EQ(folderFiles(target).size(), listed);
    }
    // The panel proposes "<name>_Extract Images", numbered past what is there already.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).dir().filePath("Report_Extract Images")));
    // With the plain name and "(1)" both taken, the first free number is 2.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).dir().filePath("Report_Extract Images(1)")));
    const auto shown = sheet();
    // An empty answer stands for a cancelled panel; the request is still recorded, so the proposed
    // name can be read without extracting again.
    prompts->filePanels.push_back(std::nullopt);
    shown->extractImageButton_Action();
    ASSERT_FALSE(prompts->fileRequests.isEmpty());
    EXPECT_EQ(prompts->fileRequests.last().nameFieldValue, QStringLiteral("Report_Extract Images(2)"));
}

TEST_F(ExtractImagesWindowTest, BadRangesAndCancelledPanelsWriteNothing)
{
    // A range past the last page: the alert names the file, no panel opens.
    const auto shown = sheet();
    shown->customPageButton_Action(shown->customPageButton);
    shown->customInput->properties()->text = QStringLiteral("7-9");
    // Counting the requests beforehand shows that the bad range stops the extraction before a
    // panel is asked for.
    const qsizetype panels = prompts->fileRequests.size();
    shown->extractImageButton_Action();
    EXPECT_EQ(prompts->fileRequests.size(), panels);
    ASSERT_FALSE(prompts->alerts.isEmpty());
    EXPECT_EQ(prompts->alerts.last().message,
              QStringLiteral("Report.pdf Invalid page range or the page number is out of range. Please try again."));
    EXPECT_FALSE(shown->isCustomRangeValid());
    // Editing that ends on a bad range says so too; a good one stays quiet.
    const qsizetype alerts = prompts->alerts.size();
    shown->componentInputDidEndEditing(shown->customInput);
    EXPECT_EQ(prompts->alerts.size(), alerts + 1);
    shown->customInput->properties()->text = QStringLiteral("1-2");
    shown->componentInputDidEndEditing(shown->customInput);
    EXPECT_EQ(prompts->alerts.size(), alerts + 1);

    // A cancelled panel writes nothing and the sheet stays as it was.
    prompts->filePanels.push_back(std::nullopt);
    // The range is "1-2" by now, so the extraction gets past the range check and it is the
    // cancelled panel that ends it.
    shown->extractImageButton_Action();
    QCoreApplication::processEvents();
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(shown->selectPagesIndex, 3);

    // A chosen folder that exists already is never written into: the pictures get one beside it.
    const QString taken = QString::fromStdString(folder.file("taken").string());
    ASSERT_TRUE(QDir().mkpath(taken));
    prompts->filePanels.push_back(taken);
    shown->extractImageButton_Action();
    QCoreApplication::processEvents();
    EXPECT_TRUE(folderFiles(taken).isEmpty());
    EXPECT_EQ(revealed, QStringList{taken + "(1)"});
    // Pages 1 and 2 hold one and two pictures, which makes three files.
    EXPECT_EQ(folderFiles(taken + "(1)").size(), 3);
}

// Pages without pictures are reported, and the folder made for them is not left behind.
TEST_F(ExtractImagesWindowTest, PagesWithoutPicturesAreReported)
{
    // Replaces the fixture's file before the sheet is made, so the sheet loads two pages without
    // pictures.
    file = QString::fromStdString(folder.makePdf("Plain.pdf", 2).string());
    const auto shown = sheet();
    shown->customPageButton_Action(shown->allPageButton);
    const QString target = QString::fromStdString(folder.file("plain-images").string());
    prompts->filePanels.push_back(target);
    shown->extractImageButton_Action();
    QCoreApplication::processEvents();
    ASSERT_FALSE(prompts->alerts.isEmpty());
    EXPECT_EQ(prompts->alerts.last().message, QStringLiteral("No images were extracted from the chosen pages."));
    // The target didn't exist before the extraction, so its absence means that nothing of the
    // attempt remains on disk.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(ExtractImagesWindowTest, OnlyTheAppsOwnTemporaryCopyIsRemoved)
{
    const QString temporary = ZQDataManager::tempFolderURL(true).toLocalFile();
    // A folder with a unique name keeps this copy apart from whatever else lies in the shared
    // temporary folder, and lets the test check that the folder goes along with the file.
    const QString privateFolder = QDir(temporary).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    ASSERT_TRUE(QDir().mkpath(privateFolder));
    const QString inside = QDir(privateFolder).filePath("Report.pdf");
    const QString outside = QString::fromStdString(folder.file("Copy.pdf").string());
    ASSERT_TRUE(QFile::copy(file, inside));
    ASSERT_TRUE(QFile::copy(file, outside));
    // Both copies are flagged as temporary in their model, so the location alone tells them apart:
    // the flag must not be enough to delete a file outside the app's temporary folder.
    for (const QString& copy : {inside, outside}) {
        ZQExtractImageWindowController shown;
        shown.docPath = copy;
        ZQDocumentModel model;
        model._documentURL = copy;
        model.isTemporaryDirectory = true;
        shown.documentModel = model;
        shown.window();
        shown.cancleButton_Action();
    }
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(ExtractImagesWindowTest, ThePicturePanelCarriesTheRemoveBackgroundButton)
{
    const QStringList& types = ZQImageAccessoryController::supportedImageTypes();
    ASSERT_EQ(types.size(), 19);
    EXPECT_EQ(types.first(), QStringLiteral("jpg"));
    EXPECT_EQ(types.last(), QStringLiteral("pdf"));
    EXPECT_EQ(ZQPDFSignatureImageView::supportedImageTypes(), types);

    // The stamp's picture view asks with the accessory; ticking it ticks the view's own button.
    for (const bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        // The panel is cancelled in both rounds, so the tick must reach the view through the
        // accessory's own answer, without a picture being chosen.
        prompts->filePanels.push_back(std::nullopt);
        prompts->tickAccessory = tick;
        ZQPDFSignatureImageView view;
        view.selectPhoto();
        ASSERT_FALSE(prompts->fileRequests.isEmpty());
        // Refers into the recorded list, so it holds only until another panel request is added.
        const orlo::FilePanelRequest& asked = prompts->fileRequests.last();
        EXPECT_EQ(asked.accessoryCheckBoxTitle, QStringLiteral("Remove white background from image"));
        EXPECT_EQ(asked.allowedExtensions, types);
        EXPECT_FALSE(asked.allowsMultipleSelection);
        EXPECT_EQ(view.removeBGColor(), tick);
    }
}

}  // namespace
