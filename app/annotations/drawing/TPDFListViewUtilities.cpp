/*
 * Answers questions about a text selection, turns pages into pictures and data, and holds small
 * helpers for form fields, key text and wheel zoom. The selection helpers share one test: a page
 * counts when some range on it has a length of at least 1. The searches for the first and last
 * such page apply it from either end. For TIFF, the page is drawn whole as it is shown, the region
 * is carried into that shown space by the rotation transform, and the picture is then cut.
 */
#include "annotations/drawing/TPDFListViewUtilities.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The largest signed 64-bit value in an unsigned type, so a caller must compare with this and not
// with the largest uint64_t.
constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());
}

QString PDFListViewCleanedString(const TPDFSelection& selection)
{
    QStringList lines;
    for (const auto& line : selection.selectionsByLine()) {
        if (!line)
            continue;
        // A line without text is left out, but one whose text is empty after the chopping still
        // joins in and leaves two spaces in a row. The loop takes off "\r\n" as well as a single
        // line end.
        if (auto text = line->string()) {
            // The line end the text model gives each line is not part of the line.
            while (text->endsWith(QLatin1Char('\n')) || text->endsWith(QLatin1Char('\r')))
                text->chop(1);
            lines.append(*text);
        }
    }
    return lines.join(QLatin1Char(' '));
}

std::shared_ptr<TPDFPage> safePageWithPage(const TPDFSelection& selection, const std::shared_ptr<TPDFPage>& page)
{
    if (!page)
        return nullptr;
    // A selection holds ranges only on its own pages.
    const auto pages = selection.pages();
    // Pages are matched by pointer, so another object for the same page does not count.
    if (std::find(pages.begin(), pages.end(), page) == pages.end())
        return nullptr;
    const uint64_t count = selection.numberOfTextRangesOnPage(page);
    for (uint64_t i = 0; i < count; ++i)
        if (selection.rangeAtIndex(i, page).length >= 1)
            return page;
    return nullptr;
}

std::shared_ptr<TPDFPage> safeFirstPage(const TPDFSelection& selection)
{
    for (const auto& page : selection.pages())
        if (safePageWithPage(selection, page))
            return page;
    return nullptr;
}

std::shared_ptr<TPDFPage> safeLastPage(const TPDFSelection& selection)
{
    const auto pages = selection.pages();
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (safePageWithPage(selection, *it))
            return *it;
    return nullptr;
}

bool hasCharacters(const TPDFSelection& selection)
{
    return safeLastPage(selection) != nullptr;
}

uint64_t safeIndexOfLastCharacterOnPage(const TPDFSelection& selection, const std::shared_ptr<TPDFPage>& page)
{
    const uint64_t count = page ? selection.numberOfTextRangesOnPage(page) : 0;
    for (uint64_t i = 0; i < count; ++i) {
        const TPDFRange range = selection.rangeAtIndex(i, page);
        // A range at 10 of length 5 ends at 14. Empty ranges must be passed over, since length 0
        // would give the character before the range, or wrap round at location 0.
        if (range.length > 0)
            return range.location + range.length - 1;
    }
    return kNotFound;
}

// The caller's first selection is itself changed and returned. Null entries later in the list are
// skipped, but a null first entry gives null whatever follows.
std::shared_ptr<TPDFSelection> selectionByAddingSelections(const std::vector<std::shared_ptr<TPDFSelection>>& selections)
{
    if (selections.empty() || !selections.front())
        return nullptr;
    const auto first = selections.front();
    for (size_t i = 1; i < selections.size(); ++i)
        if (selections[i])
            first->addSelection(selections[i]);
    return first;
}

QTransform PDFListViewRotationTransform(const TPDFPage& page)
{
    const QRectF b = page.bounds();
    const int64_t r = page.rotation();
    QPointF shift;
    // The shift puts at the origin the corner that becomes the lower left after the turn. For
    // bounds (0, 0, 600, 800) and a rotation of 90, the corner (600, 0) goes to (0, 0), and (0,
    // 800) goes to (-600, 800) and then to (800, 600).
    switch (r) {
    case 0: shift = {-b.x(), -b.y()}; break;
    case 90: shift = {-(b.x() + b.width()), -b.y()}; break;
    case 180: shift = {-(b.x() + b.width()), -(b.y() + b.height())}; break;
    case 270: shift = {-b.x(), -(b.y() + b.height())}; break;
    default: break;
    }
    // The translation first, then the turn by -r degrees.
    QTransform turn;
    turn.rotate(-double(r));
    return QTransform::fromTranslate(shift.x(), shift.y()) * turn;
}

QImage PDFListViewImageForBox(TPDFPage& page, int64_t box)
{
    QSizeF size = page.boundsForBox(TPDFDisplayBox(box)).size();
    if (page.rotation() % 180 == 90)
        size.transpose();
    // An endless or undefined size cannot be rounded to pixels, so a fixed size stands in; the
    // qMax below keeps at least one pixel each way.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()))
        size = {186, 256};
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    page.drawEditWithBox(TPDFDisplayBox(box), &painter);
    painter.end();
    return image;
}

QByteArray PDFListViewTIFFDataFor(TPDFPage& page, const QRectF& rect)
{
    if (rect.isEmpty())
        return {};
    const int64_t box = rect == page.boundsForBox(kTPDFDisplayBoxCropBox) ? kTPDFDisplayBoxCropBox : kTPDFDisplayBoxMediaBox;
    QImage picture = PDFListViewImageForBox(page, box);
    if (rect != page.bounds()) {
        const QTransform toShown = PDFListViewRotationTransform(page);
        // The two opposite corners are mapped, and a turn may swap which one is lower or further
        // left, so the rectangle is rebuilt from minimums and absolute differences.
        const QPointF a = toShown.map(rect.topLeft()), b = toShown.map(rect.topLeft() + QPointF(rect.width(), rect.height()));
        // The picture's rows run top down; the page's shown space runs bottom up.
        const QRectF shown(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QSizeF(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
        // In a picture 800 high, a region at shown y 100 with height 50 starts at row 800 - 100 -
        // 50 = 650.
        const QRect cut(qRound(shown.x()), qRound(picture.height() - shown.y() - shown.height()), qRound(shown.width()),
                        qRound(shown.height()));
        picture = picture.copy(cut);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "TIFF"))
        return {};
    return data;
}

std::optional<QByteArray> pdfDataFor(const TPDFPage& page, const QRectF& rect)
{
    const auto document = page.document();
    if (rect != QRectF() || !document)
        return std::nullopt;
    return document->dataRepresentation();
}

QSizeF fetchFormMinSizeValueViaFormType(int64_t kind)
{
    switch (kind) {
    case 100:
    case 101: return {20, 20};
    case 102: return {25, 15};
    case 103: return {50, 25};
    case 104: return {50, 30};
    case 105: return {50, 25};
    default: return {0, 0};
    }
}

QString fetchFieldName()
{
    // Week-based year and a 12-hour clock, as the name has always been made.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    int weekYear = 0;
    // The week's year can differ from the calendar year in the days around New Year, while month
    // and day still come from the calendar date.
    date.weekNumber(&weekYear);
    const QString stamp = QStringLiteral("%1-%2 %3")
                              .arg(weekYear, 4, 10, QLatin1Char('0'))
                              .arg(date.toString(QStringLiteral("MM-dd")))
                              .arg(now.time().toString(QStringLiteral("hh:mm:ss ap")).left(8));
    return stamp + QLatin1Char(' ') + QString::number(QRandomGenerator::global()->bounded(10000));
}

QImage imagePDFListViewRepWithSize(const QSizeF& size, double scale,
                                   const std::function<void(QPainter*, const QRectF&)>& drawingHandler)
{
    const double w = size.width() * scale, h = size.height() * scale;
    // The limits are tested before the casts to int, which are undefined for values out of range.
    // The casts cut off fractions: 10.5 points at scale 1.5 make 15 pixels.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > 1e5 || h > 1e5)
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setColorSpace(QColorSpace::SRgb);
    // Set before the painter opens, so that the handler draws in points and not in pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (drawingHandler)
        drawingHandler(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

unsigned char PDFListViewFirstCharacter(const QKeyEvent& event)
{
    // For text beyond ASCII this is the lead byte and not the character: "é" gives 195.
    const QByteArray utf8 = event.text().toUtf8();
    return utf8.isEmpty() ? 0 : static_cast<unsigned char>(utf8.front());
}

void magnifyWheel(TPDFView& view, QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Under Alt, X11 input may report the vertical wheel as horizontal.
    const int steps = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    if (steps == 0)
        return;
    // A wheel notch is 120 units, so 240 gives a factor of 1.21, -120 about 0.91, and finer wheels
    // a fraction of a step.
    const double factor = std::pow(1.1, steps / 120.0);
    const double scale = std::clamp(view.scaleFactor() * factor, view.minimumScaleFactor(), view.maximumScaleFactor());
    view.setAutoScales(false);
    view.setScaleFactor(scale);
}
