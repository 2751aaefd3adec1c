/*
 * Keeps a page's four corners and converts them between image coordinates and page space. Where
 * both exist, the user's position wins over the detected one. A corner to be drawn is flipped
 * first and then turned by the page's rotation; the way back undoes the two steps in reverse
 * order.
 */
#include "ocr/correction/ZQImageCorrectionModel.h"

#include <QRectF>

std::shared_ptr<ZQImageCorrectionModel> ZQImageCorrectionModel::fromPoints(const QList<double>& numbers)
{
    // Numbers past the eighth are ignored; fewer than eight give null, so callers must check.
    if (numbers.size() < 8)
        return nullptr;
    auto model = std::make_shared<ZQImageCorrectionModel>();
    model->p1 = {numbers[0], numbers[1]};
    model->p2 = {numbers[2], numbers[3]};
    model->p3 = {numbers[4], numbers[5]};
    model->p4 = {numbers[6], numbers[7]};
    return model;
}

// Returns a reference, so assigning to it sets the user's corner; a number outside 1 to 3 reaches
// corner 4.
std::optional<QPointF>& ZQImageCorrectionModel::manualCorner(int number)
{
    switch (number) {
    case 1: return manuallyP1;
    case 2: return manuallyP2;
    case 3: return manuallyP3;
    default: return manuallyP4;
    }
}

QPointF ZQImageCorrectionModel::detectedCorner(int number) const
{
    switch (number) {
    case 1: return p1;
    case 2: return p2;
    case 3: return p3;
    default: return p4;
    }
}

QPointF ZQImageCorrectionModel::corner(int number) const
{
    const std::optional<QPointF>& manual = const_cast<ZQImageCorrectionModel*>(this)->manualCorner(number);
    return manual.value_or(detectedCorner(number));
}

QList<double> ZQImageCorrectionModel::pagePoints() const
{
    QList<double> numbers;
    for (int number = 1; number <= 4; ++number)
        numbers << corner(number).x() << corner(number).y();
    return numbers;
}

namespace ZQImageCorrectionGeometry {
namespace {

bool isQuarter(int64_t r)
{
    // The % 360 applied beforehand keeps the sign in C++, so -90 has to be matched beside 270.
    return r == 90 || r == 270 || r == -90 || r == -270;
}

bool isHalf(int64_t r)
{
    return r == 180 || r == -180;
}

// Counter-clockwise about the origin; quarter turns exactly.
QPointF rotated(const QPointF& p, int64_t degrees)
{
    switch (((degrees % 360) + 360) % 360) {
    case 0: return p;
    case 90: return {-p.y(), p.x()};
    case 180: return {-p.x(), -p.y()};
    case 270: return {p.y(), -p.x()};
    default: break;
    }
    return p;
}

}  // namespace

QPointF flip(const QPointF& point, const QSizeF& bounds, int64_t rotation)
{
    const int64_t r = rotation % 360;
    // On a quarter turn the shown height is the bounds' width: for 600 × 800 at 90, y 50 becomes
    // 600 - 50 = 550.
    return {point.x(), (isQuarter(r) ? bounds.width() : bounds.height()) - point.y()};
}

// Turns about the middle, whose coordinates swap on a quarter turn. For 600 × 800 at 90, (100,
// 550) less (400, 300) is (-300, 250), turned (-250, -300), and plus (300, 400) gives (50, 100).
QPointF toDisplay(const QPointF& point, const QSizeF& bounds, int64_t rotation)
{
    const int64_t r = rotation % 360;
    const double w = bounds.width(), h = bounds.height();
    if (isQuarter(r))
        return rotated(point - QPointF(h / 2, w / 2), r) + QPointF(w / 2, h / 2);
    if (isHalf(r))
        return rotated(point - QPointF(w / 2, h / 2), r) + QPointF(w / 2, h / 2);
    return point;
}

QPointF fromDisplay(const QPointF& point, const QSizeF& bounds, int64_t rotation)
{
    const int64_t r = rotation % 360;
    const double w = bounds.width(), h = bounds.height();
    // Turning by 360 - r completes the circle, so (50, 100) comes back as (100, 550).
    if (isQuarter(r))
        return rotated(point - QPointF(w / 2, h / 2), 360 - r) + QPointF(h / 2, w / 2);
    if (isHalf(r))
        return rotated(point - QPointF(w / 2, h / 2), 360 - r) + QPointF(w / 2, h / 2);
    return point;
}

QPointF imageToView(const QPointF& point, const QSizeF& bounds, int64_t rotation)
{
    return toDisplay(flip(point, bounds, rotation), bounds, rotation);
}

QPointF viewToImage(const QPointF& point, const QSizeF& bounds, int64_t rotation)
{
    return flip(fromDisplay(point, bounds, rotation), bounds, rotation);
}

// The rectangle's extent has no sign, so its middle gives the direction: corner (100, 100) with a
// selection from (100, 80) to (130, 100) has the middle (115, 90) and goes to (130, 80).
QPointF dragged(const QPointF& corner, const QRectF& selection)
{
    const double x = selection.center().x() > corner.x() ? corner.x() + selection.width() : corner.x() - selection.width();
    const double y = selection.center().y() > corner.y() ? corner.y() + selection.height() : corner.y() - selection.height();
    return {x, y};
}

}  // namespace ZQImageCorrectionGeometry
