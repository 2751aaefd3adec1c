/*
 * Paints small icons in code on a transparent 40 by 40 image and hands over to the panels' shared
 * images for the rest. A request enters through image(), which first turns the toolbar's names
 * into the panels' names, then asks drawn() for a picture. drawn() sets up one painter, with its
 * pen and antialiasing, and the letter, lock and flip helpers rely on that setup. A null image
 * from drawn() means "not drawn here" and is what sends the request on to ZQPanelImages. Nothing
 * is cached, so each call paints again.
 */
#include "contentedit/ZQContentEditImages.h"

#include "panels/ZQPanelImages.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace ZQContentEditImages {

namespace {

// The shapes below use literal coordinates for this square, so changing the constant alone would
// resize the canvas but not the drawings.
constexpr int kSide = 40;  // twice the 20-point icon size, like the panels' other icons
const QColor kInk(0x80, 0x82, 0x88);

void drawLetter(QPainter& p, const QString& letter, bool bold, bool italic)
{
    QFont font(QStringLiteral("Sans"));
    // A pixel size keeps the letter in proportion to the canvas whatever the resolution; a point
    // size would vary with it.
    font.setPixelSize(26);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, letter);
}

void drawLock(QPainter& p, bool closed)
{
    p.drawRoundedRect(QRectF(11, 19, 18, 14), 3, 3);
    QPainterPath shackle;
    shackle.moveTo(15, 19);
    shackle.lineTo(15, 13);
    // Angles run counterclockwise from three o'clock, so the arc starts at its left end (15, 13)
    // and the negative sweep takes it over the top to (25, 13). From there the right leg goes down
    // to the body at 19 when closed, or stops at 15 and leaves a gap of 4 when open.
    shackle.arcTo(QRectF(15, 7, 10, 12), 180, -180);
    if (closed)
        shackle.lineTo(25, 19);
    else
        shackle.lineTo(25, 15);
    p.drawPath(shackle);
}

void drawFlip(QPainter& p, bool vertical)
{
    if (vertical) {
        // The quarter turn maps (x, y) to (40 - y, x), so the upright axis becomes a level line
        // from (34, 20) to (6, 20). Without the shift the turned picture would lie left of the
        // canvas. The transform is not restored, so nothing else may be drawn after this helper.
        p.translate(kSide, 0);
        p.rotate(90);
    }
    p.drawLine(20, 6, 20, 34);
    QPainterPath left, right;
    left.moveTo(16, 10);
    left.lineTo(6, 30);
    left.lineTo(16, 30);
    left.closeSubpath();
    right.moveTo(24, 10);
    right.lineTo(34, 30);
    right.lineTo(24, 30);
    right.closeSubpath();
    // fillPath ignores the painter's pen and needs the colour given; the other half is only
    // outlined, as no brush is set.
    p.fillPath(left, kInk);
    p.drawPath(right);
}

QImage drawn(const QString& name)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before anything is painted
    // over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (name == u"fontStyle_bold")
        drawLetter(p, QStringLiteral("B"), true, false);
    else if (name == u"fontStyle_Itality")
        drawLetter(p, QStringLiteral("I"), false, true);
    else if (name == u"w_icon")
        drawLetter(p, QStringLiteral("W"), false, false);
    else if (name == u"h_icon")
        drawLetter(p, QStringLiteral("H"), false, false);
    else if (name == u"fontAlign_justify")
        for (int y = 10; y <= 30; y += 10)
            p.drawLine(6, y, 34, y);
    else if (name == u"sync_Change_lock" || name == u"sync_Change_unlock")
        drawLock(p, name == u"sync_Change_lock");
    else if (name == u"flipVertical" || name == u"flipHorizontal")
        drawFlip(p, name == u"flipVertical");
    else if (name == u"toolbar_more")
        for (int x = 10; x <= 30; x += 10)
            p.drawEllipse(QPointF(x, 20), 1.5, 1.5);
    else if (name == u"ZQNImageNameListViewPopFontSizeZoomOut" || name == u"ZQNImageNameListViewPopFontSizeZoomIn") {
        // Zooming in gets the bigger letter, and the extra upright stroke turns the minus into a
        // plus.
        const bool larger = name.endsWith(u"In");
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(larger ? 24 : 18);
        p.setFont(font);
        p.drawText(QRect(2, 4, 26, 34), Qt::AlignCenter, QStringLiteral("A"));
        p.drawLine(28, 12, 36, 12);
        if (larger)
            p.drawLine(32, 8, 32, 16);
    } else if (name == u"ZQNImageNamePopLinkBack") {
        p.drawLine(QPointF(23, 11), QPointF(15, 20));
        p.drawLine(QPointF(15, 20), QPointF(23, 29));
    } else if (name == u"ZQNImageNamePopLinkGo") {
        p.drawLine(11, 20, 29, 20);
        p.drawLine(22, 13, 29, 20);
        p.drawLine(22, 27, 29, 20);
    } else if (name == u"ZQNImageNameListViewPopPane") {
        p.drawRoundedRect(QRectF(7, 9, 26, 22), 3, 3);
        p.drawLine(24, 9, 24, 31);
    } else if (name == u"ZQNImageNameContentCropRest") {
        // drawArc counts in sixteenths of a degree: 270 degrees counterclockwise from the top
        // leaves the upper right quarter open, and the arrowhead sits at the start, (20, 9).
        p.drawArc(QRectF(9, 9, 22, 22), 90 * 16, 270 * 16);
        p.drawLine(20, 9, 25, 5);
        p.drawLine(20, 9, 25, 13);
    } else if (name == u"ZQNImageNameContentCropSure") {
        QPainterPath tick;
        tick.moveTo(9, 21);
        tick.lineTo(17, 29);
        tick.lineTo(31, 12);
        p.drawPath(tick);
    } else if (name == u"ZQNImageNameContentCrop") {
        p.drawLine(13, 6, 13, 27);
        p.drawLine(13, 27, 34, 27);
        p.drawLine(6, 13, 27, 13);
        p.drawLine(27, 13, 27, 34);
    } else if (name == u"ZQNImageNameContentReplace") {
        p.drawLine(9, 15, 29, 15);
        p.drawLine(25, 10, 30, 15);
        p.drawLine(11, 25, 31, 25);
        p.drawLine(15, 30, 10, 25);
    } else if (name == u"ZQNImageNameContentExtract") {
        p.drawRoundedRect(QRectF(8, 16, 24, 17), 3, 3);
        p.drawLine(20, 6, 20, 24);
        p.drawLine(15, 11, 20, 6);
        p.drawLine(25, 11, 20, 6);
    } else
        return QImage();
    // The painter is ended first so that the image is not returned while it is still being painted
    // on.
    p.end();
    return image;
}

}  // namespace

QImage image(const QString& name)
{
    // The floating toolbar's names for pictures the panels already have.
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("ZQNImageNameContentBold"), QStringLiteral("fontStyle_bold")},
        {QStringLiteral("ZQNImageNameContentItalic"), QStringLiteral("fontStyle_Itality")},
        {QStringLiteral("ZQNImageNameContentHorMirr"), QStringLiteral("flipHorizontal")},
        {QStringLiteral("ZQNImageNameContentVerMirr"), QStringLiteral("flipVertical")},
        {QStringLiteral("ZQNImageNameContentRotateLeft"), QStringLiteral("pageEdit_rotateLeft")},
        {QStringLiteral("ZQNImageNameContentRotateRight"), QStringLiteral("pageEdit_rotateRight")},
        {QStringLiteral("ZQNImageNameListViewPopAlightLeft"), QStringLiteral("fontAlign_left")},
        {QStringLiteral("ZQNImageNameListViewPopAlightCenter"), QStringLiteral("fontAlign_center")},
        {QStringLiteral("ZQNImageNameListViewPopAlightRight"), QStringLiteral("fontAlign_right")},
        {QStringLiteral("ZQNImageNameListViewPopAlightJustified"), QStringLiteral("fontAlign_justify")},
        {QStringLiteral("ZQNImageNameObjectPopAlightLeft"), QStringLiteral("alignLeft")},
    };
    // A name without an alias passes through unchanged. ZQNImageNameContentBold becomes
    // fontStyle_bold and is drawn here, while ZQNImageNameContentRotateLeft becomes
    // pageEdit_rotateLeft, which drawn() does not know, so the shared image of that translated
    // name is used.
    const QString own = aliases.value(name, name);
    // Drawn once per control when a panel is made; the shared images keep their own cache.
    const QImage mine = drawn(own);
    return mine.isNull() ? ZQPanelImages::image(own) : mine;
}

}  // namespace ZQContentEditImages
