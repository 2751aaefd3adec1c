#include "panels/ZQStrokePanel.h"

#include "annotations/TPDFAnnotation.h"

ZQStrokePanel::ZQStrokePanel(ZQRightPanelKind kind, QWidget* parent)
    : ZQPropertyPanel(kind, parent),
      solidProperty(selectorRecord(QStringLiteral("lineStyle_solid"))),
      dashProperty(selectorRecord(QStringLiteral("lineStyle_dash")))
{
    colorBGView = addSection(localized("Color"), &colorLabel);
    colorGroup = addColorGroup(colorBGView);
    m_opacityRow = addValueRow(colorBGView, &colorSlider, &colorOpacitySelect, QStringLiteral("%"), 0, 1, 100,
                               QStringLiteral("100%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    colorSlider->setToolTip(localized("Opacity"));
    const ZQLineSection line = addLineSection({solidProperty, dashProperty}, 1);
    lineBGView = line.view, lineLabel = line.label, lineTypeSelector = line.typeSelector;
    lineWidthSlider = line.widthSlider, lineWidthSelect = line.widthSelect, m_widthRow = line.widthRow;
    linedashInfoView = line.dashInfoView, lineDashSlider = line.dashSlider, lineDashSelect = line.dashSelect;
    m_dashRow = line.dashRow;
}

void ZQStrokePanel::showStyle(std::optional<int64_t> style)
{
    showSelector(lineTypeSelector, style && (*style == 0 || *style == 1) ? std::optional<size_t>(size_t(*style))
                                                                          : std::nullopt);
}

double ZQStrokePanel::dashLength(const TPDFBorder& border)
{
    return border.dashPattern && !border.dashPattern->empty() ? border.dashPattern->front() : 1.0;
}

void ZQStrokePanel::showBorder(const TPDFBorder& border)
{
    showStyle(border.style);
    showValue(m_widthRow, border.lineWidth);
    linedashInfoView->setVisible(border.style == 1);
    if (border.style == 1)
        showValue(m_dashRow, dashLength(border));
}

std::optional<int64_t> ZQStrokePanel::chosenStyle(const ComponentCSelectorItem* item) const
{
    if (!item)
        return std::nullopt;
    if (item->properties() == solidProperty)
        return 0;
    if (item->properties() == dashProperty)
        return 1;
    return std::nullopt;
}

void ZQStrokePanel::showStroke(const TPDFAnnotation* one, const QColor& color, double opacity, const TPDFBorder& border)
{
    showColor(colorGroup, one ? one->color() : std::optional(color), false);
    showValue(m_opacityRow, one ? one->opacity() : opacity);
    showBorder(one ? one->border() : border);
}

void ZQStrokePanel::showStrokeMix(const ZQAnnotationList& all)
{
    const auto& first = all.front();
    const auto mixed = [&all](AnnotationPropertyKind kind) { return annotationsDiffer(all, kind); };
    const TPDFBorder border = first->border();
    showColor(colorGroup, first->color(), mixed(AnnotationPropertyKind::color));
    showValue(m_opacityRow, mixed(AnnotationPropertyKind::opacity) ? std::nullopt : std::optional(first->opacity()));
    const bool styleShown = !mixed(AnnotationPropertyKind::borderStyle) && first->hasBorder();
    showStyle(styleShown ? std::optional(border.style) : std::nullopt);
    linedashInfoView->setVisible(styleShown && border.style == 1);
    showValue(m_widthRow, mixed(AnnotationPropertyKind::lineWidth) ? std::nullopt : std::optional(border.lineWidth));
    // The dash values are shown even while the dash row is hidden.
    showValue(m_dashRow, mixed(AnnotationPropertyKind::dashPattern)
                             ? std::nullopt
                             : std::optional(first->hasBorder() ? dashLength(border) : 1.0));
}
