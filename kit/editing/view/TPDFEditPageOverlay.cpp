// The editing overlay of a page: area frames, the selection with its handles and text
// highlight, the crop mask, the move feedback and the rubber band. Everything is drawn in page
// space (y up) after the page's transform into the widget; a length meant to look the same at
// every zoom is divided by the zoom.
#include "editing/cell/TPDFEditPageCell.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/model/TPDFEditingConfig.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace {

// Paints the editing overlay of a page in layers: frames of the unselected areas, then the crop,
// single or multiple selection, then the rubber band. drawOverlay checks page, view, settings and
// edit state and sets the page transform; the passes it calls rely on that and don't repeat the
// checks. Engine data is read in synchronous queue tasks into locals, and painting happens outside
// them. The painter's pen carries state between steps: the move guides take their width from it,
// so callers set it before drawMoveRectWithContent.
const QColor kSelectionBlue = QColor::fromRgbF(0, 136 / 255.0, 1, 1);
// The half-transparent blue is the fallback for the outer frame alone; handles, crop marks and the
// frames inside a multiple selection fall back to the opaque one.
const QColor kSelectionBlueHalf = QColor::fromRgbF(0, 136 / 255.0, 1, 0.5);

// A pen of `width` page units whose dashes are the pattern's lengths in page units (Qt counts
// dashes in pen widths); an empty pattern is solid.
QPen strokePen(const QColor& color, double width, const TPDFDashPattern& pattern = {})
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // A zero width would divide by zero below, so such a pen stays solid.
    if (!pattern.empty() && width > 0) {
        QList<qreal> dashes;
        // With a width of 0.5, a pattern of {4} becomes 8 pen widths, still 4 page units long.
        for (double length : pattern)
            dashes.push_back(length / width);
        // Qt expects an even number of entries, so {8} is doubled to {8, 8}: 8 on, 8 off.
        if (dashes.size() % 2)
            dashes.append(dashes);  // an odd pattern repeats with on and off swapped
        pen.setDashPattern(dashes);
        pen.setDashOffset(0);
    }
    return pen;
}

// Saves and restores the painter, so the pen a caller has set survives the call. The empty brush
// keeps the inside clear.
void strokeRect(QPainter* painter, const QRectF& rect, const QPen& pen)
{
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

// Needs at least one point, since the first is read unchecked. The path stays open and takes the
// painter's current pen.
void strokePolyline(QPainter* painter, const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    painter->strokePath(path, painter->pen());
}

// Page-space edges of a rectangle: Qt's top is the smallest y, which in page space is the bottom.
struct Edges {
    double minX, midX, maxX, minY, midY, maxY;
    explicit Edges(const QRectF& r)
        : minX(r.left()), midX(r.center().x()), maxX(r.right()), minY(r.top()), midY(r.center().y()), maxY(r.bottom())
    {
    }
};

// What a pass needs of one engine area.
struct AreaInfo {
    // Filled inside the engine task. Outside it the pointer serves only to compare identities with
    // the selected and hovered areas.
    VTQPDFEditArea* area = nullptr;
    bool text = false, image = false, path = false;
    QRectF rect;
};

// The engine's top is the larger y, so the Qt rectangle starts at its bottom: left 10, bottom 20,
// right 110, top 50 gives (10, 20) with size 100 x 30.
QRectF fromEngineRect(const _VTQ_RECT& r) { return QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom); }

// The view's editing area may belong to another page; this keeps a page from drawing a selection
// that is not its own. Null on either side gives false.
bool lies(const std::shared_ptr<TPDFEditArea>& area, const std::shared_ptr<TPDFPage>& page)
{
    return area && page && area->page() == page;
}

// Gives a rectangle only for an image or path area in crop mode. A null area makes the cast null
// and ends in nullopt too.
std::optional<QRectF> cropRectOf(const std::shared_ptr<TPDFEditArea>& area)
{
    const auto* crop = dynamic_cast<const TPDFEditCropArea*>(area.get());
    if (crop && crop->isCropMode() && (area->IsImageArea() || area->IsPathArea()))
        return crop->cropRect();
    return std::nullopt;
}

}  // namespace

void TPDFEditPageTextWidget::drawOverlay(QPainter* painter)
{
    const auto shown = page();
    TPDFView* view = pdfView();
    if (!shown || !view || !config())
        return;
    bool editing = false;
    // The edit page is looked at on the engine queue; without one nothing is painted.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { editing = shown->editPage() != nullptr; });
    if (!editing)
        return;
    painter->save();
    // Combined with the transform already on the painter rather than replacing it. The outer save
    // and restore take it off again at the end.
    painter->setTransform(pageTransform(), true);
    drawAreaFrames(painter);
    // Crop mode wins over the normal selection. Otherwise the number of editing areas picks
    // between the single look and the group look.
    const auto first = view->editingArea();
    if (lies(first, shown)) {
        if (const auto crop = cropRectOf(first))
            drawCropSelection(painter, *crop, first->bounds());
        else if (view->editingAreas().size() == 1)
            drawSingleSelection(painter, first);
        else
            drawSeveralSelections(painter);
    } else if (!m_selectEditAreas.empty() && lies(m_selectEditAreas.front(), shown)) {
        // No selection pass has set a pen on this path, and the guide lines take their width from
        // it, so it is set to 1 here.
        painter->setPen(QPen(Qt::black, 1));
        drawMoveRectWithContent(painter);
    }
    // QRectF counts as null when both sides are zero, so a drag that is still flat in one
    // direction is drawn.
    if (!m_selectBounds.isNull())
        drawRubberBand(painter);
    painter->restore();
}

void TPDFEditPageTextWidget::drawAreaFrames(QPainter* painter)
{
    const auto shown = page();
    TPDFView* view = pdfView();
    const auto settings = config();
    const double s = zoom();
    const double bw = settings->editingBorderWidth();
    const TPDFDashPattern framePattern = settings->editingBorderDashPattern().value_or(TPDFDashPattern{4});
    const double hw = settings->mouseHoverBorderWidth();
    const TPDFDashPattern hoverPattern = settings->mouseHoverBorderDashPattern();
    const double m = editAreaOffset();
    const int64_t loaded = view->editingLoadType();

    std::vector<AreaInfo> areas;
    // One task collects the whole list, so the queue is entered once per pass and not once per
    // area.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFEditPage* edit = shown->editPage();
        if (!edit)
            return;
        for (int i = 0; i < edit->EditAreaCount(); ++i) {
            AreaInfo info;
            info.area = edit->GetEditArea(i);
            if (!info.area)
                continue;
            info.text = info.area->IsTextArea();
            info.image = info.area->IsImageArea();
            info.path = info.area->IsPathArea();
            // The engine keeps an image area's visible rectangle as its frame.
            info.rect = fromEngineRect(info.area->GetFrame());
            areas.push_back(info);
        }
    });
    const auto hovered = view->mouseHoverEditArea();
    for (const AreaInfo& info : areas) {
        // Bit 1 of the loading type shows text areas, bit 2 images and bit 4 paths. With 5, texts
        // and paths get frames and images are skipped.
        if ((info.image && !(loaded & 2)) || (!info.image && info.text && !(loaded & 1)) ||
            (!info.image && !info.text && info.path && !(loaded & 4)))
            continue;
        const QRectF rect = info.rect.adjusted(-m, -m, m, m);
        const auto& selection = view->editingAreas();
        const bool selected = std::any_of(selection.begin(), selection.end(),
                                          [&](const auto& area) { return area && area->editArea() == info.area; });
        const bool isHovered = hovered && hovered->editArea() == info.area;
        // The hover look needs the mouse over an unselected area and its setting turned on.
        const bool hoverStyle = isHovered && !selected && settings->isShowMouseAreaHover();
        // Selected areas are left to the selection passes. With the general frames turned off, the
        // hovered area can still be drawn.
        if (selected || (!settings->isShowEditingAreaItemHover() && !hoverStyle))
            continue;
        // Dividing by the zoom keeps the line equally wide on screen, and the zoom itself is the
        // upper limit. For a width of 1, zoom 2 gives 0.5 page units; zoom 0.5 would give 2 but is
        // held at 0.5, so lines get thin when zoomed out.
        if (hoverStyle)
            strokeRect(painter, rect, strokePen(settings->mouseHoverBorderColor(), std::min(hw / s, s), hoverPattern));
        else
            strokeRect(painter, rect, strokePen(settings->editingBorderColor(), std::min(bw / s, s), framePattern));
    }
}

void TPDFEditPageTextWidget::drawCropSelection(QPainter* painter, const QRectF& crop, const QRectF& bounds)
{
    const auto settings = config();
    const double s = zoom();
    const double bw = settings->editingBorderWidth();
    const QColor color = settings->editingSelectionBorderColor().value_or(kSelectionBlue);
    const QRectF c = crop.normalized();
    painter->save();
    QPainterPath mask;
    // With the odd-even rule the crop rectangle inside the bounds is a hole: the part to be cut
    // away is darkened and the part to keep stays clear.
    mask.setFillRule(Qt::OddEvenFill);
    mask.addRect(bounds.normalized());
    mask.addRect(c);
    painter->fillPath(mask, QColor::fromRgbF(0, 0, 0, 0.6));

    const double t = 2 * bw / s;
    // The arm is a third of the crop width, 20 at most, divided by the zoom. At zoom 1 a crop 30
    // wide gives 10 and one 90 wide gives 20. The height plays no part.
    const double L = std::min(20.0, c.width() / 3) / s;
    const double M = L / 2;
    // The edges are pushed out by t and the marks step back in by t, so their corners lie on the
    // crop rectangle itself. With a border of 1 at zoom 1, t is 2, and an arm length of 20 gives
    // 20 along x and 18 along y.
    const Edges e(c.adjusted(-t, -t, t, t));
    // Four corner marks of three points come first, then one straight mark of length L in the
    // middle of each side.
    const std::vector<std::vector<QPointF>> marks = {
        {{e.minX + t, e.minY + L}, {e.minX + t, e.minY + t}, {e.minX + L + t, e.minY + t}},
        {{e.minX + t, e.maxY - L}, {e.minX + t, e.maxY - t}, {e.minX + L + t, e.maxY - t}},
        {{e.maxX - L - t, e.minY + t}, {e.maxX - t, e.minY + t}, {e.maxX - t, e.minY + L}},
        {{e.maxX - L - t, e.maxY - t}, {e.maxX - t, e.maxY - t}, {e.maxX - t, e.maxY - L}},
        {{e.midX - M, e.maxY - t}, {e.midX + M, e.maxY - t}},
        {{e.midX - M, e.minY + t}, {e.midX + M, e.minY + t}},
        {{e.minX + t, e.midY - M}, {e.minX + t, e.midY + M}},
        {{e.maxX - t, e.midY - M}, {e.maxX - t, e.midY + M}},
    };
    // Below zoom 1 the width is multiplied by the zoom instead of divided, so it shrinks on both
    // sides of 1: a border of 1 gives 5 at zoom 1 and 2.5 at both 2 and 0.5.
    painter->setPen(strokePen(color, s >= 1 ? 5 * bw / s : 5 * bw * s));
    for (const auto& mark : marks)
        strokePolyline(painter, mark);
    strokeRect(painter, c, strokePen(color, s >= 1 ? bw / s : bw * s, {3, 3}));
    painter->restore();
}

// Draws frame, handles, text highlight and move feedback of the one selected area. Images and
// paths count as pictures; anything else gets the text handles.
void TPDFEditPageTextWidget::drawSingleSelection(QPainter* painter, const std::shared_ptr<TPDFEditArea>& area)
{
    const double s = zoom();
    const double m = editAreaOffset();
    const QRectF r = area->bounds().normalized().adjusted(-m, -m, m, m);
    const bool picture = area->IsImageArea() || area->IsPathArea();
    // The frame and handle methods leave their own pen and brush on the painter, so they are
    // enclosed in a save and restore.
    painter->save();
    drawOuterFrameLineWithBounds(r, painter, !picture, false);
    int64_t rotation = 0;
    if (!picture)
        if (VTQPDFEditArea* engineArea = area->editArea())
            CTaskQueueManager::sharedManager()->submitSyncTask([&] {
                if (engineArea->IsTextArea())
                    rotation = ((engineArea->AsTextArea()->GetRotation() % 360) + 360) % 360;
            });
    drawDotWithBounds(r, painter, !picture, rotation);
    painter->restore();
    // Set after the restore, since this width is what the guide lines in drawMoveRectWithContent
    // pick up; the highlight fills without a pen.
    painter->setPen(QPen(painter->pen().color(), std::min(config()->editingBorderWidth() / s, s)));
    if (const auto& selection = area->selection()) {
        const auto lines = selection->selectionsByLine();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            drawRotatedSelection(*line, painter);
    }
    drawMoveRectWithContent(painter);
}

// Strokes a frame around each selected area, then one outer frame with handles around their united
// bounds. A single text area among them is enough to give the group the text handles.
void TPDFEditPageTextWidget::drawSeveralSelections(QPainter* painter)
{
    const auto settings = config();
    const double s = zoom();
    const double m = editAreaOffset();
    const double width = std::min(settings->editingBorderWidth() / s, s);
    const QColor color = settings->editingSelectionBorderColor().value_or(kSelectionBlue);
    // Without a pattern these frames are solid, whereas unselected areas fall back to dashes of 4.
    const TPDFDashPattern pattern = settings->editingBorderDashPattern().value_or(TPDFDashPattern{});
    bool anyText = false;
    for (const auto& area : pdfView()->editingAreas()) {
        if (!area)
            continue;
        strokeRect(painter, area->bounds().normalized().adjusted(-m, -m, m, m), strokePen(color, width, pattern));
        anyText = anyText || area->IsTextArea();
    }
    const QRectF united = editingAreaSelectionBounds();
    painter->save();
    // The last argument allows the group's own dash pattern, which a single selection does not
    // use.
    drawOuterFrameLineWithBounds(united, painter, anyText, true);
    painter->restore();
    painter->save();
    // Rotation 0 is passed because the group has no common angle, so a group with text gets its
    // handles left and right.
    drawDotWithBounds(united, painter, anyText, 0);
    painter->restore();
    painter->setPen(QPen(painter->pen().color(), width));
    drawMoveRectWithContent(painter);
}

void TPDFEditPageTextWidget::drawRotatedSelection(const std::shared_ptr<TPDFSelection>& line, QPainter* painter)
{
    // The quad below reads four points by index, so a line with another count is skipped.
    if (!line || line->transformedQuadPoints().size() != 4)
        return;
    const QList<QPointF>& p = line->transformedQuadPoints();
    painter->save();
    // Clipped to the page box: the highlight never spills over the page, at any zoom.
    painter->setClipRect(pageTransform().inverted().mapRect(QRectF(rect())), Qt::IntersectClip);
    QPainterPath quad;
    quad.moveTo(p[0]);
    // The points come in rows, not around the outline, so 3 is visited before 2. In the order 0,
    // 1, 2, 3 the sides would cross like a bow tie.
    quad.lineTo(p[1]);
    quad.lineTo(p[3]);
    quad.lineTo(p[2]);
    quad.closeSubpath();
    painter->fillPath(quad, QColor(100, 149, 237, 102));
    painter->restore();
}

// Relies on the caller's pen for the guide width. The guides depend on the hover setting; the fill
// of the dragged rectangle does not.
void TPDFEditPageTextWidget::drawMoveRectWithContent(QPainter* painter)
{
    const auto settings = config();
    if (!m_dragHoverPoints.empty() && settings->isShowEditingAreaHover()) {
        painter->save();
        QPainterPath guides;
        // The points are taken in pairs, one line for each pair. Five points give two lines and
        // the last point is left out.
        for (size_t i = 1; i < m_dragHoverPoints.size(); i += 2) {
            guides.moveTo(m_dragHoverPoints[i - 1]);
            guides.lineTo(m_dragHoverPoints[i]);
        }
        painter->strokePath(guides, QPen(settings->editingHoverBorderColor(), painter->pen().widthF()));
        painter->restore();
    }
    if (!m_dragHoverRect.isNull())
        painter->fillRect(m_dragHoverRect.normalized(), settings->editAreaMoveFillColor());
}

// Drawn after the selection, so it lies on top. The width follows the same zoom rule as the area
// frames.
void TPDFEditPageTextWidget::drawRubberBand(QPainter* painter)
{
    const auto settings = config();
    const double s = zoom();
    const double w = settings->editingMouseSelectionBorderWidth();
    QPen pen = strokePen(settings->editingMouseSelectionBorderColor(), std::min(w / s, s),
                         settings->editingMouseSelectionBorderDashPattern().value_or(TPDFDashPattern{}));
    // Replaces strokePen's flat cap, so each dash ends round and reaches half a pen width further
    // at both ends.
    pen.setCapStyle(Qt::RoundCap);
    // A drag to the left or down can give negative sides, which are turned positive here.
    strokeRect(painter, m_selectBounds.normalized(), pen);
}

// --- frame and handle styles ---

void TPDFEditPageTextWidget::drawOuterFrameLineWithBounds(const QRectF& bounds, QPainter* painter, bool isIncludeText,
                                                          bool supptLineDash)
{
    // Leaves its pen and an empty brush on the painter; both callers wrap the call in save and
    // restore.
    const auto settings = config();
    const double s = zoom();
    const double width = std::min(settings->editingBorderWidth() / s, s);
    const QColor color = settings->editingSelectionBorderColor().value_or(kSelectionBlueHalf);
    const auto& groupPattern = settings->editingMouseSelectionEndBorderDashPattern();
    const bool dashed = supptLineDash && groupPattern && !groupPattern->empty();
    const QPen pen = dashed ? strokePen(color, width, *groupPattern) : strokePen(color, width);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Handle style 1 draws hollow squares, so its frame is broken up to keep the line out of them.
    // The other styles paint filled handles over a full rectangle.
    if (settings->zoomPointType() != 1) {
        painter->drawRect(bounds);
        return;
    }
    // Half a handle side, so each gap is as wide as the square set into it: with a setting of 6
    // the line stops 3 units before and resumes 3 units after the handle's centre.
    const double h = settings->editingCenterRadius() / 2;
    const Edges e(bounds);
    std::vector<std::vector<QPointF>> paths;
    // Two brackets, open at the middle of the left and right sides. This matches
    // drawDotWithBounds, which in style 1 puts text handles there at any rotation.
    if (isIncludeText) {
        paths = {{{e.minX, e.midY - h}, {e.minX, e.minY}, {e.maxX, e.minY}, {e.maxX, e.midY - h}},
                 {{e.maxX, e.midY + h}, {e.maxX, e.maxY}, {e.minX, e.maxY}, {e.minX, e.midY + h}}};
    } else if (settings->isDrawRectWithDot()) {
        // Eight pieces, with gaps at the four corners and the four side middles, where the eight
        // handles go.
        paths = {{{e.minX, e.maxY - h}, {e.minX, e.midY + h}}, {{e.minX, e.midY - h}, {e.minX, e.minY + h}},
                 {{e.minX + h, e.minY}, {e.midX - h, e.minY}}, {{e.midX + h, e.minY}, {e.maxX - h, e.minY}},
                 {{e.maxX, e.minY + h}, {e.maxX, e.midY - h}}, {{e.maxX, e.midY + h}, {e.maxX, e.maxY - h}},
                 {{e.maxX - h, e.maxY}, {e.midX + h, e.maxY}}, {{e.midX - h, e.maxY}, {e.minX + h, e.maxY}}};
    } else {
        // Without side handles, the four sides are whole and stop short just at the corners.
        paths = {{{e.minX, e.maxY - h}, {e.minX, e.minY + h}}, {{e.minX + h, e.minY}, {e.maxX - h, e.minY}},
                 {{e.maxX, e.minY + h}, {e.maxX, e.maxY - h}}, {{e.maxX - h, e.maxY}, {e.minX + h, e.maxY}}};
    }
    for (const auto& path : paths)
        strokePolyline(painter, path);
}

// Places the handles on the edges of the given bounds and paints them in the configured style. The
// rotation matters only for text in style 2.
void TPDFEditPageTextWidget::drawDotWithBounds(const QRectF& bounds, QPainter* painter, bool isIncludeText,
                                               int64_t rotation)
{
    const auto settings = config();
    const double s = zoom();
    // Despite its name the value is used as the full side of the handle square, in page units.
    // With 6, a handle at (100, 50) covers 97 to 103 by 47 to 53.
    const double R = settings->editingCenterRadius();
    const double h = R / 2;
    const QColor color = settings->editingSelectionBorderColor().value_or(kSelectionBlue);
    painter->setPen(strokePen(color, std::min(settings->editingCenterBorderWidth() / s, s)));
    painter->setBrush(color);
    const Edges e(bounds);
    const QPointF topMiddle(e.midX, e.maxY), bottomMiddle(e.midX, e.minY);
    const QPointF left(e.minX, e.midY), right(e.maxX, e.midY);
    const QPointF topLeft(e.minX, e.maxY), topRight(e.maxX, e.maxY), bottomLeft(e.minX, e.minY),
        bottomRight(e.maxX, e.minY);
    std::vector<QPointF> handles;
    // Text gets two handles on opposite sides. In style 2, text turned by 90 or 270 has them at
    // top and bottom. Pictures get the corners, plus the side middles when the setting asks for
    // them.
    if (isIncludeText)
        handles = (settings->zoomPointType() == 2 && (rotation == 90 || rotation == 270))
                      ? std::vector<QPointF>{topMiddle, bottomMiddle}
                      : std::vector<QPointF>{left, right};
    else if (settings->isDrawRectWithDot())
        handles = {left, right, topMiddle, bottomMiddle, topLeft, bottomLeft, topRight, bottomRight};
    else
        handles = {topLeft, bottomLeft, topRight, bottomRight};
    for (const QPointF& point : handles) {
        const QRectF square(point.x() - h, point.y() - h, R, R);
        switch (settings->zoomPointType()) {
        case 2:
            drawDotWithContent(painter, square);
            break;
        // Style 1 is a hollow square drawn with the border pen, fitting the gaps left in the outer
        // frame.
        case 1:
            painter->save();
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(square);
            painter->restore();
            break;
        // Any other style is a filled circle in the selection colour without an outline.
        default:
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(square);
            painter->restore();
            break;
        }
    }
}

// Paints a rounded square with a white rim. It leaves the pen and brush in the selection colour,
// and the next handle sets both again.
void TPDFEditPageTextWidget::drawDotWithContent(QPainter* painter, const QRectF& square)
{
    const auto settings = config();
    const double s = zoom();
    const double cr = settings->editingCenterBorderCornerRadius();
    const double e = std::min(settings->editingCenterBorderWidth() / s, s);
    const QColor color = settings->editingSelectionBorderColor().value_or(kSelectionBlue);
    // A copy of the current pen keeps the width set by drawDotWithBounds; just the colour changes
    // between the two squares.
    QPen pen = painter->pen();
    pen.setColor(Qt::white);
    painter->setPen(pen);
    painter->setBrush(Qt::white);
    // The white square is larger by e on each side and must come first, since the coloured one
    // covers its middle and leaves the rim.
    painter->drawRoundedRect(square.adjusted(-e, -e, e, e), cr, cr);
    pen.setColor(color);
    painter->setPen(pen);
    painter->setBrush(color);
    painter->drawRoundedRect(square, cr, cr);
}
