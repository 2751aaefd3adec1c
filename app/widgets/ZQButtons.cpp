/*
 * Adds hover callbacks, a pressed overlay, underlined titles and an icon-over-title layout to Qt's
 * buttons, and computes where an icon and a title go side by side. The hover classes turn enter,
 * leave and move events into a callback if one is set. ZQImageTitleButton stores its properties
 * and redraws both labels from them in refresh(), while a transparent tool button on top takes the
 * clicks. The ZQButtomCell functions work from their arguments alone: draw() measures the button
 * and asks the two rectangle functions for the places.
 */
#include "ZQButtons.h"

#include "ZQAppFonts.h"
#include "tools/ZQColorText.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/images/ZQDrawnImages.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

ZQButton::ZQButton(QWidget* parent) : QPushButton(parent) {}

void ZQButton::enterEvent(QEnterEvent* event)
{
    event->accept();
    if (mouseMoveCallback)
        mouseMoveCallback(true);
}

void ZQButton::leaveEvent(QEvent* event)
{
    event->accept();
    if (mouseMoveCallback)
        mouseMoveCallback(false);
}

ZQCustomButton::ZQCustomButton(QWidget* parent) : QPushButton(parent) {}

void ZQCustomButton::enterEvent(QEnterEvent* event)
{
    event->accept();
    if (mouseMoveCallback)
        mouseMoveCallback(true);
}

void ZQCustomButton::leaveEvent(QEvent* event)
{
    event->accept();
    if (mouseMoveCallback)
        mouseMoveCallback(false);
}

void ZQCustomButton::paintEvent(QPaintEvent* event)
{
    // The normal button is painted first, so that the overlay lies on top of its icon and text
    // while the button is held down.
    QPushButton::paintEvent(event);
    if (!isDown())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a corner radius the clip is a plain rectangle.
    const qreal radius = cornerRadius.value_or(0);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(event->rect()), radius, radius);
    painter.setClipPath(clip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(event->rect(), pressedOverlayColor());
}

HyperLinkButton::HyperLinkButton(QWidget* parent) : ZQButton(parent)
{
    setFlat(true);
}

// The underline is added to the font in use at this moment, so a font set later without one
// removes it until the next setTitle.
void HyperLinkButton::setTitle(const QString& title)
{
    setText(title);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

ZQCoverButton::ZQCoverButton(QWidget* parent) : QPushButton(parent)
{
    // Without tracking, Qt sends move events only while a mouse button is held, and coverAction
    // would get no moves from plain hovering.
    setMouseTracking(true);
}

void ZQCoverButton::updateTrackingAreas()
{
    // Holds the area for the current size only, so resizeEvent has to renew it.
    m_area = ZQTrackingArea::over(rect());
}

void ZQCoverButton::enterEvent(QEnterEvent* event)
{
    event->accept();
    if (coverAction)
        coverAction(this, ZQCoverAction::enter);
}

void ZQCoverButton::leaveEvent(QEvent* event)
{
    event->accept();
    if (coverAction)
        coverAction(this, ZQCoverAction::exit);
}

void ZQCoverButton::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton)
        QPushButton::mouseMoveEvent(event);  // a drag still moves the press in or out
    if (coverAction)
        coverAction(this, ZQCoverAction::move);
}

void ZQCoverButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    updateTrackingAreas();
}

// The tool button stays out of the column layout, because it must cover both labels; resizeEvent
// gives it its place.
ZQImageTitleButton::ZQImageTitleButton(QWidget* parent)
    : QWidget(parent), m_iconImage(new QLabel(this)), m_titleLabel(new QLabel(this)),
      m_contentButton(new QToolButton(this)), m_font(ZQAppFonts::SFProTextRegularFont(14)),
      m_textColor(ZQColorText::zq_color(QStringLiteral("#252629"), 1))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    column->addWidget(m_iconImage, 0, Qt::AlignHCenter);
    column->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    m_iconImage->setFixedSize(24, 24);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The button lies over icon and title and takes every click.
    m_contentButton->setAutoRaise(true);
    m_contentButton->setCheckable(true);
    m_contentButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_contentButton, &QToolButton::clicked, this, [this] { contentButtonAction(); });
    // Keeps the button above its sibling labels, so that it is the one to get the mouse.
    m_contentButton->raise();
    refresh();
}

void ZQImageTitleButton::setTitle(const QString& title)
{
    m_title = title;
    refresh();
}

// Also resets the selected image, so a different one must be set with setSelectImageName after
// this call, not before.
void ZQImageTitleButton::setImageName(const QString& name)
{
    m_imageName = name;
    m_selectImageName = name;
    refresh();
}

void ZQImageTitleButton::setSelectImageName(const QString& name)
{
    m_selectImageName = name;
    refresh();
}

// Disables and dims the three children one by one; the outer widget's own enabled state is left
// alone.
void ZQImageTitleButton::setIsEnabled(bool enabled)
{
    m_enabled = enabled;
    for (QWidget* view : {static_cast<QWidget*>(m_iconImage), static_cast<QWidget*>(m_titleLabel),
                          static_cast<QWidget*>(m_contentButton)}) {
        view->setEnabled(enabled);
        ZQSetViewAlpha(view, enabled ? 1 : 0.5);
    }
}

void ZQImageTitleButton::setFont(const QFont& font)
{
    m_font = font;
    refresh();
}

void ZQImageTitleButton::setTextColor(const QColor& color)
{
    m_textColor = color;
    refresh();
}

void ZQImageTitleButton::setState(bool on)
{
    m_state = on;
    // setChecked does not emit clicked, so setting the state from code does not run the action.
    m_contentButton->setChecked(on);
    refresh();
}

void ZQImageTitleButton::reloadData()
{
    refresh();
}

void ZQImageTitleButton::refresh()
{
    // m_title keeps the text as it was given, and the localized form is looked up at each refresh,
    // so reloadData() looks it up again.
    const QString shown = appLocalizedString(m_title, QString());
    m_titleLabel->setFont(m_font);
    m_titleLabel->setWordWrap(true);
    // The line height needs rich text, which is why the title is escaped: "A < B" would otherwise
    // be read as markup. Both placeholders are filled by one arg call, so a "%1" inside the title
    // stays as it is.
    m_titleLabel->setTextFormat(Qt::RichText);
    // Line height 1.32 of the font's, in the title colour.
    m_titleLabel->setText(QStringLiteral("<p style=\"line-height:132%; color:%1\">%2</p>")
                              .arg(m_textColor.name(QColor::HexArgb), shown.toHtmlEscaped()));
    const ZQDrawnImagePtr image = ZQDrawnImages::imageNamed(shownImageName());
    // A name with no image clears the icon, so that the previous one does not stay.
    m_iconImage->setPixmap(image ? image->icon().pixmap(m_iconImage->size()) : QPixmap());
}

void ZQImageTitleButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_contentButton->setGeometry(rect());
}

void ZQImageTitleButton::contentButtonAction()
{
    // The button is checkable, so the click has already flipped it; this puts it back to m_state
    // before the action runs. An owner that wants a toggle calls setState from its action.
    m_contentButton->setChecked(m_state);  // the owner, not the click, sets the state
    refresh();
    if (action)
        action(this, m_contentButton);
}

// Centres image and title as one group, counting 8 beyond their widths. For a 16 by 16 image, a 40
// by 14 title and a 100 by 30 control the total is 64, so the image starts at x = 18 and y = 7.
// When the total is wider than the control, x becomes negative.
QRectF ZQButtomCell::imageRect(const QSizeF& image, const QSizeF& title, const QSizeF& controlBounds,
                               qreal controlFrameHeight)
{
    const qreal total = title.width() + image.width() + 8;
    return QRectF((controlBounds.width() - total) / 2, (controlFrameHeight - image.height()) / 2, image.width(),
                  image.height());
}

// Must use the same total as imageRect, or the two would drift apart. In that example the title
// starts at 18 + 16 + 4 = 38 and y = (30 - 14) / 2 = 8, which leaves 4 between image and title.
QRectF ZQButtomCell::titleRect(const QSizeF& image, const QSizeF& title, const QSizeF& controlBounds)
{
    const qreal total = title.width() + image.width() + 8;
    return QRectF((controlBounds.width() - total) / 2 + image.width() + 4, (controlBounds.height() - title.height()) / 2,
                  title.width(), title.height());
}

void ZQButtomCell::draw(QPainter& painter, const QAbstractButton& button)
{
    // The space comes from the button's icon size, not from the size of the picture in the icon.
    const QSizeF image = button.icon().isNull() ? QSizeF() : QSizeF(button.iconSize());
    const QFontMetricsF metrics(button.font());
    const QSizeF title(metrics.horizontalAdvance(button.text()), metrics.height());
    const QSizeF bounds = button.size();
    if (!image.isEmpty()) {
        const QRectF target = imageRect(image, title, bounds, bounds.height());
        // toAlignedRect grows the rectangle to whole pixels, since centring can give halves.
        button.icon().paint(&painter, target.toAlignedRect());
    }
    // The painter does not take over the button's font and text colour by itself, and the title
    // was measured with that font.
    painter.setFont(button.font());
    painter.setPen(button.palette().buttonText().color());
    painter.drawText(titleRect(image, title, bounds), Qt::AlignLeft | Qt::AlignVCenter, button.text());
}
