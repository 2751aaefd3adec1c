/*
 * Draws the custom-colour swatch and runs the one colour panel that swatches share. A left release
 * selects the swatch, and if it lands on the picture the swatch also becomes the panel's target,
 * presets its colour and opens it. Picks come back from the dialog through send() and the stored
 * action to colorChoose, which updates the record, redraws and tells the delegate. The state lives
 * in the property record, so handlers change the record first and then call refreshUI.
 */
#include "ComponentCColorCustom.h"

#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QColorDialog>
#include <QConicalGradient>
#include <QPainter>
#include <QMouseEvent>

namespace {
constexpr int kDiscSide = 20;
// How far below the panel area's origin the colour panel opens.
constexpr int kPanelDrop = 30;

}  // namespace

QPixmap ComponentColorPanel::artwork(qreal scale)
{
    if (const std::optional<QImage> artwork = ComponentLibrary::shared()->image(QStringLiteral("color_panel")))
        return QPixmap::fromImage(*artwork);
    const int side = qRound(kDiscSide * scale);
    QImage wheel(side, side, QImage::Format_ARGB32_Premultiplied);
    wheel.fill(Qt::transparent);
    QPainter painter(&wheel);
    painter.setRenderHint(QPainter::Antialiasing);
    QConicalGradient hues(QPointF(side / 2.0, side / 2.0), 90);
    // Seven stops 60 degrees apart: the last is 360 % 360 = 0, the same hue as the first, so the
    // wheel closes without a seam.
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 230, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(wheel);
    // The wheel is drawn in device pixels and gets its ratio last: at scale 2 it is 40 pixels wide
    // and still shows as 20 units.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

namespace {

// Works on a copy, so the record keeps its full colour; an alpha of 0.5 is shown as 0.2 while
// disabled.
QColor dimmed(QColor color, bool enabled)
{
    if (!enabled)
        color.setAlphaF(color.alphaF() * 0.4);
    return color;
}
}  // namespace

ComponentColorPanel& ComponentColorPanel::shared()
{
    static ComponentColorPanel panel;
    return panel;
}

QColorDialog* ComponentColorPanel::dialog()
{
    // The window is made on first need. Closing merely hides it because WA_DeleteOnClose is off,
    // and if it is destroyed in some other way the QPointer turns null and the next call makes a
    // new one.
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_color);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        m_dialog->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons);
        m_dialog->setModal(false);
        QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog, [this](const QColor& color) {
            // Keeps a preset from being reported as a pick: setColor stores the colour before
            // passing it to the dialog, so a signal that comes back with an equal colour is
            // dropped.
            if (color != m_color)
                send(color);
        });
    }
    return m_dialog;
}

void ComponentColorPanel::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentColorPanel::clearTarget()
{
    m_target = nullptr;
    m_action = nullptr;
}

void ComponentColorPanel::setColor(const QColor& color)
{
    m_color = color;
    if (m_dialog)
        m_dialog->setCurrentColor(color);
}

void ComponentColorPanel::setFrameOrigin(const QPoint& origin)
{
    // Colour and origin are remembered even while there is no dialog; orderFront applies both when
    // it opens one.
    m_origin = origin;
    if (m_dialog)
        m_dialog->move(origin);
}

void ComponentColorPanel::orderFront()
{
    QColorDialog* panel = dialog();
    panel->setCurrentColor(m_color);
    panel->move(m_origin);
    panel->show();
    panel->raise();
}

// True from the first opening on, also while the window is hidden; isVisible tells whether it is
// on screen.
bool ComponentColorPanel::exists() const { return !m_dialog.isNull(); }

bool ComponentColorPanel::isVisible() const { return m_dialog && m_dialog->isVisible(); }

void ComponentColorPanel::send(const QColor& color)
{
    m_color = color;
    // The target is a lifetime check for the action: once that object is destroyed, the action is
    // no longer called, though the colour is still stored.
    if (m_target && m_action)
        m_action(color);
}

ComponentCColorCustom::ComponentCColorCustom(QWidget* parent) : ComponentBaseXibView(parent)
{
    // The parts let mouse events through, so none of them takes the release and mouseUpAction can
    // decide by position.
    contendBox = new InputBox(contentView);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorImage = new QLabel(contentView);
    colorImage->setAlignment(Qt::AlignCenter);
    colorImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorImage->setPixmap(ComponentColorPanel::artwork(colorImage->devicePixelRatioF()));
    colorBox = new InputBox(contentView);
    colorBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    coverView = new InputBox(contentView);
    coverView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

ComponentCColorDelegate* ComponentCColorCustom::colorDelegate() const
{
    // A cross-cast from QObject to the interface; it gives null when the delegate is unset,
    // destroyed or does not implement it.
    return dynamic_cast<ComponentCColorDelegate*>(delegate.data());
}

void ComponentCColorCustom::setProperties(std::shared_ptr<ComponentCColorProperty> properties)
{
    // The record is configured from the theme before drawing, and refreshUI dereferences
    // propertyInfo, so the record must hold one by then.
    m_properties = std::move(properties);
    if (m_properties)
        ComponentLibrary::shared()->configCColorComponent(*m_properties);
    refreshUI();
}

void ComponentCColorCustom::refreshUI()
{
    const QColor clear = ComponentPropertyInfo::clearColor();
    if (!m_properties) {
        contendBox->borderWidth = 0;
        contendBox->cornerRadius = 0;
        colorBox->setLook(clear, clear);
    } else {
        const ComponentCColorProperty& p = *m_properties;
        const CColorPropertyInfo& info = *p.propertyInfo;
        switch (p.state) {
        case ComponentState::normal: contendBox->setLook(info.color_nor, info.borderColor_nor); break;
        case ComponentState::hover: contendBox->setLook(info.color_hov, info.borderColor_hov); break;
        case ComponentState::pressed: contendBox->setLook(info.color_active, info.borderColor_active); break;
        }
        // A disabled swatch shows the normal border whatever state its record still has.
        if (!p.isEnabled)
            contendBox->borderColor = info.borderColor_nor;
        contendBox->borderWidth = info.borderWidth;
        contendBox->cornerRadius = info.cornerRadius;
        colorBox->setLook(p.color ? dimmed(*p.color, p.isEnabled) : clear, info.colorBorderColor.value_or(clear));
        // A disabled swatch keeps its border but loses its fill.
        if (!p.isEnabled)
            contendBox->fillColor = clear;
    }
    colorBox->borderWidth = 1;
    // Half of kDiscSide, which makes the colour box a circle.
    colorBox->cornerRadius = 10;
    if (m_properties && m_properties->isEnabled) {
        coverView->fillColor = clear;
    } else {
        // Disabled swatches and those without a record are covered by a veil at 40 percent of the
        // token's own alpha.
        QColor veil = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("comp-field/colorFill-dis"));
        veil.setAlphaF(veil.alphaF() * 0.4);
        coverView->fillColor = veil;
    }
    contendBox->update();
    colorBox->update();
    coverView->update();
}

void ComponentCColorCustom::colorChoose(const QColor& color)
{
    if (m_properties)
        m_properties->color = color;
    refreshUI();
    ComponentCColorDelegate* target = colorDelegate();
    if (!target)
        return;
    // Without a record the first report carries no colour, while the second still carries the
    // colour picked.
    target->componentCColorDidChooseColor(this, m_properties ? m_properties->color : std::nullopt);
    // The first report may have dropped the delegate.
    if ((target = colorDelegate()))
        target->componentCColorDidChoosePanelColor(this, color);
}

void ComponentCColorCustom::uiThemeChanged()
{
    // The record holds copies of the theme's colours, so they are read again before the redraw.
    if (m_properties)
        ComponentLibrary::shared()->configCColorComponent(*m_properties);
    refreshUI();
}

void ComponentCColorCustom::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    // A selected swatch ignores the pointer; leaving it must not undo the selection either, so
    // mouseExited has the same test.
    if (m_properties && m_properties->isEnabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentCColorCustom::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (m_properties && m_properties->isEnabled && m_properties->state != ComponentState::pressed)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

void ComponentCColorCustom::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    if (event->button() == Qt::LeftButton)
        mouseUpAction(event->position());
}

void ComponentCColorCustom::mouseUpAction(QPointF localPoint)
{
    if (!m_properties || !m_properties->isEnabled)
        return;
    m_properties->state = ComponentState::pressed;
    refreshUI();
    if (colorImage->geometry().contains(localPoint.toPoint())) {
        ComponentColorPanel& panel = ComponentColorPanel::shared();
        if (panel.exists())
            panel.clearTarget();
        // The action holds the swatch weakly, since the shared panel can outlive it.
        QPointer<ComponentCColorCustom> self(this);
        panel.setTarget(this, [self](const QColor& color) {
            if (self)
                self->colorChoose(color);
        });
        // With no colour in the record the panel keeps the one it last had.
        if (m_properties->color)
            panel.setColor(*m_properties->color);
        panel.setFrameOrigin(colorImage->mapToGlobal(QPoint(0, 0)) + QPoint(0, kPanelDrop));
        panel.orderFront();
    }
    // Selecting is reported at once with the present colour, even when the panel has just opened
    // and nothing has been picked there.
    if (ComponentCColorDelegate* target = colorDelegate())
        target->componentCColorDidChooseColor(this, m_properties->color);
}

void ComponentCColorCustom::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    const QRect bounds = contentView->rect();
    contendBox->setGeometry(bounds);
    coverView->setGeometry(bounds);
    // The disc on the left, the area that opens the panel on the right.
    const int discX = std::max(0, (bounds.width() / 2 - kDiscSide) / 2);
    // For a swatch 100 by 32 the disc lands at x (50 - 20) / 2 = 15, y 6, and the picture takes x
    // 50 to 100. An odd width gives its extra unit to the picture.
    colorBox->setGeometry(discX, (bounds.height() - kDiscSide) / 2, kDiscSide, kDiscSide);
    colorImage->setGeometry(bounds.width() / 2, 0, bounds.width() - bounds.width() / 2, bounds.height());
    coverView->raise();
}
