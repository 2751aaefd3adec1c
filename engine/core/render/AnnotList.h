#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <functional>
#include <vector>

// A page's annotations in the order the engine draws them over a rendered page: first those of
// /Annots in their order (stored pop-ups left out), then one generated pop-up for each commented
// markup annotation. Built once per render from the page's /Annots.
class AnnotList {
public:
    enum : int { kHidden = 2, kPrint = 4, kNoView = 0x20 };

    // Decides whether optional content marked with a group dictionary is shown.
    using OCTest = std::function<bool(pdf_obj* oc)>;

    AnnotList(pdf_document* doc, pdf_obj* page);
    virtual ~AnnotList();
    AnnotList(const AnnotList&) = delete;
    AnnotList& operator=(const AnnotList&) = delete;

    size_t Count() const { return m_annots.size(); }
    size_t ReadCount() const { return m_readCount; }
    // The annotation dictionary at `index`; generated pop-ups are direct dictionaries.
    pdf_obj* GetAnnot(size_t index) const { return index < m_annots.size() ? m_annots[index].dict : nullptr; }
    // The generated pop-up of a read annotation, or null.
    pdf_obj* GetPopup(size_t index) const;

    // Replies (annotations with /IRT) are left out of the passes when set.
    void SetSkipReplies(bool skip) { m_skipReplies = skip; }

    void DisplayPass(fz_device* device, bool printing, fz_matrix matrix, bool widgetPass,
                     const OCTest* oc, const fz_irect* clip);
    void DisplayAnnots(fz_device* device, bool printing, fz_matrix matrix, bool showWidgets, const OCTest* oc);
    // Bit 0 of `passes`: everything but widgets; bit 1: widgets.
    void DisplayAnnots(fz_device* device, bool printing, fz_matrix matrix, uint32_t passes, const OCTest* oc,
                       const fz_irect* clip);

private:
    struct Entry {
        pdf_obj* dict = nullptr;  // kept
        int popup = -1;           // index of the generated pop-up
    };
    void build(pdf_obj* page);
    void addPopup(size_t index, float pageWidth);

    fz_context* m_ctx = nullptr;
    pdf_document* m_doc = nullptr;
    std::vector<Entry> m_annots;
    size_t m_readCount = 0;
    bool m_skipReplies = false;
};
