/*
 * Holds the general preferences: appearance, author, startup, auto-save, language, warnings,
 * passwords and fonts. initContentView builds the widgets and ends in setUp, which gives them
 * their property records and texts; reloadData and refreshAppearanceInfo then show the state held
 * by SettingsManager. The handlers write back to it and, for several settings, to SettingsStore as
 * well. The login item is the exception: its state is asked of an exchangeable pair of functions
 * away from the main thread, and the checkbox follows when the answer is in.
 */
#include "preferences/SettingsPanes.h"

#include "preferences/SettingsManager.h"
#include "preferences/SettingsPaneParts.h"
#include "platform/DocumentPrompts.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQLoginItemManager.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "navigation/ComponentDivider.h"

#include <QGridLayout>
#include <QPushButton>
#include <QThreadPool>

namespace {

// One pair of functions for the whole process, returned by reference so that setLoginItem can
// replace it. The default pair looks up ZQLoginItemManager when it is called, not when the pair is
// made.
SettingsGeneralView::LoginItem& installedLoginItem()
{
    static SettingsGeneralView::LoginItem item{
        [] { return ZQLoginItemManager::shared()->isEnabled(); },
        [](bool on) { return ZQLoginItemManager::shared()->setEnabled(on); },
    };
    return item;
}

// key goes through the string tables; native is appended untranslated, and a null native means
// that nothing is appended.
struct LanguageRow {
    const char* key;
    const char* native;
};
// The position is the number stored as the language, from 0 for the system language to 14 for
// Arabic. Inserting a row in the middle would give saved numbers another language, and a row at
// the end needs the limit in componentSelectDidSelectWithView raised.
constexpr LanguageRow kLanguages[] = {
    {"System Language", nullptr}, {"English", "English"},      {"Chinese Simplified", "简体中文"},
    {"Chinese Traditional", "繁體中文"}, {"Dutch", "Nederlands"}, {"French", "Français"},
    {"Spanish", "Español"},       {"German", "Deutsch"},       {"Russian", "Русский"},
    {"Italian", "Italiano"},      {"Japanese", "日本語"},      {"Thai", "Thai"},
    {"Polish", "Polski"},         {"Portuguese", "Português"}, {"Arabic", "Arabic"},
};

}  // namespace

void SettingsGeneralView::setLoginItem(LoginItem item)
{
    installedLoginItem() = std::move(item);
}

// Returns a copy, so work already under way keeps the functions it started with even if
// setLoginItem replaces them meanwhile.
SettingsGeneralView::LoginItem SettingsGeneralView::loginItem()
{
    return installedLoginItem();
}

// Joins the translated name and the language's own: the German row reads as the translation of
// "German" followed by " - Deutsch". fromUtf8 is needed because the native names go beyond
// Latin-1.
QStringList SettingsGeneralView::languageItemTexts()
{
    QStringList texts;
    for (const LanguageRow& row : kLanguages) {
        QString text = appLocalizedString(QString::fromUtf8(row.key));
        if (row.native)
            text += QStringLiteral(" - ") + QString::fromUtf8(row.native);
        texts.append(text);
    }
    return texts;
}

SettingsGeneralView::SettingsGeneralView(QWidget* parent) : ZQWindowContentBaseView(parent)
{
    setObjectName(QStringLiteral("SettingsGeneralView"));
}

// Lays out titles in the left column and controls in the right. setUp has to come last, since it
// and the methods it calls use the widgets without checking for null.
void SettingsGeneralView::initContentView()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 24, 32, 24);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    grid->setColumnMinimumWidth(0, 150);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Leaves row as it is, so that the control added next lands beside the title; that call then
    // advances it.
    const auto title = [&](QLabel*& label) {
        label = SettingsPaneParts::label(this);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(label, row, 0);
    };

    title(appearanceLabel);
    auto* choices = new QWidget(this);
    auto* choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(16);
    const auto choice = [&](QPushButton*& button, QLabel*& caption) {
        auto* column = new QVBoxLayout;
        button = new QPushButton(choices);
        button->setFixedSize(96, 64);
        button->setCheckable(true);
        // button refers to the member that was passed in, such as lightButton, and not to a local
        // variable. The captured reference therefore still holds when the click comes, long after
        // this lambda has returned.
        connect(button, &QPushButton::clicked, this, [this, &button] { appearanceAction(button); });
        caption = SettingsPaneParts::label(choices);
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addWidget(caption);
        choiceRow->addLayout(column);
    };
    choice(lightButton, lightLabel);
    choice(darkButton, darkLabel);
    choice(autoButton, autoLabel);
    choiceRow->addStretch();
    grid->addWidget(choices, row++, 1);

    title(authorLabel);
    authorInputView = new ComponentInput(this);
    authorInputView->setFixedHeight(28);
    authorInputView->setMaximumWidth(360);
    grid->addWidget(authorInputView, row++, 1);

    title(defaultSettingLabel);
    auto* defaults = new QWidget(this);
    auto* defaultColumn = new QVBoxLayout(defaults);
    defaultColumn->setContentsMargins(0, 0, 0, 0);
    defaultColumn->setSpacing(10);
    defaultPDFViewerCheckbox = SettingsPaneParts::checkBox(defaults, this, [this](ComponentCheckBox* s) { defaultSettingAction(s); });
    // The login checkbox has a handler of its own because its change is made in the background,
    // while the other three boxes share defaultSettingAction.
    appLaunchForLoginCheckBox = SettingsPaneParts::checkBox(defaults, this, [this](ComponentCheckBox*) { appLaunchForLoginAction(); });
    reopenFileCheckBox = SettingsPaneParts::checkBox(defaults, this, [this](ComponentCheckBox* s) { defaultSettingAction(s); });
    for (ComponentCheckBox* box : {defaultPDFViewerCheckbox, appLaunchForLoginCheckBox, reopenFileCheckBox})
        defaultColumn->addWidget(box);
    auto* autosaveRow = new QHBoxLayout;
    autosaveCheckBox = SettingsPaneParts::checkBox(defaults, this, [this](ComponentCheckBox* s) { defaultSettingAction(s); });
    defaultColumn->addWidget(autosaveCheckBox);
    autosaveInputNumberView = new ComponentInputNumber(defaults);
    autosaveInputNumberView->setFixedSize(96, 28);
    autosaveLabel = SettingsPaneParts::label(defaults);
    // Indents the minutes field, so that it reads as part of the auto-save checkbox above it.
    autosaveRow->addSpacing(24);
    autosaveRow->addWidget(autosaveInputNumberView);
    autosaveRow->addWidget(autosaveLabel);
    autosaveRow->addStretch();
    defaultColumn->addLayout(autosaveRow);
    auto* listRow = new QHBoxLayout;
    filelistLabel = SettingsPaneParts::label(defaults);
    filelistInputNumberView = new ComponentInputNumber(defaults);
    filelistInputNumberView->setFixedSize(96, 28);
    filelistSubLabel = SettingsPaneParts::label(defaults);
    listRow->addWidget(filelistLabel);
    listRow->addWidget(filelistInputNumberView);
    listRow->addWidget(filelistSubLabel);
    listRow->addStretch();
    defaultColumn->addLayout(listRow);
    grid->addWidget(defaults, row++, 1);

    title(languageLabel);
    languageSelectView = new ComponentSelect(this);
    languageSelectView->setFixedHeight(28);
    languageSelectView->setMaximumWidth(360);
    grid->addWidget(languageSelectView, row++, 1);

    sepDividerView = new ComponentDivider(this);
    sepDividerView->setFixedHeight(1);
    grid->addWidget(sepDividerView, row++, 0, 1, 2);

    title(resetWarningLabel);
    resetWarningButton = new ComponentButton(this);
    resetWarningButton->setTarget(this, [this](ComponentButton* s) { resetWarningAction(s); });
    grid->addWidget(resetWarningButton, row++, 1, Qt::AlignLeft);

    title(savePasswordLabel);
    auto* radios = new QWidget(this);
    auto* radioRow = new QHBoxLayout(radios);
    radioRow->setContentsMargins(0, 0, 0, 0);
    radioRow->setSpacing(16);
    const auto radio = [&] {
        ComponentRadio* r = SettingsPaneParts::radio(radios, this, [this](ComponentRadio* s) { savePWClicked(s); });
        radioRow->addWidget(r);
        return r;
    };
    savePWAskRadio = radio();
    savePWAlwaysRadio = radio();
    savePWNeverRadio = radio();
    radioRow->addStretch();
    grid->addWidget(radios, row++, 1);

    title(fontLabel);
    embedFontsCheckbox = SettingsPaneParts::checkBox(this, this, [this](ComponentCheckBox* s) { checkboxAction(s); });
    grid->addWidget(embedFontsCheckbox, row++, 1);
    // The empty row below the last control takes up the spare height and keeps the rest at the
    // top.
    grid->setRowStretch(row, 1);
    setUp();
}

// Creates the property records first, because reloadData at the end changes their fields in place.
// The texts of the form labels must also be set before updateUIThemeColor, which styles those
// labels with whatever text they hold.
void SettingsGeneralView::setUp()
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    authorInputView->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, true, false,
        appLocalizedString(QStringLiteral("Author")), std::nullopt, settings.author(), ComponentTextAlignment::left,
        true, std::nullopt, std::nullopt, false));
    authorInputView->delegate = this;

    SettingsPaneParts::setCheck(defaultPDFViewerCheckbox, "Set Orlo PDF as the default PDF viewer", settings.defaultPDFViewer);
    // Unchecked just until the answer comes: readLoginItem asks for the real state and sets the
    // box later, without holding up the pane.
    SettingsPaneParts::setCheck(appLaunchForLoginCheckBox, "Launch OrloPDF at startup", false);
    readLoginItem();
    SettingsPaneParts::setCheck(reopenFileCheckBox, "Reopen last open files at startup", settings.reopenFileWhenAppStart);
    SettingsPaneParts::setCheck(autosaveCheckBox, "Auto-save Documents Time Interval", settings.autoSaveFile, 340);

    // Both number fields differ in their limits, text and disabled state alone. The limits are
    // those that componentInputNumberDidValueChanged checks again before it records a value, so
    // the two places must be changed together.
    const auto numberRecord = [](bool disabled, int minimum, int maximum, const QString& text) {
        return std::make_shared<ComponentInputNumberProperty>(
            ComponentTextAlignment::left, ComponentSize::s, ComponentState::normal, false, false, disabled, false,
            std::nullopt, false, std::nullopt, minimum, maximum, text, false, inputNumberValueType::integer, true);
    };
    // The minutes can be edited just while auto-save is on; reloadData repeats this rule after the
    // checkbox changes.
    autosaveInputNumberView->setProperties(numberRecord(!settings.autoSaveFile, 5, 99, settings.autoSaveMinutes()));
    autosaveInputNumberView->delegate = this;
    autosaveLabel->setText(appLocalizedString(QStringLiteral("minute(s)")) + QStringLiteral("(5-99)"));
    filelistLabel->setText(appLocalizedString(QStringLiteral("Documents in recently used list:")));
    filelistInputNumberView->setProperties(numberRecord(false, 10, 50, QString::number(settings.fileListCount)));
    filelistInputNumberView->delegate = this;
    filelistSubLabel->setText(QStringLiteral("(10-50)"));

    SettingsPaneParts::fillSelect(languageSelectView, QStringLiteral("English"), languageItemTexts());
    languageSelectView->delegate = this;
    sepDividerView->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1));

    resetWarningLabel->setText(appLocalizedString(QStringLiteral("Reset All Warnings")) + QLatin1Char(':'));
    SettingsPaneParts::applyButton(resetWarningButton, SettingsPaneParts::buttonRecord(componentButtonType::default_, ComponentSize::s,
                                                                      appLocalizedString(QStringLiteral("Reset"))));
    savePasswordLabel->setText(appLocalizedString(QStringLiteral("Save passwords in Keychain:")));
    SettingsPaneParts::setCheck(savePWAskRadio, "Ask", false);
    SettingsPaneParts::setCheck(savePWAlwaysRadio, "Always", false);
    SettingsPaneParts::setCheck(savePWNeverRadio, "Never", false);
    // The checkbox for embedding fonts gets its text in this call and not above.
    updateUIThemeColor();
    reloadData();
}

// Shows the recorded settings without touching texts or item lists. The login checkbox is left out
// because its state lies outside SettingsManager and is read by readLoginItem.
void SettingsGeneralView::reloadData()
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    authorInputView->properties()->text = settings.author();
    authorInputView->reloadData();
    SettingsPaneParts::setOn(defaultPDFViewerCheckbox, settings.defaultPDFViewer);
    SettingsPaneParts::setOn(reopenFileCheckBox, settings.reopenFileWhenAppStart);
    SettingsPaneParts::setOn(autosaveCheckBox, settings.autoSaveFile);
    autosaveInputNumberView->properties()->text = settings.autoSaveMinutes();
    // The record is changed in place and then handed back to the field, so that the field takes up
    // the new text and the disabled state together.
    autosaveInputNumberView->properties()->isDisabled = !settings.autoSaveFile;
    autosaveInputNumberView->setProperties(autosaveInputNumberView->properties());
    filelistInputNumberView->properties()->text = QString::number(settings.fileListCount);
    filelistInputNumberView->setProperties(filelistInputNumberView->properties());
    languageSelectView->selectItemAtIndex(settings.language, false);
    // Each radio is compared with the one stored value, so setting all three clears the earlier
    // choice.
    SettingsPaneParts::setOn(savePWAskRadio, settings.keychainType == SettingsManager::AskAfterUnlock);
    SettingsPaneParts::setOn(savePWAlwaysRadio, settings.keychainType == SettingsManager::AlwaysSave);
    SettingsPaneParts::setOn(savePWNeverRadio, settings.keychainType == SettingsManager::NeverSave);
    SettingsPaneParts::setOn(embedFontsCheckbox, settings.embedFonts);
    // With no warning keys stored there is nothing to reset, and the button is disabled. This also
    // greys it out after a successful reset, since resetWarningAction ends in this method.
    resetWarningButton->properties()->isDisabled = !settings.hasStoredWarningKeys();
    resetWarningButton->setProperties(resetWarningButton->properties());
    refreshAppearanceInfo();
}

// Reads colours and fonts anew from the theme. The titles are translated again on the way, while
// the form labels keep the text they have.
void SettingsGeneralView::updateUIThemeColor()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor titleColor = library->getComponentColorFromKey(QStringLiteral("colorText/2"));
    const QFont titleFont = library->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    const std::pair<QLabel*, const char*> titles[] = {
        {appearanceLabel, "Appearance"}, {authorLabel, "Author"}, {defaultSettingLabel, "Default Settings"},
        {languageLabel, "Language"}, {fontLabel, "Font"},
    };
    for (const auto& [label, key] : titles)
        SettingsPaneParts::styleLabel(label, appLocalizedString(QString::fromLatin1(key)), titleColor, titleFont);
    const QColor formColor = library->getComponentColorFromKey(QStringLiteral("comp-form/colorText-label"));
    const QFont formFont = library->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    // The three appearance captions may still be empty at this point; refreshAppearanceInfo below
    // writes their text.
    for (QLabel* label : {resetWarningLabel, savePasswordLabel, autosaveLabel, filelistLabel, filelistSubLabel,
                          lightLabel, darkLabel, autoLabel})
        SettingsPaneParts::styleLabel(label, label->text(), formColor, formFont);
    SettingsPaneParts::setCheck(embedFontsCheckbox, "Embed fonts in the file", SettingsManager::sharedInstance().embedFonts);
    languageSelectView->reloadData();
    refreshAppearanceInfo();
}

// Draws the three appearance buttons from the recorded mode. It sets the checked state outright
// because a checkable button toggles itself when clicked: a click on the mode already chosen would
// otherwise leave it unchecked.
void SettingsGeneralView::refreshAppearanceInfo()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    const qreal radius = library->numberFromKey(QStringLiteral("radius/m")).value_or(8);
    const QColor chosen = library->getComponentColorFromKey(QStringLiteral("colorPrimary/base"));
    const int mode = SettingsManager::sharedInstance().appearance;
    // The fill for Auto is a gradient whose stops lie at 0.49 and 0.51, close enough to look like
    // a light half beside a dark half.
    const struct {
        QPushButton* button;
        QLabel* label;
        const char* key;
        const char* fill;
        int mode;
    } choices[] = {
        {lightButton, lightLabel, "Light", "#F5F6F8", SettingsManager::Light},
        {darkButton, darkLabel, "Dark", "#2B2D31", SettingsManager::Dark},
        {autoButton, autoLabel, "Auto", "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.49 #F5F6F8, stop:0.51 #2B2D31)", SettingsManager::FollowSystem},
    };
    for (const auto& c : choices) {
        c.label->setText(appLocalizedString(QString::fromLatin1(c.key)));
        c.button->setChecked(c.mode == mode);
        // The border is 2px wide in both cases and merely transparent when the mode is not chosen,
        // so the button's inside does not shift when the choice moves.
        c.button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: %2px; border: 2px solid %3; }")
                                    .arg(QString::fromLatin1(c.fill))
                                    .arg(radius)
                                    .arg(c.mode == mode ? chosen.name() : QStringLiteral("transparent")));
    }
}

// Records the author as typed. It runs when the pane closes and also when editing of the field
// ends, so it must stay harmless to repeat; before the field has been built it does nothing.
void SettingsGeneralView::close()
{
    if (authorInputView && authorInputView->properties())
        SettingsManager::sharedInstance().setAuthor(authorInputView->properties()->text);
}

void SettingsGeneralView::appearanceAction(QPushButton* sender)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    // A sender that is neither the light nor the dark button counts as following the system.
    const int mode = sender == lightButton ? SettingsManager::Light
                     : sender == darkButton ? SettingsManager::Dark
                                            : SettingsManager::FollowSystem;
    // Compared before the setting is overwritten. Choosing the current mode again skips the
    // restyling and the notification, but the buttons are still refreshed to undo the click's own
    // toggle.
    const bool changed = mode != settings.appearance;
    settings.appearance = mode;
    if (changed) {
        // The setting is already updated here, so code that runs because of this call or the
        // notification reads the new mode.
        SettingsManager::applyAppearance(mode);
        orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    }
    refreshAppearanceInfo();
}

void SettingsGeneralView::defaultSettingAction(ComponentCheckBox* sender)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const bool on = SettingsPaneParts::isOn(sender);
    // The default viewer goes through setDefaultViewer, whereas the other two settings are written
    // to the store here.
    if (sender == defaultPDFViewerCheckbox) {
        settings.defaultPDFViewer = on;
        settings.setDefaultViewer(on);
    } else if (sender == reopenFileCheckBox) {
        settings.reopenFileWhenAppStart = on;
        store.setValue(SettingsManager::kReopenFileKey, on);
    } else if (sender == autosaveCheckBox) {
        settings.autoSaveFile = on;
        store.setValue(SettingsManager::kAutoSaveFileKey, on);
        // Needed to enable or disable the minutes field along with the checkbox; the other two
        // boxes have no control that depends on them.
        reloadData();
    }
}

// Asks for the state in the first function and shows it in the second. The first works on a copy
// of the pair and touches no widget, and an empty isEnabled counts as off. The pane may be closed
// before the answer arrives, which the QPointer reveals.
void SettingsGeneralView::readLoginItem()
{
    QPointer<SettingsGeneralView> self(this);
    const LoginItem item = loginItem();
    SettingsPaneParts::offMainThread([item] { return item.isEnabled && item.isEnabled(); }, [self](bool on) {
        if (self)
            SettingsPaneParts::setOn(self->appLaunchForLoginCheckBox, on);
    });
}

void SettingsGeneralView::appLaunchForLoginAction()
{
    // Read now, because the function that does the work must not touch the checkbox.
    const bool wanted = SettingsPaneParts::isOn(appLaunchForLoginCheckBox);
    QPointer<SettingsGeneralView> self(this);
    const LoginItem item = loginItem();
    // The box shows what the desktop has once the entry is written (or could not be).
    SettingsPaneParts::offMainThread(
        [item, wanted] {
            if (item.setEnabled)
                item.setEnabled(wanted);
            // Asks again instead of taking the wish for the result: if the box was ticked but the
            // entry could not be written, this gives false and the tick is removed.
            return item.isEnabled && item.isEnabled();
        },
        [self](bool on) {
            if (self)
                SettingsPaneParts::setOn(self->appLaunchForLoginCheckBox, on);
        });
}

// Records the choice that belongs to the pressed radio. reloadData then clears the other two, and
// an unknown sender leaves the setting as it was.
void SettingsGeneralView::savePWClicked(ComponentRadio* sender)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    if (sender == savePWAskRadio)
        settings.keychainType = SettingsManager::AskAfterUnlock;
    else if (sender == savePWAlwaysRadio)
        settings.keychainType = SettingsManager::AlwaysSave;
    else if (sender == savePWNeverRadio)
        settings.keychainType = SettingsManager::NeverSave;
    reloadData();
}

// Memory and store are written together, and synchronize asks the store to save without delay. No
// reload is needed, as no other control depends on this one.
void SettingsGeneralView::checkboxAction(ComponentCheckBox* sender)
{
    if (sender != embedFontsCheckbox)
        return;
    SettingsManager& settings = SettingsManager::sharedInstance();
    settings.embedFonts = SettingsPaneParts::isOn(sender);
    orlo::SettingsStore::standard().setValue(SettingsManager::kEmbedFontsKey, settings.embedFonts);
    orlo::SettingsStore::standard().synchronize();
}

// Asks before forgetting the stored warning answers. Reset is the first button and so answer 0;
// another number leaves everything alone.
void SettingsGeneralView::resetWarningAction(ComponentButton*)
{
    QPointer<SettingsGeneralView> self(this);
    settingsAlert(int(orlo::AlertRequest::Style::Warning), appLocalizedString(QStringLiteral("Reset All Warnings")),
                  {appLocalizedString(QStringLiteral("Reset")), appLocalizedString(QStringLiteral("Cancel"))},
                  [self](int answer) {
                      if (answer != 0)
                          return;
                      // Clearing does not need the pane, so it happens even if the pane was closed
                      // while the question was open. Just the refresh depends on self.
                      SettingsManager::sharedInstance().clearWarningKeys();
                      if (self)
                          self->reloadData();
                  });
}

// A press on a free part of the pane takes the focus away from the field being edited. focusWidget
// is null when nothing in the window has the focus, and then there is nothing to do.
void SettingsGeneralView::mousePressEvent(QMouseEvent* event)
{
    ZQWindowContentBaseView::mousePressEvent(event);
    if (QWidget* editing = window()->focusWidget())
        editing->clearFocus();
}

// The number fields report through a method of their own, so just the author is saved here.
void SettingsGeneralView::componentInputDidEndEditing(ComponentInput* inputView)
{
    if (inputView == authorInputView)
        close();
}

// Records a number if the text is a whole number within the limits and otherwise keeps the last
// good value. When typing 15 for the minutes, the first "1" is below 5 and is ignored, and "15" is
// then recorded. The value is not clamped: 120 does not become 99.
void SettingsGeneralView::componentInputNumberDidValueChanged(ComponentInputNumber* inputNumber)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    bool ok = false;
    const int value = inputNumber->properties()->text.trimmed().toInt(&ok);
    if (inputNumber == autosaveInputNumberView) {
        // The minutes are kept as text, and writing the parsed number back removes blanks or
        // leading zeros: " 07" is recorded as "7".
        if (ok && value >= 5 && value <= 99)
            settings.setAutoSaveMinutes(QString::number(value));
    } else if (inputNumber == filelistInputNumberView) {
        if (ok && value >= 10 && value <= 50) {
            settings.fileListCount = value;
            orlo::SettingsStore::standard().setValue(SettingsManager::kFileListCountKey, value);
        }
    }
}

void SettingsGeneralView::componentSelectDidSelectWithView(ComponentSelect* view, std::shared_ptr<ComponentMenuitemProperty>)
{
    if (view != languageSelectView)
        return;
    const int index = view->indexOfSelect();
    SettingsManager& settings = SettingsManager::sharedInstance();
    // 14 is the last position in kLanguages. Choosing the current language again is ignored too,
    // which spares the listeners a needless rebuild of their texts.
    if (index < 0 || index > 14 || index == settings.language)
        return;
    // Setting and store are updated before the notification, so listeners that fetch their texts
    // anew already find the new language.
    settings.language = index;
    orlo::SettingsStore::standard().setValue(SettingsManager::kLanguageKey, index);
    orlo::NotificationCenter::defaultCenter().post(SettingsManager::kLanguageChangedNotification);
}
