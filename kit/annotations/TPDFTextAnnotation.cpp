#include "annotations/TPDFTextAnnotation.h"

#include "page/TPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// By kind: the /Name and the resource base name of its two images.
const struct {
    const char* name;
    const char* image;
} kIcons[] = {
    {"Comment", "comment"}, {"Key", "key"},           {"Note", "note"},     {"Help", "help"},
    {"NewParagraph", "newparagraph"}, {"Paragraph", "paragraph"}, {"Insert", "insert"},
};
constexpr int64_t kIconCount = int64_t(sizeof(kIcons) / sizeof(kIcons[0]));
// The side of the icon in page points when the rectangle has room for it.
constexpr double kIconSide = 20;

// The images are decoded once; the icon is composed from them at every drawing.
QImage iconImage(int64_t type, const char* suffix)
{
    const int64_t index = type >= 0 && type < kIconCount ? type : kIconCount - 1;
    static std::mutex lock;
    static std::map<std::pair<int64_t, std::string>, QImage> decoded;
    std::lock_guard guard(lock);
    auto& image = decoded[{index, suffix}];
    if (image.isNull())
        image = QImage(QStringLiteral(":/kit/note_%1%2.png").arg(QLatin1String(kIcons[index].image), QLatin1String(suffix)));
    return image;
}

// Exact, case-sensitive; any other name is a comment.
int64_t iconTypeOfName(const std::string& name)
{
    for (int64_t i = 0; i < kIconCount; ++i)
        if (name == kIcons[i].name)
            return i;
    return TPDFTextAnnotationIconComment;
}

}  // namespace

int64_t TPDFTextAnnotation::iconType() const
{
    if (!m_annotation)
        return TPDFTextAnnotationIconComment;
    std::string name;
    onEngine([&] {
        if (const char* icon = m_annotation->GetIconName())
            name = icon;
    });
    return iconTypeOfName(name);
}

void TPDFTextAnnotation::setIconType(int64_t type)
{
    if (!m_annotation)
        return;
    const int64_t before = iconType();
    if (type >= 0 && type < kIconCount)
        onEngine([&] { m_annotation->SetIconName(kIcons[type].name); });
    updateAppearanceStream();
    reportChange(QStringLiteral("iconType"), qlonglong(before), qlonglong(iconType()));
}

QVariant TPDFTextAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("iconType"))
        return qlonglong(iconType());
    return TPDFAnnotation::value(key);
}

bool TPDFTextAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key != QLatin1String("iconType"))
        return TPDFAnnotation::setValue(key, value);
    setIconType(value.toLongLong());
    return true;
}

QImage TPDFTextAnnotation::iconBackground(int64_t type) const { return iconImage(type, "_bg"); }

QImage TPDFTextAnnotation::iconFrame(int64_t type) const { return iconImage(type, ""); }

namespace {

// An image at four times its size, smoothly scaled; those of the kit's icons are scaled once.
QImage fourTimes(const QImage& image)
{
    if (image.isNull())
        return {};
    static std::mutex lock;
    static std::map<qint64, QImage> scaled;
    std::lock_guard guard(lock);
    if (auto found = scaled.find(image.cacheKey()); found != scaled.end())
        return found->second;
    QImage large = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only so many: a caller's own images are scaled each time once the table is full.
    if (scaled.size() < 64)
        scaled.emplace(image.cacheKey(), large);
    return large;
}

}  // namespace

namespace {

// The icons drawn lately, by images and tint: a page of notes in a few colours composes each
// pair once rather than at every paint.
QImage composedIcon(const QImage& background, const QImage& frame, const QColor& tint)
{
    if (background.isNull())
        return {};
    using Key = std::tuple<qint64, qint64, QRgb>;
    static std::mutex lock;
    static std::map<Key, QImage> composed;
    const Key key{background.cacheKey(), frame.isNull() ? 0 : frame.cacheKey(), tint.rgba()};
    {
        std::lock_guard guard(lock);
        if (auto found = composed.find(key); found != composed.end())
            return found->second;
    }
    const QImage icon = TPDFTextAnnotation::colorWithImage(background, frame, tint);
    std::lock_guard guard(lock);
    if (composed.size() >= 256)
        composed.clear();
    composed.emplace(key, icon);
    return icon;
}

}  // namespace

namespace {

// The note's colour (yellow when it has none) at the note's opacity.
QColor iconTint(const std::optional<QColor>& color, double opacity)
{
    QColor tint = color.value_or(QColor(Qt::yellow));
    tint.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return tint;
}

}  // namespace

void TPDFTextAnnotation::updateAppearanceStream()
{
    if (!m_annotation)
        return;
    const int64_t type = iconType();
    const QImage icon = composedIcon(iconBackground(type), iconFrame(type), iconTint(m_color, m_opacity));
    if (icon.isNull())
        return;
    updateAppearanceStreamWithImage(icon);
    markDocumentChanged();
}

QImage TPDFTextAnnotation::colorWithImage(const QImage& background, const QImage& frame, const QColor& color)
{
    const QImage body = fourTimes(background);
    if (body.isNull())
        return {};
    QImage out(body.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(color.toRgb());
    QPainter painter(&out);
    // The body: the colour where the background has its shape; then the background and the
    // frame multiplied over it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, body);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(0, 0, body);
    const QImage outline = fourTimes(frame);
    if (!outline.isNull())
        painter.drawImage(QRect(QPoint(0, 0), body.size()), outline);
    painter.end();
    return out;
}

void TPDFTextAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    // Replies are drawn by the annotation they answer.
    if (!m_isDrawAppearanceStream && m_replyType != 0)
        return;
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    QRectF r = facts.bounds;
    const int quarterTurns = facts.pageRotation;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (quarterTurns) {
    case 1:
        context->translate(x, y);
        context->rotate(90);
        context->translate(0, -w);
        r = QRectF(0, 0, h, w);
        break;
    case 2:
        context->translate(x, y);
        context->rotate(180);
        context->translate(-w, -h);
        r = QRectF(0, 0, w, h);
        break;
    case 3:
        context->translate(x, y);
        context->rotate(-90);
        context->translate(-h, 0);
        r = QRectF(0, 0, h, w);
        break;
    default: break;
    }
    const int64_t type = iconTypeOfName(facts.iconName);
    const QImage icon = composedIcon(iconBackground(type), iconFrame(type), iconTint(m_color, m_opacity));
    if (!icon.isNull()) {
        // A square in the upper left corner, at most the size other readers give the icon: a
        // file's note may have a rectangle far larger (pdfTeX makes them from the text's box).
        const double side = std::min({r.width(), r.height(), kIconSide});
        drawImageInBounds(context, icon, QRectF(r.x(), r.y() + r.height() - side, side, side));
    } else {
        // A speech bubble: its body over the lowest fifth, the tail's tip at the bottom.
        const double d = r.height() / 5;
        QPainterPath bubble;
        bubble.moveTo(r.x(), r.y() + d);
        bubble.lineTo(r.x(), r.y() + r.height());
        bubble.lineTo(r.x() + r.width(), r.y() + r.height());
        bubble.lineTo(r.x() + r.width(), r.y() + d);
        bubble.lineTo(r.x() + 2 * d, r.y() + d);
        bubble.lineTo(r.x() + 1.5 * d, r.y());
        bubble.lineTo(r.x() + d, r.y() + d);
        bubble.closeSubpath();
        const QPen pen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        context->fillPath(bubble, context->brush());
        context->strokePath(bubble, pen);
        const double e = r.width() / 10;
        for (int i = 1; i <= 3; ++i) {
            const double yi = r.y() + r.height() - i * (r.height() - d) / 4;
            QPainterPath line;
            line.moveTo(r.x() + e, yi);
            line.lineTo(r.x() + r.width() - e, yi);
            context->strokePath(line, pen);
        }
    }
    context->restore();
}
