/*
 * Lists the installed fonts through fontconfig and serves raw bytes of their files to a font
 * mapper. EnumFontList must run first, since MapFont searches the list it builds. MapFont returns
 * a handle, with which GetFontData reopens the file and finds a table in its directory, and
 * DeleteFont frees that handle. No file stays open between calls.
 */
#include "core/fonts/VTQSystemFontInfo.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>

namespace {

// Copies the first value of a property, because the pattern owns the string and goes away with its
// set in EnumFontList. A missing property gives an empty string.
std::string stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

// Holds a copy of the face, not a pointer into m_faces, so a handle stays usable after
// EnumFontList rebuilds the list.
struct Handle {
    VTQSystemFontInfo::Face face;
};

class File {
public:
    explicit File(const std::string& path) : m_file(std::fopen(path.c_str(), "rb")) {}
    ~File()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool ok() const { return m_file != nullptr; }
    int64_t size()
    {
        if (!m_file || std::fseek(m_file, 0, SEEK_END) != 0)
            return -1;
        return std::ftell(m_file);
    }
    // Seeks for itself on each call, so the position that size() leaves at the end does no harm. A
    // short read counts as failure.
    bool read(int64_t offset, unsigned char* out, size_t length)
    {
        return m_file && std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(out, 1, length, m_file) == length;
    }
    // Font files store numbers with the high byte first: bytes 00 01 00 00 give 0x00010000. On
    // failure `value` is left as it was.
    bool u32(int64_t offset, uint32_t* value)
    {
        unsigned char b[4];
        if (!read(offset, b, 4))
            return false;
        *value = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
        return true;
    }

private:
    FILE* m_file;
};

}  // namespace

bool VTQSystemFontInfo::EnumFontList()
{
    // Cleared before fontconfig starts, so a failed call leaves an empty list, not the old one.
    m_faces.clear();
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return false;
    // An empty pattern matches all fonts. The object set names the properties fontconfig returns,
    // so one that the loop reads must be listed there.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        const std::string format = stringOf(font, FC_FONTFORMAT);
        if (format != "TrueType" && format != "CFF")
            continue;
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // Named instances of a variable font share their file's face; only real faces count.
        if (index < 0 || (index >> 16) != 0)
            continue;
        const std::string family = stringOf(font, FC_FAMILY);
        const std::string style = stringOf(font, FC_STYLE);
        Face face;
        face.path = stringOf(font, FC_FILE);
        face.index = index;
        face.postScriptName = stringOf(font, FC_POSTSCRIPT_NAME);
        face.faceName = style.empty() || style == "Regular" ? family : family + " " + style;
        if (!face.path.empty())
            m_faces.push_back(std::move(face));
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Sorting must come first, as std::unique drops only neighbouring duplicates. It also settles
    // which face MapFont takes when two share a name: the one whose path sorts first.
    std::sort(m_faces.begin(), m_faces.end(),
              [](const Face& a, const Face& b) { return std::tie(a.path, a.index) < std::tie(b.path, b.index); });
    m_faces.erase(std::unique(m_faces.begin(), m_faces.end(),
                              [](const Face& a, const Face& b) { return a.path == b.path && a.index == b.index; }),
                  m_faces.end());
    return true;
}

std::vector<std::string> VTQSystemFontInfo::FaceNames() const
{
    std::vector<std::string> names;
    names.reserve(m_faces.size());
    for (const auto& face : m_faces)
        names.push_back(face.faceName);
    return names;
}

void* VTQSystemFontInfo::MapFont(int, bool, int, int, const std::string& face)
{
    const auto found =
        std::find_if(m_faces.begin(), m_faces.end(), [&](const Face& f) { return f.faceName == face; });
    if (found == m_faces.end())
        return nullptr;
    return new Handle{*found};
}

const VTQSystemFontInfo::Face* VTQSystemFontInfo::faceOf(void* handle)
{
    return handle ? &static_cast<Handle*>(handle)->face : nullptr;
}

void VTQSystemFontInfo::DeleteFont(void* handle) { delete static_cast<Handle*>(handle); }

uint32_t VTQSystemFontInfo::GetFontData(void* handle, uint32_t table, unsigned char* buffer, uint32_t size)
{
    const Face* face = faceOf(handle);
    if (!face)
        return 0;
    File file(face->path);
    const int64_t fileSize = file.size();
    uint32_t head = 0;
    // The result is 32 bits wide, so a larger file is refused before its size could be cut off.
    if (fileSize <= 0 || fileSize > 0xFFFFFFFFll || !file.u32(0, &head))
        return 0;
    const bool collection = head == kTagCollection;
    int64_t offset = 0;
    int64_t length = 0;
    if (table == kTagCollection || table == 0) {
        length = (table == kTagCollection) == collection ? fileSize : 0;
    } else {
        uint32_t directory = 0;
        if (collection) {
            uint32_t count = 0;
            // A collection's header has its face count at byte 8 and, from byte 12, one 4-byte
            // directory offset per face: face 2's is at 12 + 4 * 2 = 20.
            if (!file.u32(8, &count) || face->index < 0 || static_cast<uint32_t>(face->index) >= count ||
                !file.u32(12 + 4 * static_cast<int64_t>(face->index), &directory))
                return 0;
        }
        // Stands as the answer if the loop finds no such table. In a single font the directory
        // starts at 0.
        length = directory;
        uint32_t tables = 0;
        unsigned char countBytes[2];
        if (file.read(directory + 4, countBytes, 2))
            tables = (uint32_t(countBytes[0]) << 8) | countBytes[1];
        for (uint32_t t = 0; t < tables; ++t) {
            uint32_t tag = 0, tableOffset = 0, tableLength = 0;
            // Records of 16 bytes follow a 12-byte header, so record 2 of a single font starts at
            // 44. Table offsets count from the start of the file, in a collection too.
            const int64_t record = directory + 12 + 16 * static_cast<int64_t>(t);
            if (!file.u32(record, &tag) || !file.u32(record + 8, &tableOffset) || !file.u32(record + 12, &tableLength))
                break;
            if (tag == table) {
                // Added in 64 bits, since two large 32-bit values could wrap and pass the test.
                if (int64_t(tableOffset) + tableLength > fileSize)
                    return 0;
                offset = tableOffset;
                length = tableLength;
                break;
            }
        }
    }
    // Callers can ask twice: without a buffer for the size, then with one that large.
    if (!buffer || size < length || length == 0)
        return static_cast<uint32_t>(length);
    return file.read(offset, buffer, static_cast<size_t>(length)) ? static_cast<uint32_t>(length) : 0;
}
