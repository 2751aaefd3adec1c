/*
 * Parses an XML property list into nested QVariants, or gives nullopt for the whole list if a part
 * is refused. readPropertyList checks the root and readValue steps to the first element inside it;
 * readElement converts that element, calling itself for dict and array members. They share one
 * reader, and each converted value must leave it on its own end tag so that the enclosing loop can
 * go on.
 */
#include "preferences/PropertyList.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

namespace {

// Property lists nest shallowly; a deeper one is refused rather than followed.
constexpr int kDepthLimit = 64;

std::optional<QVariant> readValue(QXmlStreamReader& xml, int depth);

std::optional<QVariant> readElement(QXmlStreamReader& xml, int depth)
{
    // The outermost value has depth 0, so depth 64 is still read and 65 is refused.
    if (depth > kDepthLimit)
        return std::nullopt;
    const QStringView name = xml.name();
    if (name == u"dict") {
        QVariantMap map;
        // The loop also ends on malformed XML, leaving a partial map; the final hasError check in
        // readPropertyList rejects it.
        while (xml.readNextStartElement()) {
            if (xml.name() != u"key")
                return std::nullopt;
            const QString key = xml.readElementText();
            if (!xml.readNextStartElement())
                return std::nullopt;
            auto value = readElement(xml, depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key keeps its last value.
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
        // Without this the reader would stay on the start tag, and the enclosing loop would take
        // this element's end tag for its own.
        xml.skipCurrentElement();
        return flag;
    }
    const QString text = xml.readElementText();
    if (xml.hasError())
        return std::nullopt;
    bool ok = true;
    if (name == u"string")
        return text;
    if (name == u"integer") {
        // Surrounding blanks are accepted, but empty text, non-decimal text or a number beyond 64
        // bits is refused.
        const qlonglong number = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(number) : std::nullopt;
    }
    if (name == u"real") {
        const double number = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(number) : std::nullopt;
    }
    // Base64 decoding skips characters outside its alphabet, so wrapped and indented data works.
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
