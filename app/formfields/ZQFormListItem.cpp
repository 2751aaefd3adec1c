/*
 * Draws one row of an item list and turns pointer events and menu picks into calls to a delegate,
 * which does the actual work. The look has two sources: the selected flag, set from outside
 * through setSelected, and the hover flag, kept by the enter, leave and popup handlers. Both end
 * in updateAppearance. The moves are judged against texts fetched from the delegate, so the label
 * text and the delegate must be in place before setSelected runs.
 */
#include "formfields/ZQFormListItem.h"

#include "menus/ComponentMenuitemProperty.h"
#include "panels/ZQPanelImages.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

std::shared_ptr<ComponentMenuitemProperty> action(const char* icon, const char* key)
{
    return std::make_shared<ComponentMenuitemProperty>(
        MenuItemType::item, false, false, false, ComponentState::normal, ZQPanelImages::image(QString::fromLatin1(icon)),
        std::nullopt, std::nullopt, appLocalizedString(QString::fromLatin1(key)), QString(), QVariant());
}

}  // namespace

ZQFormListItem::ZQFormListItem(QWidget* parent)
    : QWidget(parent),
      deleteItem(action("pageEdit_delete", "Delete")),
      moveUpItem(action("arrow_up", "Move Up")),
      moveDownItem(action("arrow_down", "Move Down"))
{
    setFixedHeight(24);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    contendBox = new QWidget(this);
    // updateAppearance colours the row through the palette's Window role, and Qt fills a child
    // widget with that role only while this flag is on.
    contendBox->setAutoFillBackground(true);
    outer->addWidget(contendBox);
    auto* layout = new QHBoxLayout(contendBox);
    layout->setContentsMargins(8, 0, 4, 0);
    infoLabel = new QLabel(contendBox);
    layout->addWidget(infoLabel, 1);
    moreButton = new ComponentDropdownTool(contendBox);
    auto properties = std::make_shared<ComponentDropdownToolProperty>(
        ComponentState::normal, std::nullopt, false, ZQPanelImages::image(QStringLiteral("dropdown_basic")), false,
        std::nullopt, QString());
    // The menu holds the same three records as the row. That lets updateMoveItems switch a move
    // off through isDisabled, and lets the click handler recognise an item by its pointer.
    properties->menuItemArr = MenuItems{deleteItem, moveUpItem, moveDownItem};
    moreButton->setProperties(properties);
    moreButton->delegate = this;
    moreButton->setFixedSize(24, 20);
    layout->addWidget(moreButton);
    moreButton->hide();
    updateAppearance();
}

void ZQFormListItem::setSelected(bool selected)
{
    m_selected = selected;
    // Fetched before updateMoveItems judges the moves. After items are added, removed or
    // reordered, setSelected has to run again, or the row goes on judging by the old list.
    if (delegate)
        choicesList = delegate->ZQFormListItemDidGetlists(this);
    updateAppearance();
    updateMoveItems();
}

void ZQFormListItem::updateMoveItems()
{
    // Both flags are written anew on each call, so a move switched off earlier can come back. The
    // early return also keeps front() and back() off an empty list. With A, B, C the row A loses
    // Move Up, C loses Move Down and B keeps both.
    const bool few = choicesList.size() < 2;
    moveUpItem->isDisabled = few;
    moveDownItem->isDisabled = few;
    if (few)
        return;
    const QString text = infoLabel->text();
    if (text == choicesList.front())
        moveUpItem->isDisabled = true;
    else if (text == choicesList.back())
        moveDownItem->isDisabled = true;
}

void ZQFormListItem::updateAppearance()
{
    // Selection wins over hover for the fill, while the button follows hover alone: a selected row
    // without the pointer shows its colour but no button.
    QColor fill(Qt::transparent);
    if (m_selected)
        fill = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-dark"));
    else if (isMouseEnter)
        fill = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorFill/hov-opacity"));
    QPalette palette = contendBox->palette();
    palette.setColor(QPalette::Window, fill);
    contendBox->setPalette(palette);
    moreButton->setVisible(isMouseEnter);
}

void ZQFormListItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    isMouseEnter = true;
    updateAppearance();
}

void ZQFormListItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    isMouseEnter = false;
    // An open menu keeps the row lit with its button shown.
    if (!isPopupShow)
        updateAppearance();
}

void ZQFormListItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The row does not mark itself as selected; the delegate decides and answers through
    // setSelected.
    if (event->button() == Qt::LeftButton && delegate)
        delegate->ZQFormListItemDidSelect(this);
}

void ZQFormListItem::componentDropdownToolDidShowPopupView(ComponentDropdownTool*)
{
    isPopupShow = true;
}

void ZQFormListItem::componentDropdownToolDidDismissPopupView(ComponentDropdownTool*)
{
    isPopupShow = false;
    // Leaving during an open menu skipped the redraw, so it is made up for here. The row counts as
    // left wherever the pointer is, until the next enter event.
    isMouseEnter = false;
    updateAppearance();
}

void ZQFormListItem::componentDropdownToolDidClicked(ComponentDropdownTool*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item || !delegate)
        return;
    if (item == deleteItem)
        delegate->ZQFormListItemDidDelete(this);
    else if (item == moveUpItem)
        delegate->ZQFormListItemDidMoveUp(this);
    else if (item == moveDownItem)
        delegate->ZQFormListItemDidMoveDown(this);
}
