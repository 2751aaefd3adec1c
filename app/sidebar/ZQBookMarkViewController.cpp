/*
 * Builds and runs a sidebar pane that lists a document's bookmarks by page and keeps list,
 * selection and page view in step. reloadData makes fresh items from the document, sorts and
 * filters them, and gives each a row view whose callbacks lead back into the pane. User commands
 * pass through permissionCheck, then change the bookmarks through m_handdler or on the document
 * itself; the handler's reports come back through reloadSoon and rebuild the rows. Because a
 * rebuild replaces every item and row widget, code that outlives one call holds an item or a
 * bookmark and looks its row up again. Two flags steer the selection: m_filling silences the
 * selection handler during programmatic changes, and m_isLocalEvent makes the pane ignore one
 * page-following call after a press.
 */
#include "sidebar/ZQBookMarkViewController.h"

#include "sidebar/ZQBookCellView.h"
#include "sidebar/ZQBookMarkTableRowView.h"
#include "widgets/ZQSidebarImages.h"

#include "widgets/ZQNBotaSearchViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "pdfview/TPDFListView.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "widgets/ZQAppFonts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Shared by the list's rows and by the height showMenu gives a pop-up, so changing it resizes
// both.
constexpr int kRowHeight = 36;

// The translated text fills both text fields of the entry, and runMenuItem later recognises the
// entry by that same text, so a key used here needs a matching branch there.
std::shared_ptr<ComponentMenuitemProperty> entry(const char* key, std::optional<QString> keyEquivalent = std::nullopt,
                                                 bool disabled = false)
{
    const QString text = appLocalizedString(QString::fromLatin1(key));
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, disabled,
                                                       ComponentState::normal, std::nullopt, std::nullopt,
                                                       std::move(keyEquivalent), text, text, QVariant());
}

QString deleteKeyText()
{
    return QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText);
}

// The words of a label: runs of letters, digits, underscores and apostrophes.
QStringList wordsOf(const QString& text)
{
    // For example, "Part-2, it's" gives "Part", "2" and "it's": the hyphen, comma and space end
    // words, and two separators in a row add no empty word.
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('\'')) {
            word.append(c);
            continue;
        }
        if (!word.isEmpty())
            words.append(word);
        word.clear();
    }
    // A label that ends in a letter has no separator after its last word, so that word is added
    // here.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Gives an empty text for a missing bookmark as well as for one without a date, so the date label
// is simply blank.
QString dateText(const std::shared_ptr<TPDFBookmark>& bookmark)
{
    const auto date = bookmark ? bookmark->date() : std::nullopt;
    return date ? ZQTools::timeStringWithTimeDate(*date) : QString();
}

// The rows draw themselves (their row views): the list paints neither text nor selection under
// them.
class RowViewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
};

}  // namespace

ZQBookMarkViewController::ZQBookMarkViewController(QWidget* parent)
    : ZQNBotaBaseViewController(parent)
{
    // Makes the pane the receiver of the handler's add, remove and rename reports, which reload
    // the list.
    m_handdler.delegate = this;
    confirm = [this](const QString& question) {
        QMessageBox box(QMessageBox::Information, QString(), question, QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(appLocalizedString(QStringLiteral("Yes")), QMessageBox::AcceptRole);
        box.addButton(appLocalizedString(QStringLiteral("No")), QMessageBox::RejectRole);
        box.exec();
        // Comparing with the Yes button itself means that closing the box in some other way also
        // counts as a refusal.
        return box.clickedButton() == static_cast<QAbstractButton*>(yes);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    top->setFixedHeight(40);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(12, 0, 8, 0);
    m_title = new QLabel(appLocalizedString(QStringLiteral("Bookmarks")), top);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    ComponentButton* search = searchButton_();
    search->setParent(top);
    search->setFixedSize(24, 24);
    search->properties()->icon = ZQSidebarImages::named(QStringLiteral("Sidebar_search"));
    search->reloadData();
    search->setToolTip(appLocalizedString(QStringLiteral("Search Bookmark")));
    search->setTarget(this, [this](ComponentButton* button) {
        button->properties()->state = ComponentState::normal;
        button->reloadData();
        enterSearchMode();
    });
    m_addButton = new QToolButton(top);
    m_addButton->setAutoRaise(true);
    m_addButton->setFixedSize(24, 24);
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setToolTip(appLocalizedString(QStringLiteral("Add Bookmark")));
    topLayout->addWidget(m_title);
    topLayout->addStretch();
    topLayout->addWidget(search);
    topLayout->addWidget(m_addButton);

    // The shared search header keeps the two options in the settings and reports a change with
    // code 1, its close with code 2.
    ZQNBotaHeaderSearchView* header = headerSearchView_();
    header->setFixedHeight(40);
    header->input_->setPlaceholderText(appLocalizedString(QStringLiteral("Search Bookmark")));
    // The header's callbacks hold the pane weakly and do nothing once it is gone.
    const QPointer<ZQBookMarkViewController> weak(this);
    header->itemClick = [weak](int code, const QVariantList&) {
        if (!weak)
            return;
        if (code == 1) {
            const auto& settings = orlo::SettingsStore::standard();
            weak->m_handdler.wholeWords = settings.boolForKey(kWholeWordsKey);
            weak->m_handdler.caseSensitive = settings.boolForKey(kCaseSensitiveKey);
            weak->reloadData();
        } else if (code == 2) {
            // exitSearchMode empties the key without reloading, so the reload after it is what
            // brings the filtered rows back.
            weak->exitSearchMode();
            weak->reloadData();
        }
    };
    header->valueDidChange = [weak](const QVariant&, const std::optional<QVariantMap>& change) {
        // A report without a change counts as an empty key, which lists all bookmarks again.
        if (weak)
            weak->setSearchKey(change ? change->value(kZQSearchChangeNewKey).toString() : QString());
    };

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
    divider->setPalette(line);

    m_table = new ZQBotaTableView(this);
    m_model = new QStandardItemModel(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new RowViewDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setDragEnabled(false);
    m_table->setBotaDelegate(this, this);
    m_table->doubleAction = [this] {
        renameSelectedBookmark();
        return true;
    };
    // The pane shows its own ComponentGroup and returns no QMenu, so the list has nothing to pop
    // up. The entries are built at each press, so their disabled state follows the current rows
    // and selection.
    m_table->menuClickedAction = [this](const QPoint& windowPoint) -> QMenu* {
        showMenu(listMenuItems(m_dataSource.empty(), !selectedRows().empty()), window()->mapToGlobal(windowPoint),
                 m_listMenu);
        return nullptr;
    };
    // Lets eventFilter see the list's key presses before the list handles them.
    m_table->installEventFilter(this);
    auto* emptyLabel = new QLabel(appLocalizedString(QStringLiteral("No Bookmarks")));
    emptyLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setContentsMargins(0, 160, 0, 0);
    if (auto picture = ComponentLibrary::shared()->image(QStringLiteral("Type_noBookmark"))) {
        auto* image = new QLabel;
        image->setPixmap(QPixmap::fromImage(*picture));
        image->setAlignment(Qt::AlignHCenter);
        emptyLayout->addWidget(image);
    }
    emptyLayout->addWidget(emptyLabel);
    emptyLayout->addStretch();

    layout->addWidget(top);
    layout->addWidget(header);
    layout->addWidget(divider);
    layout->addWidget(m_table, 1);
    // The list and the empty view have the same stretch, and reloadData shows one of them at a
    // time, so either fills the space below the divider.
    layout->addWidget(m_empty, 1);

    connect(m_addButton, &QToolButton::clicked, this, [this] { addBookmark(); });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this] { renameSelectedBookmark(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Reacts just to a selection that has become empty, such as after Escape; new selections
        // are handled by updateSelection. While m_filling is set the pane itself is changing the
        // list, and the flags are left to that code.
        if (m_filling || m_table->selectionModel()->hasSelection())
            return;
        for (const auto& item : m_selectItems)
            item->select = false;
        refreshRowColours();
    });
    // These calls come last because they use the header, the buttons, the table, its model and the
    // empty view made above.
    exitSearchMode();
    reloadData();
    viewDidLoad();
}

ZQBookMarkViewController::~ZQBookMarkViewController()
{
    // The menus are created without a parent on first use, so the pane deletes them here. One that
    // was not opened is still null, and an existing one is taken off the window before it is
    // deleted.
    for (ComponentGroup* group : {m_rowMenu, m_listMenu}) {
        if (group)
            group->removeGroupView();
        delete group;
    }
}

// With label "Part 2" and key "art", the plain search passes because the text contains it, while
// whole words fails because the words are "part" and "2". Lowering both sides when case is ignored
// keeps the word comparison consistent with the substring test.
bool ZQBookMarkViewController::passesSearch(const QString& label, const QString& key, bool wholeWords,
                                            bool caseSensitive)
{
    const QString text = caseSensitive ? label : label.toLower();
    const QString wanted = caseSensitive ? key : key.toLower();
    if (!text.contains(wanted))
        return false;
    return !wholeWords || wordsOf(text).contains(wanted);
}

// "Select All" is disabled for an empty list and "Delete" without a selection; "Add Bookmark"
// stays enabled because it needs neither.
MenuItems ZQBookMarkViewController::listMenuItems(bool listEmpty, bool anySelected)
{
    return {entry("Add Bookmark"),
            entry("Select All", QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText), listEmpty),
            entry("Delete", deleteKeyText(), !anySelected)};
}

// Renaming and moving work on exactly one row, so a larger selection is offered deletion alone.
MenuItems ZQBookMarkViewController::rowMenuItems(int selectedRows)
{
    if (selectedRows > 1)
        return {entry("Delete", deleteKeyText())};
    return {entry("Rename"), entry("Set Destination"), entry("Delete", deleteKeyText())};
}

// On the main thread the list is rebuilt before this returns, so a caller must not keep using rows
// or items by index afterwards. From another thread the rebuild is queued, and it is dropped if
// the pane is gone by then.
void ZQBookMarkViewController::reloadSoon()
{
    if (orlo::MainQueue::isMainThread()) {
        reloadData();
        return;
    }
    QPointer<ZQBookMarkViewController> self(this);
    orlo::MainQueue::async([self] {
        if (self)
            self->reloadData();
    });
}

// Rebuilds everything instead of updating rows. The new items start without the old ones'
// selection, hover and edit state, and m_selectItems keeps the old items until updateSelection
// runs next.
void ZQBookMarkViewController::reloadData()
{
    std::vector<std::shared_ptr<ZQBookmarkItem>> items;
    const auto doc = viewDocument();
    if (const auto list = doc ? doc->bookmarks() : std::nullopt) {
        for (const auto& bookmark : *list) {
            auto item = std::make_shared<ZQBookmarkItem>();
            item->bookMark = bookmark;
            // The index is unsigned, so a page of -1 is stored as 0; a plain cast would give a
            // huge number and sort the bookmark last.
            item->index = bookmark->pageIndex() < 0 ? 0 : uint64_t(bookmark->pageIndex());
            item->label = bookmark->label().value_or(QString());
            items.push_back(item);
        }
    }
    // A stable sort leaves bookmarks on the same page in the document's order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    // An empty key skips the filter, which matters with whole words: no word is empty, so each row
    // would be dropped.
    if (m_handdler.isSearchMode && !m_handdler.searchKey.isEmpty()) {
        std::erase_if(items, [this](const auto& item) {
            return !item->bookMark || !passesSearch(item->bookMark->label().value_or(QString()), m_handdler.searchKey,
                                                    m_handdler.wholeWords, m_handdler.caseSensitive);
        });
    }
    m_dataSource = std::move(items);

    // Clearing the model also drops the selection, and the handler must not take that for the
    // user's doing while rows and items are out of step.
    m_filling = true;
    m_model->clear();
    // The list's reload drops every row widget: it comes before the rows are made.
    m_table->reloadData();
    for (size_t row = 0; row < m_dataSource.size(); ++row) {
        auto* listItem = new QStandardItem(m_dataSource[row]->label);
        listItem->setSizeHint(QSize(0, kRowHeight));
        listItem->setEditable(false);
        m_model->appendRow(listItem);
        // The row view has to be attached before fillRow, which finds the cell through the list's
        // index widget. The list owns the view from here on.
        m_table->setIndexWidget(m_model->index(int(row), 0), makeRowView(int(row)));
        fillRow(int(row));
    }
    m_filling = false;
    // The empty view also appears when a search matches nothing, not just when the document has no
    // bookmarks.
    const bool any = !m_dataSource.empty();
    m_table->setVisible(any);
    m_empty->setVisible(!any);
    searchButton_()->setEnabled(any);
}

// Gives null for a row outside the model, so callers may pass the -1 that rowOfItem returns for a
// dropped item.
ZQBookMarkTableRowView* ZQBookMarkViewController::rowView(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return qobject_cast<ZQBookMarkTableRowView*>(m_table->indexWidget(m_model->index(row, 0)));
}

ZQBookCellView* ZQBookMarkViewController::cellView(int row) const
{
    ZQBookMarkTableRowView* view = rowView(row);
    return view ? view->findChild<ZQBookCellView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Compares the item objects themselves, not their bookmarks, so an item from before the last
// reload gives -1 even if its bookmark is still listed.
int ZQBookMarkViewController::rowOfItem(const std::shared_ptr<ZQBookmarkItem>& item) const
{
    const auto at = std::find(m_dataSource.begin(), m_dataSource.end(), item);
    return at == m_dataSource.end() ? -1 : int(at - m_dataSource.begin());
}

// Builds one row and its callbacks. The press callbacks capture the item, not the row number, and
// look the row up when they run, so a callback left over from an earlier list finds no row and
// does nothing.
ZQBookMarkTableRowView* ZQBookMarkViewController::makeRowView(int row)
{
    auto* view = new ZQBookMarkTableRowView;
    auto* cell = new ZQBookCellView(view);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cell);
    // Presses fall through the cell to the row's highlight box, except while its name is edited.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const auto item = m_dataSource.at(size_t(row));
    view->model = item;
    view->mouseDownAction = [this, item](ZQBookMarkTableRowView*, QMouseEvent* event) {
        const int at = rowOfItem(item);
        if (at < 0)
            return;
        // Marks the coming page change as the pane's own, before the jump below can cause it; the
        // next selectBookmarkOfCurrentPage for this document uses the mark up and leaves the
        // selection alone. A release updates the selection again without setting a new mark.
        if (event->type() != QEvent::MouseButtonRelease)
            m_isLocalEvent = true;
        updateSelection(at, event->modifiers(), true);
    };
    view->rightMouseDownAction = [this, item](ZQBookMarkTableRowView*, QMouseEvent*) { rightClick(item); };
    view->menuClickedAction = [this](const QPoint& windowPoint) -> QMenu* {
        // The number of selected rows is read when the menu is asked for, after rightClick has
        // settled the selection for this press.
        showMenu(rowMenuItems(int(selectedRows().size())), window()->mapToGlobal(windowPoint), m_rowMenu);
        return nullptr;
    };
    view->hoverCallback = [this, view](bool hovered, ZQBox*) { hoverChanged(view, hovered); };
    return view;
}

// Clears the hover flag on all rows before setting it on this one, so at most one row stays lit
// even if another row's exit was not reported.
void ZQBookMarkViewController::hoverChanged(ZQBookMarkTableRowView* view, bool hovered)
{
    if (const auto radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/xs")))
        if (view->box)
            view->box->cornerRadius = radius->isDouble() ? radius->toDouble() : 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (ZQBookMarkTableRowView* other = rowView(row); other && other->model) {
            other->model->hover = false;
            other->updateBoxColor();
        }
    }
    if (view->model) {
        view->model->hover = hovered;
        view->updateBoxColor();
    }
}

// A right press inside a multiple selection keeps it, so the menu acts on all of it. With rows 2
// to 4 selected, a press on row 3 keeps the three, while a press on row 7 selects row 7 alone. The
// page view does not move, as selectRow does not jump.
void ZQBookMarkViewController::rightClick(const std::shared_ptr<ZQBookmarkItem>& item)
{
    const int row = rowOfItem(item);
    if (row < 0)
        return;
    const bool among = std::find(m_selectItems.begin(), m_selectItems.end(), item) != m_selectItems.end();
    if (!among || m_selectItems.size() == 1)
        selectRow(row);
}

void ZQBookMarkViewController::refreshRowColours()
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (ZQBookMarkTableRowView* view = rowView(row))
            view->updateBoxColor();
}

// Writes one item's texts into its cell. The row view must already be attached, since the cell is
// used without a null check.
void ZQBookMarkViewController::fillRow(int row)
{
    ZQBookCellView* cell = cellView(row);
    const auto& item = m_dataSource.at(size_t(row));
    const QString label = item->bookMark ? item->bookMark->label().value_or(QString()) : QString();
    const QString key = m_handdler.searchKey;
    auto* library = ComponentLibrary::shared();
    if (m_handdler.isSearchMode && !key.isEmpty()) {
        // Finds the first match for the highlight by the same case rule as the filter. For label
        // "Chapter Two" and key "two" with case ignored, the position is 8 and the length 3,
        // applied to the label in its original case.
        const int at = (m_handdler.caseSensitive ? label : label.toLower())
                           .indexOf(m_handdler.caseSensitive ? key : key.toLower());
        cell->inputTF->setFont(ZQAppFonts::SFProTextRegularFont(13));
        cell->setHighlightedText(label, at, int(key.size()),
                                 library->getComponentColorFromKey(QStringLiteral("colorPrimary/textLight")));
    } else {
        cell->inputTF->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
        cell->inputTF->setText(label);
    }
    QPalette text = cell->inputTF->palette();
    text.setColor(QPalette::Text, library->getComponentColorFromKey(QStringLiteral("colorText/1")));
    cell->inputTF->setPalette(text);
    cell->inputBox->borderWidth = 0;
    cell->bookTitle->setText(QString::number(item->index));
    cell->dateLabel->setText(dateText(item->bookMark));
    // The callback is stored in the cell, so it holds both the pane's life mark and the item
    // weakly: it neither keeps a dropped item alive nor calls into a pane being torn down.
    const std::weak_ptr<ZQBookmarkItem> weakItem = item;
    const std::weak_ptr<bool> alive = m_alive;
    cell->textFieldDidEndEditingCallback = [this, alive, weakItem](ZQTextField* field) {
        if (alive.expired())
            return;
        if (const auto item = weakItem.lock())
            renameEnded(item, field->text());
    };
}

std::vector<int> ZQBookMarkViewController::selectedRows() const
{
    // The set yields each row once and in ascending order, so callers can rely on top-to-bottom
    // order.
    const std::set<int> rows = m_table->selectedRowIndexes();
    return {rows.begin(), rows.end()};
}

// Selects one row from code, without moving the page view; a row outside the list is ignored.
void ZQBookMarkViewController::selectRow(int row)
{
    if (row < 0 || size_t(row) >= m_dataSource.size())
        return;
    m_table->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    updateSelection(row, {}, false);
}

// Turns the list's selection into item flags, m_selectItems and row colours. The list must already
// have handled the press, because under Ctrl or Shift its selection is taken as it stands.
void ZQBookMarkViewController::updateSelection(int row, Qt::KeyboardModifiers modifiers, bool jump)
{
    // Without Ctrl or Shift the given row ends up selected alone. The same holds with a modifier
    // when the list has just one row selected; with several selected, the modifier keeps them all.
    if (selectedRows().size() == 1 || !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (row >= 0 && row < m_model->rowCount())
            m_table->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // Matches by bookmark, not by item, because after a reload the remembered items are no longer
    // the ones in m_dataSource. The old flags are cleared before the new ones are set, so a row
    // that stays selected ends up set.
    for (const auto& old : m_selectItems)
        for (const auto& item : m_dataSource)
            if (item->bookMark == old->bookMark)
                item->select = false;
    m_selectItems.clear();
    for (const int selected : selectedRows()) {
        m_dataSource.at(size_t(selected))->select = true;
        m_selectItems.push_back(m_dataSource.at(size_t(selected)));
    }
    refreshRowColours();
    if (jump)
        goToSelectedBookmark();
}

// Jumps for a single selected row; with several there is no one page to show. The bookmark's own
// page is tested, since a negative one is listed as 0 but has no page to go to.
void ZQBookMarkViewController::goToSelectedBookmark()
{
    const auto rows = selectedRows();
    if (rows.size() != 1 || !m_handdler.pdfView)
        return;
    const auto& item = m_dataSource.at(size_t(rows.front()));
    if (item->bookMark && item->bookMark->pageIndex() >= 0)
        m_handdler.pdfView->goToPageIndex(item->bookMark->pageIndex(), true);
}

// Makes the selection follow the page shown: the row of that page's bookmark is selected, or the
// selection is cleared when there is none. A call for another document leaves both the selection
// and the local mark untouched.
void ZQBookMarkViewController::selectBookmarkOfCurrentPage(const std::shared_ptr<TPDFDocument>& shown)
{
    if (!shown || shown != viewDocument())
        return;
    // The page change came from a press in this list. Following it could replace what the user
    // just selected, so this one call is skipped and the mark is cleared.
    if (m_isLocalEvent) {
        m_isLocalEvent = false;
        return;
    }
    const int64_t current = m_handdler.pdfView ? m_handdler.pdfView->currentPageIndex() : -1;
    const auto bookmark = current >= 0 ? shown->bookmarkForPageIndex(uint64_t(current)) : nullptr;
    int match = -1;
    for (size_t row = 0; bookmark && row < m_dataSource.size(); ++row) {
        const auto& item = m_dataSource[row];
        // Uses the bookmark's own page, not item->index, where a negative page has become 0 and
        // would match page 0. With several bookmarks on the page the first row wins; a bookmark
        // hidden by the search has no row, so the selection is cleared.
        if (item->bookMark && item->bookMark->document() == shown && item->bookMark->pageIndex() == current) {
            match = int(row);
            break;
        }
    }
    if (match >= 0) {
        selectRow(match);
    } else {
        // The selection handler is silenced because the loop below clears the item flags itself.
        m_filling = true;
        m_table->clearSelection();
        m_filling = false;
        for (const auto& item : m_selectItems)
            item->select = false;
        refreshRowColours();
    }
    m_isLocalEvent = false;
}

QLineEdit* ZQBookMarkViewController::searchInput()
{
    return headerSearchView_()->input_;
}

// Opens the header and its field. The list stays as it is until a key is typed, since an empty key
// does not filter.
void ZQBookMarkViewController::enterSearchMode()
{
    headerSearchView_()->show();
    searchInput()->setFocus(Qt::OtherFocusReason);
    m_addButton->setToolTip(QString());
    searchButton_()->setToolTip(QString());
    m_handdler.isSearchMode = true;
}

// Leaves the list unchanged; a caller that wants all rows back must call reloadData afterwards.
void ZQBookMarkViewController::exitSearchMode()
{
    // Clearing the field would otherwise send out its change signals and could start a reload in
    // the middle of leaving the search.
    const QSignalBlocker quiet(searchInput());
    searchInput()->clear();
    headerSearchView_()->hide();
    m_addButton->setToolTip(appLocalizedString(QStringLiteral("Add Bookmark")));
    searchButton_()->setToolTip(appLocalizedString(QStringLiteral("Search Bookmark")));
    m_handdler.searchKey.clear();
    m_handdler.isSearchMode = false;
}

void ZQBookMarkViewController::setSearchKey(const QString& key)
{
    m_handdler.searchKey = key;
    reloadData();
}

// Stores the option first, then copies it to the handler, whose flags are the ones the filter
// reads. Another key is stored and the list reloaded, but neither flag changes.
void ZQBookMarkViewController::setSearchOption(const QString& key, bool on)
{
    orlo::SettingsStore::standard().setValue(key, on);
    orlo::SettingsStore::standard().synchronize();
    if (key == kWholeWordsKey)
        m_handdler.wholeWords = on;
    else if (key == kCaseSensitiveKey)
        m_handdler.caseSensitive = on;
    reloadData();
}

// The command may run before this returns or later, after the permission was granted, so what it
// needs should be read inside it or captured by value. Without a document it runs at once and has
// to cope with that itself.
void ZQBookMarkViewController::permissionCheck(std::function<void()> command)
{
    const auto doc = viewDocument();
    if (!doc || doc->allowsDocumentChanges()) {
        command();
        return;
    }
    // Run again once, and only when the document now takes changes.
    QPointer<ZQBookMarkViewController> self(this);
    m_handdler.checkPermission(doc->documentURL(), [self, command](bool granted) {
        if (self && granted)
            command();
    });
}

void ZQBookMarkViewController::addBookmark()
{
    permissionCheck([this] {
        const int64_t current = m_handdler.pdfView ? m_handdler.pdfView->currentPageIndex() : 0;
        // A negative current page, meaning none is shown, is taken as page 0.
        const uint64_t page = current < 0 ? 0 : uint64_t(current);
        const auto doc = viewDocument();
        if (doc) {
            // A page gets one bookmark through this command: an existing one is reported to the
            // delegate with "result" false, and nothing is added.
            if (const auto existing = doc->bookmarkForPageIndex(page)) {
                if (delegate)
                    delegate->bkControllerAddActionWithController(this, existing, QVariantMap{{"result", false}});
                return;
            }
        }
        m_handdler.addBookmarkForCurrentPage([this, page](const std::shared_ptr<TPDFBookmark>& added) {
            if (delegate)
                delegate->bkControllerAddActionWithController(this, added, std::nullopt);
            reloadData();
            QPointer<ZQBookMarkViewController> self(this);
            // Selecting and renaming wait for a later turn of the main queue, because the rows may
            // be rebuilt once more by the handler's own report. The bookmark is therefore looked
            // up again by document and page, and if a search hides it no rename starts.
            orlo::MainQueue::async([self, page] {
                if (!self)
                    return;
                const auto doc = self->viewDocument();
                const auto bookmark = doc ? doc->bookmarkForPageIndex(page) : nullptr;
                if (!bookmark)
                    return;
                for (size_t row = 0; row < self->m_dataSource.size(); ++row) {
                    const auto& item = self->m_dataSource[row];
                    if (item->bookMark && item->bookMark->document() == doc && item->bookMark->pageIndex() == int64_t(page)) {
                        self->updateSelection(int(row), {}, true);
                        self->beginRename(int(row));
                        return;
                    }
                }
            });
        });
    });
}

void ZQBookMarkViewController::renameSelectedBookmark()
{
    permissionCheck([this] {
        // The selection is read after the permission step, so it is the current one that counts;
        // none or several rows just beep.
        const auto rows = selectedRows();
        if (rows.size() != 1) {
            QApplication::beep();
            return;
        }
        beginRename(rows.front());
    });
}

// Opens the name field of a row. A found cell also proves that the row is within m_dataSource, as
// the model and the items have the same rows.
void ZQBookMarkViewController::beginRename(int row)
{
    ZQBookCellView* cell = cellView(row);
    if (!cell)
        return;
    const auto& item = m_dataSource[size_t(row)];
    // Set before the colour update, which clears the highlight of an edited row, and needed by
    // renameEnded, which ignores an item not being edited.
    item->isEdit = true;
    if (ZQBookMarkTableRowView* view = rowView(row))
        view->updateBoxColor();
    // Lets the mouse reach the text field while it is edited; renameEnded makes the cell
    // transparent again so that presses select the row.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    cell->inputTF->setText(item->label);
    cell->beginEditing();
}

// Ends an edit once: the flag is cleared first, so a second report for the same edit returns at
// once. After a reload the row is -1 and there is no cell or view to restore, but the new name is
// still passed on.
void ZQBookMarkViewController::renameEnded(const std::shared_ptr<ZQBookmarkItem>& item, const QString& text)
{
    if (!item->isEdit)
        return;
    item->isEdit = false;
    const int row = rowOfItem(item);
    if (ZQBookCellView* cell = cellView(row))
        cell->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (ZQBookMarkTableRowView* view = rowView(row))
        view->updateBoxColor();
    // An empty text is a label too.
    if (item->bookMark && item->bookMark->label() && *item->bookMark->label() != text)
        m_handdler.renameWithBookmark(item->bookMark, text);
}

void ZQBookMarkViewController::changeBookmarkLocation()
{
    permissionCheck([this] {
        const auto rows = selectedRows();
        if (rows.size() != 1) {
            QApplication::beep();
            return;
        }
        // A copy of the pointer, not a reference into m_dataSource: the question can run its own
        // event loop, and a reload during it would replace the list.
        const auto item = m_dataSource.at(size_t(rows.front()));
        if (!confirm(appLocalizedString(
                QStringLiteral("Are you sure you want to set the selected page as the bookmark location?"))))
            return;
        // Read after the answer, so the target is the page shown at that moment.
        const int64_t current = m_handdler.pdfView ? m_handdler.pdfView->currentPageIndex() : 0;
        moveBookmark(item, current < 0 ? 0 : uint64_t(current));
    });
}

// Moves by removing the bookmark and adding a new one with the same label on the target page. If
// the item is already there, say page 3 to page 3, nothing is touched and the delegate gets
// "result" false.
void ZQBookMarkViewController::moveBookmark(const std::shared_ptr<ZQBookmarkItem>& item, uint64_t page)
{
    auto doc = document.lock();
    if (!doc)
        doc = viewDocument();
    bool moved = false;
    if (doc && item->bookMark && item->index != page) {
        // This row's own bookmark moves, whatever else its page holds.
        if (ZQNBookmarkHanddler::removeBookmark(*doc, item->bookMark))
            moved = doc->addBookmark(item->label, page);
    }
    if (delegate)
        delegate->bkControllerAddActionWithController(this, nullptr, QVariantMap{{"result", moved}});
    // The change is made on the document directly, so the pane reloads itself instead of waiting
    // for a report from its handler.
    reloadData();
}

void ZQBookMarkViewController::deleteSelectedBookmarks()
{
    // The bookmarks are collected before the permission step, so what is deleted is what was
    // selected when the command was given, even if the list is reloaded in between.
    std::vector<std::shared_ptr<TPDFBookmark>> chosen;
    for (const int row : selectedRows()) {
        if (const auto& bookmark = m_dataSource.at(size_t(row))->bookMark)
            chosen.push_back(bookmark);
    }
    permissionCheck([this, chosen] {
        if (chosen.empty())
            return;
        m_handdler._undo_removeAllWithBookmarks(chosen);
    });
}

bool ZQBookMarkViewController::tableViewDeleteRowsWithIndexes(ZQBotaTableView*, const std::set<int>&)
{
    deleteSelectedBookmarks();
    return true;
}

// Ctrl keeps updateSelection from cutting the selection to one row: with three rows listed, three
// are selected, so neither part of its condition holds. In a list of one row the call also jumps
// to that bookmark.
void ZQBookMarkViewController::selectAll()
{
    m_table->selectAll();
    for (int row = 0; row < m_model->rowCount(); ++row)
        updateSelection(row, Qt::ControlModifier, true);
}

// The undo history belongs to the page view, so without one there is nothing to undo or redo.
bool ZQBookMarkViewController::canUndo() const
{
    return m_handdler.pdfView && m_handdler.pdfView->undoManager().canUndo();
}

bool ZQBookMarkViewController::canRedo() const
{
    return m_handdler.pdfView && m_handdler.pdfView->undoManager().canRedo();
}

void ZQBookMarkViewController::undo()
{
    if (canUndo())
        m_handdler.pdfView->undoManager().undo();
}

void ZQBookMarkViewController::redo()
{
    if (canRedo())
        m_handdler.pdfView->undoManager().redo();
}

// Entries are told apart by their translated text, so each comparison must use the same key as
// listMenuItems and rowMenuItems; an unknown text does nothing.
void ZQBookMarkViewController::runMenuItem(const QString& text)
{
    if (text == appLocalizedString(QStringLiteral("Delete")))
        deleteSelectedBookmarks();
    else if (text == appLocalizedString(QStringLiteral("Rename")))
        renameSelectedBookmark();
    else if (text == appLocalizedString(QStringLiteral("Set Destination")))
        changeBookmarkLocation();
    else if (text == appLocalizedString(QStringLiteral("Add Bookmark")))
        addBookmark();
    else if (text == appLocalizedString(QStringLiteral("Select All")))
        selectAll();
}

void ZQBookMarkViewController::componentGroupDidSelect(ComponentGroup* group,
                                                       std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    // The menu is closed before the command runs, since a command may open a message box or put
    // the keyboard into a name field.
    if (group)
        group->removeGroupView();
    runMenuItem(item->text);
}

// The group is passed by reference so that the first call creates it in the pane's member and
// later calls reuse it with new entries.
void ZQBookMarkViewController::showMenu(const MenuItems& items, QPoint globalPoint, ComponentGroup*& group)
{
    if (!group)
        group = new ComponentGroup;
    group->groupDelegate = this;
    // Room for the entries plus 8 points: three entries give 116, one gives 44.
    group->setGeometry(0, 0, 180, 8 + kRowHeight * int(items.size()));
    group->updateGroupInfo(items, true);
    QWidget* over = window();
    // The callers hand over a global point, which is turned back into coordinates of the window
    // the menu is shown over.
    group->showWithPoint(over->mapFromGlobal(globalPoint), nullptr, std::nullopt, over);
}

// Accepting the event keeps it from travelling on to a parent widget; the pane's menus come from
// the right-press callbacks instead.
void ZQBookMarkViewController::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

bool ZQBookMarkViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        // The list swallows every key it does not turn into an action: the pane's own go first.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            keyPressEvent(key);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Emptying the selection triggers the selection handler, which clears the item flags
            // and repaints the rows.
            m_table->clearSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Serves presses that reach the pane itself as well as those eventFilter passes on from the list;
// other keys go to the base class.
void ZQBookMarkViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    QWidget::keyPressEvent(event);
}
