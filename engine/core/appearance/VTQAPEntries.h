#pragma once

#include "core/annots/VTQPDFDictEngine.h"
#include "core/page/VTQPDFTypes.h"

#include <memory>
#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

// The entries of one annotation dictionary that the appearance writers read and write: the typed
// ones through the annotation's dictionary engine, a few plain ones directly. Every read answers
// 0 (or the stated neutral value) without a dictionary; none raises.
class VTQAPEntries {
public:
    // `engine` is the annotation's own dictionary engine; without one, one is made over `dict`.
    VTQAPEntries(pdf_document* document, pdf_obj* dict, std::shared_ptr<VTQPDFDictEngine> engine = nullptr);

    pdf_obj* dict() const { return m_dict; }
    pdf_document* document() const { return m_doc; }
    // The annotation's dictionary engine, for the reads without a shortcut here.
    VTQPDFDictEngine& dictEngine() const { return *m_engine; }

    int GetRect(_VTQ_RECT* rect) const { return m_engine->GetRect(rect); }
    int SetRect(const _VTQ_RECT* rect) const;
    int GetRotation() const { return m_engine->GetRotation(); }
    int GetNotRotationRect(_VTQ_RECT& rect) const { return m_engine->GetNotRotationRect(rect); }
    int GetRGBColor(float* r, float* g, float* b) const { return m_engine->GetRGBColor(r, g, b); }
    int GetFilledRGBColor(float* r, float* g, float* b) const { return m_engine->GetFilledRGBColor(r, g, b); }
    int GetTransparency(float* value) const { return m_engine->GetTransparency(value); }
    int GetFilledTransparency(float* value) const { return m_engine->GetFilledTransparency(value); }
    int GetPolygonTextTransparency(float* value) const { return m_engine->GetPolygonTextTransparency(value); }
    int GetBorderStyle(VTQBorderStyle& style) const { return m_engine->GetBorderStyle(style); }
    int GetBorderWidth(float* width) const { return m_engine->GetBorderWidth(width); }
    int GetBorderEffect(VTQBorderEffect& effect) const { return m_engine->GetBorderEffect(effect); }
    int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) const { return m_engine->GetLinePoint(start, end); }
    int GetLineHeadType() const { return m_engine->GetLineHeadType(); }
    int GetLineTailType() const { return m_engine->GetLineTailType(); }
    int GetVertices(std::vector<_VTQ_POINT>& points) const { return m_engine->GetVertices(points); }
    int GetFreetextDa(VTQ_FREETEXT_DA* da) const { return m_engine->GetFreetextDa(da); }
    // 2 for an image stamp of the engine, 1 standard, 3 text, 4 digital; 0 otherwise.
    int GetStampType() const { return m_engine->GetStampType(); }
    // /Name as bytes, "" when absent.
    std::string GetIconName() const;
    // /Contents decoded to UTF-8, "" when absent.
    std::string GetContents() const;

    // Plain entries of the dictionary.
    bool Has(const char* key) const;
    int GetInteger(const char* key, int fallback) const;
    float GetNumber(const char* key, float fallback) const;
    std::string GetNameOrString(const char* key) const;
    void SetName(const char* key, const char* value) const;
    pdf_obj* GetDictEntry(const char* key) const;

private:
    pdf_document* m_doc;
    pdf_obj* m_dict;  // borrowed
    std::shared_ptr<VTQPDFDictEngine> m_engine;
};
