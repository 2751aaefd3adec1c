#pragma once

#include "core/page/VTQPDFBitmap.h"

#include <cstdint>

// How the makers fit an image into its target; its values are the makers' own.
enum VTQScaleType : int32_t;

// An image for the engine's content makers: a bitmap (used when set) or image files, with an
// optional soft mask, a pixel size and a fitting mode. The record owns its paths; the bitmaps
// belong to the caller and copies share them.
class VTQPDFCTImageData {
public:
    VTQPDFCTImageData() = default;
    // Copies keep the default scale type; an assignment keeps the target's own.
    VTQPDFCTImageData(const VTQPDFCTImageData& other);
    VTQPDFCTImageData& operator=(const VTQPDFCTImageData& other);
    ~VTQPDFCTImageData();

    void SetImagePath(const char* path);
    void SetSmaskPath(const char* path);
    const char* ImagePath() const { return m_imagePath; }
    const char* SmaskPath() const { return m_smaskPath; }
    void SetImage(FPDF_BITMAP image) { m_image = image; }
    void SetSmask(FPDF_BITMAP smask) { m_smask = smask; }
    FPDF_BITMAP GetImage() const { return m_image; }
    FPDF_BITMAP GetSmask() const { return m_smask; }
    void SetWidth(int width) { m_width = width; }
    void SetHeight(int height) { m_height = height; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetScaleType(VTQScaleType type) { m_scaleType = type; }
    VTQScaleType GetScaleType() const { return m_scaleType; }

private:
    char* m_imagePath = nullptr;
    char* m_smaskPath = nullptr;
    int m_width = 1;
    int m_height = 1;
    FPDF_BITMAP m_image = nullptr;
    FPDF_BITMAP m_smask = nullptr;
    VTQScaleType m_scaleType = static_cast<VTQScaleType>(1);
};
