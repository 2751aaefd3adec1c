/*
 * Lets a user put page texts, either headers and footers or Bates numbers, on a PDF and keep them
 * as templates. An edit mode holds a property panel and a template list and shows one of them
 * according to editSubType. The panel writes each edit into its current model and reports it to
 * the mode, which waits on a timer and then writes the marks for the page in view. Saving,
 * cancelling or leaving a template goes back through the mode to the list. Six page positions run
 * through the code in one fixed order, top row first, and helpers, model and cards must agree on
 * it.
 */
#include "pages/ZQPageTextEditModes.h"

#include "cards/ComponentCColorCustom.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "pages/ZQPageTextMarks.h"
#include "pages/ZQWatermarkSaveWindow.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQPageUnits.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The margin fields work in millimetres while the model stores points, so this limit is in the
// unit the user sees.
constexpr int kMarginLimitMm = 353;  // about 1000 points
constexpr int kStartLimit = 100000;
constexpr int kCardWidth = 232;
constexpr int kRowHeight = 24;
constexpr int kRowGap = 8;

// The picker cell of each position, in position order: row 1 is the top row.
constexpr std::array<QPoint, 6> kCells = {QPoint(1, 0), QPoint(1, 1), QPoint(1, 2),
                                          QPoint(0, 0), QPoint(0, 1), QPoint(0, 2)};

// Maps a picker cell to its place in the shared position order, the inverse of kCells. Row 1 is
// the top row and comes first: (1, 2) gives 0 + 2 = 2, top right, and (0, 0) gives 3 + 0 = 3,
// bottom left. A cell outside the 2 by 3 grid gives -1, which callers treat as no position chosen.
int positionIndex(int row, int column)
{
    if (row < 0 || row > 1 || column < 0 || column > 2)
        return -1;
    return (row == 1 ? 0 : 3) + column;
}

// Gives a pointer into the model itself, so writing through it edits the model. The array order
// must match positionIndex and kCells, or a text typed for one corner would land in another. The
// -1 of positionIndex falls out of range here and becomes null.
QString* textAt(ZQPageTextsModel& model, int index)
{
    QString* texts[] = {&model.topLeftString,    &model.topCenterString,    &model.topRightString,
                        &model.bottomLeftString, &model.bottomCenterString, &model.bottomRightString};
    return index >= 0 && index < 6 ? texts[index] : nullptr;
}

QLabel* fieldLabel(QWidget* parent, const QString& key)
{
    auto* label = new QLabel(appLocalizedString(key) + QStringLiteral(":"), parent);
    label->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-s-regular")));
    return label;
}

// The first chosen page, from a string of zero-based indexes joined by ","; none when empty.
std::optional<int64_t> firstPage(const QString& pages)
{
    std::optional<int64_t> first;
    for (const QString& item : pages.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int64_t page = item.trimmed().toLongLong(&ok);
        if (ok && (!first || page < *first))
            first = page;
    }
    return first;
}

}  // namespace

// --- the panel ---

ZQPageTextsPropertyPanel::ZQPageTextsPropertyPanel(const QString& addTitle, QWidget* parent)
    : ZQMarkPropertyPanel(parent), m_addTitle(addTitle)
{
    buildChrome(QString());
}

// Adds the blocks from top to bottom, with the subclass's rows placed in Display above the start
// number; null leaves them out. It creates the widgets that reloadData fills, so it has to run
// before the first reloadData.
void ZQPageTextsPropertyPanel::buildBlocks(QWidget* displayRows)
{
    body()->addWidget(blockTitle(QStringLiteral("Font")));
    const QStringList families = TPDFFont::familyNames();
    m_fontName = componentSelect(this, false, QString(), std::nullopt, std::nullopt, families);
    m_fontSize = makeFontSizeSelect(this);
    m_colour = new ComponentCColorCustom(this);
    m_colour->setProperties(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                      true, QColor(Qt::black), true, true));
    m_colour->delegate = this;
    m_colour->setFixedSize(28, 28);
    body()->addWidget(m_fontName);
    body()->addWidget(row(this, {m_fontSize, m_colour}));

    body()->addWidget(blockTitle(QStringLiteral("Margin"), true));
    // The order Left, Top, Right, Bottom is the index into m_margins, and ownNumberChanged and
    // reloadData list the model's fields in the same order. Changing one of the three without the
    // others would swap margins.
    const char* sides[] = {"Left", "Top", "Right", "Bottom"};
    auto* margins = new QWidget(this);
    auto* grid = new QGridLayout(margins);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int side = 0; side < 4; ++side) {
        m_margins[size_t(side)] = componentNumberInput(margins, 0, kMarginLimitMm);
        setToolTipKey(m_margins[size_t(side)], QString::fromLatin1(sides[side]));
        // Two sides share a grid row, each taking a label column and a field column. Right is side
        // 2, so it goes to row 1, columns 0 and 1; Bottom is side 3 and goes to row 1, columns 2
        // and 3.
        grid->addWidget(new QLabel(appLocalizedString(QString::fromLatin1(sides[side])), margins), side / 2, (side % 2) * 2);
        grid->addWidget(m_margins[size_t(side)], side / 2, (side % 2) * 2 + 1);
    }
    body()->addWidget(margins);

    body()->addWidget(blockTitle(QStringLiteral("Display")));
    if (displayRows)
        body()->addWidget(displayRows);
    m_start = componentNumberInput(this, 1, kStartLimit);
    body()->addWidget(row(this, {fieldLabel(this, QStringLiteral("Start Page Number")), m_start}));

    auto* layoutTitle = new QWidget(this);
    auto* titleRow = new QHBoxLayout(layoutTitle);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(blockTitle(QStringLiteral("Layout & Content")), 1);
    m_insert = new ComponentButton(layoutTitle);
    // The tree has no "+" image: the button shows the sign as its text.
    m_insert->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        QStringLiteral("+"), std::nullopt, false, QString()));
    m_insert->setFixedSize(24, 24);
    setToolTipKey(m_insert, QStringLiteral("Insert"));
    m_insert->setTarget(this, [this](ComponentButton*) { insertClicked(); });
    titleRow->addWidget(m_insert);
    body()->addWidget(layoutTitle);
    m_layoutPosition = new ComponentCPosition(this);
    m_layoutPosition->setFixedSize(kRowHeight * 8 + 56, 64);
    // The grid is 2 rows by 3 columns, the same bounds that positionIndex checks. The -1 pair is a
    // starting value that reloadData replaces with positionSelRow and positionSelColumn.
    m_layoutPosition->setProperties(std::make_shared<ComponentCPositionProperty>(2, 3, true, false, -1, -1));
    m_layoutPosition->delegate = this;
    body()->addWidget(m_layoutPosition);
    m_text = new ComponentTextarea(this);
    m_text->setProperties(std::make_shared<ComponentTextareaProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                      QString(), -1, QString(), false, true));
    m_text->delegate = this;
    m_text->setFixedHeight(72);
    body()->addWidget(m_text);
    body()->addStretch();
}

// Answers whether the text was taken for one of this panel's selects; false passes the question
// on. The font name follows picks alone: text typed there is accepted but leaves the model as it
// was.
bool ZQPageTextsPropertyPanel::ownSelectChosen(ComponentSelect* select, const QString& text, bool typed)
{
    // A pick reports here; a typed text is reported by the caller once this answers true.
    if (select == m_fontName) {
        if (!typed) {
            pageTextsModel()->fontName = text;
            reportChange();
        }
        return true;
    }
    if (select == m_fontSize) {
        // An emptied size field keeps the model's old size. While typing it answers false, so the
        // caller has no change to report; a pick with no text counts as handled.
        if (text.trimmed().isEmpty())
            return !typed;
        const double size = numberIn(text, QStringLiteral(" pt"));
        // The cap applies to typed sizes alone, since a picked size comes from the list. numberIn
        // is given the " pt" ending because reloadData shows sizes in that form.
        pageTextsModel()->fontsize = typed ? std::min(size, kLargestTypedFontSize) : size;
        if (!typed)
            reportChange();
        return true;
    }
    return false;
}

// Stores a changed number without reporting it from here. Margins turn from millimetres into whole
// points: 10 mm is 28.35 points and is stored as 28. ZQBatesPropertyController handles its digits
// field first and passes the other fields on to this method.
void ZQPageTextsPropertyPanel::ownNumberChanged(ComponentInputNumber* input, double value)
{
    const auto model = pageTextsModel();
    int64_t ZQPageTextsModel::*marginFields[] = {&ZQPageTextsModel::leftMargin, &ZQPageTextsModel::topMargin,
                                                 &ZQPageTextsModel::rightMargin, &ZQPageTextsModel::bottomMargin};
    for (int side = 0; side < 4; ++side)
        if (input == m_margins[size_t(side)])
            (*model).*marginFields[side] = std::llround(ZQPageUnits::millimetresToPoints(value));
    // The start number is kept as the raw text, so a half-typed or empty entry can sit in the
    // model until componentInputNumberDidFinishEditing tidies it.
    if (input == m_start)
        model->startString = input->properties()->text;
}

// Tidies the start number once editing ends and then shows the model's values again. Text that is
// not a whole number becomes "1", and "007" becomes "7". The reload also brings the margin fields
// back to what the model's whole points amount to.
void ZQPageTextsPropertyPanel::componentInputNumberDidFinishEditing(ComponentInputNumber* input)
{
    if (m_loading || !input)
        return;
    if (input == m_start) {
        bool ok = false;
        const int start = input->properties()->text.trimmed().toInt(&ok);
        pageTextsModel()->startString = QString::number(ok ? start : 1);
    }
    reloadData();
}

// rememberColour is a hook: the Bates panel overrides it to keep the colour in the user defaults
// for later numberings.
void ZQPageTextsPropertyPanel::colourChosen(const QColor& colour)
{
    pageTextsModel()->color = colour;
    rememberColour(colour);
}

// Copies the whole box into the text of the chosen position. The m_loading check matters because
// setPlainText in reloadData also signals a change, which would otherwise be taken for typing.
// Without a chosen position there is nowhere to store the text, so nothing happens.
void ZQPageTextsPropertyPanel::componentTextareaTextDidChange(ComponentTextarea*)
{
    if (m_loading)
        return;
    QString* text = positionText(positionSelRow, positionSelColumn);
    if (!text)
        return;
    *text = m_text->textView->toPlainText();
    // No full reload while typing: the text box keeps its cursor.
    refreshPositionTexts();
    refreshButtons();
    didUpdate();
}

// Shows the entries as a popup under the insert button. The group view is made on first use and
// then reused, with its items and size set again for each call. The choice comes back through
// componentGroupDidSelect, which hands the entry's identifier to insertItem.
void ZQPageTextsPropertyPanel::showInsertMenu(const QList<std::pair<QString, QString>>& entries)
{
    constexpr int kMenuWidth = 180, kMenuPadding = 8, kMenuRowHeight = 36;
    if (!m_groupView) {
        m_groupView = new ComponentGroup(this);
        m_groupView->hide();
    }
    MenuItems items;
    for (const auto& [text, identifier] : entries)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, identifier, QVariant()));
    // The height follows the number of entries: two entries give 8 + 36 * 2 = 80. The same height
    // is added to the point passed to showWithPoint, so the two must stay in step.
    const int height = kMenuPadding + kMenuRowHeight * int(entries.size());
    m_groupView->setGeometry(0, 0, kMenuWidth, height);
    m_groupView->groupDelegate = this;
    m_groupView->updateGroupInfo(items, true);
    // The list hangs from the button's bottom-left corner.
    const QPoint corner = m_insert->mapTo(window(), QPoint(0, m_insert->height() + 4));
    m_groupView->showWithPoint(QPointF(corner.x(), corner.y() + height), nullptr, ComponentGroupPositionType::below,
                               window());
}

void ZQPageTextsPropertyPanel::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item)
        insertItem(item->identifier);
}

// Null means either that there is no model or that the cell is outside the grid. The pointer
// belongs to the current model and should not be kept after the panel is given another one.
QString* ZQPageTextsPropertyPanel::positionText(int row, int column) const
{
    const auto model = pageTextsModel();
    return model ? textAt(*model, positionIndex(row, column)) : nullptr;
}

// Text made of spaces counts as text here, since nothing is trimmed. The result decides whether
// saving is enabled and whether handleBack asks before leaving.
bool ZQPageTextsPropertyPanel::hasAnyText() const
{
    const auto model = pageTextsModel();
    if (!model)
        return false;
    const auto texts = model->positionTexts();
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
}

// Fills the widgets from the model, never the other way round. m_loading is raised for the whole
// run so that the handlers that check it ignore signals caused by the filling. The early return
// for a missing model comes before the flag is raised, so the flag cannot stay set.
void ZQPageTextsPropertyPanel::reloadData()
{
    const auto model = pageTextsModel();
    if (!model)
        return;
    m_loading = true;
    reloadHeader(m_addTitle);
    // A family missing from the list selects no entry, but its name is still shown by the next
    // call, so a model with a font this system lacks keeps and displays its name.
    if (const int family = int(TPDFFont::familyNames().indexOf(model->fontName)); family >= 0)
        m_fontName->selectItemAtIndex(family, false);
    showSelectText(m_fontName, model->fontName);
    // Rounding is for display alone: a size of 11.6 shows as 12 pt while the model keeps 11.6. The
    // plain digits are used to find the list entry, and the localized text is what the user sees.
    const QString size = QString::number(std::round(model->fontsize), 'f', 0);
    if (const int listed = int(fontSizes().indexOf(size)); listed >= 0)
        m_fontSize->selectItemAtIndex(listed, false);
    showSelectText(m_fontSize, localNumberText(std::round(model->fontsize), 0) + QStringLiteral(" pt"));
    m_colour->properties()->color = model->color;
    m_colour->reloadData();
    const int64_t margins[] = {model->leftMargin, model->topMargin, model->rightMargin, model->bottomMargin};
    for (int side = 0; side < 4; ++side)
        showNumber(m_margins[size_t(side)], millimetreText(double(margins[side])));
    m_start->properties()->text = model->startString;
    m_start->reloadData();
    // The subclass fills its own fields here, still under m_loading.
    reloadOwn();
    auto properties = m_layoutPosition->properties();
    properties->selRow = positionSelRow;
    properties->selColumn = positionSelColumn;
    m_layoutPosition->reloadData();
    const QString* text = positionText(positionSelRow, positionSelColumn);
    // The box is rewritten only when its text differs, because setPlainText moves the cursor to
    // the start and clears the undo history.
    if (m_text->textView->toPlainText() != (text ? *text : QString()))
        m_text->textView->setPlainText(text ? *text : QString());
    m_text->setEnabled(text != nullptr);
    refreshPositionTexts();
    refreshButtons();
    m_loading = false;
}

// Pairs texts[i] with kCells[i], so positionTexts must return the six texts in that order. The
// model is used unchecked: reloadData has returned early without one, and the text handler gets
// here only after positionText found a text in it.
void ZQPageTextsPropertyPanel::refreshPositionTexts()
{
    const auto model = pageTextsModel();
    const auto texts = model->positionTexts();
    for (size_t i = 0; i < kCells.size(); ++i)
        m_layoutPosition->setString(texts[i], kCells[i].x(), kCells[i].y());
}

// Saving needs at least one filled position. In edit mode the template button is the save button,
// see templateClicked, and it also needs a difference from the stored snapshot, so an untouched
// template cannot be saved again.
void ZQPageTextsPropertyPanel::refreshButtons()
{
    const bool any = hasAnyText();
    setSaveEnabled(any);
    if (editSubType == ZQPDFEditSubModeType::edit) {
        templateButton()->properties()->isDisabled = !(any && templateChanged());
        templateButton()->reloadData();
    }
}

// Compares the model with the snapshot taken when editing began. A new entry has no snapshot,
// because templateControllerDidAddData resets it, and so counts as unchanged.
bool ZQPageTextsPropertyPanel::templateChanged() const
{
    return pageTextsModel() && originalDataDict && storeDiffers(*originalDataDict);
}

void ZQPageTextsPropertyPanel::componentCPositionDidChoose(ComponentCPosition*, int row, int column)
{
    if (m_loading || positionIndex(row, column) < 0)
        return;
    // Focus is dropped before the selection moves, so whatever a field reports on losing focus is
    // handled while the old position is still the chosen one. The other order could apply it to
    // the new cell.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    positionSelRow = row;
    positionSelColumn = column;
    reportChange();
}

// Adds the token at the end of the chosen position's text, not at the cursor. With no position
// chosen or an empty token the text stays as it is, though the change is still reported.
void ZQPageTextsPropertyPanel::appendToken(const QString& token)
{
    QString* text = positionText(positionSelRow, positionSelColumn);
    if (text && !token.isEmpty())
        *text += token;
    reportChange();
}

// Hands out pointers into the current model so the base panel can edit the page range in place.
// They must be fetched again after the panel gets another model; without a model they are left
// unset.
ZQMarkPropertyPanel::Fields ZQPageTextsPropertyPanel::fields()
{
    Fields f;
    if (const auto model = pageTextsModel()) {
        f.pageRangeType = &model->pageRangeType;
        f.pageRangeString = &model->pageRangeString;
    }
    return f;
}

void ZQPageTextsPropertyPanel::didUpdate()
{
    if (delegate)
        delegate->pageTextsPanelDidUpdate(this);
}

std::optional<QVariantMap> ZQPageTextsPropertyPanel::fetchPageRangeInfo()
{
    return delegate ? delegate->fetchCurrentPageRangeInfo(this) : std::nullopt;
}

void ZQPageTextsPropertyPanel::backClicked()
{
    if (delegate)
        delegate->pageTextsPanelCancelTemplateEdit(this);
}

// One button with two roles: in edit mode it saves the open template, otherwise it asks the mode
// to switch to the template list.
void ZQPageTextsPropertyPanel::templateClicked()
{
    if (editSubType == ZQPDFEditSubModeType::edit) {
        saveTemplateAction();
        return;
    }
    if (delegate)
        delegate->pageTextsPanelDidChangetoTemplate(this);
}

void ZQPageTextsPropertyPanel::handleBack()
{
    // A template left without any text is put back as it was, without asking.
    if (!hasAnyText()) {
        discardTemplateChanges();
        return;
    }
    ZQMarkPropertyPanel::handleBack();
}

// Brings the page range into the model before storing, as the range may not have been copied yet.
// On failure the panel stays open with its edits and the old snapshot, so the user can try again.
bool ZQPageTextsPropertyPanel::saveTemplateAction()
{
    fetchPageRangeIntoModel();
    if (!storeUpdate()) {
        showTemplateSaveFailure();
        return false;
    }
    // The snapshot is renewed before the delegate hears of it, so that from here on the saved
    // state counts as unchanged.
    originalDataDict = storeDictionary();
    if (delegate)
        delegate->pageTextsPanelFinishTemplateEdit(this);
    return true;
}

// Puts the snapshot's values back into the model and stores them, then leaves through the cancel
// path. If storing fails, the panel stays open and is reloaded to show the restored values.
// Without a snapshot there is nothing to put back and it just leaves.
void ZQPageTextsPropertyPanel::discardTemplateChanges()
{
    if (originalDataDict) {
        storeRestore(*originalDataDict);
        if (!storeUpdate()) {
            showTemplateSaveFailure();
            reloadData();
            return;
        }
    }
    if (delegate)
        delegate->pageTextsPanelCancelTemplateEdit(this);
}

// Stores the current model as a new template under the given name. The page range and name have to
// be set before storeAdd, which takes no arguments and so works from the model. The result tells
// whether the template was stored, and the mode is told on success alone.
bool ZQPageTextsPropertyPanel::addTemplate(const QString& name)
{
    fetchPageRangeIntoModel();
    pageTextsModel()->name = name;
    if (!storeAdd()) {
        showTemplateSaveFailure();
        return false;
    }
    if (delegate)
        delegate->pageTextsPanelSaveTemplateSuccess(this, pageTextsModel());
    return true;
}

// Opens the name sheet with a suggested name. The handler waits for the next turn of the event
// loop before adding the template, so the sheet's own call can finish first. The panel may be gone
// by then, hence the QPointer, and the model is checked again at that moment.
void ZQPageTextsPropertyPanel::showSaveAsTemplateWindow()
{
    auto* sheet = new ZQWatermarkSaveWindow(window());
    sheet->nameValue = storeNextName();
    QPointer<ZQPageTextsPropertyPanel> alive = this;
    sheet->saveHandler = [alive](const std::optional<QString>& name) {
        QTimer::singleShot(0, qApp, [alive, name] {
            if (alive && alive->pageTextsModel())
                alive->addTemplate(name.value_or(QString()));
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Save as Template")));
}

// --- header and footer ---

ZQHeaderPropertyController::ZQHeaderPropertyController(QWidget* parent)
    : ZQPageTextsPanelOf(QStringLiteral("Add Header & Footer"), parent)
{
    setObjectName(QStringLiteral("ZQHeaderPropertyController"));
    // The model is the manager's shared default, so what is typed here changes that default. It
    // must be set before the closing reloadData, which reads it through reloadOwn.
    headerFooterModel = ZQHeaderFooterManager::manager().defaultHeaderFooter;
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    m_date = componentSelect(rows, false, QStringLiteral("m/d"), std::nullopt, std::nullopt, ZQPageTexts::dateFormats());
    m_date->selectItemAtIndex(0, false);
    m_page = componentSelect(rows, false, QStringLiteral("1"), std::nullopt, std::nullopt, ZQPageTexts::pageFormats());
    m_page->selectItemAtIndex(0, false);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Date")), 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Page")), 1, 0);
    grid->addWidget(m_page, 1, 1);
    buildBlocks(rows);
    layoutTextarea()->properties()->placeholderString = appLocalizedString(
        QStringLiteral("Typing text here to customize header&footer, or click + button to insert Date/Page number."));
    layoutTextarea()->reloadData();
    reloadData();
}

// A pick changes the format used by the next insertion. Tokens already in a text hold their format
// literally and keep it. Typed text is taken as handled but not stored, and selects other than
// these two go to the base panel.
bool ZQHeaderPropertyController::ownSelectChosen(ComponentSelect* select, const QString& text, bool typed)
{
    if (select == m_date || select == m_page) {
        if (!typed) {
            (select == m_date ? headerFooterModel->dateFormatString : headerFooterModel->pageFormatString) = text;
            reportChange();
        }
        return true;
    }
    return ZQPageTextsPanelOf::ownSelectChosen(select, text, typed);
}

// A format that is not in the list leaves the list selection alone but is still shown as text, so
// a stored template with such a format displays what it holds.
void ZQHeaderPropertyController::reloadOwn()
{
    for (auto [select, text, formats] : {std::tuple{m_date, headerFooterModel->dateFormatString, ZQPageTexts::dateFormats()},
                                         std::tuple{m_page, headerFooterModel->pageFormatString, ZQPageTexts::pageFormats()}}) {
        if (const int listed = int(formats.indexOf(text)); listed >= 0)
            select->selectItemAtIndex(listed, false);
        showSelectText(select, text);
    }
}

void ZQHeaderPropertyController::insertClicked()
{
    showInsertMenu({{appLocalizedString(QStringLiteral("Insert Page Number")), QStringLiteral("InsertPageNumberKey")},
                    {appLocalizedString(QStringLiteral("Insert Date")), QStringLiteral("InsertDateKey")}});
}

// Wraps the chosen format in << and >>, the marking that tells a token from ordinary text: page
// format "1" gives "<<1>>". An unknown identifier or an empty format gives an empty string, which
// appendToken does not add, so no bare "<<>>" appears.
void ZQHeaderPropertyController::insertItem(const QString& identifier)
{
    const QString format = identifier == QLatin1String("InsertPageNumberKey") ? headerFooterModel->pageFormatString
                           : identifier == QLatin1String("InsertDateKey")     ? headerFooterModel->dateFormatString
                                                                              : QString();
    appendToken(format.isEmpty() ? QString() : QStringLiteral("<<") + format + QStringLiteral(">>"));
}

// --- Bates ---

ZQBatesPropertyController::ZQBatesPropertyController(QWidget* parent)
    : ZQPageTextsPanelOf(QStringLiteral("Add Bates Numbers"), parent)
{
    setObjectName(QStringLiteral("ZQBatesPropertyController"));
    batesModel = ZQBatesManager::manager().defaultModel;
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // Prefix and suffix use the same input set up with this panel as delegate, so both report to
    // componentInputDidChanged, which tells them apart by pointer.
    const auto textInput = [rows, this] {
        auto* input = new ComponentInput(rows);
        input->setProperties(std::make_shared<ComponentInputProperty>(
            ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
            std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
        input->delegate = this;
        input->setFixedHeight(28);
        return input;
    };
    m_prefix = textInput();
    m_suffix = textInput();
    m_digits = componentNumberInput(rows, 1, kMaxDigits);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Prefix")), 0, 0);
    grid->addWidget(m_prefix, 0, 1);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Suffix")), 1, 0);
    grid->addWidget(m_suffix, 1, 1);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Number of Digits")), 2, 0);
    grid->addWidget(m_digits, 2, 1);
    buildBlocks(rows);
    layoutTextarea()->properties()->placeholderString =
        appLocalizedString(QStringLiteral("Typing text here to customize Bates, or click + button to insert."));
    layoutTextarea()->reloadData();
    reloadData();
}

void ZQBatesPropertyController::componentInputDidChanged(ComponentInput* input)
{
    // The prefix and suffix only shape the next token: the preview does not change.
    if (input == m_prefix)
        batesModel->prefixString = input->inputField->text();
    else if (input == m_suffix)
        batesModel->suffixString = input->inputField->text();
}

// Rounds and clamps the digits before storing, so 0 becomes 1 and a value above the limit becomes
// kMaxDigits. The start number and the margins are left to the base panel.
void ZQBatesPropertyController::ownNumberChanged(ComponentInputNumber* input, double value)
{
    if (input == m_digits)
        batesModel->digits = std::clamp<int64_t>(std::llround(value), 1, kMaxDigits);
    else
        ZQPageTextsPanelOf::ownNumberChanged(input, value);
}

// Builds digits, start number, prefix and suffix, separated by "#". Six digits, start 1, prefix A
// and suffix B give "<<#6#1#A#B>>". With B alone the empty prefix keeps its separator,
// "<<#6#1##B>>", or B would be read as the prefix. With neither, the token ends after the start
// number: "<<#6#1>>".
QString ZQBatesPropertyController::batesToken() const
{
    const QString prefix = m_prefix->inputField->text(), suffix = m_suffix->inputField->text();
    QString token = QStringLiteral("<<#") + QString::number(std::clamp<int64_t>(batesModel->digits, 1, kMaxDigits)) +
                    QLatin1Char('#') + startPageInput()->properties()->text.trimmed();
    if (!prefix.isEmpty())
        token += QLatin1Char('#') + prefix;
    else if (!suffix.isEmpty())
        token += QLatin1Char('#');
    if (!suffix.isEmpty())
        token += QLatin1Char('#') + suffix;
    return token + QStringLiteral(">>");
}

void ZQBatesPropertyController::insertClicked()
{
    appendToken(batesToken());
}

// Keeps the colour beyond this session. ZQBatesModeTraits::newModel and the ZQBatesController
// constructor read the same key back.
void ZQBatesPropertyController::rememberColour(const QColor& colour)
{
    setUserDefaultsColor(colour, kDefaultColorKey);
}

// The inputs are written only when they differ from the model, which spares the cursor of a field
// being edited. The digits are clamped again, since a stored template may hold a number outside
// the range.
void ZQBatesPropertyController::reloadOwn()
{
    if (m_prefix->inputField->text() != batesModel->prefixString)
        m_prefix->inputField->setText(batesModel->prefixString);
    if (m_suffix->inputField->text() != batesModel->suffixString)
        m_suffix->inputField->setText(batesModel->suffixString);
    showNumber(m_digits, int(std::clamp<int64_t>(batesModel->digits, 1, kMaxDigits)));
}

// --- template cards and lists ---

QSize ZQPageTextsTemplateItem::itemSize(const ZQPageTextsModel* model)
{
    if (!model)
        return {kCardWidth, 56};
    const auto texts = model->positionTexts();
    const auto filled = std::count_if(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
    return {kCardWidth, int(48 + 32 * filled)};
}

// Builds a title row with the two buttons, then one line for each filled position: a small picture
// of the grid with that cell marked, and the text beside it. Empty positions are skipped, as they
// are in itemSize.
ZQPageTextsTemplateItem::ZQPageTextsTemplateItem(const ZQPageTextsModel& model, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pageTextsCard"));
    ComponentLibrary* theme = ComponentLibrary::shared();
    setStyleSheet(QStringLiteral("#pageTextsCard { border: 1px solid %1; border-radius: 4px; }")
                      .arg(theme->getComponentColorFromKey(QStringLiteral("colorBorder/divider")).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(kRowGap);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(model.name, this);
    title->setFont(theme->font(QStringLiteral("mac/body-s-medium")));
    header->addWidget(title, 1);
    m_edit = new QToolButton(this);
    m_edit->setText(appLocalizedString(QStringLiteral("Edit")));
    m_edit->setToolTip(appLocalizedString(QStringLiteral("Edit")));
    m_delete = new QToolButton(this);
    m_delete->setText(appLocalizedString(QStringLiteral("Delete")));
    m_delete->setToolTip(appLocalizedString(QStringLiteral("Delete")));
    for (QToolButton* button : {m_edit, m_delete}) {
        button->setAutoRaise(true);
        button->setFixedHeight(20);
        header->addWidget(button);
    }
    column->addLayout(header);
    const auto texts = model.positionTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        auto* line = new QWidget(this);
        line->setFixedHeight(kRowHeight);
        auto* picture = new ComponentCPosition(line);
        picture->setGeometry(0, 0, 48, kRowHeight);
        picture->setProperties(
            std::make_shared<ComponentCPositionProperty>(2, 3, true, true, kCells[i].x(), kCells[i].y()));
        picture->reloadData();
        auto* label = new QLabel(texts[i], line);
        label->setFont(theme->font(QStringLiteral("mac/body-s-regular")));
        label->setGeometry(56, 0, kCardWidth - 56 - 16, kRowHeight);
        column->addWidget(line);
        // The cells and texts shown are kept side by side, so the same index in both lists means
        // the same line of the card.
        m_cells.push_back(kCells[i]);
        m_texts.push_back(texts[i]);
    }
    column->addStretch();
}

// Makes the card for one row, or returns null when the row has no model. The card has no parent
// yet, so the caller has to place it. Its buttons are connected with the list as context, which
// ends the connections if the list goes first.
template <class Traits>
QWidget* ZQPageTextsTemplateListOf<Traits>::makeCard(int row)
{
    const Model model = this->at(row);
    if (!model)
        return nullptr;
    auto* card = new ZQPageTextsTemplateItem(*model);
    const QString tag = model->tag;
    // The row is found again by the tag: the list may have changed since the card was made.
    const auto rowOfTag = [this, tag] {
        for (int i = 0; i < this->templateCount(); ++i)
            if (this->templateTag(i) == tag)
                return i;
        // The tag is no longer in the list, so the template has been removed since the card was
        // made.
        return -1;
    };
    QObject::connect(card->editButton(), &QToolButton::clicked, this, [this, rowOfTag] { this->editTemplate(rowOfTag()); });
    QObject::connect(card->deleteButton(), &QToolButton::clicked, this,
                     [this, rowOfTag] { this->confirmDeleteTemplate(rowOfTag()); });
    return card;
}

// Reports the change on the next turn of the event loop, after the code that changed the selection
// has finished. The delegate is read at that later moment, so a mode that has cleared it in its
// destructor is not called.
template <class Traits>
void ZQPageTextsTemplateListOf<Traits>::tellSelectionChanged()
{
    QPointer<QWidget> alive = this;
    QTimer::singleShot(0, this, [this, alive] {
        if (alive && delegate)
            delegate->templateControllerDidSelectedChanged(this);
    });
}

template <class Traits>
void ZQPageTextsTemplateListOf<Traits>::tellAdd()
{
    if (delegate)
        delegate->templateControllerDidAddData(this);
}

// The template's method bodies are in this source file, so both kinds of list are instantiated
// here for other files to link against.
template class ZQPageTextsTemplateListOf<ZQHeaderFooterListTraits>;
template class ZQPageTextsTemplateListOf<ZQBatesListTraits>;

ZQHFTemplateController::ZQHFTemplateController(QWidget* parent)
    : ZQPageTextsTemplateListOf({QStringLiteral("Click “+” below to add a custom header & footer template."),
                                 QStringLiteral("Add Header & Footer"),
                                 QStringLiteral("Are you sure you want to remove the header&footer?"),
                                 QStringLiteral("kHeaderFooterListDeleteNotiName"),
                                 QStringLiteral("kHeaderFooterListDeleteAllNotiName"), ZQHeaderFooterDatasUpdateNotiName},
                                parent)
{
    setObjectName(QStringLiteral("ZQHFTemplateController"));
}

ZQBatesTemplateController::ZQBatesTemplateController(QWidget* parent)
    : ZQPageTextsTemplateListOf({QStringLiteral("Click “+” below to add a custom Bates number"),
                                 QStringLiteral("Add Bates Numbers"), QStringLiteral("Are you sure you want to remove the Bates?"),
                                 QStringLiteral("kBatesListDeleteNotiName"), QStringLiteral("kBatesListDeleteAllNotiName"),
                                 ZQBatesDatasUpdateNotiName},
                                parent)
{
    setObjectName(QStringLiteral("ZQBatesTemplateController"));
}

// --- the edit modes ---

ZQPageTextsEditMode::ZQPageTextsEditMode(ZQPageTextsPropertyPanel* panel, ZQPageTextsTemplateList* list, QWidget* parent)
    : ZQMarkEditMode(parent), m_panel(panel), m_list(list)
{
    panel->setParent(panelArea());
    list->listView()->setParent(panelArea());
    panel->delegate = this;
    list->delegate = this;
    placeChildren(panel, list->listView());
    // A single-shot timer that is started anew by every change: a burst of typing ends in one
    // rebuild, kRebuildDelayMs after the last change.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(kRebuildDelayMs);
    connect(&m_rebuild, &QTimer::timeout, this, &ZQPageTextsEditMode::updatePreview);
}

// The panel and the list still exist here and might report during the rest of the teardown, so
// they are cut off from this object first.
ZQPageTextsEditMode::~ZQPageTextsEditMode()
{
    m_panel->delegate = nullptr;
    m_list->delegate = nullptr;
}

// Picks the model that preview and apply work on: the list's selection while the templates are
// shown, the panel's model while adding or editing. Null means there is nothing to draw or apply.
std::shared_ptr<ZQPageTextsModel> ZQPageTextsEditMode::currentModel() const
{
    switch (editSubType) {
    case ZQPDFEditSubModeType::templates: return m_list->selectedPageTexts();
    case ZQPDFEditSubModeType::add:
    case ZQPDFEditSubModeType::edit: return m_panel->pageTextsModel();
    case ZQPDFEditSubModeType::none: break;
    }
    return nullptr;
}

// Hides both children first and then shows the one that fits, so none leaves both hidden. The
// panel gets its own copy of editSubType, which its refreshButtons and templateClicked depend on;
// callers therefore set the mode's value before calling this.
void ZQPageTextsEditMode::showEditSubTypeView()
{
    QWidget* list = m_list->listView();
    m_panel->hide();
    list->hide();
    if (editSubType == ZQPDFEditSubModeType::templates) {
        m_panel->editSubType = editSubType;
        list->show();
    } else if (editSubType == ZQPDFEditSubModeType::add || editSubType == ZQPDFEditSubModeType::edit) {
        m_panel->editSubType = editSubType;
        m_panel->show();
    }
}

// Hands the document, page and page count down to the preview and the panel, reloads the visible
// child and schedules the marks. pdfDocument, pdfViewCurrentIndex and totalPDFCount must be
// current before the call.
void ZQPageTextsEditMode::reloadEditMode()
{
    ZQEditDocumentController* preview = documentPreview();
    preview->pdfDocument = pdfDocument;
    preview->pdfViewCurrentIndex = pdfViewCurrentIndex;
    preview->refreshPreview();
    m_panel->totalPDFCount = totalPDFCount;
    switch (editSubType) {
    case ZQPDFEditSubModeType::add:
        // Adding binds the panel to the default model and then falls through to share the reload.
        // Editing skips this step, because templateControllerDidEditData has already given the
        // panel the template's model.
        setPanelModel(defaultModel());
        [[fallthrough]];
    case ZQPDFEditSubModeType::edit:
        m_panel->editSubType = editSubType;
        m_panel->reloadData();
        break;
    case ZQPDFEditSubModeType::templates: m_list->listView()->reloadData(); break;
    case ZQPDFEditSubModeType::none: break;
    }
    scheduleUpdate();
}

void ZQPageTextsEditMode::scheduleUpdate()
{
    m_rebuild.start();
}

// Writes the marks for the given pages into the given document, which need not be the one in the
// preview. Returns false when there is no model, when the string holds no page, or when the write
// itself fails.
bool ZQPageTextsEditMode::writeMarks(const std::shared_ptr<TPDFDocument>& document, const QString& pages) const
{
    const auto model = currentModel();
    // The lowest chosen page is where the numbering begins. updatePreview passes the same value
    // while marking a single page, so both give a page the same number.
    const std::optional<int64_t> first = firstPage(pages);
    return model && first && ZQPageTextMarks::write(document, isBates(), *model, totalPDFCount, pages, *first);
}

// Runs from the timer but can also be called directly, so it stops a pending run first. Without a
// document it ends there, though the run is still counted in m_rebuilds.
void ZQPageTextsEditMode::updatePreview()
{
    m_rebuild.stop();
    ++m_rebuilds;
    if (!pdfDocument)
        return;
    TPDFListView* view = documentPreview()->pdfView();
    // The view's page counts only if the view already shows this document; until then its index
    // belongs to another one, and the page given to the mode is used instead.
    const int64_t shown = view->document() == pdfDocument ? view->currentPageIndex() : pdfViewCurrentIndex;
    const QString page = QString::number(shown);
    // The range is split before the search, so page "1" is not found inside "12". A missing range
    // means the page is not chosen. onPage also guards the use of validPageString below, since it
    // can be true only when the string exists.
    const bool onPage = validPageString && validPageString->split(QLatin1Char(',')).contains(page);
    const auto model = currentModel();
    // Only the page in view is marked, with the number Apply gives it; a page outside the
    // chosen range shows no mark, as Apply leaves it.
    if (!model || !onPage || !ZQPageTextMarks::write(pdfDocument, isBates(), *model, totalPDFCount, page,
                                                     firstPage(*validPageString).value_or(0)))
        ZQPageTextMarks::clear(pdfDocument, isBates());
    documentPreview()->redrawPreview();
}

// Applying needs a model with at least one filled position. In the template list this looks at the
// selected template, so with nothing selected it is false.
bool ZQPageTextsEditMode::canApply() const
{
    const auto model = currentModel();
    if (!model)
        return false;
    const auto texts = model->positionTexts();
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
}

void ZQPageTextsEditMode::pageRangeChanged()
{
    scheduleUpdate();
    m_panel->updatePageRangeInfo();
}

void ZQPageTextsEditMode::tellUpdated()
{
    if (delegate)
        delegate->pageTextsModeDidModelDataUpdated(this);
}

void ZQPageTextsEditMode::tellMode()
{
    if (delegate)
        delegate->pageTextsModeDidUpdateMode(this);
}

void ZQPageTextsEditMode::pageTextsPanelDidUpdate(ZQPageTextsPropertyPanel*)
{
    scheduleUpdate();
    tellUpdated();
}

// The same steps as backToList, but null is passed as the selection. editSubType changes first
// because showEditSubTypeView and currentModel both read it.
void ZQPageTextsEditMode::pageTextsPanelDidChangetoTemplate(ZQPageTextsPropertyPanel*)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    m_list->selectPageTexts(nullptr);
    m_list->listView()->reloadData();
    scheduleUpdate();
    tellUpdated();
}

// The common way back from the panel after a save, a finished edit or a cancel. The mode is
// switched before the delegate is told, and the selection is set before the list reloads and the
// preview is scheduled, since the preview draws the list's selection.
void ZQPageTextsEditMode::backToList(const std::shared_ptr<ZQPageTextsModel>& selected)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    m_list->selectPageTexts(selected);
    m_list->listView()->reloadData();
    scheduleUpdate();
    tellUpdated();
}

// The new template is selected before the default model is reset, so the next numbering or header
// starts afresh while the list points at the one just saved.
void ZQPageTextsEditMode::pageTextsPanelSaveTemplateSuccess(ZQPageTextsPropertyPanel*,
                                                            const std::shared_ptr<ZQPageTextsModel>& model)
{
    showToast();
    backToList(model);
    resetDefaultModel();
    if (delegate)
        delegate->pageTextsModeDidSelectedChanged(this);
}

void ZQPageTextsEditMode::pageTextsPanelFinishTemplateEdit(ZQPageTextsPropertyPanel* panel)
{
    backToList(panel->pageTextsModel());
}

// Cancelling also goes back with the panel's model selected. The panel has by then restored the
// snapshot's values if it came through discardTemplateChanges.
void ZQPageTextsEditMode::pageTextsPanelCancelTemplateEdit(ZQPageTextsPropertyPanel* panel)
{
    backToList(panel->pageTextsModel());
}

std::optional<QVariantMap> ZQPageTextsEditMode::fetchCurrentPageRangeInfo(ZQPageTextsPropertyPanel*)
{
    return delegate ? delegate->fetchCurrentPageRangeInfo(this) : std::nullopt;
}

void ZQPageTextsEditMode::templateControllerDidSelectedChanged(ZQPageTextsTemplateList*)
{
    scheduleUpdate();
    if (delegate)
        delegate->pageTextsModeDidSelectedChanged(this);
    tellUpdated();
}

// Opens the panel for a new entry. The snapshot of an earlier edit is dropped before the reload,
// so the new entry is not compared with that template.
void ZQPageTextsEditMode::templateControllerDidAddData(ZQPageTextsTemplateList*)
{
    editSubType = ZQPDFEditSubModeType::add;
    showEditSubTypeView();
    tellMode();
    m_panel->originalDataDict.reset();
    reloadEditMode();
    tellUpdated();
}

// The model must not be null, since it is read for the snapshot. Both the model and the snapshot
// are set before reloadEditMode, because its reload compares the two to decide whether the
// template button is enabled.
void ZQPageTextsEditMode::templateControllerDidEditData(ZQPageTextsTemplateList*, const std::shared_ptr<ZQPageTextsModel>& model)
{
    editSubType = ZQPDFEditSubModeType::edit;
    showEditSubTypeView();
    tellMode();
    setPanelModel(model);
    m_panel->originalDataDict = templateDictionary(*model);
    reloadEditMode();
    tellUpdated();
}

void ZQPageTextsEditMode::editControllerDidExitClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->pageTextsModeDidChooseExit(this);
}

void ZQPageTextsEditMode::editControllerDidApplyClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->pageTextsModeDidChooseApply(this);
}

ZQHeaderFooterController::ZQHeaderFooterController(QWidget* parent) : ZQPageTextsEditModeOf(parent)
{
    setObjectName(QStringLiteral("ZQHeaderFooterController"));
}

// A new Bates model takes the remembered colour; if none was stored, it keeps the colour it is
// created with.
std::shared_ptr<ZQBatesModel> ZQBatesModeTraits::newModel()
{
    auto model = std::make_shared<ZQBatesModel>();
    if (const auto colour = userDefaultsColor(ZQBatesPropertyController::kDefaultColorKey))
        model->color = *colour;
    return model;
}

ZQBatesController::ZQBatesController(QWidget* parent) : ZQPageTextsEditModeOf(parent)
{
    setObjectName(QStringLiteral("ZQBatesController"));
    // A numbering not begun yet starts in the colour last chosen.
    const auto texts = ZQBatesManager::manager().defaultModel->positionTexts();
    // One filled position is enough to leave the default model's colour alone, so a numbering
    // already begun does not change colour when the mode is opened again.
    if (std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); }))
        if (const auto colour = userDefaultsColor(ZQBatesPropertyController::kDefaultColorKey))
            ZQBatesManager::manager().defaultModel->color = *colour;
}
