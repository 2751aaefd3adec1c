// The page view's items of the content-editing context menu: font size, text colour and
// alignment of the first editing area, and what the owner hears of them.
#include "ContentEditTestSupport.h"

#include "pdfview/TPDFListViewDelegate.h"
#include "editing/view/TPDFEditNotifications.h"
#include "platform/NotificationCenter.h"
#include "widgets/ZQSharedPanels.h"

#include <QAction>
#include <QMenu>

using namespace contentedittest;

namespace {

// Records what the page view reports to its owner: the number of font changes, the colours picked,
// and the items offered for the context menu. The fixture registers one such owner for each test.
// The tests then trigger the menu's actions, or send a colour through the shared colour panel as a
// user's pick, and compare the text areas with the record. That panel is shared beyond a single
// test, so the tests that open it switch its opacity control back on at the end.
struct MenuOwner : TPDFListViewDelegate {
    int fontChanges = 0;
    std::vector<QColor> colours;
    bool replaceItems = false;
    std::vector<QAction*> given;
    QAction* own = nullptr;
    // Returning nullopt leaves the kit's items as they are, while a returned list takes their
    // place.
    std::optional<std::vector<QAction*>> PDFListViewMenuItemsEditingAtPoint(const QPointF&, const std::shared_ptr<TPDFPage>&,
                                                                           const std::vector<QAction*>& items) override
    {
        // Stored before the choice below, so the offered items can be checked whichever answer is
        // given.
        given = items;
        if (!replaceItems)
            return std::nullopt;
        std::vector<QAction*> answer = items;
        answer.push_back(own);
        return answer;
    }
    void PDFListViewDidTextFontChanged(TPDFListView*) override { ++fontChanges; }
    void PDFListViewDidTextColorChanged(TPDFListView*, const QColor& colour) override { colours.push_back(colour); }
};

class ContentEditMenuTest : public ContentEditFixture {
protected:
    void SetUp() override
    {
        ContentEditFixture::SetUp();
        view.setPdfListViewDelegate(owner);
    }
    std::shared_ptr<MenuOwner> owner = std::make_shared<MenuOwner>();
};

TEST_F(ContentEditMenuTest, FontSizesListTheSelectionsSizeCheckedAndSetTheFirstArea)
{
    select({paragraph(0), paragraph(1)});
    QObject holder;
    QAction* item = view.fontSizeMenuItem(&holder);
    ASSERT_TRUE(item->menu());
    const QList<QAction*> sizes = item->menu()->actions();
    ASSERT_EQ(sizes.size(), TPDFListView::fontSizes().size());
    EXPECT_EQ(sizes.first()->text(), "6 pt");
    EXPECT_EQ(sizes.last()->text(), "288 pt");
    // Collecting the checked entries and comparing the whole list proves that exactly one size is
    // checked, not merely that 16 is among them.
    QStringList checked;
    for (QAction* size : sizes)
        if (size->isChecked())
            checked.append(size->text());
    EXPECT_EQ(checked, QStringList{"16 pt"}) << "the first area's size";

    // The entries follow the order of fontSizes(), whose strings lack the " pt" suffix, so the
    // position of "24" there is also its position in the menu.
    sizes.at(TPDFListView::fontSizes().indexOf("24"))->trigger();
    EXPECT_NEAR(view.editingSelectionFontSizeByRangeEditArea(paragraph(0)), 24, 0.01);
    EXPECT_NEAR(view.editingSelectionFontSizeByRangeEditArea(paragraph(1)), 12, 0.01) << "only the first area";
    EXPECT_EQ(owner->fontChanges, 1);

    // With nothing selected the menu is still built, but no size is checked and triggering one has
    // no effect. The count therefore stays at the 1 reached above.
    select({});
    QAction* none = view.fontSizeMenuItem(&holder);
    for (QAction* size : none->menu()->actions())
        EXPECT_FALSE(size->isChecked());
    none->menu()->actions().first()->trigger();
    EXPECT_EQ(owner->fontChanges, 1) << "no area, no change";
}

TEST_F(ContentEditMenuTest, TextColourGoesThroughTheSharedPanelWithoutOpacity)
{
    select({paragraph(0)});
    QObject holder;
    view.fontColorMenuItem(&holder)->trigger();
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    EXPECT_FALSE(panel.showsAlpha());
    // Plays the user's pick: the panel passes the colour on to the target that the menu item gave
    // it.
    panel.send(QColor(Qt::red));
    EXPECT_EQ(view.editingSelectionFontColorWithTextArea(paragraph(0)), std::optional<QColor>(QColor(Qt::red)));
    ASSERT_EQ(owner->colours.size(), 1u);
    EXPECT_EQ(owner->colours.front(), QColor(Qt::red));
    // The menu item turned opacity off on the shared panel, so it is turned back on for whoever
    // uses the panel next.
    panel.setShowsAlpha(true);
}

TEST_F(ContentEditMenuTest, ThePanelClosesWithoutATargetWhenAnEditingViewLetsGoOfIt)
{
    select({paragraph(0)});
    QObject holder;
    view.fontColorMenuItem(&holder)->trigger();
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    ASSERT_TRUE(panel.isVisible());
    // Posted for the same object the menu item was made with. The view has to close the panel and
    // also clear its target, otherwise the green sent below would still reach the paragraph.
    orlo::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(TPDFEditPageTextViewReleaseColorPanelNotification), &holder);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.target(), nullptr);
    panel.send(QColor(Qt::green));
    EXPECT_TRUE(owner->colours.empty()) << "a pick after the release reaches no text";
    panel.setShowsAlpha(true);
}

TEST_F(ContentEditMenuTest, AlignmentByTheItemsTag)
{
    select({paragraph(0)});
    QAction centre;
    // The alignment code travels in the action's data, and the view reports the same code back for
    // the area.
    centre.setData(2);
    view.menuItemEditingClick_alignment(&centre);
    EXPECT_EQ(view.currentSelectionAlignmentByRangeEditArea(paragraph(0)), 2);
}

TEST_F(ContentEditMenuTest, TheOwnerMayExtendTheKitsItems)
{
    select({paragraph(0)});
    // The owner returns nullopt in this first call, so the view's list must have as many items as
    // the owner was given.
    const QList<QAction*> kits = view.menuItemsEditingAtPoint(QPointF(60, 325), page());
    EXPECT_EQ(owner->given.size(), size_t(kits.size())) << "the owner sees the kit's items";
    QAction mine("Mine");
    // The action lives on the stack of this test and is only lent to the menu, so the extended
    // list must not be used after the test ends.
    owner->own = &mine;
    owner->replaceItems = true;
    const QList<QAction*> extended = view.menuItemsEditingAtPoint(QPointF(60, 325), page());
    ASSERT_FALSE(extended.isEmpty());
    EXPECT_EQ(extended.last(), &mine);
}

}  // namespace
