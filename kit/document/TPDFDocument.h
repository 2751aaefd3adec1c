#pragma once

#include "document/Error.h"
#include "document/TPDFFontSubsetInfo.h"
#include "document/TPDFDocumentDelegate.h"
#include "document/TPDFKitUtilities.h"
#include "document/TPDFStandardMode.h"
#include "page/TPDFPageState.h"

#include "platform/NotificationCenter.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <atomic>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class TPDFAnnotation;
class TPDFBookmark;
struct TPDFBookmarkPlaces;
class TPDFOptimizeOption;
class TPDFOutline;
class TPDFPage;
struct TPDFPageDrawRectOptions;
struct FPDF_FILEWRITE;
struct VTQBitmap;
class TPDFPrintOperation;
class TPDFSelection;
class TPDFSignature;
class TPDFSignatureWidgetAnnotation;
class VTQPDFDocument;
struct VTQNamedDestination;

namespace orlo {
class DispatchQueue;
class PDFDocument;
}

inline constexpr char TPDFDocumentErrorDomain[] = "TPDFDocumentErrorDomain";
inline constexpr char TPDFDocumentDidUnlockNotification[] = "TPDFDocumentDidUnlockNotification";
inline constexpr char TPDFDocumentPageCountChangedNotification[] = "TPDFDocumentPageCountChangedNotification";
// Posted on the main thread when the page sizes read beside the first layout
// (preparePageBoundsSizes) differ from the ones it was given.
inline constexpr char TPDFDocumentPageBoundsSizesDidChangeNotification[] =
    "TPDFDocumentPageBoundsSizesDidChangeNotification";
// Posted on the main thread when a background load of the pages' annotation lists has ended.
inline constexpr char TPDFDocumentDidLoadPageAnnotationsNotification[] =
    "TPDFDocumentDidLoadPageAnnotationsNotification";

inline constexpr char TPDFDocumentTitleAttribute[] = "Title";
inline constexpr char TPDFDocumentAuthorAttribute[] = "Author";
inline constexpr char TPDFDocumentSubjectAttribute[] = "Subject";
inline constexpr char TPDFDocumentCreatorAttribute[] = "Creator";
inline constexpr char TPDFDocumentProducerAttribute[] = "Producer";
inline constexpr char TPDFDocumentKeywordsAttribute[] = "Keywords";
inline constexpr char TPDFDocumentCreationDateAttribute[] = "CreationDate";
inline constexpr char TPDFDocumentModificationDateAttribute[] = "ModDate";

inline constexpr char TPDFDocumentOwnerPasswordOption[] = "OwnerPassword";
inline constexpr char TPDFDocumentUserPasswordOption[] = "UserPassword";
inline constexpr char TPDFDocumentEncryptionLevelOption[] = "encryptionLevel";
inline constexpr char TPDFDocumentAllowsPrintingOption[] = "AllowsPrinting";
inline constexpr char TPDFDocumentAllowsHighQualityPrintingOption[] = "AllowsHighQuality";
inline constexpr char TPDFDocumentAllowsCopyingOption[] = "AllowsCopying";
inline constexpr char TPDFDocumentAllowsDocumentChangesOption[] = "AllowsDocumentChanges";
inline constexpr char TPDFDocumentAllowsDocumentAssemblyOption[] = "AllowsDocumentAssembly";
inline constexpr char TPDFDocumentAllowsCommentingOption[] = "AllowsCommenting";
inline constexpr char TPDFDocumentAllowsFormFieldEntryOption[] = "AllowsFormFieldEntry";

// The annotation exchange's errors: the file could not be read or written, or it holds no
// annotations in the format asked for.
inline constexpr char TPDFAnnotationExchangeErrorDomain[] = "TPDFAnnotationExchangeErrorDomain";
enum TPDFAnnotationExchangeError : int64_t {
    TPDFAnnotationExchangeErrorNoDocument = 1,
    TPDFAnnotationExchangeErrorFile = 2,
    TPDFAnnotationExchangeErrorFormat = 3,
    TPDFAnnotationExchangeErrorTooLarge = 4,
};

// Why the last writeSignatureToURL failed, where the user can do something about it: the digital
// ID or its password does not open, the target cannot be written (a read-only folder or file, a
// full disk), or the document cannot take a signature as it stands (it was replaced on disk and
// holds signatures, or the signing was into its own replaced file).
enum class TPDFSigningFailure { None, DigitalID, Target, Document };

// The load error codes of TPDFDocumentErrorDomain.
enum TPDFDocumentError : int64_t {
    TPDFDocumentErrorUnknown = 1,
    TPDFDocumentErrorFile = 2,
    TPDFDocumentErrorFormat = 3,
    TPDFDocumentErrorPassword = 4,
    TPDFDocumentErrorSecurity = 5,
    TPDFDocumentErrorPage = 6,
};

// One open PDF: its engine document, its platform page list and its page objects. Made with one
// of the create functions (the object must live in a shared_ptr before pages can point back at
// it). Every engine call goes through the kit's engine queue; a document is used by one owner at
// a time.
class TPDFDocument : public std::enable_shared_from_this<TPDFDocument> {
public:
    // The same seven flags the engine reads from the permission word.
    struct PermissionsInfo {
        int32_t allowsPrinting = 0;
        int32_t allowsHighQualityPrinting = 0;
        int32_t allowsCopying = 0;
        int32_t allowsDocumentChanges = 0;
        int32_t allowsDocumentAssembly = 0;
        int32_t allowsCommenting = 0;
        int32_t allowsFormFieldEntry = 0;
    };

    // An empty document with a new, empty PDF and no file.
    template <class Document = TPDFDocument>
    static std::shared_ptr<Document> create()
    {
        std::shared_ptr<Document> document(new Document);
        document->init();
        return document;
    }
    // Opens the file. The object comes back whether or not the load succeeded: read error(),
    // isLocked() and pageCount().
    template <class Document = TPDFDocument>
    static std::shared_ptr<Document> createWithURL(const QString& path)
    {
        std::shared_ptr<Document> document(new Document);
        document->initWithURL(path);
        return document;
    }
    // Opens bytes, through a private temporary file that goes with the document.
    template <class Document = TPDFDocument>
    static std::shared_ptr<Document> createWithData(const QByteArray& data)
    {
        std::shared_ptr<Document> document(new Document);
        document->initWithData(data);
        return document;
    }

    virtual ~TPDFDocument();
    TPDFDocument(const TPDFDocument&) = delete;
    TPDFDocument& operator=(const TPDFDocument&) = delete;

    // A new, not yet loaded page object of the class this document's pages have. A subclass
    // answers its own page class.
    virtual std::shared_ptr<TPDFPage> pageClass() const;

    // --- opening and unlocking ---
    void loadPDFDocument();
    bool loadWithPassword(const std::optional<QString>& password);
    bool unlockWithPassword(const QString& password);
    // Whether the password gives owner rights; when it does, the document has them from now on
    // (a locked one is opened with it). Posts nothing.
    bool checkOwnerPassword(const QString& password);
    bool isCheckOwnerUnlocked() const;

    bool isEncrypted() const;
    bool isLocked() const;
    int majorVersion() const;
    int minorVersion() const;
    // 0 unrestricted (or no engine document), 1 opened with user rights, 2 owner-unlocked.
    int permissionsStatus() const;
    // 1 AES-128, 2 AES-256, 0 anything else.
    int encryptionLevel() const;
    bool allowsPrinting() const;
    bool allowsHighQualityPrinting() const;
    bool allowsCopying() const;
    bool allowsDocumentChanges() const;
    bool allowsDocumentAssembly() const;
    bool allowsCommenting() const;
    bool allowsFormFieldEntry() const;
    PermissionsInfo permissionsInfo() const { return m_permissionsInfo; }

    // The file the document is: the one it was read from, or the one a Save As made it since.
    // None for a document made from data that was never saved as a file (its temporary file
    // is not shown).
    std::optional<QString> documentURL() const;
    // A Save As wrote the document to path and the document is that file now: commands taking
    // its file (compress, security, convert, print) take this one. The engine reads on from
    // documentPath().
    void setDocumentURL(const QString& path);
    // The file the document reads, also the temporary file of a document made from data.
    QString documentPath() const { return m_documentPath; }
    std::optional<QString> password() const { return m_password; }
    const std::optional<Error>& error() const { return m_error; }
    bool isFromData() const { return m_isFromData; }
    int64_t originalFileSize() const { return m_originalFileSize; }

    std::shared_ptr<TPDFDocumentDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TPDFDocumentDelegate>& delegate) { m_delegate = delegate; }
    bool isFinding() const { return m_isFinding; }
    void setIsFinding(bool finding) { m_isFinding = finding; }

    // --- text search ---
    using SelectionList = std::vector<std::shared_ptr<TPDFSelection>>;
    // Every page in order, on the search queue; returns when done. One entry per page with
    // matches; none when no page had one. `pageHandler` is posted to the main queue with each
    // page index before that page is searched. Options: 1 match case, 2 whole words, 4 matches
    // may overlap.
    std::optional<std::vector<SelectionList>> findString(const std::optional<QString>& string, uint64_t options,
                                                         std::function<void(uint64_t)> pageHandler = nullptr);
    // The same search stopped by its own token instead of the document's finding flag, which it
    // neither reads nor raises, so that two searches of one document never cancel each other.
    // Each page with matches comes with its text as the search read it (no second extraction),
    // and with the document's page object the matches lie on, held as long as the result is.
    struct PageFindResult {
        uint64_t pageIndex = 0;
        SelectionList matches;
        QString pageText;
        std::shared_ptr<TPDFPage> page;
    };
    class FindCancelToken {
    public:
        void cancel() { m_cancelled = true; }
        bool isCancelled() const { return m_cancelled; }

    private:
        std::atomic<bool> m_cancelled{false};
    };
    std::vector<PageFindResult> findString(const std::optional<QString>& string, uint64_t options,
                                        const std::shared_ptr<FindCancelToken>& cancel,
                                        std::function<void(uint64_t)> pageHandler = nullptr);
    // On the calling thread, reporting to the delegate through the main queue.
    void beginFindString(const std::optional<QString>& string, uint64_t options);
    // Returns at once; the search runs on the search queue, string by string on each page.
    void beginFindStrings(const std::optional<QStringList>& strings, uint64_t options);
    // Stops a running search at its next check: before a page and after each match.
    void cancelFindString() { m_isFinding = false; }
    // --- find and replace in content editing (TPDFDocumentEditFind.cpp) ---
    // One inner list per page with matches, in the order the pages were searched; a cursor
    // (entry, match) steps through it. A page the search opens for editing is marked on its
    // matches (isNewEditPage) and closed again unless text on it was replaced.
    using EditFindList = std::vector<SelectionList>;
    EditFindList findEditAllPageString(const std::optional<QString>& string, uint64_t options,
                                       std::function<void(uint64_t)> pageHandler = nullptr);
    EditFindList findEditFindPages(const std::vector<uint64_t>& pages, const std::optional<QString>& string,
                                   uint64_t options);
    // From the page (the first when none) to the last, then from the first page on.
    EditFindList startFindEditTextFromPage(const std::shared_ptr<TPDFPage>& page, const std::optional<QString>& string,
                                           uint64_t options);
    const std::optional<EditFindList>& findEditSelections() const { return m_findEditPDFSelections; }
    // The next match (wrapping to the first) and the previous one (wrapping to the last).
    std::shared_ptr<TPDFSelection> findBackwordEditText();
    std::shared_ptr<TPDFSelection> findForwardEditText();
    void cancelFindEditString();
    uint64_t nowPageIndex() const { return m_nowPageIndex; }
    uint64_t nowNumber() const { return m_nowNumber; }
    uint64_t searchOptions() const { return m_searchOptions; }
    // What a replace did: the matches replaced, and those left as they were because their page
    // had no room for the new text (it would have pushed text below the page's foot). True when
    // any was replaced.
    struct EditReplaceCount {
        uint64_t replaced = 0;
        uint64_t noRoom = 0;
        explicit operator bool() const { return replaced > 0; }
    };
    // Replaces the match, found again on its page by its place there; the handler hears the
    // line selections of the new text (null when none, or when the area went empty and was
    // removed). Nothing replaced, and nothing changed, when the match is no longer there or its
    // page has no room for the replacement; the handler then hears nothing.
    EditReplaceCount replaceWithSelection(const std::shared_ptr<TPDFSelection>& selection,
                                          const std::optional<QString>& searchString, const QString& replacement,
                                          const std::function<void(const std::shared_ptr<TPDFSelection>&)>& handler = nullptr);
    // Every match of every page, with the options of the last find; nothing replaced when none
    // matched. A match whose page has no room for the replacement stays, and the others go on.
    EditReplaceCount replaceAllEditTextWithString(const std::optional<QString>& searchString, const QString& replacement);
    // Burns the redaction marks of every page into its content (TPDFPage::applyRedactions) and
    // marks the document edited. Pages before the first with a mark are not loaded. Answers each
    // changed page with what it was before, for restorePageStates; empty when nothing changed
    // (the document is then not marked).
    using PageStates = TPDFPageStates;
    PageStates applyRedactions();
    // What every page draws and carries now, for restorePageStates; empty when a page could not
    // be read.
    PageStates currentPageStates();
    // Puts the pages back as they were (undoing applyRedactions); false when one could not be.
    static bool restorePageStates(const PageStates& states);
    // --- annotation exchange with XFDF and FDF files (TPDFDocumentExchange.cpp) ---
    enum class AnnotationExchangeFormat { XFDF, FDF };
    // The format a file's extension names: ".fdf" is FDF, every other one XFDF.
    static AnnotationExchangeFormat annotationExchangeFormatForPath(const QString& path);
    // Writes the document's markup annotations to the file, with their appearances; its links
    // too when `allAnnotations` (links belong to the document, not to its comments). The file is
    // replaced only once the whole text is on disk; on failure it is as it was and the error
    // says why.
    std::optional<Error> exportAnnotations(const QString& path, AnnotationExchangeFormat format,
                                           bool allAnnotations = false) const;
    // Adds the file's annotations to the pages they name, except those a page holds already
    // (importing a file twice adds nothing the second time), reads the loaded pages' lists again
    // and marks the document edited. On failure the error says why; a file that is not of the
    // format, or holds no annotation group, changes nothing, and a file larger than
    // maxAnnotationFileSize() is refused before it is read.
    std::optional<Error> importAnnotations(const QString& path, AnnotationExchangeFormat format);
    static qint64 maxAnnotationFileSize();
    // The same exchanges as plain answers, over the engine's XFDF files. A null or empty path,
    // or no open document, answers false. Every import, also one that failed, marks the
    // document edited; a successful one reads the loaded pages' lists again.
    bool exportAnnotationToXFDFPath(const QString& path) const;
    bool importAnnotationFromXFDFPath(const QString& path);
    // The form fields' values as an XFDF `fields` group, and their import into the fields of
    // the same full names.
    bool exportToXFDFPath(const QString& path) const;
    bool importFormFromXFDFPath(const QString& path);
    // The named fields' whole widgets (every field's when `names` is empty) as the engine's
    // `widgets` group, and new widgets made from such a file.
    bool exportCustomWidget(const QStringList& names, const QString& path) const;
    bool importCustomWidgetFromXFDFPath(const QString& path);
    bool exportWidgetDataXFDFPath(const QString& path) const { return exportToXFDFPath(path); }
    bool importWidgetDataWithXFDFPath(const QString& path) { return importFormFromXFDFPath(path); }
    // Every field of the loaded pages back to its default value; marks the document edited.
    void resetForm();
    // Whether any page holds an annotation of any kind, form fields and links included.
    bool hasAnnotations() const;
    // Whether the document's form lists any field: read from the catalog, no page is looked at.
    bool hasFormFields() const;
    // The older entry points: the same finds on the calling thread, answering nothing, or the
    // first match; the stepping ones take no notice of the selection and the options.
    void findEditString(const std::optional<QString>& string, uint64_t options);
    void findEditString(const std::optional<QString>& string, const std::vector<uint64_t>& pages, uint64_t options);
    // Keeps open the pages it opened for editing.
    std::shared_ptr<TPDFSelection> startFindEditTextWithCurrentPage(const std::shared_ptr<TPDFPage>& page,
                                                                    const std::optional<QString>& string, uint64_t options);
    std::shared_ptr<TPDFSelection> findNextEditTextWithLastlection(const std::shared_ptr<TPDFSelection>& last,
                                                                   const std::optional<QString>& string, uint64_t options);
    std::shared_ptr<TPDFSelection> findPrevEditTextWithLastlection(const std::shared_ptr<TPDFSelection>& last,
                                                                   const std::optional<QString>& string, uint64_t options);

    // The next match after the selection on the selection's own page.
    std::shared_ptr<TPDFSelection> findString(const std::optional<QString>& string,
                                              const std::shared_ptr<TPDFSelection>& fromSelection, uint64_t options);
    // One selection per page of the character span (both ends included); none when a page is
    // not of this document or the last comes before the first.
    std::optional<SelectionList> selectionFromPage(const std::shared_ptr<TPDFPage>& firstPage, uint64_t firstIndex,
                                                   const std::shared_ptr<TPDFPage>& lastPage, uint64_t lastIndex);

    // --- outline and page bookmarks ---
    // The root once read, or read now; none for a document without outline (asked again next
    // time).
    std::shared_ptr<TPDFOutline> outlineRoot();
    // A new, empty outline in place of the document's one; marks the document changed.
    std::shared_ptr<TPDFOutline> setNewOutlineRoot();
    // Points the document's outline at the item's dictionary (none removes the outline). The
    // cached root stays.
    void setOutlineRoot(const std::shared_ptr<TPDFOutline>& root);
    // Top-level outline items, in their order.
    using OutlineItems = std::vector<std::shared_ptr<TPDFOutline>>;
    // What imports from another document brought along besides their pages: the top-level
    // outline items they appended and the named destinations they entered into the catalog's
    // /Dests, for the undo of the imports to take out and its redo to put back.
    struct ImportedNavigation {
        OutlineItems outline;
        // Let go of on the engine queue.
        std::shared_ptr<std::vector<VTQNamedDestination>> names;
    };
    // Unlinks the outline items, their children with them, and takes out the names that still
    // lead where the import pointed them; false when none was in the document. The outline is
    // read again when next asked.
    bool takeOutImported(const ImportedNavigation& brought);
    // Appends the outline items taken out to the outline again, in their order, and enters the
    // names again where no other destination took theirs; false when none went.
    bool putBackImported(const ImportedNavigation& brought);
    // Newest first; read once and kept until a bookmark is added or removed through the document.
    // Without an engine document, the kept list (none when never built).
    std::optional<std::vector<std::shared_ptr<TPDFBookmark>>> bookmarks();
    // The same for the view: answers at once with the kept list when there is one, or while the
    // view scrolls or zooms (none then); otherwise reads on the engine queue and answers on the
    // main queue. Called exactly once.
    void bookmarksBlock(std::function<void(const std::optional<std::vector<std::shared_ptr<TPDFBookmark>>>&)> block);
    // A page may have several bookmarks; a new one goes first.
    bool addBookmark(const QString& title, uint64_t pageIndex);
    // Removes the newest bookmark of the page.
    bool removeBookmarkForPageIndex(uint64_t pageIndex);
    // The bookmarks leading to the pages at the indexes, taken before the pages go (the removal
    // drops them) so that putBackBookmarks links them again in their places once the pages are
    // back. Nothing is lost when no bookmark leads there.
    TPDFBookmarkPlaces bookmarkPlacesOfPages(const std::set<uint64_t>& indexes);
    // A bookmark whose page is not in the document stays out; false when none went back.
    bool putBackBookmarks(const TPDFBookmarkPlaces& places);
    std::shared_ptr<TPDFBookmark> bookmarkForPageIndex(uint64_t pageIndex);
    void bookmarkForPageIndex(uint64_t pageIndex, std::function<void(const std::shared_ptr<TPDFBookmark>&)> block);

    // --- pages ---
    uint64_t pageCount() const { return m_pageCount; }
    // Counts the changes of the page list (pages inserted, removed, moved): what was worked out
    // from the pages' order holds while it stays.
    uint64_t pageListVersion() const { return m_pageListVersion; }
    // The page's size as shown; the zero size without engine document or past the end.
    QSizeF pageSizeAtIndex(uint64_t index) const;
    // The sizes of every page's bounds, read from the page dictionaries in one engine task, so
    // that a large document is laid out without loading every page.
    std::vector<QSizeF> pageBoundsSizes() const;
    // Prepares them for the first layout of a view to take (once), for a document opened on a
    // worker thread: it is then laid out without their read on the GUI thread. A long
    // document's sizes take a walk of its whole page tree, which the first page need not wait
    // for: each page is given the size of the page shown first, `firstShown`, while the walk
    // runs beside it on the platform copy (pdfDocument()), leaving the engine queue free; once
    // it ends, pageBoundsSizes() gives what it read (waiting for it when asked before), and
    // where that differs from the first layout's, TPDFDocumentPageBoundsSizesDidChangeNotification
    // tells the views. Until then every layout takes the first one's sizes. A change of the pages
    // drops what was prepared.
    void preparePageBoundsSizes(uint64_t firstShown = 0);
    std::optional<std::vector<QSizeF>> takePreparedPageBoundsSizes();
    // What to lay pages out from now, without waiting: pageBoundsSizes(), or while the read
    // beside the first layout runs, the sizes that layout was given.
    std::vector<QSizeF> pageBoundsSizesForLayout() const;
    // What a page list shows of a page, read from its dictionary without making its page object:
    // the size of boundsForBox(kTPDFDisplayBoxCropBox), rotation() and getPageObjNum() as the
    // page object would answer them.
    struct PageFacts {
        QSizeF cropBoxSize;
        int64_t rotation = 0;
        int64_t objectNumber = -1;
    };
    // The pages from `from` on, at most `count` of them and none past the end, in one engine task.
    std::vector<PageFacts> pageFacts(uint64_t from, uint64_t count) const;
    // The same read queued on the engine queue; the answer comes on the main thread. A change of
    // the pages made before the read runs shows in it; one made later does not.
    void pageFactsInBackground(uint64_t from, uint64_t count,
                               std::function<void(std::vector<PageFacts> facts)> completion);
    // The image stretched to the size; the same image when it has that size already.
    static QImage resizeImage(const QImage& image, const QSizeF& size);
    // Every page object, in page order (made now where not made yet).
    std::vector<std::shared_ptr<TPDFPage>> pages();
    // The page objects made so far, in page order; none is made by asking.
    std::vector<std::shared_ptr<TPDFPage>> madePages() const;
    // Every made page gives back its kept text page and parsed objects, and the engine the
    // drawings it recorded of the pages and the fonts and images it decoded for them (a tab no
    // longer shown); the page objects and their annotations stay.
    void releaseKeptPageContent();
    // The pages whose drawing the engine keeps for replay.
    size_t keptPageDrawingCount() const;
    // Null without an engine document or for an index past the end. Page objects are made on
    // first use, so a large file opens without making one per page.
    std::shared_ptr<TPDFPage> pageAtIndex(uint64_t index);
    // The page object at the index when one has been made, else null; makes none.
    std::shared_ptr<TPDFPage> loadedPageAtIndex(uint64_t index) const;
    // Page objects nobody else holds (TPDFPage::canBeLetGo) are kept up to this many, the least
    // recently asked for going first, so that paging through a long file keeps no more of them
    // than a few screens' worth. A page let go is made again from the file when asked for. Its
    // engine page is given back by a task queued on the engine queue, so that asking for a page
    // never waits behind drawing for it; the page object goes on the main thread after.
    static constexpr size_t kKeptPageObjects = 32;
    void setKeptPageObjectLimit(size_t limit) { m_keptPageObjectLimit = limit; }
    // True when the page at the index was let go under that limit and not made since: it held
    // links only, and nothing changed the document meanwhile.
    bool wasPageLetGo(uint64_t index) const
    {
        return m_pagesLetGo.listVersion == m_pageListVersion && m_pagesLetGo.indexes.count(index) > 0;
    }
    // Makes the page objects not made yet, with their annotation lists, on the engine queue a
    // few milliseconds at a time, and installs each slice on the main thread, so that a long
    // document's lists are ready without holding the window. Ends with
    // TPDFDocumentDidLoadPageAnnotationsNotification; a change of the page list stops it early.
    // Main thread; nothing while a load runs.
    void loadPageAnnotationsInBackground();
    bool isLoadingPageAnnotations() const { return m_loadingPageAnnotations; }
    // The page object at the index, made on the engine queue when it is not made yet, so that the
    // GUI thread does not wait behind drawing for it; the answer comes on the main thread (null
    // for an index past the end). Main thread.
    void pageInBackground(uint64_t index, std::function<void(std::shared_ptr<TPDFPage> page)> completion);
    // The page's index in this document; UINT64_MAX when it is not one of its pages.
    uint64_t indexForPage(const std::shared_ptr<TPDFPage>& page) const;
    // Page changes: the engine first; the platform page list and the page objects follow only
    // when the engine made the change, so the three never drift (a change the platform list
    // could not follow is not made). Page objects keep their identity across them.
    bool insertPage(const QSizeF& size, uint64_t index);
    // A page of the size showing the image file, stretched over the whole page.
    bool insertPage(const QSizeF& size, const QString& imagePath, uint64_t index);
    // The same with an image in memory, placed as it is (not resized first).
    bool insertPage(const QSizeF& size, const QImage& image, uint64_t index);
    // A page of the size showing JPEG data, which goes into the file byte for byte (DCTDecode):
    // a photograph is never decoded and compressed again. False for data that is no JPEG.
    bool insertJPEGPage(const QSizeF& size, const QByteArray& jpeg, uint64_t index);
    // Pages of another document (all of them without indexes), copied in at `index`; an index
    // that is no page of the source refuses the whole import. Every page object is made anew
    // afterwards. The outline items and named destinations that came along (the source's ones
    // leading to the copied pages) are added to the document and to `brought`, after what it
    // holds: the imports of one edit gather in one.
    bool importPages(const std::optional<std::set<uint64_t>>& indexes, const std::shared_ptr<TPDFDocument>& source,
                     uint64_t index, ImportedNavigation* brought = nullptr);
    // A page of this document is copied; a page of another one is imported (what came along with
    // it is added to `brought`); a copy made by TPDFPage::copy() goes in itself.
    bool insertPageObject(const std::shared_ptr<TPDFPage>& page, uint64_t index, ImportedNavigation* brought = nullptr);
    // While one lives, pages of `source` put into `destination` one at a time (importPages,
    // insertPageObject) share what the first of them read of the source: an insert of a whole
    // file page by page reads the source's named destinations once instead of once a page. A
    // link of one of those pages leads to the copy of its page when a later insert of the run
    // brings that page; a link whose page none brought leaves its page when the run ends. The
    // source must not change while it lives.
    class ImportRun {
    public:
        ImportRun(std::shared_ptr<TPDFDocument> destination, std::shared_ptr<TPDFDocument> source);
        ~ImportRun();
        ImportRun(const ImportRun&) = delete;
        ImportRun& operator=(const ImportRun&) = delete;

    private:
        std::shared_ptr<TPDFDocument> m_destination;
        std::shared_ptr<TPDFDocument> m_source;
    };
    bool removePageAtIndexSet(const std::set<uint64_t>& indexes);
    bool removePageAtIndex(uint64_t index);
    bool movePageAtIndex(uint64_t from, uint64_t to);
    // What leads to the page at `from` (outline items, named destinations, links) leads to the
    // page at `to` instead, each keeping its view: for a page that takes another's place.
    bool redirectDestinations(uint64_t from, uint64_t to);
    bool exchangePageAtIndex(uint64_t first, uint64_t second);
    // Whether the engine finds every page a scanned picture (only images, covering at least half
    // of it); false without an engine document.
    bool isImageDocument() const;
    // For each subtype ("Widget", "Redact"), the first page with an annotation of it, none when
    // no page has one; one pass over the page dictionaries, no page is loaded. Callable from any
    // thread.
    std::vector<std::optional<uint64_t>> firstPagesWithAnnotationSubtypes(const QStringList& subtypes) const;
    // Makes every page object anew, for changes that leave the count but stale page data.
    void refreshPageData();
    // The platform's copy of the page list, which the platform draws; none when the platform
    // cannot read the file. Opened on first use, so that opening a document does not wait for it.
    // Callable from any thread; a caller that comes while another opens it waits for that open.
    std::shared_ptr<orlo::PDFDocument> pdfDocument() const;
    // The platform's copy has been opened (or set) already: pdfDocument() answers at once.
    bool isPdfDocumentOpened() const { return m_pdfDocumentOpened.load(); }
    // Opens the platform's copy on a worker thread, unless it is open already, and hands it to
    // `opened` on the main queue: the GUI thread does not read the file for it.
    void openPdfDocumentInBackground(std::function<void(std::shared_ptr<orlo::PDFDocument>)> opened);
    // A platform copy made from a newer state of this document (the view's refresh).
    void setPdfDocument(const std::shared_ptr<orlo::PDFDocument>& document);
    // The platform's copy lets go of the objects of the file it has parsed and nothing holds
    // (orlo::PDFDocument::releaseParsedObjects); nothing when the copy is not open. It waits for
    // a drawing of the copy under way: called off the GUI thread.
    void releaseParsedObjects() const;

    // --- fonts ---
    // The fonts of the document in object-number order: font dictionaries of the kinds Type0,
    // Type1, Type2, TrueType and Type3, fonts of equal name, type and encoding merged into one
    // record, records without a name left out. One engine task; none without an engine document.
    std::vector<TPDFFontSubsetInfo> getSubsetFontInfos() const;
    // The same read queued on the engine queue, so that a large document does not hold up the
    // caller; the answer comes on the main thread.
    void getSubsetFontInfosInBackground(std::function<void(std::vector<TPDFFontSubsetInfo> fonts)> completion) const;

    // --- attributes, change flag, caches ---
    // None without an engine document.
    std::optional<QMap<QString, QString>> documentAttributes() const;
    // None without an engine document or without an information dictionary; a missing key in
    // the dictionary gives the empty text.
    std::optional<QString> documentAttributesValueForKey(const char* key) const;
    // The catalog's language tag (/Lang, such as "en-US"); empty when the document names none
    // or names something no tag can be.
    QString language() const;
    void setDocumentAttributes(const QMap<QString, QString>& attributes);
    // Stamps "ModDate" (made where the file has no information dictionary) and the XMP's
    // xmp:ModifyDate with the current local time and clears the change flag; every save does it
    // before it writes.
    void createModificationDate();
    // The "D:..." text for a moment, with the zone's offset in seconds east of UTC.
    static QString pdfDateString(const QDateTime& localTime, int offsetSeconds);

    bool isNewModified() const { return m_isNewModified; }
    void setIsNewModified(bool modified)
    {
        m_isNewModified = modified;
        if (modified) {
            // A change may have put annotations on a page let go without making it again.
            forgetPagesLetGo();
            m_preparedPageSizes.reset();
            forgetPageBoundsSizes();
        }
    }
    // The sizes pageBoundsSizes() keeps are read again on its next call: a page was added,
    // removed, moved, turned or given another box. Every change that marks the document edited
    // does this too.
    void forgetPageBoundsSizes() { ++m_pageSizesGeneration; }

    // This document's own cache folder; no two documents share one, whatever their file names.
    QString cachePath() const;
    QString pageImageCachePath() const;
    QString annotationImageCachePath() const;
    void clearCachePath() const;
    void clearPageCachePath() const;
    static bool canOpenFile(const QString& path);
    // Nothing to release here: the kit holds no descriptors it could give up.
    void releaseFDResources() const {}
    // The whole document as bytes; none when the engine cannot write it.
    std::optional<QByteArray> dataRepresentation() const;
    // Every page's text in page order, one line feed between pages (a page without text adds
    // nothing but its line feed); none without pages.
    std::optional<QString> string();
    // A print operation over a complete copy of the document as it is now, written to the
    // user's temporary folder without touching the change flag; none when the copy cannot be
    // written. The printer's own settings (paper, range, copies) come with the printer it runs
    // on.
    std::shared_ptr<TPDFPrintOperation> printOperationForPrintInfo(int64_t scalingMode, bool autoRotate);
    static QString randomString();
    // The serial queue document searches run on (the kit settings' one).
    static std::shared_ptr<orlo::DispatchQueue> searchQueue();

    // --- saving ---
    // How writeToURL writes the document to a path. The one decision every save follows, and
    // the app asks before a save that would invalidate signatures.
    enum class SaveWay {
        Update,          // an update appended to the document's own file
        CopyWithUpdate,  // the own file's bytes copied to the target, the update appended to them
        Rewrite,         // a complete file written beside the target and renamed over it
    };
    SaveWay saveWayForURL(const QString& path, bool isSaveFontSubset = false) const;
    // The signatures whose signed bytes are in the document's file (signed fields with a
    // /ByteRange); a complete rewrite invalidates them. 0 for a document not read from a file.
    int64_t signedSignatureCount() const;
    // The indexes of the pages that show those signed fields, in order; none for such a document.
    std::vector<uint64_t> pagesOfSignedFields() const;
    // What writeToURL(path) would invalidate: the signed signatures when it must rewrite a
    // signed document the user has not agreed to invalidate, else 0.
    int64_t signaturesInvalidatedBySave(const QString& path, bool isSaveFontSubset = false) const;
    // What a write that always makes a complete file (passwords, removing security, flattening,
    // a standard's copy, optimising) would invalidate on the same terms.
    int64_t signaturesInvalidatedByRewrite() const;
    // The user agreed to invalidate the signatures: writes that must rewrite the signed
    // document go ahead while it holds. Without it they refuse and write nothing.
    void setMayInvalidateSignatures(bool agreed) { m_signaturesMayBreak = agreed; }
    bool mayInvalidateSignatures() const { return m_signaturesMayBreak; }
    // The file the document was last saved to by writeToURL or writeDecryptToURL, which its
    // signatures are judged against; before any save, the file it was read from.
    QString savedFilePath() const;
    // As saveWayForURL says; a signed document is rewritten only once the user agreed. A failed
    // or refused save leaves the target and the change flag as they were. A document in which
    // nothing changed since it was read is saved as its file's bytes (writeUnchangedToURL).
    bool writeToURL(const QString& path, bool isSaveFontSubset = false);
    // For a document the user did not change, which the caller knows: the engine may have
    // changed objects while reading it (the appearances a form asks readers to make), which
    // are no change to save. Its file's bytes: a byte copy to another target, nothing to write
    // on its own file, so that every signature stays whole. As writeToURL when the file no
    // longer holds what the document has (it was saved elsewhere, or replaced).
    bool writeUnchangedToURL(const QString& path, bool isSaveFontSubset = false);
    // A complete copy with the passwords, encryption level and permissions of the options. A
    // user password written becomes the document's password(): what now opens its file.
    bool writeToURL(const QString& path, const QVariantMap& options, bool isSaveFontSubset = false);
    bool writeToFile(const QString& path) { return writeToURL(path); }
    // A copy for the kit's own use (the platform copy's refresh, the autosave copy): the
    // document's file, change flag and modification date stay as they are. A signed document's
    // copy keeps its signed bytes (the file's bytes with an update) wherever an update can be
    // made. Refuses the document's own file.
    bool writeCopyToURL(const QString& path, bool isSaveFontSubset = false);
    bool writeToFile(const QString& path, const QVariantMap& options) { return writeToURL(path, options); }
    // Passwords and encryption level for the next save.
    void setPasswordOptions(const QVariantMap& options);
    // A complete copy without encryption.
    bool writeDecryptToURL(const QString& path, bool isSaveFontSubset = false);
    // Copies with the annotations and form fields drawn into the page content, and without any
    // annotations; the document in memory keeps its annotations either way.
    bool writeFlattenToURL(const QString& path, bool isSaveFontSubset = false);
    bool writeContentToURL(const QString& path, bool isSaveFontSubset = false);
    bool isModified() const { return m_isNewModified; }
    // Whether the engine saw any object change since load.
    bool isOldModified() const;

    // --- copies that meet a PDF standard ---
    // Converts a private copy (never the document in memory) and writes it over `path`, which
    // stays as it was when anything fails. An empty `iccFilePath` takes the kit's profile:
    // "CoatedFOGRA39" for PDF/X, "sRGB2014" for the others. PDF/UA needs a configuration with a
    // title. False when the conversion did not happen. `removedAnnotations`, when given, receives
    // the annotations the standard did not allow, counted by subtype.
    bool writeStandardPDFToFilePath(const QString& path, const TPDFStandardMode& mode, const QString& iccFilePath,
                                    const std::optional<TPDFUAConfig>& uaConfig, bool isSaveFontSubset,
                                    QMap<QString, int>* removedAnnotations = nullptr);
    // By PDF/A type number (TPDFStandardMode::forPDFAType), with the "sRGB2014" profile.
    bool writePDFAToURL(const QString& path, int64_t type, bool isSaveFontSubset = false);
    // The standard the document's XMP claims; PDF/E reads as format 0 with its part and level.
    TPDFStandardMode standardType() const;
    // The PDF/A type number the document claims, 0 for none.
    int64_t type() const;
    // The number of the catalog's language tag (TPDFUAConfig); 0 for a tag not listed.
    int64_t convertLauguage() const;
    // The kit's colour profile of that name ("sRGB2014", "CoatedFOGRA39"); empty when the
    // build has none.
    static QString standardProfilePath(const QString& name);

    // --- optimised save ---
    // Progress gets the zero-based index of the page being worked on and the page count; a
    // cancel handler answering true stops the run; completion gets whether the file was
    // written. Progress and the polls made while the optimiser runs come on the engine queue.
    using OptimizeProgressHandler = std::function<void(float pageIndex, float pageCount)>;
    using OptimizeCancelHandler = std::function<bool()>;
    using OptimizeCompletionHandler = std::function<void(bool written)>;
    // These optimise a copy of the document and write it as a complete file with object
    // streams; the target is replaced only by a finished file, and a cancel or a failure leaves
    // an existing one as it was. The open document and its change flag stay as they are. They
    // return when done; completion is called on the caller's thread before that, and the
    // handlers are cleared at the end of every run.
    // With the colour-image option (TPDFOptimizeCOLImageOptionKey) and the steps
    // (TPDFOptimizeFlagKey) of `optimizeOptions`, which stay in compressOpt() for later runs.
    void writeOptimizeToURLWithOptimizeOptions(const QString& path, const QVariantMap& optimizeOptions,
                                               OptimizeProgressHandler progressHandler,
                                               OptimizeCancelHandler cancelHandler,
                                               OptimizeCompletionHandler completionHandler);
    // With the image quality of `options` ("ImageQuality", 30 when absent).
    void writeOptimizeToURL(const QString& path, const QVariantMap& options, OptimizeProgressHandler progressHandler,
                            OptimizeCancelHandler cancelHandler, OptimizeCompletionHandler completionHandler);
    // With the engine's default options whatever compressOpt() holds; no progress. "ImageQuality"
    // has no effect here.
    bool writeOptimizeToURL(const QString& path, const QVariantMap& options);
    // Answers the progress notification of this document's run: a cancel handler saying stop
    // cancels it, otherwise the progress handler hears the page. Other runs are ignored.
    void updateProgress(const orlo::Notification& notification);
    void cleanupOptimizeHandlers();
    OptimizeProgressHandler progressHandler() const { return m_progressHandler; }
    void setProgressHandler(OptimizeProgressHandler handler) { m_progressHandler = std::move(handler); }
    OptimizeCancelHandler cancelHandler() const { return m_cancelHandler; }
    void setCancelHandler(OptimizeCancelHandler handler) { m_cancelHandler = std::move(handler); }
    OptimizeCompletionHandler completionHandler() const { return m_completionHandler; }
    void setCompletionHandler(OptimizeCompletionHandler handler) { m_completionHandler = std::move(handler); }
    std::shared_ptr<TPDFOptimizeOption> compressOpt() const { return m_compressOpt; }

    // --- page pictures and image extraction ---
    // The pages (indexes past the end are skipped) stacked top to bottom in index order, each
    // centred, at `options.scale` pixels per point (its whole part), over the options' background
    // (white when none). Null when nothing is left to draw or the picture would take more than
    // `maxImageSize` bytes at four bytes a pixel.
    QImage exportImageWithPages(const std::set<uint64_t>& pages, uint64_t maxImageSize,
                                const TPDFPageDrawRectOptions& options);
    // A picture that owns a copy of the bitmap's pixels, laid over the colour when one is given.
    // `rgbOrder` says the engine wrote red first (render flag 0x10) rather than blue first.
    static QImage platformImageFromFPDFBitmap(const VTQBitmap* bitmap, const std::optional<QColor>& backgroundColor,
                                              bool rgbOrder = false);
    static QImage createNSImageWithBackground(const QImage& image, const QColor& backgroundColor);
    // Writes every embedded image of the pages (all pages when none are given) into the folder,
    // as "img-0001", "img-0002" ...: an image the file holds as a JPEG as its own bytes (".jpg"),
    // any other as a lossless PNG (".png"); returns how many were written.
    uint64_t extractImageFromPages(const std::optional<std::set<uint64_t>>& pages, const QString& folder);
    // The same, naming each file (without folder and extension) by `name`, called on the engine
    // queue with the page index, the image's index on its page and the images written so far;
    // an empty or absent name falls back to the numbered one.
    using ImageNameHandler = std::function<std::optional<QString>(int64_t pageIndex, int64_t imageIndex,
                                                                  int64_t writtenBefore)>;
    uint64_t extractImageFromPages(const std::optional<std::set<uint64_t>>& pages, const QString& folder,
                                   const ImageNameHandler& name);
    // Stops an extraction before its next image. From inside a naming handler it acts at once;
    // from another thread it waits until the running extraction has ended.
    void cancelExtractImage();
    // The embedded image an image selection (type 1) points at; null for anything else.
    QImage extractImageFromPage(const std::shared_ptr<TPDFPage>& page,
                                const std::shared_ptr<TPDFSelection>& imageSelection);

    // --- comment summary ---
    // The comments page by page in reading order as HTML (their text escaped); links, form
    // fields, signature stamps and drawn signatures are left out. None without an engine
    // document; empty when nothing is summarised.
    std::optional<QString> summaryHTML();
    // The annotations in reading order: from the top of the page down, then left to right;
    // annotations whose corners compare equal keep their order.
    static std::vector<std::shared_ptr<TPDFAnnotation>> sortAnnotations(
        const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations);
    // 1 when the first rectangle's lower-left corner comes first in reading order (higher on
    // the page, or at the same height within 0.01 and further left), else 0.
    static int64_t compareRect1(const QRectF& rect1, const QRectF& rect2);

    // --- digital signatures (TPDFDocumentSignatures.cpp) ---
    // One object per signature field of the document, in the engine's order, kept as the
    // document's signature list; none without an engine document.
    std::optional<std::vector<std::shared_ptr<TPDFSignature>>> signatures();
    // The list the last signatures() call made.
    const std::vector<std::shared_ptr<TPDFSignature>>& mSignatures() const { return m_signatures; }
    // Signs the widget's field with the PKCS#12 digital ID into the target: the document's own
    // file plus an update holding the signature, written beside the target and renamed over it,
    // so that a failure at any step leaves the target as it was. On success the signer's
    // certificate becomes trusted and the widget is reset. `permissions` 0 makes an approval
    // signature; 1 to 3 certify the document with that DocMDP level (1 no changes, 2 form filling
    // and signing, 3 also annotations), which only its first signature can do.
    // `signingTime`, when valid, is the signature's time (to the second): the one that the
    // widget's appearance shows; else the time of the signing.
    bool writeSignatureToURL(const QString& path, const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget,
                             const QString& pkcs12Path, const QString& password, const std::optional<QString>& location,
                             const std::optional<QString>& reason, int64_t permissions,
                             const QDateTime& signingTime = QDateTime())
    {
        return writeSignatureToURL(path, widget, pkcs12Path, password, location, reason, false, permissions,
                                   signingTime);
    }
    // The same, first marking the widget's appearance as a signature appearance when asked.
    bool writeSignatureToURL(const QString& path, const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget,
                             const QString& pkcs12Path, const QString& password, const std::optional<QString>& location,
                             const std::optional<QString>& reason, bool isSetSignAp, int64_t permissions,
                             const QDateTime& signingTime = QDateTime());

    TPDFSigningFailure signingFailure() const { return m_signingFailure; }

    // The engine document, for the kit's other classes; use it only on the engine queue.
    VTQPDFDocument* document() const { return m_document; }

protected:
    TPDFDocument();

    // The engine's side of each page change, on the engine queue; each answers whether the
    // engine made it. `to` of a move is the index the page ends up at.
    virtual bool engineInsertPage(uint64_t index, const QSizeF& size);
    virtual bool engineRemovePage(uint64_t index);
    virtual bool engineMovePage(uint64_t from, uint64_t to);
    virtual bool engineExchangePage(uint64_t first, uint64_t second);
    // A page of `size` whose content is the image stretched over it: pixels (blue, green, red,
    // straight alpha) when the image has alpha, else a JPEG file.
    virtual bool engineInsertImagePage(uint64_t index, const QSizeF& size, const TPDFPixelBuffer* pixels,
                                       const QString& jpegPath);
    // `pages` are one-based page numbers joined by commas; none means every page.
    // The names the import enters into the catalog's /Dests are appended to `entered` (none: not
    // kept).
    virtual bool engineImportPages(TPDFDocument& source, const std::optional<QString>& pages, uint64_t index,
                                   std::vector<VTQNamedDestination>* entered);
    // The top-level outline items by their identity (object number, or the address of a direct
    // one), and those not among `before`, in their order: an import may place one before items
    // it found.
    using OutlineKeys = std::set<std::pair<int, const void*>>;
    OutlineKeys topOutlineItemKeys();
    OutlineItems topOutlineItemsOutside(const OutlineKeys& before);
    // Adds what one import brought to what the imports before it brought, the outline items in
    // the outline's order.
    void keepImported(ImportedNavigation& brought, OutlineItems outline, std::vector<VTQNamedDestination> names);
    // A copy of this document's page `sourceIndex` (its own page dictionary, never the same one).
    virtual bool engineInsertPageCopy(uint64_t sourceIndex, uint64_t index);
    // The engine page of a page object of this document that is in no page list (a copy).
    virtual bool engineAddPage(TPDFPage& page, uint64_t index);

    void init();
    void initWithURL(const QString& path);
    void initWithData(const QByteArray& data);

private:
    // An import through the engine's files: the document marked edited whatever came of it, the
    // loaded pages' lists read again when it succeeded.
    bool importExchangeFile(const QString& path, const std::function<bool(const char* path, const char* workFolder)>& import);
    void reloadLoadedAnnotationLists();
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool valid = false;
    };

    void deleteEngineDocument();
    void releasePageObjects();
    void resetPages(uint64_t count);
    // Lists the page's signature fields in this document's form.
    void registerSignatureFields(TPDFPage& page);
    // Moves the made page objects at `from` and above by `delta` positions.
    void shiftPages(uint64_t from, int64_t delta);
    bool isDocumentFile(const QString& path) const;
    bool canSaveInPlace(bool isSaveFontSubset) const;
    // The engine can write an update on the bytes it read (which are still on disk).
    bool canWriteUpdate() const;
    // A rewrite of the document is allowed: it is unsigned, or the user agreed.
    bool mayRewrite() const { return signaturesInvalidatedByRewrite() == 0; }
    // Writes the own file's bytes with an update into a new file renamed over `path`.
    bool writeUpdatedCopy(const QString& path, int subset);
    // Writes a complete copy through `write` into a new file in the target's folder, held locked
    // until it is renamed over the target. False, with the target untouched, when any step fails.
    bool replaceByCopy(const QString& target, const std::function<bool(FPDF_FILEWRITE*)>& write);
    // The same with `write` run on the engine queue.
    bool replaceByCopyOnEngine(const QString& target, const std::function<bool(FPDF_FILEWRITE*)>& write);
    // The dates a save writes (ModDate, the XMP's xmp:ModifyDate), stamped before it writes;
    // the change flag is cleared only once the save succeeded.
    void stampModificationDate();
    void saveSucceeded();
    // A save of the document itself to `path` succeeded: its signatures are judged there now.
    // `fileBytes`: what it wrote is the own file's bytes, or an update appended to them there.
    void savedTo(const QString& path, bool fileBytes = false);
    // The document's file holds what the document was read from and every save since: no save
    // went elsewhere, none replaced it.
    bool fileHoldsDocument() const;
    // Those bytes as they are: a byte copy to another target, nothing to write on the own file.
    bool writeFileBytes(const QString& path);
    bool writeDerivedCopy(const QString& path, bool isSaveFontSubset, bool flatten);
    // The complete file the document becomes, written over `path` as replaceByCopy does by
    // `write` (run on the engine queue): first the signatures that file can no longer carry
    // leave the document (dropSignaturesForRewrite).
    bool rewriteOver(const QString& path, const std::function<bool(FPDF_FILEWRITE*)>& write);
    // A complete copy over `path` that leaves the document as it is; a signed document's is
    // written from a working copy, so that it claims no signature it does not carry.
    bool writeCompleteCopy(const QString& path, int subset);
    // A new file over `path` made by `write` (run on the engine queue) from the engine document,
    // or for a signed one from its working copy (workingCopy), so that the file claims no
    // signature it does not carry and draws the signed fields empty. The document stays as it is.
    bool writeCopyFrom(const QString& path, const std::function<bool(VTQPDFDocument&, FPDF_FILEWRITE*)>& write);
    // A second engine document over a private complete copy of this one, written to `copyPath`
    // (without encryption when asked), for a write that makes a new file of it; null when any step fails. Its
    // complete file left out the signature values, and the signed fields are drawn there as
    // empty ones: this document keeps its signatures and their look.
    VTQPDFDocument* workingCopy(const QString& copyPath, bool withoutSecurity, int subset);
    // Writes a second engine document over `path` as a complete copy and deletes it.
    bool writeWorkingCopy(VTQPDFDocument* copy, const QString& path, int subset);
    // `jpeg`, when given, is the image's own JPEG data, handed to the engine as it is.
    bool insertImagePage(const QSizeF& engineSize, const QSizeF& mirrorSize, const QImage& image, uint64_t index,
                         const QByteArray* jpeg = nullptr);
    void postToMain(const char* name) const;
    // The option object and the progress observer every document has from its creation on.
    void setUpOptimize();
    // One optimised save with the handlers set; `quality` is given to the options first.
    bool runOptimizedSave(const QString& path, std::optional<float> quality);
    void finishOptimize(bool written);
    // Stops the optimised save under way, also one that runs on a working copy.
    void cancelOptimize();

    VTQPDFDocument* m_document = nullptr;
    PermissionsInfo m_permissionsInfo;
    int64_t m_originalFileSize = 0;
    // Set and cleared from any thread while a search runs on another.
    std::atomic<bool> m_isFinding{false};
    // One page's matches, read through the page object given; on the engine queue.
    using PageMatcher = std::function<SelectionList(const std::shared_ptr<TPDFPage>&)>;
    enum class PageSearch {
        Text,
        // Each page with matches keeps its text as the search read it.
        TextWithPageText,
        // The pages the document has made are searched through its own objects, so that edits
        // not yet committed are what is found.
        Editing,
    };
    // The page-by-page search the finds share, on the search queue; `keepGoing` is read before
    // each page. Pages are searched through page objects of the search's own (but for those of
    // an editing search); on the main thread, those with matches become the document's pages
    // where it has made none. Cancelled before that is done, or with the page list changed
    // meanwhile, it finds nothing.
    std::vector<PageFindResult> searchPages(const PageMatcher& matcher, const std::function<bool()>& keepGoing,
                                         const std::function<void(uint64_t)>& pageStarted, PageSearch kind);
    // The delegate's search of beginFindString(s), on the calling thread: each page's matches
    // are told once they lie on the document's page, the page held until they have been.
    void tellFindsOfStrings(const QStringList& strings, uint64_t options, uint64_t version);
    // The page loops of the finds in content editing.
    EditFindList findEditInEveryPage(const QString& string, uint64_t options, const std::function<void(uint64_t)>& pageHandler);
    EditFindList findEditAroundPage(const std::shared_ptr<TPDFPage>& start, const QString& string, uint64_t options,
                                    bool closeOpened);
    std::optional<EditFindList> m_findEditPDFSelections;
    uint64_t m_nowPageIndex = 0;
    uint64_t m_nowNumber = 0;
    uint64_t m_searchOptions = 0;
    bool m_isFromData = false;
    bool m_isNewModified = false;
    std::weak_ptr<TPDFDocumentDelegate> m_delegate;
    QString m_documentPath;
    QString m_savedAsPath;        // the file a Save As made the document, empty before
    std::optional<QString> m_password;
    std::optional<Error> m_error;
    uint64_t m_pageCount = 0;
    mutable std::mutex m_pdfDocumentMutex;
    mutable std::shared_ptr<orlo::PDFDocument> m_pdfDocument;
    mutable std::atomic<bool> m_pdfDocumentOpened{false};
    std::optional<std::vector<QSizeF>> m_preparedPageSizes;
    // The last sizes pageBoundsSizes() read, and the change count they were read at.
    mutable std::mutex m_pageSizesMutex;
    mutable std::optional<std::pair<uint64_t, std::vector<QSizeF>>> m_pageSizes;
    // The read of every page's size that a first layout does not wait for.
    struct PageSizesRead;
    mutable std::shared_ptr<PageSizesRead> m_pageSizesRead;
    std::optional<std::vector<QSizeF>> readPageSizes(uint64_t generation, bool wait) const;
    void pageSizesReadEnded(const std::shared_ptr<PageSizesRead>& read);
    std::atomic<uint64_t> m_pageSizesGeneration{0};
    // A page object made, and when it was last asked for, by the count of asks: the limit lets
    // the least recently asked go first.
    struct MadePage {
        std::shared_ptr<TPDFPage> page;
        uint64_t asked = 0;
    };
    // The page objects made so far, by index. Sparse: the count comes from the file and is not
    // trusted to size anything.
    std::map<uint64_t, MadePage> m_pages;
    uint64_t m_pageAsks = 0;
    size_t m_keptPageObjectLimit = kKeptPageObjects;
    // The made-page count at which the pages are looked over again: a look that finds every page
    // held waits for this many more instead of looking again at each ask.
    size_t m_nextPageLetGo = 0;
    // The pages let go under the limit, for the page list of that change count: a change of the
    // list makes them other pages, so they count as let go no longer.
    struct PagesLetGo {
        uint64_t listVersion = 0;
        std::set<uint64_t> indexes;
    };
    PagesLetGo m_pagesLetGo;
    void notePageLetGo(uint64_t index);
    void notePageMade(uint64_t index);
    void forgetPagesLetGo() { m_pagesLetGo.indexes.clear(); }
    void letGoOfPagesOverLimit();
    // Counts the changes of the page list, so that pages made for an older list are dropped. Read
    // by a search on its own thread.
    std::atomic<uint64_t> m_pageListVersion{0};
    bool m_loadingPageAnnotations = false;
    void loadPageAnnotationSlice(uint64_t from, uint64_t version);
    // Installs a page made on the engine queue unless one was made meanwhile, and tells its
    // annotations' loads; answers the page installed at the index.
    std::shared_ptr<TPDFPage> installPageMadeInBackground(uint64_t index, std::shared_ptr<TPDFPage> page);
    // On the main thread, waited for unless `keepGoing` says no first: the search's page objects
    // of its pages with matches made the document's. Where the document has made a page
    // meanwhile, the matches are found again on its object by `findAgain`, or without one moved
    // onto it. False, with the pages dropped, when the page list has changed since `version` or
    // the search was given up first.
    bool adoptFoundPages(std::vector<PageFindResult>& pages, uint64_t version, const std::function<bool()>& keepGoing,
                         const PageMatcher& findAgain);

    std::shared_ptr<TPDFOutline> m_outlineRoot;
    std::vector<std::shared_ptr<TPDFSignature>> m_signatures;
    TPDFSigningFailure m_signingFailure = TPDFSigningFailure::None;
    std::optional<std::vector<std::shared_ptr<TPDFBookmark>>> m_bookmarks;

    std::shared_ptr<TPDFOptimizeOption> m_compressOpt;
    OptimizeProgressHandler m_progressHandler;
    OptimizeCancelHandler m_cancelHandler;
    OptimizeCompletionHandler m_completionHandler;
    // This document's optimised save is running: the progress notification is its own.
    std::atomic<bool> m_isOptimizing{false};
    // The engine document an optimised save runs on while it runs: this one's or a working copy.
    VTQPDFDocument* m_optimizing = nullptr;
    orlo::ObserverToken m_optimizeProgressObserver;

    bool m_signaturesMayBreak = false;
    // A save wrote the document's content to another file than its own, or wrote it otherwise
    // than its bytes: the own file alone no longer says what the document holds.
    bool m_savedElsewhere = false;
    // Pages left the page tree since the file was last written whole: an update would keep them
    // in the file's bytes, so an unsigned document is written whole.
    bool m_pagesRemoved = false;
    QString m_savedFilePath;      // the last file writeToURL wrote, empty before
    QString m_cacheName;          // unique per document object
    QString m_dataFilePath;       // the private file of a document made from data
    FileIdentity m_loadedFile;    // the file as it was at the last load
};
