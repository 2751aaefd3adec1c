#pragma once

#include <QList>
#include <QPointF>

class QPainter;
class TPDFPageView;

// Fills the quadrilateral through the four points in order, each corner rounded by the radius
// but by at most half of its shorter neighbouring edge; a corner next to an edge of length at
// most 0.0001 stays sharp. Nothing without a painter or with fewer than four points.
void DrawRoundedQuad(QPainter* context, const QList<QPointF>& points, double radius);

// The view's text selections over the cell's page content, multiplied over the text: the
// current selection's part on this page, then the highlighted selections of this page.
void TPDFDrawHighlightedSelections(QPainter* painter, TPDFPageView* pageView);
// The current area selection of this page, when the view draws it.
void TPDFDrawImageSelection(QPainter* painter, TPDFPageView* pageView);
