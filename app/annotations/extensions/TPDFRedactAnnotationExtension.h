#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFRedactAnnotation;

// The app's side of redaction marks: new marks in the user's default look, those defaults with
// their settings keys, the white-out marker, the keys undo watches. Marks are neither moved nor
// resized in the page view; their selection outline is the base one for such annotations.
class TPDFRedactAnnotationExtension : public TPDFAnnotationExtension {
public:
    // The kit's mark for the document, then outline, fill, overlay text, text colour, alignment,
    // Helvetica Regular and the font size from the defaults; no marker.
    static std::shared_ptr<TPDFRedactAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);

    // Each from its settings key, the fixed fallback when the key holds nothing usable.
    static QColor defaultOutlineColor();  // "CAnnotationRedactBorderColor", 252, 31, 31
    static QColor defaultFillColor();     // "ZQPDFAnnotationRedactFillColor", black
    static QColor defaultTextColor();     // "ZQPDFAnnotationRedactFontColor", red
    static QString defaultOverlayText();  // "CAnnotationRedactOverlayString", empty
    static double defaultFontSize();      // "ZQPDFAnnotationRedactFontSize", 12
    static int64_t defaultFontAlignment();// "ZQPDFAnnotationRedactTextAlignment", 0 (left)

    // "1" for a white-out mark, "0" otherwise. Kept with the annotation object in memory only:
    // a mark read back from a file is an ordinary one.
    static QString isWhiteType(const TPDFAnnotation& annotation);
    static void setIsWhiteType(TPDFAnnotation& annotation, const QString& marker);

    bool isResizable(const TPDFAnnotation&) const override { return false; }
    bool isMovable(const TPDFAnnotation&) const override { return false; }
    // The base keys and "font", "fontColor", "alignment", "overlayText", "interiorOpacity",
    // "borderColor"; one set for every mark, built on first use.
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override { return r_keys(); }
    static const QStringList& r_keys();
    static void set_r_keys(std::optional<QStringList> keys);
};
