/*
 * Draws a horizontal slider and turns mouse positions into a fraction of its width. The slider and
 * its knob hold the same property object, so theme colours loaded by configProperty and a percent
 * written by a drag are seen by both. The knob ignores left-button events, which lets Qt hand them
 * to the slider, where press, move and release form one drag guarded by dragEnable. Each mouse
 * change goes through updatePercentValue, which lays out bar and knob and then tells the delegate.
 * The container must have its size before that layout runs, since positions are computed from it.
 */
#include "ComponentSlider.h"

#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

#include <cmath>

namespace {

constexpr qreal kBarHeight = 4;
constexpr qreal kKnobSide = 12;
// Extra height above and below the thin track in which a press still counts.
constexpr qreal kTrackHitMargin = 5;

// Below 0 and not-a-number give 0, above 1 gives 1.
double limited(double value)
{
    // Written as a negated test because every comparison with not-a-number is false, so that value
    // lands here too.
    if (!(value > 0))
        return 0;
    return value > 1 ? 1 : value;
}

// A frame given with its origin at the lower left, in a view of height `height` whose origin
// is at the top left.
QRectF fromBottomLeft(qreal x, qreal y, qreal w, qreal h, qreal height) { return QRectF(x, height - y - h, w, h); }

}  // namespace

ComponentSliderProperty::ComponentSliderProperty(ComponentSize size, ComponentState state, bool isDisabled,
                                                 double percent)
    : size(size), state(state), isDisabled(isDisabled), percent(percent),
      propertyInfo(std::make_shared<SliderPropertyInfo>())
{
}

// Starts enabled at the middle. Its line and point colours are still clear, and stay so until
// configSliderComponent fills them from the theme.
std::shared_ptr<ComponentSliderProperty> ComponentSliderProperty::makeDefault()
{
    return std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 0.5);
}

void ComponentLibrary::configSliderComponent(ComponentSliderProperty& properties) const
{
    SliderPropertyInfo& info = *properties.propertyInfo;
    // A key the theme lacks leaves the field as it was, so an earlier or default value survives a
    // failed lookup.
    auto colour = [&](const QString& key, QColor& field) {
        if (const std::optional<QColor> c = colorFromKey(key))
            field = *c;
    };
    auto number = [&](const QString& key, qreal& field) {
        if (const std::optional<qreal> n = numberFromKey(key))
            field = *n;
    };
    const int size = int(properties.size);
    number(getCompFieldHeightKeyWithType(size), info.viewHeight);
    colour("colorFill/2", info.color_nor);
    colour(getCompFieldFillColorWithState(1, false, false), info.color_hov);
    colour(getCompFieldFillColorWithState(2, false, false), info.color_active);
    colour("colorFill/dark-dis", info.color_dis);
    colour(getCompFieldFillColorWithState(0, false, true), info.color_error_hov);
    colour(getCompFieldBorderColorWithState(0, false, false), info.borderColor_nor);
    colour(getCompFieldBorderColorWithState(1, false, false), info.borderColor_hov);
    colour(getCompFieldBorderColorWithState(2, false, false), info.borderColor_active);
    colour(getCompFieldBorderColorWithState(0, true, false), info.borderColor_dis);
    colour(getCompFieldBorderColorWithState(0, false, true), info.borderColor_error);
    colour("colorText/1", info.textColor);
    colour("colorText/4", info.textColor_dis);
    // For xl and l the font already held in textFont is kept.
    if (properties.size != ComponentSize::xl && properties.size != ComponentSize::l)
        if (const std::optional<QFont> font = getValidFontFromKey("mac/body-s-regular"))
            info.textFont = *font;
    info.borderWidth = 1;
    number("comp-field/radius", info.cornerRadius);
    colour("colorFill/hight", info.pointColor);
    colour("colorPrimary/base", info.lineColor_nor);
    colour("colorPrimary/fillHov", info.lineColor_hov);
}

ComponentSliderPoint::ComponentSliderPoint(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(ComponentSliderProperty::makeDefault())
{
    contendBox = new InputBox(contentView);
    reloadData();
}

void ComponentSliderPoint::setProperties(std::shared_ptr<ComponentSliderProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    reloadData();
}

void ComponentSliderPoint::reloadData()
{
    const SliderPropertyInfo& info = *m_properties->propertyInfo;
    contendWidthConst = kKnobSide;
    contendBox->cornerRadius = contendWidthConst / 2;
    contendBox->borderWidth = 2;
    // Being disabled shows only in the ring colour; the fill stays the same.
    contendBox->setLook(info.pointColor, m_properties->isDisabled ? info.color_dis : info.lineColor_nor);
    placeCircle();
}

void ComponentSliderPoint::placeCircle()
{
    const int side = int(contendWidthConst);
    contendBox->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void ComponentSliderPoint::mouseMoveEvent(QMouseEvent* event)
{
    // Stored before the base handler runs, so that a mouseMoved call made from there tests the
    // current position and not the previous one.
    m_pointer = event->position().toPoint();
    ComponentBaseXibView::mouseMoveEvent(event);
    // A drag that began on the knob belongs to the slider.
    if (event->buttons() & Qt::LeftButton)
        event->ignore();
}

void ComponentSliderPoint::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // No event is passed in here, so the position is taken from the global cursor.
    m_pointer = mapFromGlobal(QCursor::pos());
    isMouseEnter = contendBox->geometry().contains(m_pointer);
    reloadData();
    if (stateHandle)
        stateHandle(this, ComponentMouseState::entered);
}

void ComponentSliderPoint::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    isMouseEnter = contendBox->geometry().contains(m_pointer);
    reloadData();
    if (stateHandle)
        stateHandle(this, ComponentMouseState::moved);
}

void ComponentSliderPoint::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    isMouseEnter = false;
    reloadData();
    if (stateHandle)
        stateHandle(this, ComponentMouseState::exited);
}

void ComponentSliderPoint::mousePressEvent(QMouseEvent* event)
{
    ComponentBaseXibView::mousePressEvent(event);
    // Ignored after the base call, so that its handling cannot keep the press from travelling up
    // the parents to the slider.
    event->ignore();
}

// Ignored like the press, so the slider gets to end the drag that it began.
void ComponentSliderPoint::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }

ComponentSlider::ComponentSlider(QWidget* parent)
    : ComponentBaseXibView(parent), m_properties(ComponentSliderProperty::makeDefault())
{
    contendBox = new InputBox(contentView);
    sliderBGView = new QWidget(contentView);
    // Siblings made later are stacked higher: the track lies lowest, the filled bar covers it, and
    // the knob sits on top of both.
    bottomBox = new InputBox(sliderBGView);
    upBox = new InputBox(sliderBGView);
    sliderPoint = new ComponentSliderPoint(sliderBGView);
    for (InputBox* box : {contendBox, bottomBox, upBox}) {
        box->borderWidth = 0;
        box->setLook(ComponentPropertyInfo::clearColor(), ComponentPropertyInfo::clearColor());
    }
    bottomBox->cornerRadius = upBox->cornerRadius = kBarHeight / 2;
    bottomBox->setLook(m_properties->propertyInfo->color_nor, Qt::transparent);
    sliderBGView->setGeometry(rect());
    refreshUI();
    // The callback holds the slider weakly and does nothing once it is gone. Moves are skipped
    // because the bar's colour changes only on entering and leaving.
    QPointer<ComponentSlider> self(this);
    sliderPoint->stateHandle = [self](ComponentSliderPoint*, ComponentMouseState state) {
        if (!self || self->m_properties->isDisabled || state == ComponentMouseState::moved)
            return;
        const SliderPropertyInfo& info = *self->m_properties->propertyInfo;
        self->upBox->setLook(state == ComponentMouseState::entered ? info.lineColor_hov : info.lineColor_nor,
                             Qt::transparent);
    };
}

ComponentSliderDelegate* ComponentSlider::sliderDelegate() const
{
    // A cross-cast from QObject to the delegate interface. It gives null when no delegate is set,
    // when it has been destroyed, or when it does not implement the interface, so callers test the
    // result.
    return dynamic_cast<ComponentSliderDelegate*>(delegate.data());
}

void ComponentSlider::setProperties(std::shared_ptr<ComponentSliderProperty> properties)
{
    // Null is ignored, so m_properties can be dereferenced everywhere without a check. The object
    // is shared with the caller, and configProperty writes theme values into its propertyInfo.
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentSlider::configProperty(bool)
{
    // Colours are loaded first because the steps below read them. setupUI then sizes the container
    // that updatePercentValue measures. The delegate is not told, as the value has not been
    // changed by the mouse.
    ComponentLibrary::shared()->configSliderComponent(*m_properties);
    sliderPoint->setProperties(m_properties);
    setupUI();
    refreshUI();
    updatePercentValue(false);
    sliderPoint->reloadData();
}

void ComponentSlider::uiThemeChanged() { configProperty(false); }

// Repaints and lays out again from the current properties without reading the theme, which suits
// an owner that has just changed percent or isDisabled on the shared object.
void ComponentSlider::reloadData()
{
    setupUI();
    refreshUI();
    updatePercentValue(false);
    sliderPoint->reloadData();
}

void ComponentSlider::setupUI()
{
    bottomBox->setLook(m_properties->propertyInfo->color_nor, Qt::transparent);
    sliderBGView->setGeometry(contentView->rect());
}

void ComponentSlider::refreshUI()
{
    const SliderPropertyInfo& info = *m_properties->propertyInfo;
    QColor bar = isDraging ? info.lineColor_hov : info.lineColor_nor;
    // Tested last so that the disabled colour wins even over a drag in progress.
    if (m_properties->isDisabled)
        bar = info.color_dis;
    upBox->setLook(bar, Qt::transparent);
}

QRectF ComponentSlider::trackFrame() const
{
    const qreal W = sliderBGView->width(), H = sliderBGView->height();
    // Centres the bar vertically: with a height of 20 the lower edge is 8 from the bottom, which
    // becomes y = 20 - 8 - 4 = 8 from the top.
    return fromBottomLeft(0, H / 2 - kBarHeight / 2, W, kBarHeight, H);
}

void ComponentSlider::updatePercentValue(bool notify)
{
    const qreal W = sliderBGView->width(), H = sliderBGView->height();
    // Only the drawn position is limited; a percent outside 0...1 set by the owner stays in the
    // properties as it is.
    const double f = limited(m_properties->percent);
    bottomBox->setGeometry(trackFrame().toRect());
    upBox->setGeometry(fromBottomLeft(0, H / 2 - 2, W * f, kBarHeight, H).toRect());
    // The knob travels over the width less its own side, so it never sticks out at either end.
    // With a width of 200, 0.5 puts its left edge at 94 and its centre at 100, while 1 puts the
    // left edge at 188 and the right edge at 200.
    sliderPoint->setGeometry(fromBottomLeft(f * (W - kKnobSide), H / 2 - 6, kKnobSide, kKnobSide, H).toRect());
    if (notify)
        if (ComponentSliderDelegate* d = sliderDelegate())
            d->componentSliderDidUpdate(this);
}

double ComponentSlider::valueAt(QMouseEvent* event) const
{
    const QPointF p = sliderBGView->mapFrom(this, event->position());
    const qreal width = sliderBGView->width();
    // Measured over the full width: x = 50 in 200 gives 0.25. Positions beyond the ends, reached
    // by dragging outside, are held to 0 or 1, and a container without width gives 0 instead of a
    // division by zero.
    return limited(width > 0 ? p.x() / width : 0);
}

void ComponentSlider::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::hover;
}

void ComponentSlider::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    // Leaving in the middle of a drag keeps the hover colour, because refreshUI looks at isDraging
    // and not at state.
    refreshUI();
}

void ComponentSlider::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    // Both flags are cleared first, so a press that misses the track or meets a disabled slider
    // cannot continue an earlier drag.
    dragEnable = false;
    isDraging = false;
    const QPointF p = sliderBGView->mapFrom(this, event->position());
    // Widened only vertically: in a container 20 high the track spans 8 to 12 and the hit area 3
    // to 17.
    const QRectF hitArea = trackFrame().adjusted(0, -kTrackHitMargin, 0, kTrackHitMargin);
    if (hitArea.contains(p) && !m_properties->isDisabled) {
        sliderPoint->isMouseEnter = true;
        m_properties->percent = valueAt(event);
        updatePercentValue(true);
        dragEnable = true;
        // Must be set before refreshUI, which picks the bar colour from it.
        isDraging = true;
        sliderPoint->reloadData();
        refreshUI();
    } else {
        sliderPoint->isMouseEnter = false;
        sliderPoint->reloadData();
        refreshUI();
    }
}

void ComponentSlider::mouseDragged(QMouseEvent* event)
{
    // Only a press that hit the track opens a drag. Once open, the pointer may wander off the
    // track and the value still follows its x position.
    if (!dragEnable)
        return;
    m_properties->percent = valueAt(event);
    updatePercentValue(true);
    refreshUI();
}

void ComponentSlider::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (dragEnable) {
        // The release position gives the final value, so the delegate gets one more update and
        // then the finish call. A click without movement therefore reports two updates, one from
        // the press and one from here, before the finish.
        m_properties->percent = valueAt(event);
        updatePercentValue(true);
        sliderPoint->isMouseEnter = false;
        sliderPoint->reloadData();
        if (ComponentSliderDelegate* d = sliderDelegate())
            d->componentSliderDidUpdateFinish(this);
    }
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    // Cleared before refreshUI so the bar returns to its normal colour.
    dragEnable = false;
    isDraging = false;
    refreshUI();
}

void ComponentSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that the knob ignored arrive here as well. With the left button held they go to the
    // drag code and are accepted even if no drag is open, and the base handler is skipped.
    if (event->buttons() & Qt::LeftButton) {
        mouseDragged(event);
        event->accept();
        return;
    }
    ComponentBaseXibView::mouseMoveEvent(event);
}

void ComponentSlider::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // Geometry is taken from contentView after the base handler has run. The value is unchanged,
    // so bar and knob are placed again without telling the delegate.
    contendBox->setGeometry(contentView->rect());
    sliderBGView->setGeometry(contentView->rect());
    updatePercentValue(false);
}
