/*
 * Lets the user choose page layout, zoom, side panels, highlighting and auto scroll.
 * initContentView creates the widgets, setUpControls and setTitleUI give them texts, and
 * reloadData sets them from SettingsManager and, for the highlights, from TPDFKitConfig. A user
 * action takes the opposite way: its handler writes the setting, posts a notification where views
 * must follow, and calls reloadData, so the controls show what was recorded. Lists are tied to
 * settings by position, so the order of the text arrays is part of the meaning of the values.
 */
#include "preferences/SettingsPanes.h"

#include "config/TPDFKitConfig.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsPaneParts.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include "controls/ComponentCheckBox.h"

#include <QGridLayout>

#include <algorithm>
#include <cmath>

namespace {

// The position is the value of layoutType, 0 to 5. Reordering changes what a recorded number
// means, and a new entry also needs the upper bound in componentSelectDidSelectWithView raised.
const char* const kLayouts[] = {"Single Page", "Single Page Continuous", "Two Pages",
                                "Two Pages Continuous", "Book Mode", "Book Mode Continuous"};
// The blank fourth entry is the divider. It takes list index 3 but has no zoomType, so entries
// after it sit one higher in the list than in the setting: "10%" is at index 4 and is zoomType 3.
const char* const kZooms[] = {"Fit Width", "Fit Height", "Actual Size", " ", "10%", "25%", "50%",
                              "75%", "100%", "150%", "200%", "400%", "800%"};
// The position is the value of defaultOpen, 0 to 3.
const char* const kPanels[] = {"Thumbnails", "Outline", "Bookmarks", "Annotations"};
// These are presets, not the full set of values: the sliders can give numbers between them, which
// showWhole then writes into the select as text.
const QStringList kIntervals = {"5", "10", "20", "40", "50", "100"};
const QStringList kDistances = {"10", "50", "100", "200", "500", "1000"};

// As the annotation layer's bulk setters do without a view: the key, then the kit's switch; the
// document views redraw when they hear the notification.
void storeHighlight(const QString& key, bool on, void (TPDFKitConfig::*apply)(bool))
{
    // reloadData reads the kit and not the store, so without the last step here the checkbox would
    // fall back to its old state.
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(key, on);
    store.synchronize();
    (TPDFKitConfig::sharedInstance().*apply)(on);
}

// Listeners find the notification by this exact text, so a name passed here must match theirs
// letter for letter.
void post(const char* name)
{
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

// The divider's blank is copied as it is and not looked up as a translation key.
QStringList localized(const char* const* keys, size_t count)
{
    QStringList texts;
    for (size_t i = 0; i < count; ++i)
        texts.append(QLatin1String(keys[i]) == QLatin1String(" ") ? QStringLiteral(" ")
                                                                    : appLocalizedString(QString::fromLatin1(keys[i])));
    return texts;
}

// The select shows a whole number of seconds or points ("%.0f").
void showWhole(ComponentSelect* select, double value)
{
    // The text is rounded but the setting keeps its fraction: an interval of 20.8 is shown as "21"
    // and stays 20.8.
    const QString text = QString::number(std::round(value), 'f', 0);
    select->properties()->text = text;
    select->reloadData();
    select->resetText(text);
}

}  // namespace

QStringList SettingsDisplayView::layoutItemTexts()
{
    return localized(kLayouts, std::size(kLayouts));
}

QStringList SettingsDisplayView::zoomItemTexts()
{
    return localized(kZooms, std::size(kZooms));
}

SettingsDisplayView::SettingsDisplayView(QWidget* parent) : ZQWindowContentBaseView(parent)
{
    setObjectName(QStringLiteral("SettingsDisplayView"));
}

// Lays everything out in four columns, with row as the running position that the lambdas share.
// The three calls at the end need all the widgets to exist, and reloadData must be the last of
// them because setUpControls leaves placeholder states behind.
void SettingsDisplayView::initContentView()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 24, 32, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(3, 1);
    int row = 0;
    const auto heading = [&](QLabel*& label) {
        label = SettingsPaneParts::label(this);
        grid->addWidget(label, row++, 0, 1, 4);
    };
    // Does not advance row, unlike heading and check, because a select shares its row with the
    // label or radio before it. The caller moves on afterwards.
    const auto select = [&](int column) {
        auto* made = new ComponentSelect(this);
        made->setFixedSize(200, 28);
        made->delegate = this;
        grid->addWidget(made, row, column);
        return made;
    };
    const auto check = [&](auto action) {
        ComponentCheckBox* box = SettingsPaneParts::checkBox(this, this, action);
        grid->addWidget(box, row++, 0, 1, 4);
        return box;
    };

    heading(layoutZoomLabel);
    layoutLabel = SettingsPaneParts::label(this);
    grid->addWidget(layoutLabel, row, 0);
    layoutSelectView = select(1);
    ++row;
    zoomLabel = SettingsPaneParts::label(this);
    grid->addWidget(zoomLabel, row, 0);
    zoomSelectView = select(1);
    ++row;

    heading(leftSideLabel);
    const auto radio = [&] {
        ComponentRadio* made = SettingsPaneParts::radio(this, this, [this](ComponentRadio* s) { leftSidePanelAction(s); });
        return made;
    };
    defaultOpenRadio = radio();
    grid->addWidget(defaultOpenRadio, row, 0);
    defaultOpenSelectView = select(1);
    ++row;
    // The loop runs over the addresses of the members, so each new radio is stored in its own
    // member.
    for (ComponentRadio** r : {&remeberLastRadio, &hideLeftSideRadio, &prioritizeOutlineRadio}) {
        *r = radio();
        grid->addWidget(*r, row++, 0, 1, 4);
    }

    heading(propertyPanelLabel);
    autoExpandPropertyPanelCheckbox = check([this](ComponentCheckBox* s) { propertyPanelAction(s); });
    showQuickCheckbox = check([this](ComponentCheckBox* s) { propertyPanelAction(s); });

    heading(highlightLabel);
    highlightLinkCheckbox = check([this](ComponentCheckBox* s) { highlightAction(s); });
    highlightFormCheckbox = check([this](ComponentCheckBox* s) { highlightAction(s); });

    heading(autoScrolllabel);
    const auto sliderRow = [&](QLabel*& label, ComponentSlider*& slider, ComponentSelect*& choice, QLabel*& unit) {
        label = SettingsPaneParts::label(this);
        grid->addWidget(label, row, 0);
        slider = new ComponentSlider(this);
        slider->setFixedSize(200, 24);
        slider->delegate = this;
        grid->addWidget(slider, row, 1);
        choice = select(2);
        choice->setFixedWidth(96);
        unit = SettingsPaneParts::label(this);
        grid->addWidget(unit, row++, 3);
    };
    sliderRow(timeLabel, autoTimeSlider, autoTimeSelect, timeValueLabel);
    sliderRow(jumpSpaceLabel, jumpSpaceSlider, jumpSpaceSelect, jumpSpaceValueLabel);
    // row now points past the last control; giving that empty row the stretch keeps the rows above
    // packed at the top.
    grid->setRowStretch(row, 1);
    setUpControls();
    setTitleUI();
    reloadData();
}

// Fills in translated texts and item lists. The unchecked states and the selected texts are
// placeholders, so reloadData has to follow, as both callers see to.
void SettingsDisplayView::setUpControls()
{
    SettingsPaneParts::fillSelect(layoutSelectView, appLocalizedString(QStringLiteral("Single Page Continuous")), layoutItemTexts());
    SettingsPaneParts::fillSelect(zoomSelectView, appLocalizedString(QStringLiteral("Fit Width")), zoomItemTexts());
    SettingsPaneParts::fillSelect(defaultOpenSelectView, appLocalizedString(QStringLiteral("Thumbnail")),
                                  localized(kPanels, std::size(kPanels)));
    SettingsPaneParts::setCheck(defaultOpenRadio, "Default Show", false);
    SettingsPaneParts::setCheck(remeberLastRadio, "Remember the last open", false);
    SettingsPaneParts::setCheck(hideLeftSideRadio, "Hide left side panel", false);
    SettingsPaneParts::setCheck(prioritizeOutlineRadio, "Show the outline only if outlines are available", false);
    SettingsPaneParts::setCheck(autoExpandPropertyPanelCheckbox, "Auto-expand the right-side properties panel", false);
    autoExpandPropertyPanelCheckbox->properties()->showhelp = true;
    autoExpandPropertyPanelCheckbox->setToolTip(appLocalizedString(QStringLiteral(
        "The properties panel on the right side will automatically be shown when you edit PDF text, images, and "
        "annotations. If you turn this option off, you can click the \"Properties\" icon in the upper right corner to "
        "show the panel. ")));
    SettingsPaneParts::setCheck(showQuickCheckbox, "Show the floating toolbar", false);
    SettingsPaneParts::setCheck(highlightLinkCheckbox, "Highlight Links", false);
    SettingsPaneParts::setCheck(highlightFormCheckbox, "Highlight Form Fields", false);
    // Each slider gets a record of its own. With a shared one, the percent that reloadData writes
    // for the distance would overwrite that of the interval.
    for (ComponentSlider* slider : {autoTimeSlider, jumpSpaceSlider})
        slider->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 1.0));
    SettingsPaneParts::fillSelect(autoTimeSelect, QStringLiteral("5"), kIntervals);
    SettingsPaneParts::fillSelect(jumpSpaceSelect, QStringLiteral("20"), kDistances);
}

// The item lists hold translated text and must be filled anew. The selections survive because the
// settings hold indexes and not texts.
void SettingsDisplayView::updateUILanguage()
{
    setUpControls();
    setTitleUI();
    reloadData();
}

void SettingsDisplayView::setTitleUI()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    const auto style = [library](QLabel* label, const QString& text, const char* color, const char* font) {
        SettingsPaneParts::styleLabel(label, text, library->getComponentColorFromKey(QString::fromLatin1(color)),
                                      library->getFontFromKey(QString::fromLatin1(font)));
    };
    // heading takes a key and translates it, while form takes text that is already translated. The
    // keys of the scroll rows contain their colon; for layout and zoom it is appended.
    const auto heading = [&](QLabel* label, const char* key) {
        style(label, appLocalizedString(QString::fromLatin1(key)), "colorText/2", "mac/body-s-medium");
    };
    const auto form = [&](QLabel* label, const QString& text) {
        style(label, text, "comp-form/colorText-label", "mac/body-s-regular");
    };
    heading(layoutZoomLabel, "Default Layout and Zoom");
    style(layoutLabel, appLocalizedString(QStringLiteral("Page Layout")) + QLatin1Char(':'),
          "comp-field/colorText-filled-nor", "mac/body-s-regular");
    style(zoomLabel, appLocalizedString(QStringLiteral("Zoom")) + QLatin1Char(':'), "comp-field/colorText-filled-nor",
          "mac/body-s-regular");
    heading(leftSideLabel, "Left Side Panel");
    heading(propertyPanelLabel, "Properties Panel");
    heading(highlightLabel, "Highlight");
    heading(autoScrolllabel, "Auto Scroll Options");
    form(timeLabel, appLocalizedString(QStringLiteral("Scroll interval:")));
    form(timeValueLabel, appLocalizedString(QStringLiteral("sec (1~100)")));
    form(jumpSpaceLabel, appLocalizedString(QStringLiteral("Scroll distance:")));
    form(jumpSpaceValueLabel, appLocalizedString(QStringLiteral("px (10~1000)")));
}

// Brings all controls in line with the settings. The handlers rely on it to clear the radios that
// were not pressed and to keep slider and select of a scroll row in step.
void SettingsDisplayView::reloadData()
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    layoutSelectView->selectItemAtIndex(settings.layoutType, false);
    // The zoom list holds a divider after its third item, which no value counts.
    zoomSelectView->selectItemAtIndex(settings.zoomType < 3 ? settings.zoomType : settings.zoomType + 1, false);
    ComponentRadio* const radios[] = {defaultOpenRadio, remeberLastRadio, hideLeftSideRadio, prioritizeOutlineRadio};
    for (int i = 0; i < 4; ++i)
        SettingsPaneParts::setOn(radios[i], settings.leftPanelType == i);
    // The list of panels matters just for the first radio, leftPanelType 0, and is disabled for
    // the other three.
    defaultOpenSelectView->properties()->isDisabled = settings.leftPanelType != 0;
    defaultOpenSelectView->selectItemAtIndex(settings.defaultOpen, false);
    defaultOpenSelectView->setProperties(defaultOpenSelectView->properties());
    SettingsPaneParts::setOn(autoExpandPropertyPanelCheckbox, settings.autoExpandPropertyPanel);
    SettingsPaneParts::setOn(showQuickCheckbox, settings.showQuickActionBar);
    TPDFKitConfig& kit = TPDFKitConfig::sharedInstance();
    SettingsPaneParts::setOn(highlightLinkCheckbox, kit.enableLinkFieldHighlight());
    SettingsPaneParts::setOn(highlightFormCheckbox, kit.enableFormFieldHighlight());
    // Maps 1 to 100 seconds onto 0 to 1: 1 gives 0, 50.5 gives 0.5 and 100 gives 1. The clamp
    // keeps the knob on its track if the setting lies outside that range.
    const double t = settings.autoScrollTimeInterval;
    autoTimeSlider->properties()->percent = std::clamp((t - 1) / 99, 0.0, 1.0);
    autoTimeSlider->reloadData();
    showWhole(autoTimeSelect, t);
    // The same for 10 to 1000: 505 gives 495 / 990, which is 0.5.
    const double d = settings.autoScrollJumpSpace;
    jumpSpaceSlider->properties()->percent = std::clamp((d - 10) / 990, 0.0, 1.0);
    jumpSpaceSlider->reloadData();
    showWhole(jumpSpaceSelect, d);
}

void SettingsDisplayView::leftSidePanelAction(ComponentRadio* sender)
{
    // The position in this array is the stored value, so the order must be the same as in
    // reloadData.
    ComponentRadio* const radios[] = {defaultOpenRadio, remeberLastRadio, hideLeftSideRadio, prioritizeOutlineRadio};
    for (int i = 0; i < 4; ++i)
        if (sender == radios[i]) {
            SettingsManager::sharedInstance().leftPanelType = i;
            break;
        }
    reloadData();
}

void SettingsDisplayView::propertyPanelAction(ComponentCheckBox* sender)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    if (sender == showQuickCheckbox)
        settings.showQuickActionBar = SettingsPaneParts::isOn(sender);
    else if (sender == autoExpandPropertyPanelCheckbox)
        settings.autoExpandPropertyPanel = SettingsPaneParts::isOn(sender);
    reloadData();
}

// The new value is stored and handed to the kit before the notification goes out, so a view that
// redraws on hearing it already finds the new state. A sender that is neither box changes nothing.
void SettingsDisplayView::highlightAction(ComponentCheckBox* sender)
{
    if (sender == highlightLinkCheckbox) {
        storeHighlight(SettingsManager::kHighlightLinkKey, SettingsPaneParts::isOn(sender),
                       &TPDFKitConfig::setEnableLinkFieldHighlight);
        post("kPDFViewHighlightLinkUpdateNotiName");
    } else if (sender == highlightFormCheckbox) {
        storeHighlight(QStringLiteral("kPDFViewHighlightFormFiledKey"), SettingsPaneParts::isOn(sender),
                       &TPDFKitConfig::setEnableFormFieldHighlight);
        post("kPDFViewHighlightFormFiledUpdateNotiName");
    }
    reloadData();
}

void SettingsDisplayView::componentSelectDidSelectWithView(ComponentSelect* view, std::shared_ptr<ComponentMenuitemProperty>)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    const int index = view->indexOfSelect();
    // The scroll selects are read by their text and not by index, as the text is the number
    // itself: "40" gives 40.0. Blanks around it are ignored.
    const auto number = [view] {
        const QString text = view->properties() && view->properties()->text ? *view->properties()->text : QString();
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok ? value : 0.0;
    };
    // A negative index is ignored for the first three lists. For the zoom, "100%" at list index 8
    // is recorded as 7, and reloadData adds the one back to select index 8.
    if (view == layoutSelectView) {
        if (index >= 0 && index <= 5)
            settings.layoutType = index;
    } else if (view == zoomSelectView) {
        // The divider is no zoom.
        if (index >= 0 && index != 3)
            settings.zoomType = index < 3 ? index : index - 1;
    } else if (view == defaultOpenSelectView) {
        if (index >= 0 && index <= 3)
            settings.defaultOpen = index;
    } else if (view == autoTimeSelect) {
        settings.autoScrollTimeInterval = number();
        post("kPDFViewAutoFlowInfoUpdateNotiName");
    } else if (view == jumpSpaceSelect) {
        settings.autoScrollJumpSpace = number();
        post("kPDFViewAutoFlowInfoUpdateNotiName");
    }
    // Reached for whichever select changed, after the new value is in the settings.
    settings.saveAll();
    reloadData();
}

// The inverse of the mapping in reloadData: a percent of 0.5 gives 50.5 seconds or a distance of
// 505. It may run many times during one drag, so it refreshes the pane but posts nothing.
void SettingsDisplayView::componentSliderDidUpdate(ComponentSlider* slider)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    const double p = slider->properties()->percent;
    if (slider == autoTimeSlider)
        settings.autoScrollTimeInterval = p * 99 + 1;
    else if (slider == jumpSpaceSlider)
        settings.autoScrollJumpSpace = p * 990 + 10;
    reloadData();
}

// The document views hear of a new speed once, at the end of the drag, instead of at each step of
// it.
void SettingsDisplayView::componentSliderDidUpdateFinish(ComponentSlider* slider)
{
    if (slider == autoTimeSlider || slider == jumpSpaceSlider)
        post("kPDFViewAutoFlowInfoUpdateNotiName");
}
