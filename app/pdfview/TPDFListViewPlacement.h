#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "annotations/stamps/CStampSignatureObject.h"

#include <cstdint>

// Where the page view puts a new stamp, signature, image or table: the page-space geometry of
// placing at a point, shared by the placement operations.

// How a placed stamp's rectangle follows from its own size at a page point.
enum class TPDFListViewStampFit {
    OwnSize,      // saved signatures and standard stamps
    TextStamp,    // twice its size
    DynamicText,  // twice its size, one height lower at 0 degrees
    DateStamp,    // 80 × 80
};

// Halves away from zero.
QPointF roundedPagePoint(const QPointF& point);
// 360 × 90 for image stamps, 40 × 40 for the check-mark-like standard stamps (17 to 21),
// 160 × 40 for every other kind.
QSizeF stampDefaultPlacementSize(int64_t category, int64_t stampType);
// An image stamp at a click on a page turned `rotation` degrees: images 360 points wide or more
// take 360 × 90 (their border fitting makes them proportional), others their own size.
QRectF imageStampBoundsAtPagePoint(const QSizeF& imageSize, const QPointF& pagePoint, int64_t rotation);
// A stamp of the kind whose new annotation reports `size`, at a click on a page turned
// `rotation` degrees; an angle other than a quarter turn gives the default size centred on the
// point.
QRectF stampBoundsAtPagePoint(TPDFListViewStampFit fit, const QSizeF& size, const QPointF& pagePoint,
                              int64_t rotation, const QSizeF& defaultSize);
// The same stamp repeated on another page, whatever its rotation: text stamps are not doubled.
QRectF stampObjectBoundsAtPagePoint(TPDFListViewStampFit fit, const QSizeF& size, const QPointF& pagePoint);
QRectF imageStampObjectBoundsAtPagePoint(const QSizeF& imageSize, const QPointF& pagePoint);
// `rect` moved the least that keeps it inside `box` (a page's crop box); one larger than the box
// is first made smaller about its centre, its proportions kept, to fit.
QRectF heldInsideBox(const QRectF& rect, const QRectF& box);
// The kit's markup kind of an annotation type: underline 2, squiggly 3, strike-out 1, else
// highlight 0.
int64_t markupKindForAnnotationType(int64_t type);

// A copy of the picture drawn at the alpha, with the alpha again as the painter's opacity: an
// opaque pixel ends at alpha × alpha. Null for a null picture.
QImage changeImageAlphaValue(const QImage& image, double alpha);
// A stamp's rotation turned by `degrees` the other way, kept in 0 … 359 (one wrap).
int64_t stampRotationTurnedBy(int64_t rotation, int64_t degrees);

// --- placing at a view point ---
enum class TPDFListViewPlacedKind { Image, Table, StampTemplate, CustomImageStamp, Signature };
// The size before the page's rotation: half an image's size (a half of 0 becomes 360 wide or 90
// high), 200 × 100 for a table, 360 × 90 or 160 × 40 for stamp templates, a signature's picture.
QSizeF placementSize(TPDFListViewPlacedKind kind, const QSizeF& ownSize);
// The rectangle centred on the page point (rounded first), sides exchanged on a page turned a
// quarter, fitted into the page's box.
QRectF placementRect(const QPointF& pagePoint, QSizeF size, int64_t pageRotation, const QRectF& pageBox);
// A placement of no size without a selection becomes 8 × 8 about its origin.
QRectF placementWithoutSize(const QRectF& rect, bool hasSelection);
// The next of a run of placements: 3 right of and 3 below the last (none at the zero point),
// kept on the media box's width and above its own height.
QRectF cascadedPlacement(const QRectF& rect, const QPointF& lastAddAnnotationPoint, double mediaBoxWidth);
// The colour of a new table: (169, 192, 213) of 255.
QColor tableAnnotationColor();
