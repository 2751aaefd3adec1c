#include "convert/settings/ZQConvertPageRangeSettingItemView.h"

#include "shell/AppLocalizedString.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ZQConvertPageRangeSettingItemView::ZQConvertPageRangeSettingItemView(QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_pageRangeView(new QComboBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_pageRangeView);
    QFont font = m_titleLabel->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(font);
    m_pageRangeView->setObjectName(QStringLiteral("pageRangeView"));
    m_pageRangeView->addItems(itemTexts());
    m_pageRangeView->setCurrentIndex(allPages);
    connect(m_pageRangeView, qOverload<int>(&QComboBox::activated), this, &ZQConvertPageRangeSettingItemView::chooseItem);
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}

QStringList ZQConvertPageRangeSettingItemView::itemTexts()
{
    return {appLocalizedString(QStringLiteral("All Pages")), appLocalizedString(QStringLiteral("Current Page")),
            appLocalizedString(QStringLiteral("Odd Pages Only")), appLocalizedString(QStringLiteral("Even Pages Only")),
            appLocalizedString(QStringLiteral("Customize"))};
}

QString ZQConvertPageRangeSettingItemView::text() const
{
    return m_pageRangeView->isEditable() ? m_pageRangeView->lineEdit()->text() : m_pageRangeView->currentText();
}

void ZQConvertPageRangeSettingItemView::setText(const QString& text)
{
    if (m_pageRangeView->isEditable())
        m_pageRangeView->lineEdit()->setText(text);
}

void ZQConvertPageRangeSettingItemView::chooseItem(int index)
{
    if (index < 0 || index >= m_pageRangeView->count())
        return;
    m_pageRangeView->setCurrentIndex(index);
    const bool typed = index == customize;
    m_pageRangeView->setEditable(typed);
    if (typed) {
        QLineEdit* field = m_pageRangeView->lineEdit();
        field->setText(QString());
        field->setPlaceholderText(appLocalizedString(QStringLiteral("e.g. 1,3-5,10")));
        // Only digits, "," and "-" are typed into the field; the owner checks the rest.
        connect(field, &QLineEdit::editingFinished, this, &ZQConvertPageRangeSettingItemView::endEditing,
                Qt::UniqueConnection);
    }
    if (itemClick)
        itemClick(index);
}

void ZQConvertPageRangeSettingItemView::endEditing()
{
    if (textDidEndEditingCallback)
        textDidEndEditingCallback(m_pageRangeView->isEditable() ? m_pageRangeView->lineEdit()->text() : QString());
}

void ZQConvertPageRangeSettingItemView::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString(QStringLiteral("Page Range")));
    const int chosen = m_pageRangeView->currentIndex();
    const QStringList texts = itemTexts();
    for (int i = 0; i < texts.size() && i < m_pageRangeView->count(); ++i)
        m_pageRangeView->setItemText(i, texts[i]);
    // A typed range shows the translated "Customize" again; the owner keeps the text it was given.
    if (m_pageRangeView->isEditable())
        m_pageRangeView->lineEdit()->setText(texts[chosen >= 1 && chosen <= 4 ? chosen : 0]);
}
