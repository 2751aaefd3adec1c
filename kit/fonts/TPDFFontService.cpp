/*
 * Keeps two lists of font records, one read from the engine and one gathered from imported files,
 * and answers name lookups from them. InitFont must succeed once before the system list holds
 * anything, while AddOutFontFile extends the outside list at any time. A mutex guards both lists
 * and the file counter, and the getters return copies. Work on font data goes through the engine
 * queue, and the mutex is not held while waiting for it.
 */
#include "fonts/TPDFFontService.h"

#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQStandardFontMatch.h"
#include "queues/CTaskQueueManager.h"

#include <fstream>
#include <iterator>

TPDFFontService& TPDFFontService::shared()
{
    static TPDFFontService* service = new TPDFFontService;
    return *service;
}

// The leading :: picks the free function; without it the method would call itself for ever.
bool TPDFFontService::IsStandardFont(const std::string& name) { return ::IsStandardFont(name); }

void TPDFFontService::GetStandardFont(std::vector<VTQFontName>& list) { ::GetStandardFont(list); }

void TPDFFontService::ContainVTQFont(const std::string& family, const std::string& style,
                                     const std::string& postScriptName, int faceIndex, std::vector<VTQFontName>& list,
                                     int externalIndex)
{
    VTQFontName face;
    face.familyName = family;
    face.styleNames = {style};
    face.postScriptNames = {postScriptName};
    face.faceIndexes = {faceIndex};
    // Only faces from outside files carry an index and a face name, such as "Arial-Bold" for
    // family "Arial" and style "Bold". The default of -1 leaves both lists empty.
    if (externalIndex >= 0) {
        face.faceNames = {family + "-" + style};
        face.externalIndexes = {static_cast<uint32_t>(externalIndex)};
    }
    ::ContainVTQFont(face, list);
}

std::vector<VTQFontName> TPDFFontService::BuildSystemList(const std::vector<Face>& faces)
{
    std::vector<VTQFontName> list;
    for (const auto& face : faces) {
        // A face without names cannot be offered; the standard fonts come from the engine's own.
        if (face.family.empty() || face.style.empty())
            continue;
        // Either name is enough to drop the face, which keeps an installed font from adding to a
        // standard family that is appended below.
        if (IsStandardFont(face.family) || IsStandardFont(face.postScriptName))
            continue;
        ContainVTQFont(face.family, face.style, face.postScriptName, face.faceIndex, list);
    }
    GetStandardFont(list);
    return list;
}

void TPDFFontService::InitFont()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_initialised)
        return;
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    if (!service)
        return;  // the engine is not started yet: the next call reads the list
    // The engine fills its list here, so the copy on the next line must come after it.
    service->InitFont();
    m_systemFonts = service->GetFontName();
    m_initialised = true;
}

std::vector<VTQFontName> TPDFFontService::GetFontName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_systemFonts;
}

std::vector<VTQFontName> TPDFFontService::GetOutFontName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_externalFonts;
}

bool TPDFFontService::AddOutFontFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also ends up empty here. The upper limit is the largest value
    // that fits the 32-bit size passed on below.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu)
        return false;
    unsigned program = 0;
    {
        // The lock ends with this block. Holding it while waiting for the engine queue could
        // deadlock, because a task there may be waiting for the same mutex in InitFont. A file
        // that then fails to read still uses up its number.
        std::lock_guard<std::mutex> lock(m_mutex);
        program = m_nextExternal++;
    }
    // The faces are read with the engine's FreeType library, which belongs to the engine queue.
    std::vector<VTQFontName> found;
    bool read = false;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        read = GetFnotNameFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), found, program);
    });
    if (!read)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Faces are merged family by family, so a second file of a known family adds to the list
    // instead of replacing it.
    for (const auto& family : found)
        ::ContainVTQFont(family, m_externalFonts);
    return true;
}

bool TPDFFontService::GetPostScriptName(const std::string& family, const std::string& style,
                                        std::string* postScriptName) const
{
    if (!postScriptName)
        return false;
    // Held for the whole search, since an import on another thread may be changing the outside
    // list.
    std::lock_guard<std::mutex> lock(m_mutex);
    return VTQFindPostScriptName(m_systemFonts, m_externalFonts, family, style, *postScriptName);
}

bool TPDFFontService::GetFamilyStyleName(const std::string& postScriptName, std::string* family,
                                         std::string* style) const
{
    if (!family || !style)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return VTQFindFamilyStyleName(m_systemFonts, m_externalFonts, postScriptName, *family, *style);
}
