// The dynamic-stamp settings sheet over a store in a home of the test's own: every opening shows
// the stored values, Cancel drops what was changed, Create stores the author, the inverted flag
// and the date style, and the preview follows each keystroke.

#include "StampsTestSupport.h"

#include "stamps/ZQStampSettingWindowController.h"

#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"

#include <gtest/gtest.h>

using stamptest::TemporaryHome;

namespace {

// The order of the members matters: the store's folder lies inside the home, and the window works
// on the store. Members are built from top to bottom and destroyed in reverse, so each one
// outlives what depends on it.
struct SettingFixture {
    TemporaryHome home;
    ZQStampManager store{home.documents() + "/OrloPDFEditorStamp"};
    ZQStampSettingWindowController window{store};
    int updates = 0;

    SettingFixture()
    {
        window.didUpdate = [this](ZQStampSettingWindowController*) { ++updates; };
        // The sheet is opened without a parent or a callback, so every test starts with a window
        // that has already loaded the store once.
        window.own_beginSheetModalFor(nullptr, {});
    }
    // Fills the field and then reports the change by hand, which is the call that makes the window
    // take over the text.
    void type(const QString& text)
    {
        window.authorInput->inputField->setText(text);
        window.componentInputDidChanged(window.authorInput);
    }
    void tick(bool on)
    {
        // The state is set before the click is reported, since the window reads the box's state in
        // checkBoxClicked().
        window.authorCheckBox->properties()->checkboxType =
            on ? componentCheckboxType::selected : componentCheckboxType::unselected;
        window.checkBoxClicked();
    }
    void chooseDate(const QString& name)
    {
        window.componentSelectDidSelectWithView(
            window.dateSelect, std::make_shared<ComponentMenuitemProperty>(
                                   MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt,
                                   std::nullopt, std::nullopt, name, name, QVariant()));
    }
};

}  // namespace

TEST(StampSettingWindowTest, CancelDropsTheChangesAndTheNextOpeningShowsTheStore)
{
    SettingFixture f;
    f.store.setAuthor("Ada");
    f.store.setDynamicStampNeedsAuthor(true);
    f.store.setDateFormatterString("");
    // The opening in the fixture came before the three values were set, so the sheet is opened
    // again to load them.
    f.window.own_beginSheetModalFor(nullptr, {});
    EXPECT_TRUE(f.window.needAuthor);
    EXPECT_EQ(f.window.author, "Ada");
    EXPECT_EQ(f.window.dateString, "yyyy-mm-dd") << "an empty stored style shows as yyyy-mm-dd";

    f.tick(false);
    f.type("Bob");
    f.chooseDate("dd.mm.yyyy");
    f.window.cancel();
    // Cancel must not report an update, and the three edits above must not have reached the store.
    EXPECT_EQ(f.updates, 0);
    EXPECT_EQ(f.store.author(), "Ada");
    EXPECT_TRUE(f.store.dynamicStampNeedsAuthor());
    f.window.own_beginSheetModalFor(nullptr, {});
    EXPECT_TRUE(f.window.needAuthor);
    EXPECT_EQ(f.window.author, "Ada");
    // The controls are checked besides the fields: a stale name or tick left on screen could be
    // stored by the next Create.
    EXPECT_EQ(f.window.authorInput->inputField->text(), "Ada");
    EXPECT_EQ(f.window.authorCheckBox->properties()->checkboxType, componentCheckboxType::selected);
}

TEST(StampSettingWindowTest, CreateStoresTheAuthorTheInvertedFlagAndTheDateStyle)
{
    SettingFixture f;
    f.tick(false);
    f.type("Grace");
    f.chooseDate("dd.mm.yyyy");
    EXPECT_EQ(f.window.dateSelect->properties()->text, "dd.mm.yyyy");
    f.window.create();
    EXPECT_EQ(f.updates, 1);
    EXPECT_EQ(f.store.author(), "Grace");
    EXPECT_FALSE(f.store.dynamicStampNeedsAuthor());
    EXPECT_EQ(f.store.dateFormatterString(), "dd.mm.yyyy");
    // Reads the raw settings behind the accessors. The flag is stored inverted, so needing no
    // author is saved as true, and a change to the accessors alone would not reveal a broken key.
    auto& settings = stamptest::store();
    EXPECT_EQ(settings.stringForKey("CKUserName"), "Grace");
    EXPECT_TRUE(settings.boolForKey("zq_pdfview_dynamic_stamp_need_author")) << "true means the author is left out";
    EXPECT_EQ(settings.stringForKey("zq_pdfview_dynamic_stamp_date_style"), "dd.mm.yyyy");
}

TEST(StampSettingWindowTest, ThePreviewFollowsEveryKeystroke)
{
    SettingFixture f;
    ASSERT_TRUE(f.window.stampObject);
    EXPECT_EQ(f.window.stampObject->stampCategoryType(), kStampCategoryDynamic);
    // The author has to be switched on, or typing a name would not alter the preview.
    f.tick(true);
    QImage last = f.window.previewImage();
    for (const QString& typed : {QString("A"), QString("Al"), QString("Ali")}) {
        f.type(typed);
        EXPECT_NE(f.window.previewImage(), last) << typed.toStdString();
        // Each picture is compared with the one before it, so a preview that changed only on the
        // first letter would fail.
        last = f.window.previewImage();
    }
}
