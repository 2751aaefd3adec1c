#pragma once

#include "core/annots/VTQPDFDictEngine.h"

#include <string>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// The dictionary engine over MuPDF's objects: one dictionary (kept) of one document (borrowed).
// Every MuPDF call runs inside the engine's guard; nothing is cached between calls.
class VTQPDFDictEngineFX : public VTQPDFDictEngine {
public:
    VTQPDFDictEngineFX(pdf_obj* dict, pdf_document* doc);
    ~VTQPDFDictEngineFX() override;
    VTQPDFDictEngineFX(const VTQPDFDictEngineFX&) = delete;
    VTQPDFDictEngineFX& operator=(const VTQPDFDictEngineFX&) = delete;

    pdf_obj* GetDict() const { return m_dict; }
    pdf_document* GetDocument() const { return m_doc; }

    // The widget kind of a field type name and flags.
    static vtq_widget_type WidgetType(const char* fieldType, int flags);

    const char* GetSubtype() override;
    int GetRect(_VTQ_RECT* rect) override;
    int SetRect(_VTQ_RECT* rect) override;
    int GetFlag(int* flags) override;
    int SetFlag(int flags) override;
    const char* GetContents() override;
    int SetContents(const char* utf8) override;
    std::vector<_VTQ_POINT> GetFreetextCallout() override;
    int SetFreetextCallout(std::vector<_VTQ_POINT> points) override;
    int GetFreetextRectDiff(_VTQ_RECT& rect) override;
    int SetFreetextRectDiff(_VTQ_RECT& rect) override;
    VTQ_LINETYPE GetFreetextLineEnding() override;
    int SetFreetextLineEnding(VTQ_LINETYPE type) override;
    int GetContentsUTF16LE(unsigned short* buffer, int capacity) override;
    int SetContentsUTF16LE(unsigned short* text, int count) override;
    int SetFreetextRichText(VTQRichText text) override;
    int GetFreetextRichText(VTQRichText* text) override;
    int GetBorderWidth(float* width) override;
    int SetBorderWidth(float width) override;
    int GetBorderStyle(VTQBorderStyle& border) override;
    int SetBorderStyle(VTQBorderStyle& border) override;
    int GetBorderEffect(VTQBorderEffect& effect) override;
    int SetBorderEffect(VTQBorderEffect& effect) override;
    int GetRGBColor(float* r, float* g, float* b) override;
    int SetRGBColor(float r, float g, float b) override;
    int ClearRGBColor() override;
    int SetCreationDate(const char* date) override;
    const char* GetCreationDate() override;
    int SetRecentlyModifyDate(const char* date) override;
    const char* GetRecentlyModifyDate() override;
    int SetTitle(const char* utf8) override;
    const char* GetTitle() override;
    int SetTitleUTF16LE(unsigned short* text, int count) override;
    int GetTitleUTF16LE(unsigned short* buffer, int capacity) override;
    int SetName(const char* name) override;
    const char* GetName() override;
    int SetIconName(const char* name) override;
    const char* GetIconName() override;
    int SetTransparency(float opacity) override;
    int GetTransparency(float* opacity) override;
    int SetFilledRGBColor(float r, float g, float b) override;
    int GetFilledRGBColor(float* r, float* g, float* b) override;
    int ClearFilledRGBColor() override;
    int SetFilledTransparency(float opacity) override;
    int GetFilledTransparency(float* opacity) override;
    int ClearFilledTransparency() override;
    int SetLinePoint(_VTQ_POINT start, _VTQ_POINT end) override;
    int GetLinePoint(_VTQ_POINT* start, _VTQ_POINT* end) override;
    int SetLineType(VTQ_LINETYPE head, VTQ_LINETYPE tail) override;
    VTQ_LINETYPE GetLineHeadType() override;
    VTQ_LINETYPE GetLineTailType() override;
    int SetFreetextDa(VTQ_FREETEXT_DA da) override;
    int GetFreetextDa(VTQ_FREETEXT_DA* da) override;
    int SetFreetextIntention(VTQFreetextIntention intent) override;
    VTQFreetextIntention GetFreetextIntention() override;
    int SetFreetextAlignment(VTQ_ALIGNMENT alignment) override;
    VTQ_ALIGNMENT GetFreetextAlignment() override;
    int SetInkPath(std::vector<std::vector<_VTQ_POINT>> paths) override;
    int GetInkPath(std::vector<std::vector<_VTQ_POINT>>* paths) override;
    int GetInkPathCount() override;
    int GetInkPoints(int index, std::vector<_VTQ_POINT>* points) override;
    int SetInkPoints(std::vector<_VTQ_POINT> points) override;
    int SetInkType(VTQ_INK_TYPE type) override;
    VTQ_INK_TYPE GetInkType() override;
    int SetStandardStamp(const char* name, int rotation) override;
    int SetTextStamp(unsigned short* text, int textCount, unsigned short* date, int dateCount, VTQ_TextStampShape shape, VTQ_TextStampColor color, int rotation) override;
    int SetImageStamp() override;
    int SetImageCStamp() override;
    int SetDigitalStamp(std::string& first, std::string& second, std::string& third, float r, float g, float b, float opacity) override;
    int GetDigitalStamp(std::string& first, std::string& second, std::string& third, float* r, float* g, float* b, float* opacity) override;
    int GetStampType() override;
    const char* GetStandardStamp() override;
    int GetTextStamp(std::string& text, std::string& date, int* shape, int* color) override;
    int SetStampSignature(int on) override;
    int IsStampSignature() override;
    int SetOverLayText(const char* utf8) override;
    std::string GetOverLayText() override;
    int SetBordorRGBColor(float r, float g, float b) override;
    int GetBordorRGBColor(float* r, float* g, float* b) override;
    int SetBgRGBColor(float r, float g, float b) override;
    int GetBgRGBColor(float* r, float* g, float* b) override;
    int SetLinkAction(VTQPDFAction action) override;
    int RemoveLinkAction() override;
    VTQPDFAction GetLinkAction() override;
    int SetLinkDest(VTQPDFDestination dest) override;
    int RemoveLinkDest() override;
    VTQPDFDestination GetLinkDest() override;
    int SetSoundPath(const char* path) override;
    std::string LoadSoundSource(const char* folder, const char* name) override;
    int HasSoundSource() override;
    int GetMediaSrcType() override;
    std::string LoadRichMediaSource(const char* folder, const char* name) override;
    const char* GetRichMediaUrl() override;
    void SetOpen(int open) override;
    int GetOpen() override;
    int GetAFCColor(float* r, float* g, float* b) override;
    int SetAFCColor(float r, float g, float b) override;
    int ClearAFCColor() override;
    int GetOCColor(float* r, float* g, float* b) override;
    int SetOCColor(float r, float g, float b) override;
    int ClearOCColor() override;
    int SetQuadPoints(_VTQ_POINT* points, int count) override;
    int SetQuadPoints(std::vector<_VTQ_POINT> points) override;
    int GetQuadPoints(_VTQ_POINT* points) override;
    std::vector<_VTQ_POINT> GetQuadPoints() override;
    int SetMarkedText(const char* text) override;
    const char* GetMarkedText() override;
    vtq_widget_type GetwigetType() override;
    int SetEFile(std::string path, std::string name) override;
    int GetVertices(std::vector<_VTQ_POINT>& points) override;
    int SetVertices(const std::vector<_VTQ_POINT>& points) override;
    int SetPolygonTextTransparency(float opacity) override;
    int GetPolygonTextTransparency(float* opacity) override;
    int ClearPolygonTextTransparency() override;
    int SetRectDifference(_VTQ_RECT rect) override;
    int GetRectDifference(_VTQ_RECT& rect) override;
    int SetIntent(const char* intent) override;
    int SetLineCap(bool on) override;
    int SetLineCapStyle(const char* style) override;
    int SetLeaderLength(float length) override;
    int SetLeaderExtend(float length) override;
    int SetLeaderOffset(float length) override;
    int SetMeasureType(int types) override;
    int SetSourceRect(_VTQ_RECT rect) override;
    int GetSourceRect(_VTQ_RECT& rect) override;
    int SetRotation(int degrees) override;
    int GetRotation() override;
    int GetNotRotationRect(_VTQ_RECT& rect) override;
    int GetRotateRectPoint(std::vector<_VTQ_POINT>& points) override;
    int SetAlternateDescriptions(unsigned short* text, int count) override;
    int GetAlternateDescriptions(unsigned short* buffer, int capacity) override;
    std::vector<std::string> GetAnnotDictArray(std::string key) override;
    std::string GetAnnotDictName(std::string key) override;
    int SetAnnotDictArray(std::string key, std::vector<std::string> values) override;
    int SetAnnotDictName(std::string key, std::string value) override;
    int SetExtensionInfo(const char* utf8) override;
    const char* GetExtensionInfo() override;
    int SetMarkupTranslation(int on) override;
    int GetMarkupTranslation() override;
    _VTQ_RECT GetFreetextTextRect() override;
    bool SetState(VTQAnnotationState state) override;
    int SetTitleUTF8(const char* utf8) override;
    const char* GetTitleUTF8() override;

private:
    // Shared by the entry groups (each in a source file of its own). A key is MuPDF's static
    // name of a standard key (PDF_NAME), found by identity, or the text of any other key.
    fz_context* context() const;
    template <typename Key>
    const char* rawText(Key key);
    template <typename Key>
    std::u16string decodedText(Key key, bool* present);
    template <typename Key>
    std::string decodedUTF8(Key key, bool* present);
    template <typename Key>
    int putText(Key key, const std::u16string& text);
    template <typename Key>
    int putRawString(Key key, const char* bytes, size_t length);
    template <typename Key>
    int putName(Key key, const char* name);
    template <typename Key>
    int putInt(Key key, int value);
    template <typename Key>
    int putReal(Key key, float value);
    template <typename Key>
    int putBool(Key key, bool value);
    template <typename Key>
    int removeKey(Key key);
    template <typename Key>
    int getNumber(Key key, float* value);
    template <typename Key>
    int getColor(Key key, float* r, float* g, float* b);
    template <typename Key>
    int setColor(Key key, float r, float g, float b);
    template <typename Key>
    int putNumbers(Key key, const float* values, size_t count, bool refill);
    template <typename Key>
    int getRectEntry(Key key, _VTQ_RECT* rect);
    template <typename Key>
    int getUTF16LE(Key key, unsigned short* buffer, int capacity);
    template <typename Key>
    int setUTF16LE(Key key, const unsigned short* text, int count);
    const char* keepText(std::string text);
    // A new unfiltered stream of the document holding the bytes, with `dict` (borrowed) as its
    // dictionary; the caller owns the reference. Raises MuPDF errors: call it inside fz_try.
    pdf_obj* addStream(fz_context* ctx, const void* data, size_t size, pdf_obj* dict);

    pdf_obj* m_dict = nullptr;  // kept
    pdf_document* m_doc = nullptr;
    // Text converted during a call, valid until the next call that converts.
    std::string m_text;
};
