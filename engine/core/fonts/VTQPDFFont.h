#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

// One installed face found while the installed fonts are read.
struct VTQFont {
    std::string familyName;
    int32_t faceIndex = 0;
    std::string styleName;
    std::string postScriptName;  // empty when the face has none
    std::string faceName;        // the name the installed-font list gives the face
};

// One font family with its faces: the k-th entries of the filled lists describe one face. The
// standard families fill only styleNames and postScriptNames, so readers check a position
// exists in faceNames and faceIndexes before they use it.
struct VTQFontName {
    std::string familyName;
    std::vector<std::string> styleNames;
    std::vector<std::string> postScriptNames;
    // Installed faces: the installed-font list's name; outside faces: family, "-" and style.
    std::vector<std::string> faceNames;
    std::vector<uint32_t> externalIndexes;  // outside faces: the host's number of the program
    std::vector<int32_t> faceIndexes;       // the face's index in its program
};

// A host's record of font programs it offers the engine. Each callback gets the record itself
// first; any may be null.
struct _VTQFONT_CALLBACK {
    int32_t (*GetFontCount)(_VTQFONT_CALLBACK* record);
    uint32_t (*GetFontSize)(_VTQFONT_CALLBACK* record, uint32_t program);
    // Writes the whole program, GetFontSize bytes, into the buffer.
    void (*GetFontData)(_VTQFONT_CALLBACK* record, uint32_t program, unsigned char* buffer);
    void (*InitInfo)(_VTQFONT_CALLBACK* record, std::string text);
};

// The engine's font service: the installed TrueType and OpenType families without the faces
// that stand for a standard font, then the three standard Latin families; and the families of
// the programs a host offers. One per running engine (VTQLibrary::GetVTQPDFFont). Names are
// 8-bit strings compared byte for byte.
class VTQPDFFont {
public:
    VTQPDFFont();
    VTQPDFFont(const VTQPDFFont& other);
    VTQPDFFont& operator=(const VTQPDFFont&) = delete;
    ~VTQPDFFont();

    void SetCallBack(_VTQFONT_CALLBACK* record) { m_callBack = record; }
    _VTQFONT_CALLBACK* GetCallBack() const { return m_callBack; }
    void SetFontPlatform(int32_t platform) { m_fontPlatform = platform; }
    int32_t platformSetting() const { return m_fontPlatform; }
    void SetInitInfo(const std::string& text);

    // Fills the system list from the installed fonts once; later calls change nothing.
    void InitFont();
    // Fills the outside list from the host's record once.
    void InitOutFont();
    // Rebuilds the outside list; false without the record or one of its program callbacks.
    bool ReLoadOutFonts();

    std::vector<VTQFontName> GetFontName() const;
    std::vector<VTQFontName> GetOutFontName() const;
    std::vector<std::string> GetAllSystemFontNames() const;
    // The display name of face 0 of a font file: its family, with the style after a space
    // unless it is "Regular"; empty when the file cannot be read.
    std::string GetFaceName(const std::string& path) const;
    // The file of the installed face that carries exactly this PostScript name; empty when no
    // such face is installed.
    static std::string GetInstalledFontPath(const std::string& postScriptName);

    // The first family of that name (system list, else outside list) answers alone: an empty
    // style gives its first PostScript name, another style the name at that style's position.
    bool GetPostScriptName(const std::string& family, const std::string& style, std::string& postScriptName) const;
    bool GetFamilyStyleName(const std::string& postScriptName, std::string& family, std::string& style) const;

    int32_t GetCountExternalFont() const;
    uint32_t GetExternalFontSize(uint32_t program) const;
    // The buffer holds at least GetExternalFontSize(program) bytes.
    void GetExternalFontData(unsigned char* buffer, uint32_t bufferSize, uint32_t program) const;
    std::string GetExternalPSName(uint32_t program, uint32_t faceIndex) const;

    // The program behind a PostScript name: a standard font's built-in program or an installed
    // match's, copied when the buffer holds it; returns its size. For an installed file found
    // by name only, returns twice the file's size until the buffer holds that much, then reads
    // the file and returns its size. 0 when nothing is found.
    uint32_t GetFontDataFromPostName(unsigned char* buffer, uint32_t bufferSize, const std::string& postScriptName);

    FT_LibraryRec_* library() const { return m_library; }

private:
    bool externalReady() const;
    void loadOutFonts();

    int32_t m_fontPlatform = 3;
    std::vector<VTQFontName> m_systemFonts;
    std::vector<VTQFontName> m_externalFonts;
    _VTQFONT_CALLBACK* m_callBack = nullptr;
    FT_LibraryRec_* m_library = nullptr;
};

// The name lookups of the service over given lists: the first family of that name (in `system`,
// else in `outside`) answers alone; the first PostScript name equal to the given one.
bool VTQFindPostScriptName(const std::vector<VTQFontName>& system, const std::vector<VTQFontName>& outside,
                           const std::string& family, const std::string& style, std::string& postScriptName);
bool VTQFindFamilyStyleName(const std::vector<VTQFontName>& system, const std::vector<VTQFontName>& outside,
                            const std::string& postScriptName, std::string& family, std::string& style);

// Adds one face to its family, making the family when there is none of that name.
void ContainVTQFont(const VTQFont& face, std::vector<VTQFontName>& list);
// Merges a family into the list: appended to the first family of its name, else added.
void ContainVTQFont(const VTQFontName& family, std::vector<VTQFontName>& list);
// Reads the faces of a program a host offers as program number `program`; false when face 0
// has no family or style name.
bool GetFnotNameFromData(const unsigned char* data, uint32_t size, std::vector<VTQFontName>& list, uint32_t program);
// The face's code points in ascending order; its glyph ids when its map does not start with one.
void GetFontUnicodeMap(std::vector<uint32_t>& out, FT_FaceRec_* face);
// "U+first-last, " for each run of consecutive code points.
std::string GetCoverageFromUnicodes(const std::vector<uint32_t>& codePoints);
std::string GetUnicodeMap(uint32_t first, uint32_t last);
std::string intToHex(int32_t value);
