#pragma once

// The options and result of recognising an area of a page: the recognition language (a
// searchable list led by automatic detection), the plan, the recognised text (read only, with an
// empty-state message), a copy button and a busy indicator the owner turns on and off. It edits
// its model in place and reports through callbacks; the extract-text panel runs the recognition.

#include "ocr/jobs/ZQOCRModel.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;

class ZQOCRAreaView : public QWidget {
    Q_OBJECT
public:
    explicit ZQOCRAreaView(QWidget* parent = nullptr);

    std::shared_ptr<ZQOCRModel> model() const { return m_model; }
    void setModel(const std::shared_ptr<ZQOCRModel>& model);

    std::function<void(ZQOCRAreaView*, const std::shared_ptr<ZQOCRModel>&)> changeAction;
    std::function<void(ZQOCRAreaView*, const QString&)> textChangeAction;
    std::function<void(ZQOCRAreaView*)> languageChangeAction;
    int selectIndex = 0;
    // True once an extraction ran: it only picks the empty-state message.
    bool isNoDataFlag = false;

    void reloadData();
    void updateLanguages();
    void updateCopyButtonState();
    void indicatorLoading();
    void indicatorEndLoading();
    void updateUILanguage();

    // Choosing a language row (0 is automatic detection); the search narrows the rows.
    void chooseLanguageRow(int row);
    void searchLanguages(const QString& text);
    void copyButtonAction();
    void planButtonAction(int plan);

    // The rows the language list shows: "OCR Auto Detection" then the languages' titles.
    QStringList menuTitles() const;
    QStringList visibleTitles() const;
    static inline const QString languageCodeKey = QStringLiteral("OCRLanguageCode");

    QComboBox* languageSelectButton = nullptr;
    QLineEdit* languageSearch = nullptr;
    QRadioButton* OCRPlan1Button = nullptr;
    QRadioButton* OCRPlan2Button = nullptr;
    QPlainTextEdit* textArea = nullptr;
    QLabel* emptyLabel = nullptr;
    QToolButton* copyButton = nullptr;
    QProgressBar* loadingProgress = nullptr;
    QLabel* toolTipView = nullptr;

private:
    std::shared_ptr<ZQOCRModel> m_model = std::make_shared<ZQOCRModel>();
    QLabel* m_planLabel = nullptr;
    QLabel* m_languageLabel = nullptr;
    QLabel* m_resultLabel = nullptr;
    QList<int> m_visibleRows;  // the menu row behind each shown row
};
