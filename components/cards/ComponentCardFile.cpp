/*
 * Turns a shared property record into a laid-out file or folder card. A new record or a theme
 * change fills the record's style, then runs setupUI, which puts the contents into the widgets,
 * and refreshUI, which applies the look for the current state, exchanges sizes with the record and
 * ends in layoutParts. A hover change needs only refreshUI and a resize only layoutParts. Owner
 * and card hold the same record, so a state written here reaches the owner at once, while a change
 * made by the owner shows after reloadData.
 */
#include "ComponentCardFile.h"

#include "CardParts.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QPixmap>

#include <algorithm>

ComponentCardFileProperty::ComponentCardFileProperty(bool folder, ComponentState state, std::optional<QImage> icon,
                                                     std::optional<QString> text, std::optional<QString> subText,
                                                     std::optional<QImage> markIcon)
    : folder(folder), state(state), icon(std::move(icon)), text(std::move(text)), subText(std::move(subText)),
      markIcon(std::move(markIcon)), propertyInfo(std::make_shared<CardFilePropertyInfo>())
{
}

void ComponentLibrary::configCardFileComponent(ComponentCardFileProperty& properties) const
{
    // Writes through the record's existing style object, so propertyInfo must not be null; the
    // constructor creates it.
    CardFilePropertyInfo& info = *properties.propertyInfo;
    fillSelectableCardStyle(*this, info);
    fillCardTextColors(*this, info);
    info.textColor_Active = getComponentColorFromKey("colorPrimary/text");
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-s-medium"))
        info.textFont_active = *font;
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-xs-regula"))
        info.subTextFont = *font;
    if (std::optional<QColor> color = colorFromKey("colorText/3"))
        info.subTextColor = *color;
}

// The default record keeps m_properties non-null before an owner supplies one. The hover and
// resize handlers use it without a check, and setProperties keeps the rule by ignoring null.
ComponentCardFile::ComponentCardFile(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentCardFileProperty>(false, ComponentState::normal, std::nullopt,
                                                               std::nullopt, std::nullopt, std::nullopt))
{
    backgroundBox = new InputBox(contentView);
    contendBox = new QWidget(contentView);
    iconImageBGView = new InputBox(contendBox);
    iconImage = new QLabel(contendBox);
    iconImage->setAlignment(Qt::AlignCenter);
    infoLabel = new QLabel(contendBox);
    infoLabel->setAlignment(Qt::AlignCenter);
    subTitleLabel = new QLabel(contendBox);
    subTitleLabel->setAlignment(Qt::AlignCenter);
    markImage = new QLabel(contendBox);
    markImage->hide();
}

void ComponentCardFile::setProperties(std::shared_ptr<ComponentCardFileProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    uiThemeChanged();
}

void ComponentCardFile::uiThemeChanged()
{
    ComponentLibrary::shared()->configCardFileComponent(*m_properties);
    setupUI();
    refreshUI();
}

// Shows changed contents, flags or state without asking the theme again; colours and fonts stay as
// last configured.
void ComponentCardFile::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentCardFile::setupUI()
{
    const qreal radius = cardFieldRadius();
    iconCornerRadius = radius;
    if (m_properties->folder) {
        iconImageBGView->borderWidth = 0;
        iconImageBGView->cornerRadius = 0;
        iconImageBGView->setLook(ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor());
    } else {
        iconImageBGView->cornerRadius = radius;
        iconImageBGView->borderWidth = 1;
        iconImageBGView->setLook(ComponentPropertyInfo::clearColor(),
                                 ComponentLibrary::shared()->getComponentColorFromKey("colorBorder/divider"));
    }
    showCardImage(iconImage, m_properties->icon);
    infoLabel->setText(m_properties->text.value_or(QString()));
    subTitleLabel->setText(m_properties->subText.value_or(QString()));
    showCardImage(markImage, m_properties->markIcon);
    // Comes after showCardImage so that the flag has the last word on whether the mark is visible.
    markImage->setVisible(m_properties->isShowMarkIcon);
}

void ComponentCardFile::refreshUI()
{
    CardFilePropertyInfo& info = *m_properties->propertyInfo;
    applyCardState(backgroundBox, info, m_properties->state);
    applyCardTitle(infoLabel, info, m_properties->state, info.textFont_active);
    setTextColor(subTitleLabel, info.subTextColor);
    subTitleLabel->setFont(info.subTextFont);
    // Sizes flow from the record to the card, so a value set directly on these three fields is
    // overwritten at the next refresh. The offsets further down flow the other way, from the card
    // to the record.
    iconImageWidthConstraint = info.iconImageWidth;
    iconImageHeightConstraint = info.iconImageHeight;
    infoLabelHeightConstraint = info.infoLabelHeight;
    subTitleLabel->setVisible(m_properties->isShowSubText);
    // A hidden subtitle takes no height. With the default values the written-back sizes add up to
    // 12 + 168 + 8 + 32 + 16 + 12 = 248 with a subtitle and 232 without.
    subLabelHeightConstraint = m_properties->isShowSubText ? 16 : 0;
    info.subLabelHeight = subLabelHeightConstraint;
    info.topIconOffset = iconImageTopConstraint;
    info.topLabelOffset = infoLabelTopConstraint;
    info.bottomOffset = bottomConstraint;
    layoutParts();
}

void ComponentCardFile::layoutParts()
{
    const int w = width();
    backgroundBox->setGeometry(rect());
    contendBox->setGeometry(rect());
    const int iconW = qRound(iconImageWidthConstraint), iconH = qRound(iconImageHeightConstraint);
    // The icon is centred across the card and hangs from the top: in a card 150 wide, a 126 by 168
    // icon starts at x = 12, y = 12.
    const QRect icon((w - iconW) / 2, qRound(iconImageTopConstraint), iconW, iconH);
    iconImageBGView->setGeometry(icon);
    // One pixel less on each side keeps the picture inside the frame, which is 1 wide for a file.
    iconImage->setGeometry(icon.adjusted(1, 1, -1, -1));
    showCardImage(iconImage, m_properties->icon);
    markImage->setGeometry(icon.right() - 20, icon.bottom() - 20, 16, 16);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. An icon at y = 12 with
    // height 168 has bottom 179, so the title starts at 179 + 1 + 8 = 188.
    const int labelTop = icon.bottom() + 1 + qRound(infoLabelTopConstraint);
    infoLabel->setGeometry(8, labelTop, std::max(0, w - 16), qRound(infoLabelHeightConstraint));
    subTitleLabel->setGeometry(8, labelTop + qRound(infoLabelHeightConstraint), std::max(0, w - 16),
                               qRound(subLabelHeightConstraint));
}

// A pressed card is the selected one and must not lose that look to hovering, so both hover
// handlers leave its state alone.
void ComponentCardFile::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (m_properties->state == ComponentState::pressed)
        return;
    m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCardFile::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties->state == ComponentState::pressed)
        return;
    m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCardFile::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}
