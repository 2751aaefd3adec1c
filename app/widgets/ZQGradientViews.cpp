/*
 * Draws gradients, gradient-filled text, speech bubbles and a fading overlay, and provides a tag
 * label that can sit on a gradient. Setters store their value and ask for a repaint, and the paint
 * handlers compute the shapes afresh from the fields. The tag label shows its gradient only after
 * setupUI(), and turns right-to-left according to the language guessed from its text. The overlay
 * follows its parent's size through an event filter.
 */
#include "ZQGradientViews.h"

#include "tools/ZQTools.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <libexttextcat/textcat.h>

#include <cmath>

ZQGradientView::ZQGradientView(QWidget* parent) : QWidget(parent) {}

void ZQGradientView::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    update();
}

void ZQGradientView::setXRadius(qreal radius)
{
    m_xRadius = radius;
    update();
}

void ZQGradientView::setYRadius(qreal radius)
{
    m_yRadius = radius;
    update();
}

// Degrees run counter-clockwise: 0 goes from left to right, 90 from bottom to top.
void ZQGradientView::setAngle(qreal degrees)
{
    m_angle = degrees;
    update();
}

void ZQGradientView::setContentInset(const ZQEdgeInsets& insets)
{
    m_contentInset = insets;
    update();
}

std::optional<QRectF> ZQGradientView::filledRect() const
{
    const ZQEdgeInsets& in = m_contentInset;
    const qreal w = width() - in.left - in.right;
    const qreal h = height() - in.top - in.bottom;
    // Insets that use up the width or height leave nothing to fill, and paintEvent() then draws
    // nothing.
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return QRectF(in.left, in.bottom, w, h);
}

void ZQGradientView::paintEvent(QPaintEvent*)
{
    const std::optional<QRectF> area = filledRect();
    if (!area || m_colors.isEmpty())
        return;
    // The gradient line crosses the rectangle through its centre along the angle (y up).
    const qreal radians = qDegreesToRadians(m_angle);
    const QPointF direction(std::cos(radians), -std::sin(radians));
    // Half the rectangle's extent along the direction, so the end colours fall exactly on its
    // edges or corners. For 100 by 50 this is 50 at 0 degrees, 25 at 90 and about 53 at 45.
    const qreal half = std::abs(area->width() / 2 * direction.x()) + std::abs(area->height() / 2 * direction.y());
    QLinearGradient gradient(area->center() - direction * half, area->center() + direction * half);
    // A single colour is handled apart because the spacing below divides by the count minus one.
    // Three colours land at 0, 0.5 and 1.
    if (m_colors.size() == 1) {
        gradient.setColorAt(0, m_colors.first());
        gradient.setColorAt(1, m_colors.first());
    } else {
        for (qsizetype i = 0; i < m_colors.size(); ++i)
            gradient.setColorAt(qreal(i) / qreal(m_colors.size() - 1), m_colors[i]);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(*area, m_xRadius, m_yRadius);
    painter.fillPath(path, gradient);
}

ZQNTagLabel::ZQNTagLabel(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_backgroundView(new QWidget(this)),
      m_gradientV(new ZQGradientView(this))
{
    m_gradientV->hide();  // until setupUI puts it into the background view
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_backgroundView);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->raise();
    auto* over = new QVBoxLayout(m_backgroundView);
    over->setContentsMargins(6, 2, 6, 2);
    over->addWidget(m_label, 0, Qt::AlignCenter);
    m_label->setParent(m_backgroundView);
}

void ZQNTagLabel::setupUI()
{
    // The parent doubles as the sign that setup has been done, so a repeated call changes nothing.
    if (m_gradientV->parentWidget() == m_backgroundView)
        return;
    // Changing the parent hides a widget, hence the show() below. lower() keeps the gradient
    // behind the label, and its geometry is set by hand because it is in no layout.
    m_gradientV->setParent(m_backgroundView);
    m_gradientV->lower();
    m_gradientV->show();
    m_gradientV->setGeometry(m_backgroundView->rect());
}

void ZQNTagLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Finishes any pending layout first, so that the gradient copies the background view's new
    // size and not the old one.
    layout()->activate();
    m_gradientV->setGeometry(m_backgroundView->rect());
}

void ZQNTagLabel::setStringValue(const QString& text)
{
    // The text is set before the guess, so it is shown even when no language is found.
    m_label->setText(text);
    const std::optional<QString> language = dominantLanguage(text);
    if (!language)
        return;
    // Arabic text, or an app language of "ar-CN" with any recognised text, turns the label
    // right-to-left.
    if (*language == QLatin1String("ar") || ZQTools::getLanguageType() == QLatin1String("ar-CN"))
        m_label->setLayoutDirection(writingDirection(QStringLiteral("ar")));
}

void ZQNTagLabel::setFont(const QFont& font)
{
    QWidget::setFont(font);
    m_label->setFont(font);
}

// Codes are matched whole: "ar" gives right-to-left, while "ar-CN" is in neither list and leaves
// the direction automatic.
Qt::LayoutDirection ZQNTagLabel::writingDirection(const QString& language)
{
    static const QStringList rightToLeft{"ar", "he", "fa", "ur"};
    static const QStringList leftToRight{"en", "fr", "es", "de", "it", "pt", "zh-Hans", "zh-Hant", "ja", "ko"};
    if (rightToLeft.contains(language))
        return Qt::RightToLeft;
    if (leftToRight.contains(language))
        return Qt::LeftToRight;
    return Qt::LayoutDirectionAuto;
}

std::optional<QString> ZQNTagLabel::dominantLanguage(const QString& text)
{
    // One classifier for the process; textcat keeps state per handle, so calls take turns.
    static QMutex lock;
    // Set up once, on the first call. If the language data cannot be loaded the handle stays null,
    // and every later call returns nothing without a retry.
    static void* handle = [] {
        void* made = special_textcat_Init("/usr/share/libexttextcat/fpdb.conf", "/usr/share/libexttextcat/");
        if (made) {
            textcat_SetProperty(made, TCPROP_UTF8AWARE, 1);
            // Tags are often a word or two, which textcat would otherwise turn down as too short.
            textcat_SetProperty(made, TCPROP_MINIMUM_DOCUMENT_SIZE, 1);
        }
        return made;
    }();
    if (!handle || text.trimmed().isEmpty())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    // Held until the return, because the answer lies in memory of the handle that the next call
    // may overwrite; by then it has been copied into a QString.
    QMutexLocker locked(&lock);
    const char* answer = textcat_Classify(handle, utf8.constData(), size_t(utf8.size()));
    if (!answer || answer[0] != '[')
        return std::nullopt;  // too short, or no language stands out
    // "[ar--utf8][fa--utf8]...": the first candidate, without its encoding.
    const QString first = QString::fromUtf8(answer + 1).section(QLatin1Char(']'), 0, 0);
    // Cutting at the double hyphen turns "ar--utf8" into "ar" and leaves a single hyphen inside a
    // code intact.
    return first.section(QStringLiteral("--"), 0, 0);
}

ZQGradientLabel::ZQGradientLabel(QWidget* parent) : QLabel(parent)
{
    applyClearText();
}

// Hides the text in the label's own colour. paintEvent() sets its own pen, so the mask is not
// affected.
void ZQGradientLabel::applyClearText()
{
    QPalette clear = palette();
    clear.setColor(QPalette::WindowText, Qt::transparent);
    setPalette(clear);
}

void ZQGradientLabel::setGradientColors(const QList<QList<QColor>>& lists)
{
    m_gradientColors = lists;
    update();
}

void ZQGradientLabel::paintEvent(QPaintEvent*)
{
    // Without gradients the label stays blank, as plain text is not drawn instead.
    if (m_gradientColors.isEmpty())
        return;
    // The text is the mask: its shape is filled with each list's gradient, left to right.
    QImage mask(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // At a ratio of 2 a 100 by 20 label gets a 200 by 40 image, still drawn to in label
    // coordinates.
    mask.setDevicePixelRatio(devicePixelRatioF());
    mask.fill(Qt::transparent);
    {
        QPainter text(&mask);
        text.setFont(font());
        text.setPen(Qt::white);
        text.drawText(contentsRect(), int(alignment()), this->text());
    }
    QImage fill(mask.size(), QImage::Format_ARGB32_Premultiplied);
    fill.setDevicePixelRatio(devicePixelRatioF());
    fill.fill(Qt::transparent);
    {
        QPainter layers(&fill);
        // Later lists are painted over earlier ones, so an earlier one shows only where the later
        // colours are translucent.
        for (const QList<QColor>& colors : m_gradientColors) {
            QLinearGradient gradient(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
            for (qsizetype i = 0; i < colors.size(); ++i)
                gradient.setColorAt(colors.size() == 1 ? 0 : qreal(i) / qreal(colors.size() - 1), colors[i]);
            layers.fillRect(rect(), gradient);
        }
        // Keeps the fill in proportion to the mask's alpha: nothing outside the letters, partial
        // colour on their smoothed edges.
        layers.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layers.drawImage(0, 0, mask);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, fill);
}

namespace {

// The bubble outline in widget coordinates (y down): `squareTopLeft` keeps the top-left corner
// square, else the top-right one.
QPainterPath bubblePath(const QRectF& b, bool squareTopLeft)
{
    // Traced clockwise; the negative sweeps in arcTo() turn that way. Each side needs at least 12,
    // twice the radius, or the corners overlap.
    const qreal r = 6;
    QPainterPath path;
    path.moveTo(b.left() + (squareTopLeft ? 0 : r), b.top());
    path.lineTo(b.right() - (squareTopLeft ? r : 0), b.top());
    if (squareTopLeft)
        path.arcTo(QRectF(b.right() - 2 * r, b.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(b.right(), b.bottom() - r);
    path.arcTo(QRectF(b.right() - 2 * r, b.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(b.left() + r, b.bottom());
    path.arcTo(QRectF(b.left(), b.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(b.left(), b.top() + (squareTopLeft ? 0 : r));
    if (!squareTopLeft)
        path.arcTo(QRectF(b.left(), b.top(), 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

void drawBubble(QWidget* view, const QColor& fill, const QColor& line, bool squareTopLeft)
{
    QPainter painter(view);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide reaches half a unit to each side of the path. In a view 100 wide the path runs
    // from 0.5 to 99.5, so the line fits without being cut off.
    const QPainterPath path = bubblePath(QRectF(view->rect()).adjusted(0.5, 0.5, -0.5, -0.5), squareTopLeft);
    painter.fillPath(path, fill);
    painter.setPen(QPen(line, 1));
    painter.drawPath(path);
}

}  // namespace

void LeftTopRoundedRectView::paintEvent(QPaintEvent*)
{
    drawBubble(this, fillColor, lineColor, true);
}

void RightTopRoundedRectView::paintEvent(QPaintEvent*)
{
    drawBubble(this, fillColor, lineColor, false);
}

ZQAlphaGradientOverlay::ZQAlphaGradientOverlay(QWidget* view, const QColor& colour) : QWidget(view), color(colour)
{
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view->rect());
    // The overlay is in no layout and learns of the view's size changes only through this filter.
    view->installEventFilter(this);
    raise();
    show();
}

bool ZQAlphaGradientOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(watched)->rect());
    return QWidget::eventFilter(watched, event);
}

void ZQAlphaGradientOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient fade(QPointF(0, 0), QPointF(0, height()));
    // Both ends share the same red, green and blue, so only the opacity changes from top to
    // bottom. The alpha of `color` itself is ignored.
    QColor clear = color;
    clear.setAlpha(0);
    QColor full = color;
    full.setAlpha(255);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, full);
    painter.fillRect(rect(), fade);
}

// Replaces an earlier overlay, so repeated calls do not stack up and darken the fade. Only direct
// children are searched, which leaves overlays on nested views alone. The view owns the new
// overlay; a null view gives null.
ZQAlphaGradientOverlay* zq_addAlphaGradient(QWidget* view, const QColor& color)
{
    if (!view)
        return nullptr;
    for (QWidget* old : view->findChildren<QWidget*>(QLatin1String(ZQAlphaGradientOverlay::kName), Qt::FindDirectChildrenOnly))
        delete old;
    return new ZQAlphaGradientOverlay(view, color);
}
