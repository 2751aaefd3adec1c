/*
 * Fills the rows from one line annotation: the measured length comes from its record, while angle
 * and extents are computed from its end points. Without a measurement the values are cleared and
 * the defaults of the distance tool show.
 */
#include "panels/CDistanceMeasureInfoWindowController.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "pdfview/TPDFListView.h"

#include <cmath>

QList<CMeasureInfoWindowController::Row> CDistanceMeasureInfoWindowController::rows()
{
    return {{"Distance", &lengthTitleLabel, &lengthLabel},
            {"Angle", &angleTitleLabel, &angleLabel},
            {"X", &xTitleLabel, &xLabel},
            {"Y", &yTitleLabel, &yLabel},
            {"Precision", &precisionTitleLabel, &precisionLabel}};
}

void CDistanceMeasureInfoWindowController::reloadData()
{
    window();
    if (!pdfView)
        return;
    auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(pdfView->activeAnnotation());
    // An active line without a measurement also gives way to the line being drawn.
    if (!line || !line->measureInfo())
        line = std::dynamic_pointer_cast<TPDFLineAnnotation>(pdfView->clickLineAnnotation());
    const auto info = line ? line->measureInfo() : nullptr;
    if (!info) {
        for (QLabel* label : {lengthLabel, angleLabel, xLabel, yLabel})
            label->clear();
        showDefaultScale(kCAnnotationTypeMeasureDistance, MeasureFigures::precisionText(100));
        return;
    }
    // An empty text leaves the last value while the engine has none yet.
    if (info->formatValue && !info->formatValue->isEmpty())
        lengthLabel->setText(MeasureFigures::valueText(info->formatValue, false));
    const QPointF start = line->startPoint(), end = line->endPoint();
    // The angle depends on which end is the start; the extents below do not.
    angleLabel->setText(MeasureFigures::angleText(MeasureFigures::lineAngle(start, end)));
    // Extents carry no sign: from (10, 50) to (40, 10) gives 30 across and 40 down the page's
    // axes.
    xLabel->setText(MeasureFigures::pointsText(std::fabs(end.x() - start.x())));
    yLabel->setText(MeasureFigures::pointsText(std::fabs(end.y() - start.y())));
    showScale(*info, true);
}
