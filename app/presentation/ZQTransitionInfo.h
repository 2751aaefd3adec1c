#pragma once

#include "pdfview/SKTransitionController.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QMimeData;

// One transition setting as the presentation options edit it: the document's, or one page's.
// Its outside form is the transition properties dictionary; on the pasteboard that dictionary
// travels as an XML property list under a type private to the app.
class ZQTransitionInfo {
public:
    static inline const QString kPasteboardType = QStringLiteral("org.orlopdf.OrloPDF.pasteboard.transition");
    // How a pasteboard type is read: as a property list, or as plain data.
    enum class ReadingOption { asData, asPropertyList };

    SKAnimationTransitionStyle transitionStyle = 0;
    float duration = 1.0f;
    bool shouldRestrict = false;
    // The page the record stands for (a page row of the options); never on the pasteboard.
    std::optional<uint64_t> thumbnailPageIndex;
    QString label;

    // {"styleName", "duration", "shouldRestrict"}; style 0 is written as the empty name.
    QVariantMap properties() const;
    // Keys that are absent, or hold a value of the wrong kind, leave their field as it was; a
    // name that is not a text or not a known transition gives style 0.
    void setProperties(const QVariantMap& properties);
    QString description() const;

    QStringList writableTypes() const { return {kPasteboardType}; }
    static QStringList readableTypes() { return {kPasteboardType}; }
    static ReadingOption readingOptionsForType(const QString& type);
    // The properties for the private type; none for any other.
    std::optional<QVariantMap> pasteboardPropertyListForType(const QString& type) const;
    // A new record, given the property list for the private type (a list that is not a
    // dictionary changes nothing); of another type the record keeps its first values.
    static ZQTransitionInfo fromPasteboardPropertyList(const QVariant& propertyList, const QString& type);

    // The record as the pasteboard carries it, and back; none when the data holds no record.
    void writeTo(QMimeData& data) const;
    static std::optional<ZQTransitionInfo> readFrom(const QMimeData& data);
};
