#pragma once

#include "panels/CMeasureInfoWindowController.h"

// The floating window of a polygon or rectangle area: its area, the angle between its last two
// sides, scale and precision, from the selected area or the one being drawn.
class CAreaMeasureInfoWindowController : public CMeasureInfoWindowController {
    Q_OBJECT
public:
    using CMeasureInfoWindowController::CMeasureInfoWindowController;

    QLabel* areaTitleLabel = nullptr;
    QLabel* areaLabel = nullptr;
    // The measuring tool's type (17 or 19) whose defaults show without a measurement.
    std::optional<int64_t> annotationType;

    void reloadData() override;

protected:
    const char* titleKey() const override { return "Polygon"; }
    QList<Row> rows() override;
    QList<QLabel*> primaryValues() const override { return {areaLabel, angleLabel, scaleLabel, precisionLabel}; }
    void updateUIThemeColor() override;
};
