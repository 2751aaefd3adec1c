#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QString>

#include <optional>

// The small icon of an annotation's kind in a row of the annotation list, drawn or tinted in the
// annotation's colour.
class ZQNoteTypeImageView : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The icon of a list type name (`TPDFAnnotationListLookups::listTypeName`); none for names
    // without one. Depends only on the arguments and the light or dark appearance.
    std::optional<QImage> typeImage(const QString& typeName, const QColor& color) const;
};
