#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>

// The cursors of content editing, each made once from an image of the kit's resources with its
// hot spot at (8, 8). Names say where the handle sits on screen. GUI thread only.
class TPDFEditCursors {
public:
    static QCursor resizeDiagonalMinXMinYCursor();
    static QCursor resizeDiagonalMinXMidYCursor();
    static QCursor resizeDiagonalMinXMaxYCursor();
    static QCursor resizeDiagonalMidXMinYCursor();
    static QCursor resizeDiagonalMidXMaxYCursor();
    static QCursor resizeDiagonalMaxXMinYCursor();
    static QCursor resizeDiagonalMaxXMidYCursor();
    static QCursor resizeDiagonalMaxXMaxYCursor();
    static QCursor resizeDiagonalAddImageCursor();
    // The add-text image's shape filled with the colour; made again only for another colour.
    static QCursor resizeDiagonalAddTextCursor(const QColor& color);

    // The image's silhouette in the colour, its coverage kept.
    static QImage changeImageColor(const QImage& image, const QColor& color);
};
