// Undo and Redo in content editing, from the toolbar and the Edit menu: they step the edited
// page's own history, never the document's undo steps, and the toolbar items follow it.
#include "ContentEditTestSupport.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "document/ZQMainViewController.h"
#include "platform/MenuValidation.h"
#include "platform/ResponderChain.h"
#include "platform/UndoManager.h"
#include "browser/ZQMainMenu.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "preferences/ZQPDFViewManager.h"

#include <QAction>
#include <QApplication>

using namespace contentedittest;

namespace {

class ContentEditUndoTest : public savingtest::SavingTest {
public:
    void SetUp() override
    {
        SavingTest::SetUp();
        const auto path = contentFixture(folder, "undo.pdf");
        tab = openShown(qs(path));
        ASSERT_TRUE(tab);
        view = tab->listView();
        ASSERT_TRUE(view);
        tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
        tab->toolbarToolModeChanged();
        savingtest::waitFor(50);
        ASSERT_TRUE(view->isEditing());
        // A step the tab took before the mode: content editing must leave it alone.
        tab->myDocument()->undoManager().registerUndo(this, [this] { ++documentUndos; });
        savingtest::waitFor(20);
    }
    void TearDown() override
    {
        tab->myDocument()->undoManager().removeAllActionsWithTarget(this);
        tab.reset();
        SavingTest::TearDown();
    }
    std::shared_ptr<TPDFPage> page() const { return tab->document()->pageAtIndex(0); }
    // The left edge of the first picture on the page.
    double pictureLeft() const
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page()))
            if (record.image)
                return record.clip.left();
        return -1;
    }
    void movePicture(double dx)
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page()))
            if (record.image) {
                const auto area = wrapEditAreaRecord(page(), record, record.clip);
                view->updateEditingAreas({area});
                view->moveEditArea(area, QPointF(dx, 0));
                break;
            }
        savingtest::waitFor(20);
        tab->updateUndoRedoState();
    }
    bool toolbarCanUndo() const { return !tab->toolbarManager()->undoProperty->isDisabled; }
    bool toolbarCanRedo() const { return !tab->toolbarManager()->redoProperty->isDisabled; }
    // The Edit menu's item as the menu bar would validate and send it, with the focus off the page.
    bool menu(const char* action, bool* enabled = nullptr)
    {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QAction probe;
        orlo::MenuValidation::setItem(probe, QString::fromLatin1(action));
        const ZQMainMenu::Chain chain = ZQMainMenu::chainFor(windows.front()->window());
        const bool valid = orlo::ResponderChain::validate(chain.links, probe);
        if (enabled)
            *enabled = valid;
        const bool done = ZQMainMenu::dispatch(probe, windows.front()->window());
        savingtest::waitFor(20);
        return done;
    }
    void toolbar(const char* item)
    {
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QString::fromLatin1(item));
        savingtest::waitFor(20);
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<ZQMainViewController> tab;
    TPDFListView* view = nullptr;
    int documentUndos = 0;
};

TEST_F(ContentEditUndoTest, ToolbarAndMenuStepThePageHistory)
{
    const double before = pictureLeft();
    ASSERT_GE(before, 0);
    // Nothing edited yet: the document's own step does not light the items in the mode.
    tab->updateUndoRedoState();
    EXPECT_FALSE(toolbarCanUndo());
    EXPECT_FALSE(toolbarCanRedo());
    bool enabled = true;
    EXPECT_FALSE(menu("undo:", &enabled));
    EXPECT_FALSE(enabled);

    movePicture(50);
    EXPECT_NEAR(pictureLeft(), before + 50, 0.6);
    EXPECT_TRUE(toolbarCanUndo());
    EXPECT_FALSE(toolbarCanRedo());

    // The menu takes the move back, the toolbar brings it again.
    EXPECT_TRUE(menu("undo:", &enabled));
    EXPECT_TRUE(enabled);
    EXPECT_NEAR(pictureLeft(), before, 0.6);
    tab->updateUndoRedoState();
    EXPECT_TRUE(toolbarCanRedo());
    toolbar("ZQPDFToolbar_redo_Identifier");
    EXPECT_NEAR(pictureLeft(), before + 50, 0.6);
    EXPECT_FALSE(toolbarCanRedo());
    toolbar("ZQPDFToolbar_undo_Identifier");
    EXPECT_NEAR(pictureLeft(), before, 0.6);
    EXPECT_TRUE(menu("redo:"));
    EXPECT_NEAR(pictureLeft(), before + 50, 0.6);

    // With nothing more to redo, neither path changes anything, and the tab's older step stays.
    toolbar("ZQPDFToolbar_redo_Identifier");
    EXPECT_FALSE(menu("redo:"));
    toolbar("ZQPDFToolbar_undo_Identifier");
    toolbar("ZQPDFToolbar_undo_Identifier");
    EXPECT_NEAR(pictureLeft(), before, 0.6);
    EXPECT_EQ(documentUndos, 0);

    // Out of the mode, the tab's own step answers again.
    tab->viewManager()->setToolMode(ZQPDFToolsMode::none);
    tab->toolbarToolModeChanged();
    savingtest::waitFor(50);
    ASSERT_FALSE(view->isEditing());
    EXPECT_TRUE(toolbarCanUndo());
    toolbar("ZQPDFToolbar_undo_Identifier");
    EXPECT_EQ(documentUndos, 1);
}

}  // namespace
