// The batch panels of the document marks: which buttons a state offers, when Apply is enabled,
// and the record Apply hands to the window.

#include "batch/ZQBatchMarkPanels.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentMessage.h"
#include "pages/ZQBatesManager.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQHeaderFooterManager.h"
#include "tools/marks/ZQWatermarkManager.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace batchmarks {

using Type = ZQBatchCollectionViewType;
using Sub = ZQPDFEditSubModeType;

// Stands in for the window as the panels' delegate. Each Apply arrives here as a type and a
// record, kept in order, so a test can count the presses and compare what was handed over.
class ExportRecorder : public ZQBatchSettingDelegate {
public:
    // The shared pointers keep the records alive after the call. Comparing two entries therefore
    // compares object identity, with no chance that a freed address was reused.
    QList<std::pair<Type, std::shared_ptr<ZQBatchSettingItemViewModel>>> exports;
    void batchSettingViewDidExport(Type type, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) override
    {
        exports << std::pair{type, data};
    }
};

// The template managers are reached through a static manager() and outlive a single test, so the
// stores are cleared both before and after each one. Otherwise a template or an edited default
// from one test would change the row numbers and button states seen by the next.
class BatchMarkPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearStores();
        host.delegate = &recorder;
        host.resize(320, 560);
    }
    void TearDown() override { clearStores(); }
    // Deleting the templates is only half of the reset. Tests also write into the default models,
    // such as the watermark text "Copy" or the Bates top left text, so the four defaults are
    // replaced with fresh objects too.
    static void clearStores()
    {
        ZQWatermarkManager::manager().deleteAllTemplates();
        ZQBackgroundManager::manager().deleteAllTemplates();
        ZQHeaderFooterManager::manager().deleteAllTemplates();
        ZQBatesManager::manager().deleteAllTemplates();
        ZQWatermarkManager::manager().defaultWatermarkData = ZQWatermarkModel::defaultWDData();
        ZQBackgroundManager::manager().defaultModel = std::make_shared<ZQBackgroundModel>();
        ZQHeaderFooterManager::manager().defaultHeaderFooter = std::make_shared<ZQHeaderFooterModel>();
        ZQBatesManager::manager().defaultModel = std::make_shared<ZQBatesModel>();
    }
    // Gives the host one row backed by a PDF created in the fixture folder. Tests call it before
    // or after a panel is shown, because the host must pass its file list to the panel in both
    // orders.
    void withFiles()
    {
        auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
        row->setupWithFileURL(QUrl::fromLocalFile(QString::fromStdString(folder.makePdf("a.pdf").string())));
        host.setFilesData({row});
    }
    // Switches the host to a tool and returns its panel as the requested class, or null if the
    // host made another kind. The host has to be really shown, since Qt reports isVisible() as
    // false for children of a hidden window. ASSERT_TRUE cannot be used in a function that returns
    // a value, so callers repeat the check before using the pointer.
    template <class Panel>
    Panel* show(Type type)
    {
        host.setType(type);
        host.show();
        QCoreApplication::processEvents();
        auto* panel = dynamic_cast<Panel*>(host.currentView());
        EXPECT_TRUE(panel);
        return panel;
    }
    // Reads the component's own disabled property, not QWidget::isEnabled(), so the tests follow
    // the state kept in the button's properties.
    static bool enabled(ComponentButton* button) { return !button->properties()->isDisabled; }
    // Selects exactly one row, or none when row is negative: -1 only clears. The old selection
    // goes first so that two rows are never selected together. The event loop then runs briefly,
    // giving work queued by the change a chance to finish before the checks.
    static void chooseRow(QListWidget* list, int row)
    {
        list->clearSelection();
        if (row >= 0)
            list->item(row)->setSelected(true);
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }
    // Calls the click handler directly with a null event, so no mouse position or focus is
    // involved.
    static void press(ComponentButton* button)
    {
        button->contendButtonClick(nullptr);
        QCoreApplication::processEvents();
    }

    FixtureFolder folder;
    ExportRecorder recorder;
    // Declared after the recorder on purpose: members are destroyed in reverse order, so the host
    // is gone before the delegate it points to.
    ZQBatchSettingView host;
};

}  // namespace batchmarks

using namespace batchmarks;

// One host is switched through all four tools, so this also covers replacing one panel with the
// next. The stores are empty and no files are listed, which gives the plain starting state of the
// template list.
TEST_F(BatchMarkPanelsTest, TheHostMakesAMarkPanelPerToolOnItsTemplateList)
{
    const std::pair<Type, const char*> tools[] = {{Type::watermark, "Add Watermark"},
                                                  {Type::background, "Add Background"},
                                                  {Type::headerAndFooter, "Add Header & Footer"},
                                                  {Type::batesNumber, "Add Bates Numbers"}};
    for (const auto& [type, tip] : tools) {
        SCOPED_TRACE(tip);
        auto* panel = show<ZQBatchMarkPanel>(type);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->editSubType(), Sub::templates);
        EXPECT_TRUE(panel->templatesView()->isVisible());
        EXPECT_FALSE(panel->propertyView()->isVisible());
        EXPECT_TRUE(panel->addButton()->isVisible());
        EXPECT_FALSE(panel->saveTemplateButton()->isVisible());
        // Apply starts at 68 while Add or Save Template is visible beside it, and at 16 in the
        // edit state, where both are hidden.
        EXPECT_EQ(panel->applyButtonLeft(), 68);
        EXPECT_EQ(panel->addButton()->toolTip(), QString::fromUtf8(tip));
        EXPECT_FALSE(enabled(panel->applyButton())) << "nothing chosen";
    }
}

TEST_F(BatchMarkPanelsTest, TheWatermarkPanelAppliesTheChosenTemplateOnlyWithFiles)
{
    auto stored = ZQWatermarkModel::defaultWDData();
    stored->text = QStringLiteral("DRAFT");
    ASSERT_TRUE(ZQWatermarkManager::manager().addTemplate(stored));
    auto* panel = show<ZQBatchWatermarkView>(Type::watermark);
    ASSERT_TRUE(panel);
    chooseRow(panel->templatesController->collectionView(), 0);
    // Pointer equality: the panel works on the very object given to the manager, not on a copy.
    EXPECT_EQ(panel->currentWatermarkData, stored);
    EXPECT_FALSE(enabled(panel->applyButton())) << "no files listed";
    // The files arrive after the choice, so the panel must recheck Apply when the list changes,
    // without a new selection.
    withFiles();
    EXPECT_TRUE(enabled(panel->applyButton()));
    press(panel->applyButton());
    press(panel->applyButton());
    // Stops the test here if a press was lost, because the next lines index into the list.
    ASSERT_EQ(recorder.exports.size(), 2);
    EXPECT_EQ(recorder.exports[0].first, Type::watermark);
    EXPECT_EQ(recorder.exports[0].second, recorder.exports[1].second) << "one record at every Apply";
    // The static cast does no runtime check; it relies on the watermark type always being paired
    // with this record class.
    EXPECT_EQ(std::static_pointer_cast<ZQBatchWatermarkModel>(recorder.exports[0].second)->watermarkModel, stored);

    chooseRow(panel->templatesController->collectionView(), -1);
    EXPECT_FALSE(panel->currentWatermarkData);
    EXPECT_FALSE(enabled(panel->applyButton()));
}

TEST_F(BatchMarkPanelsTest, AddingAWatermarkStartsFromTheDefaultAndSavingReturnsToTheList)
{
    withFiles();
    auto* panel = show<ZQBatchWatermarkView>(Type::watermark);
    ASSERT_TRUE(panel);
    press(panel->addButton());
    EXPECT_EQ(panel->editSubType(), Sub::add);
    EXPECT_TRUE(panel->propertyView()->isVisible());
    EXPECT_TRUE(panel->saveTemplateButton()->isVisible());
    EXPECT_FALSE(panel->addButton()->isVisible());
    EXPECT_FALSE(panel->propertyController->saveButton()->isVisible()) << "the panel saves, not the property panel";
    EXPECT_EQ(panel->applyButtonLeft(), 68);
    // Adding edits the manager's default object in place, so the text changes below also change
    // the default.
    EXPECT_EQ(panel->currentWatermarkData, ZQWatermarkManager::manager().defaultWatermarkData);
    EXPECT_TRUE(enabled(panel->saveTemplateButton())) << "the default holds text";
    EXPECT_TRUE(enabled(panel->applyButton()));

    panel->currentWatermarkData->text = QString();
    // Writing to the model notifies nobody. The delegate call is made by hand so that the panel
    // looks at the text again; an empty text disables both Save Template and Apply although a file
    // is listed.
    panel->watermarkPropertyControllerDidUpdate(panel->propertyController);
    EXPECT_FALSE(enabled(panel->saveTemplateButton()));
    EXPECT_FALSE(enabled(panel->applyButton()));
    panel->currentWatermarkData->text = QStringLiteral("Copy");
    panel->watermarkPropertyControllerDidUpdate(panel->propertyController);

    // Saving through the property panel drives the whole return path: the template is stored, the
    // list comes back and the new entry is selected, so Apply stays usable without another click.
    ASSERT_TRUE(panel->propertyController->addTemplate(QStringLiteral("Copy")));
    EXPECT_EQ(panel->editSubType(), Sub::templates);
    ASSERT_EQ(ZQWatermarkManager::manager().watermarks().size(), 1u);
    EXPECT_EQ(panel->templatesController->selectedWatermark, ZQWatermarkManager::manager().watermarks().front());
    EXPECT_EQ(panel->currentWatermarkData, panel->templatesController->selectedWatermark);
    EXPECT_TRUE(enabled(panel->applyButton()));
    EXPECT_TRUE(panel->saveTemplateMessage()->isVisible());
    EXPECT_EQ(panel->saveTemplateMessage()->y(), 8);
    // Only the scheduled hide is checked; the test doesn't wait for the message to disappear.
    EXPECT_TRUE(panel->saveTemplateMessage()->hasPendingHide());

    // Editing a template and cancelling leaves nothing chosen.
    panel->templateControllerDidEditWatermarkData(panel->templatesController, panel->currentWatermarkData);
    EXPECT_EQ(panel->editSubType(), Sub::edit);
    EXPECT_FALSE(panel->saveTemplateButton()->isVisible());
    EXPECT_FALSE(panel->addButton()->isVisible());
    EXPECT_EQ(panel->applyButtonLeft(), 16);
    panel->watermarkPropertyControllerCancelTemplateEdit(panel->propertyController);
    EXPECT_EQ(panel->editSubType(), Sub::templates);
    EXPECT_FALSE(panel->currentWatermarkData);
    EXPECT_FALSE(enabled(panel->applyButton()));
}

TEST_F(BatchMarkPanelsTest, ABackgroundIsValidAsAColourOrAsAPictureWithItsPath)
{
    withFiles();
    auto colour = std::make_shared<ZQBackgroundModel>();
    auto picture = std::make_shared<ZQBackgroundModel>();
    // Type 1 makes this a picture background; the untouched model above stays a colour and needs
    // nothing more to be valid.
    picture->type = 1;
    ASSERT_TRUE(ZQBackgroundManager::manager().addTemplate(colour));
    ASSERT_TRUE(ZQBackgroundManager::manager().addTemplate(picture));
    auto* panel = show<ZQBatchBackgroundView>(Type::background);
    ASSERT_TRUE(panel);
    const auto& listed = ZQBackgroundManager::manager().datas();
    // The manager's order is not assumed, so the colour is found by pointer. With two templates
    // the other row is 1 - colourRow: 0 gives 1 and 1 gives 0.
    const int colourRow = int(std::find(listed.begin(), listed.end(), colour) - listed.begin());
    chooseRow(panel->templatesController->collectionView(), colourRow);
    EXPECT_EQ(panel->backgroundModel, colour);
    EXPECT_TRUE(enabled(panel->applyButton()));
    chooseRow(panel->templatesController->collectionView(), 1 - colourRow);
    EXPECT_EQ(panel->backgroundModel, picture);
    EXPECT_FALSE(enabled(panel->applyButton())) << "a picture without its file";
    picture->imagePath = QStringLiteral("/nowhere/gone.png");
    // The selection hasn't changed, so the handler is called directly to make the panel judge the
    // picture again with its new path.
    panel->templateControllerDidSelectedChanged(panel->templatesController);
    EXPECT_TRUE(enabled(panel->applyButton())) << "the path is not looked up";
    press(panel->applyButton());
    ASSERT_EQ(recorder.exports.size(), 1);
    EXPECT_EQ(std::static_pointer_cast<ZQBatchBackgroundModel>(recorder.exports[0].second)->backgroundModel, picture);

    press(panel->addButton());
    EXPECT_EQ(panel->backgroundModel, ZQBackgroundManager::manager().defaultModel);
    EXPECT_TRUE(enabled(panel->applyButton())) << "the default is a colour";
    panel->backgroundPropertyControllerDidChangetoTemplate(panel->propertyController);
    EXPECT_FALSE(panel->backgroundModel) << "back on the list with nothing chosen";
    EXPECT_FALSE(enabled(panel->applyButton()));
}

TEST_F(BatchMarkPanelsTest, PageTextsNeedAPositionTextAndBatesEditsStartAtTheFirstText)
{
    withFiles();
    auto* panel = show<ZQBatchBatesNumberView>(Type::batesNumber);
    ASSERT_TRUE(panel);
    press(panel->addButton());
    EXPECT_EQ(panel->currentModel(), ZQBatesManager::manager().defaultModel);
    // Row 0 is the bottom and row 1 the top, while columns 0 to 2 run from left to right. A new
    // numbering therefore starts at the top left.
    EXPECT_EQ(panel->propertyController()->positionSelRow, 1);
    EXPECT_EQ(panel->propertyController()->positionSelColumn, 0);
    EXPECT_FALSE(enabled(panel->applyButton())) << "a new numbering has no text";
    ZQBatesManager::manager().defaultModel->topLeftString = QStringLiteral("<<#6#1>>");
    panel->pageTextsPanelDidUpdate(panel->pageTextsPanel());
    EXPECT_TRUE(enabled(panel->saveTemplateButton()));
    EXPECT_TRUE(enabled(panel->applyButton()));
    press(panel->applyButton());
    ASSERT_EQ(recorder.exports.size(), 1);
    EXPECT_EQ(std::static_pointer_cast<ZQBatchBatesModel>(recorder.exports[0].second)->batesModel,
              ZQBatesManager::manager().defaultModel);

    struct Case {
        const char* name;
        // Pointers to members let a case name the text fields to fill; they belong to the page
        // texts base and are applied to a Bates model.
        std::vector<std::pair<QString ZQPageTextsModel::*, const char*>> texts;
        int row, column;
    };
    // The bottom row is searched before the top: with "x" at bottom centre and "y" at top left,
    // the result is row 0, column 1. The last case has no text and expects that same cell left
    // over, so it must stay directly after the second.
    const Case cases[] = {
        {"top right only", {{&ZQPageTextsModel::topRightString, "x"}}, 1, 2},
        {"bottom centre before top left",
         {{&ZQPageTextsModel::bottomCenterString, "x"}, {&ZQPageTextsModel::topLeftString, "y"}},
         0,
         1},
        {"no text keeps the last", {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = std::make_shared<ZQBatesModel>();
        for (const auto& [field, text] : c.texts)
            (*model).*field = QString::fromUtf8(text);
        panel->templateControllerDidEditData(panel->pageTextsList(), model);
        EXPECT_EQ(panel->editSubType(), Sub::edit);
        EXPECT_EQ(panel->applyButtonLeft(), 16);
        EXPECT_EQ(panel->propertyController()->positionSelRow, c.row);
        EXPECT_EQ(panel->propertyController()->positionSelColumn, c.column);
        EXPECT_EQ(enabled(panel->applyButton()), !c.texts.empty());
    }

    // Saving a new numbering selects it and starts the next from defaults.
    press(panel->addButton());
    // Keeps hold of the default being edited, because a successful save puts a new object in its
    // place. The saved template is this old object, and it becomes the panel's current model.
    const auto added = ZQBatesManager::manager().defaultModel;
    ASSERT_TRUE(panel->pageTextsPanel()->addTemplate(QStringLiteral("Case")));
    EXPECT_EQ(panel->editSubType(), Sub::templates);
    EXPECT_EQ(panel->currentModel(), added);
    EXPECT_NE(ZQBatesManager::manager().defaultModel, added);
    EXPECT_TRUE(enabled(panel->applyButton()));
}

TEST_F(BatchMarkPanelsTest, TheHeaderFooterPanelHandsOverTheChosenTemplate)
{
    auto stored = std::make_shared<ZQHeaderFooterModel>();
    // A single filled position is enough to make the template valid; the other texts stay empty.
    stored->bottomCenterString = QStringLiteral("<<1 of n>>");
    ASSERT_TRUE(ZQHeaderFooterManager::manager().addTemplate(stored));
    auto* panel = show<ZQBatchHeaderAndFooterView>(Type::headerAndFooter);
    ASSERT_TRUE(panel);
    chooseRow(panel->templatesController()->collectionView(), 0);
    EXPECT_EQ(panel->currentModel(), stored);
    EXPECT_FALSE(enabled(panel->applyButton()));
    withFiles();
    EXPECT_TRUE(enabled(panel->applyButton())) << "listing files is enough";
    press(panel->applyButton());
    ASSERT_EQ(recorder.exports.size(), 1);
    EXPECT_EQ(recorder.exports[0].first, Type::headerAndFooter);
    EXPECT_EQ(std::static_pointer_cast<ZQBatchHeaderAndFooterModel>(recorder.exports[0].second)->headerFooterModel, stored);
}
