#pragma once

// The batch window's file list: the table of rows (number, name, size, page range or picture
// size, status), the drop area shown while the list is empty, the "Add Files" split button with
// its menu and the delete button. Files go to the presenter, which decides what becomes a row;
// every change of the rows goes up to the delegate (the window). GUI thread.

#include "batch/ZQBatchProcessingTableViewPresenter.h"
#include "widgets/ZQPageRangeSelectView.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>

class ComponentToolTip;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

// The rows as a table whose columns follow the tool.
class ZQBatchProcessingTableModel : public QAbstractTableModel {
public:
    // What the cells read besides the text.
    enum Role {
        StateRole = Qt::UserRole,  // the state (the range's error flag in the page-range column)
        ProgressRole,
        LockRole,
        HoverRole,
        ThumbnailRole,  // images to PDF: the row's picture, made small once
        ProblemRole,    // what went wrong with the row, or why it was left out; empty when done
    };
    // The picture's box in the name cell, and where the name starts after it.
    static constexpr QSize kThumbnailSize{40, 64};
    static constexpr int kThumbnailNameOffset = 56;

    using QAbstractTableModel::QAbstractTableModel;
    void setRows(const QList<ZQBatchRow>& rows);
    void setTool(ZQBatchCollectionViewType type);
    const QList<ZQBatchRow>& rows() const { return m_rows; }
    // The column option (ZQBatchProcessingTableViewOptions) shown at a column.
    int64_t columnOption(int column) const;
    int columnOf(int64_t option) const;
    void refreshRow(const ZQBatchRow& row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Files dropped from the file manager onto a row: the row's index and the files.
    std::function<void(const QList<QUrl>&, int)> filesDropped;
    // Rows moved within the table: the new order.
    std::function<void(const QList<ZQBatchRow>&)> rowsMoved;

    static constexpr char kRowType[] = "private.table-row";

private:
    QPixmap thumbnail(const ZQBatchProcessingTableViewModel& row) const;

    QList<ZQBatchRow> m_rows;
    QList<int64_t> m_columns;
    ZQBatchCollectionViewType m_tool = ZQBatchCollectionViewType::convertPDF;
    mutable QCache<qint64, QPixmap> m_thumbnails{600};
};

// The page-range cell: "All Pages", "Odd Pages Only", "Even Pages Only" or a typed range. Its
// editor is the app's page-range chooser, whose choice goes to the row as soon as an entry is
// clicked or the typed text changes or ends.
class ZQBatchProcessingOrderTableCell : public QStyledItemDelegate, public ZQPageRangeSelectViewDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QStringList entries();

    // ZQPageRangeSelectViewDelegate
    void zqPageRangeSelectViewDidClickedItem(ZQPageRangeSelectView* view, std::shared_ptr<ComponentMenuitemProperty>) override;
    void zqPageRangeSelectViewDidSelectTextChange(ZQPageRangeSelectView* view, ComponentSelect*) override;
    void zqPageRangeSelectViewDidSelectTextEndEditing(ZQPageRangeSelectView* view, ComponentSelect*) override;
    void zqPageRangeSelectViewDidMouseDown(ZQPageRangeSelectView*, ComponentSelect*) override {}
    void zqPageRangeSelectViewDidMouseup(ZQPageRangeSelectView*, ComponentSelect*) override {}
};

// The name cell: a lock button before the name of a protected file; a click on it asks for the
// file's password.
class ZQBatchProcessingNameTableCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kLockSize = 16;
    // Where the lock button of a row's cell is.
    static QRect lockRect(const QRect& cell);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    std::function<void(int row)> action;
};

// The delete cell: a button on the row under the pointer that removes that row at once.
class ZQBatchProcessingDeleteTableCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kButtonSize = 16;
    static QRect buttonRect(const QRect& cell);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    std::function<void(int row)> action;
    // While a run is under way the button is neither shown nor pressed.
    bool isDisable = false;
};

// The status cell: the state's mark and, while a file runs, its progress.
class ZQBatchProcessingStateTableCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The empty list: a large add button, a title and a line of instructions; takes dropped files
// that suit the tool.
class ZQBatchSelectedFilesView : public QWidget {
public:
    explicit ZQBatchSelectedFilesView(QWidget* parent = nullptr);
    std::optional<ZQBatchCollectionViewType> inputType;
    QList<QUrl> data;
    std::function<void(const QList<QUrl>&)> dragEnd;
    std::function<void()> addAction;
    // The dropped files the tool takes, in order; false when none.
    bool allowAccept(const QMimeData* mime);
    void updateUILanguage();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QToolButton* m_imageButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subtitleLabel = nullptr;
};

class ZQBatchProcessingViewDelegate {
public:
    virtual ~ZQBatchProcessingViewDelegate() = default;
    virtual void reloadDataWithData(const QList<ZQBatchRow>& rows) = 0;
};

class ZQBatchProcessingView : public QWidget, public ZQBatchProcessingTableViewPresenterDelegate {
public:
    // The settings key that, when present, turns the delete confirmation off.
    static constexpr char kConfirmKey[] = "kZQBatchProcessingView";
    // The most files one folder adds.
    static constexpr int kFolderFileLimit = 5000;

    explicit ZQBatchProcessingView(QWidget* parent = nullptr);
    ~ZQBatchProcessingView() override;

    ZQBatchProcessingViewDelegate* delegate = nullptr;
    ZQBatchProcessingTableViewPresenter presenter;

    void setInputType(ZQBatchCollectionViewType type);
    ZQBatchCollectionViewType inputType() const { return m_inputType; }
    void setInputData(const QList<QUrl>& files);
    void setInputDataModel(const QList<ZQBatchRow>& rows);
    void setIsDisable(bool disable);
    void reloadData();
    void clearData() { presenter.clearData(); }

    // The ways in.
    void addFiles();
    void addFolder();
    void addFolderAt(const QString& folder);
    void addOpenFiles();
    // Images to PDF: the clipboard's picture, or each page the scanner window scans.
    void importFromClipboard();
    void importFromScanner();
    // The clipboard's PNG (or picture, or copied PNG file) saved in the app's private temporary
    // folder under a new name; none when there is no picture or it is not a PNG of over 256 bytes.
    static std::optional<QString> saveImageFromClipboardToTempDirectory();
    // Opens the scanner window; its callback gets the path of each scanned page. Tests put their own.
    static std::function<void(std::function<void(const QString&)>)>& scannerOpener();
    // The add menu's entries for the tool, as text keys, and whether each is enabled.
    QList<std::pair<QString, bool>> addMenuEntries() const;
    // Asks unless turned off, then removes the selected rows, or every row when none is selected.
    void fileDeleteAction();
    void cleanAll();
    // Redraws a row during a run; a row that turned to a warning shows its text in a tool tip.
    void refreshUIWithModel(const ZQBatchRow& row);
    // The component tool tip above a row's status cell; nothing for an empty text or a row not shown.
    void showToolTipsWithToolTip(const QString& text, int row);
    ComponentToolTip* toolTipView() const;
    void hideToolTip();
    // The row under the pointer (-1: none): at most one row is hovered.
    void setHoverRow(int row);
    // Asks for the permissions password of a locked row's file; the right one unlocks the row and
    // stays in it (only in memory), a wrong one keeps the prompt open with its error.
    void unlockRow(const ZQBatchRow& row);
    QList<ZQBatchRow> selectModels() const;
    // The documents open in the app, as ready rows; set by the app, none in tests.
    static void setOpenDocumentRows(std::function<QList<ZQBatchRow>()> rows);

    void showData(const QList<ZQBatchRow>& rows) override;

    QTableView* tableView() const { return m_table; }
    ZQBatchProcessingTableModel* tableModel() const { return m_model; }
    ZQBatchSelectedFilesView* selectedFilesView() const { return m_drop; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* addFilesButton() const { return m_add; }
    // The row context menu for the rows under the pointer: select all, remove, reveal.
    QMenu* makeContextMenu(const QPoint& position);
    void showContextMenu(const QPoint& position);

    void updateUILanguage();
    void updateUIThemeColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList toolExtensions() const;

    ZQBatchCollectionViewType m_inputType = ZQBatchCollectionViewType::convertPDF;
    bool m_disable = false;
    QTableView* m_table = nullptr;
    ZQBatchProcessingTableModel* m_model = nullptr;
    ZQBatchSelectedFilesView* m_drop = nullptr;
    QWidget* m_line = nullptr;
    QPushButton* m_add = nullptr;
    QToolButton* m_addMore = nullptr;
    QPushButton* m_delete = nullptr;
    ZQBatchProcessingOrderTableCell* m_rangeCell = nullptr;
    ZQBatchProcessingStateTableCell* m_stateCell = nullptr;
    ZQBatchProcessingNameTableCell* m_nameCell = nullptr;
    ZQBatchProcessingDeleteTableCell* m_deleteCell = nullptr;
    QPointer<ComponentToolTip> m_toolTip;
    int m_toolTipRow = -1;
};
