#pragma once

// The rectangle arithmetic of the mouse work on editing areas: handle tests, unions, the
// clamped intersection, guide lines, and what a move, resize, crop or drawn block gives. Every
// rectangle is in page space (points, y up), written (x, y, w, h) with y the minimum y; a point
// lies inside when min <= p < max on both axes. Nothing here reads a widget or the engine.
#include "core/page/VTQPDFTypes.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

// What part of a rectangle lies under a point: 0 none; the edge bits 1 left, 2 bottom, 4 right,
// 8 top, alone or as the corners 3, 6, 9, 12; 16 inside; 32 the frame band.
using TPDFEditResizeHandle = uint64_t;

namespace TPDFEditHandle {
inline constexpr TPDFEditResizeHandle None = 0;
inline constexpr TPDFEditResizeHandle Left = 1;
inline constexpr TPDFEditResizeHandle Bottom = 2;
inline constexpr TPDFEditResizeHandle Right = 4;
inline constexpr TPDFEditResizeHandle Top = 8;
inline constexpr TPDFEditResizeHandle Inside = 16;
inline constexpr TPDFEditResizeHandle Frame = 32;
inline bool isMove(TPDFEditResizeHandle h) { return h == Inside || h == Frame; }
inline bool isCorner(TPDFEditResizeHandle h) { return h == 3 || h == 6 || h == 9 || h == 12; }
inline bool isEdge(TPDFEditResizeHandle h) { return h == Left || h == Bottom || h == Right || h == Top; }
}  // namespace TPDFEditHandle

namespace TPDFEditGeometry {

bool contains(const QRectF& r, const QPointF& p);
bool intersects(const QRectF& a, const QRectF& b);
QRectF grown(const QRectF& r, double by);
// A square of side 2 * half centred on the point.
QRectF square(const QPointF& centre, double half);
bool isFinite(const QRectF& r);

QRectF fromEngine(const _VTQ_RECT& r);
// The rectangle as the engine takes it (left, bottom, right, top), its sides in order; none
// for a rectangle with a coordinate that is not finite, which must never reach a page.
std::optional<_VTQ_RECT> toEngine(const QRectF& r);

// The handle test on b (an area grown by the margin m, or a crop rectangle) at zoom s; bw is
// the selection border width that widens a text rectangle's frame band.
TPDFEditResizeHandle resizeHandleForPoint(const QPointF& p, const QRectF& b, double s, bool isTextArea, double m,
                                          double bw);
// The smallest rectangle holding both; a NaN of r gives b's value.
QRectF intersectionAndSetRect(const QRectF& r, const QRectF& b);
// Guide segments through the edges of r across the page (W, H its maxima): all four edges for a
// move, the moving edges for a resize.
std::vector<QPointF> dragHoverPointsForRect(const QRectF& r, const QRectF& pageBounds, TPDFEditResizeHandle h);

// A view movement (flipped view points) as a movement in page space, for a page rotation.
QPointF pageMovement(const QPointF& d, int64_t rotation);
// A text block moved by the view movement d, kept inside the box with the margin c.
QRectF moveTexEditArea(const QRectF& rect, double rotation, const QPointF& d, double c, const QRectF& box);

enum class TPDFEditAreaKind { Text, Image, Path };

// What the move or resize of one area by a handle needs.
struct TPDFEditResizeInput {
    QRectF original;          // the area's bounds when the drag began
    QPointF movement;         // view movement since the press (flipped view points)
    TPDFEditResizeHandle handle = 0;
    TPDFEditAreaKind kind = TPDFEditAreaKind::Text;
    int64_t pageRotation = 0;
    int textRotation = 0;     // the engine's rotation of a text block, degrees
    double margin = 5;
    QRectF box;               // the page box shown
    QRectF pageBounds;        // the page's bounds
    bool proportionalScaling = false;
};
QRectF resizeEditingArea(const TPDFEditResizeInput& in);

// One step of the resize of a multiple selection: the bare selection bounds O become the
// returned rectangle for the movement d, kept inside the limit G (the page box less the margin).
QRectF mutResizeBounds(const QRectF& O, const QPointF& d, TPDFEditResizeHandle h, const QRectF& G);
// An area's bounds b carried from the selection bounds O into N; a text area keeps its height.
QRectF mapIntoBounds(const QRectF& b, const QRectF& O, const QRectF& N, bool isTextArea);

// The crop rectangle C (at the press) dragged by d from handle h inside the area's bounds Bd;
// with Shift a square. cmin is the configured smallest crop.
QRectF cropDragRect(const QRectF& C, const QRectF& Bd, const QPointF& d, TPDFEditResizeHandle h, bool shift,
                    double cmin);
// The crop drag of the first selected area: an edge dragged across the opposite one flips the
// rectangle; with Shift a square.
QRectF cropFirstSelectedRect(const QRectF& C0, const QRectF& B, const QPointF& d, TPDFEditResizeHandle h, bool shift);

// The rectangle a drawn block covers from the start F (start rectangle start) to the current
// point C, on a page of bounds Pg: the right edge stops 10 short of the page's right side.
QRectF addBlockRect(const QPointF& F, const QRectF& start, const QPointF& C, const QRectF& Pg);

}  // namespace TPDFEditGeometry

// The part of a inside b, never of negative size: on an axis where they do not overlap the
// result has size 0 on b's nearer edge. A NaN of a gives b's value.
QRectF CEditIntersectionRect(const QRectF& a, const QRectF& b);
