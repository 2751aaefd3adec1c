/*
 * Feeds the stroke controls from the selection and writes their changes back. reloadData()
 * collects the selected line annotations into `lines` and fills the controls from them, or from
 * stored defaults when there are none. The apply methods then write a changed value to everything
 * in `lines` and to the defaults of the kind that defaultTarget() picks. They work on the `lines`
 * of the last reloadData(), so that call has to follow a change of selection or tool.
 */
#include "panels/ZQLineController.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"

#include <QHBoxLayout>

namespace {

using Ext = TPDFLineAnnotationExtension;

// Lines and arrows keep separate palettes. The strings are lookup keys, so their spelling has to
// stay as it is for saved palettes to be found.
const QString kLinePalette = QStringLiteral("ZQLinePropertColorsKey");
const QString kArrowPalette = QStringLiteral("ZQArrowPropertColorsKey");

}  // namespace

ZQLineController::ZQLineController(QWidget* parent) : ZQStrokePanel(ZQRightPanelKind::line, parent)
{
    // The ending row is built inside lineBGView, which the base constructor has already set up. It
    // starts hidden because reloadData() decides whether arrows are being edited. The closing
    // stretch keeps the sections at the top of the panel.
    arrowTypeView = new QWidget(lineBGView);
    auto* row = new QHBoxLayout(arrowTypeView);
    row->setContentsMargins(0, 0, 0, 0);
    arrow_leftTypeSelect = endingSelect(arrowTypeView, true);
    arrow_RightTypeSelect = endingSelect(arrowTypeView, false);
    for (ComponentSelect* select : {arrow_leftTypeSelect, arrow_RightTypeSelect}) {
        select->delegate = this;
        row->addWidget(select);
    }
    lineBGView->layout()->addWidget(arrowTypeView);
    arrowTypeView->hide();
    contentLayout()->addStretch();
}

ZQAnnotationList ZQLineController::list() const
{
    return {lines.begin(), lines.end()};
}

ZQPDFSubToolMode ZQLineController::toolMode() const
{
    return viewManager ? viewManager->subToolMode() : ZQPDFSubToolMode::none;
}

// A plain line outranks arrows: one line selected together with two arrows gives
// kCAnnotationTypeLine, so a shared change is stored as the line default. The line tool also wins
// over a selection of arrows. With neither a selection nor one of the two tools the result is
// empty, and callers then skip the defaults.
std::optional<int64_t> ZQLineController::defaultTarget() const
{
    const auto isArrow = [](const std::shared_ptr<TPDFLineAnnotation>& l) { return Ext::isArrowLine(*l); };
    if (std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return !isArrow(l); }) ||
        toolMode() == ZQPDFSubToolMode::line)
        return kCAnnotationTypeLine;
    if (std::any_of(lines.begin(), lines.end(), isArrow) || toolMode() == ZQPDFSubToolMode::arrow)
        return kCAnnotationTypeArrow;
    return std::nullopt;
}

QString ZQLineController::paletteKey(ComponentCColorGroup*) const
{
    const auto target = defaultTarget();
    if (!target)
        return QString();
    return *target == kCAnnotationTypeLine ? kLinePalette : kArrowPalette;
}

void ZQLineController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    // Cleared only once a view is known, so without one the previous selection stays in place.
    lines.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(annotation))
            lines.push_back(line);
    annotations = list();
    const bool arrowTool = toolMode() == ZQPDFSubToolMode::arrow;
    if (!lines.empty())
        showPalette(colorGroup, Ext::isArrowLine(*lines.front()) ? kArrowPalette : kLinePalette);
    else if (arrowTool || toolMode() == ZQPDFSubToolMode::line)
        showPalette(colorGroup, arrowTool ? kArrowPalette : kLinePalette);

    // Endings are stored for arrows alone, so these defaults are read with the arrow type even
    // while the line tool is active.
    int64_t start = Ext::defaultStartLineStyle(kCAnnotationTypeArrow);
    int64_t end = Ext::defaultEndLineStyle(kCAnnotationTypeArrow);
    if (lines.size() < 2) {
        const CAnnotationType tool = arrowTool ? kCAnnotationTypeArrow : kCAnnotationTypeLine;
        // The conditional yields a temporary shared_ptr, which the const reference keeps alive to
        // the end of this block. It is null with nothing selected.
        const auto& one = lines.empty() ? nullptr : lines.front();
        showStroke(one.get(), Ext::defaultColor(tool), Ext::defaultOpacity(tool), Ext::defaultBorder(tool));
        if (one)
            start = one->startLineStyle(), end = one->endLineStyle();
    } else {
        const auto& first = lines.front();
        showStrokeMix(list());
        start = first->startLineStyle(), end = first->endLineStyle();
    }
    arrowTypeView->setVisible((!lines.empty() && Ext::isArrowLine(*lines.front())) || arrowTool);
    arrowTypeTopConst = linedashInfoView->isHidden() ? 8 : 48;
    // Only codes 0 to 9 have an entry in the menu; for another code the select keeps its earlier
    // choice.
    if (start >= 0 && start <= 9)
        arrow_leftTypeSelect->selectItemAtIndex(int(start), false);
    if (end >= 0 && end <= 9)
        arrow_RightTypeSelect->selectItemAtIndex(int(end), false);
}

void ZQLineController::applyColor(ComponentCColorGroup*, const std::optional<QColor>& color, bool reload)
{
    const ZQAnnotationList all = list();
    TPDFAnnotationBulkSetters::updateColor(all, pdfView, color);
    // The fill of closed line endings follows the line.
    TPDFAnnotationBulkSetters::updateInteriorColor(all, pdfView, color);
    // An empty colour still goes to the annotations above but leaves the stored default untouched.
    if (const auto target = defaultTarget(); target && color)
        setUserDefaultsColor(color, *target == kCAnnotationTypeLine ? QStringLiteral("SKLineNoteColor")
                                                                    : QStringLiteral("CArrowNoteColor"));
    if (reload)
        reloadData();
}

void ZQLineController::applyValue(size_t row, double value)
{
    const ZQAnnotationList all = list();
    const auto target = defaultTarget();
    if (row == m_opacityRow) {
        TPDFAnnotationBulkSetters::updateOpacity(all, pdfView, value);
        if (target)
            Ext::updateDefaultOpacity(value, *target);
    } else if (row == m_widthRow) {
        TPDFAnnotationBulkSetters::updateLineWidth(all, pdfView, value);
        if (target)
            Ext::updateDefaultLineWidth(value, *target);
    } else if (row == m_dashRow) {
        TPDFAnnotationBulkSetters::updateDashPattern(all, pdfView, value);
        if (target)
            Ext::updateDefaultDash(value, *target);
    }
}

void ZQLineController::applySelector(ComponentCSelectorGroup*, ComponentCSelectorItem* item)
{
    const std::optional<int64_t> style = chosenStyle(item);
    if (!style)
        return;
    TPDFAnnotationBulkSetters::updateBorderStyle(list(), pdfView, *style);
    if (const auto target = defaultTarget())
        Ext::updateDefaultLineStyle(*style, *target);
}

bool ZQLineController::acceptsMenuChoice(const ComponentSelect* select) const
{
    return select == arrow_leftTypeSelect || select == arrow_RightTypeSelect;
}

// The menu index is itself the style code, and a negative index means no entry is chosen. The
// default goes to the arrow type directly, without defaultTarget(), matching where reloadData()
// reads it.
void ZQLineController::applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty&)
{
    const int64_t style = select->indexOfSelect();
    if (style < 0)
        return;
    if (select == arrow_leftTypeSelect) {
        TPDFAnnotationBulkSetters::updateStartLineStyle(list(), pdfView, style);
        Ext::updateDefaultStartLineStyle(style, kCAnnotationTypeArrow);
    } else {
        TPDFAnnotationBulkSetters::updateEndLineStyle(list(), pdfView, style);
        Ext::updateDefaultEndLineStyle(style, kCAnnotationTypeArrow);
    }
}
