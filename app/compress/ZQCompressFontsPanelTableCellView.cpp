/*
 * Shows the fonts setting as one check box. A click flips m_isSelect, copies it to fontUnembed and
 * calls actionBlock; reloadData brings the value back from the settings.
 */
#include "compress/ZQCompressFontsPanelTableCellView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

ZQCompressFontsPanelTableCellView::ZQCompressFontsPanelTableCellView(QWidget* parent)
    : ZQBaseCompressTableCellView(parent)
{
    QVBoxLayout* layout = m_layout;
    m_fontButton = new QCheckBox(this);
    layout->addWidget(m_fontButton);
    layout->addStretch(1);
    // The panel keeps the state: a click flips it, not the box on its own.
    connect(m_fontButton, &QCheckBox::clicked, this, &ZQCompressFontsPanelTableCellView::fontButtonAction);
}

void ZQCompressFontsPanelTableCellView::setData(const std::shared_ptr<ZQCompressSettingModel>& data)
{
    ZQBaseCompressTableCellView::setData(data);
    // The base call has already run reloadData, but updateUI clears the tick again, so the second
    // reloadData is what leaves the stored value showing.
    updateUI();
    reloadData();
}

void ZQCompressFontsPanelTableCellView::updateUI()
{
    if (!m_model)
        return;
    m_titleLabel->setText(appLocalizedString(m_model->title));
    // value(0) gives an empty text when the row has no lines, where at(0) would fail.
    m_fontButton->setText(appLocalizedString(m_model->content.value(0)));
    m_fontButton->setChecked(false);
}

void ZQCompressFontsPanelTableCellView::reloadData()
{
    if (!m_data)
        return;
    m_isSelect = m_data->fontUnembed;
    m_fontButton->setChecked(m_isSelect);
}

void ZQCompressFontsPanelTableCellView::updateUILanguage()
{
    if (m_model)
        m_titleLabel->setText(appLocalizedString(m_model->title));
}

void ZQCompressFontsPanelTableCellView::fontButtonAction()
{
    m_isSelect = !m_isSelect;
    m_fontButton->setChecked(m_isSelect);
    // Without settings the box still flips, but nothing is stored or reported.
    if (!m_data)
        return;
    m_data->fontUnembed = m_isSelect;
    if (actionBlock)
        actionBlock(this, m_data.get());
}
