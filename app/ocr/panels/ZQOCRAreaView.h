#pragma once

// The options and result of recognising an area of a page: the recognition language (a
// searchable list led by automatic detection), the plan, the recognised text (read only, with an
// empty-state message), a copy button and a busy indicator the owner turns on and off. It edits
// its model in place and reports through callbacks; the extract-text panel runs the recognition.

#include "ocr/jobs/ZQOCRModel.h"

#include "widgets/base/ZQAppearanceHooks.h"

#include "inputs/ComponentTextarea.h"
#include "selects/ComponentSelect.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentRadio;
class QLabel;
class ComponentProgressCircle;

class ZQOCRAreaView : public QWidget, public ComponentSelectDelegate, public ComponentTextareaDelegate {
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
    void updateUIThemeColor();

    // Choosing a language row of the whole list (0 is automatic detection); the search narrows
    // the rows the list shows.
    void chooseLanguageRow(int row);
    void searchLanguages(const QString& text);
    // The recognised text as the text area holds it.
    QString text() const;
    void copyButtonAction();
    void planButtonAction(int plan);

    // The rows the language list shows: "OCR Auto Detection" then the languages' titles.
    QStringList menuTitles() const;
    QStringList visibleTitles() const;
    static inline const QString languageCodeKey = QStringLiteral("OCRLanguageCode");

    ComponentSelect* languageSelectButton = nullptr;
    ComponentRadio* OCRPlan1Button = nullptr;
    ComponentRadio* OCRPlan2Button = nullptr;
    ComponentTextarea* textArea = nullptr;
    QLabel* emptyLabel = nullptr;
    ComponentButton* copyButton = nullptr;
    ComponentProgressCircle* loadingProgress = nullptr;
    QWidget* loadingBackgroundView = nullptr;
    QLabel* toolTipView = nullptr;
    QLabel* planLabel = nullptr;
    QLabel* languageLabel = nullptr;
    QLabel* resultLabel = nullptr;
    std::shared_ptr<ComponentMenuitemProperty> searchRow() const { return m_searchRow; }

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectSearchInputDidChangedWithView(ComponentSelect* select, std::shared_ptr<ComponentInputProperty> search) override;
    void componentSelectDidGroupViewDismissWithView(ComponentSelect* select) override;
    void componentTextareaTextDidChange(ComponentTextarea* area) override;
    void componentTextareaTextDidEndEditing(ComponentTextarea* area) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kSpinnerSize = 20;
    void placeLoadingView();
    MenuItems languageRows(const QString& search) const;
    void installSearchRow();
    void textChanged();

    std::shared_ptr<ZQOCRModel> m_model = std::make_shared<ZQOCRModel>();
    std::shared_ptr<ComponentMenuitemProperty> m_searchRow;
    ZQAppearanceHooks m_hooks;
};
