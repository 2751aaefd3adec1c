#pragma once

#include "core/appearance/VTQPDFCTGstate.h"
#include "core/appearance/VTQPDFCTImageData.h"
#include "core/appearance/VTQPDFCTTextData.h"
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/page/VTQPDFBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
class VTQPDFDocument;

enum vtq_watermark_type : int32_t { vtq_watermark_type_text = 0, vtq_watermark_type_image = 1 };
enum vtq_watermark_vertalign : int32_t {
    vtq_watermark_vertalign_top = 0,
    vtq_watermark_vertalign_center = 1,
    vtq_watermark_vertalign_bottom = 2
};
enum vtq_watermark_horizalign : int32_t {
    vtq_watermark_horizalign_left = 0,
    vtq_watermark_horizalign_center = 1,
    vtq_watermark_horizalign_right = 2
};

// A text or image drawn on a set of pages, once at an aligned place or tiled over the page, kept
// editable through a settings document beside each piece.
class VTQPDFWatermark {
public:
    // Writes one watermark into pages; made for one call.
    class VTQPDFWatermarkMaker : public VTQPDFContentEngineFX {
    public:
        VTQPDFWatermarkMaker(pdf_document* document, VTQPDFWatermark* watermark)
            : VTQPDFContentEngineFX(document), m_watermark(watermark) {}
        void SetObjectAttr(pdf_obj* piece);
        void GenerateOCGs(pdf_obj* piece);
        void GeneratePieceInfo(pdf_obj* piece);
        pdf_obj* GenerateDocSetting();
        void AddTextObjectToPages(VTQPDFCTTextData& text, VTQPDFCTGstate& state, const char* pages);
        void AddImageObjectToPages(VTQPDFCTImageData& image, VTQPDFCTGstate& state, const char* pages);
        fz_matrix GetPreContentsInverseTransform(pdf_obj* page);
        fz_matrix GenerateObjectTransform(fz_rect bounds, fz_rect rect);
        void GenerateFullScreenObjectTransform(fz_rect bounds, fz_rect rect, std::vector<fz_matrix>& tiles);

    private:
        void addToPages(bool image, const char* pages);
        VTQPDFWatermark* m_watermark;
    };

    VTQPDFWatermark(VTQPDFDocument* document, vtq_watermark_type type);
    // Loads the watermark at `index` of the document's count; not loaded (type -1) when there is none.
    VTQPDFWatermark(VTQPDFDocument* document, int index);
    ~VTQPDFWatermark();
    VTQPDFWatermark(const VTQPDFWatermark&) = delete;
    VTQPDFWatermark& operator=(const VTQPDFWatermark&) = delete;

    int SetRotation(float rotation);
    float GetRotation() const { return rotation; }
    int SetOpacity(float opacity);
    float GetOpacity() const { return gstate.opacity; }
    int SetScale(float value);
    float GetScale() const { return scale; }
    int SetVertalign(vtq_watermark_vertalign value);
    vtq_watermark_vertalign GetVertalign() const { return vertalign; }
    int SetHorizalign(vtq_watermark_horizalign value);
    vtq_watermark_horizalign GetHorizalign() const { return horizalign; }
    int SetVertOffset(float value);
    float GetVertOffset() const { return vertOffset; }
    int SetHorizOffset(float value);
    float GetHorizOffset() const { return horizOffset; }
    int SetPages(const char* value);
    const char* GetPages() const { return pages; }
    int SetIsFront(int value);
    int GetIsFront() const { return isFront; }
    int SetIsFullScreen(int value);
    int IsFullScreen() const { return isFullScreen; }
    int SetHorizontalSpacing(float value);
    float GetHorizontalSpacing() const { return horizontalSpacing; }
    int SetVerticalSpacing(float value);
    float GetVerticalSpacing() const { return verticalSpacing; }
    int SetExtensionInfo(const char* value);
    const char* GetExtensionInfo() const { return extensionInfo; }
    vtq_watermark_type GetType() const { return type; }
    int GetAutoSize() const { return autoSize; }

    // Text only (0 and no change for an image watermark).
    int SetText(const char* text);
    int SetFontName(const char* name);
    int SetFontSize(float size);
    int SetAutoSize(int value);
    int SetFontSizeWithPercentage(float percentage);
    float GetFontSizeWithPercentage() const { return fontSizePercentage; }
    int SetTextRGBColor(float r, float g, float b);
    int SetTextData(VTQPDFCTTextData& data);
    VTQPDFCTTextData GetTextData() const { return textData; }
    // Image only.
    int SetImageSizeWithPercentage(float percentage);
    int SetImage(const char* imagePath, const char* maskPath, int width, int height);
    int SetBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, int width, int height);
    VTQPDFCTImageData GetImageData() const { return imageData; }

    // Writes the watermark into the pages of `pages`: 0 without pages, else 1.
    int Create();
    // Clears this watermark's pages and writes it again.
    int Update();
    // Removes every watermark from all pages, or from the pages of `pages`.
    void Clear(bool allPages);
    // How many watermark pieces the document holds; the indexes of the loading constructor.
    static int GetWatermarkCount(VTQPDFDocument* document);
    void LoadWatermark(int index);
    void LoadWatermarkAttr(pdf_obj* piece);

    // The image of an image watermark (caller destroys it), or null.
    FPDF_BITMAP RenderImage();
    // The image and its soft mask as new ARGB bitmaps; true when the image was had.
    bool RenderImage(FPDF_BITMAP& image, FPDF_BITMAP& mask);
    // PNG files of the image (and mask); false when nothing was written.
    bool SaveImage(const char* path);
    bool SaveImage(const char* imagePath, const char* maskPath);

    // The placement matrix of one piece, and the tiles of a tiled one (spacings are corrected
    // in place). At most kMaxTiles tiles are made.
    fz_matrix GenerateObjectTransform(fz_rect bounds, fz_rect rect);
    void GenerateFullScreenObjectTransform(fz_rect bounds, fz_rect rect, std::vector<fz_matrix>& tiles);
    static constexpr size_t kMaxTiles = 10000;

    pdf_document* document = nullptr;
    VTQPDFDocument* ownerDocument = nullptr;
    pdf_obj* xobject = nullptr;
    vtq_watermark_type type;
    float scale = 1;
    float rotation = 0;
    vtq_watermark_vertalign vertalign = vtq_watermark_vertalign_center;
    vtq_watermark_horizalign horizalign = vtq_watermark_horizalign_center;
    float vertOffset = 0;
    float horizOffset = 0;
    char* pages = nullptr;
    int isFront = 0;
    char* createTime = nullptr;
    uint64_t settingsKey = 0;
    char* extensionInfo = nullptr;
    int autoSize = 0;
    float fontSizePercentage = 1.0f;
    float imageSizePercentage = -1.0f;
    int isFullScreen = 0;
    float horizontalSpacing = 0;
    float verticalSpacing = 0;
    VTQPDFCTTextData textData;
    VTQPDFCTImageData imageData;
    VTQPDFCTGstate gstate;

private:
    void setXObject(pdf_obj* piece);
};
