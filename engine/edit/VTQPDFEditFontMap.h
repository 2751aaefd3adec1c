#pragma once

#include "core/appearance/VTQRS_FontMap.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct VTQFontFace;

// The fonts the text of one page in content editing may use: the page's own fonts and every
// font added for typed or restyled text. Text styles name fonts by index; entries are only
// appended. The model asks it through virtual queries, so that it can be tried on synthetic
// blocks with a map of made-up fonts.
class VTQPDFEditFontMap : public VTQRS_FontMap {
public:
    VTQPDFEditFontMap(pdf_document* document, pdf_obj* resources);
    ~VTQPDFEditFontMap() override;

    // The first font the general search may choose: the page's own (often subset) fonts are
    // only used for characters already written in them.
    int32_t firstSearchFont() const { return m_firstSearchFont; }
    void setFirstSearchFont(int32_t index) { m_firstSearchFont = index; }

    int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t index) override;
    int32_t CharCodeFromUnicode(int32_t index, uint16_t word) override;

    // Metrics in thousandths of the font size.
    virtual int32_t CountEditFonts() const { return CountFonts(); }
    virtual bool HasFontAt(int32_t index) const;
    virtual float FontAscent(int32_t index) const;
    virtual float FontDescent(int32_t index) const;
    virtual float GlyphWidth(int32_t index, int32_t code) const;
    virtual float TableWidth(int32_t index, int32_t code) const;
    virtual bool IsBoldFont(int32_t index) const;
    virtual bool IsItalicFont(int32_t index) const;
    // The /BaseFont of the font at the index; empty without one.
    virtual std::string GetFontName(int32_t index) const;
    // The object number of the font's dictionary; 0 without one.
    virtual int32_t FontObjectNumber(int32_t index) const;
    // The font's dictionary as the page's resources hold it; borrowed, null without one.
    pdf_obj* GetFontDict(int32_t index) const { return fontDict(index); }
    // A font of the name, added when needed; -1 when none can be had.
    virtual int32_t AddFont(const std::string& name);

    // Gives every entry whose name (its /BaseFont, else its alias; subset prefix aside) is an
    // installed TrueType font that font's full program instead, else the program the host
    // supplies under that name, under a new alias in the resources; the page's own resource
    // entries stay for the text already drawn with them.
    // Indexes do not change; characters coded in the old font need their codes again
    // (UpdateFontFromRange).
    void UpdateFont();

    int32_t FindFontByName(const std::string& name) const;
    using VTQRS_FontMap::FindFont;
    // The entry holding exactly this font object; -1.
    int32_t FindFont(const pdf_font_desc* font);
    // Borrowed; null for an index out of range.
    pdf_font_desc* GetFontByIndex(int32_t index) { return GetPDFFont(index); }
    bool KownWordForEmbedderFont(int32_t index, uint16_t word);
    int32_t FindFontInData(uint16_t word, const std::string& name, FX_Charset charset);

    // The font book's full name for a full or PostScript name, looked up without its subset
    // prefix; that name without prefix when the book lacks it.
    static std::string FontNameExistInFontBook(const std::string& name);
    static std::string StripSubsetPrefix(const std::string& name);
    // The row of a name in the font book ordered by full name (or by PostScript name); -1.
    static int SerchFullName(const std::string& name);
    static int SerchPSName(const std::string& name);
    static std::string FontBookFullName(int row);
    // The PostScript name of the installed font of a full or PostScript name; empty.
    static std::string InstalledPostScriptName(const std::string& name);

    // The diagnostic trace of the last font searches.
    void ResetTrace(const std::string& start) { m_trace = start; }
    const std::string& GetTrace() const { return m_trace; }

protected:
    void trace(const char* label) { m_trace += label; }

private:
    pdf_obj* fontDict(int32_t index) const;
    // An installed face added as a composite font; its index, -1.
    int32_t addInstalledFont(const VTQFontFace& face, FX_Charset charset);
    // The face as a composite font dictionary (a new reference) whose program is the face alone,
    // whole in the open document; null.
    pdf_obj* installedFontDict(const VTQFontFace& face);
    // An alias for a font dictionary that the resources do not use yet, entered there.
    std::string enterInResources(pdf_obj* dict, const std::string& name);
    int32_t addInstalledFontNamed(const std::string& name, FX_Charset charset, bool trueTypeOnly);
    // Gives the entry's embedded simple TrueType subset the installed face's glyph for the
    // character, with its width, so that the text keeps its own font resource; false (nothing
    // changed) when the entry is no such subset, its encoding lacks the character, or no
    // installed face of its name has the glyph.
    bool addGlyphToSubset(int32_t index, uint16_t word);
    // The installed font fontconfig gives for the universal default font name (covering the
    // character unless it is 0); -1.
    int32_t addUniversalFont(uint16_t word);
    // The entry of a font dictionary (a new reference, taken over), added when no entry holds it; -1.
    int32_t addFontDict(pdf_obj* dict, FX_Charset charset);

    pdf_document* m_document = nullptr;
    std::map<std::string, int32_t> m_installed;  // by the file and face
    // The characters of each composite entry's font, with the character identifiers that stand
    // for them; read again when the entry holds another font.
    std::map<int32_t, std::pair<const pdf_font_desc*, std::unordered_map<uint16_t, std::vector<int32_t>>>> m_unicodeCids;
    int32_t m_firstSearchFont = 0;
    std::string m_trace;
};

// Whether a font object is bold or italic: FreeType's answer, else its name's.
bool IsBold(fz_context* ctx, pdf_font_desc* font);
bool IsItalic(fz_context* ctx, pdf_font_desc* font);
