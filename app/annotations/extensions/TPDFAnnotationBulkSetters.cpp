/*
 * Applies one property change to a list of annotations by handing a small function to a shared
 * loop, which runs it on the entries and then asks the view for a redraw. The function picks out
 * the kinds that have the property with dynamic casts and leaves the others alone, so mixed
 * selections can be passed as they are. Border changes go on to the static setters of
 * TPDFAnnotationExtension. The two highlight switches work differently: they save a setting,
 * switch the kit's shared configuration and then redraw the visible pages.
 */
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFCaptionedAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFShapeAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "config/TPDFKitConfig.h"
#include "fonts/TPDFFont.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "view/TPDFView.h"

// Text boxes' font, size and text colour go through the kit's keyed setter until the text box
// has setters of its own; every other property through the kinds' setters.

namespace {

// A class derived from one of the kinds matches too.
template <class... Kinds>
bool isAny(const TPDFAnnotation& annotation)
{
    return (... || (dynamic_cast<const Kinds*>(&annotation) != nullptr));
}

// Null entries are skipped here but remain in the list given to the view, so the view has to cope
// with them. The redraw is asked for even when no annotation had the property. The list is walked
// by reference, so the change must not add or remove entries.
template <class Change>
void each(const TPDFAnnotationBulkSetters::List& annotations, TPDFAnnotationRedrawing* view, Change change)
{
    if (!view)
        return;
    for (const auto& annotation : annotations)
        if (annotation)
            change(*annotation);
    view->setNeedsDisplayMultiAnnotations(annotations);
}

QVariant colorValue(const QColor& color)
{
    return QVariant(color);
}

}  // namespace

void TPDFAnnotationBulkSetters::updateColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                            const std::optional<QColor>& color)
{
    // A missing colour means "leave as it is" and not "remove", here and in the other colour
    // setters, so a colour cannot be taken away through them.
    if (!color)
        return;
    each(annotations, view, [&](TPDFAnnotation& a) { a.setColor(*color); });
}

void TPDFAnnotationBulkSetters::updateFontColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                                const std::optional<QColor>& color)
{
    if (!color)
        return;
    each(annotations, view, [&](TPDFAnnotation& a) {
        // Captioned annotations are tried first, and the keyed setter is left for text boxes that
        // are not captioned ones.
        if (auto* captioned = dynamic_cast<TPDFCaptionedAnnotation*>(&a))
            captioned->setFontColor(*color);
        else if (isAny<TPDFFreeTextAnnotation>(a))
            a.setValue(QStringLiteral("fontColor"), colorValue(*color));
    });
}

void TPDFAnnotationBulkSetters::updateBorderColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                                  const std::optional<QColor>& color)
{
    if (!color)
        return;
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (auto* text = dynamic_cast<TPDFFreeTextAnnotation*>(&a))
            text->setBorderColor(*color);
    });
}

void TPDFAnnotationBulkSetters::updateInteriorColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                                    const std::optional<QColor>& color)
{
    if (!color || !view)
        return;
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (auto* shape = dynamic_cast<TPDFShapeAnnotation*>(&a))
            shape->setInteriorColor(*color);
        else if (auto* line = dynamic_cast<TPDFLineAnnotation*>(&a))
            line->setInteriorColor(*color);
        else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(&a))
            polygon->setInteriorColor(*color);
    });
}

// A polygon's fill opacity stays as it was here; updateInteriorOpacity is the one that reaches it.
void TPDFAnnotationBulkSetters::updateOpacity(const List& annotations, TPDFAnnotationRedrawing* view, double opacity)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        a.setOpacity(opacity);
        if (auto* shape = dynamic_cast<TPDFShapeAnnotation*>(&a))
            shape->setInteriorOpacity(opacity);
    });
}

void TPDFAnnotationBulkSetters::updateInteriorOpacity(const List& annotations, TPDFAnnotationRedrawing* view,
                                                      double opacity)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        // The main opacity changes together with the fill, so 0.5 makes outline and fill alike
        // half transparent.
        a.setOpacity(opacity);
        if (auto* shape = dynamic_cast<TPDFShapeAnnotation*>(&a))
            shape->setInteriorOpacity(opacity);
        else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(&a))
            polygon->setInteriorOpacity(opacity);
    });
}

void TPDFAnnotationBulkSetters::updateLineWidth(const List& annotations, TPDFAnnotationRedrawing* view, double lineWidth)
{
    // A width of 0 or less keeps an existing border at width 0 and gives none to an annotation
    // without one.
    each(annotations, view, [&](TPDFAnnotation& a) { TPDFAnnotationExtension::setLineWidth(a, lineWidth); });
}

void TPDFAnnotationBulkSetters::updateDashPattern(const List& annotations, TPDFAnnotationRedrawing* view, double dash)
{
    // In PDF a dash array of one number means dashes and gaps of that same length. Annotations
    // without a border are passed over by the setter.
    each(annotations, view, [&](TPDFAnnotation& a) { TPDFAnnotationExtension::setDashPattern(a, {dash}); });
}

void TPDFAnnotationBulkSetters::updateBorderStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style)
{
    // This rebuilds the border and replaces its dash pattern, so a pattern of one's own has to be
    // set after the style and not before it.
    each(annotations, view, [&](TPDFAnnotation& a) { TPDFAnnotationExtension::setBorderStyle(a, style); });
}

void TPDFAnnotationBulkSetters::updateFont(const List& annotations, TPDFAnnotationRedrawing* view,
                                           const std::optional<TPDFFont>& font)
{
    // Unlike a missing colour, a missing font is passed on: captioned annotations get the empty
    // optional and text boxes an invalid QVariant.
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (auto* captioned = dynamic_cast<TPDFCaptionedAnnotation*>(&a))
            captioned->setCFont(font);
        else if (isAny<TPDFFreeTextAnnotation>(a))
            a.setValue(QStringLiteral("cFont"), font ? QVariant::fromValue(*font) : QVariant());
    });
}

void TPDFAnnotationBulkSetters::updateFontSize(const List& annotations, TPDFAnnotationRedrawing* view, double size)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (auto* captioned = dynamic_cast<TPDFCaptionedAnnotation*>(&a))
            captioned->setFontSize(size);
        else if (isAny<TPDFFreeTextAnnotation>(a))
            a.setValue(QStringLiteral("fontSize"), size);
    });
}

void TPDFAnnotationBulkSetters::updateAlignment(const List& annotations, TPDFAnnotationRedrawing* view, int64_t alignment)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (auto* text = dynamic_cast<TPDFFreeTextAnnotation*>(&a))
            text->setAlignment(alignment);
    });
}

namespace {
// Does the work for both ends of a line; `start` chooses which end's style is set, and the other
// end keeps its own.
void updateLineEnd(const TPDFAnnotationBulkSetters::List& annotations, TPDFAnnotationRedrawing* view, bool start,
                   int64_t style)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        auto* line = dynamic_cast<TPDFLineAnnotation*>(&a);
        // Leaves the function for this one annotation; the loop goes on with the next.
        if (!line)
            return;
        if (start)
            line->setStartLineStyle(style);
        else
            line->setEndLineStyle(style);
        // A closed head is filled with the line's own colour.
        line->setInteriorColor(line->color());
    });
}
}  // namespace

void TPDFAnnotationBulkSetters::updateStartLineStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style)
{
    updateLineEnd(annotations, view, true, style);
}

void TPDFAnnotationBulkSetters::updateEndLineStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style)
{
    updateLineEnd(annotations, view, false, style);
}

void TPDFAnnotationBulkSetters::updateIconType(const List& annotations, TPDFAnnotationRedrawing* view, int64_t iconType)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (auto* note = dynamic_cast<TPDFTextAnnotation*>(&a))
            note->setIconType(iconType);
    });
}

void TPDFAnnotationBulkSetters::updateCaptionType(const List& annotations, TPDFAnnotationRedrawing* view,
                                                  int64_t captionType)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(&a);
        if (!polygon)
            return;
        const auto info = polygon->measureInfo();
        // The measurement is changed in place and then handed back through the setter, so that the
        // polygon is told of it. A polygon without a measurement gets its null back. A caption
        // type of 3 asks for both area and length.
        if (info)
            info->captionType = captionType;
        polygon->setMeasureInfo(info);
    });
}

void TPDFAnnotationBulkSetters::updateHighlightFormFiled(TPDFView* view, bool highlight)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The key's spelling is part of the saved settings: with another spelling, choices stored
    // earlier would no longer be found.
    store.setValue(QStringLiteral("kPDFViewHighlightFormFiledKey"), highlight);
    store.synchronize();
    // The kit's switch is shared, so it is set even when there is no view to redraw.
    TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(highlight);
    if (view)
        view->setNeedsDisplayForVisiblePages();
}

void TPDFAnnotationBulkSetters::updateLinkFieldHighlight(TPDFView* view, bool highlight)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(QStringLiteral("kPDFViewHighlightLinkKey"), highlight);
    store.synchronize();
    TPDFKitConfig::sharedInstance().setEnableLinkFieldHighlight(highlight);
    // Links ask for a redraw of the annotation view, where form fields above ask for one of the
    // pages.
    if (view)
        view->setNeedsDisplayAnnotationViewForVisiblePages();
}
