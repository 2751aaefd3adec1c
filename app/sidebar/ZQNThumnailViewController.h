#pragma once

#include "pages/ZQNThumbnailCollectionViewItem.h"

#include "document/TPDFDocument.h"
#include "menus/ComponentGroup.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QKeyEvent;
class QListWidget;
class TPDFDocument;
class TPDFListView;
class ZQNThumbnailBaseViewController;
class ZQNThumnailViewController;

class ZQNThumnailViewControllerDelegate {
public:
    virtual ~ZQNThumnailViewControllerDelegate() = default;
    virtual void enterPageEditThumnailViewControllerWithThumnailViewController(ZQNThumnailViewController*) {}
    // Whether pages can be rotated now; none when the delegate has no answer.
    virtual std::optional<bool> thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(
        ZQNThumnailViewController*)
    {
        return std::nullopt;
    }
    // A single page was chosen.
    virtual void thumbnailSelectionChanged(ZQNThumnailViewController*, const std::set<int64_t>& pages) { (void)pages; }
    // The page organiser that makes the pane's page changes, so that each is one undo step of
    // the document and asks what the organiser asks; none leaves the pages as they are.
    virtual ZQNThumbnailBaseViewController* organiserThumnailViewController(ZQNThumnailViewController*)
    {
        return nullptr;
    }
};

// The line that shows where dragged pages will land: 2 points of blue along its top edge.
class ZQNThumDecorationView : public QWidget {
public:
    explicit ZQNThumDecorationView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The sidebar's thumbnails: the document's pages in one column that follows the current page,
// with a pop-up of page commands, page moves by drag, and PDF or image files dropped in. The
// commands that change pages are the organiser's, run on the pane's selection.
class ZQNThumnailViewController : public QWidget, public ComponentGroupDelegate {
    Q_OBJECT
public:
    static inline const QString ThumbnailMenuIdentifier_PageEdit = QStringLiteral("ThumbnailMenuIdentifier_PageEdit");
    static constexpr qreal kDropLineHeight = 4;

    explicit ZQNThumnailViewController(const std::shared_ptr<TPDFDocument>& document, QWidget* parent = nullptr);
    ~ZQNThumnailViewController() override;

    // A cell's size for a page of the displayed size in a pane of the width.
    static QSizeF itemSize(const QSizeF& displayedPage, qreal paneWidth, bool showPageSize);
    // The pop-up rows and their height.
    static MenuItems contextMenuItems(int selectedPages, bool clipboardHasPages, std::optional<bool> rotationAllowed,
                                      bool showPageSize, qreal* height = nullptr);
    static bool isAcceptedDropFile(const QString& path);

    std::shared_ptr<TPDFDocument> currentDocument;
    QPointer<TPDFListView> tpdfView;
    ZQNThumnailViewControllerDelegate* thumnailViewDelegate = nullptr;
    bool isShowPageSize = false;
    // Hands the written file of shared pages on; mails it unless replaced.
    std::function<void(const QString& path)> shareLauncher;

    QListWidget* collectionView() const { return m_list; }
    ZQNThumDecorationView* dropLine() const { return m_dropLine; }
    // The row's cell, made now when it has none (rows out of view have none).
    ZQNThumbnailCollectionViewItem* cellAt(int row);

    void reloadData();
    void reloadDataKeepingSelection();
    std::set<int64_t> selectionIndexPaths() const;
    void setSelectionIndexPaths(const std::set<int64_t>& pages);
    void restoreSelection();

    void showDropLine(int row);
    void clearDropLine();
    // The PDF and image files among the paths go in at the row; whether the organiser took them.
    bool dropFiles(const QStringList& paths, int row);
    // Moves the pages so that they stand together, in their order, where `row` was; whether
    // they moved.
    bool movePages(const std::set<int64_t>& pages, int row);

    void runMenuIdentifier(const QString& identifier);
    void deleteMenuItemAciton();
    void rotateSelectedPages(int64_t degrees);
    // The selected pages in a new file of the private temporary folder; the path, or none.
    std::optional<QString> writeSelectedPagesForSharing();

    void componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kCellsWithoutView = 8;   // made while the list has no height yet
    static constexpr int kCellsBeyondView = 4;    // made above and below the rows in view
    // Kept beyond those before they are let go: each holds its picture twice (the card's and its
    // label's), so that eighty cells around a manual's page read held about 10 MB. A cell let go
    // is made again from the picture kept decoded or in its file.
    static constexpr int kCellsKept = 8;
    static constexpr int kFirstPageWaitMs = 3000;  // the longest the cells wait for the first page

    // Whether the cells a few rows beyond the view are made at once or, one a turn, after those
    // in view.
    enum class CellsMade { withRowsBeyond, inViewFirst };

    void fillRows();
    void sizeRows();
    // One pass of sizing and placing on the next turn, however often it is asked for before.
    void scheduleLayout();
    void layoutCells(CellsMade made = CellsMade::withRowsBeyond);
    // Makes the cells of the rows in view and lets those far from it go.
    void showCellsInView(CellsMade made = CellsMade::withRowsBeyond);
    // Makes the next missing cell near the view, and asks for the one after on the next turn.
    void makeCellBeyondView();
    // Whether the cells wait for the view beside the pane to draw its first page, as they do
    // while a shown view has drawn none of its document: each cell reads its page and the
    // outline through the engine, and the GUI thread would wait on it while that page is drawn.
    // The cells in view come once it is drawn (or after a while if it never is).
    bool waitsForFirstPage();
    ZQNThumbnailCollectionViewItem* madeCellAt(int row) const;
    // The first and last rows the list shows (the first few while it has no height yet).
    std::pair<int, int> rowsInView() const;
    // Whether the rows from..to have their page facts; when not, they are read in the background
    // (one run of rows at a time) and the cells in view are made once they come.
    bool hasPageFacts(int from, int to);
    QSize rowSize(const QSizeF& displayedPage) const;
    void placeCell(int row, ZQNThumbnailCollectionViewItem* cell);
    // The pop-up's rows for the selection and the clipboard as they are now.
    MenuItems currentMenuItems(qreal* height = nullptr);
    // The enabled row whose shortcut the key is; none for another key.
    std::optional<QString> menuRowForKey(const QKeyEvent& key);
    void showMenuAt(QPoint globalPoint);
    int rowAtViewportPoint(QPoint point, bool* before) const;
    // The organiser with the pane's selection chosen; none without one.
    ZQNThumbnailBaseViewController* organiser();

    QListWidget* m_list = nullptr;
    ZQNThumDecorationView* m_dropLine = nullptr;
    ComponentGroup* m_groupView = nullptr;
    std::set<int64_t> m_selection;
    bool m_filling = false;
    bool m_layoutPending = false;
    bool m_cellTurnPending = false;  // a cell beyond the view is to be made on the next turn
    orlo::ObserverToken m_firstPageWait;
    orlo::ObserverToken m_pageSizesRead;
    bool m_waitingForFirstPage = false;
    // What each row's card shows of its page, read on the engine queue: with them a cell is made
    // without the GUI thread waiting for the engine (which is drawing the pages in view).
    std::vector<std::optional<TPDFDocument::PageFacts>> m_facts;
    bool m_factsInFlight = false;
    uint64_t m_factsGeneration = 0;
};
