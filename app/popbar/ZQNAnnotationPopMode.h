#pragma once

#include "annotations/defaults/CAnnotationType.h"
#include "contentedit/ZQNPopContentEditViewController.h"

#include "fonts/TPDFFont.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;

// The kind of floating toolbar a selection of annotations gets; none hides it.
enum class ListViewPopType : int64_t {
    markup = 0,
    freeText = 1,
    shape = 2,
    link = 3,
    formField = 4,
    radioButton = 5,
    multiAlign = 6,
    none = 7,
};

// The target kind the toolbar's link editor shows.
enum class linkDetailType : int64_t { none = 0, page = 1, url = 2, email = 3 };

// The layout of the alignment details pop-up.
enum class DetailPopType : int64_t {
    fontAlign = 0,
    fontAlignJustified = 1,
    annotationAlign = 2,
    contentEditAlign = 3,
    annotationAlignDistribute = 4,
    contentEditAlignDistribute = 5,
    none = 6,
};

// The enumerations are built from a raw value only when it is in range.
std::optional<ListViewPopType> listViewPopTypeFromRaw(int64_t raw);
std::optional<linkDetailType> linkDetailTypeFromRaw(int64_t raw);
std::optional<DetailPopType> detailPopTypeFromRaw(int64_t raw);
std::optional<ObjectAlignType> objectAlignTypeFromRaw(int64_t raw);

// The selection behind the floating annotation toolbar: which toolbar it gets, the values the
// toolbar shows, and the two edits made on the whole selection (colour and line width), each
// storing the new value as the default of the annotation's kind. Made afresh for each selection.
class ZQNAnnotationPopMode {
public:
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

    explicit ZQNAnnotationPopMode(List annotations);

    const std::shared_ptr<TPDFAnnotation>& annotation() const { return m_annotation; }
    const List& annotations() const { return m_annotations; }
    ListViewPopType popType() const { return m_popType; }

    // None when the selected colours differ; else the first one's colour (a fill-and-sign mark's
    // line colour), the clear colour when it has none or nothing is selected.
    std::optional<QColor> annotationColor() const;
    // A mark's line colour, every other annotation's colour; the colour is then stored as the
    // kind's default (no colour removes the default).
    void setAnnotationColor(const std::optional<QColor>& color);
    // The first text box's text colour (clear when unset); none when the first is no text box.
    std::optional<QColor> fontColor() const;
    // The first text box's alignment when the selection agrees on it; natural (4) otherwise.
    int64_t textAlignment() const;
    // The first text box's font when family and style agree across the selection.
    std::optional<TPDFFont> font() const;
    // The field name of a single selected form field.
    std::optional<QString> fieldName() const;
    // The value a single selected radio button stands for.
    std::optional<QString> buttonStateString() const;
    // One point thinner or thicker, within 1 and 18, for every selected annotation; the widths
    // of kinds that keep a default are stored. Both answer true.
    bool decreaseLineWidth();
    bool increaseLineWidth();
    // Whether a fill-and-sign dot mark is among the selection.
    bool containsDotMark() const;

    // The kind under which the colour and width defaults of the annotation are kept.
    static CAnnotationType annotationKind(const TPDFAnnotation& annotation);
    static std::optional<QString> colorKey(CAnnotationType kind);
    static std::optional<QString> lineWidthKey(CAnnotationType kind);
    // A fill-and-sign mark's line width, every other annotation's border width.
    static double lineWidthOf(const TPDFAnnotation& annotation);
    static ListViewPopType popTypeOf(const TPDFAnnotation& annotation, size_t count);

    // Whether a signature field is the one the page view made for signing with a digital ID;
    // digital signing sets it, and until then no field is.
    static std::function<bool(const TPDFAnnotation&)>& isSignSignatureAdd();

private:
    void stepLineWidth(double step);

    std::shared_ptr<TPDFAnnotation> m_annotation;
    List m_annotations;
    ListViewPopType m_popType = ListViewPopType::none;
};
