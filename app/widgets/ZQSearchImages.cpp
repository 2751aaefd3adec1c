/*
 * Supplies search icons by name as 16 × 16 point images with two pixels to the point. A request
 * goes first to the sidebar's set; when that has nothing, the name is looked up in a table of
 * small stroke functions and the match is painted on a transparent canvas. The functions only add
 * lines, so pen, colour and smoothing are set in one place, before they run.
 */
#include "widgets/ZQSearchImages.h"

#include "widgets/ZQSidebarImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

using Draw = void (*)(QPainter&);

void magnifier(QPainter& p)
{
    // The circle has centre (7, 7) and radius 4, so its edge on the diagonal lies near 9.8 and the
    // handle starting at (10, 10) meets it.
    p.drawEllipse(QRectF(3, 3, 8, 8));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}
void previous(QPainter& p) { p.drawPolyline(QPolygonF({{4, 10}, {8, 6}, {12, 10}})); }
void next(QPainter& p) { p.drawPolyline(QPolygonF({{4, 6}, {8, 10}, {12, 6}})); }
void replace(QPainter& p)
{
    p.drawPolyline(QPolygonF({{3, 6}, {13, 6}, {10, 3}}));
    p.drawPolyline(QPolygonF({{13, 10}, {3, 10}, {6, 13}}));
}
void miniWindow(QPainter& p)
{
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.drawLine(QPointF(2.5, 6.5), QPointF(13.5, 6.5));
}
void closeMark(QPainter& p)
{
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}
void expanded(QPainter& p) { p.drawPolyline(QPolygonF({{4, 6}, {8, 10}, {12, 6}})); }
void collapsed(QPainter& p) { p.drawPolyline(QPolygonF({{6, 4}, {10, 8}, {6, 12}})); }
void tick(QPainter& p) { p.drawPolyline(QPolygonF({{3, 8}, {7, 12}, {13, 4}})); }

// Built on the first call and kept. Several names share one drawing, so changing a function
// changes the icon for each of its names.
const QHash<QString, Draw>& drawings()
{
    static const QHash<QString, Draw> table = {
        {QStringLiteral("ZQImageNameBotaClose"), closeMark},
        {QStringLiteral("ZQImageNameBotaNoteExpand"), expanded},
        {QStringLiteral("ZQImageNameBotaNoteNoExpand"), collapsed},
        {QStringLiteral("ZQImageNameBotaSearch"), magnifier},
        {QStringLiteral("ZQImageNameBotaSearchNext"), next},
        {QStringLiteral("ZQImageNameBotaSearchPrevious"), previous},
        {QStringLiteral("ZQImageNameBotaSearchReplace"), replace},
        {QStringLiteral("ZQImageNameBotaSearchSwitch"), miniWindow},
        {QStringLiteral("ZQImagenameBotaSearchInputPrefiex"), replace},
        {QStringLiteral("ZQNImageNameMenuSelect"), tick},
        {QStringLiteral("ZQImageNameSearchReplaceClose"), closeMark},
        {QStringLiteral("ZQImageNameSearchReplaceSwitch"), miniWindow},
        {QStringLiteral("ZQImageNameSearch"), magnifier},
        {QStringLiteral("ZQImageNameSearchHov"), magnifier},
        {QStringLiteral("ZQImageNameReplace"), replace},
        {QStringLiteral("ZQImageNameReplaceHov"), replace},
    };
    return table;
}

}  // namespace

QImage ZQSearchImages::named(const QString& name)
{
    if (auto image = ZQSidebarImages::named(name))
        return *image;
    // 32 pixels at ratio 2 give the painter a 0 to 16 coordinate space, the one the drawings use;
    // the 1.4 pen comes out 2.8 pixels wide.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    // An unknown name yields a null function pointer, and the caller gets a fully transparent
    // image of the usual size, not a null one.
    if (const Draw draw = drawings().value(name)) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x5f, 0x66, 0x70), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(painter);
    }
    return image;
}
