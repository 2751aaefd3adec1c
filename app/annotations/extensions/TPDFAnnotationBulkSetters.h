#pragma once

#include <QColor>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;
class TPDFFont;
class TPDFView;

// What redraws annotations after a change made to many at once; the page view is one.
class TPDFAnnotationRedrawing {
public:
    virtual ~TPDFAnnotationRedrawing() = default;
    virtual void setNeedsDisplayMultiAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations) = 0;
};

// What a change made to many annotations at once needs of the view besides a redraw: the text
// box being typed in is committed first, a text box takes a new font and bounds, an annotation
// is turned; the page view is one.
class TPDFAnnotationEditingView : public TPDFAnnotationRedrawing {
public:
    // Turns the annotation to the angle in whole degrees, as one step the user can undo.
    virtual void rotateAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, double rotateAngle) = 0;
    virtual bool isEditWithCurrentFreeText(const std::shared_ptr<TPDFAnnotation>& annotation) const = 0;
    virtual void commitEditAnnotationFreeText(const std::shared_ptr<TPDFAnnotation>& annotation) = 0;
    virtual void updateAnnotationFreeTextFont(const std::shared_ptr<TPDFAnnotation>& annotation) = 0;
    virtual void updateAnnotationFreeTextBounds(const std::shared_ptr<TPDFAnnotation>& annotation) = 0;
};

// One property of every selected annotation at once, for the property panels. Each setter
// changes the annotations of the kinds that have the property, in list order, and then asks the
// view to redraw the whole list once (an empty one too). Without a view, or without a colour for
// the colour setters, nothing is changed and nothing redrawn. Only the fill colour also becomes
// a default; the panels store the others themselves.
class TPDFAnnotationBulkSetters {
public:
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

    // Every annotation.
    static void updateColor(const List& annotations, TPDFAnnotationRedrawing* view, const std::optional<QColor>& color);
    // Text boxes, lines, polylines and polygons.
    static void updateFontColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                const std::optional<QColor>& color);
    // Text boxes.
    static void updateBorderColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                  const std::optional<QColor>& color);
    // Squares, circles, lines and polygons. No tool's default changes: each panel stores its own.
    static void updateInteriorColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                    const std::optional<QColor>& color);
    // Every annotation; squares and circles their fill as well.
    static void updateOpacity(const List& annotations, TPDFAnnotationRedrawing* view, double opacity);
    // Every annotation; squares, circles and polygons their fill as well.
    static void updateInteriorOpacity(const List& annotations, TPDFAnnotationRedrawing* view, double opacity);
    // Every annotation, through the base border setters.
    static void updateLineWidth(const List& annotations, TPDFAnnotationRedrawing* view, double lineWidth);
    static void updateDashPattern(const List& annotations, TPDFAnnotationRedrawing* view, double dash);
    static void updateBorderStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style);
    // Text boxes, lines, polylines and polygons.
    static void updateFont(const List& annotations, TPDFAnnotationRedrawing* view, const std::optional<TPDFFont>& font);
    static void updateFontSize(const List& annotations, TPDFAnnotationRedrawing* view, double size);
    // Text boxes.
    static void updateAlignment(const List& annotations, TPDFAnnotationRedrawing* view, int64_t alignment);
    // Lines; the head is then filled with the line's own colour.
    static void updateStartLineStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style);
    static void updateEndLineStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style);
    // Polygons: the caption bits of their measurement (1 the area, 2 the length), written back
    // with the measurement.
    static void updateCaptionType(const List& annotations, TPDFAnnotationRedrawing* view, int64_t captionType);
    // Notes.
    static void updateIconType(const List& annotations, TPDFAnnotationRedrawing* view, int64_t iconType);

    // The highlighting of form fields and of links in every view: stored under
    // "kPDFViewHighlightFormFiledKey" / "kPDFViewHighlightLinkKey" (synchronised), switched in
    // the kit, and the view, when there is one, redrawn.
    static void updateHighlightFormFiled(TPDFView* view, bool highlight);
    static void updateLinkFieldHighlight(TPDFView* view, bool highlight);
};
