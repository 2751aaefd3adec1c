#pragma once

#include "print/ZQPDFMultipleManager.h"
#include "print/ZQPrintLayoutWindow.h"

class ZQPDFMultiPrintView;

// The window that prints several pages on each sheet, in rows and columns, with a live preview.
class ZQPDFMultiplePrintWindowController : public ZQPrintLayoutWindow {
    Q_OBJECT
public:
    ZQPDFMultiplePrintWindowController(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                       QWidget* parent = nullptr);

    ZQPDFMultipleModel model() const;
    std::vector<TPDFSheet> layoutSheets() const override;

    ZQPDFMultiPrintView* printEditView = nullptr;

protected:
    void selectChosen(ComponentSelect* select) override;
    void inputEnded(ComponentInput* input) override;
    void numberEnded(ComponentInputNumber*) override { holdGrid(); }
    void markChanged(ComponentMarkView*) override { holdGrid(); }
    void unitChosen() override;

private:
    // Holds rows and columns where every cell is at least a point wide and high, and says so.
    void holdGrid();
    void showGrid();

    int64_t m_rows = 2;
    int64_t m_columns = 2;
};
