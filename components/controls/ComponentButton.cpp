/*
 * Draws a themed push button from a property record and turns mouse input into state changes and a
 * callback. An inner button laid over the whole view takes the clicks, while the labels beneath it
 * only display. reloadData queues setupUI, which decides the visible parts and their icon widths,
 * and then refreshUI, which picks colours and images for the state and lays the parts out from
 * those widths. paintEvent draws the rounded background from the same record, so a state change
 * needs a refresh to show.
 */
#include "ComponentButton.h"

#include "base/ComponentOutline.h"
#include "base/ImageTinting.h"
#include "theme/ComponentLibrary.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CButton::CButton(QWidget* parent) : QAbstractButton(parent)
{
    // Clicking the button leaves the keyboard focus where it was, for example in a text field.
    setFocusPolicy(Qt::NoFocus);
}

void CButton::mousePressEvent(QMouseEvent* event)
{
    // Runs ahead of Qt's own press handling, so the pressed look is set before clicked can follow.
    if (mouseDownTarget && mouseDownAction)
        mouseDownAction(this);
    QAbstractButton::mousePressEvent(event);
}

// The starting record is not styled here; setProperties, configProperty and uiThemeChanged have
// the library do that.
ComponentButton::ComponentButton(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                             ComponentState::normal, false, false, false, false,
                                                             std::nullopt, std::nullopt, true, QString()))
{
    contendBox = new QWidget(contentView);
    backgroundImg = new QLabel(contentView);
    backgroundImg->setScaledContents(true);
    leftIcon = new QLabel(contentView);
    rightIcon = new QLabel(contentView);
    for (QLabel* image : {backgroundImg, leftIcon, rightIcon}) {
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setAlignment(Qt::AlignCenter);
    }
    leftIcon->setScaledContents(true);
    rightIcon->setScaledContents(true);
    label = new ComponentTextLabel(contentView);
    label->setAlignment(Qt::AlignCenter);
    // Created last, so it lies above the labels and receives the mouse events; layoutParts raises
    // it again after each layout.
    contendButton = new CButton(contentView);
    contendButton->mouseDownTarget = this;
    contendButton->mouseDownAction = [this](CButton* sender) { contendButtonMouseDownClicked(sender); };
    connect(contendButton, &QAbstractButton::clicked, this, [this] { contendButtonClick(contendButton); });
}

void ComponentButton::setProperties(std::shared_ptr<ComponentButtonProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configButtonComponent(*m_properties);
    reloadData();
}

// The record is read when the queued call runs, so a caller may change several fields after this
// call and still see them all applied. With the button as the context object, a call still pending
// when the button is destroyed is dropped.
void ComponentButton::reloadData()
{
    // Deferred to the next pass of the event loop; calls are not merged.
    QMetaObject::invokeMethod(this, [this] {
        setupUI();
        refreshUI();
    }, Qt::QueuedConnection);
}

void ComponentButton::configProperty(bool updateWidth)
{
    ComponentLibrary::shared()->configButtonComponent(*m_properties);
    // The width follows the record only if a width constraint was set before. It is rounded up, so
    // 61.2 becomes 62 and no fraction is cut off.
    if (updateWidth && widthConstraint) {
        widthConstraint = m_properties->propertyInfo->viewWidth;
        setFixedWidth(qCeil(*widthConstraint));
    }
    reloadData();
}

void ComponentButton::uiThemeChanged()
{
    ComponentLibrary::shared()->configButtonComponent(*m_properties);
    reloadData();
}

void ComponentButton::setupUI()
{
    const ComponentButtonProperty& p = *m_properties;
    // onlyIcon outranks the two show flags; the single icon is drawn in the left icon's view.
    if (p.onlyIcon) {
        label->setVisible(false);
        leftIcon->setVisible(true);
        rightIcon->setVisible(false);
    } else {
        leftIcon->setVisible(false);
        rightIcon->setVisible(false);
        label->setVisible(true);
        if (p.showLeftIcon)
            leftIcon->setVisible(true);
        if (p.showRightIcon)
            rightIcon->setVisible(true);
    }
    // isVisibleTo ignores whether the button itself is on screen yet. isVisible would be false in
    // a hidden window and wrongly give width 0. A hidden icon takes no width in the layout.
    leftImgWidthConst = leftIcon->isVisibleTo(this) ? p.propertyInfo->imageWidth : 0;
    rightImgWidthConst = rightIcon->isVisibleTo(this) ? p.propertyInfo->imageWidth : 0;
}

// Each image is chosen by falling back: the state's own image, then the normal image tinted in the
// title colour, then the record's icon tinted likewise. With only leftIcon_nor set, hover shows
// that icon in textColor_hov.
void ComponentButton::refreshUI()
{
    const ComponentButtonProperty& p = *m_properties;
    const ButtonPropertyInfo& info = *p.propertyInfo;
    // An absent image stays absent instead of becoming an empty one, which lets firstOf move on to
    // the next choice.
    auto tinted = [](const std::optional<QImage>& image, const QColor& color) -> std::optional<QImage> {
        return image ? filled(*image, color) : std::nullopt;
    };
    auto firstOf = [](std::initializer_list<std::optional<QImage>> choices) -> std::optional<QImage> {
        for (const auto& choice : choices)
            if (choice)
                return choice;
        return std::nullopt;
    };

    QColor titleColor;
    std::optional<QImage> left, right, background;
    switch (p.state) {
    case ComponentState::hover:
        titleColor = info.textColor_hov;
        left = firstOf({info.leftIcon_hov, tinted(info.leftIcon_nor, titleColor), tinted(p.icon, titleColor), p.icon});
        right = firstOf({info.rightIcon_hov, tinted(info.rightIcon_nor, titleColor), tinted(p.icon, titleColor), p.icon});
        background = firstOf({info.bgIcon_hov, info.bgIcon_nor});
        break;
    case ComponentState::pressed:
        titleColor = info.textColor_Active;
        left = firstOf({info.leftIcon_press, tinted(info.leftIcon_nor, titleColor), tinted(p.icon, titleColor), p.icon});
        right = firstOf({info.rightIcon_press, tinted(info.rightIcon_nor, titleColor), tinted(p.icon, titleColor), p.icon});
        background = firstOf({info.bgIcon_press, info.bgIcon_nor});
        break;
    // The normal state uses its images in their own colours, without tinting.
    default:
        titleColor = info.textColor;
        left = firstOf({info.leftIcon_nor, p.icon});
        right = firstOf({info.rightIcon_nor, p.icon});
        background = info.bgIcon_nor;
        break;
    }
    // Comes after the switch because disabled overrides any state. What the switch chose remains
    // as the last fallback.
    if (p.isDisabled) {
        titleColor = info.textColor_dis;
        left = firstOf({info.leftIcon_dis, tinted(info.leftIcon_nor, titleColor), tinted(p.icon, titleColor), left});
        right = firstOf({info.rightIcon_dis, tinted(info.rightIcon_nor, titleColor), tinted(p.icon, titleColor), right});
        background = firstOf({info.bgIcon_dis, background});
    }
    label->setTextColor(titleColor);
    label->setLabelFont(info.textFont);
    // An absent choice keeps the image view's previous image.
    if (left)
        leftIcon->setPixmap(QPixmap::fromImage(*left));
    if (right)
        rightIcon->setPixmap(QPixmap::fromImage(*right));
    if (background)
        backgroundImg->setPixmap(QPixmap::fromImage(*background));
    label->setStringValue(p.buttonText.value_or(QString()));
    // The title or font may have changed, so the widths are measured and the parts placed again.
    refreshConstraint();
    // The background is painted by paintEvent and not by a child view, so it needs its own
    // repaint.
    update();
}

// Centres the icons and title as one group. With W 100, icons of 16, gap 4, a title of 40, both
// icons shown and labelRightIconConst 0, the title starts at (100 - 40 - 32 - 8) / 2 + 20 = 30 and
// the left icon at 10. Left to right, rightImgRightConst is 6, which layoutParts turns into x 74,
// one gap after the title's end at 70.
void ComponentButton::refreshConstraint()
{
    const ComponentButtonProperty& p = *m_properties;
    ButtonPropertyInfo& info = *p.propertyInfo;
    const qreal W = width();
    const qreal imageW = info.imageWidth;
    const qreal gap = info.layout_gap;
    const qreal pad = info.layout_paddingLeft;
    // A lone icon makes the wanted width equal to the height, a square, and is centred: 16 in a
    // width of 32 starts at 8.
    if (p.onlyIcon) {
        info.viewWidth = info.viewHeight;
        leftImgLeftConst = (W - leftImgWidthConst) / 2;
        layoutParts();
        return;
    }
    auto measure = [&] {
        return ComponentLibrary::sizeOfString(p.buttonText.value_or(QString()), info.textFont, 500, 0, 0).width() + 4;
    };
    qreal labelWidth = measure();
    // Keeps the full measured width, before the steps below shrink it to the view.
    info.labelWidth = labelWidth;
    const int icons = (p.showLeftIcon ? 1 : 0) + (p.showRightIcon ? 1 : 0);
    // Only a title wider than the whole view is shrunk. With W 100, padding 8 and one icon of 16
    // with gap 4, it gets 100 - 16 - 20 = 64.
    if (labelWidth > W)
        labelWidth = W - 2 * pad - icons * (imageW + gap);
    // In a very narrow view the subtraction can go below zero: W 20 with the same numbers gives
    // -16. The measured width is used again then.
    if (labelWidth < 5)
        labelWidth = measure();
    labelWidthConst = labelWidth;
    if (p.showLeftIcon && p.showRightIcon)
        labelLeftConst = (W - labelWidth - 2 * imageW - 2 * gap) / 2 + imageW + gap;
    else if (p.showLeftIcon)
        labelLeftConst = (W - labelWidth - imageW - gap) / 2 + imageW + gap;
    else if (p.showRightIcon)
        labelLeftConst = (W - labelWidth - imageW - gap) / 2;
    else
        labelLeftConst = (W - labelWidth) / 2;
    // Keeps the left icon at least gap + 2 from the edge, so 6 for a gap of 4, even when a long
    // title pushes the group outwards.
    leftImgLeftConst = qMax(labelLeftConst - leftImgWidthConst - gap, gap + 2);
    const bool onlyRight = p.showRightIcon && !p.showLeftIcon;
    if (layoutDirection() == Qt::LeftToRight) {
        rightImgRightConst = W - labelLeftConst - labelWidthConst - gap - rightImgWidthConst - gap - labelRightIconConst;
        // A larger right distance moves the icon left, so a lone right icon sits 3 closer to the
        // title.
        if (onlyRight)
            rightImgRightConst += 3;
    } else if (onlyRight) {
        rightImgRightConst = W - labelLeftConst - labelWidthConst - gap - imageW;
    } else {
        rightImgRightConst = W - labelLeftConst - labelWidthConst - gap - labelRightIconConst;
    }
    configRightImgRightConstValue = rightImgRightConst;
    layoutParts();
}

// Turns the computed positions into geometry without deciding anything itself, so
// refreshConstraint has to run first.
void ComponentButton::layoutParts()
{
    const ButtonPropertyInfo& info = *m_properties->propertyInfo;
    const QRect bounds = contentView->rect();
    contendBox->setGeometry(bounds);
    backgroundImg->setGeometry(bounds);
    contendButton->setGeometry(bounds);
    const qreal h = bounds.height();
    // Rounded position and size apart, so that a part keeps its width wherever it lands.
    auto snapped = [](qreal x, qreal y, qreal w, qreal hh) { return QRect(qRound(x), qRound(y), qRound(w), qRound(hh)); };
    // Centres an icon vertically: side 16 in a height of 32 gives y 8. A hidden icon has side 0.
    auto square = [&](qreal x, qreal side) { return snapped(x, (h - side) / 2, side, side); };
    leftIcon->setGeometry(square(leftImgLeftConst, leftImgWidthConst));
    // The right icon's distance is held to the view's right edge plus one gap, which puts the
    // icon one gap after the title.
    rightIcon->setGeometry(square(width() - rightImgRightConst - info.layout_gap - rightImgWidthConst, rightImgWidthConst));
    label->setGeometry(snapped(labelLeftConst, 0, labelWidthConst, h));
    contendButton->raise();
}

void ComponentButton::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // The horizontal positions depend on the view's width, so they are computed anew on each
    // resize.
    refreshConstraint();
}

void ComponentButton::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

QSizeF ComponentButton::sizeOfString(const QString& text, const QFont& font, qreal width)
{
    return ComponentLibrary::sizeOfString(text, font, width, 0, 0);
}

// Key and modifiers are stored separately and the shortcut is rebuilt after either changes, so the
// two setters can be called in any order.
void ComponentButton::setKeyEquivalent(const QString& key)
{
    m_keyEquivalent = key;
    applyShortcut();
}

void ComponentButton::setKeyEquivalentModifierMask(Qt::KeyboardModifiers mask)
{
    m_keyEquivalentModifierMask = mask;
    applyShortcut();
}

void ComponentButton::applyShortcut()
{
    // An empty key removes the shortcut, whatever the modifiers are.
    if (m_keyEquivalent.isEmpty()) {
        contendButton->setShortcut(QKeySequence());
        return;
    }
    int key;
    // These control characters are not readable key names for QKeySequence, so they are mapped by
    // hand. For other text only the first character counts: "s" and "save" both give the S key.
    if (m_keyEquivalent == "\r" || m_keyEquivalent == "\n")
        key = Qt::Key_Return;
    else if (m_keyEquivalent == "\x1b")
        key = Qt::Key_Escape;
    else if (m_keyEquivalent == " ")
        key = Qt::Key_Space;
    else
        key = QKeySequence(m_keyEquivalent.left(1).toUpper())[0].key();
    // A shortcut makes Qt click the inner button without a mouse press, so contendButtonClick can
    // run without contendButtonMouseDownClicked before it.
    contendButton->setShortcut(QKeySequence(QKeyCombination(m_keyEquivalentModifierMask, Qt::Key(key))));
}

void ComponentButton::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // A disabled button takes no hover state, and a pressed one keeps its look.
    if (!m_properties->isDisabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    // The state is written even when refreshing is off; it then shows at the next refresh.
    if (enableMouseEventRefresh)
        refreshUI();
}

void ComponentButton::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    // Pressed survives the pointer leaving only for a disabled button or one with keepPressState.
    // Otherwise dragging off the button drops the pressed look at once.
    if (m_properties->state == ComponentState::pressed && (m_properties->isDisabled || m_properties->keepPressState))
        return;
    m_properties->state = ComponentState::normal;
    if (enableMouseEventRefresh)
        refreshUI();
}

void ComponentButton::contendButtonMouseDownClicked(CButton*)
{
    // The tool tip goes away even when the button is disabled and the press has no other effect.
    hideToolTips();
    if (m_properties->isDisabled)
        return;
    if (m_properties->state != ComponentState::pressed) {
        m_properties->state = ComponentState::pressed;
        refreshUI();
    }
}

void ComponentButton::contendButtonClick(CButton*)
{
    hideToolTips();
    if (m_properties->isDisabled)
        return;
    // The state is reset before the callback runs, so a state set by the callback is not
    // overwritten here. With keepPressState the button stays pressed until other code changes the
    // record.
    if (!m_properties->keepPressState) {
        m_properties->state = ComponentState::normal;
        refreshUI();
    }
    if (m_target && m_action)
        m_action(this);
}

ComponentButton::Look ComponentButton::currentLook() const
{
    const ButtonPropertyInfo& info = *m_properties->propertyInfo;
    // Disabled is checked before the state, as in refreshUI, so background and title agree. It
    // shares the normal border width but has its own colours.
    if (m_properties->isDisabled)
        return {info.color_dis, info.borderWidth, info.borderColor_dis};
    switch (m_properties->state) {
    case ComponentState::hover: return {info.color_hov, info.borderWidth_hov, info.borderColor_hov};
    case ComponentState::pressed: return {info.color_active, info.borderWidth_active, info.borderColor_active};
    default: return {info.color_nor, info.borderWidth, info.borderColor_nor};
    }
}

// The path is inset by 1 on each side, so a 100 by 32 button gives 98 by 30. A border is stroked
// half outside the path, so widths up to 2 stay within the view.
QPainterPath ComponentButton::outline() const
{
    const ButtonPropertyInfo& info = *m_properties->propertyInfo;
    // The radii are named for a y-up view: its bottom corners are the lower ones on screen.
    return roundedOutline(QRectF(rect()).adjusted(1, 1, -1, -1), info.cornerRadius_topLeft, info.cornerRadius_topRight,
                          info.cornerRadius_bottomLeft, info.cornerRadius_bottomRight);
}

void ComponentButton::paintEvent(QPaintEvent*)
{
    const Look look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    painter.fillPath(path, look.fill);
    // The check is needed because Qt draws a pen of width 0 as a one-pixel line, not as nothing.
    // The border follows the fill so that it lies on top.
    if (look.borderWidth > 0) {
        painter.setPen(QPen(look.border, look.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}
