/*
 * Builds the panel for date marks and moves values both ways between its controls and the selected
 * marks. Reading goes through reloadData, which gathers the marks from the view, settles on one
 * value or the mixed state for each property, and shows it. Writing goes through showTimeCheck and
 * the apply methods, which hand list() and the view to the update functions of Mark. Because
 * list() is built from `marks`, an edit reaches the marks found by the last reload, so a new
 * selection has to be followed by reloadData before the next edit.
 */
#include "fillsign/FillDateController.h"

#include "controls/ComponentCheckBox.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "fonts/TPDFFont.h"
#include "menus/ComponentMenuitemProperty.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"

#include <algorithm>

namespace {

using Mark = CSelfSignAnnotationFreeText;

// Upper limit for a font size typed by hand, applied in applyTypedNumber.
constexpr double kMaxFontSize = 288;
const QString kTextPaletteKey = QStringLiteral("ZQ_SelfSign_Date_ColorsKey");
const QString kFillPaletteKey = QStringLiteral("ZQ_SelfSign_Date_Fill_ColorsKey");

}  // namespace

FillDateController::FillDateController(QWidget* parent)
    : FillSignPanel(ZQRightPanelKind::fillDate, parent),
      familyNames(TPDFFont::familyNames()),
      fontAlign_leftItem(alignmentRecord("fontAlign_left")),
      fontAlign_centerItem(alignmentRecord("fontAlign_center")),
      fontAlign_rightItem(alignmentRecord("fontAlign_right"))
{
    typeBGView = addSection(localized("Type"), &typeLabel);
    typeSelect = new ComponentSelect(typeBGView);
    typeSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    // Today's date in every pattern, built once.
    typeSelect->updateMenuItemsArr(namedItems(Mark::fetchAllDateString(false)));
    // The position of an item in this menu is its date format index: applyMenuChoice stores
    // indexOfSelect() as it is and reloadData selects by the same number. The items must therefore
    // keep the order in which fetchAllDateString returns them.
    typeSelect->delegate = this;
    typeSelect->setFixedHeight(28);
    typeBGView->layout()->addWidget(typeSelect);
    typeShowTimeCheckBox = new ComponentCheckBox(typeBGView);
    typeShowTimeCheckBox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, localized("Show Time"), componentCheckboxType::unselected));
    typeShowTimeCheckBox->setTarget(this, [this](ComponentCheckBox*) { showTimeCheck(); });
    typeShowTimeCheckBox->setFixedHeight(20);
    typeBGView->layout()->addWidget(typeShowTimeCheckBox);

    // The three alignment records go in as the very objects that applySelector later compares
    // with, so copies of them would not be recognised.
    m_font = addFontSection(familyNames, {fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem});
    // These fields are further names for the widgets in m_font; both must go on pointing to the
    // same objects.
    fontBGView = m_font.view, fontLabel = m_font.label, fontNameSelect = m_font.nameSelect;
    fontStyleSelect = m_font.styleSelect, fontSizeSelect = m_font.sizeSelect, fontAlignmentGroup = m_font.alignmentGroup;

    colorBGView = addSection(localized("Color"), &colorLabel);
    fontColorGroup = addColorGroup(colorBGView);
    fillColorGroup = addColorGroup(colorBGView);
    m_opacityRow = addValueRow(colorBGView, &opacitySlider, &opacitySelect, QStringLiteral("%"), 0, 1, 100,
                               QStringLiteral("100%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});
    contentLayout()->addStretch();

    // Has to come after all sections are built, since it sets texts and tooltips at once on the
    // widgets listed here.
    observeCaptions({{typeLabel, "Type"}, {colorLabel, "Color"}, {fontLabel, "Font"}},
                    {{fontColorGroup, "Text Color"}, {fillColorGroup, "Fill Color"}, {opacitySlider, "Opacity"}});
}

ZQAnnotationList FillDateController::list() const
{
    // Converts the typed marks to the base annotation list that the update and comparison
    // functions take.
    return {marks.begin(), marks.end()};
}

QString FillDateController::paletteKey(ComponentCColorGroup* group) const
{
    if (group == fontColorGroup)
        return kTextPaletteKey;
    if (group == fillColorGroup)
        return kFillPaletteKey;
    return QString();
}

void FillDateController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    showPalette(fontColorGroup, kTextPaletteKey);
    showPalette(fillColorGroup, kFillPaletteKey);
    // Rebuilt from nothing on each reload; the cast drops selected annotations that are not of the
    // Mark type, so the panel neither shows nor changes them.
    marks.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto mark = std::dynamic_pointer_cast<Mark>(annotation))
            marks.push_back(mark);
    annotations = list();

    // What to show; none is the mixed state.
    int64_t dateIndex = 0;
    bool includeTime = false;
    ZQFontValues font;
    std::optional<double> opacity;
    std::optional<QColor> fontColor, fill;
    bool fontColorMixed = false, fillMixed = false;
    if (marks.empty()) {
        // With no marks selected, the stored defaults fill every control, and nothing can be
        // mixed.
        dateIndex = Mark::default_SelfSign_TypeIndex();
        includeTime = Mark::default_SelfSign_ShowTime();
        font = {Mark::default_SelfSign_FontName(), Mark::default_SelfSign_FontStyle(),
                Mark::default_SelfSign_FontSize(), Mark::default_SelfSign_FontAlignment()};
        fontColor = Mark::default_SelfSign_FontColor();
        fill = Mark::default_SelfSign_Color();
        opacity = Mark::default_SelfSign_Opacity();
    } else {
        const auto& first = marks.front();
        dateIndex = first->dateFormatIndex();
        includeTime = first->includeTime();
        // The font values are worked out over all marks at once, while the values around them
        // start from the first mark and are corrected below if the others differ.
        font = fontValuesOf(list());
        fontColor = first->fontColor();
        fill = first->color();
        opacity = first->opacity();
        if (marks.size() > 1) {
            const ZQAnnotationList all = list();
            const auto mixed = [&all](AnnotationPropertyKind kind) { return annotationsDiffer(all, kind); };
            using K = AnnotationPropertyKind;
            // An index of -1 lies outside the menu, so the range check below turns it into a dash.
            if (Mark::hasMixedDateFormats(all))
                dateIndex = -1;
            // A mixed time setting is shown as unchecked, so the next click checks the box and
            // gives the time to all selected marks.
            if (Mark::hasMixedIncludeTime(all))
                includeTime = false;
            fontColorMixed = mixed(K::fontColor);
            fillMixed = mixed(K::color);
            if (mixed(K::opacity))
                opacity.reset();
        }
    }

    // Covers the mixed state and also an index beyond the menu: with 10 items, 0 to 9 select an
    // item, while -1 and 10 both show "-".
    if (dateIndex < 0 || dateIndex >= typeSelect->menuitemPropertys.size()) {
        typeSelect->properties()->text = QStringLiteral("-");
        typeSelect->reloadData();
    } else {
        typeSelect->selectItemAtIndex(int(dateIndex), false);
    }
    typeShowTimeCheckBox->properties()->checkboxType =
        includeTime ? componentCheckboxType::selected : componentCheckboxType::unselected;
    typeShowTimeCheckBox->reloadData();

    // The styles of the family shown now; none offered while the marks' families differ.
    showFont(m_font, font, QString());
    showColor(fontColorGroup, fontColor, fontColorMixed);
    showColor(fillColorGroup, fill, fillMixed);
    showValue(m_opacityRow, opacity);
}

void FillDateController::showTimeCheck()
{
    const bool checked = typeShowTimeCheckBox->properties()->checkboxType == componentCheckboxType::selected;
    Mark::updateIncludeTime(list(), checked, pdfView);
}

void FillDateController::applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload)
{
    // The colour is passed on even when it holds no value, for text and fill alike.
    if (group == fontColorGroup)
        Mark::updateFontColor(list(), color, pdfView);
    else if (group == fillColorGroup)
        Mark::updateFillColor(list(), color, pdfView);
    if (reload)
        reloadData();
}

void FillDateController::applyValue(size_t row, double value)
{
    if (row == m_opacityRow)
        Mark::updateOpacity(list(), pdfView, value);
}

void FillDateController::applySelector(ComponentCSelectorGroup* group, ComponentCSelectorItem* item)
{
    if (group != fontAlignmentGroup || !item)
        return;
    // The clicked button is recognised by the identity of its record, not by its position. The
    // stored codes do not follow the button order: left is 0, centre is 2 and right is 1. A record
    // that matches none gives -1, and the marks stay as they are.
    const auto chosen = item->properties();
    const int64_t alignment = chosen == fontAlign_leftItem     ? 0
                              : chosen == fontAlign_centerItem ? 2
                              : chosen == fontAlign_rightItem  ? 1
                                                               : -1;
    if (alignment >= 0)
        Mark::updateAlignment(list(), alignment, pdfView);
}

bool FillDateController::acceptsMenuChoice(const ComponentSelect* select) const
{
    // The opacity menu is left out because opacity is applied by row, in applyValue.
    return select == typeSelect || select == fontNameSelect || select == fontStyleSelect || select == fontSizeSelect;
}

void FillDateController::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (select == typeSelect) {
        Mark::updateDateFormatIndex(list(), typeSelect->indexOfSelect(), pdfView);
    } else if (const auto font = chosenFont(m_font, select, item.text)) {
        Mark::updateFont(list(), *font, pdfView);
    } else if (select == fontSizeSelect) {
        // A chosen size is taken as it is; only typed sizes are limited.
        Mark::updateFontSize(list(), pdfView, panelNumberFromText(item.text, QStringLiteral(" pt")));
    }
}

void FillDateController::applyTypedNumber(ComponentSelect* select, double number)
{
    // For example, a typed 500 is stored as 288, while 36 stays 36.
    if (select == fontSizeSelect)
        Mark::updateFontSize(list(), pdfView, std::min(number, kMaxFontSize));
}
