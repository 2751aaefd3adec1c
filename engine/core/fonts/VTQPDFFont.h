#pragma once

#include <string>
#include <vector>

// One font family known to the engine: the family and its faces in parallel lists.
struct VTQFontName {
    std::string familyName;
    std::vector<std::string> styleNames;
    std::vector<std::string> postScriptNames;
    std::vector<unsigned> externalFontIndices;
    std::vector<int> faceIndices;
};

// The engine's system-font service: one per running engine, owned by the engine library.
// Its font lists are filled by the font subsystem; until then both are empty.
class VTQPDFFont {
public:
    VTQPDFFont();
    ~VTQPDFFont();

    int platformSetting() const { return m_platform; }
    std::vector<VTQFontName> GetFontName() const { return m_fontNames; }
    std::vector<VTQFontName> GetOutFontName() const { return m_outFontNames; }

private:
    int m_platform;
    std::vector<VTQFontName> m_fontNames;
    std::vector<VTQFontName> m_outFontNames;
};
