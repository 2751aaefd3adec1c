#pragma once

#include "print/ZQPosterManager.h"
#include "print/ZQPrintLayoutWindow.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// The poster print window: each page tiled over sheets at a scale, or split into a grid of
// pieces, with overlap, cut marks and labels, and a live preview of the sheets.
class ZQPDFPosterPrintWindowController : public ZQPrintLayoutWindow {
    Q_OBJECT
public:
    ZQPDFPosterPrintWindowController(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                     QWidget* parent = nullptr);

    ZQPosterModel model() const;
    std::vector<TPDFSheet> layoutSheets() const override;
    // Points per unit of the overlap field: 28.4 for "cm", 2.84 for "mm", 72 for "inch".
    double overlapPointsPerUnit() const;

    QComboBox* splitTypeSelect = nullptr;
    QSpinBox* scaleInput = nullptr;  // per cent
    QSpinBox* acrossInput = nullptr;
    QSpinBox* upInput = nullptr;
    QCheckBox* originalSizeCheckbox = nullptr;
    QDoubleSpinBox* overlapInput = nullptr;
    QComboBox* pageSizeSelect = nullptr;
    QComboBox* directionSelect = nullptr;
    QDoubleSpinBox* topInput = nullptr;
    QDoubleSpinBox* leftInput = nullptr;
    QDoubleSpinBox* bottomInput = nullptr;
    QDoubleSpinBox* rightInput = nullptr;
    QCheckBox* cutMarksCheckbox = nullptr;
    QCheckBox* labelCheckbox = nullptr;
    QLineEdit* labelInput = nullptr;
    QCheckBox* reversePageCheckbox = nullptr;

private:
    // Stores the overlap in points, no larger than the largest that still moves each piece on;
    // the field goes back to that largest value when it asked for more.
    void overlapEdited();
    void showOverlap();

    double m_overlap = 0;  // points
};
