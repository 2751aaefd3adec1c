/*
 * Tests the extract window that works on an already open document and a set of selected pages. The
 * fixture hands both to the window, calls initData() so that it derives its page choice, and then
 * operates the controls it finds by their text. Extraction goes straight to extractTo(), past the
 * target panel, and the outcome comes back through the finish, reveal and delete hooks and the
 * scripted alerts. The last test needs no window and checks the background colours on their own.
 */
#include "pages/ZQNExtractPDFWindowController.h"

#include "document/TPDFDocument.h"

#include "DocumentTestSupport.h"
#include "support/FixtureFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// Returns the first child of this type with exactly this text, or nullptr. For a line edit the
// text is its content, so the range field is found by what the selection filled in.
template <class Widget>
Widget* byText(ZQNExtractPDFWindowController& window, const QString& text)
{
    for (Widget* widget : window.window()->findChildren<Widget*>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

class ExtractWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        ZQDocumentController::shared()->setPrompts(prompts);
        const auto path = fixtures.makePdf("Report.pdf", 6);
        document = TPDFDocument::createWithURL(QString::fromStdString(path.string()));
        out = QString::fromStdString((fixtures.path() / "out").string());
        QDir().mkpath(out);
    }
    void TearDown() override { ZQDocumentController::shared()->setPrompts(nullptr); }

    // initData() comes last because the page range mode and the indexes are worked out from the
    // document and selection set above it.
    std::unique_ptr<ZQNExtractPDFWindowController> open(const std::set<int64_t>& selection)
    {
        auto window = std::make_unique<ZQNExtractPDFWindowController>();
        window->orgDocument = document;
        window->selectionIndexPaths = ZQNTools::indexPaths(selection);
        window->deleteHandle = [this](const std::vector<int64_t>& pages) { deleted = pages; };
        window->revealFiles = [this](const QStringList& files) { revealed = files; };
        window->initData();
        return window;
    }

    QStringList extract(ZQNExtractPDFWindowController& window, const QString& target)
    {
        std::optional<QStringList> written;
        window.extractFinished = [&](const QStringList& files) { written = files; };
        window.extractTo(target);
        QElapsedTimer clock;
        clock.start();
        while (!written && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Not empty on purpose: a run that never finishes must not pass a check for "nothing
        // written".
        return written.value_or(QStringList{"timed out"});
    }

    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
    std::shared_ptr<TPDFDocument> document;
    QString out;
    // Optional, so that "never asked to delete" differs from a request with an empty list.
    std::optional<std::vector<int64_t>> deleted;
    QStringList revealed;
};

TEST_F(ExtractWindowTest, InitialChoiceFollowsTheSelection)
{
    // Selections are indexes from zero: {0, 2, 4} are pages 1, 3 and 5 and pick the odd choice
    // (1), {1, 3, 5} the even one (2). No selection counts as all pages (0), and a mixed set
    // becomes a typed range (3).
    const struct {
        std::set<int64_t> selection;
        int64_t mode;
        std::vector<int64_t> indexes;
    } cases[] = {
        {{}, 0, {0, 1, 2, 3, 4, 5}},
        {{0, 1, 2, 3, 4, 5}, 0, {0, 1, 2, 3, 4, 5}},
        {{0, 2, 4}, 1, {0, 2, 4}},
        {{1, 3, 5}, 2, {1, 3, 5}},
        {{1, 2, 3, 5}, 3, {1, 2, 3, 5}},
    };
    for (const auto& c : cases) {
        auto window = open(c.selection);
        EXPECT_EQ(window->pageRangeMode, c.mode);
        EXPECT_EQ(window->resultIndexs, c.indexes);
    }
    auto custom = open({1, 2, 3, 5});
    // Indexes 1, 2, 3 and 5 are pages 2, 3, 4 and 6, and the neighbours are joined into "2-4".
    EXPECT_EQ(byText<QLineEdit>(*custom, "2-4,6")->isEnabled(), true);
    // Deleting every page is never offered.
    EXPECT_FALSE(byText<QCheckBox>(*open({}), "Delete pages after extraction")->isEnabled());
    EXPECT_TRUE(byText<QCheckBox>(*custom, "Delete pages after extraction")->isEnabled());
}

TEST_F(ExtractWindowTest, WrittenPagesAreDeletedAfterwards)
{
    auto window = open({1, 4});
    byText<QCheckBox>(*window, "Delete pages after extraction")->setChecked(true);
    const QString file = out + "/two.pdf";
    EXPECT_EQ(extract(*window, file), QStringList{file});
    ASSERT_TRUE(deleted);
    // The hook gets indexes from zero, the same ones that were selected.
    EXPECT_EQ(*deleted, (std::vector<int64_t>{1, 4}));
    EXPECT_EQ(revealed, QStringList{file});

    // A failed write deletes nothing and shows nothing.
    deleted.reset();
    revealed.clear();
    EXPECT_TRUE(extract(*window, out + "/missing/two.pdf").isEmpty());
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(ExtractWindowTest, AlertsForABadRangeAndATooLargeImage)
{
    auto window = open({1, 2, 3, 5});
    auto* input = byText<QLineEdit>(*window, "2-4,6");
    // A range that runs backwards is refused, not turned round.
    input->setText("3-1");
    window->extractButtonClicked();
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "Invalid page range");

    // Six Letter pages stacked at 2 pixels a point pass 30 MB.
    byText<QRadioButton>(*window, "All Pages")->click();
    byText<QRadioButton>(*window, "PNG")->click();
    byText<QCheckBox>(*window, "Delete pages after extraction")->setChecked(true);
    // Each page takes 1224 x 1584 pixels of 4 bytes, 7,755,264 in all, so six need 46,531,584
    // bytes.
    EXPECT_TRUE(extract(*window, out + "/all.png").isEmpty());
    ASSERT_EQ(prompts->alerts.size(), 2);
    EXPECT_EQ(prompts->alerts[1].message, "Extraction failed. The image exceeds 30 MB. Please try again.");
    // The delete box was ticked, yet a refused image must leave the document's pages alone.
    EXPECT_FALSE(deleted);
}

TEST(ExtractBackgroundTest, ReadingColourModes)
{
    const QColor custom(10, 20, 30);
    EXPECT_EQ(ZQNExtractPDFWindowController::displayModeBackground(0, custom), QColor(Qt::white));
    EXPECT_EQ(ZQNExtractPDFWindowController::displayModeBackground(1, custom), QColor(Qt::black));
    EXPECT_EQ(ZQNExtractPDFWindowController::displayModeBackground(2, custom), QColor(246, 237, 207));
    EXPECT_EQ(ZQNExtractPDFWindowController::displayModeBackground(3, custom), QColor(204, 233, 206));
    EXPECT_EQ(ZQNExtractPDFWindowController::displayModeBackground(4, custom), custom);
    // A mode without a colour of its own falls back to white, not to the custom colour.
    EXPECT_EQ(ZQNExtractPDFWindowController::displayModeBackground(9, custom), QColor(Qt::white));
}

}  // namespace
