#pragma once

#include "core/page/VTQPDFTypes.h"

#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

// Border kind, width and dash lengths: kind 0 solid, 1 dashed, 2 beveled, 3 inset, 4 underline.
struct VTQBorderStyle {
    int type = 0;
    float width = 1;
    std::vector<float> dash;
};

// Border effect: intensity and style, 'S' none, 'C' cloudy.
struct VTQBorderEffect {
    int intensity = 0;
    char style = 'S';
};

// A parsed default appearance: the font's resource name, size and text colour.
struct VTQ_FREETEXT_DA {
    std::string fontName;
    float fontSize = 0;
    float color[4] = {0, 0, 0, 0};
    int colorCount = 0;  // 1 grey, 3 RGB, 4 CMYK, 0 none
};

// Line-ending kinds in the order of their /LE names; -1 for none.
enum VTQ_LINETYPE : int {
    VTQ_LINETYPE_NONE_SET = -1,
    VTQ_LINETYPE_NONE = 0,
    VTQ_LINETYPE_OPENARROW = 1,
    VTQ_LINETYPE_CLOSEDARROW = 2,
    VTQ_LINETYPE_SQUARE = 3,
    VTQ_LINETYPE_CIRCLE = 4,
    VTQ_LINETYPE_DIAMOND = 5,
    VTQ_LINETYPE_BUTT = 6,
    VTQ_LINETYPE_ROPENARROW = 7,
    VTQ_LINETYPE_RCLOSEDARROW = 8,
    VTQ_LINETYPE_SLASH = 9,
};

// The typed reads and writes of one annotation dictionary that the appearance writers use. Every
// read answers 0 (or the stated neutral value) without a dictionary; none raises.
class VTQAPEntries {
public:
    VTQAPEntries(pdf_document* document, pdf_obj* dict) : m_doc(document), m_dict(dict) {}

    pdf_obj* dict() const { return m_dict; }
    pdf_document* document() const { return m_doc; }

    // /Rect as stored (zeros when absent or not four numbers); 0 only for a null record.
    int GetRect(_VTQ_RECT* rect) const;
    int SetRect(const _VTQ_RECT* rect) const;
    // /Rotate in degrees, 0 when absent.
    int GetRotation() const;
    // The rectangle before the annotation's own /Rotate, taken from the turned-back vertices.
    int GetNotRotationRect(_VTQ_RECT& rect) const;
    // /C, /IC: exactly three numbers, else 0, 0, 0 and 0.
    int GetRGBColor(float* r, float* g, float* b) const;
    int GetFilledRGBColor(float* r, float* g, float* b) const;
    // /CA, /ca, /FillOpacity when numbers; the value is left alone otherwise.
    int GetTransparency(float* value) const;
    int GetFilledTransparency(float* value) const;
    int GetPolygonTextTransparency(float* value) const;
    int GetBorderStyle(VTQBorderStyle& style) const;
    int GetBorderWidth(float* width) const;
    int GetBorderEffect(VTQBorderEffect& effect) const;
    int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const;
    int GetLineHeadType() const;
    int GetLineTailType() const;
    int GetVertices(std::vector<_VTQ_POINT>& points) const;
    // /Name as bytes, "" when absent.
    std::string GetIconName() const;
    // /Contents as UTF-8, "" when absent.
    std::string GetContents() const;
    int GetFreetextDa(VTQ_FREETEXT_DA* da) const;
    // 2 for an image stamp of the engine, 1 standard, 3 text, 4 digital; 0 otherwise.
    int GetStampType() const;

    // Plain entries of the dictionary.
    bool Has(const char* key) const;
    int GetInteger(const char* key, int fallback) const;
    float GetNumber(const char* key, float fallback) const;
    std::string GetNameOrString(const char* key) const;
    void SetName(const char* key, const char* value) const;
    pdf_obj* GetDictEntry(const char* key) const;

private:
    int lineType(int index) const;
    int colorOf(const char* key, float* r, float* g, float* b) const;
    int numberOf(const char* key, float* value) const;

    pdf_document* m_doc;
    pdf_obj* m_dict;  // borrowed
};

// Line-ending kind of an /LE name; -1 for another name.
int VTQLineTypeFromName(const char* name);
