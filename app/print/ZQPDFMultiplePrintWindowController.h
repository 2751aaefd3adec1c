#pragma once

#include "print/ZQPDFMultipleManager.h"
#include "print/ZQPrintLayoutWindow.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// The window that prints several pages on each sheet, in rows and columns, with a live preview.
class ZQPDFMultiplePrintWindowController : public ZQPrintLayoutWindow {
    Q_OBJECT
public:
    ZQPDFMultiplePrintWindowController(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                       QWidget* parent = nullptr);

    ZQPDFMultipleModel model() const;
    std::vector<TPDFSheet> layoutSheets() const override;

    QComboBox* pageSizeSelect = nullptr;
    QComboBox* directionSelect = nullptr;
    QSpinBox* rowInput = nullptr;
    QSpinBox* columnInput = nullptr;
    QLabel* gridLimitLabel = nullptr;
    QComboBox* orderSelect = nullptr;
    QDoubleSpinBox* topInput = nullptr;
    QDoubleSpinBox* leftInput = nullptr;
    QDoubleSpinBox* bottomInput = nullptr;
    QDoubleSpinBox* rightInput = nullptr;
    QDoubleSpinBox* rowSpaceInput = nullptr;
    QDoubleSpinBox* columnSpaceInput = nullptr;
    QCheckBox* borderCheckbox = nullptr;
    QCheckBox* autoRotateCheckbox = nullptr;
    QCheckBox* reversePageCheckbox = nullptr;

private:
    // Holds rows and columns where every cell is at least a point wide and high, and says so.
    void holdGrid();
};
