/*
 * Draws a tool card with a round icon, a title, a subtitle when not collapsed, and an optional
 * check box or right-hand icon. setupUI measures the texts and stores the layout as distances from
 * the bottom edge, placeParts turns these into widget rectangles, and refreshUI applies colours,
 * fonts, hover and selection. Hovering writes the state and the check box writes the selection
 * into the record shared with the owner. Clicks and selection changes go to the delegate. Owners
 * should size the card before setupUI runs, since it measures the actual widget.
 */
#include "ComponentCardPDFTool.h"

#include "CardParts.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {
constexpr qreal kIconLeft = 12;
constexpr qreal kIconGap = 8;
constexpr qreal kTop = 16;
constexpr qreal kCheckReserve = 30;

// The size a text needs when fitted into the given box, wrapping at words.
QSizeF fittedSize(const QString& text, const QFont& font, qreal width, qreal height)
{
    // The font is a parameter because setupUI measures before refreshUI gives the labels their
    // fonts; measuring with a label's own font could use an outdated one.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, height), Qt::TextWordWrap, text).size();
}

// Draws the whole image into a square and clips it to the inscribed circle. An image that is not
// square is stretched, since the target rectangle ignores its proportions.
QPixmap roundPixmap(const QImage& image, int diameter)
{
    QPixmap result(diameter, diameter);
    // A new QPixmap has undefined contents; without this fill the corners outside the circle could
    // show garbage.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, diameter, diameter));
    painter.setClipPath(circle);
    painter.drawImage(QRectF(0, 0, diameter, diameter), image);
    return result;
}
}  // namespace

ComponentCardPDFToolProperty::ComponentCardPDFToolProperty(bool collapse, ComponentState state,
                                                           std::optional<QImage> icon, std::optional<QString> text,
                                                           std::optional<QString> subText, bool selectedAble,
                                                           bool isSelected, std::optional<QString> identifyID,
                                                           bool enableMouseEnterExit, std::optional<QImage> rightIcon)
    : collapse(collapse), state(state), icon(std::move(icon)), text(std::move(text)), subText(std::move(subText)),
      selectedAble(selectedAble), isSelected(isSelected), identifyID(std::move(identifyID)),
      enableMouseEnterExit(enableMouseEnterExit), rightIcon(std::move(rightIcon)),
      propertyInfo(std::make_shared<CardPropertyInfo>())
{
}

void ComponentLibrary::configCardPDFToolComponent(ComponentCardPDFToolProperty& properties) const
{
    CardPropertyInfo& info = *properties.propertyInfo;
    info.viewWidth = 240;
    // This is only the height the card asks for, 60 collapsed or 88 open. The layout works with
    // height(), so the owner has to apply the value to the widget.
    info.viewHeight = properties.collapse ? 60 : 88;
    info.borderWidth = 1;
    info.borderWidth_hov = 2;
    if (std::optional<qreal> radius = numberFromKey("radius/s"))
        info.cornerRadius = *radius;
    info.borderColor_nor = getComponentColorFromKey("colorBorder/3-default");
    info.borderColor_hov = getComponentColorFromKey("colorPrimary/border2");
    info.color_nor = getComponentColorFromKey("colorFill/hight");
    info.color_active = getComponentColorFromKey("colorPrimary/bg-active");
    info.textColor = getComponentColorFromKey("colorText/2");
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-m-medium"))
        info.textFont = *font;
    info.subTextColor = getComponentColorFromKey("colorText/3");
    if (std::optional<QFont> font = getValidFontFromKey("mac/body-s-regular"))
        info.subTextFont = *font;
}

ComponentCardPDFTool::ComponentCardPDFTool(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentCardPDFToolProperty>(false, ComponentState::normal, std::nullopt,
                                                                  std::nullopt, std::nullopt, false, false,
                                                                  std::nullopt, true, std::nullopt)),
      m_checkBoxProperty(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::xxs, ComponentState::normal, false,
                                                                     false, std::nullopt,
                                                                     componentCheckboxType::unselected))
{
    contendBox = new InputBox(contentView);
    iconImage = new QLabel(contentView);
    titleLabel = new QLabel(contentView);
    titleLabel->setWordWrap(true);
    subTitleLabel = new QLabel(contentView);
    subTitleLabel->setWordWrap(true);
    subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rightIconImage = new QLabel(contentView);
    rightIconImage->hide();
    checkBox = new ComponentCheckBox(contentView);
    // Card and check box share this record: refreshUI writes the type into it and reloads the box,
    // and checkBoxAction reads the type back.
    checkBox->setProperties(m_checkBoxProperty);
    checkBox->setTarget(this, [this](ComponentCheckBox* sender) { checkBoxAction(sender); });
}

ComponentCardPDFToolDelegate* ComponentCardPDFTool::toolDelegate() const
{
    // Gives null when there is no delegate or when it does not implement the interface, so callers
    // test the result before each use.
    return dynamic_cast<ComponentCardPDFToolDelegate*>(delegate.data());
}

void ComponentCardPDFTool::setProperties(std::shared_ptr<ComponentCardPDFToolProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentCardPDFTool::configProperty(bool)
{
    ComponentLibrary::shared()->configCardPDFToolComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentCardPDFTool::uiThemeChanged() { configProperty(false); }

void ComponentCardPDFTool::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentCardPDFTool::setupUI()
{
    const ComponentCardPDFToolProperty& p = *m_properties;
    const CardPropertyInfo& info = *p.propertyInfo;
    // A selectable card uses a smaller icon, since the check box also needs room. The radius is
    // half the width, 12 or 18, which makes the icon a full circle.
    iconWidthConst = p.selectedAble ? 24 : 36;
    iconCornerRadius = iconWidthConst / 2;
    titleLabel->setText(p.text.value_or(QString()));
    subTitleLabel->setText(p.subText.value_or(QString()));
    contendBox->setGeometry(rect());
    const qreal reserve = p.selectedAble ? kCheckReserve : 0;
    const qreal cardW = width(), cardH = height();
    const qreal boxW = contendBox->width(), boxH = contendBox->height();
    // Measured in a box 1000 wide, so a title narrower than that counts as one line whatever the
    // width of the card.
    const qreal ht = fittedSize(titleLabel->text(), info.textFont, 1000, 100).height();
    const qreal left = iconWidthConst + kIconLeft + kIconGap;
    titleLabelLeftConst = left;
    // For a card 240 wide, the title starts at 36 + 12 + 8 = 56 and is 184 wide; when selectable,
    // it starts at 44 and is 240 - 44 - 30 = 166 wide.
    titleLabelWidthConst = cardW - left - reserve;
    titleLabelHeightConst = ht;
    if (p.collapse) {
        subTitleLabel->hide();
        // Equal space above and below centres the title: a title 20 high in a box of 60 sits 20
        // from the bottom.
        titleLabelBottomConst = (boxH - ht) * 0.5;
    } else {
        const QFont subFont = info.subTextFont.value_or(subTitleLabel->font());
        const QSizeF sub = fittedSize(subTitleLabel->text(), subFont, boxW - 12 - iconWidthConst - 8 - 12, 100);
        // A subtitle of more than two lines is cut.
        const qreal hs = sub.height() > 32 ? 30 : sub.height();
        // For a card 88 high and a title of 20, this is 88 - 16 - 20 = 52 from the bottom, which
        // places the title's top at 16. A subtitle of 16 then lies 32 from the bottom, its top at
        // 40, leaving a gap of 4 below the title.
        titleLabelBottomConst = cardH - kTop - ht;
        subTitleLabelLeftConst = left;
        subTitleLabelBottomConst = cardH - kTop - ht - hs - 4;
        subTitleLabelWidthConst = sub.width() + 2;
        subLabelHeightConst = hs;
        subTitleLabel->show();
    }
    if (p.rightIcon && !p.rightIcon->isNull()) {
        rightIconImage->setPixmap(QPixmap::fromImage(*p.rightIcon).scaled(16, 16, Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation));
        rightIconImage->show();
    } else {
        rightIconImage->hide();
    }
    if (p.icon && !p.icon->isNull())
        iconImage->setPixmap(roundPixmap(*p.icon, int(iconWidthConst)));
    else
        iconImage->clear();
    placeParts();
}

void ComponentCardPDFTool::placeParts()
{
    const qreal h = height();
    // The constants are measured from the bottom edge.
    auto place = [h](QWidget* view, qreal left, qreal bottom, qreal width, qreal height) {
        // Flips the bottom distance into Qt's top-based y. toAlignedRect rounds outwards, so
        // fractions never cut a text: a span from 20.5 to 39.5 becomes 20 to 40. The max guards
        // against a negative width when the card is narrower than its fixed parts.
        view->setGeometry(QRectF(left, h - bottom - height, std::max<qreal>(0, width), height).toAlignedRect());
    };
    place(titleLabel, titleLabelLeftConst, titleLabelBottomConst, titleLabelWidthConst, titleLabelHeightConst);
    // setupUI does not compute the subtitle constants for a collapsed card, so they may be left
    // over from an earlier layout.
    if (!m_properties->collapse)
        place(subTitleLabel, subTitleLabelLeftConst, subTitleLabelBottomConst, subTitleLabelWidthConst,
              subLabelHeightConst);
    const int icon = int(iconWidthConst);
    iconImage->setGeometry(int(kIconLeft), (height() - icon) / 2, icon, icon);
    // The check box's mark sits 8 into its view: the view takes the whole reserve.
    checkBox->setGeometry(width() - int(kCheckReserve), (height() - 20) / 2, int(kCheckReserve), 20);
    rightIconImage->setGeometry(width() - 28, (height() - 16) / 2, 16, 16);
}

void ComponentCardPDFTool::refreshUI()
{
    const ComponentCardPDFToolProperty& p = *m_properties;
    const CardPropertyInfo& info = *p.propertyInfo;
    contendBox->cornerRadius = info.cornerRadius;
    // Resets the fill on each refresh, so a card that is no longer selected returns to its normal
    // fill.
    contendBox->fillColor = info.color_nor;
    setTextColor(titleLabel, info.textColor);
    titleLabel->setFont(info.textFont);
    if (info.subTextColor)
        setTextColor(subTitleLabel, *info.subTextColor);
    setOptionalFont(subTitleLabel, info.subTextFont);
    if (p.state == ComponentState::hover) {
        contendBox->borderColor = info.borderColor_hov;
        contendBox->borderWidth = info.borderWidth_hov;
    } else if (p.state == ComponentState::normal) {
        contendBox->borderColor = info.borderColor_nor;
        contendBox->borderWidth = info.borderWidth;
    }
    // Must follow the hover branch, because it overrides the border set there. A selected card
    // keeps the hover colour at width 1, not 2, and so looks the same with or without the pointer
    // over it.
    if (p.isSelected) {
        contendBox->fillColor = info.color_active;
        contendBox->borderColor = info.borderColor_hov;
        contendBox->borderWidth = info.borderWidth;
    }
    contendBox->update();
    checkBox->setVisible(p.selectedAble);
    m_checkBoxProperty->checkboxType = p.isSelected ? componentCheckboxType::selected
                                                    : componentCheckboxType::unselected;
    checkBox->reloadData();
}

// Relies on the check box having stored its new type in the shared record before calling. An
// indeterminate type leaves the selection as it was, and refreshUI then sets the box back to match
// it. The delegate is told in each case, after the card has been updated.
void ComponentCardPDFTool::checkBoxAction(ComponentCheckBox*)
{
    switch (m_checkBoxProperty->checkboxType) {
    case componentCheckboxType::unselected: m_properties->isSelected = false; break;
    case componentCheckboxType::selected: m_properties->isSelected = true; break;
    case componentCheckboxType::indeterminate: break;
    }
    setupUI();
    refreshUI();
    if (ComponentCardPDFToolDelegate* receiver = toolDelegate())
        receiver->componentCardPDFToolDidSelectedStateUpdated(this);
}

void ComponentCardPDFTool::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!m_properties->enableMouseEnterExit)
        return;
    m_properties->state = ComponentState::hover;
    refreshUI();
}

// Repeats the work of mouseEntered, so the hover look returns when the owner has put in a record
// with normal state while the pointer was already inside.
void ComponentCardPDFTool::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    if (!m_properties->enableMouseEnterExit)
        return;
    m_properties->state = ComponentState::hover;
    refreshUI();
}

// With enableMouseEnterExit off, none of the hover handlers touches the state, which is then left
// to the owner.
void ComponentCardPDFTool::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->enableMouseEnterExit)
        return;
    m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCardPDFTool::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    refreshUI();
}

// A click on the card is only reported and does not change isSelected; whether it selects the card
// is up to the delegate.
void ComponentCardPDFTool::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (ComponentCardPDFToolDelegate* receiver = toolDelegate())
        receiver->componentCardPDFToolDidClicked(this);
}

void ComponentCardPDFTool::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // The icon, check box and right icon are placed from the current size. Label widths and text
    // heights wait for the next setupUI, so an owner can call reloadData after resizing to have
    // the texts measured again.
    contendBox->setGeometry(rect());
    // The constants stay as computed; only the parts move with the bottom edge.
    placeParts();
}
