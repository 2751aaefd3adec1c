#pragma once

#include <QAbstractTableModel>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QTableView;
class ZQFileAttribute;

using ZQMergeFiles = std::vector<std::shared_ptr<ZQFileAttribute>>;

// The merge list as table rows: number, name, size, page count and page choice. Rows reorder by
// drag with the private type "ZQLocalForDraggedTypes".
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
    // Moves the row so that it stands before `destination` (a row index, or the row count).
    bool moveFile(int from, int destination);
    void reload();

    // The page-choice texts, in pagesType order.
    static QStringList rangeTexts();

    // Files dropped from outside go here.
    std::function<void(const QStringList&)> dropFiles;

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
    bool isOriginalSize() const;
    // Picks one of "Original Size", "A4", "A3", "U.S.Letter", "U.S.Legal" or "Custom".
    void chooseSize(const QString& title);
    void setCustomSize(const QString& width, const QString& height);
    void mergeButtonAction();
    // The folder for images turned into PDF files.
    static QString mergeTempFolderPath();
    static void removeMergeTempFolder();

    QTableView* tableView() const { return m_table; }
    ZQMergeFileTableModel* model() const { return m_model; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void sizeButtonAction(QRadioButton* sender);

    ZQMergeFileTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QStackedLayout* m_stack = nullptr;
    QLabel* m_blankView = nullptr;
    std::vector<QRadioButton*> m_sizeButtons;
    QLineEdit* m_widthInput = nullptr;
    QLineEdit* m_heightInput = nullptr;
    QPushButton* m_addFileButton = nullptr;
    QPushButton* m_addFolderButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_mergeButton = nullptr;
};
