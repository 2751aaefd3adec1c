/*
 * Builds the marks panel and keeps it in step with either the selected marks or the active mark
 * tool. reloadData refills `marks` from the view and decides which of the two sources feeds the
 * controls. The apply methods make the same choice by testing whether `marks` is empty: they
 * update the marks, or store a default for the type given by toolAnnotationType. The type buttons,
 * kIcons and kTypes share one index from 0 to 4, so an entry added or moved in one must be matched
 * in the others.
 */
#include "fillsign/FillTickController.h"

#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "page/TPDFPage.h"
#include "panels/ZQPanelImages.h"
#include "pdfview/TPDFListView.h"
#include "widgets/ZQImageUtilities.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

// Same order as kTypes: "fill_tick" at 0 belongs to type 202 and "fill_fork" at 1 to type 201.
const char* const kIcons[5] = {"fill_tick", "fill_fork", "fill_rectangle", "fill_line", "fill_dot"};
const QString kPaletteKey = QStringLiteral("ZQ_Fill_TickColorsKey");

}  // namespace

FillTickController::FillTickController(QWidget* parent) : FillSignPanel(ZQRightPanelKind::fillTick, parent)
{
    colorBGView = addSection(localized("Color"), &colorLabel);
    colorGroup = addColorGroup(colorBGView);
    // The returned row number is how applyValue later tells opacity from line width.
    m_opacityRow = addValueRow(colorBGView, &colorSlider, &colorOpacitySelect, QStringLiteral("%"), 0, 1, 100,
                               QStringLiteral("100%"), QStringLiteral("0123456789%"), {"25%", "50%", "75%", "100%"});

    lineBGView = addSection(localized("Line Width"), &lineLabel);
    m_widthRow = addValueRow(lineBGView, &lineWidthSlider, &lineWidthSelect, QStringLiteral(" pt"), 1, 18, 1,
                             QStringLiteral("2"), QStringLiteral("0123456789 pt"),
                             {"1 pt", "2 pt", "4 pt", "6 pt", "8 pt", "10 pt"});

    typeBGView = addSection(localized("Type"), &typeLabel);
    auto* buttons = new QWidget(typeBGView);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(8);
    for (int i = 0; i < 5; ++i) {
        typeItems[i] = new ComponentCSelector(buttons);
        typeItems[i]->setProperties(std::make_shared<ComponentCSelectorProperty>(
            ComponentSize::m, ComponentState::normal, true, std::nullopt,
            ZQPanelImages::image(QString::fromLatin1(kIcons[i])), std::nullopt, QString()));
        typeItems[i]->setTarget(this, [this](ComponentCSelector* sender) { selectItemClick(sender); });
        typeItems[i]->setFixedSize(32, 32);
        buttonsLayout->addWidget(typeItems[i]);
    }
    buttonsLayout->addStretch();
    typeBGView->layout()->addWidget(buttons);
    contentLayout()->addStretch();

    // Comes last because it calls refreshIcons at once, and that uses all five type buttons.
    observeCaptions({{colorLabel, "Color"}, {lineLabel, "Line Width"}, {typeLabel, "Type"}},
                    {{colorSlider, "Opacity"}, {lineWidthSlider, "Line Width"}});
}

void FillTickController::refreshIcons()
{
    const QColor color = captionColor();
    for (int i = 0; i < 5; ++i) {
        // Each tint starts from the plain image, so repeated theme changes do not tint an already
        // tinted icon.
        typeItems[i]->properties()->iconImage =
            ZQImageUtilities::zq_tinted(ZQPanelImages::image(QString::fromLatin1(kIcons[i])), color);
        typeItems[i]->reloadData();
    }
}

int64_t FillTickController::toolAnnotationType() const
{
    if (!viewManager)
        return 0;
    // Translates the tool to the same type numbers that the marks carry, so reloadData can treat
    // both alike.
    switch (viewManager->subToolMode()) {
    case ZQPDFSubToolMode::fillTick: return 202;
    case ZQPDFSubToolMode::fillFork: return 201;
    case ZQPDFSubToolMode::fillRectangle: return 203;
    case ZQPDFSubToolMode::fillLine: return 204;
    case ZQPDFSubToolMode::fillDot: return 205;
    default: return 0;
    }
}

ZQAnnotationList FillTickController::list() const
{
    return {marks.begin(), marks.end()};
}

QString FillTickController::paletteKey(ComponentCColorGroup* group) const
{
    return group == colorGroup ? kPaletteKey : QString();
}

void FillTickController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    marks.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto mark = std::dynamic_pointer_cast<CSelfSignAnnotation>(annotation))
            marks.push_back(mark);
    annotations = list();
    // Type buttons act on selected marks only, so the row is hidden when there are none.
    typeBGView->setVisible(!marks.empty());
    showPalette(colorGroup, kPaletteKey);

    // Values left empty stay empty in the controls. That happens for opacity and width when the
    // marks differ, and for all three when there is neither a mark nor a mark tool.
    std::optional<QColor> color;
    std::optional<double> opacity, width;
    bool colorMixed = false;
    int64_t type = 0;
    if (!marks.empty()) {
        const auto& first = marks.front();
        color = first->lineColor();
        opacity = first->lineOpacity();
        width = first->lineAnnotationWidth();
        type = first->annotationType();
        colorMixed = CSelfSignAnnotation::hasMixedColors(annotations);
        if (CSelfSignAnnotation::hasMixedOpacities(annotations))
            opacity.reset();
        if (CSelfSignAnnotation::hasMixedLineWidths(annotations))
            width.reset();
        // No button has type 0, so none is shown pressed for mixed types, and the line width row
        // stays visible even if some of the marks are dots.
        if (CSelfSignAnnotation::hasMixedTypes(annotations))
            type = 0;
    } else if (const int64_t tool = toolAnnotationType()) {
        color = CSelfSignAnnotation::defaultColor(tool);
        opacity = CSelfSignAnnotation::defaultOpacity(tool);
        width = CSelfSignAnnotation::defaultLineWidthWithAnnotationType(tool);
        type = tool;
    }
    showColor(colorGroup, color, colorMixed);
    showValue(m_opacityRow, opacity);
    showValue(m_widthRow, width);

    // Restored on each reload, because an earlier one may have hidden the row for dots.
    typeBGTopConst = 112;
    lineBGView->show();
    for (int i = 0; i < 5; ++i) {
        // With type 203 only index 2 matches, so the third button is pressed and the other four go
        // back to normal.
        typeItems[i]->properties()->state = kTypes[i] == type ? ComponentState::pressed : ComponentState::normal;
        typeItems[i]->reloadData();
    }
    // Dots have no line width.
    if (type == 205) {
        typeBGTopConst = 16;
        lineBGView->hide();
    }
}

void FillTickController::applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload)
{
    // A cleared colour is ignored: marks and defaults here are only ever given a real colour.
    if (group != colorGroup || !color)
        return;
    // The default belongs to one mark type, so a colour set while the line tool is active is
    // stored under 204 and leaves the tick's default alone.
    if (!marks.empty())
        CSelfSignAnnotation::updateLineColor(list(), color, pdfView);
    else
        CSelfSignAnnotation::setDefaultColor(color, toolAnnotationType());
    if (reload)
        reloadData();
}

void FillTickController::applyValue(size_t row, double value)
{
    const bool selected = !marks.empty();
    if (row == m_opacityRow) {
        if (selected)
            CSelfSignAnnotation::updateLineOpacity(list(), pdfView, value);
        else
            CSelfSignAnnotation::setDefaultOpacity(value, toolAnnotationType());
    } else if (row == m_widthRow) {
        if (selected)
            CSelfSignAnnotation::updateLineWidth(list(), pdfView, value);
        else
            CSelfSignAnnotation::setDefaultLineWidth(value, toolAnnotationType());
    }
}

void FillTickController::selectItemClick(ComponentCSelector* sender)
{
    // The button's position picks the type: the third button is index 2, and kTypes[2] is 203. A
    // sender that is not one of the five changes nothing.
    const auto button = std::find(std::begin(typeItems), std::end(typeItems), sender);
    if (button == std::end(typeItems))
        return;
    // Works on its own copy, since reloadData below clears and refills `marks`. If the marks lie
    // on pages 3, 3 and 5, the callback gets the first and the third of them; a mark without a
    // page is left out.
    const ZQAnnotationList changed = list();
    CSelfSignAnnotation::updateType(changed, kTypes[button - std::begin(typeItems)], pdfView);
    // One mark per page stands for the page whose thumbnail the host refreshes.
    std::vector<std::shared_ptr<TPDFPage>> pages;
    ZQAnnotationList onePerPage;
    for (const auto& mark : changed)
        if (auto page = mark->page(); page && std::find(pages.begin(), pages.end(), page) == pages.end()) {
            pages.push_back(page);
            onePerPage.push_back(mark);
        }
    // The panel is brought up to date before the host is called, so the host finds it showing the
    // new type.
    reloadData();
    if (updateBotaPDFViewCallback)
        updateBotaPDFViewCallback(onePerPage);
}
