/*
 * Lays out a row of colour swatches with a custom swatch at the right and keeps the selection
 * consistent among them. Selection lives in the records' states: refreshUI derives it from
 * currentColor, while a choice made in a swatch arrives as a delegate call that deselects the
 * others and is passed on to the group's own delegate. Colours from the panel take a slower path,
 * where a restarted timer turns a burst of picks into one report of the whole palette.
 */
#include "cards/ComponentCColorGroup.h"

#include "base/ColorExtensions.h"

#include <QResizeEvent>

namespace {

// Two colours are the same colour when their texts with alpha are equal.
QString colorText(const std::optional<QColor>& color)
{
    // No colour gives an empty text, so two missing colours compare as equal in refreshUI.
    return color ? ColorExtensions::colorToHexString(*color, true) : QString();
}

const QString kClearText = QStringLiteral("#00000000");

void markClearAsNone(ComponentCColorProperty& record)
{
    if (record.color && colorText(record.color) == kClearText)
        record.colorType = ComponentColorType::none;
}

}  // namespace

ComponentCColorGroup::ComponentCColorGroup(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendBox = new QWidget(contentView);
    colorContendBox = new QWidget(contendBox);
    customColorItem = new ComponentCColorItem(contendBox);
    customColorItem->delegate = this;
    // Single shot, so one quiet period after the last pick leads to one report.
    m_reportTimer.setSingleShot(true);
    m_reportTimer.setInterval(kPaletteReportDelay);
    QObject::connect(&m_reportTimer, &QTimer::timeout, this, [this] { colorPanelUpdated(); });
    resize(248, 32);
}

ComponentCColorGroup::~ComponentCColorGroup() = default;

ComponentCColorDelegate* ComponentCColorGroup::colorDelegate() const
{
    return dynamic_cast<ComponentCColorDelegate*>(delegate.data());
}

ComponentCColorGroupDelegate* ComponentCColorGroup::groupDelegate() const
{
    return dynamic_cast<ComponentCColorGroupDelegate*>(delegate.data());
}

void ComponentCColorGroup::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(rect());
    // The custom swatch keeps its place at the right; the swatches keep theirs at the left.
    colorContendBox->setGeometry(0, 0, std::max(0, width() - kCustomWidth), height());
    // The custom swatch is a square of at most 32, centred across its strip; a lower group shrinks
    // it.
    const int side = std::min(32, height());
    customColorItem->setGeometry(width() - kCustomWidth + (kCustomWidth - side) / 2, 0, side, side);
}

QList<ComponentCColorItem*> ComponentCColorGroup::items() const
{
    // Direct children come in the order they were made, which is the order of the records. Raising
    // a swatch would move it to the end and break the pairing by index.
    return colorContendBox->findChildren<ComponentCColorItem*>(QString(), Qt::FindDirectChildrenOnly);
}

void ComponentCColorGroup::setUpWithColorPropertys(const Records& records,
                                                   std::shared_ptr<ComponentCColorProperty> customItemProperty)
{
    m_records = records;
    m_customRecord = std::move(customItemProperty);
    // setupUI reads both members, so they are stored first. The custom swatch gets its record
    // afterwards because building the row does not set it.
    setupUI();
    customColorItem->setProperties(m_customRecord);
}

void ComponentCColorGroup::setupUI()
{
    const QList<ComponentCColorItem*> existing = items();
    // With an unchanged count the swatches are kept and just given the new records; this path
    // needs a custom record.
    if (existing.size() == int(m_records.size()) && m_customRecord) {
        refreshWithColorPropertys(m_records, m_customRecord);
        return;
    }
    for (ComponentCColorItem* item : existing) {
        // The delegate is cut first, so a swatch being destroyed cannot call back into the group.
        // Deleting at once also keeps old swatches out of later items() calls.
        item->delegate = nullptr;
        delete item;
    }
    const int n = int(m_records.size());
    if (n == 0)
        return;
    // The gap assumes swatches of 32, and the return above prevents a division by zero. With 216
    // units left of the custom strip and 6 records it is (216 - 192) / 6 = 4, placing swatches at
    // 0, 36, 72 and so on. A record with its own viewWidth advances x by that width plus the same
    // gap.
    const qreal spacing = (width() - kCustomWidth - 32.0 * n) / n;
    qreal x = 0;
    for (int i = 0; i < n; ++i) {
        const auto& record = m_records[size_t(i)];
        // Marked before the swatch receives the record, so it starts with the right colour type. A
        // null record still gets a swatch, which keeps indexes in step.
        if (record)
            markClearAsNone(*record);
        auto* item = new ComponentCColorItem(colorContendBox);
        item->setProperties(record);
        const qreal side = record && record->propertyInfo && record->propertyInfo->viewWidth > 0 ? record->propertyInfo->viewWidth : 32;
        item->setGeometry(QRectF(x, 0, side, side).toRect());
        item->delegate = this;
        item->itemIndex = i;
        // A child added to a parent that is already visible stays hidden until it is shown.
        item->show();
        x += side + spacing;
    }
}

void ComponentCColorGroup::refreshWithColorPropertys(const Records& records,
                                                     std::shared_ptr<ComponentCColorProperty> customItemProperty)
{
    (void)customItemProperty;  // the custom swatch keeps the record it has
    m_records = records;
    const QList<ComponentCColorItem*> existing = items();
    for (int p = 0; p < existing.size(); ++p) {
        ComponentCColorItem* item = existing[p];
        // No swatches are added or removed here: those beyond the end of a shorter list keep their
        // old records, and surplus records get no swatch.
        if (p < int(m_records.size())) {
            item->setProperties(m_records[size_t(p)]);
            if (m_records[size_t(p)])
                markClearAsNone(*m_records[size_t(p)]);
        }
        item->setupUI();
        item->refreshUI();
    }
    customColorItem->setProperties(m_customRecord);
    customColorItem->refreshUI();
}

void ComponentCColorGroup::refreshUI()
{
    // Reset first, because the custom swatch becomes pressed again only when nothing in the row
    // matches.
    if (m_customRecord)
        m_customRecord->state = ComponentState::normal;
    const QString current = colorText(currentColor);
    bool matched = false;
    for (ComponentCColorItem* item : items()) {
        const auto record = item->properties();
        const QString own = record ? colorText(record->color) : QString();
        if (own == current) {
            if (record)
                record->state = ComponentState::pressed;
            matched = true;
        } else if (own == kClearText && !currentColor) {
            // A fully transparent swatch stands for "no colour" when there is no current one. The
            // record cannot be null here, since a missing record gives an empty text, not the
            // clear text.
            record->state = ComponentState::pressed;
            matched = true;
        } else if (record) {
            record->state = ComponentState::normal;
        }
        item->setupUI();
        item->refreshUI();
    }
    // A current colour that the row lacks goes to the custom swatch: with red current and no red
    // in the row, the custom record turns red and pressed. When the row does match, the custom
    // colour stays as it was.
    if (!matched && currentColor && m_customRecord) {
        m_customRecord->color = currentColor;
        m_customRecord->state = ComponentState::pressed;
    }
    customColorItem->setupUI();
    customColorItem->refreshUI();
}

void ComponentCColorGroup::deSelectedAll()
{
    // currentColor is not touched, so a later refreshUI can select its swatch again.
    if (m_customRecord)
        m_customRecord->state = ComponentState::normal;
    customColorItem->refreshUI();
    for (ComponentCColorItem* item : items()) {
        if (item->properties())
            item->properties()->state = ComponentState::normal;
        item->refreshUI();
    }
}

QList<QColor> ComponentCColorGroup::getAllItemColors() const
{
    // Row order first, the custom colour last; records without a colour are skipped and duplicates
    // are kept.
    QList<QColor> colors;
    for (const auto& record : m_records)
        if (record && record->color)
            colors.append(*record->color);
    if (m_customRecord && m_customRecord->color)
        colors.append(*m_customRecord->color);
    return colors;
}

void ComponentCColorGroup::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    // Tested before the cast because the custom swatch is a ComponentCColorItem too and would
    // otherwise be handled as one of the row.
    if (sender == customColorItem) {
        for (ComponentCColorItem* item : items()) {
            if (item->properties())
                item->properties()->state = ComponentState::normal;
            item->refreshUI();
        }
    } else if (auto* chosen = qobject_cast<ComponentCColorItem*>(sender)) {
        const auto own = chosen->properties();
        for (ComponentCColorItem* item : items()) {
            if (item == chosen)
                continue;
            const auto record = item->properties();
            // Swatches can share one record; resetting it here would deselect the chosen swatch as
            // well.
            if (record && record == own)
                continue;
            if (record)
                record->state = ComponentState::normal;
            if (record || own)
                item->refreshUI();
        }
        if (m_customRecord)
            m_customRecord->state = ComponentState::normal;
        customColorItem->refreshUI();
    }
    if (ComponentCColorDelegate* target = colorDelegate())
        target->componentCColorDidChooseColor(this, color);
    // Stored after the report, so during the call the delegate still finds the previous choice
    // here.
    choosedItem = sender;
}

void ComponentCColorGroup::componentCColorDidChoosePanelColor(QWidget* sender, const std::optional<QColor>& color)
{
    (void)sender, (void)color;
    // Starting a running timer restarts it, so while picks follow each other faster than the delay
    // the report keeps waiting.
    m_reportTimer.start();
}

void ComponentCColorGroup::colorPanelUpdated()
{
    // Cancels a pending run, so a direct call is not followed by a second report of the same
    // picks.
    m_reportTimer.stop();
    if (ComponentCColorGroupDelegate* target = groupDelegate())
        target->componentCColorGroupColorsUpdates(this, getAllItemColors());
}

std::optional<QStringList> ComponentCColorGroup::componentCColorDidRightMouseUpWithStrings(ComponentCColorItem* item)
{
    ComponentCColorDelegate* target = colorDelegate();
    if (!target)
        return std::nullopt;
    std::optional<QStringList> strings = target->componentCColorDidRightMouseUpWithStrings(item);
    // A right click on a swatch of the row also selects it, after the delegate has supplied the
    // menu texts. The custom swatch is left out, and without a delegate nothing is selected.
    if (item && item != customColorItem)
        componentCColorDidChooseColor(item, item->properties() ? item->properties()->color : std::nullopt);
    return strings;
}

std::optional<MenuItems> ComponentCColorGroup::componentCColorDidRightMouseUpWithItems(ComponentCColorItem* item)
{
    if (ComponentCColorDelegate* target = colorDelegate())
        return target->componentCColorDidRightMouseUpWithItems(item);
    return std::nullopt;
}

void ComponentCColorGroup::componentCColorDidRightMenuItemClicked(ComponentCColorItem* item,
                                                                  const std::shared_ptr<ComponentMenuitemProperty>& menuItem)
{
    // Stored before the reports, so a delegate can read it while handling them.
    if (item)
        rightClickedItem = item;
    if (ComponentCColorDelegate* target = colorDelegate())
        target->componentCColorDidRightMenuItemClicked(item, menuItem);
    // A delegate that implements both interfaces hears of the click twice. It is looked up again
    // here because the first call may have dropped it.
    if (ComponentCColorGroupDelegate* target = groupDelegate())
        target->componentCColorDidRightMenuItemClicked(this, item, menuItem);
}
