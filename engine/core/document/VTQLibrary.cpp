#include "core/document/VTQLibrary.h"

#include "core/document/VTQEngineContext.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/page/VTQPDFPageDrawings.h"

#include <mupdf/fitz.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {
std::unique_ptr<VTQPDFFont> g_fontService;
}

VTQPDFSDKVersion VTQPDFSDKVersion::GetSDKVersion() { return {2, 7, 0, 2}; }

std::string VTQPDFSDKVersion::ToString() const
{
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    switch (releaseStage) {
    case 1: text += "_alpha"; break;
    case 2: text += "_beta"; break;
    case 3: text += "_rc"; break;
    default: break;
    }
    return text;
}

void VTQLibrary::VTQInitialize()
{
    if (vtq::createMainContext())
        VTQInstallSystemFontLoading(vtq::mainContext());
}

void VTQLibrary::VTQTerminate()
{
    // A page kept past the stop could no longer give up its recorded drawing: it goes now.
    VTQDropRecordedDrawings();
    {
        std::lock_guard<std::recursive_mutex> hold(VTQFontMapper::FontLock());
        g_fontService.reset();
    }
    VTQFontMapper::Reset();
    VTQForgetStockFonts();
    vtq::dropMainContext();
}

bool VTQLibrary::IsInitialized() { return vtq::mainContext() != nullptr; }

VTQPDFFont* VTQLibrary::GetVTQPDFFont()
{
    if (!IsInitialized())
        return nullptr;
    // The renderer's threads ask for the service too, when a document names a font it lacks.
    std::lock_guard<std::recursive_mutex> hold(VTQFontMapper::FontLock());
    if (!g_fontService)
        g_fontService = std::make_unique<VTQPDFFont>();
    return g_fontService.get();
}

void VTQLibrary::EmptyResourceStore()
{
    if (fz_context* context = vtq::ctx())
        fz_empty_store(context);
}

std::string VTQLibrary::GetLibVersion() { return VTQPDFSDKVersion::GetSDKVersion().ToString(); }

std::string VTQFormatPDFDate(long long secondsSinceEpoch)
{
    // The zone's offset as it stood in 1970, in whole hours (minutes dropped). Taken from the
    // zone's own offset rather than the local hour at the epoch, which reads UTC+13 and UTC+14
    // as -11 and -10.
    const time_t epoch = 0;
    struct tm zone {};
    localtime_r(&epoch, &zone);
    const int offset = static_cast<int>(zone.tm_gmtoff / 3600);

    const time_t now = static_cast<time_t>(secondsSinceEpoch);
    struct tm local {};
    localtime_r(&now, &local);

    char text[64];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02d'00", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset >= 0 ? '+' : '-', offset >= 0 ? offset : -offset);
    return text;
}

char* VTQGetCurrentTime()
{
    char* buffer = static_cast<char*>(std::malloc(23));
    if (!buffer)
        return nullptr;
    const std::string text = VTQFormatPDFDate(static_cast<long long>(std::time(nullptr)));
    std::snprintf(buffer, 23, "%s", text.c_str());
    return buffer;
}
