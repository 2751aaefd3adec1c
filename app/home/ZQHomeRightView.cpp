/*
 * Lays out the home tab's right pane as one scrolled column: guide, quick tools, header, search,
 * then recent files or folders as rows or cards. currentList turns the managers' lists into the
 * sorted, filtered list whose positions serve as item indexes, and rebuildItems makes one widget
 * for each entry. The widgets hold the live selection; updateSelection copies it as paths into the
 * managers, where removal, the Browse button and the next rebuild read it. Opening a file goes to
 * the delegate, and questions to the user are answered through callbacks.
 */
#include "home/ZQHomeRightView.h"

#include "home/HistoryFilesManager.h"
#include "home/ZQHomeFileTypeView.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentEmpty.h"
#include "controls/ComponentButton.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "shell/HistoryFolderManager.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInset = 40;
constexpr int kLineSpacing = 8;
constexpr int kGuideTop = 20;
// The last 16 is the gap below the guide: relayout takes it off again for the guide's own height
// but moves on by the full sum.
constexpr int kGuideHeight = 36 + HomeOrloGuide::kCardSize.height() + 16;
constexpr int kQuickToolsFooter = 24;
constexpr int kSectionTop = 12;
constexpr int kHeaderHeight = 36;
constexpr int kSearchHeight = 40;
// Has to hold the taller frame of emptyViewFrame: the folder one ends at 47 + 250 = 297, the file
// one at 80 + 184 = 264.
constexpr int kEmptyFooter = 344;
constexpr int kFooter = 32;

// These identifiers are never shown. moreMenuItems attaches them to the translated titles and
// performMenuCommand compares against them, so the menu works the same in any language.
const QString kShowInFinder = QStringLiteral("ShowInFinderKey");
const QString kRemoveFromRecent = QStringLiteral("RemovefromRecentKey");
const QString kShare = QStringLiteral("ShareKey");

bool showsFolders()
{
    return HistoryFilesManager::manager().homeSourceType == HistorySourceType::folder;
}

bool showsList()
{
    return HistoryFilesManager::manager().showMode == HistoryFileShowMode::List;
}

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

void runAlert(orlo::AlertRequest request, std::function<void(int)> answer)
{
    orlo::DocumentController::shared().prompts().runAlert(nullptr, request, std::move(answer));
}

}  // namespace

ZQHomeRightView::ZQHomeRightView(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ZQHomeRightView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not size the content itself, because relayout computes the height from
    // the parts and sets it.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("ZQHomeRightViewContent"));
    setWidget(m_content);
    homeOrloGuide = new HomeOrloGuide(m_content);
    quickToolsView = new ZQHomeQuickToolsView(m_content);
    quickToolsView->delegate = this;
    filesHeaderView = new ZQHomeFilesHeaderView(m_content);
    filesHeaderView->delegate = this;
    filesEmptyView = new ZQHistoryEmptyView(m_content);
    fileSearchView = new ZQFileSearchView(m_content);
    connect(fileSearchView->searchField, &QLineEdit::textChanged, this, [this] { rebuildItems(); });
    connect(fileSearchView->typeSelectBtn, &QComboBox::currentIndexChanged, this, [this] { rebuildItems(); });
    // No rebuild call is needed here: clearing the text and resetting the type each emit their
    // change signal when the value really changes, and those signals run rebuildItems.
    connect(fileSearchView->cancelBtn, &QPushButton::clicked, this, [this] {
        fileSearchView->searchField->clear();
        fileSearchView->typeSelectBtn->setCurrentIndex(ZQFileSearchView::allFiles);
    });
    filesFooterView = new ZQHomeFilesEmptyHeaderView(m_content);
    filesEmptyView->emptyView->setTarget(this, [this](ComponentEmpty*) { emptyViewAddFileClicked(); });
    filesEmptyView->browseButton->setTarget(this, [this](ComponentButton*) { emptyViewBrowseClicked(); });
    m_hooks.observe(this, [this] { reloadData(); }, [this] { reloadData(); });
}

ZQHomeRightView::~ZQHomeRightView()
{
    // The menu group is created without a parent when a menu is first shown, so it is freed here;
    // if none was shown, deleting null does nothing.
    delete groupView;
}

// --- model and layout ---

QStringList ZQHomeRightView::currentList() const
{
    // Item indexes, the Shift anchor and the menu's remembered positions all refer to this order.
    // A folder without an address stays in as an empty string when nothing is filtered, so it
    // keeps its place but cannot be opened or chosen.
    QStringList paths;
    if (!showsFolders())
        paths = HistoryFilesManager::manager().files;
    else
        for (const HistoryFolder& folder : HistoryFolderManager::manager().folders)
            paths.append(folder.fileUrl.value_or(QString()));
    // The sort works on a copy, leaving the managers' order alone. Being stable, it keeps entries
    // with the same file name, such as a/x.pdf and b/X.pdf, in their recent order.
    if (m_sortedByName)
        std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
            return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
        });
    const QString text = fileSearchView->searchField->text().trimmed();
    // The type box is hidden for folders, so a type picked earlier for files must not filter them.
    const int kind = showsFolders() ? int(ZQFileSearchView::allFiles) : fileSearchView->typeSelectBtn->currentIndex();
    if (text.isEmpty() && kind == ZQFileSearchView::allFiles)
        return paths;
    QStringList found;
    // An empty text is contained in every name, so with only a type picked the type alone decides.
    for (const QString& path : paths)
        if (QFileInfo(path).fileName().contains(text, Qt::CaseInsensitive) && ZQFileSearchView::matchesKind(path, kind))
            found.append(path);
    return found;
}

void ZQHomeRightView::setSortedByName(bool byName)
{
    if (m_sortedByName == byName)
        return;
    // The entries are only reordered, so the files are not read again; rebuildItems finds the
    // selected ones by path at their new positions.
    m_sortedByName = byName;
    rebuildItems();
}

void ZQHomeRightView::reloadData()
{
    // The order matters: the list is read first, the items are built from it with the stored
    // selection, and updateSelection at the end writes back what is still there, dropping paths
    // that have no item any more.
    HistoryFilesManager::manager().reloadFiles();
    rebuildItems();
    filesHeaderView->updateShowModeState();
    filesHeaderView->updateDeleteButtonState();
    updateSelection();
}

void ZQHomeRightView::reloadSections(int section)
{
    // Section 2 is the list of files or folders; any other number refreshes just the header's
    // delete button.
    if (section == 2)
        rebuildItems();
    filesHeaderView->updateDeleteButtonState();
}

void ZQHomeRightView::rebuildItems()
{
    // The selection follows the entries it named, where they still are.
    const QStringList list = currentList();
    // Positions are worked out again from the stored paths. With c chosen in a, b, c, a search
    // that leaves b, c selects index 1 instead of 2. The stored selection is only read here;
    // writing it is left to updateSelection.
    QSet<int> kept;
    const QStringList chosen = showsFolders() ? HistoryFolderManager::manager().selectFolderURLs
                                              : HistoryFilesManager::manager().selectFiles;
    for (int i = 0; i < list.size(); ++i)
        if (chosen.contains(list.at(i)))
            kept.insert(i);
    // The old items are destroyed at once, so a pointer to an item must not be used after a call
    // that leads here.
    qDeleteAll(m_items);
    m_items.clear();
    for (int i = 0; i < list.size(); ++i) {
        ZQHistoryFileItem* item = showsList() ? static_cast<ZQHistoryFileItem*>(new ZQHistoryFileListItem(m_content))
                                              : new ZQHistoryFileThumbItem(m_content);
        item->index = i;
        // An empty path becomes no address at all, which is what openEntry tests before it opens
        // anything.
        item->fileURL = list.at(i).isEmpty() ? std::nullopt : std::optional<QString>(list.at(i));
        item->delegate = this;
        item->setSelected(kept.contains(i));
        item->reloadData();
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        item->show();
        m_items.append(item);
    }
    filesEmptyView->setVisible(list.isEmpty());
    if (list.isEmpty())
        filesEmptyView->updateEmpty();
    relayout();
}

QSizeF ZQHomeRightView::itemSize() const
{
    const qreal width = viewport()->width();
    // A row fills the width between the two insets and never goes below zero in a very narrow
    // view; cards keep a fixed width, and relayout puts the spare room between them.
    if (showsList())
        return {std::max<qreal>(0, width - 2 * kInset), showsFolders() ? 64.0 : 80.0};
    return {172, showsFolders() ? 186.0 : 248.0};
}

QRect ZQHomeRightView::emptyViewFrame() const
{
    // The frame is measured from the top of the list area, and relayout moves it down by the
    // height used so far. At a width of 1000 it starts at x = 240.
    const int width = viewport()->width();
    return showsFolders() ? QRect((width - 520) / 2, 47, 520, 250) : QRect((width - 520) / 2, 80, 520, 184);
}

int ZQHomeRightView::contentHeight() const
{
    return m_content->height();
}

void ZQHomeRightView::relayout()
{
    // Works from top to bottom, with y as the top edge of the next part. Whatever changes the
    // items, the width or the height of the quick tools has to come through here, since nothing
    // else places the parts.
    const int width = viewport()->width();
    int y = kGuideTop;
    homeOrloGuide->setGeometry(kInset, y, std::max(0, width - 2 * kInset), kGuideHeight - 16);
    y += kGuideHeight;
    quickToolsView->setGeometry(kInset, y, std::max(0, width - 2 * kInset), quickToolsView->preferredHeight());
    quickToolsView->refreshUI();
    y += quickToolsView->preferredHeight() + kQuickToolsFooter + kSectionTop;
    filesHeaderView->setGeometry(kInset, y, std::max(0, width - 2 * kInset), kHeaderHeight);
    y += kHeaderHeight;
    fileSearchView->typeSelectBtn->setVisible(!showsFolders());
    fileSearchView->setGeometry(kInset, y, std::min(std::max(0, width - 2 * kInset), 480), kSearchHeight);
    y += kSearchHeight;
    const QSizeF size = itemSize();
    const int available = std::max(0, width - 2 * kInset);
    // With a width of 1000, 920 is available and 920.01 / 172 gives 5 columns. The extra 0.01
    // keeps a rounding error from losing a column that just fits, and the minimum of 1 keeps the
    // divisions by columns below valid.
    const int columns = showsList() ? 1 : std::max(1, int((available + 0.01) / size.width()));
    // Cards spread over the row as a flow layout spreads them.
    const qreal gap = columns > 1 ? (available - columns * size.width()) / (columns - 1) : 0;
    int rows = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const qreal x = kInset + column * (size.width() + gap);
        m_items.at(i)->setGeometry(QRectF(x, y + row * (size.height() + kLineSpacing), size.width(), size.height())
                                       .toRect());
        rows = row + 1;
    }
    // There is no spacing after the last row: 7 file cards in 5 columns make 2 rows, so 2 * 248 +
    // 8 = 504.
    if (rows > 0)
        y += int(rows * size.height() + (rows - 1) * kLineSpacing);
    filesFooterView->setVisible(!m_items.isEmpty());
    if (m_items.isEmpty()) {
        filesEmptyView->setGeometry(emptyViewFrame().translated(0, y));
        y += kEmptyFooter;
    } else {
        filesFooterView->setGeometry(kInset, y, std::max(0, width - 2 * kInset), kFooter);
        y += kFooter;
    }
    // The scroll range follows from this size. If the vertical bar then appears and narrows the
    // viewport, resizeEvent runs the layout again with the new width.
    m_content->resize(width, y);
}

void ZQHomeRightView::reloadQuickTools()
{
    // The tools may need a different height after reloading, and everything below them moves with
    // it.
    quickToolsView->reloadData();
    relayout();
}

void ZQHomeRightView::homeQuickToolsViewDidItemClicked(ZQHomeQuickToolsView*, int type)
{
    if (delegate)
        delegate->homeRightViewDidQuickToolsItemClicked(this, type);
}

void ZQHomeRightView::homeQuickToolsViewDidManageTools(ZQHomeQuickToolsView*)
{
    if (delegate)
        delegate->homeRightViewDidManageQuickTools(this);
}

void ZQHomeRightView::windowFrameUpdated()
{
    relayout();
}

void ZQHomeRightView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Each time the home tab comes to the front its list is read again.
    reloadData();
}

void ZQHomeRightView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

// --- selection ---

QSet<int> ZQHomeRightView::selectedIndexes() const
{
    QSet<int> indexes;
    for (ZQHistoryFileItem* item : m_items)
        if (item->isSelected())
            indexes.insert(item->index);
    return indexes;
}

void ZQHomeRightView::setSelectedIndexes(const QSet<int>& indexes)
{
    // Indexes without an item are ignored, and only items whose state differs are touched. The
    // managers are updated even if none did.
    for (ZQHistoryFileItem* item : m_items)
        if (item->isSelected() != indexes.contains(item->index))
            item->setSelected(indexes.contains(item->index));
    updateSelection();
}

void ZQHomeRightView::selectOnly(int index)
{
    // The anchor moves as well, so a later Shift press extends from this item.
    m_anchor = index;
    setSelectedIndexes({index});
}

// Control toggles one item and wins if Shift is held too. Shift selects the range from the anchor
// and leaves the anchor in place: with anchor 2, pressing 5 gives 2 to 5, and then pressing 0
// gives 0 to 2. Without an anchor, Shift acts like a plain press.
void ZQHomeRightView::historyFileItemPressed(ZQHistoryFileItem* item, Qt::KeyboardModifiers modifiers)
{
    QSet<int> indexes = selectedIndexes();
    if (modifiers & Qt::ControlModifier) {
        // remove returns false if the index was not in the set, which turns the pair into a
        // toggle.
        if (!indexes.remove(item->index))
            indexes.insert(item->index);
        m_anchor = item->index;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchor >= 0) {
        indexes.clear();
        for (int i = std::min(m_anchor, item->index); i <= std::max(m_anchor, item->index); ++i)
            indexes.insert(i);
    } else {
        indexes = {item->index};
        m_anchor = item->index;
    }
    setSelectedIndexes(indexes);
}

void ZQHomeRightView::updateSelection()
{
    const QStringList list = currentList();
    QList<int> indexes = selectedIndexes().values();
    // A set has no order, so the indexes are sorted to store the paths as they are listed. The
    // Browse button relies on this when it takes the last one.
    std::sort(indexes.begin(), indexes.end());
    QStringList chosen;
    for (int index : indexes)
        if (index >= 0 && index < list.size() && !list.at(index).isEmpty())
            chosen.append(list.at(index));
    if (showsFolders())
        HistoryFolderManager::manager().selectFolderURLs = chosen;
    else
        HistoryFilesManager::manager().selectFiles = chosen;
    filesHeaderView->updateDeleteButtonState();
}

// --- opening ---

void ZQHomeRightView::openEntry(ZQHistoryFileItem* item)
{
    if (!item || !item->fileURL)
        return;
    // A copy is needed, because the alert's callback uses the path later and a reload destroys the
    // item.
    const QString url = *item->fileURL;
    if (!showsFolders()) {
        // The list held only existing files when it was read; the document layer tells of one
        // gone since.
        if (delegate)
            delegate->homeRightViewDidChooseFileToOpen(this, url);
        return;
    }
    // A folder opened from a row goes straight to the panel; a card checks it first.
    if (showsList()) {
        openPanel(url);
        return;
    }
    if (QFileInfo::exists(url)) {
        openPanel(url);
        return;
    }
    orlo::AlertRequest request;
    request.style = orlo::AlertRequest::Style::Critical;
    request.message = appLocalizedString(
        QStringLiteral("The original file path is invalid. The file may have been moved, renamed, or deleted."));
    request.buttons = {appLocalizedString(QStringLiteral("OK"))};
    request.window = window();
    // The view may be gone by the time the alert is answered. The dead folder is still taken off
    // the list then; just the reload is skipped.
    QPointer<ZQHomeRightView> self(this);
    runAlert(request, [self, url](int) {
        HistoryFolderManager::manager().removeFolders(QStringList{url});
        if (self)
            self->reloadData();
    });
}

void ZQHomeRightView::chooseFile(const std::optional<QString>& folder, bool refresh)
{
    // Both ways of choosing share this callback: a cancelled or empty choice does nothing, and a
    // file goes to the delegate before the optional rebuild. That rebuild uses the lists the
    // managers already hold, without reloadFiles.
    QPointer<ZQHomeRightView> self(this);
    auto chosen = [self, refresh](std::optional<QString> file) {
        if (!self || !file || file->isEmpty())
            return;
        if (self->delegate)
            self->delegate->homeRightViewDidChooseFileToOpen(self, *file);
        if (refresh)
            self->reloadSections(2);
    };
    // A chooser that has been set replaces the standard dialog and gets the same window, start
    // folder and callback. No folder is passed as an empty string.
    if (fileChooser)
        fileChooser(window(), folder.value_or(QString()), std::move(chosen));
    else
        choosePdfFile(window(), {}, std::move(chosen), folder.value_or(QString()));
}

void ZQHomeRightView::openPanel(const std::optional<QString>& folder)
{
    chooseFile(folder, true);
}

void ZQHomeRightView::homeFilesHeaderViewBrowseButtonClicked(ZQHomeFilesHeaderView*)
{
    // The panel starts in the selected folder that stands lowest in the list, or without a given
    // folder if none is selected.
    const QStringList& chosen = HistoryFolderManager::manager().selectFolderURLs;
    chooseFile(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen.last()), true);
}

void ZQHomeRightView::emptyViewAddFileClicked()
{
    chooseFile(std::nullopt, false);
}

void ZQHomeRightView::emptyViewBrowseClicked()
{
    chooseFile(std::nullopt, true);
}

// --- removing ---

void ZQHomeRightView::homeFilesHeaderViewDeleteButtonClicked(ZQHomeFilesHeaderView*)
{
    if (showsFolders())
        folderDeleteAction();
    else
        fileDeleteAction();
}

void ZQHomeRightView::fileDeleteAction()
{
    confirmRemoval(false);
}

void ZQHomeRightView::folderDeleteAction()
{
    confirmRemoval(true);
}

// One selected entry can be removed without a question once the user has turned it off. None
// selected, or all of several, means clearing the list; anything else asks about the selection.
// With 5 entries, selecting 0 or 5 clears all and selecting 3 asks about those 3.
void ZQHomeRightView::confirmRemoval(bool folders)
{
    const QStringList chosen = folders ? HistoryFolderManager::manager().selectFolderURLs
                                       : HistoryFilesManager::manager().selectFiles;
    const qsizetype n = chosen.size();
    // Counted over the whole list and not the filtered one: if a search shows 3 of 10 files and
    // all 3 are selected, just those 3 are removed.
    const qsizetype all = folders ? HistoryFolderManager::manager().folders.size()
                                  : HistoryFilesManager::manager().files.size();
    const QString confirmKey = folders ? kFoldersDeleteConfirmKey : kFilesDeleteConfirmKey;
    QPointer<ZQHomeRightView> self(this);
    // No value means every entry, while a list names the ones to remove. The lambda holds its own
    // copies and a guarded pointer, so it can run after this method has returned and even after
    // the view is gone.
    auto remove = [self, folders](const std::optional<QStringList>& urls) {
        if (folders) {
            if (urls)
                HistoryFolderManager::manager().removeFolders(urls);
            else
                HistoryFolderManager::manager().removeAllFolders();
        } else {
            HistoryFilesManager::manager().removeFiles(urls ? *urls : HistoryFilesManager::manager().files);
        }
        if (self)
            self->reloadData();
    };
    // Only the presence of the key counts, not its value; any stored value skips the question.
    if (n == 1 && store().value(confirmKey).isValid()) {
        remove(chosen);
        return;
    }
    orlo::AlertRequest request;
    request.style = orlo::AlertRequest::Style::Informational;
    request.buttons = {appLocalizedString(QStringLiteral("Delete")), appLocalizedString(QStringLiteral("Cancel"))};
    // This is an index into the buttons above, so Cancel is 1 and the answer 0 tested in the
    // callbacks is Delete.
    request.cancelButton = 1;
    const bool clearAll = n == 0 || (n == all && n > 1);
    if (clearAll) {
        request.message = appLocalizedString(QStringLiteral("Clear All Recents"));
        request.informativeText = appLocalizedString(QStringLiteral("Remove from Recents"));
        runAlert(request, [remove](int answer) {
            if (answer == 0)
                remove(std::nullopt);
        });
        return;
    }
    request.message = appLocalizedString(folders ? QStringLiteral("The folder will disappear from the recent list.")
                                                 : QStringLiteral("The file will disappear from the recent list."));
    if (n == 1) {
        request.informativeText =
            appLocalizedString(folders ? QStringLiteral("Remove Selected Folders from your Recent Folders?")
                                       : QStringLiteral("Remove Selected Files from your Recent Files?"));
        request.suppressionTitle = appLocalizedString(QStringLiteral("Do not show this message again"));
        // Two separate callbacks need the state of the box, one to set it and one to read it, so
        // they share it on the heap; a local variable would be gone by then.
        auto ticked = std::make_shared<bool>(false);
        request.suppressionAnswer = [ticked](bool on) { *ticked = on; };
        runAlert(request, [remove, chosen, ticked, folders, confirmKey](int answer) {
            const bool removing = answer == 0;
            // A ticked box stops the question for files whatever was chosen; for folders only
            // once one was removed.
            if (*ticked && (removing || !folders)) {
                store().setValue(confirmKey, QStringLiteral("YES"));
                store().synchronize();
            }
            if (removing)
                remove(chosen);
        });
        return;
    }
    request.informativeText = appLocalizedString(folders ? QStringLiteral("Remove Selected Folders from your Recent Folders?")
                                                         : QStringLiteral("Remove Files from your Recent Files?"));
    runAlert(request, [remove, chosen](int answer) {
        if (answer == 0)
            remove(chosen);
    });
}

// --- the more-menu ---

QList<std::shared_ptr<ComponentMenuitemProperty>> ZQHomeRightView::moreMenuItems() const
{
    auto entry = [](const QString& title, const QString& identifier) {
        return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                           ComponentState::normal, std::nullopt, std::nullopt,
                                                           std::nullopt, title, identifier, QVariant());
    };
    QList<std::shared_ptr<ComponentMenuitemProperty>> items{
        entry(appLocalizedString(QStringLiteral("Show in Finder")), kShowInFinder),
        entry(appLocalizedString(QStringLiteral("Remove from Recents")), kRemoveFromRecent)};
    // Folders get just the two common commands; the divider and Share are for files.
    if (!showsFolders()) {
        items.append(ComponentMenuitemProperty::divider());
        items.append(entry(appLocalizedString(QStringLiteral("Share")) + QStringLiteral("..."), kShare));
    }
    return items;
}

void ZQHomeRightView::showFileMoreActionMenuWithPoint(QPoint point, QWidget* view)
{
    const QList<std::shared_ptr<ComponentMenuitemProperty>> items = moreMenuItems();
    // The height has to match the entries: files give 8 + 3 * 36 + 8 = 124, folders 8 + 2 * 36 =
    // 80.
    int height = 8;
    for (const auto& item : items)
        height += item->type == MenuItemType::divider ? 8 : 36;
    if (!groupView)
        groupView = new ComponentGroup;
    groupView->groupDelegate = this;
    groupView->setGeometry(0, 0, 180, height);
    groupView->updateGroupInfo(items, true);
    // The positions are remembered now, because the command arrives later through
    // componentGroupDidSelect.
    menuActionIndexPaths = selectedIndexes();
    QWidget* over = window();
    // The menu opens below the anchor widget if there is one, otherwise at the point, which is in
    // this view's coordinates. Both go through global coordinates to reach those of the window.
    const QPoint global = view ? view->mapToGlobal(QPoint(0, view->height())) : mapToGlobal(point);
    groupView->showWithPoint(over->mapFromGlobal(global), nullptr, ComponentGroupPositionType::below, over);
}

void ZQHomeRightView::historyFileListItemDidClickedMore(ZQHistoryFileItem* item)
{
    // The more button always narrows the selection to its own row, whereas a context menu on a
    // selected item keeps the whole selection.
    selectOnly(item->index);
    groupActionView = item->anchorView();
    showFileMoreActionMenuWithPoint(QPoint(), groupActionView);
}

void ZQHomeRightView::showMenuForItem(ZQHistoryFileItem* item, QPoint point)
{
    // A click beside the items opens no menu and leaves the selection as it is.
    if (!item) {
        updateSelection();
        return;
    }
    // An item of a larger selection keeps it, so the menu acts on all of it.
    if (!item->isSelected())
        selectOnly(item->index);
    groupActionView = item;
    groupViewPoint = point;
    showFileMoreActionMenuWithPoint(point, nullptr);
    updateSelection();
}

void ZQHomeRightView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The click is ignored while another window of the application is active, but not when none of
    // them is.
    if (window() && !window()->isActiveWindow() && QApplication::activeWindow())
        return;
    ZQHistoryFileItem* under = nullptr;
    // childAt returns the innermost widget, perhaps a label inside an item, so the search climbs
    // the parents until it meets an item. If there is none, the click counts as beside the items.
    for (QWidget* widget = m_content->childAt(m_content->mapFrom(this, event->pos())); widget;
         widget = widget->parentWidget())
        if ((under = qobject_cast<ZQHistoryFileItem*>(widget)))
            break;
    showMenuForItem(under, event->pos());
}

void ZQHomeRightView::componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (item)
        performMenuCommand(item->identifier);
}

void ZQHomeRightView::performMenuCommand(const QString& identifier)
{
    // The remembered positions are turned into paths through the current list, and those beyond
    // its end or without an address are left out.
    const QStringList list = currentList();
    QList<int> positions = menuActionIndexPaths.values();
    std::sort(positions.begin(), positions.end());
    QStringList urls;
    for (int position : positions)
        if (position >= 0 && position < list.size() && !list.at(position).isEmpty())
            urls.append(list.at(position));
    if (identifier == kShowInFinder) {
        for (const QString& url : urls)
            ZQTools::viewFileAt(url, ZQTools::WhenNoProgram::Tell);
    } else if (identifier == kRemoveFromRecent) {
        // Removal does not use the paths gathered above: confirmRemoval takes the selection stored
        // in the managers, which was written when the menu was opened.
        if (showsFolders())
            folderDeleteAction();
        else
            fileDeleteAction();
    } else if (identifier == kShare) {
        // The desktop has no share sheet: the files go to the clipboard, ready to paste into a
        // mail, a chat or a folder.
        auto* data = new QMimeData;
        QList<QUrl> files;
        for (const QString& url : urls)
            files.append(QUrl::fromLocalFile(url));
        data->setUrls(files);
        // The clipboard takes ownership of the data, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(data);
    }
}
