/*
 * Renders single frames of seven page-change effects in software, each a blend of an initial and a
 * target image at a time from 0 to 1. A caller gets an effect by name from create(), fills its
 * inputs with setValue() and asks outputImage() for the frame, which clamps the time and hands
 * over to the subclass's render(). Each subclass declares its inputs and defaults in its
 * constructor, and that list decides which keys setValue() accepts. Apart from Dissolve, the
 * effects run a rule per pixel through perPixel() on premultiplied 32-bit data. Nothing carries
 * over from one render() to the next, so frames may be asked for in any order.
 */
#include "pdfview/SKTransitionFilter.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Brings an image to the one 32-bit layout whose scan lines the code below may read as QRgb. An
// image already in that format is returned as is, sharing its data with the argument.
QImage premultiplied(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Linear blend of all four channels: w = 0 gives a, w = 1 gives b. Using one weight for colour and
// alpha keeps a premultiplied result valid, with no colour above its alpha. w is not clamped, so
// callers must keep it within 0 to 1.
QRgb mix(QRgb a, QRgb b, double w)
{
    const auto channel = [w](int x, int y) { return int(std::lround(x + (y - x) * w)); };
    return qRgba(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)),
                 channel(qAlpha(a), qAlpha(b)));
}

// Darkens or brightens the colour and leaves alpha alone. Capping at alpha keeps the pixel validly
// premultiplied: a channel of 200 with alpha 220 and f = 1.5 goes to 300, is clamped to 255, then
// cut to 220.
QRgb scaled(QRgb a, double f)
{
    const auto channel = [f](int x) { return std::clamp(int(std::lround(x * f)), 0, 255); };
    return qRgba(std::min(channel(qRed(a)), qAlpha(a)), std::min(channel(qGreen(a)), qAlpha(a)),
                 std::min(channel(qBlue(a)), qAlpha(a)), qAlpha(a));
}

// The image must be null or hold 32-bit pixels, as premultiplied() returns, because the scan line
// is cast without a check.
QRgb pixelOr(const QImage& image, int x, int y, QRgb fallback)
{
    if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return fallback;
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Each output pixel from the two inputs at its place: the rule gives the pixel for (x, y). A
// target of another size reads as transparent where it has no pixel.
template <class Rule>
QImage perPixel(const QImage& initial, const QImage& target, Rule rule)
{
    const QImage a = premultiplied(initial);
    const QImage b = premultiplied(target);
    // The frame takes the initial image's size, so a larger target is cut off at the right and
    // bottom. The loop writes each pixel, which is why the new image needs no fill.
    QImage out(a.size(), QImage::Format_ARGB32_Premultiplied);
    const int targetWidth = b.isNull() ? 0 : b.width();
    const int targetHeight = b.isNull() ? 0 : b.height();
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* to = y < targetHeight ? reinterpret_cast<const QRgb*>(b.constScanLine(y)) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = rule(x, y, from[x], to && x < targetWidth ? to[x] : qRgba(0, 0, 0, 0));
    }
    return out;
}

// The direction of an angle in view pixels (y down), counter-clockwise as on a page.
QPointF directionOf(double angle)
{
    // The angle is in radians. The sine is negated because y grows downwards: pi / 2 gives (0,
    // -1), which points up the image.
    return {std::cos(angle), -std::sin(angle)};
}

// Where a point lies across the rectangle along the direction: 0 at the corner the direction
// starts from, 1 at the one it ends at.
struct Across {
    QPointF direction;
    double low = 0, span = 1;
    Across(const QRectF& rect, double angle) : direction(directionOf(angle))
    {
        // Projects the four corners on the direction and keeps the extremes. For a 300 by 300
        // rectangle at the origin, angle 0 gives low 0 and span 300, so x = 150 lies at 0.5; angle
        // pi gives low -300, so the right edge is at 0 and the left at 1.
        double high = -1e300;
        low = 1e300;
        for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            const double along = corner.x() * direction.x() + corner.y() * direction.y();
            low = std::min(low, along);
            high = std::max(high, along);
        }
        // An empty rectangle has no length along the direction; the floor keeps at() from dividing
        // by zero.
        span = std::max(high - low, 1e-9);
    }
    // Not clamped: points outside the rectangle can give values below 0 or above 1.
    double at(double x, double y) const { return (x * direction.x() + y * direction.y() - low) / span; }
};

// Cross-fade done by the painter instead of a per-pixel rule.
class Dissolve : public SKTransitionFilter {
public:
    Dissolve()
        : SKTransitionFilter(QStringLiteral("CIDissolveTransition"),
                             {{kInputImageKey, kImageClass, {}}, {kInputTargetImageKey, kImageClass, {}},
                              {kInputTimeKey, kNumberClass, 0.0}})
    {
    }
    QImage render(const QImage& initial, const QImage& target, double time) const override
    {
        // premultiplied() may return data shared with the caller's image, so the painter works on
        // a copy.
        QImage out = premultiplied(initial).copy();
        QPainter painter(&out);
        // Drawing the target at the time's opacity over the initial image mixes the two.
        painter.setOpacity(time);
        // For opaque pixels this is a linear mix: an initial 200 and a target 100 at time 0.25
        // give 175. Where a smaller target has no pixels the initial image stays, unlike in
        // perPixel().
        painter.drawImage(0, 0, target);
        return out;
    }
};

// A hard edge that sweeps across the extent along the angle, with the target behind it and the
// initial image ahead.
class Swipe : public SKTransitionFilter {
public:
    Swipe()
        : SKTransitionFilter(QStringLiteral("CISwipeTransition"),
                             {{kInputImageKey, kImageClass, {}}, {kInputTargetImageKey, kImageClass, {}},
                              {kInputExtentKey, kVectorClass, extentVector(QRectF(0, 0, 300, 300))},
                              {kInputTimeKey, kNumberClass, 0.0}, {kInputAngleKey, kNumberClass, 0.0}})
    {
    }
    QImage render(const QImage& initial, const QImage& target, double time) const override
    {
        const Across across(extent(), number(kInputAngleKey));
        return perPixel(initial, target, [&](int x, int y, QRgb from, QRgb to) {
            // Pixels are tested at their centres. With a 300 wide extent, angle 0 and time 0.5, x
            // = 149 lies at 0.498 and shows the target, while x = 150 at 0.502 does not yet. The
            // test for time 1 completes the change for pixels beyond the extent, whose position
            // can be above 1.
            return time >= 1 || across.at(x + 0.5, y + 0.5) < time ? to : from;
        });
    }
};

// Cuts the image into parallel bars and sweeps all of them at once. It needs no extent, since the
// pattern repeats from the image's origin.
class BarsSwipe : public SKTransitionFilter {
public:
    BarsSwipe()
        : SKTransitionFilter(QStringLiteral("CIBarsSwipeTransition"),
                             {{kInputImageKey, kImageClass, {}}, {kInputTargetImageKey, kImageClass, {}},
                              {kInputAngleKey, kNumberClass, 0.0}, {kInputWidthKey, kNumberClass, 30.0},
                              {kInputTimeKey, kNumberClass, 0.0}})
    {
    }
    QImage render(const QImage& initial, const QImage& target, double time) const override
    {
        const QPointF direction = directionOf(number(kInputAngleKey));
        // A width of at least one pixel avoids a division by zero or a negative width.
        const double width = std::max(number(kInputWidthKey), 1.0);
        return perPixel(initial, target, [&](int x, int y, QRgb from, QRgb to) {
            const double along = ((x + 0.5) * direction.x() + (y + 0.5) * direction.y()) / width;
            // The fractional part is the place within a bar. At width 30, angle 0 and time 0.5, x
            // = 0 to 14 show the target, 15 to 29 the initial image, and x = 30 starts the next
            // bar. floor() rather than truncation keeps the fraction positive where the projection
            // is negative, as it is for angle pi.
            return time >= 1 || along - std::floor(along) < time ? to : from;
        });
    }
};

// Switches each pixel at a moment set by the mask's grey level: dark places change first, light
// ones last.
class DisintegrateWithMask : public SKTransitionFilter {
public:
    DisintegrateWithMask()
        : SKTransitionFilter(QStringLiteral("CIDisintegrateWithMaskTransition"),
                             {{kInputImageKey, kImageClass, {}}, {kInputTargetImageKey, kImageClass, {}},
                              {kInputMaskImageKey, kImageClass, {}}, {kInputTimeKey, kNumberClass, 0.0}})
    {
    }
    QImage render(const QImage& initial, const QImage& target, double time) const override
    {
        // One byte per pixel, so the rule can index a scan line by x. A missing mask stays null
        // with width 0, which puts each pixel outside it.
        const QImage mask = image(kInputMaskImageKey).convertToFormat(QImage::Format_Grayscale8);
        return perPixel(initial, target, [&](int x, int y, QRgb from, QRgb to) {
            const bool inside = x < mask.width() && y < mask.height();
            // A grey of 51 gives 0.2, so that pixel turns once the time passes 0.2. Outside the
            // mask the level is 0 and the pixel turns as soon as the time is above 0. White gives
            // 1.0, which only the time >= 1 test lets through.
            const double level = inside ? mask.constScanLine(y)[x] / 255.0 : 0.0;
            return time >= 1 || level < time ? to : from;
        });
    }
};

// Brightens the initial image towards white, swaps it for the target at half time, then fades the
// white away. The light is strongest at the centre input.
class Flash : public SKTransitionFilter {
public:
    Flash()
        : SKTransitionFilter(QStringLiteral("CIFlashTransition"),
                             {{kInputImageKey, kImageClass, {}}, {kInputTargetImageKey, kImageClass, {}},
                              {kInputCenterKey, kVectorClass, centerVector(QPointF(150, 150))},
                              {kInputExtentKey, kVectorClass, extentVector(QRectF(0, 0, 300, 300))},
                              {kInputTimeKey, kNumberClass, 0.0}})
    {
    }
    QImage render(const QImage& initial, const QImage& target, double time) const override
    {
        const QPointF center = value(kInputCenterKey).toPointF();
        const QRectF area = extent();
        // Half the extent's diagonal is the distance at which the light has dropped to its lowest;
        // the floor of 1 avoids dividing by zero for an empty extent.
        const double reach = std::max(std::hypot(area.width(), area.height()) / 2, 1.0);
        // Up to white by the middle of the time, then down to the target.
        const double strength = time < 0.5 ? 2 * time : 2 - 2 * time;
        return perPixel(initial, target, [&](int x, int y, QRgb from, QRgb to) {
            const QRgb base = time < 0.5 ? from : to;
            // Falls from 1 at the centre to 0.5 at the reach and stays there beyond it. At time
            // 0.5 the centre is therefore fully white and the far pixels half way to it.
            const double falloff = 1 - 0.5 * std::min(1.0, std::hypot(x - center.x(), y - center.y()) / reach);
            const int alpha = qAlpha(base);
            // White is written as alpha in each channel, its premultiplied form, so transparent
            // pixels stay transparent. At times 0 and 1 the strength is 0 and the base pixel comes
            // back unchanged.
            return mix(base, qRgba(alpha, alpha, alpha, alpha), strength * falloff);
        });
    }
};

// A page turning over along a line that crosses the extent: behind the line the target shows,
// on the curl the back of the turning page (the backside image, mirrored) in the shading's
// light, ahead of it the initial page.
class PageCurl : public SKTransitionFilter {
public:
    explicit PageCurl(bool withShadow)
        : SKTransitionFilter(withShadow ? QStringLiteral("CIPageCurlWithShadowTransition")
                                        : QStringLiteral("CIPageCurlTransition"),
                             withShadow ? std::vector<Input>{{kInputImageKey, kImageClass, {}},
                                                             {kInputTargetImageKey, kImageClass, {}},
                                                             {kInputBacksideImageKey, kImageClass, {}},
                                                             {kInputExtentKey, kVectorClass, extentVector(QRectF(0, 0, 0, 0))},
                                                             {kInputTimeKey, kNumberClass, 0.0},
                                                             {kInputAngleKey, kNumberClass, 0.0},
                                                             {kInputRadiusKey, kNumberClass, 100.0}}
                                        : std::vector<Input>{{kInputImageKey, kImageClass, {}},
                                                             {kInputTargetImageKey, kImageClass, {}},
                                                             {kInputBacksideImageKey, kImageClass, {}},
                                                             {kInputShadingImageKey, kImageClass, {}},
                                                             {kInputExtentKey, kVectorClass, extentVector(QRectF(0, 0, 300, 300))},
                                                             {kInputTimeKey, kNumberClass, 0.0},
                                                             {kInputAngleKey, kNumberClass, 0.0},
                                                             {kInputRadiusKey, kNumberClass, 100.0}}),
          m_withShadow(withShadow)
    {
    }
    QImage render(const QImage& initial, const QImage& target, double time) const override
    {
        QRectF area = extent();
        // The variant with a shadow has an empty extent by default; the whole initial image then
        // serves as the area.
        if (area.isEmpty())
            area = QRectF(QPointF(0, 0), QSizeF(initial.size()));
        const Across across(area, number(kInputAngleKey));
        // The curl's width as a fraction of the way across, so it can be compared with
        // Across::at().
        const double curl = std::max(number(kInputRadiusKey), 1.0) / across.span;
        // The line travels past 1 by the curl's width so that the trailing edge also reaches the
        // far corner at time 1. With a span of 300, radius 100 and angle 0, time 0.5 puts the line
        // at 200 pixels and the trailing edge at 100.
        const double line = time * (1 + curl);
        const QImage backside = premultiplied(image(kInputBacksideImageKey));
        // The variant with a shadow declares no shading input and setValue() drops undeclared
        // keys, so it falls to the cosine light below.
        const QImage shading = image(kInputShadingImageKey).convertToFormat(QImage::Format_Grayscale8);
        const double shadow = curl / 2;
        return perPixel(initial, target, [&](int x, int y, QRgb from, QRgb to) {
            const double at = across.at(x + 0.5, y + 0.5);
            if (time >= 1 || at < line - curl) {
                // The shadow lies on the target over half a curl's width behind the trailing edge:
                // brightness 0.5 right at the curl, rising to 1 where the shadow ends.
                if (m_withShadow && at > line - curl - shadow && time < 1)
                    return scaled(to, 0.5 + 0.5 * (line - curl - at) / shadow);
                return to;
            }
            if (at >= line)
                return from;
            // On the curl: the back of the page, mirrored across the line.
            const double beyond = (line - at) * across.span * 2;
            // The distance to the line, doubled, lands on the mirror point: with the line at 200
            // pixels and angle 0, a pixel at 150 reads the backside at 250. Points off the
            // backside image, or a missing one, give opaque white.
            const int bx = int(std::floor(x + across.direction.x() * beyond));
            const int by = int(std::floor(y + across.direction.y() * beyond));
            const QRgb back = pixelOr(backside, bx, by, qRgba(255, 255, 255, 255));
            // 0 at the leading line and 1 at the trailing edge. It picks a column from the
            // shading's middle row, or without a shading drives a light that falls from 1.0 to
            // 0.5.
            const double u = (line - at) / curl;
            double light = 0.75 + 0.25 * std::cos(u * M_PI);
            if (!shading.isNull()) {
                const int sx = std::clamp(int(u * (shading.width() - 1)), 0, shading.width() - 1);
                light = shading.constScanLine(shading.height() / 2)[sx] / 255.0;
            }
            // The back is washed 60 percent towards white so its content shows faintly, then
            // dimmed; the 0.4 floor keeps the darkest shading from turning it black.
            return scaled(mix(back, qRgba(255, 255, 255, 255), 0.6), 0.4 + 0.6 * light);
        });
    }

private:
    bool m_withShadow;
};

}  // namespace

SKTransitionFilter::SKTransitionFilter(QString name, std::vector<Input> inputs)
    : m_name(std::move(name)), m_inputs(std::move(inputs))
{
    // Must follow the setting of m_inputs, from which the defaults are read; a new filter is thus
    // ready with all but its images.
    setDefaults();
}

// Each name here has a branch in create() and an entry in localizedName(); a new filter needs all
// three.
const QStringList& SKTransitionFilter::filterNames()
{
    static const QStringList names{
        QStringLiteral("CIBarsSwipeTransition"),
        QStringLiteral("CIDisintegrateWithMaskTransition"),
        QStringLiteral("CIDissolveTransition"),
        QStringLiteral("CIFlashTransition"),
        QStringLiteral("CIPageCurlTransition"),
        QStringLiteral("CIPageCurlWithShadowTransition"),
        QStringLiteral("CISwipeTransition"),
    };
    return names;
}

// Names match exactly, case included. An unknown name gives nullptr, so the caller has to test the
// result.
std::unique_ptr<SKTransitionFilter> SKTransitionFilter::create(const QString& name)
{
    if (name == QLatin1String("CIBarsSwipeTransition"))
        return std::make_unique<BarsSwipe>();
    if (name == QLatin1String("CIDisintegrateWithMaskTransition"))
        return std::make_unique<DisintegrateWithMask>();
    if (name == QLatin1String("CIDissolveTransition"))
        return std::make_unique<Dissolve>();
    if (name == QLatin1String("CIFlashTransition"))
        return std::make_unique<Flash>();
    if (name == QLatin1String("CIPageCurlTransition"))
        return std::make_unique<PageCurl>(false);
    if (name == QLatin1String("CIPageCurlWithShadowTransition"))
        return std::make_unique<PageCurl>(true);
    if (name == QLatin1String("CISwipeTransition"))
        return std::make_unique<Swipe>();
    return nullptr;
}

// The static table holds the untranslated text and the translation is looked up on each call. An
// unknown name gives an empty string.
QString SKTransitionFilter::localizedName(const QString& name)
{
    static const QHash<QString, QString> shown{
        {QStringLiteral("CIBarsSwipeTransition"), QStringLiteral("Bars Swipe")},
        {QStringLiteral("CIDisintegrateWithMaskTransition"), QStringLiteral("Disintegrate with Mask")},
        {QStringLiteral("CIDissolveTransition"), QStringLiteral("Dissolve")},
        {QStringLiteral("CIFlashTransition"), QStringLiteral("Flash")},
        {QStringLiteral("CIPageCurlTransition"), QStringLiteral("Page Curl")},
        {QStringLiteral("CIPageCurlWithShadowTransition"), QStringLiteral("Page Curl with Shadow")},
        {QStringLiteral("CISwipeTransition"), QStringLiteral("Swipe")},
    };
    const auto found = shown.constFind(name);
    return found == shown.constEnd() ? QString() : appLocalizedString(*found);
}

QStringList SKTransitionFilter::inputKeys() const
{
    QStringList keys;
    for (const Input& input : m_inputs)
        keys << input.key;
    return keys;
}

// An empty result means the filter has no such input; setValue() relies on this.
QString SKTransitionFilter::attributeClass(const QString& key) const
{
    for (const Input& input : m_inputs) {
        if (input.key == key)
            return input.attributeClass;
    }
    return {};
}

// Drops earlier values, images included: inputs declared without a default end up unset, not kept.
void SKTransitionFilter::setDefaults()
{
    m_values.clear();
    for (const Input& input : m_inputs) {
        if (input.defaultValue.isValid())
            m_values.insert(input.key, input.defaultValue);
    }
}

// Keys the filter does not declare are ignored without notice, so the same settings can be offered
// to different filters. The value's type is not checked against the input's class.
void SKTransitionFilter::setValue(const QString& key, const QVariant& value)
{
    if (!attributeClass(key).isEmpty())
        m_values.insert(key, value);
}

// An empty rectangle when the input is unset or not declared.
QRectF SKTransitionFilter::extent() const
{
    return m_values.value(kInputExtentKey).toRectF();
}

// Establishes what render() counts on: a non-null initial image and a time within 0 to 1. A
// missing target is passed on as a null image, which perPixel() reads as transparent.
QImage SKTransitionFilter::outputImage() const
{
    const QImage initial = image(kInputImageKey);
    if (initial.isNull())
        return {};
    const double time = std::clamp(number(kInputTimeKey), 0.0, 1.0);
    return render(initial, image(kInputTargetImageKey), time);
}

// Keeps the image's full size and clears what lies outside the rectangle, so the remaining pixels
// stay at their coordinates: a 100 by 100 image cropped to 30 by 40 is still 100 by 100.
QImage SKTransitionFilter::croppedImage(const QImage& image, const QRect& rect)
{
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the drawing below covers just the rectangle.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), image, rect);
    return out;
}
