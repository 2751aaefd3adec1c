/*
 * Converts lengths between units, checks and formats typed page sizes, and applies a size to pages
 * of a document. Millimetres are the common form: typed text arrives there through
 * customMillimetres and a paper row through paperMillimetres. resizePages then turns them into
 * points and into one box for each page. customSizeAlert belongs before customMillimetres, where
 * text that is no number simply becomes 0.
 */
#include "pages/ZQPageResize.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQPageUnits.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace ZQPageResize {

double toMillimetres(pageSizeUnit unit, double value)
{
    switch (unit) {
    case pageSizeUnit::mm: return value;
    case pageSizeUnit::cm: return value * 10;
    case pageSizeUnit::inch: return value * 25.4;
    case pageSizeUnit::pt: return ZQPageUnits::pointsToMillimetres(value);
    // The unit p is a sixth of an inch, so 12 p make 50.8 mm; fromMillimetres turns 50.8 back into
    // 12.
    case pageSizeUnit::p: return value * (25.4 / 6);
    }
    return value;
}

double fromMillimetres(pageSizeUnit unit, double millimetres)
{
    switch (unit) {
    case pageSizeUnit::mm: return millimetres;
    case pageSizeUnit::cm: return millimetres / 10;
    case pageSizeUnit::inch: return millimetres / 25.4;
    case pageSizeUnit::pt: return ZQPageUnits::millimetresToPoints(millimetres);
    case pageSizeUnit::p: return millimetres / 25.4 * 6;
    }
    return millimetres;
}

QString lengthText(double v)
{
    return ZQPaperSizes::formatLength(v, v);
}

double parsedLength(const QString& text)
{
    // Digits with at most one decimal point: the user's locale's or ".".
    const QRegularExpression number(
        QStringLiteral("^[0-9]*(\\.|%1)?[0-9]*$").arg(QRegularExpression::escape(QLocale().decimalPoint())));
    // The pattern knows no sign or exponent, so "-5" and "1e3" give 0, as empty text does. A lone
    // "." does match, and value_or covers text from which no number can be read.
    if (text.isEmpty() || !number.match(text).hasMatch())
        return 0;
    return localNumberFromText(text).value_or(0);
}

QString unitAbbreviation(pageSizeUnit unit)
{
    // The enum value is the index, so the entries must stay in the order of pageSizeUnit.
    static const char* keys[] = {"mm", "cm", "in", "pt", "p"};
    return appLocalizedString(QString::fromLatin1(keys[int(unit)]));
}

QString paperMenuText(int row, pageSizeUnit unit)
{
    const QStringList names = ZQPageSizeTool::defaultManager().paperSizeNames();
    if (row < 0 || row >= names.size())
        return {};
    const QSizeF size = sizeInUnit(row, unit);
    return names[row] + " (" + lengthText(size.width()) + " x " + lengthText(size.height()) + ' ' +
           unitAbbreviation(unit) + ')';
}

Limit limitFor(pageSizeUnit unit)
{
    const double inches = kMaximumPoints / 72;
    // Value and text come from the same rounded number, so the limit an alert names is the one the
    // input was tested against.
    const double value = std::round(fromMillimetres(unit, inches * 25.4) * 1000) / 1000;
    return {value, lengthText(value) + ' ' + unitAbbreviation(unit)};
}

std::optional<QString> customSizeAlert(pageSizeUnit unit, const QString& width, const QString& height)
{
    const Limit limit = limitFor(unit);
    const auto passes = [&](const QString& text) {
        const double v = parsedLength(text);
        // Zero fails, and with it all text that parsedLength cannot read; the limit itself passes.
        return v != 0 && v <= limit.value;
    };
    if (passes(width) && passes(height))
        return std::nullopt;
    return appLocalizedString(QStringLiteral("Page size range: 0–%@. Please enter a valid value."))
        .replace(QStringLiteral("%@"), limit.text);
}

std::optional<QString> customRangeAlert(const QString& rangeText)
{
    if (!rangeText.isEmpty())
        return std::nullopt;
    return appLocalizedString(QStringLiteral("Invalid page range"));
}

QSizeF customMillimetres(pageSizeUnit unit, const QString& width, const QString& height)
{
    return {toMillimetres(unit, parsedLength(width)), toMillimetres(unit, parsedLength(height))};
}

QSizeF paperMillimetres(int pageSizeType, bool vertical)
{
    const QSizeF size = sizeInUnit(pageSizeType, pageSizeUnit::mm);
    // A row of 210 x 297 mm comes out as 297 x 210 when vertical is false.
    return vertical ? size : size.transposed();
}

QSizeF targetPoints(const QSizeF& millimetres)
{
    const QSizeF points = ZQPaperSizes::millimetresToPoints(millimetres);
    // limitFor rounds to three decimals and may round up, so an accepted size can lie a trace
    // above the maximum. Each side is capped on its own.
    return {std::min(points.width(), kMaximumPoints), std::min(points.height(), kMaximumPoints)};
}

QRectF resizedMediaBox(const QRectF& media, int64_t rotation, const QSizeF& points)
{
    // The box is in the page's unrotated coordinates, so a page shown at 90 or 270 degrees needs
    // its sides swapped. Other values, such as -90, are not swapped.
    const QSizeF size = (rotation == 90 || rotation == 270) ? points.transposed() : points;
    // The centre stays where it was: a 612 x 792 box at 0, 0 resized to 595 x 842 gets the origin
    // 8.5, -25, and its centre remains 306, 396.
    const QPointF origin(media.x() + (media.width() - size.width()) / 2, media.y() + (media.height() - size.height()) / 2);
    return {origin, size};
}

std::vector<std::shared_ptr<TPDFPage>> resizePages(TPDFListView& view, TPDFDocument& document,
                                                   const std::vector<int64_t>& pageNumbers, const QSizeF& millimetres)
{
    const QSizeF points = targetPoints(millimetres);
    std::vector<std::shared_ptr<TPDFPage>> pages;
    QVariantList boxes;
    for (int64_t n : pageNumbers) {
        // The test for n < 1 comes first, since a negative number cast to unsigned would turn
        // huge. A skipped number adds neither page nor box, so the two lists keep the same length
        // and order for resizePage.
        if (n < 1 || uint64_t(n) > document.pageCount())
            continue;
        auto page = document.pageAtIndex(uint64_t(n - 1));
        if (!page)
            continue;
        // Centred on what the page shows, which is the size the sheet offered as the page's own.
        boxes << QVariant(resizedMediaBox(page->boundsForBox(kTPDFDisplayBoxCropBox).intersected(
                                              page->boundsForBox(kTPDFDisplayBoxMediaBox)),
                                          page->rotation(), points));
        // Moved only after the box is computed, which still reads the page.
        pages.push_back(std::move(page));
    }
    view.resizePage(pages, boxes);
    return pages;
}

}  // namespace ZQPageResize
