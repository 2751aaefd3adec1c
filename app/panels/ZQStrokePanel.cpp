#include "panels/ZQStrokePanel.h"

#include "panels/ZQPanelImages.h"

#include "annotations/TPDFAnnotation.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"

namespace {

// The line endings in the order of their style numbers: text key, start image, end image.
struct Ending {
    const char* key;
    const char* start;
    const char* end;
};
constexpr Ending kEndings[] = {
    {"None", "arrowType_line", "arrowType_line"},
    {"Arrow Open", "arrowType_left_Arrow_open", "arrowType_right_Arrow_open"},
    {"Arrow Close", "arrowType_left_Arrow_close", "arrowType_right_Arrow_close"},
    {"Square", "arrowType_left_Square", "arrowType_right_square"},
    {"Oval", "arrowType_left_Oval", "arrowType_right_Oval"},
    {"Diamond", "arrowType_left_Diamond", "arrowType_right_Diamond"},
    {"Butt", "arrowType_left_Butt", "arrowType_right_Butt"},
    {"R Open Arrow", "arrowType_left_Open_arrow", "arrowType_right_Open_arrow"},
    {"R Close Arrow", "arrowType_left_Close_arrow", "arrowType_right_Close_arrow"},
    {"Slash", "arrowType_left_Slash", "arrowType_right_Slash"},
};

}  // namespace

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

ComponentSelect* ZQStrokePanel::endingSelect(QWidget* parent, bool start)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    MenuItems items;
    for (const Ending& e : kEndings)
        items.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal,
            ZQPanelImages::image(QString::fromLatin1(start ? e.start : e.end)), std::nullopt,
            std::nullopt, localized(e.key), QString::fromLatin1(e.key), QVariant()));
    select->updateMenuItemsArr(items);
    select->setFixedHeight(28);
    return select;
}
