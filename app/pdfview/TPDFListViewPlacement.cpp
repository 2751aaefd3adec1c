/*
 * Works out page-space rectangles for new stamps, signatures, images and tables, along with a few
 * small conversions that go with placing them. The functions are free and keep no state; what must
 * last between placements, such as the previous origin, is passed in by the caller. Page space has
 * y pointing up, so a QRectF's y is the lower edge here and subtracting a height hangs the
 * rectangle below the point. For placing at a view point the steps build on each other: a size
 * from placementSize, a rectangle from placementRect, then placementWithoutSize and
 * cascadedPlacement.
 */
#include "pdfview/TPDFListViewPlacement.h"

#include "pdfview/TPDFListView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QPointF roundedPagePoint(const QPointF& point)
{
    return QPointF(std::round(point.x()), std::round(point.y()));
}

QSizeF stampDefaultPlacementSize(int64_t category, int64_t stampType)
{
    if (category == kStampCategoryImage)
        return QSizeF(360, 90);
    if (category == kStampCategoryStandard && stampType >= 17 && stampType <= 21)
        return QSizeF(40, 40);
    return QSizeF(160, 40);
}

namespace {

QRectF centredOn(const QPointF& point, const QSizeF& size)
{
    return QRectF(point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(), size.height());
}

}  // namespace

QRectF imageStampBoundsAtPagePoint(const QSizeF& imageSize, const QPointF& pagePoint, int64_t rotation)
{
    const QPointF p = roundedPagePoint(pagePoint);
    const double x = p.x(), y = p.y();
    // The anchors are centres for a fixed 360 × 90 box: at 90 degrees a click at (500, 100) gives
    // the centre (455, 235) and a rectangle at (275, 190). They are not the formulas below with
    // 360 × 90 put in, which would give x - 135, y + 90 for the same turn, so merging the branches
    // would move stamps.
    if (imageSize.width() >= 360) {
        QPointF anchor(x, y);
        switch (rotation) {
        case 90: anchor = {x - 45, y + 135}; break;
        case 180: anchor = {x - 180, y + 90}; break;
        case 270: anchor = {x - 135, y - 45}; break;
        default: break;
        }
        return centredOn(anchor, QSizeF(360, 90));
    }
    const double iw = imageSize.width(), ih = imageSize.height();
    QPointF anchor(x, y);
    switch (rotation) {
    case 90: anchor = {x - iw / 2 + ih / 2, y + ih}; break;
    case 180: anchor = {x - iw, y + ih}; break;
    case 270: anchor = {x - iw / 2 - ih / 2, y}; break;
    default: break;
    }
    return centredOn(anchor, imageSize);
}

QRectF stampBoundsAtPagePoint(TPDFListViewStampFit fit, const QSizeF& size, const QPointF& pagePoint,
                              int64_t rotation, const QSizeF& defaultSize)
{
    const QPointF p = roundedPagePoint(pagePoint);
    const double x = p.x(), y = p.y(), w = size.width(), h = size.height();
    // Other angles leave here, so the default case of each rotation switch below means exactly
    // 270.
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        return centredOn(p, defaultSize);
    switch (fit) {
    case TPDFListViewStampFit::OwnSize:
        // At 0 the click is the upper left corner. For the quarter turns the rectangle is given
        // unturned, about the centre the turned one would have: 100 × 40 at (200, 200) and 90
        // degrees gives (170, 230), centre (220, 250). With its sides exchanged about that centre
        // it spans 200 to 240 by 200 to 300, with a corner on the click.
        switch (rotation) {
        case 0: return QRectF(x, y - h, w, h);
        case 90: return QRectF(x - w / 2 + h / 2, y + w / 2 - h / 2, w, h);
        case 180: return QRectF(x - w, y, w, h);
        default: return QRectF(x - w / 2 - h / 2, y - w / 2 - h / 2, w, h);
        }
    case TPDFListViewStampFit::TextStamp:
    case TPDFListViewStampFit::DynamicText: {
        // Used only at 0 degrees. With h 20 and a click at y 100, a TextStamp spans 60 to 100 and
        // hangs from the click, while a DynamicText spans 80 to 120 with the click at mid-height.
        const double lowered = fit == TPDFListViewStampFit::TextStamp ? 2 * h : h;
        switch (rotation) {
        case 0: return QRectF(x, y - lowered, 2 * w, 2 * h);
        case 90: return QRectF(x - w + h, y + w - h, 2 * w, 2 * h);
        case 180: return QRectF(x - 2 * w, y, 2 * w, 2 * h);
        default: return QRectF(x - w - h, y - w - h, 2 * w, 2 * h);
        }
    }
    // The size is ignored. The click is the middle of the left edge at 0, the lower left corner at
    // 90, the middle of the lower edge at 180 and the centre at 270.
    case TPDFListViewStampFit::DateStamp:
        switch (rotation) {
        case 0: return QRectF(x, y - 40, 80, 80);
        case 90: return QRectF(x, y, 80, 80);
        case 180: return QRectF(x - 40, y, 80, 80);
        default: return QRectF(x - 40, y - 40, 80, 80);
        }
    }
    return centredOn(p, defaultSize);
}

QRectF stampObjectBoundsAtPagePoint(TPDFListViewStampFit fit, const QSizeF& size, const QPointF& pagePoint)
{
    const QPointF p = roundedPagePoint(pagePoint);
    if (fit == TPDFListViewStampFit::DateStamp)
        return QRectF(p.x(), p.y() - 40, 80, 80);
    return QRectF(p.x(), p.y() - size.height(), size.width(), size.height());
}

QRectF imageStampObjectBoundsAtPagePoint(const QSizeF& imageSize, const QPointF& pagePoint)
{
    const QPointF p = roundedPagePoint(pagePoint);
    return centredOn(p, imageSize.width() >= 360 ? QSizeF(360, 90) : imageSize);
}

QRectF heldInsideBox(const QRectF& rect, const QRectF& box)
{
    const QRectF page = box.normalized();
    QRectF held = rect.normalized();
    if (page.isEmpty() || held.isEmpty())
        return held;
    // The tighter side decides: 400 × 100 in a 200 × 200 box gives 0.5, so 200 × 50. setSize keeps
    // the corner, hence the move back to the old centre. Shrinking must come before the clamps
    // below, as std::clamp needs its upper limit not to be under its lower one.
    const double shrink = std::min({1.0, page.width() / held.width(), page.height() / held.height()});
    if (shrink < 1) {
        const QPointF centre = held.center();
        held.setSize(held.size() * shrink);
        held.moveCenter(centre);
    }
    held.moveLeft(std::clamp(held.left(), page.left(), page.right() - held.width()));
    held.moveTop(std::clamp(held.top(), page.top(), page.bottom() - held.height()));
    return held;
}

int64_t markupKindForAnnotationType(int64_t type)
{
    switch (type) {
    case 9: return 2;
    case 10: return 3;
    case 11: return 1;
    default: return 0;
    }
}

QImage changeImageAlphaValue(const QImage& image, double alpha)
{
    if (image.isNull())
        return {};
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    // With the same ratio on both images, drawing at (0, 0) covers the copy exactly. The fill is
    // needed because a new QImage starts with undefined pixels.
    faded.setDevicePixelRatio(image.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    // The context's alpha and the drawing's fraction multiply.
    painter.setOpacity(alpha * alpha);
    painter.drawImage(QPointF(0, 0), image);
    return faded;
}

int64_t stampRotationTurnedBy(int64_t rotation, int64_t degrees)
{
    // 0 turned by 90 gives -90 and so 270; 270 turned by -90 gives 360 and so 0. A single wrap is
    // enough only while the difference stays within one turn of the range.
    int64_t turned = rotation - degrees;
    if (turned < 0)
        turned += 360;
    else if (turned >= 360)
        turned -= 360;
    return turned;
}

QSizeF placementSize(TPDFListViewPlacedKind kind, const QSizeF& ownSize)
{
    switch (kind) {
    case TPDFListViewPlacedKind::Image: {
        const double w = ownSize.width() / 2, h = ownSize.height() / 2;
        // Each side falls back on its own: an own size of 0 × 100 becomes 360 × 50.
        return QSizeF(w == 0 ? 360 : w, h == 0 ? 90 : h);
    }
    case TPDFListViewPlacedKind::Table: return QSizeF(200, 100);
    case TPDFListViewPlacedKind::CustomImageStamp: return QSizeF(360, 90);
    case TPDFListViewPlacedKind::StampTemplate: return QSizeF(160, 40);
    case TPDFListViewPlacedKind::Signature: return ownSize;
    }
    return ownSize;
}

QRectF placementRect(const QPointF& pagePoint, QSizeF size, int64_t pageRotation, const QRectF& pageBox)
{
    // A 200 × 100 table at (300, 300) on a page turned 90 becomes 100 × 200 at (250, 200) before
    // it is fitted into the box.
    if (pageRotation % 180 != 0)
        size.transpose();
    const QPointF p = roundedPagePoint(pagePoint);
    const QRectF rect(p.x() - size.width() / 2, p.y() - size.height() / 2, size.width(), size.height());
    return TPDFListView::fitRectInsideRect(rect, pageBox);
}

QRectF placementWithoutSize(const QRectF& rect, bool hasSelection)
{
    if (hasSelection || rect.width() != 0 || rect.height() != 0)
        return rect;
    return QRectF(rect.x() - 4, rect.y() - 4, 8, 8);
}

QRectF cascadedPlacement(const QRectF& rect, const QPointF& last, double mediaBoxWidth)
{
    if (last.isNull())
        return rect;
    QRectF next = rect;
    // Once there is a last point, only the size of rect counts and its position is dropped. With
    // last (100, 200), a 50 × 40 rect and a media width of 140, x is 103, then 90 because 153
    // passes the edge, and y is 197.
    double x = last.x() + 3, y = last.y() - 3;
    if (mediaBoxWidth < x + rect.width())
        x = mediaBoxWidth - rect.width();
    if (y < rect.height())
        y = rect.height();
    next.moveTo(x, y);
    return next;
}

QColor tableAnnotationColor()
{
    return QColor::fromRgbF(float(169 / 255.0), float(192 / 255.0), float(213 / 255.0), 1);
}
