/*
 * Shows a saved template as two stacked pictures above its name, with marks and buttons that
 * follow the card's state. setProperties stores a record and has the library style it; setupUI
 * then places the parts and loads the content, and refreshUI applies the state. The mouse handlers
 * write hover and normal into the shared record but leave pressed alone, since that state comes
 * from the owner. Releases go to the target's callback, button clicks to the delegate.
 */
#include "ComponentCardWatermark.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

ComponentCardWMProperty::ComponentCardWMProperty(ComponentState state, std::optional<QImage> icon,
                                                 std::optional<QImage> bgIcon, std::optional<QString> text,
                                                 std::optional<QImage> editIcon, std::optional<QImage> deleteIcon,
                                                 bool hideCheckBox)
    : state(state), icon(std::move(icon)), bgIcon(std::move(bgIcon)), text(std::move(text)),
      editIcon(std::move(editIcon)), deleteIcon(std::move(deleteIcon)), hideCheckBox(hideCheckBox),
      propertyInfo(std::make_shared<CardWatermarkPropertyInfo>())
{
}

void ComponentLibrary::configCardWatermarkComponent(ComponentCardWMProperty& properties) const
{
    CardWatermarkPropertyInfo& info = *properties.propertyInfo;
    fillSelectableCardStyle(*this, info);
    fillCardTextColors(*this, info);
    info.textColor_Active = getComponentColorFromKey("colorPrimary/text");
    // A font the library cannot supply leaves the record's earlier font in place; the same holds
    // for the active font below.
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-s-medium"))
        info.textFont_active = *font;
}

namespace {
// Hides the label when there is no image or a null one; otherwise its style sheet border would
// still be drawn around an empty area.
void showPicture(QLabel* view, const std::optional<QImage>& image)
{
    showCardImage(view, image);
    view->setVisible(image && !image->isNull());
}
}  // namespace

ComponentCardWatermark::ComponentCardWatermark(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentCardWMProperty>(ComponentState::normal, std::nullopt, std::nullopt,
                                                             std::nullopt, std::nullopt, std::nullopt, true)),
      m_marks(contentView, false, false)
{
    contendBox = new InputBox(contentView);
    contendBox->lower();
    bgImage = new QLabel(contentView);
    bgImage->setAlignment(Qt::AlignCenter);
    iconImage = new QLabel(contentView);
    iconImage->setAlignment(Qt::AlignCenter);
    infoLabel = new QLabel(contentView);
    infoLabel->setAlignment(Qt::AlignCenter);
    // Each stackUnder call puts its view directly beneath the check box and so above the one
    // placed before it. From back to front this gives bgImage, iconImage, infoLabel, check box.
    for (QWidget* picture : {static_cast<QWidget*>(bgImage), static_cast<QWidget*>(iconImage),
                             static_cast<QWidget*>(infoLabel)})
        picture->stackUnder(m_marks.checkBoxView);
    checkBoxView = m_marks.checkBoxView;
    editButton = m_marks.editButton;
    deleteButton = m_marks.deleteButton;
    // Both buttons share one handler, which tells them apart by the sender.
    editButton->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    deleteButton->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    // Replaces the default of 4 from the header; setupUI writes the value into the frame's style
    // sheet.
    imageCornerRadius = cardFieldRadius();
}

void ComponentCardWatermark::setProperties(std::shared_ptr<ComponentCardWMProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    uiThemeChanged();
}

// Also the second half of setProperties. The library writes into the record's propertyInfo, so the
// style must be filled in before refreshUI reads it.
void ComponentCardWatermark::uiThemeChanged()
{
    ComponentLibrary::shared()->configCardWatermarkComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCardWatermark::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentCardWatermark::updatePlaceholder(const std::optional<QString>& edit,
                                               const std::optional<QString>& remove)
{
    editButton->setToolTip(edit);
    deleteButton->setToolTip(remove);
}

void ComponentCardWatermark::setupUI()
{
    // The labels get their geometry before the pictures are loaded into them.
    placeParts();
    // Read again on each call, so that a theme change reaches the picture frames.
    imageBorderColor = ComponentLibrary::shared()->getComponentColorFromKey("colorBorder/divider");
    const QString frame = QString("QLabel { border: 1px solid rgba(%1, %2, %3, %4); border-radius: %5px; }")
                              .arg(imageBorderColor.red())
                              .arg(imageBorderColor.green())
                              .arg(imageBorderColor.blue())
                              .arg(imageBorderColor.alpha())
                              .arg(imageCornerRadius);
    iconImage->setStyleSheet(frame);
    bgImage->setStyleSheet(frame);
    showPicture(iconImage, m_properties->icon);
    showPicture(bgImage, m_properties->bgIcon);
    infoLabel->setText(m_properties->text.value_or(QString()));
    // A record without an icon leaves the button's icon.
    if (m_properties->editIcon) {
        editButton->properties()->icon = m_properties->editIcon;
        // The button's reloadData is queued, so the new icon appears on a later pass of the event
        // loop.
        editButton->reloadData();
    }
    if (m_properties->deleteIcon) {
        deleteButton->properties()->icon = m_properties->deleteIcon;
        deleteButton->reloadData();
    }
    update();
}

void ComponentCardWatermark::refreshUI()
{
    const CardWatermarkPropertyInfo& info = *m_properties->propertyInfo;
    const ComponentState state = m_properties->state;
    applyCardState(contendBox, info, state);
    applyCardTitle(infoLabel, info, state, info.textFont_active);
    // Starts from the marks of the normal state whatever the card's own state is; the lines below
    // then decide on the check box and the buttons.
    m_marks.show(ComponentState::normal);
    if (state == ComponentState::pressed) {
        m_marks.checkBoxProperty()->checkboxType = componentCheckboxType::selected;
        checkBoxView->reloadData();
        // hideCheckBox matters in the pressed state only: it suppresses the check mark while the
        // active colours stay.
        checkBoxView->setVisible(!m_properties->hideCheckBox);
    }
    editButton->setVisible(state != ComponentState::normal);
    deleteButton->setVisible(state != ComponentState::normal);
}

void ComponentCardWatermark::buttonClicked(ComponentButton* sender)
{
    // The delegate is held as a QObject, so the cast looks across to the delegate interface. It
    // gives null both for a destroyed delegate and for an object that does not implement the
    // interface.
    auto* receiver = dynamic_cast<ComponentCardWatermarkDelegate*>(delegate.data());
    if (!receiver)
        return;
    if (sender == editButton)
        receiver->componentSliderDidEdit(this);
    else if (sender == deleteButton)
        receiver->componentSliderDidDelete(this);
}

void ComponentCardWatermark::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCardWatermark::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCardWatermark::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    // Brings hover back when the state was set to normal while the pointer was already inside,
    // where no new enter event would come.
    if (m_properties->state != ComponentState::normal)
        return;
    m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCardWatermark::mouseExited()
{
    // The test below uses the cursor's present position, and contendBox fills the card, so hover
    // ends only when the cursor is really outside.
    ComponentBaseXibView::mouseExited();
    // Leaving into a part of the card (a button) keeps the hover look.
    if (m_properties->state != ComponentState::pressed
        && !contendBox->geometry().contains(mapFromGlobal(QCursor::pos())))
        m_properties->state = ComponentState::normal;
    refreshUI();
}

// Reports the release without touching the state; making the card active is left to the owner.
void ComponentCardWatermark::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_target && m_action)
        m_action(this);
}

void ComponentCardWatermark::placeParts()
{
    const int w = width(), h = height();
    contendBox->setGeometry(rect());
    // Margins of 8 and a strip of 24 for the name. A 160 by 120 card gets a 144 by 80 picture
    // ending at y 88, the inner icon is 128 by 64, and the name runs from y 92 to 112. The lower
    // bound of 0 keeps a very small card from giving the background a negative size.
    const QRect picture(8, 8, std::max(0, w - 16), std::max(0, h - 16 - 24));
    bgImage->setGeometry(picture);
    iconImage->setGeometry(picture.adjusted(8, 8, -8, -8));
    infoLabel->setGeometry(8, h - 28, std::max(0, w - 16), 20);
    m_marks.place(w, 12);
}

void ComponentCardWatermark::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

