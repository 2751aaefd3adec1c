/*
 * Edits one of three option sets as a column of check boxes. updateUI makes a box per line of the
 * row, and optionSet picks the set by the row's type. A click goes through buttonAction, which
 * flips a bit in the shared settings, redraws the boxes from them and calls actionBlock, so the
 * settings rather than the boxes hold the state.
 */
#include "compress/ZQCompressDiscardPanelTableCellView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

ZQCompressDiscardPanelTableCellView::ZQCompressDiscardPanelTableCellView(QWidget* parent)
    : ZQBaseCompressTableCellView(parent)
{
    QVBoxLayout* layout = m_layout;
    auto* lines = new QVBoxLayout(m_buttonConetntView);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    layout->addWidget(m_buttonConetntView);
    m_buttonConetntView->show();
    layout->addStretch(1);
}

// Points into the shared settings, so buttonAction writes through it. Null without data, without a
// row or for another row type; a non-null result therefore also means that m_model is set.
int64_t* ZQCompressDiscardPanelTableCellView::optionSet() const
{
    if (!m_data || !m_model)
        return nullptr;
    switch (m_model->type) {
    case ZQCompressSettingPanelType::discardObject:
        return &m_data->objectOptions;
    case ZQCompressSettingPanelType::discardUserData:
        return &m_data->userDataOptions;
    case ZQCompressSettingPanelType::discardOtherData:
        return &m_data->otherDataOptions;
    default:
        return nullptr;
    }
}

void ZQCompressDiscardPanelTableCellView::updateUI()
{
    if (!m_model)
        return;
    m_titleLabel->setText(appLocalizedString(m_model->title));
    // A new row replaces the lines of the last one.
    qDeleteAll(m_checkBoxes);
    m_checkBoxes.clear();
    for (int i = 0; i < m_model->content.size(); ++i) {
        auto* box = new QCheckBox(appLocalizedString(m_model->content.at(i)), m_buttonConetntView);
        box->setFixedHeight(32);
        box->setProperty("viewTag", i);
        connect(box, &QCheckBox::clicked, this, [this, i] { buttonAction(i); });
        m_buttonConetntView->layout()->addWidget(box);
        m_checkBoxes.append(box);
    }
    reloadData();
}

void ZQCompressDiscardPanelTableCellView::updateUILanguage()
{
    if (!m_model)
        return;
    m_titleLabel->setText(appLocalizedString(m_model->title));
    for (int i = 0; i < m_checkBoxes.size() && i < m_model->content.size(); ++i)
        m_checkBoxes.at(i)->setText(appLocalizedString(m_model->content.at(i)));
}

void ZQCompressDiscardPanelTableCellView::reloadData()
{
    const int64_t* options = optionSet();
    // With options at 5, binary 101, boxes 0 and 2 are ticked. Without a set, none is.
    for (int i = 0; i < m_checkBoxes.size(); ++i)
        m_checkBoxes.at(i)->setChecked(options && i < 5 && (*options & (int64_t(1) << i)));
}

void ZQCompressDiscardPanelTableCellView::buttonAction(int tag)
{
    int64_t* options = optionSet();
    if (!options)
        return;
    const int lines = m_model->type == ZQCompressSettingPanelType::discardOtherData ? 4 : 5;
    // Flips just the clicked bit: options 6 with tag 1 become 6 ^ 2 = 4.
    if (tag >= 0 && tag < lines)
        *options ^= int64_t(1) << tag;
    reloadData();
    if (actionBlock)
        actionBlock(this, m_data.get());
}
