#pragma once

#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFCrypt.h"
#include "core/document/VTQStandardSecurity.h"
#include "core/navigation/ObjectRef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
enum _VTQPDFDocumentImageMode : int32_t;

enum _VTQPDFDocumentSaveType : int32_t {
    VTQPDFDocumentSaveIncremental = 1,      // an update appended to the file the document was read from
    VTQPDFDocumentSaveFull = 2,             // a full rewrite
    VTQPDFDocumentSaveWithoutSecurity = 3,  // a full rewrite without encryption
};

// A name an import entered into the catalog's /Dests and the destination it gave it there.
struct VTQNamedDestination {
    vtq::nav::ObjectRef name;
    vtq::nav::ObjectRef dest;
};

// The engine's object for one PDF document: the owner of a MuPDF document plus the engine's
// per-document state. Used only from the kit's engine queue.
class VTQPDFDocument {
public:
    VTQPDFDocument();
    ~VTQPDFDocument();
    VTQPDFDocument(const VTQPDFDocument&) = delete;
    VTQPDFDocument& operator=(const VTQPDFDocument&) = delete;

    // Null before a successful create or load.
    pdf_document* GetDocument() const { return m_document; }

    bool CreateNewDocument();
    // 0 success, 1 unknown, 2 file not found, 3 not a PDF or damaged beyond repair,
    // 4 password required or wrong, 5 unsupported security handler, 6 page or content error.
    // A file in which no page can be found is damaged (3), never an empty document.
    int LoadDocument(const char* path, const char* password);
    // How many MuPDF documents the loads of this process have opened: a debug counter that
    // shows how often one user action parses a file.
    static uint64_t OpenCount();

    // Set by the load and unchanged afterwards: readable from any thread once the load returned.
    bool IsLocked() const { return m_locked != 0; }
    bool IsEncrypted() const { return m_encrypted != 0; }

    // --- passwords, permissions, information, saving and encryption ---

    // The same as the path variant over a caller's source; the caller keeps the record and
    // its data alive while the document exists. No entry in the table of source paths.
    int LoadDocument(FPDF_FILEACCESS* access, const char* password);

    // The password the document was opened with; empty when none; null without a loaded document.
    const char* GetPassword() const;
    // True without a document or without encryption. Otherwise true only for the owner password,
    // which then counts as an owner unlock. Checked by the engine itself: the open document's
    // key is never touched. (True without a document is no unlock: callers must not read it as one.)
    bool CheckOwnerPassword(const char* password);
    bool CheckOwnerUnlocked() const;
    // Whether `password` is the owner password; never changes the unlock state.
    bool CheckPassword(const char* password, bool unused) const;

    // 0 unrestricted (or no document), 1 restricted, 2 restricted but unlocked by the owner.
    int GetPermissions() const;
    _VTQPDFDocumentPermissionsInfo GetPermissionsInfo() const;
    // 0 certificate security, 1 password security, 2 none or another filter.
    int GetEncryptCategory() const;
    _VTQPDFDocumentEncryptAlgo GetEncryptAlgorithm() const;

    // The Info entry as UTF-16LE with a two-byte terminator; returns the bytes needed and copies
    // only when `length` is enough.
    unsigned long GetInfo(const char* key, void* buffer, unsigned long length) const;
    bool SetInfo(const char* key, const unsigned short* text, int count);
    // Marks the document as changed at the given time: ModDate in the information dictionary
    // (made where the file has none) and, where the catalogue holds XMP, its xmp:ModifyDate and
    // xmp:MetadataDate. `pdfDate` is a PDF date, `xmpDate` an ISO 8601 one.
    bool SetModificationDate(const std::string& pdfDate, const std::string& xmpDate);
    int GetMajorVersion() const;
    int GetMinorVersion() const;
    bool HasRepaired() const;

    // Saving. A full rewrite onto an existing file goes through a temporary file in the same
    // folder that replaces it only when complete; an update is appended only when the file on
    // disk is still the one it is based on, and taken back when the write fails.
    bool SaveAsCopy(const char* path, _VTQPDFDocumentSaveType type, int fontSubset);
    bool SaveAsCopy(FPDF_FILEWRITE* sink, _VTQPDFDocumentSaveType type, int fontSubset);
    void FontSubset();
    bool CanSaveIncrementally() const;
    // Another file that keeps what the source holds: the source's bytes as they are, then the
    // update an incremental save would append to them (nothing more when nothing changed). The
    // signatures of the source stay valid in it. False when no update can be made on the source
    // (CanSaveIncrementally) or the source cannot be read; the document's record of its own
    // file stays as it is, since the copy is another file.
    bool SaveUpdatedCopy(FPDF_FILEWRITE* sink, int fontSubset);
    // The source's bytes as they are and nothing else, on the same terms: what a copy of a
    // document nobody changed is, whatever the engine made of it on reading.
    bool SaveSourceCopy(FPDF_FILEWRITE* sink);
    // The update an incremental save would append to the source file, with object `signatureNum`
    // printed as the signature dictionary being signed (VTQPDFCreator::SetSignatureDict). Gives
    // the source's size and the file offset of the dictionary's /ByteRange; the document's record
    // of its file stays as it is, since the update goes to another file.
    bool SaveSignatureUpdate(FPDF_FILEWRITE* sink, int signatureNum, int64_t contentsBytes, int64_t* baseSize,
                             int64_t* byteRangeOffset);
    // Content was removed for good (a redaction): from now on only a full rewrite is written,
    // since an update appended to the old bytes would keep what was removed in the file.
    void RequireFullSave() { m_fullSaveOnly = true; }
    // A full rewrite packs its objects into object streams even when the document read none
    // (a document made from pages of packed files stays as lean as they were).
    void PackObjects() { m_packObjects = true; }
    const std::vector<std::string>& GetSubsetResult() const { return m_subsetResult; }

    // Whether the document holds a change since it was read: an object made, deleted or changed,
    // unless it holds again what was read and no update carried it (every edit of it undone).
    // A save keeps the mark: the document still differs from what was read.
    bool isDirty();

    // Encryption settings of the next save; none changes the open document.
    void SetUserPassword(const char* password);
    void SetOwnerPassword(const char* password);
    // Forgets both passwords, so later saves write no new encryption.
    void ClearPasswords();
    void SetEncryptAlgorithm(_VTQPDFDocumentEncryptAlgo algorithm);
    void SetEncryptType(_VTQPDFDocumentEncryptType type);
    void SetEncryptMetadata(bool encrypt);
    void SetPermissionsInfo(const _VTQPDFDocumentPermissionsInfo& info);
    const VTQPDFCrypt& GetCrypt() const { return *m_crypt; }

    // The path the document was loaded from, if any.
    static const std::string* SourcePath(const VTQPDFDocument* document);

    // --- pages ---
    int GetPageCount() const;
    // A token that expires when this document is destroyed; pages hold it to know whether they
    // may still touch the document.
    std::weak_ptr<void> GetPageLifeToken() const { return m_pageLife; }
    // Keeps a page's dictionary for the page until it gives it back (ReleasePageDict) or this
    // document goes, whichever comes first: the document may drop a dictionary the page tree no
    // longer holds while a page object holds it to be put back. Null in, null out.
    pdf_obj* KeepPageDict(pdf_obj* dict);
    // Gives back a dictionary KeepPageDict kept.
    void ReleasePageDict(pdf_obj* dict);
    // Pages of this document whose objects are built now (VTQPDFPage counts itself in and out).
    int PagesWithObjects() const { return m_pagesWithObjects; }
    void CountPageWithObjects(int change) { m_pagesWithObjects += change; }
    // Page operations (VTQPDFDocumentPageOperations.cpp). Indexes are 0-based; 1 success, 0 failure.
    struct _VTQ_SIZE GetPageSize(int index) const;
    // GetPageSize of every page, in one walk of the page tree.
    std::vector<struct _VTQ_SIZE> GetPageSizes() const;
    // The page's label as UTF-16LE with a terminator, copied when `length` (bytes) is enough;
    // returns the bytes needed, 0 when the page has no label.
    unsigned long GetPageLabel(int index, void* buffer, unsigned long length) const;
    // -1 when the page's dictionary is not in this document's page tree.
    int GetPageIndex(class VTQPDFPage* page) const;
    int RemovePage(int index);
    int InsertPage(int index, struct _VTQ_SIZE size);
    // A page showing a JPEG image; on failure no page is added.
    int InsertPageWithImage(int index, struct _VTQ_SIZE size, const char* imagePath, enum _VTQPDFDocumentImageMode mode);
    int InsertPageWithImage(int index, struct _VTQ_SIZE size, FPDF_FILEACCESS* image, enum _VTQPDFDocumentImageMode mode);
    int InsertPageWithImage(int index, struct _VTQ_SIZE size, const char* imagePath, const char* smaskPath,
                            enum _VTQPDFDocumentImageMode mode);
    int InsertPageWithImage(int index, struct _VTQ_SIZE size, struct VTQBitmap* image, struct VTQBitmap* smask,
                            enum _VTQPDFDocumentImageMode mode);
    int AddImageToPage(int index, const char* imagePath, const char* smaskPath, struct _VTQ_RECT rect, float rotation,
                       enum _VTQPDFDocumentImageMode mode);
    int AddImageToPage(int index, struct VTQBitmap* image, struct VTQBitmap* smask, struct _VTQ_RECT rect,
                       float rotation, enum _VTQPDFDocumentImageMode mode);
    // Pages of another document (a 1-based range such as "1,3,5-7"; null for all) at `index`.
    // The names of destinations it enters into the catalog's /Dests are appended to `entered`.
    int ImportPages(VTQPDFDocument* source, const char* range, int index,
                    std::vector<VTQNamedDestination>* entered = nullptr);
    // Imports from `source` until EndImportRun read what they carry of it (its named
    // destinations) once: for pages inserted one at a time. The source must not change meanwhile.
    // A link of an imported page leading to a page of the source that a later import of the run
    // brings leads to that copy; the links whose page no import brought leave their pages when
    // the run ends, and EndImportRun gives the indexes of those pages.
    void BeginImportRun(VTQPDFDocument* source);
    std::vector<int> EndImportRun();
    int MovePage(int from, int to);
    // The outline items, named destinations and the links and go-to actions of annotations that
    // lead to the page at `from` lead to the page at `to` instead, each keeping its view: for a
    // page that takes another's place. 1 when done (none leading there included), 0 on failure.
    int RedirectPageDestinations(int from, int to);
    // Both pages change places, or (on failure) neither does.
    int ExchangePage(int first, int second);
    // A copy of the page that is not in the page tree yet; owned by the caller.
    class VTQPDFPage* CopyPage(int index);
    // Puts a page of this document into the page tree; a page already in the tree is copied.
    int AddPage(int index, class VTQPDFPage* page);

    // --- actions, destinations, outline and bookmarks ---
    // The catalog's /Outlines; an empty handle when there is none.
    class VTQPDFOutline GetOutlineRoot();
    // Null removes the outline; a handle on a direct dictionary is refused.
    bool SetOutlineRoot(class VTQPDFOutline* outline);
    // A new empty outline dictionary that replaces the catalog's /Outlines.
    class VTQPDFOutline NewOutlineRoot();
    // Page bookmarks, kept below a hidden first item of the outline; newest first.
    std::vector<class VTQPDFBookmark> GetBookmarks();
    class VTQPDFBookmark AddBookmark(int pageIndex);
    bool RemoveBookmark(int pageIndex);
    // Links again the bookmarks `lost` that the list no longer holds, each after the nearest one
    // before it in `order` (the list as it was, holding them) that the list holds: they are back
    // in their places. One whose page is no longer in the document stays out. False when none
    // went back.
    bool PutBackBookmarks(const std::vector<class VTQPDFBookmark>& order, const std::vector<class VTQPDFBookmark>& lost);
    // Takes the names out of the catalog's /Dests where each still has the destination the import
    // gave it (a /Dests left empty goes too); false when none was there.
    bool RemoveNamedDestinations(const std::vector<VTQNamedDestination>& names);
    // Enters the names taken out again, each where no destination has its name now; false when
    // none went in.
    bool PutBackNamedDestinations(const std::vector<VTQNamedDestination>& names);

    // --- form fields and calculation ---
    // Whether the form (the catalog's /AcroForm) lists any field.
    bool HasFormFields();
    // Gathers top-level fields that share a full name as the kids of one parent field.
    bool ResetFields();
    // The value of the first top-level field whose /T is `name`: the number at its end, or the
    // text with every UTF-16 unit reduced to its low byte.
    float getFieldValue(char* name);
    std::string getFieldText(char* name);
    // UTF-8 (up to a zero byte) as UTF-16LE with a terminator; `count` is in code units.
    // Returns the bytes needed and copies only when they fit.
    static unsigned long GetWstr(const std::string& utf8, void* buffer, unsigned long count);
    // The calculation order (/CO of the form) by the fields' partial names.
    bool SetCaculateOrder(const std::vector<std::string>& names);
    std::vector<std::string> GetCaculateOrder();
    // Names of the barcode fields of the form's XFA template.
    std::vector<std::string> GetBarCodeAcroForm();
    // The engine wrote the appearance of the text or choice widget `widgetNumber`. Once it has
    // written one for every such widget of the form, the form's /NeedAppearances goes: other
    // readers then draw the fields as the engine does instead of redrawing them their own way.
    void FieldAppearanceWritten(int widgetNumber);

    // --- layers ---
    // A new document with the objects of the optional-content groups from every page: as many
    // pages as this one, of the same sizes, pages without such objects blank. Null when the list
    // is empty or nothing was exported. The caller owns it; this document is not changed.
    VTQPDFDocument* ExportLayer(std::vector<pdf_obj*>& groups);

    // --- optimising and analysis ---
    // The optimised save: the optimiser runs on a copy of the document made for the run, so the
    // open document, its outline, fonts and objects stay as they are. False when the run was
    // cancelled (nothing is written then) or the write failed; the file at `path` is replaced
    // only by a finished output. What is written is never larger than the document's source:
    // when the optimised file would be, the source goes out as it was (OptimizeKeptSource).
    bool OptimizeSaveAsCopy(const char* path, int unused);
    bool OptimizeSaveAsCopy(FPDF_FILEWRITE* sink, int unused);
    // True when the last optimised save wrote the source unchanged, because the optimised file
    // would have been larger than it.
    bool OptimizeKeptSource() const;
    bool GetOptimizeOptions(struct OPT_OPTIMIZE& options) const;
    bool SetOptimizeOptions(const struct OPT_OPTIMIZE& options);
    // Asks a running optimised save to stop before its next page; it then writes nothing. The
    // flag is atomic, so this may be called from the run's own progress function.
    void CancelOptimize();

    // Writes every image of the pages (or of the listed pages) to `folder`, named by `name`
    // (page index, index among the page's images written, images written before) or
    // "img-%04d": an image stored as a JPEG as its own bytes (".jpg"), any other as PNG (".png");
    // returns the number written. May be cancelled from another thread.
    using ImageNameCallback = std::string (*)(int pageIndex, int imageOnPage, int writtenBefore);
    int ExtractImage(const char* folder, ImageNameCallback name);
    int ExtractImage(const char* folder, const std::vector<int>& pages, ImageNameCallback name);
    void CancelExtractImage();
    // True when every page shows only images covering at least half of it (no pages: true).
    bool IsImageDoc();
    // Total encoded size of the image data the pages draw, each use counted.
    uint32_t GetImageSize();
    // A range text such as "1-3, 5" as page indices counting from 0; empty text lists page
    // numbers 1 to the page count; any fault gives an empty list.
    std::vector<uint32_t> GetPageNumbers(const std::string& range);
    // The standard the XMP metadata declares.
    struct PDFStandardType GetDocStandardType() const;
    int SetLanguage(const char* utf8);
    std::string GetLanguage() const;
    int GetAttachmentCount() const;
    // For each subtype (a name without the slash, "Widget"), the index of the first page whose
    // /Annots holds an annotation of it, -1 when none does; read from the page dictionaries
    // alone, in one walk of the page tree that stops once every subtype is found.
    std::vector<int> FirstPagesWithAnnotSubtypes(const std::vector<std::string>& subtypes) const;
    // Adds one page, at the smallest listed index, that shows the listed pages side by side;
    // the listed pages stay.
    void MergePage(std::vector<int> pages);
    // The listed pages stacked top to bottom, each centred, at `scale` pixels per point, in a
    // new BGRA bitmap the caller owns; null when it would need more than `byteLimit` bytes.
    struct VTQBitmap* GetMergeImage(const std::vector<int>& pages, uint32_t byteLimit, int scale, int flags);
    // The size of that picture; false when no listed page exists or the size is out of range.
    bool GetMergeImageSize(const std::vector<int>& pages, int scale, int* width, int* height);
    // Draws that picture into a 24- or 32-bit bitmap of its size, over what the bitmap holds; an
    // opaque bitmap is drawn into directly. False for a bitmap of another size.
    bool DrawMergeImage(const std::vector<int>& pages, int scale, int flags, struct VTQBitmap* target);
    // Hands the GPU callback to the process-wide holder.
    static void SetGPUCallback(struct _GPUCallbackObject object);
    // Cuts the complete font program `data` down to the characters that text in the font whose
    // /BaseFont is `name` shows (page content, annotation and field appearances) and embeds it
    // for that font. Nothing happens without a document, data or name.
    void CropDoc(const unsigned char* data, unsigned int size, const char* name);
    // Hands the host's document-font record to the font mapper while the engine runs.
    static void SetCallBackFont(struct _VTQDOCFONT_CALLBACK* record);

    // --- exchange with XFDF (format 1) and FDF (any other format), through files ---
    // The second string of each is not used.
    bool ExprotAnnotaitons(const char* path, const char* workFolder, int format);
    bool ImportAnnotaitons(const char* path, const char* workFolder, int format);
    bool ExportWidgets(const char* path, const char* workFolder, std::wstring fileName, int format);
    bool ImportWidgets(const char* path, const char* workFolder, int format);
    // Every custom widget when `names` is empty, else those of the listed partial names.
    bool ExprotCustomWidgets(const char* path, const char* workFolder, std::vector<const char*> names, int format);
    bool ImportCustomWidgets(const char* path, const char* workFolder, const char* fontPath, const char* fontName,
                             int format);

private:
    pdf_document* m_document = nullptr;
    int m_pagesWithObjects = 0;
    int32_t m_encrypted = 0;
    int32_t m_locked = 0;

    // --- state of saving and encryption ---
    int finishLoad(pdf_document* opened, const char* password);
    bool saveToSink(FPDF_FILEWRITE* sink, int type, int64_t* baseSize, int64_t* baseStartxref,
                    int64_t* xrefPosition, std::map<int, std::string>* carried);
    bool appendUpdate(const std::string& path);
    // Hands the bytes an update would be based on to `sink` and says where they end.
    bool copySource(FPDF_FILEWRITE* sink, int64_t* size, int64_t* startxref, bool* isStream);
    bool rewriteFile(const std::string& path, int type);
    bool diskBase(const std::string& path, int64_t* size, int64_t* startxref, bool* isStream) const;
    bool updateBase(int64_t* size, int64_t* startxref, bool* isStream) const;
    // The objects that the updates of the file an update based at `baseSize` is appended to carry.
    std::map<int, std::string> objectsInUpdates(int64_t baseSize) const;
    pdf_obj* encryptDictionary() const;
    std::string firstId() const;

    std::unique_ptr<VTQPDFCrypt> m_crypt;
    std::unique_ptr<class VTQSourceDestinations> m_importRun;
    std::vector<std::string> m_subsetResult;
    bool m_created = false;
    bool m_ownerUnlocked = false;
    bool m_sourceReplaced = false;  // the source file was rewritten: no more updates against it
    bool m_fullSaveOnly = false;
    bool m_packObjects = false;
    std::string m_password;
    VTQSecurity m_sourceSecurity;
    // What the engine knows of the source file on disk: the size and last cross-reference offset
    // an update is based on, and a fingerprint of its first bytes.
    int64_t m_loadedSize = 0;
    int64_t m_baseSize = 0;
    int64_t m_baseStartxref = 0;
    bool m_baseXrefIsStream = false;
    std::string m_headPrint;
    std::string m_tailPrint;  // the bytes before the end of the loaded file
    std::string m_sourceBytes;  // the data of a load through a file-access record
    // The last update handed to a sink: when the caller appended it to the source file, the
    // next update is based on the file it made.
    int64_t m_sinkBase = -1;
    int64_t m_sinkBytes = 0;
    int64_t m_sinkStartxref = 0;
    // The objects carried by the updates appended to the source file, and by the last one handed
    // to a sink, with what the last of them wrote (VTQPDFCreator::UpdatedObjects): the file holds
    // them otherwise than it was read.
    std::map<int, std::string> m_inUpdates;
    std::map<int, std::string> m_inSinkUpdate;

    // --- state of pages ---
    std::shared_ptr<int> m_pageLife = std::make_shared<int>(0);
    std::multiset<pdf_obj*> m_keptPageDicts;  // of KeepPageDict, one entry a keep
    std::mutex m_keptPageDictsLock;            // pages are made on workers' contexts too

    // --- state of navigation and forms ---
    std::set<int> m_fieldAppearancesWritten;  // widgets whose appearance the engine wrote
    size_t m_formWidgetsSeen = 0;              // text and choice widgets of the form when last counted

    // --- state of optimising and analysis ---
    static std::shared_ptr<struct VTQOptimizeState> makeOptimizeState();
    bool snapshot(std::string& bytes);
    // The optimised copy into `sink`; with `whole`, handed over only once it is complete.
    bool optimizeInto(FPDF_FILEWRITE* sink);
    std::shared_ptr<struct VTQOptimizeState> m_optimizeState = makeOptimizeState();
};
