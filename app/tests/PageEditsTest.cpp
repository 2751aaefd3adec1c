// The organiser's undoable page edits, each done, undone and redone on lettered pages and read
// back from the saved file; then files inserted one after another.

#include "PageEditsTestSupport.h"
#include "SignatureTestSupport.h"

#include "pages/ZQNExtractPDFWindowController.h"
#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQNOrganiserServices.h"
#include "pages/ZQPDFInsertWindowController.h"

#include "navigation/TPDFBookmark.h"
#include "navigation/TPDFOutline.h"
#include "page/TPDFPage.h"
#include "signature/TPDFSignature.h"
#include "support/PdfNavigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>

using namespace organisertest;

namespace {

std::vector<int64_t> quarterTurns(std::vector<int64_t> rotations)
{
    for (int64_t& rotation : rotations)
        rotation = (rotation % 360 + 360) % 360;
    return rotations;
}

struct EditCase {
    const char* name;
    std::string letters;  // the document's pages
    std::function<void(LetteredOrganiser&)> prepare;  // before the edit, not undone
    std::function<void(LetteredOrganiser&)> edit;
    std::string after;  // the pages after the edit, "_" for a blank one
    std::set<int64_t> selected;
    std::vector<int64_t> rotations;  // after the edit, when checked
};

TEST(PageEdits, EveryEditIsUndoneAndRedone)
{
    const std::vector<EditCase> cases = {
        {"insert from the same document", "ABCDE", nullptr,
         [](auto& o) { o.grid->insertPages({o.page(4), o.page(0)}, 1); }, "AEABCDE", {1, 2}, {}},
        {"insert from another document", "ABCDE", nullptr,
         [](auto& o) {
             const auto other = o.lettered("Other.pdf", "XY");
             o.grid->insertPages({other->pageAtIndex(0), other->pageAtIndex(1)}, 2);
         },
         "ABXYCDE", {2, 3}, {}},
        {"blank page", "ABCDE", nullptr, [](auto& o) { o.grid->insertBlankPage(1, QSizeF(300, 400)); }, "A_BCDE", {1}, {}},
        {"delete", "ABCDE", nullptr, [](auto& o) { o.grid->deletePages({1, 3}); }, "ACE", {}, {}},
        {"rotate -90 and +90", "ABCDE", nullptr,
         [](auto& o) {
             o.grid->rotatePages({0}, -90);
             o.grid->rotatePages({1}, 90);
         },
         "ABCDE", {1}, {270, 90, 0, 0, 0}},
        {"rotate to 450 and 360", "ABCDE",
         [](auto& o) {
             o.page(0)->setRotation(360);
             o.page(1)->setRotation(270);
         },
         [](auto& o) { o.grid->rotatePages({0, 1}, 90); },
         "ABCDE", {0, 1}, {90, 360, 0, 0, 0}},
        {"reverse every other page", "ABCDEFGH", nullptr, [](auto& o) { o.grid->reversePages({1, 3, 5, 7}); }, "AHCFEDGB",
         {1, 3, 5, 7}, {}},
        {"reverse a run", "ABCDE", nullptr, [](auto& o) { o.grid->reversePages({1, 2, 3}); }, "ADCBE", {1, 2, 3}, {}},
        {"move the first two to 3", "ABCDE", nullptr, [](auto& o) { o.grid->movePages({o.page(0), o.page(1)}, 3); }, "CABDE",
         {1, 2}, {}},
        {"move the last two to 1", "ABCDE", nullptr, [](auto& o) { o.grid->movePages({o.page(3), o.page(4)}, 1); }, "ADEBC",
         {1, 2}, {}},
        {"move the ends to 2", "ABCDE", nullptr, [](auto& o) { o.grid->movePages({o.page(0), o.page(4)}, 2); }, "BAECD", {1, 2},
         {}},
        {"replace by two documents", "ABCDE", nullptr,
         [](auto& o) { o.grid->replacePages({2, 3}, {o.lettered("XY.pdf", "XY"), o.lettered("Z.pdf", "Z")}); },
         "ABXYZE", {2, 3, 4}, {}},
    };
    // The owner's page-range field shows the pages each step leaves selected.
    const auto reportsSelection = [](LetteredOrganiser& o) {
        EXPECT_EQ(o.owner.shownRange(),
                  ZQNThumbnailBaseViewController::pageRangeText(o.view()->selectionIndexPaths()).toStdString());
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        LetteredOrganiser o(c.letters);
        if (c.prepare)
            c.prepare(o);
        o.startRotations = o.rotations();
        c.edit(o);
        EXPECT_EQ(o.order(), c.after);
        EXPECT_EQ(o.view()->selectionIndexPaths(), c.selected);
        reportsSelection(o);
        if (!c.rotations.empty()) {
            EXPECT_EQ(o.rotations(), c.rotations);
        }
        const int changes = o.owner.changes;
        EXPECT_GT(changes, 0);

        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(o.order(), c.letters);
        reportsSelection(o);
        // Turned back by the opposite angle: 270 + 90 is the full turn 360.
        if (!c.rotations.empty()) {
            EXPECT_EQ(quarterTurns(o.rotations()), quarterTurns(o.startRotations));
        }
        ASSERT_TRUE(o.undo.redo());
        EXPECT_EQ(o.order(), c.after);
        if (!c.rotations.empty()) {
            EXPECT_EQ(o.rotations(), c.rotations);
        }
        // And back again: undo and redo go on without limit, also once the page view has drawn
        // the pages, which makes the document's page objects anew.
        o.document->refreshPageData();
        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(o.order(), c.letters);
        o.document->refreshPageData();
        ASSERT_TRUE(o.undo.redo());
        EXPECT_EQ(o.savedOrder(), c.after);
        EXPECT_GT(o.owner.changes, changes);
    }
}

// Undo puts back the removed page itself, not a copy: the outline, the names, the links and the
// form aimed at it lead to it again in the saved file. Redo takes it out again, and nothing saved
// then leads to it.
TEST(PageEdits, UndoPutsBackThePageWhatLeadsToItNames)
{
    struct Case {
        const char* name;
        std::function<void(LetteredOrganiser&)> edit;
    };
    const std::vector<Case> cases = {
        {"delete", [](auto& o) { o.grid->deletePages({1}); }},
        {"replace", [](auto& o) { o.grid->replacePages({1}, {o.lettered("X.pdf", "X")}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetteredOrganiser o("A");
        o.folder.writeFile("navigation.pdf", orlo::test::navigationFixture());
        const auto source = o.folder.file("navigation.pdf");
        o.open(source);
        const auto before = orlo::test::pdfNavigation(source);
        ASSERT_FALSE(before.empty());

        c.edit(o);
        const auto after = orlo::test::pdfNavigation(o.saved().toStdString());
        ASSERT_NE(std::find(after.begin(), after.end(), "outline To two -> none"), after.end());
        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(orlo::test::pdfNavigation(o.saved().toStdString()), before);
        ASSERT_TRUE(o.undo.redo());
        const auto redone = orlo::test::pdfNavigation(o.saved().toStdString());
        EXPECT_EQ(redone, after);
        for (const std::string& line : redone)
            EXPECT_EQ(line.find("gone"), std::string::npos) << line;
        // And back once more: the page put back by the redo's undo is the page again.
        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(orlo::test::pdfNavigation(o.saved().toStdString()), before);
    }
}

// What an insert from another file brought along, the outline items leading to its pages and
// the names of their destinations, leaves with its pages on undo and comes back with them on
// redo, in the outline read through the document as in the saved file. Whichever way the pages
// came in, nothing saved after the undo leads to a page no longer there.
TEST(PageEdits, UndoOfAnInsertTakesOutWhatItBrought)
{
    struct Case {
        const char* name;
        std::function<void(LetteredOrganiser&, const std::shared_ptr<TPDFDocument>&)> edit;
        int pages;  // after the edit
        std::vector<std::string> brought;  // the outline and names of the saved file after the edit
    };
    const std::vector<Case> cases = {
        {"pages of an open document",
         [](auto& o, const auto& source) { o.grid->insertPages({source->pageAtIndex(0), source->pageAtIndex(1)}, 1); },
         4, {"outline To two -> 2", "name /old -> 2", "name /two -> 2"}},
        {"a whole file",
         [](auto& o, const auto&) { ASSERT_TRUE(o.grid->insertFiles({qs(o.folder.file("navigation.pdf"))}, 0, 1)); },
         5,
         {"outline To two -> 2", "outline To three -> 3", "name /keep -> 3", "name /old -> 2", "name /three -> 3",
          "name /two -> 2"}},
        {"a replaced page", [](auto& o, const auto& source) { o.grid->replacePages({1}, {source}); }, 4,
         {"outline To two -> 2", "outline To three -> 3", "name /keep -> 3", "name /old -> 2", "name /three -> 3",
          "name /two -> 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetteredOrganiser o("AB");
        o.folder.writeFile("navigation.pdf", orlo::test::navigationFixture());
        const auto source = TPDFDocument::createWithURL(qs(o.folder.file("navigation.pdf")));
        ASSERT_TRUE(source);
        // The saved file's outline and names; every other line must lead to a page of the file.
        const auto brought = [&o] {
            std::vector<std::string> lines;
            for (const std::string& line : orlo::test::pdfNavigation(o.saved().toStdString())) {
                EXPECT_EQ(line.find("gone"), std::string::npos) << line;
                if (line.rfind("outline ", 0) == 0 || line.rfind("name ", 0) == 0)
                    lines.push_back(line);
            }
            return lines;
        };
        const auto shown = [&o] {
            const auto root = o.document->outlineRoot();
            return root ? root->numberOfChildren() : 0;
        };

        c.edit(o, source);
        EXPECT_EQ(pdfinfoPages(o.saved()), c.pages);
        ASSERT_EQ(brought(), c.brought);
        const uint64_t items = shown();
        EXPECT_GT(items, 0u);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(o.undo.undo());
            EXPECT_EQ(o.order(), "AB");
            EXPECT_EQ(brought(), std::vector<std::string>{});
            EXPECT_EQ(shown(), 0u);
            ASSERT_TRUE(o.undo.redo());
            EXPECT_EQ(pdfinfoPages(o.saved()), c.pages);
            EXPECT_EQ(brought(), c.brought);
            EXPECT_EQ(shown(), items);
        }
    }
}

// Three pages under an outline of three levels: a part leading nowhere above two chapters, each
// with sections on its page and the next, then a chapter on the last page (through a go-to
// action) and an index leading back to the first page.
std::string chaptersFixture()
{
    return orlo::test::pdfFromObjects({
        "<</Type/Catalog/Pages 2 0 R/Outlines 6 0 R>>",
        "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3/MediaBox[0 0 200 100]>>",
        "<</Type/Page/Parent 2 0 R>>",
        "<</Type/Page/Parent 2 0 R>>",
        "<</Type/Page/Parent 2 0 R>>",
        "<</Type/Outlines/First 7 0 R/Last 9 0 R/Count 3>>",
        "<</Title(Part I)/Parent 6 0 R/Next 8 0 R/First 10 0 R/Last 11 0 R/Count -2>>",
        "<</Title(3 End)/Parent 6 0 R/Prev 7 0 R/Next 9 0 R/A<</S/GoTo/D[5 0 R/Fit]>>>>",
        "<</Title(Index)/Parent 6 0 R/Prev 8 0 R/Dest[3 0 R/Fit]>>",
        "<</Title(1 Start)/Parent 7 0 R/Next 11 0 R/First 12 0 R/Last 13 0 R/Count -2/Dest[3 0 R/XYZ 0 100 null]>>",
        "<</Title(2 Middle)/Parent 7 0 R/Prev 10 0 R/First 14 0 R/Last 14 0 R/Count -1/Dest[4 0 R/Fit]>>",
        "<</Title(1.1 First)/Parent 10 0 R/Next 13 0 R/Dest[3 0 R/Fit]>>",
        "<</Title(1.2 Second)/Parent 10 0 R/Prev 12 0 R/Dest[4 0 R/Fit]>>",
        "<</Title(2.1 Later)/Parent 11 0 R/Dest[5 0 R/Fit]>>",
    });
}

// A file whose pages go in one at a time, or pages pasted from another document, bring each
// outline item of it once, in its tree and order and leading to the copies of its pages, as one
// import of all its pages brings them; the undo of the organiser's insert takes out all of them
// and its redo puts them back.
TEST(PageEdits, AFileInsertedPageByPageBringsItsOutlineAsOneImportDoes)
{
    struct Case {
        const char* name;
        // Puts the file's pages after the first page of the organiser's file; the document that
        // holds them.
        std::function<std::shared_ptr<TPDFDocument>(LetteredOrganiser&, const QString& file)> insert;
        bool undoable;
    };
    const std::vector<Case> cases = {
        {"the organiser's insert of a file",
         [](auto& o, const QString& file) {
             EXPECT_TRUE(o.grid->insertFiles({file}, 0, 1));
             return o.document;
         },
         true},
        {"a replaced page",
         [](auto& o, const QString& file) {
             o.grid->replacePages({1}, {TPDFDocument::createWithURL(file)});
             return o.document;
         },
         true},
        {"a paste of the pages copied in another document",
         [](auto& o, const QString& file) {
             LetteredOrganiser other("C");
             other.open(std::filesystem::path(file.toStdString()));
             other.view()->selectItems({0, 1, 2});
             other.grid->copyMenuItemAciton();
             o.view()->selectItems({0});
             o.grid->pastMenuItemAcitonWithMenuitemProperty(nullptr);
             return o.document;
         },
         true},
        {"the home screen's insert window",
         [](auto& o, const QString& file) {
             ZQPDFInsertWindowController window(qs(o.folder.file("Letters.pdf")));
             std::shared_ptr<TPDFDocument> changed;
             window.callback = [&changed](int, const std::shared_ptr<TPDFDocument>& document,
                                          const std::optional<QString>&, const ZQPDFInsertWindowController::Pages&,
                                          int64_t) { changed = document; };
             window.window();
             window.outputFolderButton->click();
             window.sourceChosen(file);
             window.pageRangeBox->setCurrentIndex(0);
             window.position->pageRadioButton->click();
             window.position->pageNumInput->setValue(1);
             EXPECT_TRUE(window.buttonItemClicked_Insert());
             return changed;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetteredOrganiser o("AB");
        o.folder.writeFile("chapters.pdf", chaptersFixture());
        const QString file = qs(o.folder.file("chapters.pdf"));
        int saves = 0;
        const auto outline = [&o, &saves](const std::shared_ptr<TPDFDocument>& document) {
            const auto path = o.folder.file("outline" + std::to_string(++saves) + ".pdf");
            EXPECT_TRUE(document && document->writeToURL(qs(path)));
            EXPECT_TRUE(orlo::test::qpdfCheck(path));
            return orlo::test::pdfOutline(path);
        };
        const auto reference = o.lettered("Reference.pdf", "AB");
        ASSERT_TRUE(reference->importPages(std::nullopt, TPDFDocument::createWithURL(file), 1));
        const std::vector<std::string> brought = outline(reference);
        ASSERT_EQ(brought, (std::vector<std::string>{"Part I -> none", "  1 Start -> 1", "    1.1 First -> 1",
                                                     "    1.2 Second -> 2", "  2 Middle -> 2", "    2.1 Later -> 3",
                                                     "3 End -> 3", "Index -> 1"}));

        const auto changed = c.insert(o, file);
        ASSERT_TRUE(changed);
        EXPECT_EQ(outline(changed), brought);
        if (!c.undoable)
            continue;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(o.undo.undo());
            EXPECT_EQ(outline(o.document), std::vector<std::string>{});
            ASSERT_TRUE(o.undo.redo());
            EXPECT_EQ(outline(o.document), brought);
        }
    }
}

// The page bookmarks that led to a removed page go with it and come back with it on undo, in
// their places among the others; redo drops them again. A bookmark removed by hand after the edit
// is not brought back.
TEST(PageEdits, UndoPutsBackTheBookmarksOfTheRemovedPages)
{
    struct Case {
        const char* name;
        std::function<void(LetteredOrganiser&)> edit;
        std::function<void(LetteredOrganiser&)> after;  // once edited, not undone
        std::vector<std::string> left;  // the bookmarks after the edit, in the list's order
        std::vector<std::string> undone;
    };
    const std::vector<std::string> all = {"on A", "second on B", "on C", "on B", "on D"};
    const std::vector<Case> cases = {
        {"delete", [](auto& o) { o.grid->deletePages({1}); }, nullptr, {"on A", "on C", "on D"}, all},
        {"delete two", [](auto& o) { o.grid->deletePages({0, 2}); }, nullptr, {"second on B", "on B", "on D"}, all},
        {"replace", [](auto& o) { o.grid->replacePages({1}, {o.lettered("X.pdf", "X")}); }, nullptr,
         {"on A", "on C", "on D"}, all},
        {"delete, then a bookmark removed by hand", [](auto& o) { o.grid->deletePages({1}); },
         [](auto& o) { ASSERT_TRUE(o.document->removeBookmarkForPageIndex(1)); }, {"on A", "on D"},
         {"on A", "second on B", "on B", "on D"}},
    };
    const auto titles = [](LetteredOrganiser& o) {
        std::vector<std::string> shown;
        for (const auto& bookmark : o.document->bookmarks().value_or(std::vector<std::shared_ptr<TPDFBookmark>>{}))
            shown.push_back(bookmark->label().value_or(QString()).toStdString());
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetteredOrganiser o("ABCD");
        // Each new one goes first; two lead to B, and the list does not follow the pages' order.
        for (const auto& [title, page] : std::vector<std::pair<QString, uint64_t>>{
                 {"on D", 3}, {"on B", 1}, {"on C", 2}, {"second on B", 1}, {"on A", 0}})
            ASSERT_TRUE(o.document->addBookmark(title, page));
        ASSERT_EQ(titles(o), all);
        const auto before = orlo::test::pdfNavigation(o.saved().toStdString());
        ASSERT_FALSE(before.empty());

        c.edit(o);
        if (c.after)
            c.after(o);
        EXPECT_EQ(titles(o), c.left);
        const auto after = orlo::test::pdfNavigation(o.saved().toStdString());
        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(titles(o), c.undone);
        if (c.undone == all) {
            EXPECT_EQ(orlo::test::pdfNavigation(o.saved().toStdString()), before);
        }
        ASSERT_TRUE(o.undo.redo());
        EXPECT_EQ(titles(o), c.left);
        EXPECT_EQ(orlo::test::pdfNavigation(o.saved().toStdString()), after);
        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(titles(o), c.undone);
    }
}

TEST(PageEdits, UndoAfterTheGridIsGoneDoesNothing)
{
    LetteredOrganiser o("ABC");
    o.grid->deletePages({0});
    o.grid.reset();
    EXPECT_TRUE(o.undo.undo());
    EXPECT_EQ(o.document->pageCount(), 2u);
}

TEST(PageEdits, WithoutAnUndoManagerTheEditsStillChangeTheDocument)
{
    LetteredOrganiser o("ABCD");
    o.grid->currentUndoManager = nullptr;
    o.grid->movePages({o.page(0)}, 4);
    o.grid->reversePages({0, 1});
    EXPECT_EQ(o.order(), "CBDA");
    EXPECT_FALSE(o.undo.canUndo());
}

TEST(PageEdits, ReplacingWithNothingChangesNothing)
{
    LetteredOrganiser o("ABC");
    o.grid->replacePages({1}, {});
    o.grid->replacePages({}, {o.lettered("X.pdf", "X")});
    EXPECT_EQ(o.order(), "ABC");
    EXPECT_FALSE(o.undo.canUndo());
    EXPECT_EQ(o.owner.changes, 0);
}

// --- files inserted one after another

struct PasswordLog {
    std::vector<QString> asked;
    std::deque<std::optional<QString>> answers;  // none: Cancel
    void install(ZQNThumbnailBaseViewController& grid)
    {
        grid.filePasswordPrompt = [this](QWidget*, const QString& path, int, std::function<bool(bool, const QString&)> answer) {
            asked.push_back(path);
            while (!answers.empty()) {
                const auto given = answers.front();
                answers.pop_front();
                if (!given) {
                    answer(false, QString());
                    return;
                }
                if (answer(true, *given))
                    return;
            }
        };
    }
};

QString makePng(orlo::test::FixtureFolder& folder, const std::string& name, QSize size = {40, 60})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = qs(folder.file(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST(PageFiles, PdfImageAndLockedPdfGoInInOrderAsOneUndoStep)
{
    LetteredOrganiser o("ABC");
    PasswordLog passwords;
    passwords.install(*o.grid);
    passwords.answers = {QStringLiteral("wrong"), QStringLiteral("open")};
    const QString pdf = qs(o.folder.file("XY.pdf"));
    o.lettered("XY.pdf", "XY");
    const QString png = makePng(o.folder, "picture.PNG");
    o.lettered("Z.pdf", "Z");
    const QString locked = qs(o.folder.encrypt(o.folder.file("Z.pdf"), "Locked.pdf", "open", "owner", 256));

    ASSERT_TRUE(o.grid->insertFiles({pdf, png, locked}, 0, 1));
    EXPECT_EQ(passwords.asked, std::vector<QString>{locked});
    EXPECT_EQ(o.order(), "AXY_ZBC");
    EXPECT_EQ(o.view()->selectionIndexPaths(), (std::set<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(o.owner.shownRange(), "2-5");
    EXPECT_EQ(o.pageSize(3), QSizeF(40, 60));
    EXPECT_EQ(o.owner.changes, 1);
    EXPECT_EQ(o.owner.insertedDocuments, 2);

    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABC");
    ASSERT_TRUE(o.undo.redo());
    EXPECT_EQ(o.savedOrder(), "AXY_ZBC");
    EXPECT_EQ(pdfinfoPages(o.saved()), 7);
}

TEST(PageFiles, ARunThatEndsEarlyStillSelectsAndUndoesWhatItPlaced)
{
    struct Ending {
        const char* name;
        std::function<QString(LetteredOrganiser&)> stopper;  // the file the run ends at
    };
    const std::vector<Ending> endings = {
        {"a file of another kind", [](auto& o) {
             o.folder.writeFile("notes.txt", "words");
             return qs(o.folder.file("notes.txt"));
         }},
        {"a cancelled password", [](auto& o) {
             o.lettered("Q.pdf", "Q");
             return qs(o.folder.encrypt(o.folder.file("Q.pdf"), "Locked.pdf", "open", "owner", 256));
         }},
        {"a conversion that fails", [](auto& o) {
             o.folder.writeFile("Letter.docx", "not really");
             return qs(o.folder.file("Letter.docx"));
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        LetteredOrganiser o("ABC");
        PasswordLog passwords;
        passwords.install(*o.grid);
        passwords.answers = {std::nullopt};
        auto conversion = std::make_shared<FakeConversion>();
        ZQNOrganiserServices::setShared(conversion);
        o.lettered("X.pdf", "X");
        o.lettered("Y.pdf", "Y");
        const QString stopper = ending.stopper(o);
        ASSERT_TRUE(o.grid->insertFiles({qs(o.folder.file("X.pdf")), stopper, qs(o.folder.file("Y.pdf"))}, 0, 3));
        ZQNOrganiserServices::setShared(nullptr);
        // The files after the one the run ended at are not taken; what was placed is selected
        // and goes with one undo.
        EXPECT_EQ(o.order(), "ABCX");
        EXPECT_EQ(o.view()->selectionIndexPaths(), std::set<int64_t>{3});
        ASSERT_TRUE(o.undo.undo());
        EXPECT_EQ(o.order(), "ABC");
    }
}

TEST(PageFiles, OfficeFilesGoThroughTheConversionIntoFilesOfTheirOwn)
{
    LetteredOrganiser o("AB");
    auto conversion = std::make_shared<FakeConversion>();
    conversion->make = [&](const QString& target) {
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(qs(o.folder.file("Made.pdf")), target));
        return std::optional<QString>(target);
    };
    ZQNOrganiserServices::setShared(conversion);
    o.lettered("Made.pdf", "M");
    o.folder.writeFile("One.docx", "x");
    o.folder.writeFile("Two.XLSX", "x");
    ASSERT_TRUE(o.grid->insertFiles({qs(o.folder.file("One.docx")), qs(o.folder.file("Two.XLSX"))}, 0, 0));
    ZQNOrganiserServices::setShared(nullptr);
    EXPECT_EQ(o.order(), "MMAB");
    ASSERT_EQ(conversion->calls.size(), 2u);
    // Two runs never write over each other's converted file.
    EXPECT_NE(conversion->calls[0].second, conversion->calls[1].second);
    for (const auto& call : conversion->calls) {
        EXPECT_TRUE(call.second.startsWith(ZQDataManager::tempFolderURL(false).toLocalFile()));
        QFile::remove(call.second);
    }
}

TEST(PageFiles, AMissingImageIsSkippedAndTheRunGoesOn)
{
    LetteredOrganiser o("AB");
    o.lettered("X.pdf", "X");
    ASSERT_TRUE(o.grid->insertFiles({qs(o.folder.file("gone.jpg")), qs(o.folder.file("X.pdf"))}, 0, 0));
    EXPECT_EQ(o.order(), "XAB");
    EXPECT_EQ(o.view()->selectionIndexPaths(), std::set<int64_t>{0});
}

TEST(PageFiles, AScannedPageGoesAfterTheLastSelectedPageAndIsUndoable)
{
    LetteredOrganiser o("ABCDEFGH");
    const QString scan = makePng(o.folder, "scan.png");
    o.grid->insertScannedImage(scan, 6);
    EXPECT_EQ(o.order(), "ABCDEFG_H");
    EXPECT_EQ(o.view()->selectionIndexPaths(), std::set<int64_t>{7});
    drain();
    o.grid->insertScannedImage(scan, std::nullopt);
    EXPECT_EQ(o.order(), "A_BCDEFG_H");
    // Each scan is its own step, so undo takes the right page out each time.
    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABCDEFG_H");
    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABCDEFGH");
}

}  // namespace

namespace {

// A signed page taken out, replaced or deleted by any of the organiser's commands, gives up its
// signature in the same step, until Undo puts the page back with it: a save then appends an
// update after the signed bytes and keeps the signature valid. Redo takes it off again. An
// unsigned page taken out leaves the signature where it is.
TEST(PageEdits, TakingOutASignedPageTakesItsSignatureOffUntilUndo)
{
    struct Case {
        const char* name;
        std::function<void(LetteredOrganiser&)> edit;
        std::string during;  // the signatures the document lists after the edit
        uint64_t pages;      // after the edit
    };
    const std::string signedOne = "Approval";
    const std::vector<Case> cases = {
        {"replaced", [](auto& o) { o.grid->replacePages({0}, {o.lettered("X.pdf", "X")}); }, "", 3},
        {"deleted", [](auto& o) { o.grid->deletePages({0}); }, "", 2},
        {"deleted with an unsigned page", [](auto& o) { o.grid->deletePages({0, 2}); }, "", 1},
        {"deleted from the toolbar", [](auto& o) {
             o.view()->selectItems({0});
             o.grid->deletePages();
         }, "", 2},
        {"deleted from the context menu", [](auto& o) {
             o.view()->selectItems({0});
             o.grid->deleteMenuItemAciton();
         }, "", 2},
        {"cut", [](auto& o) {
             o.view()->selectItems({0});
             o.grid->cutMenuItemAciton();
         }, "", 2},
        {"an unsigned page deleted", [](auto& o) { o.grid->deletePages({1}); }, signedOne, 2},
    };
    const AgreeingToQuestions agreeing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetteredOrganiser o("A");
        const auto source = sigapp::signedPdf(o.folder, "signed.pdf", 0, 3);
        o.open(source);
        const auto signedNames = [&] { return sigapp::signatureFieldNames(*o.document).join(' ').toStdString(); };
        ASSERT_EQ(signedNames(), signedOne);
        c.edit(o);
        EXPECT_EQ(o.document->pageCount(), c.pages);
        EXPECT_EQ(signedNames(), c.during);
        ASSERT_TRUE(o.undo.canUndo());
        o.undo.undo();
        EXPECT_EQ(o.document->pageCount(), 3u);
        EXPECT_EQ(signedNames(), signedOne);
        const auto saved = o.folder.file("undone.pdf");
        ASSERT_TRUE(o.document->writeToURL(qs(saved)));
        EXPECT_TRUE(orlo::test::qpdfCheck(saved.string()));
        const std::string signedBytes = sigapp::readBytes(source);
        EXPECT_TRUE(sigapp::readBytes(saved).starts_with(signedBytes)) << "not an update after the signed bytes";
        const auto verdicts = sigapp::pdfsigVerdicts(saved);
        EXPECT_EQ(verdicts.size(), sigapp::pdfsigVerdicts(source).size());
        EXPECT_EQ(std::count_if(verdicts.begin(), verdicts.end(), [](const auto& verdict) { return verdict.valid; }), 1);
        ASSERT_TRUE(o.undo.canRedo());
        o.undo.redo();
        EXPECT_EQ(o.document->pageCount(), c.pages);
        EXPECT_EQ(signedNames(), c.during);
    }
}

}  // namespace

namespace {

// The files a replace is given, as the open panel would choose them.
struct ChosenFiles : FakeConversion {
    QStringList chosen;
    int panels = 0;
    QStringList chooseFiles(QWidget*, const QStringList&, bool) override
    {
        ++panels;
        return chosen;
    }
};

QStringList signatureNames(const std::shared_ptr<TPDFDocument>& document)
{
    return sigapp::signatureFieldNames(*document);
}

// Every command that would take a signed page out says, in its own question or in one before it
// runs, that the signature goes, naming it as the Signatures pane does; Cancel leaves the pages,
// the signature and the undo stack as they were. Taking out an unsigned page asks nothing more.
TEST(PageEdits, TakingOutASignedPageAsksFirstNamingTheSignature)
{
    const QString told = QString::fromUtf8("The signature of \u201C%1\u201D on these pages will be removed.");
    struct Case {
        const char* name;
        std::set<int64_t> selected;
        std::function<void(LetteredOrganiser&)> command;
        bool ownQuestion;  // the delete asks anyway; the others only for a signature
        uint64_t pagesAgreed;
    };
    const auto extractDeleting = [](LetteredOrganiser& o) {
        o.grid->extractPDFAction();
        auto* extract = qobject_cast<ZQNExtractPDFWindowController*>(o.grid->lastSheet.data());
        ASSERT_TRUE(extract);
        for (auto* box : extract->window()->findChildren<QCheckBox*>())
            if (box->text() == "Delete pages after extraction")
                box->setChecked(true);
        extract->extractButtonClicked();
    };
    const std::vector<Case> cases = {
        {"deleted from the toolbar", {0}, [](auto& o) { o.grid->deletePages(); }, true, 2},
        {"deleted from the context menu", {0, 2}, [](auto& o) { o.grid->deleteMenuItemAciton(); }, true, 1},
        {"cut", {0}, [](auto& o) { o.grid->cutMenuItemAciton(); }, false, 2},
        {"replaced", {0}, [](auto& o) { o.grid->replacePDFAction(); }, false, 3},
        {"extracted and deleted", {0}, extractDeleting, false, 3},
    };
    for (const Case& c : cases) {
        for (const bool agree : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (agree ? ", agreed" : ", cancelled"));
            LetteredOrganiser o("A");
            o.open(sigapp::signedPdf(o.folder, "signed.pdf", 0, 3));
            auto files = std::make_shared<ChosenFiles>();
            files->chosen = {qs(o.folder.file("X.pdf"))};
            o.lettered("X.pdf", "X");
            ZQNOrganiserServices::setShared(files);
            const AgreeingToQuestions answering(agree);
            const auto signer = o.document->signatures().value()[0]->name().value_or(QString());
            ASSERT_FALSE(signer.isEmpty());

            o.view()->selectItems(c.selected);
            c.command(o);
            ZQNOrganiserServices::setShared(nullptr);
            ASSERT_EQ(answering.prompts->alerts.size(), 1);
            const auto& question = answering.prompts->alerts[0];
            EXPECT_TRUE((question.message + ' ' + question.informativeText).contains(told.arg(signer)))
                << (question.message + " / " + question.informativeText).toStdString();
            if (!agree) {
                EXPECT_EQ(o.document->pageCount(), 3u);
                EXPECT_EQ(signatureNames(o.document), QStringList{"Approval"});
                EXPECT_FALSE(o.undo.canUndo()) << "a cancel changes nothing";
                EXPECT_EQ(files->panels, 0);
                continue;
            }
            if (c.name == std::string("extracted and deleted")) {
                // Agreed, the extraction goes on to its target panel.
                auto* extract = o.grid->lastSheet.data();
                ASSERT_TRUE(extract);
                EXPECT_TRUE(extract->window()->findChild<QFileDialog*>());
                continue;
            }
            EXPECT_EQ(o.document->pageCount(), c.pagesAgreed);
            EXPECT_TRUE(signatureNames(o.document).isEmpty());
        }
    }

    // Without a signature on the pages, the delete's question says nothing of one and a cut asks
    // nothing.
    for (const Case& c : cases) {
        if (c.name != std::string("deleted from the toolbar") && c.name != std::string("cut"))
            continue;
        SCOPED_TRACE(std::string(c.name) + ", an unsigned page");
        LetteredOrganiser o("A");
        o.open(sigapp::signedPdf(o.folder, "signed.pdf", 0, 3));
        const AgreeingToQuestions answering;
        o.view()->selectItems({1});
        c.command(o);
        ASSERT_EQ(answering.prompts->alerts.size(), c.ownQuestion ? 1 : 0);
        if (c.ownQuestion) {
            EXPECT_FALSE(answering.prompts->alerts[0].informativeText.contains("signature"));
        }
        EXPECT_EQ(o.document->pageCount(), 2u);
        EXPECT_EQ(signatureNames(o.document), QStringList{"Approval"});
    }
}

// Pages inserted from a signed file bring its signature; undoing the insert takes the signature
// off with the pages, so that the document lists it no more and a save keeps no trace of it;
// Redo brings both back.
TEST(PageEdits, UndoingAnInsertTakesTheSignaturesItBroughtOff)
{
    LetteredOrganiser o("AB");
    const auto signedFile = sigapp::signedPdf(o.folder, "signed.pdf", 0, 2);
    const auto source = TPDFDocument::createWithURL(qs(signedFile));
    ASSERT_TRUE(source);
    o.grid->insertPages({source->pageAtIndex(0), source->pageAtIndex(1)}, 1);
    ASSERT_EQ(o.document->pageCount(), 4u);
    ASSERT_EQ(signatureNames(o.document), QStringList{"Approval"}) << "the insert brings the signed field";

    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "AB");
    EXPECT_TRUE(signatureNames(o.document).isEmpty());
    const auto saved = o.folder.file("undone.pdf");
    ASSERT_TRUE(o.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved.string()));
    EXPECT_TRUE(sigapp::pdfsigVerdicts(saved).empty());
    EXPECT_EQ(sigapp::readBytes(saved).find("/ByteRange"), std::string::npos);

    ASSERT_TRUE(o.undo.redo());
    EXPECT_EQ(o.document->pageCount(), 4u);
    EXPECT_EQ(signatureNames(o.document), QStringList{"Approval"});
}

}  // namespace
