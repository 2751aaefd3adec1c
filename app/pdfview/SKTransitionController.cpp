/*
 * Plays the effect that leads from one page picture to the next. prepareAnimationForRect has to
 * run before the view changes: it settles style, duration and direction and, where the style needs
 * it, takes the old picture and covers the view with it. animateForRect runs after the change,
 * feeds the old and new pictures to a filter and blocks while the overlay shows the frames, then
 * hides the overlay and puts the settings back. Styles are indices into one name list, and the
 * setters report to the delegate.
 */
#include "pdfview/SKTransitionController.h"

#include "pdfview/SKTransitionFilter.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

// Q_INIT_RESOURCE cannot be used inside a namespace, which is why this stands outside the unnamed
// one below.
static void initPresentationResources()
{
    Q_INIT_RESOURCE(presentation);
}

namespace {

// The window server's transitions with the keys of their shown names; their type is the style.
const char* const kWindowServerTransitions[][2] = {
    {"CoreGraphics SKTransitionFade", "Fade"},
    {"CoreGraphics SKTransitionZoom", "Zoom"},
    {"CoreGraphics SKTransitionReveal", "Reveal"},
    {"CoreGraphics SKTransitionSlide", "Slide"},
    {"CoreGraphics SKTransitionWarpFade", "Warp Fade"},
    {"CoreGraphics SKTransitionSwap", "Swap"},
    {"CoreGraphics SKTransitionCube", "Cube"},
    {"CoreGraphics SKTransitionWarpSwitch", "Warp Switch"},
    {"CoreGraphics SKTransitionWarpFlip", "Flip"},
};

bool isPageCurl(const QString& name)
{
    return name == QLatin1String("CIPageCurlTransition") || name == QLatin1String("CIPageCurlWithShadowTransition");
}

bool isWide(const QSizeF& size)
{
    return size.width() > size.height();
}

QRectF scaledRect(const QRectF& rect, double scale)
{
    return {rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale};
}

}  // namespace

// --- animation ---

SKTransitionAnimation::SKTransitionAnimation(double durationSeconds, QEasingCurve curve, QObject* parent)
    : QObject(parent), m_duration(durationSeconds), m_curve(std::move(curve))
{
}

void SKTransitionAnimation::setCurrentProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    if (progressHandler)
        progressHandler(currentValue());
}

// Blocks until the effect has ended, reporting 0 first and 1 last. A duration of zero or less
// jumps straight to 1, which also keeps the division below away from zero.
void SKTransitionAnimation::startBlocking()
{
    setCurrentProgress(0);
    if (m_duration <= 0) {
        setCurrentProgress(1);
        return;
    }
    QEventLoop loop;
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    frames.setInterval(1000 / kDefaultFramesPerSecond);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&frames, &QTimer::timeout, &loop, [&] {
        // Progress follows the clock, not a frame count, so slow frames are dropped and the effect
        // does not stretch: 250 ms into half a second gives 0.5.
        const double progress = std::min(1.0, clock.elapsed() / (m_duration * 1000.0));
        setCurrentProgress(progress);
        if (progress >= 1)
            loop.quit();
    });
    frames.start();
    // A nested loop keeps timers and painting going while this call waits; user input is not
    // delivered while it runs.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// --- transition view ---

SKTransitionView::SKTransitionView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Promises Qt that paintEvent covers every pixel, which is why it fills the whole widget with
    // black even when there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SKTransitionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    painter.drawImage(QRectF(rect()), m_image, scaledRect(QRectF(rect()), m_imageScale));
}

// --- controller: names ---

const QStringList& SKTransitionController::transitionNames()
{
    // The position in this list is the style number, and 0 is the empty name for no transition.
    // The nine window server entries take 1 to 9 and the filters follow, so kFirstFilterStyle has
    // to agree with the table's length.
    static const QStringList names = [] {
        QStringList list{QString()};
        for (const auto& entry : kWindowServerTransitions)
            list << QString::fromLatin1(entry[0]);
        list << SKTransitionFilter::filterNames();
        return list;
    }();
    return names;
}

std::optional<QString> SKTransitionController::nameForStyle(SKAnimationTransitionStyle style)
{
    const QStringList& names = transitionNames();
    if (style == 0 || style >= uint64_t(names.size()))
        return std::nullopt;
    return names[qsizetype(style)];
}

SKAnimationTransitionStyle SKTransitionController::styleForName(const std::optional<QString>& name)
{
    if (!name)
        return 0;
    const qsizetype index = transitionNames().indexOf(*name);
    return index < 0 ? 0 : SKAnimationTransitionStyle(index);
}

QString SKTransitionController::localizedNameForStyle(SKAnimationTransitionStyle style)
{
    if (style == 0)
        return appLocalizedString(QStringLiteral("No Transition"));
    if (style < kFirstFilterStyle)
        return appLocalizedString(QString::fromLatin1(kWindowServerTransitions[style - 1][1]));
    return SKTransitionFilter::localizedName(nameForStyle(style).value_or(QString()));
}

// Maps the mask onto rect, in coordinates relative to bounds. Qt applies the last call first, so
// the mask is scaled and then moved.
QTransform SKTransitionController::maskTransform(const QSizeF& maskSize, const QRectF& rect, const QRectF& bounds)
{
    if (maskSize.isEmpty())
        return {};
    QTransform transform;
    if (isWide(maskSize) == isWide(rect.size())) {
        transform.translate(rect.x() - bounds.x(), rect.y() - bounds.y());
        transform.scale(rect.width() / maskSize.width(), rect.height() / maskSize.height());
    } else {
        // Swaps x and y when the mask and rect are turned differently. A 200 by 100 mask for a 100
        // by 400 rect is scaled by 2 and 1 to 400 by 100, and the swap makes it 100 by 400.
        transform = QTransform(0, 1, 1, 0, 0, 0);
        transform.translate(rect.y() - bounds.y(), rect.x() - bounds.x());
        transform.scale(rect.height() / maskSize.width(), rect.width() / maskSize.height());
    }
    return transform;
}

const QImage& SKTransitionController::shadingImage()
{
    static const QImage image = [] {
        initPresentationResources();
        return QImage(QStringLiteral(":/presentation/TransitionShading.tiff"));
    }();
    return image;
}

const QImage& SKTransitionController::maskImage()
{
    static const QImage image = [] {
        initPresentationResources();
        return QImage(QStringLiteral(":/presentation/TransitionMask.jpg"));
    }();
    return image;
}

// --- controller: settings ---

SKTransitionController::SKTransitionController(QWidget* view, QObject* parent) : QObject(parent), m_view(view)
{
    m_current = {m_transitionStyle, m_duration, m_shouldRestrict, true};
}

SKTransitionController::~SKTransitionController()
{
    m_view = nullptr;
    // The overlay's parent is the view's window, not this controller, so without this it would
    // stay in the window.
    delete m_transitionView.data();
}

// The delegate gets a map from the key to both values, for example duration to oldValue 1 and
// newValue 2. Setters store first and report after, so a delegate that reads the property back
// sees the new value.
void SKTransitionController::report(const QString& key, const QVariant& oldValue, const QVariant& newValue)
{
    auto* delegate = dynamic_cast<SKTransitionControllerDelegate*>(m_delegate.data());
    if (!delegate)
        return;
    const QVariantMap values{{QStringLiteral("oldValue"), oldValue}, {QStringLiteral("newValue"), newValue}};
    delegate->transitionControllerValueDidChanged(this, QVariantMap{{key, values}});
}

void SKTransitionController::setTransitionStyle(SKAnimationTransitionStyle style)
{
    const SKAnimationTransitionStyle old = m_transitionStyle;
    m_transitionStyle = style;
    report(QStringLiteral("transitionStyle"), QVariant::fromValue<qulonglong>(old), QVariant::fromValue<qulonglong>(style));
}

void SKTransitionController::setDuration(double duration)
{
    const double old = m_duration;
    m_duration = duration;
    report(QStringLiteral("duration"), old, duration);
}

void SKTransitionController::setShouldRestrict(bool restrict)
{
    const bool old = m_shouldRestrict;
    m_shouldRestrict = restrict;
    report(QStringLiteral("shouldRestrict"), old, restrict);
}

void SKTransitionController::setPageTransitions(const std::optional<QVariantList>& transitions)
{
    const QVariantList old = m_pageTransitions.value_or(QVariantList());
    m_pageTransitions = transitions;
    report(QStringLiteral("pageTransitions"), old, transitions.value_or(QVariantList()));
}

// --- controller: playing ---

QImage SKTransitionController::newCurrentImage() const
{
    if (!m_view)
        return {};
    // The overlay is not part of the view's picture, even where the view is the window.
    const bool overlayShown = m_transitionView && m_transitionView->isVisible();
    if (overlayShown)
        m_transitionView->setVisible(false);
    // grab renders at the device pixel ratio, so an 800 wide view can give a 1600 wide picture;
    // callers derive their scale from the two widths.
    QImage image = m_view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (overlayShown)
        m_transitionView->setVisible(true);
    return image;
}

QRectF SKTransitionController::convertRectToScreen(const QRectF& rect, QWidget* view) const
{
    if (!view)
        return rect;
    return {QPointF(view->mapToGlobal(rect.topLeft().toPoint())), rect.size()};
}

void SKTransitionController::prepareAnimationForRect(const QRectF& rect, uint64_t from, uint64_t to)
{
    // A move to the same or a higher page index counts as forward, and so does a call with both
    // pages unknown.
    m_current = {m_transitionStyle, m_duration, m_shouldRestrict, to >= from};
    // An entry belongs to the step between two neighbouring pages, so both directions share it: 3
    // to 4 and 4 to 3 read entry 3. Fields missing from it keep the general settings.
    if (from != kNotFound && to != kNotFound && m_pageTransitions &&
        std::min(from, to) < uint64_t(m_pageTransitions->size())) {
        const QVariantMap entry = m_pageTransitions->at(qsizetype(std::min(from, to))).toMap();
        if (entry.contains(kStyleNameKey)) {
            const QVariant name = entry.value(kStyleNameKey);
            // A name that is present but not a string turns the effect off, unlike an absent one.
            m_current.style = styleForName(name.typeId() == QMetaType::QString ? std::optional<QString>(name.toString())
                                                                                : std::nullopt);
        }
        bool ok = false;
        const double duration = entry.value(kDurationKey).toDouble(&ok);
        if (entry.contains(kDurationKey) && ok)
            m_current.duration = duration;
        const QVariant restrict = entry.value(kShouldRestrictKey);
        if (restrict.canConvert<bool>() && restrict.isValid())
            m_current.shouldRestrict = restrict.toBool();
    }
    if (m_current.style >= kFirstFilterStyle && nameForStyle(m_current.style)) {
        m_initialImage = newCurrentImage();
        holdOffScreen();
    } else if (m_current.style > 0 && m_current.style < kFirstFilterStyle && windowServerTransitionsAvailable()) {
        if (m_current.shouldRestrict)
            m_initialImage = newCurrentImage();
        holdOffScreen();
    }
    m_imageRect = rect;
}

// The page change must not reach the screen before the effect: the view's picture as it was
// covers it until the effect starts.
void SKTransitionController::holdOffScreen()
{
    if (!m_view || m_initialImage.isNull())
        return;
    const double scale = m_view->width() > 0 ? m_initialImage.width() / double(m_view->width()) : 1.0;
    SKTransitionView* cover = transitionViewForRect(QRectF(m_view->rect()), m_initialImage, scale);
    // repaint draws at once, while update would wait for the event loop and could let the changed
    // page show first.
    cover->repaint();
}

void SKTransitionController::animateForRect(const QRectF& rect)
{
    if (m_imageRect.isNull())
        prepareAnimationForRect(rect, kNotFound, kNotFound);
    if (m_view) {
        const QRectF bounds(m_view->rect());
        // Covers the area from both calls, clipped to the view and aligned to whole pixels: spans
        // of 0 to 100 and 50 to 150 give 0 to 150.
        m_imageRect = m_imageRect.united(rect).intersected(bounds).toAlignedRect();
        if (m_current.style >= kFirstFilterStyle && !m_initialImage.isNull())
            animateWithFilter();
    }
    // Runs even if no effect was played, because the preparation may have left its cover over the
    // view. What follows drops the per-page settings and the old picture, so the next call starts
    // afresh.
    finishOnScreen();
    m_current = {m_transitionStyle, m_duration, m_shouldRestrict, true};
    m_imageRect = QRectF();
    m_initialImage = QImage();
}

void SKTransitionController::animateWithFilter()
{
    const QRectF bounds(m_view->rect());
    const double scale = bounds.width() > 0 ? m_initialImage.width() / bounds.width() : 1.0;
    // The view already holds the new page underneath; newCurrentImage hides the cover while it
    // takes this picture. The filter works in image pixels, hence the scaled rectangles.
    const QImage final = newCurrentImage();
    std::unique_ptr<SKTransitionFilter> filter = transitionFilterForRect(
        scaledRect(m_imageRect, scale), scaledRect(bounds, scale), m_current.forward, m_initialImage, final);
    if (!filter)
        return;
    SKTransitionView* view = transitionViewForRect(bounds, m_initialImage, scale);
    m_initialImage = QImage();
    SKTransitionAnimation animation(m_current.duration, QEasingCurve::InOutQuad);
    // The handler borrows locals by reference, which holds because startBlocking returns only
    // after the last frame. repaint draws each frame before the handler returns.
    animation.progressHandler = [&](double time) {
        filter->setValue(SKTransitionFilter::kInputTimeKey, time);
        view->setImage(filter->outputImage());
        view->repaint();
        if (m_frameObserver)
            m_frameObserver(view->image(), time);
    };
    animation.startBlocking();
}

void SKTransitionController::finishOnScreen()
{
    if (m_view)
        m_view->update();
    if (m_transitionView) {
        m_transitionView->hide();
        m_transitionView->setImage(QImage());
    }
}

// One overlay serves both the cover and the effect. It belongs to the view's window, so the rect
// is mapped from view to window coordinates.
SKTransitionView* SKTransitionController::transitionViewForRect(const QRectF& rect, const QImage& image, double scale)
{
    QWidget* host = m_view ? m_view->window() : nullptr;
    if (!m_transitionView) {
        m_transitionView = new SKTransitionView(host);
        m_transitionView->setObjectName(QStringLiteral("SKTransitionView"));
    }
    m_transitionView->setImageScale(scale);
    m_transitionView->setImage(image);
    if (m_view && host) {
        const QPoint origin = m_view->mapTo(host, rect.topLeft().toPoint());
        m_transitionView->setGeometry(QRect(origin, rect.size().toSize()));
    }
    m_transitionView->show();
    m_transitionView->raise();
    m_transitionView->update();
    return m_transitionView;
}

std::unique_ptr<SKTransitionFilter> SKTransitionController::transitionFilterForRect(const QRectF& rect,
                                                                                     const QRectF& bounds, bool forward,
                                                                                     const QImage& initial,
                                                                                     const QImage& final) const
{
    const std::optional<QString> name = nameForStyle(m_current.style);
    std::unique_ptr<SKTransitionFilter> filter = name ? SKTransitionFilter::create(*name) : nullptr;
    if (!filter)
        return nullptr;
    // Defaults go first, so the loop can overwrite the inputs it knows and leave the others as
    // they are.
    filter->setDefaults();
    const bool cropped = rect != bounds;
    const QRect area = rect.toAlignedRect();
    const auto crop = [&](const QImage& image) { return cropped ? SKTransitionFilter::croppedImage(image, area) : image; };
    using F = SKTransitionFilter;
    for (const QString& key : filter->inputKeys()) {
        if (key == F::kInputExtentKey) {
            filter->setValue(key, F::extentVector(m_current.shouldRestrict ? rect : bounds));
        } else if (key == F::kInputAngleKey) {
            // Going back reverses the direction: a page curl turns from -45 to -135 degrees, other
            // effects from 0 to 180.
            const double angle = isPageCurl(*name) ? (forward ? -M_PI_4 : -3 * M_PI_4) : (forward ? 0.0 : M_PI);
            filter->setValue(key, angle);
        } else if (key == F::kInputCenterKey) {
            filter->setValue(key, F::centerVector(rect.center()));
        } else if (key == F::kInputImageKey || key == F::kInputBacksideImageKey) {
            filter->setValue(key, crop(initial));
        } else if (key == F::kInputTargetImageKey) {
            filter->setValue(key, crop(final));
        } else if (key == F::kInputShadingImageKey) {
            filter->setValue(key, shadingImage());
        } else if (filter->attributeClass(key) == F::kImageClass) {
            // An image input not named above receives the mask, drawn on a black canvas the size
            // of bounds so that it lines up with the area.
            const QImage& mask = maskImage();
            QImage placed(bounds.size().toSize(), QImage::Format_Grayscale8);
            placed.fill(Qt::black);
            QPainter painter(&placed);
            painter.setTransform(maskTransform(QSizeF(mask.size()), rect, bounds));
            painter.drawImage(0, 0, mask);
            painter.end();
            filter->setValue(key, placed);
        }
    }
    return filter;
}
