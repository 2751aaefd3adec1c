#include "print/ZQPDFMultiplePrintWindowController.h"

#include "print/ZQPrintLayoutSheets.h"
#include "shell/ZQAppStandIns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

ZQPDFMultiplePrintWindowController::ZQPDFMultiplePrintWindowController(const std::shared_ptr<TPDFDocument>& document,
                                                                       const QString& documentName, QWidget* parent)
    : ZQPrintLayoutWindow(document, documentName, QStringLiteral("Multiple.pdf"), QStringLiteral("Multiple/Multiple.pdf"), parent)
{
    pageSizeSelect = addPaperRow(appLocalizedString(QStringLiteral("Page size:")));
    directionSelect = addChoiceRow(appLocalizedString(QStringLiteral("Orientation:")), {"Portrait", "Landscape"}, 0);
    rowInput = addCountRow(appLocalizedString(QStringLiteral("Rows:")), 1, int(ZQPDFMultipleManager::kMaxGrid));
    columnInput = addCountRow(appLocalizedString(QStringLiteral("Columns:")), 1, int(ZQPDFMultipleManager::kMaxGrid));
    rowInput->setValue(2);
    columnInput->setValue(2);
    gridLimitLabel = new QLabel(this);
    gridLimitLabel->setObjectName(QStringLiteral("gridLimitLabel"));
    settings()->addRow(QString(), gridLimitLabel);
    orderSelect = addChoiceRow(appLocalizedString(QStringLiteral("Page Order:")),
                               {"Horizontal", "Horizontal Reversed", "Vertical", "Vertical Reversed"}, 0);
    topInput = addLengthRow(appLocalizedString(QStringLiteral("Top:")), 10000);
    leftInput = addLengthRow(appLocalizedString(QStringLiteral("Left:")), 10000);
    bottomInput = addLengthRow(appLocalizedString(QStringLiteral("Bottom:")), 10000);
    rightInput = addLengthRow(appLocalizedString(QStringLiteral("Right:")), 10000);
    rowSpaceInput = addLengthRow(appLocalizedString(QStringLiteral("Row Spacing:")), 10000);
    columnSpaceInput = addLengthRow(appLocalizedString(QStringLiteral("Column Spacing:")), 10000);
    for (QDoubleSpinBox* margin : {topInput, leftInput, bottomInput, rightInput})
        setPoints(margin, 20);
    setPoints(rowSpaceInput, 10);
    setPoints(columnSpaceInput, 10);
    borderCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Print page border")));
    autoRotateCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Auto-rotate pages")));
    reversePageCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Reverse pages")));
    addPageRangeRow();
    addCommentsRow();
    for (QDoubleSpinBox* input : {topInput, leftInput, bottomInput, rightInput, rowSpaceInput, columnSpaceInput})
        connect(input, &QDoubleSpinBox::valueChanged, this, &ZQPDFMultiplePrintWindowController::holdGrid);
    for (QSpinBox* input : {rowInput, columnInput})
        connect(input, &QSpinBox::valueChanged, this, &ZQPDFMultiplePrintWindowController::holdGrid);
    for (QComboBox* select : {pageSizeSelect, directionSelect})
        connect(select, &QComboBox::currentIndexChanged, this, &ZQPDFMultiplePrintWindowController::holdGrid);
    holdGrid();
    finishSetup(appLocalizedString(QStringLiteral("Multiple Pages per Sheet")), true);
}

void ZQPDFMultiplePrintWindowController::holdGrid()
{
    const ZQPDFMultipleModel current = model();
    const int rows = int(ZQPDFMultipleManager::maxRowCount(current));
    const int columns = int(ZQPDFMultipleManager::maxColumnCount(current));
    rowInput->setMaximum(rows);
    columnInput->setMaximum(columns);
    gridLimitLabel->setText(appLocalizedString(QStringLiteral("At most %1 rows and %2 columns"))
                                .arg(QLocale().toString(rows), QLocale().toString(columns)));
}

ZQPDFMultipleModel ZQPDFMultiplePrintWindowController::model() const
{
    ZQPDFMultipleModel model;
    model.rowCount = rowInput->value();
    model.columnCout = columnInput->value();
    model.order = uint64_t(std::max(0, orderSelect->currentIndex()));
    model.commentsForms = commentForms();
    model.isAutoRotate = autoRotateCheckbox->isChecked();
    model.isHasBorder = borderCheckbox->isChecked();
    model.isReversePage = reversePageCheckbox->isChecked();
    model.direction = uint64_t(std::max(0, directionSelect->currentIndex()));
    model.pageSize = paperSize(pageSizeSelect);
    model.top = points(topInput);
    model.left = points(leftInput);
    model.bottom = points(bottomInput);
    model.right = points(rightInput);
    model.rowSpace = points(rowSpaceInput);
    model.columnSpace = points(columnSpaceInput);
    return model;
}

std::vector<TPDFSheet> ZQPDFMultiplePrintWindowController::layoutSheets() const
{
    return ZQPrintLayoutSheets::multipleSheets(model(), chosenPages(), m_shownSizes);
}
