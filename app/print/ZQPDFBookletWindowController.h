#pragma once

#include "print/ZQBookletManager.h"
#include "print/ZQPrintLayoutWindow.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// The booklet print window: the pages two to a sheet side in folding order, front, back or both
// sides, with a live preview of the sheets.
class ZQPDFBookletWindowController : public ZQPrintLayoutWindow {
    Q_OBJECT
public:
    ZQPDFBookletWindowController(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                 QWidget* parent = nullptr);

    // The settings as the controls stand (pages chosen, sheet size from paper and binding).
    ZQBookletParameterModel model() const;
    std::vector<TPDFSheet> layoutSheets() const override;

    QComboBox* bookletSubsetSelect = nullptr;
    QSpinBox* sheetFromInput = nullptr;
    QSpinBox* sheetToInput = nullptr;
    QComboBox* bindingSelect = nullptr;
    QDoubleSpinBox* marginInput = nullptr;
    QComboBox* pageSizeSelect = nullptr;
    QCheckBox* autoRotateCheckbox = nullptr;
    QCheckBox* reversePageCheckbox = nullptr;

protected:
    // Holds the sheet range inside the booklet's sheets.
    void pageChoiceChanged() override;
};
