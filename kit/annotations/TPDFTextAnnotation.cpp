#include "annotations/TPDFTextAnnotation.h"

#include "page/TPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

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

QImage iconImage(int64_t type, const char* suffix)
{
    const int64_t index = type >= 0 && type < kIconCount ? type : kIconCount - 1;
    return QImage(QStringLiteral(":/kit/note_%1%2.png").arg(QLatin1String(kIcons[index].image), QLatin1String(suffix)));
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
    for (int64_t i = 0; i < kIconCount; ++i)
        if (name == kIcons[i].name)
            return i;
    return TPDFTextAnnotationIconComment;
}

void TPDFTextAnnotation::setIconType(int64_t type)
{
    if (!m_annotation)
        return;
    if (type >= 0 && type < kIconCount)
        onEngine([&] { m_annotation->SetIconName(kIcons[type].name); });
    updateAppearanceStream();
}

QImage TPDFTextAnnotation::iconBackground(int64_t type) const { return iconImage(type, "_bg"); }

QImage TPDFTextAnnotation::iconFrame(int64_t type) const { return iconImage(type, ""); }

QImage TPDFTextAnnotation::colorWithImage(const QImage& background, const QImage& frame, const QColor& color)
{
    if (background.isNull())
        return {};
    const QRect area(0, 0, background.width() * 4, background.height() * 4);
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The body: the colour where the background has its shape.
    painter.fillRect(area, color.toRgb());
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(area, background);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(area, background);
    if (!frame.isNull())
        painter.drawImage(area, frame);
    painter.end();
    return out;
}

void TPDFTextAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    if (m_isDrawAppearanceStream) {
        TPDFAnnotation::drawWithBox(box, context);
        return;
    }
    QRectF r;
    if (m_replyType != 0 || !context || !drawableBounds(r))
        return;
    context->save();
    context->setRenderHint(QPainter::Antialiasing);
    int quarterTurns = 0;
    if (auto page = m_page.lock(); page && page->page())
        onEngine([&] { quarterTurns = page->page()->GetRotation(); });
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
    const int64_t type = iconType();
    QColor tint = m_color.value_or(QColor(Qt::yellow));
    tint.setAlphaF(float(std::clamp(m_opacity, 0.0, 1.0)));
    const QImage icon = colorWithImage(iconBackground(type), iconFrame(type), tint);
    if (!icon.isNull()) {
        drawImageInBounds(context, icon, r);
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
