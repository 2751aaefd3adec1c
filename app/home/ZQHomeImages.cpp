/*
 * Draws the home screen's icons in code and hands them out by name through homeImage. Most go
 * through drawn, which sets up a transparent picture and scales the painter, so the shape helpers
 * work in a fixed 24-unit square whatever size is asked for. The lock page is the exception, as it
 * fills the whole rectangle. Tool and service icons come from a table of names, colours and
 * letters, and a name that matches nothing gives a null image.
 */
#include "home/ZQHomeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace {

// Gray serves the idle icons, light gray the disabled bin and the lock page's border, and the
// accent colour the active or pressed ones.
const QColor kGray(0x80, 0x80, 0x80);
const QColor kLightGray(0xc8, 0xc8, 0xc8);
const QColor kAccent(0x27, 0x73, 0xeb);

// A transparent picture of the size, drawn in a 24-unit square centred in it.
QImage drawn(const QSizeF& size, const std::function<void(QPainter&)>& draw)
{
    // The minimum of 1 by 1 keeps an empty size from making a null image, which QPainter cannot
    // paint on.
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale and the rest is split evenly. A 48 by 24 picture gives side
    // 24, a shift of 12 to the right and scale 1; a 16 by 16 one gives no shift and scale 2/3.
    const qreal side = std::min(size.width(), size.height());
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side / 24, side / 24);
    draw(painter);
    return image;
}

// The ground and border are drawn in the picture's own units, and after that the painter is moved
// and scaled for the lock. That change is not undone, so nothing else should be drawn with this
// painter afterwards without a restore.
void lockPage(QPainter& painter, const QSizeF& size)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor(0xf2, 0xf3, 0xf5));
    painter.setPen(QPen(kLightGray, 2));
    // The inset of 1 keeps the 2-wide border fully inside the picture.
    painter.drawRect(QRectF(QPointF(1, 1), size - QSizeF(2, 2)));
    // The lock takes a third of the shorter side: on 90 by 120 its square is 30 wide, starts at
    // (30, 45) and is scaled by 1.25.
    const qreal side = std::min(size.width(), size.height()) / 3;
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side / 24, side / 24);
    painter.setPen(QPen(kGray, 2.4));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half of the ellipse. It ends at y = 8, where the two straight legs take over down to
    // the body at y = 11.
    painter.drawArc(QRectF(7, 2, 10, 12), 0, 180 * 16);
    painter.drawLine(QPointF(7, 8), QPointF(7, 11));
    painter.drawLine(QPointF(17, 8), QPointF(17, 11));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGray);
    painter.drawRoundedRect(QRectF(4, 11, 16, 12), 2, 2);
}

void grid(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Squares of 6 at 5 and 13 cover 5 to 11 and 13 to 19, which leaves a gap of 2 and equal
    // margins of 5.
    for (qreal x : {5.0, 13.0})
        for (qreal y : {5.0, 13.0})
            painter.drawRoundedRect(QRectF(x, y, 6, 6), 1, 1);
}

void lines(QPainter& painter, const QColor& color)
{
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {7.0, 12.0, 17.0})
        painter.drawLine(QPointF(5, y), QPointF(19, y));
}

// The line at y = 7 is the lid, the three short strokes above it the handle, and the two upright
// lines the ribs of the body.
void bin(QPainter& painter, const QColor& color)
{
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(5, 7), QPointF(19, 7));
    painter.drawLine(QPointF(10, 7), QPointF(10.5, 4.5));
    painter.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
    painter.drawLine(QPointF(13.5, 4.5), QPointF(14, 7));
    painter.drawRoundedRect(QRectF(7, 7, 10, 13), 1.5, 1.5);
    painter.drawLine(QPointF(10.5, 10), QPointF(10.5, 17));
    painter.drawLine(QPointF(13.5, 10), QPointF(13.5, 17));
}

// A tile of its colour with the letters on it, for the tool and service icons.
QImage letterTile(const QSizeF& size, const QColor& color, const QString& letters)
{
    return drawn(size, [color, letters](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(1, 1, 22, 22), 6, 6);
        QFont font = p.font();
        // Three letters such as "OCR" need the smaller type to fit the tile. The sizes are in the
        // 24-unit square, so 9 becomes 18 pixels in a 48-pixel icon.
        font.setPixelSize(letters.size() > 2 ? 7 : 9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 1, 22, 22), Qt::AlignCenter, letters);
    });
}

// With down set, left is ignored. The left and right shapes mirror each other about x = 12, with
// their tips at 8 and 16.
void chevron(QPainter& p, const QColor& color, bool down, bool left)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (down) {
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}));
        return;
    }
    if (left)
        p.drawPolyline(QPolygonF({QPointF(14, 6), QPointF(8, 12), QPointF(14, 18)}));
    else
        p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(16, 12), QPointF(10, 18)}));
}

void arrow(QPainter& p, const QColor& color, bool left)
{
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft is the same both ways; only the head changes ends, with its barbs 5 units behind
    // the tip.
    const qreal tip = left ? 5 : 19;
    const qreal back = left ? 10 : 14;
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    p.drawPolyline(QPolygonF({QPointF(back, 7), QPointF(tip, 12), QPointF(back, 17)}));
}

struct Tile {
    const char* name;
    // Written as 0xAARRGGBB. The lookup keeps the alpha byte, so a new entry needs the leading ff
    // to be opaque.
    QRgb color;
    const char* letters;
};

constexpr Tile kTiles[] = {
    {"ZQNImageNameQuickToolBatch", 0xff2773eb, "B"}, {"ZQNImageNameQuickToolMerge", 0xff7b4de6, "M"},
    {"ZQNImageNameQuickToolImageToPDF", 0xff16a870, "IMG"}, {"ZQNImageNameQuickToolOCR", 0xffe8821c, "OCR"},
    {"ZQNImageNameQuickToolConvert", 0xff0f9bd8, "C"}, {"ZQNImageNameQuickToolToWord", 0xff2b5fd9, "W"},
    {"ZQNImageNameQuickToolToExcel", 0xff1e8e4e, "X"}, {"ZQNImageNameQuickToolCompress", 0xffd9435b, "Z"},
    {"ZQNImageNameQuickToolToPPT", 0xffe0622c, "P"}, {"ZQNImageNameQuickToolSecurity", 0xff5b6b82, "S"},
    {"ZQNImageNameQuickToolCompare", 0xff8a55d8, "VS"}, {"ZQNImageNameQuickToolWater", 0xff2aa3b5, "WM"},
    {"ZQNImageNameQuickToolInsert", 0xff3a86f0, "+"}, {"ZQNImageNameQuickToolExtra", 0xffc0569b, "EX"},
    {"ZQNImageNameQuickToolDigitalSignature", 0xff4a5bd6, "ID"}, {"ZQNImageNameQuickToolPrint", 0xff596273, "PR"},
    {"ZQNImageNameQuickToolSign", 0xff12a17c, "SG"}, {"adminConsole", 0xff2773eb, "AC"},
    {"Onpremisedeployment", 0xff16a870, "SH"}, {"SingleSign-on", 0xff7b4de6, "SSO"},
    {"MultipletypesofInstallers", 0xffe8821c, "PKG"}, {"solutions", 0xff0f9bd8, "CS"}, {"Business", 0xffd9435b, "BF"},
};

}  // namespace

// Names are compared exactly and with case, apart from the "orloGuide_arrow_right_" group, which
// is matched by its prefix. Each call draws the picture anew; nothing is cached.
QImage homeImage(const QString& name, const QSizeF& size)
{
    if (name == QLatin1String("file_lock")) {
        QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        lockPage(painter, size);
        return image;
    }
    if (name == QLatin1String("item_Folder"))
        return drawn(size, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf5, 0xb8, 0x2e));
            QPainterPath back;
            back.addRoundedRect(QRectF(2, 4, 20, 16), 2, 2);
            p.drawPath(back);
            // The lighter front starts 4 units lower than the back, so a strip of the darker
            // colour stays visible along the top.
            p.setBrush(QColor(0xfb, 0xcf, 0x5a));
            p.drawRoundedRect(QRectF(2, 8, 20, 12), 2, 2);
        });
    if (name == QLatin1String("file_thumb") || name == QLatin1String("file_thumb_active")) {
        const QColor color = name.endsWith(QLatin1String("_active")) ? kAccent : kGray;
        return drawn(size, [color](QPainter& p) { grid(p, color); });
    }
    if (name == QLatin1String("file_list") || name == QLatin1String("file_list_active")) {
        const QColor color = name.endsWith(QLatin1String("_active")) ? kAccent : kGray;
        return drawn(size, [color](QPainter& p) { lines(p, color); });
    }
    if (name == QLatin1String("file_delete") || name == QLatin1String("file_delete_dis")) {
        const QColor color = name.endsWith(QLatin1String("_dis")) ? kLightGray : kGray;
        return drawn(size, [color](QPainter& p) { bin(p, color); });
    }
    if (name == QLatin1String("filelist_more"))
        return drawn(size, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kGray);
            for (qreal x : {6.0, 12.0, 18.0})
                p.drawEllipse(QPointF(x, 12), 1.6, 1.6);
        });
    for (const Tile& tile : kTiles)
        if (name == QLatin1String(tile.name))
            return letterTile(size, QColor::fromRgba(tile.color), QString::fromLatin1(tile.letters));
    if (name == QLatin1String("arrowDown_black") || name == QLatin1String("arrowDown_press"))
        return drawn(size, [name](QPainter& p) { chevron(p, name.endsWith(QLatin1String("press")) ? kAccent : kGray, true, false); });
    if (name == QLatin1String("homeQuick_collapse") || name == QLatin1String("homeQuick_expand")) {
        const bool up = name.endsWith(QLatin1String("collapse"));
        return drawn(size, [up](QPainter& p) {
            if (up) {
                // The shift and the negative scale turn y into 24 - y: the tip of the down chevron
                // moves from 15 to 9, so it points up.
                p.translate(0, 24);
                p.scale(1, -1);
            }
            chevron(p, kGray, true, false);
        });
    }
    if (name == QLatin1String("orloGuide_arrowLeft") || name == QLatin1String("orloGuide_arrowRight")) {
        const bool left = name.endsWith(QLatin1String("Left"));
        return drawn(size, [left](QPainter& p) { chevron(p, kGray, false, left); });
    }
    // Any ending is accepted here. One with "login" in it makes the arrow gray, and a final "_RTL"
    // turns it left, so "orloGuide_arrow_right_login_RTL" is a gray arrow to the left.
    if (name.startsWith(QLatin1String("orloGuide_arrow_right_"))) {
        const bool left = name.endsWith(QLatin1String("_RTL"));
        const QColor color = name.contains(QLatin1String("login")) ? kGray : kAccent;
        return drawn(size, [color, left](QPainter& p) { arrow(p, color, left); });
    }
    if (name == QLatin1String("cardPDFTool_More"))
        return drawn(size, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kGray);
            for (qreal y : {7.0, 12.0, 17.0})
                for (qreal x : {9.0, 15.0})
                    p.drawEllipse(QPointF(x, y), 1.4, 1.4);
        });
    if (name == QLatin1String("quickTools_setting"))
        return drawn(size, [](QPainter& p) {
            p.setPen(QPen(kGray, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12, 12), 3, 3);
            // Eight teeth, 45 degrees apart, run from the ring at radius 6 out to 8.5. Saving and
            // restoring the painter keeps the shifts and turns from adding up from one tooth to
            // the next.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(12, 12);
                p.rotate(45 * i);
                p.drawLine(QPointF(0, 6), QPointF(0, 8.5));
                p.restore();
            }
            p.drawEllipse(QPointF(12, 12), 6, 6);
        });
    // Callers can recognise an unknown name by isNull() on the result.
    return {};
}
