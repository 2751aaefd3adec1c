/*
 * Drives a shown SKOutlineView of sixty rows with synthetic key presses and direct calls, and
 * checks its scrolling, its delete, copy and paste commands, its selection lists and its row
 * height. The fixture gives the view a RecordingDelegate, whose switches decide what the outline
 * may do and whose counters tell what it asked for. Scripted prompts count the beeps, and the
 * preview panel is shared by the process, so TearDown gives both back before the next test.
 */
#include "DocumentTestSupport.h"

#include "bookmarks/SKOutlineView.h"
#include "bookmarks/ZQQuickLookPanel.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Records what the outline asks of its delegate; each operation can be left out.
class RecordingDelegate : public SKOutlineViewDelegate {
public:
    // Answers to the respondsTo questions: false plays a delegate without that operation, whatever
    // the matching can value says.
    bool deletes = true, copies = true, pastes = true;
    // Three states: true allows, false refuses, and empty means the delegate has no say, in which
    // case the outline goes ahead.
    std::optional<bool> canDelete, canCopy, canPaste;
    // Deleted and copied add up items, so one call with three rows adds 3, while pasted counts
    // calls.
    int deleted = 0, copied = 0, pasted = 0;
    bool respondsToDeleteItems() const override { return deletes; }
    void outlineViewDeleteItems(SKOutlineView&, const QModelIndexList& items) override { deleted += int(items.size()); }
    std::optional<bool> outlineViewCanDeleteItems(SKOutlineView&, const QModelIndexList&) override { return canDelete; }
    bool respondsToCopyItems() const override { return copies; }
    void outlineViewCopyItems(SKOutlineView&, const QModelIndexList& items) override { copied += int(items.size()); }
    std::optional<bool> outlineViewCanCopyItems(SKOutlineView&, const QModelIndexList&) override { return canCopy; }
    bool respondsToPaste() const override { return pastes; }
    void outlineViewPasteFromPasteboard(SKOutlineView&, QClipboard&) override { ++pasted; }
    std::optional<bool> outlineViewCanPasteFromPasteboard(SKOutlineView&, QClipboard&) override { return canPaste; }
};

class SKOutlineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be in place before a key is pressed, since the beeps are read from this object.
        orlo::DocumentController::shared().setPrompts(prompts);
        // Far more rows than fit a height of 200, so the scroll bar has a range to move in.
        for (int i = 0; i < 60; ++i)
            model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
        view.setModel(&model);
        view.setOutlineDelegate(&delegate);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(240, 200);
        view.show();
        // Paging depends on the laid-out viewport. A failure here ends SetUp, and the test body is
        // then not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.doubleAction = [this] {
            ++doubleActions;
            return true;
        };
    }
    void TearDown() override
    {
        if (ZQQuickLookPanel::sharedPreviewPanelExists())
            ZQQuickLookPanel::sharedPreviewPanel()->close();
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
    int scroll() const { return view.verticalScrollBar()->value(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&view, key, modifiers); }

    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    QStandardItemModel model;
    SKOutlineView view;
    RecordingDelegate delegate;
    int doubleActions = 0;
};

TEST_F(SKOutlineViewTest, ReturnRunsTheDoubleActionOnlyWithoutModifiers)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int actions;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::NoModifier, 1},
        {Qt::Key_Return, Qt::ControlModifier, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 0},
    };
    for (const Case& c : cases) {
        // One press per case, so the count after it is 0 or 1. The keypad flag alone is enough to
        // hold the action back: Enter without it gives 1, with it 0.
        doubleActions = 0;
        press(c.key, c.modifiers);
        EXPECT_EQ(doubleActions, c.actions) << c.key << " " << int(c.modifiers);
    }
    EXPECT_EQ(prompts->beeps, 0);
    // Two ways to get no result, an action that answers false and no action at all. Each beeps
    // once, which takes the count from 0 to 2.
    view.doubleAction = [] { return false; };
    press(Qt::Key_Return);
    view.doubleAction = nullptr;
    press(Qt::Key_Return);
    EXPECT_EQ(prompts->beeps, 2) << "an action that fails or is missing beeps";
}

TEST_F(SKOutlineViewTest, TabPagesOrTogglesThePreviewPanel)
{
    press(Qt::Key_Tab);
    const int down = scroll();
    EXPECT_GT(down, 0);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the pair is sent as a real
    // keyboard would give it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_LT(scroll(), down);

    view.setSupportsQuickLook(true);
    // With Quick Look on, none of the three presses below may page, so the position must still be
    // this one at the end.
    const int kept = scroll();
    press(Qt::Key_Tab);
    ASSERT_TRUE(ZQQuickLookPanel::sharedPreviewPanelExists());
    EXPECT_TRUE(ZQQuickLookPanel::sharedPreviewPanel()->isVisible());
    press(Qt::Key_Tab);
    EXPECT_FALSE(ZQQuickLookPanel::sharedPreviewPanel()->isVisible());
    // The panel is closed at this point, so a Backtab that toggled it like Tab would show it
    // again.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(ZQQuickLookPanel::sharedPreviewPanel()->isVisible());
    EXPECT_EQ(scroll(), kept);
}

TEST_F(SKOutlineViewTest, HomeAndEndWithoutCommandOrOption)
{
    press(Qt::Key_End);
    const int bottom = scroll();
    EXPECT_EQ(bottom, view.verticalScrollBar()->maximum());
    // Pressed from the bottom, where a Home that wrongly acted would show as a changed position.
    // Control and Alt block it, while the keypad flag further down does not.
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(scroll(), bottom);
    press(Qt::Key_Home, Qt::KeypadModifier);
    EXPECT_EQ(scroll(), 0);

    // With no rows there is no first or last item to scroll to, and both calls must cope with
    // that.
    QStandardItemModel empty;
    SKOutlineView none;
    none.setModel(&empty);
    none.scrollToEndOfDocument();
    none.scrollToBeginningOfDocument();
    EXPECT_EQ(none.numberOfRows(), 0);
}

TEST_F(SKOutlineViewTest, DeleteAndOtherKeys)
{
    press(Qt::Key_Delete);
    EXPECT_EQ(delegate.deleted, 0);
    EXPECT_EQ(prompts->beeps, 0) << "the key beeps not with nothing selected";
    view.deleteSelection();
    EXPECT_EQ(prompts->beeps, 1) << "the command does";

    // In extended selection mode, making row 3 current also selects it, which gives the delete
    // keys something to act on.
    view.setCurrentIndex(model.index(3, 0));
    ASSERT_EQ(view.selectedItems().size(), 1);
    press(Qt::Key_Down);
    press(Qt::Key_A);
    EXPECT_EQ(view.currentIndex().row(), 3) << "arrow keys and typing are consumed";
    // Backspace deletes the one selected row and Shift+Delete does nothing, so the total is 1. The
    // delegate only counts and leaves the model alone, so row 3 is still selected for the refusal
    // below.
    press(Qt::Key_Backspace);
    press(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(delegate.deleted, 1);
    delegate.canDelete = false;
    press(Qt::Key_Delete);
    EXPECT_EQ(delegate.deleted, 1);
}

TEST_F(SKOutlineViewTest, CommandsAskTheDelegate)
{
    struct Case {
        const char* name;
        bool offers;
        std::optional<bool> allows;
        bool selection;
        bool expected;  // delete and copy; paste needs no selection
        bool pasteExpected;
    };
    const std::vector<Case> cases = {
        {"offered, no test", true, std::nullopt, true, true, true},
        {"offered, refused", true, false, true, false, false},
        {"offered, allowed", true, true, true, true, true},
        {"not offered", false, true, true, false, false},
        {"nothing selected", true, std::nullopt, false, false, true},
    };
    for (const Case& c : cases) {
        delegate.deletes = delegate.copies = delegate.pastes = c.offers;
        delegate.canDelete = delegate.canCopy = delegate.canPaste = c.allows;
        // Select adds to what is already selected, so the row from the case before has to go
        // first.
        view.clearSelection();
        if (c.selection)
            view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
        EXPECT_EQ(view.canDelete(), c.expected) << c.name;
        EXPECT_EQ(view.canCopy(), c.expected) << c.name;
        EXPECT_EQ(view.canPaste(), c.pasteExpected) << c.name;
        EXPECT_EQ(view.validateMenuItem("delete:"), c.expected) << c.name;
        EXPECT_EQ(view.validateMenuItem("copy:"), c.expected) << c.name;
        EXPECT_EQ(view.validateMenuItem("paste:"), c.pasteExpected) << c.name;
    }
    // The last case left nothing selected, so these answers come from the selection mode and the
    // empty-selection setting. A name the outline does not know counts as valid.
    EXPECT_TRUE(view.validateMenuItem("selectAll:"));
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_FALSE(view.validateMenuItem("selectAll:"));
    EXPECT_TRUE(view.validateMenuItem("deselectAll:"));
    view.setAllowsEmptySelection(false);
    EXPECT_FALSE(view.validateMenuItem("deselectAll:"));
    EXPECT_TRUE(view.validateMenuItem("anythingElse:"));
}

TEST_F(SKOutlineViewTest, ItemsAtRowsAndFontRowHeight)
{
    // Row 5 is selected before row 2 to show that the list comes back in row order, not in the
    // order of selection.
    view.selectionModel()->select(model.index(5, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select);
    const QModelIndexList items = view.selectedItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].row(), 2);
    EXPECT_EQ(items[1].row(), 5);
    EXPECT_EQ(view.itemsAtRowIndexes({70, 1}).size(), 1) << "rows without an item are skipped";

    QFont font = view.font();
    font.setPointSize(20);
    view.setOutlineFont(font);
    EXPECT_EQ(view.rowHeight(), SKOutlineView::defaultViewLineHeight(font));
    // Style 1 makes a row 2 higher than the font's line height, as seen once the font is set
    // again.
    view.setSelectionHighlightStyle(1);
    view.setOutlineFont(font);
    EXPECT_EQ(view.rowHeight(), SKOutlineView::defaultViewLineHeight(font) + 2);
    // Lets the event loop run, so the rows are laid out at the new height before one is measured.
    QTest::qWait(10);
    EXPECT_EQ(view.visualRect(model.index(0, 0)).height(), view.rowHeight());
}

}  // namespace
