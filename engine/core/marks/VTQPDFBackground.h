#pragma once

#include "core/appearance/VTQPDFCTGstate.h"
#include "core/appearance/VTQPDFCTImageData.h"
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/page/VTQPDFBitmap.h"

#include <cstdint>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
class VTQPDFDocument;

// A solid colour or an image drawn behind the content of a set of pages, kept editable through
// a settings document beside its pieces.
class VTQPDFBackground {
public:
    VTQPDFBackground(VTQPDFDocument* document);
    ~VTQPDFBackground();
    VTQPDFBackground(const VTQPDFBackground&) = delete;
    VTQPDFBackground& operator=(const VTQPDFBackground&) = delete;

    int SetPages(const char* value);
    const char* GetPages() const { return pages; }
    // Image backgrounds only (0 and no change for a colour background).
    int SetImage(const char* imagePath, const char* maskPath, VTQScaleType scaleType);
    int SetBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, VTQScaleType scaleType);
    int SetColor(float r, float g, float b);
    int GetColor(float* r, float* g, float* b) const;

    // Finds the first background of the document and reads its settings: 1 when a settings
    // stream was read (parsed or not), else 0.
    int Load();
    // Reads a settings text: 0 when it cannot be parsed (nothing changes), else 1.
    int LoadAttr(const char* text);
    // Writes the background into the pages of `pages`: 0 without pages or with an unknown type.
    int Create();
    int Update();
    // Removes every background from all pages or from those of `pages`: 1 when one went.
    int Clear(bool allPages);

    // The image of an image background (the caller destroys it), or null.
    FPDF_BITMAP RenderImage();
    bool RenderImage(FPDF_BITMAP image, FPDF_BITMAP mask) { return false; }
    void SaveImage(const char* path);
    void SaveImage(const char* imagePath, const char* maskPath) {}

    int8_t type = 0;
    float opacity = 1;
    float scale = 1;
    float rotation = 0;
    int unit = 6;
    int horizalign = 1;
    int vertalign = 1;
    float horizvalue = 0;
    float vertvalue = 0;
    int onscreen = 1;
    int onprint = 1;
    pdf_document* document = nullptr;
    VTQPDFDocument* ownerDocument = nullptr;
    char* pages = nullptr;
    VTQPDFCTImageData imageData;
    float color[3] = {1, 0, 0};
    bool exists = false;
    pdf_obj* xobject = nullptr;

private:
    void setXObject(pdf_obj* piece);
};

// Writes one background into pages; made for one call.
class VTQPDFBackgroundMaker : public VTQPDFContentEngineFX {
public:
    VTQPDFBackgroundMaker(pdf_document* document, VTQPDFBackground* background)
        : VTQPDFContentEngineFX(document), m_background(background) {}
    void AddPathObjectToPages(const float* rgb, int count, VTQPDFCTGstate& state, const char* pages);
    // The one piece of an image background (kept; the caller drops it), or null.
    pdf_obj* AddImageObjectToPages(VTQPDFCTImageData& image, VTQPDFCTGstate& state, const char* pages);
    // A new settings stream (kept), or null.
    pdf_obj* GenerateDocSetting();
    void SetObjectAttr(pdf_obj* piece, pdf_obj* settings);
    void GeneratePieceInfo(pdf_obj* piece, pdf_obj* settings);
    void GenerateOCGs(pdf_obj* piece);
    fz_matrix GenerateObjectTransform(const fz_matrix& start, fz_rect bounds, fz_rect rect);
    // Size and lower-left offset of an iW by iH image in the bounds for a scale type.
    static void ScaleTypeSize(int scaleType, float pW, float pH, int iW, int iH, fz_point& size, fz_point& offset);

private:
    VTQPDFBackground* m_background;
};
