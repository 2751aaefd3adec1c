#pragma once

#include "core/annots/VTQReplyIndex.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/pageobjects/VTQPageObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VTQPDFDocument;

// The engine's handle on one page of a document. Pages are not cached by the document: two
// handles for the same index are independent. A page must be released before its document; one
// released later only prints a warning and touches nothing of the document.
class VTQPDFAnnotation;
class VTQPDFPage {
public:
    VTQPDFPage(VTQPDFDocument* document, int index);
    ~VTQPDFPage();
    VTQPDFPage(const VTQPDFPage&) = delete;
    VTQPDFPage& operator=(const VTQPDFPage&) = delete;

    bool IsValid() const { return m_pPage != nullptr; }
    VTQPDFDocument* GetDocument() const { return m_pDocument; }
    pdf_obj* GetPageDict() const { return m_pPage; }
    // The document behind the page while it is alive, else null.
    pdf_document* GetPDFDocument() const;

    // 1 the first time, 0 when there is no page or it is already parsed. The objects are read
    // from the content when first asked for, so that a page that is only drawn never builds them.
    int ParseContent();
    bool IsParsed() const { return m_parsed; }
    // Gives back the objects built from the content; the next use builds them again. Only for a
    // page whose objects carry no change that is not yet written into its content.
    void ReleaseObjects();
    // ReleaseObjects, and when no page of the document keeps objects any more, the fonts,
    // pictures and other resources the engine read for them are let go of too, rather than
    // kept against a next use that a page only read never makes.
    void ReleaseObjectsAndResources();
    // Whether the objects are built now (a use since the parse or the last release built them).
    bool HasBuiltObjects() const { return m_built; }

    // The page's objects in paint order; empty until parsed.
    const VTQPageObjectList& GetObjects() const { return objects(); }
    int CountObjects() const { return (int)objects().size(); }
    VTQPageObject* GetObject(int index) const;

    _VTQ_RECT GetBounds() const;
    _VTQ_RECT GetBoundsForBox(VTQPDFDisplayBox box) const;
    void SetBoundsForBox(VTQPDFDisplayBox box, _VTQ_RECT rect);
    _VTQ_RECT GetCropBounds() const;
    _VTQ_SIZE GetSize() const;
    int GetRotation() const;
    void SetRotation(int quarterTurns);
    int GetAnnotCount() const;
    // The order of annotations in /Annots (the drawing order; later is on top): the position of
    // one (-1 when it is not on the page), moving one to the end or to a position.
    int GetAnnotIndex(VTQPDFAnnotation* annotation);
    int SetAnnotTop(VTQPDFAnnotation* annotation);
    int MoveAnnotIndex(VTQPDFAnnotation* annotation, int index);
    // The replies of the page's annotations by main annotation, read from /Annots at the first
    // lookup and again after an edit (core/annots/VTQReplyIndex.h).
    vtq::annots::ReplyIndex& GetReplyIndex() { return m_replyIndex; }

    fz_matrix GetDisplayMatrix(_VTQ_POINT origin, _VTQ_SIZE size, int rotation) const;
    fz_matrix GetDisplayMatrix(_VTQ_RECT pageRect, _VTQ_POINT origin, _VTQ_SIZE size, int rotation) const;
    _VTQ_POINT ConvertPointToPage(_VTQ_POINT origin, _VTQ_SIZE size, int rotation, _VTQ_POINT device) const;
    _VTQ_POINT ConvertPointFromPage(_VTQ_POINT origin, _VTQ_SIZE size, int rotation, _VTQ_POINT page) const;

    void RenderBitmap(FPDF_BITMAP bitmap, int startX, int startY, int sizeX, int sizeY, int rotation,
                      int flags, int drawForms, int deviceValue);
    void RenderBitmapWithMatrix(FPDF_BITMAP bitmap, const fz_matrix* matrix, const FS_RECTF* clip,
                                int flags, int drawForms);
    // Draws over the bitmap's picture of the page the annotations as the page view shows them:
    // fields included, those hidden or not to be viewed left out, and pop-ups and reply notes
    // too; highlights multiply what lies under them. `matrix` maps page space to the bitmap's
    // pixels. The page need not be parsed. Nothing for a bitmap that is not opaque (its pixels
    // are the backdrop) or with dark or grey flags.
    void RenderShownAnnotations(FPDF_BITMAP bitmap, const fz_matrix* matrix, int flags);

    // Layer renders (engine/core/render): only the content of the listed optional-content
    // groups beside everything that has none. The first draws an unparsed page too; the second
    // leaves the bitmap of an unparsed page untouched.
    void RenderLayerBitmap(FPDF_BITMAP bitmap, int startX, int startY, int sizeX, int sizeY, int rotation,
                           int flags, std::vector<pdf_obj*> layers, int drawForms);
    void RenderBitmapWithMatrix(FPDF_BITMAP bitmap, const fz_matrix* matrix, const FS_RECTF* clip, int flags,
                                std::vector<pdf_obj*> layers, int drawForms);
    // A new one-page document with this page's objects of the group; null when there are none.
    // The caller owns it.
    VTQPDFDocument* ExportLayer(pdf_obj* group);
    // Puts the whole `source` page, or an image file, on this page as content of the layer's
    // group, placed and faded as `config` says, and rewrites this page's content. 1 on success;
    // 0 (page unchanged) for a layer without group or a source that cannot be read.
    int ImportLayerFromPage(const class LayerNode& layer, const VTQPDFPage& source, const struct LayerConfig& config);
    int ImportLayerFromImage(const class LayerNode& layer, const char* imagePath, const char* maskPath,
                             const struct LayerConfig& config);

    int ExtractImage(const char* directory);
    int Flatten(int flag);

    // The paths inside a rectangle as XML, and the test whether stored paths are still there.
    std::string GetPathXML(_VTQ_RECT rect) const;
    bool ReadPathXML(_VTQ_RECT rect, const char* text, size_t length) const;

    int32_t m_nImagePageState = -1;

    // A page over a page dictionary of the document that need not be in its page tree (a copy).
    VTQPDFPage(VTQPDFDocument* document, pdf_obj* pageDict);
    // Joins `other` (a page of the same document) onto the right of this page.
    int CombinePage(VTQPDFPage* other);
    // Takes the signature appearances drawn by the page's content out of it.
    int RemoveAllSign();
    // Applies the page's redaction annotations, or erases what lies under a rectangle without a
    // mark; 1 on success, 0 (page unchanged) when something covered cannot be removed or the page
    // holds no redaction mark.
    int ApplyRedaction();
    int ErasureFromRect(_VTQ_RECT rect);

private:
    void recomputeBounds();
    // The objects, built from the content on first use after ParseContent.
    VTQPageObjectList& objects() const;
    int importForm(struct XObjectContext* xobject, int group, const struct LayerConfig& config);
    void render(FPDF_BITMAP bitmap, fz_matrix ctm, fz_irect clip, int flags, bool drawForms);
    // The content as drawn for viewing, recorded at the first render and replayed by later
    // renders while the page's content is unchanged. A few pages of each document keep theirs;
    // the least recently drawn give theirs up.
    struct Drawing;
    struct DrawingDeleter {
        void operator()(Drawing* drawing) const;
    };
    fz_display_list* drawing(pdf_document* doc);
    void keepDrawing(fz_display_list* list);
    void dropDrawing();
    friend struct DrawingCache;

    // The page dictionary, kept: one the page tree no longer holds may be dropped by the document
    // while the page is held to be put back, and only its object number is needed then.
    pdf_obj* m_pPage = nullptr;
    VTQPDFDocument* m_pDocument = nullptr;
    std::weak_ptr<void> m_documentAlive;
    bool m_parsed = false;
    mutable bool m_built = false;
    mutable VTQPageObjectList m_objects;
    fz_rect m_bounds = fz_empty_rect;
    int m_rotation = 0;
    std::unique_ptr<Drawing, DrawingDeleter> m_drawing;
    vtq::annots::ReplyIndex m_replyIndex;
};

// The page's visible-content test for paths: true for a path that paints nothing visible.
bool WhitePath(const VTQPathObject* path);
