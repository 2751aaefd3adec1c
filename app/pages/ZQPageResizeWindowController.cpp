/*
 * Lets the user pick a paper or custom size, a direction and a set of pages, then passes them to
 * the ZQPageResize functions. initContentView() builds bare controls, setupUI() gives them texts,
 * styles and the unit menu and runs again on theme or language changes, and initData() derives the
 * state from the selected pages. Clicks and edits change member variables or input texts, and
 * reloadData() then copies that state into the controls. Confirming checks a custom size, works
 * out pages and millimetres, resizes through the page view and closes the sheet after a short
 * delay.
 */
#include "pages/ZQPageResizeWindowController.h"

#include "pages/ZQPageResize.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQNFileAttribute.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/CustomAlertView.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

using namespace ZQPageResize;

struct UnitRow {
    // Serves twice: localized it is the menu text, and untranslated it is the item's identifier.
    // The lookup needs the exact string, odd spacing included.
    const char* key;
    ::pageSizeUnit unit;
};
// The unit menu, in its order; the first key ends with a space.
constexpr UnitRow kUnitRows[] = {
    {"Points (pt) ", ::pageSizeUnit::pt},
    {"Picas (p)", ::pageSizeUnit::p},
    {"Millimeters (mm)", ::pageSizeUnit::mm},
    {"Centimeter(cm)", ::pageSizeUnit::cm},
    {"Inches (in)", ::pageSizeUnit::inch},
};

// Finds the unit's row in kUnitRows, which is also its row in the unit menu: cm gives 3. A unit
// missing from the table falls back to 2, the millimetre row, so reordering the table means
// changing that number too.
int unitIndex(::pageSizeUnit unit)
{
    for (int i = 0; i < int(std::size(kUnitRows)); ++i)
        if (kUnitRows[i].unit == unit)
            return i;
    return 2;
}

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

std::shared_ptr<ComponentMenuitemProperty> menuItem(const QString& text, const QString& identifier)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, text, identifier,
                                                       QVariant());
}

ComponentRadio* makeRadio(QWidget* parent)
{
    auto* radio = new ComponentRadio(parent);
    radio->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                     false, QString(), componentCheckboxType::unselected));
    // Set, so that applying the record sizes the radio to its title.
    radio->widthConstraint = 0;
    radio->setFixedHeight(22);
    return radio;
}

ComponentInput* makeInput(QWidget* parent)
{
    auto* input = new ComponentInput(parent);
    input->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    input->setFixedHeight(28);
    return input;
}

ComponentSelect* makeSelect(QWidget* parent)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QString(), std::nullopt, std::nullopt));
    select->setFixedHeight(28);
    return select;
}

ComponentButton* makeButton(QWidget* parent, componentButtonType type)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal,
                                                                    false, false, false, false, QString(), std::nullopt,
                                                                    false, QString()));
    button->setFixedSize(88, 32);
    return button;
}

// The page chooser of the document, unlocked with the document's password.
ZQNFileAttribute pagesOf(const std::shared_ptr<TPDFDocument>& document, int64_t type)
{
    ZQNFileAttribute attribute;
    attribute.pdfDocument = document;
    attribute.password = document->password();
    attribute.pagesType = type;
    return attribute;
}

// Without a value for enabled, the disabled flag keeps its current setting. reloadData() relies on
// this for the radios that are not tied to the page count.
void setRadio(ComponentRadio* radio, bool selected, std::optional<bool> enabled = std::nullopt)
{
    auto& p = *radio->properties();
    p.checkboxType = selected ? componentCheckboxType::selected : componentCheckboxType::unselected;
    if (enabled)
        p.isDisabled = !*enabled;
    radio->reloadData();
}

// Disabled and editable are separate flags. The size inputs change both together; the range input
// passes no editable value and keeps the one it was made with.
void setInputEnabled(ComponentInput* input, bool enabled, std::optional<bool> editable = std::nullopt)
{
    auto& p = *input->properties();
    p.isDisabled = !enabled;
    if (editable)
        p.creatable = *editable;
    input->reloadData();
}

}  // namespace

ZQPageResizeWindowController::ZQPageResizeWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQPageResizeWindowController::~ZQPageResizeWindowController() = default;

void ZQPageResizeWindowController::initContentView()
{
    // The controls go into the base window's content view when there is one, otherwise straight
    // into the window. resizePages() makes the same choice, so its veil covers the same area.
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    titleLabel = new QLabel(host);
    pagesizeView = new QWidget(host);
    pagesizeLabel = new QLabel(pagesizeView);
    pagesizeUnitSelect = makeSelect(pagesizeView);
    fixedSizeRadio = makeRadio(pagesizeView);
    fixedSizeSelect = makeSelect(pagesizeView);
    customSizeRadio = makeRadio(pagesizeView);
    customSizeWidthInput = makeInput(pagesizeView);
    customSizeHeightInput = makeInput(pagesizeView);
    auto* size = new QGridLayout(pagesizeView);
    size->setContentsMargins(0, 0, 0, 0);
    size->addWidget(pagesizeLabel, 0, 0);
    // Spans the three columns that hold width, "x" and height further down, so the select lines up
    // with the right edge of the height input.
    size->addWidget(pagesizeUnitSelect, 0, 1, 1, 3, Qt::AlignRight);
    size->addWidget(fixedSizeRadio, 1, 0);
    size->addWidget(fixedSizeSelect, 1, 1, 1, 3);
    size->addWidget(customSizeRadio, 2, 0);
    size->addWidget(customSizeWidthInput, 2, 1);
    size->addWidget(new QLabel(QStringLiteral("x"), pagesizeView), 2, 2);
    size->addWidget(customSizeHeightInput, 2, 3);
    size->setColumnStretch(1, 1);
    size->setColumnStretch(3, 1);

    directionView = new QWidget(host);
    directionLabel = new QLabel(directionView);
    directionVerticalRadio = makeRadio(directionView);
    directionHorizontalRadio = makeRadio(directionView);
    auto* direction = new QGridLayout(directionView);
    direction->setContentsMargins(0, 0, 0, 0);
    direction->addWidget(directionLabel, 0, 0, 1, 2);
    direction->addWidget(directionVerticalRadio, 1, 0);
    direction->addWidget(directionHorizontalRadio, 1, 1);

    pagerangeView = new QWidget(host);
    pageRangeLabel = new QLabel(pagerangeView);
    allPagesRadio = makeRadio(pagerangeView);
    oddPagesRadio = makeRadio(pagerangeView);
    evenPagesRadio = makeRadio(pagerangeView);
    customRangeRadio = makeRadio(pagerangeView);
    customRangeInput = makeInput(pagerangeView);
    pageCountLabel = new QLabel(pagerangeView);
    auto* range = new QGridLayout(pagerangeView);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(pageRangeLabel, 0, 0, 1, 3);
    range->addWidget(allPagesRadio, 1, 0);
    range->addWidget(oddPagesRadio, 1, 1);
    range->addWidget(evenPagesRadio, 1, 2);
    range->addWidget(customRangeRadio, 2, 0);
    range->addWidget(customRangeInput, 2, 1);
    range->addWidget(pageCountLabel, 2, 2);

    cancelButton = makeButton(host, componentButtonType::default_);
    confirmButton = makeButton(host, componentButtonType::primary);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(confirmButton);

    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(pagesizeView, 1, 0);
    grid->addWidget(directionView, 2, 0);
    grid->addWidget(pagerangeView, 3, 0);
    grid->addLayout(buttons, 4, 0);
    host->setMinimumWidth(460);

    // The callbacks hold a QPointer, which turns null when the controller is destroyed, so a click
    // delivered after that does nothing.
    QPointer<ZQPageResizeWindowController> self = this;
    for (ComponentRadio* radio : {fixedSizeRadio, customSizeRadio, directionVerticalRadio, directionHorizontalRadio,
                                  allPagesRadio, oddPagesRadio, evenPagesRadio, customRangeRadio})
        radio->setTarget(this, [self](ComponentRadio* sender) {
            if (self)
                self->checkBoxClicked(sender);
        });
    for (ComponentButton* button : {cancelButton, confirmButton})
        button->setTarget(this, [self](ComponentButton* sender) {
            if (self)
                self->componentButtonClicked(sender);
        });
}

void ZQPageResizeWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    pageSizeUnit = ::pageSizeUnit::mm;
    setupUI();
}

void ZQPageResizeWindowController::updateUIThemeColor()
{
    setupUI();
}

void ZQPageResizeWindowController::updateUILanguage()
{
    setupUI();
}

void ZQPageResizeWindowController::setupUI()
{
    // Theme and language updates also come here and may do so before initContentView() has made
    // the controls. titleLabel is created first there and stands in for all of them.
    if (!titleLabel)
        return;
    window()->setWindowTitle(localized("Page Size Settings"));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    titleLabel->setText(localized("Page Size Settings"));
    for (auto [label, text] : {std::pair{pagesizeLabel, "Page Size"}, std::pair{directionLabel, "Direction"},
                               std::pair{pageRangeLabel, "Page Range"}}) {
        styleThemeLabel(label, "mac/body-s-medium", "colorText/2");
        label->setText(localized(text));
    }

    pagesizeUnitSelect->delegate = this;
    MenuItems units;
    // The items must keep the table's order, because a choice is mapped back to its unit by its
    // position in the menu.
    for (const UnitRow& row : kUnitRows)
        units.append(menuItem(localized(row.key), QString::fromUtf8(row.key)));
    pagesizeUnitSelect->updateMenuItemsArr(units);
    pagesizeUnitSelect->reloadData();
    fixedSizeSelect->delegate = this;

    const std::pair<ComponentRadio*, const char*> radios[] = {
        {fixedSizeRadio, "Fixed Size"},           {customSizeRadio, "Custom Size"},
        {directionVerticalRadio, "Vertical Page"}, {directionHorizontalRadio, "Horizontal Page"},
        {allPagesRadio, "All Pages"},             {oddPagesRadio, "Odd Pages Only"},
        {evenPagesRadio, "Even Pages Only"},      {customRangeRadio, "Custom Range"},
    };
    for (auto [radio, text] : radios) {
        radio->properties()->text = localized(text);
        radio->configProperty(true);
    }
    for (ComponentInput* input : {customSizeWidthInput, customSizeHeightInput}) {
        // Taken from the state instead of a fixed value, so a theme or language change while the
        // sheet is in use keeps the inputs as they were.
        input->properties()->isDisabled = !isCustomSize;
        input->properties()->regexString = localNumberCharacters();
        input->delegate = this;
        input->configProperty(true);
    }
    customRangeInput->properties()->placeholder = localized("e.g. 1,3-5,10");
    customRangeInput->properties()->regexString = QStringLiteral("0123456789,-");
    customRangeInput->delegate = this;
    customRangeInput->configProperty(true);
    styleThemeLabel(pageCountLabel, "mac/body-s-regular", "comp-field/colorText-filled-nor");

    // The last column is the shortcut: Escape cancels and Return confirms.
    const std::tuple<ComponentButton*, componentButtonType, const char*, const char*> buttons[] = {
        {cancelButton, componentButtonType::default_, "Cancel", "\x1b"},
        {confirmButton, componentButtonType::primary, "OK", "\r"},
    };
    for (auto [button, type, text, key] : buttons) {
        auto& p = *button->properties();
        p.type = type;
        p.state = ComponentState::normal;
        p.isDisabled = false;
        p.buttonText = localized(text);
        p.keepPressState = false;
        button->configProperty(true);
        button->setKeyEquivalent(QString::fromLatin1(key));
    }
}

// Turns zero-based indexes into page numbers, so items 0, 2 and 4 give 1, 3, 5. The set is sorted,
// so the list is ascending, which initData() needs when it compares it with the odd and even
// lists.
QList<int64_t> ZQPageResizeWindowController::selectedPageNumbers() const
{
    QList<int64_t> numbers;
    for (const ZQIndexPath& path : selectionIndexPaths)
        numbers << path.item + 1;
    return numbers;
}

void ZQPageResizeWindowController::setInputText(ComponentInput* input, const QString& text)
{
    input->properties()->text = text;
    input->reloadData();
}

void ZQPageResizeWindowController::setConfirmEnabled(bool enabled)
{
    confirmButton->properties()->isDisabled = !enabled;
    confirmButton->reloadData();
}

void ZQPageResizeWindowController::initData()
{
    // The result is dropped. The lines below write to the controls without null checks, so
    // initContentView() must have run before them.
    window();
    if (!orgDocument)
        return;
    // With pages selected, the sheet starts in custom mode with the size of an existing page, and
    // the range is matched to the selection.
    if (!selectionIndexPaths.empty()) {
        isCustomSize = true;
        // The set is ascending, so this is the selected page furthest back in the document, and
        // its size stands for the whole selection. An index outside the document leaves the size
        // inputs as they are.
        const int64_t last = selectionIndexPaths.rbegin()->item;
        if (last >= 0 && uint64_t(last) < orgDocument->pageCount())
            if (const auto page = orgDocument->pageAtIndex(uint64_t(last))) {
                const QSizeF points = page->boundsForBox(kTPDFDisplayBoxCropBox).size();
                // Converts by the A4 ratios, 595 points to 210 mm across and 842 points to 297 mm
                // down, each side with its own factor. A page of 612 x 792 points gives 216 x
                // 279.36 mm after rounding for display. targetPoints() goes the other way by the
                // A4 ratios, so the two must stay in step.
                const QSizeF millimetres(points.width() * 210 / 595, points.height() * 297 / 842);
                setInputText(customSizeWidthInput, lengthText(fromMillimetres(pageSizeUnit, millimetres.width())));
                setInputText(customSizeHeightInput, lengthText(fromMillimetres(pageSizeUnit, millimetres.height())));
            }
        const QList<int64_t> odd = pagesOf(orgDocument, ZQNFileAttribute::oddPage).fetchSelectPages();
        const QList<int64_t> even = pagesOf(orgDocument, ZQNFileAttribute::evenPage).fetchSelectPages();
        const QList<int64_t> numbers = selectedPageNumbers();
        // Tested before odd and even because the cases can overlap: in a one-page document the
        // list 1 is both all pages and all odd pages. Choosing all pages there matters, since
        // reloadData() disables the other three range radios for a single page.
        if (uint64_t(numbers.size()) == orgDocument->pageCount()) {
            pageRangeMode = ZQPageRange::allPages;
        } else if (numbers == odd) {
            pageRangeMode = ZQPageRange::oddPages;
        } else if (numbers == even) {
            pageRangeMode = ZQPageRange::evenPages;
        } else {
            pageRangeMode = ZQPageRange::custom;
            // A selection that matches no preset is written out as range text, ready to be edited
            // or confirmed.
            setInputText(customRangeInput, ZQNTools::parseIndexPathsSetWithIndexSets(selectionIndexPaths));
        }
        // Compares the texts just filled in. Only a width strictly above the height counts as
        // horizontal, so a square page is vertical.
        isVerticalDirection = !(parsedLength(customSizeWidthInput->properties()->text) >
                                parsedLength(customSizeHeightInput->properties()->text));
    } else {
        // With nothing selected, the sheet starts from fixed, upright A4 for all pages.
        isCustomSize = false;
        setInputText(customRangeInput, QString());
        pageRangeMode = ZQPageRange::allPages;
        pageSizeType = int(ZQPageSizeType::A4);
        setInputText(customSizeWidthInput, QStringLiteral("210"));
        setInputText(customSizeHeightInput, QStringLiteral("297"));
        isVerticalDirection = true;
    }
    setConfirmEnabled(true);
    // Must come last: the assignments above change only variables, and the radios and menus show
    // them after this call.
    reloadData();
}

void ZQPageResizeWindowController::reloadData()
{
    // Guards against a call before initContentView() has made the controls.
    if (!pagesizeUnitSelect)
        return;
    const int unitRow = unitIndex(pageSizeUnit);
    pagesizeUnitSelect->selectItemAtIndex(unitRow, false);
    if (unitRow >= 0 && unitRow < pagesizeUnitSelect->menuitemPropertys.size()) {
        const QString text = pagesizeUnitSelect->menuitemPropertys.at(unitRow)->text;
        // Runs once control is back in the event loop. The text is copied into the callback
        // because the menu items may have been replaced by then, and passing this as context drops
        // the call if the controller is destroyed first.
        QTimer::singleShot(0, this, [this, text] { fitUnitSelectWidth(text); });
    }

    // Rebuilt on each call because the item texts carry the size in the current unit. The
    // identifiers are the plain paper names and do not change with the unit.
    MenuItems papers;
    const QStringList names = ZQPageSizeTool::defaultManager().paperSizeNames();
    for (int row = 0; row < names.size(); ++row) {
        papers.append(menuItem(paperMenuText(row, pageSizeUnit), names[row]));
        // The size inputs show the chosen paper's size as their placeholder, in the current unit,
        // so an emptied input still hints at a sensible value.
        if (row == pageSizeType) {
            const QSizeF size = sizeInUnit(row, pageSizeUnit);
            customSizeWidthInput->properties()->placeholder = lengthText(size.width());
            customSizeHeightInput->properties()->placeholder = lengthText(size.height());
        }
    }
    fixedSizeSelect->updateMenuItemsArr(papers);
    fixedSizeSelect->reloadData();
    // The menu has just been replaced, so the chosen paper has to be selected again; pageSizeType
    // doubles as the row number.
    fixedSizeSelect->selectItemAtIndex(pageSizeType, false);

    // The radios of a group are exclusive only because each is set here from the same variable. A
    // new radio needs its own line here, or it would keep a stale mark.
    setRadio(fixedSizeRadio, !isCustomSize);
    setRadio(customSizeRadio, isCustomSize);
    fixedSizeSelect->properties()->isDisabled = isCustomSize;
    fixedSizeSelect->reloadData();
    setInputEnabled(customSizeWidthInput, isCustomSize, isCustomSize);
    setInputEnabled(customSizeHeightInput, isCustomSize, isCustomSize);

    setRadio(directionVerticalRadio, isVerticalDirection);
    setRadio(directionHorizontalRadio, !isVerticalDirection);

    // With one page or no document, odd, even and custom ranges are disabled and all pages remains
    // the one choice.
    const bool several = orgDocument && orgDocument->pageCount() > 1;
    setRadio(allPagesRadio, pageRangeMode == ZQPageRange::allPages);
    setRadio(oddPagesRadio, pageRangeMode == ZQPageRange::oddPages, several);
    setRadio(evenPagesRadio, pageRangeMode == ZQPageRange::evenPages, several);
    setRadio(customRangeRadio, pageRangeMode == ZQPageRange::custom, several);
    // Typing a range needs both more than one page and the custom mode; otherwise the text stays
    // visible but disabled.
    setInputEnabled(customRangeInput, several && pageRangeMode == ZQPageRange::custom);

    pageCountLabel->setText(localized("/ ") + QString::number(orgDocument ? orgDocument->pageCount() : 0));
}

void ZQPageResizeWindowController::fitUnitSelectWidth(const QString& text)
{
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    const QSizeF size = ComponentLibrary::sizeOfString(text, font, 500, 16, 16);
    // Rounds the measured width up so the text is not cut by a fraction of a pixel, then adds 44
    // for the rest of the control: 61.2 becomes 62, and the select is 106 wide.
    pagesizeUnitSelect->setFixedWidth(int(std::ceil(size.width())) + 44);
}

void ZQPageResizeWindowController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                    std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    if (select == pagesizeUnitSelect) {
        // The position in the menu picks the unit, and an item that is not in the current menu
        // gives -1 and is ignored.
        const int index = int(select->menuitemPropertys.indexOf(item));
        if (index < 0 || index >= int(std::size(kUnitRows)))
            return;
        // Kept before the unit changes, because the texts in the inputs are still in the old unit.
        // The leading :: is needed since the member pageSizeUnit hides the type of the same name.
        const ::pageSizeUnit previous = pageSizeUnit;
        pageSizeUnit = kUnitRows[index].unit;
        for (ComponentInput* input : {customSizeWidthInput, customSizeHeightInput}) {
            // Converts by way of millimetres: from mm to cm, "210" becomes "21" and "297" becomes
            // "29.7". Texts are rounded to two decimals, so switching back and forth can shift a
            // value: 279.36 mm becomes 27.94 cm and returns as 279.4 mm.
            const double millimetres = toMillimetres(previous, parsedLength(input->properties()->text));
            setInputText(input, lengthText(fromMillimetres(pageSizeUnit, millimetres)));
        }
        reloadData();
    } else if (select == fixedSizeSelect) {
        const int index = int(select->menuitemPropertys.indexOf(item));
        // Rows are used directly as paper types, USLetter being the last one accepted. For a row
        // beyond it the type stays, and reloadData() puts the select back on the paper in force.
        if (index >= 0 && index <= int(ZQPageSizeType::USLetter))
            pageSizeType = index;
        reloadData();
    }
}

// Only records the choice; reloadData() then redraws all the groups, which also clears the radio
// that was selected before.
void ZQPageResizeWindowController::checkBoxClicked(ComponentRadio* sender)
{
    if (sender == fixedSizeRadio || sender == customSizeRadio) {
        isCustomSize = sender == customSizeRadio;
    } else if (sender == directionVerticalRadio || sender == directionHorizontalRadio) {
        isVerticalDirection = sender == directionVerticalRadio;
        // Copies of both texts, so the second write of the swap below still has the old width
        // after the first has replaced it.
        const QString width = customSizeWidthInput->properties()->text;
        const QString height = customSizeHeightInput->properties()->text;
        const double w = parsedLength(width), h = parsedLength(height);
        // Swaps the sides only when they contradict the chosen direction: picking vertical with
        // 297 x 210 gives 210 x 297, while 210 x 297 or a square stays as it is.
        if ((isVerticalDirection && w > h) || (!isVerticalDirection && h > w)) {
            setInputText(customSizeWidthInput, height);
            setInputText(customSizeHeightInput, width);
        }
    } else if (sender == allPagesRadio) {
        pageRangeMode = ZQPageRange::allPages;
    } else if (sender == oddPagesRadio) {
        pageRangeMode = ZQPageRange::oddPages;
    } else if (sender == evenPagesRadio) {
        pageRangeMode = ZQPageRange::evenPages;
    } else if (sender == customRangeRadio) {
        pageRangeMode = ZQPageRange::custom;
    }
    reloadData();
    // Editing starts after reloadData() because that call is what enables the range input; before
    // it, the input could still be disabled.
    if (sender == customRangeRadio)
        customRangeInput->beginEditing();
}

// Runs on edits and lets the direction follow the typed size: with a height of 297, a width of 300
// turns it horizontal. Equal sides leave the direction alone.
void ZQPageResizeWindowController::componentInputDidChanged(ComponentInput* input)
{
    if (!orgDocument)
        return;
    const QString width = customSizeWidthInput->properties()->text;
    const QString height = customSizeHeightInput->properties()->text;
    if (input == customSizeWidthInput || input == customSizeHeightInput) {
        const double w = parsedLength(width), h = parsedLength(height);
        if (w > h)
            isVerticalDirection = false;
        else if (h > w)
            isVerticalDirection = true;
        // Updates radios and enabled states but does not rewrite the size texts, so what is being
        // typed is kept as entered.
        reloadData();
    }
    // parsedLength() gives 0 for unreadable text, so this disables OK for empty, zero and
    // unreadable sides alike. The upper limit is not tested here but when OK is pressed.
    if (isCustomSize)
        setConfirmEnabled(!width.isEmpty() && !height.isEmpty() && parsedLength(width) != 0 && parsedLength(height) != 0);
}

void ZQPageResizeWindowController::componentInputDidEndEditing(ComponentInput* input)
{
    if (!orgDocument)
        return;
    if (input == customSizeWidthInput || input == customSizeHeightInput) {
        // Parsing and formatting again tidies the entry: "210.50" becomes "210.5" in the user's
        // locale, and empty or unreadable text becomes "0".
        setInputText(input, lengthText(parsedLength(input->properties()->text)));
    } else if (input == customRangeInput) {
        const QString text = input->properties()->text;
        std::optional<QString> replaced;
        if (text.isEmpty()) {
            // An emptied range falls back to the selected pages, or to page 1 when nothing is
            // selected.
            replaced = selectionIndexPaths.empty() ? QStringLiteral("1")
                                                   : ZQNTools::parseIndexPathsSetWithIndexSets(selectionIndexPaths);
        } else {
            bool whole = false;
            // Only a lone number converts, so lists and ranges such as "1,3-5" pass through
            // unchanged. In a document of 8 pages, "12" is replaced by "8".
            const qlonglong n = text.toLongLong(&whole);
            const auto count = qlonglong(orgDocument->pageCount());
            if (whole && n > 0 && n > count)
                replaced = QString::number(count);
        }
        if (replaced)
            setInputText(input, *replaced);
    }
    // Looser than the check made while typing: a zero passes, since an emptied side has just
    // become "0". Pressing OK then shows the alert from customSizeAlert().
    if (isCustomSize)
        setConfirmEnabled(!customSizeWidthInput->properties()->text.isEmpty() &&
                          !customSizeHeightInput->properties()->text.isEmpty());
    else
        setConfirmEnabled(true);
}

void ZQPageResizeWindowController::componentButtonClicked(ComponentButton* sender)
{
    if (sender == cancelButton) {
        endOwnSheet();
        return;
    }
    if (sender != confirmButton)
        return;
    // A fixed paper needs no check. A custom size that is zero, unreadable or too large shows an
    // alert and returns, leaving the sheet open for a correction.
    if (isCustomSize) {
        if (const auto alert = customSizeAlert(pageSizeUnit, customSizeWidthInput->properties()->text,
                                               customSizeHeightInput->properties()->text)) {
            ZQAlertTool::runModel(ZQAlertTool::Informational, *alert, QString(), {localized("OK")});
            return;
        }
    }
    resizePages();
}

// Reads the radios, which reloadData() keeps equal to pageRangeMode. The refused flag separates a
// rejected range, where an alert was already shown, from a list that is merely empty.
QList<int64_t> ZQPageResizeWindowController::chosenPages(bool* refused)
{
    *refused = false;
    // Carries the document and its password; the branches below change only which pages are asked
    // for.
    ZQNFileAttribute attribute = pagesOf(orgDocument, ZQNFileAttribute::allPage);
    if (allPagesRadio->properties()->checkboxType == componentCheckboxType::selected) {
        attribute.bAllPage = true;
    } else if (oddPagesRadio->properties()->checkboxType == componentCheckboxType::selected) {
        attribute.pagesType = ZQNFileAttribute::oddPage;
    } else if (evenPagesRadio->properties()->checkboxType == componentCheckboxType::selected) {
        attribute.pagesType = ZQNFileAttribute::evenPage;
    } else if (customRangeRadio->properties()->checkboxType == componentCheckboxType::selected) {
        const QString text = customRangeInput->properties()->text;
        if (const auto alert = customRangeAlert(text)) {
            ZQAlertTool::runModel(ZQAlertTool::Informational, *alert, QString(), {localized("OK")});
            *refused = true;
            return {};
        }
        attribute.pagesType = ZQNFileAttribute::custom;
        attribute.pagesString = text;
    } else {
        return {};
    }
    return attribute.fetchSelectPages();
}

bool ZQPageResizeWindowController::resizePages()
{
    if (!orgDocument)
        return false;
    bool refused = false;
    const QList<int64_t> pages = chosenPages(&refused);
    if (refused)
        return false;
    // The direction applies to papers only: horizontal A4 gives 297 x 210 mm. A custom size is
    // taken as typed, since its sides already express the direction.
    const QSizeF millimetres =
        isCustomSize ? customMillimetres(pageSizeUnit, customSizeWidthInput->properties()->text,
                                         customSizeHeightInput->properties()->text)
                     : paperMillimetres(pageSizeType, isVerticalDirection);

    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    // Clears any veil left from an earlier run before a new one is laid over the controls, so
    // veils do not pile up.
    qDeleteAll(window()->findChildren<WaitingView*>());
    auto* waiting = new WaitingView(host);
    waiting->setGeometry(host->rect());
    waiting->show();
    waiting->raise();
    waiting->startAnimation();

    // The namespace is required, because the plain name would find this class's own resizePages().
    // PDFView turns null when the view is destroyed; then no page changes, but the handler and the
    // closing below still run.
    if (PDFView)
        ZQPageResize::resizePages(*PDFView, *orgDocument, std::vector<int64_t>(pages.begin(), pages.end()), millimetres);
    // Called once the pages have their new boxes, so whoever set it can redraw from the changed
    // document.
    if (reloadHandler)
        reloadHandler();
    // The wait hands control back to the event loop, which lets the veil paint and animate before
    // the sheet goes. With this as context, the call is dropped if the controller is destroyed
    // meanwhile.
    QTimer::singleShot(kFinishDelayMs, this, [this] { finishResize(); });
    // True means the request was accepted, even if the page list was empty.
    return true;
}

// The veil is removed before the sheet ends, so a sheet shown again does not open covered.
void ZQPageResizeWindowController::finishResize()
{
    qDeleteAll(window()->findChildren<WaitingView*>());
    endOwnSheet();
}
