/*
 * Keeps two lists of font families, one read from the installed fonts and one from the programs a
 * host offers through callbacks, and answers name lookups from them. Both are built by opening
 * each program with FreeType, taking its names and merging its faces into one record per family,
 * so that one position across the filled lists describes one face. InitFont and InitOutFont have
 * to run before the lookups can find anything. The lists are read and changed under the mapper's
 * recursive FontLock. Requests for font bytes bypass the lists and go to the host's callbacks or
 * to the font mapper.
 */
#include "core/fonts/VTQPDFFont.h"

#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/fonts/VTQStandardFontMatch.h"
#include "core/fonts/VTQSystemFontInfo.h"
#include "fonttables/FontTTC.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Owns one FreeType face for the length of a scope. A failed open leaves the face null, and the
// accessors then answer with null, false or an empty string, so callers can test after
// construction instead of handling an error code.
class FaceHolder {
public:
    // FreeType reads a memory face straight from the given bytes and does not copy them. The
    // buffer must therefore outlive the holder, which is why callers declare the buffer first.
    FaceHolder(FT_Library library, const unsigned char* data, size_t size, long index)
    {
        if (library && data && size)
            FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), index, &m_face);
    }
    FaceHolder(FT_Library library, const std::string& path)
    {
        if (library)
            FT_New_Face(library, path.c_str(), 0, &m_face);
    }
    ~FaceHolder()
    {
        if (m_face)
            FT_Done_Face(m_face);
    }
    // A copied holder would call FT_Done_Face twice on the same face.
    FaceHolder(const FaceHolder&) = delete;
    FaceHolder& operator=(const FaceHolder&) = delete;
    FT_Face get() const { return m_face; }
    bool named() const { return m_face && m_face->family_name && m_face->style_name; }
    std::string family() const { return m_face && m_face->family_name ? m_face->family_name : ""; }
    std::string style() const { return m_face && m_face->style_name ? m_face->style_name : ""; }
    std::string postScript() const
    {
        const char* name = m_face ? FT_Get_Postscript_Name(m_face) : nullptr;
        return name ? name : "";
    }

private:
    FT_Face m_face = nullptr;
};

// The standard-font test: a face whose family or PostScript name stands for a standard font
// is not listed; the standard families stand for it.
bool standsForStandardFont(const VTQFont& face)
{
    return IsStandardFont(face.familyName) || IsStandardFont(face.postScriptName);
}

VTQFont faceRecord(const FaceHolder& face, int index, const std::string& faceName)
{
    VTQFont font;
    font.familyName = face.family();
    font.faceIndex = index;
    font.styleName = face.style();
    font.postScriptName = face.postScript();
    font.faceName = faceName;
    return font;
}

// Each list gets exactly one entry, so that merging records later keeps the positions of one face
// aligned across the lists.
VTQFontName outsideRecord(const FaceHolder& face, uint32_t program, int index)
{
    VTQFontName record;
    record.familyName = face.family();
    record.styleNames = {face.style()};
    const std::string faceName = face.family() + "-" + face.style();
    record.faceNames = {faceName};
    const std::string ps = face.postScript();
    // A face without a PostScript name gets the family and style instead: family "Foo" with style
    // "Bold" is listed as "Foo-Bold". The entry is thus not left empty as it can be for an
    // installed face.
    record.postScriptNames = {ps.empty() ? faceName : ps};
    record.externalIndexes = {program};
    record.faceIndexes = {index};
    return record;
}

// Searches one list and reports through familyFound whether the family exists there at all. The
// caller needs that apart from the result, because a known family with an unknown style must end
// the search.
bool findPostScript(const std::vector<VTQFontName>& list, const std::string& family, const std::string& style,
                    std::string& out, bool& familyFound)
{
    for (const auto& record : list) {
        if (record.familyName != family)
            continue;
        familyFound = true;
        if (style.empty() && !record.postScriptNames.empty()) {
            out = record.postScriptNames.front();
            return true;
        }
        // The shorter length bounds the walk, so a style without a PostScript name at its position
        // is never read out of range.
        const size_t n = std::min(record.styleNames.size(), record.postScriptNames.size());
        for (size_t k = 0; k < n; ++k)
            if (record.styleNames[k] == style) {
                out = record.postScriptNames[k];
                return true;
            }
        // The first record of the family decides; later records are not tried.
        return false;
    }
    return false;
}

}  // namespace

VTQPDFFont::VTQPDFFont()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

// Delegating to the default constructor gives the copy its own FreeType library, so each object
// closes only the one it opened. The lists are copied under the lock because another thread may be
// filling them, while the callback record itself stays shared by pointer.
VTQPDFFont::VTQPDFFont(const VTQPDFFont& other) : VTQPDFFont()
{
    Lock hold(VTQFontMapper::FontLock());
    m_callBack = other.m_callBack;
    m_systemFonts = other.m_systemFonts;
    m_externalFonts = other.m_externalFonts;
}

// FT_Done_FreeType also destroys the faces still open on the library, so no face made from
// library() may be used or released after this.
VTQPDFFont::~VTQPDFFont()
{
    if (m_library)
        FT_Done_FreeType(m_library);
}

void VTQPDFFont::SetInitInfo(const std::string& text)
{
    if (m_callBack && m_callBack->InitInfo)
        m_callBack->InitInfo(m_callBack, text);
}

// Walks the installed names, reads each program into memory, records its faces and finally merges
// them by family. A filled list marks the work as done; a call that returns early for want of a
// library or font info leaves it empty, so a later call tries again. The host's InitInfo runs
// while the lock is held, and since the mutex is recursive, it may call back into the service on
// the same thread.
void VTQPDFFont::InitFont()
{
    Lock hold(VTQFontMapper::FontLock());
    if (!m_systemFonts.empty()) {
        SetInitInfo("Repeat initialization\n");
        return;
    }
    if (!m_library)
        return;
    SetInitInfo("Create Font Manager\n");
    SetInitInfo("Create Font Library\n");
    SetInitInfo("Create Font Mapper\n");
    VTQFontMapper::LoadInstalledFonts();
    SetInitInfo("Init Fonts Success\n");
    VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo();
    if (!info)
        return;
    SetInitInfo("Create System Iface\n");
    SetInitInfo("Start parsing fonts\n");

    const std::vector<std::string> names = VTQFontMapper::GetInstalledFontNames();
    std::vector<VTQFont> kept;
    // Faces that stand for a standard font are dropped here, because GetStandardFont adds those
    // families at the end and they would otherwise appear twice.
    auto keep = [&](VTQFont font) {
        if (!standsForStandardFont(font))
            kept.push_back(std::move(font));
    };
    for (size_t a = 0; a < names.size(); ++a) {
        SetInitInfo("Get font name\n");
        SetInitInfo(names[a]);
        void* handle = info->MapFont(0, false, 1, 0, names[a]);
        if (!handle)
            continue;
        SetInitInfo("Get font data\n");
        // With a null buffer the call is used only to learn a size. The program is asked for both
        // as a collection and as a plain file, and the larger answer wins: sizes 0 and 90000 give
        // a plain file of 90000 bytes, while equal sizes count as a collection.
        const uint32_t collectionSize = info->GetFontData(handle, VTQSystemFontInfo::kTagCollection, nullptr, 0);
        const uint32_t fileSize = info->GetFontData(handle, 0, nullptr, 0);
        const uint32_t size = std::max(collectionSize, fileSize);
        if (size <= 23) {
            // Once MapFont has returned a handle, each way out of this pass must release it, since
            // a continue skips the DeleteFont at the end of the loop.
            info->DeleteFont(handle);
            continue;
        }
        SetInitInfo("Apply for memory\n");
        const bool collection = collectionSize >= fileSize;
        std::vector<unsigned char> buffer(size);
        // The read must return exactly the announced size; a short read would leave zero bytes in
        // the buffer for FreeType to parse.
        if (info->GetFontData(handle, collection ? VTQSystemFontInfo::kTagCollection : 0, buffer.data(), size) != size) {
            info->DeleteFont(handle);
            continue;
        }
        SetInitInfo("Determine file type\n");
        int faceIndex = 0;
        if (collection)
            faceIndex = int(FontTTC::GetFontIndexFromData(buffer.data(), collectionSize, info->GetFontData(handle, 1, nullptr, 0)));
        SetInitInfo("parsing font\n");
        FaceHolder face(m_library, buffer.data(), size, faceIndex);
        if (!face.get()) {
            info->DeleteFont(handle);
            continue;
        }
        SetInitInfo("parsing font success\n");
        // A face without a family or style name cannot be offered by name; the faces after it
        // still can, so it is passed over rather than ending the walk.
        if (!face.named()) {
            info->DeleteFont(handle);
            continue;
        }
        keep(faceRecord(face, faceIndex, names[a]));
        SetInitInfo("Store font data\n");
        // The other faces of a collection are taken from the buffer already loaded, which saves
        // reading the file once per face. This relies on their names following directly in the
        // list: face i is paired with names[a + i].
        if (collection) {
            size_t i = 1;
            for (; i < static_cast<size_t>(face.get()->num_faces); ++i) {
                if (a + i >= names.size())
                    break;
                void* next = info->MapFont(0, false, 1, 0, names[a + i]);
                if (!next)
                    break;
                // The next name counts as part of this collection only when its collection size
                // equals the loaded one. Otherwise the run ends, and the outer loop handles that
                // name as a program of its own.
                if (info->GetFontData(next, VTQSystemFontInfo::kTagCollection, nullptr, 0) != size) {
                    info->DeleteFont(next);
                    break;
                }
                FaceHolder member(m_library, buffer.data(), size, static_cast<long>(i));
                if (!member.get() || !member.named()) {
                    info->DeleteFont(next);
                    break;
                }
                keep(faceRecord(member, static_cast<int>(i), names[a + i]));
                info->DeleteFont(next);
            }
            // Skips the names used up here, leaving one step for the loop's own increment. With a
            // = 4 and three faces, i ends at 3, a becomes 6 and the next pass starts at 7. When
            // the first neighbour does not match, i is still 1 and nothing is skipped.
            a += i - 1;
        }
        SetInitInfo("free font data\n");
        info->DeleteFont(handle);
    }
    SetInitInfo("Merge font data\n");
    m_systemFonts.clear();
    for (const auto& font : kept)
        ContainVTQFont(font, m_systemFonts);
    SetInitInfo("Add standard font\n");
    GetStandardFont(m_systemFonts);
}

// InitInfo is not required, as it only receives progress text. The three others are called by
// loadOutFonts without further checks, so this test has to come first.
bool VTQPDFFont::externalReady() const
{
    return m_callBack && m_callBack->GetFontCount && m_callBack->GetFontSize && m_callBack->GetFontData;
}

// Expects the lock to be held and externalReady to be true. Only names are kept: each program's
// buffer is gone after its pass, and the bytes have to be fetched again through
// GetExternalFontData.
void VTQPDFFont::loadOutFonts()
{
    std::vector<VTQFontName> collected;
    const int32_t count = m_callBack->GetFontCount(m_callBack);
    for (int32_t p = 0; p < count; ++p) {
        const uint32_t size = m_callBack->GetFontSize(m_callBack, static_cast<uint32_t>(p));
        std::vector<unsigned char> buffer(size, 0);
        m_callBack->GetFontData(m_callBack, static_cast<uint32_t>(p), buffer.data());
        std::vector<VTQFontName> found;
        // A program that cannot be read is left out, but p still advances, so the recorded numbers
        // remain the host's own.
        if (GetFnotNameFromData(buffer.data(), size, found, static_cast<uint32_t>(p)))
            collected.insert(collected.end(), found.begin(), found.end());
    }
    m_externalFonts.clear();
    for (const auto& family : collected)
        ContainVTQFont(family, m_externalFonts);
}

// An empty list means not loaded yet, so a host that offered no readable font is asked again on
// the next call.
void VTQPDFFont::InitOutFont()
{
    Lock hold(VTQFontMapper::FontLock());
    if (!externalReady() || !m_externalFonts.empty())
        return;
    loadOutFonts();
}

// Without the callbacks the old list is kept. True means that the host was asked, not that a
// family was found.
bool VTQPDFFont::ReLoadOutFonts()
{
    Lock hold(VTQFontMapper::FontLock());
    if (!externalReady())
        return false;
    m_externalFonts.clear();
    loadOutFonts();
    return true;
}

// Returns a copy, so the caller can walk it after the lock is released.
std::vector<VTQFontName> VTQPDFFont::GetFontName() const
{
    Lock hold(VTQFontMapper::FontLock());
    return m_systemFonts;
}

std::vector<VTQFontName> VTQPDFFont::GetOutFontName() const
{
    Lock hold(VTQFontMapper::FontLock());
    return m_externalFonts;
}

// These are the names as the mapper lists them, before InitFont's filtering and grouping.
std::vector<std::string> VTQPDFFont::GetAllSystemFontNames() const
{
    VTQFontMapper::LoadInstalledFonts();
    return VTQFontMapper::GetInstalledFontNames();
}

std::string VTQPDFFont::GetInstalledFontPath(const std::string& postScriptName)
{
    if (postScriptName.empty())
        return {};
    VTQInstalledFontQuery query;
    query.postScriptName = postScriptName;
    return MatchInstalledFont(query);
}

std::string VTQPDFFont::GetFaceName(const std::string& path) const
{
    FaceHolder face(m_library, path);
    if (!face.get() || face.family().empty())
        return {};
    return face.style() == "Regular" ? face.family() : face.family() + " " + face.style();
}

bool VTQPDFFont::GetPostScriptName(const std::string& family, const std::string& style,
                                   std::string& postScriptName) const
{
    Lock hold(VTQFontMapper::FontLock());
    return VTQFindPostScriptName(m_systemFonts, m_externalFonts, family, style, postScriptName);
}

bool VTQPDFFont::GetFamilyStyleName(const std::string& postScriptName, std::string& family, std::string& style) const
{
    Lock hold(VTQFontMapper::FontLock());
    return VTQFindFamilyStyleName(m_systemFonts, m_externalFonts, postScriptName, family, style);
}

// The outside list is consulted only when the system list lacks the family. If the system has
// "Foo" with Regular and Bold, asking for "Foo" with "Black" fails even when the host offers that
// face. On failure postScriptName keeps its old value.
bool VTQFindPostScriptName(const std::vector<VTQFontName>& system, const std::vector<VTQFontName>& outside,
                           const std::string& family, const std::string& style, std::string& postScriptName)
{
    if (family.empty())
        return false;
    bool familyFound = false;
    std::string out;
    if (findPostScript(system, family, style, out, familyFound) ||
        (!familyFound && findPostScript(outside, family, style, out, familyFound))) {
        postScriptName = out;
        return true;
    }
    return false;
}

// Unlike the lookup by family, this one goes through every record of both lists until a name
// matches, the system list first. On failure family and style are left untouched.
bool VTQFindFamilyStyleName(const std::vector<VTQFontName>& system, const std::vector<VTQFontName>& outside,
                            const std::string& postScriptName, std::string& family, std::string& style)
{
    if (postScriptName.empty())
        return false;
    for (const auto* list : {&system, &outside})
        for (const auto& record : *list) {
            const size_t n = std::min(record.styleNames.size(), record.postScriptNames.size());
            for (size_t k = 0; k < n; ++k)
                if (record.postScriptNames[k] == postScriptName) {
                    family = record.familyName;
                    style = record.styleNames[k];
                    return true;
                }
        }
    return false;
}

int32_t VTQPDFFont::GetCountExternalFont() const
{
    return m_callBack && m_callBack->GetFontCount ? m_callBack->GetFontCount(m_callBack) : 0;
}

// The host is asked for its count each time, so this works before InitOutFont and follows a host
// that adds programs later.
uint32_t VTQPDFFont::GetExternalFontSize(uint32_t program) const
{
    if (!m_callBack || !m_callBack->GetFontCount || !m_callBack->GetFontSize)
        return 0;
    if (static_cast<int32_t>(program) >= m_callBack->GetFontCount(m_callBack))
        return 0;
    return m_callBack->GetFontSize(m_callBack, program);
}

// The size argument is not used. The host writes the whole program, so the caller must size the
// buffer from GetExternalFontSize beforehand.
void VTQPDFFont::GetExternalFontData(unsigned char* buffer, uint32_t, uint32_t program) const
{
    if (!buffer || !m_callBack || !m_callBack->GetFontCount || !m_callBack->GetFontData)
        return;
    if (static_cast<int32_t>(program) >= m_callBack->GetFontCount(m_callBack))
        return;
    m_callBack->GetFontData(m_callBack, program, buffer);
}

// Finds the position where both the program number and the face index match. Both are needed,
// since faces of one collection share the program number. The length checks come before each
// access because the lists may differ in length.
std::string VTQPDFFont::GetExternalPSName(uint32_t program, uint32_t faceIndex) const
{
    Lock hold(VTQFontMapper::FontLock());
    for (const auto& family : m_externalFonts)
        for (size_t k = 0; k < family.externalIndexes.size(); ++k)
            if (family.externalIndexes[k] == program && k < family.faceIndexes.size() &&
                family.faceIndexes[k] == static_cast<int32_t>(faceIndex) && k < family.postScriptNames.size())
                return family.postScriptNames[k];
    return {};
}

// Works in two calls: one with a null or small buffer to learn the size, then one to get the
// bytes. The mapper's own match is tried first, and the installed file looked up by name is the
// fallback.
uint32_t VTQPDFFont::GetFontDataFromPostName(unsigned char* buffer, uint32_t bufferSize,
                                             const std::string& postScriptName)
{
    if (postScriptName.empty())
        return 0;
    Lock hold(VTQFontMapper::FontLock());
    std::vector<unsigned char> program;
    int faceIndex = 0;
    if (VTQFontMapper::FindSubstFont(postScriptName, program, faceIndex)) {
        const uint32_t n = static_cast<uint32_t>(program.size());
        if (buffer && bufferSize >= n)
            std::copy(program.begin(), program.end(), buffer);
        // The size is returned whether or not the bytes were copied, so the caller has to compare
        // it with its own buffer size.
        return n;
    }
    VTQFontMapper::LoadInstalledFonts();
    VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo();
    if (!info)
        return 0;
    void* handle = info->MapFont(0, false, 1, 0, postScriptName);
    if (!handle)
        return 0;
    const uint32_t collectionSize = info->GetFontData(handle, VTQSystemFontInfo::kTagCollection, nullptr, 0);
    const uint32_t fileSize = info->GetFontData(handle, 0, nullptr, 0);
    const uint32_t size = std::max(collectionSize, fileSize);
    uint32_t result = 0;
    if (size > 23) {
        // The fallback asks for double the file size. For a file of 100000 bytes a null buffer
        // returns 200000, and a buffer of that size is then filled and returns 100000. The product
        // is formed in 64 bits because doubling a size of 2 GB or more would wrap in 32; the
        // answer is capped at 0xFFFFFFFF.
        const uint64_t needed = 2 * uint64_t(size);
        if (!buffer || bufferSize < needed)
            result = needed > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(needed);
        else if (info->GetFontData(handle, collectionSize >= fileSize ? VTQSystemFontInfo::kTagCollection : 0,
                                   buffer, bufferSize) == size)
            result = size;
    }
    info->DeleteFont(handle);
    return result;
}

// Faces are appended without a check for duplicates. All four lists must grow together, or the
// positions would stop describing the same face. externalIndexes stays empty, as installed faces
// have no host program number.
void ContainVTQFont(const VTQFont& face, std::vector<VTQFontName>& list)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const VTQFontName& r) { return r.familyName == face.familyName; });
    if (it == list.end()) {
        VTQFontName family;
        family.familyName = face.familyName;
        family.styleNames = {face.styleName};
        family.postScriptNames = {face.postScriptName};
        family.faceNames = {face.faceName};
        family.faceIndexes = {face.faceIndex};
        list.push_back(std::move(family));
        return;
    }
    it->styleNames.push_back(face.styleName);
    it->postScriptNames.push_back(face.postScriptName);
    it->faceNames.push_back(face.faceName);
    it->faceIndexes.push_back(face.faceIndex);
}

// Joins faces of one family that come from different programs. Positions stay aligned as long as
// both records fill the same lists, which holds for those made by outsideRecord.
void ContainVTQFont(const VTQFontName& family, std::vector<VTQFontName>& list)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const VTQFontName& r) { return r.familyName == family.familyName; });
    if (it == list.end()) {
        list.push_back(family);
        return;
    }
    auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(it->styleNames, family.styleNames);
    append(it->postScriptNames, family.postScriptNames);
    append(it->faceNames, family.faceNames);
    append(it->externalIndexes, family.externalIndexes);
    append(it->faceIndexes, family.faceIndexes);
}

// Uses the FreeType library of the running engine's service, so it returns false when there is
// none. A missing name on face 0 rejects the whole program, while on a later face it only skips
// that face.
bool GetFnotNameFromData(const unsigned char* data, uint32_t size, std::vector<VTQFontName>& list, uint32_t program)
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    FT_Library library = service ? service->library() : nullptr;
    if (!library || !data || size == 0)
        return false;
    bool ok = false;
    {
        FaceHolder first(library, data, size, 0);
        if (first.named()) {
            ok = true;
            // Face 0 always starts a new record. loadOutFonts passes an empty list for each
            // program and merges across programs afterwards.
            list.push_back(outsideRecord(first, program, 0));
            for (long i = 1; i < first.get()->num_faces; ++i) {
                FaceHolder face(library, data, size, i);
                if (face.named())
                    ContainVTQFont(outsideRecord(face, program, static_cast<int>(i)), list);
            }
        }
    }
    return ok;
}

// Appends to out without clearing it. FreeType reports glyph 0 when the character map is empty or
// exhausted, which ends the loop, as does a code beyond 0x10FFFF, the last Unicode code point.
void GetFontUnicodeMap(std::vector<uint32_t>& out, FT_FaceRec_* face)
{
    if (!face || face->num_glyphs <= 0)
        return;
    FT_UInt glyph = 0;
    FT_ULong code = FT_Get_First_Char(face, &glyph);
    if (code < 0x110000 && glyph != 0) {
        while (glyph != 0 && code < 0x110000) {
            out.push_back(static_cast<uint32_t>(code));
            code = FT_Get_Next_Char(face, code, &glyph);
        }
        return;
    }
    // Without a usable first character the glyph ids stand in for code points, so a face with 3
    // glyphs yields 0, 1 and 2.
    for (long g = 0; g < face->num_glyphs; ++g)
        out.push_back(static_cast<uint32_t>(g));
}

// Upper-case digits without padding, so 65 gives "41". The cast to unsigned prints a negative
// value as its 32-bit pattern, at most eight digits.
std::string intToHex(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<uint32_t>(value));
    return text;
}

std::string GetUnicodeMap(uint32_t first, uint32_t last)
{
    return "U+" + intToHex(static_cast<int32_t>(first)) + "-" + intToHex(static_cast<int32_t>(last)) + ", ";
}

// Needs ascending input, as a run ends only where the next value jumps by more than one. For 0x41,
// 0x42, 0x43, 0x61 the result is "U+41-43, U+61-61, ", with the separator left at the end. An
// empty list gives an empty string.
std::string GetCoverageFromUnicodes(const std::vector<uint32_t>& codePoints)
{
    std::string text;
    size_t start = 0;
    // Runs one step past the last element so that the final run is written too; the end test comes
    // first and keeps codePoints[i] in range.
    for (size_t i = 1; i <= codePoints.size(); ++i) {
        if (i == codePoints.size() || codePoints[i] > codePoints[i - 1] + 1) {
            text += GetUnicodeMap(codePoints[start], codePoints[i - 1]);
            start = i;
        }
    }
    return text;
}
