#pragma once

#include "core/page/VTQPDFBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct fz_image fz_image;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// One image for a document, filled from a bitmap or from JPEG data, that callers place in
// appearance streams, form XObjects and pages.
class VTQPDFAPImageFX {
public:
    explicit VTQPDFAPImageFX(pdf_document* document);
    ~VTQPDFAPImageFX();
    VTQPDFAPImageFX(const VTQPDFAPImageFX&) = delete;
    VTQPDFAPImageFX& operator=(const VTQPDFAPImageFX&) = delete;

    // Each setter replaces the image; valid follows whether a source was given. A bitmap with
    // alpha keeps it.
    void SetImage(FPDF_BITMAP bitmap);
    // With an 8-bit mask of the same size as the bitmap, the image's soft mask: 0 shows what
    // lies beneath, 255 the image. A mask of another size or kind is refused with the image.
    void SetImage(FPDF_BITMAP bitmap, FPDF_BITMAP mask);
    // JPEG data read from a file (the two differ only in when the other engine reads the file;
    // here both read it at once).
    void SetJpegImage(const std::string& path);
    void SetJpegImageInline(const std::string& path);
    void SetJpegData(const unsigned char* data, size_t length);
    bool IsValid() const { return m_valid; }

    // The decoded image, null when the source could not be read as an image.
    fz_image* GetImage() const { return m_image; }
    int GetWidth() const;
    int GetHeight() const;
    // The image as an indirect image XObject of the document, made on first use (borrowed).
    pdf_obj* GetStream();

private:
    void replace(fz_image* image);
    void setBitmap(FPDF_BITMAP bitmap, bool keepAlpha);

    pdf_document* m_document;
    fz_image* m_image = nullptr;
    pdf_obj* m_stream = nullptr;
    bool m_valid = false;
};

// Image files are read whole; larger ones than any stamp, signature or mark needs are refused.
constexpr uint64_t kVTQMaxImageBytes = uint64_t(256) << 20;
// The whole file; false for no path, a file that cannot be read, an empty or too large one.
bool VTQReadImageData(const char* path, std::vector<unsigned char>& data);
// PNG data decoded into a new 32-bit bitmap with straight alpha (VTQPDFBitmap_Argb; the caller
// destroys it); null for data that is not a usable PNG.
FPDF_BITMAP VTQDecodePngBitmap(const std::vector<unsigned char>& data);
