#pragma once

#include "core/page/VTQPDFTypes.h"

#include <mupdf/fitz.h>

#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

// Content text of an appearance, built in memory. Numbers go in as plain decimals with six
// significant digits (never an exponent), text as it stands.
class VTQAPContent {
public:
    VTQAPContent& operator<<(double value);
    VTQAPContent& operator<<(float value) { return *this << double(value); }
    VTQAPContent& operator<<(int value);
    VTQAPContent& operator<<(const char* text)
    {
        m_text += text;
        return *this;
    }
    VTQAPContent& operator<<(const std::string& text)
    {
        m_text += text;
        return *this;
    }
    VTQAPContent& operator<<(const VTQAPContent& other)
    {
        m_text += other.m_text;
        return *this;
    }
    // The dash operator: "[ ", each length and a space, "] 0 d\n".
    VTQAPContent& dash(const std::vector<float>& lengths);
    // "x y" of a point.
    VTQAPContent& point(float x, float y);
    // The six numbers of a matrix, separated by spaces, then " cm\n".
    VTQAPContent& matrix(const fz_matrix& m);

    const std::string& str() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    void clear() { m_text.clear(); }
    void reserve(size_t n) { m_text.reserve(n); }

private:
    std::string m_text;
};

// The colour line: the components, each followed by a space, then g/G, rg/RG or k/K (lower case
// for a fill) and a line end; nothing for another count. Components are rounded to six decimals.
void GenerateColorApStream(VTQAPContent& out, const float* components, int count, const bool& fill);
// The same without the rounding.
void GenerateColorApStreamPlain(VTQAPContent& out, const float* components, int count, bool fill);

namespace vtq::ap {

// The annotation's own normal appearance stream (/AP /N of its dictionary, never a synthesised
// one); without one an empty form whose BBox is the annotation's /Rect is made and entered.
// Borrowed from the dictionary; null when there is none and none could be made.
pdf_obj* lookupAppearance(pdf_document* doc, pdf_obj* annot);
// The annotation's /AP /N stream to change in place: when another annotation shows the same
// stream, this one is given a copy of its own first, so that the others keep their look.
// Borrowed; null when /N is no stream (nothing is made).
pdf_obj* ownAppearance(pdf_document* doc, pdf_obj* annot);
// Lets go of what ownAppearance found of the document's annotations; when the document closes.
void forgetSharedStreams(pdf_document* doc);
// The stream's /Resources, made when missing; borrowed, null on failure.
pdf_obj* resourcesOf(pdf_document* doc, pdf_obj* stream);
// Sets the graphics state `name` of the stream's /ExtGState (replacing an earlier one) to a new
// dictionary holding /CA and /ca when their flags are set.
bool setOpacityState(pdf_document* doc, pdf_obj* stream, const char* name, bool hasStroke, float stroke,
                     bool hasFill, float fill);
// Makes `name` an empty graphics state of the stream when it has none of that name.
bool ensureEmptyState(pdf_document* doc, pdf_obj* stream, const char* name);
// Replaces the stream's data by `content`, uncompressed (Filter and DecodeParms go).
bool storeContent(pdf_document* doc, pdf_obj* stream, const std::string& content);
void setBBox(pdf_obj* stream, const fz_rect& box);
void setMatrix(pdf_obj* stream, const fz_matrix& m);
// The stream's /Matrix, identity when absent.
fz_matrix matrixOf(pdf_obj* stream);
// The four numbers of a rectangle entry of a dictionary or stream; zeros when it is not an array
// of four.
fz_rect rectEntry(pdf_obj* dict, const char* key);
// The opacity state for explicit opacities: made only when either is above 0, each lowered to 1
// at most, /CA and /ca only for an opacity above 0. Whether it was made.
bool setExplicitOpacity(pdf_document* doc, pdf_obj* stream, float strokeOpacity, float fillOpacity);
// The start of a shape of the explicit-geometry writers: "q", the stroke and fill colours that are
// given, the width, the opacity state when it was made and the identity transform.
void shapeStart(VTQAPContent& out, const float* stroke, const float* fill, float width, bool state);
// Clamped into [0, 1].
float clamp01(float v);
// Each of the three components lies in [0, 1].
bool isValidRGB(const float c[3]);
// The smallest rectangle holding both, degenerate ones (a point, a segment) included.
fz_rect unite(const fz_rect& a, const fz_rect& b);
// The box of the rectangle's four corners mapped through `m`, degenerate rectangles included.
fz_rect transformRect(const fz_rect& r, const fz_matrix& m);
// The square of half-side `half` around a point.
fz_rect squareAround(float x, float y, float half);
// Rounded to six decimals, halves away from zero.
double round6(double v);

}  // namespace vtq::ap
