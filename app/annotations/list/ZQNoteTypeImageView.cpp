/*
 * Turns a list type name and a colour into a small icon by looking the name up in a table of maker
 * functions. A maker paints a shape with QPainter, tints one stock image and lays another over it,
 * or hands back a stock image as it is. The table is built once and keeps makers instead of
 * pictures, so the colour and the light or dark appearance are read again on every call. A missing
 * stock image or an unlisted name comes back as an empty optional, and the label's own pixmap is
 * not touched.
 */
#include "annotations/list/ZQNoteTypeImageView.h"

#include "annotations/defaults/CAnnotationType.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/list/ZQAnnotationListImages.h"
#include "tools/ZQAppearance.h"
#include "widgets/ZQImageUtilities.h"

#include <QHash>
#include <QPainter>

#include <functional>

namespace {

constexpr int kDrawnSize = 16;
constexpr qreal kDrawnScale = 2;

// A drawn icon: 16 points square, y up as the shapes are given, stroked 2 wide in the colour made
// opaque.
QImage drawn(const QColor& color, const std::function<void(QPainter&)>& draw)
{
    // The buffer is 16 * 2 = 32 pixels a side; with the device pixel ratio set below, the painter
    // still works in 16 by 16 units.
    QImage image(kDrawnSize * kDrawnScale, kDrawnSize * kDrawnScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kDrawnScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the bottom left before flipping y, so (0, 0) lands at the bottom left
    // corner and (16, 16) at the top right. The order matters: flipping first would make the shift
    // go the other way and push the shape out of the image.
    painter.translate(0, kDrawnSize);
    painter.scale(1, -1);
    const QColor rgb = color.toRgb();
    QPen pen(QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(), 1));
    pen.setWidthF(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    return image;
}

// The first image tinted, the second (its dark form in the dark appearance) over it.
std::optional<QImage> layered(const QString& tintedName, const QString& overName, const QColor& tint)
{
    const auto base = ZQAnnotationListImages::named(tintedName);
    const QString over = ZQAppearance::isDarkMode() ? overName + QStringLiteral("_Dark") : overName;
    auto cover = ZQAnnotationListImages::named(over);
    // Not every overlay needs a dark form: when the "_Dark" name finds nothing, the plain one is
    // used.
    if (!cover)
        cover = ZQAnnotationListImages::named(overName);
    if (!base || !cover)
        return std::nullopt;
    return ZQImageUtilities::zq_overlaying({ZQImageUtilities::zq_tinted(*base, tint), *cover});
}

// Gives the caller an image with its own pixels, detached from the one the lookup returned.
std::optional<QImage> copyOf(const QString& name)
{
    const auto image = ZQAnnotationListImages::named(name);
    if (!image)
        return std::nullopt;
    return image->copy();
}

}  // namespace

std::optional<QImage> ZQNoteTypeImageView::typeImage(const QString& typeName, const QColor& color) const
{
    using Maker = std::function<std::optional<QImage>(const QColor&)>;
    // The three helpers capture only pointers to string literals, by value, so the makers in the
    // static table stay valid after this call returns.
    auto named = [](const char* name) -> Maker {
        return [name](const QColor&) { return ZQAnnotationListImages::named(QString::fromLatin1(name)); };
    };
    auto copied = [](const char* name) -> Maker {
        return [name](const QColor&) { return copyOf(QString::fromLatin1(name)); };
    };
    auto tintedUnder = [](const char* tinted, const char* over) -> Maker {
        return [tinted, over](const QColor& c) {
            return layered(QString::fromLatin1(tinted), QString::fromLatin1(over), c);
        };
    };
    // Keys are compared exactly, including spellings such as "Ture". Makers that ignore their
    // colour argument give the same icon for every annotation colour.
    static const QHash<QString, Maker> makers = {
        {"SKNNoteString", tintedUnder("markup_note_base", "markup_note_Cover")},
        {"SKNFreeTextString", named("ZQImageNameUXIconSidebarAnnotationText")},
        {"SKNCircleString",
         [](const QColor& c) {
             return drawn(c, [](QPainter& p) {
                 p.save();
                 // Radius 7 plus half of the 2 wide stroke reaches 8 from the centre, so the ring
                 // just touches the edges of the 16 unit square.
                 p.drawEllipse(QPointF(8, 8), 7, 7);
                 p.restore();
             });
         }},
        {"SKNSquareString",
         [](const QColor& c) {
             return drawn(c, [](QPainter& p) {
                 p.save();
                 p.drawRect(QRectF(1, 1, 14, 14));
                 p.restore();
             });
         }},
        {"SKNHighlightString", tintedUnder("markup_highlight_base", "markup_highlight_Cover")},
        {"SKNUnderlineString", tintedUnder("markup_underline_Cover", "markup_underline_base")},
        {"SKNStrikeOutString", tintedUnder("markup_strikethrough_Cover", "markup_strikethrough_base")},
        {"SKNLine_NoneString",
         [](const QColor& c) { return drawn(c, [](QPainter& p) { p.drawLine(QPointF(0, 0), QPointF(16, 16)); }); }},
        {"SKNLine_OpenArrowString",
         [](const QColor& c) {
             return drawn(c, [](QPainter& p) {
                 p.drawLine(QPointF(0, 0), QPointF(16, 16));
                 // Both barbs start at (15, 15), one unit inside the corner, and run 6 units left
                 // and 6 units down, which puts the arrowhead at the upper right end.
                 p.drawLine(QPointF(15, 15), QPointF(9, 15));
                 p.drawLine(QPointF(15, 15), QPointF(15, 9));
             });
         }},
        {"SKNInkString", tintedUnder("markup_pen_Cover", "markup_pen_base")},
        {"SKNStampString", copied("ZQImageNameUXIconSidebarAnnotationStamp")},
        {"SKNLinkString", copied("ZQImageNameAnnotationLink")},
        {"SKNStamp_ImageString", copied("ZQImageNameAnnotationImage")},
        {"SKNSignFalseString", named("fill_tick")},
        {"SKNSignTureString", named("fill_fork")},
        {"SKNSignCircleString", named("fill_rectangle")},
        {"SKNSignLineString", named("fill_line")},
        {"SKNSignDotString", named("fill_dot")},
        {"SKNRedactString", copied("ZQImageNameUXIconSubtoolbarRedactPoint")},
        {"SKNSignatureString", named("markup_sign")},
        {"Ink_Table", copied("ZQImageNameUXIconSubtoolbarMytoolsTable")},
        {"SKMeasurePolygonString", copied("ZQNImageNameFilterMeasure")},
        {"SKMeasureMultilinesString", copied("ZQNImageNameFilterMeasure")},
        {"SKMeasureLineString", copied("ZQNImageNameFilterMeasure")},
        {"SKMeasureRectangleString", copied("ZQImageNameListMeasureSquare")},
        // The wavy line always takes the squiggly tool's colour.
        {"Squiggly",
         [](const QColor&) {
             return layered(QStringLiteral("markup_wavyline_Cover"), QStringLiteral("markup_wavyline_base"),
                            TPDFMarkupAnnotationExtension::defaultColor(kCAnnotationTypeSquiggly));
         }},
        {"eraser", copied("ZQImageNameEraserIcon")},
    };
    const auto it = makers.constFind(typeName);
    if (it == makers.constEnd())
        return std::nullopt;
    return (*it)(color);
}
