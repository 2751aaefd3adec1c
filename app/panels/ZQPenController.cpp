#include "panels/ZQPenController.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "pdfview/TPDFListView.h"

namespace {

const QString kPaletteKey = QStringLiteral("ZQInkPropertColorsKey");

}  // namespace

ZQPenController::ZQPenController(QWidget* parent)
    : ZQPropertyPanel(ZQRightPanelKind::pen, parent),
      solidProperty(selectorRecord(QStringLiteral("lineStyle_solid"))),
      dashProperty(selectorRecord(QStringLiteral("lineStyle_dash")))
{
    colorBGView = addSection(localized("Color"), &colorLabel);
    colorGroup = addColorGroup(colorBGView);
    m_opacityRow = addValueRow(colorBGView, &colorSlider, &colorOpacitySelect, QStringLiteral("%"), 0, 1, 100,
                               QStringLiteral("100%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    colorSlider->setToolTip(localized("Opacity"));
    lineBGView = addSection(localized("Line Width"), &lineLabel);
    lineTypeSelector = addSelectorGroup(lineBGView, {solidProperty, dashProperty});
    m_widthRow = addValueRow(lineBGView, &lineWidthSlider, &lineWidthSelect, QStringLiteral(" pt"), 1, 18, 1,
                             QStringLiteral("2"), QStringLiteral("0123456789 pt"),
                             {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"});
    lineWidthSlider->setToolTip(localized("Line Width"));
    linedashInfoView = new QWidget(lineBGView);
    auto* dashLayout = new QVBoxLayout(linedashInfoView);
    dashLayout->setContentsMargins(0, 0, 0, 0);
    lineBGView->layout()->addWidget(linedashInfoView);
    m_dashRow = addValueRow(linedashInfoView, &lineDashSlider, &lineDashSelect, QStringLiteral(" pt"), 1, 18, 1,
                            QStringLiteral("2"), QStringLiteral("0123456789 pt"),
                            {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"});
    lineDashSlider->setToolTip(localized("Dash Interval"));
    linedashInfoView->hide();
    contentLayout()->addStretch();
}

QString ZQPenController::paletteKey(ComponentCColorGroup*) const
{
    return kPaletteKey;
}

void ZQPenController::showBorder(const TPDFBorder& border, bool dashOnlyWhenDashed)
{
    showSelector(lineTypeSelector, border.style == 1 ? std::optional<size_t>(1)
                                   : border.style == 0 ? std::optional<size_t>(0)
                                                       : std::nullopt);
    showValue(m_widthRow, border.lineWidth);
    linedashInfoView->hide();
    if (dashOnlyWhenDashed && border.style != 1)
        return;
    linedashInfoView->setVisible(border.style == 1);
    double dash = 1;
    if (border.dashPattern && !border.dashPattern->empty())
        dash = border.dashPattern->front();
    showValue(m_dashRow, dash);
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

    if (inkAnnotations.empty()) {
        showColor(colorGroup, TPDFInkAnnotationExtension::defaultColor(), false);
        showValue(m_opacityRow, TPDFInkAnnotationExtension::defaultOpacity());
        showBorder(TPDFInkAnnotationExtension::defaultBorder(), true);
        return;
    }
    const auto& first = inkAnnotations.front();
    const ZQAnnotationList all = list();
    const auto mixed = [&all](AnnotationPropertyKind kind) { return annotationsDiffer(all, kind); };
    const TPDFBorder border = first->border();
    if (inkAnnotations.size() == 1) {
        showColor(colorGroup, first->color(), false);
        showValue(m_opacityRow, first->opacity());
        showBorder(border, true);
        return;
    }
    showColor(colorGroup, first->color(), mixed(AnnotationPropertyKind::color));
    showValue(m_opacityRow, mixed(AnnotationPropertyKind::opacity) ? std::nullopt : std::optional(first->opacity()));
    linedashInfoView->hide();
    if (mixed(AnnotationPropertyKind::borderStyle)) {
        showSelector(lineTypeSelector, std::nullopt);
    } else {
        showSelector(lineTypeSelector, !first->hasBorder() ? std::nullopt
                                       : border.style == 0 ? std::optional<size_t>(0)
                                       : border.style == 1 ? std::optional<size_t>(1)
                                                           : std::nullopt);
        linedashInfoView->setVisible(first->hasBorder() && border.style == 1);
    }
    showValue(m_widthRow, mixed(AnnotationPropertyKind::lineWidth) ? std::nullopt : std::optional(border.lineWidth));
    double dash = 1;
    if (first->hasBorder() && border.dashPattern && !border.dashPattern->empty())
        dash = border.dashPattern->front();
    showValue(m_dashRow, mixed(AnnotationPropertyKind::dashPattern) ? std::nullopt : std::optional(dash));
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
    if (!item)
        return;
    const auto chosen = item->properties();
    const int64_t style = chosen == solidProperty ? 0 : chosen == dashProperty ? 1 : -1;
    if (style < 0)
        return;
    TPDFAnnotationBulkSetters::updateBorderStyle(list(), pdfView, style);
    TPDFInkAnnotationExtension::updateDefault_Style(style);
}

ZQAnnotationList ZQPenController::list() const
{
    return {inkAnnotations.begin(), inkAnnotations.end()};
}
