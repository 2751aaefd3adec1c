#pragma once

#include "core/appearance/IPVT_FontMap.h"
#include "core/appearance/VTQVariableText.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <string>

// The code points of UTF-8 text, up to a first NUL byte; a broken sequence gives what its bytes hold.
std::u32string VTQDecodeUTF8(const std::string& utf8);

// Metrics for the layout, answered from a font map.
class VTQPDFAPTextFX_Provider : public VTQVariableText::Provider {
public:
    explicit VTQPDFAPTextFX_Provider(IPVT_FontMap* fontMap) : m_fontMap(fontMap) {}
    int32_t GetCharWidth(int32_t fontIndex, uint16_t word) override;
    int32_t GetTypeAscent(int32_t fontIndex) override;
    int32_t GetTypeDescent(int32_t fontIndex) override;
    int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t fontIndex) override;
    int32_t GetDefaultFontIndex() override { return 0; }
    IPVT_FontMap* GetFontMap() const { return m_fontMap; }

private:
    IPVT_FontMap* m_fontMap;  // borrowed
};

// Lays text out for an appearance stream and turns it into text-showing operators. Order of use:
// SetFontMap, SetTextRect, the other setters, Initialize, SetText, GetContentRect,
// GenerateAPStream. The font map must outlive the object.
class VTQPDFAPTextFX {
public:
    VTQPDFAPTextFX() = default;
    explicit VTQPDFAPTextFX(pdf_document* document) : m_document(document) {}
    ~VTQPDFAPTextFX();
    VTQPDFAPTextFX(const VTQPDFAPTextFX&) = delete;
    VTQPDFAPTextFX& operator=(const VTQPDFAPTextFX&) = delete;

    void SetFontMap(IPVT_FontMap* map);
    void SetTextRect(const fz_rect& rect) { m_layout.SetPlateRect(rect); }
    void SetFontSize(float size) { m_layout.SetFontSize(size); }
    void SetAutoFontSize(bool on) { m_layout.SetAutoFontSize(on); }
    // 0 left, 1 centred, 2 right.
    void SetAlignment(int32_t alignment) { m_layout.SetAlignment(alignment); }
    void SetMultiLine(bool on) { m_layout.SetMultiLine(on); }
    void SetAutoReturn(bool on) { m_layout.SetAutoReturn(on); }
    void SetPasswordChar(uint16_t c) { m_layout.SetPasswordChar(c); }
    void SetLimitChar(int32_t limit) { m_layout.SetLimitChar(limit); }
    void SetCharArray(int32_t cells) { m_layout.SetCharArray(cells); }

    void Initialize() { m_layout.Initialize(); }
    void RearrangeAll() { m_layout.RearrangeAll(); }
    // UTF-32 text; characters beyond U+FFFF are taken by their low 16 bits.
    void SetText(const std::u32string& text);
    void SetText(const std::string& utf8);
    void Clear() { m_layout.DeleteAll(); }
    VTQWordPlace DoInsertText(const VTQWordPlace& place, const std::u32string& text, FX_Charset charset);

    std::string GenerateAPStream(const fz_point& offset, float advance);
    IPVT_FontMap* GetFontMap() const { return m_provider ? m_provider->GetFontMap() : nullptr; }
    fz_rect GetContentRect() const { return m_layout.GetContentRect(); }
    FX_Charset GetCharSetFromUnicode(uint16_t word, FX_Charset charset) const;
    float GetFontSize() const { return m_layout.GetFontSize(); }
    const VTQVariableText& GetLayout() const { return m_layout; }
    pdf_document* GetDocument() const { return m_document; }

private:
    std::unique_ptr<VTQPDFAPTextFX_Provider> m_provider;
    VTQVariableText m_layout;
    pdf_document* m_document = nullptr;
};
