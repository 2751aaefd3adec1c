/*
 * Fills the floating perimeter window from the polyline that is selected or being drawn in the PDF
 * view. The base class builds the labels that rows() lists; reloadData writes their texts, first
 * when the window has loaded and then whenever it is called.
 */
#include "panels/CPerimeterMeasureInfoWindowController.h"

#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "pdfview/TPDFListView.h"

CPerimeterMeasureInfoWindowController::CPerimeterMeasureInfoWindowController(QObject* parent)
    : CMeasureInfoWindowController(parent), measureInfo(std::make_shared<TPDFPerimeterMeasureInfo>())
{
}

void CPerimeterMeasureInfoWindowController::windowDidLoad()
{
    CMeasureInfoWindowController::windowDidLoad();
    reloadData();
}

QList<CMeasureInfoWindowController::Row> CPerimeterMeasureInfoWindowController::rows()
{
    return {{"Perimeter", &lengthTitleLabel, &lengthLabel},
            {"Angle", &angleTitleLabel, &angleLabel},
            {"Precision", &precisionTitleLabel, &precisionLabel}};
}

void CPerimeterMeasureInfoWindowController::reloadData()
{
    window();
    if (!pdfView)
        return;
    // The selected perimeter, else the one the clicks are drawing.
    auto polyline = std::dynamic_pointer_cast<TPDFPolylineAnnotation>(pdfView->activeAnnotation());
    if (!polyline)
        polyline = std::dynamic_pointer_cast<TPDFPolylineAnnotation>(pdfView->clickPolylineAnnotation());
    const auto info = polyline ? polyline->measureInfo() : nullptr;
    // No polyline, or one without a measure record, shows the default scale; the text for 100
    // steps in when the default precision is not a known step.
    if (!info) {
        lengthLabel->clear();
        angleLabel->clear();
        showDefaultScale(kCAnnotationTypePolyline, MeasureFigures::precisionText(100));
        return;
    }
    lengthLabel->setText(MeasureFigures::valueText(info->formatValue, false));
    // Missing points count as an empty list, and fewer than three points read as 180 degrees.
    angleLabel->setText(MeasureFigures::angleText(MeasureFigures::cornerAngle(polyline->savePoints().value_or(QList<QPointF>()))));
    showScale(*info, false);
}
