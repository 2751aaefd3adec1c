#pragma once

// The images-to-PDF panel: new PDFs (one per image, or all merged into one) or the images
// appended to a copy of a chosen PDF, optionally made searchable by text recognition (with the
// recognised text as a file of its own). Apply checks the conversion components (offering their
// download), then hands the record to the run, which asks for the output folder. GUI thread.

#include "batch/ZQBatchSettingView.h"
#include "batch/ZQImageToPDFManager.h"

#include <QTimer>

class ComponentRadio;
class QLineEdit;
class ZQOCRSettingItemController;

class ZQBatchImageToPDFView : public ZQBatchSettingItemView {
public:
    static constexpr int kApplyDelayMs = 300;
    // The height of the OCR block, open and closed.
    static constexpr int kOCROpenHeight = 140;
    static constexpr int kOCRClosedHeight = 40;
    explicit ZQBatchImageToPDFView(QWidget* parent = nullptr);

    std::shared_ptr<ZQBatchImageToPDFModel> model = std::make_shared<ZQBatchImageToPDFModel>();

    void reloadData() override;
    void bacthProcessingNotification() override;
    void updateUILanguage() override;
    void updateApplyButtonState();
    void newPDFDocumentButtonAction();
    void appendToFileButtonAction();
    void mergeAllButtonAction();
    // The OCR switch into the record.
    void OCRButtonAction();
    void updateOCRItemConstWithIsOpen(bool isOpen);
    // Asks for the PDF to append to; a protected one needs its owner password first.
    void addFilesButtonAction();
    // Takes a chosen PDF: damaged → an alert and nothing changes.
    void chooseAppendFile(const QString& path);
    // Presses within 0.3 s apply once.
    void saveButtonClicked();
    void performSaveButtonClicked();

    ComponentRadio* newPDFDocumentButton() const { return m_newPDF; }
    ComponentCheckBox* mergeAllButton() const { return m_mergeAll; }
    ComponentRadio* appendToFileButton() const { return m_append; }
    QLineEdit* selectFileInputButton() const { return m_path; }
    ComponentButton* selectFileInputAddonButton() const { return m_choose; }
    ComponentButton* applyButton() const { return m_apply; }
    ZQOCRSettingItemController* ocrItemController() const { return m_ocrItemController; }
    QWidget* ocrView() const { return m_ocrView; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    ComponentRadio* m_newPDF = nullptr;
    ComponentCheckBox* m_mergeAll = nullptr;
    ComponentRadio* m_append = nullptr;
    QLineEdit* m_path = nullptr;
    ComponentButton* m_choose = nullptr;
    QWidget* m_ocrView = nullptr;
    ZQOCRSettingItemController* m_ocrItemController = nullptr;
    ComponentButton* m_apply = nullptr;
    QTimer m_applyDelay;
};
