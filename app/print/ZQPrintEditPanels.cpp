/*
 * Builds the three print settings panels on a shared base panel: booklet, several pages per sheet,
 * and poster. A constructor first creates its controls, then adds them to the form row by row, so
 * the order of the add calls is the order on screen. It calls finishSetUp once the controls are in
 * place. The booklet and multiple panels add nothing beyond their constructors. The poster panel
 * also reacts to its Tile and Split tabs and to the unit select: the pressed state in two shared
 * tab properties decides which groups of rows are visible, and the unit select's index decides the
 * unit text.
 */
#include "print/ZQPrintEditPanels.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Character sets handed to input(). Whole counts, such as the grid of the multiple panel, use the
// first; paper sizes and the booklet's sheet range use the second.
const QString kDigits = QStringLiteral("0123456789");
const QString kDecimal = QStringLiteral("0123456789.");

// Turns literals into the list a select is filled with, in the given order. A choice's position is
// its index, so reordering the texts at a call also changes what the preselected number there
// points to.
QStringList keys(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

}  // namespace

// Creates the booklet's controls with their starting choices and then lays them out. A control
// made here but left out of the row calls would get no place in the form.
BookletPrintEditView::BookletPrintEditView(QWidget* parent)
    : ZQPrintEditPanel(QStringLiteral("Print Booklet"),
                       QStringLiteral("Booklet prints brochures and other publications that will be folded and stapled or "
                                      "bound together."),
                       parent)
{
    bookletSubsetLabel = label(QStringLiteral("Booklet Subset:"));
    bookletSubsetSelect = select(keys({"Both sides", "Front side only", "Back side only"}), 0);
    sheetFromLabel = label(QStringLiteral("Sheet from:"));
    sheetFromInput = input(QStringLiteral("1"), true, kDecimal);
    sheetToLabel = label(QStringLiteral("to:"));
    sheetToInput = input(QStringLiteral("1"), true, kDecimal);
    bindingLabel = label(QStringLiteral("Binding:"));
    // A booklet folds a landscape sheet into pages of half its width, each page at the scale
    // that fits its half; the tall bindings, on an upright sheet, make narrow strips.
    bindingSelect = select(keys({"Left", "Right", "Left (Tall)", "Right (Tall)"}), 0);
    marginLabel = label(QStringLiteral("Margin"), QStringLiteral(":"));
    marginInputNumber = numberInput(0, 10000, QStringLiteral("0"), inputNumberValueType::decimal);
    marginUnitLabel = ownerLabel("mac/body-s-regular", "comp-field/colorText-filled-nor");
    // The rows below also place the page settings heading and the unit, page range and comments
    // controls, which this constructor uses without assigning them. Keep this call ahead of those
    // rows.
    makeSharedSelects(1, 1);
    psPageSizeLabel = label(QStringLiteral("Page size:"));
    // The 1 preselects the second paper of paperOptions(), since indexes start at 0.
    psPageSizeSelect = select(paperOptions(), 1, false);
    psPageSizeWidthInput = input(QString(), false, kDecimal);
    psPageSizeHeightInput = input(QString(), false, kDecimal);
    psPageSizeUnitLabel = ownerLabel("mac/body-m-regular", "comp-field/colorText-filled-nor");
    followWidthInput(psPageSizeUnitLabel, psPageSizeWidthInput);
    autoRotateCheckbox = checkBox(QStringLiteral("Auto-rotate pages within each sheet"));
    reversePageCheckbox = checkBox(QStringLiteral("Reverse pages"));

    addRow(bookletSubsetLabel, bookletSubsetSelect);
    addRow(sheetFromLabel, {sheetFromInput, sheetToLabel, sheetToInput});
    addRow(bindingLabel, bindingSelect);
    addRow(marginLabel, {marginInputNumber, marginUnitLabel});
    // Headings take a new row after the last one and span both columns, unlike addRow, which takes
    // a caption and its field.
    form()->addWidget(pageSettingsLabel, form()->rowCount(), 0, 1, 2);
    addRow(psUnitLabel, psUnitSelect);
    addRow(psPageSizeLabel, psPageSizeSelect);
    // A null caption stands for a row without one, so the width and height continue the page size
    // row above.
    addRow(nullptr, {psPageSizeWidthInput, psPageSizeHeightInput, psPageSizeUnitLabel});
    addRow(nullptr, autoRotateCheckbox);
    addRow(pageRangeLabel, pageRangeSelect);
    addRow(nullptr, reversePageCheckbox);
    addRow(commentsLabel, commentsSelect);
    finishSetUp();
}

// Creates the controls for printing a grid of pages on a sheet, then lays them out. Where two
// numbers share a row, the second number's caption travels in the field list.
ZQPDFMultiPrintView::ZQPDFMultiPrintView(QWidget* parent)
    : ZQPrintEditPanel(QStringLiteral("Print Multiple"),
                       QStringLiteral("Multiple prints several pages on a single sheet of paper to save space and paper."),
                       parent)
{
    pagePerLabel = label(QStringLiteral("Pages per sheet:"));
    // Index 5 is "Custom", the sixth entry, so the panel opens on the two inputs below. Their
    // starting texts give 2 lines by 2 columns, or 4 pages per sheet. Inserting an entry before
    // "Custom" means changing this index too.
    pagePerSelect = select(keys({"2", "4", "6", "9", "16", "Custom"}), 5, false);
    pagePerLineInput = input(QStringLiteral("2"), true, kDigits);
    pagePerColumnInput = input(QStringLiteral("2"), true, kDigits);
    gridLimitLabel = ownerLabel("mac/body-xs-regular", "colorText/2");
    // The object name lets Qt find this label by name, for example with findChild. No text is
    // given to it here.
    gridLimitLabel->setObjectName(QStringLiteral("gridLimitLabel"));
    pageOrderLabel = label(QStringLiteral("Page order:"));
    pageOrderSelect = select(keys({"Horizontal", "Horizontal Reversed", "Vertical", "Vertical Reversed"}), 0);
    printPageBorderBox = checkBox(QStringLiteral("Print page border"));
    makeSharedSelects(0, 1);
    psPageSizeLabel = label(QStringLiteral("Page size:"));
    psPageSizeSelect = select(paperOptions(), 1, false);
    psPageSizeWidthInput = input(QString(), false, kDecimal);
    psPageSizeHeightInput = input(QString(), false, kDecimal);
    psPageSizeUnitLabel = ownerLabel("mac/body-m-regular", "comp-field/colorText-filled-nor");
    psMarginLabel = label(QStringLiteral("Margin"), QStringLiteral(":"), "mac/body-m-regular", "comp-form/colorText-label");
    psMarginTopLabel = label(QStringLiteral("Top"), QStringLiteral(":"));
    psMarginBottomLabel = label(QStringLiteral("Bottom"), QStringLiteral(":"));
    psMarginLeftLabel = label(QStringLiteral("Left"), QStringLiteral(":"));
    psMarginRightLabel = label(QStringLiteral("Right"), QStringLiteral(":"));
    psSpacingLabel = label(QStringLiteral("Spacing"), QStringLiteral(":"), "mac/body-m-regular", "comp-form/colorText-label");
    psLineSpacingLabel = label(QStringLiteral("Line spacing"), QStringLiteral(":"));
    psColumnSpacingLabel = label(QStringLiteral("Column spacing"), QStringLiteral(":"));
    // The two spacings and four margins share one range, 0 to 10000 with decimals, and start at 1.
    psLineSpacingInput = numberInput(0, 10000, QStringLiteral("1"), inputNumberValueType::decimal);
    psColumnSpacingInput = numberInput(0, 10000, QStringLiteral("1"), inputNumberValueType::decimal);
    psMarginTopInput = numberInput(0, 10000, QStringLiteral("1"), inputNumberValueType::decimal);
    psMarginBottomInput = numberInput(0, 10000, QStringLiteral("1"), inputNumberValueType::decimal);
    psMarginLeftInput = numberInput(0, 10000, QStringLiteral("1"), inputNumberValueType::decimal);
    psMarginRightInput = numberInput(0, 10000, QStringLiteral("1"), inputNumberValueType::decimal);
    orientationLabel = label(QStringLiteral("Orientation:"), QString(), "mac/body-s-regular", "comp-form/colorText-label");
    portraitRadio = radio(QStringLiteral("Portrait"), true);
    landscapeRadio = radio(QStringLiteral("Landscape"), false);
    // Both radios have to exist before they can be paired; they start with Portrait on and
    // Landscape off.
    pairRadios(portraitRadio, landscapeRadio);
    autoRotateCheckbox = checkBox(QStringLiteral("Auto-rotate pages within each sheet"));
    reversePageCheckbox = checkBox(QStringLiteral("Reverse pages"));

    addRow(pagePerLabel, {pagePerSelect, pagePerLineInput, pagePerColumnInput});
    addRow(nullptr, gridLimitLabel);
    addRow(pageOrderLabel, pageOrderSelect);
    addRow(nullptr, printPageBorderBox);
    form()->addWidget(pageSettingsLabel, form()->rowCount(), 0, 1, 2);
    addRow(psUnitLabel, psUnitSelect);
    addRow(psPageSizeLabel, psPageSizeSelect);
    addRow(nullptr, {psPageSizeWidthInput, psPageSizeHeightInput, psPageSizeUnitLabel});
    form()->addWidget(psMarginLabel, form()->rowCount(), 0, 1, 2);
    // Top is the row's caption, while Bottom is an ordinary item between the two inputs. Left and
    // Right, and the two spacings, are arranged the same way.
    addRow(psMarginTopLabel, {psMarginTopInput, psMarginBottomLabel, psMarginBottomInput});
    addRow(psMarginLeftLabel, {psMarginLeftInput, psMarginRightLabel, psMarginRightInput});
    form()->addWidget(psSpacingLabel, form()->rowCount(), 0, 1, 2);
    addRow(psLineSpacingLabel, {psLineSpacingInput, psColumnSpacingLabel, psColumnSpacingInput});
    addRow(orientationLabel, {portraitRadio, landscapeRadio});
    addRow(nullptr, autoRotateCheckbox);
    addRow(pageRangeLabel, pageRangeSelect);
    addRow(nullptr, reversePageCheckbox);
    addRow(commentsLabel, commentsSelect);
    finishSetUp();
}

// Creates the controls of both poster methods at once and lays them out; switching tabs later
// changes visibility and builds nothing anew. The tab properties come first because isSplit,
// tabChanged and refreshOwn dereference them.
PosterPrintEditView::PosterPrintEditView(QWidget* parent)
    : ZQPrintEditPanel(QStringLiteral("Print Poster"),
                       QStringLiteral("Poster prints a large document across multiple pages that can be joined together to "
                                      "form a full-size poster."),
                       parent)
{
    // Tile starts pressed and Split normal, so isSplit is false when the panel opens.
    tileTabProperty = std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::pressed,
                                                              false, appLocalizedString(QStringLiteral("Tile")), QString());
    splitTabProperty = std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::normal,
                                                               false, appLocalizedString(QStringLiteral("Split")), QString());
    scaleValueLabel = ownerLabel("mac/body-xs-regular", "colorText/2");
    // The strip gets its two items and its delegate in refreshOwn, not here.
    headerTabs = new ComponentTabs(this);
    headerTabs->setFixedHeight(32);
    tileScaleLabel = label(QStringLiteral("Tile Scale:"));
    tileScaleInput = numberInput(0, 400, QStringLiteral("100"), inputNumberValueType::integer);
    tileScaleUnitLabel = label(QStringLiteral("%"));
    overlapLabel = label(QStringLiteral("Overlap:"));
    overlapInput = numberInput(0, 50, QStringLiteral("0"), inputNumberValueType::integer);
    overlapUnitLabel = ownerLabel("mac/body-s-regular", "comp-field/colorText-filled-nor");
    cutMarksBox = checkBox(QStringLiteral("Cut Marks"));
    labelsBox = checkBox(QStringLiteral("Label"));
    // No character set is passed, as the label is free text rather than a number.
    labelsInput = input(QString(), true, std::nullopt);
    labelsInput->setFixedWidth(180);
    makeSharedSelects(1, 0);
    pageSizeLabel = label(QStringLiteral("Page size:"));
    pageSizeSelect = select(paperOptions(), 1, false);
    pageSizeWidthInput = input(QString(), false, kDecimal, true);
    pageSizeHeightInput = input(QString(), false, kDecimal, true);
    pageSizeUnitLabel = ownerLabel("mac/body-m-regular", "comp-field/colorText-filled-nor");
    splitPageSizeLabel = label(QStringLiteral("Page size:"));
    // "Actual Size" goes in front of the papers, so a paper's index here is one higher than in
    // pageSizeSelect: the paper at index 1 there is at index 2 here. Code that maps an index to a
    // paper has to allow for this.
    splitPageSizeSelect = select(QStringList{QStringLiteral("Actual Size")} + paperOptions(), 0, false);
    splitPageSizeWidthInput = input(QString(), false, kDecimal, true);
    splitPageSizeHeightInput = input(QString(), false, kDecimal, true);
    splitPageSizeUnitLabel = ownerLabel("mac/body-m-regular", "comp-field/colorText-filled-nor");
    followWidthInput(pageSizeUnitLabel, pageSizeWidthInput);
    followWidthInput(splitPageSizeUnitLabel, splitPageSizeWidthInput);
    orientationLabel = label(QStringLiteral("Orientation:"), QString(), "mac/body-s-regular", "comp-form/colorText-label");
    orientationPortaitRadio = radio(QStringLiteral("Portrait"), true);
    orientationLandscapeRadio = radio(QStringLiteral("Landscape"), false);
    pairRadios(orientationPortaitRadio, orientationLandscapeRadio);
    reversePageBox = checkBox(QStringLiteral("Reverse pages"));
    splitTitleLabel = label(QStringLiteral("Pages per sheet:"));
    splitSelect = select(keys({"2", "4", "6", "9", "16", "Custom"}), 5, false);
    splitLineCountInput = input(QStringLiteral("2"), true, std::nullopt);
    splitColumnCountInput = input(QStringLiteral("2"), true, std::nullopt);

    form()->addWidget(headerTabs, form()->rowCount(), 0, 1, 2);
    // The returned boxes are kept for the rows that belong to one tab, because tabChanged shows
    // and hides them. The overlap and cut mark rows serve both tabs, so their boxes are not
    // stored.
    tileInfoView = group({tileScaleLabel, tileScaleInput, tileScaleUnitLabel});
    splitBox = group({splitTitleLabel, splitSelect, splitLineCountInput, splitColumnCountInput});
    group({overlapLabel, overlapInput, overlapUnitLabel});
    group({cutMarksBox, labelsBox, labelsInput});
    form()->addWidget(pageSettingsLabel, form()->rowCount(), 0, 1, 2);
    addRow(psUnitLabel, psUnitSelect);
    pageSizeView = group({pageSizeLabel, pageSizeSelect, pageSizeWidthInput, pageSizeHeightInput, pageSizeUnitLabel});
    splitPageSizeView = group({splitPageSizeLabel, splitPageSizeSelect, splitPageSizeWidthInput, splitPageSizeHeightInput,
                               splitPageSizeUnitLabel});
    addRow(orientationLabel, {orientationPortaitRadio, orientationLandscapeRadio});
    addRow(pageRangeLabel, pageRangeSelect);
    addRow(nullptr, reversePageBox);
    addRow(commentsLabel, commentsSelect);
    finishSetUp();
    // The scale read-out sits beside the size read-out under the preview.
    previewCaptionRow()->insertWidget(1, scaleValueLabel);
    // Comes last because it needs the four stored boxes; it hides the Split rows for the initial
    // Tile tab.
    tabChanged();
}

// Puts the parts side by side in a new box that spans both form columns, and returns the box. The
// parts become children of the box, so hiding it hides them together, caption included. The box
// itself belongs to the panel.
QWidget* PosterPrintEditView::group(std::initializer_list<QWidget*> parts)
{
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    for (QWidget* part : parts) {
        part->setParent(box);
        line->addWidget(part);
    }
    // The stretch takes the spare width, which keeps the parts packed to the left.
    line->addStretch(1);
    form()->addWidget(box, form()->rowCount(), 0, 1, 2);
    return box;
}

// Looks at the Split property alone, so a state with neither tab pressed counts as Tile.
bool PosterPrintEditView::isSplit() const
{
    return splitTabProperty->state == ComponentState::pressed;
}

// Works from the index, not the shown text, so a change of language does not affect it. Index 0
// gives "cm", 1 or a negative index "mm", and anything higher "inch". The result is a key that
// callers pass through appLocalizedString.
QString PosterPrintEditView::unitKey() const
{
    const int index = psUnitSelect->indexOfSelect();
    return index == 0 ? QStringLiteral("cm") : index == 1 || index < 0 ? QStringLiteral("mm") : QStringLiteral("inch");
}

void PosterPrintEditView::tabChanged()
{
    // With neither tab pressed the boxes keep their present visibility; the unit label is still
    // updated.
    if (tileTabProperty->state == ComponentState::pressed || splitTabProperty->state == ComponentState::pressed) {
        const bool split = isSplit();
        tileInfoView->setVisible(!split);
        pageSizeView->setVisible(!split);
        splitBox->setVisible(split);
        splitPageSizeView->setVisible(split);
    }
    updateUnitLabel();
}

// Writes the titles and units again in the current language. The same two property objects are
// refilled rather than replaced, because componentTabsDidSelected recognises a tab by comparing
// pointers.
void PosterPrintEditView::refreshOwn()
{
    tileTabProperty->title = appLocalizedString(QStringLiteral("Tile"));
    splitTabProperty->title = appLocalizedString(QStringLiteral("Split"));
    headerTabs->updateItemProperty({tileTabProperty, splitTabProperty});
    headerTabs->delegate = this;
    for (QLabel* unit : {overlapUnitLabel, pageSizeUnitLabel, splitPageSizeUnitLabel})
        unit->setText(appLocalizedString(unitKey()));
}

// Moves the pressed state to the chosen tab. The states must change first, since tabChanged reads
// them through isSplit, and the signal goes out last so that listeners find the right groups
// showing. A tab that is neither of the two leaves the states alone, yet the refresh and the
// signal still happen.
void PosterPrintEditView::componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> tab)
{
    if (tab == tileTabProperty || tab == splitTabProperty) {
        tileTabProperty->state = tab == tileTabProperty ? ComponentState::pressed : ComponentState::normal;
        splitTabProperty->state = tab == splitTabProperty ? ComponentState::pressed : ComponentState::normal;
    }
    headerTabs->refreshItems();
    tabChanged();
    emit tabUpdated(tabs);
}

// Handles the unit select here, then passes the event for any non-null select on to the base
// class.
void PosterPrintEditView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                           std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!select)
        return;
    if (select == psUnitSelect) {
        for (QLabel* unit : {overlapUnitLabel, pageSizeUnitLabel, splitPageSizeUnitLabel})
            unit->setText(appLocalizedString(unitKey()));
        // The overlap is a bare number with no unit of its own: a 5 entered as mm would otherwise
        // stand there as 5 inch. It is reset, not converted, and this happens before the base
        // class handles the change.
        overlapInput->properties()->text = QStringLiteral("0");
        overlapInput->reloadData();
    }
    ZQPrintEditPanel::componentSelectDidSelectWithView(select, item);
}
