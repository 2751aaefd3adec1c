// The gallery window: its rows and the screen each shows, screens that keep their switches,
// the token-file labels and the reset button, and re-reading a chosen theme.

#include "GalleryTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentRadio.h"
#include "gallery/ButtonInputScreens.h"
#include "gallery/WCCompWindowController.h"

using namespace theme;

namespace {

// Each test gets a fresh fixture whose shipped theme is loaded before the body builds a window.
// Members are destroyed in reverse order, so the scripted prompts are taken out of the shared
// document controller before the theme fixture goes.
class GalleryWindow : public ::testing::Test {
protected:
    void SetUp() override { files.loadShipped(); }
    ThemeFixture files;
    InstalledOpenPanels panels;
};

// Changes the current row as a user would, so the window's own row handling picks the screen. The
// label must match an entry of gallery.tools exactly: indexOf gives -1 for an unknown one, and
// then no row is current.
void choose(WCCompWindowController& gallery, const QString& label)
{
    gallery.tableView->setCurrentRow(int(gallery.tools.indexOf(label)));
}

TEST_F(GalleryWindow, EveryRowShowsItsScreen)
{
    WCCompWindowController gallery;
    struct RowCase {
        const char* label;
        const char* screen;  // null: a note that the screen is not in this build
    };
    // Listed in the order of the rows, because the loop below uses one index for both. CheckBox
    // and Radio expect the same class.
    const std::vector<RowCase> rows = {
        {"Button", "ButtonDemoVC"},     {"Divider", "DividerDemoVC"},  {"Dropdown", "DropdownDemoVC"},
        {"Navigation", nullptr},        {"Input", "InputDemoVC"},      {"InputNumber", "InputNumberVC"},
        {"CheckBox", "CheckBoxVC"},     {"Radio", "CheckBoxVC"},       {"Slider", "SliderVC"},
        {"Select", nullptr},            {"Controller", "ControllerVC"}, {"Progress", "ProgressVC"},
        {"Segmented", "SegmentedVC"},   {"Tooltip", "TooltipVC"},      {"Tabs", "TabsVC"},
        {"Message", "MessageVC"},       {"Alert & Tag", "AlertControllerVC"}, {"Empty", "EmptyVC"},
        {"notificationVC", "NotiVC"},   {"Card", "CardVC"},            {"Pagination", "PaginationVC"},
        {"Sidebar", "SidebarDemoVC"},   {"List & FloatingToolbar", "ListVC"}, {"Modal", "ModalVC"},
        {"Tree", "TreeVC"},
    };
    // Stops the test on a mismatch, since item(row) is null past the end and the loop reads
    // through it.
    ASSERT_EQ(gallery.tableView->count(), int(rows.size()));
    // The window opens on the button screen.
    EXPECT_STREQ(gallery.shownScreen()->metaObject()->className(), "ButtonDemoVC");
    for (int row = 0; row < int(rows.size()); ++row) {
        SCOPED_TRACE(rows[row].label);
        EXPECT_EQ(gallery.tableView->item(row)->text(), rows[row].label);
        EXPECT_EQ(gallery.tableView->item(row)->sizeHint().height(), 50);
        gallery.tableView->setCurrentRow(row);
        // className() returns a C string; wrapping the expected name in QByteArray compares the
        // text and not two addresses. For a null screen the class must be exactly QLabel.
        EXPECT_EQ(gallery.shownScreen()->metaObject()->className(),
                  QByteArray(rows[row].screen ? rows[row].screen : "QLabel"));
    }
    // The same pointer, not just the same class: both labels lead to one screen object. An unknown
    // label gives null.
    EXPECT_EQ(gallery.screenForLabel("CheckBox"), gallery.screenForLabel("Radio"));
    EXPECT_EQ(gallery.screenForLabel("Nothing"), nullptr);
}

TEST_F(GalleryWindow, ScreensFromOutsideTheLibraryComeFromTheMaker)
{
    // Records each call to the maker. Three choices leave two entries, because the second visit to
    // Select reuses the screen made at the first. The library's own opening screen, Button, never
    // reaches the maker.
    QStringList asked;
    WCCompWindowController gallery([&asked](const QString& label) -> QWidget* {
        asked << label;
        return label == "Select" ? new QWidget : nullptr;
    });
    choose(gallery, "Select");
    choose(gallery, "Navigation");
    choose(gallery, "Select");
    EXPECT_EQ(asked, (QStringList{"Select", "Navigation"}));
    EXPECT_STREQ(gallery.shownScreen()->metaObject()->className(), "QWidget");
    // The maker's screen belongs to the window.
    EXPECT_EQ(gallery.shownScreen()->window(), &gallery);
}

TEST_F(GalleryWindow, AScreenShownAgainKeepsItsSwitchesAndComponent)
{
    WCCompWindowController gallery;
    auto* buttons = gallery.screen<ButtonDemoVC>("Button");
    ASSERT_TRUE(buttons);
    // The enum value serves as the combo box index, so the box must list the types in the enum's
    // order.
    buttons->typeComboBox->setCurrentIndex(int(componentButtonType::danger));
    buttons->disabledButton->setChecked(true);
    // Carries the switch settings into the button's record. The record is fetched after this call,
    // so the comparison further down covers the state that was really applied.
    buttons->reloadComponent();
    const auto record = buttons->componentView->properties();
    choose(gallery, "Divider");
    EXPECT_NE(gallery.shownScreen(), buttons);
    choose(gallery, "Button");
    EXPECT_EQ(gallery.shownScreen(), buttons);
    EXPECT_EQ(buttons->typeComboBox->currentIndex(), int(componentButtonType::danger));
    EXPECT_TRUE(buttons->disabledButton->isChecked());
    // Compares pointers: leaving and returning must keep the very record, not build an equal one.
    EXPECT_EQ(buttons->componentView->properties(), record);
    EXPECT_EQ(record->type, componentButtonType::danger);
    EXPECT_TRUE(record->isDisabled);

    // Radio, then CheckBox: one screen, first with the radio button, then with the check box;
    // its other switches stay.
    choose(gallery, "Radio");
    // The cast gives null for a screen of another class, and the assertion stops before it is
    // used.
    auto* marks = qobject_cast<CheckBoxVC*>(gallery.shownScreen());
    ASSERT_TRUE(marks);
    // The gallery is never shown in this test, so isVisible() would be false for both marks.
    // isVisibleTo asks whether the mark would appear if its screen did.
    EXPECT_TRUE(marks->radio->isVisibleTo(marks));
    EXPECT_FALSE(marks->checkBox->isVisibleTo(marks));
    marks->disableButton->setChecked(true);
    choose(gallery, "CheckBox");
    EXPECT_EQ(gallery.shownScreen(), marks);
    EXPECT_TRUE(marks->checkBox->isVisibleTo(marks));
    EXPECT_FALSE(marks->radio->isVisibleTo(marks));
    EXPECT_TRUE(marks->disableButton->isChecked());
    // The switch was set while the radio button was on show, yet the check box's record must carry
    // it too.
    EXPECT_TRUE(marks->checkBox->properties()->isDisabled);
}

TEST_F(GalleryWindow, FileLabelsAndResetFollowTheChosenFiles)
{
    ComponentLibrary* library = ComponentLibrary::shared();
    // The library is shared by the whole process and may still hold paths from the theme loaded in
    // SetUp. They are cleared before the window is built so that both labels start at "-".
    library->appJsonURL.reset();
    library->brandJsonURL.reset();
    WCCompWindowController gallery;
    struct Step {
        const char* what;
        bool app;  // which button
        std::optional<QStringList> answer;
        const char* appLabel;
        const char* brandLabel;
        // True in the steps only while both files are chosen.
        bool resetEnabled;
    };
    // The steps build on each other, so their order matters: the third expects the labels left by
    // the second, and the fourth clears only the app file. Cancel is an absent answer, while OK
    // with nothing chosen is a present but empty list.
    const std::vector<Step> steps = {
        {"app file only", true, QStringList{"/tokens/app.json"}, "/tokens/app.json", "-", false},
        {"both files", false, QStringList{"/tokens/brand.json"}, "/tokens/app.json", "/tokens/brand.json", true},
        {"cancel changes nothing", true, std::nullopt, "/tokens/app.json", "/tokens/brand.json", true},
        {"OK with nothing chosen clears the file", true, QStringList{}, "-", "/tokens/brand.json", false},
    };
    EXPECT_EQ(gallery.appjsonLabel->text(), "-");
    EXPECT_EQ(gallery.brandJsonLabel->text(), "-");
    EXPECT_FALSE(gallery.resetButton->isEnabled());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Queued before the click, because the scripted panel answers inside it and the labels are
        // read straight after. A click with no answer queued fails the test.
        panels.panels->answers.push_back(step.answer);
        (step.app ? gallery.chooseAppButton : gallery.chooseBrandButton)->click();
        EXPECT_EQ(gallery.appjsonLabel->text(), step.appLabel);
        EXPECT_EQ(gallery.brandJsonLabel->text(), step.brandLabel);
        EXPECT_EQ(gallery.resetButton->isEnabled(), step.resetEnabled);
    }
    ASSERT_FALSE(panels.panels->requests.isEmpty());
    EXPECT_EQ(panels.panels->requests[0].allowedExtensions, QStringList{"json"});
    EXPECT_FALSE(panels.panels->requests[0].allowsMultipleSelection);
}

// A theme whose primary button is filled with the given colour.
QByteArray primaryTheme(const QColor& fill)
{
    // The same tokens serve light and dark, so the expected fill does not depend on the appearance
    // in force.
    QJsonArray comps;
    comps.append(color("comp-button/primary-colorFill-nor", rgba(fill.red(), fill.green(), fill.blue(), 1)));
    comps.append(value("comp-button/sizeXL", 40));
    comps.append(value("comp-button/sizeXL-radius", 4));
    return QJsonDocument(app({lightDark("3. Components", comps, comps)})).toJson();
}

QRgb primaryButtonPixel(WCCompWindowController& gallery)
{
    ComponentButton* button = gallery.screen<ButtonDemoVC>("Button")->componentView;
    const QImage image = button->grab().toImage();
    // Samples 8 pixels in at half height, which is clear of a 4 pixel corner such as primaryTheme
    // sets. The fill is opaque, so tests can compare the exact colour.
    return image.pixel(8, image.height() / 2);
}

TEST_F(GalleryWindow, ResetReReadsTheChosenFilesAndABadOneKeepsTheTheme)
{
    files.loadBytes(primaryTheme(QColor(200, 0, 0)), QJsonDocument(brand({})).toJson());
    // Kept to show later that choosing and resetting an app file leaves the brand file alone.
    // Reading through the optional relies on loadBytes having set a path.
    const QString brandPath = *ComponentLibrary::shared()->brandJsonURL;
    WCCompWindowController gallery;
    gallery.resize(1100, 700);
    gallery.show();
    EXPECT_EQ(primaryButtonPixel(gallery), qRgb(200, 0, 0));

    // Choosing a file changes nothing until Reset.
    const QString green = files.write("green.json", primaryTheme(QColor(0, 160, 0)));
    panels.panels->answers.push_back(QStringList{green});
    gallery.chooseAppButton->click();
    EXPECT_EQ(primaryButtonPixel(gallery), qRgb(200, 0, 0));
    gallery.resetButton->click();
    EXPECT_EQ(primaryButtonPixel(gallery), qRgb(0, 160, 0));
    EXPECT_FALSE(gallery.themeErrorLabel->isVisibleTo(&gallery));
    EXPECT_EQ(*ComponentLibrary::shared()->brandJsonURL, brandPath);

    struct BadFile {
        const char* what;
        QString path;
        const char* reason;
    };
    // One file for each way of failing: JSON cut off in the middle, a valid array without
    // collections, and a path nobody wrote, because ".missing" is added after gone.json is
    // created.
    const std::vector<BadFile> bad = {
        {"not JSON", files.write("broken.json", "{\"collections\": ["), "not JSON"},
        {"JSON but no theme", files.write("list.json", "[1, 2]"), "no token collections"},
        {"missing", files.write("gone.json", "{}") + ".missing", "cannot be read"},
    };
    for (const BadFile& file : bad) {
        SCOPED_TRACE(file.what);
        panels.panels->answers.push_back(QStringList{file.path});
        gallery.chooseAppButton->click();
        gallery.resetButton->click();
        EXPECT_TRUE(gallery.themeErrorLabel->isVisibleTo(&gallery));
        EXPECT_TRUE(gallery.themeErrorLabel->text().contains(file.path));
        EXPECT_TRUE(gallery.themeErrorLabel->text().contains(file.reason)) << gallery.themeErrorLabel->text().toStdString();
        // Green is never chosen again between the cases, so each failed reset must leave the last
        // good theme in place, both in the painted button and in the library's lookup.
        EXPECT_EQ(primaryButtonPixel(gallery), qRgb(0, 160, 0));
        EXPECT_EQ(ComponentLibrary::shared()->getComponentColorFromKey("comp-button/primary-colorFill-nor"), QColor(0, 160, 0));
    }
}

}  // namespace
