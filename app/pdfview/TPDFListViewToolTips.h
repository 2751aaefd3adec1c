#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class TPDFAnnotation;
class TPDFBookmark;
class TPDFDestination;
class TPDFPage;

// The pictures shown while the pointer rests on a link, a note or a row of the side lists.
// Each is made anew on every request. Text previews are bounded by the settings
// "SKToolTipWidth" and "SKToolTipHeight" (registered at 400 and 200 points).

// The text in the tool-tip font (size 11, lines clipped), on light grey, as large as it needs
// within the limits.
QImage toolTipImage(const QString& text);
// The part of the target page around the destination's point, with a "Page %@" label; none
// without a page.
std::optional<QImage> toolTipImage(const TPDFDestination& destination);
std::optional<QImage> toolTipImageWithOffset(const TPDFDestination& destination, const QPointF& offset);
// The 400 × 120 region of the page, in its crop box's space, that a destination preview shows.
std::optional<QRectF> toolTipRegionWithOffset(const TPDFDestination& destination, const QPointF& offset);
// A link's target (its destination, else its address), else the annotation's text; none when
// there is nothing to show.
std::optional<QImage> toolTipImage(const TPDFAnnotation& annotation);
// Pages have no preview.
inline std::optional<QImage> toolTipImage(const TPDFPage&)
{
    return std::nullopt;
}
// A 164 × 224 picture of the bookmark's page with its label; none without the page.
std::optional<QImage> toolTipImage(const TPDFBookmark& bookmark);
