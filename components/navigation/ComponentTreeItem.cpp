#include "ComponentTreeItem.h"

#include "NavigationParts.h"
#include "base/ComponentTextLabel.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

namespace {
constexpr qreal kIconSide = 16;
}

ComponentTreeItemProperty::ComponentTreeItemProperty(qint64 levelIndex, ComponentState state, bool collapse,
                                                     std::optional<QImage> icon, QString placeholder,
                                                     bool showCollapse, QString text, bool isDisable, bool editable)
    : levelIndex(levelIndex), state(state), collapse(collapse), icon(std::move(icon)),
      placeholder(std::move(placeholder)), showCollapse(showCollapse), text(std::move(text)), isDisable(isDisable),
      editable(editable), propertyInfo(std::make_shared<TreeItemPropertyInfo>())
{
}

void ComponentLibrary::configTreeItemComponent(ComponentTreeItemProperty& properties) const
{
    TreeItemPropertyInfo& info = *properties.propertyInfo;
    info.viewWidth = 200;
    info.viewHeight = 32;
    info.borderWidth = 0;
    if (auto radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    info.borderColor_nor = ComponentPropertyInfo::clearColor();
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = getComponentColorFromKey("colorFill/hov-opacity");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-opacity-dark");
    info.color_dis = ComponentPropertyInfo::clearColor();
    info.textColor = getComponentColorFromKey("colorText/1");
    info.textColor_dis = getComponentColorFromKey("colorText/4");
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    info.borderColor_editing = getComponentColorFromKey("colorPrimary/border1");
    info.color_editing = getComponentColorFromKey("colorFill/hight");
}

ComponentTreeItem::ComponentTreeItem(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentTreeItemProperty>(1, ComponentState::normal, false, std::nullopt,
                                                               QString(), false, QString(), false, false))
{
    contendBox = new InputBox(contentView);
    contendBox->fillColor = ComponentPropertyInfo::clearColor();
    collapseView = new QWidget(contentView);
    collapseView->setAttribute(Qt::WA_TransparentForMouseEvents);
    collapseImageView = new NavImageView(collapseView);
    infoContendBox = new InputBox(contentView);
    iconImageView = new NavImageView(infoContendBox);
    infoLabel = new ComponentTextLabel(infoContendBox);
    infoField = new RowTextEditor(infoContendBox);
    infoField->onEnd = [this] { textFieldDidEndEditingNotification(); };
    infoField->onBegun = [this] { refreshUI(); };
    setUp();
    setupUI();
    refreshUI();
}

ComponentTreeItemDelegate* ComponentTreeItem::delegate() const
{
    return dynamic_cast<ComponentTreeItemDelegate*>(componentDelegate.data());
}

void ComponentTreeItem::setUp()
{
    stopObservingAppearance();
    infoField->hide();
    infoLabel->show();
}

void ComponentTreeItem::setProperties(std::shared_ptr<ComponentTreeItemProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configTreeItemComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentTreeItem::setupUI()
{
    infoField->setText(m_properties->text);
    infoLabel->setStringValue(m_properties->text);
    infoField->cancel();
    infoField->hide();
    infoLabel->show();
    collapseImageView->setImage(ComponentLibrary::shared()->image(m_properties->collapse ? "arrowDown" : "arrowRight"));
}

qreal ComponentTreeItem::indentForLevel(qint64 level)
{
    switch (level) {
    case 2: return 26;
    case 3: return 52;
    default: return 0;
    }
}

void ComponentTreeItem::refreshUI()
{
    const ComponentTreeItemProperty& p = *m_properties;
    const TreeItemPropertyInfo& info = *p.propertyInfo;
    QColor text = info.textColor;
    infoContendBox->borderWidth = info.borderWidth;
    infoContendBox->cornerRadius = info.cornerRadius;
    infoContendBox->borderColor = info.borderColor_nor;
    QColor fill = info.color_nor;
    if (p.state == ComponentState::pressed)
        fill = info.color_active;
    else if (p.state == ComponentState::hover)
        fill = info.color_hov;
    if (p.isDisable) {
        fill = info.color_dis;
        text = info.textColor_dis;
    }
    infoContendBox->fillColor = fill;
    if (infoField->isEditing()) {
        infoContendBox->borderWidth = info.borderWidth_editing;
        infoContendBox->borderColor = info.borderColor_editing;
        infoContendBox->fillColor = info.color_editing;
    }
    infoContendBox->update();
    infoLabel->setTextColor(text);
    setFieldColors(infoField, text, std::nullopt);
    iconImageView->setVisible(p.icon.has_value());
    iconImageView->setImage(p.icon);
    collapseView->setVisible(p.showCollapse);
    infoLabel->setLabelFont(info.textFont);
    infoField->setFont(info.textFont);
    const qreal indent = indentForLevel(p.levelIndex);
    collapseViewLeftConst = indent;
    infoContendLeftConst = p.showCollapse ? indent + kCollapseWidth : indent;
    labelLeftConst = p.icon ? 32 : 8;
    placeParts();
}

void ComponentTreeItem::placeParts()
{
    const qreal h = height(), w = width();
    contendBox->setGeometry(contentView->rect());
    collapseView->setGeometry(QRectF(collapseViewLeftConst, 0, kCollapseWidth, h).toRect());
    collapseImageView->setGeometry(QRectF((kCollapseWidth - kIconSide) / 2, (h - kIconSide) / 2, kIconSide, kIconSide)
                                       .toRect());
    infoContendBox->setGeometry(QRectF(infoContendLeftConst, 0, qMax<qreal>(0, w - infoContendLeftConst), h).toRect());
    iconImageView->setGeometry(QRectF(8, (h - kIconSide) / 2, kIconSide, kIconSide).toRect());
    const QRect textFrame =
        QRectF(labelLeftConst, (h - 20) / 2, qMax<qreal>(0, infoContendBox->width() - labelLeftConst - 8), 20).toRect();
    infoLabel->setGeometry(textFrame);
    infoField->setGeometry(textFrame);
}

void ComponentTreeItem::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentTreeItem::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentTreeItem::textFieldDidEndEditingNotification()
{
    infoField->hide();
    infoLabel->show();
    if (!infoField->text().isEmpty())
        m_properties->text = infoField->text();
    if (ComponentTreeItemDelegate* d = delegate())
        d->componentTreeItemInfoDidChanged(this);
    setupUI();
    refreshUI();
}

void ComponentTreeItem::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentTreeItem::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed && !m_properties->isDisable)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentTreeItem::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    m_clickCount = clickCountOf(event);
    m_properties->state = ComponentState::pressed;
    refreshUI();
}

void ComponentTreeItem::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->isDisable)
        return;
    const QPoint inRow = event->position().toPoint();
    const QPoint arrow = m_properties->showCollapse ? collapseImageView->mapFrom(this, inRow) : QPoint(-1, -1);
    if (collapseImageView->rect().contains(arrow)) {
        m_properties->collapse = !m_properties->collapse;
        setupUI();
        refreshUI();
        if (ComponentTreeItemDelegate* d = delegate())
            d->componentTreeItemDidCollapseStateChanged(this);
        return;
    }
    const QPoint inBox = infoContendBox->mapFrom(this, inRow);
    if (!infoField->geometry().contains(inBox) && !infoLabel->geometry().contains(inBox)) {
        infoField->finish();
        clearFirstResponder(this);
        return;
    }
    if (m_clickCount == 2 && m_properties->editable) {
        infoLabel->hide();
        infoField->begin();
    }
}
