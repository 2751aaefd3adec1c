/*
 * Builds small PDFs from annotation dictionaries, stores filter choices under the document's path,
 * and checks the sections and rows that the annotation manager makes from them. The usual path is
 * ListFixture: it writes and opens the file, store() puts the choices in the settings, and
 * reload() makes the manager read them and returns the sections as one line of text. Choices must
 * be stored before the reload they are meant for. Other tests cover searching, the lookups of
 * replies, texts and type keys, and the height arithmetic of the row models. The settings store is
 * shared by the tests, so search options set in it are removed again.
 */
#include "AnnotationListTestSupport.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationManager.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "platform/SettingsStore.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "page/TPDFPage.h"

#include <QCoreApplication>
#include <QTest>
#include <QStringList>

#include <gtest/gtest.h>

using namespace annotlisttest;
namespace L = TPDFAnnotationListLookups;

namespace {

// Corners run upper left, upper right, lower left, lower right, and cover the same area as the
// highlight's /Rect.
const std::string kQuad = "/QuadPoints [100 700 200 700 100 680 200 680]";

// Every kind the list tells apart, with replies, state replies, accented authors, colours and
// dates. Replies sit on the page but are rows of their parent only.
std::string kindsPdf()
{
    // Annotations are counted from 0 through the file, so @1 is the "Catalog" note and the three
    // replies all hang on it: one plain, one Accepted, one Marked. The caret closes page 1, and
    // page 2 starts with the square.
    return pdfWithAnnotations({
        {
            "<< /Type /Annot /Subtype /Highlight /Rect [100 680 200 700] " + kQuad +
                " /C [1 1 0] /T (Jos\\351) /M (D:20240101100000Z) /Contents (the CAT sat) /P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /C [1 0 0] /T (Alice) /M (D:20240103100000Z) "
            "/Contents (Catalog) /P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @1 /T (Bob) /Contents (Reply one) /P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @1 /State (Accepted) /StateModel (Review) "
            "/P @P >>",
            "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @1 /State (Marked) /StateModel (Marked) /P @P >>",
            "<< /Type /Annot /Subtype /Link /Rect [50 50 100 70] /A << /S /URI /URI (https://example.org) >> >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [300 300 400 320] /P @P >>",
            "<< /Type /Annot /Subtype /Redact /Rect [300 400 400 420] /Contents (hidden) /P @P >>",
            "<< /Type /Annot /Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /C [0 0 1] /T (Bill) "
            "/Contents (plain line) /P @P >>",
            "<< /Type /Annot /Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /LE [/None /OpenArrow] "
            "/Contents (arrow) /P @P >>",
            "<< /Type /Annot /Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /Measure << /Type /Measure >> "
            "/Contents (measure line) /P @P >>",
            "<< /Type /Annot /Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /LE [/OpenArrow /OpenArrow] "
            "/Measure << /Type /Measure >> /Contents (measure arrow) /P @P >>",
            "<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 100] /Vertices [10 10 90 10 50 90] "
            "/Measure << /Type /Measure >> /Contents (area) /P @P >>",
            "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 100 100] /Vertices [10 10 90 10 50 90] "
            "/Contents (path) /P @P >>",
            "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /Contents (caret) /P @P >>",
        },
        {
            "<< /Type /Annot /Subtype /Square /Rect [10 10 100 100] /C [0 1 0] /T (jose) /M (D:20240102100000Z) "
            "/Contents (box) /P @P >>",
            "<< /Type /Annot /Subtype /Stamp /Rect [10 200 100 300] /T (Alice) /Contents (signed) "
            "/VTQ_STAMP_SIGNATURE (VTQ_STAMP_SIGNATURE) /P @P >>",
            "<< /Type /Annot /Subtype /Circle /Rect [200 200 300 300] /C [1 0 0] /T (Jose) /Contents (ring) /P @P >>",
            "<< /Type /Annot /Subtype /FreeText /Rect [200 500 400 540] /DA (/Helv 12 Tf 0 g) /T (alice) "
            "/Contents (sum a+b here) /P @P >>",
        },
    });
}

// The sections as "pN: text, text | pM: ...", rows named by their listed text.
QString layout(const std::vector<std::shared_ptr<ZQAnnotationPageModel>>& sections)
{
    // No sections give an empty string, which is how the cases below express that nothing is
    // listed. A page that has several sections appears several times, in their order.
    QStringList parts;
    for (const auto& section : sections) {
        QStringList rows;
        for (const auto& row : section->annotationModels)
            rows << L::listContentString(*row->annotation);
        parts << QStringLiteral("p%1: %2").arg(section->pageIndex).arg(rows.join(", "));
    }
    return parts.join(" | ");
}

// Members are initialised in the order they are declared, and document is opened from a file in
// folder, so folder has to stay above it.
struct ListFixture {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    ZQAnnotationManager manager;
    explicit ListFixture(const std::string& bytes = kindsPdf(), const std::string& name = "kinds.pdf")
        : document(openFile(folder, name, bytes))
    {
    }
    // The path is the key under which the choices are kept, so two fixtures with different files
    // do not see each other's filter.
    std::optional<QString> path() const { return document->documentURL(); }
    void store(const ZQNoteOutlineFilterChoices& choices) const { choices.write(path()); }
    QString reload()
    {
        manager.reloadData(document);
        return layout(manager.allPageModes);
    }
    // Searches the pages in order, making them as it goes, and returns the first annotation whose
    // contents equal the text, or null. A page without an annotation list counts as empty. Replies
    // are found too, since they sit on the page like other annotations.
    std::shared_ptr<TPDFAnnotation> byText(const QString& text)
    {
        for (uint64_t p = 0; p < document->pageCount(); ++p)
            for (const auto& a : document->pageAtIndex(p)->annotations().value_or(L::Replies{}))
                if (a->contents() == text)
                    return a;
        return nullptr;
    }
};

}  // namespace

TEST(AnnotationListModel, StoredChoicesGiveSectionsAndRows)
{
    ListFixture f;
    ASSERT_TRUE(f.path());
    // The stamp dictionary has to open as a signature, or the signature cases below would test an
    // ordinary stamp.
    ASSERT_TRUE(std::dynamic_pointer_cast<TPDFSignatureAnnotation>(f.byText("signed")));
    // Colours are taken from the opened annotations instead of being built here, so the filter
    // compares exactly what the document yields.
    const QColor red = *f.byText("Catalog")->color();
    const QColor green = *f.byText("box")->color();
    // The replies, the link, the form field and the redaction of page 1 are absent: they get no
    // row even when nothing is filtered.
    const QString allPage1 =
        "p1: the CAT sat, Catalog, plain line, arrow, measure line, measure arrow, area, path, caret";
    // The choices are given in the order types, colours, authors, states.
    struct Case {
        const char* name;
        ZQNoteOutlineFilterChoices choices;
        QString expected;
    };
    // Criteria of different sorts are combined. "Catalog" is both Marked and Accepted, so {2} and
    // {0} each find it, but {1, 2} asks for unmarked as well and finds nothing. The signature has
    // no colour and still passes the green filter. The author "José" finds the accented name and
    // "Jose", but not "jose" on the square, because case counts; for the same reason "alice" finds
    // the text box and not the notes of "Alice".
    const Case cases[] = {
        {"nothing stored", {}, allPage1 + " | p2: box, signed, ring, sum a+b here"},
        {"Accepted only", {{}, {}, {}, {2}}, "p1: Catalog"},
        {"Marked only", {{}, {}, {}, {0}}, "p1: Catalog"},
        {"Unmarked and Accepted", {{}, {}, {}, {1, 2}}, ""},
        {"Measure only", {{"Measure"}, {}, {}, {}}, "p1: measure arrow, area, path"},
        {"Measure and Arrow", {{"Measure", "Arrow"}, {}, {}, {}}, "p1: arrow, measure arrow, area, path"},
        {"Line only", {{"Line"}, {}, {}, {}}, "p1: plain line"},
        {"signatures with a colour no signature has", {{"SKNSignatureString"}, {green}, {}, {}}, "p2: signed"},
        {"red", {{}, {red}, {}, {}}, "p1: Catalog | p2: ring"},
        {"accented author matches without accent, case kept", {{}, {}, {"Jos\u00e9"}, {}}, "p1: the CAT sat | p2: ring"},
        {"author in lower case", {{}, {}, {"alice"}, {}}, "p2: sum a+b here"},
        {"unlisted kind by type", {{"Widget"}, {}, {}, {}}, ""},
    };
    for (const Case& c : cases) {
        // The choices reach the manager through the settings alone, so they are stored before the
        // reload.
        f.store(c.choices);
        EXPECT_EQ(f.reload(), c.expected) << c.name;
    }
    // Whatever the filter, the listable kinds of the whole document, signatures included.
    QStringList gathered;
    // The last case above left no rows, so the twelve texts found here show that this list does
    // not depend on the filter. The caret has a row when nothing is filtered but is not among
    // them.
    for (const auto& a : f.manager.documentAnnotations)
        gathered << a->contents();
    EXPECT_EQ(gathered, QStringList({"the CAT sat", "Catalog", "plain line", "arrow", "measure line", "measure arrow",
                                     "area", "path", "box", "signed", "ring", "sum a+b here"}));
}

TEST(AnnotationListModel, TablesAreNeverListed)
{
    ListFixture f;
    f.store({});
    auto table = ZQTableAnnotation::initWithZQNoteBounds(QRectF(300, 300, 200, 100), f.document);
    // The remaining steps use the table, so the test stops here if none was made.
    ASSERT_TRUE(table);
    table->createFormWithRow(2, 2);
    table->setContents("table");
    // Index 1 is the second page, so a listed table would turn up in the p2 section.
    f.document->pageAtIndex(1)->addAnnotation(table);
    // The table does have a type name of its own; it is still kept out of both the rows and the
    // gathered annotations.
    EXPECT_EQ(L::listTypeName(table.get()), "Ink_Table");
    EXPECT_EQ(f.reload(), "p1: the CAT sat, Catalog, plain line, arrow, measure line, measure arrow, area, path, caret"
                          " | p2: box, signed, ring, sum a+b here");
    for (const auto& a : f.manager.documentAnnotations)
        EXPECT_NE(a, table);
}

TEST(AnnotationListModel, FilterBelongsToTheFilePath)
{
    ListFixture a;
    orlo::test::FixtureFolder otherFolder;
    ListFixture b(kindsPdf(), "other.pdf");
    a.store({{"Line"}, {}, {}, {}});
    b.store({});
    EXPECT_EQ(a.reload(), "p1: plain line");
    // With nothing filtered, the second document must not take over the Line filter stored a
    // moment ago for the first.
    EXPECT_NE(b.reload(), "p1: plain line");
    // Paths with the settings store's separators keep keys of their own.
    const QString slash = ZQNoteOutlineFilterChoices::fullKey(ZQNoteOutlineFilterChoices::kTypeKey, "/a/b\\c.pdf");
    const QString other = ZQNoteOutlineFilterChoices::fullKey(ZQNoteOutlineFilterChoices::kTypeKey, "/a/b/c.pdf");
    EXPECT_NE(slash, other);
    EXPECT_FALSE(slash.contains('/'));
    EXPECT_FALSE(slash.contains('\\'));
    // Without a path the key is the bare name with nothing appended.
    EXPECT_EQ(ZQNoteOutlineFilterChoices::fullKey(ZQNoteOutlineFilterChoices::kTypeKey, std::nullopt),
              "ZQNoteOutlineFilterSelectArray_Type");
    // The values are picked to be hard to keep: an accented author, and a colour given in
    // fractions. 0.2, 0.4 and 0.6 are exactly 51, 102 and 153 of 255, so the colour compares equal
    // even after an 8-bit form.
    ZQNoteOutlineFilterChoices stored{{"Line"}, {QColor::fromRgbF(0.2f, 0.4f, 0.6f)}, {"Jos\u00e9"}, {2, 7}};
    stored.write(QStringLiteral("/a/b\\c.pdf"));
    orlo::SettingsStore::standard().synchronize();
    const auto read = ZQNoteOutlineFilterChoices::read(QStringLiteral("/a/b\\c.pdf"));
    EXPECT_EQ(read.types, stored.types);
    EXPECT_EQ(read.colors, stored.colors);
    EXPECT_EQ(read.authors, stored.authors);
    EXPECT_EQ(read.states, stored.states);
    // The sibling path stays empty after the write, which shows the separate keys at work and not
    // just in the strings.
    EXPECT_TRUE(ZQNoteOutlineFilterChoices::read(QStringLiteral("/a/b/c.pdf")).types.isEmpty());
}

TEST(AnnotationListModel, TimeOrdersAndCollapsedSections)
{
    // Builds a note whose modification date is the given fourteen digits, read as UTC because of
    // the Z.
    auto note = [](const char* text, const char* date) {
        return std::string("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (") + text + ") /M (D:" + date +
               "Z) /P @P >>";
    };
    ListFixture three(pdfWithAnnotations({{note("A", "20240301000000"), note("B", "20240201000000")},
                                          {note("C", "20240101000000")}}),
                      "three.pdf");
    three.store({});
    three.manager.noteSortType = ZQAnnotSortType::timeDescending;
    // The sections follow the chosen order: page 1 with its March and February notes comes before
    // page 2 with January. Inside a section the rows stand oldest first, so B of February precedes
    // A of March.
    EXPECT_EQ(three.reload(), "p1: B, A | p2: C");
    three.manager.noteSortType = ZQAnnotSortType::page;
    EXPECT_EQ(three.reload(), "p1: B, A | p2: C");

    // The dates alternate between the pages, so a time order has to leave a page and come back to
    // it.
    ListFixture alternating(pdfWithAnnotations({{note("W3", "20240103000000"), note("W1", "20240101000000")},
                                                {note("W4", "20240104000000"), note("W2", "20240102000000")}}),
                            "alternating.pdf");
    alternating.store({});
    alternating.manager.noteSortType = ZQAnnotSortType::timeAscending;
    // Consecutive rows of one page share a section, and a change of page opens a new one. W1 to W4
    // change page at each step, which gives four sections for two pages.
    EXPECT_EQ(alternating.reload(), "p1: W1 | p2: W2 | p1: W3 | p2: W4");
    // A collapsed page stays collapsed; in a time order every section of it takes the state of
    // the last old one.
    alternating.manager.allPageModes[3]->isExpand = false;
    alternating.reload();
    std::vector<bool> expanded;
    for (const auto& s : alternating.manager.allPageModes)
        expanded.push_back(s->isExpand);
    // Section 1 was still expanded before the reload, yet it comes back collapsed, because it
    // shares page 2 with section 3. The sections of page 1 keep their expanded state.
    EXPECT_EQ(expanded, std::vector<bool>({true, false, true, false}));
    // Rows are new objects on every rebuild.
    const auto before = alternating.manager.allInfoModels.front();
    alternating.reload();
    EXPECT_NE(alternating.manager.allInfoModels.front(), before);
}

TEST(AnnotationListModel, SearchWholeWordsCaseAndLiterals)
{
    ListFixture f;
    f.store({});
    f.reload();
    auto& store = orlo::SettingsStore::standard();
    struct Case {
        const char* text;
        bool wholeWords;
        bool caseSensitive;
        QString expected;
    };
    // As a whole word "cat" leaves "Catalog" out; as part of a word it finds both. With case
    // respected "CAT" drops "Catalog" again. "a+b" must be taken literally: as a regular
    // expression the plus would mean repetition and miss the text.
    const Case cases[] = {
        {"cat", true, false, "p1: the CAT sat"},
        {"cat", false, false, "p1: the CAT sat, Catalog"},
        {"CAT", false, true, "p1: the CAT sat"},
        {"a+b", true, false, "p2: sum a+b here"},
        {"ring", true, false, "p2: ring"},
        {"nowhere", false, false, ""},
    };
    for (const Case& c : cases) {
        // Both options are set before the search, which picks them up from the settings.
        store.setValue("BotaSearchWholeWordsKey", c.wholeWords);
        store.setValue("BotaSearchCaseSensitiveKey", c.caseSensitive);
        f.manager.search(c.text);
        EXPECT_EQ(layout(f.manager.searchAnnotPageModels), c.expected) << c.text;
        // The flat list of hits and the sections are filled side by side, so their row counts have
        // to agree.
        size_t rows = 0;
        for (const auto& s : f.manager.searchAnnotPageModels)
            rows += s->annotationModels.size();
        EXPECT_EQ(f.manager.searchAnnotInfoModels.size(), rows) << c.text;
    }
    // The store outlives this test, so the options are removed and later searches start from their
    // defaults.
    store.remove("BotaSearchWholeWordsKey");
    store.remove("BotaSearchCaseSensitiveKey");
    f.manager.search("");
    // An empty search gives back the very objects of the full list, not copies, since the vectors
    // compare pointers.
    EXPECT_EQ(f.manager.searchAnnotPageModels, f.manager.allPageModes);
    EXPECT_EQ(f.manager.searchAnnotInfoModels, f.manager.allInfoModels);
}

TEST(AnnotationListModel, MarkupWithoutTextIsFoundByThePageTextUnderIt)
{
    orlo::test::FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("text.pdf").string()));
    ASSERT_TRUE(document);
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    // The page text is read from the document, so the markup needs one even before it is added to
    // a page.
    ASSERT_TRUE(markup->initWithDocument(document, 0));
    // One quadrilateral over the whole page: its text is the page's.
    markup->setQuadrilateralPoints({{0, 792}, {612, 792}, {0, 0}, {612, 0}});
    document->pageAtIndex(0)->addAnnotation(markup);
    EXPECT_EQ(L::listContentString(*markup), "Page 1");
    // Blanks count as contents, so the page text is not used in their place; trimming then leaves
    // an empty row text.
    markup->setContents("   ");
    EXPECT_EQ(L::listContentString(*markup), "");
    // Emptied again so that the search further down depends on the page text.
    markup->setContents("");

    ZQNoteOutlineFilterChoices{}.write(document->documentURL());
    ZQAnnotationManager manager;
    int told = 0;
    // Set before the reload so that the end of the background reading cannot be missed.
    manager.markupTextsChanged = [&] { ++told; };
    manager.reloadData(document);
    ASSERT_EQ(manager.allInfoModels.size(), 1u);
    // The fallback "none" tells a text that is present but empty from no text at all. The reload
    // must not write the page text into the annotation itself.
    EXPECT_EQ(markup->markupText().value_or("none"), "");
    EXPECT_EQ(markup->contents(), "");
    manager.search("page");
    // Read in the background: the first search does not wait for it, a later one finds it.
    (void)QTest::qWaitFor([&] { return told > 0; }, 5000);
    EXPECT_GE(told, 1);
    manager.search("page");
    EXPECT_EQ(manager.searchAnnotInfoModels.size(), 1u);
}

TEST(AnnotationListLookups, RepliesByKind)
{
    // The numbers match replyAnnotationType for plain replies, which is 1; 2 gives a mark and 3 a
    // review state.
    auto reply = [](int kind) {
        switch (kind) {
        case 2: return std::string("<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /IRT @0 /State (Marked) "
                                   "/StateModel (Marked) /P @P >>");
        case 3: return std::string("<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /IRT @0 /State (Rejected) "
                                   "/StateModel (Review) /P @P >>");
        default: return std::string("<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /IRT @0 /Contents (plain) /P @P >>");
        }
    };
    // The replies land at positions 0 to 4 as plain, review, plain, mark, review. The second note
    // has none and serves for the empty answers.
    ListFixture f(pdfWithAnnotations({{"<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Contents (parent) /P @P >>",
                                       reply(1), reply(3), reply(1), reply(2), reply(3),
                                       "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Contents (alone) /P @P >>"}}),
                  "replies.pdf");
    const auto parent = f.byText("parent");
    ASSERT_TRUE(parent);
    const auto all = *parent->replyAnnotations();
    ASSERT_EQ(all.size(), 5u);
    // Compares type, contents and state instead of pointers and returns the first match, or -1 for
    // null. Equal replies share the lowest index: both Rejected ones, at 1 and 4, give 1.
    auto position = [&](const std::shared_ptr<TPDFAnnotation>& r) {
        for (size_t i = 0; i < all.size(); ++i)
            if (r && all[i]->annotation() && r->replyAnnotationType() == all[i]->replyAnnotationType() &&
                r->contents() == all[i]->contents() && r->getAnnotState() == all[i]->getAnnotState())
                return int(i);
        return -1;
    };
    EXPECT_EQ(position(L::markedStateReply(parent.get())), 3);
    EXPECT_EQ(position(L::reviewStateReply(parent.get())), 1);
    const auto plain = *L::plainReplies(parent.get());
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0]->replyAnnotationType(), 1);
    const auto alone = f.byText("alone");
    EXPECT_FALSE(L::markedStateReply(alone.get()));
    EXPECT_FALSE(L::reviewStateReply(alone.get()));
    // A note without replies gives an empty list, while a null annotation gives no list, so
    // callers must tell the two apart before dereferencing.
    EXPECT_TRUE(L::plainReplies(alone.get())->empty());
    EXPECT_FALSE(L::markedStateReply(nullptr));
    EXPECT_FALSE(L::plainReplies(nullptr));
    // The list's rebuild reads the same through its index: Rejected, and the two plain rows.
    f.store({{}, {}, {}, {3}});
    EXPECT_EQ(f.reload(), "p1: parent");
    // Of the five replies, the two marks of review and the Marked one act as states and get no
    // reply rows.
    EXPECT_EQ(f.manager.allInfoModels[0]->replyAnnotationModels.size(), 2u);
}

TEST(AnnotationListLookups, ListTextAndTypeKeys)
{
    ListFixture f;
    const QString longText = QString(" \n\n") + QString(250, QChar('x'));
    auto note = f.byText("Catalog");
    note->setContents(longText);
    // The blank and the line breaks in front are dropped before the limit of 200 is applied, so
    // they do not use up any of it.
    EXPECT_EQ(L::listContentString(*note), QString(200, QChar('x')));
    // Two code units, one character: a limit counts what the user sees.
    note->setContents(QString(199, QChar('x')) + QString::fromUtf8("e\u0301yz"));
    EXPECT_EQ(L::listContentString(*note), QString(199, QChar('x')) + QString::fromUtf8("e\u0301"));
    struct Case {
        const char* contents;
        const char* key;
    };
    // A line's key depends on more than its subtype: a measuring line gets the same key with or
    // without arrow heads, while other lines are told apart by their ending. The caret has an
    // empty key although it can be listed.
    const Case cases[] = {
        {"the CAT sat", "SKNHighlightString"}, {"plain line", "SKNLine_NoneString"},
        {"arrow", "SKNLine_OpenArrowString"},  {"measure line", "SKMeasureLineString"},
        {"measure arrow", "SKMeasureLineString"}, {"area", "SKMeasurePolygonString"},
        {"path", "SKMeasureMultilinesString"},   {"box", "SKNSquareString"},
        {"signed", "SKNSignatureString"},       {"ring", "SKNCircleString"},
        {"sum a+b here", "SKNFreeTextString"},  {"caret", ""},
    };
    for (const Case& c : cases) {
        const auto a = f.byText(c.contents);
        ASSERT_TRUE(a) << c.contents;
        EXPECT_EQ(L::listTypeName(a.get()), c.key) << c.contents;
    }
    EXPECT_EQ(L::listTypeName(nullptr), "");
    EXPECT_EQ(L::listTypeName(note.get()), "SKNNoteString");
    // A line that measures shows the kit's own text of it; one that does not, its contents.
    EXPECT_EQ(L::listContentString(*f.byText("area")), "area");
    EXPECT_EQ(L::listDisplayString(*f.byText("ring")), "ring");
    // One double space splits the text in two and the first part is shown, or the second if
    // nothing stands before it. With two double spaces, as in "a  b  c", the text stays whole.
    note->setContents("first  second");
    EXPECT_EQ(L::listDisplayString(*note), "first");
    note->setContents("  second");
    EXPECT_EQ(L::listDisplayString(*note), "second");
    note->setContents("a  b  c");
    EXPECT_EQ(L::listDisplayString(*note), "a  b  c");
    // Accents are removed but case is kept, which is what the author filter relies on.
    EXPECT_EQ(L::withoutDiacritics(QString::fromUtf8("Jos\u00e9")), "Jose");
    EXPECT_EQ(L::withoutDiacritics("JOSE"), "JOSE");
}

TEST(AnnotationListRowModel, HeightsFollowTheRowState)
{
    ZQAnnotationInfoModel empty;
    // A row without an annotation has a fixed height; being the one selected row adds 28, which
    // makes 76.
    EXPECT_EQ(empty.calculateItemHeight(), 48);
    empty.isSelected = true;
    empty.listSelectedCount = 1;
    EXPECT_EQ(empty.calculateItemHeight(), 76);

    ListFixture f;
    // The text is measured at 158, the 232 of the row less 74, and the height must be computed
    // with the same width here as in the model.
    const double line = ZQAnnotationReplyModel::measuredTextHeight("ring", 232 - 74);
    ZQAnnotationInfoModel ring;
    ring.annotation = f.byText("ring");
    EXPECT_EQ(ring.calculateItemHeight(), line + 52 + 60 + 4);
    EXPECT_EQ(ring.contentStringHeight, line);
    ring.isSelected = true;
    ring.listSelectedCount = 1;
    ring.addReplyViewHeight = 30;
    // A single selected row gains 28 for the band and the 30 of its add-reply area.
    EXPECT_EQ(ring.calculateItemHeight(), line + 52 + 60 + 28 + 30 + 4);
    // With two rows selected, neither the band nor the add-reply area.
    ring.listSelectedCount = 2;
    EXPECT_EQ(ring.calculateItemHeight(), line + 52 + 60 + 4);
    // While the text is edited: the editor's height, no preview or band, and it stays put.
    ring.isContentEditing = true;
    ring.editingContentHeight = 40;
    EXPECT_EQ(ring.calculateItemHeight(), 40 + 48 + 4);
    // Asked twice because the height is recalculated often: the result must stay 92 and not grow
    // from call to call.
    EXPECT_EQ(ring.calculateItemHeight(), 40 + 48 + 4);
    EXPECT_EQ(ring.editingContentHeight, 40);

    // Expanded replies add their heights and the gaps between them; a review state its band.
    ZQAnnotationInfoModel note;
    note.annotation = f.byText("Catalog");
    // Just "Reply one" becomes a model; the Accepted and Marked replies are states of the note.
    note.reloadReplyAnnotationModels();
    ASSERT_EQ(note.replyAnnotationModels.size(), 1u);
    EXPECT_EQ(note.replyAnnotationModels[0]->itemHeight,
              ZQAnnotationReplyModel::measuredTextHeight("Reply one", 188) + 32);
    // A second, empty reply model is added and both heights are set by hand, so the sum does not
    // depend on font metrics.
    note.replyAnnotationModels.push_back(std::make_shared<ZQAnnotationReplyModel>());
    note.replyAnnotationModels[0]->itemHeight = 48;
    note.replyAnnotationModels[1]->itemHeight = 64;
    const double collapsed = note.calculateItemHeight();
    note.isExpand = true;
    // 48 and 64 make 112; the other 8 are the one gap between two replies.
    EXPECT_EQ(note.calculateItemHeight(), collapsed + 120);
    const double noteLine = ZQAnnotationReplyModel::measuredTextHeight("Catalog", 232 - 74);
    // The 28 is here without a selection, because "Catalog" carries the review state Accepted.
    EXPECT_EQ(collapsed, noteLine + 52 + 28 + 4);
}

TEST(AnnotationListRowModel, ReplyAndSectionModels)
{
    ZQAnnotationReplyModel reply;
    EXPECT_EQ(reply.viewWidth, 188);
    reply.updateItemHeight();
    // Without an annotation the height is set to 0.
    EXPECT_EQ(reply.itemHeight, 0);
    ListFixture f;
    reply.annotation = f.byText("ring");
    reply.isReplyEditing = true;
    reply.editingContentHeight = 40;
    reply.updateItemHeight();
    // While editing, the height is the editor's 40 plus a fixed 100; the text "ring" plays no
    // part.
    EXPECT_EQ(reply.itemHeight, 140);

    ZQAnnotationPageModel section;
    section.isExpand = true;
    section.pageIndex = 3;
    for (int i = 0; i < 3; ++i)
        section.annotationModels.push_back(std::make_shared<ZQAnnotationInfoModel>());
    // The copy has a row vector of its own that points to the same row objects, so clearing it
    // leaves the section's three rows in place.
    auto copy = section.copyModel();
    EXPECT_EQ(copy->pageIndex, 3u);
    EXPECT_TRUE(copy->isExpand);
    EXPECT_EQ(copy->annotationModels, section.annotationModels);
    copy->annotationModels.clear();
    EXPECT_EQ(section.annotationModels.size(), 3u);
}
