#pragma once

#include "home/HomeOrloGuide.h"
#include "home/ZQFileSearchView.h"
#include "home/ZQHistoryFileItems.h"
#include "home/ZQHomeFilesHeaderView.h"
#include "home/ZQHomeQuickToolsView.h"
#include "menus/ComponentGroup.h"
#include "widgets/ZQPdfFileChooser.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QList>
#include <QScrollArea>
#include <QSet>

#include <memory>

class ComponentMenuitemProperty;
class ZQHomeRightView;

// The owner of the home screen's right view; every answer is optional.
class ZQHomeRightViewDelegate {
public:
    virtual ~ZQHomeRightViewDelegate() = default;
    virtual void homeRightViewDidChooseFileToOpen(ZQHomeRightView*, const QString&) {}
    virtual void homeRightViewDidManageQuickTools(ZQHomeRightView*) {}
    virtual void homeRightViewDidQuickToolsItemClicked(ZQHomeRightView*, int) {}
    virtual void homeRightViewDidRecentFilesUpdated(ZQHomeRightView*) {}
};

// The right side of the home tab: one scrolling column of three sections, the business services
// carousel, the quick tools and the recent files or folders under their header, as thumbnail
// cards or list rows, with the empty state when the list is empty. It opens, reveals, shares and
// removes the entries and passes the quick tools' clicks on to its delegate.
class ZQHomeRightView : public QScrollArea,
                        public ZQHomeFilesHeaderViewDelegate,
                        public ZQHomeQuickToolsViewDelegate,
                        public ZQHistoryFileItemDelegate,
                        public ComponentGroupDelegate {
    Q_OBJECT
public:
    static inline const QString kFilesDeleteConfirmKey = QStringLiteral("HomeFilesDeleteConfirmKey");
    static inline const QString kFoldersDeleteConfirmKey = QStringLiteral("HomeFoldersDeleteConfirmKey");

    explicit ZQHomeRightView(QWidget* parent = nullptr);
    ~ZQHomeRightView() override;

    ZQHomeFilesHeaderView* filesHeaderView = nullptr;
    HomeOrloGuide* homeOrloGuide = nullptr;
    ZQHomeQuickToolsView* quickToolsView = nullptr;
    ZQHistoryEmptyView* filesEmptyView = nullptr;
    // The search over the recent entries, by name and (for files) kind.
    ZQFileSearchView* fileSearchView = nullptr;
    // The room below the entries.
    QWidget* filesFooterView = nullptr;
    ComponentGroup* groupView = nullptr;
    // The positions the open more-menu acts on.
    QSet<int> menuActionIndexPaths;
    QPointer<QWidget> groupActionView;
    QPoint groupViewPoint;
    ZQHomeRightViewDelegate* delegate = nullptr;
    // Asks for a PDF file (tests script it); the folder is where the panel starts.
    std::function<void(QWidget*, const QString& folder, std::function<void(std::optional<QString>)>)> fileChooser;

    // The list again from the document layer, the items, the header and the selection.
    void reloadData();
    // Section 2 (the recent entries) again, and the header's clear button.
    void reloadSections(int section);
    void updateSelection();
    void windowFrameUpdated();

    // The items shown, in order.
    const QList<ZQHistoryFileItem*>& items() const { return m_items; }
    QSet<int> selectedIndexes() const;
    void selectOnly(int index);
    void setSelectedIndexes(const QSet<int>& indexes);
    // The current list: files, or folder paths, those the search leaves, newest first or by name.
    QStringList currentList() const;
    bool isSortedByName() const { return m_sortedByName; }
    void setSortedByName(bool byName);

    // The actions on the entries.
    void openEntry(ZQHistoryFileItem* item);
    void openPanel(const std::optional<QString>& folder);
    void emptyViewAddFileClicked();
    void emptyViewBrowseClicked();
    void fileDeleteAction();
    void folderDeleteAction();
    // The more-menu's entries for the current source.
    QList<std::shared_ptr<ComponentMenuitemProperty>> moreMenuItems() const;
    void showFileMoreActionMenuWithPoint(QPoint point, QWidget* view);
    void showMenuForItem(ZQHistoryFileItem* item, QPoint point);
    void performMenuCommand(const QString& identifier);

    // The section geometry, for the owner and tests.
    QSizeF itemSize() const;
    QRect emptyViewFrame() const;
    int contentHeight() const;

    // Delegate answers.
    void homeFilesShowModeDidUpdate(ZQHomeFilesHeaderView*) override { reloadData(); }
    void homeFilesHeaderViewHomeSourceTypeChanged(ZQHomeFilesHeaderView*) override { reloadData(); }
    void homeFilesHeaderViewDeleteButtonClicked(ZQHomeFilesHeaderView*) override;
    void homeFilesHeaderViewBrowseButtonClicked(ZQHomeFilesHeaderView*) override;
    void historyFileItemPressed(ZQHistoryFileItem* item, Qt::KeyboardModifiers modifiers) override;
    void historyFileItemDidDoubleClicked(ZQHistoryFileItem* item) override { openEntry(item); }
    void historyFileListItemDidClickedMore(ZQHistoryFileItem* item) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void homeQuickToolsViewDidItemClicked(ZQHomeQuickToolsView*, int type) override;
    void homeQuickToolsViewDidManageTools(ZQHomeQuickToolsView*) override;
    void homeQuickToolsViewDidCollapseStateChanged(ZQHomeQuickToolsView*) override { relayout(); }
    // The quick tools again from their store, and the column laid out for them.
    void reloadQuickTools();
    // Lays the column out again (after the window or a section changed size).
    void relayoutSections() { relayout(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildItems();
    void relayout();
    void chooseFile(const std::optional<QString>& folder, bool refresh);
    void removeFilesLater(const QStringList& files);
    void confirmRemoval(bool folders);
    QWidget* m_content = nullptr;
    QList<ZQHistoryFileItem*> m_items;
    int m_anchor = -1;
    bool m_sortedByName = false;
    ZQAppearanceHooks m_hooks;
};
