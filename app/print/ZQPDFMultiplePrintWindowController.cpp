/*
 * Gathers the grid, margins, spacings and paper for printing several pages per sheet and passes
 * them on as a ZQPDFMultipleModel. The row and column counts live in m_rows and m_columns; the
 * other settings are read from the controls whenever model() runs. Each edit handler ends in
 * holdGrid, which asks ZQPDFMultipleManager what fits, cuts the counts down to that and shows
 * them.
 */
#include "print/ZQPDFMultiplePrintWindowController.h"

#include "print/ZQPrintEditPanels.h"
#include "print/ZQPrintLayoutSheets.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QLabel>
#include <QLocale>

namespace {

// Columns and rows of the "Pages per sheet:" choices; the last is "Custom".
constexpr int kGrids[][2] = {{1, 2}, {2, 2}, {2, 3}, {3, 3}, {4, 4}};

}  // namespace

ZQPDFMultiplePrintWindowController::ZQPDFMultiplePrintWindowController(const std::shared_ptr<TPDFDocument>& document,
                                                                       const QString& documentName, QWidget* parent)
    : ZQPrintLayoutWindow(document, documentName, QStringLiteral("Multiple.pdf"), QStringLiteral("Multiple/Multiple.pdf"), parent)
{
    printEditView = new ZQPDFMultiPrintView(this);
    usePanel(printEditView);
    // The window shows millimetres at first.
    printEditView->psUnitSelect->selectItemAtIndex(1, false);
    ZQPDFMultiPrintView* view = printEditView;
    for (ComponentInputNumber* margin :
         {view->psMarginTopInput, view->psMarginBottomInput, view->psMarginLeftInput, view->psMarginRightInput})
        addLength(margin, 20, 10000);
    addLength(view->psLineSpacingInput, 10, 10000);
    addLength(view->psColumnSpacingInput, 10, 10000);
    addPaper(view->psPageSizeSelect, view->psPageSizeWidthInput, view->psPageSizeHeightInput);
    // Has to follow the calls above, because it reads the margins, spacings and paper back through
    // model().
    holdGrid();
    finishSetup(true);
}

void ZQPDFMultiplePrintWindowController::selectChosen(ComponentSelect* select)
{
    ZQPDFMultiPrintView* view = printEditView;
    if (select == view->pagePerSelect) {
        const int index = chosenIndex(select);
        // The table holds columns first: choice 2 gives 2 columns and 3 rows. An index outside 0
        // to 5 leaves the counts alone.
        if (index >= 0 && index < 5) {
            m_columns = kGrids[index][0];
            m_rows = kGrids[index][1];
        } else if (index == 5) {
            m_columns = m_rows = 2;
        }
        for (ComponentInput* input : {view->pagePerLineInput, view->pagePerColumnInput}) {
            // Set for "Custom" alone, the same index that inputEnded asks for before it takes a
            // typed count.
            input->properties()->creatable = index == 5;
            input->reloadData();
        }
    } else if (select == view->psPageSizeSelect) {
        // A new paper starts with the usual margins and spacings.
        for (ComponentInputNumber* margin :
             {view->psMarginTopInput, view->psMarginBottomInput, view->psMarginLeftInput, view->psMarginRightInput})
            setPoints(margin, 20);
        setPoints(view->psLineSpacingInput, 10);
        setPoints(view->psColumnSpacingInput, 10);
    }
    // Comes last, since it measures with the counts and lengths set above.
    holdGrid();
}

void ZQPDFMultiplePrintWindowController::inputEnded(ComponentInput* input)
{
    ZQPDFMultiPrintView* view = printEditView;
    // With another choice the typed text is dropped, and holdGrid writes the stored counts over
    // it.
    if ((input == view->pagePerLineInput || input == view->pagePerColumnInput) && chosenIndex(view->pagePerSelect) == 5) {
        const std::optional<double> typed = typedNumber(input->properties()->text);
        // Text without a number counts as 1 and 120 becomes 99; holdGrid may then lower the count
        // further to what the sheet has room for.
        const int64_t count = std::clamp<int64_t>(typed ? int64_t(*typed) : 1, 1, ZQPDFMultipleManager::kMaxGrid);
        (input == view->pagePerLineInput ? m_rows : m_columns) = count;
    }
    holdGrid();
}

void ZQPDFMultiplePrintWindowController::unitChosen()
{
    printEditView->psPageSizeUnitLabel->setText(unitName());
    holdGrid();
}

void ZQPDFMultiplePrintWindowController::holdGrid()
{
    // The counts inside this model do not matter here: the limits depend on the sheet, margins and
    // spacings, so counts that are still too large do no harm.
    const ZQPDFMultipleModel current = model();
    const int64_t rows = ZQPDFMultipleManager::maxRowCount(current);
    const int64_t columns = ZQPDFMultipleManager::maxColumnCount(current);
    // Counts are only lowered, never restored: if wide margins cut 5 rows to 3, the grid keeps 3
    // after the margins shrink again.
    m_rows = std::clamp<int64_t>(m_rows, 1, std::max<int64_t>(1, rows));
    m_columns = std::clamp<int64_t>(m_columns, 1, std::max<int64_t>(1, columns));
    showGrid();
    printEditView->gridLimitLabel->setText(appLocalizedString(QStringLiteral("At most %1 rows and %2 columns"))
                                               .arg(QLocale().toString(rows), QLocale().toString(columns)));
}

void ZQPDFMultiplePrintWindowController::showGrid()
{
    showText(printEditView->pagePerLineInput, QString::number(m_rows));
    showText(printEditView->pagePerColumnInput, QString::number(m_columns));
}

ZQPDFMultipleModel ZQPDFMultiplePrintWindowController::model() const
{
    ZQPDFMultiPrintView* view = printEditView;
    ZQPDFMultipleModel model;
    model.rowCount = m_rows;
    model.columnCout = m_columns;
    // No choice counts as order 0.
    model.order = uint64_t(std::max(0, chosenIndex(view->pageOrderSelect)));
    model.commentsForms = commentForms();
    model.isAutoRotate = ZQPrintEditPanel::isOn(view->autoRotateCheckbox);
    model.isHasBorder = ZQPrintEditPanel::isOn(view->printPageBorderBox);
    model.isReversePage = ZQPrintEditPanel::isOn(view->reversePageCheckbox);
    model.direction = ZQPrintEditPanel::isOn(view->landscapeRadio) ? 1 : 0;
    model.pageSize = paperSize(view->psPageSizeSelect);
    model.top = points(view->psMarginTopInput);
    model.left = points(view->psMarginLeftInput);
    model.bottom = points(view->psMarginBottomInput);
    model.right = points(view->psMarginRightInput);
    // Passed on with its fraction; the manager truncates the row gap, so 10.8 works as 10, while
    // the column gap is used as it is.
    model.rowSpace = points(view->psLineSpacingInput);
    model.columnSpace = points(view->psColumnSpacingInput);
    return model;
}

std::vector<TPDFSheet> ZQPDFMultiplePrintWindowController::layoutSheets() const
{
    return ZQPrintLayoutSheets::multipleSheets(model(), chosenPages(), m_shownSizes);
}
