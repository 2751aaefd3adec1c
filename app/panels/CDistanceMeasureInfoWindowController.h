#pragma once

#include "panels/CMeasureInfoWindowController.h"

// The floating window of a distance: its length, direction, horizontal and vertical extents,
// scale and precision, from the selected distance or the one being drawn.
class CDistanceMeasureInfoWindowController : public CMeasureInfoWindowController {
    Q_OBJECT
public:
    using CMeasureInfoWindowController::CMeasureInfoWindowController;

    QLabel* lengthTitleLabel = nullptr;
    QLabel* xTitleLabel = nullptr;
    QLabel* yTitleLabel = nullptr;
    QLabel* lengthLabel = nullptr;
    QLabel* xLabel = nullptr;
    QLabel* yLabel = nullptr;

    void reloadData() override;

protected:
    const char* titleKey() const override { return "Distance Measurement"; }
    QList<Row> rows() override;
    QList<QLabel*> primaryValues() const override { return {lengthLabel, angleLabel, xLabel, yLabel}; }
};
