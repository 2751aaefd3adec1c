#pragma once

#include "pages/ZQPaperSizes.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFListView;
class TPDFPage;

// The sizes and checks of the page resize sheet.
namespace ZQPageResize {

// The largest page side the file format allows: 14,400 units (200 in).
inline constexpr double kMaximumPoints = 14400;

double toMillimetres(pageSizeUnit unit, double value);
double fromMillimetres(pageSizeUnit unit, double millimetres);
// v in the user's locale: no decimals when whole, else one when v × 10 is whole, else two.
QString lengthText(double v);
// Digits with an optional decimal point (the user's locale's or "."); 0 for anything else.
double parsedLength(const QString& text);
// The unit's localized abbreviation ("mm", "cm", "in", "pt", "p").
QString unitAbbreviation(pageSizeUnit unit);
// The paper menu's item for the row in the unit: "A4 (210 x 297 mm)".
QString paperMenuText(int row, pageSizeUnit unit);

struct Limit {
    double value;
    QString text;  // "5080 mm"
};
// 200 in in the unit.
Limit limitFor(pageSizeUnit unit);
// The alert for a custom size that is 0, unreadable or above the unit's limit; none when both
// sides pass.
std::optional<QString> customSizeAlert(pageSizeUnit unit, const QString& width, const QString& height);
// "Invalid page range" for an empty custom range.
std::optional<QString> customRangeAlert(const QString& rangeText);

// The target in millimetres: a custom size read in the unit, or the paper upright or turned.
QSizeF customMillimetres(pageSizeUnit unit, const QString& width, const QString& height);
QSizeF paperMillimetres(int pageSizeType, bool vertical);
// Millimetres to points by the A4 ratios, each side held to the format's largest page.
QSizeF targetPoints(const QSizeF& millimetres);

// The new media box: the target size (crosswise on a page turned by 90 or 270) centred on the old box.
QRectF resizedMediaBox(const QRectF& media, int64_t rotation, const QSizeF& points);

// Resizes the pages numbered (one-based) through the view, one undo step "Resize Page"; numbers
// without a page are skipped. Returns the pages it resized.
std::vector<std::shared_ptr<TPDFPage>> resizePages(TPDFListView& view, TPDFDocument& document,
                                                   const std::vector<int64_t>& pageNumbers, const QSizeF& millimetres);

}  // namespace ZQPageResize
