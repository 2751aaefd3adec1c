/*
 * Checks the outline pane from its text rules up to the PDF it writes. Pure helpers such as title
 * matching, row heights and menu building are run over tables of cases, while the other tests
 * drive a live pane on a small generated PDF, with key presses, clicks and direct calls. Results
 * are read from the tree's rows and selection, from the outline in memory, or from a saved copy
 * that qpdf reads back. Search options live in a settings store shared by the tests, so each
 * search test sets them before it types and the last one leaves them off.
 */
#include "OutlineTestSupport.h"

#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQOutlineViewController.h"

#include <QKeySequence>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>

using namespace outlinetest;

namespace {

// Writes both options to the process-wide store, where they outlast the test that set them. The
// tests change the key afterwards, so that the search runs with the new options.
void setOptions(bool wholeWords, bool caseSensitive)
{
    orlo::SettingsStore::standard().setValue(ZQBOTAOutlineView::kWholeWordsKey, wholeWords);
    orlo::SettingsStore::standard().setValue(ZQBOTAOutlineView::kCaseSensitiveKey, caseSensitive);
}

TEST(OutlineSearch, TitleRules)
{
    struct Case {
        const char* label;
        const char* key;
        bool wholeWords;
        bool caseSensitive;
        bool matches;
    };
    // With whole words on, the key has to equal one word of the title: "two words" fails because
    // it spans two, and "c+" fails because it is only part of "C++". An apostrophe does not split
    // a word, so "don't" is found. The dot in "a.c" is taken literally and does not match the b of
    // "abc". Ignoring case covers letters beyond ASCII too, as "über" shows.
    const Case cases[] = {
        {"Art history", "art", true, false, true},
        {"Art history", "art", true, true, false},
        {"Parts", "art", true, false, false},
        {"Parts", "art", false, false, true},
        {"Two words here", "two words", true, false, false},
        {"a.c and more", "a.c", false, false, true},
        {"abc", "a.c", false, false, false},
        {"C++ primer", "c+", true, false, false},
        {"Éclair Über", "über", true, false, true},
        {"don't stop", "don't", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " / " + c.key);
        EXPECT_EQ(ZQBOTAOutlineView::titleMatches(c.label, c.key, c.wholeWords, c.caseSensitive), c.matches);
    }
}

// Each pair is a start and a length, not a start and an end. Matches do not overlap: in "aaaa" the
// key "aa" gives {0, 2} and then {2, 2}, because the search goes on behind the last match and
// skips the one at 1.
TEST(OutlineSearch, HighlightRanges)
{
    using Ranges = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ZQBOTAOutlineView::highlightRanges("Art history", "art", true, false), (Ranges{{0, 3}}));
    EXPECT_EQ(ZQBOTAOutlineView::highlightRanges("aaaa", "aa", false, false), (Ranges{{0, 2}, {2, 2}}));
    EXPECT_EQ(ZQBOTAOutlineView::highlightRanges("a.c abc", "a.c", false, false), (Ranges{{0, 3}}));
    EXPECT_EQ(ZQBOTAOutlineView::highlightRanges("a.c abc", "a.c", true, false), (Ranges{{0, 3}}));
    // "parts" is ruled out twice here, by its small p and by its extra s, so one range is left.
    EXPECT_EQ(ZQBOTAOutlineView::highlightRanges("Part parts", "Part", true, true), (Ranges{{0, 4}}));
}

// A parent shows because of its child; a key that matches nothing leaves the empty state.
TEST(OutlineSearch, TreeFollowsTheKey)
{
    // "Parts" holds "art" inside a longer word. With whole words on it is no match itself, and its
    // row can only come from its child "Art history".
    Pane p({{"Parts", 1, {{"Art history", 2, {}}, {"Music", 3, {}}}}, {"Other", 4, {}}});
    struct Case {
        const char* key;
        bool wholeWords;
        bool caseSensitive;
        std::vector<std::string> shown;
    };
    // A parent that matches does not bring all its children along: with both options off, "art" is
    // found in "Parts" and in "Art history", yet "Music" stays hidden.
    const Case cases[] = {
        {"art", true, false, {"Parts", "Art history"}},
        {"art", true, true, {}},
        {"art", false, false, {"Parts", "Art history"}},
        {"mus", false, false, {"Parts", "Music"}},
        {"two words", true, false, {}},
        {"nothing", false, false, {}},
    };
    p.pane.showSearch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        setOptions(c.wholeWords, c.caseSensitive);
        // Typing adds to what the field holds, so the key of the case before has to go first. Two
        // neighbouring cases also share the key "art" and differ in their options alone.
        p.pane.searchInput()->clear();
        QTest::keyClicks(p.pane.searchInput(), c.key);
        drain();
        EXPECT_EQ(p.shownTitles(), c.shown);
        // The empty view and the rows exclude each other: it is hidden exactly when the case
        // expects at least one row.
        EXPECT_EQ(p.pane.emptyView()->isHidden(), !c.shown.empty());
    }
    // Changing an option in the search header's menu searches again.
    setOptions(false, false);
    p.pane.searchInput()->setText("art");
    auto* header = p.pane.findChild<ZQNBotaHeaderSearchView*>();
    ASSERT_NE(header, nullptr);
    const MenuItems options = ZQNBotaHeaderSearchView::optionItems();
    // The last option is case sensitivity, which was off, so choosing it switches it on. The key
    // in the field is not touched, which leaves the option as the sole reason for new results.
    header->componentGroupDidSelect(nullptr, options.last());
    EXPECT_TRUE(orlo::SettingsStore::standard().boolForKey(ZQBOTAOutlineView::kCaseSensitiveKey));
    // Now "art" has to match in small letters: "Parts" contains it, "Art history" begins with a
    // capital A and drops out.
    EXPECT_EQ(p.shownTitles(), (std::vector<std::string>{"Parts"}));
    // An empty key shows the whole tree again; the header's close button leaves the search.
    p.pane.searchInput()->clear();
    drain();
    EXPECT_EQ(p.shownTitles(), (std::vector<std::string>{"Parts", "Art history", "Music", "Other"}));
    p.pane.searchInput()->setText("art");
    header->_closeAction();
    EXPECT_TRUE(p.pane.searchInput()->text().isEmpty());
    EXPECT_EQ(p.shownTitles(), (std::vector<std::string>{"Parts", "Other"})) << "the tree again, collapsed";
    EXPECT_FALSE(p.tree().isSearchMode);
    EXPECT_TRUE(p.tree().searchKey.isEmpty());
    // Puts the shared store back, since the menu choice above left case sensitivity on for
    // whatever runs next.
    setOptions(false, false);
}

TEST(OutlineTree, RowHeights)
{
    // One line is raised to the least height; a title that wraps grows by its lines.
    EXPECT_EQ(ZQBOTAOutlineView::rowHeight("Intro", 1, 260), 40);
    // Where a line breaks depends on the font, so wrapped heights are compared with each other and
    // with the least height of 40, not with fixed numbers.
    const int twoLines = ZQBOTAOutlineView::rowHeight("A rather long title that has to wrap", 1, 200);
    const int threeLines = ZQBOTAOutlineView::rowHeight("A rather long title that has to wrap onto more lines", 1, 200);
    EXPECT_GT(twoLines, 40);
    EXPECT_GT(threeLines, twoLines);
    // A deeper row has less width for the same title.
    EXPECT_GE(ZQBOTAOutlineView::rowHeight("A rather long title that has to wrap", 3, 200), twoLines);
    EXPECT_EQ(ZQBOTAOutlineView::rowHeight("", 1, 260), 40);
}

TEST(OutlineTree, SelectionDropsRowsBelowASelectedRow)
{
    Pane p;
    p.pane.expandAll();
    int heard = 0;
    // Stands between the tree and the pane: it counts each selection message and passes it on, so
    // the pane still goes to the chosen page as it would without the counter.
    struct Counter : ZQBOTAOutlineViewDelegate {
        int* heard;
        ZQOutlineViewController* pane;
        void BOTAOutlineViewDidSelect(ZQBOTAOutlineView* v, const ZQBOTAOutlineItems& items) override
        {
            ++*heard;
            pane->BOTAOutlineViewDidSelect(v, items);
        }
    } counter;
    counter.heard = &heard;
    counter.pane = &p.pane;
    p.tree().delegate = &counter;
    p.press(1);
    // Row 3 is A2, a child of Part A in row 1. As the parent already covers its children, adding
    // A2 leaves one selected item, and the flag on A2 stays off.
    p.press(3, Qt::ControlModifier);
    ASSERT_EQ(p.tree().selectItems.size(), 1u);
    EXPECT_EQ(p.tree().selectItems[0]->outline->label(), QStringLiteral("Part A"));
    EXPECT_FALSE(p.tree().itemAtRow(3)->select);
    // One message per press is the least expected; the tree may send more while it tidies the
    // selection.
    EXPECT_GE(heard, 2);
    // Choosing one row goes to its page.
    p.press(5);
    // Row 5 is Part B on page 4, which is index 3.
    EXPECT_EQ(p.file.view.currentPageIndex(), 3);
    EXPECT_TRUE(p.pane.isLocalEvent);
    // The counter is declared after the pane and is destroyed before it, so the tree must be
    // pointed back at the pane first or it would keep a dangling delegate.
    p.tree().delegate = &p.pane;
}

// The highlight follows the page the view shows, however it got there (a link followed in the
// page, a scroll): the item of that page, the deepest of the open rows; a row chosen on that page
// stays chosen.
TEST(OutlineTree, TheHighlightFollowsThePageShown)
{
    // Built on the sidebar instead of the bare pane, because it is the sidebar that passes page
    // changes on to the outline. Its page view and type are set before the pane is shown and
    // fetched.
    OutlineFile file(nestedOutline());
    ZQNLeftSideViewController host(file.document, &file.view.undoManager());
    host.pdfView = &file.view;
    host.leftsideType = ZQPDFSidebarType::outline;
    host.showPaneForLeftsideType();
    ZQOutlineViewController& pane = *host.outlineViewC();
    pane.reloadData();
    drain();
    ZQBOTAOutlineView& tree = *pane.BOTAOutlineView();
    // Returns the titles of the selected items, joined by commas. A row that the control shows as
    // selected while its item's flag is off is added as a stray row, so a mismatch between the two
    // records fails the comparison.
    const auto highlighted = [&] {
        std::string titles;
        for (const auto& item : tree.selectItems)
            titles += (titles.empty() ? "" : ",") + item->outline->label().value_or(QString()).toStdString();
        for (const int row : tree.selectedRows())
            if (!tree.itemAtRow(row)->select)
                titles += " (stray row " + std::to_string(row) + ")";
        return titles;
    };
    // Does what a click on the titled row leads to: selects it, tells the pane, then reports the
    // page as the view would. That last step must not move the highlight off the row just chosen.
    const auto choose = [&](const char* title) {
        for (int row = 0; row < tree.numberOfRows(); ++row)
            if (tree.itemAtRow(row)->outline->label() == QString::fromLatin1(title)) {
                tree.selectIndexWithIndex(row);
                pane.BOTAOutlineViewDidSelect(&tree, tree.selectItems);
            }
        drain();
        host.updateCurrentPageSelection(&file.view);
    };
    // Takes an index from 0, while the fixture's pages count from 1: follow(2) shows page 3.
    const auto follow = [&](int64_t page) {
        file.goTo(page);
        host.updateCurrentPageSelection(&file.view);
    };

    choose("Part B");
    ASSERT_EQ(file.view.currentPageIndex(), 3);
    EXPECT_EQ(highlighted(), "Part B");
    struct Case {
        bool expanded;
        int64_t page;
        const char* highlighted;
    };
    // The row with the latest start at or before the page wins. Index 2 is page 3, where A2 and
    // A2a start; closed, both are hidden and Part A from page 2 stands in, open, the deeper A2a is
    // taken. On index 4, B2 and B3 start together and the later B3 wins.
    for (const Case& c : {Case{false, 2, "Part A"}, Case{false, 0, "Intro"}, Case{false, 4, "Part B"},
                          Case{true, 2, "A2a"}, Case{true, 4, "B3"}, Case{true, 1, "A1"}}) {
        SCOPED_TRACE(std::to_string(c.page + 1) + (c.expanded ? " open" : " closed"));
        // Rows are opened or closed before the page turns, because the highlight is chosen among
        // the rows open at that moment.
        c.expanded ? pane.expandAll() : pane.collapseAll();
        follow(c.page);
        EXPECT_EQ(highlighted(), c.highlighted);
    }
    // Chosen, a row keeps its highlight though a later item starts on the same page.
    pane.expandAll();
    choose("B2");
    EXPECT_EQ(file.view.currentPageIndex(), 4);
    EXPECT_EQ(highlighted(), "B2");
    // Turning to another page ends the hold of B2, and the page decides again.
    follow(0);
    EXPECT_EQ(highlighted(), "Intro");

    // A row opened by its own arrow, and a row sent to another page, count at the next turn.
    pane.collapseAll();
    follow(2);
    EXPECT_EQ(highlighted(), "Part A");
    for (int row = 0; row < tree.numberOfRows(); ++row)
        if (tree.itemAtRow(row)->outline->label() == QStringLiteral("Part A"))
            tree.outlineView()->expand(tree.model()->indexOf(tree.itemAtRow(row).get()));
    // The detour over index 1 makes a real page turn, since the view already shows index 2. Only
    // Part A was opened, so A2a is still hidden and A2 is the deepest open row for page 3.
    follow(1);
    follow(2);
    EXPECT_EQ(highlighted(), "A2");
    // Intro now starts at index 4 and Part B at index 3. Part B stands lower in the tree, yet
    // Intro is expected on index 4: the later starting page counts before the order of the rows.
    pane.handdler().changeLocation(tree.itemAtRow(0), std::make_shared<TPDFDestination>(file.document, 4));
    follow(3);
    follow(4);
    EXPECT_EQ(highlighted(), "Intro");

    // A page moved (in the organiser, say) takes its rows with it: Intro's page goes first.
    ASSERT_TRUE(file.document->movePageAtIndex(4, 0));
    // Moving index 4 to 0 pushes the other pages back by one. Part B's page goes from index 3 to 4
    // and Intro's from 4 to 0, so the same view index now belongs to another row.
    follow(3);
    follow(4);
    EXPECT_EQ(highlighted(), "Part B");
    follow(0);
    EXPECT_EQ(highlighted(), "Intro");

    // The pane shown again reads its rows anew and highlights the row of the page shown.
    host.reloadIfData();
    drain();
    EXPECT_EQ(highlighted(), "Intro");
}

// Before the first item's page no row is highlighted.
TEST(OutlineTree, NoHighlightBeforeTheFirstItemsPage)
{
    Pane p({{"Late", 3, {}}});
    // Selects the row first, so that there is a highlight to remove; otherwise the empty result
    // below would prove nothing.
    p.click(0);
    p.file.goTo(0);
    p.pane.selectItemOfCurrentPage();
    EXPECT_TRUE(p.tree().selectItems.empty());
    EXPECT_TRUE(p.tree().selectedRows().empty());
}

TEST(OutlineTree, ControlAltArrowsOpenAndCloseTheWholeTree)
{
    Pane p;
    EXPECT_EQ(p.tree().numberOfRows(), 4);
    QTest::keyClick(&p.control(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(p.tree().numberOfRows(), 10);
    EXPECT_TRUE(p.tree().itemAtRow(3)->isItemExpanded);
    // The modifiers have to match exactly: with Shift held as well, the ten rows stay open.
    QTest::keyClick(&p.control(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(p.tree().numberOfRows(), 10);
    QTest::keyClick(&p.control(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(p.tree().numberOfRows(), 4);
}

TEST(OutlineMenus, RowMenuEnabling)
{
    using State = ZQOutlineViewController::RowMenuState;
    struct Case {
        const char* title;
        int selectItems;
        State state;
        std::vector<std::string> enabled;
    };
    // No clicked row is given as -1 and leaves just adding. While searching, renaming, editing and
    // adding are off, but moving the destination, demoting and deleting remain.
    const Case cases[] = {
        {"no clicked row", 0, {-1, 0, false, false, false}, {"Add Outline Item"}},
        {"two selected rows", 2, {3, 2, false, false, false}, {"Delete"}},
        {"first child of a first-level item", 1, {2, 1, false, true, false},
         {"Rename", "Change Destination", "Edit", "Add Outline Item", "Add Sub-Item", "Add To A Higher Level", "Promote",
          "Delete"}},
        {"first-level item", 1, {1, 1, false, false, true},
         {"Rename", "Change Destination", "Edit", "Add Outline Item", "Add Sub-Item", "Demote", "Delete"}},
        {"while searching", 1, {1, 1, true, false, true}, {"Change Destination", "Demote", "Delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const MenuItems items = ZQOutlineViewController::rowMenuItems(c.selectItems, c.state);
        std::vector<std::string> enabled;
        // Entries of other types are passed over. The rest are compared by identifier, which
        // unlike the shown text does not change with the language.
        for (const auto& item : items) {
            if (item->type == MenuItemType::item && !item->isDisabled)
                enabled.push_back(item->identifier.toStdString());
        }
        EXPECT_EQ(enabled, c.enabled);
        // Two selected rows get a shorter menu, 124 high, while none or one gets the full 364.
        EXPECT_EQ(ZQOutlineViewController::menuHeight(items), c.selectItems < 2 ? 364 : 124);
    }
}

TEST(OutlineMenus, MenusFromTheTree)
{
    Pane p;
    // A right click on the first child of a first-level item.
    p.pane.expandAll();
    // Row 2 is A1. The rectangle is in viewport coordinates, which is why the event goes to the
    // viewport and its global position is mapped from there.
    const QRect rect = p.control().visualRect(p.tree().model()->indexOf(p.tree().itemAtRow(2).get()));
    QContextMenuEvent click(QContextMenuEvent::Mouse, rect.center(), p.control().viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(p.control().viewport(), &click);
    drain();
    EXPECT_EQ(p.tree().clickedRow, 2);
    const auto row = p.pane.currentRowMenuItems();
    // Looks an entry up by its translated text. A missing entry is reported as a failure, since
    // the false returned for it would otherwise pass as "enabled".
    auto disabled = [](const MenuItems& items, const char* key) {
        for (const auto& item : items) {
            if (item->text == appLocalizedString(QString::fromLatin1(key)))
                return item->isDisabled;
        }
        ADD_FAILURE() << key;
        return false;
    };
    // A1 has no sibling above it to move under, but it does have a parent to move out of.
    EXPECT_TRUE(disabled(row, "Demote"));
    EXPECT_FALSE(disabled(row, "Promote"));
    EXPECT_FALSE(disabled(row, "Add To A Higher Level"));

    // Everything expanded: only collapsing is left.
    auto more = p.pane.currentMoreMenuItems();
    EXPECT_TRUE(disabled(more, "Expand All"));
    EXPECT_FALSE(disabled(more, "Collapse All"));
    p.pane.collapseAll();
    more = p.pane.currentMoreMenuItems();
    EXPECT_FALSE(disabled(more, "Expand All"));
    EXPECT_TRUE(disabled(more, "Collapse All"));
    EXPECT_FALSE(disabled(more, "Remove All Outlines"));

    // The pane menu: Delete needs a selection.
    p.tree().cancelSelect();
    auto pane = p.pane.currentPaneMenuItems();
    EXPECT_TRUE(disabled(pane, "Delete"));
    EXPECT_FALSE(disabled(pane, "Select All"));
    // Compared in the platform's own spelling of the key, the form the menu shows.
    EXPECT_EQ(pane[3]->keyEquivalent, QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText));
}

TEST(OutlineMenus, EmptyOutline)
{
    // The empty list has to be passed explicitly, as the default is the nested fixture. The PDF's
    // catalog then has no outline entry at all.
    Pane p(std::vector<Node>{});
    EXPECT_FALSE(p.pane.emptyView()->isHidden());
    EXPECT_FALSE(p.pane.searchButton()->isEnabled());
    for (const auto& item : p.pane.currentMoreMenuItems())
        EXPECT_TRUE(item->isDisabled) << item->text.toStdString();
    const auto pane = p.pane.currentPaneMenuItems();
    EXPECT_FALSE(pane[0]->isDisabled);
    EXPECT_TRUE(pane[1]->isDisabled);
    EXPECT_TRUE(pane[3]->isDisabled);
}

TEST(OutlineRename, InlineWithTheKeyboard)
{
    struct Case {
        const char* typed;
        std::string after;
        bool undoable;
    };
    // Confirming the unchanged name must not leave a step in the history, or the user's next undo
    // would seem to do nothing.
    const Case cases[] = {{"Opening", "Opening:1,Part A:2,Web:-", true}, {"Intro", "Intro:1,Part A:2,Web:-", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Pane p({{"Intro", 1, {}}, {"Part A", 2, {}}, {"Web", 0, {}}});
        // The rename works on the clicked row, which is set by hand here because no mouse event
        // came before.
        p.tree().clickedRow = 0;
        p.pane.renameItemAction();
        drain();
        QLineEdit* field = p.pane.renameTextField();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QStringLiteral("Intro"));
        EXPECT_TRUE(p.tree().itemAtRow(0)->isEdit);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        drain();
        EXPECT_EQ(p.file.tree(), c.after);
        EXPECT_EQ(p.file.undo().canUndo(), c.undoable);
        EXPECT_FALSE(p.pane.renameTextField());
        if (c.undoable) {
            p.pane.undo();
            // Undo is checked in a saved copy, so it has to reach the document and not just the
            // row. Web points to an address and prints "-" for its page.
            EXPECT_EQ(p.file.saved(), "Intro:1,Part A:2,Web:-");
        }
    }
}

TEST(OutlineEditor, TargetRules)
{
    struct PageCase {
        const char* text;
        int64_t index;
    };
    // Text counts from 1, the result from 0: "3" gives 2 and "+2" gives 1. The whole text must be
    // a number, so "2x" gives 0 and not 1, and anything below the first page also ends at 0.
    const PageCase pages[] = {{"0", 0}, {"1", 0}, {"", 0}, {"abc", 0}, {"3", 2}, {"-4", 0}, {"+2", 1}, {"2x", 0}};
    for (const PageCase& c : pages)
        EXPECT_EQ(ZQOutlineEditViewController::pageIndexFromText(c.text), c.index) << c.text;
    // A scheme is added where none is present, and the check ignores case. Empty text stays empty
    // instead of turning into a bare scheme.
    EXPECT_EQ(ZQOutlineEditViewController::webLink("example.com"), QStringLiteral("http://example.com"));
    EXPECT_EQ(ZQOutlineEditViewController::webLink("HTTPS://Example.com"), QStringLiteral("HTTPS://Example.com"));
    EXPECT_EQ(ZQOutlineEditViewController::webLink(""), QString());
    EXPECT_EQ(ZQOutlineEditViewController::mailLink("me@example.com"), QStringLiteral("mailto:me@example.com"));
    EXPECT_EQ(ZQOutlineEditViewController::mailLink("MAILTO:me@example.com"), QStringLiteral("MAILTO:me@example.com"));
}

TEST(OutlineEditor, OpensOnTheItemsTarget)
{
    Pane p({{"Intro", 5, {}}, {"Web", 0, {}}});
    // Turns the web item into a mail item before the second editor reads it.
    p.file.at({1})->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("mailto:someone")));
    ZQOutlineEditViewController page;
    // The item, the view and the page count must be in place before load(), which fills the fields
    // from them.
    page.outline = p.file.at({0});
    page.pdfView = &p.file.view;
    page.pageCount = 5;
    page.load();
    EXPECT_EQ(page.kind(), ZQOutlineEditViewController::Kind::page);
    EXPECT_EQ(page.pageText(), QStringLiteral("5"));
    EXPECT_FALSE(page.webInput()->isEnabled());
    EXPECT_EQ(page.nameText(), QStringLiteral("Intro"));
    // On its round mark: where the label ends depends on the desktop's font.
    QTest::mouseClick(page.webRadio(), Qt::LeftButton, {}, QPoint(6, page.webRadio()->height() / 2));
    EXPECT_TRUE(page.webInput()->isEnabled());
    EXPECT_FALSE(page.pageInput()->isEnabled());

    ZQOutlineEditViewController mail;
    mail.outline = p.file.at({1});
    mail.pdfView = &p.file.view;
    mail.load();
    EXPECT_EQ(mail.kind(), ZQOutlineEditViewController::Kind::email);
    EXPECT_EQ(mail.mailText(), QStringLiteral("someone"));
    // A mail item has no page, so the page field falls back to the first one.
    EXPECT_EQ(mail.pageText(), QStringLiteral("1"));

    std::vector<int> kinds;
    mail.itemClick = [&](int kind, ZQOutlineEditViewController* editor) {
        kinds.push_back(kind);
        // OK passes the editor so that the receiver can read its fields; Cancel reports 1 with a
        // null pointer, which a receiver must not dereference.
        EXPECT_EQ(editor, kind == 2 ? &mail : nullptr);
    };
    mail.cancelAction();
    mail.okAction();
    EXPECT_EQ(kinds, (std::vector<int>{1, 2}));
}

// What "Apply" writes, as one step of the history each, the name included.
TEST(OutlineEditor, ApplyWritesTheTargetAndTheName)
{
    struct Case {
        const char* title;
        std::function<void(ZQOutlineEditViewController&)> fill;
        std::string after;
        int actionType;  // of the edited item afterwards
        QString url;
    };
    // Page targets have type 0, web addresses 2 and mail addresses 3, though the last two are both
    // stored as URL actions. Giving Intro an address removes its page, so it prints "-". Page 9 of
    // 5 is refused and leaves the item as it was.
    const Case cases[] = {
        {"a page", [](auto& e) { e.pageInput()->setText("3"); }, "Intro:3,Part A:2", 0, {}},
        {"a page past the end beeps", [](auto& e) { e.pageInput()->setText("9"); }, "Intro:1,Part A:2", 0, {}},
        {"the same page", [](auto& e) { e.pageInput()->setText("1"); }, "Intro:1,Part A:2", 0, {}},
        {"a web address without scheme",
         [](auto& e) {
             e.choose(ZQOutlineEditViewController::Kind::web);
             e.webInput()->setText("example.com/a");
         },
         "Intro:-,Part A:2", 2, "http://example.com/a"},
        {"an e-mail address",
         [](auto& e) {
             e.choose(ZQOutlineEditViewController::Kind::email);
             e.mailInput()->setText("me@example.com");
         },
         "Intro:-,Part A:2", 3, "mailto:me@example.com"},
        {"a new name", [](auto& e) { e.nameInput()->setPlainText("Opening"); }, "Opening:1,Part A:2", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Pane p({{"Intro", 1, {}}, {"Part A", 2, {}}});
        ZQOutlineEditViewController editor;
        editor.outline = p.file.at({0});
        editor.pdfView = &p.file.view;
        editor.pageCount = 5;
        editor.load();
        c.fill(editor);
        p.pane.applyOutlineEdit(&editor);
        drain();
        EXPECT_EQ(p.file.saved("edit.pdf"), c.after);
        EXPECT_EQ(zqoutline::actionType(*p.file.at({0})), c.actionType);
        if (!c.url.isEmpty()) {
            const auto url = std::dynamic_pointer_cast<TPDFURLAction>(p.file.at({0})->action());
            ASSERT_TRUE(url);
            EXPECT_EQ(url->url(), c.url);
        }
        // Cases that change nothing are recognised by the untouched outline. They must leave the
        // history empty, and there is nothing to undo or redo.
        if (c.after == "Intro:1,Part A:2") {
            EXPECT_FALSE(p.file.undo().canUndo());
            continue;
        }
        // A single undo has to bring back the whole starting outline and a single redo the whole
        // edit, which shows that the edit was one step.
        p.pane.undo();
        EXPECT_EQ(p.file.saved("undone.pdf"), "Intro:1,Part A:2");
        p.pane.redo();
        EXPECT_EQ(p.file.saved("redone.pdf"), c.after);
    }
}

}  // namespace
