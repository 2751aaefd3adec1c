// The items the page view adds to the content-editing context menu: font size, text colour and
// alignment of the first editing area's selection.
#include "pdfview/TPDFListView.h"

#include "editing/model/TPDFEditArea.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQSharedPanels.h"

#include <QAction>
#include <QMenu>

#include <cmath>

// Builds entries for the content-editing context menu and carries out what they choose. The base
// class proposes the items and the delegate may replace them. The size entries and the colour item
// lead to the click handlers below, which work on the first editing area and change no text when
// there is none. A size entry carries its index into fontSizes(), so the list must keep its order
// between building the menu and the click. Size and colour changes are reported to the delegate
// afterwards; an alignment change is not.
QList<QAction*> TPDFListView::menuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    QList<QAction*> items = TPDFView::menuItemsEditingAtPoint(point, page);
    if (const auto owner = pdfListViewDelegate()) {
        // The delegate sees a copy of the proposed items. No answer keeps them as they are, while
        // an empty list in the answer leaves the menu without items.
        const std::vector<QAction*> given(items.begin(), items.end());
        if (const std::optional<std::vector<QAction*>> answer = owner->PDFListViewMenuItemsEditingAtPoint(point, page, given))
            items = QList<QAction*>(answer->begin(), answer->end());
    }
    return items;
}

QAction* TPDFListView::fontSizeMenuItem(QObject* parent)
{
    auto* item = new QAction(appLocalizedString(QStringLiteral("Font Size")), parent);
    auto* sizes = new QMenu;
    // The submenu goes with its item (a menu cannot be the child of an action).
    connect(item, &QObject::destroyed, [sizes] { delete sizes; });
    const TPDFEditAreaList& areas = editingAreas();
    const std::optional<double> current =
        areas.empty() ? std::nullopt : std::optional<double>(editingSelectionFontSizeWithTextArea(areas.front()));
    const QStringList& list = fontSizes();
    for (int tag = 0; tag < list.size(); ++tag) {
        const int size = list.at(tag).toInt();
        QAction* entry = sizes->addAction(QStringLiteral("%1 pt").arg(size));
        entry->setData(tag);
        entry->setCheckable(true);
        // The tolerance absorbs rounding in the stored size: 12.05 ticks the 12 entry, 12.5 ticks
        // neither 12 nor 13. Without an editing area nothing is ticked.
        entry->setChecked(current && std::abs(*current - size) < 0.1);
        connect(entry, &QAction::triggered, this, [this, entry] { menuItemEditingClick_FontSize(entry); });
    }
    item->setMenu(sizes);
    return item;
}

QAction* TPDFListView::fontColorMenuItem(QObject* parent)
{
    auto* item = new QAction(appLocalizedString(QStringLiteral("Text Color")), parent);
    connect(item, &QAction::triggered, this, [this] { menuItemEditingClick_FontColor(); });
    return item;
}

void TPDFListView::menuItemEditingClick_FontSize(QAction* item)
{
    const TPDFEditAreaList& areas = editingAreas();
    // A null item becomes -1 and so fails the range check below.
    const int tag = item ? item->data().toInt() : -1;
    if (areas.empty() || tag < 0 || tag >= fontSizes().size())
        return;
    setEditingSelectionFontSize(fontSizes().at(tag).toDouble(), areas.front(), true);
    if (const auto owner = pdfListViewDelegate())
        owner->PDFListViewDidTextFontChanged(this);
}

void TPDFListView::menuItemEditingClick_alignment(QAction* item)
{
    const TPDFEditAreaList& areas = editingAreas();
    if (areas.empty() || !item)
        return;
    setCurrentSelectionAlignment(item->data().toLongLong(), areas.front());
}

void TPDFListView::menuItemEditingClick_FontColor()
{
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    panel.setTarget(this, [this](const QColor& color) { fontColorChangeAction(color); });
    const TPDFEditAreaList& areas = editingAreas();
    // With no area, or no colour reported for its selection, the panel still opens but its colour
    // is not set here.
    if (!areas.empty())
        if (const std::optional<QColor> colour = editingSelectionFontColorWithTextArea(areas.front()))
            panel.setColor(*colour);
    panel.setShowsAlpha(false);
    panel.orderFront();
}

void TPDFListView::fontColorChangeAction(const QColor& color)
{
    // The areas are read again for each colour, since the panel can stay open after editing has
    // ended.
    const TPDFEditAreaList& areas = editingAreas();
    if (areas.empty())
        return;
    setEditingSelectionFontColor(color, areas.front());
    if (const auto owner = pdfListViewDelegate())
        owner->PDFListViewDidTextColorChanged(this, color);
}
