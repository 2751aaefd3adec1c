#pragma once

// Pictures made in the test with the resolution their format names (a JPEG's JFIF density, a
// PNG's pHYs) or with none, and what poppler finds of a PDF made from one: its page size and
// its images, so that a page made of a picture is judged by an independent reader.

#include "support/FixtureFolder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

namespace orlo::test {

// A picture of `size` pixels with detail a lossy codec would change: a gradient under stripes.
// `alpha` makes its right half half see-through.
inline QImage detailedPicture(const QSize& size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) % 3) * 100,
                                       alpha && x >= size.width() / 2 ? 128 : 255));
    return image;
}

// The picture encoded as `format` ("JPEG", "PNG") at `dpi` dots an inch.
inline QByteArray encodedPicture(QImage image, const char* format, int dpi)
{
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// The same data naming no resolution: a JFIF density in units 0 (an aspect only), a PNG
// without its pHYs chunk. Qt writes one into every file, so it is taken out after.
inline QByteArray withoutResolution(QByteArray data)
{
    if (data.startsWith("\xFF\xD8") && data.mid(6, 5) == QByteArray("JFIF\0", 5)) {
        data[13] = 0;
        return data;
    }
    qsizetype at = 8;
    while (at + 12 <= data.size()) {
        const quint32 length = (quint8(data[at]) << 24) | (quint8(data[at + 1]) << 16) | (quint8(data[at + 2]) << 8) |
                               quint8(data[at + 3]);
        if (data.mid(at + 4, 4) == "pHYs") {
            data.remove(at, qsizetype(length) + 12);
            return data;
        }
        at += qsizetype(length) + 12;
    }
    return data;
}

// pdfinfo's page size of the first page, as "306 x 396".
inline std::string pdfPageSize(const QString& pdf)
{
    const ToolResult info = runTool({"pdfinfo", pdf.toStdString()});
    const auto at = info.output.find("Page size:");
    if (at == std::string::npos)
        return info.output;
    std::istringstream line(info.output.substr(at + 10));
    std::string width, by, height;
    line >> width >> by >> height;
    return width + " x " + height;
}

// One line of `pdfimages -list`.
struct PdfImage {
    std::string type;  // "image", "smask"
    int width = 0;
    int height = 0;
    std::string encoding;  // "jpeg", "image" (Flate or none)
    std::string xppi;
};

inline std::vector<PdfImage> pdfImages(const QString& pdf)
{
    const ToolResult list = runTool({"pdfimages", "-list", pdf.toStdString()});
    std::vector<PdfImage> images;
    std::istringstream lines(list.output);
    std::string line;
    int skipped = 0;
    while (std::getline(lines, line)) {
        if (skipped < 2) {  // the header and its rule
            ++skipped;
            continue;
        }
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        std::istringstream fields(line);
        std::string page, num, color, comp, bpc, interp, object, id;
        PdfImage image;
        if (fields >> page >> num >> image.type >> image.width >> image.height >> color >> comp >> bpc >> image.encoding >>
            interp >> object >> id >> image.xppi)
            images.push_back(image);
    }
    return images;
}

// The colour image of the first page as poppler decodes it (PNG output, so nothing is lost on
// the way), null when it has none.
inline QImage pdfFirstImage(const QString& pdf, const QString& folder)
{
    const QString prefix = folder + QStringLiteral("/extracted");
    runTool({"pdfimages", "-png", "-f", "1", "-l", "1", pdf.toStdString(), prefix.toStdString()});
    return QImage(prefix + QStringLiteral("-000.png"));
}

}  // namespace orlo::test
