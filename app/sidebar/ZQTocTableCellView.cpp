/*
 * Builds a transparent row in which the entry's text takes the spare width and the page label
 * keeps its own width at the right edge.
 */
#include "sidebar/ZQTocTableCellView.h"

#include "tools/ZQAppearance.h"

#include <QHBoxLayout>
#include <QLabel>

ZQTocTableCellView::ZQTocTableCellView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tocLabel = new QLabel(this);
    m_tocLabel->setObjectName(QStringLiteral("tocLabel"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A copy of the label's own palette is changed, so its other colour roles stay as they were.
    QPalette palette = m_pageLabel->palette();
    palette.setColor(QPalette::WindowText, pageLabelColor());
    m_pageLabel->setPalette(palette);
    layout->addWidget(m_tocLabel, 1);
    layout->addWidget(m_pageLabel);
}

QColor ZQTocTableCellView::pageLabelColor()
{
    return ZQAppearance::namedColor(QStringLiteral("ZQTitleColor")).value_or(QColor(0x25, 0x26, 0x29));
}
