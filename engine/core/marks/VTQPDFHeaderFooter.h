#pragma once

#include "core/appearance/VTQPDFCTGstate.h"
#include "core/appearance/VTQPDFCTTextData.h"
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/page/VTQPDFTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
class VTQPDFDocument;
class VTQPDFBates;
class VTQPDFHeaderFooterMaker;

// Six texts (left, centre and right at the top, then at the bottom) drawn on a set of pages
// against the page edges and margins, with page-number tokens replaced per page.
class VTQPDFHeaderFooter {
public:
    explicit VTQPDFHeaderFooter(VTQPDFDocument* document);
    virtual ~VTQPDFHeaderFooter();
    VTQPDFHeaderFooter(const VTQPDFHeaderFooter&) = delete;
    VTQPDFHeaderFooter& operator=(const VTQPDFHeaderFooter&) = delete;

    virtual bool IsBates() const { return false; }
    virtual VTQPDFBates* AsBates() { return nullptr; }
    // Reads the first settings found on the pages' marks of this kind; sets `loaded`.
    virtual bool Load();
    // Clears the marks (when loaded) and draws the current settings.
    virtual bool Update();
    // Removes this kind's marks from all pages or from those of the range (only when loaded).
    virtual bool Clear(bool allPages);

    void SetMargin(float left, float bottom, float right, float top);
    void SetPages(const char* value);
    const char* GetPages() const { return pages; }
    bool Create();
    bool LoadAttr(const char* xml);
    // The rectangle of each set position's text on the page (all zero outside the range).
    bool GetTextRect(int pageIndex, std::vector<_VTQ_RECT>& rects);

    VTQPDFCTTextData texts[6];
    float marginLeft = 0;
    float marginBottom = 0;
    float marginRight = 0;
    float marginTop = 0;
    int32_t pageOffset = 0;
    int32_t loaded = 0;
    char* pages = nullptr;
    pdf_document* document = nullptr;
    VTQPDFDocument* ownerDocument = nullptr;
    VTQPDFCTGstate gstate;
    uint8_t singleTokenFormat = 1;
    int32_t reverseNumbering[6] = {0, 0, 0, 0, 0, 0};

protected:
    bool createWith(VTQPDFHeaderFooterMaker& maker);
    bool loadKinds(const std::vector<std::string>& kinds);
    bool clearKinds(bool allPages, const std::vector<std::string>& kinds);
};

// Draws the texts of a header and footer; made for one operation.
class VTQPDFHeaderFooterMaker : public VTQPDFContentEngineFX {
public:
    VTQPDFHeaderFooterMaker(pdf_document* document, VTQPDFHeaderFooter* owner)
        : VTQPDFContentEngineFX(document), owner(owner) {}
    ~VTQPDFHeaderFooterMaker() override;
    VTQPDFHeaderFooterMaker(const VTQPDFHeaderFooterMaker&) = delete;
    VTQPDFHeaderFooterMaker& operator=(const VTQPDFHeaderFooterMaker&) = delete;

    virtual void GeneratePieceInfo(pdf_obj* piece, pdf_obj* settings);
    virtual std::string FormatString(const char* text, int pageIndex);
    // The single-token rule: "<<1>>" becomes the page index plus the offset.
    std::string FormatString2(const char* text, int pageIndex);

    pdf_obj* GenerateDocSetting();
    void SetObjectAttr(pdf_obj* object, pdf_obj* settings);
    VTQPDFCTTextData FormatTextObject(const VTQPDFCTTextData& text, int pageIndex);
    fz_matrix GenerateObjectTransform(fz_rect page, fz_rect box);
    void AddTextObjectToPages(VTQPDFCTTextData& text, VTQPDFCTGstate& state, const char* pages, bool reverse);
    void GetPageTextRect(VTQPDFCTTextData& text, VTQPDFCTGstate& state, int pageIndex, const char* pages,
                         _VTQ_RECT& rect);
    fz_matrix GetPreContentsInverseTransform(pdf_obj* page);

    // The numbered-token rule: "<<start>>", "<<start,>>" and "<<start,width>>" become start plus
    // index plus offset, zero-padded to the width (at most kMaxNumberWidth characters).
    static std::string ReplaceNumberedTokens(const char* text, int64_t index, int64_t offset);
    static constexpr int kMaxNumberWidth = 64;

    int32_t position = -1;
    VTQPDFHeaderFooter* owner;

private:
    // What one operation writes once and every page shares: the settings, the graphics state,
    // and one form for each text shown (a text without page numbers is one form for all pages).
    pdf_obj* sharedSettings();
    pdf_obj* sharedState(VTQPDFCTGstate& state);
    pdf_obj* sharedForm(VTQPDFCTTextData& formatted);
    pdf_obj* m_settings = nullptr;
    pdf_obj* m_state = nullptr;
    std::map<std::string, pdf_obj*> m_forms;
};
