/*
 * Shows a document's outline in the sidebar as a tree that can be searched and edited, with a
 * header, a search row, context menus and a popover editor. Menus, buttons, keys and double clicks
 * lead to action methods, which work out a target row and position and pass the change to
 * m_handdler, usually through permissionCheck. The handler answers through the handdlerDid
 * callbacks, several of which replace the rows. Code that needs a row after a change therefore
 * finds it again by its outline object. Two notions of target coexist: the clicked row for rename,
 * edit and moves, and the selection for adding and deleting.
 */
#include "sidebar/ZQOutlineViewController.h"

#include "widgets/ZQNBotaSearchViews.h"

#include "widgets/ZQSidebarImages.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "navigation/TPDFOutline.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQShortcutText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// menuHeight adds these up to size a menu before it is shown, so an entry and a divider have to be
// counted separately.
constexpr int kEntryHeight = 36;
constexpr int kDividerHeight = 8;

// An empty key yields a divider, which lets whole menus be written as plain key lists. The item
// carries the raw key beside its localized text.
std::shared_ptr<ComponentMenuitemProperty> entry(const QString& key, bool disabled = false,
                                                 std::optional<QString> keyEquivalent = std::nullopt)
{
    if (key.isEmpty())
        return ComponentMenuitemProperty::divider();
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, disabled,
                                                       ComponentState::normal, std::nullopt, std::nullopt,
                                                       std::move(keyEquivalent), appLocalizedString(key), key, QVariant());
}

// Items start enabled here, because entry leaves its disabled flag off by default; rowMenuItems
// switches them off afterwards according to the state.
MenuItems entries(const QStringList& keys)
{
    MenuItems items;
    for (const auto& key : keys)
        items.append(entry(key));
    return items;
}

// The comparison is made on displayed text, so both sides have to come from appLocalizedString
// with the same key. A divider never matches.
bool is(const std::shared_ptr<ComponentMenuitemProperty>& item, const char* key)
{
    return item->type == MenuItemType::item && item->text == appLocalizedString(QString::fromLatin1(key));
}

// The image when the sidebar has it, else a glyph.
QToolButton* headerButton(QWidget* parent, const QString& image, const QString& glyph, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    if (const auto icon = ZQSidebarImages::named(image))
        button->setIcon(QIcon(QPixmap::fromImage(*icon)));
    else
        button->setText(glyph);
    button->setToolTip(tip);
    return button;
}

}  // namespace

ZQOutlineViewController::ZQOutlineViewController(QWidget* parent)
    : ZQNBotaBaseViewController(parent)
{
    // Results of edits come back to this object through the handdlerDid callbacks, which is where
    // the tree is brought up to date.
    m_handdler.delegate = this;
    // The question is held in a replaceable function, so callers see just a yes or no. Leaving the
    // box by Escape counts as no, since only the accept button gives true.
    confirm = [this](const QString& question, const QString& yes, const QString& no) {
        QMessageBox box(QMessageBox::Information, QString(), question, QMessageBox::NoButton, this);
        QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
        box.addButton(no, QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == static_cast<QAbstractButton*>(accept);
    };

    auto* library = ComponentLibrary::shared();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, library->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setFixedHeight(40);
    auto* top = new QHBoxLayout(m_header);
    top->setContentsMargins(12, 0, 8, 0);
    m_title = new QLabel(appLocalizedString(QStringLiteral("Outline")), m_header);
    m_title->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-bold")));
    m_searchButton = headerButton(m_header, QStringLiteral("Sidebar_search"), QStringLiteral("\u2315"),
                                  appLocalizedString(QStringLiteral("Search Outline")));
    m_addButton = headerButton(m_header, QStringLiteral("ZQImageNameBookMarksAdd"), QStringLiteral("+"),
                               appLocalizedString(QStringLiteral("Add Outline")));
    m_moreButton = headerButton(m_header, QStringLiteral("ZQImageNameOutlineMore"), QStringLiteral("\u22EF"),
                                QStringLiteral("More"));
    m_moreButton->setCheckable(true);
    top->addWidget(m_title, 1);
    top->addWidget(m_searchButton);
    top->addSpacing(4);
    top->addWidget(m_addButton);
    top->addWidget(m_moreButton);

    // The sidebar's search header: options, field and close; it keeps the two options itself.
    m_searchRow = headerSearchView_();
    m_searchRow->setFixedHeight(40);
    m_searchInput = m_searchRow->input_;
    m_searchInput->setPlaceholderText(appLocalizedString(QStringLiteral("Search Outline")));

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, library->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
    divider->setPalette(line);

    // The tree has to exist before hideSearch and updateEmptyState run at the end of the
    // constructor, as both reach into it.
    m_tree = new ZQBOTAOutlineView(this);
    m_tree->delegate = this;
    m_tree->outlineView()->installEventFilter(this);

    // The placeholder shares the stretching part of the layout with the tree; updateEmptyState
    // shows one and hides the other.
    m_empty = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addSpacing(232);
    auto* emptyLabel = new QLabel(appLocalizedString(QStringLiteral("No Outlines")), m_empty);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyLabel);
    emptyLayout->addStretch();

    layout->addWidget(m_header);
    layout->addWidget(m_searchRow);
    layout->addWidget(divider);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_empty, 1);

    connect(m_searchButton, &QToolButton::clicked, this, [this] { showSearch(); });
    connect(m_addButton, &QToolButton::clicked, this, [this] { addItemAction(); });
    connect(m_moreButton, &QToolButton::clicked, this, [this] {
        // The button is checkable, so a click toggles it by itself. Forcing it down keeps it
        // pressed while the menu is open, until componentGroupDidDismiss releases it.
        m_moreButton->setChecked(true);
        const MenuItems items = currentMoreMenuItems();
        showMenu(items, m_moreButton->mapToGlobal(QPoint(0, m_moreButton->height())), m_groupView, 200);
    });
    // The search row stores the callbacks below, so they hold a guarded pointer and do nothing
    // once this controller has gone.
    const QPointer<ZQOutlineViewController> weak(this);
    m_searchRow->itemClick = [weak](int kind, const QVariantList&) {
        if (!weak)
            return;
        // Kind 2 closes the search. hideSearch drops the key but leaves the rows as they are, so
        // the reload has to follow it to bring back the full outline.
        if (kind == 2) {
            weak->hideSearch();
            weak->m_tree->reloadData(0);
        } else if (kind == 1) {
            // Kind 1 runs the current search again, and the number of hits may drop to zero or
            // rise from it, hence the check of the empty state.
            weak->m_tree->refreshSearch();
            weak->updateEmptyState();
        }
    };
    m_searchRow->valueDidChange = [weak](const QVariant&, const std::optional<QVariantMap>& change) {
        if (weak && change)
            weak->setSearchKey(change->value(kZQSearchChangeNewKey).toString());
    };
    // The clicked row is checked against the present row count because the tree may have fewer
    // rows than when it was recorded.
    connect(m_tree->outlineView(), &QTreeView::doubleClicked, this, [this] {
        if (m_tree->clickedRow >= 0 && m_tree->clickedRow < m_tree->numberOfRows())
            renameItemAction();
    });
    hideSearch();
    updateEmptyState();
    viewDidLoad();
}

ZQOutlineViewController::~ZQOutlineViewController()
{
    // The tree is a child widget and is destroyed by the QWidget base after this class's own
    // members, so it must not call back from then on.
    m_tree->delegate = nullptr;
    // A rename still open would finish when its field loses the focus as the pane's widgets go,
    // after this controller has gone: it ends unheard.
    if (QLineEdit* field = std::exchange(m_renameField, nullptr)) {
        // With m_renameField already cleared the editingFinished handler would return at once;
        // cutting the connection keeps it from running at all during the delete.
        field->disconnect(this);
        delete field;
    }
}

// ---- menus ----

int ZQOutlineViewController::menuHeight(const MenuItems& items)
{
    // Starts from 8 for the frame around the entries. The pane menu, with three entries and one
    // divider, comes to 8 + 3 * 36 + 8 = 124.
    int height = 8;
    for (const auto& item : items)
        height += item->type == MenuItemType::divider ? kDividerHeight : kEntryHeight;
    return height;
}

// Works from its arguments alone. The item count picks the long or the short list, then the state
// picks the flags, and the first matching case wins: no clicked row, several selected rows,
// search, ordinary row. For the first top-level row outside a search, Demote, Promote and Add To A
// Higher Level are disabled and the rest stay enabled.
MenuItems ZQOutlineViewController::rowMenuItems(int selectItemCount, const RowMenuState& state)
{
    MenuItems items =
        selectItemCount < 2
            ? entries({"Rename", "Change Destination", "Edit", "", "Add Outline Item", "", "Add Sub-Item",
                       "Add To A Higher Level", "", "Demote", "Promote", "", "Delete"})
            : entries({"Demote", "Promote", "", "Delete"});
    for (const auto& item : items) {
        if (item->type != MenuItemType::item)
            continue;
        // Without a clicked row there is nothing to rename, move or edit, so adding is the one
        // entry left enabled.
        if (state.clickedRow == -1) {
            item->isDisabled = !is(item, "Add Outline Item");
        } else if (state.selectedRows >= 2) {
            // With several rows selected, Demote and Promote stay visible but disabled, because
            // their actions work on the single clicked row.
            item->isDisabled = !is(item, "Delete");
        } else if (state.searching) {
            // During a search the entries that add, rename or edit are off, while moves keep the
            // same conditions as outside a search.
            if (is(item, "Delete") || is(item, "Change Destination"))
                item->isDisabled = false;
            else if (is(item, "Demote"))
                item->isDisabled = state.isFirst;
            else if (is(item, "Promote"))
                item->isDisabled = state.noGrandparent;
            else
                item->isDisabled = true;
        } else if (is(item, "Demote")) {
            // Demoting puts a row under the sibling before it, so a first child has nowhere to go;
            // demoteItemAction applies the same rule.
            item->isDisabled = state.isFirst;
        } else if (is(item, "Promote") || is(item, "Add To A Higher Level")) {
            // Both entries place a row next to its parent, which needs a grandparent to hold it. A
            // top-level row has the root as parent and nothing above that.
            item->isDisabled = state.noGrandparent;
        }
    }
    return items;
}

// Select All needs at least one row and Delete needs a selection, while adding is possible even in
// an empty outline.
MenuItems ZQOutlineViewController::paneMenuItems(bool anySelected, int numberOfRows)
{
    return {entry(QStringLiteral("Add Outline Item")),
            entry(QStringLiteral("Select All"), numberOfRows < 1, ZQShortcutText::nativeText(QStringLiteral("\u2318A"))), entry(QString()),
            entry(QStringLiteral("Delete"), !anySelected, ZQShortcutText::nativeText(QStringLiteral("\u232B")))};
}

MenuItems ZQOutlineViewController::moreMenuItems(bool anyCollapsed, bool anyExpanded, bool hasRows)
{
    // An entry is offered when it would change something: with every branch open, Expand All is
    // disabled and Collapse All enabled.
    MenuItems items = {entry(QStringLiteral("Expand All"), !anyCollapsed), entry(QStringLiteral("Collapse All"), !anyExpanded),
                       entry(QStringLiteral("Remove All Outlines"), !hasRows)};
    for (const auto& item : items)
        item->identifier.clear();
    return items;
}

MenuItems ZQOutlineViewController::currentRowMenuItems() const
{
    // Gathers the live state for rowMenuItems. Position comes from the clicked row, while the
    // counts come from the selection.
    RowMenuState state;
    state.clickedRow = m_tree->clickedRow;
    state.selectedRows = int(m_tree->selectedRows().size());
    state.searching = m_tree->isValidSearchMode();
    const auto item = clickedItem();
    // A missing row is treated as first and without a grandparent, so that the moving entries end
    // up disabled instead of acting on nothing.
    state.isFirst = !item || item->outline->index() == 0;
    const auto parent = item ? item->outline->parent() : nullptr;
    // These questions go to the document's outline, where the root is the node without a parent.
    state.noGrandparent = !parent || !parent->parent();
    return rowMenuItems(int(m_tree->selectItems.size()), state);
}

MenuItems ZQOutlineViewController::currentPaneMenuItems() const
{
    return paneMenuItems(!m_tree->selectedRows().empty(), m_tree->numberOfRows());
}

MenuItems ZQOutlineViewController::currentMoreMenuItems() const
{
    bool anyCollapsed = false;
    bool anyExpanded = false;
    const int rows = m_tree->numberOfRows();
    for (int row = 0; row < rows; ++row) {
        const auto item = m_tree->itemAtRow(row);
        // Leaves have no open or closed state to report. A flat outline therefore leaves both
        // flags false, and Expand All and Collapse All are both disabled.
        if (!m_tree->isExpandable(item.get()))
            continue;
        (m_tree->isItemExpanded(item.get()) ? anyExpanded : anyCollapsed) = true;
    }
    return moreMenuItems(anyCollapsed, anyExpanded, rows > 0);
}

// The group is passed by reference to the pointer: it is created on first use, kept in the
// caller's member and reused. componentGroupDidSelect relies on that pointer to tell which menu
// was used.
void ZQOutlineViewController::showMenu(const MenuItems& items, QPoint globalPoint, ComponentGroup*& group, int width)
{
    if (!group)
        group = new ComponentGroup;
    group->groupDelegate = this;
    // The size is worked out from this call's items each time, since the same group is reused for
    // menus of different lengths.
    group->setGeometry(0, 0, width, menuHeight(items));
    group->updateGroupInfo(items, true);
    // The menu is shown over the whole window, so the global point is converted to the window's
    // coordinates, not to those of this pane.
    QWidget* over = window();
    group->showWithPoint(over->mapFromGlobal(globalPoint), nullptr, std::nullopt, over);
}

// A press on a row gives the row menu; a press with no row beneath it gives the pane menu. Both
// share one group, so their entries are told apart by text in runMenuItem.
void ZQOutlineViewController::BOTAOutlineViewRightMouseDown(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                                            const QPoint& globalPosition)
{
    if (item)
        showMenu(currentRowMenuItems(), globalPosition, m_menuGroupView, 180);
    else
        showMenu(currentPaneMenuItems(), globalPosition, m_menuGroupView, 180);
}

void ZQOutlineViewController::contextMenuEvent(QContextMenuEvent* event)
{
    // This event belongs to the pane itself and names no row, so the row of an earlier click must
    // not linger as the target.
    m_tree->clickedRow = -1;
    showMenu(currentPaneMenuItems(), event->globalPos(), m_menuGroupView, 180);
    event->accept();
}

// Tells the two menus apart by group pointer, and a null item is ignored. The header menu maps
// straight to methods, the context menus go through runMenuItem.
void ZQOutlineViewController::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    if (group == m_groupView) {
        if (is(item, "Expand All"))
            expandAll();
        else if (is(item, "Collapse All"))
            collapseAll();
        else if (is(item, "Remove All Outlines"))
            removeAllOutlineItem();
        // Ends here so that the header menu is neither tracked nor looked up as a context menu
        // entry.
        return;
    }
    if (group == m_menuGroupView) {
        ZQEventManager::shared().trackEventWithEventName("Left_sb", "Left_sb", "LeftSbr_EditOutline", 2);
        runMenuItem(item->text);
    }
}

// The header button is the only control held down while a menu is open, so dismissing a context
// menu needs nothing undone.
void ZQOutlineViewController::componentGroupDidDismiss(ComponentGroup* group)
{
    if (group == m_groupView)
        m_moreButton->setChecked(false);
}

void ZQOutlineViewController::runMenuItem(const QString& text)
{
    // A new context menu entry needs a line here with the same key as in the menu lists; a text
    // that matches no line is silently ignored.
    const std::pair<const char*, void (ZQOutlineViewController::*)()> table[] = {
        {"Add Outline Item", &ZQOutlineViewController::addItemAction},
        {"Add Sub-Item", &ZQOutlineViewController::addChildItemAction},
        {"Add To A Higher Level", &ZQOutlineViewController::addHigherItemAction},
        {"Rename", &ZQOutlineViewController::renameItemAction},
        {"Delete", &ZQOutlineViewController::deleteItemAction},
        {"Edit", &ZQOutlineViewController::editItemAction},
        {"Promote", &ZQOutlineViewController::promoteItemAction},
        {"Demote", &ZQOutlineViewController::demoteItemAction},
        {"Change Destination", &ZQOutlineViewController::changeItemAction},
    };
    // Kept out of the table because it acts on the tree directly and changes nothing in the
    // document.
    if (text == appLocalizedString(QStringLiteral("Select All"))) {
        m_tree->selectAll();
        return;
    }
    for (const auto& [key, action] : table) {
        if (text == appLocalizedString(QString::fromLatin1(key))) {
            (this->*action)();
            return;
        }
    }
}

// ---- tree, search, empty state ----

void ZQOutlineViewController::reloadData()
{
    // A missing document is passed on as a null root. The empty state is refreshed directly in
    // that case; BOTAOutlineViewDidReloadData is the other way to it.
    const auto doc = document();
    m_tree->setInputData(doc ? doc->outlineRoot() : nullptr);
    if (!doc)
        updateEmptyState();
}

void ZQOutlineViewController::updateEmptyState()
{
    // During a search the rows decide, since the document may have an outline while nothing
    // matches. The search button is left alone because its header is hidden then.
    if (m_tree->isValidSearchMode()) {
        const bool none = m_tree->numberOfRows() == 0;
        m_empty->setVisible(none);
        m_tree->setVisible(!none);
        return;
    }
    const auto doc = document();
    const auto root = doc ? doc->outlineRoot() : nullptr;
    // Outside a search the document is asked, not the rows. A missing document, a missing root and
    // a root without children all count as empty.
    const bool empty = !root || root->numberOfChildren() == 0;
    m_empty->setVisible(empty);
    m_tree->setVisible(!empty);
    m_searchButton->setEnabled(!empty);
}

void ZQOutlineViewController::BOTAOutlineViewDidReloadData(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>&)
{
    updateEmptyState();
}

void ZQOutlineViewController::showSearch()
{
    m_header->hide();
    m_searchRow->show();
    // Focus is requested only in a visible window, so opening the search beforehand does not touch
    // it.
    if (window()->isVisible())
        m_searchInput->setFocus();
    m_tree->isSearchMode = true;
}

void ZQOutlineViewController::hideSearch()
{
    // Signals are blocked so that emptying the field is not reported as a new search key, which
    // would reload the tree in the middle of closing.
    m_searchInput->blockSignals(true);
    m_searchInput->clear();
    m_searchInput->blockSignals(false);
    m_searchRow->hide();
    m_header->show();
    // Only the search state is reset here. A caller that had results on display has to reload the
    // tree itself, as the close callback does.
    m_tree->searchKey.clear();
    m_tree->isSearchMode = false;
}

void ZQOutlineViewController::setSearchKey(const QString& key)
{
    // The key has to be in place before the reload, and the expansion has to come after it, so
    // that matches deep in the outline are visible.
    m_tree->searchKey = key;
    m_tree->reloadData(0);
    m_tree->expandAll();
    updateEmptyState();
}

void ZQOutlineViewController::setSearchOption(const QString& key, bool on)
{
    // The option is stored before the search is refreshed, so the refresh runs with the new value
    // already in the settings.
    orlo::SettingsStore::standard().setValue(key, on);
    m_tree->refreshSearch();
    updateEmptyState();
}

void ZQOutlineViewController::expandAll()
{
    // The rows are reloaded before they are opened, so the expansion applies to the fresh ones.
    m_tree->reloadData(1);
    m_tree->expandAll();
}

void ZQOutlineViewController::collapseAll()
{
    m_tree->collapseAll();
}

// ---- actions ----

void ZQOutlineViewController::permissionCheck(std::function<void()> command)
{
    // Runs the command at once when changes are allowed or there is no document. Otherwise the
    // command may run later or not at all, so callers look up the document and rows inside it and
    // handle a null themselves.
    const auto doc = document();
    if (!doc || doc->allowsDocumentChanges()) {
        command();
        return;
    }
    // Run again once, and only when the document now takes changes.
    QPointer<ZQOutlineViewController> self(this);
    // The answer may arrive after the pane has gone. Commands capture a bare this, so testing self
    // before the call is what keeps them valid.
    m_handdler.openPermiss(doc->documentURL(), [self, command](bool granted) {
        if (self && granted)
            command();
    });
}

std::shared_ptr<ZQBOTAOutlineItem> ZQOutlineViewController::clickedItem() const
{
    // The result can be null, for instance when nothing was clicked, and the callers here test for
    // it.
    return m_tree->itemAtRow(m_tree->clickedRow);
}

std::shared_ptr<ZQBOTAOutlineItem> ZQOutlineViewController::lastSelectedItem() const
{
    // Adding starts from the last of the selected rows, unlike rename, edit and moves, which use
    // the clicked row.
    const auto rows = m_tree->selectedRows();
    return rows.empty() ? nullptr : m_tree->itemAtRow(rows.back());
}

QString ZQOutlineViewController::newItemLabel(int64_t pageIndex) const
{
    // Without selected text the label is the localized word followed by the one-based page number,
    // so index 4 ends in 5.
    QString label = appLocalizedString(QStringLiteral("Page")) + QString::number(pageIndex + 1);
    const auto* view = m_handdler.pdfView.data();
    // Selected text replaces the page label, using the last line of the selection. A line without
    // a string gives an empty label.
    if (const auto selection = view ? view->currentSelection() : nullptr) {
        const auto lines = selection->selectionsByLine();
        if (!lines.empty())
            label = lines.back()->string().value_or(QString());
    }
    return label;
}

std::shared_ptr<TPDFDestination> ZQOutlineViewController::currentDestination() const
{
    // Prefers the selection's page and position and falls back to the top left of the current
    // page. Null means no view, document or page, and callers must allow for it.
    auto* view = m_handdler.pdfView.data();
    const auto doc = document();
    if (!view || !doc) {
        qWarning("ZQOutlineViewController: no page view or document for a destination");
        return nullptr;
    }
    int64_t pageIndex = 0;
    QPointF point;
    const auto selection = view->currentSelection();
    const auto selectionPage = selection ? selection->page() : nullptr;
    if (selectionPage) {
        const QRectF bounds = selection->boundsForPage(selectionPage);
        pageIndex = int64_t(selectionPage->pageIndex());
        // Page coordinates grow upwards, so the upper edge is top plus height: a selection with
        // top 700 and height 12 gives y = 712.
        point = QPointF(bounds.left(), bounds.top() + bounds.height());
    } else {
        const auto page = view->currentPage();
        if (!page)
            return nullptr;
        pageIndex = view->currentPageIndex();
        // The same reasoning applies to a whole page, whose top edge lies at its full height.
        point = QPointF(0, page->size().height());
    }
    // Bounds that are not numbers would make an unusable target, so the page's origin takes their
    // place.
    if (std::isnan(point.x()) || std::isnan(point.y()))
        point = QPointF(0, 0);
    return std::make_shared<TPDFDestination>(doc, pageIndex, point, view->scaleFactor());
}

void ZQOutlineViewController::addItems(const ZQBOTAOutlineItems& items)
{
    m_tree->outlineView()->setFocus();
    m_tree->cancelSelect();
    ZQBOTAOutlineItems sorted = items;
    // Ascending order means that each insertion finds the lower positions already filled: items
    // for 3 and 1 go in as 1, then 3. Equal positions keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->toIndex < b->toIndex; });
    m_handdler.add(sorted);
}

void ZQOutlineViewController::removeItems(const ZQBOTAOutlineItems& items)
{
    // Moving the focus to the tree makes an open rename field finish first, while its row is still
    // there.
    m_tree->outlineView()->setFocus();
    m_handdler.remove(items);
}

// Adds one row, then selects it, scrolls to it and opens its name for editing. The position counts
// among the parent's children.
void ZQOutlineViewController::insertNewItem(int64_t toIndex, const std::shared_ptr<TPDFDestination>& destination,
                                            const QString& label, const std::shared_ptr<ZQBOTAOutlineItem>& parent)
{
    auto item = std::make_shared<ZQBOTAOutlineItem>();
    item->destination = destination;
    item->label = label;
    item->parent = parent;
    item->toIndex = toIndex;
    addItems({item});
    // Still a placeholder after the add means that no outline object was created, so there is
    // nothing to select or rename.
    if (item->isPlaceholder())
        return;
    // handdlerDidAdd replaces the rows, so the one now in the tree is found by outline; the item
    // built above only served to carry the request.
    const auto row = rowOfOutline(item->outline);
    if (!row)
        return;
    m_tree->selectItemWithOutlineItem(row);
    const int number = m_tree->rowForItem(row.get());
    m_tree->outlineView()->scrollTo(m_tree->model()->indexOf(row.get()));
    QPointer<ZQOutlineViewController> self(this);
    // The rename is queued so that the current event finishes first. It carries a row number,
    // which beginRename resolves again and drops if no row is there.
    orlo::MainQueue::async([self, number] {
        if (self)
            self->beginRename(number);
    });
}

void ZQOutlineViewController::addItemAction()
{
    ZQEventManager::shared().trackEventWithEventName("Left_sb", "Left_sb", "LeftSbr_EditOutline", 2);
    permissionCheck([this] {
        const auto doc = document();
        if (!doc)
            return;
        std::shared_ptr<ZQBOTAOutlineItem> parent;
        int64_t index = 0;
        // With a selection the new item becomes the next sibling: after a row at index 2 it goes
        // to 3.
        if (const auto last = lastSelectedItem(); last && last->parentRow()) {
            parent = last->parentRow();
            index = int64_t(last->outline->index()) + 1;
        } else if (m_tree->data && !m_tree->data->children.empty() && doc->outlineRoot()) {
            // With rows but no usable selection, the item is appended at the end of the top level.
            parent = m_tree->data;
            index = int64_t(parent->outline->numberOfChildren());
        } else {
            parent = std::make_shared<ZQBOTAOutlineItem>();
            // With no rows there may not even be a root, so one is created in the document. A
            // temporary row wraps it, because insertNewItem expects a row as parent.
            parent->outline = doc->outlineRoot() ? doc->outlineRoot() : doc->setNewOutlineRoot();
            if (!parent->outline)
                return;
            index = int64_t(parent->outline->numberOfChildren());
        }
        const int64_t page = m_handdler.pdfView ? m_handdler.pdfView->currentPageIndex() : 0;
        insertNewItem(index, currentDestination(), newItemLabel(page), parent);
    });
}

void ZQOutlineViewController::addChildItemAction()
{
    permissionCheck([this] {
        const auto item = lastSelectedItem();
        if (!item)
            return;
        const int64_t page = m_handdler.pdfView ? m_handdler.pdfView->currentPageIndex() : 0;
        // The new child goes after the existing ones; under a leaf the count is 0 and it becomes
        // the first.
        insertNewItem(int64_t(item->outline->numberOfChildren()), currentDestination(), newItemLabel(page), item);
    });
}

void ZQOutlineViewController::addHigherItemAction()
{
    permissionCheck([this] {
        const auto item = lastSelectedItem();
        const auto parent = item ? item->parentRow() : nullptr;
        const auto grandparent = parent ? parent->parentRow() : nullptr;
        if (!grandparent)
            return;
        const int64_t page = m_handdler.pdfView ? m_handdler.pdfView->currentPageIndex() : 0;
        // The new item lands directly behind the selected row's parent: with the parent at index
        // 1, it takes index 2 under the grandparent.
        insertNewItem(int64_t(parent->outline->index()) + 1, currentDestination(), newItemLabel(page), grandparent);
    });
}

void ZQOutlineViewController::deleteItemAction()
{
    permissionCheck([this] {
        ZQBOTAOutlineItems items;
        // Rows that no longer resolve to an item are skipped, and the handler is not called when
        // none remain.
        for (const int row : m_tree->selectedRows()) {
            if (auto item = m_tree->itemAtRow(row)) {
                item->toIndex = row;
                items.push_back(item);
            }
        }
        if (!items.empty())
            removeItems(items);
    });
}

void ZQOutlineViewController::editItemAction()
{
    if (m_tree->clickedRow < 0) {
        QApplication::beep();
        return;
    }
    permissionCheck([this] {
        const auto item = clickedItem();
        if (!item)
            return;
        // The editor deletes itself on closing, so nothing here frees it, and m_popover is tested
        // before it is used.
        auto* editor = new ZQOutlineEditViewController(this);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->outline = item->outline;
        editor->pdfView = m_handdler.pdfView;
        const auto doc = document();
        editor->pageCount = doc ? int64_t(doc->pageCount()) : 0;
        editor->load();
        QPointer<ZQOutlineViewController> self(this);
        editor->itemClick = [self](int kind, ZQOutlineEditViewController* chosen) {
            // The popover is hidden before the question appears but closed only afterwards,
            // because applying still reads the editor's fields.
            if (!self || !self->m_popover)
                return;
            self->m_popover->hide();
            if (kind == 2 && chosen &&
                self->confirm(appLocalizedString(QStringLiteral("Are you sure you want to apply edits to this outline?")),
                              appLocalizedString(QStringLiteral("Apply")), appLocalizedString(QStringLiteral("Cancel"))))
                self->applyOutlineEdit(chosen);
            // Tested again because the message box runs its own event loop, in which the popover
            // may already have gone.
            if (self->m_popover)
                self->m_popover->close();
        };
        m_popover = editor;
        const QRect rect = m_tree->outlineView()->visualRect(m_tree->model()->indexOf(item.get()));
        editor->adjustSize();
        editor->move(m_tree->outlineView()->viewport()->mapToGlobal(QPoint(rect.right(), rect.top())));
        editor->show();
    });
}

void ZQOutlineViewController::applyOutlineEdit(ZQOutlineEditViewController* editor)
{
    // The editor holds its outline weakly. If the item was removed while the editor was open, no
    // row is found and nothing is applied.
    const auto outline = editor ? editor->outline.lock() : nullptr;
    const auto row = rowOfOutline(outline);
    if (!row)
        return;
    auto* view = m_handdler.pdfView.data();
    const auto doc = document();
    // The name and the target are one step of the history.
    orlo::UndoManager* history = view ? &view->undoManager() : nullptr;
    // Every case below leaves the switch with break and not with return, so the group opened here
    // is always closed at the end. Keep it so when adding a case.
    if (history)
        history->beginUndoGrouping();
    // An unchanged name is dropped by finishRename. The row remains valid for the target change
    // because handdlerDidRename does not rebuild the tree.
    finishRename(row, editor->nameText());
    switch (editor->kind()) {
    case ZQOutlineEditViewController::Kind::page: {
        const int64_t index = ZQOutlineEditViewController::pageIndexFromText(editor->pageText());
        // The same page leaves the old destination alone, together with its position on that page;
        // a replacement is built from the page index alone.
        if (editor->originalDestination && editor->originalPageIndex == index)
            break;
        // In a document of 10 pages a typed 11 gives index 10 and is refused with a beep, though a
        // new name stays applied. The cast is harmless because the index is never below 0.
        if (!view || !doc || uint64_t(index) >= doc->pageCount()) {
            QApplication::beep();
            break;
        }
        m_handdler.changeLocation(row, std::make_shared<TPDFDestination>(doc, index));
        break;
    }
    case ZQOutlineEditViewController::Kind::web: {
        if (editor->webText() == editor->originalURLString)
            break;
        const auto action = std::make_shared<TPDFURLAction>(ZQOutlineEditViewController::webLink(editor->webText()));
        // Text that yields no usable action is dropped, and the item keeps its old target.
        if (action->action())
            m_handdler.changeAction(row, action);
        break;
    }
    case ZQOutlineEditViewController::Kind::email: {
        const QString link = ZQOutlineEditViewController::mailLink(editor->mailText());
        // The comparison uses the finished link, prefix included, so typing the same address
        // without "mailto:" still counts as unchanged.
        if (link == editor->originalURLString)
            break;
        auto action = std::make_shared<TPDFURLAction>(link);
        // Unlike the web case, an unusable address is replaced by a bare mail link, so the item
        // still changes its kind.
        if (!action->action())
            action = std::make_shared<TPDFURLAction>(QStringLiteral("mailto:"));
        m_handdler.changeAction(row, action);
        break;
    }
    case ZQOutlineEditViewController::Kind::none:
        break;
    }
    if (history)
        history->endUndoGrouping();
}

void ZQOutlineViewController::renameItemAction()
{
    permissionCheck([this] {
        if (m_tree->clickedRow < 0) {
            QApplication::beep();
            return;
        }
        // The row is noted now because another click could change it before the queued rename
        // starts, after the present click or menu event has returned.
        const int row = m_tree->clickedRow;
        QPointer<ZQOutlineViewController> self(this);
        orlo::MainQueue::async([self, row] {
            if (self)
                self->beginRename(row);
        });
    });
}

// Lays a line edit over the row. Its editingFinished signal, sent on Return or on losing the
// focus, is what commits the new name.
void ZQOutlineViewController::beginRename(int row)
{
    const auto item = m_tree->itemAtRow(row);
    if (!item)
        return;
    // Closes any earlier field first, so that there is never more than one open and m_renameField
    // identifies it.
    endRename();
    m_renamePDFOutline = item;
    item->isEdit = true;
    auto* tree = m_tree->outlineView();
    const QRect rect = tree->visualRect(m_tree->model()->indexOf(item.get()));
    // The field is a child of the viewport because visualRect gives the row in the viewport's
    // coordinates.
    m_renameField = new QLineEdit(tree->viewport());
    m_renameField->setText(item->outline->label().value_or(QString()));
    // The insets leave the field 12 lower and 6 narrower than its row: a row 36 high gets a field
    // 24 high.
    m_renameField->setGeometry(rect.adjusted(2, 6, -4, -6));
    m_renameField->selectAll();
    m_renameField->show();
    m_renameField->setFocus();
    QLineEdit* field = m_renameField;
    // The signal may come twice, on Return and again as the field loses the focus. The second time
    // the member no longer matches and the handler stops.
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
        if (field != m_renameField)
            return;
        // The row and the text are copied before endRename retires the field, and the field is
        // gone before the handler's callbacks touch the tree.
        const auto edited = m_renamePDFOutline;
        const QString text = field->text();
        endRename();
        finishRename(edited, text);
    });
    tree->viewport()->update();
}

void ZQOutlineViewController::endRename()
{
    if (m_renamePDFOutline)
        m_renamePDFOutline->isEdit = false;
    if (m_renameField) {
        // The member is cleared before hiding, since hiding a focused field can send
        // editingFinished and enter the handler again.
        QLineEdit* field = std::exchange(m_renameField, nullptr);
        field->hide();
        // Deletion is postponed because this can run from within the field's own signal.
        field->deleteLater();
        m_tree->outlineView()->setFocus();
    }
    m_tree->outlineView()->viewport()->update();
}

void ZQOutlineViewController::finishRename(const std::shared_ptr<ZQBOTAOutlineItem>& item, const QString& label)
{
    if (!item)
        return;
    item->isEdit = false;
    // An unchanged name makes no step in the history. A row with no label at all still differs
    // from an empty text.
    if (item->outline->label() == label)
        return;
    m_handdler.rename(item, label);
}

void ZQOutlineViewController::changeItemAction()
{
    // The place and the row are captured before the permission and the question, so the target is
    // the location on view when the command was chosen.
    const auto destination = currentDestination();
    const auto item = clickedItem();
    if (!destination || !item) {
        QApplication::beep();
        return;
    }
    permissionCheck([this, item, destination] {
        if (confirm(appLocalizedString(QStringLiteral("Are you sure you want to set the destination as the current location?")),
                    appLocalizedString(QStringLiteral("Yes")), appLocalizedString(QStringLiteral("No"))))
            m_handdler.changeLocation(item, destination);
    });
}

void ZQOutlineViewController::promoteItemAction()
{
    permissionCheck([this] {
        const auto item = clickedItem();
        const auto parent = item ? item->parentRow() : nullptr;
        const auto grandparent = parent ? parent->parentRow() : nullptr;
        // The row moves to just behind its former parent: with the parent at index 2, it goes to 3
        // under the grandparent.
        if (grandparent)
            m_handdler.moveOutline(item, int64_t(parent->outline->index()) + 1, grandparent);
    });
}

void ZQOutlineViewController::demoteItemAction()
{
    permissionCheck([this] {
        const auto item = clickedItem();
        const auto parent = item ? item->parentRow() : nullptr;
        if (!parent)
            return;
        const uint64_t index = item->outline->index();
        // The first child has no sibling to go under. The upper bound protects the lookup of index
        // - 1, as the index comes from the document and the list from the rows.
        if (index == 0 || index > parent->children.size())
            return;
        const auto previous = parent->children[index - 1];
        // The row is appended to the children of the sibling before it: a row at index 3 goes
        // under the one at 2, after that one's last child.
        m_handdler.moveOutline(item, int64_t(previous->children.size()), previous);
    });
}

void ZQOutlineViewController::removeAllOutlineItem()
{
    permissionCheck([this] {
        if (!confirm(appLocalizedString(QStringLiteral("This will permanently remove all outlines. Are you sure to continue?")),
                     appLocalizedString(QStringLiteral("Yes")), appLocalizedString(QStringLiteral("No"))))
            return;
        // Holding the root here keeps its list of children alive while handdlerDidRemove replaces
        // the tree's rows during the removal.
        const auto root = m_tree->data;
        if (!root || root->children.empty())
            return;
        // Only direct children are handed over, as the deeper rows hang under them; toIndex
        // records the place of each among its siblings.
        for (const auto& child : root->children)
            child->toIndex = int64_t(child->outline->index());
        removeItems(root->children);
        m_tree->reloadData(0);
        ZQEventManager::shared().trackEventWithEventName("Left_sb", "Left_sb", "LeftSbr_EditOutline", 2);
    });
}

void ZQOutlineViewController::undo()
{
    // The history belongs to the page view and not to this pane, so without a view there is
    // nothing to undo.
    if (auto* view = m_handdler.pdfView.data(); view && view->undoManager().canUndo())
        view->undoManager().undo();
}

void ZQOutlineViewController::redo()
{
    if (auto* view = m_handdler.pdfView.data(); view && view->undoManager().canRedo())
        view->undoManager().redo();
}

bool ZQOutlineViewController::canUndo() const
{
    const auto* view = m_handdler.pdfView.data();
    // The cast is there because undoManager is called on a view that is const here; the history is
    // only queried.
    return view && const_cast<TPDFListView*>(view)->undoManager().canUndo();
}

bool ZQOutlineViewController::canRedo() const
{
    const auto* view = m_handdler.pdfView.data();
    return view && const_cast<TPDFListView*>(view)->undoManager().canRedo();
}

void ZQOutlineViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_tree->cancelSelect();
    } else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        deleteItemAction();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else {
        // Keys not handled here go to QWidget, and the early return keeps them from being marked
        // as accepted, so a parent can still receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- selection, drag and drop ----

void ZQOutlineViewController::selectItemOfCurrentPage()
{
    // Marks the selection as following the page view; BOTAOutlineViewDidSelect sets the flag when
    // a single row is selected in the tree.
    isLocalEvent = false;
    const TPDFListView* view = m_handdler.pdfView;
    // A multiple selection is left alone, so moving through the pages does not destroy it.
    if (!view || !view->document() || m_tree->selectItems.size() > 1)
        return;
    const std::shared_ptr<ZQBOTAOutlineItem> shown = m_tree->rowOfPage(view->currentPageIndex(), view->document()->pageListVersion());
    if (!shown) {
        m_tree->cancelSelect();
        m_tree->selectItems.clear();
        return;
    }
    // Several rows can point to one page. If the selected row already does, it is kept instead of
    // jumping to another row for the same page.
    if (m_tree->selectItems.size() == 1 &&
        ZQBOTAOutlineView::pageOfRow(*m_tree->selectItems.front()) == ZQBOTAOutlineView::pageOfRow(*shown))
        return;
    m_tree->selectItemWithOutlineItem(shown);
}

void ZQOutlineViewController::BOTAOutlineViewDidSelect(ZQBOTAOutlineView*, const ZQBOTAOutlineItems& items)
{
    // Only a single selected row moves the page view; with several there is no one place to go to.
    if (items.size() != 1)
        return;
    isLocalEvent = true;
    m_handdler.goTo(items.front()->outline);
}

bool ZQOutlineViewController::BOTAOutlineViewWriteItems(ZQBOTAOutlineView*, const ZQBOTAOutlineItems& items, QMimeData* data)
{
    if (m_tree->selectedRows().empty() || items.empty())
        return false;
    const auto doc = document();
    if (doc && !doc->allowsDocumentChanges())
        return false;
    m_dragPDFOutline = items.front();
    m_dragPDFOutlines = {items.back()};
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The drag data carries just a row number. The rows themselves stay in the two members, and
    // acceptDrop works from those.
    stream << qint64(m_tree->rowForItem(items.front().get()));
    data->setData(ZQBOTAOutlineView::kDragType, bytes);
    return true;
}

bool ZQOutlineViewController::BOTAOutlineViewAllowsDrop(ZQBOTAOutlineView*)
{
    // A missing document does not forbid the drop, the same reading as in permissionCheck.
    const auto doc = document();
    return !doc || doc->allowsDocumentChanges();
}

bool ZQOutlineViewController::BOTAOutlineViewAcceptDrop(ZQBOTAOutlineView*, const std::shared_ptr<ZQBOTAOutlineItem>& parent,
                                                        int childIndex)
{
    return acceptDrop(parent, childIndex);
}

bool ZQOutlineViewController::acceptDrop(const std::shared_ptr<ZQBOTAOutlineItem>& parent, int childIndex)
{
    // Without a remembered drag, or without a position among the children, the drop is refused.
    if (!m_dragPDFOutline || childIndex < 0)
        return false;
    const auto doc = document();
    if (doc && !doc->allowsDocumentChanges())
        return false;
    ZQBOTAOutlineItems dragged = m_dragPDFOutlines;
    std::stable_sort(dragged.begin(), dragged.end(),
                     [](const auto& a, const auto& b) { return a->outline->index() < b->outline->index(); });
    const auto dragStart = m_dragPDFOutline;
    for (const auto& row : dragged) {
        const int64_t position = childIndex;
        // A null parent stands for the top level, so the root above the dragged row becomes the
        // target.
        const auto target = parent ? parent : row->topmost(row);
        if (row->parentRow() == target) {
            // Among its siblings: the position counts the siblings without the row.
            const int64_t at = int64_t(row->outline->index()) > position ? position : position - 1;
            m_handdler.moveOutline(row, at, target);
        } else {
            // Never into itself or below it; the handler refuses that too.
            m_handdler.moveOutline(row, position, target);
        }
    }
    // handdlerDidMove rebuilds the rows and clears the selection, so the dragged item is found
    // again by its outline and selected anew.
    if (const auto row = rowOfOutline(dragStart->outline))
        m_tree->selectItemWithOutlineItem(row);
    return true;
}

// ---- the handler's callbacks ----

std::shared_ptr<ZQBOTAOutlineItem> ZQOutlineViewController::rowOfOutline(const std::shared_ptr<TPDFOutline>& outline) const
{
    // Walks the rows with an explicit stack and compares outline objects by identity, which
    // survives a rebuild while row objects do not. Null means not found.
    if (!outline || !m_tree->data)
        return nullptr;
    ZQBOTAOutlineItems stack{m_tree->data};
    while (!stack.empty()) {
        auto row = stack.back();
        stack.pop_back();
        // The root is passed over because it stands for the whole outline and is not a row that
        // can be selected or edited.
        if (row->outline == outline && row != m_tree->data)
            return row;
        for (const auto& child : row->children)
            stack.push_back(child);
    }
    return nullptr;
}

void ZQOutlineViewController::rebuildKeepingExpansion(const std::vector<std::shared_ptr<TPDFOutline>>& reveal)
{
    // Open branches are remembered by outline pointer, since setInputData replaces the row objects
    // that hold the flags. The pointers are only compared, never followed.
    std::set<const TPDFOutline*> expanded;
    if (m_tree->data) {
        ZQBOTAOutlineItems stack{m_tree->data};
        while (!stack.empty()) {
            auto row = stack.back();
            stack.pop_back();
            if (row->isItemExpanded)
                expanded.insert(row->outline.get());
            for (const auto& child : row->children)
                stack.push_back(child);
        }
    }
    for (const auto& outline : reveal) {
        // All ancestors of a revealed item are opened, since a single closed one would hide it.
        // The item itself is not opened by this.
        for (auto up = outline ? outline->parent() : nullptr; up; up = up->parent())
            expanded.insert(up.get());
    }
    const auto doc = document();
    const auto root = doc ? doc->outlineRoot() : nullptr;
    // The rows are rebuilt with their flags from the old ones.
    m_tree->setInputData(root);
    if (m_tree->data) {
        ZQBOTAOutlineItems stack{m_tree->data};
        while (!stack.empty()) {
            auto row = stack.back();
            stack.pop_back();
            // The flag is only ever switched on here, so a row that the new tree already marks as
            // open stays open.
            if (expanded.count(row->outline.get()))
                row->isItemExpanded = true;
            for (const auto& child : row->children)
                stack.push_back(child);
        }
    }
    // The flags are set on the rows first and handed to the view in one go once all of them are in
    // place.
    m_tree->applyExpansion();
    updateEmptyState();
}

void ZQOutlineViewController::handdlerDidAdd(ZQNOutlineHanddler*, const ZQBOTAOutlineItems& items)
{
    // Reveals the added items, so one placed under a closed row can be seen, selected and renamed
    // by insertNewItem.
    std::vector<std::shared_ptr<TPDFOutline>> reveal;
    for (const auto& item : items)
        reveal.push_back(item->outline);
    rebuildKeepingExpansion(reveal);
}

void ZQOutlineViewController::handdlerDidRemove(ZQNOutlineHanddler*, const ZQBOTAOutlineItems&)
{
    rebuildKeepingExpansion();
    // The selection is dropped after the rebuild, as it may still refer to rows that were removed.
    m_tree->cancelSelect();
}

void ZQOutlineViewController::handdlerDidRename(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>&)
{
    // The rows stay the same objects and only a name differs, so a repaint and a layout signal are
    // enough.
    m_tree->outlineView()->viewport()->update();
    emit m_tree->model()->layoutChanged();
}

void ZQOutlineViewController::handdlerDidChangeLocation(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>&)
{
    // The remembered link between pages and rows is out of date once a target changes, and
    // selectItemOfCurrentPage depends on it through rowOfPage.
    m_tree->forgetPageRows();
    m_tree->outlineView()->viewport()->update();
}

void ZQOutlineViewController::handdlerDidMove(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                              const std::shared_ptr<ZQBOTAOutlineItem>& parent, int64_t index)
{
    if (!item)
        return;
    // The row tree follows the document's outline.
    if (const auto oldParent = item->parentRow()) {
        // The row is taken out before it is inserted, so the index counts the siblings without it,
        // even when the parent stays the same.
        auto& siblings = oldParent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    if (parent) {
        auto& siblings = parent->children;
        // An index beyond the end is held to it: among 3 siblings, 5 inserts at 3.
        siblings.insert(siblings.begin() + std::ptrdiff_t(std::min<uint64_t>(uint64_t(index), siblings.size())), item);
        // Set before the rebuild, which collects the open rows from this tree, so the new parent
        // shows the moved row.
        parent->isItemExpanded = true;
    }
    item->parent = parent;
    rebuildKeepingExpansion({item->outline});
    m_tree->cancelSelect();
    ZQEventManager::shared().trackEventWithEventName("Left_sb", "Left_sb", "LeftSbr_EditOutline", 2);
}
