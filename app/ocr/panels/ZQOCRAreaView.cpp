/*
 * Shows and edits the settings of one recognition, and shows its text, its empty message and its
 * busy cover. User actions arrive as button targets or as select and text area delegate calls;
 * they update the model and then report through the callbacks. In the other direction reloadData
 * copies the model into the controls, so an owner that changes the model has to call it. Languages
 * are addressed by their row in the whole list, where row 0 is automatic detection and row n is
 * entry n - 1 of the supported languages. indicatorLoading and indicatorEndLoading are called as a
 * pair around a recognition.
 */
#include "ocr/panels/ZQOCRAreaView.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/panels/ZQOCRComponents.h"

#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "feedback/ComponentProgressCircle.h"
#include "inputs/ComponentInputProperty.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using namespace ZQOCRComponents;

namespace {

// Identifier of row 0, which has no language entry to take a code from.
const QString kAutoIdentifier = QStringLiteral("auto");

}  // namespace

ZQOCRAreaView::ZQOCRAreaView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    planLabel = label(this, QStringLiteral("mac/body-s-medium"));
    layout->addWidget(planLabel);
    auto* plans = new QHBoxLayout;
    plans->setSpacing(4);
    OCRPlan1Button = radio(this, QString(), false);
    OCRPlan2Button = radio(this, QString(), false);
    plans->addWidget(OCRPlan1Button);
    plans->addWidget(OCRPlan2Button);
    plans->addStretch(1);
    layout->addLayout(plans);
    languageLabel = label(this, QStringLiteral("mac/body-s-medium"));
    layout->addWidget(languageLabel);
    languageSelectButton = select(this, this, false, false);
    layout->addWidget(languageSelectButton);
    auto* resultRow = new QHBoxLayout;
    resultLabel = label(this, QStringLiteral("mac/body-s-medium"));
    copyButton = button(this, componentButtonType::textGray, ComponentSize::xxs);
    copyButton->properties()->keepPressState = false;
    copyButton->setFixedHeight(24);
    resultRow->addWidget(resultLabel, 1);
    resultRow->addWidget(copyButton);
    layout->addLayout(resultRow);
    // A fixed vertical policy keeps the headings at their own height, so spare height goes to the
    // text area.
    for (QLabel* text : {planLabel, languageLabel, resultLabel})
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    textArea = new ComponentTextarea(this);
    textArea->setProperties(std::make_shared<ComponentTextareaProperty>(ComponentSize::m, ComponentState::normal, false,
                                                                        QString(), -1, QString(), false, false));
    textArea->delegate = this;
    textArea->setMinimumHeight(160);
    layout->addWidget(textArea, 1);
    // The message and the loading cover are children of the text area but in no layout, so their
    // geometry is set by hand here and on each resize.
    emptyLabel = new QLabel(textArea);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setWordWrap(true);
    // Lets clicks on the message reach the text area beneath it.
    emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont emptyFont = emptyLabel->font();
    emptyFont.setPixelSize(13);
    emptyLabel->setFont(emptyFont);
    // The cover over the text area that holds the spinner while a recognition runs.
    loadingBackgroundView = new QWidget(textArea);
    // Hidden explicitly, or it would appear together with its parent. updateCopyButtonState also
    // reads this state to decide whether the empty message may show.
    loadingBackgroundView->hide();
    loadingProgress = new ComponentProgressCircle(loadingBackgroundView);
    loadingProgress->setProperties(std::make_shared<ComponentProgressProperty>(
        ComponentSize::xl, componentProgressType::circle, componentProgressSubType(4), 0, std::nullopt, std::nullopt,
        std::nullopt));
    loadingProgress->resize(kSpinnerSize, kSpinnerSize);

    OCRPlan1Button->setTarget(this, [this](ComponentRadio*) { planButtonAction(1); });
    OCRPlan2Button->setTarget(this, [this](ComponentRadio*) { planButtonAction(2); });
    copyButton->setTarget(this, [this](ComponentButton*) { copyButtonAction(); });

    languageSelectButton->properties()->placeholder = std::nullopt;
    installSearchRow();
    if (const auto empty = ComponentLibrary::shared()->image(QStringLiteral("tools_lanuage_search_empty")))
        languageSelectButton->updateEmptyIcon(*empty);
    languageSelectButton->emptyViewHeight = 220;

    updateUILanguage();
    updateUIThemeColor();
    reloadData();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

// Replaces the search row with a new one, which clears the typed search and takes up the current
// interface language. It therefore runs at construction, on a language change and when the list
// closes.
void ZQOCRAreaView::installSearchRow()
{
    m_searchRow = ZQOCRComponents::searchRow();
    languageSelectButton->updateTopMenuitemProperty(m_searchRow);
}

void ZQOCRAreaView::setModel(const std::shared_ptr<ZQOCRModel>& model)
{
    // m_model is never null, so the other methods use it unchecked. A model passed in is shared
    // with the caller, not copied.
    m_model = model ? model : std::make_shared<ZQOCRModel>();
    reloadData();
}

QString ZQOCRAreaView::text() const
{
    return textArea->textView->toPlainText();
}

QStringList ZQOCRAreaView::menuTitles() const
{
    return QStringList{appLocalizedString(QStringLiteral("OCR Auto Detection"))} +
           ZQOCRManager::languageTitles(ZQOCRLanguages::ocrSupportLanguages());
}

QStringList ZQOCRAreaView::visibleTitles() const
{
    QStringList titles;
    for (const auto& row : languageSelectButton->menuitemPropertys)
        titles << row->text;
    return titles;
}

// Builds the rows whose title contains the search; an empty search keeps them all. The search must
// already be lower case, since only the titles are lowered here. Each row carries its index in the
// whole list, so entry 5 keeps index 6 even when the filter makes it the first row shown.
MenuItems ZQOCRAreaView::languageRows(const QString& search) const
{
    const QStringList titles = menuTitles();
    const QList<QVariantMap>& entries = ZQOCRLanguages::ocrSupportLanguages();
    MenuItems rows;
    for (int row = 0; row < titles.size(); ++row) {
        if (!search.isEmpty() && !titles.at(row).toLower().contains(search))
            continue;
        const QString identifier = row == 0 ? kAutoIdentifier : entries.value(row - 1).value(ZQGOCRLanguageCodeKey).toString();
        rows.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                                std::nullopt, std::nullopt, std::nullopt, titles.at(row),
                                                                identifier, QVariant(row)));
    }
    return rows;
}

// Refills the whole list and works out selectIndex from the model, without selecting the row in
// the control; reloadData does that. The match uses the untranslated key, so it holds in any
// interface language. A key found at index 3 gives row 3, and an empty or unknown key gives row 0.
void ZQOCRAreaView::updateLanguages()
{
    languageSelectButton->updateMenuItemsArr(languageRows(QString()));
    const QStringList names = QStringList{QStringLiteral("OCR Auto Detection")} +
                              ZQOCRManager::languageNames(ZQOCRLanguages::ocrSupportLanguages());
    const qsizetype at = m_model->languageStringKey.isEmpty() ? -1 : names.indexOf(m_model->languageStringKey);
    selectIndex = at < 0 ? 0 : int(at);
}

void ZQOCRAreaView::searchLanguages(const QString& text)
{
    languageSelectButton->refreshMenuItemsArrInVisible(languageRows(text.toLower()));
}

// Copies the model into the controls. updateLanguages runs first because it computes the
// selectIndex used next. An ocrType of 0 marks the first plan and any other value the second.
void ZQOCRAreaView::reloadData()
{
    updateLanguages();
    languageSelectButton->selectItemAtIndex(selectIndex, false);
    setSelected(OCRPlan1Button, m_model->ocrType == 0);
    setSelected(OCRPlan2Button, m_model->ocrType != 0);
    // Text that already matches is not set again; text that differs is replaced by the model's.
    if (text() != m_model->text) {
        textArea->properties()->text = m_model->text;
        textArea->textView->setTextQuietly(m_model->text);
        textArea->reloadData();
    }
    updateCopyButtonState();
}

void ZQOCRAreaView::updateCopyButtonState()
{
    emptyLabel->setText(isNoDataFlag ? appLocalizedString(QStringLiteral("No Results"))
                                     : appLocalizedString(QStringLiteral("Extraction results will appear here")));
    const bool empty = text().isEmpty();
    ZQOCRComponents::setDisabled(copyButton, empty);
    textArea->properties()->isDisabled = empty;
    textArea->reloadData();
    // The message keeps 16 pixels free on each side: a width of 300 leaves 268, and a width under
    // 32 gives 0 rather than a negative size.
    emptyLabel->setGeometry(16, 0, std::max(0, textArea->width() - 32), textArea->height());
    // isHidden reads the cover's own state, so the test also holds while the whole panel is off
    // screen.
    emptyLabel->setVisible(empty && loadingBackgroundView->isHidden());
}

void ZQOCRAreaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emptyLabel->setGeometry(16, 0, std::max(0, textArea->width() - 32), textArea->height());
    placeLoadingView();
}

void ZQOCRAreaView::placeLoadingView()
{
    loadingBackgroundView->setGeometry(textArea->rect());
    // Centres the spinner: in an area 300 wide its left edge is at (300 - 20) / 2 = 140.
    loadingProgress->move((textArea->width() - kSpinnerSize) / 2, (textArea->height() - kSpinnerSize) / 2);
}

// Covers the text area and blocks copying until indicatorEndLoading. The cover is placed before it
// is shown, and raised because the empty message is its sibling.
void ZQOCRAreaView::indicatorLoading()
{
    placeLoadingView();
    loadingBackgroundView->show();
    loadingBackgroundView->raise();
    loadingProgress->properties()->progressSubType = componentProgressSubType(4);
    loadingProgress->reloadData();
    emptyLabel->hide();
    ZQOCRComponents::setDisabled(copyButton, true);
    textArea->properties()->isDisabled = true;
    textArea->reloadData();
}

void ZQOCRAreaView::indicatorEndLoading()
{
    // The cover must be hidden first: updateCopyButtonState keeps the empty message away while the
    // cover is up.
    loadingBackgroundView->hide();
    updateCopyButtonState();
}

void ZQOCRAreaView::updateUILanguage()
{
    planLabel->setText(appLocalizedString(QStringLiteral("OCR Plan")));
    languageLabel->setText(appLocalizedString(QStringLiteral("OCR language recognition")));
    resultLabel->setText(appLocalizedString(QStringLiteral("Extraction results")));
    ZQOCRComponents::setText(OCRPlan1Button, appLocalizedString(QStringLiteral("Plan 1 (Online)")));
    ZQOCRComponents::setText(OCRPlan2Button, appLocalizedString(QStringLiteral("Plan 2 (Offline)")));
    OCRPlan1Button->setToolTip(std::optional<QString>(
        appLocalizedString(QStringLiteral("Plan 1 (Online)")) + QLatin1Char('\n') +
        appLocalizedString(QStringLiteral("The OCR solution is technically supported by Google."))));
    OCRPlan2Button->setToolTip(std::optional<QString>(
        appLocalizedString(QStringLiteral("Plan 2 (Offline)")) + QLatin1Char('\n') +
        appLocalizedString(QStringLiteral("The OCR solution is technically supported by Tesseract."))));
    languageSelectButton->updateEmpytString(appLocalizedString(QStringLiteral("No matching language found")));
    installSearchRow();
    ZQOCRComponents::setText(copyButton, appLocalizedString(QStringLiteral("Copy")));
    copyButton->setToolTip(std::optional<QString>(appLocalizedString(QStringLiteral("Copy"))));
    // Row titles are translated when the rows are built, so the list is rebuilt and the model's
    // language selected in it again.
    updateLanguages();
    languageSelectButton->selectItemAtIndex(selectIndex, false);
    updateCopyButtonState();
}

void ZQOCRAreaView::updateUIThemeColor()
{
    for (QLabel* heading : {planLabel, languageLabel, resultLabel})
        colourLabel(heading, QStringLiteral("colorText/2"));
    colourLabel(emptyLabel, QStringLiteral("colorPicture/empty-textSecondary"));
}

void ZQOCRAreaView::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select != languageSelectButton)
        return;
    // The row's stored index refers to the whole list, so a choice from a filtered list needs no
    // conversion. A null item counts as automatic detection.
    chooseLanguageRow(item ? item->representedObject.toInt() : 0);
}

void ZQOCRAreaView::componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                                 std::shared_ptr<ComponentInputProperty> search)
{
    if (select == languageSelectButton)
        searchLanguages(search ? search->text : QString());
}

// Undoes the search when the list closes, so the next opening starts with an empty search and the
// full list.
void ZQOCRAreaView::componentSelectDidGroupViewDismissWithView(ComponentSelect* select)
{
    if (select != languageSelectButton)
        return;
    installSearchRow();
    languageSelectButton->updateMenuItemsArr(languageRows(QString()));
}

void ZQOCRAreaView::textChanged()
{
    updateCopyButtonState();
    if (textChangeAction)
        textChangeAction(this, text());
}

void ZQOCRAreaView::componentTextareaTextDidChange(ComponentTextarea*)
{
    textChanged();
}

void ZQOCRAreaView::componentTextareaTextDidEndEditing(ComponentTextarea*)
{
    // Stored before the callback, because the extract-text panel answers it with reloadData, which
    // replaces text that differs from the model's.
    m_model->text = text();
    textChanged();
}

// Takes an index into the whole list. With 3 languages, row 3 picks entry 2, while 0, -1 and 4 all
// end as automatic detection, with both language fields empty and selectIndex 0.
void ZQOCRAreaView::chooseLanguageRow(int row)
{
    selectIndex = std::max(row, 0);
    const QList<QVariantMap>& entries = ZQOCRLanguages::ocrSupportLanguages();
    m_model->language.clear();
    m_model->languageStringKey.clear();
    if (row >= 1 && row <= entries.size()) {
        const QVariantMap& entry = entries.at(row - 1);
        m_model->language = entry.value(ZQGOCRLanguageCodeKey).toString();
        m_model->languageStringKey = entry.value(ZQGOCRLanguageStringKey).toString();
    } else {
        selectIndex = 0;
    }
    // Automatic detection is saved as an empty code, which the extract-text panel reads back as no
    // chosen language.
    ZQDataManager::shared().udSetValue(m_model->language, languageCodeKey, true);
    bool number = false;
    // Only a code that is a whole number changes languageType; for any other code, or none, it
    // keeps its value.
    const int64_t type = m_model->language.toLongLong(&number);
    if (number)
        m_model->languageType = type;
    if (languageChangeAction)
        languageChangeAction(this);
}

void ZQOCRAreaView::copyButtonAction()
{
    QApplication::clipboard()->setText(text());
    if (!toolTipView) {
        toolTipView = new QLabel(this, Qt::ToolTip);
        toolTipView->setMargin(6);
    }
    toolTipView->setText(appLocalizedString(QStringLiteral("Copied")));
    toolTipView->adjustSize();
    // Centres the tip 16 pixels from the button's left edge, just below it: a tip 60 wide starts
    // at 16 - 30 = -14.
    const QPoint at = copyButton->mapToGlobal(QPoint(16 - toolTipView->width() / 2, copyButton->height()));
    toolTipView->move(at);
    toolTipView->show();
    // The tip is the timer's context object, so destroying it cancels the pending call.
    QTimer::singleShot(1500, toolTipView, [tip = QPointer<QLabel>(toolTipView)] {
        if (tip)
            tip->hide();
    });
}

// Clearing the key makes the list fall back to row 0. reloadData then sets both radios from
// ocrType, so marking one unmarks the other.
void ZQOCRAreaView::planButtonAction(int plan)
{
    // Each radio stores its own plan: 0 the first, 1 the second.
    m_model->ocrType = plan == 1 ? 0 : 1;
    m_model->languageStringKey.clear();
    updateLanguages();
    reloadData();
    if (changeAction)
        changeAction(this, m_model);
}
