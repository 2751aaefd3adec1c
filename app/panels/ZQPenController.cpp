/*
 * Connects the shared stroke controls to ink annotations. reloadData gathers the active ink
 * drawings and shows them or the pen's defaults, and the apply methods send a choice to that
 * gathered set before storing it as the default. Since they work on list(), they affect what the
 * last reload found.
 */
#include "panels/ZQPenController.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "pdfview/TPDFListView.h"

namespace {

const QString kPaletteKey = QStringLiteral("ZQInkPropertColorsKey");

}  // namespace

ZQPenController::ZQPenController(QWidget* parent) : ZQStrokePanel(ZQRightPanelKind::pen, parent)
{
    // Added after the base class has built its controls, so the spare height falls below them.
    contentLayout()->addStretch();
}

QString ZQPenController::paletteKey(ComponentCColorGroup*) const
{
    return kPaletteKey;
}

ZQAnnotationList ZQPenController::list() const
{
    return {inkAnnotations.begin(), inkAnnotations.end()};
}

void ZQPenController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    showPalette(colorGroup, kPaletteKey);
    // Happens after the view check, so without a view the previous drawings stay in the list.
    inkAnnotations.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto ink = std::dynamic_pointer_cast<TPDFInkAnnotation>(annotation))
            inkAnnotations.push_back(ink);
    annotations = list();

    // One drawing or none goes to showStroke, with a null pointer standing for none beside the
    // defaults; two or more go to showStrokeMix.
    if (inkAnnotations.size() < 2) {
        showStroke(inkAnnotations.empty() ? nullptr : inkAnnotations.front().get(),
                   TPDFInkAnnotationExtension::defaultColor(), TPDFInkAnnotationExtension::defaultOpacity(),
                   TPDFInkAnnotationExtension::defaultBorder());
        return;
    }
    showStrokeMix(list());
}

void ZQPenController::applyColor(ComponentCColorGroup*, const std::optional<QColor>& color, bool reload)
{
    TPDFAnnotationBulkSetters::updateColor(list(), pdfView, color);
    TPDFInkAnnotationExtension::updateDefault_Color(color);
    postToolbarColorChange();
    if (reload)
        reloadData();
}

void ZQPenController::applyValue(size_t row, double value)
{
    // The row index picks the property, and a row matching none of the three changes nothing.
    // Unlike applyColor, this doesn't reload the panel.
    const ZQAnnotationList all = list();
    if (row == m_opacityRow) {
        TPDFAnnotationBulkSetters::updateOpacity(all, pdfView, value);
        TPDFInkAnnotationExtension::updateDefault_Opacity(value);
    } else if (row == m_widthRow) {
        TPDFAnnotationBulkSetters::updateLineWidth(all, pdfView, value);
        TPDFInkAnnotationExtension::updateDefault_LineWidth(value);
    } else if (row == m_dashRow) {
        TPDFAnnotationBulkSetters::updateDashPattern(all, pdfView, value);
        TPDFInkAnnotationExtension::updateDefault_DashPattern(value);
    }
}

void ZQPenController::applySelector(ComponentCSelectorGroup*, ComponentCSelectorItem* item)
{
    // Without a style for the item, neither the drawings nor the default are touched.
    const std::optional<int64_t> style = chosenStyle(item);
    if (!style)
        return;
    TPDFAnnotationBulkSetters::updateBorderStyle(list(), pdfView, *style);
    TPDFInkAnnotationExtension::updateDefault_Style(*style);
}
