#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

// The geometry of the page view's pointer gestures, on page points (y up, a rectangle's origin
// its minimum corner). Each rule takes the values a gesture fixed at the press and the pointer
// now, and answers the new shape; the gestures apply it.
namespace TPDFAnnotationGestureRules {

// Each coordinate rounded half away from zero.
QPointF roundedPoint(const QPointF& point);
// Origin rounded down, far edges rounded up.
QRectF integralRect(const QRectF& rect);
// The square of side 4 units around the reference: a pointer inside it has not moved yet.
bool insideDragThreshold(const QPointF& reference, const QPointF& point, double unit);

// --- rectangles dragged out by the link, redaction and zoom tools ---
// The rectangle from `start` to the pointer on a page whose bounds are `box`. With a starting
// rectangle of no size the handle (1 left, 2 bottom, 4 right, 8 top) turns to the drag's
// direction and Shift gives a square; each side is at least 8 and the result stays inside the box.
QRectF rectangleDragRule(const QPointF& pointer, const QPointF& start, const QRectF& original, const QRectF& box,
                         int64_t& handle, bool shift);

// --- the area selection and zoom steps ---
// The area selection at the press `start` dragged by the offset with the handle (edge bits;
// 16 moves it): a moved rectangle is put back inside the box, an edge dragged across its
// opposite flips the rectangle over it, Shift makes a square; the result is cut to the box.
QRectF areaSelectionDragged(const QRectF& start, const QPointF& offset, int64_t handle, bool shift, const QRectF& box);
// One step in or out from the scale factor.
double zoomInScale(double scale);
double zoomOutScale(double scale);

// --- snapshots (view points) ---
// A dragged snapshot narrower or lower than 60 / factor is widened about its centre to that
// and then moved back inside the document's bounds along that axis.
QRectF widenedSnapshotRect(const QRectF& rect, double factor, const QRectF& documentBounds);

// --- the loupe (view points, y down) ---
// The level at the press (2 with Alt, else the click count) plus 1 while Alt is held.
int loupeLevel(int pressLevel, bool altHeld);
// 4 with Ctrl, else 1.5 with Meta, else 2.5; Shift gives the inverse.
double loupeMagnification(bool ctrl, bool meta, bool shift);
// 300 × 200 up to level 1, 600 × 400 at level 2, each centred on the pointer and integral; the
// whole visible content from level 3 on.
QRectF loupeRect(const QPointF& pointer, int level, const QRectF& visibleContent);

// --- arrow keys on a selected annotation ---
enum class ArrowKey { Up, Down, Left, Right };
// The page-space step of an arrow key on a page turned by `rotation` (0, 90, 180, 270); none
// for any other rotation.
std::optional<QPointF> arrowStep(ArrowKey key, int64_t rotation, double amount);
// The bounds moved a step when they stay inside the box on that side; upright, a step that would
// cross the edge moves up to it. None when nothing moves.
std::optional<QRectF> arrowMovedRect(const QRectF& bounds, ArrowKey key, int64_t rotation, double amount,
                                     const QRectF& box);
// The bounds resized from the edges that are the bottom and right ones on screen: a growing edge
// moves by the amount, or up to the box's edge, or not at all; a shrinking one keeps 8 units.
std::optional<QRectF> arrowResizedRect(const QRectF& bounds, ArrowKey key, int64_t rotation, double amount,
                                       const QRectF& box);

// --- points of lines and polylines ---
// The dragged point moved by the offset, held inside the box and rounded down.
QPointF placeDraggedPoint(const QPointF& point, const QPointF& offset, const QRectF& box);
// Shift's snap about the anchor: vertical when 0.4·|dy| > |dx|, horizontal when 0.4·|dx| > |dy|,
// else 45 degrees with the smaller magnitude.
QPointF snappedPoint(const QPointF& point, const QPointF& anchor);
// Positive on the left of the direction from a to b.
double distanceFromPointToLine(const QPointF& point, const QPointF& a, const QPointF& b);

// A line's end (or, with bit 1 of the handle, its start) dragged; none when start and end would
// meet.
std::optional<std::pair<QPointF, QPointF>> resizedLinePoints(const QPointF& start, const QPointF& end, const QPointF& offset,
                                                             int64_t handle, bool shift, const QRectF& box);
// A vertex dragged (index below the count) or appended (index at or past it); while building
// (not active) Shift snaps to the previous vertex. None when the list was empty or the new
// vertices leave the box.
std::optional<QList<QPointF>> resizedPolylinePoints(const QList<QPointF>& points, const QPointF& offset, int64_t index,
                                                    bool isActive, bool shift, const QRectF& box);
struct MeasureLineResize {
    QPointF start, end;
    std::optional<double> leadLength;  // set when the leader was dragged (handle 32)
};
// A distance measure's start (handle 1), leader (32) or end (any other) dragged.
std::optional<MeasureLineResize> resizedMeasureLine(const QPointF& start, const QPointF& end, const QPointF& leaderStart,
                                                    const QPointF& leaderEnd, const QPointF& offset, int64_t handle,
                                                    bool shift, const QRectF& box);

// --- rectangles ---
// The handle a zero-size rectangle grows by: right when dx ≥ 0 else left, top when dy > 0 else
// bottom.
int64_t handleForDragDirection(double dx, double dy);
enum class ResizeRule { Free, Aspect, Ink };
// What is being resized, for the choice of rule.
enum class ResizeKind { Other, Ink, RadioOrCheckBox, SelfSignMark, SelfSignCircleOrLine, Stamp, HandSignature };
ResizeRule resizeRuleFor(ResizeKind kind, bool shift);
// Each edge on its own, kept `margin` inside the box, no side below 8.
QRectF freeResizedRect(const QRectF& start, double dx, double dy, int64_t handle, const QRectF& box, double margin);
// The starting proportions kept at every handle; not held to the page.
QRectF aspectResizedRect(const QRectF& start, double dx, double dy, int64_t handle);
// Corners keep the proportions (5 the least width at the top-left), edges are free.
QRectF inkResizedRect(const QRectF& start, double dx, double dy, int64_t handle, const QRectF& box, double margin);
QRectF resizedRect(ResizeRule rule, const QRectF& start, double dx, double dy, int64_t handle, const QRectF& box,
                   double margin);
// The four corners counterclockwise from the minimum one.
QList<QPointF> cornersOfRect(const QRectF& rect);

// The outline of several annotations dragged by a handle by the step since the last event:
// single edges free, or every handle keeping the proportions.
QRectF groupBoxOffsetResized(const QRectF& box, const QPointF& step, int64_t handle, const QRectF& page, double margin);
QRectF groupBoxEqualScaleResized(const QRectF& box, const QPointF& step, int64_t handle, const QRectF& page, double margin);
// The outline moved by the step, held inside the page box (its origin included).
QRectF groupBoxMoved(const QRectF& box, const QPointF& step, const QRectF& page);
// A point and a rectangle of the outline `from` carried onto the outline `to`.
QPointF mapPointBetweenRects(const QPointF& point, const QRectF& from, const QRectF& to);
QRectF mapRectBetweenRects(const QRectF& rect, const QRectF& from, const QRectF& to);

// The index of a handle for the stamp handle drag, counterclockwise from the bottom-left corner
// (0 bottom-left … 7 left); -1 for a mask that is no handle.
int64_t handleIndexForMask(int64_t handle);

// The turn, in degrees, of the pointer about the bounds' centre from straight up (negative to
// the right); with Shift to the nearest 45. None with the pointer on the centre.
std::optional<double> rotationAngleForPointer(const QRectF& startBounds, const QPointF& pointer, bool shift);

// A dragged annotation's new rectangle: its size at the pointer less the grab offset, the origin
// rounded, kept `margin` inside the page box.
QRectF movedRect(const QSizeF& size, const QPointF& point, const QPointF& boundOffset, const QRectF& box, double margin);

// --- default boxes of a click ---
// Page rotation folded into 0, 90, 180 or 270.
int64_t normalizedRotation(int64_t rotation);
// A text box clicked at the point, one line of the font size high, turned with the page.
QRectF textBoxClickRect(const QPointF& point, double fontSize, int64_t rotation);
// A click's rectangle for a shape of the default size (exchanged on a turned page): its top-left
// corner at the point for text boxes and fill-and-sign text and dates, else centred on it.
QRectF clickRectForType(int64_t type, const QPointF& point, const QSizeF& defaultSize, int64_t rotation);
// A line clicked at the point: the default size centred on it, pulled left and down inside the
// page's far edges.
QRectF lineClickRect(const QPointF& point, const QSizeF& size, const QRectF& page);
// A dragged-out fill-and-sign text or date of width `width`: one default line high from the
// press down, exchanged on a page turned a quarter.
QRectF selfSignTextDragRect(const QPointF& press, double width, double lineHeight, int64_t pageRotation);
// Its ends, running from the page's visual lower left to upper right.
std::pair<QPointF, QPointF> lineEndsForRotation(const QRectF& rect, int64_t rotation);
// A fill-and-sign mark dragged out while it is turned by its own rotation.
QRectF selfSignBoundsForRotation(const QRectF& bounds, const QPointF& press, int64_t rotation);
// A form field placed with a click; none for a type that is no field.
std::optional<QRectF> formFieldClickRect(int64_t type, const QPointF& press, int64_t rotation);
// A drag from the press to the pointer reaches the page whose bounds are `box`: the rectangle
// between them shares more than an edge with it. A form field is drawn only by one that does.
bool dragReachesBox(const QPointF& press, const QPointF& pointer, const QRectF& box);
// A dragged form field kept to the page: cut to the box less the margin on every side, a side
// under 8 grown back inside it.
QRectF fieldKeptInBox(const QRectF& dragged, const QRectF& box, double margin);

// --- the rotation tip ---
// Where the rectangle's corner that looks top-right on the turned page lies once the rectangle
// is turned by the angle about its centre.
QPointF calculateVisualTopRightForBounds(const QRectF& rect, double angle, int64_t pageRotation);
// Whole degrees with the degree sign; never "-0°".
QString angleLabelText(double angle);

}  // namespace TPDFAnnotationGestureRules
