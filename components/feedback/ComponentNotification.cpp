/*
 * Styles, lays out and paints the notification card, and holds the panel helpers that the modal
 * uses too. A new record or a theme change goes through the library, which resolves colours and
 * fonts and measures the text, then through setupUI, which fills the widgets and calls
 * layoutParts. Measuring and layout share one text column and a fixed 108 around the text, so
 * these must change together. The shadow record is separate and drives both a graphics effect and
 * the fill drawn in paintEvent.
 */
#include "ComponentNotification.h"

#include "theme/ComponentLibrary.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kCardWidth = 360;
constexpr qreal kTextTop = 44;
}  // namespace

ComponentNotificationProperty::ComponentNotificationProperty(
    ComponentMessageType messageType, std::optional<QImage> image, QString text, QString subText,
    std::shared_ptr<ComponentButtonProperty> firstButtonProperty,
    std::shared_ptr<ComponentButtonProperty> secondButtonProperty)
    : messageType(messageType), image(std::move(image)), text(std::move(text)), subText(std::move(subText)),
      firstButtonProperty(std::move(firstButtonProperty)), secondButtonProperty(std::move(secondButtonProperty)),
      propertyInfo(std::make_shared<NotificationPropertyInfo>())
{
}

// Both columns end 16 before the card's right edge: 360 - 16 - 292 = 52 with an image, 360 - 16 -
// 328 = 16 without one.
MessageTextColumn ComponentNotification::textColumn(bool hasImage)
{
    const qreal width = hasImage ? 292 : 328;
    return {width, kCardWidth - 16 - width};
}

// The chrome is the height of everything but the text: with 108 and a text 40 high the viewHeight
// is 148. textWidth must be the width the caller lays the text out at, or the wrapped lines will
// not fit the height. A number or font the theme lacks leaves its field as it was.
void configPanelStyle(NotificationPropertyInfo& info, qreal viewWidth, const QString& subText, qreal textWidth,
                      qreal chrome)
{
    const ComponentLibrary* store = ComponentLibrary::shared();
    info.viewWidth = viewWidth;
    info.borderWidth = 0;
    info.borderColor_nor = ComponentPropertyInfo::clearColor();
    info.color_nor = store->getComponentColorFromKey("colorBg/popup");
    if (auto radius = store->numberFromKey("radius/m"))
        info.cornerRadius = *radius;
    info.textColor = store->getComponentColorFromKey("colorText/1");
    if (auto font = store->getValidFontFromKey("mac/body-m-medium"))
        info.textFont = *font;
    info.subTextColor = store->getComponentColorFromKey("colorText/1");
    if (auto font = store->getValidFontFromKey("mac/body-s-regular"))
        info.subTextFont = *font;
    // The same fallback as in applyPanelText, so the text is measured in the font it is drawn
    // with.
    const QFont measuring = info.subTextFont.value_or(ComponentPropertyInfo::systemFont(13));
    info.viewHeight = ComponentLibrary::sizeOfString(subText, measuring, textWidth, 0, 0).height() + chrome;
}

// Text and progress have no library icon and take the caller's image, which may be absent. For the
// other kinds that image is not drawn: a warning with an image still gets the library's warning
// icon.
std::optional<QImage> panelIcon(ComponentMessageType type, const std::optional<QImage>& image)
{
    if (type == ComponentMessageType::text || type == ComponentMessageType::progress)
        return image;
    return messageTypeIcon(type);
}

void applyPanelText(ComponentTextLabel* title, WrappedTextLabel* text, const NotificationPropertyInfo& info)
{
    title->setTextColor(info.textColor);
    title->setLabelFont(info.textFont);
    text->textColor = info.subTextColor.value_or(ComponentPropertyInfo::clearColor());
    text->textFont = info.subTextFont.value_or(ComponentPropertyInfo::systemFont(13));
    // The colour and font are plain fields set from outside, so the repaint has to be requested.
    text->update();
}

void ComponentLibrary::configNotificationComponent(ComponentNotificationProperty& properties) const
{
    // The title row (44) above the text, 16 below it and the button row (48).
    configPanelStyle(*properties.propertyInfo, kCardWidth, properties.subText,
                     ComponentNotification::textColumn(properties.image.has_value()).width, 44 + 16 + 48);
}

ComponentNotification::ComponentNotification(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentNotificationProperty>(ComponentMessageType::info, std::nullopt,
                                                                   QString(), QString(), nullptr, nullptr))
{
    contendBox = new InputBox(contentView);
    iconImage = new FeedbackImageView(contentView);
    titleLabel = new ComponentTextLabel(contentView);
    subTitleLabel = new WrappedTextLabel(contentView);
    firstButton = new ComponentButton(contentView);
    secondButton = new ComponentButton(contentView);
    closeButton = new ComponentButton(contentView);
    firstButton->setVisible(false);
    secondButton->setVisible(false);
    // 108 is the card with no text, the same sum as 44 + 16 + 48.
    resize(int(kCardWidth), 108);
    setShadowInfo(ComponentLibrary::shared()->configShadowInfoWithKey(QString()));
}

ComponentNotification::~ComponentNotification() = default;

// Null is accepted and removes the shadow. setGraphicsEffect deletes the effect installed before,
// so repeated calls do not pile up.
void ComponentNotification::setShadowInfo(std::shared_ptr<ComponentShadowInfo> info)
{
    m_shadowInfo = std::move(info);
    if (m_shadowInfo && m_shadowInfo->shadowColor) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(*m_shadowInfo->shadowColor);
        shadow->setOffset(m_shadowInfo->screenOffset());
        shadow->setBlurRadius(m_shadowInfo->shadowBlurRadius.value_or(0));
        setGraphicsEffect(shadow);
    } else {
        setGraphicsEffect(nullptr);
    }
    // Needed for the fill, which paintEvent takes from the same record.
    update();
}

void ComponentNotification::setProperties(std::shared_ptr<ComponentNotificationProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configNotificationComponent(*m_properties);
    setupUI();
}

// Another theme font can change the measured height, so the record is resolved again before the
// widgets are filled from it.
void ComponentNotification::uiThemeChanged()
{
    ComponentLibrary::shared()->configNotificationComponent(*m_properties);
    setupUI();
}

void ComponentNotification::setupUI()
{
    const ComponentNotificationProperty& p = *m_properties;
    const NotificationPropertyInfo& info = *p.propertyInfo;
    styleBox(contendBox, info);
    const std::optional<QImage> icon = panelIcon(p.messageType, p.image);
    iconImage->setImage(icon);
    iconImage->setVisible(icon.has_value());
    titleLabel->setStringValue(p.text);
    subTitleLabel->setText(p.subText);
    for (auto [button, record] : {std::pair{firstButton, p.firstButtonProperty},
                                  std::pair{secondButton, p.secondButtonProperty}}) {
        // A button without a record is hidden, and layoutParts then gives it no space.
        if (record) {
            button->setProperties(record);
            button->setVisible(true);
        } else {
            button->setVisible(false);
        }
    }
    closeButton->setProperties(closeButtonRecord(componentButtonType::textGray));
    // The icon spans 16 to 40 and a gap of 12 follows, hence 52. Either way the title ends at 344.
    titleLabelLeftConst = icon ? 52 : 16;
    titleLabelWidthConst = icon ? 292 : 328;
    applyPanelText(titleLabel, subTitleLabel, info);
    layoutParts();
}

void ComponentNotification::layoutParts()
{
    const ComponentNotificationProperty& p = *m_properties;
    const int W = width();
    const int H = height();
    contendBox->setGeometry(rect());
    iconImage->setGeometry(16, 16, 24, 24);
    titleLabel->setGeometry(qRound(titleLabelLeftConst), 16, qRound(titleLabelWidthConst), 24);
    // The text at the width it was measured at, so that it fits the measured height.
    const MessageTextColumn column = textColumn(p.image.has_value());
    // Takes the fixed 108 off again: a viewHeight of 148 leaves 40 for the text.
    const qreal textHeight = p.propertyInfo->viewHeight - 108;
    subTitleLabel->setGeometry(qRound(column.left), int(kTextTop), qRound(column.width),
                               qCeil(qMax<qreal>(0, textHeight)));
    const ButtonPropertyInfo& close = *closeButton->properties()->propertyInfo;
    // Placed from the right edge by its own width: at W 360 and 28 wide it starts at 360 - 12 - 28
    // = 320.
    closeButton->setGeometry(W - 12 - qCeil(close.viewWidth), 14, qCeil(close.viewWidth), qCeil(close.viewHeight));
    // The action buttons at the bottom right, the first before the second.
    int right = W - 16;
    // Runs from right to left, so the second button comes first. At W 360, with the second 60 and
    // the first 70 wide, they start at 344 - 60 = 284 and 276 - 70 = 206. With the second hidden,
    // the first moves to the right margin.
    for (ComponentButton* button : {secondButton, firstButton}) {
        // isHidden looks at the button's own flag, so this works before the card is on screen,
        // when isVisible would be false.
        if (button->isHidden())
            continue;
        const ButtonPropertyInfo& style = *button->properties()->propertyInfo;
        const int w = qCeil(style.viewWidth), h = qCeil(style.viewHeight);
        button->setGeometry(right - w, H - 16 - h, w, h);
        right -= w + 8;
    }
}

void ComponentNotification::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

// The card paints this itself, so it lies beneath the child widgets. Without a corner radius the
// shape is a plain rectangle.
void ComponentNotification::paintEvent(QPaintEvent*)
{
    if (!m_shadowInfo || !m_shadowInfo->color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = m_shadowInfo->cornerRadius.value_or(0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, *m_shadowInfo->color);
}
