// The bookmarks windows' arranged toolbars, the classic window's stored frame and its menu rule.
#include "BookmarkTestSupport.h"

#include "bookmarks/SKBookmarkController.h"
#include "bookmarks/ZQBookmarkController.h"
#include "bookmarks/ZQCustomizableToolbar.h"
#include "widgets/ZQWindowFrameAutosave.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace bookmarktest;

namespace {

using Toolbar = ZQCustomizableToolbar;

// A window with a toolbar of three items, arranged by the class under test.
struct ToolbarFixture {
    // The actions are created with addAction(text), which makes the toolbar their parent, and the
    // toolbar is a child of the window. The raw pointers kept here are therefore valid until the
    // window goes.
    ToolbarFixture()
    {
        window = std::make_unique<QWidget>();
        toolbar = new QToolBar(window.get());
        // The object name must be set before arrange(): no identifier is passed to the class under
        // test, while the tests store arrangements under the key made from this same name.
        toolbar->setObjectName(kIdentifier);
        for (const char* name : {"one", "two", "three"}) {
            QAction* action = toolbar->addAction(QString::fromLatin1(name));
            // The object name repeats the key in the items table, so shownNames() can report what
            // the toolbar shows in the terms used for arranging it.
            action->setObjectName(QString::fromLatin1(name));
            items.insert(QString::fromLatin1(name), action);
        }
    }
    // The literal list is the default set and fixes its order, which the hash of items can't
    // supply. The allowed list may be wider, for instance with spaces that don't show by default.
    Toolbar* arrange(const QStringList& allowed, std::function<void()> validate = nullptr)
    {
        return new Toolbar(*toolbar, items, {"one", "two", "three"}, allowed, std::move(validate));
    }
    // Turns the toolbar's actions into names a test can compare. Separators become "|" and actions
    // without an object name, such as a space, become "_", so an item, a space and a separator
    // read as one, _, |.
    QStringList shownNames() const
    {
        QStringList names;
        for (const QAction* action : toolbar->actions())
            names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName().isEmpty() ? QStringLiteral("_") : action->objectName());
        return names;
    }
    static inline const QString kIdentifier = QStringLiteral("TestToolbarIdentifier");
    std::unique_ptr<QWidget> window;
    QToolBar* toolbar = nullptr;
    QHash<QString, QAction*> items;
};

// The arrangements and window frames live in the standard settings, which outlast a single test.
// Clearing before a test keeps earlier leftovers out, and clearing afterwards keeps a test's own
// values from reaching others.
class BookmarkWindowSetupTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        for (const QString& name : {ToolbarFixture::kIdentifier, QStringLiteral("SKBookmarksToolbarIdentifier"),
                                    QStringLiteral("BookmarksToolbarIdentifier")})
            settings.remove(Toolbar::configurationKey(name));
        settings.remove("SKBookmarksWindow");
        settings.remove("TestWindowFrame");
    }
};

TEST_F(BookmarkWindowSetupTest, StoredArrangementsAreReadAsFarAsTheyAreAllowed)
{
    // The flexible space is missing from this list on purpose for the fourth case, where a known
    // identifier that isn't allowed must vanish just like a meaningless one.
    const QStringList allowed{"one", "two", "three", Toolbar::kSpaceItem, Toolbar::kSeparatorItem};
    const struct {
        const char* what;
        // No value and an empty string are different states: without the key the default set
        // appears, while a stored empty string means that the user removed everything.
        std::optional<QString> stored;
        // In the last case the second "one" is dropped but the second space stays, so five stored
        // identifiers leave four shown: one, _, |, _.
        QStringList shown;
    } cases[] = {
        {"nothing stored: the default set", std::nullopt, {"one", "two", "three"}},
        {"a reordered set", "three,one", {"three", "one"}},
        {"an emptied toolbar stays empty", "", {}},
        {"unknown and not allowed identifiers are dropped", "two,nonsense,ZQToolbarFlexibleSpaceItem,one", {"two", "one"}},
        {"an item shows once, spaces and separators repeat",
         "one,ZQToolbarSpaceItem,one,ZQToolbarSeparatorItem,ZQToolbarSpaceItem", {"one", "_", "|", "_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are prepared before the fixture exists, and a case without a value removes
        // the key, since the previous case may have left one behind.
        if (c.stored)
            orlo::SettingsStore::standard().setValue(Toolbar::configurationKey(ToolbarFixture::kIdentifier), *c.stored);
        else
            orlo::SettingsStore::standard().remove(Toolbar::configurationKey(ToolbarFixture::kIdentifier));
        ToolbarFixture fixture;
        fixture.arrange(allowed);
        EXPECT_EQ(fixture.shownNames(), c.shown);
    }
}

TEST_F(BookmarkWindowSetupTest, ThePaletteArrangesStoresAndDisablesWhileOpen)
{
    // Lives outside the block because the validation callback refers to it, so it outlasts the
    // toolbar that holds the callback.
    int validations = 0;
    {
        ToolbarFixture fixture;
        fixture.window->show();
        Toolbar* toolbar = fixture.arrange({"one", "two", "three", Toolbar::kFlexibleSpaceItem, Toolbar::kCustomizeItem},
                                           [&] { ++validations; });
        toolbar->runCustomizationPalette();
        QDialog* palette = toolbar->customizationPalette();
        ASSERT_NE(palette, nullptr);
        for (QAction* action : fixture.items)
            EXPECT_FALSE(action->isEnabled()) << "items are off while the palette is open";

        // The palette's widgets are found by object name, so renaming one of them breaks this test
        // even when the palette still works.
        auto* shown = palette->findChild<QListWidget*>("shownItems");
        auto* available = palette->findChild<QListWidget*>("availableItems");
        ASSERT_TRUE(shown && available);
        EXPECT_EQ(shown->count(), 3);
        // Five identifiers are allowed and three are shown, which leaves two to offer.
        ASSERT_EQ(available->count(), 2) << "the flexible space and the customise item";

        // Row 1 is "two", so "one" and "three" remain and the offered list grows from two to
        // three.
        shown->setCurrentRow(1);
        palette->findChild<QPushButton*>("removeItem")->click();
        EXPECT_EQ(fixture.shownNames(), (QStringList{"one", "three"}));
        EXPECT_EQ(available->count(), 3) << "a removed item can be added again";

        shown->setCurrentRow(0);
        available->setCurrentRow(available->count() - 1);
        // The identifier sits in the data role after Qt::UserRole. It is read before the click,
        // since adding may change the list of available items.
        const QString added = available->currentItem()->data(Qt::UserRole + 1).toString();
        palette->findChild<QPushButton*>("addItem")->click();
        EXPECT_EQ(toolbar->itemIdentifiers().at(1), added) << "added after the chosen row";
        // The stored form is the identifiers joined with commas in display order, the same form
        // the reading test writes by hand.
        EXPECT_EQ(orlo::SettingsStore::standard().stringForKey(Toolbar::configurationKey(ToolbarFixture::kIdentifier)),
                  toolbar->itemIdentifiers().join(','))
            << "every change is stored at once";

        palette->accept();
        // Runs pending events so that work queued by accept() is finished before the state is
        // checked.
        QApplication::processEvents();
        EXPECT_FALSE(toolbar->customizationPaletteIsRunning());
        // One validation for the whole session: arranging, opening, removing and adding must not
        // trigger it, closing must.
        EXPECT_EQ(validations, 1);
        for (QAction* action : fixture.items)
            EXPECT_TRUE(action->isEnabled());
    }
    // The first window is gone here, so the arrangement can come from the settings alone. One item
    // was removed and one added, which makes three again.
    ToolbarFixture again;
    Toolbar* toolbar = again.arrange({"one", "two", "three", Toolbar::kFlexibleSpaceItem, Toolbar::kCustomizeItem});
    EXPECT_EQ(toolbar->itemIdentifiers().size(), 3) << "the next window shows the stored arrangement";
    toolbar->runCustomizationPalette();
    toolbar->customizationPalette()->findChild<QPushButton*>("defaultSet")->click();
    EXPECT_EQ(again.shownNames(), (QStringList{"one", "two", "three"}));
}

TEST_F(BookmarkWindowSetupTest, BothBookmarksWindowsArrangeTheirToolbars)
{
    emptySharedTree();
    {
        SKBookmarkController classic;
        // The window is requested before the toolbar's customization is asked for; the returned
        // pointer isn't needed yet.
        classic.window();
        ZQCustomizableToolbar* toolbar = classic.toolbarCustomization();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->itemIdentifiers(), (QStringList{SKBookmarkController::kNewFolderItem, SKBookmarkController::kNewSeparatorItem,
                                                           SKBookmarkController::kDeleteItem}));
        EXPECT_EQ(toolbar->allowedItemIdentifiers().size(), 7);
        EXPECT_TRUE(classic.toolbarItem(SKBookmarkController::kNewFolderItem)->isEnabled());
        EXPECT_FALSE(classic.toolbarItem(SKBookmarkController::kDeleteItem)->isEnabled()) << "nothing selected";
        toolbar->runCustomizationPalette();
        // An explicit validation must not switch items back on under an open palette. New Folder
        // shows this well, as it was enabled a moment ago.
        classic.validateToolbarItems();
        EXPECT_FALSE(classic.toolbarItem(SKBookmarkController::kNewFolderItem)->isEnabled()) << "the palette is open";
        toolbar->customizationPalette()->accept();
        EXPECT_TRUE(classic.toolbarItem(SKBookmarkController::kNewFolderItem)->isEnabled());
        // Closing must not simply enable everything: with no selection, Delete has to stay off.
        EXPECT_FALSE(classic.toolbarItem(SKBookmarkController::kDeleteItem)->isEnabled()) << "validated again on closing";
        delete classic.window();
    }
    ZQBookmarkController controller;
    QToolBar* bar = controller.toolbar();
    ZQCustomizableToolbar* arranged = controller.toolbarCustomization();
    ASSERT_NE(arranged, nullptr);
    EXPECT_EQ(arranged->allowedItemIdentifiers().size(), 5) << "the three items, the flexible space and the space";
    EXPECT_EQ(bar->actions().size(), 3);
    delete controller.window();
    emptySharedTree();
}

// The second value is the menu item's tag. It decides for addBookmark: alone among the two actions
// tried, as openBookmarks: passes with tag 5.
TEST_F(BookmarkWindowSetupTest, AddBookmarkIsValidOnlyWithTagZero)
{
    SKBookmarkController controller;
    EXPECT_TRUE(controller.validateMenuItem({"addBookmark:", 0}));
    EXPECT_FALSE(controller.validateMenuItem({"addBookmark:", 1}));
    EXPECT_FALSE(controller.validateMenuItem({"addBookmark:", 2}));
    EXPECT_TRUE(controller.validateMenuItem({"openBookmarks:", 5}));
}

TEST_F(BookmarkWindowSetupTest, AWindowKeepsItsFrameUnderItsName)
{
    {
        QWidget window;
        window.setGeometry(120, 90, 400, 300);
        ZQWindowFrameAutosave::setFrameAutosaveName(window, "TestWindowFrame");
        EXPECT_EQ(window.geometry(), QRect(120, 90, 400, 300)) << "nothing stored moves nothing";
        window.show();
        // The move happens after the name was set, so the stored frame must be this one and not
        // the geometry the window had at naming.
        window.setGeometry(140, 100, 420, 310);
        QApplication::processEvents();
        window.close();
    }
    const QString stored = orlo::SettingsStore::standard().stringForKey("TestWindowFrame");
    // The text holds the origin first and the size second, so x 140, y 100, width 420 and height
    // 310 give exactly this string.
    EXPECT_EQ(stored, "{{140, 100}, {420, 310}}");
    QWidget next;
    ZQWindowFrameAutosave::setFrameAutosaveName(next, "TestWindowFrame");
    EXPECT_EQ(next.geometry(), QRect(140, 100, 420, 310));

    // A size of zero makes the whole frame unusable: the origin 1, 2 must not be applied either.
    orlo::SettingsStore::standard().setValue("TestWindowFrame", "{{1, 2}, {0, 0}}");
    QWidget damaged;
    damaged.setGeometry(10, 10, 200, 100);
    ZQWindowFrameAutosave::setFrameAutosaveName(damaged, "TestWindowFrame");
    EXPECT_EQ(damaged.geometry(), QRect(10, 10, 200, 100)) << "an unusable frame is not taken";

    emptySharedTree();
    // The frame has to be stored before the controller makes its window, because it is expected to
    // be in place as soon as window() returns.
    orlo::SettingsStore::standard().setValue("SKBookmarksWindow", "{{60, 70}, {500, 380}}");
    SKBookmarkController controller;
    EXPECT_EQ(controller.window()->geometry(), QRect(60, 70, 500, 380)) << "the classic window's frame name";
    delete controller.window();
}

}  // namespace
