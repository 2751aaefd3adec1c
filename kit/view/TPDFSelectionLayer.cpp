/*
 * Paints a view's selections over one page cell, in page coordinates mapped through the cell's
 * transform. Text selections go down either as one path of line rectangles or as rounded quads
 * line by line, while an area selection is a single filled rectangle. Both entry points look up
 * the view and page from the cell, draw nothing if either is null, and bracket their painter
 * changes with save and restore.
 */
#include "view/TPDFSelectionLayer.h"

#include "text/TPDFSelection.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void DrawRoundedQuad(QPainter* context, const QList<QPointF>& points, double radius)
{
    if (!context || points.size() < 4)
        return;
    QPainterPath path;
    for (int i = 0; i < 4; ++i) {
        const QPointF corner = points[i];
        const QPointF previous = points[(i + 3) % 4];
        const QPointF next = points[(i + 1) % 4];
        const double before = QLineF(corner, previous).length();
        const double after = QLineF(corner, next).length();
        QPointF in = corner, out = corner;
        if (before > 0.0001 && after > 0.0001) {
            // With radius 2 and edges of 3 and 10, r is min(2, 1.5) = 1.5. Capping at half an edge
            // keeps the curves at its two ends from overlapping.
            const double r = std::min(radius, std::min(before, after) / 2);
            in = corner + (previous - corner) * (r / before);
            out = corner + (next - corner) * (r / after);
        }
        // Each later lineTo draws the straight edge from the previous corner's curve; closeSubpath
        // adds the last one.
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(corner, out);
    }
    path.closeSubpath();
    context->fillPath(path, context->brush());
}

namespace {

void drawQuadsOfLines(QPainter* painter, const TPDFSelection& selection)
{
    const QColor color = selection.selectionColor().value_or(QColor(100, 149, 237, 102));
    // DrawRoundedQuad fills with the painter's current brush, so the colour must be set before the
    // loop.
    painter->setBrush(color);
    const TPDFSelection::List lines = selection.selectionsByLine();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!*it)
            continue;
        const QList<QPointF>& q = (*it)->transformedQuadPoints();
        // Points come in fours and a shorter remainder is ignored: 10 points give two quads. The
        // order 2, 3, 1, 0 walks round the outline; stored order would cross itself.
        for (qsizetype i = 0; i + 4 <= q.size(); i += 4)
            DrawRoundedQuad(painter, {q[i + 2], q[i + 3], q[i + 1], q[i]}, 2);
    }
}

}  // namespace

void TPDFDrawHighlightedSelections(QPainter* painter, TPDFPageView* pageView)
{
    TPDFView* view = pageView ? pageView->pdfView() : nullptr;
    const auto page = pageView ? pageView->page() : nullptr;
    if (!painter || !view || !page)
        return;
    painter->save();
    painter->setTransform(pageView->pageToCellTransform(), true);
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    if (const auto current = view->currentSelection()) {
        if (!current->selectionsByPage().empty()) {
            if (const TPDFSelection* part = current->entryForPage(page)) {
                QPainterPath path;
                // Winding fill of one path paints overlapping line rectangles once, with neither
                // holes nor a darker double layer of the translucent colour.
                path.setFillRule(Qt::WindingFill);
                for (const QRectF& line : part->lineBounds())
                    path.addRect(line);
                painter->fillPath(path, current->selectionColor().value_or(QColor(100, 149, 237, 102)));
            }
        } else if (current->page() == page && !current->selectionsByLine().empty()) {
            drawQuadsOfLines(painter, *current);
        }
    }
    for (const auto& highlighted : view->highlightedSelections())
        if (highlighted && highlighted->page() == page)
            drawQuadsOfLines(painter, *highlighted);
    painter->restore();
}

void TPDFDrawImageSelection(QPainter* painter, TPDFPageView* pageView)
{
    TPDFView* view = pageView ? pageView->pdfView() : nullptr;
    const auto page = pageView ? pageView->page() : nullptr;
    if (!painter || !view || !page || !view->isDrawHighlightedImageSelection())
        return;
    const auto current = view->currentSelection();
    if (!current || current->selectionType() != 1 || current->page() != page)
        return;
    painter->save();
    painter->setTransform(pageView->pageToCellTransform(), true);
    painter->fillRect(current->bounds(), current->selectionColor().value_or(QColor(100, 149, 237, 102)));
    painter->restore();
}
