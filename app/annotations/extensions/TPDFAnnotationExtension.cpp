/*
 * Sorts annotations into slots and keeps a table with one extension object per slot, which answers
 * how annotations of that slot are drawn when selected, hit and resized. A call goes from the
 * annotation through slotOf to the table and then to the extension found there. Static helpers
 * beside it read and write border, colour, author and text for annotations of different kinds.
 * Selection drawing and handle hit testing build the rotation knob from the same points by the
 * same two steps, so a change to one has to be made in the other. The table and the undo lists are
 * filled on first use.
 */
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFCircleAnnotationExtension.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFLinkAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"
#include "annotations/table/ZQTableAnnotationExtension.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCaptionedAnnotation.h"
#include "annotations/TPDFShapeAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "page/TPDFPage.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "preferences/UserDefaults.h"
#include "annotations/stamps/TPDFStampAnnotationExtension.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "annotations/widgets/TextWidgetTools.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Also true for classes derived from Kind, which is why the order of tests in slotOf matters.
template <class Kind>
bool is(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const Kind*>(&annotation) != nullptr;
}

// Holds as long as Other stays the last slot and the slots count up from 0 without gaps; a slot
// added after Other would index past the table.
constexpr size_t kSlotCount = size_t(TPDFAnnotationExtension::Slot::Other) + 1;

// The app's own extension of a slot: the kind's where one is written, else the base.
std::shared_ptr<TPDFAnnotationExtension> builtInExtension(TPDFAnnotationExtension::Slot slot)
{
    using Slot = TPDFAnnotationExtension::Slot;
    // Makes a new object on every call. A slot without a case of its own, such as Other, gets the
    // base extension.
    switch (slot) {
    case Slot::Note: return std::make_shared<TPDFTextAnnotationExtension>();
    case Slot::Link: return std::make_shared<TPDFLinkAnnotationExtension>();
    case Slot::FreeText: return std::make_shared<TPDFFreeTextAnnotationExtension>();
    case Slot::Line: return std::make_shared<TPDFLineAnnotationExtension>();
    case Slot::Square: return std::make_shared<TPDFSquareAnnotationExtension>();
    case Slot::Circle: return std::make_shared<TPDFCircleAnnotationExtension>();
    case Slot::Markup: return std::make_shared<TPDFMarkupAnnotationExtension>();
    // The ink slot answers for tables too.
    case Slot::Ink: return std::make_shared<ZQTableAnnotationExtension>();
    case Slot::Polygon: return std::make_shared<TPDFPolygonAnnotationExtension>();
    case Slot::Polyline: return std::make_shared<TPDFPolylineAnnotationExtension>();
    case Slot::Redact: return std::make_shared<TPDFRedactAnnotationExtension>();
    // Hand signatures move, resize and turn as stamps do.
    case Slot::Signature:
    case Slot::Stamp: return std::make_shared<TPDFStampAnnotationExtension>();
    case Slot::ButtonWidget: return std::make_shared<TPDFButtonWidgetAnnotationExtension>();
    case Slot::TextWidget: return std::make_shared<TPDFTextWidgetAnnotationExtension>();
    case Slot::ChoiceWidget: return std::make_shared<TPDFChoiceWidgetAnnotationExtension>();
    case Slot::SignatureWidget: return std::make_shared<TPDFSignatureWidgetAnnotationExtension>();
    case Slot::Widget: return std::make_shared<TPDFWidgetAnnotationExtension>();
    default: return std::make_shared<TPDFAnnotationExtension>();
    }
}

// Filled on the first call, so it does not depend on the order in which static objects are set up.
// No entry is null, and extensionFor relies on that when it dereferences without a test.
std::array<std::shared_ptr<TPDFAnnotationExtension>, kSlotCount>& extensions()
{
    static std::array<std::shared_ptr<TPDFAnnotationExtension>, kSlotCount> table = [] {
        std::array<std::shared_ptr<TPDFAnnotationExtension>, kSlotCount> filled;
        for (size_t slot = 0; slot < kSlotCount; ++slot)
            filled[slot] = builtInExtension(TPDFAnnotationExtension::Slot(slot));
        return filled;
    }();
    return table;
}

// Empty means that the defaults have not been filled in yet; an empty list is a value of its own.
std::optional<QStringList>& keysStore()
{
    static std::optional<QStringList> keys;
    return keys;
}

// Works as keysStore does, for the annotation types.
std::optional<QStringList>& typesStore()
{
    static std::optional<QStringList> types;
    return types;
}

// The kinds that keep a fill colour or a font colour apart from their main colour.
bool answersInteriorColor(const TPDFAnnotation& a)
{
    // Text boxes are missing here, so their second colour is the font colour.
    return is<TPDFSquareAnnotation>(a) || is<TPDFCircleAnnotation>(a) || is<TPDFLineAnnotation>(a) ||
           is<TPDFPolygonAnnotation>(a) || is<TPDFRedactAnnotation>(a);
}

bool answersFontColor(const TPDFAnnotation& a)
{
    // Lines, polygons and redactions stand in both lists; setColor asks about the fill first, so
    // for these the fill wins.
    return is<TPDFFreeTextAnnotation>(a) || is<TPDFLineAnnotation>(a) || is<TPDFPolygonAnnotation>(a) ||
           is<TPDFPolylineAnnotation>(a) || is<TPDFRedactAnnotation>(a) || is<TPDFWidgetAnnotation>(a);
}

// Moves each edge outwards, so 100 × 50 grown by 5 becomes 110 × 60; a negative value shrinks the
// rectangle.
QRectF grown(const QRectF& rect, double by)
{
    return rect.adjusted(-by, -by, by, by);
}

// A missing pattern and an empty one read the same; patternOrNone is the way back and stores an
// empty pattern as none.
std::vector<double> patternOf(const TPDFBorder& border)
{
    return border.dashPattern.value_or(std::vector<double>());
}

std::optional<std::vector<double>> patternOrNone(const std::vector<double>& pattern)
{
    return pattern.empty() ? std::nullopt : std::optional<std::vector<double>>(pattern);
}


}  // namespace

// --- classification ---

TPDFAnnotationExtension::Slot TPDFAnnotationExtension::slotOf(const TPDFAnnotation& a)
{
    // The first match wins, and a derived class also matches its base, so a special kind has to be
    // tested before a general one. The button, text, choice and signature widgets come before the
    // plain widget test, which would otherwise claim those derived from it.
    if (is<TPDFTextAnnotation>(a)) return Slot::Note;
    if (is<TPDFLinkAnnotation>(a)) return Slot::Link;
    if (is<TPDFFreeTextAnnotation>(a)) return Slot::FreeText;
    if (is<TPDFLineAnnotation>(a)) return Slot::Line;
    if (is<TPDFSquareAnnotation>(a)) return Slot::Square;
    if (is<TPDFCircleAnnotation>(a)) return Slot::Circle;
    if (is<TPDFMarkupAnnotation>(a)) return Slot::Markup;
    if (is<TPDFSignatureAnnotation>(a)) return Slot::Signature;
    if (is<TPDFStampAnnotation>(a)) return Slot::Stamp;
    if (is<TPDFInkAnnotation>(a)) return Slot::Ink;
    if (is<TPDFPolygonAnnotation>(a)) return Slot::Polygon;
    if (is<TPDFPolylineAnnotation>(a)) return Slot::Polyline;
    if (is<TPDFButtonWidgetAnnotation>(a)) return Slot::ButtonWidget;
    if (is<TPDFTextWidgetAnnotation>(a)) return Slot::TextWidget;
    if (is<TPDFChoiceWidgetAnnotation>(a)) return Slot::ChoiceWidget;
    if (is<TPDFSignatureWidgetAnnotation>(a)) return Slot::SignatureWidget;
    if (is<TPDFWidgetAnnotation>(a)) return Slot::Widget;
    if (is<TPDFRedactAnnotation>(a)) return Slot::Redact;
    return Slot::Other;
}

TPDFAnnotationExtension& TPDFAnnotationExtension::extensionFor(const TPDFAnnotation& annotation)
{
    // Annotations of one slot share this object, so anything stored in it applies to all of them.
    // The table owns it: a reference must not be kept across a setExtension on the same slot,
    // which may destroy the object.
    return *extensions()[size_t(slotOf(annotation))];
}

// Null puts a fresh built-in extension back and does not leave the slot empty, which keeps the
// table free of nulls.
void TPDFAnnotationExtension::setExtension(Slot slot, std::shared_ptr<TPDFAnnotationExtension> extension)
{
    extensions()[size_t(slot)] = extension ? std::move(extension) : builtInExtension(slot);
}

// --- author and date ---

void TPDFAnnotationExtension::registerUserName(TPDFAnnotation& annotation)
{
    // Form fields keep their user name but still get the date below. Without a stored author the
    // name is overwritten with an empty one.
    if (!dynamic_cast<const TPDFWidgetAnnotation*>(&annotation))
        annotation.setUserName(userDefaultsString(QStringLiteral("settingsAuthorKey")).value_or(QString()));
    // A missing setting counts as false, so the date is written unless the setting is there and
    // true.
    if (!userDefaultsBool(QStringLiteral("SKDisableModificationDate")).value_or(false))
        annotation.setModificationDate(QDateTime::currentDateTime());
}

// --- border ---

int64_t TPDFAnnotationExtension::borderStyle(const TPDFAnnotation& annotation)
{
    // 0 stands both for a border of style 0 and for no border at all.
    return annotation.hasBorder() ? annotation.border().style : 0;
}

void TPDFAnnotationExtension::setBorderStyle(TPDFAnnotation& annotation, int64_t style)
{
    // Starts from a fresh border, so besides the width nothing of the old one is carried over. A
    // border of width 3 changed to style 1 keeps the 3 and gets the pattern 5, 5.
    TPDFBorder border;
    border.style = style;
    border.lineWidth = annotation.hasBorder() ? annotation.border().lineWidth : lineWidth(annotation);
    // Choosing style 1 again also puts a pattern set by hand back to 5, 5; any other style ends
    // without a pattern.
    if (style == 1)
        border.dashPattern = std::vector<double>{5, 5};
    annotation.setBorder(border);
}

double TPDFAnnotationExtension::lineWidth(const TPDFAnnotation& annotation)
{
    return annotation.borderWidth();
}

// A positive width builds a new border that takes over the old style, and the old dash pattern if
// the old width was above 0. From 2 to 4 the dashes stay; from 2 to 0 and then to 4 the style
// comes back without them.
void TPDFAnnotationExtension::setLineWidth(TPDFAnnotation& annotation, double width)
{
    const bool had = annotation.hasBorder();
    const TPDFBorder old = annotation.border();
    TPDFBorder border;
    if (width > 0) {
        border.lineWidth = width;
        border.style = had ? old.style : 0;
        if (had && old.lineWidth > 0)
            border.dashPattern = patternOrNone(patternOf(old));
    } else {
        // There is nothing to take away, and writing a border here would give one to an annotation
        // that had none.
        if (!had)
            return;
        // The rest of the border is kept at width 0, so a later positive width can still find the
        // style.
        border = old;
        border.lineWidth = 0;
    }
    annotation.setBorder(border);
}

std::vector<double> TPDFAnnotationExtension::dashPattern(const TPDFAnnotation& annotation)
{
    return annotation.hasBorder() ? patternOf(annotation.border()) : std::vector<double>();
}

void TPDFAnnotationExtension::setDashPattern(TPDFAnnotation& annotation, const std::vector<double>& pattern)
{
    // A pattern does not create a border, and on an existing one the style and width stay as they
    // are. An empty pattern removes the dashes.
    if (!annotation.hasBorder())
        return;
    TPDFBorder border = annotation.border();
    border.dashPattern = patternOrNone(pattern);
    annotation.setBorder(border);
}

// --- colour ---

void TPDFAnnotationExtension::setColor(TPDFAnnotation& annotation, const QColor& color, bool alternate,
                                       bool updateDefaults)
{
    // Chooses which colour is meant. With `alternate`, a line or polygon changes its fill, a
    // polyline, text box or form field its font colour, and a kind with neither, such as ink, its
    // main colour after all.
    enum class Target { Color, Interior, Font } target = Target::Color;
    if (alternate && answersInteriorColor(annotation) && !is<TPDFFreeTextAnnotation>(annotation))
        target = Target::Interior;
    else if (alternate && answersFontColor(annotation))
        target = Target::Font;

    if (target == Target::Color) {
        // A missing main colour is compared as transparent black, so setting exactly that on an
        // annotation without a colour changes nothing.
        const QColor current = annotation.color().value_or(QColor(0, 0, 0, 0));
        if (current != color)
            annotation.setColor(color);
    } else {
        // A missing colour never equals the new one; a transparent one takes the colour away.
        const std::optional<QColor> next = color.alphaF() > 0 ? std::optional<QColor>(color) : std::nullopt;
        // Stays empty for annotations that are neither shapes nor captioned, and the new colour is
        // then written without a comparison.
        std::optional<QColor> current;
        if (auto* shape = dynamic_cast<TPDFShapeAnnotation*>(&annotation))
            current = target == Target::Interior ? shape->interiorColor() : std::nullopt;
        auto* captioned = dynamic_cast<TPDFCaptionedAnnotation*>(&annotation);
        if (captioned)
            current = target == Target::Interior ? captioned->interiorColor() : std::optional<QColor>(captioned->fontColor());
        if (!current || *current != color) {
            // The kinds' own setters are used where there is one for the target. The rest go
            // through the keyed setter, where an invalid QVariant stands for no colour.
            if (auto* shape = dynamic_cast<TPDFShapeAnnotation*>(&annotation); shape && target == Target::Interior)
                shape->setInteriorColor(next);
            else if (auto* line = dynamic_cast<TPDFLineAnnotation*>(&annotation); line && target == Target::Interior)
                line->setInteriorColor(next);
            else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(&annotation); polygon && target == Target::Interior)
                polygon->setInteriorColor(next);
            else if (captioned && target == Target::Font)
                captioned->setFontColor(next);
            else
                annotation.setValue(target == Target::Interior ? QStringLiteral("interiorColor") : QStringLiteral("fontColor"),
                                    next ? QVariant(*next) : QVariant());
        }
    }

    // The default is stored even when the annotation already had the colour, and as it was given,
    // transparent included. The key follows the target chosen above; a kind without a key stores
    // nothing.
    if (updateDefaults) {
        const auto key = target == Target::Color ? colorDefaultKey(annotation) : alternateColorDefaultKey(annotation);
        if (key)
            setUserDefaultsColor(color, *key);
    }
}

// --- predicates ---

bool TPDFAnnotationExtension::isLink(const TPDFAnnotation& annotation) const
{
    // Goes by the type string and not by the class, unlike the slots.
    return annotation.type() == QLatin1String("Link");
}

bool TPDFAnnotationExtension::isSelfSignMark(const TPDFAnnotation& annotation) const
{
    return dynamic_cast<const TPDFSelfSignMark*>(&annotation) != nullptr;
}

bool TPDFAnnotationExtension::isConvertibleAnnotation(const TPDFAnnotation& annotation) const
{
    const QString type = annotation.type();
    // An empty type is ruled out first, so it cannot match even if set_types put an empty string
    // in the list.
    return !type.isEmpty() && types().contains(type);
}

bool TPDFAnnotationExtension::zq_isMeasure(const TPDFAnnotation& annotation)
{
    const auto* captioned = dynamic_cast<const TPDFCaptionedAnnotation*>(&annotation);
    const bool kind = is<TPDFLineAnnotation>(annotation) || is<TPDFPolylineAnnotation>(annotation) ||
                      is<TPDFPolygonAnnotation>(annotation);
    // All three must hold: one of the three kinds, a captioned annotation, and its own measure
    // flag. An ordinary line is therefore no measurement.
    return kind && captioned && captioned->isMeasure();
}

// Tells whether the squares and circles in the list are of more than one type. Other kinds and
// null entries do not count: two squares and a line give false, a square and a circle give true.
bool TPDFAnnotationExtension::isShapeAnnotationsContainMultiType(const std::vector<std::shared_ptr<TPDFAnnotation>>& list)
{
    if (list.size() < 2)
        return false;
    std::vector<const TPDFAnnotation*> shapes;
    for (const auto& annotation : list)
        if (annotation && (is<TPDFSquareAnnotation>(*annotation) || is<TPDFCircleAnnotation>(*annotation)))
            shapes.push_back(annotation.get());
    if (shapes.empty())
        return false;
    const QString first = shapes.front()->type();
    // Comparing with the first is enough, since a list of mixed types must hold one that differs
    // from it.
    for (const TPDFAnnotation* shape : shapes)
        if (shape != shapes.front() && shape->type() != first)
            return true;
    return false;
}

// --- identity and text ---

QString TPDFAnnotationExtension::uniqueID(const TPDFAnnotation& annotation)
{
    // The object's address as text. It tells apart annotations that exist at the same time, but an
    // address can be used again after its object is gone and differs between runs, so it must not
    // be saved.
    return QString::asprintf("%p", static_cast<const void*>(&annotation));
}

uint64_t TPDFAnnotationExtension::pageIndex(const TPDFAnnotation& annotation)
{
    const auto page = annotation.page();
    // The value for "no page" is the largest uint64_t and not the "not found" value of the page
    // view's text functions, which is half as large.
    return page ? page->pageIndexInteger() : std::numeric_limits<uint64_t>::max();
}

QString TPDFAnnotationExtension::toolTipsString(const TPDFAnnotation& annotation)
{
    return annotation.contents();
}

QString TPDFAnnotationExtension::textContents(const TPDFAnnotation& annotation)
{
    return annotation.string().value_or(QString());
}

void TPDFAnnotationExtension::setTextContents(TPDFAnnotation& annotation, const QString& text)
{
    // The slot's extension decides; when it says no, the text is dropped without any sign to the
    // caller.
    if (extensionFor(annotation).isEditable(annotation))
        annotation.setString(text);
}

// --- undo ---

const QStringList& TPDFAnnotationExtension::keys()
{
    // Filled with the defaults on first use. The reference returned is to the stored list itself,
    // so a later set_keys changes what a holder of it sees; copy the list to keep it.
    if (!keysStore())
        keysStore() = QStringList{"bounds", "contents", "borderWidth", "border", "opacity", "color", "userName"};
    return *keysStore();
}

// Without a value the next call of keys() fills the defaults in again. An empty list is kept as it
// is and gives no keys.
void TPDFAnnotationExtension::set_keys(std::optional<QStringList> keys)
{
    keysStore() = std::move(keys);
}

const QStringList& TPDFAnnotationExtension::types()
{
    // The strings are compared with the annotation's type() in isConvertibleAnnotation, so they
    // must match it exactly.
    if (!typesStore())
        typesStore() = QStringList{"SKNFreeTextString", "SKNNoteString", "SKNNoteString", "SKNCircleString",
                                   "SKNSquareString", "SKNHighlightString", "SKNUnderlineString", "SKNStrikeOutString",
                                   "SKNLine_NoneString", "SKNInkString", "Link", "Redact"};
    return *typesStore();
}

// Resets or replaces the list as set_keys does for the keys.
void TPDFAnnotationExtension::set_types(std::optional<QStringList> types)
{
    typesStore() = std::move(types);
}

// --- selection ---

QPen TPDFAnnotationExtension::selectionPen(const QColor& color, double unit, double dash)
{
    QPen pen(color, unit);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // A dash of 2 at a pen width of 0.5 becomes 4 widths, which is 2 units again. A dash or unit
    // of 0 leaves the pen solid and avoids the division by zero.
    if (dash > 0 && unit > 0)
        pen.setDashPattern({dash / unit, dash / unit});  // Qt counts dashes in line widths
    return pen;
}

bool TPDFAnnotationExtension::frameFitsClip(const QRectF& frame, QPainter* context, const std::optional<QRectF>& clipBox)
{
    // The painter's own clip comes first and clipBox is used when it has none; with neither, every
    // frame fits.
    const std::optional<QRectF> visible =
        context->hasClipping() ? std::optional<QRectF>(context->clipBoundingRect()) : clipBox;
    // Fitting in one direction is enough: in a visible area of 300 × 300, a frame of 500 × 100 is
    // drawn and one of 500 × 400 is not.
    return !visible || frame.width() <= visible->width() || frame.height() <= visible->height();
}

bool TPDFAnnotationExtension::turnsWithKnob(const TPDFAnnotation& annotation) const
{
    // Signatures and stamps turn, self-sign marks do not. Drawing and hit testing both ask here,
    // so that the handles shown are the ones that can be grasped.
    return is<TPDFSignatureAnnotation>(annotation) || (is<TPDFStampAnnotation>(annotation) && !isSelfSignMark(annotation));
}

QRectF TPDFAnnotationExtension::borderRecctFor(const TPDFAnnotation& annotation, const TPDFSelectionContext& context)
{
    const QRectF bounds = annotation.bounds();
    // The rounding is optional and comes before the growing, so the frame's distance from the
    // rounded bounds is exactly the configured offset.
    const QRectF rounded = context.integralRect ? context.integralRect(bounds) : bounds;
    return grown(rounded, TPDFListViewConfig::defaultManager().annotationBorderOffset);
}

// Draws one of three frames: dashed when asked for, whatever the annotation; a plain rectangle
// when it cannot be resized; otherwise the selection outline. The painter's pen and brush may be
// left changed, so callers save and restore around it.
void TPDFAnnotationExtension::drawFrame(const TPDFAnnotation& annotation, const QRectF& frame, double unit,
                                        QPainter* context, bool dashed, const std::optional<QRectF>& clipBox) const
{
    if (dashed) {
        // A frame larger than what is visible in both directions is not drawn.
        if (frameFitsClip(frame, context, clipBox)) {
            context->setPen(selectionPen(TPDFListViewConfig::defaultManager().annotationBorderColor, unit, 2));
            context->setBrush(Qt::NoBrush);
            context->drawRect(frame);
        }
        return;
    }
    if (!isResizable(annotation)) {
        // Changes just the colour, so the width and style of the painter's current pen are kept.
        // The rectangle is drawn one unit further in than the frame.
        QPen pen = context->pen();
        pen.setColor(TPDFListViewConfig::defaultManager().annotationBorderColor);
        context->setPen(pen);
        context->setBrush(Qt::NoBrush);
        context->drawRect(grown(frame, -unit));
        return;
    }
    QPainterPath outline;
    addSelectionOutlinePath(outline, frame, 2);
    context->strokePath(outline, selectionPen(TPDFListViewConfig::defaultManager().annotationBorderColor, unit));
}

void TPDFAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                            const TPDFSelectionContext& selection, QPainter* context,
                                                            bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double w = selection.unitWidth;
    const bool knob = turnsWithKnob(annotation);
    context->save();
    // Hovering or several active annotations give a dashed frame. A single resizable annotation
    // with a knob gets no frame, and its handles below mark it instead.
    if (isHover || selection.activeCount >= 2)
        drawFrame(annotation, frame, w, context, true, selection.clipBox);
    else if (!isResizable(annotation) || !knob)
        drawFrame(annotation, frame, w, context, false, selection.clipBox);
    context->restore();

    context->save();
    // Handles appear for a single active annotation, or for several while the rubber band is not
    // empty, but not while hovering.
    if (isResizable(annotation) && !isHover && (selection.activeCount == 1 || selection.rubberBandNonEmpty)) {
        if (knob) {
            // Without saved points the list is empty, and the two steps below then give no knob.
            const std::vector<QPointF> points = annotation.saveRectRotationPoints().value_or(std::vector<QPointF>());
            drawVertexHandles(context, points, 4 * w);
            const auto knobs =
                calculateMidpointsAndOffsets(extractCornersFrom(points), annotation.bounds().center(), 20);
            drawPivotHandles(context, knobs, true, 4 * w);
        } else {
            drawResizeHandles(context, frame, 4 * w);
        }
    }
    context->restore();
}

// The simpler variant: it looks neither at the number of active annotations nor at the knob.
// Hovering gives the dashed frame alone; otherwise a resizable annotation gets its frame and the
// ordinary handles.
void TPDFAnnotationExtension::drawSelectionHighlightForTPDFView(const TPDFAnnotation& annotation,
                                                                const TPDFSelectionContext& selection,
                                                                QPainter* context, bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double w = selection.unitWidth;
    context->save();
    drawFrame(annotation, frame, w, context, isHover, selection.clipBox);
    context->restore();
    context->save();
    if (!isHover && isResizable(annotation))
        drawResizeHandles(context, frame, 4 * w);
    context->restore();
}

std::vector<QPointF> TPDFAnnotationExtension::extractCornersFrom(const std::vector<QPointF>& points)
{
    std::vector<QPointF> working = points;
    // Four corners are widened to eight points, each corner followed by the middle of the side
    // after it, so that index 5 means the same in both forms.
    if (points.size() == 4) {
        const auto mid = [](const QPointF& a, const QPointF& b) { return (a + b) / 2; };
        working = {points[0], mid(points[0], points[1]), points[1], mid(points[1], points[2]),
                   points[2], mid(points[2], points[3]), points[3], mid(points[3], points[0])};
    }
    // Index 5 is the middle between the third and fourth corner: (0, 0), (10, 0), (10, 10), (0,
    // 10) give (5, 10). Lists that are too short give nothing, and so no knob.
    if (working.size() < 6)
        return {};
    return {working[5]};
}

std::vector<TPDFRotationKnob> TPDFAnnotationExtension::calculateMidpointsAndOffsets(const std::vector<QPointF>& corners,
                                                                                     const QPointF& center, double offset)
{
    if (corners.empty())
        return {};
    const QPointF m = corners.front();
    // The knob lies on the line from the centre through the side's middle, `offset` beyond it.
    // With the middle (5, 10), centre (5, 5) and offset 20, it is at (5, 30). If middle and centre
    // coincide there is no direction, and the knob stays on the middle.
    const QPointF v = m - center;
    const double length = std::hypot(v.x(), v.y());
    const QPointF knob = length > 0 ? m + v * (offset / length) : m;
    return {TPDFRotationKnob{m, knob}};
}

int64_t TPDFAnnotationExtension::resizeHandleForPoint(const TPDFAnnotation& annotation, const QPointF& point,
                                                      double scaleFactor) const
{
    if (!isResizable(annotation) || scaleFactor <= 0)
        return kTPDFResizeHandleNone;
    // Dividing by the scale keeps the area that can be grasped the same size on screen: at scale 2
    // it is 4 page units. The test above has already ruled out a scale of 0 or less.
    const double tolerance = 8 / scaleFactor;
    const QRectF area = grown(annotation.bounds(), TPDFListViewConfig::defaultManager().annotationBorderOffset);
    if (turnsWithKnob(annotation)) {
        const std::vector<QPointF> points = annotation.saveRectRotationPoints().value_or(std::vector<QPointF>());
        // The same steps and the same distance of 20 as in drawSelectionHighlightForView; with
        // another value the knob would be drawn in one place and grasped in another.
        const auto knobs = calculateMidpointsAndOffsets(extractCornersFrom(points), annotation.bounds().center(), 20);
        return rotatedResizeHandleMaskAtPoint(points, knobs, point, tolerance, area);
    }
    return resizeHandleMaskAtPoint(point, tolerance, area);
}

bool TPDFAnnotationExtension::hitTest(const TPDFAnnotation& annotation, const QPointF& point) const
{
    // Hidden annotations cannot be hit. The plain bounds count, without the border offset that the
    // handles use.
    return annotation.shouldDisplay() && pointInRect(point, annotation.bounds());
}

// Adds 5 on each side; the second argument, a line width, plays no part in the result.
QRectF TPDFAnnotationExtension::displayRectForBounds(const QRectF& bounds, double)
{
    return grown(bounds, 5);
}

QRectF TPDFAnnotationExtension::displayRect(const TPDFAnnotation& annotation) const
{
    return displayRectForBounds(annotation.bounds(), lineWidth(annotation));
}

QSizeF TPDFAnnotationExtension::fetchFormMinSizeValueVia(const TPDFAnnotation& annotation)
{
    // Buttons of control type 0 need at least 8 × 8 and other buttons 2 × 2; annotations that are
    // not buttons get 8 × 8 as well.
    if (const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(&annotation))
        return button->controlType() == 0 ? QSizeF(8, 8) : QSizeF(2, 2);
    return {8, 8};
}
