/*
 * Collects the recognition settings for a batch of files and turns them into a filled model for
 * the host. The file list, the running flag, the list mode and the chosen codes are the state;
 * reloadData and its helpers derive from them what is enabled, visible and marked. Apply passes
 * through a short timer, then the model is filled, the needed components are checked, and
 * batchExport receives the model. A component download leads back to the start of that path, so
 * the settings are read afresh.
 */
#include "ocr/panels/ZQBatchOCRView.h"

#include "conversion/ZQResourceDownloadManager.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/panels/ZQOCRComponents.h"

#include "shell/AppLocalizedString.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"
#include "widgets/ZQToolbarImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentSwitch.h"
#include "navigation/ComponentDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

using namespace ZQOCRComponents;

ZQBatchOCRView::ZQBatchOCRView(QWidget* parent) : QWidget(parent)
{
    // The model's saveType is already pdf by default, which matches the radio ticked below.
    model->ocrType = 1;
    model->pageRangeType = ZQPageRange::allPages;
    model->saveAsPDF = true;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    saveAsTitleLabel = label(this, QStringLiteral("mac/body-s-medium"));
    saveAsTitleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(saveAsTitleLabel);
    saveAsPDFRadio = radio(this, QString(), true);
    saveAsTxtRadio = radio(this, QString(), false);
    layout->addWidget(saveAsPDFRadio);
    layout->addWidget(saveAsTxtRadio);
    auto* autoRow = new QHBoxLayout;
    autoLabel = label(this, QStringLiteral("mac/body-m-regular"));
    autoSwitch = switchControl(this, true);  // a new panel starts with automatic detection
    autoRow->addWidget(autoLabel, 1);
    autoRow->addWidget(autoSwitch);
    layout->addLayout(autoRow);
    languageSelect = select(this, this, true, false);
    layout->addWidget(languageSelect);
    onlyScanPageCheckBox = checkBox(this, ComponentSize::m, true);
    layout->addWidget(onlyScanPageCheckBox);
    layout->addStretch(1);
    bottomLine = divider(this, false);
    layout->addWidget(bottomLine);
    auto* buttons = new QHBoxLayout;
    reportButton = new ComponentButton(this);
    reportButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
        std::nullopt, ZQToolbarImages::named(QStringLiteral("tools_report")), false, QString()));
    reportButton->setFixedSize(24, 24);
    buttons->addWidget(reportButton);
    buttons->addStretch(1);
    cancelButton = button(this, componentButtonType::primary, ComponentSize::m);
    applyButton = button(this, componentButtonType::primary, ComponentSize::m);
    for (ComponentButton* action : {cancelButton, applyButton})
        action->properties()->keepPressState = false;
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    layout->addLayout(buttons);
    languageSelect->isGroupItemKeepState = true;
    languageSelect->clickedAutoHide = false;
    // Needs the switch, the select and the Apply button to exist, because it ends by marking the
    // chosen languages and working out whether Apply is enabled.
    reloadLanguages(true);

    m_applyTimer.setSingleShot(true);
    // Starting a running timer restarts it, so the run comes 300 ms after the last press: presses
    // at 0 and 200 ms give one run at 500 ms.
    m_applyTimer.setInterval(300);
    connect(&m_applyTimer, &QTimer::timeout, this, &ZQBatchOCRView::performSaveButtonClicked);
    for (ComponentRadio* output : {saveAsPDFRadio, saveAsTxtRadio})
        output->setTarget(this, [this](ComponentRadio* sender) { saveAsRadioAction(sender); });
    // The switch decides both whether the language list is enabled and whether Apply needs a
    // chosen language, so a flip refreshes all the controls.
    autoSwitch->setTarget(this, [this](ComponentSwitch*) { reloadData(); });
    applyButton->setTarget(this, [this](ComponentButton*) { saveButtonClicked(); });
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    reportAction = [](const QStringList& files) {
        ZQUserFeekbackHanddler::showFeedbackWindow(appLocalizedString(QStringLiteral("Propose a New Feature")),
                                                   std::nullopt, files);
    };
    // The action and the file list are read at the moment of the click, so a host may replace
    // reportAction later, or empty it to make the button do nothing.
    reportButton->setTarget(this, [this](ComponentButton*) {
        if (reportAction)
            reportAction(m_files);
    });
    updateUILanguage();
    updateUIThemeColor();
    reloadData();
    // Observing starts last, since both callbacks touch controls created above.
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

void ZQBatchOCRView::updateUILanguage()
{
    saveAsTitleLabel->setText(appLocalizedString(QStringLiteral("Save as")));
    ZQOCRComponents::setText(saveAsPDFRadio, appLocalizedString(QStringLiteral("Save as PDF")));
    ZQOCRComponents::setText(saveAsTxtRadio, appLocalizedString(QStringLiteral("Save as TXT")));
    autoLabel->setText(appLocalizedString(QStringLiteral("Auto")));
    ZQOCRComponents::setText(onlyScanPageCheckBox, appLocalizedString(QStringLiteral("Only Scanned Pages")));
    ZQOCRComponents::setText(applyButton, appLocalizedString(QStringLiteral("Apply")));
    ZQOCRComponents::setText(cancelButton, appLocalizedString(QStringLiteral("Cancel")));
    reportButton->setToolTip(std::optional<QString>(appLocalizedString(
        QStringLiteral("If you have any feedback or optimization suggestions about the OCR feature, please contact us"))));
    languageSelect->properties()->placeholder = appLocalizedString(QStringLiteral("Select language"));
    const QList<QVariantMap>& entries = m_multiple ? ZQOCRLanguages::convertOCRSupportLanguages()
                                                   : ZQOCRLanguages::ocrSupportLanguages();
    const QStringList titles = ZQOCRManager::languageTitles(entries);
    // Entries are retitled in place and matched by language code, not by position. Unlike
    // reloadLanguages this keeps m_codes, so a change of interface language does not lose the
    // user's choice.
    for (const auto& item : languageSelect->menuitemPropertys)
        for (qsizetype i = 0; i < entries.size() && i < titles.size(); ++i)
            if (entries.at(i).value(ZQGOCRLanguageCodeKey).toString() == item->identifier)
                item->text = titles.at(i);
    // The field's text is joined from the entry titles, so it has to be rebuilt after they change.
    showChosenLanguages();
}

void ZQBatchOCRView::updateUIThemeColor()
{
    colourLabel(saveAsTitleLabel, QStringLiteral("colorText/2"));
    colourLabel(autoLabel, QStringLiteral("comp-form/colorText-label"));
}

bool ZQBatchOCRView::isAutoDetection() const
{
    return autoSwitch->properties()->open;
}

void ZQBatchOCRView::setFilesData(const QStringList& files)
{
    m_files = files;
    reloadData();
}

void ZQBatchOCRView::setIsDisable(bool running)
{
    m_running = running;
    reloadData();
}

void ZQBatchOCRView::reloadData()
{
    // The list type is spelled out because radios and a check box are different pointer types, and
    // a plain braced list could not deduce their common base.
    for (ComponentMarkView* mark : std::initializer_list<ComponentMarkView*>{saveAsPDFRadio, saveAsTxtRadio, onlyScanPageCheckBox})
        ZQOCRComponents::setDisabled(mark, m_running);
    autoSwitch->properties()->isDisabled = m_running;
    autoSwitch->reloadData();
    // With automatic detection the languages are not chosen.
    languageSelect->properties()->isDisabled = m_running || isAutoDetection();
    // Also reloads the select, which is why its disabled flag is set before this call.
    showChosenLanguages();
    updateCancelButtonState();
    updateApplyButtonState();
}

void ZQBatchOCRView::updateCancelButtonState()
{
    applyButton->setVisible(!m_running);
    cancelButton->setVisible(m_running);
}

void ZQBatchOCRView::updateApplyButtonState()
{
    // Apply needs an idle panel, at least one file, and either automatic detection or a chosen
    // language. With 3 files, detection off and no code it stays disabled; choosing one language
    // enables it.
    ZQOCRComponents::setDisabled(applyButton, m_running || m_files.isEmpty() || (!isAutoDetection() && m_codes.isEmpty()));
}

void ZQBatchOCRView::reloadLanguages(bool multiple)
{
    m_multiple = multiple;
    // The choice does not survive a change of list. The entries created below start unmarked, in
    // line with the empty m_codes.
    m_codes.clear();
    const QList<QVariantMap>& entries = multiple ? ZQOCRLanguages::convertOCRSupportLanguages()
                                                 : ZQOCRLanguages::ocrSupportLanguages();
    const QStringList titles = ZQOCRManager::languageTitles(entries);
    MenuItems items;
    for (qsizetype i = 0; i < entries.size() && i < titles.size(); ++i)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, multiple, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, titles.at(i),
                                                                 entries.at(i).value(ZQGOCRLanguageCodeKey).toString(),
                                                                 QVariant()));
    // The select's type and the flag given to each entry come from the same `multiple`, and
    // m_multiple must agree with them because the selection callback reads it.
    languageSelect->properties()->type = multiple ? ComponentSelectType::multiple : ComponentSelectType::single;
    languageSelect->updateMenuItemsArr(items);
    showChosenLanguages();
    updateApplyButtonState();
}

void ZQBatchOCRView::setLanguageChosen(const QString& code, bool chosen)
{
    if (code.isEmpty())
        return;
    // Choosing a code that is already there changes nothing, so m_codes holds no duplicates and
    // keeps its order. In single mode the old code is dropped first: with "en" chosen, picking
    // "fr" leaves only "fr".
    if (chosen && !m_codes.contains(code)) {
        if (!m_multiple)
            m_codes.clear();
        m_codes.append(code);
    } else if (!chosen) {
        m_codes.removeAll(code);
    }
    showChosenLanguages();
    updateApplyButtonState();
}

void ZQBatchOCRView::showChosenLanguages()
{
    // The marks of the list and the names in the field follow the chosen codes.
    QStringList names;
    // Names come out in the order of the list, while m_codes keeps the order of choosing. Each
    // mark is overwritten from m_codes, so the codes are the authority and a mark flipped by the
    // control lasts only if setLanguageChosen recorded it.
    for (const auto& item : languageSelect->menuitemPropertys) {
        item->itemSelected = m_codes.contains(item->identifier);
        if (item->itemSelected)
            names << item->text;
    }
    languageSelect->properties()->text = names.join(QLatin1Char(','));
    languageSelect->reloadData();
    // Without chips the field shows the names (or the placeholder); a reload of a list of
    // several choices hides it until then.
    languageSelect->updateSelectionItemsArr({}, QString());
    languageSelect->resetText(names.join(QLatin1Char(',')));
}

void ZQBatchOCRView::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select != languageSelect || !item)
        return;
    // A list of several choices has flipped the entry's mark; a single choice picks the entry.
    setLanguageChosen(item->identifier, m_multiple ? item->itemSelected : true);
}

void ZQBatchOCRView::saveAsRadioAction(ComponentRadio* sender)
{
    const bool txt = sender == saveAsTxtRadio;
    setSelected(saveAsPDFRadio, !txt);
    setSelected(saveAsTxtRadio, txt);
    model->saveType = txt ? ZQOCRSaveType::txt : ZQOCRSaveType::pdf;
    // PDF takes several languages and text takes one, so the list is rebuilt in the other mode.
    // This also clears the chosen codes, and Apply is then worked out again.
    reloadLanguages(!txt);
    onlyScanPageCheckBox->setVisible(!txt);
}

void ZQBatchOCRView::saveButtonClicked()
{
    m_applyTimer.start();
}

void ZQBatchOCRView::performSaveButtonClicked()
{
    // Checked again because the files, the choice or the running state may have changed during the
    // 300 ms wait, and because a finished download also arrives here without a press.
    if (applyButton->properties()->isDisabled)
        return;
    if (model->saveType != ZQOCRSaveType::pdf) {
        // Text output uses a single language; with nothing chosen value(0) gives an empty string
        // instead of failing.
        const QString code = m_codes.value(0);
        model->language = code;
        model->languageType = ZQOCRLanguages::ocrModelFamily(code);
        // The model is reused from one run to the next, so the key of an earlier language is
        // cleared here. The loop below sets it again if the code has an entry of its own.
        if (model->languageType == ZQOCRLanguages::kAutomaticFamily)
            model->languageStringKey.clear();
        for (const QVariantMap& entry : ZQOCRLanguages::ocrSupportLanguages())
            if (entry.value(ZQGOCRLanguageCodeKey).toString() == code) {
                model->languageStringKey = entry.value(ZQGOCRLanguageStringKey).toString();
                break;
            }
    } else {
        model->isOpenAuto = isAutoDetection();
        model->onlyScanedPage = isTicked(onlyScanPageCheckBox);
        // Emptied first, as the model still holds the families of the previous run. With automatic
        // detection the list stays empty and isOpenAuto carries the choice.
        model->languages.clear();
        if (!model->isOpenAuto) {
            // Several languages can share one model family, and addLanguageFamily keeps each once:
            // three codes of which two share a family give two entries.
            for (const QString& code : m_codes)
                model->addLanguageFamily(ZQOCRLanguages::ocrModelFamily(code));
            // Without automatic detection the list handed on is never empty.
            if (model->languages.isEmpty())
                model->languages = {ZQOCRLanguages::kAutomaticFamily};
        }
    }
    checkComponentsThenApply();
}

void ZQBatchOCRView::checkComponentsThenApply()
{
    using Type = ZQResourceDownloadType;
    // The answers to the checks and downloads may come after the panel is destroyed, so the
    // callbacks hold it through a QPointer and test it before use.
    const QPointer<ZQBatchOCRView> self(this);
    // Goes back to the timer rather than straight to the export, so the model is filled again from
    // the current controls and the components are checked once more before the run.
    auto again = [self] {
        if (self)
            self->saveButtonClicked();
    };
    // Uses the panel without a test of its own; call it only after self has been found alive.
    auto failed = [self] {
        const QString message = appLocalizedString(QStringLiteral("Please check your network connection and try again."));
        if (self->alert)
            self->alert(message);
        else
            QMessageBox::warning(self, QString(), message);
    };
    if (model->saveType != ZQOCRSaveType::pdf) {
        // Only the document-AI engine needs the OCR component.
        if (ZQOCRManager::engineType(model->languageStringKey) != 2) {
            // No component is needed here, so the export starts at once, within this call.
            applyButtonAction();
            return;
        }
        ZQResourceDownloadManager::checkResource(
            Type::ocr, ZQResourceDownloadManager::shared(),
            [self, again, failed](bool missing, const std::optional<ZQResourceError>& error) {
                if (!self)
                    return;
                // The error is looked at before the missing flag, so a failed check shows the
                // warning and starts neither a download nor the batch.
                if (error)
                    failed();
                else if (missing)
                    ZQResourceDownloadManager::downloadAfterDelayWithProgress(Type::ocr, self->window(), again);
                else
                    self->applyButtonAction();
            });
        return;
    }
    // PDF output needs both components whatever the languages are. Only those reported missing are
    // downloaded, and the batch starts directly when the list comes back empty.
    ZQResourceDownloadManager::checkResources(
        {Type::layout, Type::ocr}, [self, again, failed](const QList<Type>& missing, const std::optional<ZQResourceError>& error) {
            if (!self)
                return;
            if (error)
                failed();
            else if (!missing.isEmpty())
                ZQResourceDownloadManager::downloadAfterDelay(missing, self->window(), again);
            else
                self->applyButtonAction();
        });
}

void ZQBatchOCRView::applyButtonAction()
{
    // The host receives the shared model itself, not a copy, so a later Apply writes into the same
    // object. Without a callback nothing happens.
    if (batchExport)
        batchExport(this, model);
}

void ZQBatchOCRView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
    // Runs after the callback, so the buttons follow the running state the host has set by then.
    // If the host has not yet called setIsDisable(false), Cancel stays visible.
    updateCancelButtonState();
}
