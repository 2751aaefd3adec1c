// Select All over whole documents: read on the engine queue a slice at a time, the same text
// and entries as page by page, and nothing kept once the selection goes.
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "text/TPDFDocumentTextReader.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using orlo::test::FixtureFolder;

// `pages` pages of 40 numbered lines each, but for the pages listed in `blank`, which have no
// text; the lines of every page differ.
std::filesystem::path linesFile(const FixtureFolder& folder, const std::string& name, int pages,
                                const std::set<int>& blank = {})
{
    std::string out = "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count " +
                      std::to_string(pages) + "/Kids[";
    for (int i = 0; i < pages; ++i)
        out += std::to_string(4 + 2 * i) + " 0 R ";
    out += "]>> endobj\n3 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n";
    for (int i = 0; i < pages; ++i) {
        std::string content;
        if (!blank.count(i)) {
            content = "BT /F1 10 Tf 14 TL 72 740 Td";
            for (int line = 0; line < 40; ++line)
                content += " (Page " + std::to_string(i + 1) + " line " + std::to_string(line) +
                           " has a few words on it) Tj T*";
            content += " ET";
        }
        out += std::to_string(4 + 2 * i) + " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]" +
               "/Resources<</Font<</F1 3 0 R>>>>/Contents " + std::to_string(5 + 2 * i) + " 0 R>> endobj\n" +
               std::to_string(5 + 2 * i) + " 0 obj <</Length " + std::to_string(content.size()) + ">> stream\n" +
               content + "\nendstream endobj\n";
    }
    out += "trailer <</Size " + std::to_string(4 + 2 * pages) + "/Root 1 0 R>>\n%%EOF\n";
    folder.writeFile(name + ".raw", out);
    orlo::test::runTool({"qpdf", folder.file(name + ".raw").string(), folder.file(name).string()});
    return folder.file(name);
}

class SelectAllTest : public ::testing::Test {
protected:
    void open(int pages, const std::set<int>& blank = {})
    {
        document = TPDFDocument::createWithURL(kittest::qpath(linesFile(folder, "lines.pdf", pages, blank)));
        ASSERT_TRUE(document);
        view.resize(700, 900);
        view.show();
        view.setDocument(document);
        kittest::drainMainQueue();
    }
    void selectAll()
    {
        view.selectAll();
        ASSERT_TRUE(kittest::spinUntil([&] { return !view.isSelectingAll(); }, 30000));
    }
    // The text and entries as the page-by-page Select All made them.
    QString pageByPageText()
    {
        QStringList texts;
        for (uint64_t i = 0; i < document->pageCount(); ++i) {
            auto page = document->pageAtIndex(i);
            if (const uint64_t count = page->numberOfCharacters())
                texts << page->selectionForRange(TPDFRange{0, count})->string().value_or(QString());
        }
        return texts.join(u'\n');
    }

    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFView view;
};

TEST_F(SelectAllTest, PagesAreReadInSlicesWhileTheGuiThreadAndTheEngineQueueServeOthers)
{
    open(240);
    const int64_t kept = TPDFPage::keptTextPageCount();
    bool servedWhileReading = false;
    view.selectAll();
    EXPECT_TRUE(view.isSelectingAll());
    EXPECT_FALSE(view.currentSelection());
    QTimer::singleShot(0, [&] { servedWhileReading = view.isSelectingAll(); });
    ASSERT_TRUE(kittest::spinUntil([&] { return !view.isSelectingAll(); }, 30000));
    EXPECT_TRUE(servedWhileReading);
    ASSERT_TRUE(view.currentSelection());
    EXPECT_EQ(view.currentSelection()->selectionsByPage().size(), 240u);

    // An engine call made meanwhile waits for one slice, not for the whole document. A machine
    // under load can hold the GUI thread back until every page is read, so a few tries are
    // allowed; a reader that kept the queue to itself would finish first every time.
    bool servedBeforeTheEnd = false;
    for (int attempt = 0; attempt < 5 && !servedBeforeTheEnd; ++attempt) {
        auto reader = TPDFDocumentTextReader::start(document, &view, [](auto) {});
        EXPECT_GT(document->loadedPageAtIndex(0)->numberOfCharacters(), 0u);
        servedBeforeTheEnd = !reader->hasReadAllPages();
        reader->cancel();
    }
    EXPECT_TRUE(servedBeforeTheEnd);
    EXPECT_EQ(TPDFPage::keptTextPageCount() - kept, 1) << "only the page asked for directly";

    // A text this long is made for the clipboard off the GUI thread; the last Copy is what it gets.
    const QString expected = pageByPageText();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.copy();
    view.copy();
    EXPECT_TRUE(kittest::spinUntil([&] { return QGuiApplication::clipboard()->text() != QStringLiteral("before"); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TPDFSelection::pasteboardString(expected));
    view.clearSelection();
}

TEST_F(SelectAllTest, TheSelectionHasTheTextAndEntriesOfPageByPage)
{
    // Pages without text are left out; one page of text gives its entry itself.
    struct Case {
        int pages;
        std::set<int> blank;
        size_t entries;
    };
    const Case cases[] = {{6, {2, 5}, 4}, {3, {0, 2}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        open(c.pages, c.blank);
        selectAll();
        const auto selection = view.currentSelection();
        ASSERT_TRUE(selection);
        const QString expected = pageByPageText();
        EXPECT_EQ(selection->string().value_or(QString()), expected);
        EXPECT_EQ(document->string().value_or(QString()).split(u'\n').size(),
                  expected.split(u'\n').size() + qsizetype(c.blank.size()));
        const TPDFSelection::List entries =
            c.entries == 1 ? TPDFSelection::List{selection} : selection->selectionsByPage();
        ASSERT_EQ(entries.size(), c.entries);
        for (uint64_t i = 0, e = 0; i < document->pageCount(); ++i) {
            if (c.blank.count(int(i)))
                continue;
            auto page = document->pageAtIndex(i);
            const auto old = page->selectionForRange(TPDFRange{0, page->numberOfCharacters()});
            const auto& entry = entries[e++];
            EXPECT_EQ(entry->page(), page);
            EXPECT_EQ(entry->range(), old->range());
            EXPECT_EQ(entry->bounds(), old->bounds());
            EXPECT_EQ(selection->boundsForPage(page), old->bounds());
            EXPECT_EQ(selection->rangeAtIndex(0, page), old->range());
            const auto lines = entry->selectionsByLine(), oldLines = old->selectionsByLine();
            ASSERT_EQ(lines.size(), oldLines.size());
            for (size_t l = 0; l < lines.size(); ++l) {
                EXPECT_EQ(lines[l]->range(), oldLines[l]->range());
                EXPECT_EQ(lines[l]->transformedQuadPoints(), oldLines[l]->transformedQuadPoints());
            }
        }
        view.copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), TPDFSelection::pasteboardString(expected));
        view.clearSelection();
    }
}

TEST_F(SelectAllTest, NothingIsKeptOnceTheSelectionIsCleared)
{
    open(30, {7});
    // A copy an earlier case left on the clipboard goes first.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const int64_t kept = TPDFPage::keptTextPageCount();
    const int64_t held = TPDFSelection::heldPageTextCount();
    selectAll();
    // The visible pages are drawn with the selection, and still no text page is kept for it.
    kittest::drainMainQueue();
    EXPECT_EQ(TPDFPage::keptTextPageCount(), kept);
    EXPECT_EQ(TPDFSelection::heldPageTextCount() - held, 29);
    view.copy();
    EXPECT_FALSE(document->string().value_or(QString()).isEmpty());
    EXPECT_EQ(TPDFPage::keptTextPageCount(), kept);
    view.clearSelection();
    // The copy on the clipboard keeps what it needs to give its text until another takes over.
    QGuiApplication::clipboard()->setText(QStringLiteral("another copy"));
    EXPECT_EQ(TPDFSelection::heldPageTextCount(), held);
    EXPECT_EQ(TPDFPage::keptTextPageCount(), kept);
}

TEST_F(SelectAllTest, ASelectionMadeWhileReadingWins)
{
    open(120);
    auto word = document->pageAtIndex(0)->selectionForWordAtPoint(QPointF(80, 736));
    ASSERT_TRUE(word);
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool word;
    };
    const Case cases[] = {
        {"a word picked", [&] { view.setCurrentSelection(word); }, true},
        {"the selection cleared", [&] { view.clearSelection(); }, false},
        {"the document taken away", [&] { view.setDocument(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.setDocument(document);
        view.clearSelection();
        view.selectAll();
        c.meanwhile();
        EXPECT_FALSE(view.isSelectingAll());
        // Longer than the reading takes: its result never arrives.
        kittest::spinUntil([] { return false; }, 800);
        EXPECT_EQ(view.currentSelection(), c.word ? word : nullptr);
    }
}

}  // namespace
