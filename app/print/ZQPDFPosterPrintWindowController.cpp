#include "print/ZQPDFPosterPrintWindowController.h"

#include "pages/ZQPaperSizes.h"
#include "print/ZQPrintEditPanels.h"
#include "print/ZQPrintLayoutSheets.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>

namespace {

// Pieces across and up of the "Pages per sheet:" choices; the last is "Custom".
constexpr int kGrids[][2] = {{1, 2}, {2, 2}, {2, 3}, {3, 3}, {4, 4}};

}  // namespace

ZQPDFPosterPrintWindowController::ZQPDFPosterPrintWindowController(const std::shared_ptr<TPDFDocument>& document,
                                                                   const QString& documentName, QWidget* parent)
    : ZQPrintLayoutWindow(document, documentName, QStringLiteral("PosterPrint.pdf"), QStringLiteral("PosterPrint/Poster.pdf"), parent)
{
    printEditView = new PosterPrintEditView(this);
    usePanel(printEditView);
    PosterPrintEditView* view = printEditView;
    addPaper(view->pageSizeSelect, view->pageSizeWidthInput, view->pageSizeHeightInput);
    addPaper(view->splitPageSizeSelect, view->splitPageSizeWidthInput, view->splitPageSizeHeightInput, 1);
    connect(view, &PosterPrintEditView::tabUpdated, this, [this] {
        overlapEdited();
        layoutChanged();
    });
    showOverlap();
    showGrid();
    finishSetup();
}

double ZQPDFPosterPrintWindowController::overlapPointsPerUnit() const
{
    static const double kFactors[] = {28.4, 2.84, 72};
    return kFactors[unitIndex()];
}

void ZQPDFPosterPrintWindowController::selectChosen(ComponentSelect* select)
{
    PosterPrintEditView* view = printEditView;
    if (select == view->splitSelect) {
        const int index = chosenIndex(select);
        if (index >= 0 && index < 5) {
            m_lines = kGrids[index][0];
            m_columns = kGrids[index][1];
        } else if (index == 5) {
            m_lines = m_columns = 2;
        }
        for (ComponentInput* input : {view->splitLineCountInput, view->splitColumnCountInput}) {
            input->properties()->creatable = index == 5;
            input->reloadData();
        }
        showGrid();
    }
    overlapEdited();
}

void ZQPDFPosterPrintWindowController::inputEnded(ComponentInput* input)
{
    PosterPrintEditView* view = printEditView;
    if (input == view->splitLineCountInput || input == view->splitColumnCountInput) {
        const std::optional<double> typed = typedNumber(input->properties()->text);
        const int64_t count = std::clamp<int64_t>(typed ? int64_t(*typed) : 1, 1, ZQPosterManager::kMaxTiles);
        (input == view->splitLineCountInput ? m_lines : m_columns) = count;
        showGrid();
    }
    overlapEdited();
}

void ZQPDFPosterPrintWindowController::numberEnded(ComponentInputNumber* input)
{
    PosterPrintEditView* view = printEditView;
    if (input == view->tileScaleInput) {
        // A scale of nothing would leave pages without size: one per cent at least.
        const std::optional<double> typed = typedNumber(input->properties()->text);
        m_scale = std::clamp(typed ? int(*typed) : 100, 1, 400);
        showText(input, QString::number(m_scale));
    }
    overlapEdited();
}

void ZQPDFPosterPrintWindowController::showGrid()
{
    showText(printEditView->splitLineCountInput, QString::number(m_lines));
    showText(printEditView->splitColumnCountInput, QString::number(m_columns));
}

void ZQPDFPosterPrintWindowController::overlapEdited()
{
    const std::optional<double> typed = typedNumber(printEditView->overlapInput->properties()->text);
    const double wanted = std::max(0.0, typed.value_or(0)) * overlapPointsPerUnit();
    ZQPosterModel current = model();
    // In split mode the pieces step on as long as the overlap is smaller than the page; in tile
    // mode it must be smaller than the printable area.
    const double largest = current.splitType == 0 ? ZQPosterManager::largestOverlap(current) : wanted;
    m_overlap = std::clamp(wanted, 0.0, largest);
    showOverlap();
}

void ZQPDFPosterPrintWindowController::showOverlap()
{
    const double shown = m_overlap / overlapPointsPerUnit();
    showText(printEditView->overlapInput, numberText(ZQPaperSizes::roundedLength(shown, shown)));
}

void ZQPDFPosterPrintWindowController::previewRebuilt()
{
    const std::vector<int> pages = chosenPages();
    QLabel* label = printEditView->scaleValueLabel;
    if (pages.empty() || size_t(pages.front()) >= m_shownSizes.size()) {
        label->clear();
        return;
    }
    const ZQPosterModel current = model();
    const QSizeF page = m_shownSizes[size_t(pages.front())];
    const auto across = qsizetype(ZQPosterManager::cutEdges(current, page.width(), true).size());
    const auto up = qsizetype(ZQPosterManager::cutEdges(current, page.height(), false).size());
    double percent = 100;
    if (current.splitType == 0) {
        percent = current.scale * 100 * (page.width() + double(std::max<qsizetype>(0, across - 1)) * current.overlap) / page.width();
    } else if (!current.isOriginalPageSize && across > 0 && up > 0) {
        const double pieceWidth = (page.width() + double(across - 1) * current.overlap) / double(across);
        const double pieceHeight = (page.height() + double(up - 1) * current.overlap) / double(up);
        percent = 100 * std::min(current.fullPageSize.width() / pieceWidth, current.fullPageSize.height() / pieceHeight);
    }
    label->setText(QStringLiteral("%1 %2%    %3 %4")
                       .arg(appLocalizedString(QStringLiteral("Scale:")), QLocale().toString(qint64(percent)),
                            appLocalizedString(QStringLiteral("Pages:")), QLocale().toString(qint64(across * up))));
}

ZQPosterModel ZQPDFPosterPrintWindowController::model() const
{
    PosterPrintEditView* view = printEditView;
    ZQPosterModel model;
    model.splitType = view->isSplit() ? 1 : 0;
    model.scale = m_scale / 100.0;
    model.overlap = m_overlap;
    model.lineCount = m_lines;
    model.columnCount = m_columns;
    model.splitSize = paperSize(view->pageSizeSelect);
    const QSizeF full = paperSize(view->splitPageSizeSelect);
    model.isOriginalPageSize = full.isEmpty();
    model.fullPageSize = full.isEmpty() ? model.splitSize : full;
    model.direction = ZQPrintEditPanel::isOn(view->orientationLandscapeRadio) ? 1 : 0;
    model.commentsForms = commentForms();
    model.isReversePage = ZQPrintEditPanel::isOn(view->reversePageBox);
    model.isCut = ZQPrintEditPanel::isOn(view->cutMarksBox);
    model.isLabel = ZQPrintEditPanel::isOn(view->labelsBox);
    model.labelString = view->labelsInput->properties()->text;
    return model;
}

std::vector<TPDFSheet> ZQPDFPosterPrintWindowController::layoutSheets() const
{
    return ZQPrintLayoutSheets::posterSheets(model(), chosenPages(), m_shownSizes, printedFilePath(),
                                             QDateTime::currentDateTime());
}
