/*
 * Edits a document's outline through the sidebar pane and through the page view, and checks the
 * result after the edit, its undo and its redo. Trees are compared as short strings, both in
 * memory and as read from a saved copy, so one expected string serves for both. Pane edits act on
 * the selected or clicked rows, which is why most tests there start from a fully expanded tree;
 * the page view takes the outline items themselves. Further tests cover refused moves, the
 * lifetime of the pane's rows and documents that need the owner password.
 */
#include "OutlineTestSupport.h"

#include "navigation/TPDFAction.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "sidebar/ZQOutlineViewController.h"

#include "navigation/TPDFDestination.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

using namespace outlinetest;

namespace {

// Written as label:page with pages from 1, children in brackets and "-" for an item that leads to
// no page. With every row expanded the row numbers are: Intro 0, Part A 1, A1 2, A2 3, A2a 4, Part
// B 5, B1 6, B2 7, B3 8, Web 9. The tests below use these numbers.
const std::string kNested = "Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-";

// The nested fixture with every row expanded.
struct Expanded : Pane {
    // A collapsed parent would hide its children and shift the numbers of the rows after it, so
    // all are opened before a test picks a row.
    Expanded()
    {
        pane.expandAll();
        drain();
    }
};

// Each edit on the tree, its undo and its redo. Choosing a row goes to its page, so a new item
// is named after and leads to the page of the row chosen last., in memory and as qpdf reads the saved file.
TEST(OutlineEditing, TreeOperationsWithUndoAndRedo)
{
    struct Case {
        const char* title;
        std::function<void(Expanded&)> edit;
        std::string after;  // the original tree when the edit is refused
    };
    // Demoting makes an item the last child of the sibling before it, so B3 goes under B2;
    // promoting puts it right after its former parent. The arguments of drag are the row, the row
    // of the new parent (-1 for the first level) and the gap to drop into, counted with the
    // dragged item still in place. So drag(0, -1, 3) puts Intro between Part B and Web, and
    // drag(7, 5, 3) puts B2 behind B3.
    const Case cases[] = {
        {"add after a child", [](Expanded& p) { p.select({2}); p.pane.addItemAction(); },
         "Intro:1,Part A:2(A1:2,Page2:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"add after the last of three selected rows", [](Expanded& p) { p.select({6, 7, 8}); p.pane.addItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5,Page4:4),Web:-"},
        {"add with nothing selected ends the first level", [](Expanded& p) { p.select({}); p.pane.addItemAction(); },
         kNested + ",Page1:1"},
        {"add as the last child", [](Expanded& p) { p.select({3}); p.pane.addChildItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3,Page3:3)),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"add a level higher", [](Expanded& p) { p.select({4}); p.pane.addHigherItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3),Page3:3),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"add a level higher from the first level is refused", [](Expanded& p) { p.select({0}); p.pane.addHigherItemAction(); },
         kNested},
        {"promote a grandchild", [](Expanded& p) { p.click(4); p.pane.promoteItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3,A2a:3),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"promote a child", [](Expanded& p) { p.click(6); p.pane.promoteItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B2:5,B3:5),B1:4,Web:-"},
        {"promote a first-level item is refused", [](Expanded& p) { p.click(0); p.pane.promoteItemAction(); }, kNested},
        {"demote the third child", [](Expanded& p) { p.click(8); p.pane.demoteItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5(B3:5)),Web:-"},
        {"demote a first-level item with its subtree", [](Expanded& p) { p.click(1); p.pane.demoteItemAction(); },
         "Intro:1(Part A:2(A1:2,A2:3(A2a:3))),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"demote a first child is refused", [](Expanded& p) { p.click(2); p.pane.demoteItemAction(); }, kNested},
        {"delete two rows of different parents", [](Expanded& p) { p.select({2, 7}); p.pane.deleteItemAction(); },
         "Intro:1,Part A:2(A2:3(A2a:3)),Part B:4(B1:4,B3:5),Web:-"},
        {"delete the second and fourth of one parent", [](Expanded& p) { p.select({1, 9}); p.pane.deleteItemAction(); },
         "Intro:1,Part B:4(B1:4,B2:5,B3:5)"},
        {"delete a parent together with its child", [](Expanded& p) { p.select({1, 3}); p.pane.deleteItemAction(); },
         "Intro:1,Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"remove all", [](Expanded& p) { p.pane.removeAllOutlineItem(); }, ""},
        {"drag to the top of the first level", [](Expanded& p) { EXPECT_TRUE(p.drag(6, -1, 0)); },
         "B1:4,Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B2:5,B3:5),Web:-"},
        {"drag a first-level item further down", [](Expanded& p) { EXPECT_TRUE(p.drag(0, -1, 3)); },
         "Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Intro:1,Web:-"},
        {"drag the second of three siblings after the third", [](Expanded& p) { EXPECT_TRUE(p.drag(7, 5, 3)); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B1:4,B3:5,B2:5),Web:-"},
        {"drag into another parent", [](Expanded& p) { EXPECT_TRUE(p.drag(0, 3, 1)); },
         "Part A:2(A1:2,A2:3(A2a:3,Intro:1)),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"drag onto its own descendant is refused", [](Expanded& p) { EXPECT_TRUE(p.drag(1, 3, 0)); }, kNested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new document and pane for each case, so the undo stack starts empty and an entry found
        // later comes from this edit.
        Expanded p;
        ASSERT_EQ(p.file.tree(), kNested);
        c.edit(p);
        drain();
        EXPECT_EQ(p.file.tree(), c.after);
        // An unchanged tree marks a refused edit. It must leave no undo step, since the user would
        // otherwise undo something that did nothing.
        if (c.after == kNested) {
            EXPECT_FALSE(p.file.undo().canUndo());
            continue;
        }
        // Saved before the undo, so that the three files show the edited, the restored and the
        // redone tree.
        EXPECT_EQ(p.file.saved("edit.pdf"), c.after);
        ASSERT_TRUE(p.file.undo().canUndo());
        p.pane.undo();
        drain();
        EXPECT_EQ(p.file.tree(), kNested);
        EXPECT_EQ(p.file.saved("undone.pdf"), kNested);
        ASSERT_TRUE(p.file.undo().canRedo());
        p.pane.redo();
        drain();
        EXPECT_EQ(p.file.tree(), c.after);
        EXPECT_EQ(p.file.saved("redone.pdf"), c.after);
        // The pane's rows follow the document.
        std::string shown;
        // Without data the string stays empty, which is what "remove all" expects.
        if (p.tree().data)
            describe(*p.tree().data->outline, shown);
        EXPECT_EQ(shown, c.after);
    }
}

TEST(OutlineEditing, AddingToAFileWithoutOutlineMakesTheRoot)
{
    Pane p(std::vector<Node>{});
    EXPECT_FALSE(p.file.document->outlineRoot());
    EXPECT_FALSE(p.pane.emptyView()->isHidden());
    // With no outline there is nothing to search, so the button is off and the empty view is
    // shown.
    EXPECT_FALSE(p.pane.searchButton()->isEnabled());
    p.pane.addItemAction();
    drain();
    // No row is selected, so the item is named after the page in view, the first one.
    EXPECT_EQ(p.file.tree(), "Page1:1");
    EXPECT_TRUE(p.pane.emptyView()->isHidden());
    EXPECT_EQ(p.tree().numberOfRows(), 1);
    EXPECT_EQ(p.file.saved(), "Page1:1");
    p.pane.undo();
    drain();
    EXPECT_EQ(p.file.tree(), "");
    // Undoing the very first item has to bring the empty view back as well as take the row away.
    EXPECT_FALSE(p.pane.emptyView()->isHidden());
}

// A refused move used to take the item out of its parent first: it left the outline.
TEST(OutlineEditing, RefusedMovesChangeAndRegisterNothing)
{
    Expanded p;
    auto& handler = p.pane.handdler();
    // Rows 1 and 3: Part A, second of the four first-level items, and A2, one of its children.
    const auto partA = p.tree().itemAtRow(1);
    const auto a2 = p.tree().itemAtRow(3);
    EXPECT_FALSE(handler.moveOutline(partA, -1, p.tree().data));
    EXPECT_FALSE(handler.moveOutline(partA, 9, p.tree().data));   // past the end
    // moveOutline counts positions without the moved item, unlike a drop. With Part A taken out
    // three items remain, so 3 is the last valid position and 4 is refused.
    EXPECT_FALSE(handler.moveOutline(partA, 4, p.tree().data));   // the end, counted without the item
    EXPECT_FALSE(handler.moveOutline(partA, 0, a2));              // into its own subtree
    EXPECT_FALSE(handler.moveOutline(partA, 0, partA));           // into itself
    EXPECT_FALSE(handler.moveOutline(partA, 0, nullptr));
    drain();
    EXPECT_EQ(p.file.tree(), kNested);
    // Six refusals in a row must leave neither a change nor an undo step.
    EXPECT_FALSE(p.file.undo().canUndo());
    EXPECT_EQ(p.file.saved(), kNested);
}

TEST(OutlineEditing, RenameAndChangeOfLocationWithUndo)
{
    Expanded p;
    auto& handler = p.pane.handdler();
    const auto a1 = p.tree().itemAtRow(2);
    // Renaming to the same label registers nothing; a step here would be one that undoes no
    // visible change.
    handler.rename(a1, "A1");
    EXPECT_FALSE(p.file.undo().canUndo());
    handler.rename(a1, "First");
    drain();
    EXPECT_EQ(p.file.saved(), "Intro:1,Part A:2(First:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-");
    p.pane.undo();
    EXPECT_EQ(p.file.tree(), kNested);

    // Choosing the row goes to its page; the view then moves on to page 4.
    p.click(2);
    // Page indexes start at 0, so 3 is page 4, and A1 goes from "A1:2" to "A1:4" below. The
    // destination comes from the view's present place, not from the row's own page.
    p.file.goTo(3);
    const auto destination = p.pane.currentDestination();
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->pageIndex(), 3);
    p.pane.changeItemAction();
    drain();
    EXPECT_EQ(p.file.saved(), "Intro:1,Part A:2(A1:4,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-");
    p.pane.undo();
    EXPECT_EQ(p.file.saved(), kNested);
    // Leaves A1 on page 4, which the last expectation of this test builds on.
    p.pane.redo();
    EXPECT_EQ(p.file.tree(), "Intro:1,Part A:2(A1:4,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-");

    // An item that had no destination keeps the new one on undo.
    p.click(9);
    p.file.goTo(3);
    p.pane.changeItemAction();
    drain();
    p.pane.undo();
    // A1 is still on page 4, so the undo used up the step of the Web item and did not reach back
    // to the change of A1.
    EXPECT_EQ(p.file.tree(), "Intro:1,Part A:2(A1:4,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:4");
}

TEST(OutlineEditing, RemovedItemsComeBackThemselves)
{
    Expanded p;
    // Part A and Web, positions 1 and 3 of the first level. Taking out Part A moves Web to
    // position 2, so the undo has to restore both to the positions they had before the deletion.
    p.select({1, 9});
    p.pane.deleteItemAction();
    drain();
    EXPECT_EQ(p.file.tree(), "Intro:1,Part B:4(B1:4,B2:5,B3:5)");
    p.pane.undo();
    drain();
    EXPECT_EQ(p.file.saved(), kNested);
    // The web item keeps its action.
    const auto web = p.file.at({3});
    ASSERT_TRUE(web);
    EXPECT_EQ(zqoutline::actionType(*web), 2);
    // Reads the action again from the saved file, since the tree string shows "-" for Web whether
    // or not its link survived.
    const auto reopened = TPDFDocument::createWithURL(qs(p.file.folder.file("saved.pdf")));
    const auto url = std::dynamic_pointer_cast<TPDFURLAction>(reopened->outlineRoot()->childAtIndex(3)->action());
    ASSERT_TRUE(url);
    EXPECT_EQ(url->url(), QStringLiteral("https://example.com/Web"));
}

// The rows of every tree the pane showed, and of those an edit left out, are let go with the pane
// and its document: rows used to hold their parent while the parent held them, and a row an undo
// step put back under a row of an older tree kept both. An edit undone and redone twice still
// finds the rows it moved between.
TEST(OutlineEditing, RowsAreLetGoWithThePane)
{
    struct Case {
        const char* title;
        std::function<void(Expanded&)> edit;
        std::string after;
    };
    const Case cases[] = {
        {"delete a parent with its children", [](Expanded& p) { p.select({3}); p.pane.deleteItemAction(); },
         "Intro:1,Part A:2(A1:2),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"add a child", [](Expanded& p) { p.select({3}); p.pane.addChildItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3,Page3:3)),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"promote a grandchild", [](Expanded& p) { p.click(4); p.pane.promoteItemAction(); },
         "Intro:1,Part A:2(A1:2,A2:3,A2a:3),Part B:4(B1:4,B2:5,B3:5),Web:-"},
        {"drag into another parent", [](Expanded& p) { EXPECT_TRUE(p.drag(0, 3, 1)); },
         "Part A:2(A1:2,A2:3(A2a:3,Intro:1)),Part B:4(B1:4,B2:5,B3:5),Web:-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Weak references, so that the list itself keeps no row alive.
        std::vector<std::weak_ptr<ZQBOTAOutlineItem>> seen;
        {
            // The pane and its document live in this inner block, so both are gone before the rows
            // are counted.
            Expanded p;
            // Walks the current tree from its root with a stack and notes every row. The shared
            // pointers on the stack end with the call. A row met in several walks is noted several
            // times, which does no harm because the expected count is zero.
            const auto collect = [&] {
                std::vector<std::shared_ptr<ZQBOTAOutlineItem>> stack{p.tree().data};
                while (!stack.empty()) {
                    const auto row = stack.back();
                    stack.pop_back();
                    if (!row)
                        continue;
                    seen.push_back(row);
                    stack.insert(stack.end(), row->children.begin(), row->children.end());
                }
            };
            collect();
            c.edit(p);
            drain();
            ASSERT_EQ(p.file.tree(), c.after);
            // Rows are collected before each undo and redo, because a step may replace the tree
            // and the rows shown until then would go unchecked.
            for (int round = 0; round < 2; ++round) {
                collect();
                p.pane.undo();
                drain();
                EXPECT_EQ(p.file.tree(), kNested) << "undo " << round + 1;
                collect();
                p.pane.redo();
                drain();
                EXPECT_EQ(p.file.tree(), c.after) << "redo " << round + 1;
            }
            EXPECT_EQ(p.file.saved(), c.after);
            collect();
        }
        // Gives deletions still waiting in the event loop a chance to run before the count.
        drain();
        const auto kept = std::count_if(seen.begin(), seen.end(), [](const auto& row) { return !row.expired(); });
        EXPECT_EQ(kept, 0);
    }
}

// A document opened without the right to change it asks for the owner password once; the action
// then runs, once, and only when the document now takes changes.
TEST(OutlineEditing, RestrictedDocumentAsksForTheOwnerPasswordOnce)
{
    // The result is what the password prompt reports: 0 for a confirmed entry, 1 for a cancelled
    // one.
    struct Case {
        const char* title;
        int result;
        QString password;
        std::string after;
    };
    const Case cases[] = {{"owner password", 0, "owner", "Intro:1,Part A:2,Page1:1"},
                          {"wrong password", 0, "guess", "Intro:1,Part A:2"},
                          {"cancelled", 1, "", "Intro:1,Part A:2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        orlo::test::FixtureFolder folder;
        const auto plain = makeOutlinePdf(folder, "plain.pdf", 2, {{"Intro", 1, {}}, {"Part A", 2, {}}});
        // The empty user password lets the file open without asking, while changes need the owner
        // password.
        const auto path = folder.encrypt(plain, "locked.pdf", "", "owner", 256, {"--modify=none"});
        OutlineFile file(path, true);
        ASSERT_FALSE(file.document->allowsDocumentChanges());
        ZQOutlineViewController pane;
        // The pane holds a plain pointer to the view. The file is declared before the pane and so
        // outlives it.
        pane.handdler().pdfView = &file.view;
        pane.reloadData();
        int prompts = 0;
        // Stands in for the dialog: it counts the calls and answers at once with the case's result
        // and password.
        pane.handdler().passwordPrompt() = [&](QWidget*, const QString&, std::function<void(int, const QString&)> done) {
            ++prompts;
            done(c.result, c.password);
        };
        pane.addItemAction();
        drain();
        // Also 1 after a wrong password: the refusal ends the action and doesn't ask again.
        EXPECT_EQ(prompts, 1);
        // With the right password the item is added once, at the end of the first level; a second
        // run of the action would show as a second Page1.
        EXPECT_EQ(file.tree(), c.after);
    }
}

// Outline edits through the page view.
struct Reports : TPDFListViewDelegate {
    std::vector<QStringList> keys;
    // Keeps only the names of the reported entries, sorted, so the expected lists below are
    // written in alphabetical order.
    void PDFListViewDocumentDataDidChanged(TPDFListView*, const void*, const QVariantMap& info) override
    {
        QStringList list = info.keys();
        list.sort();
        keys.push_back(list);
    }
};

TEST(OutlineThroughPageView, EditsWithUndoAndRedo)
{
    struct Case {
        const char* title;
        std::function<void(OutlineFile&)> edit;
        std::string after;
        QStringList keys;  // of the edit; its undo adds "undo"
    };
    // at() takes the path of child positions from the root, so {1, 1, 0} is Part A, A2, A2a. An
    // item added without a destination shows as "New:-", and a destination with page index 0 shows
    // as page 1.
    const Case cases[] = {
        {"add under the root", [](OutlineFile& f) { f.view.addOutlineForRootWithLabel("New", nullptr, 1); },
         "Intro:1,New:-,Part A:2(A1:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-", {"add", "outline"}},
        {"add under a parent",
         [](OutlineFile& f) { f.view.addOutlineFor(f.at({1}), "A0", std::make_shared<TPDFDestination>(f.document, 0), 0); },
         "Intro:1,Part A:2(A0:1,A1:2,A2:3(A2a:3)),Part B:4(B1:4,B2:5,B3:5),Web:-", {"add", "outline"}},
        {"remove an item with children", [](OutlineFile& f) { f.view.removeWithOutline(f.at({2})); },
         "Intro:1,Part A:2(A1:2,A2:3(A2a:3)),Web:-", {"outline", "remove"}},
        {"demote the second first-level item", [](OutlineFile& f) { f.view.demoteWithOutline(f.at({1})); },
         "Intro:1(Part A:2(A1:2,A2:3(A2a:3))),Part B:4(B1:4,B2:5,B3:5),Web:-", {"demote", "outline"}},
        {"promote a grandchild", [](OutlineFile& f) { f.view.promoteWithOutline(f.at({1, 1, 0})); },
         "Intro:1,Part A:2(A1:2,A2:3,A2a:3),Part B:4(B1:4,B2:5,B3:5),Web:-", {"outline", "promote"}},
        {"promote a first-level item only beeps", [](OutlineFile& f) { f.view.promoteWithOutline(f.at({0})); }, kNested, {}},
        {"demote a first child only beeps", [](OutlineFile& f) { f.view.demoteWithOutline(f.at({1, 0})); }, kNested, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        OutlineFile file(nestedOutline());
        auto reports = std::make_shared<Reports>();
        file.view.setPdfListViewDelegate(reports);
        c.edit(file);
        EXPECT_EQ(file.tree(), c.after);
        // No expected keys mark a refused edit: it must add no undo step and send no report.
        if (c.keys.isEmpty()) {
            EXPECT_FALSE(file.undo().canUndo());
            EXPECT_TRUE(reports->keys.empty());
            continue;
        }
        // One report for an edit, already there when the call returns, as no events are served in
        // between.
        ASSERT_EQ(reports->keys.size(), 1u);
        EXPECT_EQ(reports->keys[0], c.keys);
        EXPECT_EQ(file.saved("edit.pdf"), c.after);
        file.undo().undo();
        EXPECT_EQ(file.tree(), kNested);
        EXPECT_EQ(file.saved("undone.pdf"), kNested);
        file.undo().redo();
        EXPECT_EQ(file.tree(), c.after);
        EXPECT_EQ(file.saved("redone.pdf"), c.after);
        // One report each for the edit, the undo and the redo. The redo's report carries "undo"
        // too, so a receiver can't tell the two apart by that key.
        ASSERT_EQ(reports->keys.size(), 3u);
        EXPECT_TRUE(reports->keys[1].contains("undo"));
        EXPECT_TRUE(reports->keys[2].contains("undo"));
        EXPECT_TRUE(reports->keys[2].contains("outline"));
    }
}

TEST(OutlineThroughPageView, AddingToAFileWithoutOutlineMakesTheRoot)
{
    OutlineFile file(std::vector<Node>{});
    EXPECT_FALSE(file.document->outlineRoot());
    // Page index 1 is page 2, hence "First:2". The call itself has to create the missing root and
    // report success.
    ASSERT_TRUE(file.view.addOutlineForRootWithLabel("First", std::make_shared<TPDFDestination>(file.document, 1), 0));
    EXPECT_EQ(file.saved(), "First:2");
}

}  // namespace
