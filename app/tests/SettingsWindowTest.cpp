#include "config/TPDFKitConfig.h"
#include "document/ZQMenuTargets.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsPaneParts.h"
#include "preferences/SettingsPanes.h"
#include "preferences/SettingsWindowController.h"
#include "shell/AppLocalizedString.h"
#include "support/QuietPrompts.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "widgets/ZQContainerViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "navigation/ComponentNavBarItem.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

orlo::SettingsStore& windowStore()
{
    return orlo::SettingsStore::standard();
}

SettingsManager& settings()
{
    return SettingsManager::sharedInstance();
}

// Answers every alert with the button the test chose, and keeps what was asked.
class ScriptedPrompts : public orlo::test::QuietPrompts {
public:
    // Answers before it returns, so the code that asked has already acted on the choice when the
    // handler under test comes back. That is why the tests can check results right after a call,
    // with no waiting.
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        alerts.append(alert);
        answer(choice);
    }
    // Index into the alert's buttons, kept until a test changes it. With {"Reset", "Cancel"} 0
    // resets and 1 cancels; with {"Retry", "OK"} 0 would retry and 1 gives up.
    int choice = 0;
    // Cancelled alerts are kept as well, so the size tells how often the user was asked, not how
    // often something was done.
    QList<orlo::AlertRequest> alerts;
};

// Counts the posts of one notification while it lives.
class Heard {
public:
    // The observer captures this, so a Heard has to stay where it was built and must not be copied
    // or moved while it listens.
    explicit Heard(const QString& name)
        : m_token(orlo::NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const orlo::Notification&) { ++count; }))
    {
    }
    int count = 0;

private:
    // Declared after count on purpose: count is zero before the observer is registered, and the
    // token is destroyed before count goes away.
    orlo::ObserverToken m_token;
};

// A click on a check box or radio: it turns itself over, then tells its pane.
template <class Box, class Pane, class Action>
void click(Box* box, Pane* pane, Action action, bool on)
{
    // The action gets only the box and no new state, so the state has to be set first; the other
    // way round the pane would read the old one.
    SettingsPaneParts::setOn(box, on);
    (pane->*action)(box);
}

// Puts process-wide hooks in place before each test. They are static or belong to shared objects,
// so they would outlive the fixture object if they were left alone.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new object for each test brings choice back to 0 and empties the list of alerts, so
        // alert counts start from zero.
        prompts = std::make_shared<ScriptedPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        SettingsManager::setAsksDefaultViewerInLine(true);
        // Answers a tool call with code 0 and no output, and starts no process.
        ZQTools::setToolRunner([](const QString&, const QStringList&) { return ZQTools::ToolRun{0, QString()}; });
        loginEnabled = false;
        // The pair reads and writes loginEnabled in place of the desktop's login item. The setter
        // reports success in both directions, so failure to change it is not covered here.
        SettingsGeneralView::setLoginItem({[this] { return loginEnabled.load(); },
                                           [this](bool on) { loginEnabled = on; return true; }});
        // Comes last, so that anything loading asks of the hooks reaches the fixture's versions.
        settings().loadSettings();
    }
    // Also runs after a failed ASSERT has ended a test early, so cleaning up that must not be
    // missed belongs here and not at the end of a test body.
    void TearDown() override
    {
        orlo::DocumentController::shared().setPrompts(nullptr);
        ZQTools::setToolRunner(nullptr);
        SettingsManager::setAsksDefaultViewerInLine(false);
        // A leftover warning key would make the reset button look usable to a later test, and
        // could keep a warning from being asked.
        for (const QString& key : SettingsManager::warningKeys())
            windowStore().remove(key);
    }
    std::shared_ptr<ScriptedPrompts> prompts;
    // Atomic because the setter is called off the GUI thread while the test polls the value from
    // the GUI thread.
    std::atomic<bool> loginEnabled{false};
};

}  // namespace

// Opens the window through the menu target, walks through the other tabs, and ends by opening it
// again.
TEST_F(SettingsWindowTest, TheWindowOpensOnGeneralAndTheResetButtonFollowsTheTab)
{
    SettingsWindowController& controller = SettingsWindowController::shared();
    // The app menu's Preferences... has its target and needs no document.
    ASSERT_TRUE(ZQMenuTargets::shared().hasTarget(QStringLiteral("showPreferenceWindow")));
    ZQMenuTargets::shared().perform(QStringLiteral("showPreferenceWindow"), nullptr, QVariant());
    ASSERT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(controller.scrollView->widget(), controller.generalContendView.data());
    EXPECT_EQ(controller.generalProperty->state, ComponentState::pressed);
    EXPECT_EQ(controller.resetButton->properties()->buttonText, QStringLiteral("Reset General"));
    const struct {
        ComponentNavBarItem* item;
        QWidget* pane;
        // Null stands for a tab without a reset button; the loop then checks only that the button
        // is hidden and leaves its text alone.
        const char* reset;
    } tabs[] = {
        {controller.displayView, controller.displayContendView, "Reset Page Display"},
        {controller.identityView, controller.identityContendView, "Reset Identity"},
        {controller.scanView, controller.scannedContendView, "Reset Scan"},
        {controller.trustItemView, controller.certificateContendView, nullptr},
    };
    for (const auto& tab : tabs) {
        controller.settingTypeChoosed(tab.item);
        EXPECT_EQ(controller.scrollView->widget(), tab.pane);
        // isVisible() is true only while the window itself is shown, so this check relies on the
        // menu command above having opened it.
        EXPECT_EQ(controller.resetButton->isVisible(), tab.reset != nullptr);
        if (tab.reset) {
            EXPECT_EQ(controller.resetButton->properties()->buttonText, QString::fromLatin1(tab.reset));
        }
    }
    // Asking again brings it back on General.
    controller.showWindow();
    // The loop ended on the trust tab, which has another pane and hides the button, so both checks
    // fail unless showing the window really switches the tab.
    EXPECT_EQ(controller.scrollView->widget(), controller.generalContendView.data());
    EXPECT_TRUE(controller.resetButton->isVisible());
}

// Covers two kinds of unsaved state: text still sitting in a field, and a setting changed in
// memory whose key is not in the store.
TEST_F(SettingsWindowTest, ClosingTheWindowTakesTheAuthorAndSavesWhatWasKeptInMemory)
{
    SettingsWindowController& controller = SettingsWindowController::shared();
    controller.showWindow();
    SettingsDisplayView* display = controller.displayContendView;
    // Hiding the side panel is value 2 of leftPanelType. It turns the other radio off and disables
    // the list that belongs to that radio.
    click(display->hideLeftSideRadio, display, &SettingsDisplayView::leftSidePanelAction, true);
    EXPECT_EQ(settings().leftPanelType, 2);
    EXPECT_FALSE(SettingsPaneParts::isOn(display->defaultOpenRadio));
    EXPECT_TRUE(display->defaultOpenSelectView->properties()->isDisabled);
    // With the key gone, the 2 found after closing can only have been written by the close.
    windowStore().remove(SettingsManager::kLeftPanelKey);
    // Sets the text without any end of editing, so the author reaches the store only if closing
    // reads the field itself.
    controller.generalContendView->authorInputView->properties()->text = QStringLiteral("Ada Lovelace");
    controller.window()->close();
    EXPECT_EQ(windowStore().value(SettingsManager::kAuthorKey).toString(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(windowStore().value(SettingsManager::kLeftPanelKey).toInt(), 2);
    // The close has stored 2, so the value has to be put back in memory and then saved; changing
    // memory alone would leave the store at 2.
    settings().leftPanelType = 0;
    settings().saveAll();
}

TEST_F(SettingsWindowTest, EscapeClosesTheWindowAndSavesLikeItsCloseButton)
{
    SettingsWindowController& controller = SettingsWindowController::shared();
    controller.showWindow();
    // Waits until the window system has shown the window, so the key press does not arrive before
    // the window can take it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    controller.generalContendView->authorInputView->properties()->text = QStringLiteral("Alan Turing");
    // From the focused field as from the window's background.
    QWidget* focus = controller.window()->focusWidget();
    // focusWidget() is null when no child holds the window's focus; the key then goes to the
    // window itself.
    QTest::keyClick(focus ? focus : controller.window(), Qt::Key_Escape);
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_EQ(windowStore().value(SettingsManager::kAuthorKey).toString(), QStringLiteral("Alan Turing"));
}

// Uses real focus, key and mouse events, since the point is when editing ends and not what a
// handler does once called.
TEST_F(SettingsWindowTest, AClickOnTheGeneralPanesBackgroundEndsTheAuthorsEditing)
{
    SettingsWindowController& controller = SettingsWindowController::shared();
    controller.showWindow();
    QWidget* window = controller.window();
    // A widget has keyboard focus only in the active window, so hasFocus() below would stay false
    // without this.
    QApplication::setActiveWindow(window);
    SettingsGeneralView* general = controller.generalContendView;
    // The line edit sits inside the input component; it is the widget that takes the focus and the
    // typed keys.
    auto* field = general->authorInputView->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    // Selects the old author so that the typed name replaces it instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Grace Hopper"));
    // Typing alone does not change the setting; it takes the name only when editing ends. This
    // also proves that the name was not there before the click.
    EXPECT_NE(settings().author(), QStringLiteral("Grace Hopper"));
    // A point of the pane that no control covers.
    const QPoint background(4, 4);
    // Guards the premise of the test: if a later layout put a control at (4, 4), the click would
    // no longer stand for one on the bare background.
    ASSERT_EQ(general->childAt(background), nullptr);
    QTest::mouseClick(general, Qt::LeftButton, {}, background);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(settings().author(), QStringLiteral("Grace Hopper"));
    window->close();
}

// Each change is looked for in the singleton and, for most of them, in the store right away, with
// no saveAll() in between.
TEST_F(SettingsWindowTest, GeneralControlsChangeTheirSettingAndWriteTheImmediateKeys)
{
    SettingsGeneralView* general = SettingsWindowController::shared().generalContendView;
    // Fills the controls from the settings first, so the clicks start from a pane that matches
    // them.
    general->reloadData();
    click(general->reopenFileCheckBox, general, &SettingsGeneralView::defaultSettingAction, true);
    EXPECT_TRUE(settings().reopenFileWhenAppStart);
    EXPECT_EQ(windowStore().value(SettingsManager::kReopenFileKey).toBool(), true);
    // The same action serves both boxes, so it has to tell them apart by the box it is given.
    click(general->autosaveCheckBox, general, &SettingsGeneralView::defaultSettingAction, false);
    EXPECT_FALSE(settings().autoSaveFile);
    EXPECT_EQ(windowStore().value(SettingsManager::kAutoSaveFileKey).toBool(), false);
    // With autosave off its minutes field is disabled.
    EXPECT_TRUE(general->autosaveInputNumberView->properties()->isDisabled);
    click(general->embedFontsCheckbox, general, &SettingsGeneralView::checkboxAction, false);
    EXPECT_FALSE(settings().embedFonts);
    EXPECT_EQ(windowStore().value(SettingsManager::kEmbedFontsKey).toBool(), false);
    click(general->savePWNeverRadio, general, &SettingsGeneralView::savePWClicked, true);
    EXPECT_EQ(settings().keychainType, SettingsManager::NeverSave);

    // Numbers outside their range change nothing.
    const struct {
        ComponentInputNumber* input;
        QString text;
        // Both values are expected after each row, so a handler that wrote one field's number into
        // the other setting would be caught.
        int fileListCount;
        QString minutes;
    } numbers[] = {
        {general->filelistInputNumberView, "30", 30, "5"},
        {general->filelistInputNumberView, "51", 30, "5"},
        {general->autosaveInputNumberView, "15", 30, "15"},
        {general->autosaveInputNumberView, "4", 30, "15"},
    };
    // The rows run in order and build on each other: 51 is refused and leaves the 30 from the row
    // before, and 4 is refused and leaves 15. The minutes field is disabled by now, but its
    // handler is called directly and still takes the 15.
    for (const auto& n : numbers) {
        n.input->properties()->text = n.text;
        general->componentInputNumberDidValueChanged(n.input);
        EXPECT_EQ(settings().fileListCount, n.fileListCount) << n.text.toStdString();
        EXPECT_EQ(settings().autoSaveMinutes(), n.minutes) << n.text.toStdString();
    }
    // The store holds the last accepted numbers, so the refused ones were not written either.
    EXPECT_EQ(windowStore().value(SettingsManager::kFileListCountKey).toInt(), 30);
    EXPECT_EQ(windowStore().value(SettingsManager::kAutoSaveMinutesKey).toString(), QStringLiteral("15"));

    // The login item is asked off the GUI thread and the box shows what the desktop has.
    SettingsPaneParts::setOn(general->appLaunchForLoginCheckBox, true);
    general->appLaunchForLoginAction();
    // Starts from the false set in SetUp, so the wait ends only when the login setter has been
    // called with true. A plain check here could run before the other thread gets to it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loginEnabled.load(); }, 5000));
    // The singleton outlives this test, so the general settings go back to their defaults for the
    // ones that follow.
    settings().resetGeneral();
}

TEST_F(SettingsWindowTest, AppearanceAndLanguageAreAppliedAndAnnouncedOnce)
{
    // Open, so that the window re-titles its tabs.
    SettingsWindowController::shared().showWindow();
    SettingsGeneralView* general = SettingsWindowController::shared().generalContendView;
    // Listens from before the first change, so the counts below cover all posts made during the
    // test.
    Heard appearance(APPAppearanceChangedNotificationName);
    Heard language(SettingsManager::kLanguageChangedNotification);
    // The look is chosen by the button passed in. The setting, the application's look, the
    // component library and the checked button all have to follow it.
    general->appearanceAction(general->darkButton);
    EXPECT_EQ(settings().appearance, SettingsManager::Dark);
    EXPECT_EQ(ComponentAppearance::applicationAppearance(), std::optional<bool>(true));
    EXPECT_TRUE(ComponentLibrary::shared()->isDarkMode);
    EXPECT_TRUE(general->darkButton->isChecked());
    general->appearanceAction(general->darkButton);
    EXPECT_EQ(appearance.count, 1) << "choosing the same look again posts nothing";
    general->appearanceAction(general->autoButton);
    // The application's look is an optional bool: dark is true, and automatic leaves it without a
    // value.
    EXPECT_EQ(ComponentAppearance::applicationAppearance(), std::nullopt);
    EXPECT_EQ(appearance.count, 2);

    general->languageSelectView->selectItemAtIndex(7, false);
    // Passes no menu item, so the handler has to take the chosen row from the select itself; row 7
    // becomes language 7.
    general->componentSelectDidSelectWithView(general->languageSelectView, nullptr);
    EXPECT_EQ(settings().language, 7);
    EXPECT_EQ(windowStore().value(SettingsManager::kLanguageKey).toInt(), 7);
    EXPECT_EQ(language.count, 1);
    // The tab titles follow the language.
    EXPECT_EQ(SettingsWindowController::shared().generalProperty->text, std::optional<QString>(QStringLiteral("Allgemein")));
    // Goes back to language 0, so later tests that compare English texts find them. It is a real
    // change and is announced a second time.
    general->languageSelectView->selectItemAtIndex(0, false);
    general->componentSelectDidSelectWithView(general->languageSelectView, nullptr);
    EXPECT_EQ(language.count, 2);
    // The look belongs to the application and not to the window, so a fixed value is left behind
    // instead of the automatic one.
    ComponentAppearance::setApplicationAppearance(false);
}

// One key stands for all of them: a single stored warning is enough to enable the button.
TEST_F(SettingsWindowTest, ResetAllWarningsAsksThenClearsTheSevenKeys)
{
    SettingsGeneralView* general = SettingsWindowController::shared().generalContendView;
    windowStore().setValue(QStringLiteral("kRedact"), true);
    general->reloadData();
    // The button was refreshed by reloadData() after the key was written; the order matters, since
    // the pane reads the store at that point.
    EXPECT_FALSE(general->resetWarningButton->properties()->isDisabled);
    prompts->choice = 1;
    general->resetWarningAction(general->resetWarningButton);
    EXPECT_TRUE(windowStore().contains(QStringLiteral("kRedact"))) << "Cancel keeps them";
    prompts->choice = 0;
    general->resetWarningAction(general->resetWarningButton);
    EXPECT_FALSE(windowStore().contains(QStringLiteral("kRedact")));
    // Clearing the keys also refreshes the button, with no further reloadData() from the test.
    EXPECT_TRUE(general->resetWarningButton->properties()->isDisabled);
    ASSERT_EQ(prompts->alerts.size(), 2);
    // The order is part of the check, because the choice is an index into this list.
    EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{"Reset", "Cancel"}));
}

// Follows lists, sliders and check boxes of one pane, and counts three notifications side by side
// to see that each change posts its own.
TEST_F(SettingsWindowTest, DisplayControlsSetTheirSettingAndPostWhatTheyChanged)
{
    SettingsDisplayView* display = SettingsWindowController::shared().displayContendView;
    Heard flow(QStringLiteral("kPDFViewAutoFlowInfoUpdateNotiName"));
    Heard link(QStringLiteral("kPDFViewHighlightLinkUpdateNotiName"));
    Heard form(QStringLiteral("kPDFViewHighlightFormFiledUpdateNotiName"));
    display->reloadData();
    // The zoom list's divider is not counted: its fifth row is 10 %, raw value 3.
    display->zoomSelectView->selectItemAtIndex(4, false);
    display->componentSelectDidSelectWithView(display->zoomSelectView, nullptr);
    EXPECT_EQ(settings().zoomType, 3);
    EXPECT_EQ(windowStore().value(SettingsManager::kZoomTypeKey).toInt(), 3) << "a select stores every setting";
    display->autoTimeSelect->selectItemAtIndex(3, false);
    display->componentSelectDidSelectWithView(display->autoTimeSelect, nullptr);
    // The fourth row stands for 40, and the slider has to move along with the list.
    EXPECT_DOUBLE_EQ(settings().autoScrollTimeInterval, 40);
    // The slider runs from 1 to 100, so 40 sits at (40 - 1) / (100 - 1) = 39/99, about 0.394.
    EXPECT_NEAR(display->autoTimeSlider->properties()->percent, 39.0 / 99, 1e-9);
    EXPECT_EQ(flow.count, 1);

    // Dragging posts nothing; letting go posts once.
    display->jumpSpaceSlider->properties()->percent = 1.0;
    display->componentSliderDidUpdate(display->jumpSpaceSlider);
    // The far end of the slider is 1000. The setting follows while dragging, before the slider is
    // let go.
    EXPECT_DOUBLE_EQ(settings().autoScrollJumpSpace, 1000);
    display->autoTimeSlider->properties()->percent = 0.37;
    display->componentSliderDidUpdate(display->autoTimeSlider);
    // 0.37 of the way from 1 to 100 is 0.37 * 99 + 1 = 37.63, which the list shows rounded as 38.
    EXPECT_EQ(display->autoTimeSelect->properties()->text, std::optional<QString>(QStringLiteral("38")));
    // Still the one post from the list above, after two slider updates.
    EXPECT_EQ(flow.count, 1);
    display->componentSliderDidUpdateFinish(display->autoTimeSlider);
    EXPECT_EQ(flow.count, 2);

    // The highlight boxes write to the PDF kit's configuration as well as to the store, so both
    // are checked.
    click(display->highlightLinkCheckbox, display, &SettingsDisplayView::highlightAction, false);
    EXPECT_FALSE(TPDFKitConfig::sharedInstance().enableLinkFieldHighlight());
    EXPECT_EQ(windowStore().value(SettingsManager::kHighlightLinkKey).toBool(), false);
    click(display->highlightFormCheckbox, display, &SettingsDisplayView::highlightAction, true);
    EXPECT_TRUE(TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
    // Checked after both clicks, so a box that posted the other's notification would give a 2
    // here.
    EXPECT_EQ(link.count, 1);
    EXPECT_EQ(form.count, 1);
    click(display->showQuickCheckbox, display, &SettingsDisplayView::propertyPanelAction, false);
    EXPECT_FALSE(settings().showQuickActionBar);
    settings().resetPageDisplay();
    // The reset of this pane changes memory only, so saving is needed to bring the stored values
    // back too.
    settings().saveAll();
}

// Compares the three resets: page display stays in memory, scan is stored at once, and Reset All
// covers several panes and saves.
TEST_F(SettingsWindowTest, ResetAndResetAllAskFirstAndResetTheirPanes)
{
    SettingsWindowController& controller = SettingsWindowController::shared();
    controller.showWindow();
    controller.settingTypeChoosed(controller.displayView);
    // Set directly in the singleton, so the pane's controls play no part; 4 differs from the
    // default 1.
    settings().layoutType = 4;
    prompts->choice = 1;
    controller.resetButtonClicked(controller.resetButton);
    EXPECT_EQ(settings().layoutType, 4) << "Cancel changes nothing";
    prompts->choice = 0;
    // With the key removed, its absence after the reset shows that the reset wrote nothing.
    windowStore().remove(SettingsManager::kLayoutTypeKey);
    controller.resetButtonClicked(controller.resetButton);
    EXPECT_EQ(settings().layoutType, 1);
    EXPECT_FALSE(windowStore().contains(SettingsManager::kLayoutTypeKey)) << "a pane's reset stays in memory";
    ASSERT_EQ(prompts->alerts.size(), 2);
    EXPECT_EQ(prompts->alerts[1].message, QStringLiteral("Reset"));
    EXPECT_EQ(prompts->alerts[1].style, orlo::AlertRequest::Style::Critical);

    controller.settingTypeChoosed(controller.scanView);
    settings().settingsScannedDocument = false;
    // The choice is still 0, so this alert is confirmed too.
    controller.resetButtonClicked(controller.resetButton);
    EXPECT_EQ(windowStore().value(SettingsManager::kScannedDocumentKey).toBool(), true);

    // One changed value from each of two panes, and a trust list setting that has to survive.
    settings().layoutType = 3;
    settings().fileListCount = 33;
    settings().loadEUTLCertificates = true;
    controller.resetButtonClicked(controller.resetAllButton);
    EXPECT_EQ(prompts->alerts.last().message, QStringLiteral("Reset All Warnings"));
    EXPECT_EQ(settings().fileListCount, 10);
    EXPECT_EQ(windowStore().value(SettingsManager::kLayoutTypeKey).toInt(), 1) << "Reset All saves at once";
    EXPECT_TRUE(settings().loadEUTLCertificates) << "the trust lists are not touched";
    EXPECT_TRUE(QTest::qWaitFor([&] { return loginEnabled.load(); }, 5000)) << "the login item is turned on";
    // Reset All leaves this setting alone, so the test has to clear it itself.
    settings().loadEUTLCertificates = false;
}

TEST_F(SettingsWindowTest, TheScannedSwitchIsStoredAtOnce)
{
    SettingsScannedView* scanned = SettingsWindowController::shared().scannedContendView;
    scanned->reloadData();
    SettingsPaneParts::setOn(scanned->scannedCheckbox, false);
    // The action takes no box; the pane reads its own check box, which therefore has to be set
    // first.
    scanned->checkboxAction();
    EXPECT_FALSE(settings().settingsScannedDocument);
    EXPECT_EQ(windowStore().value(SettingsManager::kScannedDocumentKey).toBool(), false);
    // Switching back on through the same path also restores the stored value for later tests.
    SettingsPaneParts::setOn(scanned->scannedCheckbox, true);
    scanned->checkboxAction();
}

// The profile is three functions over local variables: read, write, and the name of a signed-in
// member if there is one. Counting the writes shows when a save is skipped.
TEST_F(SettingsWindowTest, IdentityEditsReachTheProfileOnlyWhenTheyChangeIt)
{
    SettingsIdentityFields stored{QStringLiteral("Grace"), QString(), QStringLiteral("Navy"), QString(), QString()};
    int writes = 0;
    std::optional<QString> member;
    SettingsIdentityView::setProfile({[&] { return stored; }, [&](const SettingsIdentityFields& f) { stored = f; ++writes; },
                                      [&] { return member; }});
    SettingsIdentityView* identity = SettingsWindowController::shared().identityContendView;
    identity->setUp();
    EXPECT_EQ(identity->nameItemView.input->properties()->text, QStringLiteral("Grace"));
    // A member signed in while the profile still holds the system's name: the member's name.
    member = QStringLiteral("Member Name");
    // The member's name wins only while the stored name equals the account's name; a different
    // name counts as the user's own and is kept, as the next check shows.
    stored.fullName = ZQTools::accountFullName();
    EXPECT_EQ(SettingsIdentityView::identityUserName(), QStringLiteral("Member Name"));
    stored.fullName = QStringLiteral("Grace");
    EXPECT_EQ(SettingsIdentityView::identityUserName(), QStringLiteral("Grace")) << "a name of the user's own";
    member.reset();
    // The end of editing is reported, but the text still equals the stored value, so no write
    // follows.
    identity->componentInputDidEndEditing(identity->organizationNameItemView.input);
    EXPECT_EQ(writes, 0) << "an unchanged field saves nothing";
    identity->emailItemView.input->properties()->text = QStringLiteral("not an address");
    identity->componentInputDidEndEditing(identity->emailItemView.input);
    EXPECT_EQ(writes, 1);
    // The text is stored as typed; the field does not check that it looks like an address.
    EXPECT_EQ(stored.email, QStringLiteral("not an address"));
    identity->resetIdentity();
    // One write for the whole reset, not one for each field.
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(stored.fullName.isEmpty() && stored.organizeName.isEmpty() && stored.email.isEmpty());
    // The name field shows a fallback while the stored name stays empty, so the field's text must
    // not be taken for the stored value.
    EXPECT_EQ(identity->nameItemView.input->properties()->text, QStringLiteral("OrloPDF"));
    identity->resetIdentity();
    EXPECT_EQ(writes, 2) << "a reset of empty fields saves nothing";
    EXPECT_EQ(identity->titleItemView.titleLabel->text(), QStringLiteral("Title:"));
}

namespace {
// Trust lists whose server answers when the test says so.
class LateTrustLists : public SettingsTrustLists {
public:
    void reloadCertificateInfo() override {}
    void applyTrustSettings() override { ++applied; }
    // Returns without answering and keeps both functions, so the test decides when progress and
    // answer arrive. The kind of list is ignored, and a second update replaces the functions of
    // the first.
    void update(Kind, std::function<void(double)> progress, std::function<void(Answer)> answer) override
    {
        pendingProgress = std::move(progress);
        pending = std::move(answer);
    }
    void cancel() override { ++cancelled; }
    std::function<void(double)> pendingProgress;
    std::function<void(Answer)> pending;
    // Counts calls only; the test compares it to see that a switched box is applied once.
    int applied = 0;
    int cancelled = 0;
};
}  // namespace

// Takes the update through success, failure, cancelling and running out of time, all on one pane,
// so each part starts from a pane that is no longer downloading.
TEST_F(SettingsWindowTest, UpdateNowWaitsForTheServersAnswerAndReportsIt)
{
    LateTrustLists* lists = nullptr;
    // The pane owns the lists; the test keeps a plain pointer, which is good only while the pane
    // lives.
    SettingsCertificateView::setTrustListsFactory([&lists] {
        auto made = std::make_unique<LateTrustLists>();
        lists = made.get();
        return made;
    });
    // Builds a pane of its own instead of using the window's, because the factory is asked while a
    // pane is being made, as the check below requires.
    std::unique_ptr<SettingsCertificateView> pane(ZQWindowContentBaseView::create<SettingsCertificateView>());
    ASSERT_TRUE(lists);

    click(pane->oatlCheckbox, pane.get(), &SettingsCertificateView::checkboxAction, true);
    EXPECT_TRUE(settings().loadOATLCertificates);
    EXPECT_FALSE(settings().loadEUTLCertificates);
    EXPECT_EQ(windowStore().value(SettingsManager::kOATLKey).toBool(), true);
    EXPECT_EQ(lists->applied, 1);

    pane->buttonClicked(pane->oatlButton);
    EXPECT_TRUE(pane->isDownloading());
    EXPECT_TRUE(prompts->alerts.isEmpty()) << "no word before the server answered";
    // Progress alone must not end the download; only the answer does.
    lists->pendingProgress(0.5);
    lists->pending(SettingsTrustLists::Answer{true, false, false, QString()});
    EXPECT_FALSE(pane->isDownloading());
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, QStringLiteral("Trusted certificate lists updated successfully!"));

    // A failure offers Retry, which asks again.
    prompts->choice = 1;
    // Button 1 is OK here, so the failure ends this update instead of starting another.
    pane->buttonClicked(pane->eutlButton);
    lists->pending(SettingsTrustLists::Answer{false, false, false, QStringLiteral("offline")});
    EXPECT_EQ(prompts->alerts.last().message, QStringLiteral("Update Failed"));
    EXPECT_EQ(prompts->alerts.last().informativeText, QStringLiteral("offline")) << "it says why";
    EXPECT_EQ(prompts->alerts.last().buttons, (QStringList{"Retry", "OK"}));

    // Cancelled from the sheet: no alert, and a late answer is not shown.
    pane->buttonClicked(pane->eutlButton);
    pane->cancelDownload();
    EXPECT_EQ(lists->cancelled, 1);
    const int asked = int(prompts->alerts.size());
    // The fake still holds the cancelled request's function, so calling it now plays a server that
    // answers too late.
    lists->pending(SettingsTrustLists::Answer{true, false, false, QString()});
    EXPECT_EQ(prompts->alerts.size(), asked);

    // No answer within the time limit: the update failed.
    SettingsCertificateView::timeLimitMs() = 50;
    pane->buttonClicked(pane->oatlButton);
    // Nothing calls the pending answer this time, so only the 50 ms limit can end the download;
    // the 5 seconds are just the longest the test will wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->isDownloading(); }, 5000));
    EXPECT_EQ(prompts->alerts.last().message, QStringLiteral("Update Failed"));
    EXPECT_EQ(prompts->alerts.last().informativeText, QStringLiteral("The server did not answer in time."));
    // The limit is one value reached by reference and shared by the panes, so it has to be put
    // back.
    SettingsCertificateView::timeLimitMs() = 60000;

    click(pane->oatlCheckbox, pane.get(), &SettingsCertificateView::checkboxAction, false);
    // The factory captures a local variable of this test, so it must not be left for panes made
    // later.
    SettingsCertificateView::setTrustListsFactory(nullptr);
}
