/*
 * Turns images or paths into calls on the recognition library and its C records into Qt result
 * objects. The methods that take an input pass a lambda to withInput, which builds the borrowed
 * path or PNG view and keeps its bytes alive while the lambda runs. Inside, the order is fixed:
 * call the library, return its code if it is not zero, copy the records into Qt values, release
 * the records, then report success. Because the copying comes before the release, no result refers
 * to library memory. Only pm_image_to_qimage can return an image that still borrows the record's
 * pixels.
 */
#include "conversionkit/TPDFPagemind.h"

#include "conversionkit/PagemindLibrary.h"

#include "conversion/base/error_code.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using conversionkit::PagemindImage;
using conversionkit::pagemindLibrary;

// The image as PNG with no properties; empty when it cannot be encoded or is too large for the
// library's 32-bit length.
QByteArray pngData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    // QByteArray counts its size in qsizetype, which can exceed an int. withInput narrows this
    // size with a plain cast, so the limit has to be enforced here.
    if (png.size() > std::numeric_limits<int>::max())
        return {};
    return png;
}

// Runs `call` with the library form of the input: 80 for neither path nor image, 8 for an image
// that does not encode.
template <class Call>
int64_t withInput(const PagemindInput& input, Call call)
{
    if (const QString* path = std::get_if<QString>(&input)) {
        // The byte array needs a name: PagemindImage holds only a pointer into it, and that
        // pointer must last until the call returns. An empty path is still passed on as a path.
        const QByteArray utf8 = path->toUtf8();
        return call(PagemindImage{utf8.constData(), nullptr, 0});
    }
    if (const QImage* image = std::get_if<QImage>(&input)) {
        const QByteArray png = pngData(*image);
        // A null QImage also ends here, since pngData gives no bytes for it, so it is answered as
        // an encoding failure and not as an invalid argument.
        if (png.isEmpty())
            return nimbra::base::kPngEncodeFailed;
        return call(PagemindImage{nullptr, png.constData(), static_cast<int>(png.size())});
    }
    return nimbra::base::kInvalidArgument;
}

// Text of a fixed array, up to its first NUL and never past its end.
QString arrayText(const char* text, size_t size)
{
    // strnlen stops at the array's size, so a label that fills its array without a terminating NUL
    // is read in full and no further. This is why callers pass sizeof of the array itself.
    return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size)));
}

QString pointerText(const char* text)
{
    // A null pointer and an empty text both give a string for which isEmpty() holds; tableCell
    // relies on that to drop such lines.
    return text ? QString::fromUtf8(text) : QString();
}

QList<int32_t> boxList(const pm_rect& box)
{
    // Two corners, not a corner and a size: a box from (10, 20) to (110, 50) gives {10, 20, 110,
    // 50}.
    return {box.left, box.top, box.right, box.bottom};
}

CRect boxRect(const pm_rect& box)
{
    return CRect(box.left, box.top, box.right, box.bottom);
}

// A float truncated toward zero; a value no int holds is clamped, one that is not a number is 0.
int32_t truncated(float value)
{
    if (std::isnan(value))
        return 0;
    if (value <= float(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // The largest int32_t, 2147483647, has no exact float and rounds up to 2147483648. Comparing
    // with >= therefore catches that value too, which the cast below could not represent.
    if (value >= float(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Row heights or column widths: at most `count`, up to the first outside 1 to 999.
QList<int32_t> sizes(const int32_t* values, int count)
{
    // Stops at the first value out of range and does not skip it: {20, 35, 0, 40} with a count of
    // 4 gives {20, 35}. The list can thus be shorter than the row or column count set on the
    // table.
    QList<int32_t> list;
    for (int k = 0; values && k < count; ++k) {
        if (values[k] < 1 || values[k] > 999)
            break;
        list.append(values[k]);
    }
    return list;
}

QList<CLine> ruleLines(const pm_table_line* lines, int count)
{
    QList<CLine> list;
    for (int k = 0; lines && k < count; ++k)
        list.append(CLine(lines[k].x1, lines[k].y1, lines[k].x2, lines[k].y2));
    return list;
}

CTableCell tableCell(const pm_table_cell& record)
{
    CTableCell cell;
    cell.setStartRow(record.start_row);
    cell.setStartCol(record.start_col);
    cell.setEndRow(record.end_row);
    cell.setEndCol(record.end_col);
    cell.setTextLength(record.text_len);
    cell.setLineCount(record.text_line_count);
    cell.setCellBackgroundColorR(record.bg_r);
    cell.setCellBackgroundColorG(record.bg_g);
    cell.setCellBackgroundColorB(record.bg_b);
    cell.setText(pointerText(record.text));
    cell.setBbox(boxRect(record.box));
    QList<CTextLine> lines;
    // Lines without text are left out, so the list may hold fewer entries than the line count set
    // above, which stays the library's own number.
    for (int k = 0; record.lines && k < record.text_line_count; ++k) {
        const pm_table_text_line& line = record.lines[k];
        const QString text = pointerText(line.text);
        if (text.isEmpty())
            continue;
        CTextLine textLine;
        textLine.setText(text);
        textLine.setScore(line.score);
        textLine.setTextLength(line.text_len);
        textLine.setBbox(boxRect(line.box));
        lines.append(textLine);
    }
    cell.setLines(lines);
    return cell;
}

CTABResult tableResult(const pm_table& record)
{
    CTABResult table;
    table.setNum(record.num);
    table.setRowCount(record.rows);
    table.setColCount(record.cols);
    // Angle and score lose their fraction here: 89.7 becomes 89 and -0.5 becomes 0. Text line
    // scores in tableCell do not go through this truncation.
    table.setAngle(truncated(record.angle));
    table.setScore(truncated(record.score));
    table.setType(arrayText(record.type, sizeof record.type));
    table.setRect(boxList(record.box));
    table.setHeightOfRows(sizes(record.row_heights, record.rows));
    table.setWidthOfCols(sizes(record.col_widths, record.cols));
    table.setJsonStr(pointerText(record.json));
    table.setHtmlStr(pointerText(record.html));
    table.setHorizonLines(ruleLines(record.row_lines, record.row_line_count));
    table.setVerticalLines(ruleLines(record.col_lines, record.col_line_count));
    QList<CTableCell> cells;
    QList<QList<CTextLine>> cellsText;
    // Both lists grow together, so entry k of cellsText belongs to entry k of cells. A cell
    // without lines adds an empty list, which keeps the indices aligned.
    for (int k = 0; record.cells && k < record.cell_count; ++k) {
        cells.append(tableCell(record.cells[k]));
        cellsText.append(cells.back().lines());
    }
    table.setCellsText(cellsText);
    table.setCells(cells);
    return table;
}

// Shared by layout analysis and stamp detection, whose records have the same form. Result needs a
// default constructor and the setters for rect, score and label.
template <class Result>
void appendDetections(const pm_detection* records, int count, QList<Result>& results)
{
    // Adds after whatever the caller's list already holds. A null array adds nothing, even with a
    // positive count.
    for (int k = 0; records && k < count; ++k) {
        Result result;
        result.setRect(boxList(records[k].box));
        result.setScore(records[k].score);
        result.setLabel(arrayText(records[k].label, sizeof records[k].label));
        results.append(result);
    }
}

// The image's format for the record's channels, and whether its rows are the record's bytes.
bool imageFormat(int channels, QImage::Format* format)
{
    switch (channels) {
    case 1: *format = QImage::Format_Grayscale8; return true;
    case 3: *format = QImage::Format_RGB888; return true;
    // Blue, green, red, alpha bytes are little-endian premultiplied ARGB words.
    case 4: *format = QImage::Format_ARGB32_Premultiplied; return true;
    // The format stays unwritten for other channel counts, so callers must test the answer before
    // they use it.
    default: return false;
    }
}

bool usable(const pm_image* image)
{
    return image && image->data && image->width > 0 && image->height > 0;
}

// An image with its own copy of the record's pixels (every result the methods hand back).
QImage copiedImage(const pm_image* image)
{
    // Left unset until imageFormat accepts the channels. The test below runs usable first, so a
    // null record is rejected before its channels are read.
    QImage::Format format;
    if (!usable(image) || !imageFormat(image->channels, &format))
        return {};
    QImage result(image->width, image->height, format);
    if (result.isNull())
        return {};
    // The record's rows follow each other without padding, while QImage pads rows to a multiple of
    // four bytes. An RGB row of 5 pixels takes 15 bytes in the record and 16 in the image, so rows
    // are copied one by one. Widening before the multiplication keeps large sizes from overflowing
    // an int.
    const size_t rowBytes = size_t(image->width) * size_t(image->channels);
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* source = image->data + size_t(y) * rowBytes;
        uint8_t* target = result.scanLine(y);
        if (image->channels != 3) {
            std::memcpy(target, source, rowBytes);
            continue;
        }
        // Swaps the outer bytes of each pixel: blue 10, green 20, red 30 is stored as 30, 20, 10,
        // the order Format_RGB888 expects.
        for (int x = 0; x < image->width; ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return result;
}

}  // namespace

QImage pm_image_to_qimage(const pm_image* image)
{
    QImage::Format format;
    if (!usable(image) || !imageFormat(image->channels, &format))
        return {};
    // Three-channel pixels need their bytes reordered, so they cannot be borrowed and the result
    // owns its copy.
    if (image->channels == 3)
        return copiedImage(image);
    // The row length must be given: without it QImage assumes padded rows, reading a 5-pixel grey
    // row as 8 bytes and slanting the picture. The const pointer below makes the buffer read-only
    // to QImage, which copies it before any write.
    const qsizetype rowBytes = qsizetype(image->width) * image->channels;
    return QImage(static_cast<const uchar*>(image->data), image->width, image->height, rowBytes, format);
}

int64_t TPDFPagemind::LayoutAnalysis(const PagemindInput& input, QList<LayoutAnalysisResult>& results)
{
    return withInput(input, [&](const PagemindImage& image) -> int64_t {
        pm_detection* records = nullptr;
        int count = 0;
        // Returning here, before anything is appended, is what leaves the caller's list untouched
        // on failure.
        if (const int code = pagemindLibrary().layoutAnalysis(image, &records, &count))
            return code;
        appendDetections(records, count, results);
        // The appended results hold their own numbers and strings by now, so the records can go.
        pagemindLibrary().layoutAnalysisRelease(records);
        return nimbra::base::kSuccess;
    });
}

int64_t TPDFPagemind::StampDetection(const PagemindInput& input, QList<StampDetectionResult>& results)
{
    return withInput(input, [&](const PagemindImage& image) -> int64_t {
        pm_detection* records = nullptr;
        int count = 0;
        if (const int code = pagemindLibrary().stampDetection(image, &records, &count))
            return code;
        appendDetections(records, count, results);
        // Stamp records go back through their own release call, not the one for layout records.
        pagemindLibrary().stampDetectionRelease(records);
        return nimbra::base::kSuccess;
    });
}

int64_t TPDFPagemind::Ocr(const PagemindInput& input, QList<COCRResult>& results)
{
    return withInput(input, [&](const PagemindImage& image) -> int64_t {
        pm_ocr_det* quads = nullptr;
        pm_ocr_rec* texts = nullptr;
        int count = 0;
        if (const int code = pagemindLibrary().ocr(image, &quads, &texts, &count))
            return code;
        // Position and text come in two parallel arrays: entry k of one describes entry k of the
        // other, so both must be present.
        for (int k = 0; quads && texts && k < count; ++k) {
            const pm_ocr_det& q = quads[k];
            COCRResult result;
            result.setText(arrayText(texts[k].text, sizeof texts[k].text));
            result.setScore(texts[k].score);
            // Eight numbers, x and y for each of four corners, unlike the four of boxList; a
            // tilted piece of text keeps its outline.
            result.setRect({q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4});
            results.append(result);
        }
        pagemindLibrary().ocrRelease(quads, texts);
        return nimbra::base::kSuccess;
    });
}

int64_t TPDFPagemind::TableRec(const PagemindInput& input, QList<CTABResult>& results)
{
    return withInput(input, [&](const PagemindImage& image) -> int64_t {
        pm_table* tables = nullptr;
        int count = 0;
        if (const int code = pagemindLibrary().tableRec(image, &tables, &count))
            return code;
        for (int k = 0; tables && k < count; ++k)
            results.append(tableResult(tables[k]));
        // The release takes the address of the pointer and the count the library reported, so
        // neither may change before this point.
        if (tables)
            pagemindLibrary().tableRecRelease(&tables, count);
        return nimbra::base::kSuccess;
    });
}

bool TPDFPagemind::HasMagicColor(const QString& packagePath)
{
    // The temporary UTF-8 bytes live until the end of this full expression, long enough for the
    // call that reads them.
    return pagemindLibrary().hasMagicColor(packagePath.toUtf8().constData());
}

int64_t TPDFPagemind::MagicColor(const PagemindInput& input, CMAGICCOLORResult& result)
{
    return withInput(input, [&](const PagemindImage& image) -> int64_t {
        pm_image output{nullptr, 0, 0, 0};
        if (const int code = pagemindLibrary().magicColor(image, &output))
            return code;
        // Must be a copy and not the borrowing pm_image_to_qimage, since the next line releases
        // the pixels. Nullness is checked only after the release, so the failing path releases
        // them too.
        const QImage enhanced = copiedImage(&output);
        pagemindLibrary().magicColorRelease(&output);
        if (enhanced.isNull())
            return nimbra::base::kImageMissing;
        result.setImage(enhanced);
        return nimbra::base::kSuccess;
    });
}

int64_t TPDFPagemind::Dewarp(const PagemindInput& input, CDEWARPResult& result)
{
    return withInput(input, [&](const PagemindImage& image) -> int64_t {
        pm_dewarp dewarp;
        std::memset(&dewarp, 0, sizeof dewarp);
        // The result is also an input here. Only a list of exactly eight numbers is passed on;
        // with four or nine, the points stay at the zeros set by memset.
        const QList<int32_t> corners = result.points();
        if (corners.size() == 8)
            for (int k = 0; k < 8; ++k)
                dewarp.points[k] = corners[k];
        if (const int code = pagemindLibrary().dewarp(image, &dewarp))
            return code;
        QImage straightened;
        // A zero width or height means no image came back, which is not an error: the result keeps
        // its image and still receives points. A negative size counts as an image, is refused by
        // copiedImage and ends as kImageMissing.
        const bool hasImage = dewarp.image.width != 0 && dewarp.image.height != 0;
        if (hasImage)
            straightened = copiedImage(&dewarp.image);
        pagemindLibrary().dewarpRelease(&dewarp);
        if (hasImage && straightened.isNull())
            return nimbra::base::kImageMissing;
        if (hasImage)
            result.setImage(straightened);
        // Replaces the corners given by the caller. Passing the same result to another call
        // therefore hands these eight points in as its corners, so use a fresh result for a
        // different page.
        result.setPoints(QList<int32_t>(std::begin(dewarp.points), std::end(dewarp.points)));
        return nimbra::base::kSuccess;
    });
}
