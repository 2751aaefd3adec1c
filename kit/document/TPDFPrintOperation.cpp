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
    const double pictureDotsPerPoint = std::min(dotsPerPoint, kMaxDotsPerInch / 72.0);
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

        const QSize pixels(std::max(1, int(std::ceil(shown.width() * scale * pictureDotsPerPoint))),
                           std::max(1, int(std::ceil(shown.height() * scale * pictureDotsPerPoint))));
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            continue;
        picture.fill(Qt::white);
        {
            QPainter onPicture(&picture);
            onPicture.scale(pixels.width() / shown.width(), pixels.height() / shown.height());
            TPDFPageDrawOptions options;
            options.drawAnnotation = true;
            page->drawWithBox(kTPDFDisplayBoxCropBox, &onPicture, options);
        }

        const QSizeF target = placed * scale * dotsPerPoint;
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
