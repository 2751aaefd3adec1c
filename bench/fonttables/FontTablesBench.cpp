// Times a font subset by the font table library against hb-subset on the same font and code
// points, one round of each in turn, and prints both times and sizes.
//   fonttables_bench [font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf] [characters=200] [rounds=200] [out]
// With out, the library's subset is also written there, to compare builds byte for byte.
#include "fonttables/VTQ_Font_OTF.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double medianMs = 0;
    double bestMs = 0;
    size_t bytes = 0;
};

// Times two pieces of work in turn, one round of each after the other, so that both see the same
// machine as its load drifts.
template <class A, class B>
std::pair<Figures, Figures> timeInTurn(int rounds, A first, B second) {
    std::vector<double> a, b;
    size_t aBytes = 0, bBytes = 0;
    auto once = [](auto& work, std::vector<double>& ms, size_t& bytes) {
        auto start = Clock::now();
        bytes = work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    for (int i = 0; i < rounds; ++i) {
        once(first, a, aBytes);
        once(second, b, bBytes);
    }
    auto figures = [](std::vector<double>& ms, size_t bytes) {
        std::sort(ms.begin(), ms.end());
        return Figures{ms[ms.size() / 2], ms.front(), bytes};
    };
    return {figures(a, aBytes), figures(b, bBytes)};
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    size_t characters = argc > 2 ? size_t(std::atoi(argv[2])) : 200;
    int rounds = argc > 3 ? std::atoi(argv[3]) : 200;
    const char* outPath = argc > 4 ? argv[4] : nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (font.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }

    // The first mapped code points from U+0020 on, skipping the C1 controls.
    std::vector<uint32_t> codes;
    {
        VTQ_Font_OTF probe(font.data(), font.size());
        for (uint32_t c : probe.GetUnicodes()) {
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
            codes.push_back(c);
            if (codes.size() == characters) break;
        }
    }

    if (outPath) {
        VTQ_Font_OTF subset(font.data(), font.size());
        subset.FontSubset(codes, {});
        std::vector<uint8_t> out = subset.GetFontData();
        std::ofstream(outPath, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font.data()), unsigned(font.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    auto library = [&] {
        VTQ_Font_OTF subset(font.data(), font.size());
        subset.FontSubset(codes, {});
        std::vector<uint8_t> out = subset.GetFontData();
        subset.GetUnicodes();
        return out.size();
    };
    auto harfbuzz = [&] {
        hb_face_t* face = hb_face_create(blob, 0);
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        hb_set_t* unicodes = hb_subset_input_unicode_set(input);
        for (uint32_t c : codes) hb_set_add(unicodes, c);
        hb_face_t* result = hb_subset_or_fail(face, input);
        size_t size = 0;
        if (result) {
            hb_blob_t* out = hb_face_reference_blob(result);
            size = hb_blob_get_length(out);
            hb_blob_destroy(out);
            hb_face_destroy(result);
        }
        hb_subset_input_destroy(input);
        hb_face_destroy(face);
        return size;
    };
    auto [ours, hb] = timeInTurn(rounds, library, harfbuzz);
    hb_blob_destroy(blob);

    std::printf("font %s (%zu bytes), %zu code points, %d rounds\n", path.c_str(), font.size(), codes.size(), rounds);
    std::printf("font table library: median %.3f ms, best %.3f ms, %zu bytes\n", ours.medianMs, ours.bestMs, ours.bytes);
    std::printf("hb-subset:          median %.3f ms, best %.3f ms, %zu bytes\n", hb.medianMs, hb.bestMs, hb.bytes);
    double ratio = hb.medianMs > 0 ? ours.medianMs / hb.medianMs : 0;
    std::printf("time ratio (library / hb-subset): %.2f (target <= 2.00) %s\n", ratio, ratio <= 2.0 ? "met" : "NOT MET");
    return 0;
}
