#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

struct _VTQ_RECT;
class TPDFAnnotation;
class TPDFDocument;
class TPDFPageState;
class TPDFSelection;
class VTQPDFEditContentSnapshot;
class VTQPDFEditPage;
class VTQPDFPage;
class VTQPDFTextPage;
struct _VTQ_EDITPAGE_CALLBACK;
struct TPDFFormPlaces;
class VTQPDFTextPageFind;

namespace orlo {
class PDFPage;
}

inline constexpr char TPDFPageDidLoadAnnotationNotification[] = "TPDFPageDidLoadAnnotationNotification";
inline constexpr char TPDFPageDidAddAnnotationNotification[] = "TPDFPageDidAddAnnotationNotification";
inline constexpr char TPDFPageDidRemoveAnnotationNotification[] = "TPDFPageDidRemoveAnnotationNotification";
// Object: the page whose engine edit page asked for its user interface to be brought up to date.
inline constexpr char TPDFPageDidFindSearchChangeNotification[] = "TPDFPageDidFindSearchChangeNotification";

// TPDFDisplayBox: 0 MediaBox, 1 CropBox, 2 BleedBox, 3 TrimBox, 4 ArtBox, -1 the page bounds,
// -2 the content crop once computed (else the page bounds).
using TPDFDisplayBox = int64_t;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxMediaBox = 0;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxCropBox = 1;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxBleedBox = 2;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxTrimBox = 3;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxArtBox = 4;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxPageBounds = -1;
inline constexpr TPDFDisplayBox kTPDFDisplayBoxContentCrop = -2;

// What a page drawing draws: the fill before the page (none: opaque white), the engine's dark
// rendering over black (the fill is then ignored), the page without its text, and annotations.
struct TPDFPageDrawOptions {
    std::optional<QColor> backgroundColor;
    bool darkMode = false;
    bool noText = false;
    bool drawAnnotation = false;
};

// The options of renderPageOfRect: `scale` is the size the rectangle is measured at, `renderZoom`
// the pixel density of the result (limited to 1 ... 6).
struct TPDFPageDrawRectOptions {
    bool isDrawDrakMode = false;
    bool isDrawAnnot = false;
    std::optional<QColor> backgroundColor;
    double scale = 1;
    double renderZoom = 1;
};

// A character range of a page: (location, length); location kTPDFNotFound marks no range.
struct TPDFRange {
    uint64_t location = 0;
    uint64_t length = 0;
    bool operator==(const TPDFRange&) const = default;
};
inline constexpr uint64_t kTPDFNotFound = static_cast<uint64_t>(INT64_MAX);

// One page of a TPDFDocument. It refers to its document without owning it: a page that outlives
// its document answers neutral values. Page space is PDF points, y up, unrotated.
class TPDFPage : public std::enable_shared_from_this<TPDFPage> {
public:
    TPDFPage();
    virtual ~TPDFPage();
    TPDFPage(const TPDFPage&) = delete;
    TPDFPage& operator=(const TPDFPage&) = delete;

    // Two-phase construction: the document's page class, then its load of page `index`.
    static std::shared_ptr<TPDFPage> create(const std::shared_ptr<TPDFDocument>& document, uint64_t index);
    virtual void initWithDocument(const std::shared_ptr<TPDFDocument>& document, uint64_t index);

    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }
    // Called by the document's teardown, on the engine queue: page engine objects go before
    // the engine document.
    virtual void releaseEngineObjects();
    // Nothing but its document holds the page or one of its annotations, nothing of it is being
    // edited, and it lists links only (or nothing): a page made again from the file is the same
    // page to everyone, so the document may let this one go. Main thread.
    virtual bool canBeLetGo() const;
    // Gives back the engine objects and the annotation list of a page let go. Engine queue.
    void letGoOnEngine();
    // The engine page; use it only on the engine queue.
    VTQPDFPage* page() const { return m_page; }
    bool hasEnginePage() const { return m_page != nullptr; }
    // The same page in the document's platform page list. Safe from any thread: a picture
    // worker may find it while the GUI thread asks too.
    std::shared_ptr<orlo::PDFPage> pdfPage() const;
    // A platform page read after the page's last content edit: it shows the page again.
    void setPdfPage(const std::shared_ptr<orlo::PDFPage>& page)
    {
        const std::lock_guard lock(m_pdfPageLock);
        m_pdfPage = page;
        m_pdfPageBehind = false;
    }
    // Whether the platform page still draws what the engine page holds. Content editing changes
    // the engine page only; the platform's copy keeps the content it was read with (a deleted
    // picture, text as it was) until a copy read afterwards is set, and drawings of the page
    // (tiles, previews, thumbnails) come from the engine meanwhile.
    bool isPdfPageCurrent() const { return !m_pdfPageBehind.load(); }

    // Stops every drawing of the page now under way (each drawing clears it when it starts).
    void cancelDrawImage() { m_isCancelDrawImage = true; }
    bool isCancelDrawImage() const { return m_isCancelDrawImage; }
    void setIsCancelDrawImage(bool cancel) { m_isCancelDrawImage = cancel; }
    bool isEdited() const { return m_isEdited; }
    bool isHaveCommitEditing() const { return m_isHaveCommitEditing; }
    void setIsHaveCommitEditing(bool committed) { m_isHaveCommitEditing = committed; }

    // --- content editing ---
    // The page's engine edit page, owned by the page; null while the page is not being edited.
    // Use it only on the engine queue.
    VTQPDFEditPage* editPage() const { return m_editPage; }
    // Opens the edit page once: the content is analysed into text, image and path areas, the
    // engine's update requests become TPDFPageDidFindSearchChangeNotification, and the page is
    // marked unedited. A page being edited is left alone.
    void beginEditing();
    // Writes the edit page's areas into the page content; the page then counts as committed.
    void commitEditing();
    // Drops what was not committed: endEditing, then beginEditing.
    void discardEditing();
    // Closes the edit page (its areas and copy records go with it). An edited page then keeps
    // what was committed, or is read again from the document; its annotations are reloaded.
    void endEditing();
    void setIsEdited(bool edited)
    {
        m_isEdited = edited;
        if (edited)
            m_pdfPageBehind = true;
    }
    // Destroys the edit page, nothing else.
    void editPageRelease();
    // What the page drew and carried when the first edit page of the editing session was made
    // for it, before any edit: an editing session can be undone as one step. Handed over once;
    // null when no edit page was made since the last take or forget.
    std::shared_ptr<TPDFPageState> takeStateBeforeEditing();
    void forgetStateBeforeEditing() { takeStateBeforeEditing(); }
    // A new edit page over the page, analysed and begun like beginEditing's. An unrotated page
    // keeps it as its editPage (a page being edited returns the one it has); a turned page does
    // not, and the one made here lives only until the next call or the engine page's release.
    // Null without an engine page. Use the result only on the engine queue.
    VTQPDFEditPage* initEditPage();
    // Burns the page's redaction marks into its content (covered text, paths, pictures and
    // annotations go); on a change the text page is dropped and the annotations read again.
    // The page as it stood before, for restoreState; null when nothing changed.
    std::shared_ptr<TPDFPageState> applyRedactions();
    // What the page draws and carries now, for restoreState after a rewrite made elsewhere
    // (a document mark stamped into the content); null without an engine page.
    std::shared_ptr<TPDFPageState> currentState();
    // Puts back what the page drew and carried when `state` was taken (undoing a rewrite such
    // as applyRedactions); the page is read again. False, changing nothing, when it cannot be.
    bool restoreState(const TPDFPageState& state);
    // The matches of the string in the page's editing model, in the engine's order; the page is
    // opened for editing when it was not (its matches then say so). None without engine page.
    std::vector<std::shared_ptr<TPDFSelection>> findEditString(const QString& string, uint64_t options);

    // A page object over a detached engine copy of this page (its own page dictionary, in no
    // page list yet), with this page's rotation, a copy of its platform page and the same
    // document; TPDFDocument::insertPageObject puts it in. None without document or engine page.
    std::shared_ptr<TPDFPage> copy() const;

    // The page's index in its document's page list, as the engine finds it; 0 without document
    // or engine page, UINT64_MAX for a page in no list (a copy not inserted, a removed page).
    uint64_t pageIndexInteger() const;
    // The page's place in its document's page objects (TPDFDocument::indexForPage); 0 without
    // a document.
    uint64_t pageIndex() const;
    // The page's label from the document's page-label tree; none when the page has none.
    std::optional<QString> label() const;

    int64_t rotation() const { return m_rotation; }
    // Any angle; the engine keeps it in quarter turns. Marks the document changed.
    void setRotation(int64_t degrees);

    // Zero values without an engine page.
    QRectF boundsForBox(TPDFDisplayBox box) const;
    void setBoundsForBox(const QRectF& bounds, TPDFDisplayBox box);
    QRectF bounds() const;
    QSizeF size() const;
    // The box of what the page shows, computed once.
    QRectF cropBounds();
    bool flagCropBounds() const { return m_flagCropBounds; }
    void setCropBounds(const QRectF& bounds) { m_cropBounds = bounds; }
    QSizeF cropSize() const;

    // --- annotations ---
    // While one lives on a thread, the pages made there read their lists without telling each
    // annotation: a load off the main thread tells them when it installs the pages. Without
    // one, a load on another thread tells each annotation on the main queue.
    class SilentAnnotationLoad {
    public:
        SilentAnnotationLoad();
        ~SilentAnnotationLoad();
        SilentAnnotationLoad(const SilentAnnotationLoad&) = delete;
        SilentAnnotationLoad& operator=(const SilentAnnotationLoad&) = delete;
        static bool active();
    };
    // Absent until first loaded; every change replaces the whole list.
    const std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>>& annotations() const { return m_annotations; }
    void setAnnotations(std::vector<std::shared_ptr<TPDFAnnotation>> annotations) { m_annotations = std::move(annotations); }
    // A new object for that entry of the page's annotation array; none for entries without one.
    // An unbound `reuse` of the entry's kind is bound to it instead of a new object.
    std::shared_ptr<TPDFAnnotation> annotationAtIndex(int64_t index, const std::shared_ptr<TPDFAnnotation>& reuse = nullptr);
    void reloadAnnotations();
    // Where a removal took an annotation from: its place in the page's list (-1 for one the
    // page did not list, a reply) and, for it and the replies and pop-ups that went with it,
    // the index each had in the page's annotation array with the object number it referred to.
    struct AnnotationPlaces {
        int64_t listIndex = -1;
        std::vector<std::pair<int, int>> entries;
        std::shared_ptr<const TPDFFormPlaces> form;  // where a widget stood in its field and the form
    };
    struct RemovedAnnotation {
        std::shared_ptr<TPDFAnnotation> annotation;
        AnnotationPlaces places;
    };
    // All take their own reference: the caller may pass an entry of the list they replace.
    void addAnnotation(std::shared_ptr<TPDFAnnotation> annotation);
    // Takes the annotation off the page with its replies and pop-up; where they stood, nothing
    // when nothing was removed.
    std::optional<AnnotationPlaces> removeAnnotation(std::shared_ptr<TPDFAnnotation> annotation);
    // Removes the comments (not form fields, links, signatures or drawn signatures) one after
    // the other, and answers them in that order.
    std::vector<RemovedAnnotation> removeAllAnnotations();
    // Undoes a removal: the annotation, its replies and pop-up go back where they stood, their
    // dictionaries as they were (dates, author and appearance untouched). Removals are undone
    // last one first to give the page its former order. False when it was not put back.
    bool restoreAnnotation(std::shared_ptr<TPDFAnnotation> annotation, const AnnotationPlaces& places);
    // The annotation's place in the list, its stacking order (later is on top); -1 when it is
    // not listed.
    int64_t getHierarchyIndexWithAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation) const;
    // Moves the annotation to that place of the list, and its /Annots entry with it, so that
    // replies and pop-ups stay as they are; false when it is not listed or the place is past the
    // end. Marks the document changed.
    bool moveAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t index);
    // Moves the annotation to that place of its own page's list (a place past the end is the
    // top); false for a negative place or an annotation on no page. Marks the document changed.
    bool moveHierarchyWithAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t index);
    // Writes `string` as invisible text over `rect` (page space, y up) in `font`, else in
    // Helvetica-Oblique at 10 points, so that search and copy find it while the page looks the
    // same. False for an empty rectangle, or when nothing could be written.
    bool addStringBounds(const QRectF& rect, const QString& string, const std::optional<QFont>& font = std::nullopt);
    // The page's form-field widgets in the order Tab visits them: by the page's /Tabs (rows from
    // the top, or columns from the left), else in the order the page lists them. Loads the
    // annotations when they are not yet.
    std::vector<std::shared_ptr<class TPDFWidgetAnnotation>> widgetsInTabOrder();
    // The annotation drawn on top at the point (page space).
    std::shared_ptr<TPDFAnnotation> annotationAtPoint(const QPointF& point);
    bool annotation(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& point);
    // Whether the point lies within 15 units beside the segment (not past its ends).
    static bool lineContainsPoint(const QPointF& point, const QPointF& start, const QPointF& end);
    // Editable text fields, top to bottom, then left to right.
    std::vector<std::shared_ptr<TPDFAnnotation>> textWidgets() const;
    void refreshModifiedState();

    QTransform transform() const { return transformForBox(kTPDFDisplayBoxPageBounds); }
    // Applies transformForBox(box) before the painter's own transform.
    void transformContext(QPainter* context, TPDFDisplayBox box) const;

    // Whether the engine finds the page a scanned picture; false without an engine page.
    bool isImagePage();
    // The object number of the page dictionary; -1 without an engine page.
    int64_t getPageObjNum() const;
    // Removes what lies under `rect` (page space) from the page for good, leaving no mark:
    // characters, pixels, objects wholly inside and the annotations and fields over it; paths
    // partly under it stay whole. False without an engine page, for an empty rectangle, or when
    // something under it cannot be removed (the page then stays as it was). Marks the document
    // changed.
    bool erasureRedactFromRect(const QRectF& rect);
    // Joins the other page (of the same document) onto the right of this one: its content and
    // copies of its annotations move over, and all five boxes of this page grow to hold both.
    // The other page stays. Marks the document changed.
    bool CombinePageWithPage(const std::shared_ptr<TPDFPage>& other);
    QTransform transformForBox(TPDFDisplayBox box) const;
    QTransform transformForBox(TPDFDisplayBox box, const QRectF& rect) const;
    QPointF convertPointFromPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const;
    QRectF convertRectFromPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const;
    QPointF convertPointToPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const;
    QRectF convertRectToPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const;

    // The two transforms over a box (left, bottom, width, height) and a rotation in degrees:
    // page space into the rotated box, and page space into `rect` flipped so that the page's
    // top lies on the rectangle's minimum y.
    static QTransform rotatedBoxTransform(const QRectF& box, int64_t rotation);
    static QTransform boxInRectTransform(const QRectF& box, int64_t rotation, const QRectF& rect);

    // --- drawing ---
    // Draws the part of the page inside the painter's clip (all of the device when unclipped),
    // one bitmap pixel per device pixel. The painter's user space is the page as shown, in
    // points, y down from the top left of `box`.
    void drawWithBox(TPDFDisplayBox box, QPainter* context, const TPDFPageDrawOptions& options);
    void drawWithBox(TPDFDisplayBox box, QPainter* context) { drawWithBox(box, context, TPDFPageDrawOptions{}); }
    void drawEditWithBox(TPDFDisplayBox box, QPainter* context)
    {
        TPDFPageDrawOptions options;
        options.drawAnnotation = true;
        drawWithBox(box, context, options);
    }
    // The same drawings of the page being edited: its edit page with every area (made with
    // initEditPage when the page has none).
    void drawEditWithBox(TPDFDisplayBox box, QPainter* context, const TPDFPageDrawOptions& options)
    {
        drawBoxInContext(box, context, options, true);
    }
    void drawEditWithBox(TPDFDisplayBox box, const QRectF& rect, double scaleFactor, const TPDFPageDrawOptions& options,
                         std::function<void(const QImage&)> completion)
    {
        drawBoxRegion(box, rect, scaleFactor, options, std::move(completion), true);
    }
    // The whole box of the page itself (not its edit page), turned by the page rotation, at
    // scale x the screen's backing scale, one point a pixel; the handler runs on the main queue,
    // at once with a null image without an engine page.
    void drawEditImageWithBox(TPDFDisplayBox box, double scale, const TPDFPageDrawOptions& options,
                              std::function<void(const QImage&)> handler);
    // The rectangle (page display space, y up) at `scaleFactor` pixels per point, drawn on the
    // engine queue; the completion runs on the main queue, with a null image when the drawing
    // was cancelled or could not be made.
    void drawWithBox(TPDFDisplayBox box, const QRectF& rect, double scaleFactor, const TPDFPageDrawOptions& options,
                     std::function<void(const QImage&)> completion);
    using ImageHandler = std::function<void(const QImage&)>;
    // The whole box, turned by the page rotation, at scale × the screen's backing scale.
    void drawImageWithBox(TPDFDisplayBox box, double scale, const std::optional<QColor>& backgroundColor,
                          bool darkMode, ImageHandler handler);
    // One tile of the box; `clip` is in the box's own top-down points.
    void drawTiledImageWithBox(TPDFDisplayBox box, const QRectF& clip, double scale,
                               const std::optional<QColor>& backgroundColor, bool darkMode, ImageHandler handler);
    // Synchronous; the result is also kept as the page's thumbnail. `rect` is measured from the
    // page's top left at `options.scale`.
    QImage renderPageOfRect(const QRectF& rect, const TPDFPageDrawRectOptions& options);
    // Red, green and blue each at most 0.01; alpha is not looked at.
    static bool isColorBlack(const std::optional<QColor>& color);
    // The placement of a box in a rendered bitmap, as the engine's matrix over the page shown
    // top-down: scale (sx, sy) and the region's top-left pixel (ox, oy). `imageForm` puts the
    // box's top-left corner at the image's; otherwise the box's lower-left lands at the origin
    // of the page-high area.
    static QTransform placementMatrix(bool imageForm, TPDFDisplayBox box, int64_t rotation, const QRectF& boxRect,
                                      const QRectF& pageBounds, double sx, double sy, double ox, double oy);

    // --- thumbnails ---
    // A size asked for past 40 million pixels (a poster at a few pixels a point) is drawn at the
    // largest size within them, at the proportions asked for.
    QImage thumbnail() const;
    void setThumbnail(const QImage& image);
    QImage thumbnailOfSize(const QSizeF& size) { return nimbrakitThumbnailOfSize(size); }
    // The whole page stretched over the size, by the kit's renderer, annotations included.
    QImage nimbrakitThumbnailOfSize(const QSizeF& size);
    // The platform's drawing of the page, each axis fitted on its own.
    QImage pdfkitThumbnailOfSize(const QSizeF& size);
    void thumbnailOfSize(const QSizeF& size, bool needReset, const std::optional<QColor>& backgroundColor,
                         ImageHandler completion);
    void thumbnailOfSize(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                         const std::optional<QColor>& backgroundColor, ImageHandler completion);
    // As thumbnailOfSize, with the annotations the page view shows drawn over the page by the
    // engine (not those hidden or not to be viewed, nor pop-ups and reply notes; highlights
    // multiplied): the pictures of pages people look at (the side pane, the organiser). The
    // pictures the app reads a page's content from (recognition, enhancement, extraction,
    // comparison) leave them out, as the annotations stay annotations beside them.
    void shownThumbnailOfSize(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                              const std::optional<QColor>& backgroundColor, ImageHandler completion);
    // A black background goes to the kit's renderer in dark mode, with the page's cache; any
    // other to the platform renderer, which answers on the calling thread; a page that draws
    // nothing (let go of, or without a platform page) answers a null image.
    void pdfkitThumhnailOfSize(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                               const std::optional<QColor>& backgroundColor, ImageHandler completion);
    // The engine's drawing of the box, as the platform's thumbnails draw it; with `annotations`,
    // those shownThumbnailOfSize draws over it.
    QImage engineImage(TPDFDisplayBox box, const QSizeF& size, const QColor& background, bool annotations = false);
    // From the cache unless `needReset`; otherwise drawn on the engine queue and kept.
    void nimbrakitThumhnailOfSize(const QSizeF& size, bool needReset, const std::optional<QColor>& backgroundColor,
                                  ImageHandler completion);

    // --- text ---
    // The engine text page, built on first use; use it only on the engine queue. Kit pages keep
    // a bounded number of text pages, the least recently used going first: the pointer holds
    // until another page's text page is built, so reading through withTextPage is safer.
    VTQPDFTextPage* textPage();
    // Runs `read` on the engine queue with the page's text page, built when missing; the text
    // page is not given up while `read` runs. False without an engine page.
    bool withTextPage(const std::function<void(VTQPDFTextPage&)>& read);
    // Runs `read` on the engine queue with the engine page, its content parsed; the page counts
    // as used among the pages that keep text pages, and its objects stay while `read` runs.
    // False without an engine page.
    bool withPageObjects(const std::function<void(VTQPDFPage&)>& read);
    // Drops the text page; the next request builds it from the page's content as it is then.
    void textPageRelease();
    // Gives back the text page and the parsed objects the page keeps as a recently used page
    // (not while they are read, nor objects an edit holds); they are made again when next needed.
    void releaseKeptContent();
    // After content was removed under redaction marks or an erased rectangle: the page's text
    // and its annotation list (applied marks are gone) are read anew.
    void reloadAfterRedaction();
    // Runs `read` with a text page of the page at `index` without keeping one: the loaded page's
    // own when it has one, one over its parsed objects when it has those, else one over a handle
    // made for the call; what is made is dropped after it. Engine queue only. False when the
    // page cannot be read. With `charactersOnly`, a page read for the call gives characters
    // without boxes (its text and count are the same), which is quicker for whole documents.
    static bool readTextOfPage(TPDFDocument& document, uint64_t index, const std::shared_ptr<TPDFPage>& loaded,
                               const std::function<void(VTQPDFTextPage&)>& read, bool charactersOnly = false);
    // How many engine text pages kit pages keep now: a debug counter, read by tests to see that
    // whole-document text work gives its memory back.
    static int64_t keptTextPageCount();
    // How many kit pages keep a text page (and the objects it was read from) at most; past it
    // the least recently used page not in use gives both back. At least 1.
    static void setKeptTextPageLimit(int64_t limit);
    static int64_t keptTextPageLimit();
    // The characters of the range on the text page, cut at its end; none for an empty result.
    // Engine queue.
    static std::optional<QString> stringOfTextPage(VTQPDFTextPage& text, const TPDFRange& range);
    uint64_t numberOfCharacters();
    QRectF characterBoundsAtIndex(int64_t index);
    // -1 when no character is there.
    int64_t characterIndexAtPoint(const QPointF& point);
    std::optional<QString> string();
    std::optional<QString> stringForRange(const TPDFRange& range);
    std::optional<QString> stringForLocation(uint64_t location, uint64_t length)
    {
        return stringForRange(TPDFRange{location, length});
    }
    std::optional<QString> stringForRect(const QRectF& rect);
    std::optional<QString> attributedString() { return string(); }
    std::shared_ptr<TPDFSelection> selectionForRange(const TPDFRange& range);
    std::shared_ptr<TPDFSelection> selectionForRect(const QRectF& rect);
    std::shared_ptr<TPDFSelection> selectionForWordAtPoint(const QPointF& point);
    std::shared_ptr<TPDFSelection> selectionForLineAtPoint(const QPointF& point);
    std::shared_ptr<TPDFSelection> selectionFromPoint(const QPointF& start, const QPointF& end);

    // --- search on this page ---
    // The caller owns the handle and gives it back to cancelFindString. Null for no string or
    // no text page.
    VTQPDFTextPageFind* beginFindString(const std::optional<QString>& string, uint64_t fromIndex, uint64_t options);
    // The next match with `page` as its page (this page when null); null when there is none.
    std::shared_ptr<TPDFSelection> nextFindString(VTQPDFTextPageFind* find,
                                                  const std::shared_ptr<TPDFPage>& page = nullptr);
    // The match before the current one, searching backwards (from the start index given to
    // beginFindString, the last character for an index past the end).
    std::shared_ptr<TPDFSelection> previousFindString(VTQPDFTextPageFind* find,
                                                      const std::shared_ptr<TPDFPage>& page = nullptr);
    void cancelFindString(VTQPDFTextPageFind* find);

    // The rectangle of page space that the box shows (what transformForBox places).
    QRectF displayRect(TPDFDisplayBox box) const;

protected:
    // The edit page's callback record, made once a page. Engine queue.
    void installEditCallback();
    // A new edit page over the engine page, its content analysed and saved for a later discard,
    // editing begun. Engine queue.
    VTQPDFEditPage* makeEditPage();
    std::shared_ptr<TPDFSelection> stepFind(VTQPDFTextPageFind* find, const std::shared_ptr<TPDFPage>& page, bool forward);
    // The page's index for a handle of its own; -1 when it has none.
    int64_t engineIndex() const;
    // pdfkitThumhnailOfSize, with the shown annotations over the page when `annotations`.
    void drawThumbnail(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                       const std::optional<QColor>& backgroundColor, ImageHandler completion, bool annotations);
    // The box rectangle a drawing places: boxes 0 to 4, the content crop once computed, else
    // the page bounds. Engine queue.
    _VTQ_RECT drawBoxRect(TPDFDisplayBox box) const;
    // Renders W x H pixels with the matrix; null when cancelled or nothing could be made. Engine
    // queue.
    QImage rasterize(double width, double height, const QTransform& matrix, const TPDFPageDrawOptions& options,
                     bool checkCancel, bool edited = false);
    // The two drawings of a box, of the page itself or, `edited`, of its edit page when it has one.
    void drawBoxInContext(TPDFDisplayBox box, QPainter* context, const TPDFPageDrawOptions& options, bool edited);
    void drawBoxRegion(TPDFDisplayBox box, const QRectF& rect, double scaleFactor, const TPDFPageDrawOptions& options,
                       std::function<void(const QImage&)> completion, bool edited);
    std::shared_ptr<TPDFSelection> packageLines(const std::vector<struct VTQPDFSelection>& lines,
                                                const TPDFRange& range, const std::shared_ptr<TPDFPage>& page);
    // `kept`, the objects the page showed when its annotations were these, are bound again in
    // their order as long as each entry is of its object's kind.
    std::vector<std::shared_ptr<TPDFAnnotation>> loadAnnotationList(const std::vector<std::shared_ptr<TPDFAnnotation>>& kept = {});
    // The engine's part of a load, inside one engine task: every annotation (null where one
    // cannot be read) with missing appearances made. The load then reports them on its own
    // thread and keeps those read.
    std::vector<std::shared_ptr<TPDFAnnotation>> readAnnotationsOnEngine(const std::vector<std::shared_ptr<TPDFAnnotation>>& kept = {});
    std::vector<std::shared_ptr<TPDFAnnotation>> reportLoaded(const std::vector<std::shared_ptr<TPDFAnnotation>>& read);
    void markDocumentChanged();
    // Deletes the kept text page, if any. Engine queue.
    void dropTextPage();
    // The text page, built when missing and marked most recently used; pages past the limit give
    // theirs back. Engine queue.
    VTQPDFTextPage* keepTextPage();
    // Marks the page most recently used among those that keep parsed content; pages past the
    // limit give back their text pages and objects. Engine queue.
    void touchKeptContent();
    // What an evicted page gives back: its text page, and its parsed objects unless they may
    // carry edits. Engine queue.
    void evictTextPage();

    std::weak_ptr<TPDFDocument> m_document;
    VTQPDFPage* m_page = nullptr;  // owned; deleted on the engine queue
    mutable std::shared_ptr<orlo::PDFPage> m_pdfPage;
    mutable std::mutex m_pdfPageLock;  // guards m_pdfPage only, never held while looking it up
    std::atomic<bool> m_pdfPageBehind{false};
    // bounds() as last read: every paint of the page asks for it, and each ask would wait for the
    // engine queue behind the drawing. The engine changes them only through setBoundsForBox,
    // setRotation and a page read anew, which count a change; a read begun before a change is
    // not kept.
    void forgetBounds();
    mutable std::mutex m_boundsLock;
    mutable std::optional<QRectF> m_knownBounds;
    uint64_t m_boundsChanges = 0;  // guarded by m_boundsLock
    std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> m_annotations;
    // The fields without an appearance of their own have been given one.
    bool m_appearancesMade = false;
    int64_t m_rotation = 0;
    bool m_flagCropBounds = false;
    bool m_isHaveCommitEditing = false;
    std::atomic<bool> m_isCancelDrawImage{false};
    // Serialises the submissions of region drawings.
    std::mutex m_drawLock;
    mutable std::mutex m_thumbnailLock;
    QImage m_thumbnail;
    // Owned; built and deleted on the engine queue, read from any thread.
    std::atomic<VTQPDFTextPage*> m_textPage{nullptr};
    // Readers and open finds on the text page or the objects: a page in use is never evicted.
    std::atomic<int> m_contentUses{0};
    bool m_isEdited = false;
    QRectF m_cropBounds;
    VTQPDFEditPage* m_editPage = nullptr;  // owned; made and deleted on the engine queue
    // The last edit page initEditPage made for the turned page; the same ownership.
    VTQPDFEditPage* m_unkeptEditPage = nullptr;
    // What the edit page reports through; its user data is a weak reference to this page, so
    // that a report queued to the main queue never reaches a page that is gone.
    std::unique_ptr<_VTQ_EDITPAGE_CALLBACK> m_editCallback;
    std::unique_ptr<std::weak_ptr<TPDFPage>> m_editCallbackPage;
    // The content as the last commit (or the start of editing) left it: what an end without
    // commit puts back, since drawing the edit page writes its changes into the content.
    std::unique_ptr<VTQPDFEditContentSnapshot> m_contentSnapshot;
    std::shared_ptr<TPDFPageState> m_stateBeforeEditing;  // set and taken on the engine queue
};
