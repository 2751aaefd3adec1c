#include "panels/ZQTextBoxController.h"
#include "panels/ZQPanelImages.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "fonts/TPDFFont.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "selects/ComponentSelectProperties.h"

namespace {

using Ext = TPDFFreeTextAnnotationExtension;
using Palettes = ZQAnnotationPropertiesColorManager;

constexpr double kMaxFontSize = 288;

void store(const char* key, const QVariant& value)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(QString::fromLatin1(key), value);
    settings.synchronize();
}

}  // namespace

ZQTextBoxController::ZQTextBoxController(QWidget* parent)
    : ZQPropertyPanel(ZQRightPanelKind::textBox, parent),
      familyNames(TPDFFont::familyNames()),
      fontAlign_leftItem(alignmentRecord("fontAlign_left")),
      fontAlign_centerItem(alignmentRecord("fontAlign_center")),
      fontAlign_rightItem(alignmentRecord("fontAlign_right")),
      solidProperty(selectorRecord(QStringLiteral("lineStyle_solid"))),
      dashProperty(selectorRecord(QStringLiteral("lineStyle_dash")))
{
    m_font = addFontSection(familyNames, {fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem});
    fontBGView = m_font.view, fontLabel = m_font.label, fontNameSelect = m_font.nameSelect;
    fontStyleSelect = m_font.styleSelect, fontSizeSelect = m_font.sizeSelect, fontAlignmentGroup = m_font.alignmentGroup;

    const ZQColorSection color = addColorSection();
    colorBGView = color.view, colorLabel = color.label;
    fontColorGroup = color.fontGroup, borderColorGroup = color.borderGroup, fillColorGroup = color.fillGroup;
    m_opacityRow = addValueRow(colorBGView, &opacitySlider, &opacitySelect, QStringLiteral("%"), 0, 1, 100,
                               QStringLiteral("100%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    opacitySlider->setToolTip(localized("Opacity"));

    // The sliders run from 0; a typed or chosen number from 1.
    const ZQLineSection line = addLineSection({solidProperty, dashProperty}, 0);
    lineBGView = line.view, lineLabel = line.label, lineTypeSelector = line.typeSelector;
    lineWidthSlider = line.widthSlider, lineWidthSelect = line.widthSelect, m_widthRow = line.widthRow;
    linedashInfoView = line.dashInfoView, lineDashSlider = line.dashSlider, lineDashSelect = line.dashSelect;
    m_dashRow = line.dashRow;
    contentLayout()->addStretch();
}

ZQAnnotationList ZQTextBoxController::list() const
{
    return {boxes.begin(), boxes.end()};
}

QString ZQTextBoxController::paletteKey(ComponentCColorGroup* group) const
{
    if (group == fontColorGroup)
        return Palettes::freeTextColorsKey;
    if (group == borderColorGroup)
        return Palettes::freeText_BorderColorsKey;
    if (group == fillColorGroup)
        return Palettes::freeText_FillColorsKey;
    return QString();
}

void ZQTextBoxController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    for (ComponentCColorGroup* group : {fontColorGroup, borderColorGroup, fillColorGroup})
        showPalette(group, paletteKey(group));
    boxes.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(annotation))
            boxes.push_back(box);
    annotations = list();

    // What to show; none is the mixed state.
    ZQFontValues font;
    std::optional<double> opacity, width, dash;
    std::optional<int64_t> lineStyle;
    std::optional<QColor> fontColor, borderColor, fill;
    bool fontColorMixed = false, borderColorMixed = false, fillMixed = false;
    if (boxes.empty()) {
        font = {Ext::defaultFontName(), Ext::defaultFontStyle(), Ext::defaultFontSize(), Ext::defaultFontAlignment()};
        fontColor = Ext::defaultFontColor();
        borderColor = Ext::defaultBorderColor();
        fill = Ext::defaultColor();
        opacity = Ext::defaultOpacity();
        lineStyle = Ext::defaultLineStyle();
        width = Ext::defaultLineWidth();
        const auto pattern = Ext::defaultDashPattern();
        dash = pattern.empty() ? 1.0 : pattern.front();
    } else {
        const auto& first = boxes.front();
        font = fontValuesOf(list());
        fontColor = first->fontColor();
        borderColor = first->borderColor();
        fill = first->color();
        opacity = first->opacity();
        const TPDFBorder border = first->border();
        if (first->hasBorder()) {
            lineStyle = border.style;
            width = border.lineWidth;
        }
        dash = border.dashPattern && !border.dashPattern->empty() ? border.dashPattern->front() : 1.0;
        if (boxes.size() > 1) {
            const ZQAnnotationList all = list();
            const auto mixed = [&all](AnnotationPropertyKind kind) { return annotationsDiffer(all, kind); };
            using K = AnnotationPropertyKind;
            fontColorMixed = mixed(K::fontColor);
            borderColorMixed = mixed(K::borderColor);
            fillMixed = mixed(K::color);
            if (mixed(K::opacity))
                opacity.reset();
            if (mixed(K::borderStyle))
                lineStyle.reset();
            if (mixed(K::lineWidth))
                width.reset();
            if (mixed(K::dashPattern) || !first->hasBorder() || !border.dashPattern || border.dashPattern->empty())
                dash.reset();
        }
    }

    showFont(m_font, font, QStringLiteral(" pt"));
    showColor(fontColorGroup, fontColorMixed ? std::nullopt : fontColor, false);
    showColor(borderColorGroup, borderColorMixed ? std::nullopt : borderColor, false);
    showColor(fillColorGroup, fillMixed ? std::nullopt : fill, false);
    if (fontColorMixed)
        fontColorGroup->deSelectedAll();
    if (borderColorMixed)
        borderColorGroup->deSelectedAll();
    if (fillMixed)
        fillColorGroup->deSelectedAll();
    showValue(m_opacityRow, opacity);
    showSelector(lineTypeSelector, lineStyle == 0 ? std::optional<size_t>(0)
                                   : lineStyle == 1 ? std::optional<size_t>(1)
                                                    : std::nullopt);
    linedashInfoView->setVisible(lineStyle == 1);
    showValue(m_widthRow, width);
    showValue(m_dashRow, dash);
}

void ZQTextBoxController::willApplyChange()
{
    if (!pdfView)
        return;
    for (const auto& box : boxes)
        pdfView->commitEditAnnotationFreeText(box);
}

void ZQTextBoxController::applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload)
{
    const ZQAnnotationList all = list();
    const char* key = nullptr;
    if (group == fontColorGroup) {
        TPDFAnnotationBulkSetters::updateFontColor(all, pdfView, color);
        key = "SKFreeTextNoteFontColor";
    } else if (group == borderColorGroup) {
        TPDFAnnotationBulkSetters::updateBorderColor(all, pdfView, color);
        key = "CFreeTextNoteBorderColor";
    } else if (group == fillColorGroup) {
        TPDFAnnotationBulkSetters::updateColor(all, pdfView, color);
        key = "SKFreeTextNoteColor";
    } else {
        return;
    }
    if (color)
        setUserDefaultsColor(color, QString::fromLatin1(key));
    if (reload)
        reloadData();
}

void ZQTextBoxController::applyValue(size_t row, double value)
{
    const ZQAnnotationList all = list();
    if (row == m_opacityRow) {
        TPDFAnnotationBulkSetters::updateOpacity(all, pdfView, value);
        store("CFreeTextNoteOpacity", value);
    } else if (row == m_widthRow) {
        TPDFAnnotationBulkSetters::updateLineWidth(all, pdfView, value);
        store("SKFreeTextNoteLineWidth", value);
    } else if (row == m_dashRow) {
        TPDFAnnotationBulkSetters::updateDashPattern(all, pdfView, value);
        Ext::updateDefaultDash(value);
    }
}

void ZQTextBoxController::applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item)
{
    if (!item)
        return;
    const auto chosen = item->properties();
    if (group == fontAlignmentGroup) {
        const int64_t alignment = chosen == fontAlign_leftItem     ? 0
                                  : chosen == fontAlign_centerItem ? 2
                                  : chosen == fontAlign_rightItem  ? 1
                                                                   : -1;
        if (alignment < 0)
            return;
        TPDFAnnotationBulkSetters::updateAlignment(list(), pdfView, alignment);
        store("SKFreeTextNoteAlignment", qint64(alignment));
    } else if (group == lineTypeSelector) {
        const int64_t style = chosen == solidProperty ? 0 : chosen == dashProperty ? 1 : -1;
        if (style < 0)
            return;
        TPDFAnnotationBulkSetters::updateBorderStyle(list(), pdfView, style);
        store("SKFreeTextNoteLineStyle", qint64(style));
    }
}

bool ZQTextBoxController::acceptsMenuChoice(const ComponentSelect* select) const
{
    return select == fontNameSelect || select == fontStyleSelect || select == fontSizeSelect;
}

void ZQTextBoxController::applyFontSize(double size)
{
    TPDFAnnotationBulkSetters::updateFontSize(list(), pdfView, size);
    store("SKFreeTextNoteFontSize", size);
}

void ZQTextBoxController::applyFont(const TPDFFont& font)
{
    TPDFAnnotationBulkSetters::updateFont(list(), pdfView, font);
    Ext::updateDefaultFont(font);
}

void ZQTextBoxController::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (const auto font = chosenFont(m_font, select, item.text)) {
        applyFont(*font);
    } else if (select == fontSizeSelect) {
        // A chosen size is taken as it is; only typed sizes are limited.
        applyFontSize(panelNumberFromText(item.text, QStringLiteral(" pt")));
    }
}

void ZQTextBoxController::applyTypedNumber(ComponentSelect* select, double number)
{
    if (select == fontSizeSelect)
        applyFontSize(std::min(number, kMaxFontSize));
}
