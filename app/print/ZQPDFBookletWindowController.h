#pragma once

#include "print/ZQBookletManager.h"
#include "print/ZQPrintLayoutWindow.h"

class BookletPrintEditView;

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
    // The booklet's sheets for the chosen pages, and the sheet range (1-based).
    int bookletSheetCount() const;
    int sheetFrom() const { return m_sheetFrom; }
    int sheetTo() const { return m_sheetTo; }

    BookletPrintEditView* printEditView = nullptr;

protected:
    // Holds the sheet range inside the booklet's sheets.
    void pageChoiceChanged() override;
    void inputEnded(ComponentInput* input) override;
    void unitChosen() override;

private:
    void showSheetRange();

    int m_sheetFrom = 1;
    int m_sheetTo = 1;
    int m_lastSheetCount = 0;
};
