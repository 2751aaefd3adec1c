/*
 * Builds what the settings panels share: a column with a bold title, and a content area that
 * starts hidden and outside that column, for a subclass to place. A new row goes through updateUI
 * and new settings through reloadData, both empty until a subclass overrides them.
 */
#include "compress/ZQBaseCompressTableCellView.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ZQBaseCompressTableCellView::ZQBaseCompressTableCellView(QWidget* parent) : QWidget(parent)
{
    m_buttonConetntView = new QWidget(this);
    m_buttonConetntView->hide();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 4, 0, 4);
    m_titleLabel = new QLabel(this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_layout->addWidget(m_titleLabel);
}

void ZQBaseCompressTableCellView::setModel(const std::optional<ZQCompressSettingCellModel>& model)
{
    m_model = model;
    updateUI();
}

void ZQBaseCompressTableCellView::setData(const std::shared_ptr<ZQCompressSettingModel>& data)
{
    m_data = data;
    reloadData();
}

void ZQBaseCompressTableCellView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

// Stays silent until both a listener and settings are set.
void ZQBaseCompressTableCellView::reportChange()
{
    if (actionBlock && m_data)
        actionBlock(this, m_data.get());
}
