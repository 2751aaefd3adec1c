/*
 * Shows a selectable card with a title, a list of captioned position grids and the marks for
 * selection, editing and deleting. A new record or a theme change computes the style and wanted
 * height, rebuilds the rows in setupUI and applies the state in refreshUI. Pressing the mouse
 * changes the state in the shared record, and releasing it reports to the target, which therefore
 * sees the new state. Rows pass their mouse events on, so a click on a row counts as a click on
 * the card.
 */
#include "ComponentCardHeader.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kRowHeight = 24;
constexpr int kRowPitch = 32;
constexpr int kItemTop = 44;
constexpr int kMargin = 12;
}  // namespace

std::optional<ComponentHeaderType> componentHeaderTypeFromRaw(int raw)
{
    // The bounds must follow the enum: 0 to 2 convert, while -1 or 3 gives nullopt instead of a
    // value without an enumerator.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<ComponentHeaderType>(raw);
}

CardHeaderItemInfo::CardHeaderItemInfo(std::shared_ptr<ComponentCPositionProperty> property,
                                       std::optional<QString> text)
    : property(std::move(property)), text(std::move(text))
{
}

ComponentCardHeaderProperty::ComponentCardHeaderProperty(ComponentState state, std::optional<QString> text,
                                                         QList<std::shared_ptr<CardHeaderItemInfo>> items)
    : state(state), text(std::move(text)), items(std::move(items)),
      propertyInfo(std::make_shared<CardHeaderPropertyInfo>())
{
}

void ComponentLibrary::configCardHeaderComponent(ComponentCardHeaderProperty& properties) const
{
    CardHeaderPropertyInfo& info = *properties.propertyInfo;
    fillSelectableCardStyle(*this, info);
    fillCardTextColors(*this, info);
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-s-medium"))
        info.textFont = *font;
    const int n = int(properties.items.size());
    // Adds the title area, n rows, the gaps between them and the bottom margin. Two rows give 44 +
    // 48 + 8 + 12 = 112; without rows, max keeps the gap count at 0 and the result is 56. The
    // count is taken here, so a changed item list needs a new configuration, not just a refresh.
    info.viewHeight = kItemTop + kRowHeight * n + (kRowPitch - kRowHeight) * std::max(n - 1, 0) + kMargin;
}

ComponentCardHeaderItem::ComponentCardHeaderItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_itemInfo(std::make_shared<CardHeaderItemInfo>(
          std::make_shared<ComponentCPositionProperty>(2, 3, true, false, -1, -1), std::nullopt))
{
    contendBox = new InputBox(contentView);
    positionView = new ComponentCPosition(contentView);
    positionView->resize(36, kRowHeight);
    titleLabel = new QLabel(contentView);
}

void ComponentCardHeaderItem::setItemInfo(std::shared_ptr<CardHeaderItemInfo> info)
{
    if (!info)
        return;
    m_itemInfo = std::move(info);
    setupUI();
    positionView->reloadData();
}

void ComponentCardHeaderItem::setupUI()
{
    contendBox->borderWidth = 0;
    contendBox->setLook(ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor());
    titleLabel->setText(m_itemInfo->text.value_or(QString()));
    positionView->setProperties(m_itemInfo->property);
}

void ComponentCardHeaderItem::refreshUI() { positionView->reloadData(); }

void ComponentCardHeaderItem::reloadData() { positionView->reloadData(); }

void ComponentCardHeaderItem::mousePressEvent(QMouseEvent* event)
{
    ComponentBaseXibView::mousePressEvent(event);
    // Qt hands an ignored mouse event to the parent widget, which is how the press gets to the
    // card. The call comes after the base handler so that its result stands. The release is
    // treated the same way, because the card reports on release.
    event->ignore();
}

void ComponentCardHeaderItem::mouseReleaseEvent(QMouseEvent* event)
{
    ComponentBaseXibView::mouseReleaseEvent(event);
    event->ignore();
}

void ComponentCardHeaderItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(rect());
    positionView->move(0, (height() - positionView->height()) / 2);
    titleLabel->setGeometry(positionView->width() + 8, 0, std::max(0, width() - positionView->width() - 8), height());
}

ComponentCardHeader::ComponentCardHeader(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentCardHeaderProperty>(ComponentState::normal, std::nullopt,
                                                                 QList<std::shared_ptr<CardHeaderItemInfo>>{})),
      m_marks(contentView, true, true)
{
    contendBox = new InputBox(contentView);
    // m_marks is built in the initialiser list, before this box. A later sibling lies on top in
    // Qt, so without lower() the background would cover what m_marks has placed in contentView.
    contendBox->lower();
    infoLabel = new QLabel(contentView);
    infoContendView = new QWidget(contentView);
    checkBoxView = m_marks.checkBoxView;
    editButton = m_marks.editButton;
    deleteButton = m_marks.deleteButton;
    m_marks.show(ComponentState::normal);
}

void ComponentCardHeader::setProperties(std::shared_ptr<ComponentCardHeaderProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperties();
}

void ComponentCardHeader::uiThemeChanged() { configProperties(); }

void ComponentCardHeader::configProperties()
{
    ComponentLibrary::shared()->configCardHeaderComponent(*m_properties);
    setupUI();
    refreshUI();
}

QList<ComponentCardHeaderItem*> ComponentCardHeader::itemViews() const
{
    // Rows are found through the widget tree and not kept in a list of their own, so deleting a
    // row is enough to remove it here too.
    return infoContendView->findChildren<ComponentCardHeaderItem*>(Qt::FindDirectChildrenOnly);
}

// Rebuilds all rows from the record. Pointers obtained earlier from itemViews() are invalid
// afterwards.
void ComponentCardHeader::setupUI()
{
    infoLabel->setText(m_properties->text.value_or(QString()));
    for (ComponentCardHeaderItem* item : itemViews())
        delete item;
    // Must run before the container's width is read, or new rows would get the width of an earlier
    // layout.
    placeParts();
    const int w = infoContendView->width();
    for (int i = 0; i < m_properties->items.size(); ++i) {
        auto* row = new ComponentCardHeaderItem(infoContendView);
        // The rows hang from the container's top edge.
        row->setGeometry(0, kRowPitch * i, w, kRowHeight);
        row->setItemInfo(m_properties->items[i]);
        // Qt keeps a child hidden when it is added to a parent that is already visible, so each
        // new row has to be shown explicitly.
        row->show();
        row->reloadData();
    }
}

void ComponentCardHeader::refreshUI()
{
    const CardHeaderPropertyInfo& info = *m_properties->propertyInfo;
    applyCardState(contendBox, info, m_properties->state);
    setTextColor(infoLabel, info.textColor);
    infoLabel->setFont(info.textFont);
    m_marks.show(m_properties->state);
}

// The target is not passed to the action; it only decides whether the action may run. A null
// target turns reporting off.
void ComponentCardHeader::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

// Entering and leaving switch between hover and normal, but a pressed card stays pressed and is
// merely redrawn.
void ComponentCardHeader::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCardHeader::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCardHeader::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    m_properties->state = clickedCardState(m_properties->state);
    refreshUI();
    for (ComponentCardHeaderItem* item : itemViews())
        item->reloadData();
}

void ComponentCardHeader::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // m_target is a QPointer and becomes null when the target is destroyed, so the action is not
    // run after that.
    if (m_target && m_action)
        m_action(this);
}

void ComponentCardHeader::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentCardHeader::placeParts()
{
    contendBox->setGeometry(rect());
    m_marks.place(width());
    // Leaves 36 on the left and 60 on the right of the title; a card 240 wide gives it 144.
    infoLabel->setGeometry(36, 8, std::max(0, width() - 36 - 60), 20);
    const int oldWidth = infoContendView->width();
    // At the height computed for two rows, 112, the container is 112 - 44 - 12 = 56 high, exactly
    // 24 + 8 + 24.
    infoContendView->setGeometry(kMargin, kItemTop, std::max(0, width() - 2 * kMargin),
                                 std::max(0, height() - kItemTop - kMargin));
    // Rows follow the container's width and keep their distance from its top.
    if (oldWidth != infoContendView->width())
        for (ComponentCardHeaderItem* row : itemViews())
            row->resize(infoContendView->width(), row->height());
}
