/*
 * Turns the booklet panel's controls into a ZQBookletParameterModel and hands it to
 * ZQPrintLayoutSheets. The sheet range lives in m_sheetFrom and m_sheetTo rather than in the two
 * fields: inputEnded reads the typed text, clamps it to the booklet and writes the result back. A
 * new choice of pages refits the range in pageChoiceChanged before layoutChanged runs.
 */
#include "print/ZQPDFBookletWindowController.h"

#include "print/ZQPrintEditPanels.h"
#include "print/ZQPrintLayoutSheets.h"

#include <QLocale>

ZQPDFBookletWindowController::ZQPDFBookletWindowController(const std::shared_ptr<TPDFDocument>& document,
                                                           const QString& documentName, QWidget* parent)
    : ZQPrintLayoutWindow(document, documentName, QStringLiteral("SaveBooklet.pdf"), QStringLiteral("Booklet.pdf"), parent)
{
    printEditView = new BookletPrintEditView(this);
    usePanel(printEditView);
    addLength(printEditView->marginInputNumber, 0, 10000);
    addPaper(printEditView->psPageSizeSelect, printEditView->psPageSizeWidthInput, printEditView->psPageSizeHeightInput);
    // Starting at the last sheet makes the call below treat the range as reaching the end.
    m_sheetTo = bookletSheetCount();
    pageChoiceChanged();
    finishSetup();
}

int ZQPDFBookletWindowController::bookletSheetCount() const
{
    // Four pages share a sheet, rounded up: 5 pages give (5 + 3) / 4 = 2. No pages still count as
    // one sheet, which keeps the clamps to 1..sheets valid.
    return std::max<int>(1, int((chosenPages().size() + 3) / 4));
}

void ZQPDFBookletWindowController::pageChoiceChanged()
{
    const int sheets = bookletSheetCount();
    // A range that reached the last sheet keeps reaching it.
    const bool wasAll = m_sheetTo >= sheets || m_sheetTo == m_lastSheetCount;
    // Stored only after the comparison above, which needs the earlier count: when 3 sheets become
    // 5, a range ending at 3 now ends at 5, but one ending at 2 stays there.
    m_lastSheetCount = sheets;
    m_sheetFrom = std::clamp(m_sheetFrom, 1, sheets);
    m_sheetTo = wasAll ? sheets : std::clamp(m_sheetTo, m_sheetFrom, sheets);
    showSheetRange();
    layoutChanged();
}

void ZQPDFBookletWindowController::inputEnded(ComponentInput* input)
{
    const bool from = input == printEditView->sheetFromInput;
    if (!from && input != printEditView->sheetToInput)
        return;
    const int sheets = bookletSheetCount();
    const std::optional<double> typed = typedNumber(input->properties()->text);
    // Without a number, each field falls back to its own end of the booklet.
    const int value = std::clamp(typed ? int(*typed) : (from ? 1 : sheets), 1, sheets);
    // The field just edited wins and pushes the other along: with 2 to 4, typing 6 as the start
    // gives 6 to 6.
    if (from) {
        m_sheetFrom = value;
        m_sheetTo = std::max(m_sheetTo, value);
    } else {
        m_sheetTo = value;
        m_sheetFrom = std::min(m_sheetFrom, value);
    }
    showSheetRange();
}

void ZQPDFBookletWindowController::showSheetRange()
{
    showText(printEditView->sheetFromInput, QString::number(m_sheetFrom));
    showText(printEditView->sheetToInput, QString::number(m_sheetTo));
}

void ZQPDFBookletWindowController::unitChosen()
{
    printEditView->marginUnitLabel->setText(unitName());
    printEditView->psPageSizeUnitLabel->setText(unitName());
}

ZQBookletParameterModel ZQPDFBookletWindowController::model() const
{
    ZQBookletParameterModel model;
    model.pageArray = chosenPages();
    const QSizeF paper = paperSize(printEditView->psPageSizeSelect);
    // No choice counts as the first binding.
    const int binding = std::max(0, chosenIndex(printEditView->bindingSelect));
    const bool tall = binding >= 2;
    // The plain bindings fold a landscape sheet, the tall ones a portrait one.
    const double longer = std::max(paper.width(), paper.height()), shorter = std::min(paper.width(), paper.height());
    model.pageSize = tall ? QSizeF(shorter, longer) : QSizeF(longer, shorter);
    model.gap = points(printEditView->marginInputNumber);
    model.layoutStyle = uint64_t(binding);
    static const uint64_t kSides[] = {2, 0, 1};
    model.printStyle = kSides[std::clamp(chosenIndex(printEditView->bookletSubsetSelect), 0, 2)];
    model.autoRotatePage = ZQPrintEditPanel::isOn(printEditView->autoRotateCheckbox);
    model.reversePages = ZQPrintEditPanel::isOn(printEditView->reversePageCheckbox);
    // Only the start is shifted, so the difference is the number of sheets: 2 to 4 becomes 1 and
    // 4.
    model.sheetFromIndex = m_sheetFrom - 1;
    model.sheetEndindex = m_sheetTo;
    model.commentForms = commentForms();
    return model;
}

std::vector<TPDFSheet> ZQPDFBookletWindowController::layoutSheets() const
{
    return ZQPrintLayoutSheets::bookletSheets(model(), m_shownSizes);
}
