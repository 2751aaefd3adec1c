/*
 * Edits the look of measurements, with `annotationType` as the key to nearly everything. It
 * selects the active segment, takes part in choosing the visible rows, and names the set of
 * defaults that is read and written. reloadData() gathers the selection into `annotations` and
 * fills the controls from its first entry, or from the defaults of `annotationType` if it is
 * empty. A change then runs through one of the apply methods or checkBoxClicked(), which update
 * the whole selection first and the defaults second. Picking a segment stores the new type, passes
 * it to the view and reloads the panel.
 */
#include "panels/ZQMeasureController.h"
#include "panels/ZQPanelImages.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentSegmentedItem.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QBoxLayout>
#include <QHBoxLayout>

#include <algorithm>

namespace {

using Info = TPDFMeasureDefaultInfo;
using Setters = TPDFAnnotationBulkSetters;

const QString kFontPalette = QStringLiteral("ZQMeasureNotePropertColorsKey");
const QString kBorderPalette = QStringLiteral("ZQMeasureNote_Border_ColorsKey");
const QString kFillPalette = QStringLiteral("ZQMeasureNote_Fill_ColorsKey");
const QString kMeasureTypeKey = QStringLiteral("CMeasureTypeKey");
// The upper limit for a typed font size, in points; applyTypedNumber() cuts larger numbers down to
// it.
constexpr double kMaxFontSize = 288;

// Loads two images from one base name: "measure_line" gives measure_line_gray and measure_line, so
// both have to exist for a new icon.
std::shared_ptr<ComponentSegmentedProperty> typeItem(const char* icon, const char* tip)
{
    const QString name = QString::fromLatin1(icon);
    return std::make_shared<ComponentSegmentedProperty>(ComponentSize::s, false, ZQPanelImages::image(name + "_gray"),
                                                        ZQPanelImages::image(name), std::nullopt,
                                                        appLocalizedString(QString::fromLatin1(tip)));
}

ComponentCheckBox* displayBox(QWidget* parent, const QString& text)
{
    auto* box = new ComponentCheckBox(parent);
    box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::m, ComponentState::normal, false,
                                                                   false, text, componentCheckboxType::unselected));
    box->setFixedHeight(24);
    return box;
}

bool ticked(const ComponentCheckBox* box)
{
    return box->properties()->checkboxType == componentCheckboxType::selected;
}

// The state lives in the shared properties object, so the box needs reloadData() to pick up the
// new value.
void tick(ComponentCheckBox* box, bool on)
{
    box->properties()->checkboxType = on ? componentCheckboxType::selected : componentCheckboxType::unselected;
    box->reloadData();
}

// Moves a row of a section's layout to sit before `anchor`, or after it.
void placeBeside(QWidget* section, QWidget* row, QWidget* anchor, bool after)
{
    // Removing the row first matters, because it can shift the anchor's index. With rows A, B, C
    // and C moved before B, the removal leaves B at 1 and C goes in at 1, giving A, C, B. The
    // section must have a box layout that contains the anchor. removeWidget() only takes the row
    // out of the layout; it remains a child of its parent.
    auto* layout = qobject_cast<QBoxLayout*>(section->layout());
    layout->removeWidget(row);
    layout->insertWidget(layout->indexOf(anchor) + (after ? 1 : 0), row);
}

}  // namespace

// The four segment properties are created once and kept for the life of the panel, since
// selectMeasureType() recognises a choice by comparing these very pointers.
ZQMeasureController::ZQMeasureController(QWidget* parent)
    : ZQStrokePanel(ZQRightPanelKind::measure, parent),
      line_Property(typeItem("measure_line", "Line")),
      multiLine_Property(typeItem("measure_multiLine", "Multilines")),
      polygon_Property(typeItem("measure_polygon", "Polygon")),
      rectangle_Property(typeItem("measure_rectangle", "Rectangle")),
      familyNames(TPDFFont::familyNames())
{
    typeSegmented = new ComponentSegmented(this);
    typeSegmented->setFixedHeight(32);
    typeSegmented->delegate = this;
    typeSegmented->updateItemProperty({line_Property, multiLine_Property, polygon_Property, rectangle_Property});
    // Index 0 puts the type row above the sections that the base constructor has already added.
    contentLayout()->insertWidget(0, typeSegmented);

    // The colour section: label colour, line colour, fill colour, opacity.
    ColorGroup = colorGroup;
    // The new groups are moved next to the existing line colour group, so that the order becomes
    // text, border, fill.
    fontColorGroup = addColorGroup(colorBGView);
    placeBeside(colorBGView, fontColorGroup, ColorGroup, false);
    fillColorGroup = addColorGroup(colorBGView);
    placeBeside(colorBGView, fillColorGroup, ColorGroup, true);
    fontColorGroup->setToolTip(localized("Text Color"));
    ColorGroup->setToolTip(localized("Border Color"));
    fillColorGroup->setToolTip(localized("Fill Color"));
    lineWidthSlider->setToolTip(localized("Line Width"));
    // A measurement's width and dash show as whole points ("10 pt" for 9.5 from the slider).
    valueRow(m_widthRow).decimals = 0;
    valueRow(m_dashRow).decimals = 0;

    arrowTypeView = new QWidget(lineBGView);
    auto* ends = new QHBoxLayout(arrowTypeView);
    ends->setContentsMargins(0, 0, 0, 0);
    arrow_leftTypeSelect = endingSelect(arrowTypeView, true);
    arrow_RightTypeSelect = endingSelect(arrowTypeView, false);
    for (ComponentSelect* select : {arrow_leftTypeSelect, arrow_RightTypeSelect}) {
        select->delegate = this;
        ends->addWidget(select);
    }
    lineBGView->layout()->addWidget(arrowTypeView);

    // The section's widgets are also exposed through the separate public pointers below. Both
    // refer to the same widgets, and m_font is what showFont() and chosenFont() work with.
    m_font = addFontSection(familyNames, false);
    fontBGView = m_font.view, fontLabel = m_font.label;
    fontNameSelect = m_font.nameSelect, fontStyleSelect = m_font.styleSelect, fontSizeSelect = m_font.sizeSelect;

    displayBGView = addSection(localized("Display Label"), &displayLabel);
    displayLengthCheckBox = displayBox(displayBGView, localized("Length"));
    displayArea_CheckBox = displayBox(displayBGView, localized("Area"));
    for (ComponentCheckBox* box : {displayLengthCheckBox, displayArea_CheckBox}) {
        // Both boxes share one handler because their states are stored together as a single
        // caption code.
        box->setTarget(this, [this](ComponentCheckBox* sender) { checkBoxClicked(sender); });
        displayBGView->layout()->addWidget(box);
    }
    contentLayout()->addStretch();
    // Restores the type last picked with the segments; on a first run, with nothing stored, the
    // panel starts with distance.
    annotationType = userDefaultsInt(kMeasureTypeKey).value_or(kCAnnotationTypeMeasureDistance);
}

ZQAnnotationList ZQMeasureController::list() const
{
    return {annotations.begin(), annotations.end()};
}

// These keys have to match the ones reloadData() passes to showPalette() for the same groups. A
// group other than the text or fill one gets the border key.
QString ZQMeasureController::paletteKey(ComponentCColorGroup* group) const
{
    if (group == fontColorGroup)
        return kFontPalette;
    if (group == fillColorGroup)
        return kFillPalette;
    return kBorderPalette;
}

void ZQMeasureController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    annotations.clear();
    // The last line, polyline or polygon in the selection decides this flag: a polygon followed by
    // a line leaves it true, the reverse order leaves it false. It is reset here so that an
    // earlier selection has no effect.
    m_endsInLine = false;
    for (const auto& annotation : pdfView->activeAnnotations()) {
        if (auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(annotation)) {
            m_endsInLine = true;
            // A plain line without measure info is left out of `annotations`, so edits made here
            // do not touch it.
            if (line->measureInfo())
                annotations.push_back(annotation);
        } else if (std::dynamic_pointer_cast<TPDFPolylineAnnotation>(annotation)) {
            m_endsInLine = true;
            annotations.push_back(annotation);
        } else if (std::dynamic_pointer_cast<TPDFPolygonAnnotation>(annotation)) {
            m_endsInLine = false;
            annotations.push_back(annotation);
        }
    }

    const bool measuring = viewManager && viewManager->subToolMode() == ZQPDFSubToolMode::measure;
    typeSegmented->setVisible(measuring);
    infoTopConst = measuring ? 56 : 0;
    // The four flags are cleared before one is set, which keeps at most one segment active. The
    // segmented control is reloaded only after the switch, once the flags are final.
    for (const auto& item : {line_Property, multiLine_Property, polygon_Property, rectangle_Property})
        item->active = false;
    switch (annotationType) {
    case kCAnnotationTypeMeasureRectangle: rectangle_Property->active = true; break;
    case kCAnnotationTypeMeasureDistance: line_Property->active = true; break;
    case kCAnnotationTypePolygon: polygon_Property->active = true; break;
    case kCAnnotationTypePolyline: multiLine_Property->active = true; break;
    default: break;
    }
    typeSegmented->reloadData();

    // Areas have a fill and a display choice; distances alone have line ends.
    bool fill = true, display = true, ends = true;
    // The flag is tested before the area types, so the selection can override the current type.
    // With type polygon and a measured line selected, the fill and display rows hide and the line
    // ends show.
    if (m_endsInLine || annotationType == kCAnnotationTypeMeasureDistance || annotationType == kCAnnotationTypePolyline) {
        fill = display = false;
        ends = annotationType != kCAnnotationTypePolyline;
    } else if (annotationType == kCAnnotationTypeMeasureRectangle || annotationType == kCAnnotationTypePolygon) {
        ends = false;
    }
    fillColorGroup->setVisible(fill);
    colorBGViewHeightConst = fill ? 192 : 152;
    displayBGView->setVisible(display);
    arrowTypeView->setVisible(ends);

    showPalette(fontColorGroup, kFontPalette);
    showPalette(ColorGroup, kBorderPalette);
    showPalette(fillColorGroup, kFillPalette);

    // With several measurements selected, the first one supplies the values shown, although a
    // change is applied to them all.
    const std::shared_ptr<TPDFAnnotation> one = annotations.empty() ? nullptr : annotations.front();
    // These casts give null both for an empty selection and for an annotation of another class, so
    // the code below checks `one` to tell the two cases apart.
    const auto* captioned = dynamic_cast<const TPDFCaptionedAnnotation*>(one.get());
    const auto* line = dynamic_cast<const TPDFLineAnnotation*>(one.get());
    const auto* polygon = dynamic_cast<const TPDFPolygonAnnotation*>(one.get());
    const int64_t type = annotationType;
    showStroke(one.get(), Info::defaultBorderColor(type), Info::defaultOpacity(type),
               Info::default_measure_BorderWithAnnotationType(type));
    showColor(fontColorGroup, captioned ? captioned->fontColor() : Info::defaultFontColor(type), false);
    // The fill has three cases: a selected polygon shows its own, another selected measurement
    // shows no colour, and an empty selection shows the default of the type.
    showColor(fillColorGroup, one ? (polygon ? polygon->interiorColor() : std::nullopt) : Info::defaultInteriorColor(type),
              false);

    // isHidden() reports the row's own hidden flag rather than whether it is on screen, so the
    // heights come out right even while the panel itself is not shown.
    const bool dashed = !linedashInfoView->isHidden();
    arrowTypeTopConst = dashed ? 48 : 8;
    // The dash row and the line-end row account for 40 each. Dashed without ends gives 152 - 40 =
    // 112, and solid without ends gives 112 - 40 = 72.
    lineBGViewHeightConst = (dashed ? 152 : 112) - (arrowTypeView->isHidden() ? 40 : 0);
    // A selected measurement that is not a line shows style 0; the stored defaults apply only when
    // nothing is selected.
    int64_t start = line ? line->startLineStyle() : one ? 0 : Info::defaultStartStyle(type);
    int64_t end = line ? line->endLineStyle() : one ? 0 : Info::defaultEndStyle(type);
    // Codes outside 0 to 9 have no menu entry and leave the select as it was.
    if (start >= 0 && start <= 9)
        arrow_leftTypeSelect->selectItemAtIndex(int(start), false);
    if (end >= 0 && end <= 9)
        arrow_RightTypeSelect->selectItemAtIndex(int(end), false);

    // The values stay empty for a selected annotation without a caption, so that the defaults of
    // the type are not shown as if they were its own font.
    ZQFontValues font;
    if (captioned) {
        const TPDFFont shown = captioned->cFont();
        font.family = shown.familyName(), font.style = shown.styleName();
        font.size = captioned->fontSize();
    } else if (!one) {
        font = {Info::defaultFontName(type), Info::defaultFontStyle(type), Info::defaultFontSize(type), std::nullopt};
    }
    // A family of "-" counts as no family at all.
    if (font.family == u"-")
        font.family.reset();
    showFont(m_font, font, QString());

    bool length = false, area = false;
    if (polygon && polygon->measureInfo()) {
        // The caption type is a bit set, 2 for length and 1 for area, so 3 ticks both boxes.
        // checkBoxClicked() builds the same code.
        length = polygon->measureInfo()->captionType & 2;
        area = polygon->measureInfo()->captionType & 1;
    } else if (!one) {
        length = Info::showsLength(type), area = Info::showsArea(type);
    }
    tick(displayLengthCheckBox, length);
    tick(displayArea_CheckBox, area);
}

// An item other than the four known ones leaves the type as it is, but the rest still runs. The
// view gets the type before reloadData(), so the panel is refreshed with both sides in agreement.
void ZQMeasureController::selectMeasureType(const std::shared_ptr<ComponentSegmentedProperty>& item)
{
    if (item == line_Property)
        annotationType = kCAnnotationTypeMeasureDistance;
    else if (item == multiLine_Property)
        annotationType = kCAnnotationTypePolyline;
    else if (item == polygon_Property)
        annotationType = kCAnnotationTypePolygon;
    else if (item == rectangle_Property)
        annotationType = kCAnnotationTypeMeasureRectangle;
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kMeasureTypeKey, qlonglong(annotationType));
    store.synchronize();
    if (pdfView)
        pdfView->setAnnotationType(annotationType);
    reloadData();
}

// A call from another control, or one without an item, only refreshes the panel. The callable
// captures its own shared pointer to the properties, so it does not depend on the segment item
// still existing when it runs.
void ZQMeasureController::componentSegmentedDidSelected(ComponentSegmented* segmented, ComponentSegmentedItem* item)
{
    if (segmented != typeSegmented || !item)
        return reloadData();
    const std::shared_ptr<ComponentSegmentedProperty> chosen = item->properties();
    performGated([this, chosen] { selectMeasureType(chosen); });
}

// Each group changes its own colour on the selection and in the defaults. An empty colour is
// passed on for text and border, whereas the fill default is written only for a real colour and
// only for the rectangle and polygon types.
void ZQMeasureController::applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload)
{
    const ZQAnnotationList all = list();
    if (group == fontColorGroup) {
        Setters::updateFontColor(all, pdfView, color);
        Info::saveFontColor(annotationType, color);
    } else if (group == fillColorGroup) {
        Setters::updateInteriorColor(all, pdfView, color);
        if (color && annotationType == kCAnnotationTypeMeasureRectangle)
            setUserDefaultsColor(color, QStringLiteral("CMeasureRectanglesLineColorKey"));
        else if (color && annotationType == kCAnnotationTypePolygon)
            setUserDefaultsColor(color, QStringLiteral("CMeasurePolygonalLineColorKey"));
    } else {
        Setters::updateColor(all, pdfView, color);
        Info::saveBorderColor(annotationType, color);
    }
    if (reload)
        reloadData();
}

// The row numbers come from the base panel's value rows; a row that matches none of the three
// changes nothing.
void ZQMeasureController::applyValue(size_t row, double value)
{
    const ZQAnnotationList all = list();
    if (row == m_opacityRow) {
        Setters::updateInteriorOpacity(all, pdfView, value);
        Info::saveOpacity(annotationType, value);
    } else if (row == m_widthRow) {
        Setters::updateLineWidth(all, pdfView, value);
        Info::saveLineWidth(annotationType, value);
    } else if (row == m_dashRow) {
        Setters::updateDashPattern(all, pdfView, value);
        Info::saveDashPattern(annotationType, value);
    }
}

void ZQMeasureController::applySelector(ComponentCSelectorGroup*, ComponentCSelectorItem* item)
{
    // Without a chosen style neither the selection nor the default is touched.
    const std::optional<int64_t> style = chosenStyle(item);
    if (!style)
        return;
    Setters::updateBorderStyle(list(), pdfView, *style);
    Info::saveLineStyle(annotationType, *style);
}

// Has to list the same selects that applyMenuChoice() handles, so a new menu needs an entry in
// both.
bool ZQMeasureController::acceptsMenuChoice(const ComponentSelect* select) const
{
    return select == arrow_leftTypeSelect || select == arrow_RightTypeSelect || select == fontNameSelect ||
           select == fontStyleSelect || select == fontSizeSelect;
}

void ZQMeasureController::applyFont(const TPDFFont& font)
{
    Setters::updateFont(list(), pdfView, font);
    Info::saveFont(annotationType, font);
}

void ZQMeasureController::applyFontSize(double size)
{
    Setters::updateFontSize(list(), pdfView, size);
    Info::saveFontSize(annotationType, size);
}

// For the line ends the menu index is the style code, and a negative index means no choice. The
// font is tried next: chosenFont() yields a value for a font choice, and otherwise the size select
// is checked. Its entries are texts such as "12 pt", from which the number is read.
void ZQMeasureController::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item)
{
    if (select == arrow_leftTypeSelect || select == arrow_RightTypeSelect) {
        const int64_t style = select->indexOfSelect();
        if (style < 0)
            return;
        if (select == arrow_leftTypeSelect) {
            Setters::updateStartLineStyle(list(), pdfView, style);
            Info::saveStartStyle(annotationType, style);
        } else {
            Setters::updateEndLineStyle(list(), pdfView, style);
            Info::saveEndStyle(annotationType, style);
        }
    } else if (const auto font = chosenFont(m_font, select, item.text)) {
        applyFont(*font);
    } else if (select == fontSizeSelect) {
        applyFontSize(panelNumberFromText(item.text, QStringLiteral(" pt")));
    }
}

// Only the size select takes typed numbers here. An entry of 300 is applied as 288, while 14
// passes unchanged.
void ZQMeasureController::applyTypedNumber(ComponentSelect* select, double number)
{
    if (select == fontSizeSelect)
        applyFontSize(std::min(number, kMaxFontSize));
}

void ZQMeasureController::checkBoxClicked(ComponentCheckBox* sender)
{
    if (sender != displayLengthCheckBox && sender != displayArea_CheckBox)
        return;
    // Both boxes are read whichever was clicked, because the code replaces the whole caption type.
    // Length alone gives 2, area alone 1, both 3 and neither 0.
    const bool length = ticked(displayLengthCheckBox), area = ticked(displayArea_CheckBox);
    Setters::updateCaptionType(list(), pdfView, (length ? 2 : 0) + (area ? 1 : 0));
    Info::saveDisplay(annotationType, length, area);
}
