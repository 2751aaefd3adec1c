#pragma once

// The sheet that turns the open document into a searchable PDF or a text file: the recognition
// languages or automatic detection, "Only Scanned Pages", the page range, PDF or TXT, and "Save
// as new file". Three choices are remembered across uses. "Start processing" checks the page
// range and hands the filled model to the opener's callback; the window recognises nothing.

#include "ocr/jobs/ZQOCRModel.h"

#include "widgets/base/ZQNBaseViewController.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class ZQSearchablePDFController : public ZQNBaseViewController {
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
    QCheckBox* autoSwitch = nullptr;
    QListWidget* languageSelect = nullptr;
    QLineEdit* languageSearch = nullptr;
    QCheckBox* onlyScanPageCheckBox = nullptr;
    QComboBox* pageRangeSelect = nullptr;
    QLineEdit* pageRangeText = nullptr;
    QRadioButton* saveAsPDFRadio = nullptr;
    QRadioButton* saveAsTxtRadio = nullptr;
    QCheckBox* saveAsCheckBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    const QStringList& selectedLanguageCodes() const { return m_selectedLanguageCodes; }
    void updateUILanguage() override;
    void updateUIThemeColor() override;

    // The actions.
    void autoSwitchAction();
    void toggleLanguage(const QString& code);
    void pageRangeChosen(int index);
    bool commitPageRangeText();
    void saveAsRadioAction(QRadioButton* sender);
    void saveAsAction();
    void onlyScanPageAction();
    void cancelAction();
    // Presses within 0.3 s start one run.
    void okAction();
    void performOKAction();
    void updateOKButtonState();
    void updateLanguageSelectText();
    QString languageSelectText() const { return m_languageText; }

protected:
    QWidget* loadView() override;
    void initContentView() override;

private:
    void storeLanguageCodes();
    void rebuildLanguageItems();
    void refreshLanguageFamilies();

    QList<QVariantMap> m_languages;
    QStringList m_selectedLanguageCodes;
    QString m_languageText;
    int m_pageRangeIndex = 1;
    QTimer m_okTimer;
    QLabel* m_title = nullptr;
    QLabel* m_languageTitle = nullptr;
    QLabel* m_languageText_ = nullptr;
    QLabel* m_pageRangeTitle = nullptr;
    QLabel* m_formatTitle = nullptr;
};
