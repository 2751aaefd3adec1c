#pragma once

#include <QFont>
#include <QModelIndexList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <optional>

class QClipboard;
class SKOutlineView;

// What an outline's delegate may answer for delete, copy and paste. An operation the delegate
// does not offer answers false from its `responds...` question.
class SKOutlineViewDelegate {
public:
    virtual ~SKOutlineViewDelegate() = default;
    virtual bool respondsToDeleteItems() const { return false; }
    virtual void outlineViewDeleteItems(SKOutlineView&, const QModelIndexList&) {}
    // None: the delegate asks nothing before deleting.
    virtual std::optional<bool> outlineViewCanDeleteItems(SKOutlineView&, const QModelIndexList&) { return std::nullopt; }
    virtual bool respondsToCopyItems() const { return false; }
    virtual void outlineViewCopyItems(SKOutlineView&, const QModelIndexList&) {}
    virtual std::optional<bool> outlineViewCanCopyItems(SKOutlineView&, const QModelIndexList&) { return std::nullopt; }
    virtual bool respondsToPaste() const { return false; }
    virtual void outlineViewPasteFromPasteboard(SKOutlineView&, QClipboard&) {}
    virtual std::optional<bool> outlineViewCanPasteFromPasteboard(SKOutlineView&, QClipboard&) { return std::nullopt; }
};

class SKOutlineViewDataSource {
public:
    virtual ~SKOutlineViewDataSource() = default;
    virtual void outlineViewDragEndedWithOperation(SKOutlineView&, Qt::DropAction) {}
};

// An outline that answers keys (Return runs the double action, Tab pages or toggles the preview
// panel, Home and End, Delete) and consumes every other key, and asks its delegate for delete,
// copy and paste. Rows are counted as shown, from the top.
class SKOutlineView : public QTreeView {

public:
    explicit SKOutlineView(QWidget* parent = nullptr);

    void setOutlineDelegate(SKOutlineViewDelegate* delegate) { m_delegate = delegate; }
    SKOutlineViewDelegate* outlineDelegate() const { return m_delegate; }
    void setOutlineDataSource(SKOutlineViewDataSource* dataSource) { m_dataSource = dataSource; }

    // Run by Return; false when it could not be sent.
    std::function<bool()> doubleAction;

    bool supportsQuickLook() const { return m_supportsQuickLook; }
    void setSupportsQuickLook(bool supports) { m_supportsQuickLook = supports; }
    // 1: the source-list look, whose rows are 2 points taller.
    int selectionHighlightStyle() const { return m_highlightStyle; }
    void setSelectionHighlightStyle(int style) { m_highlightStyle = style; }
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }

    QModelIndexList itemsAtRowIndexes(const QList<int>& rows) const;
    QModelIndexList selectedItems() const;
    int numberOfRows() const;
    QModelIndex indexAtRow(int row) const;

    // The row last clicked or right-clicked; -1 when that was on no row.
    int clickedRow() const { return m_clickedRow; }
    void setClickedRow(int row) { m_clickedRow = row; }
    int rowForIndex(const QModelIndex& index) const;

    void scrollToBeginningOfDocument();
    void scrollToEndOfDocument();

    bool canDelete();
    void deleteSelection();
    bool canCopy();
    void copySelection();
    bool canPaste();
    void paste();
    // By the menu item's action ("delete:", "copy:", "paste:", "selectAll:", "deselectAll:").
    bool validateMenuItem(const QString& action);

    std::optional<QFont> outlineFont() const;
    void setOutlineFont(const QFont& font);
    int rowHeight() const { return m_rowHeight; }
    static int defaultViewLineHeight(const QFont& font);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void beep();
    void pageScroll(int direction);

    SKOutlineViewDelegate* m_delegate = nullptr;
    SKOutlineViewDataSource* m_dataSource = nullptr;
    bool m_supportsQuickLook = false;
    int m_highlightStyle = 0;
    bool m_allowsEmptySelection = true;
    int m_rowHeight = 0;
    int m_clickedRow = -1;
};
