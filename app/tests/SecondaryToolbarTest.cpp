// The secondary toolbar of a tab, offscreen: centring and overflow, the more menu built once the
// layout settles, sub-tool selection, continuous adding, the eye item and the key equivalents,
// which act only in the tab that is shown.

#include "AnnotationTestSupport.h"

#include "controls/ComponentButton.h"
#include "selects/ComponentSelect.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQOCLanguage.h"
#include "pdfview/TPDFListView.h"
#include "toolbar/ZQPDFSecToolbarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQToolbarItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using annotest::store;

// Plays the part of the toolbar's owner. The flag answers the permission question, and the other
// callbacks append to lists in the order they arrive, so a test can compare a whole sequence
// instead of single calls.
class Recorder : public QObject, public ZQPDFSecToolbarControllerDelegate {
public:
    QStringList clicked;
    QStringList editing;
    bool allow = true;
    // The answer decides whether a click goes through at all: with false, a test expects neither a
    // selected sub-tool nor an entry in the clicked list.
    bool zqPDFSecToolbarControllerDidItemClickedEnable(ZQPDFSecToolbarController*, const ZQToolbarItem&) override
    {
        return allow;
    }
    void zqPDFSecToolbarControllerDidItemClicked(ZQPDFSecToolbarController*, const ZQToolbarItem& item) override
    {
        clicked << toolbarItemIdentifier(item);
    }
    void zqPDFSecToolbarControllerDidSelectTextDidBeginEditing(ZQPDFSecToolbarController*, QObject* select) override
    {
        // The prefix keeps three callbacks apart in a single list, so their order is checked too.
        // A select whose object name is "pages" gives "begin:pages".
        editing << QStringLiteral("begin:") + select->objectName();
    }
    void zqPDFSecToolbarControllerDidSelectTextDidChange(ZQPDFSecToolbarController*, QObject* select) override
    {
        editing << QStringLiteral("change:") + select->objectName();
    }
    void zqPDFSecToolbarControllerDidSelectTextDidEndEditing(ZQPDFSecToolbarController*, QObject* select) override
    {
        editing << QStringLiteral("end:") + select->objectName();
    }
};

QString id(const char* middle)
{
    return ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
}

// The native text of a shortcut differs between platforms, so the expected tooltips are put
// together here instead of being written out.
QString keys(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeySequence(QKeyCombination(modifiers, key)).toString(QKeySequence::NativeText);
}

class SecondaryToolbarTest : public ::testing::Test {
protected:
    std::shared_ptr<ZQPDFViewManager> state = std::make_shared<ZQPDFViewManager>();
    std::shared_ptr<ZQPDFToolbarManager> items = std::make_shared<ZQPDFToolbarManager>();
    ZQPDFSecToolbarController bar;
    Recorder recorder;

    void SetUp() override
    {
        // The continuous flag is kept in the store, which outlives a single test. It is removed
        // before and after each one, so no test starts from a value another one left.
        store().remove(ZQPDFViewManager::kMarkupIsContinueKey);
        items->setPdfViewManager(state);
        items->setupPropertys();
        bar.viewManager = state;
        bar.toolbarManager = items;
        bar.delegate = &recorder;
        // The width fixes the centre at 700, the number the centring test computes with. The strip
        // is not shown, so tests that resize it ask for the layout themselves.
        bar.view()->resize(1400, 44);
    }
    void TearDown() override { store().remove(ZQPDFViewManager::kMarkupIsContinueKey); }
    // The mode goes into the state and the matching records go into the bar, as two separate
    // steps. A test can therefore change the mode afterwards while the row stays as it is. The
    // false asks for the ordinary row; page editing passes true.
    void show(ZQPDFToolsMode mode)
    {
        state->setToolMode(mode);
        bar.updatePropertys(items->secondaryItemProperties(mode, false));
    }
    // Calls the click handler with the button's own record, without a mouse event. The assertion
    // returns from this helper only: a missing button fails the test, but the caller still runs
    // its next lines.
    void click(const QString& identifier)
    {
        ComponentButton* button = bar.buttonView(identifier);
        ASSERT_TRUE(button) << identifier.toStdString();
        bar.itemClicked(button->properties());
    }
};

TEST_F(SecondaryToolbarTest, TheRowIsCentredAndWhatDoesNotFitGoesBehindTheMoreButton)
{
    show(ZQPDFToolsMode::markup);
    const qreal width = bar.propertysWidthValue();
    // The row needs a real width first, or the strip of half that width further down would prove
    // nothing about overflow.
    ASSERT_GT(width, 300);
    // Half the free space lies to the left: (1400 - width) / 2 is 700 - width / 2, so a row 600
    // wide would start at 400.
    EXPECT_DOUBLE_EQ(bar.contendLeft(), 700 - width / 2);
    EXPECT_TRUE(bar.hidePropertys().isEmpty());
    EXPECT_TRUE(bar.moreToolsBGView()->isHidden());

    bar.view()->resize(int(width / 2), 44);
    // Qt holds back the resize event of a widget that is not shown, so the layout is requested
    // directly after each resize.
    bar.layoutItems();
    // Centring alone would give a negative left edge here, as the strip is half as wide as the
    // row. The edge has to stop at 0, so the overflow is all on the right.
    EXPECT_DOUBLE_EQ(bar.contendLeft(), 0);
    EXPECT_FALSE(bar.moreToolsBGView()->isHidden());
    ASSERT_FALSE(bar.hidePropertys().isEmpty());
    // The last records are the hidden ones, in their order.
    const ZQToolbarItems shown = items->secondaryItemProperties(ZQPDFToolsMode::markup, false);
    // The records are shared pointers, so this compares identity: the manager has to hand out the
    // same record on a second call, not an equal copy.
    EXPECT_EQ(bar.hidePropertys().last(), shown.last());

    // Going back to the full width checks that each layout works out the hidden list afresh
    // instead of adding to the previous one.
    bar.view()->resize(1400, 44);
    bar.layoutItems();
    EXPECT_TRUE(bar.hidePropertys().isEmpty());
    EXPECT_TRUE(bar.moreToolsBGView()->isHidden());
}

TEST_F(SecondaryToolbarTest, ARowMadeWhileTheStripWasFoldedIsCentredVerticallyOnceItOpens)
{
    // The box is one row high in page editing: the strip has no height when the next mode's
    // row is made.
    bar.view()->resize(1400, 0);
    // The strip is shown so that the resize below delivers its event at once. No layout is
    // requested by hand here: opening the strip alone has to move the row.
    bar.view()->show();
    show(ZQPDFToolsMode::form);
    bar.view()->resize(1400, 44);
    QCoreApplication::processEvents();
    for (const char* identifier : {"ZQPDFToolbar_form_text_Identifier", "ZQPDFToolbar_form_OK_Identifier"}) {
        ComponentButton* button = bar.buttonView(QString::fromLatin1(identifier));
        ASSERT_TRUE(button) << identifier;
        // The expected top is 22 - 14 = 8, which leaves 8 free above and below a button 28 high. A
        // row still placed for a height of 0 would sit at -14. The x and the width come from the
        // button itself, so only the vertical placement is judged.
        EXPECT_EQ(button->geometry(), QRect(button->x(), 44 / 2 - 14, button->width(), 28)) << identifier;
    }
    for (auto* tool : bar.infoContendView()->findChildren<ComponentDropdownTool*>())
        EXPECT_EQ(tool->y(), 44 / 2 - 14);
    bar.view()->hide();
}

TEST_F(SecondaryToolbarTest, TheMoreMenuIsBuiltOnceAfterTheLayoutSettles)
{
    show(ZQPDFToolsMode::markup);
    bar.view()->resize(300, 44);
    // Drops any menu made so far, so a menu found later can only come from a build after this
    // point.
    bar.moreToolsView()->properties()->menuItemArr.reset();
    // Several layouts in a row stand for a burst of resizes. They may leave the timer running, but
    // none of them may build the menu itself.
    for (int i = 0; i < 3; ++i)
        bar.layoutItems();
    EXPECT_TRUE(bar.moreMenuTimer().isActive());
    EXPECT_EQ(bar.moreMenuTimer().interval(), ZQPDFSecToolbarController::kMoreMenuDelayMs);
    EXPECT_FALSE(bar.moreToolsView()->properties()->menuItemArr);
    // The clock is the timer's: running it out builds the menu from the hidden records.
    bar.moreMenuTimer().stop();
    // With the timer stopped, the build is called directly: the test need not wait out the delay,
    // and no second build can follow from the timer.
    bar.setUpHidePropertys();
    const auto& menu = bar.moreToolsView()->properties()->menuItemArr;
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), bar.hidePropertys().size());
    // A row also holds records of other kinds, such as dropdowns. The cast makes sure the last
    // hidden one is a button, since the text check reads its buttonText.
    const auto lastHidden = std::dynamic_pointer_cast<ComponentButtonProperty>(bar.hidePropertys().last());
    ASSERT_TRUE(lastHidden);
    EXPECT_EQ(menu->last()->identifier, lastHidden->identifier);
    // A button without a text is expected to give a menu row with an empty text, hence the
    // fallback.
    EXPECT_EQ(menu->last()->text, lastHidden->buttonText.value_or(QString()));
}

TEST_F(SecondaryToolbarTest, ClickingASubToolSelectsItAndASecondClickReleasesIt)
{
    // The first mode decides which row is laid out, the last one is the mode expected after the
    // click. They are separate because the test changes the current mode in between.
    struct Case {
        ZQPDFToolsMode shown;
        const char* identifier;
        ZQPDFSubToolMode tool;
        ZQPDFToolsMode mode;
    };
    const Case cases[] = {
        {ZQPDFToolsMode::markup, "ZQPDFToolbar_highlight_Identifier", ZQPDFSubToolMode::highlight, ZQPDFToolsMode::markup},
        {ZQPDFToolsMode::form, "ZQPDFToolbar_form_text_Identifier", ZQPDFSubToolMode::formText, ZQPDFToolsMode::form},
        {ZQPDFToolsMode::fill, "ZQPDFToolbar_fill_tick_Identifier", ZQPDFSubToolMode::fillTick, ZQPDFToolsMode::fill},
        {ZQPDFToolsMode::edit, "ZQPDFToolbar_edit_text_Identifier", ZQPDFSubToolMode::editText, ZQPDFToolsMode::edit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        show(c.shown);
        // A tool forces its own mode whatever was current.
        state->setToolMode(ZQPDFToolsMode::convert);
        // The edit case is the exception: it starts from the edit mode already, so it checks the
        // selection but not a switch of mode.
        if (c.mode == ZQPDFToolsMode::edit)
            state->setToolMode(ZQPDFToolsMode::edit);
        recorder.clicked.clear();
        click(QString::fromLatin1(c.identifier));
        EXPECT_EQ(state->subToolMode(), c.tool);
        EXPECT_EQ(state->toolMode(), c.mode);
        // The button is looked up again after each click, so the check does not rely on the click
        // keeping the same widget.
        EXPECT_EQ(bar.buttonView(QString::fromLatin1(c.identifier))->properties()->state, ComponentState::pressed);
        click(QString::fromLatin1(c.identifier));
        EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
        // Releasing a tool clears the sub-tool only. The mode stays, or the row would no longer
        // match it.
        EXPECT_EQ(state->toolMode(), c.mode);
        EXPECT_EQ(bar.buttonView(QString::fromLatin1(c.identifier))->properties()->state, ComponentState::normal);
        // Both clicks are reported, the releasing one included, which is why the list holds the
        // same identifier twice.
        EXPECT_EQ(recorder.clicked, QStringList(2, QString::fromLatin1(c.identifier)));
    }
}

TEST_F(SecondaryToolbarTest, ARefusedClickChangesNothing)
{
    show(ZQPDFToolsMode::markup);
    // The delegate is asked before anything happens, so a refusal has to leave the sub-tool at
    // none and skip the notice of the click as well.
    recorder.allow = false;
    click("ZQPDFToolbar_pen_Identifier");
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_TRUE(recorder.clicked.isEmpty());
}

TEST_F(SecondaryToolbarTest, TheEraserTurnsContinuousAddingOffAndTheContinueItemIsStored)
{
    show(ZQPDFToolsMode::markup);
    click("ZQPDFToolbar_eraser_Identifier");
    // The eraser's effect shows in two places that have to agree: the flag in the view state and
    // the disabled mark on the shared record of the continue item.
    EXPECT_FALSE(state->markup_ContinueEnable());
    EXPECT_TRUE(items->continueProperty->isDisabled);
    // Picking an annotation tool makes continuous adding available again, which the toggle below
    // needs.
    click("ZQPDFToolbar_pen_Identifier");
    EXPECT_TRUE(state->markup_ContinueEnable());

    // The starting value is read, not assumed, so the checks below hold for either default.
    const bool before = state->markup_isContinue();
    click("ZQPDFToolbar_continue_Identifier");
    // The continue item sits in the row like a tool but is not one: clicking it flips a flag and
    // must leave the pen selected.
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::pen);
    EXPECT_EQ(state->markup_isContinue(), !before);
    // The store is reopened before the read, so the check is about what was written out and not
    // about a value still held in memory.
    annotest::reopenStore({ZQPDFViewManager::kMarkupIsContinueKey});
    EXPECT_EQ(store().value(ZQPDFViewManager::kMarkupIsContinueKey).toBool(), !before);
    // The second click has to store the old value again. Checking both directions rules out an
    // item that only ever switches one way.
    click("ZQPDFToolbar_continue_Identifier");
    annotest::reopenStore({ZQPDFViewManager::kMarkupIsContinueKey});
    EXPECT_EQ(store().value(ZQPDFViewManager::kMarkupIsContinueKey).toBool(), before);
    EXPECT_TRUE(state->markup_ContinueEnable());
}

TEST_F(SecondaryToolbarTest, TheEyeItemShowsWhetherNotesAreHidden)
{
    TPDFListView view;
    bar.pdfView = &view;
    show(ZQPDFToolsMode::markup);
    view.setHideNotes(true);
    // The eye takes its look from the page view when the row is laid out again, so each change of
    // the view is followed by this call.
    bar.relayoutItemViews();
    ComponentButton* eye = bar.buttonView("ZQPDFToolbar_eye_Identifier");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->properties()->state, ComponentState::pressed);
    // The tooltip names what a click would do, not the present state: while the notes are hidden
    // it offers to show them.
    EXPECT_EQ(eye->toolTip(), "Show");
    view.setHideNotes(false);
    bar.relayoutItemViews();
    EXPECT_EQ(eye->properties()->state, ComponentState::normal);
    EXPECT_EQ(eye->toolTip(), "Hide Annotations");
    // The view is local to this test while the bar belongs to the fixture and is destroyed later,
    // so the pointer is cleared before the view goes.
    bar.pdfView = nullptr;
}

// --- texts, tooltips and usage events ---

TEST_F(SecondaryToolbarTest, TheLanguageRefreshGivesEveryButtonItsTooltip)
{
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier.
    // The names here follow those keys; on other platforms the same flags mean Meta and Control.
    const auto controlCommand = Qt::MetaModifier | Qt::ControlModifier;
    const auto shiftCommand = Qt::ShiftModifier | Qt::ControlModifier;
    struct Case {
        ZQPDFToolsMode mode;
        const char* middle;
        // No value means that no tooltip is set, as for convert_word. An empty string would not
        // compare equal to it.
        std::optional<QString> tooltip;
    };
    const Case cases[] = {
        // The markup names keep a space before the shortcut; the shapes and edit tools do not.
        {ZQPDFToolsMode::markup, "highlight", QString("Highlight (") + keys(controlCommand, Qt::Key_H) + ")"},
        {ZQPDFToolsMode::markup, "note", QString("Anchored Note (") + keys(controlCommand, Qt::Key_N) + ")"},
        {ZQPDFToolsMode::markup, "pen", QString("Freehand(") + keys(controlCommand, Qt::Key_P) + ")"},
        {ZQPDFToolsMode::markup, "circle", QString("Oval(") + keys(controlCommand, Qt::Key_O) + ")"},
        {ZQPDFToolsMode::markup, "stamp", "Stamp"},
        {ZQPDFToolsMode::markup, "eye", "Hide Annotations"},
        {ZQPDFToolsMode::edit, "edit_text", QString("Add Text(") + keys(shiftCommand, Qt::Key_T) + ")"},
        {ZQPDFToolsMode::edit, "edit_crop", "Crop Page"},
        {ZQPDFToolsMode::form, "form_text", items->form_text_Property->englishTitle.value_or(QString())},
        {ZQPDFToolsMode::fill, "fill_fork", "Add X"},
        {ZQPDFToolsMode::convert, "convert_word", std::nullopt},
        {ZQPDFToolsMode::convert, "convert_imageToPDF", items->convert_imageToPDF_Property->englishTitle.value_or(QString())},
        {ZQPDFToolsMode::protect, "protect_redact", "Mark for redaction"},
        {ZQPDFToolsMode::tools, "tools_TTS", "Text-to-speech"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        show(c.mode);
        ComponentButton* button = bar.buttonView(id(c.middle));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), c.tooltip);
        // The refresh writes the title into the shared record.
        EXPECT_EQ(button->properties()->buttonText.value_or(QString()),
                  button->properties()->englishTitle.value_or(QString()));
    }
}

TEST_F(SecondaryToolbarTest, ALanguageChangeRetitlesTheRowAndThePageZoomButtons)
{
    state->setIsPageEditMode(true);
    // Page editing is asked for twice, once in the state and once in the request for the records,
    // because the request takes the flag as an argument of its own.
    bar.updatePropertys(items->secondaryItemProperties(state->toolMode(), true));
    // The zoom buttons are not part of the centred row. They are handed over in their own list and
    // need their own refresh, yet are found by identifier like the others.
    bar.updateRightPropertys({items->page_Reduce_Property, items->page_Increase_Property});
    bar.refreshRightItems();
    EXPECT_EQ(bar.buttonView(id("PageEdit_Reduce"))->toolTip(), "Zoom Out");
    // Writing the language number changes nothing on screen by itself; the refresh that follows
    // reads it. The German texts expected below belong to the value 7.
    store().setValue(ZQOCLanguage::kLanguageKey, 7);
    bar.updateUILanguage();
    EXPECT_EQ(bar.buttonView(id("PageEdit_Reduce"))->toolTip(), QString::fromUtf8("Verkleinern"));
    EXPECT_EQ(bar.buttonView(id("PageEdit_Increase"))->toolTip(), QString::fromUtf8("Vergrößern"));
    // Removing the key brings the default language back, both for the last check and for tests
    // that run later against the same store.
    store().remove(ZQOCLanguage::kLanguageKey);
    bar.updateUILanguage();
    EXPECT_EQ(bar.buttonView(id("PageEdit_Reduce"))->toolTip(), "Zoom Out");
}

// The Edit strip in German: its tools and the four mark menus.
TEST_F(SecondaryToolbarTest, TheEditStripReadsGerman)
{
    show(ZQPDFToolsMode::edit);
    store().setValue(ZQOCLanguage::kLanguageKey, 7);
    bar.updateUILanguage();
    // Dropdown records keep their title in text while button records keep it in buttonText, hence
    // two tables with a loop each.
    const std::pair<ZQPDFToolbarManager::Dropdown, const char*> marks[] = {
        {items->edit_watermark_Property, "Wasserzeichen"},
        {items->edit_background_Property, "Hintergrund"},
        {items->edit_headerfooter_Property, "Kopf- und Fußzeile"},
        {items->edit_bates_Property, "Bates-Nummerierung"},
    };
    for (const auto& [item, german] : marks) {
        SCOPED_TRACE(german);
        EXPECT_EQ(item->text, std::optional<QString>(QString::fromUtf8(german)));
    }
    const std::pair<ZQPDFToolbarManager::Button, const char*> tools[] = {
        {items->edit_text_Property, "Text hinzufügen"},
        {items->edit_image_Property, "Bild hinzufügen"},
        {items->edit_crop_Property, "Zuschneiden"},
    };
    for (const auto& [item, german] : tools) {
        SCOPED_TRACE(german);
        EXPECT_EQ(item->buttonText, std::optional<QString>(QString::fromUtf8(german)));
    }
    store().remove(ZQOCLanguage::kLanguageKey);
    bar.updateUILanguage();
    // Going back to English shows that a refresh writes the shared records each time, and not only
    // while they are still unset.
    EXPECT_EQ(items->edit_watermark_Property->text, std::optional<QString>(QStringLiteral("Watermark")));
}

TEST_F(SecondaryToolbarTest, TheContinueItemSaysWhatAClickWillDo)
{
    show(ZQPDFToolsMode::markup);
    ComponentButton* button = bar.buttonView(id("continue"));
    ASSERT_TRUE(button);
    // An annotation tool has to be selected first: with the eraser the tooltip asks for a tool
    // instead of naming the mode a click switches to.
    click(id("pen"));
    state->setMarkup_isContinue(false);
    // The flag was set directly on the state, past the click handler, so the item has to be
    // refreshed by hand. After the real click below the new tooltip is expected without this call.
    bar.refreshContinueItem(id("continue"));
    EXPECT_EQ(button->toolTip(), "Click to switch to Continuous Annotation mode");
    EXPECT_TRUE(button->properties()->keepPressState);
    click(id("continue"));
    EXPECT_EQ(button->toolTip(), "Click to switch to Single Annotation mode");
    EXPECT_EQ(button->properties()->state, ComponentState::pressed);
    // Disabled by the eraser, it keeps the look it had.
    click(id("eraser"));
    EXPECT_TRUE(button->properties()->isDisabled);
    // The two values are separate: the item stops keeping its pressed look by itself, yet the
    // state it had last is still pressed.
    EXPECT_FALSE(button->properties()->keepPressState);
    EXPECT_EQ(button->properties()->state, ComponentState::pressed);
    EXPECT_EQ(button->toolTip(), "Select an annotation tool, then click to toggle Single or Continuous Annotation mode.");
}

TEST_F(SecondaryToolbarTest, PickingAnItemRecordsItsUsageEvent)
{
    TPDFListView view;
    bar.pdfView = &view;
    struct Case {
        const char* middle;
        // This matters to the eye only: hiding the notes is recorded, showing them again is not,
        // so the same identifier appears once with each value.
        bool notesHidden;
        const char* key;  // none: nothing is recorded
        const char* value;
    };
    // Several items may share one value: aligning left and distributing horizontally both record
    // Form_Align.
    const Case cases[] = {
        {"highlight", false, "Markup", "Markup_Highlight"},
        {"waveline", false, "Markup", "Markup_Squigly"},
        {"eye", false, "Markup", "Markup_HideAnnotation"},
        {"eye", true, nullptr, nullptr},
        {"continue", false, nullptr, nullptr},
        {"edit_addHF", false, "Edit", "Edit_Header&Footer"},
        {"form_Align_Left", false, "Form", "Form_Align"},
        {"form_Distribute_Hori", false, "Form", "Form_Align"},
        {"fill_fork", false, "Fill", "Fill_Cross"},
        {"convert_Markdown", false, "Convert", "Convert_ToMarkdown"},
        {"protect_redactWhite", false, nullptr, nullptr},
        {"tools_ExtractText", false, "Tools", "Tools_AreaOCR"},
        {"tools_AITools", false, nullptr, nullptr},
        {"scan_OCR", false, "OCR", "OCR_OCRFile"},
        {"PageEdit_Insert", false, "PageEdit", "PageEdit_Insert"},
        {"PageEdit_Delete", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        view.setHideNotes(c.notesHidden);
        // The event list is shared by the whole process, so it is emptied before each case;
        // otherwise events of earlier cases would break the comparison with a list of one.
        ZQEventManager::shared().clearEvents();
        // Tracking needs nothing but the identifier: no row has been laid out in this test and no
        // mode chosen.
        bar.trackItemEvent(id(c.middle));
        if (!c.key) {
            EXPECT_TRUE(ZQEventManager::shared().events().isEmpty());
            continue;
        }
        const QList<ZQEventManager::Event> expected = {{"Subtbr", c.key, c.value, 2}};
        EXPECT_EQ(ZQEventManager::shared().events(), expected);
    }
    // Without a page view the eye records nothing.
    bar.pdfView = nullptr;
    ZQEventManager::shared().clearEvents();
    bar.trackItemEvent(id("eye"));
    EXPECT_TRUE(ZQEventManager::shared().events().isEmpty());
}

TEST_F(SecondaryToolbarTest, ThePageSelectReportsItsListRowsAndTyping)
{
    state->setIsPageEditMode(true);
    bar.updatePropertys(items->secondaryItemProperties(state->toolMode(), true));
    ComponentSelect* select = bar.infoContendView()->findChild<ComponentSelect*>();
    ASSERT_TRUE(select);
    // The name has no effect on the select itself; it is what the recorder writes into its entries
    // further down.
    select->setObjectName("pages");
    // The bar makes itself the delegate, so the callbacks the test calls by hand below are the
    // ones the select would make.
    EXPECT_EQ(select->delegate, &bar);
    ASSERT_FALSE(select->menuitemPropertys.isEmpty());

    ZQEventManager::shared().clearEvents();
    bar.componentSelectDidShowGroupViewWithView(select);
    const QList<ZQEventManager::Event> exposure = {{"Subtbr", "PageEdit", "PageEdit_PageSelectDropdown_Exposure", 2}};
    EXPECT_EQ(ZQEventManager::shared().events(), exposure);

    // A chosen row is reset and reported; nothing is selected or recorded.
    const auto row = select->menuitemPropertys.first();
    // The row is given the look of a chosen one beforehand, or the reset could not be told from a
    // row that was never touched.
    row->itemSelected = true;
    row->state = ComponentState::pressed;
    ZQEventManager::shared().clearEvents();
    bar.componentSelectDidSelectWithView(select, row);
    // A call without a row has to be ignored: the list of clicks below still holds a single entry.
    bar.componentSelectDidSelectWithView(select, nullptr);
    EXPECT_FALSE(row->itemSelected);
    EXPECT_EQ(row->state, ComponentState::normal);
    EXPECT_EQ(recorder.clicked, QStringList{toolbarItemIdentifier(row)});
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_TRUE(ZQEventManager::shared().events().isEmpty());

    // The bar passes the three typing callbacks on to its own delegate together with the select,
    // in the order in which they come.
    bar.componentSelectTextDidBeginEditing(select);
    bar.componentSelectTextDidChange(select);
    bar.componentSelectTextDidEndEditing(select);
    EXPECT_EQ(recorder.editing, (QStringList{"begin:pages", "change:pages", "end:pages"}));
}

TEST_F(SecondaryToolbarTest, APressOnTheEmptyStripGivesTheKeysBackToThePage)
{
    QWidget window;
    auto* page = new TPDFListView(&window);
    auto* field = new QLineEdit(&window);
    // The strip belongs to the bar and is only lent to the window, so that press and focus happen
    // inside one active window.
    bar.view()->setParent(&window);
    bar.pdfView = page;
    show(ZQPDFToolsMode::markup);
    window.resize(1400, 300);
    bar.view()->setGeometry(0, 0, 1400, 44);
    page->setGeometry(0, 44, 1400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // The keys are first given to another widget, so that the focus arriving at the page can only
    // come from the press.
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // The row is centred in 1400, so a point 4 from the left edge lies on the bare strip and not
    // on a button.
    QTest::mouseClick(bar.view(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(page->hasFocus());
    // Qt deletes children together with their parent. The strip is taken out before the window
    // goes, while the page and the field are left to go with it.
    bar.view()->setParent(nullptr);
    bar.pdfView = nullptr;
}

// Two complete toolbars live in one window and carry the same key equivalents. The stack shows one
// of them at a time, and a key may act only on the state of the shown one.
TEST(ToolbarKeysTest, KeyEquivalentsActInTheShownTabOnly)
{
    QMainWindow window;
    auto* tabs = new QStackedWidget;
    window.setCentralWidget(tabs);
    std::shared_ptr<ZQPDFToolbarManager> items[2];
    std::shared_ptr<ZQPDFViewManager> states[2];
    ZQPDFToolbarController toolbars[2];
    for (int i = 0; i < 2; ++i) {
        states[i] = std::make_shared<ZQPDFViewManager>();
        items[i] = std::make_shared<ZQPDFToolbarManager>();
        items[i]->setPdfViewManager(states[i]);
        items[i]->setupPropertys();
        toolbars[i].viewManager = states[i];
        toolbars[i].toolbarManager = items[i];
        toolbars[i].view()->resize(1400, 84);
        toolbars[i].setUpToolbar();
        // Both toolbars start in the Markup tab, so the highlight key would be valid in either of
        // them and only visibility decides.
        toolbars[i].selectItem("ZQPDFToolbar_Markup_Identifier");
        tabs->addWidget(toolbars[i].view());
    }
    window.resize(1400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A shortcut clicks its button the way a pressed button does, a moment later.
    const auto settle = [&](const std::function<bool()>& done) {
        // Runs the event loop until the condition holds or two seconds have passed. It reports no
        // failure itself; the check after it does.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        tabs->setCurrentIndex(shown);
        // Both states are reset in each round. The highlight left in the first tab would otherwise
        // break the check of the hidden tab in the second round.
        states[0]->setSubToolMode(ZQPDFSubToolMode::none);
        states[1]->setSubToolMode(ZQPDFSubToolMode::none);
        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier | Qt::MetaModifier);
        // Waits for any sub-tool at all, so a wrong one ends the wait early and shows up by value
        // in the next check.
        settle([&] { return states[shown]->subToolMode() != ZQPDFSubToolMode::none; });
        EXPECT_EQ(states[shown]->subToolMode(), ZQPDFSubToolMode::highlight);
        EXPECT_EQ(states[1 - shown]->subToolMode(), ZQPDFSubToolMode::none);
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        // There is no condition to wait for when nothing should happen, so a fixed pause gives a
        // late click the time to show itself.
        QTest::qWait(200);
        EXPECT_EQ(states[shown]->subToolMode(), ZQPDFSubToolMode::highlight) << "edit keys wait for the edit tab";
    }
    // The table maps the other platform's Control + Command to Meta + Ctrl.
    EXPECT_EQ(ZQPDFSecToolbarController::keyEquivalent("ZQPDFToolbar_line_Identifier"),
              QKeySequence(QKeyCombination(Qt::MetaModifier | Qt::ControlModifier, Qt::Key_L)));
    // The line tool and the edit link share the letter L and differ by their modifiers alone, so a
    // table that mixed up the two groups would fail here.
    EXPECT_EQ(ZQPDFSecToolbarController::keyEquivalent("ZQPDFToolbar_edit_link_Identifier"),
              QKeySequence(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_L)));
    // An item without a shortcut gives no value at all, which agrees with its tooltip, the plain
    // "Stamp" without parentheses.
    EXPECT_FALSE(ZQPDFSecToolbarController::keyEquivalent("ZQPDFToolbar_stamp_Identifier"));
    // Adding the views to the stack made it their parent. They are taken out again so that the
    // window does not delete them as its children.
    for (auto& toolbar : toolbars)
        toolbar.view()->setParent(nullptr);
}

}  // namespace
