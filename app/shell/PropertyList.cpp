/*
 * Converts between XML property lists and QVariant trees. Reading is a recursive descent:
 * readPropertyList() checks the root, readElement() turns one element into a value and calls
 * itself for the children of dict and array, and a nullopt from a child makes the whole read fail.
 * Writing walks the tree the same way through writeValue(). Number widths are not kept: an int
 * that is written comes back as qlonglong, a float as double.
 */
#include "shell/PropertyList.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Property lists nest shallowly; a deeper one is refused rather than followed.
constexpr int kDepthLimit = 64;

std::optional<QVariant> readValue(QXmlStreamReader& xml, int depth);

// Expects the reader on a start element and, on success, leaves it on the matching end element.
// The loops of dict and array depend on that to find the next sibling.
std::optional<QVariant> readElement(QXmlStreamReader& xml, int depth)
{
    // The outermost value has depth 0, so depth 64 is still read and depth 65 fails the whole
    // list.
    if (depth > kDepthLimit)
        return std::nullopt;
    const QStringView name = xml.name();
    if (name == u"dict") {
        QVariantMap map;
        // The loop ends at the closing tag of the dict, but also at a parse error; the latter is
        // caught by the hasError() test in readPropertyList().
        while (xml.readNextStartElement()) {
            if (xml.name() != u"key")
                return std::nullopt;
            const QString key = xml.readElementText();
            if (!xml.readNextStartElement())
                return std::nullopt;
            auto value = readElement(xml, depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key keeps its last value, and the map sorts by key, so the order in the
            // text is lost.
            map.insert(key, *value);
        }
        return map;
    }
    if (name == u"array") {
        QVariantList list;
        while (xml.readNextStartElement()) {
            auto value = readElement(xml, depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        return list;
    }
    if (name == u"true" || name == u"false") {
        const bool flag = name == u"true";
        // Moves on to the end tag, which readElementText() does for the text elements below.
        xml.skipCurrentElement();
        return flag;
    }
    const QString text = xml.readElementText();
    // A child element inside a text element is an error here too, since readElementText() accepts
    // text alone.
    if (xml.hasError())
        return std::nullopt;
    bool ok = true;
    if (name == u"string")
        return text;
    if (name == u"integer") {
        // Base 10 only: empty text, "0x1F" or a number beyond 64 bits clears `ok` and refuses the
        // list.
        const qlonglong number = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(number) : std::nullopt;
    }
    if (name == u"real") {
        const double number = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(number) : std::nullopt;
    }
    // Characters outside the Base64 alphabet are skipped, so line breaks and indentation in the
    // text do no harm.
    if (name == u"data")
        return QByteArray::fromBase64(text.toLatin1());
    if (name == u"date") {
        const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QVariant> readValue(QXmlStreamReader& xml, int depth)
{
    if (!xml.readNextStartElement())
        return std::nullopt;
    return readElement(xml, depth);
}

}  // namespace

std::optional<QVariant> readPropertyList(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != u"plist")
        return std::nullopt;
    auto value = readValue(xml, 0);
    if (!value || xml.hasError())
        return std::nullopt;
    return value;
}

namespace {

void writeValue(QXmlStreamWriter& xml, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        xml.writeStartElement(QStringLiteral("dict"));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        return;
    }
    case QMetaType::QVariantList:
    // toList() also converts a QStringList, so both kinds share this branch.
    case QMetaType::QStringList: {
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant& element : value.toList())
            writeValue(xml, element);
        xml.writeEndElement();
        return;
    }
    case QMetaType::Bool: xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false")); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits bring a double back exactly; 0.1 is written as
        // 0.10000000000000001.
        xml.writeTextElement(QStringLiteral("real"), QString::number(value.toDouble(), 'g', 17));
        return;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        return;
    case QMetaType::QDateTime:
        // Converted to UTC first, so the text ends in Z and names the same moment in another time
        // zone.
        xml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        return;
    // An invalid QVariant lands here as well and becomes an empty string element.
    default: xml.writeTextElement(QStringLiteral("string"), value.toString()); return;
    }
}

}  // namespace

QByteArray writePropertyList(const QVariant& value)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    // A negative indent means tabs: one for each level.
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, value);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
