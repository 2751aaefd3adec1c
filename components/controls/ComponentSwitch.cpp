/*
 * Resolves the colours and sizes of an on/off switch and draws it as two nested rounded views, the
 * knob inside the track. A new record goes through configProperty, which fills its propertyInfo
 * from the theme, lets setupUI derive the fixed sizes and then lets refreshUI choose the track
 * colour and the knob position. A press flips `open` in the shared record and refreshes; the
 * release calls the stored action. The two views read their colour and radius from the switch's
 * members at paint time.
 */
#include "ComponentSwitch.h"

#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A layer-like view: a rounded fill that clips to its bounds.
class RoundedFillView : public QWidget {
public:
    // Both callables run on each paint, so code that changes the values behind them must call
    // update() to make the change visible.
    RoundedFillView(QWidget* parent, std::function<QColor()> color, std::function<qreal()> radius)
        : QWidget(parent), m_color(std::move(color)), m_radius(std::move(radius))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Caps the radius at half the shorter side: a 44 by 24 track with radius 12 becomes a
        // pill, a 16 by 16 knob with radius 8 a circle.
        const qreal r = qMin(m_radius(), qMin(width(), height()) / 2.0);
        path.addRoundedRect(QRectF(rect()), r, r);
        painter.fillPath(path, m_color());
    }

private:
    std::function<QColor()> m_color;
    std::function<qreal()> m_radius;
};
}  // namespace

ComponentSwitchProperty::ComponentSwitchProperty(ComponentSize size, bool open, bool isDisabled, QString identifier)
    : size(size), open(open), isDisabled(isDisabled), identifier(std::move(identifier)),
      propertyInfo(std::make_shared<SwitchPropertyInfo>())
{
}

void ComponentLibrary::configSwitchComponent(ComponentSwitchProperty& properties) const
{
    SwitchPropertyInfo& info = *properties.propertyInfo;
    const bool large = properties.size == ComponentSize::m;
    info.viewWidth = large ? 44 : 36;
    info.viewHeight = large ? 24 : 20;
    info.color_nor = getComponentColorFromKey("colorFill/1");
    info.color_dis = getComponentColorFromKey("colorFill/dis");
    info.color_active = getComponentColorFromKey("colorPrimary/base");
    info.color_hov = getComponentColorFromKey("colorPrimary/fillDis");
    info.borderColor_nor = getComponentColorFromKey("colorFill/hight");
}

ComponentSwitch::ComponentSwitch(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentSwitchProperty>(ComponentSize::m, false, false, QString()))
{
    contendView = new RoundedFillView(contentView, [this] { return m_trackColor; }, [this] { return m_trackRadius; });
    iconView = new RoundedFillView(contendView, [this] { return m_knobColor; }, [this] { return m_knobRadius; });
}

void ComponentSwitch::setProperties(std::shared_ptr<ComponentSwitchProperty> properties)
{
    if (!properties)
        return;
    // The record is shared, not copied, so a click changes `open` in the caller's object too.
    m_properties = std::move(properties);
    configProperty(false);
}

void ComponentSwitch::configProperty(bool)
{
    // This order matters: setupUI copies the knob colour resolved here, and refreshUI needs the
    // knob width that setupUI sets.
    ComponentLibrary::shared()->configSwitchComponent(*m_properties);
    setupUI();
    refreshUI();
}

void ComponentSwitch::uiThemeChanged() { configProperty(false); }

// Picks up a changed `open` or `isDisabled` without asking the theme for the colours again.
void ComponentSwitch::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentSwitch::setupUI()
{
    const bool large = m_properties->size == ComponentSize::m;
    m_knobColor = m_properties->propertyInfo->borderColor_nor;
    m_trackRadius = large ? 12 : 10;
    iconWidthConst = large ? 16 : 12;
    m_knobRadius = large ? 8 : 6;
    placeParts();
}

void ComponentSwitch::refreshUI()
{
    const ComponentSwitchProperty& p = *m_properties;
    const SwitchPropertyInfo& info = *p.propertyInfo;
    if (p.isDisabled)
        m_trackColor = p.open ? info.color_hov : info.color_dis;
    else
        m_trackColor = p.open ? info.color_active : info.color_nor;
    // When on, the knob ends 4 short of the right edge: a width of 44 gives 44 - 16 - 4 = 24. When
    // off, it starts at 4.
    iconLeftConst = p.open ? width() - iconWidthConst - 4 : 4;
    placeParts();
    contendView->update();
    iconView->update();
}

void ComponentSwitch::placeParts()
{
    contendView->setGeometry(contentView->rect());
    const qreal side = iconWidthConst;
    iconView->setGeometry(QRectF(iconLeftConst, (height() - side) / 2, side, side).toAlignedRect());
}

void ComponentSwitch::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // The knob keeps its leading space until the next refresh.
    placeParts();
}

void ComponentSwitch::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentSwitch::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    if (m_properties->isDisabled)
        return;
    // Flipped before the release, so the action sent by mouseUp already reads the new value.
    m_properties->open = !m_properties->open;
    refreshUI();
}

void ComponentSwitch::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    // Sent also when a disabled switch did not flip: the receiver reads `open`.
    if (m_target && m_action)
        m_action(this);
}
