/*
 * Runs the bookmarks window and the list of recently opened documents. An item model shows the
 * SKBookmark tree in an outline view, and the controller owns the tree, the undo manager and the
 * window, which is built when first asked for. Edits, drops and commands end in setValue,
 * insertObjects or removeObjectsFromChildrenOfBookmark, which change the tree, register the
 * opposite change for undo and reset the model. Model indexes carry plain node pointers, so a
 * removed node has to stay alive until that reset. The tree and the recent documents are read in
 * the constructor and written back when the application is about to quit.
 */
#include "bookmarks/SKBookmarkController.h"

#include "widgets/ZQWindowFrameAutosave.h"
#include "bookmarks/ZQCustomizableToolbar.h"
#include "shell/SKAlias.h"
#include "bookmarks/ZQBookmark.h"
#include "bookmarks/ZQBookmarkManager.h"
#include "bookmarks/ZQPersistentDomain.h"
#include "bookmarks/ZQBookmarkWindowParts.h"
#include "bookmarks/ZQQuickLookPanel.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// Lets a recent-document record, a QVariantMap, carry the alias object itself next to its bytes.
Q_DECLARE_METATYPE(std::shared_ptr<SKAlias>)

namespace {

// Key of the alias object in a recent record. It exists in memory only: saveOnTermination removes
// it, and the bytes under "_BDAlias" are what is stored.
const QString kAliasKey = QStringLiteral("alias");

// One panel for the whole process, made at first use; setOpenPanel replaces it and addBookmark
// runs it.
ZQBookmarkWindowParts::OpenPanel& openPanel()
{
    static ZQBookmarkWindowParts::OpenPanel panel;
    return panel;
}

bool isFolderKind(const SKBookmark& node)
{
    return node.bookmarkType() == SKBookmark::FolderKind || node.bookmarkType() == SKBookmark::SessionKind;
}

// Zero takes the plural form, "0 items". The number goes in after the translation is fetched, so a
// translated text can have it at any place.
QString itemsText(qsizetype count)
{
    return count == 1 ? appLocalizedString(QStringLiteral("1 item"))
                      : appLocalizedString(QStringLiteral("%ld items")).replace(QStringLiteral("%ld"), QString::number(count));
}

QString abbreviatedPath(const QString& path)
{
    const QString home = QDir::homePath();
    // The slash in the test keeps sibling folders apart: with the home folder /Users/ab,
    // /Users/ab/x.pdf becomes ~/x.pdf while /Users/abc/x.pdf stays whole.
    return path == home || path.startsWith(home + QLatin1Char('/')) ? QLatin1Char('~') + path.mid(home.size()) : path;
}

// The file URLs of the file bookmarks in the nodes, folders and sessions entered.
void collectFiles(const QList<SKBookmark::Ptr>& nodes, QList<QUrl>& urls)
{
    for (const SKBookmark::Ptr& node : nodes) {
        if (node->bookmarkType() == SKBookmark::FileKind) {
            // Bookmarks whose file is not found add nothing.
            if (const std::optional<QString> url = node->fileURL())
                urls.append(QUrl::fromLocalFile(*url));
        } else {
            // Separators come here as well; their child list is empty.
            collectFiles(node->children(), urls);
        }
    }
}

QStringList droppedFiles(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

QStringList filesOnClipboard(const QClipboard& clipboard)
{
    // Qt may answer null for the clipboard's data, which counts as no files.
    return clipboard.mimeData() ? droppedFiles(*clipboard.mimeData()) : QStringList();
}

}  // namespace

// --- model ---

void SKBookmarkOutlineModel::reset()
{
    // The controller has already changed the tree by now, so nothing happens between the two
    // calls. They make the views drop their indexes, whose node pointers may be out of date.
    beginResetModel();
    endResetModel();
}

// An invalid index means the root here, which is how Qt asks for the top level in rowCount and
// index. bookmarkAt answers null for it instead, so code that works on a row must use that one.
SKBookmark* SKBookmarkOutlineModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<SKBookmark*>(index.internalPointer()) : m_root.get();
}

SKBookmark::Ptr SKBookmarkOutlineModel::bookmarkAt(const QModelIndex& index) const
{
    // The index holds a plain pointer. Getting a shared one from it works only while something
    // still owns the node.
    return index.isValid() ? static_cast<SKBookmark*>(index.internalPointer())->shared_from_this() : nullptr;
}

// Finds the row by searching the parent's children. The root and nodes taken out of the tree have
// no parent and give an invalid index.
QModelIndex SKBookmarkOutlineModel::indexOf(const SKBookmark::Ptr& node, int column) const
{
    const SKBookmark::Ptr parent = node ? node->parent() : nullptr;
    if (!parent)
        return {};
    const qsizetype row = parent->children().indexOf(node);
    return row < 0 ? QModelIndex() : createIndex(int(row), column, node.get());
}

QModelIndex SKBookmarkOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // The bound is rowCount, not the child count, so the documents of a session get no index: a
    // session reports no rows.
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= 3)
        return {};
    return createIndex(row, column, nodeOf(parent)->children().at(row).get());
}

QModelIndex SKBookmarkOutlineModel::parent(const QModelIndex& child) const
{
    const SKBookmark::Ptr up = child.isValid() ? nodeOf(child)->parent() : nullptr;
    // Top-level nodes have the root as their parent node, but Qt expects an invalid index for them
    // because the root is no row of its own.
    return up && up != m_root ? indexOf(up) : QModelIndex();
}

int SKBookmarkOutlineModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children; otherwise each row would repeat its
    // subtree under the File and Page cells.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    SKBookmark* node = nodeOf(parent);
    // Only folders open; sessions show as leaves.
    return node && node->bookmarkType() == SKBookmark::FolderKind ? int(node->countOfChildren()) : 0;
}

// Columns are 0 label, 1 file and 2 page. Column 1 shows the path of a file, but the number of
// items for a folder or session. Separators give no data at all.
QVariant SKBookmarkOutlineModel::data(const QModelIndex& index, int role) const
{
    const SKBookmark::Ptr node = bookmarkAt(index);
    if (!node || node->bookmarkType() == SKBookmark::SeparatorKind)
        return {};
    const int column = index.column();
    const auto fileText = [&] {
        return isFolderKind(*node) ? itemsText(node->countOfChildren()) : abbreviatedPath(node->fileURL().value_or(QString()));
    };
    const auto pageText = [&] {
        const std::optional<uint64_t> number = node->pageNumber();
        return number ? QString::number(*number) : QString();
    };
    switch (role) {
    case Qt::DisplayRole:
    // Editing starts from the text shown, so the page cell is edited as a page number counted from
    // 1, which is what setValue expects back.
    case Qt::EditRole:
        return column == 0 ? node->label().value_or(QString()) : column == 1 ? fileText() : pageText();
    case Qt::DecorationRole:
        return column == 0 ? QVariant(node->icon()) : QVariant();
    case Qt::ForegroundRole:
        // Item counts are drawn in the disabled text colour, which sets them apart from paths.
        if (column == 1 && isFolderKind(*node))
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::ToolTipRole:
        if (column == 0)
            return node->label().value_or(QString());
        // A session cannot be opened in the outline, so its tooltip lists its documents, one path
        // per line; a document that is not found leaves an empty line.
        if (column == 1 && node->bookmarkType() == SKBookmark::SessionKind) {
            QStringList paths;
            for (const SKBookmark::Ptr& child : node->children())
                paths.append(child->fileURL().value_or(QString()));
            return paths.join(QLatin1Char('\n'));
        }
        // Unlike the cell, the tooltip has the path in full, without the "~".
        return column == 1 ? (isFolderKind(*node) ? itemsText(node->countOfChildren()) : node->fileURL().value_or(QString()))
                           : pageText();
    default:
        return {};
    }
}

bool SKBookmarkOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const SKBookmark::Ptr node = bookmarkAt(index);
    if (!node || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The controller stores the value, registers the undo and resets the model, so no dataChanged
    // is emitted here.
    m_controller->setValue(node, index.column(), value);
    return true;
}

QMimeData* SKBookmarkOutlineModel::mimeData(const QModelIndexList& indexes) const
{
    QList<SKBookmark::Ptr> nodes;
    // A selected row can come as one index per column; taking column 0 alone keeps a node from
    // being listed several times.
    for (const QModelIndex& index : indexes)
        if (const SKBookmark::Ptr node = bookmarkAt(index); node && index.column() == 0)
            nodes.append(node);
    // The nodes travel through the controller, not through the mime data, which just marks the
    // drag as one of bookmark rows. Such a drag therefore has meaning only inside this process.
    m_controller->setDraggedBookmarks(SKBookmarkController::minimumCover(nodes));
    auto* data = new QMimeData;
    data->setData(kRowsType, QByteArray());
    return data;
}

// Qt passes row -1 for a drop onto an item or onto empty space, and both are refused.
bool SKBookmarkOutlineModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex&) const
{
    // Only between rows.
    return data && row >= 0 && m_controller->validateDrop(*data);
}

bool SKBookmarkOutlineModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // An invalid parent stands for the top level, where bookmarkAt would give null.
    const SKBookmark::Ptr target = parent.isValid() ? bookmarkAt(parent) : m_root;
    return m_controller->acceptDrop(*data, target, row);
}

Qt::ItemFlags SKBookmarkOutlineModel::flags(const QModelIndex& index) const
{
    const SKBookmark::Ptr node = bookmarkAt(index);
    // The invalid index accepts drops because Qt checks the flags of the parent, and this is the
    // parent of the top-level rows.
    if (!node)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Sessions are left out, as their list of documents cannot be changed.
    if (node->bookmarkType() == SKBookmark::FolderKind)
        flags |= Qt::ItemIsDropEnabled;
    const bool separator = node->bookmarkType() == SKBookmark::SeparatorKind;
    // Labels can be edited except on separators, page cells only where the node has a page, and
    // the File column never. setData checks these same flags.
    if ((index.column() == 0 && !separator) || (index.column() == 2 && node->pageNumber()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SKBookmarkOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The limit on the section also guards the access to the three titles below.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
        return {};
    static const char* const titles[] = {"Label", "File", "Page"};
    return appLocalizedString(QString::fromUtf8(titles[section]));
}

// --- controller ---

SKBookmarkController& SKBookmarkController::sharedBookmarkController()
{
    // Allocated once and never deleted, so its destructor does not run at exit. Saving relies on
    // aboutToQuit instead.
    static SKBookmarkController* controller = new SKBookmarkController;
    return *controller;
}

int SKBookmarkController::historyCount()
{
    const qint64 count = orlo::SettingsStore::standard().integerForKey(QStringLiteral("SKMaximumDocumentPageHistoryCount"));
    // An unset, zero or negative setting means 50.
    return count > 0 ? int(count) : 50;
}

SKBookmarkController::SKBookmarkController() : m_undoManager(std::make_unique<orlo::UndoManager>())
{
    const QVariantMap domain = ZQPersistentDomain::read(ZQBookmarkManager::domainName());
    // Entries that are not maps are skipped. The alias objects are not made yet;
    // recentDocumentInfoAtURL makes each one when it first needs it.
    for (const QVariant& record : domain.value(QStringLiteral("recentDocuments")).toList())
        if (record.typeId() == QMetaType::QVariantMap)
            m_recentDocuments.append(record.toMap());
    m_bookmarkRoot = SKBookmark::rootWithChildrenProperties(domain.value(QStringLiteral("bookmarks")).toList());
    // Without an application object nothing is connected, and nothing is saved automatically.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &SKBookmarkController::saveOnTermination);
    const QVariantList setups = ZQLastOpenDocumentSetups();
    // This session stays outside the bookmark root, so it is offered in the main menu but not
    // saved with the bookmarks. Without setups it stays null.
    if (!setups.isEmpty())
        m_previousSession = SKBookmark::bookmarkSessionWithSetups(setups, appLocalizedString(QStringLiteral("Restore Previous Session")));
}

// The window has no parent widget that would delete it. Deleting null, when it was never built,
// does nothing.
SKBookmarkController::~SKBookmarkController() { delete m_window; }

void SKBookmarkController::saveOnTermination()
{
    QVariantList records;
    for (QVariantMap& record : m_recentDocuments) {
        // The alias object cannot be stored. Should a record be looked up after this, its alias is
        // made again from the "_BDAlias" bytes.
        record.remove(kAliasKey);
        records.append(record);
    }
    QVariantList bookmarks;
    // Only the root's children are written; the root itself is made anew at the next start.
    for (const SKBookmark::Ptr& child : m_bookmarkRoot->children())
        bookmarks.append(child->properties());
    ZQPersistentDomain::replace(ZQBookmarkManager::domainName(),
                                {{QStringLiteral("bookmarks"), bookmarks}, {QStringLiteral("recentDocuments"), records}});
}

// Finds the record whose alias now leads to the path, ignoring case, so a document renamed since
// it was recorded is found under its new name. Records are tried from the newest on, and the
// result is a copy: changing it does not change the list.
std::optional<QVariantMap> SKBookmarkController::recentDocumentInfoAtURL(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    for (QVariantMap& record : m_recentDocuments) {
        auto alias = record.value(kAliasKey).value<std::shared_ptr<SKAlias>>();
        if (!alias) {
            alias = SKAlias::aliasWithData(record.value(QStringLiteral("_BDAlias")).toByteArray());
            // The loop variable is a reference, so the alias stays in the list and later lookups
            // need not make it again.
            record.insert(kAliasKey, QVariant::fromValue(alias));
        }
        const std::optional<QString> found = alias ? alias->fileURLNoUI() : std::nullopt;
        if (found && found->compare(path, Qt::CaseInsensitive) == 0)
            return record;
    }
    return std::nullopt;
}

void SKBookmarkController::addRecentDocumentForURL(const QString& path, uint64_t pageIndex, double scaleFactor,
                                                   const QVariantList& snapshots)
{
    if (path.isEmpty())
        return;
    // Takes out the earlier record of this document, so it appears once and moves to the front.
    if (const std::optional<QVariantMap> existing = recentDocumentInfoAtURL(path))
        m_recentDocuments.removeOne(*existing);
    const std::shared_ptr<SKAlias> alias = SKAlias::aliasWithURL(path);
    if (!alias)
        return;
    // The alias goes in twice: as bytes for storing and as an object for lookups in this run.
    QVariantMap record{{QStringLiteral("pageIndex"), QVariant::fromValue<qulonglong>(pageIndex)},
                       {QStringLiteral("scale"), scaleFactor},
                       {QStringLiteral("_BDAlias"), alias->data()},
                       {kAliasKey, QVariant::fromValue(alias)}};
    if (!snapshots.isEmpty())
        record.insert(QStringLiteral("snapshots"), snapshots);
    m_recentDocuments.prepend(record);
    // The newest record is at the front, so the oldest falls off the end: with a limit of 50,
    // adding a 51st removes the last.
    if (m_recentDocuments.size() > historyCount())
        m_recentDocuments.removeLast();
}

uint64_t SKBookmarkController::pageIndexForRecentDocumentAtURL(const QString& path)
{
    const std::optional<QVariantMap> record = recentDocumentInfoAtURL(path);
    // An unknown document gives NSNotFound, which differs from index 0, a document left on its
    // first page.
    return record ? record->value(QStringLiteral("pageIndex")).toULongLong() : SKBookmark::NSNotFound;
}

double SKBookmarkController::scaleFactorForRecentDocumentAtURL(const QString& path)
{
    const std::optional<QVariantMap> record = recentDocumentInfoAtURL(path);
    // 0 means that no record was found, so a caller must not use it as a scale.
    return record ? record->value(QStringLiteral("scale")).toDouble() : 0;
}

std::optional<QVariantList> SKBookmarkController::snapshotsForRecentDocumentAtURL(const QString& path)
{
    const std::optional<QVariantMap> record = recentDocumentInfoAtURL(path);
    const QVariantList snapshots = record ? record->value(QStringLiteral("snapshots")).toList() : QVariantList();
    // A document without a record and one recorded without snapshots give the same answer, none.
    return snapshots.isEmpty() ? std::nullopt : std::optional<QVariantList>(snapshots);
}

// --- window ---

QWidget* SKBookmarkController::window()
{
    // The window is built on first use. The outline view, its model and the context menu are made
    // with it, so outlineView() and contextMenu() call this before they return theirs.
    if (!m_window)
        windowDidLoad();
    return m_window;
}

SKOutlineView* SKBookmarkController::outlineView()
{
    window();
    return m_outlineView;
}

QMenu* SKBookmarkController::contextMenu()
{
    window();
    return m_contextMenu;
}

// Builds the window once. The order counts in several places: the model before the selection
// signal, the toolbar items before their customization, and the validation last, when all it reads
// exists.
void SKBookmarkController::windowDidLoad()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    // An open bookmarks window does not keep the application running after its other windows
    // close.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setObjectName(QStringLiteral("SKBookmarksWindow"));
    window->setWindowTitle(appLocalizedString(QStringLiteral("Bookmarks")));
    window->resize(640, 420);
    // Set before the rest is built, so a call to window() meanwhile finds this window and does not
    // start a second one.
    m_window = window;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(window);
    toolbar->setObjectName(QStringLiteral("SKBookmarksToolbarIdentifier"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(toolbar);
    m_outlineView = new SKOutlineView(window);
    layout->addWidget(m_outlineView, 1);
    // The model shares the root node with the controller and belongs to the outline view, which
    // deletes it.
    m_model = new SKBookmarkOutlineModel(m_bookmarkRoot, this, m_outlineView);
    m_outlineView->setModel(m_model);
    m_outlineView->setOutlineDelegate(this);
    m_outlineView->setOutlineDataSource(this);
    m_outlineView->setDragDropMode(QAbstractItemView::DragDrop);
    m_outlineView->setDefaultDropAction(Qt::MoveAction);
    m_outlineView->setDropIndicatorShown(true);
    auto* undo = new QShortcut(QKeySequence::Undo, window);
    // Undo and redo act on this controller's own undo manager, not on that of a document.
    connect(undo, &QShortcut::activated, this, [this] { m_undoManager->undo(); });
    auto* redo = new QShortcut(QKeySequence::Redo, window);
    connect(redo, &QShortcut::activated, this, [this] { m_undoManager->redo(); });
    m_outlineView->setSupportsQuickLook(true);
    m_outlineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click is not among the edit triggers because it opens the bookmark.
    m_outlineView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_outlineView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_outlineView->header()->setStretchLastSection(false);
    m_outlineView->doubleAction = [this] {
        doubleClickBookmark();
        return true;
    };
    connect(m_outlineView, &QAbstractItemView::doubleClicked, this, [this] { doubleClickBookmark(); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one. Deleting depends on the selection, hence the validation.
    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { validateToolbarItems(); });

    m_toolbarItems = ZQBookmarkWindowParts::addToolbarItems(
        *toolbar, this,
        {{kNewFolderItem, "New Folder", "Add a New Folder", QStyle::SP_FileDialogNewFolder, [this] { insertBookmarkFolder(); }},
         {kNewSeparatorItem, "New Separator", "Add a New Separator", QStyle::SP_ToolBarHorizontalExtensionButton,
          [this] { insertBookmarkSeparator(); }},
         {kDeleteItem, "Delete", "Delete Selected Items", QStyle::SP_TrashIcon, [this] { deleteBookmark(); }}});
    const QStringList items{kNewFolderItem, kNewSeparatorItem, kDeleteItem};
    m_toolbarCustomization = new ZQCustomizableToolbar(
        *toolbar, m_toolbarItems, items,
        items + QStringList{ZQCustomizableToolbar::kFlexibleSpaceItem, ZQCustomizableToolbar::kSpaceItem,
                            ZQCustomizableToolbar::kSeparatorItem, ZQCustomizableToolbar::kCustomizeItem},
        [this] { validateToolbarItems(); });
    ZQWindowFrameAutosave::setFrameAutosaveName(*window, QStringLiteral("SKBookmarksWindow"));

    m_contextMenu = new QMenu(m_outlineView);
    m_outlineView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outlineView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The row is recorded before the menu is filled, since both menuNeedsUpdate and the
        // commands chosen later read clickedRow().
        m_outlineView->setClickedRow(m_outlineView->rowForIndex(m_outlineView->indexAt(at)));
        menuNeedsUpdate(*m_contextMenu);
        // The position arrives in viewport coordinates, as Qt defines for scroll areas, so the
        // viewport and not the outline view has to map it.
        m_contextMenu->popup(m_outlineView->viewport()->mapToGlobal(at));
    });
    validateToolbarItems();
}

void SKBookmarkController::validateToolbarItems()
{
    // While the toolbar is being customized its items are disabled, so a click on one cannot
    // change the bookmarks. Otherwise only Delete depends on the selection.
    const bool customizing = m_toolbarCustomization && m_toolbarCustomization->customizationPaletteIsRunning();
    for (auto item = m_toolbarItems.cbegin(); item != m_toolbarItems.cend(); ++item) {
        const bool enabled = item.key() == kDeleteItem ? m_outlineView && m_outlineView->canDelete() : true;
        item.value()->setEnabled(enabled && !customizing);
    }
}

bool SKBookmarkController::validateMenuItem(const orlo::MenuItemRef& item)
{
    // Refuses just the addBookmark: items whose tag is not 0.
    return item.action != QLatin1String("addBookmark:") || item.tag == 0;
}

// Resets the model after a change of the tree and puts back what a reset loses: the open folders,
// and as selection the given nodes. An empty list leaves nothing selected. Before the window is
// built there is nothing to do.
void SKBookmarkController::reload(const QList<SKBookmark::Ptr>& select)
{
    if (!m_model)
        return;
    QList<SKBookmark::Ptr> expanded;
    for (int row = 0; row < m_outlineView->numberOfRows(); ++row) {
        const QModelIndex index = m_outlineView->indexAtRow(row);
        // Remembered as nodes, because indexes do not outlive the reset. Rows run from top to
        // bottom, so a folder comes before those inside it and is opened again first.
        if (m_outlineView->isExpanded(index))
            expanded.append(m_model->bookmarkAt(index));
    }
    m_model->reset();
    // For a folder that has left the tree indexOf gives an invalid index, which expand ignores.
    for (const SKBookmark::Ptr& node : expanded)
        m_outlineView->expand(m_model->indexOf(node));
    QItemSelection selection;
    // Only nodes that have a row in the outline are selected, across columns 0 to 2.
    for (const SKBookmark::Ptr& node : select)
        if (const QModelIndex index = m_model->indexOf(node); index.isValid() && m_outlineView->rowForIndex(index) >= 0)
            selection.select(index, m_model->indexOf(node, 2));
    m_outlineView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Needed although selectionChanged is connected: a selection model cleared by a model reset
    // emits no signal, and selecting nothing afterwards brings none either.
    validateToolbarItems();
}

// Run before the tree changes. The typed text is stored through setData, which needs the editor's
// index to name its node still, and the model reset that follows a change would close the editor.
void SKBookmarkController::endEditing()
{
    // Taking the focus from a row's editor ends the editing (and keeps the typed text).
    if (QWidget* editor = QApplication::focusWidget(); editor && m_outlineView && m_outlineView->isAncestorOf(editor))
        m_outlineView->setFocus();
}

QList<SKBookmark::Ptr> SKBookmarkController::nodesOf(const QModelIndexList& items) const
{
    QList<SKBookmark::Ptr> nodes;
    for (const QModelIndex& index : items)
        if (const SKBookmark::Ptr node = m_model->bookmarkAt(index))
            nodes.append(node);
    return nodes;
}

// A click inside the selection means the whole selection; a click outside it means the clicked row
// alone. Empty when no row was clicked or the row no longer exists.
QList<SKBookmark::Ptr> SKBookmarkController::clickedBookmarks()
{
    SKOutlineView* view = outlineView();
    const int clicked = view->clickedRow();
    if (clicked < 0)
        return {};
    const QModelIndex index = view->indexAtRow(clicked);
    if (!index.isValid())
        return {};
    if (view->selectionModel()->isSelected(index))
        return nodesOf(view->selectedItems());
    return nodesOf({index});
}

// Answers the folder and position for new nodes, judged from the clicked row when it lies outside
// the selection, else from the last selected row. The position holds only until the tree changes,
// so it is asked for right before inserting.
std::pair<SKBookmark::Ptr, qsizetype> SKBookmarkController::getInsertionFolder()
{
    SKOutlineView* view = outlineView();
    QList<int> rows;
    const int clicked = view->clickedRow();
    if (clicked >= 0 && !view->selectionModel()->isSelected(view->indexAtRow(clicked)))
        rows = {clicked};
    else
        for (const QModelIndex& index : view->selectedItems())
            rows.append(view->rowForIndex(index));
    const QModelIndex index = rows.isEmpty() ? QModelIndex() : view->indexAtRow(rows.last());
    const SKBookmark::Ptr node = m_model->bookmarkAt(index);
    // Without a row (also one clicked before the rows changed): after the last top-level node.
    if (!node || !node->parent())
        return {m_bookmarkRoot, m_bookmarkRoot->countOfChildren()};
    // An open folder takes the nodes at its end. An open folder with four children gives position
    // 4; a file or closed folder at position 2 of its parent gives that parent and 3.
    if (view->isExpanded(index))
        return {node, node->countOfChildren()};
    const SKBookmark::Ptr parent = node->parent();
    return {parent, parent->children().indexOf(node) + 1};
}

QList<SKBookmark::Ptr> SKBookmarkController::minimumCover(const QList<SKBookmark::Ptr>& bookmarks)
{
    return ZQBookmarkWindowParts::minimumCover(bookmarks);
}

void SKBookmarkController::insertAtInsertionPoint(const QList<SKBookmark::Ptr>& nodes, bool editLabel)
{
    const auto [folder, index] = getInsertionFolder();
    QList<qsizetype> indexes;
    // Consecutive positions keep the order of the nodes: three nodes at position 4 go to 4, 5 and
    // 6.
    for (qsizetype i = 0; i < nodes.size(); ++i)
        indexes.append(index + i);
    insertObjects(nodes, folder, indexes);
    // Asked after insertObjects, whose reload has given the rows new indexes and opened the
    // folders again.
    const bool shown = folder == m_bookmarkRoot || m_outlineView->isExpanded(m_model->indexOf(folder));
    // A second reload, because the one in insertObjects selects nothing.
    reload(shown ? nodes : QList<SKBookmark::Ptr>());
    // Editing starts after the last reset, which would close the editor again.
    if (editLabel && shown && !nodes.isEmpty())
        m_outlineView->edit(m_model->indexOf(nodes.first()));
}

void SKBookmarkController::insertBookmarkFolder()
{
    outlineView();
    // The new folder's label opens for editing at once, so the user can replace the default name.
    insertAtInsertionPoint({SKBookmark::bookmarkFolderWithLabel(appLocalizedString(QStringLiteral("Folder")))}, true);
}

void SKBookmarkController::insertBookmarkSeparator()
{
    outlineView();
    insertAtInsertionPoint({SKBookmark::bookmarkSeparator()}, false);
}

void SKBookmarkController::setOpenPanel(OpenPanel panel) { openPanel() = std::move(panel); }

void SKBookmarkController::addBookmark()
{
    // The answer may come after the controller is gone, so it holds a weak pointer and does
    // nothing then.
    const QPointer<SKBookmarkController> weak(this);
    auto answer = [weak](const QStringList& paths) {
        if (!weak || paths.isEmpty())
            return;
        const QList<SKBookmark::Ptr> nodes = SKBookmark::bookmarksForURLs(paths);
        // The insertion point is found when the answer comes, not when the panel opens, so it fits
        // the tree and selection of that moment.
        if (!nodes.isEmpty())
            weak->insertAtInsertionPoint(nodes, false);
    };
    ZQBookmarkWindowParts::runOpenPanel(window(), openPanel(), this, answer);
}

void SKBookmarkController::removeBookmarks(const QList<SKBookmark::Ptr>& nodes)
{
    endEditing();
    const QList<SKBookmark::Ptr> cover = minimumCover(nodes);
    // Each position is looked up just before its removal, because an earlier removal in the same
    // folder may have shifted it. Nodes without a parent are skipped.
    for (qsizetype i = cover.size() - 1; i >= 0; --i)
        if (const SKBookmark::Ptr parent = cover.at(i)->parent())
            removeObjectsFromChildrenOfBookmark(parent, {parent->children().indexOf(cover.at(i))});
}

// Works on the selection, through the outline view and outlineViewDeleteItems, while
// deleteBookmarks below works on the row the context menu was opened on.
void SKBookmarkController::deleteBookmark() { outlineView()->deleteSelection(); }

void SKBookmarkController::deleteBookmarks() { removeBookmarks(clickedBookmarks()); }

void SKBookmarkController::openBookmarks()
{
    const QList<SKBookmark::Ptr> cover = minimumCover(clickedBookmarks());
    // From last to first, as a folder opens its children, so the topmost bookmark is opened last.
    for (qsizetype i = cover.size() - 1; i >= 0; --i)
        cover.at(i)->open();
}

void SKBookmarkController::previewBookmarks()
{
    // The command works as a toggle: a visible panel is closed and nothing else happens.
    if (ZQQuickLookPanel::sharedPreviewPanelExists() && ZQQuickLookPanel::sharedPreviewPanel()->isVisible()) {
        ZQQuickLookPanel::sharedPreviewPanel()->close();
        return;
    }
    const int row = outlineView()->clickedRow();
    if (row < 0)
        return;
    const QModelIndex index = m_outlineView->indexAtRow(row);
    // The previewed row becomes the only selected one, also when it was clicked inside a larger
    // selection.
    m_outlineView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const SKBookmark::Ptr node = m_model->bookmarkAt(index);
    ZQQuickLookPanel* panel = ZQQuickLookPanel::sharedPreviewPanel();
    panel->setPreviewItem(node->fileURL().value_or(QString()), node->label().value_or(QString()));
    panel->makeKeyAndOrderFront();
}

void SKBookmarkController::doubleClickBookmark()
{
    const int row = outlineView()->clickedRow();
    const SKBookmark::Ptr node = row < 0 ? nullptr : m_model->bookmarkAt(m_outlineView->indexAtRow(row));
    // Folders and separators do nothing on a double click; opening a folder's whole contents is
    // left to the menu's Open command.
    if (node && (node->bookmarkType() == SKBookmark::FileKind || node->bookmarkType() == SKBookmark::SessionKind))
        node->open();
}

void SKBookmarkController::openBookmark(QAction* sender)
{
    // The menu action carries its node as a shared pointer, so the node stays valid even if it has
    // left the tree since the menu was filled. No sender, or one without a node, does nothing.
    if (const SKBookmark::Ptr node = sender ? sender->data().value<std::shared_ptr<SKBookmark>>() : nullptr)
        node->open();
}

void SKBookmarkController::menuNeedsUpdate(QMenu& menu)
{
    // Serves two sorts of menu: the context menu is rebuilt here, any other menu is filled with
    // bookmarks.
    if (&menu != m_contextMenu.data()) {
        fillBookmarkMenu(menu);
        return;
    }
    menu.clear();
    const auto add = [&](const char* title, void (SKBookmarkController::*action)()) {
        ZQBookmarkWindowParts::addCommand(menu, title, this, [this, action] { (this->*action)(); });
    };
    // Commands that need a row appear only when one was clicked; on empty space just the two New
    // commands remain.
    if (m_outlineView->clickedRow() >= 0) {
        add("Remove", &SKBookmarkController::deleteBookmarks);
        add("Open", &SKBookmarkController::openBookmarks);
        add("Quick Look", &SKBookmarkController::previewBookmarks);
        menu.addSeparator();
    }
    add("New Folder", &SKBookmarkController::insertBookmarkFolder);
    add("New Separator", &SKBookmarkController::insertBookmarkSeparator);
}

// --- changes with undo ---

void SKBookmarkController::insertObjects(const QList<SKBookmark::Ptr>& nodes, const SKBookmark::Ptr& folder,
                                         const QList<qsizetype>& indexes)
{
    endEditing();
    // Nodes and positions are paired and inserted in turn, so each position counts the nodes
    // inserted before it. The positions must therefore ascend.
    for (qsizetype i = 0; i < nodes.size() && i < indexes.size(); ++i)
        folder->insertObjectInChildrenAtIndex(nodes.at(i), indexes.at(i));
    // The same positions undo the insertion. The removal registers an insertion in turn, which is
    // what redo runs. The captured folder pointer keeps the folder alive even after it has left
    // the tree itself.
    m_undoManager->registerUndo(this, [this, folder, indexes] { removeObjectsFromChildrenOfBookmark(folder, indexes); });
    reload();
}

void SKBookmarkController::removeObjectsFromChildrenOfBookmark(const SKBookmark::Ptr& folder, QList<qsizetype> indexes)
{
    endEditing();
    // Sorted so that the nodes can be removed from the back and put back from the front. With A B
    // C D E and positions 3 and 1, D goes first, then B; undo inserts B at 1 and D at 3, which
    // restores the order.
    std::sort(indexes.begin(), indexes.end());
    // Besides serving undo, this list keeps the nodes alive during reload(), which still reads
    // them through the old indexes before the reset.
    QList<SKBookmark::Ptr> removed;
    // A position out of range adds null. That keeps nodes and positions paired, and inserting null
    // later does nothing.
    for (const qsizetype index : indexes)
        removed.append(folder->objectInChildrenAtIndex(index));
    for (qsizetype i = indexes.size() - 1; i >= 0; --i)
        folder->removeObjectFromChildrenAtIndex(indexes.at(i));
    m_undoManager->registerUndo(this, [this, removed, folder, indexes] { insertObjects(removed, folder, indexes); });
    reload();
}

// Changes a label (column 0) or page (column 2) and registers the value it replaces. Undo calls
// this method again with the old value, which registers the newer one for redo.
void SKBookmarkController::setValue(const SKBookmark::Ptr& node, int column, const QVariant& value)
{
    QVariant old;
    if (column == 0) {
        old = node->label().value_or(QString());
        // An unchanged text registers no undo, so merely opening and closing the editor leaves no
        // step behind.
        if (value.toString() == old.toString())
            return;
        node->setLabel(value.toString());
    } else if (column == 2 && node->pageNumber()) {
        // Both values are page numbers counted from 1; setPageNumber turns them into an index.
        old = QVariant::fromValue<qulonglong>(*node->pageNumber());
        bool ok = false;
        const qulonglong number = value.toULongLong(&ok);
        // Text that is no whole number leaves the page as it was.
        if (!ok || number == old.toULongLong())
            return;
        node->setPageNumber(number);
    } else {
        return;
    }
    m_undoManager->registerUndo(this, [this, node, column, old] { setValue(node, column, old); });
    // There is no model until the window has been built.
    if (m_model)
        m_model->reset();
}

// --- dragging and dropping ---

bool SKBookmarkController::validateDrop(const QMimeData& data) const
{
    // Rows of this window count when a drag has left its nodes with the controller; other data
    // needs at least one local file.
    if (data.hasFormat(SKBookmarkOutlineModel::kRowsType))
        return !m_draggedBookmarks.isEmpty();
    return !droppedFiles(data).isEmpty();
}

// Moves dragged bookmarks, or adds bookmarks of dropped files, at the given position of the
// target. Moves use the same two undoable steps as the commands, a removal and an insertion.
bool SKBookmarkController::acceptDrop(const QMimeData& data, const SKBookmark::Ptr& target, qsizetype index)
{
    endEditing();
    if (data.hasFormat(SKBookmarkOutlineModel::kRowsType)) {
        if (m_draggedBookmarks.isEmpty())
            return false;
        // The copy holds the nodes while they are out of the tree, between removal and insertion.
        const QList<SKBookmark::Ptr> moved = m_draggedBookmarks;
        for (const SKBookmark::Ptr& node : moved) {
            // A folder never goes into itself.
            if (target->isDescendantOf(node))
                continue;
            const SKBookmark::Ptr parent = node->parent();
            const qsizetype position = parent ? parent->children().indexOf(node) : -1;
            // Removing a node that stands before the drop point moves that point up by one. In A B
            // C D, dropping A before D gives index 3, which becomes 2; with A gone the list is B C
            // D, and inserting at 2 gives B C A D.
            if (parent == target && position < index)
                --index;
            // Skips a node that is already in place, so no undo step arises. A node at 2 dropped
            // just below itself arrives with index 3, is corrected to 2 and stays.
            if (!(parent == target && position == index)) {
                // The removal comes first because it clears the node's parent, which the insertion
                // then sets.
                if (parent)
                    removeObjectsFromChildrenOfBookmark(parent, {position});
                insertObjects({node}, target, {index});
            }
            // The next node goes right after this one, so the dragged nodes keep their order.
            ++index;
        }
        // Each step above reloaded without a selection; this last one selects what was moved.
        reload(moved);
        return true;
    }
    const QList<SKBookmark::Ptr> nodes = SKBookmark::bookmarksForURLs(droppedFiles(data));
    if (nodes.isEmpty())
        return false;
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < nodes.size(); ++i)
        indexes.append(index + i);
    insertObjects(nodes, target, indexes);
    // New nodes are selected only where they can be seen, at the top level or in an open folder.
    const bool shown = target == m_bookmarkRoot || (m_outlineView && m_outlineView->isExpanded(m_model->indexOf(target)));
    reload(shown ? nodes : QList<SKBookmark::Ptr>());
    return true;
}

void SKBookmarkController::fillBookmarkMenu(QMenu& menu)
{
    // A menu that hangs in no other menu is left as it is.
    if (!ZQBookmarkWindowParts::hasSupermenu(menu))
        return;
    const bool mainMenu = ZQBookmarkWindowParts::isMainMenu(menu);
    // The main menu lists the root's bookmarks and the previous session. A submenu finds its
    // folder or session in the data of its own menu action; without one it stays unchanged.
    const SKBookmark::Ptr source =
        mainMenu ? m_bookmarkRoot : menu.menuAction()->data().value<std::shared_ptr<SKBookmark>>();
    if (!source)
        return;
    using ZQBookmarkWindowParts::MenuEntry;
    // The shared filling code learns the kind and title of a node from the two functions. Submenus
    // come back through menuNeedsUpdate, and chosen items end in openBookmark.
    ZQBookmarkWindowParts::fillBookmarkMenu<SKBookmark>(
        menu, source, mainMenu ? m_previousSession : nullptr,
        [](const SKBookmark& node) {
            switch (node.bookmarkType()) {
            case SKBookmark::FileKind:
                return MenuEntry::item;
            case SKBookmark::FolderKind:
                return MenuEntry::folder;
            case SKBookmark::SessionKind:
                return MenuEntry::session;
            default:
                return MenuEntry::separator;
            }
        },
        [](const SKBookmark& node) { return node.label().value_or(QString()); },
        {this, [this](QMenu& inner) { menuNeedsUpdate(inner); }, [this](QAction* item) { openBookmark(item); }});
}

// --- delete, copy and paste ---

void SKBookmarkController::outlineViewDeleteItems(SKOutlineView&, const QModelIndexList& items) { removeBookmarks(nodesOf(items)); }

std::optional<bool> SKBookmarkController::outlineViewCanDeleteItems(SKOutlineView&, const QModelIndexList& items)
{
    return !items.isEmpty();
}

void SKBookmarkController::outlineViewCopyItems(SKOutlineView&, const QModelIndexList& items)
{
    // Only files are copied, as local URLs; a folder or session adds the files inside it, without
    // its structure. Labels and pages are not copied, so pasted bookmarks start at the first page
    // under their file names.
    QList<QUrl> urls;
    collectFiles(minimumCover(nodesOf(items)), urls);
    if (urls.isEmpty()) {
        orlo::DocumentController::shared().prompts().beep();
        return;
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The clipboard takes over the data object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

std::optional<bool> SKBookmarkController::outlineViewCanCopyItems(SKOutlineView&, const QModelIndexList& items)
{
    // Tells only whether something is selected. Whether a file can be found for it shows when
    // copying, which beeps if there is none.
    return !items.isEmpty();
}

void SKBookmarkController::outlineViewPasteFromPasteboard(SKOutlineView&, QClipboard& clipboard)
{
    // Files that no document class reads make no bookmarks, so a clipboard with only such files
    // ends in a beep and an unchanged tree.
    const QList<SKBookmark::Ptr> nodes = SKBookmark::bookmarksForURLs(filesOnClipboard(clipboard));
    if (nodes.isEmpty()) {
        orlo::DocumentController::shared().prompts().beep();
        return;
    }
    insertAtInsertionPoint(nodes, false);
}

std::optional<bool> SKBookmarkController::outlineViewCanPasteFromPasteboard(SKOutlineView&, QClipboard& clipboard)
{
    // Looks only for local files and not whether they can be read as documents, which is decided
    // when pasting.
    return !filesOnClipboard(clipboard).isEmpty();
}
