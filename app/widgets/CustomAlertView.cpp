/*
 * Gives short-lived feedback on top of other widgets: two kinds of toast, a shake, border overlays
 * and a waiting veil, and adds a text view that routes its links. The fades go through
 * animateOpacity, which drives an opacity effect installed on the widget. Toasts fade in, wait on
 * timers, fade out and delete themselves, so callers should not hold on to them by raw pointer.
 * Timers and animations use the widget as context and guard it, because its host may be destroyed
 * while they run.
 */
#include "CustomAlertView.h"

#include "base/ComponentPropertyInfo.h"
#include "feedback/ComponentMessage.h"
#include "feedback/FeedbackParts.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

QFont toastFont()
{
    return ComponentPropertyInfo::systemFont(16);
}

// A widget has a single effect slot, and setting a new effect deletes the old one. An opacity
// effect already there is reused, so an animation running on it keeps its target; an effect of
// another kind is replaced.
QGraphicsOpacityEffect* opacityEffect(QWidget* view)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(1.0);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

void animateOpacity(QWidget* view, qreal from, qreal to, int ms, QEasingCurve curve, std::function<void()> done = {})
{
    QGraphicsOpacityEffect* effect = opacityEffect(view);
    // Applied at once, so that the widget does not flash at its previous opacity before the first
    // step of the animation.
    effect->setOpacity(from);
    auto* animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    // With the view as context, done is not called if the view is destroyed before the fade ends.
    if (done)
        QObject::connect(animation, &QPropertyAnimation::finished, view, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

// --- the toast ----------------------------------------------------------------------------------

QSize CustomAlertView::boxSizeFor(const QString& text, const QSize& hostSize)
{
    // A host 400 wide allows 320 for the text and one 1000 wide allows 500; below 80 the limit is
    // 0 instead of negative.
    const int maxWidth = std::max(0, std::min(500, hostSize.width() - 80));
    const int maxHeight = std::max(0, hostSize.height() - 40);
    const QFontMetricsF metrics(toastFont());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, maxWidth, maxHeight),
                                               Qt::TextWordWrap | Qt::AlignHCenter, text);
    // Rounded up so that no part of a pixel is cut off. Text measuring 120.4 by 19.2 gives 121 by
    // 20 and a box of 181 by 50. showToast insets the label by 15 on each side, leaving it 151 by
    // 20: spare width against a different wrap, and exactly the text's height.
    const int w = static_cast<int>(std::ceil(std::min<qreal>(bounds.width(), maxWidth)));
    const int h = static_cast<int>(std::ceil(std::min<qreal>(bounds.height(), maxHeight)));
    return QSize(w + 60, h + 30);
}

CustomAlertView::CustomAlertView(QWidget* host) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel(this);
    // Must be the font boxSizeFor measures with, or the text would not fit the box.
    m_label->setFont(toastFont());
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
}

CustomAlertView* CustomAlertView::showToast(const QString& key, QWidget* host)
{
    if (!host)
        return nullptr;
    // Translated before measuring, as the box has to fit the text that is shown, not the key.
    const QString text = appLocalizedString(key);
    const QSize box = boxSizeFor(text, host->size());
    auto* toast = new CustomAlertView(host);
    toast->setGeometry((host->width() - box.width()) / 2, (host->height() - box.height()) / 2, box.width(), box.height());
    toast->m_label->setGeometry(15, 15, box.width() - 30, box.height() - 30);
    toast->m_label->setText(text);
    toast->show();
    toast->raise();
    toast->fadeTo(1.0, kFadeInMs);
    QPointer<CustomAlertView> alive = toast;
    // Both timers count from now, not from each other, and the fade-out also lasts kFadeInMs.
    // kRemoveMs therefore has to be at least kFadeOutStartMs plus kFadeInMs for the fade to be
    // seen to its end.
    QTimer::singleShot(kFadeOutStartMs, toast, [alive] {
        if (alive)
            alive->fadeTo(0.0, kFadeInMs);
    });
    QTimer::singleShot(kRemoveMs, toast, [alive] {
        if (alive)
            alive->deleteLater();
    });
    return toast;
}

void CustomAlertView::fadeTo(qreal to, int ms)
{
    // Starts from the opposite of the target, not from the current opacity, so it suits only full
    // fades: 1.0 runs from 0 and 0.0 runs from 1, but 0.3 would start at 0.7.
    animateOpacity(this, 1.0 - to, to, ms, QEasingCurve::Linear);
}

qreal CustomAlertView::opacity() const
{
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // No effect means nothing dims the widget, so it counts as fully visible.
    return effect ? effect->opacity() : 1.0;
}

void CustomAlertView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    // Black at 70 percent: 0.7 * 255 is 178.5, which rounds to an alpha of 179.
    painter.fillPath(path, QColor(0, 0, 0, static_cast<int>(std::lround(0.7 * 255))));
}

// --- the component toast ------------------------------------------------------------------------

ComponentMessage* ZQNCustomAlertView::showComponentToast(ComponentMessageType type, const QString& title, QWidget* host,
                                                         const QPointF& point)
{
    if (!host)
        return nullptr;
    auto property = std::make_shared<ComponentMessageProperty>(type, title, 0);
    auto* message = new ComponentMessage(host);
    message->setProperties(property);
    // Read after setProperties; without a propertyInfo the size is zero. The point is the
    // message's centre in the host's coordinates: for (200, 100) and a size of 120 by 40 the top
    // left corner is (140, 80).
    const QSizeF size(property->propertyInfo ? property->propertyInfo->viewWidth : 0,
                      property->propertyInfo ? property->propertyInfo->viewHeight : 0);
    message->setGeometry(QRectF(point - QPointF(size.width() / 2, size.height() / 2), size).toRect());
    message->reloadData();
    message->show();
    message->raise();
    animateOpacity(message, 0.0, 1.0, 300, QEasingCurve::InOutQuad);
    QPointer<ComponentMessage> alive = message;
    // The 2000 ms include the 300 ms fade-in, so the message stands at full opacity for about 1.7
    // s and is deleted after about 2.3 s.
    QTimer::singleShot(2000, message, [alive] {
        if (alive)
            animateOpacity(alive, 1.0, 0.0, 300, QEasingCurve::InOutQuad, [alive] {
                if (alive)
                    alive->deleteLater();
            });
    });
    return message;
}

// --- view feedback ------------------------------------------------------------------------------

namespace {

// Draws a border or a gradient outline over its parent and lets the pointer through.
class BorderLayer : public QWidget {
public:
    explicit BorderLayer(QWidget* parent) : QWidget(parent)
    {
        // borderLayer finds the layer by this name, so the two strings must stay the same.
        setObjectName(QStringLiteral("ZQBorderLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        // Lets the layer follow the parent's size. The filter answers false, so the parent still
        // handles its own resize.
        parent->installEventFilter(this);
        show();
        // Puts the layer above the children present now; one added later is stacked over it.
        raise();
    }
    QList<QColor> colors;  // one: a plain border; more: the gradient outline
    qreal width = 0;
    qreal radius = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (colors.isEmpty() || width <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the outline is moved in by half the width. At width 2
        // on 100 by 40 it runs from (1, 1) to (99, 39) and the stroke ends at the widget's edge.
        const QRectF bounds = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPen pen;
        pen.setWidthF(width);
        if (colors.size() == 1) {
            pen.setColor(colors.first());
        } else {
            // Unit start (1, 0) and end (0, 1) with y up: from the bottom right to the top left.
            QLinearGradient gradient(rect().bottomRight(), rect().topLeft());
            const QList<qreal> stops = {0, 0.8, 1};
            // The colours are taken from the last to the first. Of three, the third sits at 0, the
            // second at 0.8 and the first at 1; of two, the second sits at 0 and the first fills
            // everything from 0.8 on.
            for (qsizetype i = 0; i < colors.size() && i < stops.size(); ++i)
                gradient.setColorAt(stops[i], colors[colors.size() - 1 - i]);
            pen.setBrush(gradient);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds, radius, radius);
    }
};

BorderLayer* freshBorderLayer(QWidget* view)
{
    // Deleted at once rather than later, so a view has one layer at most and setting a border
    // again replaces the old one.
    if (QWidget* old = ZQViewFeedback::borderLayer(view))
        delete old;
    return new BorderLayer(view);
}

}  // namespace

void ZQViewFeedback::shake(QWidget* view)
{
    if (!view)
        return;
    // Every step is measured from this x, so the view ends where it started. Its y is read anew
    // each time, which keeps a vertical move made meanwhile.
    const int origin = view->x();
    auto* animation = new QVariantAnimation(view);
    animation->setObjectName(QStringLiteral("ZQViewHorShakeAnimation"));
    animation->setDuration(1000);
    animation->setStartValue(0);
    const qsizetype count = kShakeOffsets.size();
    // Spreads the offsets evenly between the zero at the start and the zero at the end: four of
    // them would sit at 0.2, 0.4, 0.6 and 0.8.
    for (qsizetype i = 0; i < count; ++i)
        animation->setKeyValueAt(static_cast<qreal>(i + 1) / (count + 1), kShakeOffsets[i]);
    animation->setEndValue(0);
    QPointer<QWidget> target = view;
    QObject::connect(animation, &QVariantAnimation::valueChanged, view, [target, origin](const QVariant& value) {
        if (target)
            target->move(origin + value.toInt(), target->y());
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZQViewFeedback::showToast(QWidget* tipView, QWidget* host, double duration)
{
    if (!tipView || !host)
        return;
    // A tip that was faded before may still have an effect at 0, which would leave it unseen.
    opacityEffect(tipView)->setOpacity(1.0);
    // The host owns the tip from here on. setParent hides a widget, so show has to follow it.
    tipView->setParent(host);
    tipView->show();
    tipView->raise();
    // The duration is in seconds, so 1.5 becomes 1500 ms. Zero or less leaves the tip up until
    // someone else removes it; otherwise it is deleted after its fade.
    if (duration <= 0)
        return;
    QPointer<QWidget> tip = tipView;
    QTimer::singleShot(static_cast<int>(duration * 1000), tipView, [tip] {
        if (tip)
            animateOpacity(tip, 1.0, 0.0, 300, QEasingCurve::InOutQuad, [tip] {
                if (tip)
                    tip->deleteLater();
            });
    });
}

void ZQViewFeedback::setBorder(QWidget* view, const QColor& color, qreal width, qreal cornerRadius)
{
    if (!view)
        return;
    BorderLayer* layer = freshBorderLayer(view);
    // The layer is already shown when its fields are filled, but painting waits for the event
    // loop, so the first paint sees them.
    layer->colors = {color};
    layer->width = width;
    layer->radius = cornerRadius;
}

void ZQViewFeedback::setDesignGradientBorder(QWidget* view, const QList<QColor>& colors, qreal width, qreal cornerRadius)
{
    if (!view)
        return;
    BorderLayer* layer = freshBorderLayer(view);
    // BorderLayer treats a single colour as a plain border; doubling it sends it through the
    // gradient branch, with the same colour at both stops.
    layer->colors = colors.size() == 1 ? QList<QColor>{colors.first(), colors.first()} : colors;
    layer->width = width;
    layer->radius = cornerRadius;
}

QWidget* ZQViewFeedback::borderLayer(const QWidget* view)
{
    // Looks at direct children only, so that the border of a nested view is not mistaken for this
    // one's.
    return view ? view->findChild<QWidget*>(QStringLiteral("ZQBorderLayer"), Qt::FindDirectChildrenOnly) : nullptr;
}

// --- the waiting veil ---------------------------------------------------------------------------

WaitingView::WaitingView(QWidget* parent) : QWidget(parent)
{
    auto* spinner = new ComponentSpinner(this);
    spinner->resize(32, 32);
    // Set before the geometry, because resizeEvent dereferences it. The veil takes the parent's
    // size once, here; whoever owns it has to pass on later changes.
    m_indicator = spinner;
    if (parent)
        setGeometry(parent->rect());
}

void WaitingView::startAnimation()
{
    m_indicator->show();
    // The cast holds because the constructor stores a ComponentSpinner in m_indicator.
    static_cast<ComponentSpinner*>(m_indicator)->startAnimation();
}

void WaitingView::stopAnimation()
{
    static_cast<ComponentSpinner*>(m_indicator)->stopAnimation();
    m_indicator->hide();
}

void WaitingView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(255, 255, 255, 128));
}

void WaitingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_indicator->move((width() - m_indicator->width()) / 2, (height() - m_indicator->height()) / 2);
}

void WaitingView::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would travel on to the parent; accepting it, and the release below, keeps
    // clicks from the widget under the veil.
    event->accept();
}

void WaitingView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// --- links --------------------------------------------------------------------------------------

LinkableTextView::LinkableTextView(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    // Stops the browser from loading a clicked link in its own place; anchorClicked is still
    // emitted and leads to activateLink.
    setOpenLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QTextBrowser::anchorClicked, this, &LinkableTextView::activateLink);
}

void LinkableTextView::activateLink(const QUrl& link)
{
    // A link without a scheme, such as a bare word, is a command for the app: it goes to
    // clickAction, or nowhere if none is set. Links with a scheme are left to the desktop.
    if (link.scheme().isEmpty()) {
        if (clickAction)
            clickAction(link.toString());
        return;
    }
    QDesktopServices::openUrl(link);
}
