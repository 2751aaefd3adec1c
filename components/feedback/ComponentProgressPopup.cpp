/*
 * Shows a titled box with a progress line and a close button. The pop-up's record supplies the box
 * style, the title and the progress, while the line keeps a separate record made in the
 * constructor. Only the progress number is copied from one to the other, so the line stays a
 * percent line whatever sub-type the pop-up is given.
 */
#include "ComponentProgressPopup.h"

#include "ComponentProgressCircle.h"
#include "theme/ComponentLibrary.h"

ComponentProgressPopup::ComponentProgressPopup(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(makeProgressProperty(ComponentSize::m, componentProgressType::circle,
                                        componentProgressSubType::circleWaiting))
{
    contendBox = new InputBox(contentView);
    titleLabel = new ComponentTextLabel(contentView);
    progressLine = new ComponentProgressLine(contentView);
    closeButton = new ComponentButton(contentView);
    progressLine->setProperties(
        makeProgressProperty(ComponentSize::m, componentProgressType::line, componentProgressSubType::linePercent));
    // The button needs its record before any layout, because layoutParts takes the button's size
    // from the resolved style.
    closeButton->setProperties(closeButtonRecord(componentButtonType::textWhite));
    resize(240, 88);
}

ComponentProgressPopup::~ComponentProgressPopup() = default;

void ComponentProgressPopup::setProperties(std::shared_ptr<ComponentProgressProperty> properties)
{
    if (!assignProgressRecord(m_properties, std::move(properties)))
        return;
    setupUI();
    refreshUI();
}

void ComponentProgressPopup::setupUI()
{
    const ProgressPropertyInfo& info = *m_properties->propertyInfo;
    styleBox(contendBox, info);
    titleLabel->setTextColor(info.textColor);
    titleLabel->setLabelFont(info.textFont);
    // A record without a title leaves the label's current text as it is.
    if (m_properties->titleString)
        titleLabel->setStringValue(*m_properties->titleString);
    // The line's percent sits on the dark box: in the box's text colour.
    progressLine->titleLabel->setTextColor(info.textColor);
    layoutParts();
}

void ComponentProgressPopup::refreshUI()
{
    // Writes into the line's own record instead of assigning a new one. An assignment would
    // resolve the line's style again and undo the label colour chosen in setupUI.
    progressLine->properties()->progress = m_properties->progress;
    progressLine->reloadData();
}

void ComponentProgressPopup::layoutParts()
{
    const int W = width();
    contendBox->setGeometry(rect());
    const ButtonPropertyInfo& close = *closeButton->properties()->propertyInfo;
    const int cw = qCeil(close.viewWidth), ch = qCeil(close.viewHeight);
    closeButton->setGeometry(W - 12 - cw, 14, cw, ch);
    // The title ends 8 before the close button. With a width of 240 and a button 16 wide, the
    // button starts at 212 and the title is 188 wide, ending at 204. The lower bound of 0 covers a
    // very narrow pop-up.
    titleLabel->setGeometry(16, 16, qMax(0, W - 16 - 12 - cw - 8), 20);
    progressLine->setGeometry(16, 52, qMax(0, W - 32), 16);
}

void ComponentProgressPopup::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}
