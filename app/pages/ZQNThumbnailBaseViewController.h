#pragma once

#include "pdfview/ZQNThumbnail.h"
#include "pages/ZQNThumbnailCollectionView.h"
#include "pages/ZQNOrganiserServices.h"

#include "menus/ComponentGroup.h"
#include "navigation/TPDFBookmark.h"
#include "widgets/base/ZQNBaseViewController.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QFrame>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TPDFDocument;
class TPDFListView;
class TPDFPage;
class ZQNThumbnailBaseViewController;
class ZQNThumbnailGridModel;
class ZQNThumbnailCellPainter;
namespace orlo {
class UndoManager;
}

// The page subsets the page-edit toolbar selects.
enum class ZQNThumbnailChoosePageStyle { odd, even, horizontal, vertical, allPage, custom };

// The owner of a page grid: the document tab or the sidebar.
class ZQNThumbnailBaseViewDelegate {
public:
    virtual ~ZQNThumbnailBaseViewDelegate() = default;
    virtual void clickThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*, int64_t currentIndex)
    {
        (void)currentIndex;
    }
    virtual void insertPDFThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                               const std::shared_ptr<TPDFDocument>&)
    {
    }
    virtual void changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                                      const std::set<int64_t>& selectionIndexPaths,
                                                                      const QString& selectionStrings)
    {
        (void)selectionIndexPaths;
        (void)selectionStrings;
    }
    virtual void thumbnailViewControlleHaveChangeWithPageEditVC(ZQNThumbnailBaseViewController*) {}
    virtual void thumbnailViewControlleDidPageResizeFinishWithPageEditVC(ZQNThumbnailBaseViewController*) {}
};

// The controller of a grid of the thumbnails of one document's pages: the cells, their size and
// page-size line, the page subsets, the selection agreed with the owner, the right-click rows and
// page drag and drop.
class ZQNThumbnailBaseViewController : public ZQNBaseViewController, public ZQNThumbnailCollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr double kLineSpacing = 16;
    static constexpr double kInteritemSpacing = 24;
    static constexpr double kSectionInset = 24;
    static constexpr int kRestoreSelectionDelayMs = 300;
    static inline const QSizeF defaultItemSize{185, 260};
    // The type that tells a grid the dragged pages come from a grid of this app; its data is the
    // path of the PDF written for the drag.
    static inline const QString kPageDragMimeType = QStringLiteral("application/x-orlopdf-page-drag");

    explicit ZQNThumbnailBaseViewController(const std::shared_ptr<TPDFDocument>& document,
                                            QObject* parent = nullptr);
    ~ZQNThumbnailBaseViewController() override;

    ZQNThumbnailBaseViewDelegate* thumbnailBaseViewDelegate = nullptr;
    QPointer<TPDFListView> tpdfView;
    std::shared_ptr<TPDFDocument> currentDocument;
    bool isChangeIndexPaths = false;
    int64_t selectCount = 0;
    std::optional<QString> dragFilePath;
    std::vector<std::shared_ptr<ZQNThumbnail>> thumbnails;
    std::vector<std::shared_ptr<TPDFPage>> dragLocalityPages;
    orlo::UndoManager* currentUndoManager = nullptr;
    std::set<int64_t> selectionIndexPaths;
    QSizeF pageThumbnailSize = defaultItemSize;
    // Runs work later on the main queue; tests hand in their own clock.
    std::function<void(int ms, std::function<void()> work)> scheduleAfter;

    QFrame* backViewBox() const { return m_backViewBox; }
    ZQNThumbnailCollectionView* collectionView() const { return m_collectionView; }

    void viewDidLoad() override;
    void reloadThumbnails();
    // Rebuilds the records and the grid; the selection stays.
    void reloadDataKeepingSelection();
    // The grid again from the records (cell size, page-size line).
    void reloadGrid();
    void restoreSelection();

    ZQNThumbnailChoosePageStyle thumbnailChoosePageStyle() const { return m_choosePageStyle; }
    void setThumbnailChoosePageStyle(ZQNThumbnailChoosePageStyle style);
    // The subset of the page-edit toolbar item; none for other identifiers.
    static std::optional<ZQNThumbnailChoosePageStyle> choosePageStyleForToolbarItem(const QString& identifier);
    bool isShowPageSize() const { return m_isShowPageSize; }
    void setIsShowPageSize(bool show);
    void setChangeDocument(const std::shared_ptr<TPDFDocument>& document);

    // "1-3,5" for the zero-based items {0, 1, 2, 4}.
    static QString pageRangeText(const std::set<int64_t>& items);
    // The right-click rows at a point in window coordinates, and their height.
    MenuItems pageMenuItems(const QPointF& windowPoint, qreal* height = nullptr) const;
    static MenuItems pageMenuRows(int64_t selectedPages, bool clipboardHasPages, bool showPageSize,
                                  const QVariant& clickPoint, qreal* height = nullptr);

    // --- drag and drop ---
    static bool isAcceptedDropFile(const QString& path);
    // The 18 lower-case image extensions the grid takes in.
    static const QStringList& imageExtensions();
    // The folder the drag files go to, under the user's caches folder.
    static QString dragFolder();
    // "Report pages 1-3,5.pdf".
    QString promisedFileName() const;

    // --- undoable page edits ---
    // Each edit redraws the grid, selects the pages it placed, registers its inverse with
    // currentUndoManager (the record holds the grid weakly) and tells the owner.
    using Pages = std::vector<std::shared_ptr<TPDFPage>>;
    using Documents = std::vector<std::shared_ptr<TPDFDocument>>;
    // Pages of this document are copied in; pages of another one are imported from it.
    void insertPages(const Pages& pages, int64_t index);
    // The outline items and names an import of the pages brought leave with them.
    void removeInsertedPages(const std::set<int64_t>& items, const TPDFDocument::ImportedNavigation& brought = {});
    // One index per page, ascending: each page goes back where it was, and the bookmarks that
    // led to it with it; the outline items and names that left with the pages come back, and
    // the signatures taken off them.
    void reinsertPages(const Pages& pages, const std::set<int64_t>& indexes, const TPDFBookmarkPlaces& bookmarks,
                       const TPDFDocument::ImportedNavigation& brought = {},
                       const std::vector<std::shared_ptr<void>>& signatures = {});
    // The pages leave with the signatures on them, in one step.
    void deletePages(const std::set<int64_t>& items, const TPDFDocument::ImportedNavigation& brought = {});
    void insertBlankPage(int64_t index, const QSizeF& size);
    // Adds the angle to each page's rotation (-90 is stored as 270, 450 as 90).
    void rotatePages(const std::set<int64_t>& items, int64_t degrees);
    // The pages at the indexes in the opposite order among themselves.
    void reversePages(const std::set<int64_t>& indexes);
    // Moves the pages (of this document, ascending) together, in their order, to stand before
    // the page that was at the destination index (at the end for the page count).
    virtual bool movePages(const Pages& pages, int64_t destination);
    // The same for the pages at the indexes (ascending).
    bool movePageItems(const std::vector<int64_t>& items, int64_t destination);
    // The undo of a move of the items: `order` holds, from index `first` on, the index each page
    // had before the move.
    void restoreMovedPages(const std::vector<int64_t>& items, int64_t destination, int64_t first,
                           std::vector<int64_t> order);
    // The pages at the items give way to every page of the documents, in list order.
    void replacePages(const std::set<int64_t>& items, const Documents& documents);
    // The pages inserted leave, with what their imports brought, and the removed ones come back
    // with the signatures taken off them.
    void restoreReplacedPages(const std::set<int64_t>& replaced, const Documents& documents,
                              const std::set<int64_t>& inserted, const TPDFDocument::ImportedNavigation& brought,
                              const Pages& removed, const std::set<int64_t>& indexes,
                              const TPDFBookmarkPlaces& bookmarks, const std::vector<std::shared_ptr<void>>& signatures);
    // The follow-up of a file insertion: the pages it placed are selected and undone as one, with
    // what their imports brought.
    void didInsertFiles(const std::set<int64_t>& selection, const TPDFDocument::ImportedNavigation& brought = {});

    // --- inserting files ---
    // PDF, image (and, through the conversion, other) files one after another at the index; a
    // locked PDF asks for its password first. Answers whether a run started.
    virtual bool insertFiles(const QStringList& paths, int64_t fileIndex, int64_t destination);
    // One page of the image's size at the index; whether it went in.
    bool insertImageFile(const QString& path, int64_t index);
    // Asks for a locked file's password; the app's password window unless replaced.
    ZQNFilePasswordPrompt filePasswordPrompt;
    // Whether a drop may change the pages; a document that withholds changes asks for the owner
    // password instead, and the user then drops again.
    bool allowsDrop();
    // The existing PDF and image files among the dropped paths go in at the index, one undo step;
    // whether there were any.
    bool insertDroppedFiles(const QStringList& paths, int64_t index);
    // The pages in a new file of the private temporary folder; the path, or none.
    static std::optional<QString> writePagesForSharing(const std::shared_ptr<TPDFDocument>& document,
                                                       const std::set<int64_t>& pages);

    // The page commands of the right-click rows. Copy, cut, paste, delete, rotate and the page-size
    // switch act here; the insert, replace and extract windows are the organiser commands' own.
    // --- the organiser's commands ---
    // Each checks the selection (a refusal is a toast), then the document's permission: a
    // restricted document asks for the owner password once and the command runs again.
    static inline const QString kNoPagesSelected =
        QStringLiteral("No pages selected. Please select one or more pages first to organize.");
    static inline const QString kCannotDeleteAll = QStringLiteral("Can not delete all pages.");
    static inline const QString kSelectTwoPages = QStringLiteral("Please select at least two or more pages to organize.");
    void deletePages();
    void reverseSelectedPages();
    void resizePages();
    void splitPages();
    void insertFromClipboard();
    void insertFromScanner();
    // The grid's owner-password gate: a success also unlocks currentDocument with the password.
    void openPermissWithUrl(const std::optional<QString>& url,
                            std::function<void(bool success, const QString& password)> callback);
    // The refusal toast, 30 points above the bottom of the grid; the last text shown.
    void showSelectionMessage(const QString& key);
    QString lastSelectionMessage;
    // Where a paste with nothing selected goes, for a point in grid (viewport) coordinates.
    int64_t pasteIndexAtPoint(const QPointF& gridPoint) const;
    // The scanned image as a page after the item (at 1 without one), selected; undoable.
    void insertScannedImage(const QString& path, std::optional<int64_t> after);
    void pageResizeDidFinish();
    // What the document intake reports of each file it took in: the document and its file and,
    // for a locked PDF file, the prompt's answer (kIntakeCancelled with a new empty document, or
    // kIntakeConfirmed) and the password that opened it.
    static constexpr int kIntakeCancelled = 1;
    static constexpr int kIntakeConfirmed = 2;
    struct IntakeProgress {
        int64_t number = 0;
        std::shared_ptr<TPDFDocument> document;
        QString path;
        std::optional<int> promptResult;
        std::optional<QString> password;
        // 2 for a document taken as it was, 3 for a cancelled prompt, 4 for a confirmed one.
        int itemCount() const { return password ? 4 : promptResult ? 3 : 2; }
    };
    // The chosen files as documents, in the order converted files, PDF files (those that needed
    // a password last, in the order asked), images; locked PDF files ask one after another for
    // the password of `passwordKind` (the open password whenever Office files are among them) and
    // are left out on Cancel, other files are converted first. Each document taken in is
    // reported to `progress` (which may be empty) as it comes; the completion may come later.
    virtual void loadDocuments(const QStringList& paths, int passwordKind, std::function<void(const IntakeProgress&)> progress,
                               std::function<void(const Documents&)> completion);
    // The locked PDF files of the intake still waiting for their password, the one asked first.
    QStringList lockedFiles;
    // The insert-from-file sheet over the grid, for the file (and its password).
    void showInsertPDFWindow(const std::optional<QString>& filePath, const std::optional<QString>& password);
    // The sheet a command opened last (split, insert from file, blank page).
    QPointer<ZQNBaseWindowController> lastSheet;

    virtual void copyMenuItemAciton();
    virtual void cutMenuItemAciton();
    virtual void pastMenuItemAcitonWithMenuitemProperty(const std::shared_ptr<ComponentMenuitemProperty>& item);
    virtual void deleteMenuItemAciton();
    virtual void rotatePageRightAction();
    virtual void rotatePageLeftAction();
    virtual void insertFromPDFAction();
    virtual void replacePDFAction();
    virtual void insertFromBlankAction();
    virtual void extractPDFAction();
    virtual void displayPageSizeAction() { setIsShowPageSize(!m_isShowPageSize); }
    void rotateSelectedPages(int64_t degrees);

    // --- extracting pages to new PDF files ---
    // The completion codes of extractPages.
    static constexpr int kExtractCancelled = 0;
    static constexpr int kExtractWritten = 2;
    static constexpr int kExtractFailed = 3;
    using ExtractCompletion = std::function<void(int code, const QStringList& written)>;
    // The pages into one new PDF (a save panel proposes "<name> pages <range>.pdf") or one file
    // per page in a new "<name>_extract" folder (a folder panel); the completion runs once on the
    // GUI thread with a code above and the files written.
    void extractPages(const std::set<int64_t>& indexes, bool separateFiles, ExtractCompletion completion);
    // The same from the panel's answer on: none is a cancelled panel. `openAfter` opens the one
    // file in a tab instead of showing it in the file manager.
    void extractPagesTo(const std::optional<QString>& target, const std::set<int64_t>& indexes, bool separateFiles,
                        bool openAfter, ExtractCompletion completion);
    // "Report pages 1-3,5.pdf" for the zero-based pages {0, 1, 2, 4}.
    QString extractFileName(const std::set<int64_t>& indexes) const;
    // "<name up to its first dot>_extract" in `folder`, or with 1, 2 ... appended: the first free.
    static QString extractFolder(const QString& folder, const QString& documentPath);
    // Shows written files; the desktop's file manager by default.
    std::function<void(const QStringList&)> revealFiles;

    // ZQNThumbnailCollectionViewDelegate
    void collectionViewDidSelectItems(ZQNThumbnailCollectionView*, const std::set<int64_t>&) override;
    void collectionViewDidDeselectItems(ZQNThumbnailCollectionView*, const std::set<int64_t>&) override;
    void collectionViewDraggingSessionWillBegin(ZQNThumbnailCollectionView*, const std::set<int64_t>& items) override;
    QMimeData* collectionViewPasteboardData(ZQNThumbnailCollectionView*, const std::set<int64_t>& items) override;
    void collectionViewDraggingSessionEnded(ZQNThumbnailCollectionView*, Qt::DropAction) override;
    Qt::DropAction collectionViewValidateDrop(ZQNThumbnailCollectionView*, const QMimeData* data, int64_t* index,
                                              ZQNDropOperation* operation) override;
    bool collectionViewAcceptDrop(ZQNThumbnailCollectionView*, const QMimeData* data, int64_t index,
                                  ZQNDropOperation operation) override;

    // The picture of the cell's page as it is known now, as a cell of `previewSize` shows it when
    // that is valid; asks for it when it is not known.
    QImage cellImage(int64_t item, const QSize& previewSize = QSize());
    // How many times cells were drawn (a benchmark's view of the virtual grid).
    int64_t paintedCells() const { return m_paintedCells; }
    // The records' page facts (crop box, rotation, object number) are read in the background, a
    // batch of this many pages per engine task, up to this many rows ahead of the rows on
    // screen; the rows a page edit leaves on screen are read at once, so that they show fresh
    // without waiting.
    static constexpr uint64_t kFactsBatch = 64;
    static constexpr uint64_t kFactsAhead = 256;
    // Whether every record has its facts.
    bool hasAllPageFacts() const;

protected:
    QWidget* loadView() override;
    void reportSelection();
    ZQNThumbnailGridModel* gridModel() const { return m_model; }
    // The end of a page edit: records, grid, the selection (scrolled to as asked), the page view.
    enum class EditScroll { none, centred, top };
    void refreshAfterEdit(const std::set<int64_t>& selection, EditScroll scroll);
    // Registers the inverse with currentUndoManager; it does nothing once the grid is gone.
    void registerInverse(std::function<void(ZQNThumbnailBaseViewController&)> inverse);
    void tellPagesChanged();
    // The permission step: true when the command may go on; otherwise it asked for the owner
    // password and runs `again` after a success.
    bool passPermission(bool (TPDFDocument::*permitted)() const, std::function<void(ZQNThumbnailBaseViewController&)> again);
    std::set<int64_t> selectedItems();
    // The delete of the menu and of the toolbar: a selection, not every page, the permission.
    void deleteSelectedPages(std::function<void(ZQNThumbnailBaseViewController&)> again);
    // The signatures the pages take with them when they go, by the names the Signatures pane shows.
    QStringList signatureNamesOn(const std::set<int64_t>& items) const;
    // For a command that asks nothing of its own: runs `proceed` at once when no signature lies on
    // the pages; else only after the user agreed to take the signatures off with them.
    void askBeforeTakingSignatures(const std::set<int64_t>& items, const QString& command,
                                   std::function<void(ZQNThumbnailBaseViewController&)> proceed);
    // The replace once the user agreed: the files chosen, then the pages replaced by them.
    void replaceChosenPages(const std::set<int64_t>& selected);
    // Reads the facts of the records from `first` to `last` that have none, now.
    void readPageFactsNow(int64_t first, int64_t last);

private:
    friend class ZQNThumbnailCellPainter;
    ZQNThumbnailChoosePageStyle m_choosePageStyle = ZQNThumbnailChoosePageStyle::custom;
    bool m_isShowPageSize = false;
    QFrame* m_backViewBox = nullptr;
    ZQNThumbnailCollectionView* m_collectionView = nullptr;
    ZQNThumbnailGridModel* m_model = nullptr;
    ZQNThumbnailCellPainter* m_painter = nullptr;
    // The facts of the records as they are made: the rows last on screen at once, the rest in
    // the background.
    void readPageFacts();
    void readPageFactsLater(uint64_t from);
    // The painter tells each row it draws: the reading goes on ahead of them.
    void notePaintedRow(int64_t row);
    void takePageFacts(uint64_t from, const std::vector<TPDFDocument::PageFacts>& facts);
    // The rows on screen, with a row before and after; none while the grid does not show.
    std::optional<std::pair<int64_t, int64_t>> shownRows() const;
    // A cell whose picture must be drawn waits for its page object, which the kit makes in the
    // background; the cells are drawn again as their pages come.
    void waitForPage(int64_t item);
    void checkWaitingPages();
    std::set<QString> m_requested;
    int64_t m_paintedCells = 0;
    uint64_t m_factsGeneration = 0;
    bool m_factsInFlight = false;
    // Where the facts read in a run from the rows on screen end.
    uint64_t m_factsEnd = 0;
    std::set<int64_t> m_waitingForPage;
    std::set<int64_t> m_waitedForPage;
    // The grid has scrolled since it was shown: pages to draw are no longer made on the way.
    bool m_scrolled = false;
    QTimer* m_pageWait = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
