#pragma once

#include "panels/CMeasureInfoWindowController.h"

#include <memory>

class TPDFPerimeterMeasureInfo;

// The floating window of a perimeter: its length, the angle between its last two sides, scale
// and precision, from the selected perimeter or the one being drawn.
class CPerimeterMeasureInfoWindowController : public CMeasureInfoWindowController {
    Q_OBJECT
public:
    explicit CPerimeterMeasureInfoWindowController(QObject* parent = nullptr);

    QLabel* lengthTitleLabel = nullptr;
    QLabel* lengthLabel = nullptr;
    std::shared_ptr<TPDFPerimeterMeasureInfo> measureInfo;

    void reloadData() override;

protected:
    void windowDidLoad() override;
    const char* titleKey() const override { return "Multilines"; }
    QList<Row> rows() override;
    QList<QLabel*> primaryValues() const override { return {lengthLabel, angleLabel}; }
};
