/*
 * Shows a placeholder picture with two optional lines of text, all driven by one shared record.
 * Setting the record resolves colours and fonts, takes over the picture size, then fills and
 * places the parts. Mouse handlers write the new state into that same record and refresh, which
 * picks the matching picture. For the add kind, a release over the picture finally calls the
 * target's action.
 */
#include "ComponentEmpty.h"

#include "NavigationParts.h"
#include "base/ComponentTextLabel.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

namespace {
// Height of each text line's box, whatever font is set.
constexpr qreal kLineHeight = 20;
// Space between the picture and the title.
constexpr qreal kTitleTop = 8;

// One name a line, in the order of the kinds.
const char* const kImageNames[] = {
    "Type_empty", "Type_noSearch", "Type_noOutline", "Type_noBookmark", "Type_noAnnotation",
    "Type_noSignature", "Type_noForm", "Type_noStamp", "Type_noSign", "Type_addImage",
    "Type_noLink", "Type_noWatermark", "Type_noBates", "Type_noCompare", "Type_noFile",
    "Type_noScannedFile", "Type_noScanner", "Type_noInternet", "Type_add_normal",
};
}  // namespace

ComponentEmptyProperty::ComponentEmptyProperty(componentEmptyType emptyType, ComponentState state,
                                               std::optional<QImage> image, std::optional<QImage> image_hov,
                                               std::optional<QImage> image_press, QString text, QString subText,
                                               qreal imageWidth)
    : emptyType(emptyType), state(state), image(std::move(image)), image_hov(std::move(image_hov)),
      image_press(std::move(image_press)), text(std::move(text)), subText(std::move(subText)), imageWidth(imageWidth),
      propertyInfo(std::make_shared<EmptyPropertyInfo>())
{
}

// Must run before refreshUI, which reads these values. A font the theme lacks leaves the earlier
// one in place.
void ComponentLibrary::configEmptyComponent(ComponentEmptyProperty& properties) const
{
    EmptyPropertyInfo& info = *properties.propertyInfo;
    info.textColor = getComponentColorFromKey("colorPicture/empty-textDefault");
    info.descriptionTextColor = getComponentColorFromKey("colorPicture/empty-textSecondary");
    if (auto font = getValidFontFromKey("mac/body-m-medium"))
        info.textFont = *font;
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.descriptionFont = *font;
}

ComponentEmpty::ComponentEmpty(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentEmptyProperty>(componentEmptyType::empty, ComponentState::normal,
                                                            std::nullopt, std::nullopt, std::nullopt, QString(),
                                                            QString(), 108))
{
    iconImage = new NavImageView(contentView);
    titleLabel = new ComponentTextLabel(contentView);
    subTitleLabel = new ComponentTextLabel(contentView);
    for (ComponentTextLabel* label : {titleLabel, subTitleLabel})
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

std::optional<QString> ComponentEmpty::imageName(componentEmptyType type, ComponentState state, bool orlo)
{
    // The kind is the index into the table, so names and enumerators must keep the same order.
    // `other` is 19, one past the last name, and yields none.
    const int kind = int(type);
    if (kind < 0 || kind >= int(std::size(kImageNames)))
        return std::nullopt;
    QString name = kImageNames[kind];
    // The table holds the add kind's normal picture; pressed and hover swap the name here, before
    // the suffix is added. Pressed with `orlo` set gives "Type_add_pressed_orlo".
    if (type == componentEmptyType::add) {
        if (state == ComponentState::pressed)
            name = "Type_add_pressed";
        else if (state == ComponentState::hover)
            name = "Type_add-hover";
    }
    return orlo ? name + "_orlo" : name;
}

void ComponentEmpty::setProperties(std::shared_ptr<ComponentEmptyProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configEmptyComponent(*m_properties);
    // setupUI copies the picture size first; refreshUI then settles the secondary line's offset
    // and places everything again.
    setupUI();
    refreshUI();
}

// Passing the current record back in resolves its theme values again and redraws.
void ComponentEmpty::configProperty(bool) { setProperties(m_properties); }

void ComponentEmpty::uiThemeChanged() { setProperties(m_properties); }

void ComponentEmpty::setupUI()
{
    imageWidthConst = m_properties->imageWidth;
    placeParts();
}

void ComponentEmpty::refreshUI()
{
    const ComponentEmptyProperty& p = *m_properties;
    const EmptyPropertyInfo& info = *p.propertyInfo;
    // An empty text hides its label, and the label keeps its old string until a new one arrives.
    titleLabel->setVisible(!p.text.isEmpty());
    if (!p.text.isEmpty())
        titleLabel->setStringValue(p.text);
    subTitleLabel->setVisible(!p.subText.isEmpty());
    if (!p.subText.isEmpty())
        subTitleLabel->setStringValue(p.subText);
    if (p.image) {
        // The caller's own picture takes precedence over the built-in ones. A state without its
        // own variant falls back to `image`, and the variants are ignored when `image` is missing.
        std::optional<QImage> shown = p.image;
        if (p.state == ComponentState::hover && p.image_hov)
            shown = p.image_hov;
        else if (p.state == ComponentState::pressed && p.image_press)
            shown = p.image_press;
        iconImage->setImage(shown);
    } else if (auto name = imageName(p.emptyType, p.state, ComponentLibrary::shared()->isOrloPDFApp)) {
        iconImage->setImage(ComponentLibrary::shared()->image(*name));
    }
    titleLabel->setTextColor(info.textColor);
    // Both description values are optional; when one is unset the label keeps what it had.
    if (info.descriptionTextColor)
        subTitleLabel->setTextColor(*info.descriptionTextColor);
    titleLabel->setLabelFont(info.textFont);
    if (info.descriptionFont)
        subTitleLabel->setLabelFont(*info.descriptionFont);
    // With the title hidden the secondary line moves up. isVisibleTo is used because isVisible
    // would be false for as long as the view itself is not on screen.
    subTitleTopConst = titleLabel->isVisibleTo(this) ? 36 : 8;
    placeParts();
}

void ComponentEmpty::placeParts()
{
    // Picture, title and secondary line centred as one column; the secondary line sits
    // subTitleTopConst below the title's top.
    const qreal w = width(), side = imageWidthConst;
    // With a picture of 108 and a title, the column is 108 + 8 + 36 + 20 = 172. In a view 300 high
    // it starts at 64, the title at 180 and the secondary line at 216. Without a title the offset
    // is 8, so the column is 144 and starts at 78.
    const qreal column = side + kTitleTop + subTitleTopConst + kLineHeight;
    const qreal top = (height() - column) / 2;
    iconImage->setGeometry(QRectF((w - side) / 2, top, side, side).toRect());
    const qreal titleTop = top + side + kTitleTop;
    titleLabel->setGeometry(QRectF(0, titleTop, w, kLineHeight).toRect());
    subTitleLabel->setGeometry(QRectF(0, titleTop + subTitleTopConst, w, kLineHeight).toRect());
}

void ComponentEmpty::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    placeParts();
}

void ComponentEmpty::setTarget(QObject* target, Action action)
{
    // Held through a QPointer, which becomes null when the target is destroyed, so mouseUp then
    // skips the action.
    m_target = target;
    m_action = std::move(action);
}

// The picture's geometry is relative to contentView while the point is relative to this view, so
// the two must share an origin.
bool ComponentEmpty::pointerInPicture(QPoint inView) const { return iconImage->geometry().contains(inView); }

void ComponentEmpty::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    if (m_properties->emptyType != componentEmptyType::add)
        return;
    m_properties->state = pointerInPicture(m_pointer) ? ComponentState::hover : ComponentState::normal;
    refreshUI();
}

void ComponentEmpty::mouseMoveEvent(QMouseEvent* event)
{
    // Stored before the base handler runs, because mouseMoved receives no position and reads
    // m_pointer instead.
    m_pointer = event->position().toPoint();
    ComponentBaseXibView::mouseMoveEvent(event);
}

void ComponentEmpty::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    // Not limited to the add kind: leaving the view resets the record's state for every kind.
    m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentEmpty::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (m_properties->emptyType != componentEmptyType::add)
        return;
    // A press beside the picture leaves the state as it was.
    if (pointerInPicture(event->position().toPoint()))
        m_properties->state = ComponentState::pressed;
    refreshUI();
}

void ComponentEmpty::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (m_properties->emptyType != componentEmptyType::add)
        return;
    // Releasing outside the picture cancels the click: the look goes back to normal and no action
    // is sent.
    if (!pointerInPicture(event->position().toPoint())) {
        m_properties->state = ComponentState::normal;
        refreshUI();
        return;
    }
    // The pointer is still over the picture, so the state returns to hover, not normal. The action
    // comes last, after the redraw, so nothing here touches the view once the target's code has
    // run.
    m_properties->state = ComponentState::hover;
    refreshUI();
    if (m_target && m_action)
        m_action(this);
}
