// Every cursor of the page view on one sheet, to look at: cursor_sheet_demo out.png
#include "pdfview/TPDFListViewCursors.h"

#include <QApplication>
#include <QPainter>

#include <functional>
#include <vector>

namespace {

// Supplies the stamp cursor with a fixed picture, whatever texts it is asked for, so the sheet
// needs no stored stamp.
class Stamp : public TPDFListViewStampSource {
public:
    QImage stampPreImageWithSelfText(const QString&, const QString&) const override
    {
        QImage image(300, 150, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before anything is drawn on it.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 30, 30), 8));
        // The pen is 8 wide and lies half outside the rectangle, so the inset of 6 leaves 2 pixels
        // free at each edge of the picture.
        p.drawRoundedRect(QRectF(6, 6, 288, 138), 20, 20);
        p.setFont(QFont("Sans", 48, QFont::Bold));
        p.setPen(QColor(200, 30, 30));
        p.drawText(image.rect(), Qt::AlignCenter, "APPROVED");
        return image;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any cursor, pixmap or font is made.
    QApplication app(argc, argv);
    using C = TPDFListViewCursors;
    const Stamp stamp;
    // Holds functions rather than cursors: each cursor is made only when its cell is drawn, and
    // those that take an argument are wrapped in a lambda. The order here is the order on the
    // sheet. The last entry refers to the stamp above, which therefore has to live as long as this
    // list.
    const std::vector<std::pair<const char*, std::function<QCursor()>>> cursors = {
        {"MinXMinY", &C::resizeDiagonalMinXMinYCursor}, {"MidXMinY", &C::resizeDiagonalMidXMinYCursor},
        {"MaxXMinY", &C::resizeDiagonalMaxXMinYCursor}, {"MinXMidY", &C::resizeDiagonalMinXMidYCursor},
        {"MaxXMaxY", &C::resizeDiagonalMaxXMaxYCursor}, {"MidXMaxY", &C::resizeDiagonalMidXMaxYCursor},
        {"MinXMaxY", &C::resizeDiagonalMinXMaxYCursor}, {"MaxXMidY", &C::resizeDiagonalMaxXMidYCursor},
        {"MinXMinY 30°", [] { return C::resizeDiagonalMinXMinYCursorWithAngle(30); }},
        {"move", &C::resizeDiagonalDragCursor}, {"45", &C::resizeDiagonal45Cursor},
        {"135", &C::resizeDiagonal135Cursor}, {"zoom in", &C::zoomInCursor}, {"zoom out", &C::zoomOutCursor},
        {"link target", &C::linkDestinationCursor}, {"text", &C::textNoteCursor}, {"note", &C::anchoredNoteCursor},
        {"link", &C::linkNoteCursor}, {"ellipse", &C::circleNoteCursor}, {"rectangle", &C::squareNoteCursor},
        {"arrow", &C::arrowNoteCursor}, {"line", &C::lineNoteCursor}, {"highlight", &C::highlightNoteCursor},
        {"underline", &C::underlineNoteCursor}, {"strike-out", &C::strikeOutNoteCursor},
        {"squiggly", &C::squigglyNoteCursor}, {"ink", &C::inkNoteCursor},
        {"radio", [] { return C::radioFormCursor(1); }}, {"check", [] { return C::checkFormCursor(1); }},
        {"text field", [] { return C::textFieldFormCursor(1); }}, {"list", [] { return C::listBoxFormCursor(1); }},
        {"combo", [] { return C::comboBoxFormCursor(1); }}, {"button", [] { return C::actionButtonFormCursor(1); }},
        {"signature", [] { return C::signatureFormCursor(1); }}, {"dot", [] { return C::dotSelfSignCursor(1); }},
        {"round rect", [] { return C::circelSelfSignCursor(1); }}, {"form line", [] { return C::lineSelfSignCursor(1); }},
        {"tick", [] { return C::tureSelfSignCursor(1); }}, {"cross", [] { return C::falseSelfSignCursor(1); }},
        {"date", [] { return C::dateSelfSignCursor(1); }}, {"fill text", [] { return C::textSelfSignCursor(1); }},
        {"eraser", [] { return C::inkEraserNoteCursor(1); }}, {"stamp", [&] { return C::stampNoteCursor(1, &stamp); }},
    };
    // Adding columns - 1 before dividing rounds the rows up, so a last row that is only partly
    // filled still gets its space.
    const int cell = 170, columns = 8, rows = int(cursors.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
    sheet.fill(QColor(225, 228, 232));
    QPainter p(&sheet);
    for (size_t i = 0; i < cursors.size(); ++i) {
        // Fills row by row: entry 10 goes to column 2 of row 1, at (340, 170).
        const QRect box(int(i % columns) * cell, int(i / columns) * cell, cell, cell);
        const QCursor cursor = cursors[i].second();
        QPixmap pixmap = cursor.pixmap();
        // Shown at four pixels per point: twice the cursor's own pixels.
        const QSizeF size = pixmap.deviceIndependentSize() * 4;
        // Centres the picture: one 96 wide starts (170 - 96) / 2 = 37 from the cell's left edge.
        // The limits of 160 and 130 keep it inside the cell and leave the bottom for the name.
        const QRectF at(box.left() + (cell - std::min(size.width(), 160.0)) / 2, box.top() + 8,
                        std::min(size.width(), 160.0), std::min(size.height(), 130.0));
        // Without smoothing the enlarged pixels stay sharp squares, so they can be judged one by
        // one.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Done only after the size was taken, since that depends on the ratio: 48 pixels at a
        // ratio of 2 are 24 points and are drawn 96 wide, but would come out as 192 at a ratio of
        // 1.
        pixmap.setDevicePixelRatio(1);
        p.drawPixmap(at, pixmap, QRectF(pixmap.rect()));
        // The hot spot.
        const QPointF hot = at.topLeft() + QPointF(cursor.hotSpot()) * 4;
        p.setPen(QPen(Qt::magenta, 1));
        p.drawLine(hot - QPointF(4, 0), hot + QPointF(4, 0));
        p.drawLine(hot - QPointF(0, 4), hot + QPointF(0, 4));
        p.setPen(Qt::black);
        p.drawText(box.adjusted(2, 0, -2, -4), Qt::AlignHCenter | Qt::AlignBottom, cursors[i].first);
    }
    p.end();
    // Qt takes the image format from the name's suffix; a name without a known one, or a path that
    // cannot be written, makes the program return 1.
    return sheet.save(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("cursor-sheet.png")) ? 0 : 1;
}
