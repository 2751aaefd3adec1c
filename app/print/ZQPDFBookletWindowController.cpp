#include "print/ZQPDFBookletWindowController.h"

#include "print/ZQPrintLayoutSheets.h"
#include "shell/ZQAppStandIns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

ZQPDFBookletWindowController::ZQPDFBookletWindowController(const std::shared_ptr<TPDFDocument>& document,
                                                           const QString& documentName, QWidget* parent)
    : ZQPrintLayoutWindow(document, documentName, QStringLiteral("SaveBooklet.pdf"), QStringLiteral("Booklet.pdf"), parent)
{
    bookletSubsetSelect = addChoiceRow(appLocalizedString(QStringLiteral("Booklet Subset:")),
                                       {"Both sides", "Front side only", "Back side only"}, 0);
    sheetFromInput = addCountRow(appLocalizedString(QStringLiteral("Sheet from:")), 1, 1);
    sheetToInput = addCountRow(appLocalizedString(QStringLiteral("to:")), 1, 1);
    bindingSelect = addChoiceRow(appLocalizedString(QStringLiteral("Binding:")),
                                 {"Left", "Right", "Left (Tall)", "Right (Tall)"}, 2);
    marginInput = addLengthRow(appLocalizedString(QStringLiteral("Margin")) + QLatin1Char(':'), 10000);
    pageSizeSelect = addPaperRow(appLocalizedString(QStringLiteral("Page size:")));
    autoRotateCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Auto-rotate pages within each sheet")));
    addPageRangeRow();
    reversePageCheckbox = addCheckRow(appLocalizedString(QStringLiteral("Reverse pages")));
    addCommentsRow();
    connect(sheetFromInput, &QSpinBox::valueChanged, this, [this](int from) {
        if (sheetToInput->value() < from)
            sheetToInput->setValue(from);
    });
    connect(sheetToInput, &QSpinBox::valueChanged, this, [this](int to) {
        if (sheetFromInput->value() > to)
            sheetFromInput->setValue(to);
    });
    pageChoiceChanged();
    sheetToInput->setValue(sheetToInput->maximum());
    finishSetup(appLocalizedString(QStringLiteral("Print Booklet")));
}

void ZQPDFBookletWindowController::pageChoiceChanged()
{
    const int sheets = std::max<int>(1, int((chosenPages().size() + 3) / 4));
    const bool wasAll = sheetToInput->value() == sheetToInput->maximum();
    sheetFromInput->setMaximum(sheets);
    sheetToInput->setMaximum(sheets);
    if (wasAll)
        sheetToInput->setValue(sheets);
    layoutChanged();
}

ZQBookletParameterModel ZQPDFBookletWindowController::model() const
{
    ZQBookletParameterModel model;
    model.pageArray = chosenPages();
    const QSizeF paper = paperSize(pageSizeSelect);
    const bool tall = bindingSelect->currentIndex() >= 2;
    // The plain bindings fold a landscape sheet, the tall ones a portrait one.
    const double longer = std::max(paper.width(), paper.height()), shorter = std::min(paper.width(), paper.height());
    model.pageSize = tall ? QSizeF(shorter, longer) : QSizeF(longer, shorter);
    model.gap = points(marginInput);
    model.layoutStyle = uint64_t(bindingSelect->currentIndex());
    static const uint64_t kSides[] = {2, 0, 1};
    model.printStyle = kSides[std::clamp(bookletSubsetSelect->currentIndex(), 0, 2)];
    model.autoRotatePage = autoRotateCheckbox->isChecked();
    model.reversePages = reversePageCheckbox->isChecked();
    model.sheetFromIndex = sheetFromInput->value() - 1;
    model.sheetEndindex = sheetToInput->value();
    model.commentForms = commentForms();
    return model;
}

std::vector<TPDFSheet> ZQPDFBookletWindowController::layoutSheets() const
{
    return ZQPrintLayoutSheets::bookletSheets(model(), m_shownSizes);
}
