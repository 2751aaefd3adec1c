/*
 * Presents an icon and a name as one clickable row. A button laid over the row takes the mouse:
 * its press sets the record to pressed, its click runs the action and returns the record to
 * normal, and enter and exit switch between hover and normal. When a record or theme arrives, the
 * library fills the record first, then setupUI() sets sizes, gaps and text, and refreshUI() the
 * colors and the icon, which is scaled to the size from setupUI(). State is kept in the shared
 * record, so its owner sees each change.
 */
#include "ComponentCSelectorHorizontal.h"

#include "controls/ComponentButton.h"
#include "CardParts.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

ComponentCSelectorHorizontal::ComponentCSelectorHorizontal(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendBox = new InputBox(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImage = new QLabel(contentView);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLabel = new QLabel(contentView);
    nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-xs-regular")));
    nameLabel->hide();
    contendButton = new CButton(contentView);
    contendButton->mouseDownTarget = this;
    // clicked() comes only when the click completes, so the pressed look needs this separate
    // report of the press.
    contendButton->mouseDownAction = [this](CButton*) { contendButtonMouseDownClicked(); };
    connect(contendButton, &QAbstractButton::clicked, this, [this] { contendClicked(); });
    m_properties = std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true,
                                                                std::nullopt, std::nullopt, std::nullopt, QString());
}

void ComponentCSelectorHorizontal::setProperties(std::shared_ptr<ComponentCSelectorProperty> properties)
{
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configCSelectorComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCSelectorHorizontal::setupUI()
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    QPalette palette = nameLabel->palette();
    // The name's color is not taken from the record; reading it here lets a theme change reach it
    // through uiThemeChanged().
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("colorText/2")));
    nameLabel->setPalette(palette);
    const bool small = m_properties->size == ComponentSize::s;
    iconImageWidthConst = small ? 16 : 20;
    // Without the gap token both gaps stay as they are, 8 at first.
    if (const std::optional<qreal> gap = library->numberFromKey(small ? QStringLiteral("spacing/xs-2") : QStringLiteral("spacing/s-1"))) {
        iconImageLeftConst = *gap;
        iconImageRightConst = *gap;
    }
    contendBox->cornerRadius = library->numberFromKey(QStringLiteral("radius/xs")).value_or(4);
    const std::optional<QString>& text = m_properties->text;
    if (text && !text->isEmpty()) {
        nameLabel->setText(*text);
        nameLabel->setFont(m_properties->propertyInfo->textFont);
        nameLabel->show();
    } else {
        nameLabel->hide();
    }
    placeParts();
}

void ComponentCSelectorHorizontal::refreshUI()
{
    const ComponentCSelectorProperty& p = *m_properties;
    const CSelectorPropertyInfo& info = *p.propertyInfo;
    // Only the hover state shows the hover icon.
    const std::optional<QImage> icon =
        p.state == ComponentState::hover && p.icon_hov_Image ? p.icon_hov_Image : p.iconImage;
    applyPickerStateLook(contendBox, info, p.state);
    const int side = int(iconImageWidthConst);
    // The image keeps its proportions inside the square: 32 by 16 becomes 16 by 8 in a small row.
    // Without an icon an empty pixmap removes the one shown before.
    iconImage->setPixmap(icon ? QPixmap::fromImage(icon->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                              : QPixmap());
    contendBox->update();
}

void ComponentCSelectorHorizontal::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCSelectorHorizontal::contendButtonMouseDownClicked()
{
    if (m_properties->state == ComponentState::pressed)
        return;
    m_properties->state = ComponentState::pressed;
    refreshUI();
}

void ComponentCSelectorHorizontal::contendClicked()
{
    // The receiver still sees the row pressed.
    if (m_target && m_action)
        m_action(this);
    // This overrides any state the action wrote. If the action installed another record, that one
    // is reset, since m_properties is read again here. The row turns normal even with the pointer
    // still over it; hover returns with the next enter.
    m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCSelectorHorizontal::uiThemeChanged()
{
    ComponentLibrary::shared()->configCSelectorComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCSelectorHorizontal::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // A pressed row keeps its state, so pointer movement during a press does not undo the pressed
    // look.
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCSelectorHorizontal::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCSelectorHorizontal::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentCSelectorHorizontal::placeParts()
{
    const QRect bounds = contentView->rect();
    contendBox->setGeometry(bounds);
    contendButton->setGeometry(bounds);
    const int side = int(iconImageWidthConst);
    const int left = int(iconImageLeftConst);
    iconImage->setGeometry(left, (bounds.height() - side) / 2, side, side);
    // With the initial gaps of 8 and an icon of 20 the name starts at x 36. In a row narrower than
    // that its width becomes 0 instead of negative.
    const int labelX = left + side + int(iconImageRightConst);
    nameLabel->setGeometry(labelX, 0, std::max(0, bounds.width() - labelX), bounds.height());
    // The button has to stay above its siblings to receive the mouse over the whole row.
    contendButton->raise();
}
