/*
 * Turns laid-out text into the font, move and show operators that a caller places between BT and
 * ET. DoGenerateAP walks sections, lines and words, asks the font map for each character's code
 * bytes, and escapes them into literal strings. The current font and the last text position carry
 * over from line to line, because the whole output belongs to one text object. Numbers all pass
 * through one formatter, since PDF content has no exponent notation.
 */
#include "core/appearance/VTQGenerateAP.h"

#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::string VTQFormatNumber(float value)
{
    // NaN and infinity have no PDF spelling. Tiny values would vanish at four decimals anyway, and
    // a negative one could leave "-0".
    if (!std::isfinite(value) || std::fabs(value) < 0.00005f)
        return "0";
    const std::string general = vtq::generalText(value, 6);
    // When the general form of 1234567 has an exponent, the fixed text 1234567.0000 loses its
    // zeros and then its point. The trimming stops at the point, so zeros of the whole part
    // survive.
    if (general.find('e') != std::string::npos) {
        std::string s = vtq::fixedText(value, 4);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
    return general;
}

std::string PDF_EncodeString(const std::string& bytes)
{
    std::string out = "(";
    for (unsigned char c : bytes) {
        // Two-byte codes can contain these bytes too: code 0x0028 ends in "(". A raw carriage
        // return would be read back as a line feed, which changes the code.
        switch (c) {
        case '(': case ')': case '\\': out += '\\'; out += (char)c; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: out += (char)c; break;
        }
    }
    return out + ")";
}

std::string GetFontSetString(IPVT_FontMap* fontMap, int32_t fontIndex, float size)
{
    if (!fontMap)
        return {};
    std::string alias = fontMap->GetPDFFontAlias(fontIndex);
    if (alias.empty() || !(size > 0))
        return {};
    return "/" + alias + " " + VTQFormatNumber(size) + " Tf\n";
}

std::string GetPDFWordString(IPVT_FontMap* fontMap, int32_t fontIndex, uint16_t word, uint16_t substitute)
{
    // Needs no font map, so a substitute is written even when the font is unknown.
    if (substitute)
        return std::string(1, (char)(substitute & 0xFF));
    if (!fontMap)
        return {};
    pdf_font_desc* font = fontMap->GetPDFFont(fontIndex);
    fz_context* ctx = vtq::ctx();
    if (!font || !ctx)
        return {};
    // These fonts bypass the Unicode lookup: the word's low byte is already the code.
    std::string base = fontMap->GetPDFFontBaseName(fontIndex);
    if (base == "Symbol" || base == "ZapfDingbats")
        return std::string(1, (char)(word & 0xFF));
    int32_t code = fontMap->CharCodeFromUnicode(fontIndex, word);
    if (code < 0)
        return {};
    // The first codespace range decides the code length. Codes go high byte first, so 0x0123
    // becomes 01 23.
    if (font->encoding && font->encoding->codespace_len > 0 && font->encoding->codespace[0].n == 2) {
        std::string two;
        two.push_back((char)((code >> 8) & 0xFF));
        two.push_back((char)(code & 0xFF));
        return two;
    }
    return std::string(1, (char)(code & 0xFF));
}

std::string DoGenerateAP(pdf_document*, IPVT_FontMap* fontMap, const VTQVariableText& layout, const fz_point& offset,
                         bool continuous, uint16_t substitute, float advance)
{
    std::string edit, line, word;
    fz_point previous = {0, 0};
    int32_t currentFont = -1;
    float size = layout.GetFontSize();
    auto flushWord = [&]() {
        if (!word.empty()) {
            line += PDF_EncodeString(word) + " Tj\n";
            word.clear();
        }
    };
    // Td counts from the previous Td, not from the origin, so the difference is written and the
    // new position remembered.
    auto move = [&](fz_point p, std::string& into) {
        if (p.x != previous.x || p.y != previous.y) {
            into += VTQFormatNumber(p.x - previous.x) + " " + VTQFormatNumber(p.y - previous.y) + " Td\n";
            previous = p;
        }
    };
    const auto& sections = layout.GetSections();
    for (const auto& section : sections) {
        for (const auto& l : section.lines) {
            if (continuous) {
                // The pending string belongs to the previous line and must join it before that
                // line is appended and cleared.
                flushWord();
                edit += line;
                line.clear();
                fz_point start = l.words.empty() ? l.point : section.words[l.words.front()].point;
                move({start.x + offset.x, start.y + offset.y}, line);
                for (size_t index : l.words) {
                    const auto& w = section.words[index];
                    if (w.fontIndex != currentFont) {
                        // Characters collected so far must be shown before Tf changes the font
                        // they are coded for.
                        flushWord();
                        line += GetFontSetString(fontMap, w.fontIndex, size);
                        currentFont = w.fontIndex;
                    }
                    word += GetPDFWordString(fontMap, currentFont, w.word, substitute);
                    if (advance != 0) {
                        flushWord();
                        line += VTQFormatNumber(advance) + " 0 Td\n";
                        // Keeps later moves right: three cells of 20 from x = 5 end at 65, so a
                        // next line at 5 gets -60.
                        previous.x += advance;
                    }
                }
            } else {
                for (size_t index : l.words) {
                    const auto& w = section.words[index];
                    move({w.point.x + offset.x, w.point.y + offset.y}, edit);
                    if (w.fontIndex != currentFont) {
                        edit += GetFontSetString(fontMap, w.fontIndex, size);
                        currentFont = w.fontIndex;
                    }
                    std::string bytes = GetPDFWordString(fontMap, currentFont, w.word, substitute);
                    if (!bytes.empty())
                        edit += PDF_EncodeString(bytes) + " Tj\n";
                }
            }
        }
    }
    // The last line is still pending in continuous mode; otherwise both strings are empty.
    flushWord();
    edit += line;
    return edit;
}
