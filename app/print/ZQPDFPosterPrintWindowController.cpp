#include "print/ZQPDFPosterPrintWindowController.h"

#include "print/ZQPrintLayoutSheets.h"
#include "shell/ZQAppStandIns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

ZQPDFPosterPrintWindowController::ZQPDFPosterPrintWindowController(const std::shared_ptr<TPDFDocument>& document,
                                                                   const QString& documentName, QWidget* parent)
    : ZQPrintLayoutWindow(document, documentName, QStringLiteral("PosterPrint.pdf"), QStringLiteral("PosterPrint/Poster.pdf"), parent)
{
    splitTypeSelect = addChoiceRow(appLocalizedString(QStringLiteral("Mode:")), {"Tile", "Split"}, 0);
    scaleInput = addCountRow(appLocalizedString(QStringLiteral("Tile Scale:")), 1, 1000);
    scaleInput->setSuffix(QStringLiteral(" %"));
    scaleInput->setValue(100);
    acrossInput = addCountRow(appLocalizedString(QStringLiteral("Pieces across:")), 1, int(ZQPosterManager::kMaxTiles));
    upInput = addCountRow(appLocalizedString(QStringLiteral("Pieces up:")), 1, int(ZQPosterManager::kMaxTiles));
    acrossInput->setValue(2);
    upInput->setValue(2);
    originalSizeCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Original page size")));
    overlapInput = new QDoubleSpinBox(this);
    overlapInput->setObjectName(QStringLiteral("overlapInput"));
    overlapInput->setDecimals(2);
    overlapInput->setRange(0, 100000);
    settings()->addRow(appLocalizedString(QStringLiteral("Overlap:")), overlapInput);
    pageSizeSelect = addPaperRow(appLocalizedString(QStringLiteral("Page size:")));
    directionSelect = addChoiceRow(appLocalizedString(QStringLiteral("Orientation:")), {"Portrait", "Landscape"}, 0);
    topInput = addLengthRow(appLocalizedString(QStringLiteral("Top:")), 10000);
    leftInput = addLengthRow(appLocalizedString(QStringLiteral("Left:")), 10000);
    bottomInput = addLengthRow(appLocalizedString(QStringLiteral("Bottom:")), 10000);
    rightInput = addLengthRow(appLocalizedString(QStringLiteral("Right:")), 10000);
    cutMarksCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Cut marks")));
    labelCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Labels")));
    labelInput = new QLineEdit(this);
    labelInput->setObjectName(QStringLiteral("labelInput"));
    settings()->addRow(QString(), labelInput);
    reversePageCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Reverse pages")));
    addPageRangeRow();
    addCommentsRow();

    connect(overlapInput, &QDoubleSpinBox::editingFinished, this, &ZQPDFPosterPrintWindowController::overlapEdited);
    connect(m_unitSelect, &QComboBox::currentIndexChanged, this, &ZQPDFPosterPrintWindowController::showOverlap);
    connect(labelInput, &QLineEdit::textChanged, this, &ZQPDFPosterPrintWindowController::layoutChanged);
    // A smaller printable area may leave the stored overlap too large: it is held again.
    for (QDoubleSpinBox* margin : {topInput, leftInput, bottomInput, rightInput})
        connect(margin, &QDoubleSpinBox::editingFinished, this, &ZQPDFPosterPrintWindowController::overlapEdited);
    for (QComboBox* select : {pageSizeSelect, directionSelect, splitTypeSelect})
        connect(select, &QComboBox::currentIndexChanged, this, &ZQPDFPosterPrintWindowController::overlapEdited);
    connect(splitTypeSelect, &QComboBox::currentIndexChanged, this, [this](int type) {
        scaleInput->setEnabled(type == 0);
        for (QWidget* widget : std::initializer_list<QWidget*>{acrossInput, upInput, originalSizeCheckbox})
            widget->setEnabled(type == 1);
    });
    for (QWidget* widget : std::initializer_list<QWidget*>{acrossInput, upInput, originalSizeCheckbox})
        widget->setEnabled(false);
    showOverlap();
    finishSetup(appLocalizedString(QStringLiteral("Poster")));
}

double ZQPDFPosterPrintWindowController::overlapPointsPerUnit() const
{
    static const double kFactors[] = {28.4, 2.84, 72};
    return kFactors[std::clamp(m_unitSelect->currentIndex(), 0, 2)];
}

void ZQPDFPosterPrintWindowController::overlapEdited()
{
    double wanted = overlapInput->value() * overlapPointsPerUnit();
    ZQPosterModel current = model();
    // In split mode the pieces step on as long as the overlap is smaller than the page; in tile
    // mode it must be smaller than the printable area.
    const double largest = current.splitType == 0 ? ZQPosterManager::largestOverlap(current) : wanted;
    m_overlap = std::clamp(wanted, 0.0, largest);
    showOverlap();
    layoutChanged();
}

void ZQPDFPosterPrintWindowController::showOverlap()
{
    const QSignalBlocker blocker(overlapInput);
    overlapInput->setValue(m_overlap / overlapPointsPerUnit());
}

ZQPosterModel ZQPDFPosterPrintWindowController::model() const
{
    ZQPosterModel model;
    model.splitType = uint64_t(std::max(0, splitTypeSelect->currentIndex()));
    model.scale = scaleInput->value() / 100.0;
    model.overlap = m_overlap;
    model.lineCount = acrossInput->value();
    model.columnCount = upInput->value();
    model.splitSize = paperSize(pageSizeSelect);
    model.fullPageSize = model.splitSize;
    model.direction = uint64_t(std::max(0, directionSelect->currentIndex()));
    model.top = points(topInput);
    model.left = points(leftInput);
    model.bottom = points(bottomInput);
    model.right = points(rightInput);
    model.commentsForms = commentForms();
    model.isReversePage = reversePageCheckbox->isChecked();
    model.isCut = cutMarksCheckbox->isChecked();
    model.isLabel = labelCheckbox->isChecked();
    model.labelString = labelInput->text();
    model.isOriginalPageSize = originalSizeCheckbox->isChecked();
    return model;
}

std::vector<TPDFSheet> ZQPDFPosterPrintWindowController::layoutSheets() const
{
    return ZQPrintLayoutSheets::posterSheets(model(), chosenPages(), m_shownSizes, printedFilePath(),
                                             QDateTime::currentDateTime());
}
