#include "document/TPDFPrintOperation.h"

#include "document/TPDFDocument.h"
#include "document/TPDFSheetWriter.h"
#include "page/TPDFPage.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Pages go to the printer as pictures of at most this density: sharp on paper, and a sheet at
// a printer's full resolution would take hundreds of megabytes.
constexpr double kMaxDotsPerInch = 300;
// And of at most this many pixels (160 MB): A2 paper at 300 dpi fits; a larger sheet is drawn at
// a lower density.
constexpr double kMaxPicturePixels = 40e6;

}  // namespace

TPDFPrintOperation::TPDFPrintOperation(const QString& copyPath, const std::optional<QString>& password,
                                       int64_t scalingMode, bool autoRotate)
    : m_copyPath(copyPath), m_password(password), m_scalingMode(scalingMode), m_autoRotate(autoRotate)
{
}

bool TPDFPrintOperation::writeSheets(const std::shared_ptr<TPDFDocument>& document, uint64_t first, uint64_t last,
                                     QPrinter& printer) const
{
    // Sheet space is the paper's, in points, y up; the printable area is measured from the top.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    const std::vector<QSizeF> sizes = TPDFSheetWriter::shownPageSizes(document);
    std::vector<TPDFSheet> sheets;
    for (uint64_t number = first; number <= last; ++number) {
        const QSizeF shown = number - 1 < sizes.size() ? sizes[number - 1] : QSizeF();
        if (shown.isEmpty())
            continue;
        const bool turn = m_autoRotate && (shown.width() > shown.height()) != (area.width() > area.height()) &&
                          shown.width() != shown.height();
        const QSizeF placed = turn ? shown.transposed() : shown;
        double scale = std::min(area.width() / placed.width(), area.height() / placed.height());
        if (m_scalingMode == TPDFPrintScaleNone || (m_scalingMode == TPDFPrintScaleDownToFit && scale > 1))
            scale = 1;
        const double left = area.x() + (area.width() - placed.width() * scale) / 2;
        const double top = area.y() + (area.height() - placed.height() * scale) / 2;
        TPDFSheet& sheet = sheets.emplace_back();
        sheet.size = paper;
        TPDFSheetPlacement placement;
        placement.pageIndex = number - 1;
        // Turned a quarter clockwise, as the printed picture is.
        placement.quarterTurns = turn ? 3 : 0;
        placement.transform = QTransform::fromTranslate(left, paper.height() - top - placed.height() * scale).scale(scale, scale);
        placement.clip = QRectF(QPointF(0, 0), paper);
        sheet.placements.push_back(placement);
    }
    if (sheets.empty())
        return false;
    return !TPDFSheetWriter::write(document, sheets, TPDFSheetAnnotations::All, QString(), printer.outputFileName());
}

TPDFPrintOperation::~TPDFPrintOperation()
{
    if (!m_copyPath.isEmpty())
        QFile::remove(m_copyPath);
}

QImage TPDFPrintOperation::sheetPicture(TPDFPage& page, const QSizeF& shown, const QSizeF& onSheet, double dotsPerPoint)
{
    // Only the part of the page the sheet shows is drawn (a page printed at its own size may be
    // far larger than the paper); both are centred, so the part is the page's middle.
    const QSizeF part(std::min(shown.width(), onSheet.width()), std::min(shown.height(), onSheet.height()));
    if (part.isEmpty())
        return {};
    const QRectF visible(QPointF((shown.width() - part.width()) / 2, (shown.height() - part.height()) / 2), part);
    const double wanted = std::min(dotsPerPoint, kMaxDotsPerInch / 72.0);
    const double within = std::sqrt(kMaxPicturePixels / (part.width() * part.height()));
    // Whole pixels covering the part, or within it where the budget sets the density.
    const auto side = [&](double points) {
        return std::max(1, int(wanted < within ? std::ceil(points * wanted) : std::floor(points * within)));
    };
    const QSize pixels(side(part.width()), side(part.height()));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    QPainter onPicture(&picture);
    onPicture.scale(pixels.width() / part.width(), pixels.height() / part.height());
    onPicture.translate(-visible.topLeft());
    TPDFPageDrawOptions options;
    options.drawAnnotation = true;
    page.drawWithBox(kTPDFDisplayBoxCropBox, &onPicture, options);
    return picture;
}

bool TPDFPrintOperation::runOperation(QPrinter& printer)
{
    auto document = TPDFDocument::createWithURL(m_copyPath);
    if (document && document->isLocked() && m_password)
        document->unlockWithPassword(*m_password);
    if (!document || !document->document() || document->isLocked() || document->pageCount() == 0)
        return false;
    const uint64_t count = document->pageCount();
    uint64_t first = 1, last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = uint64_t(printer.fromPage());
        last = std::min<uint64_t>(count, uint64_t(std::max(printer.toPage(), printer.fromPage())));
    }
    if (first > last)
        return false;
    // A PDF file takes the pages as they are, text and vector art, not pictures of them.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writeSheets(document, first, last, printer);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's coordinates are device dots from the printable area's top left.
    const double dotsPerPoint = printer.resolution() / 72.0;
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    for (uint64_t number = first; number <= last; ++number) {
        if (number > first && !printer.newPage())
            break;
        auto page = document->pageAtIndex(number - 1);
        if (!page)
            continue;
        QSizeF shown = page->boundsForBox(kTPDFDisplayBoxCropBox).size();
        if (((page->rotation() % 360) + 360) % 180 == 90)
            shown.transpose();
        if (shown.isEmpty())
            continue;
        const bool turn = m_autoRotate && (shown.width() > shown.height()) != (area.width() > area.height()) &&
                          shown.width() != shown.height();
        const QSizeF placed = turn ? shown.transposed() : shown;
        double scale = std::min(area.width() / placed.width(), area.height() / placed.height());
        if (m_scalingMode == TPDFPrintScaleNone || (m_scalingMode == TPDFPrintScaleDownToFit && scale > 1))
            scale = 1;

        const QSizeF onSheet = (turn ? area.size().transposed() : area.size()) / scale;
        const QImage picture = sheetPicture(*page, shown, onSheet, scale * dotsPerPoint);
        if (picture.isNull())
            continue;
        const QSizeF part(std::min(shown.width(), onSheet.width()), std::min(shown.height(), onSheet.height()));
        const QSizeF target = (turn ? part.transposed() : part) * scale * dotsPerPoint;
        const QPointF centre(area.width() * dotsPerPoint / 2, area.height() * dotsPerPoint / 2);
        painter.save();
        painter.translate(centre);
        if (turn)
            painter.rotate(90);
        const QSizeF drawn = turn ? target.transposed() : target;
        painter.drawImage(QRectF(-drawn.width() / 2, -drawn.height() / 2, drawn.width(), drawn.height()), picture);
        painter.restore();
    }
    return painter.end();
}
