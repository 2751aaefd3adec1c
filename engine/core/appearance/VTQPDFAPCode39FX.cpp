// The Code 39 barcode appearance of a field's value, with the value as readable text under the
// data bars.

#include "core/appearance/VTQCode39.h"
#include "core/appearance/VTQPDFAPEngineFX.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using vtq::guarded;

// Position in this string is the index into CHARACTER_ENCODINGS, so both must keep the same order
// and length.
const char ALPHABET[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";

// Nine bits per character, highest first, alternating bar and space; a 1 means wide. Each pattern
// has exactly three ones, which the width calculation depends on.
const int CHARACTER_ENCODINGS[44] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064,  // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C,  // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016,  // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                              // U-Z
    0x085, 0x184, 0x0C4, 0x094,                                            // - . space *
    0x0A8, 0x0A2, 0x08A, 0x02A,                                            // $ / + %
};

// Lower-case letters are not in the alphabet and give -1. The limit of 44 keeps the string's
// terminating zero from matching.
int getEncoding(char c)
{
    for (int i = 0; i < 44; ++i)
        if (ALPHABET[i] == c)
            return CHARACTER_ENCODINGS[i];
    return -1;
}

float calcNarrowWidth(float width, int count)
{
    // A character takes six narrow elements, three wide ones of triple width and a gap: 6 + 9 + 1
    // = 16 narrow widths. The 2 stands for the start and stop characters. Width 160 with count 6
    // gives 160 / 128 = 1.25, then 1.28.
    const float narrow = float(double(width) / double((count + 2) * 16));
    return float(double(narrow) + 0.03);
}

// Bars are laid from x = 0 with the start and stop patterns at full height and the data bars
// raised by 12 narrow widths. `textBand` receives the room left beneath the data; an empty value
// leaves it without width.
std::vector<fz_rect> encodeCode39ToRects(const std::string& value, fz_rect& textBand, float height, float narrow,
                                         float wide, float gap)
{
    std::vector<fz_rect> bars;
    float x = 0;
    auto draw = [&](int pattern, float h, float y) {
        for (int i = 0; i < 9; ++i) {
            const float w = (pattern >> (8 - i)) & 1 ? wide : narrow;
            // Even elements are bars; odd ones only move x on.
            if (i % 2 == 0)
                bars.push_back({x, y, x + w, y + h});
            x += w;
        }
        x += gap;
    };
    const int start = getEncoding('*');
    draw(start, height, 0);
    textBand.x0 = x;
    const float band = 12 * narrow;
    if (!value.empty()) {
        // Whole units only: height 76.8 and band 15.36 give 61, so data bars end at 76.36,
        // slightly below the guards.
        const float h = std::trunc(height - band);
        // A character without a pattern is skipped and takes no width.
        for (char c : value)
            if (const int pattern = getEncoding(c); pattern >= 0)
                draw(pattern, h, band);
    }
    // Taken before the stop pattern, so the band ends where the data does.
    textBand.x1 = x;
    draw(start, height, 0);
    textBand.y0 = 0;
    textBand.y1 = band;
    return bars;
}

// Lays the text out twice: first to learn its height, then, once the bars have fixed the band, in
// its final rectangle. Returns 0 without a stream, rectangle or resources.
int VTQPDFAPEngineFX::UpdateCode39AP(int rotation)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* stream = CreateAPStream();
    _VTQ_RECT R;
    if (!ctx || !stream || !m_entries.GetRect(&R))
        return 0;
    pdf_obj* resources = vtq::ap::resourcesOf(m_doc, stream);
    if (!resources)
        return 0;
    float strokeOpacity = 0, fillOpacity = 0;
    if (!m_entries.GetTransparency(&strokeOpacity))
        strokeOpacity = 0;
    if (!m_entries.GetFilledTransparency(&fillOpacity))
        fillOpacity = 0;
    const int alignment = m_entries.dictEngine().GetFreetextAlignment();
    VTQ_FREETEXT_DA da;
    const bool hasDa = m_entries.GetFreetextDa(&da) != 0;
    const std::string fontName = hasDa ? da.fontName : std::string();

    std::string value = m_entries.GetNameOrString("V");
    // Cuts at the first zero byte, so bars, count and text use the same characters.
    value = value.substr(0, std::strlen(value.c_str()));
    const int count = int(value.size());
    const float n = calcNarrowWidth(R.right - R.left, count + 1);
    const int fs = int(15 * n);
    // The readable text has a space between every two characters.
    std::string display;
    for (size_t i = 0; i < value.size(); ++i) {
        // UTF-8 continuation bytes get no space before them, which would split a character. "AB1"
        // becomes "A B 1".
        const bool starts = (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80;
        if (i > 0 && starts)
            display += ' ';
        display += value[i];
    }

    VTQRS_FontMap map(m_doc, resources);
    map.SetDefaultFont(fontName.empty() ? std::string("Helvetica") : fontName);
    VTQPDFAPTextFX layout(m_doc);
    layout.SetFontMap(&map);
    layout.SetMultiLine(true);
    layout.SetAutoReturn(false);
    layout.SetFontSize(float(fs));
    layout.SetAlignment(alignment);
    layout.Initialize();
    layout.SetText(display);
    const fz_rect measured = layout.GetContentRect();
    const float ch = measured.y1 - measured.y0;

    if (rotation == 1 || rotation == 3)
        std::swap(R.right, R.top);
    const float W = R.right - R.left, H = R.top - R.bottom;
    fz_rect r = vtq::ap::rectEntry(m_dict, "Rect");
    if (rotation == 1 || rotation == 3)
        std::swap(r.x1, r.y1);
    vtq::ap::setBBox(stream, r);
    // 15 percent of the width, at most 50: a width of 160 gives 24, one of 400 gives 50.
    const float margin = std::min(50.0f, float(0.15 * W));

    fz_rect band = {0, 0, 0, 0};
    // The height follows the number of characters, not the box: five with n = 1.28 give 6 * 12.8 =
    // 76.8. Wide bars of 3n and gaps of n match the 16 widths assumed for n.
    const std::vector<fz_rect> bars = encodeCode39ToRects(value, band, float(count + 1) * (10 * n), n, 3 * n, n);
    VTQAPContent out;
    out << "q\n" << "0 0 0 rg \n" << "0 0 0 RG \n" << 0.5f * n << " w \n" << "1 0 0 1 0 0 cm\n";
    for (const fz_rect& bar : bars)
        out << r.x0 + bar.x0 << " " << r.y0 + bar.y0 << " " << bar.x1 - bar.x0 << " " << bar.y1 - bar.y0 << " re\n";
    // Stroking as well as filling widens each bar by a quarter of n on either side.
    out << "B\n" << "Q\n";

    // The half box height subtracted here is added back by the offset given to textOperators. `fs
    // / 2` is an integer division, so 19 gives 9.
    layout.SetTextRect({(r.x0 + band.x0) - (n + n), r.y0, (r.x1 - margin) + band.x0,
                        float(((ch + r.y0) - (r.y1 - r.y0) * 0.5f) + float(fs / 2))});
    layout.SetText(display);
    vtq::ap::setMatrix(stream, vtq::ap::quarterTurnMatrix(rotation));
    // The state is made for what reads it later; no operator of the content selects it.
    vtq::ap::setExplicitOpacity(m_doc, stream, strokeOpacity, fillOpacity);
    out << "q\n";
    const std::string ops = vtq::ap::textOperators(layout, {0, (H - ch) * 0.5f});
    // Without operators no empty text object or marked content is written. The text has its own
    // q/Q, so its colour ends with it.
    if (!ops.empty()) {
        out << "/Tx BMC\n" << "q\n";
        if (hasDa)
            GenerateColorApStream(out, da.color, da.colorComponents, true);
        out << "BT\n" << ops << "ET\n" << "Q\nEMC\n";
    }
    out << "Q\n";
    vtq::ap::storeContent(m_doc, stream, out.str());
    // The dictionary takes over the new integer, so nothing is left to release.
    guarded(ctx, [&] { pdf_dict_puts_drop(ctx, m_dict, vtq::keys::kFreetextStyle, pdf_new_int(ctx, 1)); });
    return 1;
}
