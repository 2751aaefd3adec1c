#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "annotations/TPDFAnnotation.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "support/FixtureFolder.h"
#include "support/LigatureFixture.h"
#include "support/QueueHold.h"
#include "text/TPDFSelection.h"
#include "view/CMetalShared.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

using kittest::qpath;
using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

const char kTextPage[] = "%%MediaBox 0 0 400 300\n%%Font Helv Helvetica\n"
                         "BT /Helv 20 Tf 50 250 Td (Hello World) Tj ET\n"
                         "BT /Helv 20 Tf 50 220 Td (Word Words word) Tj ET\n"
                         "BT /Helv 12 Tf 50 180 Td (aaa) Tj ET\n";
const char kBlankPage[] = "%%MediaBox 0 0 400 300\n0 0 1 rg 10 10 50 50 re f\n";

struct Word {
    QString text;
    QRectF box;  // page space, y up
};

// pdftotext's word boxes, turned into page space.
std::vector<Word> popplerWords(const std::filesystem::path& file, double pageHeight)
{
    const auto result = runTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", file.string(), "-"});
    std::vector<Word> words;
    QXmlStreamReader xml(QByteArray::fromStdString(result.output));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x0 = a.value("xMin").toDouble(), x1 = a.value("xMax").toDouble();
            const double y0 = a.value("yMin").toDouble(), y1 = a.value("yMax").toDouble();
            words.push_back({xml.readElementText(), QRectF(x0, pageHeight - y1, x1 - x0, y1 - y0)});
        }
    }
    return words;
}

std::string text(const std::optional<QString>& s) { return s ? s->toStdString() : std::string("<none>"); }

std::vector<uint64_t> locations(const std::optional<TPDFDocument::SelectionList>& list)
{
    std::vector<uint64_t> out;
    if (list)
        for (const auto& s : *list)
            out.push_back(s->range().location);
    return out;
}

std::vector<uint64_t> pageMatches(TPDFPage& page, const QString& pattern, uint64_t options)
{
    TPDFDocument::SelectionList matches;
    auto* find = page.beginFindString(pattern, 0, options);
    while (auto match = page.nextFindString(find))
        matches.push_back(match);
    page.cancelFindString(find);
    return locations(matches);
}

// Match starts of the engine's own search over its own text page of the page.
std::vector<uint64_t> engineMatches(TPDFDocument& document, int index, const QString& pattern, int options)
{
    std::vector<uint64_t> out;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFPage page(document.document(), index);
        page.ParseContent();
        VTQPDFTextPage text(&page);
        VTQPDFTextPageFind find;
        std::u16string p = pattern.toStdU16String();
        find.FindStart(&text, reinterpret_cast<const unsigned short*>(p.c_str()), options, 0);
        _VTQ_RANGE r;
        while (find.FindNext(&r))
            out.push_back(static_cast<uint64_t>(r.location));
    });
    return out;
}

class Recorder : public TPDFDocumentDelegate {
public:
    void documentDidBeginDocumentFind(TPDFDocument&) override { events.push_back("begin"); }
    void documentDidBeginPageFind(TPDFDocument&, uint64_t i) override { events.push_back("page " + std::to_string(i)); }
    void documentDidFindMatch(TPDFDocument&, const TPDFSelection& s) override
    {
        events.push_back("match " + std::to_string(s.range().location));
    }
    void documentDidEndPageFind(TPDFDocument&, uint64_t i) override { events.push_back("end " + std::to_string(i)); }
    void documentDidEndDocumentFind(TPDFDocument&) override { events.push_back("done"); }
    std::vector<std::string> events;
};

}  // namespace

TEST(PageTextTest, WordsAndRectanglesAgreeWithPoppler)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("text.pdf", {kTextPage});
    auto document = TPDFDocument::createWithURL(qpath(file));
    auto page = document->pageAtIndex(0);
    const auto words = popplerWords(file, 300);
    ASSERT_EQ(words.size(), 6u);
    const QString all = page->string().value_or(QString());
    for (const auto& word : words) {
        SCOPED_TRACE(word.text.toStdString());
        auto selection = page->selectionForWordAtPoint(word.box.center());
        ASSERT_TRUE(selection);
        EXPECT_EQ(text(selection->string()), word.text.toStdString());
        ASSERT_EQ(selection->selectionsByLine().size(), 1u);
        EXPECT_EQ(selection->selectionsByLine()[0]->range(), selection->range());
        EXPECT_NEAR(selection->bounds().left(), word.box.left(), 1.0);
        EXPECT_NEAR(selection->bounds().right(), word.box.right(), 1.0);
        EXPECT_TRUE(selection->bounds().contains(QPointF(word.box.center().x(), word.box.center().y())));
        // The rectangle around a word gives the whole word, last character included.
        EXPECT_EQ(text(page->stringForRect(word.box.adjusted(0.5, 2, -0.5, -2))), word.text.toStdString());
        // The first character sits at the word's start in the page text.
        const int64_t at = page->characterIndexAtPoint(QPointF(word.box.left() + 2, word.box.center().y()));
        ASSERT_GE(at, 0);
        EXPECT_EQ(all.mid(at, word.text.size()), word.text);
        // A character's box is its glyph's, inside the advance box pdftotext reports.
        EXPECT_NEAR(page->characterBoundsAtIndex(at).left(), word.box.left(), 2.0);
    }

    // Lines: the line under a point, and the rectangle over two lines.
    auto line = page->selectionForLineAtPoint(words[3].box.center());
    ASSERT_TRUE(line);
    // Lines carry the line ends the text model generates.
    EXPECT_EQ(text(line->string()->trimmed()), "Word Words word");
    const QRectF twoLines = words[0].box.united(words[4].box);
    auto rect = page->selectionForRect(twoLines);
    ASSERT_TRUE(rect);
    EXPECT_EQ(text(rect->string()->remove(QLatin1Char('\r')).simplified()), "Hello World Word Words word");
    EXPECT_EQ(rect->numberOfTextRangesOnPage(page), 2u);
    EXPECT_EQ(rect->rangeAtIndex(1, page), rect->selectionsByLine()[1]->range());
    EXPECT_EQ(rect->range().location, kTPDFNotFound);
    auto made = TPDFSelection::create(page, twoLines);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->bounds(), twoLines);
    EXPECT_EQ(made->string(), rect->string());
    CMetalShared::metalShared().setScrollState(1);
    EXPECT_EQ(page->selectionForRect(twoLines), nullptr);
    CMetalShared::metalShared().setScrollState(2);

    // Between two points: what the range of the same characters gives.
    auto between = page->selectionFromPoint(words[1].box.center(), words[3].box.center());
    ASSERT_TRUE(between);
    auto same = page->selectionForRange(between->range());
    EXPECT_EQ(text(between->string()), text(same->string()));
    EXPECT_EQ(between->bounds(), same->bounds());
    EXPECT_EQ(page->selectionFromPoint(QPointF(390, 10), QPointF(395, 5)), nullptr);

    // Ranges at the end of the text.
    const uint64_t count = page->numberOfCharacters();
    ASSERT_GT(count, 2u);
    EXPECT_EQ(text(page->stringForRange({count - 2, 10})), all.right(2).toStdString());
    EXPECT_EQ(page->stringForRange({count, 1}), std::nullopt);
    EXPECT_EQ(page->stringForRange({0, 0}), std::nullopt);
    auto past = page->selectionForRange({count + 5, 3});
    ASSERT_TRUE(past);
    EXPECT_TRUE(past->selectionsByLine().empty());
    EXPECT_EQ(past->bounds(), QRectF());
}

TEST(PageTextTest, PageWithoutTextAnswersNeutralValues)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages("blank.pdf", {kBlankPage})));
    auto page = document->pageAtIndex(0);
    EXPECT_EQ(page->numberOfCharacters(), 0u);
    EXPECT_EQ(page->string(), std::nullopt);
    EXPECT_EQ(page->characterIndexAtPoint(QPointF(30, 30)), -1);
    EXPECT_EQ(page->characterBoundsAtIndex(0), QRectF());
    auto selection = page->selectionForRange({0, 5});
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->selectionsByLine().empty());
    EXPECT_EQ(selection->bounds(), QRectF());
    EXPECT_EQ(page->selectionForWordAtPoint(QPointF(30, 30)), nullptr);
    TPDFPage unloaded;
    EXPECT_EQ(unloaded.textPage(), nullptr);
    EXPECT_EQ(TPDFSelection::create(nullptr, QRectF(0, 0, 1, 1)), nullptr);
}

TEST(SelectionTest, MergeExtendAndCopy)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(folder.makePdfFromPages("three.pdf", {kTextPage, kBlankPage, kTextPage})));
    auto p0 = document->pageAtIndex(0), p2 = document->pageAtIndex(2);

    TPDFSelection empty;
    EXPECT_EQ(empty.string(), std::nullopt);
    EXPECT_TRUE(empty.pages().empty());
    EXPECT_EQ(empty.numberOfTextRangesOnPage(p0), 0u);
    EXPECT_EQ(empty.rangeAtIndex(0, p0), TPDFRange{});
    EXPECT_EQ(empty.selectionColor(), QColor(100, 149, 237, 102));

    // A character range answers for any page and index.
    auto hello = p0->selectionForRange({0, 5});
    EXPECT_EQ(text(hello->string()), "Hello");
    EXPECT_EQ(hello->numberOfTextRangesOnPage(p2), 1u);
    EXPECT_EQ(hello->rangeAtIndex(7, p2), (TPDFRange{0, 5}));
    EXPECT_EQ(hello->boundsForPage(p2), QRectF());

    auto merged = std::make_shared<TPDFSelection>();
    auto world = p2->selectionForRange({6, 5});
    merged->addSelections({hello, world, p0->selectionForRange({13, 4})});
    ASSERT_EQ(merged->selectionsByPage().size(), 4u);
    EXPECT_EQ(merged->pages(), (std::vector<std::shared_ptr<TPDFPage>>{p0, p2, p0}));
    EXPECT_EQ(text(merged->string()), "Hello\nWorld\nWord");
    EXPECT_EQ(merged->boundsForPage(p2), world->bounds());
    EXPECT_EQ(merged->selectionsByLine().size(), 3u);
    auto copied = merged->copy();
    EXPECT_TRUE(copied->selectionsByPage().empty());
    EXPECT_EQ(copied->page(), nullptr);
    EXPECT_EQ(text(copied->string()), "Hello\nWorld\nWord");

    // Extending stops at the ends of the page.
    const uint64_t count = p0->numberOfCharacters();
    auto tail = p0->selectionForRange({count - 4, 2});
    tail->extendSelectionAtEnd(5);
    EXPECT_EQ(tail->range(), (TPDFRange{count - 4, 4}));
    auto head = p0->selectionForRange({3, 2});
    head->extendSelectionAtStart(5);
    EXPECT_EQ(head->range(), (TPDFRange{0, 5}));
    EXPECT_EQ(text(head->string()), "Hello");
    EXPECT_EQ(head->bounds(), hello->bounds());
}

TEST(SelectionTest, PasteboardTextHasLFLineEndsAndNoneAtItsEnds)
{
    struct Case {
        const char* raw;
        const char* pasted;
    };
    const Case cases[] = {
        {"Hello world\r\n", "Hello world"},                 // a first line with its line end
        {"\r\nSecond line here", "Second line here"},       // a later line: the end of the one before
        {"one\r\ntwo\nthree\rfour", "one\ntwo\nthree\nfour"}, // page text, page joins, a lone CR
        {"a\r\n\r\nb", "a\n\nb"},                          // an empty line inside stays
        {"  indented \r\n", "  indented "},                 // spaces are text, not line ends
        {"\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(TPDFSelection::pasteboardString(QString::fromLatin1(c.raw)), QString::fromLatin1(c.pasted));
    }
}

// A whole document's clipboard text is made in one pass over the page texts: the same as the
// joined text cleaned, across the joins too.
TEST(SelectionTest, PasteboardTextOfPagesIsTheJoinedTextCleaned)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages("two.pdf", {kTextPage, kTextPage})));
    const std::vector<std::vector<const char*>> cases = {
        {"first page\r\n", "second page"},
        {"ends in a return\r", "\nstarts with a line end"},  // CR, join, LF: one line end
        {"", "", "after empty pages"},                        // no line ends before any text
        {"a", "", "b"},                                       // an empty page inside keeps its join
        {"\r\n\r\n", "x\r\r\n", "\r"},
        {"only\r\n"},
    };
    for (const auto& texts : cases) {
        TPDFSelection::List parts;
        for (size_t i = 0; i < texts.size(); ++i) {
            const QString text = QString::fromLatin1(texts[i]);
            parts.push_back(TPDFSelection::createForPageAtIndex(document, i % 2, TPDFRange{0, uint64_t(text.size())}, text));
        }
        TPDFSelection whole;
        whole.setSelectionsByPage(parts);
        SCOPED_TRACE(texts.front());
        EXPECT_EQ(whole.pasteboardText(), TPDFSelection::pasteboardString(whole.string().value_or(QString())));
    }
}

TEST(SearchTest, PageOptionsAgreeWithTheEngine)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages("s.pdf", {kTextPage})));
    auto page = document->pageAtIndex(0);
    struct Case {
        const char* pattern;
        uint64_t options;
        size_t matches;
    };
    const Case cases[] = {{"Word", 3, 1}, {"Word", 1, 2}, {"Word", 0, 3}, {"word", 1, 1}, {"word", 3, 1},
                          {"aa", 0, 1},   {"aa", 4, 2},   {"nowhere", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.options));
        const auto kit = pageMatches(*page, QString::fromLatin1(c.pattern), c.options);
        EXPECT_EQ(kit.size(), c.matches);
        EXPECT_EQ(kit, engineMatches(*document, 0, QString::fromLatin1(c.pattern), int(c.options)));
    }
    // Backwards from the end: the same matches in the opposite order.
    for (uint64_t options : {0u, 1u, 3u}) {
        std::vector<uint64_t> backwards;
        auto* find = page->beginFindString(QStringLiteral("Word"), UINT64_MAX, options);
        while (auto match = page->previousFindString(find))
            backwards.push_back(match->range().location);
        page->cancelFindString(find);
        std::vector<uint64_t> forwards = pageMatches(*page, QStringLiteral("Word"), options);
        std::reverse(forwards.begin(), forwards.end());
        EXPECT_EQ(backwards, forwards) << options;
    }
    EXPECT_EQ(page->beginFindString(std::nullopt, 0, 0), nullptr);
    EXPECT_EQ(page->nextFindString(nullptr), nullptr);
    page->cancelFindString(nullptr);

    // A match over two lines: one selection, a line entry each, bounds their union.
    auto* find = page->beginFindString(QStringLiteral("World\nWord"), 0, 0);
    auto wrap = page->nextFindString(find);
    page->cancelFindString(find);
    if (wrap) {
        EXPECT_EQ(wrap->selectionsByLine().size(), 2u);
        EXPECT_EQ(wrap->bounds(),
                  wrap->selectionsByLine()[0]->bounds().united(wrap->selectionsByLine()[1]->bounds()));
    }
}

TEST(SearchTest, DocumentSearchForms)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(folder.makePdfFromPages("doc.pdf", {kTextPage, kBlankPage, kTextPage})));
    std::vector<uint64_t> handled;
    auto result = document->findString(QStringLiteral("Word"), 1, [&](uint64_t i) { handled.push_back(i); });
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ(locations((*result)[0]), engineMatches(*document, 0, QStringLiteral("Word"), 1));
    EXPECT_EQ((*result)[1][0]->page(), document->pageAtIndex(2));
    kittest::drainMainQueue();
    EXPECT_EQ(handled, (std::vector<uint64_t>{0, 1, 2}));
    EXPECT_TRUE(document->isFinding());  // stays set after a search that ended on its own
    EXPECT_EQ(document->findString(QStringLiteral("absent"), 0), std::nullopt);
    EXPECT_EQ(document->findString(std::nullopt, 0), std::nullopt);

    // Find next stays on the selection's page.
    auto last = (*result)[0].back();
    EXPECT_EQ(document->findString(QStringLiteral("Word"), last, 1), nullptr);
    auto next = document->findString(QStringLiteral("Word"), (*result)[0][0], 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->range(), (*result)[0][1]->range());

    // Delegate callbacks, in order.
    auto recorder = std::make_shared<Recorder>();
    document->setDelegate(recorder);
    document->beginFindString(QStringLiteral("World"), 0);
    kittest::drainMainQueue();
    const uint64_t world = engineMatches(*document, 0, QStringLiteral("World"), 0).at(0);
    const std::string m = "match " + std::to_string(world);
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"begin", "page 0", m, "end 0", "page 1", "end 1", "page 2", m, "end 2", "done"}));

    recorder->events.clear();
    document->beginFindStrings(QStringList{QStringLiteral("World"), QStringLiteral("Hello")}, 0);
    ASSERT_TRUE(kittest::spinUntil([&] { return !recorder->events.empty() && recorder->events.back() == "done"; }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "page 0", m, "match 0", "end 0", "page 1", "end 1",
                                                          "page 2", m, "match 0", "end 2", "done"}));

    // Spans over pages: the blank page between adds nothing; the later page first gives none.
    auto p0 = document->pageAtIndex(0), p2 = document->pageAtIndex(2);
    auto span = document->selectionFromPage(p0, 6, p2, 4);
    ASSERT_TRUE(span);
    ASSERT_EQ(span->size(), 2u);
    EXPECT_EQ(text((*span)[1]->string()), "Hello");
    EXPECT_EQ(document->selectionFromPage(p2, 0, p0, 0), std::nullopt);
    auto onePage = document->selectionFromPage(p0, 10, p0, 4);
    ASSERT_TRUE(onePage);
    EXPECT_EQ((*onePage)[0]->range(), (TPDFRange{4, 7}));
}

TEST(SearchTest, WordsDrawnWithLigaturesAreFoundAndCopiedAsLetters)
{
    FixtureFolder folder;
    folder.writeFile("ligatures.pdf", orlo::test::ligaturePdf());
    auto document = TPDFDocument::createWithURL(qpath(folder.file("ligatures.pdf")));
    ASSERT_TRUE(document);
    for (const char* word : orlo::test::kLigatureWords) {
        for (uint64_t options : {uint64_t(0), uint64_t(2)}) {
            SCOPED_TRACE(std::string(word) + " options " + std::to_string(options));
            const auto found = document->findString(QString::fromLatin1(word), options);
            ASSERT_TRUE(found);
            ASSERT_EQ(found->size(), 1u);
            ASSERT_EQ(found->front().size(), 1u);
            const auto& match = found->front().front();
            // The match is the page's characters, the ligature one of them; its copy is the word.
            EXPECT_LT(match->range().length, uint64_t(std::strlen(word)));
            EXPECT_EQ(match->pasteboardText().toStdString(), word);
        }
    }
    // The token search the app's search pane runs, with its page text for the snippets.
    const auto pages = document->findString(QStringLiteral("office"), 0, std::make_shared<TPDFDocument::FindCancelToken>(), nullptr);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].matches.size(), 1u);
    EXPECT_EQ(pages[0].pageText.mid(qsizetype(pages[0].matches[0]->range().location), 4), QString::fromUtf16(u"o\uFB03ce"));

    // Copying the whole page gives the letters too.
    const auto page = document->pageAtIndex(0);
    const auto all = page->selectionForRange(TPDFRange{0, page->numberOfCharacters()});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->pasteboardText().toStdString(), "The files are here\nan inflexible rule\nthe office of Kotthoff");
    EXPECT_EQ(TPDFSelection::pasteboardString(page->string().value_or(QString())), all->pasteboardText());
}

TEST(SearchTest, CancelStopsARunningSearch)
{
    FixtureFolder folder;
    std::vector<std::string> pages(40, kTextPage);
    auto document = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages("many.pdf", pages)));
    auto recorder = std::make_shared<Recorder>();
    document->setDelegate(recorder);

    // Hold the engine queue so that the search is under way when it is cancelled.
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    auto hold = [&] {
        CTaskQueueManager::sharedManager()->submitAsyncTask([&] {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&] { return go; });
        });
    };
    auto release = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
        }
        released.notify_all();
    };

    hold();
    document->beginFindStrings(QStringList{QStringLiteral("Word")}, 0);
    document->cancelFindString();
    release();
    ASSERT_TRUE(kittest::spinUntil([&] { return !recorder->events.empty() && recorder->events.back() == "done"; }));
    // Nothing past the first page was searched.
    EXPECT_LE(recorder->events.size(), 4u);

    go = false;
    hold();
    std::optional<std::vector<TPDFDocument::SelectionList>> result;
    std::thread searcher([&] { result = document->findString(QStringLiteral("Word"), 0); });
    ASSERT_TRUE(kittest::spinUntil([&] { return document->isFinding(); }));
    document->cancelFindString();
    release();
    searcher.join();
    EXPECT_FALSE(result && result->size() > 1);
}

// A token search's page handler runs on the main queue with the latest page begun, once a frame
// at most and never with more than one call waiting there: a search that holds the main thread
// is reported once, with its last page; one that runs beside the event loop reports pages in
// order, ending on its last.
TEST(SearchTest, TokenSearchReportsTheLatestPageOnTheMainQueue)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(folder.makePdfFromPages("doc.pdf", std::vector<std::string>(6, kTextPage))));
    std::vector<uint64_t> handled;
    bool offMain = false;
    const auto handler = [&](uint64_t i) {
        offMain = offMain || !orlo::MainQueue::isMainThread();
        handled.push_back(i);
    };
    const auto token = std::make_shared<TPDFDocument::FindCancelToken>();
    EXPECT_EQ(document->findString(QStringLiteral("Word"), 0, token, handler).size(), 6u);
    kittest::drainMainQueue();
    EXPECT_EQ(handled, (std::vector<uint64_t>{5}));

    handled.clear();
    std::atomic<bool> done{false};
    std::thread searcher([&] {
        document->findString(QStringLiteral("Word"), 0, token, handler);
        done = true;
    });
    ASSERT_TRUE(kittest::spinUntil([&] { return done.load(); }));
    searcher.join();
    kittest::drainMainQueue();
    ASSERT_FALSE(handled.empty());
    EXPECT_TRUE(std::is_sorted(handled.begin(), handled.end()));
    EXPECT_EQ(handled.back(), 5u);
    EXPECT_LE(handled.size(), 6u);
    EXPECT_FALSE(offMain);
}

// A search with its own token: the page text comes with the hits, the document's flag does not
// stop it, and another search's start does not undo its cancel.
TEST(SearchTest, TokenSearchKeepsItsOwnCancelAndHandsOutPageText)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(folder.makePdfFromPages("doc.pdf", {kTextPage, kBlankPage, kTextPage})));
    auto token = std::make_shared<TPDFDocument::FindCancelToken>();
    const auto pages = document->findString(QStringLiteral("Word"), 1, token);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].pageIndex, 0u);
    EXPECT_EQ(pages[1].pageIndex, 2u);
    EXPECT_EQ(pages[0].pageText, document->pageAtIndex(0)->string().value_or(QString()));
    EXPECT_TRUE(pages[0].pageText.contains(QStringLiteral("Word Words word")));
    EXPECT_EQ(locations(pages[0].matches), engineMatches(*document, 0, QStringLiteral("Word"), 1));
    EXPECT_TRUE(document->findString(QStringLiteral("absent"), 0, token).empty());

    // A token cancelled before the start searches nothing, even when the document's flag is up.
    document->setIsFinding(true);
    auto cancelled = std::make_shared<TPDFDocument::FindCancelToken>();
    cancelled->cancel();
    EXPECT_TRUE(document->findString(QStringLiteral("Word"), 0, cancelled).empty());

    // The document's cancel leaves a token search alone, and the token search leaves the flag alone.
    document->cancelFindString();
    EXPECT_EQ(document->findString(QStringLiteral("Hello"), 0, token).size(), 2u);
    EXPECT_FALSE(document->isFinding());

    // Cancelled while it runs, it stops with the pages found so far; a second search started
    // meanwhile with its own token runs to its end.
    std::vector<std::string> many(30, kTextPage);
    auto big = TPDFDocument::createWithURL(qpath(folder.makePdfFromPages("many.pdf", many)));
    auto first = std::make_shared<TPDFDocument::FindCancelToken>();
    // The engine queue is held, so the older search is at most at its first page when cancelled.
    orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::sharedManager()->submitAsyncTask(task); });
    std::vector<TPDFDocument::PageFindResult> partial;
    std::thread older([&] { partial = big->findString(QStringLiteral("Word"), 0, first); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first->cancel();
    hold.release();
    const auto full = big->findString(QStringLiteral("Word"), 0, std::make_shared<TPDFDocument::FindCancelToken>());
    older.join();
    EXPECT_EQ(full.size(), 30u);
    EXPECT_LE(partial.size(), 1u);
}

namespace {

// Two pages of text, each with a link and a square: what a search sees of a page's annotations.
std::filesystem::path annotatedTextPages(const FixtureFolder& folder)
{
    const std::string text = "BT /F1 20 Tf 50 250 Td (Word here) Tj ET";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    for (int page = 0; page < 2; ++page)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents 6 0 R /Annots [" + std::to_string(7 + 2 * page) + " 0 R " +
                          std::to_string(8 + 2 * page) + " 0 R] >>");
    objects.push_back("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream");
    for (int page = 0; page < 2; ++page) {
        objects.push_back("<< /Type /Annot /Subtype /Link /Rect [50 240 150 270] /Border [0 0 0] "
                          "/A << /S /URI /URI (https://example.org/) >> >>");
        objects.push_back("<< /Type /Annot /Subtype /Square /Rect [200 100 300 150] /C [1 0 0] >>");
    }
    folder.writeFile("annotated.pdf", orlo::test::pdfFromObjects(objects));
    return folder.file("annotated.pdf");
}

}  // namespace

// A search runs off the main thread; the annotation lists it reads are told to observers (GUI
// objects) on the main thread only: those of the document's pages it makes, once each, and none
// of the page objects it searches with.
TEST(SearchTest, AnnotationLoadsOfASearchAreToldOnTheMainThread)
{
    FixtureFolder folder;
    const auto file = annotatedTextPages(folder);
    const struct {
        const char* name;
        bool pagesMadeBefore;
        int told;
    } cases[] = {
        {"pages made by the search", false, 4},
        {"pages made before", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = TPDFDocument::createWithURL(qpath(file));
        if (c.pagesMadeBefore) {
            for (uint64_t i = 0; i < document->pageCount(); ++i)
                ASSERT_TRUE(document->pageAtIndex(i));
        }
        kittest::drainMainQueue();
        std::vector<std::weak_ptr<TPDFPage>> told;
        bool offMain = false;
        orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(TPDFPageDidLoadAnnotationNotification), nullptr, [&](const orlo::Notification& n) {
                offMain = offMain || !orlo::MainQueue::isMainThread();
                const auto* annotation = static_cast<const TPDFAnnotation*>(n.object);
                told.push_back(annotation ? annotation->page() : nullptr);
            });
        std::vector<TPDFDocument::PageFindResult> found;
        std::atomic<bool> done{false};
        std::thread searcher([&] {
            found = document->findString(QStringLiteral("Word"), 0, std::make_shared<TPDFDocument::FindCancelToken>());
            done = true;
        });
        ASSERT_TRUE(kittest::spinUntil([&] { return done.load(); }));
        searcher.join();
        kittest::drainMainQueue();
        EXPECT_EQ(found.size(), 2u);
        EXPECT_FALSE(offMain);
        EXPECT_EQ(int(told.size()), c.told);
        for (const auto& weak : told) {
            const auto page = weak.lock();
            ASSERT_TRUE(page) << "an annotation of a page the search dropped";
            EXPECT_EQ(page, document->loadedPageAtIndex(page->pageIndex()));
        }
    }
}

// A search off the main thread leaves the document's page list to the main thread, and every hit
// it hands out lies on the document's page object, kept for as long as the result is: pages
// beyond the kept-page limit are not let go under the hits, and a page the document had made
// before keeps its object.
TEST(SearchTest, HitsOfASearchLieOnTheDocumentsPages)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(folder.makePdfFromPages("doc.pdf", std::vector<std::string>(12, kTextPage))));
    document->setKeptPageObjectLimit(2);
    const auto madeBefore = document->pageAtIndex(3);
    std::vector<TPDFDocument::PageFindResult> found;
    std::atomic<bool> done{false};
    std::thread searcher([&] {
        found = document->findString(QStringLiteral("Word"), 0, std::make_shared<TPDFDocument::FindCancelToken>());
        done = true;
    });
    ASSERT_TRUE(kittest::spinUntil([&] { return done.load(); }));
    searcher.join();
    kittest::drainMainQueue();
    ASSERT_EQ(found.size(), 12u);
    for (const auto& page : found) {
        SCOPED_TRACE(page.pageIndex);
        ASSERT_TRUE(page.page);
        EXPECT_EQ(page.page, document->loadedPageAtIndex(page.pageIndex));
        EXPECT_EQ(locations(page.matches), engineMatches(*document, int(page.pageIndex), QStringLiteral("Word"), 0));
        for (const auto& match : page.matches) {
            EXPECT_EQ(match->page(), page.page);
            for (const auto& line : match->selectionsByLine())
                EXPECT_EQ(line->page(), page.page);
        }
    }
    EXPECT_EQ(found[3].page, madeBefore);
}

// Each match the delegate is told of lies on the document's page object for the page being
// searched, however few pages the document keeps: the search makes none of the document's pages
// on its own thread, and a page with matches is not let go before they have been told. The
// delegate is slow, so that a search running ahead of it would have let the first pages go.
namespace {

class PageCheckingRecorder : public TPDFDocumentDelegate {
public:
    explicit PageCheckingRecorder(TPDFDocument& document) : m_document(document) {}
    void documentDidBeginPageFind(TPDFDocument&, uint64_t i) override
    {
        m_index = i;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void documentDidFindMatch(TPDFDocument&, const TPDFSelection& match) override
    {
        const auto page = match.page();
        misplaced += !page || page != m_document.loadedPageAtIndex(m_index);
        matchesByPage[m_index] += 1;
    }
    void documentDidEndDocumentFind(TPDFDocument&) override { done = true; }

    std::map<uint64_t, int> matchesByPage;
    int misplaced = 0;
    bool done = false;

private:
    TPDFDocument& m_document;
    uint64_t m_index = 0;
};

}  // namespace

TEST(SearchTest, MatchesToldToTheDelegateLieOnTheDocumentsPages)
{
    FixtureFolder folder;
    std::vector<std::string> pages;
    for (int i = 0; i < 24; ++i)
        pages.push_back(i % 2 ? kBlankPage : kTextPage);
    const auto file = folder.makePdfFromPages("doc.pdf", pages);
    const std::pair<const char*, std::function<void(TPDFDocument&)>> forms[] = {
        {"beginFindString", [](TPDFDocument& d) { d.beginFindString(QStringLiteral("Word"), 0); }},
        {"beginFindStrings", [](TPDFDocument& d) { d.beginFindStrings(QStringList{QStringLiteral("Word")}, 0); }},
    };
    for (const auto& [name, begin] : forms) {
        SCOPED_TRACE(name);
        auto document = TPDFDocument::createWithURL(qpath(file));
        document->setKeptPageObjectLimit(2);
        auto recorder = std::make_shared<PageCheckingRecorder>(*document);
        document->setDelegate(recorder);
        begin(*document);
        ASSERT_TRUE(kittest::spinUntil([&] { return recorder->done; }));
        const int perPage = int(engineMatches(*document, 0, QStringLiteral("Word"), 0).size());
        std::map<uint64_t, int> expected;
        for (uint64_t i = 0; i < pages.size(); i += 2)
            expected[i] = perPage;
        EXPECT_EQ(recorder->matchesByPage, expected);
        EXPECT_EQ(recorder->misplaced, 0);
    }
}

// Pages keep a bounded number of text pages: past the limit the least recently used one not in
// use gives its text page back, and reads it again when asked.
class TextPageLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_limit = TPDFPage::keptTextPageLimit();
        TPDFPage::setKeptTextPageLimit(2);
        m_document = TPDFDocument::createWithURL(
            qpath(m_folder.makePdfFromPages("four.pdf", {kTextPage, kTextPage, kTextPage, kTextPage})));
        ASSERT_TRUE(m_document);
        m_kept = TPDFPage::keptTextPageCount();
    }
    void TearDown() override { TPDFPage::setKeptTextPageLimit(m_limit); }
    int64_t keptNow() const { return TPDFPage::keptTextPageCount() - m_kept; }

    FixtureFolder m_folder;
    std::shared_ptr<TPDFDocument> m_document;
    int64_t m_limit = 0;
    int64_t m_kept = 0;
};

TEST_F(TextPageLimitTest, LeastRecentlyUsedGoesFirstAndReadsAgain)
{
    auto p0 = m_document->pageAtIndex(0), p1 = m_document->pageAtIndex(1), p2 = m_document->pageAtIndex(2);
    const auto text = p0->string();
    ASSERT_TRUE(text);
    EXPECT_TRUE(p1->string());
    EXPECT_EQ(keptNow(), 2);
    // Page 1 used again: page 0 is now the least recently used, and goes when page 2 reads.
    EXPECT_TRUE(p1->numberOfCharacters() > 0);
    EXPECT_TRUE(p2->string());
    EXPECT_EQ(keptNow(), 2);
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        EXPECT_EQ(p0->textPage() != nullptr, true) << "built again on request";
    });
    EXPECT_EQ(p0->string(), text);
    EXPECT_EQ(keptNow(), 2);
    // The limit is at least one page.
    TPDFPage::setKeptTextPageLimit(0);
    EXPECT_EQ(TPDFPage::keptTextPageLimit(), 1);
}

TEST_F(TextPageLimitTest, PageWithOpenFindOrReaderIsNotEvicted)
{
    auto p0 = m_document->pageAtIndex(0), p1 = m_document->pageAtIndex(1), p2 = m_document->pageAtIndex(2),
         p3 = m_document->pageAtIndex(3);
    VTQPDFTextPageFind* find = p0->beginFindString(QStringLiteral("word"), 0, 0);
    ASSERT_NE(find, nullptr);
    VTQPDFTextPage* searched = nullptr;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { searched = p0->textPage(); });
    auto first = p0->nextFindString(find);
    ASSERT_TRUE(first);
    EXPECT_TRUE(p1->string());
    EXPECT_TRUE(p2->string());
    EXPECT_TRUE(p3->string());
    // The pages read after it went in turn; the searched page kept its text page.
    EXPECT_EQ(keptNow(), 2);
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { EXPECT_EQ(p0->textPage(), searched); });
    // Its find still walks the text page it began on.
    auto second = p0->nextFindString(find);
    ASSERT_TRUE(second);
    EXPECT_GT(second->range().location, first->range().location);
    p0->cancelFindString(find);

    // A reader that builds other pages' text pages keeps its own page's.
    std::optional<QString> inside;
    EXPECT_TRUE(p1->withTextPage([&](VTQPDFTextPage& text) {
        EXPECT_TRUE(p2->string());
        EXPECT_TRUE(p3->string());
        inside = TPDFPage::stringOfTextPage(text, TPDFRange{0, 5});
    }));
    EXPECT_EQ(inside, QStringLiteral("Hello"));
    EXPECT_EQ(keptNow(), 2);
}

TEST_F(TextPageLimitTest, PagesKeepingObjectsShareTheLimitAndLeaveItWhenGone)
{
    auto p0 = m_document->pageAtIndex(0);
    const auto objectCount = [](const std::shared_ptr<TPDFPage>& page) {
        int count = -1;
        EXPECT_TRUE(page->withPageObjects([&](VTQPDFPage& engine) { count = engine.CountObjects(); }));
        return count;
    };
    const int objects = objectCount(p0);
    EXPECT_GT(objects, 0);
    {
        // A page of another document, listed for its objects alone, then gone with its document.
        auto other = TPDFDocument::createWithURL(qpath(m_folder.makePdfFromPages("other.pdf", {kTextPage})));
        ASSERT_TRUE(other);
        EXPECT_GT(objectCount(other->pageAtIndex(0)), 0);
    }
    // Evictions walk the list past where the gone page was; page 0's objects are read again.
    EXPECT_TRUE(m_document->pageAtIndex(1)->string());
    EXPECT_TRUE(m_document->pageAtIndex(2)->string());
    EXPECT_TRUE(m_document->pageAtIndex(3)->string());
    EXPECT_EQ(keptNow(), 2);
    EXPECT_EQ(objectCount(p0), objects);
    EXPECT_EQ(p0->string(), m_document->pageAtIndex(1)->string());
}

