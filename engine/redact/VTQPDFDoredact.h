#pragma once

// Burning redaction marks into a page: characters under a mark leave their text objects, objects
// wholly inside go, partly covered paths are cut, partly covered shadings are clipped off the
// area, annotations and fields overlapping it are removed and the mark's overlay form takes the
// place.
// The page's objects are changed in memory; the functions of VTQRedactFunctions.h regenerate the
// content afterwards.

#include "core/pageobjects/VTQPageObject.h"

#include <map>
#include <set>
#include <vector>

class VTQPDFPage;

class VTQPDFDoredact {
public:
    // The rectangles of one redaction mark, page space.
    struct CipherPath {
        std::vector<fz_rect> rects;
    };

    explicit VTQPDFDoredact(VTQPDFPage* page);
    ~VTQPDFDoredact();
    VTQPDFDoredact(const VTQPDFDoredact&) = delete;
    VTQPDFDoredact& operator=(const VTQPDFDoredact&) = delete;

    // Each returns false, having changed nothing, when something under the marks cannot be
    // removed (a partly covered image that cannot be decoded).
    // Applies one redaction annotation of the page, leaving its fill colour over the area.
    bool ApplicationARedact(pdf_obj* annot);
    // Applies every redaction annotation of the page; false, with nothing written, when it has none.
    bool RemovePageRedact();
    // Removes what lies under the rectangles without leaving a mark; partly covered paths stay
    // whole and covered pixels turn white.
    bool ErasureInfo(const std::vector<fz_rect>& rects);
    // The same under a redaction annotation's areas, covered pixels taking its interior colour;
    // the annotation goes too.
    bool ErasureInfo(pdf_obj* annot);

    // Deletes from the document what the application took off the page (annotations with their
    // appearances, fields, replaced images and forms) and nothing else still reaches, so that a
    // saved file cannot carry it. Called after the content is written again.
    void DropDetached();

    // The rectangles of a redaction annotation: one per quadrilateral of "QuadPoints", else "Rect".
    static std::vector<fz_rect> GetRect(pdf_obj* annot);

private:
    struct Mark {
        CipherPath path;
        pdf_obj* annot = nullptr;    // null when erasing
        pdf_obj* overlay = nullptr;  // the overlay stream painted into covered images, if any
    };
    bool apply(const std::vector<Mark>& marks, bool cutPaths, bool overlay);
    bool prepareImages(const VTQPageObjectList& holder, const std::vector<Mark>& marks);
    void DeleteText(VTQPageObjectList& holder, const std::vector<fz_rect>& rects);
    void ChangeObjectFromRect(VTQPageObjectList& holder, fz_rect rect, bool cutPaths);
    void RemoveAnnotInRect(fz_rect rect);
    void RemoveAcroForm(pdf_obj* widget);
    void RemoveCipherAnnot(pdf_obj* annot);
    void copyChangedForms(VTQPageObjectList& holder);

    VTQPDFPage* m_page = nullptr;
    fz_context* m_ctx = nullptr;
    pdf_document* m_doc = nullptr;
    std::vector<CipherPath> m_cipherPaths;
    std::vector<VTQObjRef> m_detached;
    // The covered pictures of partly covered images, made before anything changes.
    std::map<const VTQImageObject*, fz_image*> m_coveredImages;
    // Forms that lost objects under the marks.
    std::set<const VTQFormObject*> m_changedForms;
};

// Removes the covered characters from one text object, keeping every other character where it
// was drawn. Returns the number removed.
int VTQRedactDeleteGlyphs(VTQTextObject& text, const std::vector<fz_rect>& rects);
