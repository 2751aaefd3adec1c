#include "annotations/extensions/TPDFAnnotationBulkSetters.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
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

// The kinds' own properties go through the kit's keyed setter, the same door undo uses.

namespace {

template <class... Kinds>
bool isAny(const TPDFAnnotation& annotation)
{
    return (... || (dynamic_cast<const Kinds*>(&annotation) != nullptr));
}

bool isTextOrMeasure(const TPDFAnnotation& a)
{
    return isAny<TPDFFreeTextAnnotation, TPDFLineAnnotation, TPDFPolylineAnnotation, TPDFPolygonAnnotation>(a);
}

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
        if (isTextOrMeasure(a))
            a.setValue(QStringLiteral("fontColor"), colorValue(*color));
    });
}

void TPDFAnnotationBulkSetters::updateBorderColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                                  const std::optional<QColor>& color)
{
    if (!color)
        return;
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (isAny<TPDFFreeTextAnnotation>(a))
            a.setValue(QStringLiteral("borderColor"), colorValue(*color));
    });
}

void TPDFAnnotationBulkSetters::updateInteriorColor(const List& annotations, TPDFAnnotationRedrawing* view,
                                                    const std::optional<QColor>& color)
{
    if (!color || !view)
        return;
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (isAny<TPDFSquareAnnotation, TPDFCircleAnnotation, TPDFLineAnnotation, TPDFPolygonAnnotation>(a))
            a.setValue(QStringLiteral("interiorColor"), colorValue(*color));
    });
    setUserDefaultsColor(*color, QStringLiteral("SKSquareNoteInteriorColor"));
}

void TPDFAnnotationBulkSetters::updateOpacity(const List& annotations, TPDFAnnotationRedrawing* view, double opacity)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        a.setOpacity(opacity);
        if (isAny<TPDFCircleAnnotation, TPDFSquareAnnotation>(a))
            a.setValue(QStringLiteral("interiorOpacity"), opacity);
    });
}

void TPDFAnnotationBulkSetters::updateInteriorOpacity(const List& annotations, TPDFAnnotationRedrawing* view,
                                                      double opacity)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        a.setOpacity(opacity);
        if (isAny<TPDFSquareAnnotation, TPDFCircleAnnotation, TPDFPolygonAnnotation>(a))
            a.setValue(QStringLiteral("interiorOpacity"), opacity);
    });
}

void TPDFAnnotationBulkSetters::updateLineWidth(const List& annotations, TPDFAnnotationRedrawing* view, double lineWidth)
{
    each(annotations, view, [&](TPDFAnnotation& a) { TPDFAnnotationExtension::setLineWidth(a, lineWidth); });
}

void TPDFAnnotationBulkSetters::updateDashPattern(const List& annotations, TPDFAnnotationRedrawing* view, double dash)
{
    each(annotations, view, [&](TPDFAnnotation& a) { TPDFAnnotationExtension::setDashPattern(a, {dash}); });
}

void TPDFAnnotationBulkSetters::updateBorderStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style)
{
    each(annotations, view, [&](TPDFAnnotation& a) { TPDFAnnotationExtension::setBorderStyle(a, style); });
}

void TPDFAnnotationBulkSetters::updateFont(const List& annotations, TPDFAnnotationRedrawing* view,
                                           const std::optional<TPDFFont>& font)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (isTextOrMeasure(a))
            a.setValue(QStringLiteral("cFont"), font ? QVariant::fromValue(*font) : QVariant());
    });
}

void TPDFAnnotationBulkSetters::updateFontSize(const List& annotations, TPDFAnnotationRedrawing* view, double size)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (isTextOrMeasure(a))
            a.setValue(QStringLiteral("fontSize"), size);
    });
}

void TPDFAnnotationBulkSetters::updateAlignment(const List& annotations, TPDFAnnotationRedrawing* view, int64_t alignment)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (isAny<TPDFFreeTextAnnotation>(a))
            a.setValue(QStringLiteral("alignment"), qlonglong(alignment));
    });
}

namespace {
void updateLineEnd(const TPDFAnnotationBulkSetters::List& annotations, TPDFAnnotationRedrawing* view,
                   const QString& key, int64_t style)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (!isAny<TPDFLineAnnotation>(a))
            return;
        a.setValue(key, qlonglong(style));
        // A closed head is filled with the line's own colour.
        const auto color = a.color();
        a.setValue(QStringLiteral("interiorColor"), color ? QVariant(*color) : QVariant());
    });
}
}  // namespace

void TPDFAnnotationBulkSetters::updateStartLineStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style)
{
    updateLineEnd(annotations, view, QStringLiteral("startLineStyle"), style);
}

void TPDFAnnotationBulkSetters::updateEndLineStyle(const List& annotations, TPDFAnnotationRedrawing* view, int64_t style)
{
    updateLineEnd(annotations, view, QStringLiteral("endLineStyle"), style);
}

void TPDFAnnotationBulkSetters::updateIconType(const List& annotations, TPDFAnnotationRedrawing* view, int64_t iconType)
{
    each(annotations, view, [&](TPDFAnnotation& a) {
        if (isAny<TPDFTextAnnotation>(a))
            a.setValue(QStringLiteral("iconType"), qlonglong(iconType));
    });
}

void TPDFAnnotationBulkSetters::updateHighlightFormFiled(TPDFView* view, bool highlight)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(QStringLiteral("kPDFViewHighlightFormFiledKey"), highlight);
    store.synchronize();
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
    if (view)
        view->setNeedsDisplayAnnotationViewForVisiblePages();
}
