#include "panels/ZQRectangleController.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

namespace {

using Ext = TPDFSquareAnnotationExtension;
using Palettes = ZQAnnotationPropertiesColorManager;

// The settings key of a tool's property: the ellipse's or the rectangle's.
QString key(CAnnotationType kind, const char* ellipse, const char* rectangle)
{
    return QString::fromLatin1(kind == kCAnnotationTypeCircle ? ellipse : rectangle);
}

void storeNumber(const QString& key, const QVariant& value)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(key, value);
    store.synchronize();
}

bool isCircle(const std::shared_ptr<TPDFAnnotation>& a)
{
    return dynamic_cast<TPDFCircleAnnotation*>(a.get()) != nullptr;
}

}  // namespace

ZQRectangleController::ZQRectangleController(QWidget* parent)
    : ZQStrokePanel(ZQRightPanelKind::shape, parent)
{
    // The fill row sits between the colour and the line sections.
    fillColorGroup = addColorGroup(addSection(localized("Fill Color"), nullptr, 1));
    colorGroup->setToolTip(localized("Border Color"));
    contentLayout()->addStretch();
}

ZQPDFSubToolMode ZQRectangleController::toolMode() const
{
    return viewManager ? viewManager->subToolMode() : ZQPDFSubToolMode::none;
}

bool ZQRectangleController::ellipseTarget() const
{
    return std::any_of(annotations.begin(), annotations.end(), isCircle) || toolMode() == ZQPDFSubToolMode::circle;
}

bool ZQRectangleController::rectangleTarget() const
{
    return std::any_of(annotations.begin(), annotations.end(), [](const auto& a) { return !isCircle(a); }) ||
           toolMode() == ZQPDFSubToolMode::rectangle;
}

std::vector<CAnnotationType> ZQRectangleController::targets() const
{
    std::vector<CAnnotationType> kinds;
    if (ellipseTarget())
        kinds.push_back(kCAnnotationTypeCircle);
    if (rectangleTarget())
        kinds.push_back(kCAnnotationTypeSquare);
    return kinds;
}

QString ZQRectangleController::paletteKeyFor(ComponentCColorGroup* group, bool ellipse) const
{
    if (group == colorGroup)
        return ellipse ? Palettes::circle_ColorsKey : Palettes::rectangle_ColorsKey;
    if (group == fillColorGroup)
        return ellipse ? Palettes::circle_Fill_ColorsKey : Palettes::rectangle_Fill_ColorsKey;
    return QString();
}

QString ZQRectangleController::paletteKey(ComponentCColorGroup* group) const
{
    return paletteKeyFor(group, !rectangleTarget() && ellipseTarget());
}

void ZQRectangleController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    annotations.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (dynamic_cast<TPDFSquareAnnotation*>(annotation.get()) || isCircle(annotation))
            annotations.push_back(annotation);

    std::optional<bool> ellipse;
    if (!annotations.empty())
        ellipse = isCircle(annotations.front());
    else if (toolMode() == ZQPDFSubToolMode::circle || toolMode() == ZQPDFSubToolMode::rectangle)
        ellipse = toolMode() == ZQPDFSubToolMode::circle;
    if (ellipse) {
        showPalette(colorGroup, paletteKeyFor(colorGroup, *ellipse));
        showPalette(fillColorGroup, paletteKeyFor(fillColorGroup, *ellipse));
    }

    std::optional<QColor> border, fill;
    std::optional<double> opacity, width, dash;
    std::optional<int64_t> style;
    bool borderMixed = false, fillMixed = false;
    const auto fromBorder = [&](const TPDFBorder& b) {
        style = b.style;
        width = b.lineWidth;
        if (b.style == 1)
            dash = dashLength(b);
    };
    if (!annotations.empty()) {
        const auto& first = annotations.front();
        auto* shape = dynamic_cast<TPDFShapeAnnotation*>(first.get());
        border = first->color();
        fill = shape ? shape->interiorColor() : std::nullopt;
        opacity = first->opacity();
        fromBorder(first->border());
        if (annotations.size() > 1) {
            const auto mixed = [this](AnnotationPropertyKind kind) { return annotationsDiffer(annotations, kind); };
            borderMixed = mixed(AnnotationPropertyKind::color);
            fillMixed = mixed(AnnotationPropertyKind::interiorColor);
            if (borderMixed)
                border.reset();
            if (fillMixed)
                fill.reset();
            if (mixed(AnnotationPropertyKind::opacity))
                opacity.reset();
            if (mixed(AnnotationPropertyKind::borderStyle))
                style.reset();
            if (mixed(AnnotationPropertyKind::lineWidth))
                width.reset();
            if (mixed(AnnotationPropertyKind::dashPattern))
                dash.reset();
        }
    } else if (ellipse) {
        const CAnnotationType kind = *ellipse ? kCAnnotationTypeCircle : kCAnnotationTypeSquare;
        border = userDefaultsColor(key(kind, "SKCircleNoteColor", "SKSquareNoteColor")).value_or(QColor(252, 31, 31));
        fill = userDefaultsColor(key(kind, "SKCircleNoteInteriorColor", "SKSquareNoteInteriorColor"))
                   .value_or(QColor(Qt::transparent));
        const QString opacityKey = key(kind, "CCircleNoteOpacity", "CSquareNoteOpacity");
        orlo::SettingsStore& store = orlo::SettingsStore::standard();
        opacity = store.contains(opacityKey) ? store.doubleForKey(opacityKey) : 1.0;
        fromBorder(Ext::defaultBorder(kind));
    }

    showColor(colorGroup, border, false);
    showColor(fillColorGroup, fill, false);
    if (borderMixed)
        colorGroup->deSelectedAll();
    if (fillMixed)
        fillColorGroup->deSelectedAll();
    showValue(m_opacityRow, opacity);
    showStyle(style);
    linedashInfoView->setVisible(style == 1);
    showValue(m_widthRow, width);
    showValue(m_dashRow, dash);
}

void ZQRectangleController::applyColor(ComponentCColorGroup* group, const std::optional<QColor>& color, bool reload)
{
    const bool isFill = group == fillColorGroup;
    if (group != colorGroup && !isFill)
        return;
    if (isFill)
        TPDFAnnotationBulkSetters::updateInteriorColor(annotations, pdfView, color);
    else
        TPDFAnnotationBulkSetters::updateColor(annotations, pdfView, color);
    if (color)
        for (const CAnnotationType kind : targets())
            setUserDefaultsColor(color, isFill ? key(kind, "SKCircleNoteInteriorColor", "SKSquareNoteInteriorColor")
                                               : key(kind, "SKCircleNoteColor", "SKSquareNoteColor"));
    if (reload)
        reloadData();
}

void ZQRectangleController::applyValue(size_t row, double value)
{
    if (row == m_opacityRow)
        TPDFAnnotationBulkSetters::updateOpacity(annotations, pdfView, value);
    else if (row == m_widthRow)
        TPDFAnnotationBulkSetters::updateLineWidth(annotations, pdfView, value);
    else if (row == m_dashRow)
        TPDFAnnotationBulkSetters::updateDashPattern(annotations, pdfView, value);
    for (const CAnnotationType kind : targets()) {
        if (row == m_opacityRow)
            Ext::updateDefaultOpacity(value, kind);
        else if (row == m_widthRow)
            storeNumber(key(kind, "SKCircleNoteLineWidth", "SKSquareNoteLineWidth"), value);
        else if (row == m_dashRow)
            Ext::updateDefaultDash(value, kind);
    }
}

void ZQRectangleController::applySelector(ComponentCSelectorGroup*, ComponentCSelectorItem* item)
{
    const std::optional<int64_t> style = chosenStyle(item);
    if (!style)
        return;
    TPDFAnnotationBulkSetters::updateBorderStyle(annotations, pdfView, *style);
    for (const CAnnotationType kind : targets())
        storeNumber(key(kind, "SKCircleNoteLineStyle", "SKSquareNoteLineStyle"), qint64(*style));
}

void ZQRectangleController::storePalette(ComponentCColorGroup* group, const QList<QColor>& colors)
{
    if (rectangleTarget())
        Palettes::manager().updateDefaultColors(colors, paletteKeyFor(group, false));
    if (ellipseTarget())
        Palettes::manager().updateDefaultColors(colors, paletteKeyFor(group, true));
}

void ZQRectangleController::restoreDefaultColor(ComponentCColorGroup* group, ComponentCColorItem* swatch)
{
    if (rectangleTarget())
        restoreSwatch(group, swatch, paletteKeyFor(group, false));
    if (ellipseTarget())
        restoreSwatch(group, swatch, paletteKeyFor(group, true));
}
