/*
 * Links a round swatch to the application's shared colour panel. A click on colorbutton loads the
 * panel with the current colour and makes this view its target; chosen colours come back through
 * colorPanelAction, which repaints the swatch and calls clickHandle. Because the panel is shared,
 * the link is dropped when the panel closes or this view is destroyed.
 */
#include "stamps/ZQColorChooseItem.h"

#include "cards/ComponentCColorCustom.h"
#include "tools/ZQAppearance.h"
#include "widgets/ZQSharedPanels.h"
#include "widgets/ZQToolbarImages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kHeight = 24;
// The swatch fills its box exactly: a height of 24 less the layout's margins of 4 above and below
// leaves 16.
constexpr int kSwatchSide = 16;
constexpr int kButtonSide = 20;

}  // namespace

ZQColorChooseItem::ZQColorChooseItem(QWidget* parent) : QWidget(parent)
{
    customColorBox = new QFrame(this);
    customColorButton = new QPushButton(customColorBox);
    colorbutton = new QPushButton(this);
    auto* boxLayout = new QHBoxLayout(customColorBox);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    boxLayout->addWidget(customColorButton);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(customColorBox);
    layout->addWidget(colorbutton);
    setupUI();
}

ZQColorChooseItem::~ZQColorChooseItem() { releasePanel(); }

// Runs once, from the constructor, after the children exist; another call would connect the
// buttons again and make each click act twice.
void ZQColorChooseItem::setupUI()
{
    setFixedHeight(kHeight);
    customColorBox->setObjectName(QStringLiteral("customColorBox"));
    customColorBox->setFixedHeight(kHeight);
    customColorButton->setObjectName(QStringLiteral("customColorButton"));
    customColorButton->setText(QString());
    customColorButton->setFlat(true);
    customColorButton->setFixedSize(kSwatchSide, kSwatchSide);
    colorbutton->setObjectName(QStringLiteral("colorbutton"));
    colorbutton->setText(QString());
    colorbutton->setFlat(true);
    colorbutton->setFixedSize(kButtonSide, kButtonSide);
    const qreal scale = devicePixelRatioF();
    // Without a "view_color" image the icon falls back to the panel's own artwork, requested for
    // this widget's pixel ratio.
    const std::optional<QImage> image = ZQToolbarImages::named(QStringLiteral("view_color"));
    const QPixmap artwork = image ? QPixmap::fromImage(*image) : ComponentColorPanel::artwork(scale);
    colorbutton->setIcon(QIcon(artwork));
    colorbutton->setIconSize(QSize(kButtonSide, kButtonSide));
    connect(customColorButton, &QPushButton::clicked, this, [this] { customColorButtonAction(); });
    connect(colorbutton, &QPushButton::clicked, this, [this] { colorButtonAction(); });
    applyShapes();
}

// Each radius is half a side, which rounds the shape fully: 16 / 2 = 8 for the swatch, and 24 / 2
// = 12 for the box, taken from the real height. Colours are written with their alpha, so a
// translucent choice stays translucent.
void ZQColorChooseItem::applyShapes()
{
    const QString border = ZQAppearance::ZQColor_Interactive_S0().name(QColor::HexArgb);
    customColorBox->setStyleSheet(QStringLiteral("#customColorBox { border: 1px solid %1; background: %2; border-radius: %3px; }")
                                      .arg(border, ZQAppearance::ZQColor_Layout_L1().name(QColor::HexArgb))
                                      .arg(height() / 2));
    const QString fill = m_customColor ? m_customColor->name(QColor::HexArgb) : QStringLiteral("transparent");
    customColorButton->setStyleSheet(
        QStringLiteral("#customColorButton { border: 1px solid %1; background: %2; border-radius: %3px; }")
            .arg(border, fill)
            .arg(kSwatchSide / 2));
    colorbutton->setStyleSheet(
        QStringLiteral("#colorbutton { border: none; border-radius: %1px; }").arg(kButtonSide / 2));
}

void ZQColorChooseItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyShapes();
}

void ZQColorChooseItem::setCustomColor(const std::optional<QColor>& color)
{
    m_customColor = color;
    applyShapes();
}

void ZQColorChooseItem::colorButtonAction()
{
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    panel.setColor(m_customColor.value_or(QColor(Qt::white)));
    // The panel can hold these callbacks longer than this view lives, so they go through a
    // QPointer and do nothing once the view is gone.
    QPointer<ZQColorChooseItem> self = this;
    panel.setTarget(
        this,
        [self](const QColor& color) {
            if (self)
                self->colorPanelAction(color);
        },
        [self] {
            if (self)
                self->windowWillClose();
        });
    panel.orderFront();
}

void ZQColorChooseItem::colorPanelAction(const QColor& color)
{
    // The colour is stored first, so a handler that reads customColor() gets the new one.
    setCustomColor(color);
    if (clickHandle)
        clickHandle(this, color);
}

void ZQColorChooseItem::windowWillClose() { releasePanel(); }

void ZQColorChooseItem::releasePanel()
{
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    // Another chooser may have taken over the panel since; clearing the target without this test
    // would cut that one off.
    if (panel.target() == this)
        panel.setTarget(nullptr, {});
}
