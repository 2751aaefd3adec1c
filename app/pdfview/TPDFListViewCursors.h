#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

// What a stamp or saved signature being placed shows under the pointer. The stamp objects of
// the stamp library answer it; until then callers hand any source of a preview picture.
class TPDFListViewStampSource {
public:
    virtual ~TPDFListViewStampSource() = default;
    // The stamp as it will look, without the user's own text or detail; null when it has none.
    virtual QImage stampPreImageWithSelfText(const QString& text, const QString& detail) const = 0;
};

// Every cursor the page view shows, and the images they are drawn from. Images carry their size
// in points (device-independent size) and are drawn at twice that in pixels; hot spots are in
// points from the top-left corner. Cached cursors are handed out again until their slot is
// emptied: the tinted ones when a setting changes, the scale-dependent ones when a view's scale
// changes. Main thread only.
class TPDFListViewCursors {
public:
    using DrawingHandler = std::function<void(QPainter*, const QRectF&)>;

    // --- images ---
    // One bitmap of size × scale pixels drawn by the handler in points (y down).
    static QImage bitmapPDFListViewImageWithSize(const QSizeF& size, double scale, const DrawingHandler& handler);
    // The same at twice the size in pixels: the sharp form of the picture on every screen.
    static QImage bitmapImageWithSize(const QSizeF& size, const DrawingHandler& handler);
    static QImage cursorImageWithSize(const QSizeF& size, const DrawingHandler& handler)
    {
        return bitmapImageWithSize(size, handler);
    }
    // Draws "ResizeDiagonal45Cursor", "ResizeDiagonal135Cursor", "ZoomInCursor" and
    // "ZoomOutCursor" and registers them by name; called once at start, again does nothing.
    static void makePDFListViewCursorImages();
    // A copy of the catalogue image of the name (drawn images first, then the app's glyphs);
    // null when there is none.
    static QImage imageNamed(const QString& name);
    // Every non-transparent pixel takes the colour; transparent pixels stay.
    static void changeImageColorWithColor(QImage& image, const QColor& color);
    // A 160 × 80 colour well: a black-framed swatch and a triangle beside it.
    static QImage imageCustomColor(const QColor& color);
    // The colour through the image as a mask, with the image and the frame multiplied over it,
    // at four times the image's size.
    static QImage colorWithImage(const QImage& image, const QImage& frameImage, const QColor& color);

    // The system cursors' pictures, drawn here (the platform gives none) with their hot spots.
    static QImage systemArrowImage();
    static QImage systemIBeamImage();
    static QImage systemCrosshairImage();
    static QPointF arrowHotSpot() { return QPointF(1, 1); }

    // A glyph below a system cursor, right-aligned: on the crosshair (28 × 40), the I-beam
    // (28 × 35) and the arrow (28 × 40).
    static QImage chairCursorImage(const QImage& glyph);
    static QImage IBeamCursorImage(const QImage& glyph);
    static QImage arrowCursorImage(const QImage& glyph);
    // Factor 0 counts as 1 and a side of 0 as 10.
    static QImage scaleImage(const QImage& image, double scaleFactor);
    // Counter-clockwise for positive degrees, in a picture that holds the turned one; an angle of
    // no size gives the image itself.
    static QImage rotateImage(const QImage& image, double angle);

    // --- cache invalidation ---
    // Both observers are registered once, on first use; the handlers empty the slots.
    static void addObserverForUserDefault();
    static void addObserverForScaleChanged();
    static void defaultsChanged();
    static void scaleChanged();
    static void clearStampCursor();

    // --- resize, move and zoom ---
    static QCursor resizeDiagonalMinXMinYCursor();
    static QCursor resizeDiagonalMidXMinYCursor();
    static QCursor resizeDiagonalMaxXMinYCursor();
    static QCursor resizeDiagonalMinXMidYCursor();
    static QCursor resizeDiagonalMaxXMaxYCursor();
    static QCursor resizeDiagonalMidXMaxYCursor();
    static QCursor resizeDiagonalMinXMaxYCursor();
    static QCursor resizeDiagonalMaxXMidYCursor();
    // Turned by the annotation's angle; made anew on each call.
    static QCursor resizeDiagonalMinXMinYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMidXMinYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMaxXMinYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMinXMidYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMaxXMaxYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMidXMaxYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMinXMaxYCursorWithAngle(double angle);
    static QCursor resizeDiagonalMaxXMidYCursorWithAngle(double angle);
    static QCursor resizeDiagonalDragCursor();
    static QCursor resizeDiagonal45Cursor();
    static QCursor resizeDiagonal135Cursor();
    static QCursor zoomInCursor();
    static QCursor zoomOutCursor();
    static QCursor linkDestinationCursor();

    // --- tool cursors ---
    static QCursor textNoteCursor();
    static QCursor anchoredNoteCursor();
    static QCursor linkNoteCursor();
    static QCursor circleNoteCursor();
    static QCursor squareNoteCursor();
    static QCursor arrowNoteCursor();
    static QCursor lineNoteCursor();
    static QCursor highlightNoteCursor();
    static QCursor underlineNoteCursor();
    static QCursor strikeOutNoteCursor();
    static QCursor squigglyNoteCursor();
    static QCursor inkNoteCursor();
    static QCursor radioFormCursor(double scale);
    static QCursor checkFormCursor(double scale);
    static QCursor textFieldFormCursor(double scale);
    static QCursor listBoxFormCursor(double scale);
    static QCursor comboBoxFormCursor(double scale);
    static QCursor actionButtonFormCursor(double scale);
    static QCursor signatureFormCursor(double scale);
    static QCursor dotSelfSignCursor(double scale);
    static QCursor circelSelfSignCursor(double scale);
    static QCursor lineSelfSignCursor(double scale);
    static QCursor tureSelfSignCursor(double scale);
    static QCursor falseSelfSignCursor(double scale);
    static QCursor dateSelfSignCursor(double scale);
    // The text glyph at the view's scale, without a system cursor.
    static QCursor textSelfSignCursor(double scale);
    // The stamp's preview (its longer side 140 when either passes 200) at the view's scale; the
    // arrow without a stamp (kept) or without a preview (not kept).
    static QCursor stampNoteCursor(double scale, const TPDFListViewStampSource* stamp);
    // A circle as wide as the eraser ("CEraserkNoteLineWidth", at least 10), its hot spot in the
    // middle.
    static QCursor inkEraserNoteCursor(double scale);

    // A cursor of the image with the hot spot in points.
    static QCursor cursorWithImage(const QImage& image, const QPointF& hotSpot);
    // The point size of a cursor's picture.
    static QSizeF cursorSize(const QCursor& cursor);
};
