/*
 * Turns the font names that documents ask for into font programs, drawing on the font service's
 * lists, the faces installed on the system and MuPDF's built-in standard fonts. The installed list
 * is process-wide state behind one recursive lock; it is filled on first need and emptied by
 * Reset. MuPDF reaches this code through a callback installed on its context, which strips a
 * subset tag, leaves standard fonts to MuPDF, tries outside fonts and then installed ones.
 * FindSubstFont serves direct callers instead and hands back a standard font's program itself.
 */
#include "core/fonts/VTQFontMapper.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/fonts/VTQStandardFontMatch.h"
#include "core/fonts/VTQSystemFontInfo.h"

#include <mupdf/fitz.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {
// Kept for the host and handed back as given; nothing here looks inside it or frees it.
_VTQDOCFONT_CALLBACK* g_record = nullptr;
// Null until an enumeration succeeds. It is set and cleared together with the name list below,
// under FontLock.
std::unique_ptr<VTQSystemFontInfo> g_installed;
std::vector<std::string> g_installedNames;

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void VTQFontMapper::SetCallBack(_VTQDOCFONT_CALLBACK* record)
{
    g_record = record;
}

_VTQDOCFONT_CALLBACK* VTQFontMapper::GetCallBack()
{
    return g_record;
}

std::recursive_mutex& VTQFontMapper::FontLock()
{
    // Recursive because FindSubstFont and the MuPDF callback hold it while calling
    // LoadInstalledFonts and MatchInstalledFonts, which take it again.
    static std::recursive_mutex lock;
    return lock;
}

void VTQFontMapper::LoadInstalledFonts()
{
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    if (g_installed)
        return;
    auto info = std::make_unique<VTQSystemFontInfo>();
    // A failed enumeration leaves both globals untouched, so the next call tries again.
    if (!info->EnumFontList())
        return;
    g_installedNames = info->FaceNames();
    g_installed = std::move(info);
}

std::vector<std::string> VTQFontMapper::GetInstalledFontNames()
{
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    // Returned as a copy, so the caller can walk it after the lock is released.
    return g_installedNames;
}

// The lock ends on return. A caller holds FontLock itself for as long as it uses the pointer,
// since Reset destroys the object.
VTQSystemFontInfo* VTQFontMapper::GetSystemFontInfo()
{
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    return g_installed.get();
}

void VTQFontMapper::Reset()
{
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    g_installed.reset();
    g_installedNames.clear();
}

std::string VTQFontMapper::MatchInstalledFonts(const std::string& requested)
{
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    std::string name = requested;
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    if (service) {
        const auto system = service->GetFontName();
        const bool any = !system.empty() || !service->GetOutFontName().empty();
        bool replaced = false;
        for (size_t f = 0; any && !replaced && f < system.size(); ++f) {
            const auto& family = system[f];
            for (size_t k = 0; k < family.postScriptNames.size(); ++k) {
                const std::string& ps = family.postScriptNames[k];
                // Only the listed name is folded, not the request: "arial-boldmt" matches a listed
                // "Arial-BoldMT", while "ARIAL-BOLDMT" does not.
                if (ps == name || lower(ps) == name) {
                    // The two lists run in parallel by index. Where the face list is shorter, the
                    // requested name is kept, and the search still ends at this first match.
                    if (k < family.faceNames.size())
                        name = family.faceNames[k];
                    replaced = true;
                    break;
                }
            }
        }
    }
    // This comparison is exact, so whatever the service's list gave must be spelled as the
    // installed list spells it.
    const auto found = std::find(g_installedNames.begin(), g_installedNames.end(), name);
    return found == g_installedNames.end() ? std::string() : *found;
}

bool VTQFontMapper::GetExternalFont(const std::string& name, std::vector<unsigned char>& program, int& faceIndex)
{
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    if (!service)
        return false;
    for (const auto& family : service->GetOutFontName()) {
        for (size_t k = 0; k < family.postScriptNames.size(); ++k) {
            if (!name.empty() && family.postScriptNames[k] != name)
                continue;
            // The first entry with the name decides: when it has no index or its size is 0, the
            // look-up fails without trying later families.
            if (k >= family.externalIndexes.size())
                return false;
            const uint32_t number = family.externalIndexes[k];
            const uint32_t size = service->GetExternalFontSize(number);
            if (size == 0)
                return false;
            program.assign(size, 0);
            service->GetExternalFontData(program.data(), size, number);
            faceIndex = k < family.faceIndexes.size() ? family.faceIndexes[k] : 0;
            return true;
        }
    }
    return false;
}

namespace {

// The size of an installed face's file, and the table GetFontData reads it all with: the
// collection's tag when the face is in one. 0 for a file too short to be a font.
uint32_t installedFontSize(VTQSystemFontInfo& info, void* handle, uint32_t* table)
{
    // With no buffer, GetFontData gives just the size. If the two queries return 0 and 5000, the
    // size is 5000 and the table 0; if they return 9000 and 3000, the whole collection of 9000
    // bytes is read under its tag.
    const uint32_t collectionSize = info.GetFontData(handle, VTQSystemFontInfo::kTagCollection, nullptr, 0);
    const uint32_t fileSize = info.GetFontData(handle, 0, nullptr, 0);
    const uint32_t size = std::max(collectionSize, fileSize);
    *table = collectionSize >= fileSize ? VTQSystemFontInfo::kTagCollection : 0;
    return size <= 23 ? 0 : size;
}

// The installed face's file in a new buffer, read straight into it; null when it cannot be
// read. Raises MuPDF's errors.
fz_buffer* readInstalledFont(fz_context* ctx, VTQSystemFontInfo& info, void* handle)
{
    uint32_t table = 0;
    const uint32_t size = installedFontSize(info, handle, &table);
    if (size == 0)
        return nullptr;
    fz_buffer* buffer = fz_new_buffer(ctx, size);
    // A short read counts as a failure, and the buffer is dropped here because the caller gets
    // only null.
    if (info.GetFontData(handle, table, buffer->data, size) != size) {
        fz_drop_buffer(ctx, buffer);
        return nullptr;
    }
    // The bytes were written behind MuPDF's back, so the length must be set by hand; a new buffer
    // counts as empty.
    buffer->len = size;
    return buffer;
}

}  // namespace

std::vector<unsigned char> VTQReadInstalledFont(VTQSystemFontInfo& info, void* handle, bool* collection)
{
    uint32_t table = 0;
    const uint32_t size = installedFontSize(info, handle, &table);
    if (collection)
        *collection = table == VTQSystemFontInfo::kTagCollection;
    if (size == 0)
        return {};
    std::vector<unsigned char> bytes(size);
    if (info.GetFontData(handle, table, bytes.data(), size) != size)
        return {};
    return bytes;
}

bool VTQFontMapper::FindSubstFont(const std::string& name, std::vector<unsigned char>& program, int& faceIndex)
{
    std::string standard;
    if (GetStandardFontName(name, &standard) >= 0) {
        int length = 0;
        fz_context* ctx = vtq::ctx();
        const unsigned char* data = ctx ? fz_lookup_base14_font(ctx, standard.c_str(), &length) : nullptr;
        // A standard name is settled here: without a context or built-in data the answer is false,
        // and installed fonts are not tried.
        if (!data || length <= 0)
            return false;
        program.assign(data, data + length);
        faceIndex = 0;
        return true;
    }
    std::lock_guard<std::recursive_mutex> hold(FontLock());
    LoadInstalledFonts();
    const std::string face = MatchInstalledFonts(name);
    if (face.empty() || !g_installed)
        return false;
    void* handle = g_installed->MapFont(0, false, 1, 0, face);
    if (!handle)
        return false;
    // The index and the bytes are both taken before DeleteFont, after which the handle must not be
    // used.
    faceIndex = VTQSystemFontInfo::faceOf(handle)->index;
    program = VTQReadInstalledFont(*g_installed, handle);
    g_installed->DeleteFont(handle);
    return !program.empty();
}

namespace {

// Null means that nothing was found here and MuPDF goes on with its own substitution. A returned
// font belongs to the caller.
fz_font* loadSystemFont(fz_context* ctx, const char* requested, int, int, int)
{
    if (!requested || !*requested)
        return nullptr;
    std::string name = requested;
    // "ABCDEF+Arial" loses its first 7 characters and becomes "Arial". The minimum of 8 guarantees
    // at least one character after the plus.
    if (name.size() >= 8 && name[6] == '+')
        name.erase(0, 7);
    // The standard fonts are drawn with MuPDF's own programs.
    if (GetStandardFontName(name) >= 0)
        return nullptr;
    std::vector<unsigned char> program;
    int index = 0;
    // MuPDF raises errors by longjmp; volatile keeps the pointer's value reliable for the clean-up
    // after a guarded call.
    fz_buffer* volatile buffer = nullptr;
    const bool external = VTQFontMapper::GetExternalFont(name, program, index) && !name.empty();
    if (!external) {
        // Held until the file is read and the handle deleted, so Reset cannot remove the list in
        // between. The font is then built from this call's own bytes, without the lock.
        std::lock_guard<std::recursive_mutex> hold(VTQFontMapper::FontLock());
        VTQFontMapper::LoadInstalledFonts();
        if (!g_installed)
            return nullptr;
        void* handle = nullptr;
        const std::string face = VTQFontMapper::MatchInstalledFonts(name);
        if (!face.empty())
            handle = g_installed->MapFont(0, false, 1, 0, face);
        if (!handle) {
            // A document names a face by its PostScript name, which the installed list also knows.
            const auto& faces = g_installed->faces();
            const auto match = std::find_if(faces.begin(), faces.end(),
                                            [&](const VTQSystemFontInfo::Face& f) { return f.postScriptName == name; });
            if (match != faces.end())
                handle = g_installed->MapFont(0, false, 1, 0, match->faceName);
        }
        if (!handle)
            return nullptr;
        index = VTQSystemFontInfo::faceOf(handle)->index;
        // Read into the buffer the font keeps: the file is not copied again.
        vtq::guarded(ctx, [&] { buffer = readInstalledFont(ctx, *g_installed, handle); });
        g_installed->DeleteFont(handle);
        if (!buffer)
            return nullptr;
    }
    fz_font* volatile font = nullptr;
    vtq::guarded(ctx, [&] {
        // Still null only for an outside font, whose bytes sit in the local vector and must be
        // copied to outlive this call.
        if (!buffer)
            buffer = fz_new_buffer_from_copied_data(ctx, program.data(), program.size());
        font = fz_new_font_from_buffer(ctx, name.c_str(), buffer, index, 0);
    });
    // The font holds its own reference to the buffer, so this gives up just the local one, and
    // frees the bytes if no font was made.
    fz_drop_buffer(ctx, buffer);
    return font;
}

}  // namespace

void VTQInstallSystemFontLoading(fz_context* ctx)
{
    // The two null arguments are the CJK and fallback loaders, which stay with MuPDF's own
    // handling.
    if (ctx)
        fz_install_load_system_font_funcs(ctx, loadSystemFont, nullptr, nullptr);
}
