#pragma once

#include "core/fonts/VTQPDFFont.h"
#include "support/FixtureFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fontfixture {

using Bytes = std::vector<uint8_t>;

// The font program with its name table replaced by one that gives these names (an empty name
// is left out, so a face can be made without a family or style).
Bytes renamed(const Bytes& font, const std::string& family, const std::string& style, const std::string& postScript);
// A TrueType collection of the programs, in order.
Bytes collection(const std::vector<Bytes>& fonts);

std::filesystem::path dejaVu(const std::string& file);  // a file of Debian's DejaVu folder
std::filesystem::path inter(const std::string& file);   // a file of Debian's Inter folder

// While it lives, the engine's installed fonts are those of `folder` (a private fontconfig
// configuration over it); the engine is restarted on entry and on exit.
class InstalledFonts {
public:
    explicit InstalledFonts(const std::filesystem::path& folder);
    ~InstalledFonts();
    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;

private:
    orlo::test::FixtureFolder m_config;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// A host offering font programs to the font service, recording the progress texts it is sent.
struct HostFonts {
    struct Record : _VTQFONT_CALLBACK {
        HostFonts* host = nullptr;
    } record;
    std::vector<Bytes> programs;
    std::vector<std::string> texts;
    HostFonts();
    HostFonts(const HostFonts&) = delete;
    HostFonts& operator=(const HostFonts&) = delete;
};

void writeBytes(const std::filesystem::path& file, const Bytes& bytes);

}  // namespace fontfixture
