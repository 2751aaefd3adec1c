/*
 * Lays a title over a drop-down of page choices and passes what happens there to the owner's
 * callbacks. A selection arrives in componentSelectDidSelectWithView(), which switches the field's
 * creatable flag; the text methods later read that flag to tell typed page numbers from the label
 * of a fixed choice. The selected index is kept by the select itself, not by this class. The order
 * of items() must match the Item enum, since entries are found by position.
 */
#include "convert/settings/ZQConvertPageRangeSettingItemView.h"

#include "ocr/panels/ZQOCRComponents.h"
#include "shell/AppLocalizedString.h"

#include <QLabel>
#include <QVBoxLayout>

ZQConvertPageRangeSettingItemView::ZQConvertPageRangeSettingItemView(QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this))
{
    m_pageRangeView = ZQOCRComponents::select(this, this, false, false);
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
    const MenuItems entries = items();
    m_pageRangeView->updateMenuItemsArr(entries);
    m_pageRangeView->selectItemAtIndex(allPages, false);
    m_pageRangeView->properties()->text = entries.first()->text;
    m_pageRangeView->reloadData();
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}

MenuItems ZQConvertPageRangeSettingItemView::items()
{
    MenuItems entries = ZQOCRComponents::plainItems(
        {QStringLiteral("All Pages"), QStringLiteral("Current Page"), QStringLiteral("Odd Pages Only"),
         QStringLiteral("Even Pages Only"), QStringLiteral("Customize")});
    // The identifiers are emptied, which leaves the place in the list to tell the entries apart.
    for (const auto& entry : entries)
        entry->identifier.clear();
    return entries;
}

QString ZQConvertPageRangeSettingItemView::text() const
{
    return m_pageRangeView->inputField->text();
}

void ZQConvertPageRangeSettingItemView::setText(const QString& text)
{
    // Only the typed choice takes text; for a fixed choice the call changes nothing, so its label
    // stays.
    if (!m_pageRangeView->properties()->creatable)
        return;
    m_pageRangeView->resetText(text);
    m_pageRangeView->properties()->text = text;
}

void ZQConvertPageRangeSettingItemView::chooseItem(int index)
{
    // Goes through the select's own selection handler, as a pick from the menu would; an index
    // outside the list is ignored.
    if (index >= 0 && index < m_pageRangeView->menuitemPropertys.size())
        m_pageRangeView->componentGroupDidSelect(nullptr, m_pageRangeView->menuitemPropertys.at(index));
}

void ZQConvertPageRangeSettingItemView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                         std::shared_ptr<ComponentMenuitemProperty>)
{
    if (select != m_pageRangeView)
        return;
    const int index = select->indexOfSelect();
    auto properties = select->properties();
    const bool typed = index == customize;
    if (typed) {
        // Choosing the typed range, again too, starts with an empty field.
        select->resetText(QString());
        properties->text = QString();
        properties->placeholder = appLocalizedString(QStringLiteral("e.g. 1,3-5,10"));
    } else {
        // A fixed choice drops the hint, which belongs to typed input.
        properties->placeholder = QString();
    }
    // Set before itemClick runs, so an owner that calls setText() from it finds the field already
    // editable for index 4.
    properties->creatable = typed;
    select->reloadData();
    if (itemClick)
        itemClick(index);
}

void ZQConvertPageRangeSettingItemView::componentSelectTextDidChange(ComponentSelect* select)
{
    // Text changes under a fixed choice are not typing and are not reported.
    if (select == m_pageRangeView && select->properties()->creatable && textDidChangeCallback)
        textDidChangeCallback(text());
}

void ZQConvertPageRangeSettingItemView::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    if (select == m_pageRangeView)
        endEditing();
}

void ZQConvertPageRangeSettingItemView::endEditing()
{
    // With a fixed choice the callback still runs, but with an empty text, so a label such as "All
    // Pages" is not taken for page numbers.
    if (textDidEndEditingCallback)
        textDidEndEditingCallback(m_pageRangeView->properties()->creatable ? text() : QString());
}

void ZQConvertPageRangeSettingItemView::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString(QStringLiteral("Page Range")));
    const int chosen = m_pageRangeView->indexOfSelect();
    const MenuItems entries = items();
    // The entries are replaced, so the chosen one is found again by its place.
    m_pageRangeView->updateMenuItemsArr(entries);
    // Keeps the lookup inside the five entries: -1, when nothing is selected, shows entry 0, and 3
    // shows entry 3.
    const int shownIndex = chosen >= 1 && chosen <= 4 ? chosen : 0;
    m_pageRangeView->selectItemAtIndex(chosen >= 0 ? chosen : 0, false);
    // A typed range shows the translated "Customize" again; the owner keeps the text it was given.
    m_pageRangeView->resetText(entries.at(shownIndex)->text);
    m_pageRangeView->properties()->text = entries.at(shownIndex)->text;
    m_pageRangeView->reloadData();
}
