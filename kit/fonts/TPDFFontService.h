#pragma once

#include "core/fonts/VTQPDFFont.h"

#include <mutex>
#include <string>
#include <vector>

// The font records the kit's font list and name mappings stand on: the engine font service's
// system list (the installed TrueType and OpenType families without faces that stand for a
// standard PDF font, followed by the three standard Latin families), read once; and the families
// of font files handed in from outside (imported by the application). Names are 8-bit strings
// compared byte for byte. Runs on the engine queue.
class TPDFFontService {
public:
    static TPDFFontService& shared();

    // Fills the engine service's system list and reads it, once; later calls change nothing.
    void InitFont();
    std::vector<VTQFontName> GetFontName() const;
    std::vector<VTQFontName> GetOutFontName() const;
    // Adds the faces of one font file to the outside list; false when none could be read.
    bool AddOutFontFile(const std::string& path);

    // The first family of that name (system list, then outside list) answers alone: an empty
    // style gives its first PostScript name, another style the name at that style's position.
    bool GetPostScriptName(const std::string& family, const std::string& style, std::string* postScriptName) const;
    bool GetFamilyStyleName(const std::string& postScriptName, std::string* family, std::string* style) const;

    // Whether the name is one of the names the standard PDF fonts go by (case ignored).
    static bool IsStandardFont(const std::string& name);
    // Appends Helvetica, Times and Courier with their four faces each.
    static void GetStandardFont(std::vector<VTQFontName>& list);
    // Adds one face to its family, making the family when missing.
    static void ContainVTQFont(const std::string& family, const std::string& style, const std::string& postScriptName,
                               int faceIndex, std::vector<VTQFontName>& list, int externalIndex = -1);

    // The system list from given faces, as InitFont builds it from the installed ones.
    struct Face {
        std::string family;
        std::string style;
        std::string postScriptName;
        int faceIndex = 0;
    };
    static std::vector<VTQFontName> BuildSystemList(const std::vector<Face>& faces);

private:
    TPDFFontService() = default;

    mutable std::mutex m_mutex;
    bool m_initialised = false;
    std::vector<VTQFontName> m_systemFonts;
    std::vector<VTQFontName> m_externalFonts;
    unsigned m_nextExternal = 0;
};
