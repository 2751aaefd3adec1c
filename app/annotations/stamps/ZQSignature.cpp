/*
 * Turns a signature into a map of keyed values and back, with each stroke packed into a byte array
 * of its own. encodeWithCoder runs encodePath over the strokes and pngOf over the picture;
 * initWithCoder undoes this with decodePath and imageOf. Writer and reader share one stream setup
 * and one byte layout, so a change on one side has to be made on the other too.
 */
#include "annotations/stamps/ZQSignature.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QImageWriter>
#include <QVariantList>

namespace {

enum PathElement : quint8 { kMove = 0, kLine = 1, kCubic = 2 };

// Pins the format version and eight-byte doubles for both directions, so stored bytes do not
// change with the Qt release in use. The 17-byte minimum in decodePath rests on this.
QDataStream& versioned(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    return stream;
}

QByteArray pngOf(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

std::optional<QImage> imageOf(const QByteArray& png)
{
    // Empty bytes stand for no picture and give a null image, which is a valid result; nullopt is
    // kept for bytes that do not decode.
    if (png.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

}  // namespace

// Layout: width (8 bytes), element count (4), then per element a kind byte with one point, or with
// three for a cubic. QPainterPath keeps a cubic as one CurveTo and two data elements, so a move
// and a cubic are four elements there but count as 2 here, giving 12 + 17 + 49 = 78 bytes.
QByteArray ZQSignature::encodePath(const Path& path)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    versioned(out);
    const QPainterPath& p = path.path;
    quint32 count = 0;
    for (int i = 0; i < p.elementCount(); ++i)
        if (p.elementAt(i).type != QPainterPath::CurveToDataElement)
            ++count;
    out << path.lineWidth << count;
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: out << quint8(kMove) << e.x << e.y; break;
        case QPainterPath::LineToElement: out << quint8(kLine) << e.x << e.y; break;
        case QPainterPath::CurveToElement: {
            out << quint8(kCubic) << e.x << e.y;
            for (int k = 1; k <= 2 && i + k < p.elementCount(); ++k)
                out << p.elementAt(i + k).x << p.elementAt(i + k).y;
            // Skips the two data elements just written; the loop's own increment then reaches the
            // next element.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return bytes;
}

std::optional<ZQSignature::Path> ZQSignature::decodePath(const QByteArray& bytes)
{
    QDataStream in(bytes);
    versioned(in);
    Path path;
    quint32 count = 0;
    in >> path.lineWidth >> count;
    // Each element takes at least 17 bytes: a count beyond what the bytes hold is a lie.
    if (in.status() != QDataStream::Ok || count > quint32(bytes.size() / 17))
        return std::nullopt;
    // A read past the end gives zeros, and kind 0 is a move, so truncated data runs on through the
    // loop until the status check after it turns it down.
    for (quint32 i = 0; i < count; ++i) {
        quint8 kind = 0;
        double x = 0, y = 0;
        in >> kind >> x >> y;
        if (kind == kMove) {
            path.path.moveTo(x, y);
        } else if (kind == kLine) {
            path.path.lineTo(x, y);
        } else if (kind == kCubic) {
            double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
            in >> x2 >> y2 >> x3 >> y3;
            path.path.cubicTo(x, y, x2, y2, x3, y3);
        } else {
            return std::nullopt;
        }
    }
    // Bytes left over are refused too: the count and the length have to agree.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return path;
}

QVariantMap ZQSignature::encodeWithCoder() const
{
    QVariantList paths;
    for (const Path& path : m_paths)
        paths.push_back(encodePath(path));
    QVariantMap values;
    values.insert(QStringLiteral("Paths"), paths);
    values.insert(QStringLiteral("Color"), QVariant::fromValue(m_signatureColor));
    values.insert(QStringLiteral("Image"), pngOf(m_pathsImage));
    values.insert(QStringLiteral("Type"), QVariant::fromValue<qint64>(m_signatureType));
    // A picture finer than a pixel a point keeps its pixel ratio, which PNG does not carry: it is
    // placed at the size it was made at.
    if (m_pathsImage.devicePixelRatio() > 1)
        values.insert(QStringLiteral("Scale"), m_pathsImage.devicePixelRatio());
    return values;
}

std::shared_ptr<ZQSignature> ZQSignature::initWithCoder(const QVariantMap& values)
{
    auto record = std::make_shared<ZQSignature>();
    const QVariant paths = values.value(QStringLiteral("Paths"));
    const QVariant color = values.value(QStringLiteral("Color"));
    const QVariant image = values.value(QStringLiteral("Image"));
    const QVariant type = values.value(QStringLiteral("Type"));
    if (paths.typeId() != QMetaType::QVariantList || color.typeId() != QMetaType::QColor ||
        image.typeId() != QMetaType::QByteArray || type.typeId() != QMetaType::LongLong)
        return record;
    // Strokes are gathered aside so that one bad stroke returns the record with its defaults, not
    // half filled.
    QList<Path> strokes;
    for (const QVariant& each : paths.toList()) {
        if (each.typeId() != QMetaType::QByteArray)
            return record;
        const std::optional<Path> path = decodePath(each.toByteArray());
        if (!path)
            return record;
        strokes.push_back(*path);
    }
    const std::optional<QImage> picture = imageOf(image.toByteArray());
    const QColor ink = color.value<QColor>();
    if (!picture || !ink.isValid())
        return record;
    const qint64 kind = type.toLongLong();
    record->m_paths = strokes;
    record->m_signatureColor = ink;
    record->m_pathsImage = *picture;
    const QVariant scale = values.value(QStringLiteral("Scale"));
    // Other ratios are ignored and the picture keeps the one it was decoded with. With scale 2, a
    // picture 200 pixels wide is 100 units wide.
    if (scale.typeId() == QMetaType::Double && scale.toDouble() > 1 && scale.toDouble() <= 64)
        record->m_pathsImage.setDevicePixelRatio(scale.toDouble());
    record->m_signatureType = (kind == Drawn || kind == Typed || kind == Image) ? kind : qint64(Typed);
    return record;
}
