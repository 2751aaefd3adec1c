// Find and replace in the editing model of a two-page document: the order of matches, stepping
// both ways with wrap, one replacement and all of them, and the replaced text saved.
#include "EditingTestSupport.h"

#include "text/TPDFSelection.h"

#include "support/LigatureFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace editingtest;

namespace {

// Page one holds two matches of "cat", page two one.
std::filesystem::path catsFile(const orlo::test::FixtureFolder& folder)
{
    const std::string head = "%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\n";
    return folder.makePdfFromPages("cats.pdf", {head + "BT /F1 20 Tf 40 300 Td (cat and dog and cat) Tj ET\n",
                                                head + "BT /F1 20 Tf 40 300 Td (one cat here) Tj ET\n"});
}

// Every page's edits committed, the document saved into the folder and checked by qpdf: the
// text of each saved page as pdftotext reads it.
std::vector<std::string> savedTexts(TPDFDocument& document, const orlo::test::FixtureFolder& folder)
{
    for (const auto& page : document.madePages())
        page->commitEditing();
    const auto saved = folder.file("saved.pdf");
    if (!document.writeToURL(kittest::qpath(saved)))
        return {};
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    return fileTexts(saved);
}

class EditFindReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(kittest::qpath(catsFile(folder)));
        ASSERT_TRUE(document);
    }
    // Where a match lies: its page index and its place among that page's matches.
    std::pair<uint64_t, int64_t> where(const std::shared_ptr<TPDFSelection>& match)
    {
        return match ? std::make_pair(document->indexForPage(match->page()), match->editPageIndex())
                     : std::make_pair(uint64_t(99), int64_t(-1));
    }
    QString pageText(uint64_t index)
    {
        const auto page = document->pageAtIndex(index);
        const auto first = areaAt(page, 0);
        auto text = std::dynamic_pointer_cast<TPDFEditTextArea>(first);
        return text ? text->editTextAreaString() : QString();
    }
    bool isOpen(uint64_t index)
    {
        bool open = false;
        onEngine([&] { open = document->pageAtIndex(index)->editPage() != nullptr; });
        return open;
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
};

}  // namespace

TEST_F(EditFindReplace, MatchesComeInPageOrderAndTheCursorWraps)
{
    const auto list = document->findEditAllPageString(QStringLiteral("cat"), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].size(), 2u);
    EXPECT_EQ(list[1].size(), 1u);
    EXPECT_TRUE(list[0][0]->isEditPageSearch());
    EXPECT_TRUE(list[0][0]->isNewEditPage());
    EXPECT_LT(list[0][0]->bounds().x(), list[0][1]->bounds().x());
    EXPECT_FALSE(document->findEditAllPageString(std::nullopt, 0).size());

    // From the second page: its match first, then the first page's two; the cursor starts on
    // the first match, so the next is the second.
    const auto started = document->startFindEditTextFromPage(document->pageAtIndex(1), QStringLiteral("cat"), 0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(where(started[0][0]), std::make_pair(uint64_t(1), int64_t(0)));
    using Step = std::pair<uint64_t, int64_t>;
    const std::vector<Step> forward = {{0, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (const Step& expected : forward)
        EXPECT_EQ(where(document->findBackwordEditText()), expected);
    document->startFindEditTextFromPage(document->pageAtIndex(1), QStringLiteral("cat"), 0);
    const std::vector<Step> backward = {{0, 1}, {0, 0}, {1, 0}, {0, 1}};
    for (const Step& expected : backward)
        EXPECT_EQ(where(document->findForwardEditText()), expected);
    document->cancelFindEditString();
    EXPECT_FALSE(document->findEditSelections());
    EXPECT_FALSE(document->findBackwordEditText());
}

TEST_F(EditFindReplace, ReplacingOneMatchRefreshesTheListAndSteppingGoesOn)
{
    const auto list = document->findEditAllPageString(QStringLiteral("cat"), 0);
    ASSERT_EQ(list.size(), 2u);
    std::vector<std::shared_ptr<TPDFSelection>> heard;
    ASSERT_TRUE(document->replaceWithSelection(list[0][0], QStringLiteral("cat"), QStringLiteral("bird"),
                                               [&](const auto& line) { heard.push_back(line); }));
    EXPECT_EQ(pageText(0), "bird and dog and cat");
    ASSERT_EQ(heard.size(), 2u) << "one line, then the last line again";
    EXPECT_EQ(heard[0], heard[1]);
    ASSERT_TRUE(heard[0]);
    EXPECT_EQ(document->findEditSelections()->at(0).size(), 1u);
    EXPECT_EQ(where(document->findBackwordEditText()), std::make_pair(uint64_t(0), int64_t(0)))
        << "the match after the replaced one";
    EXPECT_TRUE(document->isNewModified());
    // A match that is no longer there is not replaced.
    EXPECT_FALSE(document->replaceWithSelection(list[0][1], QStringLiteral("cat"), QStringLiteral("x")));
    EXPECT_FALSE(document->replaceWithSelection(list[0][0], std::nullopt, QStringLiteral("x")));
}

TEST_F(EditFindReplace, ReplaceAllReplacesEveryMatchAndNothingMatchedIsNoChange)
{
    EXPECT_FALSE(document->replaceAllEditTextWithString(QStringLiteral("zebra"), QStringLiteral("x")));
    EXPECT_FALSE(document->isNewModified());
    EXPECT_FALSE(document->pageAtIndex(0)->isEdited());
    EXPECT_FALSE(isOpen(0)) << "pages opened to look are closed again";

    ASSERT_TRUE(document->replaceAllEditTextWithString(QStringLiteral("cat"), QStringLiteral("cow")));
    EXPECT_EQ(pageText(0), "cow and dog and cow");
    EXPECT_EQ(pageText(1), "one cow here");
    EXPECT_TRUE(document->isNewModified());
}

// A match in another case than the key takes the replacement in its case; one as typed takes
// the replacement as typed.
TEST(EditFindReplaceCase, AReplacementKeepsTheCaseOfTheTextItReplaces)
{
    struct Case {
        const char* line;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"Environment matters", "environment", "ecosystem", "Ecosystem matters"},
        {"ENVIRONMENT MATTERS", "environment", "ecosystem", "ECOSYSTEM MATTERS"},
        {"the environment", "environment", "ecosystem", "the ecosystem"},
        {"the Environment", "Environment", "ecosystem", "the ecosystem"},
        {"a mIxEd one", "mixed", "ecosystem", "a ecosystem one"},
    };
    const std::string head = "%%MediaBox 0 0 400 200\n%%Font F1 Helvetica\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        orlo::test::FixtureFolder folder;
        const auto file = folder.makePdfFromPages("case.pdf", {head + "BT /F1 20 Tf 20 100 Td (" + c.line + ") Tj ET\n"});
        const auto document = TPDFDocument::createWithURL(kittest::qpath(file));
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->replaceAllEditTextWithString(QString::fromLatin1(c.search), QString::fromLatin1(c.replacement)));
        const auto texts = savedTexts(*document, folder);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(QString::fromStdString(texts[0]).simplified().toStdString(), c.expected);
    }
}

TEST_F(EditFindReplace, TextReplacedOnAPageTheFindOpenedIsWrittenAtTheCommit)
{
    const auto list = document->startFindEditTextFromPage(nullptr, QStringLiteral("cat"), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(isOpen(1)) << "a page the find opened to look is closed again";
    ASSERT_TRUE(document->replaceWithSelection(list[1][0], QStringLiteral("cat"), QStringLiteral("lion")));
    EXPECT_TRUE(isOpen(1)) << "kept open until the commit writes it";
    const auto texts = savedTexts(*document, folder);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_NE(texts[1].find("one lion here"), std::string::npos) << texts[1];
    EXPECT_NE(texts[0].find("cat and dog and cat"), std::string::npos) << texts[0];
}

TEST_F(EditFindReplace, TheOlderEntryPointsFindTheSame)
{
    document->findEditString(QStringLiteral("cat"), 0);
    ASSERT_TRUE(document->findEditSelections());
    EXPECT_EQ(document->findEditSelections()->size(), 2u);
    document->findEditString(QStringLiteral("cat"), std::vector<uint64_t>{1}, 0);
    EXPECT_EQ(document->findEditSelections()->size(), 1u);
    EXPECT_FALSE(document->findNextEditTextWithLastlection(nullptr, std::nullopt, 0));

    for (const auto& page : document->madePages())
        page->editPageRelease();
    const auto first = document->startFindEditTextWithCurrentPage(document->pageAtIndex(1), QStringLiteral("cat"), 0);
    EXPECT_EQ(where(first), std::make_pair(uint64_t(1), int64_t(0)));
    EXPECT_TRUE(isOpen(1)) << "the older find keeps what it opened";
    EXPECT_EQ(where(document->findNextEditTextWithLastlection(first, QStringLiteral("cat"), 0)),
              std::make_pair(uint64_t(0), int64_t(0)));
    EXPECT_EQ(where(document->findPrevEditTextWithLastlection(first, QStringLiteral("cat"), 0)),
              std::make_pair(uint64_t(1), int64_t(0)));
    EXPECT_FALSE(document->startFindEditTextWithCurrentPage(nullptr, QStringLiteral("zebra"), 0));
}

TEST_F(EditFindReplace, ThePageHandlerHearsEachPageOnTheMainQueue)
{
    std::vector<uint64_t> heard;
    document->findEditAllPageString(QStringLiteral("cat"), 0, [&](uint64_t index) { heard.push_back(index); });
    kittest::drainMainQueue();
    EXPECT_EQ(heard, (std::vector<uint64_t>{0, 1}));
    heard.clear();
    document->findEditAllPageString(std::nullopt, 0, [&](uint64_t index) { heard.push_back(index); });
    kittest::drainMainQueue();
    EXPECT_TRUE(heard.empty());
}

// An edit find run off the main thread, as the app's search pane runs it, over more pages than the
// document keeps: a page the document has made is searched through its own object, with its text
// replaced and not yet committed; the others through objects of the search's own, and only
// those with matches become the document's pages, each match on the page it names.
TEST(EditFindPages, MatchesLieOnTheDocumentsPagesAndPagesWithoutAreNotMade)
{
    orlo::test::FixtureFolder folder;
    const std::string head = "%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\n";
    std::vector<std::string> pages;
    for (int i = 0; i < 12; ++i)
        pages.push_back(head + "BT /F1 20 Tf 40 300 Td (" + (i % 2 ? "a dog here" : "one cat here") + ") Tj ET\n");
    const auto document = TPDFDocument::createWithURL(kittest::qpath(folder.makePdfFromPages("pages.pdf", pages)));
    ASSERT_TRUE(document);
    document->setKeptPageObjectLimit(2);
    const auto first = document->findEditFindPages({4}, QStringLiteral("cat"), 0);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(document->replaceWithSelection(first[0][0], QStringLiteral("cat"), QStringLiteral("lion")));
    const auto edited = document->loadedPageAtIndex(4);

    const auto findOffMain = [&](const char* key) {
        TPDFDocument::EditFindList found;
        std::atomic<bool> done{false};
        std::thread searcher([&] {
            found = document->findEditAllPageString(QString::fromLatin1(key), 0);
            done = true;
        });
        EXPECT_TRUE(kittest::spinUntil([&] { return done.load(); }));
        searcher.join();
        return found;
    };
    const auto lion = findOffMain("lion");
    ASSERT_EQ(lion.size(), 1u);
    ASSERT_EQ(lion[0].size(), 1u);
    EXPECT_EQ(lion[0][0]->page(), edited);

    const auto cats = findOffMain("cat");
    kittest::drainMainQueue();
    std::vector<uint64_t> found;
    for (const auto& list : cats) {
        ASSERT_EQ(list.size(), 1u);
        const auto page = list[0]->page();
        ASSERT_TRUE(page);
        found.push_back(document->indexForPage(page));
        EXPECT_EQ(page, document->loadedPageAtIndex(found.back()));
        EXPECT_TRUE(list[0]->isNewEditPage());
    }
    EXPECT_EQ(found, (std::vector<uint64_t>{0, 2, 6, 8, 10}));
    for (uint64_t i = 1; i < pages.size(); i += 2)
        EXPECT_FALSE(document->loadedPageAtIndex(i)) << "page " << i;
}

// Replace All on a paragraph of three lines, its font declared or only named by the content:
// every word of every line is kept, only the matches change, and words that meet inside a line
// once the paragraph is laid out again stay apart.
TEST(EditReplaceAllLines, EveryWordIsKeptAndOnlyTheMatchesChange)
{
    struct Case {
        const char* name;
        const char* fontLine;
        const char* search;
        const char* replacement;
        const char* words;
        const char* lines = "(alpha beta gamma) Tj T* (another line here) Tj T* (third beta row) Tj";
    };
    const Case cases[] = {
        {"declared", "%%Font F1 Helvetica\n", "beta", "delta", "alpha delta gamma another line here third delta row"},
        {"declared, lines meet", "%%Font F1 Helvetica\n", "alpha beta gamma", "a",
         "a another line here third beta row"},
        {"undeclared", "", "beta", "delta", "alpha delta gamma another line here third delta row"},
        // Matches that open the lines below the first: each is replaced in its own line.
        {"at the heads of lines", "%%Font F1 Helvetica\n", "beta", "epsilon",
         "alpha epsilon gamma epsilon line here epsilon row",
         "(alpha beta gamma) Tj T* (beta line here) Tj T* (beta row) Tj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::test::FixtureFolder folder;
        const std::string page = std::string("%%MediaBox 0 0 300 400\n") + c.fontLine +
                                 "BT /F1 12 Tf 14 TL 40 300 Td " + c.lines + " ET\n";
        const auto source = folder.makePdfFromPages("lines.pdf", {page});
        const auto document = TPDFDocument::createWithURL(kittest::qpath(source));
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->replaceAllEditTextWithString(QString::fromUtf8(c.search), QString::fromUtf8(c.replacement)));
        const auto texts = savedTexts(*document, folder);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(QString::fromStdString(texts[0]).simplified().toStdString(), c.words);
    }
}

// Words drawn with ligature glyphs are found in the editing model too, and replaced whole.
TEST(EditFindLigatures, WordsDrawnWithLigaturesAreFoundAndReplaced)
{
    orlo::test::FixtureFolder folder;
    folder.writeFile("ligatures.pdf", orlo::test::ligaturePdf());
    const auto document = TPDFDocument::createWithURL(kittest::qpath(folder.file("ligatures.pdf")));
    ASSERT_TRUE(document);
    for (const char* word : orlo::test::kLigatureWords) {
        SCOPED_TRACE(word);
        const auto list = document->findEditAllPageString(QString::fromLatin1(word), 0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].size(), 1u);
    }
    document->cancelFindEditString();
    ASSERT_TRUE(document->replaceAllEditTextWithString(QStringLiteral("files"), QStringLiteral("papers")));
    ASSERT_TRUE(document->replaceAllEditTextWithString(QStringLiteral("office"), QStringLiteral("room")));
    const auto texts = savedTexts(*document, folder);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("The papers are here"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("the room of"), std::string::npos) << texts[0];
}

namespace {

// Two pages under a running head, each with a "cat": the first in a line with room below it, the
// second in a paragraph of two lines that stands just above the page number.
std::filesystem::path footFile(const orlo::test::FixtureFolder& folder)
{
    const std::string head = "%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\nBT /F1 12 Tf 40 370 Td (The Book of Pets) Tj ET\n";
    return folder.makePdfFromPages(
        "foot.pdf", {head + "BT /F1 12 Tf 40 300 Td (a cat sat here) Tj ET\n",
                     head + "BT /F1 12 Tf 14 TL 40 58 Td (the dog and the cat) Tj T* (sat by the door.) Tj ET\n"
                            "BT /F1 10 Tf 145 20 Td (7) Tj ET\n"});
}

size_t matchCount(const TPDFDocument& document)
{
    size_t count = 0;
    for (const auto& page : document.findEditSelections().value_or(TPDFDocument::EditFindList{}))
        count += page.size();
    return count;
}

// A replacement long enough to take the paragraph a line or more further down.
const QString kLongCat = QStringLiteral("cat, which had walked all the way from the far end of the valley");

// The match of the page lowest on it: the one in the paragraph at the foot.
std::shared_ptr<TPDFSelection> lowestMatch(const TPDFDocument::EditFindList& list)
{
    std::shared_ptr<TPDFSelection> lowest;
    for (const auto& page : list)
        for (const auto& match : page)
            if (!lowest || match->bounds().y() < lowest->bounds().y())
                lowest = match;
    return lowest;
}

}  // namespace

// A replacement that would push the text at the page's foot over its page number is not made,
// as a key is not: the text stays, the page and the document are not marked, the handler hears
// nothing and the match stays among the matches. One that fits is made.
TEST(EditReplaceAtTheFoot, AReplacementThePageHasNoRoomForIsNotMade)
{
    struct Case {
        const char* name;
        QString replacement;
        uint64_t replaced, noRoom;
        const char* foot;  // the paragraph at the foot as saved
    };
    const Case cases[] = {
        {"a longer text", kLongCat, 0, 1, "the dog and the cat sat by the door."},
        {"a word as long", QStringLiteral("cow"), 1, 0, "the dog and the cow sat by the door."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::test::FixtureFolder folder;
        const auto document = TPDFDocument::createWithURL(kittest::qpath(footFile(folder)));
        ASSERT_TRUE(document);
        const auto list = document->findEditAllPageString(QStringLiteral("cat"), 0);
        const auto match = lowestMatch(list);
        ASSERT_TRUE(match);
        int heard = 0;
        const TPDFDocument::EditReplaceCount count =
            document->replaceWithSelection(match, QStringLiteral("cat"), c.replacement, [&](const auto&) { ++heard; });
        EXPECT_EQ(count.replaced, c.replaced);
        EXPECT_EQ(count.noRoom, c.noRoom);
        EXPECT_EQ(heard > 0, c.replaced > 0);
        EXPECT_EQ(document->isNewModified(), c.replaced > 0);
        EXPECT_EQ(document->pageAtIndex(1)->isEdited(), c.replaced > 0);
        EXPECT_EQ(matchCount(*document), c.replaced ? 1u : 2u);
        const auto texts = savedTexts(*document, folder);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_NE(QString::fromStdString(texts[1]).simplified().toStdString().find(c.foot), std::string::npos) << texts[1];
    }
}

// Replace All replaces the matches there is room for and leaves the others, and tells how many
// of each; the document is marked only when one was replaced.
TEST(EditReplaceAtTheFoot, ReplaceAllLeavesTheMatchesThePageHasNoRoomFor)
{
    orlo::test::FixtureFolder folder;
    const auto document = TPDFDocument::createWithURL(kittest::qpath(footFile(folder)));
    ASSERT_TRUE(document);
    const TPDFDocument::EditReplaceCount count = document->replaceAllEditTextWithString(QStringLiteral("cat"), kLongCat);
    EXPECT_EQ(count.replaced, 1u);
    EXPECT_EQ(count.noRoom, 1u);
    EXPECT_TRUE(document->isNewModified());
    EXPECT_TRUE(document->pageAtIndex(0)->isEdited());
    EXPECT_FALSE(document->pageAtIndex(1)->isEdited());
    const auto texts = savedTexts(*document, folder);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_NE(texts[0].find("a cat, which had walked"), std::string::npos) << texts[0];
    EXPECT_NE(QString::fromStdString(texts[1]).simplified().toStdString().find("the dog and the cat sat by the door. 7"),
              std::string::npos)
        << texts[1];
}
