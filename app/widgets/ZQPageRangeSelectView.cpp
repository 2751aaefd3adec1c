/*
 * Wraps one ComponentSelect as a page chooser and turns its chosen row into page numbers. setUp
 * gives the select its properties, its delegate and its rows. The select's events come back
 * through the componentSelect methods, which pass them on to this view's own delegate. The choice
 * is not stored here: getSelectedPageString and selectedFileAttribute ask the select for its row
 * index when they are called, and read that index as a Choice value. The order of the rows
 * therefore has to match that enum.
 */
#include "widgets/ZQPageRangeSelectView.h"

#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQNFileAttribute.h"

#include <QTimer>

// Untranslated keys, one for each Choice value and in the same order; makeItem translates them.
// Moving one changes what its row means to the two methods that read the choice.
const QStringList& ZQPageRangeSelectView::defaultTitles()
{
    static const QStringList titles = {QStringLiteral("Current Page"), QStringLiteral("All Pages"),
                                       QStringLiteral("Odd Pages Only"), QStringLiteral("Even Pages Only"),
                                       QStringLiteral("e.g. 1,3-5,10")};
    return titles;
}

ZQPageRangeSelectView::ZQPageRangeSelectView(QWidget* parent) : BaseXibView(parent), m_pageSelectView(new ComponentSelect)
{
}

void ZQPageRangeSelectView::loadNibContentView()
{
    setContentView(m_pageSelectView);
}

// The new select gets no properties, rows or delegate here. setUp installs those on whichever
// select is current, so it has to run after the swap.
void ZQPageRangeSelectView::setPageSelectView(ComponentSelect* select)
{
    m_pageSelectView = select;
    setContentView(select);
}

// Keeps the untranslated title in englishTitle beside the translated text, so that
// updateUILanguage can look the text up again after a language change.
std::shared_ptr<ComponentMenuitemProperty> ZQPageRangeSelectView::makeItem(const QString& title) const
{
    const QString text = appLocalizedString(title);
    auto item = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                            std::nullopt, std::nullopt, std::nullopt, text, text, QVariant());
    item->englishTitle = title;
    return item;
}

void ZQPageRangeSelectView::setUp()
{
    m_properties = std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false,
        appLocalizedString(QStringLiteral("e.g. 1,3-5,10")), std::nullopt, false,
        appLocalizedString(QStringLiteral("All Pages")), std::nullopt, QStringLiteral("0123456789,-"));
    // The rows go in before the choice is made, since selectItemAtIndex needs a row to choose. The
    // chooser starts on the current page.
    m_pageSelectView->setProperties(m_properties);
    m_pageSelectView->delegate = this;
    MenuItems items;
    for (const QString& title : defaultTitles())
        items << makeItem(title);
    m_pageSelectView->updateMenuItemsArr(items);
    m_pageSelectView->selectItemAtIndex(currentPage, false);
}

void ZQPageRangeSelectView::reloadDataWithItems(const QStringList& titles)
{
    MenuItems items;
    for (const QString& title : titles.isEmpty() ? defaultTitles() : titles) {
        auto item = makeItem(title);
        // Callers pass titles already in the app's language.
        item->englishTitle = item->text;
        items << item;
    }
    m_pageSelectView->updateMenuItemsArr(items);
    m_pageSelectView->selectItemAtIndex(0, false);
}

// Handing the select its own properties again is the whole refresh; the rows and the choice are
// not touched here.
void ZQPageRangeSelectView::refreshUI()
{
    m_pageSelectView->setProperties(m_pageSelectView->properties());
}

void ZQPageRangeSelectView::updateUILanguage()
{
    if (!m_pageSelectView)
        return;
    for (const auto& item : m_pageSelectView->menuitemPropertys)
        item->text = appLocalizedString(item->englishTitle);
    // The index is read after the texts have changed and the same row is chosen again, so the
    // choice survives the new language. A negative index means that no row is chosen.
    const int chosen = m_pageSelectView->indexOfSelect();
    if (chosen >= 0)
        m_pageSelectView->selectItemAtIndex(chosen, false);
}

void ZQPageRangeSelectView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                             std::shared_ptr<ComponentMenuitemProperty> item)
{
    const std::shared_ptr<ComponentSelectProperties> properties = select->properties();
    // The typed-range row is recognised by its translated example title, not by its index.
    // Choosing it makes the select editable and empties its text, so the example is not taken for
    // input; another row turns editing off again.
    if (item && item->identifier == appLocalizedString(QStringLiteral("e.g. 1,3-5,10"))) {
        properties->creatable = true;
        properties->text = QString();
        select->reloadData();
        select->resetText(QString());
        // Editing begins on the next turn of the event loop, after the current selection event has
        // been dealt with. The select is also the timer's context, so destroying it drops the
        // call.
        QPointer<ComponentSelect> guarded(select);
        QTimer::singleShot(0, select, [guarded] {
            if (guarded)
                guarded->beginEditing();
        });
    } else {
        properties->creatable = false;
        select->reloadData();
    }
    if (delegate)
        delegate->zqPageRangeSelectViewDidClickedItem(this, item);
}

// This and the next four methods hand the event on with this view added, so that an owner of
// several choosers can tell them apart. Without a delegate the event is dropped.
void ZQPageRangeSelectView::componentSelectTextDidBeginEditing(ComponentSelect* select)
{
    if (delegate)
        delegate->zqPageRangeSelectViewDidSelectTextBeginEditing(this, select);
}

void ZQPageRangeSelectView::componentSelectTextDidChange(ComponentSelect* select)
{
    if (delegate)
        delegate->zqPageRangeSelectViewDidSelectTextChange(this, select);
}

void ZQPageRangeSelectView::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    if (delegate)
        delegate->zqPageRangeSelectViewDidSelectTextEndEditing(this, select);
}

void ZQPageRangeSelectView::componentSelectDidMouseDown(ComponentSelect* select, QMouseEvent*)
{
    if (delegate)
        delegate->zqPageRangeSelectViewDidMouseDown(this, select);
}

void ZQPageRangeSelectView::componentSelectDidMouseUp(ComponentSelect* select, QMouseEvent*)
{
    if (delegate)
        delegate->zqPageRangeSelectViewDidMouseup(this, select);
}

QString ZQPageRangeSelectView::getSelectedPageString(const std::shared_ptr<TPDFDocument>& document,
                                                     const QList<int64_t>& pages) const
{
    const int64_t count = document ? int64_t(document->pageCount()) : 0;
    QList<int64_t> indexes;
    // With five pages, odd gives "0,2,4" and even gives "1,3", because page 1 has index 0. Without
    // a document the count is 0 and these rows give an empty string.
    switch (m_pageSelectView->indexOfSelect()) {
    case allPages:
        for (int64_t i = 0; i < count; ++i)
            indexes << i;
        break;
    case oddPages:
    case evenPages:
        for (int64_t i = m_pageSelectView->indexOfSelect() == oddPages ? 0 : 1; i < count; i += 2)
            indexes << i;
        break;
    // The current page, a typed range and no choice at all end here. The caller's one-based pages
    // are taken in their order, repeats included: 1, 3 and 5 become "0,2,4".
    default:
        for (int64_t page : pages)
            indexes << page - 1;
        break;
    }
    QStringList numbers;
    for (int64_t index : indexes)
        numbers << QString::number(index);
    return numbers.join(QLatin1Char(','));
}

std::pair<QList<int64_t>, bool> ZQPageRangeSelectView::selectedFileAttribute(const std::shared_ptr<TPDFDocument>& document) const
{
    ZQNFileAttribute attribute;
    attribute.pdfDocument = document;
    if (document && document->password() && !document->password()->isEmpty())
        attribute.password = document->password();
    const int chosen = m_pageSelectView->indexOfSelect();
    switch (chosen) {
    case currentPage:
        break;
    case allPages:
        attribute.bAllPage = true;
        attribute.pagesType = ZQNFileAttribute::allPage;
        break;
    case oddPages:
        attribute.pagesType = ZQNFileAttribute::oddPage;
        break;
    case evenPages:
        // A one-page document has no even page, so the choice falls through and is handled as a
        // custom range made from the select's text.
        if (document && document->pageCount() >= 2) {
            attribute.pagesType = ZQNFileAttribute::evenPage;
            break;
        }
        [[fallthrough]];
    default:
        attribute.pagesType = ZQNFileAttribute::custom;
        attribute.pagesString = m_pageSelectView->properties()->text.value_or(QString());
        break;
    }
    // The flag is there because the view is never told which page is current; the caller has to
    // supply that page itself when it is true.
    return {attribute.fetchSelectPages(), chosen == currentPage};
}
