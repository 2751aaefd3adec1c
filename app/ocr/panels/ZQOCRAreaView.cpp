#include "ocr/panels/ZQOCRAreaView.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/jobs/ZQOCRManager.h"

#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

ZQOCRAreaView::ZQOCRAreaView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_planLabel = new QLabel(this);
    layout->addWidget(m_planLabel);
    auto* plans = new QHBoxLayout;
    OCRPlan1Button = new QRadioButton(this);
    OCRPlan2Button = new QRadioButton(this);
    plans->addWidget(OCRPlan1Button);
    plans->addWidget(OCRPlan2Button);
    plans->addStretch(1);
    layout->addLayout(plans);
    m_languageLabel = new QLabel(this);
    layout->addWidget(m_languageLabel);
    languageSearch = new QLineEdit(this);
    languageSearch->setClearButtonEnabled(true);
    layout->addWidget(languageSearch);
    languageSelectButton = new QComboBox(this);
    layout->addWidget(languageSelectButton);
    auto* resultRow = new QHBoxLayout;
    m_resultLabel = new QLabel(this);
    copyButton = new QToolButton(this);
    copyButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    resultRow->addWidget(m_resultLabel, 1);
    resultRow->addWidget(copyButton);
    layout->addLayout(resultRow);
    textArea = new QPlainTextEdit(this);
    textArea->setReadOnly(true);
    textArea->setMinimumHeight(160);
    layout->addWidget(textArea, 1);
    emptyLabel = new QLabel(textArea);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setWordWrap(true);
    loadingProgress = new QProgressBar(this);
    loadingProgress->setRange(0, 0);
    loadingProgress->setTextVisible(false);
    loadingProgress->hide();
    layout->addWidget(loadingProgress);

    connect(OCRPlan1Button, &QRadioButton::clicked, this, [this] { planButtonAction(1); });
    connect(OCRPlan2Button, &QRadioButton::clicked, this, [this] { planButtonAction(2); });
    connect(languageSelectButton, &QComboBox::activated, this, [this](int shown) {
        chooseLanguageRow(m_visibleRows.value(shown, 0));
    });
    connect(languageSearch, &QLineEdit::textChanged, this, [this](const QString& text) { searchLanguages(text); });
    connect(copyButton, &QToolButton::clicked, this, [this] { copyButtonAction(); });
    connect(textArea, &QPlainTextEdit::textChanged, this, [this] {
        updateCopyButtonState();
        if (textChangeAction)
            textChangeAction(this, textArea->toPlainText());
    });
    updateUILanguage();
    reloadData();
}

void ZQOCRAreaView::setModel(const std::shared_ptr<ZQOCRModel>& model)
{
    m_model = model ? model : std::make_shared<ZQOCRModel>();
    reloadData();
}

QStringList ZQOCRAreaView::menuTitles() const
{
    return QStringList{appLocalizedString(QStringLiteral("OCR Auto Detection"))} +
           ZQOCRManager::languageTitles(ZQOCRLanguages::ocrSupportLanguages());
}

QStringList ZQOCRAreaView::visibleTitles() const
{
    QStringList titles;
    for (int i = 0; i < languageSelectButton->count(); ++i)
        titles << languageSelectButton->itemText(i);
    return titles;
}

void ZQOCRAreaView::updateLanguages()
{
    searchLanguages(languageSearch->text());
    const QStringList names = QStringList{QStringLiteral("OCR Auto Detection")} +
                              ZQOCRManager::languageNames(ZQOCRLanguages::ocrSupportLanguages());
    const qsizetype at = m_model->languageStringKey.isEmpty() ? -1 : names.indexOf(m_model->languageStringKey);
    selectIndex = at < 0 ? 0 : int(at);
}

void ZQOCRAreaView::searchLanguages(const QString& text)
{
    const QString search = text.toLower();
    const QStringList titles = menuTitles();
    const QSignalBlocker quiet(languageSelectButton);
    languageSelectButton->clear();
    m_visibleRows.clear();
    for (int row = 0; row < titles.size(); ++row) {
        if (!search.isEmpty() && !titles.at(row).toLower().contains(search))
            continue;
        languageSelectButton->addItem(titles.at(row));
        m_visibleRows << row;
    }
    if (m_visibleRows.isEmpty())
        languageSelectButton->setPlaceholderText(appLocalizedString(QStringLiteral("No matching language found")));
    const int shown = int(m_visibleRows.indexOf(selectIndex));
    languageSelectButton->setCurrentIndex(shown);
}

void ZQOCRAreaView::reloadData()
{
    updateLanguages();
    const int shown = int(m_visibleRows.indexOf(selectIndex));
    const QSignalBlocker quiet(languageSelectButton);
    languageSelectButton->setCurrentIndex(shown);
    OCRPlan1Button->setChecked(m_model->ocrType == 0);
    OCRPlan2Button->setChecked(m_model->ocrType != 0);
    if (textArea->toPlainText() != m_model->text) {
        const QSignalBlocker quietText(textArea);
        textArea->setPlainText(m_model->text);
    }
    updateCopyButtonState();
}

void ZQOCRAreaView::updateCopyButtonState()
{
    emptyLabel->setText(isNoDataFlag ? appLocalizedString(QStringLiteral("No Results"))
                                     : appLocalizedString(QStringLiteral("Extraction results will appear here")));
    const bool empty = textArea->toPlainText().isEmpty();
    copyButton->setEnabled(!empty);
    textArea->setEnabled(!empty);
    emptyLabel->setGeometry(16, 0, std::max(0, textArea->width() - 32), textArea->height());
    emptyLabel->setVisible(empty && loadingProgress->isHidden());
}

void ZQOCRAreaView::indicatorLoading()
{
    loadingProgress->show();
    emptyLabel->hide();
    copyButton->setEnabled(false);
    textArea->setEnabled(false);
}

void ZQOCRAreaView::indicatorEndLoading()
{
    loadingProgress->hide();
}

void ZQOCRAreaView::updateUILanguage()
{
    m_planLabel->setText(appLocalizedString(QStringLiteral("OCR Plan")));
    m_languageLabel->setText(appLocalizedString(QStringLiteral("OCR language recognition")));
    m_resultLabel->setText(appLocalizedString(QStringLiteral("Extraction results")));
    OCRPlan1Button->setText(appLocalizedString(QStringLiteral("Plan 1 (Online)")));
    OCRPlan2Button->setText(appLocalizedString(QStringLiteral("Plan 2 (Offline)")));
    OCRPlan1Button->setToolTip(appLocalizedString(QStringLiteral("Plan 1 (Online)")) + QLatin1Char('\n') +
                               appLocalizedString(QStringLiteral("The OCR solution is technically supported by Google.")));
    OCRPlan2Button->setToolTip(appLocalizedString(QStringLiteral("Plan 2 (Offline)")) + QLatin1Char('\n') +
                               appLocalizedString(QStringLiteral("The OCR solution is technically supported by Tesseract.")));
    languageSearch->setPlaceholderText(appLocalizedString(QStringLiteral("Search")));
    copyButton->setText(appLocalizedString(QStringLiteral("Copy")));
    copyButton->setToolButtonStyle(copyButton->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    copyButton->setToolTip(appLocalizedString(QStringLiteral("Copy")));
    updateLanguages();
    updateCopyButtonState();
}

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
    ZQDataManager::shared().udSetValue(m_model->language, languageCodeKey, true);
    bool number = false;
    const int64_t type = m_model->language.toLongLong(&number);
    if (number)
        m_model->languageType = type;
    if (languageChangeAction)
        languageChangeAction(this);
}

void ZQOCRAreaView::copyButtonAction()
{
    QApplication::clipboard()->setText(textArea->toPlainText());
    if (!toolTipView) {
        toolTipView = new QLabel(this, Qt::ToolTip);
        toolTipView->setMargin(6);
    }
    toolTipView->setText(appLocalizedString(QStringLiteral("Copied")));
    toolTipView->adjustSize();
    const QPoint at = copyButton->mapToGlobal(QPoint(16 - toolTipView->width() / 2, copyButton->height()));
    toolTipView->move(at);
    toolTipView->show();
    QTimer::singleShot(1500, toolTipView, [tip = QPointer<QLabel>(toolTipView)] {
        if (tip)
            tip->hide();
    });
}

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
