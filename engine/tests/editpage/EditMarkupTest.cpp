// Highlight and redaction marks over a word keep covering it while the text around it changes.
#include "EditPageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orlo::test;

namespace {

// Word boxes count y down from the top of the page and PDF coordinates count up from the bottom,
// so each y is subtracted from this height: a yMin of 80 becomes a top edge of 712. The fixture
// pages must have this height for the marks to land on their words.
constexpr double kPageHeight = 792;

// The quad points of every annotation of a subtype, as qpdf reads the file.
std::vector<std::vector<double>> quadPoints(const std::filesystem::path& pdf, const std::string& subtype)
{
    ToolResult r = runTool({"qpdf", "--json", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::vector<double>> out;
    const std::string& json = r.output;
    // Cuts the JSON into chunks, each running from one object key to the next, and the last one to
    // the end of the text. The loop ends when no further key is found.
    for (size_t at = json.find("\"obj:"); at != std::string::npos;) {
        size_t next = json.find("\"obj:", at + 1);
        std::string chunk = json.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        if (chunk.find("\"/Subtype\": \"/" + subtype + "\"") == std::string::npos)
            continue;
        size_t q = chunk.find("\"/QuadPoints\": [");
        if (q == std::string::npos) {
            // An annotation without quad points still gets an entry, an empty one, so the size of
            // the result is the number of annotations and the tests can tell a mark that lost its
            // quads from one that is gone.
            out.emplace_back();
            continue;
        }
        size_t open = chunk.find('[', q), close = chunk.find(']', open);
        std::string numbers = chunk.substr(open + 1, close - open - 1);
        // With the commas turned into spaces, the stream extraction below reads the numbers one
        // after another: "10, 20" gives 10 and 20. An empty array yields an empty list.
        for (char& c : numbers)
            if (c == ',')
                c = ' ';
        std::istringstream in(numbers);
        std::vector<double> values;
        for (double v; in >> v;)
            values.push_back(v);
        out.push_back(values);
    }
    return out;
}

// Adds a markup annotation of the type over the page-space box of a word.
void markWord(VTQPDFPage& page, VTQPDFDocument& doc, VTQ_ANNOTATION_TYPE type, const PlacedWord& w)
{
    VTQPDFAnnotation annotation(&doc, type);
    const float left = (float)w.xMin, right = (float)w.xMax;
    const float top = (float)(kPageHeight - w.yMin), bottom = (float)(kPageHeight - w.yMax);
    // The order is top left, top right, bottom left, bottom right, and covers() relies on the same
    // order when it picks its indexes.
    std::vector<_VTQ_POINT> quad = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    annotation.SetQuadPoints(quad);
    annotation.SetRect({left, bottom, right, top});
    annotation.AddToPage(&page);
    annotation.UpdateAp(0);
}

// The word's box must come from the unmarked file, as its coordinates are used directly to place
// the annotation.
struct Mark {
    VTQ_ANNOTATION_TYPE type;
    PlacedWord word;
};

// A copy of the file with the marks added over their words on its first page.
void saveMarkedCopy(const std::filesystem::path& plain, const std::filesystem::path& marked, const std::vector<Mark>& marks)
{
    VTQPDFDocument doc;
    // A failed ASSERT only returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_EQ(doc.LoadDocument(plain.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    for (const Mark& mark : marks)
        markWord(page, doc, mark.type, mark.word);
    ASSERT_TRUE(doc.SaveAsCopy(marked.c_str(), VTQPDFDocumentSaveFull, 0));
}

// The quad points cover the word's box: the same left and right edges, its height inside.
::testing::AssertionResult covers(const std::vector<double>& quad, const PlacedWord& w)
{
    // Checked before any indexing, so a mark with no quads, or with more than one, is reported as
    // a failure with its count.
    if (quad.size() != 8)
        return ::testing::AssertionFailure() << quad.size() << " quad point numbers";
    // Even indexes are x and odd ones y: 0 and 4 are the left points, 2 and 6 the right ones, 1
    // and 3 the top, 5 and 7 the bottom.
    double left = std::min(quad[0], quad[4]), right = std::max(quad[2], quad[6]);
    double top = std::max(quad[1], quad[3]), bottom = std::min(quad[5], quad[7]);
    const double wordTop = kPageHeight - w.yMin, wordBottom = kPageHeight - w.yMax;
    // The sides must match within 0.5 in both directions, but the height is checked one way only:
    // the quad may be taller than the word, yet may fall short of it by at most 1.5. With a word
    // top of 712, a quad top of 710.6 passes and 710.4 fails.
    if (std::fabs(left - w.xMin) > 0.5 || std::fabs(right - w.xMax) > 0.5 || top < wordTop - 1.5 || bottom > wordBottom + 1.5)
        return ::testing::AssertionFailure() << "quad " << left << "," << bottom << " " << right << "," << top << " word " << w.xMin
                                             << "," << wordBottom << " " << w.xMax << "," << wordTop;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(EditMarkupTest, AHighlightAndARedactionFollowTheirWordsAndUndoPutsThemBack)
{
    FixtureFolder folder;
    const auto plain = makeThreeParagraphs(folder, "three.pdf");
    // These boxes from the untouched file place the marks and serve again at the end as the
    // positions that undo must restore.
    std::vector<PlacedWord> words = wordBoxes(folder, plain);
    PlacedWord termites, evening;
    ASSERT_TRUE(wordBox(words, "termites", termites));
    ASSERT_TRUE(wordBox(words, "evening", evening));
    const auto marked = folder.file("marked.pdf");
    ASSERT_NO_FATAL_FAILURE(
        saveMarkedCopy(plain, marked, {{VTQ_ANNOTATION_HIGHLIGHT, termites}, {VTQ_ANNOTATION_REDACT, evening}}));

    auto page = openForEditing(marked);
    CallbackLog log;
    page->edit->SetCallBack(&log.record);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetMarkup().text_markups.size(), 1u);
    ASSERT_EQ(area->GetMarkup().redactions.size(), 1u);
    // The pair holds the first and last covered character, both included, so the eight letters of
    // "termites" differ by 7.
    EXPECT_EQ(area->GetMarkup().text_markups[0].index_pairs[1] - area->GetMarkup().text_markups[0].index_pairs[0], 7);

    // Text goes in before both words, and out after them.
    VTQPDFEditCharRange looking, whileWord;
    page->findWord("looking", looking);
    // Every edit shifts the characters behind it, so each range is looked up just before it is
    // used and not kept from an earlier search.
    area->InsertText(looking.begin_pos, "very ", 1, true);
    ASSERT_NE(page->findWord("while", whileWord), nullptr);
    area->DeleteChars(whileWord, true);
    VTQPDFEditCharRange at;
    page->findWord("evening", at);
    area->InsertText(at.begin_pos, "dim ", 1, true);
    // Three edits were made, and each is expected to report a markup change at least once.
    EXPECT_GE(log.markup, 3);

    const auto edited = folder.file("edited.pdf");
    ASSERT_TRUE(page->save(edited));
    EXPECT_TRUE(qpdfCheck(edited));
    std::vector<PlacedWord> now = wordBoxes(folder, edited);
    PlacedWord movedTermites, movedEvening;
    ASSERT_TRUE(wordBox(now, "termites", movedTermites));
    ASSERT_TRUE(wordBox(now, "evening", movedEvening));
    // A shift of more than 20 is far beyond the 0.5 that covers() tolerates, so quads left at
    // their old place could not pass the checks below.
    EXPECT_GT(movedTermites.xMin, termites.xMin + 20) << "the word moved right";
    auto highlights = quadPoints(edited, "Highlight");
    auto redactions = quadPoints(edited, "Redact");
    ASSERT_EQ(highlights.size(), 1u);
    ASSERT_EQ(redactions.size(), 1u);
    EXPECT_TRUE(covers(highlights[0], movedTermites));
    EXPECT_TRUE(covers(redactions[0], movedEvening));

    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(page->saveUndone(undone));
    highlights = quadPoints(undone, "Highlight");
    redactions = quadPoints(undone, "Redact");
    ASSERT_EQ(highlights.size(), 1u);
    // After the undo the marks are measured against the original boxes, not the moved ones.
    EXPECT_TRUE(covers(highlights[0], termites));
    EXPECT_TRUE(covers(redactions[0], evening));
}

TEST(EditMarkupTest, DeletingEveryCoveredCharacterLeavesTheHighlightWithoutQuads)
{
    FixtureFolder folder;
    const auto plain = makeThreeParagraphs(folder, "three.pdf");
    PlacedWord termites;
    ASSERT_TRUE(wordBox(wordBoxes(folder, plain), "termites", termites));
    const auto marked = folder.file("marked.pdf");
    ASSERT_NO_FATAL_FAILURE(saveMarkedCopy(plain, marked, {{VTQ_ANNOTATION_HIGHLIGHT, termites}}));
    auto page = openForEditing(marked);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    // The range found for the word is exactly what the highlight covers, so no covered character
    // remains.
    area->DeleteChars(range, true);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(page->save(out));
    EXPECT_TRUE(qpdfCheck(out));
    auto highlights = quadPoints(out, "Highlight");
    // The annotation itself stays in the file; only its quad points are gone.
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_TRUE(highlights[0].empty());
    // Reads the annotation from the page still open in memory, where its rectangle must have
    // shrunk to zero width too.
    VTQPDFAnnotation annotation(page->page.get(), 0);
    _VTQ_RECT rect;
    annotation.GetRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 0);
}

TEST(EditMarkupTest, RemovingTheAreaOfAWordDetachesItsHighlightAndUndoBringsItBack)
{
    FixtureFolder folder;
    const auto plain = makeAnalysisFixture(folder, "two-columns");
    PlacedWord termites;
    ASSERT_TRUE(wordBox(wordBoxes(folder, plain), "termites", termites));
    const auto marked = folder.file("marked.pdf");
    ASSERT_NO_FATAL_FAILURE(saveMarkedCopy(plain, marked, {{VTQ_ANNOTATION_HIGHLIGHT, termites}}));
    auto page = openForEditing(marked);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    page->edit->RemoveEditArea(area, true);
    const auto removed = folder.file("removed.pdf");
    ASSERT_TRUE(page->save(removed));
    // Entry 0 exists because the highlight remains on the page, detached from any text and so
    // without quads.
    EXPECT_TRUE(quadPoints(removed, "Highlight")[0].empty());
    page->edit->Undo();
    const auto back = folder.file("back.pdf");
    // quadPoints() reads files, so the restored state has to be saved again before it can be
    // compared with the word's original box.
    ASSERT_TRUE(page->save(back));
    EXPECT_TRUE(covers(quadPoints(back, "Highlight")[0], termites));
}
