/*
 * Draws the boxes and image buttons that inputs are assembled from, and turns theme tokens and
 * interaction state into colours. Colours travel in two steps: resolveFieldColors fills a property
 * info from the shared theme, then fieldLook picks one fill and border pair from it for the
 * current state. InputBox::setLook takes such a pair and schedules a repaint, while setFieldColors
 * colours the text widget itself.
 */
#include "InputParts.h"

#include "base/ComponentOutline.h"
#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>

InputBox::InputBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InputBox::setLook(const QColor& fill, const QColor& border)
{
    fillColor = fill;
    borderColor = border;
    update();
}

void InputBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the outline moves in by half the border width to keep the
    // stroke inside the widget: a width of 2 gives an inset of 1 and a stroke covering 0 to 2.
    const qreal inset = borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal top = squareTop ? 0 : cornerRadius, bottom = squareBottom ? 0 : cornerRadius;
    const QPainterPath path = roundedOutline(r, top, top, bottom, bottom);
    painter.fillPath(path, fillColor);
    if (borderWidth > 0)
        painter.strokePath(path, QPen(borderColor, borderWidth));
}

InputImageButton::InputImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void InputImageButton::paintEvent(QPaintEvent*)
{
    if (!image || image->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The device-independent size takes the image's pixel ratio into account: 32 pixels at ratio 2
    // take 16 units, and in a button 20 wide they start at x = 2.
    const QSizeF size = image->deviceIndependentSize();
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), *image);
}

QRect placedForDirection(const QRect& rect, int parentWidth, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return rect;
    // With a parent 200 wide, x = 10 and width 30 become x = 160, so the left margin of 10 turns
    // into a right margin of 10.
    return QRect(parentWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

Qt::Alignment qtAlignment(ComponentTextAlignment alignment)
{
    switch (alignment) {
    // Qt mirrors AlignLeft and AlignRight in a right-to-left layout; AlignAbsolute keeps these two
    // on the physical side, while the default case follows the layout direction.
    case ComponentTextAlignment::left: return Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
    case ComponentTextAlignment::right: return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    case ComponentTextAlignment::center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeading | Qt::AlignVCenter;
    }
}

void setFieldColors(QWidget* field, const QColor& text, const std::optional<QColor>& placeholder)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        // A transparent base lets the box behind the field show. All three groups are set because
        // Qt switches the palette group when the window becomes inactive or the field is disabled.
        palette.setColor(group, QPalette::Base, Qt::transparent);
        if (placeholder)
            palette.setColor(group, QPalette::PlaceholderText, *placeholder);
    }
    field->setPalette(palette);
}

void resolveFieldColors(ComponentPropertyInfo& info, bool errorFill, bool errorBorder)
{
    const ComponentLibrary* theme = ComponentLibrary::shared();
    info.color_nor = theme->getComponentColorFromKey("comp-field/colorFill-nor");
    info.color_hov = theme->getComponentColorFromKey("comp-field/colorFill-hov");
    info.color_active = theme->getComponentColorFromKey("comp-field/colorFill-active");
    info.color_dis = theme->getComponentColorFromKey("comp-field/colorFill-dis");
    if (errorFill)
        info.color_error_hov = theme->getComponentColorFromKey("comp-field/colorFill-error-hov");
    info.borderColor_nor = theme->getComponentColorFromKey("comp-field/colorBorder-nor");
    info.borderColor_hov = theme->getComponentColorFromKey("comp-field/colorBorder-hov");
    info.borderColor_active = theme->getComponentColorFromKey("comp-field/colorBorder-active");
    info.borderColor_dis = theme->getComponentColorFromKey("comp-field/colorBorder-dis");
    if (errorBorder)
        info.borderColor_error = theme->getComponentColorFromKey("comp-field/colorBorder-error");
}

FieldLook fieldLook(const ComponentPropertyInfo& info, ComponentState state, bool isDisabled, bool isError)
{
    FieldLook look{ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor()};
    switch (state) {
    case ComponentState::normal: look = {info.color_nor, info.borderColor_nor}; break;
    case ComponentState::hover: look = {isError ? info.color_error_hov : info.color_hov, info.borderColor_hov}; break;
    case ComponentState::pressed: look = {info.color_active, info.borderColor_active}; break;
    }
    // The order of these checks matters: for a disabled field in error the fill is color_dis and
    // the border borderColor_error, as the error step replaces the border alone.
    if (isDisabled)
        look = {info.color_dis, info.borderColor_dis};
    if (isError)
        look.border = info.borderColor_error;
    return look;
}
