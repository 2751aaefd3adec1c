#pragma once

#include <QString>

class TPDFAnnotation;

// Marks the app keeps beside an annotation object while the document is open, by name; never
// written to the file. An annotation object that went takes its marks with it.

// "0" for a mark never set.
QString annotationMark(const TPDFAnnotation& annotation, const QString& key);
void setAnnotationMark(TPDFAnnotation& annotation, const QString& key, const QString& value);

// The part an annotation plays in a custom stamp: "customStamp" for a stamp placed on the
// custom stamp editor's canvas, "dateText" and "idText" for its date and identifier lines.
inline const QString kCustomStampAnnotationTypeKey = QStringLiteral("customStampAnnotationType");
