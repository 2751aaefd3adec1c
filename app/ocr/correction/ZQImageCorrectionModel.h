#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

// The corners of one scanned page: those found by the document-AI library and those the user
// moved. Corner 1 is top left, 2 top right, 3 bottom left, 4 bottom right, in page units with
// the origin at the top left of the page as shown (image coordinates).
class ZQImageCorrectionModel {
public:
    std::optional<QString> filepath;
    QPointF p1, p2, p3, p4;
    std::optional<QPointF> manuallyP1, manuallyP2, manuallyP3, manuallyP4;
    int64_t pageIndex = 0;
    // The current corners have been applied.
    bool isAppling = false;

    // From the eight numbers the corner detection reports; none for fewer.
    static std::shared_ptr<ZQImageCorrectionModel> fromPoints(const QList<double>& numbers);

    // Corner 1 to 4: the user's when set, else the detected one.
    QPointF corner(int number) const;
    std::optional<QPointF>& manualCorner(int number);
    QPointF detectedCorner(int number) const;
    // x1, y1, ..., x4, y4 of the corners in use, for the straightening.
    QList<double> pagePoints() const;
};

using ZQImageCorrectionModels = std::map<uint64_t, std::shared_ptr<ZQImageCorrectionModel>>;

// The conversions between image coordinates (origin top left, y down, the page as shown) and
// page space, for a page whose display-box bounds are W × H and whose rotation is r degrees.
namespace ZQImageCorrectionGeometry {
// Image to page and back: the same step both ways.
QPointF flip(const QPointF& point, const QSizeF& bounds, int64_t rotation);
// Page orientation to display orientation, and back.
QPointF toDisplay(const QPointF& point, const QSizeF& bounds, int64_t rotation);
QPointF fromDisplay(const QPointF& point, const QSizeF& bounds, int64_t rotation);
// A corner in image coordinates as drawn in page space, and back.
QPointF imageToView(const QPointF& point, const QSizeF& bounds, int64_t rotation);
QPointF viewToImage(const QPointF& point, const QSizeF& bounds, int64_t rotation);
// A corner moved by a drag whose selection rectangle runs from the press to the mouse: each
// side goes towards the rectangle's middle by the rectangle's extent.
QPointF dragged(const QPointF& corner, const QRectF& selection);
}  // namespace ZQImageCorrectionGeometry
