// The home screen's insert sheet: blank pages and pages of another file put into a PDF file that
// is not open, where the user chose, and the owner password of a restricted file.

#include "PageEditsTestSupport.h"

#include "DocumentTestSupport.h"
#include "platform/DocumentController.h"

#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQPDFInsertWindowController.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace organisertest;

namespace {

using Window = ZQPDFInsertWindowController;

// Fixture for the insert sheet. Each test builds a target file with one letter per page, drives
// the sheet's own controls, then checks what the callback received and the page order read back
// from a saved copy.
class HomeInsertWindowTest : public ::testing::Test {
protected:
    // The document controller is shared by the whole program, so the scripted prompts go in before
    // each test and come out after it. Their alerts list then holds what the sheet told the user.
    void SetUp() override { orlo::DocumentController::shared().setPrompts(prompts); }
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    // window() does real work, and for a restricted target it already asks for the password, so
    // the callback is in place before it. The callback captures the fixture, so the sheet must not
    // be used after the test has ended.
    std::unique_ptr<Window> open(const QString& target)
    {
        auto window = std::make_unique<Window>(target);
        window->callback = [this](int result, const std::shared_ptr<TPDFDocument>& document,
                                  const std::optional<QString>&, const Window::Pages& pages, int64_t index) {
            EXPECT_EQ(result, 1);
            this->document = document;
            this->pages = pages.size();
            this->index = index;
            ++calls;
        };
        window->window();
        return window;
    }
    QString lettered(const std::string& name, const std::string& letters)
    {
        return qs(folder.makePdfFromPages(name, letterPages(letters)));
    }
    // Reads the order from a saved file, not from memory, so a document that cannot be written or
    // that qpdf rejects fails here too. The counter gives each save its own name. A blank page
    // comes back as an underscore.
    std::string orderOf(const std::shared_ptr<TPDFDocument>& changed)
    {
        const QString path = qs(folder.file("out" + std::to_string(++saves) + ".pdf"));
        EXPECT_TRUE(changed->writeToURL(path));
        EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
        return fileOrder(path);
    }
    // Range entries by index: 1 takes the odd pages, 2 the even ones, 3 a range typed into the
    // box. The click comes first because it switches the sheet from blank pages to the pages of a
    // file.
    static void fromPdf(Window& window, const QString& source, int range)
    {
        window.outputFolderButton->click();
        window.sourceChosen(source);
        window.pageRangeBox->setCurrentIndex(range);
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::shared_ptr<TPDFDocument> document;
    size_t pages = 0;
    // Starts at -1, which is no page position, so a callback that never ran cannot pass for an
    // insert at the front.
    int64_t index = -1;
    int calls = 0;
    int saves = 0;
};

TEST_F(HomeInsertWindowTest, ABlankPageGoesBeforeTheChosenPage)
{
    auto window = open(lettered("Target.pdf", "ABCDEFGHIJ"));
    EXPECT_TRUE(window->position->firstRadioButton->isChecked());
    EXPECT_FALSE(window->pageRangeBox->isVisibleTo(window->window()));
    window->position->pageRadioButton->click();
    window->position->pageNumInput->setValue(3);
    // Entry 1 means before the page. Page numbers count from 1 and the index from 0, so before
    // page 3 is index 2, between B and C.
    window->position->positionSelect->setCurrentIndex(1);
    ASSERT_TRUE(window->buttonItemClicked_Insert());
    EXPECT_EQ(index, 2);
    EXPECT_EQ(pages, 1u);
    EXPECT_EQ(orderOf(document), "AB_CDEFGHIJ");
    EXPECT_EQ(document->pageAtIndex(2)->boundsForBox(TPDFDisplayBox(0)).size(), QSizeF(588, 832));
    // The page number cannot go past the document.
    window->position->pageNumInput->setValue(25);
    EXPECT_EQ(window->position->pageNumInput->value(), 10);
}

TEST_F(HomeInsertWindowTest, OddAndEvenPagesOfASourceLandTogetherInTheirOrder)
{
    struct SourceCase {
        const char* name;
        int range;
        std::function<void(ZQNInsertPositionRow&)> where;
        std::string after;
        int64_t index;
    };
    // U to Z are pages 1 to 6, so the even pages are V, X and Z and the odd ones U, W and Y. The
    // last case leaves the before/after choice alone, which means after: page 1 gives index 1.
    const std::vector<SourceCase> cases = {
        {"even pages first", 2, [](ZQNInsertPositionRow& row) { row.firstRadioButton->click(); }, "VXZABCDEFGHIJ", 0},
        {"even pages last", 2, [](ZQNInsertPositionRow& row) { row.lastRadioButton->click(); }, "ABCDEFGHIJVXZ", 10},
        {"odd pages after 1", 1, [](ZQNInsertPositionRow& row) {
             row.pageRadioButton->click();
             row.pageNumInput->setValue(1);
         }, "AUWYBCDEFGHIJ", 1},
    };
    const QString source = lettered("Source.pdf", "UVWXYZ");
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = open(lettered(std::string("Target-") + c.name + ".pdf", "ABCDEFGHIJ"));
        fromPdf(*window, source, c.range);
        c.where(*window->position);
        ASSERT_TRUE(window->buttonItemClicked_Insert());
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(pages, 3u);
        EXPECT_EQ(orderOf(document), c.after);
    }
}

TEST_F(HomeInsertWindowTest, ASecondSourceFileIsCountedOnItsOwn)
{
    auto window = open(lettered("Target.pdf", "AB"));
    fromPdf(*window, lettered("First.pdf", "PQ"), 2);
    window->position->lastRadioButton->click();
    ASSERT_TRUE(window->buttonItemClicked_Insert());
    EXPECT_EQ(orderOf(document), "ABQ");
    // The even pages of the other file, not those of the first one.
    window->sourceChosen(lettered("Second.pdf", "RSTU"));
    window->pageRangeBox->setCurrentIndex(2);
    window->position->lastRadioButton->click();
    ASSERT_TRUE(window->buttonItemClicked_Insert());
    EXPECT_EQ(orderOf(document), "ABQSU");
    // The sheet goes on with the document it has already changed, and the pages it hands over add
    // up: Q from the first insert, then S and U, make three.
    EXPECT_EQ(pages, 3u);
}

TEST_F(HomeInsertWindowTest, MissingOrEmptyChoicesAreRefused)
{
    auto window = open(lettered("Target.pdf", "AB"));
    window->outputFolderButton->click();
    EXPECT_FALSE(window->buttonItemClicked_Insert());
    fromPdf(*window, lettered("Three.pdf", "XYZ"), 3);
    window->pageRangeBox->setEditText(QStringLiteral("7-9"));
    EXPECT_FALSE(window->buttonItemClicked_Insert());
    // No file chosen, and a range outside the three-page source, give one alert each. Neither
    // reaches the callback or changes the target.
    ASSERT_EQ(prompts->alerts.size(), 2);
    EXPECT_EQ(prompts->alerts[0].message, "Select a File");
    EXPECT_EQ(prompts->alerts[1].message,
              "Three.pdf Invalid page range or the page number is out of range. Please try again.");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(window->pdfDocument()->pageCount(), 2u);
}

TEST_F(HomeInsertWindowTest, ARestrictedTargetAsksForTheOwnerPassword)
{
    const auto plain = folder.makePdfFromPages("Plain.pdf", letterPages("ABC"));
    // The empty user password lets the file open without a question. Page assembly is what it
    // forbids, and that makes the sheet ask for the owner password.
    const QString locked = qs(folder.encrypt(plain, "Locked.pdf", "", "owner", 256, {"--assemble=n"}));
    for (const bool give : {false, true}) {
        SCOPED_TRACE(give ? "given" : "cancelled");
        auto window = std::make_unique<Window>(locked);
        int asked = 0;
        window->filePasswordPrompt = [&](QWidget*, const QString&, int, std::function<bool(bool, const QString&)> answer) {
            ++asked;
            if (give)
                EXPECT_TRUE(answer(true, QStringLiteral("owner")));
            else
                answer(false, QString());
        };
        calls = 0;
        window->callback = [this](int, const std::shared_ptr<TPDFDocument>&, const std::optional<QString>&,
                                  const Window::Pages&, int64_t) { ++calls; };
        window->window();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(window->password().has_value(), give);
        if (give) {
            EXPECT_TRUE(window->pdfDocument()->allowsDocumentAssembly());
            EXPECT_EQ(window->position->pageNumInput->maximum(), 3);
            EXPECT_TRUE(window->buttonItemClicked_Insert());
        }
        EXPECT_EQ(calls, give ? 1 : 0);
    }
}

}  // namespace
