/*
 * Resolves the look and size of a message, fills its parts and runs its showing and hiding. A
 * record is measured against the theme first, then copied into the child widgets, then laid out in
 * the widget's current size. Showing and hiding share one opacity effect and one tracked fade: a
 * show stops a running fade and may start a delayed hide, which fades to 0 and takes the message
 * off its host. The record is shared with the host, which finds the wanted size in it.
 */
#include "ComponentMessage.h"

#include "theme/ComponentLibrary.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

std::optional<ComponentMessageType> componentMessageTypeFromRaw(int raw)
{
    // The bounds repeat the first and last enumerators, so a kind added after progress is rejected
    // here until the upper bound moves. 3 gives error; -1 and 6 give none.
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return ComponentMessageType(raw);
}

std::optional<QImage> messageTypeIcon(ComponentMessageType type)
{
    ComponentLibrary* store = ComponentLibrary::shared();
    switch (type) {
    case ComponentMessageType::info: return store->image("message_Info");
    case ComponentMessageType::success: return store->image("message_success");
    case ComponentMessageType::warning: return store->image("message_warning");
    case ComponentMessageType::error: return store->image("message_error");
    default: return std::nullopt;
    }
}

ComponentMessageProperty::ComponentMessageProperty(ComponentMessageType messageType, std::optional<QString> title,
                                                   double progress)
    : messageType(messageType), title(std::move(title)), progress(progress),
      propertyInfo(std::make_shared<MessagePropertyInfo>())
{
}

// Writes into the caller's record. A number or font the theme lacks leaves its field as it was.
void ComponentLibrary::configMessageComponent(ComponentMessageProperty& properties) const
{
    MessagePropertyInfo& info = *properties.propertyInfo;
    info.color_nor = getComponentColorFromKey("colorFill/dark");
    info.borderWidth = 0;
    if (auto v = numberFromKey("radius/s"))
        info.cornerRadius = *v;
    if (auto v = numberFromKey("spacing/s-1"))
        info.layout_paddingTop = *v;
    if (auto v = numberFromKey("spacing/s-3"))
        info.layout_paddingLeft = *v;
    if (auto v = numberFromKey("spacing/s-1"))
        info.layout_paddingBottom = *v;
    if (auto v = numberFromKey("spacing/s-3"))
        info.layout_paddingRight = *v;
    if (auto v = numberFromKey("spacing/s-1"))
        info.layout_gap = *v;
    info.textColor = getComponentColorFromKey("colorText/white1");
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.textFont = *font;
    const QSizeF title = sizeOfString(properties.title.value_or(QString()), info.textFont, 500, 0, 0);
    // With paddings of 12 and a title 100 wide this is 100 + 4 + 12 + 12 = 128, or 156 for a kind
    // with a mark. The 28 is the step from 16 to 44 that setupUI gives the title.
    info.viewWidth = title.width() + 4 + info.layout_paddingLeft + info.layout_paddingRight;
    if (properties.messageType != ComponentMessageType::text)
        info.viewWidth += 28;
    info.viewHeight = 40;
}

ComponentMessage::ComponentMessage(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentMessageProperty>(ComponentMessageType::info, std::nullopt, 0))
{
    contendBox = new InputBox(contentView);
    iconImage = new FeedbackImageView(contentView);
    iconImage->setVisible(false);
    titleLabel = new ComponentTextLabel(contentView);
    titleLabel->setLineBreakMode(LineBreakMode::byClipping);
    progressItem = new ComponentProgressCircle(contentView);
    progressItem->setVisible(false);
    // The circle of a progress message: a ring that the host fills through its record.
    auto ring = makeProgressProperty(ComponentSize::m, componentProgressType::circle,
                                     componentProgressSubType::circleRing);
    progressItem->setPropertiesDirectly(ring);
    ComponentLibrary::shared()->configProgressComponent(*ring);
    progressItem->setupUI();
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1);
    setGraphicsEffect(m_effect);
    resize(120, 40);
}

ComponentMessage::~ComponentMessage() = default;

// Null is ignored, so m_properties, filled by the constructor, stays set and the other methods
// read it unchecked.
void ComponentMessage::setProperties(std::shared_ptr<ComponentMessageProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configMessageComponent(*m_properties);
    setupUI();
}

// The argument has no effect, the width is measured again either way. The new size goes into the
// record; the widget's geometry is not changed here.
void ComponentMessage::configProperty(bool)
{
    ComponentLibrary::shared()->configMessageComponent(*m_properties);
    setupUI();
}

void ComponentMessage::uiThemeChanged() { configProperty(false); }

void ComponentMessage::setupUI()
{
    const MessagePropertyInfo& info = *m_properties->propertyInfo;
    styleBox(contendBox, info);
    titleLabel->setStringValue(m_properties->title.value_or(QString()));
    titleLabel->setTextColor(info.textColor);
    titleLabel->setLabelFont(info.textFont);
    // Both marks are hidden first, so going from progress to info leaves no ring under the icon.
    iconImage->setVisible(false);
    progressItem->setVisible(false);
    switch (m_properties->messageType) {
    case ComponentMessageType::info:
    case ComponentMessageType::success:
    case ComponentMessageType::warning:
    case ComponentMessageType::error:
        iconImage->setImage(messageTypeIcon(m_properties->messageType));
        iconImage->setVisible(true);
        break;
    case ComponentMessageType::progress: progressItem->setVisible(true); break;
    case ComponentMessageType::text: break;
    }
    // isVisibleTo tells whether the mark would show once the message does. isVisible would be
    // false before the first show and put the title over the icon.
    labelLeftConst = iconImage->isVisibleTo(this) || progressItem->isVisibleTo(this) ? 44 : 16;
    layoutParts();
}

void ComponentMessage::layoutParts()
{
    const QRect bounds = rect();
    contendBox->setGeometry(bounds);
    // The mark 28 points before the title's offset of 44.
    const QRect mark(16, (bounds.height() - 20) / 2, 20, 20);
    iconImage->setGeometry(mark);
    progressItem->setGeometry(mark);
    const int labelLeft = qRound(labelLeftConst);
    // The title gets the rest of the width, 112 of 156 beside a mark; the floor of 0 covers a
    // widget narrower than the offset.
    titleLabel->setGeometry(labelLeft, 0, qMax(0, bounds.width() - labelLeft), bounds.height());
}

void ComponentMessage::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

qreal ComponentMessage::opacity() const { return m_effect->opacity(); }

bool ComponentMessage::isFading() const { return m_fade && m_fade->state() == QAbstractAnimation::Running; }

// Starts from the opacity reached so far, so a fade broken off at 0.4 goes on without a jump,
// again over the full duration. The callback runs when the animation reaches its end, not when
// stop() cuts it short; that is how showSelf prevents a removal.
void ComponentMessage::fadeTo(qreal target, std::function<void()> finished)
{
    auto* animation = new QPropertyAnimation(m_effect, "opacity", this);
    animation->setDuration(kFadeMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(m_effect->opacity());
    animation->setEndValue(target);
    if (finished)
        connect(animation, &QPropertyAnimation::finished, this, std::move(finished));
    // The animation deletes itself once stopped, and the QPointer then turns null instead of
    // dangling.
    m_fade = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ComponentMessage::showSelf(QWidget* inView, double autoHideSeconde)
{
    // A fade-out still running would take the message away as soon as it ends.
    if (!inView && !parentWidget())
        return;
    if (m_fade)
        m_fade->stop();
    // A new message has opacity 1 and appears at once; after a completed hide the effect still
    // stands at 0 and must be brought back.
    if (m_effect->opacity() < 1)
        fadeTo(1, nullptr);
    if (inView && parentWidget() != inView)
        setParent(inView);
    // setParent hides a widget, so show has to follow it.
    show();
    raise();
    if (!(autoHideSeconde > 0))
        return;
    // Only the last show's delay counts.
    m_autoHideWorkItem.reset();
    const QPointer<ComponentMessage> message(this);
    // 1.5 seconds become 1500 ms. The weak pointer covers a message deleted during the wait.
    m_autoHideWorkItem = std::make_unique<orlo::DelayedTask>(qRound(autoHideSeconde * 1000), [message] {
        if (message)
            message->autoHideAction();
    });
}

void ComponentMessage::autoHideAction()
{
    // Two running fades would both write the opacity, so the earlier one stops first.
    if (m_fade)
        m_fade->stop();
    fadeTo(0, [this] { removeFromSuperview(this); });
}
