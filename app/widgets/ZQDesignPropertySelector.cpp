/*
 * Draws and runs a 32 by 32 tile that holds an icon or a round colour swatch under a transparent
 * button. The widgets are made on the first call to view(), and the accessors go through it, so
 * any of them may come first. Pictures and the swatch colour show as soon as they are set, apart
 * from the disabled picture. The tile's frame changes when updateUI copies the values of the
 * current state, so set the state first and then call it.
 */
#include "ZQDesignPropertySelector.h"

#include "tools/ZQColorText.h"

#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace {

// The outline is moved in by half the border so that the stroke stays inside the widget: a 20
// pixel swatch with a border of 1 gets a 19 by 19 path starting at 0.5.
void paintBox(QWidget* view, const QColor& fill, const QColor& border, qreal width, qreal radius)
{
    QPainter painter(view);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(view->rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    painter.fillPath(path, fill);
    // A pen of width 0 would still draw a thin line, so the outline is skipped.
    if (width > 0) {
        painter.setPen(QPen(border, width));
        painter.drawPath(path);
    }
}

constexpr int kSwatch = 20;

}  // namespace

void ZQDesignPropertyColorBox::paintEvent(QPaintEvent*)
{
    paintBox(this, fillColor, borderColor, borderWidth, cornerRadius);
    if (!isClear)
        return;
    // paintBox has closed its painter by now, and a widget takes one active painter at a time. On
    // the 20 pixel swatch the slash runs from (3, 17) to (17, 3).
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ZQColorText::zq_color(QStringLiteral("#F3465B"), 1), 1));
    // From (3, 3) to the far corner in the file format's y-up view: bottom-left to top-right here.
    painter.drawLine(QPointF(3, height() - 3), QPointF(width() - 3, 3));
}

void ZQDesignPropertyTile::paintEvent(QPaintEvent*)
{
    paintBox(this, fillColor, borderColor, borderWidth, cornerRadius);
}

ZQDesignPropertySelector::ZQDesignPropertySelector(int type, QObject* parent) : ZQDesignBase(parent)
{
    // Clamped to the known types: 7 becomes 2, which view() lays out like the image type.
    propertySelectorType = static_cast<PropertySelectorType>(std::clamp(type, 0, 2));
}

ZQDesignPropertySelector::~ZQDesignPropertySelector()
{
    // An embedded view is left to its parent to delete.
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget* ZQDesignPropertySelector::view()
{
    // The plain child pointers are valid as long as this view lives. If a parent has deleted it,
    // the next accessor call builds a new set.
    if (m_view)
        return m_view;
    m_view = new QWidget;
    m_view->resize(32, 32);
    auto* stack = new QStackedLayout(m_view);
    // Both widgets have to be visible together; the default mode shows one page at a time.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_mainBox = new ZQDesignPropertyTile;
    m_button = new QPushButton;
    m_button->setFlat(true);
    m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    stack->addWidget(m_button);
    stack->addWidget(m_mainBox);
    // The button must lie on top, or the tile would take the clicks.
    m_button->raise();
    auto* inside = new QGridLayout(m_mainBox);
    inside->setContentsMargins(4, 4, 4, 4);
    m_icon = new QLabel;
    m_icon->setAlignment(Qt::AlignCenter);
    m_iconBox = new ZQDesignPropertyColorBox;
    m_iconBox->setFixedSize(kSwatch, kSwatch);
    if (propertySelectorType == PropertySelectorType::color) {
        inside->addWidget(m_iconBox, 0, 0, Qt::AlignCenter);
        // The unused widget is still given a parent and hidden, so that its accessor returns a
        // real object and it is deleted with the tile.
        m_icon->setParent(m_mainBox);
        m_icon->hide();
        m_iconBox->cornerRadius = kSwatch / 2.0;
        m_iconBox->borderWidth = 1;
        m_iconBox->borderColor = ZQColorText::zq_color(QStringLiteral("#000000"), 0.1f);
    } else {
        inside->addWidget(m_icon, 0, 0, Qt::AlignCenter);
        m_iconBox->setParent(m_mainBox);
        m_iconBox->hide();
    }
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (_action)
            _action(_target ? _target.data() : static_cast<QObject*>(m_button));
    });
    return m_view;
}

void ZQDesignPropertySelector::setFillColor(const QColor& color)
{
    m_fillColor = color;
    iconBox()->fillColor = color;
    // Any colour with an alpha of 0 counts as no colour, whatever its red, green and blue.
    iconBox()->isClear = color == QColor(Qt::transparent) || color.alpha() == 0;
    iconBox()->update();
}

// No image clears the icon instead of leaving the last one.
void ZQDesignPropertySelector::showIcon(const std::optional<QImage>& image)
{
    icon()->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
}

// This and the next two setters show their picture at once, whatever the state; the next updateUI
// brings back the one the state asks for.
void ZQDesignPropertySelector::setImage(const QImage& image)
{
    _image = image;
    showIcon(image);
}

void ZQDesignPropertySelector::setImage_hov(const QImage& image)
{
    _image_hov = image;
    showIcon(image);
}

void ZQDesignPropertySelector::setImage_sel(const QImage& image)
{
    _image_sel = image;
    showIcon(image);
}

// An unset picture is filled from the main one at the first reading and then kept, so a later
// setImage does not change it.
QImage ZQDesignPropertySelector::image_hov()
{
    if (!_image_hov)
        _image_hov = _image;
    return *_image_hov;
}

QImage ZQDesignPropertySelector::image_sel()
{
    if (!_image_sel)
        _image_sel = _image;
    return *_image_sel;
}

void ZQDesignPropertySelector::setTarget(QObject* target)
{
    _target = target;
    if (target)
        button()->setProperty("target", QVariant::fromValue(target));
}

void ZQDesignPropertySelector::updateUI()
{
    ZQDesignPropertyTile* box = mainBox();
    const auto at = [](ZQDesignTokenState s) { return size_t(s); };
    switch (state) {
    case ZQDesignTokenState::normal:
        box->fillColor = background[at(state)];
        box->borderColor = borderColor[at(state)];
        box->borderWidth = borderWidth[at(state)];
        showIcon(_image);
        break;
    case ZQDesignTokenState::hov:
    case ZQDesignTokenState::sel:
        box->fillColor = background[at(state)];
        box->borderColor = borderColor[at(state)];
        box->borderWidth = borderWidth[at(state)];
        box->cornerRadius = cornerRadius[at(state)];
        showIcon(state == ZQDesignTokenState::hov ? image_hov() : image_sel());
        break;
    case ZQDesignTokenState::disabled:
        box->fillColor = background[at(state)];
        box->borderColor = borderColor[at(state)];
        // Makes paintBox leave out the outline, whatever width the design gives this state.
        box->borderWidth = 0;
        box->cornerRadius = cornerRadius[at(state)];
        showIcon(_image_disabled);
        break;
    // Other states leave the tile as it was, without a repaint.
    default: return;
    }
    box->update();
}
