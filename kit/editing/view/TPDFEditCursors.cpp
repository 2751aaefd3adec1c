/*
 * Builds editing cursors from resource images on first use and hands out copies of the kept ones.
 * The fixed cursors come from one macro, while the add-text cursor is tinted by changeImageColor
 * and cached for a single colour. Both ways share resourceImage and cursorFromImage, so they get
 * the same hot spot.
 */
#include "editing/view/TPDFEditCursors.h"

#include <QPainter>
#include <QPixmap>

#include <optional>

namespace {

constexpr int kHotSpot = 8;

QImage resourceImage(const char* name)
{
    return QImage(QStringLiteral(":/kit/TPDFListViewImageNameCursors%1.png").arg(QLatin1String(name)));
}

QCursor cursorFromImage(const QImage& image) { return QCursor(QPixmap::fromImage(image), kHotSpot, kHotSpot); }

}  // namespace

// Each expansion has its own static pointer: the first call loads the image, later calls copy the
// cursor. The object is never deleted, so no destructor runs at exit.
#define TPDF_EDIT_CURSOR(Method, Image)                                                                          \
    QCursor TPDFEditCursors::Method()                                                                            \
    {                                                                                                            \
        static const QCursor* cursor = new QCursor(cursorFromImage(resourceImage(Image)));                      \
        return *cursor;                                                                                          \
    }

TPDF_EDIT_CURSOR(resizeDiagonalMinXMinYCursor, "LeftMin")
TPDF_EDIT_CURSOR(resizeDiagonalMinXMidYCursor, "LeftMid")
TPDF_EDIT_CURSOR(resizeDiagonalMinXMaxYCursor, "LeftMax")
TPDF_EDIT_CURSOR(resizeDiagonalMidXMinYCursor, "BottomMid")
TPDF_EDIT_CURSOR(resizeDiagonalMidXMaxYCursor, "TopMid")
TPDF_EDIT_CURSOR(resizeDiagonalMaxXMinYCursor, "RightMin")
TPDF_EDIT_CURSOR(resizeDiagonalMaxXMidYCursor, "RightMid")
TPDF_EDIT_CURSOR(resizeDiagonalMaxXMaxYCursor, "RightMax")
TPDF_EDIT_CURSOR(resizeDiagonalAddImageCursor, "AddImage")

#undef TPDF_EDIT_CURSOR

QCursor TPDFEditCursors::resizeDiagonalAddTextCursor(const QColor& color)
{
    // Kept for the life of the process: cursors must not be freed after the application.
    static std::optional<QCursor>& cursor = *new std::optional<QCursor>;
    static QColor madeWith;
    // Only the last colour is remembered, so switching between two colours rebuilds the cursor at
    // each switch.
    if (cursor && madeWith == color)
        return *cursor;
    madeWith = color;
    // Recolouring keeps only the coverage, so the current cursor's image serves as well as the
    // resource's.
    const QImage source = cursor ? cursor->pixmap().toImage() : resourceImage("AddText");
    cursor = cursorFromImage(changeImageColor(source, color));
    return *cursor;
}

QImage TPDFEditCursors::changeImageColor(const QImage& image, const QColor& color)
{
    QImage tinted(image.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    // SourceAtop keeps the alpha already drawn: under an opaque colour a half-covered edge pixel
    // takes the new colour but stays half covered, and empty pixels stay empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(0, 0), image.size()), color);
    painter.end();
    return tinted;
}
