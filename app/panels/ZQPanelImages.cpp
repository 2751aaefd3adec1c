/*
 * Turns an icon name into an image and remembers the result for the life of the process. image()
 * looks in its cache, then among the shipped resources, and falls back to drawn(), which picks a
 * picture by the name's prefix or full text. Names for line endings and notes go on to drawEnding
 * and drawNote, which paint with the pen that drawn() has set up.
 */
#include "panels/ZQPanelImages.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace ZQPanelImages {

namespace {

constexpr int kSide = 40;  // drawn at twice the 20-point icon size; the views scale it down
const QColor kInk(0x80, 0x82, 0x88);

// An unknown kind adds nothing to the path, which leaves a plain line.
void drawEnding(QPainter& p, const QString& kind, bool right)
{
    // The line runs across; the ending sits at its right end (mirrored for a start image).
    if (!right) {
        // Together these map x to 40 - x, so the ending drawn at 34 appears at 6.
        p.translate(kSide, 0);
        p.scale(-1, 1);
    }
    const qreal y = kSide / 2.0, end = 34;
    // A slash or butt needs the line to reach the end itself; for the others it stops at 32, so
    // its round cap, 1.5 beyond, stays behind the tip at 34.
    p.drawLine(QPointF(6, y), QPointF(kind == u"Slash" || kind == u"Butt" ? end : end - 2, y));
    QPainterPath path;
    if (kind == u"Arrow_open" || kind == u"Arrow_close") {
        path.moveTo(end - 10, y - 7);
        path.lineTo(end, y);
        path.lineTo(end - 10, y + 7);
        if (kind == u"Arrow_close") {
            // Closing adds the third edge; the fill is then outlined by the drawPath call at the
            // end.
            path.closeSubpath();
            p.fillPath(path, kInk);
        }
    } else if (kind == u"Open_arrow" || kind == u"Close_arrow") {
        path.moveTo(end, y - 7);
        path.lineTo(end - 10, y);
        path.lineTo(end, y + 7);
        if (kind == u"Close_arrow") {
            path.closeSubpath();
            p.fillPath(path, kInk);
        }
    } else if (kind.compare(u"Square", Qt::CaseInsensitive) == 0) {
        path.addRect(end - 10, y - 5, 10, 10);
    } else if (kind == u"Oval") {
        path.addEllipse(QPointF(end - 5, y), 5, 5);
    } else if (kind == u"Diamond") {
        path.moveTo(end - 12, y);
        path.lineTo(end - 6, y - 6);
        path.lineTo(end, y);
        path.lineTo(end - 6, y + 6);
        path.closeSubpath();
    } else if (kind == u"Butt") {
        path.moveTo(end, y - 7);
        path.lineTo(end, y + 7);
    } else if (kind == u"Slash") {
        // The stroke runs from (28, 27) to (36, 13), crossing the line near its end.
        path.moveTo(end - 6, y + 7);
        path.lineTo(end + 2, y - 7);
    }
    p.drawPath(path);
}

// The number is the one in the image name, not an icon type. Numbers without a case, such as 6 or
// the 0 of an unreadable suffix, draw the caret.
void drawNote(QPainter& p, int number)
{
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    const QRectF box(6, 6, 28, 28);
    switch (number) {
    case 1: {  // comment: a speech bubble
        QPainterPath bubble;
        bubble.addRoundedRect(6, 7, 28, 20, 5, 5);
        // The tail begins and ends on the bubble's lower edge, 7 + 20 = 27, so it needs no closing
        // line.
        bubble.moveTo(12, 27);
        bubble.lineTo(10, 34);
        bubble.lineTo(19, 27);
        p.drawPath(bubble);
        break;
    }
    case 2:  // note: a page with lines
        p.drawRect(9, 5, 22, 30);
        for (int y = 13; y <= 27; y += 7)
            p.drawLine(13, y, 27, y);
        break;
    case 3:  // key
        p.drawEllipse(QPointF(13, 20), 6, 6);
        p.drawLine(19, 20, 34, 20);
        p.drawLine(30, 20, 30, 26);
        p.drawLine(25, 20, 25, 25);
        break;
    case 4:
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    case 5:
        p.drawText(box, Qt::AlignCenter, QString(QChar(0x00B6)));
        break;
    case 7:  // new paragraph
        // Widening the box by 4 on the left moves its centre from 20 to 18, making room for the
        // plus sign around (28, 13).
        p.drawText(box.adjusted(-4, 0, 0, 0), Qt::AlignCenter, QString(QChar(0x00B6)));
        p.drawLine(28, 8, 28, 18);
        p.drawLine(23, 13, 33, 13);
        break;
    default: {  // insert: a caret
        QPainterPath caret;
        caret.moveTo(8, 30);
        caret.lineTo(20, 10);
        caret.lineTo(32, 30);
        p.drawPath(caret);
        break;
    }
    }
}

QImage drawn(const QString& name)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (name == u"lineStyle_solid") {
        p.drawLine(6, 20, 34, 20);
    } else if (name == u"lineStyle_dash") {
        // Flat caps keep the gaps open; round ones would lengthen each dash by 1.5 at both ends.
        p.setPen(QPen(kInk, 3, Qt::DashLine, Qt::FlatCap));
        p.drawLine(4, 20, 36, 20);
    } else if (name.startsWith(u"fontAlign_")) {
        const int widths[] = {28, 18, 28, 14};
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i], y = 9 + i * 7;
            // For the second bar, 18 wide, x is 6 for left, 34 - 18 = 16 for right and (40 - 18) /
            // 2 = 11 for other names.
            const int x = name.endsWith(u"left") ? 6 : name.endsWith(u"right") ? 34 - w : (kSide - w) / 2;
            p.drawLine(x, y, x + w, y);
        }
    } else if (name.startsWith(u"note_")) {
        drawNote(p, name.mid(5).toInt());
    } else if (name == u"arrowType_line") {
        p.drawLine(6, 20, 34, 20);
    } else if (name.startsWith(u"arrowType_left_") || name.startsWith(u"arrowType_right_")) {
        const bool right = name.startsWith(u"arrowType_right_");
        // Skips the prefix, 16 characters for right and 15 for left, so "arrowType_right_Oval"
        // passes "Oval".
        drawEnding(p, name.mid(right ? 16 : 15), right);
    } else if (name == u"TPDFListViewImageNameNoteDelete") {
        p.drawRect(11, 12, 18, 22);
        p.drawLine(8, 12, 32, 12);
        p.drawLine(16, 8, 24, 8);
    } else {
        return QImage();
    }
    p.end();
    return image;
}

}  // namespace

QImage image(const QString& name)
{
    static QHash<QString, QImage> cache;
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    const QString shipped = QStringLiteral(":/toolbar/images/%1.png").arg(name);
    // A shipped image wins over a drawn one. The null image of an unknown name is cached too, so
    // it isn't looked up again.
    QImage made = QFile::exists(shipped) ? QImage(shipped) : drawn(name);
    cache.insert(name, made);
    return made;
}

}  // namespace ZQPanelImages
