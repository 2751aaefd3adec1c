/*
 * Fills the rows from one polygon annotation, or from the tool's defaults when there is no
 * measurement. The polygon is looked for in a fixed order: the active annotation, then the polygon
 * being drawn, then the rectangle being drawn.
 */
#include "panels/CAreaMeasureInfoWindowController.h"

#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

// Gives the addresses of the label pointers, so that the labels can be set through the rows.
QList<CMeasureInfoWindowController::Row> CAreaMeasureInfoWindowController::rows()
{
    return {{"Area", &areaTitleLabel, &areaLabel},
            {"Angle", &angleTitleLabel, &angleLabel},
            {"Precision", &precisionTitleLabel, &precisionLabel}};
}

void CAreaMeasureInfoWindowController::updateUIThemeColor()
{
    // The base class colours first; otherwise it would overwrite the two labels set below.
    CMeasureInfoWindowController::updateUIThemeColor();
    // Here the scale and precision take the plain text colour.
    for (QLabel* label : {scaleLabel, precisionLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/1")));
        label->setPalette(palette);
    }
}

void CAreaMeasureInfoWindowController::reloadData()
{
    // Comes before any label is used, as the labels are not checked for null.
    window();
    if (!pdfView)
        return;
    std::shared_ptr<TPDFPolygonAnnotation> polygon =
        std::dynamic_pointer_cast<TPDFPolygonAnnotation>(pdfView->activeAnnotation());
    if (!polygon)
        polygon = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(pdfView->clickPolygonAnnotation());
    if (!polygon)
        polygon = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(pdfView->clickSquareFronPolygonAnnotation());
    const auto info = polygon ? polygon->measureInfo() : nullptr;
    if (!info) {
        areaLabel->clear();
        angleLabel->clear();
        // An unset annotationType equals neither constant, so it is read only when it has a value.
        if (annotationType == kCAnnotationTypeMeasureRectangle || annotationType == kCAnnotationTypePolygon)
            showDefaultScale(*annotationType, std::nullopt);
        return;
    }
    areaLabel->setText(MeasureFigures::valueText(info->formatValue, true));
    // Without saved points the angle is worked out from an empty list.
    angleLabel->setText(MeasureFigures::angleText(MeasureFigures::cornerAngle(polygon->savePoints().value_or(QList<QPointF>()))));
    showScale(*info, false);
}
