#pragma once

#include <cstdint>
#include <string>

class VTQPDFFont;

struct VTQPDFSDKVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t patch = 0;
    uint8_t releaseStage = 0;  // 0 release, 1 alpha, 2 beta, 3 release candidate

    static VTQPDFSDKVersion GetSDKVersion();
    std::string ToString() const;
};

// Process-wide start and stop of the engine. Start once before the first document, stop after the last.
class VTQLibrary {
public:
    VTQLibrary() = delete;

    static void VTQInitialize();
    static void VTQTerminate();
    static bool IsInitialized();

    // The system-font service, made on first use; null while the engine is not running.
    static VTQPDFFont* GetVTQPDFFont();

    static std::string GetLibVersion();

    // Lets go of the fonts, pictures and colour spaces kept for reuse across pages and
    // documents. Whatever a page still uses stays alive with it; the rest is loaded again when
    // next drawn. For after a pass over every page of a long document, which would otherwise
    // leave the whole document's resources in the store.
    static void EmptyResourceStore();
};

// The current local time as a PDF date string (D:YYYYMMDDHHmmSS+HH'00), allocated with malloc;
// the caller frees it. Null when the allocation fails.
char* VTQGetCurrentTime();

// The same text for a given instant; VTQGetCurrentTime formats now.
std::string VTQFormatPDFDate(long long secondsSinceEpoch);
