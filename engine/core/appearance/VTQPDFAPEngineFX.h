#pragma once

#include "core/appearance/VTQAPEntries.h"
#include "core/appearance/VTQPDFAPEngine.h"

#include <string>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;
class VTQPDFAnnotation;
class VTQPageObject;

// The appearance engine of one annotation dictionary: each operation reads the entries it draws
// and writes the annotation's normal appearance (/AP /N), reusing an existing stream. Operations
// return 1 when the appearance was written and 0 when it was not; a failed operation leaves the
// previous appearance in place. Kinds whose writers live elsewhere answer 0.
class VTQPDFAPEngineFX : public VTQPDFAPEngine {
public:
    // Over the annotation's dictionary and its dictionary engine (one is made without it).
    VTQPDFAPEngineFX(pdf_document* document, pdf_obj* dict,
                     const std::shared_ptr<VTQPDFDictEngine>& dictEngine = nullptr);
    ~VTQPDFAPEngineFX() override;
    VTQPDFAPEngineFX(const VTQPDFAPEngineFX&) = delete;
    VTQPDFAPEngineFX& operator=(const VTQPDFAPEngineFX&) = delete;

    int UpdateSquareAP() override;
    int UpdateFreetextAP(int rotation, const char* fontPath, const char* fontName) override;
    int UpdateFreetextAPWithRichText(int rotation) override;
    int UpdateFreetextAPWithShape(int rotation, const char* fontPath, const char* fontName) override;
    int UpdateLineAP(int rotation) override;
    int UpdatePolyLineAP(int rotation) override;
    int UpdatePolygonAP(int rotation) override;
    int UpdateNoteAP(int rotation) override;
    int UpdateEllipseAP(int rotation) override;
    int UpdateStampAP(const char* name, VTQScaleType scale, int rotation, int style) override;
    int UpdateImageAPAccess(FPDF_FILEACCESS* access, VTQScaleType scale, int rotation) override;
    int UpdateImageAP(const char* imagePath, const char* maskPath, VTQScaleType scale, int rotation) override;
    int UpdateImageAPWithBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, VTQScaleType scale, int rotation) override;
    int UpdateTextAP(const char* text, const char* fontName, int alignment, float r, float g, float b,
                     int rotation) override;
    int UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float r, float g, float b) override;
    int UpdateDigitalSignAp(std::string text, std::string fontName, std::unique_ptr<VTQPDFAPImageFX> image,
                            std::unique_ptr<VTQPDFAPImageFX> mask, int a, int b, int c, float* d, float* e) override;
    int SetSignAP(std::string text, std::string fontName, int a, int b, int c, float* d, float* e) override;
    int UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float* color, float opacity) override;
    int UpdateSquareAP(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                       float fillOpacity) override;
    int UpdateEllipseAP(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                        float fillOpacity) override;
    int RotateAPStream() override;
    int UpdateLinkAP() override;
    int UpdateCode39AP(int rotation) override;

    // The text markups, drawn from /QuadPoints, and ink drawn from /InkList.
    int UpdateMarkupAP(int type);
    int UpdateInkListAP();

    // The appearance lookup with the stream marked for saving; null when there is none.
    pdf_obj* CreateAPStream();
    // Makes sure an annotation on a page has a normal appearance for a widget's writer to fill
    // (the annotation draws that stream itself, so it is the form); false without page,
    // dictionary or document.
    static bool CreateAPForm(const VTQPDFAnnotation* annotation);
    // Gives every graphics state of a stamp's appearance the annotation's /CA.
    int SetAlphaAPStream();
    // Makes the object the whole content of the normal appearance, whose BBox becomes the
    // annotation's rectangle (VTQKEY_SRECT when present); false without an appearance.
    bool AppendPageObjectToForm(std::unique_ptr<VTQPageObject> object);

private:
    int updateImageObject(VTQPDFAPImageFX& image, VTQScaleType scale, int rotation, bool fromReader);
    int updateImageData(const std::vector<unsigned char>& data, VTQScaleType scale, int rotation, bool fromReader);
    int updateShapeAP(bool circle, _VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                      float fillOpacity);

    pdf_document* m_doc;
    pdf_obj* m_dict;  // kept
    VTQAPEntries m_entries;
};
