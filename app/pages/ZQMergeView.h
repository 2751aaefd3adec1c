#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QAbstractTableModel>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QTableView;
class QToolButton;
class ZQNFileAttribute;
class ZQMergeBlankView;

using ZQMergeFiles = std::vector<std::shared_ptr<ZQNFileAttribute>>;

// The merge list as table rows: number, name, size, page count and page choice. Rows reorder by
// drag with the private type "ZQLocalForDraggedTypes", which carries the dragged row numbers.
class ZQMergeFileTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QString kDraggedType = QStringLiteral("ZQLocalForDraggedTypes");
    enum Column { numberColumn, nameColumn, sizeColumn, pagesColumn, rangeColumn, columnCount_ };

    explicit ZQMergeFileTableModel(ZQMergeFiles* files, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    // Moves the rows, in their order, to the gap before `destination`.
    bool moveFiles(std::vector<int> rows, int destination);
    // Stable: by name in the file manager's order ("file2" before "file10") or by size; the
    // other columns do not sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    static bool isSortable(int column) { return column == nameColumn || column == sizeColumn; }
    void reload();

    // The page-choice texts, in pagesType order.
    static QStringList rangeTexts();

    // Files dropped from outside go here.
    std::function<void(const QStringList&)> dropFiles;
    // Before rows dragged inside the table move.
    std::function<void()> rowsWillMove;

private:
    ZQMergeFiles* m_files;
};

// The merge window's content: the file table, the page-size choice and the buttons. It reports
// the user's actions through its closures.
class ZQMergeView : public QWidget {
    Q_OBJECT
public:
    explicit ZQMergeView(QWidget* parent = nullptr);
    ~ZQMergeView() override;

    ZQMergeFiles files;
    // Millimetres; 0 x 0 goes with "Original Size".
    QSizeF newPageSize;

    std::function<void(ZQMergeView*)> addFilesAction;
    std::function<void(ZQMergeView*)> addOpenFolderAction;
    std::function<void(ZQMergeView*)> addOpenFilsAction;
    std::function<void(ZQMergeView*, const ZQMergeFiles&, const QSizeF&)> mergeAction;

    // One entry per path not listed yet, then the table again.
    void addFilePathsWithUrls(const QStringList& paths);
    // Images become one-page PDF files first (images first, in order), then the other files.
    void addDroppedFiles(const QStringList& paths);
    void reloadData();
    // Colours and texts again, on each change of the theme or the language.
    void updateUIThemeColor();
    void updateUILanguage();
    bool isOriginalSize() const;
    // Picks one of "Original Size", "A4", "A3", "U.S.Letter", "U.S.Legal" or "Custom".
    void chooseSize(const QString& title);
    void setCustomSize(const QString& width, const QString& height);
    void mergeButtonAction();
    // Selected rows: the first one's password is asked for when it is locked.
    void tableViewSelectionDidChange();
    void didSelectItemsWithIndexs(const std::vector<int>& rows);
    void didSelectItemWithShouldSelectRow(int row);
    void cancelAllSelect();
    // The pointer entered or left the row; at most one row carries the hover mark.
    void hoverRow(int row, bool entered);
    // The open password of a locked file; a wrong one keeps the prompt up.
    void showPasswordWindowWithModel(const std::shared_ptr<ZQNFileAttribute>& file);

    // The row's context menu: "Show in Finder", "Select All" and "Remove".
    void rightMouseDownAtRow(int row, const QPoint& globalPosition);
    QMenu* rightMenu();
    void showInFinder();
    void selectAllFiles();
    void removeItem();

    // Asks first unless the user said not to ask again ("ZQMergeView" in the settings).
    void clearButtonAction();
    // The selected files, or every file when none is selected.
    void clearAllFiles();

    // The add drop-down's items, by their shown text.
    void componentGroupDidSelect(const QString& text);
    QMenu* groupView() const { return m_groupView; }

    // Shows the file in the desktop's file manager; replaceable for tests.
    std::function<void(const QString&)> revealFile;
    // The files the user selected, in row order.
    ZQMergeFiles selectModels;
    static inline const QString kClearPromptKey = QStringLiteral("ZQMergeView");

    // The folder for images turned into PDF files.
    static QString mergeTempFolderPath();
    static void removeMergeTempFolder();

    QTableView* tableView() const { return m_table; }
    ZQMergeFileTableModel* model() const { return m_model; }
    ZQMergeBlankView* blankView() const { return m_blankView; }
    QPushButton* mergeButton() const { return m_mergeButton; }
    QPushButton* clearButton() const { return m_clearButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void sizeButtonAction(QRadioButton* sender);
    void reloadRowDataWithIndex(int row);
    void headerClicked(int section);

    ZQMergeFileTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QStackedLayout* m_stack = nullptr;
    ZQMergeBlankView* m_blankView = nullptr;
    std::vector<QRadioButton*> m_sizeButtons;
    QLineEdit* m_widthInput = nullptr;
    QLineEdit* m_heightInput = nullptr;
    QPushButton* m_addFileButton = nullptr;
    QToolButton* m_addFileDownButton = nullptr;
    QMenu* m_groupView = nullptr;
    QMenu* m_rightMenu = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_boxLabel = nullptr;
    ZQAppearanceHooks m_hooks;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_mergeButton = nullptr;
};
