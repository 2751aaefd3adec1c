/*
 * Lays text out with the metrics of a font map and turns the result into text operators. The
 * provider answers the layout's questions about widths, ascent, descent and font choice from a
 * borrowed map, with 0 or -1 when the map is missing. SetText replaces the whole text, but inserts
 * something only once the layout is initialized. GenerateAPStream then reads the finished layout,
 * and gives an empty string when no font map was set.
 */
#include "core/appearance/VTQPDFAPTextFX.h"

#include "core/appearance/VTQGenerateAP.h"
#include "core/document/VTQEngineContext.h"

int32_t VTQPDFAPTextFX_Provider::GetCharWidth(int32_t fontIndex, uint16_t word)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = m_fontMap ? m_fontMap->GetPDFFont(fontIndex) : nullptr;
    if (!ctx || !font)
        return 0;
    int32_t code = m_fontMap->CharCodeFromUnicode(fontIndex, word);
    if (code < 0)
        return 0;
    // Volatile so that the value survives the longjmp behind fz_catch.
    volatile int width = 0;
    fz_try(ctx) {
        width = pdf_lookup_hmtx(ctx, font, code).w;
    }
    fz_catch(ctx) {
        width = 0;
    }
    return width;
}

int32_t VTQPDFAPTextFX_Provider::GetTypeAscent(int32_t fontIndex)
{
    pdf_font_desc* font = m_fontMap ? m_fontMap->GetPDFFont(fontIndex) : nullptr;
    return font ? (int32_t)font->ascent : 0;
}

int32_t VTQPDFAPTextFX_Provider::GetTypeDescent(int32_t fontIndex)
{
    pdf_font_desc* font = m_fontMap ? m_fontMap->GetPDFFont(fontIndex) : nullptr;
    return font ? (int32_t)font->descent : 0;
}

int32_t VTQPDFAPTextFX_Provider::GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t fontIndex)
{
    return m_fontMap ? m_fontMap->GetWordFontIndex(word, charset, fontIndex) : -1;
}

VTQPDFAPTextFX::~VTQPDFAPTextFX()
{
    // The layout lets go of the provider before it is destroyed.
    m_layout.SetProvider(nullptr);
    m_provider.reset();
}

void VTQPDFAPTextFX::SetFontMap(IPVT_FontMap* map)
{
    auto next = std::make_unique<VTQPDFAPTextFX_Provider>(map);
    // The layout switches to the new provider before the assignment below frees the old one, so it
    // does not point at freed memory in between.
    m_layout.SetProvider(next.get());
    m_provider = std::move(next);
}

FX_Charset VTQPDFAPTextFX::GetCharSetFromUnicode(uint16_t word, FX_Charset charset) const
{
    IPVT_FontMap* map = GetFontMap();
    return map ? map->CharSetFromUnicode(word, charset) : charset;
}

VTQWordPlace VTQPDFAPTextFX::DoInsertText(const VTQWordPlace& place, const std::u32string& text, FX_Charset charset)
{
    VTQWordPlace at = place;
    if (!m_layout.IsInitialized())
        return at;
    for (size_t i = 0; i < text.size(); ++i) {
        uint16_t word = (uint16_t)(text[i] & 0xFFFF);
        if (word == '\r' || word == '\n') {
            at = m_layout.InsertSection(at);
            // A CR LF pair counts as one break; "a\r\nb" gives two sections, not three.
            if (word == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        if (word == '\t')
            word = ' ';
        at = m_layout.InsertWord(at, word, GetCharSetFromUnicode(word, charset));
    }
    return at;
}

void VTQPDFAPTextFX::SetText(const std::u32string& text)
{
    if (m_layout.IsInitialized()) {
        m_layout.DeleteAll();
        // Word index -1 is the place before the first word of the first line.
        DoInsertText({0, 0, -1}, text, kCharsetDefault);
    }
    m_layout.RearrangeAll();
}

std::u32string VTQDecodeUTF8(const std::string& utf8)
{
    std::u32string text;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.c_str());
    while (*s) {
        char32_t c = *s++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        // Stops early at a byte that is not a continuation, including the final NUL, so a cut-off
        // sequence cannot read past the end. E2 82 AC becomes 0x2, 0x82, then 0x20AC.
        for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i)
            c = (c << 6) | (*s++ & 0x3F);
        text.push_back(c);
    }
    return text;
}

void VTQPDFAPTextFX::SetText(const std::string& utf8)
{
    SetText(VTQDecodeUTF8(utf8));
}

std::string VTQPDFAPTextFX::GenerateAPStream(const fz_point& offset, float advance)
{
    IPVT_FontMap* map = GetFontMap();
    if (!map)
        return {};
    return DoGenerateAP(nullptr, map, m_layout, offset, true, m_layout.GetPasswordChar(), advance);
}
