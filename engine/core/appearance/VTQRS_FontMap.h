#pragma once

#include "core/appearance/IPVT_FontMap.h"

#include <memory>
#include <string>
#include <vector>

// The font map of appearance text over a document and the resource dictionary of the appearance
// being written: every font it hands out is entered in that dictionary's /Font under its alias,
// so that the text's font operators resolve. Fonts come from the resources, the standard fonts
// and, for other names, the installed fonts.
class VTQRS_FontMap : public IPVT_FontMap {
public:
    struct Data {
        pdf_font_desc* font = nullptr;  // kept
        pdf_obj* dict = nullptr;        // kept
        FX_Charset charset = kCharsetANSI;
        std::string alias;
        std::string baseFont;
    };

    // `resources` may be null: fonts are then still handed out, but entered nowhere.
    VTQRS_FontMap(pdf_document* document, pdf_obj* resources);
    ~VTQRS_FontMap() override;
    VTQRS_FontMap(const VTQRS_FontMap&) = delete;
    VTQRS_FontMap& operator=(const VTQRS_FontMap&) = delete;

    pdf_font_desc* GetPDFFont(int32_t index) override;
    std::string GetPDFFontAlias(int32_t index) override;
    int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t hint) override;
    int32_t CharCodeFromUnicode(int32_t index, uint16_t word) override;
    FX_Charset CharSetFromUnicode(uint16_t word, FX_Charset oldCharset) override;
    std::string GetPDFFontBaseName(int32_t index) override;

    // Makes the named font the default, finding it in the map or the resources first; its index.
    int32_t SetDefaultFont(const std::string& name);
    int32_t SetDefaultFont(pdf_obj* fontDict, FX_Charset charset);
    int32_t GetFontIndex(const std::string& name, FX_Charset charset, bool find);
    int32_t FindFont(const std::string& name, FX_Charset charset) const;
    int32_t CountFonts() const { return (int32_t)m_fonts.size(); }
    void Clear();
    bool KnowWord(int32_t index, uint16_t word);
    const std::string& GetLookupLog() const { return m_log; }

    static bool IsStandardFont(const std::string& name);
    static std::string EncodeFontAlias(const std::string& name, FX_Charset charset);
    static std::string EncodeFontAlias(const std::string& name);

protected:
    // The entry at the index, for a map that replaces the font inside it; null out of range.
    Data* GetFontData(int32_t index) { return index >= 0 && index < (int32_t)m_fonts.size() ? m_fonts[(size_t)index].get() : nullptr; }

private:
    int32_t addFont(pdf_obj* dict, const std::string& alias, FX_Charset charset);
    pdf_obj* addFontToDocument(const std::string& name);
    void addToResources(pdf_obj* dict, std::string& alias);

    pdf_document* m_doc = nullptr;
    pdf_obj* m_resources = nullptr;  // kept
    std::vector<std::unique_ptr<Data>> m_fonts;
    std::string m_defaultName;
    std::string m_log;
};
