/*
 * Shows a slot's title in bold on a strip 30 pixels high; the owner sets the model and then calls
 * reloadData, since assigning the model alone changes nothing on screen.
 */
#include "promotions/ZQAdvertisementCollectionHeadView.h"

#include "promotions/ZQAdvertisementManager.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQColorText.h"

#include <QHBoxLayout>
#include <QLabel>

ZQAdvertisementCollectionHeadView::ZQAdvertisementCollectionHeadView(QWidget* parent) : QWidget(parent)
{
    setObjectName(kIdentifier);
    setFixedHeight(30);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(this);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    layout->addWidget(m_title);
}

void ZQAdvertisementCollectionHeadView::reloadData()
{
    hide();
    if (model && model->name && m_title)
        m_title->setText(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(model->name));
    show();
    if (!m_title)
        return;
    // Looked up again on each reload, so the label follows a changed named colour after the next
    // call; #42464D stands in when the name gives none.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, ZQAppearance::namedColor(QStringLiteral("ZQColor_Layout_H1")).value_or(ZQColorText::zq_color("#42464D")));
    m_title->setPalette(palette);
}
