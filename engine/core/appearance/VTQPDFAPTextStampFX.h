#pragma once

#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <string>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;
class VTQAPContent;
class VTQRS_FontMap;

// Outline shapes of a text stamp: 0 rounded rectangle, 1 pointed left end, 2 pointed right end,
// 3 (and any other value) none.
typedef int VTQ_TextStampShape;
// Colour sets 1 red, 2 green, 3 blue; any other value black on grey.
typedef int VTQ_TextStampColor;

// One text stamp's badge: its text and date line, laid out in an outline filled with a diagonal
// gradient. Set the texts, font, shape, colour and the rectangle to fit, then generate the
// appearance or compute the natural size. Texts are UTF-16 (as the callers keep them).
class VTQPDFAPTextStampFX {
public:
    VTQPDFAPTextStampFX() = default;

    void SetContent(const std::u16string& text) { m_content = text; }
    void SetDate(const std::u16string& text) { m_date = text; }
    void SetFontName(const std::string& name) { m_fontName = name; }
    void SetRect(const fz_rect& rect) { m_rect = rect; }
    void SetTextStampShape(VTQ_TextStampShape shape) { m_shape = shape; }
    void SetTextStampColor(VTQ_TextStampColor color);

    // The badge's width over its height; -1 when both texts are empty.
    float CalculateRate(VTQRS_FontMap& map) const;
    // Fits a badge of that rate into the rectangle; the fitted box starts at (0, 0).
    void GetCenterBBox(float rate);
    void GetGradientColor(float& r0, float& g0, float& b0, float& r1, float& g1, float& b1) const;
    void DrawFrame(VTQAPContent& out) const;
    void DrawText(VTQAPContent& out, VTQRS_FontMap& map, int upsideDown) const;
    // Writes the annotation's normal appearance; false without texts or appearance.
    bool GenerateApStream(pdf_document* doc, pdf_obj* annot, float opacity, int rotation, int upsideDown);
    // The natural size (0, 0, width, height) with the longer side as long as the rectangle's;
    // false without texts, appearance or record.
    bool CalculateDefaultBBox(pdf_document* doc, pdf_obj* annot, _VTQ_RECT* box, int rotation);

    const fz_rect& fittedBox() const { return m_box; }

private:
    std::u16string m_content;
    std::u16string m_date;
    std::string m_fontName;
    float m_frame[3] = {0, 0, 0};
    fz_rect m_box = {0, 0, 0, 0};
    fz_rect m_rect = {0, 0, 0, 0};
    VTQ_TextStampShape m_shape = 3;
    VTQ_TextStampColor m_color = 0;
};

// Whether the first text, laid out one line high in a box 100 high, is wider than the second in
// a box 50 high.
bool CompareDrawTextLength(VTQRS_FontMap& map, const std::u16string& first, const std::u16string& second);
// The height of the text laid out at size 4.
float CalculateHeight(const std::u16string& text, VTQRS_FontMap& map, int unused);
