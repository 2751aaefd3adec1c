#pragma once

#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
class VTQPDFCTTextData;
class VTQPDFCTImageData;
struct VTQPDFCTGstate;

// Places form XObjects on pages (the document marks: watermarks, headers and footers, Bates
// numbers, backgrounds) and takes them off again.
class VTQPDFContentEngineFX {
public:
    // The makers derive from the engine over the document that receives every object made.
    explicit VTQPDFContentEngineFX(pdf_document* document = nullptr) : m_document(document) {}
    virtual ~VTQPDFContentEngineFX() = default;

    // The form XObjects of the marks, new indirect objects of the document, each returned kept
    // (the caller drops its reference): text laid out at its own size, an image drawn at the
    // record's size, a filled rectangle. Null when nothing could be made.
    pdf_obj* CreateTextXobject(VTQPDFCTTextData& text);
    pdf_obj* CreateImageXobject(VTQPDFCTImageData& image);
    pdf_obj* CreateRectXobject(fz_rect rect, const float* rgb, int unused);
    // Lays the text out in the form and writes its content, BBox and Matrix; an empty layout
    // leaves the content as it was.
    void GenerateTextStream(pdf_obj* form, VTQPDFCTTextData& text);
    pdf_obj* UpdateTextXobject(VTQPDFCTTextData& text, pdf_obj* form);
    // The laid-out text's rectangle; false without a form. Fonts may enter the form's resources.
    bool GetTextStreamRect(pdf_obj* form, VTQPDFCTTextData& text, _VTQ_RECT& rect);
    // A graphics state with the mark's opacity for stroking and filling (kept).
    pdf_obj* CreateExtGState(VTQPDFCTGstate& state);
    // Enters the indirect object in the resource dictionary under "VTQ_" + prefix + the first
    // free number; that name.
    std::string RealizeResource(pdf_obj* object, pdf_obj* resources, const std::string& prefix);

    // The page's visible bounds: its crop box within its media box (inherited from the page
    // tree), (0, 0, 612, 792) when it has no usable media box.
    static fz_rect GetPageBounds(pdf_obj* page);
    // 1 when the 0-based page index is in the range text ("0,2,4", "3-5", "5-", "-5"), else 0.
    static int NumberInString(int index, int count, const char* range);

    // Draws the form on the page from a new content stream, once or once per matrix, under the
    // graphics state when one is given; `front` puts the stream before the page's content.
    static void GenerateNewContent(pdf_obj* form, const fz_matrix& matrix, pdf_obj* graphicsState, pdf_obj* page,
                                   bool front);
    static void GenerateNewContentForFullScreen(pdf_obj* form, const std::vector<fz_matrix>& matrices,
                                                pdf_obj* graphicsState, pdf_obj* page, bool front);
    static void GenerateContentStream(pdf_obj* stream, pdf_obj* form, const fz_matrix& matrix, pdf_obj* graphicsState,
                                      pdf_obj* page);
    static void GenerateContentStreamForFullScreen(pdf_obj* stream, pdf_obj* form, const std::vector<fz_matrix>& matrices,
                                                   pdf_obj* graphicsState, pdf_obj* page);
    static void AddContentToPage(pdf_obj* stream, pdf_obj* page, bool front);

    // Deletes every drawing of the XObject resource `name` ("/name Do") from the page's content
    // streams, found by reading the content as operators (a name inside a string, or a longer
    // name that begins the same, is left alone). Streams without such a drawing keep their bytes.
    static void RemoveFromPageContent(pdf_obj* page, const std::string& name);

    // Makes the parent's graphics states, fonts and XObjects reachable from the page's own
    // resources (references only; a name the page has already keeps its own value).
    static void CopyParentsResources(pdf_document* doc, pdf_obj* resources, pdf_obj* page);
    static void CopyResource(pdf_document* doc, const char* kind, pdf_obj* into, pdf_obj* from);

protected:
    pdf_document* m_document = nullptr;
};
