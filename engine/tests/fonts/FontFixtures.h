#pragma once

#include "core/fonts/VTQPDFFont.h"
#include "support/FixtureFolder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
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

// While it lives, the one installed font file is a collection whose second face stands for
// Helvetica: DejaVu Sans named Liberation Sans (PostScript name LiberationSans). Its first face
// is DejaVu Sans Mono named Orlo Mono, which a reader taking the first face would show instead.
class InstalledStockCollection {
public:
    InstalledStockCollection();
    std::filesystem::path file() const { return m_fonts.file("stock.ttc"); }

private:
    orlo::test::FixtureFolder m_fonts;
    std::unique_ptr<InstalledFonts> m_installed;
};

// What a font program holds, read as a reader reads it: from its first face.
struct ProgramFacts {
    bool collection = false;  // a whole collection ("ttcf")
    bool fixedWidth = false;
    int outlined = 0;  // glyphs with an outline: a cut program keeps glyph ids, not its count
    std::string family;
};
ProgramFacts programFacts(const Bytes& program);

// A TrueType or OpenType program a saved file embeds, with the name its descriptor gives it.
struct EmbeddedProgram {
    std::string name;
    Bytes bytes;
    size_t stored = 0;        // the size the file gives it
    bool postScript = false;  // an OpenType program of CFF outlines (FontFile3)
};
// Every FontFile2 and FontFile3 program of the file at `pdf`, in object order.
std::vector<EmbeddedProgram> embeddedPrograms(const std::filesystem::path& pdf);
// Expects the file at `pdf` to embed one program: a TrueType face alone (not its collection),
// proportional, cut to fewer than `most` glyphs with an outline.
void expectOneProportionalFaceCut(const std::filesystem::path& pdf, int most);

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
