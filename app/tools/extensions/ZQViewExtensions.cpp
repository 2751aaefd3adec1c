/*
 * Adds loading masks, edge and size pins, gradients, fades, screen lookup and row selection to
 * plain widgets. Loading calls are passed to the GUI thread, where a mask with a spinner is laid
 * over the view and later found again by its object name. Pins are first built as plain values and
 * take effect when a set kept as a child of some holder widget adds them; that set turns them into
 * geometry and repeats this when the holder or a target moves or resizes. Helper objects are
 * parented to the widget they serve, so they end with it.
 */
#include "tools/extensions/ZQViewExtensions.h"

#include <QApplication>
#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cfloat>

namespace ZQViewExtensions {

namespace {

bool onGuiThread()
{
    return QThread::currentThread() == qApp->thread();
}

// Runs at once on the GUI thread, else queued to it after what is queued already.
void onGui(QWidget* view, std::function<void(QWidget*)> work)
{
    if (onGuiThread()) {
        work(view);
        return;
    }
    // The view may be deleted before the queued work runs; the guard then turns null and the work
    // is dropped.
    QPointer<QWidget> guarded(view);
    QMetaObject::invokeMethod(qApp, [guarded, work = std::move(work)] {
        if (guarded)
            work(guarded);
    }, Qt::QueuedConnection);
}

// The overlay's indeterminate spinner: a turning arc.
class LoadingSpinner : public QWidget {
public:
    explicit LoadingSpinner(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // A step of 30 degrees every 80 ms makes a full turn in 12 steps, about 0.96 s.
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    void startAnimation() { m_timer.start(80); }
    void stopAnimation() { m_timer.stop(); }
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::WindowText), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes
        // the arc turn clockwise. The span of 270 degrees leaves a quarter open, and the inset of
        // 4 keeps the 3-wide pen inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(4, 4, -4, -4), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// Keeps the mask over the whole view and the spinner in its middle.
class MaskFollower : public QObject {
public:
    // Parented to the mask, so the filter on the view disappears when endLoading deletes the mask.
    MaskFollower(QWidget* view, QWidget* mask, QWidget* spinner) : QObject(mask), m_view(view), m_mask(mask), m_spinner(spinner)
    {
        view->installEventFilter(this);
        place();
    }
    void place()
    {
        m_mask->setGeometry(m_view->rect());
        // The mask starts at the view's origin, so view and mask coordinates agree. In a view of
        // 200 x 100 the 32-pixel spinner is placed at (84, 34).
        m_spinner->setGeometry((m_view->width() - 32) / 2, (m_view->height() - 32) / 2, 32, 32);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    QWidget* m_view;
    QWidget* m_mask;
    QWidget* m_spinner;
};

}  // namespace

// Accepts the mask itself as well as the view it covers. The search goes through all descendants,
// so a mask on a nested view can be found from an outer one.
QWidget* loadingMask(QWidget* view)
{
    if (view->objectName() == kLoadingMaskName)
        return view;
    return view->findChild<QWidget*>(kLoadingMaskName);
}

void beginLoading(QWidget* view)
{
    beginLoadingWithBackgroundColor(view, Qt::transparent);
}

void beginLoadingWithBackgroundColor(QWidget* view, const QColor& color)
{
    // Removes an earlier mask first, so that repeated calls do not stack masks. From another
    // thread both steps are queued, and the removal still comes first.
    endLoading(view);
    onGui(view, [color](QWidget* view) {
        auto* mask = new QPushButton(view);
        mask->setObjectName(kLoadingMaskName);
        mask->setProperty("zqTag", kLoadingMaskTag);
        mask->setFlat(true);
        mask->setText(QString());
        // Without this a click on the mask could take the keyboard focus from the widget being
        // used.
        mask->setFocusPolicy(Qt::NoFocus);
        // HexArgb keeps the alpha part; the plain colour name would make a transparent mask
        // opaque.
        mask->setStyleSheet(QStringLiteral("QPushButton { border: none; background-color: %1; }")
                                .arg(color.name(QColor::HexArgb)));
        // The click is swallowed: nothing underneath hears it.
        QObject::connect(mask, &QPushButton::clicked, mask, [] {});
        // The spinner has to stay the mask's first child widget, because endLoading looks for it
        // there.
        auto* spinner = new LoadingSpinner(mask);
        new MaskFollower(view, mask, spinner);
        mask->show();
        // Raised above the siblings that exist now; a widget added later would lie over the mask.
        mask->raise();
        spinner->show();
        spinner->startAnimation();
    });
}

void endLoading(QWidget* view)
{
    onGui(view, [](QWidget* view) {
        QWidget* mask = loadingMask(view);
        if (!mask)
            return;
        const QList<QWidget*> children = mask->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (children.isEmpty())
            return;
        // The class has no Q_OBJECT macro, so qobject_cast cannot be used. If the first child is
        // something else, the mask is left untouched.
        auto* spinner = dynamic_cast<LoadingSpinner*>(children.first());
        if (!spinner)
            return;
        spinner->stopAnimation();
        mask->hide();
        // Detached at once so that loadingMask no longer finds it while the deletion is still
        // pending.
        mask->setParent(nullptr);
        // Deferred, since the call may come from an event the mask itself is still handling.
        mask->deleteLater();
    });
}

// A top-level widget is its own window. Null and objects that are not widgets give null.
QWidget* zq_window(QObject* responder)
{
    if (auto* widget = qobject_cast<QWidget*>(responder))
        return widget->window();
    return nullptr;
}

// --- pins ---

namespace {

bool isHorizontal(LayoutAttribute a)
{
    return a == LayoutAttribute::left || a == LayoutAttribute::right || a == LayoutAttribute::leading ||
           a == LayoutAttribute::trailing || a == LayoutAttribute::centerX;
}
bool isVertical(LayoutAttribute a)
{
    return a == LayoutAttribute::top || a == LayoutAttribute::bottom || a == LayoutAttribute::centerY;
}
bool isSize(LayoutAttribute a)
{
    return a == LayoutAttribute::width || a == LayoutAttribute::height;
}

// Builds a pin without applying it. `accepts` tests the target's attribute, so a horizontal edge
// cannot be tied to a vertical one; the view's own attribute is fixed by the caller. Without a
// target the parent stands in, and an edge or centre pin with neither gives none.
std::optional<ZQConstraint> make(QWidget* view, LayoutAttribute own, QWidget* target, LayoutAttribute attribute,
                                 double constant, bool (*accepts)(LayoutAttribute))
{
    if (!accepts(attribute)) {
        qDebug() << "unsupported layout attribute" << int(attribute);
        return std::nullopt;
    }
    QWidget* other = target ? target : view->parentWidget();
    if (!other && !isSize(own))
        return std::nullopt;
    // A size without a target does not follow the parent: the constant alone becomes the size.
    if (isSize(own) && !target)
        other = nullptr;
    return ZQConstraint{view, own, other, attribute, constant};
}

// An attribute's value of a view, in the coordinates of `space` (the pinned view's parent).
double anchorValue(QWidget* view, LayoutAttribute attribute, QWidget* space)
{
    // The parent itself is measured from 0, so its left is 0 and its right is its width; other
    // targets are mapped into the parent's coordinates.
    QRectF frame = view == space ? QRectF(QPointF(0, 0), view->size())
                                 : QRectF(space ? view->mapTo(space, QPoint(0, 0)) : view->pos(), view->size());
    switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading: return frame.left();
    case LayoutAttribute::right:
    // Edges are exclusive: a view at 10 with width 50 ends at 60, so a view pinned there starts
    // right beside it.
    case LayoutAttribute::trailing: return frame.left() + frame.width();
    case LayoutAttribute::top: return frame.top();
    case LayoutAttribute::bottom: return frame.top() + frame.height();
    case LayoutAttribute::centerX: return frame.center().x();
    case LayoutAttribute::centerY: return frame.center().y();
    case LayoutAttribute::width: return frame.width();
    case LayoutAttribute::height: return frame.height();
    }
    return 0;
}

// The pins kept with one view, re-applied when the views they read change size or place.
class ConstraintSet : public QObject {
public:
    // Being a child of the holder is what lets constraintSet find the set again, and it ends the
    // set with the holder.
    explicit ConstraintSet(QWidget* holder) : QObject(holder) { holder->installEventFilter(this); }
    QList<ZQConstraint> constraints;

    void add(const ZQConstraint& constraint)
    {
        // Pins are appended, not replaced. If two set the same attribute of one view, the later
        // one wins in applyTo.
        constraints.append(constraint);
        // The holder is already watched since construction, so the filter is added just for other
        // targets.
        if (constraint.target && constraint.target != parent())
            constraint.target->installEventFilter(this);
        apply();
    }
    void apply()
    {
        // Setting a geometry sends move and resize events, which come back here through the filter
        // when the view is itself watched. The flag stops that recursion.
        if (m_applying)
            return;
        m_applying = true;
        // Views are placed once per pass, in the order of their first pin. A view pinned to a
        // sibling therefore reads the sibling's new place only if the sibling's pins were added
        // earlier.
        QList<QWidget*> views;
        for (const ZQConstraint& c : constraints)
            if (c.view && !views.contains(c.view.data()))
                views.append(c.view);
        for (QWidget* view : views)
            applyTo(view);
        m_applying = false;
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            apply();
        // Never consumes the event, so the watched widget still reacts to it.
        return false;
    }

private:
    void applyTo(QWidget* view)
    {
        struct Axis {
            std::optional<double> start, end, centre, size;
        } h, v;
        for (const ZQConstraint& c : constraints) {
            if (c.view != view)
                continue;
            // The constant is added with its sign: a trailing pin to a parent 200 wide needs -10
            // to end at 190.
            const double value = (c.target ? anchorValue(c.target, c.targetAttribute, view->parentWidget()) : 0) + c.constant;
            switch (c.attribute) {
            case LayoutAttribute::left:
            // Leading is treated as left and trailing as right, whatever the layout direction.
            case LayoutAttribute::leading: h.start = value; break;
            case LayoutAttribute::right:
            case LayoutAttribute::trailing: h.end = value; break;
            case LayoutAttribute::centerX: h.centre = value; break;
            case LayoutAttribute::width: h.size = value; break;
            case LayoutAttribute::top: v.start = value; break;
            case LayoutAttribute::bottom: v.end = value; break;
            case LayoutAttribute::centerY: v.centre = value; break;
            case LayoutAttribute::height: v.size = value; break;
            }
        }
        auto resolve = [](const Axis& axis, double origin, double length) {
            // A size pin wins, then the distance between both edges, then the present length.
            // Start 10 and end 190 give 180.
            double size = axis.size ? *axis.size : (axis.start && axis.end ? *axis.end - *axis.start : length);
            // The start edge wins over the end, and the end over the centre. End 190 with size 50
            // starts at 140; centre 100 with size 40 starts at 80; with no pin the view keeps its
            // position.
            double start = axis.start ? *axis.start
                           : axis.end ? *axis.end - size
                           : axis.centre ? *axis.centre - size / 2
                                         : origin;
            // Edges that cross, such as start 100 and end 60, give a size of 0 instead of a
            // negative one.
            return std::make_pair(start, std::max(0.0, size));
        };
        // The present geometry fills in for whatever is not pinned, so pins on one axis leave the
        // other alone.
        const auto [x, w] = resolve(h, view->x(), view->width());
        const auto [y, hh] = resolve(v, view->y(), view->height());
        view->setGeometry(QRectF(x, y, w, hh).toRect());
    }
    bool m_applying = false;
};

ConstraintSet* constraintSet(QWidget* holder, bool create)
{
    // The set has no Q_OBJECT macro, so findChild cannot search for its type; the children are
    // tried by dynamic_cast.
    for (QObject* child : holder->children())
        if (auto* set = dynamic_cast<ConstraintSet*>(child))
            return set;
    return create ? new ConstraintSet(holder) : nullptr;
}

}  // namespace

// This and the functions below only build the pin; nothing moves until it is installed.
std::optional<ZQConstraint> horizontalConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::leading, target, attribute, constant, isHorizontal);
}
std::optional<ZQConstraint> trailingConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::trailing, target, attribute, constant, isHorizontal);
}
std::optional<ZQConstraint> leftConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::left, target, attribute, constant, isHorizontal);
}
std::optional<ZQConstraint> rightConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::right, target, attribute, constant, isHorizontal);
}
std::optional<ZQConstraint> centerXConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::centerX, target, attribute, constant, isHorizontal);
}
// Vertical pins accept top, bottom and centerY of the target; others give none and a debug line.
std::optional<ZQConstraint> topConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::top, target, attribute, constant, isVertical);
}
std::optional<ZQConstraint> bottomConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::bottom, target, attribute, constant, isVertical);
}
std::optional<ZQConstraint> centerYConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::centerY, target, attribute, constant, isVertical);
}
// Either size of the target is accepted, so a width may follow a height.
std::optional<ZQConstraint> widthConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::width, target, attribute, constant, isSize);
}
std::optional<ZQConstraint> heightConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    return make(view, LayoutAttribute::height, target, attribute, constant, isSize);
}

// The pin is kept with `in` when that is an ancestor of the view, else with the parent, else with
// the view itself. The holder decides whose resizing re-applies the pin and how long it is kept.
void installConstraint(QWidget* view, const std::optional<ZQConstraint>& constraint, QWidget* in)
{
    if (!constraint) {
        qDebug() << "addConstraint failure, c == nil";
        return;
    }
    QWidget* holder = nullptr;
    for (QWidget* ancestor = view->parentWidget(); in && ancestor; ancestor = ancestor->parentWidget())
        if (ancestor == in) {
            holder = ancestor;
            break;
        }
    if (!holder)
        holder = view->parentWidget() ? view->parentWidget() : view;
    constraintSet(holder, true)->add(*constraint);
}

// Returns a copy, so changing the list does not change the pins. Asking does not create a set.
QList<ZQConstraint> installedConstraints(QWidget* holder)
{
    ConstraintSet* set = constraintSet(holder, false);
    return set ? set->constraints : QList<ZQConstraint>();
}

namespace {
using Maker = std::optional<ZQConstraint> (*)(QWidget*, QWidget*, LayoutAttribute, double);
std::optional<ZQConstraint> makeAndInstall(Maker maker, QWidget* view, QWidget* target, LayoutAttribute attribute,
                                           double constant)
{
    // A refused pin is passed on as none; installConstraint then logs it and the caller gets none
    // back.
    std::optional<ZQConstraint> constraint = maker(view, target, attribute, constant);
    installConstraint(view, constraint, target);
    return constraint;
}
// Sizes: with a target kept with the parent, a constant alone with the view itself.
std::optional<ZQConstraint> makeSize(Maker maker, QWidget* view, QWidget* target, LayoutAttribute attribute, double constant)
{
    std::optional<ZQConstraint> constraint = maker(view, target, attribute, constant);
    // With the view as holder, its own resize triggers the set, so a constant size is put back
    // when something else resizes the view.
    if (constraint)
        constraintSet(target && view->parentWidget() ? view->parentWidget() : view, true)->add(*constraint);
    return constraint;
}
}  // namespace

std::optional<ZQConstraint> addHorizontalConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeAndInstall(horizontalConstraint, v, t, a, c); }
std::optional<ZQConstraint> addTrailingConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeAndInstall(trailingConstraint, v, t, a, c); }
std::optional<ZQConstraint> addLeftConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeAndInstall(leftConstraint, v, t, a, c); }
std::optional<ZQConstraint> addRightConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeAndInstall(rightConstraint, v, t, a, c); }
std::optional<ZQConstraint> addTopConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeAndInstall(topConstraint, v, t, a, c); }
std::optional<ZQConstraint> addBottomConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeAndInstall(bottomConstraint, v, t, a, c); }
std::optional<ZQConstraint> addWidthConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeSize(widthConstraint, v, t, a, c); }
std::optional<ZQConstraint> addHeightConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c) { return makeSize(heightConstraint, v, t, a, c); }
// Kept with the direct parent, even if the target is a more distant ancestor. For a view without a
// parent the pin is returned but not installed.
std::optional<ZQConstraint> addCenterXConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c)
{
    std::optional<ZQConstraint> constraint = centerXConstraint(v, t, a, c);
    if (constraint && v->parentWidget())
        constraintSet(v->parentWidget(), true)->add(*constraint);
    return constraint;
}
std::optional<ZQConstraint> addCenterYConstraint(QWidget* v, QWidget* t, LayoutAttribute a, double c)
{
    std::optional<ZQConstraint> constraint = centerYConstraint(v, t, a, c);
    if (constraint && v->parentWidget())
        constraintSet(v->parentWidget(), true)->add(*constraint);
    return constraint;
}

namespace {

class AlphaGradient : public QWidget {
public:
    AlphaGradient(QWidget* parent, const QColor& color) : QWidget(parent), m_color(color)
    {
        // GradientFollower finds the layer by this name, so both must change together.
        setObjectName(QStringLiteral("AlphaGradientLayer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient fade(QPointF(0, 0), QPointF(0, height()));
        fade.setColorAt(0, m_color);
        // The end colour keeps the same red, green and blue with alpha 0. Fading to
        // Qt::transparent, which is black, could darken the middle.
        QColor clear = m_color;
        clear.setAlpha(0);
        fade.setColorAt(1, clear);
        painter.fillRect(rect(), fade);
    }

private:
    QColor m_color;
};

// On every resize of the view, the first child named "AlphaGradientLayer" takes its bounds.
class GradientFollower : public QObject {
public:
    explicit GradientFollower(QWidget* view) : QObject(view), m_view(view) { view->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Looks the layer up at each resize instead of keeping a pointer, so a deleted layer is
        // simply not found.
        if (m_view && watched == m_view && event->type() == QEvent::Resize)
            if (auto* layer = m_view->findChild<QWidget*>(QStringLiteral("AlphaGradientLayer"), Qt::FindDirectChildrenOnly))
                layer->setGeometry(m_view->rect());
        return false;
    }

private:
    QPointer<QWidget> m_view;
};

}  // namespace

QWidget* addAlphaGradientLayer(QWidget* view, const QColor& color)
{
    auto* layer = new AlphaGradient(view, color);
    // The follower acts on resizes alone, so the first geometry has to be set here.
    layer->setGeometry(view->rect());
    layer->show();
    new GradientFollower(view);
    return layer;
}

void interfaceThemeDidChanged(QWidget* view, const QString& appearanceName)
{
    const bool dark = appearanceName.contains(QLatin1String("Dark"), Qt::CaseInsensitive);
    // Starting from the application's palette means that a name without "dark" also undoes dark
    // colours set by an earlier call.
    QPalette palette = QApplication::palette();
    if (dark) {
        palette.setColor(QPalette::Window, QColor(30, 31, 34));
        palette.setColor(QPalette::WindowText, QColor(230, 231, 235));
        palette.setColor(QPalette::Base, QColor(40, 41, 45));
        palette.setColor(QPalette::Text, QColor(230, 231, 235));
        palette.setColor(QPalette::Button, QColor(48, 49, 54));
        palette.setColor(QPalette::ButtonText, QColor(230, 231, 235));
    }
    view->setPalette(palette);
    view->setProperty("zqAppearanceName", appearanceName);
}

// Returns at once: the view stays visible and in its parent until the 0.3 s fade ends, and must
// not be used after that.
void fadeOutAndRemove(QWidget* view)
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(1);
    // The view takes ownership of the effect, and an effect it had before is deleted.
    view->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", view);
    fade->setDuration(300);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // No start value is set, so the fade begins at the current opacity, the 1 set above.
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, view, [view] {
        view->hide();
        view->setParent(nullptr);
        // The animation is the view's child and is still sending its signal here, so deleting the
        // view directly would destroy it in mid-call.
        view->deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QString zq_identifier(const QString& className)
{
    QString name = className;
    // Both separators are brought to one form, so "ui::Panel" and "app.ui.Panel" both give
    // "Panel". A name without any piece, such as "::", is returned unchanged.
    name.replace(QStringLiteral("::"), QStringLiteral("."));
    const QStringList pieces = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? className : pieces.last();
}

QPointF locationInView(const QMouseEvent& event, const QWidget* view)
{
    // Goes through the global position, so the event may have been delivered to a different widget
    // than `view`.
    return view->mapFromGlobal(event.globalPosition());
}

std::optional<qsizetype> screenIndexContaining(const QPointF& point, const QList<QRectF>& frames)
{
    if (frames.isEmpty())
        return std::nullopt;
    // A point inside a frame or on its edge takes the first such frame, so a point on an edge
    // shared by two goes to the lower index.
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (frames[i].contains(point))
            return i;
    qsizetype best = 0;
    double bestDistance = DBL_MAX;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QRectF& f = frames[i];
        // The distance is 0 on an axis where the point lies within the frame's span. For frames
        // spanning 0-100 and 100-200, a point at x 250 and level with both is 150 and 50 away, so
        // the second is chosen.
        const double dx = point.x() < f.left() ? f.left() - point.x() : point.x() > f.right() ? point.x() - f.right() : 0;
        const double dy = point.y() < f.top() ? f.top() - point.y() : point.y() > f.bottom() ? point.y() - f.bottom() : 0;
        // The square is enough for comparing; no root is needed.
        const double distance = dx * dx + dy * dy;
        // Strictly smaller, so the earlier frame wins a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

QScreen* screenContaining(const QPointF& point)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRectF> frames;
    // Frames are added in the order of the screens, which makes the index found valid for both
    // lists.
    for (QScreen* screen : screens)
        frames << QRectF(screen->geometry());
    const std::optional<qsizetype> index = screenIndexContaining(point, frames);
    return index ? screens[*index] : nullptr;
}

void selectValidRows(QAbstractItemView& view, const QList<int>& rows, bool byExtendingSelection)
{
    QAbstractItemModel* model = view.model();
    QItemSelectionModel* selection = view.selectionModel();
    if (!model || !selection)
        return;
    const int count = model->rowCount(view.rootIndex());
    QList<int> kept;
    // Of the rows 7, 1, -1 and 3 in a model of five, 1 and 3 are kept.
    for (int row : rows)
        if (row >= 0 && row < count)
            kept.append(row);
    // With no valid row the present selection stays, even when not extending.
    if (kept.isEmpty())
        return;
    std::sort(kept.begin(), kept.end());
    QItemSelection wanted;
    for (int row : kept) {
        // Column 0 stands for the row; the Rows flag below widens the selection to all its
        // columns.
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        wanted.select(index, index);
    }
    const QItemSelectionModel::SelectionFlags flags =
        QItemSelectionModel::Rows | (byExtendingSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    selection->select(wanted, flags);
}

}  // namespace ZQViewExtensions
