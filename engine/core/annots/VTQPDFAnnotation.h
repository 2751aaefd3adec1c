#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <vector>

typedef struct pdf_obj pdf_obj;
class VTQPDFDocument;
class VTQPDFPage;

enum VTQ_ANNOTATION_TYPE : int {
    VTQ_ANNOTATION_UNKNOWN = 0,
    VTQ_ANNOTATION_TEXT = 1,
    VTQ_ANNOTATION_LINK = 2,
    VTQ_ANNOTATION_FREETEXT = 3,
    VTQ_ANNOTATION_LINE = 4,
    VTQ_ANNOTATION_SQUARE = 5,
    VTQ_ANNOTATION_CIRCLE = 6,
    VTQ_ANNOTATION_POLYGON = 7,
    VTQ_ANNOTATION_POLYLINE = 8,
    VTQ_ANNOTATION_HIGHLIGHT = 9,
    VTQ_ANNOTATION_UNDERLINE = 10,
    VTQ_ANNOTATION_SQUIGGLY = 11,
    VTQ_ANNOTATION_STRIKEOUT = 12,
    VTQ_ANNOTATION_STAMP = 13,
    VTQ_ANNOTATION_CARET = 14,
    VTQ_ANNOTATION_INK = 15,
    VTQ_ANNOTATION_POPUP = 16,
    VTQ_ANNOTATION_FILEATTACHMENT = 17,
    VTQ_ANNOTATION_SOUND = 18,
    VTQ_ANNOTATION_MOVIE = 19,
    VTQ_ANNOTATION_WIDGET = 20,
    VTQ_ANNOTATION_SCREEN = 21,
    VTQ_ANNOTATION_PRINTERMARK = 22,
    VTQ_ANNOTATION_TRAPNET = 23,
    VTQ_ANNOTATION_WATERMARK = 24,
    VTQ_ANNOTATION_3D = 25,
    VTQ_ANNOTATION_RICHMEDIA = 26,
    VTQ_ANNOTATION_REDACT = 27,
    VTQ_ANNOTATION_INTERCHANGE = 28,
};

// The subtype name of a kind ("" outside 1..28) and the kind of a name (0 for any other).
const char* VTQAnnotationSubtypeName(int type);
VTQ_ANNOTATION_TYPE VTQAnnotationTypeFromName(const char* name);

// The engine's handle on one annotation dictionary. Annotations are indexed from the page's
// /Annots array itself (links and pop-ups included) and read and written through their
// dictionaries. Destroying the handle never removes a PDF object.
class VTQPDFAnnotation {
public:
    // The annotation at `index` of the page's /Annots; empty when there is none.
    VTQPDFAnnotation(VTQPDFPage* page, int index);
    // A new annotation dictionary of `type` in the document, on no page yet: /Type /Annot,
    // /Subtype and /F 4 (printable).
    VTQPDFAnnotation(VTQPDFDocument* document, VTQ_ANNOTATION_TYPE type);
    virtual ~VTQPDFAnnotation();
    VTQPDFAnnotation(const VTQPDFAnnotation&) = delete;
    VTQPDFAnnotation& operator=(const VTQPDFAnnotation&) = delete;

    // The annotation at `index` of the page's /Annots as a new object owned by the caller; null
    // for an index outside the array or an element that is not a dictionary.
    static VTQPDFAnnotation* LoadAnnotation(VTQPDFPage* page, int index);

    virtual int AddToPage(VTQPDFPage* page);
    int RemoveFromPage();

    bool IsValid() const { return m_dict != nullptr; }
    pdf_obj* GetDict() const { return m_dict; }
    VTQPDFPage* GetPage() const { return m_page; }
    VTQ_ANNOTATION_TYPE GetType() const { return m_type; }
    bool IsWidget() const { return m_type == VTQ_ANNOTATION_WIDGET; }

    int GetRect(_VTQ_RECT* rect) const;
    int SetRect(_VTQ_RECT rect);
    int GetFlag(int* flags) const;
    int SetFlag(int flags);
    int SetBorderWidth(float width);
    int SetRGBColor(float r, float g, float b);
    int SetFilledRGBColor(float r, float g, float b);
    // 1 when the stamp carries the engine's signature-stamp mark (/VTQ_STAMP_SIGNATURE).
    int IsStampSignature() const;
    // The form field kind of a widget: 0 push button, 1 check box, 2 radio button, 3 text
    // field, 4 combo box, 5 list box, 6 signature, 255 other. /FT and /Ff are inherited
    // through /Parent.
    int GetWidgetType() const;
    // A reply has /IRT; a state reply also /State and a /StateModel of "Marked" or "Review".
    bool IsReplyAnnot() const;
    bool IsMarkedStateAnnot() const;
    bool IsReviewStateAnnot() const;
    // The direct replies of this annotation on `page`, in /Annots order, owned by the caller.
    std::vector<VTQPDFAnnotation*> GetReplies(VTQPDFPage* page) const;
    // Removes the replies (replies to replies first), the pop-up and then this annotation from
    // `page`; the result of removing this annotation itself, 0 for a null page.
    int RemoveFromPageIncludeReplyAnnot(VTQPDFPage* page);

    // Regenerates the appearance. Only the square kind has one of its own so far; for the
    // others the stored appearance is kept and 0 is returned.
    int UpdateAp(int mode);

    enum AppearanceType : int { VTQ_APPEARANCE_NORMAL = 0, VTQ_APPEARANCE_ROLLOVER = 1, VTQ_APPEARANCE_DOWN = 2 };
    // Draws one appearance over `bitmap`, the rectangle's top-left corner on its first pixel, one
    // point of page space `scale` pixels, rows downward; neither page nor annotation rotation is
    // added. A missing rollover or down appearance falls back to the normal one, any other type
    // is the normal one. Hidden and no-view annotations draw nothing unless `drawHidden`. 1 when
    // the call got that far (also when there was nothing to draw); 0 without bitmap, dictionary,
    // page or document.
    int GetAppearance(FPDF_BITMAP bitmap, AppearanceType type, float scale, int flags, bool drawHidden);
    int GetAppearance(FPDF_BITMAP bitmap, float scale, int flags, bool drawHidden);

private:
    bool hasStateModel(const char* model) const;

    VTQPDFDocument* m_document = nullptr;
    VTQPDFPage* m_page = nullptr;
    pdf_obj* m_dict = nullptr;  // kept
    VTQ_ANNOTATION_TYPE m_type = VTQ_ANNOTATION_UNKNOWN;
};
