/*
 * Declares the interface through which an annotation's appearance is rebuilt, with an operation
 * for each kind of drawing. It holds no data: what is drawn comes from the arguments or from what
 * the implementing class holds. Square, ellipse and ink come in two forms told apart by their
 * arguments, and an implementing class must define both, since every operation is pure virtual.
 */
#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FPDF_FILEACCESS;
class VTQPDFAPImageFX;
// The stated underlying type lets the enum be passed by value here without its enumerators; the
// full definition must use the same type.
enum VTQScaleType : int32_t;

// The appearance generator of one annotation; its implementation builds the appearance streams
// of that annotation. Each operation returns 1 when it wrote the appearance.
class VTQPDFAPEngine {
public:
    VTQPDFAPEngine() = default;
    virtual ~VTQPDFAPEngine() = default;

    virtual int UpdateSquareAP() = 0;
    // In the free-text operations rotation counts quarter turns, and 1 and 3 exchange the sides of
    // the box. The font file is used only when path and name are both given.
    virtual int UpdateFreetextAP(int rotation, const char* fontPath, const char* fontName) = 0;
    virtual int UpdateFreetextAPWithRichText(int rotation) = 0;
    virtual int UpdateFreetextAPWithShape(int rotation, const char* fontPath, const char* fontName) = 0;
    virtual int UpdateLineAP(int rotation) = 0;
    virtual int UpdatePolyLineAP(int rotation) = 0;
    virtual int UpdatePolygonAP(int rotation) = 0;
    virtual int UpdateNoteAP(int rotation) = 0;
    virtual int UpdateEllipseAP(int rotation) = 0;
    virtual int UpdateStampAP(const char* name, VTQScaleType scale, int rotation, int style) = 0;
    virtual int UpdateImageAPAccess(FPDF_FILEACCESS* access, VTQScaleType scale, int rotation) = 0;
    virtual int UpdateImageAP(const char* imagePath, const char* maskPath, VTQScaleType scale, int rotation) = 0;
    virtual int UpdateImageAPWithBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, VTQScaleType scale, int rotation) = 0;
    // VTQPDFAPEngineFX takes the third argument as the font size, with 0 for automatic sizing, and
    // sets the alignment itself.
    virtual int UpdateTextAP(const char* text, const char* fontName, int alignment, float r, float g, float b,
                             int rotation) = 0;
    virtual int UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float r, float g, float b) = 0;
    // The image and mask are passed by value, so the caller gives up ownership of both.
    virtual int UpdateDigitalSignAp(std::string text, std::string fontName, std::unique_ptr<VTQPDFAPImageFX> image,
                                    std::unique_ptr<VTQPDFAPImageFX> mask, int a, int b, int c, float* d,
                                    float* e) = 0;
    virtual int SetSignAP(std::string text, std::string fontName, int a, int b, int c, float* d, float* e) = 0;
    virtual int UpdateInkAP(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float* color, float opacity) = 0;
    virtual int UpdateSquareAP(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                               float fillOpacity) = 0;
    virtual int UpdateEllipseAP(_VTQ_RECT rect, float width, float* stroke, float strokeOpacity, float* fill,
                                float fillOpacity) = 0;
    virtual int RotateAPStream() = 0;
    virtual int UpdateLinkAP() = 0;
    virtual int UpdateCode39AP(int rotation) = 0;
};
