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
    inkAnnotations.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto ink = std::dynamic_pointer_cast<TPDFInkAnnotation>(annotation))
            inkAnnotations.push_back(ink);
    annotations = list();

    if (inkAnnotations.size() < 2) {
        const auto& one = inkAnnotations.empty() ? nullptr : inkAnnotations.front();
        showColor(colorGroup, one ? one->color() : TPDFInkAnnotationExtension::defaultColor(), false);
        showValue(m_opacityRow, one ? one->opacity() : TPDFInkAnnotationExtension::defaultOpacity());
        showBorder(one ? one->border() : TPDFInkAnnotationExtension::defaultBorder());
        return;
    }
    const auto& first = inkAnnotations.front();
    const ZQAnnotationList all = list();
    const auto mixed = [&all](AnnotationPropertyKind kind) { return annotationsDiffer(all, kind); };
    const TPDFBorder border = first->border();
    showColor(colorGroup, first->color(), mixed(AnnotationPropertyKind::color));
    showValue(m_opacityRow, mixed(AnnotationPropertyKind::opacity) ? std::nullopt : std::optional(first->opacity()));
    const bool styleShown = !mixed(AnnotationPropertyKind::borderStyle) && first->hasBorder();
    showStyle(styleShown ? std::optional(border.style) : std::nullopt);
    linedashInfoView->setVisible(styleShown && border.style == 1);
    showValue(m_widthRow, mixed(AnnotationPropertyKind::lineWidth) ? std::nullopt : std::optional(border.lineWidth));
    showValue(m_dashRow, mixed(AnnotationPropertyKind::dashPattern) ? std::nullopt
                                                                    : std::optional(first->hasBorder() ? dashLength(border) : 1.0));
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
    const std::optional<int64_t> style = chosenStyle(item);
    if (!style)
        return;
    TPDFAnnotationBulkSetters::updateBorderStyle(list(), pdfView, *style);
    TPDFInkAnnotationExtension::updateDefault_Style(*style);
}
