#pragma once

// The OCR settings of the batch window: searchable PDF or text output, automatic detection or
// the recognition languages (several for PDF, one for text), "Only Scanned Pages", and Apply,
// which fills the model and hands it to the batch window. While a batch runs Cancel replaces
// Apply and the choices are locked. Its host is the batch window, which sets the file list and
// the running state and installs the two callbacks.

#include "ocr/jobs/ZQOCRModel.h"

#include "widgets/base/ZQAppearanceHooks.h"

#include "selects/ComponentSelect.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCheckBox;
class ComponentDivider;
class ComponentRadio;
class ComponentSwitch;
class QLabel;

class ZQBatchOCRView : public QWidget, public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQBatchOCRView(QWidget* parent = nullptr);

    const std::shared_ptr<ZQOCRModel> model = std::make_shared<ZQOCRModel>();
    std::function<void(ZQBatchOCRView*, const std::shared_ptr<ZQOCRModel>&)> batchExport;
    std::function<void(ZQBatchOCRView*)> cancelAction;
    // Shows a warning with one OK button; the default is a modal message box.
    std::function<void(const QString& message)> alert;
    // Opens the feedback window with the listed files attached (the shared feedback window by
    // default).
    std::function<void(const QStringList& files)> reportAction;

    // The batch window's file list and running state; each refreshes the controls.
    void setFilesData(const QStringList& files);
    const QStringList& filesData() const { return m_files; }
    void setIsDisable(bool running);
    bool isDisable() const { return m_running; }

    void reloadData();
    void updateCancelButtonState();
    void updateApplyButtonState();
    void saveAsRadioAction(ComponentRadio* sender);
    // Presses within 0.3 s lead to one run.
    void saveButtonClicked();
    // Fills the model, then makes sure the components the run needs are installed (offering a
    // missing one, and applying again once it is) before the batch starts.
    void performSaveButtonClicked();
    void cancelButtonAction();
    void updateUILanguage();
    void updateUIThemeColor();
    bool isAutoDetection() const;

    // The chosen language codes, in the order chosen.
    const QStringList& languageCodes() const { return m_codes; }
    void setLanguageChosen(const QString& code, bool chosen);

    QLabel* saveAsTitleLabel = nullptr;
    ComponentRadio* saveAsPDFRadio = nullptr;
    ComponentRadio* saveAsTxtRadio = nullptr;
    QLabel* autoLabel = nullptr;
    ComponentSwitch* autoSwitch = nullptr;
    ComponentSelect* languageSelect = nullptr;
    ComponentCheckBox* onlyScanPageCheckBox = nullptr;
    ComponentDivider* bottomLine = nullptr;
    ComponentButton* applyButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* reportButton = nullptr;

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    void checkComponentsThenApply();
    void applyButtonAction();
    void reloadLanguages(bool multiple);
    void showChosenLanguages();

    QStringList m_files;
    QStringList m_codes;
    bool m_running = false;
    bool m_multiple = true;
    QTimer m_applyTimer;
    ZQAppearanceHooks m_hooks;
};
