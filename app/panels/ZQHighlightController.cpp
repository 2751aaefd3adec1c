/*
 * Edits colour and opacity of the selected text markups or, with none selected, the defaults of
 * the active markup tool. reloadData() collects the markups from the page view, and the other
 * methods work on that list, so it must run again when the selection changes. A change goes to the
 * selected markups and also becomes the default for their types. Palettes are stored by markup
 * type.
 */
#include "panels/ZQHighlightController.h"

#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/defaults/TPDFAnnotationConfig.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "pdfview/TPDFListView.h"

ZQHighlightController::ZQHighlightController(QWidget* parent) : ZQPropertyPanel(ZQRightPanelKind::markup, parent)
{
    colorBGView = addSection(localized("Color"), &colorLabel);
    colorGroup = addColorGroup(colorBGView);
    addValueRow(colorBGView, &colorSlider, &colorOpacitySelect, QStringLiteral("%"), 0, 1, 100, QStringLiteral("100%"),
                QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    colorSlider->setToolTip(localized("Opacity"));
    contentLayout()->addStretch();
}

// A missing type becomes -1 and, like an unknown number, gets the shared palette.
QString ZQHighlightController::paletteKeyForMarkupType(std::optional<int64_t> markupType)
{
    using Manager = ZQAnnotationPropertiesColorManager;
    switch (markupType.value_or(-1)) {
    case 0: return Manager::markHighlightColorsKey;
    case 1: return Manager::markHighlight_StrikeThrough_ColorsKey;
    case 2: return Manager::markHighlight_Underline_ColorsKey;
    case 3: return Manager::markHighlight_Wavyline_ColorsKey;
    default: return Manager::markOtherColorsKey;
    }
}

// The numbers must agree with markupType() and the switch above; note that strikethrough is 1 and
// underline 2.
std::optional<int64_t> ZQHighlightController::toolMarkupType() const
{
    if (!viewManager)
        return std::nullopt;
    switch (viewManager->subToolMode()) {
    case ZQPDFSubToolMode::highlight: return 0;
    case ZQPDFSubToolMode::underline: return 2;
    case ZQPDFSubToolMode::waveline: return 3;
    case ZQPDFSubToolMode::strikethrough: return 1;
    default: return std::nullopt;
    }
}

// Returns 0 when no markup tool is active; reloadData() takes that as "no defaults to show".
int64_t ZQHighlightController::toolAnnotationType() const
{
    const auto type = toolMarkupType();
    return type ? TPDFMarkupAnnotationExtension::exchangeToAnnotationType(*type) : 0;
}

ZQAnnotationList ZQHighlightController::list() const
{
    return {markups.begin(), markups.end()};
}

void ZQHighlightController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    // Emptied first so that markups from an earlier selection do not stay; other kinds of
    // annotation in the selection are passed over.
    markups.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto markup = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(annotation))
            markups.push_back(markup);
    annotations = list();
    // In a mixed selection the first markup decides the palette: an underline followed by a
    // highlight shows the underline colours.
    colorsSavedKey = paletteKeyForMarkupType(markups.empty() ? toolMarkupType()
                                                             : std::optional(markups.front()->markupType()));
    showPalette(colorGroup, *colorsSavedKey);

    // Without a selection the row shows the tool's defaults, or transparent and 0 if no markup
    // tool is active.
    if (markups.empty()) {
        const int64_t type = toolAnnotationType();
        showColor(colorGroup, type ? TPDFMarkupAnnotationExtension::defaultColor(type) : QColor(Qt::transparent), false);
        showValue(0, type ? TPDFAnnotationConfig::shared().defaultOpacity(type) : 0.0);
        return;
    }
    const auto& first = markups.front();
    const ZQAnnotationList all = list();
    showColor(colorGroup, first->color(), annotationsDiffer(all, AnnotationPropertyKind::color));
    // No value stands for differing opacities, so markups at 0.5 and 1 do not show the first one's
    // 0.5 as if it held for both.
    showValue(0, annotationsDiffer(all, AnnotationPropertyKind::opacity) ? std::nullopt : std::optional(first->opacity()));
}

void ZQHighlightController::applyColor(ComponentCColorGroup*, const std::optional<QColor>& color, bool reload)
{
    TPDFAnnotationBulkSetters::updateColor(list(), pdfView, color);
    if (markups.empty()) {
        TPDFMarkupAnnotationExtension::updateDefaultColor(color, toolAnnotationType());
    } else if (color) {
        for (const auto& markup : markups)
            TPDFMarkupAnnotationExtension::updateDefaultColor(
                color, TPDFMarkupAnnotationExtension::exchangeToAnnotationType(markup->markupType()));
    }
    postToolbarColorChange();
    if (reload)
        reloadData();
}

// The selected markups change first, then the default for each one's type, so new markups of those
// types start with this opacity.
void ZQHighlightController::applyValue(size_t, double value)
{
    TPDFAnnotationBulkSetters::updateOpacity(list(), pdfView, value);
    if (markups.empty()) {
        TPDFAnnotationConfig::shared().updateDefaultOpacity(value, toolAnnotationType());
        return;
    }
    for (const auto& markup : markups)
        TPDFAnnotationConfig::shared().updateDefaultOpacity(
            value, TPDFMarkupAnnotationExtension::exchangeToAnnotationType(markup->markupType()));
}

// Stores the edited palette for each type in the selection: with a highlight and an underline
// selected, both palettes receive the same colours. Without a selection it goes to the active
// tool's type, and with no markup tool nothing is stored.
void ZQHighlightController::storePalette(ComponentCColorGroup*, const QList<QColor>& colors)
{
    ZQAnnotationPropertiesColorManager& manager = ZQAnnotationPropertiesColorManager::manager();
    if (markups.empty()) {
        if (const auto type = toolMarkupType())
            manager.updateDefaultColors(colors, paletteKeyForMarkupType(type));
        return;
    }
    for (const auto& markup : markups) {
        const auto type = markup->markupType();
        if (type >= 0 && type <= 3)
            manager.updateDefaultColors(colors, paletteKeyForMarkupType(type));
    }
}
