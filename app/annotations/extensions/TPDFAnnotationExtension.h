#pragma once

#include "annotations/TPDFAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/drawing/TPDFListViewDrawing.h"

#include <QColor>
#include <QDateTime>
#include <QUrl>
#include <QVariant>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TPDFAnnotation;
class TPDFDocument;
class TPDFDestination;


// What a page view tells the annotations it asks to draw their selection: the width of one view
// point on the annotation's page, the page-to-view-and-back rounding of a rectangle, how many
// annotations are active and whether a rubber band holds any, and the visible part of the page
// when the painter has no clip of its own.
struct TPDFSelectionContext {
    double unitWidth = 1;
    std::function<QRectF(const QRectF&)> integralRect;
    int64_t activeCount = 0;
    bool rubberBandNonEmpty = false;
    std::optional<QRectF> clipBox;
    // The view's current tool (a CAnnotationType); 0 for none.
    int64_t annotationType = 0;
};

// An annotation that reads the entries of its own PDF dictionary by key ("/A", "/Dest" ...).
// Values: texts (names keep their slash), numbers, QVariantMap for dictionaries, QVariantList for
// arrays, QUrl, and the kit's pages, destinations and actions as shared pointers.
class TPDFAnnotationDictionaryReader {
public:
    virtual ~TPDFAnnotationDictionaryReader() = default;
    virtual QVariant valueForAnnotationKey(const QString& key) const = 0;
};

// The app's answers about a kit annotation: creation with the tool defaults, author and date,
// a simpler border, a colour that can become its tool's default, predicates, the keys undo
// watches, and the selection frame, handles and hit tests of the page view.
//
// One extension per kit class; the kinds override what differs. The kit never sees these.
class TPDFAnnotationExtension {
public:
    // The kit classes in the order an annotation is classified, most specific class first.
    enum class Slot {
        Note, Link, FreeText, Line, Square, Circle, Markup, Signature, Stamp, Ink, Polygon, Polyline,
        ButtonWidget, TextWidget, ChoiceWidget, SignatureWidget, Widget, Redact, Other,
    };
    static Slot slotOf(const TPDFAnnotation& annotation);
    // The extension of the annotation's most specific class: the kind's own, or the base one
    // for a class without one.
    static TPDFAnnotationExtension& extensionFor(const TPDFAnnotation& annotation);
    // Replaces a slot's extension; none puts the app's own back.
    static void setExtension(Slot slot, std::shared_ptr<TPDFAnnotationExtension> extension);

    virtual ~TPDFAnnotationExtension() = default;

    // --- creation ---
    // A new annotation of the class for the document with the tool defaults of its kind (the
    // base applies none); null when the kit makes none.
    template <class Kind>
    static std::shared_ptr<Kind> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
    {
        auto annotation = std::make_shared<Kind>();
        if (!annotation->initWithDocument(document))
            return nullptr;
        extensionFor(*annotation).applyToolDefaults(*annotation);
        return annotation;
    }
    // The same without defaults, placed at the bounds.
    template <class Kind>
    static std::shared_ptr<Kind> initWithZQNoteBounds(const QRectF& bounds, const std::shared_ptr<TPDFDocument>& document)
    {
        auto annotation = std::make_shared<Kind>();
        if (!annotation->initWithDocument(document))
            return nullptr;
        annotation->setBounds(bounds);
        return annotation;
    }
    virtual void applyToolDefaults(TPDFAnnotation&) {}
    // The author setting ("settingsAuthorKey", empty when unset) and, unless
    // "SKDisableModificationDate" is on, the date and time now. A form field takes only the date:
    // its /T is its field name, never an author.
    static void registerUserName(TPDFAnnotation& annotation);

    // --- border, in page units ---
    static int64_t borderStyle(const TPDFAnnotation& annotation);
    // A new border of the style, as wide as the old one (or as lineWidth without one), dashed
    // 5, 5 for style 1 and without a pattern for the others.
    static void setBorderStyle(TPDFAnnotation& annotation, int64_t style);
    static double lineWidth(const TPDFAnnotation& annotation);
    // Above 0: that width, the old style, the old pattern only when the old border was wider
    // than 0. 0 or less: a border of width 0 keeps style and pattern; none stays none.
    static void setLineWidth(TPDFAnnotation& annotation, double width);
    static std::vector<double> dashPattern(const TPDFAnnotation& annotation);
    // Only when there is a border.
    static void setDashPattern(TPDFAnnotation& annotation, const std::vector<double>& pattern);
    virtual bool hasBorder(const TPDFAnnotation&) const { return true; }

    // --- colour ---
    // Sets the colour, or with alternate the fill (kinds with one, text boxes aside) or the font
    // colour; an unchanged colour sets nothing, a transparent fill or font colour removes it.
    // With updateDefaults the colour also becomes the default under the target's key (hex with
    // alpha), changed or not.
    void setColor(TPDFAnnotation& annotation, const QColor& color, bool alternate, bool updateDefaults);
    virtual std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const { return std::nullopt; }
    virtual std::optional<QString> alternateColorDefaultKey(const TPDFAnnotation&) const { return std::nullopt; }

    // --- predicates ---
    virtual bool isMarkup(const TPDFAnnotation&) const { return false; }
    virtual bool isNote(const TPDFAnnotation&) const { return false; }
    virtual bool isText(const TPDFAnnotation&) const { return false; }
    virtual bool isLine(const TPDFAnnotation&) const { return false; }
    virtual bool isForm(const TPDFAnnotation&) const { return false; }
    virtual bool isResizable(const TPDFAnnotation&) const { return false; }
    virtual bool isMovable(const TPDFAnnotation&) const { return false; }
    virtual bool hasNoteText(const TPDFAnnotation&) const { return false; }
    virtual bool isLink(const TPDFAnnotation& annotation) const;
    // Every page of the app can be edited, and so can an annotation on none.
    virtual bool isEditable(const TPDFAnnotation&) const { return true; }
    virtual bool isConvertibleAnnotation(const TPDFAnnotation& annotation) const;
    // A fill-and-sign mark is a stamp that turns like no other: its extension says so.
    virtual bool isSelfSignMark(const TPDFAnnotation& annotation) const;
    // Lines, polylines and polygons that carry a measure.
    static bool zq_isMeasure(const TPDFAnnotation& annotation);
    // Two or more entries holding a square and a circle.
    static bool isShapeAnnotationsContainMultiType(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations);

    // --- identity and text ---
    // The object's address, "0x…" in lower case.
    static QString uniqueID(const TPDFAnnotation& annotation);
    // All bits set without a page.
    static uint64_t pageIndex(const TPDFAnnotation& annotation);
    static QString toolTipsString(const TPDFAnnotation& annotation);
    virtual double fontSize(const TPDFAnnotation&) const { return 0; }
    static QString textContents(const TPDFAnnotation& annotation);
    static void setTextContents(TPDFAnnotation& annotation, const QString& text);

    // --- undo ---
    // The properties the page view watches for undo; kinds add theirs.
    virtual QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const { return keys(); }
    // The shared sets; each is built again on its next use after a reset.
    static const QStringList& keys();
    static void set_keys(std::optional<QStringList> keys);
    static const QStringList& types();
    static void set_types(std::optional<QStringList> types);

    static inline const QString kSquareType = QStringLiteral("Square");
    static inline const QString kCircleType = QStringLiteral("Circle");
    static inline const QString kArrowType = QStringLiteral("Arrow");
    static inline const QString kLineType = QStringLiteral("Line");
    static inline const QString KSquigglyType = QStringLiteral("Squiggly");

    // --- selection frames, handles and hit tests (page space) ---
    // The bounds through the view's rounding, grown by the configured border offset.
    static QRectF borderRecctFor(const TPDFAnnotation& annotation, const TPDFSelectionContext& context);
    // The frame and handles in the app's page view; hover draws the dashed frame only.
    virtual void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                               QPainter* context, bool isHover) const;
    // The same in a plain kit view: no turned outlines, no condition on the selection.
    virtual void drawSelectionHighlightForTPDFView(const TPDFAnnotation& annotation,
                                                   const TPDFSelectionContext& selection, QPainter* context,
                                                   bool isHover) const;
    // The knob's base: the middle of the third edge of four corners, else the sixth point.
    static std::vector<QPointF> extractCornersFrom(const std::vector<QPointF>& points);
    // The knob `offset` out from the first base point, away from the centre.
    static std::vector<TPDFRotationKnob> calculateMidpointsAndOffsets(const std::vector<QPointF>& corners,
                                                                      const QPointF& center, double offset);
    // The handle under the point at the view's scale (tolerance 8 / scale); 0 for an annotation
    // that is not resizable.
    virtual int64_t resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point, double scaleFactor) const;
    // Shown and inside the bounds (the max edges outside).
    virtual bool hitTest(const TPDFAnnotation& annotation, const QPointF& point) const;
    static QRectF displayRectForBounds(const QRectF& bounds, double lineWidth);
    virtual QRectF displayRect(const TPDFAnnotation& annotation) const;
    // 8 by 8, or 2 by 2 for check boxes and radio buttons.
    static QSizeF fetchFormMinSizeValueVia(const TPDFAnnotation& annotation);

    // --- where it leads ---
    // A kit link answers its own; an annotation that calls itself a link and reads its
    // dictionary answers from "/A" or "/Dest"; any other none.
    virtual std::shared_ptr<TPDFDestination> linkDestination(const TPDFAnnotation& annotation) const;
    virtual std::optional<QUrl> linkURL(const TPDFAnnotation& annotation) const;

    // --- FDF ---
    // The entries of the annotation's dictionary as FDF text, without "<<" and ">>": the
    // entries every kind shares, then the kind's own.
    virtual QString fdfString(const TPDFAnnotation& annotation) const;
    // Helpers of the FDF text: "%f" in the C locale, a Latin-1 text in parentheses with
    // parentheses and backslashes escaped, a PDF date with its offset.
    static QString fdfNumber(double value);
    static QString fdfText(const QString& text);
    static QString fdfDate(const QDateTime& date);

protected:
    // The selection colour's pen one view point wide, dashed `dash` on and off when above 0.
    static QPen selectionPen(const QColor& color, double unit, double dash = 0);
    // Whether a dashed frame is drawn: not when it is larger than what is visible both ways.
    static bool frameFitsClip(const QRectF& frame, QPainter* context, const std::optional<QRectF>& clipBox);
    // Signatures and stamps other than fill-and-sign marks turn with a knob.
    bool turnsWithKnob(const TPDFAnnotation& annotation) const;
    void drawFrame(const TPDFAnnotation& annotation, const QRectF& frame, double unit, QPainter* context, bool dashed,
                   const std::optional<QRectF>& clipBox) const;
};
