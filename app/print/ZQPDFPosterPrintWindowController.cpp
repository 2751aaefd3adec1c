/*
 * Holds the settings of a poster print, draws a preview of one chosen page with its cut lines, and
 * has ZQPrintLayoutSheets build the sheets. The scale, the overlap in points and the piece counts
 * live in members; model() reads the other settings from the controls. The edit handlers finish in
 * overlapEdited, which limits the overlap and writes it back, while a new unit only rewrites its
 * text. showPreview notes the page it draws in m_previewedPage, from which previewRebuilt works
 * out the scale and sheet count to show.
 */
#include "print/ZQPDFPosterPrintWindowController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQPaperSizes.h"
#include "print/ZQPDFPosterPrintContentView.h"
#include "print/ZQPrintEditPanels.h"
#include "print/ZQPrintLayoutSheets.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPainter>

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
        // The limit on the overlap depends on the mode that isSplit() reports, so the overlap is
        // refitted before the layout is built on it.
        overlapEdited();
        layoutChanged();
    });
    // Fills the fields from the members' starting values: no overlap and a grid of 2 by 2.
    showOverlap();
    showGrid();
    finishSetup();
}

double ZQPDFPosterPrintWindowController::overlapPointsPerUnit() const
{
    // The metric factors are rounded (a centimetre is nearer 28.35 points), so reading and showing
    // must both use them: 2 cm is stored as 56.8 points and comes back as 2.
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
        // Text without a number counts as one piece.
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
        // The fraction is cut off before the clamp: 150.7 gives 150, 900 gives 400, and text
        // without a number brings back 100.
        m_scale = std::clamp(typed ? int(*typed) : 100, 1, 400);
        showText(input, QString::number(m_scale));
    }
    // Runs after m_scale is set, because the model it builds carries the scale.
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
    // A negative number or none at all means no overlap.
    const double wanted = std::max(0.0, typed.value_or(0)) * overlapPointsPerUnit();
    ZQPosterModel current = model();
    // In split mode the pieces step on as long as the overlap is smaller than the page; in tile
    // mode it must be smaller than the printable area.
    const double largest = current.splitType == 0 ? ZQPosterManager::largestOverlap(current) : wanted;
    // With "cm" chosen, 30 asks for 852 points; if the largest allowed is 500, then 500 is stored
    // and the field is rewritten to match.
    m_overlap = std::clamp(wanted, 0.0, largest);
    showOverlap();
}

void ZQPDFPosterPrintWindowController::showOverlap()
{
    // The stored points stay as they are when the unit changes. The text must follow before
    // overlapEdited reads it again: an old "2" from centimetres would count as 144 points under
    // inches instead of 56.8.
    const double shown = m_overlap / overlapPointsPerUnit();
    showText(printEditView->overlapInput, numberText(ZQPaperSizes::roundedLength(shown, shown)));
}

int ZQPDFPosterPrintWindowController::previewCount(const std::vector<TPDFSheet>&) const
{
    return int(chosenPages().size());
}

// The page's image in a box as large as the poster it makes (tile mode: the sheets' printable
// areas in page points, overlapping; split mode: the page), its longer side 300 points, with
// the page centred in it and the cut lines over it.
bool ZQPDFPosterPrintWindowController::showPreview(int index)
{
    const std::vector<int> pages = chosenPages();
    const ZQPosterModel current = model();
    if (index < 0 || size_t(index) >= pages.size())
        return false;
    // Reversed printing counts from the end: of pages 4, 5 and 6, index 0 shows 6.
    const int page = pages[current.isReversePage ? pages.size() - 1 - size_t(index) : size_t(index)];
    const auto source = m_document ? m_document->pageAtIndex(page) : nullptr;
    if (size_t(page) >= m_shownSizes.size() || !source)
        return false;
    // The failures above leave the earlier page noted here for previewRebuilt.
    m_previewedPage = page;
    const QSizeF shown = m_shownSizes[size_t(page)];
    // Each list has one edge per sheet or piece, the last being the page's own far side, so its
    // size is also the count.
    const std::vector<double> across = ZQPosterManager::cutEdges(current, shown.width(), true);
    const std::vector<double> up = ZQPosterManager::cutEdges(current, shown.height(), false);
    if (across.empty() || up.empty() || shown.isEmpty())
        return false;
    QSizeF extent = shown;
    if (current.splitType == 0) {
        const QSizeF printable = ZQPosterManager::printableSize(current);
        const double s = current.scale, o = current.overlap;
        // All sheets but the last add their printable length less the overlap, and the last adds
        // all of it; dividing by the scale gives page points. Three sheets of 500 with an overlap
        // of 20 at scale 2 cover 2 * 480 / 2 + 500 / 2 = 730.
        extent = QSizeF(double(across.size() - 1) * (printable.width() - o) / s + printable.width() / s,
                        double(up.size() - 1) * (printable.height() - o) / s + printable.height() / s);
    }
    // Page points per view point: an extent of 600 gives 2.
    const double k = std::max(extent.width(), extent.height()) / 300.0;
    const QSize box = (extent / k).toSize().expandedTo(QSize(1, 1));
    panel()->previewInfoView->setFixedSize(box);
    const QSizeF pageInBox = shown / k;
    const QPointF space((box.width() - pageInBox.width()) / 2, (box.height() - pageInBox.height()) / 2);

    // Sized in device pixels to stay sharp on dense screens; the ratio set next lets the painting
    // below work in view points.
    QImage image(box * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    // A new QImage holds undefined pixels, and the margin around the page has to stay see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(space);
    // The page draws over all the painter lets it: only its own part of the box.
    painter.setClipRect(QRectF(QPointF(), pageInBox));
    painter.fillRect(QRectF(QPointF(), pageInBox), Qt::white);
    // Scaling comes after the clip and the white fill, which are measured in view points, while
    // the page draws itself in page points.
    painter.scale(1 / k, 1 / k);
    TPDFPageDrawOptions options;
    options.drawAnnotation = current.commentsForms != 0;
    source->drawWithBox(kTPDFDisplayBoxCropBox, &painter, options);
    // Ends the painting before the image is handed on.
    painter.end();
    setPreviewImage(image);

    // Made once and reused; the parent view owns it.
    if (!m_grid)
        m_grid = new ZQPDFPosterPrintContentView(panel()->previewInfoView);
    m_grid->setGeometry(QRect(QPoint(), box));
    m_grid->horizontals = across;
    m_grid->verticals = up;
    m_grid->scanle = k;
    m_grid->spaceWidth = space.x();
    m_grid->spaceHeight = space.y();
    m_grid->show();
    m_grid->raise();
    // The grid's fields are plain data, so setting them does not repaint it.
    m_grid->update();
    // The poster's paper: the sheets across and up.
    printEditView->sizeValueLabel->setText(
        QStringLiteral("%1 x %2 %3")
            .arg(numberText(double(across.size()) * current.splitSize.width() / pointsPerUnit()),
                 numberText(double(up.size()) * current.splitSize.height() / heightPointsPerUnit()), unitName()));
    return true;
}

void ZQPDFPosterPrintWindowController::previewRebuilt()
{
    const std::vector<int> pages = chosenPages();
    QLabel* label = printEditView->scaleValueLabel;
    // The noted page may have left the choice since it was drawn, and it is -1 before the first
    // preview; either way the label is cleared and the grid hidden.
    const bool previewed = !pages.empty() && m_previewedPage >= 0 && size_t(m_previewedPage) < m_shownSizes.size() &&
                           std::find(pages.begin(), pages.end(), m_previewedPage) != pages.end();
    if (m_grid)
        m_grid->setVisible(previewed && !previewImage().isNull());
    if (!previewed) {
        label->clear();
        return;
    }
    const ZQPosterModel current = model();
    const QSizeF page = m_shownSizes[size_t(m_previewedPage)];
    const auto across = qsizetype(ZQPosterManager::cutEdges(current, page.width(), true).size());
    const auto up = qsizetype(ZQPosterManager::cutEdges(current, page.height(), false).size());
    double percent = 100;
    if (current.splitType == 0) {
        percent = current.scale * 100 * (page.width() + double(std::max<qsizetype>(0, across - 1)) * current.overlap) / page.width();
    } else if (!current.isOriginalPageSize && across > 0 && up > 0) {
        // Pieces overlap, so together they cover the page plus the repeated strips: 600 points in
        // 2 pieces with an overlap of 20 make each (600 + 20) / 2 = 310 wide. The smaller of the
        // two ratios is taken, as it lets the piece fit the paper both ways.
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
    // An empty size from the second paper list stands for the original page size; fullPageSize
    // then repeats splitSize instead of carrying the empty one.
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
    // The time is taken anew on each call.
    return ZQPrintLayoutSheets::posterSheets(model(), chosenPages(), m_shownSizes, printedFilePath(),
                                             QDateTime::currentDateTime());
}
