// The eraser: a circle dragged over the page cuts ink strokes where they cross its edge and
// keeps what lies outside. An ink annotation that loses all its strokes is removed.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFInkAnnotation.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

using Strokes = QList<QList<QPointF>>;

// Slack for rounding when a computed crossing is tested against its segment.
constexpr double kOnSegmentTolerance = 0.00001;
// Segments farther from the centre than this many radii skip the exact crossing test. Being above
// 1, it cannot skip a segment that reaches the circle: with radius 10, one at distance 13 is still
// tested.
constexpr double kNearFactor = 1.3;

// Reads the radius from the settings and falls back to 10 when the value is missing or is not a
// number. A stored number is used as it is, without a range check.
double eraserRadius()
{
    const QVariant stored = orlo::SettingsStore::standard().value(QStringLiteral("CEraserkNoteLineWidth"));
    bool ok = false;
    const double radius = stored.toDouble(&ok);
    return stored.isValid() && ok ? radius : 10.0;
}

// The drag keeps the radius read at the press and cuts on every move; the press itself erases
// nothing. Everything it changes is one undo step.
class EraserGesture : public TPDFListViewGesture {
public:
    explicit EraserGesture(TPDFListView& view)
        : TPDFListViewGesture(view), m_radius(eraserRadius()), m_group(view.undoManager())
    {
    }

    void move(const QPointF& point, Qt::KeyboardModifiers) override
    {
        // A position that yields no page is skipped, and the drag carries on with the next move.
        const auto [page, centre] = m_view.pageAndPointForViewPoint(point, true);
        if (page)
            m_view.eraseInkAt(page, centre, m_radius);
    }
    void release(const QPointF&, Qt::KeyboardModifiers) override { m_group.close(); }
    void abandon() override { m_group.close(); }

private:
    double m_radius;
    TPDFListViewUndoGroup m_group;
};

// Strokes set with an undo step that sets the earlier ones back (and a redo the same way).
void setStrokesWithUndo(TPDFListView& view, const std::shared_ptr<TPDFInkAnnotation>& ink, const Strokes& strokes)
{
    // The earlier strokes are taken before setPaths replaces them. An annotation without paths
    // counts as having an empty list.
    const Strokes before = ink->paths().value_or(Strokes());
    ink->setPaths(strokes);
    QPointer<TPDFListView> self(&view);
    std::weak_ptr<TPDFInkAnnotation> weak = ink;
    // The step holds the view and the annotation weakly, so it keeps neither alive. It does
    // nothing if either is gone or the annotation is no longer on a page. Running it calls this
    // function again, which registers the opposite step.
    view.undoManager().registerUndo(&view, [self, weak, before] {
        const auto live = weak.lock();
        if (!self || !live || !live->page())
            return;
        setStrokesWithUndo(*self, live, before);
        self->setNeedsDisplayAnnotationViewForPage(live->page());
    });
    view.undoManager().setActionName(
        appLocalizedString(TPDFListView::kEditNoteActionName, QStringLiteral("Undo action name")));
}

}  // namespace

std::unique_ptr<TPDFListViewGesture> TPDFListView::makeEraserGesture(QMouseEvent*)
{
    return std::make_unique<EraserGesture>(*this);
}

void TPDFListView::doEraseAnnotationsWithEvent(QMouseEvent* event)
{
    // The running gesture is finished before the new one is built, because building it already
    // hands the undo manager to a new group.
    finishGesture();
    m_gesture = makeEraserGesture(event);
}

// Applies one position of the eraser to the page's ink annotations; other kinds are passed over.
// The strokes are recomputed from the current paths each time, so cuts add up over a drag. An
// annotation the circle does not touch is left alone and gets no undo step.
void TPDFListView::eraseInkAt(const std::shared_ptr<TPDFPage>& page, const QPointF& centre, double radius)
{
    if (!page || !page->annotations())
        return;
    // The list as it stands now: removals below change the page's own.
    const std::vector<std::shared_ptr<TPDFAnnotation>> annotations = *page->annotations();
    bool redraw = false;
    for (const auto& annotation : annotations) {
        const auto ink = std::dynamic_pointer_cast<TPDFInkAnnotation>(annotation);
        if (!ink)
            continue;
        bool changed = false;
        const Strokes kept = strokesErasedBy(ink->paths().value_or(Strokes()), centre, radius, &changed);
        if (!changed)
            continue;
        // Nothing long enough to draw is left, so the annotation goes as a whole instead of
        // staying on the page with no strokes.
        if (kept.isEmpty()) {
            removeAnnotation(ink);
        } else {
            setStrokesWithUndo(*this, ink, kept);
            if (auto owner = pdfListViewDelegate())
                owner->PDFListViewAnnotationAttributeHasChange(this, ink);
        }
        redraw = true;
    }
    if (redraw)
        setNeedsDisplayAnnotationViewForPage(page);
}

// Walks each stroke segment by segment, collecting the points outside the circle in a piece and
// closing that piece where the stroke enters. With centre (0,0) and radius 5, the stroke (-10,0)
// to (10,0) becomes two: (-10,0) to (-5,0) and (5,0) to (10,0). A stroke of fewer than two points
// is left out of the result but does not count as a change by itself.
Strokes TPDFListView::strokesErasedBy(const Strokes& strokes, const QPointF& centre, double radius, bool* changed)
{
    Strokes kept;
    bool touched = false;
    // Closes the current piece. A single leftover point is no line and is dropped, which is how a
    // stroke lying wholly inside the circle disappears.
    const auto keep = [&](QList<QPointF>& piece) {
        if (piece.size() >= 2)
            kept.push_back(piece);
        piece.clear();
    };
    for (const auto& stroke : strokes) {
        if (stroke.size() < 2)
            continue;
        QList<QPointF> piece{stroke.front()};
        for (qsizetype i = 1; i < stroke.size(); ++i) {
            const QPointF& prev = stroke[i - 1];
            const QPointF& p = stroke[i];
            if (distanceFromPoint(centre, prev, p) <= kNearFactor * radius) {
                const auto crossings = preciseIntersectionsBetweenLineFrom(prev, p, centre, radius);
                // The segment passes right through. This relies on the crossings being sorted from
                // prev: the first ends the old piece and the second starts the next.
                if (crossings.size() == 2) {
                    piece.push_back(crossings[0]);
                    keep(piece);
                    piece.push_back(crossings[1]);
                } else if (crossings.size() == 1 && isPointInEraser(prev, centre, radius)) {
                    // The segment leaves the circle: what came before lies inside.
                    piece.clear();
                    piece.push_back(crossings[0]);
                } else if (crossings.size() == 1) {
                    // The segment enters the circle, or touches it at one point. The piece ends at
                    // the crossing and a new one starts there. If the stroke goes on inside, that
                    // start is thrown away when it leaves again or ends.
                    piece.push_back(crossings[0]);
                    keep(piece);
                    piece.push_back(crossings[0]);
                }
                if (!crossings.empty())
                    touched = true;
            }
            // A point inside marks a change even when its segment has no crossing, as with short
            // segments lying entirely within the circle.
            if (isPointInEraser(p, centre, radius))
                touched = true;
            else
                piece.push_back(p);
        }
        keep(piece);
    }
    if (changed)
        *changed = touched;
    return kept;
}

// Distance to the segment, not to the endless line: the foot of the perpendicular is clamped to
// the ends. For a (0,0), b (10,0) and p (13,4), t is 1.3, so b is nearest and the distance is 5. A
// segment of no length is treated as the point a.
double TPDFListView::distanceFromPoint(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    QPointF nearest = a;
    if (length2 > 0) {
        const double t = QPointF::dotProduct(p - a, d) / length2;
        if (t > 1)
            nearest = b;
        else if (t >= 0)
            nearest = a + t * d;
    }
    return distanceBetweenPoint(p, nearest);
}

// Crossings of the segment with the circle, none, one or two, ordered from a. The line is
// intersected first and points outside the segment are then discarded. For a (-10,3), b (10,3),
// centre (0,0) and radius 5, D is -60, delta 6400 and root 80, giving (4,3) and then (-4,3);
// sorting puts (-4,3) first.
std::vector<QPointF> TPDFListView::preciseIntersectionsBetweenLineFrom(const QPointF& a, const QPointF& b,
                                                                       const QPointF& centre, double radius)
{
    const QPointF d = b - a;
    const double dr2 = d.x() * d.x() + d.y() * d.y();
    const double D = (a.x() - centre.x()) * (b.y() - centre.y()) - (b.x() - centre.x()) * (a.y() - centre.y());
    const double delta = radius * radius * dr2 - D * D;
    std::vector<QPointF> points;
    // A negative delta means the line misses the circle. A segment of no length is refused too,
    // since dr2 is a divisor below.
    if (delta < 0 || dr2 == 0)
        return points;
    const double root = std::sqrt(delta);
    // A horizontal segment must get 1 and not 0, otherwise both solutions would fall on the same
    // point.
    const double sign = d.y() < 0 ? -1 : 1;
    const QPointF first((D * d.y() + sign * d.x() * root) / dr2 + centre.x(),
                        (-D * d.x() + std::abs(d.y()) * root) / dr2 + centre.y());
    if (isPointBetween(first, a, b))
        points.push_back(first);
    // With delta at 0 the line is a tangent and the second solution would repeat the first.
    if (delta > 0) {
        const QPointF second((D * d.y() - sign * d.x() * root) / dr2 + centre.x(),
                             (-D * d.x() - std::abs(d.y()) * root) / dr2 + centre.y());
        if (isPointBetween(second, a, b))
            points.push_back(second);
    }
    std::sort(points.begin(), points.end(), [&](const QPointF& l, const QPointF& r) {
        return distanceBetweenPoint(a, l) < distanceBetweenPoint(a, r);
    });
    return points;
}

double TPDFListView::distanceBetweenPoint(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// First the box around the segment, then the cross product, which is zero when p lies in line with
// a and b.
bool TPDFListView::isPointBetween(const QPointF& p, const QPointF& a, const QPointF& b)
{
    if (p.x() < std::min(a.x(), b.x()) - kOnSegmentTolerance || p.x() > std::max(a.x(), b.x()) + kOnSegmentTolerance ||
        p.y() < std::min(a.y(), b.y()) - kOnSegmentTolerance || p.y() > std::max(a.y(), b.y()) + kOnSegmentTolerance)
        return false;
    const double cross = (p.y() - a.y()) * (b.x() - a.x()) - (p.x() - a.x()) * (b.y() - a.y());
    return std::abs(cross) <= kOnSegmentTolerance;
}

// Compares squares, so no root is needed. A point exactly on the edge counts as inside.
bool TPDFListView::isPointInEraser(const QPointF& p, const QPointF& centre, double radius)
{
    const QPointF d = p - centre;
    return d.x() * d.x() + d.y() * d.y() <= radius * radius;
}
