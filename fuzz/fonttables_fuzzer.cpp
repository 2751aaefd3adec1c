// libFuzzer target: any bytes through the font table library as the engine's subsetting on
// save uses it (construct, FontSubset, GetFontData, GetUnicodes), by Unicode values and by glyph
// ids, and the written program through it once more; through the collection reader; and
// through the older subsetter's crop; and as a bare CFF program, read and written back.
// Built with the CMake option ORLO_FUZZ (fuzz/build.sh), never by the default build. Seeds: the
// fixture fonts in engine/tests/fonttables/fixtures.

#include "fonttables/FontTTC.h"
#include "fonttables/Font_OTF.h"
#include "fonttables/VTQ_Font_CFF.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

const std::vector<uint32_t>& requestedUnicodes() {
    static const std::vector<uint32_t> codes = [] {
        std::vector<uint32_t> c;
        for (uint32_t u = 0x20; u < 0x80; ++u) c.push_back(u);
        c.insert(c.end(), {0xB4, 0xC1, 0xE9, 0x391, 0x1EA0, 0xFB01, 0x1D400, 0x1F600});
        return c;
    }();
    return codes;
}

std::vector<uint8_t> subsetOnce(const uint8_t* data, size_t size, bool byGlyphIds) {
    VTQ_Font_OTF font(data, size);
    if (byGlyphIds)
        font.FontSubset({}, {1, 3, 7});
    else
        font.FontSubset(requestedUnicodes(), {});
    std::vector<uint8_t> out = font.GetFontData();
    font.GetUnicodes();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // Written back without subsetting: tables that were never read pass through.
        VTQ_Font_OTF font(data, size);
        font.GetFontData();
    }
    {
        // Collections cut into faces, and the in-place queries over the same bytes.
        const unsigned n = unsigned(size);
        FontTTC collection(data, n);
        for (unsigned k = 0; k < collection.GetFontCount(); ++k)
            if (const unsigned char* face = collection.GetSubFontData(k)) VTQ_Font_OTF(face, collection.GetSubFontSize(k)).GetFontData();
        int faceIndex = 0;
        FontTTC::FontTTCContainUnicode(data, n, 0x41, faceIndex);
        FontTTC::GetFontIndexFromData(data, n, n / 2);
        FontTTC::GetSubFontOffset(data, n);
    }
    {
        // The older subsetter's crop, and the cropped program cropped once more.
        std::stringstream out;
        CropFontFromData("AB \xC3\xA9\xC3\x88\xE2\x80\x93" "fi\xF0\x9D\x90\x80", data, long(size), out);
        const std::string once = out.str();
        std::stringstream again;
        CropFontFromData("\xC3\xA9" "A", reinterpret_cast<const unsigned char*>(once.data()), long(once.size()), again);
    }
    {
        // The bytes as a bare CFF program: read, written back, and the result read again.
        TagStream stream(data, size);
        VTQ_Font_CFF cff;
        cff.Parse(&stream);
        std::vector<uint8_t> out;
        if (cff.Generate(out)) {
            TagStream again(out.data(), out.size());
            VTQ_Font_CFF back;
            back.Parse(&again);
        }
    }
    std::vector<uint8_t> subset = subsetOnce(data, size, size % 2 == 1);
    subsetOnce(subset.data(), subset.size(), false);
    return 0;
}
