#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The host's record of document-font look-ups. Its fields are the host's: the engine only keeps
// the pointer for the font mapper.
struct _VTQDOCFONT_CALLBACK;

class VTQSystemFontInfo;
typedef struct fz_context fz_context;

// The process's font mapper: the installed-font list and the matching of the font names
// documents ask for against it and the font service's lists. Set and read on the kit's engine
// queue; the renderer reads it from its own threads under FontLock.
class VTQFontMapper {
public:
    static void SetCallBack(_VTQDOCFONT_CALLBACK* record);
    static _VTQDOCFONT_CALLBACK* GetCallBack();

    // Held by every reader and writer of the mapper's and the font service's lists.
    static std::recursive_mutex& FontLock();

    // Reads the installed-font list once; later calls change nothing.
    static void LoadInstalledFonts();
    // The installed face names in the list's order; empty before LoadInstalledFonts.
    static std::vector<std::string> GetInstalledFontNames();
    // The installed-font list; null before LoadInstalledFonts.
    static VTQSystemFontInfo* GetSystemFontInfo();

    // The installed face name a requested name stands for: a PostScript name of the font
    // service's system list gives that face's installed name first; the result is the first
    // installed name equal to it. Empty when none is.
    static std::string MatchInstalledFonts(const std::string& name);
    // The program and face index of the outside face of that PostScript name (the first outside
    // face for an empty name); false when there is none.
    static bool GetExternalFont(const std::string& name, std::vector<unsigned char>& program, int& faceIndex);
    // The program that stands for a PostScript name: a standard font's built-in one, else the
    // installed face the name matches. False when neither is.
    static bool FindSubstFont(const std::string& name, std::vector<unsigned char>& program, int& faceIndex);

    // Forgets the installed-font list; the engine's stop calls it.
    static void Reset();
};

// Reads the whole file of an installed face handle: the collection when the face lies in one.
// Empty for a file of 23 bytes or less or one that cannot be read.
std::vector<unsigned char> VTQReadInstalledFont(VTQSystemFontInfo& info, void* handle, bool* collection = nullptr);

// Lets MuPDF's loading of a font a document names but does not embed find the outside or
// installed face of that PostScript name. Installed once on the main context at engine start;
// its clones share it.
void VTQInstallSystemFontLoading(fz_context* ctx);
