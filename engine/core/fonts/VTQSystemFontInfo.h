#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The installed-font list the font mapper reads: every face of every installed TrueType or
// OpenType file that fontconfig (as FONTCONFIG_FILE configures it) reports, sorted by file and
// face index so that the faces of a collection follow each other. A face is named by its
// family, with the style after a space unless the style is "Regular".
class VTQSystemFontInfo {
public:
    static constexpr uint32_t kTagCollection = 0x74746366;  // "ttcf"

    // Reads the installed faces; false when fontconfig cannot be started.
    bool EnumFontList();
    // The face names in list order, one per face.
    std::vector<std::string> FaceNames() const;

    // The first face of that name, or null. Weight, slant, charset and pitch take no part: a
    // face is asked for by the name the list gives it. The handle is given back with DeleteFont.
    void* MapFont(int weight, bool italic, int charset, int pitchFamily, const std::string& face);
    // With no buffer (or one too small) the size of what would be read: "ttcf" gives the whole
    // collection's size for a face in one, else 0; tag 0 the file's size for a face in no
    // collection, else 0; a table tag of the face that table's length; any other tag the offset
    // of the face's table directory in its file. A buffer that holds the answer receives those
    // bytes: the table's for a table tag, the file's from its start otherwise. 0 when the file
    // cannot be read.
    uint32_t GetFontData(void* handle, uint32_t table, unsigned char* buffer, uint32_t size);
    void DeleteFont(void* handle);

    struct Face {
        std::string path;
        int index = 0;
        std::string faceName;
        std::string postScriptName;
    };
    const std::vector<Face>& faces() const { return m_faces; }
    // The face behind a handle of MapFont.
    static const Face* faceOf(void* handle);

private:
    std::vector<Face> m_faces;
};
