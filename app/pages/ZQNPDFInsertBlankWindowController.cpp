/*
 * Runs the sheet that asks for the size, direction and place of a blank page. The document and
 * selection must be set before the content is built, because the reference page taken from them
 * decides the starting direction and the "Current Size" text. While the user edits, the direction
 * buttons and the two size fields are kept in step with each other. Insert converts the chosen
 * size to points, orders its sides by the direction and passes index, width and height to the
 * callback; the document itself is not changed here. Note that verticalRadioButton stands for
 * landscape and horizontalRadioButton for portrait.
 */
#include "pages/ZQNPDFInsertBlankWindowController.h"

#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQPaperSizes.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQTextEnumerations.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// A typed length: a decimal number in the user's locale, else 0.
double lengthOf(const QString& text)
{
    // The 0 for text that is no number matters later: insertButtonClicked() refuses it as a custom
    // size.
    return localNumberFromText(text).value_or(0);
}

// Millimetres as the window shows them, rounded to the decimals shown.
double millimetreText(double millimetres)
{
    return ZQPaperSizes::roundedLength(millimetres, millimetres);
}

}  // namespace

ZQNPDFInsertBlankWindowController::ZQNPDFInsertBlankWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
}

ZQNPDFInsertBlankWindowController::~ZQNPDFInsertBlankWindowController() = default;

QSizeF ZQNPDFInsertBlankWindowController::referenceMillimetres() const
{
    // The last selected page is the reference, or the first page when nothing is selected.
    const uint64_t index = selectionIndexPaths.empty() ? 0 : uint64_t(std::max<int64_t>(0, *selectionIndexPaths.rbegin()));
    const auto page = orgDocument ? orgDocument->pageAtIndex(index) : nullptr;
    if (!page)
        return QSizeF(0, 0);
    const QSizeF points = page->boundsForBox(TPDFDisplayBox(0)).size();
    // A quarter turn swaps the sides as the reader sees them. Each axis has its own A4-based
    // factor: 595 by 842 points give exactly 210 by 297 mm upright, but about 297.2 by 209.9 mm
    // when turned.
    if (page->rotation() % 180 != 0)
        return QSizeF(points.height() / 595 * 210, points.width() / 842 * 297);
    return QSizeF(points.width() / 595 * 210, points.height() / 842 * 297);
}

void ZQNPDFInsertBlankWindowController::initContentView()
{
    auto* grid = ZQNInsertSheet::contentGrid(window());
    QWidget* content = grid->parentWidget();
    QHBoxLayout* buttons = ZQNInsertSheet::buttonRow(cancelButton, insertButton);
    titleLabel = ZQNInsertSheet::heading();
    sizeLabel = new QLabel;
    currentRadioButton = new QRadioButton;
    standardRadioButton = new QRadioButton;
    standardSelect = new QComboBox;
    customizationRadioButton = new QRadioButton;
    widthInput = new QLineEdit(QStringLiteral("210"));
    heightInput = new QLineEdit(QStringLiteral("297"));
    unitSelect = new QComboBox;
    unitSelect->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("in")});
    directionLabel = new QLabel;
    verticalRadioButton = new QRadioButton;
    horizontalRadioButton = new QRadioButton;
    position = new ZQNInsertPositionRow;

    // Only digits and a point can be typed into the size fields.
    for (QLineEdit* field : {widthInput, heightInput}) {
        // In a locale with a decimal comma the comma is allowed beside the point. The pattern
        // limits the characters and not their arrangement, so "1..2" can be typed and is left to
        // lengthOf().
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.%1]*").arg(QRegularExpression::escape(QLocale().decimalPoint()))), field));
        field->setPlaceholderText(field->text());
        field->setEnabled(false);
        // textEdited comes from typing and not from setText(), so the swaps in directionChanged()
        // and the conversions in unitChanged() do not run sizeTyped() again.
        connect(field, &QLineEdit::textEdited, this, [this, field] { sizeTyped(field); });
    }
    standardSelect->setEnabled(false);
    unitSelect->setEnabled(false);
    currentRadioButton->setChecked(true);
    horizontalRadioButton->setChecked(true);

    // The radio buttons end up under one parent, where they would all exclude each other. Two
    // groups let one size and one direction be checked at the same time.
    auto* sizeGroup = new QButtonGroup(content);
    for (QRadioButton* radio : {currentRadioButton, standardRadioButton, customizationRadioButton})
        sizeGroup->addButton(radio);
    connect(sizeGroup, &QButtonGroup::buttonClicked, this, [this] { sizeKindChanged(); });
    auto* directionGroup = new QButtonGroup(content);
    for (QRadioButton* radio : {verticalRadioButton, horizontalRadioButton})
        directionGroup->addButton(radio);
    connect(directionGroup, &QButtonGroup::buttonClicked, this, [this] { directionChanged(); });
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so the reset in
    // windowDidLoad() converts nothing.
    connect(unitSelect, &QComboBox::activated, this, [this] { unitChanged(); });
    connect(insertButton, &QPushButton::clicked, this, [this] { insertButtonClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });

    grid->addWidget(titleLabel, 0, 0, 1, 4);
    grid->addWidget(sizeLabel, 1, 0, 1, 4);
    grid->addWidget(currentRadioButton, 2, 0, 1, 4);
    grid->addWidget(standardRadioButton, 3, 0);
    grid->addWidget(standardSelect, 3, 1, 1, 3);
    grid->addWidget(customizationRadioButton, 4, 0);
    grid->addWidget(widthInput, 4, 1);
    grid->addWidget(heightInput, 4, 2);
    grid->addWidget(unitSelect, 4, 3);
    grid->addWidget(directionLabel, 5, 0, 1, 4);
    grid->addWidget(verticalRadioButton, 6, 0, 1, 2);
    grid->addWidget(horizontalRadioButton, 6, 2, 1, 2);
    grid->addWidget(position, 7, 0, 1, 4);
    grid->addLayout(buttons, 8, 0, 1, 4);
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Insert Blank Page")));

    // A reference page that shows wider than high makes the new page landscape too.
    const QSizeF reference = referenceMillimetres();
    if (reference.height() < reference.width()) {
        verticalRadioButton->setChecked(true);
        // setChecked() does not emit buttonClicked, so the fields have to be swapped by a direct
        // call: 210 by 297 becomes 297 by 210.
        directionChanged();
    }
}

void ZQNPDFInsertBlankWindowController::updateUILanguage()
{
    titleLabel->setText(appLocalizedString(QStringLiteral("Insert Blank Page")));
    sizeLabel->setText(appLocalizedString(QStringLiteral("Page Size")));
    const QSizeF reference = referenceMillimetres();
    currentRadioButton->setText(QStringLiteral("%1(%2 x %3mm)")
                                    .arg(appLocalizedString(QStringLiteral("Current Size")),
                                         ZQNPageSizeTool::conversionWithUnit(QStringLiteral("mm"), reference.width()),
                                         ZQNPageSizeTool::conversionWithUnit(QStringLiteral("mm"), reference.height())));
    standardRadioButton->setText(appLocalizedString(QStringLiteral("Standard")));
    customizationRadioButton->setText(appLocalizedString(QStringLiteral("Custom")));
    directionLabel->setText(appLocalizedString(QStringLiteral("Direction")));
    verticalRadioButton->setText(appLocalizedString(QStringLiteral("Landscape pages")));
    horizontalRadioButton->setText(appLocalizedString(QStringLiteral("Portrait pages")));
    // clear() drops the selection, so the index is saved and put back around the refill. On the
    // first call the list is empty, the index is -1, and the second entry is chosen.
    const int standard = standardSelect->currentIndex();
    standardSelect->clear();
    standardSelect->addItems(ZQNPageSizeTool::paperSize());
    standardSelect->setCurrentIndex(standard < 0 ? 1 : standard);
    position->updateUILanguage();
    cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    insertButton->setText(appLocalizedString(QStringLiteral("Insert")));
}

void ZQNPDFInsertBlankWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    unitSelect->setCurrentIndex(0);
    standardSelect->setCurrentIndex(1);
    // Without a document the page count is 0, which holds the insert index at 0.
    position->reload(orgDocument ? int64_t(orgDocument->pageCount()) : 0, selectionIndexPaths);
}

// Disabled fields keep their contents, so a user who returns to "Custom" finds the earlier numbers
// and unit again.
void ZQNPDFInsertBlankWindowController::sizeKindChanged()
{
    standardSelect->setEnabled(standardRadioButton->isChecked());
    const bool custom = customizationRadioButton->isChecked();
    widthInput->setEnabled(custom);
    heightInput->setEnabled(custom);
    unitSelect->setEnabled(custom);
}

void ZQNPDFInsertBlankWindowController::directionChanged()
{
    const double w = lengthOf(widthInput->text());
    const double h = lengthOf(heightInput->text());
    // Swaps when the sides contradict the chosen direction; equal sides stay put. The texts are
    // exchanged rather than the parsed numbers, so they remain exactly as typed.
    if ((verticalRadioButton->isChecked() && h > w) || (horizontalRadioButton->isChecked() && w > h)) {
        const QString width = widthInput->text();
        widthInput->setText(heightInput->text());
        heightInput->setText(width);
    }
}

void ZQNPDFInsertBlankWindowController::sizeTyped(QLineEdit* field)
{
    const double w = lengthOf(widthInput->text());
    const double h = lengthOf(heightInput->text());
    // The direction follows the typed size, because Insert reorders the sides by direction: with
    // "Portrait" still checked, 300 by 297 would come out as 297 by 300. For equal sides the
    // edited field decides: 200 by 200 becomes portrait after typing the width and landscape after
    // typing the height.
    const bool landscape = field == widthInput ? w > h : !(h > w);
    verticalRadioButton->setChecked(landscape);
    horizontalRadioButton->setChecked(!landscape);
}

void ZQNPDFInsertBlankWindowController::unitChanged()
{
    const QString unit = unitSelect->currentText().isEmpty() ? QStringLiteral("mm") : unitSelect->currentText();
    // lastUnitString must name the unit the fields are in at this moment, so it is updated after
    // both conversions. From mm to cm, 210 turns into 21; updating it first would convert cm to cm
    // and leave 210.
    for (QLineEdit* field : {widthInput, heightInput})
        field->setText(ZQNPageSizeTool::conversionWith(unit, lastUnitString, lengthOf(field->text())));
    lastUnitString = unit;
}

bool ZQNPDFInsertBlankWindowController::insertButtonClicked()
{
    // Taking the focus away ends an edit in progress, so the page number field settles its text
    // before insertIndex() reads it.
    if (QWidget* focus = window()->focusWidget())
        focus->clearFocus();
    QSizeF millimetres;
    if (currentRadioButton->isChecked()) {
        const QSizeF reference = referenceMillimetres();
        millimetres = QSizeF(millimetreText(reference.width()), millimetreText(reference.height()));
    } else if (standardRadioButton->isChecked()) {
        const QString name = standardSelect->currentText().isEmpty() ? ZQNPageSizeTool::a4Name()
                                                                     : standardSelect->currentText();
        const QSizeF paper = ZQNPageSizeTool::getPaperSizeWithPaperName(name);
        millimetres = QSizeF(millimetreText(paper.width()), millimetreText(paper.height()));
    } else {
        const QString unit = unitSelect->currentText().isEmpty() ? QStringLiteral("mm") : unitSelect->currentText();
        const auto millimetresOf = [&unit](const QLineEdit* input) {
            const double typed = lengthOf(input->text());
            // The target unit comes first and the field's unit second. 21 cm gives 210 mm, and 8.5
            // in gives 215.9 mm before rounding.
            return ZQPaperSizes::roundedLength(ZQPaperSizes::convertedLength(QStringLiteral("mm"), unit, typed), typed);
        };
        const double w = millimetresOf(widthInput);
        const double h = millimetresOf(heightInput);
        // Written as a negated comparison so that a NaN is refused along with zero. Returning
        // false leaves the sheet open with the input intact, and the callback has not run.
        if (!(w > 0) || !(h > 0)) {
            ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("Please enter the correct size.")),
                                  QString(), {appLocalizedString(QStringLiteral("OK"))});
            return false;
        }
        millimetres = QSizeF(w, h);
    }
    QSizeF points = ZQPaperSizes::millimetresToPoints(millimetres);
    // The direction applies to all three kinds of size, "Current Size" included. A4 is about 595
    // by 842 points; landscape puts the larger side first and gives about 842 by 595.
    const double larger = std::max(points.width(), points.height());
    const double smaller = std::min(points.width(), points.height());
    if (verticalRadioButton->isChecked())
        points = QSizeF(larger, smaller);
    else if (horizontalRadioButton->isChecked())
        points = QSizeF(smaller, larger);
    // The position is read and handed over before the sheet ends, while its controls are still in
    // use.
    if (callback)
        callback(position->insertIndex(), points.width(), points.height());
    endOwnSheet();
    return true;
}

// Ends the sheet without running the callback, so the caller gets no index or size to act on.
void ZQNPDFInsertBlankWindowController::cancelButtonClicked()
{
    endOwnSheet();
}
