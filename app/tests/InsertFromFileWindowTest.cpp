// The insert-from-file sheet: the page choices a file offers, the alert for a range that names
// no page, files chosen with "Browse" (also a locked one), and the organiser inserting the choice.

#include "PageEditsTestSupport.h"

#include "DocumentTestSupport.h"
#include "platform/DocumentController.h"

#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQNOrganiserServices.h"
#include "pages/ZQNPDFInsertPDFWindowController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace organisertest;

namespace {

using Window = ZQNPDFInsertPDFWindowController;

// The sheet has two ways out: pdfCallback for a file it read as a PDF, with the chosen pages, and
// fileCallback for other files, with just the path. Both store the index and add to calls, so a
// test can tell which one ran by looking at picked and pickedPath.
class InsertFromFileWindowTest : public ::testing::Test {
protected:
    void SetUp() override { orlo::DocumentController::shared().setPrompts(prompts); }
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    // Without a file the sheet opens empty, and the test brings one in later through the panel
    // hook or fileChosen().
    std::unique_ptr<Window> open(const std::optional<QString>& file, const std::set<int64_t>& selection = {})
    {
        auto window = std::make_unique<Window>();
        window->orgDocument = target;
        window->insertFilePath = file;
        window->selectionIndexPaths = selection;
        window->pdfCallback = [this](ZQNFileAttribute attribute, int64_t index) {
            picked = attribute;
            // The parameter hides the member of the same name, hence this->.
            this->index = index;
            ++calls;
        };
        window->fileCallback = [this](const QString& path, int64_t index) {
            pickedPath = path;
            this->index = index;
            ++calls;
        };
        window->window();
        return window;
    }
    QString pdf(const std::string& name, int pages) { return qs(folder.makePdf(name, pages)); }
    static QStringList items(QComboBox* select)
    {
        QStringList all;
        for (int i = 0; i < select->count(); ++i)
            all << select->itemText(i);
        return all;
    }

    orlo::test::FixtureFolder folder;
    // Members are initialised in the order they are declared, so folder has to stay above target,
    // which writes its PDF there.
    std::shared_ptr<TPDFDocument> target = TPDFDocument::createWithURL(qs(folder.makePdf("Target.pdf", 8)));
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::optional<ZQNFileAttribute> picked;
    QString pickedPath;
    int64_t index = -1;
    int calls = 0;
};

TEST_F(InsertFromFileWindowTest, APdfOffersThePageChoicesItHas)
{
    struct RangeCase {
        const char* name;
        int pages;
        QStringList items;
        int chosen;
        QString typed;
        int64_t pagesType;
        QList<int64_t> numbers;
    };
    const QStringList four = {"All Pages", "Odd Pages Only", "Even Pages Only", "e.g. 1,3-5,10"};
    // The choices depend on the page count: a file of one page has no even pages, so that entry is
    // left out and the typed range moves from index 3 to 2.
    const std::vector<RangeCase> cases = {
        {"all of three", 3, four, 0, "", ZQNFileAttribute::allPage, {1, 2, 3}},
        {"odd of three", 3, four, 1, "", ZQNFileAttribute::oddPage, {1, 3}},
        {"even of two", 2, four, 2, "", ZQNFileAttribute::evenPage, {2}},
        {"typed of three", 3, four, 3, "2-3", ZQNFileAttribute::custom, {2, 3}},
        {"typed of one", 1, {"All Pages", "Odd Pages Only", "e.g. 1,3-5,10"}, 2, "1", ZQNFileAttribute::custom,
         {1}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = open(pdf(std::string(c.name) + ".pdf", c.pages));
        EXPECT_TRUE(window->pageRangeSelect->isEnabled());
        EXPECT_EQ(items(window->pageRangeSelect), c.items);
        window->pageRangeSelect->setCurrentIndex(c.chosen);
        // setCurrentIndex() doesn't send activated(), which the sheet would get from a user's
        // pick, so it is sent by hand before the check that the box has become editable.
        emit window->pageRangeSelect->activated(c.chosen);
        // The box takes text just while the typed range is chosen; typedRangeIndex() gives its
        // place for the file at hand.
        EXPECT_EQ(window->pageRangeSelect->isEditable(), c.chosen == window->typedRangeIndex());
        if (window->pageRangeSelect->isEditable()) {
            EXPECT_EQ(window->pageRangeSelect->lineEdit()->placeholderText(), "e.g. 1,3-5,10");
            QTest::keyClicks(window->pageRangeSelect->lineEdit(), c.typed);
        }
        ASSERT_TRUE(window->insertButtonClicked());
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->pagesType, c.pagesType);
        // Page numbers count from 1 here, unlike the insertion index: the even page of a file with
        // two pages is 2.
        EXPECT_EQ(picked->fetchSelectPages(), c.numbers);
        // Without this a case whose callback never ran would pass ASSERT_TRUE(picked) on the
        // previous case's value.
        picked.reset();
    }
}

TEST_F(InsertFromFileWindowTest, ARangeThatNamesNoPageKeepsTheSheetOpen)
{
    auto window = open(pdf("Short.pdf", 3));
    window->pageRangeSelect->setCurrentIndex(3);
    emit window->pageRangeSelect->activated(3);
    // A well-formed range, but the file ends at page 3, so it names nothing that could be
    // inserted.
    QTest::keyClicks(window->pageRangeSelect->lineEdit(), "9");
    EXPECT_FALSE(window->insertButtonClicked());
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "Short.pdf " + Window::kInvalidRange);
    EXPECT_EQ(calls, 0);
}

TEST_F(InsertFromFileWindowTest, OtherFilesGoBackAsTheirPathAfterTheLastSelectedPage)
{
    const QString upper = pdf("UPPER.PDF", 2);
    auto window = open(std::nullopt, {1, 4, 6});
    EXPECT_FALSE(window->insertButton->isEnabled());
    EXPECT_TRUE(window->position->pageRadioButton->isChecked());
    // The last selected index, 6, is page 7; inserting after it gives index 7, still inside the 8
    // pages of the target.
    EXPECT_EQ(window->position->pageNumInput->value(), 7);
    // "Browse" with a capital extension: not read as a PDF here.
    window->chooseFile = [&](QWidget*) { return std::optional<QString>(upper); };
    window->selectFileInput->click();
    EXPECT_EQ(window->fileNameInput->text(), upper);
    // There are no page choices for a file not read as a PDF, but it can still be inserted as a
    // whole.
    EXPECT_FALSE(window->pageRangeSelect->isEnabled());
    EXPECT_TRUE(window->insertButton->isEnabled());
    ASSERT_TRUE(window->insertButtonClicked());
    EXPECT_EQ(pickedPath, upper);
    EXPECT_EQ(index, 7);
}

TEST_F(InsertFromFileWindowTest, ALockedFileAsksForItsPasswordAfterThePanel)
{
    const QString locked = qs(folder.encrypt(folder.makePdf("Plain.pdf", 4), "Locked.pdf", "open", "owner", 256));
    auto window = open(std::nullopt);
    std::vector<QString> asked;
    // Takes the place of the password dialog. The answer function returns whether the password
    // opened the file, so a wrong one can be followed by another try in the same prompt.
    window->filePasswordPrompt = [&](QWidget*, const QString& path, int, std::function<bool(bool, const QString&)> answer) {
        asked.push_back(path);
        EXPECT_FALSE(answer(true, QStringLiteral("wrong")));
        EXPECT_TRUE(answer(true, QStringLiteral("owner")));
    };
    window->fileChosen(locked);
    // The prompt must not come from within fileChosen(); it follows later, which is what the wait
    // is for.
    EXPECT_TRUE(asked.empty());
    waitFor(700);
    EXPECT_EQ(asked, std::vector<QString>{locked});
    ASSERT_TRUE(window->insertDocument);
    EXPECT_FALSE(window->insertDocument->isLocked());
    // The choices are filled in once the file is unlocked: its four pages include even ones, so
    // there are four entries.
    EXPECT_EQ(items(window->pageRangeSelect).size(), 4);
}

// The open panel, answered by the test.
struct PanelAnswers : ZQNOrganiserServices {
    QStringList chosen;
    // Returns the prepared files whatever kinds the caller asks for, so no panel opens.
    QStringList chooseFiles(QWidget*, const QStringList&, bool) override { return chosen; }
};

TEST(InsertFromFile, TheOrganiserInsertsThePagesTheSheetChose)
{
    LetteredOrganiser o("ABC");
    auto panel = std::make_shared<PanelAnswers>();
    panel->chosen = {qs(o.folder.makePdfFromPages("Source.pdf", letterPages("VWXYZ")))};
    // The services are shared by the process and asked during insertFromPDFAction(). They are
    // taken back right after it, since the open sheet already has its file.
    ZQNOrganiserServices::setShared(panel);
    o.view()->selectItems({0});
    o.grid->insertFromPDFAction();
    ZQNOrganiserServices::setShared(nullptr);
    auto* sheet = qobject_cast<ZQNPDFInsertPDFWindowController*>(o.grid->lastSheet.data());
    ASSERT_TRUE(sheet);
    sheet->pageRangeSelect->setCurrentIndex(1);
    ASSERT_TRUE(sheet->insertButtonClicked());
    // The odd pages of VWXYZ are V, X and Z. They go in after A, in their order, and take indices
    // 1 to 3, which become the selection.
    EXPECT_EQ(o.order(), "AVXZBC");
    EXPECT_EQ(o.view()->selectionIndexPaths(), (std::set<int64_t>{1, 2, 3}));
    EXPECT_EQ(o.owner.insertedDocuments, 1);
    // The three pages went in as one insertion, so a single undo takes them out together.
    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABC");

    // An image goes in through the file insertion.
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = qs(o.folder.file("shot.png"));
    ASSERT_TRUE(image.save(png));
    o.grid->showInsertPDFWindow(png, std::nullopt);
    // Fetched again because lastSheet now refers to the sheet just opened for the image.
    sheet = qobject_cast<ZQNPDFInsertPDFWindowController*>(o.grid->lastSheet.data());
    ASSERT_TRUE(sheet);
    sheet->position->firstRadioButton->click();
    ASSERT_TRUE(sheet->insertButtonClicked());
    // The image becomes a page without a letter, shown as an underscore, at the front. The saved
    // file is counted as well: three lettered pages and this one make 4.
    EXPECT_EQ(o.order(), "_ABC");
    EXPECT_EQ(pdfinfoPages(o.saved()), 4);
}

}  // namespace
