/*
 * Drives the bookmark pane with a document and a page view behind it, and checks what the list
 * shows, what the document holds and what the delegate is told. The shared fixture fills the
 * document first, then wires view, document and delegate to the pane and loads the rows. Commands
 * act on the selected rows and the current page, and change the document, from which the rows are
 * listed again. Two orders therefore matter: the document keeps its newest bookmark first, while
 * the pane sorts by page. The command tests also save the PDF and read its bookmarks back.
 */
#include "SidebarTestSupport.h"

#include "sidebar/ZQBookCellView.h"
#include "sidebar/ZQBookMarkViewController.h"

#include <QLineEdit>
#include <QToolButton>

using namespace sidebartest;
using Marks = std::vector<std::pair<std::string, int64_t>>;

namespace {

// Keeps the delegate's calls in order so a test can check both their number and their content. The
// inner optional is empty when no info map came with the call, which tells a plain "added" report
// from one that carries a true or false result.
struct Reports : ZQBookMarkViewControllerDelegate {
    std::vector<std::pair<bool, std::optional<bool>>> calls;  // bookmark given, "result"
    void bkControllerAddActionWithController(ZQBookMarkViewController*, const std::shared_ptr<TPDFBookmark>& bookmark,
                                             const std::optional<QVariantMap>& info) override
    {
        calls.emplace_back(bool(bookmark), info ? std::optional<bool>(info->value("result").toBool()) : std::nullopt);
    }
};

// The file is declared before the pane so that it is destroyed after it; the pane's handler holds
// a plain pointer to the file's view.
struct Pane {
    ViewedFile file;
    ZQBookMarkViewController pane;
    Reports reports;
    explicit Pane(int pages, const Marks& marks = {})
        : file(pages)
    {
        // Pages are zero-based here. Bookmarks go straight into the document, not through the
        // pane, so no delegate report results from the setup.
        for (const auto& [label, page] : marks)
            file.document->addBookmark(QString::fromStdString(label), page);
        pane.handdler().pdfView = &file.view;
        pane.document = file.document;
        pane.delegate = &reports;
        pane.resize(260, 500);
        pane.reloadData();
        // Clears the undo history last, so that undo in a test starts from the test's own first
        // command and cannot reach back into the setup.
        file.view.undoManager().removeAllActions();
    }
    // Labels in the order the pane lists them, after sorting and any search filter; marks() gives
    // the document's own order instead.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (const auto& item : pane.dataSource())
            out.push_back(item->label.toStdString());
        return out;
    }
    Marks marks() { return bookmarkList(*file.document); }
    // Replaces the selection. The Select flag adds to what is selected, which allows several rows
    // but would also keep earlier ones if the selection were not cleared first.
    void select(std::initializer_list<int> rows)
    {
        pane.bookTableView()->clearSelection();
        for (int row : rows)
            pane.bookTableView()->selectionModel()->select(pane.bookTableView()->model()->index(row, 0),
                                                           QItemSelectionModel::Select);
    }
};

TEST(BookmarkPaneList, ListsByPageKeepingTheDocumentOrderOnAPage)
{
    Pane p(6, {{"five", 4}, {"one", 0}, {"three", 2}, {"three again", 2}});
    // The document holds "three again", "three", "one", "five", newest first. Sorting by page must
    // be stable: pages 0, 2, 2, 4 give "one", then the two on page 2 still newest first, then
    // "five".
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"one", "three again", "three", "five"}));
    // The pane is never shown in this test, so isVisibleTo() is asked: it tells whether the view
    // would appear if its pane did.
    EXPECT_FALSE(p.pane.emptyView()->isVisibleTo(&p.pane));
}

TEST(BookmarkPaneSearch, CaseAndWholeWordRules)
{
    struct Case {
        const char* label;
        const char* key;
        bool wholeWords;
        bool caseSensitive;
        bool passes;
    };
    // With whole words on, "chap" fails because it is just part of "Chapter", while "chapter"
    // passes as case is ignored. An apostrophe belongs to its word, so "don't" is found whole. An
    // empty label does not match a key.
    const Case cases[] = {
        {"Chapter 1", "Ch", false, false, true},   {"chapter 2", "Ch", false, false, true},
        {"Chapter 1", "Ch", false, true, true},    {"chapter 2", "Ch", false, true, false},
        {"Chapter 1", "chap", true, false, false}, {"Chapter 1", "chapter", true, false, true},
        {"Chapter 1", "Chapter", true, true, true}, {"don't panic", "don't", true, false, true},
        {"", "a", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " / " + c.key);
        EXPECT_EQ(ZQBookMarkViewController::passesSearch(c.label, c.key, c.wholeWords, c.caseSensitive), c.passes);
    }
}

TEST(BookmarkPaneSearch, NoMatchShowsTheEmptyStateAndKeepsTheHeader)
{
    Pane p(3, {{"Chapter 1", 0}, {"chapter 2", 1}});
    // isVisible() is true only when the ancestors are shown too, so the checks below need the pane
    // on screen.
    p.pane.show();
    p.pane.enterSearchMode();
    p.pane.searchInput()->setText("Ch");
    EXPECT_EQ(p.rows().size(), 2u);
    // Changing an option filters again at once with the key already typed: "chapter 2" drops out
    // without a reload.
    p.pane.setSearchOption(ZQBookMarkViewController::kCaseSensitiveKey, true);
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"Chapter 1"}));
    p.pane.searchInput()->setText("zzz");
    EXPECT_TRUE(p.rows().empty());
    EXPECT_TRUE(p.pane.emptyView()->isVisible());
    EXPECT_FALSE(p.pane.searchButton()->isEnabled());
    // The search field must survive an empty result, or the user could not correct the key.
    EXPECT_TRUE(p.pane.searchInput()->isVisible());
    p.pane.setSearchOption(ZQBookMarkViewController::kCaseSensitiveKey, false);
    p.pane.exitSearchMode();
    p.pane.reloadData();
    // "zzz" was the last key typed, yet both rows return: after search mode is left, the key no
    // longer filters.
    EXPECT_EQ(p.rows().size(), 2u);
    EXPECT_FALSE(p.pane.searchInput()->isVisible());
}

TEST(BookmarkPaneMenus, EntriesAndDisabledStates)
{
    struct Case {
        bool empty;
        bool selected;
        std::vector<bool> disabled;  // Add Bookmark, Select All, Delete
    };
    // Select All needs at least one row in the list and Delete needs a selected one, while Add
    // Bookmark stays enabled in all three states.
    for (const Case& c : {Case{true, false, {false, true, true}}, Case{false, false, {false, false, true}},
                          Case{false, true, {false, false, false}}}) {
        const MenuItems items = ZQBookMarkViewController::listMenuItems(c.empty, c.selected);
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->text, "Add Bookmark");
        EXPECT_EQ(items[1]->text, "Select All");
        EXPECT_EQ(items[2]->text, "Delete");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(items[i]->isDisabled, c.disabled[size_t(i)]) << i;
    }
    struct RowCase {
        int selected;
        QStringList texts;
    };
    // Rename and Set Destination work on a single row, so two selected rows leave just Delete. No
    // selection gives the same entries as one row.
    for (const RowCase& c : {RowCase{0, {"Rename", "Set Destination", "Delete"}},
                             RowCase{1, {"Rename", "Set Destination", "Delete"}}, RowCase{2, {"Delete"}}}) {
        QStringList texts;
        for (const auto& item : ZQBookMarkViewController::rowMenuItems(c.selected))
            texts.append(item->text);
        EXPECT_EQ(texts, c.texts) << c.selected;
    }
}

TEST(BookmarkPaneCommands, AddThenRenameInPlaceWithUndo)
{
    Pane p(4);
    p.pane.show();
    p.file.goTo(1);
    p.pane.addBookmark();
    drain();
    // The default label counts pages from one: page index 1 becomes "Page 2".
    EXPECT_EQ(p.marks(), (Marks{{"Page 2", 1}}));
    ASSERT_EQ(p.reports.calls.size(), 1u);
    EXPECT_TRUE(p.reports.calls[0].first);
    EXPECT_FALSE(p.reports.calls[0].second.has_value());

    // The new row is selected and its label opens for typing.
    ASSERT_TRUE(p.pane.cellView(0));
    QLineEdit* field = p.pane.cellView(0)->inputTF;
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisibleTo(&p.pane));
    field->setText("Methods");
    // Emitting the signal directly ends the edit without depending on keyboard focus or window
    // activation.
    emit field->editingFinished();
    drain();
    EXPECT_EQ(p.marks(), (Marks{{"Methods", 1}}));

    // The page has one already: reported as not added.
    p.pane.addBookmark();
    drain();
    ASSERT_EQ(p.reports.calls.size(), 2u);
    EXPECT_EQ(p.reports.calls[1].second, std::optional<bool>(false));

    // The refused add leaves no undo step of its own: the first undo takes back the rename and the
    // second takes back the add, which empties the list.
    EXPECT_TRUE(p.pane.canUndo());
    p.pane.undo();
    EXPECT_EQ(p.marks(), (Marks{{"Page 2", 1}}));
    p.pane.undo();
    EXPECT_TRUE(p.marks().empty());
    EXPECT_TRUE(p.pane.emptyView()->isVisible());
    p.pane.redo();
    p.pane.redo();
    EXPECT_EQ(p.marks(), (Marks{{"Methods", 1}}));
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"Methods"}));

    const auto saved = p.file.folder.file("added.pdf");
    ASSERT_TRUE(p.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    // The saved file is read with pages counted from one, so index 1 in the document is page 2
    // here.
    EXPECT_EQ(savedBookmarks(saved), (std::vector<std::pair<std::string, int>>{{"Methods", 2}}));
}

TEST(BookmarkPaneCommands, SetDestinationMovesTheRowsOwnBookmark)
{
    Pane p(5, {{"older", 0}, {"newer", 0}});
    p.file.goTo(3);
    int asked = 0;
    bool answer = false;
    // Takes the place of the confirmation dialog. It captures by reference, so a later change of
    // answer applies to the next question.
    p.pane.confirm = [&](const QString&) {
        ++asked;
        return answer;
    };
    // Rows on one page keep the document's order: "newer" first.
    ASSERT_EQ(p.rows(), (std::vector<std::string>{"newer", "older"}));
    p.select({1});
    p.pane.changeBookmarkLocation();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.marks(), (Marks{{"newer", 0}, {"older", 0}}));

    answer = true;
    p.select({1});
    p.pane.changeBookmarkLocation();
    // The moved bookmark now leads the document's list although it was the older one, and "newer"
    // is untouched: the row decides which bookmark moves, not the page the two share.
    EXPECT_EQ(p.marks(), (Marks{{"older", 3}, {"newer", 0}}));
    EXPECT_EQ(p.reports.calls.back(), (std::pair<bool, std::optional<bool>>{false, true}));

    // Already there: nothing moves and the report says so.
    p.select({1});
    ASSERT_EQ(p.pane.dataSource().at(1)->label, "older");
    p.pane.changeBookmarkLocation();
    EXPECT_EQ(p.reports.calls.back(), (std::pair<bool, std::optional<bool>>{false, false}));

    // Two rows selected: nothing asked.
    p.select({0, 1});
    p.pane.changeBookmarkLocation();
    // Asked once for the refusal, once for the move and once for the move to the same page; the
    // question comes before the check that the page differs. Two selected rows add none.
    EXPECT_EQ(asked, 3);

    const auto saved = p.file.folder.file("moved.pdf");
    ASSERT_TRUE(p.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    EXPECT_EQ(savedBookmarks(saved), (std::vector<std::pair<std::string, int>>{{"older", 4}, {"newer", 1}}));
}

TEST(BookmarkPaneCommands, DeleteTwoSelectedWithUndoAndRedo)
{
    Pane p(6, {{"a", 0}, {"b", 2}, {"c", 4}, {"b2", 2}});
    // The document's order is "b2", "c", "b", "a", so sorting by page puts "b2" above "b".
    ASSERT_EQ(p.rows(), (std::vector<std::string>{"a", "b2", "b", "c"}));
    // "b" but not "b2" on the same page, and "c".
    p.select({2, 3});
    p.pane.runMenuItem("Delete");
    drain();
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"a", "b2"}));
    // Back as new bookmarks, so "b" is now the newer one on its page.
    p.pane.undo();
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"a", "b", "b2", "c"}));
    // Redo has to find the bookmarks that undo put back, which now stand at rows 1 and 3 and not
    // at the rows first selected.
    p.pane.redo();
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"a", "b2"}));
    EXPECT_EQ(p.marks(), (Marks{{"b2", 2}, {"a", 0}}));

    const auto saved = p.file.folder.file("deleted.pdf");
    ASSERT_TRUE(p.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    EXPECT_EQ(savedBookmarks(saved), (std::vector<std::pair<std::string, int>>{{"b2", 3}, {"a", 1}}));
}

TEST(BookmarkPaneSelection, FollowsTheCurrentPage)
{
    Pane p(6, {{"two", 1}, {"five", 4}});
    p.file.goTo(4);
    p.pane.selectBookmarkOfCurrentPage(p.file.document);
    EXPECT_EQ(p.pane.selectedRows(), (std::vector<int>{1}));
    // The list's selection and the item's select flag are separate state and must change together;
    // the row's highlight is coloured from the flag.
    EXPECT_TRUE(p.pane.dataSource().at(1)->select);
    p.file.goTo(2);
    p.pane.selectBookmarkOfCurrentPage(p.file.document);
    EXPECT_TRUE(p.pane.selectedRows().empty());
    EXPECT_FALSE(p.pane.dataSource().at(1)->select);

    // A click on a row jumps to its page; the page change it causes selects nothing else.
    p.pane.updateSelection(0, {}, true);
    p.file.goTo(1);
    EXPECT_EQ(p.file.view.currentPageIndex(), 1);
    EXPECT_EQ(p.pane.selectedRows(), (std::vector<int>{0}));
}

TEST(BookmarkPanePermission, ACommandRunsAgainOnceWhenChangesAreAllowed)
{
    struct Case {
        const char* title;
        int result;
        QString password;
        Marks after;
    };
    const Case cases[] = {{"owner password", 0, "owner", {{"Page 1", 0}}},
                          {"wrong password", 0, "guess", {}},
                          {"cancelled", 1, "", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        orlo::test::FixtureFolder folder;
        // The user password is empty, so the file opens unasked, but changing it needs the owner
        // password.
        const auto path = folder.encrypt(folder.makePdf("plain.pdf", 2), "locked.pdf", "", "owner", 256, {"--modify=none"});
        auto document = TPDFDocument::createWithURL(qs(path));
        ASSERT_FALSE(document->allowsDocumentChanges());
        TPDFListView view;
        view.setDocument(document);
        ZQBookMarkViewController pane;
        pane.handdler().pdfView = &view;
        int prompts = 0;
        pane.handdler().passwordPrompt = [&](QWidget*, const QString&, std::function<void(int, const QString&)> done) {
            ++prompts;
            // Answers at once, inside the prompt call. Result 0 hands over the typed password and
            // 1 stands for a cancelled prompt.
            done(c.result, c.password);
        };
        pane.addBookmark();
        drain();
        // One prompt in each case: a wrong password is not asked for again, and the command
        // repeated after the right one does not ask a second time.
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(bookmarkList(*document), c.after);
    }
}

}  // namespace
