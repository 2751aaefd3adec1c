// The page-range chooser and the component gallery's select and navigation pages.
#include "document/TPDFDocument.h"
#include "inputs/ComponentTextField.h"
#include "navigation/ComponentNavBarItem.h"
#include "selects/ComponentSelectProperties.h"
#include "selects/ComponentSelectZoom.h"
#include "tools/ZQGalleryPages.h"
#include "widgets/ZQPageRangeSelectView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each page goes in at the index after the last one, so pages stay in order. A count of 0 gives a
// document without pages, which the choices must also cope with.
std::shared_ptr<TPDFDocument> documentOf(int pages)
{
    std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    for (int i = 0; i < pages; ++i)
        document->insertPage(QSizeF(200, 300), uint64_t(i));
    return document;
}

// Puts both kinds of report into one list, in the order they arrive: a chosen item by its English
// title, an edit of the text as "changed".
class Owner : public ZQPageRangeSelectViewDelegate {
public:
    QStringList heard;
    void zqPageRangeSelectViewDidClickedItem(ZQPageRangeSelectView*, std::shared_ptr<ComponentMenuitemProperty> item) override
    {
        heard << (item ? item->englishTitle : QStringLiteral("(none)"));
    }
    void zqPageRangeSelectViewDidSelectTextChange(ZQPageRangeSelectView*, ComponentSelect*) override { heard << "changed"; }
};

class PageRangeChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = BaseXibView::create<ZQPageRangeSelectView>();
        view->resize(200, 32);
        view->delegate = &owner;
    }
    // The view has no parent to delete it. It goes here, before the fixture's members, so its
    // delegate stays valid for as long as it lives.
    void TearDown() override { delete view; }
    // Selects in the way that also reaches the owner; tests read the chosen title from owner.heard
    // afterwards.
    void choose(int index) { view->pageSelectView()->selectItemAtIndex(index, true); }

    ZQPageRangeSelectView* view = nullptr;
    Owner owner;
};

}  // namespace

TEST_F(PageRangeChooserTest, StartsOnTheCurrentPage)
{
    ComponentSelect* select = view->pageSelectView();
    EXPECT_EQ(select->menuitemPropertys.size(), 5);
    EXPECT_EQ(select->indexOfSelect(), 0);
    EXPECT_EQ(select->properties()->text, "Current Page");
    EXPECT_FALSE(select->properties()->creatable);
    EXPECT_EQ(select->properties()->regexString, "0123456789,-");
    // For the current page the flag is what counts: the list beside it still holds all the pages,
    // numbered from 1.
    const auto [pages, current] = view->selectedFileAttribute(documentOf(4));
    EXPECT_TRUE(current);
    EXPECT_EQ(pages, (QList<int64_t>{1, 2, 3, 4}));
    // The text form counts from 0 and, for this choice, comes from the pages passed in, so page 3
    // becomes "2".
    EXPECT_EQ(view->getSelectedPageString(documentOf(4), {3}), "2");
}

TEST_F(PageRangeChooserTest, ChoicesGiveTheirPages)
{
    struct Case {
        int choice;
        int pageCount;
        QList<int64_t> pages;
        const char* text;
    };
    // pages counts from 1 and text from 0: the even pages of ten are 2, 4, 6, 8 and 10, written
    // "1,3,5,7,9". A document without pages gives an empty list and an empty text.
    const std::vector<Case> cases = {
        {ZQPageRangeSelectView::evenPages, 10, {2, 4, 6, 8, 10}, "1,3,5,7,9"},
        {ZQPageRangeSelectView::oddPages, 5, {1, 3, 5}, "0,2,4"},
        {ZQPageRangeSelectView::allPages, 3, {1, 2, 3}, "0,1,2"},
        {ZQPageRangeSelectView::allPages, 0, {}, ""},
        {ZQPageRangeSelectView::oddPages, 0, {}, ""},
        {ZQPageRangeSelectView::evenPages, 0, {}, ""},
    };
    for (const Case& c : cases) {
        choose(c.choice);
        const auto document = documentOf(c.pageCount);
        const auto [pages, current] = view->selectedFileAttribute(document);
        EXPECT_EQ(pages, c.pages) << c.choice << " of " << c.pageCount;
        EXPECT_FALSE(current);
        // The 7 passed in must leave no trace, since these choices work out their pages from the
        // document alone.
        EXPECT_EQ(view->getSelectedPageString(document, {7}), QString::fromLatin1(c.text)) << c.choice;
    }
}

TEST_F(PageRangeChooserTest, TheTypedRangeTakesDigitsCommasAndDashes)
{
    view->show();
    choose(ZQPageRangeSelectView::typedRange);
    ComponentSelect* select = view->pageSelectView();
    EXPECT_TRUE(select->properties()->creatable);
    EXPECT_EQ(select->properties()->text.value_or(QString()), "");
    // The item for a typed range has an example as its title, and that is what the owner hears.
    EXPECT_EQ(owner.heard.last(), "e.g. 1,3-5,10");
    QApplication::processEvents();
    // The letter and the space are not among the allowed characters and are dropped as they are
    // typed, which leaves "1,3-4".
    QTest::keyClicks(select->inputField, QStringLiteral("1a, 3-4"));
    EXPECT_EQ(select->properties()->text, "1,3-4");
    EXPECT_TRUE(owner.heard.contains("changed"));

    // Sets the text directly, so reading the range does not hang on the key presses above. "1,3-4"
    // opens out to pages 1, 3 and 4, and to "0,2,3" when counted from 0.
    select->properties()->text = QStringLiteral("1,3-4");
    const auto [pages, current] = view->selectedFileAttribute(documentOf(6));
    EXPECT_EQ(pages, (QList<int64_t>{1, 3, 4}));
    EXPECT_FALSE(current);
    EXPECT_EQ(view->getSelectedPageString(documentOf(6), {1, 3, 4}), "0,2,3");
    // Even pages of a one-page document read the typed text instead.
    choose(ZQPageRangeSelectView::evenPages);
    EXPECT_FALSE(select->properties()->creatable);
    EXPECT_EQ(owner.heard.last(), "Even Pages Only");

    choose(ZQPageRangeSelectView::allPages);
    EXPECT_FALSE(select->properties()->creatable);
    // This choice is not creatable, so even an allowed digit must leave its title untouched.
    QTest::keyClicks(select->inputField, QStringLiteral("5"));
    EXPECT_EQ(select->properties()->text, "All Pages");
}

TEST_F(PageRangeChooserTest, ReloadingWithNoTitlesBringsTheDefaultsBack)
{
    view->reloadDataWithItems({"All Pages", "Odd Pages Only"});
    EXPECT_EQ(view->pageSelectView()->menuitemPropertys.size(), 2);
    // An empty list of titles asks for the five default items, not for an empty menu, and the
    // selection returns to the first.
    view->reloadDataWithItems({});
    EXPECT_EQ(view->pageSelectView()->menuitemPropertys.size(), 5);
    EXPECT_EQ(view->pageSelectView()->indexOfSelect(), 0);
    EXPECT_EQ(view->pageSelectView()->properties()->text, "Current Page");
    view->updateUILanguage();
    EXPECT_EQ(view->pageSelectView()->indexOfSelect(), 0);
}

TEST(GalleryPagesTest, TheSelectPageBuildsItsRecordsFromTheControls)
{
    SelectVC page;
    page.viewDidLoad();
    EXPECT_EQ(page.componentSize(), 2);
    EXPECT_EQ(int(page.selectItemView->properties()->size), 2);
    // The row is not the size itself: row 3 stands for size 5.
    page.sizeBox->setCurrentIndex(3);
    EXPECT_EQ(int(page.selectItemView->properties()->size), 5);
    // With no row chosen the size falls back to 2, the one the page starts with.
    page.sizeBox->setCurrentIndex(-1);
    EXPECT_EQ(page.componentSize(), 2);

    page.disableBtn->setChecked(true);
    page.createableBtn->setChecked(true);
    // Fetched after both boxes are ticked, so the second tick must not have lost the first.
    const auto properties = page.selectItemView->properties();
    EXPECT_TRUE(properties->isDisabled);
    EXPECT_TRUE(properties->creatable);
    EXPECT_EQ(properties->placeholder, page.placeholderField->text());
    const MenuItems items = page.selectItemView->menuitemPropertys;
    ASSERT_EQ(items.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(items[i]->text, QStringLiteral("menu item - %1").arg(i));
    EXPECT_EQ(page.selectItemView->height(), int(properties->propertyInfo->viewHeight));

    // The zoom select has a disabling box of its own, and disabling it leaves its text at "100".
    page.zoomDisableBtn->setChecked(true);
    EXPECT_TRUE(page.selectZoom->properties()->isDisabled);
    EXPECT_EQ(page.selectZoom->properties()->text, "100");
}

TEST(GalleryPagesTest, TheNavigationPageKeepsItsItemOnAnEmptyEdit)
{
    NavigationDemoVC page;
    // Set before viewDidLoad(), which takes the item's title from this field.
    page.textField->setText(QStringLiteral("Home"));
    page.viewDidLoad();
    EXPECT_EQ(page.navigationView->properties()->text, "Home");
    EXPECT_FALSE(page.navigationView->properties()->iconImage);
    page.showIcon->setChecked(true);
    EXPECT_TRUE(page.navigationView->properties()->iconImage);
    // Kept to compare the record itself: ending an edit with an empty field must leave the same
    // record in place, not build a new one.
    const auto before = page.navigationView->properties();
    page.textField->setText(QString());
    page.textFieldDidEndEditingNotification();
    EXPECT_EQ(page.navigationView->properties(), before);
}
