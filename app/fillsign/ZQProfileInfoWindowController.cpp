/*
 * Shows the user's profile as a one-column table, lets it be edited in place, and hands a chosen
 * value to callBack. reloadTable derives the row titles in tableContents from kRows and the custom
 * items; reloadData then builds one cell widget per row from them. Typing goes straight to the
 * shared profile through textDidChange, without rebuilding the table. Row numbers tie everything
 * together: they index kRows, tableContents and, after an offset, the custom items. After custom
 * items are added or removed, reloadTable must therefore run first and reloadData second.
 */
#include "fillsign/ZQProfileInfoWindowController.h"

#include "tools/ZQProfileInfo.h"
#include "tools/ZQDateFormatter.h"
#include "tools/ZQAppearance.h"
#include "shell/ZQOCLanguage.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Getter = const QString& (ZQProfileInfo::*)() const;
using Setter = void (ZQProfileInfo::*)(const QString&);

// Describes one fixed table row. The position in kRows is the row number in the table, and the
// member pointers let one piece of code read and write every profile field.
struct Row {
    const char* title;
    Getter get;       // none: a heading or the Date row
    Setter set;
    const char* add;  // the empty-value button text; none for headings
};

// Must match the position of "Date" in kRows; a row inserted above it shifts this number and the
// next.
constexpr int kDateRow = 16;
// The fixed rows take 0 to 17 and the "Custom" heading takes 18, so custom items start at 19.
constexpr int kFirstCustomRow = 19;

// Titles also serve as translation keys, and those of headings must appear in kHeadings as well to
// be drawn as such.
const Row kRows[] = {
    {"Name", nullptr, nullptr, nullptr},
    {"Full Name", &ZQProfileInfo::fullName, &ZQProfileInfo::setFullName, "Add Full Name"},
    {"First Name", &ZQProfileInfo::firstName, &ZQProfileInfo::setFirstName, "Add First Name"},
    {"Middle Name", &ZQProfileInfo::middleName, &ZQProfileInfo::setMiddleName, "Add Middle Name"},
    {"Last Name", &ZQProfileInfo::lastName, &ZQProfileInfo::setLastName, "Add Last Name"},
    {"Address", nullptr, nullptr, nullptr},
    {"Street 1", &ZQProfileInfo::street1, &ZQProfileInfo::setStreet1, "Add Street 1"},
    {"Street 2", &ZQProfileInfo::street2, &ZQProfileInfo::setStreet2, "Add Street 2"},
    {"City", &ZQProfileInfo::city, &ZQProfileInfo::setCity, "Add City"},
    {"State", &ZQProfileInfo::state, &ZQProfileInfo::setState, "Add State"},
    {"Zip", &ZQProfileInfo::zip, &ZQProfileInfo::setZip, "Add Zip"},
    {"Country", &ZQProfileInfo::country, &ZQProfileInfo::setCountry, "Add Country"},
    {"Contact Information", nullptr, nullptr, nullptr},
    {"Email", &ZQProfileInfo::email, &ZQProfileInfo::setEmail, "Add Email"},
    {"Tel", &ZQProfileInfo::tel, &ZQProfileInfo::setTel, "Add Tel"},
    {"Dates", nullptr, nullptr, nullptr},
    {"Date", nullptr, nullptr, "Add Date"},
    {"Birth Date", &ZQProfileInfo::birthDate, &ZQProfileInfo::setBirthDate, "Add Birth Date"},
};
constexpr int kFieldRowCount = int(std::size(kRows));
const QStringList kHeadings = {"Name", "Address", "Contact Information", "Dates", "Custom"};

QString localized(const char* key) { return ZQOCLanguage::defaults().localizedString(QString::fromLatin1(key)); }

ZQProfileInfo& profile() { return ZQProfileInfo::sharedInstance(); }

void setTitleColor(QPushButton* button, const QColor& color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

const QColor kSystemBlue(0, 122, 255);

}  // namespace

ZQProfileTitleCellView::ZQProfileTitleCellView(QWidget* parent) : QWidget(parent)
{
    setObjectName(ZQProfileInfoWindowController::TitleCellIdentifier);
    // Needed for the background colour that makeCell puts in the palette to be painted.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    textField = new QLabel(this);
    layout->addWidget(textField);
}

ZQProfileCellView::ZQProfileCellView(QWidget* parent) : QWidget(parent)
{
    setObjectName(ZQProfileInfoWindowController::NormalCellIdentifier);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    textField = new QLineEdit(this);
    textField->setFrame(false);
    detailtextField = new QLineEdit(this);
    detailtextField->setFrame(false);
    addButton = new QPushButton(this);
    addButton->setFlat(true);
    addButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(textField, 1);
    layout->addWidget(detailtextField, 2);
    // Shares the space with the value field: configureCell shows one of the two and hides the
    // other.
    layout->addWidget(addButton, 2, Qt::AlignLeft);
}

void ZQProfileInfoWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    // Inside a ZQBaseWindow the widgets belong in its content view; any other window holds them
    // directly.
    QWidget* content = base ? base->contentView() : window();
    auto* layout = new QVBoxLayout(content);
    titleLabel = new QLabel(content);
    tableView = new QTableWidget(content);
    tableView->setColumnCount(1);
    tableView->horizontalHeader()->hide();
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->hide();
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    menu = new QMenu(tableView);
    const auto addMenuItem = [this](auto action) {
        // Created without text; updateUILanguage fills in the titles.
        QAction* item = menu->addAction(QString());
        connect(item, &QAction::triggered, this, [this, action] {
            (this->*action)(menu->property("clickedRow").toInt());
        });
    };
    // The order of these three calls must match MenuEdit, MenuAdd and MenuDelete, because
    // updateUILanguage and validateMenuItem address the actions by position.
    addMenuItem(&ZQProfileInfoWindowController::menuItemClicked_Edit);
    addMenuItem(&ZQProfileInfoWindowController::menuItemClicked_Add);
    addMenuItem(&ZQProfileInfoWindowController::menuItemClicked_Delete);
    connect(tableView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = tableView->rowAt(at.y());
        // The row is kept on the menu until an action is triggered. A click below the last row
        // gives -1, for which validateMenuItem disables every action.
        menu->setProperty("clickedRow", row);
        const auto actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i)
            actions[i]->setEnabled(validateMenuItem(i, row));
        menu->popup(tableView->viewport()->mapToGlobal(at));
    });
    connect(tableView, &QTableWidget::itemSelectionChanged, this, [this] { selectionDidChange(); });

    auto* buttons = new QHBoxLayout;
    addNewInfoButton = new QPushButton(QStringLiteral("+"), content);
    removeNewInfoButton = new QPushButton(QStringLiteral("−"), content);
    backButton = new QPushButton(content);
    addButton = new QPushButton(content);
    buttons->addWidget(addNewInfoButton);
    buttons->addWidget(removeNewInfoButton);
    buttons->addStretch();
    buttons->addWidget(backButton);
    buttons->addWidget(addButton);
    layout->addWidget(titleLabel);
    layout->addWidget(tableView, 1);
    layout->addLayout(buttons);
    connect(addNewInfoButton, &QPushButton::clicked, this, [this] { buttonClicked_addNewInfo(); });
    connect(removeNewInfoButton, &QPushButton::clicked, this, [this] { buttonClicked_RemoveNewInfo(); });
    connect(backButton, &QPushButton::clicked, this, [this] { buttonClicked_back(); });
    connect(addButton, &QPushButton::clicked, this, [this] { buttonClicked_add(); });
    window()->resize(420, 560);
}

void ZQProfileInfoWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    addButton->setEnabled(false);
    removeNewInfoButton->setEnabled(false);
    // Fills the titles that reloadData reads to size the table and make its cells.
    reloadTable();
    reloadData();
}

void ZQProfileInfoWindowController::updateUILanguage()
{
    titleLabel->setText(localized("My Profile"));
    backButton->setText(localized("Cancel"));
    addButton->setText(localized("Add to Doc"));
    const auto actions = menu->actions();
    actions[MenuEdit]->setText(localized("Edit"));
    actions[MenuAdd]->setText(localized("Add to Doc"));
    actions[MenuDelete]->setText(localized("Delete"));
    // Cells hold translated text, so they are rebuilt, but only once the table has been filled.
    if (tableView->rowCount() > 0)
        reloadData();
}

void ZQProfileInfoWindowController::updateUIThemeColor()
{
    if (tableView && tableView->rowCount() > 0)
        reloadData();
}

void ZQProfileInfoWindowController::reloadTable()
{
    tableContents.clear();
    for (const Row& row : kRows)
        tableContents.append(QString::fromLatin1(row.title));
    const auto& items = profile().customInfoArray();
    // The heading exists only along with custom items: none gives 18 rows, two give 18 + 1 + 2 =
    // 21.
    if (!items.isEmpty()) {
        tableContents.append(QStringLiteral("Custom"));
        for (const auto& item : items)
            tableContents.append(item.first);
    }
}

void ZQProfileInfoWindowController::reloadData()
{
    const int selected = selectedRow();
    // Replacing the cells and restoring the selection must not run selectionDidChange on a
    // half-built table. A caller that needs other button states after a reload has to set them
    // itself.
    const QSignalBlocker blocker(tableView);
    tableView->clearContents();
    tableView->setRowCount(numberOfRows());
    for (int row = 0; row < numberOfRows(); ++row) {
        auto* item = new QTableWidgetItem;
        // Without the selectable flag, a click on such a row cannot select it.
        if (!shouldSelectRow(row))
            item->setFlags(Qt::ItemIsEnabled);
        tableView->setItem(row, 0, item);
        // The old cell widgets are replaced, so pointers to them must not be kept across a reload.
        tableView->setCellWidget(row, 0, makeCell(row));
        tableView->setRowHeight(row, heightOfRow(row));
    }
    // The selection is kept by number, not by content: after row 19 is removed, the former row 20
    // sits at 19 and becomes the selected one.
    if (shouldSelectRow(selected))
        tableView->selectRow(selected);
}

bool ZQProfileInfoWindowController::isSectionHeading(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return false;
    const int custom = customHeadingRow();
    // The title alone is not enough, since a user may label a custom item "Address". At row 20
    // with the custom heading at 18, such an item fails the row test and stays an ordinary row.
    return kHeadings.contains(tableContents.at(row)) && (custom < 0 || row <= custom);
}

int ZQProfileInfoWindowController::customHeadingRow() const
{
    // The row count is checked first because index 18 exists only when there are custom items.
    return numberOfRows() > kFieldRowCount && tableContents.at(kFieldRowCount) == "Custom" ? kFieldRowCount : -1;
}

int ZQProfileInfoWindowController::selectedRow() const
{
    const auto rows = tableView ? tableView->selectionModel()->selectedRows() : QModelIndexList();
    // Gives -1 when nothing is selected, which the callers test for.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ZQProfileInfoWindowController::selectRow(int row)
{
    if (shouldSelectRow(row) && selectedRow() != row)
        tableView->selectRow(row);
}

ZQProfileCellView* ZQProfileInfoWindowController::cellAt(int row) const
{
    // Null for headings, whose cells are of the other type, and for rows without a widget; callers
    // have to check.
    return dynamic_cast<ZQProfileCellView*>(tableView->cellWidget(row, 0));
}

QWidget* ZQProfileInfoWindowController::makeCell(int row)
{
    const QString title = tableContents.at(row);
    if (isSectionHeading(row)) {
        auto* cell = new ZQProfileTitleCellView;
        cell->textField->setText(localized(title.toLatin1().constData()));
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, ZQAppearance::isDarkMode() ? QColor(73, 75, 77) : QColor(219, 219, 219));
        cell->setPalette(palette);
        return cell;
    }
    auto* cell = new ZQProfileCellView;
    QLineEdit* label = cell->textField;
    QLineEdit* value = cell->detailtextField;
    const bool custom = row >= kFirstCustomRow;
    // The handlers keep the row number they were made with, which is why adding or removing rows
    // calls for new cells. textEdited reports only the user's typing, so the setText calls below
    // do not write back to the profile.
    connect(label, &QLineEdit::textEdited, this, [this, label, row] { textDidChange(label, row, true); });
    connect(value, &QLineEdit::textEdited, this, [this, value, row] { textDidChange(value, row, false); });
    connect(value, &QLineEdit::editingFinished, this, [this, value, row] { textDidEndEditing(value, row); });
    for (QLineEdit* field : {label, value}) {
        // Lets eventFilter find the row of a field that gets the focus, as a click inside the
        // field does not select the table row by itself.
        field->setProperty("profileRow", row);
        field->installEventFilter(this);
    }
    if (custom) {
        // Row 20 is custom item 1. The index is valid only while tableContents matches the custom
        // items, hence reloadTable before any rebuild.
        const auto& item = profile().customInfoArray().at(row - kFirstCustomRow);
        cell->addButton->hide();
        label->setText(item.first);
        label->setPlaceholderText(localized("Type Label Here"));
        value->setText(item.second);
        value->setPlaceholderText(localized("Type Value Here"));
        return cell;
    }
    label->setText(localized(title.toLatin1().constData()));
    // Fixed labels cannot be edited; menuItemClicked_Edit relies on the read-only state to tell
    // them from custom ones.
    label->setReadOnly(true);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Text, QColor(0x0E, 0x11, 0x14));
    label->setPalette(palette);
    value->setProperty("tag", row);
    // The date is computed by valueOfRow and has no setter, so typing into it would have nowhere
    // to go.
    value->setReadOnly(row == kDateRow);
    connect(cell->addButton, &QPushButton::clicked, this, [this, row] { addFileName_Add(row); });
    configureCell(cell, row);
    return cell;
}

void ZQProfileInfoWindowController::configureCell(ZQProfileCellView* cell, int row)
{
    // Valid for fixed, non-heading rows only, since the button text comes from kRows. makeCell
    // returns before this call for headings and custom rows.
    const QString value = valueOfRow(row);
    const QString add = localized(kRows[row].add);
    if (!value.isEmpty()) {
        cell->detailtextField->setText(value);
        cell->detailtextField->show();
        cell->addButton->hide();
    } else {
        cell->detailtextField->hide();
        cell->detailtextField->setPlaceholderText(add);
        cell->addButton->setText(add);
        cell->addButton->setProperty("tag", row);
        setTitleColor(cell->addButton, kSystemBlue);
        cell->addButton->show();
    }
}

QString ZQProfileInfoWindowController::valueOfRow(int row) const
{
    if (row == kDateRow)
        return todayString();
    // Headings have no getter and fall through to the empty string at the end.
    if (row >= 0 && row < kFieldRowCount && kRows[row].get)
        return (profile().*kRows[row].get)();
    if (row >= kFirstCustomRow && row - kFirstCustomRow < profile().customInfoArray().size())
        return profile().customInfoArray().at(row - kFirstCustomRow).second;
    return {};
}

QString ZQProfileInfoWindowController::todayString()
{
    return ZQDateFormatter::stringFromDate(QDateTime::currentDateTime(), QStringLiteral("yyyy/MM/dd"));
}

bool ZQProfileInfoWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Focus only selects the row here; the event still goes on to the base class, so the field
    // handles it as usual.
    if (event->type() == QEvent::FocusIn)
        if (const QVariant row = watched->property("profileRow"); row.isValid())
            selectRow(row.toInt());
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void ZQProfileInfoWindowController::addFileName_Add(int row)
{
    // Taking the focus away first ends any edit in progress, so textDidEndEditing can bring back
    // the add button of a field left empty.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    selectRow(row);
    if (auto* cell = cellAt(row)) {
        cell->addButton->hide();
        // The field is shown before it is given the focus, because a hidden widget cannot receive
        // it.
        cell->detailtextField->show();
        cell->detailtextField->setFocus();
    }
}

void ZQProfileInfoWindowController::buttonClicked_add()
{
    const int row = selectedRow();
    if (row < 0 || !callBack)
        return;
    auto* cell = cellAt(row);
    // Passes on the text shown in the cell, so the date row delivers today's date although no
    // profile field holds it.
    callBack(cell ? cell->detailtextField->text() : QString());
}

void ZQProfileInfoWindowController::buttonClicked_back()
{
    if (callBack)
        callBack(QString());
}

void ZQProfileInfoWindowController::buttonClicked_addNewInfo()
{
    auto& info = profile();
    // Appends an empty item. The first one also brings in the heading, so the table grows from 18
    // to 20 rows and the new item is row 19.
    info.insertObject({QString(), QString()}, info.customInfoArray().size());
    reloadTable();
    reloadData();
    const int last = numberOfRows() - 1;
    if (numberOfRows() < 2)
        return;
    tableView->scrollToBottom();
    tableView->selectRow(last);
    if (auto* cell = cellAt(last)) {
        cell->addButton->hide();
        // A new item has no label yet, so editing starts there and not in the value.
        cell->textField->setFocus();
    }
}

void ZQProfileInfoWindowController::buttonClicked_RemoveNewInfo()
{
    const int row = selectedRow(), heading = customHeadingRow();
    // Only rows below the custom heading can be removed. With the heading at 18, row 20 removes
    // item 20 - 18 - 1 = 1.
    if (heading < 0 || row <= heading || row - heading - 1 >= profile().customInfoArray().size())
        return;
    profile().removeObjectFromCustomInfoArrayAt(row - heading - 1);
    reloadTable();
    reloadData();
    // The reload ran with the table's signals blocked, so selectionDidChange did not update this
    // button.
    removeNewInfoButton->setEnabled(false);
}

void ZQProfileInfoWindowController::menuItemClicked_Edit(int row)
{
    if (!shouldSelectRow(row))
        return;
    tableView->selectRow(row);
    if (auto* cell = cellAt(row)) {
        // An editable, empty label marks a custom item that is still unnamed: its label gets the
        // focus first. In any other row the value does.
        const bool newItem = !cell->textField->isReadOnly() && cell->textField->text().isEmpty();
        if (newItem) {
            cell->textField->setFocus();
        } else {
            cell->addButton->hide();
            cell->detailtextField->show();
            cell->detailtextField->setFocus();
        }
    }
}

void ZQProfileInfoWindowController::menuItemClicked_Add(int row)
{
    if (!callBack)
        return;
    auto* cell = row >= 0 && row < numberOfRows() ? cellAt(row) : nullptr;
    callBack(cell ? cell->detailtextField->text() : QString());
}

void ZQProfileInfoWindowController::menuItemClicked_Delete(int row)
{
    // A fixed field is emptied but keeps its row, while a custom item disappears altogether.
    // Headings and the date have no setter and do not lie below the custom heading, so they are
    // left unchanged.
    if (row >= 0 && row < kFieldRowCount && kRows[row].set)
        (profile().*kRows[row].set)(QString());
    else if (const int heading = customHeadingRow(); heading >= 0 && row > heading)
        profile().removeObjectFromCustomInfoArrayAt(row - heading - 1);
    reloadTable();
    reloadData();
}

bool ZQProfileInfoWindowController::validateMenuItem(int item, int row) const
{
    // Turns down the -1 of a click outside the rows before cellAt is asked.
    if (row < 0 || row >= numberOfRows() || isSectionHeading(row))
        return false;
    switch (item) {
    case MenuEdit:
    case MenuDelete: return row != kDateRow;
    case MenuAdd: {
        auto* cell = cellAt(row);
        // Adding to the document needs a value, so it is off while the field is empty.
        return cell && !cell->detailtextField->text().isEmpty();
    }
    default: return false;
    }
}

void ZQProfileInfoWindowController::textDidChange(QLineEdit* field, int row, bool isLabel)
{
    // Typing is stored only while a row is selected; eventFilter sees to that when the field gets
    // the focus.
    if (selectedRow() < 0)
        return;
    if (row < kFieldRowCount) {
        if (kRows[row].set)
            (profile().*kRows[row].set)(field->text());
    } else if (const int heading = customHeadingRow(); heading >= 0 && row > heading) {
        const qsizetype index = row - heading - 1;
        if (index < profile().customInfoArray().size()) {
            // Works on a copy of the pair, so that changing the label keeps the value and the
            // other way round.
            auto item = profile().customInfoArray().at(index);
            (isLabel ? item.first : item.second) = field->text();
            profile().replaceObjectInCustomInfoArrayAt(index, item);
            // The title is updated in place because a reload would replace the very field being
            // typed in.
            tableContents[row] = item.first;
        }
    }
    updateAddButton();
}

void ZQProfileInfoWindowController::textDidEndEditing(QLineEdit* field, int row)
{
    // Custom rows have no add button to return to, and configureCell could not look them up in
    // kRows.
    if (row <= 0 || row >= kFieldRowCount)
        return;
    auto* cell = cellAt(row);
    if (!cell)
        return;
    if (!field->text().isEmpty()) {
        QPalette palette = field->palette();
        // A finished value is drawn in the palette's placeholder colour.
        palette.setColor(QPalette::Text, field->palette().color(QPalette::PlaceholderText));
        field->setPalette(palette);
        field->show();
        cell->addButton->hide();
    } else {
        field->setPlaceholderText(QString());
        // textDidChange has already stored the empty text, so the row is found empty and its add
        // button comes back with its prompt.
        configureCell(cell, row);
    }
}

void ZQProfileInfoWindowController::updateAddButton()
{
    const int row = selectedRow();
    auto* cell = row >= 0 ? cellAt(row) : nullptr;
    // Enabled only for a selected row with text; a heading has no such cell and so disables the
    // button.
    addButton->setEnabled(cell && !cell->detailtextField->text().isEmpty());
}

void ZQProfileInfoWindowController::selectionDidChange()
{
    const int row = selectedRow();
    // With the selection gone, the buttons and colours stay as they were.
    if (row < 0)
        return;
    updateAddButton();
    // All rows are recoloured, since the previously selected one must return to blue while the new
    // one turns white.
    for (int r = 0; r < numberOfRows(); ++r)
        if (auto* cell = cellAt(r))
            setTitleColor(cell->addButton, r == row ? QColor(Qt::white) : kSystemBlue);
    const int heading = customHeadingRow();
    // The heading itself does not count: with the heading at 18, removal is possible from row 19
    // on.
    removeNewInfoButton->setEnabled(heading >= 0 && row > heading);
}
