/*
 * Tests the outline tree, destinations, actions and bookmarks on PDFs whose objects are written
 * out by hand, so each test knows exactly which links and entries the reader meets. Edits go
 * through the TPDFOutline and TPDFDocument objects and must set the document's modified flag.
 * Saved files are checked by qpdf, whose JSON shows the outline as another reader sees it, and are
 * then opened again with the kit. Bookmarks are stored as children of a "Bookmarks" item in the
 * same outline. The kit's outline tree leaves that item out, while qpdf lists it, so the two views
 * differ by one entry.
 */
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFBookmark.h"
#include "navigation/TPDFDestination.h"
#include "navigation/TPDFOutline.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"
#include "view/CMetalShared.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <locale.h>

using kittest::qpath;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

// A file of `pages` pages (objects 10 on) whose catalog holds `catalogExtra`; objects from 100 on
// are `extra`. Laid out by qpdf.
std::filesystem::path outlineFile(const FixtureFolder& folder, const std::string& name, int pages,
                                  const std::string& catalogExtra, const std::vector<std::string>& extra)
{
    std::ostringstream raw;
    raw << "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R " << catalogExtra << ">> endobj\n"
        << "2 0 obj <</Type/Pages/Count " << pages << "/Kids[";
    // Page i is object 10 + i, which leaves room for 90 pages before the numbers would run into
    // the extra objects at 100.
    for (int i = 0; i < pages; ++i)
        raw << (10 + i) << " 0 R ";
    raw << "]>> endobj\n";
    for (int i = 0; i < pages; ++i)
        raw << (10 + i) << " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>> endobj\n";
    // The position in the vector fixes the object number: extra[0] is object 100, extra[1] is 101.
    // References written inside these strings rely on it, so an entry inserted in the middle
    // breaks the links behind it.
    for (size_t i = 0; i < extra.size(); ++i)
        raw << (100 + i) << " 0 obj " << extra[i] << " endobj\n";
    raw << "trailer <</Size " << (100 + extra.size()) << "/Root 1 0 R>>\n%%EOF\n";
    folder.writeFile(name + ".raw", raw.str());
    // The raw text has no cross-reference table. qpdf finds the objects by scanning and writes a
    // complete file, in which it gives out new object numbers, so the numbers used here hold for
    // the raw text alone.
    runTool({"qpdf", folder.file(name + ".raw").string(), folder.file(name).string()});
    return folder.file(name);
}

// Returns the whole JSON object with the requested key inside, so callers take value(key) from it.
// Output that can't be parsed gives an empty object, which then shows up as missing entries in the
// caller's checks.
QJsonObject qpdfJson(const std::filesystem::path& file, const std::string& key)
{
    const auto result = runTool({"qpdf", "--json", "--json-key=" + key, file.string()});
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
}

std::vector<std::string> titles(const QJsonArray& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.toObject().value("title").toString().toStdString());
    return out;
}

std::string labelOf(const std::shared_ptr<TPDFOutline>& item)
{
    const auto label = item ? item->label() : std::nullopt;
    return label ? label->toStdString() : std::string("<none>");
}

// Outline: hidden bookmark container (100), item A (101) with a Fit destination, item B (102)
// leading through a go-to action and closed with twelve children (103 ... 114), item C (115)
// with a named action written in lower case.
std::filesystem::path sampleOutline(const FixtureFolder& folder)
{
    // The entries become the objects 100, 101 and 102 by their order, and the loop adds 103 to
    // 114.
    std::vector<std::string> extra = {
        "<</Title(Bookmarks)/Parent 120 0 R/Next 101 0 R/First 116 0 R/Last 116 0 R/Count 1>>",
        "<</Title(A)/Parent 120 0 R/Prev 100 0 R/Next 102 0 R/Dest[10 0 R/Fit]>>",
        "<</Title(B)/Parent 120 0 R/Prev 101 0 R/Next 115 0 R/First 103 0 R/Last 114 0 R/Count -12"
        "/A<</S/GoTo/D[11 0 R/XYZ 100 700 1.5]>>>>",
    };
    // Child i is object 103 + i, linked back to 102 + i and on to 104 + i: child 5 is 108 between
    // 107 and 109. The first has no /Prev and the last no /Next, so the chain ends on both sides.
    for (int i = 0; i < 12; ++i) {
        std::ostringstream child;
        child << "<</Title(B" << i << ")/Parent 102 0 R";
        if (i > 0)
            child << "/Prev " << (102 + i) << " 0 R";
        if (i < 11)
            child << "/Next " << (104 + i) << " 0 R";
        child << "/Dest[10 0 R/Fit]>>";
        extra.push_back(child.str());
    }
    extra.push_back("<</Title(C)/Parent 120 0 R/Prev 102 0 R/A<</S/Named/N/lastpage>>>>");
    extra.push_back("<</Title(old mark)/Parent 100 0 R/Dest[11 0 R/Fit]/Vtq_Time(202301020304+0000)>>");
    // There are 17 entries so far, the objects 100 to 116. Three nulls fill 117 to 119 so that the
    // outline dictionary becomes object 120, which every /Parent at the top level and the catalog
    // refer to.
    while (extra.size() < 20)
        extra.push_back("null");
    extra.push_back("<</Type/Outlines/First 100 0 R/Last 115 0 R/Count 4>>");
    return outlineFile(folder, "outline.pdf", 3, "/Outlines 120 0 R", extra);
}

}  // namespace

TEST(OutlineTest, ReadsTheTreeWithoutTheBookmarkContainerAndWithClosedItems)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(sampleOutline(folder)));
    auto root = document->outlineRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root, document->outlineRoot());  // kept
    // The file holds four items at the top level. Three are reported because the bookmark
    // container is left out, which makes A the child at index 0.
    ASSERT_EQ(root->numberOfChildren(), 3u);
    EXPECT_EQ(labelOf(root->childAtIndex(0)), "A");
    EXPECT_EQ(root->childAtIndex(3), nullptr);

    // A closed item with more than ten descendants still shows its children.
    auto b = root->childAtIndex(1);
    ASSERT_EQ(b->numberOfChildren(), 12u);
    EXPECT_EQ(labelOf(b->childAtIndex(11)), "B11");
    EXPECT_EQ(b->childAtIndex(11)->index(), 11u);
    EXPECT_EQ(b->childAtIndex(11)->parent(), b);

    // An item whose only link is a go-to action answers that action's destination.
    auto destination = b->destination();
    ASSERT_TRUE(destination);
    // The action points at object 11, the second page, so the index counted from 0 is 1. Point and
    // zoom are the numbers that follow /XYZ in the file.
    EXPECT_EQ(destination->pageIndex(), 1);
    EXPECT_DOUBLE_EQ(destination->point().x(), 100);
    EXPECT_DOUBLE_EQ(destination->point().y(), 700);
    EXPECT_FLOAT_EQ(destination->zoom(), 1.5);
    auto goTo = std::dynamic_pointer_cast<TPDFGoToAction>(b->action());
    ASSERT_TRUE(goTo);
    ASSERT_TRUE(goTo->destination());
    EXPECT_EQ(goTo->destination()->pageIndex(), 1);

    // A "Fit" destination has no point and no zoom.
    auto a = root->childAtIndex(0)->destination();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pageIndex(), 0);
    EXPECT_EQ(a->point(), QPointF(-1, -1));
    EXPECT_EQ(a->zoom(), 0);
    // A has a destination of its own, and no go-to action is made up for it. The reverse does
    // happen: B has an action alone and still answers a destination.
    EXPECT_EQ(root->childAtIndex(0)->action(), nullptr);

    // Named actions come back as plain actions; the name is compared with its case.
    auto named = root->childAtIndex(2)->action();
    ASSERT_TRUE(named);
    EXPECT_EQ(named->type(), 10);
    // Builds a named action from the engine action to read its name. "lastpage" differs in case
    // from the standard name LastPage, so it is reported as none and not as the last page.
    EXPECT_EQ(TPDFNamedAction(*named->action()).name(), TPDFNamedActionNone);
}

TEST(OutlineTest, DocumentWithoutOutlineAnswersNoneUntilOneIsMade)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(outlineFile(folder, "plain.pdf", 2, "", {})));
    // Asked twice, to show that looking for an outline neither creates one nor marks the document
    // modified.
    EXPECT_EQ(document->outlineRoot(), nullptr);
    EXPECT_EQ(document->outlineRoot(), nullptr);
    EXPECT_FALSE(document->isNewModified());
    auto root = document->setNewOutlineRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(document->isNewModified());
    EXPECT_EQ(document->outlineRoot(), root);
    EXPECT_EQ(root->numberOfChildren(), 0u);

    // Without engine item nothing happens.
    TPDFOutline bare;
    EXPECT_EQ(bare.insertChildAtIndex(0), nullptr);
    EXPECT_EQ(bare.label(), std::nullopt);
    EXPECT_EQ(bare.destination(), nullptr);
}

TEST(OutlineTest, EveryEditMarksTheDocumentChanged)
{
    FixtureFolder folder;
    // One file serves all the cases, since the edits are made in memory and not saved.
    const auto path = sampleOutline(folder);
    struct Case {
        const char* name;
        std::function<void(TPDFDocument&, TPDFOutline& root)> edit;
    };
    const std::vector<Case> cases = {
        {"label", [](TPDFDocument&, TPDFOutline& root) { root.childAtIndex(0)->setLabel(QStringLiteral("x")); }},
        {"destination",
         [](TPDFDocument& d, TPDFOutline& root) {
             root.childAtIndex(0)->setDestination(std::make_shared<TPDFDestination>(d.shared_from_this(), 2));
         }},
        {"action",
         [](TPDFDocument&, TPDFOutline& root) {
             root.childAtIndex(0)->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("https://a.example")));
         }},
        {"insert", [](TPDFDocument&, TPDFOutline& root) { root.insertChildAtIndex(1); }},
        {"remove", [](TPDFDocument&, TPDFOutline& root) { root.childAtIndex(2)->removeFromParent(); }},
        {"move",
         [](TPDFDocument&, TPDFOutline& root) {
             // The local pointer keeps the item alive between its removal and its return to the
             // tree, when no parent holds it.
             auto b0 = root.childAtIndex(1)->childAtIndex(0);
             b0->removeFromParent();
             root.insertChild(b0, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = TPDFDocument::createWithURL(qpath(path));
        auto root = document->outlineRoot();
        ASSERT_TRUE(root);
        // Checked after the outline has been read, so reading alone must leave the flag unset and
        // the edit that follows is what sets it.
        ASSERT_FALSE(document->isNewModified());
        c.edit(*document, *root);
        EXPECT_TRUE(document->isNewModified());
    }
}

TEST(OutlineTest, EditsRoundTripThroughSave)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(sampleOutline(folder)));
    auto root = document->outlineRoot();
    ASSERT_TRUE(root);

    // With three children the positions 0 to 3 are valid, and 3 appends. Position 4 would leave a
    // gap and is refused without changing the tree.
    EXPECT_EQ(root->insertChildAtIndex(4), nullptr);  // past the end
    EXPECT_EQ(root->numberOfChildren(), 3u);
    auto appended = root->insertChildAtIndex(3);
    ASSERT_TRUE(appended);
    appended->setLabel(QStringLiteral("Ünïcode D"));
    EXPECT_EQ(appended->index(), 3u);

    // Moving an item: out of B, in at the front of the root.
    auto b = root->childAtIndex(1);
    auto moved = b->childAtIndex(0);
    moved->removeFromParent();
    EXPECT_EQ(moved->parent(), nullptr);
    EXPECT_EQ(b->numberOfChildren(), 11u);
    root->insertChild(moved, 0);
    EXPECT_EQ(moved->parent(), root);
    EXPECT_EQ(moved->index(), 0u);
    // The three original items, the appended one and the moved B0 make five.
    EXPECT_EQ(root->numberOfChildren(), 5u);

    // Linking an item that is still in a tree moves it; it stays in one list only.
    auto b1 = b->childAtIndex(0);
    root->insertChild(b1, 1);
    EXPECT_EQ(b->numberOfChildren(), 10u);
    EXPECT_EQ(b1->parent(), root);
    // The root now holds B0, B1, A, B, C and the new item, which is why A is looked up at index 2
    // below.
    EXPECT_EQ(root->childAtIndex(1), b1);

    // A new destination takes the place of the action, and the reverse.
    b->setDestination(std::make_shared<TPDFDestination>(document, 2, QPointF(10, 20), 2));
    EXPECT_EQ(b->action(), nullptr);
    ASSERT_TRUE(b->destination());
    EXPECT_EQ(b->destination()->pageIndex(), 2);
    auto a = root->childAtIndex(2);
    ASSERT_EQ(labelOf(a), "A");
    a->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("https://example.org/x")));
    EXPECT_EQ(a->destination(), nullptr);
    // Setting no label leaves an empty one: the label reads back as "", not as absent.
    a->setLabel(std::nullopt);
    EXPECT_EQ(labelOf(a), "");

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    ASSERT_TRUE(qpdfCheck(saved));
    const QJsonArray outlines = qpdfJson(saved, "outlines").value("outlines").toArray();
    // The container is an ordinary item to another reader.
    EXPECT_EQ(titles(outlines), (std::vector<std::string>{"Bookmarks", "B0", "B1", "", "B", "C", "Ünïcode D"}));
    // Index 4 is B here because the container takes place 0 in qpdf's list. The ten kids are what
    // two moves left of twelve, and page 3 counted from 1 is the page index 2 that was set.
    const QJsonObject bJson = outlines.at(4).toObject();
    EXPECT_EQ(bJson.value("kids").toArray().size(), 10);
    EXPECT_EQ(bJson.value("destpageposfrom1").toInt(), 3);

    // And back through our reading.
    auto reread = TPDFDocument::createWithURL(qpath(saved));
    auto again = reread->outlineRoot();
    ASSERT_TRUE(again);
    // Seven entries in qpdf's list less the container. C and the new item follow B, so the new one
    // is the last, at index 5.
    ASSERT_EQ(again->numberOfChildren(), 6u);
    EXPECT_EQ(labelOf(again->childAtIndex(5)), "Ünïcode D");
    auto url = std::dynamic_pointer_cast<TPDFURLAction>(again->childAtIndex(2)->action());
    ASSERT_TRUE(url);
    EXPECT_EQ(url->url(), QStringLiteral("https://example.org/x"));
}

TEST(DestinationTest, MadeFromValuesOnceAndReadBack)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(outlineFile(folder, "d.pdf", 3, "", {})));
    TPDFDestination made(document, 2, QPointF(100, 700), 1.5);
    // Reading goes through a second object built from the engine's destination, so the values must
    // have reached the engine and not just the fields of the first object.
    ASSERT_TRUE(made.destination());
    TPDFDestination read(document, *made.destination());
    EXPECT_EQ(read.pageIndex(), 2);
    EXPECT_EQ(read.point(), QPointF(100, 700));
    EXPECT_DOUBLE_EQ(read.zoom(), 1.5);
    // Later changes of the values leave the engine destination as made.
    made.setPageIndex(0);
    TPDFDestination after(document, *made.destination());
    EXPECT_EQ(after.pageIndex(), 2);
    // Without document the page index is -1.
    TPDFDestination noDocument(nullptr, *made.destination());
    EXPECT_EQ(noDocument.pageIndex(), -1);
    EXPECT_EQ(noDocument.point(), QPointF(100, 700));

    // Three pages have the indexes 0 to 2. Index 3 yields an object without an engine destination.
    TPDFDestination missingPage(document, 3, QPointF(), 0);
    EXPECT_EQ(missingPage.destination(), nullptr);

    auto page = document->pageAtIndex(1);
    // No document is passed here; index and page follow from the page object, and the very same
    // page comes back.
    TPDFDestination onPage(page, QPointF(5, 6));
    EXPECT_EQ(onPage.pageIndex(), 1);
    EXPECT_EQ(onPage.page(), page);
}

TEST(ActionTest, KindsAnswerTheirTypesAndValues)
{
    // Without a document there is no page to point at, so no engine destination is made. The go-to
    // action built from it still knows its type but answers no destination.
    auto orphan = std::make_shared<TPDFDestination>(nullptr, 2);
    EXPECT_EQ(orphan->destination(), nullptr);
    TPDFGoToAction goTo(orphan);
    EXPECT_EQ(goTo.type(), 1);
    EXPECT_EQ(goTo.destination(), nullptr);

    TPDFURLAction noUrl;
    EXPECT_EQ(noUrl.type(), 6);
    EXPECT_EQ(noUrl.url(), std::nullopt);
    EXPECT_EQ(TPDFURLAction(QStringLiteral("https://x.example/ä")).url(), QStringLiteral("https://x.example/ä"));

    // Runs one past each end of the known names: 1 to 5 are kept, while 0 and 6 both read back as
    // 0, which stands for no name.
    for (int64_t n = 0; n <= 6; ++n) {
        TPDFNamedAction named(static_cast<TPDFNamedActionName>(n));
        EXPECT_EQ(named.type(), 10);
        EXPECT_EQ(named.name(), n >= 1 && n <= 5 ? n : 0) << n;
    }
    TPDFSubmitAction submit(QStringLiteral("https://forms.example/post"));
    EXPECT_EQ(submit.type(), 11);
    EXPECT_EQ(submit.url(), QStringLiteral("https://forms.example/post"));
    EXPECT_EQ(TPDFSubmitAction().url(), std::nullopt);
    EXPECT_EQ(TPDFResetFormAction().type(), 12);
}

TEST(BookmarkTest, AddListRemoveAndSave)
{
    FixtureFolder folder;
    const auto path = outlineFile(folder, "b.pdf", 4, "", {});
    auto document = TPDFDocument::createWithURL(qpath(path));
    // A document without bookmarks answers an empty list, not an absent one. Compare watermarks,
    // where none at all gives an absent list.
    ASSERT_TRUE(document->bookmarks());
    EXPECT_TRUE(document->bookmarks()->empty());
    // Four pages end at index 3. The refused call must also leave the modified flag alone.
    EXPECT_FALSE(document->addBookmark(QStringLiteral("past"), 4));
    EXPECT_FALSE(document->isNewModified());

    // Stored dates have no seconds, so a bookmark added at 10:15:42 reads back as 10:15:00,
    // earlier than the moment the test began. Going back a minute allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_TRUE(document->addBookmark(QStringLiteral("three"), 2));
    EXPECT_TRUE(document->isNewModified());
    ASSERT_TRUE(document->addBookmark(QStringLiteral("one"), 0));
    ASSERT_TRUE(document->addBookmark(QStringLiteral("two, newer"), 2));
    auto list = document->bookmarks();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    // The newest bookmark stands first. With two on the same page, the lookup by page answers the
    // newer one as well.
    EXPECT_EQ((*list)[0]->label(), QStringLiteral("two, newer"));
    EXPECT_EQ((*list)[1]->pageIndex(), 0);
    ASSERT_TRUE((*list)[2]->date());
    EXPECT_GE(*(*list)[2]->date(), before);
    EXPECT_LE(*(*list)[2]->date(), QDateTime::currentDateTime());
    EXPECT_EQ(document->bookmarkForPageIndex(2)->label(), QStringLiteral("two, newer"));
    EXPECT_EQ(document->bookmarkForPageIndex(3), nullptr);
    // The outline shows no container.
    ASSERT_TRUE(document->outlineRoot());
    // Adding a bookmark created an outline, so there is a root now, but its one item is the
    // container and the kit doesn't show that.
    EXPECT_EQ(document->outlineRoot()->numberOfChildren(), 0u);

    // A rename is seen by the same object at once.
    (*list)[1]->setLabel(QStringLiteral("first page"));
    EXPECT_EQ((*list)[1]->label(), QStringLiteral("first page"));

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    ASSERT_TRUE(qpdfCheck(saved));
    const QJsonArray outlines = qpdfJson(saved, "outlines").value("outlines").toArray();
    ASSERT_EQ(titles(outlines), std::vector<std::string>{"Bookmarks"});
    const QJsonArray kids = outlines.at(0).toObject().value("kids").toArray();
    EXPECT_EQ(titles(kids), (std::vector<std::string>{"two, newer", "first page", "three"}));
    EXPECT_EQ(kids.at(1).toObject().value("destpageposfrom1").toInt(), 1);

    auto reread = TPDFDocument::createWithURL(qpath(saved));
    // Takes away one bookmark per call, the newest on that page first. The older "three" then
    // comes to light, a second call removes it, and a third finds nothing.
    EXPECT_TRUE(reread->removeBookmarkForPageIndex(2));
    EXPECT_TRUE(reread->isNewModified());
    ASSERT_EQ(reread->bookmarks()->size(), 2u);
    EXPECT_EQ(reread->bookmarkForPageIndex(2)->label(), QStringLiteral("three"));
    EXPECT_TRUE(reread->removeBookmarkForPageIndex(2));
    EXPECT_FALSE(reread->removeBookmarkForPageIndex(2));
    EXPECT_EQ(reread->bookmarks()->size(), 1u);
}

TEST(BookmarkTest, DatesAreWrittenAndReadInTheCLocale)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // A valid text is twelve digits for the date down to the minute, a sign and four digits of
    // offset. The third case has the right length of 17 but its sign one place too early. The
    // others fail through month 13, a blank for the sign, full-width digits and an empty text.
    const Case cases[] = {
        {"202301020304+0000", true}, {"202301020304-0130", true}, {"20230102030+00000", false},
        {"202313020304+0000", false}, {"202301020304 0000", false}, {"２０２３01020304+0000", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPDFBookmark::parseDateText(QByteArray(c.text)).has_value(), c.valid) << c.text;
    const auto parsed = TPDFBookmark::parseDateText("202301020304+0000");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->toUTC(), QDateTime(QDate(2023, 1, 2), QTime(3, 4), QTimeZone::utc()));
    // 03:04 at an offset of one and a half hours behind UTC is 04:34 in UTC, so the offset has to
    // be added here.
    EXPECT_EQ(TPDFBookmark::parseDateText("202301020304-0130")->toUTC(),
              QDateTime(QDate(2023, 1, 2), QTime(4, 34), QTimeZone::utc()));

    // A user locale with other digits changes nothing in the file.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime moment(QDate(2024, 12, 31), QTime(23, 59, 30), QTimeZone::utc());
    const QByteArray text = TPDFBookmark::dateText(moment);
    // Put back before the checks, because a failing ASSERT leaves the test at once and would
    // otherwise pass the Arabic locale on to the tests that follow.
    QLocale::setDefault(saved);
    ASSERT_EQ(text.size(), 17);
    // The text holds no seconds, so 23:59:30 comes back as 23:59:00. It is cut off and not rounded
    // up, which would have moved the date into the next year.
    EXPECT_EQ(TPDFBookmark::parseDateText(text)->toUTC(), moment.addSecs(-30));

    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(sampleOutline(folder)));
    auto list = document->bookmarks();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    // The date comes from the /Vtq_Time entry of the "old mark" item, the single child of the
    // container.
    EXPECT_EQ((*list)[0]->date()->toUTC(), QDateTime(QDate(2023, 1, 2), QTime(3, 4), QTimeZone::utc()));
}

TEST(BookmarkTest, AsynchronousListCallsBackOnce)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(outlineFile(folder, "b.pdf", 3, "", {})));
    int calls = 0;
    // The optional tells an empty list apart from a callback that was given no list at all, which
    // the scrolling case further down relies on.
    std::optional<std::vector<std::shared_ptr<TPDFBookmark>>> got;
    document->bookmarksBlock([&](const auto& list) {
        ++calls;
        got = list;
    });
    ASSERT_TRUE(kittest::spinUntil([&] { return calls > 0; }));
    // Runs whatever is still queued, so that a second call of the callback would be counted before
    // the check. The callbacks refer to local variables, which is one more reason to let them
    // finish here.
    kittest::drainMainQueue();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->empty());

    ASSERT_TRUE(document->addBookmark(QStringLiteral("old"), 1));
    ASSERT_TRUE(document->addBookmark(QStringLiteral("new"), 1));

    // While the view scrolls nothing is read and nothing is kept yet.
    CMetalShared::metalShared().setScrollState(1);
    calls = 0;
    document->bookmarksBlock([&](const auto& list) {
        ++calls;
        got = list;
    });
    // Checked without waiting, so during scrolling the callback must have run before
    // bookmarksBlock returned, and with no list.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    // The scroll state belongs to a shared object that outlives this test. The checks before this
    // point are EXPECTs, which don't end the test, so the state is changed back even when they
    // fail.
    CMetalShared::metalShared().setScrollState(2);

    std::shared_ptr<TPDFBookmark> found;
    calls = 0;
    document->bookmarkForPageIndex(1, [&](const std::shared_ptr<TPDFBookmark>& bookmark) {
        ++calls;
        found = bookmark;
    });
    ASSERT_TRUE(kittest::spinUntil([&] { return calls > 0; }));
    kittest::drainMainQueue();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(found);
    // Both bookmarks are on page 1. The newer one must be found, which also shows that the empty
    // answer given during scrolling wasn't kept.
    EXPECT_EQ(found->label(), QStringLiteral("new"));
}

TEST(OutlineTest, LoopingLinksInAFileEndTheReading)
{
    FixtureFolder folder;
    // A's next is B, B's next is A again, and B's first child is the outline's first item.
    const auto path = outlineFile(folder, "loop.pdf", 1, "/Outlines 102 0 R",
                                  {"<</Title(A)/Parent 102 0 R/Next 101 0 R>>",
                                   "<</Title(B)/Parent 102 0 R/Next 100 0 R/First 100 0 R/Count 1>>",
                                   "<</Type/Outlines/First 100 0 R/Count 2>>"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    auto root = document->outlineRoot();
    ASSERT_TRUE(root);
    // Reading must stop where B's next leads back to A, which leaves two items and not an endless
    // list.
    ASSERT_EQ(root->numberOfChildren(), 2u);
    EXPECT_EQ(labelOf(root->childAtIndex(1)), "B");
    // B's one child link points at A, which has already been read, so it is dropped and the tree
    // holds each item once.
    EXPECT_EQ(root->childAtIndex(1)->numberOfChildren(), 0u);
}
