#include "ComponentPagination.h"

#include "NavigationParts.h"
#include "theme/ComponentLibrary.h"

namespace {
constexpr qreal kItemSide = 24;
constexpr qreal kGap = 3;
constexpr qreal kFieldWidth = 36;


std::shared_ptr<ComponentPaginationItemProperty> itemRecord(PaginationType type)
{
    return std::make_shared<ComponentPaginationItemProperty>(type, ComponentState::normal, false, std::nullopt,
                                                             std::nullopt, std::nullopt);
}
}  // namespace

ComponentPaginationProperty::ComponentPaginationProperty(bool doubleArrow_show, qint64 currentIndex, qint64 totalCount)
    : doubleArrow_show(doubleArrow_show), currentIndex(currentIndex), totalCount(totalCount),
      propertyInfo(std::make_shared<PaginationPropertyInfo>())
{
}

void ComponentLibrary::configPaginationComponent(ComponentPaginationProperty& properties) const
{
    PaginationPropertyInfo& info = *properties.propertyInfo;
    info.viewHeight = 24;
    info.textColor = getComponentColorFromKey("colorText/2");
    info.textFont = getFontFromKey("mac/body-s-regular");
    info.viewWidth = 173;
}

ComponentPagination::ComponentPagination(QWidget* parent)
    : ComponentBaseXibView(parent), doubleLeftProperty(itemRecord(PaginationType::dbArrowLeft)),
      arrowLeftProperty(itemRecord(PaginationType::arrowLeft)), arrowRightProperty(itemRecord(PaginationType::arrowRight)),
      doubleRightProperty(itemRecord(PaginationType::dbArrowRight)), inputProperty(ComponentInputProperty::makeDefault()),
      m_properties(std::make_shared<ComponentPaginationProperty>(false, 2, 2))
{
    contendBox = new InputBox(contentView);
    doubleLeftItem = new ComponentPaginationItem(contentView);
    arrowLeftItem = new ComponentPaginationItem(contentView);
    inputView = new ComponentInput(contentView);
    totalIndexField = new ComponentTextLabel(contentView);
    arrowRightItem = new ComponentPaginationItem(contentView);
    doubleRightItem = new ComponentPaginationItem(contentView);
    arrowLeftItem->setProperties(arrowLeftProperty);
    arrowRightItem->setProperties(arrowRightProperty);
    doubleLeftItem->setProperties(doubleLeftProperty);
    doubleRightItem->setProperties(doubleRightProperty);
    m_formatter.regexString = QStringLiteral("^[0123456789]*$");
    m_formatter.controlSize = true;
    inputView->inputField->setValidator(&m_formatter);
    inputView->delegate = this;
    inputView->setProperties(inputProperty);
    for (ComponentPaginationItem* item : {doubleLeftItem, arrowLeftItem, arrowRightItem, doubleRightItem})
        item->setTarget(this, [this](ComponentPaginationItem* sender) { buttonClicked(sender); });
}

void ComponentPagination::setProperties(std::shared_ptr<ComponentPaginationProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configPaginationComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentPagination::configProperty(bool)
{
    ComponentLibrary::shared()->configPaginationComponent(*m_properties);
    setFixedWidth(int(m_properties->propertyInfo->viewWidth));
    setupUI();
    refreshUI();
}

void ComponentPagination::uiThemeChanged() { configProperty(false); }

void ComponentPagination::setupUI()
{
    const ComponentPaginationProperty& p = *m_properties;
    contendBox->borderColor = contendBox->fillColor = ComponentPropertyInfo::clearColor();
    doubleLeftItem->setVisible(p.doubleArrow_show);
    doubleRightItem->setVisible(p.doubleArrow_show);
    totalIndexField->setStringValue(QString::asprintf("%lld", static_cast<long long>(p.totalCount)));
    setPageBounds(m_formatter, p.totalCount);
    inputProperty->alignment = ComponentTextAlignment::center;
    inputProperty->size = ComponentSize::xxs;
    ComponentLibrary::shared()->configInputComponent(*inputProperty);
    inputProperty->propertyInfo->layout_paddingLeft = 0;
    inputProperty->propertyInfo->layout_paddingRight = 0;
    inputView->setupUI();
    inputView->refreshUI();
    placeParts();
}

void ComponentPagination::refreshUI()
{
    const ComponentPaginationProperty& p = *m_properties;
    ComponentLibrary* library = ComponentLibrary::shared();
    if (auto font = library->getValidFontFromKey("mac/body-s-regular"))
        totalIndexField->setLabelFont(*font);
    totalIndexField->setTextColor(p.propertyInfo->textColor);
    inputProperty->text = QString::number(p.currentIndex);
    inputView->setupUI();
    inputView->refreshUI();
    arrowLeftProperty->isDisabled = p.currentIndex == 1;
    arrowLeftItem->setupUI();
    doubleLeftProperty->isDisabled = p.currentIndex == 1;
    doubleLeftItem->setupUI();
    arrowRightProperty->isDisabled = p.currentIndex >= p.totalCount;
    arrowRightItem->setupUI();
    doubleRightProperty->isDisabled = p.currentIndex >= p.totalCount;
    doubleRightItem->setupUI();
    placeParts();
}

void ComponentPagination::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentPagination::placeParts()
{
    const qreal h = height();
    contendBox->setGeometry(contentView->rect());
    qreal x = 0;
    auto place = [&](QWidget* part, qreal w, qreal partHeight) {
        if (part->isHidden())
            return;
        part->setGeometry(placedForDirection(QRectF(x, (h - partHeight) / 2, w, partHeight).toRect(), width(),
                                             layoutDirection()));
        x += w + kGap;
    };
    place(doubleLeftItem, kItemSide, kItemSide);
    place(arrowLeftItem, kItemSide, kItemSide);
    place(inputView, kFieldWidth, kItemSide);
    place(totalIndexField, totalIndexField->fittingSize().width(), 20);
    place(arrowRightItem, kItemSide, kItemSide);
    place(doubleRightItem, kItemSide, kItemSide);
}

void ComponentPagination::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentPagination::tellDelegate()
{
    if (auto* target = dynamic_cast<ComponentPaginationDelegate*>(delegate.data()))
        target->componentPaginationDidValueChangedWithPagination(this);
}

void ComponentPagination::buttonClicked(ComponentPaginationItem* sender)
{
    // A page typed but not yet confirmed is applied first, so the arrow moves from it and the
    // field's end of editing cannot put the old page back afterwards.
    clearFirstResponder(this);
    ComponentPaginationProperty& p = *m_properties;
    qint64 index = p.currentIndex;
    if (sender == arrowLeftItem) {
        index = std::max<qint64>(p.currentIndex - 1, 1);
        arrowRightProperty->state = ComponentState::normal;
    } else if (sender == arrowRightItem) {
        index = std::min<qint64>(p.currentIndex + 1, p.totalCount);
        arrowLeftProperty->state = ComponentState::normal;
    } else if (sender == doubleLeftItem) {
        index = 1;
    } else if (sender == doubleRightItem) {
        index = p.totalCount;
    }
    p.currentIndex = index;
    refreshUI();
    tellDelegate();
}

void ComponentPagination::componentInputDidEndEditing(ComponentInput*)
{
    const QString text = inputProperty->text;
    if (text.isEmpty()) {
        refreshUI();
        return;
    }
    if (auto page = pageFromEntry(text))
        m_properties->currentIndex = *page;
    refreshUI();
    tellDelegate();
}

void ComponentPagination::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    clearFirstResponder(this);
}
