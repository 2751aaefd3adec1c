#pragma once

// The sheet that turns the open document into a searchable PDF or a text file: the recognition
// languages or automatic detection, "Only Scanned Pages", the page range, PDF or TXT, and "Save
// as new file". Three choices are remembered across uses. "Start processing" checks the page
// range and the components and hands the filled model to the opener's callback; the window
// recognises nothing.

#include "conversion/ZQResourceDownloadManager.h"
#include "ocr/jobs/ZQOCRModel.h"

#include "widgets/base/ZQNBaseViewController.h"

#include "selects/ComponentSelect.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCheckBox;
class ComponentDivider;
class ComponentRadio;
class ComponentSwitch;
class QLabel;

class ZQSearchablePDFController : public ZQNBaseViewController, public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQSearchablePDFController(QObject* parent = nullptr);
    ~ZQSearchablePDFController() override;

    // The record the opener makes for a document: plan 2, the remembered choices, all pages, PDF.
    static std::shared_ptr<ZQOCRModel> openerModel(const QString& documentPath);
    static bool storedAutoDetection();
    static bool storedSaveAsNewFile();
    static QStringList storedLanguageCodes();

    std::shared_ptr<ZQOCRModel> model;
    int64_t pageCount = 0;
    // Receives the model when the job is handed over, just before the sheet closes.
    std::function<void(std::shared_ptr<ZQOCRModel>)> callback;
    // Closes the sheet; the opener sets it.
    std::function<void()> dismiss;
    // Shows a warning with one OK button; the default is a modal message box.
    std::function<void(const QString& message)> alert;

    // The controls, for the opener's layout and the tests.
    QLabel* titleLabel = nullptr;
    QLabel* languageTitleLabel = nullptr;
    QLabel* autoLabel = nullptr;
    ComponentSwitch* autoSwitch = nullptr;
    ComponentSelect* languageSelect = nullptr;
    ComponentCheckBox* onlyScanPageCheckBox = nullptr;
    QLabel* pageRangeLabel = nullptr;
    ComponentSelect* pageRangeSelect = nullptr;
    QLabel* formatLabel = nullptr;
    ComponentRadio* saveAsPDFRadio = nullptr;
    ComponentRadio* saveAsTxtRadio = nullptr;
    ComponentDivider* formatVLine = nullptr;
    ComponentCheckBox* saveAsCheckBox = nullptr;
    ComponentButton* okButton = nullptr;
    ComponentButton* cancelButton = nullptr;

    const QStringList& selectedLanguageCodes() const { return m_selectedLanguageCodes; }
    void updateUILanguage() override;
    void updateUIThemeColor() override;

    // The actions.
    void autoSwitchAction();
    void toggleLanguage(const QString& code);
    void pageRangeChosen(int index);
    bool commitPageRangeText();
    void saveAsRadioAction(ComponentRadio* sender);
    void saveAsAction();
    void onlyScanPageAction();
    void cancelAction();
    // Presses within 0.3 s start one run.
    void okAction();
    // Checks the page range, then that the layout and OCR components are installed, and hands
    // the model over; a missing component is offered for download and the run starts again once
    // it is installed.
    void performOKAction();
    void componentCheckFinished(const QList<ZQResourceDownloadType>& missing, bool listFailed);
    void retryAfterDownload();
    void updateOKButtonState();
    void updateLanguageSelectText();
    QString languageSelectText() const { return m_languageText; }
    // The language entries shown in the list (all of them, or those the search matched).
    const MenuItems& languageItems() const { return languageSelect->menuitemPropertys; }
    std::shared_ptr<ComponentMenuitemProperty> searchRow() const { return m_searchP; }

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentSelectSearchInputDidChangedWithView(ComponentSelect* select, std::shared_ptr<ComponentInputProperty> search) override;
    void componentSelectDidGroupViewDismissWithView(ComponentSelect* select) override;

protected:
    QWidget* loadView() override;
    void initContentView() override;

private:
    void storeLanguageCodes();
    MenuItems languageMenuItems(const QString& search) const;
    void loadPageRangeItems();
    void refreshLanguageFamilies();
    void showInvalidPageRange();
    void showMessage(const QString& message);

    QList<QVariantMap> m_languages;
    QStringList m_selectedLanguageCodes;
    QString m_languageText;
    int m_pageRangeIndex = 1;
    QTimer m_okTimer;
    std::shared_ptr<ComponentMenuitemProperty> m_searchP;
};
