/*
 * Paints the app's own pop-up and combo boxes and builds a menu column out of push buttons. The
 * two combo classes let QComboBox paint first and then draw over it, so their arrows and patches
 * depend on that order. The menu controller takes weak references to a data source and a delegate:
 * viewDidLoad turns the source's lines into buttons and separators, each button remembers its line
 * index, and a click sends that index to the delegate. Set the data source before calling
 * viewDidLoad, which reads it just once per call.
 */
#include "ZQPopUpButtons.h"

#include "tools/ZQColorText.h"
#include "tools/ZQAppearance.h"
#include "tools/images/ZQDrawnImages.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <cmath>

QColor ZQNamedColor(const QString& name, const QString& fallbackHex)
{
    // The fallback is converted on each call, even when the catalogue has the name, because
    // value_or evaluates its argument first.
    return ZQAppearance::namedColor(name).value_or(ZQColorText::zq_color(fallbackHex, 1));
}

QRectF ZQPopUpButtonCell::centredFrame(const QRectF& frame, qreal ascender, qreal descender)
{
    // With height 30, ascender 12 and descender -3 this is floor(15 - 9) = 6, leaving a frame 18
    // high. A font too tall for the frame gives a negative value, which enlarges the frame
    // instead: height 16 with 18 and -4 gives -6, so 28 high.
    const qreal dy = std::floor(frame.height() / 2 - (ascender + descender));
    return frame.adjusted(0, dy, 0, -dy);
}

namespace {

void drawNamedArrow(QPainter& painter, const QString& name, const QRectF& target)
{
    // A name without an image draws nothing.
    if (const ZQDrawnImagePtr arrow = ZQDrawnImages::imageNamed(name)) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1);
        arrow->draw(painter, target);
    }
}

}  // namespace

ZQPopUpButton::ZQPopUpButton(QWidget* parent) : QComboBox(parent) {}

void ZQPopUpButton::setType(ZQPopUpButtonType type)
{
    m_type = type;
    if (type == ZQPopUpButtonType::unbordered)
        return;
    m_bordered = true;
    // The colour is written into the style sheet as text, so a later change of the catalogue's
    // colour shows only after another setType.
    const QColor border = ZQNamedColor(QStringLiteral("ZQColor_Layout_BG"), QStringLiteral("#EBECF0"));
    // The style's own arrow is switched off because paintEvent draws one; the 20-pixel drop-down
    // leaves room for it.
    setStyleSheet(QStringLiteral("QComboBox { border: 1px solid %1; border-radius: 4px; padding-left: 8px; }"
                                 "QComboBox::drop-down { border: none; width: 20px; }"
                                 "QComboBox::down-arrow { image: none; }")
                      .arg(border.name(QColor::HexArgb)));
}

QString ZQPopUpButton::arrowImageName(ZQPopUpButtonType type)
{
    // The image-and-title and unbordered types share the up-down arrow, and paintEvent draws an
    // arrow for them too.
    return type == ZQPopUpButtonType::downArrow ? QStringLiteral("ZQImageNameUXIconBtnArrowDown")
                                                : QStringLiteral("ZQImageNameUXIconBtnArrowUpdown");
}

QRectF ZQPopUpButton::arrowRect(const QRectF& b)
{
    // The arrow ends 1 pixel short of the right edge and is centred vertically: bounds of 100 x 24
    // at the origin put it at (83, 4).
    return QRectF(b.x() + b.width() - 17, b.y() + (b.height() - 16) / 2, 16, 16);
}

void ZQPopUpButton::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QRectF b = rect();
    if (m_type == ZQPopUpButtonType::imageAndTitle) {
        // Covers what QComboBox has just painted, including its title, so the image and title
        // below are not drawn on top of a second copy.
        painter.fillRect(b, ZQNamedColor(QStringLiteral("ZQColor_Layout_L1"), QStringLiteral("#FFFFFF")));
        if (buttonImage) {
            painter.drawImage(QPointF(8, 4), *buttonImage);
            const QString title = currentIndex() >= 0 ? currentText() : QString();
            const qreal h = QFontMetricsF(font()).height();
            painter.setFont(font());
            painter.setPen(ZQNamedColor(QStringLiteral("ZQColor_Layout_H0"), QStringLiteral("#0E1114")));
            // The title starts 9 pixels after the image, which itself begins at 8: an image 16
            // wide puts the text at 33.
            painter.drawText(QRectF(buttonImage->width() + 17, b.y() + (b.height() - h) / 2, b.width(), h),
                             Qt::AlignLeft | Qt::AlignVCenter, title);
        }
    }
    drawNamedArrow(painter, arrowImageName(m_type), arrowRect(b));
}

ZQComboBox::ZQComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
}

QRectF ZQComboBox::patchRect(const QRectF& r)
{
    // For a rectangle 120 wide at x = 0 the patch spans 97 to 113. It starts at the widget's top
    // whatever the rectangle's y, while the arrow does follow that y.
    return QRectF(r.x() + r.width() - 23, 0, 16, r.height());
}

QRectF ZQComboBox::patchArrowRect(const QRectF& r)
{
    return QRectF(r.x() + r.width() - 23, r.y() + (r.height() - 16) / 2, 16, 16);
}

void ZQComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(patchRect(comboxRect), ZQNamedColor(QStringLiteral("ZQColor_Layout_L1"), QStringLiteral("#FFFFFF")));
    // An unset rectangle makes the patch zero high, so filling it does nothing, but the arrow has
    // a fixed size and needs this check.
    if (!comboxRect.isEmpty())
        drawNamedArrow(painter, QStringLiteral("ZQImageNameUXIconBtnArrowDown"), patchArrowRect(comboxRect));
}

ZQPopMenuButton::ZQPopMenuButton(const QString& title, QWidget* parent) : QPushButton(title, parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFlat(true);
    QFont system = QApplication::font();
    system.setPointSizeF(14);
    setFont(system);
    applyLook(false);
}

void ZQPopMenuButton::setState(bool on)
{
    m_on = on;
    applyLook(on);
}

QSize ZQPopMenuButton::sizeHint() const
{
    return QPushButton::sizeHint() + QSize(45, 0);
}

void ZQPopMenuButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (isEnabled())
        applyLook(true);
}

void ZQPopMenuButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (isEnabled())
        applyLook(false);
}

void ZQPopMenuButton::applyLook(bool highlighted)
{
    m_highlighted = highlighted;
    // Transparent needs the alpha digits that HexArgb writes below ("#00000000"); the plain hex
    // form would turn it into opaque black.
    const QColor background = highlighted ? palette().color(QPalette::Highlight) : QColor(Qt::transparent);
    const QColor title = highlighted ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding-left: 12px;"
                                 " background: %1; color: %2; }"
                                 "QPushButton:disabled { color: %3; }")
                      .arg(background.name(QColor::HexArgb), title.name(QColor::HexArgb),
                           palette().color(QPalette::Disabled, QPalette::WindowText).name(QColor::HexArgb)));
}

ZQCustomButtonPopMenuViewController::ZQCustomButtonPopMenuViewController(QWidget* parent)
    : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 10, 0, 10);
    m_column->setSpacing(2);
}

void ZQCustomButtonPopMenuViewController::viewDidLoad()
{
    // With no live data source the column stays empty. Existing rows are not cleared, so a second
    // call would append the lines again.
    const auto source = dataSources.lock();
    if (!source)
        return;
    const int lines = source->numberOfLine();
    for (int i = 0; i < lines; ++i) {
        const std::optional<QImage> image = source->imageForLineAt(i);
        const QString title = source->stringForLineAt(i);
        // A separator takes the place of its line rather than preceding it, so that line's title
        // and image are dropped. The index still advances: with a separator at 1, the buttons
        // around it keep tags 0 and 2, matching the source's numbering.
        if (source->needInsertSeperateLineAt(i)) {
            auto* separator = new QFrame(this);
            separator->setFrameShape(QFrame::HLine);
            separator->setFrameShadow(QFrame::Sunken);
            separator->setObjectName(QStringLiteral("separator"));
            separator->setContentsMargins(0, 0, 0, 0);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(21, 0, 21, 0);  // 21 from the left, centred
            row->addWidget(separator);
            m_column->addLayout(row);
            continue;
        }
        auto* button = new ZQPopMenuButton(title, this);
        if (image)
            button->setIcon(QIcon(QPixmap::fromImage(*image)));
        button->setProperty("tag", i);
        button->setEnabled(source->itemEnableAt(i));
        button->setFixedHeight(24);
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClicked(button); });
        m_column->addWidget(button);
        if (source->needHightLightLineAt(i))
            button->setState(true);
    }
}

void ZQCustomButtonPopMenuViewController::buttonClicked(QAbstractButton* sender)
{
    // The delegate is looked up at click time, so it may be set after loading; once it is gone,
    // clicks do nothing.
    if (const auto target = delegate.lock())
        target->customViewButtonPopDidSelectIndex(sender->property("tag").toInt());
}
